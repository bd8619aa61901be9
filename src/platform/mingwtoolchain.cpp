/*
 * Translates an architecture name into the executable names of the MinGW compiler and resource
 * compiler and searches for both.
 */
#include "mingwtoolchain.h"

#include <QStandardPaths>

namespace ZQPlatform {

namespace {
// Letter case is ignored; any other name, an empty one included, is treated as x64 by the callers.
bool isX86(const QString &arch)
{
    return arch.compare(QLatin1String("x86"), Qt::CaseInsensitive) == 0
           || arch.compare(QLatin1String("win32"), Qt::CaseInsensitive) == 0;
}

QString findTool(const QString &name, const QStringList &extraDirs)
{
    // A hit in these folders wins over PATH. The check is needed because findExecutable searches
    // PATH itself when given an empty list.
    if (!extraDirs.isEmpty()) {
        const QString found = QStandardPaths::findExecutable(name, extraDirs);
        if (!found.isEmpty())
            return found;
    }
    return QStandardPaths::findExecutable(name);
}
} // namespace

QString mingwCompilerName(const QString &arch)
{
#ifdef Q_OS_WIN
    Q_UNUSED(arch);
    return QStringLiteral("g++.exe");
#else
    return isX86(arch) ? QStringLiteral("i686-w64-mingw32-g++-posix")
                       : QStringLiteral("x86_64-w64-mingw32-g++-posix");
#endif
}

QString mingwResourceCompilerName(const QString &arch)
{
#ifdef Q_OS_WIN
    Q_UNUSED(arch);
    return QStringLiteral("windres.exe");
#else
    return isX86(arch) ? QStringLiteral("i686-w64-mingw32-windres")
                       : QStringLiteral("x86_64-w64-mingw32-windres");
#endif
}

MingwTools findMingwTools(const QString &arch, const QStringList &extraDirs)
{
    MingwTools tools;
    // Stores the normalised name, so "Win32" is reported as "x86".
    tools.arch = isX86(arch) ? QStringLiteral("x86") : QStringLiteral("x64");
    // The two tools are searched independently, so one may come from extraDirs and the other from
    // PATH.
    tools.compiler = findTool(mingwCompilerName(arch), extraDirs);
    tools.resourceCompiler = findTool(mingwResourceCompilerName(arch), extraDirs);
    return tools;
}

QStringList mingwBaseFlags()
{
    return {QStringLiteral("-municode"), QStringLiteral("-static")};
}

} // namespace ZQPlatform
