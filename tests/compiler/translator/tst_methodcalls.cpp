// Method calls: the object expression and argument texts every method form reads, the lookup of
// list controls by name, the shape of a method entry and the generic method form; the entries of
// windows, drawing, background images and files, picture boxes, text boxes, focus, balloon tips,
// cue banners, notes and drop-down menus, with Z++ source parsed as the build parses it.

#include "catalogue.h"
#include "codegenerator.h"
#include "methodcalls.h"
#include "programtesting.h"
#include "translatortesting.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

// 列表1 is a list box whose name lacks the kind word 列表框. heads() also makes it a class member, so
// that the two meanings of the name compete.
void setUp(CodeGenerator &translator)
{
    translator.addWindowSpec(
        u("主窗口"), QString(),
        {component(ZQ::ListBox, u("列表框1")), component(ZQ::ListBox, u("列表1"))}, true, true);
    // 按钮1 exists in this window alone. The main window has no control of that name, which
    // listControlsByName() relies on.
    translator.addWindowSpec(u("窗口1"), QString(), {component(ZQ::Button, u("按钮1"))}, false,
                             false);
}

const QString list = QStringLiteral("hwnd_u5217_u8868_u68461");

// A main window with one control of each kind the entries tell apart, and a secondary window.
void setUpDesign(CodeGenerator &translator)
{
    // Some names mislead on purpose: 图片框9 is a text box named like a picture box, and 城市 is a list
    // box whose name tells no kind. Rows on these two pass only if the kind comes from the design
    // record and not from the name.
    translator.addWindowSpec(
        u("主窗口"), u("ui/主窗口.zui"),
        {component(ZQ::Window, u("主窗口")), component(ZQ::DrawingCanvas, u("画布1")),
         component(ZQ::PictureBox, u("图片框1")), component(ZQ::TextBox, u("文本框1")),
         component(ZQ::TextBox, u("图片框9")), component(ZQ::RichEdit, u("富文本框1")),
         component(ZQ::Button, u("按钮1")), component(ZQ::TabWidget, u("选项卡1")),
         component(ZQ::ListView, u("列表视图1")), component(ZQ::ListBox, u("列表框1")),
         component(ZQ::ComboBox, u("下拉框1")), component(ZQ::ListBox, u("城市")),
         component(ZQ::SuperTextBox, u("超级文本框1")), component(ZQ::TextArea, u("多行文本框1"))},
        true, true);
    // The picture box sits in a second window, so its handle carries that window's name:
    // hwnd_u8bbe_u7f6e_u56fe2.
    translator.addWindowSpec(
        u("设置"), u("ui/设置.zui"),
        {component(ZQ::Window, u("设置")), component(ZQ::PictureBox, u("图2"))}, false, false);
}

QString translatedLast(const QString &statements, QStringList *messages)
{
    // Each call starts with a new translator, so no variable, handle or message of one row can
    // reach another.
    CodeGenerator translator;
    setUpDesign(translator);
    return translatedLastExpression(translator, statements, messages);
}

} // namespace

// The slots follow a call through its stages: methodCallOf() splits it into object and argument
// texts, methodEntryMatches() decides whether an entry takes it, and translateCall() writes the
// generic form when none does. The entry tests then run whole statements through parser and
// translator.
class TestMethodCalls : public QObject
{
    Q_OBJECT

private slots:
    void heads_data();
    void heads();
    void listControlsByName_data();
    void listControlsByName();
    void entryShape();
    void genericForm_data();
    void genericForm();
    void entries_data();
    void entries();
    void offeredMethods_data();
    void offeredMethods();
    void valueControlEntries_data();
    void valueControlEntries();
};

void TestMethodCalls::heads_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<bool>("classMember"); // 列表1 is a member of the class being written
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("a window's control")
        << TreeBuilder([] { return call(member(member(id("窗口1"), "按钮1"), "禁止")); }) << false
        << u("hwnd_u7a97_u53e31_u6309_u94ae1") << QStringList();
    // An unknown window leaves the object as an escaped chain of names, and the method name is not
    // part of it.
    QTest::newRow("an unknown window's control")
        << TreeBuilder([] { return call(member(member(id("窗口9"), "按钮1"), "禁止")); }) << false
        << u("_u7a97_u53e39._u6309_u94ae1") << QStringList();
    QTest::newRow("arguments translated once, in order") << TreeBuilder([] {
        return call(member(id("列表框1"), "插入"), {num("1"), str("a")});
    }) << false << list << QStringList {u("1"), u("std::wstring(L\"a\")")};
    // As a class member 列表1 would translate to _u5217_u88681. 添加项目 is a method of list controls,
    // so the name is looked up among the controls first and yields the handle hwnd_u5217_u88681.
    QTest::newRow("a list method takes the control by its name")
        << TreeBuilder([] { return call(member(id("列表1"), "添加项目"), {id("x")}); }) << true
        << u("hwnd_u5217_u88681") << QStringList {u("zu_x")};
    // 清空 also belongs to text boxes, picture boxes and tree views, so it does not prove that a
    // list control is meant, and the class member keeps the name.
    QTest::newRow("other methods take the translation")
        << TreeBuilder([] { return call(member(id("列表1"), "清空")); }) << true
        << u("_u5217_u88681") << QStringList();
    QTest::newRow("an English list method")
        << TreeBuilder([] { return call(member(id("列表1"), "importCsv")); }) << true
        << u("hwnd_u5217_u88681") << QStringList();
}

void TestMethodCalls::heads()
{
    QFETCH(TreeBuilder, build);
    QFETCH(bool, classMember);
    QFETCH(QString, object);
    QFETCH(QStringList, texts);
    CodeGenerator translator;
    setUp(translator);
    // The name is entered by hand in place of a class being translated. It has to be there before
    // methodCallOf() runs, since the object is translated in that call.
    if (classMember)
        translator.currentClassMembers.insert(u("列表1"));
    const Tree tree(build());
    const MethodCall call = translator.methodCallOf(tree.get());
    QCOMPARE(call.object, object);
    QCOMPARE(call.texts, texts);
    // texts and arguments run parallel, one text for each argument node, so that an entry can use
    // the same index in both.
    QCOMPARE(call.arguments.size(), texts.size());
}

void TestMethodCalls::listControlsByName_data()
{
    QTest::addColumn<QString>("object"); // the object's name
    QTest::addColumn<QString>("window"); // the window whose handler is being written
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("recorded"); // the handle is among the referenced ones

    // 列表框12 is on no window: the handle its default name would give, and it is referenced.
    QTest::newRow("a default name")
        << u("列表框12") << QString() << u("hwnd_u5217_u8868_u684612") << true;
    // The default-name rule needs a number after the kind word. 列表框12 yields a handle although no
    // window has it; 列表框A does not and is escaped like any other name.
    QTest::newRow("a kind without a number")
        << u("列表框A") << QString() << u("_u5217_u8868_u6846A") << false;
    // 按钮1 names no control of the main window, but one of the window being handled.
    QTest::newRow("the handled window's control")
        << u("按钮1") << u("窗口1") << u("hwnd_u7a97_u53e31_u6309_u94ae1") << false;
}

void TestMethodCalls::listControlsByName()
{
    QFETCH(QString, object);
    QFETCH(QString, window);
    QFETCH(QString, expected);
    QFETCH(bool, recorded);
    CodeGenerator translator;
    setUp(translator);
    // This names the window whose handler is being written. With 窗口1 here, 按钮1 is found in that
    // window after the main window has none; with an empty text only the default-name rule is
    // left.
    translator.currentHandlerObject = window;
    // The bytes of toUtf8() live until the end of this statement only. The tree is built within
    // it, so the pointer may be passed to id() here, but it could not be kept for later as a
    // TreeBuilder keeps its literals.
    const Tree tree(call(member(id(object.toUtf8().constData()), "添加项目"), {id("x")}));
    const MethodCall head = translator.methodCallOf(tree.get());
    QCOMPARE(head.object, expected);
    // Only the handle made up from a default name has to be noted as used. The last row finds a
    // real control and expects no such note from the lookup.
    QCOMPARE(translator.usedHandleVariables.contains(expected), recorded);
}

void TestMethodCalls::entryShape()
{
    // The entry and the call are filled by hand, so the matching rules are tested without a
    // parser: the name in either language, the least number of arguments, and blanks.
    MethodEntry addRow;
    addRow.chinese = QStringList {u("添加行")};
    addRow.english = QStringList {u("addRow")};
    addRow.minArguments = 1;
    MethodCall call;
    // member holds the name as written, with its blanks, and normalisedMember the cleaned form. An
    // entry compares its Chinese names with the second unless its normalised flag is off.
    call.member = u(" 添加行 ");
    call.normalisedMember = u("添加行");
    call.texts = QStringList {u("x")};
    QVERIFY(methodEntryMatches(addRow, call));
    // As written, the blanks count.
    MethodEntry asWritten = addRow;
    asWritten.normalised = false;
    QVERIFY(!methodEntryMatches(asWritten, call));
    // Too few arguments passes the entry by.
    call.texts.clear();
    // With minArguments at 1, a call without arguments is no error but simply no match, so that a
    // later entry or the generic form can take it.
    QVERIFY(!methodEntryMatches(addRow, call));
    // English names as written, in their case.
    call.texts = QStringList {u("x")};
    call.member = u("AddRow");
    call.normalisedMember = u("AddRow");
    // AddRow fails against addRow even though both name fields hold it: English names are compared
    // with their case.
    QVERIFY(!methodEntryMatches(addRow, call));
    call.member = u("addRow");
    QVERIFY(methodEntryMatches(addRow, call));
    // The count guards the list of entry tables. Whoever adds or removes a stretch has to change
    // this number with it.
    QCOMPARE(methodEntryStretches().size(), 11);
}

void TestMethodCalls::genericForm_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");

    // 当前索引 is read as a property first and is already a full call, ZQ_GetSelectedIndex(handle).
    // Adding the empty parentheses of the source would call its result.
    QTest::newRow("a getter without arguments stays as it is")
        << TreeBuilder([] { return call(member(id("列表框1"), "当前索引")); })
        << u("ZQ_GetSelectedIndex(") + list + u(")");
    QTest::newRow("a getter with arguments gets them")
        << TreeBuilder([] { return call(member(id("列表框1"), "当前索引"), {num("1")}); })
        << u("ZQ_GetSelectedIndex(") + list + u(")(1)");
    QTest::newRow("an unknown method") << TreeBuilder([] {
        return call(member(id("obj"), "未知方法"), {num("1"), num("2")});
    }) << u("zu_obj._u672a_u77e5_u65b9_u6cd5(1, 2)");
    // The object may itself be a call: a.f() is translated first and its text becomes the part
    // before the next dot.
    QTest::newRow("a chain of methods")
        << TreeBuilder([] { return call(member(call(member(id("a"), "f")), "g"), {id("x")}); })
        << u("zu_a.zu_f().zu_g(zu_x)");
    // The generic form names 按钮1 as a member of the window's handle variable, while heads() shows
    // that method entries get the control's own handle for the same object.
    QTest::newRow("a window's control method")
        << TreeBuilder([] { return call(member(member(id("窗口1"), "按钮1"), "禁止")); })
        << u("g_hWnd__u7a97_u53e31._u6309_u94ae1._u7981_u6b62()");
}

void TestMethodCalls::genericForm()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    CodeGenerator translator;
    setUp(translator);
    const Tree tree(build());
    QCOMPARE(translator.translateCall(tree.get()), expected);
    // An unknown method is not reported here; the call is written out as it stands.
    QCOMPARE(translator.errors, QStringList());
}

const char *const canvas = "hwnd_u753b_u5e031";
const char *const picture = "hwnd_u56fe_u7247_u68461";
const char *const textBox = "hwnd_u6587_u672c_u68461";

void TestMethodCalls::entries_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");
    // A row without a message list also demands something: entries() then expects that the
    // translator reported nothing.
    const auto row = [](const char *name, const char *statements, const QString &expected,
                        const QStringList &messages = {}) {
        QTest::newRow(name) << u(statements) << expected << messages;
    };
    const QString canvasHandle = u(canvas);
    const QString pictureHandle = u(picture);
    const QString textHandle = u(textBox);
    // The handle variable of a secondary window is g_hWnd_ followed by the escaped window name,
    // whose own underscore makes the second of the two.
    const QString dialog = u("g_hWnd__u8bbe_u7f6e");

    // Window handles.
    row("maximise, arguments dropped", "    主窗口.maximize(1, 2)",
        u("ZQ_MaximizeWindow(g_hWndMain)"));
    // A missing flag counts as true, so 关闭() and 关闭(真) mean the same; the next row passes 假
    // through as false.
    row("close without a flag", "    主窗口.关闭()", u("ZQ_Window_Close(g_hWndMain, true)"));
    row("close with a flag", "    主窗口.关闭(假)", u("ZQ_Window_Close(g_hWndMain, false)"));
    row("show takes no argument", "    主窗口.显示(3)", u("ShowWindow(g_hWndMain, SW_SHOW)"));
    // Two calls are joined by the comma operator inside parentheses, so the result stays one
    // expression and can stand wherever a single call could.
    row("a button's refresh names it twice", "    按钮1.刷新()",
        u("(InvalidateRect(hwnd_u6309_u94ae1, NULL, TRUE), UpdateWindow(hwnd_u6309_u94ae1))"));
    row("drag by either English name", "    主窗口.beginDragMove()",
        u("ZQ_StartWindowDrag(g_hWndMain)"));
    // 全屏() has no argument in the source, and the entry supplies the true that the runtime
    // function needs.
    row("full screen after the drawing entries", "    设置.全屏()",
        u("ZQ_SetFullscreen(") + dialog + u(", true)"));
    row("a window object's show is the handle's", "    设置.show()",
        u("ShowWindow(") + dialog + u(", SW_SHOW)"));

    // Drawing on a canvas: the text first in the source, the position first in the runtime.
    row("text with the default colour and size", "    画布1.写文字(\"t\", 10, 20)",
        u("ZQ_DrawCanvas_AddText(") + canvasHandle
            + u(", 10, 20, std::wstring(L\"t\"), RGB(0,0,0), 12)"));
    // After text and position come colour and size: 255 replaces RGB(0,0,0) and 30 replaces 12.
    // The sixth argument, 9, is dropped.
    row("text with colour and size", "    画布1.写文字(\"t\", 10, 20, 255, 30, 9)",
        u("ZQ_DrawCanvas_AddText(") + canvasHandle + u(", 10, 20, std::wstring(L\"t\"), 255, 30)"));
    // Entries whose condition fails pass the call on: the generic form, at last.
    row("text needs three arguments", "    画布1.写文字(\"t\", 10)",
        canvasHandle + u("._u5199_u6587_u5b57(std::wstring(L\"t\"), 10)"));
    // show is an entry's name and Show is not, so this call reaches the generic form and keeps its
    // name unchanged.
    row("English names in their case", "    主窗口.Show()", u("g_hWndMain.Show()"));
    row("a drop-down menu needs its items", "    按钮1.setDropDownMenu()",
        u("hwnd_u6309_u94ae1.setDropDownMenu()"));
    row("an event needs its number", "    设置.sendEvent()", dialog + u(".sendEvent()"));
    row("redraw and clear", "    画布1.clearOverlay()",
        u("ZQ_DrawCanvas_ClearOverlay(") + canvasHandle + u(")"));
    // The declared type of b chooses the function: a 字节集 goes to the variant that reads bytes, not
    // to the one that takes a file name.
    row("a picture from bytes", "    字节集 b\n    主窗口.图片(b)",
        u("ZQ_SetWindowBackgroundFromBytes(g_hWndMain, zu_b)"));

    // Background images and files.
    row("no image removes it", "    主窗口.设置背景图片()",
        u("ZQ_SetControlBackgroundImage(g_hWndMain, L\"\")"));
    // The second argument decides: with a mode the call goes to ZQ_SetWindowBackground, while the
    // row above, with no argument, uses ZQ_SetControlBackgroundImage and an empty name.
    row("an image with a mode is the window background",
        "    主窗口.setBackgroundImage(\"a.png\", \"平铺\")",
        u("ZQ_SetWindowBackground(g_hWndMain, std::wstring(L\"a.png\"), "
          "std::wstring(L\"平铺\"))"));
    row("a file in a code page", "    文本框1.加载文件(\"p\", 936)",
        u("ZQ_LoadFile(") + textHandle + u(", std::wstring(L\"p\"), 936)"));
    // The missing path is filled with an empty text, so the call still has the number of arguments
    // that the runtime function takes.
    row("a file without a path", "    文本框1.加载文件()",
        u("ZQ_LoadFile(") + textHandle + u(", L\"\")"));
    row("RTF takes one argument", "    富文本框1.加载RTF(\"p\", 1)",
        u("ZQ_LoadRTF(hwnd_u5bcc_u6587_u672c_u68461, std::wstring(L\"p\"))"));

    // A picture box's own methods, by the design record's kind.
    row("a picture, scaled by default", "    图片框1.加载图片(\"a.png\")",
        u("ZQ_SetWindowBackground(") + pictureHandle
            + u(", std::wstring(L\"a.png\"), L\"\\u7f29\\u653e\")"));
    row("a picture in its mode", "    图片框1.加载图片(\"a.png\", \"拉伸\")",
        u("ZQ_SetWindowBackground(") + pictureHandle
            + u(", std::wstring(L\"a.png\"), std::wstring(L\"拉伸\"))"));
    row("a picture box empties its image", "    图片框1.清空()",
        u("ZQ_SetControlBackgroundImage(") + pictureHandle + u(", L\"\")"));
    row("a text box its text", "    文本框1.清空()", u("ZQ_SetText(") + textHandle + u(", L\"\")"));
    // The kind comes from the design record. By its name, 图片框9 would be taken for a picture box
    // and its image removed instead of its text.
    row("a text box named like a picture box is a text box", "    图片框9.clear()",
        u("ZQ_SetText(hwnd_u56fe_u7247_u68469, L\"\")"));
    row("a picture box of another window", "    设置.图2.清空()",
        u("ZQ_SetControlBackgroundImage(hwnd_u8bbe_u7f6e_u56fe2, L\"\")"));

    // Text boxes.
    row("select all", "    文本框1.全选()", u("ZQ_Edit_SelectAll(") + textHandle + u(")"));
    // The same method name leads to another runtime function for a list view, also when the
    // control is addressed through its window.
    row("a list view selects its rows", "    主窗口.列表视图1.全选()",
        u("ZQ_ListView_SelectAll(hwnd_u5217_u8868_u89c6_u56fe1)"));
    // The length left out is filled with 0, so 选择文本(2) selects nothing and only places the caret
    // at 2.
    row("a selection of one argument is the caret", "    文本框1.选择文本(2)",
        u("ZQ_Edit_SelectText(") + textHandle + u(", 2, 0)"));

    // Lines, finding and highlights of any text control: the runtime tells the kinds apart.
    const QString area = u("hwnd_u591a_u884c_u6587_u672c_u68461");
    const QString rich = u("hwnd_u5bcc_u6587_u672c_u68461");
    const QString super = u("hwnd_u8d85_u7ea7_u6587_u672c_u68461");
    const QString listView = u("hwnd_u5217_u8868_u89c6_u56fe1");
    row("going to line 1 by default", "    多行文本框1.gotoLine()",
        u("ZQ_GotoLine(") + area + u(", 1)"));
    // Only the line number is used: of (5, 9) the 9 is dropped. Without arguments the line is 1,
    // as in the row above.
    row("going to a line", "    多行文本框1.跳转行(5, 9)", u("ZQ_GotoLine(") + area + u(", 5)"));
    row("finding nothing", "    富文本框1.find()", u("ZQ_Find(") + rich + u(", L\"\")"));
    // The second argument is the case flag and is passed on; the third, 1, is dropped.
    row("finding, case-sensitive", "    富文本框1.查找(\"a\", 真, 1)",
        u("ZQ_Find(") + rich + u(", std::wstring(L\"a\"), true)"));
    // A call without a line passes -1, which stands for no line at all. A line number given by the
    // source goes through unchanged, with its colour if there is one.
    row("no highlight line clears it", "    富文本框1.highlightLine()",
        u("ZQ_HighlightLine(") + rich + u(", -1)"));
    row("a highlight in a colour", "    超级文本框1.高亮行(2, 255)",
        u("ZQ_HighlightLine(") + super + u(", 2, 255)"));
    row("the offered names of scrolling", "    超级文本框1.滚动到底部()",
        u("ZQ_ScrollToBottom(") + super + u(")"));
    row("finding the previous", "    超级文本框1.查找上一个()", u("ZQ_FindPrev(") + super + u(")"));
    row("the line count by its offered name", "    超级文本框1.总行数()",
        u("ZQ_GetLineCount(") + super + u(")"));
    // Line numbers: a list view by its name adds a column instead.
    row("line numbers shown", "    超级文本框1.显示行号()",
        u("ZQ_VTB_ShowLineNumbers(") + super + u(", true)"));
    row("line numbers by a flag", "    超级文本框1.显示行号(假)",
        u("ZQ_VTB_ShowLineNumbers(") + super + u(", false)"));
    // On a list view the same name adds a column: the first argument is its title, and a width
    // left out becomes 100. The next row passes 60 instead.
    row("a list view's column of 100", "    列表视图1.显示行号(\"序号\")",
        u("ZQ_ListView_AddColumn(") + listView + u(", std::wstring(L\"序号\"), 100)"));
    row("a list view's column of a width", "    列表视图1.显示行号(\"序号\", 60)",
        u("ZQ_ListView_AddColumn(") + listView + u(", std::wstring(L\"序号\"), 60)"));
    row("window.list view is no list view by the first test",
        "    主窗口.列表视图1.显示行号(\"序号\")",
        u("ZQ_VTB_ShowLineNumbers(") + listView + u(", std::wstring(L\"序号\"))"));
    // Read-only state, colours and line texts reach every text box (the mended entries).
    row("read-only on a plain text box", "    文本框1.setReadOnly()",
        u("ZQ_Edit_SetReadOnly(") + textHandle + u(", true)"));
    row("a text colour", "    文本框1.设置文字颜色(255)",
        u("ZQ_Edit_SetTextColor(") + textHandle + u(", 255)"));
    row("a background colour", "    超级文本框1.设置背景颜色(1)",
        u("ZQ_Edit_SetBgColor(") + super + u(", 1)"));
    row("a multi-line box's line", "    多行文本框1.取行文本(2)",
        u("ZQ_Edit_GetLineText(") + area + u(", 2)"));
    row("the cursor of line and column", "    超级文本框1.setCursorPos(3, 1)",
        u("ZQ_VTB_SetCursorPos(") + super + u(", 3, 1)"));
    row("the current column", "    超级文本框1.取当前列()",
        u("ZQ_VTB_GetCurrentColumn(") + super + u(")"));
    row("the gutter's width", "    超级文本框1.设置行号宽度(40)",
        u("ZQ_VTB_SetLineNumberWidth(") + super + u(", 40)"));
    // The selected text by the designed kind.
    row("a super text box's selected text", "    超级文本框1.取选中文本()",
        u("ZQ_Edit_GetSelectedText(") + super + u(")"));
    // The design record also decides for a control reached through its window: 列表视图1 gets the list
    // view's function, while the super text box above gets the one for text boxes.
    row("a list view's selected text", "    主窗口.列表视图1.取选中文本()",
        u("ZQ_ListView_GetSelectedText(") + listView + u(")"));
    row("appending", "    多行文本框1.追加内容(\"x\")",
        u("ZQ_AppendText(") + area + u(", std::wstring(L\"x\"))"));
    row("undo", "    多行文本框1.撤销()", u("ZQ_Edit_Undo(") + area + u(")"));
    // The name is a declared variable with no design record, so only its spelling could mark it as
    // a list view, and that test keeps to the case of ListView. It therefore falls to the text
    // boxes' entry.
    row("lower-case listview is no list view", "    文本 listview1\n    listview1.selectAll()",
        u("ZQ_Edit_SelectAll(zu_listview1)"));
    // Conditions that fail pass the call on, to the generic form.
    row("a cursor needs two arguments", "    超级文本框1.setCursorPos(3)",
        super + u(".setCursorPos(3)"));
    // An entry with too few arguments passes the call on without a message, so the text that comes
    // out is the generic form. The two rows after this one end the same way.
    row("a colour needs its argument", "    超级文本框1.setTextColor()",
        super + u(".setTextColor()"));
    row("a selection needs its start", "    文本框1.selectText()", textHandle + u(".selectText()"));
    row("English names in their case: Copy", "    文本框1.Copy()", textHandle + u(".Copy()"));

    // Focus, balloon tips, cue banners, notes and drop-down menus.
    row("a tab item's focus", "    选项卡1.setFocus(2)",
        u("ZQ_Tab_SetFocus(hwnd_u9009_u9879_u53611, 2)"));
    // Without an argument setFocus is the plain SetFocus of Windows. The tab item's variant above
    // is the one that was given an index.
    row("the window's focus in English", "    文本框1.setFocus()",
        u("SetFocus(") + textHandle + u(")"));
    row("the window's focus in Chinese, any arguments", "    文本框1.设置焦点(1)",
        u("SetFocus(") + textHandle + u(")"));
    // A single argument is the content and not the title: the title becomes an empty
    // std::wstring() and the icon 1.
    row("a balloon with its text alone", "    文本框1.显示气球提示(\"内容\")",
        u("ZQ_Edit_ShowBalloonTip(") + textHandle
            + u(", std::wstring(), std::wstring(L\"内容\"), 1)"));
    // The place before the comma is empty, so the title is filled in as if it had not been
    // written. The result equals that of the row above.
    row("a balloon without its title", "    文本框1.显示气球提示(, \"内容\")",
        u("ZQ_Edit_ShowBalloonTip(") + textHandle
            + u(", std::wstring(), std::wstring(L\"内容\"), 1)"));
    row("a balloon with its icon, the fourth argument dropped",
        "    文本框1.showBalloonTip(\"标题\", \"内容\", 3, 5000)",
        u("ZQ_Edit_ShowBalloonTip(") + textHandle
            + u(", std::wstring(L\"标题\"), std::wstring(L\"内容\"), 3)"));
    row("a balloon without its text", "    整数 a = 1\n    文本框1.显示气球提示()", u("(void)0"),
        {u("第 3 行：显示气球提示() 至少需要「内容」参数。")});
    // The flag left out becomes false; the next row sets it with 真.
    row("a cue banner shown only without focus", "    文本框1.setCueBanner(\"提示\")",
        u("ZQ_Edit_SetCueBanner(") + textHandle + u(", std::wstring(L\"提示\"), false)"));
    row("a cue banner shown always", "    文本框1.设置提示横幅(\"提示\", 真)",
        u("ZQ_Edit_SetCueBanner(") + textHandle + u(", std::wstring(L\"提示\"), true)"));
    // The call does nothing at run time. Its argument does not appear in the result, and a C++
    // comment says where the menu comes from.
    row("a drop-down menu is the design's", "    按钮1.设置下拉菜单(\"新建|打开\")",
        u("/* the drop-down menu is the design's, shown on BCN_DROPDOWN */ (void)0"));
    row("a drop-down shown", "    按钮1.showDropDown()",
        u("ZQ_Button_SetDropDownState(hwnd_u6309_u94ae1, true)"));

    // Item lists of combo boxes, list boxes and list views.
    const QString lb = list;
    const QString combo = u("hwnd_u4e0b_u62c9_u68461");
    const QString lv = u("hwnd_u5217_u8868_u89c6_u56fe1");
    // 添加项目 takes one item per call, so the 2 does not reach the runtime.
    row("add an item: the first argument only", "    列表框1.添加项目(1, 2)",
        u("ZQ_AddItem(") + lb + u(", 1)"));
    row("clear a list box by its name", "    列表框1.清空()",
        u("ZQ_ClearComboOrList(") + lb + u(")"));
    row("clear a list view by the English name", "    列表视图1.clear()",
        u("ZQ_ListView_Clear(") + lv + u(")"));
    // The handle of 城市 contains no kind word, so a test on its name would miss it and treat it as
    // a text control. The record of the designed control says list box.
    row("a renamed list box is cleared as one: its design record", "    城市.清空()",
        u("ZQ_ClearComboOrList(hwnd_u57ce_u5e02)"));
    row("a window's list box: its record, not its name", "    主窗口.列表框1.清空()",
        u("ZQ_ClearComboOrList(") + lb + u(")"));
    // ListView2 is on no window and has no record. Here the name is all there is to go by, and
    // ListView in this spelling is enough.
    row("an undesigned ListView name", "    ListView2.clear()",
        u("ZQ_ListView_Clear(zu_ListView2)"));
    // combobox in lower case is not recognised as a kind, so the call ends at the entry that
    // empties a text.
    row("a lower-case combobox name is a text control", "    combobox1.清空()",
        u("ZQ_SetText(zu_combobox1, L\"\")"));
    row("the item count", "    下拉框1.取项目数()", u("ZQ_GetItemCount(") + combo + u(")"));
    row("insert an item", "    列表框1.插入项目(0, 5)", u("ZQ_InsertItem(") + lb + u(", 0, 5)"));
    row("delete an item by the English name", "    列表框1.deleteItem(2)",
        u("ZQ_DeleteItem(") + lb + u(", 2)"));
    row("an item's text", "    下拉框1.取项目文本(2)",
        u("ZQ_GetComboOrListItemText(") + combo + u(", 2)"));
    // The number of arguments chooses the function, not the control: one asks for an item's text,
    // two for a cell by row and column. Even a combo box gets the list view's function with (1,
    // 2).
    row("a cell's text with two arguments, whatever the control", "    下拉框1.取项目文本(1, 2)",
        u("ZQ_ListView_GetItemText(") + combo + u(", 1, 2)"));
    // There is no runtime call for this question. The index in the source is compared with the
    // selected one, and the outer parentheses keep the comparison whole inside a larger
    // expression.
    row("is selected", "    列表框1.是否选中(2)", u("(ZQ_GetSelectedIndex(") + lb + u(") == 2)"));
    // The flag picks between the index and -1, which means no selection. Left out it is true, so
    // index 3 is selected; the next row passes false, and -1 takes effect.
    row("set selected without a flag", "    列表框1.设置选中(3)",
        u("ZQ_SetSelectedIndex(") + lb + u(", (true) ? (3) : -1)"));
    row("set selected with a flag", "    列表框1.setSelected(3, 假)",
        u("ZQ_SetSelectedIndex(") + lb + u(", (false) ? (3) : -1)"));
    row("the selected index", "    列表视图1.取选中索引()",
        u("ZQ_GetSelectedIndex(") + lv + u(")"));
    row("select an item", "    下拉框1.选择项目(1)", u("ZQ_SetSelectedIndex(") + combo + u(", 1)"));

    // List views.
    row("a row of three cells", "    列表视图1.添加行(1, \"b\", x)",
        u("ZQ_ListView_AddRow(") + lv
            + u(", {ZQ_ToOutputStr(1), ZQ_ToOutputStr(std::wstring(L\"b\")), "
                "ZQ_ToOutputStr(zu_x)})"));
    row("a column of width 100", "    列表视图1.添加列(\"t\")",
        u("ZQ_ListView_AddColumn(") + lv + u(", std::wstring(L\"t\"), 100)"));
    // A column takes title and width only. The alignment 2 is accepted in the source and left out
    // of the result.
    row("a column's alignment is dropped", "    列表视图1.addColumn(\"t\", 80, 2)",
        u("ZQ_ListView_AddColumn(") + lv + u(", std::wstring(L\"t\"), 80)"));
    row("the view mode", "    列表视图1.设置视图模式(\"图标\")",
        u("ZQ_ListView_SetViewMode(") + lv + u(", std::wstring(L\"图标\"))"));
    // The closing false asks for large icons and is supplied when the source gives no third
    // argument; 添加图标 fills its missing flag in the same way.
    row("an image list of large icons", "    列表视图1.创建图像列表(32, 32)",
        u("ZQ_ListView_CreateImageList(") + lv + u(", 32, 32, false)"));
    row("an icon", "    列表视图1.添加图标(p)",
        u("ZQ_ListView_AddIcon(") + lv + u(", zu_p, false)"));
    row("an item with an image", "    列表视图1.添加项目Ex(t, p)",
        u("ZQ_ListView_AddItemWithImage(") + lv + u(", zu_t, zu_p)"));
    // With no image the entry turns to the plain ZQ_AddItem and does not pass an empty image.
    row("an item with its image left out", "    列表视图1.添加项目Ex(t)",
        u("ZQ_AddItem(") + lv + u(", zu_t)"));
    row("items from one array", "    列表视图1.批量添加项目(a)",
        u("ZQ_ListView_AddItemsFromArray(") + lv + u(", zu_a)"));
    // One array and two arrays go to different runtime functions, whose names differ only in the
    // final s.
    row("items from two arrays", "    列表视图1.addItemsFromArray(a, b)",
        u("ZQ_ListView_AddItemsFromArrays(") + lv + u(", zu_a, zu_b)"));
    row("a cell", "    列表视图1.设置子项(0, 1, t)",
        u("ZQ_ListView_SetSubItem(") + lv + u(", 0, 1, zu_t)"));
    // Full-width Ｅｘ is folded to Ex before the names are compared. The first argument is the image
    // and the rest are cells: (p, 1, 2) gives p as the image and a row of two cells.
    row("a row with an image, full-width Ex", "    列表视图1.添加行Ｅｘ(p, 1, 2)",
        u("ZQ_ListView_AddRowWithImage(") + lv
            + u(", ZQ_ToOutputStr(zu_p), {ZQ_ToOutputStr(1), ZQ_ToOutputStr(2)})"));
    // A single argument cannot be image and cells at once, so it is taken as the array that holds
    // the cells.
    row("a row from one array of cells", "    列表视图1.添加行Ex(a)",
        u("ZQ_ListView_AddRowFromArray(") + lv + u(", zu_a)"));
    row("a row's data", "    列表视图1.取行数据(3)", u("ZQ_ListView_GetRowData(") + lv + u(", 3)"));
    row("the column count ignores arguments", "    列表视图1.取列数(1)",
        u("ZQ_ListView_GetColumnCount(") + lv + u(")"));
    row("a designed list view's selected text", "    列表视图1.取选中文本()",
        u("ZQ_ListView_GetSelectedText(") + lv + u(")"));
    // 确保可见 exists for three kinds and depends on the design record: the list view here, the list
    // box 城市 below, and the tree view in valueControlEntries_data().
    row("a designed list view scrolls a row into view", "    列表视图1.确保可见(9)",
        u("ZQ_ListView_EnsureVisible(") + lv + u(", 9)"));
    row("the debug dump", "    列表视图1.调试信息()", u("ZQ_ListView_DebugInfo(") + lv + u(")"));

    // The methods the editor offers beyond those.
    row("find an item from the top", "    下拉框1.查找项目(t)",
        u("ZQ_FindItem(") + combo + u(", zu_t, -1)"));
    // The second argument is where the search starts. Left out, it is -1, as in the row above, and
    // the search begins at the top.
    row("find an exact item after 2", "    列表框1.精确查找(t, 2)",
        u("ZQ_FindItemExact(") + lb + u(", zu_t, 2)"));
    row("open the drop-down list", "    下拉框1.展开下拉()",
        u("ZQ_Combo_ShowDropDown(") + combo + u(", true)"));
    // Opening and closing share one runtime function and differ only in the flag that the entry
    // adds.
    row("close the drop-down list", "    下拉框1.收起下拉()",
        u("ZQ_Combo_ShowDropDown(") + combo + u(", false)"));
    row("a list box's selected items", "    列表框1.取选中项目()",
        u("ZQ_GetSelectedItems(") + lb + u(")"));
    row("a list box scrolls an item into view: its own", "    城市.确保可见(4)",
        u("ZQ_ListBox_EnsureVisible(hwnd_u57ce_u5e02, 4)"));
    row("delete a column", "    列表视图1.删除列(1)",
        u("ZQ_ListView_DeleteColumn(") + lv + u(", 1)"));
    row("a column's width", "    列表视图1.设置列宽(1, 80)",
        u("ZQ_ListView_SetColumnWidth(") + lv + u(", 1, 80)"));
    row("the selected count", "    列表视图1.取选中项目数()",
        u("ZQ_ListView_GetSelectedCount(") + lv + u(")"));
    row("deselect a row", "    列表视图1.取消选择(2)", u("ZQ_ListView_Deselect(") + lv + u(", 2)"));
    row("deselect every row", "    列表视图1.取消全选()",
        u("ZQ_ListView_DeselectAll(") + lv + u(")"));
    row("edit a row's text", "    列表视图1.开始编辑(0)",
        u("ZQ_ListView_EditLabel(") + lv + u(", 0)"));

    // Loading files into list views.
    row("a fast import with its defaults", "    列表视图1.急速插入(p)",
        u("ZQ_ListView_ImportDelimitedFile(") + lv
            + u(", zu_p, L\"----\", 0, std::wstring(), false, std::wstring())"));
    // Three arguments come from the source and the last three from the defaults, so the runtime
    // function always gets six after the handle.
    row("a virtual load of three arguments", "    列表视图1.virtualLoad(p, d, 100)",
        u("ZQ_ListView_VirtualLoad(") + lv
            + u(", zu_p, zu_d, 100, std::wstring(), false, std::wstring())"));
    // Six arguments reach the runtime, a to f. Both g and h are dropped, not only the eighth.
    row("a fast import drops an eighth argument", "    列表视图1.急速插入(a, b, c, d, e, f, g, h)",
        u("ZQ_ListView_ImportDelimitedFile(") + lv + u(", zu_a, zu_b, zu_c, zu_d, zu_e, zu_f)"));
    // Seven values follow the handle. The last two are the row delimiter and the header flag,
    // which the next rows tell apart.
    row("a CSV import with its defaults", "    列表视图1.导入csv(p)",
        u("ZQ_ListView_ImportCsv(") + lv
            + u(", zu_p, std::wstring(), 0, std::wstring(), false, std::wstring(), false)"));
    // With six arguments the last one can be either of two things. 真 is taken as the header flag,
    // so the row delimiter stays empty and the final value becomes true.
    row("a CSV import's sixth argument true is the header flag",
        "    列表视图1.导入csv(p, d, 5, e, 假, 真)",
        u("ZQ_ListView_ImportCsv(") + lv
            + u(", zu_p, zu_d, 5, zu_e, false, std::wstring(), true)"));
    // Any other sixth argument is the row delimiter: \";\" goes to the sixth place and the header
    // flag stays false.
    row("a CSV import's sixth argument otherwise the row delimiter",
        "    列表视图1.importCsv(p, d, 5, e, 假, \";\")",
        u("ZQ_ListView_ImportCsv(") + lv
            + u(", zu_p, zu_d, 5, zu_e, false, std::wstring(L\";\"), false)"));
    // With seven arguments nothing has to be guessed: r is the row delimiter and the final 真 the
    // header flag. The full-width letters of the name are folded before the comparison.
    row("a CSV import of seven arguments, full-width name",
        "    列表视图1.导入ｃｓｖ(p, d, 5, e, 真, r, 真)",
        u("ZQ_ListView_ImportCsv(") + lv + u(", zu_p, zu_d, 5, zu_e, true, zu_r, true)"));

    // Windows of the multi-window runtime.
    row("a modal window over the main one", "    设置.showModal()",
        u("ZQ_Window_ShowModal(") + dialog + u(", g_hWndMain)"));
    // The result code left out becomes 0.
    row("the end of a modal run", "    设置.endModal()",
        u("ZQ_Window_EndModal(") + dialog + u(", 0)"));
    // Only the event number is required. The two parameters that the runtime function takes after
    // it are filled with 0.
    row("an event with its parameters filled", "    设置.sendEvent(1001)",
        u("ZQ_Window_SendEvent(") + dialog + u(", 1001, 0, 0)"));
    row("topmost by default", "    设置.setTopMost()",
        u("ZQ_Window_SetTopMost(") + dialog + u(", true)"));
}

void TestMethodCalls::entries()
{
    QFETCH(QString, statements);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    QStringList reported;
    // The text has to be compared first, because this call is also what fills reported; checking
    // the messages earlier would always see an empty list.
    QCOMPARE(translatedLast(statements, &reported), expected);
    QCOMPARE(reported, messages);
}

// Every method the catalogue offers for a designed kind, called as its example calls it in a
// design holding one control of every kind, takes an entry: none ends in the generic method
// form, which names the member on the handle. Methods whose entries are still to come are
// listed with the issue that brings them (offered_methods_pending.txt); they must still fail.
void TestMethodCalls::offeredMethods_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("pending");
    // The second name of each pair must be a control that offeredMethods() places in its design,
    // and also the name that the catalogue's examples use. A kind added here needs its control
    // there.
    const QList<QPair<const char *, const char *>> kinds
        = {{"窗口", "主窗口"},        {"按钮", "按钮1"},
           {"文本框", "文本框1"},     {"多行文本框", "多行文本框1"},
           {"富文本框", "富文本框1"}, {"超级文本框", "超级文本框1"},
           {"复选框", "复选框1"},     {"单选框", "单选框1"},
           {"分组框", "分组框1"},     {"标签", "标签1"},
           {"图片框", "图片框1"},     {"画布", "画布1"},
           {"面板", "面板1"},         {"下拉框", "下拉框1"},
           {"列表框", "列表框1"},     {"列表视图", "列表视图1"},
           {"进度条", "进度条1"},     {"滑块", "滑块1"},
           {"树形视图", "树形视图1"}, {"选项卡", "选项卡1"}};
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/offered_methods_pending.txt"));
    // QVERIFY returns from the function on failure, so without the list no rows are made, and
    // methods still to come are not mistaken for broken ones.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QSet<QString> pending;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Blank lines and lines starting with # are skipped. Of the others only the part before
        // the first tab counts, and it must equal the row name built below, such as \"组件类/按钮: \"
        // and the method's written name.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            pending.insert(line.section(QLatin1Char('\t'), 0, 0).trimmed());
    }
    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    int methods = 0;
    for (const auto &kind : kinds) {
        const QString category = u("组件类/") + u(kind.first);
        for (const BuiltinCommandRecord &record : catalogue.records) {
            const QString syntax = record.info.syntax.trimmed();
            // Three kinds of record are left out: those of another category, those whose syntax
            // starts with 函数, which are handlers, and those without a parenthesis, which are not
            // called.
            if (record.info.category != category || syntax.startsWith(u("函数"))
                || !syntax.contains(QLatin1Char('(')))
                continue;
            // The call as the example writes it: from the control's name to the end of its
            // argument list, in the first line that is no handler's head.
            const QString control = u(kind.second) + u(".");
            QString line;
            for (const QString &exampleLine : record.info.example.split(QLatin1Char('\n'))) {
                const int at = exampleLine.indexOf(control);
                // A line that only declares a handler may contain the control's name as well, so
                // it is passed over and the search goes on.
                if (at < 0 || exampleLine.trimmed().startsWith(u("函数")))
                    continue;
                // The search for the parenthesis starts at the control's name, so an earlier one
                // on the line, as in 输出(按钮1.f(2)), is not taken for the start of the arguments.
                const int open = exampleLine.indexOf(QLatin1Char('('), at);
                int depth = 0;
                // The depth counts open parentheses. In 按钮1.f((1 + 2) * 3) it goes 1, 2, 1, 0, and
                // the cut is made at 0, after the last one. Without any parenthesis open is -1 and
                // the loop does not run.
                for (int i = open; open >= 0 && i < exampleLine.size(); ++i) {
                    if (exampleLine.at(i) == QLatin1Char('('))
                        ++depth;
                    else if (exampleLine.at(i) == QLatin1Char(')') && --depth == 0) {
                        line = exampleLine.mid(at, i + 1 - at);
                        break;
                    }
                }
                // Only the first fitting line is used, even if no call could be cut from it. line
                // then stays empty, and offeredMethods() fails with its own message.
                break;
            }
            const QString name = category + u(": ") + record.writtenName;
            // A pending method gets a row too, so that its entry is noticed as soon as it exists.
            QTest::newRow(qPrintable(name)) << line << pending.contains(name);
            ++methods;
        }
    }
    // This guards against an empty run: if the catalogue were not read or its categories were
    // renamed, nearly all records would be filtered out and the few rows left could pass.
    QVERIFY(methods > 200);
}

void TestMethodCalls::offeredMethods()
{
    QFETCH(QString, call);
    QFETCH(bool, pending);
    // This comes before the question of pending, so even a method still without an entry needs an
    // example that calls its control.
    QVERIFY2(!call.isEmpty(), "the example calls no control of the kind");
    CodeGenerator translator;
    QList<ZQ::DesignComponent> design {component(ZQ::Window, u("主窗口"))};
    // One control of each kind from the list above, under the default names the examples use. A
    // control missing here would have no design record, and its methods could be judged by name
    // alone.
    const QList<QPair<int, const char *>> controls = {{ZQ::Button, "按钮1"},
                                                      {ZQ::TextBox, "文本框1"},
                                                      {ZQ::TextArea, "多行文本框1"},
                                                      {ZQ::RichEdit, "富文本框1"},
                                                      {ZQ::SuperTextBox, "超级文本框1"},
                                                      {ZQ::CheckBox, "复选框1"},
                                                      {ZQ::RadioButton, "单选框1"},
                                                      {ZQ::GroupBox, "分组框1"},
                                                      {ZQ::Label, "标签1"},
                                                      {ZQ::PictureBox, "图片框1"},
                                                      {ZQ::DrawingCanvas, "画布1"},
                                                      {ZQ::Panel, "面板1"},
                                                      {ZQ::ComboBox, "下拉框1"},
                                                      {ZQ::ListBox, "列表框1"},
                                                      {ZQ::ListView, "列表视图1"},
                                                      {ZQ::ProgressBar, "进度条1"},
                                                      {ZQ::Slider, "滑块1"},
                                                      {ZQ::TreeView, "树形视图1"},
                                                      {ZQ::TabWidget, "选项卡1"}};
    for (const auto &control : controls)
        design << component(control.first, u(control.second));
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), design, true, true);
    QStringList messages;
    const QString text = translatedLastExpression(translator, u("    ") + call, &messages);
    // The generic form: the member named on the object, "hwnd_x._u...(...)".
    static const QRegularExpression generic(QStringLiteral("^[A-Za-z_]\\w*\\.[A-Za-z_]\\w*\\("));
    // An entry has taken the call only if nothing was reported, there is a result, and that result
    // does not start with name.member(. Results such as ZQ_X(...) or (intptr_t)ZQ_X(...) pass,
    // because no dot follows a leading name.
    const bool taken = messages.isEmpty() && !text.isEmpty() && !generic.match(text).hasMatch();
    // The test is turned round for pending methods: once an entry takes the call, the row fails
    // until its line is removed from the list, so the list cannot go stale.
    if (pending)
        QVERIFY2(!taken,
                 qPrintable(u("takes an entry now: remove it from "
                              "offered_methods_pending.txt: ")
                            + text));
    else
        QVERIFY2(taken, qPrintable(text + QLatin1Char('\n') + messages.join(QLatin1Char('\n'))));
}

// A design of the value controls: a tree view, one renamed, a progress bar, a slider, a tab
// control, a list view and a text box.
QString translatedOnValueControls(const QString &statements, QStringList *messages)
{
    CodeGenerator translator;
    // 目录 is a tree view whose name tells no kind; it stands beside 树形视图1 to show that the design
    // record counts.
    translator.addWindowSpec(
        u("主窗口"), u("ui/主窗口.zui"),
        {component(ZQ::Window, u("主窗口")), component(ZQ::TreeView, u("树形视图1")),
         component(ZQ::TreeView, u("目录")), component(ZQ::ProgressBar, u("进度条1")),
         component(ZQ::Slider, u("滑块1")), component(ZQ::TabWidget, u("选项卡1")),
         component(ZQ::ListView, u("列表视图1")), component(ZQ::TextBox, u("文本框1"))},
        true, true);
    return translatedLastExpression(translator, statements, messages);
}

void TestMethodCalls::valueControlEntries_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *statements, const QString &expected) {
        QTest::newRow(name) << u(statements) << expected;
    };
    // Local names for the five handles. The digit 1 at the end of four of them belongs to the
    // control's name; the renamed tree view has none.
    const QString tree = u("hwnd_u6811_u5f62_u89c6_u56fe1");
    const QString renamed = u("hwnd_u76ee_u5f55");
    const QString bar = u("hwnd_u8fdb_u5ea6_u67611");
    const QString slider = u("hwnd_u6ed1_u57571");
    const QString tab = u("hwnd_u9009_u9879_u53611");

    // Tree views.
    row("a root node", "    树形视图1.添加根节点(\"全部\")",
        u("(intptr_t)ZQ_TreeView_AddRoot(") + tree + u(", std::wstring(L\"全部\"))"));
    // Without its text the entry does not match, and the generic form appears with the English
    // name unchanged. A missing root text is neither filled in nor reported.
    row("a root needs its text", "    树形视图1.addRoot()", tree + u(".addRoot()"));
    // Z++ code keeps a node as an integer. The entry casts it to HTREEITEM on the way in and casts
    // the new node back to intptr_t on the way out, so that it can be stored in such a variable
    // again.
    row("a child node under its parent", "    整数 根 = 1\n    树形视图1.添加子节点(根, \"子\")",
        u("(intptr_t)ZQ_TreeView_AddChild(") + tree
            + u(", (HTREEITEM)_u6839, std::wstring(L\"子\"))"));
    row("a child needs two arguments", "    树形视图1.addChild(1)", tree + u(".addChild(1)"));
    row("a node's text by either name", "    树形视图1.getItemText(7)",
        u("ZQ_TreeView_GetItemText(") + tree + u(", (HTREEITEM)7)"));
    // A node goes in and a node comes out, so both casts are needed. getItemText above returns a
    // text and has only the inner one.
    row("a parent node", "    树形视图1.取父节点(7)",
        u("(intptr_t)ZQ_TreeView_GetParent(") + tree + u(", (HTREEITEM)7)"));
    row("the checked nodes drop arguments", "    树形视图1.getAllChecked(1, 2)",
        u("ZQ_TreeView_GetAllChecked(") + tree + u(")"));
    row("a check state in Chinese", "    树形视图1.设置选中状态(7, 真)",
        u("ZQ_TreeView_SetCheckState(") + tree + u(", (HTREEITEM)7, true)"));
    row("deleting a node", "    树形视图1.删除节点(7)",
        u("ZQ_TreeView_DeleteItem(") + tree + u(", (HTREEITEM)7)"));
    row("deleting needs its node", "    树形视图1.删除节点()",
        tree + u("._u5220_u9664_u8282_u70b9()"));
    // 清空 by the design record's kind: the Chinese handle names no tree view.
    row("a tree view clears its nodes", "    树形视图1.清空()",
        u("ZQ_TreeView_Clear(") + tree + u(")"));
    // The escaped name 目录 says nothing about a tree view; without the record this call would empty
    // a text instead.
    row("a renamed tree view too", "    目录.clear()", u("ZQ_TreeView_Clear(") + renamed + u(")"));
    row("a text box clears its text", "    文本框1.清空()",
        u("ZQ_SetText(hwnd_u6587_u672c_u68461, L\"\")"));
    // treeView1 is a plain variable without a record, so its name decides, and the capital V is
    // what makes it match.
    row("an object of no design record by its name", "    整数 treeView1 = 0\n    treeView1.清空()",
        u("ZQ_TreeView_Clear(zu_treeView1)"));
    row("a lower-case v names no tree view", "    整数 treeview1 = 0\n    treeview1.clear()",
        u("ZQ_SetText(zu_treeview1, L\"\")"));
    // The first two arguments are nodes and are cast; the third is the text and is passed as it
    // is.
    row("an inserted node", "    树形视图1.插入节点(1, 2, \"x\")",
        u("(intptr_t)ZQ_TreeView_InsertItem(") + tree
            + u(", (HTREEITEM)1, (HTREEITEM)2, std::wstring(L\"x\"))"));
    row("the selected node", "    树形视图1.取选中节点()",
        u("(intptr_t)ZQ_TreeView_GetSelected(") + tree + u(")"));
    row("a tree view edits its label", "    树形视图1.开始编辑(7)",
        u("ZQ_TreeView_EditLabel(") + tree + u(", (HTREEITEM)7)"));
    row("a tree view scrolls to its node", "    目录.确保可见(7)",
        u("ZQ_TreeView_EnsureVisible(") + renamed + u(", (HTREEITEM)7)"));
    // 开始编辑 is shared by two kinds. The list view's function takes a row number, so the 7 has no
    // cast to HTREEITEM here.
    row("a list view's label editing is not the tree's", "    列表视图1.开始编辑(7)",
        u("ZQ_ListView_EditLabel(hwnd_u5217_u8868_u89c6_u56fe1, 7)"));

    // Progress bars and sliders.
    row("a step drops its argument", "    进度条1.step(5)",
        u("SendMessageW(") + bar + u(", PBM_STEPIT, 0, 0)"));
    // The class-neutral range: PBM_SETRANGE would leave a slider's range as it was.
    row("a slider's range of 32 bits", "    滑块1.设置范围(0, 100000)",
        u("(ZQ_SetMinValue(") + slider + u(", 0), ZQ_SetMaxValue(") + slider + u(", 100000))"));
    // One end alone is not completed with a default. The entry needs two arguments and passes the
    // call on.
    row("a range needs both ends", "    进度条1.setRange(10)", bar + u(".setRange(10)"));
    // The runtime has no call for increasing, so the value is read, changed and written back. The
    // step left out is 1; the next row subtracts the 5 it was given.
    row("increase by one", "    进度条1.增加()",
        u("ZQ_SetValue(") + bar + u(", ZQ_GetValue(") + bar + u(") + 1)"));
    row("decrease by its argument", "    进度条1.decrease(5)",
        u("ZQ_SetValue(") + bar + u(", ZQ_GetValue(") + bar + u(") - 5)"));
    // TRUE starts the marquee and 30 is the interval in milliseconds when none is given; the next
    // row puts 50 in its place.
    row("a marquee at 30 ms", "    进度条1.开始跑马灯()",
        u("SendMessageW(") + bar + u(", PBM_SETMARQUEE, TRUE, 30)"));
    row("a marquee at its interval", "    进度条1.startMarquee(50)",
        u("SendMessageW(") + bar + u(", PBM_SETMARQUEE, TRUE, 50)"));
    row("a colour needs its argument", "    进度条1.设置颜色()",
        bar + u("._u8bbe_u7f6e_u989c_u8272()"));
    // arg() puts the handle at every %1. The test for equal ends comes first, because the division
    // would otherwise be by zero. The product is formed before dividing: value 50 in a range of 0
    // to 200 gives 5000 / 200 = 25.
    row("the per cent of an empty range is 0", "    滑块1.取百分比()",
        u("(ZQ_GetMaxValue(%1) == ZQ_GetMinValue(%1) ? 0 : ((ZQ_GetValue(%1) - "
          "ZQ_GetMinValue(%1)) * 100 / (ZQ_GetMaxValue(%1) - ZQ_GetMinValue(%1))))")
            .arg(slider));
    row("the normal state", "    进度条1.设置正常状态()",
        u("ZQ_ProgressBar_SetNormal(") + bar + u(")"));
    // MAKELPARAM packs both ends into 16 bits each. The two messages that follow set start and end
    // again as whole values, so ends beyond 65535 are not cut off.
    row("a selection in three messages", "    滑块1.setSelection(10, 20)",
        u("(SendMessageW(%1, TBM_SETSEL, TRUE, MAKELPARAM(10, 20)), SendMessageW(%1, "
          "TBM_SETSELSTART, TRUE, 10), SendMessageW(%1, TBM_SETSELEND, TRUE, 20))")
            .arg(slider));
    // SendMessageW returns an LRESULT; the cast makes it an ordinary int for the Z++ expression
    // around it.
    row("the page step", "    滑块1.取页步进()",
        u("(int)SendMessageW(") + slider + u(", TBM_GETPAGESIZE, 0, 0)"));
    row("the tick interval", "    滑块1.设置刻度间隔(5)",
        u("SendMessageW(") + slider + u(", TBM_SETTICFREQ, 5, 0)"));

    // Tab controls.
    row("a new tab's default title", "    选项卡1.addTab()",
        u("ZQ_Tab_AddTab(") + tab + u(", L\"\\u65B0\\u9009\\u9879\\u5361\")"));
    row("a tab with its title", "    选项卡1.添加页(\"常规\")",
        u("ZQ_Tab_AddTab(") + tab + u(", std::wstring(L\"常规\"))"));
    // insertTab takes a position and a title. Unlike addTab above, it has no default title, so one
    // argument is too few and the call goes on to the generic form.
    row("an insertion needs its title", "    选项卡1.insertTab(\"t\")",
        tab + u(".insertTab(std::wstring(L\"t\"))"));
    // The flag left out switches the highlight on; 假 in the next row switches it off, also under
    // the Chinese name.
    row("highlighted by default", "    选项卡1.highlightTab(2)",
        u("ZQ_Tab_HighlightTab(") + tab + u(", 2, true)"));
    row("highlighting off", "    选项卡1.设置高亮(2, 假)",
        u("ZQ_Tab_HighlightTab(") + tab + u(", 2, false)"));
    // The entry adds false for the runtime function's second parameter, which the source did not
    // give.
    row("deselect keeps no focus tab", "    选项卡1.deselectAll()",
        u("ZQ_Tab_DeselectAll(") + tab + u(", false)"));
    row("the page count drops its argument", "    选项卡1.取页数(1)",
        u("ZQ_Tab_GetTabCount(") + tab + u(")"));
    row("English names in their case", "    选项卡1.AddTab()", tab + u(".AddTab()"));
    // The panel is a window handle and is cast to intptr_t, like the tree view's nodes, so that
    // Z++ code can keep it as an integer.
    row("a page's panel", "    选项卡1.取页面板(1)",
        u("(intptr_t)ZQ_Tab_GetTabPanel(") + tab + u(", 1)"));
    row("the tab rows", "    选项卡1.取标签行数()", u("ZQ_Tab_GetRowCount(") + tab + u(")"));
}

void TestMethodCalls::valueControlEntries()
{
    QFETCH(QString, statements);
    QFETCH(QString, expected);
    QStringList reported;
    // As in entries(), the translation must come first because it fills reported. There is no
    // messages column here: no row of this table may report anything, not even those that end in
    // the generic form.
    QCOMPARE(translatedOnValueControls(statements, &reported), expected);
    QCOMPARE(reported, QStringList());
}

QTEST_GUILESS_MAIN(TestMethodCalls)
#include "tst_methodcalls.moc"
