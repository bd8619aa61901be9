#pragma once

// Load-time and build-time assembly of the support libraries' runtime C++ text.

#include "stdlibrecords.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Marker lines around each prepended file inside a runtime text.
QString runtimePrependBeginMarker(const QString &entry);
QString runtimePrependEndMarker(const QString &entry);

// Puts the files named in info.runtimePrepend, read relative to `folder` and fixed up, in front
// of info.runtimeCode. Entries that resolve outside `folder` are refused with a warning.
void prependRuntimeSources(const QString &folder, StdlibLibraryInfo &info);

// Refills info.runtimeSymbols with the ZQ_ names the runtime text defines or calls.
void collectRuntimeSymbols(StdlibLibraryInfo &info);

// Removes every prepended block of `entry` (with the empty lines after it).
QString removeRuntimePrependBlock(const QString &text, const QString &entry);

// Build-specific edits of one library's runtime text (sources another section already carries,
// functions the generated framework defines).
QString adjustRuntimeForBuild(const QString &text, const QSet<QString> &used,
                              const QString &libraryName);

// The order of the runtime sections of a build.
const QStringList &runtimeModuleOrder();

// One library's section of the runtime text: the banner, then `runtimeText`.
QString runtimeSection(const StdlibLibraryInfo &info, const QString &runtimeText);
