// Files in the main window: opening a file by kind, writing a code tab, the window title and
// tab labels, the recent files, the message boxes and the action states.

#include "mainwindow.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "filepaths.h"
#include "filereading.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "prompts.h"
#include "savefile.h"
#include "welcomewidget.h"
#include "zqwindesigncanvas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

const QString defaultTitle = QStringLiteral("Z++ Zelqora 全中文可视化开发环境");

bool hasSuffix(const QString &path, std::initializer_list<const char *> suffixes)
{
    for (const char *suffix : suffixes) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// --- opening ---

QString MainWindow::editorTabLabel(const QString &filePath) const
{
    const QString name
        = filePath.isEmpty() ? QStringLiteral("未命名") : QFileInfo(filePath).fileName();
    if (!m_projectManager || filePath.isEmpty())
        return name;
    const QStringList open = m_projectManager->openProjectPaths();
    if (open.size() < 2)
        return name;
    for (const QString &key : open) {
        if (ZQ::isInsideProjectFolder(key, filePath))
            return m_projectManager->projectInfo(key).name + QStringLiteral(" - ") + name;
    }
    return name;
}

void MainWindow::openFile(const QString &filePath)
{
    if (filePath.isEmpty() || !m_editorTabWidget)
        return;
    const QString path = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    if (path.endsWith(QLatin1String(".zqwin"), Qt::CaseInsensitive)) {
        openUiFileInDesigner(path);
        return;
    }
    for (int i = 0; i < m_editorTabWidget->count(); ++i) {
        auto *open = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (open && ZQ::sameFilePath(open->filePath(), path)) {
            m_editorTabWidget->setCurrentIndex(i);
            return;
        }
    }

    // A FIFO, a device link or a huge file in a project folder must not hang the window.
    ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
    const QString text = ZQ::readUtf8File(path, &status);
    if (status != ZQ::FileReadStatus::Ok) {
        showCriticalMessage(
            QStringLiteral("错误"),
            QStringLiteral("无法打开文件: %1").arg(ZQ::fileReadFailureText(status)));
        return;
    }

    CodeEditor *editor = setupCodeEditor();
    editor->setPlainText(text);
    editor->setFilePath(path);
    editor->markSaved();
    const int index = m_editorTabWidget->addTab(editor, editorTabLabel(path));
    m_editorTabWidget->setCurrentIndex(index);

    const bool xml = path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
    if (hasSuffix(path, {".zc", ".zpp", ".zpi", ".zq"}) && m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
    if (xml)
        editor->setReadOnly(true);

    loadCompanionDesign(path);
    syncComponentNamesToEditor();

    if (!xml) {
        QPointer<CodeEditor> guard(editor);
        QTimer::singleShot(0, this, [this, guard] {
            if (!guard || !m_editorTabWidget || m_editorTabWidget->currentWidget() != guard)
                return;
            guard->setFocus(Qt::OtherFocusReason);
            window()->activateWindow();
        });
    }
    statusBar()->showMessage(QStringLiteral("文件已打开: %1").arg(path), 3000);
}

void MainWindow::loadCompanionDesign(const QString &path)
{
    const QString base = ZQ::windowNameOfFile(path);
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        const ZQ::ProjectInfo info = m_projectManager->currentProject();
        QString design;
        for (const QString &entry : info.effectiveWindowFiles()) {
            if (ZQ::windowNameOfFile(entry) == base) {
                design = info.path + QLatin1Char('/') + entry;
                break;
            }
        }
        if (design.isEmpty() || !QFileInfo::exists(design))
            return;
        // Each loader writes the design it replaces first and keeps it when that fails.
        int page = designPageForBackend(QStringLiteral("win32"));
        if (design.endsWith(QLatin1String(".zqwin"), Qt::CaseInsensitive)) {
            page = designPageForBackend(QStringLiteral("zqwin"));
            loadNativeDesign(design, false);
        } else if (design.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
            // A Direct2D project's XML is a Direct2D window, not a Duilib one.
            if (info.uiBackend == QLatin1String("d2dwin")) {
                page = designPageForBackend(info.uiBackend);
                showDirect2DMainWindow(design, true);
            } else {
                page = designPageForBackend(QStringLiteral("dezu"));
                loadDuilibDesign(design);
            }
        } else if (design.endsWith(QLatin1String(".zui"), Qt::CaseInsensitive) && m_designCanvas) {
            loadLegacyDesign(design);
        }
        if (QStackedWidget *stack = designStack())
            stack->setCurrentIndex(page);
        markUnsavedEditsAfterLoading();
        return;
    }
    if (!m_designCanvas)
        return;
    QString design = path;
    if (hasSuffix(path, {".zc"}))
        design.chop(3);
    else if (hasSuffix(path, {".zq"}))
        design.chop(3);
    design += QStringLiteral(".zui");
    if (QFileInfo::exists(design)) {
        loadLegacyDesign(design);
        markUnsavedEditsAfterLoading();
    }
}

// --- writing ---

bool MainWindow::writeEditorFile(const QString &filePath, CodeEditor *editor)
{
    // Written whole or not at all: a failed write leaves the old file and the tab modified.
    QString reason;
    if (!ZQ::saveFileWhole(filePath, editor->toPlainText().toUtf8(), &reason, QIODevice::Text)) {
        showCriticalMessage(QStringLiteral("错误"), QStringLiteral("无法保存文件: %1").arg(reason));
        return false;
    }
    editor->setFilePath(filePath);
    editor->markSaved();
    return true;
}

bool MainWindow::saveCurrentFile(const QString &filePath)
{
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    if (!editor || !writeEditorFile(filePath, editor))
        return false;
    refreshEditorTabTitles();

    QString design;
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        const QString candidate = m_projectManager->currentProjectPath() + QStringLiteral("/ui/")
            + QFileInfo(filePath).completeBaseName() + QStringLiteral(".zui");
        if (QFileInfo::exists(candidate))
            design = candidate;
    } else if (filePath.endsWith(QLatin1String(".zq"), Qt::CaseInsensitive)) {
        design = filePath.left(filePath.size() - 3) + QStringLiteral(".zui");
    }
    if (!design.isEmpty() && m_designCanvas && m_designCanvas->isModified()
        && !m_designCanvas->filePath().isEmpty()
        && QFileInfo(m_designCanvas->filePath()).canonicalFilePath()
            == QFileInfo(design).canonicalFilePath()) {
        if (m_designCanvas->saveToFile(design))
            m_designCanvas->setModified(false);
    }
    m_designModified = false;
    updateWindowTitle();
    scheduleSyncProjectFunctionsToEditor();
    statusBar()->showMessage(QStringLiteral("文件已保存: %1").arg(filePath), 3000);
    return true;
}

bool MainWindow::saveCodeFile(const QString &filePath, CodeEditor *editor, bool syncFunctions,
                              bool refreshTabs, bool showStatus)
{
    if (!editor && m_editorTabWidget)
        editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget());
    if (!editor || !writeEditorFile(filePath, editor))
        return false;
    if (refreshTabs)
        refreshEditorTabTitles();
    m_designModified = false;
    updateWindowTitle();
    if (syncFunctions)
        scheduleSyncProjectFunctionsToEditor();
    if (showStatus)
        statusBar()->showMessage(QStringLiteral("文件已保存: %1").arg(filePath), 3000);
    return true;
}

// --- title and tab labels ---

void MainWindow::updateWindowTitle()
{
    QString title = QGuiApplication::applicationDisplayName().trimmed();
    if (title.isEmpty())
        title = QCoreApplication::applicationName().trimmed();
    if (title.isEmpty())
        title = defaultTitle;
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        const QString name = m_projectManager->currentProject().name;
        if (!name.isEmpty())
            title = name + QStringLiteral(" - ") + title;
    }
    if (m_editorTabWidget) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget());
        if (editor && !editor->filePath().isEmpty())
            title = QFileInfo(editor->filePath()).fileName() + QStringLiteral(" - ") + title;
    }
    // The mark says what is unsaved now: a design written by a deferred save or emptied by a
    // close leaves no flag set behind it.
    m_designModified = hasUnsavedEdits();
    if (m_designModified)
        title = QStringLiteral("* ") + title;
    setWindowTitle(title);
    // The frameless shell follows windowTitleChanged of its window into its title bar.
    if (QWidget *top = window(); top != this)
        top->setWindowTitle(title);
}

void MainWindow::refreshEditorTabTitles()
{
    if (!m_editorTabWidget || !m_projectManager)
        return;
    for (int i = 0; i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (!editor)
            continue;
        QString label = editorTabLabel(editor->filePath());
        if (editor->document()->isModified())
            label.prepend(QLatin1Char('*'));
        m_editorTabWidget->setTabText(i, label);
    }
}

// --- recent files ---

void MainWindow::addRecentFile(const QString &filePath)
{
    m_recentFiles.removeAll(filePath);
    m_recentFiles.prepend(filePath);
    while (m_recentFiles.size() > m_maxRecentFiles)
        m_recentFiles.removeLast();
    rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentFilesMenu()
{
    const int shown = qMin(m_recentFiles.size(), m_maxRecentFiles);
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction *action = m_recentFileActions.at(i);
        if (i < shown) {
            const QString path = m_recentFiles.at(i);
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
            action->setData(path);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    if (m_recentFilesSeparator)
        m_recentFilesSeparator->setVisible(shown > 0);
    if (m_welcomeWidget)
        m_welcomeWidget->setRecentProjects(m_recentFiles);
}

// --- message boxes ---

void MainWindow::showCriticalMessage(const QString &title, const QString &text)
{
    // While auto-save runs, its failures are gathered and reported by it.
    if (m_gatheredFailures) {
        m_gatheredFailures->append(text);
        return;
    }
    ZQ::showMessage(this, QMessageBox::Critical, title, text);
}

void MainWindow::showWarningMessage(const QString &title, const QString &text)
{
    ZQ::showMessage(this, QMessageBox::Warning, title, text);
}

// --- action states ---

void MainWindow::updateActionStates()
{
    const bool project = m_projectManager && m_projectManager->hasOpenProject();
    const bool tabs = m_editorTabWidget && m_editorTabWidget->count() > 0;
    const bool welcome
        = m_centralStack && m_welcomeWidget && m_centralStack->currentWidget() == m_welcomeWidget;
    const QString active = activeProjectPath();
    const bool running = !active.isEmpty() && m_runningProjects.contains(active);
    // A single-file program builds from its code tab without a project.
    const bool program
        = project || (m_projectManager && m_projectManager->isSingleFileMode() && tabs);
    const bool buildable = program && !welcome && !m_isCompiling && !running;
    m_hasRunningProgram = !m_runningProjects.isEmpty();

    for (QAction *action : {m_buildAction, m_runAction, m_debugAction}) {
        if (action)
            action->setEnabled(buildable);
    }
    if (m_stopAction)
        m_stopAction->setEnabled(running);
    if (m_toggleCodeOutlineAction)
        m_toggleCodeOutlineAction->setEnabled(!welcome);
    if (m_designToolBar) {
        for (QAction *action : m_designToolBar->actions()) {
            if (!action->isSeparator())
                action->setEnabled(!welcome);
        }
    }
    for (QAction *layout : {m_hLayoutAction, m_vLayoutAction, m_breakLayoutAction}) {
        if (layout)
            layout->setEnabled(false);
    }

    const bool editing = tabs && !welcome;
    const bool projectWork = project && !welcome;
    // One rule per object name; actions of other names keep their state.
    static const QHash<QString, int> rules = [] {
        enum { Editing, Project, Workspace, ProjectWork, Buildable, Running, Always };
        QHash<QString, int> table;
        auto add = [&table](int rule, std::initializer_list<const char *> names) {
            for (const char *name : names)
                table.insert(QString::fromLatin1(name), rule);
        };
        add(Editing,
            {"actionSave",         "actionSaveAs",   "actionSaveAll",       "actionCloseFile",
             "actionUndo",         "actionRedo",     "actionCut",           "actionCopy",
             "actionPaste",        "actionDelete",   "actionSelectAll",     "actionFind",
             "actionReplace",      "actionGotoLine", "actionToggleComment", "actionFormatCode",
             "actionFormatZcFile", "actionDupLine",  "toolbarUndo",         "toolbarRedo",
             "toolbarCut",         "toolbarCopy",    "toolbarPaste",        "toolbarFind"});
        add(Project, {"actionCloseProject"});
        add(Workspace,
            {"actionNewFile", "actionOpenFile", "actionSwitchToCode", "actionSwitchToDesign"});
        add(ProjectWork,
            {"actionAddNewFile", "actionAddExistingFile", "actionRemoveFile",
             "actionProjectSettings", "toolbarSaveAll"});
        add(Buildable, {"actionBuild", "actionRebuild", "actionClean", "actionRun", "actionDebug"});
        add(Running, {"actionStop"});
        add(Always, {"toolbarNewProject", "toolbarOpenProject"});
        return table;
    }();
    const bool states[] = {editing, project, !welcome, projectWork, buildable, running, true};
    for (QAction *action : findChildren<QAction *>()) {
        const auto rule = rules.constFind(action->objectName());
        if (rule != rules.cend())
            action->setEnabled(states[rule.value()]);
    }
}
