#pragma once

// The batch mode of an MSVC build: the whole build written as "compile.bat" in the build folder
// (environment set-up through setenv.bat or a Visual Studio script, the resource compile, the
// kit's sources, the parts whose gates say so, each followed by the copy of its hash file over
// its built-hash file, and the link) and run through cmd.exe.

#include "msvcplan.h"

#include <QString>

class Compiler;

// The script's text, lines ending in "\n", for the plan's layout: a single file with or without
// the precompiled header, or the framework split with or without it and its controls part.
QString msvcBatchScript(const MsvcBuildPlan &plan);

// "compile.bat" of the folder replaced by the text unless it holds that text already (its time
// stamp then stays). False when it cannot be written.
bool writeMsvcBatchScript(const QString &buildFolder, const QString &text);

// "link_opts.rsp" of the build folder: the effective linker options, one per line. False when it
// cannot be written.
bool writeMsvcResponseFile(const MsvcBuildPlan &plan);
