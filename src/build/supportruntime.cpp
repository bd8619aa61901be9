#include "supportruntime.h"

#include "flexlayoutdecision.h"
#include "stdlibloader.h"

#include <QRegularExpression>
#include <QVector>

namespace {

QString text(const char16_t *utf16)
{
    return utf16 ? QString::fromUtf16(utf16) : QString();
}

QString withoutComments(const QString &program)
{
    static const QRegularExpression lineComment(QStringLiteral("//[^\\n]*"));
    static const QRegularExpression blockComment(
        QStringLiteral("/\\*[^*]*\\*+(?:[^/*][^*]*\\*+)*/"));
    QString copy = program;
    copy.remove(lineComment);
    copy.remove(blockComment);
    return copy;
}

bool usesClass(const QString &code, const QString &name, const QRegularExpression &use)
{
    return code.contains(name) && use.match(code).hasMatch();
}

// Where a block goes when the program has neither the ZQ_Array3D line nor struct ZQ_Any: the
// start of the first line that begins a function definition at file level. The program
// without a design calls hotkey and global-initialisation functions from its window procedure,
// which stands before wWinMain, so in front of wWinMain they would be used before declared.
int firstFunctionDefinition(const QString &program)
{
    static const QRegularExpression definition(
        QStringLiteral("^[A-Za-z_][^;{}()\\n]*\\([^;{}]*\\)\\s*(?:const\\s*)?\\{"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = definition.match(program);
    return match.hasMatch() ? match.capturedStart() : -1;
}

} // namespace

ScriptEngineUse detectScriptEngineUse(const QString &program)
{
    static const QRegularExpression engine(QStringLiteral(
        "(ZQ_JSEngine\\s+\\w+|ZQ_JSEngine\\s*[*&]|new\\s+ZQ_JSEngine|ZQ_JSEngine\\s*\\()"));
    static const QRegularExpression jsEs(
        QStringLiteral("(ZQ_JSES_Engine\\s+\\w+|ZQ_JSES_Engine\\s*[*&]|new\\s+ZQ_JSES_Engine|ZQ_"
                       "JSES_Engine\\s*\\()"));
    const QString code = withoutComments(program);
    ScriptEngineUse use;
    use.engine = usesClass(code, QStringLiteral("ZQ_JSEngine"), engine);
    use.jsEs = usesClass(code, QStringLiteral("ZQ_JSES_Engine"), jsEs);
    return use;
}

QStringList excludedRuntimeModules(const ScriptEngineUse &use)
{
    QStringList excluded;
    if (!use.engine)
        excluded << QStringLiteral("javascript");
    if (!use.jsEs)
        excluded << QStringLiteral("js_es");
    return excluded;
}

const QVector<FrameworkStubRow> &frameworkStubRows()
{
    // Rows 5, 18 and 19 are what a program links against whose user part selects none of the
    // hotkey, network and thread modules (the framework calls their functions in every
    // program). The debug row looks into the runtime as well: a program that logs selects the
    // debug module, whose runtime defines the same functions.
    // The subclass rows stand in only while the subclass module is not in the runtime: a
    // program that uses it gets its definitions there, never a stub beside them.
    static const QVector<FrameworkStubRow> rows = {
        {u"void ZQ_ProcessUIInvokeQueue(", nullptr, u"ZQ_ProcessUIInvokeQueue",
         u"void ZQ_ProcessUIInvokeQueue() {}\n"},
        {u"void ZQ_InvokeUI(", nullptr, u"ZQ_InvokeUI",
         u"void ZQ_InvokeUI(void (*)(void*), void* = nullptr) {}\n"},
        {u"void ZQ_Thread_JoinAll(", u"void ZQ_Thread_JoinAll(", u"ZQ_Thread_JoinAll",
         u"void ZQ_Thread_JoinAll(const std::vector<intptr_t>&) {}\n"},
        {u"void ZQ_Debug_Log(", u"void ZQ_Debug_Log(", u"ZQ_Debug_Log",
         u"void ZQ_Debug_Log(const std::wstring&, intptr_t = 0) {}\n"
         u"void ZQ_Debug_Trace(const std::wstring&) {}\nvoid ZQ_Debug_Debug(const std::wstring&) "
         u"{}\n"
         u"void ZQ_Debug_Info(const std::wstring&) {}\nvoid ZQ_Debug_Warning(const std::wstring&) "
         u"{}\nvoid ZQ_Debug_Error(const std::wstring&) {}\n"},
        {u"void ZQ_Hotkey_OnHotKey(", u"void ZQ_Hotkey_OnHotKey", u"ZQ_Hotkey_OnHotKey",
         u"void ZQ_Hotkey_OnHotKey(int) {}\n"},
        {nullptr, u"intptr_t ZQ_Hotkey_RegisterGlobal", u"ZQ_Hotkey_RegisterGlobal",
         u"intptr_t ZQ_Hotkey_RegisterGlobal(int, int, std::function<void()>) { return 0; }\n"},
        {nullptr, u"intptr_t ZQ_Hotkey_RegisterGlobal", u"ZQ_Hotkey_RegisterLocal",
         u"intptr_t ZQ_Hotkey_RegisterLocal(int, int, std::function<void()>) { return 0; }\n"},
        {nullptr, u"intptr_t ZQ_Hotkey_RegisterGlobal", u"ZQ_Hotkey_Unregister",
         u"void ZQ_Hotkey_Unregister(intptr_t) {}\n"},
        {u"bool ZQ_Subclass_ListView(", u"bool ZQ_Subclass_ListView(", u"ZQ_Subclass_ListView(",
         u"bool ZQ_Subclass_ListView(intptr_t, intptr_t=-1, intptr_t=-1, intptr_t=-1, const "
         u"std::wstring& = L\"\") { return false; }\n"},
        {u"bool ZQ_Subclass_ListView_Hex(", u"bool ZQ_Subclass_ListView_Hex(",
         u"ZQ_Subclass_ListView_Hex",
         u"bool ZQ_Subclass_ListView_Hex(intptr_t, const std::wstring& = L\"\", const "
         u"std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { "
         u"return false; }\n"},
        {u"bool ZQ_Subclass_TreeView(", u"bool ZQ_Subclass_TreeView(", u"ZQ_Subclass_TreeView(",
         u"bool ZQ_Subclass_TreeView(intptr_t, intptr_t=-1, intptr_t=-1, const std::wstring& = "
         u"L\"\") { return false; }\n"},
        {u"bool ZQ_Subclass_TreeView_Hex(", u"bool ZQ_Subclass_TreeView_Hex(",
         u"ZQ_Subclass_TreeView_Hex",
         u"bool ZQ_Subclass_TreeView_Hex(intptr_t, const std::wstring& = L\"\", const "
         u"std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n"},
        {u"bool ZQ_Subclass_ProgressBar(", u"bool ZQ_Subclass_ProgressBar(",
         u"ZQ_Subclass_ProgressBar(",
         u"bool ZQ_Subclass_ProgressBar(intptr_t, intptr_t=-1, intptr_t=-1, const std::wstring& = "
         u"L\"\") { return false; }\n"},
        {u"bool ZQ_Subclass_ProgressBar_Hex(", u"bool ZQ_Subclass_ProgressBar_Hex(",
         u"ZQ_Subclass_ProgressBar_Hex",
         u"bool ZQ_Subclass_ProgressBar_Hex(intptr_t, const std::wstring& = L\"\", const "
         u"std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n"},
        {u"bool ZQ_Subclass_ListBox(", u"bool ZQ_Subclass_ListBox(", u"ZQ_Subclass_ListBox(",
         u"bool ZQ_Subclass_ListBox(intptr_t, intptr_t=-1, intptr_t=-1, intptr_t=-1, const "
         u"std::wstring& = L\"\") { return false; }\n"},
        {u"bool ZQ_Subclass_ListBox_Hex(", u"bool ZQ_Subclass_ListBox_Hex(",
         u"ZQ_Subclass_ListBox_Hex",
         u"bool ZQ_Subclass_ListBox_Hex(intptr_t, const std::wstring& = L\"\", const "
         u"std::wstring& = L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { "
         u"return false; }\n"},
        {u"LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(",
         u"LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(", u"ZQ_Subclass_HandleTreeViewCustomDraw",
         u"LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(LPARAM) { return 0; }\n"},
        {nullptr, u"void ZQ_Network_ShutdownAll", u"ZQ_Network_ShutdownAll",
         u"void ZQ_Network_ShutdownAll() {}\n"},
        {nullptr, u"void ZQ_Thread_CleanupAll", u"ZQ_Thread_CleanupAll",
         u"void ZQ_Thread_CleanupAll() {}\n"},
        // What the framework calls of the context-menu and drag-and-drop modules for every
        // designed program (the edit's bound menu, the clean-up at the end). A program whose
        // user part selects neither module has nothing of theirs to show or release.
        {nullptr, u"intptr_t ZQ_ContextMenu_TrackAt(", u"ZQ_ContextMenu_TrackAt",
         u"intptr_t ZQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int) { return 0; }\n"},
        {nullptr, u"bool ZQ_ContextMenu_InvokeItemCallback(", u"ZQ_ContextMenu_InvokeItemCallback",
         u"bool ZQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int) { return false; }\n"},
        {nullptr, u"void ZQ_ContextMenu_ApplyBoundEditSelection(",
         u"ZQ_ContextMenu_ApplyBoundEditSelection",
         u"void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int) {}\n"},
        {nullptr, u"void ZQ_ContextMenu_DestroyAll(", u"ZQ_ContextMenu_DestroyAll",
         u"void ZQ_ContextMenu_DestroyAll() {}\n"},
        {nullptr, u"void ZQ_DragDrop_UnregisterAll(", u"ZQ_DragDrop_UnregisterAll",
         u"void ZQ_DragDrop_UnregisterAll() {}\n"},
        // The program without a design calls the globals' initialisation that only a program
        // with user globals defines; without this it cannot link.
        {u"void __ZQ_InitGlobalVariables(", nullptr, u"__ZQ_InitGlobalVariables",
         u"void __ZQ_InitGlobalVariables() {}\n"},
    };
    return rows;
}

QString frameworkStubs(const QString &program, const QString &runtimeText)
{
    QString stubs;
    for (const FrameworkStubRow &row : frameworkStubRows()) {
        if (row.undefinedHead && program.contains(text(row.undefinedHead)))
            continue;
        if (row.absentFromRuntime && runtimeText.contains(text(row.absentFromRuntime)))
            continue;
        if (!program.contains(text(row.referenced)))
            continue;
        stubs += text(row.stub);
    }
    return stubs;
}

QString insertRuntimeBlock(const QString &program, const QString &runtimeText)
{
    if (runtimeText.isEmpty())
        return program;
    const QString block
        = QStringLiteral("\n// ========== Extension Library Runtime Code ==========\n")
        + runtimeText;
    QString out = program;

    const int array3d = program.indexOf(
        QStringLiteral("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;"));
    if (array3d >= 1) {
        const int lineEnd = program.indexOf(QLatin1Char('\n'), array3d);
        if (lineEnd > 0) {
            out.insert(lineEnd + 1, block + QLatin1Char('\n'));
            return out;
        }
    }

    const int any = program.indexOf(QStringLiteral("struct ZQ_Any {"));
    if (any >= 1) {
        int depth = 0;
        for (int i = any; i < program.size(); ++i) {
            const QChar c = program.at(i);
            if (c == QLatin1Char('{')) {
                ++depth;
            } else if (c == QLatin1Char('}') && --depth == 0) {
                const int lineEnd = program.indexOf(QLatin1Char('\n'), i);
                if (lineEnd >= 0)
                    out.insert(lineEnd + 1, block + QLatin1Char('\n'));
                return out;
            }
        }
        return out;
    }

    int anchor = firstFunctionDefinition(program);
    if (anchor < 1) {
        for (const QString &entry :
             {QStringLiteral("int main("), QStringLiteral("int WINAPI WinMain("),
              QStringLiteral("int WINAPI wWinMain(")}) {
            anchor = program.indexOf(entry);
            if (anchor >= 1)
                break;
        }
    }
    if (anchor >= 1)
        out.insert(anchor, block + QStringLiteral("\n\n"));
    return out;
}

SupportRuntime assembleSupportRuntime(const StdlibRegistry &registry, const QString &program,
                                      const QString &userPart, const QString &sourceText,
                                      const QList<ZQ::DesignComponent> &mainWindowComponents)
{
    SupportRuntime result;
    result.program = program;
    result.scriptEngine = detectScriptEngineUse(program);
    result.excludedModules = excludedRuntimeModules(result.scriptEngine);
    result.usedLibraries
        = registry.detectUsedLibraries(userPart, result.excludedModules, sourceText);
    if (FlexLayoutDecision::componentsUseFlexLayout(mainWindowComponents)
        || FlexLayoutDecision::unitCallsFlexLayout(userPart))
        result.usedLibraries.insert(QStringLiteral("layout"));
    result.problems
        = registry.validateLibraryCalls(userPart, result.excludedModules, result.usedLibraries);
    if (!result.problems.isEmpty())
        return result;

    QString runtime = registry.buildRuntimeSource(result.excludedModules, result.usedLibraries);
    if (result.scriptEngine.jsEs && program.contains(QStringLiteral("ZQ_JSES_Engine"))
        && !runtime.contains(QStringLiteral("class ZQ_JSES_Engine"))) {
        const QString forced = registry.libraryBanner(QStringLiteral("js_es"));
        if (!forced.isEmpty())
            runtime += QStringLiteral("\n// ========== Forced JS_ES Runtime ==========\n") + forced
                + QLatin1Char('\n');
    }
    const QString stubs = frameworkStubs(program, runtime);
    if (!stubs.isEmpty())
        runtime += QStringLiteral("\n// ========== Framework Stubs ==========\n") + stubs;
    result.runtimeText = runtime;
    result.program = insertRuntimeBlock(program, runtime);
    return result;
}

QString supportRuntimeProblemSummary(const QStringList &problems)
{
    QString summary = QStringLiteral("支持库命令不可用：\n");
    for (const QString &problem : problems)
        summary += QStringLiteral(" - ") + problem + QLatin1Char('\n');
    return summary.trimmed();
}
