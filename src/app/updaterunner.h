#pragma once
// The update runner: the program started by the self-updater with "--apply-update" puts the
// downloaded package in place of the installation and starts the new executable.

#include <QString>

namespace ZQ {

// Installs package into installDir and starts the new program; returns the process's exit code
// (0 when the new program was started, else 1 after a box with the reason). With a display it
// shows a small window with the step under way, else it writes the steps to standard error.
int runUpdateRunner(const QString &package, const QString &installDir, const QString &exe);

} // namespace ZQ
