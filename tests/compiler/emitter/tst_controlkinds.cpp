// The kind blocks in each place controls are created, both looks: which window a button
// becomes, its image, note, drop-down menu, tab order, corner radius and colours; a text box's
// styles, limit, subclass, password, hint and colours; check boxes and radio buttons with their
// states, group boxes, labels with their look, picture boxes, canvases, panels, layouts and
// springs. The written statements compile with hostile design texts.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "controlframe.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "identifiers.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace TranslatorTesting;
using Win32Emitter::ControlFrame;
using Win32Emitter::CreationContext;

namespace {

// The four places: the main window, a tab page, a group box on a tab page (the tab-page block
// with the group box as parent), a secondary window.
enum class Place { First, TabPage, GroupOnPage, Secondary };

} // namespace

Q_DECLARE_METATYPE(Place)

namespace {

ControlFrame frameFor(Place place)
{
    ControlFrame f;
    f.context = place == Place::First ? CreationContext::MainWindow
        : place == Place::Secondary   ? CreationContext::SecondaryWindow
                                      : CreationContext::TabPage;
    f.handle = u("hwnd_b");
    f.text = u("OK");
    f.style = f.context == CreationContext::TabPage
        ? u("WS_CHILD")
        : u("WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
    f.geometry = u("G");
    f.parent = place == Place::First  ? u("hwnd")
        : place == Place::TabPage     ? u("hTabPanel")
        : place == Place::GroupOnPage ? u("hwnd_grp")
                                      : u("hwnd_row");
    f.scaleWindow = u("g_hWnd_w");
    f.index = 3;
    f.width = 40;
    f.height = 30;
    return f;
}

QString block(const char *backend, int type, Place place, const QVariantMap &properties)
{
    CodeGenerator translator;
    translator.setUiBackend(QLatin1String(backend));
    const ZQ::DesignComponent c = component(type, u("b"), properties);
    QString out;
    QTextStream stream(&out);
    translator.emitControlKindBlock(stream, c, frameFor(place));
    stream.flush();
    return out;
}

const Place first = Place::First;
const Place tabPage = Place::TabPage;
const Place groupOnPage = Place::GroupOnPage;
const Place secondary = Place::Secondary;

void addColumns()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Place>("context");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("expected");
}

} // namespace

class TestControlKinds : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void longNote();
    void textBoxes_data();
    void textBoxes();
    void multiLineTextBoxes_data();
    void multiLineTextBoxes();
    void hostileTextsCompile_data();
    void hostileTextsCompile();
};

void TestControlKinds::buttons_data()
{
    addColumns();
    const QString d2d = u("    hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | "
                          "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, G, hwnd, "
                          "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n");
    const QString ownerDrawn = u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | "
                                 "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, G, "
                                 "hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n");
    const QString centred = u("    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)2);\n");

    QTest::newRow("win32: a plain button is Direct2D even with colours")
        << u("win32") << first
        << QVariantMap {{u("foreColor"), u("#FF0000")}, {u("isDefault"), true}}
        << u("    hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | BS_DEFPUSHBUTTON | BS_PUSHBUTTON, G, hwnd, "
             "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n")
            + centred;
    QTest::newRow("zqwin: owner-drawn with the look's defaults")
        << u("zqwin") << first << QVariantMap {}
        << ownerDrawn + centred
            + u("    SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(1));\n"
                "    ZQ_SetBgColor(hwnd_b, (int)RGB(192,192,192));\n"
                "    ZQ_SetTextColor(hwnd_b, (int)RGB(0,0,0));\n");
    QTest::newRow("zqwin: radius 100 is 64, colour names and a bad colour")
        << u("zqwin") << first
        << QVariantMap {{u("cornerRadius"), 100},
                        {u("backColor"), u(" red ")},
                        {u("foreColor"), u("#12")},
                        {u("textAlign"), u("左")}}
        << ownerDrawn
            + u("    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)1);\n"
                "    SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(65));\n"
                "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,0,0));\n"
                "    ZQ_SetTextColor(hwnd_b, (int)RGB(0,0,0));\n");
    QTest::newRow("zqwin: radius -5 is 0")
        << u("zqwin") << tabPage << QVariantMap {{u("cornerRadius"), -5}}
        << u("            hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, G, hTabPanel, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(1));\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)2);\n");
    QTest::newRow("win32 command link: native, right-aligned, with its note")
        << u("win32") << first
        << QVariantMap {{u("buttonType"), u("命令链接")},
                        {u("textAlign"), u("右")},
                        {u("note"), u("第一行\n\"引\"\\")}}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS | BS_RIGHT | BS_COMMANDLINK, G, hwnd, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, BCM_SETNOTE, 0, "
             "(LPARAM)L\"\\u7b2c\\u4e00\\u884c\\n\\\"\\u5f15"
             "\\\"\\\\\");\n");
    // The menu's ids lie between the control ids and the design context menus.
    QTest::newRow("split button: items from 50000, empty parts dropped")
        << u("win32") << first
        << QVariantMap {{u("buttonType"), u("分割按钮")},
                        {u("dropDownMenu"), u(" 打开 ;;保存\n另存;")},
                        {u("tabOrder"), 0}}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS | BS_CENTER | BS_SPLITBUTTON, G, hwnd, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "    {\n"
             "        HMENU hMenu = CreatePopupMenu();\n"
             "        AppendMenuW(hMenu, MF_STRING, 50000, L\"\\u6253\\u5f00\");\n"
             "        AppendMenuW(hMenu, MF_STRING, 50001, L\"\\u4fdd\\u5b58\\n\\u53e6\\u5b58\");\n"
             "        SetPropW(hwnd_b, L\"ZQ_DropDownMenu\", (HANDLE)hMenu);\n"
             "    }\n"
             "    SetWindowLongPtrW(hwnd_b, GWL_EXSTYLE, GetWindowLongPtrW(hwnd_b, GWL_EXSTYLE) | "
             "WS_EX_CONTROLPARENT);\n");
    QTest::newRow("icon and background image: the background, stretched")
        << u("win32") << first
        << QVariantMap {{u("icon"), u("a.png")}, {u("backImage"), u("C:\\img\\\"b\".png")}}
        << ownerDrawn
            + u("    {\n"
                "        HBITMAP hBitmap = "
                "ZQ_LoadImageToBitmapStretch(L\"C:\\\\img\\\\\\\"b\\\".png\", "
                "40, 30);\n"
                "        if (hBitmap) g_buttonImages[hwnd_b] = hBitmap;\n"
                "        SetPropW(hwnd_b, L\"ZQ_ButtonImageIsBackground\", (HANDLE)1);\n"
                "    }\n")
            + centred;
    QTest::newRow("an icon is scaled 8 units smaller")
        << u("win32") << first << QVariantMap {{u("icon"), u(":/图.png")}}
        << ownerDrawn
            + u("    {\n"
                "        HBITMAP hBitmap = ZQ_LoadImageToBitmapScaled(L\":/\\u56fe.png\", 32, "
                "22);\n"
                "        if (hBitmap) g_buttonImages[hwnd_b] = hBitmap;\n"
                "    }\n")
            + centred;
    QTest::newRow("tab page: Direct2D, left-aligned without textAlign")
        << u("win32") << tabPage << QVariantMap {}
        << u("            hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | BS_PUSHBUTTON, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)1);\n");
    QTest::newRow("tab page with an icon: one-line image, radius")
        << u("win32") << tabPage << QVariantMap {{u("icon"), u("i.png")}, {u("textAlign"), u("")}}
        << u("            hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, G, hTabPanel, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "            { HBITMAP hBitmap = ZQ_LoadImageToBitmapScaled(L\"i.png\", 32, 22); if "
             "(hBitmap) g_buttonImages[hwnd_b] = hBitmap; }\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(1));\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)2);\n");
    QTest::newRow("group box on a tab page: the tab-page button inside the box")
        << u("win32") << groupOnPage << QVariantMap {{u("textAlign"), u("右")}}
        << u("            hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | BS_PUSHBUTTON, G, hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)3);\n");
    QTest::newRow("secondary window: Direct2D without an identifier")
        << u("win32") << secondary << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "BS_PUSHBUTTON, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)1);\n");
    QTest::newRow("secondary window, zqwin: colours as texts")
        << u("zqwin") << secondary << QVariantMap {{u("foreColor"), u("#123456")}}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS | BS_OWNERDRAW, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(1));\n"
             "    ZQ_SetTextColor(hwnd_b, L\"#123456\");\n"
             "    ZQ_SetBgColor(hwnd_b, L\"#F0F0F0\");\n"
             "    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)2);\n");
}

void TestControlKinds::buttons()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::Button, context, properties), expected);
}

void TestControlKinds::longNote()
{
    // 4500 characters in three pieces; an emoji across the first cut stays whole.
    QString note = QString(1999, QLatin1Char('a')) + u("😀") + QString(2499, QLatin1Char('b'));
    const QString text
        = block("win32", ZQ::Button, first, {{u("buttonType"), u("命令链接")}, {u("note"), note}});
    const QString expected
        = u("    {\n        std::wstring note = L\"%1\";\n        note += L\"%2\";\n"
            "        note += L\"%3\";\n"
            "        SendMessageW(hwnd_b, BCM_SETNOTE, 0, (LPARAM)note.c_str());\n    }\n")
              .arg(QString(1999, QLatin1Char('a')),
                   u("\\U0001F600") + QString(1998, QLatin1Char('b')),
                   QString(501, QLatin1Char('b')));
    QCOMPARE(text.right(expected.size()), expected);
}

void TestControlKinds::textBoxes_data()
{
    addColumns();
    const QString creation = u(
        "    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"OK\", WS_CHILD | "
        "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL%1, G, hwnd, "
        "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
        "    ZQ_ZqwinStripControlTheme(hwnd_b);\n"
        "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, %2, 0);\n"
        "    {\n"
        "        WNDPROC oldEditProc = (WNDPROC)GetWindowLongPtrW(hwnd_b, GWLP_WNDPROC);\n"
        "        SetPropW(hwnd_b, L\"ZQ_OldEditProc\", (HANDLE)oldEditProc);\n"
        "        SetWindowLongPtrW(hwnd_b, GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc);\n"
        "        SetPropW(hwnd_b, L\"ZQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(%3));\n"
        "        SingleLineEdit_ApplyFormatRect(hwnd_b);\n"
        "    }\n");
    const auto single = [&](const char *passwordStyle, const char *limit, int vertical) {
        return creation.arg(u(passwordStyle), u(limit)).arg(vertical);
    };
    QTest::newRow("single line without properties")
        << u("win32") << first << QVariantMap {} << single("", "0x7FFFFFFE", 2);
    QTest::newRow("password: a backslash as an escaped character, top")
        << u("win32") << first
        << QVariantMap {{u("password"), true},
                        {u("passwordChar"), u("\\x")},
                        {u("verticalAlign"), u("上")}}
        << single(" | ES_PASSWORD", "0x7FFFFFFE", 1)
            + u("    SendMessageW(hwnd_b, EM_SETPASSWORDCHAR, (WPARAM)L'\\\\', 0);\n");
    QTest::newRow("password: a quote, bottom, limit 10")
        << u("win32") << first
        << QVariantMap {{u("passwordMode"), true},
                        {u("passwordChar"), u("'")},
                        {u("verticalAlign"), u("下")},
                        {u("maxLength"), 10}}
        << single(" | ES_PASSWORD", "10", 3)
            + u("    SendMessageW(hwnd_b, EM_SETPASSWORDCHAR, (WPARAM)L'\\'', 0);\n");
    QTest::newRow("password: a Chinese character as itself; the default star")
        << u("win32") << first
        << QVariantMap {{u("passwordMode"), true}, {u("passwordChar"), u("密码")}}
        << single(" | ES_PASSWORD", "0x7FFFFFFE", 2)
            + u("    SendMessageW(hwnd_b, EM_SETPASSWORDCHAR, (WPARAM)L'密', 0);\n");
    QTest::newRow("password character without password mode")
        << u("win32") << first << QVariantMap {{u("passwordChar"), u("#")}, {u("maxLength"), -3}}
        << single("", "0x7FFFFFFE", 2);
    QTest::newRow("placeholder hint, read-only, colours as texts")
        << u("win32") << first
        << QVariantMap {{u("cueBanner"), u("")},
                        {u("placeholder"), u("请输入\"名\"")},
                        {u("readOnly"), true},
                        {u("backColor"), u(" #FFEEDD ")},
                        {u("cornerRadius"), 6}}
        << single("", "0x7FFFFFFE", 2)
            + u("    ZQ_Edit_SetCueBanner(hwnd_b, L\"\\u8bf7\\u8f93\\u5165\\\"\\u540d\\\"\", "
                "false);\n"
                "    ZQ_SetReadOnly(hwnd_b, true);\n"
                "    ZQ_SetBgColor(hwnd_b, L\"#FFEEDD\");\n");
    QTest::newRow("zqwin: background only, no text colour; radius 1")
        << u("zqwin") << first
        << QVariantMap {{u("backColor"), u("#101010")},
                        {u("cornerRadius"), 1},
                        {u("cueBanner"), u("hint")},
                        {u("cueBannerFocused"), true}}
        << single("", "0x7FFFFFFE", 2)
            + u("    ZQ_Edit_SetCueBanner(hwnd_b, L\"hint\", true);\n"
                "    ZQ_SetBgColor(hwnd_b, L\"#101010\");\n"
                "    { int _cw = ZQ_ScaleX(hwnd, 40); int _ch = ZQ_ScaleY(hwnd, 30); HRGN _rg = "
                "CreateRoundRectRgn(0, 0, _cw, _ch, 2, 2); if (_rg) SetWindowRgn(hwnd_b, _rg, "
                "TRUE); }\n");
    QTest::newRow("zqwin: no colours give white and black") << u("zqwin") << first << QVariantMap {}
                                                            << single("", "0x7FFFFFFE", 2)
            + u("    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)RGB(255, 255, 255));\n"
                "    ZQ_SetTextColor(hwnd_b, (int)(COLORREF)RGB(0, 0, 0));\n");
    QTest::newRow("tab page: single line, one-line subclass")
        << u("win32") << tabPage << QVariantMap {{u("foreColor"), u("#00FF00")}}
        << u("            hwnd_b = CreateWindowExW(0, L\"EDIT\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, G, hTabPanel, "
             "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "            SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "            { WNDPROC op = (WNDPROC)GetWindowLongPtrW(hwnd_b, GWLP_WNDPROC); "
             "SetPropW(hwnd_b, L\"ZQ_OldEditProc\", (HANDLE)op); SetWindowLongPtrW(hwnd_b, "
             "GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc); SetPropW(hwnd_b, "
             "L\"ZQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(2)); "
             "SingleLineEdit_ApplyFormatRect(hwnd_b); }\n"
             "            ZQ_SetTextColor(hwnd_b, L\"#00FF00\");\n");
    // Its password and limit stay.
    QTest::newRow("group box on a tab page: the tab-page box inside the group box")
        << u("win32") << groupOnPage << QVariantMap {{u("password"), true}, {u("maxLength"), 5}}
        << u("            hwnd_b = CreateWindowExW(0, L\"EDIT\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_PASSWORD, G, "
             "hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "            SendMessageW(hwnd_b, EM_SETLIMITTEXT, 5, 0);\n"
             "            { WNDPROC op = (WNDPROC)GetWindowLongPtrW(hwnd_b, GWLP_WNDPROC); "
             "SetPropW(hwnd_b, L\"ZQ_OldEditProc\", (HANDLE)op); SetWindowLongPtrW(hwnd_b, "
             "GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc); SetPropW(hwnd_b, "
             "L\"ZQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(2)); "
             "SingleLineEdit_ApplyFormatRect(hwnd_b); }\n"
             "            SendMessageW(hwnd_b, EM_SETPASSWORDCHAR, (WPARAM)L'*', 0);\n");
    QTest::newRow("secondary window: no identifier, region against the window")
        << u("zqwin") << secondary << QVariantMap {{u("cornerRadius"), 6}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | "
             "ES_AUTOHSCROLL, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    { WNDPROC op = (WNDPROC)GetWindowLongPtrW(hwnd_b, GWLP_WNDPROC); "
             "SetPropW(hwnd_b, L\"ZQ_OldEditProc\", (HANDLE)op); SetWindowLongPtrW(hwnd_b, "
             "GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc); SetPropW(hwnd_b, "
             "L\"ZQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(2)); "
             "SingleLineEdit_ApplyFormatRect(hwnd_b); }\n"
             "    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)RGB(255, 255, 255));\n"
             "    ZQ_SetTextColor(hwnd_b, (int)(COLORREF)RGB(0, 0, 0));\n"
             "    { int _cw = ZQ_ScaleX(g_hWnd_w, 40); int _ch = ZQ_ScaleY(g_hWnd_w, 30); HRGN _rg "
             "= "
             "CreateRoundRectRgn(0, 0, _cw, _ch, 12, 12); if (_rg) SetWindowRgn(hwnd_b, _rg, "
             "TRUE); }\n");
}

void TestControlKinds::textBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::TextBox, context, properties), expected);
}

void TestControlKinds::multiLineTextBoxes_data()
{
    addColumns();
    const char *const flags = " | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL";
    QTest::newRow("win32: bordered, the limit then the maximum length, no colour")
        << u("win32") << first
        << QVariantMap {{u("maxLength"), 10}, {u("backColor"), u("#FF0000")}, {u("readOnly"), true}}
        << u("    hwnd_b = CreateWindowW(L\"EDIT\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
             "WS_CLIPSIBLINGS | WS_BORDER%1, G, hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 10, 0);\n"
             "    ZQ_SetReadOnly(hwnd_b, true);\n")
               .arg(u(flags));
    QTest::newRow("zqwin: the look's client colour and light text")
        << u("zqwin") << first << QVariantMap {{u("cornerRadius"), 3}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS%1, G, hwnd, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "    ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)g_zqwinClientBgColor);\n"
             "    ZQ_SetTextColor(hwnd_b, (int)(COLORREF)RGB(204, 204, 204));\n"
             "    { int _cw = ZQ_ScaleX(hwnd, 40); int _ch = ZQ_ScaleY(hwnd, 30); HRGN _rg = "
             "CreateRoundRectRgn(0, 0, _cw, _ch, 6, 6); if (_rg) SetWindowRgn(hwnd_b, _rg, "
             "TRUE); }\n")
               .arg(u(flags));
    QTest::newRow("tab page: no text, no limit, white")
        << u("win32") << tabPage << QVariantMap {{u("maxLength"), 10}, {u("wordWrap"), false}}
        << u("            hwnd_b = CreateWindowW(L\"EDIT\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | "
             "WS_VSCROLL, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, L\"#FFFFFF\");\n");
    QTest::newRow("group box on a tab page: the tab-page box inside the group box")
        << u("win32") << groupOnPage << QVariantMap {}
        << u("            hwnd_b = CreateWindowW(L\"EDIT\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, G, "
             "hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, L\"#FFFFFF\");\n");
    QTest::newRow("secondary window, zqwin: white and black")
        << u("zqwin") << secondary << QVariantMap {{u("acceptReturn"), false}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | "
             "WS_VSCROLL, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)RGB(255, 255, 255));\n"
             "    ZQ_SetTextColor(hwnd_b, (int)(COLORREF)RGB(0, 0, 0));\n");
    QTest::newRow("secondary window, win32: the colours set")
        << u("win32") << secondary << QVariantMap {{u("foreColor"), u("#112233")}}
        << u("    hwnd_b = CreateWindowW(L\"EDIT\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
             "WS_CLIPSIBLINGS | WS_BORDER%1, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    ZQ_SetTextColor(hwnd_b, L\"#112233\");\n")
               .arg(u(flags));
}

void TestControlKinds::multiLineTextBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::TextArea, context, properties), expected);
}

void TestControlKinds::hostileTextsCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

// Every design text of these blocks reaches a literal: a note and menu items with line breaks,
// quotes and backslashes, password characters ' and \, a hint and colours holding quotes.
void TestControlKinds::hostileTextsCompile()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    const QString hostile = u("a\"b\\c\nd\re\t😀中");
    QString body;
    QTextStream out(&body);
    for (const char *backend : {"win32", "zqwin"}) {
        CodeGenerator translator;
        translator.setUiBackend(QLatin1String(backend));
        for (const Place context : {first, tabPage, groupOnPage, secondary}) {
            ControlFrame f = frameFor(context);
            f.geometry = u("0, 0, 10, 10");
            f.text = escapeWideText(hostile);
            out << "    { HWND hTabPanel = hwnd; HWND hwnd_grp = hwnd; HWND hwnd_row = hwnd; "
                   "HWND g_hWnd_w = hwnd; (void)hTabPanel; (void)hwnd_grp; (void)hwnd_row; "
                   "(void)g_hWnd_w;\n";
            translator.emitButton(
                out,
                component(
                    ZQ::Button, u("b"),
                    {{u("buttonType"), u("命令链接")}, {u("note"), hostile}, {u("icon"), hostile}}),
                f);
            translator.emitButton(out,
                                  component(ZQ::Button, u("b"),
                                            {{u("buttonType"), u("分割按钮")},
                                             {u("dropDownMenu"), hostile + u(";") + hostile},
                                             {u("foreColor"), hostile},
                                             {u("backColor"), hostile}}),
                                  f);
            for (const char *passwordChar : {"\\", "'", "\n"}) {
                translator.emitTextBox(out,
                                       component(ZQ::TextBox, u("t"),
                                                 {{u("password"), true},
                                                  {u("passwordChar"), u(passwordChar)},
                                                  {u("cueBanner"), hostile},
                                                  {u("backColor"), hostile},
                                                  {u("foreColor"), hostile},
                                                  {u("cornerRadius"), 2}}),
                                       f);
            }
            translator.emitTextBox(
                out,
                component(ZQ::TextArea, u("t"),
                          {{u("backColor"), hostile}, {u("foreColor"), hostile}}),
                f);
            out << "    }\n";
        }
    }
    out.flush();
    QVERIFY(body.contains(u("(WPARAM)L'\\\\'")));
    QVERIFY(body.contains(u("(WPARAM)L'\\''")));

    const QString program
        = u("#include <windows.h>\n#include <commctrl.h>\n#include <cstdint>\n#include <map>\n"
            "#include <string>\n"
            "HINSTANCE g_hInstance; std::map<HWND, HBITMAP> g_buttonImages;\n"
            "COLORREF g_zqwinClientBgColor;\n#define IDC_CTRL_3 1004\n"
            "int ZQ_ScaleX(HWND, int); int ZQ_ScaleY(HWND, int);\n"
            "HBITMAP ZQ_LoadImageToBitmapStretch(const std::wstring&, int, int);\n"
            "HBITMAP ZQ_LoadImageToBitmapScaled(const std::wstring&, int, int);\n"
            "void ZQ_SetBgColor(HWND, int); void ZQ_SetBgColor(HWND, const std::wstring&);\n"
            "void ZQ_SetTextColor(HWND, int); void ZQ_SetTextColor(HWND, const std::wstring&);\n"
            "void ZQ_ZqwinStripControlTheme(HWND);\n"
            "LRESULT CALLBACK SingleLineEditSubclassProc(HWND, UINT, WPARAM, LPARAM);\n"
            "void SingleLineEdit_ApplyFormatRect(HWND);\n"
            "void ZQ_Edit_SetCueBanner(HWND, const std::wstring&, bool);\n"
            "void ZQ_SetReadOnly(HWND, bool);\n"
            "HWND hwnd_b, hwnd_t;\n"
            "void CreateControls(HWND hwnd) {\n")
        + body + u("}\n");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(u("kinds.cpp"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(program.toUtf8());
    file.close();
    const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({source}, arch);
    QVERIFY2(check.ok, qPrintable(check.log.left(4000)));
}

QTEST_GUILESS_MAIN(TestControlKinds)
#include "tst_controlkinds.moc"
