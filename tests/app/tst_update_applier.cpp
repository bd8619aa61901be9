// The update runner's steps on a fake installation (a stand-in "zelqora" that prints its
// version, conf/zqide.ini, log/, extdlls/x/commands.json and a file only the old release has),
// with packages made and signed here: what installs, what is refused without a change, and a
// stop at every step as a kill would leave it, after which a second run completes.

#include "updateapplier.h"
#include "updatemanifest.h"
#include "updatepackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Point = ZQ::UpdateApplier::Point;
using ZQTest::ArchiveEntry;
using ZQTest::ArchiveFormat;

Q_DECLARE_METATYPE(QList<ZQTest::ArchiveEntry>)

namespace {

const QStringList kKept {QStringLiteral("conf/zqide.ini"), QStringLiteral("log/Zelqora_debug.log"),
                         QStringLiteral("extdlls/x/commands.json"),
                         QStringLiteral("lib/old-only.txt")};

} // namespace

class TestUpdateApplier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installs_data();
    void installs();
    void refusedWithoutChange_data();
    void refusedWithoutChange();
    void verificationRefuses_data();
    void verificationRefuses();
    void identicalPackageInstalls();
    void stopAtEveryStep_data();
    void stopAtEveryStep();
    void failedHandOverStartsInstalledProgram_data();
    void failedHandOverStartsInstalledProgram();
    void ideThatDoesNotExitIsNotReplaced();

private:
    QString makePackage(const QList<ArchiveEntry> &entries, ArchiveFormat format,
                        const QString &version = QStringLiteral("2.1.0"));
    ZQ::UpdateApplier::Options options(const QString &package);
    ZQ::UpdateApplier::Result apply(const QString &package,
                                    const std::function<bool(Point)> &stopAt = {},
                                    bool twoRenames = false);
    QString parentFolder() const { return QFileInfo(m_install).absolutePath(); }
    QStringList parentEntries() const
    {
        return QDir(parentFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_install;
    QString m_workDir;
    QByteArray m_before;
    QMap<QString, QByteArray> m_keptBefore;
    ZQTest::UpdateKeyPair m_key;
    QStringList m_started; // program + "@" + folder
    int m_packages = 0;
};

void TestUpdateApplier::initTestCase()
{
    m_key = ZQTest::makeUpdateKeyPair();
    ZQ::setUpdateTrustedKeysForTests(m_key.publicBase64());
}

void TestUpdateApplier::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_install = m_root->filePath(QStringLiteral("opt/zelqora"));
    m_workDir = m_root->filePath(QStringLiteral("w"));
    QDir().mkpath(m_workDir);
    QVERIFY(ZQTest::makeFakeInstallation(m_install, QStringLiteral("2.0.0.0")));
    m_before = ZQTest::treeDigest(m_install);
    m_keptBefore.clear();
    for (const QString &path : kKept)
        m_keptBefore.insert(path, ZQTest::readFileBytes(m_install + QLatin1Char('/') + path));
    m_started.clear();
}

void TestUpdateApplier::cleanup()
{
    m_root.reset();
}

QString TestUpdateApplier::makePackage(const QList<ArchiveEntry> &entries, ArchiveFormat format,
                                       const QString &version)
{
    const QString path = m_root->filePath(QStringLiteral("packages/%1.pkg").arg(++m_packages));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!ZQTest::writeUpdateArchive(path, entries, format, &error)
        || !ZQTest::signPackage(path, {version}, m_key, &error))
        qFatal("package: %s", qPrintable(error));
    return path;
}

ZQ::UpdateApplier::Options TestUpdateApplier::options(const QString &package)
{
    ZQ::UpdateApplier::Options o;
    o.package = package;
    o.installDir = m_install;
    o.executable = m_install + QStringLiteral("/zelqora");
    o.workDir = m_workDir;
    o.runningVersion = QStringLiteral("2.0.0.0");
    o.ideWaitMs = 1000;
    o.start = [this](const QString &program, const QString &folder) {
        m_started << program + QLatin1Char('@') + folder;
        return true;
    };
    return o;
}

ZQ::UpdateApplier::Result TestUpdateApplier::apply(const QString &package,
                                                   const std::function<bool(Point)> &stopAt,
                                                   bool twoRenames)
{
    ZQ::UpdateApplier::Options o = options(package);
    o.stopAt = stopAt;
    o.twoRenames = twoRenames;
    return ZQ::UpdateApplier(o).run();
}

void TestUpdateApplier::installs_data()
{
    QTest::addColumn<QList<ArchiveEntry>>("entries");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("twoRenames");
    QTest::newRow("inside one top folder")
        << ZQTest::releaseEntries(QStringLiteral("zelqora-2.1.0"), "2.1.0")
        << int(ArchiveFormat::Zip) << "zelqora" << false;
    QList<ArchiveEntry> legacy {ArchiveEntry::file(QStringLiteral("README"), "read me\n")};
    legacy << ZQTest::releaseEntries(QStringLiteral("dist/app"), "2.1.0", QStringLiteral("DA_ZOR"));
    QTest::newRow("legacy name in a sub-folder")
        << legacy << int(ArchiveFormat::Zip) << "DA_ZOR" << false;
    QTest::newRow("flat tar.gz") << ZQTest::releaseEntries(QString(), "2.1.0")
                                 << int(ArchiveFormat::TarGz) << "zelqora" << false;
    QTest::newRow("file system without exchange") << ZQTest::releaseEntries(QString(), "2.1.0")
                                                  << int(ArchiveFormat::Zip) << "zelqora" << true;
}

void TestUpdateApplier::installs()
{
    QFETCH(QList<ArchiveEntry>, entries);
    QFETCH(int, format);
    QFETCH(QString, program);
    QFETCH(bool, twoRenames);
    const ZQ::UpdateApplier::Result result
        = apply(makePackage(entries, ArchiveFormat(format)), {}, twoRenames);
    QCOMPARE(result.outcome, ZQ::UpdateApplier::Outcome::Installed);
    QCOMPARE(result.message, QString());
    const QString started = m_install + QLatin1Char('/') + program;
    QCOMPARE(m_started, QStringList {started + QLatin1Char('@') + m_install});
    QCOMPARE(ZQTest::runProgram(started), QStringLiteral("2.1.0"));
    QCOMPARE(ZQTest::readFileBytes(m_install + QStringLiteral("/resources/readme.txt")),
             QByteArray("release 2.1.0\n"));
    for (const QString &path : kKept)
        QCOMPARE(ZQTest::readFileBytes(m_install + QLatin1Char('/') + path),
                 m_keptBefore.value(path));
    // The old tree whole beside it; no staging folder left.
    QCOMPARE(ZQTest::treeDigest(m_install + QStringLiteral(".previous")), m_before);
    QCOMPARE(parentEntries(),
             (QStringList {QStringLiteral("zelqora"), QStringLiteral("zelqora.previous")}));
    QCOMPARE(QFileInfo(m_install).permissions(), QFileInfo(m_install + ".previous").permissions());
}

void TestUpdateApplier::refusedWithoutChange_data()
{
    QTest::addColumn<QList<ArchiveEntry>>("entries");
    QTest::addColumn<QString>("message");
    const QList<ArchiveEntry> release = ZQTest::releaseEntries(QString(), "2.1.0");
    const auto with
        = [&release](ArchiveEntry entry) { return release + QList<ArchiveEntry> {entry}; };
    QTest::newRow("../x") << with(ArchiveEntry::file(QStringLiteral("../x"), "out"))
                          << QStringLiteral("解压失败：压缩包条目“../x”含有“..”，已拒绝");
    QTest::newRow("deeper ..") << with(ArchiveEntry::file(QStringLiteral("lib/../../x"), "out"))
                               << QStringLiteral(
                                      "解压失败：压缩包条目“lib/../../x”含有“..”，已拒绝");
    QTest::newRow("/etc/x") << with(ArchiveEntry::file(QStringLiteral("/etc/x"), "out"))
                            << QStringLiteral("解压失败：压缩包条目“/etc/x”是绝对路径，已拒绝");
    QTest::newRow("link") << with(
        ArchiveEntry::special(QStringLiteral("lib/escape"), ArchiveEntry::Symlink, "/etc"))
                          << QStringLiteral("解压失败：压缩包条目“lib/escape”是链接，已拒绝");
    QTest::newRow("hard link") << with(
        ArchiveEntry::special(QStringLiteral("hard"), ArchiveEntry::Hardlink, "zelqora"))
                               << QStringLiteral("解压失败：压缩包条目“hard”是链接，已拒绝");
    QTest::newRow("FIFO") << with(ArchiveEntry::special(QStringLiteral("pipe"), ArchiveEntry::Fifo))
                          << QStringLiteral("解压失败：压缩包条目“pipe”是 FIFO，已拒绝");
    QTest::newRow("device") << with(
        ArchiveEntry::special(QStringLiteral("null"), ArchiveEntry::Device))
                            << QStringLiteral("解压失败：压缩包条目“null”是设备，已拒绝");
    QTest::newRow("no program") << QList<ArchiveEntry> {ArchiveEntry::file(
        QStringLiteral("lib/libzq.so"), "x")}
                                << QStringLiteral("压缩包内未找到 zelqora，无法覆盖安装。");
    QTest::newRow("program without execute bit")
        << QList<ArchiveEntry> {ArchiveEntry::file(QStringLiteral("zelqora"),
                                                   ZQTest::standInProgram("2.1.0"))}
        << QStringLiteral("压缩包内未找到 zelqora，无法覆盖安装。");
    QTest::newRow("not an archive") << QList<ArchiveEntry>() << QString();
}

void TestUpdateApplier::refusedWithoutChange()
{
    QFETCH(QList<ArchiveEntry>, entries);
    QFETCH(QString, message);
    QString package;
    if (entries.isEmpty()) {
        // Signed, but no archive at all.
        package = m_root->filePath(QStringLiteral("junk.pkg"));
        QFile junk(package);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'j'));
        junk.close();
        QString error;
        QVERIFY(ZQTest::signPackage(package, {QStringLiteral("2.1.0")}, m_key, &error));
    } else {
        // The tar form keeps every name and kind as given (zip has no FIFOs or devices).
        package = makePackage(entries, ArchiveFormat::TarGz);
    }
    const ZQ::UpdateApplier::Result result = apply(package);
    QCOMPARE(result.outcome, ZQ::UpdateApplier::Outcome::Failed);
    if (message.isEmpty())
        QVERIFY2(result.message.startsWith(QStringLiteral("解压失败：")),
                 qPrintable(result.message));
    else
        QCOMPARE(result.message, message);
    QCOMPARE(ZQTest::treeDigest(m_install), m_before);
    QCOMPARE(parentEntries(), QStringList {QStringLiteral("zelqora")});
    QVERIFY(!QFileInfo::exists(m_root->filePath(QStringLiteral("opt/x"))));
    // Started by hand, not by an IDE: nothing is started.
    QVERIFY(!result.handedOver);
    QCOMPARE(m_started, QStringList());
}

void TestUpdateApplier::verificationRefuses_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason"); // %1: the package's path
    QTest::newRow("package changed after signing")
        << "tamper" << QStringLiteral("安装包的 SHA-256 与更新清单不符");
    QTest::newRow("no manifest") << "no manifest"
                                 << QStringLiteral(
                                        "无法读取 %1.manifest：No such file or directory");
    QTest::newRow("no package") << "no package"
                                << QStringLiteral("无法读取安装包 %1（No such file or directory）");
    QTest::newRow("signed by another key")
        << "other key" << QStringLiteral("签名不是受信任的密钥所签，或清单已被改动");
    QTest::newRow("old release replayed")
        << "old" << QStringLiteral("更新包的版本 2.0.0.0 不比当前版本 2.0.0.0 新");
}

void TestUpdateApplier::verificationRefuses()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    const QString package = makePackage(
        ZQTest::releaseEntries(QString(), "2.1.0"), ArchiveFormat::Zip,
        change == QLatin1String("old") ? QStringLiteral("2.0.0.0") : QStringLiteral("2.1.0"));
    if (change == QLatin1String("tamper")) {
        QFile file(package);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(40);
        file.write("Z");
    } else if (change == QLatin1String("no manifest")) {
        QVERIFY(QFile::remove(package + QStringLiteral(".manifest")));
    } else if (change == QLatin1String("no package")) {
        QVERIFY(QFile::remove(package));
    } else if (change == QLatin1String("other key")) {
        QString error;
        QVERIFY(ZQTest::signPackage(package, {QStringLiteral("2.1.0")}, ZQTest::makeUpdateKeyPair(),
                                    &error));
    }
    const ZQ::UpdateApplier::Result result = apply(package);
    QCOMPARE(result.outcome, ZQ::UpdateApplier::Outcome::Failed);
    QCOMPARE(result.message,
             QStringLiteral("更新包校验失败：%1。已放弃更新，已安装的程序未改动。")
                 .arg(reason.arg(package)));
    QCOMPARE(ZQTest::treeDigest(m_install), m_before);
    QCOMPARE(parentEntries(), QStringList {QStringLiteral("zelqora")});
    QCOMPARE(m_started, QStringList());
}

void TestUpdateApplier::identicalPackageInstalls()
{
    // The installation itself, as a package: nothing new, and still a whole update.
    QList<ArchiveEntry> entries;
    QDirIterator it(m_install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << ArchiveEntry::file(QDir(m_install).relativeFilePath(path),
                                      ZQTest::readFileBytes(path),
                                      QFileInfo(path).isExecutable() ? 0755 : 0644);
    }
    const ZQ::UpdateApplier::Result result = apply(makePackage(entries, ArchiveFormat::Zip));
    QCOMPARE(result.outcome, ZQ::UpdateApplier::Outcome::Installed);
    QCOMPARE(ZQTest::treeDigest(m_install), m_before);
    QCOMPARE(ZQTest::treeDigest(m_install + QStringLiteral(".previous")), m_before);
    QCOMPARE(m_started.size(), 1);
}

void TestUpdateApplier::stopAtEveryStep_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("twoRenames");
    QTest::addColumn<QString>("runs"); // the version the installation's program prints then
    QTest::newRow("IDE gone") << int(Point::IdeGone) << false << "2.0.0.0";
    QTest::newRow("verified") << int(Point::Verified) << false << "2.0.0.0";
    QTest::newRow("unpacking") << int(Point::Unpacking) << false << "2.0.0.0";
    QTest::newRow("unpacked") << int(Point::Unpacked) << false << "2.0.0.0";
    QTest::newRow("carrying over") << int(Point::CarryingOver) << false << "2.0.0.0";
    QTest::newRow("carried over") << int(Point::CarriedOver) << false << "2.0.0.0";
    QTest::newRow("exchanged") << int(Point::Exchanged) << false << "2.1.0";
    QTest::newRow("exchanged by two renames") << int(Point::Exchanged) << true << "2.1.0";
    QTest::newRow("starting") << int(Point::Starting) << false << "2.1.0";
}

void TestUpdateApplier::stopAtEveryStep()
{
    QFETCH(int, point);
    QFETCH(bool, twoRenames);
    QFETCH(QString, runs);
    const QString package
        = makePackage(ZQTest::releaseEntries(QStringLiteral("top"), "2.1.0"), ArchiveFormat::Zip);
    bool reached = false;
    const ZQ::UpdateApplier::Result stopped = apply(
        package,
        [&](Point at) {
            if (int(at) != point)
                return false;
            reached = true;
            return true;
        },
        twoRenames);
    QVERIFY(reached);
    QCOMPARE(stopped.outcome, ZQ::UpdateApplier::Outcome::Stopped);
    QCOMPARE(m_started, QStringList());
    // Whatever the moment, the installation is whole and runs.
    QCOMPARE(ZQTest::runProgram(m_install + QStringLiteral("/zelqora")), runs);
    if (runs == QLatin1String("2.0.0.0"))
        QCOMPARE(ZQTest::treeDigest(m_install), m_before);
    for (const QString &path : kKept)
        QCOMPARE(ZQTest::readFileBytes(m_install + QLatin1Char('/') + path),
                 m_keptBefore.value(path));

    const ZQ::UpdateApplier::Result second = apply(package);
    QCOMPARE(second.outcome, ZQ::UpdateApplier::Outcome::Installed);
    QCOMPARE(ZQTest::runProgram(m_install + QStringLiteral("/zelqora")), QStringLiteral("2.1.0"));
    QCOMPARE(m_started.size(), 1);
    for (const QString &path : kKept)
        QCOMPARE(ZQTest::readFileBytes(m_install + QLatin1Char('/') + path),
                 m_keptBefore.value(path));
    // The earlier run's staging folder went with the second run.
    QCOMPARE(parentEntries(),
             (QStringList {QStringLiteral("zelqora"), QStringLiteral("zelqora.previous")}));
}

void TestUpdateApplier::failedHandOverStartsInstalledProgram_data()
{
    QTest::addColumn<bool>("ideGoneFirst");
    QTest::newRow("IDE lets go while the runner waits") << false;
    QTest::newRow("IDE gone before the runner looks") << true;
}

void TestUpdateApplier::failedHandOverStartsInstalledProgram()
{
    // An IDE hands over (and ends); the package then fails its check, and the installed program
    // comes back.
    QFETCH(bool, ideGoneFirst);
    QString error;
    if (ideGoneFirst) {
        // What an IDE leaves when it has ended: its mark in the lock file, the lock let go.
        QFile lock(ZQ::updateIdeLockPath(m_workDir));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\n");
    } else {
        QVERIFY2(ZQ::holdIdeUpdateLock(m_workDir, &error), qPrintable(error));
        QTimer::singleShot(300, [] { ZQ::releaseIdeUpdateLock(); });
    }
    const QString package
        = makePackage(ZQTest::releaseEntries(QString(), "2.1.0"), ArchiveFormat::Zip);
    QFile tamper(package);
    QVERIFY(tamper.open(QIODevice::ReadWrite));
    tamper.seek(tamper.size() - 30);
    tamper.write("X");
    tamper.close();
    QStringList failures;
    ZQ::UpdateApplier::Options o = options(package);
    o.ideWaitMs = 10000;
    o.failed = [&](const QString &message) {
        failures << message;
        QVERIFY(m_started.isEmpty()); // the box comes first
    };
    const ZQ::UpdateApplier::Result result = ZQ::UpdateApplier(o).run();
    QCOMPARE(result.outcome, ZQ::UpdateApplier::Outcome::Failed);
    QVERIFY(result.handedOver);
    QCOMPARE(failures,
             QStringList {QStringLiteral("更新包校验失败：安装包的 SHA-256 与更新清单不符。"
                                         "已放弃更新，已安装的程序未改动。")});
    QCOMPARE(m_started, QStringList {m_install + QStringLiteral("/zelqora@") + m_install});
    QCOMPARE(ZQTest::treeDigest(m_install), m_before);
    const QString log = QString::fromUtf8(ZQTest::readFileBytes(ZQ::updateLogPath(m_workDir)));
    QVERIFY2(log.contains(QStringLiteral("主程序已退出")), qPrintable(log));
    // The mark is used once: a runner started by hand afterwards starts nothing.
    m_started.clear();
    QCOMPARE(apply(package).handedOver, false);
    QCOMPARE(m_started, QStringList());
}

void TestUpdateApplier::ideThatDoesNotExitIsNotReplaced()
{
    QString error;
    QVERIFY2(ZQ::holdIdeUpdateLock(m_workDir, &error), qPrintable(error));
    const ZQ::UpdateApplier::Result result
        = apply(makePackage(ZQTest::releaseEntries(QString(), "2.1.0"), ArchiveFormat::Zip));
    ZQ::releaseIdeUpdateLock();
    QCOMPARE(result.outcome, ZQ::UpdateApplier::Outcome::Failed);
    QCOMPARE(result.message,
             QStringLiteral("主程序在 1 秒内没有退出，已放弃更新，已安装的程序未改动。"));
    QVERIFY(!result.handedOver);
    QCOMPARE(m_started, QStringList());
    QCOMPARE(ZQTest::treeDigest(m_install), m_before);
}

QTEST_GUILESS_MAIN(TestUpdateApplier)
#include "tst_update_applier.moc"
