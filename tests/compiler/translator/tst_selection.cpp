// Multi-branch selection, for-each and array literals.

#include "codegenerator.h"
#include "statementgoldens.h"

#include <QtTest>

using namespace TranslatorTesting;

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void selectionsAndForEach_data() { addGoldenRows(selectionGoldens()); }
    void selectionsAndForEach()
    {
        QFETCH(int, row);
        checkGolden(selectionGoldens().at(row));
    }

    void emptyForms();
    void arrayLiterals_data();
    void arrayLiterals();
    void fourLevelsAreRefused();
};

void TestSelection::emptyForms()
{
    CodeGenerator translator;
    const Tree selection(nodeOf(Parser::NodeSwitch));
    QCOMPARE(translator.translateSwitchStatement(selection.get(), 1), QString());
    const Tree forEach(nodeOf(Parser::NodeForEach));
    QCOMPARE(translator.translateForEachLoop(forEach.get(), 1), QString());
    QCOMPARE(translator.translateArrayLiteral(nullptr), u("std::vector<ZQ_Any>{}"));
}

void TestSelection::arrayLiterals_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << TreeBuilder([] { return array({}); }) << u("std::vector<ZQ_Any>{}");
    QTest::newRow("flat") << TreeBuilder([] {
        return array({num("1"), str("a")});
    }) << u("std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(std::wstring(L\"a\"))}");
    QTest::newRow("a row and a number")
        << TreeBuilder([] {
               return array({array({num("1"), num("2")}), num("3")});
           })
        << u("std::vector<std::vector<ZQ_Any>>{std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}, "
             "std::vector<ZQ_Any>{ZQ_Any(3)}}");
    // A general value holds no vector: three levels are spelled out as the three-dimensional
    // array, a number standing for a row becoming a row of one.
    QTest::newRow("three levels")
        << TreeBuilder([] {
               return array({array({array({num("1")}), num("2")})});
           })
        << u("std::vector<std::vector<std::vector<ZQ_Any>>>{std::vector<std::vector<ZQ_Any>>{"
             "std::vector<ZQ_Any>{ZQ_Any(1)}, std::vector<ZQ_Any>{ZQ_Any(2)}}}");
    QTest::newRow("a brace literal alike") << TreeBuilder([] {
        return array({num("1")}, {{QStringLiteral("braceLiteral"), QStringLiteral("true")}});
    }) << u("std::vector<ZQ_Any>{ZQ_Any(1)}");
}

void TestSelection::arrayLiterals()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    CodeGenerator translator;
    const Tree tree(build());
    QCOMPARE(translator.translateExpression(tree.get()), expected);
    QCOMPARE(translator.errors, QStringList());
}

void TestSelection::fourLevelsAreRefused()
{
    CodeGenerator translator;
    const Tree tree(
        nodeOf(Parser::NodeArrayLiteral, QString(), {array({array({array({num("1")})})})}, {}, 6));
    translator.translateExpression(tree.get());
    QCOMPARE(translator.errors, QStringList {u("第 6 行：数组字面量的维度（4）超过三维。")});
}

QTEST_GUILESS_MAIN(TestSelection)
#include "tst_selection.moc"
