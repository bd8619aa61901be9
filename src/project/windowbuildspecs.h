#pragma once

// The windows of a project build: one CompilerWindowBuildSpec per window file with its component
// records, and the lines the build output shows about where each window's records came from.
// A window's records come from the designer that shows it (the caller's `live` function, which
// the GUI fills from its canvases); a window no designer holds is read from its saved file. Qt Core
// only, so the build road can gather a project without the GUI.

#include "buildrecords.h"
#include "projectinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ZQ {

// Records of a window taken from an open designer.
struct LiveWindowRecords
{
    bool used = false; // false: the designer does not hold this window; read the file
    bool native = false; // the records come from the native designer (scene positions)
    QList<DesignComponent> records;
    QStringList lines; // what the designer step wrote
};

struct WindowBuildGather
{
    QList<CompilerWindowBuildSpec> windows;
    QList<DesignComponent> components; // every window's records, in window order
    QStringList lines; // for the build output, in order
};

// The records a saved window file gives: included is false when the window is left out of the
// build (missing, unreadable, empty or not JSON; its line says why).
struct SavedWindowRecords
{
    bool included = true;
    QList<DesignComponent> records;
    QStringList lines;
};

// Reads windowFile (relative to projectDir): a .xml window has no records; a .zqwin file, or one
// whose "format" is "zqwin", gives native records (file positions, no defaults yet); any other
// JSON object gives legacy records. A main window file without records says so.
SavedWindowRecords readSavedWindowRecords(const QString &projectDir, const QString &windowFile,
                                          bool isMainWindow);

// The windows of project in the order of ProjectInfo::effectiveWindowFiles. live is asked once
// per window file; it may be empty.
WindowBuildGather
gatherWindowBuildSpecs(const ProjectInfo &project,
                       const std::function<LiveWindowRecords(const QString &windowFile)> &live);

// The canonical form of a window file path (absolute, links resolved); "" when it does not
// exist. The designers' file paths and the project's window files meet in this form.
QString canonicalWindowPath(const QString &path);

} // namespace ZQ
