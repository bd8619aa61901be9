#include "apppaths.h"
#include "buildfiles.h"
#include "controllerharness.h"
#include "crossbuild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

// Whether any process of this session (the one a launch starts) still lives.
bool sessionAlive(qint64 sid)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // state ppid pgrp session: a zombie no longer runs anything.
        if (fields.size() > 3 && fields.at(3).toLongLong() == sid && fields.at(0) != "Z")
            return true;
    }
    return false;
}

} // namespace

class TestWineRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programOutputAndExitCode();
    void findsTheExecutableOfTheConfiguration();
    void stopEndsTheWholeProgram();
    void rerunReportsTheOldProgramFirst();
    void stopOneOfTwoProjects();
    void designlessProjectBuildsAndRuns();

private:
    // Points the controller at a project and its executable, as a good build would.
    void prepare(ControllerThread &t, const QString &project, const QString &exe)
    {
        t.onWorker([&] {
            t.compiler->m_projectPath = project;
            t.compiler->m_lastExePath = exe;
            t.compiler->setWinePrefix(ZQTest::testWinePrefix());
        });
    }
    QString project(const QString &name) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return ZQ::normalizeProjectPath(path);
    }
    qint64 runningPid(ControllerThread &t, int index)
    {
        qint64 pid = 0;
        t.onWorker([&] {
            const auto *c = t.compiler;
            pid = c->m_runningPrograms.at(index).process->processId();
        });
        return pid;
    }

    QTemporaryDir m_dir;
    QString m_exitingExe;
    QString m_sleepingExe;
};

void TestWineRunner::initTestCase()
{
    ZQ_REQUIRE_WINE();
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    // A writable program folder: its settings and logs stay in the test's folder.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("app"))));
    ZQ::setApplicationDirPathForTests(m_dir.filePath(QStringLiteral("app")));
    ZQTest::testDisplay();
    const QString source = QStringLiteral(ZQ_TEST_DATA_DIR "/runnerprogram.cpp");
    // x86 programs are built (this host cannot run them); the x64 ones run.
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        m_exitingExe = m_dir.filePath(QStringLiteral("exiting_%1.exe").arg(arch));
        m_sleepingExe = m_dir.filePath(QStringLiteral("sleeping_%1.exe").arg(arch));
        ZQTest::CrossBuild build = ZQTest::crossCompile({source}, arch, m_exitingExe);
        QVERIFY2(build.ok, qPrintable(build.log));
        build
            = ZQTest::crossCompile({source}, arch, m_sleepingExe, {QStringLiteral("-DZQ_SLEEPER")});
        QVERIFY2(build.ok, qPrintable(build.log));
    }
}

void TestWineRunner::programOutputAndExitCode()
{
    ControllerThread t;
    RunLog log(t.compiler);
    const QString key = project(QStringLiteral("a"));
    prepare(t, key, m_exitingExe);
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 2; }), qPrintable(log.seen()));
    // The poll and the finished handler both see the end; one of them reports it.
    QTest::qWait(1200);
    QCoreApplication::processEvents();
    QCOMPARE(log.events,
             (QStringList {QStringLiteral("started ") + key, QStringLiteral("finished 3 ") + key}));
    QVERIFY2(log.output.contains(QStringLiteral("中文 output")), qPrintable(log.output));
}

// Without a last build: the project's folder name under build/<platform>/<configuration>, where
// an empty platform is x64 and any configuration text holding "debug" is the debug folder.
void TestWineRunner::findsTheExecutableOfTheConfiguration()
{
    ControllerThread t;
    RunLog log(t.compiler);
    const QString key = project(QStringLiteral("Lookup"));
    QVERIFY(QDir().mkpath(key + QStringLiteral("/build/x64/debug")));
    QVERIFY(QFile::copy(m_exitingExe, key + QStringLiteral("/build/x64/debug/Lookup.exe")));
    prepare(t, key, QString());
    t.onWorker([&] {
        t.compiler->m_targetPlatform.clear();
        t.compiler->m_buildConfig = QStringLiteral("MyDebug");
        // wine's own channels, when asked for, reach the output too.
        t.compiler->setWineDebug(QStringLiteral("+loaddll"));
    });
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 2; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished 3 ") + key);
    QVERIFY(log.output.contains(QLatin1String(":trace:loaddll:")));
    // Nothing to run: at once -1.
    prepare(t, project(QStringLiteral("Empty")), QString());
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 3; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished -1 ") + project(QStringLiteral("Empty")));
}

void TestWineRunner::stopEndsTheWholeProgram()
{
    ControllerThread t;
    RunLog log(t.compiler);
    const QString key = project(QStringLiteral("b"));
    prepare(t, key, m_sleepingExe);
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.output.contains(QLatin1String("ready")); }),
             qPrintable(log.seen()));
    const qint64 session = runningPid(t, 0);
    QVERIFY(sessionAlive(session));
    // A path written differently names the same project.
    t.call("stopRunForProject", Qt::BlockingQueuedConnection, Q_ARG(QString, key + "/"));
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 2; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished -1 ") + key);
    QVERIFY2(log.waitFor([&] { return !sessionAlive(session); }, 10000), qPrintable(log.seen()));
    QTest::qWait(700);
    QCoreApplication::processEvents();
    QCOMPARE(log.events.size(), 2);
}

void TestWineRunner::rerunReportsTheOldProgramFirst()
{
    ControllerThread t;
    RunLog log(t.compiler);
    const QString key = project(QStringLiteral("c"));
    prepare(t, key, m_sleepingExe);
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.output.contains(QLatin1String("ready")); }),
             qPrintable(log.seen()));
    const qint64 old = runningPid(t, 0);
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 3; }), qPrintable(log.seen()));
    QCOMPARE(log.events,
             (QStringList {QStringLiteral("started ") + key, QStringLiteral("finished -1 ") + key,
                           QStringLiteral("started ") + key}));
    QVERIFY(!sessionAlive(old));
    t.call("stop", Qt::BlockingQueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 4; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished -1 ") + key);
}

void TestWineRunner::stopOneOfTwoProjects()
{
    ControllerThread t;
    RunLog log(t.compiler);
    const QString first = project(QStringLiteral("d"));
    const QString second = project(QStringLiteral("e"));
    prepare(t, first, m_sleepingExe);
    t.call("run", Qt::QueuedConnection);
    prepare(t, second, m_sleepingExe);
    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.output.count(QLatin1String("ready")) >= 2; }),
             qPrintable(log.seen()));
    t.call("stopRunForProject", Qt::BlockingQueuedConnection, Q_ARG(QString, first));
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 3; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished -1 ") + first);
    t.onWorker([&] {
        QCOMPARE(t.compiler->m_runningPrograms.size(), 1);
        QCOMPARE(t.compiler->m_runningPrograms.first().projectKey, second);
        QVERIFY(t.compiler->m_runPollTimer->isActive());
    });
    t.call("stop", Qt::BlockingQueuedConnection);
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 4; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished -1 ") + second);
}

// The walking skeleton: a project without a design through the whole pipeline and the real
// tools, then run; the second build finds nothing to do.
void TestWineRunner::designlessProjectBuildsAndRuns()
{
    ControllerThread t;
    RunLog log(t.compiler);
    const QString folder = project(QStringLiteral("Skeleton"));
    BuildTest::writeFile(folder + QStringLiteral("/source/main.zc"),
                         "函数 主() {\n    整数 a = 1\n    输出(a)\n}\n");
    CompilerBuildRequest r;
    r.hasProject = true;
    r.projectPath = folder;
    r.projectName = QStringLiteral("Skeleton");
    r.mainSourceFile = folder + QStringLiteral("/source/main.zc");
    r.platform = QStringLiteral("x64");
    r.buildConfig = QStringLiteral("release");
    r.projectCompiler = QStringLiteral("MinGW");
    r.uiBackend = QStringLiteral("win32");
    t.onWorker([&] { t.compiler->setWinePrefix(ZQTest::testWinePrefix()); });
    t.request(r);
    t.events();
    QCoreApplication::processEvents();
    const QString exe = folder + QStringLiteral("/build/x64/release/Skeleton.exe");
    QCOMPARE(log.finished, QStringList {QStringLiteral("1 成功: ") + exe});
    QCOMPARE(ZQPlatform::peMachine(exe), ZQPlatform::PeMachine::X64);
    QVERIFY(log.progress.contains(70));

    log.progress.clear();
    log.output.clear();
    t.request(r);
    t.events();
    QCoreApplication::processEvents();
    QCOMPARE(log.finished.last(), QStringLiteral("1 生成码无变化，使用已有 exe"));
    QVERIFY(!log.progress.contains(70)); // no tool ran
    QVERIFY(!log.output.contains(QStringLiteral("编译器版本")));

    t.call("run", Qt::QueuedConnection);
    QVERIFY2(log.waitFor([&] { return !log.events.isEmpty(); }), qPrintable(log.seen()));
    QTest::qWait(2000); // the window is up and the program keeps running
    QCoreApplication::processEvents();
    QCOMPARE(log.events, QStringList {QStringLiteral("started ") + folder});
    t.call("stopRunForProject", Qt::BlockingQueuedConnection, Q_ARG(QString, QString()));
    QVERIFY2(log.waitFor([&] { return log.events.size() >= 2; }), qPrintable(log.seen()));
    QCOMPARE(log.events.last(), QStringLiteral("finished -1 ") + folder);
}

ZQ_HANDOVER_TEST_MAIN(TestWineRunner)
#include "tst_wine_runner.moc"
