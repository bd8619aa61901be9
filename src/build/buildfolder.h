#pragma once

// The build folder of one build: where it lies, what the executable and the main unit are
// called, which files of other layouts are stale, the precompiled-header pair, the main unit
// and the hash files that let the next build skip the tool chain. Every build here is a
// single-file build or a framework split: the fixed runtime and the design in their own units,
// the user's code with the entry in the main unit, so that an edit of user code recompiles the
// main unit alone.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

namespace BuildFolder {

// The code-generation version: part of every hash, so a new translator rebuilds everything.
constexpr int codegenVersion = 1144;
// "\n/*ZQ_CODEGEN_VERSION=1144*/", appended to the source for the content hashes.
QString contentVersionTag();
// "\n//ZQ_CODEGEN_VERSION=1144", appended to the generated program for source.hash.
QString sourceHashVersionTag();

// The decimal textHash of the text's UTF-8 bytes: what every hash file holds.
QString hashText(const QString &text);

// "x64" when empty or unknown, else "x86" or "x64" (any letter case).
QString normalizedPlatform(const QString &platform);
// "debug" or "release" ("release" for anything else).
QString normalizedConfiguration(const QString &configuration);

// project + "/build/" + platform + "/" + configuration, or without a project the user's private
// build folder (ZQ::privateTempDir) + "/" + singleFileFolderName(sourceFile) + "/" + platform +
// "/" + configuration, so that two single files never share (and replace) one program.exe;
// created with its parents. "" with a Chinese *error when it cannot be made or the private folder
// is refused, and for a project when a folder on the way from the project folder is a link or
// the folder's real path lies outside the project folder.
QString prepareFolder(const QString &projectPath, const QString &platform,
                      const QString &configuration, QString *error,
                      const QString &sourceFile = QString(), const QString &sourceText = QString());
// project + "/build/" + platform + "/" + configuration, as it is named (nothing made or checked).
QString projectFolder(const QString &projectPath, const QString &platform,
                      const QString &configuration);
// The first of project + "/build", its platform folder and its configuration folder that is a
// symbolic link; "" when none is.
QString linkOnTheWay(const QString &projectPath, const QString &platform,
                     const QString &configuration);
// True when the real location of the existing `path` lies inside the real project folder;
// `real`, when given, gets that location ("" for a path that does not exist).
bool liesInsideProject(const QString &projectPath, const QString &path, QString *real = nullptr);
// "file-" + 16 hexadecimal digits of the SHA-256 of the cleaned absolute path: the folder of one
// single-file build. A build of text without a file (`sourceFile` empty) gets "text-" and the
// digits of its text's SHA-256, so that two unnamed programs never share a folder.
QString singleFileFolderName(const QString &sourceFile, const QString &sourceText = QString());
// Holds the build folder for one build, from the shortcut's check to the hash files of its end:
// two builds of one folder at once would leave one program's hashes beside the other's
// executable. Null with a Chinese *error when another build (of this or another IDE process)
// holds it; a lock left by a process that has ended is taken over.
// The MinGW driver holds its working folder the same way while it compiles there, so that a
// Clean (of this or another IDE process) leaves that folder and the shared preambles alone.
std::unique_ptr<QLockFile> lockFolder(const QString &folder, QString *error);
// The lock's file in the folder it holds: no build output, never removed by a Clean.
constexpr const char *folderLockName = ".zq_build.lock";
// "program.exe" without a project, else the project folder's name + ".exe".
QString executableName(const QString &projectPath);
// dezu_main.cpp, wx_main.cpp, d2d_main.cpp or main.cpp.
QString mainUnitName(const QString &uiBackend);

// Files of earlier layouts, and without a split those of the split layout, removed before the
// on-disk shortcut.
const QStringList &staleFilesBeforeShortcut(bool split = false);
// Removes the named files of the folder; missing ones are ignored.
void removeFiles(const QString &folder, const QStringList &names);

// Whether source.hash of the folder holds the hash of the program with its version tag and
// the executable is the one the good build recorded in exe.hash (its size and SHA-256): then
// nothing needs compiling.
bool isUnchangedOnDisk(const QString &folder, const QString &exePath, const QString &program);

// Where the units find the precompiled preamble they include as "pch.h". Without one, the
// build folder holds pch.h and pch.cpp (MSVC's place). A shared preamble is the driver's: MinGW
// keeps one per architecture, compiler, flags and preamble outside the build folder, found
// through -I, and the build folder then holds only the preamble's hash.
struct Preamble
{
    QString text; // what the units include; "" when they include none
};

// Removes source.hash and exe.hash (the tools run next), writes user_source.hash, the
// precompiled-header pair when the program's preamble is long enough (with `shared`, only its
// text in shared->text), and the main unit; then
// removes what belongs to other back-ends and layouts, and for "dezu" copies the project's skin
// files (a failed copy is returned in *warnings). False with the Chinese *error when the main unit
// cannot be written.
bool writeSingleFileBuild(const QString &folder, const QString &mainUnitPath,
                          const QString &program, const QString &mergedSource,
                          const QString &uiBackend, const QString &projectPath, QString *error,
                          QStringList *warnings, Preamble *shared = nullptr);

// Whether a framework split is tried for this tool chain and back-end: MinGW splits unless
// DA_ZOR_DISABLE_FRAMEWORK_SPLIT is 1; MSVC only when DA_ZOR_ENABLE_FRAMEWORK_SPLIT is 1 (and the
// disable switch is not); only the "zqwin" and "win32" back-ends.
bool frameworkSplitWanted(bool minGW, const QString &uiBackend);
// Whether framework_split_blocked.hash of the folder holds the program's hash: a split of this
// very program failed in the tool chain before.
bool isFrameworkSplitBlocked(const QString &folder, const QString &program);

// The texts of a split program.
struct FrameworkSplit
{
    bool split = false;
    QString framework; // the program before the entry, user code and section-7 prototypes cut
    QString core; // the framework without CreateControls
    QString controls; // CreateControls, trimmed; "" when the program has none between its markers
    QString userCode; // "// User-defined functions" up to the handler declarations
    QString entry; // the user code followed by the program entry
};
// Cuts the program: at the line of the wide entry point, then CreateControls between its
// markers, then the user code and the user-function prototypes (`userPrototypes`, as the
// program's forward-declaration section holds them). split is false when there is no entry line.
FrameworkSplit splitFrameworkProgram(const QString &program, const QString &userPrototypes);

// Writes a split build: user_source.hash, the precompiled-header pair (or the shared preamble's
// text), the guarantee and declarations headers, the core and controls units, the four framework
// hash files and the main unit, removes the block file and what belongs to other back-ends and
// layouts. With a precompiled preamble the core is cut once more (frameworkruntimesplit.h):
// generated_framework_runtime.cpp with framework_runtime.hash, and the header
// generated_framework_runtime.h that the design part in generated_framework.cpp includes; the
// core's hash then covers the runtime as well. `addControlIds`
// appends the main window's control identifiers and handle externs to the guarantee header;
// `runtimeText` is the support-library runtime. False with the Chinese *error when a file
// cannot be written.
bool writeFrameworkSplitBuild(const QString &folder, const QString &mainUnitPath,
                              const QString &program, const FrameworkSplit &parts,
                              const QString &mergedSource, const QString &userPrototypes,
                              const QString &runtimeText,
                              const std::function<void(QString &)> &addControlIds,
                              const QString &uiBackend, const QString &projectPath, QString *error,
                              QStringList *warnings, Preamble *shared = nullptr);

// After a split build failed in the tool chain: blocks the split for this program, removes the
// split files and objects, and rewrites the main unit as the whole program. False when the main
// unit cannot be written.
bool writeSplitFallback(const QString &folder, const QString &mainUnitPath, const QString &program);

// The files of a good build: .zq_code_hash, .zq_inputs_hash, .zq_codegen_version beside the
// executable, exe.hash (the executable's size and SHA-256) and source.hash. A file that cannot be
// written is skipped: the next build then only does more work.
void writeGoodBuildFiles(const QString &folder, const QString &exePath, const QString &contentHash,
                         const QString &normalizedHash, const QString &inputsHash,
                         const QString &program);

} // namespace BuildFolder
