#pragma once

// The build folder of one build: where it lies, what the executable and the main unit are
// called, which files of other layouts are stale, the precompiled-header pair, the main unit
// and the hash files that let the next build skip the tool chain. Every build here is a
// single-file build (the framework split is for MSVC only and not written yet), so every file of
// the split layout is stale.

#include <QString>
#include <QStringList>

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
                      const QString &sourceFile = QString());
// "file-" + 16 hexadecimal digits of the SHA-256 of the cleaned absolute path ("file-none"
// for a build without a file): the folder of one single-file build.
QString singleFileFolderName(const QString &sourceFile);
// Holds the build folder for one build, from the shortcut's check to the hash files of its end:
// two builds of one folder at once would leave one program's hashes beside the other's
// executable. Null with a Chinese *error when another build (of this or another IDE process)
// holds it; a lock left by a process that has ended is taken over.
std::unique_ptr<QLockFile> lockFolder(const QString &folder, QString *error);
// "program.exe" without a project, else the project folder's name + ".exe".
QString executableName(const QString &projectPath);
// dezu_main.cpp, wx_main.cpp, d2d_main.cpp or main.cpp.
QString mainUnitName(const QString &uiBackend);

// Files of earlier and of split layouts, removed before the on-disk shortcut.
const QStringList &staleFilesBeforeShortcut();
// Removes the named files of the folder; missing ones are ignored.
void removeFiles(const QString &folder, const QStringList &names);

// Whether source.hash of the folder holds the hash of the program with its version tag and
// the executable is the one the good build recorded in exe.hash (its size and SHA-256): then
// nothing needs compiling.
bool isUnchangedOnDisk(const QString &folder, const QString &exePath, const QString &program);

// Removes source.hash and exe.hash (the tools run next), writes user_source.hash, the
// precompiled-header pair when the program's preamble is long enough, and the main unit; then
// removes what belongs to other back-ends and layouts, and for "dezu" copies the project's skin
// files (a failed copy is returned in *warnings). False with the Chinese *error when the main unit
// cannot be written.
bool writeSingleFileBuild(const QString &folder, const QString &mainUnitPath,
                          const QString &program, const QString &mergedSource,
                          const QString &uiBackend, const QString &projectPath, QString *error,
                          QStringList *warnings);

// The files of a good build: .zq_code_hash, .zq_inputs_hash, .zq_codegen_version beside the
// executable, exe.hash (the executable's size and SHA-256) and source.hash. A file that cannot be
// written is skipped: the next build then only does more work.
void writeGoodBuildFiles(const QString &folder, const QString &exePath, const QString &contentHash,
                         const QString &normalizedHash, const QString &inputsHash,
                         const QString &program);

} // namespace BuildFolder
