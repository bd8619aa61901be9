// Conditions, if, while and the six loop forms.

#include "codegenerator.h"
#include "statementgoldens.h"

#include <QtTest>

using namespace TranslatorTesting;

// Checks how conditions and loops are turned into C++ text. Qt Test pairs each slot with the data
// slot of the same name plus _data; loop rows carry an index into loopGoldens(), while condition
// rows carry a builder, run inside the test, and the expected text.
class TestControlFlow : public QObject
{
    Q_OBJECT

private slots:
    void loops_data() { addGoldenRows(loopGoldens()); }
    void loops()
    {
        QFETCH(int, row);
        checkGolden(loopGoldens().at(row));
    }

    void conditions_data();
    void conditions();
};

void TestControlFlow::conditions_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");

    using Build = TreeBuilder;
    QTest::newRow("null") << Build([] { return nullptr; }) << QString();
    // A plain = with two operands becomes a comparison, so a = 1 gives zu_a == 1 without
    // parentheses of its own.
    QTest::newRow("= at the top") << Build([] { return assign(id("a"), num("1")); })
                                  << u("zu_a == 1");
    QTest::newRow("= on both sides of &&")
        << Build([] { return bin("&&", assign(id("a"), num("1")), assign(id("b"), num("2"))); })
        << u("(zu_a == 1 && zu_b == 2)");
    QTest::newRow("= under && under ||") << Build([] {
        return bin("||", bin("&&", assign(id("a"), num("1")), assign(id("b"), num("2"))),
                   assign(id("c"), num("3")));
    }) << u("((zu_a == 1 && zu_b == 2) || zu_c == 3)");
    // The parentheses matter: in C++ !zu_x == 0 would compare !zu_x with 0.
    QTest::newRow("! over =") << Build([] { return unary(u("!"), assign(id("x"), num("0"))); })
                              << u("!(zu_x == 0)");
    QTest::newRow("+= stays an assignment")
        << Build([] { return assign(id("x"), num("1"), "+="); }) << u("zu_x += 1");
    // The rewrite to == needs exactly two children; the extra 2 is not written either.
    QTest::newRow("= with a third child stays an assignment") << Build([] {
        Node *a = assign(id("x"), num("1"));
        a->children.append(num("2"));
        return a;
    }) << u("zu_x = 1");
    QTest::newRow("comparison as it is")
        << Build([] { return bin("==", id("a"), num("1")); }) << u("(zu_a == 1)");
    // The missing operand makes the whole result empty, so the inner a = 1 is not written at all.
    QTest::newRow("&& with one operand is an expression")
        << Build([] { return nodeOf(Parser::NodeBinary, u("&&"), {assign(id("a"), num("1"))}); })
        << QString();
}

void TestControlFlow::conditions()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    CodeGenerator translator;
    const Tree tree(build());
    QCOMPARE(translator.translateCondition(tree.get()), expected);
}

QTEST_GUILESS_MAIN(TestControlFlow)
#include "tst_controlflow.moc"
