// The start-up on a real X server with a window manager: a file named on the command line is
// handed to the window about 400 ms after it was shown, and the shell is the active window
// afterwards; a geometry the content restores while it is made is the one the shell keeps.

#include "mainwindowfixture.h"
#include "startup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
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
        elapsedMs = clock.elapsed();
        if (onOpen)
            onOpen();
    }
    QStringList opened;
    qint64 elapsedMs = -1;
    QElapsedTimer clock;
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

} // namespace

class TestX11Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileOpensLaterAndTheShellIsActive();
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
    hooks.afterFirstShow = [&](FramelessMainWindow *) { content->clock.start(); };
    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora"), project}, hooks);
    QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
    QTRY_COMPARE_WITH_TIMEOUT(content->opened, QStringList {project}, kWmWaitMs);
    QVERIFY2(content->elapsedMs >= 390, qPrintable(QString::number(content->elapsedMs)));
    QVERIFY(otherWasActive);
    QTRY_VERIFY_WITH_TIMEOUT(shell->isActiveWindow(), kWmWaitMs);
    QTest::qWait(300);
    QVERIFY(shell->isActiveWindow());
    QVERIFY(!other.isActiveWindow());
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
