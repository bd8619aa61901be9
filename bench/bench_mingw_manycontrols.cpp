// A build of a main window with many controls (the build tests' example project Demo, its
// window holding range(0) controls more: buttons, labels, text boxes and check boxes in turn) with
// the real MinGW tools for x64 at -O2, on the calling thread, after a build of the plain example
// has filled the shared preamble and runtime, so that the figure is what the design costs.
// One run each, since a build takes seconds to minutes.
//
// Counters, in seconds: "build" the whole build through the pipeline, "front" its part before
// the tools start (parse, checks, generation, build folder). The IDE gives each tool 120 s;
// here each may take ZQ_BENCH_TOOL_WAIT_S (600 unless set), so that a slower build is measured
// rather than failed. DA_ZOR_DISABLE_FRAMEWORK_SPLIT=1 measures the single-unit build.

#include "demoproject.h"
#include "manycontrolsdesign.h"
#include "mingwdriver.h"
#include "mingwtoolchain.h"
#include "timedbuild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct ManyControlsBench : TimedBuild
{
    ManyControlsBench()
    {
        MinGWDriverOptions options;
        bool ok = false;
        const int waitSeconds = qEnvironmentVariableIntValue("ZQ_BENCH_TOOL_WAIT_S", &ok);
        options.maxWaitSteps
            = (ok && waitSeconds > 0 ? waitSeconds : 600) * 1000 / options.waitSliceMs;
        compiler.setToolchainDriver(ToolchainKind::MinGW, std::make_unique<MinGWDriver>(options));
        qputenv("XDG_CACHE_HOME", dir.filePath(u("cache")).toUtf8());
    }
    // One build of the project `name` with `window`; seconds, or -1 when it failed.
    double build(const QString &name, const CompilerWindowBuildSpec &window)
    {
        const QString folder = dir.filePath(name + u("/Demo"));
        if (!DemoProject::writeProject(folder, u(DemoProject::mainSource)))
            return -1;
        const qint64 total = run(DemoProject::request(folder, u("x64"), u("win32"), window));
        front = frontMs / 1000.0;
        if (!ok)
            qWarning("%s: %s", qPrintable(name), qPrintable(message.right(2000)));
        return ok ? total / 1000.0 : -1;
    }

    double front = 0;
};

void BM_MinGWManyControls(benchmark::State &state)
{
    if (!ZQPlatform::findMingwTools(u("x64")).isValid()) {
        state.SkipWithError("MinGW not found");
        return;
    }
    const int count = int(state.range(0));
    for (auto _ : state) {
        ManyControlsBench bench;
        if (bench.build(u("warm"), DemoProject::mainWindow(u("win32"))) < 0) {
            state.SkipWithError("the example's build failed");
            return;
        }
        const double seconds
            = bench.build(u("many"), ManyControlsDesign::mainWindow(u("win32"), count));
        if (seconds < 0) {
            state.SkipWithError("the build failed");
            return;
        }
        state.counters["build"] = seconds;
        state.counters["front"] = bench.front;
    }
}
BENCHMARK(BM_MinGWManyControls)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
