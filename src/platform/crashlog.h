#pragma once

// The crash log: one line appended to a file when the IDE dies of a fatal signal, so that a crash
// a user reports can be dated and told apart from a hang.
//
// The line has the same form on every system:
//   "\r\n[YYYY-MM-DD hh:mm:ss] SEH code=0x0000000B addr=<pointer> info0=0x<pointer>
//   info1=0x<pointer>\r\n"
// in local time. Here code is the signal number, addr the faulting address, info0 the signal's
// reason code and info1 zero; pointers are upper-case hexadecimal of the pointer's full width.
// The line also goes to standard error. After writing, the signal takes its default course (the
// process ends, with a core dump where the system makes one).

#include <QString>

namespace ZQPlatform {

// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT from now on, on an alternate stack of the
// calling thread (so a stack overflow is logged too), appending to logFilePath; makes the file's
// folder. The time zone is read now: a later change of it is not seen by the handler. False when
// the path is empty or too long, or the handlers could not be installed.
bool installCrashLog(const QString &logFilePath);

} // namespace ZQPlatform
