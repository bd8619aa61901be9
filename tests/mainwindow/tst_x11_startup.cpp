// The start-up on a real X server with a window manager: a file named on the command line is
// handed to the window once the window has been painted, and the shell is the active window
// afterwards (with a stand-in content and with the main window, whose project then shows
// main.zc in a tab); a geometry the content restores while it is made is the one the shell
// keeps, and the shell with the main window stands where Qt believes it stands.

#include "applog.h"
#include "buildrecorder.h"
#include "mainwindowfixture.h"
#include "startup.h"

#include "codeeditor.h"
#include "crossbuild.h"
#include "projectmanager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Waits on what the window manager does: long, as it answers slowly on a loaded machine.
constexpr int kWmWaitMs = 20000;

class OpeningContent : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    Q_INVOKABLE void openPathAtStartup(const QString &path)
    {
        opened << path;
        QWindow *shown = window()->windowHandle();
        exposedAtOpen = shown && shown->isExposed();
        if (onOpen)
            onOpen();
    }
    QStringList opened;
    // Whether the shell had been exposed (and so painted) when the file reached the window.
    bool exposedAtOpen = false;
    std::function<void()> onOpen;
};

// Restores a saved rectangle onto its top-level window in its constructor, as the main window's
// window settings do.
class RestoringContent : public QWidget
{
public:
    RestoringContent(QWidget *parent, const QRect &saved)
        : QWidget(parent)
    {
        QWidget *top = window();
        top->setGeometry(saved);
        top->setProperty("geometryRestored", true);
        QMetaObject::invokeMethod(top, "fitToScreen", Q_ARG(bool, false));
    }
};

// Where the X server shows the window (its client area), as xdotool reads it.
QPoint serverPosition(const QWidget *window)
{
    QString log;
    if (!ZQTest::runXdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                             QString::number(window->winId())},
                            &log))
        return QPoint(-1, -1);
    QPoint at;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            at.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            at.setY(line.mid(2).toInt());
    }
    return at;
}

// The code editor of the file with that name that is the current tab of its tab widget.
CodeEditor *currentEditorOf(const QWidget *window, const QString &fileName)
{
    const auto editors = window->findChildren<CodeEditor *>();
    for (CodeEditor *editor : editors) {
        if (QFileInfo(editor->filePath()).fileName() != fileName)
            continue;
        for (QWidget *up = editor->parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up))
                return tabs->currentWidget() == editor ? editor : nullptr;
        }
    }
    return nullptr;
}

} // namespace

class TestX11Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileOpensLaterAndTheShellIsActive();
    void projectOpensInTheMainWindow();
    void shellWithTheMainWindowKnowsItsPlace();
    void restoredGeometryWins();
};

void TestX11Startup::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    qputenv("DA_ZOR_SKIP_CHANGELOG_WELCOME", "1");
}

void TestX11Startup::fileOpensLaterAndTheShellIsActive()
{
    ZQTest::MainWindowFixture fixture;
    const QString project
        = fixture.scratchPath(QStringLiteral("Demo")) + QStringLiteral("/Demo.zqproj");
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    OpeningContent *content = nullptr;
    QWidget other;
    other.setGeometry(300, 300, 300, 200);
    bool otherWasActive = false;
    ZQ::IdeSessionHooks hooks;
    hooks.contentFactory = [&](FramelessMainWindow *shell) {
        content = new OpeningContent(shell);
        // While the file opens another window takes the focus (a dialog of the open would);
        // the start-up activates the shell after the open.
        content->onOpen = [&] {
            other.show();
            other.activateWindow();
            QElapsedTimer wait;
            wait.start();
            while (!other.isActiveWindow() && wait.elapsed() < 5000)
                QTest::qWait(20);
            otherWasActive = other.isActiveWindow();
        };
        return content;
    };
    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora"), project}, hooks);
    QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
    QTRY_COMPARE_WITH_TIMEOUT(content->opened, QStringList {project}, kWmWaitMs);
    QVERIFY(content->exposedAtOpen);
    QVERIFY(otherWasActive);
    QTRY_VERIFY_WITH_TIMEOUT(shell->isActiveWindow(), kWmWaitMs);
    QTest::qWait(300);
    QVERIFY(shell->isActiveWindow());
    QVERIFY(!other.isActiveWindow());
}

void TestX11Startup::projectOpensInTheMainWindow()
{
    ZQ_REQUIRE_XDOTOOL();
    ZQTest::MainWindowFixture fixture;
    const QString folder
        = fixture.scratchPath(QStringLiteral("projects")) + QStringLiteral("/Demo");
    {
        ProjectManager creator;
        QVERIFY(creator.createProject(BuildTesting::demoProject(folder, QStringLiteral("win32"))));
    }
    const QString project = folder + QStringLiteral("/Demo.zqproj");
    QVERIFY(QFileInfo::exists(project));

    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora"), project});
    QVERIFY(qobject_cast<MainWindow *>(shell->contentWidget()));
    QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
    QTRY_VERIFY_WITH_TIMEOUT(currentEditorOf(shell.get(), QStringLiteral("main.zc")), kWmWaitMs);
    CodeEditor *main = currentEditorOf(shell.get(), QStringLiteral("main.zc"));
    QCOMPARE(QFileInfo(main->filePath()).absoluteFilePath(),
             QFileInfo(folder + QStringLiteral("/source/main.zc")).absoluteFilePath());
    QVERIFY(main->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(shell->isActiveWindow(), kWmWaitMs);
}

void TestX11Startup::shellWithTheMainWindowKnowsItsPlace()
{
    ZQ_REQUIRE_XDOTOOL();
    ZQTest::MainWindowFixture fixture;
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    ZQ::prepareIdeApplication(*qApp);
    qInstallMessageHandler(testHandler);
    const auto closeLog = qScopeGuard([] { ZQ::closeDebugLog(); });
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({QStringLiteral("zelqora")});
    QVERIFY(QTest::qWaitForWindowExposed(shell.get(), kWmWaitMs));
    // The main window gives the shell its default size before the first show, and the shell
    // centres at its first show. Qt's idea of the place is what menus and lists open from: a
    // move while the window was being mapped left it at the window manager's frame-relative
    // (0, 0), and the File menu opened at the corner of the screen.
    QCOMPARE(shell->size(), QSize(1480, 960));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centred(available.left() + (available.width() - 1480) / 2,
                         available.top() + (available.height() - 960) / 2);
    QCOMPARE(shell->pos(), centred);
    QTRY_COMPARE_WITH_TIMEOUT(serverPosition(shell.get()), centred, kWmWaitMs);
    QCOMPARE(shell->pos(), centred);
}

void TestX11Startup::restoredGeometryWins()
{
    ZQTest::MainWindowFixture fixture;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.width() >= 1420 && available.height() >= 920,
             "the screen of scripts/x11-run.sh is 1600 by 1200");
    const QRect saved(100, 80, 1300, 820);
    ZQ::IdeSessionHooks hooks;
    hooks.contentFactory
        = [&](FramelessMainWindow *shell) { return new RestoringContent(shell, saved); };
    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora")}, hooks);
    QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
    QTest::qWait(200);
    QCOMPARE(shell->geometry(), saved);

    // Without a restore the start size, centred.
    hooks.contentFactory = [](FramelessMainWindow *shell) { return new QWidget(shell); };
    shell = ZQ::createIdeWindow({QStringLiteral("zelqora")}, hooks);
    QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
    QTRY_COMPARE_WITH_TIMEOUT(shell->size(), QSize(1400, 900), kWmWaitMs);
    QCOMPARE(shell->pos(),
             QPoint(available.left() + (available.width() - 1400) / 2,
                    available.top() + (available.height() - 900) / 2));
}

QTEST_MAIN(TestX11Startup)
#include "tst_x11_startup.moc"
