// Stand-in for the wxWidgets libraries (libwx_baseu-stand.a and libwx_mswu_core-stand.a): each
// frame is one top-level Win32 window; the program ends when the last frame is destroyed.
#include "wx/wx.h"

const wxPoint wxDefaultPosition(-1, -1);

namespace {

HINSTANCE g_instance = nullptr;
int g_frames = 0;
const wchar_t kFrameClass[] = L"ZQStandInWxFrame";

} // namespace

wxFrame::wxFrame(wxWindow *, int, const wxString &title, const wxPoint &pos, const wxSize &size)
{
    HINSTANCE instance = g_instance ? g_instance : ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &wxFrame::windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kFrameClass;
    ::RegisterClassExW(&wc);
    const int x = pos.x == -1 ? CW_USEDEFAULT : pos.x;
    const int y = pos.y == -1 ? CW_USEDEFAULT : pos.y;
    const int cx = size.x == -1 ? CW_USEDEFAULT : size.x;
    const int cy = size.y == -1 ? CW_USEDEFAULT : size.y;
    m_hWnd = ::CreateWindowExW(0, kFrameClass, title.wc_str(), WS_OVERLAPPEDWINDOW, x, y, cx, cy,
                               nullptr, nullptr, instance, this);
    if (m_hWnd)
        ++g_frames;
}

wxFrame::~wxFrame()
{
    if (m_background)
        ::DeleteObject(m_background);
}

void wxFrame::SetBackgroundColour(const wxColour &colour)
{
    if (m_background)
        ::DeleteObject(m_background);
    m_background = ::CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
}

void wxFrame::Centre()
{
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &area = monitor.rcWork;
    ::SetWindowPos(m_hWnd, nullptr,
                   area.left + (area.right - area.left - (window.right - window.left)) / 2,
                   area.top + (area.bottom - area.top - (window.bottom - window.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool wxFrame::Show(bool show)
{
    ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    return true;
}

bool wxFrame::Destroy()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK wxFrame::windowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<wxFrame *>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<wxFrame *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        // The frame's table is read here, after construction: its own class is complete.
        for (const wxEventTableEntry *entry = self->GetEventTable(); entry && entry->message;
             ++entry) {
            if (entry->message == WM_CLOSE && entry->close) {
                wxCloseEvent event;
                (self->*(entry->close))(event);
                return 0;
            }
        }
        break;
    case WM_ERASEBKGND:
        if (self->m_background) {
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rc, self->m_background);
            return 1;
        }
        break;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        if (--g_frames == 0)
            ::PostQuitMessage(0);
        delete self;
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

int wxStandInRun(wxApp &app, HINSTANCE instance)
{
    g_instance = instance;
    if (!app.OnInit())
        return 0;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
