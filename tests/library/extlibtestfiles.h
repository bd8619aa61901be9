#pragma once

// Writing the small library folders and project files that the external-library and .zpi tests
// build in temporary folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

namespace ExtLibTest {

// Creates the parent folders and writes `content` as it stands (no BOM or line-end changes).
inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
}

} // namespace ExtLibTest
