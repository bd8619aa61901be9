// Closing in the main window: the current code tab, the active project, every project, or one
// project named by its folder. Before a project goes, its unsaved code tabs and designs are listed
// in one question; "全部保存" writes them and stops the close when a write fails, so nothing the
// user chose to keep is dropped.

#include "mainwindow.h"

#include "codeeditor.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "prompts.h"
#include "propertyeditor.h"
#include "toolbox.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"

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

QList<MainWindow::CanvasDesign> MainWindow::canvasDesigns()
{
    QList<CanvasDesign> designs;
    if (m_designCanvas) {
        designs.append({QStringLiteral("界面设计"), m_designCanvas->filePath(),
                        m_designCanvas->isModified(),
                        [this] {
                            const QString file = m_designCanvas->filePath();
                            if (m_designCanvas->saveToFile(file))
                                return true;
                            reportDesignSaveFailure(file, m_designCanvas->lastError());
                            return false;
                        },
                        [this] { emptyLegacyCanvas(); }});
    }
    if (m_zqwinCanvas) {
        designs.append({QStringLiteral("ZQ窗口界面"), m_zqwinCanvas->filePath(),
                        m_zqwinCanvas->isModified(), [this] { return writeNativeDesign(); },
                        [this] {
                            if (m_zqwinPropertyPanel)
                                m_zqwinPropertyPanel->clearTarget();
                            m_zqwinCanvas->clearComponents();
                            m_zqwinCanvas->setFilePath(QString());
                            m_zqwinCanvas->setModified(false);
                        }});
    }
    if (m_duilibCanvas) {
        designs.append({QStringLiteral("Duilib界面"), m_duilibCanvas->currentFilePath(),
                        m_duilibCanvas->isModified(),
                        [this] {
                            QString error;
                            if (writeDuilibDesign(QString(), &error))
                                return true;
                            showCriticalMessage(QStringLiteral("错误"), error);
                            return false;
                        },
                        [this] {
                            if (m_duilibPropertyPanel)
                                m_duilibPropertyPanel->setComponent(nullptr);
                            m_duilibCanvas->closeDesign();
                        }});
    }
    if (m_d2dCanvas) {
        designs.append({QStringLiteral("Direct2D界面"), m_d2dCanvas->currentFile(),
                        m_d2dCanvas->modified(),
                        [this] {
                            if (m_d2dCanvas->saveToFile(QString()))
                                return true;
                            reportDesignSaveFailure(m_d2dCanvas->currentFile(), QString());
                            return false;
                        },
                        [this] { m_d2dCanvas->closeDesign(); }});
    }
    return designs;
}

QList<MainWindow::CanvasDesign> MainWindow::modifiedDesignsOf(const QString &projectPath)
{
    QList<CanvasDesign> designs;
    for (const CanvasDesign &design : canvasDesigns()) {
        // All of them for a null path.
        if (design.modified && (projectPath.isNull() || belongsToProject(design.file, projectPath)))
            designs.append(design);
    }
    return designs;
}

void MainWindow::closeDesignsOf(const QString &projectPath)
{
    // A modified design of another project stays: nobody was asked about it.
    for (const CanvasDesign &design : canvasDesigns()) {
        if (projectPath.isNull() || !design.modified || belongsToProject(design.file, projectPath))
            design.close();
    }
}

void MainWindow::clearDesignersAndPanels(const QString &projectPath)
{
    closeDesignsOf(projectPath);
    if (m_toolboxDock && m_toolBox && m_toolboxStack)
        showToolboxPage(m_toolBox);
    if (m_projectTree)
        m_projectTree->clear();
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    if (m_componentTree)
        m_componentTree->clear();
}

bool MainWindow::saveForClose(const QList<CodeEditor *> &editors,
                              const QList<CanvasDesign> &designs, bool withProjectRecord)
{
    for (CodeEditor *editor : editors) {
        if (!saveCodeFile(editor->filePath(), editor, true, true, true))
            return false;
    }
    // The first failure stops: it is shown once, and the close does not go on.
    for (const CanvasDesign &design : designs) {
        if (!design.save())
            return false;
    }
    if (withProjectRecord) {
        const bool modified = m_projectManager->isModified();
        if (!m_projectManager->saveProject() && modified)
            return false;
    }
    return true;
}

void MainWindow::clearErrorList()
{
    if (m_outputPanel && m_outputPanel->errorList())
        m_outputPanel->errorList()->clearAll();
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
    const QList<CanvasDesign> designs = modifiedDesignsOf(folder);
    QString list;
    for (CodeEditor *editor : editors)
        list += listLine(fileNameOf(editor->filePath()));
    for (const CanvasDesign &design : designs)
        list += listLine(QStringLiteral("%1 (%2)").arg(design.label, fileNameOf(design.file)));
    if (!mayClose(QStringLiteral("关闭项目"), list,
                  [&] { return saveForClose(editors, designs, true); })) {
        return;
    }

    removeEditorTabsOf(folder);
    clearDesignersAndPanels(folder);
    // The rows of the closed project's last build point into files no longer open.
    dropErrorRowsOf(folder);
    m_projectManager->closeProject(folder);
    updateWindowTitle();
    if (m_projectManager->hasOpenProject()) {
        refreshProjectTree(m_projectManager->currentProject());
        refreshEditorTabTitles();
    }
    updateActionStates();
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
    const QList<CanvasDesign> designs = modifiedDesignsOf(QString());
    for (const CanvasDesign &design : designs)
        list += listLine(design.label);
    if (!mayClose(QStringLiteral("关闭所有项目"), list, [&] {
            // The tabs and the project records by save-all; the designs, with or without a
            // project, each by its designer.
            return saveAllFiles(false, true)
                && saveForClose({}, modifiedDesignsOf(QString()), false);
        }))
        return;

    removeEditorTabsOf(QString());
    clearDesignersAndPanels(QString());
    m_projectManager->closeAllProjects();
    updateWindowTitle();
    clearErrorList();
    updateActionStates();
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
    const QList<CanvasDesign> designs = modifiedDesignsOf(projectPath);
    QString list;
    for (CodeEditor *editor : editors)
        list += listLine(fileNameOf(editor->filePath()));
    for (const CanvasDesign &design : designs)
        list += listLine(design.label);
    if (!mayClose(QStringLiteral("关闭项目"), list,
                  [&] { return saveForClose(editors, designs, false); })) {
        return;
    }

    removeEditorTabsOf(projectPath);
    // Only the designs of the closed project go; the active project's stay on their canvases.
    for (const CanvasDesign &design : canvasDesigns()) {
        if (belongsToProject(design.file, projectPath))
            design.close();
    }
    if (m_propertyEditor && m_designCanvas && m_designCanvas->filePath().isEmpty())
        m_propertyEditor->setComponent(nullptr);
    if (m_componentTree)
        m_componentTree->clear();
    const QString name = m_projectManager->projectInfo(projectPath).name;
    dropErrorRowsOf(projectPath);
    m_projectManager->closeProject(projectPath);
    updateWindowTitle();
    if (m_projectManager->hasOpenProject()) {
        refreshProjectTree(m_projectManager->currentProject());
        refreshEditorTabTitles();
    } else {
        clearDesignersAndPanels(projectPath);
    }
    updateActionStates();
    statusBar()->showMessage(QStringLiteral("已关闭项目 \"%1\"").arg(name), 3000);
}
