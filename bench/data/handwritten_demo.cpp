// The example project's window written by hand in Win32 C++: a window 演示 with a button 确定
// and a text box; a click of the button puts 你好，Z++ into the text box and shows a message box.
// The floor of bench_mingw_split: what compiling and linking such a window costs at all with the
// same MinGW at -O2.

#include <windows.h>

namespace {

const int buttonId = 1001;
const int editId = 1002;
HWND edit = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        CreateWindowW(L"BUTTON", L"\u786e\u5b9a", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 100,
                      30, hwnd, reinterpret_cast<HMENU>(buttonId), nullptr, nullptr);
        edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                               20, 70, 200, 26, hwnd, reinterpret_cast<HMENU>(editId), nullptr,
                               nullptr);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == buttonId && HIWORD(wParam) == BN_CLICKED) {
            SetWindowTextW(edit, L"\u4f60\u597d\uff0cZ++");
            MessageBoxW(hwnd, L"\u5df2\u70b9\u51fb", L"\u63d0\u793a", MB_OK);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"HandwrittenDemo";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"HandwrittenDemo", L"\u6f14\u793a", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance,
                                nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
