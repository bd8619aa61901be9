#pragma once

// The update runner's work, step by step: wait until the IDE has exited, verify the package
// against its signed manifest, unpack it into a staging folder beside the installation, carry
// over what the installation has and the package lacks (settings, logs, the user's own files),
// exchange the staged tree and the installation in one rename, and start the new program.
//
// Until the exchange the installation is not touched, and the exchange leaves either the old or
// the new tree at the installation's path, whole; the old tree is kept as
// "<installation>.previous". Any failure removes the staging folder and leaves the installation
// as it was. Synchronous, on the runner's only thread.

#include <QString>

#include <functional>

namespace ZQ {

// The names of the IDE's program that a package may hold: the current one and the legacy one.
QString currentIdeProgramName();
QString legacyIdeProgramName();

// The files of the updater's private working folder W.
QString updatePackagePath(const QString &workDir); // the downloaded package
QString updateRunnerCopyPath(const QString &workDir); // the runner, a copy of the IDE
QString updateLogPath(const QString &workDir);
QString updateIdeLockPath(const QString &workDir);
// The manifest and its signature beside a package: <package>.manifest, <package>.manifest.sig
// (as the update host serves them).
QString updateManifestPathFor(const QString &package);
QString updateSignaturePathFor(const QString &package);
// Appends one time-stamped line to the update log (created 0600); errors are ignored.
void appendUpdateLog(const QString &workDir, const QString &line);

// The IDE's side of the hand-over: an exclusive lock on W + "/ide.lock", held (by a descriptor
// the runner does not inherit) until the process ends or releaseIdeUpdateLock, with this
// process's id written into the file as the mark of a hand-over (release clears it). Taking it
// again while held is a success.
bool holdIdeUpdateLock(const QString &workDir, QString *error);
void releaseIdeUpdateLock();

// Unpacks the zip or tar archive read from fd into destination (an existing empty folder).
// Refused, as a whole: absolute names, ".." parts, links, devices, FIFOs and sockets.
// onEntry runs after each written entry with its name. False and *error on failure.
bool extractZipArchive(int fd, const QString &destination, QString *error,
                       const std::function<void(const QString &entry)> &onEntry = {});
// The only sub-folder when folder holds exactly one entry and it is a folder, else folder.
QString singleTopFolderOrSelf(const QString &folder);
// The first regular, executable file of the tree named like the current program (case
// ignored); else the last one named like the legacy program; else "".
QString findIdeExecutableInTree(const QString &folder);
// The folder whose content becomes the installation: the unwrapped top folder when it holds the
// program, else the folder of the program found anywhere in the unpack folder; "" when none.
QString locateStagingRoot(const QString &unpackFolder);

class UpdateApplier
{
public:
    // Where a test may stop the applier as a kill would: after the IDE has gone, after the
    // verification, after the first unpacked entry, after the unpack, after the first carried
    // entry, after the carry-over, right after the exchange, before the new program starts.
    enum class Point {
        IdeGone,
        Verified,
        Unpacking,
        Unpacked,
        CarryingOver,
        CarriedOver,
        Exchanged,
        Starting
    };

    struct Options
    {
        QString package;
        QString installDir;
        QString executable; // the installed program, started again after a failed hand-over
        QString workDir; // W: the lock and the log
        QString runningVersion; // the manifest's version must be newer
        int ideWaitMs = 60000;
        // Shown to the user (and logged) as each step begins; may process events.
        std::function<void(const QString &text)> status;
        // Tells the user why the update failed (the runner's critical box), before the installed
        // program is started again.
        std::function<void(const QString &message)> failed;
        // Runs at each point; true stops the applier there without any clean-up.
        std::function<bool(Point point)> stopAt;
        // Starts program detached in folder; the default uses QProcess.
        std::function<bool(const QString &program, const QString &folder)> start;
        // As on a file system that cannot exchange two folders: two renames.
        bool twoRenames = false;
    };

    enum class Outcome { Installed, Failed, Stopped };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message; // the reason of a failure, as the runner's box shows it
        bool handedOver = false; // an IDE handed over (it held the lock, or left its mark)
        QString program; // the program started (the new one, or the old one again)
    };

    explicit UpdateApplier(Options options);
    Result run();

private:
    Options m_options;
};

// Test programs: adjusts the options runUpdateRunner gives its applier (the keys a test program
// trusts are set with setUpdateTrustedKeysForTests). The product never calls it.
void setUpdateRunnerOptionsForTests(std::function<void(UpdateApplier::Options &options)> adjust);

} // namespace ZQ
