// The framework split with the real MinGW tool chain: the example project builds as a core, a
// controls part and a main unit that holds the user's code; the program runs under wine; an edit
// of a handler compiles the main unit alone, and a moved button the controls part alone.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "demoproject.h"
#include "inspector.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The units the driver compiled, from the steps it reports it runs.
QStringList compiledUnits(const QStringList &events)
{
    QStringList units;
    for (const QString &event : events) {
        for (const char *unit :
             {"generated_framework.cpp", "generated_framework_controls.cpp", "main.cpp"}) {
            if (event.contains(u("[G++] Compiling %1...").arg(QLatin1String(unit))))
                units << QLatin1String(unit);
        }
    }
    return units;
}

} // namespace

class TestWineSplitBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void splitBuildAndEdits();

private:
    QTemporaryDir m_dir;
};

void TestWineSplitBuild::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    qunsetenv("DA_ZOR_DISABLE_FRAMEWORK_SPLIT");
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineSplitBuild::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineSplitBuild::splitBuildAndEdits()
{
    const QString arch = u("x64");
    const QString backend = u("win32");
    const QString folder = m_dir.filePath(u("split/Demo"));
    QString source = u(DemoProject::mainSource);
    QVERIFY(DemoProject::writeProject(folder, source));
    const QString build = folder + u("/build/x64/release/");
    const QString exe = build + u("Demo.exe");

    ControllerThread worker;
    // The driver's report of its steps arrives as debug output.
    QStringList reported;
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { reported << text; });
    const auto buildOnce = [&](const CompilerBuildRequest &request, QStringList *units) {
        reported.clear();
        const FinishedBuild b = worker.build(request);
        *units = compiledUnits(reported);
        return b;
    };
    QStringList units;
    CompilerBuildRequest r
        = DemoProject::request(folder, arch, backend, DemoProject::mainWindow(backend));
    const FinishedBuild first = buildOnce(r, &units);
    const QString firstLog = first.events.join(u("\n"));
    QVERIFY2(first.success, qPrintable(firstLog.right(8000)));
    QVERIFY2(!firstLog.contains(u("框架拆分编译失败")), qPrintable(firstLog.right(8000)));
    for (const char *name : {"generated_framework_guarantee.h", "generated_framework_decl.h",
                             "generated_framework.cpp", "generated_framework_controls.cpp",
                             "framework.o", "framework_controls.o", "main.o"})
        QVERIFY2(QFileInfo::exists(build + QLatin1String(name)), name);
    const QByteArray main = readFile(build + u("main.cpp"));
    QVERIFY(main.left(220).contains("DA_ZOR_FRAMEWORK_SPLIT_V1"));
    // The user's code is in the main unit, not in the core.
    QVERIFY(main.contains("_u6c42_u548c"));
    QVERIFY(!readFile(build + u("generated_framework.cpp")).contains("// User-defined functions"));
    QCOMPARE(units,
             QStringList({u("generated_framework.cpp"), u("generated_framework_controls.cpp"),
                          u("main.cpp")}));
    qInfo("split full build: %.1f s", first.elapsedMs / 1000.0);

    // A line added to the button's handler compiles the main unit alone.
    source.replace(u("    信息框(\"已点击\")\n"),
                   u("    信息框(\"已点击\")\n    输出(\"再见\")\n"));
    QVERIFY(DemoProject::writeProject(folder, source));
    r = DemoProject::request(folder, arch, backend, DemoProject::mainWindow(backend));
    const FinishedBuild edited = buildOnce(r, &units);
    QVERIFY2(edited.success, qPrintable(edited.events.join(u("\n")).right(8000)));
    QCOMPARE(units, QStringList({u("main.cpp")}));
    qInfo("one-line edit of the handler: %.1f s", edited.elapsedMs / 1000.0);

    // Moving the button compiles the controls part alone.
    CompilerWindowBuildSpec moved = DemoProject::mainWindow(backend);
    moved.components[1].x += 10;
    r = DemoProject::request(folder, arch, backend, moved);
    const FinishedBuild movedBuild = buildOnce(r, &units);
    QVERIFY2(movedBuild.success, qPrintable(movedBuild.events.join(u("\n")).right(8000)));
    const QStringList movedUnits = units;
    QVERIFY2(movedUnits.contains(u("generated_framework_controls.cpp"))
                 && !movedUnits.contains(u("generated_framework.cpp")),
             qPrintable(movedUnits.join(u(", "))));
    // The program of the split build runs.
    ZQ_REQUIRE_ARCH_RUNS(arch);
    QStringList &debugOutput = reported;
    debugOutput.clear();
    bool started = false;
    int exitCode = -100;
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());
    QTRY_VERIFY2_WITH_TIMEOUT(debugOutput.join(QString()).contains(u("结果：55")),
                              qPrintable(debugOutput.join(QString())), ZQTest::wineWaitMs());
    const ZQTest::Inspection closed = ZQTest::inspect(
        {u("wait"), u("title=演示"), u("exe=") + ZQTest::windowsPath(exe), u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, ZQTest::wineWaitMs());
}

QTEST_GUILESS_MAIN(TestWineSplitBuild)
#include "tst_wine_splitbuild.moc"
