// The secondary windows' section: the creation function of a window without a record, the
// frame, size, opacity, background, icon and title a record gives, the controls of every kind
// the creation passes write there (tab pages and group boxes included), the window procedure
// that knows them by handle, the message for two windows of one identifier, and a design of
// every kind in a secondary window compiled for x86 and x64 in both looks.

#include "../translator/syntaxcheck.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "emitrun.h"

#include <QRegularExpression>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

ZQ::DesignComponent placed(int type, const char *name, int x, int y, int w = 80, int h = 24,
                           const QVariantMap &properties = {})
{
    ZQ::DesignComponent c = component(type, u(name), properties);
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    return c;
}

struct Design
{
    QString backend = u("win32");
    QList<ZQ::DesignComponent> mainWindow {placed(ZQ::Window, "主窗口", 0, 0, 400, 300)};
    QString windowName = u("S");
    QString windowFile = u("ui/S.zui");
    QList<ZQ::DesignComponent> window;
};

void registerDesign(CodeGenerator &translator, const Design &d)
{
    translator.setUiBackend(d.backend);
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), d.mainWindow, true, true);
    translator.addWindowSpec(d.windowName, d.windowFile, d.window, false, false);
}

// The section as the emitter writes it, from the window's declarations on (the design context
// menus of all windows come before).
QString section(const Design &d)
{
    CodeGenerator translator;
    registerDesign(translator, d);
    Win32Emitter::EmitRun run = translator.prepareWin32Run();
    QString text;
    QTextStream out(&text);
    translator.emitSecondaryWindows(out, run);
    out.flush();
    const int start = text.indexOf(u("void On_"));
    return start < 0 ? text : text.mid(start);
}

QString creationFunction(const Design &d)
{
    const QString text = section(d);
    return text.mid(text.indexOf(u("void CreateWindow_")));
}

// The text of one case of the window procedure (with the labels that share it), up to the
// next case.
QString procedureCase(const QString &text, const char *label)
{
    const int start = text.indexOf(u("    case %1:").arg(u(label)));
    if (start < 0)
        return QString();
    int end = start;
    do {
        end = text.indexOf(u("\n    case "), end + 1);
    } while (end >= 0 && !text.mid(start, end - start).contains(u("\n        ")));
    if (end < 0)
        end = text.indexOf(u("\n    }\n    return DefWindowProcW"), start);
    return text.mid(start, end - start);
}

const char *const fontLines
    = "    HWND hwnd = g_hWnd_zu_S;\n"
      "    HFONT hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, "
      "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH "
      "| FF_DONTCARE, L\"Microsoft YaHei UI\");\n"
      "    const int _zqFontDpi = (int)ZQ_GetDpiForScaling(hwnd, TRUE);\n"
      "    (void)hwnd;\n"
      "    (void)hFont;\n"
      "    (void)_zqFontDpi;\n";

} // namespace

class TestSecondaryWindows : public QObject
{
    Q_OBJECT

private slots:
    void windowWithoutRecord();
    void windowSettings_data();
    void windowSettings();
    void controlsOfEveryPlace();
    void nativeTitleBand_data();
    void nativeTitleBand();
    void procedureKnowsControlsByHandle();
    void collidingWindowNames();
    void everyKindCompiles_data();
    void everyKindCompiles();
};

// No record: 400 by 300, captioned, resizable, both boxes, centred, the window name (escaped)
// as title, the main window's icon; the client size scales as the controls do.
void TestSecondaryWindows::windowWithoutRecord()
{
    Design d;
    d.mainWindow.first().properties.insert(u("icon"), u("C:\\icons\\\"主\".ico"));
    QCOMPARE(creationFunction(d),
             u("void CreateWindow_zu_S() {\n"
               "    if (g_hWnd_zu_S) return;  // already created\n"
               "    static bool classRegistered = false;\n"
               "    if (!classRegistered) {\n"
               "        WNDCLASSW wc = {};\n"
               "        wc.lpfnWndProc = WndProc_zu_S;\n"
               "        wc.hInstance = g_hInstance;\n"
               "        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);\n"
               "        wc.lpszClassName = L\"ZQWnd_zu_S\";\n"
               "        wc.hCursor = LoadCursor(NULL, IDC_ARROW);\n"
               "        RegisterClassW(&wc);\n"
               "        classRegistered = true;\n"
               "    }\n"
               "    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | "
               "WS_MINIMIZEBOX | WS_MAXIMIZEBOX;\n"
               "    DWORD exStyle = 0;\n"
               "    RECT rcAdj = {0, 0, ZQ_ScaleX(NULL, 400), ZQ_ScaleY(NULL, 300)};\n"
               "    AdjustWindowRectEx(&rcAdj, style, FALSE, exStyle);\n"
               "    int adjW = rcAdj.right - rcAdj.left;\n"
               "    int adjH = rcAdj.bottom - rcAdj.top;\n"
               "    g_hWnd_zu_S = CreateWindowExW(exStyle, L\"ZQWnd_zu_S\", L\"S\", style, "
               "CW_USEDEFAULT, CW_USEDEFAULT, adjW, adjH, NULL, NULL, g_hInstance, NULL);\n"
               "    {\n"
               "        RECT rc;\n"
               "        GetWindowRect(g_hWnd_zu_S, &rc);\n"
               "        int w = rc.right - rc.left;\n"
               "        int h = rc.bottom - rc.top;\n"
               "        int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;\n"
               "        int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;\n"
               "        SetWindowPos(g_hWnd_zu_S, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);\n"
               "    }\n"
               "    ZQ_SetWindowIcon(g_hWnd_zu_S, L\"C:\\\\icons\\\\\\\"\\u4e3b\\\".ico\");\n")
                 + u(fontLines)
                 + u("\n    // TabWidget\n"
                     "    ZQ_Window_Register(L\"S\", g_hWnd_zu_S);\n"
                     "}\n\n"));
}

void TestSecondaryWindows::windowSettings_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString layered = u("SetLayeredWindowAttributes(");
    const QString brush = u("CreateSolidBrush(");
    QTest::newRow("borderless wins over resizable")
        << u("S") << QVariantMap {{u("borderless"), true}, {u("resizable"), true}}
        << QStringList {u("    DWORD style = WS_POPUP;\n")} << QStringList {u("WS_THICKFRAME")};
    QTest::newRow("frame boxes off, a tool window on top")
        << u("S")
        << QVariantMap {{u("resizable"), false},
                        {u("minimizeBox"), false},
                        {u("showInTaskbar"), false},
                        {u("topMost"), true}}
        << QStringList {u("    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | "
                          "WS_MAXIMIZEBOX;\n"),
                        u("    DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;\n")}
        << QStringList {};
    QTest::newRow("opacity 50: alpha 127")
        << u("S") << QVariantMap {{u("opacity"), 50}}
        << QStringList {u(
               "    SetWindowLongW(g_hWnd_zu_S, GWL_EXSTYLE, GetWindowLongW(g_hWnd_zu_S, "
               "GWL_EXSTYLE) | WS_EX_LAYERED);\n"
               "    SetLayeredWindowAttributes(g_hWnd_zu_S, 0, 127, LWA_ALPHA);\n")}
        << QStringList {};
    QTest::newRow("opacity 150 counts as opaque")
        << u("S") << QVariantMap {{u("opacity"), 150}} << QStringList {}
        << QStringList {layered, u("WS_EX_LAYERED")};
    QTest::newRow("opacity -5 counts as 0")
        << u("S") << QVariantMap {{u("opacity"), -5}}
        << QStringList {u("    SetLayeredWindowAttributes(g_hWnd_zu_S, 0, 0, LWA_ALPHA);\n")}
        << QStringList {};
    QTest::newRow("white with # writes no brush")
        << u("S") << QVariantMap {{u("backColor"), u("#ffffff")}} << QStringList {}
        << QStringList {brush};
    QTest::newRow("white without # does")
        << u("S") << QVariantMap {{u("backColor"), u("FFFFFF")}}
        << QStringList {u("    {\n"
                          "        HBRUSH hBrush = CreateSolidBrush(RGB(255, 255, 255));\n"
                          "        if (g_windowBgBrushes.count(g_hWnd_zu_S)) {\n"
                          "            DeleteObject(g_windowBgBrushes[g_hWnd_zu_S]);\n"
                          "        }\n"
                          "        g_windowBgBrushes[g_hWnd_zu_S] = hBrush;\n"
                          "    }\n")}
        << QStringList {};
    QTest::newRow("a colour in mixed case")
        << u("S") << QVariantMap {{u("backColor"), u("#12aB34")}}
        << QStringList {u("CreateSolidBrush(RGB(18, 171, 52));")} << QStringList {};
    QTest::newRow("no hexadecimal text: no brush")
        << u("S") << QVariantMap {{u("backColor"), u("red")}} << QStringList {}
        << QStringList {brush};
    QTest::newRow("manual position: no centring, design size as scaled client size")
        << u("S") << QVariantMap {{u("startPosition"), u("手动")}}
        << QStringList {u("    RECT rcAdj = {0, 0, ZQ_ScaleX(NULL, 640), ZQ_ScaleY(NULL, 480)};\n")}
        << QStringList {u("SM_CXSCREEN")};
    QTest::newRow("title and icon escaped; no icon anywhere: an empty path")
        << u("S") << QVariantMap {{u("text"), u("设置 \"1\"\\n")}, {u("icon"), u("a\\\"b\n.ico")}}
        << QStringList {u("L\"\\u8bbe\\u7f6e \\\"1\\\"\\\\n\", style,"),
                        u("    ZQ_SetWindowIcon(g_hWnd_zu_S, L\"a\\\\\\\"b\\n.ico\");\n")}
        << QStringList {};
    QTest::newRow("the default title: the window name, escaped")
        << u("设\"置") << QVariantMap {}
        << QStringList {u(", L\"\\u8bbe\\\"\\u7f6e\", style,"),
                        u("ZQ_Window_Register(L\"\\u8bbe\\\"\\u7f6e\", ")}
        << QStringList {};
}

void TestSecondaryWindows::windowSettings()
{
    QFETCH(QString, windowName);
    QFETCH(QVariantMap, properties);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Design d;
    d.windowName = windowName;
    d.window << placed(ZQ::Window, "w", 0, 0, 640, 480, properties);
    const QString text = creationFunction(d);
    for (const QString &line : present)
        QVERIFY2(text.contains(line), qPrintable(line + u("\nin\n") + text));
    for (const QString &line : absent)
        QVERIFY2(!text.contains(line), qPrintable(line + u("\nin\n") + text));
}

// A button, a slider, a group box with a check box inside, a layout with a text box, and a tab
// control with a label on its page and a group box there with a radio inside: every control is
// created, without an identifier, in its parent, at its position in it.
void TestSecondaryWindows::controlsOfEveryPlace()
{
    Design d;
    d.window << placed(ZQ::Window, "w", 100, 50, 500, 400) // origin (100, 50), caption 30
             << placed(ZQ::Button, "b", 120, 100, 80, 24)
             << placed(ZQ::Slider, "sl", 90, 60, 100, 30) // left of and above the client
             << placed(ZQ::GroupBox, "box", 300, 100, 150, 100)
             << placed(ZQ::CheckBox, "chk", 310, 130, 60, 20, {{u("_parentGroupBox"), u("box")}})
             << placed(ZQ::HorizontalLayout, "row", 120, 300, 200, 40)
             << placed(ZQ::TextBox, "t", 130, 305, 60, 20, {{u("_parentLayout"), u("row")}})
             << placed(ZQ::TabWidget, "tabs", 120, 200, 300, 150)
             << placed(ZQ::Label, "lab", 130, 240, 60, 20,
                       {{u("_parentTabWidget"), u("tabs")}, {u("_tabPageIndex"), u("1")}})
             << placed(ZQ::GroupBox, "pbox", 200, 240, 100, 80,
                       {{u("_parentTabWidget"), u("tabs")}})
             << placed(ZQ::RadioButton, "r", 210, 260, 60, 20,
                       {{u("_parentTabWidget"), u("tabs")}, {u("_parentGroupBox"), u("pbox")}})
             << placed(ZQ::HorizontalSpacer, "sp", 0, 0, 10, 10);
    const QString text = creationFunction(d);
    QVERIFY2(!text.contains(u("IDC_CTRL_")), qPrintable(text));
    QVERIFY(!text.contains(u("// type:")));
    const QStringList expected {
        u("    hwnd_zu_S_zu_box = CreateWindowW(L\"BUTTON\", L\"\", WS_CHILD | WS_VISIBLE | "
          "WS_TABSTOP "
          "| WS_CLIPSIBLINGS | BS_GROUPBOX, ZQ_ScaleX(g_hWnd_zu_S, 200), ZQ_ScaleY(g_hWnd_zu_S, "
          "20), "
          "ZQ_ScaleX(g_hWnd_zu_S, 150), ZQ_ScaleY(g_hWnd_zu_S, 100), g_hWnd_zu_S, NULL, "
          "g_hInstance, "
          "NULL);\n"),
        u("    hwnd_zu_S_zu_row = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD | WS_VISIBLE | "
          "WS_CLIPSIBLINGS, ZQ_ScaleX(g_hWnd_zu_S, 20), ZQ_ScaleY(g_hWnd_zu_S, 220), "
          "ZQ_ScaleX(g_hWnd_zu_S, 200), ZQ_ScaleY(g_hWnd_zu_S, 40), g_hWnd_zu_S, NULL, "
          "g_hInstance, "
          "NULL);\n"),
        u("ZQ_ScaleX(g_hWnd_zu_S, 20), ZQ_ScaleY(g_hWnd_zu_S, 20), ZQ_ScaleX(g_hWnd_zu_S, 80), "
          "ZQ_ScaleY(g_hWnd_zu_S, 24), g_hWnd_zu_S, NULL, g_hInstance, NULL);\n"),
        // Positions are not clamped in a secondary window.
        u("    hwnd_zu_S_zu_sl = CreateWindowW(TRACKBAR_CLASSW, L\"\", WS_CHILD | WS_VISIBLE | "
          "WS_TABSTOP | WS_CLIPSIBLINGS | TBS_NOTICKS, ZQ_ScaleX(g_hWnd_zu_S, -10), "
          "ZQ_ScaleY(g_hWnd_zu_S, -20), ZQ_ScaleX(g_hWnd_zu_S, 100), ZQ_ScaleY(g_hWnd_zu_S, 30), "
          "g_hWnd_zu_S, NULL, g_hInstance, NULL);\n"),
        // Inside their containers, scaled against the window.
        u("ZQ_ScaleX(g_hWnd_zu_S, 10), ZQ_ScaleY(g_hWnd_zu_S, 30), ZQ_ScaleX(g_hWnd_zu_S, 60), "
          "ZQ_ScaleY(g_hWnd_zu_S, 20), hwnd_zu_S_zu_box, NULL, g_hInstance, NULL);\n"),
        u("ZQ_ScaleX(g_hWnd_zu_S, 10), ZQ_ScaleY(g_hWnd_zu_S, 5), ZQ_ScaleX(g_hWnd_zu_S, 60), "
          "ZQ_ScaleY(g_hWnd_zu_S, 20), hwnd_zu_S_zu_row, NULL, g_hInstance, NULL);"),
        u("    hwnd_zu_S_zu_tabs = CreateWindowW(WC_TABCONTROLW, L\"\", WS_CHILD | WS_VISIBLE | "
          "WS_TABSTOP | WS_CLIPSIBLINGS | TCS_TABS | WS_CLIPSIBLINGS, ZQ_ScaleX(g_hWnd_zu_S, 20), "
          "ZQ_ScaleY(g_hWnd_zu_S, 120), ZQ_ScaleX(g_hWnd_zu_S, 300), ZQ_ScaleY(g_hWnd_zu_S, 150), "
          "g_hWnd_zu_S, NULL, g_hInstance, NULL);\n"),
        // The page's label: its page offset (2, 27) taken off, scaled against hwnd (the window).
        u("    {\n"
          "        HWND hTabPanel = ZQ_Tab_GetTabPanel(hwnd_zu_S_zu_tabs, 1);\n"
          "        if (hTabPanel) {\n"
          "            hwnd_zu_S_zu_tabs_zu_lab = CreateWindowW(g_ownerDrawLabelClassName, L\"\", "
          "WS_CHILD "
          "| "
          "WS_VISIBLE | "),
        u("ZQ_ScaleX(hwnd, 128), ZQ_ScaleY(hwnd, 213), ZQ_ScaleX(hwnd, 60), ZQ_ScaleY(hwnd, "
          "20), hTabPanel, NULL, g_hInstance, NULL);\n"),
        u("            g_childTabInfo[hwnd_zu_S_zu_tabs_zu_lab] = "
          "std::make_pair(hwnd_zu_S_zu_tabs, 1);\n"),
        // The radio in the page's group box.
        u("ZQ_ScaleX(hwnd_zu_S_zu_tabs_zu_pbox, 10), ZQ_ScaleY(hwnd_zu_S_zu_tabs_zu_pbox, 20), "
          "ZQ_ScaleX(hwnd_zu_S_zu_tabs_zu_pbox, 60), ZQ_ScaleY(hwnd_zu_S_zu_tabs_zu_pbox, 20), "
          "hwnd_zu_S_zu_tabs_zu_pbox, "
          "NULL, g_hInstance, NULL);\n"),
        u("            g_childTabInfo[hwnd_zu_S_zu_tabs_zu_r] = std::make_pair(hwnd_zu_S_zu_tabs, "
          "0);\n"),
        u("    if (hwnd_zu_S_zu_tabs) ZQ_Tab_ResizePanels(hwnd_zu_S_zu_tabs);\n"
          "    ZQ_Window_Register(L\"S\", g_hWnd_zu_S);\n"),
    };
    for (const QString &line : expected)
        QVERIFY2(text.contains(line), qPrintable(line + u("\nin\n") + text));
    // Containers before their controls; the box's check box inside it after it.
    QVERIFY(text.indexOf(u("hwnd_zu_S_zu_box = ")) < text.indexOf(u("hwnd_zu_S_zu_chk = ")));
    QVERIFY(text.indexOf(u("hwnd_zu_S_zu_row = ")) < text.indexOf(u("hwnd_zu_S_zu_t = ")));
    QVERIFY(text.indexOf(u("hwnd_zu_S_zu_tabs = "))
            < text.indexOf(u("hwnd_zu_S_zu_tabs_zu_lab = ")));
    QVERIFY(text.indexOf(u("hwnd_zu_S_zu_tabs_zu_pbox = "))
            < text.indexOf(u("hwnd_zu_S_zu_tabs_zu_r = ")));
    QVERIFY(!text.contains(u("hwnd_zu_S_zu_sp")));
}

void TestSecondaryWindows::nativeTitleBand_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<QString>("clientSize");
    QTest::addColumn<QString>("button");
    // The native designer draws a 40 high title band at the top of the window and records the
    // controls below it: the caption stands in for it, and the client area is the rest.
    QTest::newRow("captioned") << false << u("ZQ_ScaleX(NULL, 640), ZQ_ScaleY(NULL, 440)")
                               << u("ZQ_ScaleX(g_hWnd_zu_S, 20), ZQ_ScaleY(g_hWnd_zu_S, 20),");
    // Without a caption the window keeps the records as they are, band included.
    QTest::newRow("borderless") << true << u("ZQ_ScaleX(NULL, 640), ZQ_ScaleY(NULL, 480)")
                                << u("ZQ_ScaleX(g_hWnd_zu_S, 20), ZQ_ScaleY(g_hWnd_zu_S, 60),");
}

void TestSecondaryWindows::nativeTitleBand()
{
    QFETCH(bool, borderless);
    QFETCH(QString, clientSize);
    QFETCH(QString, button);
    Design d;
    d.backend = u("zqwin");
    d.windowFile = u("ui/S.zqwin");
    d.window << placed(ZQ::Window, "w", 0, 0, 640, 480, {{u("borderless"), borderless}})
             << placed(ZQ::Button, "b", 20, 60, 80, 24);
    const QString text = creationFunction(d);
    QVERIFY2(text.contains(u("    RECT rcAdj = {0, 0, %1};\n").arg(clientSize)), qPrintable(text));
    QVERIFY2(text.contains(button), qPrintable(text));
}

// A command without a control (a menu item, an accelerator: lParam 0, code 0 = BN_CLICKED)
// must not match a control, so every block tests the handle first; the tab control, tree view
// and slider are dispatched by handle; owner-drawn items are drawn as in the main window; no
// WM_SETCURSOR case raises a label's MouseEnter a second time.
void TestSecondaryWindows::procedureKnowsControlsByHandle()
{
    Design d;
    d.window << placed(ZQ::Button, "b", 10, 40) << placed(ZQ::Label, "lab", 10, 80)
             << placed(ZQ::ComboBox, "cb", 10, 120) << placed(ZQ::RichEdit, "re", 10, 160)
             << placed(ZQ::Slider, "sl", 100, 40) << placed(ZQ::TreeView, "tv", 100, 80)
             << placed(ZQ::TabWidget, "tabs", 200, 40)
             << placed(ZQ::CheckBox, "onPage", 210, 80, 60, 20,
                       {{u("_parentTabWidget"), u("tabs")}});
    const QString text = section(d);
    const QString procedure = text.left(text.indexOf(u("void CreateWindow_zu_S")));

    // Declared before the procedure calls them.
    for (const char *declaration :
         {"void On_zu_S_zu_b_Click();\n", "void On_zu_S_zu_lab_MouseEnter();\n",
          "void On_zu_S_zu_re_TextChange();\n", "void On_zu_S_zu_sl_ThumbRelease(int _value);\n",
          "void On_zu_S_zu_tabs_zu_onPage_Click();\n"})
        QVERIFY2(procedure.contains(u(declaration)), declaration);

    const QString command = procedureCase(procedure, "WM_COMMAND");
    static const QRegularExpression unguarded(u("if \\((?!ctrlHwnd && )[^\\n]*ctrlHwnd =="));
    QVERIFY2(!command.contains(unguarded), qPrintable(command));
    QVERIFY(command.contains(
        u("            if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_b && notifyCode == "
          "BN_CLICKED) {\n"
          "                On_zu_S_zu_b_Click();\n"
          "                return 0;\n"
          "            }\n")));
    QVERIFY(
        command.contains(u("            if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_tabs_zu_onPage && "
                           "notifyCode == BN_CLICKED) {\n")));
    QVERIFY(command.contains(
        u("            if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_re && notifyCode == "
          "EN_CHANGE) {\n"
          "                On_zu_S_zu_re_TextChange();\n")));
    QVERIFY(
        command.contains(u("if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_cb && notifyCode == "
                           "CBN_SELCHANGE) {\n"
                           "                int _currentIndex = (int)SendMessageW((HWND)lParam, "
                           "CB_GETCURSEL, 0, 0);\n")));

    const QString notify = procedureCase(procedure, "WM_NOTIFY");
    QVERIFY(notify.contains(u("            if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_tv) {\n"
                              "            if (nmhdr->code == NM_CUSTOMDRAW) {\n")));
    QVERIFY(notify.contains(u("On_zu_S_zu_tv_SelectChange(pnmtv->itemNew.hItem);")));
    QVERIFY(notify.contains(u("            if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_tabs) {\n")));
    QVERIFY(
        notify.contains(u("if (!On_zu_S_zu_tabs_TabChanging(_zqOldTab, _zqNewTab)) return TRUE;")));
    QVERIFY(notify.contains(u("                On_zu_S_zu_tabs_RightClick(idx, _zqScreenX, "
                              "_zqScreenY);\n"
                              "            }\n"
                              "                return 0;\n"
                              "            }\n")));

    const QString scroll = procedureCase(procedure, "WM_HSCROLL");
    QVERIFY(scroll.contains(
        u("            if (ctrlHwnd && ctrlHwnd == hwnd_zu_S_zu_sl) {\n"
          "                UINT _zqTbCode = (UINT)LOWORD(wParam);\n"
          "                int pos = (int)SendMessageW(hwnd_zu_S_zu_sl, TBM_GETPOS, 0, "
          "0);\n"
          "                On_zu_S_zu_sl_ValueChange(pos);\n")));

    QCOMPARE(procedureCase(procedure, "WM_DRAWITEM"),
             u("    case WM_DRAWITEM:\n"
               "        if (ZQ_MainWnd_DrawItem(hwnd, (LPDRAWITEMSTRUCT)lParam))\n"
               "            return TRUE;\n"
               "        break;"));
    QCOMPARE(procedureCase(procedure, "WM_CLOSE"),
             u("    case WM_CLOSE:\n"
               "        ShowWindow(hwnd, SW_HIDE);\n"
               "        if (g_windowRegistry.count(L\"S\")) {\n"
               "            g_windowRegistry[L\"S\"].createEventCalled = false;\n"
               "        }\n"
               "        return 0;"));
    QVERIFY(!procedure.contains(u("WM_SETCURSOR")));
}

void TestSecondaryWindows::collidingWindowNames()
{
    // Names that differ give a program, also where an earlier map made them one identifier.
    CodeGenerator distinct;
    distinct.setUiBackend(u("win32"));
    distinct.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), {}, true, true);
    distinct.addWindowSpec(u("设置-1"), u("ui/a.zui"), {}, false, false);
    distinct.addWindowSpec(u("设置_1"), u("ui/c.zui"), {}, false, false);
    // One name composed, one decomposed: the checks hold them apart, and so does the program.
    distinct.addWindowSpec(u("设置\u00e9"), u("ui/d.zui"), {}, false, false);
    distinct.addWindowSpec(u("设置e\u0301"), u("ui/e.zui"), {}, false, false);
    QVERIFY(!distinct.generateFramework(nullptr).isEmpty());
    QVERIFY(distinct.errors.isEmpty());
}

void TestSecondaryWindows::everyKindCompiles_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("arch");
    for (const char *backend : {"win32", "zqwin"}) {
        for (const char *arch : {"x86", "x64"})
            QTest::newRow(qPrintable(u("%1 %2").arg(u(backend), u(arch)))) << u(backend) << u(arch);
    }
}

// Every kind in a secondary window, on a tab page there and in a group box on it: the
// procedure, the creation function and the stubs compile with the runtime.
void TestSecondaryWindows::everyKindCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, backend);
    QFETCH(QString, arch);
    const QList<int> kinds
        = {ZQ::Button,          ZQ::Label,      ZQ::TextBox,     ZQ::TextArea, ZQ::RichEdit,
           ZQ::SuperTextBox,    ZQ::CheckBox,   ZQ::RadioButton, ZQ::ComboBox, ZQ::ListBox,
           ZQ::ProgressBar,     ZQ::Slider,     ZQ::TreeView,    ZQ::ListView, ZQ::Table,
           ZQ::DrawingCanvas,   ZQ::PictureBox, ZQ::Panel,       ZQ::GroupBox, ZQ::VerticalLayout,
           ZQ::HorizontalSpacer};
    const QVariantMap look {
        {u("tooltip"), u("提示\n")},
        {u("backColor"), u("#203040")},
        {u("foreColor"), u("#FFEEDD")},
        {u("treeViewItems"), u("[{\"text\":\"A\",\"children\":[{\"text\":\"B\"}]}]")}};
    Design d;
    d.backend = backend;
    d.windowName = u("设置");
    d.window << placed(ZQ::Window, "w", 0, 0, 500, 400,
                       {{u("opacity"), 80}, {u("backColor"), u("#102030")}});
    for (int kind : kinds)
        d.window << placed(kind, qPrintable(u("k%1").arg(kind)), 20, 40 + 10 * d.window.size(), 60,
                           20, look);
    d.window << placed(ZQ::TabWidget, "tabs", 100, 40, 280, 200);
    QVariantMap onPage = look;
    onPage.insert(u("_parentTabWidget"), u("tabs"));
    d.window << placed(ZQ::GroupBox, "pageBox", 110, 80, 200, 150, onPage);
    QVariantMap inBox = onPage;
    inBox.insert(u("_parentGroupBox"), u("pageBox"));
    for (int kind : kinds) {
        d.window << placed(kind, qPrintable(u("p%1").arg(kind)), 120, 90, 60, 20, onPage);
        d.window << placed(kind, qPrintable(u("g%1").arg(kind)), 130, 100, 60, 20, inBox);
    }
    CodeGenerator translator;
    registerDesign(translator, d);
    QString program = translator.generateFramework(nullptr);
    QVERIFY(translator.errors.isEmpty());
    // Where the build inserts the support libraries: what they bring every design program.
    const QString anchor = u("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;\n");
    QVERIFY(program.contains(anchor));
    // The tree view's custom drawing comes from the subclass module (or the build's fallback).
    QString standIns = u("void ZQ_Hotkey_OnHotKey(int);\n"
                         "LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(LPARAM);\n");
    for (const char *function :
         {"__ZQ_InitGlobalVariables", "ZQ_Network_ShutdownAll", "ZQ_Thread_CleanupAll",
          "ZQ_DragDrop_UnregisterAll", "ZQ_ContextMenu_DestroyAll"})
        standIns += u("void %1();\n").arg(u(function));
    program.replace(anchor, anchor + standIns);
    const QString problems = TranslatorTesting::syntaxProblems(program, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

QTEST_GUILESS_MAIN(TestSecondaryWindows)
#include "tst_secondarywindows.moc"
