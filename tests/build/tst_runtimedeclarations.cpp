#include "crossbuild.h"
#include "programsections.h"
#include "runtimedeclarations.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Block = RuntimeDeclarationBlock;

QString block(Block b)
{
    return runtimeDeclarationBlock(b);
}

// The Win32 program's runtime base as the emitter writes it: its preamble, the value types and
// the text operators.
QString runtimeBase()
{
    QString text;
    for (int number : {1, 2, 3})
        text += Win32Emitter::sectionRuntimeText(*Win32Emitter::programSection(number));
    return text;
}

const QString coreText = QStringLiteral("\uFEFF#include <windows.h>\n"
                                        "// User global variables\n"
                                        "intptr_t 计数 = 0;\n"
                                        "std::wstring 名称 = L\"甲\";\n"
                                        "double 比例 = ZQ_Scale(2.0);\n"
                                        "bool 开 = true; // on\n"
                                        "static bool 藏 = false;\n"
                                        "bool (*回调)(int) = nullptr;\n"
                                        "ZQ_Any 值 = ZQ_Any();\n"
                                        "intptr_t 未赋值;\n"
                                        "std::vector<ZQ_Any> 数组 = {};\n"
                                        "// User function forward declarations\n"
                                        "\n"
                                        "intptr_t 相加(intptr_t a, intptr_t b);\n"
                                        "void 显示();\n"
                                        "\n"
                                        "void 之后();\n");

} // namespace

class TestRuntimeDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void findPreambleEnd_data();
    void findPreambleEnd();
    void headerGetsExternsPrototypesAndBlocks();
    void headerGetsNothingTwice();
    void threadPoolBlock_data();
    void threadPoolBlock();
    void inject_data();
    void inject();
    void ensureMemoryInclude_data();
    void ensureMemoryInclude();
    void blocksCompileAfterThePreamble_data();
    void blocksCompileAfterThePreamble();
};

void TestRuntimeDeclarations::blocks_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("sample");

    QTest::newRow("context menu")
        << int(Block::ContextMenu) << "// __DA_ZOR_CTXMENU_DECL__" << 26
        << "intptr_t ZQ_ContextMenu_ShowEx(intptr_t, intptr_t, int = -2147483646, int = "
           "-2147483646);";
    QTest::newRow("tray") << int(Block::Tray) << "// __DA_ZOR_TRAY_DECL__" << 7
                          << "bool ZQ_Tray_BindWindowCloseToHide(intptr_t, bool = true);";
    QTest::newRow("thread pool")
        << int(Block::ThreadPool) << "// __DA_ZOR_THREADPOOL_DECL__" << 10
        << "bool ZQ_ThreadPool_Submit(intptr_t handle, std::function<void()> func);";
    QTest::newRow("print and array")
        << int(Block::PrintArray) << "// __DA_ZOR_PRINT_ARRAY_DECL__" << 44
        << "void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2);";
}

void TestRuntimeDeclarations::blocks()
{
    QFETCH(int, which);
    QFETCH(QString, marker);
    QFETCH(int, lines);
    QFETCH(QString, sample);

    const QString text = block(Block(which));
    QCOMPARE(runtimeDeclarationMarker(Block(which)), marker);
    QVERIFY(text.startsWith(marker + QLatin1Char('\n')));
    QVERIFY(text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1String("\n\n")));
    QCOMPARE(text.count(QLatin1Char('\n')), lines);
    QVERIFY(text.split(QLatin1Char('\n')).contains(sample));
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

void TestRuntimeDeclarations::findPreambleEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("end");

    const QString head = QStringLiteral("#include <a>\n// note\n\n#define X 1\n");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("only directives and comments") << head << int(head.size());
    QTest::newRow("no final line feed") << QStringLiteral("#include <a>") << 12;
    QTest::newRow("code first") << QStringLiteral("int a;\n#include <b>\n") << 0;
    QTest::newRow("first code line") << head + QStringLiteral("int a;\n") << int(head.size());
    QTest::newRow("indented directive") << QStringLiteral("  #pragma once\r\n\tint a;\n") << 16;
    const QString conditional = QStringLiteral("#ifdef _MSC_VER\nint msvcOnly;\n#else\nint other;\n"
                                               "#endif\n");
    QTest::newRow("code inside #ifdef")
        << conditional + QStringLiteral("int after;\n") << int(conditional.size());
    // "#if(" opens no block, so its code line ends the preamble.
    QTest::newRow("#if without blank") << QStringLiteral("#if(1)\nint a;\n#endif\n") << 7;
    QTest::newRow("nested blocks")
        << QStringLiteral("#ifndef A\n#if B\nint b;\n#endif\nint a;\n#endif\nint c;\n") << 44;
}

void TestRuntimeDeclarations::findPreambleEnd()
{
    QFETCH(QString, text);
    QFETCH(int, end);
    QCOMPARE(::findPreambleEnd(text), end);
}

void TestRuntimeDeclarations::headerGetsExternsPrototypesAndBlocks()
{
    QString header = QStringLiteral("#pragma once\n");
    appendUserAndRuntimeDeclarations(header, coreText, QString());
    // Externs only for "<simple type> <name> = <value>;" globals, not static ones or those whose
    // declarator has a parenthesis; the walk skips the empty line before the first prototype and
    // stops at the empty line after the last.
    const QString expected = QStringLiteral("#pragma once\n"
                                            "extern intptr_t 计数;\n"
                                            "extern std::wstring 名称;\n"
                                            "extern double 比例;\n"
                                            "extern bool 开;\n"
                                            "intptr_t 相加(intptr_t a, intptr_t b);\n"
                                            "void 显示();\n"
                                            "#include <functional>\n")
        + block(Block::ContextMenu) + block(Block::Tray)
        + QStringLiteral("void __ZQ_InitGlobalVariables();\n") + block(Block::PrintArray);
    QCOMPARE(header, expected);
}

void TestRuntimeDeclarations::headerGetsNothingTwice()
{
    // The framework core already carried the context-menu block and <functional>.
    QString header = QStringLiteral("#include <functional>\n") + block(Block::ContextMenu)
        + QStringLiteral("extern intptr_t 计数;\n");
    const QString usage = QStringLiteral("ZQ_ThreadPool_Create(2);");
    appendUserAndRuntimeDeclarations(header, coreText, usage);
    const QString once = header;
    appendUserAndRuntimeDeclarations(header, coreText, usage);
    QCOMPARE(header, once);
    QCOMPARE(header.count(QStringLiteral("// __DA_ZOR_CTXMENU_DECL__")), 1);
    QCOMPARE(header.count(QStringLiteral("<functional>")), 1);
    QCOMPARE(header.count(QStringLiteral("extern intptr_t 计数;")), 1);
    QCOMPARE(header.count(QStringLiteral("// __DA_ZOR_THREADPOOL_DECL__")), 1);
}

void TestRuntimeDeclarations::threadPoolBlock_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<bool>("added");

    QTest::newRow("used") << QString() << "h = ZQ_ThreadPool_Create(4);" << true;
    QTest::newRow("named only in a comment") << QString() << "// ZQ_ThreadPool_Wait" << true;
    QTest::newRow("not used") << QString() << "ZQ_Thread_Start(f);" << false;
    QTest::newRow("no usage text") << QString() << QString() << false;
    QTest::newRow("already declared with other parameters")
        << "intptr_t ZQ_ThreadPool_Create ( intptr_t n ) ;\n"
        << "ZQ_ThreadPool_Wait(h);" << false;
    QTest::newRow("another function is no declaration") << "auto p = ZQ_ThreadPool_Createx(1);\n"
                                                        << "ZQ_ThreadPool_Wait(h);" << true;
}

void TestRuntimeDeclarations::threadPoolBlock()
{
    QFETCH(QString, header);
    QFETCH(QString, usage);
    QFETCH(bool, added);
    appendUserAndRuntimeDeclarations(header, QString(), usage);
    QCOMPARE(header.contains(QStringLiteral("// __DA_ZOR_THREADPOOL_DECL__")), added);
    if (added)
        QVERIFY(header.endsWith(block(Block::ThreadPool)));
}

void TestRuntimeDeclarations::inject_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("expected"); // with @C / @T for the blocks

    const QString use
        = QStringLiteral("#include <string>\nvoid f() { ZQ_ContextMenu_Create(); }\n");
    QTest::newRow("context menu at the position")
        << false << use << 18 << QString()
        << "#include <string>\n#include <functional>\n@C\nvoid f() { ZQ_ContextMenu_Create(); }\n";
    QTest::newRow("beyond the end appends")
        << false << use << 999 << QString() << use + "#include <functional>\n@C\n";
    QTest::newRow("negative position inserts at the start")
        << false << use << -5 << QString() << "#include <functional>\n@C\n" + use;
    QTest::newRow("functional already included")
        << false << "#include <functional>\nZQ_ContextMenu_Bind(a, b);\n"
        << 22 << QString() << "#include <functional>\n@C\nZQ_ContextMenu_Bind(a, b);\n";
    QTest::newRow("include without the blank does not count")
        << false << "#include<functional>\nZQ_ContextMenu_Bind(a, b);\n"
        << 0 << QString()
        << "#include <functional>\n@C\n#include<functional>\nZQ_ContextMenu_Bind(a, b);\n";
    QTest::newRow("not used") << false << QStringLiteral("int a;\n") << 0 << QString()
                              << "int a;\n";
    QTest::newRow("used only in the scan text")
        << false << QStringLiteral("int a;\n") << 0 << QStringLiteral("ZQ_ContextMenu_Show(1)")
        << "#include <functional>\n@C\nint a;\n";
    QTest::newRow("scan text without use")
        << false << use << 0 << QStringLiteral("ZQ_Tray_Remove()") << QString(use);
    QTest::newRow("block already there")
        << false << QStringLiteral("// __DA_ZOR_CTXMENU_DECL__\nZQ_ContextMenu_Create();\n") << 0
        << QString() << "// __DA_ZOR_CTXMENU_DECL__\nZQ_ContextMenu_Create();\n";
    QTest::newRow("tray without include")
        << true << QStringLiteral("#include <x>\nZQ_Tray_Remove();\n") << 13 << QString()
        << "#include <x>\n@T\nZQ_Tray_Remove();\n";
    QTest::newRow("tray not used") << true << use << 0 << QString() << QString(use);
}

void TestRuntimeDeclarations::inject()
{
    QFETCH(bool, tray);
    QFETCH(QString, code);
    QFETCH(int, position);
    QFETCH(QString, scan);
    QFETCH(QString, expected);
    expected.replace(QStringLiteral("@C\n"), block(Block::ContextMenu) + QLatin1Char('\n'));
    expected.replace(QStringLiteral("@T\n"), block(Block::Tray) + QLatin1Char('\n'));
    const QString result = tray ? injectTrayDeclarations(code, position, scan)
                                : injectContextMenuDeclarations(code, position, scan);
    QCOMPARE(result, expected);
}

void TestRuntimeDeclarations::ensureMemoryInclude_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("after functional")
        << "#include <string>\n#include <functional>\nZQ_Thread_Start(f);\n"
        << "#include <string>\n#include <functional>\n#include <memory>\nZQ_Thread_Start(f);\n";
    QTest::newRow("after string") << "#include<string>\nauto __zq_sp_1 = x;\n"
                                  << "#include<string>\n#include <memory>\nauto __zq_sp_1 = x;\n";
    QTest::newRow("anchor on the last line") << "ZQ_ThreadPool_Submit(p, f);\n#include <string>"
                                             << "ZQ_ThreadPool_Submit(p, f);\n#include <string>\n"
                                                "#include <memory>\n";
    QTest::newRow("no anchor: at the preamble's end")
        << "#pragma once\n// x\nZQ_Thread_Start(f);\n"
        << "#pragma once\n// x\n#include <memory>\nZQ_Thread_Start(f);\n";
    QTest::newRow("already included without blank")
        << "#include<memory>\n#include <string>\nauto __zq_sp_1 = x;\n"
        << "#include<memory>\n#include <string>\nauto __zq_sp_1 = x;\n";
    QTest::newRow("no thread code") << "#include <string>\nint a;\n"
                                    << "#include <string>\nint a;\n";
}

void TestRuntimeDeclarations::ensureMemoryInclude()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(::ensureMemoryInclude(code), expected);
}

void TestRuntimeDeclarations::blocksCompileAfterThePreamble_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << "x86";
    QTest::newRow("x64") << "x64";
}

// The blocks as the build places them: the context-menu and tray blocks at the end of the
// program's preamble, all four in a declarations header after the runtime base; then calls that
// lean on their default arguments. x86 is only compiled: this host cannot run it anyway.
void TestRuntimeDeclarations::blocksCompileAfterThePreamble()
{
    QFETCH(QString, arch);
    ZQ_REQUIRE_MINGW();

    const QString menuAndTray = QStringLiteral("void zq_menu_and_tray(HWND h) {\n"
                                               "    intptr_t m = ZQ_ContextMenu_Create();\n"
                                               "    ZQ_ContextMenu_AddItem(m, L\"复制\", 1);\n"
                                               "    ZQ_ContextMenu_ShowEx(m, (intptr_t)h);\n"
                                               "    ZQ_Tray_SetIcon(0, L\"a.ico\");\n"
                                               "    ZQ_Tray_BindWindowCloseToHide((intptr_t)h);\n"
                                               "}\n");
    const QString others
        = QStringLiteral("void zq_others(HWND h, std::vector<ZQ_Any>& v) {\n"
                         "    ZQ_ThreadPool_Submit(ZQ_ThreadPool_Create(), [] {});\n"
                         "    ZQ_Print(L\"a\", L\"b\");\n"
                         "    ZQ_Print(L\"a\", 1, 2.5);\n"
                         "    ZQ_ArrayPush(v, ZQ_Any(1), ZQ_Any(2), ZQ_Any(3));\n"
                         "    ZQ_SetCheckBoxThreeState(h, ZQ_IsCheckBoxThreeState(h));\n"
                         "}\n");
    const QString base = runtimeBase();
    QString program = base + menuAndTray;
    program = injectContextMenuDeclarations(program, ::findPreambleEnd(program));
    program = injectTrayDeclarations(program, ::findPreambleEnd(program));
    QVERIFY(program.indexOf(QStringLiteral("// __DA_ZOR_TRAY_DECL__"))
            < program.indexOf(QStringLiteral("struct ZQ_Any")));

    // The byte array type comes with a later runtime section; a declaration serves here.
    QString header = base + QStringLiteral("struct ZQ_ByteArray;\n");
    appendUserAndRuntimeDeclarations(header, QString(), others);
    header += menuAndTray + others;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (const auto &[name, text] :
         {std::pair<QString, QString> {QStringLiteral("program.cpp"), program},
          std::pair<QString, QString> {QStringLiteral("header.cpp"), header}}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        files << file.fileName();
    }
    const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck(files, arch);
    QVERIFY2(check.ok, qPrintable(check.log));
}

QTEST_GUILESS_MAIN(TestRuntimeDeclarations)
#include "tst_runtimedeclarations.moc"
