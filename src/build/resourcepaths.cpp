#include "resourcepaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString existingPath(const QFileInfo &info)
{
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QString resolveResourcePath(const QString &path, const QString &projectPath)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(trimmed)) {
        const QFileInfo info(trimmed);
        return info.exists() ? existingPath(info) : QString();
    }
    QStringList bases;
    if (!projectPath.isEmpty()) {
        const QFileInfo project(projectPath);
        bases << (project.isDir() ? project.absoluteFilePath() : project.absolutePath());
    }
    bases << QDir::currentPath();
    for (const QString &base : qAsConst(bases)) {
        const QFileInfo info(QDir(base).filePath(trimmed));
        if (info.exists())
            return existingPath(info);
    }
    return QString();
}

QString resourceNameHash(const QString &key)
{
    quint64 h = Q_UINT64_C(1469598103934665603);
    const QByteArray bytes = key.toUtf8();
    for (const char c : bytes) {
        h ^= quint64(quint8(c));
        h *= Q_UINT64_C(1099511628211);
    }
    return QString::number(h, 16);
}

QString projectResourceName(const QString &relativePath)
{
    const QString key
        = (QStringLiteral(":/") + relativePath).normalized(QString::NormalizationForm_KC).toLower();
    return QStringLiteral("ZQRES_") + resourceNameHash(key);
}
