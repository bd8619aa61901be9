#pragma once

// Fixed Windows paths ("C:/Program Files/...", the value of ProgramFiles(x86)) as this host sees
// them. On Windows they are used as they are. Elsewhere there is no drive C: the paths lie below
// a folder that tests set (where they plant Visual Studio scripts and SDK folders), and without
// one they name nothing.

#include <QString>

namespace ZQPlatform {

// The path on this host: unchanged on Windows; elsewhere a path on the drive C: ("C:/" or
// "C:\", any letter case) below the folder set for tests, "" when none is set; a path that is
// not on C: is returned unchanged.
QString hostWindowsPath(const QString &windowsPath);

// The folder that stands for "C:/" off Windows; "" restores the real root (nothing, off Windows).
void setWindowsRootForTests(const QString &folder);

} // namespace ZQPlatform
