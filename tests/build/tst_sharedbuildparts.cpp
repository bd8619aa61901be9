// What builds of different projects share, through the build controller with stand-in MinGW
// tools that log what they compile: a second project of the same design takes the first one's
// core object (as well as its preamble and runtime) and compiles only its own units; a build
// that needs a preamble another build is precompiling waits for it instead of compiling it a
// second time; and the background preparation builds a project on its own thread, reports its
// outcome, starts nothing in the background after its build, and ends its tools when it is
// destroyed.

#include "buildpreparation.h"
#include "demoproject.h"
#include "standinmingw.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The example project's window with one more button: a design whose core is another.
CompilerWindowBuildSpec withSecondButton()
{
    CompilerWindowBuildSpec window = DemoProject::mainWindow(QStringLiteral("win32"));
    ZQ::DesignComponent button = window.components.at(1);
    button.id = QString::fromUtf8("按钮2");
    button.y += 40;
    window.components.insert(2, button);
    return window;
}

// The compile of `unit` takes `seconds` from now on.
void slowDown(const char *unit, const char *seconds)
{
    qputenv("ZQ_STANDIN_SLOW", unit);
    qputenv("ZQ_STANDIN_SECONDS", seconds);
}

} // namespace

class TestSharedBuildParts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameDesignTakesTheCoreOfAnotherProject();
    void buildWaitsForThePreambleBeingPrecompiled();
    void preparationBuildsAndStops();

private:
    // The units compiled since the last call, in order.
    QStringList compiled();
    // A controller whose MinGW driver takes the stand-in tools.
    void useStandIns(ControllerThread &worker);
    CompilerBuildRequest demoRequest(const QString &folder,
                                     const CompilerWindowBuildSpec &window
                                     = DemoProject::mainWindow(QStringLiteral("win32")));

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_path;
};

void TestSharedBuildParts::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every test starts with an empty shared cache.
    qputenv("XDG_CACHE_HOME", m_dir->filePath(u("cache")).toUtf8());
    const QString tools = m_dir->filePath(u("tools"));
    QVERIFY(BuildTest::writeStandInMinGW(tools));
    // The preparation's controller finds its tools on PATH.
    m_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools) + ':' + m_path);
}

void TestSharedBuildParts::cleanup()
{
    qputenv("PATH", m_path);
    qunsetenv("ZQ_STANDIN_SLOW");
    qunsetenv("ZQ_STANDIN_SECONDS");
    qunsetenv("ZQ_STANDIN_GATE");
    m_dir.reset();
}

QStringList TestSharedBuildParts::compiled()
{
    return BuildTest::takeCompiledUnits(m_dir->filePath(u("tools")));
}

void TestSharedBuildParts::useStandIns(ControllerThread &worker)
{
    BuildTest::useStandInMinGW(worker, m_dir->filePath(u("tools")),
                               m_dir->filePath(u("zqide.ini")));
}

CompilerBuildRequest TestSharedBuildParts::demoRequest(const QString &folder,
                                                       const CompilerWindowBuildSpec &window)
{
    const QString project = m_dir->filePath(folder + u("/Demo"));
    if (!DemoProject::writeProject(project, u(DemoProject::mainSource)))
        qWarning("cannot write %s", qPrintable(project));
    return DemoProject::request(project, u("x64"), u("win32"), window);
}

void TestSharedBuildParts::sameDesignTakesTheCoreOfAnotherProject()
{
    ControllerThread worker;
    useStandIns(worker);
    FinishedBuild build = worker.build(demoRequest(u("a")));
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n"))));
    QStringList units = compiled();
    for (const char *unit : {"pch.h", "generated_framework_runtime.cpp", "generated_framework.cpp",
                             "generated_framework_controls.cpp", "main.cpp", "link", "windres"})
        QVERIFY2(units.contains(QLatin1String(unit)), qPrintable(units.join(u(" "))));

    // The same design in another project: its preamble, runtime and core were compiled.
    build = worker.build(demoRequest(u("b")));
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n"))));
    units = compiled();
    std::sort(units.begin(), units.end());
    QCOMPARE(units,
             QStringList(
                 {u("generated_framework_controls.cpp"), u("link"), u("main.cpp"), u("windres")}));
    const QString folderB = m_dir->filePath(u("b/Demo/build/x64/release"));
    QVERIFY(QFileInfo(folderB + u("/framework.o")).isFile());
    QVERIFY(QFileInfo(folderB + u("/framework_runtime.o")).isFile());

    // Another design: its own core.
    const CompilerWindowBuildSpec window = withSecondButton();
    build = worker.build(demoRequest(u("c"), window));
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n"))));
    units = compiled();
    QVERIFY2(units.contains(u("generated_framework.cpp")), qPrintable(units.join(u(" "))));
    QVERIFY2(!units.contains(u("generated_framework_runtime.cpp")), qPrintable(units.join(u(" "))));
}

void TestSharedBuildParts::buildWaitsForThePreambleBeingPrecompiled()
{
    // The first build's preamble compile lasts until the second build is seen waiting: a fixed
    // delay let a slow second build (under a sanitizer) arrive after the preamble was done.
    const QString gate = m_dir->filePath(u("pch.done"));
    qputenv("ZQ_STANDIN_GATE", QFile::encodeName(gate));
    slowDown("pch.h", "0");
    const auto release = qScopeGuard([&] {
        QFile done(gate);
        done.open(QIODevice::WriteOnly);
    });
    ControllerThread first;
    ControllerThread second;
    useStandIns(first);
    useStandIns(second);
    first.queueRequest(demoRequest(u("a")));
    // Until the first build's preamble compile has started.
    const QString log = m_dir->filePath(u("tools/compiled.log"));
    QTRY_VERIFY_WITH_TIMEOUT(BuildTest::readAll(log).contains("pch.h"), 60000);
    second.queueRequest(demoRequest(u("b")));
    // Read without a call into the workers: the waiting one turns its loop for its own wait
    // only, and the first is inside its preamble compile.
    QTRY_VERIFY_WITH_TIMEOUT(
        second.recorder->events.contains(u("output 正在等待预编译头文件的准备完成……")), 120000);
    const QString firstSoFar = first.recorder->events.join(u("\n"));
    QVERIFY2(!firstSoFar.contains(u("finished ")), qPrintable(firstSoFar));
    QFile done(gate);
    QVERIFY(done.open(QIODevice::WriteOnly));
    done.close();
    QTRY_VERIFY_WITH_TIMEOUT(first.events().join(u("\n")).contains(u("finished 1")), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(second.events().join(u("\n")).contains(u("finished 1")), 120000);
    const QStringList units = compiled();
    QCOMPARE(units.count(u("pch.h")), 1);
    QCOMPARE(units.count(u("generated_framework_runtime.cpp")), 1);
    QCOMPARE(units.count(u("main.cpp")), 2);
}

void TestSharedBuildParts::preparationBuildsAndStops()
{
    {
        // Where builds may leave background work, the preparation leaves none: its controller
        // goes after its one build.
        const QByteArray switched = qgetenv("DA_ZOR_DISABLE_BUILD_PREPARATION");
        qunsetenv("DA_ZOR_DISABLE_BUILD_PREPARATION");
        const auto restore
            = qScopeGuard([&] { qputenv("DA_ZOR_DISABLE_BUILD_PREPARATION", switched); });
        BuildPreparation preparation;
        int outcome = -1;
        QVERIFY(preparation.start(demoRequest(u("a")), [&](bool ok) { outcome = ok ? 1 : 0; }));
        QVERIFY(!preparation.start(demoRequest(u("a"))));
        QTRY_COMPARE_WITH_TIMEOUT(outcome, 1, 60000);
        QTest::qWait(1000);
        const QStringList units = compiled();
        QVERIFY(units.contains(u("pch.h")));
        QVERIFY2(!units.contains(u("units.h")), qPrintable(units.join(u(", "))));
    }

    // A preparation still compiling when the IDE closes: its tools end with it.
    slowDown("generated_framework.cpp", "120");
    const QString log = m_dir->filePath(u("tools/compiled.log"));
    QElapsedTimer timer;
    {
        BuildPreparation preparation;
        // Another design: its core is to be compiled.
        QVERIFY(preparation.start(demoRequest(u("b"), withSecondButton())));
        QTRY_VERIFY_WITH_TIMEOUT(BuildTest::readAll(log).contains("generated_framework.cpp"),
                                 60000);
        QVERIFY(preparation.isRunning());
        timer.start();
    }
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
}

ZQ_HANDOVER_TEST_MAIN(TestSharedBuildParts)
#include "tst_sharedbuildparts.moc"
