// The balloon and tray support libraries, behind the tray declarations that the build puts in
// front of a program calling them. Whether wine's notification area takes icons under the test
// display is the host's business: what Shell_NotifyIcon answered is a value the test reads, and
// the checks that need an icon run only when it was added. Started with "show" the driver puts
// up a window with a balloon tip on its edit; clicking its button (id 102) hides the tip and
// prints "hidden".

#define ZQT_SHOW_MAIN
#include "zq_driver_windows.h"

static HWND ZQT_Tip(const wchar_t *text)
{
    HWND found = NULL;
    for (HWND w = FindWindowExW(NULL, NULL, TOOLTIPS_CLASSW, NULL); w && !found;
         w = FindWindowExW(NULL, w, TOOLTIPS_CLASSW, NULL)) {
        wchar_t title[128] = {0};
        GetWindowTextW(w, title, 128);
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && std::wstring(title) == text)
            found = w;
    }
    return found;
}

// Whether the shell still holds the module's icon: only an existing icon can be modified.
static bool ZQT_IconShown()
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = FindWindowW(L"ZQ_TrayHost", NULL);
    data.uID = 1;
    data.uFlags = NIF_TIP;
    return data.hWnd && Shell_NotifyIconW(NIM_MODIFY, &data);
}

static void ZQT_Wait(int ms)
{
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (GetTickCount() < end) {
        ZQT_Pump();
        Sleep(20);
    }
}

static void ZQT_Cases()
{
    HWND window = ZQT_Window(L"ZQT_TrayWindow", NULL, L"zqt tray", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             60, 60, 360, 200, NULL);
    HWND edit = ZQT_Window(L"EDIT", NULL, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 24,
                           window);
    g_hWndMain = window;

    // Balloon tips.
    ZQT_CHECK("balloon on a missing window", ZQ_BalloonTip_Show(0, L"x"), false);
    ZQT_CHECK("balloon without text", ZQ_BalloonTip_Show((intptr_t)edit, L""), false);
    ZQT_CHECK("balloon shown", ZQ_BalloonTip_Show((intptr_t)edit, L"请输入数字", L"提示", 0, 2),
              true);
    HWND tip = ZQT_Tip(L"请输入数字");
    ZQT_CHECK("a tip window with the text", tip != NULL, true);
    ZQT_CHECK("it is owned by the top-level window", tip && GetWindow(tip, GW_OWNER) == window,
              true);
    ZQT_CHECK("showing again replaces it",
              ZQ_BalloonTip_Show((intptr_t)edit, L"第二条", L"", 0, 0) && ZQT_Tip(L"第二条") != NULL
                  && !IsWindow(tip),
              true);
    ZQT_CHECK("hide", ZQ_BalloonTip_Hide((intptr_t)edit), true);
    ZQT_CHECK("the tip window is gone", ZQT_Tip(L"第二条") == NULL, true);
    ZQT_CHECK("hide again", ZQ_BalloonTip_Hide((intptr_t)edit), false);
    ZQ_BalloonTip_Show((intptr_t)edit, L"限时", L"", 150, 1);
    ZQT_Wait(600);
    ZQT_CHECK("a timed tip goes by itself", ZQT_Tip(L"限时") == NULL, true);
    ZQ_BalloonTip_Show((intptr_t)edit, L"一", L"", 0, 1);
    ZQ_BalloonTip_Show((intptr_t)window, L"二", L"", 0, 1);
    ZQT_CHECK("hide all", ZQ_BalloonTip_Hide(0) && !ZQT_Tip(L"一") && !ZQT_Tip(L"二"), true);

    // The tray icon.
    ZQT_CHECK("no balloon notice without an icon", ZQ_Tray_ShowBalloon(L"标题", L"内容", 1, 1000),
              false);
    ZQT_CHECK("an icon file that is none",
              ZQ_Tray_SetIcon((intptr_t)window, L"C:\\none.ico", L"", 1), (intptr_t)0);
    const intptr_t added = ZQ_Tray_SetIcon((intptr_t)window, L"", L"测试托盘", 1);
    ZQT_VALUE("icon added", std::to_wstring(static_cast<long long>(added)));
    if (added) {
        ZQT_CHECK("the shell holds the icon", ZQT_IconShown(), true);
        ZQT_CHECK("updating it", ZQ_Tray_SetIcon((intptr_t)window, L"", L"新提示", 1), (intptr_t)1);
        ZQT_VALUE("balloon notice",
                  ZQ_Tray_ShowBalloon(L"标题", L"内容", 1, 1000) ? L"true" : L"false");
        // Close-to-hide: the window hides instead of closing while the icon is there.
        ZQT_CHECK("bind close to hide", ZQ_Tray_BindWindowCloseToHide((intptr_t)window, true),
                  true);
        SendMessageW(window, WM_CLOSE, 0, 0);
        ZQT_CHECK("closing hides", IsWindow(window) && !IsWindowVisible(window), true);
        ZQT_CHECK("unbind", ZQ_Tray_UnbindWindowCloseToHide((intptr_t)window), true);
        ZQ_Tray_Remove();
        ZQT_CHECK("removed", ZQT_IconShown(), false);
        // The icon goes with the window it was set for.
        HWND other = ZQT_Window(L"ZQT_TrayWindow", NULL, L"zqt other", WS_OVERLAPPEDWINDOW, 0, 0,
                                100, 100, NULL);
        ZQT_CHECK("an icon for another window", ZQ_Tray_AddIcon(L"主窗口", L"") != 0, true);
        ZQT_CHECK("set for the other window", ZQ_Tray_SetIcon((intptr_t)other, L"", L"", 1),
                  (intptr_t)1);
        DestroyWindow(other);
        ZQT_CHECK("destroying that window removes the icon", ZQT_IconShown(), false);
    }
    // Without an icon a bound window closes as usual.
    ZQ_Tray_BindWindowCloseToHide((intptr_t)window, true);
    SendMessageW(window, WM_CLOSE, 0, 0);
    ZQT_CHECK("without an icon closing closes", IsWindow(window) != FALSE, false);
    ZQT_CHECK("binding a missing window", ZQ_Tray_BindWindowCloseToHide((intptr_t)window, true),
              false);
}

static LRESULT CALLBACK ZQT_ShowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == 102) {
        ZQ_BalloonTip_Hide(0);
        ZQT_WriteLine("hidden");
        return 0;
    }
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static int ZQT_Show()
{
    HWND window = ZQT_Window(L"ZQT_TrayShow", ZQT_ShowProc, L"zqt balloon",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 360, 220, NULL);
    HWND edit = ZQT_Window(L"EDIT", NULL, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 24,
                           window);
    CreateWindowExW(0, L"BUTTON", L"隐藏", WS_CHILD | WS_VISIBLE, 20, 120, 100, 30, window,
                    (HMENU)102, GetModuleHandleW(NULL), NULL);
    UpdateWindow(window);
    ZQ_BalloonTip_Show((intptr_t)edit, L"请输入数字", L"提示", 0, 1);
    ZQT_ShowUntilClosed();
    return 0;
}
