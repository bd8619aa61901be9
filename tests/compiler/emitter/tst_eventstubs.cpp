// The event stubs of section "// Event handler implementations": which Z++ handler each stub
// finds through the control's aliases and the event-name chains, how it forwards the event's
// values, what it does without a handler; the main window's events and the secondary windows'
// creation events.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "designprogram.h"
#include "emitrun.h"

#include <QTextStream>
#include <QtTest>

using namespace TranslatorTesting;
using Win32Emitter::EmitRun;

namespace {

using Definitions = QMap<QString, QString>;

// A handler definition as the translator writes it, for a dotted name.
QString definitionOf(const char *function, const char *result = "void")
{
    return u("%1 %2() {\n}\n").arg(QLatin1String(result), QLatin1String(function));
}

QString eventSection(const QList<CompilerWindowBuildSpec> &windows, const Definitions &definitions,
                     const MainContextMenus &menus = {})
{
    CodeGenerator translator;
    for (const CompilerWindowBuildSpec &spec : windows)
        translator.addWindowSpec(spec.windowName, QString(), spec.components, spec.isMainWindow,
                                 spec.isMainWindow);
    EmitRun run = DesignProgram::startRun(translator);
    run.handlerDefinitions = definitions;
    run.mainContextMenus = menus;
    QString text;
    QTextStream out(&text);
    translator.emitEventHandlers(out, run);
    out.flush();
    return text;
}

QString mainOnly(const QList<ZQ::DesignComponent> &components, const Definitions &definitions)
{
    QList<ZQ::DesignComponent> all {component(ZQ::Window, u("主窗口"))};
    all << components;
    return eventSection({window(u("主窗口"), all, true)}, definitions);
}

// The stub that begins with `head` (up to its closing brace), or an empty text.
QString stub(const QString &section, const QString &head)
{
    const int start = section.indexOf(head);
    if (start < 0)
        return QString();
    const int end = section.indexOf(QLatin1String("\n}\n"), start);
    return section.mid(start, end + 3 - start);
}

const char *const noWindowHandlers = R"(
void On_MainWindow_Create() {
    // no handler
}

void On_MainWindow_Close() {
    // no handler
}

bool On_MainWindow_CloseQuery() {
    return true;
}

void On_MainWindow_Resize(int _ZQ_width, int _ZQ_height) {
    int _u5bbd_u5ea6 = _ZQ_width;
    int _u9ad8_u5ea6 = _ZQ_height;
    // no handler
}

void On_MainWindow_Move(int _ZQ_x, int _ZQ_y) {
    int _u5de6_u8fb9 = _ZQ_x;
    int _u9876_u8fb9 = _ZQ_y;
    // no handler
}

void On_MainWindow_KeyDown(int _ZQ_keyCode) {
    int _u952e_u7801 = _ZQ_keyCode;
    // no handler
}

void On_MainWindow_KeyUp(int _ZQ_keyCode) {
    int _u952e_u7801 = _ZQ_keyCode;
    // no handler
}

void On_MainWindow_MouseDown(int _ZQ_x, int _ZQ_y, int _ZQ_button) {
    int _u6a2a_u5750_u6807 = _ZQ_x;
    int _u7eb5_u5750_u6807 = _ZQ_y;
    int _u6309_u94ae = _ZQ_button;
    // no handler
}

void On_MainWindow_MouseUp(int _ZQ_x, int _ZQ_y, int _ZQ_button) {
    int _u6a2a_u5750_u6807 = _ZQ_x;
    int _u7eb5_u5750_u6807 = _ZQ_y;
    int _u6309_u94ae = _ZQ_button;
    // no handler
}

void On_MainWindow_MouseMove(int _ZQ_x, int _ZQ_y, int _ZQ_button) {
    int _u6a2a_u5750_u6807 = _ZQ_x;
    int _u7eb5_u5750_u6807 = _ZQ_y;
    int _u6309_u94ae = _ZQ_button;
    // no handler
}

void On_MainWindow_MouseWheel(int _ZQ_x, int _ZQ_y, int _ZQ_delta) {
    int _u6a2a_u5750_u6807 = _ZQ_x;
    int _u7eb5_u5750_u6807 = _ZQ_y;
    int _u6eda_u52a8_u91cf = _ZQ_delta;
    // no handler
}

void On_MainWindow_Timer() {
    // no handler
}

void On_MainWindow_GotFocus() {
    // no handler
}

void On_MainWindow_LostFocus() {
    // no handler
}

void On_MainWindow_Activate() {
    // no handler
}

void On_MainWindow_Deactivate() {
    // no handler
}

void On_MainWindow_CustomEvent(int _ZQ_eventId, int _ZQ_param1, int _ZQ_param2) {
    int _u4e8b_u4ef6_u7f16_u53f7 = _ZQ_eventId;
    int _u53c2_u65701 = _ZQ_param1;
    int _u53c2_u65702 = _ZQ_param2;
    // no handler
}

void On_MainWindow_ReceiveText(const std::wstring& _ZQ_text) {
    const std::wstring& _u5185_u5bb9 = _ZQ_text;
    // no handler
}

// window events
void ZQ_CallWindowCreateEvent(const std::wstring& name) {
}

)";

const char *const buttonWithoutHandlers = R"(
void On_zu_btn_Click() {
    // no handler
}

void On_zu_btn_DoubleClick() {
}

void On_zu_btn_MouseEnter() {
}

void On_zu_btn_MouseLeave() {
}

void On_zu_btn_GotFocus() {
}

void On_zu_btn_LostFocus() {
}

void On_zu_btn_MouseDown(int _ZQ_x, int _ZQ_y, int _ZQ_button) {
    int _u6a2a_u5750_u6807 = _ZQ_x; int _u7eb5_u5750_u6807 = _ZQ_y; int _u6309_u94ae = _ZQ_button;
}

void On_zu_btn_MouseUp(int _ZQ_x, int _ZQ_y, int _ZQ_button) {
    int _u6a2a_u5750_u6807 = _ZQ_x; int _u7eb5_u5750_u6807 = _ZQ_y; int _u6309_u94ae = _ZQ_button;
}

void On_zu_btn_MouseMove(int _ZQ_x, int _ZQ_y, int _ZQ_button) {
    int _u6a2a_u5750_u6807 = _ZQ_x; int _u7eb5_u5750_u6807 = _ZQ_y; int _u6309_u94ae = _ZQ_button;
}

void On_zu_btn_KeyDown(int _ZQ_keyCode) {
    int _u952e_u7801 = _ZQ_keyCode;
}

void On_zu_btn_KeyUp(int _ZQ_keyCode) {
    int _u952e_u7801 = _ZQ_keyCode;
}

void On_zu_btn_DropDownMenu() {
}

)";

} // namespace

class TestEventStubs : public QObject
{
    Q_OBJECT

private slots:
    void designWithoutHandlers();
    void controlHandlers_data();
    void controlHandlers();
    void definitionsWrittenOnce();
    void windowEvents_data();
    void windowEvents();
    void flexLayout_data();
    void flexLayout();
    void secondaryWindows();
    void contextMenuItems();
};

void TestEventStubs::designWithoutHandlers()
{
    const QString section = mainOnly({component(ZQ::Button, u("btn"))}, {});
    QCOMPARE(section, text(noWindowHandlers) + text(buttonWithoutHandlers));
}

void TestEventStubs::controlHandlers_data()
{
    QTest::addColumn<QList<ZQ::DesignComponent>>("components");
    QTest::addColumn<Definitions>("definitions");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("expected");

    const auto click = [](const char *control, const char *call) {
        return u("void On_%1_Click() {\n    %2();\n}\n").arg(u(control), u(call));
    };

    // 单击 is tried over every alias before 点击 is.
    QTest::newRow("单击 under the caption before 点击 under the id")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("按钮1"), {{u("text"), u("确定")}})}
        << Definitions {{u("按钮1.点击"), definitionOf("_u6309_u94ae1_u002e_u70b9_u51fb")},
                        {u("确定.单击"), definitionOf("_u786e_u5b9a_u002e_u5355_u51fb")}}
        << u("void On__u6309_u94ae1_Click()")
        << click("_u6309_u94ae1", "_u786e_u5b9a_u002e_u5355_u51fb");
    QTest::newRow("点击 when no alias has 单击")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("按钮1"))}
        << Definitions {{u("按钮1.点击"), definitionOf("_u6309_u94ae1_u002e_u70b9_u51fb")}}
        << u("void On__u6309_u94ae1_Click()")
        << click("_u6309_u94ae1", "_u6309_u94ae1_u002e_u70b9_u51fb");
    // A check box's click handler is 点击: 单击 is not looked up.
    QTest::newRow("a check box answers to 点击 only")
        << QList<ZQ::DesignComponent> {component(ZQ::CheckBox, u("复选框1"))}
        << Definitions {{u("复选框1.单击"), definitionOf("_u590d_u9009_u68461_u002e_u5355_u51fb")},
                        {u("复选框1.点击"), definitionOf("_u590d_u9009_u68461_u002e_u70b9_u51fb")}}
        << u("void On__u590d_u9009_u68461_Click()")
        << click("_u590d_u9009_u68461", "_u590d_u9009_u68461_u002e_u70b9_u51fb");
    QTest::newRow("a radio button to 点击 without 单击")
        << QList<ZQ::DesignComponent> {component(ZQ::RadioButton, u("单选框1"))}
        << Definitions {{u("单选框1.点击"), definitionOf("_u5355_u9009_u68461_u002e_u70b9_u51fb")}}
        << u("void On__u5355_u9009_u68461_Click()")
        << click("_u5355_u9009_u68461", "_u5355_u9009_u68461_u002e_u70b9_u51fb");
    QTest::newRow("the second button answers to 按钮2")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("a")), component(ZQ::Button, u("b"))}
        << Definitions {{u("按钮2.单击"), definitionOf("_u6309_u94ae2_u002e_u5355_u51fb")}}
        << u("void On_zu_b_Click()") << click("zu_b", "_u6309_u94ae2_u002e_u5355_u51fb");
    QTest::newRow("按钮2 is another component's id")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("a")), component(ZQ::Button, u("b")),
                                       component(ZQ::Label, u("按钮2"))}
        << Definitions {{u("按钮2.单击"), definitionOf("_u6309_u94ae2_u002e_u5355_u51fb")}}
        << u("void On_zu_b_Click()") << u("void On_zu_b_Click() {\n    // no handler\n}\n");
    // The NFKC key leads back to the name as written, whose function the stub calls.
    QTest::newRow("full-width object name")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("btn"))}
        << Definitions {{u("ｂｔｎ.单击"), definitionOf("_uff42_uff54_uff4e_u002e_u5355_u51fb")},
                        {u("btn.单击"), definitionOf("_uff42_uff54_uff4e_u002e_u5355_u51fb")}}
        << u("void On_zu_btn_Click()") << click("zu_btn", "_uff42_uff54_uff4e_u002e_u5355_u51fb");
    QTest::newRow("a label's caption")
        << QList<ZQ::DesignComponent> {component(ZQ::Label, u("lbl"), {{u("text"), u(" 确定 ")}})}
        << Definitions {{u("确定.单击"), definitionOf("_u786e_u5b9a_u002e_u5355_u51fb")}}
        << u("void On_zu_lbl_Click()") << click("zu_lbl", "_u786e_u5b9a_u002e_u5355_u51fb");
    QTest::newRow("滑块按下 when there is no 滑块移动")
        << QList<ZQ::DesignComponent> {component(ZQ::Slider, u("滑块1"))}
        << Definitions {{u("滑块1.滑块按下"),
                         definitionOf("_u6ed1_u57571_u002e_u6ed1_u5757_u6309_u4e0b")}}
        << u("void On__u6ed1_u57571_ThumbTrack(")
        << u("void On__u6ed1_u57571_ThumbTrack(int _value) {\n"
             "    int _u5f53_u524d_u503c = _value;\n"
             "    _u6ed1_u57571_u002e_u6ed1_u5757_u6309_u4e0b(_u5f53_u524d_u503c);\n}\n");
    QTest::newRow("滑块移动 wins over 滑块按下")
        << QList<ZQ::DesignComponent> {component(ZQ::Slider, u("滑块1"))}
        << Definitions {{u("滑块1.滑块按下"),
                         definitionOf("_u6ed1_u57571_u002e_u6ed1_u5757_u6309_u4e0b")},
                        {u("滑块1.滑块移动"),
                         definitionOf("_u6ed1_u57571_u002e_u6ed1_u5757_u79fb_u52a8")}}
        << u("void On__u6ed1_u57571_ThumbTrack(")
        << u("void On__u6ed1_u57571_ThumbTrack(int _value) {\n"
             "    int _u5f53_u524d_u503c = _value;\n"
             "    _u6ed1_u57571_u002e_u6ed1_u5757_u79fb_u52a8(_u5f53_u524d_u503c);\n}\n");
    QTest::newRow("tree begin-edit handler decides")
        << QList<ZQ::DesignComponent> {component(ZQ::TreeView, u("t"))}
        << Definitions {{u("t.开始编辑"),
                         definitionOf("zu_t_u002e_u5f00_u59cb_u7f16_u8f91", "bool")}}
        << u("bool On_zu_t_BeginLabelEdit(")
        << u("bool On_zu_t_BeginLabelEdit(HTREEITEM _ZQ_hItem) {\n"
             "    intptr_t _u8282_u70b9 = (intptr_t)_ZQ_hItem;\n"
             "    return (bool)zu_t_u002e_u5f00_u59cb_u7f16_u8f91(_u8282_u70b9);\n}\n");
    QTest::newRow("tree editing allowed without a handler")
        << QList<ZQ::DesignComponent> {component(ZQ::TreeView, u("t"))} << Definitions {}
        << u("bool On_zu_t_BeginLabelEdit(")
        << u("bool On_zu_t_BeginLabelEdit(HTREEITEM _ZQ_hItem) {\n"
             "    intptr_t _u8282_u70b9 = (intptr_t)_ZQ_hItem;\n"
             "    // no handler (allow by default)\n    return true;\n}\n");
    QTest::newRow("tree right click")
        << QList<ZQ::DesignComponent> {component(ZQ::TreeView, u("t"))} << Definitions {}
        << u("void On_zu_t_RightClick(")
        << u("void On_zu_t_RightClick(HTREEITEM _ZQ_hItem, int _ZQ_x, int _ZQ_y) {\n"
             "    intptr_t _u8282_u70b9 = (intptr_t)_ZQ_hItem;\n"
             "    int _X = _ZQ_x;\n    int _Y = _ZQ_y;\n    (void)_X; (void)_Y;\n"
             "    // no handler\n}\n");
    QTest::newRow("list view key down without a handler")
        << QList<ZQ::DesignComponent> {component(ZQ::ListView, u("lv"))} << Definitions {}
        << u("void On_zu_lv_KeyDown(")
        << u("void On_zu_lv_KeyDown(int _ZQ_vkey) {\n    int _u952e_u7801 = _ZQ_vkey;\n"
             "    (void)_u952e_u7801;\n    // no handler\n}\n");
    QTest::newRow("tab-changing handler may veto")
        << QList<ZQ::DesignComponent> {component(ZQ::TabWidget, u("tabs"))}
        << Definitions {{u("选项卡1.选项卡切换前"),
                         definitionOf(
                             "_u9009_u9879_u53611_u002e_u9009_u9879_u5361_u5207_u6362_u524d",
                             "bool")}}
        << u("bool On_zu_tabs_TabChanging(")
        << u("bool On_zu_tabs_TabChanging(int _ZQ_oldTab, int _ZQ_newTab) {\n"
             "    int _u65e7_u9875 = _ZQ_oldTab;\n    int _u65b0_u9875 = _ZQ_newTab;\n"
             "    return "
             "_u9009_u9879_u53611_u002e_u9009_u9879_u5361_u5207_u6362_u524d(_u65e7_u9875, "
             "_u65b0_u9875);\n}\n");
    QTest::newRow("tab change allowed without a handler")
        << QList<ZQ::DesignComponent> {component(ZQ::TabWidget, u("tabs"))} << Definitions {}
        << u("bool On_zu_tabs_TabChanging(")
        << u("bool On_zu_tabs_TabChanging(int _ZQ_oldTab, int _ZQ_newTab) {\n"
             "    int _u65e7_u9875 = _ZQ_oldTab;\n    int _u65b0_u9875 = _ZQ_newTab;\n"
             "    (void)_u65e7_u9875; (void)_u65b0_u9875;\n    return true;\n}\n");
    QTest::newRow("list box selection and click handlers")
        << QList<ZQ::DesignComponent> {component(ZQ::ListBox, u("列表框1"))}
        << Definitions {{u("列表框1.选择改变"),
                         definitionOf("_u5217_u8868_u68461_u002e_u9009_u62e9_u6539_u53d8")},
                        {u("列表框1.单击"), definitionOf("_u5217_u8868_u68461_u002e_u5355_u51fb")}}
        << u("void On__u5217_u8868_u68461_SelectChange(")
        << u("void On__u5217_u8868_u68461_SelectChange(int _currentIndex, const std::wstring& "
             "_currentText) {\n"
             "    int _u5f53_u524d_u7d22_u5f15 = _currentIndex;\n"
             "    const std::wstring& _u5f53_u524d_u6587_u672c = _currentText;\n"
             "    (void)_u5f53_u524d_u7d22_u5f15; (void)_u5f53_u524d_u6587_u672c;\n"
             "    ZQ_InvokeListBoxEventCompat(&_u5217_u8868_u68461_u002e_u9009_u62e9_u6539_u53d8, "
             "_u5f53_u524d_u7d22_u5f15, _u5f53_u524d_u6587_u672c);\n"
             "    _u5217_u8868_u68461_u002e_u5355_u51fb();\n}\n");
    QTest::newRow("text box change under 内容改变")
        << QList<ZQ::DesignComponent> {component(ZQ::TextBox, u("文本框1"))}
        << Definitions {{u("文本框1.内容改变"),
                         definitionOf("_u6587_u672c_u68461_u002e_u5185_u5bb9_u6539_u53d8")}}
        << u("void On__u6587_u672c_u68461_TextChange()")
        << u("void On__u6587_u672c_u68461_TextChange() {\n    "
             "_u6587_u672c_u68461_u002e_u5185_u5bb9_u6539_u53d8();\n}\n");
}

void TestEventStubs::controlHandlers()
{
    QFETCH(QList<ZQ::DesignComponent>, components);
    QFETCH(Definitions, definitions);
    QFETCH(QString, head);
    QFETCH(QString, expected);
    QCOMPARE(stub(mainOnly(components, definitions), head), expected);
}

void TestEventStubs::definitionsWrittenOnce()
{
    const QString definition = definitionOf("_uff42_uff54_uff4e_u002e_u5355_u51fb");
    const QString other = definitionOf("z");
    const QString section = mainOnly(
        {}, {{u("ｂｔｎ.单击"), definition}, {u("btn.单击"), definition}, {u("z.单击"), other}});
    // In key order, each definition followed by an empty line, before the window events.
    QVERIFY(section.startsWith(definition + u("\n") + other + u("\n")
                               + u("void On_MainWindow_Create()")));
    QCOMPARE(section.count(u("_uff42_uff54_uff4e_u002e_u5355_u51fb() {")), 1);
}

void TestEventStubs::windowEvents_data()
{
    QTest::addColumn<Definitions>("definitions");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("expected");

    const QString resizeHead = u("void On_MainWindow_Resize(");
    const auto resize = [](const char *call) {
        return u("void On_MainWindow_Resize(int _ZQ_width, int _ZQ_height) {\n"
                 "    int _u5bbd_u5ea6 = _ZQ_width;\n    int _u9ad8_u5ea6 = _ZQ_height;\n"
                 "    %1(_u5bbd_u5ea6, _u9ad8_u5ea6);\n}\n")
            .arg(u(call));
    };
    QTest::newRow("主窗.尺寸改变 before 主窗口.大小改变")
        << Definitions {{u("主窗.尺寸改变"),
                         definitionOf("_u4e3b_u7a97_u002e_u5c3a_u5bf8_u6539_u53d8")},
                        {u("主窗口.大小改变"),
                         definitionOf("_u4e3b_u7a97_u53e3_u002e_u5927_u5c0f_u6539_u53d8")}}
        << resizeHead << resize("_u4e3b_u7a97_u002e_u5c3a_u5bf8_u6539_u53d8");
    QTest::newRow("大小改变 when no alias has 尺寸改变")
        << Definitions {{u("主窗口.大小改变"),
                         definitionOf("_u4e3b_u7a97_u53e3_u002e_u5927_u5c0f_u6539_u53d8")}}
        << resizeHead << resize("_u4e3b_u7a97_u53e3_u002e_u5927_u5c0f_u6539_u53d8");
    QTest::newRow("a close query with a result can veto")
        << Definitions {{u("主窗口.关闭询问"),
                         definitionOf("_u4e3b_u7a97_u53e3_u002e_u5173_u95ed_u8be2_u95ee", "bool")}}
        << u("bool On_MainWindow_CloseQuery()")
        << u("bool On_MainWindow_CloseQuery() {\n"
             "    return _u4e3b_u7a97_u53e3_u002e_u5173_u95ed_u8be2_u95ee();\n    return "
             "true;\n}\n");
    QTest::newRow("a close query without a result cannot")
        << Definitions {{u("主1.关闭询问"), definitionOf("_u4e3b1_u002e_u5173_u95ed_u8be2_u95ee")}}
        << u("bool On_MainWindow_CloseQuery()")
        << u("bool On_MainWindow_CloseQuery() {\n"
             "    _u4e3b1_u002e_u5173_u95ed_u8be2_u95ee();\n    return true;\n}\n");
    QTest::newRow("receive text")
        << Definitions {{u("主窗口.接收文本"),
                         definitionOf("_u4e3b_u7a97_u53e3_u002e_u63a5_u6536_u6587_u672c")}}
        << u("void On_MainWindow_ReceiveText(")
        << u("void On_MainWindow_ReceiveText(const std::wstring& _ZQ_text) {\n"
             "    const std::wstring& _u5185_u5bb9 = _ZQ_text;\n"
             "    _u4e3b_u7a97_u53e3_u002e_u63a5_u6536_u6587_u672c(_u5185_u5bb9);\n}\n");
    // The window is called 设置, yet its events answer to 主窗口, 主窗 and 主1 only.
    QTest::newRow("creation under 主窗口")
        << Definitions {{u("主窗口.创建完毕"),
                         definitionOf("_u4e3b_u7a97_u53e3_u002e_u521b_u5efa_u5b8c_u6bd5")}}
        << u("void On_MainWindow_Create()")
        << u("void On_MainWindow_Create() {\n    "
             "_u4e3b_u7a97_u53e3_u002e_u521b_u5efa_u5b8c_u6bd5();\n}\n");
}

void TestEventStubs::windowEvents()
{
    QFETCH(Definitions, definitions);
    QFETCH(QString, head);
    QFETCH(QString, expected);
    const QString section
        = eventSection({window(u("设置"), {component(ZQ::Window, u("设置"))}, true)}, definitions);
    QCOMPARE(stub(section, head), expected);
}

void TestEventStubs::flexLayout_data()
{
    QTest::addColumn<QVariantMap>("window");
    QTest::addColumn<QString>("create");
    QTest::addColumn<QString>("resize");

    const QString plainCreate = u("void On_MainWindow_Create() {\n    // no handler\n}\n");
    const auto resize = [](const char *tail) {
        return u("void On_MainWindow_Resize(int _ZQ_width, int _ZQ_height) {\n"
                 "    int _u5bbd_u5ea6 = _ZQ_width;\n    int _u9ad8_u5ea6 = _ZQ_height;\n"
                 "    // no handler\n    if (hwnd_zu_tabs) "
                 "ZQ_Tab_ResizePanels(hwnd_zu_tabs);\n%1}\n")
            .arg(u(tail));
    };
    const char *const flexResize = "#ifdef TAITANK_AVAILABLE\n"
                                   "    ZQ_ApplyFlexLayout(g_hWndMain);\n#endif\n";
    const auto create = [](const char *settings, const char *margins) {
        return u("void On_MainWindow_Create() {\n    // no handler\n"
                 "#ifdef TAITANK_AVAILABLE\n    // Flex layout of the design (generated)\n"
                 "    ZQ_EnableFlexLayout(g_hWndMain);\n%1%2"
                 "    ZQ_ApplyFlexLayout(g_hWndMain);\n#endif // TAITANK_AVAILABLE\n}\n")
            .arg(u(settings), u(margins));
    };

    QTest::newRow("flex off") << QVariantMap {} << plainCreate << resize("");
    // The gap goes before every member but the first, as the designer lays it out.
    QTest::newRow("defaults: a column, the gap above the second member")
        << QVariantMap {{u("flexLayout"), true}}
        << create("    ZQ_SetFlexDirection(g_hWndMain, 1);\n"
                  "    ZQ_SetJustifyContent(g_hWndMain, 0);\n"
                  "    ZQ_SetAlignItems(g_hWndMain, 0);\n"
                  "    ZQ_SetPadding(g_hWndMain, 10.0f, 10.0f, 10.0f, 10.0f);\n",
                  "    ZQ_SetFlexGrow(hwnd_zu_b, 2.0f);\n"
                  "    ZQ_SetMargin(hwnd_zu_tabs, 5.0f, 0.0f, 0.0f, 0.0f);\n")
        << resize(flexResize);
    QTest::newRow("a row, space around, stretched, wrapped, gap 1 left of the second, no padding")
        << QVariantMap {{u("flexLayout"), true},
                        {u("flexDirection"), u("水平")},
                        {u("justifyContent"), u("环绕")},
                        {u("alignItems"), u("拉伸")},
                        {u("flexWrap"), true},
                        {u("flexPadding"), 0},
                        {u("flexGap"), 1}}
        << create("    ZQ_SetFlexDirection(g_hWndMain, 0);\n"
                  "    ZQ_SetJustifyContent(g_hWndMain, 4);\n"
                  "    ZQ_SetAlignItems(g_hWndMain, 3);\n"
                  "    ZQ_SetFlexWrap(g_hWndMain, true);\n",
                  "    ZQ_SetFlexGrow(hwnd_zu_b, 2.0f);\n"
                  "    ZQ_SetMargin(hwnd_zu_tabs, 0.0f, 0.0f, 0.0f, 1.0f);\n")
        << resize(flexResize);
    QTest::newRow("gap 0 writes no margin")
        << QVariantMap {{u("flexLayout"), true},
                        {u("flexGap"), 0},
                        {u("justifyContent"), u("等分")}}
        << create("    ZQ_SetFlexDirection(g_hWndMain, 1);\n"
                  "    ZQ_SetJustifyContent(g_hWndMain, 3);\n"
                  "    ZQ_SetAlignItems(g_hWndMain, 0);\n"
                  "    ZQ_SetPadding(g_hWndMain, 10.0f, 10.0f, 10.0f, 10.0f);\n",
                  "    ZQ_SetFlexGrow(hwnd_zu_b, 2.0f);\n")
        << resize(flexResize);
}

void TestEventStubs::flexLayout()
{
    QFETCH(QVariantMap, window);
    QFETCH(QString, create);
    QFETCH(QString, resize);
    // The controls on a tab page and in a layout take no part in the window's Flex layout.
    const QList<ZQ::DesignComponent> components {
        component(ZQ::Window, u("主窗口"), window),
        component(ZQ::Button, u("b"), {{u("flexGrow"), 2}, {u("flexShrink"), 0}}),
        component(ZQ::TabWidget, u("tabs")),
        component(ZQ::Button, u("onPage"),
                  {{u("_parentTabWidget"), u("tabs")}, {u("flexGrow"), 3}}),
        component(ZQ::Button, u("inRow"), {{u("_parentLayout"), u("row")}, {u("flexGrow"), 4}}),
    };
    const QString section
        = eventSection({TranslatorTesting::window(u("主窗口"), components, true)}, {});
    QCOMPARE(stub(section, u("void On_MainWindow_Create()")), create);
    QCOMPARE(stub(section, u("void On_MainWindow_Resize(")), resize);
}

void TestEventStubs::secondaryWindows()
{
    const QList<CompilerWindowBuildSpec> windows {
        window(u("主窗口"), {component(ZQ::Window, u("主窗口"))}, true),
        window(u("登录"),
               {component(ZQ::Window, u("登录")), component(ZQ::Button, u("ok")),
                component(ZQ::HorizontalLayout, u("row")), component(ZQ::CheckBox, u("记住"))}),
        window(u("a\"b"), {component(ZQ::Window, u("x"))}),
    };
    const QString section = eventSection(
        windows,
        {{u("登录.创建完毕"), definitionOf("_u767b_u5f55_u002e_u521b_u5efa_u5b8c_u6bd5")},
         {u("主窗口.创建完毕"), definitionOf("m")},
         {u("登录.复选框1.点击"), definitionOf("k")},
         {u("ok.点击"), definitionOf("o")}});
    QVERIFY(section.contains(
        u("// window 登录 events\n"
          "void On__u767b_u5f55_Create() {\n"
          "    _u767b_u5f55_u002e_u521b_u5efa_u5b8c_u6bd5();\n}\n\n"
          "// window a\"b events\n"
          "void On_zu_a_u0022b_Create() {\n    // no handler\n}\n\n"
          "// window events\n"
          "void ZQ_CallWindowCreateEvent(const std::wstring& name) {\n"
          "    if (name == L\"\\u767b\\u5f55\") { On__u767b_u5f55_Create(); return; }\n"
          "    if (name == L\"a\\\"b\") { On_zu_a_u0022b_Create(); return; }\n"
          "}\n\n")));
    // Secondary-window controls: a check box answers to 点击 there, under the window-qualified
    // automatic name (the layout is not counted), and the button's bare id works.
    QCOMPARE(stub(section, u("void On__u767b_u5f55__u8bb0_u4f4f_Click()")),
             u("void On__u767b_u5f55__u8bb0_u4f4f_Click() {\n"
               "    _u767b_u5f55_u002e_u590d_u9009_u68461_u002e_u70b9_u51fb();\n}\n"));
    QCOMPARE(stub(section, u("void On__u767b_u5f55_zu_ok_Click()")),
             u("void On__u767b_u5f55_zu_ok_Click() {\n    zu_ok_u002e_u70b9_u51fb();\n}\n"));
    QVERIFY(!section.contains(u("On__u767b_u5f55_row_")));
}

void TestEventStubs::contextMenuItems()
{
    const QList<ZQ::DesignComponent> components {component(ZQ::Window, u("主窗口")),
                                                 component(ZQ::Label, u("m"))};
    const QString section = eventSection(
        {window(u("主窗口"), components, true)},
        {{u("m.右键菜单_open"), definitionOf("zu_m_u002e_u53f3_u952e_u83dc_u5355_open")},
         {u("主窗口.右键菜单_quit"),
          definitionOf("_u4e3b_u7a97_u53e3_u002e_u53f3_u952e_u83dc_u5355_quit")}},
        {{0, {{57345, u("quit")}}}, {1, {{57346, u("open")}, {57347, u("gone")}}}});
    QVERIFY(
        section.contains(u("void On__u4e3b_u7a97_u53e3_Ctx_57345() {\n"
                           "    _u4e3b_u7a97_u53e3_u002e_u53f3_u952e_u83dc_u5355_quit();\n}\n\n")));
    QVERIFY(section.contains(
        u("void On_zu_m_Ctx_57346() {\n    zu_m_u002e_u53f3_u952e_u83dc_u5355_open();\n}\n\n"
          "void On_zu_m_Ctx_57347() {\n    // no handler\n}\n\n"
          "void On_zu_m_Click() {\n")));
}

QTEST_GUILESS_MAIN(TestEventStubs)
#include "tst_eventstubs.moc"
