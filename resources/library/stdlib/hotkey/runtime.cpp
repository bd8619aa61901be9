// Runtime of the hotkey support library (热键支持): global hot keys, which fire whichever
// program has the focus, and local ones, which fire only while a window of this program is in
// the foreground. Modifiers add up: 1 Alt, 2 Ctrl, 4 Shift, 8 Win.
//
// A global hot key is registered for the main window when the calling thread owns it (its
// window procedure passes WM_HOTKEY on to ZQ_Hotkey_OnHotKey), otherwise for a message window
// of the module on the calling thread. A local hot key is no system hot key at all, which would
// take the keys from every other program: a keyboard hook of the calling thread sees the key
// go to this program's windows and posts WM_HOTKEY for it the same way. Callbacks run on the
// thread that registered them.

#include <mutex>

namespace {

struct ZQ_HotkeyEntry
{
    int modifiers = 0;
    int key = 0;
    bool local = false;
    HWND window = NULL;
    std::function<void()> callback;
};

struct ZQ_HotkeyState
{
    std::mutex lock;
    std::map<int, ZQ_HotkeyEntry> entries;
    int nextId = 0x7A00; // of the range 0 to 0xBFFF that programs may use
    HWND messageWindow = NULL;
    HHOOK hook = NULL;
    DWORD hookThread = 0;
};

ZQ_HotkeyState &ZQ_Hotkey_State()
{
    static ZQ_HotkeyState state;
    return state;
}

void ZQ_Hotkey_Dispatch(int id);

LRESULT CALLBACK ZQ_Hotkey_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_HOTKEY) {
        ZQ_Hotkey_Dispatch(static_cast<int>(wParam));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool ZQ_Hotkey_OwnsWindow(HWND window)
{
    return window && IsWindow(window)
        && GetWindowThreadProcessId(window, NULL) == GetCurrentThreadId();
}

// The window that gets this thread's hot keys; called with the state locked.
HWND ZQ_Hotkey_TargetWindow(ZQ_HotkeyState &state)
{
    if (ZQ_Hotkey_OwnsWindow(g_hWndMain))
        return g_hWndMain;
    if (ZQ_Hotkey_OwnsWindow(state.messageWindow))
        return state.messageWindow;
    if (state.messageWindow && IsWindow(state.messageWindow))
        return NULL; // the module's window belongs to another thread
    const wchar_t *className = L"ZQ_HotkeyMessageWindow";
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQ_Hotkey_WindowProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    state.messageWindow = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                          GetModuleHandleW(NULL), NULL);
    return state.messageWindow;
}

bool ZQ_Hotkey_ModifiersDown(int modifiers)
{
    const auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    const bool win = down(VK_LWIN) || down(VK_RWIN);
    return ((modifiers & MOD_ALT) != 0) == down(VK_MENU)
        && ((modifiers & MOD_CONTROL) != 0) == down(VK_CONTROL)
        && ((modifiers & MOD_SHIFT) != 0) == down(VK_SHIFT) && ((modifiers & MOD_WIN) != 0) == win;
}

// Keys on their way to this thread's windows: a local hot key's first press is taken and
// turned into WM_HOTKEY (repeats of a held key are taken too).
LRESULT CALLBACK ZQ_Hotkey_KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && (lParam & 0x80000000) == 0) {
        const bool repeat = (lParam & 0x40000000) != 0;
        ZQ_HotkeyState &state = ZQ_Hotkey_State();
        int id = 0;
        HWND window = NULL;
        {
            std::lock_guard<std::mutex> guard(state.lock);
            for (const auto &entry : state.entries) {
                if (entry.second.local && entry.second.key == static_cast<int>(wParam)
                    && ZQ_Hotkey_ModifiersDown(entry.second.modifiers)) {
                    id = entry.first;
                    window = entry.second.window;
                    break;
                }
            }
        }
        if (id != 0) {
            if (!repeat)
                PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(id), 0);
            return 1;
        }
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

bool ZQ_Hotkey_ForegroundIsOurs()
{
    DWORD process = 0;
    HWND foreground = GetForegroundWindow();
    if (foreground)
        GetWindowThreadProcessId(foreground, &process);
    return process == GetCurrentProcessId();
}

void ZQ_Hotkey_Dispatch(int id)
{
    std::function<void()> callback;
    {
        ZQ_HotkeyState &state = ZQ_Hotkey_State();
        std::lock_guard<std::mutex> guard(state.lock);
        const auto it = state.entries.find(id);
        if (it == state.entries.end())
            return;
        if (it->second.local && !ZQ_Hotkey_ForegroundIsOurs())
            return;
        callback = it->second.callback;
    }
    if (callback) {
        try {
            callback();
        } catch (...) {
            OutputDebugStringW(L"热键支持: 热键回调抛出了未处理的异常\n");
        }
    }
}

intptr_t ZQ_Hotkey_Register(int modifiers, int key, std::function<void()> callback, bool local)
{
    if (key <= 0 || key > 0xFF || !callback)
        return 0;
    const UINT mods = static_cast<UINT>(modifiers) & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    ZQ_HotkeyState &state = ZQ_Hotkey_State();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND window = ZQ_Hotkey_TargetWindow(state);
    if (!window)
        return 0;
    for (const auto &entry : state.entries) {
        if (entry.second.local == local && entry.second.key == key
            && entry.second.modifiers == static_cast<int>(mods))
            return 0; // registered already
    }
    const int id = state.nextId;
    if (id > 0xBFFF)
        return 0;
    if (local) {
        if (!state.hook) {
            state.hook = SetWindowsHookExW(WH_KEYBOARD, ZQ_Hotkey_KeyboardHook, NULL,
                                           GetCurrentThreadId());
            state.hookThread = GetCurrentThreadId();
        }
        if (!state.hook || state.hookThread != GetCurrentThreadId())
            return 0;
    } else if (!RegisterHotKey(window, id, mods | MOD_NOREPEAT, static_cast<UINT>(key))
               && !RegisterHotKey(window, id, mods, static_cast<UINT>(key))) {
        return 0;
    }
    ++state.nextId;
    ZQ_HotkeyEntry &entry = state.entries[id];
    entry.modifiers = static_cast<int>(mods);
    entry.key = key;
    entry.local = local;
    entry.window = window;
    entry.callback = std::move(callback);
    return id;
}

} // namespace

// Returns the hot key's number, 0 when it cannot be registered (another program holds the key
// combination, or it is registered already).
intptr_t ZQ_Hotkey_RegisterGlobal(int modifiers, int key, std::function<void()> callback)
{
    return ZQ_Hotkey_Register(modifiers, key, std::move(callback), false);
}

intptr_t ZQ_Hotkey_RegisterLocal(int modifiers, int key, std::function<void()> callback)
{
    return ZQ_Hotkey_Register(modifiers, key, std::move(callback), true);
}

void ZQ_Hotkey_Unregister(intptr_t hotkey)
{
    ZQ_HotkeyState &state = ZQ_Hotkey_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.entries.find(static_cast<int>(hotkey));
    if (it == state.entries.end())
        return;
    if (!it->second.local)
        UnregisterHotKey(it->second.window, it->first);
    state.entries.erase(it);
    bool anyLocal = false;
    for (const auto &entry : state.entries)
        anyLocal = anyLocal || entry.second.local;
    if (!anyLocal && state.hook && state.hookThread == GetCurrentThreadId()) {
        UnhookWindowsHookEx(state.hook);
        state.hook = NULL;
    }
}

// The main window procedure's WM_HOTKEY.
void ZQ_Hotkey_OnHotKey(int id)
{
    ZQ_Hotkey_Dispatch(id);
}
