#pragma once
// What the IDE's command line asks for: the update runner (the self-updater restarts the program
// with "--apply-update <package> <installation folder> <executable>") or a project, source or
// design file to open once the window is shown.

#include <QString>
#include <QStringList>

namespace ZQ {

struct StartupArguments
{
    bool applyUpdate = false;
    QString updatePackage;
    QString installDir;
    QString executable;
    // The absolute path of the first argument naming an existing ".zqproj", ".zc" or ".zui"
    // file (suffix in any case, separators of either kind, blanks around it); empty when none.
    QString openPath;
};

// arguments as QCoreApplication::arguments() gives them, the program first. "--apply-update"
// counts only with three values after it; otherwise it is one more argument that names no file.
StartupArguments scanStartupArguments(const QStringList &arguments);

} // namespace ZQ
