// Clean: what earlier builds left in the build folders of both platforms and configurations,
// the private build root with the working folders a crashed build left and the shared
// precompiled preambles, the trace files, and the generated-code cache.

#include "apppaths.h"
#include "compiler.h"
#include "mingwdriver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const char *const platforms[] = {"x86", "x64"};
const char *const configurations[] = {"debug", "release"};

// Removes the folder with everything in it; returns how many files went.
int removeFolderTree(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (QFile::remove(it.filePath()))
            ++count;
    }
    QDir(folder).removeRecursively();
    return count;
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
    int count = 0;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            continue; // a link to a folder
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

void Compiler::cleanBuildOutputs()
{
    emit compileProgress(5, QStringLiteral("清理中... 1/4"));
    emit compileOutput(QStringLiteral("开始清理编译缓存与输出文件..."));
    int count = 0;

    const QString root = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput);
    if (!root.isEmpty()) {
        for (const char *platform : platforms) {
            for (const char *configuration : configurations) {
                count += removeFilesInFolder(root + QLatin1Char('/') + QLatin1String(platform)
                                             + QLatin1Char('/') + QLatin1String(configuration));
            }
        }
        count += removeFilesInFolder(root);
        // The working folders of MinGW builds go when their build ends; a crashed build
        // leaves its own behind. No build of this controller runs now. The shared precompiled
        // preambles go with the runtime objects beside them: the next build starts from nothing.
        const QFileInfoList working = QDir(root).entryInfoList(
            {QStringLiteral("mingw-*"), QLatin1String(sharedPreamblePattern)},
            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &folder : working) {
            if (!folder.isSymLink())
                count += removeFolderTree(folder.absoluteFilePath());
        }
    }

    emit compileProgress(35, QStringLiteral("清理中... 2/4"));
    if (!m_projectPath.isEmpty()) {
        for (const char *platform : platforms) {
            for (const char *configuration : configurations) {
                count += removeFilesInFolder(m_projectPath + QStringLiteral("/build/")
                                             + QLatin1String(platform) + QLatin1Char('/')
                                             + QLatin1String(configuration));
            }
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
