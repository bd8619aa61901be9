#pragma once

// File and folder helpers of the support-library loader.

#include "sourcetext.h"

#include <QJsonDocument>
#include <QSet>
#include <QString>
#include <QStringList>

// A file's text decoded as UTF-8 without a leading byte-order mark; empty when the file cannot
// be read (see ZQ::readRegularFile: regular files only, within the size cap). Line breaks are
// kept as they are.
QString readUtf8TextFile(const QString &path);

// The path of `entry` below the library folder `folder`, cleaned; empty when the entry climbs
// out of the folder. The test is made on the cleaned text and, for files on disk that exist, again
// on the resolved real paths, so that neither "../" nor a link can reach a file elsewhere.
// Backslashes count as separators (library.json is written on Windows).
QString containedLibraryPath(const QString &folder, const QString &entry);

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
