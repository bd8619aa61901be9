#pragma once

// Where the script engine of a program that uses JS引擎类 or JS_ES引擎类 comes from: the folder
// the build request sets, a folder beside the IDE, one beside the project, the IDE's own engine
// folder toolchain/quickjs, or the engine files the IDE carries. A candidate counts when it
// holds the engine's header (quickjs.h, or duktape.h: a Duktape source stands in for QuickJS)
// and its C sources or a library the tool chain links. Free functions on folders; the build
// controller reports the lines and the error.

#include <QString>
#include <QStringList>

#include <functional>

struct ScriptEngineRootQuery
{
    QString setting; // the request's engine folder; "" when unset
    QString appFolder; // the IDE's folder
    QString projectPath; // "" for a build without a project
    bool jsEsOnly = false; // the program uses JS_ES引擎类 and not JS引擎类
    bool minGW = true; // else MSVC
    QString platform; // "x86" or "x64": a MinGW root may keep a library folder per architecture
    QString settingsPath; // the settings file the MSVC library search reads; "" for the IDE's
    // The folder of the engine files the IDE carries, copied out ("" when there are none).
    std::function<QString()> carriedEngine;
};

struct ScriptEngineRoot
{
    bool ok = false;
    QString root; // canonical; "" when the build fails
    bool fromSources = false; // compiled from its C sources, else linked from a library
    QStringList output; // the lines that tell the choice
    QString error; // when !ok
};

// Whether folder itself holds quickjs.h or duktape.h.
bool holdsScriptEngineHeader(const QString &folder);

// The folder whose libraries a MinGW build of the platform ("x86" or "x64") links in library
// mode: root/lib/<arch>, else root/lib, else root/dll (each when it exists), else the root.
QString mingwScriptEngineLibraryFolder(const QString &root, const QString &platform);

// Whether root holds MinGW archives per architecture (lib/x86 or lib/x64 with a *.a), as the
// engine folder the IDE builds does: a MinGW build of either script class links from it, so the
// rules for a prebuilt JS_ES engine (quickjs.h and qjs.lib in lib/ or dll/) do not apply.
bool holdsArchitectureLibraries(const QString &root);

// Whether root holds the engine's header where a build looks for it.
bool hasScriptEngineHeader(const QString &root, bool jsEsOnly);

// Whether candidate is a usable engine folder; on acceptance *root is its canonical path and
// *fromSources tells source mode (C sources compiled with the program) from library mode.
bool tryScriptEngineRoot(const QString &candidate, const ScriptEngineRootQuery &query,
                         QString *root, bool *fromSources);

// The candidates in their order, the first accepted one winning, and in library mode the check
// that the tool chain finds a library to link.
ScriptEngineRoot resolveScriptEngineRoot(const ScriptEngineRootQuery &query);
