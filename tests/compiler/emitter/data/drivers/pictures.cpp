// Window background images with their four modes and cache, images from bytes and QR matrices
// (section 33), the picture box (34) and the drawing canvas (38). Pixels are read from what the
// painters draw into a memory bitmap.
#include "zq_driver_windows.h"

static unsigned g_zqtParentCodes = 0;

static LRESULT CALLBACK ZQT_CodesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_zqtParentCodes = HIWORD(wParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A parent that prints its client area in one colour.
static LRESULT CALLBACK ZQT_PrinterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PRINTCLIENT) {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(RGB(1, 200, 3));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Paints into a w x h bitmap (filled white first) and reads the pixels asked for, "#rrggbb" each,
// separated by blanks.
template<typename Paint>
static std::wstring ZQT_Pixels(int w, int h, Paint paint, std::initializer_list<POINT> points)
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    paint(dc);
    std::wstring out;
    for (const POINT &p : points)
        out += (out.empty() ? L"" : L" ") + ZQT_Hex(GetPixel(dc, p.x, p.y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return out;
}

static HWND ZQT_Area(HWND parent, int w, int h)
{
    return ZQT_Window(L"ZQT_Area", NULL, L"", WS_CHILD | WS_VISIBLE, 0, 0, w, h, parent);
}

static std::wstring ZQT_Background(HWND hwnd, std::initializer_list<POINT> points)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return ZQT_Pixels(
        client.right, client.bottom, [&](HDC dc) { ZQ_DrawWindowBackground(hwnd, dc); }, points);
}

static ZQ_ByteArray ZQT_QrPayload(unsigned n, size_t modules)
{
    ZQ_ByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<unsigned char>((n >> (8 * i)) & 0xFF));
    for (size_t i = 0; i < modules; ++i)
        bytes.append(static_cast<unsigned char>(i == 0 ? 1 : 0));
    return bytes;
}

// The shared reader gives the file as a std::string; the runtime takes its own byte array.
static ZQ_ByteArray ZQT_FileByteArray(const std::wstring &path)
{
    ZQ_ByteArray bytes;
    for (unsigned char c : ZQT_FileBytes(path))
        bytes.append(c);
    return bytes;
}

static void ZQT_Backgrounds(HWND parent)
{
    // A 10 x 10 image, red in its top-left 4 x 4 corner, blue elsewhere.
    const std::wstring marked = ZQT_WriteBmp(L"zqt_marked.bmp", 10, 10, [](int x, int y) {
        return x < 4 && y < 4 ? 0xFF0000u : 0x0000FFu;
    });
    HWND area = ZQT_Area(parent, 25, 25);
    ZQ_SetWindowBackground(area, marked, L"\u5e73\u94fa");
    ZQT_CHECK(
        "tile: nine copies from the top-left corner",
        ZQT_Background(
            area,
            {{1, 1}, {11, 1}, {21, 1}, {1, 11}, {11, 11}, {21, 11}, {1, 21}, {11, 21}, {21, 21}}),
        L"#ff0000 #ff0000 #ff0000 #ff0000 #ff0000 #ff0000 #ff0000 #ff0000 #ff0000");
    ZQT_CHECK("tile: between the corners and the cut edge",
              ZQT_Background(area, {{6, 6}, {24, 24}}), L"#0000ff #0000ff");
    const HBITMAP cache = g_cachedBackgrounds[area];
    ZQT_Background(area, {{0, 0}});
    ZQT_CHECK("a repaint reuses the scaled image", g_cachedBackgrounds[area] == cache, true);
    SetWindowPos(area, NULL, 0, 0, 30, 30, SWP_NOMOVE | SWP_NOZORDER);
    ZQT_Background(area, {{0, 0}});
    ZQT_CHECK("a new size scales again", g_cachedBackgroundSizes[area].cx, 30);
    SetWindowPos(area, NULL, 0, 0, 25, 25, SWP_NOMOVE | SWP_NOZORDER);

    ZQ_SetWindowBackgroundScaleMode(area, L"\u5c45\u4e2d");
    ZQT_CHECK("new mode drops the cache", g_cachedBackgrounds.count(area), 0u);
    ZQT_CHECK("centre: natural size on light grey",
              ZQT_Background(area, {{1, 1}, {8, 8}, {14, 14}}), L"#f0f0f0 #ff0000 #0000ff");
    ZQ_SetWindowBackgroundScaleMode(area, L"stretch");
    ZQT_CHECK("stretch: the image's corners at the window's",
              ZQT_Background(area, {{1, 1}, {20, 20}}), L"#ff0000 #0000ff");
    ZQ_SetWindowBackgroundScaleMode(area, L"sideways");
    ZQT_CHECK("unknown mode stretches", ZQT_Background(area, {{1, 1}, {20, 20}}),
              L"#ff0000 #0000ff");
    const std::wstring tall
        = ZQT_WriteBmp(L"zqt_tall.bmp", 10, 20, [](int, int) { return 0x00FF00u; });
    HWND square = ZQT_Area(parent, 40, 40);
    ZQ_SetWindowBackground(square, tall, L"zoom");
    ZQT_CHECK("zoom: proportions kept, centred on grey",
              ZQT_Background(square, {{2, 20}, {20, 20}, {37, 20}}), L"#f0f0f0 #00ff00 #f0f0f0");
    ZQT_CHECK("path and mode",
              ZQ_GetWindowBackgroundPath(reinterpret_cast<intptr_t>(square)) + L"|"
                  + ZQ_GetWindowBackgroundMode(square),
              tall + L"|zoom");

    ZQ_SetWindowBackground(square, L"C:\\no\\such\\image.png", L"tile");
    ZQT_CHECK("an unreadable image: no image, path and mode kept",
              std::to_wstring(g_windowBackgrounds.count(square)) + L"|"
                  + ZQ_GetWindowBackgroundMode(square),
              L"0|tile");
    ZQ_SetWindowBackground(square, L"", L"tile");
    ZQT_CHECK("an empty path forgets path and mode",
              ZQ_GetWindowBackgroundPath(square) + ZQ_GetWindowBackgroundMode(square), L"");

    // Bytes: image files, then QR matrices.
    ZQ_SetWindowBackgroundFromBytes(square, ZQT_FileByteArray(marked));
    ZQT_CHECK("bytes of an image file",
              g_windowBackgrounds.count(square) ? g_windowBackgrounds[square]->GetWidth() : 0u,
              10u);
    ZQT_CHECK("bytes take the zoom mode", ZQ_GetWindowBackgroundMode(square), L"\u7f29\u653e");
    ZQ_SetWindowBackgroundFromBytes(square, ZQT_QrPayload(21, 21 * 21));
    Gdiplus::Bitmap *qr = static_cast<Gdiplus::Bitmap *>(
        g_windowBackgrounds.count(square) ? g_windowBackgrounds[square] : NULL);
    ZQT_CHECK("QR matrix of 21 modules: 232 x 232",
              qr ? std::to_wstring(qr->GetWidth()) + L"x" + std::to_wstring(qr->GetHeight())
                 : std::wstring(L"no image"),
              L"232x232");
    Gdiplus::Color dark, quiet, light;
    if (qr) {
        qr->GetPixel(35, 35, &dark);
        qr->GetPixel(31, 31, &quiet);
        qr->GetPixel(43, 35, &light);
    }
    ZQT_CHECK("the dark module inside the quiet zone",
              ZQT_Hex(RGB(dark.GetR(), dark.GetG(), dark.GetB())) + L" "
                  + ZQT_Hex(RGB(quiet.GetR(), quiet.GetG(), quiet.GetB())) + L" "
                  + ZQT_Hex(RGB(light.GetR(), light.GetG(), light.GetB())),
              L"#000000 #ffffff #ffffff");
    struct
    {
        const char *name;
        unsigned n;
        size_t modules;
    } refused[] = {
        {"QR matrix of 20 modules refused", 20, 21 * 21},
        {"QR matrix shorter than its count refused", 22, 22 * 22 - 1},
        {"QR matrix of 178 modules refused", 178, 21 * 21},
    };
    for (const auto &row : refused) {
        ZQ_SetWindowBackgroundFromBytes(square, ZQT_QrPayload(row.n, row.modules));
        ZQT_CHECK(row.name,
                  std::to_wstring(g_windowBackgrounds.count(square)) + L"|"
                      + ZQ_GetWindowBackgroundMode(square),
                  L"0|");
    }
    ZQ_SetWindowBackground(square, tall, L"tile");
    ZQ_SetWindowBackgroundFromBytes(reinterpret_cast<intptr_t>(square), ZQ_ByteArray());
    ZQT_CHECK("empty bytes: no image, no mode, no path",
              std::to_wstring(g_windowBackgrounds.count(square))
                  + ZQ_GetWindowBackgroundMode(square) + ZQ_GetWindowBackgroundPath(square),
              L"0");

    // Backgrounds on controls.
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20,
                                  parent, NULL, GetModuleHandleW(NULL), NULL);
    ZQ_SetControlBackgroundImage(button, marked);
    const wchar_t *stored = static_cast<const wchar_t *>(GetPropW(button, L"ZQ_BgImage"));
    ZQT_CHECK("button: owner-drawn with its image path",
              (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW && stored
                  && marked == stored && GetPropW(button, L"ZQ_ButtonImageIsBackground"),
              true);
    ZQ_SetControlBackgroundImage(button, L"");
    ZQT_CHECK("button: empty path clears it",
              GetPropW(button, L"ZQ_BgImage") == NULL
                  && GetPropW(button, L"ZQ_ButtonImageIsBackground") == NULL,
              true);
    HWND check = CreateWindowExW(0, L"BUTTON", L"c", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 40, 20,
                                 parent, NULL, GetModuleHandleW(NULL), NULL);
    ZQ_SetControlBackgroundImage(check, marked);
    ZQT_CHECK("a check box keeps its type", (GetWindowLongPtrW(check, GWL_STYLE) & BS_TYPEMASK),
              static_cast<LONG_PTR>(BS_AUTOCHECKBOX));
    ZQ_SetControlBackgroundImage(area, marked);
    ZQT_CHECK("another window stretches", ZQ_GetWindowBackgroundMode(area), L"\u62c9\u4f38");
}

static std::wstring ZQT_BoxPixels(HWND box, std::initializer_list<POINT> points)
{
    return ZQT_Pixels(
        30, 30,
        [&](HDC dc) {
            SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        },
        points);
}

static void ZQT_PictureBox(HWND parent)
{
    ZQ_RegisterPictureBoxClass();
    ZQ_RegisterPictureBoxClass();
    HWND box = CreateWindowExW(0, L"ZQ_PictureBox", L"", WS_CHILD | WS_VISIBLE, 50, 50, 30, 30,
                               parent, reinterpret_cast<HMENU>(77), GetModuleHandleW(NULL), NULL);
    const std::wstring face = ZQT_Hex(GetSysColor(COLOR_BTNFACE));
    ZQT_CHECK("without the border property: a 1-pixel grey border",
              ZQT_BoxPixels(box, {{0, 0}, {29, 29}, {1, 1}, {15, 15}}),
              L"#808080 #808080 " + face + L" " + face);
    SetPropW(box, L"ZQ_PictureBoxBorderW", reinterpret_cast<HANDLE>(1));
    ZQT_CHECK("border property 1: no border", ZQT_BoxPixels(box, {{0, 0}}), face);
    SetPropW(box, L"ZQ_PictureBoxBorderW", reinterpret_cast<HANDLE>(4));
    SetPropW(box, L"ZQ_PictureBoxHasBorderColor", reinterpret_cast<HANDLE>(1));
    SetPropW(box, L"ZQ_PictureBoxBorderColor",
             reinterpret_cast<HANDLE>(static_cast<intptr_t>(RGB(255, 0, 0))));
    ZQ_SetBgColor(box, L"#00ff00");
    ZQT_CHECK("3-pixel red border on a green box", ZQT_BoxPixels(box, {{0, 15}, {2, 15}, {4, 15}}),
              L"#ff0000 #ff0000 #00ff00");
    ZQT_CHECK("GetBgColor of the box", ZQT_Hex(ZQ_GetBgColor(box)), L"#00ff00");
    SetPropW(box, L"ZQ_PictureBoxBorderW", reinterpret_cast<HANDLE>(1));
    const std::wstring marked = ZQT_WriteBmp(L"zqt_marked2.bmp", 10, 10, [](int x, int y) {
        return x < 5 && y < 5 ? 0xFF0000u : 0x0000FFu;
    });
    ZQ_SetControlBackgroundImage(box, marked);
    ZQT_CHECK("picture box image: zoom mode", ZQ_GetWindowBackgroundMode(box), L"\u7f29\u653e");
    ZQT_CHECK("the image zoomed over the colour", ZQT_BoxPixels(box, {{3, 3}, {26, 26}}),
              L"#ff0000 #0000ff");

    // A transparent box shows what its parent prints behind it, in the skin the client colour.
    HWND printer = ZQT_Window(L"ZQT_Printer", ZQT_PrinterProc, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                              100, 100, NULL);
    HWND clear = CreateWindowExW(0, L"ZQ_PictureBox", L"", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30,
                                 printer, NULL, GetModuleHandleW(NULL), NULL);
    SetPropW(clear, L"ZQ_PictureBoxTransparentBg", reinterpret_cast<HANDLE>(1));
    SetPropW(clear, L"ZQ_PictureBoxBorderW", reinterpret_cast<HANDLE>(1));
    ZQT_CHECK("transparent: the parent's print", ZQT_BoxPixels(clear, {{15, 15}}), L"#01c803");
    g_zqwinSelfDrawActive = true;
    g_hWndMain = printer;
    ZQT_CHECK("transparent in the skin's main window: client colour",
              ZQT_BoxPixels(clear, {{15, 15}}), L"#202020");
    g_zqwinSelfDrawActive = false;
    g_hWndMain = NULL;
    ZQ_SetBgColor(clear, L"#0000ff");
    ZQT_CHECK("a colour ends the transparency", ZQT_BoxPixels(clear, {{15, 15}}), L"#0000ff");
    DestroyWindow(printer);

    HWND host = ZQT_Window(L"ZQT_Codes", ZQT_CodesProc, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200,
                           parent);
    SetParent(box, host);
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ZQT_CHECK("button down: click code", g_zqtParentCodes, 0x0201u);
    g_zqtParentCodes = 0;
    SendMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    ZQT_CHECK("double click code", g_zqtParentCodes, 0x0204u);
    DestroyWindow(box);
    ZQT_CHECK("destruction releases the image",
              g_windowBackgrounds.count(box) + g_windowBackgroundPaths.count(box), 0u);
}

static void ZQT_Canvas(HWND parent)
{
    ZQ_RegisterDrawCanvasClass(NULL);
    HWND canvas = CreateWindowExW(0, L"ZQ_DrawCanvas", L"", WS_CHILD | WS_VISIBLE, 0, 0, 120, 40,
                                  parent, NULL, GetModuleHandleW(NULL), NULL);
    ZQ_DrawCanvas_ApplyProps(canvas, RGB(0, 0, 128), true);
    ZQT_CHECK("canvas antialias from its properties", ZQ_DrawCanvas_GetAntialias(canvas), true);
    ZQ_DrawCanvas_AddText(canvas, 2, 2, L"WWWW", static_cast<int>(RGB(255, 255, 0)), 0);
    ZQ_DrawCanvas_AddText(NULL, 2, 2, L"x", 0, 10);
    ZQT_CHECK("size 0 draws at 12 pixels", g_zqDrawCanvasOverlay[canvas].at(0).fontPx, 12);
    ZQT_CHECK("a null canvas gets nothing", g_zqDrawCanvasOverlay.count(NULL), 0u);
    int lit = 0;
    ZQT_CHECK("canvas background",
              ZQT_Pixels(120, 40,
                         [&](HDC dc) {
                             ZQ_DrawCanvasPaint(canvas, dc);
                             for (int y = 0; y < 20; ++y)
                                 for (int x = 0; x < 60; ++x)
                                     lit += GetPixel(dc, x, y) != RGB(0, 0, 128);
                         },
                         {{100, 30}}),
              L"#000080");
    ZQT_CHECK("the text is drawn", lit > 10, true);
    ZQ_DrawCanvas_ClearOverlay(canvas);
    ZQT_CHECK("overlay cleared", g_zqDrawCanvasOverlay.count(canvas), 0u);
    ZQ_DrawCanvas_AddText(canvas, 0, 0, L"y", 0, 9);
    DestroyWindow(canvas);
    ZQT_CHECK("destruction removes the overlay", g_zqDrawCanvasOverlay.count(canvas), 0u);
}

static void ZQT_Cases()
{
    ZQ_InitGdiPlus();
    g_hInstance = GetModuleHandleW(NULL);
    HWND parent = ZQT_Window(L"ZQT_PictureHost", NULL, L"pictures", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                             300, NULL);
    ZQT_Backgrounds(parent);
    ZQT_PictureBox(parent);
    ZQT_Canvas(parent);
    DestroyWindow(parent);
    ZQ_ShutdownGdiPlus();
}
