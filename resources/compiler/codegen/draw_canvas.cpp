// ============================================================
// Drawing canvas ("ZQ_DrawCanvas")
// ============================================================
// A background colour and overlay texts, drawn with GDI+.
static const wchar_t *g_zqDrawCanvasClassName = L"ZQ_DrawCanvas";
static bool g_zqDrawCanvasClassRegistered = false;

struct ZqDrawCanvasTextItem
{
    int x = 0;
    int y = 0;
    int fontPx = 12;
    COLORREF color = RGB(0, 0, 0);
    std::wstring text;
};

static std::map<HWND, std::vector<ZqDrawCanvasTextItem>> g_zqDrawCanvasOverlay;

static void ZQ_DrawCanvasPaint(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    Gdiplus::Graphics g(dc);
    if (GetPropW(hwnd, L"ZQ_DcAa")) {
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    }
    const COLORREF bg = GetPropW(hwnd, L"ZQ_DcBg")
        ? static_cast<COLORREF>(reinterpret_cast<intptr_t>(GetPropW(hwnd, L"ZQ_DcBg")))
        : RGB(255, 255, 255);
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, GetRValue(bg), GetGValue(bg), GetBValue(bg)));
    g.FillRectangle(&fill, 0, 0, client.right, client.bottom);
    std::map<HWND, std::vector<ZqDrawCanvasTextItem>>::const_iterator items
        = g_zqDrawCanvasOverlay.find(hwnd);
    if (items == g_zqDrawCanvasOverlay.end())
        return;
    // Without the face (wine has none of it) GDI's font mapper picks a substitute.
    Gdiplus::FontFamily family(L"Microsoft YaHei UI");
    const bool haveFamily = family.GetLastStatus() == Gdiplus::Ok;
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    for (const ZqDrawCanvasTextItem &item : items->second) {
        if (item.text.empty())
            continue;
        if (!haveFamily) {
            HFONT font = CreateFontW(-item.fontPx, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Microsoft YaHei UI");
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, item.color);
            TextOutW(dc, item.x, item.y, item.text.c_str(), static_cast<int>(item.text.size()));
            SelectObject(dc, old);
            DeleteObject(font);
            continue;
        }
        Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(item.fontPx),
                           Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush brush(
            Gdiplus::Color(255, GetRValue(item.color), GetGValue(item.color), GetBValue(item.color)));
        g.DrawString(item.text.c_str(), static_cast<INT>(item.text.size()), &font,
                     Gdiplus::PointF(static_cast<Gdiplus::REAL>(item.x),
                                     static_cast<Gdiplus::REAL>(item.y)),
                     &format, &brush);
    }
}

static LRESULT CALLBACK ZqDrawCanvasWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        ZQ_DrawCanvasPaint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        g_zqDrawCanvasOverlay.erase(hwnd);
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ZQ_RegisterDrawCanvasClass(HINSTANCE instance)
{
    if (g_zqDrawCanvasClassRegistered)
        return;
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ZqDrawCanvasWndProc;
    wc.hInstance = instance ? instance : GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.lpszClassName = g_zqDrawCanvasClassName;
    g_zqDrawCanvasClassRegistered = RegisterClassW(&wc) != 0
        || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void ZQ_DrawCanvas_ApplyProps(HWND canvas, COLORREF background, bool antialias)
{
    if (!canvas)
        return;
    SetPropW(canvas, L"ZQ_DcBg", reinterpret_cast<HANDLE>(static_cast<intptr_t>(background)));
    SetPropW(canvas, L"ZQ_DcAa", reinterpret_cast<HANDLE>(static_cast<intptr_t>(antialias ? 1 : 0)));
    InvalidateRect(canvas, NULL, FALSE);
}

// A size of 0 or less draws at 12 pixels.
void ZQ_DrawCanvas_AddText(HWND canvas, int x, int y, const std::wstring &text, int colour,
                           int fontPx)
{
    if (!canvas)
        return;
    ZqDrawCanvasTextItem item;
    item.x = x;
    item.y = y;
    item.fontPx = fontPx > 0 ? fontPx : 12;
    item.color = static_cast<COLORREF>(colour);
    item.text = text;
    g_zqDrawCanvasOverlay[canvas].push_back(item);
    InvalidateRect(canvas, NULL, FALSE);
}

void ZQ_DrawCanvas_ClearOverlay(HWND canvas)
{
    g_zqDrawCanvasOverlay.erase(canvas);
    if (canvas)
        InvalidateRect(canvas, NULL, FALSE);
}
