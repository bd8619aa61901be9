// The fixed pieces of the main window procedure: hit testing of borderless windows, the skin's
// caption buttons, the colour answers and the text of WM_COPYDATA.

// What the program defines elsewhere and the prelude declares.
void CreateControls(HWND) { }
static void ZQ_ApplyDesignContextMenuBinds_Main(HWND) { }
void ZQ_D2DStdControls_Register(void) { }

static std::wstring ZQT_CopyData(const wchar_t *data, DWORD bytes)
{
    COPYDATASTRUCT message = {};
    message.lpData = (PVOID)data;
    message.cbData = bytes;
    std::wstring text = L"(none)";
    return ZQ_MainWnd_CopyDataText(data ? &message : NULL, &text) ? text : L"(no text)";
}

static LRESULT ZQT_Hit(HWND hwnd, int x, int y, bool *handled)
{
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);
    LRESULT hit = -100;
    *handled = ZQ_MainWnd_NcHitTest(hwnd, MAKELPARAM(pt.x, pt.y), &hit);
    return hit;
}

// The hit code, or "default" when the window procedure leaves it to DefWindowProc.
static std::wstring ZQT_HitText(HWND hwnd, int x, int y)
{
    bool handled = false;
    const LRESULT hit = ZQT_Hit(hwnd, x, y, &handled);
    return handled ? std::to_wstring((long long)hit) : std::wstring(L"default");
}

static bool ZQT_ClosePosted(HWND hwnd)
{
    MSG msg;
    return PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
}

static COLORREF ZQT_TextColourFor(HWND window, HWND control)
{
    HDC dc = GetDC(control);
    ZQ_MainWnd_CtlColor(window, WM_CTLCOLORSTATIC, dc, control);
    const COLORREF colour = GetTextColor(dc);
    ReleaseDC(control, dc);
    return colour;
}

static void ZQT_Cases()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_Main";
    RegisterClassW(&wc);
    const HWND main = CreateWindowExW(0, L"ZQT_Main", L"m", WS_POPUP, 0, 0, 400, 300, NULL, NULL,
                                      GetModuleHandleW(NULL), NULL);
    const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50,
                                       main, NULL, GetModuleHandleW(NULL), NULL);
    g_hWndMain = main;

    ZQT_CHECK("a window with a border is hit-tested by default", ZQT_HitText(main, 10, 150),
              L"default");
    g_windowBorderless[main] = true;
    g_windowBorderResizable[main] = false;
    ZQT_CHECK("borderless, fixed: the client area drags", ZQT_HitText(main, 10, 150), L"2");
    ZQT_CHECK("borderless, fixed: a corner drags too", ZQT_HitText(main, 2, 2), L"2");
    ZQT_CHECK("a point on a child is the child's", ZQT_HitText(main, 120, 120), L"default");
    g_windowBorderResizable[main] = true;
    ZQT_CHECK("resizable: the top-left corner", ZQT_HitText(main, 2, 2), L"13");
    ZQT_CHECK("resizable: the right edge", ZQT_HitText(main, 397, 150), L"11");
    ZQT_CHECK("resizable: the bottom edge", ZQT_HitText(main, 200, 297), L"15");
    ZQT_CHECK("resizable: inside drags", ZQT_HitText(main, 200, 150), L"2");

    g_zqwinSelfDrawActive = true;
    ZQT_CHECK("skin: the caption buttons are client", ZQT_HitText(main, 390, 20), L"1");
    ZQT_CHECK("skin: the left edge in the title band is no resize edge", ZQT_HitText(main, 2, 20),
              L"2");
    ZQT_CHECK("skin: a click on the close button",
              ZQ_MainWnd_SkinCaptionClick(main, MAKELPARAM(390, 20)), true);
    ZQT_CHECK("posts WM_CLOSE, so the close query runs", ZQT_ClosePosted(main), true);
    ZQT_CHECK("skin: a click in the title left of the buttons",
              ZQ_MainWnd_SkinCaptionClick(main, MAKELPARAM(100, 20)), false);
    ZQT_CHECK("nothing posted", ZQT_ClosePosted(main), false);
    ZQT_CHECK("skin: a click below the title band",
              ZQ_MainWnd_SkinCaptionClick(main, MAKELPARAM(390, 60)), false);

    // Colours.
    ZQT_CHECK("skin: controls without colours get light grey text",
              (long long)ZQT_TextColourFor(main, child), (long long)RGB(204, 204, 204));
    g_zqwinSelfDrawActive = false;
    ZQT_CHECK("controls without colours get black text", (long long)ZQT_TextColourFor(main, child),
              (long long)RGB(0, 0, 0));
    g_controlTextColors[child] = RGB(240, 240, 240);
    g_controlBgColors[child] = RGB(255, 255, 255);
    ZQT_CHECK("light text on a light background takes the window text colour",
              (long long)ZQT_TextColourFor(main, child), (long long)GetSysColor(COLOR_WINDOWTEXT));
    g_controlBgColors[child] = RGB(20, 20, 20);
    ZQT_CHECK("light text on a dark background stays", (long long)ZQT_TextColourFor(main, child),
              (long long)RGB(240, 240, 240));
    // WM_COPYDATA: the length bound holds without a terminating NUL.
    const wchar_t unterminated[4] = {L'a', L'b', L'c', L'd'};
    ZQT_CHECK("copy data without NUL stops at cbData / 2", ZQT_CopyData(unterminated, 6), L"abc");
    ZQT_CHECK("copy data ends at the first NUL", ZQT_CopyData(L"ab\0cd", 12), L"ab");
    ZQT_CHECK("an odd byte count drops the half character", ZQT_CopyData(L"xyz", 5), L"xy");
    ZQT_CHECK("copy data without data", ZQT_CopyData(NULL, 0), L"(no text)");
    DestroyWindow(main);
}
