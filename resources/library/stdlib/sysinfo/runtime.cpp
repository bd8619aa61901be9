// Runtime of the sysinfo support library (系统信息增强): the processor (name, count, load),
// memory use, the system's version, the processes with their paths, screens, the time zone,
// the environment, and the disks (use, label, readiness).
//
// A drive is named as "C", "C:", "C:\" or by any folder on it.

#include <pdh.h>

namespace {

std::wstring ZQ_SysInfo_RegistryText(HKEY root, const wchar_t *key, const wchar_t *name)
{
    wchar_t value[512] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, NULL, value, &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}

std::wstring ZQ_SysInfo_Trimmed(std::wstring text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// "C" or "C:" or a path -> the root "C:\" (a UNC path keeps its share root).
std::wstring ZQ_SysInfo_DriveRoot(const std::wstring &drive)
{
    std::wstring text = ZQ_SysInfo_Trimmed(drive);
    if (text.empty())
        return std::wstring();
    if (text.size() == 1 && iswalpha(text[0]))
        return text + L":\\";
    if (text.size() == 2 && text[1] == L':')
        return text + L"\\";
    wchar_t root[MAX_PATH] = {};
    if (!GetVolumePathNameW(text.c_str(), root, MAX_PATH))
        return text.back() == L'\\' ? text : text + L"\\";
    return root;
}

double ZQ_SysInfo_FileTimeValue(const FILETIME &time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart);
}

// The processor load over `ms` milliseconds from the system's idle and busy times.
double ZQ_SysInfo_LoadFromTimes(DWORD ms)
{
    FILETIME idle1, kernel1, user1, idle2, kernel2, user2;
    if (!GetSystemTimes(&idle1, &kernel1, &user1))
        return -1.0;
    Sleep(ms);
    if (!GetSystemTimes(&idle2, &kernel2, &user2))
        return -1.0;
    const double idle = ZQ_SysInfo_FileTimeValue(idle2) - ZQ_SysInfo_FileTimeValue(idle1);
    const double total = ZQ_SysInfo_FileTimeValue(kernel2) - ZQ_SysInfo_FileTimeValue(kernel1)
        + ZQ_SysInfo_FileTimeValue(user2) - ZQ_SysInfo_FileTimeValue(user1);
    if (total <= 0)
        return 0.0;
    const double load = (total - idle) * 100.0 / total;
    return load < 0 ? 0.0 : load > 100 ? 100.0 : load;
}

std::wstring ZQ_SysInfo_PathOf(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return std::wstring();
    wchar_t path[32768];
    DWORD size = 32768;
    std::wstring result;
    if (QueryFullProcessImageNameW(process, 0, path, &size))
        result.assign(path, size);
    else if (DWORD length = GetModuleFileNameExW(process, NULL, path, 32768))
        result.assign(path, length);
    CloseHandle(process);
    return result;
}

} // namespace

std::wstring ZQ_SysInfo_CpuName()
{
    const std::wstring name = ZQ_SysInfo_Trimmed(ZQ_SysInfo_RegistryText(
        HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
        L"ProcessorNameString"));
    if (!name.empty())
        return name;
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
        return L"x64";
    case PROCESSOR_ARCHITECTURE_INTEL:
        return L"x86";
    case PROCESSOR_ARCHITECTURE_ARM64:
        return L"ARM64";
    default:
        return L"未知处理器";
    }
}

// Logical processors of every processor group.
intptr_t ZQ_SysInfo_CpuCount()
{
    const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    if (count > 0)
        return count;
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

// The processor load in percent, measured over about a tenth of a second: through the
// performance counters, or from the system's busy times where those are missing.
double ZQ_SysInfo_CpuUsage()
{
    PDH_HQUERY query = NULL;
    PDH_HCOUNTER counter = NULL;
    double load = -1.0;
    if (PdhOpenQueryW(NULL, 0, &query) == ERROR_SUCCESS) {
        if (PdhAddEnglishCounterW(query, L"\\Processor(_Total)\\% Processor Time", 0, &counter)
                == ERROR_SUCCESS
            && PdhCollectQueryData(query) == ERROR_SUCCESS) {
            Sleep(100);
            PDH_FMT_COUNTERVALUE value = {};
            if (PdhCollectQueryData(query) == ERROR_SUCCESS
                && PdhGetFormattedCounterValue(counter, PDH_FMT_DOUBLE, NULL, &value)
                    == ERROR_SUCCESS
                && value.CStatus == ERROR_SUCCESS)
                load = value.doubleValue;
        }
        PdhCloseQuery(query);
    }
    if (load < 0 || load > 100)
        load = ZQ_SysInfo_LoadFromTimes(100);
    return load < 0 ? 0.0 : load;
}

// Physical memory in use, 0 to 100.
intptr_t ZQ_SysInfo_MemoryUsage()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? static_cast<intptr_t>(status.dwMemoryLoad) : 0;
}

// "10.0.19045": the version of the system's own kernel32.dll, which no compatibility setting
// of the program changes (GetVersionEx answers what the manifest allows).
std::wstring ZQ_SysInfo_SystemVersion()
{
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    const std::wstring file = std::wstring(path, length) + L"\\kernel32.dll";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size > 0) {
        std::vector<BYTE> data(size);
        VS_FIXEDFILEINFO *info = nullptr;
        UINT infoSize = 0;
        if (GetFileVersionInfoW(file.c_str(), 0, size, data.data())
            && VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &infoSize)
            && info && infoSize >= sizeof(VS_FIXEDFILEINFO))
            return std::to_wstring(HIWORD(info->dwProductVersionMS)) + L"."
                + std::to_wstring(LOWORD(info->dwProductVersionMS)) + L"."
                + std::to_wstring(HIWORD(info->dwProductVersionLS));
    }
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    return std::to_wstring(version.dwMajorVersion) + L"." + std::to_wstring(version.dwMinorVersion)
        + L"." + std::to_wstring(version.dwBuildNumber);
}

// One row per process: its ID, its file name and its full path (empty where the process may
// not be asked).
std::vector<std::vector<ZQ_Any>> ZQ_SysInfo_ProcessList()
{
    std::vector<std::vector<ZQ_Any>> rows;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return rows;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        rows.push_back({ZQ_Any(static_cast<long long>(entry.th32ProcessID)),
                        ZQ_Any(std::wstring(entry.szExeFile)),
                        ZQ_Any(ZQ_SysInfo_PathOf(entry.th32ProcessID))});
    }
    CloseHandle(snapshot);
    return rows;
}

std::wstring ZQ_SysInfo_ProcessPath(intptr_t processId)
{
    return processId > 0 ? ZQ_SysInfo_PathOf(static_cast<DWORD>(processId)) : std::wstring();
}

intptr_t ZQ_SysInfo_ScreenCount()
{
    const int count = GetSystemMetrics(SM_CMONITORS);
    return count > 0 ? count : 1;
}

// The name of the time zone in effect ("中国标准时间", "China Standard Time" ...).
std::wstring ZQ_SysInfo_TimeZone()
{
    DYNAMIC_TIME_ZONE_INFORMATION zone = {};
    const DWORD which = GetDynamicTimeZoneInformation(&zone);
    if (which == TIME_ZONE_ID_INVALID)
        return std::wstring();
    const wchar_t *name = which == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightName : zone.StandardName;
    if (name[0])
        return name;
    return zone.TimeZoneKeyName;
}

// Every variable of the program's environment as "名称=值".
std::vector<ZQ_Any> ZQ_SysInfo_Environment()
{
    std::vector<ZQ_Any> list;
    wchar_t *block = GetEnvironmentStringsW();
    if (!block)
        return list;
    for (const wchar_t *entry = block; *entry; entry += wcslen(entry) + 1) {
        if (entry[0] != L'=')
            list.emplace_back(std::wstring(entry));
    }
    FreeEnvironmentStringsW(block);
    return list;
}

// Removes a variable from the program's environment (and so from the programs it starts);
// false when there was none.
bool ZQ_SysInfo_DeleteEnvironment(const std::wstring &name)
{
    if (name.empty() || name.find(L'=') != std::wstring::npos)
        return false;
    if (GetEnvironmentVariableW(name.c_str(), NULL, 0) == 0
        && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return false;
    return SetEnvironmentVariableW(name.c_str(), NULL) != FALSE;
}

// The part of the drive in use, in percent; -1 for a drive that is not there or not ready.
double ZQ_SysInfo_DiskUsage(const std::wstring &drive)
{
    ULARGE_INTEGER available, total, free;
    const std::wstring root = ZQ_SysInfo_DriveRoot(drive);
    if (root.empty() || !GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)
        || total.QuadPart == 0)
        return -1.0;
    return static_cast<double>(total.QuadPart - free.QuadPart) * 100.0
        / static_cast<double>(total.QuadPart);
}

std::wstring ZQ_SysInfo_DiskLabel(const std::wstring &drive)
{
    wchar_t label[MAX_PATH + 1] = {};
    const std::wstring root = ZQ_SysInfo_DriveRoot(drive);
    if (root.empty()
        || !GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, NULL, NULL, NULL, NULL, 0))
        return std::wstring();
    return label;
}

// True when the drive can be read: a drive without its disc or card is not ready.
bool ZQ_SysInfo_DiskReady(const std::wstring &drive)
{
    const std::wstring root = ZQ_SysInfo_DriveRoot(drive);
    if (root.empty())
        return false;
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    DWORD serial = 0;
    const bool ready
        = GetVolumeInformationW(root.c_str(), NULL, 0, &serial, NULL, NULL, NULL, 0) != FALSE;
    SetErrorMode(mode);
    return ready;
}
