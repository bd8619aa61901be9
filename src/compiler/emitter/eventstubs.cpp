// Section "// Event handler implementations" (after the program entry's marker line): the C++
// definitions of the user's dotted handlers, the window events, then one stub per control and
// event, which the window procedures call whether or not the user wrote a handler (in a design
// of many controls those without one share an empty function).

#include "codegenerator.h"

#include "componentnaming.h"
#include "emitrun.h"
#include "emitterhelpers.h"
#include "eventstubwriter.h"
#include "windowevents.h"

#include <QSet>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

bool isLayout(int type)
{
    return type >= ZQ::HorizontalLayout && type <= ZQ::GridLayout;
}

void addAlias(QStringList &aliases, const QString &alias)
{
    if (!alias.isEmpty() && !aliases.contains(alias))
        aliases << alias;
}

// The names a main-window control's handlers may be written under: its name, its automatic
// name (按钮2 for the second button), its caption and its "name" property, the last three only
// when no other component answers to them; the window's record also answers to 主窗口.
QStringList mainWindowAliases(const QList<ZQ::DesignComponent> &components, int index)
{
    const ZQ::DesignComponent &component = components.at(index);
    const QString own = ComponentNaming::componentName(component, index);
    int position = 0;
    for (int i = 0; i <= index; ++i) {
        if (components.at(i).type == component.type)
            ++position;
    }
    QStringList aliases;
    addAlias(aliases, own);
    const auto addIfFree = [&](const QString &candidate) {
        if (!candidate.isEmpty() && !aliasUsedByOtherControl(candidate, own, components, index))
            addAlias(aliases, candidate);
    };
    addIfFree(controlKindNameOf(component.type) + QString::number(position));
    addIfFree(component.properties.value(QStringLiteral("text")).toString().trimmed());
    addIfFree(component.properties.value(QStringLiteral("name")).toString());
    if (component.type == ZQ::Window) {
        for (const char *name : {"主窗口", "主窗", "主1"})
            addAlias(aliases, QString::fromUtf8(name));
    }
    return aliases;
}

// The names a secondary window's control answers to: qualified by the window's name first,
// then bare; the automatic name counts the window's own controls only.
QStringList subWindowAliases(const CompilerWindowBuildSpec &window, int index)
{
    const QList<ZQ::DesignComponent> &components = window.components;
    const ZQ::DesignComponent &component = components.at(index);
    const QString own = ComponentNaming::componentName(component, index);
    const QString qualifier = window.windowName + QLatin1Char('.');
    QStringList aliases;
    if (component.type == ZQ::Window) {
        addAlias(aliases, qualifier + own);
        addAlias(aliases, window.windowName);
        addAlias(aliases, own);
        return aliases;
    }
    int position = 0;
    for (int i = 0; i <= index; ++i) {
        const int type = components.at(i).type;
        if (type == component.type && type != ZQ::Window && !isLayout(type))
            ++position;
    }
    const QString automatic = controlKindNameOf(component.type) + QString::number(position);
    const QString text = component.properties.value(QStringLiteral("text")).toString().trimmed();
    const auto free = [&](const QString &candidate) {
        return !candidate.isEmpty()
            && !aliasUsedInSubWindow(candidate, own, components, index, window);
    };
    addAlias(aliases, qualifier + own);
    addAlias(aliases, qualifier + automatic);
    if (free(text))
        addAlias(aliases, qualifier + text);
    addAlias(aliases, own);
    if (free(automatic))
        addAlias(aliases, automatic);
    return aliases;
}

// One stub per item of the control's design context menu that names a handler.
void writeContextMenuStubs(QTextStream &out, const QString &prefix,
                           const ContextMenuHandlers &items, const QStringList &aliases,
                           const QMap<QString, QString> &definitions, StubWindow window)
{
    for (const auto &item : items) {
        EventSignature event;
        event.returnType = QStringLiteral("void");
        event.event = QStringLiteral("Ctx_") + QString::number(item.first);
        event.suffixes = QStringList {QStringLiteral(".右键菜单_") + item.second};
        event.noHandler = NoHandlerBody::Comment;
        writeEventStub(out, prefix, event, aliases, definitions, window);
    }
}

} // namespace

QSet<QString> Win32Emitter::sharedEmptyStubNames(const QList<ZQ::DesignComponent> &components,
                                                 const QStringList &prefixes,
                                                 const QMap<QString, QString> &handlerDefinitions)
{
    // A smaller design writes each stub out.
    QSet<QString> names;
    if (components.size() <= controlsPerPart)
        return names;
    for (int i = 0; i < components.size() && i < prefixes.size(); ++i) {
        const QStringList aliases = mainWindowAliases(components, i);
        for (const EventSignature &event : controlEvents(components.at(i).type)) {
            if (EmptyStubs::shareable(event)
                && !stubCallsHandler(event, aliases, handlerDefinitions))
                names.insert(stubName(prefixes.at(i), event));
        }
    }
    return names;
}

void CodeGenerator::emitEventHandlers(QTextStream &out, const EmitRun &run) const
{
    // A handler is entered under its name and its NFKC form: define it once.
    QSet<QString> written;
    for (const QString &definition : run.handlerDefinitions) {
        if (written.contains(definition))
            continue;
        written.insert(definition);
        out << definition << '\n';
    }

    writeWindowEvents(out, *this, run);

    EmptyStubs empty;
    const QStringList &prefixes = run.names.mainWindow.eventPrefixes;
    for (int i = 0; i < mainWindowComponents.size() && i < prefixes.size(); ++i) {
        const QStringList aliases = mainWindowAliases(mainWindowComponents, i);
        const auto menu = run.mainContextMenus.constFind(i);
        if (menu != run.mainContextMenus.constEnd())
            writeContextMenuStubs(out, prefixes.at(i), menu.value(), aliases,
                                  run.handlerDefinitions, StubWindow::Main);
        for (const EventSignature &event : controlEvents(mainWindowComponents.at(i).type)) {
            if (run.sharedEmptyStubs.contains(stubName(prefixes.at(i), event))) {
                empty.add(prefixes.at(i), event, StubWindow::Main);
                continue;
            }
            writeEventStub(out, prefixes.at(i), event, aliases, run.handlerDefinitions,
                           StubWindow::Main);
        }
    }
    empty.write(out);

    for (int w = 0; w < windowSpecs.size(); ++w) {
        const CompilerWindowBuildSpec &window = windowSpecs.at(w);
        if (window.isMainWindow)
            continue;
        const QStringList windowPrefixes = run.names.windows.value(w).eventPrefixes;
        for (int i = 0; i < window.components.size() && i < windowPrefixes.size(); ++i) {
            const int type = window.components.at(i).type;
            if (isLayout(type))
                continue;
            const QStringList aliases = subWindowAliases(window, i);
            const auto menu = run.subContextMenus.constFind(qMakePair(w, i));
            if (menu != run.subContextMenus.constEnd())
                writeContextMenuStubs(out, windowPrefixes.at(i), menu.value(), aliases,
                                      run.handlerDefinitions, StubWindow::Secondary);
            if (type == ZQ::Window)
                continue;
            for (const EventSignature &event : subWindowControlEvents(type))
                writeEventStub(out, windowPrefixes.at(i), event, aliases, run.handlerDefinitions,
                               StubWindow::Secondary);
        }
    }
}
