// Window management (sections 33 and 35) on windows the driver creates. Started with the
// argument "target" the driver only shows a window titled "helper zq-find-7781 window", prints
// "ready" and waits: the test runs one such program beside the driver, so that the title search
// has another program's window to prefer.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

static LRESULT CALLBACK ZQT_PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static HWND ZQT_TopLevel(const wchar_t *title, DWORD style)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ZQT_PlainProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"ZQT_Wnd";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"ZQT_Wnd", title, style, 50, 60, 300, 200, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
}

static std::wstring ZQT_Rect(HWND hwnd)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" "
        + std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top);
}

static bool ZQT_HasStyle(HWND hwnd, LONG_PTR bits)
{
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & bits) == bits;
}

static bool ZQT_HasExStyle(HWND hwnd, LONG_PTR bits)
{
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & bits) == bits;
}

// A 16 x 16 icon file of one colour, 32 bits per pixel.
static std::wstring ZQT_WriteIconFile()
{
    std::vector<unsigned char> ico;
    const auto put16 = [&](unsigned v) {
        ico.push_back(v & 0xFF);
        ico.push_back((v >> 8) & 0xFF);
    };
    const auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const unsigned pixels = 16 * 16 * 4, mask = 16 * 4;
    put16(0), put16(1), put16(1); // icon directory with one image
    ico.push_back(16), ico.push_back(16), ico.push_back(0), ico.push_back(0);
    put16(1), put16(32), put32(40 + pixels + mask), put32(22);
    put32(40), put32(16), put32(32), put16(1), put16(32), put32(0), put32(pixels + mask);
    put32(0), put32(0), put32(0), put32(0);
    for (unsigned i = 0; i < 16 * 16; ++i)
        put32(0xFF2080C0);
    ico.insert(ico.end(), mask, 0);
    wchar_t folder[MAX_PATH] = {0};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zqt_window_icon.ico";
    FILE *file = _wfopen(path.c_str(), L"wb");
    if (file) {
        fwrite(ico.data(), 1, ico.size(), file);
        fclose(file);
    }
    return path;
}

static void ZQT_Cases()
{
    const HWND own
        = ZQT_TopLevel(L"own zq-find-7781 own-only-5521", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const intptr_t ownInt = reinterpret_cast<intptr_t>(own);
    const DWORD self = GetCurrentProcessId();

    // Finding windows.
    ZQT_CHECK("exact title", ZQ_FindWindow(L"own zq-find-7781 own-only-5521") == own, true);
    ZQT_CHECK("class and title, empty title matches any", ZQ_FindWindow(L"ZQT_Wnd", L"") == own,
              true);
    const intptr_t other = ZQ_FindWindowInt(L"zq-find-7781");
    ZQT_CHECK("part of a title: another program's window first", ZQ_GetWindowTitle(other),
              L"helper zq-find-7781 window");
    ZQT_CHECK("  ... which belongs to another process",
              ZQ_GetWindowProcessId(other) != static_cast<int>(self), true);
    ZQT_CHECK("part of a title only this program has", ZQ_FindWindowInt(L"own-only-5521"), ownInt);
    ZQT_CHECK("part of no title", ZQ_FindWindowInt(L"no-such-title-9137"), 0);
    ZQT_CHECK("title first, class second",
              ZQ_GetWindowHandleInt(L"own zq-find-7781 own-only-5521", L"ZQT_Wnd"), ownInt);
    ZQT_CHECK("class first finds nothing",
              ZQ_GetWindowHandleInt(L"ZQT_Wnd", L"own zq-find-7781 own-only-5521"), 0);
    const HWND child = CreateWindowExW(0, L"STATIC", L"deep child-caption 42", WS_CHILD, 5, 5, 50,
                                       20, own, NULL, GetModuleHandleW(NULL), NULL);
    ZQT_CHECK("a hidden child's caption", ZQ_GetWindowHandleIntEx(L"child-caption 42"),
              reinterpret_cast<intptr_t>(child));
    ZQT_CHECK("child captions not searched", ZQ_GetWindowHandleIntEx(L"child-caption 42", false),
              0);
    const HWND hidden = ZQT_TopLevel(L"hidden holder", WS_OVERLAPPEDWINDOW);
    const HWND inHidden = CreateWindowExW(0, L"STATIC", L"inside-hidden 77", WS_CHILD, 0, 0, 10, 10,
                                          hidden, NULL, GetModuleHandleW(NULL), NULL);
    ZQT_CHECK("hidden top-level windows skipped", ZQ_GetWindowHandleIntEx(L"inside-hidden 77"), 0);
    ZQT_CHECK("hidden top-level windows searched",
              ZQ_GetWindowHandleIntEx(L"inside-hidden 77", true, true),
              reinterpret_cast<intptr_t>(inHidden));

    // Titles, identity.
    ZQ_SetWindowTitle(ownInt, std::wstring(300, L'x'));
    ZQT_CHECK("titles are read up to 255 characters", ZQ_GetWindowTitle(own).size(), 255u);
    ZQ_SetWindowTitle(own, L"own zq-find-7781 own-only-5521");
    ZQT_CHECK("class name", ZQ_GetWindowClassName(ownInt), L"ZQT_Wnd");
    ZQT_CHECK("parent of a child", ZQ_GetParentWindow(reinterpret_cast<intptr_t>(child)), ownInt);
    ZQT_CHECK("process", ZQ_GetWindowProcessId(own), static_cast<int>(self));
    ZQT_CHECK("thread", ZQ_GetWindowThreadId(ownInt), static_cast<int>(GetCurrentThreadId()));

    // Place and size.
    ZQ_SetWindowPos(ownInt, 70, 80);
    ZQT_CHECK("position text", ZQ_GetWindowPos(own), L"70,80");
    ZQ_SetWindowSize(own, 320, 210);
    ZQT_CHECK("size text", ZQ_GetWindowSize(ownInt), L"320,210");
    ZQT_CHECK("SetWindowSize keeps the place", ZQT_Rect(own), L"70,80 320x210");
    ZQ_CenterWindow(ownInt);
    const int cx = (GetSystemMetrics(SM_CXSCREEN) - 320) / 2;
    const int cy = (GetSystemMetrics(SM_CYSCREEN) - 210) / 2;
    ZQT_CHECK("centred on the screen",
              std::to_wstring(ZQ_GetWindowX(ownInt)) + L"," + std::to_wstring(ZQ_GetWindowY(own)),
              std::to_wstring(cx) + L"," + std::to_wstring(cy));
    ZQ_SetWindowPos(own, 50, 60);
    ZQ_SetWindowSize(own, 300, 200);

    // Full screen returns the window to its place, size and frame; switching on twice changes
    // nothing of that.
    MONITORINFO monitor = {sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(own, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &m = monitor.rcMonitor;
    ZQ_SetFullscreen(ownInt, true);
    ZQT_CHECK("full screen covers the monitor", ZQT_Rect(own),
              std::to_wstring(m.left) + L"," + std::to_wstring(m.top) + L" "
                  + std::to_wstring(m.right - m.left) + L"x" + std::to_wstring(m.bottom - m.top));
    ZQT_CHECK("full screen has no caption", ZQT_HasStyle(own, WS_CAPTION), false);
    ZQ_SetFullscreen(own, true);
    ZQ_SetFullscreen(own, false);
    ZQT_CHECK("back from full screen: place and size", ZQT_Rect(own), L"50,60 300x200");
    ZQT_CHECK("back from full screen: frame", ZQT_HasStyle(own, WS_OVERLAPPEDWINDOW), true);

    // Opacity, 0 to 100.
    ZQ_SetWindowOpacity(own, 150);
    ZQT_CHECK("opacity 150 is fully opaque", ZQ_GetWindowOpacity(ownInt), 100);
    ZQ_SetWindowOpacity(ownInt, -5);
    ZQT_CHECK("opacity -5 is fully transparent", ZQ_GetWindowOpacity(own), 0);
    ZQ_SetWindowOpacity(own, 50);
    ZQT_CHECK("opacity 50 reads 49 (alpha 127)", ZQ_GetWindowOpacity(own), 49);
    ZQT_CHECK("a child is fully opaque", ZQ_GetWindowOpacity(child), 100);
    ZQ_SetWindowOpacity(own, 100);

    // Show states, topmost, enabled.
    ZQ_MaximizeWindow(ownInt);
    ZQT_CHECK("maximised", ZQ_IsWindowMaximized(own), true);
    ZQ_RestoreWindow(own);
    ZQT_CHECK("restored", ZQ_IsWindowMaximized(ownInt), false);
    ZQ_MinimizeWindow(own);
    ZQT_CHECK("minimised", ZQ_IsWindowMinimized(ownInt), true);
    ZQ_RestoreWindow(ownInt);
    ZQ_HideWindow(ownInt);
    ZQT_CHECK("hidden", ZQ_IsWindowVisible(own), false);
    ZQ_ShowWindow(own);
    ZQT_CHECK("shown", ZQ_IsWindowVisible(ownInt), true);
    ZQ_SetWindowTopmost(child);
    ZQT_CHECK("topmost through a child: the window", ZQT_HasExStyle(own, WS_EX_TOPMOST), true);
    ZQ_SetWindowTopmost(ownInt, false);
    ZQT_CHECK("not topmost", ZQT_HasExStyle(own, WS_EX_TOPMOST), false);
    ZQ_EnableWindow(ownInt, false);
    ZQT_CHECK("disabled", ZQ_IsWindowEnabled(own), false);
    ZQ_EnableWindow(own, true);
    ZQT_CHECK("enabled", ZQ_IsWindowEnabled(ownInt), true);

    // Taskbar styles.
    ZQ_SetShowInTaskbar(ownInt, false);
    ZQT_CHECK("off the taskbar: tool window",
              ZQT_HasExStyle(own, WS_EX_TOOLWINDOW) && !ZQT_HasExStyle(own, WS_EX_APPWINDOW), true);
    ZQ_SetShowInTaskbar(own, true);
    ZQT_CHECK("on the taskbar: application window",
              !ZQT_HasExStyle(own, WS_EX_TOOLWINDOW) && ZQT_HasExStyle(own, WS_EX_APPWINDOW), true);

    // Icons from a file when the program has no icon resource.
    ZQ_SetWindowIcon(own, ZQT_WriteIconFile());
    ZQT_CHECK("large icon from the file", SendMessageW(own, WM_GETICON, ICON_BIG, 0) != 0, true);
    ZQT_CHECK("small icon from the file", SendMessageW(own, WM_GETICON, ICON_SMALL, 0) != 0, true);

    // Messages and the borderless flags.
    ZQT_CHECK("send through the integer form", ZQ_SendMessage(ownInt, WM_GETTEXTLENGTH, 0, 0),
              static_cast<intptr_t>(30));
    ZQT_CHECK("post to a window", ZQ_PostMessage(ownInt, WM_NULL, 0, 0), true);
    ZQ_SetWindowBorderless(own, true, false);
    ZQT_CHECK("borderless recorded", g_windowBorderless[own] && !g_windowBorderResizable[own],
              true);

    // Windows that are gone.
    const HWND gone = ZQT_TopLevel(L"gone", WS_OVERLAPPEDWINDOW);
    const intptr_t goneInt = reinterpret_cast<intptr_t>(gone);
    DestroyWindow(gone);
    ZQT_CHECK("position of a closed window", ZQ_GetWindowPos(goneInt), L"0,0");
    ZQT_CHECK("size of a closed window", ZQ_GetWindowSize(goneInt), L"0,0");
    ZQT_CHECK("title of a closed window", ZQ_GetWindowTitle(goneInt), L"");
    ZQT_CHECK("opacity of a closed window", ZQ_GetWindowOpacity(goneInt), 100);
    ZQT_CHECK("closed window is no window", ZQ_IsWindow(goneInt), false);
    ZQT_CHECK("send to a closed window", ZQ_SendMessage(goneInt, WM_GETTEXTLENGTH, 0, 0),
              static_cast<intptr_t>(0));
    ZQT_CHECK("post to a closed window", ZQ_PostMessage(goneInt, WM_NULL, 0, 0), false);
    ZQT_CHECK("class name of a closed window", ZQ_GetWindowClassName(goneInt), L"");
    ZQ_SetFullscreen(goneInt, true);
    ZQ_CenterWindow(goneInt);
    ZQ_StartWindowDrag(goneInt);

    DestroyWindow(hidden);
    DestroyWindow(own);
}

static void ZQT_HoldTarget()
{
    const HWND window
        = ZQT_TopLevel(L"helper zq-find-7781 window", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetTimer(window, 1, 90000, NULL);
    ZQT_WriteLine("ready");
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    if (argc > 1 && std::wstring(argv[1]) == L"target") {
        ZQT_HoldTarget();
        return 0;
    }
    ZQT_Cases();
    ZQT_End();
    return 0;
}
