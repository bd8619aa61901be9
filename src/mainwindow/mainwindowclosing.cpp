// Closing in the main window: the current code tab, the active project, every project, or one
// project named by its folder. Before a project goes, its unsaved code tabs and designs are listed
// in one question; "全部保存" writes them and stops the close when a write fails, so nothing the
// user chose to keep is dropped.

#include "mainwindow.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "prompts.h"
#include "propertyeditor.h"
#include "toolbox.h"
#include "zqwindesigncanvas.h"

#include <QFileInfo>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QString kUnsavedQuestion = QStringLiteral("以下文件有未保存的更改：%1\n\n是否保存这些更改？");

QString listLine(const QString &text)
{
    return QStringLiteral("\n  - ") + text;
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

bool MainWindow::belongsToProject(const QString &filePath, const QString &projectPath)
{
    // By folder, not by text: /p/AB is no part of /p/A.
    return !filePath.isEmpty() && ZQ::isInsideProjectFolder(projectPath, filePath);
}

QList<CodeEditor *> MainWindow::modifiedEditorsOf(const QString &projectPath) const
{
    QList<CodeEditor *> editors;
    for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (editor && editor->document()->isModified()
            && belongsToProject(editor->filePath(), projectPath)) {
            editors << editor;
        }
    }
    return editors;
}

void MainWindow::removeEditorTabsOf(const QString &projectPath)
{
    for (int i = m_editorTabWidget ? m_editorTabWidget->count() - 1 : -1; i >= 0; --i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (editor && (projectPath.isNull() || belongsToProject(editor->filePath(), projectPath))) {
            m_editorTabWidget->removeTab(i);
            editor->deleteLater();
        }
    }
}

void MainWindow::clearDesignersAndPanels()
{
    emptyLegacyCanvas();
    if (m_zqwinCanvas) {
        m_zqwinCanvas->clearComponents();
        m_zqwinCanvas->setFilePath(QString());
        m_zqwinCanvas->setModified(false);
    }
    if (m_toolboxDock && m_toolBox && m_toolboxStack)
        showToolboxPage(m_toolBox);
    if (m_projectTree)
        m_projectTree->clear();
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    if (m_componentTree)
        m_componentTree->clear();
}

bool MainWindow::saveForClose(const QList<CodeEditor *> &editors, const QString &projectPath,
                              bool withNativeDesign, bool withProjectRecord)
{
    bool ok = true;
    for (CodeEditor *editor : editors) {
        if (!saveCodeFile(editor->filePath(), editor, true, true, true))
            ok = false;
    }
    if (m_designCanvas && m_designCanvas->isModified()
        && belongsToProject(m_designCanvas->filePath(), projectPath)) {
        if (m_designCanvas->saveToFile(m_designCanvas->filePath()))
            m_designCanvas->setModified(false);
        else {
            ok = false;
            reportDesignSaveFailure(m_designCanvas->filePath(), m_designCanvas->lastError());
        }
    }
    if (withNativeDesign && m_zqwinCanvas && m_zqwinCanvas->isModified()
        && !m_zqwinCanvas->filePath().isEmpty()) {
        if (!m_zqwinCanvas->saveToFile(m_zqwinCanvas->filePath())) {
            ok = false;
            reportDesignSaveFailure(m_zqwinCanvas->filePath(), m_zqwinCanvas->lastError());
        }
    }
    if (withProjectRecord) {
        const bool modified = m_projectManager->isModified();
        if (!m_projectManager->saveProject() && modified)
            ok = false;
    }
    return ok;
}

bool MainWindow::mayClose(const QString &title, const QString &list,
                          const std::function<bool()> &saveAll)
{
    if (list.isEmpty())
        return true;
    const int answer = ZQ::askSaveAllDiscardCancel(this, title, kUnsavedQuestion.arg(list));
    if (answer == QMessageBox::Cancel)
        return false;
    // A write that fails under "全部保存" keeps everything open, the failure already shown.
    return answer != QMessageBox::SaveAll || saveAll();
}

void MainWindow::onCloseFile()
{
    if (m_editorTabWidget && m_editorTabWidget->currentIndex() >= 0)
        onTabCloseRequested(m_editorTabWidget->currentIndex());
}

void MainWindow::onCloseProject()
{
    if (!m_projectManager->hasOpenProject())
        return;
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    const QString folder = project.path;

    const QList<CodeEditor *> editors = modifiedEditorsOf(folder);
    QString list;
    for (CodeEditor *editor : editors)
        list += listLine(fileNameOf(editor->filePath()));
    if (m_designCanvas && m_designCanvas->isModified()
        && belongsToProject(m_designCanvas->filePath(), folder)) {
        list += listLine(
            QStringLiteral("界面设计 (%1)").arg(fileNameOf(m_designCanvas->filePath())));
    }
    if (m_zqwinCanvas && m_zqwinCanvas->isModified()
        && belongsToProject(m_zqwinCanvas->filePath(), folder)) {
        list += listLine(
            QStringLiteral("ZQ窗口界面 (%1)").arg(fileNameOf(m_zqwinCanvas->filePath())));
    }
    if (!mayClose(QStringLiteral("关闭项目"), list,
                  [&] { return saveForClose(editors, folder, true, true); })) {
        return;
    }

    removeEditorTabsOf(folder);
    clearDesignersAndPanels();
    m_projectManager->closeProject(folder);
    updateWindowTitle();
    if (m_projectManager->hasOpenProject()) {
        refreshProjectTree(m_projectManager->currentProject());
        refreshEditorTabTitles();
    }
    statusBar()->showMessage(QStringLiteral("已关闭项目 \"%1\"").arg(project.name), 3000);
}

void MainWindow::onCloseAllProjects()
{
    QString list;
    QSet<CodeEditor *> listed;
    for (const QString &folder : m_projectManager->openProjectPaths()) {
        const QString name = m_projectManager->projectInfo(folder).name;
        for (CodeEditor *editor : modifiedEditorsOf(folder)) {
            if (listed.contains(editor))
                continue;
            listed.insert(editor);
            list += listLine(QStringLiteral("[%1] %2").arg(name, fileNameOf(editor->filePath())));
        }
    }
    // Every tab closes, so the modified ones outside every project are asked about too.
    for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (!editor || listed.contains(editor) || !editor->document()->isModified())
            continue;
        list += listLine(editor->filePath().isEmpty() ? m_editorTabWidget->tabText(i)
                                                      : fileNameOf(editor->filePath()));
    }
    if (m_designCanvas && m_designCanvas->isModified())
        list += listLine(QStringLiteral("界面设计"));
    if (m_zqwinCanvas && m_zqwinCanvas->isModified())
        list += listLine(QStringLiteral("ZQ窗口界面"));
    if (!mayClose(QStringLiteral("关闭所有项目"), list,
                  [this] { return saveAllFiles(false, true); }))
        return;

    removeEditorTabsOf(QString());
    clearDesignersAndPanels();
    m_projectManager->closeAllProjects();
    updateWindowTitle();
    statusBar()->showMessage(QStringLiteral("已关闭所有项目"), 3000);
}

void MainWindow::closeProjectByPath(const QString &projectPath)
{
    if (projectPath.isEmpty())
        return;
    if (projectPath == m_projectManager->currentProjectPath()) {
        onCloseProject();
        return;
    }
    const QList<CodeEditor *> editors = modifiedEditorsOf(projectPath);
    QString list;
    for (CodeEditor *editor : editors)
        list += listLine(fileNameOf(editor->filePath()));
    if (m_designCanvas && m_designCanvas->isModified()
        && belongsToProject(m_designCanvas->filePath(), projectPath)) {
        list += listLine(QStringLiteral("界面设计"));
    }
    if (!mayClose(QStringLiteral("关闭项目"), list,
                  [&] { return saveForClose(editors, projectPath, false, false); })) {
        return;
    }

    removeEditorTabsOf(projectPath);
    if (m_designCanvas && belongsToProject(m_designCanvas->filePath(), projectPath)) {
        emptyLegacyCanvas();
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
        if (m_componentTree)
            m_componentTree->clear();
    }
    const QString name = m_projectManager->projectInfo(projectPath).name;
    m_projectManager->closeProject(projectPath);
    updateWindowTitle();
    if (m_projectManager->hasOpenProject()) {
        refreshProjectTree(m_projectManager->currentProject());
        refreshEditorTabTitles();
    } else {
        if (m_projectTree)
            m_projectTree->clear();
        emptyLegacyCanvas();
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
        if (m_componentTree)
            m_componentTree->clear();
    }
    statusBar()->showMessage(QStringLiteral("已关闭项目 \"%1\"").arg(name), 3000);
}
