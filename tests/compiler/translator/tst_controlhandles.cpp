// The control ID header and the resolution of control references to handle variables.

#include "codegenerator.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

// A project of four windows: the main window 登录窗口, 设置窗口, and two windows whose names
// merely look like the main window's.
void registerProject(CodeGenerator &translator)
{
    // Only this window gets true for both flags, which is how the tests register a main window.
    // Its buttons are 确定 and btn1 in that order, and the kind-number rows depend on that order.
    translator.addWindowSpec(u("登录窗口"), QString(),
                             {component(ZQ::Button, u("确定")), component(ZQ::Button, u("btn1")),
                              component(ZQ::Label, u("提示"))},
                             true, true);
    // 确定 repeats in every window so that a lookup reaching the wrong window shows up as a wrong
    // handle. The label ｂｔｎ１ is full-width while the main window's button is plain btn1, so the
    // two are equal only after normalisation.
    translator.addWindowSpec(
        u("设置窗口"), QString(),
        {component(ZQ::Button, u("确定")), component(ZQ::Label, u("ｂｔｎ１"))}, false, false);
    translator.addWindowSpec(u("主窗口2"), QString(), {component(ZQ::Button, u("确定"))}, false,
                             false);
    translator.addWindowSpec(u("实战演练窗口"), QString(), {component(ZQ::Button, u("确定"))},
                             false, false);
}

// Each non-ASCII character is written as _u and its four hex digits: 确 is U+786E and 定 is U+5B9A.
// A main window control has no window part in its handle.
const QString mainOk = QStringLiteral("hwnd_u786e_u5b9a");
// A control of another window carries the window name first: 设置窗口 gives _u8bbe_u7f6e_u7a97_u53e3,
// then comes the control's own part.
const QString settingsOk = QStringLiteral("hwnd_u8bbe_u7f6e_u7a97_u53e3_u786e_u5b9a");

} // namespace

// The lookups are tested at several levels: matchesControlName compares one name,
// findControlHandleInWindow scans one window's components, and resolveControlHandle and
// resolveControlByName search what has been registered. Each test builds a new CodeGenerator,
// because registration fills its members and names from one row would otherwise affect the next. A
// failed lookup is expected to give an empty string.
class TestControlHandles : public QObject
{
    Q_OBJECT

private slots:
    void idHeader_data();
    void idHeader();
    void resolveInProject_data();
    void resolveInProject();
    void resolveInSingleWindowBuild();
    void resolveByName_data();
    void resolveByName();
    void componentScan_data();
    void componentScan();
    void collidingHandles_data();
    void collidingHandles();
    void matchesControlName_data();
    void matchesControlName();
};

void TestControlHandles::idHeader_data()
{
    QTest::addColumn<int>("components");
    QTest::addColumn<QStringList>("externNames");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing to add")
        << 0 << QStringList() << u("#pragma once\n") << u("#pragma once\n");
    QTest::newRow("line already there")
        << 1 << QStringList() << u("#define IDC_CTRL_0 1001\n") << u("#define IDC_CTRL_0 1001\n");
    // Lines are compared as exact text, so the two blanks make this a different line and the
    // generated one is added after it.
    QTest::newRow("a different spacing is another line")
        << 1 << QStringList() << u("#define IDC_CTRL_0  1001\n")
        << u("#define IDC_CTRL_0  1001\n#define IDC_CTRL_0 1001\n");
    // IDs count up from 1001 by component index, so three components end at 1003. The extern lines
    // follow in code order, not in the order added: A (65) comes before b (98).
    QTest::newRow("sorted, upper case first")
        << 3 << QStringList {u("hwnd_b"), u("hwnd_A"), u("hwnd_c")} << QString()
        << u("#define IDC_CTRL_0 1001\n#define IDC_CTRL_1 1002\n#define IDC_CTRL_2 1003\n"
             "extern HWND hwnd_A;\nextern HWND hwnd_b;\nextern HWND hwnd_c;\n");
    // A header that doesn't end in a line break gets none inserted. hwnd_y is recognised although
    // its line is unterminated, so only hwnd_x is added.
    QTest::newRow("appended right after the text")
        << 0 << QStringList {u("hwnd_x"), u("hwnd_y")} << u("// h\nextern HWND hwnd_y;")
        << u("// h\nextern HWND hwnd_y;extern HWND hwnd_x;\n");
}

void TestControlHandles::idHeader()
{
    QFETCH(int, components);
    QFETCH(QStringList, externNames);
    QFETCH(QString, header);
    QFETCH(QString, expected);
    CodeGenerator translator;
    // The components go straight into the member, and only their number shows in the header: the
    // expected texts hold no extern line for them, just those for names given to
    // addExternHandleName.
    for (int i = 0; i < components; ++i)
        translator.mainWindowComponents.append(component(ZQ::Button, QString::number(i)));
    for (const QString &name : externNames)
        translator.addExternHandleName(name);
    // The header is changed in place, so the text fetched from the row serves as both input and
    // result.
    translator.generateControlIdHeader(header);
    QCOMPARE(header, expected);
}

void TestControlHandles::resolveInProject_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("handle");
    QTest::newRow("main window by its name") << u("登录窗口") << u("确定") << mainOk;
    // 主窗口 reaches the main window even though that window is registered under another name, 登录窗口.
    QTest::newRow("main window as 主窗口") << u("主窗口") << u("确定") << mainOk;
    QTest::newRow("main window with blanks")
        << u(" 登录窗口 ") << u("提示") << u("hwnd_u63d0_u793a");
    // Both windows have a 确定; the named window must win over the main window's shorter key.
    QTest::newRow("sub-window never takes a bare key") << u("设置窗口") << u("确定") << settingsOk;
    // Matching ignores width, but the handle is spelled from the design name: ｂｔｎ１ gives ff42,
    // ff54, ff4e and ff11. The main window's btn1 must not be returned here.
    QTest::newRow("sub-window, design full-width, code ascii")
        << u("设置窗口") << u("btn1") << u("hwnd_u8bbe_u7f6e_u7a97_u53e3_uff42_uff54_uff4e_uff11");
    // Names that only look like the main window's name a window of their own.
    QTest::newRow("主窗口2 is not the main window")
        << u("主窗口2") << u("确定") << u("hwnd_u4e3b_u7a97_u53e32_u786e_u5b9a");
    QTest::newRow("实战演练窗口 is not the main window")
        << u("实战演练窗口") << u("确定")
        << u("hwnd_u5b9e_u6218_u6f14_u7ec3_u7a97_u53e3_u786e_u5b9a");
    // 提示 exists in the main window, but a named window is searched alone, with no fallback.
    QTest::newRow("主窗口2 has no 提示") << u("主窗口2") << u("提示") << QString();
    // A known control name doesn't help when the window is unknown.
    QTest::newRow("unknown window") << u("关于窗口") << u("确定") << QString();
    QTest::newRow("unknown control") << u("登录窗口") << u("取消") << QString();
    // 按钮2 means the second button of the window. The main window holds 确定, btn1 and a label, so
    // the second is btn1; its ASCII name gets the zu_ prefix.
    QTest::newRow("kind number of the main window")
        << u("主窗口") << u("按钮2") << u("hwnd_zu_btn1");
    // 设置窗口 does have a first button, yet the result is empty because kind numbers count in the
    // main window only.
    QTest::newRow("no kind numbers in a sub-window") << u("设置窗口") << u("按钮1") << QString();
}

void TestControlHandles::resolveInProject()
{
    QFETCH(QString, windowName);
    QFETCH(QString, controlName);
    QFETCH(QString, handle);
    CodeGenerator translator;
    registerProject(translator);
    QCOMPARE(translator.resolveControlHandle(windowName, controlName), handle);
}

void TestControlHandles::resolveInSingleWindowBuild()
{
    CodeGenerator translator;
    // No window is registered with addWindowSpec here, so the lookups have to work from the main
    // window's component list alone.
    translator.setMainWindowComponents(
        {component(ZQ::Button, u("确定")), component(ZQ::Button, u("ｂｔｎ１"))});
    QCOMPARE(translator.resolveControlHandle(u("主窗口"), u("确定")), mainOk);
    QCOMPARE(translator.resolveControlHandle(u("主窗口"), u("btn1")),
             u("hwnd_uff42_uff54_uff4e_uff11"));
    // The main window's controls must not be handed out for a name that merely begins with 主窗口.
    QCOMPARE(translator.resolveControlHandle(u("主窗口2"), u("确定")), QString());
    QCOMPARE(translator.resolveControlByName(u(" 确定 "), QString()), mainOk);
    // The second button is the full-width one, so counting by kind leads to the handle spelled
    // from ｂｔｎ１.
    QCOMPARE(translator.resolveControlByName(u("按钮2"), QString()),
             u("hwnd_uff42_uff54_uff4e_uff11"));
}

void TestControlHandles::resolveByName_data()
{
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("handle");
    QTest::newRow("blank name") << u("  ") << u("设置窗口") << QString();
    QTest::newRow("empty name") << QString() << QString() << QString();
    // 确定 is in all four windows; without a window name the main window's control is chosen.
    QTest::newRow("bare name is the main window's") << u("确定") << QString() << mainOk;
    QTest::newRow("window chooses") << u("确定") << u("设置窗口") << settingsOk;
    QTest::newRow("trimmed") << u(" 确定\t") << u("设置窗口") << settingsOk;
    // With no window given, btn1 gives the main window's button, not the full-width label of 设置窗口,
    // whose handle would carry the window part.
    QTest::newRow("only in a sub-window") << u("btn1") << QString() << u("hwnd_zu_btn1");
    QTest::newRow("unknown") << u("取消") << u("设置窗口") << QString();
}

void TestControlHandles::resolveByName()
{
    QFETCH(QString, controlName);
    QFETCH(QString, windowName);
    QFETCH(QString, handle);
    CodeGenerator translator;
    registerProject(translator);
    QCOMPARE(translator.resolveControlByName(controlName, windowName), handle);
}

void TestControlHandles::componentScan_data()
{
    QTest::addColumn<CompilerWindowBuildSpec>("spec");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("handle");

    // a-b and a_b have identifiers of their own.
    const CompilerWindowBuildSpec similar
        = window(u("设置"), {component(ZQ::Button, u("a-b")), component(ZQ::Button, u("a_b"))});
    // The scan must not stop at a-b, which comes first. Its hyphen is escaped as _u002d, giving
    // a_u002db, so the two handles stay distinct.
    QTest::newRow("a_b is the second") << similar << u("a_b") << u("hwnd_u8bbe_u7f6e_zu_a_b");
    QTest::newRow("a-b is the first") << similar << u("a-b") << u("hwnd_u8bbe_u7f6e_zu_a_u002db");
    QTest::newRow("no kind numbers in a sub-window") << similar << u("按钮2") << QString();

    // The window's own record stands first and counts for positions only.
    const CompilerWindowBuildSpec positions
        = window(u("w"),
                 {component(ZQ::Window, u("w")), component(ZQ::Label, u("a")),
                  component(ZQ::Label, u("b")), component(ZQ::Label, QString())});
    // The unnamed label is named after its index. With the window's own record at 0, a at 1 and b
    // at 2, it becomes ctrl_3.
    QTest::newRow("named by position") << positions << u("ctrl_3") << u("hwnd_zu_w_zu_ctrl_3");

    const CompilerWindowBuildSpec main
        = window(u("主窗口"),
                 {component(ZQ::Button, u("按钮1"), {{u("_parentTabWidget"), u("选项卡1")}}),
                  component(ZQ::Button, u("ok"), {{u("_parentTabWidget"), u("选项卡1")}}),
                  component(ZQ::Button, u("确定"), {{u("name"), u(" 好 ")}})},
                 true);
    // A control on a tab page has the tab widget's name in its handle: 选项卡1 gives
    // _u9009_u9879_u53611, then 按钮1 follows.
    QTest::newRow("tab page, own stem begins with _")
        << main << u("按钮1") << u("hwnd_u9009_u9879_u53611_u6309_u94ae1");
    QTest::newRow("tab page, ascii stem") << main << u("ok") << u("hwnd_u9009_u9879_u53611_zu_ok");
    // Buttons on tab pages count too: after 按钮1 and ok, the third button is 确定.
    QTest::newRow("kind number in the main window") << main << u("按钮3") << u("hwnd_u786e_u5b9a");
    // The name property finds the control, with its blanks ignored, but the handle still comes
    // from the component name 确定.
    QTest::newRow("name property") << main << u("好") << u("hwnd_u786e_u5b9a");
    QTest::newRow("full-width wanted name")
        << main << u("ｏｋ") << u("hwnd_u9009_u9879_u53611_zu_ok");
}

void TestControlHandles::componentScan()
{
    QFETCH(CompilerWindowBuildSpec, spec);
    QFETCH(QString, name);
    QFETCH(QString, handle);
    CodeGenerator translator;
    // The scan takes the wanted name both as written and in NFKC form, which folds full-width
    // letters to ASCII; the test prepares both, trimming first.
    const QString trimmed = name.trimmed();
    QCOMPARE(translator.findControlHandleInWindow(
                 trimmed, trimmed.normalized(QString::NormalizationForm_KC), spec),
             handle);
}

// The main window's control 窗按 and the control 按 of window 窗 both make hwnd_u7a97_u6309:
// the other window's gets a number, and code naming either control reaches the one it names,
// whichever window was registered first.
void TestControlHandles::collidingHandles_data()
{
    QTest::addColumn<bool>("mainFirst");
    QTest::newRow("main window first") << true;
    QTest::newRow("secondary window first") << false;
}

void TestControlHandles::collidingHandles()
{
    QFETCH(bool, mainFirst);
    CodeGenerator translator;
    // Kept in a lambda so that the same registration can run before or after the other window's.
    const auto registerMain = [&] {
        translator.addWindowSpec(
            u("主窗口"), QString(),
            {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("窗按"))}, true, true);
    };
    if (mainFirst)
        registerMain();
    translator.addWindowSpec(u("窗"), QString(),
                             {component(ZQ::Window, u("窗")), component(ZQ::Button, u("按"))},
                             false, false);
    if (!mainFirst)
        registerMain();

    // The main window's control keeps the plain handle even when it is registered second, so the
    // number can't simply go to the later arrival.
    QCOMPARE(translator.resolveControlByName(u("窗按"), QString()), u("hwnd_u7a97_u6309"));
    QCOMPARE(translator.resolveControlHandle(u("窗"), u("按")), u("hwnd_u7a97_u6309_1"));
    QCOMPARE(translator.resolveControlByName(u("按"), u("窗")), u("hwnd_u7a97_u6309_1"));
    // The bare key 按 must also hold the numbered handle, or code reading this table would reach
    // the main window's control.
    QCOMPARE(translator.controlHandleNames.value(u("按")), u("hwnd_u7a97_u6309_1"));
    // Specs stand in order of registration, so the secondary window is at 1 when the main one came
    // first and at 0 otherwise.
    QCOMPARE(translator.findControlHandleInWindow(u("按"), u("按"),
                                                  translator.windowSpecs.at(mainFirst ? 1 : 0)),
             u("hwnd_u7a97_u6309_1"));
    const ComponentNaming::WindowControlNames sub
        = translator.controlNames.windows.value(mainFirst ? 1 : 0);
    // Entries run parallel to the components; the window's own record keeps an empty handle, so
    // the button stays at index 1.
    QCOMPARE(sub.handles, (QStringList {QString(), u("hwnd_u7a97_u6309_1")}));
    // Event prefixes join window and control with an extra underscore. The button's prefix carries
    // the same _1 as its handle, which keeps the two names in step.
    QCOMPARE(sub.eventPrefixes, (QStringList {u("_u7a97__u7a97"), u("_u7a97__u6309_1")}));
    // Main window prefixes have no window part and stay unnumbered.
    QCOMPARE(translator.controlNames.mainWindow.eventPrefixes,
             (QStringList {u("_u4e3b_u7a97_u53e3"), u("_u7a97_u6309")}));
}

void TestControlHandles::matchesControlName_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << u("btn1") << true;
    QTest::newRow("full-width candidate") << u("ｂｔｎ１") << true;
    QTest::newRow("blank candidate") << u("  ") << false;
    QTest::newRow("empty candidate") << QString() << false;
    QTest::newRow("case differs") << u("BTN1") << false;
    // Blanks around a candidate are not dropped in the comparison, so trimming has to happen
    // before it.
    QTest::newRow("untrimmed candidate") << u(" btn1") << false;
}

void TestControlHandles::matchesControlName()
{
    QFETCH(QString, candidate);
    QFETCH(bool, matches);
    // The first two arguments are the wanted name as written and in NFKC form; for btn1 they are
    // the same.
    QCOMPARE(CodeGenerator::matchesControlName(u("btn1"), u("btn1"), candidate), matches);
}

QTEST_GUILESS_MAIN(TestControlHandles)
#include "tst_controlhandles.moc"
