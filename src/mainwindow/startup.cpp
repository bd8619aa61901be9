#include "startup.h"

#include "appicon.h"
#include "applog.h"
#include "apppaths.h"
#include "appsettings.h"
#include "crashlog.h"
#include "mainwindow.h"
#include "pinyininitials.h"
#include "skinmanager.h"
#include "sourcecheck.h"
#include "starttrace.h"
#include "startuparguments.h"
#include "updaterunner.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QPalette>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace ZQ {

namespace {

// Held for the life of the process: the debug log belongs to the first IDE that opened it.
struct DebugLogLock
{
    QString path;
    std::unique_ptr<QLockFile> file;
};

DebugLogLock &debugLogLock()
{
    static DebugLogLock lock;
    return lock;
}

// The debug log's path: the shared name when this process holds (or takes) its lock, else a
// name of this process's own beside it.
QString chooseDebugLogPath()
{
    const QString shared = logDirPath() + QStringLiteral("/Zelqora_debug.log");
    const QString lockPath = shared + QStringLiteral(".lock");
    DebugLogLock &lock = debugLogLock();
    if (lock.file && lock.path == lockPath && lock.file->isLocked())
        return shared;
    lock.file.reset();
    QDir().mkpath(logDirPath());
    auto candidate = std::make_unique<QLockFile>(lockPath);
    candidate->setStaleLockTime(0); // held for as long as the IDE runs
    if (candidate->tryLock(0)) {
        lock.file = std::move(candidate);
        lock.path = lockPath;
        return shared;
    }
    const QString own = logDirPath()
        + QStringLiteral("/Zelqora_debug.%1.log").arg(QCoreApplication::applicationPid());
    std::fprintf(stderr, "Zelqora: another Zelqora writes %s; this one logs to %s\n",
                 qPrintable(QDir::toNativeSeparators(shared)),
                 qPrintable(QDir::toNativeSeparators(own)));
    return own;
}

void registerMetaTypes()
{
    qRegisterMetaType<ZqSyntaxIssue>("ZqSyntaxIssue");
    qRegisterMetaType<QList<ZqSyntaxIssue>>("QList<ZqSyntaxIssue>");
}

QPalette idePalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(42, 42, 42));
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(53, 53, 53));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return palette;
}

// Longest wait for the window's first exposure before a file named on the command line opens
// all the same (a window started minimised, or on a display that never maps it).
constexpr int kOpenWithoutExposureMs = 400;

void openPathAtStartup(QWidget *content, const QString &path)
{
    const QMetaObject *meta = content->metaObject();
    if (meta->indexOfMethod("openPathAtStartup(QString)") >= 0)
        QMetaObject::invokeMethod(content, "openPathAtStartup", Q_ARG(QString, path));
    else
        qWarning("Zelqora: the window cannot open a file at start (%s has no "
                 "openPathAtStartup): %s",
                 meta->className(), qPrintable(path));
    QWidget *top = content->window();
    if (startTraceEnabled()) {
        // What the open changed and is not painted yet, painted now: the trace's milestone
        // comes after it. Only the pending updates: the open has painted most of it already,
        // and a forced repaint would paint the whole window a second time.
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
        traceStartMilestone("project shown");
    }
    top->activateWindow();
    top->raise();
}

// After the first paint of the shell: the file named on the command line opened (at the latest
// kOpenWithoutExposureMs after the show, exposed or not), then the content's deferred parts
// built.
void continueAfterFirstPaint(FramelessMainWindow *shell, QWidget *content, const QString &path)
{
    QPointer<QWidget> guarded(content);
    auto pathPending = std::make_shared<bool>(!path.isEmpty());
    auto openPath = [guarded, path, pathPending] {
        if (!*pathPending || !guarded)
            return;
        *pathPending = false;
        openPathAtStartup(guarded, path);
    };
    if (*pathPending)
        QTimer::singleShot(kOpenWithoutExposureMs, content, openPath);
    afterFirstExposure(shell, "window shown", [guarded, openPath] {
        openPath();
        if (guarded && guarded->metaObject()->indexOfMethod("buildDeferredParts()") >= 0)
            QMetaObject::invokeMethod(guarded, "buildDeferredParts", Qt::QueuedConnection);
    });
}

// The first editor asks ICU for the reading of every ideograph of the command names that the
// fixed table lacks (a tenth of a second and more); a thread of its own asks for all of them
// while the window is made, so that the editor finds them kept. Stopped and joined before the
// application goes.
void startPinyinWarmUp(QApplication &app)
{
    QThread *warmUp = QThread::create([] {
        QThread *self = QThread::currentThread();
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) {
            if ((c & 0xFF) == 0 && self->isInterruptionRequested())
                return;
            pinyinInitialOf(QChar(c));
        }
    });
    warmUp->setParent(&app);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, warmUp, [warmUp] {
        warmUp->requestInterruption();
        warmUp->wait();
    });
    warmUp->start(QThread::LowPriority);
}

} // namespace

void prepareUpdateRunnerEnvironment(int argc, char **argv)
{
    if (argc <= 4)
        return;
    for (int i = 1; i + 3 < argc; ++i) {
        if (qstrcmp(argv[i], "--apply-update") != 0)
            continue;
        const QString exe = QString::fromLocal8Bit(argv[i + 3]);
        const QString folder = QDir::toNativeSeparators(QFileInfo(exe).absolutePath());
        if (folder.isEmpty())
            return;
        const QByteArray oldPath = qgetenv("PATH");
        QByteArray path = folder.toLocal8Bit();
        path += QDir::listSeparator().toLatin1();
        path += oldPath;
        qputenv("PATH", path);
        qputenv("QT_PLUGIN_PATH", folder.toLocal8Bit());
        return;
    }
}

QString ideStyleSheet()
{
    return QStringLiteral(
        "QToolTip { color: #ffffff; background-color: #2a2a2a; border: 1px solid #3a3a3a; "
        "padding: 4px; }\n"
        "QMenuBar { background-color: #2d2d2d; color: #ffffff; }\n"
        "QMenuBar::item:selected { background-color: #3a3a3a; }\n"
        "QMenu { background-color: #2d2d2d; color: #ffffff; border: 1px solid #3a3a3a; }\n"
        "QMenu::item:selected { background-color: #2a82da; }\n"
        "QToolBar { background-color: #2d2d2d; border: none; spacing: 3px; padding: 3px; }\n"
        "QToolButton { background-color: transparent; border: none; padding: 4px; "
        "border-radius: 2px; }\n"
        "QToolButton:hover { background-color: #3a3a3a; }\n"
        "QToolButton:pressed { background-color: #2a82da; }\n"
        "QDockWidget { color: #ffffff; font-size: 14px; }\n"
        "QDockWidget::title { background-color: #2d2d2d; padding: 6px; text-align: left; "
        "font-size: 14px; }\n"
        "QDockWidget::close-button, QDockWidget::float-button { border: none; background: "
        "transparent; padding: 2px; }\n"
        "QDockWidget::close-button:hover, QDockWidget::float-button:hover { background-color: "
        "#4a4a4a; }\n"
        "QTabWidget::pane { border: 1px solid #3a3a3a; background-color: #2a2a2a; }\n"
        "QTabBar::tab { background-color: #2d2d2d; color: #aaaaaa; padding: 8px 16px; "
        "min-height: 18px; border: 1px solid #3a3a3a; border-bottom: none; }\n"
        "QTabBar::tab:selected { background-color: #2a2a2a; color: #ffffff; border-bottom: 2px "
        "solid #2a82da; }\n"
        "QTabBar::tab:hover:!selected { background-color: #3a3a3a; }\n"
        "QTreeWidget, QListWidget, QTableWidget { background-color: #2a2a2a; border: 1px solid "
        "#3a3a3a; color: #ffffff; }\n"
        "QTreeWidget::branch { background: transparent; }\n"
        "QTreeWidget::branch:has-siblings:!adjoins-item { border-image: url(:/icons/vline.svg) "
        "0; }\n"
        "QTreeWidget::branch:has-siblings:adjoins-item { border-image: "
        "url(:/icons/branch-more.svg) 0; }\n"
        "QTreeWidget::branch:!has-children:!has-siblings:adjoins-item { border-image: "
        "url(:/icons/branch-end.svg) 0; }\n"
        "QTreeWidget::branch:has-children:!has-siblings:closed, "
        "QTreeWidget::branch:closed:has-children:has-siblings { border-image: none; image: "
        "url(:/icons/branch-closed.svg); }\n"
        "QTreeWidget::branch:open:has-children:!has-siblings, "
        "QTreeWidget::branch:open:has-children:has-siblings { border-image: none; image: "
        "url(:/icons/branch-open.svg); }\n"
        "QTreeWidget::item:selected, QListWidget::item:selected { background-color: #2a82da; }\n"
        "QTreeWidget::item:hover, QListWidget::item:hover { background-color: #3a3a3a; }\n"
        "QScrollBar:vertical { background-color: #2a2a2a; width: 12px; margin: 0; }\n"
        "QScrollBar:horizontal { background-color: #2a2a2a; height: 12px; margin: 0; }\n"
        "QScrollBar::handle:vertical { background-color: #5a5a5a; min-height: 30px; "
        "border-radius: 4px; margin: 2px; }\n"
        "QScrollBar::handle:horizontal { background-color: #5a5a5a; min-width: 30px; "
        "border-radius: 4px; margin: 2px; }\n"
        "QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover { "
        "background-color: #6a6a6a; }\n"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }\n"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }\n"
        "QLineEdit, QTextEdit, QPlainTextEdit { background-color: #1e1e1e; border: 1px solid "
        "#3a3a3a; color: #ffffff; padding: 4px; selection-background-color: #2a82da; }\n"
        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid #2a82da; }\n"
        "QPushButton { background-color: #3a3a3a; color: #ffffff; border: 1px solid #4a4a4a; "
        "padding: 6px 16px; border-radius: 3px; }\n"
        "QPushButton:hover { background-color: #4a4a4a; }\n"
        "QPushButton:pressed { background-color: #2a82da; }\n"
        "QPushButton:disabled { background-color: #2a2a2a; color: #666666; }\n"
        "QComboBox { background-color: #3a3a3a; border: 1px solid #4a4a4a; color: #ffffff; "
        "padding: 4px 8px; border-radius: 3px; }\n"
        "QComboBox::drop-down { border: none; width: 20px; }\n"
        "QComboBox::down-arrow { image: url(:/icons/dropdown.svg); }\n"
        "QComboBox QAbstractItemView { background-color: #2d2d2d; border: 1px solid #3a3a3a; "
        "selection-background-color: #2a82da; }\n"
        "QSpinBox, QDoubleSpinBox { background-color: #2a2a2a; border: 1px solid #3a3a3a; "
        "color: #ffffff; padding: 4px; }\n"
        "QCheckBox { color: #ffffff; spacing: 8px; }\n"
        // A box of its own: the style's box in the dark palette's base was invisible on the
        // dark dialogs.
        "QCheckBox::indicator { width: 16px; height: 16px; border-radius: 3px; }\n"
        "QCheckBox::indicator:unchecked { border: 1px solid #8a8a8a; background-color: #3a3a3a; "
        "image: url(:/icons/checkbox_unchecked.svg); }\n"
        "QCheckBox::indicator:checked { border: 1px solid #4a90d9; background-color: #4a90d9; "
        "image: url(:/icons/checkbox_check.svg); }\n"
        "QCheckBox::indicator:disabled { border-color: #555555; background-color: #2f2f2f; }\n"
        "QGroupBox { color: #ffffff; border: 1px solid #3a3a3a; border-radius: 4px; "
        "margin-top: 8px; padding-top: 8px; }\n"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 5px; }\n"
        "QToolBox { background-color: #2a2a2a; }\n"
        "QToolBox::tab { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#404040, stop: 1 #353535); border: 1px solid #555; border-radius: 3px; padding: 10px "
        "12px; min-height: 22px; color: #ffffff; font-weight: bold; font-size: 14px; margin: "
        "2px 0px; }\n"
        "QToolBox::tab:selected { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: "
        "0 #4a90d9, stop: 1 #2a70b9); color: #ffffff; }\n"
        "QToolBox::tab:hover:!selected { background: #505050; }\n"
        "QStatusBar { background-color: #007acc; color: #ffffff; }\n"
        "QStatusBar::item { border: none; }\n"
        "QSplitter::handle { background-color: #3a3a3a; }\n"
        "QSplitter::handle:horizontal { width: 2px; }\n"
        "QSplitter::handle:vertical { height: 2px; }\n"
        "QMainWindow::separator { background-color: #2d2d2d; width: 6px; height: 6px; }\n"
        "QMainWindow::separator:hover { background-color: #4a90d9; }\n"
        "QMainWindow::separator:horizontal { margin: 0px; border-left: 1px solid #3a3a3a; "
        "border-right: 1px solid #3a3a3a; }\n"
        "QMainWindow::separator:vertical { margin: 0px; border-top: 1px solid #3a3a3a; "
        "border-bottom: 1px solid #3a3a3a; }\n");
}

bool installQtChineseTranslations(QCoreApplication &app)
{
    // Qt's own dialogs and buttons (file dialogs, "OK" of message boxes, the colour and font
    // choosers, the context menus of text fields) speak the language of the IDE, whatever the
    // system's locale: the catalogue beside the program first (an installed copy carries its
    // own), then the one of the Qt installation.
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    auto *translator = new QTranslator(&app);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QStringList folders {QCoreApplication::applicationDirPath()
                                   + QStringLiteral("/translations"),
                               QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
    for (const QString &folder : folders) {
        if (translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), folder)
            || translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            QObject::connect(translator, &QObject::destroyed, [] { installed = nullptr; });
            installed = translator;
            return true;
        }
    }
    delete translator;
    qWarning("Zelqora: Qt's Chinese translations (qt_zh_CN.qm) were not found in %s; Qt's "
             "dialogs stay English",
             qPrintable(folders.join(QStringLiteral(", "))));
    return false;
}

void prepareIdeApplication(QApplication &app)
{
    migrateRegistrySettingsToIni();
    registerMetaTypes();

    QString logPath = chooseDebugLogPath();
    if (!openDebugLog(logPath)) {
        std::fprintf(stderr, "Zelqora: cannot open log (write): %s\n", qPrintable(logPath));
        // The temporary folder, in the user's own part of it: a fixed name in the shared
        // folder could be a link someone planted, and opening it truncates what it points to.
        const QString folder = privateTempDir(PrivateDirKind::Trace);
        const QString fallback
            = (folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                                : folder)
            + QStringLiteral("/Zelqora_debug.log");
        if (!folder.isEmpty() && openDebugLog(fallback)) {
            logPath = fallback;
            std::fprintf(stderr, "Zelqora: using fallback log: %s\n", qPrintable(fallback));
        } else {
            std::fprintf(stderr, "Zelqora: cannot open fallback log: %s\n", qPrintable(fallback));
        }
    }
    qInstallMessageHandler(logMessageHandler);
    qInfo("Zelqora main() logging init, logPath=%s, time=%s", qPrintable(logPath),
          qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)));
#ifdef Q_OS_WIN
    qInfo(
        "Debug: Qt Creator 在 CRT abort 弹窗点「重试」常无法可靠附加调试器；请改用 Visual Studio "
        "「调试 -> 附加到进程」选中 Zelqora.exe 后再复现，或直接「文件 -> 打开 -> 可执行文件」选本 "
        "exe 按 F5。未处理 SEH 会追加写入 exe 旁 Zelqora_seh.log；纯 abort() 不一定产生 SEH，可在 "
        "VS "
        "中对 abort 设断点。");
#else
    qInfo("Debug: 可用 gdb 附加到进程（gdb -p %lld）；致命信号会追加写入 log/Zelqora_seh.log。",
          static_cast<long long>(QCoreApplication::applicationPid()));
#endif

    QApplication::setApplicationName(QStringLiteral("Z++ Zelqora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Z++ Zelqora 全中文可视化开发环境"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    const QSettings settings(settingsIniPath(), QSettings::IniFormat);
    QApplication::setOrganizationDomain(
        settings
            .value(QStringLiteral("General/organizationDomain"), QStringLiteral("zelqora.example"))
            .toString());
    installQtChineseTranslations(app);
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(idePalette());
    app.setStyleSheet(ideStyleSheet());
}

std::unique_ptr<FramelessMainWindow> createIdeWindow(const QStringList &arguments,
                                                     const IdeSessionHooks &hooks)
{
    // The shell sizes itself before the content exists, so that the geometry the main window
    // restores in its constructor is the one that stays.
    auto shell = std::make_unique<FramelessMainWindow>();
    QWidget *content
        = hooks.contentFactory ? hooks.contentFactory(shell.get()) : new MainWindow(shell.get());
    shell->setContentWidget(content);
    QObject::connect(SkinManager::instance(), &SkinManager::skinChanged, shell.get(),
                     &FramelessMainWindow::onSkinChanged);
    shell->onSkinChanged();
    shell->show();
    if (hooks.afterFirstShow)
        hooks.afterFirstShow(shell.get());
    if (content)
        continueAfterFirstPaint(shell.get(), content, scanStartupArguments(arguments).openPath);
    return shell;
}

int runIdeSession(QApplication &app, const QStringList &arguments, const IdeSessionHooks &hooks)
{
    std::unique_ptr<FramelessMainWindow> shell = createIdeWindow(arguments, hooks);
    const int code = app.exec();
    qInfo("app.exec() returned %d", code);
    std::fprintf(stderr, "Zelqora: app.exec() returned %d\n", code);
    std::fflush(stderr);
    shell.reset();
    return code;
}

int runIde(int argc, char **argv)
{
    traceStartMilestone("process");
    ZQPlatform::installCrashLog(logDirPath() + QStringLiteral("/Zelqora_seh.log"));
    // Per-monitor DPI awareness is asked of Windows only; this system has nothing to ask.
    if (qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS"))
        qputenv("QT_FATAL_WARNINGS", "0");
    // The IDE paints with the raster engine only; on X11 the platform plugin would otherwise
    // load the whole OpenGL stack (a third of the time to the first window) when it makes the
    // first window. A value the user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    prepareUpdateRunnerEnvironment(argc, argv);

    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const StartupArguments scanned = scanStartupArguments(arguments);
    if (scanned.applyUpdate) {
        migrateRegistrySettingsToIni();
        registerMetaTypes();
        return runUpdateRunner(scanned.updatePackage, scanned.installDir, scanned.executable);
    }
    startPinyinWarmUp(app);
    prepareIdeApplication(app);
    return runIdeSession(app, arguments);
}

} // namespace ZQ
