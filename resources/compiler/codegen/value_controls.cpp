// ============================================================
// Values of progress bars and sliders
// ============================================================
#ifndef PBST_NORMAL
#define PBST_NORMAL 1
#define PBST_ERROR 2
#define PBST_PAUSED 3
#endif

// Some environments answer the position query of a progress bar with 0: the value last written,
// or the first one read, is kept and answered from then on.
static std::map<HWND, int> g_ZQ_ProgressBarValueCache;

static bool ZQ_ClassNameHas(HWND hwnd, const wchar_t *a, const wchar_t *b)
{
    wchar_t name[128] = {0};
    if (!hwnd || !GetClassNameW(hwnd, name, 128))
        return false;
    return wcsstr(name, a) != NULL || wcsstr(name, b) != NULL;
}

static bool ZQ_IsProgressBar(HWND hwnd)
{
    return ZQ_ClassNameHas(hwnd, L"msctls_progress", L"Progress");
}

static bool ZQ_IsSlider(HWND hwnd)
{
    return ZQ_ClassNameHas(hwnd, L"msctls_trackbar", L"Trackbar");
}

int ZQ_GetValue(HWND hwnd)
{
    if (ZQ_IsProgressBar(hwnd)) {
        const auto cached = g_ZQ_ProgressBarValueCache.find(hwnd);
        if (cached != g_ZQ_ProgressBarValueCache.end())
            return cached->second;
        const int position = (int)SendMessageW(hwnd, PBM_GETPOS, 0, 0);
        g_ZQ_ProgressBarValueCache[hwnd] = position;
        return position;
    }
    if (ZQ_IsSlider(hwnd))
        return (int)SendMessageW(hwnd, TBM_GETPOS, 0, 0);
    return 0;
}

void ZQ_SetValue(HWND hwnd, int value)
{
    if (ZQ_IsProgressBar(hwnd)) {
        SendMessageW(hwnd, PBM_SETPOS, (WPARAM)value, 0);
        g_ZQ_ProgressBarValueCache[hwnd] = value;
    } else if (ZQ_IsSlider(hwnd)) {
        SendMessageW(hwnd, TBM_SETPOS, TRUE, (LPARAM)value);
        InvalidateRect(hwnd, NULL, TRUE);
    }
}

int ZQ_GetMinValue(HWND hwnd)
{
    if (ZQ_IsProgressBar(hwnd))
        return (int)SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0);
    if (ZQ_IsSlider(hwnd))
        return (int)SendMessageW(hwnd, TBM_GETRANGEMIN, 0, 0);
    return 0;
}

int ZQ_GetMaxValue(HWND hwnd)
{
    if (ZQ_IsProgressBar(hwnd))
        return (int)SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0);
    if (ZQ_IsSlider(hwnd))
        return (int)SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0);
    return 100;
}

void ZQ_SetMinValue(HWND hwnd, int value)
{
    if (ZQ_IsProgressBar(hwnd)) {
        SendMessageW(hwnd, PBM_SETRANGE32, (WPARAM)value,
                     (LPARAM)SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0));
    } else if (ZQ_IsSlider(hwnd)) {
        SendMessageW(hwnd, TBM_SETRANGEMIN, TRUE, (LPARAM)value);
        InvalidateRect(hwnd, NULL, TRUE);
    }
}

void ZQ_SetMaxValue(HWND hwnd, int value)
{
    if (ZQ_IsProgressBar(hwnd)) {
        SendMessageW(hwnd, PBM_SETRANGE32, (WPARAM)SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0),
                     (LPARAM)value);
    } else if (ZQ_IsSlider(hwnd)) {
        SendMessageW(hwnd, TBM_SETRANGEMAX, TRUE, (LPARAM)value);
        InvalidateRect(hwnd, NULL, TRUE);
    }
}

int ZQ_GetStep(HWND hwnd)
{
    if (ZQ_IsProgressBar(hwnd))
        return (int)SendMessageW(hwnd, PBM_GETSTEP, 0, 0);
    if (ZQ_IsSlider(hwnd))
        return (int)SendMessageW(hwnd, TBM_GETLINESIZE, 0, 0);
    return 1;
}

void ZQ_SetStep(HWND hwnd, int value)
{
    if (ZQ_IsProgressBar(hwnd))
        SendMessageW(hwnd, PBM_SETSTEP, (WPARAM)value, 0);
    else if (ZQ_IsSlider(hwnd))
        SendMessageW(hwnd, TBM_SETLINESIZE, 0, (LPARAM)value);
}

// ============================================================
// Button subclass: mouse, focus and key events for the parent
// ============================================================
// Tells the parent as WM_COMMAND with the control's id and a private notification code.
static void ZQ_NotifyParent(HWND hwnd, WORD code, LPARAM detail)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), detail);
}

// x in the low word; y in the high word with the button (0 left, 1 right, 2 middle) in bits 14
// and 15.
static LPARAM ZQ_PackMouse(LPARAM lParam, int button)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return MAKELPARAM((WORD)x, (WORD)((y & 0x3FFF) | (button << 14)));
}

static int ZQ_MouseButtonOfKeys(WPARAM keys)
{
    if (keys & MK_LBUTTON)
        return 0;
    if (keys & MK_RBUTTON)
        return 1;
    if (keys & MK_MBUTTON)
        return 2;
    return 0;
}

// Mouse moves (with the entered notification and the leave request), button downs and ups,
// focus and keys; shared by the button and the single-line edit subclasses.
static void ZQ_NotifyInputEvent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ZQ_NotifyParent(hwnd, 0x0210,
                        ZQ_PackMouse(lParam, msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2));
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        ZQ_NotifyParent(hwnd, 0x0211,
                        ZQ_PackMouse(lParam, msg == WM_LBUTTONUP ? 0 : msg == WM_RBUTTONUP ? 1 : 2));
        break;
    case WM_MOUSEMOVE:
        ZQ_NotifyParent(hwnd, 0x0212, ZQ_PackMouse(lParam, ZQ_MouseButtonOfKeys(wParam)));
        break;
    case WM_SETFOCUS:
        ZQ_NotifyParent(hwnd, 0x0205, (LPARAM)hwnd);
        break;
    case WM_KILLFOCUS:
        ZQ_NotifyParent(hwnd, 0x0206, (LPARAM)hwnd);
        break;
    case WM_KEYDOWN:
        ZQ_NotifyParent(hwnd, 0x0214, (LPARAM)wParam);
        break;
    case WM_KEYUP:
        ZQ_NotifyParent(hwnd, 0x0215, (LPARAM)wParam);
        break;
    default:
        break;
    }
}

// Requests the leave notification once the mouse is inside and tells the parent it entered.
static void ZQ_TrackMouseEnter(HWND hwnd)
{
    if (GetPropW(hwnd, L"ZQ_MouseTracked"))
        return;
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    TrackMouseEvent(&track);
    SetPropW(hwnd, L"ZQ_MouseTracked", (HANDLE)1);
    ZQ_NotifyParent(hwnd, 0x0202, (LPARAM)hwnd);
}

LRESULT CALLBACK ButtonSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = (WNDPROC)GetPropW(hwnd, L"ZQ_OldButtonProc");
    if (!old)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_LBUTTONDBLCLK:
        // Reported as a double click only: the button would take it as a second click.
        ZQ_NotifyParent(hwnd, 0x0204, (LPARAM)hwnd);
        return 0;
    case WM_MOUSELEAVE:
        RemovePropW(hwnd, L"ZQ_MouseTracked");
        ZQ_NotifyParent(hwnd, 0x0203, (LPARAM)hwnd);
        break;
    case WM_MOUSEMOVE:
        ZQ_NotifyInputEvent(hwnd, msg, wParam, lParam);
        ZQ_TrackMouseEnter(hwnd);
        break;
    default:
        ZQ_NotifyInputEvent(hwnd, msg, wParam, lParam);
        break;
    }
    return CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

// ============================================================
// Containers: tab pages, group boxes and layouts
// ============================================================
// A window that holds controls hands what they send their parent on to the top-level window,
// whose procedure handles it as for its direct children: commands, notifications, owner
// drawing, colours and scrolling. TRUE when the message was handed on (*result is the answer).
static BOOL ZQ_ForwardToTopLevel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                 LRESULT *result)
{
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A control's scrolling (a slider); the container's own scroll bars stay its own.
        if (!lParam)
            return FALSE;
        break;
    default:
        return FALSE;
    }
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!root || root == hwnd)
        return FALSE;
    *result = SendMessageW(root, msg, wParam, lParam);
    return TRUE;
}

static LRESULT CALLBACK ZQ_ContainerForwardingSubclass(HWND hwnd, UINT msg, WPARAM wParam,
                                                       LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    LRESULT result = 0;
    if (ZQ_ForwardToTopLevel(hwnd, msg, wParam, lParam, &result))
        return result;
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ZQ_ContainerForwardingSubclass, id);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The STATIC window of a layout holds the controls placed in it.
void ZQ_AttachContainerForwarding(HWND container)
{
    if (container)
        SetWindowSubclass(container, ZQ_ContainerForwardingSubclass, 1, 0);
}

// The pages of each tab control in tab order, and the page each control was placed on.
std::map<HWND, std::vector<HWND>> g_tabPanels;
std::map<HWND, std::pair<HWND, int>> g_childTabInfo;
const wchar_t *g_tabPanelClassName = L"ZQ_TabPanel";
static bool g_tabPanelClassRegistered = false;

LRESULT CALLBACK TabPanelWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN && lParam) {
        // A combo box's list would otherwise be clipped to the page.
        COMBOBOXINFO info = {};
        info.cbSize = sizeof(info);
        if (GetComboBoxInfo((HWND)lParam, &info) && info.hwndList) {
            SetWindowLongPtrW(info.hwndList, GWL_EXSTYLE,
                              GetWindowLongPtrW(info.hwndList, GWL_EXSTYLE) | WS_EX_TOPMOST);
            SetWindowPos(info.hwndList, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    LRESULT result = 0;
    if (ZQ_ForwardToTopLevel(hwnd, msg, wParam, lParam, &result))
        return result;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void ZQ_RegisterTabPanelClass()
{
    if (g_tabPanelClassRegistered)
        return;
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TabPanelWndProc;
    wc.hInstance = g_hInstance ? g_hInstance : GetModuleHandleW(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = g_tabPanelClassName;
    g_tabPanelClassRegistered = RegisterClassW(&wc) != 0
        || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
