#pragma once
// The update runner: the program started by the self-updater with "--apply-update" puts the
// downloaded package in place of the installation and starts the new executable.

#include <QString>

namespace ZQ {

// Installs package into installDir and starts exe; returns the process's exit code.
int runUpdateRunner(const QString &package, const QString &installDir, const QString &exe);

} // namespace ZQ
