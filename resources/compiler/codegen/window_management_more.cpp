// ============================================================
// Window management, continued: icons, opacity, taskbar, full screen, states, messages
// ============================================================
// A text kept on a window under a name; the previous copy is freed.
void ZQ_SetPropText(HWND hwnd, const wchar_t *name, const std::wstring &text)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    wchar_t *old = static_cast<wchar_t *>(GetPropW(hwnd, name));
    wchar_t *copy = new wchar_t[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = L'\0';
    SetPropW(hwnd, name, copy);
    delete[] old;
}

std::wstring ZQ_PropText(HWND hwnd, const wchar_t *name)
{
    const wchar_t *text = hwnd ? static_cast<const wchar_t *>(GetPropW(hwnd, name)) : NULL;
    return text ? std::wstring(text) : std::wstring();
}

// The program's own icon resource 1 wins; the file only supplies the sizes the resource lacks.
static void ZQ_SetWindowIconHandles(HWND hwnd, const std::wstring &iconPath, bool replaceOld)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const int bigX = GetSystemMetrics(SM_CXICON), bigY = GetSystemMetrics(SM_CYICON);
    const int smallX = GetSystemMetrics(SM_CXSMICON), smallY = GetSystemMetrics(SM_CYSMICON);
    HINSTANCE self = GetModuleHandleW(NULL);
    HICON big = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(1), IMAGE_ICON, bigX, bigY, 0));
    HICON small
        = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(1), IMAGE_ICON, smallX, smallY, 0));
    if ((!big || !small) && !iconPath.empty()) {
        std::wstring path = iconPath;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        if (!big) {
            big = static_cast<HICON>(
                LoadImageW(NULL, path.c_str(), IMAGE_ICON, bigX, bigY, LR_LOADFROMFILE));
            if (!big)
                big = static_cast<HICON>(LoadImageW(NULL, path.c_str(), IMAGE_ICON, 0, 0,
                                                    LR_LOADFROMFILE | LR_DEFAULTSIZE));
        }
        if (!small) {
            small = static_cast<HICON>(
                LoadImageW(NULL, path.c_str(), IMAGE_ICON, smallX, smallY, LR_LOADFROMFILE));
            if (!small)
                small = big;
        }
    }
    HICON oldBig = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    HICON oldSmall = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (big)
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small)
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (!replaceOld)
        return;
    if (oldBig && oldBig != big && oldBig != small)
        DestroyIcon(oldBig);
    if (oldSmall && oldSmall != small && oldSmall != big && oldSmall != oldBig)
        DestroyIcon(oldSmall);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The path is kept for reading back.
void ZQ_SetWindowIcon(HWND hwnd, const std::wstring &iconPath)
{
    ZQ_SetWindowIconHandles(hwnd, iconPath, true);
    ZQ_SetPropText(hwnd, L"ZQ_IconPath", iconPath);
}

std::wstring ZQ_GetWindowIcon(HWND hwnd)
{
    return ZQ_PropText(hwnd, L"ZQ_IconPath");
}

// 0 to 100; values outside are clamped.
void ZQ_SetWindowOpacity(HWND hwnd, int opacity)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED))
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    const int alpha = (std::max)(0, (std::min)(255, opacity * 255 / 100));
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

int ZQ_GetWindowOpacity(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 100;
    BYTE alpha = 255;
    DWORD flags = 0;
    if (!(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)
        || !GetLayeredWindowAttributes(hwnd, NULL, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 100;
    return alpha * 100 / 255;
}

// The taskbar notices a changed style only when the window is shown again.
void ZQ_SetShowInTaskbar(HWND hwnd, bool show)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (show)
        ex = (ex & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW;
    else
        ex = (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex);
    // A window not shown yet stays hidden.
    if (!IsWindowVisible(hwnd))
        return;
    ShowWindow(hwnd, SW_HIDE);
    ShowWindow(hwnd, SW_SHOW);
}

// One window at a time returns from full screen: the placement and style saved on entry.
// Switching on a window that is already full screen keeps what was saved, so that switching
// off still returns it to its place and frame.
WINDOWPLACEMENT g_wpPrev = {sizeof(WINDOWPLACEMENT)};
LONG_PTR g_styleBeforeFullscreen = 0;
static HWND g_fullscreenWindow = NULL;

void ZQ_SetFullscreen(HWND hwnd, bool fullscreen)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR frame = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (fullscreen) {
        WINDOWPLACEMENT placement = {sizeof(WINDOWPLACEMENT)};
        MONITORINFO monitor = {sizeof(MONITORINFO)};
        if (!GetWindowPlacement(hwnd, &placement)
            || !GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
            return;
        if (g_fullscreenWindow != hwnd) {
            g_wpPrev = placement;
            g_styleBeforeFullscreen = style;
            g_fullscreenWindow = hwnd;
        }
        SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~frame);
        const RECT &area = monitor.rcMonitor;
        SetWindowPos(hwnd, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        return;
    }
    const bool saved = g_fullscreenWindow == hwnd && g_styleBeforeFullscreen != 0;
    SetWindowLongPtrW(hwnd, GWL_STYLE, saved ? g_styleBeforeFullscreen : style | WS_OVERLAPPEDWINDOW);
    if (g_fullscreenWindow == hwnd) {
        SetWindowPlacement(hwnd, &g_wpPrev);
        g_fullscreenWindow = NULL;
    }
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

static RECT ZQ_ScreenRect(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    if (!hwnd || !IsWindow(hwnd) || !GetWindowRect(hwnd, &rect))
        return RECT {0, 0, 0, 0};
    return rect;
}

int ZQ_GetWindowX(HWND hwnd)
{
    return ZQ_ScreenRect(hwnd).left;
}

int ZQ_GetWindowY(HWND hwnd)
{
    return ZQ_ScreenRect(hwnd).top;
}

int ZQ_GetWindowWidth(HWND hwnd)
{
    const RECT rect = ZQ_ScreenRect(hwnd);
    return rect.right - rect.left;
}

int ZQ_GetWindowHeight(HWND hwnd)
{
    const RECT rect = ZQ_ScreenRect(hwnd);
    return rect.bottom - rect.top;
}

HWND ZQ_GetParentWindow(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) ? GetParent(hwnd) : NULL;
}

std::wstring ZQ_GetWindowClassName(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return std::wstring();
    wchar_t name[256] = {0};
    const int length = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

int ZQ_GetWindowProcessId(HWND hwnd)
{
    DWORD process = 0;
    if (hwnd && IsWindow(hwnd))
        GetWindowThreadProcessId(hwnd, &process);
    return static_cast<int>(process);
}

int ZQ_GetWindowThreadId(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) ? static_cast<int>(GetWindowThreadProcessId(hwnd, NULL)) : 0;
}

void ZQ_EnableWindow(HWND hwnd, bool enable)
{
    if (hwnd && IsWindow(hwnd))
        EnableWindow(hwnd, enable ? TRUE : FALSE);
}

bool ZQ_IsWindowEnabled(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && IsWindowEnabled(hwnd);
}

bool ZQ_IsWindowVisible(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd);
}

bool ZQ_IsWindowMaximized(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && IsZoomed(hwnd);
}

bool ZQ_IsWindowMinimized(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && IsIconic(hwnd);
}

void ZQ_RefreshWindow(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}

LRESULT ZQ_SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return hwnd && IsWindow(hwnd) ? SendMessageW(hwnd, message, wParam, lParam) : 0;
}

bool ZQ_PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(hwnd, message, wParam, lParam) != FALSE;
}

// From a mouse-down handler of a borderless window: the window follows the mouse as if its
// caption were dragged.
void ZQ_StartWindowDrag(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ReleaseCapture();
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void ZQ_StartWindowDrag(intptr_t hwnd)
{
    ZQ_StartWindowDrag(ZQ_IntToWindow(hwnd));
}

void ZQ_SetWindowBorderless(HWND hwnd, bool borderless, bool resizable)
{
    g_windowBorderless[hwnd] = borderless;
    g_windowBorderResizable[hwnd] = resizable;
}

// ---------- The same with the window as an integer ----------
std::wstring ZQ_GetWindowTitle(intptr_t hwnd)
{
    return ZQ_GetWindowTitle(ZQ_IntToWindow(hwnd));
}

void ZQ_SetWindowTitle(intptr_t hwnd, const std::wstring &title)
{
    ZQ_SetWindowTitle(ZQ_IntToWindow(hwnd), title);
}

void ZQ_SetWindowTopmost(intptr_t hwnd, bool topmost = true)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_SetWindowTopmost(window, topmost);
}

void ZQ_CenterWindow(intptr_t hwnd)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_CenterWindow(window);
}

void ZQ_MaximizeWindow(intptr_t hwnd)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_MaximizeWindow(window);
}

void ZQ_MinimizeWindow(intptr_t hwnd)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_MinimizeWindow(window);
}

void ZQ_RestoreWindow(intptr_t hwnd)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_RestoreWindow(window);
}

void ZQ_HideWindow(intptr_t hwnd)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_HideWindow(window);
}

void ZQ_ShowWindow(intptr_t hwnd)
{
    if (HWND window = ZQ_IntToWindow(hwnd))
        ZQ_ShowWindow(window);
}

void ZQ_CloseWindow(intptr_t hwnd)
{
    ZQ_CloseWindow(ZQ_IntToWindow(hwnd));
}

bool ZQ_IsWindow(intptr_t hwnd)
{
    return ZQ_IntToWindow(hwnd) != NULL;
}

bool ZQ_SetForegroundWindow(intptr_t hwnd)
{
    return ZQ_SetForegroundWindow(ZQ_IntToWindow(hwnd));
}

std::wstring ZQ_GetWindowPos(intptr_t hwnd)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? ZQ_GetWindowPos(window) : std::wstring(L"0,0");
}

void ZQ_SetWindowPos(intptr_t hwnd, int x, int y)
{
    ZQ_SetWindowPos(ZQ_IntToWindow(hwnd), x, y);
}

std::wstring ZQ_GetWindowSize(intptr_t hwnd)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? ZQ_GetWindowSize(window) : std::wstring(L"0,0");
}

void ZQ_SetWindowSize(intptr_t hwnd, int width, int height)
{
    ZQ_SetWindowSize(ZQ_IntToWindow(hwnd), width, height);
}

int ZQ_GetWindowX(intptr_t hwnd)
{
    return ZQ_GetWindowX(ZQ_IntToWindow(hwnd));
}

int ZQ_GetWindowY(intptr_t hwnd)
{
    return ZQ_GetWindowY(ZQ_IntToWindow(hwnd));
}

int ZQ_GetWindowWidth(intptr_t hwnd)
{
    return ZQ_GetWindowWidth(ZQ_IntToWindow(hwnd));
}

int ZQ_GetWindowHeight(intptr_t hwnd)
{
    return ZQ_GetWindowHeight(ZQ_IntToWindow(hwnd));
}

// Icons loaded as by the handle form; the previous ones are neither destroyed nor the frame
// redrawn.
void ZQ_SetWindowIcon(intptr_t hwnd, const std::wstring &iconPath)
{
    ZQ_SetWindowIconHandles(ZQ_IntToWindow(hwnd), iconPath, false);
    ZQ_SetPropText(ZQ_IntToWindow(hwnd), L"ZQ_IconPath", iconPath);
}

void ZQ_SetWindowOpacity(intptr_t hwnd, int opacity)
{
    ZQ_SetWindowOpacity(ZQ_IntToWindow(hwnd), opacity);
}

int ZQ_GetWindowOpacity(intptr_t hwnd)
{
    return ZQ_GetWindowOpacity(ZQ_IntToWindow(hwnd));
}

void ZQ_SetShowInTaskbar(intptr_t hwnd, bool show)
{
    ZQ_SetShowInTaskbar(ZQ_IntToWindow(hwnd), show);
}

void ZQ_SetFullscreen(intptr_t hwnd, bool fullscreen)
{
    ZQ_SetFullscreen(ZQ_IntToWindow(hwnd), fullscreen);
}

intptr_t ZQ_GetParentWindow(intptr_t hwnd)
{
    return ZQ_WindowToInt(ZQ_GetParentWindow(ZQ_IntToWindow(hwnd)));
}

std::wstring ZQ_GetWindowClassName(intptr_t hwnd)
{
    return ZQ_GetWindowClassName(ZQ_IntToWindow(hwnd));
}

int ZQ_GetWindowProcessId(intptr_t hwnd)
{
    return ZQ_GetWindowProcessId(ZQ_IntToWindow(hwnd));
}

int ZQ_GetWindowThreadId(intptr_t hwnd)
{
    return ZQ_GetWindowThreadId(ZQ_IntToWindow(hwnd));
}

void ZQ_EnableWindow(intptr_t hwnd, bool enable)
{
    ZQ_EnableWindow(ZQ_IntToWindow(hwnd), enable);
}

bool ZQ_IsWindowEnabled(intptr_t hwnd)
{
    return ZQ_IsWindowEnabled(ZQ_IntToWindow(hwnd));
}

bool ZQ_IsWindowVisible(intptr_t hwnd)
{
    return ZQ_IsWindowVisible(ZQ_IntToWindow(hwnd));
}

bool ZQ_IsWindowMaximized(intptr_t hwnd)
{
    return ZQ_IsWindowMaximized(ZQ_IntToWindow(hwnd));
}

bool ZQ_IsWindowMinimized(intptr_t hwnd)
{
    return ZQ_IsWindowMinimized(ZQ_IntToWindow(hwnd));
}

void ZQ_RefreshWindow(intptr_t hwnd)
{
    ZQ_RefreshWindow(ZQ_IntToWindow(hwnd));
}

intptr_t ZQ_SendMessage(intptr_t hwnd, int message, intptr_t wParam, intptr_t lParam)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window ? static_cast<intptr_t>(SendMessageW(window, static_cast<UINT>(message),
                                                       static_cast<WPARAM>(wParam),
                                                       static_cast<LPARAM>(lParam)))
                  : 0;
}

bool ZQ_PostMessage(intptr_t hwnd, int message, intptr_t wParam, intptr_t lParam)
{
    HWND window = ZQ_IntToWindow(hwnd);
    return window
        && PostMessageW(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                        static_cast<LPARAM>(lParam))
        != FALSE;
}

intptr_t ZQ_GetDesktopWindowInt()
{
    return ZQ_WindowToInt(GetDesktopWindow());
}

intptr_t ZQ_GetForegroundWindowInt()
{
    return ZQ_WindowToInt(GetForegroundWindow());
}

// ---------- Finding windows by part of their title ----------
struct ZQ_EnumWindowData
{
    std::wstring title;
    HWND found = NULL;
    bool partial = true;
    DWORD currentProcess = 0;
    bool preferOtherProcesses = true;
};

// A window a user would call a program's window: visible, unowned, with a title.
static bool ZQ_IsMainLikeWindow(HWND hwnd)
{
    return IsWindowVisible(hwnd) && GetWindow(hwnd, GW_OWNER) == NULL
        && GetWindowTextLengthW(hwnd) > 0;
}

static BOOL CALLBACK ZQ_EnumFindByTitleProc(HWND hwnd, LPARAM lParam)
{
    ZQ_EnumWindowData *data = reinterpret_cast<ZQ_EnumWindowData *>(lParam);
    if (!ZQ_IsMainLikeWindow(hwnd))
        return TRUE;
    if (data->preferOtherProcesses) {
        DWORD process = 0;
        GetWindowThreadProcessId(hwnd, &process);
        if (process == data->currentProcess)
            return TRUE;
    }
    const std::wstring title = ZQ_WindowText(hwnd, 511);
    const bool match = data->partial ? title.find(data->title) != std::wstring::npos
                                     : title == data->title;
    if (!match)
        return TRUE;
    data->found = hwnd;
    return FALSE;
}

intptr_t ZQ_FindWindowInt()
{
    return ZQ_WindowToInt(GetForegroundWindow());
}

// The exact title first; then part of a title, another program's window before this one's
// (the program's own window often shows the text it searches for).
intptr_t ZQ_FindWindowInt(const std::wstring &title)
{
    if (HWND exact = FindWindowW(NULL, title.c_str()))
        return ZQ_WindowToInt(exact);
    if (title.empty())
        return 0;
    ZQ_EnumWindowData data;
    data.title = title;
    data.currentProcess = GetCurrentProcessId();
    EnumWindows(ZQ_EnumFindByTitleProc, reinterpret_cast<LPARAM>(&data));
    if (!data.found) {
        data.preferOtherProcesses = false;
        EnumWindows(ZQ_EnumFindByTitleProc, reinterpret_cast<LPARAM>(&data));
    }
    return ZQ_WindowToInt(data.found);
}

intptr_t ZQ_FindWindowInt(const std::wstring &className, const std::wstring &title)
{
    return ZQ_WindowToInt(ZQ_FindWindow(className, title));
}

intptr_t ZQ_GetWindowHandleInt()
{
    return ZQ_FindWindowInt();
}

intptr_t ZQ_GetWindowHandleInt(const std::wstring &title)
{
    return ZQ_FindWindowInt(title);
}

// Title first, class second: the order of the Z++ command's parameters.
intptr_t ZQ_GetWindowHandleInt(const std::wstring &title, const std::wstring &className)
{
    return ZQ_FindWindowInt(className, title);
}

struct ZQ_FindTitleDeepCtx
{
    std::wstring needle;
    HWND found = NULL;
    bool searchHiddenTopLevel = false;
};

static BOOL CALLBACK ZQ_EnumDeepChildProc(HWND hwnd, LPARAM lParam)
{
    ZQ_FindTitleDeepCtx *ctx = reinterpret_cast<ZQ_FindTitleDeepCtx *>(lParam);
    if (ZQ_WindowText(hwnd, 511).find(ctx->needle) == std::wstring::npos)
        return TRUE;
    ctx->found = hwnd;
    return FALSE;
}

static BOOL CALLBACK ZQ_EnumDeepTopProc(HWND hwnd, LPARAM lParam)
{
    ZQ_FindTitleDeepCtx *ctx = reinterpret_cast<ZQ_FindTitleDeepCtx *>(lParam);
    if (GetWindow(hwnd, GW_OWNER) != NULL || (!ctx->searchHiddenTopLevel && !IsWindowVisible(hwnd)))
        return TRUE;
    // EnumChildWindows reaches every descendant, visible or not.
    EnumChildWindows(hwnd, ZQ_EnumDeepChildProc, lParam);
    return ctx->found ? FALSE : TRUE;
}

// The title search, then, when it finds nothing, the captions of the windows inside the
// top-level windows.
intptr_t ZQ_GetWindowHandleIntEx(const std::wstring &title, bool searchChildTitles = true,
                                 bool searchHiddenTopLevel = false)
{
    const intptr_t found = ZQ_GetWindowHandleInt(title);
    if (found != 0 || !searchChildTitles || title.empty())
        return found;
    ZQ_FindTitleDeepCtx ctx;
    ctx.needle = title;
    ctx.searchHiddenTopLevel = searchHiddenTopLevel;
    EnumWindows(ZQ_EnumDeepTopProc, reinterpret_cast<LPARAM>(&ctx));
    return ZQ_WindowToInt(ctx.found);
}

// On x64 a literal 0 for a window converts to HWND and to intptr_t alike, so 取窗口标题(0) would
// be ambiguous; an int takes the integer form. (On x86 intptr_t is int already.)
#ifdef _WIN64
inline void ZQ_RefreshWindow(int hwnd) { ZQ_RefreshWindow(static_cast<intptr_t>(hwnd)); }
inline std::wstring ZQ_GetWindowTitle(int hwnd) { return ZQ_GetWindowTitle(static_cast<intptr_t>(hwnd)); }
inline void ZQ_SetWindowTitle(int hwnd, const std::wstring &title) { ZQ_SetWindowTitle(static_cast<intptr_t>(hwnd), title); }
inline std::wstring ZQ_GetWindowPos(int hwnd) { return ZQ_GetWindowPos(static_cast<intptr_t>(hwnd)); }
inline void ZQ_SetWindowPos(int hwnd, int x, int y) { ZQ_SetWindowPos(static_cast<intptr_t>(hwnd), x, y); }
inline std::wstring ZQ_GetWindowSize(int hwnd) { return ZQ_GetWindowSize(static_cast<intptr_t>(hwnd)); }
inline void ZQ_SetWindowSize(int hwnd, int width, int height) { ZQ_SetWindowSize(static_cast<intptr_t>(hwnd), width, height); }
inline void ZQ_SetWindowTopmost(int hwnd, bool topmost = true) { ZQ_SetWindowTopmost(static_cast<intptr_t>(hwnd), topmost); }
inline void ZQ_MaximizeWindow(int hwnd) { ZQ_MaximizeWindow(static_cast<intptr_t>(hwnd)); }
inline void ZQ_MinimizeWindow(int hwnd) { ZQ_MinimizeWindow(static_cast<intptr_t>(hwnd)); }
inline void ZQ_RestoreWindow(int hwnd) { ZQ_RestoreWindow(static_cast<intptr_t>(hwnd)); }
inline void ZQ_HideWindow(int hwnd) { ZQ_HideWindow(static_cast<intptr_t>(hwnd)); }
inline void ZQ_ShowWindow(int hwnd) { ZQ_ShowWindow(static_cast<intptr_t>(hwnd)); }
inline void ZQ_CloseWindow(int hwnd) { ZQ_CloseWindow(static_cast<intptr_t>(hwnd)); }
inline bool ZQ_IsWindow(int hwnd) { return ZQ_IsWindow(static_cast<intptr_t>(hwnd)); }
inline bool ZQ_SetForegroundWindow(int hwnd) { return ZQ_SetForegroundWindow(static_cast<intptr_t>(hwnd)); }
#endif
