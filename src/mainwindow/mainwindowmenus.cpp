// The menu bar: seven menus. Other code finds some actions again by object name (the action
// states, the tool bar's "保存项目"), so those names are part of the window's contract.

#include "mainwindow.h"

#include "codeeditor.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

struct MenuEntry
{
    const char *text; // nullptr: a separator
    const char *icon; // base name in :/icons/, "" for none
    QKeySequence shortcut;
    const char *objectName; // "" for none
    void (MainWindow::*slot)();
};

} // namespace

QIcon MainWindow::resourceIcon(const QString &name)
{
    return QIcon(QStringLiteral(":/icons/") + name);
}

void MainWindow::createMenus()
{
    const auto addEntries = [this](QMenu *menu, std::initializer_list<MenuEntry> entries) {
        for (const MenuEntry &entry : entries) {
            if (!entry.text) {
                menu->addSeparator();
                continue;
            }
            auto *action = new QAction(QString::fromUtf8(entry.text), menu);
            if (*entry.icon)
                action->setIcon(
                    resourceIcon(QString::fromLatin1(entry.icon) + QStringLiteral(".png")));
            if (!entry.shortcut.isEmpty())
                action->setShortcut(entry.shortcut);
            if (*entry.objectName)
                action->setObjectName(QString::fromLatin1(entry.objectName));
            if (entry.slot)
                connect(action, &QAction::triggered, this, entry.slot);
            menu->addAction(action);
        }
    };
    const auto key = [](QKeySequence::StandardKey standard) { return QKeySequence(standard); };
    const auto keys = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };
    const QKeySequence none;

    // Two enabled actions on one key trigger neither: where the platform's Save As is
    // Ctrl+Shift+S (X11), "保存项目" keeps that key and Save As has none.
    QKeySequence saveAsKey(QKeySequence::SaveAs);
    if (saveAsKey == keys("Ctrl+Shift+S"))
        saveAsKey = QKeySequence();

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    addEntries(
        fileMenu,
        {{"新建项目(&N)...", "new_project", keys("Ctrl+Shift+N"), "", &MainWindow::onNewProject},
         {"新建文件(&W)", "new_file", key(QKeySequence::New), "actionNewFile",
          &MainWindow::onNewFile},
         {nullptr, "", none, "", nullptr},
         {"打开项目(&O)...", "open_project", keys("Ctrl+Shift+O"), "", &MainWindow::onOpenProject},
         {"打开文件(&P)...", "open_file", key(QKeySequence::Open), "actionOpenFile",
          &MainWindow::onOpenFile}});

    QMenu *recentMenu = fileMenu->addMenu(QStringLiteral("最近文件(&R)"));
    for (int i = 0; i < m_maxRecentFiles; ++i) {
        auto *action = new QAction(recentMenu);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &MainWindow::onRecentFile);
        recentMenu->addAction(action);
        m_recentFileActions.append(action);
    }
    m_recentFilesSeparator = recentMenu->addSeparator();
    QAction *clearRecent = recentMenu->addAction(QStringLiteral("清除最近文件"));
    connect(clearRecent, &QAction::triggered, this, [this] {
        // The list reaches the settings file with the window settings, not here.
        m_recentFiles.clear();
        rebuildRecentFilesMenu();
    });

    addEntries(
        fileMenu,
        {{nullptr, "", none, "", nullptr},
         {"保存当前文件(&S)", "save", key(QKeySequence::Save), "actionSave", &MainWindow::onSave},
         {"另存为(&A)...", "", saveAsKey, "actionSaveAs", &MainWindow::onSaveAs},
         {"保存项目(&L)", "save_all", keys("Ctrl+Shift+S"), "actionSaveAll",
          &MainWindow::onSaveAllFromUi},
         {nullptr, "", none, "", nullptr},
         {"关闭文件(&C)", "", key(QKeySequence::Close), "actionCloseFile",
          &MainWindow::onCloseFile},
         {"关闭项目(&J)", "", none, "actionCloseProject", &MainWindow::onCloseProject},
         {"关闭所有项目", "", none, "", &MainWindow::onCloseAllProjects},
         {nullptr, "", none, "", nullptr},
         {"退出(&X)", "", key(QKeySequence::Quit), "", &MainWindow::onExit}});

    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    addEntries(
        editMenu,
        {{"撤销(&U)", "undo", key(QKeySequence::Undo), "actionUndo", &MainWindow::onUndo},
         {"重做(&R)", "redo", key(QKeySequence::Redo), "actionRedo", &MainWindow::onRedo},
         {nullptr, "", none, "", nullptr},
         {"剪切(&T)", "cut", key(QKeySequence::Cut), "actionCut", &MainWindow::onCut},
         {"复制(&C)", "copy", key(QKeySequence::Copy), "actionCopy", &MainWindow::onCopy},
         {"粘贴(&P)", "paste", key(QKeySequence::Paste), "actionPaste", &MainWindow::onPaste},
         {"删除(&D)", "", none, "actionDelete", &MainWindow::onDelete},
         {nullptr, "", none, "", nullptr},
         {"全选(&A)", "", key(QKeySequence::SelectAll), "actionSelectAll",
          &MainWindow::onSelectAll},
         {nullptr, "", none, "", nullptr},
         {"查找(&F)...", "find", key(QKeySequence::Find), "actionFind", &MainWindow::onFind},
         {"替换(&H)...", "", CodeEditor::replaceShortcut(), "actionReplace",
          &MainWindow::onReplace},
         {"转到行(&G)...", "", keys("Ctrl+G"), "actionGotoLine", &MainWindow::onGotoLine},
         {nullptr, "", none, "", nullptr},
         {"切换注释(&/)", "", keys("Ctrl+/"), "actionToggleComment", &MainWindow::onToggleComment},
         {"格式化代码(&M)", "", keys("Ctrl+Shift+F"), "actionFormatCode",
          &MainWindow::onFormatCode},
         {"格式化当前源码(&I)", "", keys("Ctrl+I"), "actionFormatZcFile",
          &MainWindow::onFormatCurrentZcFile}});
    QAction *duplicateLine = editMenu->addAction(QStringLiteral("向下复制行(&K)"));
    duplicateLine->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    duplicateLine->setObjectName(QStringLiteral("actionDupLine"));
    connect(duplicateLine, &QAction::triggered, this, [this] {
        if (!m_editorTabWidget)
            return;
        if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget()))
            editor->duplicateLine();
    });

    QMenu *viewMenu = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    // Checkable dock switches; the docks pair with them when they are created.
    const auto addSwitch = [viewMenu](const QString &text) {
        QAction *action = viewMenu->addAction(text);
        action->setCheckable(true);
        return action;
    };
    m_toggleToolboxAction = addSwitch(QStringLiteral("工具箱(&T)"));
    m_togglePropertiesAction = addSwitch(QStringLiteral("属性(&P)"));
    m_toggleCodeOutlineAction = addSwitch(QStringLiteral("代码结构(&S)"));
    m_toggleOutputAction = addSwitch(QStringLiteral("输出(&O)"));
    m_toggleProjectAction = addSwitch(QStringLiteral("项目(&E)"));
    m_toggleCommandLibraryAction = addSwitch(QStringLiteral("支持库(&L)"));
    // F7 is "编译"'s: two enabled actions on one key in one window trigger neither, so the code
    // view keeps no shortcut of its own.
    addEntries(viewMenu,
               {{nullptr, "", none, "", nullptr},
                {"代码视图(&C)", "code", none, "actionSwitchToCode", &MainWindow::onSwitchToCode},
                {"设计视图(&D)", "design", keys("F6"), "actionSwitchToDesign",
                 &MainWindow::onSwitchToDesign},
                {nullptr, "", none, "", nullptr},
                {"放大(&+)", "", key(QKeySequence::ZoomIn), "", &MainWindow::onZoomIn},
                {"缩小(&-)", "", key(QKeySequence::ZoomOut), "", &MainWindow::onZoomOut},
                {"重置缩放(&0)", "", keys("Ctrl+0"), "", &MainWindow::onZoomReset},
                {nullptr, "", none, "", nullptr},
                {"全屏(&F)", "", keys("F11"), "", &MainWindow::onFullScreen},
                {nullptr, "", none, "", nullptr},
                {"恢复默认布局(&R)", "", none, "", &MainWindow::onResetLayout}});

    addEntries(
        menuBar()->addMenu(QStringLiteral("项目(&P)")),
        {{"添加新文件(&N)...", "", none, "actionAddNewFile", &MainWindow::onAddNewFile},
         {"添加现有文件(&E)...", "", none, "actionAddExistingFile", &MainWindow::onAddExistingFile},
         {nullptr, "", none, "", nullptr},
         {"从项目中移除(&R)", "", none, "actionRemoveFile", &MainWindow::onRemoveFile},
         {nullptr, "", none, "", nullptr},
         {"项目设置(&S)...", "", none, "actionProjectSettings", &MainWindow::onProjectSettings}});

    addEntries(menuBar()->addMenu(QStringLiteral("编译(&B)")),
               {{"编译(&B)", "build", keys("F7"), "actionBuild", &MainWindow::onBuild},
                {"重新编译(&R)", "", keys("Ctrl+F7"), "actionRebuild", &MainWindow::onRebuild},
                {"清理(&C)", "", none, "actionClean", &MainWindow::onClean},
                {nullptr, "", none, "", nullptr},
                {"运行(&U)", "run", keys("Ctrl+F5"), "actionRun", &MainWindow::onRun},
                {"调试(&D)", "debug", keys("F5"), "actionDebug", &MainWindow::onDebug},
                {"停止(&S)", "stop", keys("Shift+F5"), "actionStop", &MainWindow::onStopRun},
                {nullptr, "", none, "", nullptr},
                {"编译设置(&E)...", "", none, "", &MainWindow::onBuildSettings}});

    QMenu *toolsMenu = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    addEntries(toolsMenu,
               {{"窗口句柄查看器", "", none, "", &MainWindow::onWindowHandleViewer},
                {"颜色选择器", "", none, "", &MainWindow::onColorPicker},
                {"JSON工具", "", none, "", &MainWindow::onJsonTool},
                {"字符串工具", "", none, "", &MainWindow::onStringTool},
                {"代码片段管理器", "", none, "", &MainWindow::onSnippetManager},
                {nullptr, "", none, "", nullptr},
                {"设置(&S)...", "settings", none, "", &MainWindow::onSettings},
                {nullptr, "", none, "", nullptr},
                {"插件管理(&P)...", "", none, "", &MainWindow::onPluginManager},
                {"配色方案(&C)...", "", none, "", &MainWindow::onThemeManager}});
    toolsMenu->actions().constLast()->setToolTip(QStringLiteral("打开设置中的语法配色与预设方案"));

    addEntries(menuBar()->addMenu(QStringLiteral("帮助(&H)")),
               {{"帮助文档(&H)", "help", key(QKeySequence::HelpContents), "", &MainWindow::onHelp},
                {"快捷键速查(&K)...", "", keys("Ctrl+Alt+K"), "", &MainWindow::onShortcutsGuide},
                {"模板库(&T)...", "", none, "", &MainWindow::onTemplateLibrary},
                {nullptr, "", none, "", nullptr},
                {"检查更新(&U)...", "", none, "", &MainWindow::onCheckUpdate},
                {"更新日志(&L)...", "", none, "", &MainWindow::onChangelog},
                {nullptr, "", none, "", nullptr},
                {"关于(&A)...", "", none, "", &MainWindow::onAbout}});
}
