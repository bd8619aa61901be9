// Runtime of the tray support library (托盘与气泡通知): the program's icon in the notification
// area, balloon notices beside it, and windows that hide instead of closing while the icon is
// there.
//
// The program has one icon, owned by a hidden window of the module that takes the icon's mouse
// messages (a click shows and activates the window the icon was set for) and puts the icon back
// when the shell restarts. The icon never outlives the program: it goes when the window it was
// set for is destroyed (closing the main window ends the program) and, at the latest, when the
// program exits. Call the functions from the thread of the program's windows.
//
// The default arguments are those of the tray declarations that the build puts in front of
// every program calling this module; the definitions here repeat none of them.

#include <shellapi.h>

void ZQ_Tray_Remove();

namespace {

const UINT ZQ_TrayCallbackMessage = WM_APP + 0x5154;
const UINT_PTR ZQ_TrayOwnerSubclassId = 0x5A515459;
const UINT_PTR ZQ_TrayCloseSubclassId = 0x5A515448;

struct ZQ_TrayState
{
    HWND host = NULL; // the module's hidden window, owner of the icon
    HWND restore = NULL; // the window a click on the icon shows
    HICON icon = NULL;
    bool ownIcon = false; // loaded from a file, destroyed with the icon
    bool shown = false;
    std::wstring tip;
    UINT taskbarCreated = 0;
    bool exitHooked = false;
};

ZQ_TrayState &ZQ_Tray()
{
    static ZQ_TrayState state;
    return state;
}

void ZQ_TrayCopy(wchar_t *target, size_t capacity, const std::wstring &text)
{
    const size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    wmemcpy(target, text.c_str(), length);
    target[length] = L'\0';
}

NOTIFYICONDATAW ZQ_TrayData(UINT flags)
{
    ZQ_TrayState &s = ZQ_Tray();
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = s.host;
    data.uID = 1;
    data.uFlags = flags;
    data.uCallbackMessage = ZQ_TrayCallbackMessage;
    data.hIcon = s.icon;
    ZQ_TrayCopy(data.szTip, sizeof(data.szTip) / sizeof(data.szTip[0]), s.tip);
    return data;
}

void ZQ_TrayShowWindow(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd);
}

LRESULT CALLBACK ZQ_TrayHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZQ_TrayState &s = ZQ_Tray();
    if (msg == ZQ_TrayCallbackMessage) {
        const UINT event = LOWORD(lParam);
        if (event == WM_LBUTTONUP || event == WM_LBUTTONDBLCLK)
            ZQ_TrayShowWindow(s.restore);
        return 0;
    }
    if (s.taskbarCreated && msg == s.taskbarCreated && s.shown) {
        NOTIFYICONDATAW data = ZQ_TrayData(NIF_MESSAGE | NIF_ICON | NIF_TIP);
        Shell_NotifyIconW(NIM_ADD, &data);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND ZQ_TrayHost()
{
    ZQ_TrayState &s = ZQ_Tray();
    if (s.host && IsWindow(s.host))
        return s.host;
    const wchar_t *className = L"ZQ_TrayHost";
    WNDCLASSW wc = {};
    if (!GetClassInfoW(GetModuleHandleW(NULL), className, &wc)) {
        wc.lpfnWndProc = ZQ_TrayHostProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = className;
        RegisterClassW(&wc);
    }
    s.taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    s.host = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 0, 0, NULL, NULL,
                             GetModuleHandleW(NULL), NULL);
    return s.host;
}

// The icon of a file (small size), or the window's own, or the system's application icon.
HICON ZQ_TrayLoadIcon(HWND window, const std::wstring &file, bool *own)
{
    *own = false;
    if (!file.empty()) {
        HICON icon = (HICON)LoadImageW(NULL, file.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                       GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE);
        if (icon) {
            *own = true;
            return icon;
        }
        return NULL;
    }
    HICON icon = NULL;
    if (window && IsWindow(window)) {
        icon = (HICON)SendMessageW(window, WM_GETICON, ICON_SMALL, 0);
        if (!icon)
            icon = (HICON)GetClassLongPtrW(window, GCLP_HICONSM);
        if (!icon)
            icon = (HICON)GetClassLongPtrW(window, GCLP_HICON);
    }
    return icon ? icon : LoadIconW(NULL, IDI_APPLICATION);
}

void ZQ_TrayReleaseIcon()
{
    ZQ_TrayState &s = ZQ_Tray();
    if (s.ownIcon && s.icon)
        DestroyIcon(s.icon);
    s.icon = NULL;
    s.ownIcon = false;
}

void ZQ_TrayAtExit();

// The window the icon was set for takes the icon with it when it is destroyed.
LRESULT CALLBACK ZQ_TrayOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR)
{
    if (msg == WM_DESTROY && ZQ_Tray().restore == hwnd)
        ZQ_Tray_Remove();
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ZQ_TrayOwnerProc, ZQ_TrayOwnerSubclassId);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// A bound window hides on WM_CLOSE while the icon is shown (so it can be shown again); without
// the icon it closes as usual, never leaving a window nobody can reach.
LRESULT CALLBACK ZQ_TrayCloseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR)
{
    if (msg == WM_CLOSE && ZQ_Tray().shown) {
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    }
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ZQ_TrayCloseProc, ZQ_TrayCloseSubclassId);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace

// Shows (or updates) the program's icon for `window`, or removes it when `show` is 0. The icon
// file is an .ico file; empty takes the window's icon. The icon's identifier (1), 0 on failure.
intptr_t ZQ_Tray_SetIcon(intptr_t window, const std::wstring &iconFile, const std::wstring &tip,
                         int show)
{
    if (show == 0) {
        ZQ_Tray_Remove();
        return 1;
    }
    ZQ_TrayState &s = ZQ_Tray();
    HWND restore = (HWND)window;
    if (restore && !IsWindow(restore))
        return 0;
    if (!ZQ_TrayHost())
        return 0;
    bool own = false;
    HICON icon = ZQ_TrayLoadIcon(restore, iconFile, &own);
    if (!icon)
        return 0;
    ZQ_TrayReleaseIcon();
    s.icon = icon;
    s.ownIcon = own;
    s.tip = tip;
    if (s.restore != restore && s.restore && IsWindow(s.restore))
        RemoveWindowSubclass(s.restore, ZQ_TrayOwnerProc, ZQ_TrayOwnerSubclassId);
    s.restore = restore;
    if (restore)
        SetWindowSubclass(restore, ZQ_TrayOwnerProc, ZQ_TrayOwnerSubclassId, 0);
    NOTIFYICONDATAW data = ZQ_TrayData(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    BOOL done = Shell_NotifyIconW(s.shown ? NIM_MODIFY : NIM_ADD, &data);
    if (!done && s.shown) // the shell lost it (restarted): add it again
        done = Shell_NotifyIconW(NIM_ADD, &data);
    if (!done) {
        s.shown = false;
        ZQ_TrayReleaseIcon();
        return 0;
    }
    s.shown = true;
    if (!s.exitHooked) {
        s.exitHooked = true;
        atexit(ZQ_TrayAtExit);
    }
    return 1;
}

// The program's icon for its main window.
intptr_t ZQ_Tray_AddIcon(const std::wstring &tip, const std::wstring &iconFile)
{
    return ZQ_Tray_SetIcon(reinterpret_cast<intptr_t>(g_hWndMain), iconFile, tip, 1);
}

// Removes the icon; nothing happens when none is shown.
void ZQ_Tray_Remove()
{
    ZQ_TrayState &s = ZQ_Tray();
    if (s.shown) {
        NOTIFYICONDATAW data = ZQ_TrayData(0);
        Shell_NotifyIconW(NIM_DELETE, &data);
        s.shown = false;
    }
    ZQ_TrayReleaseIcon();
}

// A balloon notice beside the icon. Icon: 0 none, 1 information, 2 warning, 3 error. False
// without an icon.
bool ZQ_Tray_ShowBalloon(const std::wstring &title, const std::wstring &text, int icon,
                         int milliseconds)
{
    ZQ_TrayState &s = ZQ_Tray();
    if (!s.shown)
        return false;
    NOTIFYICONDATAW data = ZQ_TrayData(NIF_INFO);
    ZQ_TrayCopy(data.szInfoTitle, sizeof(data.szInfoTitle) / sizeof(data.szInfoTitle[0]), title);
    ZQ_TrayCopy(data.szInfo, sizeof(data.szInfo) / sizeof(data.szInfo[0]), text);
    static const DWORD kinds[] = {NIIF_NONE, NIIF_INFO, NIIF_WARNING, NIIF_ERROR};
    data.dwInfoFlags = kinds[icon >= 0 && icon <= 3 ? icon : 1];
    data.uTimeout = milliseconds > 0 ? static_cast<UINT>(milliseconds) : 0;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// While the icon is shown, closing the window hides it; false unbinds.
bool ZQ_Tray_BindWindowCloseToHide(intptr_t window, bool enable)
{
    HWND hwnd = (HWND)window;
    if (!hwnd || !IsWindow(hwnd))
        return false;
    if (!enable)
        return RemoveWindowSubclass(hwnd, ZQ_TrayCloseProc, ZQ_TrayCloseSubclassId) != FALSE;
    return SetWindowSubclass(hwnd, ZQ_TrayCloseProc, ZQ_TrayCloseSubclassId, 0) != FALSE;
}

bool ZQ_Tray_UnbindWindowCloseToHide(intptr_t window)
{
    return ZQ_Tray_BindWindowCloseToHide(window, false);
}

namespace {

void ZQ_TrayAtExit()
{
    ZQ_Tray_Remove();
}

} // namespace
