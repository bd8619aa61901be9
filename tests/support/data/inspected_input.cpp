// A window for the inspector's input steps: a pad that prints the mouse messages it gets, an
// edit to type into, a check box inside a STATIC container, and an answer to a private
// message (WM_USER + 5 returns wParam + lParam). It ends with 0 when closed.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

LRESULT CALLBACK padProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        say("pad down");
        return 0;
    case WM_LBUTTONUP:
        say("pad up");
        return 0;
    case WM_LBUTTONDBLCLK:
        say("pad double");
        return 0;
    case WM_RBUTTONDOWN:
        say("pad right down");
        return 0;
    case WM_RBUTTONUP:
        say("pad right up");
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        CreateWindowW(L"ZQInspectPad", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 150, 100,
                      hwnd, reinterpret_cast<HMENU>(201), nullptr, nullptr);
        CreateWindowW(L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 140,
                      150, 24, hwnd, reinterpret_cast<HMENU>(202), nullptr, nullptr);
        HWND box = CreateWindowW(L"Static", L"", WS_CHILD | WS_VISIBLE, 200, 20, 180, 60, hwnd,
                                 reinterpret_cast<HMENU>(203), nullptr, nullptr);
        CreateWindowW(L"Button", L"选项", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 120, 30,
                      box, reinterpret_cast<HMENU>(204), nullptr, nullptr);
        return 0;
    }
    case WM_USER + 5:
        return static_cast<LRESULT>(wParam) + lParam;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int wmain()
{
    WNDCLASSW pad = {};
    pad.lpfnWndProc = padProc;
    pad.hInstance = GetModuleHandleW(nullptr);
    pad.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    pad.lpszClassName = L"ZQInspectPad";
    pad.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&pad);
    WNDCLASSW wc = pad;
    wc.lpfnWndProc = windowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZQInspectInput";
    RegisterClassW(&wc);

    RECT frame = {0, 0, 400, 200};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowW(L"ZQInspectInput", L"输入窗口", WS_OVERLAPPEDWINDOW, 80, 80,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
