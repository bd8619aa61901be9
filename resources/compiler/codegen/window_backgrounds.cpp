// ============================================================
// Window background images
// ============================================================
// An image behind a window or a picture box, scaled by one of four modes and kept scaled to the
// client size, so that repaints only copy it.
static std::map<HWND, Gdiplus::Image *> g_windowBackgrounds;
static std::map<HWND, std::wstring> g_windowBackgroundModes;
static std::map<HWND, std::wstring> g_windowBackgroundPaths;
// Not static: labels copy their underlay from the top-level window's cache.
std::map<HWND, HBITMAP> g_cachedBackgrounds;
std::map<HWND, SIZE> g_cachedBackgroundSizes;

// The bytes of an image file as a GDI+ bitmap; the stream owns a copy of the bytes. The caller
// checks the bitmap's status and deletes it.
Gdiplus::Bitmap *CreateBitmapFromMemory(const void *data, size_t size)
{
    if (!data || size == 0)
        return NULL;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return NULL;
    void *target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return NULL;
    }
    memcpy(target, data, size);
    GlobalUnlock(memory);
    IStream *stream = NULL;
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK || !stream) {
        GlobalFree(memory);
        return NULL;
    }
    Gdiplus::Bitmap *bitmap = Gdiplus::Bitmap::FromStream(stream);
    stream->Release();
    return bitmap;
}

// The module matrix the QR generator hands over: a 32-bit little-endian count N (21 to 177),
// then N x N bytes row by row, non-zero for dark. Drawn 8 pixels a module inside a quiet zone of
// four modules.
static Gdiplus::Bitmap *ZQ_TryBitmapFromQrMatrixPayload(const unsigned char *data, size_t size)
{
    if (!data || size < 4 + 21 * 21)
        return NULL;
    const unsigned n = static_cast<unsigned>(data[0]) | (static_cast<unsigned>(data[1]) << 8)
        | (static_cast<unsigned>(data[2]) << 16) | (static_cast<unsigned>(data[3]) << 24);
    if (n < 21 || n > 177 || size < 4 + static_cast<size_t>(n) * n)
        return NULL;
    const int cell = 8, quiet = 4 * cell;
    const int side = 2 * quiet + static_cast<int>(n) * cell;
    Gdiplus::Bitmap *bitmap = new Gdiplus::Bitmap(side, side, PixelFormat32bppARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok) {
        delete bitmap;
        return NULL;
    }
    {
        Gdiplus::Graphics graphics(bitmap);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        Gdiplus::SolidBrush dark(Gdiplus::Color(255, 0, 0, 0));
        const unsigned char *modules = data + 4;
        for (unsigned row = 0; row < n; ++row) {
            for (unsigned column = 0; column < n; ++column) {
                if (modules[static_cast<size_t>(row) * n + column])
                    graphics.FillRectangle(&dark, quiet + static_cast<int>(column) * cell,
                                           quiet + static_cast<int>(row) * cell, cell, cell);
            }
        }
    }
    return bitmap;
}

static void ZQ_ReleaseBackgroundCache(HWND hwnd)
{
    std::map<HWND, HBITMAP>::iterator cached = g_cachedBackgrounds.find(hwnd);
    if (cached != g_cachedBackgrounds.end()) {
        if (cached->second)
            DeleteObject(cached->second);
        g_cachedBackgrounds.erase(cached);
    }
    g_cachedBackgroundSizes.erase(hwnd);
}

static void ZQ_ReleaseBackgroundImage(HWND hwnd)
{
    std::map<HWND, Gdiplus::Image *>::iterator image = g_windowBackgrounds.find(hwnd);
    if (image != g_windowBackgrounds.end()) {
        delete image->second;
        g_windowBackgrounds.erase(image);
    }
    ZQ_ReleaseBackgroundCache(hwnd);
}

void ZQ_SetWindowBackground(HWND hwnd, const std::wstring &path, const std::wstring &mode)
{
    ZQ_ReleaseBackgroundImage(hwnd);
    if (path.empty()) {
        g_windowBackgroundModes.erase(hwnd);
        g_windowBackgroundPaths.erase(hwnd);
    } else {
        g_windowBackgroundPaths[hwnd] = path;
        g_windowBackgroundModes[hwnd] = mode;
        if (Gdiplus::Bitmap *image = ZQ_LoadGdiplusImage(path))
            g_windowBackgrounds[hwnd] = image;
    }
    if (hwnd && IsWindow(hwnd))
        InvalidateRect(hwnd, NULL, TRUE);
}

static std::wstring ZQ_BackgroundText(const std::map<HWND, std::wstring> &store, HWND hwnd)
{
    std::map<HWND, std::wstring>::const_iterator found = store.find(hwnd);
    return found != store.end() ? found->second : std::wstring();
}

std::wstring ZQ_GetWindowBackgroundPath(HWND hwnd)
{
    return ZQ_BackgroundText(g_windowBackgroundPaths, hwnd);
}

std::wstring ZQ_GetWindowBackgroundMode(HWND hwnd)
{
    return ZQ_BackgroundText(g_windowBackgroundModes, hwnd);
}

void ZQ_SetWindowBackgroundScaleMode(HWND hwnd, const std::wstring &mode)
{
    g_windowBackgroundModes[hwnd] = mode;
    ZQ_ReleaseBackgroundCache(hwnd);
    if (g_windowBackgrounds.count(hwnd)) {
        if (IsWindow(hwnd))
            InvalidateRect(hwnd, NULL, TRUE);
        return;
    }
    const std::wstring path = ZQ_GetWindowBackgroundPath(hwnd);
    if (!path.empty())
        ZQ_SetWindowBackground(hwnd, path, mode);
}

void ZQ_SetWindowBackgroundFromBytes(HWND hwnd, const ZQ_ByteArray &bytes)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_ReleaseBackgroundImage(hwnd);
    g_windowBackgroundPaths.erase(hwnd);
    if (bytes.empty()) {
        g_windowBackgroundModes.erase(hwnd);
        InvalidateRect(hwnd, NULL, TRUE);
        return;
    }
    std::wstring mode = ZQ_GetWindowBackgroundMode(hwnd);
    if (mode.empty())
        mode = L"\u7f29\u653e";
    Gdiplus::Bitmap *image = CreateBitmapFromMemory(bytes.ptr(), bytes.size());
    if (image && (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0)) {
        delete image;
        image = NULL;
    }
    if (!image)
        image = ZQ_TryBitmapFromQrMatrixPayload(bytes.ptr(), bytes.size());
    if (image) {
        g_windowBackgrounds[hwnd] = image;
        g_windowBackgroundModes[hwnd] = mode;
    } else {
        g_windowBackgroundModes.erase(hwnd);
    }
    InvalidateRect(hwnd, NULL, TRUE);
}

// "拉伸"/"stretch" 0, "平铺"/"tile" 1, "居中"/"center" 2, "缩放"/"zoom" 3; anything else
// stretches.
static int ZQ_BackgroundModeCode(const std::wstring &mode)
{
    if (mode == L"\u5e73\u94fa" || mode == L"tile")
        return 1;
    if (mode == L"\u5c45\u4e2d" || mode == L"center")
        return 2;
    if (mode == L"\u7f29\u653e" || mode == L"zoom")
        return 3;
    return 0;
}

// Draws image into a width x height area in the mode; fill says whether the centre and zoom
// modes first cover the area with light grey.
static void ZQ_DrawImageInMode(Gdiplus::Graphics &g, Gdiplus::Image *image, int mode, int width,
                               int height, bool fill)
{
    const int iw = static_cast<int>(image->GetWidth());
    const int ih = static_cast<int>(image->GetHeight());
    if (iw <= 0 || ih <= 0)
        return;
    if ((mode == 2 || mode == 3) && fill) {
        Gdiplus::SolidBrush grey(Gdiplus::Color(255, 240, 240, 240));
        g.FillRectangle(&grey, 0, 0, width, height);
    }
    switch (mode) {
    case 1:
        g.SetClip(Gdiplus::Rect(0, 0, width, height));
        for (int y = 0; y < height; y += ih) {
            for (int x = 0; x < width; x += iw)
                g.DrawImage(image, x, y, iw, ih);
        }
        g.ResetClip();
        break;
    case 2:
        g.SetClip(Gdiplus::Rect(0, 0, width, height));
        g.DrawImage(image, (width - iw) / 2, (height - ih) / 2, iw, ih);
        g.ResetClip();
        break;
    case 3: {
        const double scale = (std::min)(static_cast<double>(width) / iw,
                                        static_cast<double>(height) / ih);
        const int w = static_cast<int>(iw * scale), h = static_cast<int>(ih * scale);
        g.DrawImage(image, (width - w) / 2, (height - h) / 2, w, h);
        break;
    }
    default:
        g.DrawImage(image, 0, 0, width, height);
    }
}

// Paints the window's background image, scaled once per client size.
void ZQ_DrawWindowBackground(HWND hwnd, HDC dc)
{
    std::map<HWND, Gdiplus::Image *>::iterator image = g_windowBackgrounds.find(hwnd);
    RECT client = {0, 0, 0, 0};
    if (image == g_windowBackgrounds.end() || !image->second || !GetClientRect(hwnd, &client))
        return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    std::map<HWND, HBITMAP>::iterator cached = g_cachedBackgrounds.find(hwnd);
    const SIZE size = g_cachedBackgroundSizes[hwnd];
    if (cached != g_cachedBackgrounds.end() && (size.cx != width || size.cy != height)) {
        ZQ_ReleaseBackgroundCache(hwnd);
        cached = g_cachedBackgrounds.end();
    }
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    if (cached == g_cachedBackgrounds.end()) {
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        if (!bitmap) {
            DeleteDC(memory);
            return;
        }
        HGDIOBJ old = SelectObject(memory, bitmap);
        {
            Gdiplus::Graphics g(memory);
            g.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
            g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
            ZQ_DrawImageInMode(g, image->second,
                               ZQ_BackgroundModeCode(ZQ_GetWindowBackgroundMode(hwnd)), width,
                               height, true);
        }
        SelectObject(memory, old);
        g_cachedBackgrounds[hwnd] = bitmap;
        g_cachedBackgroundSizes[hwnd] = SIZE {width, height};
        cached = g_cachedBackgrounds.find(hwnd);
    }
    HGDIOBJ old = SelectObject(memory, cached->second);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// A background image on a control: labels and buttons draw it themselves.
void ZQ_SetControlBackgroundImage(HWND hwnd, const std::wstring &path)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    wchar_t className[64] = {0};
    GetClassNameW(hwnd, className, 64);
    const bool label = wcscmp(className, L"ZQ_OwnerDrawLabel") == 0;
    const bool button = _wcsicmp(className, L"BUTTON") == 0;
    if (label || button) {
        delete[] static_cast<wchar_t *>(GetPropW(hwnd, L"ZQ_BgImage"));
        RemovePropW(hwnd, L"ZQ_BgImage");
        if (button) {
            const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
            const LONG_PTR type = style & BS_TYPEMASK;
            if (type != BS_AUTOCHECKBOX && type != BS_AUTO3STATE && type != BS_AUTORADIOBUTTON
                && type != BS_GROUPBOX && type != BS_OWNERDRAW)
                SetWindowLongPtrW(hwnd, GWL_STYLE,
                                  (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
            if (path.empty())
                RemovePropW(hwnd, L"ZQ_ButtonImageIsBackground");
            else
                SetPropW(hwnd, L"ZQ_ButtonImageIsBackground", reinterpret_cast<HANDLE>(1));
        }
        if (!path.empty()) {
            wchar_t *copy = new wchar_t[path.size() + 1];
            wcscpy(copy, path.c_str());
            SetPropW(hwnd, L"ZQ_BgImage", copy);
        }
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    if (wcscmp(className, L"ZQ_PictureBox") == 0) {
        std::wstring mode = ZQ_GetWindowBackgroundMode(hwnd);
        ZQ_SetWindowBackground(hwnd, path, mode.empty() ? std::wstring(L"\u7f29\u653e") : mode);
        return;
    }
    ZQ_SetWindowBackground(hwnd, path, L"\u62c9\u4f38");
}

// The image ZQ_SetControlBackgroundImage set: a label's or button's own, else the window
// background's.
std::wstring ZQ_GetControlBackgroundImage(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return std::wstring();
    wchar_t className[64] = {0};
    GetClassNameW(hwnd, className, 64);
    if (wcscmp(className, L"ZQ_OwnerDrawLabel") == 0 || _wcsicmp(className, L"BUTTON") == 0) {
        const wchar_t *path = static_cast<const wchar_t *>(GetPropW(hwnd, L"ZQ_BgImage"));
        return path ? std::wstring(path) : std::wstring();
    }
    return ZQ_GetWindowBackgroundPath(hwnd);
}

// ---------- The same with the window as an integer ----------
void ZQ_SetControlBackgroundImage(intptr_t hwnd, const std::wstring &path)
{
    ZQ_SetControlBackgroundImage(ZQ_IntToWindow(hwnd), path);
}

std::wstring ZQ_GetWindowBackgroundPath(intptr_t hwnd)
{
    return ZQ_GetWindowBackgroundPath(ZQ_IntToWindow(hwnd));
}

std::wstring ZQ_GetWindowBackgroundMode(intptr_t hwnd)
{
    return ZQ_GetWindowBackgroundMode(ZQ_IntToWindow(hwnd));
}

void ZQ_SetWindowBackgroundScaleMode(intptr_t hwnd, const std::wstring &mode)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_SetWindowBackgroundScaleMode(window, mode);
}

void ZQ_SetWindowBackgroundFromBytes(intptr_t hwnd, const ZQ_ByteArray &bytes)
{
    ZQ_SetWindowBackgroundFromBytes(ZQ_IntToWindow(hwnd), bytes);
}
