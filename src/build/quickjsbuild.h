#pragma once

// The JavaScript engine (QuickJS-ng, or a single Duktape source in its place) in a build: where
// its header and libraries lie below the engine's root, which of its sources an MSVC build
// compiles with the program, the checks before a build, and the runtime DLLs placed beside a
// program that links the engine's DLL (both drivers). The pipeline decides whether the program
// uses the engine and finds its root; the drivers ask here what to do with it.
//
// Free functions without state: every call reads the root (and the settings file) anew.

#include <QString>
#include <QStringList>

class Compiler;

// The engine as a build sees it.
struct ScriptEngineBuild
{
    bool used = false; // the program needs the engine
    QString root; // canonical; "" when none was found
    bool fromSources = false; // compiled from its C sources, else linked prebuilt
    // Whether anything of the engine goes into the build: used with a root.
    bool active() const { return used && !root.isEmpty(); }
    bool prebuilt() const { return active() && !fromSources; }
    bool compiled() const { return active() && fromSources; }
};

// The include folder for quickjs.h: the first of root/lib, root/dll, the root and root/include
// that holds it; the root when none does.
QString findQuickJsHeaderDir(const QString &root);

// The engine's import or static libraries (native absolute paths, no duplicates). The setting
// DynamicLibraries/quickjsUseDynamic of the settings file ("" for the IDE's) puts root/dll
// first; then root/lib, root/dll; then a broad search of twenty sub-folders that stops at the
// first folder holding a library, so that a root with lib/Debug and lib/Release links one
// engine, not both. Empty when there is none.
QStringList findQuickJsLibrary(const QString &root, const QString &settingsPath = QString());

// Whether the libraries are the engine's DLL import library: a ".dll.lib" or a "/dll/" path, or
// any path outside a "/lib/" folder.
bool quickJsLibraryIsDynamic(const QStringList &libraries);

// The engine's sources below its root: the folder (the root when it holds quickjs.c, else
// root/source), the sources that exist (duktape.c alone when present, else quickjs.c,
// quickjs-libc.c, cutils.c, libunicode.c, libregexp.c, libbf.c) and their objects
// ("qjs_" + base name + ".obj", in the build folder).
struct ScriptEngineSources
{
    QString folder;
    QStringList sources; // folder + "/" + name
    QStringList objects;
    bool duktape = false;
};
ScriptEngineSources scriptEngineSources(const QString &root);

// The batch lines that compile the engine's sources in one cl.exe call: the prefix (the compile
// command and its options, ending with a blank), the header folder, "/TC /c" and "/Fo" per
// source, then the check line. Appended to *script only for an engine compiled from sources
// with at least one source; returns the objects.
QStringList appendScriptEngineCompileLines(QString *script, const QString &prefix,
                                           const ScriptEngineBuild &engine);

// Before any tool runs: a prebuilt engine needs a library (the information line names it in
// *info), an engine from sources needs quickjs.c or duktape.c. False with the Chinese *error.
bool checkScriptEngine(const ScriptEngineBuild &engine, const QString &settingsPath, QString *info,
                       QString *error);

// Copies every DLL of the engine's folders (root/lib/quickjs, root/lib, root/dll, root/runtime,
// the root, root/bin) beside the program, replacing one of the same name; libquickjs.dll is
// copied once more as quickjs.dll. Returns the number of copies made.
int copyScriptEngineDlls(const QString &root, const QString &exeFolder);

// After a good MSVC build: a program without the engine loses quickjs.dll and libquickjs.dll beside
// it; one linking the engine's DLL gets the DLLs of the engine's folders copied there (with
// libquickjs.dll also as quickjs.dll); a static or compiled engine needs nothing.
void finishScriptEngine(Compiler &controller, const ScriptEngineBuild &engine,
                        const QString &exeFolder, const QString &settingsPath);
