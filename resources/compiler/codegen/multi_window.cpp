// ============================================================
// Multi-window management
// ============================================================
// Every window of the program has a name: the main window, the designed secondary windows and
// the windows user code creates. Windows are shown, hidden, loaded and messaged by name, and
// by handle (a window's methods in Z++ code name it by its handle).
#ifndef WM_ZQ_WINDOW_EVENT
#define WM_ZQ_WINDOW_EVENT (WM_USER + 1000)
#endif
#define ZQ_EVENT_SHOW 1
#define ZQ_EVENT_HIDE 2
#define ZQ_EVENT_CLOSE 3
#define ZQ_EVENT_CUSTOM 4

// Written with the window events after the user code: raises a secondary window's create event.
void ZQ_CallWindowCreateEvent(const std::wstring &name);

struct ZQ_WindowInfo
{
    HWND hwnd = NULL;
    std::wstring name;
    std::wstring className;
    bool isModal = false;
    HWND parent = NULL;
    bool createEventCalled = false;
};

static std::map<std::wstring, ZQ_WindowInfo> g_windowRegistry;
static std::map<HWND, std::wstring> g_hwndToName;
static std::vector<HWND> g_modalStack;

void ZQ_Window_Register(const std::wstring &name, HWND hwnd, HWND parent = NULL,
                        bool modal = false)
{
    ZQ_WindowInfo info;
    info.hwnd = hwnd;
    info.name = name;
    info.isModal = modal;
    info.parent = parent;
    g_windowRegistry[name] = info;
    g_hwndToName[hwnd] = name;
}

void ZQ_Window_Unregister(const std::wstring &name)
{
    std::map<std::wstring, ZQ_WindowInfo>::iterator found = g_windowRegistry.find(name);
    if (found == g_windowRegistry.end())
        return;
    std::map<HWND, std::wstring>::iterator back = g_hwndToName.find(found->second.hwnd);
    if (back != g_hwndToName.end() && back->second == name)
        g_hwndToName.erase(back);
    g_windowRegistry.erase(found);
}

HWND ZQ_Window_GetByName(const std::wstring &name)
{
    std::map<std::wstring, ZQ_WindowInfo>::const_iterator found = g_windowRegistry.find(name);
    return found != g_windowRegistry.end() ? found->second.hwnd : NULL;
}

std::wstring ZQ_Window_GetName(HWND hwnd)
{
    std::map<HWND, std::wstring>::const_iterator found = g_hwndToName.find(hwnd);
    return found != g_hwndToName.end() ? found->second : std::wstring();
}

bool ZQ_Window_Exists(const std::wstring &name)
{
    return g_windowRegistry.count(name) != 0;
}

// Whether a window the program opened is still on screen (a program without a design runs
// until none is); the program entry may stand in a unit of its own.
bool ZQ_AnyWindowOpen()
{
    for (const auto &window : g_windowRegistry) {
        if (IsWindow(window.second.hwnd) && IsWindowVisible(window.second.hwnd))
            return true;
    }
    return false;
}

bool ZQ_Window_IsVisible(HWND hwnd)
{
    return hwnd && IsWindowVisible(hwnd);
}

bool ZQ_Window_IsVisible(const std::wstring &name)
{
    return ZQ_Window_IsVisible(ZQ_Window_GetByName(name));
}

void ZQ_Window_Show(HWND hwnd, int showCommand = SW_SHOWNORMAL)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ShowWindow(hwnd, showCommand);
    SetForegroundWindow(hwnd);
}

void ZQ_Window_Show(const std::wstring &name, int showCommand = SW_SHOWNORMAL)
{
    ZQ_Window_Show(ZQ_Window_GetByName(name), showCommand);
}

void ZQ_Window_Hide(HWND hwnd)
{
    if (hwnd && IsWindow(hwnd))
        ShowWindow(hwnd, SW_HIDE);
}

void ZQ_Window_Hide(const std::wstring &name)
{
    ZQ_Window_Hide(ZQ_Window_GetByName(name));
}

// A close request: the window's own close handling runs.
void ZQ_Window_Close(HWND hwnd, bool close = true)
{
    if (close && hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
}

void ZQ_Window_Close(const std::wstring &name, bool close = true)
{
    ZQ_Window_Close(ZQ_Window_GetByName(name), close);
}

// Runs the window's own message loop until it is hidden or destroyed; its owner stays disabled
// meanwhile. A quit message ends the loop and is posted again, so that the program's main loop
// ends too instead of waiting for a quit that never comes.
int ZQ_Window_ShowModal(HWND hwnd, HWND parent = NULL)
{
    if (!hwnd || !IsWindow(hwnd))
        return -1;
    if (!parent)
        parent = g_hWndMain;
    if (parent && parent != hwnd)
        EnableWindow(parent, FALSE);
    g_modalStack.push_back(hwnd);
    RECT own = {0, 0, 0, 0}, outer = {0, 0, 0, 0};
    GetWindowRect(hwnd, &own);
    if (parent && GetWindowRect(parent, &outer)) {
        const int width = own.right - own.left, height = own.bottom - own.top;
        SetWindowPos(hwnd, HWND_TOP, outer.left + (outer.right - outer.left - width) / 2,
                     outer.top + (outer.bottom - outer.top - height) / 2, 0, 0, SWP_NOSIZE);
    } else {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    MSG msg;
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        const BOOL got = GetMessageW(&msg, NULL, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!g_modalStack.empty() && g_modalStack.back() == hwnd)
        g_modalStack.pop_back();
    if (parent && parent != hwnd) {
        EnableWindow(parent, TRUE);
        SetForegroundWindow(parent);
    }
    return 0;
}

int ZQ_Window_ShowModal(const std::wstring &name, HWND parent = NULL)
{
    return ZQ_Window_ShowModal(ZQ_Window_GetByName(name), parent);
}

// Hiding ends the modal loop; the result does not travel back (the modal call returns 0).
void ZQ_Window_EndModal(HWND hwnd, int result = 0)
{
    (void)result;
    if (hwnd && IsWindow(hwnd))
        ShowWindow(hwnd, SW_HIDE);
}

void ZQ_Window_EndModal(const std::wstring &name, int result = 0)
{
    ZQ_Window_EndModal(ZQ_Window_GetByName(name), result);
}

// The create event is raised on the first load, and again after an unload.
int ZQ_LoadWindow(const std::wstring &name, bool modal = false)
{
    std::map<std::wstring, ZQ_WindowInfo>::iterator found = g_windowRegistry.find(name);
    if (found == g_windowRegistry.end()) {
        OutputDebugStringW((L"ZQ_LoadWindow: no window named " + name + L"\n").c_str());
        return -1;
    }
    const bool raise = !found->second.createEventCalled;
    found->second.createEventCalled = true;
    if (modal)
        return ZQ_Window_ShowModal(name, g_hWndMain);
    HWND hwnd = found->second.hwnd;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetForegroundWindow(hwnd);
    if (raise)
        ZQ_CallWindowCreateEvent(name);
    return 0;
}

void ZQ_UnloadWindow(const std::wstring &name)
{
    std::map<std::wstring, ZQ_WindowInfo>::iterator found = g_windowRegistry.find(name);
    if (found == g_windowRegistry.end())
        return;
    if (found->second.hwnd && IsWindow(found->second.hwnd))
        ShowWindow(found->second.hwnd, SW_HIDE);
    found->second.createEventCalled = false;
}

void ZQ_Window_SwitchTo(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    BringWindowToTop(hwnd);
}

void ZQ_Window_SwitchTo(const std::wstring &name)
{
    ZQ_Window_SwitchTo(ZQ_Window_GetByName(name));
}

void ZQ_Window_Activate(const std::wstring &name)
{
    HWND hwnd = ZQ_Window_GetByName(name);
    if (!hwnd || !IsWindow(hwnd))
        return;
    SetActiveWindow(hwnd);
    SetForegroundWindow(hwnd);
}

HWND ZQ_Window_GetActiveHwnd()
{
    return GetActiveWindow();
}

std::wstring ZQ_Window_GetActive()
{
    HWND active = GetActiveWindow();
    return active ? ZQ_Window_GetName(active) : std::wstring();
}

// Each parameter travels as its low 16 bits: 70000 arrives as 4464, -1 as 65535.
LRESULT ZQ_Window_SendEvent(HWND hwnd, int eventId, int param1 = 0, int param2 = 0)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    return SendMessageW(hwnd, WM_ZQ_WINDOW_EVENT, static_cast<WPARAM>(eventId & 0xFFFF),
                        MAKELPARAM(param1 & 0xFFFF, param2 & 0xFFFF));
}

LRESULT ZQ_Window_SendEvent(const std::wstring &name, int eventId, int param1 = 0, int param2 = 0)
{
    return ZQ_Window_SendEvent(ZQ_Window_GetByName(name), eventId, param1, param2);
}

bool ZQ_Window_PostEvent(HWND hwnd, int eventId, int param1 = 0, int param2 = 0)
{
    return hwnd
        && PostMessageW(hwnd, WM_ZQ_WINDOW_EVENT, static_cast<WPARAM>(eventId & 0xFFFF),
                        MAKELPARAM(param1 & 0xFFFF, param2 & 0xFFFF))
        != FALSE;
}

bool ZQ_Window_PostEvent(const std::wstring &name, int eventId, int param1 = 0, int param2 = 0)
{
    return ZQ_Window_PostEvent(ZQ_Window_GetByName(name), eventId, param1, param2);
}

// The text with its terminating null, so the receiver finds its end within cbData.
LRESULT ZQ_Window_SendText(HWND hwnd, const std::wstring &text)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(text.c_str());
    return SendMessageW(hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(g_hWndMain),
                        reinterpret_cast<LPARAM>(&data));
}

LRESULT ZQ_Window_SendText(const std::wstring &name, const std::wstring &text)
{
    return ZQ_Window_SendText(ZQ_Window_GetByName(name), text);
}

std::vector<ZQ_Any> ZQ_Window_GetRegisteredAll()
{
    std::vector<ZQ_Any> names;
    for (std::map<std::wstring, ZQ_WindowInfo>::const_iterator it = g_windowRegistry.begin();
         it != g_windowRegistry.end(); ++it)
        names.push_back(ZQ_Any(it->first));
    return names;
}

struct ZQ_WindowTitlesCtx
{
    std::vector<ZQ_Any> titles;
    std::vector<std::wstring> seenTop;
    std::vector<std::wstring> seenChild;
};

static void ZQ_AddTitleOnce(std::vector<ZQ_Any> &titles, std::vector<std::wstring> &seen,
                            const std::wstring &title)
{
    if (title.empty() || std::find(seen.begin(), seen.end(), title) != seen.end())
        return;
    seen.push_back(title);
    titles.push_back(ZQ_Any(title));
}

static BOOL CALLBACK ZQ_EnumTitleChildProc(HWND hwnd, LPARAM lParam)
{
    ZQ_WindowTitlesCtx *ctx = reinterpret_cast<ZQ_WindowTitlesCtx *>(lParam);
    if (IsWindowVisible(hwnd))
        ZQ_AddTitleOnce(ctx->titles, ctx->seenChild, ZQ_WindowText(hwnd, 511));
    return TRUE;
}

// Titles of the desktop's program windows, each once; with the flag, after each window the titles
// of its visible descendants (also each once).
static BOOL CALLBACK ZQ_CollectTopWindow(HWND hwnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND> *>(lParam)->push_back(hwnd);
    return TRUE;
}

std::vector<ZQ_Any> ZQ_Window_GetAll(bool withChildTitles = true)
{
    ZQ_WindowTitlesCtx ctx;
    std::vector<HWND> tops;
    EnumWindows(ZQ_CollectTopWindow, reinterpret_cast<LPARAM>(&tops));
    for (HWND top : tops) {
        if (!IsWindow(top) || !ZQ_IsMainLikeWindow(top))
            continue;
        ZQ_AddTitleOnce(ctx.titles, ctx.seenTop, ZQ_WindowText(top, 511));
        if (withChildTitles)
            EnumChildWindows(top, ZQ_EnumTitleChildProc, reinterpret_cast<LPARAM>(&ctx));
    }
    return ctx.titles;
}

void ZQ_Window_SetTopMost(HWND hwnd, bool topmost)
{
    if (hwnd)
        SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ZQ_Window_SetTopMost(const std::wstring &name, bool topmost)
{
    ZQ_Window_SetTopMost(ZQ_Window_GetByName(name), topmost);
}

// 0 to 255 (unlike ZQ_SetWindowOpacity's 0 to 100); 255 and above removes the layering.
void ZQ_Window_SetOpacity(HWND hwnd, int opacity)
{
    if (!hwnd)
        return;
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (opacity >= 255) {
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        return;
    }
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>((std::max)(0, opacity)), LWA_ALPHA);
}

void ZQ_Window_SetOpacity(const std::wstring &name, int opacity)
{
    ZQ_Window_SetOpacity(ZQ_Window_GetByName(name), opacity);
}

// ---------- The same with the window as an integer ----------
void ZQ_Window_Show(intptr_t hwnd, int showCommand = SW_SHOWNORMAL)
{
    ZQ_Window_Show(ZQ_IntToWindow(hwnd), showCommand);
}

void ZQ_Window_Hide(intptr_t hwnd)
{
    ZQ_Window_Hide(ZQ_IntToWindow(hwnd));
}

void ZQ_Window_Close(intptr_t hwnd, bool close = true)
{
    ZQ_Window_Close(ZQ_IntToWindow(hwnd), close);
}

void ZQ_Window_EndModal(intptr_t hwnd, int result = 0)
{
    ZQ_Window_EndModal(ZQ_IntToWindow(hwnd), result);
}

LRESULT ZQ_Window_SendEvent(intptr_t hwnd, int eventId, int param1 = 0, int param2 = 0)
{
    return ZQ_Window_SendEvent(ZQ_IntToWindow(hwnd), eventId, param1, param2);
}

// ============================================================
// Windows created at run time ("ZQSubWnd")
// ============================================================
static bool g_subWindowClassRegistered = false;

// Closing only hides; the brush of ZQ_SetBgColor, kept per window, paints the background.
static LRESULT CALLBACK ZQ_SubWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    case WM_DESTROY: {
        const std::wstring name = ZQ_Window_GetName(hwnd);
        if (!name.empty() && ZQ_Window_GetByName(name) == hwnd)
            ZQ_Window_Unregister(name);
        break;
    }
    case WM_ERASEBKGND: {
        std::map<HWND, HBRUSH>::const_iterator brush = g_windowBgBrushes.find(hwnd);
        if (brush != g_windowBgBrushes.end() && brush->second) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush->second);
            return 1;
        }
        break;
    }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ZQ_RegisterSubWindowClass()
{
    if (g_subWindowClassRegistered)
        return;
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ZQ_SubWindowProc;
    wc.hInstance = g_hInstance ? g_hInstance : GetModuleHandleW(NULL);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.lpszClassName = L"ZQSubWnd";
    g_subWindowClassRegistered = RegisterClassW(&wc) != 0
        || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND ZQ_CreateWindow(const std::wstring &name, const std::wstring &title, int x, int y, int width,
                     int height, bool resizable, bool showInTaskbar, bool topmost = false)
{
    ZQ_RegisterSubWindowClass();
    DWORD style = WS_OVERLAPPEDWINDOW;
    if (!resizable)
        style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    DWORD ex = 0;
    if (!showInTaskbar)
        ex |= WS_EX_TOOLWINDOW;
    if (topmost)
        ex |= WS_EX_TOPMOST;
    HWND hwnd = CreateWindowExW(ex, L"ZQSubWnd", title.c_str(), style, x, y, width, height,
                                g_hWndMain, NULL, g_hInstance ? g_hInstance : GetModuleHandleW(NULL),
                                NULL);
    if (hwnd)
        ZQ_Window_Register(name, hwnd, g_hWndMain, false);
    return hwnd;
}

HWND ZQ_CreateWindow(const std::wstring &name, const std::wstring &title, int width, int height,
                     bool resizable = true, bool showInTaskbar = true)
{
    return ZQ_CreateWindow(name, title, CW_USEDEFAULT, CW_USEDEFAULT, width, height, resizable,
                           showInTaskbar);
}

HWND ZQ_CreateDialog(const std::wstring &name, const std::wstring &title, int width, int height)
{
    ZQ_RegisterSubWindowClass();
    HWND hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, L"ZQSubWnd", title.c_str(),
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                CW_USEDEFAULT, width, height, g_hWndMain, NULL,
                                g_hInstance ? g_hInstance : GetModuleHandleW(NULL), NULL);
    if (!hwnd)
        return NULL;
    ZQ_Window_Register(name, hwnd, g_hWndMain, true);
    RECT outer;
    if (g_hWndMain && GetWindowRect(g_hWndMain, &outer)) {
        RECT own;
        GetWindowRect(hwnd, &own);
        SetWindowPos(hwnd, NULL,
                     outer.left + (outer.right - outer.left - (own.right - own.left)) / 2,
                     outer.top + (outer.bottom - outer.top - (own.bottom - own.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return hwnd;
}

void ZQ_DestroyWindow(HWND hwnd)
{
    if (hwnd && IsWindow(hwnd))
        DestroyWindow(hwnd);
}

void ZQ_DestroyWindow(const std::wstring &name)
{
    ZQ_DestroyWindow(ZQ_Window_GetByName(name));
}

intptr_t ZQ_CreateWindow_Int(const std::wstring &name, const std::wstring &title, int width,
                             int height, bool resizable = true, bool showInTaskbar = true)
{
    return reinterpret_cast<intptr_t>(
        ZQ_CreateWindow(name, title, width, height, resizable, showInTaskbar));
}

intptr_t ZQ_CreateDialog_Int(const std::wstring &name, const std::wstring &title, int width,
                             int height)
{
    return reinterpret_cast<intptr_t>(ZQ_CreateDialog(name, title, width, height));
}

#ifdef TAITANK_AVAILABLE
// ============================================================
// Flex layout of a window's child controls
// ============================================================
// Compiled when the build's flex decision says the program uses flex layout (the tool-chain
// drivers then define TAITANK_AVAILABLE, the name the layout switch has always had); the
// flexbox engine is the layout module's (ZQFlex::Node), in the runtime whenever this part is
// compiled: the engine the designer lays its flex windows out with, so a built window takes the
// places the designer shows. A container lays out the direct children it had when its layout
// was enabled, each from the size it had then, so laying out again after a resize starts from
// the design and not from the last result.
//
// Codes: direction 0 row, 1 column, 2 row reversed, 3 column reversed; justify 0 start,
// 1 centre, 2 end, 3 space between, 4 space around; align 0 start, 1 centre, 2 end, 3 stretch.

struct ZQ_FlexChild
{
    HWND hwnd = NULL;
    int width = 0;
    int height = 0;
};

struct ZQ_FlexLayoutInfo
{
    HWND container = NULL;
    std::vector<ZQ_FlexChild> children;
    int flexDirection = 0;
    int justifyContent = 0;
    int alignItems = 3;
    bool flexWrap = false;
    float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
};

static std::map<HWND, ZQ_FlexLayoutInfo> g_flexLayouts;

static BOOL CALLBACK ZQ_FlexCaptureChild(HWND child, LPARAM lParam)
{
    ZQ_FlexLayoutInfo *info = reinterpret_cast<ZQ_FlexLayoutInfo *>(lParam);
    if (GetParent(child) != info->container)
        return TRUE;
    RECT r;
    GetWindowRect(child, &r);
    ZQ_FlexChild captured;
    captured.hwnd = child;
    captured.width = r.right - r.left;
    captured.height = r.bottom - r.top;
    info->children.push_back(captured);
    return TRUE;
}

void ZQ_EnableFlexLayout(HWND container)
{
    if (!container || g_flexLayouts.count(container))
        return;
    ZQ_FlexLayoutInfo info;
    info.container = container;
    EnumChildWindows(container, ZQ_FlexCaptureChild, reinterpret_cast<LPARAM>(&info));
    g_flexLayouts[container] = info;
}

static ZQ_FlexLayoutInfo *ZQ_FlexInfo(HWND container)
{
    ZQ_EnableFlexLayout(container);
    std::map<HWND, ZQ_FlexLayoutInfo>::iterator found = g_flexLayouts.find(container);
    return found != g_flexLayouts.end() ? &found->second : nullptr;
}

void ZQ_SetFlexDirection(HWND container, int direction)
{
    if (ZQ_FlexLayoutInfo *info = ZQ_FlexInfo(container))
        info->flexDirection = direction >= 0 && direction < 4 ? direction : 0;
}

void ZQ_SetJustifyContent(HWND container, int justify)
{
    if (ZQ_FlexLayoutInfo *info = ZQ_FlexInfo(container))
        info->justifyContent = justify >= 0 && justify < 5 ? justify : 0;
}

void ZQ_SetAlignItems(HWND container, int align)
{
    if (ZQ_FlexLayoutInfo *info = ZQ_FlexInfo(container))
        info->alignItems = align >= 0 && align < 4 ? align : 3;
}

void ZQ_SetFlexWrap(HWND container, bool wrap)
{
    if (ZQ_FlexLayoutInfo *info = ZQ_FlexInfo(container))
        info->flexWrap = wrap;
}

void ZQ_SetPadding(HWND container, float top, float right, float bottom, float left)
{
    if (ZQ_FlexLayoutInfo *info = ZQ_FlexInfo(container)) {
        info->paddingTop = top;
        info->paddingRight = right;
        info->paddingBottom = bottom;
        info->paddingLeft = left;
    }
}

// A child's flex settings live in properties of its window (hundredths for the factors).
static void ZQ_FlexSetProp(HWND child, const wchar_t *name, int value)
{
    if (child)
        SetPropW(child, name, reinterpret_cast<HANDLE>(static_cast<intptr_t>(value)));
}

static int ZQ_FlexProp(HWND child, const wchar_t *name)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(GetPropW(child, name)));
}

void ZQ_SetFlex(HWND child, float value)
{
    if (child && GetParent(child))
        ZQ_FlexSetProp(child, L"ZQ_Flex", static_cast<int>(value * 100));
}

void ZQ_SetFlexGrow(HWND child, float value)
{
    ZQ_FlexSetProp(child, L"ZQ_FlexGrow", static_cast<int>(value * 100));
}

void ZQ_SetFlexShrink(HWND child, float value)
{
    ZQ_FlexSetProp(child, L"ZQ_FlexShrink", static_cast<int>(value * 100));
}

void ZQ_SetMargin(HWND child, float top, float right, float bottom, float left)
{
    ZQ_FlexSetProp(child, L"ZQ_MarginTop", static_cast<int>(top));
    ZQ_FlexSetProp(child, L"ZQ_MarginRight", static_cast<int>(right));
    ZQ_FlexSetProp(child, L"ZQ_MarginBottom", static_cast<int>(bottom));
    ZQ_FlexSetProp(child, L"ZQ_MarginLeft", static_cast<int>(left));
}

void ZQ_SetMinWidth(HWND child, float value)
{
    ZQ_FlexSetProp(child, L"ZQ_MinW", static_cast<int>(value));
}

void ZQ_SetMaxWidth(HWND child, float value)
{
    ZQ_FlexSetProp(child, L"ZQ_MaxW", static_cast<int>(value));
}

void ZQ_SetMinHeight(HWND child, float value)
{
    ZQ_FlexSetProp(child, L"ZQ_MinH", static_cast<int>(value));
}

void ZQ_SetMaxHeight(HWND child, float value)
{
    ZQ_FlexSetProp(child, L"ZQ_MaxH", static_cast<int>(value));
}

// One layout of the container's children for its client size: with their flex settings, or
// (a refresh) from their sizes alone.
static void ZQ_FlexLayoutPass(HWND container, bool useChildProperties)
{
    std::map<HWND, ZQ_FlexLayoutInfo>::iterator found = g_flexLayouts.find(container);
    RECT client;
    if (found == g_flexLayouts.end() || !GetClientRect(container, &client) || client.right <= 0
        || client.bottom <= 0)
        return;
    const ZQ_FlexLayoutInfo &info = found->second;
    const float width = static_cast<float>(client.right), height = static_cast<float>(client.bottom);
    const bool row = info.flexDirection == 0 || info.flexDirection == 2;
    // A reversed direction is the plain one with the children in reverse order and the main
    // axis's start and end exchanged.
    const bool reversed = info.flexDirection >= 2;
    static const ZQFlex::Justify justify[] = {ZQFlex::Justify::Start, ZQFlex::Justify::Center,
                                              ZQFlex::Justify::End, ZQFlex::Justify::SpaceBetween,
                                              ZQFlex::Justify::SpaceAround};
    ZQFlex::Justify mainAxis = justify[info.justifyContent];
    if (reversed && mainAxis == ZQFlex::Justify::Start)
        mainAxis = ZQFlex::Justify::End;
    else if (reversed && mainAxis == ZQFlex::Justify::End)
        mainAxis = ZQFlex::Justify::Start;
    static const ZQFlex::Align align[] = {ZQFlex::Align::Start, ZQFlex::Align::Center,
                                          ZQFlex::Align::End, ZQFlex::Align::Stretch};
    const bool stretch = info.alignItems == 3;

    ZQFlex::Node root;
    root.setWidth(width);
    root.setHeight(height);
    root.setDirection(row ? ZQFlex::Direction::Row : ZQFlex::Direction::Column);
    root.setJustifyContent(mainAxis);
    root.setAlignItems(align[info.alignItems]);
    root.setWrap(info.flexWrap);
    root.setPadding(ZQFlex::Left, info.paddingLeft);
    root.setPadding(ZQFlex::Top, info.paddingTop);
    root.setPadding(ZQFlex::Right, info.paddingRight);
    root.setPadding(ZQFlex::Bottom, info.paddingBottom);

    std::vector<HWND> placed;
    for (size_t i = 0; i < info.children.size(); ++i) {
        const ZQ_FlexChild &child = info.children[reversed ? info.children.size() - 1 - i : i];
        if (!IsWindow(child.hwnd))
            continue;
        std::unique_ptr<ZQFlex::Node> node(new ZQFlex::Node());
        const float w = static_cast<float>(child.width), h = static_cast<float>(child.height);
        if (!useChildProperties) {
            node->setWidth(w);
            node->setHeight(h);
            root.insertChild(std::move(node), root.childCount());
            placed.push_back(child.hwnd);
            continue;
        }
        // As the designer does: the design size is the basis; a stretching container fills
        // its children across, so their cross size goes unset.
        if (!(stretch && !row))
            node->setWidth(w);
        if (!(stretch && row))
            node->setHeight(h);
        const float flex = ZQ_FlexProp(child.hwnd, L"ZQ_Flex") / 100.0f;
        const float grow = ZQ_FlexProp(child.hwnd, L"ZQ_FlexGrow") / 100.0f;
        const float shrink = ZQ_FlexProp(child.hwnd, L"ZQ_FlexShrink") / 100.0f;
        if (grow > 0 || flex > 0)
            node->setGrow(grow > flex ? grow : flex);
        if (shrink > 0)
            node->setShrink(shrink);
        const struct
        {
            const wchar_t *name;
            ZQFlex::Edge edge;
        } margins[] = {{L"ZQ_MarginTop", ZQFlex::Top},
                       {L"ZQ_MarginRight", ZQFlex::Right},
                       {L"ZQ_MarginBottom", ZQFlex::Bottom},
                       {L"ZQ_MarginLeft", ZQFlex::Left}};
        for (const auto &margin : margins) {
            const int value = ZQ_FlexProp(child.hwnd, margin.name);
            if (value > 0)
                node->setMargin(margin.edge, static_cast<float>(value));
        }
        if (ZQ_FlexProp(child.hwnd, L"ZQ_MinW") > 0)
            node->setMinWidth(static_cast<float>(ZQ_FlexProp(child.hwnd, L"ZQ_MinW")));
        if (ZQ_FlexProp(child.hwnd, L"ZQ_MaxW") > 0)
            node->setMaxWidth(static_cast<float>(ZQ_FlexProp(child.hwnd, L"ZQ_MaxW")));
        if (ZQ_FlexProp(child.hwnd, L"ZQ_MinH") > 0)
            node->setMinHeight(static_cast<float>(ZQ_FlexProp(child.hwnd, L"ZQ_MinH")));
        if (ZQ_FlexProp(child.hwnd, L"ZQ_MaxH") > 0)
            node->setMaxHeight(static_cast<float>(ZQ_FlexProp(child.hwnd, L"ZQ_MaxH")));
        root.insertChild(std::move(node), root.childCount());
        placed.push_back(child.hwnd);
    }
    root.calculateLayout(width, height);
    for (size_t i = 0; i < placed.size(); ++i) {
        const ZQFlex::Node *node = root.child(i);
        MoveWindow(placed[i], static_cast<int>(std::lround(node->left())),
                   static_cast<int>(std::lround(node->top())),
                   static_cast<int>(std::lround(node->width())),
                   static_cast<int>(std::lround(node->height())), TRUE);
    }
}

void ZQ_RefreshFlexLayout(HWND container)
{
    ZQ_FlexLayoutPass(container, false);
}

void ZQ_ApplyFlexLayout(HWND container)
{
    ZQ_FlexLayoutPass(container, true);
}
#endif // TAITANK_AVAILABLE
