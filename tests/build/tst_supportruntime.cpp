/*
 * Feeds small C++ program texts to the functions that add support code to a generated program and
 * compares the strings that come back. Script-engine detection, the choice of stubs and the
 * insertion of the block are first tried on their own with tables of rows. The later tests run the
 * whole stage through assembleSupportRuntime with an empty registry, so the runtime text they
 * expect consists of stubs. The class has no fields and a test builds its own inputs, so the tests
 * do not depend on their order. Most expectations include the newlines, so a changed blank line
 * can fail them.
 */
#include "stdlibloader.h"
#include "supportruntime.h"

#include <QtTest>

// The support-library stage of a Win32 build: script-engine detection, the fallback stubs, the
// insertion of the runtime block, and the stage as a whole over a registry.
class TestSupportRuntime : public QObject
{
    Q_OBJECT

private slots:
    void scriptEngine_data();
    void scriptEngine();
    void stubRows_data();
    void stubRows();
    void stubsNeverReplaceDefinitions();
    void insertion_data();
    void insertion();
    void programWithoutLibrariesIsUnchanged();
    void invokeUiStubInsideBlock();
    void minimalProgramGetsItsStubsBeforeUse();
    void flexLayoutBringsTheLayoutModule_data();
    void flexLayoutBringsTheLayoutModule();
};

void TestSupportRuntime::scriptEngine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("jsEs");
    QTest::addColumn<QStringList>("excluded");
    // Exclusion runs opposite to the flags: a module is left out when its engine is not used, so a
    // program that uses neither leaves out both. The order of the names counts, because
    // QStringList compares position by position.
    const QStringList both = {QStringLiteral("javascript"), QStringLiteral("js_es")};
    QTest::newRow("none") << "int x;" << false << false << both;
    QTest::newRow("variable") << "ZQ_JSEngine js;" << true << false
                              << QStringList {QStringLiteral("js_es")};
    QTest::newRow("pointer") << "ZQ_JSEngine* p = nullptr;" << true << false
                             << QStringList {QStringLiteral("js_es")};
    // The flags are false and true here, so js_es stays and only javascript is excluded, the
    // mirror image of the two rows above.
    QTest::newRow("new") << "auto p = new ZQ_JSES_Engine;" << false << true
                         << QStringList {QStringLiteral("javascript")};
    // A name inside a comment must not count as use, or a program that merely mentions an engine
    // would keep that engine's module.
    QTest::newRow("line comment only") << "// ZQ_JSEngine js;\nint x;" << false << false << both;
    QTest::newRow("block comment only")
        << "/* ZQ_JSEngine js; ZQ_JSES_Engine e; */" << false << false << both;
    // ZQ_JSEngineCount begins with the engine's name, so a plain substring search would report an
    // engine here. The match has to end where the word ends.
    QTest::newRow("name in a longer word") << "int ZQ_JSEngineCount;" << false << false << both;
}

void TestSupportRuntime::scriptEngine()
{
    QFETCH(QString, program);
    const ScriptEngineUse use = detectScriptEngineUse(program);
    QFETCH(bool, engine);
    QCOMPARE(use.engine, engine);
    QFETCH(bool, jsEs);
    QCOMPARE(use.jsEs, jsEs);
    QFETCH(QStringList, excluded);
    // Compared last because the list is computed from the flags: a failed QCOMPARE leaves the
    // function, so a wrong flag is reported as such and not as a wrong list.
    QCOMPARE(excludedRuntimeModules(use), excluded);
}

// Each row alone: a program that only references the function gets exactly that stub; the same
// with the definition in the runtime text (where the row looks there) gets none. Rows 5, 18 and
// 19 stand for modules that carry no runtime code yet: the day a module defines the function,
// its stub disappears.
void TestSupportRuntime::stubRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("stub");
    QTest::addColumn<QString>("runtimeDefinition"); // empty: the row does not look there

    int row = 0;
    // Numbers the rows from 1 by counting before use, so the calls below must stand in the order
    // of frameworkStubRows(). A row inserted into that table needs its call at the same place
    // here, otherwise the later numbers point at the wrong stubs.
    auto add = [&](const char *reference, const char *stub, const char *runtime) {
        ++row;
        QTest::addRow("row %d %s", row, reference)
            << row << QString::fromLatin1(reference) << QString::fromLatin1(stub)
            << QString::fromLatin1(runtime);
    };
    add("ZQ_ProcessUIInvokeQueue", "void ZQ_ProcessUIInvokeQueue() {}\n", "");
    add("ZQ_InvokeUI", "void ZQ_InvokeUI(void (*)(void*), void* = nullptr) {}\n", "");
    // The runtime definition names its parameter and the stub does not, so a definition has to be
    // recognised without matching the stub's full text.
    add("ZQ_Thread_JoinAll", "void ZQ_Thread_JoinAll(const std::vector<intptr_t>&) {}\n",
        "void ZQ_Thread_JoinAll(const std::vector<intptr_t>& ids) { }\n");
    // One reference to ZQ_Debug_Log brings six functions at once, and a definition of ZQ_Debug_Log
    // alone in the runtime text withholds all six.
    add("ZQ_Debug_Log",
        "void ZQ_Debug_Log(const std::wstring&, intptr_t = 0) {}\n"
        "void ZQ_Debug_Trace(const std::wstring&) {}\nvoid ZQ_Debug_Debug(const std::wstring&) {}\n"
        "void ZQ_Debug_Info(const std::wstring&) {}\nvoid ZQ_Debug_Warning(const std::wstring&) "
        "{}\n"
        "void ZQ_Debug_Error(const std::wstring&) {}\n",
        "void ZQ_Debug_Log(const std::wstring &text, intptr_t level = 0) { }\n");
    add("ZQ_Hotkey_OnHotKey", "void ZQ_Hotkey_OnHotKey(int) {}\n",
        "void ZQ_Hotkey_OnHotKey(int id) { }\n");
    add("ZQ_Hotkey_RegisterGlobal",
        "intptr_t ZQ_Hotkey_RegisterGlobal(int, int, std::function<void()>) { return 0; }\n",
        "intptr_t ZQ_Hotkey_RegisterGlobal(int m, int k, std::function<void()> f) { return 1; }\n");
    // This row and the next give a definition of ZQ_Hotkey_RegisterGlobal as runtime text, not of
    // their own function: finding that one is enough to drop the stubs for RegisterLocal and
    // Unregister too.
    add("ZQ_Hotkey_RegisterLocal",
        "intptr_t ZQ_Hotkey_RegisterLocal(int, int, std::function<void()>) { return 0; }\n",
        "intptr_t ZQ_Hotkey_RegisterGlobal(int m, int k, std::function<void()> f) { return 1; }\n");
    add("ZQ_Hotkey_Unregister", "void ZQ_Hotkey_Unregister(intptr_t) {}\n",
        "intptr_t ZQ_Hotkey_RegisterGlobal(int m, int k, std::function<void()> f) { return 1; }\n");
    // The open parenthesis belongs to the search text. Without it a reference to
    // ZQ_Subclass_ListView_Hex would also match this row and bring two stubs. The TreeView,
    // ProgressBar and ListBox pairs are kept apart the same way.
    add("ZQ_Subclass_ListView(",
        "bool ZQ_Subclass_ListView(intptr_t, intptr_t=-1, intptr_t=-1, intptr_t=-1, const "
        "std::wstring& = L\"\") { return false; }\n",
        "bool ZQ_Subclass_ListView(intptr_t w, intptr_t a, intptr_t b, intptr_t c, const "
        "std::wstring &d) { return true; }\n");
    add("ZQ_Subclass_ListView_Hex",
        "bool ZQ_Subclass_ListView_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& "
        "= "
        "L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n",
        "bool ZQ_Subclass_ListView_Hex(intptr_t w, const std::wstring &a) { return true; }\n");
    add("ZQ_Subclass_TreeView(",
        "bool ZQ_Subclass_TreeView(intptr_t, intptr_t=-1, intptr_t=-1, const std::wstring& = "
        "L\"\") "
        "{ return false; }\n",
        "bool ZQ_Subclass_TreeView(intptr_t w, intptr_t a) { return true; }\n");
    add("ZQ_Subclass_TreeView_Hex",
        "bool ZQ_Subclass_TreeView_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& "
        "= "
        "L\"\", const std::wstring& = L\"\") { return false; }\n",
        "bool ZQ_Subclass_TreeView_Hex(intptr_t w, const std::wstring &a) { return true; }\n");
    add("ZQ_Subclass_ProgressBar(",
        "bool ZQ_Subclass_ProgressBar(intptr_t, intptr_t=-1, intptr_t=-1, const std::wstring& = "
        "L\"\") { return false; }\n",
        "bool ZQ_Subclass_ProgressBar(intptr_t w, intptr_t a) { return true; }\n");
    add("ZQ_Subclass_ProgressBar_Hex",
        "bool ZQ_Subclass_ProgressBar_Hex(intptr_t, const std::wstring& = L\"\", const "
        "std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n",
        "bool ZQ_Subclass_ProgressBar_Hex(intptr_t w, const std::wstring &a) { return true; }\n");
    add("ZQ_Subclass_ListBox(",
        "bool ZQ_Subclass_ListBox(intptr_t, intptr_t=-1, intptr_t=-1, intptr_t=-1, const "
        "std::wstring& = L\"\") { return false; }\n",
        "bool ZQ_Subclass_ListBox(intptr_t w, intptr_t a) { return true; }\n");
    add("ZQ_Subclass_ListBox_Hex",
        "bool ZQ_Subclass_ListBox_Hex(intptr_t, const std::wstring& = L\"\", const std::wstring& = "
        "L\"\", const std::wstring& = L\"\", const std::wstring& = L\"\") { return false; }\n",
        "bool ZQ_Subclass_ListBox_Hex(intptr_t w, const std::wstring &a) { return true; }\n");
    add("ZQ_Subclass_HandleTreeViewCustomDraw",
        "LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(LPARAM) { return 0; }\n",
        "LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(LPARAM lParam) { return -1; }\n");
    add("ZQ_Network_ShutdownAll", "void ZQ_Network_ShutdownAll() {}\n",
        "void ZQ_Network_ShutdownAll() { WSACleanup(); }\n");
    add("ZQ_Thread_CleanupAll", "void ZQ_Thread_CleanupAll() {}\n",
        "void ZQ_Thread_CleanupAll() { }\n");
    add("ZQ_ContextMenu_TrackAt",
        "intptr_t ZQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int) { return 0; }\n",
        "intptr_t ZQ_ContextMenu_TrackAt(intptr_t owner, intptr_t menu, int x, int y) {}\n");
    add("ZQ_ContextMenu_InvokeItemCallback",
        "bool ZQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int) { return false; }\n",
        "bool ZQ_ContextMenu_InvokeItemCallback(intptr_t root, intptr_t target, int id) {}\n");
    add("ZQ_ContextMenu_ApplyBoundEditSelection",
        "void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int) {}\n",
        "void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t edit, int id) {}\n");
    add("ZQ_ContextMenu_DestroyAll", "void ZQ_ContextMenu_DestroyAll() {}\n",
        "void ZQ_ContextMenu_DestroyAll() { }\n");
    add("ZQ_DragDrop_UnregisterAll", "void ZQ_DragDrop_UnregisterAll() {}\n",
        "void ZQ_DragDrop_UnregisterAll() { }\n");
    // Like rows 1 and 2, this one has an empty runtime text, so stubRows() skips its second check
    // for it.
    add("__ZQ_InitGlobalVariables", "void __ZQ_InitGlobalVariables() {}\n", "");
}

void TestSupportRuntime::stubRows()
{
    QFETCH(int, row);
    QFETCH(QString, reference);
    QFETCH(QString, stub);
    QFETCH(QString, runtimeDefinition);
    // Equals the number of add() calls above. A table that grows without a new call here fails on
    // this line instead of leaving its new row untested.
    QCOMPARE(frameworkStubRows().size(), 25);
    // Rows are numbered from 1 and the list is indexed from 0, so row 25 reads entry 24.
    QCOMPARE(QString::fromUtf16(frameworkStubRows().at(row - 1).stub), stub);

    // The reference is joined directly to "0);". Row 9 gives ZQ_Subclass_ListView(0); while row 2
    // gives ZQ_InvokeUI0); so a reference without a parenthesis must be found as a plain
    // substring, unlike the engine names, which need a whole word.
    const QString program
        = QStringLiteral("void f() {\n    ") + reference + QStringLiteral("0);\n}\n");
    // The whole result is compared, so a second row that also matched this program would add its
    // stub and fail the test.
    QCOMPARE(frameworkStubs(program, QString()), stub);
    if (!runtimeDefinition.isEmpty())
        QCOMPARE(frameworkStubs(program, runtimeDefinition), QString());
}

void TestSupportRuntime::stubsNeverReplaceDefinitions()
{
    // ZQ_InvokeUI and ZQ_Debug_Log are both defined and called here, with parameter lists that
    // differ from the stubs'. A stub beside such a definition could clash with it when the program
    // is compiled, so only the undefined ZQ_Thread_CleanupAll may get one.
    const QString program = QStringLiteral(
        "void ZQ_InvokeUI(void (*f)(void*), void* p) { f(p); }\n"
        "void ZQ_Debug_Log(const std::wstring& s, intptr_t l) {}\n"
        "void g() { ZQ_InvokeUI(nullptr); ZQ_Debug_Log(L\"x\"); ZQ_Thread_CleanupAll(); }\n");
    QCOMPARE(frameworkStubs(program, QString()),
             QStringLiteral("void ZQ_Thread_CleanupAll() {}\n"));
    // Two referenced rows keep the table's order, not the program's.
    QCOMPARE(frameworkStubs(QStringLiteral("ZQ_Thread_CleanupAll(); ZQ_ProcessUIInvokeQueue();"),
                            QString()),
             QStringLiteral("void ZQ_ProcessUIInvokeQueue() {}\nvoid ZQ_Thread_CleanupAll() {}\n"));
}

void TestSupportRuntime::insertion_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    // The block opens with an empty line and its heading, followed by the runtime text that
    // insertion() passes in, here just "RT".
    const QString block
        = QStringLiteral("\n// ========== Extension Library Runtime Code ==========\nRT\n");
    // The program offers three possible places: the end of struct ZQ_Any, the ZQ_Array3D typedef
    // and wWinMain. The typedef wins, so the runtime code stands after both types and can use
    // them.
    QTest::newRow("after the 3D array line")
        << "#include <x>\nstruct ZQ_Any {\n};\ntypedef "
           "std::vector<std::vector<std::vector<ZQ_Any>>> "
           "ZQ_Array3D;\nint WINAPI wWinMain(HINSTANCE hInstance) {\n}\n"
        << "#include <x>\nstruct ZQ_Any {\n};\ntypedef "
           "std::vector<std::vector<std::vector<ZQ_Any>>> "
           "ZQ_Array3D;\n"
            + block + "\nint WINAPI wWinMain(HINSTANCE hInstance) {\n}\n";
    // The first closing brace belongs to a(), and the struct's own end is written with a space
    // before the semicolon. Stopping at the first brace, or looking for "};" exactly, would miss
    // the right place.
    QTest::newRow("after the struct ZQ_Any")
        << "#include <x>\nstruct ZQ_Any {\n    int a() { return 1; }\n} ;\nint x;\n"
        << "#include <x>\nstruct ZQ_Any {\n    int a() { return 1; }\n} ;\n" + block + "\nint x;\n";
    // With neither type present the block goes before WndProc, the first function, and not before
    // the later wWinMain. Two newlines follow the block here, where the other places get one.
    QTest::newRow("in front of the first function")
        << "#include <windows.h>\nHWND g = NULL;\nLRESULT CALLBACK WndProc(HWND h)\n{\n    "
           "return 0;\n}\nint WINAPI wWinMain(HINSTANCE hInstance) {\n}\n"
        << "#include <windows.h>\nHWND g = NULL;\n" + block
            + "\n\nLRESULT CALLBACK WndProc(HWND h)\n{\n    return 0;\n}\nint WINAPI "
              "wWinMain(HINSTANCE hInstance) {\n}\n";
    // With no type and no function to go by, the program comes back as it was and the runtime text
    // is not added.
    QTest::newRow("no place") << "#include <x>\nint x;\n"
                              << "#include <x>\nint x;\n";
    // The struct needs some text in front of it to serve as a place, which is why the programs in
    // the stage tests below begin with an include.
    QTest::newRow("struct ZQ_Any at the very start is no anchor")
        << "struct ZQ_Any {\n};\nint x;\n"
        << "struct ZQ_Any {\n};\nint x;\n";
}

void TestSupportRuntime::insertion()
{
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QCOMPARE(insertRuntimeBlock(program, QStringLiteral("RT\n")), expected);
    // An empty runtime text adds nothing, not even the heading, including in rows whose program
    // has a place for it.
    QCOMPARE(insertRuntimeBlock(program, QString()), program);
}

void TestSupportRuntime::programWithoutLibrariesIsUnchanged()
{
    StdlibRegistry empty;
    // The struct after the include would be a valid place for the block, so an unchanged program
    // shows that there was nothing to insert, not that no place was found.
    const QString program
        = QStringLiteral("#include <windows.h>\nstruct ZQ_Any {\n};\nint WINAPI wWinMain() {\n}\n");
    const SupportRuntime result
        = assembleSupportRuntime(empty, program, program, QStringLiteral("x = 1"));
    QVERIFY(result.problems.isEmpty());
    QCOMPARE(result.runtimeText, QString());
    QCOMPARE(result.program, program);
    QCOMPARE(result.excludedModules,
             (QStringList {QStringLiteral("javascript"), QStringLiteral("js_es")}));
}

void TestSupportRuntime::invokeUiStubInsideBlock()
{
    StdlibRegistry empty;
    const QString program = QStringLiteral(
        "#include <windows.h>\nstruct ZQ_Any {\n    int t;\n};\nvoid f() { ZQ_InvokeUI(g); }\n");
    // The registry contributes no code, yet the block is still made: its heading comes first, then
    // the heading of the stubs, then the one stub, all between the struct and f(), which calls it.
    const SupportRuntime result = assembleSupportRuntime(empty, program, program, QString());
    QCOMPARE(result.program,
             QStringLiteral("#include <windows.h>\nstruct ZQ_Any {\n    int t;\n};\n"
                            "\n// ========== Extension Library Runtime Code ==========\n"
                            "\n// ========== Framework Stubs ==========\n"
                            "void ZQ_InvokeUI(void (*)(void*), void* = nullptr) {}\n"
                            "\nvoid f() { ZQ_InvokeUI(g); }\n"));
    // The return type in the search text leaves out the call in f(), so this counts definitions
    // only. Two would mean that the stub was inserted twice.
    QCOMPARE(result.program.count(QStringLiteral("void ZQ_InvokeUI(")), 1);
}

// The program without a design calls the hotkey handler from its window procedure, which
// stands before wWinMain, and the globals' initialisation from wWinMain: the stubs must stand
// in front of both.
void TestSupportRuntime::minimalProgramGetsItsStubsBeforeUse()
{
    StdlibRegistry empty;
    const QString program = QStringLiteral(
        "#include <windows.h>\nHWND g_hWndMain = NULL;\n\nLRESULT CALLBACK WndProc(HWND hwnd, UINT "
        "msg, WPARAM wParam, LPARAM lParam)\n{\n    ZQ_Hotkey_OnHotKey((int)wParam);\n    return "
        "0;\n}\n\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow)\n{\n   "
        " "
        "__ZQ_InitGlobalVariables();\n    ZQ_Network_ShutdownAll();\n    ZQ_Thread_CleanupAll();\n "
        "   return 0;\n}\n");
    const SupportRuntime result = assembleSupportRuntime(empty, program, program, QString());
    // Table order again, rows 5, 18, 19 and 25: __ZQ_InitGlobalVariables is called before the two
    // shutdown functions in wWinMain but its stub comes last.
    const QString stubs
        = QStringLiteral("void ZQ_Hotkey_OnHotKey(int) {}\nvoid ZQ_Network_ShutdownAll() {}\n"
                         "void ZQ_Thread_CleanupAll() {}\nvoid __ZQ_InitGlobalVariables() {}\n");
    QVERIFY(result.runtimeText.endsWith(stubs));
    const int block = result.program.indexOf(stubs);
    // indexOf returns -1 when the stubs are absent, which would pass the position check below, so
    // presence is checked first.
    QVERIFY(block > 0);
    QVERIFY(block < result.program.indexOf(QStringLiteral("LRESULT CALLBACK WndProc")));
}

void TestSupportRuntime::flexLayoutBringsTheLayoutModule_data()
{
    QTest::addColumn<QVariantMap>("window");
    QTest::addColumn<QString>("userPart");
    QTest::addColumn<bool>("layout");
    // Calls a framework function that has nothing to do with flex layout, so that in the rows
    // using it the window's property alone decides.
    const QString none = QStringLiteral("void f() { ZQ_SetText(h, L\"x\"); }\n");
    QTest::newRow("no flex") << QVariantMap() << none << false;
    QTest::newRow("a flex window")
        << QVariantMap {{QStringLiteral("flexLayout"), true}} << none << true;
    // The property is present but false: its value has to be read, since testing only for the key
    // would bring the module in.
    QTest::newRow("flex switched off")
        << QVariantMap {{QStringLiteral("flexLayout"), false}} << none << false;
    // The window has no properties in this row and the next, so a call in the user's code must be
    // enough by itself.
    QTest::newRow("user code enables it")
        << QVariantMap() << QStringLiteral("void f() { ZQ_EnableFlexLayout(h); }\n") << true;
    QTest::newRow("user code applies it")
        << QVariantMap() << QStringLiteral("void f() { ZQ_ApplyFlexLayout(h); }\n") << true;
}

// The framework's flex part is compiled on the layout module's engine: whenever the tool chain's
// flex decision can say yes, the module is among the program's libraries.
void TestSupportRuntime::flexLayoutBringsTheLayoutModule()
{
    QFETCH(QVariantMap, window);
    QFETCH(QString, userPart);
    QFETCH(bool, layout);
    ZQ::DesignComponent record;
    record.type = ZQ::Window;
    record.properties = window;
    StdlibRegistry empty;
    const QString program = QStringLiteral("struct ZQ_Any {\n};\n") + userPart;
    const SupportRuntime result
        = assembleSupportRuntime(empty, program, userPart, QString(), {record});
    // The registry is empty, so this checks that the library is named as needed, not that its code
    // was found or inserted.
    QCOMPARE(result.usedLibraries.contains(QStringLiteral("layout")), layout);
}

// No window is opened, so a QCoreApplication without a GUI is enough. The moc include must follow
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestSupportRuntime)
#include "tst_supportruntime.moc"
