/*
 * Writes .zpi and .zt files into temporary project folders, registers them and checks what a
 * StdlibRegistry then holds and what is left after clearing. Registration reads the project's type
 * names, cuts each .zpi file into declarations, parses them and adds the accepted ones under one
 * project library. It also notes the project folder, the added keys and the module commands it
 * replaced, and clearing relies on these notes to undo everything. Registering again undoes the
 * previous registration first. All tests but the last work on a local registry, while the project
 * type names are shared by the whole process.
 */
#include "hostilefiles.h"
#include "stdlibfiles.h"
#include "stdlibloader.h"
#include "stdlibtestsupport.h"
#include "zpideclaration.h"
#include "zpiregistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using StdlibTest::writeFile;

namespace {

// nativeDeclaration keeps its default here. The shadowing test uses that flag to tell a module
// command from one that came out of a .zpi file.
StdlibCommandInfo moduleCommand(const QString &name, const QString &function,
                                const QStringList &aliases = {})
{
    StdlibCommandInfo c;
    c.name = name;
    c.cppFunction = function;
    c.aliases = aliases;
    c.library = QStringLiteral("winapi");
    return c;
}

// A registry with one module whose command MessageBeep has an alias.
StdlibRegistry moduleRegistry(const QString &function = QStringLiteral("ZQ_Win_Beep"))
{
    // The function argument gives a second, otherwise equal registry whose MessageBeep can be told
    // apart, as survivesRegistryReload needs.
    StdlibRegistry r;
    StdlibLibraryInfo lib;
    lib.name = QStringLiteral("winapi");
    r.libraries.insert(lib.name, lib);
    r.registerLibraryCommands(
        {moduleCommand(QStringLiteral("MessageBeep"), function, {QStringLiteral("提示音")}),
         moduleCommand(QStringLiteral("取窗口"), QStringLiteral("ZQ_Win_Get"))},
        nullptr);
    return r;
}

} // namespace

class TestZpiRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Registration stores the type names it finds in .zt files for the whole process. Emptying
    // them keeps one test's types from being accepted in the next.
    void cleanup() { setZpiProjectTypeNames({}); }

    void registersFiles();
    void joinsAndSplitsDeclarations_data();
    void joinsAndSplitsDeclarations();
    void duplicateAcrossFolders();
    void shadowsAndRestores_data();
    void shadowsAndRestores();
    void registrationReplacesEarlierOne();
    void nothingToRegister();
    void specialFilesAndNulBytes();
    void projectTypeNamesFromZt();
    void survivesRegistryReload();
    void processRegistry();
};

// Follows one project from its files to the registry and back: the order of keys, the library
// record, the command details, and finally a clear that leaves only the module's commands.
void TestZpiRegistry::registersFiles()
{
    QTemporaryDir tmp;
    const QString project = tmp.filePath(QStringLiteral("proj"));
    // The byte order mark and the CRLF line ends must not end up in the first return type or break
    // the split into lines. The LPWSTR function is refused for its return type and must not stop
    // DebugBreak after it.
    writeFile(project + "/b.zpi",
              "\xEF\xBB\xBF"
              "HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName);\r\n"
              "LPWSTR Unsupported(void);\r\n"
              "void DebugBreak(void);\r\n");
    writeFile(project + "/source/a.zpi", "BOOL IsWindow(HWND);\n");
    writeFile(project + "/notes.txt", "int Ignored(int a);\n");

    StdlibRegistry r = moduleRegistry();
    // The count covers accepted declarations only: FindWindow and DebugBreak from b.zpi and
    // IsWindow from source. The .txt file is not read.
    QCOMPARE(registerProjectZpiCommands(r, project), 3);

    const QString abs = QDir(project).absolutePath();
    QCOMPARE(r.projectDir, abs);
    // Files by path: proj/b.zpi sorts before proj/source/a.zpi.
    QCOMPARE(r.zpiCommandKeys, (QStringList {"FindWindow", "DebugBreak", "IsWindow"}));
    const StdlibLibraryInfo lib = r.libraries.value(QStringLiteral("__project_zpi__"));
    QCOMPARE(lib.name, QStringLiteral("__project_zpi__"));
    QCOMPARE(lib.displayName, QStringLiteral("项目 WinAPI"));
    QCOMPARE(lib.version, QStringLiteral("1.0"));
    QCOMPARE(lib.author, QStringLiteral("Z++"));
    QCOMPARE(lib.description, QStringLiteral("由当前项目 .zpi 文件动态注册"));
    QCOMPARE(lib.category, QStringLiteral("项目 WinAPI"));
    QCOMPARE(lib.commandNames, (QStringList {"FindWindow", "DebugBreak", "IsWindow"}));
    QVERIFY(!lib.external && !lib.builtin && lib.dllPaths.isEmpty());

    const StdlibCommandInfo find = r.commandInfo(QStringLiteral("FindWindow"));
    QCOMPARE(find.syntax, QStringLiteral("FindWindow(文本 lpClassName, 文本 lpWindowName) 整数"));
    // The source file is kept as an absolute path, whatever form the project path had.
    QCOMPARE(find.sourceFile, abs + QStringLiteral("/b.zpi"));
    QCOMPARE(find.library, QStringLiteral("__project_zpi__"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("FindWindow")), QStringLiteral("FindWindow"));
    QCOMPARE(r.commandInfo(QStringLiteral("IsWindow")).sourceFile,
             abs + QStringLiteral("/source/a.zpi"));
    QCOMPARE(r.commandInfo(QStringLiteral("IsWindow")).parameters, QStringList {"整数 arg1"});
    QVERIFY(!r.hasCommand(QStringLiteral("Unsupported")));

    // Clearing has to empty every place that registration wrote to. A leftover entry in
    // cppFunctions, for example, would still give a C++ name for a command that no longer exists.
    clearProjectZpiCommands(r);
    QVERIFY(!r.hasCommand(QStringLiteral("FindWindow")));
    QVERIFY(!r.cppFunctions.contains(QStringLiteral("FindWindow")));
    QVERIFY(!r.libraries.contains(QStringLiteral("__project_zpi__")));
    QVERIFY(r.projectDir.isEmpty());
    QVERIFY(r.zpiCommandKeys.isEmpty());
    QCOMPARE(r.commands.keys(), moduleRegistry().commands.keys());
}

// The registered column lists the expected names in file order, and its length is also the
// expected return value.
void TestZpiRegistry::joinsAndSplitsDeclarations_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("registered");

    // Lines are joined until the parentheses balance, so one declaration may span several lines.
    QTest::newRow("three lines") << QByteArray(
        "BOOL ShowWindow(\n    HWND hWnd,\n    INT nCmdShow\n);\n")
                                 << QStringList {"ShowWindow"};
    // A balanced parenthesis ends a declaration by itself: B has no semicolon and C not even a
    // final line end, yet all three are found.
    QTest::newRow("one after another without blank lines")
        << QByteArray("BOOL A(int x);\nBOOL B(int y)\nBOOL C(\nint z)")
        << QStringList {"A", "B", "C"};
    // The blank line ends the pending #include text, so A starts afresh. In the next row the blank
    // line is absent, A is joined to the #include line and refused along with it, and only B
    // remains.
    QTest::newRow("preprocessor line then blank line")
        << QByteArray("#include <windows.h>\n\nBOOL A(int x);\n") << QStringList {"A"};
    QTest::newRow("preprocessor line joined to the next declaration")
        << QByteArray("#include <windows.h>\nBOOL A(int x);\nBOOL B(int y);\n")
        << QStringList {"B"};
    // The cut at // ignores quotes, which leaves B as BOOL B(LPCSTR s = "a with its parenthesis
    // open. C is then joined to B and lost too, so A alone is registered.
    QTest::newRow("comment cuts the line, also inside quotes")
        << QByteArray("BOOL A(int x); // BOOL Hidden(int y);\nBOOL B(LPCSTR s = \"a// b\");\n"
                      "BOOL C(int z);\n")
        << QStringList {"A"};
    // While a parenthesis is open, neither a comment line nor a blank line ends the declaration.
    QTest::newRow("comment lines between parameters")
        << QByteArray("BOOL A(\n// the window\nHWND h,\n\n// the flag\nINT f)\n")
        << QStringList {"A"};
    QTest::newRow("unbalanced text at end of file")
        << QByteArray("BOOL A(int x);\nBOOL B(int y") << QStringList {"A"};
    // B opens a parenthesis that nothing closes. C and D each open and close one of their own, so
    // the depth returns to 1 and not to 0, and everything up to the end of the file is dropped as
    // one piece.
    QTest::newRow("unclosed declaration swallows the rest")
        << QByteArray("BOOL A(int x);\n\nBOOL B(int y\n\nBOOL C(int z);\n\nBOOL D(int w);\n")
        << QStringList {"A"};
    // F fails on its function pointer and G on its struct return type. Each refusal costs only
    // that declaration, so H still gets in.
    QTest::newRow("bad declaration does not stop the file")
        << QByteArray("int F(int (*cb)(int));\nPOINT G(void);\nBOOL H(WPARAM w, LPARAM l);\n")
        << QStringList {"H"};
}

void TestZpiRegistry::joinsAndSplitsDeclarations()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, registered);
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("api.zpi")), content);
    // The capture has to exist before registration runs, since the check on unclosed declarations
    // reads the messages logged by that call.
    StdlibTest::LogCapture log;
    StdlibRegistry r;
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), registered.size());
    QCOMPARE(r.libraries.value(QStringLiteral("__project_zpi__")).commandNames, registered);
    // A declaration left open to the end of the file is reported once, with its first line.
    const QStringList unclosed = log.lines().filter(QStringLiteral("not closed"));
    // (The quoted "//" of the comment row leaves B's parenthesis open too.)
    const QByteArray tag = QTest::currentDataTag();
    if (tag.startsWith("unclosed"))
        QCOMPARE(
            unclosed,
            QStringList {QStringLiteral("StdlibLoader: .zpi declaration not closed, from line 3 "
                                        "to the end of ")
                         + QDir(tmp.path()).absoluteFilePath(QStringLiteral("api.zpi"))});
    else
        QCOMPARE(unclosed.size(),
                 tag.startsWith("unbalanced") || tag.startsWith("comment cuts") ? 1 : 0);
}

// The first declaration of a name wins, and api.zpi in the project folder is read before
// source/api.zpi. The two versions of Same return different types, so 逻辑 proves that the BOOL
// version was kept.
void TestZpiRegistry::duplicateAcrossFolders()
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("api.zpi")), "BOOL Same(int a);\nBOOL First(int a);\n");
    writeFile(tmp.filePath(QStringLiteral("source/api.zpi")),
              "int Same(LPCWSTR text);\nBOOL Second(int a);\n");
    StdlibRegistry r;
    // The expected warning has to be announced before the call that logs it. Qt Test also fails
    // the test if the message does not appear, so this line is itself a check.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^StdlibLoader: duplicate \\.zpi command ignored: Same "
                                          "new= .*/source/api\\.zpi prev= .*/api\\.zpi$")));
    // Four declarations are read but Same counts once, which leaves Same, First and Second.
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 3);
    const StdlibCommandInfo same = r.commandInfo(QStringLiteral("Same"));
    QCOMPARE(same.returnType, QStringLiteral("逻辑"));
    QCOMPARE(same.sourceFile, QDir(tmp.path()).absoluteFilePath(QStringLiteral("api.zpi")));
    QCOMPARE(r.zpiCommandKeys, (QStringList {"Same", "First", "Second"}));
}

void TestZpiRegistry::shadowsAndRestores_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::newRow("same name") << QByteArray("BOOL MessageBeep(UINT uType);\n");
    // A declaration named like an alias takes the aliased command's key.
    QTest::newRow("name of an alias") << QByteArray("BOOL 提示音(UINT uType);\n");
}

// A project declaration may take the place of a module command for as long as the project is
// registered. Clearing must then bring back the command, its C++ name and its aliases exactly.
void TestZpiRegistry::shadowsAndRestores()
{
    QFETCH(QByteArray, declaration);
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("api.zpi")), declaration);
    StdlibRegistry r = moduleRegistry();
    // A full copy taken before registration serves as the reference for the comparisons after
    // clearing.
    const StdlibRegistry before = r;

    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 1);
    // Both rows expect this key. For the alias row the declared name 提示音 is resolved to
    // MessageBeep first, so the entry replaced is the module command and no second one appears
    // beside it.
    QCOMPARE(r.zpiCommandKeys, QStringList {"MessageBeep"});
    QVERIFY(r.commandInfo(QStringLiteral("MessageBeep")).nativeDeclaration);
    QCOMPARE(r.shadowedCommands.value(QStringLiteral("MessageBeep")).cppFunction,
             QStringLiteral("ZQ_Win_Beep"));

    clearProjectZpiCommands(r);
    QCOMPARE(r.commands.keys(), before.commands.keys());
    QCOMPARE(r.cppFunctions, before.cppFunctions);
    QCOMPARE(r.aliases, before.aliases);
    QVERIFY(r.shadowedCommands.isEmpty());
    // Looking up by alias shows that the alias leads to the restored module command again, not
    // only that the entry exists.
    const StdlibCommandInfo restored = r.commandInfo(QStringLiteral("提示音"));
    QCOMPARE(restored.cppFunction, QStringLiteral("ZQ_Win_Beep"));
    QVERIFY(!restored.nativeDeclaration);
}

// The first project shadows MessageBeep and the second does not mention it. Registering the second
// must therefore undo the first completely, or MessageBeep would still point to a declaration of a
// project no longer in use.
void TestZpiRegistry::registrationReplacesEarlierOne()
{
    QTemporaryDir one;
    QTemporaryDir two;
    writeFile(one.filePath(QStringLiteral("a.zpi")),
              "BOOL MessageBeep(UINT t);\nBOOL Only1(int a);\n");
    writeFile(two.filePath(QStringLiteral("a.zpi")), "BOOL Only2(int a);\n");
    StdlibRegistry r = moduleRegistry();
    QCOMPARE(registerProjectZpiCommands(r, one.path()), 2);
    QCOMPARE(registerProjectZpiCommands(r, two.path()), 1);
    QVERIFY(!r.hasCommand(QStringLiteral("Only1")));
    QVERIFY(r.hasCommand(QStringLiteral("Only2")));
    QCOMPARE(r.cppFunctionName(QStringLiteral("MessageBeep")), QStringLiteral("ZQ_Win_Beep"));
    QCOMPARE(r.projectDir, QDir(two.path()).absolutePath());
}

void TestZpiRegistry::nothingToRegister()
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("a.zpi")), "BOOL Only(int a);\n");
    StdlibRegistry r = moduleRegistry();
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 1);

    // A path of blanks registers nothing but still clears the previous project, so Only has to be
    // gone afterwards.
    QCOMPARE(registerProjectZpiCommands(r, QStringLiteral("  ")), 0);
    QVERIFY(r.projectDir.isEmpty());
    QVERIFY(!r.hasCommand(QStringLiteral("Only")));

    // A project whose only declaration is refused counts as having none: neither the library entry
    // nor the project folder is set.
    QTemporaryDir empty;
    writeFile(empty.filePath(QStringLiteral("bad.zpi")), "char *f(void);\n");
    QCOMPARE(registerProjectZpiCommands(r, empty.path()), 0);
    QVERIFY(r.projectDir.isEmpty());
    QVERIFY(!r.libraries.contains(QStringLiteral("__project_zpi__")));
}

void TestZpiRegistry::specialFilesAndNulBytes()
{
    // A .zpi link to a device cost gigabytes and seconds under the registry's write lock; a NUL
    // byte cut the text so that the declarations after it were lost.
    QTemporaryDir tmp;
    // Both devices can be read without end, so a reader that waits for the end of the file would
    // not return. One link lies in the project folder and one in source, which covers both places
    // searched.
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), tmp.filePath(QStringLiteral("a.zpi"))));
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/urandom"),
                             tmp.filePath(QStringLiteral("source/b.zpi"))));
    // The length is given because the NUL would otherwise end the text. The three lines have 20, 5
    // and 19 bytes, 44 in all, so the number must change whenever the text does.
    writeFile(tmp.filePath(QStringLiteral("c.zpi")),
              QByteArray("BOOL Before(int x);\n// \0\nBOOL After(int y);\n", 44));
    // Again an explicit length: each Chinese character takes three bytes in UTF-8, which brings
    // the text to 29 bytes.
    writeFile(tmp.filePath(QStringLiteral("types.zt")),
              QByteArray("\0\n窗口信息 {\n 整数 x\n}\n", 29));
    StdlibRegistry r;
    // Before and After are the two commands. The links add nothing and do not make the call fail.
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 2);
    QVERIFY(r.hasCommand(QStringLiteral("After")));
    QVERIFY(collectZtTypeNames(tmp.path()).contains(QStringLiteral("窗口信息")));
}

// The type names must be collected before any declaration is parsed, even though the .zt file lies
// in a subfolder. Without 坐标 in the set, the parameter 坐标* would have no mapping and the function
// would be refused.
void TestZpiRegistry::projectTypeNamesFromZt()
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("source/types.zt")), "坐标 {\n    整数 x\n}\n");
    writeFile(tmp.filePath(QStringLiteral("api.zpi")), "BOOL 移动(坐标* p, HWND h);\n");
    StdlibRegistry r;
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 1);
    QCOMPARE(r.commandInfo(QStringLiteral("移动")).parameters, (QStringList {"坐标 p", "整数 h"}));
    QCOMPARE(zpiProjectTypeNames(), QSet<QString> {QStringLiteral("坐标")});
}

void TestZpiRegistry::survivesRegistryReload()
{
    // A reload empties libraries and commands but keeps the .zpi bookkeeping; registering again
    // must keep the freshly loaded command, not bring back the copy replaced before the reload.
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("api.zpi")), "BOOL MessageBeep(UINT t);\n");
    StdlibRegistry r = moduleRegistry();
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 1);

    r.clearLibrariesAndCommands();
    const StdlibRegistry fresh = moduleRegistry(QStringLiteral("ZQ_Win_Beep2"));
    // Only these four tables are replaced, as a reload would do. The list of .zpi keys and the
    // shadowed MessageBeep still date from the first registration.
    r.libraries = fresh.libraries;
    r.commands = fresh.commands;
    r.cppFunctions = fresh.cppFunctions;
    r.aliases = fresh.aliases;

    // The undo step at the start of this call meets a shadowed copy with ZQ_Win_Beep while the
    // registry already holds ZQ_Win_Beep2. Putting the old copy back would make the checks below
    // find the outdated function.
    QCOMPARE(registerProjectZpiCommands(r, tmp.path()), 1);
    clearProjectZpiCommands(r);
    QCOMPARE(r.commandInfo(QStringLiteral("MessageBeep")).cppFunction,
             QStringLiteral("ZQ_Win_Beep2"));
    QCOMPARE(r.cppFunctions, fresh.cppFunctions);
    QCOMPARE(r.aliases, fresh.aliases);
}

// The overloads without a registry argument work on the one behind StdlibLoader::instance(). That
// object outlives the test, so the clear is needed as cleanup as well as being checked.
void TestZpiRegistry::processRegistry()
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("a.zpi")), "BOOL ProcOnly(int a);\n");
    QCOMPARE(registerProjectZpiCommands(tmp.path()), 1);
    QVERIFY(StdlibLoader::instance().hasCommand(QStringLiteral("ProcOnly")));
    clearProjectZpiCommands();
    QVERIFY(!StdlibLoader::instance().hasCommand(QStringLiteral("ProcOnly")));
}

// As the tests need only files and a registry, they run without a GUI application.
QTEST_GUILESS_MAIN(TestZpiRegistry)
#include "tst_zpiregistry.moc"
