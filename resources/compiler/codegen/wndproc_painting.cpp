// ============================================================
// Main window painting and skin
// ============================================================
// What the main window procedure does for the look of the window and its buttons: the
// background with the self-drawn title bar of the skin, owner-drawn push buttons, the colour
// messages and hit testing of borderless windows.
// The glyph of a caption button of the self-drawn title bar, anti-aliased: 1 minimise, 2
// maximise (restore when zoomed), anything else close.
static void ZQ_ZqwinDrawCaptionGlyphGdip(HDC hdc, int left, int top, int right, int bottom,
                                         int idx, BOOL zoomed)
{
    // Drawing through GDI+ needs GdiplusStartup to have run before the first paint.
    Gdiplus::Graphics graphics(hdc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // With the half-pixel offset, whole coordinates lie on pixel edges instead of pixel centres,
    // which decides how the thin strokes are smoothed.
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::Pen pen(Gdiplus::Color(235, 204, 204, 204), 1.35f);
    // Dividing as floats keeps the exact middle: a button from 0 to 47 has its centre at 23.5, not
    // 23.
    const Gdiplus::REAL cx = (Gdiplus::REAL)(left + right) / 2.0f;
    const Gdiplus::REAL cy = (Gdiplus::REAL)(top + bottom) / 2.0f;
    if (idx == 1) {
        graphics.DrawLine(&pen, cx - 5.0f, cy, cx + 5.0f, cy);
    } else if (idx == 2) {
        // Restore is two overlapping outlines, the second 2 pixels further left and 2 lower than
        // the first.
        if (zoomed) {
            graphics.DrawRectangle(&pen, cx - 1.5f, cy - 2.5f, 4.5f, 4.5f);
            graphics.DrawRectangle(&pen, cx - 3.5f, cy - 0.5f, 4.5f, 4.5f);
        } else {
            graphics.DrawRectangle(&pen, cx - 5.0f, cy - 5.0f, 10.0f, 10.0f);
        }
    } else {
        graphics.DrawLine(&pen, cx - 4.8f, cy - 4.8f, cx + 4.8f, cy + 4.8f);
        graphics.DrawLine(&pen, cx - 4.8f, cy + 4.8f, cx + 4.8f, cy - 4.8f);
    }
}

// Scales each channel by a percentage, rounding down: below 100 darkens, above 100 lightens. 192
// at 85 gives 163. 255 at 112 would give 285, which RGB would cut to the byte 29, so the result is
// capped at 255.
static COLORREF ZQ_PaintScaleColor(COLORREF color, int percent)
{
    const int r = std::min(255, GetRValue(color) * percent / 100);
    const int g = std::min(255, GetGValue(color) * percent / 100);
    const int b = std::min(255, GetBValue(color) * percent / 100);
    return RGB(r, g, b);
}

// A rough brightness from 0 (black) to 765 (white), with all channels weighted alike.
static int ZQ_PaintColorSum(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color);
}

// FillRect leaves out the right and bottom edges of the rectangle, so two areas that share a
// coordinate do not overlap. It takes the brush as an argument, so nothing has to be selected back
// before the brush is deleted.
static void ZQ_PaintFill(HDC hdc, const RECT &rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// LineTo does not draw the end point, so a caller that wants the last pixel passes a coordinate
// one further.
static void ZQ_PaintLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x1, y1, NULL);
    LineTo(hdc, x2, y2);
    // A pen must not be deleted while it is selected in a DC, so the old one goes back first.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// RoundRect takes the full width and height of the corner ellipse, hence a diameter and not a
// radius. The selected brush fills the shape and the selected pen draws its border.
static void ZQ_PaintRoundRect(HDC hdc, const RECT &rect, int diameter, COLORREF fill,
                              COLORREF border)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, border);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    RoundRect(hdc, rect.left, rect.top, rect.right, rect.bottom, diameter, diameter);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// A negative height asks for a character height, a positive one for a cell height that includes
// internal leading. The caller owns the font and must delete it once it is no longer selected.
static HFONT ZQ_PaintFont(int height, int weight, const wchar_t *face)
{
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

// WM_ERASEBKGND of the main window; always handled.
static LRESULT ZQ_MainWnd_EraseBackground(HWND hwnd, HDC hdc)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Only the main window gets the skin. Any other window, and the main window without the skin,
    // goes on to the registered background, then the brush, then the system colour.
    if (g_zqwinSelfDrawActive && hwnd == g_hWndMain) {
        // Text colour and background mode change below; the saved state gives the caller its DC
        // back as it was.
        const int saved = SaveDC(hdc);
        // The same 40 and 46 stand in the hit test and in both click handlers below. Change them
        // together, or the buttons will react somewhere other than where they are drawn.
        const int th = ZQ_ScaleY(hwnd, 40);
        const int bw = ZQ_ScaleX(hwnd, 46);
        const RECT title = {0, 0, rc.right, th};
        const RECT body = {0, th, rc.right, rc.bottom};
        ZQ_PaintFill(hdc, title, g_zqwinTitleBarColor);
        ZQ_PaintFill(hdc, body, g_zqwinClientBgColor);
        HBRUSH edge = CreateSolidBrush(RGB(70, 70, 74));
        FrameRect(hdc, &rc, edge);
        // A second frame one pixel further in makes the window edge two pixels thick.
        const RECT inner = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
        FrameRect(hdc, &inner, edge);
        DeleteObject(edge);

        // The application badge: a rounded blue square with "ZQ".
        const int side = ZQ_ScaleX(hwnd, 16);
        const int bx = ZQ_ScaleX(hwnd, 8);
        // Centres the badge in the title band: unscaled, (40 - 16) / 2 puts its top at 12.
        const int by = (th - side) / 2;
        const int corner = ZQ_ScaleX(hwnd, 6);
        RECT badge = {bx, by, bx + side, by + side};
        HBRUSH badgeBrush = CreateSolidBrush(RGB(0, 122, 204));
        // A region made this way leaves out its last column and row, so one pixel is added on both
        // sides to cover the whole badge.
        HRGN badgeRegion = CreateRoundRectRgn(badge.left, badge.top, badge.right + 1,
                                              badge.bottom + 1, corner, corner);
        if (badgeRegion) {
            FillRgn(hdc, badgeRegion, badgeBrush);
            DeleteObject(badgeRegion);
        } else {
            FillRect(hdc, &badge, badgeBrush);
        }
        DeleteObject(badgeBrush);
        // Otherwise DrawTextW would paint a box in the background colour behind the letters.
        SetBkMode(hdc, TRANSPARENT);
        HFONT badgeFont = ZQ_PaintFont(-8, FW_BOLD, L"Consolas");
        HGDIOBJ oldFont = SelectObject(hdc, badgeFont);
        SetTextColor(hdc, RGB(255, 255, 255));
        DrawTextW(hdc, L"ZQ", -1, &badge, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

        HFONT titleFont = ZQ_PaintFont(-14, FW_NORMAL, L"Microsoft YaHei UI");
        SelectObject(hdc, titleFont);
        SetTextColor(hdc, RGB(204, 204, 204));
        // The text starts right of the badge, which unscaled ends at 8 + 16 = 24, and stops at the
        // first caption button. DrawTextW clips a longer title there.
        RECT titleText = {ZQ_ScaleX(hwnd, 36), 0, rc.right - 3 * bw, th};
        DrawTextW(hdc, g_zqwinWndTitle.c_str(), -1, &titleText,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The title font replaced the badge font directly, so oldFont is still the DC's first
        // font. Selecting it releases the title font, and both can then be deleted.
        SelectObject(hdc, oldFont);
        DeleteObject(badgeFont);
        DeleteObject(titleFont);

        // Minimise, maximise or restore, close.
        for (int i = 0; i < 3; ++i) {
            // Buttons are laid out from the right edge: with a width of 800 and bw 46 they span
            // 662 to 708, 708 to 754 and 754 to 800.
            const RECT button = {rc.right - (3 - i) * bw, 0, rc.right - (2 - i) * bw, th};
            // The hot index counts from 1, like the glyph index; a value outside 1 to 3 highlights
            // nothing. The fill must come before the glyph, which is drawn over it.
            if (g_zqwinCaptionHot == i + 1)
                ZQ_PaintFill(hdc, button, i == 2 ? RGB(232, 17, 35) : RGB(60, 60, 64));
            ZQ_ZqwinDrawCaptionGlyphGdip(hdc, button.left, button.top, button.right,
                                         button.bottom, i + 1, IsZoomed(hwnd));
        }
        RestoreDC(hdc, saved);
        return 1;
    }
    // A registered background wins over a plain brush for the same window. Returning 1 tells
    // Windows that the background is already erased.
    if (g_windowBackgrounds.count(hwnd)) {
        ZQ_DrawWindowBackground(hwnd, hdc);
        return 1;
    }
    const auto brush = g_windowBgBrushes.find(hwnd);
    if (brush != g_windowBgBrushes.end() && brush->second) {
        FillRect(hdc, &rc, brush->second);
        return 1;
    }
    // FillRect accepts a system colour index plus one in place of a brush; the one keeps index 0
    // from looking like a null handle.
    FillRect(hdc, &rc, (HBRUSH)(COLOR_BTNFACE + 1));
    return 1;
}

// The visual-styles push-button background, through uxtheme.dll loaded once at run time; false
// when visual styles are off or unavailable.
typedef HANDLE(WINAPI *ZQ_OpenThemeDataFn)(HWND, LPCWSTR);
// These types must match the exports of uxtheme.dll in calling convention and parameters, since
// the calls go through raw pointers and the linker cannot check them. HANDLE takes the place of
// HTHEME.
typedef HRESULT(WINAPI *ZQ_DrawThemeBackgroundFn)(HANDLE, HDC, int, int, const RECT *,
                                                  const RECT *);
typedef HRESULT(WINAPI *ZQ_CloseThemeDataFn)(HANDLE);
typedef BOOL(WINAPI *ZQ_IsThemeActiveFn)(void);

static bool ZQ_PaintThemedPushButton(HWND button, HDC hdc, const RECT &rect, int state)
{
    static ZQ_OpenThemeDataFn openTheme = NULL;
    static ZQ_DrawThemeBackgroundFn drawBackground = NULL;
    static ZQ_CloseThemeDataFn closeTheme = NULL;
    static ZQ_IsThemeActiveFn themeActive = NULL;
    static bool resolved = false;
    if (!resolved) {
        // Set before loading, so a missing library or export is not looked up again at each paint.
        // The library stays loaded because the static pointers lead into it.
        resolved = true;
        HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
        if (uxtheme) {
            openTheme = reinterpret_cast<ZQ_OpenThemeDataFn>(
                reinterpret_cast<void *>(GetProcAddress(uxtheme, "OpenThemeData")));
            drawBackground = reinterpret_cast<ZQ_DrawThemeBackgroundFn>(
                reinterpret_cast<void *>(GetProcAddress(uxtheme, "DrawThemeBackground")));
            closeTheme = reinterpret_cast<ZQ_CloseThemeDataFn>(
                reinterpret_cast<void *>(GetProcAddress(uxtheme, "CloseThemeData")));
            themeActive = reinterpret_cast<ZQ_IsThemeActiveFn>(
                reinterpret_cast<void *>(GetProcAddress(uxtheme, "IsThemeActive")));
        }
    }
    // The pointers are kept, but whether styles are active is asked at each call, so turning them
    // on or off shows at the next paint.
    if (!openTheme || !drawBackground || !closeTheme || !themeActive || !themeActive())
        return false;
    // Opened and closed within one paint, so no theme handle is held across a theme change.
    HANDLE theme = openTheme(button, L"BUTTON");
    if (!theme)
        return false;
    drawBackground(theme, hdc, 1, state, &rect, NULL);
    closeTheme(theme);
    return true;
}

// WM_DRAWITEM of the main window and of the secondary windows: TRUE when the item was drawn
// here.
static BOOL ZQ_MainWnd_DrawItem(HWND hwnd, LPDRAWITEMSTRUCT pDIS)
{
    (void)hwnd;
    if (!pDIS)
        return FALSE;
    if (ZQ_ZqwinDrawOwnerDrawCheckOrRadio(pDIS))
        return TRUE;
    if (pDIS->CtlType != ODT_BUTTON)
        return FALSE;
    HWND hButton = pDIS->hwndItem;
    // This runs at each draw of the button, so it has to cope with being called repeatedly for the
    // same window.
    ZQ_ZqwinEnsurePushOwnerDrawEraseSubclass(hButton);
    RECT client;
    GetClientRect(hButton, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    HBITMAP picture = NULL;
    // The cache is asked first; the path is loaded only when there is no bitmap for this button.
    // The bitmap keeps the size the button had at loading, and the drawing below stretches it if
    // the button has since been resized.
    const auto cached = g_buttonImages.find(hButton);
    if (cached != g_buttonImages.end())
        picture = cached->second;
    const wchar_t *bgPath = (const wchar_t *)GetPropW(hButton, L"ZQ_BgImage");
    const bool hasBgPath = bgPath && bgPath[0];
    if (!picture && hasBgPath) {
        // A failed load is tried again at the next paint.
        picture = ZQ_LoadImageToBitmapStretch(bgPath, width, height);
        if (picture)
            g_buttonImages[hButton] = picture;
    }
    // Decides between stretching the picture over the whole button and centring it at its own
    // size. A path counts as a background even when the bitmap came from the cache.
    const bool pictureIsBackground
        = hasBgPath || GetPropW(hButton, L"ZQ_ButtonImageIsBackground") != NULL;
    // Asked with count, because operator[] would insert an entry and the button would count as
    // coloured from then on.
    const bool hasBg = g_controlBgColors.count(hButton) != 0;
    const bool hasFg = g_controlTextColors.count(hButton) != 0;
    const HANDLE alignProp = GetPropW(hButton, L"ZQ_ButtonTextAlign");
    const LONG_PTR style = GetWindowLongPtrW(hButton, GWL_STYLE);
    // The button types are numbers within the mask, not separate bits, so the masked value has to
    // be compared as a whole.
    const bool ownerDraw = (style & BS_TYPEMASK) == BS_OWNERDRAW;
    // The property holds the radius plus one, so that 0 can mean "not set": 1 is an explicit
    // radius of 0, and 9 is a radius of 8.
    const int radiusProp = (int)(INT_PTR)GetPropW(hButton, L"ZQ_ButtonCornerRadius");
    // A button with nothing of its own to show is left to the caller.
    if (!picture && !hasBg && !hasFg && !alignProp && !ownerDraw && radiusProp == 0)
        return FALSE;

    wchar_t text[256] = {0};
    GetWindowTextW(hButton, text, 256);
    // Asked before any painting, so that no push-button face lands on an item drawn there.
    if (ZQ_ZqwinDrawOwnerDrawGroupBox(pDIS))
        return TRUE;

    HDC hdc = pDIS->hDC;
    SelectClipRgn(hdc, NULL);
    const bool pressed = (pDIS->itemState & ODS_SELECTED) != 0;
    const bool disabled = (pDIS->itemState & ODS_DISABLED) != 0;
    const bool focused = (pDIS->itemState & ODS_FOCUS) != 0;
    const bool defaultButton = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // The area for the text, 4 pixels inside the button. A pressed button shifts it by one pixel
    // to look pushed in.
    RECT content = client;
    InflateRect(&content, -4, -4);
    if (pressed)
        OffsetRect(&content, 1, 1);

    COLORREF textColor = hasFg ? g_controlTextColors[hButton] : GetSysColor(COLOR_BTNTEXT);
    // Without the skin the face comes from the button's own colour, else from visual styles, else
    // from the classic raised or sunken edge.
    if (!g_zqwinSelfDrawActive) {
        if (hasBg) {
            COLORREF fill = g_controlBgColors[hButton];
            if (pressed)
                fill = ZQ_PaintScaleColor(fill, 85);
            ZQ_PaintFill(hdc, client, fill);
            // The border is derived from the fill after any darkening: a channel of 200 becomes
            // 170 when pressed, and its border 122.
            HBRUSH border = CreateSolidBrush(ZQ_PaintScaleColor(fill, 72));
            FrameRect(hdc, &client, border);
            DeleteObject(border);
        } else if (!ZQ_PaintThemedPushButton(hButton, hdc, client,
                                             disabled ? 4
                                                 : pressed ? 3
                                                 : defaultButton ? 5
                                                 : 1)) {
            // The brush belongs to the system and must not be deleted, unlike the border brush
            // above.
            FillRect(hdc, &client, GetSysColorBrush(pressed ? COLOR_3DSHADOW : COLOR_BTNFACE));
            DrawEdge(hdc, &client, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        }
        // Disabled grey overrides a text colour set for the button.
        if (disabled)
            textColor = GetSysColor(COLOR_GRAYTEXT);
    } else {
        const COLORREF base = hasBg ? g_controlBgColors[hButton] : RGB(192, 192, 192);
        const COLORREF face = pressed ? ZQ_PaintScaleColor(base, 85) : base;
        // A missing property gives -1 here and is raised to 0, which means square corners.
        const int radius = std::max(0, std::min(64, radiusProp - 1));
        // The diameter may not exceed either side: radius 8 gives 16, but on a button 100 by 12 it
        // is cut to 12. The minimum of 2 is applied last and wins.
        int diameter = std::min(std::min(2 * radius, width), height);
        diameter = std::max(2, diameter);
        HWND parent = GetParent(hButton);
        // The parent's colour fills the corners outside a rounded shape, so that they blend into
        // what lies behind the button.
        const COLORREF parentColor = g_controlBgColors.count(parent)
            ? g_controlBgColors[parent]
            : (g_zqwinSelfDrawActive ? g_zqwinClientBgColor : RGB(192, 192, 192));
        const COLORREF border
            = disabled ? RGB(100, 100, 100) : ZQ_PaintScaleColor(face, 72);
        // Direct children of the main window and buttons of the owner-draw type get the gradient
        // and bevel; the rest get a flat face with a plain frame.
        const bool fullRect = (g_zqwinSelfDrawActive && parent == g_hWndMain) || ownerDraw;
        if (fullRect) {
            if (radius > 0) {
                ZQ_PaintFill(hdc, client, parentColor);
                ZQ_PaintRoundRect(hdc, client, diameter, face, border);
            } else {
                if (pressed) {
                    ZQ_PaintFill(hdc, client, face);
                } else {
                    // The face is slightly lighter than the base: 192 becomes 207 at the ends of
                    // the gradient and 215 at its peak.
                    const COLORREF top = ZQ_PaintScaleColor(base, 108);
                    const COLORREF bottom = ZQ_PaintScaleColor(base, 112);
                    // This object is destroyed at the end of the block, so GDI+ has finished with
                    // the DC before the GDI lines of the bevel are drawn.
                    Gdiplus::Graphics graphics(hdc);
                    // A gradient needs two different points, so a height of 0 is taken as 1.
                    Gdiplus::LinearGradientBrush gradient(
                        Gdiplus::Point(0, 0), Gdiplus::Point(0, height > 0 ? height : 1),
                        Gdiplus::Color(255, GetRValue(top), GetGValue(top), GetBValue(top)),
                        Gdiplus::Color(255, GetRValue(bottom), GetGValue(bottom),
                                       GetBValue(bottom)));
                    // The second colour is reached at 55 percent of the height; from there the
                    // gradient runs back to the first colour at the bottom.
                    gradient.SetBlendTriangularShape(0.55f, 1.0f);
                    graphics.FillRectangle(&gradient, 0, 0, width, height);
                }
                const int r = client.right - 1;
                const int b = client.bottom - 1;
                // Light and dark change places when pressed, which turns the raised bevel into a
                // sunken one.
                const COLORREF light = pressed ? RGB(128, 128, 128)
                    : disabled                 ? RGB(200, 200, 200)
                                               : RGB(255, 255, 255);
                const COLORREF dark = pressed ? RGB(200, 200, 200)
                    : disabled                ? RGB(160, 160, 160)
                                              : RGB(128, 128, 128);
                ZQ_PaintLine(hdc, 0, 0, r, 0, light);
                ZQ_PaintLine(hdc, 0, 0, 0, b, light);
                // The one added to the end includes the last pixel that LineTo leaves out. The
                // light lines stop short of the top right and bottom left corners, so both belong
                // to the dark side.
                ZQ_PaintLine(hdc, r, 0, r, b + 1, dark);
                ZQ_PaintLine(hdc, 0, b, r + 1, b, dark);
                if (defaultButton) {
                    RECT ring = client;
                    InflateRect(&ring, -3, -3);
                    HBRUSH blue = CreateSolidBrush(RGB(0, 120, 215));
                    FrameRect(hdc, &ring, blue);
                    DeleteObject(blue);
                }
            }
        } else if (radius > 0) {
            ZQ_PaintFill(hdc, client, parentColor);
            // One pixel more each way, as for the badge, so the fill reaches the outline drawn
            // below.
            HRGN region = CreateRoundRectRgn(0, 0, width + 1, height + 1, diameter, diameter);
            HBRUSH faceBrush = CreateSolidBrush(face);
            if (region) {
                FillRgn(hdc, region, faceBrush);
                DeleteObject(region);
            } else {
                FillRect(hdc, &client, faceBrush);
            }
            DeleteObject(faceBrush);
            HPEN pen = CreatePen(PS_SOLID, 1, border);
            HGDIOBJ oldPen = SelectObject(hdc, pen);
            // The face is already filled, so the null brush lets RoundRect draw only the outline.
            // It is a stock object and is not deleted.
            HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
            RoundRect(hdc, 0, 0, width, height, diameter, diameter);
            SelectObject(hdc, oldBrush);
            SelectObject(hdc, oldPen);
            DeleteObject(pen);
        } else {
            ZQ_PaintFill(hdc, client, face);
            HBRUSH frame = CreateSolidBrush(disabled ? RGB(160, 160, 160)
                                                : pressed ? RGB(128, 128, 128)
                                                          : RGB(120, 120, 120));
            FrameRect(hdc, &client, frame);
            DeleteObject(frame);
        }
        if (disabled)
            textColor = RGB(128, 128, 128);
    }

    // Drawn after the face, so the face stays visible around a smaller centred picture, while a
    // background picture covers it together with its border.
    if (picture) {
        BITMAP info = {};
        GetObjectW(picture, sizeof(info), &info);
        HDC memory = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(memory, picture);
        SetStretchBltMode(hdc, HALFTONE);
        if (pictureIsBackground) {
            StretchBlt(hdc, 0, 0, width, height, memory, 0, 0, info.bmWidth, info.bmHeight,
                       SRCCOPY);
        } else {
            // A picture larger than the button gets a negative offset and loses the same amount on
            // both sides: 100 wide on a button of 80 starts at -10.
            const int x = (width - info.bmWidth) / 2;
            const int y = (height - info.bmHeight) / 2;
            StretchBlt(hdc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth,
                       info.bmHeight, SRCCOPY);
        }
        // The bitmap has to leave the memory DC before that is deleted. It stays in g_buttonImages
        // for the next paint, so it is not deleted here.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    // A button with a picture shows its text only when an alignment has been set.
    if (text[0] && (!picture || alignProp)) {
        HFONT font = (HFONT)SendMessageW(hButton, WM_GETFONT, 0, 0);
        // WM_GETFONT returns null for a control that uses the system font. The font belongs to the
        // control and is only borrowed here.
        HGDIOBJ oldFont = SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, textColor);
        // 1 is left and 3 is right; any other value, and a missing property, centres the text.
        const int align = (int)(INT_PTR)alignProp;
        UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        RECT textRect = content;
        if (align == 1) {
            format |= DT_LEFT;
        } else if (align == 3) {
            format |= DT_RIGHT;
        } else {
            format |= DT_CENTER;
            OffsetRect(&textRect, -1, 0);
        }
        DrawTextW(hdc, text, -1, &textRect, format);
        SelectObject(hdc, oldFont);
    }
    // DrawFocusRect inverts pixels, so a second call on the same place would erase the rectangle.
    // The face has been painted afresh above, so one call shows it.
    if (!g_zqwinSelfDrawActive && focused) {
        RECT focus = client;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
    SelectClipRgn(hdc, NULL);
    return TRUE;
}

// The WM_CTLCOLOR* messages of the main window: the brush of the control's background.
static LRESULT ZQ_MainWnd_CtlColor(HWND hwnd, UINT msg, HDC dc, HWND hCtrl)
{
    const bool skinMain = g_zqwinSelfDrawActive && hwnd == g_hWndMain;
    const auto bg = g_controlBgColors.find(hCtrl);
    const auto fg = g_controlTextColors.find(hCtrl);
    const bool hasBg = bg != g_controlBgColors.end();
    const bool hasFg = fg != g_controlTextColors.end();
    const auto brush = g_windowBgBrushes.find(hCtrl);
    const bool hasBrush = brush != g_windowBgBrushes.end() && brush->second;
    // Owner-drawn buttons under the skin get their colours here, except those carrying the
    // ZQ_ZqwinOdKind property, which go through the general rules below.
    if (msg == WM_CTLCOLORBTN && g_zqwinSelfDrawActive) {
        wchar_t cls[32] = {0};
        GetClassNameW(hCtrl, cls, 32);
        const LONG_PTR style = GetWindowLongPtrW(hCtrl, GWL_STYLE);
        if (lstrcmpiW(cls, L"BUTTON") == 0 && (style & BS_TYPEMASK) == BS_OWNERDRAW
            && !GetPropW(hCtrl, L"ZQ_ZqwinOdKind")) {
            SetBkColor(dc, hasBg ? bg->second : RGB(192, 192, 192));
            SetTextColor(dc, hasFg ? fg->second : GetSysColor(COLOR_BTNTEXT));
            return hasBrush ? (LRESULT)brush->second : (LRESULT)GetSysColorBrush(COLOR_3DFACE);
        }
    }
    // Used only for the contrast check below; the colour given to the DC is set separately.
    const COLORREF background = hasBg ? bg->second
        : skinMain                    ? g_zqwinClientBgColor
                                      : GetSysColor(COLOR_BTNFACE);
    if (hasFg) {
        // For example, text of 250, 250, 250 (750) on 240, 240, 240 (720) is replaced, but on 30,
        // 30, 30 (90) it stays.
        COLORREF text = fg->second;
        // Light text on a light background would vanish.
        if (ZQ_PaintColorSum(text) > 600 && ZQ_PaintColorSum(background) > 400)
            text = GetSysColor(COLOR_WINDOWTEXT);
        SetTextColor(dc, text);
    } else {
        SetTextColor(dc, skinMain ? RGB(204, 204, 204) : RGB(0, 0, 0));
    }
    // A colour without a brush falls through to the defaults below, which set the background
    // colour again so that it goes with the brush they return.
    if (hasBg) {
        SetBkColor(dc, bg->second);
        if (hasBrush)
            return (LRESULT)brush->second;
    }
    if (skinMain && g_zqwinClientBgBrush) {
        SetBkColor(dc, g_zqwinClientBgColor);
        return (LRESULT)g_zqwinClientBgBrush;
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
}

// WM_NCHITTEST of a borderless window; false leaves it to the default hit test.
static bool ZQ_MainWnd_NcHitTest(HWND hwnd, LPARAM lParam, LRESULT *result)
{
    // A window that is not in the map and one stored as false are treated alike.
    const auto borderless = g_windowBorderless.find(hwnd);
    if (borderless == g_windowBorderless.end() || !borderless->second)
        return false;
    // These macros keep the sign; coordinates are negative on a monitor left of or above the
    // primary one. The message carries screen coordinates, hence the conversion that follows.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &pt);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int border = 8;
    const bool skinMain = g_zqwinSelfDrawActive && hwnd == g_hWndMain;
    const bool inTitle = skinMain && pt.y < ZQ_ScaleY(hwnd, 40);
    // Tested before the resize borders, so the top right corner belongs to the close button.
    // HTCLIENT makes clicks arrive as ordinary client mouse messages.
    if (inTitle && pt.x >= rc.right - 3 * ZQ_ScaleX(hwnd, 46)) {
        *result = HTCLIENT;
        return true;
    }
    const auto resizable = g_windowBorderResizable.find(hwnd);
    if (resizable != g_windowBorderResizable.end() && resizable->second) {
        const bool left = pt.x < border;
        const bool right = pt.x >= rc.right - border;
        const bool top = pt.y < border;
        const bool bottom = pt.y >= rc.bottom - border;
        LRESULT hit = HTNOWHERE;
        // Corners come first because a point in a corner also meets the test for a single side.
        // Within the title band the sides do not resize: unscaled, (3, 3) is the top left corner,
        // but (3, 20) matches nothing here and goes on to the drag test.
        if (top && left)
            hit = HTTOPLEFT;
        else if (top && right)
            hit = HTTOPRIGHT;
        else if (bottom && left)
            hit = HTBOTTOMLEFT;
        else if (bottom && right)
            hit = HTBOTTOMRIGHT;
        else if (left && !inTitle)
            hit = HTLEFT;
        else if (right && !inTitle)
            hit = HTRIGHT;
        else if (top)
            hit = HTTOP;
        else if (bottom)
            hit = HTBOTTOM;
        if (hit != HTNOWHERE) {
            *result = hit;
            return true;
        }
    }
    // A point on no child drags the window.
    HWND child = ChildWindowFromPoint(hwnd, pt);
    // The call returns the window itself for a point on no child, and null for a point outside it.
    // It also finds hidden and disabled children, so the window cannot be dragged by the place
    // they occupy.
    if (!child || child == hwnd) {
        *result = HTCAPTION;
        return true;
    }
    return false;
}

// The skin's caption buttons on a left click in the title band: minimise, maximise or restore,
// close (posted, so that the close query runs). True when a button was hit.
static bool ZQ_MainWnd_SkinCaptionClick(HWND hwnd, LPARAM lParam)
{
    if (!g_zqwinSelfDrawActive || hwnd != g_hWndMain)
        return false;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int bw = ZQ_ScaleX(hwnd, 46);
    const int first = rc.right - 3 * bw;
    // The test for bw also keeps the division below from dividing by zero.
    if (y < 0 || y >= ZQ_ScaleY(hwnd, 40) || x < first || bw <= 0)
        return false;
    // With a width of 800 and bw 46, first is 662, so a click at 710 gives 48 / 46 = 1, the
    // maximise button.
    const int index = (x - first) / bw;
    if (index == 0)
        ShowWindow(hwnd, SW_MINIMIZE);
    else if (index == 1)
        ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
    else
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return true;
}

// A double click on the title band left of the caption buttons toggles maximise.
static bool ZQ_MainWnd_SkinTitleDoubleClick(HWND hwnd, LPARAM lParam)
{
    if (!g_zqwinSelfDrawActive || hwnd != g_hWndMain)
        return false;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Leaving out the buttons keeps a quick double click on one of them from also toggling the
    // window size.
    if (y < 0 || y >= ZQ_ScaleY(hwnd, 40) || x >= rc.right - 3 * ZQ_ScaleX(hwnd, 46))
        return false;
    ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
    return true;
}
