/*
 * Generates the framework text of a project without a design, compiles it for one architecture and
 * drives the resulting program through its whole life: window shown, title and size read, window
 * closed, exit code taken. The data function runs this once for x86 and once for x64, each in its
 * own temporary directory.
 */
#include "codegenerator.h"
#include "crossbuild.h"
#include "inspector.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

// The program the emitter gives a project without a window design, built as the build would
// complete it (the four functions it calls but does not define given empty bodies), run on the
// test display.
class TestWineMinimalProgram : public QObject
{
    Q_OBJECT

private slots:
    void runsAndCloses_data();
    void runsAndCloses();
};

void TestWineMinimalProgram::runsAndCloses_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << QStringLiteral("x86");
    QTest::newRow("x64") << QStringLiteral("x64");
}

void TestWineMinimalProgram::runsAndCloses()
{
    ZQ_REQUIRE_INSPECTOR();
    QFETCH(QString, arch);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("minimal.cpp"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The empty bodies come first in the same source file, so they also serve as declarations for
    // the calls in the generated text.
    file.write("void __ZQ_InitGlobalVariables() {}\n"
               "void ZQ_Hotkey_OnHotKey(int) {}\n"
               "void ZQ_Network_ShutdownAll() {}\n"
               "void ZQ_Thread_CleanupAll() {}\n");
    CodeGenerator translator;
    file.write(translator.generateFramework(nullptr).toUtf8());
    // Closing flushes the buffered text to disk; the compiler opens the file by its path and could
    // otherwise read it incomplete.
    file.close();

    const QString exe = dir.filePath(QStringLiteral("minimal_%1.exe").arg(arch));
    const ZQTest::CrossBuild build = ZQTest::crossCompile(
        {source}, arch, exe, {QStringLiteral("-mwindows"), QStringLiteral("-lcomctl32")});
    QVERIFY2(build.ok, qPrintable(build.log));
    // A build that succeeds with a warning fails here too.
    QVERIFY2(!build.log.contains(QLatin1String("warning:")), qPrintable(build.log));
    // Stands after the build checks, so these are made even for an architecture whose program
    // cannot run here.
    ZQ_REQUIRE_ARCH_RUNS(arch);

    auto program = ZQTest::startWindowsProgram(exe);
    QVERIFY(program->started());
    const ZQTest::Inspection seen = ZQTest::inspect(
        {QStringLiteral("wait"), QStringLiteral("class=ZQWnd"), QStringLiteral("close")},
        program.get());
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonObject window = seen.step(0);
    QCOMPARE(window.value("title").toString(), QStringLiteral("ZQ Program"));
    const QJsonArray rect = window.value("rect").toArray();
    // The rectangle is left, top, right, bottom, so the differences give the outer size of 800 x
    // 600, wherever the window was placed.
    QCOMPARE(rect.at(2).toInt() - rect.at(0).toInt(), 800);
    QCOMPARE(rect.at(3).toInt() - rect.at(1).toInt(), 600);
    const QJsonArray client = window.value("client").toArray();
    // Logged only: the client size depends on the frame that is drawn around it.
    qInfo("client area %d x %d", client.at(0).toInt(), client.at(1).toInt());

    const ZQTest::WineRun run = program->wait();
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestWineMinimalProgram)
#include "tst_wine_minimalprogram.moc"
