/*
 * Writes toolchain records to a log below a temporary application folder, decodes the lines and
 * compares them with what went in. The key is stored in the settings once for the whole run, while
 * the log folder is removed before each test function and data row, so record counts start at
 * zero. Most tests go through the file and read it back with LogTest and toolchainLogKeyDigest();
 * two pass JSON straight to scrambleToolchainLogRecord and undo the result in memory.
 */
#include "apppaths.h"
#include "hostilefiles.h"
#include "toolchainlog.h"
#include "toolchainlogreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

namespace {

// A Qt message handler is a plain function and cannot capture, so what it collects has to lie at
// file scope.
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Plain ASCII, so the Latin-1 conversion on the way into the settings keeps the bytes that the
// digest test hashes.
const QByteArray testKey = QByteArrayLiteral("log key of this test, 29 byte");

} // namespace

class TestToolchainLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void keyIsTheSettingWithAFixedDefault();
    void recordsDecode();
    void sameContentGivesDifferentLines();
    void keyRepeatsEveryThirtyTwoBytes();
    void givenTimeIsKept();
    void fileLiesInTheLogFolder();
    void unwritableLogDropsRecordsSilently_data();
    void unwritableLogDropsRecordsSilently();
    void appendsFromSeveralThreads();

private:
    QList<QByteArray> lines() const { return LogTest::logLines(toolchainErrorLogPath()); }

    QTemporaryDir m_dir;
    QString m_appDir;
};

void TestToolchainLog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_appDir = m_dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(m_appDir));
    // The log folder follows this path, which keeps the records of the test inside m_dir.
    ZQ::setApplicationDirPathForTests(m_appDir);
    // The key is read once per process, on first use: set it before anything is logged.
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Build/toolchainLogKey"), QString::fromLatin1(testKey));
    // Forces the write now, so that status() reports a settings file that could not be written.
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

void TestToolchainLog::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestToolchainLog::init()
{
    // Removes a folder only. A plain file of that name, as one row of the unwritable test plants,
    // has to be deleted by that test itself.
    QDir(m_appDir + QStringLiteral("/log")).removeRecursively();
}

void TestToolchainLog::keyIsTheSettingWithAFixedDefault()
{
    QCOMPARE(toolchainLogKeyDigest(),
             QCryptographicHash::hash(testKey, QCryptographicHash::Sha256));

    QTemporaryDir other;
    // The file does not exist, so the lookup finds no value and returns the built-in key.
    QSettings empty(other.filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    const QByteArray fallback = toolchainLogKeyFromSettings(empty);
    QCOMPARE(fallback.size(), 29);
    // Printable ASCII only. A byte from 0x80 up fails whether char is signed (negative, below
    // 0x20) or unsigned (above 0x7e).
    for (char c : fallback)
        QVERIFY(c >= 0x20 && c < 0x7f);
    // A key that is present but empty counts as missing; an empty key must not be used.
    empty.setValue(QStringLiteral("Build/toolchainLogKey"), QString());
    QCOMPARE(toolchainLogKeyFromSettings(empty), fallback);
}

void TestToolchainLog::recordsDecode()
{
    logToolchainLine(7, QStringLiteral("main.cpp:3: 错误：“x”未声明"));
    logToolchainSession(QStringLiteral("mingw"), QString());
    const QList<QByteArray> written = lines();
    QCOMPARE(written.size(), 2);
    // Demands three digits of milliseconds and the Z of UTC; a local time with an offset does not
    // match.
    static const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));

    // The size check above leaves the function on a mismatch, so at(0) and at(1) exist here.
    const LogTest::DecodedLine first = LogTest::decodeLine(written.at(0), toolchainLogKeyDigest());
    QVERIFY(first.ok);
    // Compact JSON with sorted keys; Chinese text as UTF-8, not escaped.
    QVERIFY2(first.json.startsWith("{\"k\":\"toolchain_line\",\"line\":7,\"raw\":\"main.cpp:3: "
                                   "\xe9\x94\x99\xe8\xaf\xaf\xef\xbc\x9a\xe2\x80\x9cx\xe2\x80\x9d"
                                   "\xe6\x9c\xaa\xe5\xa3\xb0\xe6\x98\x8e\",\"ts\":\""),
             first.json.constData());
    QVERIFY(time.match(first.record.value(QStringLiteral("ts")).toString()).hasMatch());

    const LogTest::DecodedLine second = LogTest::decodeLine(written.at(1), toolchainLogKeyDigest());
    QVERIFY(second.ok);
    // An empty text is still written as "raw", not left out. The comparison stops where the time
    // begins, since that differs on each run.
    QVERIFY2(second.json.startsWith("{\"k\":\"toolchain_session\",\"raw\":\"\",\"tool\":\"mingw\","
                                    "\"ts\":\""),
             second.json.constData());
    // The tag and Base64 only: nothing of the record shows in the clear.
    for (const QByteArray &line : written) {
        QVERIFY(line.startsWith("VER1:"));
        QVERIFY(!line.contains("toolchain"));
        QVERIFY(!line.contains('\r'));
    }
}

void TestToolchainLog::sameContentGivesDifferentLines()
{
    // Without a "ts" on purpose: scrambling must give these bytes back as they are and add
    // nothing.
    const QByteArray json = "{\"k\":\"toolchain_line\",\"line\":0,\"raw\":\"x\"}";
    const QString a = scrambleToolchainLogRecord(json);
    const QString b = scrambleToolchainLogRecord(json);
    QVERIFY(a != b);
    const LogTest::DecodedLine da = LogTest::decodeLine(a.toLatin1(), toolchainLogKeyDigest());
    const LogTest::DecodedLine db = LogTest::decodeLine(b.toLatin1(), toolchainLogKeyDigest());
    // The salt is what makes the two lines differ; with a repeated salt, equal records would give
    // equal lines.
    QVERIFY(da.salt != db.salt);
    QCOMPARE(da.json, json);
    QCOMPARE(db.json, json);
}

void TestToolchainLog::keyRepeatsEveryThirtyTwoBytes()
{
    // 8 + 70 + 2 = 80 bytes, so the 32-byte key starts again at bytes 32 and 64.
    const QByteArray json = "{\"raw\":\"" + QByteArray(70, 'a') + "\"}";
    // mid(5) skips the tag "VER1:"; the rest is Base64 of 16 salt bytes followed by the scrambled
    // JSON, here 96 bytes.
    const QByteArray body
        = QByteArray::fromBase64(scrambleToolchainLogRecord(json).mid(5).toLatin1());
    QCOMPARE(body.size(), 16 + json.size());
    const QByteArray key = QCryptographicHash::hash(body.left(16) + toolchainLogKeyDigest(),
                                                    QCryptographicHash::Sha256);
    // XOR of scrambled and plain byte gives the key byte: byte 33 must show key byte 1. The cast
    // undoes the promotion to int, as QCOMPARE wants equal types.
    for (int i = 0; i < json.size(); ++i)
        QCOMPARE(char(body.at(16 + i) ^ json.at(i)), key.at(i % 32));
}

void TestToolchainLog::givenTimeIsKept()
{
    QJsonObject record;
    record.insert(QStringLiteral("k"), QStringLiteral("toolchain_line"));
    // Not a valid time, which shows that a "ts" already present is neither checked nor replaced.
    record.insert(QStringLiteral("ts"), QStringLiteral("given"));
    appendToolchainErrorRecord(record);
    const QList<QJsonObject> records
        = LogTest::readRecords(toolchainErrorLogPath(), toolchainLogKeyDigest());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).value(QStringLiteral("ts")).toString(), QStringLiteral("given"));
}

void TestToolchainLog::fileLiesInTheLogFolder()
{
    QCOMPARE(toolchainErrorLogPath(), ZQ::logDirPath() + QStringLiteral("/zqerror.log"));
    QCOMPARE(QFileInfo(toolchainErrorLogPath()).absolutePath(), m_appDir + QStringLiteral("/log"));
    // Asking for the path must not create the folder; the first record does that.
    QVERIFY(!QFileInfo::exists(ZQ::logDirPath()));
    logToolchainLine(0, QStringLiteral("a"));
    logToolchainLine(0, QStringLiteral("b"));
    QCOMPARE(lines().size(), 2); // appended, not replaced
}

void TestToolchainLog::unwritableLogDropsRecordsSilently_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in the file's place") << "folder";
    QTest::newRow("a file in the log folder's place") << "file";
    QTest::newRow("a read-only file") << "read-only";
}

void TestToolchainLog::unwritableLogDropsRecordsSilently()
{
    QFETCH(QString, kind);
    const QString logDir = m_appDir + QStringLiteral("/log");
    if (kind == QLatin1String("folder")) {
        // A folder at the log's own path cannot be opened for writing.
        QVERIFY(QDir().mkpath(logDir + QStringLiteral("/zqerror.log")));
    } else if (kind == QLatin1String("file")) {
        // With a plain file in its place the log folder can be neither created nor entered. The
        // file is closed at the end of this block.
        QFile file(logDir);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(logDir));
        QFile file(logDir + QStringLiteral("/zqerror.log"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
        // Mode bits do not stop the superuser (CI runs as root); the immutable flag does.
        if (geteuid() == 0 && !ZQTest::setImmutable(file.fileName(), true))
            QSKIP("the file system has no immutable flag; the other rows cover an unopenable log");
    }
    // Runs on a failed check too. While the flag is set not even root can delete the file, so
    // init() and the temporary folder could not clean up.
    const auto releaseFile = qScopeGuard([&] {
        if (kind == QLatin1String("read-only") && geteuid() == 0)
            ZQTest::setImmutable(logDir + QStringLiteral("/zqerror.log"), false);
    });
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    logToolchainLine(3, QStringLiteral("lost"));
    logToolchainSession(QStringLiteral("msvc"), QStringLiteral("lost"));
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the recorder installed.
    qInstallMessageHandler(previous);
    QCOMPARE(g_messages, QStringList());
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(logDir + QStringLiteral("/zqerror.log")).isEmpty());
    } else if (kind == QLatin1String("file")) {
        QCOMPARE(QFileInfo(logDir).size(), 0);
        QFile::remove(logDir);
    } else {
        QCOMPARE(QFileInfo(logDir + QStringLiteral("/zqerror.log")).size(), 0);
    }
}

void TestToolchainLog::appendsFromSeveralThreads()
{
    constexpr int threads = 4;
    constexpr int perThread = 50;
    QList<QThread *> writers;
    for (int t = 0; t < threads; ++t) {
        writers << QThread::create([t] {
            // Each thread has its own range of numbers, thread 2 for example 2000 to 2049, so all
            // 200 are distinct.
            for (int i = 0; i < perThread; ++i)
                logToolchainLine(t * 1000 + i, QStringLiteral("行 %1").arg(i));
        });
        writers.last()->start();
    }
    // A QThread may be deleted only after it has finished, hence the wait before each delete.
    for (QThread *writer : qAsConst(writers)) {
        QVERIFY(writer->wait(30000));
        delete writer;
    }
    const QList<QJsonObject> records
        = LogTest::readRecords(toolchainErrorLogPath(), toolchainLogKeyDigest());
    QCOMPARE(records.size(), threads * perThread);
    // The count alone would miss one record lost and another written twice; the set shrinks when a
    // number repeats.
    QSet<int> seen;
    for (const QJsonObject &record : records)
        seen.insert(record.value(QStringLiteral("line")).toInt(-1));
    QCOMPARE(seen.size(), threads * perThread);
}

QTEST_GUILESS_MAIN(TestToolchainLog)
#include "tst_toolchainlog.moc"
