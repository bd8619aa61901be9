// Stand-in for the Duilib library (libduilib.a): Create registers the class the program names
// and makes its window; the window procedure calls InitWindow on WM_CREATE, OnSize on WM_SIZE
// and OnFinalMessage on WM_NCDESTROY. FindControl finds nothing.
#include "UIlib.h"

namespace DuiLib {

namespace {
HINSTANCE g_instance = nullptr;
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI *, RECT &rc, const wchar_t *text, DWORD, int,
                             UINT style)
{
    ::DrawTextW(hDC, text, -1, &rc, style);
}

void CPaintManagerUI::SetInstance(HINSTANCE instance)
{
    g_instance = instance;
}

void CPaintManagerUI::SetCurrentPath(const wchar_t *path)
{
    ::SetCurrentDirectoryW(path);
}

void CPaintManagerUI::SetResourcePath(const wchar_t *) { }

void CPaintManagerUI::MessageLoop()
{
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

CControlUI *CPaintManagerUI::FindControl(const wchar_t *) const
{
    return nullptr;
}

HWND WindowImplBase::Create(HWND parent, const wchar_t *name, DWORD style, DWORD exStyle, int x,
                            int y, int cx, int cy)
{
    HINSTANCE instance = g_instance ? g_instance : ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowImplBase::windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = GetWindowClassName();
    ::RegisterClassExW(&wc);
    return ::CreateWindowExW(exStyle, GetWindowClassName(), name, style, x, y, cx, cy, parent,
                             nullptr, instance, this);
}

void WindowImplBase::CenterWindow()
{
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &area = monitor.rcWork;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowImplBase::Close(UINT)
{
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

LRESULT WindowImplBase::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK WindowImplBase::windowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<WindowImplBase *>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<WindowImplBase *>(
            reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_hWnd = hWnd;
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        self->InitWindow();
        return 0;
    case WM_SIZE: {
        BOOL handled = FALSE;
        const LRESULT result = self->OnSize(message, wParam, lParam, handled);
        if (handled)
            return result;
        break;
    }
    case WM_NCDESTROY: {
        const LRESULT result = ::DefWindowProcW(hWnd, message, wParam, lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->OnFinalMessage(hWnd);
        return result;
    }
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

} // namespace DuiLib
