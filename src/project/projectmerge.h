#pragma once

// Merges a project's sources into the one text the translator reads: main.zc first, then the
// other ".zc" files, the ".zpp" files and the ".zt" type definitions, each after a boundary
// comment line, with a map from merged lines back to file and line. Plain values in and out:
// the build road calls it on its worker thread.

#include "buildrecords.h"
#include "projectinfo.h"

#include <QMap>
#include <QString>

namespace ZQ {

// The merged text may hold at most this many UTF-16 code units: it keeps the work of the
// 32-bit program within its address space.
constexpr int maxMergedSourceChars = 29360128;

struct ProjectMergeResult
{
    QString text;
    SourceLineMap lineMap;
    QString mainSourceFile; // full path; "" when the project has no ".zc" file
    QString error; // the first limit broken; "" on success
};

// Window code file name ("设置.zc") to window name ("设置") for every window of the project.
QMap<QString, QString> windowCodeFileMap(const ProjectInfo &project);

ProjectMergeResult mergeProjectSources(const ProjectInfo &project);

} // namespace ZQ
