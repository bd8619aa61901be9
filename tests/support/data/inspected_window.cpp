// A window for the inspector's own test: a known background colour, three children, a message
// box behind the button. It prints "answer <button id>" when the box is answered and ends with
// 0 when closed.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstdio>

namespace {
HBRUSH g_background = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        CreateWindowW(L"Button", L"确定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 100, 30,
                      hwnd, reinterpret_cast<HMENU>(101), nullptr, nullptr);
        CreateWindowW(L"Edit", L"你好", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 60, 150, 24, hwnd,
                      reinterpret_cast<HMENU>(102), nullptr, nullptr);
        CreateWindowW(L"Static", L"hidden", WS_CHILD, 200, 20, 80, 20, hwnd,
                      reinterpret_cast<HMENU>(103), nullptr, nullptr);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == 101 && HIWORD(wParam) == BN_CLICKED) {
            const int answer = MessageBoxW(hwnd, L"按下了", L"消息", MB_YESNO);
            wchar_t text[32];
            swprintf(text, 32, L"答复 %d", answer);
            SetDlgItemTextW(hwnd, 102, text);
            std::printf("answer %d\n", answer);
            std::fflush(stdout);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
} // namespace

int wmain()
{
    g_background = CreateSolidBrush(RGB(0x20, 0x80, 0xC0));
    WNDCLASSW wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = g_background;
    wc.lpszClassName = L"ZQInspectMe";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&wc);

    RECT frame = {0, 0, 400, 300};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowW(L"ZQInspectMe", L"检查窗口", WS_OVERLAPPEDWINDOW, 50, 50,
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
