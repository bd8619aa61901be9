#pragma once

// The hash files, built-hash files and object cache behind the part gates of a split build, and
// the gates themselves. A part's hash file ("<name>.hash") fingerprints its current input, its
// built-hash file ("<name>_built.hash") the input that last compiled; a part compiles again when
// its object is missing or the two differ. Both tool-chain drivers use these; they differ only
// in the suffix of their objects (".obj" for MSVC, ".o" for MinGW).
//
// Worker thread of the build controller only; no state is kept.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace BuildHashFiles {

// The file's content as UTF-8, trimmed; "" when it cannot be read.
QString readTextFileTrimmed(const QString &path);
// The same for folder + "/" + name.
QString readTextFileInDir(const QString &folder, const QString &name);
// The decimal textHash of the file's bytes ("0" for an empty file); "" when it cannot be read.
QString fileContentHash(const QString &path);
// The decimal hash of a text's UTF-16 code units (h * 31 + unit from 0, modulo 2^32): the
// fingerprint of texts the gates compose themselves.
QString textFingerprint(const QString &text);

// After a good compile: copies the hash file over the built-hash file. Nothing happens when the
// hash file is missing; failures are not reported (the next build only compiles again).
void markStepBuilt(const QString &folder, const QString &hashName, const QString &builtName);

// cacheFolder + "/" + tag + "_" + hash + ".obj"; "" when the hash is empty.
QString objectCachePath(const QString &cacheFolder, const QString &tag, const QString &hash);
// Never overwrites: true when the target exists already; false when the source is empty or no
// file; otherwise whether the copy succeeded.
bool copyFileIfTargetMissing(const QString &target, const QString &source);
// Objects the cache keeps per tag: every core or controls hash a project ever had would gain
// one, so the oldest beyond this many go.
constexpr int cachedObjectsPerTag = 8;
// Copies a freshly compiled object into the cache under its tag and hash (replacing an entry of
// the same name) and removes the oldest entries of the tag beyond the limit.
void storeCachedObject(const QString &cacheFolder, const QString &tag, const QString &hash,
                       const QString &objectPath);

// Whether the file's first 32768 bytes (after a byte-order mark) hold
// #include "pch.h" or #include <pch.h>, exactly so (also inside a comment).
bool sourceIncludesPch(const QString &path);
// The text with its line-end style, indentation and empty lines taken out: UTF-8 decoded, a
// byte-order mark dropped, each line trimmed, empty lines dropped, joined with "\n".
QString normalizePchSourceText(const QByteArray &content);

// What the build folder's files say its layout is.
struct BuildLayout
{
    bool frameworkSplit = false; // generated_framework.cpp, and main.cpp says so in its head
    bool controlsPart = false; // split, with generated_framework_controls.cpp
    bool runtimePart = false; // split, with generated_framework_runtime.cpp
    bool precompiledHeader = false; // pch.h and pch.cpp, included by every unit
};
BuildLayout detectBuildLayout(const QString &folder);

// What a driver tells the gates about its objects.
struct PartGateOptions
{
    QString objectSuffix = QStringLiteral(".obj"); // ".o" for MinGW
    // The driver's compiler, flags and precompiled preamble in one text: objects compiled under
    // another key are never taken for current, nor taken from a cache.
    QString toolKey;
    // Where runtime and design (core) objects are kept; "" for the build folder's ".obj_cache".
    // A folder shared by every project lets a new project take the runtime it has in common
    // with the others, and the design of another project whose core unit is the same.
    QString sharedCache;
};

// Which parts of a split build must compile, and the fingerprints the gates read or wrote.
struct SplitGates
{
    bool core = false;
    bool controls = false;
    bool runtime = false;
    bool main = false;
    QString coreHash;
    QString controlsHash;
    QString runtimeHash;
    QString mainFingerprint;
    QStringList restored; // the objects taken from a cache instead of a compile
};

// The gates of a split layout, one function for both drivers, with objects named
// framework<suffix>, framework_controls<suffix>, framework_runtime<suffix> and main<suffix>:
// forgets every built-hash when the tool key changed since the last evaluation (a build of the
// other tool chain, or another compiler), creates ".obj_cache", writes a missing part hash from
// its source, and writes framework_main.hash. A core, controls or runtime object that is missing
// or out of date is restored from its cache when the cache holds the object of its hash (the
// part is then marked built): a control moved and moved back, or a runtime another project
// compiled, costs no compile.
SplitGates evaluateSplitGates(const QString &folder, const BuildLayout &layout,
                              const PartGateOptions &options);

// The name a part's object has in a cache: its hash and the tool key in one number.
QString cachedObjectKey(const QString &hash, const QString &toolKey);

// After a good compile of the parts the gates named: marks each one built and keeps the core,
// controls and runtime objects in their caches. A part whose object is missing (its compile
// failed) is left as it was.
void markCompiledParts(const QString &folder, const BuildLayout &layout, const SplitGates &gates,
                       const PartGateOptions &options);

} // namespace BuildHashFiles
