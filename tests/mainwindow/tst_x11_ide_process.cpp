// The executable itself: started as a user starts it, it shows one window, the IDE, and ends with
// 0 when that window is closed; started as the update runner it shows nothing and says that this
// version has no online updater.

#include "crossbuild.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// xdotool matches names as regular expressions: the plus signs are escaped.
const QString kTitlePattern = QStringLiteral("^Z\\+\\+ Zelqora 全中文可视化开发环境$");

// The ids of the viewable windows with the IDE's title; waits for one when sync.
QStringList visibleIdeWindows(bool sync)
{
    QProcess search;
    QStringList arguments {QStringLiteral("search")};
    if (sync)
        arguments << QStringLiteral("--sync");
    arguments << QStringLiteral("--onlyvisible") << QStringLiteral("--name") << kTitlePattern;
    search.start(QStringLiteral("xdotool"), arguments);
    if (!search.waitForFinished(60000)) {
        search.kill();
        search.waitForFinished();
        return {};
    }
    return QString::fromUtf8(search.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestX11IdeProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsOneWindowAndEndsWithZero();
    void updateRunnerShowsNothing();

private:
    QString m_exe;
    QTemporaryDir *m_home = nullptr;
    QProcess *m_ide = nullptr;
};

void TestX11IdeProcess::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing << QStringLiteral("xdotool");
    ZQ_REQUIRE_TOOLS(missing);
    m_exe = ZQTest::testBuildDir() + QStringLiteral("/bin/zelqora");
    QVERIFY2(QFileInfo(m_exe).isExecutable(), qPrintable(m_exe + " (build the target zelqora)"));
}

void TestX11IdeProcess::init()
{
    m_home = new QTemporaryDir;
    m_ide = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home->path());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DA_ZOR_SKIP_CHANGELOG_WELCOME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_ide->setProcessEnvironment(environment);
}

void TestX11IdeProcess::cleanup()
{
    if (m_ide->state() != QProcess::NotRunning) {
        m_ide->kill(); // this test's own process, by its id
        m_ide->waitForFinished(5000);
    }
    delete m_ide;
    delete m_home;
}

void TestX11IdeProcess::showsOneWindowAndEndsWithZero()
{
    m_ide->start(m_exe, QStringList());
    QVERIFY(m_ide->waitForStarted());
    const QStringList windows = visibleIdeWindows(true);
    QCOMPARE(windows.size(), 1);
    QTest::qWait(300);
    QCOMPARE(visibleIdeWindows(false), windows);

    QProcess close;
    close.start(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.first(),
                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                 QStringLiteral("alt+F4")});
    QVERIFY(close.waitForFinished(20000));
    QVERIFY2(m_ide->waitForFinished(30000), "the IDE did not end after its window was closed");
    QCOMPARE(m_ide->exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(m_ide->readAllStandardError());
    QCOMPARE(m_ide->exitCode(), 0);
    QVERIFY2(errors.contains(QStringLiteral("Zelqora: app.exec() returned 0")), qPrintable(errors));
}

void TestX11IdeProcess::updateRunnerShowsNothing()
{
    m_ide->start(m_exe,
                 {QStringLiteral("--apply-update"), QStringLiteral("a"), QStringLiteral("b"),
                  QStringLiteral("c")});
    QVERIFY(m_ide->waitForFinished(30000));
    QCOMPARE(m_ide->exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(m_ide->readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("此版本尚未包含在线更新助手。")), qPrintable(errors));
    QVERIFY(!errors.contains(QStringLiteral("app.exec()")));
    QCOMPARE(visibleIdeWindows(false), QStringList());
}

QTEST_MAIN(TestX11IdeProcess)
#include "tst_x11_ide_process.moc"
