/*
 * Exercises the debug log with its Qt message handler, and the save and run traces, by reading
 * back the bytes that reach the disk and standard error. Each test runs in a fresh temporary
 * folder that init also makes the XDG runtime folder, which is where the traces are expected. The
 * message handler, the open log, the environment and file descriptor 2 belong to the whole
 * process, so cleanup and StderrCapture have to put back what a test changed. For the log, a test
 * opens it first, then sends messages through the handler and compares. For the traces, links
 * planted at the file or its folder check that nothing is written elsewhere.
 */
#include "applog.h"
#include "apppaths.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as "<missing>" and not as empty, so a test expecting an empty
// log fails when there is no log at all.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sends standard error to a file while it lives.
class StderrCapture
{
public:
    explicit StderrCapture(const QString &path)
        : m_path(path)
    {
        // Text still buffered in stdio belongs to the old target and has to leave before
        // descriptor 2 changes.
        std::fflush(stderr);
        // The copy keeps the real standard error reachable; restore() needs it to put descriptor 2
        // back.
        m_saved = ::dup(2);
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    // Ends the capture before reading, so everything written is in the file. Output after the
    // first call goes to the real standard error again.
    QByteArray text()
    {
        restore();
        return readAll(m_path);
    }

private:
    void restore()
    {
        // text() and the destructor both come here; the second call finds -1 and must not touch
        // descriptors that are closed and perhaps reused.
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still leads to the file, otherwise the buffered rest would
        // come out on the real standard error and be absent from the text.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

} // namespace

class TestAppLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handlerPrefixesAndDrops_data();
    void handlerPrefixesAndDrops();
    void openingTruncatesAndMakesFolder();
    void withoutLogOnlyStandardErrorWrites();
    void fatalLineIsWrittenBeforeAbort();
    void fourThreadsWriteWholeLines();
    void traceHeaderAndLines();
    void traceIsInPrivateFolder();
    void linkAtTracePathIsNotFollowed();
    void traceRestartsAboveOneMebibyte_data();
    void traceRestartsAboveOneMebibyte();
    void writerLinesLandAtOnce();
    void runTraceLinesAndLink();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Lives from init to cleanup of one test; path() must not be called outside that span.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAppLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString runtime = path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // Owner-only access is what the XDG rules ask of a runtime folder.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

void TestAppLog::cleanup()
{
    // The order matters: first no more messages reach the log, then it is closed, and only then
    // does its folder go. Qt Test also calls this after a failed test, so an early return leaves
    // no handler installed.
    qInstallMessageHandler(nullptr);
    ZQ::closeDebugLog();
    m_dir.reset();
}

void TestAppLog::handlerPrefixesAndDrops_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("line"); // "" when nothing is written
    // A debug message is dropped entirely: neither the log nor standard error gets a byte.
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray();
    QTest::newRow("info") << int(QtInfoMsg) << QByteArray("INFO: 编译 ok\n");
    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("WARNING: 编译 ok\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("CRITICAL: 编译 ok\n");
}

void TestAppLog::handlerPrefixesAndDrops()
{
    QFETCH(int, type);
    QFETCH(QByteArray, line);
    const QString log = path(QStringLiteral("Zelqora_debug.log"));
    // Opened before the handler goes in, so the one message of the row finds the log ready.
    QVERIFY(ZQ::openDebugLog(log));
    qInstallMessageHandler(ZQ::logMessageHandler);
    StderrCapture err(path(QStringLiteral("stderr")));
    // Through Qt's own logging, as the IDE's code sends them.
    switch (QtMsgType(type)) {
    case QtDebugMsg:
        qDebug("编译 %s", "ok");
        break;
    case QtInfoMsg:
        qInfo("编译 %s", "ok");
        break;
    case QtWarningMsg:
        qWarning("编译 %s", "ok");
        break;
    default:
        qCritical("编译 %s", "ok");
        break;
    }
    // Taken out before the comparisons, so that nothing Qt logs from here on ends up in the log
    // being compared.
    qInstallMessageHandler(nullptr);
    QCOMPARE(err.text(), line);
    QCOMPARE(readAll(log), line);
}

void TestAppLog::openingTruncatesAndMakesFolder()
{
    const QString log = path(QStringLiteral("log/sub/Zelqora_debug.log"));
    // Neither log nor log/sub exists yet; opening has to make both.
    QVERIFY(ZQ::openDebugLog(log));
    StderrCapture err(path(QStringLiteral("stderr")));
    ZQ::logMessageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("first"));
    // Opening again without closing starts the file anew, so "first" survives only on standard
    // error.
    QVERIFY(ZQ::openDebugLog(log));
    ZQ::logMessageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("second"));
    // Read while the log is still open, so a line kept back in a buffer would be noticed.
    QCOMPARE(readAll(log), QByteArray("WARNING: second\n"));
    QCOMPARE(err.text(), QByteArray("WARNING: first\nWARNING: second\n"));
}

void TestAppLog::withoutLogOnlyStandardErrorWrites()
{
    // A folder below a plain file cannot exist, not even for root.
    QFile plain(path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!ZQ::openDebugLog(path(QStringLiteral("plain/Zelqora_debug.log"))));
    StderrCapture err(path(QStringLiteral("stderr")));
    // Called directly and not through Qt, with no log open after the failure above: the line must
    // still come out with its prefix.
    ZQ::logMessageHandler(QtInfoMsg, QMessageLogContext(), QStringLiteral("still here"));
    QCOMPARE(err.text(), QByteArray("INFO: still here\n"));
}

void TestAppLog::fatalLineIsWrittenBeforeAbort()
{
    const QString log = path(QStringLiteral("Zelqora_debug.log"));
    const QString errFile = path(QStringLiteral("stderr"));
    // qFatal ends the process, so it runs in a child and the parent looks at what is left on disk.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(errFile).constData(), O_WRONLY | O_CREAT, 0600);
        ::dup2(fd, 2);
        ZQ::openDebugLog(log);
        qInstallMessageHandler(ZQ::logMessageHandler);
        // Does not come back when all is well. If it did, the _exit below would end the child
        // normally, without running the exit handlers copied from the parent, and the signal check
        // would fail.
        qFatal("所有 %d 个", 3);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // True only when a signal ended the child, as abort does; a normal exit fails here.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(readAll(log), QByteArray("FATAL: 所有 3 个\n"));
    // Only the start is compared, as more text may follow on standard error during the abort. The
    // log must hold the one line and nothing else.
    QVERIFY(readAll(errFile).startsWith("FATAL: 所有 3 个\n"));
}

void TestAppLog::fourThreadsWriteWholeLines()
{
    const QString log = path(QStringLiteral("Zelqora_debug.log"));
    QVERIFY(ZQ::openDebugLog(log));
    qInstallMessageHandler(ZQ::logMessageHandler);
    StderrCapture err(path(QStringLiteral("stderr")));
    constexpr int kThreads = 4;
    constexpr int kLines = 400;
    // Makes each line more than 200 bytes long, so that lines written in pieces would visibly mix.
    const QString padding(200, QLatin1Char('x'));
    // Standard threads: their join is visible to the thread sanitizer, QThread::wait (inside the
    // uninstrumented Qt) is not.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it; padding can be shared by reference since the
        // threads are joined before it goes away.
        threads.emplace_back([t, &padding] {
            for (int i = 0; i < kLines; ++i)
                qWarning("t%d n%d %s", t, i, qPrintable(padding));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    qInstallMessageHandler(nullptr);

    // Wants exactly 200 x up to the line end, so a line cut short or with another one inside it
    // does not match.
    const QRegularExpression whole(QStringLiteral("^WARNING: t(\\d) n(\\d+) x{200}$"));
    for (const QByteArray &text : {readAll(log), err.text()}) {
        QList<QByteArray> lines = text.split('\n');
        // The text ends with a line break, which leaves one empty piece after the last line;
        // anything else there is a torn line.
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), kThreads * kLines);
        // The number expected next from each thread. After "t2 n0" next[2] is 1, so the next line
        // of thread 2 must be n1. Together with the total of 4 * 400 = 1600 lines this rules out
        // lost, doubled and swapped lines.
        QVector<int> next(kThreads, 0);
        for (const QByteArray &line : qAsConst(lines)) {
            const QRegularExpressionMatch m = whole.match(QString::fromUtf8(line));
            QVERIFY2(m.hasMatch(), line.constData());
            // Each thread's lines arrive in its own order.
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), next[t]++);
        }
    }
}

void TestAppLog::traceHeaderAndLines()
{
    const QString trace = ZQ::saveTracePath();
    ZQ::startSaveTraceSession();
    // The clock is read on both sides of the writing, so each time stamp can be checked against a
    // range without knowing its exact value.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ZQ::appendSaveTrace("onSave: enter");
    ZQ::appendSaveTrace("zqwin_canvas: 保存");
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QList<QByteArray> lines = readAll(trace).split('\n');
    // The header, two messages and the empty piece after the last line break.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QByteArray("ZQ IDE save trace (new session)"));
    QCOMPARE(lines[3], QByteArray());
    const QByteArray messages[] = {"onSave: enter", "zqwin_canvas: 保存"};
    for (int i = 0; i < 2; ++i) {
        const QByteArray &line = lines[i + 1];
        // A line is the milliseconds, one blank and the message. Only the first blank separates,
        // as the messages contain blanks themselves.
        const int blank = line.indexOf(' ');
        bool ok = false;
        const qint64 ms = line.left(blank).toLongLong(&ok);
        QVERIFY2(ok, line.constData());
        QVERIFY(ms >= before && ms <= after);
        QCOMPARE(line.mid(blank + 1), messages[i]);
    }

    // A new session empties the trace.
    ZQ::startSaveTraceSession();
    QCOMPARE(readAll(trace), QByteArray("ZQ IDE save trace (new session)\n"));
}

void TestAppLog::traceIsInPrivateFolder()
{
    QCOMPARE(ZQ::saveTracePath(), path(QStringLiteral("runtime/zelqora/DA_ZOR_save_trace.log")));
    // No session was started, so this append has to create the file itself, and with owner-only
    // access.
    ZQ::appendSaveTrace("x");
    QCOMPARE(QFile::permissions(ZQ::saveTracePath())
                 & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup
                    | QFileDevice::WriteGroup),
             QFileDevice::Permissions());

    // Without a usable private folder nothing is traced anywhere.
    QVERIFY(QFile::remove(ZQ::saveTracePath()));
    QVERIFY(QDir(path(QStringLiteral("runtime/zelqora"))).removeRecursively());
    // The private folder is now a link. Its target is made only afterwards, so it exists when the
    // trace functions run and they could write there if they followed the link.
    QVERIFY(
        QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("runtime/zelqora"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    QCOMPARE(ZQ::saveTracePath(), QString());
    ZQ::startSaveTraceSession();
    ZQ::appendSaveTrace("x");
    QVERIFY(QDir(path(QStringLiteral("elsewhere")))
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                .isEmpty());
}

void TestAppLog::linkAtTracePathIsNotFollowed()
{
    const QString trace = ZQ::saveTracePath();
    QVERIFY(!trace.isEmpty());
    const QString victim = path(QStringLiteral("victim.txt"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    // The link sits at the trace's own name this time, in a proper folder. Starting a session,
    // appending and the writer each open the file, so each is tried against it.
    QVERIFY(QFile::link(victim, trace));
    ZQ::startSaveTraceSession();
    ZQ::appendSaveTrace("through the link?");
    {
        ZQ::SaveTraceWriter writer;
        writer.line("through the writer?");
    }
    QCOMPARE(readAll(victim), QByteArray("keep me"));

    // A link to a file that does not exist yet is not followed to create it either.
    QVERIFY(QFile::remove(trace));
    // The target is absent, so an open that creates files and follows links would make it.
    const QString planted = path(QStringLiteral("planted.txt"));
    QVERIFY(QFile::link(planted, trace));
    ZQ::appendSaveTrace("create?");
    ZQ::SaveTraceWriter().line("create by the writer?");
    QVERIFY(!QFile::exists(planted));
}

void TestAppLog::traceRestartsAboveOneMebibyte_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("restarts");
    QTest::addColumn<bool>("writer"); // a SaveTraceWriter writes the line, not appendSaveTrace
    // The limit applies to the size before the new line: a file of exactly 1048576 bytes still
    // takes the line and grows past it, one byte more starts it anew.
    QTest::newRow("exactly 1 MiB") << 1024 * 1024 << false << false;
    QTest::newRow("one byte more") << 1024 * 1024 + 1 << true << false;
    QTest::newRow("writer, exactly 1 MiB") << 1024 * 1024 << false << true;
    QTest::newRow("writer, one byte more") << 1024 * 1024 + 1 << true << true;
}

void TestAppLog::traceRestartsAboveOneMebibyte()
{
    QFETCH(int, size);
    QFETCH(bool, restarts);
    QFETCH(bool, writer);
    const QString trace = ZQ::saveTracePath();
    ZQ::startSaveTraceSession();
    QFile file(trace);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    // Fills up to the wanted size, counting what is there: the header takes 32 bytes with its line
    // break, so the first row adds 1048576 - 32 = 1048544 bytes.
    file.write(QByteArray(size - int(file.size()), 'y'));
    file.close();
    QCOMPARE(QFileInfo(trace).size(), qint64(size));

    if (writer)
        ZQ::SaveTraceWriter().line("next");
    else
        ZQ::appendSaveTrace("next");
    const QByteArray text = readAll(trace);
    QVERIFY(text.endsWith(" next\n"));
    if (restarts) {
        QVERIFY(text.startsWith("ZQ IDE save trace (new session)\n"));
        // One line break for the new header and one for the new line: the filler is gone.
        QCOMPARE(text.count('\n'), 2);
    } else {
        // The old content stays and the line comes after it, so the file is larger than before.
        QVERIFY(text.size() > size);
        QVERIFY(text.startsWith("ZQ IDE save trace (new session)\nyyy"));
    }
}

void TestAppLog::runTraceLinesAndLink()
{
    const QString trace = ZQ::runTracePath();
    QCOMPARE(trace, path(QStringLiteral("runtime/zelqora/zq_run_trace.txt")));
    ZQ::appendRunTrace("onRun: enter");
    ZQ::appendRunTrace("onBuild: enter");
    // Plain lines, no time stamp, appended.
    QCOMPARE(readAll(trace), QByteArray("onRun: enter\nonBuild: enter\n"));
    // Clears the name as well, since the link below can only be made where no file stands.
    ZQ::removeRunTrace();
    QVERIFY(!QFile::exists(trace));

    // A link planted at the name is neither followed nor, on removal, its target deleted.
    const QString victim = path(QStringLiteral("victim.txt"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    QVERIFY(QFile::link(victim, trace));
    ZQ::appendRunTrace("through the link?");
    QCOMPARE(readAll(victim), QByteArray("keep me"));
    ZQ::removeRunTrace();
    // Asks for the link itself, because an existence check would follow it to the victim.
    QVERIFY(!QFileInfo(trace).isSymLink());
    QCOMPARE(readAll(victim), QByteArray("keep me"));
}

void TestAppLog::writerLinesLandAtOnce()
{
    const QString trace = ZQ::saveTracePath();
    ZQ::startSaveTraceSession();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ZQ::SaveTraceWriter writer;
    writer.line("zqwin_canvas: saveToFile enter");
    // On disk while the writer is still open: a crash after this line keeps it.
    QVERIFY(readAll(trace).endsWith(" zqwin_canvas: saveToFile enter\n"));
    // A second way into the same file while the writer holds it open. The writer's next line must
    // go behind this one and not over it.
    ZQ::appendSaveTrace("other: between");
    writer.line("zqwin_canvas: 完成");
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QList<QByteArray> lines = readAll(trace).split('\n');
    // The header, three messages in the order they were written and the empty piece at the end.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QByteArray("ZQ IDE save trace (new session)"));
    const QByteArray messages[]
        = {"zqwin_canvas: saveToFile enter", "other: between", "zqwin_canvas: 完成"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray &line = lines[i + 1];
        const int blank = line.indexOf(' ');
        bool ok = false;
        const qint64 ms = line.left(blank).toLongLong(&ok);
        QVERIFY2(ok && ms >= before && ms <= after, line.constData());
        QCOMPARE(line.mid(blank + 1), messages[i]);
    }
    QCOMPARE(lines[4], QByteArray());
}

QTEST_GUILESS_MAIN(TestAppLog)
#include "tst_applog.moc"
