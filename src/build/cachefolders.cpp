#include "cachefolders.h"

#include "savefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QDateTime usedAt(const QString &folder)
{
    return QFileInfo(folder + QStringLiteral("/.used")).lastModified();
}

} // namespace

void markCacheFolderUsed(const QString &folder)
{
    ZQ::saveFileWhole(folder + QStringLiteral("/.used"), QByteArray());
}

void pruneCacheFolders(const QString &root, const QString &pattern, const QString &inUse, int keep)
{
    const QDateTime recent = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QDir dir(root);
    QStringList folders;
    for (const QFileInfo &folder :
         dir.entryInfoList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!folder.isSymLink() && folder.absoluteFilePath() != inUse)
            folders << folder.absoluteFilePath();
    }
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return usedAt(a) > usedAt(b); });
    for (int i = keep - 1; i < folders.size(); ++i) {
        if (usedAt(folders.at(i)) < recent)
            QDir(folders.at(i)).removeRecursively();
    }
}
