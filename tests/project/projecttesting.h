#pragma once

// Small file helpers shared by the project tests.

#include "projectinfo.h"
#include "toolchainname.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace ZQTest {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Every file below root, as sorted paths relative to root.
inline QStringList fileTree(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The record the new-project dialog hands over.
inline ZQ::ProjectInfo newProjectRecord(const QString &name, const QString &path,
                                        const QString &uiBackend = QStringLiteral("win32"))
{
    ZQ::ProjectInfo info;
    info.name = name;
    info.path = path;
    info.targetPlatform = QStringLiteral("x64");
    info.uiBackend = uiBackend;
    info.unicode = true;
    info.compiler = ZQPlatform::defaultToolChainName();
    info.version = QStringLiteral("1.0.0");
    return info;
}

} // namespace ZQTest
