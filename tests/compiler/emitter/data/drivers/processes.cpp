// Commands, processes and privileges. The driver is its own child: "sleep" waits three seconds,
// "exit7" ends with 7. The test puts a stand-in cmd.exe beside the driver, which the search
// order would find before the system's.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

static std::wstring ZQT_SelfPath()
{
    // Filled with zeros, so a failed call gives an empty text.
    wchar_t path[MAX_PATH] = {0};
    GetModuleFileNameW(NULL, path, MAX_PATH);
    return path;
}

static std::wstring ZQT_SelfName()
{
    const std::wstring path = ZQT_SelfPath();
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // returned.
    return path.substr(path.find_last_of(L'\\') + 1);
}

// Takes its text by value and changes the copy. The cases use it where letter case must not
// matter, as in Windows paths.
static std::wstring ZQT_Upper(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(towupper(c));
    return text;
}

// Compares the text member exactly, letter case included.
static bool ZQT_ListHas(const std::vector<ZQ_Any> &list, const std::wstring &text)
{
    for (const ZQ_Any &item : list) {
        if (item.strVal == text)
            return true;
    }
    return false;
}

static void ZQT_Cases()
{
    // Commands through the system's cmd.exe.
    wchar_t found[MAX_PATH] = {0};
    SearchPathW(NULL, L"cmd.exe", NULL, MAX_PATH, found, NULL);
    const std::wstring self = ZQT_SelfPath();
    ZQT_CHECK("the search order finds the stand-in cmd.exe first",
              std::wstring(found) == self.substr(0, self.find_last_of(L'\\') + 1) + L"cmd.exe",
              true);
    ZQT_CHECK("echo hi", ZQ_ExecCommand(L"echo hi"), L"hi\r\n");
    // The blank before 1>&2 belongs to what echo prints, hence "oops " with a space at its end.
    ZQT_CHECK("standard error is read too", ZQ_ExecCommand(L"echo oops 1>&2"), L"oops \r\n");
    ZQT_CHECK("two lines", ZQ_ExecCommand(L"echo a& echo b"), L"a\r\nb\r\n");
    // Each line is 10 digits plus CR and LF, so 800 lines make 800 * 12 = 9600 characters. The @
    // keeps the commands themselves out of the output.
    ZQT_CHECK("output above one chunk",
              ZQ_ExecCommand(L"for /L %i in (1,1,800) do @echo 0123456789").size(), 9600u);
    ZQT_CHECK("without waiting", ZQ_ExecCommand(L"echo hi", false), L"");

    const std::wstring cmd = ZQ_GetSystem32Dir() + L"\\cmd.exe";
    // With waiting the result is the child's exit code. Without it, as for the sleeping child
    // below, the result is a process id, and a program that cannot be started gives 0.
    ZQT_CHECK("waited child's exit code", ZQ_CreateProcess(cmd, L"/c exit 7", true, false), 7);
    ZQT_CHECK("own child's exit code", ZQ_CreateProcess(self, L"exit7", true), 7);
    ZQT_CHECK("missing program", ZQ_CreateProcess(L"C:\\no\\such.exe"), 0);
    // The child ends with 7 and the result is still true: it tells that the program ran, not how
    // it ended.
    ZQT_CHECK("run a program and wait", ZQ_RunProgram(self, L"exit7", true, false), true);
    ZQT_CHECK("run a missing program", ZQ_RunProgram(L"C:\\no\\such.exe"), false);

    // A running child.
    const int child = ZQ_CreateProcess(self, L"sleep", false, false);
    ZQT_CHECK("child started", child > 0, true);
    ZQT_CHECK("waiting shorter than its life", ZQ_WaitProcess(child, 100), false);
    ZQT_CHECK("exists in other letter case", ZQ_ProcessExists(ZQT_Upper(ZQT_SelfName())), true);
    ZQT_CHECK("exists through a ZQ_Any", ZQ_ProcessExists(ZQ_Any(ZQT_SelfName())), true);
    // Cuts the four characters of ".exe".
    const std::wstring bare = ZQT_SelfName().substr(0, ZQT_SelfName().size() - 4);
    ZQT_CHECK("without .exe it does not", ZQ_ProcessExists(bare), false);
    // These are the driver and its sleeping child. The earlier exit7 children were waited for and
    // no longer count, but another copy of the driver running at the same time would.
    ZQT_CHECK("two processes of the name", ZQ_GetAllProcessIDs(ZQT_SelfName()).size(), 2u);
    ZQT_CHECK("first of the name", ZQ_GetProcessID(ZQT_SelfName()) > 0, true);
    ZQT_CHECK("the list holds the name", ZQT_ListHas(ZQ_GetProcessList(), ZQT_SelfName()), true);
    ZQT_CHECK("child's path", ZQT_Upper(ZQ_GetProcessPath(child)), ZQT_Upper(self));
    ZQT_CHECK("child's path through a ZQ_Any", ZQT_Upper(ZQ_GetProcessPath(ZQ_Any(child))),
              ZQT_Upper(self));
    ZQT_CHECK("no window", ZQ_GetProcessWindow(child), 0);
    ZQT_CHECK("normal priority", ZQ_GetProcessPriority(child), 2);
    // Raised to high first, so that the fallback of the unknown value 9 to normal is a visible
    // change from 4 to 2.
    ZQT_CHECK("set high priority", ZQ_SetProcessPriority(child, 4), true);
    ZQT_CHECK("high priority", ZQ_GetProcessPriority(child), 4);
    ZQT_CHECK("9 sets normal", ZQ_SetProcessPriority(child, 9), true);
    ZQT_CHECK("normal again", ZQ_GetProcessPriority(child), 2);
    ZQT_CHECK("kill the child", ZQ_KillProcess(child), true);
    ZQT_CHECK("ended within the wait", ZQ_WaitProcess(child, 5000), true);
    // 0x7FFFFFF0 serves in these checks as an id that no process has.
    ZQT_CHECK("missing process counts as ended", ZQ_WaitProcess(0x7FFFFFF0, 0), true);
    ZQT_CHECK("missing process priority", ZQ_GetProcessPriority(0x7FFFFFF0), -1);
    ZQT_CHECK("kill a missing name", ZQ_KillProcess(L"no-such-program.exe"), false);

    // Memory units compare without case; an unknown unit is MiB.
    const int pid = ZQ_GetCurrentPID();
    ZQT_CHECK("current process id", pid, static_cast<int>(GetCurrentProcessId()));
    const double bytes = ZQ_GetProcessMemory(pid, L"\u5B57\u8282");
    const double mib = ZQ_GetProcessMemory(pid, L"furlongs");
    ZQT_CHECK("some memory", bytes > 1048576, true);
    // The two values come from separate calls and memory use may change between them, so a tenth
    // of difference is allowed.
    ZQT_CHECK("unknown unit is MiB", std::fabs(mib * 1048576 / bytes - 1) < 0.1, true);
    // The process uses more than 1 MiB, so a "gb" taken for an unknown unit would give more than 1
    // here.
    ZQT_CHECK("gb is GiB", ZQ_GetProcessMemory(pid, L"gb") < 0.5, true);
    ZQT_CHECK("Kb is KiB", std::fabs(ZQ_GetProcessMemory(pid, L"Kb") * 1024 / bytes - 1) < 0.1,
              true);
    ZQT_CHECK("memory by name", ZQ_GetProcessMemory(ZQT_SelfName(), L"B") > 0, true);
    ZQT_CHECK("memory of a missing process", ZQ_GetProcessMemory(0x7FFFFFF0), 0.0);

    // Processor use: 0 for the first sample, above 0 after busy work.
    ZQT_CHECK("first CPU sample", ZQ_GetProcessCPU(ZQ_Any(pid)), 0.0);
    const ULONGLONG until = GetTickCount64() + 400;
    // Being volatile keeps the compiler from removing the loop, which has to use real processor
    // time for 400 ms.
    volatile unsigned long long spin = 0;
    while (GetTickCount64() < until)
        ++spin;
    ZQT_CHECK("busy CPU", ZQ_GetProcessCPU(pid) > 0, true);
    ZQT_CHECK("CPU of a missing process", ZQ_GetProcessCPU(0x7FFFFFF0), 0.0);

    // Privileges: answers depend on the account, only the calls are made.
    ZQT_VALUE("is admin", ZQ_IsAdmin());
    ZQT_VALUE("enable SeDebugPrivilege", ZQ_EnablePrivilege(L"SeDebugPrivilege"));
    ZQT_VALUE("check SeDebugPrivilege", ZQ_CheckPrivilege(L"SeDebugPrivilege"));
    ZQT_CHECK("unknown privilege", ZQ_EnablePrivilege(L"NoSuchPrivilege"), false);

    ZQT_TranslatedCases();
}

int wmain(int argc, wchar_t **argv)
{
    // The child roles are handled before the checks; otherwise each child would run them too and
    // start children of its own.
    if (argc > 1 && std::wstring(argv[1]) == L"sleep") {
        Sleep(3000);
        return 5;
    }
    if (argc > 1 && std::wstring(argv[1]) == L"exit7")
        return 7;
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
