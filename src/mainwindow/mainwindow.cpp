// The main window's construction and shutdown: the project model, the build controller and the
// parse service on their worker thread, the snippet store, then the user interface in an order
// in which each part finds what it needs (the docks pair with the View menu's switches, the
// status bar reads the platform combo, the central area fills the property stack of the docks,
// the wiring needs every widget).

#include "mainwindow.h"

#include "appicon.h"
#include "apppaths.h"
#include "appsettings.h"
#include "buildpreparationstart.h"
#include "compiler.h"
#include "lexer.h"
#include "parsehelper.h"
#include "parser.h"
#include "projectmanager.h"
#include "snippetmanager.h"

#include <QApplication>
#include <QDockWidget>
#include <QMetaObject>
#include <QSettings>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

namespace {

// Deep enough for the parser's recursion on long sources; the platform default is not.
constexpr uint kWorkerStackBytes = 32u * 1024u * 1024u;
// How long shutdown waits for the worker thread before it gives up on it.
constexpr unsigned long kWorkerStopWaitMs = 8000;

std::function<Compiler *()> &compilerFactory()
{
    static std::function<Compiler *()> factory;
    return factory;
}

const char kDockStyleSheet[] = "QMainWindow::separator { background: #3a3a3a; width: 2px; height: "
                               "2px; }"
                               // The tabs of docks sharing a side: titles whole at the
                               // docks' default widths ("组件列表" was "组...").
                               "QMainWindow > QTabBar::tab { padding: 8px 6px; }"
                               "QTabBar#qt_dockwidget_tabbar { font-size: 14px; }"
                               "QTabBar#qt_dockwidget_tabbar::tab { background: #3a3a3a; color: "
                               "#ffffff; padding: 8px 12px; min-width: 60px; min-height: 20px; "
                               "border: 1px solid #555; border-bottom: none; margin-right: 2px; }"
                               "QTabBar#qt_dockwidget_tabbar::tab:selected { background: #4a90d9; }"
                               "QTabBar#qt_dockwidget_tabbar::tab:hover:!selected { background: "
                               "#4a4a4a; }";

} // namespace

void MainWindow::setCompilerFactoryForTests(std::function<Compiler *()> factory)
{
    compilerFactory() = std::move(factory);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // A QMainWindow is a top-level window even with a parent; embedded in the frameless shell it
    // must be a plain widget before anything restores a geometry, or the geometry lands on this
    // window instead of the shell.
    if (parent)
        setWindowFlags(Qt::Widget);
    qRegisterMetaType<ZQWinComponentWidget *>("ZQWinComponentWidget*");
    // The icons of the menus and tool bars; a static library drops unreferenced resources.
    Q_INIT_RESOURCE(mainwindow);

    // The dock style before any child exists: a style sheet set on a built window restyles
    // every widget below it once more.
    setStyleSheet(styleSheet() + QLatin1String(kDockStyleSheet));

    m_projectManager = new ProjectManager(this);
    m_compiler = compilerFactory() ? compilerFactory()() : new Compiler;
    m_compileThread = new QThread(this);
    m_settings = new QSettings(ZQ::settingsIniPath(), QSettings::IniFormat, this);
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveEnabled = false;
    m_autoSaveInterval = 300;

    // The parse service and the controller live on the worker thread from here on; the
    // controller's shutdown slot deletes both there.
    auto *parseHelper = new ParseHelper(new Lexer, new Parser);
    m_compiler->setParseHelper(parseHelper);
    parseHelper->moveToThread(m_compileThread);
    m_compiler->moveToThread(m_compileThread);
    m_compileThread->setStackSize(kWorkerStackBytes);
    m_compileThread->start(QThread::InheritPriority);

    setWindowIcon(ZQ::applicationIcon());
    m_snippetManager = new SnippetManager(this);

    createMenus();
    createToolBars();
    // Where the support libraries are looked for, before the docks' library panel loads them.
    ZQ::applyStdlibSettings(*m_settings);
    createDockWindows();
    createStatusBar();
    createCentralArea();
    createWelcomePage();
    createConnections();
    createShortcuts();
    restoreWindowSettings();
    updateActionStates();

    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Z++ Zelqora - Z++ 中文编程环境"));
    setMinimumSize(1200, 800);

    connect(m_autoSaveTimer, &QTimer::timeout, this, &MainWindow::onAutoSave);

    // The fresh canvases reported "modified" while their default windows were built: nothing
    // is unsaved yet, and the title must not say so.
    m_designModified = hasUnsavedEdits();
    if (m_centralStack && m_welcomeWidget) {
        m_centralStack->setCurrentWidget(welcomePageWidget());
        for (QDockWidget *dock : {m_toolboxDock, m_propertiesDock, m_outputDock, m_projectDock,
                                  m_commandLibraryDock, m_componentListDock, m_codeOutlineDock}) {
            if (dock)
                dock->hide();
        }
        updateWindowTitle();
        updateActionStates();
    }

    if (m_autoSaveEnabled && m_autoSaveInterval > 0)
        m_autoSaveTimer->start(m_autoSaveInterval * 1000);
    else
        m_autoSaveTimer->stop();

    m_designModified = false;
    qApp->installEventFilter(this);

    // What a first build needs is prepared in the background once the window is up; a window
    // whose build controller is supplied from outside builds with that one alone.
    if (!compilerFactory())
        QTimer::singleShot(1000, this, [this] { startBuildPreparation(this); });
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The children are deleted after this body, and their hiding moves the focus: the
    // application's signals must not reach a window whose members are gone.
    disconnect(qApp, nullptr, this, nullptr);
    // The same holds for the children's own signals: an editor that loses the focus while the
    // window hides tidies its line and reports the modification, and a closing dock reports
    // its visibility. After this body the receiver is no MainWindow any more.
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
    if (m_compileThread && m_compiler) {
        Compiler *compiler = m_compiler;
        m_compiler = nullptr;
        // Returns once the controller has stopped its work and deleted the parse service and
        // itself on the worker thread.
        QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection);
        m_compileThread->quit();
        if (!m_compileThread->wait(kWorkerStopWaitMs)) {
            // Only a thread stuck outside its event loop gets here; terminating it may leave
            // its locks held, so it is the last resort and worth a line in the log.
            qWarning("MainWindow: the build worker thread did not stop within %lu ms after "
                     "shutdown; terminating it",
                     kWorkerStopWaitMs);
            m_compileThread->terminate();
            m_compileThread->wait();
        }
    }
    saveWindowSettings();
}
