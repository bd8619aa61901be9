#pragma once

// Where the IDE keeps its settings, logs and private working folders. All functions may be called
// from any thread and return paths with "/" separators.
//
// The settings and log folders sit beside the program when that folder can be written, as users
// of a portable installation expect; a program installed read-only keeps them in the user's
// folders instead, so that settings and logs are never silently lost. The choice is made once per
// process and a fallback is logged once.

#include <QString>

namespace ZQ {

// The folder of the running executable.
QString applicationDirPath();

// Makes applicationDirPath() return dir, for tests; "" restores the real folder. Either way the
// folder choices made so far are forgotten.
void setApplicationDirPathForTests(const QString &dir);

// applicationDirPath() + "/conf" when usable (an existing writable folder, or missing in a
// writable application folder), else the per-user configuration folder. Creates nothing.
QString configDirPath();

// configDirPath() + "/zqide.ini": the one settings file of the IDE.
QString settingsIniPath();

// applicationDirPath() + "/log" by the same rule, else the per-user data folder + "/log". It holds
// the debug log, the crash log and the tool-chain error log. Creates nothing.
QString logDirPath();

// The key under which a project path is compared and stored: canonical when the path exists,
// else the cleaned absolute path; a drive letter is upper-cased. "" stays "".
QString normalizeProjectPath(const QString &path);

enum class PrivateDirKind {
    BuildOutput, // builds without a project folder
    Trace, // debug traces
    Update // the self-updater's downloads, its runner copy, lock and log
};

// A folder only the current user can reach: the per-user cache folder + "/zelqora/build" for build
// output (+ "/zelqora/update" for the self-updater), the per-user runtime folder + "/zelqora" for
// traces. Folders it makes get mode 0700; an
// existing "zelqora" or kind folder must be a real directory (not a link) owned by the effective
// user, and a wider mode is cut to 0700. On refusal returns "" and sets *error to a Chinese text.
QString privateTempDir(PrivateDirKind kind, QString *error = nullptr);

} // namespace ZQ
