#pragma once

// File and folder helpers of the support-library loader.

#include "sourcetext.h"

#include <QJsonDocument>
#include <QSet>
#include <QString>
#include <QStringList>

// A file's text decoded as UTF-8 without a leading byte-order mark; empty when the file cannot
// be opened. Line breaks are kept as they are.
QString readUtf8TextFile(const QString &path);

// Reads a JSON file (a leading byte-order mark is skipped); false when it cannot be opened or
// parsed.
bool readJsonFile(const QString &path, QJsonDocument &doc);

// Appends the cleaned, absolute form of `path` to `list` when it names an existing folder that
// is not in `seen` yet.
void addStdlibDirectoryCandidate(const QString &path, QStringList &list, QSet<QString> &seen);

// The block names that the project's ".zt" files declare ("名字 {" at the start of a line).
QSet<QString> collectZtTypeNames(const QString &projectDir);

// Registers the resource modules shipped in the program (":/stdlib/<key>"); once per process.
void ensureStdlibResources();
