#include "crashlog.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Crash { RaisedSegv, BadAddress, Abort, StackOverflow, DivideByZero };

[[gnu::noinline]] int overflow(volatile int depth)
{
    volatile char pad[4096];
    pad[0] = char(depth);
    return overflow(depth + 1) + pad[0];
}

[[noreturn]] void crash(Crash how)
{
    switch (how) {
    case Crash::RaisedSegv:
        ::raise(SIGSEGV);
        break;
    case Crash::BadAddress: {
        volatile std::uintptr_t address = 0x10;
        *reinterpret_cast<volatile int *>(address) = 1;
        break;
    }
    case Crash::Abort:
        std::abort();
    case Crash::StackOverflow:
        overflow(0);
        break;
    case Crash::DivideByZero:
        ::raise(SIGFPE);
        break;
    }
    ::_exit(3);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs crash(how) in a child with the log installed under China's time zone; returns the
// child's wait status.
int crashInChild(Crash how, const QString &log, const QString &errFile = QString())
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!errFile.isEmpty()) {
            const int fd = ::open(QFile::encodeName(errFile).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
        }
        // No core files from the test's own children.
        struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
        if (!ZQPlatform::installCrashLog(log))
            ::_exit(2);
        ::setenv("TZ", "UTC", 1); // read at install: a later change is not seen
        ::tzset();
        crash(how);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

} // namespace

class TestCrashLog : public QObject
{
    Q_OBJECT

private slots:
    void childDiesBySignalLeavingOneLine_data();
    void childDiesBySignalLeavingOneLine();
    void logIsAppended();
    void unusablePathIsRefused();
};

void TestCrashLog::childDiesBySignalLeavingOneLine_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("addr"); // "" when it is not fixed
    QTest::addColumn<QString>("info0");

    const QString any;
    // raise() reports SI_TKILL (-6), a real fault its reason: SEGV_MAPERR (1).
    QTest::newRow("raised SIGSEGV")
        << int(Crash::RaisedSegv) << SIGSEGV << "0000000B" << any << "FFFFFFFFFFFFFFFA";
    QTest::newRow("bad address") << int(Crash::BadAddress) << SIGSEGV << "0000000B"
                                 << "0000000000000010"
                                 << "0000000000000001";
    QTest::newRow("abort") << int(Crash::Abort) << SIGABRT << "00000006" << any
                           << "FFFFFFFFFFFFFFFA";
    QTest::newRow("stack overflow")
        << int(Crash::StackOverflow) << SIGSEGV << "0000000B" << any << any;
    QTest::newRow("raised SIGFPE")
        << int(Crash::DivideByZero) << SIGFPE << "00000008" << any << "FFFFFFFFFFFFFFFA";
}

void TestCrashLog::childDiesBySignalLeavingOneLine()
{
    QFETCH(int, how);
    QFETCH(int, signalNumber);
    QFETCH(QString, code);
    QFETCH(QString, addr);
    QFETCH(QString, info0);

    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log/sub/Zelqora_seh.log"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
    const QString errFile = dir.filePath(QStringLiteral("stderr"));
    const int status = crashInChild(Crash(how), log, errFile);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
    QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
    QCOMPARE(WTERMSIG(status), signalNumber);

    const QString text = QString::fromLatin1(readAll(log));
    const QRegularExpression form(QStringLiteral(
        "^\\r\\n\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\] SEH code=0x([0-9A-F]{8}) "
        "addr=([0-9A-F]{16}) info0=0x([0-9A-F]{16}) info1=0x0000000000000000\\r\\n$"));
    const QRegularExpressionMatch m = form.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    // The same line goes to standard error.
    QCOMPARE(QString::fromLatin1(readAll(errFile)), text);
    QCOMPARE(m.captured(2), code);
    if (!addr.isEmpty())
        QCOMPARE(m.captured(3), addr);
    if (!info0.isEmpty())
        QCOMPARE(m.captured(4), info0);

    // Local time of the zone in force at install (UTC+8), to the second. The stamp is whole
    // seconds of time(), which reads a coarse clock a few milliseconds behind Qt's: compare it
    // with the whole second before the child started, less one.
    QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    stamp.setTimeSpec(Qt::UTC);
    QDateTime earliest = before;
    earliest.setTime(QTime(before.time().hour(), before.time().minute(), before.time().second()));
    QVERIFY2(stamp >= earliest.addSecs(-1) && stamp <= after.addSecs(1), qPrintable(m.captured(1)));
}

void TestCrashLog::logIsAppended()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Zelqora_seh.log"));
    QFile file(log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    file.close();
    crashInChild(Crash::RaisedSegv, log);
    crashInChild(Crash::Abort, log);
    const QByteArray text = readAll(log);
    QVERIFY(text.startsWith("earlier\r\n["));
    QCOMPARE(text.count("SEH code="), 2);
    QVERIFY(text.indexOf("code=0x0000000B") < text.indexOf("code=0x00000006"));
}

void TestCrashLog::unusablePathIsRefused()
{
    QVERIFY(!ZQPlatform::installCrashLog(QString()));
    QVERIFY(
        !ZQPlatform::installCrashLog(QStringLiteral("/tmp/") + QString(5000, QLatin1Char('a'))));
}

QTEST_GUILESS_MAIN(TestCrashLog)
#include "tst_crashlog.moc"
