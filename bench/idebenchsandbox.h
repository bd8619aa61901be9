#pragma once

// The folders of a benchmark of the IDE's window: the application folder and the per-user
// folders in a temporary folder, and the changelog's welcome skipped.

#include "apppaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class Sandbox
{
public:
    Sandbox()
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(m_root.filePath(QString::fromLatin1(name))));
        QDir().mkpath(m_root.filePath(QStringLiteral("app")));
        ZQ::setApplicationDirPathForTests(m_root.filePath(QStringLiteral("app")));
        qputenv("DA_ZOR_SKIP_CHANGELOG_WELCOME", "1");
    }
    ~Sandbox() { ZQ::setApplicationDirPathForTests(QString()); }
    QString path(const QString &name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
};

} // namespace
