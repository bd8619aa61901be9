#pragma once

// The sandbox of one benchmark of the IDE's window: a temporary application folder and
// per-user folders, with the change log's welcome note kept shut.

#include "apppaths.h"
#include "projectinfo.h"
#include "projectmanager.h"
#include "toolchainname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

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

// The project Demo (Win32 windows) in `folder`: main.zc and `sources` - 1 more code files
// "source/模块<n>.zc" with the text `sourceText` gives for n, 主窗口 and `windows` - 1 more windows
// "窗口<n>" with their code files. The project file's path, or empty when a part was not made.
inline QString makeDemoProject(const QString &folder, int sources, int windows,
                               const std::function<QString(int)> &sourceText)
{
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("Demo");
    info.path = folder;
    info.targetPlatform = QStringLiteral("x64");
    info.uiBackend = QStringLiteral("win32");
    info.unicode = true;
    info.compiler = ZQPlatform::defaultToolChainName();
    info.version = QStringLiteral("1.0.0");
    ProjectManager manager;
    if (!manager.createProject(info))
        return QString();
    for (int i = 1; i < sources; ++i) {
        const QString relative = QStringLiteral("source/模块%1.zc").arg(i);
        QFile file(folder + QLatin1Char('/') + relative);
        if (!file.open(QIODevice::WriteOnly) || file.write(sourceText(i).toUtf8()) < 0)
            return QString();
        file.close();
        manager.addFile(relative);
    }
    for (int i = 1; i < windows; ++i)
        manager.addNewWindow(QStringLiteral("窗口%1").arg(i));
    manager.saveProject();
    return folder + QStringLiteral("/Demo.zqproj");
}
