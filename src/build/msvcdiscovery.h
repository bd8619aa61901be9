#pragma once

// Finding the Microsoft C++ tool chain and the Windows import libraries: the tool-chain folder
// "toolchain" beside the IDE (its setenv.bat and its own bin, include and lib trees) or an
// installed Visual Studio 2022 or 2019 reached through its vcvars script. Free functions
// without state: each reads the file system anew and writes nothing. The fixed Windows paths
// go through ZQPlatform::hostWindowsPath.

#include <QString>
#include <QStringList>

// The environment script for arch ("x86"; anything else is "x64"): the tool-chain folder's
// setenv.bat whatever the architecture, else the first installed vcvars script of the fixed
// candidates; "" when there is none.
QString findToolchainSetupScript(const QString &arch);

// True when the path's file name is "setenv.bat" in any letter case: the tool-chain folder.
bool isSetenvScript(const QString &scriptPath);

// The library folders of the installed Windows SDK ("um" of every version, newest first) and
// then of Visual Studio 2022, 2019 and 2017 (every tool version, newest first), for arch.
QStringList findWindowsLibDirs(const QString &arch);

// The import libraries every program links, in the order their absence is reported.
QStringList defaultWin32ImportLibraries();

// True when the folder holds the library as a regular, visible file; the name gets ".lib"
// unless it ends with it (case-sensitive), and file names compare in any letter case.
bool libraryExistsInFolder(const QString &library, const QString &folder);

// Orders version folder names as dotted numbers (10.0.9600.0 before 10.0.22621.0); parts that
// are not numbers compare as text. True when a comes before b.
bool versionFolderLess(const QString &a, const QString &b);
