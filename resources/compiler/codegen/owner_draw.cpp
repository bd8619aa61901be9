// ============================================================
// Owner-drawn labels ("ZQ_OwnerDrawLabel")
// ============================================================
// A label keeps its text in g_labelTexts, not as window text, and paints itself off-screen:
// background (gradient, image, colour or what lies behind it), border, text effects and text,
// then one copy to the window, so that a text change does not flicker. Its looks are window
// properties whose values are stored as the property's handle value.
std::map<HWND, std::wstring> g_labelTexts;
const wchar_t *g_ownerDrawLabelClassName = L"ZQ_OwnerDrawLabel";
static bool g_ownerDrawLabelClassRegistered = false;

// Defined after the background and skin globals they read.
bool ZQ_OwnerDrawLabel_FillUnderlayFromRoot(HWND label, HDC memory, int width, int height);
void ZQ_OwnerDrawLabel_InvalidateRootBgCache(HWND label);

static intptr_t ZQ_LabelProp(HWND hwnd, const wchar_t *name)
{
    return (intptr_t)GetPropW(hwnd, name);
}

static bool ZQ_LabelHas(HWND hwnd, const wchar_t *name)
{
    return GetPropW(hwnd, name) != NULL;
}

// A positive property, else the default.
static int ZQ_LabelPositive(HWND hwnd, const wchar_t *name, int fallback)
{
    const intptr_t value = ZQ_LabelProp(hwnd, name);
    return value > 0 ? (int)value : fallback;
}

// An effect colour: 0 (black) and the invalid colour count as absent.
static COLORREF ZQ_LabelEffectColor(HWND hwnd, const wchar_t *name, COLORREF fallback)
{
    const COLORREF colour = (COLORREF)ZQ_LabelProp(hwnd, name);
    return colour == 0 || colour == CLR_INVALID ? fallback : colour;
}

static void ZQ_LabelFill(HDC dc, const RECT &area, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

static void ZQ_LabelGradient(HDC dc, int width, int height, COLORREF from, COLORREF to,
                             bool vertical)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = 0;
    vertices[0].y = 0;
    vertices[0].Red = (COLOR16)(GetRValue(from) << 8);
    vertices[0].Green = (COLOR16)(GetGValue(from) << 8);
    vertices[0].Blue = (COLOR16)(GetBValue(from) << 8);
    vertices[1].x = width;
    vertices[1].y = height;
    vertices[1].Red = (COLOR16)(GetRValue(to) << 8);
    vertices[1].Green = (COLOR16)(GetGValue(to) << 8);
    vertices[1].Blue = (COLOR16)(GetBValue(to) << 8);
    GRADIENT_RECT part = {0, 1};
    GradientFill(dc, vertices, 2, &part, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Stretches a bitmap over the whole label.
static void ZQ_LabelStretchBitmap(HDC dc, HBITMAP bitmap, int width, int height)
{
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

// The shell renders an SVG file where it can (not every system has the factory).
static bool ZQ_LabelDrawSvg(HDC dc, const std::wstring &path, int width, int height)
{
    IShellItemImageFactory *factory = NULL;
    if (FAILED(SHCreateItemFromParsingName(path.c_str(), NULL, __uuidof(IShellItemImageFactory),
                                           (void **)&factory))
        || !factory)
        return false;
    SIZE size = {width, height};
    HBITMAP bitmap = NULL;
    if (FAILED(factory->GetImage(size, SIIGBF_RESIZETOFIT | SIIGBF_BIGGERSIZEOK, &bitmap)))
        factory->GetImage(size, SIIGBF_RESIZETOFIT, &bitmap);
    factory->Release();
    if (!bitmap)
        return false;
    ZQ_LabelStretchBitmap(dc, bitmap, width, height);
    DeleteObject(bitmap);
    return true;
}

static bool ZQ_LabelDrawImage(HDC dc, const std::wstring &image, int width, int height)
{
    const std::wstring path = ZQ_ResolveResourcePath(image);
    if (g_gdiplusToken != 0) {
        Gdiplus::Image picture(path.c_str());
        if (picture.GetLastStatus() == Gdiplus::Ok && picture.GetWidth() > 0) {
            Gdiplus::Graphics graphics(dc);
            graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
            graphics.DrawImage(&picture, 0, 0, width, height);
            return true;
        }
    }
    if (path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".svg") == 0
        && ZQ_LabelDrawSvg(dc, path, width, height))
        return true;
    HBITMAP bitmap = (HBITMAP)LoadImageW(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!bitmap)
        return false;
    ZQ_LabelStretchBitmap(dc, bitmap, width, height);
    DeleteObject(bitmap);
    return true;
}

// The parent's pixels behind the label, when the parent does not clip its children.
static bool ZQ_LabelCopyParentPixels(HWND label, HDC dc, int width, int height)
{
    HWND parent = GetParent(label);
    if (!parent || (GetWindowLongPtrW(parent, GWL_STYLE) & WS_CLIPCHILDREN))
        return false;
    HDC parentDc = GetDC(parent);
    if (!parentDc)
        return false;
    POINT origin = {0, 0};
    MapWindowPoints(label, parent, &origin, 1);
    BitBlt(dc, 0, 0, width, height, parentDc, origin.x, origin.y, SRCCOPY);
    ReleaseDC(parent, parentDc);
    return true;
}

// What lies behind the label: the top-level window's background, else the parent's pixels,
// else the parent's brushes.
static void ZQ_LabelUnderlay(HWND hwnd, HDC dc, const RECT &area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (ZQ_OwnerDrawLabel_FillUnderlayFromRoot(hwnd, dc, width, height))
        return;
    HWND parent = GetParent(hwnd);
    if (ZQ_LabelCopyParentPixels(hwnd, dc, width, height))
        return;
    HBRUSH brush = parent ? (HBRUSH)SendMessageW(parent, WM_CTLCOLORDLG, (WPARAM)dc, (LPARAM)hwnd)
                          : NULL;
    if (!brush && parent)
        brush = (HBRUSH)GetClassLongPtrW(parent, GCLP_HBRBACKGROUND);
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &area, brush);
}

static void ZQ_LabelBackground(HWND hwnd, HDC dc, const RECT &area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const bool hasColour = ZQ_LabelHas(hwnd, L"ZQ_HasBgColor");
    const COLORREF colour = (COLORREF)ZQ_LabelProp(hwnd, L"ZQ_BgColor");
    const bool gradient = ZQ_LabelHas(hwnd, L"ZQ_HasBgColor2");
    const COLORREF from = hasColour ? colour : GetSysColor(COLOR_BTNFACE);
    const COLORREF to = (COLORREF)ZQ_LabelProp(hwnd, L"ZQ_BgColor2");
    const bool vertical = ZQ_LabelProp(hwnd, L"ZQ_BgGradientDir") == 1;
    const wchar_t *image = (const wchar_t *)GetPropW(hwnd, L"ZQ_BgImage");
    if (image && *image) {
        if (gradient)
            ZQ_LabelGradient(dc, width, height, from, to, vertical);
        else
            ZQ_LabelUnderlay(hwnd, dc, area);
        if (!ZQ_LabelDrawImage(dc, image, width, height) && hasColour)
            ZQ_LabelFill(dc, area, colour);
    } else if (gradient) {
        ZQ_LabelGradient(dc, width, height, from, to, vertical);
    } else if (!hasColour) {
        ZQ_LabelUnderlay(hwnd, dc, area);
    } else {
        ZQ_LabelFill(dc, area, colour);
    }
}

static void ZQ_LabelLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, NULL);
    LineTo(dc, x2, y2);
}

static void ZQ_LabelBorder(HWND hwnd, HDC dc, const RECT &area)
{
    const int style = (int)ZQ_LabelProp(hwnd, L"ZQ_BorderStyle");
    const int sides = ZQ_LabelPositive(hwnd, L"ZQ_BorderSides", 15);
    if (style <= 0)
        return;
    const COLORREF colour = ZQ_LabelHas(hwnd, L"ZQ_HasBorderColor")
        ? (COLORREF)ZQ_LabelProp(hwnd, L"ZQ_BorderColor")
        : GetSysColor(COLOR_3DSHADOW);
    const int penWidth = ZQ_LabelPositive(hwnd, L"ZQ_BorderWidth", 1);
    const int radius = ZQ_LabelPositive(hwnd, L"ZQ_BorderRadius", 0);
    const int penStyle = style == 4 ? PS_DASH : style == 5 ? PS_DOT : style == 6 ? PS_DASHDOT : PS_SOLID;
    const bool all = (sides & 15) == 15;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (radius > 0 && all && g_gdiplusToken != 0) {
        Gdiplus::Graphics graphics(dc);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::Pen pen(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)),
                         (Gdiplus::REAL)penWidth);
        const int d = 2 * radius;
        Gdiplus::GraphicsPath path;
        path.AddArc(width - d - 1, 0, d, d, 270, 90);
        path.AddArc(width - d - 1, height - d - 1, d, d, 0, 90);
        path.AddArc(0, height - d - 1, d, d, 90, 90);
        path.AddArc(0, 0, d, d, 180, 90);
        path.CloseFigure();
        graphics.DrawPath(&pen, &path);
        return;
    }
    if (radius <= 0 && (style == 2 || style == 3)) {
        RECT edge = area;
        DrawEdge(dc, &edge, style == 2 ? EDGE_SUNKEN : EDGE_ETCHED, BF_RECT);
        return;
    }
    const bool partial = !all && radius <= 0;
    HPEN pen = CreatePen(penStyle, partial ? 1 : penWidth, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    if (radius > 0 && all) {
        RoundRect(dc, 0, 0, width, height, 2 * radius, 2 * radius);
    } else if (radius > 0) {
        // Some sides only: straight lines between the corner tangents.
        if (sides & 1)
            ZQ_LabelLine(dc, radius, 0, width - radius, 0);
        if (sides & 2)
            ZQ_LabelLine(dc, radius, height - 1, width - radius, height - 1);
        if (sides & 4)
            ZQ_LabelLine(dc, 0, radius, 0, height - radius);
        if (sides & 8)
            ZQ_LabelLine(dc, width - 1, radius, width - 1, height - radius);
    } else if (all) {
        Rectangle(dc, 0, 0, width, height);
    } else {
        // Each chosen side as border-width one-pixel lines stepping inwards.
        for (int i = 0; i < penWidth; ++i) {
            if (sides & 1)
                ZQ_LabelLine(dc, 0, i, width, i);
            if (sides & 2)
                ZQ_LabelLine(dc, 0, height - 1 - i, width, height - 1 - i);
            if (sides & 4)
                ZQ_LabelLine(dc, i, 0, i, height);
            if (sides & 8)
                ZQ_LabelLine(dc, width - 1 - i, 0, width - 1 - i, height);
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

static void ZQ_LabelDrawAt(HDC dc, const std::wstring &text, const RECT &area, int dx, int dy,
                           COLORREF colour, UINT format)
{
    RECT shifted = area;
    OffsetRect(&shifted, dx, dy);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), (int)text.size(), &shifted, format);
}

static COLORREF ZQ_LabelMix(COLORREF a, COLORREF b, int weight)
{
    return RGB((GetRValue(a) * weight + GetRValue(b) * (255 - weight)) / 255,
               (GetGValue(a) * weight + GetGValue(b) * (255 - weight)) / 255,
               (GetBValue(a) * weight + GetBValue(b) * (255 - weight)) / 255);
}

static void ZQ_LabelText(HWND hwnd, HDC dc, const RECT &area)
{
    std::wstring &stored = g_labelTexts[hwnd];
    if (stored.empty()) {
        const int length = GetWindowTextLengthW(hwnd);
        if (length > 0) {
            std::vector<wchar_t> buffer((size_t)length + 1, L'\0');
            GetWindowTextW(hwnd, buffer.data(), length + 1);
            stored = buffer.data();
        }
    }
    const std::wstring text = stored;
    if (text.empty())
        return;
    const COLORREF colour = ZQ_LabelHas(hwnd, L"ZQ_HasTextColor")
        ? (COLORREF)ZQ_LabelProp(hwnd, L"ZQ_TextColor")
        : GetSysColor(COLOR_WINDOWTEXT);
    SetBkMode(dc, TRANSPARENT);
    HFONT font = (HFONT)GetPropW(hwnd, L"ZQ_LabelFont");
    HFONT temporary = NULL;
    if (!font)
        font = temporary = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                       DEFAULT_PITCH, L"Microsoft YaHei UI");
    HGDIOBJ oldFont = SelectObject(dc, font);

    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    UINT format = (style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER
        : (style & SS_TYPEMASK) == SS_RIGHT          ? DT_RIGHT
                                                     : DT_LEFT;
    format |= DT_NOPREFIX;
    const intptr_t vertical = ZQ_LabelProp(hwnd, L"ZQ_VerticalAlign");
    const bool wrap = ZQ_LabelHas(hwnd, L"ZQ_WordWrap");
    const bool ellipsis = ZQ_LabelHas(hwnd, L"ZQ_Ellipsis");
    const int padding = ZQ_LabelPositive(hwnd, L"ZQ_Padding", 2);
    RECT box = area;
    InflateRect(&box, -padding, -padding);
    UINT lines = wrap ? DT_WORDBREAK : DT_SINGLELINE;
    if (ellipsis)
        lines |= DT_END_ELLIPSIS;
    if (!wrap) {
        lines |= vertical == 0 ? DT_TOP : vertical == 2 ? DT_BOTTOM : DT_VCENTER;
    } else if (vertical != 0) {
        // Wrapped text is placed by its measured height.
        RECT measured = box;
        DrawTextW(dc, text.c_str(), (int)text.size(), &measured, format | DT_WORDBREAK | DT_CALCRECT);
        const int free = (box.bottom - box.top) - (measured.bottom - measured.top);
        if (free > 0)
            box.top += vertical == 2 ? free : free / 2;
    }
    const UINT effects = format | lines;

    if (ZQ_LabelHas(hwnd, L"ZQ_TextGlow")) {
        const COLORREF glow = ZQ_LabelEffectColor(hwnd, L"ZQ_TextGlowColor", RGB(255, 255, 0));
        for (int r = ZQ_LabelPositive(hwnd, L"ZQ_TextGlowSize", 3); r >= 1; --r) {
            const COLORREF mixed = ZQ_LabelMix(glow, colour, 255 / (r + 1));
            for (int dx = -r; dx <= r; ++dx) {
                for (int dy = -r; dy <= r; ++dy) {
                    if (dx * dx + dy * dy <= r * r)
                        ZQ_LabelDrawAt(dc, text, box, dx, dy, mixed, effects);
                }
            }
        }
    }
    if (ZQ_LabelHas(hwnd, L"ZQ_Text3D")) {
        const COLORREF deep = RGB(GetRValue(colour) > 80 ? GetRValue(colour) - 80 : 0,
                                  GetGValue(colour) > 80 ? GetGValue(colour) - 80 : 0,
                                  GetBValue(colour) > 80 ? GetBValue(colour) - 80 : 0);
        const int depth = ZQ_LabelPositive(hwnd, L"ZQ_Text3DDepth", 2);
        for (int i = 1; i <= depth; ++i)
            ZQ_LabelDrawAt(dc, text, box, i, i, deep, effects);
    }
    if (ZQ_LabelHas(hwnd, L"ZQ_TextShadow")) {
        const COLORREF shadow = ZQ_LabelEffectColor(hwnd, L"ZQ_TextShadowColor", RGB(128, 128, 128));
        const int ox = (int)ZQ_LabelProp(hwnd, L"ZQ_TextShadowOffsetX");
        const int oy = (int)ZQ_LabelProp(hwnd, L"ZQ_TextShadowOffsetY");
        const int blur = ZQ_LabelPositive(hwnd, L"ZQ_TextShadowBlur", 2);
        for (int i = 0; i < blur; ++i)
            ZQ_LabelDrawAt(dc, text, box, ox + i, oy + i, shadow, effects);
    }
    if (ZQ_LabelHas(hwnd, L"ZQ_TextStroke")) {
        const COLORREF stroke = ZQ_LabelEffectColor(hwnd, L"ZQ_TextStrokeColor", RGB(0, 0, 0));
        const int w = ZQ_LabelPositive(hwnd, L"ZQ_TextStrokeWidth", 1);
        for (int dx = -w; dx <= w; ++dx) {
            for (int dy = -w; dy <= w; ++dy) {
                if (dx != 0 || dy != 0)
                    ZQ_LabelDrawAt(dc, text, box, dx, dy, stroke, effects);
            }
        }
    }

    UINT mainFormat = effects;
    if (wrap && ellipsis) {
        RECT measured = box;
        DrawTextW(dc, text.c_str(), (int)text.size(), &measured, format | DT_WORDBREAK | DT_CALCRECT);
        if (measured.bottom - measured.top > box.bottom - box.top)
            mainFormat = format | DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER;
        else
            mainFormat = format | DT_WORDBREAK;
    }
    ZQ_LabelDrawAt(dc, text, box, 0, 0, colour, mainFormat);
    SelectObject(dc, oldFont);
    if (temporary)
        DeleteObject(temporary);
}

static void ZQ_OwnerDrawLabel_Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    RECT area = {0, 0, 0, 0};
    GetClientRect(hwnd, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (target && width > 0 && height > 0) {
        HDC memory = CreateCompatibleDC(target);
        HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        ZQ_LabelBackground(hwnd, memory, area);
        ZQ_LabelBorder(hwnd, memory, area);
        ZQ_LabelText(hwnd, memory, area);
        BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK OwnerDrawLabelWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCTW *create = (const CREATESTRUCTW *)lParam;
        g_labelTexts[hwnd] = create && create->lpszName ? create->lpszName : L"";
        break;
    }
    case WM_DESTROY:
        g_labelTexts.erase(hwnd);
        RemovePropW(hwnd, L"ZQ_LabelFont");
        delete[] (wchar_t *)GetPropW(hwnd, L"ZQ_BgImage");
        RemovePropW(hwnd, L"ZQ_BgImage");
        RemovePropW(hwnd, L"ZQ_MouseTracked");
        break;
    case WM_SETTEXT: {
        ZQ_OwnerDrawLabel_InvalidateRootBgCache(hwnd);
        g_labelTexts[hwnd] = lParam ? (const wchar_t *)lParam : L"";
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // On a transparent label a shorter text must not leave the old glyphs behind.
        HWND parent = GetParent(hwnd);
        if (parent)
            RedrawWindow(parent, NULL, NULL,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    case WM_GETTEXT: {
        const auto found = g_labelTexts.find(hwnd);
        wchar_t *buffer = (wchar_t *)lParam;
        if (found == g_labelTexts.end() || !buffer || wParam == 0)
            return 0;
        const size_t count = found->second.size() < wParam - 1 ? found->second.size() : wParam - 1;
        wmemcpy(buffer, found->second.c_str(), count);
        buffer[count] = L'\0';
        return (LRESULT)count;
    }
    case WM_GETTEXTLENGTH: {
        const auto found = g_labelTexts.find(hwnd);
        return found == g_labelTexts.end() ? 0 : (LRESULT)found->second.size();
    }
    case WM_SETFONT:
        SetPropW(hwnd, L"ZQ_LabelFont", (HANDLE)wParam);
        return 0;
    case WM_GETFONT:
        return (LRESULT)GetPropW(hwnd, L"ZQ_LabelFont");
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        ZQ_OwnerDrawLabel_Paint(hwnd);
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click is reported as one, not as a second press (as picture boxes do).
        ZQ_NotifyParent(hwnd, 0x0204, (LPARAM)hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ZQ_NotifyParent(hwnd, 0x0201, (LPARAM)hwnd);
        break;
    case WM_MOUSEMOVE:
        ZQ_TrackMouseEnter(hwnd);
        break;
    case WM_MOUSELEAVE:
        RemovePropW(hwnd, L"ZQ_MouseTracked");
        ZQ_NotifyParent(hwnd, 0x0203, (LPARAM)hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// ============================================================
// Group box and edit subclasses
// ============================================================
// The group box painter both looks share (appearance section).
static void ZQ_PaintGroupBox(HDC dc, HWND box, const RECT &item, COLORREF border,
                             COLORREF titleBackground, COLORREF textColour);

// Group boxes: the background in "ZQ_BgColor" (default RGB 240, 240, 240) and, with a
// "ZQ_BorderColor", a one-pixel frame of that colour with the title in its text colour
// ("ZQ_TextColor", the system's button text when absent) in place of the system's drawing. The
// controls placed in a group box are its children: what they send it goes on to the top-level
// window (a BUTTON keeps it).
LRESULT CALLBACK GroupBoxSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = (WNDPROC)GetPropW(hwnd, L"ZQ_OldGroupBoxProc");
    if (!old)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    LRESULT forwarded = 0;
    if (ZQ_ForwardToTopLevel(hwnd, msg, wParam, lParam, &forwarded))
        return forwarded;
    const bool ownerDrawn = (GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
    if (msg == WM_ERASEBKGND) {
        if (!ownerDrawn) {
            COLORREF background = (COLORREF)(intptr_t)GetPropW(hwnd, L"ZQ_BgColor");
            if (background == 0 || background == CLR_INVALID)
                background = RGB(240, 240, 240);
            RECT area;
            GetClientRect(hwnd, &area);
            ZQ_LabelFill((HDC)wParam, area, background);
        }
        return TRUE;
    }
    if (msg == WM_PAINT && !ownerDrawn) {
        const COLORREF border = (COLORREF)(intptr_t)GetPropW(hwnd, L"ZQ_BorderColor");
        if (border != 0 && border != CLR_INVALID) {
            COLORREF background = (COLORREF)(intptr_t)GetPropW(hwnd, L"ZQ_BgColor");
            if (background == 0 || background == CLR_INVALID)
                background = RGB(240, 240, 240);
            const HANDLE textProp = GetPropW(hwnd, L"ZQ_TextColor");
            const COLORREF textColour
                = textProp ? (COLORREF)(intptr_t)textProp : GetSysColor(COLOR_BTNTEXT);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT area;
            GetClientRect(hwnd, &area);
            ZQ_PaintGroupBox(dc, hwnd, area, border, background, textColour);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

// Single-line boxes carry the multi-line style so that the line can sit at the top, in the
// middle or at the bottom: the formatting rectangle is one line high, placed by the box's mode
// ("ZQ_SLEVerticalAlign" = mode + 1; centre when absent).
void SingleLineEdit_ApplyFormatRect(HWND edit)
{
    if (!(GetWindowLongPtrW(edit, GWL_STYLE) & ES_MULTILINE)) {
        SetWindowPos(edit, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(edit, NULL, TRUE);
        return;
    }
    int lineHeight = 1;
    HDC dc = GetDC(edit);
    if (dc) {
        HFONT font = (HFONT)SendMessageW(edit, WM_GETFONT, 0, 0);
        HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        lineHeight = metrics.tmHeight + metrics.tmExternalLeading + 4;
        if (lineHeight < 1)
            lineHeight = 1;
    }
    RECT area;
    GetClientRect(edit, &area);
    const int height = area.bottom - area.top;
    int mode = (int)(intptr_t)GetPropW(edit, L"ZQ_SLEVerticalAlign") - 1;
    if (mode < 0 || mode > 2)
        mode = 1;
    if (height > lineHeight) {
        const int top = mode == 0 ? 0 : mode == 2 ? height - lineHeight : (height - lineHeight) / 2;
        area.top = top;
        area.bottom = top + lineHeight;
    }
    SendMessageW(edit, EM_SETRECT, 0, (LPARAM)&area);
}

// Of the context-menu support library, which every designed program includes.
// A text box's vertical place of its line: 0 top, 1 centre, 2 bottom.
int ZQ_Edit_GetVerticalAlign(HWND hwnd)
{
    const intptr_t mode = hwnd ? (intptr_t)GetPropW(hwnd, L"ZQ_SLEVerticalAlign") - 1 : 1;
    return mode < 0 || mode > 2 ? 1 : (int)mode;
}

void ZQ_Edit_SetVerticalAlign(HWND hwnd, int mode)
{
    if (!hwnd || !IsWindow(hwnd) || mode < 0 || mode > 2)
        return;
    SetPropW(hwnd, L"ZQ_SLEVerticalAlign", (HANDLE)(uintptr_t)(mode + 1));
    SingleLineEdit_ApplyFormatRect(hwnd);
}

intptr_t ZQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int);
bool ZQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int);
void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int);

// Shows the menu bound to an edit ("ZQ_CtxMenuRootId"); false when none is bound.
static bool ZQ_EditShowBoundMenu(HWND hwnd, LPARAM lParam)
{
    const intptr_t root = (intptr_t)GetPropW(hwnd, L"ZQ_CtxMenuRootId");
    if (!root)
        return false;
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1)
        GetCursorPos(&at);
    HWND owner = GetParent(hwnd);
    const int chosen =
        (int)ZQ_ContextMenu_TrackAt((intptr_t)(owner ? owner : hwnd), root, at.x, at.y);
    if (chosen && !ZQ_ContextMenu_InvokeItemCallback(root, (intptr_t)hwnd, chosen))
        ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)hwnd, chosen);
    return true;
}

// The clipboard's text as one line: each run of CR and LF becomes one blank, none at the start
// and none after a blank; at most 16383 characters are taken. False without a text.
static bool ZQ_EditClipboardLine(HWND hwnd, std::wstring *line)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(hwnd))
        return false;
    bool taken = false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t *text = data ? (const wchar_t *)GlobalLock(data) : NULL;
    if (text) {
        taken = true;
        bool inBreak = false;
        for (size_t i = 0; text[i] && i < 16383; ++i) {
            const wchar_t c = text[i];
            if (c == L'\r' || c == L'\n') {
                inBreak = true;
                continue;
            }
            if (inBreak && !line->empty() && line->back() != L' ')
                *line += L' ';
            inBreak = false;
            *line += c;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return taken;
}

LRESULT CALLBACK SingleLineEditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = (WNDPROC)GetPropW(hwnd, L"ZQ_OldEditProc");
    if (!old)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CHAR:
        // One line: no line breaks, and Ctrl+A's character is no input.
        if (wParam == L'\r' || wParam == L'\n' || wParam == 1)
            return 0;
        break;
    case WM_PASTE: {
        std::wstring line;
        if (!ZQ_EditClipboardLine(hwnd, &line))
            break;
        SendMessageW(hwnd, EM_REPLACESEL, TRUE, (LPARAM)line.c_str());
        return 0;
    }
    case WM_CONTEXTMENU:
        if (ZQ_EditShowBoundMenu(hwnd, lParam))
            return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
            SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return 0;
        }
        ZQ_NotifyInputEvent(hwnd, msg, wParam, lParam);
        if (wParam == VK_RETURN)
            ZQ_NotifyParent(hwnd, 0x0216, (LPARAM)hwnd);
        break;
    case WM_SIZE:
    case WM_SETFONT: {
        const LRESULT result = CallWindowProcW(old, hwnd, msg, wParam, lParam);
        SingleLineEdit_ApplyFormatRect(hwnd);
        return result;
    }
    case WM_SHOWWINDOW:
        SingleLineEdit_ApplyFormatRect(hwnd);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYUP:
        ZQ_NotifyInputEvent(hwnd, msg, wParam, lParam);
        break;
    default:
        break;
    }
    return CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

// Multi-line and rich text boxes: only the bound context menu.
LRESULT CALLBACK ZQ_EditSubclass_ContextMenuBindOnly(HWND hwnd, UINT msg, WPARAM wParam,
                                                     LPARAM lParam)
{
    WNDPROC old = (WNDPROC)GetPropW(hwnd, L"ZQ_OldEditProc");
    if (msg == WM_CONTEXTMENU && ZQ_EditShowBoundMenu(hwnd, lParam))
        return 0;
    return old ? CallWindowProcW(old, hwnd, msg, wParam, lParam)
               : DefWindowProcW(hwnd, msg, wParam, lParam);
}

void ZQ_RegisterOwnerDrawLabelClass()
{
    if (g_ownerDrawLabelClassRegistered)
        return;
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = OwnerDrawLabelWndProc;
    wc.hInstance = g_hInstance ? g_hInstance : GetModuleHandleW(NULL);
    wc.hbrBackground = NULL;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = g_ownerDrawLabelClassName;
    g_ownerDrawLabelClassRegistered =
        RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
