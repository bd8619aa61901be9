// ============================================================
// Appearance: colours, fonts, tooltips, alignment, password mode, the ZQWin skin
// ============================================================
// Messages of the Direct2D edit ("ZQ_D2DEdit"), whose class comes later in the program.
#ifndef ZQ_STD_D2D_WM_READONLY
#define ZQ_STD_D2D_WM_READONLY (WM_APP + 0x5D23)
#endif
#ifndef ZQ_STD_D2D_WM_PASSMODE
#define ZQ_STD_D2D_WM_PASSMODE (WM_APP + 0x5D24)
#endif
#ifndef ZQ_STD_D2D_WM_PASSCHAR
#define ZQ_STD_D2D_WM_PASSCHAR (WM_APP + 0x5D25)
#endif
#ifndef ZQ_STD_D2D_WM_GETPASSMODE
#define ZQ_STD_D2D_WM_GETPASSMODE (WM_APP + 0x5D26)
#endif
#ifndef ZQ_STD_D2D_WM_GETPASSCHAR
#define ZQ_STD_D2D_WM_GETPASSCHAR (WM_APP + 0x5D27)
#endif

#define ZQ_ZQWIN_OD_CHECKBOX 1
#define ZQ_ZQWIN_OD_3STATE 2
#define ZQ_ZQWIN_OD_RADIO 3
#define ZQ_ZQWIN_CAPTION_HOT_TIMER_ID 1991
#define ZQ_LV_HDR_SUBCLASS_ID 17311
#define ZQ_ZQWIN_OD_CHECK_SUBCLASS_ID 1
#define ZQ_ZQWIN_PUSH_OD_ERASE_SUBCLASS_ID 0x5A515042

int ZQ_ScaleX(HWND hwnd, int x);
int ZQ_ScaleY(HWND hwnd, int y);

// Which caption button of the skin's main window the mouse is over: 0 none, 1 to 3 from the left.
int g_zqwinCaptionHot = 0;

// The fonts the font functions made, one per window; the previous one is deleted when replaced.
static std::map<HWND, HFONT> g_hwndFontMap;

static std::wstring ZQ_ClassNameOf(HWND hwnd)
{
    wchar_t name[256] = {0};
    const int length = hwnd ? GetClassNameW(hwnd, name, 256) : 0;
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

static bool ZQ_ClassIs(HWND hwnd, const wchar_t *name)
{
    return _wcsicmp(ZQ_ClassNameOf(hwnd).c_str(), name) == 0;
}

static bool ZQ_IsD2DControl(HWND hwnd)
{
    return ZQ_ClassIs(hwnd, L"ZQ_D2DEdit") || ZQ_ClassIs(hwnd, L"ZQ_D2DPushButton");
}

static bool ZQ_IsCheckOrRadioType(LONG_PTR type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE
        || type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

static intptr_t ZQ_PropInt(HWND hwnd, const wchar_t *name)
{
    return reinterpret_cast<intptr_t>(GetPropW(hwnd, name));
}

static void ZQ_SetPropInt(HWND hwnd, const wchar_t *name, intptr_t value)
{
    SetPropW(hwnd, name, reinterpret_cast<HANDLE>(value));
}

// ---------- Colour texts ----------
static bool ZQ_AllHex(const std::wstring &text)
{
    for (wchar_t c : text) {
        if (!iswxdigit(c))
            return false;
    }
    return !text.empty();
}

static COLORREF ZQ_RgbFromHex6(const std::wstring &six)
{
    const unsigned long value = wcstoul(six.c_str(), NULL, 16);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// "#RRGGBB", "#RGB", "RRGGBB", or a number in C notation used as a COLORREF (blue in the high
// byte); a hash with any other digits is black.
COLORREF ZQ_ParseColorStr(const std::wstring &colour)
{
    const size_t first = colour.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return 0;
    const std::wstring text = colour.substr(first, colour.find_last_not_of(L" \t\r\n") - first + 1);
    if (text[0] == L'#') {
        const std::wstring digits = text.substr(1);
        if (!ZQ_AllHex(digits))
            return 0;
        if (digits.size() == 6)
            return ZQ_RgbFromHex6(digits);
        if (digits.size() == 3)
        {
            const unsigned long value = wcstoul(digits.c_str(), NULL, 16);
            return RGB(((value >> 8) & 0xF) * 17, ((value >> 4) & 0xF) * 17, (value & 0xF) * 17);
        }
        return 0;
    }
    if (text.size() == 6 && ZQ_AllHex(text))
        return ZQ_RgbFromHex6(text);
    return static_cast<COLORREF>(wcstoul(text.c_str(), NULL, 0));
}

// ---------- Themes ----------
typedef HRESULT(WINAPI *ZQ_SetWindowThemeFn)(HWND, LPCWSTR, LPCWSTR);

static void ZQ_RemoveTheme(HWND hwnd)
{
    static ZQ_SetWindowThemeFn setTheme = [] {
        HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
        return uxtheme ? reinterpret_cast<ZQ_SetWindowThemeFn>(
                   reinterpret_cast<void *>(GetProcAddress(uxtheme, "SetWindowTheme")))
                       : static_cast<ZQ_SetWindowThemeFn>(NULL);
    }();
    if (setTheme && hwnd)
        setTheme(hwnd, L"", L"");
}

void ZQ_ZqwinStripControlTheme(HWND hwnd)
{
    if (g_zqwinSelfDrawActive)
        ZQ_RemoveTheme(hwnd);
}

// Themed check boxes and radio buttons ignore the colours their parent answers.
void ZQ_Win32StripCheckRadioTheme(HWND hwnd)
{
    if (!hwnd || !ZQ_ClassIs(hwnd, L"BUTTON") || !ZQ_IsCheckOrRadioType(ZQ_ButtonType(hwnd)))
        return;
    if (g_zqwinSelfDrawActive && ZQ_IsOwnerDrawnCheck(hwnd))
        return;
    ZQ_RemoveTheme(hwnd);
}

static void ZQ_ZqwinApplyComboNoTheme(HWND combo)
{
    if (!g_zqwinSelfDrawActive || !combo)
        return;
    ZQ_RemoveTheme(combo);
    COMBOBOXINFO info = {sizeof(COMBOBOXINFO)};
    if (GetComboBoxInfo(combo, &info)) {
        ZQ_RemoveTheme(info.hwndItem);
        ZQ_RemoveTheme(info.hwndList);
    }
}

// A push button that is to show colours becomes owner-drawn; its text is kept for the drawing.
static void ZQ_MakeButtonOwnerDrawn(HWND hwnd)
{
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW)
        return;
    const int length = GetWindowTextLengthW(hwnd);
    if (length > 0 && !GetPropW(hwnd, L"ZQ_ButtonText")) {
        wchar_t *copy = new wchar_t[length + 1];
        GetWindowTextW(hwnd, copy, length + 1);
        SetPropW(hwnd, L"ZQ_ButtonText", copy);
    }
    SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
}

// Check boxes lose their theme; other buttons are drawn by the window procedure in the colour.
// Group boxes keep their type: an owner-drawn one (all four type bits) is painted as a group box
// in its text colour, which a push button's type would lose.
static void ZQ_PrepareButtonForColour(HWND hwnd)
{
    if (!ZQ_ClassIs(hwnd, L"BUTTON"))
        return;
    const LONG_PTR type = ZQ_ButtonType(hwnd);
    if (ZQ_IsCheckOrRadioType(type))
        ZQ_Win32StripCheckRadioTheme(hwnd);
    else if (type != BS_GROUPBOX && type != BS_OWNERDRAW && type != (BS_GROUPBOX | BS_OWNERDRAW))
        ZQ_MakeButtonOwnerDrawn(hwnd);
}

static bool ZQ_IsZqwinOwnerDrawPush(HWND hwnd)
{
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // An owner-drawn group box has both type values, all four type bits.
    return ZQ_ClassIs(hwnd, L"BUTTON") && (style & BS_TYPEMASK) == BS_OWNERDRAW
        && !ZQ_IsOwnerDrawnCheck(hwnd);
}

// ---------- Background and text colours ----------
// The colour belongs to this window alone: its brush and colour go into the maps, which the
// window procedures answer the colour and erase messages from. The window class's brush is
// never touched, because every window of the class (every STATIC, every list view) would take
// the colour, and a later call would leave the class with a deleted brush.
int ZQ_SetBgColor(HWND hwnd, int colour)
{
    if (!hwnd || !IsWindow(hwnd))
        return colour;
    const COLORREF c = static_cast<COLORREF>(colour);
    if (ZQ_ClassIs(hwnd, L"ZQ_DrawCanvas")) {
        ZQ_SetPropInt(hwnd, L"ZQ_DcBg", static_cast<intptr_t>(c));
        InvalidateRect(hwnd, NULL, FALSE);
        return colour;
    }
    if (ZQ_ClassIs(hwnd, L"ZQ_OwnerDrawLabel")) {
        ZQ_SetPropInt(hwnd, L"ZQ_HasBgColor", 1);
        ZQ_SetPropInt(hwnd, L"ZQ_BgColor", static_cast<intptr_t>(c));
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return colour;
    }
    if (ZQ_ClassIs(hwnd, L"ZQ_PictureBox")) {
        RemovePropW(hwnd, L"ZQ_PictureBoxTransparentBg");
        ZQ_SetPropInt(hwnd, L"ZQ_PictureBoxHasBgColor", 1);
        ZQ_SetPropInt(hwnd, L"ZQ_PictureBoxBgColor", static_cast<intptr_t>(c));
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return colour;
    }
    if (ZQ_IsD2DControl(hwnd)) {
        g_controlBgColors[hwnd] = c;
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        return colour;
    }
    ZQ_PrepareButtonForColour(hwnd);
    HBRUSH brush = CreateSolidBrush(c);
    std::map<HWND, HBRUSH>::iterator old = g_windowBgBrushes.find(hwnd);
    if (old != g_windowBgBrushes.end() && old->second)
        DeleteObject(old->second);
    g_windowBgBrushes[hwnd] = brush;
    g_controlBgColors[hwnd] = c;
    if (g_zqwinSelfDrawActive && ZQ_IsZqwinOwnerDrawPush(hwnd))
        ZQ_RemoveTheme(hwnd);
    RedrawWindow(hwnd, NULL, NULL,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    return colour;
}

int ZQ_SetBgColor(HWND hwnd, const std::wstring &colour)
{
    return ZQ_SetBgColor(hwnd, static_cast<int>(ZQ_ParseColorStr(colour)));
}

int ZQ_SetTextColor(HWND hwnd, int colour)
{
    if (!hwnd || !IsWindow(hwnd))
        return colour;
    const COLORREF c = static_cast<COLORREF>(colour);
    if (!ZQ_IsD2DControl(hwnd))
        ZQ_PrepareButtonForColour(hwnd);
    g_controlTextColors[hwnd] = c;
    ZQ_SetPropInt(hwnd, L"ZQ_TextColor", static_cast<intptr_t>(c));
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return colour;
}

int ZQ_SetTextColor(HWND hwnd, const std::wstring &colour)
{
    return ZQ_SetTextColor(hwnd, static_cast<int>(ZQ_ParseColorStr(colour)));
}

int ZQ_GetBgColor(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    if (ZQ_ClassIs(hwnd, L"ZQ_DrawCanvas"))
        return GetPropW(hwnd, L"ZQ_DcBg") ? static_cast<int>(ZQ_PropInt(hwnd, L"ZQ_DcBg"))
                                           : static_cast<int>(RGB(255, 255, 255));
    if (ZQ_ClassIs(hwnd, L"ZQ_PictureBox")) {
        if (GetPropW(hwnd, L"ZQ_PictureBoxHasBgColor"))
            return static_cast<int>(ZQ_PropInt(hwnd, L"ZQ_PictureBoxBgColor"));
        return static_cast<int>(g_zqwinSelfDrawActive ? g_zqwinClientBgColor : RGB(45, 45, 48));
    }
    // A colour set at run time is newer than the design's.
    std::map<HWND, COLORREF>::const_iterator set = g_controlBgColors.find(hwnd);
    if (set != g_controlBgColors.end())
        return static_cast<int>(set->second);
    return static_cast<int>(ZQ_PropInt(hwnd, L"ZQ_BgColor"));
}

int ZQ_GetTextColor(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) ? static_cast<int>(ZQ_PropInt(hwnd, L"ZQ_TextColor")) : 0;
}

int ZQ_SetBgColor(intptr_t hwnd, int colour)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? ZQ_SetBgColor(window, colour) : colour;
}

int ZQ_SetBgColor(intptr_t hwnd, const std::wstring &colour)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? ZQ_SetBgColor(window, colour) : 0;
}

int ZQ_SetTextColor(intptr_t hwnd, int colour)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? ZQ_SetTextColor(window, colour) : colour;
}

int ZQ_SetTextColor(intptr_t hwnd, const std::wstring &colour)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? ZQ_SetTextColor(window, colour) : 0;
}

int ZQ_GetBgColor(intptr_t hwnd)
{
    return ZQ_GetBgColor(ZQ_IntToWindow(hwnd));
}

int ZQ_GetTextColor(intptr_t hwnd)
{
    return ZQ_GetTextColor(ZQ_IntToWindow(hwnd));
}

// ---------- Fonts ----------
// The window's current font, or the fallback the caller describes.
static LOGFONTW ZQ_CurrentLogFont(HWND hwnd, bool *hasFont)
{
    LOGFONTW lf = {};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    *hasFont = font && GetObjectW(font, sizeof(lf), &lf) == sizeof(lf);
    if (!*hasFont) {
        lf = LOGFONTW();
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy(lf.lfFaceName, L"\u5b8b\u4f53");
    }
    return lf;
}

static void ZQ_ApplyLogFont(HWND hwnd, const LOGFONTW &lf)
{
    HFONT font = CreateFontIndirectW(&lf);
    if (!font)
        return;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    std::map<HWND, HFONT>::iterator old = g_hwndFontMap.find(hwnd);
    if (old != g_hwndFontMap.end() && old->second && old->second != font)
        DeleteObject(old->second);
    g_hwndFontMap[hwnd] = font;
}

static int ZQ_WindowDpiY(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(hwnd, dc);
    return dpi > 0 ? dpi : 96;
}

void ZQ_SetFontName(HWND hwnd, const std::wstring &face)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    bool hasFont = false;
    LOGFONTW lf = ZQ_CurrentLogFont(hwnd, &hasFont);
    wcsncpy(lf.lfFaceName, face.substr(0, 31).c_str(), 31);
    lf.lfFaceName[31] = L'\0';
    ZQ_ApplyLogFont(hwnd, lf);
}

std::wstring ZQ_GetFontName(HWND hwnd)
{
    bool hasFont = false;
    const LOGFONTW lf = hwnd ? ZQ_CurrentLogFont(hwnd, &hasFont) : LOGFONTW();
    return hasFont ? std::wstring(lf.lfFaceName) : std::wstring(L"\u5b8b\u4f53");
}

// Points to the font height at the window's screen DPI: 12 points at 96 DPI is -16.
void ZQ_SetFontSize(HWND hwnd, int points)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    bool hasFont = false;
    LOGFONTW lf = ZQ_CurrentLogFont(hwnd, &hasFont);
    lf.lfHeight = -static_cast<LONG>(std::lround(points * ZQ_WindowDpiY(hwnd) / 72.0));
    lf.lfWidth = 0;
    ZQ_ApplyLogFont(hwnd, lf);
}

int ZQ_GetFontSize(HWND hwnd)
{
    bool hasFont = false;
    if (!hwnd)
        return 9;
    const LOGFONTW lf = ZQ_CurrentLogFont(hwnd, &hasFont);
    if (!hasFont)
        return 9;
    const int points = -static_cast<int>(std::lround(lf.lfHeight * 72.0 / ZQ_WindowDpiY(hwnd)));
    return points > 0 ? points : 9;
}

// The current font's description, or false when the window has no font of its own.
static bool ZQ_ReadFont(HWND hwnd, LOGFONTW *lf)
{
    bool hasFont = false;
    *lf = hwnd ? ZQ_CurrentLogFont(hwnd, &hasFont) : LOGFONTW();
    return hasFont;
}

void ZQ_SetFontBold(HWND hwnd, bool bold)
{
    LOGFONTW lf;
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_ReadFont(hwnd, &lf);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    ZQ_ApplyLogFont(hwnd, lf);
}

bool ZQ_IsFontBold(HWND hwnd)
{
    LOGFONTW lf;
    return ZQ_ReadFont(hwnd, &lf) && lf.lfWeight >= FW_BOLD;
}

void ZQ_SetFontItalic(HWND hwnd, bool italic)
{
    LOGFONTW lf;
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_ReadFont(hwnd, &lf);
    lf.lfItalic = italic ? TRUE : FALSE;
    ZQ_ApplyLogFont(hwnd, lf);
}

bool ZQ_IsFontItalic(HWND hwnd)
{
    LOGFONTW lf;
    return ZQ_ReadFont(hwnd, &lf) && lf.lfItalic != 0;
}

// ---------- Tooltips ----------
// One tooltip control serves the whole process; every window with a tip is one of its tools.
static HWND g_zqTooltip = NULL;

static TOOLINFOW ZQ_ToolFor(HWND hwnd)
{
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(hwnd) ? GetParent(hwnd) : hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    return tool;
}

void ZQ_SetTooltip(HWND hwnd, const std::wstring &text)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    wchar_t *old = static_cast<wchar_t *>(GetPropW(hwnd, L"ZQ_Tooltip"));
    RemovePropW(hwnd, L"ZQ_Tooltip");
    if (!text.empty()) {
        wchar_t *copy = new wchar_t[text.size() + 1];
        wcscpy(copy, text.c_str());
        SetPropW(hwnd, L"ZQ_Tooltip", copy);
    }
    if (!g_zqTooltip || !IsWindow(g_zqTooltip)) {
        HWND owner = GetAncestor(hwnd, GA_ROOT);
        g_zqTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL,
                                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      owner ? owner : hwnd, NULL, GetModuleHandleW(NULL), NULL);
        if (g_zqTooltip)
            SetWindowPos(g_zqTooltip, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (g_zqTooltip) {
        TOOLINFOW tool = ZQ_ToolFor(hwnd);
        SendMessageW(g_zqTooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        if (!text.empty()) {
            tool.lpszText = static_cast<wchar_t *>(GetPropW(hwnd, L"ZQ_Tooltip"));
            SendMessageW(g_zqTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            SendMessageW(g_zqTooltip, TTM_SETMAXTIPWIDTH, 0, 400);
        }
    }
    delete[] old;
}

std::wstring ZQ_GetTooltip(HWND hwnd)
{
    const wchar_t *text = hwnd ? static_cast<const wchar_t *>(GetPropW(hwnd, L"ZQ_Tooltip")) : NULL;
    return text ? std::wstring(text) : std::wstring();
}

// ---------- Alignment, wrapping, size ----------
// Static and edit controls share the two alignment bits: left 0, centre 1, right 2.
void ZQ_SetTextAlign(HWND hwnd, int align)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_CENTER | SS_RIGHT);
    if (align == 1)
        style |= SS_CENTER;
    else if (align == 2)
        style |= SS_RIGHT;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    InvalidateRect(hwnd, NULL, TRUE);
}

void ZQ_SetTextAlign(HWND hwnd, const std::wstring &align)
{
    if (align == L"\u5de6\u5bf9\u9f50" || align == L"left")
        ZQ_SetTextAlign(hwnd, 0);
    else if (align == L"\u5c45\u4e2d" || align == L"\u5c45\u4e2d\u5bf9\u9f50" || align == L"center")
        ZQ_SetTextAlign(hwnd, 1);
    else if (align == L"\u53f3\u5bf9\u9f50" || align == L"right")
        ZQ_SetTextAlign(hwnd, 2);
}

void ZQ_SetWordWrap(HWND hwnd, bool wrap)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      wrap ? style & ~static_cast<LONG_PTR>(WS_HSCROLL) : style | WS_HSCROLL);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ZQ_SetAutoSize(HWND hwnd, bool autoSize)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_AutoSize", autoSize ? 1 : 0);
    if (!autoSize)
        return;
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : NULL;
    RECT rect = {0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), length, &rect, DT_CALCRECT | DT_NOPREFIX);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    SetWindowPos(hwnd, NULL, 0, 0, rect.right - rect.left + 4, rect.bottom - rect.top + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------- Read-only and password ----------
void ZQ_SetReadOnly(HWND hwnd, bool readOnly)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    if (ZQ_ClassIs(hwnd, L"ZQ_D2DEdit"))
        SendMessageW(hwnd, ZQ_STD_D2D_WM_READONLY, readOnly ? 1 : 0, 0);
    else
        SendMessageW(hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void ZQ_SetPasswordMode(HWND hwnd, bool password)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    if (ZQ_ClassIs(hwnd, L"ZQ_D2DEdit")) {
        SendMessageW(hwnd, ZQ_STD_D2D_WM_PASSMODE, password ? 1 : 0, 0);
        if (password)
            SendMessageW(hwnd, ZQ_STD_D2D_WM_PASSCHAR, L'*', 0);
        InvalidateRect(hwnd, NULL, FALSE);
        return;
    }
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      password ? style | ES_PASSWORD : style & ~static_cast<LONG_PTR>(ES_PASSWORD));
    SendMessageW(hwnd, EM_SETPASSWORDCHAR, password ? L'*' : 0, 0);
    InvalidateRect(hwnd, NULL, TRUE);
}

bool ZQ_GetPasswordMode(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return false;
    if (ZQ_ClassIs(hwnd, L"ZQ_D2DEdit"))
        return SendMessageW(hwnd, ZQ_STD_D2D_WM_GETPASSMODE, 0, 0) != 0;
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_PASSWORD) != 0;
}

void ZQ_SetPasswordChar(HWND hwnd, const std::wstring &character)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const wchar_t c = character.empty() ? L'\0' : character[0];
    if (ZQ_ClassIs(hwnd, L"ZQ_D2DEdit")) {
        SendMessageW(hwnd, ZQ_STD_D2D_WM_PASSCHAR, c, 0);
        if (c)
            SendMessageW(hwnd, ZQ_STD_D2D_WM_PASSMODE, 1, 0);
        InvalidateRect(hwnd, NULL, FALSE);
        return;
    }
    if (c)
        SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | ES_PASSWORD);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SendMessageW(hwnd, EM_SETPASSWORDCHAR, c, 0);
    // Clearing the character keeps the style (the edit would drop it).
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    InvalidateRect(hwnd, NULL, TRUE);
}

std::wstring ZQ_GetPasswordChar(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return std::wstring();
    const wchar_t c = static_cast<wchar_t>(
        ZQ_ClassIs(hwnd, L"ZQ_D2DEdit") ? SendMessageW(hwnd, ZQ_STD_D2D_WM_GETPASSCHAR, 0, 0)
                                        : SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0));
    return c ? std::wstring(1, c) : std::wstring();
}

// ---------- Control icons ----------
void ZQ_SetWindowIcon(HWND hwnd, const std::wstring &iconPath);
void ZQ_SetPropText(HWND hwnd, const wchar_t *name, const std::wstring &text);
std::wstring ZQ_PropText(HWND hwnd, const wchar_t *name);

// A button shows the image scaled into it (the window procedure draws it); other windows take
// it as their window icon.
void ZQ_SetControlIcon(HWND hwnd, const std::wstring &imagePath)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropText(hwnd, L"ZQ_IconPath", imagePath);
    if (!ZQ_ClassIs(hwnd, L"BUTTON")) {
        ZQ_SetWindowIcon(hwnd, imagePath);
        return;
    }
    std::map<HWND, HBITMAP>::iterator old = g_buttonImages.find(hwnd);
    if (old != g_buttonImages.end()) {
        if (old->second)
            DeleteObject(old->second);
        g_buttonImages.erase(old);
    }
    RemovePropW(hwnd, L"ZQ_ButtonImageIsBackground");
    if (ZQ_ButtonType(hwnd) != BS_OWNERDRAW) {
        ZQ_MakeButtonOwnerDrawn(hwnd);
        SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (!imagePath.empty()) {
        RECT client = {0, 0, 0, 0};
        GetClientRect(hwnd, &client);
        const int w = (std::max)(1, static_cast<int>(client.right - client.left) - 8);
        const int h = (std::max)(1, static_cast<int>(client.bottom - client.top) - 8);
        if (HBITMAP bitmap = ZQ_LoadImageToBitmapScaled(imagePath, w, h))
            g_buttonImages[hwnd] = bitmap;
    }
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ZQ_SetControlIcon(intptr_t hwnd, const std::wstring &imagePath)
{
    ZQ_SetControlIcon(ZQ_IntToWindow(hwnd), imagePath);
}

// ---------- Drawing canvas switches (the canvas class is written when a design uses one) ----------
void ZQ_DrawCanvas_SetAntialias(HWND canvas, bool antialias)
{
    if (!canvas || !ZQ_ClassIs(canvas, L"ZQ_DrawCanvas"))
        return;
    ZQ_SetPropInt(canvas, L"ZQ_DcAa", antialias ? 1 : 0);
    InvalidateRect(canvas, NULL, FALSE);
}

bool ZQ_DrawCanvas_GetAntialias(HWND canvas)
{
    return canvas && ZQ_ClassIs(canvas, L"ZQ_DrawCanvas") && ZQ_PropInt(canvas, L"ZQ_DcAa") != 0;
}

void ZQ_DrawCanvas_Invalidate(HWND canvas)
{
    if (canvas && IsWindow(canvas))
        InvalidateRect(canvas, NULL, FALSE);
}

// ============================================================
// The ZQWin skin
// ============================================================
static COLORREF ZQ_ZqwinLvHdrBgOf(HWND list)
{
    if (GetPropW(list, L"ZQ_LvHdrBgSet"))
        return static_cast<COLORREF>(ZQ_PropInt(list, L"ZQ_LvHdrBg"));
    std::map<HWND, COLORREF>::const_iterator bg = g_controlBgColors.find(list);
    return bg != g_controlBgColors.end() ? bg->second : RGB(45, 45, 48);
}

static COLORREF ZQ_ZqwinLvHdrFgOf(HWND list)
{
    if (GetPropW(list, L"ZQ_LvHdrFgSet"))
        return static_cast<COLORREF>(ZQ_PropInt(list, L"ZQ_LvHdrFg"));
    std::map<HWND, COLORREF>::const_iterator fg = g_controlTextColors.find(list);
    return fg != g_controlTextColors.end() ? fg->second : RGB(210, 210, 215);
}

static LRESULT CALLBACK ZQ_ZqwinListHeaderSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR id, DWORD_PTR list)
{
    if (message == WM_ERASEBKGND && g_zqwinSelfDrawActive) {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(ZQ_ZqwinLvHdrBgOf(reinterpret_cast<HWND>(list)));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ZQ_ZqwinListHeaderSubclass, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

static void ZQ_ZqwinAttachListHeaderSubclass(HWND header, HWND list)
{
    if (g_zqwinSelfDrawActive && header)
        SetWindowSubclass(header, ZQ_ZqwinListHeaderSubclass, ZQ_LV_HDR_SUBCLASS_ID,
                          reinterpret_cast<DWORD_PTR>(list));
}

// Custom drawing of the skin's list views and their headers; -1 when the notification is not
// one this function draws.
static LRESULT ZQ_ZqwinListViewNmCustomDraw(LPARAM lParam)
{
    NMHDR *header = reinterpret_cast<NMHDR *>(lParam);
    if (!g_zqwinSelfDrawActive || !header || header->code != NM_CUSTOMDRAW)
        return -1;
    const std::wstring senderClass = ZQ_ClassNameOf(header->hwndFrom);
    if (_wcsicmp(senderClass.c_str(), L"SysHeader32") == 0) {
        NMCUSTOMDRAW *cd = reinterpret_cast<NMCUSTOMDRAW *>(lParam);
        HWND list = GetParent(header->hwndFrom);
        if (cd->dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (cd->dwDrawStage != CDDS_ITEMPREPAINT)
            return CDRF_DODEFAULT;
        HBRUSH brush = CreateSolidBrush(ZQ_ZqwinLvHdrBgOf(list));
        FillRect(cd->hdc, &cd->rc, brush);
        DeleteObject(brush);
        wchar_t text[256] = {0};
        HDITEMW item = {};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(header->hwndFrom, HDM_GETITEMW, cd->dwItemSpec, reinterpret_cast<LPARAM>(&item));
        RECT textRect = cd->rc;
        textRect.left += 6;
        textRect.right -= 6;
        UINT align = DT_LEFT;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
            align = DT_RIGHT;
        else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
            align = DT_CENTER;
        SetBkMode(cd->hdc, TRANSPARENT);
        SetTextColor(cd->hdc, ZQ_ZqwinLvHdrFgOf(list));
        DrawTextW(cd->hdc, text, -1, &textRect,
                  align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(60, 60, 66));
        HGDIOBJ oldPen = SelectObject(cd->hdc, pen);
        MoveToEx(cd->hdc, cd->rc.right - 1, cd->rc.top, NULL);
        LineTo(cd->hdc, cd->rc.right - 1, cd->rc.bottom);
        SelectObject(cd->hdc, oldPen);
        DeleteObject(pen);
        return CDRF_SKIPDEFAULT;
    }
    if (senderClass.find(L"SysListView") == std::wstring::npos)
        return -1;
    NMLVCUSTOMDRAW *cd = reinterpret_cast<NMLVCUSTOMDRAW *>(lParam);
    HWND list = header->hwndFrom;
    std::map<HWND, COLORREF>::const_iterator bg = g_controlBgColors.find(list);
    std::map<HWND, COLORREF>::const_iterator fg = g_controlTextColors.find(list);
    COLORREF back = bg != g_controlBgColors.end() ? bg->second : g_zqwinClientBgColor;
    COLORREF fore = fg != g_controlTextColors.end() ? fg->second : RGB(190, 190, 195);
    const DWORD stage = cd->nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (stage == CDDS_ITEMPREPAINT || stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const int row = static_cast<int>(cd->nmcd.dwItemSpec);
        if (ListView_GetItemState(list, row, LVIS_SELECTED) & LVIS_SELECTED) {
            back = RGB(0, 122, 204);
            fore = RGB(255, 255, 255);
        }
        cd->clrText = fore;
        cd->clrTextBk = back;
        return stage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYSUBITEMDRAW : CDRF_NEWFONT;
    }
    return -1;
}

// The skin's check controls keep their state in "ZQ_ZqwinCheckState": the button type of an
// owner-drawn button cannot also say check box.
static void ZQ_ZqwinOdWriteCheckState(HWND button, int state)
{
    ZQ_WriteCheckState(button, state);
}

static std::wstring ZQ_ZqwinRadioGroupOf(HWND button)
{
    const wchar_t *group = static_cast<const wchar_t *>(GetPropW(button, L"ZQ_ZqwinRadioGroup"));
    return group ? std::wstring(group) : std::wstring();
}

static void ZQ_ZqwinOdApplyClick(HWND button)
{
    const int kind = static_cast<int>(ZQ_PropInt(button, L"ZQ_ZqwinOdKind"));
    const int state = static_cast<int>(ZQ_PropInt(button, L"ZQ_ZqwinCheckState"));
    int next = state;
    if (kind == ZQ_ZQWIN_OD_3STATE) {
        next = state == 0 ? 1 : state == 1 ? 2 : 0;
    } else if (kind == ZQ_ZQWIN_OD_RADIO) {
        next = 1;
        HWND parent = GetParent(button);
        const std::wstring group = ZQ_ZqwinRadioGroupOf(button);
        for (HWND sibling = parent ? GetWindow(parent, GW_CHILD) : NULL; sibling;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            if (sibling == button || ZQ_PropInt(sibling, L"ZQ_ZqwinOdKind") != ZQ_ZQWIN_OD_RADIO
                || ZQ_ZqwinRadioGroupOf(sibling) != group)
                continue;
            ZQ_ZqwinOdWriteCheckState(sibling, 0);
            InvalidateRect(sibling, NULL, TRUE);
        }
    } else {
        next = state == 1 ? 0 : 1;
    }
    ZQ_ZqwinOdWriteCheckState(button, next);
    InvalidateRect(button, NULL, TRUE);
    SetFocus(button);
    SendMessageW(GetParent(button), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

static LRESULT CALLBACK ZQ_ZqwinOdCheckSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    switch (message) {
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        ZQ_ZqwinOdApplyClick(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !(lParam & (1 << 30))) {
            ZQ_ZqwinOdApplyClick(hwnd);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, ZQ_ZqwinOdCheckSubclass, id);
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

static void ZQ_ZqwinAttachOdSubclass(HWND button)
{
    if (button)
        SetWindowSubclass(button, ZQ_ZqwinOdCheckSubclass, ZQ_ZQWIN_OD_CHECK_SUBCLASS_ID, 0);
}

static COLORREF ZQ_ButtonFaceOf(HWND button)
{
    std::map<HWND, COLORREF>::const_iterator bg = g_controlBgColors.find(button);
    if (bg != g_controlBgColors.end())
        return bg->second;
    return g_zqwinSelfDrawActive ? g_zqwinClientBgColor : GetSysColor(COLOR_BTNFACE);
}

static LRESULT CALLBACK ZQ_ZqwinPushOdEraseSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                                    LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_ERASEBKGND && !GetPropW(hwnd, L"ZQ_DropDownMenu")) {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(ZQ_ButtonFaceOf(hwnd));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ZQ_ZqwinPushOdEraseSubclass, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

static void ZQ_ZqwinEnsurePushOwnerDrawEraseSubclass(HWND button)
{
    if (!button || GetPropW(button, L"ZQ_PushOdEraseHook") || !ZQ_IsZqwinOwnerDrawPush(button)
        || GetPropW(button, L"ZQ_DropDownMenu"))
        return;
    ZQ_SetPropInt(button, L"ZQ_PushOdEraseHook", 1);
    SetWindowSubclass(button, ZQ_ZqwinPushOdEraseSubclass, ZQ_ZQWIN_PUSH_OD_ERASE_SUBCLASS_ID, 0);
}

static COLORREF ZQ_ZqwinOdTextColour(HWND button, bool disabled)
{
    if (disabled)
        return RGB(128, 128, 128);
    std::map<HWND, COLORREF>::const_iterator fg = g_controlTextColors.find(button);
    return fg != g_controlTextColors.end() ? fg->second : RGB(204, 204, 204);
}

// Draws an owner-drawn check box or radio button of the skin; false when it is not one.
static bool ZQ_ZqwinDrawOwnerDrawCheckOrRadio(const DRAWITEMSTRUCT *dis)
{
    if (!g_zqwinSelfDrawActive || !dis || dis->CtlType != ODT_BUTTON)
        return false;
    HWND button = dis->hwndItem;
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW)
        return false;
    int kind = static_cast<int>(ZQ_PropInt(button, L"ZQ_ZqwinOdKind"));
    if (kind == 0) {
        const LONG_PTR type = style & BS_TYPEMASK;
        kind = type == BS_AUTOCHECKBOX ? 1 : type == BS_AUTO3STATE ? 2 : type == BS_AUTORADIOBUTTON ? 3 : 0;
    }
    if (kind < 1 || kind > 3)
        return false;
    const int state = static_cast<int>(ZQ_PropInt(button, L"ZQ_ZqwinCheckState"));
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    HDC dc = dis->hDC;
    RECT item = dis->rcItem;
    HBRUSH fill = CreateSolidBrush(g_zqwinClientBgColor);
    FillRect(dc, &item, fill);
    DeleteObject(fill);

    const int itemHeight = item.bottom - item.top;
    int box = (std::min)(itemHeight - 4, 18);
    if (box < 12)
        box = itemHeight > 4 ? itemHeight - 4 : itemHeight;
    box = (std::max)(box, 10);
    const bool right = (style & BS_RIGHTBUTTON) != 0;
    RECT boxRect;
    boxRect.left = right ? item.right - 4 - box : item.left + 4;
    boxRect.right = boxRect.left + box;
    boxRect.top = item.top + (itemHeight - box) / 2;
    boxRect.bottom = boxRect.top + box;
    UINT frame = DFCS_FLAT | (kind == 3 ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK);
    if (state == 1)
        frame |= DFCS_CHECKED;
    if (disabled)
        frame |= DFCS_INACTIVE;
    if (dis->itemState & ODS_SELECTED)
        frame |= DFCS_PUSHED;
    DrawFrameControl(dc, &boxRect, DFC_BUTTON, frame);
    const COLORREF textColour = ZQ_ZqwinOdTextColour(button, disabled);
    if (kind == 2 && state == 2) {
        // The system's three-state frame shows checked and indeterminate swapped on some
        // systems: the indeterminate mark is a line of our own.
        std::map<HWND, COLORREF>::const_iterator fg = g_controlTextColors.find(button);
        HBRUSH mark = CreateSolidBrush(fg != g_controlTextColors.end() ? fg->second
                                                                        : RGB(200, 200, 200));
        const int middle = boxRect.top + box / 2;
        RECT line = {boxRect.left + 4, middle - 1, boxRect.right - 4, middle + 1};
        FillRect(dc, &line, mark);
        DeleteObject(mark);
    }
    wchar_t text[256] = {0};
    GetWindowTextW(button, text, 256);
    RECT textRect = item;
    if (right)
        textRect.right = boxRect.left - 4;
    else
        textRect.left = boxRect.right + 4;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    DrawTextW(dc, text, -1, &textRect,
              (right ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return true;
}

static bool ZQ_ValidColour(intptr_t value)
{
    return value > 0 && value <= 0xFFFFFF;
}

// A group box's frame in `border`, its line broken by the title, which stands on `titleBackground`
// in `textColour` in the box's font; the area inside is not filled. Both looks paint it.
static void ZQ_PaintGroupBox(HDC dc, HWND box, const RECT &item, COLORREF border,
                             COLORREF titleBackground, COLORREF textColour)
{
    wchar_t title[256] = {0};
    GetWindowTextW(box, title, 256);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : NULL;
    RECT measure = {item.left + 12, item.top + 2, item.right - 12, item.top + 26};
    DrawTextW(dc, title, -1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int titleWidth = title[0] ? measure.right - measure.left : 0;
    const int titleHeight = measure.bottom - measure.top;
    const int lineY = item.top + 8 + titleHeight / 2;
    const int left = item.left + 2, right = item.right - 3, bottom = item.bottom - 3;
    const int spanStart = item.left + 12, spanEnd = spanStart + titleWidth + 10;

    HPEN pen = CreatePen(PS_SOLID, 1, border);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (spanStart - 4 > left) {
        MoveToEx(dc, left, lineY, NULL);
        LineTo(dc, spanStart - 4, lineY);
    }
    if (spanEnd + 4 < right) {
        MoveToEx(dc, spanEnd + 4, lineY, NULL);
        LineTo(dc, right, lineY);
    }
    MoveToEx(dc, right, lineY, NULL);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    LineTo(dc, left, lineY);
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    if (title[0]) {
        RECT titleBox = {spanStart - 2, lineY - (titleHeight + 4) / 2, spanEnd + 2,
                         lineY - (titleHeight + 4) / 2 + titleHeight + 4};
        HBRUSH brush = CreateSolidBrush(titleBackground);
        FillRect(dc, &titleBox, brush);
        DeleteObject(brush);
        RECT textRect = titleBox;
        textRect.left = spanStart + 2;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColour);
        DrawTextW(dc, title, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

// A group box drawn in any mode: a frame line broken by the title; the area is not filled.
static bool ZQ_ZqwinDrawOwnerDrawGroupBox(const DRAWITEMSTRUCT *dis)
{
    if (!dis || dis->CtlType != ODT_BUTTON)
        return false;
    HWND box = dis->hwndItem;
    const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
    if ((style & (BS_OWNERDRAW | BS_GROUPBOX)) != (BS_OWNERDRAW | BS_GROUPBOX))
        return false;
    const intptr_t bgProp = ZQ_PropInt(box, L"ZQ_BgColor");
    const intptr_t borderProp = ZQ_PropInt(box, L"ZQ_BorderColor");
    const COLORREF background = ZQ_ValidColour(bgProp) ? static_cast<COLORREF>(bgProp)
                                                       : g_zqwinClientBgColor;
    const COLORREF border = ZQ_ValidColour(borderProp) ? static_cast<COLORREF>(borderProp)
                                                       : RGB(80, 80, 88);
    const COLORREF textColour = ZQ_ZqwinOdTextColour(box, (dis->itemState & ODS_DISABLED) != 0);
    ZQ_PaintGroupBox(dis->hDC, box, dis->rcItem, border, background, textColour);
    return true;
}

// Which of the three caption buttons of the skin's main window the mouse is over. The window
// gets no mouse moves once the mouse is over a child, so a timer keeps looking while one is hot.
static void ZQ_ZqwinUpdateCaptionHot(HWND hwnd, int x, int y, bool fromTimer)
{
    if (!g_zqwinSelfDrawActive || !hwnd || hwnd != g_hWndMain)
        return;
    if (fromTimer) {
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        x = cursor.x;
        y = cursor.y;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    const int captionHeight = ZQ_ScaleY(hwnd, 40);
    const int buttonWidth = ZQ_ScaleX(hwnd, 46);
    int hot = 0;
    if (y >= 0 && y < captionHeight && x < client.right) {
        const int firstLeft = client.right - 3 * buttonWidth;
        if (x >= firstLeft + 2 * buttonWidth)
            hot = 3;
        else if (x >= firstLeft + buttonWidth)
            hot = 2;
        else if (x >= firstLeft)
            hot = 1;
    }
    if (hot != g_zqwinCaptionHot) {
        g_zqwinCaptionHot = hot;
        RECT strip = {0, 0, client.right, captionHeight};
        InvalidateRect(hwnd, &strip, TRUE);
    }
    if (hot != 0)
        SetTimer(hwnd, ZQ_ZQWIN_CAPTION_HOT_TIMER_ID, 50, NULL);
    else
        KillTimer(hwnd, ZQ_ZQWIN_CAPTION_HOT_TIMER_ID);
}
