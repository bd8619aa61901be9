#pragma once

// External DLL libraries: a folder with a commands.json whose commands name a DLL and the text
// command to send it. Generated programs reach such a command through ZQ_Ext_Invoke_CallText,
// whose text (extInvokeRuntimeSource) the emitter puts into every Win32 program.

#include "stdlibrecords.h"

#include <QList>
#include <QString>

struct StdlibRegistry;
class StdlibLoader;

// Loads the library in `folder` (one library). A command named like a registered one is renamed
// to "<display name>.<name>"; an alias that names a registered command or alias is refused. A
// library of the same key is unloaded first. True when at least one command was registered.
bool loadExternalDllLibraries(StdlibRegistry &registry, const QString &folder);

// Removes an external library and its commands. False when the key names no registered library
// or names one that is not external.
bool unloadExternalLibrary(StdlibRegistry &registry, const QString &libraryKey);

// The external libraries, in key order.
QList<StdlibLibraryInfo> externalLibraries(const StdlibRegistry &registry);

// The same on the process-wide registry (StdlibLoader::instance()).
bool loadExternalDllLibraries(const QString &folder);
bool unloadExternalLibrary(const QString &libraryKey);
QList<StdlibLibraryInfo> externalLibraries();

// Makes `loader`'s loadAll use the two loading steps of this file: external DLL libraries and
// the project's .zpi declarations. StdlibLoader::instance() does this on its first use.
void installExternalLoadingSteps(StdlibLoader &loader);

// The C++ text of ZQ_Ext_Invoke_CallText and ZQ_Ext_GetLastError that generated Win32 programs
// carry ("qrc:/runtime/zq_ext_invoke.cpp").
QString extInvokeRuntimeSource();
