// Runtime of the debug support library (调试辅助库): log lines with levels, assertions,
// timing, counters and the program's memory and handle use.
//
// A log line ("[12:30:05.123] [INFO] text") goes to OutputDebugString and, as UTF-8, to the
// program's standard output, which the IDE shows while it runs the program; with a log file set
// it is appended there too. Levels: -1 跟踪 (TRACE), 0 调试 (DEBUG), 1 信息 (INFO), 2 警告 (WARN),
// 3 错误 (ERROR); lines below the chosen level are left out. A failed assertion is an ERROR line
// and is counted; whether it also shows a message box or ends the program is the assertion mode.

#include <mutex>

namespace {

struct ZQ_DebugState
{
    std::mutex lock;
    intptr_t level = -1;
    bool showTime = true;
    int assertMode = 0; // 0 log, 1 message box, 2 end the program
    long long assertFailures = 0;
    HANDLE logFile = INVALID_HANDLE_VALUE;
    std::map<std::wstring, LARGE_INTEGER> timers;
    std::map<std::wstring, long long> counters;
    std::map<std::wstring, long long> snapshots;
};

ZQ_DebugState &ZQ_Debug_State()
{
    static ZQ_DebugState state;
    return state;
}

const wchar_t *ZQ_Debug_LevelName(intptr_t level)
{
    switch (level) {
    case -1:
        return L"TRACE";
    case 0:
        return L"DEBUG";
    case 1:
        return L"INFO";
    case 2:
        return L"WARN";
    default:
        return level < -1 ? L"TRACE" : L"ERROR";
    }
}

std::string ZQ_Debug_Utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         NULL, 0, NULL, NULL);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                            NULL, NULL);
    return bytes;
}

void ZQ_Debug_WriteAll(HANDLE target, const std::string &bytes)
{
    DWORD written = 0;
    if (target != NULL && target != INVALID_HANDLE_VALUE)
        WriteFile(target, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
}

double ZQ_Debug_Milliseconds(const LARGE_INTEGER &from)
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - from.QuadPart) * 1000.0
        / static_cast<double>(frequency.QuadPart);
}

PROCESS_MEMORY_COUNTERS_EX ZQ_Debug_MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    K32GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                            sizeof(counters));
    return counters;
}

std::wstring ZQ_Debug_ValueText(const ZQ_Any &value)
{
    return value.toStr();
}

} // namespace

void ZQ_Debug_Log(const std::wstring &text, intptr_t level = 0)
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (level < state.level)
        return;
    std::wstring line;
    if (state.showTime) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        wchar_t stamp[32];
        swprintf(stamp, 32, L"[%02u:%02u:%02u.%03u] ", now.wHour, now.wMinute, now.wSecond,
                 now.wMilliseconds);
        line = stamp;
    }
    line += L"[";
    line += ZQ_Debug_LevelName(level);
    line += L"] ";
    line += text;
    OutputDebugStringW((line + L"\n").c_str());
    const std::string bytes = ZQ_Debug_Utf8(line) + "\r\n";
    ZQ_Debug_WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
    ZQ_Debug_WriteAll(state.logFile, bytes);
}

void ZQ_Debug_Trace(const std::wstring &text)
{
    ZQ_Debug_Log(text, -1);
}

void ZQ_Debug_Debug(const std::wstring &text)
{
    ZQ_Debug_Log(text, 0);
}

void ZQ_Debug_Info(const std::wstring &text)
{
    ZQ_Debug_Log(text, 1);
}

void ZQ_Debug_Warning(const std::wstring &text)
{
    ZQ_Debug_Log(text, 2);
}

void ZQ_Debug_Error(const std::wstring &text)
{
    ZQ_Debug_Log(text, 3);
}

// 调试输出 takes a value of any kind.
void ZQ_Debug_Output(const std::wstring &text)
{
    ZQ_Debug_Log(text, 0);
}

void ZQ_Debug_Output(const wchar_t *text)
{
    ZQ_Debug_Log(text ? text : L"", 0);
}

void ZQ_Debug_Output(const ZQ_Any &value)
{
    ZQ_Debug_Log(ZQ_Debug_ValueText(value), 0);
}

void ZQ_Debug_Variable(const std::wstring &name, const ZQ_Any &value)
{
    ZQ_Debug_Log(name + L" = " + ZQ_Debug_ValueText(value), 0);
}

// The bytes in hexadecimal, sixteen to a line with their offset.
void ZQ_Debug_HexDump(const ZQ_ByteArray &bytes)
{
    std::wstring text = L"字节集 " + std::to_wstring(bytes.size()) + L" 字节";
    wchar_t cell[16];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) {
            swprintf(cell, 16, L"\n%08zx ", i);
            text += cell;
        }
        swprintf(cell, 16, L" %02x", static_cast<unsigned>(bytes[i]));
        text += cell;
    }
    ZQ_Debug_Log(text, 0);
}

void ZQ_Debug_SetLevel(intptr_t level)
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.level = level;
}

intptr_t ZQ_Debug_GetLevel()
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.level;
}

void ZQ_Debug_SetShowTime(bool show)
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.showTime = show;
}

// Appends the lines to a file (UTF-8); an empty path stops that. False when it cannot be opened.
bool ZQ_Debug_SetLogFile(const std::wstring &path)
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.logFile != INVALID_HANDLE_VALUE)
        CloseHandle(state.logFile);
    state.logFile = INVALID_HANDLE_VALUE;
    if (path.empty())
        return true;
    state.logFile = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    return state.logFile != INVALID_HANDLE_VALUE;
}

// ---- assertions ----

void ZQ_Debug_SetAssertMode(intptr_t mode)
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.assertMode = mode >= 0 && mode <= 2 ? static_cast<int>(mode) : 0;
}

bool ZQ_Assert(bool condition, const std::wstring &message = L"")
{
    if (condition)
        return true;
    ZQ_DebugState &state = ZQ_Debug_State();
    int mode = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        ++state.assertFailures;
        mode = state.assertMode;
    }
    const std::wstring text = message.empty() ? L"断言失败" : L"断言失败: " + message;
    ZQ_Debug_Log(text, 3);
    if (mode == 1)
        MessageBoxW(NULL, text.c_str(), L"调试辅助库", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    else if (mode == 2)
        ExitProcess(3);
    return false;
}

bool ZQ_Assert_Equal(const ZQ_Any &actual, const ZQ_Any &expected,
                     const std::wstring &message = L"")
{
    const std::wstring a = ZQ_Debug_ValueText(actual);
    const std::wstring e = ZQ_Debug_ValueText(expected);
    if (a == e)
        return true;
    return ZQ_Assert(false,
                     (message.empty() ? std::wstring() : message + L": ") + L"实际 " + a
                         + L"，期望 " + e);
}

long long ZQ_Debug_AssertFailures()
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.assertFailures;
}

bool ZQ_Debug_IsDebuggerPresent()
{
    return IsDebuggerPresent() != FALSE;
}

// Stops in the debugger; without one attached nothing happens (a bare breakpoint would end
// the program).
void ZQ_Debug_Break()
{
    if (IsDebuggerPresent())
        DebugBreak();
}

// ---- timing ----

void ZQ_Debug_TimerStart(const std::wstring &name = L"")
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.timers[name] = now;
}

// Milliseconds since the timer of that name started; -1 for a timer never started.
double ZQ_Debug_TimerElapsed(const std::wstring &name = L"")
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.timers.find(name);
    return it == state.timers.end() ? -1.0 : ZQ_Debug_Milliseconds(it->second);
}

// Ends the timer, logs its time and returns it in milliseconds (-1 for a timer never started).
double ZQ_Debug_TimerStop(const std::wstring &name = L"")
{
    double ms = -1.0;
    {
        ZQ_DebugState &state = ZQ_Debug_State();
        std::lock_guard<std::mutex> guard(state.lock);
        const auto it = state.timers.find(name);
        if (it == state.timers.end())
            return ms;
        ms = ZQ_Debug_Milliseconds(it->second);
        state.timers.erase(it);
    }
    wchar_t text[64];
    swprintf(text, 64, L"%.3f ms", ms);
    ZQ_Debug_Log((name.empty() ? std::wstring(L"计时") : name) + L": " + text, 0);
    return ms;
}

double ZQ_Debug_Now()
{
    static const LARGE_INTEGER origin = [] {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        return start;
    }();
    return ZQ_Debug_Milliseconds(origin);
}

long long ZQ_Debug_Microseconds()
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<long long>(static_cast<double>(now.QuadPart) * 1000000.0
                                  / static_cast<double>(frequency.QuadPart));
}

// ---- counters ----

long long ZQ_Debug_Count(const std::wstring &name = L"")
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    return ++state.counters[name];
}

long long ZQ_Debug_GetCount(const std::wstring &name = L"")
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.counters.find(name);
    return it == state.counters.end() ? 0 : it->second;
}

void ZQ_Debug_ResetCount(const std::wstring &name = L"")
{
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.counters.erase(name);
}

// ---- memory and handles ----

long long ZQ_Debug_WorkingSet()
{
    return static_cast<long long>(ZQ_Debug_MemoryCounters().WorkingSetSize);
}

long long ZQ_Debug_PeakWorkingSet()
{
    return static_cast<long long>(ZQ_Debug_MemoryCounters().PeakWorkingSetSize);
}

// The commit charge, which Windows reports twice (wine only as the page-file use).
long long ZQ_Debug_PrivateBytes()
{
    const PROCESS_MEMORY_COUNTERS_EX counters = ZQ_Debug_MemoryCounters();
    return static_cast<long long>(counters.PrivateUsage ? counters.PrivateUsage
                                                        : counters.PagefileUsage);
}

// Remembers the private bytes under a name, for ZQ_Debug_MemoryDelta.
void ZQ_Debug_MemorySnapshot(const std::wstring &name = L"")
{
    const long long bytes = ZQ_Debug_PrivateBytes();
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.snapshots[name] = bytes;
}

// Private bytes gained since the snapshot of that name (the whole amount without one).
long long ZQ_Debug_MemoryDelta(const std::wstring &name = L"")
{
    const long long bytes = ZQ_Debug_PrivateBytes();
    ZQ_DebugState &state = ZQ_Debug_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.snapshots.find(name);
    return it == state.snapshots.end() ? bytes : bytes - it->second;
}

long long ZQ_Debug_HandleCount()
{
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

long long ZQ_Debug_GdiObjects()
{
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

long long ZQ_Debug_UserObjects()
{
    return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
}

// ---- system errors ----

std::wstring ZQ_Debug_ErrorText(intptr_t code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        NULL, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, NULL);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text.empty() ? L"错误 " + std::to_wstring(code) : text;
}
