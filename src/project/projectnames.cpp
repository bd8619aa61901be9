#include "projectnames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ZQ {

namespace {

bool hasControlCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// True when path is folder itself or lies below it; both are clean absolute paths.
bool isAtOrBelow(const QString &path, const QString &folder)
{
    if (path == folder)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

QString typedNameProblem(const QString &name, TypedNameKind kind)
{
    const QString what = kind == TypedNameKind::Project ? QStringLiteral("项目名称")
        : kind == TypedNameKind::Window                 ? QStringLiteral("窗口名称")
                                                        : QStringLiteral("文件名称");
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("%1不能为空").arg(what);
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return QStringLiteral("%1不能是“.”或“..”").arg(what);
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return QStringLiteral("%1不能包含字符 %2").arg(what, QString(c));
    }
    if (hasControlCharacter(name))
        return QStringLiteral("%1不能包含控制字符").arg(what);
    if (name.endsWith(QLatin1Char('.')) || name.back().isSpace())
        return QStringLiteral("%1不能以点或空格结尾").arg(what);
    return QString();
}

QString typedCodeFileName(const QString &typed, bool withSingleFile)
{
    const QString name = typed.trimmed();
    QStringList suffixes {QStringLiteral(".zc"), QStringLiteral(".zpi"), QStringLiteral(".zt")};
    if (withSingleFile)
        suffixes << QStringLiteral(".zq");
    for (const QString &suffix : suffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name;
    }
    return name + QStringLiteral(".zc");
}

QString typedClassFileName(const QString &className)
{
    const QString name = className.trimmed();
    return name.endsWith(QLatin1String(".zpp"), Qt::CaseInsensitive)
        ? name
        : name + QStringLiteral(".zpp");
}

bool isSafePathSegment(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    return !hasControlCharacter(name);
}

bool isInsideProjectFolder(const QString &projectPath, const QString &path)
{
    if (projectPath.isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(projectPath).absoluteFilePath());
    const QString full
        = QDir::cleanPath(QFileInfo(path).isAbsolute() ? path : root + QLatin1Char('/') + path);
    if (full == root || !isAtOrBelow(full, root))
        return false;
    // The nearest existing folder on the way decides where the entry really lands.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return true;
    QString folder = QFileInfo(full).absolutePath();
    while (!QFileInfo::exists(folder) && isAtOrBelow(folder, root) && folder != root)
        folder = QFileInfo(folder).absolutePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && isAtOrBelow(canonicalFolder, canonicalRoot);
}

} // namespace ZQ
