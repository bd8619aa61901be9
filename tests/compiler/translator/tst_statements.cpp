// The statement dispatcher, the simple statements and the source-line marker.

#include "codegenerator.h"
#include "programtesting.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void breakAndContinueOutsideLoops_data();
    void breakAndContinueOutsideLoops();
    void controlHeadsCarryTheirOwnLines_data();
    void controlHeadsCarryTheirOwnLines();
};

void TestStatements::statements_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << TreeBuilder([] { return nullptr; }) << 1 << QString();
    for (int kind : {Parser::NodeProgram, Parser::NodeFunction, Parser::NodeClass, Parser::NodeCase,
                     Parser::NodeDefault, Parser::NodeBinary, Parser::NodeCall,
                     Parser::NodeIdentifier, Parser::NodeLiteral}) {
        QTest::addRow("kind %d is no statement", kind) << TreeBuilder([kind] {
            return nodeOf(kind, u("x"), {num("1"), num("2")}, {}, 3);
        }) << 1 << QString();
    }
    QTest::newRow("return without value, marked")
        << TreeBuilder([] { return nodeOf(Parser::NodeReturn, QString(), {}, {}, 7); }) << 2
        << u("        return; // ZQ_LINE:7\n");
    QTest::newRow("return without line")
        << TreeBuilder([] { return nodeOf(Parser::NodeReturn); }) << 2 << u("        return;\n");
    QTest::newRow("return with value, further children ignored") << TreeBuilder([] {
        return nodeOf(Parser::NodeReturn, QString(), {id("x"), id("y")}, {}, 8);
    }) << 0 << u("return zu_x; // ZQ_LINE:8\n");
    QTest::newRow("return of an empty translation keeps its frame") << TreeBuilder([] {
        return nodeOf(Parser::NodeReturn, QString(), {nodeOf(Parser::NodeProgram)}, {}, 9);
    }) << 1 << u("    return ; // ZQ_LINE:9\n");
    QTest::newRow("expression statement")
        << TreeBuilder([] { return statement(assign(id("x"), num("1")), 12); }) << 1
        << u("    zu_x = 1; // ZQ_LINE:12\n");
    QTest::newRow("expression statement without children") << TreeBuilder([] {
        return nodeOf(Parser::NodeExpressionStatement, QString(), {}, {}, 12);
    }) << 1 << QString();
    QTest::newRow("expression statement of nothing keeps its frame")
        << TreeBuilder([] { return statement(nodeOf(Parser::NodeProgram), 13); }) << 1
        << u("    ; // ZQ_LINE:13\n");
    QTest::newRow("declaration marked")
        << TreeBuilder([] { return decl("x", "intptr_t", num("5"), 12); }) << 1
        << u("    intptr_t zu_x = 5; // ZQ_LINE:12\n");
    // Every line of a statement written over several carries its line: an error on the first
    // one is the statement's own, not the one before it.
    QTest::newRow("a multi-line statement is marked on every line")
        << TreeBuilder(
               [] { return statement(assign(id("s"), str(QString(8001, QLatin1Char('a')))), 14); })
        << 0
        << u("zu_s = ([&]()->std::wstring{ // ZQ_LINE:14\n    std::wstring __zq_s; // ZQ_LINE:14\n"
             "    __zq_s.reserve(8001); // ZQ_LINE:14\n    __zq_s += L\"")
            + QString(8000, QLatin1Char('a'))
            + u("\"; // ZQ_LINE:14\n    __zq_s += L\"a\"; // ZQ_LINE:14\n"
                "    return __zq_s; // ZQ_LINE:14\n})(); // ZQ_LINE:14\n");
    QTest::newRow("nested blocks are flattened, each statement marked") << TreeBuilder([] {
        return block({statement(assign(id("a"), num("1")), 2),
                      block({statement(assign(id("b"), num("2")), 3), block({})}),
                      nodeOf(Parser::NodeReturn)});
    }) << 1 << u("    zu_a = 1; // ZQ_LINE:2\n    zu_b = 2; // ZQ_LINE:3\n    return;\n");
    // An error in a condition is the head's, not the statement's before it.
    QTest::newRow("an if statement's head carries its line") << TreeBuilder([] {
        return nodeOf(Parser::NodeIf, QString(),
                      {id("c"), block({statement(assign(id("a"), num("1")), 6)})}, {}, 5);
    }) << 0 << u("if (zu_c) { // ZQ_LINE:5\n    zu_a = 1; // ZQ_LINE:6\n}\n");
    QTest::newRow("a while loop's head carries its line") << TreeBuilder([] {
        return nodeOf(Parser::NodeWhile, QString(),
                      {id("c"), block({statement(assign(id("a"), num("1")), 8)})}, {}, 7);
    }) << 0 << u("while (zu_c) { // ZQ_LINE:7\n    zu_a = 1; // ZQ_LINE:8\n}\n");
}

void TestStatements::statements()
{
    QFETCH(TreeBuilder, build);
    QFETCH(int, level);
    QFETCH(QString, expected);
    CodeGenerator translator;
    const Tree tree(build());
    QCOMPARE(translator.translateStatement(tree.get(), level), expected);
}

// Outside every loop (and, for 跳出, every selection) the C++ would not compile: nothing is
// written and the user is told why, with the line when there is one.
void TestStatements::breakAndContinueOutsideLoops_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("break") << TreeBuilder([] {
        return nodeOf(Parser::NodeBreak, QString(), {}, {}, 4);
    }) << QString() << QStringList {u("第 4 行：「跳出」只能用在循环或选择中。")};
    QTest::newRow("continue without line")
        << TreeBuilder([] { return nodeOf(Parser::NodeContinue); }) << QString()
        << QStringList {u("「继续」只能用在循环中。")};
    QTest::newRow("continue in a selection outside loops")
        << TreeBuilder([] {
               return nodeOf(Parser::NodeSwitch, QString(),
                             {id("x"),
                              nodeOf(Parser::NodeCase, u("1"),
                                     {block({nodeOf(Parser::NodeContinue, QString(), {}, {}, 8)})},
                                     {{u("literalType"), u("int")}})});
           })
        << u("{\n    auto _switch_val = zu_x;\n    if (_switch_val == 1) {\n    }\n}\n")
        << QStringList {u("第 8 行：「继续」只能用在循环中。")};
    QTest::newRow("both inside a loop") << TreeBuilder([] {
        return nodeOf(Parser::NodeWhile, QString(),
                      {id("c"), block({nodeOf(Parser::NodeContinue), nodeOf(Parser::NodeBreak)})});
    }) << u("while (zu_c) {\n    continue;\n    break;\n}\n")
                                        << QStringList();
    QTest::newRow("a loop ended before does not count") << TreeBuilder([] {
        return block({nodeOf(Parser::NodeWhile, QString(), {id("c"), block({})}),
                      nodeOf(Parser::NodeBreak, QString(), {}, {}, 3)});
    }) << u("while (zu_c) {\n}\n") << QStringList {u("第 3 行：「跳出」只能用在循环或选择中。")};
}

void TestStatements::breakAndContinueOutsideLoops()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    QFETCH(QStringList, errors);
    CodeGenerator translator;
    const Tree tree(build());
    QCOMPARE(translator.translateStatement(tree.get(), 0), expected);
    QCOMPARE(translator.errors, errors);
}

void TestStatements::controlHeadsCarryTheirOwnLines_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("line");
    QTest::newRow("如果") << u("if (") << 3;
    QTest::newRow("否则如果") << u("else if (") << 6;
    QTest::newRow("当") << u("while (") << 9;
    QTest::newRow("循环") << u("for (") << 12;
}

// A C++ error in a condition is reported on the generated line of the head: that line must name
// the head's own Z++ line, not leave it to the marker of the statement before.
void TestStatements::controlHeadsCarryTheirOwnLines()
{
    QFETCH(QString, head);
    QFETCH(int, line);
    CodeGenerator translator;
    const ParsedProgram program = parseInto(translator,
                                            u("函数 计算(整数 c) 返回 整数 {\n"
                                              "    整数 a = 0\n"
                                              "    如果 (c > 1) {\n"
                                              "        a = 1\n"
                                              "    }\n"
                                              "    否则如果 (c > 2) {\n"
                                              "        a = 2\n"
                                              "    }\n"
                                              "    当 (a < 10) {\n"
                                              "        a = a + 1\n"
                                              "    }\n"
                                              "    循环 (整数 i = 0; i < 3; i++) {\n"
                                              "        a = a + i\n"
                                              "    }\n"
                                              "    返回 a\n"
                                              "}\n"));
    VERIFY_PARSED(program);
    const QString code = translator.generateUserCode(program.root.get());
    QString found;
    for (const QString &text : code.split(QLatin1Char('\n'))) {
        if (text.contains(head) && (head != u("if (") || !text.contains(u("else if ("))))
            found = text;
    }
    QVERIFY2(!found.isEmpty(), qPrintable(code));
    QVERIFY2(found.endsWith(u("// ZQ_LINE:%1").arg(line)), qPrintable(found));
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
