// Runtime of the winapi support library (WinAPI 支持库): wrappers of Windows functions for
// programs that work with other windows and processes: message boxes, finding windows and
// reading or setting their texts, messages, keyboard and mouse input, GDI drawing on any device
// context, and the memory of other processes.
//
// Window handles, device contexts and process handles travel as integers. A process handle of
// the memory functions is one that 内存_打开进程 returned and 内存_关闭 has not closed yet:
// any other number is refused, so a made-up or stale number never reaches the system. Every
// memory function that fails says why in 内存_取错误信息; reads copy exactly the bytes asked for
// into buffers of that size and fail as a whole when the other process has fewer readable.

#include <mutex>
#include <oleacc.h>

namespace {

// ---------------------------------------------------------------- errors and process handles

struct ZQ_WaProcessEntry
{
    HANDLE handle = NULL;
    DWORD id = 0;
};

struct ZQ_WaState
{
    std::mutex lock;
    std::map<intptr_t, ZQ_WaProcessEntry> processes;
    std::wstring error;
};

ZQ_WaState &ZQ_Wa()
{
    static ZQ_WaState state;
    return state;
}

void ZQ_WaFail(const std::wstring &message)
{
    ZQ_WaState &s = ZQ_Wa();
    std::lock_guard<std::mutex> guard(s.lock);
    s.error = message;
}

void ZQ_WaSucceed()
{
    ZQ_WaFail(std::wstring());
}

std::wstring ZQ_WaCode(DWORD code)
{
    return L"（错误码 " + std::to_wstring(static_cast<unsigned long>(code)) + L"）";
}

std::wstring ZQ_WaAddressText(intptr_t address)
{
    wchar_t text[32];
    swprintf(text, 32, L"0x%llX", static_cast<unsigned long long>(static_cast<uintptr_t>(address)));
    return text;
}

// The opened process of a handle number; null and the error text for any other number.
bool ZQ_WaLookup(intptr_t process, ZQ_WaProcessEntry *entry)
{
    ZQ_WaState &s = ZQ_Wa();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.processes.find(process);
    if (it == s.processes.end()) {
        s.error = L"进程句柄无效：请先用 内存_打开进程 打开进程（或句柄已关闭）";
        return false;
    }
    *entry = it->second;
    return true;
}

intptr_t ZQ_WaRegister(HANDLE handle, DWORD id)
{
    ZQ_WaState &s = ZQ_Wa();
    std::lock_guard<std::mutex> guard(s.lock);
    const intptr_t number = reinterpret_cast<intptr_t>(handle);
    ZQ_WaProcessEntry entry;
    entry.handle = handle;
    entry.id = id;
    s.processes[number] = entry;
    s.error.clear();
    return number;
}

bool ZQ_WaForget(intptr_t process)
{
    HANDLE handle = NULL;
    {
        ZQ_WaState &s = ZQ_Wa();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.processes.find(process);
        if (it == s.processes.end()) {
            s.error = L"进程句柄无效：请先用 内存_打开进程 打开进程（或句柄已关闭）";
            return false;
        }
        handle = it->second.handle;
        s.processes.erase(it);
        s.error.clear();
    }
    CloseHandle(handle);
    return true;
}

intptr_t ZQ_WaOpen(intptr_t processId, DWORD access)
{
    if (processId <= 0 || processId > 0xFFFFFFFFLL) {
        ZQ_WaFail(L"进程ID无效：" + std::to_wstring(static_cast<long long>(processId)));
        return 0;
    }
    // Querying is added so that the pointer size of the process can be read.
    HANDLE handle = OpenProcess(access | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                static_cast<DWORD>(processId));
    if (!handle) {
        ZQ_WaFail(L"打开进程失败：进程ID " + std::to_wstring(static_cast<long long>(processId))
                  + ZQ_WaCode(GetLastError()));
        return 0;
    }
    return ZQ_WaRegister(handle, static_cast<DWORD>(processId));
}

// A process opened for one call of the process-ID functions, closed when it goes.
class ZQ_WaProcessById
{
public:
    ZQ_WaProcessById(intptr_t processId, DWORD access)
        : m_id(ZQ_WaOpen(processId, access))
    {
    }
    ~ZQ_WaProcessById()
    {
        if (m_id) {
            // Keeps the error of the call made with it.
            std::wstring error;
            {
                ZQ_WaState &s = ZQ_Wa();
                std::lock_guard<std::mutex> guard(s.lock);
                error = s.error;
            }
            ZQ_WaForget(m_id);
            ZQ_WaFail(error);
        }
    }
    ZQ_WaProcessById(const ZQ_WaProcessById &) = delete;
    ZQ_WaProcessById &operator=(const ZQ_WaProcessById &) = delete;
    explicit operator bool() const { return m_id != 0; }
    intptr_t id() const { return m_id; }

private:
    intptr_t m_id;
};

// ---------------------------------------------------------------- reading and writing

// The size of a pointer in the other process: 4 for 32-bit processes.
size_t ZQ_WaPointerSize(HANDLE handle)
{
    if (sizeof(void *) == 4)
        return 4;
    BOOL wow = FALSE;
    return IsWow64Process(handle, &wow) && wow ? 4 : 8;
}

bool ZQ_WaReadExact(HANDLE handle, intptr_t address, void *buffer, size_t size)
{
    SIZE_T read = 0;
    if (!ReadProcessMemory(handle, reinterpret_cast<LPCVOID>(address), buffer, size, &read)
        || read != size) {
        ZQ_WaFail(L"读取内存失败：地址 " + ZQ_WaAddressText(address) + ZQ_WaCode(GetLastError()));
        return false;
    }
    return true;
}

// The address the offsets lead to: each offset (up to the first INTPTR_MIN, which means none)
// follows the pointer stored at the current address and adds itself to it.
bool ZQ_WaFollow(HANDLE handle, intptr_t address, const intptr_t *chain, size_t count,
                 intptr_t *target)
{
    const size_t pointerSize = ZQ_WaPointerSize(handle);
    for (size_t i = 0; i < count && chain[i] != INTPTR_MIN; ++i) {
        unsigned long long pointer = 0;
        if (!ZQ_WaReadExact(handle, address, &pointer, pointerSize))
            return false;
        address = static_cast<intptr_t>(pointer) + chain[i];
    }
    *target = address;
    return true;
}

bool ZQ_WaReadAt(intptr_t process, intptr_t address, const intptr_t *chain, size_t count,
                 void *buffer, size_t size)
{
    memset(buffer, 0, size);
    ZQ_WaProcessEntry entry;
    intptr_t target = 0;
    if (!ZQ_WaLookup(process, &entry) || !ZQ_WaFollow(entry.handle, address, chain, count, &target))
        return false;
    if (!ZQ_WaReadExact(entry.handle, target, buffer, size)) {
        memset(buffer, 0, size);
        return false;
    }
    ZQ_WaSucceed();
    return true;
}

bool ZQ_WaWriteAt(intptr_t process, intptr_t address, const intptr_t *chain, size_t count,
                  const void *bytes, size_t size)
{
    ZQ_WaProcessEntry entry;
    intptr_t target = 0;
    if (!ZQ_WaLookup(process, &entry) || !ZQ_WaFollow(entry.handle, address, chain, count, &target))
        return false;
    SIZE_T written = 0;
    if (!WriteProcessMemory(entry.handle, reinterpret_cast<LPVOID>(target), bytes, size, &written)
        || written != size) {
        ZQ_WaFail(L"写入内存失败：地址 " + ZQ_WaAddressText(target) + ZQ_WaCode(GetLastError()));
        return false;
    }
    ZQ_WaSucceed();
    return true;
}

// A value of the stored type at the address the offsets lead to; 0 when it cannot be read.
template<typename Stored>
Stored ZQ_WaReadValue(intptr_t process, intptr_t address, std::initializer_list<intptr_t> chain)
{
    Stored value = 0;
    ZQ_WaReadAt(process, address, chain.begin(), chain.size(), &value, sizeof(value));
    return value;
}

template<typename Stored, typename Value>
bool ZQ_WaWriteValue(intptr_t process, intptr_t address, Value value,
                     std::initializer_list<intptr_t> chain)
{
    const Stored stored = static_cast<Stored>(value);
    return ZQ_WaWriteAt(process, address, chain.begin(), chain.size(), &stored, sizeof(stored));
}

const intptr_t ZQ_WaMaxBytes = 64 * 1024 * 1024;

std::wstring ZQ_WaReadTextAt(intptr_t process, intptr_t address, const intptr_t *chain,
                             size_t count, intptr_t maxLength)
{
    if (maxLength <= 0 || maxLength > ZQ_WaMaxBytes / 2) {
        ZQ_WaFail(L"最大长度必须在 1 到 33554432 之间");
        return std::wstring();
    }
    ZQ_WaProcessEntry entry;
    intptr_t target = 0;
    if (!ZQ_WaLookup(process, &entry) || !ZQ_WaFollow(entry.handle, address, chain, count, &target))
        return std::wstring();
    // Page by page, so a text that ends just before unreadable memory is still read.
    std::wstring text;
    while (static_cast<intptr_t>(text.size()) < maxLength) {
        const uintptr_t at = static_cast<uintptr_t>(target) + text.size() * sizeof(wchar_t);
        size_t chars = (4096 - (at & 4095)) / sizeof(wchar_t);
        if (chars == 0)
            chars = 1;
        const size_t left = static_cast<size_t>(maxLength) - text.size();
        if (chars > left)
            chars = left;
        std::vector<wchar_t> chunk(chars);
        if (!ZQ_WaReadExact(entry.handle, static_cast<intptr_t>(at), chunk.data(),
                            chars * sizeof(wchar_t)))
            return text.empty() ? std::wstring() : text;
        for (size_t i = 0; i < chars; ++i) {
            if (chunk[i] == L'\0') {
                ZQ_WaSucceed();
                return text;
            }
            text += chunk[i];
        }
    }
    ZQ_WaSucceed();
    return text;
}

ZQ_ByteArray ZQ_WaReadBytesAt(intptr_t process, intptr_t address, const intptr_t *chain,
                              size_t count, intptr_t length)
{
    if (length <= 0 || length > ZQ_WaMaxBytes) {
        ZQ_WaFail(L"长度必须在 1 到 67108864 之间");
        return ZQ_ByteArray();
    }
    ZQ_ByteArray bytes(static_cast<size_t>(length));
    if (!ZQ_WaReadAt(process, address, chain, count, bytes.ptr(), bytes.size()))
        return ZQ_ByteArray();
    return bytes;
}

// The load address of a module of the process (its executable for an empty name); 0 when the
// process has no such module.
intptr_t ZQ_WaModuleBase(DWORD processId, const std::wstring &moduleName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    if (snapshot == INVALID_HANDLE_VALUE) {
        ZQ_WaFail(L"无法列出进程的模块：进程ID "
                  + std::to_wstring(static_cast<unsigned long>(processId))
                  + ZQ_WaCode(GetLastError()));
        return 0;
    }
    MODULEENTRY32W module = {};
    module.dwSize = sizeof(module);
    intptr_t base = 0;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !base;
         more = Module32NextW(snapshot, &module)) {
        if (moduleName.empty() || _wcsicmp(module.szModule, moduleName.c_str()) == 0)
            base = reinterpret_cast<intptr_t>(module.modBaseAddr);
    }
    CloseHandle(snapshot);
    if (!base)
        ZQ_WaFail(L"进程中没有模块「" + moduleName + L"」");
    else
        ZQ_WaSucceed();
    return base;
}

} // namespace

// ---------------------------------------------------------------- process memory

std::wstring ZQ_内存_取错误信息()
{
    ZQ_WaState &s = ZQ_Wa();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.error;
}

// A process handle for the memory functions; 0 on failure. The default access reads, writes
// and changes the protection of memory (PROCESS_VM_OPERATION | PROCESS_VM_READ |
// PROCESS_VM_WRITE).
intptr_t ZQ_内存_打开进程(intptr_t processId, intptr_t access = 0x38)
{
    return ZQ_WaOpen(processId, static_cast<DWORD>(access));
}

bool ZQ_内存_关闭(intptr_t process)
{
    return ZQ_WaForget(process);
}

// The load address of a module of the opened process (its executable for an empty name), plus
// offset; 0 when there is no such module.
intptr_t ZQ_内存_取模块基址(intptr_t process, const std::wstring &moduleName, intptr_t offset = 0)
{
    ZQ_WaProcessEntry entry;
    if (!ZQ_WaLookup(process, &entry))
        return 0;
    const intptr_t base = ZQ_WaModuleBase(entry.id, moduleName);
    return base ? base + offset : 0;
}

// ---------------------------------------------------------------- message boxes and windows

namespace {

HWND ZQ_WaWindow(intptr_t window)
{
    HWND hwnd = reinterpret_cast<HWND>(window);
    return hwnd && IsWindow(hwnd) ? hwnd : NULL;
}

struct ZQ_WaProcessWindowSearch
{
    DWORD processId;
    HWND found;
};

BOOL CALLBACK ZQ_WaProcessWindowProc(HWND hwnd, LPARAM lParam)
{
    ZQ_WaProcessWindowSearch *search = reinterpret_cast<ZQ_WaProcessWindowSearch *>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId || GetWindow(hwnd, GW_OWNER) || !IsWindowVisible(hwnd))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

BOOL CALLBACK ZQ_WaChildProc(HWND hwnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<ZQ_Any> *>(lParam)->push_back(
        ZQ_Any(static_cast<long long>(reinterpret_cast<intptr_t>(hwnd))));
    return TRUE;
}

bool ZQ_WaSendInput(std::vector<INPUT> inputs)
{
    return !inputs.empty()
        && SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT))
        == inputs.size();
}

INPUT ZQ_WaKey(int vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Sets the value through the control's accessible object, which is what UI Automation's value
// pattern of a standard control stands on; false when the control offers no settable value.
// oleacc is loaded when needed, so programs that never call this do not depend on it.
bool ZQ_WaAutomationValue(HWND hwnd, const std::wstring &value)
{
    typedef HRESULT(WINAPI * AccessibleFromWindow)(HWND, DWORD, REFIID, void **);
    static const IID accessibleInterface
        = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    if (!oleacc)
        return false;
    const AccessibleFromWindow fromWindow = reinterpret_cast<AccessibleFromWindow>(
        reinterpret_cast<void *>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    bool done = false;
    IAccessible *accessible = nullptr;
    if (fromWindow
        && SUCCEEDED(fromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), accessibleInterface,
                                reinterpret_cast<void **>(&accessible)))
        && accessible) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = SysAllocStringLen(value.c_str(), static_cast<UINT>(value.size()));
        done = text && accessible->put_accValue(self, text) == S_OK;
        SysFreeString(text);
        accessible->Release();
    }
    FreeLibrary(oleacc);
    return done;
}

} // namespace

// A message box owned by the program's main window; its answer (IDOK 1, IDCANCEL 2, IDYES 6,
// IDNO 7 ...). Type: the MB_ flags of the buttons and icon.
intptr_t ZQ_Win_MessageBox(const std::wstring &text, const std::wstring &title = L"",
                           intptr_t type = 0)
{
    HWND owner = g_hWndMain && IsWindow(g_hWndMain) ? g_hWndMain : NULL;
    return MessageBoxW(owner, text.c_str(), title.empty() ? L"信息" : title.c_str(),
                       static_cast<UINT>(type));
}

intptr_t ZQ_Win_SendMessage(intptr_t window, intptr_t message, intptr_t wParam = 0,
                            intptr_t lParam = 0)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd ? static_cast<intptr_t>(SendMessageW(hwnd, static_cast<UINT>(message),
                                                     static_cast<WPARAM>(wParam),
                                                     static_cast<LPARAM>(lParam)))
                : 0;
}

bool ZQ_Win_PostMessage(intptr_t window, intptr_t message, intptr_t wParam = 0, intptr_t lParam = 0)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd
        && PostMessageW(hwnd, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                        static_cast<LPARAM>(lParam));
}

// The text of any window, also of another process's controls (WM_GETTEXT, whole length).
std::wstring ZQ_Win_GetWindowText(intptr_t window)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return std::wstring();
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                             reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 2000, &copied))
        return std::wstring();
    text.resize(static_cast<size_t>(copied) < length ? static_cast<size_t>(copied)
                                                     : static_cast<size_t>(length));
    return text;
}

bool ZQ_Win_SetWindowText(intptr_t window, const std::wstring &text)
{
    HWND hwnd = ZQ_WaWindow(window);
    DWORD_PTR result = 0;
    return hwnd
        && SendMessageTimeoutW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_ABORTIFHUNG, 2000, &result)
        && result;
}

// Appends to an edit control's text and shows the end.
bool ZQ_Win_EditAppendText(intptr_t window, const std::wstring &text)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return false;
    const LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
    SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    return true;
}

// A top-level window by class and title; an empty text matches any.
intptr_t ZQ_Win_FindWindow(const std::wstring &className, const std::wstring &title = L"")
{
    return reinterpret_cast<intptr_t>(FindWindowW(className.empty() ? NULL : className.c_str(),
                                                  title.empty() ? NULL : title.c_str()));
}

// A child of parent (0: a top-level window) after the child `after` (0: from the first), by
// class and title; an empty text matches any.
intptr_t ZQ_Win_FindWindowEx(intptr_t parent, intptr_t after, const std::wstring &className,
                             const std::wstring &title = L"")
{
    return reinterpret_cast<intptr_t>(FindWindowExW(
        reinterpret_cast<HWND>(parent), reinterpret_cast<HWND>(after),
        className.empty() ? NULL : className.c_str(), title.empty() ? NULL : title.c_str()));
}

// Sets a control's value the way assistive tools do (UI Automation's value pattern); controls
// without one get the text through WM_SETTEXT and their parent the change notification of an
// edit.
bool ZQ_Win_UIAutomationSetValue(intptr_t window, const std::wstring &value)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return false;
    if (ZQ_WaAutomationValue(hwnd, value))
        return true;
    if (!ZQ_Win_SetWindowText(window, value))
        return false;
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), EN_CHANGE),
                     reinterpret_cast<LPARAM>(hwnd));
    return true;
}

// The first visible, unowned top-level window of a process; 0 when it has none.
intptr_t ZQ_取进程窗口句柄(intptr_t processId)
{
    ZQ_WaProcessWindowSearch search = {static_cast<DWORD>(processId), NULL};
    if (processId > 0)
        EnumWindows(ZQ_WaProcessWindowProc, reinterpret_cast<LPARAM>(&search));
    return reinterpret_cast<intptr_t>(search.found);
}

// Every child window at all depths, in the order the system lists them.
std::vector<ZQ_Any> ZQ_Win_EnumChildWindows(intptr_t window)
{
    std::vector<ZQ_Any> children;
    HWND hwnd = ZQ_WaWindow(window);
    if (hwnd)
        EnumChildWindows(hwnd, ZQ_WaChildProc, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::wstring ZQ_Win_GetClassName(intptr_t window)
{
    wchar_t name[256] = {0};
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd && GetClassNameW(hwnd, name, 256) > 0 ? std::wstring(name) : std::wstring();
}

bool ZQ_Win_IsWindow(intptr_t window)
{
    return ZQ_WaWindow(window) != NULL;
}

bool ZQ_Win_IsWindowVisible(intptr_t window)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd && IsWindowVisible(hwnd);
}

// ShowWindow with one of the SW_ values (5 shows, 0 hides); false for a missing window.
bool ZQ_Win_ShowWindow(intptr_t window, intptr_t command = 5)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return false;
    ShowWindow(hwnd, static_cast<int>(command));
    return true;
}

bool ZQ_Win_MoveWindow(intptr_t window, intptr_t x, intptr_t y, intptr_t width, intptr_t height)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd
        && MoveWindow(hwnd, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                      static_cast<int>(height), TRUE);
}

// The window's rectangle on the screen: left, top, right, bottom; empty for a missing window.
std::vector<ZQ_Any> ZQ_Win_GetWindowRect(intptr_t window)
{
    std::vector<ZQ_Any> values;
    RECT r;
    HWND hwnd = ZQ_WaWindow(window);
    if (hwnd && GetWindowRect(hwnd, &r)) {
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            values.push_back(ZQ_Any(static_cast<long long>(v)));
    }
    return values;
}

intptr_t ZQ_Win_GetParent(intptr_t window)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd ? reinterpret_cast<intptr_t>(GetParent(hwnd)) : 0;
}

intptr_t ZQ_Win_GetForegroundWindow()
{
    return reinterpret_cast<intptr_t>(GetForegroundWindow());
}

bool ZQ_Win_SetForegroundWindow(intptr_t window)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd && SetForegroundWindow(hwnd);
}

// Asks the window to close (WM_CLOSE, posted: the window may still refuse).
bool ZQ_Win_CloseWindow(intptr_t window)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd && PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

intptr_t ZQ_Win_GetWindowProcessId(intptr_t window)
{
    DWORD processId = 0;
    HWND hwnd = ZQ_WaWindow(window);
    if (hwnd)
        GetWindowThreadProcessId(hwnd, &processId);
    return static_cast<intptr_t>(processId);
}

bool ZQ_Win_EnableWindow(intptr_t window, bool enable = true)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return false;
    EnableWindow(hwnd, enable ? TRUE : FALSE);
    return true;
}

bool ZQ_Win_SetTopMost(intptr_t window, bool topMost = true)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd
        && SetWindowPos(hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

intptr_t ZQ_Win_GetDlgItem(intptr_t parent, intptr_t id)
{
    HWND hwnd = ZQ_WaWindow(parent);
    return hwnd ? reinterpret_cast<intptr_t>(GetDlgItem(hwnd, static_cast<int>(id))) : 0;
}

intptr_t ZQ_Win_GetDlgCtrlID(intptr_t window)
{
    HWND hwnd = ZQ_WaWindow(window);
    return hwnd ? GetDlgCtrlID(hwnd) : 0;
}

intptr_t ZQ_Win_GetLastError()
{
    return static_cast<intptr_t>(GetLastError());
}

// ---------------------------------------------------------------- input

// A key pressed and released as real input (a virtual-key code).
bool ZQ_Win_KeyPress(intptr_t key)
{
    return ZQ_WaSendInput(
        {ZQ_WaKey(static_cast<int>(key), false), ZQ_WaKey(static_cast<int>(key), true)});
}

bool ZQ_Win_KeyDown(intptr_t key)
{
    return ZQ_WaSendInput({ZQ_WaKey(static_cast<int>(key), false)});
}

bool ZQ_Win_KeyUp(intptr_t key)
{
    return ZQ_WaSendInput({ZQ_WaKey(static_cast<int>(key), true)});
}

// A key press and release posted to one window, which need not be active.
bool ZQ_Win_PostKey(intptr_t window, intptr_t key)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return false;
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    return PostMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(key), 1 | (scan << 16))
        && PostMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(key),
                        static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
}

// The characters of a text posted to one window as WM_CHAR.
bool ZQ_Win_PostChars(intptr_t window, const std::wstring &text)
{
    HWND hwnd = ZQ_WaWindow(window);
    if (!hwnd)
        return false;
    for (wchar_t c : text) {
        if (!PostMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1))
            return false;
    }
    return true;
}

bool ZQ_Win_MouseMove(intptr_t x, intptr_t y)
{
    return SetCursorPos(static_cast<int>(x), static_cast<int>(y)) != FALSE;
}

// A click as real input at a screen point: button 0 left, 1 right, 2 middle.
bool ZQ_Win_MouseClick(intptr_t x, intptr_t y, intptr_t button = 0)
{
    if (!SetCursorPos(static_cast<int>(x), static_cast<int>(y)))
        return false;
    static const DWORD downs[]
        = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_MIDDLEDOWN};
    static const DWORD ups[] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_MIDDLEUP};
    const int b = button >= 0 && button <= 2 ? static_cast<int>(button) : 0;
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = downs[b];
    INPUT up = down;
    up.mi.dwFlags = ups[b];
    return ZQ_WaSendInput({down, up});
}

intptr_t ZQ_Win_GetCursorX()
{
    POINT p = {0, 0};
    GetCursorPos(&p);
    return p.x;
}

intptr_t ZQ_Win_GetCursorY()
{
    POINT p = {0, 0};
    GetCursorPos(&p);
    return p.y;
}

bool ZQ_Win_IsKeyDown(intptr_t key)
{
    return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

// A left click posted to a window at a point of its client area.
bool ZQ_Win_ClickWindow(intptr_t window, intptr_t x, intptr_t y)
{
    HWND hwnd = ZQ_WaWindow(window);
    const LPARAM at = MAKELPARAM(static_cast<int>(x), static_cast<int>(y));
    return hwnd && PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at)
        && PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

// ---------------------------------------------------------------- GDI drawing

namespace {

// The bitmaps of the memory contexts 绘图_创建内存场景 made, with the bitmaps they replaced.
std::map<HDC, std::pair<HBITMAP, HGDIOBJ>> &ZQ_WaMemoryContexts()
{
    static std::map<HDC, std::pair<HBITMAP, HGDIOBJ>> contexts;
    return contexts;
}

// Draws with a pen (and optionally a brush) selected into the context, restoring both.
template<typename Draw>
bool ZQ_WaDraw(intptr_t context, intptr_t colour, intptr_t width, bool fill, Draw draw)
{
    HDC hdc = reinterpret_cast<HDC>(context);
    if (!hdc)
        return false;
    HPEN pen = CreatePen(PS_SOLID, width > 0 ? static_cast<int>(width) : 1,
                         static_cast<COLORREF>(colour));
    HBRUSH brush = fill ? CreateSolidBrush(static_cast<COLORREF>(colour))
                        : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    const bool done = draw(hdc);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    if (fill)
        DeleteObject(brush);
    return done;
}

} // namespace

// The device context of a window's client area (0: the screen); release it with
// 绘图_释放设备场景.
intptr_t ZQ_绘图_取设备场景(intptr_t window = 0)
{
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (hwnd && !IsWindow(hwnd))
        return 0;
    return reinterpret_cast<intptr_t>(GetDC(hwnd));
}

bool ZQ_绘图_释放设备场景(intptr_t window, intptr_t context)
{
    return context
        && ReleaseDC(reinterpret_cast<HWND>(window), reinterpret_cast<HDC>(context)) == 1;
}

// A GDI colour (COLORREF) of red, green and blue, each 0 to 255.
intptr_t ZQ_绘图_RGB(intptr_t red, intptr_t green, intptr_t blue)
{
    const auto part = [](intptr_t v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return static_cast<intptr_t>(RGB(part(red), part(green), part(blue)));
}

bool ZQ_绘图_画线(intptr_t context, intptr_t x1, intptr_t y1, intptr_t x2, intptr_t y2,
                  intptr_t colour = 0, intptr_t width = 1)
{
    return ZQ_WaDraw(context, colour, width, false, [&](HDC hdc) {
        return MoveToEx(hdc, static_cast<int>(x1), static_cast<int>(y1), NULL)
            && LineTo(hdc, static_cast<int>(x2), static_cast<int>(y2));
    });
}

bool ZQ_绘图_画矩形(intptr_t context, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom,
                    intptr_t colour = 0, intptr_t width = 1)
{
    return ZQ_WaDraw(context, colour, width, false, [&](HDC hdc) {
        return Rectangle(hdc, static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(right), static_cast<int>(bottom))
            != FALSE;
    });
}

// Fills the rectangle from (left, top) up to, not including, (right, bottom).
bool ZQ_绘图_填充矩形(intptr_t context, intptr_t left, intptr_t top, intptr_t right,
                      intptr_t bottom, intptr_t colour)
{
    HDC hdc = reinterpret_cast<HDC>(context);
    if (!hdc)
        return false;
    const RECT r = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                    static_cast<LONG>(bottom)};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
    const bool done = FillRect(hdc, &r, brush) != 0;
    DeleteObject(brush);
    return done;
}

bool ZQ_绘图_画椭圆(intptr_t context, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom,
                    intptr_t colour = 0, intptr_t width = 1)
{
    return ZQ_WaDraw(context, colour, width, false, [&](HDC hdc) {
        return Ellipse(hdc, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                       static_cast<int>(bottom))
            != FALSE;
    });
}

bool ZQ_绘图_填充椭圆(intptr_t context, intptr_t left, intptr_t top, intptr_t right,
                      intptr_t bottom, intptr_t colour)
{
    return ZQ_WaDraw(context, colour, 1, true, [&](HDC hdc) {
        return Ellipse(hdc, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                       static_cast<int>(bottom))
            != FALSE;
    });
}

bool ZQ_绘图_画圆角矩形(intptr_t context, intptr_t left, intptr_t top, intptr_t right,
                        intptr_t bottom, intptr_t radius, intptr_t colour = 0, intptr_t width = 1)
{
    return ZQ_WaDraw(context, colour, width, false, [&](HDC hdc) {
        return RoundRect(hdc, static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(right), static_cast<int>(bottom),
                         static_cast<int>(radius * 2), static_cast<int>(radius * 2))
            != FALSE;
    });
}

// Text on a transparent background; a size above 0 (pixels) or a font name picks a font of its
// own, else the context's font.
bool ZQ_绘图_写文本(intptr_t context, intptr_t x, intptr_t y, const std::wstring &text,
                    intptr_t colour = 0, intptr_t size = 0, const std::wstring &fontName = L"")
{
    HDC hdc = reinterpret_cast<HDC>(context);
    if (!hdc)
        return false;
    HFONT font = NULL;
    if (size > 0 || !fontName.empty())
        font = CreateFontW(size > 0 ? -static_cast<int>(size) : 0, 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                           FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH,
                           fontName.empty() ? L"Microsoft YaHei" : fontName.c_str());
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : NULL;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(hdc, static_cast<COLORREF>(colour));
    const bool done = TextOutW(hdc, static_cast<int>(x), static_cast<int>(y), text.c_str(),
                               static_cast<int>(text.size()))
        != FALSE;
    SetTextColor(hdc, oldColour);
    SetBkMode(hdc, oldMode);
    if (font) {
        SelectObject(hdc, oldFont);
        DeleteObject(font);
    }
    return done;
}

bool ZQ_绘图_置像素(intptr_t context, intptr_t x, intptr_t y, intptr_t colour)
{
    HDC hdc = reinterpret_cast<HDC>(context);
    return hdc
        && SetPixel(hdc, static_cast<int>(x), static_cast<int>(y), static_cast<COLORREF>(colour))
        != CLR_INVALID;
}

// The colour at a point; -1 outside the context's area.
intptr_t ZQ_绘图_取像素(intptr_t context, intptr_t x, intptr_t y)
{
    HDC hdc = reinterpret_cast<HDC>(context);
    if (!hdc)
        return -1;
    const COLORREF colour = GetPixel(hdc, static_cast<int>(x), static_cast<int>(y));
    return colour == CLR_INVALID ? -1 : static_cast<intptr_t>(colour);
}

// Copies width x height pixels from (sourceX, sourceY) of one context to (x, y) of another.
bool ZQ_绘图_复制区域(intptr_t target, intptr_t x, intptr_t y, intptr_t width, intptr_t height,
                      intptr_t source, intptr_t sourceX, intptr_t sourceY)
{
    return target && source
        && BitBlt(reinterpret_cast<HDC>(target), static_cast<int>(x), static_cast<int>(y),
                  static_cast<int>(width), static_cast<int>(height), reinterpret_cast<HDC>(source),
                  static_cast<int>(sourceX), static_cast<int>(sourceY), SRCCOPY);
}

// A context drawing into a white picture of its own (32-bit); delete it with
// 绘图_删除内存场景. 0 for a size below 1 or above 16384.
intptr_t ZQ_绘图_创建内存场景(intptr_t width, intptr_t height)
{
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        return 0;
    HDC screen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = hdc ? CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0) : NULL;
    ReleaseDC(NULL, screen);
    if (!bitmap) {
        if (hdc)
            DeleteDC(hdc);
        return 0;
    }
    HGDIOBJ old = SelectObject(hdc, bitmap);
    const RECT all = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ZQ_WaMemoryContexts()[hdc] = std::make_pair(bitmap, old);
    return reinterpret_cast<intptr_t>(hdc);
}

// Deletes a context of 绘图_创建内存场景 with its picture; false for any other.
bool ZQ_绘图_删除内存场景(intptr_t context)
{
    HDC hdc = reinterpret_cast<HDC>(context);
    auto &contexts = ZQ_WaMemoryContexts();
    auto it = contexts.find(hdc);
    if (it == contexts.end())
        return false;
    SelectObject(hdc, it->second.second);
    DeleteObject(it->second.first);
    DeleteDC(hdc);
    contexts.erase(it);
    return true;
}

// ---------------------------------------------------------------- process memory (continued)

// The 整数 at the address the offsets lead to (0 when it cannot be read).
intptr_t ZQ_内存_读整数(intptr_t process, intptr_t address, intptr_t offset1 = INTPTR_MIN,
                        intptr_t offset2 = INTPTR_MIN, intptr_t offset3 = INTPTR_MIN,
                        intptr_t offset4 = INTPTR_MIN, intptr_t offset5 = INTPTR_MIN,
                        intptr_t offset6 = INTPTR_MIN, intptr_t offset7 = INTPTR_MIN,
                        intptr_t offset8 = INTPTR_MIN, intptr_t offset9 = INTPTR_MIN,
                        intptr_t offset10 = INTPTR_MIN)
{
    return static_cast<intptr_t>(
        ZQ_WaReadValue<int32_t>(process, address,
                                {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                 offset8, offset9, offset10}));
}

bool ZQ_内存_写整数(intptr_t process, intptr_t address, intptr_t value,
                    intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                    intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                    intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                    intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                    intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    return ZQ_WaWriteValue<int32_t>(process, address, value,
                                    {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                     offset8, offset9, offset10});
}

// The 长整数 at the address the offsets lead to (0 when it cannot be read).
long long ZQ_内存_读长整数(intptr_t process, intptr_t address, intptr_t offset1 = INTPTR_MIN,
                           intptr_t offset2 = INTPTR_MIN, intptr_t offset3 = INTPTR_MIN,
                           intptr_t offset4 = INTPTR_MIN, intptr_t offset5 = INTPTR_MIN,
                           intptr_t offset6 = INTPTR_MIN, intptr_t offset7 = INTPTR_MIN,
                           intptr_t offset8 = INTPTR_MIN, intptr_t offset9 = INTPTR_MIN,
                           intptr_t offset10 = INTPTR_MIN, intptr_t offset11 = INTPTR_MIN)
{
    return static_cast<long long>(
        ZQ_WaReadValue<long long>(process, address,
                                  {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                   offset8, offset9, offset10, offset11}));
}

bool ZQ_内存_写长整数(intptr_t process, intptr_t address, long long value,
                      intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                      intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                      intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                      intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                      intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    return ZQ_WaWriteValue<long long>(process, address, value,
                                      {offset1, offset2, offset3, offset4, offset5, offset6,
                                       offset7, offset8, offset9, offset10});
}

// The 短整数 at the address the offsets lead to (0 when it cannot be read).
intptr_t ZQ_内存_读短整数(intptr_t process, intptr_t address, intptr_t offset1 = INTPTR_MIN,
                          intptr_t offset2 = INTPTR_MIN, intptr_t offset3 = INTPTR_MIN,
                          intptr_t offset4 = INTPTR_MIN, intptr_t offset5 = INTPTR_MIN,
                          intptr_t offset6 = INTPTR_MIN, intptr_t offset7 = INTPTR_MIN,
                          intptr_t offset8 = INTPTR_MIN, intptr_t offset9 = INTPTR_MIN,
                          intptr_t offset10 = INTPTR_MIN, intptr_t offset11 = INTPTR_MIN)
{
    return static_cast<intptr_t>(
        ZQ_WaReadValue<int16_t>(process, address,
                                {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                 offset8, offset9, offset10, offset11}));
}

bool ZQ_内存_写短整数(intptr_t process, intptr_t address, intptr_t value,
                      intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                      intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                      intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                      intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                      intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    return ZQ_WaWriteValue<int16_t>(process, address, value,
                                    {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                     offset8, offset9, offset10});
}

// The 字节 at the address the offsets lead to (0 when it cannot be read).
intptr_t ZQ_内存_读字节(intptr_t process, intptr_t address, intptr_t offset1 = INTPTR_MIN,
                        intptr_t offset2 = INTPTR_MIN, intptr_t offset3 = INTPTR_MIN,
                        intptr_t offset4 = INTPTR_MIN, intptr_t offset5 = INTPTR_MIN,
                        intptr_t offset6 = INTPTR_MIN, intptr_t offset7 = INTPTR_MIN,
                        intptr_t offset8 = INTPTR_MIN, intptr_t offset9 = INTPTR_MIN,
                        intptr_t offset10 = INTPTR_MIN, intptr_t offset11 = INTPTR_MIN)
{
    return static_cast<intptr_t>(
        ZQ_WaReadValue<uint8_t>(process, address,
                                {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                 offset8, offset9, offset10, offset11}));
}

bool ZQ_内存_写字节(intptr_t process, intptr_t address, intptr_t value,
                    intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                    intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                    intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                    intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                    intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    return ZQ_WaWriteValue<uint8_t>(process, address, value,
                                    {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                     offset8, offset9, offset10});
}

// The 小数 at the address the offsets lead to (0 when it cannot be read).
double ZQ_内存_读小数(intptr_t process, intptr_t address, intptr_t offset1 = INTPTR_MIN,
                      intptr_t offset2 = INTPTR_MIN, intptr_t offset3 = INTPTR_MIN,
                      intptr_t offset4 = INTPTR_MIN, intptr_t offset5 = INTPTR_MIN,
                      intptr_t offset6 = INTPTR_MIN, intptr_t offset7 = INTPTR_MIN,
                      intptr_t offset8 = INTPTR_MIN, intptr_t offset9 = INTPTR_MIN,
                      intptr_t offset10 = INTPTR_MIN)
{
    return static_cast<double>(
        ZQ_WaReadValue<double>(process, address,
                               {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                offset8, offset9, offset10}));
}

bool ZQ_内存_写小数(intptr_t process, intptr_t address, double value, intptr_t offset1 = INTPTR_MIN,
                    intptr_t offset2 = INTPTR_MIN, intptr_t offset3 = INTPTR_MIN,
                    intptr_t offset4 = INTPTR_MIN, intptr_t offset5 = INTPTR_MIN,
                    intptr_t offset6 = INTPTR_MIN, intptr_t offset7 = INTPTR_MIN,
                    intptr_t offset8 = INTPTR_MIN, intptr_t offset9 = INTPTR_MIN,
                    intptr_t offset10 = INTPTR_MIN)
{
    return ZQ_WaWriteValue<double>(process, address, value,
                                   {offset1, offset2, offset3, offset4, offset5, offset6, offset7,
                                    offset8, offset9, offset10});
}

// Up to maxLength UTF-16 characters, ending before the first zero character.
std::wstring ZQ_内存_读文本(intptr_t process, intptr_t address, intptr_t maxLength = 256,
                            intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                            intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                            intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                            intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                            intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    const intptr_t chain[] = {offset1, offset2, offset3, offset4, offset5,
                              offset6, offset7, offset8, offset9, offset10};
    return ZQ_WaReadTextAt(process, address, chain, sizeof(chain) / sizeof(chain[0]), maxLength);
}

// The text as UTF-16 characters followed by a zero character.
bool ZQ_内存_写文本(intptr_t process, intptr_t address, const std::wstring &text,
                    intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                    intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                    intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                    intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                    intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    const intptr_t chain[] = {offset1, offset2, offset3, offset4, offset5,
                              offset6, offset7, offset8, offset9, offset10};
    return ZQ_WaWriteAt(process, address, chain, sizeof(chain) / sizeof(chain[0]), text.c_str(),
                        (text.size() + 1) * sizeof(wchar_t));
}

ZQ_ByteArray ZQ_内存_读字节集(intptr_t process, intptr_t address, intptr_t length,
                              intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                              intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                              intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                              intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                              intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN,
                              intptr_t offset11 = INTPTR_MIN)
{
    const intptr_t chain[] = {offset1, offset2, offset3, offset4,  offset5, offset6,
                              offset7, offset8, offset9, offset10, offset11};
    return ZQ_WaReadBytesAt(process, address, chain, sizeof(chain) / sizeof(chain[0]), length);
}

bool ZQ_内存_写字节集(intptr_t process, intptr_t address, const ZQ_ByteArray &bytes,
                      intptr_t offset1 = INTPTR_MIN, intptr_t offset2 = INTPTR_MIN,
                      intptr_t offset3 = INTPTR_MIN, intptr_t offset4 = INTPTR_MIN,
                      intptr_t offset5 = INTPTR_MIN, intptr_t offset6 = INTPTR_MIN,
                      intptr_t offset7 = INTPTR_MIN, intptr_t offset8 = INTPTR_MIN,
                      intptr_t offset9 = INTPTR_MIN, intptr_t offset10 = INTPTR_MIN)
{
    if (bytes.empty()) {
        ZQ_WaFail(L"要写入的字节集为空");
        return false;
    }
    const intptr_t chain[] = {offset1, offset2, offset3, offset4, offset5,
                              offset6, offset7, offset8, offset9, offset10};
    return ZQ_WaWriteAt(process, address, chain, sizeof(chain) / sizeof(chain[0]), bytes.ptr(),
                        bytes.size());
}

// The same by process ID, without offsets: each call opens the process and closes it again.
intptr_t ZQ_wa_读内存整数(intptr_t processId, intptr_t address)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读整数(process.id(), address) : 0;
}

bool ZQ_wa_写内存整数(intptr_t processId, intptr_t address, intptr_t value)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写整数(process.id(), address, value);
}

long long ZQ_wa_读内存长整数(intptr_t processId, intptr_t address)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读长整数(process.id(), address) : 0;
}

bool ZQ_wa_写内存长整数(intptr_t processId, intptr_t address, long long value)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写长整数(process.id(), address, value);
}

intptr_t ZQ_wa_读内存短整数(intptr_t processId, intptr_t address)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读短整数(process.id(), address) : 0;
}

bool ZQ_wa_写内存短整数(intptr_t processId, intptr_t address, intptr_t value)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写短整数(process.id(), address, value);
}

intptr_t ZQ_wa_读内存字节(intptr_t processId, intptr_t address)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读字节(process.id(), address) : 0;
}

bool ZQ_wa_写内存字节(intptr_t processId, intptr_t address, intptr_t value)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写字节(process.id(), address, value);
}

double ZQ_wa_读内存小数(intptr_t processId, intptr_t address)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读小数(process.id(), address) : 0;
}

bool ZQ_wa_写内存小数(intptr_t processId, intptr_t address, double value)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写小数(process.id(), address, value);
}

std::wstring ZQ_wa_读内存文本(intptr_t processId, intptr_t address, intptr_t maxLength = 256)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读文本(process.id(), address, maxLength) : std::wstring();
}

bool ZQ_wa_写内存文本(intptr_t processId, intptr_t address, const std::wstring &text)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写文本(process.id(), address, text);
}

ZQ_ByteArray ZQ_wa_读内存字节集(intptr_t processId, intptr_t address, intptr_t length = 256)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_READ);
    return process ? ZQ_内存_读字节集(process.id(), address, length) : ZQ_ByteArray();
}

bool ZQ_wa_写内存字节集(intptr_t processId, intptr_t address, const ZQ_ByteArray &bytes)
{
    ZQ_WaProcessById process(processId, PROCESS_VM_WRITE | PROCESS_VM_OPERATION);
    return process && ZQ_内存_写字节集(process.id(), address, bytes);
}

intptr_t ZQ_wa_取模块基址(intptr_t processId, const std::wstring &moduleName)
{
    return ZQ_WaModuleBase(static_cast<DWORD>(processId), moduleName);
}
