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

// A design holding its window record (and a list box not created yet), in both looks,
// completed as the build completes it, built for x86 and x64 and run on the test display with
// the main window procedure: "win32" (legacy designer, a .zui file) paints the button face;
// "zqwin" (native designer, a .zqwin file) paints the skin's title bar and client, and its
// close button posts WM_CLOSE, so that the close query runs and the program ends with 0.
class TestWineMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowRecordOnly_data();
    void windowRecordOnly();
};

void TestWineMainWindow::windowRecordOnly_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("arch");
    for (const char *backend : {"win32", "zqwin"}) {
        for (const char *arch : {"x86", "x64"})
            QTest::newRow(qPrintable(u("%1 %2").arg(u(backend), u(arch)))) << u(backend) << u(arch);
    }
}

void TestWineMainWindow::windowRecordOnly()
{
    ZQ_REQUIRE_INSPECTOR();
    QFETCH(QString, backend);
    QFETCH(QString, arch);
    const bool skin = backend == u("zqwin");
    CodeGenerator translator;
    translator.setUiBackend(backend);
    ZQ::DesignComponent record = component(ZQ::Window, u("主窗口"), {{u("text"), u("演示")}});
    record.width = 400;
    record.height = 300;
    // A list box, which this wave does not create yet: its window-procedure case and event
    // stubs link against the class-neutral list functions, with the stubs of the rich and super
    // text boxes.
    ZQ::DesignComponent list = component(ZQ::ListBox, u("列表框1"));
    translator.addWindowSpec(u("主窗口"), skin ? u("ui/主窗口.zqwin") : u("ui/主窗口.zui"),
                             {record, list}, true, true);
    const QString program = translator.generateFramework(nullptr);
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join(u("\n"))));

    // The support-library functions and the build's fallbacks, in a unit of their own.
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
    QVERIFY2(build.ok, qPrintable(build.log.left(4000)));
    ZQ_REQUIRE_ARCH_RUNS(arch);

    auto running = ZQTest::startWindowsProgram(exe);
    QVERIFY(running->started());
    // Kept in the build tree for a look at both styles.
    const QString shot = ZQTest::testBuildDir() + u("/mainwindow_%1_%2.bmp").arg(backend, arch);
    QStringList steps {u("wait"),   u("class=ZQWnd"), u("sleep"),
                       u("ms=500"), u("pixel"),       u("x=200"),
                       u("y=20"),   u("pixel"),       u("x=200"),
                       u("y=200"),  u("screenshot"),  u("file=") + ZQTest::windowsPath(shot)};
    if (skin)
        steps << u("click") << u("x=377") << u("y=20"); // the close button: 46 wide at the right
    else
        steps << u("close");
    const ZQTest::Inspection seen = ZQTest::inspect(steps, running.get());
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QCOMPARE(seen.step(0).value("title").toString(), u("演示"));
    const QString title = seen.step(2).value("rgb").toString();
    const QString body = seen.step(3).value("rgb").toString();
    qInfo("%s: title band %s, client %s, screenshot %s", qPrintable(backend), qPrintable(title),
          qPrintable(body), qPrintable(shot));
    if (skin) {
        QCOMPARE(title, u("#2d2d30"));
        QCOMPARE(body, u("#202020"));
    } else {
        QCOMPARE(title, body);
    }
    const ZQTest::WineRun run = running->wait();
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestWineMainWindow)
#include "tst_wine_mainwindow.moc"
