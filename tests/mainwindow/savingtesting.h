#pragma once

// Helpers of the saving, closing and window-settings tests: projects made through the project
// model, code tabs as the editor holds them, files read back, and a private folder for the save
// trace.

#include "codeeditor.h"
#include "projectinfo.h"
#include "projectmanager.h"
#include "toolchainname.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace ZQTest {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Every file below root with its contents, so that a test can tell that nothing was written.
inline QMap<QString, QByteArray> folderContents(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readBytes(path));
    }
    return files;
}

// A new project made by the model as the new-project dialog's record makes it; it is the
// active project afterwards.
inline bool createProject(ProjectManager *model, const QString &name, const QString &path,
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
    return model->createProject(info);
}

// A code tab as opening a file leaves it: the editor with its path and text, then modified or
// not as the user's typing left it.
inline CodeEditor *addCodeTab(QTabWidget *tabs, const QString &path, const QString &text,
                              bool modified)
{
    auto *editor = new CodeEditor;
    editor->setFilePath(path);
    editor->setPlainText(text);
    editor->document()->setModified(modified);
    tabs->addTab(editor, path.isEmpty() ? QStringLiteral("未命名") : QFileInfo(path).fileName());
    return editor;
}

// The save trace goes to the user's runtime folder: while this lives, a private one of the
// test's.
class RuntimeFolder
{
public:
    RuntimeFolder()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(m_folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
    }
    ~RuntimeFolder()
    {
        if (m_wasSet)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace ZQTest
