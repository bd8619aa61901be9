// ============================================================
// Appearance state shared by the window procedures
// ============================================================
// Per-window colours, brushes and images. They stand here, before the first runtime code that
// reads them (window backgrounds, the picture box), and are not static: the window procedures
// and the control creation may sit in another file of a split framework. A colour belongs to
// one window only; no class brush is ever changed, so colouring one STATIC leaves every other
// STATIC as it was.
std::map<HWND, HBRUSH> g_windowBgBrushes;
std::map<HWND, COLORREF> g_controlBgColors;
std::map<HWND, COLORREF> g_controlTextColors;
std::map<HWND, HBITMAP> g_buttonImages;

// Borderless windows: the main window procedure draws and hit-tests their frame itself.
std::map<HWND, bool> g_windowBorderless;
std::map<HWND, bool> g_windowBorderResizable;

// The ZQWin skin (the dark, self-drawn look of the native designer); the program entry sets it.
bool g_zqwinSelfDrawActive = false;
COLORREF g_zqwinTitleBarColor = RGB(45, 45, 48);
COLORREF g_zqwinClientBgColor = RGB(32, 32, 32);
HBRUSH g_zqwinClientBgBrush = NULL;
std::wstring g_zqwinWndTitle;

// ============================================================
// Window management
// ============================================================
// Windows of this program and of others, found by title and class. The functions taking a
// window as an integer (the Z++ window-handle value) check first that it names a window.
static HWND ZQ_IntToWindow(intptr_t value)
{
    HWND hwnd = reinterpret_cast<HWND>(value);
    return value != 0 && IsWindow(hwnd) ? hwnd : NULL;
}

static intptr_t ZQ_WindowToInt(HWND hwnd)
{
    return reinterpret_cast<intptr_t>(hwnd);
}

static std::wstring ZQ_WindowText(HWND hwnd, int maxChars)
{
    std::vector<wchar_t> buffer(static_cast<size_t>(maxChars) + 1, L'\0');
    const int length = GetWindowTextW(hwnd, buffer.data(), maxChars + 1);
    return std::wstring(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
}

HWND ZQ_FindWindow()
{
    return GetForegroundWindow();
}

HWND ZQ_FindWindow(const std::wstring &title)
{
    return FindWindowW(NULL, title.c_str());
}

// An empty class name or title matches any.
HWND ZQ_FindWindow(const std::wstring &className, const std::wstring &title)
{
    return FindWindowW(className.empty() ? NULL : className.c_str(),
                       title.empty() ? NULL : title.c_str());
}

std::wstring ZQ_GetWindowTitle(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return std::wstring();
    return ZQ_WindowText(hwnd, 255);
}

void ZQ_SetWindowTitle(HWND hwnd, const std::wstring &title)
{
    if (hwnd && IsWindow(hwnd))
        SetWindowTextW(hwnd, title.c_str());
}

// The setting belongs to the top-level window: a control passes it on to its window.
void ZQ_SetWindowTopmost(HWND hwnd, bool topmost = true)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!root)
        root = hwnd;
    SetWindowPos(root, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ZQ_CenterWindow(HWND hwnd)
{
    RECT rect;
    if (!hwnd || !GetWindowRect(hwnd, &rect))
        return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZQ_MaximizeWindow(HWND hwnd)
{
    ShowWindow(hwnd, SW_MAXIMIZE);
}

void ZQ_MinimizeWindow(HWND hwnd)
{
    ShowWindow(hwnd, SW_MINIMIZE);
}

void ZQ_RestoreWindow(HWND hwnd)
{
    ShowWindow(hwnd, SW_RESTORE);
}

void ZQ_HideWindow(HWND hwnd)
{
    ShowWindow(hwnd, SW_HIDE);
}

void ZQ_ShowWindow(HWND hwnd)
{
    ShowWindow(hwnd, SW_SHOW);
}

// A close request, not a destruction: the window's own close handling decides.
void ZQ_CloseWindow(HWND hwnd)
{
    if (hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
}

bool ZQ_IsWindow(HWND hwnd)
{
    return hwnd && IsWindow(hwnd);
}

HWND ZQ_GetDesktopWindow()
{
    return GetDesktopWindow();
}

HWND ZQ_GetForegroundWindow()
{
    return GetForegroundWindow();
}

bool ZQ_SetForegroundWindow(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && SetForegroundWindow(hwnd);
}

// Straight onto the screen: the text stays until whatever lies there repaints.
void ZQ_WriteScreenText(int x, int y, const std::wstring &text, int colour)
{
    HDC screen = GetDC(NULL);
    if (!screen)
        return;
    SetBkMode(screen, TRANSPARENT);
    SetTextColor(screen, colour < 0 ? RGB(0, 0, 0) : static_cast<COLORREF>(colour));
    TextOutW(screen, x, y, text.c_str(), static_cast<int>(text.size()));
    ReleaseDC(NULL, screen);
}

static std::wstring ZQ_PairText(long a, long b)
{
    wchar_t buffer[48];
    swprintf(buffer, 48, L"%d,%d", static_cast<int>(a), static_cast<int>(b));
    return buffer;
}

// "x,y" of the window's top-left corner on the screen.
std::wstring ZQ_GetWindowPos(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    if (hwnd)
        GetWindowRect(hwnd, &rect);
    return ZQ_PairText(rect.left, rect.top);
}

void ZQ_SetWindowPos(HWND hwnd, int x, int y)
{
    if (hwnd && IsWindow(hwnd))
        SetWindowPos(hwnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// "width,height" of the window rectangle.
std::wstring ZQ_GetWindowSize(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    if (hwnd)
        GetWindowRect(hwnd, &rect);
    return ZQ_PairText(rect.right - rect.left, rect.bottom - rect.top);
}

void ZQ_SetWindowSize(HWND hwnd, int width, int height)
{
    if (hwnd && IsWindow(hwnd))
        SetWindowPos(hwnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
