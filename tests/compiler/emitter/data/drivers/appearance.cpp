// Appearance (section 36): colours, fonts, tooltips, alignment, password mode and the ZQWin
// skin's owner-drawn check controls, on real controls. The parent window answers the colour
// messages from the colour maps as the main window procedure does. Started with "show" the
// driver keeps a window with two STATICs, the first coloured, open for the test's inspector.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

#include "zq_driver_windows.h"

static int g_zqtClicks = 0;
static int g_zqtClickId = 0;

static LRESULT CALLBACK ZQT_ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        HWND control = reinterpret_cast<HWND>(lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        std::map<HWND, COLORREF>::const_iterator fg = g_controlTextColors.find(control);
        if (fg != g_controlTextColors.end())
            SetTextColor(dc, fg->second);
        std::map<HWND, HBRUSH>::const_iterator brush = g_windowBgBrushes.find(control);
        if (brush != g_windowBgBrushes.end()) {
            SetBkColor(dc, g_controlBgColors[control]);
            return reinterpret_cast<LRESULT>(brush->second);
        }
        break;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == g_zqtClickId)
            ++g_zqtClicks;
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static HWND ZQT_Control(const wchar_t *className, const wchar_t *text, DWORD style, int x, int y,
                        int w, int h, HWND parent, int id = 0)
{
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                           GetModuleHandleW(NULL), NULL);
}

static HWND ZQT_Parent(const wchar_t *title)
{
    return ZQT_Window(L"ZQT_Parent", ZQT_ParentProc, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30,
                      30, 420, 320, NULL);
}

static int ZQT_FontHeight(HWND hwnd)
{
    LOGFONTW lf = {};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    return font && GetObjectW(font, sizeof(lf), &lf) ? lf.lfHeight : 0;
}

static int ZQT_State(HWND button)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(GetPropW(button, L"ZQ_ZqwinCheckState")));
}

static HWND ZQT_OdCheck(HWND parent, int kind, const wchar_t *group, int id)
{
    HWND button
        = ZQT_Control(L"BUTTON", L"od", BS_OWNERDRAW, 10, 10 + id % 10 * 22, 120, 20, parent, id);
    SetPropW(button, L"ZQ_ZqwinOdKind", reinterpret_cast<HANDLE>(static_cast<intptr_t>(kind)));
    if (group)
        SetPropW(button, L"ZQ_ZqwinRadioGroup", const_cast<wchar_t *>(group));
    ZQ_ZqwinAttachOdSubclass(button);
    return button;
}

static void ZQT_Click(HWND button)
{
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// One custom-draw notification of a list view row.
static std::wstring ZQT_ListRowDraw(HWND list, DWORD stage, int row)
{
    NMLVCUSTOMDRAW cd = {};
    cd.nmcd.hdr.hwndFrom = list;
    cd.nmcd.hdr.code = NM_CUSTOMDRAW;
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    const LRESULT result = ZQ_ZqwinListViewNmCustomDraw(reinterpret_cast<LPARAM>(&cd));
    return std::to_wstring(static_cast<long long>(result)) + L" " + ZQT_Hex(cd.clrTextBk) + L" "
        + ZQT_Hex(cd.clrText);
}

// Draws an owner-drawn button of size 160 x 60 into a bitmap first filled with white; the
// colour of one pixel afterwards, or "not drawn".
template<typename Draw> static std::wstring ZQT_DrawnPixel(HWND button, Draw draw, int x, int y)
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 60);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 160, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = button;
    dis.hDC = dc;
    dis.rcItem = all;
    const bool drawn = draw(&dis);
    const COLORREF pixel = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return drawn ? ZQT_Hex(pixel) : std::wstring(L"not drawn");
}

static void ZQT_Colours(HWND parent)
{
    struct
    {
        const char *name;
        const wchar_t *text;
        COLORREF expected;
    } texts[] = {
        {"colour #F00 is red", L"#F00", RGB(255, 0, 0)},
        {"colour FF0000 is red", L"FF0000", RGB(255, 0, 0)},
        {"colour 255 is red", L"255", RGB(255, 0, 0)},
        {"colour #12345 is black", L"#12345", 0},
        {"colour with blanks", L"  #00ff00 ", RGB(0, 255, 0)},
        {"colour #abc", L"#abc", RGB(0xaa, 0xbb, 0xcc)},
        {"colour 0x10 is hexadecimal", L"0x10", 16},
        {"colour 010 is octal", L"010", 8},
        {"colour #GG0000 is black", L"#GG0000", 0},
        {"empty colour is black", L"", 0},
    };
    HWND probe = ZQT_Control(L"STATIC", L"probe", SS_LEFT, 200, 200, 50, 20, parent);
    for (const auto &row : texts) {
        ZQ_SetBgColor(probe, row.text);
        ZQT_CHECK(row.name, ZQT_Hex(g_controlBgColors[probe]), ZQT_Hex(row.expected));
    }
    ZQT_CHECK("ParseColorStr", ZQT_Hex(ZQ_ParseColorStr(L"#102030")), L"#102030");

    // One STATIC's colour stays its own: the class brush is not touched.
    HWND first = ZQT_Control(L"STATIC", L"first", SS_LEFT, 10, 10, 100, 30, parent);
    HWND second = ZQT_Control(L"STATIC", L"second", SS_LEFT, 10, 50, 100, 30, parent);
    const LONG_PTR classBrush = GetClassLongPtrW(second, GCLP_HBRBACKGROUND);
    ZQT_CHECK("SetBgColor returns the colour",
              ZQ_SetBgColor(first, static_cast<int>(RGB(255, 0, 0))),
              static_cast<int>(RGB(255, 0, 0)));
    HBRUSH firstBrush = g_windowBgBrushes[first];
    ZQT_CHECK("STATIC class brush unchanged",
              GetClassLongPtrW(second, GCLP_HBRBACKGROUND) == classBrush, true);
    ZQT_CHECK("no colour recorded for the second STATIC", g_controlBgColors.count(second), 0u);
    ZQ_SetBgColor(first, L"#0000ff");
    ZQT_CHECK("the replaced brush is deleted", GetObjectType(firstBrush), 0ul);
    ZQT_CHECK("GetBgColor reads the colour set at run time", ZQT_Hex(ZQ_GetBgColor(first)),
              L"#0000ff");
    ZQT_CHECK("GetBgColor of an uncoloured STATIC", ZQ_GetBgColor(second), 0);
    const intptr_t gone = 0x7FFF0;
    ZQT_CHECK("integer form of no window returns the colour", ZQ_SetBgColor(gone, 77), 77);
    ZQT_CHECK("integer text form of no window returns 0", ZQ_SetBgColor(gone, L"#ffffff"), 0);
    ZQ_SetTextColor(reinterpret_cast<intptr_t>(first), L"#00ff00");
    ZQT_CHECK("text colour recorded", ZQT_Hex(g_controlTextColors[first]), L"#00ff00");
    ZQT_CHECK("GetTextColor", ZQT_Hex(ZQ_GetTextColor(first)), L"#00ff00");

    // Own classes keep the colour in their properties.
    HWND label
        = ZQT_Window(L"ZQ_OwnerDrawLabel", NULL, L"l", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    ZQ_SetBgColor(label, L"#112233");
    ZQT_CHECK("label: colour in its properties",
              GetPropW(label, L"ZQ_HasBgColor") != NULL
                  && ZQT_Hex(static_cast<COLORREF>(
                         reinterpret_cast<intptr_t>(GetPropW(label, L"ZQ_BgColor"))))
                      == L"#112233",
              true);
    ZQT_CHECK("label: no brush", g_windowBgBrushes.count(label), 0u);
    HWND canvas
        = ZQT_Window(L"ZQ_DrawCanvas", NULL, L"c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    ZQT_CHECK("canvas without colour is white", ZQT_Hex(ZQ_GetBgColor(canvas)), L"#ffffff");
    ZQ_SetBgColor(canvas, L"#445566");
    ZQT_CHECK("canvas colour", ZQT_Hex(ZQ_GetBgColor(canvas)), L"#445566");
    ZQT_CHECK("canvas: nothing else changes",
              g_controlBgColors.count(canvas) + g_windowBgBrushes.count(canvas), 0u);
    ZQ_DrawCanvas_SetAntialias(canvas, true);
    ZQT_CHECK("canvas antialias", ZQ_DrawCanvas_GetAntialias(canvas), true);
    ZQ_DrawCanvas_SetAntialias(first, true);
    ZQT_CHECK("antialias only for canvases", ZQ_DrawCanvas_GetAntialias(first), false);

    // Buttons.
    HWND push = ZQT_Control(L"BUTTON", L"ok", BS_PUSHBUTTON, 200, 10, 80, 25, parent);
    ZQ_SetBgColor(push, L"#808000");
    ZQT_CHECK("a coloured push button is owner-drawn",
              static_cast<int>(GetWindowLongPtrW(push, GWL_STYLE) & BS_TYPEMASK),
              static_cast<int>(BS_OWNERDRAW));
    const wchar_t *saved = static_cast<const wchar_t *>(GetPropW(push, L"ZQ_ButtonText"));
    ZQT_CHECK("its text is kept", saved ? saved : L"(none)", L"ok");
    HWND check = ZQT_Control(L"BUTTON", L"c", BS_AUTOCHECKBOX, 200, 40, 80, 25, parent);
    ZQ_SetTextColor(check, L"#ff0000");
    ZQT_CHECK("a coloured check box stays one",
              static_cast<int>(GetWindowLongPtrW(check, GWL_STYLE) & BS_TYPEMASK),
              static_cast<int>(BS_AUTOCHECKBOX));
}

static void ZQT_Fonts(HWND parent)
{
    HWND label = ZQT_Control(L"STATIC", L"font", SS_LEFT, 10, 100, 100, 30, parent);
    ZQT_CHECK("no font: size 9", ZQ_GetFontSize(label), 9);
    ZQT_CHECK("no font: face", ZQ_GetFontName(label), L"\u5b8b\u4f53");
    ZQT_CHECK("no font: not bold", ZQ_IsFontBold(label), false);
    HDC dc = GetDC(label);
    ZQT_VALUE("pixels per inch", GetDeviceCaps(dc, LOGPIXELSY));
    ReleaseDC(label, dc);
    ZQ_SetFontSize(label, 12);
    ZQT_CHECK("12 points at 96 DPI: height -16", ZQT_FontHeight(label), -16);
    ZQT_CHECK("reads back 12", ZQ_GetFontSize(label), 12);
    HFONT first = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    ZQ_SetFontName(label, L"Arial");
    ZQT_CHECK("face set", ZQ_GetFontName(label), L"Arial");
    ZQT_CHECK("size kept with the face", ZQ_GetFontSize(label), 12);
    ZQT_CHECK("the replaced font is deleted", GetObjectType(first), 0ul);
    ZQ_SetFontBold(label, true);
    ZQ_SetFontItalic(label, true);
    ZQT_CHECK("bold and italic", ZQ_IsFontBold(label) && ZQ_IsFontItalic(label), true);
    ZQ_SetFontBold(label, false);
    ZQT_CHECK("bold off keeps italic", !ZQ_IsFontBold(label) && ZQ_IsFontItalic(label), true);
    ZQ_SetFontName(label, std::wstring(40, L'F'));
    ZQT_CHECK("face cut to 31 characters", ZQ_GetFontName(label).size(), 31u);
}

static void ZQT_TextStyles(HWND parent)
{
    HWND edit = ZQT_Control(L"EDIT", L"abc", ES_AUTOHSCROLL, 10, 140, 120, 22, parent);
    ZQ_SetTextAlign(edit, L"\u5c45\u4e2d");
    ZQT_CHECK("centred", static_cast<int>(GetWindowLongPtrW(edit, GWL_STYLE) & 3), ES_CENTER);
    ZQ_SetTextAlign(edit, L"right");
    ZQT_CHECK("right", static_cast<int>(GetWindowLongPtrW(edit, GWL_STYLE) & 3), ES_RIGHT);
    ZQ_SetTextAlign(edit, L"sideways");
    ZQT_CHECK("unknown text changes nothing",
              static_cast<int>(GetWindowLongPtrW(edit, GWL_STYLE) & 3), ES_RIGHT);
    ZQ_SetTextAlign(edit, 7);
    ZQT_CHECK("unknown number: left", static_cast<int>(GetWindowLongPtrW(edit, GWL_STYLE) & 3), 0);
    ZQ_SetWordWrap(edit, false);
    ZQT_CHECK("no wrap: horizontal scroll bar style",
              (GetWindowLongPtrW(edit, GWL_STYLE) & WS_HSCROLL) != 0, true);
    ZQ_SetWordWrap(edit, true);
    ZQT_CHECK("wrap: no horizontal scroll bar style",
              (GetWindowLongPtrW(edit, GWL_STYLE) & WS_HSCROLL) != 0, false);

    ZQ_SetPasswordMode(edit, true);
    ZQT_CHECK("password on", ZQ_GetPasswordMode(edit) && ZQ_GetPasswordChar(edit) == L"*", true);
    ZQ_SetPasswordChar(edit, L"\u2022");
    ZQT_CHECK("bullet as password character", ZQ_GetPasswordChar(edit), L"\u2022");
    ZQ_SetPasswordChar(edit, L"");
    ZQT_CHECK("empty character: none, the style stays",
              ZQ_GetPasswordChar(edit) == L"" && ZQ_GetPasswordMode(edit), true);
    ZQ_SetPasswordMode(edit, false);
    ZQT_CHECK("password off", ZQ_GetPasswordMode(edit), false);
    HWND plain = ZQT_Control(L"EDIT", L"", 0, 10, 170, 120, 22, parent);
    ZQ_SetPasswordChar(plain, L"#x");
    ZQT_CHECK("a character switches password on",
              ZQ_GetPasswordMode(plain) && ZQ_GetPasswordChar(plain) == L"#", true);
    ZQ_SetReadOnly(plain, true);
    ZQT_CHECK("read-only", (GetWindowLongPtrW(plain, GWL_STYLE) & ES_READONLY) != 0, true);

    HWND label = ZQT_Control(L"STATIC", L"Auto size", SS_LEFT, 150, 140, 200, 80, parent);
    ZQ_SetAutoSize(label, false);
    ZQT_CHECK("auto size off changes nothing", ZQ_GetWidth(label), 200);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, L"Auto size", 9, &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    ZQ_SetAutoSize(label, true);
    ZQT_CHECK("auto size: text size + 4 by + 2",
              std::to_wstring(ZQ_GetWidth(label)) + L"x" + std::to_wstring(ZQ_GetHeight(label)),
              std::to_wstring(extent.cx + 4) + L"x" + std::to_wstring(extent.cy + 2));
    ZQT_CHECK("auto size keeps the place", ZQ_GetX(label) * 1000 + ZQ_GetY(label), 150140);

    HWND tipped = ZQT_Control(L"BUTTON", L"t", BS_PUSHBUTTON, 300, 200, 40, 20, parent);
    ZQ_SetTooltip(tipped, L"tip one");
    ZQT_CHECK("tooltip stored", ZQ_GetTooltip(tipped), L"tip one");
    ZQT_CHECK("one tool", static_cast<int>(SendMessageW(g_zqTooltip, TTM_GETTOOLCOUNT, 0, 0)), 1);
    ZQ_SetTooltip(tipped, L"");
    ZQT_CHECK("empty text removes the tip",
              ZQ_GetTooltip(tipped) == L""
                  && SendMessageW(g_zqTooltip, TTM_GETTOOLCOUNT, 0, 0) == 0,
              true);
    ZQ_SetTooltip(tipped, L"tip two");
    wchar_t shown[80] = {0};
    TOOLINFOW tool = ZQ_ToolFor(tipped);
    tool.lpszText = shown;
    SendMessageW(g_zqTooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    ZQT_CHECK("set again: the new text", std::wstring(shown), L"tip two");
    HWND other = ZQT_Control(L"STATIC", L"o", 0, 300, 230, 40, 20, parent);
    const HWND control = g_zqTooltip;
    ZQ_SetTooltip(other, L"tip three");
    ZQT_CHECK("one tooltip control for the process",
              g_zqTooltip == control && SendMessageW(g_zqTooltip, TTM_GETTOOLCOUNT, 0, 0) == 2,
              true);

    std::wstring bmp = ZQT_WriteBmp(L"zqt_icon.bmp", 8, 8, [](int, int) { return 0x00FF00u; });
    HWND iconButton = ZQT_Control(L"BUTTON", L"i", BS_PUSHBUTTON, 300, 260, 40, 30, parent);
    ZQ_SetControlIcon(reinterpret_cast<intptr_t>(iconButton), bmp);
    ZQT_CHECK("button icon: owner-drawn with an image",
              (GetWindowLongPtrW(iconButton, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW
                  && g_buttonImages.count(iconButton) == 1,
              true);
    ZQ_SetControlIcon(iconButton, L"");
    ZQT_CHECK("empty path removes the image", g_buttonImages.count(iconButton), 0u);
}

static void ZQT_Skin(HWND parent)
{
    g_zqwinSelfDrawActive = true;
    HWND other = ZQT_Parent(L"other parent");
    HWND r1 = ZQT_OdCheck(parent, 3, L"a", 201);
    HWND r2 = ZQT_OdCheck(parent, 3, L"a", 202);
    HWND r3 = ZQT_OdCheck(parent, 3, L"b", 203);
    HWND r4 = ZQT_OdCheck(other, 3, L"a", 204);
    HWND r5 = ZQT_OdCheck(parent, 3, NULL, 205);
    ZQ_ZqwinOdWriteCheckState(r1, 1);
    ZQ_ZqwinOdWriteCheckState(r3, 1);
    ZQ_ZqwinOdWriteCheckState(r4, 1);
    ZQ_ZqwinOdWriteCheckState(r5, 1);
    ZQT_Click(r2);
    ZQT_CHECK("radio: own group under the same parent only",
              std::to_wstring(ZQT_State(r1)) + std::to_wstring(ZQT_State(r2))
                  + std::to_wstring(ZQT_State(r3)) + std::to_wstring(ZQT_State(r4))
                  + std::to_wstring(ZQT_State(r5)),
              L"01111");

    HWND tri = ZQT_OdCheck(parent, 2, NULL, 206);
    g_zqtClickId = 206;
    std::wstring states;
    std::wstring clicks;
    for (int i = 0; i < 3; ++i) {
        ZQT_Click(tri);
        states += std::to_wstring(ZQT_State(tri));
        clicks += std::to_wstring(g_zqtClicks);
    }
    ZQT_CHECK("three-state cycle", states, L"120");
    ZQT_CHECK("one notification per click", clicks, L"123");
    HWND box = ZQT_OdCheck(parent, 1, NULL, 207);
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
    ZQT_CHECK("space checks", ZQT_State(box), 1);
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 1 << 30);
    ZQT_CHECK("an auto-repeated space does nothing", ZQT_State(box), 1);
    ZQT_Click(box);
    ZQT_CHECK("a click unchecks", ZQT_State(box), 0);
    ZQ_SetCheckState(box, 1);
    ZQT_CHECK("the geometry runtime reads the same state", ZQ_IsChecked(box), true);

    // Drawing.
    const auto drawCheck
        = [](const DRAWITEMSTRUCT *d) { return ZQ_ZqwinDrawOwnerDrawCheckOrRadio(d); };
    ZQT_CHECK("check control drawn on the client colour", ZQT_DrawnPixel(tri, drawCheck, 150, 1),
              L"#202020");
    HWND group = ZQT_Control(L"BUTTON", L"", BS_OWNERDRAW | BS_GROUPBOX, 10, 200, 160, 60, parent);
    const auto drawGroup = [](const DRAWITEMSTRUCT *d) { return ZQ_ZqwinDrawOwnerDrawGroupBox(d); };
    ZQT_CHECK("group box: left side in the border colour", ZQT_DrawnPixel(group, drawGroup, 2, 50),
              L"#505058");
    ZQT_CHECK("group box: area not filled", ZQT_DrawnPixel(group, drawGroup, 80, 40), L"#ffffff");
    ZQT_CHECK("a push button is no group box", ZQT_DrawnPixel(tri, drawGroup, 2, 50), L"not drawn");
    // The design gives every group box of the look a text colour: it stays a group box.
    ZQ_SetTextColor(group, static_cast<int>(RGB(204, 204, 204)));
    ZQT_CHECK("a text colour keeps the group box's type",
              static_cast<int>(GetWindowLongPtrW(group, GWL_STYLE) & BS_TYPEMASK),
              BS_GROUPBOX | BS_OWNERDRAW);
    ZQT_CHECK("a coloured group box is drawn as one", ZQT_DrawnPixel(group, drawGroup, 2, 50),
              L"#505058");
    g_zqwinSelfDrawActive = false;
    ZQT_CHECK("no check drawing outside the skin", ZQT_DrawnPixel(tri, drawCheck, 150, 1),
              L"not drawn");
    g_zqwinSelfDrawActive = true;

    // List view rows.
    HWND list = ZQT_Control(WC_LISTVIEWW, L"", LVS_REPORT, 180, 10, 200, 100, parent);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t *>(L"row");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iItem = 1;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    ZQT_CHECK("list pre-paint asks for items", ZQT_ListRowDraw(list, CDDS_PREPAINT, 0).substr(0, 2),
              L"32");
    ZQT_CHECK("list row in the skin's colours", ZQT_ListRowDraw(list, CDDS_ITEMPREPAINT, 0),
              L"32 #202020 #bebec3");
    ZQT_CHECK("selected row", ZQT_ListRowDraw(list, CDDS_ITEMPREPAINT, 1), L"32 #007acc #ffffff");
    ZQ_SetBgColor(list, L"#101010");
    ZQT_CHECK("sub-item of a coloured list",
              ZQT_ListRowDraw(list, CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0), L"2 #101010 #bebec3");
    ZQT_CHECK("header colour follows the list", ZQT_Hex(ZQ_ZqwinLvHdrBgOf(list)), L"#101010");
    SetPropW(list, L"ZQ_LvHdrBg", reinterpret_cast<HANDLE>(static_cast<intptr_t>(RGB(1, 2, 3))));
    ZQT_CHECK("a header colour without its flag is unset", ZQT_Hex(ZQ_ZqwinLvHdrBgOf(list)),
              L"#101010");
    SetPropW(list, L"ZQ_LvHdrBgSet", reinterpret_cast<HANDLE>(1));
    ZQT_CHECK("header colour property first", ZQT_Hex(ZQ_ZqwinLvHdrBgOf(list)), L"#010203");
    SetPropW(list, L"ZQ_LvHdrBg", NULL);
    ZQT_CHECK("a black header colour", ZQT_Hex(ZQ_ZqwinLvHdrBgOf(list)), L"#000000");
    ZQT_CHECK("header text colour default", ZQT_Hex(ZQ_ZqwinLvHdrFgOf(list)), L"#d2d2d7");
    NMHDR foreign = {parent, 0, static_cast<UINT>(NM_CUSTOMDRAW)};
    ZQT_CHECK("another sender", ZQ_ZqwinListViewNmCustomDraw(reinterpret_cast<LPARAM>(&foreign)),
              -1);
    g_zqwinSelfDrawActive = false;
    ZQT_CHECK("outside the skin", ZQT_ListRowDraw(list, CDDS_PREPAINT, 0).substr(0, 2), L"-1");

    // Caption buttons of the main window, 46 pixels wide at 96 DPI, caption 40 high.
    g_zqwinSelfDrawActive = true;
    g_hWndMain = parent;
    RECT client;
    GetClientRect(parent, &client);
    const int right = client.right;
    struct
    {
        const char *name;
        int x, y, hot;
    } points[] = {
        {"caption: last button", right - 1, 5, 3},
        {"caption: middle button", right - 47, 5, 2},
        {"caption: first button", right - 3 * 46, 39, 1},
        {"caption: left of the buttons", right - 3 * 46 - 1, 5, 0},
        {"below the caption", right - 1, 40, 0},
    };
    for (const auto &p : points) {
        ZQ_ZqwinUpdateCaptionHot(parent, p.x, p.y, false);
        ZQT_CHECK(p.name, g_zqwinCaptionHot, p.hot);
    }
    ZQ_ZqwinUpdateCaptionHot(other, right - 1, 5, false);
    ZQT_CHECK("another window does not track", g_zqwinCaptionHot, 0);
    g_zqwinSelfDrawActive = false;
    g_hWndMain = NULL;
    DestroyWindow(other);
}

// The properties of designed windows and controls that the program reads and sets (section 36):
// each read gives back what the control holds after the write.
static LRESULT CALLBACK ZQT_CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        SetPropW(hwnd, L"ZQT_Clicked",
                 reinterpret_cast<HANDLE>(static_cast<intptr_t>(LOWORD(wParam))));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static void ZQT_WindowProperties()
{
    HWND window = ZQT_Window(L"ZQT_PropWindow", ZQT_CountingProc, L"zqt window properties",
                             WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, NULL);
    ZQ_SetWindowSizeLimit(window, 0, 500);
    ZQT_CHECK("min width kept", ZQ_GetWindowSizeLimit(window, 0), 500);
    ZQT_CHECK("min width widens the window", ZQ_GetWindowWidth(window), 500);
    ZQ_SetWindowSizeLimit(window, 3, 250);
    ZQT_CHECK("max height narrows the window", ZQ_GetWindowHeight(window), 250);
    MINMAXINFO info = {};
    info.ptMaxTrackSize.x = info.ptMaxTrackSize.y = 5000;
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    ZQT_CHECK("WM_GETMINMAXINFO min width", static_cast<int>(info.ptMinTrackSize.x), 500);
    ZQT_CHECK("WM_GETMINMAXINFO max height", static_cast<int>(info.ptMaxTrackSize.y), 250);
    ZQT_CHECK("WM_GETMINMAXINFO max width untouched", static_cast<int>(info.ptMaxTrackSize.x),
              5000);
    ZQ_SetWindowSizeLimit(window, 0, 0);
    ZQT_CHECK("0 removes the limit", ZQ_GetWindowSizeLimit(window, 0), 0);
    ZQT_CHECK("unknown limit", ZQ_GetWindowSizeLimit(window, 7), 0);

    ZQ_SetStyleBits(window, GWL_STYLE, WS_MAXIMIZEBOX, false);
    ZQT_CHECK("maximise button off", ZQ_HasStyleBits(window, GWL_STYLE, WS_MAXIMIZEBOX), false);
    ZQT_CHECK("minimise button stays", ZQ_HasStyleBits(window, GWL_STYLE, WS_MINIMIZEBOX), true);
    ZQ_SetStyleBits(window, GWL_STYLE, WS_THICKFRAME, false);
    ZQT_CHECK("not resizable", ZQ_HasStyleBits(window, GWL_STYLE, WS_THICKFRAME), false);
    ZQ_SetWindowFrameless(window, true);
    ZQT_CHECK("frameless", ZQ_IsWindowFrameless(window), true);
    ZQT_CHECK("frameless: no caption",
              (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION, false);
    ZQ_SetWindowFrameless(window, false);
    ZQT_CHECK("frame back", ZQ_IsWindowFrameless(window), false);
    ZQT_CHECK("frame back without the buttons switched off",
              ZQ_HasStyleBits(window, GWL_STYLE, WS_MAXIMIZEBOX)
                  || ZQ_HasStyleBits(window, GWL_STYLE, WS_THICKFRAME),
              false);
    ZQ_SetFramelessResizable(window, true);
    ZQT_CHECK("frameless resizable", ZQ_IsFramelessResizable(window), true);

    ZQ_SetShowInTaskbar(window, false);
    ZQT_CHECK("not on the taskbar", ZQ_GetShowInTaskbar(window), false);
    ZQT_CHECK("a hidden window stays hidden", IsWindowVisible(window) != FALSE, false);
    ZQ_SetShowInTaskbar(window, true);
    ZQT_CHECK("on the taskbar", ZQ_GetShowInTaskbar(window), true);

    // The path as given, whether or not a file is there.
    const std::wstring icon = L"C:\\zqt\\\u56FE\u6807.ico";
    ZQ_SetWindowIcon(window, icon);
    ZQT_CHECK("icon path read back", ZQ_GetWindowIcon(window), icon);

    ZQ_SetWindowStartPosition(window, L"\u624B\u52A8");
    ZQT_CHECK("start position kept", ZQ_GetWindowStartPosition(window), L"\u624B\u52A8");

    ShowWindow(window, SW_SHOWNORMAL);
    ZQT_CHECK("state normal", ZQ_GetWindowState(window), 0);
    ZQ_SetWindowState(window, 2);
    ZQT_CHECK("state maximised", ZQ_GetWindowState(window), 2);
    ZQ_SetWindowState(window, 3);
    ZQT_CHECK("state full screen", ZQ_GetWindowState(window), 3);
    ZQ_SetWindowState(window, 0);
    ZQT_CHECK("state normal again", ZQ_GetWindowState(window), 0);
    ZQ_SetWindowState(window, 9);
    ZQT_CHECK("unknown state changes nothing", ZQ_GetWindowState(window), 0);

    // Enter and Esc through the message loop's dialog handling click the two buttons.
    HWND ok
        = ZQT_Control(L"BUTTON", L"ok", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, window, 1201);
    HWND cancel = ZQT_Control(L"BUTTON", L"cancel", BS_PUSHBUTTON | WS_TABSTOP, 100, 10, 80, 24,
                              window, 1202);
    HWND other = ZQT_Control(L"BUTTON", L"other", BS_PUSHBUTTON | WS_TABSTOP, 190, 10, 80, 24,
                             window, 1203);
    ZQ_Button_SetDefault(ok, true);
    ZQ_Button_SetCancel(cancel, true);
    ZQT_CHECK("default button", ZQ_Button_IsDefault(ok) && !ZQ_Button_IsDefault(cancel), true);
    ZQT_CHECK("default push style",
              (GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON, true);
    ZQT_CHECK("cancel button", ZQ_Button_IsCancel(cancel), true);
    SetFocus(other);
    MSG enter = {window, WM_KEYDOWN, VK_RETURN, 0};
    IsDialogMessageW(window, &enter);
    ZQT_CHECK("Enter clicks the default button",
              reinterpret_cast<intptr_t>(GetPropW(window, L"ZQT_Clicked")), 1201);
    MSG escape = {window, WM_KEYDOWN, VK_ESCAPE, 0};
    IsDialogMessageW(window, &escape);
    ZQT_CHECK("Esc clicks the cancel button",
              reinterpret_cast<intptr_t>(GetPropW(window, L"ZQT_Clicked")), 1202);
    ZQ_Button_SetDefault(other, true);
    ZQT_CHECK("one default button", ZQ_Button_IsDefault(other) && !ZQ_Button_IsDefault(ok), true);
    ZQT_CHECK("the former default is plain",
              (GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON, true);
    ZQ_Button_SetCancel(cancel, false);
    ZQT_CHECK("cancel off", ZQ_Button_IsCancel(cancel), false);

    ZQT_CHECK("tab order", ZQ_GetTabOrder(cancel), 1);
    ZQ_SetTabOrder(other, 0);
    ZQT_CHECK("moved first", ZQ_GetTabOrder(other), 0);
    ZQT_CHECK("the others follow", ZQ_GetTabOrder(ok), 1);
    ZQ_SetTabOrder(other, 2);
    ZQT_CHECK("moved last", ZQ_GetTabOrder(other), 2);

    ZQ_Button_SetTextAlign(ok, 0);
    ZQT_CHECK("button text left", ZQ_Button_GetTextAlign(ok), 0);
    ZQ_Button_SetTextAlign(ok, 2);
    ZQT_CHECK("button text right", ZQ_Button_GetTextAlign(ok), 2);
    ZQT_CHECK("button text centred by default", ZQ_Button_GetTextAlign(cancel), 1);
    ZQ_SetCursorStyle(ok, L"\u624B\u578B");
    ZQT_CHECK("cursor kept", ZQ_GetCursorStyle(ok), L"\u624B\u578B");
    ZQT_CHECK("hand over the button",
              SendMessageW(ok, WM_SETCURSOR, reinterpret_cast<WPARAM>(ok),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE))
                      != 0
                  && GetCursor() == LoadCursorW(NULL, IDC_HAND),
              true);
    ZQT_CHECK("default cursor", ZQ_GetCursorStyle(cancel), L"\u9ED8\u8BA4");
    ZQ_Button_SetKind(cancel, L"\u547D\u4EE4\u94FE\u63A5");
    ZQT_CHECK("command link", ZQ_Button_GetKind(cancel), L"\u547D\u4EE4\u94FE\u63A5");
    ZQ_Button_SetKind(cancel, L"\u666E\u901A\u6309\u94AE");
    ZQT_CHECK("plain again", ZQ_Button_GetKind(cancel), L"\u666E\u901A\u6309\u94AE");
    ZQ_SetControlIcon(ok, icon);
    ZQT_CHECK("button icon read back", ZQ_GetControlIcon(ok), icon);
    DestroyWindow(window);
}

static void ZQT_EditProperties(HWND parent)
{
    HWND edit = ZQT_Control(L"EDIT", L"hello world", ES_MULTILINE | ES_AUTOHSCROLL, 10, 200, 120,
                            22, parent);
    // The largest limit, as the program gives its boxes (a new edit takes 30000).
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    ZQT_CHECK("no limit", ZQ_Edit_GetMaxLength(edit), 0);
    ZQ_Edit_SetMaxLength(edit, 5);
    ZQT_CHECK("limit", ZQ_Edit_GetMaxLength(edit), 5);
    ZQ_Edit_SetMaxLength(edit, 0);
    ZQT_CHECK("limit removed", ZQ_Edit_GetMaxLength(edit), 0);
    ZQ_Edit_SetSelectionStart(edit, 6);
    ZQ_Edit_SetSelectionLength(edit, 5);
    ZQT_CHECK("selection start", ZQ_Edit_GetSelectionStart(edit), 6);
    ZQT_CHECK("selection length", ZQ_Edit_GetSelectionLength(edit), 5);
    ZQ_Edit_SetSelectionStart(edit, 0);
    ZQT_CHECK("the start moves the selection", ZQ_Edit_GetSelectionLength(edit), 5);
    ZQ_Edit_ReplaceSelection(edit, L"HELLO");
    ZQT_CHECK("selection replaced", ZQ_GetWindowTitle(edit), L"HELLO world");
    ZQ_Edit_SetLetterCase(edit, 1);
    ZQT_CHECK("upper case", ZQ_Edit_GetLetterCase(edit), 1);
    ZQ_Edit_SetLetterCase(edit, 2);
    ZQT_CHECK("lower case",
              ZQ_Edit_GetLetterCase(edit) == 2 && !ZQ_HasStyleBits(edit, GWL_STYLE, ES_UPPERCASE),
              true);
    SetPropW(edit, L"ZQ_SLEVerticalAlign", reinterpret_cast<HANDLE>(1));
    ZQ_SetTextAlign(edit, 2);
    ZQT_CHECK("alignment read", ZQ_GetTextAlign(edit), 2);
    ZQ_Edit_SetScrollBars(edit, 2);
    ZQT_CHECK("vertical scroll bar", ZQ_Edit_GetScrollBars(edit), 2);
    ZQ_Edit_SetAcceptTab(edit, true);
    ZQT_CHECK("accepts tab", ZQ_Edit_GetAcceptTab(edit), true);
    MSG tab = {edit, WM_KEYDOWN, VK_TAB, 0};
    ZQT_CHECK(
        "tab wanted",
        (SendMessageW(edit, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTTAB)
            != 0,
        true);
    ZQ_Edit_SetAcceptTab(edit, false);
    ZQT_CHECK("tab not wanted",
              (SendMessageW(edit, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab))
               & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                  != 0,
              false);

    // Wrapping is fixed at creation: the box is made again, in the same place, with its text.
    HWND before = edit;
    const int id = GetDlgCtrlID(edit);
    SetDlgItemInt(parent, id, 0, FALSE);
    SetWindowTextW(edit, L"kept text");
    ZQ_Edit_SetWordWrap(edit, true);
    ZQT_CHECK("wraps", ZQ_Edit_GetWordWrap(edit), true);
    ZQT_CHECK("a new box", edit != before && !IsWindow(before), true);
    ZQT_CHECK("text kept", ZQ_GetWindowTitle(edit), L"kept text");
    ZQT_CHECK("place kept", ZQ_GetY(edit), 200);
    ZQT_CHECK("identifier kept", GetDlgCtrlID(edit), id);
    ZQT_CHECK("property kept", reinterpret_cast<intptr_t>(GetPropW(edit, L"ZQ_SLEVerticalAlign")),
              1);
    ZQ_Edit_SetWordWrap(edit, false);
    ZQT_CHECK("no wrap", ZQ_Edit_GetWordWrap(edit), false);
    DestroyWindow(edit);
}

static void ZQT_ListProperties(HWND parent)
{
    HWND combo
        = ZQT_Control(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 230, 120, 200, parent);
    for (const wchar_t *item : {L"pear", L"apple", L"fig"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ZQ_Combo_SetSelectedText(combo, L"apple");
    ZQT_CHECK("selected text", ZQ_Combo_GetSelectedText(combo), L"apple");
    ZQ_Combo_SetSelectedText(combo, L"plum");
    ZQT_CHECK("unknown text in a list keeps the selection", ZQ_Combo_GetSelectedText(combo),
              L"apple");
    ZQT_CHECK("not editable", ZQ_Combo_IsEditable(combo), false);
    ZQ_RecreateWithStyle(combo, CBS_DROPDOWNLIST, CBS_DROPDOWN);
    ZQT_CHECK("editable", ZQ_Combo_IsEditable(combo), true);
    ZQT_CHECK("items kept", static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)), 3);
    ZQT_CHECK("selection kept", ZQ_Combo_GetSelectedText(combo), L"apple");
    ZQ_Combo_SetSelectedText(combo, L"plum");
    ZQT_CHECK("an editable box takes the text", ZQ_Combo_GetSelectedText(combo), L"plum");
    ZQ_RecreateWithStyle(combo, CBS_SORT, CBS_SORT);
    wchar_t first[16] = {0};
    SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    ZQT_CHECK("sorted", std::wstring(first), L"apple");
    ZQ_Combo_SetMaxVisible(combo, 5);
    ZQT_CHECK("max visible", ZQ_Combo_GetMaxVisible(combo), 5);
    DestroyWindow(combo);

    HWND list = ZQT_Control(L"LISTBOX", L"", LBS_NOTIFY | WS_VSCROLL, 140, 230, 120, 40, parent);
    for (int i = 0; i < 20; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    ZQT_CHECK("single selection", ZQ_ListBox_GetSelectionMode(list), 0);
    ZQ_RecreateWithStyle(list, LBS_MULTIPLESEL | LBS_EXTENDEDSEL, ZQ_ListBox_SelectionStyle(2));
    ZQT_CHECK("extended selection", ZQ_ListBox_GetSelectionMode(list), 2);
    ZQT_CHECK("list items kept", static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)), 20);
    DestroyWindow(list);

    HWND view = ZQT_Control(WC_LISTVIEWW, L"", LVS_REPORT, 10, 280, 200, 100, parent);
    ZQT_CHECK("report view", ZQ_ListView_GetViewNumber(view), 1);
    ZQ_ListView_SetViewNumber(view, 3);
    ZQT_CHECK("list view mode", ZQ_ListView_GetViewNumber(view), 3);
    ZQ_ListView_SetExStyle(view, LVS_EX_GRIDLINES, true);
    ZQT_CHECK("grid lines", ZQ_ListView_HasExStyle(view, LVS_EX_GRIDLINES), true);
    ZQ_ListView_SetExStyle(view, LVS_EX_GRIDLINES, false);
    ZQT_CHECK("no grid lines", ZQ_ListView_HasExStyle(view, LVS_EX_GRIDLINES), false);
    ZQ_ListView_SetIconSize(view, 0, 24);
    ZQ_ListView_SetIconSize(view, 1, 20);
    ZQT_CHECK("icon size",
              std::to_wstring(ZQ_ListView_GetIconSize(view, 0)) + L"x"
                  + std::to_wstring(ZQ_ListView_GetIconSize(view, 1)),
              L"24x20");
    DestroyWindow(view);
}

static void ZQT_ValueProperties(HWND parent)
{
    HWND slider = ZQT_Control(TRACKBAR_CLASSW, L"", TBS_AUTOTICKS, 10, 10, 200, 30, parent);
    ZQT_CHECK("ticks below", ZQ_Slider_GetTickStyle(slider), 1);
    ZQ_Slider_SetTickStyle(slider, 3);
    ZQT_CHECK("ticks both sides", ZQ_Slider_GetTickStyle(slider), 3);
    ZQ_Slider_SetTickStyle(slider, 0);
    ZQT_CHECK("no ticks", ZQ_Slider_GetTickStyle(slider), 0);
    ZQ_Slider_SetTickFrequency(slider, 10);
    ZQT_CHECK("tick frequency", ZQ_Slider_GetTickFrequency(slider), 10);
    ZQ_Slider_SetValueTips(slider, true);
    ZQT_CHECK("value tips",
              ZQ_HasStyleBits(slider, GWL_STYLE, TBS_TOOLTIPS)
                  && SendMessageW(slider, TBM_GETTOOLTIPS, 0, 0) != 0,
              true);
    DestroyWindow(slider);

    HWND bar = ZQT_Control(PROGRESS_CLASSW, L"", 0, 10, 50, 200, 20, parent);
    ZQT_CHECK("default error colour", ZQ_ProgressBar_GetStateColor(bar, 2),
              static_cast<int>(RGB(218, 38, 38)));
    ZQ_ProgressBar_SetStateColor(bar, 2, static_cast<int>(RGB(1, 2, 3)));
    ZQT_CHECK("error colour", ZQ_ProgressBar_GetStateColor(bar, 2), static_cast<int>(RGB(1, 2, 3)));
    ZQ_ProgressBar_SetStateColor(bar, 3, L"#000000");
    ZQT_CHECK("black paused colour", ZQ_ProgressBar_GetStateColor(bar, 3), 0);
    ZQT_CHECK("unknown state colour", ZQ_ProgressBar_GetStateColor(bar, 7), -1);
    ZQ_ProgressBar_SetStyle(bar, 1);
    ZQT_CHECK("smooth", ZQ_ProgressBar_GetStyle(bar), 1);
    ZQ_ProgressBar_SetStyle(bar, 2);
    ZQT_CHECK("marquee",
              ZQ_ProgressBar_GetStyle(bar) == 2 && ZQ_HasStyleBits(bar, GWL_STYLE, PBS_MARQUEE),
              true);
    ZQ_ProgressBar_SetMarquee(bar, false);
    ZQT_CHECK("marquee off", ZQ_ProgressBar_GetStyle(bar), 0);
    ZQ_ProgressBar_SetShowText(bar, true);
    ZQT_CHECK("shows text", ZQ_ProgressBar_GetShowText(bar), true);
    DestroyWindow(bar);

    HWND label = ZQT_Control(L"STATIC", L"label", SS_LEFT, 10, 80, 100, 20, parent);
    ZQ_Label_SetColorProp(label, L"ZQ_BgColor2", static_cast<int>(RGB(0, 0, 255)));
    ZQT_CHECK("second colour", ZQ_Label_GetColorProp(label, L"ZQ_BgColor2", -1),
              static_cast<int>(RGB(0, 0, 255)));
    ZQT_CHECK("gradient switched on", GetPropW(label, L"ZQ_HasBgColor2") != NULL, true);
    ZQT_CHECK("no border", ZQ_Label_HasBorder(label), false);
    ZQ_Label_SetIntProp(label, L"ZQ_BorderStyle", 4);
    ZQ_Label_SetBorder(label, true);
    ZQT_CHECK("border keeps its style", ZQ_Label_GetIntProp(label, L"ZQ_BorderStyle", 0), 4);
    ZQ_Label_SetBorder(label, false);
    ZQT_CHECK("border off", ZQ_Label_HasBorder(label), false);
    ZQ_SetAutoSize(label, true);
    ZQT_CHECK("auto size", ZQ_GetAutoSize(label), true);
    ZQ_SetAutoSize(label, false);
    ZQT_CHECK("auto size off", ZQ_GetAutoSize(label), false);
    ZQT_CHECK("picture box border default", ZQ_PictureBox_GetBorderWidth(label), 1);
    ZQ_PictureBox_SetBorderWidth(label, 0);
    ZQT_CHECK("picture box border none", ZQ_PictureBox_GetBorderWidth(label), 0);
    ZQ_PictureBox_SetBorderColor(label, L"#010203");
    ZQT_CHECK("picture box border colour", ZQ_PictureBox_GetBorderColor(label),
              static_cast<int>(RGB(1, 2, 3)));
    DestroyWindow(label);

    HWND tree = ZQT_Control(WC_TREEVIEWW, L"", TVS_HASLINES, 220, 10, 100, 100, parent);
    ZQ_TreeView_SetCheckBoxes(tree, true);
    ZQT_CHECK("tree check boxes", ZQ_HasStyleBits(tree, GWL_STYLE, TVS_CHECKBOXES), true);
    ZQ_SetStyleBits(tree, GWL_STYLE, TVS_HASLINES, false);
    ZQT_CHECK("tree lines off", ZQ_HasStyleBits(tree, GWL_STYLE, TVS_HASLINES), false);
    DestroyWindow(tree);
}

// Two STATICs, the first red, for the inspector.
static void ZQT_Show()
{
    HWND parent = ZQT_Parent(L"zqt appearance");
    HWND first = ZQT_Control(L"STATIC", L"", SS_LEFT, 10, 10, 100, 30, parent);
    ZQT_Control(L"STATIC", L"", SS_LEFT, 10, 50, 100, 30, parent);
    ZQ_SetBgColor(first, L"#F00");
    UpdateWindow(parent);
    ZQT_ShowUntilClosed();
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    if (argc > 1 && std::wstring(argv[1]) == L"show") {
        ZQT_Show();
        return 0;
    }
    HWND parent = ZQT_Parent(L"zqt appearance cases");
    ZQT_Colours(parent);
    ZQT_Fonts(parent);
    ZQT_TextStyles(parent);
    ZQT_Skin(parent);
    ZQT_WindowProperties();
    ZQT_EditProperties(parent);
    ZQT_ListProperties(parent);
    ZQT_ValueProperties(parent);
    DestroyWindow(parent);
    ZQT_End();
    return 0;
}
