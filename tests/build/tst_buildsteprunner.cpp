// One tool run of a stepwise MSVC build with stand-in tools: its result, its progress, the
// collected output and the diagnostics it feeds, the time-out, Stop, and the option splitter.

#include "buildfiles.h"
#include "buildsteprunner.h"
#include "compiler.h"
#include "msvcstandins.h"
#include "processoutput.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

namespace {

// A controller that exposes what the runner leaves in it, with the diagnostics it received.
class RunnerCompiler : public Compiler
{
public:
    // Hands out the error list inherited from Compiler, so that a test can compare what a run left
    // there without a signal spy.
    QStringList errors() const { return m_errors; }
};

} // namespace

class TestBuildStepRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runs_data();
    void runs();
    void localCodePageOutput();
    void stopKillsTheStep();
    void missingProgram();
    void compileSteps();
    void splitsOptionText_data();
    void splitsOptionText();

private:
    // The runner comes back by value but keeps a pointer to the controller, which therefore has to
    // outlive it.
    BuildStepRunner runner(Compiler &controller) const;
    QString tool() const { return m_dir.filePath(QStringLiteral("bin/cl.exe")); }

    // Script, output files and records all live here, and it is the tool's working folder too.
    // QTemporaryDir removes it at the end.
    QTemporaryDir m_dir;
};

void TestBuildStepRunner::initTestCase()
{
    // When a check fails in initTestCase, Qt Test runs none of the test functions.
    QVERIFY(m_dir.isValid());
    MsvcTest::writeScript(tool(), MsvcTest::toolStandIn());
    qputenv("ZQT_RECORD_DIR", m_dir.path().toUtf8());
}

BuildStepRunner TestBuildStepRunner::runner(Compiler &controller) const
{
    BuildStepRunner r;
    // This is a snapshot of the process environment, so each qputenv meant for the tool has to
    // come before the call of runner().
    r.environment = QProcessEnvironment::systemEnvironment();
    // INCLUDE is set for the runner only and not for this process. Finding it in the tool's record
    // shows that the tool was started with the runner's environment.
    r.environment.insert(QStringLiteral("INCLUDE"), QStringLiteral("/vs/include"));
    r.workingFolder = m_dir.path();
    r.controller = &controller;
    r.sliceMs = 50;
    return r;
}

void TestBuildStepRunner::runs_data()
{
    QTest::addColumn<QByteArray>("output"); // what the tool prints
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QByteArray>("sleep");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("collected");
    QTest::addColumn<QStringList>("timeOut"); // the runner's own messages

    QTest::newRow("silent success")
        << QByteArray() << QByteArray("0") << QByteArray() << true << QString() << QStringList();
    // Output of nothing but blanks and line ends counts as none: nothing is collected, so no
    // diagnostic is expected either.
    QTest::newRow("white space only") << QByteArray(" \r\n\t\n") << QByteArray("0") << QByteArray()
                                      << true << QString() << QStringList();
    QTest::newRow("exit code 2") << QByteArray("main.cpp(7): error C2143: syntax error\n")
                                 << QByteArray("2") << QByteArray() << false
                                 << "main.cpp(7): error C2143: syntax error\n"
                                 << QStringList();
    // The exit code alone decides the result: with 0 the run succeeds although the text reports an
    // error. The missing line feed is added at the end, and the CRLF within the text stays as it
    // is.
    QTest::newRow("no line feed at the end")
        << QByteArray("main.cpp\r\nmain.cpp(7): error C2143: syntax error") << QByteArray("0")
        << QByteArray() << true << "main.cpp\r\nmain.cpp(7): error C2143: syntax error\n"
        << QStringList();
    // The tool would sleep 30 seconds and then return 0, but runs() lowers the limit to 1000 ms,
    // which the message gives as 1 second.
    QTest::newRow("time-out") << QByteArray() << QByteArray("0") << QByteArray("30") << false
                              << QString() << QStringList {"PCH 超时（1 秒）"};
}

void TestBuildStepRunner::runs()
{
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, exitCode);
    QFETCH(QByteArray, sleep);
    QFETCH(bool, ok);
    QFETCH(QString, collected);
    QFETCH(QStringList, timeOut);
    BuildTest::writeFile(m_dir.filePath(QStringLiteral("out.txt")), output);
    qputenv("ZQT_CL_OUTPUT",
            output.isEmpty() ? QByteArray() : m_dir.filePath(QStringLiteral("out.txt")).toUtf8());
    qputenv("ZQT_CL_EXIT", exitCode);
    qputenv("ZQT_CL_SLEEP", sleep);
    RunnerCompiler controller;
    QSignalSpy progress(&controller, &Compiler::compileProgress);
    QSignalSpy diagnostics(&controller, &Compiler::compileError);
    BuildStepRunner r = runner(controller);
    // Only the sleeping row gets the short limit. The others keep the runner's default, so a slow
    // machine does not turn them into time-outs.
    if (!sleep.isEmpty())
        r.timeoutMs = 1000;
    QCOMPARE(
        r.run(tool(), {QStringLiteral("/c"), QStringLiteral("a b.cpp")}, QStringLiteral("PCH")),
        ok);
    QCOMPARE(controller.collectedBuildOutput(), collected);
    // The list is narrowed to entries with the time-out wording, so that no other error in it
    // decides the comparison.
    QCOMPARE(controller.errors().filter(QStringLiteral("超时")), timeOut);
    // Only what was kept is translated.
    QCOMPARE(diagnostics.isEmpty(), collected.isEmpty());
    // Success, failure and time-out alike report progress exactly once, with the step's label
    // behind the prefix.
    QCOMPARE(progress.size(), 1);
    QCOMPARE(progress.first().at(0).toInt(), 72);
    QCOMPARE(progress.first().at(1).toString(), QStringLiteral("编译步骤: PCH"));
    // The row that is killed has no record to rely on. In the others "a b.cpp" has to arrive as
    // one argument despite its blank.
    if (sleep.isEmpty()) {
        const QStringList record = MsvcTest::toolRecord(m_dir.path(), "cl");
        QCOMPARE(
            record.mid(0, 4),
            (QStringList {"arg /c", "arg a b.cpp", "cwd " + m_dir.path(), "INCLUDE /vs/include"}));
    }
    // Later runners copy this environment, so a sleep left behind would hold up their tools as
    // well.
    qunsetenv("ZQT_CL_SLEEP");
}

void TestBuildStepRunner::localCodePageOutput()
{
    // A Chinese compiler's message in GBK is no UTF-8: it is read in the local code page, and
    // the translation sees the Chinese text.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    // The code page is set for the whole process. The result of the run is kept in ok and the
    // setting undone before the next check, because a failing check leaves the function at once
    // and GBK would stay on for later tests.
    ZQPlatform::setLocalCodePageForTests(gbk);
    const QString line = QStringLiteral("main.cpp(3): error C2065: “x”: 未声明的标识符\n");
    BuildTest::writeFile(m_dir.filePath(QStringLiteral("gbk.txt")), gbk->fromUnicode(line));
    qputenv("ZQT_CL_OUTPUT", m_dir.filePath(QStringLiteral("gbk.txt")).toUtf8());
    qputenv("ZQT_CL_EXIT", "2");
    RunnerCompiler controller;
    const bool ok = runner(controller).run(tool(), {}, QStringLiteral("main"));
    ZQPlatform::setLocalCodePageForTests(nullptr);
    QVERIFY(!ok);
    QCOMPARE(controller.collectedBuildOutput(), line);
}

void TestBuildStepRunner::stopKillsTheStep()
{
    qputenv("ZQT_CL_SLEEP", "60");
    RunnerCompiler controller;
    // The timer needs this thread's event loop, and run() blocks this thread, so Stop can only
    // arrive if run() handles events while it waits.
    QTimer::singleShot(300, &controller, [&controller] { controller.stop(); });
    const BuildStepRunner r = runner(controller); // five minutes
    QVERIFY(!r.run(tool(), {}, QStringLiteral("link")));
    QCOMPARE(controller.errors(), QStringList()); // killed, not timed out
    qunsetenv("ZQT_CL_SLEEP");
}

void TestBuildStepRunner::missingProgram()
{
    // A tool that cannot start ends at once, reported like a tool that hung.
    RunnerCompiler controller;
    // The limit was not changed, so the message names the default 300 seconds, although the run
    // ends long before that.
    QVERIFY(!runner(controller)
                 .run(m_dir.filePath(QStringLiteral("bin/none.exe")), {}, QStringLiteral("link")));
    QCOMPARE(controller.errors(), QStringList {QStringLiteral("link 超时（300 秒）")});
}

void TestBuildStepRunner::compileSteps()
{
    // Clears what earlier tests left, such as the exit code 2 of the GBK test, which would make
    // both compiles fail.
    qputenv("ZQT_CL_OUTPUT", "");
    qputenv("ZQT_CL_EXIT", "0");
    RunnerCompiler controller;
    const BuildStepRunner r = runner(controller);
    const QStringList base {QStringLiteral("/nologo"), QStringLiteral("/MD")};
    // The options for the precompiled header go between the base options and /c. The last argument
    // of compile() is the step's label and does not reach the command line.
    const SourceCompileStep withPch = compileSourceWithPch(
        r, tool(), base, {QStringLiteral("/Yupch.h"), QStringLiteral("/Fppch.pch")});
    QVERIFY(withPch.compile(QStringLiteral("framework.cpp"), QStringLiteral("framework.obj"),
                            QStringLiteral("framework")));
    QCOMPARE(MsvcTest::toolRecord(m_dir.path(), "cl").mid(0, 7),
             (QStringList {"arg /nologo", "arg /MD", "arg /Yupch.h", "arg /Fppch.pch", "arg /c",
                           "arg framework.cpp", "arg /Foframework.obj"}));
    QVERIFY(compileSource(r, tool(), base)
                .compile(QStringLiteral("main.cpp"), QStringLiteral("main.obj"),
                         QStringLiteral("main")));
    // The folder follows directly after /Fo, so the plain step passes no further argument and none
    // of the header options.
    QCOMPARE(MsvcTest::toolRecord(m_dir.path(), "cl").mid(0, 6),
             (QStringList {"arg /nologo", "arg /MD", "arg /c", "arg main.cpp", "arg /Fomain.obj",
                           "cwd " + m_dir.path()}));
}

// Quotes stay in the arguments. One that opens within a word continues it, as in /OUT:"C:\My
// App\a.exe", while a closing one ends the argument, so "a b"c gives two.
void TestBuildStepRunner::splitsOptionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("quoted path with blanks, two blanks, quoted folder")
        << "/OUT:\"C:\\My App\\a.exe\"  /LIBPATH:\"C:\\Program Files\\lib\""
        << QStringList {"/OUT:\"C:\\My App\\a.exe\"", "/LIBPATH:\"C:\\Program Files\\lib\""};
    QTest::newRow("a quoted stretch followed by a word")
        << "\"a b\"c" << QStringList {"\"a b\"", "c"};
    QTest::newRow("tabs and blanks at both ends")
        << "\t /NOLOGO\t\tkernel32.lib  " << QStringList {"/NOLOGO", "kernel32.lib"};
    QTest::newRow("open quote to the end")
        << "/x \"C:\\open ended" << QStringList {"/x", "\"C:\\open ended"};
    QTest::newRow("empty quotes are kept") << "\"\" a" << QStringList {"\"\"", "a"};
    QTest::newRow("nothing") << "   " << QStringList();
}

void TestBuildStepRunner::splitsOptionText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QCOMPARE(splitQuotedCommandLine(text), arguments);
}

// A core application is enough: there is no window, but the Stop timer needs an event loop.
QTEST_GUILESS_MAIN(TestBuildStepRunner)
#include "tst_buildsteprunner.moc"
