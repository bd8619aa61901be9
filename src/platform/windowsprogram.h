#pragma once

// Starting a built Windows program. On Windows the executable runs as it is; elsewhere it runs
// under wine (inside a virtual X server when there is no display), in a prefix of its own, with
// wine's own diagnostics silenced so that the program's output is what the user sees.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ZQPlatform {

struct ProgramLaunch
{
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

// The wine prefix used when none is given: $ZQ_WINEPREFIX, else a folder in the user's data.
QString defaultWinePrefix();

// How to start exe with args. winePrefix is ignored on Windows; empty means defaultWinePrefix().
// Off Windows the launch starts a new session, so killProcessTree on its pid ends the program,
// wine's helpers and the virtual X server together.
ProgramLaunch windowsProgramLaunch(const QString &exe, const QStringList &args,
                                   const QProcessEnvironment &base,
                                   const QString &winePrefix = QString());

// Creates the wine prefix once (a lock file keeps concurrent callers from creating it twice).
// Returns true at once when a finished prefix exists (its stamp, winePrefixStamp, is written
// after a complete boot and the program settings: the Windows font families Chinese programs
// ask for mapped to the host's CJK font); a prefix left unfinished by an interrupted boot is
// removed and made again, one stamped before the settings existed only gets them. Programs run
// in it with a Chinese locale (code page 936) where the host has zh_CN.UTF-8. On failure sets
// *error to a Chinese message.
bool ensureWinePrefix(const QString &winePrefix, QString *error, int timeoutMs = 180000);
// The file that marks a prefix as completely made; empty prefix means defaultWinePrefix().
QString winePrefixStamp(const QString &winePrefix);

// The machine a PE executable is built for, read from its headers.
enum class PeMachine { Unknown, X86, X64 };
PeMachine peMachine(const QString &exe);

// Whether this host can run 32-bit x86 programs. Off Windows that needs wine's 32-bit loader,
// which some kernels cannot execute at all (no 32-bit support); 64-bit programs then still run
// through wine's 64-bit loader. Probed once per process.
bool hostRunsX86Programs();

// Names of the host tools a launch needs that are not on PATH (empty on Windows).
QStringList missingLaunchTools();

// Ends the process with this id and everything it started.
void killProcessTree(qint64 pid);

} // namespace ZQPlatform
