// The debug support library under wine: log lines with their levels on standard output (the
// test reads them there) and in a log file, the level filter, assertions, timing of a 200 ms
// sleep, counters, memory and handle figures.

static std::string ZQT_ReadAll(const std::wstring &path)
{
    std::string bytes;
    FILE *in = _wfopen(path.c_str(), L"rb");
    if (!in)
        return bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, n);
    fclose(in);
    return bytes;
}

static void ZQT_Cases()
{
    // Lines for the test to find on standard output, without the time first.
    ZQ_Debug_SetShowTime(false);
    const std::wstring file = ZQ_ExecutableFolder() + L"\\调试.log";
    DeleteFileW(file.c_str());
    ZQT_CHECK("a log file", ZQ_Debug_SetLogFile(file), true);
    ZQ_Debug_Output(L"调试输出的文本");
    ZQ_Debug_Output(42);
    ZQ_Debug_Log(L"默认级别");
    ZQ_Debug_Trace(L"跟踪一行");
    ZQ_Debug_Info(L"信息一行");
    ZQ_Debug_Warning(L"警告一行");
    ZQ_Debug_Error(L"错误一行");
    ZQ_Debug_Variable(L"次数", ZQ_Any(3));
    ZQ_ByteArray bytes;
    for (unsigned char b : {0x41, 0x00, 0xFF})
        bytes.append(b);
    ZQ_Debug_HexDump(bytes);
    ZQ_Debug_SetLevel(2);
    ZQT_CHECK("the level", ZQ_Debug_GetLevel(), static_cast<intptr_t>(2));
    ZQ_Debug_Info(L"被过滤的信息");
    ZQ_Debug_Warning(L"过滤后的警告");
    ZQ_Debug_SetLevel(-1);
    ZQT_CHECK("the log file closed", ZQ_Debug_SetLogFile(L""), true);
    const std::string logged = ZQT_ReadAll(file);
    ZQT_CHECK("the file holds the lines",
              logged.find(WideToUtf8(L"[INFO] 信息一行\r\n")) != std::string::npos
                  && logged.find(WideToUtf8(L"[ERROR] 错误一行\r\n")) != std::string::npos,
              true);
    ZQT_CHECK("the file holds no filtered line",
              logged.find(WideToUtf8(L"被过滤的信息")) == std::string::npos, true);
    ZQT_CHECK("no log file in a folder that is not there",
              ZQ_Debug_SetLogFile(L"Z:\\没有这个目录\\a.log"), false);
    ZQ_Debug_SetLogFile(L"");

    // Assertions.
    ZQT_CHECK("a holding assertion", ZQ_Assert(1 + 1 == 2, L"算术"), true);
    ZQT_CHECK("a failed assertion", ZQ_Assert(false, L"数量不能为负"), false);
    ZQT_CHECK("equal values", ZQ_Assert_Equal(ZQ_Any(3), ZQ_Any(3)), true);
    ZQT_CHECK("unequal values", ZQ_Assert_Equal(ZQ_Any(3), ZQ_Any(L"4"), L"求和"), false);
    ZQT_CHECK("failures counted", ZQ_Debug_AssertFailures(), 2LL);
    ZQT_CHECK("no debugger here", ZQ_Debug_IsDebuggerPresent(), false);
    ZQ_Debug_Break();

    // Timing: a sleep of 200 ms measured within 50 ms.
    ZQ_Debug_TimerStart(L"睡眠");
    Sleep(200);
    const double elapsed = ZQ_Debug_TimerElapsed(L"睡眠");
    const double stopped = ZQ_Debug_TimerStop(L"睡眠");
    ZQT_VALUE("timed sleep", std::to_wstring(stopped));
    ZQT_CHECK("a 200 ms sleep timed within 50 ms", stopped >= 195 && stopped <= 250, true);
    ZQT_CHECK("read before the stop", elapsed >= 195 && elapsed <= stopped, true);
    ZQT_CHECK("a stopped timer is gone", ZQ_Debug_TimerElapsed(L"睡眠"), -1.0);
    ZQT_CHECK("a timer never started", ZQ_Debug_TimerStop(L"没有"), -1.0);
    const double from = ZQ_Debug_Now();
    const long long fromUs = ZQ_Debug_Microseconds();
    Sleep(20);
    ZQT_CHECK("milliseconds go on", ZQ_Debug_Now() - from >= 15, true);
    ZQT_CHECK("microseconds go on", ZQ_Debug_Microseconds() - fromUs >= 15000, true);

    // Counters.
    ZQ_Debug_Count(L"刷新");
    ZQT_CHECK("counted twice", ZQ_Debug_Count(L"刷新"), 2LL);
    ZQT_CHECK("the count", ZQ_Debug_GetCount(L"刷新"), 2LL);
    ZQ_Debug_ResetCount(L"刷新");
    ZQT_CHECK("reset", ZQ_Debug_GetCount(L"刷新"), 0LL);

    // Memory and handles.
    ZQ_Debug_MemorySnapshot(L"前");
    std::vector<char> block(8 * 1024 * 1024, 1);
    const long long grown = ZQ_Debug_MemoryDelta(L"前");
    ZQT_CHECK("8 MiB more private memory", grown >= 7 * 1024 * 1024, true);
    ZQT_CHECK("a working set",
              ZQ_Debug_WorkingSet() > 0 && ZQ_Debug_PeakWorkingSet() >= ZQ_Debug_WorkingSet(),
              true);
    ZQT_CHECK("private bytes", ZQ_Debug_PrivateBytes() > 8 * 1024 * 1024, true);
    // Wine counts neither handles nor GDI objects (both 0): their figures are only logged.
    ZQT_VALUE("handles", std::to_wstring(ZQ_Debug_HandleCount()));
    ZQT_VALUE("gdi objects", std::to_wstring(ZQ_Debug_GdiObjects()));
    ZQT_CHECK("an error text", ZQ_Debug_ErrorText(2).empty(), false);
    ZQT_CHECK("a block used", block[100], static_cast<char>(1));
}
