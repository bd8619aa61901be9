// The main window's own events, raised by its window procedure and the program entry, and the
// creation events of the secondary windows, which the multi-window runtime dispatches by name.

#include "windowevents.h"

#include "codegenerator.h"
#include "emitrun.h"
#include "eventstubwriter.h"
#include "identifiers.h"

#include <QTextStream>

namespace Win32Emitter {

namespace {

// The only names under which the main window's events are looked up.
const QStringList &mainWindowAliases()
{
    static const QStringList aliases {QStringLiteral("主窗口"), QStringLiteral("主窗"),
                                      QStringLiteral("主1")};
    return aliases;
}

// The Flex settings of the main window's record, read where the Flex calls are written. The
// codes are those of the framework's Flex functions (and of the commands that call them):
// justify 0 start, 1 centre, 2 end, 3 space between, 4 space around; align 0 start, 1 centre,
// 2 end, 3 stretch.
struct FlexSettings
{
    bool enabled = false;
    int direction = 1;
    int justify = 0;
    int align = 0;
    bool wrap = false;
    int padding = 10;
    int gap = 5;
};

FlexSettings flexSettings(const QList<ZQ::DesignComponent> &components)
{
    FlexSettings flex;
    for (const ZQ::DesignComponent &component : components) {
        if (component.type != ZQ::Window)
            continue;
        const QMap<QString, QVariant> &p = component.properties;
        const auto text = [&](const char *name, const char *fallback) {
            return p.value(QLatin1String(name), QString::fromUtf8(fallback)).toString();
        };
        flex.enabled = p.value(QStringLiteral("flexLayout"), false).toBool();
        flex.direction = text("flexDirection", "垂直") == QStringLiteral("垂直") ? 1 : 0;
        const QString justify = text("justifyContent", "起始");
        flex.justify = justify == QStringLiteral("居中") ? 1
            : justify == QStringLiteral("末尾")          ? 2
            : justify == QStringLiteral("等分")          ? 3
            : justify == QStringLiteral("环绕")          ? 4
                                                         : 0;
        const QString align = text("alignItems", "起始");
        flex.align = align == QStringLiteral("居中") ? 1
            : align == QStringLiteral("末尾")        ? 2
            : align == QStringLiteral("拉伸")        ? 3
                                                     : 0;
        flex.wrap = p.value(QStringLiteral("flexWrap"), false).toBool();
        flex.padding = p.value(QStringLiteral("flexPadding"), 10).toInt();
        flex.gap = p.value(QStringLiteral("flexGap"), 5).toInt();
        break;
    }
    return flex;
}

QString floatText(int value)
{
    return QString::number(value) + QStringLiteral(".0f");
}

void writeFlexInitialisation(QTextStream &out, const CodeGenerator &translator, const EmitRun &run,
                             const FlexSettings &flex)
{
    out << "#ifdef TAITANK_AVAILABLE\n"
           "    // Flex layout of the design (generated)\n"
           "    ZQ_EnableFlexLayout(g_hWndMain);\n"
        << "    ZQ_SetFlexDirection(g_hWndMain, " << flex.direction << ");\n"
        << "    ZQ_SetJustifyContent(g_hWndMain, " << flex.justify << ");\n"
        << "    ZQ_SetAlignItems(g_hWndMain, " << flex.align << ");\n";
    if (flex.wrap)
        out << "    ZQ_SetFlexWrap(g_hWndMain, true);\n";
    if (flex.padding >= 1) {
        const QString p = floatText(flex.padding);
        out << "    ZQ_SetPadding(g_hWndMain, " << p << ", " << p << ", " << p << ", " << p
            << ");\n";
    }
    const QList<ZQ::DesignComponent> &components = translator.mainWindowComponents;
    const QStringList &handles = run.names.mainWindow.handles;
    bool first = true;
    for (int i = 0; i < components.size() && i < handles.size(); ++i) {
        const ZQ::DesignComponent &component = components.at(i);
        if (component.type == ZQ::Window || designComponentOnTabPage(component)
            || component.properties.contains(QStringLiteral("_parentLayout")))
            continue;
        const QString &hwnd = handles.at(i);
        const int grow = component.properties.value(QStringLiteral("flexGrow"), 0).toInt();
        const int shrink = component.properties.value(QStringLiteral("flexShrink"), 0).toInt();
        if (grow >= 1)
            out << "    ZQ_SetFlexGrow(" << hwnd << ", " << floatText(grow) << ");\n";
        if (shrink >= 1)
            out << "    ZQ_SetFlexShrink(" << hwnd << ", " << floatText(shrink) << ");\n";
        // The gap, as the designer lays it out: before every member but the first, on the
        // side that faces the member before it.
        if (flex.gap >= 1 && !first) {
            const QString g = floatText(flex.gap);
            const QString none = floatText(0);
            out << "    ZQ_SetMargin(" << hwnd << ", " << (flex.direction == 1 ? g : none) << ", "
                << none << ", " << none << ", " << (flex.direction == 1 ? none : g) << ");\n";
        }
        first = false;
    }
    out << "    ZQ_ApplyFlexLayout(g_hWndMain);\n"
           "#endif // TAITANK_AVAILABLE\n";
}

void writeResizeFollowUp(QTextStream &out, const CodeGenerator &translator, const EmitRun &run,
                         const FlexSettings &flex)
{
    const QList<ZQ::DesignComponent> &components = translator.mainWindowComponents;
    const QStringList &handles = run.names.mainWindow.handles;
    for (int i = 0; i < components.size() && i < handles.size(); ++i) {
        if (components.at(i).type == ZQ::TabWidget)
            out << "    if (" << handles.at(i) << ") ZQ_Tab_ResizePanels(" << handles.at(i)
                << ");\n";
    }
    if (flex.enabled)
        out << "#ifdef TAITANK_AVAILABLE\n"
               "    ZQ_ApplyFlexLayout(g_hWndMain);\n"
               "#endif\n";
}

// The close query keeps the window open when a handler with a bool result says false; a
// handler without a result cannot veto.
void writeCloseQuery(QTextStream &out, const EventSignature &event,
                     const QMap<QString, QString> &definitions)
{
    writeStubHead(out, QStringLiteral("MainWindow"), event);
    const FoundHandler handler = findStubHandler(mainWindowAliases(), event.suffixes, definitions);
    if (handler.found()) {
        const bool returnsBool = handler.definition.trimmed().startsWith(QLatin1String("bool "));
        out << (returnsBool ? "    return " : "    ") << handler.function << "();\n";
    }
    out << "    return true;\n"
           "}\n\n";
}

} // namespace

void writeWindowEvents(QTextStream &out, const CodeGenerator &translator, const EmitRun &run)
{
    const FlexSettings flex = flexSettings(translator.mainWindowComponents);
    for (const EventSignature &event : mainWindowEvents()) {
        std::function<void(QTextStream &)> after;
        if (event.event == QLatin1String("CloseQuery")) {
            writeCloseQuery(out, event, run.handlerDefinitions);
            continue;
        }
        if (event.event == QLatin1String("Create") && flex.enabled)
            after = [&](QTextStream &o) { writeFlexInitialisation(o, translator, run, flex); };
        else if (event.event == QLatin1String("Resize"))
            after = [&](QTextStream &o) { writeResizeFollowUp(o, translator, run, flex); };
        writeEventStub(out, QStringLiteral("MainWindow"), event, mainWindowAliases(),
                       run.handlerDefinitions, StubWindow::Main, after);
    }

    // A secondary window's creation handler is its name followed by 创建完毕, exactly.
    QStringList dispatch;
    for (const CompilerWindowBuildSpec &window : translator.windowSpecs) {
        if (window.isMainWindow)
            continue;
        const QString stub = QStringLiteral("On_") + sanitizeIdentifier(window.windowName)
            + QStringLiteral("_Create");
        const QString key = window.windowName + QStringLiteral(".创建完毕");
        // A line break in the name would end the comment line.
        QString shown = window.windowName;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        out << "// window " << shown << " events\n"
            << "void " << stub << "() {\n";
        if (run.handlerDefinitions.contains(key))
            out << "    " << sanitizeIdentifier(key) << "();\n";
        else
            out << "    // no handler\n";
        out << "}\n\n";
        dispatch << QStringLiteral("    if (name == %1) { %2(); return; }\n")
                        .arg(toWideStringLiteral(window.windowName), stub);
    }
    out << "// window events\n"
           "void ZQ_CallWindowCreateEvent(const std::wstring& name) {\n"
        << dispatch.join(QString()) << "}\n\n";
}

} // namespace Win32Emitter
