// The start of the IDE inside the test's own application: the session with the real main window
// and its debug log, a second IDE's log, the application's look, the shell's size against a
// content that restores a geometry, the file opened at start and the update runner's
// environment.

#include "applog.h"
#include "apppaths.h"
#include "customtitlebar.h"
#include "mainwindowfixture.h"
#include "startup.h"

#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTextStream>
#include <QWindow>
#include <QtTest>

namespace {

// Returns the file's non-empty lines decoded as UTF-8, or an empty list when the file cannot be
// opened. Tests that go on to use first() or last() check for an empty list beforehand, because
// those calls need at least one element.
QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Content widget that records what it is asked to open. It needs Q_OBJECT so that
// openPathAtStartup can be found by name through the meta-object; the QLabel in
// contentWithoutTheOpenerIsLogged is the counterpart without that method.
class OpeningContent : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    Q_INVOKABLE void openPathAtStartup(const QString &path)
    {
        opened << path;
        // windowHandle() is null until the top-level widget has a native window, hence the check
        // before isExposed().
        QWindow *shown = window()->windowHandle();
        exposedAtOpen = shown && shown->isExposed();
    }
    // A list rather than a single path, so that a second call for the same file shows up as a
    // second entry.
    QStringList opened;
    // Whether the shell had been exposed (and so painted) when the file reached the content.
    bool exposedAtOpen = false;
};

} // namespace

// All tests share one process and one QApplication, so names, palette and style sheet set by one
// test remain for the next. QtTest runs the slots in the order they are declared here, not in the
// order of their definitions below.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sessionWithTheMainWindow();
    void secondIdeLogsToItsOwnFile();
    void unopenableLogFallsBackToTheTemporaryFolder();
    void shellSizeWithoutARestore();
    void fileOnTheCommandLineOpensLater();
    void contentWithoutTheOpenerIsLogged();
    void updateRunnerEnvironment();
};

void TestStartup::initTestCase()
{
    qputenv("DA_ZOR_SKIP_CHANGELOG_WELCOME", "1");
    // The offscreen screen the sizes below are worked out for.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
}

void TestStartup::cleanup()
{
    // A null handler restores Qt's default one. It goes first, so that no message is sent through
    // the installed handler once the log is closed. QtTest calls cleanup() after failed tests too,
    // and after the fallback test the log is already closed, so closing it twice must do no harm.
    qInstallMessageHandler(nullptr);
    ZQ::closeDebugLog();
}

void TestStartup::sessionWithTheMainWindow()
{
    ZQTest::MainWindowFixture fixture;
    ZQ::prepareIdeApplication(*qApp);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Z++ Zelqora"));
    QCOMPARE(QGuiApplication::applicationDisplayName(),
             QStringLiteral("Z++ Zelqora 全中文可视化开发环境"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.0.0.0"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tarnwick"));
    QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("zelqora.example"));
    // The style sheet wraps the style; the base it paints with is Fusion's.
    QVERIFY(QApplication::style()->inherits("QStyleSheetStyle"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(53, 53, 53));
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text),
             QColor(127, 127, 127));
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Text), QColor(Qt::white));
    // Qt's own buttons and dialogs speak Chinese (Debian's qttranslations5-l10n).
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    // Each image is checked twice: the style sheet must refer to it, and the resource must be
    // compiled into the test.
    for (const char *image :
         {":/icons/vline.svg", ":/icons/branch-more.svg", ":/icons/branch-end.svg",
          ":/icons/branch-closed.svg", ":/icons/branch-open.svg", ":/icons/dropdown.svg"}) {
        QVERIFY2(qApp->styleSheet().contains(QStringLiteral("url(%1)").arg(QLatin1String(image))),
                 image);
        QVERIFY2(QFile::exists(QString::fromLatin1(image)), image);
    }

    QString shownTitle;
    QString barTitle;
    ZQ::IdeSessionHooks hooks;
    // The hook runs inside runIdeSession, so the checks are put on a timer that fires in the
    // session's event loop. With the shell as context object, the timer is dropped if the shell is
    // destroyed first. Closing the shell ends the loop and lets runIdeSession return; the titles
    // are copied out before that and compared afterwards.
    hooks.afterFirstShow = [&](FramelessMainWindow *shell) {
        QTimer::singleShot(300, shell, [&, shell] {
            shownTitle = shell->windowTitle();
            barTitle = shell->titleBarWidget()->titleLabelWidget()->text();
            QVERIFY(qobject_cast<MainWindow *>(shell->contentWidget()));
            // The file named on the command line reaches the main window by name.
            QVERIFY(
                shell->contentWidget()->metaObject()->indexOfMethod("openPathAtStartup(QString)")
                >= 0);
            QVERIFY(!shell->contentWidget()->isWindow());
            shell->close();
        });
    };
    QCOMPARE(ZQ::runIdeSession(*qApp, {QStringLiteral("zelqora")}, hooks), 0);
    QVERIFY(!shownTitle.isEmpty());
    QCOMPARE(barTitle, shownTitle);

    const QString log = ZQ::logDirPath() + QStringLiteral("/Zelqora_debug.log");
    const QStringList lines = logLines(log);
    QVERIFY2(!lines.isEmpty(), qPrintable(log));
    QVERIFY2(lines.first().startsWith(
                 QStringLiteral("INFO: Zelqora main() logging init, logPath=%1, time=").arg(log)),
             qPrintable(lines.first()));
    // Both sides are cut to 26 characters, which ends at the full-width bracket, just before "gdb
    // -p". value(1) gives an empty string if there is no second line, so the comparison fails
    // instead of reading past the end.
    QCOMPARE(lines.value(1).left(26),
             QStringLiteral("INFO: Debug: 可用 gdb 附加到进程（gdb -p ").left(26));
    QCOMPARE(lines.last(), QStringLiteral("INFO: app.exec() returned 0"));
}

void TestStartup::unopenableLogFallsBackToTheTemporaryFolder()
{
    ZQTest::MainWindowFixture fixture;
    // A folder in the log's place: no one, root included, opens it for writing.
    const QString shared = ZQ::logDirPath() + QStringLiteral("/Zelqora_debug.log");
    QVERIFY(QDir().mkpath(shared));
    // The guard also runs when a failed QVERIFY returns early, so the folder does not stay behind
    // in the log's place.
    const auto removeFolder = qScopeGuard([&] { QDir(shared).removeRecursively(); });
    const QString fallback
        = ZQ::privateTempDir(ZQ::PrivateDirKind::Trace) + QStringLiteral("/Zelqora_debug.log");
    // Lines left by an earlier run would otherwise upset the checks on the first and last line.
    QFile::remove(fallback);
    ZQ::prepareIdeApplication(*qApp);
    qInfo("after the fallback");
    // Closed before it is read, so the result does not depend on when lines are flushed.
    ZQ::closeDebugLog();
    const QStringList lines = logLines(fallback);
    QVERIFY2(!lines.isEmpty(), qPrintable(fallback));
    QVERIFY2(
        lines.first().startsWith(
            QStringLiteral("INFO: Zelqora main() logging init, logPath=%1, time=").arg(fallback)),
        qPrintable(lines.first()));
    QCOMPARE(lines.last(), QStringLiteral("INFO: after the fallback"));
    QFile::remove(fallback);
}

void TestStartup::secondIdeLogsToItsOwnFile()
{
    ZQTest::MainWindowFixture fixture;
    const QString shared = ZQ::logDirPath() + QStringLiteral("/Zelqora_debug.log");
    QVERIFY(QDir().mkpath(ZQ::logDirPath()));
    {
        // The inner scope closes the file, and so writes its line out, before the application is
        // prepared.
        QFile first(shared);
        QVERIFY(first.open(QIODevice::WriteOnly));
        first.write("INFO: the first IDE's line\n");
    }
    // The lock held here plays the running first IDE. tryLock(0) does not wait, and the lock is
    // kept until the test returns.
    QLockFile held(shared + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));

    ZQ::prepareIdeApplication(*qApp);
    // The process id keeps the names apart: process 4321 would log to Zelqora_debug.4321.log.
    const QString own = ZQ::logDirPath()
        + QStringLiteral("/Zelqora_debug.%1.log").arg(QCoreApplication::applicationPid());
    const QStringList lines = logLines(own);
    QVERIFY2(!lines.isEmpty(), qPrintable(own));
    QVERIFY(lines.first().startsWith(
        QStringLiteral("INFO: Zelqora main() logging init, logPath=%1, time=").arg(own)));
    // Comparing the whole list shows that the shared log was neither truncated nor appended to.
    QCOMPARE(logLines(shared), QStringList {QStringLiteral("INFO: the first IDE's line")});
}

void TestStartup::shellSizeWithoutARestore()
{
    // 1400 by 900, fitted to the 800 by 600 screen and centred. (A restored geometry, which must
    // win over the start size, is seen on the larger screen of the x11 start-up test: on this one
    // every size is held at 780 by 580.)
    ZQTest::MainWindowFixture fixture;
    ZQ::IdeSessionHooks hooks;
    hooks.contentFactory = [](FramelessMainWindow *shell) { return new QWidget(shell); };
    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora")}, hooks);
    QVERIFY(shell->isVisible());
    // 800 - 780 and 600 - 580 both leave 20, so centring puts the corner at (10, 10).
    QCOMPARE(shell->geometry(), QRect(10, 10, 780, 580));
    // A minimum larger than the fitted size would force the window past it again.
    QCOMPARE(shell->minimumSize(), QSize(780, 580));
}

void TestStartup::fileOnTheCommandLineOpensLater()
{
    ZQTest::MainWindowFixture fixture;
    const QString project
        = fixture.scratchPath(QStringLiteral("Demo")) + QStringLiteral("/Demo.zqproj");
    QFile file(project);
    // QFile creates no folders, so this passes only if scratchPath has already made the Demo
    // folder.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The shell owns the content as its parent, so this pointer is valid only while the shell
    // lives.
    OpeningContent *content = nullptr;
    ZQ::IdeSessionHooks hooks;
    hooks.contentFactory = [&](FramelessMainWindow *shell) {
        content = new OpeningContent(shell);
        return content;
    };
    // The option must not be taken for a file, and the same project is named twice, the second
    // time padded with spaces. Together they must lead to one call with the plain path.
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow(
        {QStringLiteral("zelqora"), QStringLiteral("--apply-update"),
         QDir::toNativeSeparators(project), QStringLiteral(" %1 ").arg(project)},
        hooks);
    QVERIFY(content);
    // Not before the window has been painted; once, though the wait for the exposure also ends
    // on its own later.
    QVERIFY(content->opened.isEmpty());
    QTRY_COMPARE(content->opened, QStringList {project});
    QVERIFY(content->exposedAtOpen);
    QTest::qWait(500);
    QCOMPARE(content->opened.size(), 1);
}

void TestStartup::contentWithoutTheOpenerIsLogged()
{
    ZQTest::MainWindowFixture fixture;
    const QString source = fixture.scratchPath(QStringLiteral("src")) + QStringLiteral("/main.zc");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Needed here because the expected warning is read back from the debug log.
    ZQ::prepareIdeApplication(*qApp);
    ZQ::IdeSessionHooks hooks;
    hooks.contentFactory = [](FramelessMainWindow *shell) { return new QLabel(shell); };
    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora"), source}, hooks);
    const QString log = ZQ::logDirPath() + QStringLiteral("/Zelqora_debug.log");
    const QString warning
        = QStringLiteral("WARNING: Zelqora: the window cannot open a file at start (QLabel has no "
                         "openPathAtStartup): %1")
              .arg(source);
    // The file is read again on every try while the log is still open. contains() on a string list
    // matches whole lines, so the prefix, the class name and the path must all be exact.
    QTRY_VERIFY2(logLines(log).contains(warning), qPrintable(logLines(log).join('\n')));
}

void TestStartup::updateRunnerEnvironment()
{
    const QByteArray path = qgetenv("PATH");
    const QByteArray plugins = qgetenv("QT_PLUGIN_PATH");
    // qgetenv returns an empty array for both an unset and an empty variable, so this flag is
    // needed to restore the right state.
    const bool hadPlugins = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");

    QByteArray a0("zelqora"), a1("--apply-update"), a2("p.zip"), a3("/opt/old");
    QByteArray a4("/opt/new/bin/zelqora");
    // Four arguments, without the new program's path: PATH must stay as it was.
    char *three[] = {a0.data(), a1.data(), a2.data(), a3.data()};
    ZQ::prepareUpdateRunnerEnvironment(4, three);
    QCOMPARE(qgetenv("PATH"), path);

    // The fifth argument supplies the folder: /opt/new/bin/zelqora gives /opt/new/bin, which goes
    // in front of PATH and becomes QT_PLUGIN_PATH. With a PATH of /usr/bin the result is
    // /opt/new/bin:/usr/bin.
    char *full[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data()};
    ZQ::prepareUpdateRunnerEnvironment(5, full);
    QCOMPARE(qgetenv("PATH"), QByteArray("/opt/new/bin:") + path);
    QCOMPARE(qgetenv("QT_PLUGIN_PATH"), QByteArray("/opt/new/bin"));

    qputenv("PATH", path);
    if (hadPlugins)
        qputenv("QT_PLUGIN_PATH", plugins);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

// QTEST_MAIN creates the application object that the tests reach through qApp. The moc file has to
// be included below because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
