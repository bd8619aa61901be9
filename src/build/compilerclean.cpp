// Clean: what earlier builds left in the build folders of both platforms and configurations,
// the private build root with the working folders a crashed build left and the shared
// precompiled preambles, the trace files, and the generated-code cache.

#include "apppaths.h"
#include "buildfolder.h"
#include "compiler.h"
#include "mingwdriver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

namespace {

const char *const platforms[] = {"x86", "x64"};
const char *const configurations[] = {"debug", "release"};

bool isFolderLock(const QFileInfo &file)
{
    return file.fileName() == QLatin1String(BuildFolder::folderLockName);
}

// Removes the folder with everything in it; returns how many files went (its lock not counted).
int removeFolderTree(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!isFolderLock(it.fileInfo()) && QFile::remove(it.filePath()))
            ++count;
    }
    QDir(folder).removeRecursively();
    return count;
}

QString busyFolderText(const QString &folder)
{
    return QStringLiteral("编译目录 %1 正被另一个构建使用，已跳过清理")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

int Compiler::removeFilesInFolder(const QString &folder) const
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    // Windows refuses to delete a running program's executable; here the unlink would succeed
    // under the program, so the running ones are left alike.
    QSet<QString> running;
    for (const RunningProgram &program : m_runningPrograms) {
        const QString canonical = QFileInfo(program.executable).canonicalFilePath();
        if (!canonical.isEmpty())
            running.insert(canonical);
    }
    // A program waiting for the wine prefix is about to start from its file.
    for (const PendingRun &run : m_pendingRuns) {
        const QString canonical = QFileInfo(run.executable).canonicalFilePath();
        if (!canonical.isEmpty())
            running.insert(canonical);
    }
    int count = 0;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() || isFolderLock(entry))
            continue; // a link to a folder, or the lock this clean holds
        if (running.contains(entry.canonicalFilePath()))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++count;
    }
    // The object cache is a subfolder that would otherwise keep every object it ever held.
    const QDir cache(dir.filePath(QStringLiteral(".obj_cache")));
    if (cache.exists() && !QFileInfo(cache.path()).isSymLink()) {
        for (const QFileInfo &entry :
             cache.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (QFile::remove(entry.absoluteFilePath()))
                ++count;
        }
    }
    return count;
}

int Compiler::removeFilesInLockedFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return 0;
    // A build of another IDE process may be writing there: its files stay until it ends.
    QString error;
    const std::unique_ptr<QLockFile> lock = BuildFolder::lockFolder(folder, &error);
    if (!lock) {
        emit compileOutput(busyFolderText(folder));
        return 0;
    }
    return removeFilesInFolder(folder);
}

int Compiler::removeProjectBuildFiles(const QString &platform, const QString &configuration)
{
    // Followed through a link, or to a real place outside the project, the removal would delete
    // the user's files elsewhere; the build refuses such a folder, and so does Clean.
    const QString link = BuildFolder::linkOnTheWay(m_projectPath, platform, configuration);
    if (!link.isEmpty()) {
        emit compileOutput(
            QStringLiteral(
                "编译目录 %1 是一个链接，为免删除其他位置的文件，已跳过清理；请删除该链接")
                .arg(QDir::toNativeSeparators(link)));
        return 0;
    }
    const QString folder = BuildFolder::projectFolder(m_projectPath, platform, configuration);
    if (!QFileInfo(folder).isDir())
        return 0;
    QString real;
    if (!BuildFolder::liesInsideProject(m_projectPath, folder, &real)) {
        emit compileOutput(
            QStringLiteral("编译目录 %1 的实际位置 %2 不在项目文件夹内，已跳过清理")
                .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(real)));
        return 0;
    }
    return removeFilesInLockedFolder(folder);
}

void Compiler::cleanBuildOutputs()
{
    emit compileProgress(5, QStringLiteral("清理中... 1/4"));
    emit compileOutput(QStringLiteral("开始清理编译缓存与输出文件..."));
    int count = 0;

    const QString root = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput);
    if (!root.isEmpty()) {
        for (const char *platform : platforms) {
            for (const char *configuration : configurations) {
                count
                    += removeFilesInLockedFolder(root + QLatin1Char('/') + QLatin1String(platform)
                                                 + QLatin1Char('/') + QLatin1String(configuration));
            }
        }
        count += removeFilesInFolder(root);
        // The working folders of MinGW builds go when their build ends; a crashed build
        // leaves its own behind. No build of this controller runs now, but one of another IDE
        // process may: it holds its working folder's lock, and compiles against a shared
        // preamble, so then both stay. Otherwise the shared precompiled preambles go with the
        // runtime objects beside them: the next build starts from nothing.
        bool otherBuildRuns = false;
        const QFileInfoList working = QDir(root).entryInfoList(
            {QStringLiteral("mingw-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &folder : working) {
            if (folder.isSymLink())
                continue;
            QString error;
            const std::unique_ptr<QLockFile> lock
                = BuildFolder::lockFolder(folder.absoluteFilePath(), &error);
            if (!lock) {
                otherBuildRuns = true;
                continue;
            }
            count += removeFolderTree(folder.absoluteFilePath());
        }
        if (otherBuildRuns) {
            emit compileOutput(
                QStringLiteral("另一个构建正在进行，它的编译目录与共享的预编译头已保留"));
        } else {
            const QFileInfoList preambles
                = QDir(root).entryInfoList({QLatin1String(sharedPreamblePattern)},
                                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo &folder : preambles) {
                if (!folder.isSymLink())
                    count += removeFolderTree(folder.absoluteFilePath());
            }
        }
    }

    emit compileProgress(35, QStringLiteral("清理中... 2/4"));
    if (!m_projectPath.isEmpty()) {
        for (const char *platform : platforms) {
            for (const char *configuration : configurations)
                count += removeProjectBuildFiles(QLatin1String(platform),
                                                 QLatin1String(configuration));
        }
    }

    emit compileProgress(65, QStringLiteral("清理中... 3/4"));
    const QString trace = ZQ::privateTempDir(ZQ::PrivateDirKind::Trace);
    if (!trace.isEmpty()) {
        for (const char *name : {"zq_debug_main.cpp", "zq_run_trace.txt", "zq_debug.txt"}) {
            const QFileInfo file(trace + QLatin1Char('/') + QLatin1String(name));
            if ((file.isFile() || file.isSymLink()) && QFile::remove(file.absoluteFilePath()))
                ++count;
        }
    }

    emit compileProgress(90, QStringLiteral("清理中... 4/4"));
    m_generatedCodeCacheValid = false;
    m_cachedCodeHash.clear();
    m_cachedInputsHash.clear();

    emit compileOutput(QStringLiteral("清理完成，共删除 %1 个文件").arg(count));
    emit compileProgress(100, QStringLiteral("清理完成"));
}
