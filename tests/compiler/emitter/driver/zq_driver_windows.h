// Small windows and files the window drivers share; included by a driver after the driver
// support.

// A top-level or child window of a class whose procedure the driver gives (DefWindowProcW when
// null); the class is registered on first use.
static HWND ZQT_Window(const wchar_t *className, WNDPROC proc, const wchar_t *title, DWORD style,
                       int x, int y, int w, int h, HWND parent)
{
    WNDCLASSW existing = {};
    if (!GetClassInfoW(GetModuleHandleW(NULL), className, &existing)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = proc ? proc : DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = className;
        RegisterClassW(&wc);
    }
    return CreateWindowExW(0, className, title, style, x, y, w, h, parent, NULL,
                           GetModuleHandleW(NULL), NULL);
}

// A 24-bit BMP file of width x height pixels; pixel(x, y) gives each colour as 0xRRGGBB.
template<typename Pixel>
static std::wstring ZQT_WriteBmp(const wchar_t *name, int width, int height, Pixel pixel)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + static_cast<size_t>(rowBytes) * height, 0);
    const auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<unsigned>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(width));
    put32(22, static_cast<unsigned>(height));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned rgb = pixel(x, y);
            unsigned char *p = &file[54 + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3];
            p[0] = rgb & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = (rgb >> 16) & 0xFF;
        }
    }
    wchar_t folder[MAX_PATH] = {0};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    FILE *out = _wfopen(path.c_str(), L"wb");
    if (out) {
        fwrite(file.data(), 1, file.size(), out);
        fclose(out);
    }
    return path;
}

// A colour as "#rrggbb".
static std::wstring ZQT_Hex(COLORREF c)
{
    wchar_t text[16];
    swprintf(text, 16, L"#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Runs the messages that are waiting.
static void ZQT_Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Keeps the windows open for the test's inspector until one of them is closed.
static void ZQT_ShowUntilClosed()
{
    ZQT_WriteLine("ready");
    MSG msg;
    const UINT_PTR timer = SetTimer(NULL, 0, 120000, NULL);
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == timer)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
