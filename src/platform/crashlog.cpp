/*
 * Does the work that is not allowed in a signal handler ahead of time, then formats and writes the
 * crash line using fixed memory and plain system calls. installCrashLog fills the path, the time
 * offset and the alternate stack before it registers crashHandler, which reads them without
 * further checks. The handler builds its text in a LineBuffer on its own stack and sends the same
 * line to the file and to standard error.
 */
#include "crashlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ZQPlatform {

#ifndef Q_OS_WIN

namespace {

// Everything the handler reads is prepared at install time: it may only call async-signal-safe
// functions, so no allocation, no locale, no stdio.
char g_logPath[4096];
// Local time minus UTC, for example 28800 for UTC+8; it stays 0, and the log in UTC, if
// localtime_r fails.
long g_utcOffsetSeconds = 0;
// Static because it must stay valid as long as the handlers are installed.
alignas(16) char g_alternateStack[64 * 1024];

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Text of bounded length without a terminating null; size says how much is used, and characters
// beyond the capacity are dropped.
struct LineBuffer
{
    char text[512];
    int size = 0;

    void put(char c)
    {
        if (size < int(sizeof text))
            text[size++] = c;
    }
    void put(const char *s)
    {
        while (*s)
            put(*s++);
    }
    // Digits are produced last first and then put out in reverse. With width 2, 7 becomes "07"; a
    // longer number is not cut.
    void decimal(unsigned value, int width)
    {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0 && n < int(sizeof digits));
        for (int i = n; i < width; ++i)
            put('0');
        while (n > 0)
            put(digits[--n]);
    }
    // Writes exactly width digits, highest first, so 11 with width 8 gives 0000000B. The width
    // must not exceed the digits of uintptr_t, or the shift would be too large.
    void hex(std::uintptr_t value, int width)
    {
        static const char digits[] = "0123456789ABCDEF";
        for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
            put(digits[(value >> shift) & 0xF]);
    }
    void pointer(std::uintptr_t value) { hex(value, int(sizeof(void *) * 2)); }
};

struct CivilTime
{
    unsigned year, month, day, hour, minute, second;
};

// Days since 1970-01-01 to a Gregorian date, without the C library's time-zone machinery.
CivilTime civilFromSeconds(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates towards zero, so times before 1970 need this: -1 becomes day -1 with
    // 86399 seconds, that is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Moves day 0 to 1 March of year 0. With years starting in March, the leap day comes last and
    // does not disturb the month arithmetic; 146097 is the number of days in 400 years.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // mp counts months from March. For 1970-01-01, dayOfEra is 135080, yearOfEra 369 and dayOfYear
    // 306; mp is then 10, which gives day 1, month 1 and, with the carry for January and February,
    // 369 + 1600 + 1 = 1970.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    CivilTime t;
    t.day = dayOfYear - (153 * mp + 2) / 5 + 1;
    t.month = mp < 10 ? mp + 3 : mp - 9;
    t.year = unsigned(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = unsigned(rest / 3600);
    t.minute = unsigned(rest / 60 % 60);
    t.second = unsigned(rest % 60);
    return t;
}

// write may take only part of the data, hence the loop; an error ends it quietly, as the handler
// has nobody to report to.
void writeAll(int fd, const LineBuffer &line)
{
    const char *data = line.text;
    int left = line.size;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n <= 0)
            return;
        data += n;
        left -= int(n);
    }
}

void crashHandler(int signalNumber, siginfo_t *info, void *)
{
    const CivilTime t
        = civilFromSeconds(static_cast<long long>(::time(nullptr)) + g_utcOffsetSeconds);
    LineBuffer line;
    line.put("\r\n[");
    line.decimal(t.year, 4);
    line.put('-');
    line.decimal(t.month, 2);
    line.put('-');
    line.decimal(t.day, 2);
    line.put(' ');
    line.decimal(t.hour, 2);
    line.put(':');
    line.decimal(t.minute, 2);
    line.put(':');
    line.decimal(t.second, 2);
    line.put("] SEH code=0x");
    line.hex(std::uintptr_t(unsigned(signalNumber)), 8);
    line.put(" addr=");
    line.pointer(info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
    line.put(" info0=0x");
    // Going through intptr_t extends the sign, so a reason code of -6 prints as FFFFFFFFFFFFFFFA
    // on a 64-bit system.
    line.pointer(info ? std::uintptr_t(std::intptr_t(info->si_code)) : 0);
    line.put(" info1=0x");
    line.pointer(0);
    line.put("\r\n");

    const int fd = ::open(g_logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeAll(fd, line);
        ::close(fd);
    }
    // Where a debugger or terminal shows it, in every case.
    writeAll(STDERR_FILENO, line);

    // Let the signal end the process as it would have without us: the default action, raised
    // again (it stays pending until this handler returns; a fault also recurs on return).
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

} // namespace

bool installCrashLog(const QString &logFilePath)
{
    if (logFilePath.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(logFilePath));
    // At most 4095 bytes fit, because the copy below includes the terminating null.
    if (native.size() >= int(sizeof g_logPath))
        return false;
    // Made now because the handler opens the file but creates no folder.
    QDir().mkpath(QFileInfo(logFilePath).absolutePath());
    std::memcpy(g_logPath, native.constData(), size_t(native.size()) + 1);

    const time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local))
        g_utcOffsetSeconds = local.tm_gmtoff;

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        return false;

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = crashHandler;
    // SA_SIGINFO selects the three-argument handler; without SA_ONSTACK the alternate stack would
    // not be used.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    // The call stands before "&& ok", so one failure does not keep the remaining signals from
    // being handled.
    for (int signalNumber : kFatalSignals)
        ok = ::sigaction(signalNumber, &action, nullptr) == 0 && ok;
    return ok;
}

#else

bool installCrashLog(const QString &)
{
    // The Windows build logs crashes through its unhandled-exception filter instead.
    return false;
}

#endif

} // namespace ZQPlatform
