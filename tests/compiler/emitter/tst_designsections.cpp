// The design-dependent declarations of a generated program: control IDs, globals, prototypes,
// user code and event handler declarations, as golden texts; and a design whose handles would
// collide, compiled.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "programsections.h"

#include <QTextStream>
#include <QtTest>

using namespace TranslatorTesting;
using Win32Emitter::EmitRun;

namespace {

// Registers the windows in list order, which later decides who keeps a colliding name: the first
// one registered does. The UI file stays empty because the components are passed in directly, and
// the main-window flag fills both trailing bool arguments.
void registerWindows(CodeGenerator &translator, const QList<CompilerWindowBuildSpec> &windows)
{
    for (const CompilerWindowBuildSpec &spec : windows)
        translator.addWindowSpec(spec.windowName, QString(), spec.components, spec.isMainWindow,
                                 spec.isMainWindow);
}

// Builds the property map that places a component on a page of the named tab widget. The link is
// by name only, so the tab widget may come later in the component list than its child, as in the
// row "tab page controls come last".
QVariantMap onTab(const char *tab)
{
    return {{u("_parentTabWidget"), u(tab)}};
}

// The text each globals row starts with, even with no design at all. It already declares
// g_hWndMain, so the rows list neither its declaration nor its extern name.
const char *const globalsHead = "// Global variables\n"
                                "HINSTANCE g_hInstance;\n"
                                "HWND g_hWndMain;\n"
                                "DWORD g_mainThreadId = 0;\n";

// The main window's own handlers, expected ahead of the control handlers whether or not the design
// has controls. The comparison is exact, so order, parameter names and the one bool return type
// (CloseQuery) all count.
const char *const mainWindowDeclarations
    = "// Event handler declarations\n"
      "void On_MainWindow_Create();\n"
      "void On_MainWindow_Close();\n"
      "bool On_MainWindow_CloseQuery();\n"
      "void On_MainWindow_Resize(int _ZQ_width, int _ZQ_height);\n"
      "void On_MainWindow_Move(int _ZQ_x, int _ZQ_y);\n"
      "void On_MainWindow_KeyDown(int _ZQ_keyCode);\n"
      "void On_MainWindow_KeyUp(int _ZQ_keyCode);\n"
      "void On_MainWindow_MouseDown(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
      "void On_MainWindow_MouseUp(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
      "void On_MainWindow_MouseMove(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
      "void On_MainWindow_MouseWheel(int _ZQ_x, int _ZQ_y, int _ZQ_delta);\n"
      "void On_MainWindow_Timer();\n"
      "void On_MainWindow_GotFocus();\n"
      "void On_MainWindow_LostFocus();\n"
      "void On_MainWindow_Activate();\n"
      "void On_MainWindow_Deactivate();\n"
      "void On_MainWindow_CustomEvent(int _ZQ_eventId, int _ZQ_param1, int _ZQ_param2);\n"
      "void On_MainWindow_ReceiveText(const std::wstring& _ZQ_text);\n";

// Runs one emitter call against a string-backed stream and returns what it wrote, so a single
// section can be compared without generating a whole program. Write is any callable taking a
// QTextStream&; the tests pass lambdas that capture their translator and run.
template<typename Write> QString written(Write write)
{
    QString text;
    QTextStream out(&text);
    write(out);
    // Flushed here so that the result does not depend on the stream's destructor, which runs only
    // after the return value has been made.
    out.flush();
    return text;
}

} // namespace

// Most tests compare one section's text exactly with a golden string, so a changed space or a
// changed order fails; the last one passes the assembled text to a compiler instead. Tests that
// need a CodeGenerator build their own, so no design or handle set carries over from one test or
// row to the next.
class TestDesignSections : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // Column names and types must match the QFETCH calls in the test, or the fetch fails at run
    // time.
    void controlIds_data();
    void controlIds();
    void globals_data();
    void globals();
    void handlerDeclarations_data();
    void handlerDeclarations();
    void userCodeSections();
    void anchorEndsTheConstants();
    void collidingHandlesCompile();
};

// The first column is a component count, not a list. IDs run from 1001 by position, and the window
// record takes one as well: three components give 1001 for the window and 1002 and 1003 for the
// buttons. With no components the heading is still written.
void TestDesignSections::controlIds_data()
{
    QTest::addColumn<int>("components");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no design") << 0 << u("// Control IDs\n");
    QTest::newRow("window record and two buttons")
        << 3
        << u("// Control IDs\n#define IDC_CTRL_0 1001\n#define IDC_CTRL_1 1002\n"
             "#define IDC_CTRL_2 1003\n");
}

void TestDesignSections::controlIds()
{
    QFETCH(int, components);
    QFETCH(QString, expected);
    // The list starts with the window record whatever the count is; the loop then adds buttons b1,
    // b2 and so on until the count is reached. For 3 that gives the window, b1 and b2.
    QList<ZQ::DesignComponent> list {component(ZQ::Window, u("主窗口"))};
    for (int i = 1; i < components; ++i)
        list << component(ZQ::Button, u("b%1").arg(i));
    CodeGenerator translator;
    // Cutting to the count matters only for the row with 0, where the window record already in the
    // list has to go: mid(0, 0) is empty.
    translator.setMainWindowComponents(list.mid(0, components));
    QCOMPARE(written([&](QTextStream &out) { translator.emitControlIds(out); }), expected);
}

// Rows give the windows, the handle names the program uses, and the text and extern names that
// should result. The expected order is secondary window handles, then control handles in design
// order with tab page controls after the others, then used handles that the design lacks.
void TestDesignSections::globals_data()
{
    QTest::addColumn<QList<CompilerWindowBuildSpec>>("windows");
    // Assigned straight to the translator's usedHandleVariables; most rows leave it empty because
    // their handles come from the design alone.
    QTest::addColumn<QStringList>("usedHandles");
    QTest::addColumn<QString>("expected"); // after the four fixed lines
    QTest::addColumn<QStringList>("externNames"); // besides g_hWndMain

    QTest::newRow("no design") << QList<CompilerWindowBuildSpec>() << QStringList() << QString()
                               << QStringList();

    // Window records get no control handle, but a layout does. Main-window controls are named
    // without their window, while the secondary window's button carries it: 设置 (U+8BBE, U+7F6E)
    // and 确定 (U+786E, U+5B9A) give hwnd_u8bbe_u7f6e_u786e_u5b9a. Plain ASCII names get a zu_
    // prefix instead. Only the window handle is written with an initializer.
    QTest::newRow("window record, layout and buttons; a secondary window")
        << QList<CompilerWindowBuildSpec> {window(u("主窗口"),
                                                  {component(ZQ::Window, u("主窗口")),
                                                   component(ZQ::HorizontalLayout, u("row")),
                                                   component(ZQ::Button, u("a")),
                                                   component(ZQ::Button, u("b"))},
                                                  true),
                                           window(u("设置"),
                                                  {component(ZQ::Window, u("设置")),
                                                   component(ZQ::Button, u("确定"))})}
        << QStringList()
        << u("HWND g_hWnd__u8bbe_u7f6e = NULL;\n"
             "HWND hwnd_zu_row;\n"
             "HWND hwnd_zu_a;\n"
             "HWND hwnd_zu_b;\n"
             "HWND hwnd_u8bbe_u7f6e_u786e_u5b9a;\n")
        << QStringList {u("g_hWnd__u8bbe_u7f6e"), u("hwnd_zu_row"), u("hwnd_zu_a"), u("hwnd_zu_b"),
                        u("hwnd_u8bbe_u7f6e_u786e_u5b9a")};

    // Button p stands first in the design, yet its handle follows those of tab and q because it
    // sits on a tab page. Its name includes the tab widget: hwnd_zu_tab_zu_p.
    QTest::newRow("tab page controls come last")
        << QList<CompilerWindowBuildSpec> {window(u("m"),
                                                  {component(ZQ::Button, u("p"), onTab("tab")),
                                                   component(ZQ::TabWidget, u("tab")),
                                                   component(ZQ::Button, u("q"))},
                                                  true)}
        << QStringList() << u("HWND hwnd_zu_tab;\nHWND hwnd_zu_q;\nHWND hwnd_zu_tab_zu_p;\n")
        << QStringList {u("hwnd_zu_tab"), u("hwnd_zu_q"), u("hwnd_zu_tab_zu_p")};

    // An encoded name brings its own leading underscore, as the double one in g_hWnd__u8bbe_u7f6e
    // shows. Control handles have a single underscore before the window part and before the
    // control part, so the border between the two cannot be seen in the name.
    QTest::newRow("one underscore less on window and control")
        << QList<CompilerWindowBuildSpec> {window(u("设置"), {component(ZQ::Button, u("确定"))})}
        << QStringList()
        << u("HWND g_hWnd__u8bbe_u7f6e = NULL;\nHWND hwnd_u8bbe_u7f6e_u786e_u5b9a;\n")
        << QStringList {u("g_hWnd__u8bbe_u7f6e"), u("hwnd_u8bbe_u7f6e_u786e_u5b9a")};

    // Because that border is invisible, 窗按 (U+7A97, U+6309) in the main window and 按 in window 窗
    // both come to hwnd_u7a97_u6309. The main window is registered first and keeps the plain name;
    // the second handle gets _1. Without the suffix the program would define one global twice.
    QTest::newRow("main-window 窗按 and 按 of window 窗")
        << QList<CompilerWindowBuildSpec> {window(u("m"), {component(ZQ::Button, u("窗按"))}, true),
                                           window(u("窗"), {component(ZQ::Button, u("按"))})}
        << QStringList()
        << u("HWND g_hWnd__u7a97 = NULL;\nHWND hwnd_u7a97_u6309;\nHWND hwnd_u7a97_u6309_1;\n")
        << QStringList {u("g_hWnd__u7a97"), u("hwnd_u7a97_u6309"), u("hwnd_u7a97_u6309_1")};

    // The same collision without a main window: 甲乙 with 丙 and 甲 with 乙丙 both spell
    // u7532_u4e59_u4e19. The window handles themselves differ, so only the later control handle
    // takes a suffix.
    QTest::newRow("two secondary windows")
        << QList<CompilerWindowBuildSpec> {window(u("甲乙"), {component(ZQ::Label, u("丙"))}),
                                           window(u("甲"), {component(ZQ::Label, u("乙丙"))})}
        << QStringList()
        << u("HWND g_hWnd__u7532_u4e59 = NULL;\nHWND g_hWnd__u7532 = NULL;\n"
             "HWND hwnd_u7532_u4e59_u4e19;\nHWND hwnd_u7532_u4e59_u4e19_1;\n")
        << QStringList {u("g_hWnd__u7532_u4e59"), u("g_hWnd__u7532"), u("hwnd_u7532_u4e59_u4e19"),
                        u("hwnd_u7532_u4e59_u4e19_1")};

    // _x and x are distinct names: their handles differ.
    QTest::newRow("_x and x in the main window")
        << QList<CompilerWindowBuildSpec> {window(
               u("m"), {component(ZQ::Button, u("_x")), component(ZQ::Button, u("x"))}, true)}
        << QStringList() << u("HWND hwnd_zu__x;\nHWND hwnd_zu_x;\n")
        << QStringList {u("hwnd_zu__x"), u("hwnd_zu_x")};

    // Of the four used names only hwnd_u6309_u94ae7 (按钮 followed by 7) adds a line. hwnd_zu_a
    // comes from the design and g_hWndMain from the fixed head, so neither is declared again, and
    // "hwnd a;x" is dropped because it is no C++ identifier and would break the generated
    // declarations.
    QTest::newRow("default-named handles the design lacks")
        << QList<CompilerWindowBuildSpec> {window(u("m"), {component(ZQ::Button, u("a"))}, true)}
        << QStringList {u("hwnd_u6309_u94ae7"), u("hwnd_zu_a"), u("g_hWndMain"), u("hwnd a;x")}
        << u("HWND hwnd_zu_a;\nHWND hwnd_u6309_u94ae7;\n")
        << QStringList {u("hwnd_zu_a"), u("hwnd_u6309_u94ae7")};
}

void TestDesignSections::globals()
{
    QFETCH(QList<CompilerWindowBuildSpec>, windows);
    QFETCH(QStringList, usedHandles);
    QFETCH(QString, expected);
    QFETCH(QStringList, externNames);
    CodeGenerator translator;
    // The windows have to be registered before startRun, since the run holds the names worked out
    // for them.
    registerWindows(translator, windows);
    translator.usedHandleVariables = QSet<QString>(usedHandles.begin(), usedHandles.end());
    // Not const, unlike the run in handlerDeclarations(): emitGlobals takes it as a mutable
    // argument, and the handles it declares are read back below.
    EmitRun run = DesignProgram::startRun(translator);

    QCOMPARE(written([&](QTextStream &out) { translator.emitGlobals(out, run); }),
             QString::fromLatin1(globalsHead) + expected);
    externNames << u("g_hWndMain");
    // Compared as sets, so order is free but a missing name fails as much as an extra one.
    QCOMPARE(translator.externHandleNames, QSet<QString>(externNames.begin(), externNames.end()));
    // Default-named handles are declared, not entered as design handles.
    QVERIFY(run.declaredHandles.contains(u("g_hWndMain")));
    // This tells something only in the last row, where the handle is in the expected text and
    // among the extern names but must still stay out of declaredHandles. The other rows never
    // mention it.
    QVERIFY(!run.declaredHandles.contains(u("hwnd_u6309_u94ae7")));
}

// Each row lists only what follows the main window's handlers. Controls are declared in design
// order in a first pass; controls on tab pages come in a second pass, with the tab widget's name
// in their prefix.
void TestDesignSections::handlerDeclarations_data()
{
    QTest::addColumn<QList<ZQ::DesignComponent>>("components");
    QTest::addColumn<QString>("expected"); // after the main window's eighteen

    // With an empty component list the main window's handlers are the whole section.
    QTest::newRow("no controls") << QList<ZQ::DesignComponent>() << QString();

    // Handler parameters differ by control kind: here they are _currentIndex and _currentText
    // without the _ZQ_ prefix that the window's handlers use. The golden text fixes these
    // spellings too.
    QTest::newRow("list box and combo box")
        << QList<ZQ::DesignComponent> {component(ZQ::ListBox, u("list")),
                                       component(ZQ::ComboBox, u("combo"))}
        << u("void On_zu_list_SelectChange(int _currentIndex, const std::wstring& _currentText);\n"
             "void On_zu_list_DoubleClick(int _index, const std::wstring& _text);\n"
             "void On_zu_combo_SelectChange(int _currentIndex, const std::wstring& _currentText);\n"
             "void On_zu_combo_DropDown();\n"
             "void On_zu_combo_CloseUp();\n"
             "void On_zu_combo_TextChange();\n");

    // The progress bar on the tab page is declared in both passes.
    QTest::newRow("tab page")
        << QList<ZQ::DesignComponent> {component(ZQ::TabWidget, u("tab")),
                                       component(ZQ::ProgressBar, u("bar"), onTab("tab")),
                                       component(ZQ::CheckBox, u("c"), onTab("tab")),
                                       component(ZQ::Label, u("l"))}
        << u("bool On_zu_tab_TabChanging(int _ZQ_oldTab, int _ZQ_newTab);\n"
             "void On_zu_tab_TabChange(int _ZQ_tabIndex);\n"
             "void On_zu_tab_RightClick(int _ZQ_tabIndex, int _ZQ_x, int _ZQ_y);\n"
             "void On_zu_tab_zu_bar_ValueChange(int _value);\n"
             "void On_zu_l_Click();\n"
             "void On_zu_l_DoubleClick();\n"
             "void On_zu_l_MouseEnter();\n"
             "void On_zu_l_MouseLeave();\n"
             "void On_zu_tab_zu_bar_ValueChange(int _value);\n"
             "void On_zu_tab_zu_c_Click();\n"
             "void On_zu_tab_zu_c_ValueChange();\n");

    // None of these kinds adds a handler. The window record in particular must not repeat the main
    // window's own declarations under a control prefix.
    QTest::newRow("kinds without events")
        << QList<ZQ::DesignComponent> {component(ZQ::Window, u("w")),
                                       component(ZQ::GroupBox, u("g")),
                                       component(ZQ::Panel, u("p")),
                                       component(ZQ::DrawingCanvas, u("d")),
                                       component(ZQ::HorizontalLayout, u("h")),
                                       component(ZQ::VerticalSpacer, u("s"))}
        << QString();

    // The digit of 按钮1 is copied unchanged after the encoded 钮 (U+94AE), giving _u6309_u94ae1. Its
    // leading underscore makes On__u6309_u94ae1_Click, while the ASCII names s and v give On_zu_s_
    // and On_zu_v_ with a single one.
    QTest::newRow("button, super text box, slider")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("按钮1")),
                                       component(ZQ::SuperTextBox, u("s")),
                                       component(ZQ::Slider, u("v"))}
        << u("void On__u6309_u94ae1_Click();\n"
             "void On__u6309_u94ae1_DoubleClick();\n"
             "void On__u6309_u94ae1_MouseEnter();\n"
             "void On__u6309_u94ae1_MouseLeave();\n"
             "void On__u6309_u94ae1_GotFocus();\n"
             "void On__u6309_u94ae1_LostFocus();\n"
             "void On__u6309_u94ae1_MouseDown(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
             "void On__u6309_u94ae1_MouseUp(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
             "void On__u6309_u94ae1_MouseMove(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
             "void On__u6309_u94ae1_KeyDown(int _ZQ_keyCode);\n"
             "void On__u6309_u94ae1_KeyUp(int _ZQ_keyCode);\n"
             "void On__u6309_u94ae1_DropDownMenu();\n"
             "void On_zu_s_TextChange();\n"
             "void On_zu_s_GotFocus();\n"
             "void On_zu_s_LostFocus();\n"
             "void On_zu_s_MouseDown(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
             "void On_zu_s_MouseUp(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
             "void On_zu_s_MouseMove(int _ZQ_x, int _ZQ_y, int _ZQ_button);\n"
             "void On_zu_s_KeyDown(int _ZQ_keyCode);\n"
             "void On_zu_s_KeyUp(int _ZQ_keyCode);\n"
             "void On_zu_s_Enter();\n"
             "void On_zu_s_Scroll();\n"
             "void On_zu_v_ValueChange(int _value);\n"
             "void On_zu_v_ThumbTrack(int _value);\n"
             "void On_zu_v_ThumbRelease(int _value);\n");

    // Tree handlers identify an item by HTREEITEM, table handlers by row and column.
    // BeginLabelEdit returns bool in both; a definition with another return type would conflict
    // with its declaration and not compile.
    QTest::newRow("tree view and table view")
        << QList<ZQ::DesignComponent> {component(ZQ::TreeView, u("t")),
                                       component(ZQ::Table, u("g"))}
        << u("void On_zu_t_SelectChange(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_Click(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_DoubleClick(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_RightClick(HTREEITEM _ZQ_hItem, int _ZQ_x, int _ZQ_y);\n"
             "void On_zu_t_KeyDown(int _ZQ_vkey);\n"
             "void On_zu_t_BeginDrag(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_Expanding(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_Collapsing(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_Expand(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_Collapse(HTREEITEM _ZQ_hItem);\n"
             "bool On_zu_t_BeginLabelEdit(HTREEITEM _ZQ_hItem);\n"
             "void On_zu_t_EndLabelEdit(HTREEITEM _ZQ_hItem, const std::wstring& _ZQ_newText);\n"
             "void On_zu_t_CheckStateChange(HTREEITEM _ZQ_hItem, bool _ZQ_checked);\n"
             "void On_zu_g_SelectChange(int _ZQ_row, int _ZQ_col);\n"
             "void On_zu_g_Click(int _ZQ_row, int _ZQ_col);\n"
             "void On_zu_g_DoubleClick(int _ZQ_row, int _ZQ_col);\n"
             "void On_zu_g_RightClick(int _ZQ_row, int _ZQ_col, int _ZQ_x, int _ZQ_y);\n"
             "void On_zu_g_KeyDown(int _ZQ_vkey);\n"
             "void On_zu_g_BeginDrag(int _ZQ_row);\n"
             "void On_zu_g_ItemActivate(int _ZQ_row, int _ZQ_col);\n"
             "void On_zu_g_ColumnClick(int _ZQ_colIndex);\n"
             "bool On_zu_g_BeginLabelEdit(int _ZQ_row);\n"
             "void On_zu_g_EndLabelEdit(int _ZQ_row, const std::wstring& _ZQ_newText);\n"
             "void On_zu_g_ItemCheckStateChange(int _ZQ_row, bool _ZQ_checked);\n");
}

void TestDesignSections::handlerDeclarations()
{
    QFETCH(QList<ZQ::DesignComponent>, components);
    QFETCH(QString, expected);
    CodeGenerator translator;
    // Sets the components without naming a window, which is enough here: the main window's
    // handlers always use the prefix On_MainWindow_, whatever the design calls it.
    translator.setMainWindowComponents(components);
    // A secondary window's controls are declared with their window, not here.
    translator.addWindowSpec(u("w"), QString(), {component(ZQ::Button, u("x"))}, false, false);
    const EmitRun run = DesignProgram::startRun(translator);
    QCOMPARE(written([&](QTextStream &out) { translator.emitHandlerDeclarations(out, run); }),
             QString::fromLatin1(mainWindowDeclarations) + expected);
}

// Checks how the two sections that carry user code join their text, first with nothing to carry
// and then with one function. The run is filled by hand, so no source has to be parsed and no
// design is needed.
void TestDesignSections::userCodeSections()
{
    CodeGenerator translator;
    EmitRun run;
    // The heading and the blank line after it are written even without prototypes, so the
    // prototype section is never empty.
    const QString prototypesHead
        = u("// User function forward declarations (after Array3D / before rest of runtime; "
            "stdlib inserted after Array3D by compiler)\n");
    // Without a syntax tree: no prototypes and no user code section.
    QCOMPARE(written([&](QTextStream &out) { translator.emitUserFunctionPrototypes(out, run); }),
             prototypesHead + u("\n"));
    // Unlike the prototypes, user code leaves out its heading too when there is no text.
    QCOMPARE(written([&](QTextStream &out) { translator.emitUserCode(out, run); }), QString());

    // The prototype text ends its own line and the emitter adds just the blank one. The code text
    // below has no final newline, and the emitter supplies it so that the next section starts on a
    // new line.
    run.userFunctionPrototypes = u("void f(intptr_t a);\n");
    run.userCodeText = u("void f(intptr_t a)\n{\n}");
    QCOMPARE(written([&](QTextStream &out) { translator.emitUserFunctionPrototypes(out, run); }),
             prototypesHead + u("void f(intptr_t a);\n\n"));
    QCOMPARE(written([&](QTextStream &out) { translator.emitUserCode(out, run); }),
             u("// User-defined functions\nvoid f(intptr_t a)\n{\n}\n"));
}

// The build inserts the support libraries after this line: it ends the constants section.
void TestDesignSections::anchorEndsTheConstants()
{
    // Sections are looked up by index, so a section inserted before this one would shift it; the
    // check of the first line below catches that.
    QStringList lines = Win32Emitter::sectionRuntimeText(*Win32Emitter::programSection(6))
                            .split(QLatin1Char('\n'));
    // Text ending in a newline splits into a list with an empty last entry. Those entries are
    // removed so that last() is the last line with content; the isEmpty() test keeps last() from
    // being called on an empty list.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines.first(), u("// Built-in constants"));
    QCOMPARE(lines.last(), u("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;"));
}

// The design of the handle collision compiles: both handles and both controls' event functions
// are distinct, and the program text as far as it is written is valid C++ for x86 and x64.
void TestDesignSections::collidingHandlesCompile()
{
    ZQ_REQUIRE_MINGW();
    CodeGenerator translator;
    registerWindows(
        translator,
        {window(u("主窗口"), {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("窗按"))},
                true),
         window(u("窗"), {component(ZQ::Window, u("窗")), component(ZQ::Button, u("按"))})});
    EmitRun run = DesignProgram::startRun(translator);
    // Each window's component list starts with its window record, so index 1 is the button. In the
    // line below, value(1) is the window registered second.
    const QString mainPrefix = run.names.mainWindow.eventPrefixes.at(1);
    const QString subPrefix = run.names.windows.value(1).eventPrefixes.at(1);
    // A main-window control's prefix is its encoded name alone; for the other window it is window,
    // underscore, control, then the suffix. The double underscore would already tell the two
    // apart, yet the event prefix carries the same _1 as the handle.
    QCOMPARE(mainPrefix, u("_u7a97_u6309"));
    QCOMPARE(subPrefix, u("_u7a97__u6309_1"));

    // What the event stubs and control creation, not written yet, will add for these controls.
    const QString rest = u("void On_%1_Click() {}\n"
                           "void On_%2_Click() {}\n"
                           "int wmain()\n{\n"
                           "    hwnd_u7a97_u6309 = NULL;\n"
                           "    hwnd_u7a97_u6309_1 = NULL;\n"
                           "    return 0;\n}\n")
                             .arg(mainPrefix, subPrefix);
    // The extra text must come last because its wmain assigns to both handles: if either were not
    // declared above it, the compile check would fail.
    const QString text = DesignProgram::programText(translator, run) + rest;
    // The semicolon in the pattern keeps this from also counting the handle ending in _1. Each
    // handle must be declared once, as a second definition of a global is an error in C++.
    QCOMPARE(text.count(u("HWND hwnd_u7a97_u6309;")), 1);
    QCOMPARE(text.count(u("HWND hwnd_u7a97_u6309_1;")), 1);

    // The directory is deleted when this object goes out of scope, so it has to live until both
    // compile checks have run.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(u("design.cpp"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closed before the compiler reads the file, so that buffered text is on disk.
    file.close();
    // Both targets are checked because types such as intptr_t and the Windows handles change size
    // between them, so code can be valid for one and not for the other. The architecture is put
    // before the log to show which one failed.
    for (const QString &arch : {u("x86"), u("x64")}) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({source}, arch);
        QVERIFY2(check.ok, qPrintable(arch + u(": ") + check.log));
    }
}

// Runs the tests with a QCoreApplication, as nothing here needs a GUI. The moc file is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestDesignSections)
#include "tst_designsections.moc"
