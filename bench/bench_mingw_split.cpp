// Split builds of the example project (project Demo of the build tests: 求和, a button handler
// and a creation handler, a button and a text box) with the real MinGW tools, for x64 and x86,
// on the calling thread; one run each, since a build takes seconds.
//
// Counters, in seconds:
//   single      a single-file build as before the split (DA_ZOR_DISABLE_FRAMEWORK_SPLIT=1), its
//               preamble precompiled first
//   cold        the split build from nothing: preamble, runtime, core, controls, main, link
//   noop        the same project again, nothing changed
//   unit_preamble  after the cold build, the wait for the main unit's preamble precompiled in
//               the background (the builds below are timed with it in place)
//   handler     a line added to 按钮1.单击 (handler_front: its part before the tools start)
//   sum         a line of 求和 changed
//   moved       the button moved
//   new_project another project's first build, of the same design: the preamble, runtime and
//               core kept by the first
//   prepared    a project's first build on a machine where the IDE has run once: in a cache of
//               its own, after the IDE's preparation at its start built the stock new project
//               (an empty window) there
//   floor       the same window written by hand in Win32 C++ (bench/data/handwritten_demo.cpp),
//               compiled and linked with the same g++ at -O2 (the faster of a run before the
//               builds and one after them)
// and the goals' ratios: cold/single (at most 1.1), new_project/single (under 0.25),
// noop/single (under 0.02), handler/floor and sum/floor (at most 0.7 for x64, under 1 for x86),
// prepared/floor (under 3), new/floor (under 1.5); folder_MB is the project's build folder after
// the split build (its precompiled preamble is shared, outside it).

#include "buildpreparationstart.h"
#include "compiler.h"
#include "demoproject.h"
#include "mingwtoolchain.h"
#include "timedbuild.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

struct SplitBench : TimedBuild
{
    explicit SplitBench(const QString &arch)
        : arch(arch)
    {
    }
    // The IDE's preparation at its start, as it builds the stock project for the architecture,
    // into the private cache `cache`; false when it failed.
    bool prepare(const QString &cache)
    {
        qputenv("XDG_CACHE_HOME", dir.filePath(cache).toUtf8());
        CompilerBuildRequest request;
        if (!preparationRequest(dir.filePath(cache + QStringLiteral("-stock")), arch, &request))
            return false;
        run(request);
        if (!ok)
            qWarning("preparation: %s", qPrintable(message.right(2000)));
        return ok;
    }
    // One build of the project in `name` with its private cache `cache`; seconds, or -1 when it
    // failed.
    double build(const QString &name, const QString &cache, const QString &source,
                 const CompilerWindowBuildSpec &window)
    {
        qputenv("XDG_CACHE_HOME", dir.filePath(cache).toUtf8());
        const QString folder = dir.filePath(name + u("/Demo"));
        if (!DemoProject::writeProject(folder, source))
            return -1;
        const double seconds = run(DemoProject::request(folder, arch, u("win32"), window)) / 1000.0;
        front = frontMs / 1000.0;
        if (!ok)
            qWarning("%s: %s", qPrintable(name), qPrintable(message.right(2000)));
        return ok ? seconds : -1;
    }
    // The hand-written window compiled and linked in one g++ run.
    double floor()
    {
        const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
        QProcess gxx;
        gxx.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        gxx.start(tools.compiler,
                  {u("-municode"), u("-static"), u("-mwindows"), u("-O2"),
                   QStringLiteral(ZQ_SOURCE_DIR "/bench/data/handwritten_demo.cpp"), u("-o"),
                   dir.filePath(u("handwritten.exe"))});
        if (!gxx.waitForFinished(300000) || gxx.exitCode() != 0) {
            qWarning("floor: %s", gxx.readAll().constData());
            return -1;
        }
        return timer.elapsed() / 1000.0;
    }

    // Seconds until the cache `cache` holds a precompiled unit preamble, the events of the
    // controller (which owns the background compile) turning meanwhile; -1 after five minutes.
    double waitForUnitPreamble(const QString &cache)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300000) {
            QDirIterator it(dir.filePath(cache), {u("pch.h.gch")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                if (QFileInfo(it.next()).absolutePath().contains(u("/units-")))
                    return timer.elapsed() / 1000.0;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return -1;
    }

    QString arch;
    double front = 0; // of the last build: up to the tools' start
};

void BM_MinGWSplit(benchmark::State &state, const char *arch)
{
    if (!ZQPlatform::findMingwTools(QLatin1String(arch)).isValid()) {
        state.SkipWithError("MinGW not found");
        return;
    }
    for (auto _ : state) {
        SplitBench bench {QLatin1String(arch)};
        const double floorBefore = bench.floor();
        QString source = u(DemoProject::mainSource);
        const CompilerWindowBuildSpec window = DemoProject::mainWindow(u("win32"));

        qputenv("DA_ZOR_DISABLE_FRAMEWORK_SPLIT", "1");
        const double single = bench.build(u("single"), u("cache-single"), source, window);
        qunsetenv("DA_ZOR_DISABLE_FRAMEWORK_SPLIT");
        const double cold = bench.build(u("split"), u("cache"), source, window);
        const double unitPreamble = bench.waitForUnitPreamble(u("cache"));
        const double noop = bench.build(u("split"), u("cache"), source, window);
        source.replace(u("    信息框(\"已点击\")\n"),
                       u("    信息框(\"已点击\")\n    输出(\"再见\")\n"));
        const double handler = bench.build(u("split"), u("cache"), source, window);
        const double handlerFront = bench.front;
        source.replace(u("        s = s + i\n"), u("        s = s + i * 2\n"));
        const double sum = bench.build(u("split"), u("cache"), source, window);
        CompilerWindowBuildSpec moved = window;
        moved.components[1].x += 10;
        const double movedBuild = bench.build(u("split"), u("cache"), source, moved);
        const double newProject
            = bench.build(u("other"), u("cache"), u(DemoProject::mainSource), window);
        const double prepared = bench.prepare(u("cache-prepared"))
            ? bench.build(u("newcomer"), u("cache-prepared"), u(DemoProject::mainSource), window)
            : -1;
        const double floorAfter = bench.floor();
        const double floor = qMin(floorBefore, floorAfter);
        if (single < 0 || cold < 0 || unitPreamble < 0 || noop < 0 || handler < 0 || sum < 0
            || movedBuild < 0 || newProject < 0 || prepared < 0 || floorBefore < 0
            || floorAfter < 0) {
            state.SkipWithError("a build failed");
            return;
        }
        state.counters["single"] = single;
        state.counters["cold"] = cold;
        state.counters["noop"] = noop;
        state.counters["unit_preamble"] = unitPreamble;
        state.counters["handler"] = handler;
        state.counters["handler_front"] = handlerFront;
        state.counters["sum"] = sum;
        state.counters["moved"] = movedBuild;
        state.counters["new_project"] = newProject;
        state.counters["prepared"] = prepared;
        state.counters["floor"] = floor;
        state.counters["cold/single"] = cold / single;
        state.counters["new/single"] = newProject / single;
        state.counters["noop/single"] = noop / single;
        state.counters["handler/floor"] = handler / floor;
        state.counters["sum/floor"] = sum / floor;
        state.counters["prepared/floor"] = prepared / floor;
        state.counters["new/floor"] = newProject / floor;
        state.counters["folder_MB"]
            = folderBytes(bench.dir.filePath(u("split/Demo/build"))) / 1048576.0;
        state.counters["single_folder_MB"]
            = folderBytes(bench.dir.filePath(u("single/Demo/build"))) / 1048576.0;
        state.counters["shared_MB"] = folderBytes(bench.dir.filePath(u("cache"))) / 1048576.0;
    }
}
BENCHMARK_CAPTURE(BM_MinGWSplit, x64, "x64")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MinGWSplit, x86, "x86")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
