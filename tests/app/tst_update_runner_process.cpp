// The update runner as its own process (zq_test_update_runner: the product's runner with this
// test's key): killed with SIGKILL in the middle of unpacking a package with a 64 MiB file, it
// leaves the installation as it was; the next run installs and starts the new program; and a
// runner whose IDE does not let go of its lock gives up without a change.

#include "apppaths.h"
#include "updateapplier.h"
#include "updatepackages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

// Runs the runner as a real process, because a SIGKILL cannot be tried out inside the test itself.
// The two sides meet in the folders below m_root, in the environment passed on and in the lock
// file.
class TestUpdateRunnerProcess : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; both share the key pair made here.
    void initTestCase();
    void init();
    void cleanup();
    void killedWhileUnpackingThenInstalls();
    void ideThatKeepsItsLockIsNotReplaced();

private:
    void startRunner(QProcess &runner, const QString &package, bool pauseInUnpack);
    // Worked out at each call, as it depends on the XDG_CACHE_HOME that init sets; before init it
    // would name another folder.
    QString workDir() const { return ZQ::privateTempDir(ZQ::PrivateDirKind::Update); }

    // Removes the whole tree, with installation, package and cache, when it is reset.
    std::unique_ptr<QTemporaryDir> m_root;
    ZQTest::UpdateKeyPair m_key;
    QString m_install;
    // The file the new program writes when it starts. While it is missing, no program has been
    // started.
    QString m_marker;
};

void TestUpdateRunnerProcess::initTestCase()
{
    m_key = ZQTest::makeUpdateKeyPair();
}

void TestUpdateRunnerProcess::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    // The runner's W and this test's are the same folder below the test's own cache folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root->filePath(QStringLiteral("cache"))));
    // The installation lies one level down, in opt, so that its parent folder holds nothing else
    // and a leftover beside it is noticed.
    m_install = m_root->filePath(QStringLiteral("opt/zelqora"));
    m_marker = m_root->filePath(QStringLiteral("started.marker"));
    // A failed check in init makes QtTest skip the test function, so no runner meets a half-made
    // installation.
    QVERIFY(ZQTest::makeFakeInstallation(m_install, QStringLiteral("2.0.0.0")));
}

void TestUpdateRunnerProcess::cleanup()
{
    m_root.reset();
}

// Starts the runner and returns without waiting. The caller keeps the QProcess and with it the
// exit code and the output.
void TestUpdateRunnerProcess::startRunner(QProcess &runner, const QString &package,
                                          bool pauseInUnpack)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_root->filePath(QStringLiteral("cache")));
    // Lets the runner accept packages signed with this run's key.
    environment.insert(QStringLiteral("ZQ_TEST_UPDATE_KEY"), m_key.publicBase64());
    environment.insert(QStringLiteral("ZQ_TEST_MARKER"), m_marker);
    // Needs no display, so the runner works on a machine without one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The else branch matters as well: a value inherited from the surrounding environment would
    // make the normal run pause too.
    if (pauseInUnpack)
        environment.insert(QStringLiteral("ZQ_TEST_PAUSE_IN_UNPACK"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("ZQ_TEST_PAUSE_IN_UNPACK"));
    runner.setProcessEnvironment(environment);
    runner.start(QStringLiteral(ZQ_TEST_UPDATE_RUNNER),
                 {QStringLiteral("--apply-update"), package, m_install,
                  m_install + QStringLiteral("/zelqora")});
}

// Two runs on one installation: the first is killed while it unpacks, the second has to cope with
// what the first left behind.
void TestUpdateRunnerProcess::killedWhileUnpackingThenInstalls()
{
    const QString package = m_root->filePath(QStringLiteral("zelqora-2.1.0.zip"));
    QList<ZQTest::ArchiveEntry> entries
        = ZQTest::releaseEntries(QStringLiteral("zelqora-2.1.0"), "2.1.0");
    ZQTest::ArchiveEntry big
        = ZQTest::ArchiveEntry::file(QStringLiteral("zelqora-2.1.0/data/big.bin"), "start");
    // The fill follows the five bytes of "start", so the file has 67108864 + 5 = 67108869 bytes,
    // the size checked after the installation.
    big.fillBytes = 64 * 1024 * 1024;
    big.fillByte = 'z';
    entries << big;
    QString error;
    QVERIFY2(ZQTest::writeUpdateArchive(package, entries, ZQTest::ArchiveFormat::Zip, &error),
             qPrintable(error));
    QVERIFY2(ZQTest::signPackage(package, {QStringLiteral("2.1.0")}, m_key, &error),
             qPrintable(error));
    // Taken before the first run; it is the measure for the untouched installation and later for
    // the one kept as .previous.
    const QByteArray before = ZQTest::treeDigest(m_install);

    QProcess killed;
    startRunner(killed, package, true);
    QVERIFY(killed.waitForStarted());
    const QString log = ZQ::updateLogPath(workDir());
    // The log is the one sign from inside the other process that unpacking has begun. If it does
    // not come in 30 seconds, the log's content becomes the failure message.
    QVERIFY2(
        QTest::qWaitFor([&] { return ZQTest::readFileBytes(log).contains("解压中："); }, 30000),
        ZQTest::readFileBytes(log).constData());
    ::kill(pid_t(killed.processId()), SIGKILL); // the runner this test started, by its id
    // Waits until the process is really gone, so that nothing is still writing when the tree is
    // compared.
    QVERIFY(killed.waitForFinished(10000));
    // CrashExit shows that the signal ended it. A normal exit would mean the runner had finished
    // first and the test had missed its moment.
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    QCOMPARE(ZQTest::treeDigest(m_install), before);
    // The old program is also run, not just compared: it must still start and print its version.
    QCOMPARE(ZQTest::runProgram(m_install + QStringLiteral("/zelqora")), QStringLiteral("2.0.0.0"));
    QVERIFY(!QFileInfo::exists(m_marker));

    QProcess second;
    startRunner(second, package, false);
    QVERIFY(second.waitForFinished(120000));
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    // The new program is a process of its own and may still be starting when the runner has ended.
    // Waiting for content, not for the file, avoids reading it between creation and writing.
    QVERIFY(QTest::qWaitFor([&] { return !ZQTest::readFileBytes(m_marker).isEmpty(); }, 20000));
    QCOMPARE(QString::fromUtf8(ZQTest::readFileBytes(m_marker)).trimmed(),
             QStringLiteral("2.1.0 ") + m_install);
    QCOMPARE(ZQTest::runProgram(m_install + QStringLiteral("/zelqora")), QStringLiteral("2.1.0"));
    QCOMPARE(QFileInfo(m_install + QStringLiteral("/data/big.bin")).size(), 64 * 1024 * 1024 + 5);
    QCOMPARE(ZQTest::treeDigest(m_install + QStringLiteral(".previous")), before);
    // The killed run's staging folder is gone with the second run.
    QCOMPARE(QDir(QFileInfo(m_install).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList {QStringLiteral("zelqora"), QStringLiteral("zelqora.previous")}));
}

// The lock is held by this process during the whole run, so the runner must run into its time
// limit and leave without a trace in the installation.
void TestUpdateRunnerProcess::ideThatKeepsItsLockIsNotReplaced()
{
    const QString package = m_root->filePath(QStringLiteral("zelqora-2.1.0.zip"));
    QString error;
    QVERIFY(ZQTest::writeUpdateArchive(package, ZQTest::releaseEntries(QString(), "2.1.0"),
                                       ZQTest::ArchiveFormat::Zip, &error));
    QVERIFY(ZQTest::signPackage(package, {QStringLiteral("2.1.0")}, m_key, &error));
    const QByteArray before = ZQTest::treeDigest(m_install);
    // This process plays the IDE that does not exit.
    QVERIFY2(ZQ::holdIdeUpdateLock(workDir(), &error), qPrintable(error));
    QProcess runner;
    startRunner(runner, package, false);
    QVERIFY(runner.waitForFinished(30000));
    // Let go before the result checks, since a failing one returns at once and would leave the
    // lock held.
    ZQ::releaseIdeUpdateLock();
    QCOMPARE(runner.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(runner.readAllStandardError());
    // Searched for, not compared, so other output on the error channel does not matter.
    QVERIFY2(errors.contains(
                 QStringLiteral("更新：主程序在 1 秒内没有退出，已放弃更新，已安装的程序未改动。")),
             qPrintable(errors));
    QCOMPARE(ZQTest::treeDigest(m_install), before);
    QVERIFY(!QFileInfo::exists(m_marker));
    // No .previous means that the exchange of the folders was not even begun.
    QVERIFY(!QFileInfo::exists(m_install + QStringLiteral(".previous")));
}

// The test shows no window itself, so an application object without GUI is enough.
QTEST_GUILESS_MAIN(TestUpdateRunnerProcess)
#include "tst_update_runner_process.moc"
