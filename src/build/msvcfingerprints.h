#pragma once

// The files of an MSVC build folder that say under which settings its precompiled header and
// objects were compiled: ".pch_dbgfmt" (the debug-information format), ".pch_cxxstd" (the
// language standard) and ".pch_toolchain" (the tool-chain folder, or the Visual Studio script).
// A change of one removes what was compiled under the old value before any gate is read, so that
// the next compile starts afresh instead of linking objects of two settings or two compilers.

#include "hashfiles.h"

#include <QString>

// What ".pch_toolchain" holds: the tool-chain root, or "VCVARS:" and the native canonical path
// of the Visual Studio script.
QString msvcToolchainFingerprint(bool toolchainMode, const QString &toolchainRoot,
                                 const QString &setupScript);

// Compares and rewrites the three files: a new debug format removes the precompiled header; a
// new standard removes it and the objects (under the framework split all of them with their
// built-hashes, else main.obj); a new tool chain, checked whenever the precompiled header or the
// framework split is in use, removes the same.
void refreshMsvcFingerprints(const QString &buildFolder, bool debug,
                             const BuildHashFiles::BuildLayout &layout,
                             const QString &toolchainFingerprint);
