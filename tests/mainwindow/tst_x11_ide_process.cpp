// The executable itself: started as a user starts it, it shows one window, the IDE, and ends with
// 0 when that window is closed; started as the update runner with a package that is not there,
// it shows its critical box "更新" with the reason, changes nothing and ends with 1.

#include "crossbuild.h"

#include <QDir>
#include <QFile>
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

// Activates window and presses key in it, as a user would; false when xdotool did not finish.
bool pressKeyIn(const QString &window, const QString &key)
{
    QProcess press;
    press.start(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
    return press.waitForFinished(20000);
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
    void updateRunnerRefusesMissingPackage();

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

    QVERIFY(pressKeyIn(windows.first(), QStringLiteral("alt+F4")));
    QVERIFY2(m_ide->waitForFinished(30000), "the IDE did not end after its window was closed");
    QCOMPARE(m_ide->exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(m_ide->readAllStandardError());
    QCOMPARE(m_ide->exitCode(), 0);
    QVERIFY2(errors.contains(QStringLiteral("Zelqora: app.exec() returned 0")), qPrintable(errors));
}

void TestX11IdeProcess::updateRunnerRefusesMissingPackage()
{
    const QString install = m_home->filePath(QStringLiteral("opt/zelqora"));
    QVERIFY(QDir().mkpath(install + QStringLiteral("/conf")));
    QFile settings(install + QStringLiteral("/conf/zqide.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nkept=1\n");
    settings.close();
    const QStringList before
        = QDir(m_home->filePath(QStringLiteral("opt")))
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    m_ide->start(m_exe,
                 {QStringLiteral("--apply-update"), m_home->filePath(QStringLiteral("missing.zip")),
                  install, install + QStringLiteral("/zelqora")});
    QVERIFY(m_ide->waitForStarted());
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QStringLiteral("^更新$")});
    QVERIFY(search.waitForFinished(60000));
    const QStringList boxes = QString::fromUtf8(search.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(m_ide->state(), QProcess::Running); // the box waits for the user
    QVERIFY(pressKeyIn(boxes.first(), QStringLiteral("Return")));
    QVERIFY2(m_ide->waitForFinished(30000), "the runner did not end after its box was closed");
    QCOMPARE(m_ide->exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(m_ide->readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("更新：更新包校验失败：无法读取安装包 %1")
                                 .arg(m_home->filePath(QStringLiteral("missing.zip")))),
             qPrintable(errors));
    QVERIFY(!errors.contains(QStringLiteral("app.exec()")));
    QCOMPARE(QDir(m_home->filePath(QStringLiteral("opt")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), QByteArray("[General]\nkept=1\n"));
    QCOMPARE(visibleIdeWindows(false), QStringList());
}

QTEST_MAIN(TestX11IdeProcess)
#include "tst_x11_ide_process.moc"
