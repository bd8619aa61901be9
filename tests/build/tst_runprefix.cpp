// A run on a wine prefix that is not made yet: the prefix is made off the worker thread, so the
// calls the GUI makes blocking (the stop before a build, the fast-skip snapshot of Debug, a
// clean) are answered at once; the run counts as started meanwhile, a stop ends it, and a run
// left waiting starts its program once the prefix is ready. Stand-in wine tools on PATH make
// the prefix: their boot waits for a gate file the test opens.

#include "apppaths.h"
#include "controllerharness.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace ControllerTest;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// wineboot (or the loader with "-i") waits for the gate, then leaves what a boot leaves; the
// server's wait ends at once; the version is asked for; wine's registry tool (the prefix's font
// settings) does nothing; a program run by the loader leaves its name in $ZQ_TEST_RAN.
const char standInTool[] = R"(#!/bin/sh
name=$(basename "$0")
if [ "$name" = wineserver ]; then exit 0; fi
if [ "$1" = --version ]; then echo wine-8.0; exit 0; fi
if [ "$1" = reg ]; then exit 0; fi
if [ "$name" = wineboot ] || [ "$1" = -i ]; then
    while [ ! -e "$ZQ_TEST_GATE" ]; do sleep 0.05; done
    mkdir -p "$WINEPREFIX" && : > "$WINEPREFIX/system.reg"
    exit 0
fi
echo "$1" >> "$ZQ_TEST_RAN"
exit 0
)";

} // namespace

class TestRunPrefix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void callsAreAnsweredWhileThePrefixIsMade();
    void aWaitingRunStartsWhenThePrefixIsReady();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString gate() const { return path(QStringLiteral("gate")); }
    QString ran() const { return path(QStringLiteral("ran.txt")); }
    QString project() const { return path(QStringLiteral("Demo")); }
    QString exe() const { return project() + QStringLiteral("/build/x64/release/Demo.exe"); }
    void prepareController(ControllerThread &worker, const QString &prefix);

    QTemporaryDir m_dir;
};

void TestRunPrefix::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString bin = path(QStringLiteral("bin"));
    for (const char *tool : {"wine", "wine64", "wineboot", "wineserver"}) {
        const QString file = bin + QLatin1Char('/') + QLatin1String(tool);
        QVERIFY(writeFile(file, standInTool));
        QVERIFY(QFile::setPermissions(
            file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    qputenv("PATH", (bin + QLatin1Char(':')).toUtf8() + qgetenv("PATH"));
    qputenv("ZQ_TEST_GATE", gate().toUtf8());
    qputenv("ZQ_TEST_RAN", ran().toUtf8());
    // The stand-in needs no display: no virtual one is started for it.
    qputenv("DISPLAY", ":zq-none");
    const QString runtime = path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("XDG_CACHE_HOME", path(QStringLiteral("cache")).toUtf8());
}

void TestRunPrefix::init()
{
    QFile::remove(gate());
    QFile::remove(ran());
    QVERIFY(writeFile(exe(), "MZ stand-in"));
}

void TestRunPrefix::prepareController(ControllerThread &worker, const QString &prefix)
{
    worker.onWorker([&] {
        worker.compiler->m_projectPath = project();
        worker.compiler->setWinePrefix(prefix);
    });
}

void TestRunPrefix::callsAreAnsweredWhileThePrefixIsMade()
{
    const QString prefix = path(QStringLiteral("prefix-stopped"));
    const QString stamp = ZQPlatform::winePrefixStamp(prefix);
    ControllerThread worker;
    RunLog log(worker.compiler);
    prepareController(worker, prefix);
    // Should the worker wait for the boot after all, the gate opens late and the checks below
    // fail instead of the test hanging.
    std::atomic<bool> done {false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        writeFile(gate(), "late");
    });
    const auto openGate = qScopeGuard([&] {
        done = true;
        watchdog.join();
    });

    worker.call("run", Qt::QueuedConnection);
    const QString key = ZQ::normalizeProjectPath(project());
    QVERIFY2(log.waitFor([&] { return log.events.contains(QStringLiteral("started ") + key); }),
             qPrintable(log.seen()));
    QVERIFY(log.output.contains(QStringLiteral("正在准备 wine 运行环境")));

    // Each blocking call comes back while the boot still waits at its gate.
    worker.snapshot();
    worker.call("clean", Qt::BlockingQueuedConnection);
    QVERIFY2(QFileInfo::exists(exe()), "clean removed the program that waits to start");
    worker.call("stopRunForProject", Qt::BlockingQueuedConnection, Q_ARG(QString, project()));
    QVERIFY2(!QFileInfo::exists(gate()), "the blocking calls waited for the prefix");
    QVERIFY(!QFileInfo::exists(stamp));
    QVERIFY2(log.waitFor([&] { return log.events.contains(QStringLiteral("finished -1 ") + key); }),
             qPrintable(log.seen()));

    // The preparation goes on and finishes; the stopped run does not start.
    QVERIFY(writeFile(gate(), "open"));
    QVERIFY2(log.waitFor([&] { return QFileInfo::exists(stamp); }), qPrintable(log.seen()));
    worker.events();
    QFile ranFile(ran());
    QVERIFY2(!ranFile.exists(),
             ranFile.open(QIODevice::ReadOnly) ? ranFile.readAll().constData() : "?");
    QCOMPARE(
        log.events,
        (QStringList {QStringLiteral("started ") + key, QStringLiteral("finished -1 ") + key}));
}

void TestRunPrefix::aWaitingRunStartsWhenThePrefixIsReady()
{
    const QString prefix = path(QStringLiteral("prefix-started"));
    ControllerThread worker;
    RunLog log(worker.compiler);
    prepareController(worker, prefix);
    worker.call("run", Qt::QueuedConnection);
    const QString key = ZQ::normalizeProjectPath(project());
    QVERIFY2(log.waitFor([&] { return log.events.contains(QStringLiteral("started ") + key); }),
             qPrintable(log.seen()));
    QVERIFY(!QFileInfo::exists(ran()));
    QVERIFY(writeFile(gate(), "open"));
    QVERIFY2(log.waitFor([&] { return log.events.contains(QStringLiteral("finished 0 ") + key); }),
             qPrintable(log.seen()));
    QFile file(ran());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), QFileInfo(exe()).absoluteFilePath());
    // Started once: the start was reported when the run was asked for.
    QCOMPARE(log.events.count(QStringLiteral("started ") + key), 1);
}

ZQ_HANDOVER_TEST_MAIN(TestRunPrefix)
#include "tst_runprefix.moc"
