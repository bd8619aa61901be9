// The framework split with the real MinGW tool chain: the example project builds, in both looks
// and for both architectures, as a runtime, a core, a controls part and a main unit that holds
// the user's code, and runs under wine; an edit of a handler or of a user function compiles the
// main unit alone, a moved button the controls part alone, and moving it back takes the
// controls object from the cache; a split that the tool chain refuses falls back to one unit
// and stays single-file for that program.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "demoproject.h"
#include "demorun.h"
#include "mingwdriver.h"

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
        for (const char *unit : {"generated_framework_runtime.cpp", "generated_framework.cpp",
                                 "generated_framework_controls.cpp", "main.cpp"}) {
            if (event.contains(u("[G++] Compiling %1...").arg(QLatin1String(unit))))
                units << QLatin1String(unit);
        }
    }
    return units;
}

// The real MinGW driver behind a fixture that breaks the declarations header of every split
// build it is handed, so that the split fails in the tool chain as a broken header would.
class HeaderDefeatingDriver final : public ToolchainDriver
{
public:
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override
    {
        QFile header(QFileInfo(build.mainUnitPath).absolutePath()
                     + u("/generated_framework_decl.h"));
        if (header.exists() && header.open(QIODevice::Append))
            header.write("\n#error the fixture defeats the split\n");
        header.close();
        return m_real.build(controller, build, errors);
    }
    bool buildsFrameworkSplit() const override { return true; }
    bool sharesPrecompiledPreamble() const override { return true; }

private:
    MinGWDriver m_real;
};

} // namespace

class TestWineSplitBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void splitBuildAndRun_data();
    void splitBuildAndRun();
    void editsCompileTheirPartOnly();
    void defeatedSplitFallsBackToOneUnit();

private:
    // What a run of the worker's last build reports.
    struct Run
    {
        QStringList output;
        bool started = false;
        int exitCode = -100;
    };
    // Starts the program; *run follows what it reports (it must outlive the worker).
    void startRun(ControllerThread &worker, Run *run);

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

void TestWineSplitBuild::startRun(ControllerThread &worker, Run *run)
{
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [run](const QString &text) { run->output << text; });
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [run](const QString &) { run->started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [run](int code, const QString &) { run->exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
}

void TestWineSplitBuild::splitBuildAndRun_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("buttonClass");
    for (const char *arch : {"x64", "x86"}) {
        QTest::newRow(qPrintable(u("%1 win32").arg(QLatin1String(arch))))
            << QString::fromLatin1(arch) << u("win32") << u("ZQ_D2DPushButton");
        QTest::newRow(qPrintable(u("%1 zqwin").arg(QLatin1String(arch))))
            << QString::fromLatin1(arch) << u("zqwin") << u("Button");
    }
}

void TestWineSplitBuild::splitBuildAndRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    QFETCH(QString, buttonClass);
    const QString folder = m_dir.filePath(u("%1-%2/Demo").arg(backend, arch));
    QVERIFY(DemoProject::writeProject(folder, u(DemoProject::mainSource)));
    const QString build = folder + u("/build/%1/release/").arg(arch);
    const QString exe = build + u("Demo.exe");

    Run run;
    ControllerThread worker;
    const FinishedBuild built = worker.build(
        DemoProject::request(folder, arch, backend, DemoProject::mainWindow(backend)));
    const QString log = built.events.join(u("\n"));
    QVERIFY2(built.success, qPrintable(log.right(8000)));
    QVERIFY2(!log.contains(u("框架拆分编译失败")), qPrintable(log.right(8000)));
    for (const char *name :
         {"generated_framework_guarantee.h", "generated_framework_decl.h",
          "generated_framework.cpp", "generated_framework_controls.cpp",
          "generated_framework_runtime.cpp", "generated_framework_runtime.h", "framework.o",
          "framework_controls.o", "framework_runtime.o", "main.o"})
        QVERIFY2(QFileInfo::exists(build + QLatin1String(name)), name);
    // The precompiled preamble is shared: the build folder holds none of its own.
    QVERIFY(!QFileInfo::exists(build + u("pch.h")));
    QVERIFY(!QFileInfo::exists(build + u("pch.h.gch")));
    const QByteArray main = readFile(build + u("main.cpp"));
    QVERIFY(main.left(220).contains("DA_ZOR_FRAMEWORK_SPLIT_V1"));
    // The user's code (求和 and the handlers) is in the main unit, not in the framework.
    QVERIFY(main.contains("_u6c42_u548c"));
    QVERIFY(main.contains("On__u6309_u94ae1_Click()"));
    QVERIFY(!readFile(build + u("generated_framework.cpp")).contains("// User-defined functions"));
    qInfo("split build (%s, %s): %.1f s", qPrintable(arch), qPrintable(backend),
          built.elapsedMs / 1000.0);

    ZQ_REQUIRE_ARCH_RUNS(arch);
    startRun(worker, &run);
    QTRY_VERIFY_WITH_TIMEOUT(run.started, ZQTest::wineWaitMs());
    QTRY_VERIFY2_WITH_TIMEOUT(run.output.join(QString()).contains(u("结果：55")),
                              qPrintable(run.output.join(QString())), ZQTest::wineWaitMs());
    DemoRun::Controls controls;
    QString failure = DemoRun::findControls(exe, buttonClass, &controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = DemoRun::clickButton(exe, controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = DemoRun::closeWindow(exe);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_COMPARE_WITH_TIMEOUT(run.exitCode, 0, ZQTest::wineWaitMs());
}

void TestWineSplitBuild::editsCompileTheirPartOnly()
{
    const QString arch = u("x64");
    const QString backend = u("win32");
    const QString folder = m_dir.filePath(u("edits/Demo"));
    QString source = u(DemoProject::mainSource);
    QVERIFY(DemoProject::writeProject(folder, source));
    const QString exe = folder + u("/build/x64/release/Demo.exe");

    // Declared before the controller, which may report while it ends.
    Run run;
    QStringList reported;
    ControllerThread worker;
    // The driver's report of its steps arrives as debug output.
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { reported << text; });
    QStringList units;
    const auto buildOnce = [&](const QString &text, const CompilerWindowBuildSpec &window) {
        reported.clear();
        if (!DemoProject::writeProject(folder, text))
            return FinishedBuild();
        const FinishedBuild b = worker.build(DemoProject::request(folder, arch, backend, window));
        units = compiledUnits(reported);
        return b;
    };
    const CompilerWindowBuildSpec window = DemoProject::mainWindow(backend);
    FinishedBuild b = buildOnce(source, window);
    QVERIFY2(b.success, qPrintable(b.events.join(u("\n")).right(8000)));
    qInfo("first build of a new project, the runtime already compiled: %.1f s, compiled %s",
          b.elapsedMs / 1000.0, qPrintable(units.join(u(", "))));

    // A line added to the button's handler compiles the main unit alone; a line of 求和 too.
    source.replace(u("    信息框(\"已点击\")\n"),
                   u("    信息框(\"已点击\")\n    输出(\"再见\")\n"));
    b = buildOnce(source, window);
    QVERIFY2(b.success, qPrintable(b.events.join(u("\n")).right(8000)));
    QCOMPARE(units, QStringList({u("main.cpp")}));
    qInfo("one-line edit of the handler: %.1f s", b.elapsedMs / 1000.0);
    source.replace(u("        s = s + i\n"), u("        s = s + i * 2\n"));
    b = buildOnce(source, window);
    QVERIFY2(b.success, qPrintable(b.events.join(u("\n")).right(8000)));
    QCOMPARE(units, QStringList({u("main.cpp")}));
    qInfo("one-line edit of 求和: %.1f s", b.elapsedMs / 1000.0);

    // Moving the button compiles the controls part alone; moving it back takes its object from
    // the cache and compiles nothing.
    CompilerWindowBuildSpec moved = window;
    moved.components[1].x += 10;
    b = buildOnce(source, moved);
    QVERIFY2(b.success, qPrintable(b.events.join(u("\n")).right(8000)));
    QCOMPARE(units, QStringList({u("generated_framework_controls.cpp")}));
    b = buildOnce(source, window);
    QVERIFY2(b.success, qPrintable(b.events.join(u("\n")).right(8000)));
    QCOMPARE(units, QStringList());
    QVERIFY2(reported.join(u("\n")).contains(
                 u("[CACHE] framework_controls.o restored from the object cache")),
             qPrintable(reported.join(u("\n")).right(4000)));

    // The program shows both edits: 求和 doubles, and the handler prints its new line.
    ZQ_REQUIRE_ARCH_RUNS(arch);
    startRun(worker, &run);
    QTRY_VERIFY_WITH_TIMEOUT(run.started, ZQTest::wineWaitMs());
    QTRY_VERIFY2_WITH_TIMEOUT(run.output.join(QString()).contains(u("结果：110")),
                              qPrintable(run.output.join(QString())), ZQTest::wineWaitMs());
    DemoRun::Controls controls;
    QString failure = DemoRun::findControls(exe, u("ZQ_D2DPushButton"), &controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = DemoRun::clickButton(exe, controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_VERIFY2_WITH_TIMEOUT(run.output.join(QString()).contains(u("再见")),
                              qPrintable(run.output.join(QString())), ZQTest::wineWaitMs());
    failure = DemoRun::closeWindow(exe);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_COMPARE_WITH_TIMEOUT(run.exitCode, 0, ZQTest::wineWaitMs());
}

void TestWineSplitBuild::defeatedSplitFallsBackToOneUnit()
{
    const QString folder = m_dir.filePath(u("defeated/Demo"));
    QVERIFY(DemoProject::writeProject(folder, u(DemoProject::mainSource)));
    const QString build = folder + u("/build/x64/release/");
    ControllerThread worker;
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                            std::make_unique<HeaderDefeatingDriver>());
    });
    const CompilerBuildRequest request
        = DemoProject::request(folder, u("x64"), u("win32"), DemoProject::mainWindow(u("win32")));
    FinishedBuild b = worker.build(request);
    QString log = b.events.join(u("\n"));
    QVERIFY2(b.success, qPrintable(log.right(8000)));
    // The split's errors are shown before the retry, which then builds the program as one unit.
    const int reason = log.indexOf(
        u("──────── 框架拆分失败原因（回退单文件前保留，便于修复后恢复分步编译）────────"));
    const int retry = log.indexOf(u("★ 框架拆分编译失败，已回退为单文件完整生成后重试..."));
    QVERIFY2(reason >= 0 && retry > reason, qPrintable(log.right(8000)));
    QVERIFY(log.mid(reason, retry - reason).contains(u("本机构建失败，退出代码: 1")));
    QVERIFY(QFileInfo(build + u("framework_split_blocked.hash")).size() > 0);
    QVERIFY(!readFile(build + u("main.cpp")).left(220).contains("DA_ZOR_FRAMEWORK_SPLIT_V1"));
    QVERIFY(!QFileInfo::exists(build + u("generated_framework.cpp")));

    // The same program again (its executable gone, so the tools run): single-file at once.
    QVERIFY(QFile::remove(build + u("Demo.exe")));
    b = worker.build(request);
    log = b.events.join(u("\n"));
    QVERIFY2(b.success, qPrintable(log.right(8000)));
    QVERIFY2(!log.contains(u("框架拆分编译失败")), qPrintable(log.right(8000)));
    QVERIFY(!QFileInfo::exists(build + u("generated_framework.cpp")));
    QVERIFY(!readFile(build + u("main.cpp")).left(220).contains("DA_ZOR_FRAMEWORK_SPLIT_V1"));
}

ZQ_HANDOVER_TEST_MAIN(TestWineSplitBuild)
#include "tst_wine_splitbuild.moc"
