#include "semanticmessages.h"
#include "semanticsyntax.h"
#include "semantictypes.h"

#include <QtTest>

using namespace Semantic;

Q_DECLARE_METATYPE(QList<int>)

class TestSemanticSyntax : public QObject
{
    Q_OBJECT

private slots:
    void canonicalType_data();
    void canonicalType();
    void varAndParamTypes();
    void categoryAcceptance_data();
    void categoryAcceptance();
    void alternatives_data();
    void alternatives();
    void encodingConstants();
    void propertyKinds_data();
    void propertyKinds();
    void splitArguments_data();
    void splitArguments();
    void argumentRange_data();
    void argumentRange();
    void syntaxParameters();
    void callbacks_data();
    void callbacks();
    void escapedNewlines();
    void ordinals();
    void messageLines_data();
    void messageLines();
    void messageTexts();
};

void TestSemanticSyntax::canonicalType_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("category");
    QTest::newRow("整数 with blanks") << QStringLiteral("  整数 ") << QStringLiteral("整数");
    QTest::newRow("long long") << QStringLiteral("long long") << QStringLiteral("整数");
    QTest::newRow("句柄") << QStringLiteral("句柄") << QStringLiteral("整数");
    QTest::newRow("双浮点") << QStringLiteral("双浮点") << QStringLiteral("小数");
    QTest::newRow("std::wstring") << QStringLiteral("std::wstring") << QStringLiteral("文本");
    QTest::newRow("bool") << QStringLiteral("bool") << QStringLiteral("逻辑");
    QTest::newRow("三维数组") << QStringLiteral("三维数组") << QStringLiteral("数组");
    QTest::newRow("ZQ_Any") << QStringLiteral("ZQ_Any") << QStringLiteral("通用");
    QTest::newRow("Int is case-sensitive") << QStringLiteral("Int") << QString();
    QTest::newRow("String") << QStringLiteral("String") << QString();
    QTest::newRow("void") << QStringLiteral("void") << QString();
    QTest::newRow("空") << QStringLiteral("空") << QString();
    QTest::newRow("remark after type") << QStringLiteral("逻辑: 成功返回真") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestSemanticSyntax::canonicalType()
{
    QFETCH(QString, word);
    QFETCH(QString, category);
    QCOMPARE(canonicalTypeWord(word), category);
}

void TestSemanticSyntax::varAndParamTypes()
{
    // The variable-type words are C++ words compared whole: "int" and "std::wstring" are unknown.
    QCOMPARE(varTypeCategory(QStringLiteral("intptr_t")), QStringLiteral("整数"));
    QCOMPARE(varTypeCategory(QStringLiteral("float")), QStringLiteral("小数"));
    QCOMPARE(varTypeCategory(QStringLiteral("wstring")), QStringLiteral("文本"));
    QCOMPARE(varTypeCategory(QStringLiteral("array")), QStringLiteral("数组"));
    QCOMPARE(varTypeCategory(QStringLiteral("int")), QString());
    QCOMPARE(varTypeCategory(QStringLiteral("std::wstring")), QString());
    QCOMPARE(varTypeCategory(QStringLiteral(" bool")), QString());
    QCOMPARE(paramTypeWordCategory(QStringLiteral("长整数")), QStringLiteral("整数"));
    QCOMPARE(paramTypeWordCategory(QStringLiteral("单浮点")), QStringLiteral("小数"));
    QCOMPARE(paramTypeWordCategory(QStringLiteral("通用")), QStringLiteral("通用"));
    QCOMPARE(paramTypeWordCategory(QStringLiteral("auto")), QString());
    QCOMPARE(paramTypeWordCategory(QStringLiteral("字节集")), QString());
    // Literal-type words: "float" and "empty" are no category of their own here.
    QCOMPARE(literalTypeCategory(QStringLiteral("double")), QStringLiteral("小数"));
    QCOMPARE(literalTypeCategory(QStringLiteral("bool")), QStringLiteral("逻辑"));
    QCOMPARE(literalTypeCategory(QStringLiteral("float")), QString());
    QCOMPARE(literalTypeCategory(QStringLiteral("empty")), QString());
}

void TestSemanticSyntax::categoryAcceptance_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same") << QStringLiteral("文本") << QStringLiteral("文本") << true;
    QTest::newRow("integer widens to decimal")
        << QStringLiteral("小数") << QStringLiteral("整数") << true;
    QTest::newRow("decimal does not narrow")
        << QStringLiteral("整数") << QStringLiteral("小数") << false;
    QTest::newRow("any slot takes text")
        << QStringLiteral("通用") << QStringLiteral("文本") << true;
    QTest::newRow("any slot takes omitted")
        << QStringLiteral("通用") << QStringLiteral("空") << true;
    QTest::newRow("any value fits integer")
        << QStringLiteral("整数") << QStringLiteral("通用") << true;
    QTest::newRow("unknown actual") << QStringLiteral("整数") << QString() << true;
    QTest::newRow("unknown expected") << QString() << QStringLiteral("文本") << true;
    QTest::newRow("text for integer") << QStringLiteral("整数") << QStringLiteral("文本") << false;
    QTest::newRow("omitted for integer") << QStringLiteral("整数") << QStringLiteral("空") << false;
    QTest::newRow("logical for decimal")
        << QStringLiteral("小数") << QStringLiteral("逻辑") << false;
}

void TestSemanticSyntax::categoryAcceptance()
{
    QFETCH(QString, expected);
    QFETCH(QString, actual);
    QFETCH(bool, accepted);
    QCOMPARE(categoryAccepts(expected, actual), accepted);
}

void TestSemanticSyntax::alternatives_data()
{
    QTest::addColumn<QString>("declaredType");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("text of 整数/文本")
        << QStringLiteral("整数/文本") << QStringLiteral("文本") << true;
    QTest::newRow("integer of 整数/文本")
        << QStringLiteral("整数/文本") << QStringLiteral("整数") << true;
    QTest::newRow("logical of 整数/文本")
        << QStringLiteral("整数/文本") << QStringLiteral("逻辑") << false;
    QTest::newRow("decimal of 整数/文本")
        << QStringLiteral("整数/文本") << QStringLiteral("小数") << false;
    QTest::newRow("single type never") << QStringLiteral("整数") << QStringLiteral("整数") << false;
    QTest::newRow("ascii any case") << QStringLiteral("INT/Str") << QStringLiteral("文本") << true;
    QTest::newRow("字符串 is text")
        << QStringLiteral("字符串/逻辑") << QStringLiteral("文本") << true;
    QTest::newRow("integer widens to decimal alternative")
        << QStringLiteral("小数/文本") << QStringLiteral("整数") << true;
    QTest::newRow("通用 alternative takes all")
        << QStringLiteral("通用/文本") << QStringLiteral("逻辑") << true;
    QTest::newRow("empty alternatives skipped")
        << QStringLiteral("/ /bool") << QStringLiteral("逻辑") << true;
}

void TestSemanticSyntax::alternatives()
{
    QFETCH(QString, declaredType);
    QFETCH(QString, category);
    QFETCH(bool, accepted);
    QCOMPARE(typeAlternativesAccept(declaredType, category), accepted);
}

void TestSemanticSyntax::encodingConstants()
{
    QVERIFY(isEncodingConstantName(QStringLiteral(" #编码_UTF8")));
    QVERIFY(isEncodingConstantName(QStringLiteral("编码_GBK")));
    QVERIFY(!isEncodingConstantName(QStringLiteral("编码")));
    QVERIFY(!isEncodingConstantName(QStringLiteral("#UTF8")));
}

void TestSemanticSyntax::propertyKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("标题") << QStringLiteral("标题") << int(PropertyValueKind::Text);
    QTest::newRow("选中文本") << QStringLiteral("选中文本") << int(PropertyValueKind::Text);
    QTest::newRow("width") << QStringLiteral("width") << int(PropertyValueKind::Numeric);
    QTest::newRow("Width is no kind") << QStringLiteral("Width") << int(PropertyValueKind::None);
    QTest::newRow("Tab顺序") << QStringLiteral("Tab顺序") << int(PropertyValueKind::Numeric);
    QTest::newRow("三态") << QStringLiteral("三态") << int(PropertyValueKind::Logical);
    QTest::newRow("背景色") << QStringLiteral("背景色") << int(PropertyValueKind::None);
}

void TestSemanticSyntax::propertyKinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(propertyValueKind(name)), kind);
}

void TestSemanticSyntax::splitArguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("bracket group is one piece")
        << QStringLiteral("整数 a, [整数 b, 整数 c]")
        << QStringList {QStringLiteral("整数 a"), QStringLiteral("[整数 b, 整数 c]")};
    QTest::newRow("empty") << QStringLiteral("   ") << QStringList();
    QTest::newRow("trailing comma")
        << QStringLiteral("整数 a,") << QStringList {QStringLiteral("整数 a"), QString()};
    QTest::newRow("unbalanced close")
        << QStringLiteral("a], b") << QStringList {QStringLiteral("a]"), QStringLiteral("b")};
}

void TestSemanticSyntax::splitArguments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(splitTopLevelArguments(text), pieces);
}

void TestSemanticSyntax::argumentRange_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("variadic");
    QTest::newRow("two forms") << QStringLiteral("f(整数 a)\nf(整数 a, 整数 b)") << 1 << 2 << false;
    QTest::newRow("variadic tail") << QStringLiteral("f(文本 格式, ...)") << 1 << 999999 << true;
    QTest::newRow("no parentheses") << QStringLiteral("f") << 0 << 0 << false;
    QTest::newRow("optional") << QStringLiteral("弹窗(通用 内容, [文本 标题])") << 1 << 2 << false;
    QTest::newRow("bracket group counts once")
        << QStringLiteral("启动线程(&函数名, 参数1, [参数2, ...])") << 2 << 3 << false;
    QTest::newRow("leading ellipsis") << QStringLiteral("f(...)") << 0 << 999999 << true;
    QTest::newRow("loosest over forms")
        << QStringLiteral("f(a, b, c)\n\n g()\nh(x") << 0 << 3 << false;
}

void TestSemanticSyntax::argumentRange()
{
    QFETCH(QString, syntax);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, variadic);
    int low = -1;
    int high = -1;
    bool many = !variadic;
    syntaxArgumentRange(syntax, &low, &high, &many);
    QCOMPARE(low, minimum);
    QCOMPARE(high, maximum);
    QCOMPARE(many, variadic);
}

void TestSemanticSyntax::syntaxParameters()
{
    const QList<SyntaxParameter> parameters = parseSyntaxParameters(
        QStringLiteral("f(整数 a = 5, [文本 b], x, ..., [...])\ng(逻辑 c)"));
    const QList<SyntaxParameter> expected {{QStringLiteral("整数"), QStringLiteral("a"), false},
                                           {QStringLiteral("文本"), QStringLiteral("b"), true},
                                           {QString(), QStringLiteral("x"), false}};
    QCOMPARE(parameters, expected);
    QVERIFY(parseSyntaxParameters(QStringLiteral("f()")).isEmpty());
    QVERIFY(parseSyntaxParameters(QStringLiteral("f")).isEmpty());
    QVERIFY(parseSyntaxParameters(QString()).isEmpty());
}

void TestSemanticSyntax::callbacks_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QList<int>>("indexes");
    QTest::newRow("typed") << QStringLiteral("f(文本 a, 函数 回调)") << QList<int> {1};
    QTest::newRow("ampersand") << QStringLiteral("f(&函数 回调)") << QList<int> {0};
    QTest::newRow("first form only")
        << QStringLiteral("启动线程(&函数名)\n启动线程(&函数名, 参数1, [参数2, ...])")
        << QList<int> {0};
    QTest::newRow("optional callback") << QStringLiteral("f(a, [函数 完成])") << QList<int> {1};
    QTest::newRow("none") << QStringLiteral("f(整数 a)") << QList<int>();
    QTest::newRow("no list") << QStringLiteral("f") << QList<int>();
}

void TestSemanticSyntax::callbacks()
{
    QFETCH(QString, syntax);
    QFETCH(QList<int>, indexes);
    QCOMPARE(callbackParameterIndexes(syntax), indexes);
}

void TestSemanticSyntax::escapedNewlines()
{
    QCOMPARE(expandEscapedNewlines(QStringLiteral("a(x)\\nb(y)\\N")),
             QStringLiteral("a(x)\nb(y)\\N"));
}

void TestSemanticSyntax::ordinals()
{
    QCOMPARE(ordinalParameterName(1), QStringLiteral("参数一"));
    QCOMPARE(ordinalParameterName(3), QStringLiteral("参数三"));
    QCOMPARE(ordinalParameterName(10), QStringLiteral("参数十"));
    QCOMPARE(ordinalParameterName(11), QStringLiteral("参数11"));
    QCOMPARE(ordinalParameterName(0), QStringLiteral("参数0"));
}

void TestSemanticSyntax::messageLines_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::newRow("prefix") << Message::unusedGlobal(42, QStringLiteral("x")) << 42;
    QTest::newRow("hint lines") << Message::duplicateInScope(7, QStringLiteral("x")) << 7;
    QTest::newRow("none") << QStringLiteral("没有行号") << -1;
    QTest::newRow("not leading") << QStringLiteral("见 第 3 行：x") << -1;
}

void TestSemanticSyntax::messageLines()
{
    QFETCH(QString, message);
    QFETCH(int, line);
    QCOMPARE(messageLine(message, -1), line);
}

void TestSemanticSyntax::messageTexts()
{
    // A placeholder written twice gets the same value at both places.
    QCOMPARE(Message::propertyCalledAsMethod(3, QStringLiteral("计数器"), QStringLiteral("值")),
             QStringLiteral("第 3 行：计数器.值 是属性，不能写成 计数器.值()，请去掉括号。"));
    QCOMPARE(
        Message::arrayFromOther(9, QStringLiteral("表")),
        QStringLiteral("第 9 行：数组 表 赋值错误，必须是：数组 表[] = [] 或二维、多维数组定义"));
    QVERIFY(Message::unknownName(1, QStringLiteral("x")).endsWith(commandOutOfSyncHint()));
    QCOMPARE(Message::argumentMustNotBeEmpty(4, QStringLiteral("写注册表"), ordinalParameterName(2),
                                             QStringLiteral("名称")),
             QStringLiteral("第 4 行：写注册表() 参数二（名称）不得为空"));
    QVERIFY(
        Message::localShadowsGlobal(2, QStringLiteral("x")).contains(QStringLiteral("\n💡 提示：")));
}

QTEST_GUILESS_MAIN(TestSemanticSyntax)
#include "tst_semanticsyntax.moc"
