#pragma once

// The options of cl.exe and link.exe in an MSVC build and the environment the tools run in.
// The direct single-file compile, the stepwise compile and the batch script all rest on the
// same decisions made here: one linker option text per build, the compiler option lists, and
// INCLUDE, LIB and PATH for the tool-chain folder or an installed Visual Studio.

#include "vcvarscapture.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct MsvcOptionInputs
{
    bool debug = false;
    QString platform; // "x86" for 32-bit, anything else 64-bit
    QString arch() const;
    QString toolchainRoot; // "" unless the tool-chain folder is used
    QStringList extraLibraryFolders; // of the library check
    QString uiBackend;
    // The support libraries the program uses.
    QStringList linkLibraries; // names without ".lib"
    QStringList includeFolders;
    QStringList libraryFolders;
    QStringList libraryFiles;
    // The UI back-ends' and the layout kit's folders ("" when not found).
    QString duilibInclude;
    QString duilibLibrary;
    bool duilibDll = false;
    QString wxFolder;
    QString wxInclude;
    QString wxIncludeMsvc;
    QString layoutKitFolder;
    QStringList layoutKitSources;
    // The script engine: its root for the precompiled header's include folder, and the pieces
    // the engine's own steps hand in (header folder, sources built with the program, prebuilt
    // libraries).
    bool usesScriptEngine = false;
    QString scriptEngineRoot;
    QString engineHeaderFolder;
    QStringList engineSources;
    QStringList engineLibraries;
    // The direct compile's files.
    QString exePath;
    QString mainSource;
    QString resourceObject; // "" for none
};

// "/LIBPATH:"<folder>" " for the tool-chain folder's three library folders (then the extra
// ones when withExtra); "" outside tool-chain-folder mode.
QString msvcToolchainLibraryText(const MsvcOptionInputs &in, bool withExtra);
// The linker option text; DA_ZOR_DISABLE_INCREMENTAL_LINK=1 turns incremental linking off and,
// in a release build, unreferenced-code removal on.
QString msvcLinkerOptionText(const MsvcOptionInputs &in);
// The option text without the tool-chain folder's three library folders (LIB names them).
QString msvcEffectiveLinkerOptions(const MsvcOptionInputs &in);
// The arguments of the direct single-file compile and link.
QStringList msvcDirectArguments(const MsvcOptionInputs &in);

struct MsvcStepwiseOptions
{
    QStringList base;
    QStringList kit; // base with the layout kit
    QStringList part; // kit with Duilib's folder and options
    QStringList precompiledHeader; // the precompiled header's
    QStringList partWithoutPch; // part with the engine's header folder (engineHeaderFolder)
};
MsvcStepwiseOptions msvcStepwiseOptions(const MsvcOptionInputs &in);

// The tool-chain folder's environment, from the IDE's: CL and _CL_ removed, INCLUDE, LIB and
// PATH on the folder.
QProcessEnvironment msvcToolchainEnvironment(const MsvcOptionInputs &in,
                                             const QProcessEnvironment &system);

// The paths of the tools in the tool-chain folder; rc.exe falls back on bin/x64.
QString msvcToolchainTool(const MsvcOptionInputs &in, const QString &tool);

struct VisualStudioTools
{
    QProcessEnvironment environment;
    QString compiler; // "" when cl.exe is not on its PATH
    QString linker;
    QString resourceCompiler;
};
// The installed Visual Studio's environment for the build: captured from the setup script, CL
// and _CL_ removed, INCLUDE and LIB extended, the tools found on its PATH. False with *error
// set when the capture fails.
bool msvcVisualStudioEnvironment(const MsvcOptionInputs &in, const QString &setupScript,
                                 VisualStudioTools *tools, QString *error,
                                 const VcvarsCaptureOptions &capture = {});
