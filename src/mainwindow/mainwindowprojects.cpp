// Projects in the main window: the hand-off of a created or opened project, the active project,
// the files of open projects, the project tree, the welcome page and its slots, and opening a
// path given at start.

#include "mainwindow.h"

#include "apppaths.h"
#include "codeeditor.h"
#include "commandlibrary.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "exampleprojects.h"
#include "filemanager.h"
#include "filepaths.h"
#include "filereading.h"
#include "handlernames.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "projecttree.h"
#include "prompts.h"
#include "propertyeditor.h"
#include "toolbox.h"
#include "welcomewidget.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"
#include "zqwintoolbox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

QString defaultMainWindowFile(const QString &backend)
{
    if (backend == QLatin1String("dezu") || backend == QLatin1String("d2dwin"))
        return QStringLiteral("ui/主窗口.xml");
    if (backend == QLatin1String("zqwin"))
        return QStringLiteral("ui/主窗口.zqwin");
    return QStringLiteral("ui/主窗口.zui");
}

const char *const welcomeStyleSheet = R"(
WelcomeWidget { background-color: #1e1e1e; }
#titleLabel { font-size: 28px; font-weight: bold; color: #ffffff; }
#versionLabel { font-size: 14px; color: #888888; }
#welcomeLabel { font-size: 15px; color: #cccccc; line-height: 1.8; }
#sectionTitle { font-size: 18px; font-weight: bold; color: #2a82da; padding-bottom: 5px; }
#separatorLine { background-color: #3a3a3a; max-height: 1px; }
#quickActionBtn { background-color: #2d2d2d; border: 1px solid #3a3a3a; border-radius: 8px;
    color: #ffffff; font-size: 14px; text-align: left; padding: 10px 15px; }
#quickActionBtn:hover { background-color: #3a3a3a; border-color: #2a82da; }
#quickActionBtn:pressed { background-color: #2a82da; }
#recentList { background-color: #252525; border: 1px solid #3a3a3a; border-radius: 4px;
    font-size: 13px; }
#recentList::item { padding: 10px; border-bottom: 1px solid #333333; }
#recentList::item:selected { background-color: #2a82da; }
#recentList::item:hover:!selected { background-color: #333333; }
#tipLabel { font-size: 14px; color: #888888; padding: 10px; background-color: #252525;
    border-radius: 4px; }
#hintLabel { font-size: 11px; color: #666666; }
)";

// The first project file of a folder in name order (directory order differs between file
// systems, so "the first one listed" would not be the same project everywhere).
QString projectFileIn(const QString &folder)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.zqproj")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

} // namespace

// --- hand-off and the active project ---

void MainWindow::handleProjectCreated(const ZQ::ProjectInfo &info)
{
    handOffProject(info, true);
}

void MainWindow::handleProjectOpened(const ZQ::ProjectInfo &info)
{
    handOffProject(info, false);
}

void MainWindow::emptyLegacyCanvas()
{
    if (!m_designCanvas)
        return;
    m_designCanvas->clearComponents();
    m_designCanvas->setFilePath(QString());
    m_designCanvas->setModified(false);
    m_designCanvas->setReservedIds({});
}

void MainWindow::handOffProject(const ZQ::ProjectInfo &info, bool created)
{
    updateWindowTitle();
    refreshProjectTree(info);
    statusBar()->showMessage(
        (created ? QStringLiteral("项目已创建: %1") : QStringLiteral("项目已打开: %1"))
            .arg(info.name),
        3000);
    addRecentFile(info.path + QLatin1Char('/') + info.name + QStringLiteral(".zqproj"));
    if (!created)
        refreshEditorTabTitles();

    const QString mainSource = info.path + QStringLiteral("/source/main.zc");
    if (QFileInfo::exists(mainSource))
        openFile(mainSource);

    // The legacy canvas keeps no design of another project; a modified one is saved first.
    // When that write fails the design stays on the canvas with its file, the failure shown once,
    // and nothing below replaces it.
    bool legacyFree = true;
    if (m_designCanvas && !m_designCanvas->filePath().isEmpty()
        && !ZQ::isInsideProjectFolder(info.path, m_designCanvas->filePath())) {
        if (m_designCanvas->isModified() && !m_designCanvas->saveCurrentFile()) {
            legacyFree = false;
            reportDesignSaveFailure(m_designCanvas->filePath(), m_designCanvas->lastError());
        } else {
            emptyLegacyCanvas();
        }
    }
    auto freeLegacyCanvas = [this, legacyFree] {
        if (legacyFree)
            emptyLegacyCanvas();
    };

    QString mainFile = info.mainWindowFile;
    if (mainFile.isEmpty() && !info.windowFiles.isEmpty())
        mainFile = info.windowFiles.first();
    if (mainFile.isEmpty() && !info.uiFiles.isEmpty())
        mainFile = info.uiFiles.first();
    if (mainFile.isEmpty())
        mainFile = defaultMainWindowFile(info.uiBackend);
    mainFile = QDir(info.path).absoluteFilePath(mainFile);
    const bool exists = QFileInfo::exists(mainFile);

    if (info.uiBackend == QLatin1String("zqwin")) {
        showNativeMainWindow(mainFile, true);
        freeLegacyCanvas();
    } else if (info.uiBackend == QLatin1String("d2dwin")) {
        showDirect2DMainWindow(mainFile, true);
        freeLegacyCanvas();
    } else if (info.uiBackend == QLatin1String("dezu")
               || mainFile.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
        showDuilibMainWindow(mainFile, true);
        freeLegacyCanvas();
        showNoLegacyComponent();
        if (m_componentTree)
            m_componentTree->clear();
    } else {
        if (m_designCanvas && legacyFree) {
            if (exists) {
                // A file that cannot be read leaves the canvas empty and without its path: no
                // later save writes over the file the user may still mend.
                loadLegacyDesign(mainFile);
                updateComponentList();
            } else {
                // Stays marked as modified: a later save writes the file there.
                m_designCanvas->clearComponents();
                m_designCanvas->setFilePath(mainFile);
                showNoLegacyComponent();
                if (m_componentTree)
                    m_componentTree->clear();
            }
        }
        if (m_toolboxDock && m_toolBox)
            showToolboxPage(m_toolBox);
    }

    updateDesignerPanels();
    if (m_commandLibrary)
        m_commandLibrary->setUiBackend(info.uiBackend);
    if (created && m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(1);
    if (QStackedWidget *stack = designStack())
        stack->setCurrentIndex(designPageForBackend(info.uiBackend));
    // The tree shows the design now on the page of the project's designer.
    updateComponentList();
    markUnsavedEditsAfterLoading();
    // The active-project change that follows finds the designer done (or a failure already
    // shown): it does not load, nor ask for the same write, again.
    m_handedOffProject = info.path;
}

void MainWindow::handleActiveProjectChanged(const QString &projectPath)
{
    Q_UNUSED(projectPath); // the record comes from the model
    const ZQ::ProjectInfo info = m_projectManager->currentProject();
    refreshProjectTree(info);
    updateWindowTitle();
    // The error list shows no other project's build or live-check rows.
    keepErrorRowsOfActiveProject();
    const bool handedOff = !m_handedOffProject.isEmpty() && m_handedOffProject == info.path;
    m_handedOffProject.clear();
    if (!m_keepDesignerOnProjectSwitch && !handedOff && m_projectManager->hasOpenProject()) {
        QString mainFile;
        if (!info.mainWindowFile.isEmpty())
            mainFile = info.path + QLatin1Char('/') + info.mainWindowFile;
        else if (!info.windowFiles.isEmpty())
            mainFile = info.path + QLatin1Char('/') + info.windowFiles.first();
        else
            mainFile = QDir(info.path).absoluteFilePath(defaultMainWindowFile(info.uiBackend));
        const bool exists = QFileInfo::exists(mainFile);
        if (info.uiBackend == QLatin1String("zqwin")) {
            // What the canvas shows of this file already stays, unsaved edits included.
            showNativeMainWindow(mainFile, false);
        } else if (info.uiBackend == QLatin1String("dezu")) {
            // What the canvas shows of this file already stays, unsaved edits included.
            showDuilibMainWindow(mainFile, false);
        } else if (info.uiBackend == QLatin1String("d2dwin")) {
            showDirect2DMainWindow(mainFile, false);
        } else {
            if (exists && !mainFile.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
                && m_designCanvas && loadLegacyDesign(mainFile)) {
                updateComponentList();
            }
            if (m_toolboxDock && m_toolBox)
                showToolboxPage(m_toolBox);
        }
        if (m_centralTabWidget && m_centralTabWidget->currentIndex() == 1) {
            if (QStackedWidget *stack = designStack())
                stack->setCurrentIndex(designPageForBackend(info.uiBackend));
        }
        updateDesignerPanels();
        markUnsavedEditsAfterLoading();
    }
    updateActionStates();
}

void MainWindow::handleWindowFileRemoved(const QString &windowName)
{
    const ZQ::ProjectInfo info = m_projectManager->currentProject();
    // The window's code goes with it: a tab left open would write the file back at the next
    // build, which would merge its handlers without their window.
    for (const QString &code : {QStringLiteral("source/"), QStringLiteral("src/")})
        closeEditorTabForFile(info.path + QLatin1Char('/') + code + windowName
                              + QStringLiteral(".zc"));
    const QString mainFile = info.path + QLatin1Char('/') + info.mainWindowFile;
    const bool mainExists = !info.mainWindowFile.isEmpty() && QFileInfo::exists(mainFile);
    auto showsRemoved = [&](const QString &file) {
        return !file.isEmpty() && ZQ::windowNameOfFile(file) == windowName
            && ZQ::isInsideProjectFolder(info.path, file);
    };

    // The designers forget the removed file first: no save writes it back.
    if (m_zqwinCanvas && showsRemoved(m_zqwinCanvas->filePath())) {
        m_zqwinCanvas->setModified(false);
        m_zqwinCanvas->setFilePath(QString());
        if (!mainExists || !loadNativeDesign(mainFile, true)) {
            if (m_zqwinPropertyPanel)
                m_zqwinPropertyPanel->clearTarget();
            m_zqwinCanvas->clearComponents();
            m_zqwinCanvas->setFilePath(mainFile);
        }
        updateComponentList();
    }
    if (!m_designCanvas || !showsRemoved(m_designCanvas->filePath()))
        return;
    m_designCanvas->setModified(false);
    m_designCanvas->setFilePath(QString());
    if (mainExists && loadLegacyDesign(mainFile)) {
        updateComponentList();
        showNoLegacyComponent();
        statusBar()->showMessage(QStringLiteral("已切换至主窗口"), 3000);
        return;
    }
    m_designCanvas->clearComponents();
    m_designCanvas->setFilePath(mainFile);
    showNoLegacyComponent();
    if (m_componentTree)
        m_componentTree->clear();
    statusBar()->showMessage(
        QStringLiteral("已清除设计画布（主窗口界面文件不存在时可在此添加组件后保存）"), 3000);
}

void MainWindow::updateDesignerPanels()
{
    if (!m_propertyStack || !m_propertyEditor)
        return;
    const int page = currentDesignPageIndex();
    if (page == designPageForBackend(QStringLiteral("dezu")) && m_duilibPropertyPanel) {
        m_propertyStack->setCurrentWidget(m_duilibPropertyPanel);
        showNoLegacyComponent();
        if (m_zqwinPropertyPanel)
            m_zqwinPropertyPanel->clearTarget();
        const QList<DuilibComponentWidget *> selected = m_duilibCanvas
            ? m_duilibCanvas->selectedComponents()
            : QList<DuilibComponentWidget *>();
        m_duilibPropertyPanel->setComponent(selected.isEmpty() ? nullptr : selected.first());
        return;
    }
    if (page == designPageForBackend(QStringLiteral("zqwin")) && m_zqwinPropertyPanel) {
        m_propertyStack->setCurrentWidget(m_zqwinPropertyPanel);
        showNoLegacyComponent();
        const QList<ZQWinComponentWidget *> selected
            = m_zqwinCanvas ? m_zqwinCanvas->selection() : QList<ZQWinComponentWidget *>();
        if (selected.isEmpty())
            m_zqwinPropertyPanel->clearTarget();
        else
            m_zqwinPropertyPanel->setTarget(selected.first());
        return;
    }
    m_propertyStack->setCurrentWidget(m_propertyEditor);
    if (m_zqwinPropertyPanel)
        m_zqwinPropertyPanel->clearTarget();
    if (m_duilibPropertyPanel)
        m_duilibPropertyPanel->setComponent(nullptr);
}

QSet<QString> MainWindow::collectProjectComponentIds(const QString &excludedWindowFile) const
{
    QSet<QString> ids;
    if (!m_projectManager || !m_projectManager->hasOpenProject())
        return ids;
    const ZQ::ProjectInfo info = m_projectManager->currentProject();
    for (const QString &entry : info.effectiveWindowFiles()) {
        if (!excludedWindowFile.isEmpty() && entry == excludedWindowFile)
            continue;
        // Window files come from the project folder: the reader refuses FIFOs, devices and
        // huge files instead of hanging.
        const QByteArray bytes = ZQ::readUtf8File(info.path + QLatin1Char('/') + entry).toUtf8();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (!document.isObject())
            continue;
        for (const QJsonValue &component :
             document.object().value(QLatin1String("components")).toArray()) {
            const QString id = component.toObject().value(QLatin1String("id")).toString();
            if (!id.isEmpty())
                ids.insert(id);
        }
    }
    return ids;
}

QString MainWindow::activeProjectPath() const
{
    if (!m_projectManager || !m_projectManager->hasOpenProject())
        return QString();
    const QString path = m_projectManager->currentProjectPath();
    if (path.isEmpty())
        return QString();
    QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(path).absolutePath());
    return ZQ::normalizeProjectPath(canonical);
}

QString MainWindow::projectPathForFile(const QString &filePath) const
{
    if (!m_projectManager || filePath.isEmpty())
        return QString();
    const QString target
        = ZQ::normalizeProjectPath(QDir::cleanPath(QFileInfo(filePath).absoluteFilePath()));
    const Qt::CaseSensitivity cs = ZQ::fileNameCaseSensitivity();
    QString best;
    int bestLength = -1;
    for (const QString &key : m_projectManager->openProjectPaths()) {
        const QString folder = ZQ::normalizeProjectPath(key);
        if (folder.isEmpty())
            continue;
        const QString prefix
            = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        const bool inside = target.startsWith(prefix, cs) || target.compare(folder, cs) == 0;
        if (inside && folder.size() > bestLength) {
            best = key;
            bestLength = folder.size();
        }
    }
    return best;
}

void MainWindow::activateProjectOfFile(const QString &filePath)
{
    if (!m_projectManager || filePath.isEmpty() || m_projectManager->openProjectPaths().size() < 2)
        return;
    const QString project = projectPathForFile(QFileInfo(filePath).absoluteFilePath());
    if (project.isEmpty() || m_projectManager->isActiveProject(project)
        || !m_projectManager->setActiveProject(project))
        return;
    refreshProjectTree(m_projectManager->currentProject());
    statusBar()->showMessage(QStringLiteral("已切换到正在编辑界面的项目"), 2500);
}

// --- the project tree ---

void MainWindow::refreshProjectTree(const ZQ::ProjectInfo &info)
{
    if (!m_projectTree)
        return;
    QSet<QString> expanded;
    for (int i = 0; i < m_projectTree->topLevelItemCount(); ++i)
        collectExpandedItems(m_projectTree->topLevelItem(i), expanded);
    m_projectTree->clear();
    const QStringList open
        = m_projectManager ? m_projectManager->openProjectPaths() : QStringList();
    if (open.size() >= 2) {
        for (const QString &key : open)
            buildProjectTree(m_projectManager->projectInfo(key),
                             m_projectManager->isActiveProject(key));
    } else {
        buildProjectTree(info, true);
    }
    for (int i = 0; i < m_projectTree->topLevelItemCount(); ++i)
        restoreExpandedItems(m_projectTree->topLevelItem(i), expanded);
}

void MainWindow::buildProjectTree(const ZQ::ProjectInfo &info, bool isActive)
{
    const bool several = m_projectManager && m_projectManager->openProjectPaths().size() >= 2;
    ProjectTree::addProjectRoot(m_projectTree, info, isActive, several);
}

// --- the welcome page ---

void MainWindow::createWelcomePage()
{
    m_welcomeWidget = new WelcomeWidget;
    m_welcomeWidget->setStyleSheet(QString::fromUtf8(welcomeStyleSheet));
    if (m_centralStack)
        m_centralStack->insertWidget(0, m_welcomeWidget);
    connect(m_welcomeWidget, &WelcomeWidget::newProjectRequested, this, &MainWindow::onNewProject);
    connect(m_welcomeWidget, &WelcomeWidget::openProjectRequested, this,
            &MainWindow::onOpenProject);
    connect(m_welcomeWidget, &WelcomeWidget::openRecentProjectRequested, this,
            &MainWindow::onOpenRecentProject);
    connect(m_welcomeWidget, &WelcomeWidget::openDocumentationRequested, this,
            &MainWindow::onOpenDocumentation);
    connect(m_welcomeWidget, &WelcomeWidget::viewExamplesRequested, this,
            &MainWindow::onViewExamples);
    connect(m_welcomeWidget, &WelcomeWidget::removeRecentProjectRequested, this,
            &MainWindow::onRemoveRecentProject);
    connect(m_welcomeWidget, &WelcomeWidget::clearAllRecentProjectsRequested, this,
            &MainWindow::onClearAllRecentProjects);
    m_welcomeWidget->setRecentProjects(m_recentFiles);
}

QWidget *MainWindow::welcomePageWidget() const
{
    return m_welcomeWidget;
}

QList<QDockWidget *> MainWindow::workspaceDocks() const
{
    QList<QDockWidget *> docks;
    for (QDockWidget *dock : {m_toolboxDock, m_propertiesDock, m_outputDock, m_projectDock,
                              m_commandLibraryDock, m_componentListDock, m_codeOutlineDock}) {
        if (dock)
            docks.append(dock);
    }
    return docks;
}

void MainWindow::onShowWelcome()
{
    if (!m_centralStack || !m_welcomeWidget)
        return;
    m_centralStack->setCurrentWidget(m_welcomeWidget);
    for (QDockWidget *dock : workspaceDocks())
        dock->hide();
    updateWindowTitle();
    updateActionStates();
}

void MainWindow::leaveWelcomePage()
{
    if (!m_centralStack || !m_workspaceWidget)
        return;
    m_centralStack->setCurrentWidget(m_workspaceWidget);
    for (QDockWidget *dock : workspaceDocks())
        dock->show();
    if (m_editorTabWidget && m_editorTabWidget->count() == 0) {
        CodeEditor *editor = setupCodeEditor();
        m_editorTabWidget->addTab(editor, QStringLiteral("未命名"));
    }
    updateActionStates();
}

void MainWindow::onOpenRecentProject(const QString &path)
{
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        if (path.endsWith(QLatin1String(".zqproj"), Qt::CaseInsensitive))
            m_projectManager->openProject(path);
        else
            openFile(path);
        leaveWelcomePage();
        addRecentFile(path);
        return;
    }
    showWarningMessage(QStringLiteral("文件不存在"),
                       QStringLiteral("文件 %1 不存在，可能已被移动或删除").arg(path));
    m_recentFiles.removeAll(path);
    saveWindowSettings();
    rebuildRecentFilesMenu();
}

void MainWindow::onRemoveRecentProject(const QString &path)
{
    if (path.isEmpty())
        return;
    m_recentFiles.removeAll(path);
    saveWindowSettings();
    rebuildRecentFilesMenu();
    statusBar()->showMessage(QStringLiteral("已从最近项目中移除"), 3000);
}

void MainWindow::onClearAllRecentProjects()
{
    if (m_recentFiles.isEmpty())
        return;
    if (ZQ::askYesNoQuestion(this, QStringLiteral("确认清空"),
                             QStringLiteral("确定要清空所有最近项目记录吗？"), QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_recentFiles.clear();
    saveWindowSettings();
    rebuildRecentFilesMenu();
    statusBar()->showMessage(QStringLiteral("已清空所有最近项目记录"), 3000);
}

QUrl MainWindow::documentationUrl() const
{
    return QUrl(siteAddress() + QStringLiteral("/docs"));
}

void MainWindow::onOpenDocumentation()
{
    openWebAddress(documentationUrl(), QStringLiteral("文档"));
}

void MainWindow::onViewExamples()
{
    const QString folder = ZQ::applicationDirPath() + QStringLiteral("/examples");
    const QList<ZQ::ExampleProject> examples = ZQ::listExampleProjects(folder);
    if (examples.isEmpty()) {
        showWarningMessage(
            QStringLiteral("示例程序"),
            QStringLiteral("没有找到示例程序：%1").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    const QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    const QString location = settings
                                 .value(QStringLiteral("Project/defaultPath"),
                                        QDir::homePath() + QStringLiteral("/Z++_sources"))
                                 .toString();
    ZQ::ListChoiceRequest request;
    request.title = QStringLiteral("示例程序");
    request.label = QStringLiteral("选择一个示例程序。它会复制到 %1 后打开，可以直接编译运行：")
                        .arg(QDir::toNativeSeparators(location));
    for (const ZQ::ExampleProject &example : examples) {
        ZQ::ListChoiceEntry entry;
        entry.text = example.description.isEmpty()
            ? example.name
            : QStringLiteral("%1 — %2").arg(example.name, example.description);
        request.entries << entry;
    }
    const int chosen = ZQ::prompts().chooseListItem(this, request);
    if (chosen < 0 || chosen >= examples.size())
        return;
    QString error;
    const QString project = ZQ::copyExampleProject(examples.at(chosen), location, &error);
    if (project.isEmpty()) {
        showWarningMessage(QStringLiteral("示例程序"), error);
        return;
    }
    onOpenRecentProject(project);
}

void MainWindow::updateAutoSaveTimer()
{
    if (!m_autoSaveTimer)
        return;
    if (m_autoSaveEnabled && m_autoSaveInterval > 0)
        m_autoSaveTimer->start(m_autoSaveInterval * 1000);
    else
        m_autoSaveTimer->stop();
}

// --- opening a path named at start ---

void MainWindow::openPathAtStartup(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        showWarningMessage(QStringLiteral("文件不存在"),
                           QStringLiteral("无法打开文件：\n%1").arg(path));
        return;
    }
    const QString suffix = file.suffix().toLower();
    auto openProjectOf = [this](const QString &projectFile) {
        if (projectFile.isEmpty() || !QFileInfo::exists(projectFile))
            return;
        m_projectManager->openProject(projectFile);
        if (m_projectManager->hasOpenProject())
            refreshProjectTree(m_projectManager->currentProject());
    };
    if (suffix == QLatin1String("zqproj")) {
        m_projectManager->openProject(file.absoluteFilePath());
        if (m_projectManager->hasOpenProject()) {
            refreshProjectTree(m_projectManager->currentProject());
            updateWindowTitle();
            statusBar()->showMessage(
                QStringLiteral("项目已打开: %1").arg(m_projectManager->currentProject().name),
                3000);
            leaveWelcomePage();
            if (m_centralStack && m_workspaceWidget)
                m_centralStack->setCurrentWidget(m_workspaceWidget);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } else if (suffix == QLatin1String("zui")) {
        openProjectOf(projectFileIn(file.absolutePath()));
        if (m_designCanvas)
            loadLegacyDesign(file.absoluteFilePath());
        if (m_centralTabWidget)
            m_centralTabWidget->setCurrentIndex(1);
        leaveWelcomePage();
        statusBar()->showMessage(QStringLiteral("界面文件已打开: %1").arg(file.fileName()), 3000);
    } else if (suffix == QLatin1String("zc")) {
        QString projectFile = projectFileIn(file.absolutePath());
        if (projectFile.isEmpty())
            projectFile = projectFileIn(QFileInfo(file.absolutePath()).absolutePath());
        openProjectOf(projectFile);
        leaveWelcomePage();
        openFile(file.absoluteFilePath());
        statusBar()->showMessage(QStringLiteral("代码文件已打开: %1").arg(file.fileName()), 3000);
    } else {
        openFile(file.absoluteFilePath());
        leaveWelcomePage();
    }
}

QString MainWindow::qualifyEventHandlerNames(const QString &text, const QString &windowName) const
{
    return ZQ::qualifyEventHandlerNames(text, windowName);
}
