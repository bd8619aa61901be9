// Assignment translation: control properties, user-class fields, the three-state shortcut, JSON
// elements, socket moves and the plain form.

#include "codegenerator.h"
#include "programtesting.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

Node *bool_(bool value)
{
    return lit(value ? u("true") : u("false"), "bool");
}

// A project: the main window 主窗口 with 按钮1 and 复选框1, and 窗口2 and 窗口3 each with a
// button 按钮1; 窗口3 also has 标签9.
void registerProject(CodeGenerator &translator)
{
    translator.addWindowSpec(
        u("主窗口"), QString(),
        {component(ZQ::Button, u("按钮1")), component(ZQ::CheckBox, u("复选框1"))}, true, true);
    translator.addWindowSpec(u("窗口2"), QString(), {component(ZQ::Button, u("按钮1"))}, false,
                             false);
    translator.addWindowSpec(u("窗口3"), QString(),
                             {component(ZQ::Button, u("按钮1")), component(ZQ::Label, u("标签9"))},
                             false, false);
}

const QString mainButton = QStringLiteral("hwnd_u6309_u94ae1");
const QString mainCheckBox = QStringLiteral("hwnd_u590d_u9009_u68461");
const QString window2Button = QStringLiteral("hwnd_u7a97_u53e32_u6309_u94ae1");
const QString window3Label = QStringLiteral("hwnd_u7a97_u53e33_u6807_u7b7e9");

} // namespace

class TestAssignments : public QObject
{
    Q_OBJECT

private slots:
    void assignment_data();
    void assignment();
    void onlyATarget();
    void jsonElements();
    void elementStores_data();
    void elementStores();
    void socketsAreMoved_data();
    void socketsAreMoved();
    void userClassFields();
    void literalRejected();
    void handleVariablesAreNoted();
};

void TestAssignments::assignment_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("handlerWindow");
    QTest::addColumn<QString>("expected");
    const auto row
        = [](const char *tag, TreeBuilder build, const QString &window, const QString &expected) {
              QTest::newRow(tag) << build << window << expected;
          };
    row(
        "text of a main-window button", [] { return assign(member(id("按钮1"), "文本"), id("x")); },
        QString(), u("ZQ_SetTextStr(%1, std::wstring(zu_x))").arg(mainButton));
    row(
        "check box read back", [] { return assign(member(id("复选框1"), "选中"), bool_(true)); },
        QString(), u("(ZQ_SetChecked(%1, true), ZQ_IsChecked(%1))").arg(mainCheckBox));
    row(
        "window.control.property",
        [] { return assign(member(member(id("窗口2"), "按钮1"), "文本"), id("标题文本")); },
        QString(),
        u("ZQ_SetTextStr(%1, std::wstring(_u6807_u9898_u6587_u672c))").arg(window2Button));
    row(
        "bare control inside a handler of 窗口2",
        [] { return assign(member(id("按钮1"), "宽度"), num("5")); }, u("窗口2"),
        u("ZQ_SetWidth(%1, 5)").arg(window2Button));
    row(
        "bare control of another window, no handler",
        [] { return assign(member(id("标签9"), "可见"), bool_(false)); }, QString(),
        u("(ZQ_SetVisible(%1, false), ZQ_IsVisible(%1))").arg(window3Label));
    row(
        "the main window owns the plain name outside handlers",
        [] { return assign(member(id("按钮1"), "高度"), num("2")); }, QString(),
        u("ZQ_SetHeight(%1, 2)").arg(mainButton));
    row(
        "the handler's window first, then the other windows",
        [] { return assign(member(id("标签9"), "启用"), bool_(true)); }, u("窗口2"),
        u("ZQ_SetEnabled(%1, true)").arg(window3Label));
    row(
        "three-state shortcut as one dotted name",
        [] { return assign(id("复选框1.三态"), bool_(true)); }, QString(),
        u("ZQ_SetCheckBoxThreeState(%1, true)").arg(mainCheckBox));
    row(
        "three-state shortcut, full-width name",
        [] { return assign(id("复选框1.ｔｒｉＳｔａｔｅ"), bool_(true)); }, QString(),
        u("ZQ_SetCheckBoxThreeState(%1, true)").arg(mainCheckBox));
    row(
        "three parts are no shortcut", [] { return assign(id("复选框1..三态"), bool_(true)); },
        QString(), u("_u590d_u9009_u68461_u002e_u002e_u4e09_u6001 = true"));
    row(
        "no such control for the shortcut", [] { return assign(id("未知.三态"), bool_(true)); },
        QString(), u("_u672a_u77e5_u002e_u4e09_u6001 = true"));
    row(
        "member that is no settable property",
        [] { return assign(member(id("计数器"), "值2"), num("1")); }, QString(),
        u("_u8ba1_u6570_u5668._u503c2 = 1"));
    row(
        "compound operator on a variable", [] { return assign(id("总数"), num("2"), "+="); },
        QString(), u("_u603b_u6570 += 2"));
}

void TestAssignments::assignment()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, handlerWindow);
    QFETCH(QString, expected);
    CodeGenerator translator;
    registerProject(translator);
    translator.currentHandlerObject = handlerWindow;
    const Tree node(build());
    QCOMPARE(translator.translatePropertyAssignment(node.get()), expected);
    QCOMPARE(translator.errors, QStringList());
}

void TestAssignments::onlyATarget()
{
    CodeGenerator translator;
    const Tree node(nodeOf(Parser::NodeAssignment, u("="), {id("a")}));
    QCOMPARE(translator.translatePropertyAssignment(node.get()), QString());
    QCOMPARE(translator.translatePropertyAssignment(nullptr), QString());
}

void TestAssignments::jsonElements()
{
    CodeGenerator translator;
    // 数据 = 解析JSON(文本1) makes 数据 a dictionary; the next string key sets an element.
    const Tree parse(assign(id("数据"), call("解析JSON", {id("文本1")})));
    QCOMPARE(translator.translatePropertyAssignment(parse.get()),
             u("_u6570_u636e = ZQ_ParseJsonToAny(_u6587_u672c1)"));
    QVERIFY(translator.jsonObjectVariables.contains(u("数据")));
    QVERIFY(translator.jsonObjectVariables.contains(u("_u6570_u636e")));

    const Tree set(assign(indexed(id("数据"), str("k")), id("v")));
    QCOMPARE(translator.translatePropertyAssignment(set.get()),
             u("ZQ_DictSet(_u6570_u636e, std::wstring(L\"k\"), ZQ_Any(zu_v))"));
    const Tree byNumber(assign(indexed(id("数据"), num("0")), num("1")));
    QCOMPARE(translator.translatePropertyAssignment(byNumber.get()),
             u("ZQ_ArrayAt(_u6570_u636e, 0) = 1"));
    // A variable never assigned JSON keeps the plain form, and so does a compound operator.
    const Tree other(assign(indexed(id("表"), str("k")), id("v")));
    QVERIFY(!translator.translatePropertyAssignment(other.get()).startsWith(u("ZQ_DictSet")));
    const Tree compound(assign(indexed(id("数据"), str("k")), id("v"), "+="));
    QVERIFY(!translator.translatePropertyAssignment(compound.get()).startsWith(u("ZQ_DictSet")));
}

void TestAssignments::elementStores_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *tag, const char *statements, const char *expected) {
        QTest::newRow(tag) << u(statements) << u(expected);
    };
    // A read gives a copy (ZQ_ArrayGet); a store goes through the element's reference.
    row("one dimension", "数组 a[] = [1, 2]\n    a[0] = 9",
        "    ZQ_ArrayAt(zu_a, 0) = 9; // ZQ_LINE:6");
    row("two dimensions", "数组 b[][] = [[1, 2], [3, 4]]\n    b[1][0] = 5",
        "    ZQ_ArrayAt(ZQ_ArrayAt(zu_b, 1), 0) = 5; // ZQ_LINE:6");
    row("a compound operator and a computed index",
        "数组 a[] = [1, 2]\n    整数 i = 0\n    a[i + 1] += 2",
        "    ZQ_ArrayAt(zu_a, (zu_i + 1)) += 2; // ZQ_LINE:7");
    row("a field of a user-class instance", "表 t = 表()\n    t.项[0] = \"x\"",
        "    ZQ_ArrayAt(zu_t._u9879, 0) = std::wstring(L\"x\"); // ZQ_LINE:6");
    row("an element read on the right", "数组 a[] = [1, 2]\n    a[1] = a[0]",
        "    ZQ_ArrayAt(zu_a, 1) = ZQ_ArrayGet(zu_a, 0); // ZQ_LINE:6");
    // A dictionary entry is set through the dictionary, not as an array element.
    row("a dictionary entry", "通用 d = 解析JSON(\"{}\")\n    d[\"k\"] = 1",
        "    ZQ_DictSet(zu_d, std::wstring(L\"k\"), ZQ_Any(1)); // ZQ_LINE:6");
}

void TestAssignments::elementStores()
{
    QFETCH(QString, statements);
    QFETCH(QString, expected);
    CodeGenerator translator;
    const ParsedProgram program = parseInto(
        translator, u("类 表 {\n    属性 数组 项\n}\n函数 f() {\n    ") + statements + u("\n}\n"));
    VERIFY_PARSED(program);
    const QStringList lines
        = translator.generateUserCode(program.root.get()).split(QLatin1Char('\n'));
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join('\n')));
    QVERIFY2(lines.contains(expected), qPrintable(lines.join('\n')));
}

void TestAssignments::socketsAreMoved_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two TCP clients")
        << u("TCP类") << u("TCP类") << u("_u5ba2_u6237_u7aef2 = std::move(_u5ba2_u6237_u7aef1)");
    QTest::newRow("two WebSocket clients")
        << u("WebSocket类") << u("WebSocket类")
        << u("_u5ba2_u6237_u7aef2 = std::move(_u5ba2_u6237_u7aef1)");
    QTest::newRow("different classes")
        << u("TCP类") << u("UDP类") << u("_u5ba2_u6237_u7aef2 = _u5ba2_u6237_u7aef1");
    QTest::newRow("timers are copied")
        << u("定时器类") << u("定时器类") << u("_u5ba2_u6237_u7aef2 = _u5ba2_u6237_u7aef1");
}

void TestAssignments::socketsAreMoved()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    CodeGenerator translator;
    // One under its sanitised name, one as written: both forms are looked up.
    translator.classInstanceTypes.insert(u("_u5ba2_u6237_u7aef2"), first);
    translator.classInstanceTypes.insert(u("客户端1"), second);
    const Tree node(assign(id("客户端2"), id("客户端1")));
    QCOMPARE(translator.translatePropertyAssignment(node.get()), expected);
}

void TestAssignments::userClassFields()
{
    CodeGenerator translator;
    registerProject(translator);
    translator.classRegistry.insert(u("学生"),
                                    {u("学生"),
                                     u("ZQ_User__u5b66_u751f_t"),
                                     {},
                                     {{u("姓名"), {u("姓名"), u("姓名"), u("wstring")}},
                                      {u("文本"), {u("文本"), u("文本"), u("wstring")}}}});
    translator.classInstanceTypes.insert(u("学生1"), u("学生"));
    // 按钮1 is a control and an instance: the instance's field wins, even when it is named
    // like a control property.
    translator.classInstanceTypes.insert(u("按钮1"), u("学生"));

    const Tree field(assign(member(id("学生1"), "姓名"), id("新名字")));
    QCOMPARE(translator.translatePropertyAssignment(field.get()),
             u("_u5b66_u751f1._u59d3_u540d = _u65b0_u540d_u5b57"));
    const Tree propertyNamed(assign(member(id("按钮1"), "文本"), num("1")));
    QCOMPARE(translator.translatePropertyAssignment(propertyNamed.get()),
             u("%1._u6587_u672c = 1").arg(mainButton));
    const Tree compound(assign(member(id("学生1"), "文本"), str("a"), "+="));
    QCOMPARE(translator.translatePropertyAssignment(compound.get()),
             u("_u5b66_u751f1._u6587_u672c += std::wstring(L\"a\")"));
    QCOMPARE(translator.errors, QStringList());

    // No such field: the control property table decides.
    const Tree width(assign(member(id("按钮1"), "宽度"), num("3")));
    QCOMPARE(translator.translatePropertyAssignment(width.get()),
             u("ZQ_SetWidth(%1, 3)").arg(mainButton));
    // A library class is no user class: its members go the control or plain way.
    translator.classRegistry.insert(u("网络"), {u("网络"), u("ZQ_HttpClass"), {}, {}});
    translator.varTypes.insert(u("请求"), u("网络"));
    const Tree library(assign(member(id("请求"), "地址"), id("a")));
    QCOMPARE(translator.translatePropertyAssignment(library.get()),
             u("_u8bf7_u6c42._u5730_u5740 = zu_a"));
}

void TestAssignments::literalRejected()
{
    CodeGenerator translator;
    registerProject(translator);
    // The value is translated even though the setter discards it.
    const Tree node(assign(member(id("按钮1"), "文本"), num("123")));
    node->line = 7;
    QCOMPARE(translator.translatePropertyAssignment(node.get()), QString());
    QCOMPARE(translator.errors,
             QStringList {
                 u("第 7 "
                   "行：「按钮1."
                   "文本」为文本类属性，不能使用整数字面量赋值（请使用引号字符串或表达式）。")});

    // Without a line on the assignment the target's, then the value's, then 1.
    translator.errors.clear();
    const Tree lineless(assign(member(id("按钮1"), "宽度"), str("宽")));
    QCOMPARE(translator.translatePropertyAssignment(lineless.get()), QString());
    QCOMPARE(translator.errors,
             QStringList {u("第 1 行：「按钮1.宽度」为数值类位置/尺寸属性，不能赋值为文本。")});
}

void TestAssignments::handleVariablesAreNoted()
{
    CodeGenerator translator;
    registerProject(translator);
    const Tree node(assign(member(member(id("窗口2"), "按钮1"), "高度"), num("9")));
    translator.translatePropertyAssignment(node.get());
    const Tree window(assign(member(id("主窗口"), "标题"), str("t")));
    QCOMPARE(translator.translatePropertyAssignment(window.get()),
             u("ZQ_SetTextStr(g_hWndMain, std::wstring(std::wstring(L\"t\")))"));
    QCOMPARE(translator.usedHandleVariables, (QSet<QString> {window2Button, u("g_hWndMain")}));
}

QTEST_GUILESS_MAIN(TestAssignments)
#include "tst_assignments.moc"
