// ============================================================
// Processes: starting and waiting
// ============================================================
int ZQ_CreateProcess(const std::wstring &path, const std::wstring &args = L"", bool wait = false,
                     bool showWindow = true)
{
    std::wstring line = L"\"" + path + L"\"";
    if (!args.empty())
        line += L" " + args;
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showWindow ? SW_SHOW : SW_HIDE;
    PROCESS_INFORMATION process;
    memset(&process, 0, sizeof(process));
    if (!CreateProcessW(NULL, &line[0], NULL, NULL, FALSE, showWindow ? 0 : CREATE_NO_WINDOW,
                        NULL, NULL, &startup, &process))
        return 0;
    int result = static_cast<int>(process.dwProcessId);
    if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result = static_cast<int>(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

bool ZQ_WaitProcess(int pid, int timeout = 0)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return true;
    const DWORD waited
        = WaitForSingleObject(process, timeout <= 0 ? INFINITE : static_cast<DWORD>(timeout));
    CloseHandle(process);
    return waited == WAIT_OBJECT_0;
}

// ============================================================
// Processes: finding and ending
// ============================================================
static std::wstring ZQ_LowerText(const std::wstring &text)
{
    std::wstring lower = text;
    for (wchar_t &c : lower)
        c = static_cast<wchar_t>(towlower(c));
    return lower;
}

// The identifiers of the processes of that executable name, in snapshot order; all processes'
// names when name is null.
static std::vector<DWORD> ZQ_ProcessSnapshot(const std::wstring *name,
                                             std::vector<std::wstring> *names = nullptr)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    const std::wstring wanted = name ? ZQ_LowerText(*name) : std::wstring();
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (names)
            names->push_back(entry.szExeFile);
        if (name && ZQ_LowerText(entry.szExeFile) == wanted)
            ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

int ZQ_GetCurrentPID()
{
    return static_cast<int>(GetCurrentProcessId());
}

int ZQ_GetProcessID(const std::wstring &name)
{
    const std::vector<DWORD> ids = ZQ_ProcessSnapshot(&name);
    return ids.empty() ? 0 : static_cast<int>(ids.front());
}

bool ZQ_ProcessExists(const std::wstring &name)
{
    return !ZQ_ProcessSnapshot(&name).empty();
}

bool ZQ_ProcessExists(const wchar_t *name)
{
    return ZQ_ProcessExists(std::wstring(name ? name : L""));
}

bool ZQ_ProcessExists(const ZQ_Any &name)
{
    return ZQ_ProcessExists(name.toStr());
}

std::vector<ZQ_Any> ZQ_GetAllProcessIDs(const std::wstring &name)
{
    std::vector<ZQ_Any> result;
    for (DWORD id : ZQ_ProcessSnapshot(&name))
        result.push_back(ZQ_Any(static_cast<int>(id)));
    return result;
}

std::vector<ZQ_Any> ZQ_GetAllProcessIDs(const wchar_t *name)
{
    return ZQ_GetAllProcessIDs(std::wstring(name ? name : L""));
}

std::vector<ZQ_Any> ZQ_GetAllProcessIDs(const ZQ_Any &name)
{
    return ZQ_GetAllProcessIDs(name.toStr());
}

std::vector<ZQ_Any> ZQ_GetProcessList()
{
    std::vector<std::wstring> names;
    ZQ_ProcessSnapshot(nullptr, &names);
    std::vector<ZQ_Any> result;
    for (const std::wstring &name : names)
        result.push_back(ZQ_Any(name));
    return result;
}

bool ZQ_KillProcess(int pid)
{
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    const bool ended = TerminateProcess(process, 0) != FALSE;
    CloseHandle(process);
    return ended;
}

bool ZQ_KillProcess(const std::wstring &name)
{
    const int pid = ZQ_GetProcessID(name);
    return pid != 0 && ZQ_KillProcess(pid);
}

bool ZQ_KillProcess(const wchar_t *name)
{
    return ZQ_KillProcess(std::wstring(name ? name : L""));
}

bool ZQ_KillProcess(const ZQ_Any &process)
{
    if (process.type == ZQ_Any::TypeInt)
        return ZQ_KillProcess(process.toInt());
    return ZQ_KillProcess(process.toStr());
}

typedef LONG(NTAPI *ZQ_NtProcessFn)(HANDLE);

static bool ZQ_CallNtOnProcess(ZQ_NtProcessFn function, int pid)
{
    if (!function)
        return false;
    HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    const bool done = function(process) == 0;
    CloseHandle(process);
    return done;
}

static ZQ_NtProcessFn ZQ_NtFunction(const char *name)
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<ZQ_NtProcessFn>(
                       reinterpret_cast<void *>(GetProcAddress(ntdll, name)))
                 : NULL;
}

bool ZQ_SuspendProcess(int pid)
{
    static const ZQ_NtProcessFn suspend = ZQ_NtFunction("NtSuspendProcess");
    return ZQ_CallNtOnProcess(suspend, pid);
}

bool ZQ_ResumeProcess(int pid)
{
    static const ZQ_NtProcessFn resume = ZQ_NtFunction("NtResumeProcess");
    return ZQ_CallNtOnProcess(resume, pid);
}

// ============================================================
// Processes: path, memory, processor use, priority, window
// ============================================================
std::wstring ZQ_GetProcessPath(int pid)
{
    HANDLE process
        = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return std::wstring();
    wchar_t path[MAX_PATH] = {0};
    DWORD size = MAX_PATH;
    const bool got = QueryFullProcessImageNameW(process, 0, path, &size) != FALSE;
    CloseHandle(process);
    return got ? std::wstring(path, size) : std::wstring();
}

std::wstring ZQ_GetProcessPath(const std::wstring &name)
{
    const int pid = ZQ_GetProcessID(name);
    return pid == 0 ? std::wstring() : ZQ_GetProcessPath(pid);
}

std::wstring ZQ_GetProcessPath(const wchar_t *name)
{
    return ZQ_GetProcessPath(std::wstring(name ? name : L""));
}

std::wstring ZQ_GetProcessPath(const ZQ_Any &process)
{
    if (process.type == ZQ_Any::TypeInt)
        return ZQ_GetProcessPath(process.toInt());
    return ZQ_GetProcessPath(process.toStr());
}

// Working set: B/字节 bytes, KB/千字节 KiB, GB/吉字节 GiB, anything else MiB. Units compare
// without case, as the command promises.
double ZQ_GetProcessMemory(int pid, const std::wstring &unit = L"MB")
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                 static_cast<DWORD>(pid));
    if (!process)
        return 0;
    PROCESS_MEMORY_COUNTERS counters;
    memset(&counters, 0, sizeof(counters));
    counters.cb = sizeof(counters);
    const bool got = GetProcessMemoryInfo(process, &counters, sizeof(counters)) != FALSE;
    CloseHandle(process);
    if (!got)
        return 0;
    const double bytes = static_cast<double>(counters.WorkingSetSize);
    const std::wstring u = ZQ_LowerText(unit);
    if (u == L"b" || u == L"\u5B57\u8282")
        return bytes;
    if (u == L"kb" || u == L"\u5343\u5B57\u8282")
        return bytes / 1024.0;
    if (u == L"gb" || u == L"\u5409\u5B57\u8282")
        return bytes / (1024.0 * 1024.0 * 1024.0);
    return bytes / (1024.0 * 1024.0);
}

double ZQ_GetProcessMemory(const std::wstring &name, const std::wstring &unit = L"MB")
{
    const int pid = ZQ_GetProcessID(name);
    return pid == 0 ? 0 : ZQ_GetProcessMemory(pid, unit);
}

double ZQ_GetProcessMemory(const wchar_t *name, const std::wstring &unit = L"MB")
{
    return ZQ_GetProcessMemory(std::wstring(name ? name : L""), unit);
}

double ZQ_GetProcessMemory(const ZQ_Any &process, const std::wstring &unit = L"MB")
{
    if (process.type == ZQ_Any::TypeInt)
        return ZQ_GetProcessMemory(process.toInt(), unit);
    return ZQ_GetProcessMemory(process.toStr(), unit);
}

struct ProcessCPUInfo
{
    ULARGE_INTEGER systemTotal;
    ULARGE_INTEGER kernel;
    ULARGE_INTEGER user;
};

std::map<int, ProcessCPUInfo> g_cpuInfoMap;

static ULARGE_INTEGER ZQ_FileTimeValue(const FILETIME &time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return value;
}

double ZQ_GetProcessCPU(int pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return 0;
    FILETIME created, exited, kernel, user, idleAll, kernelAll, userAll;
    const bool got = GetProcessTimes(process, &created, &exited, &kernel, &user)
        && GetSystemTimes(&idleAll, &kernelAll, &userAll);
    CloseHandle(process);
    if (!got)
        return 0;
    ProcessCPUInfo sample;
    sample.systemTotal.QuadPart
        = ZQ_FileTimeValue(kernelAll).QuadPart + ZQ_FileTimeValue(userAll).QuadPart;
    sample.kernel = ZQ_FileTimeValue(kernel);
    sample.user = ZQ_FileTimeValue(user);
    double percent = 0;
    const auto previous = g_cpuInfoMap.find(pid);
    if (previous != g_cpuInfoMap.end()) {
        const ULONGLONG systemDelta
            = sample.systemTotal.QuadPart - previous->second.systemTotal.QuadPart;
        const ULONGLONG processDelta = sample.kernel.QuadPart + sample.user.QuadPart
            - previous->second.kernel.QuadPart - previous->second.user.QuadPart;
        if (sample.systemTotal.QuadPart > previous->second.systemTotal.QuadPart
            && systemDelta > 0) {
            SYSTEM_INFO info;
            GetSystemInfo(&info);
            percent = 100.0 * static_cast<double>(processDelta) / static_cast<double>(systemDelta)
                / static_cast<double>(info.dwNumberOfProcessors ? info.dwNumberOfProcessors : 1);
        }
    }
    g_cpuInfoMap[pid] = sample;
    return percent;
}

double ZQ_GetProcessCPU(const std::wstring &name)
{
    const int pid = ZQ_GetProcessID(name);
    return pid == 0 ? 0 : ZQ_GetProcessCPU(pid);
}

double ZQ_GetProcessCPU(const wchar_t *name)
{
    return ZQ_GetProcessCPU(std::wstring(name ? name : L""));
}

double ZQ_GetProcessCPU(const ZQ_Any &process)
{
    if (process.type == ZQ_Any::TypeInt)
        return ZQ_GetProcessCPU(process.toInt());
    return ZQ_GetProcessCPU(process.toStr());
}

static const DWORD ZQ_PriorityClasses[6]
    = {IDLE_PRIORITY_CLASS,         BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS,
       ABOVE_NORMAL_PRIORITY_CLASS, HIGH_PRIORITY_CLASS,         REALTIME_PRIORITY_CLASS};

int ZQ_GetProcessPriority(int pid)
{
    HANDLE process
        = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return -1;
    const DWORD priority = GetPriorityClass(process);
    CloseHandle(process);
    for (int i = 0; i < 6; ++i) {
        if (ZQ_PriorityClasses[i] == priority)
            return i;
    }
    return 2;
}

bool ZQ_SetProcessPriority(int pid, int priority)
{
    const DWORD wanted = priority >= 0 && priority <= 5 ? ZQ_PriorityClasses[priority]
                                                        : NORMAL_PRIORITY_CLASS;
    HANDLE process = OpenProcess(PROCESS_SET_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    const bool set = SetPriorityClass(process, wanted) != FALSE;
    CloseHandle(process);
    return set;
}

struct EnumWindowData
{
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK EnumWindowsCallback(HWND hwnd, LPARAM lParam)
{
    EnumWindowData *data = reinterpret_cast<EnumWindowData *>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == data->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        data->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

int ZQ_GetProcessWindow(int pid)
{
    EnumWindowData data = {static_cast<DWORD>(pid), NULL};
    EnumWindows(EnumWindowsCallback, reinterpret_cast<LPARAM>(&data));
    return static_cast<int>(reinterpret_cast<INT_PTR>(data.found));
}

// ============================================================
// Privileges
// ============================================================
bool ZQ_IsAdmin()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = NULL;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators))
        return false;
    BOOL member = FALSE;
    if (!CheckTokenMembership(NULL, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

// The token of the current process (pid 0) or of another, opened with the given rights.
static HANDLE ZQ_OpenProcessToken(int pid, DWORD rights)
{
    HANDLE process = pid == 0 ? GetCurrentProcess()
                              : OpenProcess(PROCESS_QUERY_INFORMATION, FALSE,
                                            static_cast<DWORD>(pid));
    if (!process)
        return NULL;
    HANDLE token = NULL;
    if (!OpenProcessToken(process, rights, &token))
        token = NULL;
    if (pid != 0)
        CloseHandle(process);
    return token;
}

bool ZQ_EnablePrivilege(const std::wstring &privilegeName, int pid = 0)
{
    HANDLE token = ZQ_OpenProcessToken(pid, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    if (!token)
        return false;
    TOKEN_PRIVILEGES privileges;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = false;
    if (LookupPrivilegeValueW(NULL, privilegeName.c_str(), &privileges.Privileges[0].Luid)) {
        enabled = AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), NULL, NULL)
            && GetLastError() != ERROR_NOT_ALL_ASSIGNED;
    }
    CloseHandle(token);
    return enabled;
}

bool ZQ_CheckPrivilege(const std::wstring &privilegeName, int pid = 0)
{
    HANDLE token = ZQ_OpenProcessToken(pid, TOKEN_QUERY);
    if (!token)
        return false;
    PRIVILEGE_SET set;
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    set.Privilege[0].Attributes = 0;
    BOOL held = FALSE;
    if (!LookupPrivilegeValueW(NULL, privilegeName.c_str(), &set.Privilege[0].Luid)
        || !PrivilegeCheck(token, &set, &held))
        held = FALSE;
    CloseHandle(token);
    return held != FALSE;
}

bool ZQ_RestartAsAdmin(const std::wstring &args = L"")
{
    wchar_t self[MAX_PATH] = {0};
    const DWORD length = GetModuleFileNameW(NULL, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    SHELLEXECUTEINFOW info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.lpVerb = L"runas";
    info.lpFile = self;
    info.lpParameters = args.empty() ? NULL : args.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return false;
    ExitProcess(0);
    return true;
}
