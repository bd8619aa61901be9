// Expression translation: literals and their chunks, the identifier rules, operators.

#include "codegenerator.h"
#include "literals.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

using Setup = std::function<void(CodeGenerator &)>;
Q_DECLARE_METATYPE(Setup)

namespace {

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

// The lambda form of a literal cut into the given chunks.
QString chunked(int reserve, const QStringList &chunks)
{
    QString t = u("([&]()->std::wstring{\n    std::wstring __zq_s;\n    __zq_s.reserve(%1);\n")
                    .arg(reserve);
    for (const QString &chunk : chunks)
        t += u("    __zq_s += L\"") + chunk + u("\";\n");
    return t + u("    return __zq_s;\n})()");
}

void mainWindowWithButton(CodeGenerator &translator)
{
    translator.setMainWindowComponents({component(ZQ::Button, u("确定"))});
}

} // namespace

class TestExpressions : public QObject
{
    Q_OBJECT

private slots:
    void expressions_data();
    void expressions();
    void escapes();
};

void TestExpressions::expressions_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("handles"); // usedHandleVariables afterwards, sorted

    const Setup none = [](CodeGenerator &) {};
    const auto row = [&](const char *name, TreeBuilder build, const QString &expected,
                         const Setup &setup = {}, const QStringList &handles = {}) {
        QTest::newRow(name) << build << (setup ? setup : none) << expected << handles;
    };

    // Literals.
    row(
        "empty string", [] { return str(""); }, u("std::wstring(L\"\")"));
    row(
        "8000 characters in one literal", [] { return str(repeated('a', 8000)); },
        u("std::wstring(L\"") + repeated('a', 8000) + u("\")"));
    row(
        "8001 characters in two chunks", [] { return str(repeated('a', 8001)); },
        chunked(8001, {repeated('a', 8000), u("a")}));
    row(
        "an escape pair is never split", [] { return str(repeated('a', 7999) + u("\"")); },
        chunked(8000, {repeated('a', 7999), u("\\\"")}));
    row(
        "a surrogate pair is never split", [] { return str(repeated('a', 7999) + u("𠮷b")); },
        chunked(8002, {repeated('a', 7999), u("𠮷b")}));
    row(
        "integer literal as written", [] { return num("42"); }, u("42"));
    row(
        "decimal literal as written", [] { return num("1.5"); }, u("1.5"));
    row(
        "non-ASCII stays in the literal", [] { return str("北京"); }, u("std::wstring(L\"北京\")"));

    // Identifiers.
    row("a kind word and a number without a control", [] { return id("按钮1"); },
        u("hwnd_u6309_u94ae1"), {}, {u("hwnd_u6309_u94ae1")});
    row(
        "a kind word and a number that is a variable", [] { return id("按钮2"); },
        u("_u6309_u94ae2"), [](CodeGenerator &t) { t.varTypes.insert(u("按钮2"), u("intptr_t")); });
    row(
        "a registered kind-number alias", [] { return id("按钮1"); }, u("hwnd_u786e_u5b9a"),
        mainWindowWithButton);
    row(
        "a registered control name", [] { return id("确定"); }, u("hwnd_u786e_u5b9a"),
        mainWindowWithButton);
    row(
        "the full-width form of a registered name", [] { return id("ｏｋ"); }, u("hwnd_zu_ok"),
        [](CodeGenerator &t) { t.setMainWindowComponents({component(ZQ::Button, u("ok"))}); });
    row(
        "the main window", [] { return id("主窗口"); }, u("g_hWndMain"),
        [](CodeGenerator &t) { t.setMainWindowComponents({}); });
    row(
        "a control of the handler's window", [] { return id("确定"); },
        u("hwnd_u8bbe_u7f6e_u786e_u5b9a"),
        [](CodeGenerator &t) {
            t.addWindowSpec(u("主"), QString(), {component(ZQ::Button, u("确定"))}, true, true);
            t.addWindowSpec(u("设置"), QString(), {component(ZQ::Button, u("确定"))}, false, false);
            t.currentHandlerObject = u("设置");
        });
    row(
        "a class member before a control of its name", [] { return id("标题"); }, u("_u6807_u9898"),
        [](CodeGenerator &t) {
            t.setMainWindowComponents({component(ZQ::Label, u("标题"))});
            t.currentClassMembers.insert(u("标题"));
        });
    row(
        "a parameter by its attribute",
        [] {
            return id(u("hwnd"), {{u("paramType"), u("整数")}});
        },
        u("zu_hwnd"));
    row(
        "a named constant", [] { return id("#红色"); }, u("(int)(COLORREF)RGB(255,0,0)"));
    row(
        "a variable before a constant of its name", [] { return id("#A"); }, u("_u0023A"),
        [](CodeGenerator &t) { t.varTypes.insert(u("#A"), u("intptr_t")); });
    row(
        "six-digit colour", [] { return id("#FF8000"); }, u("(int)(COLORREF)RGB(255,128,0)"));
    row(
        "three-digit colour", [] { return id("#F80"); }, u("(int)(COLORREF)RGB(255,136,0)"));
    row(
        "four digits are no colour", [] { return id("#FF80"); }, u("FF80"));
    row(
        "no hexadecimal digits", [] { return id("#GGHHII"); }, u("GGHHII"));
    row(
        "any other name", [] { return id("未知名"); }, u("_u672a_u77e5_u540d"));

    // Operators.
    row(
        "text literal plus integer literal", [] { return bin("+", str("甲"), num("5")); },
        u("(std::wstring(L\"甲\") + (long long)(5))"));
    row(
        "a text chain plus an integer literal",
        [] { return bin("+", bin("+", str("甲"), id("乙")), num("1")); },
        u("((ZQ_ToOutputStr(std::wstring(L\"甲\")) + ZQ_ToOutputStr(_u4e59)) + (long long)(1))"));
    row(
        "text variable plus a number", [] { return bin("+", id("文字"), num("5")); },
        u("(ZQ_ToOutputStr(_u6587_u5b57) + ZQ_ToOutputStr(5))"),
        [](CodeGenerator &t) { t.varTypes.insert(u("文字"), u("wstring")); });
    row(
        "numbers add plainly", [] { return bin("+", id("x"), num("5")); }, u("(zu_x + 5)"));
    row(
        "decimal remainder", [] { return bin("%", num("7.5"), num("2")); },
        u("ZQ_FloatMod(7.5, 2)"));
    row(
        "integer remainder", [] { return bin("%", num("7"), num("2")); }, u("ZQ_IntMod(7, 2)"));
    // Integer division stays integer division; a zero divisor gives 0 instead of a crash.
    row(
        "integer division", [] { return bin("/", num("7"), num("2")); }, u("ZQ_IntDiv(7, 2)"));
    row(
        "decimal division", [] { return bin("/", num("7.5"), num("2")); }, u("(7.5 / 2)"));
    // Two literals are computed in the width of 整数, not of int.
    row(
        "product of two literals", [] { return bin("*", num("100000"), num("100000")); },
        u("((intptr_t)100000 * 100000)"));
    row(
        "one operand", [] { return nodeOf(Parser::NodeBinary, u("-"), {id("x")}); }, QString());
    row(
        "not over a comparison", [] { return unary(u("非"), bin("==", id("a"), id("b"))); },
        u("!((zu_a == zu_b))"));
    row(
        "not over a name", [] { return unary(u("非"), id("标志")); }, u("!_u6807_u5fd7"));
    row(
        "negation", [] { return unary(u("-"), id("x")); }, u("-zu_x"));
    row(
        "negation of a negation", [] { return unary(u("-"), unary(u("-"), num("5"))); }, u("- -5"));
    row(
        "postfix", [] { return unary(u("++"), id("i"), true); }, u("zu_i++"));
    row(
        "conditional with = compared",
        [] {
            return nodeOf(Parser::NodeConditional, u("?:"),
                          {assign(id("a"), num("1")), id("x"), id("y")});
        },
        u("(zu_a == 1 ? zu_x : zu_y)"));
    row(
        "conditional with two operands",
        [] {
            return nodeOf(Parser::NodeConditional, u("?:"), {id("a"), id("x")});
        },
        QString());
    row(
        "a block is no expression", [] { return block({statement(id("x"))}); }, QString());
}

void TestExpressions::expressions()
{
    QFETCH(TreeBuilder, build);
    QFETCH(Setup, setup);
    QFETCH(QString, expected);
    QFETCH(QStringList, handles);
    CodeGenerator translator;
    setup(translator);
    const Tree tree(build());
    QCOMPARE(translator.translateExpression(tree.get()), expected);
    QStringList used = translator.usedHandleVariables.values();
    used.sort();
    QCOMPARE(used, handles);
}

void TestExpressions::escapes()
{
    QCOMPARE(escapeLiteralChar(QLatin1Char('\t')), u("\\t"));
    QCOMPARE(escapeLiteralChar(QLatin1Char('\n')), u("\\n"));
    QCOMPARE(escapeLiteralChar(QLatin1Char('\r')), u("\\r"));
    QCOMPARE(escapeLiteralChar(QLatin1Char('"')), u("\\\""));
    QCOMPARE(escapeLiteralChar(QLatin1Char('\\')), u("\\\\"));
    QCOMPARE(escapeLiteralChar(QChar(0x4e2d)), u("中"));
    const Tree mixed(str(u("a\tb\"c\\d\n")));
    QCOMPARE(translateStringLiteral(mixed.get()), u("std::wstring(L\"a\\tb\\\"c\\\\d\\n\")"));
}

QTEST_GUILESS_MAIN(TestExpressions)
#include "tst_expressions.moc"
