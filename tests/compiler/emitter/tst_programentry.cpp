// The program entry wWinMain: the whole text for a design without a window record, the values
// the window record sets, and design texts that must not break the literal they stand in.

#include "../translator/programtesting.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "emitrun.h"
#include "identifiers.h"
#include "programsections.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

// Gives an empty string when the file cannot be opened, so a caller must check for that before
// comparing, as entryFunction() does. The file is read without text translation: its line ends
// must be the same as those the generator writes.
QString goldenText(const char *name)
{
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Emits the entry alone, without the rest of the program. Everything the entry depends on
// (backend, windows, parsed source) has to be set on the translator before this call, because the
// run is prepared here and the entry is then written from it.
QString entryText(CodeGenerator &translator)
{
    Win32Emitter::EmitRun run = translator.prepareWin32Run();
    QString text;
    QTextStream out(&text);
    translator.emitProgramEntry(out, run);
    out.flush();
    return text;
}

// Builds a design component with geometry. The position is the one a design stores, so for a
// control it includes the window's own origin and, in some files, a title bar; see
// usedClientSize_data().
ZQ::DesignComponent placed(int type, const char *name, int x, int y, int width, int height,
                           const QVariantMap &properties = {})
{
    ZQ::DesignComponent c = component(type, u(name), properties);
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    return c;
}

// The main window's record at origin 0, 0. The default size of 400 x 300 is what the rows without
// a size of their own count on when they expect a client rectangle.
ZQ::DesignComponent mainRecord(const QVariantMap &properties, int width = 400, int height = 300)
{
    return placed(ZQ::Window, "主窗口", 0, 0, width, height, properties);
}

// The flags that the framed styles in the rows share. The rows append the optional flags and
// compare whole emitted lines, so the order of the flags counts as well as their presence.
const char *const framedStyle = "WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN";

} // namespace

// Each slot ending in _data supplies the rows for the slot it is named after; designTextsCompile()
// has no rows and runs once. The tests share no state: each run builds its own CodeGenerator, so a
// backend or window set for one row cannot reach the next.
class TestProgramEntry : public QObject
{
    Q_OBJECT

private slots:
    void withoutWindowRecord_data();
    void withoutWindowRecord();
    void windowRecord_data();
    void windowRecord();
    void usedClientSize_data();
    void usedClientSize();
    void designTextsCompile();
    void entryFunction_data();
    void entryFunction();
};

void TestProgramEntry::withoutWindowRecord_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("win32") << u("win32");
    // The native look needs the window record; without one the defaults stand there too.
    QTest::newRow("zqwin") << u("zqwin");
}

// A control inside 800 x 600 does not change the size; the window is centred and framed.
void TestProgramEntry::withoutWindowRecord()
{
    QFETCH(QString, backend);
    // Opened before the backend is looked at, so a missing golden file fails both rows, although
    // only win32 compares against it.
    QFile golden(QStringLiteral(ZQ_TEST_DATA_DIR "/program_entry_default.golden"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QString expected = QString::fromUtf8(golden.readAll());
    CodeGenerator translator;
    translator.setUiBackend(backend);
    // The list holds no Window component, which is what makes the entry fall back to its defaults.
    // The button ends at 60 x 30.
    translator.setMainWindowComponents({placed(ZQ::Button, "b", 10, 10, 50, 20)});
    QString text = entryText(translator);
    // The golden text is that of win32, so the native look is checked by fragments and returns
    // before the comparison.
    if (backend == u("zqwin")) {
        // Only the class shadow and the self-drawn frame's globals and DWM block differ.
        QVERIFY(text.contains(u("    wc.style = CS_DBLCLKS | CS_DROPSHADOW;\n")));
        QVERIFY(text.contains(u("    g_zqwinClientBgColor = RGB(32, 32, 32);\n")));
        QVERIFY(text.contains(u("    g_zqwinTitleBarColor = RGB(45, 45, 48);\n")));
        QVERIFY(text.contains(u("    g_zqwinWndTitle = L\"ZQ Program\";\n")));
        QVERIFY(text.contains(u("(GetProcAddress(hDwm, \"DwmSetWindowAttribute\")));\n")));
        QVERIFY(text.contains(u("setAttribute(g_hWndMain, 2, &policy, sizeof(policy));")));
        // The borderless call comes with a window record: the zqwin rows of windowRecord_data()
        // expect it, and the defaults must not have it.
        QVERIFY(!text.contains(u("ZQ_SetWindowBorderless")));
        return;
    }
    QCOMPARE(text, expected);
}

void TestProgramEntry::windowRecord_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QList<ZQ::DesignComponent>>("components");
    QTest::addColumn<QStringList>("windows"); // secondary windows, in order
    QTest::addColumn<QStringList>("present"); // whole lines
    QTest::addColumn<QStringList>("absent"); // texts

    // The style of a framed window whose record switches nothing off: resizable, with both boxes.
    const QString framed = u(framedStyle) + u(" | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX");
    QTest::newRow("a button beyond the right edge widens the client")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord({{u("text"), u("演示")}}),
                                       placed(ZQ::Button, "b", 450, 20, 50, 30),
                                       placed(ZQ::HorizontalLayout, "row", 0, 0, 900, 900)}
        << QStringList()
        << QStringList {u("        RECT rc = {0, 0, ZQ_ScaleX(NULL, 500), ZQ_ScaleY(NULL, 300)};"),
                        u("        g_hWndMain = CreateWindowW(L\"ZQWnd\", L\"\\u6f14\\u793a\", %1, "
                          "CW_USEDEFAULT, CW_USEDEFAULT, adjustedWidth, adjustedHeight, NULL, "
                          "NULL, hInstance, NULL);")
                            .arg(framed)}
        << QStringList();

    // The label ends at 330 + 70 = 400; less the origin's 50 and the legacy title bar's 30 this
    // gives 320, more than the designed 300. The button on the tab page would reach 120 + 900 -
    // 100 = 920 across if it counted, but the width stays 400.
    QTest::newRow("the window origin is subtracted; tab pages do not widen")
        << u("win32")
        << QList<ZQ::DesignComponent> {placed(ZQ::Window, "主窗口", 100, 50, 400, 300),
                                       placed(ZQ::TabWidget, "tab", 120, 60, 300, 200),
                                       placed(ZQ::Button, "p", 120, 60, 900, 900,
                                              {{u("_parentTabWidget"), u("tab")}}),
                                       placed(ZQ::Label, "l", 100, 330, 10, 70)}
        << QStringList()
        << QStringList {u("        RECT rc = {0, 0, ZQ_ScaleX(NULL, 400), ZQ_ScaleY(NULL, 320)};")}
        << QStringList();

    // Each property removes or adds its own part: resizable takes away WS_THICKFRAME, maximizeBox
    // takes away WS_MAXIMIZEBOX, and WS_MINIMIZEBOX stays because nothing switches it off.
    // maximizeBox is given as the text "false" and has to be read like the boolean. The maximised
    // state replaces nCmdShow.
    QTest::newRow("maximised, opacity 80, topmost, not centred, fixed size")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord({{u("windowState"), u("最大化")},
                                                   {u("opacity"), 80},
                                                   {u("topMost"), true},
                                                   {u("startPosition"), u("手动")},
                                                   {u("resizable"), false},
                                                   {u("maximizeBox"), u("false")}})}
        << QStringList()
        << QStringList {u("    ZQ_SetWindowOpacity(g_hWndMain, 80);"),
                        u("    ZQ_SetWindowTopmost(g_hWndMain, true);"),
                        u("    ShowWindow(g_hWndMain, SW_MAXIMIZE); UpdateWindow(g_hWndMain);"),
                        u("        AdjustWindowRectEx(&rc, %1 | WS_MINIMIZEBOX, FALSE, 0);")
                            .arg(u(framedStyle))}
        << QStringList {u("ZQ_CenterWindow"), u("WS_THICKFRAME"), u("WS_MAXIMIZEBOX")};

    // The state is recognised despite the spaces around it. An opacity of 100 changes nothing, so
    // no call is written for it, and neither is one for a topMost that is not set.
    QTest::newRow("minimised, spaces around; opacity 100; centred")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord({{u("windowState"), u(" 最小化 ")},
                                                   {u("opacity"), 100},
                                                   {u("startPosition"), u("居中")}})}
        << QStringList()
        << QStringList {u("    ShowWindow(g_hWndMain, SW_MINIMIZE); UpdateWindow(g_hWndMain);"),
                        u("    ZQ_CenterWindow(g_hWndMain);")}
        << QStringList {u("ZQ_SetWindowOpacity"), u("ZQ_SetWindowTopmost")};

    // An opacity that cannot be read as a number counts as not set: the call is left out instead
    // of being written with some fallback value.
    QTest::newRow("normal state gives the start's show command; opacity text not a number")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord(
               {{u("windowState"), u("正常")}, {u("opacity"), u("半透明")}})}
        << QStringList()
        << QStringList {u("    ShowWindow(g_hWndMain, nCmdShow); UpdateWindow(g_hWndMain);")}
        << QStringList {u("ZQ_SetWindowOpacity")};

    // Without a border the caption and system menu flags give way to WS_POPUP, and a resizable
    // border brings the thick frame and both boxes back. The absent texts keep the native look's
    // self-drawn frame out of a win32 program.
    QTest::newRow("win32 borderless with a resizable border")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord(
               {{u("borderless"), true}, {u("borderResizable"), true}})}
        << QStringList()
        << QStringList {u("        AdjustWindowRectEx(&rc, WS_POPUP | WS_THICKFRAME | "
                          "WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN, FALSE, 0);"),
                        u("    ZQ_SetWindowBorderless(g_hWndMain, true, true);")}
        << QStringList {u("g_zqwinSelfDrawActive"), u("dwmapi")};

    // borderResizable is not set here and counts as false, which gives the last argument false.
    // The native look takes the opposite default, as the next row shows.
    QTest::newRow("win32 borderless, fixed border")
        << u("win32") << QList<ZQ::DesignComponent> {mainRecord({{u("borderless"), true}})}
        << QStringList()
        << QStringList {u("        AdjustWindowRectEx(&rc, WS_POPUP | WS_CLIPCHILDREN, FALSE, 0);"),
                        u("    ZQ_SetWindowBorderless(g_hWndMain, true, false);")}
        << QStringList();

    // The record says borderless is false, yet the native look overrides it. An unset
    // borderResizable counts as true here, but the style passed to AdjustWindowRectEx still has no
    // WS_THICKFRAME. Colours are read as hexadecimal pairs: #102030 gives 16, 32, 48. The back
    // colour goes into the native look's own brush, so the block that win32 writes for it must not
    // appear.
    QTest::newRow("zqwin: always borderless, its own title bar and client colours")
        << u("zqwin")
        << QList<ZQ::DesignComponent> {mainRecord({{u("borderless"), false},
                                                   {u("titleBarColor"), u("#102030")},
                                                   {u("backColor"), u("#405060")},
                                                   {u("text"), u("a\"b")}})}
        << QStringList()
        << QStringList {u("        AdjustWindowRectEx(&rc, WS_POPUP | WS_CLIPCHILDREN, FALSE, 0);"),
                        u("    ZQ_SetWindowBorderless(g_hWndMain, true, true);"),
                        u("    g_zqwinSelfDrawActive = true;"),
                        u("    g_zqwinTitleBarColor = RGB(16, 32, 48);"),
                        u("    g_zqwinClientBgColor = RGB(64, 80, 96);"),
                        u("    g_zqwinWndTitle = L\"a\\\"b\";"),
                        u("    g_zqwinClientBgBrush = CreateSolidBrush(g_zqwinClientBgColor);")}
        << QStringList {u("// stub")};

    // Only an explicit false turns off the resizable border in the native look.
    QTest::newRow("zqwin with a fixed border")
        << u("zqwin") << QList<ZQ::DesignComponent> {mainRecord({{u("borderResizable"), false}})}
        << QStringList() << QStringList {u("    ZQ_SetWindowBorderless(g_hWndMain, true, false);")}
        << QStringList();

    // 0x33, 0x66 and 0x99 are 51, 102 and 153. The brush is stored under the window's handle in
    // g_windowBgBrushes.
    QTest::newRow("win32 back colour: a brush of its own")
        << u("win32") << QList<ZQ::DesignComponent> {mainRecord({{u("backColor"), u("#336699")}})}
        << QStringList()
        << QStringList {u("    // stub"),
                        u("        HBRUSH hBrush = CreateSolidBrush(RGB(51, 102, 153));"),
                        u("        g_windowBgBrushes[g_hWndMain] = hBrush;")}
        << QStringList {u("g_zqwin")};

    // Black and #f0f0f0, in either letter case, produce no brush, and neither does a colour that
    // is not written as # and digits. The colour is part of the row name, so a failure tells which
    // one it was.
    for (const char *colour : {"#000000", "#f0f0f0", "#F0F0F0", "red"})
        QTest::newRow(qPrintable(u("win32 back colour %1: no brush").arg(u(colour))))
            << u("win32") << QList<ZQ::DesignComponent> {mainRecord({{u("backColor"), u(colour)}})}
            << QStringList() << QStringList() << QStringList {u("// stub"), u("hBrush")};

    QTest::newRow("icon and background image: paths escaped")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord({{u("icon"), u("C:\\a\\b.ico")},
                                                   {u("backgroundImage"), u("D:\\图\\\"x\".png")},
                                                   {u("backgroundMode"), u("平铺")}})}
        << QStringList()
        << QStringList {u("    ZQ_SetWindowIcon(g_hWndMain, L\"C:\\\\a\\\\b.ico\");"),
                        u("    ZQ_SetWindowBackground(g_hWndMain, "
                          "L\"D:\\\\\\u56fe\\\\\\\"x\\\".png\", "
                          "L\"\\u5e73\\u94fa\");")}
        << QStringList();

    QTest::newRow("background image in the default mode")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord({{u("backgroundImage"), u(":/bg.png")}})}
        << QStringList()
        << QStringList {u("    ZQ_SetWindowBackground(g_hWndMain, L\":/bg.png\", "
                          "L\"\\u62c9\\u4f38\");")}
        << QStringList();

    // A character that cannot stand in an identifier becomes _u and four hexadecimal digits: the
    // backslash is _u005c and the line break _u000a, followed directly by the c. In the trailing
    // comment the backslash becomes a slash and the line break a space, since a raw line break
    // would end the comment and leave the rest of the name as code.
    QTest::newRow("picture box and canvas classes; secondary windows in order")
        << u("win32")
        << QList<ZQ::DesignComponent> {mainRecord({}), placed(ZQ::PictureBox, "p", 0, 0, 10, 10),
                                       placed(ZQ::DrawingCanvas, "c", 0, 0, 10, 10)}
        << QStringList {u("设置"), u("b\\\nc")}
        << QStringList {u("    ZQ_RegisterPictureBoxClass();"),
                        u("    ZQ_RegisterDrawCanvasClass(hInstance);"),
                        u("    CreateWindow__u8bbe_u7f6e();  // 设置"),
                        u("    CreateWindow_zu_b_u005c_u000ac();  // b/ c")}
        << QStringList();
}

// Gives the design to the translator as window specs, the main window first and then the secondary
// ones in the order of the row, and checks the one entry text they produce together.
void TestProgramEntry::windowRecord()
{
    QFETCH(QString, backend);
    QFETCH(QList<ZQ::DesignComponent>, components);
    QFETCH(QStringList, windows);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    CodeGenerator translator;
    translator.setUiBackend(backend);
    translator.addWindowSpec(u("主窗口"), QString(), components, true, true);
    for (const QString &name : windows)
        translator.addWindowSpec(name, QString(), {component(ZQ::Window, name)}, false, false);
    const QString text = entryText(translator);
    // Comparing whole lines keeps an expected line from being found inside a longer one, so
    // indentation and line endings count too. The absent texts are searched for in the whole entry
    // instead.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + u("\n---\n") + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part));
    // The secondary windows are created in list order, between the registration and the
    // create event.
    int previous = text.indexOf(u("    ZQ_Window_Register("));
    // Each position must be greater than the one before. A call that is not in the text gives -1
    // and fails the same check.
    for (const QString &name : windows) {
        const int at = text.indexOf(u("    CreateWindow_") + sanitizeIdentifier(name) + u("();"));
        QVERIFY(at > previous);
        previous = at;
    }
    // Without secondary windows this compares the create event with the registration directly.
    QVERIFY(text.indexOf(u("    On_MainWindow_Create();")) > previous);
}

// The client size against the designers' positions: the legacy window's 30-pixel title bar and
// the native look's 40 stand above the client in positions that are not window-local.
void TestProgramEntry::usedClientSize_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<ZQ::DesignComponent>>("components");
    QTest::addColumn<int>("width"); // of the client rectangle
    QTest::addColumn<int>("height");

    // The button's y is 320 and its bottom edge 350. Less the window's 10 and the title bar's 30
    // that is 310, below the designed 320, so the height does not change. Without taking off the
    // title bar it would come out as 340.
    QTest::newRow("legacy: a button 10 pixels above the bottom keeps the design height")
        << u("win32") << u("ui/主窗口.zui")
        << QList<ZQ::DesignComponent> {placed(ZQ::Window, "主窗口", 10, 10, 420, 320),
                                       placed(ZQ::Button, "b", 20, 10 + 30 + 320 - 10 - 30, 80, 30)}
        << 420 << 320;
    // Here the bottom edge is 350 + 30 = 380, and 380 - 10 - 30 = 340.
    QTest::newRow("legacy: a button 20 pixels below the bottom lengthens by 20")
        << u("win32") << u("ui/主窗口.zui")
        << QList<ZQ::DesignComponent> {placed(ZQ::Window, "主窗口", 10, 10, 420, 320),
                                       placed(ZQ::Button, "b", 20, 10 + 30 + 320 + 20 - 30, 80, 30)}
        << 420 << 340;
    // The bottom edge is 300 + 30 = 330 and is used as it stands, 10 more than the design height.
    QTest::newRow("native file: window-local, nothing taken off")
        << u("zqwin") << u("ui/主窗口.zqwin")
        << QList<ZQ::DesignComponent> {placed(ZQ::Window, "主窗口", 0, 0, 420, 320),
                                       placed(ZQ::Button, "b", 20, 300, 80, 30)}
        << 420 << 330;
    // The bottom edge is 380, and 380 - 10 - 40 = 330. Taking off the legacy 30 instead would give
    // 340, so this row tells the two title bars apart.
    QTest::newRow("native look with a legacy file: its 40-pixel title bar taken off")
        << u("zqwin") << u("ui/主窗口.zui")
        << QList<ZQ::DesignComponent> {placed(ZQ::Window, "主窗口", 10, 10, 420, 320),
                                       placed(ZQ::Button, "b", 20, 10 + 40 + 300, 80, 30)}
        << 420 << 330;
}

// The file is only a name here, nothing creates it. Together with the backend it decides how much
// is taken off the positions: the last two rows differ in the file's ending but share the backend.
void TestProgramEntry::usedClientSize()
{
    QFETCH(QString, backend);
    QFETCH(QString, file);
    QFETCH(QList<ZQ::DesignComponent>, components);
    QFETCH(int, width);
    QFETCH(int, height);
    CodeGenerator translator;
    translator.setUiBackend(backend);
    translator.addWindowSpec(u("主窗口"), file, components, true, true);
    // The width is 420 in each row, since the button ends at x = 100; only the height puts the
    // subtraction to the test.
    const QString line = u("        RECT rc = {0, 0, ZQ_ScaleX(NULL, %1), ZQ_ScaleY(NULL, %2)};")
                             .arg(width)
                             .arg(height);
    const QString text = entryText(translator);
    QVERIFY2(text.split(QLatin1Char('\n')).contains(line), qPrintable(line + u("\n---\n") + text));
}

// Titles, paths and window names holding quotes, backslashes and line breaks, compiled: the
// entry beside the preamble and declarations of what it calls.
void TestProgramEntry::designTextsCompile()
{
    ZQ_REQUIRE_MINGW();
    CodeGenerator translator;
    // Each text would break its literal if it were copied raw: a quote ends it early, a line break
    // cuts it in two, and a backslash at the end escapes the closing quote. The background mode is
    // a lone quote, so the mode needs the escaping as much as the paths do.
    translator.addWindowSpec(u("主窗口"), QString(),
                             {mainRecord({{u("text"), u("标题 \"引号\"\n第二行\\")},
                                          {u("icon"), u("C:\\图标\\\"a\".ico")},
                                          {u("backgroundImage"), u("x\"\ny\\")},
                                          {u("backgroundMode"), u("\"")},
                                          {u("backColor"), u("#123456")}})},
                             true, true);
    // The name ends in a backslash. Raw at the end of a // comment it would join the next line to
    // the comment. In the function name it becomes _u005c, which the declaration of
    // CreateWindow__u8bbe_u7f6e_u005c below has to match.
    translator.addWindowSpec(u("设置\\"), QString(), {component(ZQ::Window, u("设置"))}, false,
                             false);
    // Declarations are enough because the source is only checked for syntax and never linked. When
    // the entry starts to call or use something new, it has to be declared here too, with
    // parameters that accept what the entry passes.
    const QString declarations
        = u("HINSTANCE g_hInstance;\nHWND g_hWndMain;\nDWORD g_mainThreadId = 0;\n"
            "BOOL g_zqDpiAware = FALSE;\n"
            "std::map<HWND, HBRUSH> g_windowBgBrushes;\n"
            "void __ZQ_InitGlobalVariables();\nvoid ZQ_InstallCrashFilter();\n"
            "int ZQ_ScaleX(HWND, int);\nint ZQ_ScaleY(HWND, int);\n"
            "void ZQ_RegisterOwnerDrawLabelClass();\nvoid ZQ_RegisterTabPanelClass();\n"
            "LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);\n"
            "void ZQ_SetWindowIcon(HWND, const std::wstring &);\n"
            "void ZQ_SetWindowBackground(HWND, const std::wstring &, const std::wstring &);\n"
            "void ZQ_CenterWindow(HWND);\n"
            "void ZQ_Window_Register(const std::wstring &, HWND, HWND, bool);\n"
            "void CreateWindow__u8bbe_u7f6e_u005c();\n"
            "void On_MainWindow_Create();\n"
            "void ZQ_Network_ShutdownAll();\nvoid ZQ_Thread_CleanupAll();\n"
            "void ZQ_DragDrop_UnregisterAll();\nvoid ZQ_ContextMenu_DestroyAll();\n");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(u("entry.cpp"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The order matters: the declarations use Windows and standard library types, so the preamble
    // comes first, and the entry comes last because it uses what they declare.
    file.write((Win32Emitter::sectionRuntimeText(*Win32Emitter::programSection(1)) + declarations
                + entryText(translator))
                   .toUtf8());
    // Closing writes out what is still buffered, so that the compiler reads the complete file.
    file.close();
    for (const QString &arch : {u("x86"), u("x64")}) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({source}, arch);
        QVERIFY2(check.ok, qPrintable(arch + u(": ") + check.log));
        // Text that still compiles but draws a warning fails as well.
        QVERIFY2(!check.log.contains(u("warning:")), qPrintable(check.log));
    }
}

void TestProgramEntry::entryFunction_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("designed");
    QTest::addColumn<QString>("expected"); // the golden file of the whole entry, or empty
    QTest::addColumn<QStringList>("present"); // consecutive lines
    QTest::addColumn<QString>("absent");

    // Without a design the entry runs 主函数 in place of a window; its result is the exit code.
    QTest::newRow("without a design, a result")
        << u("函数 主函数() 整数 {\n    输出(\"你好\")\n    返回(3)\n}\n") << false
        << u("program_entry_main_function.golden") << QStringList() << QString();
    // 主函数 returns nothing, so it is called as a plain statement and the exit code is a constant 0.
    // The two lines must follow each other directly. No window may be created.
    QTest::newRow("without a design, no result")
        << u("函数 主函数() {\n    输出(1)\n}\n") << false << QString()
        << QStringList {u("    _u4e3b_u51fd_u6570();"), u("    int zqExitCode = 0;")}
        << u("CreateWindowW");
    // A design keeps its window; 主函数 runs once the creation event has returned.
    QTest::newRow("with a design")
        << u("函数 主窗口.创建完毕() {\n    输出(1)\n}\n函数 主函数() 整数 {\n    返回(0)\n}\n")
        << true << QString()
        << QStringList {u("    On_MainWindow_Create();  // main create"),
                        u("    _u4e3b_u51fd_u6570();  // entry function, after the create event"),
                        u("    ShowWindow(g_hWndMain, nCmdShow); UpdateWindow(g_hWndMain);")}
        << u("zqExitCode");
    // The create event is followed directly by ShowWindow, so nothing is left in the place where
    // the call of 主函数 would stand. The absent text is part of the comment that the generator puts
    // on that call.
    QTest::newRow("with a design, no 主函数")
        << u("函数 主窗口.创建完毕() {\n    输出(1)\n}\n") << true << QString()
        << QStringList {u("    On_MainWindow_Create();  // main create"),
                        u("    ShowWindow(g_hWndMain, nCmdShow); UpdateWindow(g_hWndMain);")}
        << u("entry function");
}

// A row checks either the whole entry against a golden file or a run of consecutive lines; the
// column that is left empty is skipped.
void TestProgramEntry::entryFunction()
{
    QFETCH(QString, source);
    QFETCH(bool, designed);
    QFETCH(QString, expected);
    QFETCH(QStringList, present);
    QFETCH(QString, absent);
    CodeGenerator translator;
    if (designed)
        translator.addWindowSpec(u("主窗口"), QString(), {mainRecord({})}, true, true);
    const ParsedProgram program = parseInto(translator, source);
    VERIFY_PARSED(program);
    const QString text = entryText(translator);
    // Checked after the entry has been written, so errors recorded while emitting are caught along
    // with those from before.
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join('\n')));
    if (!expected.isEmpty()) {
        const QString golden = goldenText(qPrintable(expected));
        // An empty string means that the golden file could not be read, which is reported here
        // rather than as a difference in the text.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(text, golden);
    }
    // The lines are joined into one block, so another line between them fails the test; this is
    // how the rows fix the place of the call. The line break at the end makes the last line match
    // up to its end.
    if (!present.isEmpty())
        QVERIFY2(text.contains(present.join(QLatin1Char('\n')) + QLatin1Char('\n')),
                 qPrintable(text));
    // The guard is needed because each string contains the empty string, so a row without an
    // absent text would fail.
    if (!absent.isEmpty())
        QVERIFY2(!text.contains(absent), qPrintable(text));
}

// Runs with a QCoreApplication, so the tests need no display. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProgramEntry)
#include "tst_programentry.moc"
