// ============================================================
// System information: Windows, user, processors, memory, screen
// ============================================================
// The real version: GetVersionEx answers with what the manifest claims.
static void ZQ_ReadWindowsVersion(DWORD &major, DWORD &minor, DWORD &build)
{
    // The zeros stay when RtlGetVersion is not found or fails. ZQ_GetOS then answers "Windows" and
    // ZQ_GetOSVersion "0.0.0".
    major = minor = build = 0;
    typedef LONG(WINAPI * RtlGetVersionFn)(OSVERSIONINFOW *);
    // GetModuleHandleW takes no reference on the module, so there is nothing to free.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    RtlGetVersionFn getVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void *>(
                                             GetProcAddress(ntdll, "RtlGetVersion")))
                                       : NULL;
    if (!getVersion)
        return;
    OSVERSIONINFOW info;
    memset(&info, 0, sizeof(info));
    // The size field tells the call which structure it gets and must be set before it. The call
    // returns an NTSTATUS, where 0 is success.
    info.dwOSVersionInfoSize = sizeof(info);
    if (getVersion(&info) != 0)
        return;
    major = info.dwMajorVersion;
    minor = info.dwMinorVersion;
    build = info.dwBuildNumber;
}

static std::wstring ZQ_WindowsNameOf(DWORD major, DWORD minor, DWORD build)
{
    // Windows 11 still reports major version 10, so the build number decides: 19045 gives "Windows
    // 10", 22631 gives "Windows 11". Server editions share these numbers and get the name of the
    // desktop edition.
    if (major == 10)
        return build >= 22000 ? L"Windows 11" : L"Windows 10";
    if (major == 6) {
        switch (minor) {
        case 3:
            return L"Windows 8.1";
        case 2:
            return L"Windows 8";
        case 1:
            return L"Windows 7";
        case 0:
            return L"Windows Vista";
        }
    }
    // Older systems, an unknown minor version and the zeros of a failed read end here.
    return L"Windows";
}

std::wstring ZQ_GetOS()
{
    DWORD major, minor, build;
    ZQ_ReadWindowsVersion(major, minor, build);
    return ZQ_WindowsNameOf(major, minor, build);
}

std::wstring ZQ_GetOSVersion()
{
    DWORD major, minor, build;
    ZQ_ReadWindowsVersion(major, minor, build);
    // Three numbers of at most 10 digits, two dots and the closing zero need 33 code units, so 48
    // is enough.
    wchar_t text[48];
    swprintf(text, 48, L"%lu.%lu.%lu", static_cast<unsigned long>(major),
             static_cast<unsigned long>(minor), static_cast<unsigned long>(build));
    return text;
}

std::wstring ZQ_GetSystemLanguage()
{
    // This is the user's display language, which can differ from the regional format. When Windows
    // has no name for it, the code is returned instead, such as "0x0409" for US English.
    const LANGID language = GetUserDefaultUILanguage();
    wchar_t name[128] = {0};
    if (GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_SLANGUAGE, name, 128) > 0
        && name[0])
        return name;
    wchar_t code[16];
    swprintf(code, 16, L"0x%04X", static_cast<unsigned int>(language));
    return code;
}

std::wstring ZQ_GetComputerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {0};
    // On input the size counts the closing zero too. A failed call gives an empty text.
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? std::wstring(name) : std::wstring();
}

std::wstring ZQ_GetUserName()
{
    wchar_t name[256] = {0};
    DWORD size = 256;
    return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

int ZQ_GetCPUCores()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // This counts logical processors, so a core with two threads counts as two. On machines with
    // several processor groups it covers only the current group.
    return static_cast<int>(info.dwNumberOfProcessors);
}

long long ZQ_GetTotalMemory()
{
    MEMORYSTATUSEX status;
    // GlobalMemoryStatusEx fails unless dwLength is set first. The result is in bytes, and 0 means
    // that the call failed.
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? static_cast<long long>(status.ullTotalPhys) : 0;
}

long long ZQ_GetAvailMemory()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    // The amount is physical memory in bytes that is free at this moment, so two calls can differ.
    return GlobalMemoryStatusEx(&status) ? static_cast<long long>(status.ullAvailPhys) : 0;
}

int ZQ_GetScreenWidth()
{
    // The size is that of the primary monitor in pixels. In a process that is not DPI-aware,
    // Windows gives the scaled size instead.
    return GetSystemMetrics(SM_CXSCREEN);
}

int ZQ_GetScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN);
}

std::wstring ZQ_GetEnv(const std::wstring &name)
{
    std::vector<wchar_t> buffer(32768, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer.data(),
                                                 static_cast<DWORD>(buffer.size()));
    // A length of 0 means a variable that is not set or is empty; both give an empty text. When
    // the buffer is too small the call returns the size it needs and no usable text, hence the
    // second test.
    if (length == 0 || length >= buffer.size())
        return std::wstring();
    return std::wstring(buffer.data(), length);
}

// The change holds for this process and for programs it starts later, such as those of
// ZQ_ExecCommand, which inherit its environment. An empty value is passed as an empty text; only
// NULL would remove the variable.
bool ZQ_SetEnv(const std::wstring &name, const std::wstring &value)
{
    return SetEnvironmentVariableW(name.c_str(), value.c_str()) != FALSE;
}

// token must not be empty: find would match at each position and the loop would not end.
static void ZQ_ReplaceAllIn(std::wstring &text, const std::wstring &token, const std::wstring &by)
{
    size_t at = 0;
    while ((at = text.find(token, at)) != std::wstring::npos) {
        text.replace(at, token.size(), by);
        // Going on behind the inserted text keeps it from being searched again, which would loop
        // forever if by contained token.
        at += by.size();
    }
}

std::wstring ZQ_GetBootTime(const std::wstring &format = L"YYYY-MM-DD HH:mm:ss")
{
    // The start time is not read but worked out: the local clock now, less the time since the
    // start. A clock set anew since then shifts the result.
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME fileTime;
    SystemTimeToFileTime(&now, &fileTime);
    ULARGE_INTEGER value;
    value.LowPart = fileTime.dwLowDateTime;
    value.HighPart = fileTime.dwHighDateTime;
    // FILETIME counts steps of 100 ns, so one millisecond is 10000 of them: 90 minutes up are
    // 5400000 ms or 54000000000 steps. The two halves are joined in a ULARGE_INTEGER because the
    // subtraction may borrow from the high half.
    value.QuadPart -= static_cast<ULONGLONG>(GetTickCount64()) * 10000ULL;
    fileTime.dwLowDateTime = value.LowPart;
    fileTime.dwHighDateTime = value.HighPart;
    SYSTEMTIME boot;
    FileTimeToSystemTime(&fileTime, &boot);
    const auto two = [](int n) {
        wchar_t digits[8];
        swprintf(digits, 8, L"%02d", n);
        return std::wstring(digits);
    };
    wchar_t year[8];
    swprintf(year, 8, L"%04d", static_cast<int>(boot.wYear));
    std::wstring text = format;
    // The match is case-sensitive: "MM" is the month, "mm" the minute. The inserted values are
    // digits only, so no later token can match inside them. Tokens are replaced wherever they
    // occur, also inside words: at second 9, "class" becomes "cla09".
    ZQ_ReplaceAllIn(text, L"YYYY", year);
    ZQ_ReplaceAllIn(text, L"MM", two(boot.wMonth));
    ZQ_ReplaceAllIn(text, L"DD", two(boot.wDay));
    ZQ_ReplaceAllIn(text, L"HH", two(boot.wHour));
    ZQ_ReplaceAllIn(text, L"mm", two(boot.wMinute));
    ZQ_ReplaceAllIn(text, L"ss", two(boot.wSecond));
    return text;
}

std::wstring ZQ_GetBootTime(const wchar_t *format)
{
    // A null format acts as an empty one and gives an empty text, not the default format.
    return ZQ_GetBootTime(std::wstring(format ? format : L""));
}

std::wstring ZQ_GetBootTime(const ZQ_Any &format)
{
    return ZQ_GetBootTime(format.toStr());
}

// Time since Windows started: 毫秒/ms, 秒/s, 分/m, 时/h, 天/d; any other unit in seconds.
double ZQ_GetUptime(const std::wstring &unit = L"\u79D2")
{
    // The count includes time spent in sleep or hibernation. For 5400000 ms, "m" gives 90, "h"
    // gives 1.5 and "s" gives 5400.
    const double ms = static_cast<double>(GetTickCount64());
    if (unit == L"\u6BEB\u79D2" || unit == L"ms")
        return ms;
    if (unit == L"\u5206" || unit == L"m")
        return ms / 60000.0;
    if (unit == L"\u65F6" || unit == L"h")
        return ms / 3600000.0;
    if (unit == L"\u5929" || unit == L"d")
        return ms / 86400000.0;
    return ms / 1000.0;
}

double ZQ_GetUptime(const wchar_t *unit)
{
    // A null unit becomes an empty text, which matches no unit and so gives seconds.
    return ZQ_GetUptime(std::wstring(unit ? unit : L""));
}

double ZQ_GetUptime(const ZQ_Any &unit)
{
    return ZQ_GetUptime(unit.toStr());
}

std::wstring ZQ_GetWindowsDir()
{
    wchar_t folder[MAX_PATH] = {0};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    // With a buffer that is too small the call returns the size it needs, so a length of MAX_PATH
    // or more means that folder holds no path. ZQ_GetSystem32Dir makes the same test.
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

std::wstring ZQ_GetSystem32Dir()
{
    wchar_t folder[MAX_PATH] = {0};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// ============================================================
// Commands and programs
// ============================================================
// cmd.exe by its full path in the system folder: the search order would take a cmd.exe beside
// the program, or in the current folder, first.
std::wstring ZQ_ExecCommand(const std::wstring &cmd, bool wait = true)
{
    const std::wstring folder = ZQ_GetSystem32Dir();
    if (folder.empty())
        return std::wstring();
    const std::wstring shell = folder + L"\\cmd.exe";
    // The command is handed to cmd.exe as it stands, so pipes and redirections in it work.
    // CreateProcessW may write into its command line, so line must be a modifiable buffer and not
    // a constant.
    std::wstring line = L"\"" + shell + L"\" /c " + cmd;
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    memset(&process, 0, sizeof(process));
    // Without wait no output is collected, and the result is empty whether the start worked or
    // not. Closing the two handles does not end the program.
    if (!wait) {
        if (CreateProcessW(shell.c_str(), &line[0], NULL, NULL, FALSE, CREATE_NO_WINDOW, NULL,
                           NULL, &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        return std::wstring();
    }
    SECURITY_ATTRIBUTES inherit;
    memset(&inherit, 0, sizeof(inherit));
    inherit.nLength = sizeof(inherit);
    inherit.bInheritHandle = TRUE;
    HANDLE readEnd = NULL;
    HANDLE writeEnd = NULL;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return std::wstring();
    // The pipe is created with both ends inheritable. The read end is taken out again, so of the
    // two only the write end goes to the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // Handle inheritance must be TRUE here, or the child could not use writeEnd for its output and
    // error texts.
    if (!CreateProcessW(shell.c_str(), &line[0], NULL, NULL, TRUE, CREATE_NO_WINDOW, NULL, NULL,
                        &startup, &process)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return std::wstring();
    }
    // This copy of the write end must be closed before the loop below. While it is open the pipe
    // has a writer, so ReadFile would wait forever after the child has ended.
    CloseHandle(writeEnd);
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    // Reading comes before the wait for the process: a child that fills the pipe blocks until
    // someone reads, and waiting first would hang both. The loop ends when the last holder of the
    // write end closes it, including programs the command itself started with it.
    while (ReadFile(readEnd, chunk, sizeof(chunk) - 1, &got, NULL) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (bytes.empty())
        return std::wstring();
    // The bytes are converted in one go after the loop, since a character of several bytes may be
    // split between two chunks. The first call only measures, the second fills the text.
    const int length
        = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0],
                        length);
    return text;
}

bool ZQ_RunProgram(const std::wstring &path, const std::wstring &args = L"", bool wait = false,
                   bool show = true)
{
    SHELLEXECUTEINFOW info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    // No error box of the shell's own: a program that cannot start gives false, nothing more.
    info.fMask = SEE_MASK_FLAG_NO_UI | (wait ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpParameters = args.empty() ? NULL : args.c_str();
    info.nShow = show ? SW_SHOW : SW_HIDE;
    if (!ShellExecuteExW(&info))
        return false;
    // hProcess may be NULL even after a success, for instance when a running program takes over
    // the document; then there is nothing to wait for. The result tells that the start worked, not
    // how the program ended.
    if (wait && info.hProcess) {
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hProcess);
    }
    return true;
}

// ============================================================
// Drives and disks
// ============================================================
std::vector<ZQ_Any> ZQ_GetDrives()
{
    std::vector<ZQ_Any> drives;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A, bit 2 for C: a mask of 12 (bits 2 and 3) gives "C:\" and "D:\".
        if (mask & (1u << i)) {
            wchar_t root[4] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
            drives.push_back(ZQ_Any(std::wstring(root)));
        }
    }
    return drives;
}

long long ZQ_GetDiskTotal(const std::wstring &path)
{
    ULARGE_INTEGER total, totalFree;
    // The skipped second argument would be the free space of the calling user under disk quotas. A
    // failed call, as for a drive without a disk, gives 0.
    if (!GetDiskFreeSpaceExW(path.c_str(), NULL, &total, &totalFree))
        return 0;
    return static_cast<long long>(total.QuadPart);
}

long long ZQ_GetDiskFree(const std::wstring &path)
{
    ULARGE_INTEGER total, totalFree;
    if (!GetDiskFreeSpaceExW(path.c_str(), NULL, &total, &totalFree))
        return 0;
    // This is the free space of the whole volume, which can be more than the user may fill under a
    // quota.
    return static_cast<long long>(totalFree.QuadPart);
}

long long ZQ_GetDiskUsed(const std::wstring &path)
{
    ULARGE_INTEGER total, totalFree;
    if (!GetDiskFreeSpaceExW(path.c_str(), NULL, &total, &totalFree))
        return 0;
    // Both numbers come from the same call, so they fit together; taking ZQ_GetDiskTotal less
    // ZQ_GetDiskFree could mix two moments.
    return static_cast<long long>(total.QuadPart - totalFree.QuadPart);
}

std::wstring ZQ_GetDiskType(const std::wstring &path)
{
    // Windows expects the root with its closing backslash, in the form ZQ_GetDrives returns. A
    // path without a valid root falls under default.
    switch (GetDriveTypeW(path.c_str())) {
    case DRIVE_REMOVABLE:
        return L"\u53EF\u79FB\u52A8\u78C1\u76D8";
    case DRIVE_FIXED:
        return L"\u56FA\u5B9A\u78C1\u76D8";
    case DRIVE_REMOTE:
        return L"\u7F51\u7EDC\u78C1\u76D8";
    case DRIVE_CDROM:
        return L"\u5149\u9A71";
    case DRIVE_RAMDISK:
        return L"\u5185\u5B58\u76D8";
    default:
        return L"\u672A\u77E5";
    }
}

std::wstring ZQ_GetDiskFS(const std::wstring &path)
{
    wchar_t name[64] = {0};
    // Only the file system's name, such as "NTFS", is asked for. The path must be a root with its
    // closing backslash; a drive without a disk gives an empty text.
    if (!GetVolumeInformationW(path.c_str(), NULL, 0, NULL, NULL, NULL, name, 64))
        return std::wstring();
    return name;
}

// ============================================================
// Serial numbers through WMI
// ============================================================
// One column of the first row of a WQL query; COM on the calling thread, undone only when this
// call did it. Plain BSTRs: MinGW has no comsupp for _bstr_t.
static std::wstring ZQ_WmiScalarQuery(const wchar_t *wql, const wchar_t *prop)
{
    const HRESULT init = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means that the thread already runs COM in another mode. COM can be used
    // then, but this call took no reference, so it must not be given back.
    if (FAILED(init) && init != RPC_E_CHANGED_MODE)
        return std::wstring();
    // S_FALSE, for COM already started in the same mode, is also a success and needs its own
    // CoUninitialize.
    const bool ownInit = SUCCEEDED(init);
    std::wstring result;
    IWbemLocator *locator = NULL;
    IWbemServices *services = NULL;
    IEnumWbemClassObject *rows = NULL;
    IWbemClassObject *row = NULL;
    BSTR space = SysAllocString(L"ROOT\\CIMV2");
    BSTR language = SysAllocString(L"WQL");
    BSTR query = SysAllocString(wql);
    // Each step uses what the one before it delivered, and the first failure stops the chain.
    // Interfaces not reached stay NULL, which the releases below test. CoSetProxyBlanket must come
    // before ExecQuery, as it lets WMI act under the caller's identity.
    if (space && language && query
        && SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, NULL, CLSCTX_INPROC_SERVER,
                                      IID_IWbemLocator, reinterpret_cast<void **>(&locator)))
        && SUCCEEDED(locator->ConnectServer(space, NULL, NULL, NULL, 0, NULL, NULL, &services))
        && SUCCEEDED(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, NULL,
                                       RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, NULL,
                                       EOAC_NONE))
        && SUCCEEDED(services->ExecQuery(language, query,
                                         WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                         NULL, &rows))) {
        ULONG returned = 0;
        // Next returns S_FALSE when there is no row, and SUCCEEDED accepts that, so returned and
        // row have to be tested too. The wait has no time limit.
        if (SUCCEEDED(rows->Next(WBEM_INFINITE, 1, &row, &returned)) && returned == 1 && row) {
            VARIANT value;
            VariantInit(&value);
            // Only a text column is taken; a number or a NULL column leaves result empty. The text
            // is copied before VariantClear frees the BSTR.
            if (SUCCEEDED(row->Get(prop, 0, &value, NULL, NULL)) && value.vt == VT_BSTR
                && value.bstrVal)
                result = value.bstrVal;
            VariantClear(&value);
        }
    }
    // All interfaces must be released before CoUninitialize, which may unload the code behind
    // them.
    if (row)
        row->Release();
    if (rows)
        rows->Release();
    if (services)
        services->Release();
    if (locator)
        locator->Release();
    SysFreeString(query);
    SysFreeString(language);
    SysFreeString(space);
    if (ownInit)
        CoUninitialize();
    return result;
}

static void ZQ_WmiStripSpaces(std::wstring &text)
{
    // Spaces inside the text go as well: "S 12 34" becomes "S1234". Tabs and other whitespace
    // stay.
    text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
}

static void ZQ_WmiUpperInplace(std::wstring &text)
{
    for (wchar_t &c : text) {
        // Only a to z are changed, so the result does not depend on the locale.
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
}

static std::wstring ZQ_WmiCleanSerial(const std::wstring &text)
{
    std::wstring clean = text;
    ZQ_WmiStripSpaces(clean);
    return clean;
}

static bool ZQ_WmiSerialLooksPlaceholder(const std::wstring &raw)
{
    std::wstring text = ZQ_WmiCleanSerial(raw);
    if (text.empty())
        return true;
    ZQ_WmiUpperInplace(text);
    static const wchar_t *const placeholders[]
        = {L"NONE",    L"N/A",           L"NA",         L"DEFAULT STRING", L"TO BE FILLED BY O.E.M.",
           L"SYSTEM SERIAL NUMBER",      L"STANDARD",   L"INVALID",        L"NOT SPECIFIED",
           L"DEFAULT", L"OEM",           L"XXXX",       L"123456789",      L"0123456789"};
    for (const wchar_t *placeholder : placeholders) {
        // Spaces are taken out of both sides, or "TO BE FILLED BY O.E.M." could never match. The
        // whole text must be equal: "XXXX" is refused, "XXXX1" is not.
        if (text == ZQ_WmiCleanSerial(placeholder))
            return true;
    }
    const auto has = [&text](const wchar_t *part) { return text.find(part) != std::wstring::npos; };
    // Parts are enough here, so longer variants around the same words are caught as well.
    return (has(L"FILL") && has(L"O.E.M")) || (has(L"DEFAULT") && has(L"STRING"));
}

std::wstring ZQ_GetMotherboardSerial()
{
    // The order is the preference: the board itself, then BIOS, case and product, with the UUID
    // last. The result may thus belong to another part than the board when the board gives no
    // usable number.
    static const wchar_t *const queries[][2]
        = {{L"SELECT SerialNumber FROM Win32_BaseBoard", L"SerialNumber"},
           {L"SELECT SerialNumber FROM Win32_BIOS", L"SerialNumber"},
           {L"SELECT SerialNumber FROM Win32_SystemEnclosure", L"SerialNumber"},
           {L"SELECT SMBIOSAssetTag FROM Win32_SystemEnclosure", L"SMBIOSAssetTag"},
           {L"SELECT IdentifyingNumber FROM Win32_ComputerSystemProduct", L"IdentifyingNumber"},
           {L"SELECT UUID FROM Win32_ComputerSystemProduct", L"UUID"}};
    for (const auto &query : queries) {
        const std::wstring serial = ZQ_WmiCleanSerial(ZQ_WmiScalarQuery(query[0], query[1]));
        if (!ZQ_WmiSerialLooksPlaceholder(serial))
            return serial;
    }
    // When each source is empty or a placeholder, the board's own answer is returned as it is, so
    // callers may still get a text such as "None" or an empty one.
    return ZQ_WmiCleanSerial(ZQ_WmiScalarQuery(queries[0][0], queries[0][1]));
}

std::wstring ZQ_GetDiskPhysicalSerial(std::intptr_t diskIndex = 0)
{
    wchar_t query[96];
    // The index is Windows' number of the physical disk, not a drive letter; a negative one counts
    // as 0. With 10 digits the query needs 66 code units with its zero, so 96 is enough.
    swprintf(query, 96, L"SELECT SerialNumber FROM Win32_DiskDrive WHERE Index='%d'",
             diskIndex < 0 ? 0 : static_cast<int>(diskIndex));
    // Unlike the board's serial, this one is not tested for placeholders. A disk that does not
    // exist gives an empty text.
    return ZQ_WmiCleanSerial(ZQ_WmiScalarQuery(query, L"SerialNumber"));
}
