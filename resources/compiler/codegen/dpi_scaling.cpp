// DA_ZOR_WNDPROC_END

// ============================================================
// DPI scaling
// ============================================================
// Designs place controls in logical pixels at 96 DPI. The program entry sets g_zqDpiAware to the
// result of making the process per-monitor DPI aware; a program that is not DPI aware is scaled
// by Windows already and must not scale again. Not static: the program entry may sit in another
// file of a split framework.
BOOL g_zqDpiAware = FALSE;

typedef UINT(WINAPI *ZQ_GetDpiForWindowFn)(HWND);
typedef UINT(WINAPI *ZQ_GetDpiForSystemFn)(void);

// The DPI a value of hwnd's window is scaled with. The DPI functions are looked up at run time:
// older systems lack them. A window reporting 96 is scaled with the system DPI.
UINT ZQ_GetDpiForScaling(HWND hwnd, BOOL useY)
{
    if (!g_zqDpiAware)
        return 96;
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return 96;
    ZQ_GetDpiForWindowFn forWindow = reinterpret_cast<ZQ_GetDpiForWindowFn>(
        reinterpret_cast<void *>(GetProcAddress(user32, "GetDpiForWindow")));
    ZQ_GetDpiForSystemFn forSystem = reinterpret_cast<ZQ_GetDpiForSystemFn>(
        reinterpret_cast<void *>(GetProcAddress(user32, "GetDpiForSystem")));
    if (forWindow && hwnd) {
        const UINT dpi = forWindow(hwnd);
        if (dpi != 0 && dpi != 96)
            return dpi;
    }
    if (forSystem) {
        const UINT dpi = forSystem();
        if (dpi != 0)
            return dpi;
    }
    UINT dpi = 0;
    HDC screen = GetDC(NULL);
    if (screen) {
        dpi = static_cast<UINT>(GetDeviceCaps(screen, useY ? LOGPIXELSY : LOGPIXELSX));
        ReleaseDC(NULL, screen);
    }
    return dpi == 0 ? 96 : dpi;
}

// The horizontal DPI hwnd's values are scaled with (96 for a program that is not DPI aware).
int ZQ_GetDpi(HWND hwnd)
{
    return static_cast<int>(ZQ_GetDpiForScaling(hwnd, FALSE));
}

// MulDiv rounds to the nearest integer: 46 at 144 DPI gives 69.
int ZQ_ScaleX(HWND hwnd, int x)
{
    return MulDiv(x, static_cast<int>(ZQ_GetDpiForScaling(hwnd, FALSE)), 96);
}

int ZQ_ScaleY(HWND hwnd, int y)
{
    return MulDiv(y, static_cast<int>(ZQ_GetDpiForScaling(hwnd, TRUE)), 96);
}
