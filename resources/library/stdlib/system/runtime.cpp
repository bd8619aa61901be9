// Runtime of the system support library (系统库): system folders, names, environment texts,
// single instance, start with Windows through the Run key, power control, and timers whose
// callbacks run on the user-interface thread.
//
// Folders come without a trailing separator (a drive root keeps its "\"). The power functions
// (关机, 重启, 注销, 睡眠, 休眠, 锁屏) ask for the shutdown right themselves. Built with
// ZQ_SYSTEM_POWER_RECORD defined, they only write down the call they would make into
// g_zqSystemPowerCalls and answer true, so that a test never ends the session.

#include <powrprof.h>

#include <mutex>

// Defined by the framework (the cross-thread UI invoke queue).
void ZQ_InvokeUI(std::function<void()> fn);

#ifdef ZQ_SYSTEM_POWER_RECORD
std::vector<std::wstring> g_zqSystemPowerCalls;
#endif

namespace {

std::wstring ZQ_System_WithoutSeparator(std::wstring path)
{
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')
           && !(path.size() == 3 && path[1] == L':'))
        path.pop_back();
    return path;
}

// A text of a Windows function that fills a buffer and returns the length it needs.
template<typename Fill> std::wstring ZQ_System_BufferText(Fill fill)
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
    return std::wstring();
}

std::wstring ZQ_System_ExecutablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    while (true) {
        const DWORD length
            = GetModuleFileNameW(NULL, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        if (buffer.size() >= 32768)
            return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

// The power functions need SE_SHUTDOWN_NAME in the process's token.
bool ZQ_System_EnableShutdownRight()
{
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool ok = LookupPrivilegeValueW(NULL, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)
        && AdjustTokenPrivileges(token, FALSE, &privileges, 0, NULL, NULL)
        && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return ok;
}

// Runs a power action, or with ZQ_SYSTEM_POWER_RECORD only writes down what it would call.
bool ZQ_System_Power(const std::wstring &call, const std::function<bool()> &action)
{
#ifdef ZQ_SYSTEM_POWER_RECORD
    (void)action;
    g_zqSystemPowerCalls.push_back(call);
    return true;
#else
    (void)call;
    return action();
#endif
}

bool ZQ_System_Shutdown(intptr_t delaySeconds, bool force, bool reboot)
{
    const DWORD delay = delaySeconds > 0 ? static_cast<DWORD>(delaySeconds) : 0;
    return ZQ_System_Power(
        L"InitiateSystemShutdownExW delay=" + std::to_wstring(delay) + L" force="
            + std::to_wstring(force ? 1 : 0) + L" reboot=" + std::to_wstring(reboot ? 1 : 0),
        [=] {
            ZQ_System_EnableShutdownRight();
            return InitiateSystemShutdownExW(NULL, NULL, delay, force, reboot,
                                             SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER
                                                 | SHTDN_REASON_FLAG_PLANNED)
                != FALSE;
        });
}

bool ZQ_System_Suspend(bool hibernate, bool force)
{
    return ZQ_System_Power(L"SetSuspendState hibernate=" + std::to_wstring(hibernate ? 1 : 0)
                               + L" force=" + std::to_wstring(force ? 1 : 0),
                           [=] {
                               ZQ_System_EnableShutdownRight();
                               return SetSuspendState(hibernate, force, FALSE) != FALSE;
                           });
}

// The Run key of the current user, or of the machine for all users.
HKEY ZQ_System_RunRoot(bool allUsers)
{
    return allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

const wchar_t *const ZQ_System_RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

bool ZQ_System_ValidRunName(const std::wstring &name)
{
    return !name.empty() && name.find(L'\\') == std::wstring::npos;
}

// ---- timers ----

struct ZQ_SysTimerEntry
{
    UINT interval = 0;
    bool running = false;
    std::function<void()> callback;
};

struct ZQ_SysTimerState
{
    std::mutex lock;
    std::map<intptr_t, ZQ_SysTimerEntry> timers;
    intptr_t next = 0;
    HWND window = NULL;
};

ZQ_SysTimerState &ZQ_SysTimer_State()
{
    static ZQ_SysTimerState state;
    return state;
}

LRESULT CALLBACK ZQ_SysTimer_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER) {
        std::function<void()> callback;
        {
            ZQ_SysTimerState &state = ZQ_SysTimer_State();
            std::lock_guard<std::mutex> guard(state.lock);
            const auto it = state.timers.find(static_cast<intptr_t>(wParam));
            if (it != state.timers.end() && it->second.running)
                callback = it->second.callback;
        }
        if (callback) {
            try {
                callback();
            } catch (...) {
                OutputDebugStringW(L"系统库: 定时器回调抛出了未处理的异常\n");
            }
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The message window of the timers, made on the thread that calls first (the UI thread, see
// ZQ_SysTimer_Run).
HWND ZQ_SysTimer_Window(ZQ_SysTimerState &state)
{
    if (state.window && IsWindow(state.window))
        return state.window;
    const wchar_t *className = L"ZQ_SysTimerMessageWindow";
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQ_SysTimer_WindowProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    state.window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                   GetModuleHandleW(NULL), NULL);
    return state.window;
}

// Timers belong to the thread of their window: the user-interface thread. A call from another
// thread is carried out there.
void ZQ_SysTimer_Run(const std::function<void()> &operation)
{
    ZQ_SysTimerState &state = ZQ_SysTimer_State();
    HWND window = NULL;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        window = state.window;
    }
    const DWORD self = GetCurrentThreadId();
    const bool here = window && IsWindow(window) ? GetWindowThreadProcessId(window, NULL) == self
                                                 : g_mainThreadId == 0 || g_mainThreadId == self;
    if (here)
        operation();
    else
        ZQ_InvokeUI(operation);
}

bool ZQ_SysTimer_Arm(ZQ_SysTimerState &state, intptr_t id, ZQ_SysTimerEntry &entry)
{
    HWND window = ZQ_SysTimer_Window(state);
    entry.running = window && SetTimer(window, static_cast<UINT_PTR>(id), entry.interval, NULL);
    return entry.running;
}

void ZQ_SysTimer_Disarm(ZQ_SysTimerState &state, intptr_t id, ZQ_SysTimerEntry &entry)
{
    if (entry.running && state.window)
        KillTimer(state.window, static_cast<UINT_PTR>(id));
    entry.running = false;
}

// Runs `operation` on the timer's thread with the timers locked; false for a timer that is not
// there.
bool ZQ_SysTimer_With(intptr_t timer,
                      const std::function<bool(ZQ_SysTimerState &, ZQ_SysTimerEntry &)> &operation)
{
    bool done = false;
    ZQ_SysTimer_Run([&] {
        ZQ_SysTimerState &state = ZQ_SysTimer_State();
        std::lock_guard<std::mutex> guard(state.lock);
        const auto it = state.timers.find(timer);
        done = it != state.timers.end() && operation(state, it->second);
    });
    return done;
}

} // namespace

// ---- folders and names ----

std::wstring ZQ_系统_展开环境文本(const std::wstring &text)
{
    if (text.empty())
        return std::wstring();
    return ZQ_System_BufferText([&](wchar_t *buffer, DWORD size) {
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), buffer, size);
        return needed == 0 ? 0 : needed - 1 < size ? needed - 1 : needed;
    });
}

std::wstring ZQ_系统_取计算机名()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring();
}

std::wstring ZQ_系统_取用户名()
{
    wchar_t name[257] = {};
    DWORD size = 257;
    return GetUserNameW(name, &size) && size > 0 ? std::wstring(name, size - 1) : std::wstring();
}

std::wstring ZQ_系统_取临时目录()
{
    return ZQ_System_WithoutSeparator(ZQ_System_BufferText(
        [](wchar_t *buffer, DWORD size) { return GetTempPathW(size, buffer); }));
}

std::wstring ZQ_系统_取Windows目录()
{
    return ZQ_System_WithoutSeparator(ZQ_System_BufferText(
        [](wchar_t *buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }));
}

std::wstring ZQ_系统_取系统目录()
{
    return ZQ_System_WithoutSeparator(ZQ_System_BufferText(
        [](wchar_t *buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); }));
}

// The executable's full path.
std::wstring ZQ_系统_取程序路径()
{
    return ZQ_System_ExecutablePath();
}

// The executable's file name.
std::wstring ZQ_系统_取执行文件名()
{
    const std::wstring path = ZQ_System_ExecutablePath();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The folder of the executable.
std::wstring ZQ_系统_取运行目录()
{
    const std::wstring path = ZQ_System_ExecutablePath();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring()
                                       : ZQ_System_WithoutSeparator(path.substr(0, slash + 1));
}

std::wstring ZQ_系统_取当前目录()
{
    return ZQ_System_WithoutSeparator(ZQ_System_BufferText(
        [](wchar_t *buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }));
}

bool ZQ_系统_置当前目录(const std::wstring &folder)
{
    return !folder.empty() && SetCurrentDirectoryW(folder.c_str());
}

// Milliseconds since the system started.
long long ZQ_系统_取启动毫秒()
{
    return static_cast<long long>(GetTickCount64());
}

// Every variable of the program's environment as "名称=值".
std::vector<ZQ_Any> ZQ_系统_环境变量列表()
{
    std::vector<ZQ_Any> list;
    wchar_t *block = GetEnvironmentStringsW();
    if (!block)
        return list;
    for (const wchar_t *entry = block; *entry; entry += wcslen(entry) + 1) {
        if (entry[0] != L'=') // the hidden per-drive folders "=C:=C:\..."
            list.emplace_back(std::wstring(entry));
    }
    FreeEnvironmentStringsW(block);
    return list;
}

// True for the first instance of the program under this name (a mutex of the session, held
// until the program ends); false when another one holds it already.
bool ZQ_系统_尝试单实例(const std::wstring &name)
{
    static std::mutex lock;
    static std::map<std::wstring, HANDLE> held;
    std::wstring key = name.empty() ? ZQ_System_ExecutablePath() : name;
    for (wchar_t &c : key) {
        if (c == L'\\')
            c = L'_';
    }
    std::lock_guard<std::mutex> guard(lock);
    if (held.count(key))
        return false;
    HANDLE mutex = CreateMutexW(NULL, FALSE, (L"Local\\ZQ_SingleInstance_" + key).c_str());
    if (!mutex)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    held[key] = mutex;
    return true;
}

// ---- start with Windows ----

// Writes the program into the Run key as "<path>" <arguments>: the path quoted, so that a path
// with blanks cannot start another program. An empty path names this program.
bool ZQ_系统_设置开机启动(const std::wstring &name, const std::wstring &path,
                          const std::wstring &arguments = L"", bool allUsers = false)
{
    const std::wstring program = path.empty() ? ZQ_System_ExecutablePath() : path;
    if (!ZQ_System_ValidRunName(name) || program.empty()
        || program.find(L'"') != std::wstring::npos)
        return false;
    std::wstring command = L"\"" + program + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    HKEY key = NULL;
    if (RegCreateKeyExW(ZQ_System_RunRoot(allUsers), ZQ_System_RunKey, 0, NULL, 0, KEY_SET_VALUE,
                        NULL, &key, NULL)
        != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE *>(command.c_str()),
                                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// True when the entry is gone afterwards (also when there was none).
bool ZQ_系统_取消开机启动(const std::wstring &name, bool allUsers = false)
{
    if (!ZQ_System_ValidRunName(name))
        return false;
    HKEY key = NULL;
    const LONG opened
        = RegOpenKeyExW(ZQ_System_RunRoot(allUsers), ZQ_System_RunKey, 0, KEY_SET_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND)
        return true;
    if (opened != ERROR_SUCCESS)
        return false;
    const LONG result = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool ZQ_系统_是否开机启动(const std::wstring &name, bool allUsers = false)
{
    if (!ZQ_System_ValidRunName(name))
        return false;
    HKEY key = NULL;
    if (RegOpenKeyExW(ZQ_System_RunRoot(allUsers), ZQ_System_RunKey, 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    const bool found = RegQueryValueExW(key, name.c_str(), NULL, &type, NULL, NULL) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ);
    RegCloseKey(key);
    return found;
}

// The entries of the Run key as "名称=命令行": the current user's, or the machine's.
std::vector<ZQ_Any> ZQ_系统_取开机启动列表(bool currentUser = true)
{
    std::vector<ZQ_Any> list;
    HKEY key = NULL;
    if (RegOpenKeyExW(ZQ_System_RunRoot(!currentUser), ZQ_System_RunKey, 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return list;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegEnumValueW(key, index, name, &nameLength, NULL, &type, NULL, &bytes)
            != ERROR_SUCCESS)
            break;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            continue;
        std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, name, NULL, NULL, reinterpret_cast<BYTE *>(value.data()), &size)
            == ERROR_SUCCESS)
            list.emplace_back(std::wstring(name, nameLength) + L"=" + std::wstring(value.data()));
    }
    RegCloseKey(key);
    return list;
}

// ---- power ----

bool ZQ_系统_关机(intptr_t delaySeconds = 0, bool force = false)
{
    return ZQ_System_Shutdown(delaySeconds, force, false);
}

bool ZQ_系统_重启(intptr_t delaySeconds = 0, bool force = false)
{
    return ZQ_System_Shutdown(delaySeconds, force, true);
}

bool ZQ_系统_注销(bool force = false)
{
    return ZQ_System_Power(
        L"ExitWindowsEx EWX_LOGOFF force=" + std::to_wstring(force ? 1 : 0), [=] {
            return ExitWindowsEx(EWX_LOGOFF | (force ? EWX_FORCE : 0),
                                 SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED)
                != FALSE;
        });
}

bool ZQ_系统_睡眠(bool force = false)
{
    return ZQ_System_Suspend(false, force);
}

bool ZQ_系统_休眠(bool force = false)
{
    return ZQ_System_Suspend(true, force);
}

bool ZQ_系统_锁屏()
{
    return ZQ_System_Power(L"LockWorkStation", [] { return LockWorkStation() != FALSE; });
}

// ---- timers ----

// A timer that calls `callback` every `interval` milliseconds on the user-interface thread;
// its number, 0 for an interval below 1.
intptr_t ZQ_SysTimer_Create(intptr_t interval, std::function<void()> callback, bool start = true)
{
    if (interval < 1 || interval > 0x7FFFFFFF || !callback)
        return 0;
    intptr_t id = 0;
    ZQ_SysTimer_Run([&] {
        ZQ_SysTimerState &state = ZQ_SysTimer_State();
        std::lock_guard<std::mutex> guard(state.lock);
        id = ++state.next;
        ZQ_SysTimerEntry &entry = state.timers[id];
        entry.interval = static_cast<UINT>(interval);
        entry.callback = std::move(callback);
        if (start && !ZQ_SysTimer_Arm(state, id, entry)) {
            state.timers.erase(id);
            id = 0;
        }
    });
    return id;
}

bool ZQ_SysTimer_Destroy(intptr_t timer)
{
    return ZQ_SysTimer_With(timer, [timer](ZQ_SysTimerState &state, ZQ_SysTimerEntry &entry) {
        ZQ_SysTimer_Disarm(state, timer, entry);
        state.timers.erase(timer);
        return true;
    });
}

bool ZQ_SysTimer_Start(intptr_t timer)
{
    return ZQ_SysTimer_With(timer, [timer](ZQ_SysTimerState &state, ZQ_SysTimerEntry &entry) {
        return ZQ_SysTimer_Arm(state, timer, entry);
    });
}

bool ZQ_SysTimer_Stop(intptr_t timer)
{
    return ZQ_SysTimer_With(timer, [timer](ZQ_SysTimerState &state, ZQ_SysTimerEntry &entry) {
        ZQ_SysTimer_Disarm(state, timer, entry);
        return true;
    });
}

// True while the timer runs.
bool ZQ_SysTimer_IsRunning(intptr_t timer)
{
    ZQ_SysTimerState &state = ZQ_SysTimer_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.timers.find(timer);
    return it != state.timers.end() && it->second.running;
}

// A running timer starts its new interval at once.
bool ZQ_SysTimer_SetInterval(intptr_t timer, intptr_t interval)
{
    if (interval < 1 || interval > 0x7FFFFFFF)
        return false;
    return ZQ_SysTimer_With(timer, [=](ZQ_SysTimerState &state, ZQ_SysTimerEntry &entry) {
        entry.interval = static_cast<UINT>(interval);
        return !entry.running || ZQ_SysTimer_Arm(state, timer, entry);
    });
}
