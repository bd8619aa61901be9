#pragma once

// The sandbox of one benchmark of the IDE's window: a temporary application folder and
// per-user folders, with the change log's welcome note kept shut.

#include "apppaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class IdeSandbox
{
public:
    IdeSandbox()
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(m_root.filePath(QString::fromLatin1(name))));
        QDir().mkpath(m_root.filePath(QStringLiteral("app")));
        ZQ::setApplicationDirPathForTests(m_root.filePath(QStringLiteral("app")));
        qputenv("DA_ZOR_SKIP_CHANGELOG_WELCOME", "1");
    }
    ~IdeSandbox() { ZQ::setApplicationDirPathForTests(QString()); }
    IdeSandbox(const IdeSandbox &) = delete;
    IdeSandbox &operator=(const IdeSandbox &) = delete;
    QString path(const QString &name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
};
