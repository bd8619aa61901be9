// The main window's skeleton: construction and shutdown with the worker thread, the build
// target told to the controller, menus, tool bars, docks, status bar, the slot table, the
// reactions to the controller's signals, the native palette and the legacy canvas.

#include "mainwindowfixture.h"

#include "codeeditor.h"
#include "commandlibrary.h"
#include "compiler.h"
#include "designcanvas.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "outputtextedit.h"
#include "projectmanager.h"
#include "propertyeditor.h"
#include "syntaxhighlighter.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"
#include "zqwintoolbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

namespace {

// Records the URLs the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Routes file: URLs to open() for as long as this object lives; other schemes still reach the
    // desktop. Qt finds the handler by the name given as a string, so open() has to stay a slot
    // taking one QUrl, and a rename must change both places.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The registration belongs to the process and points at this object, so it has to end with it.
    // Otherwise a later openUrl() in another test would call into a dead recorder.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// Runs the next pop-up menu: notes its entries and triggers the one with `choose` ("" none).
void runNextPopup(QStringList *entries, const QString &choose)
{
    // The zero timer fires once an event loop turns, which here is the one the pop-up menu runs
    // while it is open. Call this before the code that opens the menu, and keep the list behind
    // `entries` alive until that code returns, since the lambda writes through the pointer.
    QTimer::singleShot(0, [entries, choose] {
        // With no pop-up open the list stays empty, so the caller's comparison of the entries
        // fails instead of the test hanging on a menu.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // Separators are kept as a dash, so a comparison of the list also checks how the
            // entries are grouped.
            entries->append(action->isSeparator() ? QStringLiteral("—") : action->text());
            if (!action->isSeparator() && action->text() == choose)
                chosen = action;
        }
        // Closing ends the menu's own event loop; the choice then takes effect through the
        // action's triggered() signal. The entry is picked in the loop but triggered after it, so
        // the list is complete before any slot runs.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

// Every action of the menu bar, its sub-menus included, with the title of its top-level menu.
QList<QPair<QString, QAction *>> menuActions(QMainWindow *window)
{
    QList<QPair<QString, QAction *>> found;
    // A std::function, because the lambda calls itself for nested menus. `top` is handed down
    // unchanged, so an entry two levels deep is still filed under the title on the menu bar, and
    // an action that merely opens a sub-menu is not listed itself.
    std::function<void(const QString &, QMenu *)> walk = [&](const QString &top, QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->menu())
                walk(top, action->menu());
            else if (!action->isSeparator())
                found.append({top, action});
        }
    };
    for (QAction *top : window->menuBar()->actions()) {
        if (top->menu())
            walk(top->text(), top->menu());
    }
    return found;
}

// Finds an action by its exact text, mnemonic included, below one top-level menu: "编译(&B)"
// matches, "编译" does not. The first match wins and a miss gives nullptr, which callers check
// before use. The list is rebuilt on each call, so entries added later are found too.
QAction *menuAction(QMainWindow *window, const QString &menu, const QString &text)
{
    for (const auto &entry : menuActions(window)) {
        if (entry.first == menu && entry.second->text() == text)
            return entry.second;
    }
    return nullptr;
}

// The text colour of a block's first character as its highlighter left it.
QColor firstCharacterColour(const QTextBlock &block)
{
    // A QSyntaxHighlighter leaves its colours as format ranges on the block's layout and does not
    // touch the document's character formats, so the layout is what has to be read.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.start == 0 && range.length > 0)
            return range.format.foreground().color();
    }
    // No range starts at the first character: the invalid colour returned here differs from any
    // real one, so an uncoloured word never compares equal to a coloured one.
    return QColor();
}

// The foreground of the last line of the build output.
QColor lastLineColour(OutputPanel *panel)
{
    QTextDocument *document = panel->buildOutput()->document();
    QTextBlock block = document->lastBlock();
    // Output that ends in a line break leaves an empty block at the end, which has no character to
    // take a colour from. Walk back to the last block with text.
    while (block.isValid() && block.text().isEmpty())
        block = block.previous();
    QTextCursor cursor(block);
    // charFormat() describes the character before the cursor, so the cursor steps over the line's
    // first character to report the line's own format.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

// Flattens the list into one string a row, in display order, such as "警告|/p/b.zc|2|警告三", so that a
// single comparison covers content and order. Column 3 is left out. The arg() overload with
// several strings substitutes them in one pass, so a "%1" inside a message would not be replaced
// again.
QStringList errorRows(ErrorListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(item->text(0), item->text(1), item->text(2), item->text(4));
    }
    return rows;
}

} // namespace

// QtTest runs the private slots as test functions in the order they are declared and calls a
// function's _data slot first to fill its rows. Tests that show, click or change the window build
// their own fixture; those that merely read what the constructor made use sharedWindow().
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void constructsAndShutsDown();
    void embeddedWindowClosesItsShell();
    void realControllerShutsDown();
    void buildTargetAtStart_data();
    void buildTargetAtStart();
    void menuEntries_data();
    void menuEntries();
    void toolBarEntries_data();
    void toolBarEntries();
    void sharedKeysReachOneAction_data();
    void sharedKeysReachOneAction();
    void recentEntriesHidden();
    void docks_data();
    void docks();
    void slotTable_data();
    void slotTable();
    void statusBar_data();
    void statusBar();
    void warningsAndErrors();
    void styledOutput_data();
    void styledOutput();
    void runState();
    void nativePaletteAddsOneControl();
    void freshLegacyCanvas();
    void designModifiedMark();
    void componentTreeFollowsCanvas();
    void panelFonts_data();
    void panelFonts();
    void codeTabGetsLibraryNames();
    void editorTabMenu_data();
    void editorTabMenu();

private:
    // One window for the rows that only read what construction built.
    MainWindow *sharedWindow()
    {
        // Built by the first row that asks, then reused, because constructing a main window for
        // each of the many menu and tool bar rows would be slow. The rows must leave it as it was:
        // showing another page, for instance, could change the enabled states that
        // toolBarEntries() expects of the welcome page.
        if (!m_shared) {
            m_shared = std::make_unique<ZQTest::MainWindowFixture>();
            m_shared->create();
        }
        return m_shared->window();
    }
    // Null until sharedWindow() is first called, and released in cleanupTestCase().
    std::unique_ptr<ZQTest::MainWindowFixture> m_shared;

    // The caller's fixture keeps the window, so it has to outlive the returned pointer. Used where
    // key presses, pop-ups or dock visibility need a window that is really on the screen.
    MainWindow *shownWindow(ZQTest::MainWindowFixture &fixture)
    {
        MainWindow *window = fixture.create();
        window->show();
        window->activateWindow();
        // A warning and not a failure: QVERIFY cannot be used in a function that returns a value.
        // If a test of keys fails right after this message, the missing activation is the likely
        // cause.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the main window did not become active");
        return window;
    }
};

void MainWindowTest::cleanupTestCase()
{
    // Called once after the last test function, so the shared window and its worker thread shut
    // down within the test run and not in the destructor of the test object. Does nothing if no
    // row ever asked for the window.
    m_shared.reset();
}

void MainWindowTest::constructsAndShutsDown()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QVERIFY(fixture.compiler());
    // Kept in a local because the next checks compare the thread object itself, not just that some
    // thread exists.
    QThread *worker = window->m_compileThread;
    QVERIFY(worker->isRunning());
    // 32 MiB, that is 33554432 bytes, far above the usual default for a thread. The factors are
    // unsigned to match the type stackSize() returns, which QCOMPARE insists on.
    QCOMPARE(worker->stackSize(), 32u * 1024u * 1024u);
    // The controller has to live in the worker thread: its queued slots run in the thread it
    // belongs to, and on the GUI thread a build would freeze the window.
    QCOMPARE(fixture.compiler()->thread(), worker);
    QCOMPARE(window->minimumSize(), QSize(1200, 800));
    // The welcome page's title: the application's name, nothing unsaved.
    QCOMPARE(window->windowTitle(), QGuiApplication::applicationDisplayName());

    // Destroyed by hand and not at the end of the scope, so that the fixture's counters can be
    // read afterwards. `window` and `worker` are not used from here on.
    fixture.destroy();
    QCOMPARE(fixture.compilerDestructions(), 1);
    // A QObject should be destroyed in the thread it lives in, so the controller goes on the
    // worker before that thread ends. One destruction, off the GUI thread, with the thread
    // finished, describes the whole shutdown.
    QVERIFY(!fixture.compilerDestroyedOnGuiThread());
    QVERIFY(fixture.workerThreadFinished());
}

void MainWindowTest::embeddedWindowClosesItsShell()
{
    ZQTest::MainWindowFixture fixture;
    QWidget shell;
    MainWindow *window = fixture.create(&shell);
    // A plain widget from the start, so that a geometry restored while it is built is the
    // shell's.
    QVERIFY(!window->isWindow());
    // window() climbs to the nearest top-level ancestor, so this shows that the main window really
    // sits inside the shell and has not become a window of its own.
    QCOMPARE(window->window(), &shell);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    QVERIFY(window->isVisible());

    // Exit closes the shell; closing only the embedded window would merely hide it.
    QMetaObject::invokeMethod(window, "onExit");
    QVERIFY(!shell.isVisible());
    // Closing merely hid the shell, which is a local of this function, so the main window still
    // has to be torn down. The count of 1 shows that the controller is destroyed once in an
    // embedded window as well.
    fixture.destroy();
    QCOMPARE(fixture.compilerDestructions(), 1);
}

void MainWindowTest::realControllerShutsDown()
{
    ZQTest::MainWindowFixture fixture;
    // Cleared after the fixture is set up and before create(), so the window makes its own
    // controller. That is why fixture.compiler() is null below and the controller is reached
    // through the window's member.
    MainWindow::setCompilerFactoryForTests(nullptr);
    MainWindow *window = fixture.create();
    QVERIFY(!fixture.compiler());
    QVERIFY(window->m_compiler);
    // The thread rule checked with the fixture's controller in constructsAndShutsDown() holds for
    // the real one too.
    QCOMPARE(window->m_compiler->thread(), window->m_compileThread);
    fixture.destroy();
    QVERIFY(fixture.workerThreadFinished());
}

void MainWindowTest::buildTargetAtStart_data()
{
    QTest::addColumn<QString>("storedArch"); // "" leaves the key out
    QTest::addColumn<QString>("storedConfig");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("config");

    QTest::newRow("fresh settings") << ""
                                    << ""
                                    << "x64"
                                    << "release";
    // The configuration is compared without regard to case: "Debug" in the settings comes out as
    // "debug". The platform, two rows below, behaves differently.
    QTest::newRow("Debug stored") << ""
                                  << "Debug"
                                  << "x64"
                                  << "debug";
    QTest::newRow("x86 stored") << "x86"
                                << "release"
                                << "x86"
                                << "release";
    // The platform lookup is case-sensitive and the value is not lowered.
    QTest::newRow("X86 stored") << "X86"
                                << ""
                                << "x64"
                                << "release";
    // Values outside the known sets do not fail; each falls back on its own to the default of the
    // fresh settings, "arm" to x64 and "profile" to release.
    QTest::newRow("unknown values") << "arm"
                                    << "profile"
                                    << "x64"
                                    << "release";
}

void MainWindowTest::buildTargetAtStart()
{
    QFETCH(QString, storedArch);
    QFETCH(QString, storedConfig);
    QFETCH(QString, platform);
    QFETCH(QString, config);

    ZQTest::MainWindowFixture fixture;
    // Settings have to be written before create(), because the constructor reads them. An empty
    // column skips the write altogether, since a missing key and a stored empty string are
    // different inputs.
    if (!storedArch.isEmpty())
        fixture.setSetting(QStringLiteral("Compiler/defaultArch"), storedArch);
    if (!storedConfig.isEmpty())
        fixture.setSetting(QStringLiteral("Compiler/buildConfig"), storedConfig);
    MainWindow *window = fixture.create();

    // Read at once: the constructor's calls were blocking, nothing had to be waited for.
    QString heardPlatform;
    QString heardConfig;
    // The controller's members are read on its own thread, so there is no race with it. The lambda
    // writes to locals by reference, and the comparisons below count on onWorker() returning after
    // the lambda has run.
    fixture.onWorker([&] {
        heardPlatform = fixture.compiler()->m_targetPlatform;
        heardConfig = fixture.compiler()->m_buildConfig;
    });
    QCOMPARE(heardPlatform, platform);
    QCOMPARE(heardConfig, config);
    // The same choice shows in three places: the controller, the combo boxes and the status bar.
    // With "X86" stored, all of them have to say x64; a combo box that disagreed with the
    // controller would show one target and build another.
    QCOMPARE(window->m_platformCombo->currentData().toString(), platform);
    QCOMPARE(window->m_buildConfigCombo->currentData().toString(), config);
    QCOMPARE(window->m_platformLabel->text(), platform);
}

void MainWindowTest::menuEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("hasIcon");

    const QString file = QStringLiteral("文件(&F)");
    const QString edit = QStringLiteral("编辑(&E)");
    const QString view = QStringLiteral("视图(&V)");
    const QString project = QStringLiteral("项目(&P)");
    const QString build = QStringLiteral("编译(&B)");
    const QString tools = QStringLiteral("工具(&T)");
    const QString help = QStringLiteral("帮助(&H)");
    // The menu text doubles as the row's name, so a failure names the entry and a single entry can
    // be run by itself. Two entries with the same text would give two rows of one name.
    const auto row = [](const QString &menu, const char *text, const QKeySequence &key,
                        const char *name, bool icon) {
        QTest::newRow(text) << menu << QString::fromUtf8(text) << key << QString::fromLatin1(name)
                            << icon;
    };
    // An empty sequence demands that the action has no shortcut at all. It does not mean that the
    // key is left unchecked.
    const QKeySequence none;
    const auto keys = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };

    row(file, "新建项目(&N)...", keys("Ctrl+Shift+N"), "", true);
    // Standard keys are looked up on the platform the test runs on, so the expected value moves
    // with it. Entries with a fixed key, like Ctrl+Shift+N above, have to be the same everywhere.
    row(file, "新建文件(&W)", QKeySequence(QKeySequence::New), "actionNewFile", true);
    row(file, "打开项目(&O)...", keys("Ctrl+Shift+O"), "", true);
    row(file, "打开文件(&P)...", QKeySequence(QKeySequence::Open), "actionOpenFile", true);
    row(file, "保存当前文件(&S)", QKeySequence(QKeySequence::Save), "actionSave", true);
    // Where the platform's Save As is Ctrl+Shift+S, as here, the key stays the project's.
    const QKeySequence saveAs(QKeySequence::SaveAs);
    row(file, "另存为(&A)...", saveAs == keys("Ctrl+Shift+S") ? none : saveAs, "actionSaveAs",
        false);
    // The owner of Ctrl+Shift+S. If Save As took the key as well, neither would react;
    // sharedKeysReachOneAction() presses the key to prove it.
    row(file, "保存项目(&L)", keys("Ctrl+Shift+S"), "actionSaveAll", true);
    row(file, "关闭文件(&C)", QKeySequence(QKeySequence::Close), "actionCloseFile", false);
    row(file, "关闭项目(&J)", none, "actionCloseProject", false);
    row(file, "关闭所有项目", none, "", false);
    row(file, "清除最近文件", none, "", false);
    row(file, "退出(&X)", QKeySequence(QKeySequence::Quit), "", false);
    row(edit, "撤销(&U)", QKeySequence(QKeySequence::Undo), "actionUndo", true);
    row(edit, "重做(&R)", QKeySequence(QKeySequence::Redo), "actionRedo", true);
    row(edit, "剪切(&T)", QKeySequence(QKeySequence::Cut), "actionCut", true);
    row(edit, "复制(&C)", QKeySequence(QKeySequence::Copy), "actionCopy", true);
    row(edit, "粘贴(&P)", QKeySequence(QKeySequence::Paste), "actionPaste", true);
    row(edit, "删除(&D)", none, "actionDelete", false);
    row(edit, "全选(&A)", QKeySequence(QKeySequence::SelectAll), "actionSelectAll", false);
    row(edit, "查找(&F)...", QKeySequence(QKeySequence::Find), "actionFind", true);
    // X11 has no Replace key of its own: Ctrl+H, as the shortcut guide lists.
    row(edit, "替换(&H)...",
        QKeySequence(QKeySequence::Replace).isEmpty() ? keys("Ctrl+H")
                                                      : QKeySequence(QKeySequence::Replace),
        "actionReplace", false);
    row(edit, "转到行(&G)...", keys("Ctrl+G"), "actionGotoLine", false);
    row(edit, "切换注释(&/)", keys("Ctrl+/"), "actionToggleComment", false);
    row(edit, "格式化代码(&M)", keys("Ctrl+Shift+F"), "actionFormatCode", false);
    row(edit, "格式化当前源码(&I)", keys("Ctrl+I"), "actionFormatZcFile", false);
    row(edit, "向下复制行(&K)", keys("Ctrl+Shift+D"), "actionDupLine", false);
    row(view, "工具箱(&T)", none, "", false);
    row(view, "属性(&P)", none, "", false);
    row(view, "代码结构(&S)", none, "", false);
    row(view, "输出(&O)", none, "", false);
    row(view, "项目(&E)", none, "", false);
    row(view, "支持库(&L)", none, "", false);
    // F7 is the build's: two enabled actions on one key trigger neither.
    row(view, "代码视图(&C)", none, "actionSwitchToCode", true);
    row(view, "设计视图(&D)", keys("F6"), "actionSwitchToDesign", true);
    row(view, "放大(&+)", QKeySequence(QKeySequence::ZoomIn), "", false);
    row(view, "缩小(&-)", QKeySequence(QKeySequence::ZoomOut), "", false);
    row(view, "重置缩放(&0)", keys("Ctrl+0"), "", false);
    row(view, "全屏(&F)", keys("F11"), "", false);
    row(view, "恢复默认布局(&R)", none, "", false);
    row(project, "添加新文件(&N)...", none, "actionAddNewFile", false);
    row(project, "添加现有文件(&E)...", none, "actionAddExistingFile", false);
    row(project, "从项目中移除(&R)", none, "actionRemoveFile", false);
    row(project, "项目设置(&S)...", none, "actionProjectSettings", false);
    // Holds F7 alone; the code view entry above therefore expects an empty shortcut.
    row(build, "编译(&B)", keys("F7"), "actionBuild", true);
    row(build, "重新编译(&R)", keys("Ctrl+F7"), "actionRebuild", false);
    row(build, "清理(&C)", none, "actionClean", false);
    row(build, "运行(&U)", keys("Ctrl+F5"), "actionRun", true);
    row(build, "调试(&D)", keys("F5"), "actionDebug", true);
    row(build, "停止(&S)", keys("Shift+F5"), "actionStop", true);
    row(build, "编译设置(&E)...", none, "", false);
    row(tools, "窗口句柄查看器", none, "", false);
    row(tools, "颜色选择器", none, "", false);
    row(tools, "JSON工具", none, "", false);
    row(tools, "字符串工具", none, "", false);
    row(tools, "代码片段管理器", none, "", false);
    row(tools, "设置(&S)...", none, "", true);
    row(tools, "插件管理(&P)...", none, "", false);
    row(tools, "配色方案(&C)...", none, "", false);
    row(help, "帮助文档(&H)", QKeySequence(QKeySequence::HelpContents), "", true);
    row(help, "快捷键速查(&K)...", keys("Ctrl+Alt+K"), "", false);
    row(help, "模板库(&T)...", none, "", false);
    row(help, "检查更新(&U)...", none, "", false);
    row(help, "更新日志(&L)...", none, "", false);
    row(help, "关于(&A)...", none, "", false);
}

void MainWindowTest::menuEntries()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, objectName);
    QFETCH(bool, hasIcon);

    MainWindow *window = sharedWindow();
    QAction *action = menuAction(window, menu, text);
    // Checked before the pointer is used, with the entry's text as the message, because a renamed
    // entry is the most likely reason for a miss.
    QVERIFY2(action, qPrintable(text));
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->objectName(), objectName);
    // Asks for a rendered 20 x 20 pixmap and not for QIcon::isNull(): an icon made from a missing
    // file may count as non-null and still draw nothing.
    QCOMPARE(!action->icon().pixmap(20, 20).isNull(), hasIcon);
}

void MainWindowTest::toolBarEntries_data()
{
    QTest::addColumn<QString>("toolBar");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip"); // "" when the text is the tool tip
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<bool>("enabled"); // on the welcome page the window opens with

    // The row's name is separate from the action's text because some buttons have an icon and no
    // text, such as 同宽. For those `text` is empty and the tool tip identifies the action.
    const auto row = [](const char *bar, const char *rowName, const char *text, const char *toolTip,
                        const char *name, bool icon, bool enabled) {
        QTest::newRow(rowName) << QString::fromLatin1(bar) << QString::fromUtf8(text)
                               << QString::fromUtf8(toolTip) << QString::fromLatin1(name) << icon
                               << enabled;
    };
    // On the welcome page the actions that need nothing open stay enabled: new project, open, and
    // loading and unloading a DLL. Saving and editing are off until there is something to work on.
    row("MainToolBar", "新建项目", "新建项目", "", "toolbarNewProject", true, true);
    row("MainToolBar", "打开", "打开", "", "toolbarOpenProject", true, true);
    // Carries the same object name as the File menu's 保存项目(&L), although the texts differ. A
    // search by object name alone would be ambiguous, which is why these tests look inside a given
    // menu or bar by text.
    row("MainToolBar", "保存项目", "保存项目", "", "actionSaveAll", true, false);
    row("MainToolBar", "撤销", "撤销", "", "toolbarUndo", true, false);
    row("MainToolBar", "重做", "重做", "", "toolbarRedo", true, false);
    row("MainToolBar", "剪切", "剪切", "", "toolbarCut", true, false);
    row("MainToolBar", "复制", "复制", "", "toolbarCopy", true, false);
    row("MainToolBar", "粘贴", "粘贴", "", "toolbarPaste", true, false);
    row("MainToolBar", "查找", "查找", "", "toolbarFind", true, false);
    row("MainToolBar", "加载外部DLL", "加载外部DLL",
        "加载外部 DLL 扩展库\n默认打开 IDE 目录下的 extdlls（可放置各扩展子目录）\n"
        "若不存在则打开 IDE 根目录\n加载成功后将出现在「外部定义库」中",
        "toolbarLoadExternalDll", true, true);
    row("MainToolBar", "卸载外部DLL", "卸载外部DLL",
        "卸载外部 DLL 扩展库\n弹出列表，选择已加载的扩展库进行卸载", "toolbarUnloadExternalDll",
        true, true);
    row("BuildToolBar", "编译", "编译", "", "", true, false);
    row("BuildToolBar", "运行", "运行", "运行 (Ctrl+F5)\n先编译再启动程序（不使用 IDE 断点调试）",
        "", true, false);
    row("BuildToolBar", "调试", "调试",
        "调试运行 (F5)\n在断点处暂停执行\n在代码行号区域点击设置断点", "", true, false);
    row("BuildToolBar", "停止", "停止", "", "", true, false);
    // The one button of the build bar that stays enabled on the welcome page; build, run, debug
    // and stop are off there.
    row("BuildToolBar", "切换断点", "切换断点", "切换断点 (F8)\n在当前行设置/取消断点", "", true,
        true);
    row("DesignToolBar", "代码视图", "代码视图", "", "", true, false);
    row("DesignToolBar", "设计视图", "设计视图", "", "", true, false);
    row("DesignToolBar", "左对齐", "左对齐", "", "", true, false);
    row("DesignToolBar", "水平居中", "水平居中", "", "", true, false);
    row("DesignToolBar", "右对齐", "右对齐", "", "", true, false);
    row("DesignToolBar", "顶对齐", "顶对齐", "", "", true, false);
    row("DesignToolBar", "垂直居中", "垂直居中", "", "", true, false);
    row("DesignToolBar", "底对齐", "底对齐", "", "", true, false);
    // This row and the next two are icon buttons: the empty text makes toolBarEntries() search by
    // the whole tool tip, so changing the wording there means changing it here.
    row("DesignToolBar", "同宽", "", "同宽 - 使选中组件宽度相同", "", true, false);
    row("DesignToolBar", "同高", "", "同高 - 使选中组件高度相同", "", true, false);
    row("DesignToolBar", "同尺寸", "", "同尺寸 - 使选中组件大小相同", "", true, false);
    // The three layout buttons are the reverse, text without an icon. They have a text to be found
    // by, so their tool tip is merely compared.
    row("DesignToolBar", "水平", "水平", "水平布局 - 选中的控件水平排列，自动填充", "", false,
        false);
    row("DesignToolBar", "垂直", "垂直", "垂直布局 - 选中的控件垂直排列，自动填充", "", false,
        false);
    row("DesignToolBar", "打破布局", "打破布局", "打破布局 - 删除布局容器，保留子组件", "", false,
        false);
}

void MainWindowTest::toolBarEntries()
{
    QFETCH(QString, toolBar);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, objectName);
    QFETCH(bool, hasIcon);
    QFETCH(bool, enabled);

    MainWindow *window = sharedWindow();
    auto *bar = window->findChild<QToolBar *>(toolBar);
    QVERIFY(bar);
    // A property of the bar and not of the action, so it is checked again for each row; every bar
    // named in the rows is covered that way.
    QVERIFY(!bar->isMovable());
    QCOMPARE(bar->iconSize(), QSize(20, 20));
    QAction *action = nullptr;
    for (QAction *candidate : bar->actions()) {
        // Text decides where the row has one, the tool tip only where it has none. For 同宽 the text
        // is empty, so "同宽 - 使选中组件宽度相同" is compared; for 打开 the tool tip plays no part in the
        // search.
        const bool sameText = !text.isEmpty() && candidate->text() == text;
        const bool sameTip = text.isEmpty() && candidate->toolTip() == toolTip;
        if (!candidate->isSeparator() && (sameText || sameTip))
            action = candidate;
    }
    QVERIFY(action);
    // A QAction without a tool tip of its own reports one derived from its text, so an empty
    // column expects the text back.
    QCOMPARE(action->toolTip(), toolTip.isEmpty() ? text : toolTip);
    QCOMPARE(action->objectName(), objectName);
    QCOMPARE(!action->icon().pixmap(20, 20).isNull(), hasIcon);
    // Holds only while the shared window still shows the page it opened with.
    QCOMPARE(action->isEnabled(), enabled);
}

void MainWindowTest::sharedKeysReachOneAction_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("otherMenu");
    QTest::addColumn<QString>("other"); // the action that would share the key

    // "编译(&B)" stands here twice with two meanings: the title of the top-level menu, then the
    // entry inside it.
    QTest::newRow("F7") << QKeySequence(Qt::Key_F7) << "编译(&B)"
                        << "编译(&B)"
                        << "视图(&V)"
                        << "代码视图(&C)";
    QTest::newRow("Ctrl+Shift+S") << QKeySequence(QStringLiteral("Ctrl+Shift+S")) << "文件(&F)"
                                  << "保存项目(&L)"
                                  << "文件(&F)"
                                  << "另存为(&A)...";
}

void MainWindowTest::sharedKeysReachOneAction()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, menu);
    QFETCH(QString, target);
    QFETCH(QString, otherMenu);
    QFETCH(QString, other);

    ZQTest::MainWindowFixture fixture;
    // Shortcuts are delivered to the active window, so the window has to be shown and activated,
    // and a fixture of its own keeps the enabled states set below away from other tests.
    MainWindow *window = shownWindow(fixture);
    QAction *reached = menuAction(window, menu, target);
    QAction *notReached = menuAction(window, otherMenu, other);
    QVERIFY(reached && notReached);
    // The welcome page disables both; the keys are about two enabled actions on one key.
    reached->setEnabled(true);
    notReached->setEnabled(true);
    // The spies are set up after enabling and before the key press, so they count this one key
    // press and nothing else.
    QSignalSpy reachedSpy(reached, &QAction::triggered);
    QSignalSpy otherSpy(notReached, &QAction::triggered);
    // An element of a key sequence packs the key and its modifiers into one value, which the mask
    // takes apart: Ctrl+Shift+S becomes Key_S plus the Control and Shift modifiers, F7 becomes
    // Key_F7 with none.
    QTest::keyClick(window, Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
    // Had both actions claimed the key, Qt would report an ambiguous shortcut and this count would
    // be 0. The count of 1 therefore shows both that the action has the key and that nobody else
    // does.
    QCOMPARE(reachedSpy.count(), 1);
    QCOMPARE(otherSpy.count(), 0);
}

void MainWindowTest::recentEntriesHidden()
{
    MainWindow *window = sharedWindow();
    // The ten entries exist from construction, hidden and without text while there are no recent
    // files. Their empty texts also keep menuAction() from mistaking one for a named entry.
    QCOMPARE(window->m_recentFileActions.size(), 10);
    // qAsConst keeps the range-for from detaching the window's list, which would copy it.
    for (QAction *entry : qAsConst(window->m_recentFileActions)) {
        QVERIFY(!entry->isVisible());
        QVERIFY(entry->text().isEmpty());
    }
}

void MainWindowTest::docks_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("viewSwitch"); // "" for the component list, which has none

    QTest::newRow("support library") << "CommandLibDock"
                                     << "支持库"
                                     << "支持库(&L)";
    QTest::newRow("toolbox") << "ToolboxDock"
                             << "工具箱"
                             << "工具箱(&T)";
    QTest::newRow("project") << "ProjectExplorerDock"
                             << "项目"
                             << "项目(&E)";
    // No view switch: for this row docks() stops after checking the title.
    QTest::newRow("component list") << "ComponentListDock"
                                    << "组件列表"
                                    << "";
    QTest::newRow("properties") << "PropertiesDock"
                                << "属性"
                                << "属性(&P)";
    QTest::newRow("outline") << "CodeOutlineDock"
                             << "代码结构"
                             << "代码结构(&S)";
    QTest::newRow("output") << "OutputDock"
                            << "输出"
                            << "输出(&O)";
}

void MainWindowTest::docks()
{
    QFETCH(QString, dock);
    QFETCH(QString, title);
    QFETCH(QString, viewSwitch);

    ZQTest::MainWindowFixture fixture;
    MainWindow *window = shownWindow(fixture);
    // Seven docks for the seven rows of docks_data(). A new dock fails each row here until the
    // number is raised, which is the moment to give it a row as well.
    QCOMPARE(window->findChildren<QDockWidget *>().size(), 7);
    auto *widget = window->findChild<QDockWidget *>(dock);
    QVERIFY(widget);
    QCOMPARE(widget->windowTitle(), title);
    if (viewSwitch.isEmpty())
        return;
    QAction *toggle = menuAction(window, QStringLiteral("视图(&V)"), viewSwitch);
    // menuAction() may return nullptr, so the pointer is tested before isCheckable() is called on
    // it.
    QVERIFY(toggle && toggle->isCheckable());

    // Shown (raised out of its tab group first): its switch is checked.
    toggle->trigger();
    // A switch triggered while its dock is showing hides it. The second trigger brings it back, so
    // whichever state the default layout starts with, the dock is showing from here on.
    if (!widget->isVisible())
        toggle->trigger();
    // Visibility may settle only after events have been processed, so this keeps trying for a few
    // seconds before it fails.
    QTRY_VERIFY(widget->isVisible());
    QVERIFY(toggle->isChecked());
    // A panel made on first use is there when its dock shows.
    QVERIFY(widget->widget());
    if (dock == QLatin1String("CommandLibDock")) {
        auto *library = qobject_cast<CommandLibrary *>(widget->widget());
        QVERIFY(library);
        // An empty tree would pass a mere check for the widget, so the library has to have loaded
        // its commands by the time its dock is seen.
        QVERIFY(library->treeWidget()->topLevelItemCount() > 0);
        QVERIFY(library->treeWidget()->isVisible());
    }

    // What the dock's close button does.
    widget->close();
    // The switch has to follow a dock closed from its own title bar. If it stayed checked, the
    // user's next click on it would appear to do nothing.
    QTRY_VERIFY(!toggle->isChecked());
    QVERIFY(!widget->isVisible());

    toggle->trigger();
    QTRY_VERIFY(widget->isVisible());
    QVERIFY(toggle->isChecked());
    if (dock != QLatin1String("OutputDock")) {
        // Raised: the visible tab of its group.
        const QList<QDockWidget *> group = window->tabifiedDockWidgets(widget);
        // A dock behind another tab of the group has no region to paint, which isVisible() alone
        // would not reveal. A dock without a tab group gives an empty list, and the loop passes.
        for (QDockWidget *other : group)
            QVERIFY2(other->visibleRegion().isEmpty(), qPrintable(other->objectName()));
    }
}

void MainWindowTest::slotTable_data()
{
    QTest::addColumn<QString>("signature");
    // The names are looked up at run time, so the compiler would not notice a slot that was
    // renamed or lost; invoking one by its string would merely fail with a warning.
    // onCompileFinished stands here with and without its last bool, since each form is a signature
    // of its own to the meta-object.
    const char *const signatures[] = {"onNewProject()",
                                      "onNewFile()",
                                      "onNewFileInProject()",
                                      "onNewClassFileInProject()",
                                      "onOpenProject()",
                                      "onOpenFile()",
                                      "onSave()",
                                      "onSaveAs()",
                                      "onSaveAll()",
                                      "onSaveAllFromUi()",
                                      "saveAllFilesWorker()",
                                      "onCloseFile()",
                                      "onCloseProject()",
                                      "onCloseAllProjects()",
                                      "closeProjectByPath(QString)",
                                      "onRecentFile()",
                                      "onExit()",
                                      "onUndo()",
                                      "onRedo()",
                                      "onCut()",
                                      "onCopy()",
                                      "onPaste()",
                                      "onDelete()",
                                      "onSelectAll()",
                                      "onFind()",
                                      "onReplace()",
                                      "onGotoLine()",
                                      "onToggleComment()",
                                      "onFormatCode()",
                                      "onFormatCurrentZcFile()",
                                      "onSnippetManager()",
                                      "onWindowHandleViewer()",
                                      "onColorPicker()",
                                      "onJsonTool()",
                                      "onStringTool()",
                                      "onToggleToolbox()",
                                      "onToggleProperties()",
                                      "onToggleOutput()",
                                      "onToggleProjectExplorer()",
                                      "syncViewMenuCheckStates()",
                                      "onSwitchToCode()",
                                      "onSwitchToDesign()",
                                      "onZoomIn()",
                                      "onZoomOut()",
                                      "onZoomReset()",
                                      "onFullScreen()",
                                      "onResetLayout()",
                                      "onAlignLeft()",
                                      "onAlignRight()",
                                      "onAlignTop()",
                                      "onAlignBottom()",
                                      "onAlignHCenter()",
                                      "onAlignVCenter()",
                                      "onSameWidth()",
                                      "onSameHeight()",
                                      "onSameSize()",
                                      "onAddNewFile()",
                                      "onAddNewUIFile()",
                                      "onAddNewWindow()",
                                      "onAddExistingFile()",
                                      "onAddExistingUIFile()",
                                      "onRemoveFile()",
                                      "onProjectSettings()",
                                      "onBuild()",
                                      "onRebuild()",
                                      "onClean()",
                                      "onRun()",
                                      "onDebug()",
                                      "onStopRun()",
                                      "onBuildSettings()",
                                      "saveAllFilesBeforeBuild()",
                                      "onLoadExternalDllLibrary()",
                                      "onUnloadExternalDllLibrary()",
                                      "onSettings()",
                                      "onPluginManager()",
                                      "onThemeManager()",
                                      "onHelp()",
                                      "onShortcutsGuide()",
                                      "onTemplateLibrary()",
                                      "onCheckUpdate()",
                                      "onChangelog()",
                                      "onAbout()",
                                      "onOpenZqErrorLogDecoder()",
                                      "onComponentSelected(QString)",
                                      "onPropertyChanged(QString,QVariant)",
                                      "onDesignModified(bool)",
                                      "onEditEventRequested(ComponentWidget*,QString)",
                                      "onZqwinEditEventRequested(ZQWinComponentWidget*,QString)",
                                      "onDesignContextMenuEditLegacy(ComponentWidget*)",
                                      "onDesignContextMenuEditZqwin(ZQWinComponentWidget*)",
                                      "syncComponentNamesToEditor()",
                                      "refreshCodeOutline()",
                                      "syncProjectFunctionsToEditor()",
                                      "syncProjectTreeSelection()",
                                      "onComponentTreeItemClicked(QTreeWidgetItem*,int)",
                                      "onComponentTreeSelectionChanged()",
                                      "updateComponentList()",
                                      "onComponentListContextMenuRequested(QPoint)",
                                      "onComponentListDeleteRequested()",
                                      "onZqwinToolboxComponentDoubleClicked(ZQWinControlType)",
                                      "onCommandSelected(CommandInfo)",
                                      "onCommandDoubleClicked(QString)",
                                      "onCodeModified()",
                                      "onCursorPositionChanged()",
                                      "onTabChanged(int)",
                                      "onCentralTabChanged(int)",
                                      "onTabCloseRequested(int)",
                                      "closeEditorTabForFile(QString)",
                                      "onProjectTreeItemClicked(QTreeWidgetItem*,int)",
                                      "onProjectItemDoubleClicked(QTreeWidgetItem*,int)",
                                      "onProjectContextMenu(QPoint)",
                                      "onCompileStarted()",
                                      "onCompileProgress(int,QString)",
                                      "onCompileFinished(bool,QString,bool)",
                                      "onCompileFinished(bool,QString)",
                                      "onCompileError(int,QString)",
                                      "onErrorItemClicked(QString,int,int,QString)",
                                      "onPlatformChanged(int)",
                                      "onBuildConfigChanged(int)",
                                      "onShowWelcome()",
                                      "onOpenRecentProject(QString)",
                                      "onRemoveRecentProject(QString)",
                                      "onClearAllRecentProjects()",
                                      "onOpenDocumentation()",
                                      "onViewExamples()",
                                      "onAutoSave()",
                                      "updateAutoSaveTimer()"};
    // The signature is also the row's name, so a missing slot is named in the report and does not
    // hide the ones after it.
    for (const char *slot : signatures)
        QTest::newRow(slot) << QString::fromLatin1(slot);
}

void MainWindowTest::slotTable()
{
    QFETCH(QString, signature);
    // The meta-object stores signatures in normalized form, without spaces and with "const QString
    // &" reduced to "QString". Normalizing first keeps the lookup from failing over spelling
    // alone.
    const QByteArray normalized = QMetaObject::normalizedSignature(signature.toLatin1());
    // indexOfSlot() gives -1 for an unknown name, and also for a method that exists but is not
    // declared as a slot. Name and parameter types are checked here, not what the slot does.
    QVERIFY2(MainWindow::staticMetaObject.indexOfSlot(normalized) >= 0, normalized.constData());
}

void MainWindowTest::statusBar_data()
{
    QTest::addColumn<QString>("applicationVersion");
    QTest::addColumn<QString>("versionText");
    // Without a version the label shows a dash as a placeholder instead of ending after the word.
    QTest::newRow("no version") << ""
                                << "版本 —";
    QTest::newRow("version") << "2.0.0.0"
                             << "版本 2.0.0.0";
}

void MainWindowTest::statusBar()
{
    QFETCH(QString, applicationVersion);
    QFETCH(QString, versionText);

    // The application version is global to the process and the constructor reads it. It is put
    // back right after create(), ahead of the first comparison, because a failing QCOMPARE returns
    // at once and would leave the altered version to later tests.
    const QString previous = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(applicationVersion);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QCoreApplication::setApplicationVersion(previous);
    QCOMPARE(window->m_statusLabel->text(), QStringLiteral("就绪"));
    QCOMPARE(window->m_cursorPosLabel->text(), QStringLiteral("行 1, 列 1"));
    QCOMPARE(window->m_encodingLabel->text(), QStringLiteral("UTF-8"));
    QCOMPARE(window->m_platformLabel->text(), QStringLiteral("x64"));
    QCOMPARE(window->m_versionLabel->text(), versionText);

    // The progress line shows the stage's message, never the percentage; the cursor label is
    // nobody's yet.
    QMetaObject::invokeMethod(window, "onCompileProgress", Q_ARG(int, 40),
                              Q_ARG(QString, QStringLiteral("正在生成代码...")));
    // The 40 passed with the message must not appear: the label has to equal the message exactly.
    QCOMPARE(window->m_statusLabel->text(), QStringLiteral("正在生成代码..."));
    QMetaObject::invokeMethod(window, "onCursorPositionChanged");
    QCOMPARE(window->m_cursorPosLabel->text(), QStringLiteral("行 1, 列 1"));
}

void MainWindowTest::warningsAndErrors()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    // Held for the whole test; the checks below read the same list as it grows to four rows and is
    // emptied again.
    ErrorListWidget *errors = window->m_outputPanel->errorList();
    ControllerTest::StageCompiler *compiler = fixture.compiler();

    // Without a project a warning keeps its empty file.
    fixture.onWorker(
        [&] { emit compiler->compileWarning(QString(), 3, QStringLiteral("警告一")); });
    // The signal leaves the worker thread and reaches the window as a queued event, so the row
    // appears only once the GUI thread has processed events. A plain comparison here would come
    // too early.
    QTRY_COMPARE(errors->topLevelItemCount(), 1);

    ZQ::ProjectInfo info;
    info.name = QStringLiteral("演示");
    // Below the fixture's scratch path, because createProject() is called for real with it.
    info.path = fixture.scratchPath(QStringLiteral("演示"));
    info.targetPlatform = QStringLiteral("x64");
    info.version = QStringLiteral("1.0.0");
    QVERIFY(window->m_projectManager->createProject(info));
    QVERIFY(window->m_projectManager->hasOpenProject());
    // The file a warning without one is assigned to once a project is open. It is built from the
    // path the project manager reports, not from info.path, so the two need not be spelled alike.
    const QString mainFile
        = window->m_projectManager->currentProjectPath() + QStringLiteral("/source/main.zc");

    // The three signals are emitted one after another from the same thread to the same window, and
    // queued events keep that order. This is what allows the exact order of the rows to be
    // compared below.
    fixture.onWorker(
        [&] { emit compiler->compileWarning(QString(), 7, QStringLiteral("警告二")); });
    fixture.onWorker([&] {
        emit compiler->compileWarning(QStringLiteral("/p/b.zc"), 2, QStringLiteral("警告三"));
    });
    fixture.onWorker([&] {
        emit compiler->compileErrorWithFile(QStringLiteral("/p/a.zc"), 5, QStringLiteral("错误一"));
    });
    QTRY_COMPARE(errors->topLevelItemCount(), 4);
    // The file is settled when the warning arrives: the first row keeps its empty file although a
    // project was opened afterwards, the second gets main.zc, and the last two keep the file they
    // came with.
    QCOMPARE(errorRows(errors),
             (QStringList {QStringLiteral("警告||3|警告一"),
                           QStringLiteral("警告|%1|7|警告二").arg(mainFile),
                           QStringLiteral("警告|/p/b.zc|2|警告三"),
                           QStringLiteral("错误|/p/a.zc|5|错误一")}));
    // One error and three warnings add up to the four rows, so no row was counted under both or
    // neither.
    QCOMPARE(errors->errorCount(), 1);
    QCOMPARE(errors->warningCount(), 3);

    // A retry of the build starts the list afresh.
    fixture.onWorker([&] { emit compiler->compileRetryCleanup(); });
    QTRY_COMPARE(errors->topLevelItemCount(), 0);
}

void MainWindowTest::styledOutput_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0 plain") << 0 << QColor(212, 212, 212);
    QTest::newRow("1 success") << 1 << QColor(100, 255, 130);
    QTest::newRow("2 warning") << 2 << QColor(255, 200, 100);
    // A style outside the known ones is shown in the plain colour; the text is not dropped.
    QTest::newRow("3 unknown") << 3 << QColor(212, 212, 212);
}

void MainWindowTest::styledOutput()
{
    QFETCH(int, style);
    QFETCH(QColor, colour);

    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    OutputPanel *panel = window->m_outputPanel;
    // Starts on the error page on purpose. Were the build page already in front, the check further
    // down could not tell whether new output brings it forward.
    panel->tabWidget()->setCurrentIndex(OutputPanel::ErrorPage);
    ControllerTest::StageCompiler *compiler = fixture.compiler();
    fixture.onWorker(
        [&] { emit compiler->compileOutputWithStyle(QStringLiteral("第一行"), style); });
    // Once the text has arrived, the slot that handled it has returned, so the page and the colour
    // can be compared without further waiting.
    QTRY_VERIFY(panel->buildOutput()->toPlainText().contains(QStringLiteral("第一行")));
    QCOMPARE(panel->tabWidget()->currentIndex(), int(OutputPanel::BuildPage));
    QCOMPARE(lastLineColour(panel), colour);
}

void MainWindowTest::runState()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    ControllerTest::StageCompiler *compiler = fixture.compiler();
    const QString project = fixture.scratchPath(QStringLiteral("运行"));
    // The set of running projects is keyed by the normalized path, so different spellings of one
    // folder count as one project.
    const QString key = ZQ::normalizeProjectPath(project);

    // The "/." at the end names the same folder in another spelling. The set has to hold the
    // normalized key and not the text that was sent, or the end of the run could not find its
    // entry.
    fixture.onWorker([&] { emit compiler->runStarted(project + QStringLiteral("/.")); });
    QTRY_COMPARE(window->m_runningProjects, QSet<QString> {key});

    // A start that failed names no project: the set stays, the run-after-build flag goes.
    window->m_runAfterCompile = true;
    fixture.onWorker([&] { emit compiler->runFinished(-1, QString()); });
    // The flag serves as the sign that the slot has run: it was raised by hand above, and the slot
    // completes before this loop looks again. The unchanged set below is then a result and not
    // merely an event still under way.
    QTRY_VERIFY(!window->m_runAfterCompile);
    QCOMPARE(window->m_runningProjects, QSet<QString> {key});
    const QString output = window->m_outputPanel->buildOutput()->toPlainText();
    QVERIFY2(output.contains(QStringLiteral("程序启动失败或已取消（未关联项目路径），退出码: -1")),
             qPrintable(output));

    // A path that is given ends that project's run even with a non-zero exit code. Here 3 empties
    // the set, whereas -1 without a path left it alone.
    fixture.onWorker([&] { emit compiler->runFinished(3, project); });
    QTRY_VERIFY(window->m_runningProjects.isEmpty());
    // The message shows the path as the controller sent it, not the normalized key.
    QVERIFY(window->m_outputPanel->buildOutput()->toPlainText().contains(
        QStringLiteral("程序已退出（项目路径: %1），退出码: 3").arg(project)));
}

void MainWindowTest::nativePaletteAddsOneControl()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->ensureZqwinToolBox();
    ZQWinToolBox *palette = window->m_zqwinToolBox;
    QVERIFY(palette);
    // The second call must change nothing. A new palette, or a second connection to the old one,
    // would make one double click add two controls, which the count of before + 1 below would
    // catch.
    window->ensureZqwinToolBox();
    QCOMPARE(window->m_zqwinToolBox, palette);

    ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
    // Counted beforehand because the canvas need not start empty.
    const int before = canvas->components().size();
    // Emitted directly in place of a mouse double click. Sender and receiver share the GUI thread,
    // so the control exists when this returns and no waiting is needed.
    emit palette->componentDoubleClicked(ZQWinControlType::Button);
    QCOMPARE(canvas->components().size(), before + 1);
    QCOMPARE(canvas->selection().size(), 1);
    // The new control is appended last and replaces the selection, so it is ready to be moved or
    // edited.
    QCOMPARE(canvas->selection().constFirst(), canvas->components().constLast());
    // The native property panel follows the selection.
    QCOMPARE(window->m_zqwinPropertyPanel->target(), canvas->components().constLast());
    canvas->clearSelection();
    QCOMPARE(window->m_zqwinPropertyPanel->target(), nullptr);

    // Shown in the toolbox dock, with the layout actions off.
    window->showToolboxPage(palette);
    QCOMPARE(window->m_toolboxStack->currentWidget(), palette);
    // The layout buttons do not apply while this palette is in the toolbox dock.
    QVERIFY(!window->m_hLayoutAction->isEnabled());
    QCOMPARE(window->currentDesignPageIndex(), 1); // the legacy page of a window without project
    // Tab 0 of the central tabs is not the design tab, so no design page is current and the answer
    // is -1, not the page last shown. Callers have to handle that before using the result as an
    // index.
    window->m_centralTabWidget->setCurrentIndex(0);
    QCOMPARE(window->currentDesignPageIndex(), -1);
}

void MainWindowTest::freshLegacyCanvas()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    DesignCanvas *canvas = window->m_designCanvas;
    // A new canvas already holds one component, of type 0. Code that counts components has to
    // allow for it: an untouched design has a size of 1.
    QCOMPARE(canvas->components().size(), 1);
    QCOMPARE(int(canvas->components().constFirst()->componentType()), 0);
    // Placing that first component must not count as an edit, or a window just opened would ask to
    // save changes nobody made.
    QVERIFY(!canvas->isModified());
    QVERIFY(!window->m_designModified);
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 1);
    auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("designStackedWidget"));
    QVERIFY(stack);
    // Pages are addressed by position: currentDesignPageIndex() answers 1 for the legacy page, so
    // inserting a page ahead of these would shift the meaning of its result.
    QCOMPARE(stack->count(), 4);
    QCOMPARE(stack->widget(1), canvas);
    QCOMPARE(stack->widget(2), window->m_zqwinCanvas);

    // Selecting shows the component in the property editor; deselecting empties it.
    ComponentWidget *form = canvas->components().constFirst();
    // With false the component replaces the selection; with true, as in
    // componentTreeFollowsCanvas(), it is added to it.
    canvas->selectComponent(form, false);
    QCOMPARE(window->m_propertyEditor->component(), form);
    canvas->clearSelection();
    QCOMPARE(window->m_propertyEditor->component(), nullptr);
}

void MainWindowTest::designModifiedMark()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QVERIFY(!window->m_designModified);
    // The mark says what is unsaved now: a canvas written (reporting "unmodified") clears it
    // unless another design is still unsaved.
    window->m_designCanvas->setModified(true);
    // The mark is set if either canvas has unsaved changes. In this test (legacy, native) goes
    // from (yes, no) to (yes, yes) to (no, yes) to (no, no), and only the last step clears the
    // mark.
    QVERIFY(window->m_designModified);
    window->m_zqwinCanvas->setModified(true);
    QVERIFY(window->m_designModified);
    // The telling step: the latest signal says "unmodified" while the native canvas is still
    // unsaved. A flag that merely copied the last signal would drop the mark here, and the user
    // could close the window without being asked.
    window->m_designCanvas->setModified(false);
    QVERIFY(window->m_designModified);
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));
    window->m_zqwinCanvas->setModified(false);
    QVERIFY(!window->m_designModified);
    // The title has to lose its star together with the flag; both are derived from the same state.
    QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));
}

void MainWindowTest::componentTreeFollowsCanvas()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    DesignCanvas *canvas = window->m_designCanvas;
    ComponentWidget *first = canvas->addComponent(ZQ::Button, QPoint(40, 60));
    ComponentWidget *second = canvas->addComponent(ZQ::Label, QPoint(40, 120));
    // Checked before the ids are read from these pointers to fill the tree.
    QVERIFY(first && second);
    // Rows as the component list names them: the component id in column 0's user data, the
    // controls under the window.
    QTreeWidget *tree = window->m_componentTree;
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {QStringLiteral("窗口")});
    // The id in the user data is what ties a row to a component; the visible text 窗口 of this row
    // would not find it.
    root->setData(0, Qt::UserRole, canvas->components().constFirst()->componentId());
    auto *firstRow = new QTreeWidgetItem(root, {first->componentId()});
    firstRow->setData(0, Qt::UserRole, first->componentId());
    auto *secondRow = new QTreeWidgetItem(root, {second->componentId()});
    secondRow->setData(0, Qt::UserRole, second->componentId());

    // Begins after the rows are in place, so clearing and filling the tree does not count.
    QSignalSpy treeSelection(tree, &QTreeWidget::itemSelectionChanged);
    canvas->selectComponent(first, false);
    canvas->selectComponent(second, true);
    // Two rows at once require a tree that allows a multiple selection; otherwise selecting the
    // second would drop the first.
    QCOMPARE(tree->selectedItems().size(), 2);
    QVERIFY(firstRow->isSelected() && secondRow->isSelected());
    // The canvas changes the tree's selection silently. If the tree signalled here, its own
    // handler could pass the selection back to the canvas while the canvas is still changing it.
    QCOMPARE(treeSelection.count(), 0);

    canvas->clearSelection();
    QVERIFY(tree->selectedItems().isEmpty());
    // Clearing has to be as quiet as selecting.
    QCOMPARE(treeSelection.count(), 0);
}

void MainWindowTest::panelFonts_data()
{
    QTest::addColumn<QFont>("windowFont");
    QTest::addColumn<int>("pointSize");

    QFont points(QStringLiteral("Sans"));
    points.setPointSize(10);
    QFont pixels(QStringLiteral("Sans"));
    pixels.setPixelSize(15);
    // The panels use a font two points larger than the window's: 10 gives 12.
    QTest::newRow("10 points") << points << 12;
    // A font in pixels has no point size to enlarge.
    QTest::newRow("15 pixels") << pixels << 12;
}

void MainWindowTest::panelFonts()
{
    QFETCH(QFont, windowFont);
    QFETCH(int, pointSize);

    // The font is global to the application. It is set before construction, because the panels
    // take their size from it there, and restored before the first comparison so that a failure
    // cannot leave it to other tests.
    const QFont previous = QApplication::font();
    QApplication::setFont(windowFont);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QApplication::setFont(previous);
    QCOMPARE(window->m_codeOutlineTree->font().pointSize(), pointSize);
    QCOMPARE(window->m_componentTree->font().pointSize(), pointSize);
    QCOMPARE(window->commandLibrary()->treeWidget()->font().pointSize(), pointSize);
    QLineEdit *search = window->commandLibrary()->searchBox();
    QCOMPARE(search->font().pointSize(), pointSize);
    // The box leaves 12 pixels around the text but is never lower than 28: a font 19 pixels high
    // gives 31, one of 15 would give 27 and so becomes 28. Taken from the box's own font, since
    // the enlarged one decides the height.
    QCOMPARE(search->height(), qMax(QFontMetrics(search->font()).height() + 12, 28));
    // Equal limits mean a fixed height, so a layout cannot stretch or squeeze the box.
    QCOMPARE(search->minimumHeight(), search->maximumHeight());
}

void MainWindowTest::codeTabGetsLibraryNames()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    auto *editor = new CodeEditor;
    // The first line calls a support-library command, the second a built-in one whose colour
    // serves as the reference. No colour value is written down, so the test holds under any scheme
    // that colours commands.
    editor->setPlainText(QStringLiteral("CSV_读取文件(1)\n信息框(1)"));
    // The tab widget takes ownership of the editor, and being in a tab is what lets
    // syncCommandNamesToEditors() reach it.
    window->m_editorTabWidget->addTab(editor, QStringLiteral("a.zc"));
    // Runs the highlighter at once. Otherwise it might wait for the event loop, and the colours
    // read below would be missing.
    editor->highlighter->rehighlight();
    const QTextBlock library = editor->document()->firstBlock();
    const QColor command = firstCharacterColour(library.next());
    // A support-library command is no built-in one until the library's names arrive.
    QVERIFY(firstCharacterColour(library) != command);

    window->syncCommandNamesToEditors();
    // No rehighlight() is called in between, so handing over the names has to recolour open
    // editors by itself. The block is still valid because the text has not changed.
    QCOMPARE(firstCharacterColour(library), command);
}

void MainWindowTest::editorTabMenu_data()
{
    QTest::addColumn<QString>("filePath"); // of the clicked tab's editor
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QStringList>("entries");

    // The nine entries shared by all tabs, separators included. The last separator is there even
    // for an unsaved tab, where nothing follows it.
    const QStringList common
        = {QStringLiteral("新建文件"),  QStringLiteral("—"),        QStringLiteral("保存"),
           QStringLiteral("另存为..."), QStringLiteral("—"),        QStringLiteral("关闭"),
           QStringLiteral("关闭其他"),  QStringLiteral("关闭所有"), QStringLiteral("—")};
    // An editor without a path has no folder to show and nothing to copy, so the two path entries
    // are left out. The empty choice closes the menu without triggering anything.
    QTest::newRow("unsaved tab") << ""
                                 << "" << common;
    QTest::newRow("show folder") << "/p/源码/a.zc"
                                 << "在文件管理器中显示"
                                 << common
            + QStringList {QStringLiteral("在文件管理器中显示"), QStringLiteral("复制文件路径")};
    // The same eleven entries as the row above; just the choice differs.
    QTest::newRow("copy path") << "/p/源码/a.zc"
                               << "复制文件路径"
                               << common
            + QStringList {QStringLiteral("在文件管理器中显示"), QStringLiteral("复制文件路径")};
}

void MainWindowTest::editorTabMenu()
{
    QFETCH(QString, filePath);
    QFETCH(QString, choose);
    QFETCH(QStringList, entries);

    ZQTest::MainWindowFixture fixture;
    MainWindow *window = shownWindow(fixture);
    // Brings the page with the editor tabs to the front, so that the tab bar is laid out and
    // tabRect() gives a real position to click on.
    window->m_centralTabWidget->setCurrentIndex(0);
    auto *first = new CodeEditor;
    first->setFilePath(filePath);
    window->m_editorTabWidget->addTab(first, QStringLiteral("a.zc"));
    // A second tab without a path. A menu built for the wrong tab would lack the path entries and
    // fail the comparison.
    window->m_editorTabWidget->addTab(new CodeEditor, QStringLiteral("b.zc"));
    // The clipboard outlives a single test, so a path copied by an earlier row or another program
    // could otherwise pass for a result of this one.
    QApplication::clipboard()->clear();
    // Set up before the menu runs, so that no file manager opens on the machine running the test,
    // and released when the function ends, even on a failed check.
    UrlRecorder recorder;

    QStringList shown;
    // Has to come before showEditorTabMenu(), which does not return while the menu is open;
    // scheduled afterwards it would never get to close it.
    runNextPopup(&shown, choose);
    QTabBar *bar = window->m_editorTabWidget->tabBar();
    // The position is in the tab bar's own coordinates, where the centre of tab 0 picks the first
    // editor.
    window->showEditorTabMenu(bar->tabRect(0).center());
    QCOMPARE(shown, entries);
    // The folder is opened and not the file: /p/源码/a.zc leads to /p/源码. The path need not exist,
    // since the recorder receives the URL, and the other choices must open nothing.
    if (choose == QStringLiteral("在文件管理器中显示"))
        QCOMPARE(recorder.urls, QList<QUrl> {QUrl::fromLocalFile(QStringLiteral("/p/源码"))});
    else
        QVERIFY(recorder.urls.isEmpty());
    // Only the copy entry may touch the clipboard, and it puts the path there as it was set, as
    // plain text and not as a file URL.
    QCOMPARE(QApplication::clipboard()->text(),
             choose == QStringLiteral("复制文件路径") ? QStringLiteral("/p/源码/a.zc") : QString());
}

// Supplies main() with a QApplication, which widgets need. The .moc file has to follow at the end
// of this source, because the classes with Q_OBJECT are defined here and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_skeleton.moc"
