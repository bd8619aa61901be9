// The system support library under wine: folders that exist and end without a separator, the
// program's own path and names, environment texts, a second instance refused (by a second run
// of the driver), the Run key set, read, listed and removed again, timers firing on the thread
// that made them; and the power functions, built with ZQ_SYSTEM_POWER_RECORD, only recording
// what they would call.

#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

static bool ZQT_IsFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !path.empty() && path.back() != L'\\' && path.back() != L'/';
}

// Runs this driver again with `argument`; its exit code, -1 when it does not run.
static int ZQT_RunSelf(const std::wstring &argument)
{
    const std::wstring command = L"\"" + ZQ_系统_取程序路径() + L"\" " + argument;
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

static void ZQT_PumpFor(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
}

static void ZQT_Cases()
{
    // Folders and names.
    ZQT_CHECK("the temporary folder", ZQT_IsFolder(ZQ_系统_取临时目录()), true);
    ZQT_CHECK("the Windows folder", ZQT_IsFolder(ZQ_系统_取Windows目录()), true);
    ZQT_CHECK("the system folder", ZQT_IsFolder(ZQ_系统_取系统目录()), true);
    ZQT_CHECK("the program's folder", ZQT_IsFolder(ZQ_系统_取运行目录()), true);
    ZQT_CHECK("the current folder", ZQT_IsFolder(ZQ_系统_取当前目录()), true);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(NULL, self, MAX_PATH);
    const std::wstring path = self;
    ZQT_CHECK("the program's path", ZQ_系统_取程序路径(), path);
    ZQT_CHECK("the program's file name", ZQ_系统_取执行文件名(),
              path.substr(path.find_last_of(L'\\') + 1));
    ZQT_CHECK("the folder of the path", ZQ_系统_取运行目录(),
              path.substr(0, path.find_last_of(L'\\')));
    ZQT_CHECK("into the temporary folder", ZQ_系统_置当前目录(ZQ_系统_取临时目录()), true);
    ZQT_CHECK("the current folder follows",
              _wcsicmp(ZQ_系统_取当前目录().c_str(), ZQ_系统_取临时目录().c_str()), 0);
    ZQT_CHECK("no folder that is not there", ZQ_系统_置当前目录(L"Z:\\没有这个目录"), false);
    ZQT_CHECK("a computer name", ZQ_系统_取计算机名().empty(), false);
    ZQT_CHECK("a user name", ZQ_系统_取用户名().empty(), false);
    ZQT_CHECK("milliseconds since the start", ZQ_系统_取启动毫秒() > 0, true);

    // Environment texts.
    SetEnvironmentVariableW(L"ZQT_FOLDER", L"甲乙");
    ZQT_CHECK("expanded", ZQ_系统_展开环境文本(L"%ZQT_FOLDER%\\文件.txt"), L"甲乙\\文件.txt");
    ZQT_CHECK("an unknown variable stays", ZQ_系统_展开环境文本(L"%ZQT_NONE%"), L"%ZQT_NONE%");
    ZQT_CHECK("nothing to expand", ZQ_系统_展开环境文本(L""), L"");
    bool listed = false;
    for (const ZQ_Any &entry : ZQ_系统_环境变量列表())
        listed = listed || entry.toStr() == L"ZQT_FOLDER=甲乙";
    ZQT_CHECK("the variable is listed", listed, true);

    // One instance: the second run of the driver is refused, a run under another name is not.
    ZQT_CHECK("the first instance", ZQ_系统_尝试单实例(L"ZQT单实例"), true);
    ZQT_CHECK("asked again in the same program", ZQ_系统_尝试单实例(L"ZQT单实例"), false);
    ZQT_CHECK("a second instance is refused", ZQT_RunSelf(L"instance ZQT单实例"), 1);
    ZQT_CHECK("another name is the first", ZQT_RunSelf(L"instance ZQT另一个"), 0);

    // The Run key.
    const std::wstring name = L"ZQT开机测试";
    ZQ_系统_取消开机启动(name);
    ZQT_CHECK("not set at first", ZQ_系统_是否开机启动(name), false);
    ZQT_CHECK("set", ZQ_系统_设置开机启动(name, L"", L"--后台"), true);
    ZQT_CHECK("read", ZQ_系统_是否开机启动(name), true);
    bool entry = false;
    for (const ZQ_Any &item : ZQ_系统_取开机启动列表())
        entry = entry || item.toStr() == name + L"=\"" + path + L"\" --后台";
    ZQT_CHECK("listed with the path quoted", entry, true);
    ZQT_CHECK("removed", ZQ_系统_取消开机启动(name), true);
    ZQT_CHECK("gone", ZQ_系统_是否开机启动(name), false);
    ZQT_CHECK("removed when gone", ZQ_系统_取消开机启动(name), true);
    ZQT_CHECK("no name", ZQ_系统_设置开机启动(L"", L""), false);
    ZQT_CHECK("no quote in the path", ZQ_系统_设置开机启动(name, L"C:\\a\" b.exe"), false);

    // Timers fire on the thread that made them, stop, start again and go.
    std::atomic<int> fired {0};
    bool otherThread = false;
    const DWORD maker = GetCurrentThreadId();
    const intptr_t timer = ZQ_SysTimer_Create(30, [&] {
        ++fired;
        otherThread = otherThread || GetCurrentThreadId() != maker;
    });
    ZQT_CHECK("a timer", timer != 0, true);
    ZQT_CHECK("it runs", ZQ_SysTimer_IsRunning(timer), true);
    ZQT_PumpFor(400);
    ZQT_CHECK("it fired again and again", fired.load() >= 3, true);
    ZQT_CHECK("on the thread that made it", otherThread, false);
    ZQT_CHECK("stopped", ZQ_SysTimer_Stop(timer), true);
    ZQT_CHECK("a stopped timer does not run", ZQ_SysTimer_IsRunning(timer), false);
    const int atStop = fired.load();
    ZQT_PumpFor(150);
    ZQT_CHECK("a stopped timer does not fire", fired.load(), atStop);
    ZQT_CHECK("a new interval", ZQ_SysTimer_SetInterval(timer, 20), true);
    ZQT_CHECK("started again", ZQ_SysTimer_Start(timer), true);
    ZQT_PumpFor(200);
    ZQT_CHECK("it fires again", fired.load() > atStop, true);
    ZQT_CHECK("destroyed", ZQ_SysTimer_Destroy(timer), true);
    ZQT_CHECK("a destroyed timer starts no more", ZQ_SysTimer_Start(timer), false);
    const intptr_t idle = ZQ_SysTimer_Create(
        1000, [] {}, false);
    ZQT_CHECK("a timer made stopped", ZQ_SysTimer_IsRunning(idle), false);
    ZQT_CHECK("no timer of no interval", ZQ_SysTimer_Create(0, [] {}), 0);
    ZQT_CHECK("no interval of 0", ZQ_SysTimer_SetInterval(idle, 0), false);

    // Power control only records here.
    ZQT_CHECK("shut down", ZQ_系统_关机(30), true);
    ZQT_CHECK("restart", ZQ_系统_重启(0, true), true);
    ZQT_CHECK("log off", ZQ_系统_注销(), true);
    ZQT_CHECK("sleep", ZQ_系统_睡眠(), true);
    ZQT_CHECK("hibernate", ZQ_系统_休眠(true), true);
    ZQT_CHECK("lock", ZQ_系统_锁屏(), true);
    std::wstring calls;
    for (const std::wstring &call : g_zqSystemPowerCalls)
        calls += call + L"|";
    ZQT_CHECK("the calls it would make", calls,
              L"InitiateSystemShutdownExW delay=30 force=0 reboot=0|"
              L"InitiateSystemShutdownExW delay=0 force=1 reboot=1|"
              L"ExitWindowsEx EWX_LOGOFF force=0|SetSuspendState hibernate=0 force=0|"
              L"SetSuspendState hibernate=1 force=1|LockWorkStation|");
}

// Stands in for the framework's UI invoke queue: the driver calls the timers from the thread
// that plays the UI thread only.
void ZQ_InvokeUI(std::function<void()> fn)
{
    fn();
}

int wmain(int argc, wchar_t **argv)
{
    if (argc > 2 && std::wstring(argv[1]) == L"instance")
        return ZQ_系统_尝试单实例(argv[2]) ? 0 : 1;
    g_mainThreadId = GetCurrentThreadId();
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
