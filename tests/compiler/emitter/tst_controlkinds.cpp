// The kind blocks in each place controls are created, both looks: which window a button
// becomes, its image, note, drop-down menu, tab order, corner radius and colours; a text box's
// styles, limit, subclass, password, hint and colours; check boxes and radio buttons with their
// states, group boxes, labels with their look, picture boxes, canvases, panels, layouts and
// springs; rich text boxes and super text boxes. The written statements compile with hostile design
// texts.

#include "../translator/syntaxcheck.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "controlframe.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "identifiers.h"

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

// Place travels through the QVariant behind QTest::addColumn and QFETCH, so Qt must know it as a
// metatype. The macro specialises a Qt template and has to stand at global scope, which is why the
// unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Place)

namespace {

// Builds the one frame that the rows are written against. Handle, caption, index and size are the
// same in all four places, so a difference between two expected texts for the same kind and
// properties comes from the context, style or parent chosen here, or from the look. Changing a
// number here changes expected texts throughout the tables: index 3 is the IDC_CTRL_3 in them, and
// 40 by 30 gives the image and region sizes.
ControlFrame frameFor(Place place)
{
    ControlFrame f;
    // First and Secondary have a creation context of their own; TabPage and GroupOnPage both fall
    // through to CreationContext::TabPage. The emitter therefore cannot tell a group box on a page
    // from the page itself by the context, and the parent chosen below is what separates the two
    // in the output.
    f.context = place == Place::First ? CreationContext::MainWindow
        : place == Place::Secondary   ? CreationContext::SecondaryWindow
                                      : CreationContext::TabPage;
    // All blocks assign to this one name. Code that compiles them has to declare hwnd_b
    // beforehand, as both compiling tests with written-out blocks do.
    f.handle = u("hwnd_b");
    f.text = u("OK");
    // On a tab page the frame carries a bare WS_CHILD. Where a tab-page row expects WS_VISIBLE,
    // WS_TABSTOP or WS_CLIPSIBLINGS, those flags cannot have come from this frame: the emitter's
    // tab-page block supplied them. In the main and secondary windows the four flags given here
    // open the expected style.
    f.style = f.context == CreationContext::TabPage
        ? u("WS_CHILD")
        : u("WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
    // Rows expect this text unchanged in the creation call, which shows that the emitter copies
    // the geometry as it is given. The compiling tests overwrite it with four numbers, because the
    // call needs an x, y, width and height in this position.
    f.geometry = u("G");
    // Four different parent names, so that a block created under the wrong window shows up as a
    // plain text difference. The tests that compile the blocks declare hTabPanel, hwnd_grp and
    // hwnd_row as local handles.
    f.parent = place == Place::First  ? u("hwnd")
        : place == Place::TabPage     ? u("hTabPanel")
        : place == Place::GroupOnPage ? u("hwnd_grp")
                                      : u("hwnd_row");
    // Combo boxes scale their geometry against this window in all places. The rounded region of a
    // text box uses it in the secondary window but uses hwnd in the main window, so the name is
    // kept different from every parent above.
    f.scaleWindow = u("g_hWnd_w");
    f.index = 3;
    // The size reaches the output where a block calculates with it: an icon becomes 32 by 22 (8
    // less each way), a background image stays 40 by 30, and a rounded text box scales both
    // numbers for its region. listKinds replaces the height row by row.
    f.width = 40;
    f.height = 30;
    // The position appears in the combo box rows, where the emitter writes its own geometry
    // because the drop-down height differs from the design height. The other rows take their
    // position from the geometry text.
    f.x = 5;
    f.y = 7;
    return f;
}

// Emits one control's kind block as text. The component is named b and given the row's properties,
// and the frame comes from frameFor. A new CodeGenerator is made for each call, so nothing a
// previous row emitted can influence the next, and the rows may be reordered or run singly.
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

// Short names for the table rows. They are of type Place, as the context column demands: QTest
// compares the type of each streamed value with the type of its column.
const Place first = Place::First;
const Place tabPage = Place::TabPage;
const Place groupOnPage = Place::GroupOnPage;
const Place secondary = Place::Secondary;

// Declares the four columns shared by the tables. A row has to stream its values in exactly this
// order and with these types. Tables that need more, such as type or height, add their columns
// after this call, so those values come last in a row.
void addColumns()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Place>("context");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("expected");
}

} // namespace

// Qt Test finds the tests through the private slots. Before it runs a slot it looks for one of the
// same name ending in _data, calls that to fill the table, and then runs the test once per row;
// longNote and superTextBoxTakesScaledGeometry have no table and run once. A new test has to be a
// slot here, and its data function has to match its name exactly, or the rows are not used.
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
    void checkBoxes_data();
    void checkBoxes();
    void groupBoxes_data();
    void groupBoxes();
    void labels_data();
    void labels();
    void pictures_data();
    void pictures();
    void containers_data();
    void containers();
    void richTextBoxes_data();
    void richTextBoxes();
    void superTextBoxes_data();
    void superTextBoxes();
    void superTextBoxTakesScaledGeometry();
    void listKinds_data();
    void listKinds();
    void kindBlocksCompile_data();
    void kindBlocksCompile();
    void zqwinListViewProgramCompiles_data();
    void zqwinListViewProgramCompiles();
    void valueKinds_data();
    void valueKinds();
    void tabControls_data();
    void tabControls();
    void treeViews_data();
    void treeViews();
};

// Covers the choice between the Direct2D class, the owner-drawn BUTTON and the native BUTTON, and
// what each carries with it. In the split button row the menu text is cut at semicolons and
// trimmed before numbering, so the two items that remain of the five parts get 50000 and 50001
// without a gap, and a line break inside an item is kept as an escape. Its tabOrder of 0 gives the
// closing extended-style statement.
void TestControlKinds::buttons_data()
{
    addColumns();
    // The complete creation of a win32 button in the main window without images or a special type.
    // Rows append the statements they expect after it, so they show just what their properties
    // add.
    const QString d2d = u("    hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | "
                          "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, G, hwnd, "
                          "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n");
    // The owner-drawn form. zqwin buttons use it without further cause, and win32 buttons turn to
    // it once they have an icon or a background image.
    const QString ownerDrawn = u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | "
                                 "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, G, "
                                 "hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n");
    // The alignment is stored as 1 for left, 2 for centre and 3 for right. Zero is not used:
    // GetPropW returns NULL for a property that does not exist, so a stored 0 could not be told
    // from none.
    const QString centred = u("    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)2);\n");

    // The foreground colour leaves no trace in the output and does not change the window class.
    // isDefault adds BS_DEFPUSHBUTTON in front of BS_PUSHBUTTON; the latter is 0, so the combined
    // style is that of a default button.
    QTest::newRow("win32: a plain button is Direct2D even with colours")
        << u("win32") << first
        << QVariantMap {{u("foreColor"), u("#FF0000")}, {u("isDefault"), true}}
        << u("    hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | BS_DEFPUSHBUTTON | BS_PUSHBUTTON, G, hwnd, "
             "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n")
            + centred;
    // Without properties the zqwin look writes a radius, a light grey background and black text.
    // The radius is stored plus one, so a radius of 0 arrives as 1 and stays distinguishable from
    // a window that has no such property.
    QTest::newRow("zqwin: owner-drawn with the look's defaults")
        << u("zqwin") << first << QVariantMap {}
        << ownerDrawn + centred
            + u("    SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(1));\n"
                "    ZQ_SetBgColor(hwnd_b, (int)RGB(192,192,192));\n"
                "    ZQ_SetTextColor(hwnd_b, (int)RGB(0,0,0));\n");
    // Three conversions in one row. The radius is held to 64 and then stored plus one, hence 65.
    // The name " red " is trimmed and resolved to RGB(255,0,0). "#12" is not a colour, so the text
    // keeps the default black instead of the statement being dropped.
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
    // The lower bound of the radius: -5 becomes 0 and is stored as 1. The tab-page block also
    // differs from the main window's: the radius comes before the alignment and no colour
    // statements follow. Without a textAlign an owner-drawn button is centred here.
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
    // The legacy designer's alignment words.
    QTest::newRow("win32: 左对齐 is left")
        << u("win32") << first << QVariantMap {{u("textAlign"), u("左对齐")}}
        << d2d + u("    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)1);\n");
    // The long form of the word has to give the same 3 as the short 右 does. The row reuses the
    // plain Direct2D creation, because alignment alone does not change the window class.
    QTest::newRow("win32: 右对齐 is right")
        << u("win32") << first << QVariantMap {{u("textAlign"), u("右对齐")}}
        << d2d + u("    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)3);\n");
    // Left alignment on a native button is expressed by writing no alignment flag at all. Compare
    // the split button below, where no textAlign is given and BS_CENTER appears: an unrecognised
    // word would be caught here by such a flag.
    QTest::newRow("win32 command link: 左对齐 is left, not centred")
        << u("win32") << first
        << QVariantMap {{u("buttonType"), u("命令链接")}, {u("textAlign"), u("左对齐")}}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| WS_CLIPSIBLINGS | BS_COMMANDLINK, G, hwnd, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n");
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
    // With both images set, the background image wins and the icon is not loaded. It is stretched
    // to the full design size of 40 by 30 and marked with ZQ_ButtonImageIsBackground. The bitmap
    // enters the map only if loading succeeded, so the emitted code never stores a null bitmap.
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
    // The icon's box is the design size less 8 in each direction: 40 - 8 = 32 and 30 - 8 = 22. The
    // background mark is not written, which is what separates the two image forms in the output.
    // In the main window a win32 button with an image has no radius statement.
    QTest::newRow("an icon is scaled 8 units smaller")
        << u("win32") << first << QVariantMap {{u("icon"), u(":/图.png")}}
        << ownerDrawn
            + u("    {\n"
                "        HBITMAP hBitmap = ZQ_LoadImageToBitmapScaled(L\":/\\u56fe.png\", 32, "
                "22);\n"
                "        if (hBitmap) g_buttonImages[hwnd_b] = hBitmap;\n"
                "    }\n")
            + centred;
    // The tab-page default differs from the main window's: without textAlign a Direct2D button is
    // left-aligned (1) here and centred (2) there. The style comes from the tab-page block and has
    // neither WS_TABSTOP nor WS_CLIPSIBLINGS.
    QTest::newRow("tab page: Direct2D, left-aligned without textAlign")
        << u("win32") << tabPage << QVariantMap {}
        << u("            hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | BS_PUSHBUTTON, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)1);\n");
    // With an image the button on a page becomes owner-drawn, gains the two style flags the
    // Direct2D form lacks and gets a radius statement even in the win32 look. An empty textAlign
    // counts as centred. The image block has the same content as in the main window but is written
    // on one line.
    QTest::newRow("tab page with an icon: one-line image, radius")
        << u("win32") << tabPage << QVariantMap {{u("icon"), u("i.png")}, {u("textAlign"), u("")}}
        << u("            hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, G, hTabPanel, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "            { HBITMAP hBitmap = ZQ_LoadImageToBitmapScaled(L\"i.png\", 32, 22); if "
             "(hBitmap) g_buttonImages[hwnd_b] = hBitmap; }\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(1));\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)2);\n");
    // The output equals the tab-page button apart from the parent hwnd_grp and the alignment asked
    // for. It guards against the group box being mistaken for the page panel.
    QTest::newRow("group box on a tab page: the tab-page button inside the box")
        << u("win32") << groupOnPage << QVariantMap {{u("textAlign"), u("右")}}
        << u("            hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | BS_PUSHBUTTON, G, hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)3);\n");
    // Buttons in a secondary window pass NULL where the others pass IDC_CTRL_3. Left alignment
    // without textAlign follows the tab page here, not the main window.
    QTest::newRow("secondary window: Direct2D without an identifier")
        << u("win32") << secondary << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"ZQ_D2DPushButton\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "BS_PUSHBUTTON, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SetPropW(hwnd_b, L\"ZQ_ButtonTextAlign\", (HANDLE)1);\n");
    // Here the colours are handed over as wide text and not as an RGB number, so the other
    // overload of the colour functions is called. The text colour comes before the background, the
    // reverse of the main window, and a background that is not set is written as #F0F0F0.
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

// Compares the whole block as text, so indentation, statement order and line ends all count. The
// temporary byte array made by toLatin1 lives until the end of the full expression, which is long
// enough for block to read the pointer.
void TestControlKinds::buttons()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::Button, context, properties), expected);
}

// Tests how a note too long for one literal is cut. The pieces hold at most 2000 UTF-16 units, and
// a cut may not fall between the two halves of a surrogate pair.
void TestControlKinds::longNote()
{
    // 4500 characters in three pieces; an emoji across the first cut stays whole.
    QString note = QString(1999, QLatin1Char('a')) + u("😀") + QString(2499, QLatin1Char('b'));
    // The note has 1999 + 2 + 2499 = 4500 units, since the emoji takes two. A cut at 2000 would
    // fall inside the emoji, so the first piece ends at 1999. The second holds the emoji and 1998
    // further characters, which is 2000 again, and 501 are left for the third.
    const QString text
        = block("win32", ZQ::Button, first, {{u("buttonType"), u("命令链接")}, {u("note"), note}});
    // The arg overload with three strings fills all markers in one pass, so nothing inside an
    // inserted piece is taken for a marker. In the emitted code the pieces are joined in a
    // std::wstring, and its buffer has to live until SendMessageW returns; the surrounding block
    // sees to that.
    const QString expected
        = u("    {\n        std::wstring note = L\"%1\";\n        note += L\"%2\";\n"
            "        note += L\"%3\";\n"
            "        SendMessageW(hwnd_b, BCM_SETNOTE, 0, (LPARAM)note.c_str());\n    }\n")
              .arg(QString(1999, QLatin1Char('a')),
                   u("\\U0001F600") + QString(1998, QLatin1Char('b')),
                   QString(501, QLatin1Char('b')));
    // Compares the end of the output alone, since the creation statement comes first and is
    // covered by the buttons table. If the output were shorter than expected, right returns all of
    // it and the comparison still fails properly.
    QCOMPARE(text.right(expected.size()), expected);
}

// Covers the single-line text box. The main window writes the subclass as a block over several
// lines and the other places write it on one line, so the first template below serves the main
// window's rows alone.
void TestControlKinds::textBoxes_data()
{
    addColumns();
    // A single-line box is created with ES_MULTILINE because Windows honours a formatting
    // rectangle in multi-line edit controls alone, and vertical alignment depends on one. The old
    // window procedure is stored as a property before the new one is installed, so it is already
    // there when the new one gets its first message. The markers stand for extra styles, the text
    // limit and the vertical alignment.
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
    // Fills the template in two steps: the first arg replaces %1 and %2 together, the second puts
    // the number into %3, the lowest marker left. The alignment is 1 for top, 2 for middle and 3
    // for bottom.
    const auto single = [&](const char *passwordStyle, const char *limit, int vertical) {
        return creation.arg(u(passwordStyle), u(limit)).arg(vertical);
    };
    // The defaults: vertically centred, and a limit of 0x7FFFFFFE sent explicitly, because an edit
    // control otherwise stops typed input at its own smaller limit. In the win32 look no colour
    // statement follows.
    QTest::newRow("single line without properties")
        << u("win32") << first << QVariantMap {} << single("", "0x7FFFFFFE", 2);
    // Of the password characters just the first counts: from "\x" the backslash is taken. In a
    // character literal it must be doubled, or it would escape the closing quote. The message that
    // sets the character follows the subclass block.
    QTest::newRow("password: a backslash as an escaped character, top")
        << u("win32") << first
        << QVariantMap {{u("password"), true},
                        {u("passwordChar"), u("\\x")},
                        {u("verticalAlign"), u("上")}}
        << single(" | ES_PASSWORD", "0x7FFFFFFE", 1)
            + u("    SendMessageW(hwnd_b, EM_SETPASSWORDCHAR, (WPARAM)L'\\\\', 0);\n");
    // passwordMode switches the password style on just as password does in the row before. A
    // single quote needs a backslash inside a character literal, and a positive maxLength takes
    // the place of the default limit.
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
    // A password character on its own does not make a password box: neither ES_PASSWORD nor the
    // message appears. A negative maxLength is treated as not set, so the limit stays at its
    // default and -3 never reaches EM_SETLIMITTEXT.
    QTest::newRow("password character without password mode")
        << u("win32") << first << QVariantMap {{u("passwordChar"), u("#")}, {u("maxLength"), -3}}
        << single("", "0x7FFFFFFE", 2);
    // An empty cueBanner gives way to placeholder. The false after the hint is the value of
    // cueBannerFocused, which is not set. The background is trimmed and passed on as text, no text
    // colour is invented, and the corner radius has no effect in the win32 look.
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
    // One colour set is enough to suppress both zqwin defaults, so no text colour appears.
    // CreateRoundRectRgn takes the width and height of the corner ellipse, which is twice the
    // radius: radius 1 gives 2, 2. Once SetWindowRgn succeeds Windows owns the region, so the
    // emitted code does not delete it.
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
    // With neither colour given, the zqwin look writes both defaults as numbers. Set beside the
    // row above, this shows that the defaults are written as a pair or not at all.
    QTest::newRow("zqwin: no colours give white and black") << u("zqwin") << first << QVariantMap {}
                                                            << single("", "0x7FFFFFFE", 2)
            + u("    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)RGB(255, 255, 255));\n"
                "    ZQ_SetTextColor(hwnd_b, (int)(COLORREF)RGB(0, 0, 0));\n");
    // The tab-page form has a plain WS_BORDER in place of the client edge, adds ES_AUTOVSCROLL and
    // puts the subclass on one line. The braces around that line keep the local variable op
    // private, so a second text box in the same function can declare its own.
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
    // The secondary window keeps the client edge but writes the subclass on one line. Its region
    // is measured with g_hWnd_w, where the main window uses hwnd. A radius of 6 gives an ellipse
    // of 12, and the default colours are written before the region.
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

// Runs the table through ZQ::TextBox, the single-line kind. Multi-line boxes are a kind of their
// own and have their own table.
void TestControlKinds::textBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::TextBox, context, properties), expected);
}

// Covers ZQ::TextArea. The statement order is creation, theme, limit, read-only, colours and
// region, with parts left out by look and place; a row fails if two of them change places.
void TestControlKinds::multiLineTextBoxes_data()
{
    addColumns();
    // The flags after the base style in the main window and in a win32 secondary window with
    // default settings. Rows in which wordWrap or acceptReturn is false write their styles out in
    // full, because there a flag is added or dropped in the middle.
    const char *const flags = " | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL";
    // Two limits are sent in a row: first the general one, then the designed 10, and the later
    // message is the one that stays in force. The background colour leaves no trace in this block
    // of the win32 main window.
    QTest::newRow("win32: bordered, the limit then the maximum length, no colour")
        << u("win32") << first
        << QVariantMap {{u("maxLength"), 10}, {u("backColor"), u("#FF0000")}, {u("readOnly"), true}}
        << u("    hwnd_b = CreateWindowW(L\"EDIT\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
             "WS_CLIPSIBLINGS | WS_BORDER%1, G, hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 10, 0);\n"
             "    ZQ_SetReadOnly(hwnd_b, true);\n")
               .arg(u(flags));
    // In the main window the zqwin look takes the background from a variable of the emitted
    // program and light grey text. The single-line box gets white and black in the same situation.
    // Radius 3 becomes an ellipse of 6.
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
    // On a tab page the caption "OK" of the frame is not written, and neither is the maximum
    // length. Switching word wrap off adds ES_AUTOHSCROLL, which lets a long line run on instead
    // of breaking. The white background is passed as text.
    QTest::newRow("tab page: no text, no limit, white")
        << u("win32") << tabPage << QVariantMap {{u("maxLength"), 10}, {u("wordWrap"), false}}
        << u("            hwnd_b = CreateWindowW(L\"EDIT\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | "
             "WS_VSCROLL, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, L\"#FFFFFF\");\n");
    // Differs from the row above in the parent and in having word wrap, so ES_AUTOHSCROLL is
    // absent. It confirms that wrapping is the default when the property is not set.
    QTest::newRow("group box on a tab page: the tab-page box inside the group box")
        << u("win32") << groupOnPage << QVariantMap {}
        << u("            hwnd_b = CreateWindowW(L\"EDIT\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, G, "
             "hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, L\"#FFFFFF\");\n");
    // acceptReturn set to false removes ES_WANTRETURN and nothing else. In a secondary window the
    // zqwin colours are white and black, not the client colour and light grey that the main window
    // gets.
    QTest::newRow("secondary window, zqwin: white and black")
        << u("zqwin") << secondary << QVariantMap {{u("acceptReturn"), false}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"OK\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | "
             "WS_VSCROLL, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)RGB(255, 255, 255));\n"
             "    ZQ_SetTextColor(hwnd_b, (int)(COLORREF)RGB(0, 0, 0));\n");
    // Here a designed text colour is written, whereas the main window row above drops its
    // background colour in the same look. The limit and the style are otherwise those of the main
    // window.
    QTest::newRow("secondary window, win32: the colours set")
        << u("win32") << secondary << QVariantMap {{u("foreColor"), u("#112233")}}
        << u("    hwnd_b = CreateWindowW(L\"EDIT\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
             "WS_CLIPSIBLINGS | WS_BORDER%1, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);\n"
             "    ZQ_SetTextColor(hwnd_b, L\"#112233\");\n")
               .arg(u(flags));
}

// Same comparison as for the single-line box, with ZQ::TextArea as the type.
void TestControlKinds::multiLineTextBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::TextArea, context, properties), expected);
}

// One row per processor architecture, so the emitted text is checked against both pointer widths;
// casts such as that from a window procedure to LONG_PTR depend on it. Two further data functions
// call this one and so share the rows.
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
    // The text holds what can end or break a literal: a quote, a backslash, a line feed and a
    // carriage return. It also has a tab, an emoji that needs two UTF-16 units, and a Chinese
    // character. If one place copied it unescaped, the compiler would report it.
    const QString hostile = u("a\"b\\c\nd\re\t😀中");
    QString body;
    QTextStream out(&body);
    // Both looks and all four places go into a single body, so the compiler runs once for each
    // architecture rather than once for each block. The generator is made anew for each look.
    for (const char *backend : {"win32", "zqwin"}) {
        CodeGenerator translator;
        translator.setUiBackend(QLatin1String(backend));
        for (const Place context : {first, tabPage, groupOnPage, secondary}) {
            // The frame is changed in two points. The geometry becomes real numbers so that the
            // calls have their arguments, and the caption is escaped here because the emitter
            // places the frame's text between quotes as it stands.
            ControlFrame f = frameFor(context);
            f.geometry = u("0, 0, 10, 10");
            f.text = escapeWideText(hostile);
            // Opens a scope in which the parent names used by the four places exist, all standing
            // for the same window. The casts to void keep the compiler from reporting names that
            // one place does not use. The scope also lets the next place declare the same names
            // again.
            out << "    { HWND hTabPanel = hwnd; HWND hwnd_grp = hwnd; HWND hwnd_row = hwnd; "
                   "HWND g_hWnd_w = hwnd; (void)hTabPanel; (void)hwnd_grp; (void)hwnd_row; "
                   "(void)g_hWnd_w;\n";
            // The command link takes a note through BCM_SETNOTE, so this call sends the hostile
            // text through the note's literal. The button emitter is called directly, without
            // emitControlKindBlock in between.
            translator.emitButton(
                out,
                component(
                    ZQ::Button, u("b"),
                    {{u("buttonType"), u("命令链接")}, {u("note"), hostile}, {u("icon"), hostile}}),
                f);
            // The split button receives two hostile menu items joined by a semicolon, the
            // separator the emitter cuts at. The colours are hostile as well: the places that pass
            // colours as text must escape them, and the others must cope with text that is no
            // colour.
            translator.emitButton(out,
                                  component(ZQ::Button, u("b"),
                                            {{u("buttonType"), u("分割按钮")},
                                             {u("dropDownMenu"), hostile + u(";") + hostile},
                                             {u("foreColor"), hostile},
                                             {u("backColor"), hostile}}),
                                  f);
            // Backslash, single quote and line feed are the characters that cannot stand as
            // themselves in a character literal. The first two are looked for by their exact text
            // after the loop; the line feed is left to the compiler.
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
            // Multi-line boxes pass through the same emitTextBox, which separates the kinds by the
            // component's type. Their colours reach the output as text in some places, so they are
            // hostile here too.
            translator.emitTextBox(
                out,
                component(ZQ::TextArea, u("t"),
                          {{u("backColor"), hostile}, {u("foreColor"), hostile}}),
                f);
            // Closes the scope opened for this place, after its last control.
            out << "    }\n";
        }
    }
    out.flush();
    // A compiler would also accept a wrong but well-formed character. These two checks therefore
    // make sure that the backslash and the quote themselves arrived, each with its escape.
    QVERIFY(body.contains(u("(WPARAM)L'\\\\'")));
    QVERIFY(body.contains(u("(WPARAM)L'\\''")));

    // Declares what the blocks call and nothing more. The functions have no bodies, which suffices
    // because the check does not link. The colour functions need both overloads, since the blocks
    // pass sometimes a number and sometimes wide text. A block that starts to call a further
    // helper needs a declaration here, or this test fails for that reason alone.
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
    // The blocks are statements, so they are placed inside CreateControls, whose parameter
    // supplies the name hwnd.
    const QString problems = TranslatorTesting::syntaxProblems(program, arch);
    // An empty text means that no problem was found. The message is cut to 4000 characters because
    // one broken literal can set off a long chain of errors.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(4000)));
}

namespace {

// The creation statement and the states of check boxes and radio buttons.
QString button(const char *indent, const char *style, const char *parent, const char *menu)
{
    // All markers are filled by one arg call, so the order of replacement cannot matter. The
    // caption is fixed to the "OK" of frameFor.
    return u("%1hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", %2, G, %3, %4, g_hInstance, NULL);\n")
        .arg(u(indent), u(style), u(parent), u(menu));
}

// The style that frameFor gives to the main and secondary windows. It must be kept equal to the
// text there, or picture and canvas rows fail without a change in the emitter.
const char *const pass1Style = "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS";
// The identifier cast for index 3 of the frame. Rows for a secondary window pass "NULL" in its
// place.
const char *const menu3 = "(HMENU)IDC_CTRL_3";

// Puts the indent before and a line end after each statement. Rows can so list bare statements,
// and the same list works with the 4 spaces of a window and the 12 of a tab page. An empty list
// gives an empty text.
QString lines(const char *indent, const QStringList &statements)
{
    QString text;
    for (const QString &statement : statements)
        text += u(indent) + statement + QLatin1Char('\n');
    return text;
}

// The label's font line with its defaults.
QString labelFont(const char *indent, const char *size = "9", const char *weight = "400",
                  const char *flags = "FALSE, FALSE, FALSE",
                  const char *face = "Microsoft YaHei UI")
{
    // CreateFontW takes a negative height as the character height in pixels. MulDiv turns points
    // into pixels: 9 points at 96 DPI give 9 * 96 / 72 = 12, so -12. The emitted code relies on a
    // variable _zqFontDpi in scope around it. The braces keep hLblFont private, so several labels
    // can follow one another in one function.
    return u("%1{ HFONT hLblFont = CreateFontW(-MulDiv(%2, _zqFontDpi, 72), 0, 0, 0, %3, %4, "
             "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, "
             "DEFAULT_PITCH | FF_DONTCARE, L\"%5\"); SendMessageW(hwnd_b, WM_SETFONT, "
             "(WPARAM)hLblFont, TRUE); }\n")
        .arg(u(indent), u(size), u(weight), u(flags), u(face));
}

} // namespace

// Check boxes and radio buttons share this table, with the kind in the last column. win32 keeps
// the state in the control through BM_SETCHECK. zqwin draws the control itself and keeps kind and
// state in window properties, so its rows expect different statements for the same design.
void TestControlKinds::checkBoxes_data()
{
    addColumns();
    QTest::addColumn<int>("type");
    // The kinds are copied to int because the column is declared as int; streaming the enumerator
    // itself would offer QTest another type.
    const int check = ZQ::CheckBox;
    const int radio = ZQ::RadioButton;
    // The closing statement of each look. It comes after the state in each row, so by the time the
    // zqwin subclass is attached the kind and the state are already stored.
    const QString strip = u("ZQ_Win32StripCheckRadioTheme(hwnd_b);");
    const QString attach = u("ZQ_ZqwinAttachOdSubclass(hwnd_b);");
    // The three kinds the owner-drawn code distinguishes. An owner-drawn button has lost its own
    // type in the style, so the emitted program has to note on the window whether it is a check
    // box, a three-state box or a radio button.
    const QString threeStateKind
        = u("SetPropW(hwnd_b, L\"ZQ_ZqwinOdKind\", (HANDLE)(INT_PTR)ZQ_ZQWIN_OD_3STATE);");
    const QString checkKind
        = u("SetPropW(hwnd_b, L\"ZQ_ZqwinOdKind\", (HANDLE)(INT_PTR)ZQ_ZQWIN_OD_CHECKBOX);");
    const QString radioKind
        = u("SetPropW(hwnd_b, L\"ZQ_ZqwinOdKind\", (HANDLE)(INT_PTR)ZQ_ZQWIN_OD_RADIO);");
    // checkState counts only together with threeState, so both are set. Four rows use this map or
    // a close relative of it, and the state 不确定 appears as 2 or as BST_INDETERMINATE depending on
    // the look.
    const QVariantMap indeterminate {{u("threeState"), true}, {u("checkState"), u("不确定")}};

    // In the three-state form the state is written as a number; 2 is the value of
    // BST_INDETERMINATE. The plain check box further down writes the symbol BST_CHECKED instead.
    QTest::newRow("win32: three states, indeterminate")
        << u("win32") << first << indeterminate
        << button("    ", "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTO3STATE",
                  "hwnd", menu3)
            + lines("    ", {u("SendMessageW(hwnd_b, BM_SETCHECK, 2, 0);"), strip})
        << check;
    // The type bits of a button hold a single type, so BS_OWNERDRAW replaces BS_AUTO3STATE and the
    // control no longer keeps three states by itself. That is why the state goes through
    // ZQ_ZqwinOdWriteCheckState.
    QTest::newRow("zqwin: owner-drawn, the state in its property, no BM_SETCHECK")
        << u("zqwin") << first << indeterminate
        << button("    ", "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW",
                  "hwnd", menu3)
            + lines("    ",
                    {threeStateKind, u("ZQ_ZqwinOdWriteCheckState(hwnd_b, BST_INDETERMINATE);"),
                     attach})
        << check;
    // The design says 选中, yet no state is sent, because without threeState the plain property
    // checked decides and it is not set. The box is also created with the two-state style.
    QTest::newRow("win32: checkState without threeState is not read")
        << u("win32") << first << QVariantMap {{u("checkState"), u("选中")}}
        << button("    ", "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX",
                  "hwnd", menu3)
            + lines("    ", {strip})
        << check;
    // BS_RIGHTBUTTON is a modifier and not a type, so it can stand beside BS_OWNERDRAW. It moves
    // the box to the right of the text.
    QTest::newRow("zqwin: box on the right, checked")
        << u("zqwin") << first << QVariantMap {{u("checkAlign"), u("右侧")}, {u("checked"), true}}
        << button("    ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW | "
                  "BS_RIGHTBUTTON",
                  "hwnd", menu3)
            + lines("    ",
                    {checkKind, u("ZQ_ZqwinOdWriteCheckState(hwnd_b, BST_CHECKED);"), attach})
        << check;
    // The tab-page frame supplies WS_CHILD alone, yet the row expects WS_TABSTOP and
    // WS_CLIPSIBLINGS as well: check boxes on a page carry the full style. Radio buttons in the
    // same place do not, as a later row shows.
    QTest::newRow("win32 tab page: checked")
        << u("win32") << tabPage << QVariantMap {{u("checked"), true}}
        << button("            ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX",
                  "hTabPanel", menu3)
            + lines("            ",
                    {u("SendMessageW(hwnd_b, BM_SETCHECK, BST_CHECKED, 0);"), strip})
        << check;
    // Inside a group box on a tab page the box keeps its three states and its state.
    QTest::newRow("win32 group box on a tab page: three states, checked")
        << u("win32") << groupOnPage
        << QVariantMap {{u("threeState"), true}, {u("checkState"), u("选中")}}
        << button("            ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTO3STATE",
                  "hwnd_grp", menu3)
            + lines("            ", {u("SendMessageW(hwnd_b, BM_SETCHECK, 1, 0);"), strip})
        << check;
    // Three states without a checkState: the kind is recorded and the subclass attached, but no
    // state is written, so the box begins unchecked by default.
    QTest::newRow("zqwin group box on a tab page")
        << u("zqwin") << groupOnPage << QVariantMap {{u("threeState"), true}}
        << button("            ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW", "hwnd_grp",
                  menu3)
            + lines("            ", {threeStateKind, attach})
        << check;
    // The secondary window gives the same block as the main window, with hwnd_row as parent and
    // NULL where the identifier stood.
    QTest::newRow("win32 secondary window: three states and the state, no identifier")
        << u("win32") << secondary << indeterminate
        << button("    ", "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTO3STATE",
                  "hwnd_row", "NULL")
            + lines("    ", {u("SendMessageW(hwnd_b, BM_SETCHECK, 2, 0);"), strip})
        << check;
    // The same change of parent and identifier in the zqwin look. The order of kind, state and
    // subclass is that of the main window.
    QTest::newRow("zqwin secondary window")
        << u("zqwin") << secondary << QVariantMap {{u("checked"), true}}
        << button("    ", "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW",
                  "hwnd_row", "NULL")
            + lines("    ",
                    {checkKind, u("ZQ_ZqwinOdWriteCheckState(hwnd_b, BST_CHECKED);"), attach})
        << check;

    // A radio button uses the same state message and the same side flag as a check box.
    // BS_AUTORADIOBUTTON lets Windows clear the other buttons of the group when one is chosen.
    QTest::newRow("win32 radio: checked, on the right")
        << u("win32") << first << QVariantMap {{u("checked"), true}, {u("checkAlign"), u("右侧")}}
        << button("    ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTORADIOBUTTON | "
                  "BS_RIGHTBUTTON",
                  "hwnd", menu3)
            + lines("    ", {u("SendMessageW(hwnd_b, BM_SETCHECK, BST_CHECKED, 0);"), strip})
        << radio;
    // On a tab page a radio button has neither WS_TABSTOP nor WS_CLIPSIBLINGS, in contrast to the
    // check box above. The check itself has to survive there.
    QTest::newRow("win32 radio on a tab page keeps its check")
        << u("win32") << tabPage << QVariantMap {{u("checked"), true}}
        << button("            ", "WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON", "hTabPanel", menu3)
            + lines("            ",
                    {u("SendMessageW(hwnd_b, BM_SETCHECK, BST_CHECKED, 0);"), strip})
        << radio;
    // Both type flags are written here. BS_AUTORADIOBUTTON is 9 and BS_OWNERDRAW is 11, and 9 | 11
    // is 11, so the control is owner-drawn. The group name is stored as a pointer to a literal,
    // which stays valid for the whole run of the emitted program, so nothing has to be copied or
    // freed.
    QTest::newRow("zqwin radio: its group as an escaped literal")
        << u("zqwin") << first << QVariantMap {{u("checked"), true}, {u("groupName"), u("组\"A")}}
        << button("    ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTORADIOBUTTON | "
                  "BS_OWNERDRAW",
                  "hwnd", menu3)
            + lines("    ",
                    {radioKind,
                     u("SetPropW(hwnd_b, L\"ZQ_ZqwinRadioGroup\", (HANDLE)L\"\\u7ec4\\\"A\");"),
                     u("ZQ_ZqwinOdWriteCheckState(hwnd_b, BST_CHECKED);"), attach})
        << radio;
    // Without a groupName the property is still written, with an empty literal. The window thus
    // has a pointer to an empty name and not a NULL. No state follows, since checked is not set.
    QTest::newRow("zqwin radio in a group box on a tab page: the empty group")
        << u("zqwin") << groupOnPage << QVariantMap {}
        << button("            ", "WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_OWNERDRAW",
                  "hwnd_grp", menu3)
            + lines(
                "            ",
                {radioKind, u("SetPropW(hwnd_b, L\"ZQ_ZqwinRadioGroup\", (HANDLE)L\"\");"), attach})
        << radio;
    // The last place for the win32 radio button: the main window's style and state, with parent
    // hwnd_row and no identifier.
    QTest::newRow("win32 radio in a secondary window keeps its check")
        << u("win32") << secondary << QVariantMap {{u("checked"), true}}
        << button("    ",
                  "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTORADIOBUTTON",
                  "hwnd_row", "NULL")
            + lines("    ", {u("SendMessageW(hwnd_b, BM_SETCHECK, BST_CHECKED, 0);"), strip})
        << radio;
}

// The kind comes from the row, so this one body serves check boxes and radio buttons alike.
void TestControlKinds::checkBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QCOMPARE(block(backend.toLatin1().constData(), type, context, properties), expected);
}

// A group box is always subclassed, and its colours are set inside the same block as the subclass.
// Colour texts are turned into numbers when the code is generated, in the order background, text,
// border.
void TestControlKinds::groupBoxes_data()
{
    addColumns();
    // Builds the expected subclass block. Its inner statements stand four spaces deeper than the
    // given indent, and the colours come after the new window procedure is installed. The pointer
    // from qPrintable is valid until the end of the statement, and lines has used it by then.
    const auto subclass = [](const char *indent, const QStringList &colours) {
        const QString inner = u(indent) + u("    ");
        return u(indent) + u("{\n") + inner
            + u("WNDPROC oldProc = (WNDPROC)GetWindowLongPtrW(hwnd_b, GWLP_WNDPROC);\n") + inner
            + u("SetPropW(hwnd_b, L\"ZQ_OldGroupBoxProc\", (HANDLE)oldProc);\n") + inner
            + u("SetWindowLongPtrW(hwnd_b, GWLP_WNDPROC, (LONG_PTR)GroupBoxSubclassProc);\n")
            + lines(qPrintable(inner), colours) + u(indent) + u("}\n");
    };
    // The border written when the design names none, or names one that cannot be read as a colour.
    const QString border = u("SetPropW(hwnd_b, L\"ZQ_BorderColor\", (HANDLE)RGB(120, 120, 130));");
    // Even in the main window a group box has NULL in place of an identifier. The subclass and the
    // border are written although the design sets nothing.
    QTest::newRow("win32 without colours: the subclass and the default border")
        << u("win32") << first << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| WS_CLIPSIBLINGS | BS_GROUPBOX, G, hwnd, NULL, g_hInstance, NULL);\n")
            + subclass("    ", {border});
    // The owner-drawn look has no text colour of its own to fall back on in the design, so light
    // grey is written; in the win32 look no text colour statement appears in any row. The
    // background is left out in both when it is not set.
    QTest::newRow("zqwin: owner-drawn, a text colour always")
        << u("zqwin") << first << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| WS_CLIPSIBLINGS | BS_GROUPBOX | BS_OWNERDRAW, G, hwnd, NULL, g_hInstance, NULL);\n")
            + subclass("    ", {u("ZQ_SetTextColor(hwnd_b, (int)RGB(204, 204, 204));"), border});
    // A colour name is a colour; a misspelt border colour is the default. win32 has no text
    // colour.
    QTest::newRow("win32 tab page: colour names")
        << u("win32") << tabPage
        << QVariantMap {{u("backColor"), u(" red ")},
                        {u("borderColor"), u("bluee")},
                        {u("foreColor"), u("#FFFFFF")}}
        << u("            hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "BS_GROUPBOX, G, hTabPanel, NULL, g_hInstance, NULL);\n")
            + subclass("            ",
                       {u("SetPropW(hwnd_b, L\"ZQ_BgColor\", (HANDLE)RGB(255, 0, 0));"), border});
    // Three ways to write a colour. "#ABC" doubles each digit to AA, BB, CC, which is 170, 187,
    // 204. "#80112233" begins with an alpha byte, which is dropped, leaving 17, 34, 51. "#010203"
    // is read directly as 1, 2, 3.
    QTest::newRow("zqwin inside a group box on a tab page: short and alpha forms")
        << u("zqwin") << groupOnPage
        << QVariantMap {{u("backColor"), u("#ABC")},
                        {u("foreColor"), u("#80112233")},
                        {u("borderColor"), u("#010203")}}
        << u("            hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | "
             "BS_GROUPBOX | BS_OWNERDRAW, G, hwnd_grp, NULL, g_hInstance, NULL);\n")
            + subclass("            ",
                       {u("SetPropW(hwnd_b, L\"ZQ_BgColor\", (HANDLE)RGB(170, 187, 204));"),
                        u("ZQ_SetTextColor(hwnd_b, (int)RGB(17, 34, 51));"),
                        u("SetPropW(hwnd_b, L\"ZQ_BorderColor\", (HANDLE)RGB(1, 2, 3));")});
    // Equal to the win32 row for the main window except for the parent. The indentation is again 4
    // spaces, which shows that the secondary window uses the window form and not the tab-page
    // form.
    QTest::newRow("secondary window: the first pass's box, without an identifier")
        << u("win32") << secondary << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"BUTTON\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| WS_CLIPSIBLINGS | BS_GROUPBOX, G, hwnd_row, NULL, g_hInstance, NULL);\n")
            + subclass("    ", {border});
}

// Fixes the kind to ZQ::GroupBox; look, place and properties come from the row.
void TestControlKinds::groupBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::GroupBox, context, properties), expected);
}

// A label's appearance is stored as window properties, one statement for each, followed by its
// font. The rows check the numbers behind the design words and the order of the statements. In the
// group box row the path a"b\c.png has 9 characters, so its buffer is 10 with the end mark.
void TestControlKinds::labels_data()
{
    addColumns();
    // One property statement. The value is inserted as written, so it can be a number or an RGB
    // expression.
    const auto prop = [](const char *name, const char *value) {
        return u("SetPropW(hwnd_b, L\"%1\", (HANDLE)%2);").arg(u(name), u(value));
    };
    // The class is named by a variable of the emitted program, g_ownerDrawLabelClassName, and so
    // stands without quotes.
    const auto creation = [](const char *indent, const char *style, const char *parent,
                             const char *menu) {
        return u("%1hwnd_b = CreateWindowW(g_ownerDrawLabelClassName, L\"OK\", %2, G, %3, %4, "
                 "g_hInstance, NULL);\n")
            .arg(u(indent), u(style), u(parent), u(menu));
    };

    // Vertical alignment is numbered differently from the text box: for a label 1 is the middle
    // and, as the next row shows, 2 is the bottom. It and the font are written even without any
    // property.
    QTest::newRow("no properties: left, centred vertically, the default font")
        << u("win32") << first << QVariantMap {}
        << creation("    ", "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | SS_LEFT",
                    "hwnd", menu3)
            + lines("    ", {prop("ZQ_VerticalAlign", "1")}) + labelFont("    ");
    // textAlign wins over alignment, hence SS_CENTER. The gradient preset is written after the
    // designed background and replaces it, since a second SetPropW for the same name overwrites
    // the first; the designed backColor2 does not appear. The path has 13 characters, so the
    // buffer is 14. A stroke colour that cannot be read gives no statement, while a depth of 0 and
    // a glow size of -1 are passed on unchanged.
    QTest::newRow("every look property, in the order written")
        << u("zqwin") << first
        << QVariantMap {{u("textAlign"), u("中")},
                        {u("alignment"), u("右")},
                        {u("borderStyle"), u("3D凸起")},
                        {u("wordWrap"), true},
                        {u("backColor"), u("#F0F0F0")},
                        {u("foreColor"), u("#000000")},
                        {u("borderColor"), u("102030")},
                        {u("borderWidth"), 2},
                        {u("borderRadius"), 4},
                        {u("borderSides"), u("上下")},
                        {u("gradientPreset"), u("蓝白渐变（垂直）")},
                        {u("backColor2"), u("#00FF00")},
                        {u("backImage"), u("D:\\pics\\a.png")},
                        {u("verticalAlign"), u("下")},
                        {u("ellipsis"), true},
                        {u("padding"), 5},
                        {u("textShadow"), true},
                        {u("textShadowColor"), u("#FF0000")},
                        {u("textStroke"), true},
                        {u("textStrokeColor"), u("not a colour")},
                        {u("text3D"), true},
                        {u("text3DDepth"), 0},
                        {u("textGlow"), true},
                        {u("textGlowSize"), -1},
                        {u("fontName"), u("My\"Font")},
                        {u("fontSize"), 12},
                        {u("fontBold"), true},
                        {u("fontItalic"), true},
                        {u("fontUnderline"), true},
                        {u("fontStrikeout"), true}}
        << creation("    ",
                    "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | SS_CENTER | "
                    "SS_ETCHEDFRAME",
                    "hwnd", menu3)
            + lines("    ",
                    {prop("ZQ_BorderStyle", "3"), prop("ZQ_WordWrap", "1"),
                     prop("ZQ_HasBgColor", "1"), prop("ZQ_BgColor", "RGB(240, 240, 240)"),
                     prop("ZQ_HasTextColor", "1"), prop("ZQ_TextColor", "RGB(0, 0, 0)"),
                     prop("ZQ_HasBorderColor", "1"), prop("ZQ_BorderColor", "RGB(16, 32, 48)"),
                     prop("ZQ_BorderWidth", "2"), prop("ZQ_BorderRadius", "4"),
                     prop("ZQ_BorderSides", "3"), prop("ZQ_HasBgColor", "1"),
                     prop("ZQ_BgColor", "RGB(65, 105, 225)"), prop("ZQ_HasBgColor2", "1"),
                     prop("ZQ_BgColor2", "RGB(255, 255, 255)"), prop("ZQ_BgGradientDir", "1")})
            + u("    {\n"
                "        wchar_t* bgImgPath = new wchar_t[14];\n"
                "        wcscpy_s(bgImgPath, 14, L\"D:\\\\pics\\\\a.png\");\n"
                "        SetPropW(hwnd_b, L\"ZQ_BgImage\", (HANDLE)bgImgPath);\n"
                "    }\n")
            + lines("    ",
                    {prop("ZQ_VerticalAlign", "2"), prop("ZQ_Ellipsis", "1"),
                     prop("ZQ_Padding", "5"), prop("ZQ_TextShadow", "1"),
                     prop("ZQ_TextShadowColor", "RGB(255, 0, 0)"),
                     prop("ZQ_TextShadowOffsetX", "2"), prop("ZQ_TextShadowOffsetY", "2"),
                     prop("ZQ_TextShadowBlur", "2"), prop("ZQ_TextStroke", "1"),
                     prop("ZQ_TextStrokeWidth", "1"), prop("ZQ_Text3D", "1"),
                     prop("ZQ_Text3DDepth", "0"), prop("ZQ_TextGlow", "1"),
                     prop("ZQ_TextGlowSize", "-1")})
            + labelFont("    ", "12", "700", "TRUE, TRUE, TRUE", "My\\\"Font");
    // On a tab page the colours and the font stay (they were dropped there).
    QTest::newRow("tab page: alignment, a dashed border, its colour and font")
        << u("win32") << tabPage
        << QVariantMap {{u("textAlign"), u("")},
                        {u("alignment"), u("右")},
                        {u("borderStyle"), u("虚线")},
                        {u("foreColor"), u("#123456")},
                        {u("backColor"), u("#FFFFFF")},
                        {u("borderSides"), u("全部")},
                        {u("fontSize"), 14}}
        << creation("            ", "WS_CHILD | WS_VISIBLE | SS_RIGHT", "hTabPanel", menu3)
            + lines("            ",
                    {prop("ZQ_BorderStyle", "4"), prop("ZQ_HasTextColor", "1"),
                     prop("ZQ_TextColor", "RGB(18, 52, 86)"), prop("ZQ_VerticalAlign", "1")})
            + labelFont("            ", "14");
    // An empty preset is a name outside the table: no gradient, backColor2 not read.
    QTest::newRow("group box on a tab page: its look, the image block")
        << u("win32") << groupOnPage
        << QVariantMap {{u("gradientPreset"), u("")},
                        {u("backColor2"), u("#00FF00")},
                        {u("backImage"), u("a\"b\\c.png")},
                        {u("textShadow"), true}}
        << creation("            ", "WS_CHILD | WS_VISIBLE | SS_LEFT", "hwnd_grp", menu3)
            + u("            {\n"
                "                wchar_t* bgImgPath = new wchar_t[10];\n"
                "                wcscpy_s(bgImgPath, 10, L\"a\\\"b\\\\c.png\");\n"
                "                SetPropW(hwnd_b, L\"ZQ_BgImage\", (HANDLE)bgImgPath);\n"
                "            }\n")
            + lines("            ",
                    {prop("ZQ_VerticalAlign", "1"), prop("ZQ_TextShadow", "1"),
                     prop("ZQ_TextShadowOffsetX", "2"), prop("ZQ_TextShadowOffsetY", "2"),
                     prop("ZQ_TextShadowBlur", "2")})
            + labelFont("            ");
    // In a secondary window textShadow and textGlow leave no trace. The single-line border adds
    // WS_BORDER to the style and is stored as 1. A second colour without a first is allowed, with
    // 垂直 stored as direction 1. The path 图.png has 5 units, so the buffer is 6, and the image
    // block stands on one line.
    QTest::newRow("secondary window: one-line image, no text effects")
        << u("win32") << secondary << QVariantMap {{u("borderStyle"), u("单线")},
                                                   {u("backColor2"), u("#0000FF")},
                                                   {u("gradientDirection"), u("垂直")},
                                                   {u("backImage"), u("图.png")},
                                                   {u("textShadow"), true},
                                                   {u("textGlow"), true}}
        << creation("    ", "WS_CHILD | WS_VISIBLE | SS_LEFT | WS_BORDER", "hwnd_row", "NULL")
            + lines("    ",
                    {prop("ZQ_BorderStyle", "1"), prop("ZQ_HasBgColor2", "1"),
                     prop("ZQ_BgColor2", "RGB(0, 0, 255)"), prop("ZQ_BgGradientDir", "1"),
                     u("{ wchar_t* bgImgPath = new wchar_t[6]; wcscpy_s(bgImgPath, 6, "
                       "L\"\\u56fe.png\"); SetPropW(hwnd_b, L\"ZQ_BgImage\", (HANDLE)bgImgPath); "
                       "}"),
                     prop("ZQ_VerticalAlign", "1")})
            + labelFont("    ");
}

// Runs the label rows; both looks go through the same comparison.
void TestControlKinds::labels()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::Label, context, properties), expected);
}

// Picture boxes and canvases, told apart by the last column. They read colours differently from
// group boxes: a picture box takes hexadecimal text, and its alpha byte decides whether the
// background is painted at all.
void TestControlKinds::pictures_data()
{
    addColumns();
    QTest::addColumn<int>("type");
    // Copied to int for the type column, as in the check box table.
    const int picture = ZQ::PictureBox;
    const int canvas = ZQ::DrawingCanvas;
    // Values are inserted as written, which allows casts such as (uintptr_t)(1) for the border
    // width.
    const auto prop = [](const char *name, const char *value) {
        return u("SetPropW(hwnd_b, L\"%1\", (HANDLE)%2);").arg(u(name), u(value));
    };
    // Both kinds are created with an empty window text, so the caption of the frame does not
    // appear in these rows. The class is a marker because the two kinds name theirs in different
    // ways.
    const auto creation = [](const char *indent, const char *cls, const char *style,
                             const char *parent, const char *menu) {
        return u("%1hwnd_b = CreateWindowW(%2, L\"\", %3, G, %4, %5, g_hInstance, NULL);\n")
            .arg(u(indent), u(cls), u(style), u(parent), u(menu));
    };
    // One is the name of a variable in the emitted program, the other a literal that carries its
    // own quotes.
    const char *const pictureClass = "g_pictureBoxClassName";
    const char *const canvasClass = "L\"ZQ_DrawCanvas\"";

    // Without a background colour the box is marked transparent. The border width is stored plus
    // one, so no border arrives as 1 and can be told from a window without the property. No border
    // colour is written when there is no border.
    QTest::newRow("picture without properties: transparent, no border")
        << u("win32") << first << QVariantMap {}
        << creation("    ", pictureClass, pass1Style, "hwnd", menu3)
            + lines("    ",
                    {prop("ZQ_PictureBoxTransparentBg", "1"),
                     prop("ZQ_PictureBoxBorderW", "(uintptr_t)(1)")})
        << picture;
    QTest::newRow("picture: white, its image, a border clamped to 32 in the default colour")
        << u("zqwin") << first
        << QVariantMap {{u("backColor"), u("#FFFFFF")},
                        {u("imagePath"), u(" a\\b\"c.png ")},
                        {u("imageScaleMode"), u("")},
                        {u("pictureBorderWidth"), 40},
                        {u("pictureBorderColor"), u("")}}
        << creation("    ", pictureClass, pass1Style, "hwnd", menu3)
            + lines("    ",
                    {prop("ZQ_PictureBoxHasBgColor", "1"),
                     prop("ZQ_PictureBoxBgColor", "RGB(255,255,255)"),
                     u("ZQ_SetWindowBackground(hwnd_b, L\"a\\\\b\\\"c.png\", "
                       "L\"\\u7f29\\u653e\");"),
                     prop("ZQ_PictureBoxBorderW", "(uintptr_t)(33)"),
                     prop("ZQ_PictureBoxHasBorderColor", "1"),
                     prop("ZQ_PictureBoxBorderColor", "(ULONG_PTR)RGB(80,80,88)")})
        << picture;
    // "#80FF0000" has an alpha byte of 80, which is not 0, so the box is opaque red; the alpha
    // itself is not passed on. A border width of -3 counts as 0 and is stored as 1, without a
    // border colour.
    QTest::newRow("picture on a tab page: an alpha byte other than 0 is opaque")
        << u("win32") << tabPage
        << QVariantMap {{u("backColor"), u("#80FF0000")}, {u("pictureBorderWidth"), -3}}
        << creation("            ", pictureClass,
                    "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS", "hTabPanel", menu3)
            + lines("            ",
                    {prop("ZQ_PictureBoxHasBgColor", "1"),
                     prop("ZQ_PictureBoxBgColor", "RGB(255,0,0)"),
                     prop("ZQ_PictureBoxBorderW", "(uintptr_t)(1)")})
        << picture;
    // Picture boxes do not know colour names: "red" is a colour text that cannot be read and gives
    // the fallback RGB(45,45,48), still marked as a background. The border has its own fallback
    // for unreadable text, RGB(128,128,128), which differs from the default for an empty one in
    // the row above.
    QTest::newRow("picture in a group box on a tab page: a colour name is not hexadecimal")
        << u("win32") << groupOnPage
        << QVariantMap {{u("backColor"), u("red")},
                        {u("imagePath"), u("p.png")},
                        {u("imageScaleMode"), u("平铺")},
                        {u("pictureBorderWidth"), 2},
                        {u("pictureBorderColor"), u("zz")}}
        << creation("            ", pictureClass,
                    "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS", "hwnd_grp", menu3)
            + lines("            ",
                    {prop("ZQ_PictureBoxHasBgColor", "1"),
                     prop("ZQ_PictureBoxBgColor", "RGB(45,45,48)"),
                     u("ZQ_SetWindowBackground(hwnd_b, L\"p.png\", L\"\\u5e73\\u94fa\");"),
                     prop("ZQ_PictureBoxBorderW", "(uintptr_t)(3)"),
                     prop("ZQ_PictureBoxHasBorderColor", "1"),
                     prop("ZQ_PictureBoxBorderColor", "(ULONG_PTR)RGB(128,128,128)")})
        << picture;
    // An alpha byte of 00 makes the box transparent, and the remaining digits 123456 are ignored.
    // The output is then the same as with no colour at all, apart from parent and identifier.
    QTest::newRow("picture in a secondary window: alpha 00 is transparent")
        << u("zqwin") << secondary << QVariantMap {{u("backColor"), u("#00123456")}}
        << creation("    ", pictureClass, pass1Style, "hwnd_row", "NULL")
            + lines("    ",
                    {prop("ZQ_PictureBoxTransparentBg", "1"),
                     prop("ZQ_PictureBoxBorderW", "(uintptr_t)(1)")})
        << picture;

    // A canvas takes its colour and its smoothing in a single call after creation. In the main
    // window it keeps WS_TABSTOP from the frame's style.
    QTest::newRow("canvas without properties: white and smooth")
        << u("win32") << first << QVariantMap {}
        << creation("    ", canvasClass, pass1Style, "hwnd", menu3)
            + u("    ZQ_DrawCanvas_ApplyProps(hwnd_b, RGB(255, 255, 255), TRUE);\n")
        << canvas;
    // 102030 in hexadecimal is 16, 32, 48. Outside the main window a canvas has no WS_TABSTOP, so
    // the Tab key passes over it; the rows for a group box and a secondary window show the same.
    QTest::newRow("canvas on a tab page: its colour, no smoothing, no tab stop")
        << u("zqwin") << tabPage
        << QVariantMap {{u("backColor"), u("#102030")}, {u("antialias"), false}}
        << creation("            ", canvasClass, "WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS",
                    "hTabPanel", menu3)
            + u("            ZQ_DrawCanvas_ApplyProps(hwnd_b, RGB(16, 32, 48), FALSE);\n")
        << canvas;
    // A canvas ignores the alpha byte, where a picture box would use it to choose between opaque
    // and transparent. Smoothing stays on because antialias is not set.
    QTest::newRow("canvas in a group box on a tab page: the alpha is dropped")
        << u("win32") << groupOnPage << QVariantMap {{u("backColor"), u("#80102030")}}
        << creation("            ", canvasClass, "WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS",
                    "hwnd_grp", menu3)
            + u("            ZQ_DrawCanvas_ApplyProps(hwnd_b, RGB(16, 32, 48), TRUE);\n")
        << canvas;
    // Text that is no colour leaves the canvas white, the same as no colour at all. A picture box
    // would use a dark fallback in this situation.
    QTest::newRow("canvas in a secondary window: no colour stays white")
        << u("win32") << secondary << QVariantMap {{u("backColor"), u("nonsense")}}
        << creation("    ", canvasClass, "WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS", "hwnd_row",
                    "NULL")
            + u("    ZQ_DrawCanvas_ApplyProps(hwnd_b, RGB(255, 255, 255), TRUE);\n")
        << canvas;
}

// Picture boxes and canvases share this body; the row names the kind.
void TestControlKinds::pictures()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QCOMPARE(block(backend.toLatin1().constData(), type, context, properties), expected);
}

// Panels, layouts and springs, which end as a STATIC window or as nothing. A panel shows its text;
// a layout in a window does not.
void TestControlKinds::containers_data()
{
    addColumns();
    QTest::addColumn<int>("type");
    const int panel = ZQ::Panel;
    const int layout = ZQ::HorizontalLayout;
    const int spring = ZQ::HorizontalSpacer;
    // A layout in the main or a secondary window. Controls notify their direct parent, so with
    // this window in between the notifications would not reach the real window by themselves; the
    // second statement attaches the forwarding. The marker stands for the parent.
    const QString container
        = u("    hwnd_b = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD | WS_VISIBLE | "
            "WS_CLIPSIBLINGS, G, %1, NULL, g_hInstance, NULL);\n"
            "    ZQ_AttachContainerForwarding(hwnd_b);\n");
    // On a tab page panels and layouts give the same statement: the caption is written and no
    // forwarding is attached.
    const QString onTab = u("            hwnd_b = CreateWindowW(L\"STATIC\", L\"OK\", WS_CHILD | "
                            "WS_VISIBLE, G, %1, NULL, g_hInstance, NULL);\n");

    // NULL stands in the identifier's position although the main window gives identifiers to most
    // other kinds.
    QTest::newRow("panel: a STATIC with its text, no identifier")
        << u("win32") << first << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"STATIC\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS, G, hwnd, NULL, g_hInstance, NULL);\n")
        << panel;
    // The zqwin look changes nothing for a panel; the text is the one the win32 rows expect, with
    // the page panel as parent.
    QTest::newRow("panel on a tab page")
        << u("zqwin") << tabPage << QVariantMap {} << onTab.arg(u("hTabPanel")) << panel;
    // The parent is the only difference from the row above.
    QTest::newRow("panel in a group box on a tab page")
        << u("win32") << groupOnPage << QVariantMap {} << onTab.arg(u("hwnd_grp")) << panel;
    // The main window's statement with hwnd_row as parent; the style with WS_TABSTOP and
    // WS_CLIPSIBLINGS comes from the frame.
    QTest::newRow("panel in a secondary window: the first pass's STATIC")
        << u("win32") << secondary << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"STATIC\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| WS_CLIPSIBLINGS, G, hwnd_row, NULL, g_hInstance, NULL);\n")
        << panel;
    // Two differences from the panel: the text is empty, so the caption does not show behind the
    // children, and WS_TABSTOP is gone, so the container does not take a stop in the tab order.
    QTest::newRow("layout: a container without text that hands messages on")
        << u("win32") << first << QVariantMap {} << container.arg(u("hwnd")) << layout;
    // Uses the same expected text as the panel on a page, including the caption.
    QTest::newRow("layout on a tab page: a STATIC")
        << u("win32") << tabPage << QVariantMap {} << onTab.arg(u("hTabPanel")) << layout;
    // Again the tab-page statement, with the group box as parent and in the other look.
    QTest::newRow("layout in a group box on a tab page")
        << u("zqwin") << groupOnPage << QVariantMap {} << onTab.arg(u("hwnd_grp")) << layout;
    // The secondary window follows the main window here, with the empty text and the forwarding
    // call.
    QTest::newRow("layout in a secondary window")
        << u("zqwin") << secondary << QVariantMap {} << container.arg(u("hwnd_row")) << layout;
    // A spring has no window. The expected value is a null QString, which compares equal to the
    // empty text the emitter leaves behind.
    QTest::newRow("spring: nothing")
        << u("win32") << first << QVariantMap {} << QString() << spring;
    // The tab-page block must skip springs by itself, as it is a separate path through the
    // emitter.
    QTest::newRow("spring on a tab page: nothing")
        << u("win32") << tabPage << QVariantMap {} << QString() << spring;
    // Repeats the check with the group box as parent.
    QTest::newRow("spring in a group box on a tab page: nothing")
        << u("win32") << groupOnPage << QVariantMap {} << QString() << spring;
    // The fourth place. Together these rows make sure that a spring never leaves an assignment to
    // hwnd_b behind.
    QTest::newRow("spring in a secondary window: nothing")
        << u("win32") << secondary << QVariantMap {} << QString() << spring;
    // A type number the emitter has no block for falls back to a STATIC with the caption, so an
    // unknown kind is visible on the window rather than dropped.
    QTest::newRow("a kind without a block: a STATIC")
        << u("win32") << first << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(L\"STATIC\", L\"OK\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS, G, hwnd, NULL, g_hInstance, NULL);\n")
        << 17;
}

// The kind is taken from the row, because the table mixes panels, layouts, springs and an unknown
// number.
void TestControlKinds::containers()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QCOMPARE(block(backend.toLatin1().constData(), type, context, properties), expected);
}

// A rich text box is created with an empty text in all rows. It always gets two messages after
// creation, and a third when it is read-only.
void TestControlKinds::richTextBoxes_data()
{
    addColumns();
    // The full style while word wrap is on. It is the same in all four places, so on a tab page
    // the flags beyond WS_CHILD come from the emitter. ES_NOHIDESEL keeps the selection visible
    // when the box loses the focus.
    const QString style
        = u("WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_BORDER | ES_MULTILINE | "
            "ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL");
    // Builds the expected block for one place. The indent marker occurs three times and arg
    // replaces all of them at once.
    const auto box = [](const char *indent, const QString &style, const char *parent,
                        const char *menu, bool readOnly) {
        // A rich edit control uses EM_EXLIMITTEXT for limits beyond 64K characters, with the limit
        // in lParam and not in wParam. It sends EN_CHANGE only after the event mask has asked for
        // it, so without ENM_CHANGE a change handler would stay silent.
        QString text = u("%1hwnd_b = CreateWindowW(MSFTEDIT_CLASS, L\"\", %2, G, %3, %4, "
                         "g_hInstance, NULL);\n"
                         "%1SendMessageW(hwnd_b, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);\n"
                         "%1SendMessageW(hwnd_b, EM_SETEVENTMASK, 0, ENM_CHANGE);\n")
                           .arg(u(indent), style, u(parent), u(menu));
        // Read-only is set by a message after creation and is the last statement of the block.
        if (readOnly)
            text += u(indent) + u("SendMessageW(hwnd_b, EM_SETREADONLY, TRUE, 0);\n");
        return text;
    };
    // Without word wrap the box needs to scroll sideways, so both the automatic scrolling and the
    // scroll bar are appended, behind the flags common to both forms.
    const QString noWrap = style + u(" | ES_AUTOHSCROLL | WS_HSCROLL");
    // The design text never reaches the control.
    QTest::newRow("no properties, the text left out")
        << u("win32") << first << QVariantMap {{u("text"), u("不要")}}
        << box("    ", style, "hwnd", menu3, false);
    // Two properties at once: the longer style and the third message. The zqwin look adds nothing
    // to a rich text box.
    QTest::newRow("no word wrap scrolls horizontally, read-only")
        << u("zqwin") << first << QVariantMap {{u("wordWrap"), false}, {u("readOnly"), true}}
        << box("    ", noWrap, "hwnd", menu3, true);
    // The style equals that of the main window, where an ordinary multi-line box on a page has a
    // shorter one.
    QTest::newRow("tab page: the first pass's style")
        << u("win32") << tabPage << QVariantMap {{u("readOnly"), true}}
        << box("            ", style, "hTabPanel", menu3, true);
    // Word wrap is honoured inside a group box on a page as well; the parent is hwnd_grp and the
    // identifier stays.
    QTest::newRow("group box on a tab page")
        << u("zqwin") << groupOnPage << QVariantMap {{u("wordWrap"), false}}
        << box("            ", noWrap, "hwnd_grp", menu3, false);
    // NULL in place of the identifier, and otherwise the defaults.
    QTest::newRow("secondary window: no identifier")
        << u("win32") << secondary << QVariantMap {}
        << box("    ", style, "hwnd_row", "NULL", false);
}

// Fixes the kind to ZQ::RichEdit.
void TestControlKinds::richTextBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::RichEdit, context, properties), expected);
}

// The super text box is made by a function of the emitted program and not by CreateWindowW, so no
// style or caption appears. Options follow as calls in a fixed order, then the tab width, then the
// colours.
void TestControlKinds::superTextBoxes_data()
{
    addColumns();
    // The tab width statement, which all rows contain. The indent consists of blanks, so filling
    // it first cannot disturb the second marker.
    const auto tabs = [](const char *indent, int n) {
        return u("%1SetPropW(hwnd_b, L\"ZQ_VTB_TabSpaces\", (HANDLE)(INT_PTR)%2);\n")
            .arg(u(indent))
            .arg(n);
    };
    // The function takes the identifier as a plain number, without the cast to HMENU that
    // CreateWindowW needs. The geometry fills its first four parameters.
    const QString create = u("    hwnd_b = ZQ_CreateVirtualTextBox(G, hwnd, IDC_CTRL_3);\n");
    // The design text is not written. The tab width is always stored, with 4 as the default, while
    // the other options give a call only when they are set.
    QTest::newRow("no properties: the tab property with 4, nothing else")
        << u("win32") << first << QVariantMap {{u("text"), u("不要")}} << create + tabs("    ", 4);
    // The calls come in the emitter's order, not in that of the properties: line numbers,
    // read-only, highlighting, word wrap, tab width. Highlighting is written here because it is
    // switched off. Word wrap is a window property, where the other three switches are function
    // calls.
    QTest::newRow("every flag, in order") << u("zqwin") << first
                                          << QVariantMap {{u("syntaxHighlight"), false},
                                                          {u("readOnly"), true},
                                                          {u("showLineNumbers"), true},
                                                          {u("wordWrap"), true},
                                                          {u("tabWidth"), 8}}
                                          << create
            + u("    ZQ_VTB_ShowLineNumbers(hwnd_b, true);\n"
                "    ZQ_VTB_SetReadOnly(hwnd_b, true);\n"
                "    ZQ_VTB_SetSyntaxHighlight(hwnd_b, false);\n"
                "    SetPropW(hwnd_b, L\"ZQ_WordWrap\", (HANDLE)1);\n")
            + tabs("    ", 8);
    // The lower bound of the tab width: 0 is raised to 1.
    QTest::newRow("tab width 0 writes 1")
        << u("win32") << first << QVariantMap {{u("tabWidth"), 0}} << create + tabs("    ", 1);
    // The upper bound: 100 is lowered to 32, so the stored width lies between 1 and 32.
    QTest::newRow("tab width 100 writes 32")
        << u("win32") << first << QVariantMap {{u("tabWidth"), 100}} << create + tabs("    ", 32);
    // The colours are trimmed and may lack the #. 0080ff gives 0, 128, 255, so small letters are
    // read too. They come after the tab width, text colour first.
    QTest::newRow("colours with and without #")
        << u("win32") << first
        << QVariantMap {{u("foreColor"), u(" #FF0000 ")}, {u("backColor"), u("0080ff")}}
        << create + tabs("    ", 4)
            + u("    ZQ_VTB_SetTextColor(hwnd_b, (int)RGB(255, 0, 0));\n"
                "    ZQ_VTB_SetBgColor(hwnd_b, (int)RGB(0, 128, 255));\n");
    // This kind wants six digits. "#F00" and 红色 are dropped without a fallback, where a group box
    // would accept the three-digit form.
    QTest::newRow("three digits and a colour name write no colour")
        << u("win32") << first
        << QVariantMap {{u("foreColor"), u("#F00")}, {u("backColor"), u("红色")}}
        << create + tabs("    ", 4);
    // A page uses the same calls with 12 spaces of indentation. 000102 becomes 0, 1, 2: small
    // values, which shows that the digits are split into the right pairs.
    QTest::newRow("tab page: its panel, twelve spaces, colours too")
        << u("zqwin") << tabPage
        << QVariantMap {{u("showLineNumbers"), true}, {u("foreColor"), u("#000102")}}
        << u("            hwnd_b = ZQ_CreateVirtualTextBox(G, hTabPanel, IDC_CTRL_3);\n"
             "            ZQ_VTB_ShowLineNumbers(hwnd_b, true);\n")
            + tabs("            ", 4)
            + u("            ZQ_VTB_SetTextColor(hwnd_b, (int)RGB(0, 1, 2));\n");
    // The group box handle stands in the parent position, and nothing but the tab width follows.
    QTest::newRow("group box on a tab page: the group box as parent")
        << u("win32") << groupOnPage << QVariantMap {}
        << u("            hwnd_b = ZQ_CreateVirtualTextBox(G, hwnd_grp, IDC_CTRL_3);\n")
            + tabs("            ", 4);
    // The function expects a number, so a window without identifiers passes 0 where CreateWindowW
    // would get NULL.
    QTest::newRow("secondary window: identifier 0")
        << u("win32") << secondary << QVariantMap {{u("readOnly"), true}}
        << u("    hwnd_b = ZQ_CreateVirtualTextBox(G, hwnd_row, 0);\n"
             "    ZQ_VTB_SetReadOnly(hwnd_b, true);\n")
            + tabs("    ", 4);
}

// Fixes the kind to ZQ::SuperTextBox and compares the complete block.
void TestControlKinds::superTextBoxes()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::SuperTextBox, context, properties),
             expected);
}

// Above 96 DPI design numbers would overlap the scaled neighbours: the super text box takes the
// same scaled geometry as a button beside it.
void TestControlKinds::superTextBoxTakesScaledGeometry()
{
    // The window comes first in the design, and its own position of 10, 10 matters: the positions
    // of the controls are written relative to it.
    QList<ZQ::DesignComponent> design {component(ZQ::Window, u("主窗口"))};
    design[0].x = 10;
    design[0].y = 10;
    // Makes a component at a given place and size. The function component sets type and name alone
    // here, so the four numbers have to be assigned afterwards.
    const auto placed = [](int type, const char *name, int x, int y, int w, int h) {
        ZQ::DesignComponent c = component(type, u(name));
        c.x = x;
        c.y = y;
        c.width = w;
        c.height = h;
        return c;
    };
    // The two controls share the same top of 70 and stand side by side: the text box ends at 30 +
    // 200 = 230, the button starts at 240. If only one of them were scaled, they would run into
    // each other on a screen with a higher DPI.
    design << placed(ZQ::SuperTextBox, "超级文本框1", 30, 70, 200, 100)
           << placed(ZQ::Button, "按钮1", 240, 70, 80, 24);
    // This test takes the path of a whole window and not that of a single block. The window is
    // registered first, then the run is prepared from it, and only then can the creation function
    // be written.
    CodeGenerator translator;
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), design, true, true);
    Win32Emitter::EmitRun run = translator.prepareWin32Run();
    QString text;
    QTextStream out(&text);
    translator.emitCreateControls(out, run);
    out.flush();
    // x is 30 - 10 = 20. y goes from 70 to 30, which is the window's 10 and a further 30 less.
    // Width and height pass through unchanged, each wrapped in a scaling call.
    QVERIFY2(text.contains(u("= ZQ_CreateVirtualTextBox(ZQ_ScaleX(hwnd, 20), ZQ_ScaleY(hwnd, 30), "
                             "ZQ_ScaleX(hwnd, 200), ZQ_ScaleY(hwnd, 100), hwnd, IDC_CTRL_1);")),
             qPrintable(text));
    // The button shows the same offsets: 240 - 10 = 230 and again 30 for the top. Equal tops in
    // both checks prove that the two kinds use one calculation.
    QVERIFY(text.contains(u("ZQ_ScaleX(hwnd, 230), ZQ_ScaleY(hwnd, 30), ZQ_ScaleX(hwnd, 80), "
                            "ZQ_ScaleY(hwnd, 24)")));
    // Rejects the form in which the bare design numbers were passed to the function.
    QVERIFY(!text.contains(u("ZQ_CreateVirtualTextBox(20, 30")));
}

// Combo boxes, list boxes, list views and table views. The table has two further columns, the kind
// and the height, because a combo box derives its item heights from the design height. List views
// take their columns and rows from JSON texts, which are read when the code is generated.
void TestControlKinds::listKinds_data()
{
    addColumns();
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("height");
    // Copies of the enumerators as int, matching the type column. Table views and list views go
    // through the same kind of block.
    const int combo = ZQ::ComboBox;
    const int list = ZQ::ListBox;
    const int listView = ZQ::ListView;
    const int table = ZQ::Table;

    // Created with a height of 200, since for a combo box that number includes the dropped list;
    // SetWindowPos then gives it the design height of 30. The item heights are 30 - 6 = 24, first
    // for the selection field (-1), then for the list (0). Blank and empty items vanish, and item
    // 0 is selected because no index is set.
    QTest::newRow("combo box: drop height 200, heights 24, items trimmed and escaped, index 0")
        << u("win32") << first << QVariantMap {{u("items"), u(" 甲 ; ;乙\"\\;")}}
        << u("    hwnd_b = CreateWindowW(L\"COMBOBOX\", L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS | CBS_DROPDOWNLIST | WS_VSCROLL, ZQ_ScaleX(g_hWnd_w, 5), "
             "ZQ_ScaleY(g_hWnd_w, 7), ZQ_ScaleX(g_hWnd_w, 40), ZQ_ScaleY(g_hWnd_w, 200), hwnd, "
             "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, CB_SETITEMHEIGHT, (WPARAM)-1, (LPARAM)ZQ_ScaleY(g_hWnd_w, "
             "24));\n"
             "    SendMessageW(hwnd_b, CB_SETITEMHEIGHT, 0, (LPARAM)ZQ_ScaleY(g_hWnd_w, 24));\n"
             "    SetWindowPos(hwnd_b, NULL, 0, 0, ZQ_ScaleX(g_hWnd_w, 40), ZQ_ScaleY(g_hWnd_w, "
             "30), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "    SendMessageW(hwnd_b, CB_ADDSTRING, 0, (LPARAM)L\"\\u7532\");\n"
             "    SendMessageW(hwnd_b, CB_ADDSTRING, 0, (LPARAM)L\"\\u4e59\\\"\\\\\");\n"
             "    SendMessageW(hwnd_b, CB_SETCURSEL, (WPARAM)0, 0);\n")
        << combo << 30;
    // At height 60 the item heights are 54 and the created height grows to 220. editable changes
    // the style to CBS_DROPDOWN, and an index of -1 leaves out the selection. The zqwin colours
    // are guarded by a look into the colour maps, so a colour that was set for this window earlier
    // is not overwritten.
    QTest::newRow("zqwin combo box on a tab page: height 60, editable, no selection")
        << u("zqwin") << tabPage
        << QVariantMap {{u("editable"), true}, {u("selectedIndex"), -1}, {u("backColor"), u("")}}
        << u("            hwnd_b = CreateWindowW(L\"COMBOBOX\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | CBS_DROPDOWN | WS_VSCROLL, ZQ_ScaleX(g_hWnd_w, 5), "
             "ZQ_ScaleY(g_hWnd_w, 7), ZQ_ScaleX(g_hWnd_w, 40), ZQ_ScaleY(g_hWnd_w, 220), "
             "hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            SendMessageW(hwnd_b, CB_SETITEMHEIGHT, (WPARAM)-1, "
             "(LPARAM)ZQ_ScaleY(g_hWnd_w, 54));\n"
             "            SendMessageW(hwnd_b, CB_SETITEMHEIGHT, 0, (LPARAM)ZQ_ScaleY(g_hWnd_w, "
             "54));\n"
             "            SetWindowPos(hwnd_b, NULL, 0, 0, ZQ_ScaleX(g_hWnd_w, 40), "
             "ZQ_ScaleY(g_hWnd_w, 60), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);\n"
             "            ZQ_ZqwinApplyComboNoTheme(hwnd_b);\n"
             "            if (!g_controlBgColors.count(hwnd_b)) ZQ_SetBgColor(hwnd_b, "
             "(int)(COLORREF)g_zqwinClientBgColor);\n"
             "            if (!g_controlTextColors.count(hwnd_b)) ZQ_SetTextColor(hwnd_b, "
             "(int)RGB(204,204,204));\n")
        << combo << 60;
    // Height 20 less 6 would be 14, but 20 and 18 are written, so small boxes keep a readable
    // line. The presence of the backColor key alone suppresses the white, even with an empty
    // value. The index 4 is passed on although there are no items.
    QTest::newRow("combo box in a secondary window: no identifier; a backColor key, no white")
        << u("win32") << secondary << QVariantMap {{u("backColor"), u("")}, {u("selectedIndex"), 4}}
        << u("    hwnd_b = CreateWindowW(L\"COMBOBOX\", L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| "
             "WS_CLIPSIBLINGS | CBS_DROPDOWNLIST | WS_VSCROLL, ZQ_ScaleX(g_hWnd_w, 5), "
             "ZQ_ScaleY(g_hWnd_w, 7), ZQ_ScaleX(g_hWnd_w, 40), ZQ_ScaleY(g_hWnd_w, 200), "
             "hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, CB_SETITEMHEIGHT, (WPARAM)-1, (LPARAM)ZQ_ScaleY(g_hWnd_w, "
             "20));\n"
             "    SendMessageW(hwnd_b, CB_SETITEMHEIGHT, 0, (LPARAM)ZQ_ScaleY(g_hWnd_w, 18));\n"
             "    SetWindowPos(hwnd_b, NULL, 0, 0, ZQ_ScaleX(g_hWnd_w, 40), ZQ_ScaleY(g_hWnd_w, "
             "20), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);\n"
             "    SendMessageW(hwnd_b, CB_SETCURSEL, (WPARAM)4, 0);\n")
        << combo << 20;
    // A list box with multiple selection needs LB_SETSEL; LB_SETCURSEL works for single selection
    // alone. The items are added before the selection, because an index needs its item to exist.
    // Row height and column width are scaled against the parent, here hwnd.
    QTest::newRow("list box: multiple selection sets index 2, sorted, scrolled, sizes")
        << u("win32") << first << QVariantMap {{u("selectionMode"), u("多选")},
                                               {u("selectedIndex"), 2},
                                               {u("sorted"), true},
                                               {u("horizontalScroll"), true},
                                               {u("itemHeight"), 20},
                                               {u("columnWidth"), 50},
                                               {u("items"), u("a;b")}}
        << u("    hwnd_b = CreateWindowW(L\"LISTBOX\", L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
             "WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_SORT | "
             "WS_HSCROLL, G, hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "    SendMessageW(hwnd_b, LB_ADDSTRING, 0, (LPARAM)L\"a\");\n"
             "    SendMessageW(hwnd_b, LB_ADDSTRING, 0, (LPARAM)L\"b\");\n"
             "    SendMessageW(hwnd_b, LB_SETSEL, TRUE, (LPARAM)2);\n"
             "    SendMessageW(hwnd_b, LB_SETITEMHEIGHT, 0, (LPARAM)ZQ_ScaleY(hwnd, 20));\n"
             "    SendMessageW(hwnd_b, LB_SETCOLUMNWIDTH, (WPARAM)ZQ_ScaleX(hwnd, 50), 0);\n")
        << list << 30;
    // In mode 无 the selected index is ignored, as LBS_NOSEL allows no selection. An item height of
    // 0 is treated as not set. The background is white in the zqwin look too, unlike the combo
    // box.
    QTest::newRow("zqwin list box on a tab page: no selection in mode 无, white all the same")
        << u("zqwin") << tabPage
        << QVariantMap {{u("selectionMode"), u("无")},
                        {u("selectedIndex"), 1},
                        {u("itemHeight"), 0}}
        << u("            hwnd_b = CreateWindowW(L\"LISTBOX\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | LBS_NOTIFY | WS_VSCROLL | LBS_NOSEL, G, hTabPanel, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n")
        << list << 30;
    // An unknown selection mode means single selection, which adds no flag and uses LB_SETCURSEL.
    // The column width is scaled against hwnd_row, the parent in this place. No background
    // statement is written here.
    QTest::newRow("list box in a secondary window: single selection, no white")
        << u("win32") << secondary
        << QVariantMap {{u("selectionMode"), u("其他")},
                        {u("selectedIndex"), 0},
                        {u("columnWidth"), 9}}
        << u("    hwnd_b = CreateWindowW(L\"LISTBOX\", L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
             "WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, G, hwnd_row, NULL, "
             "g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, LB_SETCURSEL, (WPARAM)0, 0);\n"
             "    SendMessageW(hwnd_b, LB_SETCOLUMNWIDTH, (WPARAM)ZQ_ScaleX(hwnd_row, 9), 0);\n")
        << list << 30;
    // Without a selectedIndex nothing is selected, where a combo box would choose its first item.
    // The white background is written, as on the page itself.
    QTest::newRow("list box in a group box on a tab page: nothing selected by default")
        << u("win32") << groupOnPage << QVariantMap {{u("selectionMode"), u("扩展选择")}}
        << u("            hwnd_b = CreateWindowW(L\"LISTBOX\", L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_BORDER | LBS_NOTIFY | WS_VSCROLL | LBS_EXTENDEDSEL, G, hwnd_grp, "
             "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n")
        << list << 30;
    // Report view with single selection is the default. Full-row selection and grid lines are on
    // unless switched off; double buffering is part of the extended style in all rows.
    QTest::newRow("list view without properties")
        << u("win32") << first << QVariantMap {}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_SHOWSELALWAYS | LVS_REPORT | "
             "LVS_SINGLESEL, G, hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "    ListView_SetExtendedListViewStyle(hwnd_b, LVS_EX_DOUBLEBUFFER | "
             "LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);\n")
        << listView << 30;
    // The row header width 500 is held to 200. A column width of 10 becomes 100 while 20 stays,
    // and the entry 5, which is no object, gives a column with an empty title. Row numbers follow
    // the position in the JSON: "skip" is left out but counted, so the next rows are 3 and 4.
    // Black is the number 0, which a property cannot tell from nothing, hence the second property
    // ending in Set.
    QTest::newRow("zqwin list view: dark defaults, a black header, designed columns and rows")
        << u("zqwin") << first
        << QVariantMap {{u("multiSelect"), true},
                        {u("headerVisible"), false},
                        {u("editLabels"), true},
                        {u("headerBackColor"), u(" #000000 ")},
                        {u("headerForeColor"), u("nonsense")},
                        {u("rowHeaderVisible"), true},
                        {u("rowHeaderWidth"), 500},
                        {u("rowHeaderTitle"), u("#")},
                        {u("listViewHeaders"),
                         u("[{\"title\": \"名\\\"\", \"width\": 10}, {\"title\": \"b\", "
                           "\"width\": 20, \"align\": 2}, 5]")},
                        {u("listViewItems"), u("[[\"x\", 1.5, true], \"skip\", [], [null]]")}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_SHOWSELALWAYS | LVS_REPORT | "
             "LVS_EDITLABELS | LVS_NOCOLUMNHEADER, G, hwnd, (HMENU)IDC_CTRL_3, g_hInstance, "
             "NULL);\n"
             "    ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "    if (!g_controlBgColors.count(hwnd_b)) ZQ_SetBgColor(hwnd_b, "
             "(int)(COLORREF)g_zqwinClientBgColor);\n"
             "    if (!g_controlTextColors.count(hwnd_b)) ZQ_SetTextColor(hwnd_b, "
             "(int)RGB(190,190,195));\n"
             "    SendMessageW(hwnd_b, LVM_SETBKCOLOR, 0, "
             "(LPARAM)(COLORREF)g_zqwinClientBgColor);\n"
             "    SendMessageW(hwnd_b, LVM_SETTEXTCOLOR, 0, (LPARAM)RGB(190,190,195));\n"
             "    { HWND _zqLvHdr = ListView_GetHeader(hwnd_b);\n"
             "      if (_zqLvHdr) {\n"
             "        ZQ_ZqwinStripControlTheme(_zqLvHdr);\n"
             "        ZQ_ZqwinAttachListHeaderSubclass(_zqLvHdr, hwnd_b);\n"
             "      }\n"
             "    }\n"
             "    ListView_SetExtendedListViewStyle(hwnd_b, LVS_EX_DOUBLEBUFFER | "
             "LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);\n"
             "    SendMessageW(hwnd_b, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0);\n"
             "    SendMessageW(hwnd_b, LVM_SETIMAGELIST, LVSIL_STATE, 0);\n"
             "    SetPropW(hwnd_b, L\"ZQ_LvHdrBg\", (HANDLE)(COLORREF)RGB(0, 0, 0));\n"
             "    SetPropW(hwnd_b, L\"ZQ_LvHdrBgSet\", (HANDLE)1);\n"
             "    ZQ_ListView_AddColumn(hwnd_b, std::wstring(L\"#\"), 200, 0);\n"
             "    ZQ_ListView_AddColumn(hwnd_b, std::wstring(L\"名\\\"\"), 100, 0);\n"
             "    ZQ_ListView_AddColumn(hwnd_b, std::wstring(L\"b\"), 20, 2);\n"
             "    ZQ_ListView_AddColumn(hwnd_b, std::wstring(L\"\"), 100, 0);\n"
             "    ZQ_ListView_AddRow(hwnd_b, {std::wstring(L\"1\"), std::wstring(L\"x\"), "
             "std::wstring(L\"1.5\"), std::wstring(L\"true\")});\n"
             "    ZQ_ListView_AddRow(hwnd_b, {std::wstring(L\"3\")});\n"
             "    ZQ_ListView_AddRow(hwnd_b, {std::wstring(L\"4\"), std::wstring(L\"\")});\n")
        << listView << 30;
    // The backColor key keeps the default colours out. The header texts "[" are not valid JSON and
    // give no columns, yet the rows are still written. The check boxes are one more extended
    // style, and the statements that would remove them are absent. Helper variables end in T on a
    // tab page.
    QTest::newRow("zqwin table view on a tab page: a backColor key, check boxes, bad columns")
        << u("zqwin") << tabPage
        << QVariantMap {{u("backColor"), u("")},
                        {u("checkBoxes"), true},
                        {u("headerForeColor"), u("red")},
                        {u("listViewHeaders"), u("[")},
                        {u("listViewItems"), u("[[\"a\"]]")}}
        << u("            hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", WS_CHILD "
             "| "
             "WS_VISIBLE | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_REPORT | LVS_SINGLESEL, G, "
             "hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_ZqwinStripControlTheme(hwnd_b);\n"
             "            { HWND _zqLvHdrT = ListView_GetHeader(hwnd_b);\n"
             "              if (_zqLvHdrT) {\n"
             "                ZQ_ZqwinStripControlTheme(_zqLvHdrT);\n"
             "                ZQ_ZqwinAttachListHeaderSubclass(_zqLvHdrT, hwnd_b);\n"
             "              }\n"
             "            }\n"
             "            ListView_SetExtendedListViewStyle(hwnd_b, LVS_EX_DOUBLEBUFFER | "
             "LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);\n"
             "            SetPropW(hwnd_b, L\"ZQ_LvHdrFg\", (HANDLE)(COLORREF)RGB(255, 0, 0));\n"
             "            SetPropW(hwnd_b, L\"ZQ_LvHdrFgSet\", (HANDLE)1);\n"
             "            ZQ_ListView_AddRow(hwnd_b, {std::wstring(L\"a\")});\n")
        << table << 30;
    // The row header width 5 is raised to 40, so together with the main window row the range is 40
    // to 200. With a row header even an empty row is written, as it still has its number.
    // Switching off both options leaves double buffering as the sole extended style.
    QTest::newRow("list view in a group box on a tab page: a row header of width 40, number rows")
        << u("win32") << groupOnPage
        << QVariantMap {{u("fullRowSelect"), false},     {u("gridLines"), false},
                        {u("rowHeaderVisible"), true},   {u("rowHeaderWidth"), 5},
                        {u("listViewHeaders"), u("[]")}, {u("listViewItems"), u("[[]]")}}
        << u("            hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", WS_CHILD "
             "| "
             "WS_VISIBLE | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_REPORT | LVS_SINGLESEL, G, "
             "hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "            ListView_SetExtendedListViewStyle(hwnd_b, LVS_EX_DOUBLEBUFFER);\n"
             "            ZQ_ListView_AddColumn(hwnd_b, std::wstring(L\"\"), 40, 0);\n"
             "            ZQ_ListView_AddRow(hwnd_b, {std::wstring(L\"1\")});\n")
        << listView << 30;
    // The counterpart to the row above: without a row header an empty row has no cell to show and
    // is skipped, as is the entry 3, which is not an array.
    QTest::newRow("without a row header an empty row writes nothing")
        << u("win32") << first << QVariantMap {{u("listViewItems"), u("[[], 3]")}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_SHOWSELALWAYS | LVS_REPORT | "
             "LVS_SINGLESEL, G, hwnd, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "    ListView_SetExtendedListViewStyle(hwnd_b, LVS_EX_DOUBLEBUFFER | "
             "LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);\n")
        << listView << 30;
    // The same block as in the main window, white background included; a list box in this place
    // goes without it.
    QTest::newRow("list view in a secondary window: without an identifier")
        << u("win32") << secondary << QVariantMap {}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_SHOWSELALWAYS | LVS_REPORT | "
             "LVS_SINGLESEL, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "    ListView_SetExtendedListViewStyle(hwnd_b, LVS_EX_DOUBLEBUFFER | "
             "LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);\n")
        << listView << 30;
}

// Does the work of block by itself, because the height of the frame has to be replaced by that of
// the row before the block is emitted.
void TestControlKinds::listKinds()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QFETCH(int, height);
    CodeGenerator translator;
    translator.setUiBackend(backend);
    ControlFrame f = frameFor(context);
    // The combo box calculates its item and drop-down heights from this number. For the other
    // kinds in this table the rows all pass 30, the value the frame has anyway.
    f.height = height;
    QString out;
    QTextStream stream(&out);
    translator.emitControlKindBlock(stream, component(type, u("b"), properties), f);
    stream.flush();
    QCOMPARE(out, expected);
}

// Uses the two architecture rows of the hostile texts test, so a further architecture has to be
// added in one place only.
void TestControlKinds::kindBlocksCompile_data()
{
    hostileTextsCompile_data();
}

// The blocks of the check boxes, radio buttons, group boxes, labels, pictures, canvases and
// containers in every place and both looks, with hostile design texts and the common block
// after them, compile against the runtime of a design that uses those kinds; none takes a
// screen DC for its font.
void TestControlKinds::zqwinListViewProgramCompiles_data()
{
    // Calls the shared data function, which declares the arch column and adds both rows.
    hostileTextsCompile_data();
}

// A "zqwin" program with list views on the main window and on a tab page, whole as the emitter
// writes it, compiles: the colour hand-over once sent a header message no header defines.
void TestControlKinds::zqwinListViewProgramCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    CodeGenerator translator;
    translator.setUiBackend(u("zqwin"));
    // A component is placed on a tab page by two extra properties: the name of its tab control and
    // the number of the page, which is given as text. The background is black, the colour whose
    // number is 0.
    ZQ::DesignComponent onPage = component(ZQ::Table, u("表格1"), {{u("backColor"), u("#000000")}});
    onPage.properties.insert(u("_parentTabWidget"), u("选项卡1"));
    onPage.properties.insert(u("_tabPageIndex"), u("0"));
    // The design mixes both list view kinds with a combo box and a list box, so that the runtime
    // parts of all of them are present in one program. The tab control stands before the table
    // that refers to it by name.
    const QList<ZQ::DesignComponent> design {
        component(ZQ::Window, u("主窗口")),
        component(ZQ::ListView, u("列表视图1"),
                  {{u("backColor"), u("#202020")},
                   {u("headerBackColor"), u("#000000")},
                   {u("listViewHeaders"), u("[{\"title\": \"名\", \"width\": 80}]")},
                   {u("listViewItems"), u("[[\"甲\", 1]]")}}),
        component(ZQ::TabWidget, u("选项卡1")),
        onPage,
        component(ZQ::ComboBox, u("下拉框1"), {{u("items"), u("a;b")}}),
        component(ZQ::ListBox, u("列表框1"), {{u("items"), u("c;d")}}),
    };
    // The order matters: the window is registered, startRun prepares a run from it, and the
    // program text and the creation function are then written with that same run.
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), design, true, true);
    Win32Emitter::EmitRun run = DesignProgram::startRun(translator);
    QString program = DesignProgram::programText(translator, run);
    // The stream is opened on a text that already has content, and its output is appended. The
    // creation function thus comes after the runtime it calls.
    QTextStream out(&program);
    translator.emitCreateControls(out, run);
    out.flush();
    // Handle names keep ASCII: each Chinese character of 列表视图 appears as u and its four-digit
    // code, with underscores between, and the final 1 stays as it is. The check makes sure that
    // the list view was emitted at all, since a program without it would compile as well.
    QVERIFY(program.contains(u("hwnd_u5217_u8868_u89c6_u56fe1 = CreateWindowExW(")));
    QVERIFY(program.contains(u("ZQ_ListView_AddRow(")));
    QVERIFY(!program.contains(u("HDM_SETBKCOLOR")));
    // The completion's declarations go in front of the program, because C++ needs a name declared
    // before its first use.
    const QString problems = TranslatorTesting::syntaxProblems(
        DesignProgram::programCompletion(program).declarations + program, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

// Unlike the button test, this one does not list the helper declarations by hand. It emits every
// kind in every place and both looks into one function and compiles that behind the runtime the
// emitter itself writes, so a helper that a block calls but the runtime does not define is
// reported.
void TestControlKinds::kindBlocksCompile()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    // This text also ends in a character reference for a quote, which the emitter decodes before
    // escaping. Counted in UTF-16 it has 10 units up to the tab, 2 for the emoji, 1 for the
    // Chinese character and 5 for the reference: 18 in all, and 19 with the end mark. The image
    // path is looked for with this number below, so a change here changes that check.
    const QString hostile = u("a\"b\\c\nd\re\t😀中&#34;");
    // Pairs of kind and properties. The hostile text is put where a design text can reach a
    // literal or a colour, and the switches are set so that optional statements appear. A new kind
    // belongs in this list: it is used for the blocks and again for the design from which the
    // runtime is written.
    const QList<QPair<int, QVariantMap>> kinds = {
        {ZQ::CheckBox,
         {{u("threeState"), true},
          {u("checkState"), u("不确定")},
          {u("checkAlign"), u("右侧")},
          {u("tooltip"), hostile}}},
        {ZQ::CheckBox, {{u("checked"), true}, {u("foreColor"), hostile}}},
        {ZQ::RadioButton, {{u("checked"), true}, {u("groupName"), hostile}}},
        {ZQ::GroupBox,
         {{u("backColor"), hostile}, {u("foreColor"), hostile}, {u("borderColor"), u("#123")}}},
        {ZQ::Label,
         {{u("backImage"), hostile},
          {u("fontName"), hostile},
          {u("foreColor"), u("#FF0000")},
          {u("backColor"), u("#00FF00")},
          {u("borderStyle"), u("3D凹陷")},
          {u("gradientPreset"), u("紫粉渐变（水平）")},
          {u("textShadow"), true},
          {u("textStroke"), true},
          {u("text3D"), true},
          {u("textGlow"), true},
          {u("textGlowColor"), u("#0000FF")}}},
        {ZQ::PictureBox,
         {{u("imagePath"), hostile},
          {u("imageScaleMode"), hostile},
          {u("backColor"), u("#80FFFFFF")},
          {u("pictureBorderWidth"), 3}}},
        {ZQ::DrawingCanvas, {{u("backColor"), u("#102030")}, {u("antialias"), false}}},
        {ZQ::Panel, {{u("backColor"), hostile}}},
        {ZQ::VerticalLayout, {}},
        {ZQ::VerticalSpacer, {}},
        {ZQ::RichEdit, {{u("wordWrap"), false}, {u("readOnly"), true}, {u("text"), hostile}}},
        {ZQ::SuperTextBox,
         {{u("showLineNumbers"), true},
          {u("readOnly"), true},
          {u("syntaxHighlight"), false},
          {u("wordWrap"), true},
          {u("tabWidth"), 100},
          {u("foreColor"), u("#FF0000")},
          {u("backColor"), hostile}}},
        {ZQ::ComboBox, {{u("items"), hostile}, {u("editable"), true}, {u("fontName"), hostile}}},
        {ZQ::ListBox,
         {{u("items"), hostile},
          {u("selectionMode"), u("扩展选择")},
          {u("selectedIndex"), 1},
          {u("itemHeight"), 20},
          {u("columnWidth"), 30}}},
        {ZQ::ListView,
         {{u("headerBackColor"), u("#102030")},
          {u("headerForeColor"), u("white")},
          {u("rowHeaderVisible"), true},
          {u("rowHeaderTitle"), hostile},
          {u("foreColor"), u("#FF0000")},
          {u("backColor"), u("#000000")},
          {u("listViewHeaders"), u("[{\"title\": \"%1\"}]").arg(u("a\\\"b\\\\\\n"))},
          {u("listViewItems"), u("[[\"%1\", 2, false]]").arg(u("c\\td\\u0000"))}}},
        {ZQ::Table, {{u("checkBoxes"), true}}},
        {ZQ::ProgressBar,
         {{u("foreColor"), hostile}, {u("backColor"), hostile}, {u("state"), u("错误")}}},
        {ZQ::Slider, {{u("min"), 1}, {u("max"), 100000}}},
        {ZQ::TabWidget,
         {{u("tabTitles"), hostile + u(";b")}, {u("tabPaddingY"), 2}, {u("tabMinWidth"), 5}}},
        {ZQ::TabWidget, {{u("backColor"), hostile}, {u("border"), true}}},
        {ZQ::TreeView,
         {{u("checkBoxes"), true},
          {u("autoSyncCheckbox"), true},
          {u("treeViewItems"),
           u("[{\"text\":\"a\\\"b\\\\\",\"children\":[{\"text\":\"%1\"}]}]").arg(u("中"))}}},
    };
    // Collects the blocks of all rounds, two looks times four places, before the compiler is
    // called once.
    QString body;
    QTextStream out(&body);
    for (const char *backend : {"win32", "zqwin"}) {
        CodeGenerator translator;
        translator.setUiBackend(QLatin1String(backend));
        for (const Place place : {first, tabPage, groupOnPage, secondary}) {
            // The geometry and the caption are replaced for the same reasons as in the button
            // test: the calls need real arguments, and the frame's text is placed in the literal
            // as given.
            ControlFrame f = frameFor(place);
            f.geometry = u("0, 0, 10, 10");
            f.text = escapeWideText(hostile);
            for (const auto &kind : kinds) {
                const ZQ::DesignComponent c = component(kind.first, u("b"), kind.second);
                translator.emitControlKindBlock(out, c, f);
                // The common statements work on hwnd_b. A spring creates no window, so without
                // this question its statements would be applied to whatever control was assigned
                // to hwnd_b before it.
                if (Win32Emitter::controlKindIsCreated(kind.first, f.context))
                    translator.emitCommonControlProperties(out, c, f);
            }
        }
    }
    out.flush();
    // Compiling would not reveal this, as the call is valid C++. The blocks are to take the
    // resolution from _zqFontDpi, which the wrapper function below supplies.
    QVERIFY(!body.contains(u("GetDC(NULL)")));
    // The tab control has no background message: a name the runtime does not define.
    QVERIFY(!body.contains(u("TCM_SETBKCOLOR")));
    // The buffer holds the path as designed (18 UTF-16 units and the end), the literal the path
    // with its reference decoded.
    QVERIFY(body.contains(
        u("wcscpy_s(bgImgPath, 19, L\"a\\\"b\\\\c\\nd\\re\t\\U0001F600\\u4e2d\\\"\");")));

    // The runtime of a design holding the kinds, as the emitter writes it.
    CodeGenerator translator;
    // The design uses each kind once, with default properties and the names k1, k2 and so on; the
    // number is the size of the list, which starts at 1 because of the window. The kinds decide
    // what the runtime has to contain, the properties do not matter here.
    QList<ZQ::DesignComponent> design {component(ZQ::Window, u("主窗口"))};
    for (const auto &kind : kinds)
        design << component(kind.first, u("k%1").arg(design.size()));
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), design, true, true);
    Win32Emitter::EmitRun run = DesignProgram::startRun(translator);
    // The runtime is finished as text before the blocks are added, so that the completion can work
    // out from it which declarations it still needs.
    const QString runtime = DesignProgram::programText(translator, run);
    // The wrapper function declares what the blocks expect around them: the font resolution, the
    // common font, the parents and hwnd_b. All parents stand for the same window, which is enough
    // for compiling. The casts to void silence reports about unused names.
    const QString program = DesignProgram::programCompletion(runtime).declarations + runtime
        + u("\nvoid ZQT_Blocks(HWND hwnd)\n{\n"
            "    const int _zqFontDpi = 96;\n"
            "    HFONT hFont = NULL;\n"
            "    HWND hTabPanel = hwnd, hwnd_grp = hwnd, hwnd_row = hwnd, g_hWnd_w = hwnd, "
            "hwnd_b = NULL;\n"
            "    (void)_zqFontDpi; (void)hFont; (void)hTabPanel; (void)hwnd_grp; (void)hwnd_row; "
            "(void)g_hWnd_w;\n")
        + body + u("}\n");
    // Checks completion, runtime and blocks together as one source text.
    const QString problems = TranslatorTesting::syntaxProblems(program, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

// Progress bars and sliders. Range and position are sent as messages after creation, the range
// first, because both controls hold a position within the range in force at that moment.
void TestControlKinds::valueKinds_data()
{
    addColumns();
    QTest::addColumn<int>("type");
    // Copied to int for the type column.
    const int bar = ZQ::ProgressBar;
    const int slider = ZQ::Slider;
    // The creation is the same for all main window rows of the progress bar, as its properties act
    // through later messages alone.
    const QString barFirst
        = u("    hwnd_b = CreateWindowW(PROGRESS_CLASSW, L\"\", WS_CHILD | WS_VISIBLE "
            "| WS_TABSTOP | WS_CLIPSIBLINGS, G, hwnd, (HMENU)IDC_CTRL_3, "
            "g_hInstance, NULL);\n");
    // PBM_SETRANGE32 carries each bound in a parameter of its own and so takes 32-bit values. The
    // position is sent even when it is 0.
    const QString defaults = u("    SendMessageW(hwnd_b, PBM_SETRANGE32, (WPARAM)0, (LPARAM)100);\n"
                               "    SendMessageW(hwnd_b, PBM_SETPOS, 0, 0);\n");

    // Shows that an untouched progress bar gets exactly these two messages and no colour or state
    // call.
    QTest::newRow("progress bar without properties: 0 to 100 at 0, no colour or state")
        << u("win32") << first << QVariantMap {} << barFirst + defaults << bar;
    // The maximum of 200000 does not fit into 16 bits and has to arrive whole. Colours are passed
    // as text without being checked: 红"色 is no colour, yet it is escaped and written. The state
    // comes last.
    QTest::newRow("progress bar: range, position, colours escaped, error state")
        << u("zqwin") << first
        << QVariantMap {{u("min"), 10},
                        {u("max"), 200000},
                        {u("value"), 50},
                        {u("foreColor"), u("#FF0000")},
                        {u("backColor"), u("红\"色")},
                        {u("state"), u("错误")}}
        << barFirst
            + u("    SendMessageW(hwnd_b, PBM_SETRANGE32, (WPARAM)10, (LPARAM)200000);\n"
                "    SendMessageW(hwnd_b, PBM_SETPOS, 50, 0);\n"
                "    ZQ_ProgressBar_SetBarColor(hwnd_b, L\"#FF0000\");\n"
                "    ZQ_ProgressBar_SetBkColor(hwnd_b, L\"\\u7ea2\\\"\\u8272\");\n"
                "    ZQ_ProgressBar_SetError(hwnd_b);\n")
        << bar;
    // The text "abc" cannot be read as a number and counts as 0. An empty colour gives no
    // statement, whereas a text that is no colour did in the row above.
    QTest::newRow("progress bar: paused; an empty colour and a text minimum count as unset and 0")
        << u("win32") << first
        << QVariantMap {{u("state"), u("暂停")}, {u("foreColor"), u("")}, {u("min"), u("abc")}}
        << barFirst
            + u("    SendMessageW(hwnd_b, PBM_SETRANGE32, (WPARAM)0, (LPARAM)100);\n"
                "    SendMessageW(hwnd_b, PBM_SETPOS, 0, 0);\n"
                "    ZQ_ProgressBar_SetPaused(hwnd_b);\n")
        << bar;
    // Just 错误 and 暂停 lead to a state call. The normal state is what the control has after
    // creation, so nothing needs to be sent.
    QTest::newRow("progress bar: the normal state and any other text write no state call")
        << u("win32") << first << QVariantMap {{u("state"), u("正常")}} << barFirst + defaults
        << bar;
    // The range, position and colours apply on a tab page and in a secondary window too.
    QTest::newRow("progress bar on a tab page keeps its properties")
        << u("win32") << tabPage
        << QVariantMap {{u("max"), 10}, {u("value"), 4}, {u("foreColor"), u("#00FF00")}}
        << u("            hwnd_b = CreateWindowW(PROGRESS_CLASSW, L\"\", WS_CHILD | WS_VISIBLE, G, "
             "hTabPanel, NULL, g_hInstance, NULL);\n"
             "            SendMessageW(hwnd_b, PBM_SETRANGE32, (WPARAM)0, (LPARAM)10);\n"
             "            SendMessageW(hwnd_b, PBM_SETPOS, 4, 0);\n"
             "            ZQ_ProgressBar_SetBarColor(hwnd_b, L\"#00FF00\");\n")
        << bar;
    // With nothing set but the state, the default range and position are still written here, and
    // then the error call. The identifier is NULL, as for a progress bar on the page itself.
    QTest::newRow("progress bar in a group box on a tab page")
        << u("zqwin") << groupOnPage << QVariantMap {{u("state"), u("错误")}}
        << u("            hwnd_b = CreateWindowW(PROGRESS_CLASSW, L\"\", WS_CHILD | WS_VISIBLE, G, "
             "hwnd_grp, NULL, g_hInstance, NULL);\n"
             "            SendMessageW(hwnd_b, PBM_SETRANGE32, (WPARAM)0, (LPARAM)100);\n"
             "            SendMessageW(hwnd_b, PBM_SETPOS, 0, 0);\n"
             "            ZQ_ProgressBar_SetError(hwnd_b);\n")
        << bar;
    // The properties behave as in the main window. The style is the frame's, and NULL takes the
    // place of the identifier.
    QTest::newRow("progress bar in a secondary window keeps its properties")
        << u("win32") << secondary << QVariantMap {{u("value"), 30}, {u("state"), u("暂停")}}
        << u("    hwnd_b = CreateWindowW(PROGRESS_CLASSW, L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, PBM_SETRANGE32, (WPARAM)0, (LPARAM)100);\n"
             "    SendMessageW(hwnd_b, PBM_SETPOS, 30, 0);\n"
             "    ZQ_ProgressBar_SetPaused(hwnd_b);\n")
        << bar;

    // A slider starts at 50, the middle of its default range, where a progress bar starts at 0.
    // The minimum is set with FALSE and the maximum with TRUE, so the control is redrawn once,
    // after both bounds are known.
    QTest::newRow("slider without properties: 0 to 100 at 50, no ticks")
        << u("win32") << first << QVariantMap {}
        << u("    hwnd_b = CreateWindowW(TRACKBAR_CLASSW, L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | TBS_NOTICKS, G, hwnd, (HMENU)IDC_CTRL_3, "
             "g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, TBM_SETRANGEMIN, FALSE, 0);\n"
             "    SendMessageW(hwnd_b, TBM_SETRANGEMAX, TRUE, 100);\n"
             "    SendMessageW(hwnd_b, TBM_SETPOS, TRUE, 50);\n")
        << slider;
    // A range beyond 16 bits: TBM_SETRANGE would cut it.
    QTest::newRow("slider on a tab page: ticks, identifier and its whole range")
        << u("zqwin") << tabPage
        << QVariantMap {{u("min"), -5}, {u("max"), 100000}, {u("value"), 70000}}
        << u("            hwnd_b = CreateWindowW(TRACKBAR_CLASSW, L\"\", WS_CHILD | WS_VISIBLE | "
             "TBS_AUTOTICKS, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            SendMessageW(hwnd_b, TBM_SETRANGEMIN, FALSE, -5);\n"
             "            SendMessageW(hwnd_b, TBM_SETRANGEMAX, TRUE, 100000);\n"
             "            SendMessageW(hwnd_b, TBM_SETPOS, TRUE, 70000);\n")
        << slider;
    // The ticks depend on the place: TBS_NOTICKS in both windows, TBS_AUTOTICKS on a tab page. The
    // designed value 7 replaces the default 50.
    QTest::newRow("slider in a secondary window: without an identifier")
        << u("win32") << secondary << QVariantMap {{u("value"), 7}}
        << u("    hwnd_b = CreateWindowW(TRACKBAR_CLASSW, L\"\", WS_CHILD | WS_VISIBLE | "
             "WS_TABSTOP | WS_CLIPSIBLINGS | TBS_NOTICKS, G, hwnd_row, NULL, g_hInstance, NULL);\n"
             "    SendMessageW(hwnd_b, TBM_SETRANGEMIN, FALSE, 0);\n"
             "    SendMessageW(hwnd_b, TBM_SETRANGEMAX, TRUE, 100);\n"
             "    SendMessageW(hwnd_b, TBM_SETPOS, TRUE, 7);\n")
        << slider;
}

// Serves both kinds of this table; the row names which one.
void TestControlKinds::valueKinds()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QCOMPARE(block(backend.toLatin1().constData(), type, context, properties), expected);
}

// A tab control is created, shown, given its font and background, then filled with pages, and the
// current page is chosen last. The number of pages comes from tabCount or, failing that, from the
// titles.
void TestControlKinds::tabControls_data()
{
    addColumns();
    // Written when the design has no backColor key and the look is win32. Rows that give a colour
    // leave it out of their expected text.
    const QString white = u("    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n");
    // The creation and the three statements after it, for the main window. WS_CLIPSIBLINGS occurs
    // twice, once from the frame and once from the tab control's own styles; the flag is combined
    // with OR, so the repetition changes nothing. The font comes from a variable hFont that has to
    // be in scope.
    const auto created = [](const char *styles) {
        return u("    hwnd_b = CreateWindowW(WC_TABCONTROLW, L\"\", WS_CHILD | WS_VISIBLE | "
                 "WS_TABSTOP | WS_CLIPSIBLINGS | %1 | WS_CLIPSIBLINGS, G, hwnd, "
                 "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
                 "    ShowWindow(hwnd_b, SW_SHOW);\n"
                 "    UpdateWindow(hwnd_b);\n"
                 "    SendMessageW(hwnd_b, WM_SETFONT, (WPARAM)hFont, TRUE);\n")
            .arg(QLatin1String(styles));
    };
    // One statement for each page, in order. The titles are inserted as they are, so a row has to
    // give them in the escaped form.
    const auto pages = [](const QStringList &titles) {
        QString out;
        for (const QString &title : titles)
            out += u("    ZQ_Tab_AddTab(hwnd_b, L\"%1\");\n").arg(title);
        return out;
    };
    const QString page1 = u("\\u9875\\u9762") + u("1");
    const QString page2 = u("\\u9875\\u9762") + u("2");
    const QString page3 = u("\\u9875\\u9762") + u("3");
    // The current page is set explicitly in all rows, and as the last statement, because the page
    // must exist by then.
    const QString current0 = u("    ZQ_Tab_SetCurrentTab(hwnd_b, 0);\n");

    // Without a count and without titles there are two pages. Numbering begins at 1 in the titles
    // and at 0 in the index.
    QTest::newRow("without properties: tabs, two default pages, white, page 0")
        << u("win32") << first << QVariantMap {}
        << created("TCS_TABS") + white + pages({page1, page2}) + current0;
    // The background names a variable of the emitted program in place of white. A count of 1 gives
    // one default page.
    QTest::newRow("zqwin: the look's client colour")
        << u("zqwin") << first << QVariantMap {{u("tabCount"), 1}}
        << created("TCS_TABS")
            + u("    ZQ_SetBgColor(hwnd_b, (int)(COLORREF)g_zqwinClientBgColor);\n")
            + pages({page1}) + current0;
    // The left side is expressed as TCS_VERTICAL with TCS_MULTILINE, since vertical tabs need more
    // than one row to be allowed; the multiLine property then adds the flag a second time. With
    // several rows rightJustify takes effect. The designed colour suppresses the white, and this
    // block does not write it.
    QTest::newRow("flat buttons on the left, multi-line twice, hot track, tooltips")
        << u("win32") << first
        << QVariantMap {{u("tabStyle"), u("平面按钮")}, {u("tabPosition"), u("左侧")},
                        {u("multiLine"), true},         {u("hotTrack"), true},
                        {u("showTooltips"), true},      {u("rightJustify"), true},
                        {u("fixedWidth"), true},        {u("backColor"), u(" #102030 ")}}
        << created("TCS_BUTTONS | TCS_FLATBUTTONS | TCS_VERTICAL | TCS_MULTILINE | TCS_HOTTRACK "
                   "| TCS_MULTILINE | TCS_FIXEDWIDTH | TCS_RIGHTJUSTIFY | TCS_TOOLTIPS")
            + pages({page1, page2}) + current0;
    // The style word is compared with its case, so "Buttons" is unknown and gives plain tabs.
    // rightJustify without multiLine has no effect, while the English word bottom is accepted for
    // the position.
    QTest::newRow("capital Buttons is tabs; right justify needs multi-line; bottom")
        << u("win32") << first
        << QVariantMap {{u("tabStyle"), u("Buttons")},
                        {u("rightJustify"), true},
                        {u("tabPosition"), u("bottom")}}
        << created("TCS_TABS | TCS_BOTTOM") + white + pages({page1, page2}) + current0;
    // The count of 3 goes beyond the two titles, so the third page gets its default title. The
    // index 5 is held to the last page, 2. One padding value is enough for the padding call, with
    // 0 for the other. The border switches to CreateWindowExW with a client edge.
    QTest::newRow("a border; three pages of two titles; the index clamped")
        << u("win32") << first
        << QVariantMap {{u("border"), true},    {u("tabCount"), 3},    {u("tabTitles"), u("A; B")},
                        {u("currentIndex"), 5}, {u("tabPaddingX"), 4}, {u("tabMinWidth"), 60}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TABCONTROLW, L\"\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_TABS | WS_CLIPSIBLINGS, G, hwnd, "
             "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "    ShowWindow(hwnd_b, SW_SHOW);\n"
             "    UpdateWindow(hwnd_b);\n"
             "    SendMessageW(hwnd_b, WM_SETFONT, (WPARAM)hFont, TRUE);\n")
            + white + pages({u("A"), u("B"), page3})
            + u("    ZQ_Tab_SetPadding(hwnd_b, 4, 0);\n"
                "    ZQ_Tab_SetMinTabWidth(hwnd_b, 60);\n"
                "    ZQ_Tab_SetCurrentTab(hwnd_b, 2);\n");
    // A comma does not separate, so "A,B" stays one title. The titles are trimmed, the empty part
    // is dropped, and two pages result without a tabCount. The index -1 is raised to 0.
    QTest::newRow("split at semicolons only; empty parts dropped; a quote escaped")
        << u("win32") << first
        << QVariantMap {{u("tabTitlesStr"), u("A,B;; \"C\" ;")}, {u("currentIndex"), -1}}
        << created("TCS_TABS") + white + pages({u("A,B"), u("\\\"C\\\"")}) + current0;
    // A title text without a semicolon is not taken as a list, so the default title is used. A
    // count of -2 gives one page, so the control is never empty.
    QTest::newRow("a single title without separators: the defaults; no page count is one")
        << u("win32") << first << QVariantMap {{u("tabTitles"), u("唯一")}, {u("tabCount"), -2}}
        << created("TCS_TABS") + white + pages({page1}) + current0;
    // The same statements with 12 spaces of indentation and the shorter style. The text is put
    // together around page1 because the lambdas above write the main window's indentation.
    QTest::newRow("on a tab page")
        << u("win32") << tabPage << QVariantMap {{u("tabCount"), 1}}
        << u("            hwnd_b = CreateWindowW(WC_TABCONTROLW, L\"\", WS_CHILD | WS_VISIBLE | "
             "TCS_TABS | WS_CLIPSIBLINGS, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ShowWindow(hwnd_b, SW_SHOW);\n"
             "            UpdateWindow(hwnd_b);\n"
             "            SendMessageW(hwnd_b, WM_SETFONT, (WPARAM)hFont, TRUE);\n"
             "            ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "            ZQ_Tab_AddTab(hwnd_b, L\"")
            + page1
            + u("\");\n"
                "            ZQ_Tab_SetCurrentTab(hwnd_b, 0);\n");
    // Equal to the main window's output except for the parent hwnd_row and NULL in the
    // identifier's position.
    QTest::newRow("in a secondary window: without an identifier")
        << u("win32") << secondary << QVariantMap {{u("tabCount"), 1}}
        << u("    hwnd_b = CreateWindowW(WC_TABCONTROLW, L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP "
             "| WS_CLIPSIBLINGS | TCS_TABS | WS_CLIPSIBLINGS, G, hwnd_row, NULL, g_hInstance, "
             "NULL);\n"
             "    ShowWindow(hwnd_b, SW_SHOW);\n"
             "    UpdateWindow(hwnd_b);\n"
             "    SendMessageW(hwnd_b, WM_SETFONT, (WPARAM)hFont, TRUE);\n"
             "    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "    ZQ_Tab_AddTab(hwnd_b, L\"")
            + page1
            + u("\");\n"
                "    ZQ_Tab_SetCurrentTab(hwnd_b, 0);\n");
}

// Fixes the kind to ZQ::TabWidget.
void TestControlKinds::tabControls()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::TabWidget, context, properties), expected);
}

// Tree views and their items. The items are read from JSON when the code is generated and become
// nested calls. A node with children needs a variable to hold its handle; a leaf does not.
void TestControlKinds::treeViews_data()
{
    addColumns();
    // The marker takes all flags after TVS_SHOWSELALWAYS, which is part of every tree view and
    // keeps the selection visible without the focus.
    const QString created
        = u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L\"\", WS_CHILD | "
            "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TVS_SHOWSELALWAYS%1, G, hwnd, "
            "(HMENU)IDC_CTRL_3, g_hInstance, NULL);\n");
    // Lines, buttons and root lines are on unless the design switches them off.
    const QString defaults = u(" | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT");
    // White is written for both looks when no backColor key exists.
    const QString white = u("    ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n");

    // No treeViewItems property means no item statements at all.
    QTest::newRow("without properties: lines, buttons, root lines, white, no items")
        << u("win32") << first << QVariantMap {} << created.arg(defaults) + white;
    // Switching off the lines removes TVS_HASLINES alone and leaves the buttons and root lines.
    // The further flags come in the emitter's order. The zqwin look has the same white background
    // as win32 here, and the synchronisation of the check boxes is set after it.
    QTest::newRow("no lines; check boxes, editing, full row; synchronised")
        << u("zqwin") << first
        << QVariantMap {{u("showLines"), false},
                        {u("checkBoxes"), true},
                        {u("editLabels"), true},
                        {u("fullRowSelect"), true},
                        {u("autoSyncCheckbox"), true}}
        << created.arg(u(" | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES | TVS_EDITLABELS "
                         "| TVS_FULLROWSELECT"))
            + white + u("    ZQ_TreeView_SetAutoSyncCheckbox(hwnd_b, true);\n");
    // The question is whether the key exists, not whether its value can be used. The block itself
    // writes no colour in its place.
    QTest::newRow("an empty background colour still suppresses the white")
        << u("win32") << first << QVariantMap {{u("backColor"), u("")}} << created.arg(defaults);
    // A has a child, so its handle is kept in _tvP1 inside a block that closes after the children.
    // C has an empty child list and counts as a leaf. The number 7 is skipped; the object without
    // a text gives an item with an empty one, and its children, which are no array, are ignored.
    // Chinese characters stand as themselves in these literals.
    QTest::newRow("items: a parent block, a leaf after it; texts escaped, Chinese kept")
        << u("win32") << first
        << QVariantMap {{u("treeViewItems"),
                         u("[{\"text\":\"A\",\"children\":[{\"text\":\"B \\\"\\\\ 中\"}]},"
                           "{\"text\":\"C\",\"children\":[]}, 7, {\"children\":\"x\"}]")}}
        << created.arg(defaults) + white
            + u("    { HTREEITEM _tvP1 = (HTREEITEM)ZQ_TreeView_AddRoot(hwnd_b, "
                "std::wstring(L\"A\"));\n"
                "    ZQ_TreeView_AddChild(hwnd_b, (HTREEITEM)_tvP1, std::wstring(L\"B \\\"\\\\ "
                "中\"));\n"
                "    }\n"
                "    ZQ_TreeView_AddRoot(hwnd_b, std::wstring(L\"C\"));\n"
                "    ZQ_TreeView_AddRoot(hwnd_b, std::wstring(L\"\"));\n");
    // The top level has to be an array. A single object is valid JSON, but it is not treated as a
    // list of one item.
    QTest::newRow("an object instead of an array: no items")
        << u("win32") << first << QVariantMap {{u("treeViewItems"), u("{\"text\":\"A\"}")}}
        << created.arg(defaults) + white;
    // Three levels: A and B have children and get _tvTabP1 and _tvTabP2, C is a leaf. The blocks
    // are nested, so a parent's variable is still in scope where its children are added, and both
    // close at the end. The names differ from those in the main window, so both forms can stand in
    // one function.
    QTest::newRow("on a tab page: its own item variables")
        << u("win32") << tabPage
        << QVariantMap {{u("treeViewItems"),
                         u("[{\"text\":\"A\",\"children\":[{\"text\":\"B\",\"children\":[{"
                           "\"text\":\"C\"}]}]}]")}}
        << u("            hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L\"\", WS_CHILD "
             "| WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_HASLINES | TVS_HASBUTTONS | "
             "TVS_LINESATROOT, G, hTabPanel, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n"
             "            ZQ_SetBgColor(hwnd_b, (int)RGB(255,255,255));\n"
             "            { HTREEITEM _tvTabP1 = (HTREEITEM)ZQ_TreeView_AddRoot(hwnd_b, "
             "std::wstring(L\"A\"));\n"
             "            { HTREEITEM _tvTabP2 = (HTREEITEM)ZQ_TreeView_AddChild(hwnd_b, "
             "(HTREEITEM)_tvTabP1, std::wstring(L\"B\"));\n"
             "            ZQ_TreeView_AddChild(hwnd_b, (HTREEITEM)_tvTabP2, "
             "std::wstring(L\"C\"));\n"
             "            }\n"
             "            }\n");
    // A background given as white suppresses the white statement like any other value of the key.
    // The style is that of a tab page, without WS_CLIPSIBLINGS.
    QTest::newRow("in a group box on a tab page")
        << u("win32") << groupOnPage << QVariantMap {{u("backColor"), u("#FFFFFF")}}
        << u("            hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L\"\", WS_CHILD "
             "| WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_HASLINES | TVS_HASBUTTONS | "
             "TVS_LINESATROOT, G, hwnd_grp, (HMENU)IDC_CTRL_3, g_hInstance, NULL);\n");
    // The style includes WS_CLIPSIBLINGS again, which comes from the frame of a window, and the
    // identifier is NULL.
    QTest::newRow("in a secondary window: without an identifier")
        << u("win32") << secondary << QVariantMap {{u("backColor"), u("#FFFFFF")}}
        << u("    hwnd_b = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L\"\", WS_CHILD | "
             "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TVS_SHOWSELALWAYS | TVS_HASLINES | "
             "TVS_HASBUTTONS | TVS_LINESATROOT, G, hwnd_row, NULL, g_hInstance, NULL);\n");
}

// Fixes the kind to ZQ::TreeView.
void TestControlKinds::treeViews()
{
    QFETCH(QString, backend);
    QFETCH(Place, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(block(backend.toLatin1().constData(), ZQ::TreeView, context, properties), expected);
}

// Starts the tests with a QCoreApplication; nothing here opens a window, as the blocks are
// compared or compiled as text. The moc output has to be included after the class, because a class
// with Q_OBJECT that is declared in a source file has no header from which its meta-object code
// could be built.
QTEST_GUILESS_MAIN(TestControlKinds)
#include "tst_controlkinds.moc"
