// Windows by name, loading and the create event, the modal loop, window events and text, and
// the run-time "ZQSubWnd" windows (section 42). Started with "quit" the driver posts a quit
// message while a modal window is open: the program must end with its exit code 42.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

#include "zq_driver_windows.h"

// One entry for each create event, in order, so its size tells how often the event was raised.
static std::vector<std::wstring> g_zqtCreated;

void ZQ_CallWindowCreateEvent(const std::wstring &name)
{
    g_zqtCreated.push_back(name);
}

// Private message that makes the main window end the modal window from inside the modal loop.
static const UINT ZQT_END_MODAL = WM_APP + 7;
// Starts as true, so the check for a disabled owner fails if the handler never ran.
static bool g_zqtOwnerEnabledDuring = true;
static LPARAM g_zqtEventParams = 0;
static std::wstring g_zqtCopied;

// Serves as a probe: it stores what reaches the main window in the globals above, where ZQT_Cases
// reads it after the call.
static LRESULT CALLBACK ZQT_MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ZQT_END_MODAL:
        g_zqtOwnerEnabledDuring = IsWindowEnabled(hwnd) != FALSE;
        ZQ_Window_EndModal(L"dialog", 5);
        return 0;
    case WM_ZQ_WINDOW_EVENT:
        g_zqtEventParams = lParam;
        // Returning the event number lets the sender check that the result comes back through
        // ZQ_Window_SendEvent.
        return static_cast<LRESULT>(wParam);
    case WM_COPYDATA: {
        const COPYDATASTRUCT *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        // cbData counts bytes, so cbData / 2 - 1 is the index of the last wide character, which
        // should be the null. The text is copied because lpData is valid only while the message is
        // being handled.
        g_zqtCopied = std::to_wstring(data->dwData) + L"|" + std::to_wstring(data->cbData) + L"|"
            + std::wstring(static_cast<const wchar_t *>(data->lpData), data->cbData / 2 - 1)
            + (static_cast<const wchar_t *>(data->lpData)[data->cbData / 2 - 1] == 0 ? L"|nul"
                                                                                     : L"");
        return TRUE;
    }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Finds a window's background colour without reading the screen: the window erases into a small
// bitmap in memory and one pixel is read from it, so it may be hidden or covered.
static std::wstring ZQT_Erased(HWND hwnd)
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context is monochrome, and a bitmap made
    // from that would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const COLORREF pixel = GetPixel(dc, 5, 5);
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return ZQT_Hex(pixel);
}

static std::wstring ZQT_Names(const std::vector<ZQ_Any> &names)
{
    std::wstring out;
    for (const ZQ_Any &name : names)
        out += (out.empty() ? L"" : L",") + name.toStr();
    return out;
}

// The steps build on each other: windows made early are used again by name, and the list of
// registered names further down depends on which of them still exist.
static void ZQT_Cases()
{
    g_hInstance = GetModuleHandleW(NULL);
    g_hWndMain = ZQT_Window(L"ZQT_Main", ZQT_MainProc, L"zqt main",
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, NULL);
    // Registration is what lets the later calls reach this window by the name "main".
    ZQ_Window_Register(L"main", g_hWndMain);

    // Loading and the create event.
    ZQT_CHECK("loading an unknown name", ZQ_LoadWindow(L"nowhere"), -1);
    HWND tool = ZQ_CreateWindow(L"tool", L"zqt tool", 200, 150);
    ZQT_CHECK("created, not shown", tool != NULL && !IsWindowVisible(tool), true);
    ZQT_CHECK("created owned by the main window", GetWindow(tool, GW_OWNER) == g_hWndMain, true);
    ZQT_CHECK("first load", ZQ_LoadWindow(L"tool"), 0);
    ZQ_LoadWindow(L"tool");
    // The second load finds the window already loaded and raises no event. Only the unload further
    // down makes the next load count again, bringing the total to 2.
    ZQT_CHECK("two loads: one create event", g_zqtCreated.size(), 1u);
    ZQ_UnloadWindow(L"tool");
    ZQT_CHECK("unload hides", IsWindowVisible(tool) != FALSE, false);
    ZQ_LoadWindow(L"tool");
    ZQT_CHECK("after an unload the event comes again", g_zqtCreated.size(), 2u);

    // Closing a run-time window only hides it.
    SendMessageW(tool, WM_CLOSE, 0, 0);
    ZQT_CHECK("closed: still a hidden window", IsWindow(tool) && !ZQ_Window_IsVisible(L"tool"),
              true);
    ZQ_Window_Show(L"tool");
    ZQT_CHECK("shown again by name", ZQ_Window_IsVisible(L"tool"), true);
    ZQT_CHECK("name of the window", ZQ_Window_GetName(tool), L"tool");
    // Window methods as the translator writes them, on the window's handle.
    zqtWindow = tool;
    ZQT_TranslatedCases();
    ZQ_Window_SetTopMost(tool, false);

    // The modal loop.
    HWND dialog = ZQ_CreateDialog(L"dialog", L"zqt dialog", 200, 100);
    // Posted, not sent: the message waits in the queue until the modal loop picks it up. Sent, it
    // would be handled before the window was modal.
    PostMessageW(g_hWndMain, ZQT_END_MODAL, 0, 0);
    // The 5 given to ZQ_Window_EndModal is not what comes back here.
    ZQT_CHECK("modal returns 0 after EndModal", ZQ_Window_ShowModal(L"dialog"), 0);
    ZQT_CHECK("the owner was disabled meanwhile", g_zqtOwnerEnabledDuring, false);
    ZQT_CHECK("the owner is enabled again", IsWindowEnabled(g_hWndMain) != FALSE, true);
    // The dialog is hidden, not destroyed, so its name still appears in the list of registered
    // names below.
    ZQT_CHECK("the dialog is hidden", IsWindowVisible(dialog) != FALSE, false);
    ZQT_CHECK("modal of an unknown name", ZQ_Window_ShowModal(L"nowhere"), -1);

    // Events and text.
    ZQT_CHECK("event number comes back", ZQ_Window_SendEvent(L"main", 4, 70000, -1),
              static_cast<LRESULT>(4));
    // Both parameters share one LPARAM, 16 bits each: 70000 - 65536 = 4464, and -1 becomes 65535.
    ZQT_CHECK("parameters cut to 16 bits",
              std::to_wstring(LOWORD(g_zqtEventParams)) + L","
                  + std::to_wstring(HIWORD(g_zqtEventParams)),
              L"4464,65535");
    // The window can also be given as its handle in an integer instead of by name.
    ZQ_Window_SendEvent(reinterpret_cast<intptr_t>(g_hWndMain), 1, 3, 4);
    ZQT_CHECK("integer form", static_cast<long>(g_zqtEventParams),
              static_cast<long>(MAKELPARAM(3, 4)));
    ZQ_Window_SendText(L"main", L"hello \u4e16\u754c");
    // The eight characters and the null make 9 wide characters, or 18 bytes.
    ZQT_CHECK("text with its terminating null", g_zqtCopied, L"0|18|hello \u4e16\u754c|nul");
    ZQT_CHECK("post to an unknown name", ZQ_Window_PostEvent(L"nowhere", 1), false);

    // Titles and names.
    HWND twin1 = ZQ_CreateWindow(L"twin1", L"zqt twin title", 100, 100);
    HWND twin2 = ZQ_CreateWindow(L"twin2", L"zqt twin title", 100, 100);
    // Only unowned windows count as program windows.
    HWND plain1 = ZQT_Window(L"ZQT_Plain", NULL, L"zqt twin title",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, NULL);
    HWND plain2 = ZQT_Window(L"ZQT_Plain", NULL, L"zqt twin title",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, NULL);
    // The commas at both ends let the search match whole titles, including the first and the last
    // in the list.
    const std::wstring all = L"," + ZQT_Names(ZQ_Window_GetAll(false)) + L",";
    size_t count = 0;
    // Going on from at + 1 keeps the closing comma of one match available as the opening comma of
    // the next, so two equal titles side by side would count as 2.
    for (size_t at = all.find(L",zqt twin title,"); at != std::wstring::npos;
         at = all.find(L",zqt twin title,", at + 1))
        ++count;
    ZQT_CHECK("a title shared by two windows is listed once", count, 1u);
    CreateWindowExW(0, L"STATIC", L"zqt child caption", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, plain1,
                    NULL, g_hInstance, NULL);
    const std::wstring withChildren = L"," + ZQT_Names(ZQ_Window_GetAll()) + L",";
    const size_t top = withChildren.find(L",zqt twin title,");
    const size_t child = withChildren.find(L",zqt child caption,");
    ZQT_CHECK("child titles after their window",
              top != std::wstring::npos && child != std::wstring::npos && child > top, true);
    ZQT_CHECK("child titles only when asked for",
              ZQT_Names(ZQ_Window_GetAll(false)).find(L"zqt child caption"), std::wstring::npos);
    DestroyWindow(plain1);
    DestroyWindow(plain2);
    // The names come back sorted, not in order of creation: "main" was registered first but
    // follows "dialog". The plain windows never had a name.
    ZQT_CHECK("registered names in order", ZQT_Names(ZQ_Window_GetRegisteredAll()),
              L"dialog,main,tool,twin1,twin2");

    // Colours stay with their window: the class brush of ZQSubWnd is not changed.
    const LONG_PTR classBrush = GetClassLongPtrW(twin2, GCLP_HBRBACKGROUND);
    ZQ_SetBgColor(twin1, L"#ff0000");
    ZQT_CHECK("coloured sub-window erases red", ZQT_Erased(twin1), L"#ff0000");
    ZQT_CHECK("the other sub-window keeps its colour", ZQT_Erased(twin2),
              ZQT_Hex(GetSysColor(COLOR_BTNFACE)));
    ZQT_CHECK("ZQSubWnd class brush unchanged",
              GetClassLongPtrW(twin2, GCLP_HBRBACKGROUND) == classBrush, true);

    ZQ_Window_SetOpacity(L"twin2", 128);
    BYTE alpha = 0;
    GetLayeredWindowAttributes(twin2, NULL, &alpha, NULL);
    ZQT_CHECK("opacity 128 of 255", static_cast<int>(alpha), 128);
    ZQ_Window_SetOpacity(L"twin2", 255);
    // Full opacity takes the layered style away again instead of leaving the window layered at
    // 255.
    ZQT_CHECK("255 removes the layering",
              (GetWindowLongPtrW(twin2, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, false);

    // Destroying a window also removes its name, whereas unregistering, tried next on twin1,
    // removes only the name. That is why twin1 still needs its own DestroyWindow.
    ZQ_DestroyWindow(L"twin2");
    ZQT_CHECK("destruction unregisters", ZQ_Window_Exists(L"twin2") || IsWindow(twin2), false);
    ZQ_Window_Unregister(L"twin1");
    ZQT_CHECK("unregistered",
              ZQ_Window_GetByName(L"twin1") == NULL && ZQ_Window_GetName(twin1).empty(), true);
    DestroyWindow(twin1);
    DestroyWindow(g_hWndMain);
}

// A quit during a modal window ends the program with its code.
static int ZQT_QuitDuringModal()
{
    g_hInstance = GetModuleHandleW(NULL);
    g_hWndMain = ZQT_Window(L"ZQT_Main", ZQT_MainProc, L"zqt main",
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, NULL);
    ZQ_CreateDialog(L"dialog", L"zqt dialog", 200, 100);
    // Posted before the modal loop starts: the quit waits in the thread's queue and is delivered
    // once no other posted messages are left, so the modal loop is the one that receives it.
    PostQuitMessage(42);
    ZQT_VALUE("modal result", ZQ_Window_ShowModal(L"dialog"));
    MSG msg;
    // Ends only if the modal loop passed the quit on by posting it again; otherwise the program
    // would wait here for good.
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
        DispatchMessageW(&msg);
    ZQT_VALUE("main loop ended with", static_cast<int>(msg.wParam));
    ZQT_End();
    return static_cast<int>(msg.wParam);
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    // With any other argument, or none, the normal cases run and the exit code is 0.
    if (argc > 1 && std::wstring(argv[1]) == L"quit")
        return ZQT_QuitDuringModal();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
