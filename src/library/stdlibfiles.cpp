/*
 * Reads library files as text or JSON, keeps the paths a library names inside its folder, gathers
 * search folders and finds the block names in a project's sources. The functions keep no data
 * between calls; a caller gathering folders passes the same list and set each time. Failure shows
 * only as an empty result, false or an unchanged list, without a reason.
 */
#include "stdlibfiles.h"

#include "filereading.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString readUtf8TextFile(const QString &path)
{
    return ZQ::readUtf8File(path);
}

bool readJsonFile(const QString &path, QJsonDocument &doc)
{
    // A failed read leaves doc untouched, while a failed parse overwrites it with a null document.
    QByteArray bytes;
    if (ZQ::readRegularFile(path, &bytes) != ZQ::FileReadStatus::Ok)
        return false;
    QJsonParseError error;
    doc = QJsonDocument::fromJson(stripUtf8Bom(bytes), &error);
    return error.error == QJsonParseError::NoError;
}

QString containedLibraryPath(const QString &folder, const QString &entry)
{
    const QString base = QDir::cleanPath(folder);
    const QString written = QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test also refuses drive-relative entries such as "C:x", which are not absolute
    // paths.
    if (QDir::isAbsolutePath(written) || (written.size() > 1 && written.at(1) == QLatin1Char(':')))
        return QString();
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + written);
    // The closing slash matters: without it "/lib/ab" would pass as lying below "/lib/a".
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (path != base && !path.startsWith(prefix))
        return QString();
    const bool resource
        = folder.startsWith(QLatin1Char(':')) || folder.startsWith(QLatin1String("qrc:"));
    if (!resource) {
        // canonicalFilePath() is empty for a path that does not exist, so then the text test alone
        // decides.
        const QString realBase = QFileInfo(base).canonicalFilePath();
        const QString realPath = QFileInfo(path).canonicalFilePath();
        if (!realPath.isEmpty() && !realBase.isEmpty() && realPath != realBase
            && !realPath.startsWith(realBase + QLatin1Char('/')))
            return QString();
    }
    return path;
}

void addStdlibDirectoryCandidate(const QString &path, QStringList &list, QSet<QString> &seen)
{
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned.isEmpty())
        return;
    const QString absolute = QFileInfo(cleaned).absoluteFilePath();
    if (seen.contains(absolute) || !QFileInfo(absolute).isDir())
        return;
    seen.insert(absolute);
    list.append(absolute);
}

QSet<QString> collectZtTypeNames(const QString &projectDir)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    static const QRegularExpression blockOpening(
        QStringLiteral("^(\\s*)([\\p{L}_][\\p{L}\\p{N}_]*)\\s*\\{"));
    QSet<QString> names;
    const QStringList files = collectZtSourceFiles(projectDir);
    for (const QString &path : files) {
        // A file that cannot be opened reads as empty and declares nothing.
        const QStringList lines = readUtf8TextFile(path).split(lineBreak);
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")))
                continue;
            // The pattern needs the brace on the same line as the name.
            const QRegularExpressionMatch m = blockOpening.match(line);
            if (m.hasMatch())
                names.insert(m.captured(2).trimmed());
        }
    }
    return names;
}
