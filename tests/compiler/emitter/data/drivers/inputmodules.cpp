// The hotkey, keyboard and mouse support libraries under wine, on the test display: text typed
// through SendInput into the driver's own edit reads back, key combinations act on it, clicks at
// points reach the window procedure there, the pointer's position and the window under it; a
// global hot key fires once for a synthetic WM_HOTKEY. Run with "keys", the driver waits for a
// real key press of the test (xdotool) on a global and a local hot key instead.

#include "zq_driver_windows.h"

#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

struct ZQT_Mouse
{
    UINT message = 0;
    int x = -1;
    int y = -1;
    int wheel = 0;
    int clicks = 0;
};
static ZQT_Mouse g_zqtMouse;

static LRESULT CALLBACK ZQT_MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_HOTKEY:
        ZQ_Hotkey_OnHotKey(static_cast<int>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        g_zqtMouse.message = msg;
        g_zqtMouse.x = GET_X_LPARAM(lParam);
        g_zqtMouse.y = GET_Y_LPARAM(lParam);
        ++g_zqtMouse.clicks;
        return 0;
    case WM_MOUSEWHEEL:
        g_zqtMouse.wheel += GET_WHEEL_DELTA_WPARAM(wParam);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static void ZQT_PumpFor(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    do {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
        ZQT_Pump();
    } while (GetTickCount64() < end);
}

static std::wstring ZQT_WindowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The driver's window: a main window (the hot keys' target) with an edit at its top and a free
// area below, where clicks reach the main window procedure.
static HWND g_zqtEdit = NULL;

static void ZQT_MakeWindow()
{
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ZQT_MainProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZQT_InputMain";
    RegisterClassW(&wc);
    g_hWndMain = CreateWindowExW(0, L"ZQT_InputMain", L"输入测试", WS_POPUP | WS_VISIBLE, 100, 100,
                                 400, 300, NULL, NULL, GetModuleHandleW(NULL), NULL);
    g_zqtEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                10, 10, 380, 30, g_hWndMain, NULL, GetModuleHandleW(NULL), NULL);
    SetForegroundWindow(g_hWndMain);
    SetFocus(g_zqtEdit);
    ZQT_PumpFor(300);
}

static void ZQT_Cases()
{
    ZQT_MakeWindow();
    ZQT_CHECK("the edit has the focus", GetFocus() == g_zqtEdit, true);

    // Keyboard.
    ZQ_Keyboard_TypeText(L"Hello 你好");
    ZQT_PumpFor(300);
    ZQT_CHECK("typed text reads back", ZQT_WindowText(g_zqtEdit), L"Hello 你好");
    ZQT_CHECK("a chord selects the line", ZQ_Keyboard_SendChord(L"Shift+Home"), true);
    ZQT_PumpFor(100);
    ZQ_Keyboard_TypeText(L"ab");
    ZQT_PumpFor(200);
    ZQT_CHECK("the selection was replaced", ZQT_WindowText(g_zqtEdit), L"ab");
    ZQT_CHECK("a key pressed", ZQ_Keyboard_Press(VK_BACK), true);
    ZQT_PumpFor(200);
    ZQT_CHECK("backspace took a letter", ZQT_WindowText(g_zqtEdit), L"a");
    ZQ_Keyboard_Combo(VK_SHIFT, 'B');
    ZQT_PumpFor(200);
    ZQT_CHECK("shift and a key", ZQT_WindowText(g_zqtEdit), L"aB");
    ZQ_Keyboard_KeyDown(VK_SHIFT);
    ZQT_PumpFor(50);
    ZQT_CHECK("a key held down", ZQ_Keyboard_IsDown(VK_SHIFT), true);
    ZQ_Keyboard_KeyUp(VK_SHIFT);
    ZQT_PumpFor(50);
    ZQT_CHECK("and released", ZQ_Keyboard_IsDown(VK_SHIFT), false);
    ZQT_CHECK("a chord of an unknown key", ZQ_Keyboard_SendChord(L"Ctrl+Nokey"), false);
    ZQT_CHECK("a key name", ZQ_Keyboard_KeyName('A'), L"A");
    ZQT_CHECK("no name of no key", ZQ_Keyboard_KeyName(0), L"");

    // Mouse: the window at (100, 100); its free area starts 50 pixels down.
    ZQT_CHECK("moved", ZQ_Mouse_Move(250, 220), true);
    ZQT_CHECK("the position after the move", ZQ_Mouse_GetPosition(), L"250,220");
    ZQT_CHECK("x and y", ZQ_Mouse_GetX() == 250 && ZQ_Mouse_GetY() == 220, true);
    ZQT_CHECK("the window under the pointer", ZQ_Mouse_WindowUnderCursor(),
              reinterpret_cast<intptr_t>(g_hWndMain));
    ZQT_CHECK("its class", ZQ_Mouse_WindowClassUnderCursor(), L"ZQT_InputMain");
    ZQT_CHECK("its title", ZQ_Mouse_WindowTitleUnderCursor(), L"输入测试");
    ZQT_CHECK("a click at a point", ZQ_Mouse_Click(160, 190), true);
    ZQT_PumpFor(200);
    ZQT_CHECK("reaches the window procedure there",
              g_zqtMouse.message == WM_LBUTTONUP && g_zqtMouse.x == 60 && g_zqtMouse.y == 90, true);
    ZQ_Mouse_RightClick(170, 200);
    ZQT_PumpFor(200);
    ZQT_CHECK("a right click there",
              g_zqtMouse.message == WM_RBUTTONUP && g_zqtMouse.x == 70 && g_zqtMouse.y == 100,
              true);
    ZQ_Mouse_DoubleClick(180, 210);
    ZQT_PumpFor(200);
    ZQT_CHECK("a double click", g_zqtMouse.clicks >= 4 && g_zqtMouse.x == 80 && g_zqtMouse.y == 110,
              true);
    ZQ_Mouse_Wheel(-240);
    ZQT_PumpFor(200);
    ZQT_CHECK("the wheel", g_zqtMouse.wheel, -240);
    ZQT_CHECK("a drag", ZQ_Mouse_Drag(150, 200, 300, 250), true);
    ZQT_PumpFor(200);
    ZQT_CHECK("released where it ended",
              g_zqtMouse.message == WM_LBUTTONUP && g_zqtMouse.x == 200 && g_zqtMouse.y == 150,
              true);
    ZQ_Mouse_Move(250, 220);
    ZQT_CHECK("a click posted at a point",
              ZQ_Mouse_PostClick(reinterpret_cast<intptr_t>(g_hWndMain), 33, 77), true);
    ZQT_PumpFor(100);
    ZQT_CHECK("reaches the window without the pointer",
              g_zqtMouse.x == 33 && g_zqtMouse.y == 77 && ZQ_Mouse_GetPosition() == L"250,220",
              true);
    ZQT_CHECK("no click into no window", ZQ_Mouse_PostClick(0, 1, 1), false);
    ZQT_CHECK("no fourth button", ZQ_Mouse_Click(-1, -1, 3), false);
    ZQT_CHECK("a double-click time", ZQ_Mouse_DoubleClickTime() > 0, true);

    // A global hot key on the main window: a synthetic WM_HOTKEY fires it once.
    int fired = 0;
    const intptr_t hotkey = ZQ_Hotkey_RegisterGlobal(MOD_CONTROL | MOD_ALT, 'J', [&] { ++fired; });
    ZQT_CHECK("a global hot key", hotkey != 0, true);
    ZQT_CHECK("not twice", ZQ_Hotkey_RegisterGlobal(MOD_CONTROL | MOD_ALT, 'J', [] {}), 0);
    PostMessageW(g_hWndMain, WM_HOTKEY, static_cast<WPARAM>(hotkey), 0);
    ZQT_PumpFor(100);
    ZQT_CHECK("fires once for WM_HOTKEY", fired, 1);
    ZQ_Hotkey_Unregister(hotkey);
    PostMessageW(g_hWndMain, WM_HOTKEY, static_cast<WPARAM>(hotkey), 0);
    ZQT_PumpFor(100);
    ZQT_CHECK("an unregistered hot key fires no more", fired, 1);
    ZQT_CHECK("no hot key without a key", ZQ_Hotkey_RegisterGlobal(MOD_CONTROL, 0, [] {}), 0);
    ZQT_CHECK("no hot key without a callback",
              ZQ_Hotkey_RegisterLocal(MOD_CONTROL, 'K', std::function<void()>()), 0);
    DestroyWindow(g_hWndMain);
}

// Waits for the test's real key presses: Ctrl+Alt+J (global) and Ctrl+K (local, with the
// driver's window in front).
static void ZQT_RealKeys()
{
    ZQT_MakeWindow();
    int global = 0;
    int local = 0;
    ZQT_CHECK("a global hot key",
              ZQ_Hotkey_RegisterGlobal(MOD_CONTROL | MOD_ALT, 'J', [&] { ++global; }) != 0, true);
    ZQT_CHECK("a local hot key", ZQ_Hotkey_RegisterLocal(MOD_CONTROL, 'K', [&] { ++local; }) != 0,
              true);
    ZQT_WriteLine("ready");
    const ULONGLONG end = GetTickCount64() + 20000;
    while (GetTickCount64() < end && (global == 0 || local == 0))
        ZQT_PumpFor(50);
    ZQT_PumpFor(300);
    ZQT_CHECK("the global hot key fired once", global, 1);
    ZQT_CHECK("the local hot key fired once", local, 1);
    ZQT_CHECK("the local key did not reach the edit", ZQT_WindowText(g_zqtEdit), L"");
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    if (argc > 1 && std::wstring(argv[1]) == L"keys")
        ZQT_RealKeys();
    else
        ZQT_Cases();
    ZQT_End();
    return 0;
}
