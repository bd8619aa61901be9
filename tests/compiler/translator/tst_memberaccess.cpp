// Member access: window-qualified properties, handles, engine state, "#" constants, container
// sizes, control property words and the last-resort forms.

#include "codegenerator.h"
#include "memberaccess.h"
#include "programtesting.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

// The main window 主窗口 with 按钮1, 列表框1 and 文本框1, a window 窗口1 with its own 按钮1, an
// engine, an HTTP object and a timer.
void setUp(CodeGenerator &translator)
{
    // Both windows hold a 按钮1, so the handle in a row's result tells which window was searched:
    // the main window's is hwnd_u6309_u94ae1, and the one of 窗口1 carries its window's name in
    // front, hwnd_u7a97_u53e31_u6309_u94ae1.
    translator.addWindowSpec(u("主窗口"), QString(),
                             {component(ZQ::Button, u("按钮1")),
                              component(ZQ::ListBox, u("列表框1")),
                              component(ZQ::TextBox, u("文本框1"))},
                             true, true);
    translator.addWindowSpec(u("窗口1"), QString(), {component(ZQ::Button, u("按钮1"))}, false,
                             false);
    Parser::ClassInfo engine;
    engine.name = u("JS引擎类");
    engine.cppName = u("ZQ_JSEngine");
    // The registry maps 名称 to getName, and the access must become a call, getName(). 执行 is left
    // out of this class, so a row can show that an unlisted member is merely escaped and gets no
    // parentheses.
    engine.properties.insert(u("名称"), Parser::MemberInfo {u("名称"), u("getName"), u("文本")});
    Parser::ClassInfo esEngine;
    esEngine.name = u("JS_ES引擎类");
    esEngine.cppName = u("ZQ_JSES_Engine");
    translator.classRegistry.insert(engine.name, engine);
    translator.classRegistry.insert(esEngine.name, esEngine);
    // The two engines are made known in different ways: 引擎 as a class instance, ｅｓ only by its
    // variable type. Access to engine state must work with either, so both ways need a row. The
    // full-width letters are kept and escaped as _uff45_uff53.
    translator.classInstanceTypes.insert(u("引擎"), u("JS引擎类"));
    translator.varTypes.insert(u("ｅｓ"), u("JS_ES引擎类"));
    translator.classInstanceTypes.insert(u("网页"), u("HTTP类"));
    translator.classInstanceTypes.insert(u("计时"), u("定时器类"));
}

// Each Chinese character becomes _u and four hex digits, while an ASCII digit stays as it is. The
// final 1 is therefore the digit of 按钮1 and no part of a code.
const QString button = QStringLiteral("hwnd_u6309_u94ae1");

} // namespace

// Two levels are tested: members() gives hand-built trees straight to translateMemberAccess(),
// which also reaches trees that no source would give, and editorPropertyNames() goes from source
// text to the translated last expression.
class TestMemberAccess : public QObject
{
    Q_OBJECT

private slots:
    void members_data();
    void members();
    void names();
    void editorPropertyNames_data();
    void editorPropertyNames();
};

void TestMemberAccess::members_data()
{
    // A row keeps a function that builds the tree, not the tree itself, so members() makes and
    // holds its own tree when the row runs.
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, TreeBuilder build, const QString &expected) {
        QTest::newRow(name) << build << expected;
    };
    // The builder keeps the two pointers and runs only after members_data() has returned. Both
    // must therefore be string literals; a pointer into a temporary would be dangling by then.
    const auto of = [](const char *object, const char *name) {
        return TreeBuilder([object, name] { return member(id(object), name); });
    };

    row(
        "no children", [] { return nodeOf(Parser::NodeMember, u("标题")); }, QString());
    row(
        "a window's control property", [] { return member(member(id("窗口1"), "按钮1"), "标题"); },
        u("ZQ_GetText(hwnd_u7a97_u53e31_u6309_u94ae1)"));
    // An unknown window is no error at this level: the whole chain is escaped name by name, and
    // members() still expects an empty error list.
    row(
        "an unknown window's control", [] { return member(member(id("窗口9"), "按钮1"), "标题"); },
        u("_u7a97_u53e39._u6309_u94ae1._u6807_u9898"));

    row("the main window's handle", of("主窗口", "HWND"), u("(intptr_t)(g_hWndMain)"));
    row("a control's handle", of("按钮1", "句柄"), u("(intptr_t)(") + button + u(")"));
    // Names of ASCII letters get the prefix zu_, Chinese names only their escapes. With no control
    // behind v, hwnd is an ordinary member and gets the prefix too.
    row("a plain variable has no handle", of("v", "hwnd"), u("zu_v.zu_hwnd"));

    // The blanks around 版本 must be dropped before the name is compared, or the access would fall
    // through to the escaped form.
    row("engine version", of("引擎", " 版本 "), u("_u5f15_u64ce.getVersion()"));
    row("engine known by its type", of("ｅｓ", "错误信息"), u("_uff45_uff53.getError()"));
    row("engine property", of("引擎", "名称"), u("_u5f15_u64ce.getName()"));
    row("engine method name", of("引擎", "执行"), u("_u5f15_u64ce._u6267_u884c"));

    row("a constant member replaces the access", of("x", "#信息"), u("ZQ_ICON_INFO"));
    row("container length", of("arr", "Length"), u("zu_arr.size()"));
    // Length and COUNT are found whatever their case. setUp() declares no type for arr, so a named
    // object is enough; the next row shows that an expression such as a + b is not.
    row("container count", of("arr", "COUNT"), u("zu_arr.size()"));
    row(
        "no container without a name", [] { return member(bin("+", id("a"), id("b")), "length"); },
        u("(zu_a + zu_b).zu_length"));

    row("a text property", of("按钮1", "标题"), u("ZQ_GetText(") + button + u(")"));
    row("a property of a plain variable", of("v", "标题"), u("zu_v._u6807_u9898"));
    row("left", of("按钮1", "左边"), u("ZQ_GetX(") + button + u(")"));
    row("the letter X", of("按钮1", " X "), u("ZQ_GetX(") + button + u(")"));
    row("the letter y", of("按钮1", "y"), u("ZQ_GetY(") + button + u(")"));
    // The Chinese words and the single letters X and Y are the property words here. Left is passed
    // on as written, without the prefix zu_ that a member of a plain variable gets.
    row("English names are no property words", of("按钮1", "Left"), button + u(".Left"));
    row("selected index", of("列表框1", "选中项索引"),
        u("ZQ_GetSelectedIndex(hwnd_u5217_u8868_u68461)"));
    row("current selection", of("列表框1", "当前选中项"),
        u("ZQ_GetSelectedIndex(hwnd_u5217_u8868_u68461)"));
    // The text is read in two steps, the selected index first and then the item at that index, so
    // the handle appears twice in the result.
    row("current text", of("列表框1", "当前文本"),
        u("ZQ_GetComboOrListItemText(hwnd_u5217_u8868_u68461, "
          "ZQ_GetSelectedIndex(hwnd_u5217_u8868_u68461))"));
    row("check state", of("按钮1", "选中状态"), u("ZQ_GetCheckState(") + button + u(")"));
    row("full screen", of("主窗口", "是否全屏"),
        u("(bool)(GetWindowLongW(g_hWndMain, GWL_STYLE) == WS_POPUP && IsZoomed(g_hWndMain))"));
    row("step", of("按钮1", "步进值"), u("ZQ_GetStep(") + button + u(")"));
    // _u5bbd_u5ea6 is the escaped form of 宽度. A name that arrives already escaped has to find the
    // same property as the plain word.
    row("an escaped word", of("按钮1", "_u5bbd_u5ea6"), u("ZQ_GetWidth(") + button + u(")"));
    row("a member containing a word", of("按钮1", "文本颜色"),
        button + u("._u6587_u672c_u989c_u8272"));
    // 宽度值 begins with the property word 宽度, as 文本颜色 begins with 文本. Only the whole name may match;
    // a search by prefix would turn both into a getter of the wrong property.
    row("a longer word", of("按钮1", "宽度值"), button + u("._u5bbd_u5ea6_u503c"));
    // No property follows the control's name here, so the access stays a member of the window's
    // own handle variable.
    row("a control of a window read as a value", of("窗口1", "文本框1"),
        u("g_hWnd__u7a97_u53e31._u6587_u672c_u68461"));
    row("a library object's data member", of("网页", "状态码"),
        u("_u7f51_u9875._u72b6_u6001_u7801"));
    // The timer's table gives isRunning and the access adds no parentheses, unlike the engine's
    // getters above.
    row("a timer member", of("计时", "是否运行"), u("_u8ba1_u65f6.isRunning"));
    // An empty name would leave a bare dot at the end of the expression, so a placeholder name is
    // written.
    row("an empty member", of("按钮1", ""), button + u(".unnamed"));
}

void TestMemberAccess::members()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    CodeGenerator translator;
    setUp(translator);
    const Tree tree(build());
    QCOMPARE(translator.translateMemberAccess(tree.get()), expected);
    // Unknown windows, members and variables are all among the rows, so this also checks that
    // member access falls back silently.
    QCOMPARE(translator.errors, QStringList());
}

void TestMemberAccess::names()
{
    QVERIFY(isTimerClassName(u("定时器类")));
    QVERIFY(!isTimerClassName(QString()));
    // The class name has to match whole: 定时器 without 类 is no timer class.
    QVERIFY(!isTimerClassName(u("定时器")));
    QCOMPARE(timerMemberCppName(u("启动")), u("start"));
    QCOMPARE(timerMemberCppName(u("停止")), u("stop"));
    QCOMPARE(timerMemberCppName(u("是否运行")), u("isRunning"));
    // An empty result is the sign for a name the timer table lacks, here 暂停, which callers can
    // test for.
    QCOMPARE(timerMemberCppName(u("暂停")), QString());
    QCOMPARE(timerMemberCppName(QString()), QString());
    // Full-width letters are folded to their ASCII forms before comparing, but case is kept, as
    // the next line shows.
    QVERIFY(equalsNormalizedUtf8(u("text"), "ｔｅｘｔ"));
    QVERIFY(!equalsNormalizedUtf8(u("Text"), "text"));
}

// The names the editor offers for properties the runtime keeps, read and set; a control's
// name and its design context menu are the design's texts.
void TestMemberAccess::editorPropertyNames_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("expected");
    const QString button = u("hwnd_u6309_u94ae1");
    QTest::newRow("a font's name")
        << u("    输出(按钮1.字体名称)")
        << u("ZQ_Print(ZQ_ToOutputStr(ZQ_GetFontName(") + button + u(")))");
    // The same property word on the left of an assignment selects the setter, with the assigned
    // value as its second argument.
    QTest::newRow("set by the same name")
        << u("    按钮1.字体名称 = \"宋体\"")
        << u("ZQ_SetFontName(") + button + u(", std::wstring(L\"宋体\"))");
    QTest::newRow("a tooltip read")
        << u("    输出(文本框1.提示文本)")
        << u("ZQ_Print(ZQ_ToOutputStr(ZQ_GetTooltip(hwnd_u6587_u672c_u68461)))");
    QTest::newRow("a window's topmost state")
        << u("    输出(主窗口.置顶)")
        << u("ZQ_Print(ZQ_ToOutputStr((bool)(GetWindowLongW(g_hWndMain, GWL_EXSTYLE) & "
             "WS_EX_TOPMOST)))");
    QTest::newRow("a label's image") << u("    输出(标签1.背景图片)")
                                     << u("ZQ_Print(ZQ_ToOutputStr(ZQ_GetControlBackgroundImage("
                                          "hwnd_u6807_u7b7e1)))");
    QTest::newRow("the control's design name")
        << u("    输出(按钮1.名称)")
        << u("ZQ_Print(ZQ_ToOutputStr(std::wstring(L\"\\u6309\\u94ae1\")))");
    // The result is the name of the window's own component, Form, not 主窗口, by which the source
    // addresses it. editorPropertyNames() gives the two different names so that this can be seen.
    QTest::newRow("a window record's id")
        << u("    输出(主窗口.名称)") << u("ZQ_Print(ZQ_ToOutputStr(std::wstring(L\"Form\")))");
    // The JSON's quotation marks are escaped once more for the C++ literal; without that the
    // literal would end at the first of them.
    QTest::newRow("the design context menu as its JSON text")
        << u("    输出(标签1.设计右键菜单)")
        << u("ZQ_Print(ZQ_ToOutputStr(std::wstring(L\"{\\\"items\\\":[]}\")))");
    // A name only part of which is a property word stays no property.
    QTest::newRow("a longer name")
        << u("    输出(按钮1.字体名称2)")
        << u("ZQ_Print(ZQ_ToOutputStr(") + button + u("._u5b57_u4f53_u540d_u79f02))");
}

void TestMemberAccess::editorPropertyNames()
{
    QFETCH(QString, statements);
    QFETCH(QString, expected);
    CodeGenerator translator;
    translator.addWindowSpec(
        u("主窗口"), u("ui/主窗口.zui"),
        {component(ZQ::Window, u("Form")), component(ZQ::Button, u("按钮1")),
         component(ZQ::TextBox, u("文本框1")),
         component(ZQ::Label, u("标签1"), {{u("designContextMenu"), u("{\"items\":[]}")}})},
        true, true);
    QStringList messages;
    QCOMPARE(translatedLastExpression(translator, statements, &messages), expected);
    QCOMPARE(messages, QStringList());
}

QTEST_GUILESS_MAIN(TestMemberAccess)
#include "tst_memberaccess.moc"
