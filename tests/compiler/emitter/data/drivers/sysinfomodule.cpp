// The sysinfo support library under wine: values in their ranges (processors, loads, memory
// use), the program itself among the processes with its path, the disk of the program's folder
// ready, the environment read and a variable deleted.

static void ZQT_Cases()
{
    ZQT_CHECK("a processor name", ZQ_SysInfo_CpuName().empty(), false);
    ZQT_VALUE("processor", ZQ_SysInfo_CpuName());
    ZQT_CHECK("at least one processor", ZQ_SysInfo_CpuCount() >= 1, true);
    const double load = ZQ_SysInfo_CpuUsage();
    ZQT_CHECK("a processor load in percent", load >= 0 && load <= 100, true);
    const intptr_t memory = ZQ_SysInfo_MemoryUsage();
    ZQT_CHECK("memory use 0 to 100", memory >= 0 && memory <= 100, true);
    const std::wstring version = ZQ_SysInfo_SystemVersion();
    ZQT_VALUE("version", version);
    ZQT_CHECK("a version of three numbers",
              std::count(version.begin(), version.end(), L'.') == 2 && iswdigit(version[0]), true);
    ZQT_CHECK("at least one screen", ZQ_SysInfo_ScreenCount() >= 1, true);
    ZQT_VALUE("time zone", ZQ_SysInfo_TimeZone());
    ZQT_CHECK("a time zone", ZQ_SysInfo_TimeZone().empty(), false);

    // The program among the processes, with its own path.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(NULL, self, MAX_PATH);
    const std::wstring path = self;
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    bool found = false;
    std::wstring listedPath;
    for (const std::vector<ZQ_Any> &row : ZQ_SysInfo_ProcessList()) {
        if (row.size() == 3 && row[0].toInt64() == static_cast<long long>(GetCurrentProcessId())) {
            found = row[1].toStr() == name;
            listedPath = row[2].toStr();
        }
    }
    ZQT_CHECK("the program is in the process list", found, true);
    ZQT_CHECK("with its path", _wcsicmp(listedPath.c_str(), path.c_str()), 0);
    ZQT_CHECK("its path by ID",
              _wcsicmp(ZQ_SysInfo_ProcessPath(GetCurrentProcessId()).c_str(), path.c_str()), 0);
    ZQT_CHECK("no path of no process", ZQ_SysInfo_ProcessPath(0), L"");

    // Disks: the one of the program's folder, by letter, by root and by a folder on it.
    const std::wstring drive = path.substr(0, 2);
    ZQT_CHECK("the program's disk is ready", ZQ_SysInfo_DiskReady(drive), true);
    ZQT_CHECK("by its root", ZQ_SysInfo_DiskReady(drive + L"\\"), true);
    ZQT_CHECK("by a folder on it", ZQ_SysInfo_DiskReady(path.substr(0, path.find_last_of(L'\\'))),
              true);
    const double used = ZQ_SysInfo_DiskUsage(drive.substr(0, 1));
    ZQT_CHECK("its use in percent", used >= 0 && used <= 100, true);
    ZQT_VALUE("label", ZQ_SysInfo_DiskLabel(drive));
    ZQT_CHECK("a drive that is not there is not ready", ZQ_SysInfo_DiskReady(L"Q:"), false);
    ZQT_CHECK("nor has a use", ZQ_SysInfo_DiskUsage(L"Q:"), -1.0);
    ZQT_CHECK("no drive named", ZQ_SysInfo_DiskReady(L""), false);

    // The environment.
    SetEnvironmentVariableW(L"ZQT_MODE", L"测试");
    bool listed = false;
    for (const ZQ_Any &entry : ZQ_SysInfo_Environment())
        listed = listed || entry.toStr() == L"ZQT_MODE=测试";
    ZQT_CHECK("a variable in the environment", listed, true);
    ZQT_CHECK("deleted", ZQ_SysInfo_DeleteEnvironment(L"ZQT_MODE"), true);
    ZQT_CHECK("gone", GetEnvironmentVariableW(L"ZQT_MODE", NULL, 0), 0UL);
    ZQT_CHECK("deleted twice", ZQ_SysInfo_DeleteEnvironment(L"ZQT_MODE"), false);
    ZQT_CHECK("no name with =", ZQ_SysInfo_DeleteEnvironment(L"A=B"), false);
}
