// The project tree's right-click menu: the node under the pointer is classified by its kind (and
// a few by their text or path), and its menu is built as a table of entries. The entries call
// the main window's commands, the double-click handler, the tree's file operations and the small
// shell and clipboard actions below. On this host a folder opens through the desktop's URL
// handler, a file is shown selected in the file manager, and the terminal is the desktop's
// x-terminal-emulator started in the folder.

#include "mainwindow.h"

#include "filemanager.h"
#include "projectmanager.h"
#include "projecttree.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <memory>

using namespace ProjectTree;

namespace {

// Set on the top-level menu and again on each submenu made by addTreeSubMenu, so both levels get
// the same padding.
const char treeMenuStyle[] = "QMenu { padding: 5px; } QMenu::item { padding: 6px 25px 6px 20px; }";

// The reference to a function-local static lets the setter assign to it and startDetachedProgram
// read it. Until a test sets one, the starter is empty and tests false, which selects the real
// QProcess call.
MainWindow::DetachedStarter &detachedStarterForTests()
{
    static MainWindow::DetachedStarter starter;
    return starter;
}

// One entry of a menu table: a null text is a separator, an empty icon none.
struct TreeMenuEntry
{
    const char *text;
    // For an entry with a text this must point to a string, because addTreeEntries dereferences
    // it; no icon is written as "" and not as null.
    const char *icon;
    // Runs after the function that built the table has returned, so the lambdas capture values,
    // this and item pointers, never references to locals.
    std::function<void()> run;
};

// Appends the entries in table order, after whatever the menu already holds, so a menu can be put
// together from several calls with conditions between them. An entry written as {} has a null text
// and becomes a separator.
void addTreeEntries(QMenu *menu, std::initializer_list<TreeMenuEntry> entries)
{
    for (const TreeMenuEntry &entry : entries) {
        if (!entry.text) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromUtf8(entry.text));
        // Looks at the first character: an empty string starts with the terminating zero and
        // leaves the action without an icon. Separators never get here, so their null icon is not
        // read.
        if (*entry.icon)
            action->setIcon(QIcon(QStringLiteral(":/icons/") + QLatin1String(entry.icon)));
        // The connection keeps its own copy of the function, so the temporary table may go away
        // after the call. With the menu as context object, the connection ends when the menu is
        // destroyed.
        QObject::connect(action, &QAction::triggered, menu, entry.run);
    }
}

// The submenu belongs to the parent menu and is deleted with it. It is returned so that the caller
// can hand it straight to addTreeEntries.
QMenu *addTreeSubMenu(QMenu *menu, const char *title, const char *icon)
{
    QMenu *sub = menu->addMenu(QIcon(QStringLiteral(":/icons/") + QLatin1String(icon)),
                               QString::fromUtf8(title));
    sub->setStyleSheet(QLatin1String(treeMenuStyle));
    return sub;
}

void copyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void openFolderWithSystem(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Looks at direct children only, not at deeper levels. A null item fails the loop condition at
// once and gives nullptr, the same answer as when no child has the kind.
QTreeWidgetItem *firstChildOfKind(QTreeWidgetItem *item, const char *kind)
{
    for (int i = 0; item && i < item->childCount(); ++i) {
        if (item->child(i)->data(0, KindRole).toString() == QLatin1String(kind))
            return item->child(i);
    }
    return nullptr;
}

} // namespace

// The starter is held in one static shared by all windows, so a test's replacement stays in force
// until another is set. Passing an empty one brings the real process start back.
void MainWindow::setDetachedStarterForTests(DetachedStarter starter)
{
    detachedStarterForTests() = std::move(starter);
}

void MainWindow::startDetachedProgram(const QString &program, const QStringList &arguments,
                                      const QString &workingDirectory)
{
    // Whether the program started is not examined: there is nothing the user could do about it.
    if (const DetachedStarter &starter = detachedStarterForTests())
        starter(program, arguments, workingDirectory);
    else
        QProcess::startDetached(program, arguments, workingDirectory);
}

// exec() blocks until the menu closes, and the chosen entry's action runs within that time. The
// menu, its submenus and their connections are then deleted as the pointer leaves scope.
void MainWindow::onProjectContextMenu(const QPoint &pos)
{
    const std::unique_ptr<QMenu> menu(buildProjectContextMenu(pos));
    // The position is relative to the viewport, as itemAt() expects, so it is mapped from the
    // viewport and not from the tree widget. The tree is known to exist here, because without it
    // no menu is built.
    if (menu)
        menu->exec(m_projectTree->viewport()->mapToGlobal(pos));
}

// Only compares addresses and never reads through the item, so it can be asked about a pointer
// whose node has already been deleted. It has to stay that way for the menu actions that depend on
// it.
bool MainWindow::projectTreeHolds(const QTreeWidgetItem *item) const
{
    if (!item || !m_projectTree)
        return false;
    // The iterator visits nodes at all depths, which matters because file nodes sit below folders
    // and groups. The cost grows with the size of the tree, but it is paid once per chosen action.
    for (QTreeWidgetItemIterator it(m_projectTree); *it; ++it) {
        if (*it == item)
            return true;
    }
    return false;
}

void MainWindow::openProjectTreeNode(QTreeWidgetItem *item)
{
    // The menu runs its own event loop: the tree may have been rebuilt while it was open.
    if (projectTreeHolds(item))
        onProjectItemDoubleClicked(item, 0);
}

// An empty string means that no project is open. Callers test for it before appending a subfolder,
// since "" + "/source" would name a folder at the root of the file system.
QString MainWindow::activeProjectFolder() const
{
    return m_projectManager->hasOpenProject() ? m_projectManager->currentProjectPath() : QString();
}

// Does nothing without an open project. The message is optional: the resource folder's refresh
// entry leaves it out, while the project root and source folder entries show it for three seconds.
void MainWindow::refreshActiveProjectTree(bool withMessage)
{
    if (!m_projectManager->hasOpenProject())
        return;
    refreshProjectTree(m_projectManager->currentProject());
    if (withMessage)
        statusBar()->showMessage(QStringLiteral("已刷新项目树"), 3000);
}

// The caller owns the returned menu. The result is nullptr when there is no tree or when the
// clicked node has no entries, and the caller must then show nothing.
QMenu *MainWindow::buildProjectContextMenu(const QPoint &pos)
{
    if (!m_projectTree)
        return nullptr;
    QTreeWidgetItem *item = m_projectTree->itemAt(pos);
    // A click below the last node falls back to the current node, so the empty-area menu appears
    // only when there is no current node either.
    if (!item)
        item = m_projectTree->currentItem();
    // The main window is the parent, which would keep an abandoned menu alive until the window
    // closes. Holding it in a unique_ptr deletes it on the path that returns nullptr; release()
    // hands it over on the others.
    auto menu = std::make_unique<QMenu>(this);
    menu->setStyleSheet(QLatin1String(treeMenuStyle));
    // QMenu hides action tooltips by default. The disabled entry for the already active project
    // explains itself through one.
    menu->setToolTipsVisible(true);

    if (!item) {
        addEmptyAreaEntries(menu.get());
        return menu.release();
    }
    const QString text = item->text(0);
    const QString path = item->data(0, PathRole).toString();
    const QString kind = item->data(0, KindRole).toString();
    const QString extra = item->data(0, ExtraRole).toString();
    const auto is = [&kind](const char *name) { return kind == QLatin1String(name); };
    // Only this test is case-sensitive: an upper-case "ZC" node of another kind gets no menu.
    const bool sourcePath = !path.isEmpty()
        && (path.endsWith(QLatin1String(".zc")) || path.endsWith(QLatin1String(".zpp"))
            || path.endsWith(QLatin1String(".zpi")));

    // The first match wins, so the order counts. A node labelled 源代码 gets the source folder menu
    // whatever its kind, unless it is a project root. The path test comes after the window kinds,
    // so a window's code node whose path ends in ".zc" still gets the window file menu.
    if (is(kindProjectRoot))
        addProjectRootEntries(menu.get(), path);
    else if (text == QStringLiteral("源代码"))
        addSourceFolderEntries(menu.get());
    else if (is(kindWindowFolder))
        addWindowFolderEntries(menu.get());
    else if (is(kindResourceFolder))
        addResourceFolderEntries(menu.get(), path, extra);
    else if (is(kindWindowGroup))
        addWindowGroupEntries(menu.get(), item, extra);
    else if (is(kindWindowFile) || is(kindWindowCode))
        addWindowFileEntries(menu.get(), item, path, is(kindWindowFile));
    else if (is(kindSourceFile) || sourcePath)
        addSourceFileEntries(menu.get(), item, path);
    else if (is(kindResourceFile))
        addResourceFileEntries(menu.get(), path, extra);

    // No branch matched the node, so there is no menu at all instead of an empty popup.
    if (menu->actions().isEmpty())
        return nullptr;
    return menu.release();
}

void MainWindow::addProjectRootEntries(QMenu *menu, const QString &path)
{
    // Normalised for the project manager's lookups: "/work/demo/../app/" becomes "/work/app". The
    // entries further down use the path as the node stores it.
    const QString cleaned = QDir::cleanPath(path);
    // The clicked project's path, or the active project's folder for a root without one.
    const auto target = [this, path] { return path.isEmpty() ? activeProjectFolder() : path; };

    // With a single open project there is nothing to switch to, so the entry and its separator are
    // left out.
    if (m_projectManager->openProjectPaths().size() > 1) {
        // Added by hand and not through the table, because the action itself is needed below to
        // disable it and give it a tooltip.
        QAction *activate = menu->addAction(QIcon(QStringLiteral(":/icons/run.png")),
                                            QStringLiteral("设为活动项目"));
        connect(activate, &QAction::triggered, menu, [this, cleaned] {
            if (m_projectManager->setActiveProject(cleaned))
                refreshProjectTree(m_projectManager->currentProject());
            statusBar()->showMessage(
                QStringLiteral("已切换活动项目: %1").arg(m_projectManager->currentProject().name),
                3000);
        });
        if (m_projectManager->isActiveProject(cleaned)) {
            activate->setEnabled(false);
            activate->setToolTip(QStringLiteral("当前已是活动项目"));
        }
        menu->addSeparator();
    }
    addTreeEntries(menu, {{"刷新", "", [this] { refreshActiveProjectTree(true); }}, {}});

    addTreeEntries(addTreeSubMenu(menu, "添加", "new_file.png"),
                   {{"新建窗口...", "", [this] { onAddNewWindow(); }},
                    {"新建代码文件...", "", [this] { onNewFileInProject(); }},
                    {},
                    {"添加现有文件...", "", [this] { onAddExistingFile(); }}});
    menu->addSeparator();
    // Build, run, debug and clean act on the active project, whichever root was clicked.
    addTreeEntries(addTreeSubMenu(menu, "构建", "build.png"),
                   {{"编译", "build.png", [this] { onBuild(); }},
                    {"运行", "run.png", [this] { onRun(); }},
                    {"调试", "debug.png", [this] { onDebug(); }},
                    {},
                    {"清理输出文件", "", [this] { cleanProjectOutputFolder(); }}});
    // The target is worked out when an entry is chosen, not when the menu is built. For a root
    // without a path it is therefore the project active at that moment.
    addTreeEntries(
        menu,
        {{},
         {"保存项目", "save_all.png", [this] { onSaveAllFromUi(); }},
         {"项目属性...", "", [this] { onProjectSettings(); }},
         {},
         {"在资源管理器中打开", "",
          [target] {
              const QString at = target();
              // A folder is opened itself; a path that is no folder, such as a project file, is
              // shown in the file manager instead.
              if (QFileInfo(at).isDir())
                  openFolderWithSystem(at);
              else
                  ZQ::showInFileManager(at);
          }},
         {"复制项目路径", "", [target] { copyToClipboard(QDir::toNativeSeparators(target())); }},
         {"在终端中打开", "",
          [this, target] {
              // The terminal needs a folder to start in. A folder path is used as it is, while for
              // a file such as "/work/app/app.txt" absolutePath() gives "/work/app".
              const QFileInfo at(target());
              startDetachedProgram(QStringLiteral("x-terminal-emulator"), QStringList(),
                                   at.isDir() ? at.absoluteFilePath() : at.absolutePath());
          }},
         {},
         {"关闭项目", "close.png", [this, target] {
              const QString at = target();
              if (!at.isEmpty())
                  closeProjectByPath(at);
          }}});
}

// These entries work on the active project and take nothing from the clicked node, which is why no
// path is passed in.
void MainWindow::addSourceFolderEntries(QMenu *menu)
{
    addTreeEntries(menu,
                   {{"新建代码文件...", "new_file.png", [this] { onNewFileInProject(); }},
                    {"新建类文件...", "new_file.png", [this] { onNewClassFileInProject(); }},
                    {"添加现有文件...", "", [this] { onAddExistingFile(); }},
                    {},
                    {"刷新", "", [this] { refreshActiveProjectTree(true); }},
                    {},
                    {"在资源管理器中打开", "", [this] {
                         // The folder is asked for at the time of the click. For an active project
                         // in "/work/app" this opens "/work/app/source"; without an open project
                         // nothing happens.
                         if (!activeProjectFolder().isEmpty())
                             openFolderWithSystem(activeProjectFolder()
                                                  + QStringLiteral("/source"));
                     }}});
}

void MainWindow::addWindowFolderEntries(QMenu *menu)
{
    addTreeEntries(menu,
                   {{"新建窗口...", "design.png", [this] { onAddNewWindow(); }},
                    {},
                    {"在资源管理器中打开", "", [this] {
                         if (!activeProjectFolder().isEmpty())
                             openFolderWithSystem(activeProjectFolder() + QStringLiteral("/ui"));
                     }}});
}

void MainWindow::addResourceFolderEntries(QMenu *menu, const QString &path,
                                          const QString &resourcePath)
{
    // Chosen once, while the menu is built, and copied into the entries: the node's own path if it
    // is an existing folder, otherwise the active project's "resource" folder, otherwise empty.
    QString folder;
    if (!path.isEmpty() && QFileInfo(path).isDir())
        folder = path;
    else if (!activeProjectFolder().isEmpty())
        folder = activeProjectFolder() + QStringLiteral("/resource");
    addTreeEntries(menu,
                   {{"新建文件...", "", [this, folder] { createResourceFile(folder); }},
                    {"新建目录...", "", [this, folder] { createResourceSubfolder(folder); }},
                    {"添加资源文件...", "", [this, folder] { addResourceFiles(folder); }},
                    {},
                    {"复制资源路径", "", [resourcePath] { copyToClipboard(resourcePath); }},
                    {"刷新", "", [this] { refreshActiveProjectTree(false); }},
                    {},
                    {"在资源管理器中打开", "", [folder] {
                         if (!folder.isEmpty())
                             openFolderWithSystem(folder);
                     }}});
}

void MainWindow::addWindowGroupEntries(QMenu *menu, QTreeWidgetItem *item, const QString &name)
{
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    QString windowFile;
    for (const QString &entry : project.windowFiles) {
        // Compares the file name up to its first dot, so "ui/login.a.b" yields "login". The
        // comparison is case-sensitive and the first matching entry is taken.
        if (QFileInfo(entry).fileName().section(QLatin1Char('.'), 0, 0) == name) {
            windowFile = entry;
            break;
        }
    }
    // A window not listed in the project gets the path built from its name and the backend's
    // extension, so the comparisons with the main and startup window below still have a value to
    // work on.
    if (windowFile.isEmpty())
        windowFile
            = QStringLiteral("ui/") + name + ProjectManager::windowFileExtension(project.uiBackend);

    // Either child may be missing. Its entry is still shown but then does nothing, which keeps the
    // menu's layout the same for all window groups.
    QTreeWidgetItem *design = firstChildOfKind(item, kindWindowFile);
    QTreeWidgetItem *code = firstChildOfKind(item, kindWindowCode);
    addTreeEntries(menu,
                   {{"打开界面设计", "design.png",
                     [this, design] {
                         if (design)
                             openProjectTreeNode(design);
                     }},
                    {"打开代码文件", "code.png",
                     [this, code] {
                         if (code)
                             openProjectTreeNode(code);
                     }},
                    {}});
    // Asks the manager for the project again, because the local copy was taken before the main or
    // startup window was changed.
    const auto refreshActive = [this] { refreshProjectTree(m_projectManager->currentProject()); };
    if (windowFile != project.mainWindowFile)
        addTreeEntries(menu, {{"设为主窗口", "", [this, name, refreshActive] {
                                   m_projectManager->setMainWindow(name);
                                   refreshActive();
                               }}});
    if (windowFile != project.startupWindowFile)
        addTreeEntries(menu, {{"设为启动窗口", "", [this, name, refreshActive] {
                                   m_projectManager->setStartupWindow(name);
                                   refreshActive();
                               }}});
    addTreeEntries(menu, {{}, {"重命名...", "", [this, name] { renameWindowFromTree(name); }}});
    // The main window gets no delete entry; another window has to be made the main one first.
    if (windowFile != project.mainWindowFile)
        addTreeEntries(menu,
                       {{"删除窗口", "delete.png", [this, name] { deleteWindowFromTree(name); }}});
}

// The design flag only picks the icon. Both kinds open through the same double-click handler,
// which receives the node itself.
void MainWindow::addWindowFileEntries(QMenu *menu, QTreeWidgetItem *item, const QString &path,
                                      bool design)
{
    addTreeEntries(
        menu,
        {{"打开", design ? "design.png" : "code.png", [this, item] { openProjectTreeNode(item); }},
         {},
         {"打开文件所在目录", "", [path] { ZQ::showInFileManager(path); }},
         {"复制文件路径", "", [path] { copyToClipboard(QDir::toNativeSeparators(path)); }}});
}

void MainWindow::addSourceFileEntries(QMenu *menu, QTreeWidgetItem *item, const QString &path)
{
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    const QString folder = activeProjectFolder();
    QString relative = path;
    // Turns the path into one relative to the project, the form compared with the two global files
    // below. With the folder "/work/app" (9 characters), "/work/app/source/a.zc" is cut from
    // position 10 and leaves "source/a.zc".
    if (!folder.isEmpty() && path.startsWith(folder))
        relative = path.mid(folder.size() + 1);
    // The global variables and constants files are part of every project: only opened here.
    const bool editable = relative != project.globalVarsFile && relative != project.globalConstFile;

    addTreeEntries(menu, {{"打开", "code.png", [this, item] { openProjectTreeNode(item); }}, {}});
    if (editable)
        addTreeEntries(
            menu,
            {{"重命名...", "", [this, path] { renameSourceFile(path); }},
             {"从项目中移除", "delete.png", [this, path] { removeSourceFileFromProject(path); }},
             {"删除文件", "delete.png",
              [this, path, item] {
                  // The tree may have been rebuilt while the menu was open, so the node is passed
                  // on only if it is still there. The path is a copy and remains usable either
                  // way.
                  deleteSourceFile(path, projectTreeHolds(item) ? item : nullptr);
              }},
             {}});
    addTreeEntries(
        menu,
        {{"打开文件所在目录", "", [path] { ZQ::showInFileManager(path); }},
         {"复制文件路径", "", [path] { copyToClipboard(QDir::toNativeSeparators(path)); }}});
}

void MainWindow::addResourceFileEntries(QMenu *menu, const QString &path,
                                        const QString &resourcePath)
{
    // Opening goes to the desktop's handler for the file type, not to the double-click handler.
    // All entries work on copied strings, so a rebuilt tree does not affect them.
    addTreeEntries(
        menu,
        {{"打开", "", [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }},
         {"重命名...", "", [this, path] { renameResourceFile(path); }},
         {},
         {"删除文件", "delete.png", [this, path] { deleteResourceFile(path); }},
         {},
         {"复制资源路径", "", [resourcePath] { copyToClipboard(resourcePath); }},
         {"复制文件路径", "", [path] { copyToClipboard(QDir::toNativeSeparators(path)); }},
         {"打开文件所在目录", "", [path] { ZQ::showInFileManager(path); }}});
}

void MainWindow::addEmptyAreaEntries(QMenu *menu)
{
    // Adding windows and files needs an open project; without one, the menu offers only the ways
    // to get one.
    if (m_projectManager->hasOpenProject())
        addTreeEntries(menu,
                       {{"新建窗口...", "design.png", [this] { onAddNewWindow(); }},
                        {"新建代码文件...", "new_file.png", [this] { onNewFileInProject(); }},
                        {},
                        {"添加现有文件...", "", [this] { onAddExistingFile(); }}});
    else
        addTreeEntries(menu,
                       {{"新建项目...", "new_project.png", [this] { onNewProject(); }},
                        {"打开项目...", "open_project.png", [this] { onOpenProject(); }}});
}
