#pragma once

// Files the main-window tests put on disk: the folders on the way are made.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace ZQTest {

// Writes `content` to `path`; the path, or "" when it could not be written.
inline QString writeTestFile(const QString &path, const QByteArray &content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

} // namespace ZQTest
