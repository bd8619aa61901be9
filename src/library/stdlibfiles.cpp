#include "stdlibfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString readUtf8TextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(stripUtf8Bom(file.readAll()));
}

bool readJsonFile(const QString &path, QJsonDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QJsonParseError error;
    doc = QJsonDocument::fromJson(stripUtf8Bom(file.readAll()), &error);
    return error.error == QJsonParseError::NoError;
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
            const QRegularExpressionMatch m = blockOpening.match(line);
            if (m.hasMatch())
                names.insert(m.captured(2).trimmed());
        }
    }
    return names;
}
