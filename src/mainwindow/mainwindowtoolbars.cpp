// The three tool bars. The build tool bar's two combos carry the build target; the build
// controller hears their values once, blocking, before the constructor returns, so that a build
// requested at once already has them.

#include "mainwindow.h"

#include "apppaths.h"
#include "codeeditor.h"
#include "compiler.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMetaObject>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Fills the window with its main, build and design tool bars and hands the first build target to
// the build controller. createToolBars does this in one pass: the bars come from a shared helper,
// and the buttons are actions that mostly trigger slots of the window. The build bar's combos are
// filled, preselected from the settings file and only then connected, so that the setup does not
// fire their change slots. Their data then goes to m_compiler while this thread waits.
QToolBar *newToolBar(QMainWindow *window, const QString &title, const QString &objectName)
{
    QToolBar *bar = window->addToolBar(title);
    // QMainWindow::saveState and restoreState match tool bars by object name, so each bar needs
    // its own fixed name; a renamed bar no longer picks up its saved position.
    bar->setObjectName(objectName);
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    return bar;
}

// The first of the icons that loads; a null icon when none does.
QIcon firstIcon(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        QIcon icon(QStringLiteral(":/icons/") + QLatin1String(name));
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}

// Selects the item whose data is `value` (exact), else `fallback`.
void selectByData(QComboBox *combo, const QString &value, int fallback)
{
    // findData returns -1 when no item carries the value. With the platform items, "x86" gives
    // index 0, while "X86" gives -1 and so the fallback. The fallback is an index, not a value,
    // and is passed on unchecked, so it has to name an item the combo already holds.
    const int index
        = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : fallback);
}

} // namespace

// Meant to run once for a window: a second call would add three more bars and point the members at
// the new actions. m_compiler has to exist by now, and its thread has to be processing events,
// because the two blocking calls below wait for it.
void MainWindow::createToolBars()
{
    // Takes a slot without parameters; Qt drops the checked flag that triggered carries. The
    // action is returned so that the caller can chain an object name or tool tip, or keep the
    // pointer. The bar owns the action.
    const auto addAction
        = [this](QToolBar *bar, const char *icon, const QString &text, void (MainWindow::*slot)()) {
              QAction *action = bar->addAction(resourceIcon(QLatin1String(icon)), text);
              connect(action, &QAction::triggered, this, slot);
              return action;
          };

    m_mainToolBar = newToolBar(this, QStringLiteral("主工具栏"), QStringLiteral("MainToolBar"));
    addAction(m_mainToolBar, "new_project.png", QStringLiteral("新建项目"),
              &MainWindow::onNewProject)
        ->setObjectName(QStringLiteral("toolbarNewProject"));
    addAction(m_mainToolBar, "open_project.png", QStringLiteral("打开"), &MainWindow::onOpenProject)
        ->setObjectName(QStringLiteral("toolbarOpenProject"));
    addAction(m_mainToolBar, "save_all.png", QStringLiteral("保存项目"),
              &MainWindow::onSaveAllFromUi)
        ->setObjectName(QStringLiteral("actionSaveAll"));
    m_mainToolBar->addSeparator();
    addAction(m_mainToolBar, "undo.png", QStringLiteral("撤销"), &MainWindow::onUndo)
        ->setObjectName(QStringLiteral("toolbarUndo"));
    addAction(m_mainToolBar, "redo.png", QStringLiteral("重做"), &MainWindow::onRedo)
        ->setObjectName(QStringLiteral("toolbarRedo"));
    m_mainToolBar->addSeparator();
    addAction(m_mainToolBar, "cut.png", QStringLiteral("剪切"), &MainWindow::onCut)
        ->setObjectName(QStringLiteral("toolbarCut"));
    addAction(m_mainToolBar, "copy.png", QStringLiteral("复制"), &MainWindow::onCopy)
        ->setObjectName(QStringLiteral("toolbarCopy"));
    addAction(m_mainToolBar, "paste.png", QStringLiteral("粘贴"), &MainWindow::onPaste)
        ->setObjectName(QStringLiteral("toolbarPaste"));
    m_mainToolBar->addSeparator();
    addAction(m_mainToolBar, "find.png", QStringLiteral("查找"), &MainWindow::onFind)
        ->setObjectName(QStringLiteral("toolbarFind"));
    m_mainToolBar->addSeparator();
    // The two library buttons are wired by hand because the lambda above takes a single icon name,
    // while these pass a list in order of preference.
    QAction *loadDll = m_mainToolBar->addAction(firstIcon({"loader_dll.png", "open_project.png"}),
                                                QStringLiteral("加载外部DLL"));
    loadDll->setObjectName(QStringLiteral("toolbarLoadExternalDll"));
    loadDll->setToolTip(QStringLiteral("加载外部 DLL 扩展库\n默认打开 IDE 目录下的 extdlls"
                                       "（可放置各扩展子目录）\n若不存在则打开 IDE 根目录\n"
                                       "加载成功后将出现在「外部定义库」中"));
    connect(loadDll, &QAction::triggered, this, &MainWindow::onLoadExternalDllLibrary);
    QAction *unloadDll = m_mainToolBar->addAction(
        firstIcon({"unstall_dll.svg", "unstall.png", "close.png"}), QStringLiteral("卸载外部DLL"));
    unloadDll->setObjectName(QStringLiteral("toolbarUnloadExternalDll"));
    unloadDll->setToolTip(
        QStringLiteral("卸载外部 DLL 扩展库\n弹出列表，选择已加载的扩展库进行卸载"));
    connect(unloadDll, &QAction::triggered, this, &MainWindow::onUnloadExternalDllLibrary);

    m_buildToolBar = newToolBar(this, QStringLiteral("编译工具栏"), QStringLiteral("BuildToolBar"));
    // Only read here. The value calls supply the default for an absent key, so a start without a
    // settings file selects x64 and Release.
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);

    m_platformCombo = new QComboBox;
    m_platformCombo->addItem(QStringLiteral("x86 (32位)"), QStringLiteral("x86"));
    // This entry sits at index 1, which is the fallback passed below. Inserting an entry ahead of
    // it would change the fallback platform.
    m_platformCombo->addItem(QStringLiteral("x64 (64位)"), QStringLiteral("x64"));
    // Case-sensitive on purpose: the stored value is written by this window in lower case.
    selectByData(
        m_platformCombo,
        settings.value(QStringLiteral("Compiler/defaultArch"), QStringLiteral("x64")).toString(),
        1);
    m_platformCombo->setMinimumWidth(120);
    m_platformCombo->setToolTip(QStringLiteral("选择编译目标平台\n32位: 编译生成32位exe，"
                                               "可读写32位进程内存\n64位: 编译生成64位exe，"
                                               "可读写64位进程内存"));
    // Connected only after the selection. Adding the first item to an empty combo already moves
    // the current index from -1 to 0, and the stored choice may move it again; connected earlier,
    // those moves would call onPlatformChanged during construction.
    connect(m_platformCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onPlatformChanged);
    m_buildToolBar->addWidget(m_platformCombo);

    m_buildConfigCombo = new QComboBox;
    m_buildConfigCombo->addItem(QStringLiteral("Release"), QStringLiteral("release"));
    m_buildConfigCombo->addItem(QStringLiteral("Debug"), QStringLiteral("debug"));
    // Unlike the platform value, this one is lowered first, so a stored "Debug" becomes "debug"
    // and selects index 1. An unknown word, say "profile", is not found and falls back to index 0,
    // Release.
    selectByData(m_buildConfigCombo,
                 settings.value(QStringLiteral("Compiler/buildConfig"), QStringLiteral("release"))
                     .toString()
                     .toLower(),
                 0);
    m_buildConfigCombo->setMinimumWidth(100);
    // Off Windows a debug build is a MinGW build with debug information; there is no PDB and no
    // Visual Studio to attach.
#ifdef Q_OS_WIN
    m_buildConfigCombo->setToolTip(
        QStringLiteral("Release: 优化输出，无调试符号\nDebug: 生成 PDB，可在 Visual Studio 中对 "
                       "build/<平台>/debug 下的 exe 下断点调试"));
#else
    m_buildConfigCombo->setToolTip(QStringLiteral(
        "Release: 优化输出，无调试符号\nDebug: 生成调试信息，输出到 build/<平台>/debug 下的 exe"));
#endif
    connect(m_buildConfigCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onBuildConfigChanged);
    m_buildToolBar->addWidget(m_buildConfigCombo);

    // The worker thread runs already; blocking so that the controller has both values before
    // the first request can reach it.
    QMetaObject::invokeMethod(m_compiler, "slotSetTargetPlatform", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, m_platformCombo->currentData().toString()));
    // The slots are looked up by name at run time, so renaming one or changing its QString
    // parameter still compiles, and the call then fails with only a run-time warning. Blocking
    // also means that m_compiler has to live in another thread: such a call to an object of the
    // calling thread would deadlock.
    QMetaObject::invokeMethod(m_compiler, "slotSetBuildConfig", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, m_buildConfigCombo->currentData().toString()));

    m_buildToolBar->addSeparator();
    m_buildAction
        = addAction(m_buildToolBar, "build.png", QStringLiteral("编译"), &MainWindow::onBuild);
    m_runAction = addAction(m_buildToolBar, "run.png", QStringLiteral("运行"), &MainWindow::onRun);
    m_runAction->setToolTip(
        QStringLiteral("运行 (Ctrl+F5)\n先编译再启动程序（不使用 IDE 断点调试）"));
    m_debugAction
        = addAction(m_buildToolBar, "debug.png", QStringLiteral("调试"), &MainWindow::onDebug);
    m_debugAction->setToolTip(
        QStringLiteral("调试运行 (F5)\n在断点处暂停执行\n在代码行号区域点击设置断点"));
    m_stopAction
        = addAction(m_buildToolBar, "stop.png", QStringLiteral("停止"), &MainWindow::onStopRun);
    m_stopAction->setEnabled(false);
    m_buildToolBar->addSeparator();
    QAction *breakpoint = m_buildToolBar->addAction(resourceIcon(QStringLiteral("breakpoint.svg")),
                                                    QStringLiteral("切换断点"));
    // Giving F8 to a second action in the same window would make the key ambiguous, and Qt would
    // then trigger neither.
    breakpoint->setShortcut(QKeySequence(QStringLiteral("F8")));
    breakpoint->setToolTip(QStringLiteral("切换断点 (F8)\n在当前行设置/取消断点"));
    connect(breakpoint, &QAction::triggered, this, [this] {
        if (!m_editorTabWidget)
            return;
        // qobject_cast gives null for an empty tab widget as well as for a page that is not a
        // CodeEditor, and the action then does nothing. No line is known here, so -1 is passed in
        // place of one.
        if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget()))
            editor->toggleBreakpoint(-1);
    });

    m_designToolBar
        = newToolBar(this, QStringLiteral("设计工具栏"), QStringLiteral("DesignToolBar"));
    addAction(m_designToolBar, "code.png", QStringLiteral("代码视图"), &MainWindow::onSwitchToCode);
    addAction(m_designToolBar, "design.png", QStringLiteral("设计视图"),
              &MainWindow::onSwitchToDesign);
    m_designToolBar->addSeparator();
    addAction(m_designToolBar, "align_left.png", QStringLiteral("左对齐"),
              &MainWindow::onAlignLeft);
    addAction(m_designToolBar, "align_center.png", QStringLiteral("水平居中"),
              &MainWindow::onAlignHCenter);
    addAction(m_designToolBar, "align_right.png", QStringLiteral("右对齐"),
              &MainWindow::onAlignRight);
    addAction(m_designToolBar, "align_top.png", QStringLiteral("顶对齐"), &MainWindow::onAlignTop);
    addAction(m_designToolBar, "align_middle.png", QStringLiteral("垂直居中"),
              &MainWindow::onAlignVCenter);
    addAction(m_designToolBar, "align_bottom.png", QStringLiteral("底对齐"),
              &MainWindow::onAlignBottom);
    m_designToolBar->addSeparator();
    // Without a text the button shows only its icon. A QAction with no tool tip of its own falls
    // back to its text, which is empty here, so the tool tip has to be set explicitly.
    addAction(m_designToolBar, "same_width.svg", QString(), &MainWindow::onSameWidth)
        ->setToolTip(QStringLiteral("同宽 - 使选中组件宽度相同"));
    addAction(m_designToolBar, "same_height.svg", QString(), &MainWindow::onSameHeight)
        ->setToolTip(QStringLiteral("同高 - 使选中组件高度相同"));
    addAction(m_designToolBar, "same_size.svg", QString(), &MainWindow::onSameSize)
        ->setToolTip(QStringLiteral("同尺寸 - 使选中组件大小相同"));
    m_designToolBar->addSeparator();
    // Nothing enables the layout actions yet: the component list's flexible layouts are where
    // layouts are made. The action states switch them off again after every change.
    m_hLayoutAction = m_designToolBar->addAction(QStringLiteral("水平"));
    m_hLayoutAction->setToolTip(QStringLiteral("水平布局 - 选中的控件水平排列，自动填充"));
    m_vLayoutAction = m_designToolBar->addAction(QStringLiteral("垂直"));
    m_vLayoutAction->setToolTip(QStringLiteral("垂直布局 - 选中的控件垂直排列，自动填充"));
    m_designToolBar->addSeparator();
    m_breakLayoutAction = m_designToolBar->addAction(QStringLiteral("打破布局"));
    m_breakLayoutAction->setToolTip(QStringLiteral("打破布局 - 删除布局容器，保留子组件"));
    for (QAction *layout : {m_hLayoutAction, m_vLayoutAction, m_breakLayoutAction})
        layout->setEnabled(false);
}
