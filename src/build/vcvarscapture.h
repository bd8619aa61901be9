#pragma once

// The environment an installed Visual Studio sets up in a console (PATH, INCLUDE, LIB and the
// rest), for the builds that start cl.exe, link.exe and rc.exe themselves: a temporary batch file
// calls the vcvars script and prints every variable with `set`, cmd.exe runs it, and the
// printout becomes a process environment.

#include <QProcessEnvironment>
#include <QString>

#include <functional>

class QProcess;

struct VcvarsCaptureOptions
{
    int startTimeoutMs = 15000;
    int finishTimeoutMs = 180000;
    // The wait goes in slices with the thread's queued calls let in between (see toolprocess.h).
    int sliceMs = 1000;
    // Given cmd.exe while it runs and null afterwards, so that Stop can kill it.
    std::function<void(QProcess *)> watch;
};

// Runs the script for arch ("x86", or anything else for 64-bit) and fills *environment with
// exactly the variables it printed. False with *error (when given) set on failure, the
// environment left as it was.
bool captureVcvarsEnvironment(const QString &arch, const QString &scriptPath,
                              QProcessEnvironment *environment, QString *error,
                              const VcvarsCaptureOptions &options = {});

// The native path of the first folder of a PATH value (";"-separated, parts may be quoted)
// that holds the tool; "" when none does.
QString findToolOnPath(const QString &tool, const QString &pathValue);

// The variables of a `set` printout: "name=value" lines whose name starts with a letter or
// "_"; cmd.exe's per-drive entries ("=C:=C:\\") and banner lines are left out.
QProcessEnvironment parseSetOutput(const QString &printout);
