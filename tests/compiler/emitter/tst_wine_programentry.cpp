#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "runtimefiles.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace TranslatorTesting;

// The program the emitter writes for a window record, completed as the build completes it (the
// module functions of the shutdown and the globals' initialiser given empty bodies), built for
// x86 and x64 and run on the test display: the entry creates the main window with the
// record's title and client size, and the shutdown sequence ends the program with 0.
class TestWineProgramEntry : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowFromTheRecord_data();
    void mainWindowFromTheRecord();
};

void TestWineProgramEntry::mainWindowFromTheRecord_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

void TestWineProgramEntry::mainWindowFromTheRecord()
{
    ZQ_REQUIRE_INSPECTOR();
    QFETCH(QString, arch);
    CodeGenerator translator;
    ZQ::DesignComponent record = component(ZQ::Window, u("主窗口"), {{u("text"), u("演示 \"1\"")}});
    record.width = 400;
    record.height = 300;
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), {record}, true, true);
    const QString program = translator.generateFramework(nullptr);
    QVERIFY(translator.errors.isEmpty());

    // What the support-library modules and the build's fallbacks give a program; the runtime
    // classes the entry registers are stood in for while their sections are placeholders.
    const DesignProgram::PendingRuntime completion = DesignProgram::programCompletion(program);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(u("program.cpp"));
    const QString rest = dir.filePath(u("completion.cpp"));
    for (const auto &[path, text] :
         {std::pair<QString, QString> {source, completion.declarations + program},
          {rest, completion.definitions}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QStringList flags {u("-mwindows")};
    for (const QString &name : Win32Emitter::runtimeLinkLibraries())
        flags << u("-l") + name;
    const QString exe = dir.filePath(u("program_%1.exe").arg(arch));
    const ZQTest::CrossBuild build = ZQTest::crossCompile({source, rest}, arch, exe, flags);
    QVERIFY2(build.ok, qPrintable(build.log));
    ZQ_REQUIRE_ARCH_RUNS(arch);

    auto running = ZQTest::startWindowsProgram(exe);
    QVERIFY(running->started());
    const ZQTest::Inspection seen
        = ZQTest::inspect({u("wait"), u("class=ZQWnd"), u("close")}, running.get());
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonObject window = seen.step(0);
    QCOMPARE(window.value("title").toString(), u("演示 \"1\""));
    const QJsonArray client = window.value("client").toArray();
    QCOMPARE(client.at(0).toInt(), 400);
    QCOMPARE(client.at(1).toInt(), 300);

    const ZQTest::WineRun run = running->wait();
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestWineProgramEntry)
#include "tst_wine_programentry.moc"
