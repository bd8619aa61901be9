#include "designprogram.h"

#include "codegenerator.h"
#include "programsections.h"

#include <QRegularExpression>
#include <QTextStream>

#include <functional>

using namespace Win32Emitter;

namespace DesignProgram {

namespace {

// Whether the text defines the function (a line at file scope naming it and not ending in ";")
// or the variable (a line at file scope declaring it, not extern).
bool definesFunction(const QString &text, const QString &name)
{
    const QRegularExpression definition(
        QStringLiteral("^(?!extern)[A-Za-z_][^\\n;]*\\b%1\\s*\\([^\\n;]*$").arg(name),
        QRegularExpression::MultilineOption);
    return definition.match(text).hasMatch();
}

bool definesVariable(const QString &text, const QString &name)
{
    const QRegularExpression definition(
        QStringLiteral("^(?!extern)[A-Za-z_][^\\n(]*\\b%1\\s*(;|=|\\{)").arg(name),
        QRegularExpression::MultilineOption);
    return definition.match(text).hasMatch();
}

QString sections(CodeGenerator &translator, EmitRun &run, const std::function<bool(int)> &wanted)
{
    QString text;
    QTextStream out(&text);
    for (const ProgramSection &section : programSections()) {
        if (wanted(section.number))
            translator.emitSection(out, section, run);
    }
    out.flush();
    return text;
}

} // namespace

PendingRuntime pendingRuntimeStandIns(const QString &program)
{
    PendingRuntime pending;
    pending.definitions
        = QStringLiteral("#include <windows.h>\n#include <map>\n#include <string>\n");
    // The program entry registers these classes (owner-draw labels and tab panels).
    for (const char *function : {"ZQ_RegisterOwnerDrawLabelClass", "ZQ_RegisterTabPanelClass"}) {
        const QString name = QLatin1String(function);
        if (!definesFunction(program, name)) {
            pending.declarations += QStringLiteral("void %1();\n").arg(name);
            pending.definitions += QStringLiteral("void %1() {}\n").arg(name);
        }
    }
    // The owner-draw labels' texts, which reading a control's text consults.
    if (!definesVariable(program, QStringLiteral("g_labelTexts")))
        pending.definitions += QStringLiteral("std::map<HWND, std::wstring> g_labelTexts;\n");
    return pending;
}

PendingRuntime programCompletion(const QString &program)
{
    PendingRuntime completion = pendingRuntimeStandIns(program);
    completion.declarations += QStringLiteral("void ZQ_Hotkey_OnHotKey(int);\n");
    completion.definitions += QStringLiteral(
        "#include <cstdint>\n"
        "void ZQ_Hotkey_OnHotKey(int) {}\n"
        "intptr_t ZQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int) { return 0; }\n"
        "bool ZQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int) { return false; }\n"
        "void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int) {}\n");
    // The tree views' custom drawing, which the subclass module supplies or the build stubs;
    // declared before the program's includes, so in the types LRESULT and LPARAM stand for.
    const QString customDraw = QStringLiteral("ZQ_Subclass_HandleTreeViewCustomDraw");
    if (program.contains(customDraw) && !definesFunction(program, customDraw)) {
        completion.declarations += QStringLiteral("#ifdef _WIN64\nlong long %1(long long);\n"
                                                  "#else\nlong %1(long);\n#endif\n")
                                       .arg(customDraw);
        completion.definitions
            += QStringLiteral("LRESULT %1(LPARAM) { return 0; }\n").arg(customDraw);
    }
    for (const char *function :
         {"__ZQ_InitGlobalVariables", "ZQ_Network_ShutdownAll", "ZQ_Thread_CleanupAll",
          "ZQ_DragDrop_UnregisterAll", "ZQ_ContextMenu_DestroyAll"}) {
        completion.declarations += QStringLiteral("void %1();\n").arg(QLatin1String(function));
        completion.definitions += QStringLiteral("void %1() {}\n").arg(QLatin1String(function));
    }
    return completion;
}

EmitRun startRun(CodeGenerator &translator)
{
    return translator.prepareWin32Run();
}

QString designSections(CodeGenerator &translator, EmitRun &run)
{
    return sections(translator, run, [](int n) { return n >= 4 && n <= 7; });
}

QString designSectionsWithoutControls()
{
    CodeGenerator translator;
    EmitRun run = startRun(translator);
    return designSections(translator, run);
}

QString programText(CodeGenerator &translator, EmitRun &run)
{
    return sections(translator, run, [](int n) { return n <= 51 || n == 53; });
}

} // namespace DesignProgram
