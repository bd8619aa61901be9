#pragma once

// Finding the MinGW tool chain. On Windows the driver looks for g++.exe and windres.exe; here the
// same role is played by Debian's cross compilers, whose names carry the target prefix. The
// posix-thread variant of g++ is taken so that std::thread and std::mutex work in built programs.

#include <QString>
#include <QStringList>

namespace ZQPlatform {

struct MingwTools
{
    QString arch;             // "x86" or "x64"
    QString compiler;         // absolute path of g++
    QString resourceCompiler; // absolute path of windres
    bool isValid() const { return !compiler.isEmpty() && !resourceCompiler.isEmpty(); }
};

// The executable names searched for an architecture ("x86" or "x64"; anything else is x64).
QString mingwCompilerName(const QString &arch);
QString mingwResourceCompilerName(const QString &arch);

// Looks in extraDirs first, then on PATH. Missing tools leave their field empty.
MingwTools findMingwTools(const QString &arch, const QStringList &extraDirs = {});

// Flags every MinGW build of a Win32 program needs on this host: no MinGW DLLs at run time and
// the wide entry point. g++ ignores "#pragma comment(lib)", so libraries go as -l flags.
QStringList mingwBaseFlags();

} // namespace ZQPlatform
