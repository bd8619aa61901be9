#pragma once

// Comparing file paths the way the file system does: a Windows or macOS volume treats a.zc and
// A.zc as one file, a Linux one as two. Every place that asks "is this the same file?" (an open
// tab, a project's files, the project tree) uses this one rule, so two files never share a tab.

#include <QString>

namespace ZQ {

// Case sensitivity of file names on the file systems this program runs on.
Qt::CaseSensitivity fileNameCaseSensitivity();

// True when both paths name the same file: made absolute, cleaned, then compared with
// fileNameCaseSensitivity(). Links are not resolved (the files need not exist). Two empty paths
// are not the same file.
bool sameFilePath(const QString &a, const QString &b);

} // namespace ZQ
