// The frame of the pre-generation check, expression categories, scopes and undeclared names,
// return values and unused names.

#include "semanticmessages.h"
#include "semanticrun.h"
#include "semantictesting.h"
#include "semantictree.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <mutex>

using namespace SemanticTesting;
using namespace TestTree;
using Node = Parser::ASTNode;

namespace {

// Searches depth first and tests a node before its children, so the match nearest the start of the
// tree wins when a name is declared more than once. It recurses once per tree level, which suits
// the short sources of categories() but not the long chains built further down.
const Node *findDeclaration(const Node *node, const QString &name)
{
    // A null node gives null, which also covers null entries among the children, since the
    // recursion hands each child over untested.
    if (!node)
        return nullptr;
    // Type and text must both match: an identifier that merely uses the name has the same text but
    // is no declaration.
    if (node->type == Parser::NodeDeclaration && node->text == name)
        return node;
    // The loop stops at the first subtree with a match, and later siblings are not visited.
    for (const Node *child : node->children) {
        if (const Node *found = findDeclaration(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Checks the semantic check from outside, mostly by comparing complete message lists. Qt Test runs
// a slot once for each row that the slot of the same name plus "_data" adds, and QFETCH reads the
// columns by name and type, so both halves must change together. Each slot builds its own program
// or tree, so no state passes from one row to the next. Sources go through ParsedProgram, while
// trees whose lines or attributes must be exact are put together with makeNode.
class TestSemanticCheck : public QObject
{
    Q_OBJECT

private slots:
    void nullRoot();
    void errors_data();
    void errors();
    void warnings_data();
    void warnings();
    void overloadParameterWithoutType();
    void functionChecksOfNestedFunctions_data();
    void functionChecksOfNestedFunctions();
    void categories_data();
    void categories();
    void literalCategories_data();
    void literalCategories();
    void controlNamesAreDeclared();
    void constantsFileNames();
    void messagesCarryMergedLines();
    void missingWarningListKeepsErrors();
    void propertyLiterals_data();
    void propertyLiterals();
    void treeRoutinesAndCatalogueNames();
    void veryLongExpressionChain();
    void deepTreesOnSmallThread_data();
    void deepTreesOnSmallThread();
    void examplePrograms_data();
    void examplePrograms();
};

void TestSemanticCheck::nullRoot()
{
    // The list starts with an entry so that the comparison below can tell "left alone" from
    // "cleared": with a null root the check may neither empty the caller's list nor add to it.
    QStringList warnings {QStringLiteral("kept")};
    ValueCheckServices services;
    QVERIFY(
        Semantic::runSemanticChecks(nullptr, &warnings, services, fixtureCatalogue()).isEmpty());
    QCOMPARE(warnings, QStringList {QStringLiteral("kept")});
}

void TestSemanticCheck::errors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    // Overloads and duplicate definitions.
    QTest::newRow("overload differs only in return type")
        << QStringLiteral(
               "函数 f(整数 a) 返回 整数 {\n 返回 a\n}\n函数 f(整数 b) 返回 文本 {\n 返回 \"x\"\n}")
        << QStringList {Semantic::Message::overloadDiffersOnlyInReturn(
               4, QStringLiteral("f"), 1, QStringLiteral("整数"), QStringLiteral("文本"))};
    // Each later copy once, against the first: n copies give n-1 messages, not n(n-1)/2.
    QTest::newRow("three identical definitions")
        << QStringLiteral("函数 g() {\n}\n函数 g() {\n}\n函数 g() {\n}")
        << QStringList {Semantic::Message::duplicateFunction(3, QStringLiteral("g"), 1),
                        Semantic::Message::duplicateFunction(5, QStringLiteral("g"), 1)};
    QTest::newRow("mixed returns against the first of each signature")
        << QStringLiteral("函数 k(整数 a) 返回 整数 {\n 返回 a\n}\n"
                          "函数 k(文本 a) {\n 输出(a)\n}\n"
                          "函数 k(整数 b) 返回 文本 {\n 返回 \"x\"\n}\n"
                          "函数 k(文本 b) {\n 输出(b)\n}\n"
                          "函数 k(整数 c) 返回 整数 {\n 返回 c\n}")
        << QStringList {Semantic::Message::overloadDiffersOnlyInReturn(7, QStringLiteral("k"), 1,
                                                                       QStringLiteral("整数"),
                                                                       QStringLiteral("文本")),
                        Semantic::Message::duplicateFunction(13, QStringLiteral("k"), 1),
                        Semantic::Message::duplicateFunction(10, QStringLiteral("k"), 4)};
    QTest::newRow("nested functions of one name")
        << QStringLiteral("函数 外() {\n 函数 内() {\n }\n 函数 内() {\n }\n 函数 内() {\n }\n}")
        << QStringList {Semantic::Message::duplicateFunction(4, QStringLiteral("内"), 2),
                        Semantic::Message::duplicateFunction(6, QStringLiteral("内"), 2)};
    // A signature is the parameter count together with the parameter types. One integer, two
    // integers and one text make three distinct overloads, so nothing is reported.
    QTest::newRow("different parameter counts or types") << QStringLiteral(
        "函数 h(整数 a) {\n 输出(a)\n}\n函数 h(整数 a, 整数 b) {\n 输出(a, b)\n}\n"
        "函数 h(文本 a) {\n 输出(a)\n}") << QStringList();
    // The two methods have the same name and the same parameter types, which would be a duplicate
    // for plain functions; inside a class the comparison is not made.
    QTest::newRow("class methods take no part") << QStringLiteral(
        "类 点 {\n 方法 设(整数 a) {\n  输出(a)\n }\n 方法 设(整数 a) {\n  输出(a)\n }\n}")
                                                << QStringList();

    // Globals.
    QTest::newRow("duplicate global reported at each line")
        << QStringLiteral("整数 计数 = 1\n函数 f() {\n 输出(计数)\n}\n整数 计数 = 2")
        << QStringList {Semantic::Message::duplicateGlobal(1, QStringLiteral("计数")),
                        Semantic::Message::duplicateGlobal(5, QStringLiteral("计数"))};
    // The groups are sorted by name and each group by line: a on 2 and 5 comes before b on 1, 3
    // and 6, although b is declared first. The single c gives no message, and unlike duplicate
    // functions the first declaration is reported too.
    QTest::newRow("duplicate globals in name order, each with all its lines")
        << QStringLiteral("整数 b = 1\n整数 a = 1\n整数 b = 2\n整数 c = 0\n整数 a = 2\n整数 b = 3\n"
                          "函数 f() {\n 输出(a, b, c)\n}")
        << QStringList {Semantic::Message::duplicateGlobal(2, QStringLiteral("a")),
                        Semantic::Message::duplicateGlobal(5, QStringLiteral("a")),
                        Semantic::Message::duplicateGlobal(1, QStringLiteral("b")),
                        Semantic::Message::duplicateGlobal(3, QStringLiteral("b")),
                        Semantic::Message::duplicateGlobal(6, QStringLiteral("b"))};

    // Scopes.
    QTest::newRow("name declared three times in one scope")
        << QStringLiteral(
               "函数 f() {\n 整数 x = 1\n 整数 y = x\n 整数 x = 2\n 输出(x, y)\n 整数 x = 3\n}")
        << QStringList {Semantic::Message::duplicateInScope(2, QStringLiteral("x")),
                        Semantic::Message::duplicateInScope(4, QStringLiteral("x")),
                        Semantic::Message::duplicateInScope(6, QStringLiteral("x"))};
    // A local in a function's own scope may not take a global's name, even though the next row
    // lets a nested block reuse the name of an outer local. The message stands on the local's
    // line.
    QTest::newRow("local named like a global")
        << QStringLiteral("整数 g = 1\n函数 f() {\n 整数 g = 2\n 输出(g)\n}")
        << QStringList {Semantic::Message::localShadowsGlobal(3, QStringLiteral("g"))};
    // The inner x opens in the scope of the 如果 block, so it hides the outer x without counting as
    // a second declaration in one scope.
    QTest::newRow("nested block may reuse a name") << QStringLiteral(
        "函数 f() {\n 整数 x = 1\n 如果 (x > 0) {\n  整数 x = 2\n  输出(x)\n }\n}")
                                                   << QStringList();
    // The two headers both declare i within one function. If a header declaration went into the
    // surrounding function scope, the second loop would be a duplicate.
    QTest::newRow("loop header declarations belong to their loop")
        << QStringLiteral("函数 f() {\n 循环 (整数 i = 0; i < 3; i++) {\n  输出(i)\n }\n"
                          " 循环 (整数 i = 0; i < 5; i++) {\n  输出(i)\n }\n}")
        << QStringList();
    // The body is a scope of its own below the header's, so an i declared in the body is treated
    // like any other reuse in a nested block.
    QTest::newRow("loop header and loop body in one scope chain") << QStringLiteral(
        "函数 f() {\n 循环 (整数 i = 0; i < 3; i++) {\n  整数 i = 1\n  输出(i)\n }\n}")
                                                                  << QStringList();

    // Undeclared names.
    QTest::newRow("hash before a global")
        << QStringLiteral("整数 计数 = 1\n函数 f() {\n 输出(#计数)\n}")
        << QStringList {Semantic::Message::hashPrefixedGlobal(3, QStringLiteral("计数"))};
    // The hash form is refused just when the name is a global. A hash name that nothing declares
    // gives no error here, so the check does not vouch for the existence of such names.
    QTest::newRow("hash names of no global pass")
        << QStringLiteral("函数 f() {\n 输出(#常量名)\n}") << QStringList();
    // The lookup itself is case sensitive, so total is undeclared; the comparison without regard
    // to case only supplies the hint at the end of the message.
    QTest::newRow("suggestion by letter case")
        << QStringLiteral("整数 Total = 1\n函数 f() {\n 输出(total)\n}")
        << QStringList {Semantic::Message::undeclaredIdentifier(
               3, QStringLiteral("total"), QStringLiteral("（是否指 Total？）"))};
    // Two different misspellings on one line give one message each, in argument order. The capital
    // letters inside sumOfAll make sure the whole name is folded and not just its first letter.
    QTest::newRow("letter case differing after the first letter")
        << QStringLiteral("整数 sumOfAll = 1\n函数 f() {\n 输出(sumofall, SUMOFALL)\n}")
        << QStringList {
               Semantic::Message::undeclaredIdentifier(3, QStringLiteral("sumofall"),
                                                       QStringLiteral("（是否指 sumOfAll？）")),
               Semantic::Message::undeclaredIdentifier(3, QStringLiteral("SUMOFALL"),
                                                       QStringLiteral("（是否指 sumOfAll？）"))};
    // TOTAL and Total are two separate globals and both resolve exactly. Only total is undeclared,
    // and of the two candidates that fold to it, the one declared first is suggested.
    QTest::newRow("first of two globals that fold alike")
        << QStringLiteral(
               "整数 TOTAL = 1\n整数 Total = 2\n函数 f() {\n 输出(TOTAL, Total, total)\n}")
        << QStringList {Semantic::Message::undeclaredIdentifier(
               4, QStringLiteral("total"), QStringLiteral("（是否指 TOTAL？）"))};
    // Count belongs to the function scope while count is used in the nested block, so the search
    // for a hint has to go outwards through the scopes as the lookup does.
    QTest::newRow("suggestion from an enclosing scope")
        << QStringLiteral("函数 f() {\n 整数 Count = 1\n 如果 (Count > 0) {\n  输出(count)\n }\n}")
        << QStringList {Semantic::Message::undeclaredIdentifier(
               4, QStringLiteral("count"), QStringLiteral("（是否指 Count？）"))};
    // Folding works letter by letter: the small Greek letters match the capitals, but ß does not
    // become SS, so STRASSE is reported without a hint although Straße is declared.
    QTest::newRow("letters beyond ASCII fold like compare")
        << QStringLiteral("整数 ΣΟΦΙΑ = 1\n整数 Straße = 2\n函数 f() {\n 输出(ΣΟΦΙΑ, Straße, "
                          "σοφια, STRASSE)\n}")
        << QStringList {
               Semantic::Message::undeclaredIdentifier(4, QStringLiteral("σοφια"),
                                                       QStringLiteral("（是否指 ΣΟΦΙΑ？）")),
               Semantic::Message::undeclaredIdentifier(4, QStringLiteral("STRASSE"), QString())};
    {
        // More names than the check looks up at once, some folding alike without a global.
        QString source;
        QStringList expected;
        for (int i = 0; i < 40; ++i)
            source += QStringLiteral("整数 Count%1 = 1\n").arg(i);
        source += QStringLiteral("函数 f() {\n");
        // Each round adds one source line with four undeclared names and their four messages in
        // argument order, 160 messages in all. COUNT and count fold to a declared name, while QQ
        // and qq fold only to each other and so must get no hint.
        for (int i = 0; i < 40; ++i) {
            // Every %1 in the string is replaced by the same number, so round 7 uses COUNT7,
            // count7, QQ7 and qq7.
            source += QStringLiteral(" 输出(COUNT%1, count%1, QQ%1, qq%1)\n").arg(i);
            const int line = 42 + i;
            // The text is spelled out instead of being taken from Semantic::Message, which pins
            // the wording as well. The first arg() fills %1 with the line and the second fills
            // both places of %2 with the number.
            expected << QStringLiteral("第 %1 行：未声明的标识符 COUNT%2（是否指 Count%2？）")
                            .arg(line)
                            .arg(i)
                     << QStringLiteral("第 %1 行：未声明的标识符 count%2（是否指 Count%2？）")
                            .arg(line)
                            .arg(i)
                     << QStringLiteral("第 %1 行：未声明的标识符 QQ%2").arg(line).arg(i)
                     << QStringLiteral("第 %1 行：未声明的标识符 qq%2").arg(line).arg(i);
        }
        source += QStringLiteral("}\n");
        QTest::newRow("suggestions for many names") << source << expected;
    }
    QTest::newRow("folded form of undeclared names declared later")
        << QStringLiteral("函数 f() {\n 输出(ABC, Abc)\n 整数 abc = 1\n 输出(ABC, aBc)\n}")
        << QStringList {QStringLiteral("第 2 行：未声明的标识符 ABC"),
                        QStringLiteral("第 2 行：未声明的标识符 Abc"),
                        QStringLiteral("第 4 行：未声明的标识符 ABC（是否指 abc？）"),
                        QStringLiteral("第 4 行：未声明的标识符 aBc（是否指 abc？）")};
    // The name is reported like any other undeclared name, with an empty hint, since no declared
    // name here matches it.
    QTest::newRow("Chinese name gets no suggestion")
        << QStringLiteral("函数 f() {\n 输出(未知量)\n}")
        << QStringList {
               Semantic::Message::undeclaredIdentifier(2, QStringLiteral("未知量"), QString())};
    // Three kinds of name that need no variable declaration: a user function whose address is
    // taken with an ampersand, a constant listed in the fixture catalogue, and a parameter. None
    // of them may be reported as undeclared.
    QTest::newRow("user function after ampersand, catalogue constant, parameter") << QStringLiteral(
        "函数 任务() {\n}\n函数 f(整数 次数) {\n 启动线程(&任务)\n 输出(圆周率, 次数)\n}")
                                                                                  << QStringList();
    // A method reaches the properties of its class by their bare names, both when reading and when
    // assigning.
    QTest::newRow("class property inside a method")
        << QStringLiteral("类 计数器 {\n 属性 整数 值 = 0\n 方法 加一() {\n  值 = 值 + 1\n }\n}")
        << QStringList();

    // Return values.
    QTest::newRow("value returned from a function without type, once per return")
        << QStringLiteral("函数 f(整数 a) {\n 返回 1\n 如果 (a > 0) {\n  返回 2\n }\n}")
        << QStringList {Semantic::Message::valueFromVoidFunction(2, QStringLiteral("f"),
                                                                 QStringLiteral("整数")),
                        Semantic::Message::valueFromVoidFunction(4, QStringLiteral("f"),
                                                                 QStringLiteral("整数"))};
    QTest::newRow("wrong return category reported once at the return")
        << QStringLiteral("整数 占位 = 0\n函数 名字() 返回 文本 {\n 输出(占位)\n 返回 1\n}")
        << QStringList {Semantic::Message::wrongReturnCategory(
               4, QStringLiteral("名字"), QStringLiteral("文本"), QStringLiteral("整数"))};
    // These two types accept more than the category of their own name: 长整数 takes an integer sum,
    // and 通用 takes a text.
    QTest::newRow("长整数 and 通用 accept their returns") << QStringLiteral(
        "函数 a() 返回 长整数 {\n 返回 1 + 2\n}\n函数 b() 返回 通用 {\n 返回 \"x\"\n}")
                                                          << QStringList();
    QTest::newRow("bare return of an integer function")
        << QStringLiteral("函数 f() 返回 整数 {\n 返回\n}")
        << QStringList {Semantic::Message::missingReturnValue(1, QStringLiteral("f"),
                                                              QStringLiteral("整数"))};
    // Remainder and division of two integers stay integer here, so 7 / 3 inside a sum does not
    // turn the whole expression into a decimal that the return type would refuse.
    QTest::newRow("integer arithmetic stays integer")
        << QStringLiteral("函数 加倍(整数 n) 返回 整数 {\n 返回 n * 2\n}\n"
                          "函数 余数(整数 n) 返回 整数 {\n 返回 n % 2 + 7 / 3\n}")
        << QStringList();
    // Widening is allowed in this direction only; the next row shows the opposite case being
    // refused.
    QTest::newRow("integer widens to decimal")
        << QStringLiteral("函数 f() 返回 小数 {\n 返回 1\n}") << QStringList();
    // One decimal operand is enough: 1.5 * 2 has the decimal category although its value is 3,
    // because the check looks at categories and not at values.
    QTest::newRow("decimal does not narrow to integer")
        << QStringLiteral("函数 f() 返回 整数 {\n 返回 1.5 * 2\n}")
        << QStringList {Semantic::Message::wrongReturnCategory(
               2, QStringLiteral("f"), QStringLiteral("整数"), QStringLiteral("小数"))};
    // The outer function has no return type. If the return of 内 were counted for it, the row would
    // give a value-from-void error.
    QTest::newRow("return of a nested function is its own")
        << QStringLiteral("函数 外() {\n 函数 内() 返回 整数 {\n  返回 1\n }\n 输出(内())\n}")
        << QStringList();
    // An empty body with a declared return type would normally miss its return value. A function
    // with dots in its name is left out of that check.
    QTest::newRow("dotted function names are not checked")
        << QStringLiteral("函数 窗口.按钮1.被单击() 返回 整数 {\n}") << QStringList();

    // Integer literals beyond 64 bits: refused on their line (C++ would refuse them on none).
    const QString tooLarge = QStringLiteral(
        "第 %1 行：整数 %2 超出了整数的范围（-9223372036854775808 到 9223372036854775807）。\n💡 "
        "提示：更大的数请写成小数（如 %2.0）。");
    // This is 2 to the power of 63 minus 1, the largest signed 64-bit value; the next row goes one
    // past it.
    QTest::newRow("largest integer literal")
        << QStringLiteral("函数 f() {\n 整数 a = 9223372036854775807\n 输出(a)\n}")
        << QStringList();
    QTest::newRow("integer literal past 64 bits")
        << QStringLiteral("函数 f() {\n 整数 a = 1\n 输出(a + 9223372036854775808)\n}")
        << QStringList {tooLarge.arg(3).arg(QStringLiteral("9223372036854775808"))};
    // The literal has 22 digits, but only the 19 after the zeros count. Judging by length alone
    // would refuse it.
    QTest::newRow("leading zeros do not count")
        << QStringLiteral("函数 f() {\n 输出(0009223372036854775807)\n}") << QStringList();
    // Sixteen hexadecimal digits fill exactly 64 bits, so the value is accepted although it is
    // above the signed decimal limit. Hexadecimal literals are thus measured by their width in
    // bits.
    QTest::newRow("sixteen hexadecimal digits fit")
        << QStringLiteral("函数 f() {\n 输出(0xFFFFFFFFFFFFFFFF)\n}") << QStringList();
    // A leading 1 before sixteen digits needs a 65th bit.
    QTest::newRow("seventeen hexadecimal digits do not")
        << QStringLiteral("函数 f() {\n 输出(0x1FFFFFFFFFFFFFFFF)\n}")
        << QStringList {tooLarge.arg(2).arg(QStringLiteral("0x1FFFFFFFFFFFFFFFF"))};
}

void TestSemanticCheck::errors()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    ParsedProgram program(source);
    // Parse errors are compared first, so a row with a mistake in its source stops here instead of
    // showing up as a puzzling list of semantic messages.
    QCOMPARE(program.parseErrors(), QStringList());
    // Whole lists are compared, so a missing, an additional or a reordered message fails the row.
    QCOMPARE(program.check(), expected);
}

// Each row gives the complete list of warnings in order. Errors are not looked at by the test,
// which lets a row use a source that has some, such as a local declared twice.
void TestSemanticCheck::warnings_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("global used only as a callee is unused") << QStringLiteral(
        "函数 f() {\n}\n整数 g = 1\n函数 h() {\n f()\n}\n整数 f2 = 0\n函数 k() {\n 输出(f2)\n}")
                                                            << QStringList {
                                                                   Semantic::Message::unusedGlobal(
                                                                       3, QStringLiteral("g"))};
    // Calling 回调 does not count as using the parameter, whereas passing a as an argument does.
    // Parameters are reported on the line of their function.
    QTest::newRow("parameter used only as a callee, on the function's line")
        << QStringLiteral("函数 f(整数 a, 整数 回调) {\n 回调()\n 输出(a)\n}")
        << QStringList {Semantic::Message::unusedParameter(1, QStringLiteral("回调"))};
    // Each declaration is reported on its own line, so a name declared twice without any use gives
    // two warnings.
    QTest::newRow("local declared twice and never used")
        << QStringLiteral("函数 f() {\n 整数 x = 1\n 整数 x = 2\n}")
        << QStringList {Semantic::Message::unusedVariable(2, QStringLiteral("x")),
                        Semantic::Message::unusedVariable(3, QStringLiteral("x"))};
    QTest::newRow("globals first, then function by function, methods included")
        << QStringLiteral(
               "整数 全 = 0\n函数 f(整数 p) {\n}\n类 甲 {\n 方法 m(整数 q) {\n  整数 r = 1\n }\n}")
        << QStringList {Semantic::Message::unusedGlobal(1, QStringLiteral("全")),
                        Semantic::Message::unusedParameter(2, QStringLiteral("p")),
                        Semantic::Message::unusedParameter(5, QStringLiteral("q")),
                        Semantic::Message::unusedVariable(6, QStringLiteral("r"))};
    // The parser keeps the two names of a 遍历 header as attributes, not as identifiers.
    QTest::newRow("遍历 index and element count as uses, local and global")
        << QStringLiteral("整数 序 = 0\n变量 项 = 0\n函数 f(表) {\n 整数 i = 0\n 变量 元素 = 0\n"
                          " 整数 未用 = 0\n 遍历 (表, i, 元素) {\n }\n 遍历 (表, 序, 项) {\n }\n}")
        << QStringList {QStringLiteral("第 6 行：变量 未用 已声明但未使用")};
    // Parameter a is used inside 内 and belongs to it alone. The outer function has no locals of
    // its own, so nothing may be reported for either.
    QTest::newRow("nested function names are its own")
        << QStringLiteral("函数 外() {\n 函数 内(整数 a) {\n  输出(a)\n }\n 内(1)\n}")
        << QStringList();
}

void TestSemanticCheck::warnings()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    QStringList warnings;
    // The returned errors are dropped on purpose: only the order and content of the warnings
    // matter here.
    program.check(&warnings);
    QCOMPARE(warnings, expected);
}

void TestSemanticCheck::overloadParameterWithoutType()
{
    // A parameter without paramType or varType counts as intptr_t.
    Tree root(makeNode(
        Parser::NodeProgram, QString(), 0,
        {makeNode(Parser::NodeFunction, QStringLiteral("f"), 2,
                  {makeNode(Parser::NodeIdentifier, QStringLiteral("a"))}),
         makeNode(Parser::NodeFunction, QStringLiteral("f"), 6,
                  {makeNode(Parser::NodeIdentifier, QStringLiteral("b"), 0, {},
                            {{QStringLiteral("paramType"), QStringLiteral("intptr_t")}})})}));
    ValueCheckServices services;
    // The null warning list asks for errors only; the unused parameters of both functions would
    // otherwise be of interest too.
    QCOMPARE(Semantic::runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()),
             QStringList {Semantic::Message::duplicateFunction(6, QStringLiteral("f"), 2)});
}

void TestSemanticCheck::functionChecksOfNestedFunctions_data()
{
    // A value of 0 means that the nested function has no line of its own.
    QTest::addColumn<int>("innerLine");
    QTest::addColumn<QStringList>("expectedErrors");
    QTest::addColumn<QStringList>("expectedWarnings");
    // A function without a line of its own, declared in another, reports its lineless nodes on
    // the line of the function around it, not on the line of the block it stands in.
    QTest::newRow("nested function without a line")
        << 0 << QStringList {QStringLiteral("第 1 行：内() 无返回值不能返回文本")}
        << QStringList {QStringLiteral("第 4 行：变量 x 已声明但未使用"),
                        QStringLiteral("第 7 行：变量 z 已声明但未使用"),
                        QStringLiteral("第 1 行：变量 y 已声明但未使用")};
    // With a line of its own, the nested function passes 9 on to its lineless return and
    // declaration. The warnings of the outer function keep their lines, and y still comes last,
    // since the outer function is finished before the inner one is reported.
    QTest::newRow("nested function on line 9")
        << 9 << QStringList {QStringLiteral("第 9 行：内() 无返回值不能返回文本")}
        << QStringList {QStringLiteral("第 4 行：变量 x 已声明但未使用"),
                        QStringLiteral("第 7 行：变量 z 已声明但未使用"),
                        QStringLiteral("第 9 行：变量 y 已声明但未使用")};
}

void TestSemanticCheck::functionChecksOfNestedFunctions()
{
    // 外 has two blocks: only the last is its body, whose declarations count as locals (前 does
    // not), while a return anywhere in it counts. The use of p comes after the nested function,
    // whose declaration and return are its own.
    QFETCH(int, innerLine);
    QFETCH(QStringList, expectedErrors);
    QFETCH(QStringList, expectedWarnings);
    // The two literal types make the returns tell the functions apart: the integer fits the outer
    // return type 整数, while the text sits in the inner function, which declares none.
    const QMap<QString, QString> integer {{QStringLiteral("literalType"), QStringLiteral("int")}};
    const QMap<QString, QString> text {{QStringLiteral("literalType"), QStringLiteral("string")}};
    Tree root(makeNode(
        Parser::NodeProgram, QString(), 0,
        {makeNode(
            Parser::NodeFunction, QStringLiteral("外"), 1,
            {makeNode(Parser::NodeIdentifier, QStringLiteral("p")),
             makeNode(
                 Parser::NodeBlock, QString(), 0,
                 {makeNode(Parser::NodeDeclaration, QStringLiteral("前"), 2),
                  makeNode(Parser::NodeReturn, QString(), 3,
                           {makeNode(Parser::NodeLiteral, QStringLiteral("1"), 0, {}, integer)})}),
             makeNode(
                 Parser::NodeBlock, QString(), 4,
                 {makeNode(Parser::NodeDeclaration, QStringLiteral("x"), 4),
                  makeNode(Parser::NodeFunction, QStringLiteral("内"), innerLine,
                           {makeNode(Parser::NodeBlock, QString(), 0,
                                     {makeNode(Parser::NodeDeclaration, QStringLiteral("y")),
                                      makeNode(Parser::NodeReturn, QString(), 0,
                                               {makeNode(Parser::NodeLiteral, QStringLiteral("t"),
                                                         0, {}, text)})})}),
                  makeNode(Parser::NodeExpressionStatement, QString(), 6,
                           {makeNode(Parser::NodeCall, QString(), 6,
                                     {makeNode(Parser::NodeIdentifier, QStringLiteral("输出"), 6),
                                      makeNode(Parser::NodeIdentifier, QStringLiteral("p"), 6)})}),
                  makeNode(Parser::NodeDeclaration, QStringLiteral("z"), 7)})},
            {{QStringLiteral("returnType"), QStringLiteral("整数")}})}));
    ValueCheckServices services;
    QStringList warnings;
    QCOMPARE(Semantic::runSemanticChecks(root.get(), &warnings, services, fixtureCatalogue()),
             expectedErrors);
    QCOMPARE(warnings, expectedWarnings);
    // A second run over the same tree without a warning list must give the same errors, so the
    // errors may not depend on the work done for warnings.
    QCOMPARE(Semantic::runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()),
             expectedErrors);
}

// Each row ends with the initial value of a variable named 探针, whose category categories() asks
// for. An empty category means that none can be told, which is a result of its own and not a
// failure.
void TestSemanticCheck::categories_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("category");
    // The prefix must keep the name that categories() searches for; a source without that
    // declaration fails there.
    const QString probe = QStringLiteral("变量 探针 = ");
    QTest::newRow("text plus number")
        << probe + QStringLiteral("\"文本\" + 1") << QStringLiteral("文本");
    QTest::newRow("integer plus decimal")
        << probe + QStringLiteral("1 + 2.5") << QStringLiteral("小数");
    // Adding two logical values gives an integer, as they count as numbers in arithmetic.
    QTest::newRow("logical plus logical")
        << probe + QStringLiteral("真 + 假") << QStringLiteral("整数");
    QTest::newRow("integer remainder") << probe + QStringLiteral("7 % 2") << QStringLiteral("整数");
    QTest::newRow("integer division") << probe + QStringLiteral("7 / 2") << QStringLiteral("整数");
    QTest::newRow("decimal division")
        << probe + QStringLiteral("7 / 2.0") << QStringLiteral("小数");
    // Only plus joins text. With any other arithmetic sign used here a text operand does not make
    // the result text, and the product comes out as decimal.
    QTest::newRow("text times number")
        << probe + QStringLiteral("\"a\" * 2") << QStringLiteral("小数");
    // A 通用 operand makes the whole product 通用, even next to an integer, because its actual kind is
    // unknown until the program runs.
    QTest::newRow("any times number") << QStringLiteral("通用 值 = 1\n") + probe
            + QStringLiteral("值 * 2") << QStringLiteral("通用");
    QTest::newRow("comparison") << probe + QStringLiteral("1 < 2") << QStringLiteral("逻辑");
    // Unlike a comparison or 非, the && operator gets no category, so callers cannot take it for
    // 逻辑.
    QTest::newRow("logical operator") << probe + QStringLiteral("真 && 假") << QString();
    // The object 甲 is declared nowhere, so the answer comes from the property name alone. This one
    // ends in the word for length and still counts as text.
    QTest::newRow("text length property")
        << probe + QStringLiteral("甲.文本长度") << QStringLiteral("文本");
    QTest::newRow("Width property") << probe + QStringLiteral("甲.Width") << QStringLiteral("整数");
    // An unlisted property gives no category instead of a guess.
    QTest::newRow("unknown property") << probe + QStringLiteral("甲.背景色") << QString();
    QTest::newRow("encoding constant")
        << probe + QStringLiteral("#编码_UTF8") << QStringLiteral("文本");
    QTest::newRow("encoding name") << probe + QStringLiteral("编码_GBK") << QStringLiteral("文本");
    QTest::newRow("declared variable") << QStringLiteral("整数 数量 = 1\n") + probe
            + QStringLiteral("数量") << QStringLiteral("整数");
    QTest::newRow("user function returning decimal")
        << QStringLiteral("函数 半() 返回 小数 {\n 返回 0.5\n}\n") + probe + QStringLiteral("半()")
        << QStringLiteral("小数");
    // A function without a return type has nothing to offer as a value, so the category is empty,
    // in contrast to the row before it.
    QTest::newRow("user function without return type")
        << QStringLiteral("函数 做() {\n}\n") + probe + QStringLiteral("做()") << QString();
    QTest::newRow("command return type")
        << probe + QStringLiteral("取文本长度(\"a\")") << QStringLiteral("整数");
    // The command is known, but the return entry holds more than a bare type, so no category is
    // taken from it.
    QTest::newRow("command return with remark")
        << probe + QStringLiteral("写注册表(\"a\", \"b\", 1)") << QString();
    // The name 按钮1 gets its kind from the controlKinds entry that categories() adds, and the
    // method is then looked up for that kind.
    QTest::newRow("method of a control kind")
        << probe + QStringLiteral("按钮1.取宽度()") << QStringLiteral("整数");
    // The return type is found through the declared class of the object, not through the name of
    // the method alone.
    QTest::newRow("user class method")
        << QStringLiteral("类 甲类 {\n 方法 取() 返回 小数 {\n  返回 1.0\n }\n}\n甲类 对象\n")
            + probe + QStringLiteral("对象.取()")
        << QStringLiteral("小数");
    QTest::newRow("array literal") << probe + QStringLiteral("[1, 2]") << QStringLiteral("数组");
    // What the translation makes of a prefix, a conditional and an element.
    QTest::newRow("negated decimal") << probe + QStringLiteral("-2.5") << QStringLiteral("小数");
    // The inner minus turns the logical value into an integer and the outer one keeps it so.
    QTest::newRow("negated logical") << probe + QStringLiteral("- -真") << QStringLiteral("整数");
    QTest::newRow("logical not") << probe + QStringLiteral("非 1") << QStringLiteral("逻辑");
    // The two branches of a conditional are joined as in arithmetic: an integer and a decimal give
    // decimal, whichever branch is taken at run time.
    QTest::newRow("conditional of numbers")
        << probe + QStringLiteral("真 ? 1 : 2.5") << QStringLiteral("小数");
    QTest::newRow("conditional of texts")
        << probe + QStringLiteral("真 ? \"a\" : \"b\"") << QStringLiteral("文本");
    // A number and a text have no common category, so the result is empty; otherwise the category
    // would depend on the condition.
    QTest::newRow("conditional of a number or a text")
        << probe + QStringLiteral("真 ? 1 : \"a\"") << QString();
    QTest::newRow("element of an array") << QStringLiteral("数组 列[] = [1]\n") + probe
            + QStringLiteral("列[0]") << QStringLiteral("通用");
    // One index into a two-dimensional array reaches a row and not an element, so the category
    // differs from the 通用 of the row before.
    QTest::newRow("element of a two-dimensional array")
        << QStringLiteral("数组 表[][] = [[1]]\n") + probe + QStringLiteral("表[0]") << QString();
}

void TestSemanticCheck::categories()
{
    QFETCH(QString, source);
    QFETCH(QString, category);
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    // The control must be entered before the run below. It is harmless to the rows that do not
    // mention 按钮1.
    program.services.controlKinds.insert(QStringLiteral("按钮1"), QStringLiteral("按钮"));
    const Semantic::CatalogueTables catalogue
        = Semantic::CatalogueTables::fromFile(fixtureCatalogue());
    // Uses SemanticRun directly instead of program.check(), because the category is asked of the
    // run object itself after the walk.
    Semantic::SemanticRun run(program.services, catalogue);
    // The run has to come before the query: expressionTypeCategory gets only the expression, so
    // what it knows of a variable like 数量 or a function like 半 has to be gathered here. The
    // returned messages are ignored, which allows rows with undeclared objects.
    run.run(program.root.get(), nullptr);
    const Node *declaration = findDeclaration(program.root.get(), QStringLiteral("探针"));
    // Guards the next line, which would otherwise go through a null pointer when a row lacks the
    // declaration or its initial value.
    QVERIFY(declaration && declaration->child(0));
    QCOMPARE(run.expressionTypeCategory(declaration->child(0)), category);
}

// An empty literalType column stands for a literal without that attribute, where the text has to
// decide: digits give an integer, a point or an exponent a decimal, a word for true or false a
// logical value, and anything else here a text.
void TestSemanticCheck::literalCategories_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literalType");
    QTest::addColumn<QString>("category");
    QTest::newRow("12 without type") << QStringLiteral("12") << QString() << QStringLiteral("整数");
    QTest::newRow("1.5") << QStringLiteral("1.5") << QString() << QStringLiteral("小数");
    QTest::newRow("1e3") << QStringLiteral("1e3") << QString() << QStringLiteral("小数");
    QTest::newRow("真") << QStringLiteral("真") << QString() << QStringLiteral("逻辑");
    QTest::newRow("false") << QStringLiteral("false") << QString() << QStringLiteral("逻辑");
    QTest::newRow("abc") << QStringLiteral("abc") << QString() << QStringLiteral("文本");
    // Marked as empty, the literal counts as text although it has no characters to judge by.
    QTest::newRow("empty literal")
        << QString() << QStringLiteral("empty") << QStringLiteral("文本");
    // The type goes before the text: "x" does not look like a number, yet the float type makes it
    // a decimal.
    QTest::newRow("float type") << QStringLiteral("x") << QStringLiteral("float")
                                << QStringLiteral("小数");
}

void TestSemanticCheck::literalCategories()
{
    QFETCH(QString, text);
    QFETCH(QString, literalType);
    QFETCH(QString, category);
    QMap<QString, QString> attributes;
    // The attribute is left out altogether when the column is empty, so these rows test a missing
    // type and not one with an empty value.
    if (!literalType.isEmpty())
        attributes.insert(QStringLiteral("literalType"), literalType);
    Tree literal(makeNode(Parser::NodeLiteral, text, 0, {}, attributes));
    ValueCheckServices services;
    // Empty tables are enough, and no run is needed before the query, since a lone literal depends
    // neither on the catalogue nor on declarations.
    const Semantic::CatalogueTables catalogue;
    Semantic::SemanticRun run(services, catalogue);
    QCOMPARE(run.expressionTypeCategory(literal.get()), category);
}

void TestSemanticCheck::controlNamesAreDeclared()
{
    ParsedProgram program(QStringLiteral("函数 f() {\n 输出(按钮1.标题, 主窗口, 标签9)\n}"));
    // The names are grouped under the window they belong to, and the window's own name is in its
    // group. 主窗口 and 按钮1 are therefore accepted as declared, while 标签9 is in no group; 标题 is a
    // member and is not looked up as a name.
    program.services.controlNames.insert(QStringLiteral("主窗口"),
                                         {QStringLiteral("主窗口"), QStringLiteral("按钮1")});
    QCOMPARE(program.check(),
             QStringList {
                 Semantic::Message::undeclaredIdentifier(2, QStringLiteral("标签9"), QString())});
}

void TestSemanticCheck::constantsFileNames()
{
    // Merged source: lines 1-2 come from the constants file, lines 3-6 from main.zc.
    const QString source = QStringLiteral("文本 版本号 = \"1.0.0\"\n整数 计数 = 0\n"
                                          "函数 f() {\n 输出(#版本号)\n 输出(#计数)\n}");
    ParsedProgram program(source);
    addLineMapRange(program.services.sourceLines, 1, QStringLiteral("/p/source/constants.zc"), 2);
    addLineMapRange(program.services.sourceLines, 3, QStringLiteral("/p/source/main.zc"), 4);
    // A relative path here has to match the absolute one in the line map; the last part of this
    // test uses the absolute form, so both must work.
    program.services.constantsPath = QStringLiteral("source/constants.zc");
    QStringList warnings;
    // 计数 stands in the constants file too, so "#计数" is right; nothing is unused.
    QCOMPARE(program.check(&warnings), QStringList());
    QCOMPARE(warnings, QStringList());

    // Without a constants file both are globals, and "#" before a global is wrong.
    program.services.constantsPath.clear();
    // The parentheses around the list keep the comma between its two elements from splitting the
    // macro argument; lists with a single element do without them.
    QCOMPARE(program.check(),
             (QStringList {Semantic::Message::hashPrefixedGlobal(4, QStringLiteral("版本号")),
                           Semantic::Message::hashPrefixedGlobal(5, QStringLiteral("计数"))}));

    // A global of another file is still a global.
    program.services.constantsPath = QStringLiteral("/p/source/constants.zc");
    program.services.sourceLines.clear();
    addLineMapRange(program.services.sourceLines, 1, QStringLiteral("/p/source/constants.zc"), 1);
    addLineMapRange(program.services.sourceLines, 2, QStringLiteral("/p/source/globals.zc"), 1);
    addLineMapRange(program.services.sourceLines, 3, QStringLiteral("/p/source/main.zc"), 4);
    QCOMPARE(program.check(),
             QStringList {Semantic::Message::hashPrefixedGlobal(5, QStringLiteral("计数"))});
}

void TestSemanticCheck::messagesCarryMergedLines()
{
    // The controller maps each message's line once; the check itself never maps.
    ParsedProgram program(QStringLiteral("// 文件边界\n函数 f(整数 a) 返回 整数 {\n}"));
    addLineMapRange(program.services.sourceLines, 2, QStringLiteral("/p/main.zc"), 2);
    // The original line is made different from the merged one. A check that mapped lines by itself
    // would say 40 instead of 2 in the messages below.
    program.services.sourceLines[2].line = 40;
    QStringList warnings;
    QCOMPARE(program.check(&warnings),
             QStringList {Semantic::Message::missingReturnValue(2, QStringLiteral("f"),
                                                                QStringLiteral("整数"))});
    QCOMPARE(warnings, QStringList {Semantic::Message::unusedParameter(2, QStringLiteral("a"))});
    // The line can be read back from the finished text, which is what a later mapping of the
    // message has to rely on.
    QCOMPARE(Semantic::messageLine(warnings.first(), 0), 2);
}

void TestSemanticCheck::missingWarningListKeepsErrors()
{
    // The source gives errors as well as warnings: a is declared twice and q not at all, while p
    // is unused.
    ParsedProgram program(QStringLiteral("整数 a = 1\n整数 a = 2\n函数 f(整数 p) {\n 输出(q)\n}"));
    QStringList warnings;
    const QStringList withWarnings = program.check(&warnings);
    // Makes sure that the first check really produced warnings; without any, the comparison below
    // would say nothing about leaving the list out.
    QVERIFY(!warnings.isEmpty());
    QCOMPARE(program.check(nullptr), withWarnings);
}

// Each row gives a property of 标签1, the type of the literal assigned to it and the one message
// expected. An empty message means that the assignment is accepted or that the property is not
// judged.
void TestSemanticCheck::propertyLiterals_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("literalType");
    QTest::addColumn<QString>("expected");
    const QString path = QStringLiteral("标签1.%1");
    QTest::newRow("number to text") << QStringLiteral("标题") << QStringLiteral("int")
                                    << Semantic::Message::numberToTextProperty(
                                           7, QStringLiteral("标签1.标题"), QStringLiteral("整数"));
    QTest::newRow("decimal to text")
        << QStringLiteral("文本") << QStringLiteral("double")
        << Semantic::Message::numberToTextProperty(7, QStringLiteral("标签1.文本"),
                                                   QStringLiteral("小数"));
    QTest::newRow("string to text")
        << QStringLiteral("标题") << QStringLiteral("string") << QString();
    QTest::newRow("logical to text")
        << QStringLiteral("标题") << QStringLiteral("bool")
        << Semantic::Message::logicalToTextProperty(7, QStringLiteral("标签1.标题"));
    QTest::newRow("logical to numeric")
        << QStringLiteral("宽度") << QStringLiteral("bool")
        << Semantic::Message::logicalToNumericProperty(7, QStringLiteral("标签1.宽度"));
    QTest::newRow("text to numeric")
        << QStringLiteral("宽度") << QStringLiteral("string")
        << Semantic::Message::textToNumericProperty(7, QStringLiteral("标签1.宽度"));
    // The full-width spelling is recognised as the same property as width, but the message repeats
    // the name as it stands in the source.
    QTest::newRow("full-width width")
        << QStringLiteral("ｗｉｄｔｈ") << QStringLiteral("string")
        << Semantic::Message::textToNumericProperty(7, QStringLiteral("标签1.ｗｉｄｔｈ"));
    QTest::newRow("string to logical")
        << QStringLiteral("可见") << QStringLiteral("string")
        << Semantic::Message::textToLogicalProperty(7, QStringLiteral("标签1.可见"));
    QTest::newRow("number to logical")
        << QStringLiteral("可见") << QStringLiteral("int")
        << Semantic::Message::numberToLogicalProperty(7, QStringLiteral("标签1.可见"));
    // An empty literal is accepted even for a logical property, where a text or a number would be
    // refused.
    QTest::newRow("empty literal")
        << QStringLiteral("可见") << QStringLiteral("empty") << QString();
    // Without a known kind of property there is nothing to compare the literal with, so no message
    // is given.
    QTest::newRow("unknown property")
        << QStringLiteral("背景色") << QStringLiteral("int") << QString();
}

void TestSemanticCheck::propertyLiterals()
{
    QFETCH(QString, property);
    QFETCH(QString, literalType);
    QFETCH(QString, expected);
    // A member node carries the property as its text and the object as its child; together they
    // give the dotted name in the messages.
    Tree target(makeNode(Parser::NodeMember, property, 7,
                         {makeNode(Parser::NodeIdentifier, QStringLiteral("标签1"), 7)}));
    // The text is "1" in every row, so only literalType can make the difference between the
    // expected messages.
    Tree value(makeNode(Parser::NodeLiteral, QStringLiteral("1"), 0, {},
                        {{QStringLiteral("literalType"), literalType}}));
    QCOMPARE(Semantic::checkPropertyLiteral(7, target.get(), value.get()), expected);

    // Never for a plain variable target or a value that is no literal.
    Tree variable(makeNode(Parser::NodeIdentifier, property, 7));
    // The variable has the same name as the property, which shows that the name alone does not
    // trigger the check; the target has to be a member access.
    QCOMPARE(Semantic::checkPropertyLiteral(7, variable.get(), value.get()), QString());
    QCOMPARE(Semantic::checkPropertyLiteral(7, target.get(), variable.get()), QString());
}

void TestSemanticCheck::treeRoutinesAndCatalogueNames()
{
    const Semantic::CatalogueTables tables
        = Semantic::CatalogueTables::fromFile(fixtureCatalogue());
    // Methods are stored in the catalogue tables with their parentheses, so a lookup by the bare
    // dotted name finds nothing.
    QVERIFY(tables.commands.contains(QStringLiteral("窗口.居中()")));
    QVERIFY(!tables.commands.contains(QStringLiteral("窗口.居中")));
    QCOMPARE(tables.constants, QSet<QString> {QStringLiteral("圆周率")});
    // A file that cannot be read gives empty tables, and the caller goes on without a catalogue.
    QVERIFY(Semantic::CatalogueTables::fromFile(QStringLiteral("/nonexistent.json"))
                .commands.isEmpty());

    // The nested path of a member access.
    Tree nested(
        makeNode(Parser::NodeMember, QStringLiteral("宽度"), 1,
                 {makeNode(Parser::NodeMember, QStringLiteral("面板"), 1,
                           {makeNode(Parser::NodeIdentifier, QStringLiteral("窗口"), 1)})}));
    // The outermost node holds the last name, so the path has to be put together from the
    // innermost child outwards: 窗口, then 面板, then 宽度.
    QCOMPARE(Semantic::memberAccessPath(nested.get()), QStringLiteral("窗口.面板.宽度"));

    // A line given outright wins over that of any node; 0 means none was given, and then the nodes
    // are asked in turn.
    QCOMPARE(Semantic::diagnosticLine(5, nested.get(), nullptr), 5);
    QCOMPARE(Semantic::diagnosticLine(0, nullptr, nested.get()), 1);
    Tree lineless(makeNode(Parser::NodeLiteral));
    // When neither the argument nor a node has a line, the result is 1 and not 0, so a message
    // still names an existing line.
    QCOMPARE(Semantic::diagnosticLine(0, lineless.get(), nullptr), 1);

    // Empty arguments: flagged slots, "empty" literals and literals without type or text.
    QVERIFY(Semantic::isEmptyArgument(nullptr));
    // A literal with neither type nor text counts as an omitted argument.
    QVERIFY(Semantic::isEmptyArgument(lineless.get()));
    // The flag decides even though the node has a name, so an identifier can stand for an empty
    // slot.
    Tree flagged(makeNode(Parser::NodeIdentifier, QStringLiteral("x"), 1, {},
                          {{QStringLiteral("isEmpty"), QStringLiteral("true")}}));
    QVERIFY(Semantic::isEmptyArgument(flagged.get()));
    // A literal of type string with no characters is an empty text that was actually written, and
    // must not be taken for an omitted argument.
    Tree emptyText(makeNode(Parser::NodeLiteral, QString(), 0, {},
                            {{QStringLiteral("literalType"), QStringLiteral("string")}}));
    QVERIFY(!Semantic::isEmptyArgument(emptyText.get()));
    QVERIFY(!Semantic::isEmptyArgument(nested.get()));

    // Depth counts nested array literals only; [] has depth 1.
    Tree array(makeNode(
        Parser::NodeArrayLiteral, QString(), 0,
        {makeNode(Parser::NodeLiteral, QStringLiteral("1")),
         makeNode(Parser::NodeArrayLiteral, QString(), 0, {makeNode(Parser::NodeArrayLiteral)})}));
    // The tree is [1, [[]]]: the outer literal, its second element and the empty literal inside
    // that make 3. The number 1 adds nothing.
    QCOMPARE(Semantic::arrayLiteralDepth(array.get()), 3);
    // Second element, then its only element: the innermost empty literal, measured by itself.
    QCOMPARE(Semantic::arrayLiteralDepth(array->child(1)->child(0)), 1);
    // Anything that is not an array literal has depth 0, which keeps it apart from the empty array
    // with its depth of 1.
    QCOMPARE(Semantic::arrayLiteralDepth(lineless.get()), 0);
}

void TestSemanticCheck::veryLongExpressionChain()
{
    // "1 + 1 + ..." nests to the left without bound; the walks must stop instead of overflowing
    // the stack, and say so once.
    QString source = QStringLiteral("函数 f() 返回 整数 {\n 返回 1");
    // Every further "+ 1" puts one more level on top of the sum, so three times the limit is
    // certain to pass it.
    for (int i = 0; i < 3 * Semantic::SemanticRun::maxWalkDepth; ++i)
        source += QStringLiteral(" + 1");
    source += QStringLiteral("\n}");
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    QStringList warnings;
    // The one message must stand alone and name the line of the chain. The return value is not
    // reported as missing or wrong merely because the walk gave up on it.
    QCOMPARE(
        program.check(&warnings),
        QStringList {Semantic::Message::nestingTooDeep(2, Semantic::SemanticRun::maxWalkDepth)});

    // A long chain below the limit is checked as usual.
    source = QStringLiteral("函数 f() 返回 文本 {\n 返回 1");
    // The return type is now 文本, so that the check has an error to find. Reporting 整数 means that
    // the category was worked out through all 2000 additions.
    for (int i = 0; i < 2000; ++i)
        source += QStringLiteral(" + 1");
    source += QStringLiteral("\n}");
    ParsedProgram shorter(source);
    QCOMPARE(shorter.check(),
             QStringList {Semantic::Message::wrongReturnCategory(
                 2, QStringLiteral("f"), QStringLiteral("文本"), QStringLiteral("整数"))});
}

void TestSemanticCheck::deepTreesOnSmallThread_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    // The walks recursed: a 1 MB thread overflowed at about 6,500 levels in a release build, and
    // the 32 MB build thread under AddressSanitizer. Any depth the parser accepts is now either
    // checked or refused with the one nesting message, whatever the stack.
    const auto chain = [](int links, const QString &type) {
        QString text = QStringLiteral("函数 f() 返回 %1 {\n 返回 1").arg(type);
        for (int i = 0; i < links; ++i)
            text += QStringLiteral(" + 1");
        return text + QStringLiteral("\n}");
    };
    // The ten links left off make room for the levels around the chain, such as the return, the
    // block and the function. A lower margin could turn the expected category error into the
    // nesting message.
    QTest::newRow("chain just below the limit")
        << chain(Semantic::SemanticRun::maxWalkDepth - 10, QStringLiteral("文本"))
        << QStringList {Semantic::Message::wrongReturnCategory(
               2, QStringLiteral("f"), QStringLiteral("文本"), QStringLiteral("整数"))};
    // The return type fits the chain here, so the nesting message is the only one that can come
    // up.
    QTest::newRow("chain far beyond the limit")
        << chain(20 * Semantic::SemanticRun::maxWalkDepth, QStringLiteral("整数"))
        << QStringList {Semantic::Message::nestingTooDeep(2, Semantic::SemanticRun::maxWalkDepth)};

    // Blocks, parentheses, calls and method bodies nested as deep as the parser allows, with a
    // long chain at the bottom and an error to find there.
    QString nested = QStringLiteral("类 甲 {\n 方法 m(整数 a) 返回 整数 {\n");
    const int levels = 160;
    for (int i = 0; i < levels; ++i)
        nested += QStringLiteral("如果 (a > %1) {\n").arg(i);
    nested += QStringLiteral("输出(");
    for (int i = 0; i < levels; ++i)
        nested += QStringLiteral("(");
    nested += QStringLiteral("a");
    // The chain sits inside all the blocks and parentheses, so the depths add up; the total has to
    // stay below maxWalkDepth, or the nesting message would replace the expected one.
    for (int i = 0; i < 5000; ++i)
        nested += QStringLiteral(" + a");
    for (int i = 0; i < levels; ++i)
        nested += QStringLiteral(")");
    // The undeclared name is the second argument, after the long chain, so it is found only if the
    // walk comes back from the depth and goes on.
    nested += QStringLiteral(", 未定义)\n");
    for (int i = 0; i < levels; ++i)
        nested += QStringLiteral("}\n");
    nested += QStringLiteral(" 返回 a\n }\n}");
    QTest::newRow("deep nesting of every kind")
        << nested
        << QStringList {Semantic::Message::undeclaredIdentifier(
               levels + 3, QStringLiteral("未定义"), QString())};
}

void TestSemanticCheck::deepTreesOnSmallThread()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    // The thread writes to both lists by reference, so they have to outlive it. Passing a warning
    // list makes the walks for unused names run on the small stack as well.
    QStringList errors;
    QStringList warnings;
    // The check runs under a standard mutex taken again after the wait: QThread::wait is inside
    // the uninstrumented Qt, so the thread sanitizer would not see the results handed over.
    std::mutex finished;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        // Held until the lambda ends, so that the lock taken after the wait comes after the
        // results are written.
        const std::lock_guard<std::mutex> guard(finished);
        errors = program.check(&warnings);
    }));
    // The stack size only takes effect if it is set before start(). This is 1 MB, 1,048,576 bytes.
    thread->setStackSize(1024 * 1024);
    thread->start();
    // Waits two minutes at most. On a timeout the test returns here and does not read lists that
    // the thread may still be writing.
    QVERIFY(thread->wait(120000));
    const std::lock_guard<std::mutex> guard(finished);
    QCOMPARE(errors, expected);
}

void TestSemanticCheck::examplePrograms_data()
{
    QTest::addColumn<QString>("file");
    // A class with property defaults and methods that write 返回 before their type; 如果 /
    // 否则如果 / 否则 nested in 循环 and 遍历 (two loops declaring the same counter); 选择 with
    // text labels and 默认.
    QTest::newRow("class") << QStringLiteral("check/data/semantic/program_class.zc");
    QTest::newRow("loops") << QStringLiteral("check/data/semantic/program_loops.zc");
    QTest::newRow("switch") << QStringLiteral("check/data/semantic/program_switch.zc");
}

void TestSemanticCheck::examplePrograms()
{
    QFETCH(QString, file);
    const QString source = readFixture(file);
    // An empty source would give no errors and no warnings, so a fixture that was not read would
    // otherwise pass.
    QVERIFY(!source.isEmpty());
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    QStringList warnings;
    // These programs must pass without a single message, which guards against checks that report
    // correct code.
    QCOMPARE(program.check(&warnings), QStringList());
    QCOMPARE(warnings, QStringList());
    // The same with the catalogue the program ships.
    QCOMPARE(Semantic::runSemanticChecks(program.root.get(), nullptr, program.services),
             QStringList());
}

// Supplies a main function with a core application only, so the test needs no display. The moc
// file must be included after it or at least after the class, because Q_OBJECT is used in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestSemanticCheck)
#include "tst_semanticcheck.moc"
