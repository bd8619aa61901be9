#pragma once

// What the tests of the project tree's actions, menus and file commands share: projects made
// through the project model, tree nodes found as a user reads them, the entries of a built menu,
// and recorders for what the tree hands to the desktop (URLs, the file manager, started
// programs). Include "moc_projecttreetesting.cpp" once at the end of the test source.

#include "codeeditor.h"
#include "filemanager.h"
#include "mainwindow.h"
#include "projectinfo.h"
#include "projecttree.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace ZQTest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The bytes of a file; "<unreadable>" when it cannot be read.
inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The code tab showing exactly `path`, or null.
inline CodeEditor *codeTabOf(const QTabWidget *tabs, const QString &path)
{
    for (int i = 0; i < tabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(tabs->widget(i));
        if (editor && editor->filePath() == path)
            return editor;
    }
    return nullptr;
}

inline ZQ::ProjectInfo treeTestProject(const QString &folder, const QString &name,
                                       const QString &backend = QStringLiteral("win32"))
{
    ZQ::ProjectInfo info;
    info.name = name;
    info.path = folder + QLatin1Char('/') + name;
    info.uiBackend = backend;
    return info;
}

// The root of the project in `folder`.
inline QTreeWidgetItem *treeRoot(QTreeWidget *tree, const QString &folder)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, ProjectTree::PathRole).toString() == folder)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// The node below `root` along the texts ("源代码", "main.zc").
inline QTreeWidgetItem *treeNode(QTreeWidgetItem *root, const QStringList &texts)
{
    QTreeWidgetItem *item = root;
    for (const QString &text : texts) {
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; item && i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == text) {
                next = item->child(i);
                break;
            }
        }
        item = next;
    }
    return item;
}

// The entry texts of a menu, sub-menus by their titles, separators left out.
inline QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// The entry along the path of texts ("构建", "编译"), or null.
inline QAction *menuPath(QMenu *menu, const QStringList &path)
{
    QAction *found = nullptr;
    for (const QString &text : path) {
        if (!menu)
            return nullptr;
        found = nullptr;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->text() == text) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        menu = found->menu();
    }
    return found;
}

// Every "file" URL the desktop is asked to open while it lives.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// The files shown in the file manager while it lives.
class FileManagerRecorder final : public ZQ::FileManagerBackend
{
public:
    FileManagerRecorder() { m_previous = ZQ::setFileManagerBackend(this); }
    ~FileManagerRecorder() override { ZQ::setFileManagerBackend(m_previous); }
    QStringList shown; // file URIs
    bool showItem(const QString &fileUri) override
    {
        shown << fileUri;
        return true;
    }
    bool openFolder(const QUrl &) override { return true; }

private:
    ZQ::FileManagerBackend *m_previous = nullptr;
};

// The programs the window starts detached while it lives: "program|arguments|folder".
class StartRecorder
{
public:
    StartRecorder()
    {
        MainWindow::setDetachedStarterForTests(
            [this](const QString &program, const QStringList &arguments, const QString &folder) {
                started << program + QLatin1Char('|') + arguments.join(QLatin1Char(' '))
                        + QLatin1Char('|') + folder;
            });
    }
    ~StartRecorder() { MainWindow::setDetachedStarterForTests(nullptr); }
    QStringList started;
};

} // namespace ZQTest
