// A small Win32 program: registers a window class, creates a window, prints a Chinese line and
// its ANSI code page, and exits with the code given as its first argument.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

static LRESULT CALLBACK helloProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int wmain(int argc, wchar_t **argv)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = helloProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZqHelloWindow";
    if (!RegisterClassW(&wc))
        return 101;
    HWND hwnd = CreateWindowExW(0, L"ZqHelloWindow", L"你好", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                100, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return 102;
    // The output is raw UTF-8, so it reaches the pipe unchanged whatever the console code page.
    const char line[] = "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c\n"; // 你好，世界
    fwrite(line, 1, sizeof(line) - 1, stdout);
    fprintf(stdout, "pointer bits %d\n", static_cast<int>(sizeof(void *) * 8));
    fprintf(stdout, "code page %u\n", GetACP());
    fflush(stdout);
    DestroyWindow(hwnd);
    return argc > 1 ? _wtoi(argv[1]) : 0;
}
