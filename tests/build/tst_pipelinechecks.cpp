/*
 * Feeds small inputs to the pipeline's check functions with Qt Test and compares the exact lines,
 * messages or program text that come back. Each tabled test has a slot ending in _data that adds
 * named rows, and Qt runs the matching slot once per row. The tree checks mostly get hand-built
 * syntax trees, so they run without the lexer or parser; one test goes the whole way from source
 * text through both, with a code generator supplying the registered controls. The class keeps no
 * fields, so no test depends on what another left behind.
 */
#include "codegenerator.h"
#include "lexer.h"
#include "parser.h"
#include "pipelinechecks.h"
#include "testtree.h"

#include <QtTest>

using TestTree::makeNode;
using TestTree::Tree;

// The checks the pipeline makes itself: the lexical pre-check, nested functions, event targets,
// and the touch-ups of the generated program.
class TestPipelineChecks : public QObject
{
    Q_OBJECT

private slots:
    void messageLine_data();
    void messageLine();
    void lexicalPreCheck_data();
    void lexicalPreCheck();
    void preCheckShowsTheFilesLine();
    void nestedFunctions();
    void nestedFunctionsDeepTree();
    void eventTargets_data();
    void eventTargets();
    void eventTargetsWithoutProject();
    void placeholders_data();
    void placeholders();
    void removedFeatures();
};

void TestPipelineChecks::messageLine_data()
{
    // The column names and types here must match the QFETCH calls in messageLine(), since Qt looks
    // the values up by name at run time.
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::newRow("friendly") << "第 12 行：缺少右括号" << 12;
    QTest::newRow("no blanks") << "第3行出错" << 3;
    QTest::newRow("short form") << "Line 7: missing ')' (near 'x')" << 7;
    QTest::newRow("inside") << "警告：变量 a 在第 4 行未使用" << 4;
    // Zero stands for a message that names no line, so callers can tell it from real lines, which
    // count from 1.
    QTest::newRow("none") << "支持库命令不可用" << 0;
}

void TestPipelineChecks::messageLine()
{
    QFETCH(QString, message);
    QFETCH(int, line);
    QCOMPARE(messageLineNumber(message), line);
}

void TestPipelineChecks::lexicalPreCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // 0: passes
    QTest::addColumn<QString>("message");
    QTest::newRow("clean") << "a = \"x\"\nb = 'y'\n" << 0 << "";
    QTest::newRow("string broken on line 7") << "1\n2\n3\n4\n5\n6\n输出(\"半截\n)\n"
                                             << 7 << "第 7 行：引号未闭合";
    QTest::newRow("single quote") << "x = 'a\n" << 1 << "第 1 行：引号未闭合";
    // The text stops without a line feed here, so the end of the text must count as breaking a
    // literal too.
    QTest::newRow("end of text inside a literal") << "a\nb = \"abc" << 2 << "第 2 行：引号未闭合";
    QTest::newRow("escaped quote") << "s = \"a\\\"b\"\n" << 0 << "";
    QTest::newRow("quote in a line comment") << "// it's\nx = 1\n" << 0 << "";
    // The division sign stands in for a slash: two of them start a line comment, which hides the
    // apostrophe. The next row shows that a mixed pair does not.
    QTest::newRow("quote after two division signs") << "÷÷ it's\nx = 1\n" << 0 << "";
    QTest::newRow("slash and division sign are no comment") << "/÷ it's\n"
                                                            << 1 << "第 1 行：引号未闭合";
    QTest::newRow("quote in a block comment") << "/* it's\n \" */ x = 1\n" << 0 << "";
    QTest::newRow("block comment closed by a division sign") << "/÷* it's *÷ y\n\"\n"
                                                             << 2 << "第 2 行：引号未闭合";
    // An unclosed block comment runs to the end of the text and is no finding of this check.
    QTest::newRow("unclosed block comment") << "/* \"\n" << 0 << "";
    // Between the opening R"--( and the closing )--" both a bare quote and a line feed are
    // allowed, neither of which a plain literal could hold.
    QTest::newRow("raw string with delimiter") << "s = R\"--(a \" b\n c)--\"\nt = 1\n" << 0 << "";
    QTest::newRow("raw string missing its delimiter") << "x\ns = R\"--(a \" b)\"\n"
                                                      << 2 << "第 2 行：原始字符串缺少结尾 )--\"";
    QTest::newRow("R before a quote without parenthesis is plain") << "R\"abc\"\n" << 0 << "";
    // There are three quotes here. Read as plain strings, the third would open a literal that the
    // line feed breaks; passing shows that a small r starts a raw string as well.
    QTest::newRow("lower-case r") << "r\"(x\"y)\"\n" << 0 << "";
    QTest::newRow("raw candidate broken by a line feed") << "R\"ab\nc\"\n"
                                                         << 1 << "第 1 行：引号未闭合";
}

void TestPipelineChecks::lexicalPreCheck()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function inside this class.
    const std::optional<PipelineFinding> finding = ::lexicalPreCheck(text);
    if (line == 0) {
        // The conditional keeps the failure text from reading an empty optional when the check
        // passes.
        QVERIFY2(!finding, qPrintable(finding ? finding->message : QString()));
        return;
    }
    // QVERIFY leaves the slot on failure, so the lines below may dereference the finding.
    QVERIFY(finding);
    QCOMPARE(finding->line, line);
    QFETCH(QString, message);
    QCOMPARE(finding->message, message);
}

void TestPipelineChecks::preCheckShowsTheFilesLine()
{
    const auto finding
        = ::lexicalPreCheck(QStringLiteral("a\nb\n\"x\n"), [](int merged) { return merged - 2; });
    QVERIFY(finding);
    QCOMPARE(finding->line, 3);
    QCOMPARE(finding->message, QStringLiteral("第 1 行：引号未闭合"));
}

void TestPipelineChecks::nestedFunctions()
{
    // 外 { 中 { 内 { } } } reports once, for 中; the next top-level definition is still walked.
    Tree root(makeNode(
        Parser::NodeProgram, {}, 0,
        {makeNode(
             Parser::NodeFunction, QStringLiteral("外"), 1,
             {makeNode(Parser::NodeBlock, {}, 1,
                       {makeNode(Parser::NodeFunction, QStringLiteral("中"), 2,
                                 {makeNode(Parser::NodeFunction, QStringLiteral("内"), 3)})})}),
         makeNode(Parser::NodeFunction, QStringLiteral("平"), 6),
         makeNode(Parser::NodeFunction, QStringLiteral("又"), 8,
                  {makeNode(Parser::NodeFunction, QStringLiteral("套"), 9)})}));
    const QList<PipelineFinding> findings = checkNestedFunctions(root.get());
    QCOMPARE(findings.size(), 2);
    QCOMPARE(findings.at(0).line, 2);
    QCOMPARE(findings.at(0).message,
             QStringLiteral("Error: function \"中\" cannot be defined inside another function."));
    QCOMPARE(findings.at(1).line, 9);
    // A null root is accepted and gives an empty list.
    QVERIFY(checkNestedFunctions(nullptr).isEmpty());
}

void TestPipelineChecks::nestedFunctionsDeepTree()
{
    // Far deeper than a thread stack would take by recursion.
    Parser::ASTNode *chain = makeNode(Parser::NodeFunction, QStringLiteral("深"), 5);
    for (int i = 0; i < 200000; ++i)
        chain = makeNode(Parser::NodeBlock, {}, 1, {chain});
    Tree root(makeNode(Parser::NodeProgram, {}, 0,
                       {makeNode(Parser::NodeFunction, QStringLiteral("顶"), 1, {chain})}));
    const QList<PipelineFinding> findings = checkNestedFunctions(root.get());
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.at(0).line, 5);
    // The event check must cope with the same depth. Neither function name holds a dot, so it
    // finds nothing even though no windows are registered.
    QVERIFY(checkEventFunctionTargets(root.get(), {}).isEmpty());
}

void TestPipelineChecks::eventTargets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: passes
    QTest::newRow("window and a listed event") << "主窗口.Click"
                                               << "";
    QTest::newRow("control and a listed event") << "按钮1.Click"
                                                << "";
    // The full-width digit must match the plain 1 under which the control is registered.
    QTest::newRow("full-width control name") << "按钮１.Click"
                                             << "";
    QTest::newRow("control and another event") << "按钮1.被单击"
                                               << "";
    // With two parts and an unknown object, the event decides the wording: Created reports a
    // missing window, while the event in the next row reports a missing component.
    QTest::newRow("unknown object, listed event")
        << "窗口9.Created"
        << "Error: event function 窗口9.Created references missing window 窗口9.";
    QTest::newRow("unknown object, other event")
        << "按钮9.被单击"
        << "Error: event function 按钮9.被单击 references missing component 按钮9.";
    // 设置 is a registered window, yet before this event a two-part name is looked up as a
    // component, so the window's name does not satisfy it.
    QTest::newRow("window name alone is no component")
        << "设置.被单击"
        << "Error: event function 设置.被单击 references missing component 设置.";
    QTest::newRow("three parts") << "设置.确定.单击"
                                 << "";
    // 按钮1 exists, but under 主窗口. With three parts the control is sought only in the window named
    // first.
    QTest::newRow("three parts, control of another window")
        << "设置.按钮1.单击"
        << "Error: event function 设置.按钮1.单击 references missing component 按钮1 in window "
           "设置.";
    QTest::newRow("three parts, unregistered window")
        << "关于.按钮1.单击"
        << "Error: event function 关于.按钮1.单击 references missing window 关于.";
    QTest::newRow("four parts pass") << "a.b.c.d"
                                     << "";
    QTest::newRow("no dot") << "普通函数"
                            << "";
}

void TestPipelineChecks::eventTargets()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Maps each window name to the set of its control names, the shape that
    // checkEventFunctionTargets() takes.
    const QMap<QString, QSet<QString>> controls = {
        {QStringLiteral("主窗口"), {QStringLiteral("按钮1"), QStringLiteral("编辑框1")}},
        {QStringLiteral("设置"), {QStringLiteral("确定")}},
    };
    Tree root(makeNode(Parser::NodeProgram, {}, 0, {makeNode(Parser::NodeFunction, name, 4)}));
    const QList<PipelineFinding> findings = checkEventFunctionTargets(root.get(), controls);
    if (message.isEmpty()) {
        // value(0) gives a default finding for an empty list, where at(0) would be out of range
        // while the failure text is built.
        QVERIFY2(findings.isEmpty(), qPrintable(findings.value(0).message));
        return;
    }
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.at(0).line, 4);
    QCOMPARE(findings.at(0).message, message);
}

// A build without a project registers its main window's components alone: its handlers name
// them, the main window and the window record as a project's main window would.
void TestPipelineChecks::eventTargetsWithoutProject()
{
    CodeGenerator translator;
    ZQ::DesignComponent window;
    window.type = ZQ::Window;
    window.id = QStringLiteral("Form1");
    ZQ::DesignComponent button;
    button.type = ZQ::Button;
    button.id = QStringLiteral("按钮1");
    // The components must be registered before windowControlNames() and controlKindsByName() are
    // read below, as both answers are expected to reflect them.
    translator.setMainWindowComponents({window, button});
    Lexer lexer;
    lexer.setSource(QStringLiteral("函数 按钮1.单击() {\n}\n函数 主窗口.创建完毕() {\n}\n"
                                   "函数 Form1.Created() {\n}\n函数 按钮9.单击() {\n}\n"));
    Parser parser;
    const Tree root(parser.parse(lexer.tokenize()));
    // Parse errors stop the test here, so a wrong finding below cannot stem from a broken tree.
    QVERIFY2(parser.errorList().isEmpty(), qPrintable(parser.errorList().join('\n')));
    const QList<PipelineFinding> findings
        = checkEventFunctionTargets(root.get(), translator.windowControlNames());
    QCOMPARE(findings.size(), 1);
    QCOMPARE(
        findings.at(0).message,
        QStringLiteral("Error: event function 按钮9.单击 references missing component 按钮9."));
    QCOMPARE(findings.at(0).line, 7);
    // The window record is left out of this map; only the button appears, with its kind as a
    // display name.
    QCOMPARE(translator.controlKindsByName(),
             (QMap<QString, QString> {{QStringLiteral("按钮1"), QStringLiteral("按钮")}}));
}

void TestPipelineChecks::placeholders_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("structs");
    QTest::addColumn<QString>("expected");
    // The program never mentions the user struct, so the text comes back unchanged although a
    // definition was supplied.
    QTest::newRow("no user struct") << "#include <x>\nint a;\n"
                                    << "struct ZQ_User_A_t {};\n"
                                    << "#include <x>\nint a;\n";
    // A forward declaration does not count as a definition. The supplied struct goes in after the
    // include line and before the first code, and the declaration stays where it was.
    QTest::newRow("registry structs after the preamble")
        << "#include <x>\nstruct ZQ_User_A_t;\nint a;\n"
        << "struct ZQ_User_A_t { int x; };"
        << "#include <x>\n// User class placeholders (declared before first code use to avoid "
           "C2065)\nstruct ZQ_User_A_t { int x; };\n\nstruct ZQ_User_A_t;\nint a;\n";
    // The Win32 emitter writes the user classes itself: a second definition would not compile.
    QTest::newRow("a program that defines its structs")
        << "#include <x>\nstruct ZQ_User_A_t {\n    int x = 3;\n};\nZQ_User_A_t a;\n"
        << "struct ZQ_User_A_t { int x; };"
        << "#include <x>\nstruct ZQ_User_A_t {\n    int x = 3;\n};\nZQ_User_A_t a;\n";
    // The name occurs three times but gets one placeholder. With no definition supplied, the
    // struct is given a default constructor and a variadic template one, so that construction with
    // any argument list compiles.
    QTest::newRow("one placeholder per distinct name")
        << "#include <x>\nstruct ZQ_User_A_t;\nZQ_User_A_t a; ZQ_User_A_t b;\n"
        << ""
        << "#include <x>\n// User class placeholders (declared before first code use to avoid "
           "C2065)\nstruct ZQ_User_A_t { ZQ_User_A_t() {} template<typename... Args> "
           "ZQ_User_A_t(Args&&...) {} };\n\nstruct ZQ_User_A_t;\nZQ_User_A_t a; ZQ_User_A_t b;\n";
}

void TestPipelineChecks::placeholders()
{
    QFETCH(QString, program);
    QFETCH(QString, structs);
    QFETCH(QString, expected);
    QCOMPARE(insertUserClassPlaceholders(program, structs), expected);
}

void TestPipelineChecks::removedFeatures()
{
    // Five calls give three messages: the repeated ZQ_AESEncrypt is reported once, and the SQLite
    // and ODBC calls share one database hint.
    const QString program = QStringLiteral(
        "ZQ_AESEncrypt(a); ZQ_AESEncrypt(b); ZQ_7ZDecompress(c); ZQ_SQLite_Open(); ZQ_ODBC_X();");
    QCOMPARE(
        removedFeatureWarnings(program),
        (QStringList {
            QStringLiteral(
                "警告: 代码中使用了 ZQ_AESEncrypt，该功能需要外部加密库支持，当前版本已移除"),
            QStringLiteral(
                "警告: 代码中使用了 ZQ_7ZDecompress，该功能需要外部压缩库支持，当前版本已移除"),
            QStringLiteral("提示: 代码中使用了数据库功能，需要确保目标系统有相应的数据库驱动"),
        }));
    QVERIFY(removedFeatureWarnings(QStringLiteral("int x;")).isEmpty());
}

// Supplies main() with a core application only, so the tests run without a display. The moc file
// is included after it because a Q_OBJECT class defined in a source file needs its generated code
// in the same unit.
QTEST_GUILESS_MAIN(TestPipelineChecks)
#include "tst_pipelinechecks.moc"
