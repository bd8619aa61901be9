// The emitter's entry: the program without a design, the sections of a design program in table
// order with their conditions and marker lines, and the per-run state every section reads
// (control variable names, back-end flags, context-menu ids, default-named handles).

#include "../translator/programtesting.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "emitrun.h"
#include "programsections.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace TranslatorTesting;
using Win32Emitter::EmitRun;

// QTest::addColumn and QFETCH carry a value as a QVariant, so the list type must be known to the
// meta-type system. The macro has to stand at global scope and before the first _data function
// that uses the type as a column.
Q_DECLARE_METATYPE(QList<CompilerWindowBuildSpec>)

namespace {

// A file that can't be opened gives an empty string rather than a failure, so a caller that wants
// to tell a missing file from differing text has to check for empty first, as withoutDesign does.
// The file is read without text mode, so its line ends are compared byte for byte as stored.
QString goldenText(const char *name)
{
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

CompilerWindowBuildSpec windowWithFile(const QString &name, const QString &file,
                                       const QList<ZQ::DesignComponent> &components, bool isMain)
{
    CompilerWindowBuildSpec spec = window(name, components, isMain);
    spec.uiFile = file;
    return spec;
}

// The order of the list matters: the position of a window in it is the window number that
// prepareWin32Run uses as key for secondary windows. The main window takes up a position too, so
// with the main window second, the others are numbered 0 and 2. The last two arguments both follow
// the main flag.
void registerWindows(CodeGenerator &translator, const QList<CompilerWindowBuildSpec> &windows)
{
    for (const CompilerWindowBuildSpec &spec : windows)
        translator.addWindowSpec(spec.windowName, spec.uiFile, spec.components, spec.isMainWindow,
                                 spec.isMainWindow);
}

// The tab control is referred to by name, so the text must equal the name given to the TabWidget
// component of the same window.
QVariantMap onTab(const char *tab)
{
    return {{u("_parentTabWidget"), u(tab)}};
}

// A designed context menu of handler items (an empty handler: an item without one) and one
// submenu holding `nested`.
QVariantMap menu(const QStringList &handlers, const QStringList &nested = {})
{
    // The name serves as both caption and handler, which lets a test recognise an entry by its
    // handler alone. An empty name still makes an item, with an empty handler.
    const auto items = [](const QStringList &names) {
        QJsonArray list;
        for (const QString &name : names)
            list.append(QJsonObject {{"kind", "item"}, {"text", name}, {"handler", name}});
        return list;
    };
    // The separator is added unconditionally, so menu({}) is not an empty menu but one holding a
    // separator and no item. The context-menu test relies on this difference.
    QJsonArray entries = items(handlers);
    entries.append(QJsonObject {{"kind", "separator"}});
    // With menu({"h1", ""}, {"h2"}) the entries are h1, a blank item, the separator and the
    // submenu "more" with h2. Without nested names no submenu is written, not even an empty one.
    if (!nested.isEmpty())
        entries.append(
            QJsonObject {{"kind", "submenu"}, {"text", "more"}, {"items", items(nested)}});
    return {{u("designContextMenu"),
             QString::fromUtf8(QJsonDocument(QJsonObject {{"items", entries}}).toJson())}};
}

// The whole-line occurrences of `line` in `text`.
int lineCount(const QString &text, const QString &line)
{
    // The list count compares entire elements, so a line that merely contains the text, is
    // indented, or ends in a carriage return is not counted.
    return text.split(QLatin1Char('\n')).count(line);
}

// The sections written for a design that holds a condition: those whose text stands in the
// program (runtime sections by their files' text, the user code by its first line).
QList<int> conditionalSectionsWritten(const QString &program)
{
    // Numbers are gathered in the order of programSections(), so the lists compared against this
    // result must be written in table order too.
    QList<int> written;
    for (const Win32Emitter::ProgramSection &section : Win32Emitter::programSections()) {
        if (section.condition == Win32Emitter::SectionCondition::Always)
            continue;
        // The user code has no fixed file text to look for, so its heading line stands in for it.
        const QString text = section.writer == Win32Emitter::SectionWriter::UserCode
            ? u("\n// User-defined functions\n")
            : Win32Emitter::sectionRuntimeText(section);
        // A runtime section counts as written when its full text stands unchanged in the program;
        // a section cut or altered on the way out would count as absent.
        if (program.contains(text))
            written << section.number;
    }
    return written;
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls X_data before X for its rows.
// The tests work in two ways: generateFramework gives the finished program text, which is searched
// or compared, while prepareWin32Run gives the EmitRun state without the text. A test that needs a
// translator makes its own, so nothing carries over from one row or test to the next.
class TestFramework : public QObject
{
    Q_OBJECT

private slots:
    void withoutDesign_data();
    void withoutDesign();
    void entryFunctionWithoutDesign_data();
    void entryFunctionWithoutDesign();
    void sectionsInTableOrder();
    void conditions_data();
    void conditions();
    void controlVariableNames_data();
    void controlVariableNames();
    void backendFlags_data();
    void backendFlags();
    void contextMenuIdsRunOnAcrossWindows();
    void defaultNamedHandles_data();
    void defaultNamedHandles();
    void defaultNamesInADeepTree();
    void userCodeAndItsErrors();
};

// The number picks how withoutDesign prepares the translator: 0 leaves it as constructed, 1 hands
// it an empty component list, 2 gives it a window and then resets it. All three must lead to the
// same golden program.
void TestFramework::withoutDesign_data()
{
    QTest::addColumn<int>("setUp");
    QTest::newRow("fresh translator") << 0;
    QTest::newRow("empty component list") << 1;
    QTest::newRow("design reset for the next build") << 2;
}

void TestFramework::withoutDesign()
{
    QFETCH(int, setUp);
    CodeGenerator translator;
    if (setUp == 1)
        translator.setMainWindowComponents({});
    if (setUp == 2) {
        // A real component goes in before the reset, so that a design surviving resetForBuild
        // would show up as a program differing from the golden one.
        translator.setMainWindowComponents({component(ZQ::Window, u("主窗口"))});
        translator.resetForBuild();
    }
    // Both containers are filled beforehand to show that generateFramework clears what an earlier
    // run left; with a null program it has nothing of its own to put there.
    translator.errors << u("earlier build");
    translator.externHandleNames << u("hwnd_old");
    const QString golden = goldenText("minimal_program.golden");
    // Checked before the comparison, so that a missing golden file is reported as such and not as
    // a text difference.
    QVERIFY(!golden.isEmpty());
    QCOMPARE(translator.generateFramework(nullptr), golden);
    QVERIFY(translator.errors.isEmpty());
    QVERIFY(translator.externHandleNames.isEmpty());
}

// The entry column tells whether the source must count as having an entry function. In the rows
// with true, 主函数 takes no parameter and returns 整数 or nothing.
void TestFramework::entryFunctionWithoutDesign_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("entry");
    QTest::newRow("主函数 returning 整数") << u("函数 主函数() 整数 {\n    返回(0)\n}\n") << true;
    QTest::newRow("主函数 returning nothing") << u("函数 主函数() {\n    输出(1)\n}\n") << true;
    // Here 主函数 stands between two others and calls 甲2, which is defined after it, so neither its
    // place nor the later definition may matter.
    QTest::newRow("after other functions")
        << u("函数 甲() {\n}\n函数 主函数() 整数 {\n    返回(甲2())\n}\n函数 甲2() 整数 {\n    "
             "返回(1)\n}\n")
        << true;
    // Anything else is no entry: the program without a design stays the fixed one.
    QTest::newRow("no 主函数") << u("函数 主() {\n    输出(1)\n}\n") << false;
    // The name alone is not enough: this row and the two after it keep the name 主函数 but change its
    // parameters, its return type or its place in a class.
    QTest::newRow("主函数 with a parameter")
        << u("函数 主函数(整数 a) 整数 {\n    返回(a)\n}\n") << false;
    QTest::newRow("主函数 returning a text")
        << u("函数 主函数() 文本 {\n    返回(\"a\")\n}\n") << false;
    QTest::newRow("a method 主函数")
        << u("类 甲 {\n    方法 主函数() 整数 {\n        返回(1)\n    }\n}\n") << false;
}

void TestFramework::entryFunctionWithoutDesign()
{
    QFETCH(QString, source);
    QFETCH(bool, entry);
    CodeGenerator translator;
    const ParsedProgram program = parseInto(translator, source);
    VERIFY_PARSED(program);
    const QString text = translator.generateFramework(program.root.get());
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join('\n')));
    // The error check above has already run for both kinds of row, so source without an entry must
    // also pass without errors and then yield the very text that a null program gives.
    if (!entry) {
        QCOMPARE(text, goldenText("minimal_program.golden"));
        return;
    }
    // The whole runtime and the user code, with the entry that runs 主函数 and no window.
    QVERIFY(text.contains(u("\nstruct ZQ_Any {\n")));
    QVERIFY(text.contains(u("\n// User-defined functions\n")));
    QCOMPARE(
        lineCount(text, u("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {")),
        1);
    // The search is for C++ source text, hence the escaped quotes. It looks for the creation call
    // itself, since other mentions of the window class would not prove that a window is made.
    QVERIFY(!text.contains(u("CreateWindowW(L\"ZQWnd\"")));
}

// A design touching most conditions: a win32 button and text box (Direct2D controls), a tab
// control with a label, a rich text box, a tree view only in the secondary window, user code.
void TestFramework::sectionsInTableOrder()
{
    CodeGenerator translator;
    // The tree view is placed in the secondary window alone, so its conditional section is written
    // only if the conditions look at every window and not just the main one.
    registerWindows(
        translator,
        {window(u("主窗口"),
                {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("按钮1")),
                 component(ZQ::TextBox, u("文本框1")), component(ZQ::TabWidget, u("选项卡1")),
                 component(ZQ::Label, u("标签1"), onTab("选项卡1")),
                 component(ZQ::RichEdit, u("富文本框1"))},
                true),
         window(u("设置"), {component(ZQ::Window, u("设置")), component(ZQ::TreeView, u("树"))})});
    const ParsedProgram program = parseInto(translator,
                                            u("函数 求和(整数 n) 返回 整数 {\n"
                                              "    返回 n + 1\n}\n"));
    VERIFY_PARSED(program);
    const QString text = translator.generateFramework(program.root.get());
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join('\n')));

    // Checked before the order, because the loop below skips sections it can't find and would not
    // notice a missing one.
    QCOMPARE(conditionalSectionsWritten(text),
             (QList<int> {9, 15, 18, 21, 22, 39, 40, 41, 50, 54}));

    // Every runtime section that is written stands once, after the one before it.
    int previous = -1;
    for (const Win32Emitter::ProgramSection &section : Win32Emitter::programSections()) {
        if (section.writer != Win32Emitter::SectionWriter::RuntimeFiles)
            continue;
        const QString part = Win32Emitter::sectionRuntimeText(section);
        // The search starts at the beginning of the text rather than after the previous section,
        // so a section in the wrong place is found and fails the order check instead of being
        // taken for absent.
        const int at = text.indexOf(part);
        if (at < 0)
            continue;
        QVERIFY2(at > previous, qPrintable(u("section %1").arg(section.number)));
        // Starting one character after the first match finds a second copy anywhere later in the
        // text.
        QCOMPARE(text.indexOf(part, at + 1), -1);
        previous = at;
    }

    // The lines the build searches for, each once and in this order.
    const QStringList markers = {
        u("struct ZQ_Any {"),
        u("// Control IDs"),
        u("// Global variables"),
        u("// Built-in constants"),
        u("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;"),
        u("// User function forward declarations (after Array3D / before rest of runtime; "
          "stdlib inserted after Array3D by compiler)"),
        u("// ========== VTB 桩函数（未使用超级文本框时的占位实现） =========="),
        u("// VTB 查找桩函数"),
        u("// user classes"),
        u("// User-defined functions"),
        u("// Event handler declarations"),
        u("// DA_ZOR_WNDPROC_BEGIN"),
        u("// DA_ZOR_WNDPROC_END"),
        u("// DA_ZOR_CREATECONTROLS_BEGIN"),
        u("// DA_ZOR_CREATECONTROLS_END"),
        u("// Event handler implementations"),
    };
    int position = -1;
    for (const QString &marker : markers) {
        QVERIFY2(lineCount(text, marker) == 1, qPrintable(marker));
        // The line breaks on both sides keep a marker from matching inside a longer line. A failed
        // search gives -1, which is never greater than position, so it fails as well.
        const int at = text.indexOf(u("\n") + marker + u("\n"));
        QVERIFY2(at > position, qPrintable(marker));
        position = at;
    }
    // Texts that begin the lines the build cuts at, once each.
    const QStringList starts
        = {u("LRESULT CALLBACK WndProc("), u("void CreateControls(HWND hwnd)"),
           u("void CreateWindow_"), u("int WINAPI wWinMain(HINSTANCE hInstance")};
    // The search begins from the marker, so WndProc must come after it, and the remaining starts
    // follow in turn. The last of them, wWinMain, must still precede the event handler
    // implementations.
    int previousStart = text.indexOf(u("\n// DA_ZOR_WNDPROC_BEGIN\n"));
    for (const QString &start : starts) {
        // "void CreateWindow_" can be expected once because the design has a single secondary
        // window; adding another to the design would change this count.
        QCOMPARE(text.count(u("\n") + start), 1);
        const int at = text.indexOf(u("\n") + start);
        QVERIFY2(at > previousStart, qPrintable(start));
        previousStart = at;
    }
    QVERIFY(previousStart < text.indexOf(u("\n// Event handler implementations\n")));
    // Six identifiers: button, text box, tab control, label and rich text box in the main window
    // make five, and the tree view in 设置 the sixth. The two window records get none.
    QCOMPARE(text.count(u("\n#define IDC_CTRL_")), 6);
    // 设 is U+8BBE and 置 is U+7F6E, so the encoded name is _u8bbe_u7f6e. Its own leading underscore
    // follows the one of the prefix, which gives the double underscore.
    QVERIFY(text.contains(u("\nvoid CreateWindow__u8bbe_u7f6e()")));
}

// Kinds are given as plain numbers and the results as section numbers in table order. Across the
// rows two pairs exclude each other: exactly one of 8 and 9 is written, and exactly one of 20 and
// 22, while 21 goes together with 9.
void TestFramework::conditions_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QList<int>>("mainKinds");
    QTest::addColumn<QList<int>>("subKinds"); // a secondary window's; none when empty
    QTest::addColumn<QList<int>>("written"); // the conditional sections written

    // The base to read the other rows against: a design with nothing but the window record yields
    // 9, 20 and 21. The table view row, for instance, adds 15 to these.
    QTest::newRow("window record only")
        << u("win32") << QList<int> {0} << QList<int>() << QList<int> {9, 20, 21};
    QTest::newRow("super text box: full version, no stubs")
        << u("win32") << QList<int> {9} << QList<int>() << QList<int> {8, 22, 39};
    QTest::newRow("rich text box: rich edit, virtual text box stubs")
        << u("win32") << QList<int> {8} << QList<int>() << QList<int> {9, 21, 22, 39};
    // The same sections as for the super text box in the main window: where the control sits makes
    // no difference.
    QTest::newRow("super text box in a secondary window")
        << u("win32") << QList<int> {0} << QList<int> {0, 9} << QList<int> {8, 22, 39};
    QTest::newRow("table view") << u("win32") << QList<int> {20} << QList<int>()
                                << QList<int> {9, 15, 20, 21};
    QTest::newRow("picture box, canvas, slider")
        << u("win32") << QList<int> {22, 21, 15} << QList<int>()
        << QList<int> {9, 20, 21, 34, 37, 38};
    QTest::newRow("win32 button: Direct2D controls")
        << u("win32") << QList<int> {4} << QList<int>() << QList<int> {9, 20, 21, 41, 54};
    // The main window is registered here with no components at all, so 39 and 54 can come only
    // from the secondary window.
    QTest::newRow("win32 text box in a secondary window: Direct2D controls")
        << u("win32") << QList<int>() << QList<int> {6} << QList<int> {9, 20, 21, 39, 54};
    // Sections 39 and 41 appear as they do for the text box and button under win32; it is 54 that
    // the change of back end removes.
    QTest::newRow("zqwin button and text box: no Direct2D controls")
        << u("zqwin") << QList<int> {4, 6} << QList<int>() << QList<int> {9, 20, 21, 39, 41};
}

void TestFramework::conditions()
{
    QFETCH(QString, backend);
    QFETCH(QList<int>, mainKinds);
    QFETCH(QList<int>, subKinds);
    QFETCH(QList<int>, written);
    CodeGenerator translator;
    translator.setUiBackend(backend);
    QList<ZQ::DesignComponent> main, sub;
    // The size is read before the component is appended, so the names run m0, m1, m2 and stay
    // distinct within the window.
    for (int kind : mainKinds)
        main << component(kind, u("m%1").arg(main.size()));
    for (int kind : subKinds)
        sub << component(kind, u("s%1").arg(sub.size()));
    translator.addWindowSpec(u("主窗口"), QString(), main, true, true);
    // An empty subKinds list means no secondary window, which differs from registering one without
    // components.
    if (!sub.isEmpty())
        translator.addWindowSpec(u("子"), QString(), sub, false, false);
    // A null program brings no user code, so the sections found depend on the design and the back
    // end alone.
    QCOMPARE(conditionalSectionsWritten(translator.generateFramework(nullptr)), written);
}

void TestFramework::controlVariableNames_data()
{
    QTest::addColumn<QList<CompilerWindowBuildSpec>>("windows");
    QTest::addColumn<QStringList>("expected"); // "window.component=name", the main window "m"

    // 按 is U+6309 and 钮 is U+94AE, while the digit stays as it is: 按钮1 becomes _u6309_u94ae1. The
    // second control of that name gets _1 appended, since two variables can't share one name.
    QTest::newRow("same name twice in a window") << QList<CompilerWindowBuildSpec> {
        window(u("主窗口"), {component(ZQ::Button, u("按钮1")), component(ZQ::Button, u("按钮1"))},
               true)} << QStringList {u("m.0=_u6309_u94ae1"), u("m.1=_u6309_u94ae1_1")};

    // The index in ctrl_ is the position in the component list, with the window record counted:
    // the unnamed button is the fourth component and becomes ctrl_3, written zu_ctrl_3.
    ZQ::DesignComponent unnamed = component(ZQ::Button, QString());
    ZQ::DesignComponent byProperty = component(ZQ::Button, QString(), {{u("name"), u("确定")}});
    QTest::newRow("no id: the name property, else ctrl_ and the index")
        << QList<CompilerWindowBuildSpec> {window(u("主窗口"),
                                                  {component(ZQ::Window, u("主窗口")), byProperty,
                                                   component(ZQ::Label, u("l")), unnamed},
                                                  true)}
        << QStringList {u("m.0=_u4e3b_u7a97_u53e3"), u("m.1=_u786e_u5b9a"), u("m.2=zu_l"),
                        u("m.3=zu_ctrl_3")};

    // A control on a tab page is named after its tab control, an underscore and its own name. The
    // prefix zu_ is put before x and _x alike without dropping the underscore, so zu_x and zu__x
    // stay different.
    QTest::newRow("tab page: x and _x apart") << QList<CompilerWindowBuildSpec> {window(
        u("主窗口"),
        {component(ZQ::TabWidget, u("选项卡1")), component(ZQ::Button, u("x"), onTab("选项卡1")),
         component(ZQ::Button, u("_x"), onTab("选项卡1"))},
        true)}
                                              << QStringList {u("m.0=_u9009_u9879_u53611"),
                                                              u("m.1=_u9009_u9879_u53611_zu_x"),
                                                              u("m.2=_u9009_u9879_u53611_zu__x")};

    // Names need to be unique within a window, not across windows: zu_ok appears in all three, and
    // only the second ok of window 2 becomes zu_ok_1. The main window is registered second, which
    // leaves 0 and 2 as the numbers of the others.
    QTest::newRow("same name in the main and a secondary window")
        << QList<CompilerWindowBuildSpec> {window(u("设置"), {component(ZQ::Button, u("ok"))}),
                                           window(u("主窗口"), {component(ZQ::Button, u("ok"))},
                                                  true),
                                           window(u("关于"),
                                                  {component(ZQ::Button, u("ok")),
                                                   component(ZQ::Button, u("ok"))})}
        << QStringList {u("m.0=zu_ok"), u("0.0=zu_ok"), u("2.0=zu_ok"), u("2.1=zu_ok_1")};
}

void TestFramework::controlVariableNames()
{
    QFETCH(QList<CompilerWindowBuildSpec>, windows);
    QFETCH(QStringList, expected);
    CodeGenerator translator;
    registerWindows(translator, windows);
    const EmitRun run = translator.prepareWin32Run();
    QStringList names;
    // Main window names are gathered first and secondary ones after, each in the order its
    // container gives. The comparison is of ordered lists, so expected must follow the same order.
    for (auto it = run.controlVarNames.cbegin(); it != run.controlVarNames.cend(); ++it)
        names << u("m.%1=%2").arg(it.key()).arg(*it);
    for (auto it = run.subControlVarNames.cbegin(); it != run.subControlVarNames.cend(); ++it)
        names << u("%1.%2=%3").arg(it.key().first).arg(it.key().second).arg(*it);
    QCOMPARE(names, expected);
}

// In these rows localCoordinates is true when two things meet: the zqwin back end and a main
// window file ending in .zqwin. Either one alone gives false. d2dControls is true for the win32
// button and false for a mere label or under zqwin.
void TestFramework::backendFlags_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QList<CompilerWindowBuildSpec>>("windows");
    QTest::addColumn<bool>("d2dControls");
    QTest::addColumn<QString>("mainWindowFile");
    QTest::addColumn<bool>("localCoordinates");

    const QList<ZQ::DesignComponent> button {component(ZQ::Window, u("主窗口")),
                                             component(ZQ::Button, u("按钮1"))};
    const QList<ZQ::DesignComponent> label {component(ZQ::Label, u("标签1"))};
    QTest::newRow("win32 button") << u("win32")
                                  << QList<CompilerWindowBuildSpec> {windowWithFile(
                                         u("主窗口"), u("ui/主窗口.zui"), button, true)}
                                  << true << u("ui/主窗口.zui") << false;
    QTest::newRow("win32 label") << u("win32")
                                 << QList<CompilerWindowBuildSpec> {windowWithFile(
                                        u("主窗口"), u("ui/主窗口.zui"), label, true)}
                                 << false << u("ui/主窗口.zui") << false;
    // The suffix is matched without regard to case, yet mainWindowFile keeps the spelling it was
    // given.
    QTest::newRow("zqwin button, file suffix in capitals")
        << u("zqwin")
        << QList<CompilerWindowBuildSpec> {windowWithFile(u("主窗口"), u("ui/主窗口.ZQWIN"), button,
                                                          true)}
        << false << u("ui/主窗口.ZQWIN") << true;
    QTest::newRow("win32 with a native designer file")
        << u("win32")
        << QList<CompilerWindowBuildSpec> {windowWithFile(u("主窗口"), u("ui/主窗口.zqwin"), label,
                                                          true)}
        << false << u("ui/主窗口.zqwin") << false;
    QTest::newRow("zqwin with a first designer file")
        << u("zqwin")
        << QList<CompilerWindowBuildSpec> {windowWithFile(u("主窗口"), u("ui/主窗口.zui"), label,
                                                          true)}
        << false << u("ui/主窗口.zui") << false;
    // The .zqwin file of a secondary window does not count: without a main window the file is
    // empty and the flag stays false.
    QTest::newRow("no window marked main") << u("zqwin")
                                           << QList<CompilerWindowBuildSpec> {windowWithFile(
                                                  u("设置"), u("ui/设置.zqwin"), label, false)}
                                           << false << QString() << false;
    // Two windows claim to be main. The first of them, 甲, decides both the file and the
    // coordinates, although a secondary window is registered before it and 乙 has a file of the
    // other kind.
    QTest::newRow("the first window marked main")
        << u("zqwin")
        << QList<CompilerWindowBuildSpec> {windowWithFile(u("设置"), u("ui/设置.zui"), label,
                                                          false),
                                           windowWithFile(u("甲"), u("ui/甲.zqwin"), label, true),
                                           windowWithFile(u("乙"), u("ui/乙.zui"), label, true)}
        << false << u("ui/甲.zqwin") << true;
}

void TestFramework::backendFlags()
{
    QFETCH(QString, backend);
    QFETCH(QList<CompilerWindowBuildSpec>, windows);
    QFETCH(bool, d2dControls);
    QFETCH(QString, mainWindowFile);
    QFETCH(bool, localCoordinates);
    CodeGenerator translator;
    translator.setUiBackend(backend);
    registerWindows(translator, windows);
    const EmitRun run = translator.prepareWin32Run();
    QCOMPARE(run.d2dControls, d2dControls);
    QCOMPARE(run.mainWindowFile, mainWindowFile);
    QCOMPARE(run.localCoordinates, localCoordinates);
}

void TestFramework::contextMenuIdsRunOnAcrossWindows()
{
    CodeGenerator translator;
    // The main window is deliberately registered between two secondary ones, so that the numbering
    // shows which window is served first.
    registerWindows(
        translator,
        {window(u("设置"),
                {component(ZQ::Window, u("设置")), component(ZQ::Button, u("s"), menu({u("h5")}))}),
         window(u("主窗口"),
                {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("plain")),
                 component(ZQ::Button, u("b"), menu({u("h1"), QString()}, {u("h2")})),
                 component(ZQ::TextBox, u("t"), menu({u("h3")}))},
                true),
         window(
             u("关于"),
             {component(ZQ::Label, u("separator only"), menu({})),
              component(ZQ::Label, u("l"), menu({u("h6"), u("h7")})),
              component(ZQ::Label, u("no items"), {{u("designContextMenu"), u("{\"items\": []}")}}),
              component(ZQ::Label, u("broken"), {{u("designContextMenu"), u("{\"items\": [")}})})});
    const EmitRun run = translator.prepareWin32Run();
    using Handlers = ContextMenuHandlers;
    // The main window is numbered first, from 57345, although it is registered second. Keys are
    // component positions with the window record at 0, so b is 2 and t is 3. The item without a
    // handler uses up no id, and the submenu's h2 takes the next one, 57346. The button without a
    // menu has no entry.
    QCOMPARE(run.mainContextMenus,
             (MainContextMenus {{2, Handlers {{57345, u("h1")}, {57346, u("h2")}}},
                                {3, Handlers {{57347, u("h3")}}}}));
    // The ids run on from the main window's last, 57347, through the secondary windows in order of
    // registration, keyed by window and component. The menu with just a separator keeps an entry
    // with no handlers, whereas the one with an empty item list and the one with broken JSON leave
    // none.
    QCOMPARE(run.subContextMenus,
             (SubWindowContextMenus {{{0, 1}, Handlers {{57348, u("h5")}}},
                                     {{2, 0}, Handlers {}},
                                     {{2, 1}, Handlers {{57349, u("h6")}, {57350, u("h7")}}}}));
}

// A name yields a handle when, once trimmed, it is a kind word followed by a number and no
// registered control has it. The handle is hwnd followed by the encoded name: 按钮7 gives hwnd,
// _u6309, _u94ae and 7.
void TestFramework::defaultNamedHandles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("handle"); // empty: none added

    QTest::newRow("kind word and number") << u("按钮7") << u("hwnd_u6309_u94ae7");
    // 框 is U+6846 and the number 12 follows it directly, so the end of the handle reads _u684612.
    QTest::newRow("trimmed") << u(" 文本框12 ") << u("hwnd_u6587_u672c_u684612");
    // 多行文本框 ends in 文本框, itself a kind word, so the handle must be built from the whole name and
    // not from that ending.
    QTest::newRow("longer kind word")
        << u("多行文本框2") << u("hwnd_u591a_u884c_u6587_u672c_u68462");
    QTest::newRow("number and letter") << u("按钮7a") << QString();
    QTest::newRow("kind word alone") << u("按钮") << QString();
    QTest::newRow("registered control") << u("按钮1") << QString();
    // The full-width digit becomes an ordinary 2 under NFKC, which makes the name equal to the
    // registered 按钮2.
    QTest::newRow("registered in NFKC form") << u("按钮２") << QString();
    QTest::newRow("other name") << u("计数") << QString();
}

void TestFramework::defaultNamedHandles()
{
    QFETCH(QString, name);
    QFETCH(QString, handle);
    const QMap<QString, QString> registered {{u("按钮1"), u("hwnd_b1")},
                                             {u("按钮2"), u("hwnd_b2")}};
    // The name sits inside an operator inside a call argument, so the walk has to descend through
    // both to find it.
    Tree root(nodeOf(Parser::NodeProgram, QString(),
                     {statement(call("输出", {bin("+", id(name), num("1"))}))}));
    QSet<QString> handles;
    CodeGenerator::collectUsedControlKinds(root.get(), registered, handles);
    QCOMPARE(handles, handle.isEmpty() ? QSet<QString>() : QSet<QString> {handle});

    // Through a build: the handle the design lacks is declared, so that the code compiles.
    if (handle.isEmpty())
        return;
    CodeGenerator translator;
    // The design holds 按钮1 and none of the names tested from here on, so the handle must come from
    // the use in the code.
    translator.setMainWindowComponents({component(ZQ::Button, u("按钮1"))});
    const QString text = translator.generateFramework(root.get());
    QCOMPARE(translator.defaultNamedHandles, QSet<QString> {handle});
    // Exactly one declaration is wanted: with none the name is unknown to the C++ compiler, with
    // two it is defined twice.
    QCOMPARE(lineCount(text, u("HWND ") + handle + u(";")), 1);
}

// An operator chain as deep as a long source line makes it: the walk keeps its stack on the heap.
void TestFramework::defaultNamesInADeepTree()
{
    // Each round wraps the chain as the left operand, so 按钮9 ends up 200000 levels deep and 标签3
    // hangs as a right operand about halfway. Finding both shows that the walk reaches the bottom
    // and does not skip right operands.
    Node *chain = id("按钮9");
    for (int i = 0; i < 200000; ++i)
        chain = bin("+", chain, i == 100000 ? id("标签3") : num("1"));
    Tree root(nodeOf(Parser::NodeProgram, QString(), {statement(chain)}));
    QSet<QString> handles;
    CodeGenerator::collectUsedControlKinds(root.get(), {}, handles);
    QCOMPARE(handles, (QSet<QString> {u("hwnd_u6309_u94ae9"), u("hwnd_u6807_u7b7e3")}));
}

// The user code is translated once, before any section: its prototypes stand before the runtime
// library, its functions after it, and its errors stay for the build to read.
void TestFramework::userCodeAndItsErrors()
{
    CodeGenerator translator;
    translator.setMainWindowComponents({component(ZQ::Button, u("按钮1"))});
    // The source has one function that translates and one handler whose call to 没有这个命令 is there to
    // cause an error, so output and errors can be checked from the same run.
    const ParsedProgram program = parseInto(translator,
                                            u("函数 加一(整数 n) 返回 整数 {\n"
                                              "    返回 n + 1\n}\n"
                                              "函数 按钮1.被单击() {\n"
                                              "    没有这个命令(1)\n}\n"));
    VERIFY_PARSED(program);
    // No tree is passed here, so the handler and the user code text must come from what parseInto
    // left in the translator.
    const EmitRun run = translator.prepareWin32Run();
    QVERIFY(run.handlerDefinitions.contains(u("按钮1.被单击")));
    QVERIFY(!run.userCodeText.isEmpty());

    const QString text = translator.generateFramework(program.root.get());
    // An error does not stop the output: the checks below still find prototype and definition in
    // the text of this same run.
    QVERIFY(!translator.errors.isEmpty());
    // The prototype in section 7, before the runtime library; the definition after it.
    const int prototypes
        = text.indexOf(u("\n// User function forward declarations (after Array3D"));
    const int runtime = text.indexOf(u("\n// ========== VTB 桩函数"));
    const int userCode = text.indexOf(u("\n// User-defined functions\n"));
    // A failed search gives -1, and the chain of comparisons from prototypes > 0 onwards rejects
    // that for all three positions.
    QVERIFY(prototypes > 0 && runtime > prototypes && userCode > runtime);
    // 加一 becomes _u52a0_u4e00 and its parameter n becomes zu_n. The closing semicolon here and the
    // opening brace in the last search keep the prototype and the definition from being taken for
    // one another.
    const int prototype = text.indexOf(u("\nintptr_t _u52a0_u4e00(intptr_t zu_n);\n"), prototypes);
    QVERIFY(prototype > prototypes && prototype < runtime);
    QVERIFY(text.indexOf(u("\nintptr_t _u52a0_u4e00(intptr_t zu_n) {\n"), runtime) > userCode);
}

// The guiless main creates a QCoreApplication, so the tests run without a display; they handle
// program text and never open a window.
QTEST_GUILESS_MAIN(TestFramework)
#include "tst_framework.moc"
