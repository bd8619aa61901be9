#include "compiler.h"
#include "stdlibloader.h"
#include "timedbuild.h"
#include "toolchaindriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The build pipeline on the calling thread, into temporary folders: up to the tool chain with
// a driver that only writes the executable, and whole builds with the real MinGW tools.

namespace {

class WriteExeDriver final : public ToolchainDriver
{
public:
    bool build(Compiler &, const ToolchainBuild &build, QStringList *) override
    {
        QFile exe(build.exePath);
        return exe.open(QIODevice::WriteOnly) && exe.write("MZ") == 2;
    }
};

// A user function holding a loop, as in the pipeline's integration test.
QString smallProject()
{
    return QStringLiteral("函数 合计(整数 n) 返回 整数 {\n    整数 和 = 0\n"
                          "    循环 (整数 i = 0; i < n; i++) {\n        和 = 和 + i\n    }\n"
                          "    返回 和\n}\n函数 主() {\n    输出(合计(10))\n}\n");
}

// About `lines` lines of functions with loops, conditions and calls.
QString largeProject(int lines)
{
    QString text;
    int written = 0;
    for (int unit = 0; written < lines; ++unit) {
        text += QStringLiteral("函数 步骤%1(整数 a, 文本 t) 返回 整数 {\n"
                               "    整数 s = a\n"
                               "    循环 (整数 i = 0; i < a; i++) {\n"
                               "        如果 (i > %1) {\n"
                               "            s = s + i * 2\n"
                               "        } 否则 {\n"
                               "            输出(t, i)\n"
                               "        }\n"
                               "    }\n"
                               "    返回 s\n"
                               "}\n")
                    .arg(unit);
        written += 11;
    }
    return text;
}

struct Bench
{
    Bench()
    {
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
        compiler.setToolchainDriver(ToolchainKind::MinGW, std::make_unique<WriteExeDriver>());
    }
    void build(const QString &source)
    {
        request.sourceText = source;
        compiler.applyBuildAndCompile(request);
    }
    QString sourceHash() const
    {
        return dir.filePath(QStringLiteral("project/build/x64/release/source.hash"));
    }

    QTemporaryDir dir;
    Compiler compiler;
    CompilerBuildRequest request = [this] {
        CompilerBuildRequest r;
        r.hasProject = true;
        r.projectPath = dir.filePath(QStringLiteral("project"));
        r.mainSourceFile = r.projectPath + QStringLiteral("/source/main.zc");
        r.projectCompiler = QStringLiteral("MinGW");
        r.platform = QStringLiteral("x64");
        r.uiBackend = QStringLiteral("win32");
        return r;
    }();
};

// Every iteration a changed source (no cache helps) and no source.hash (the unit is written).
void fullPipeline(benchmark::State &state, const QString &source)
{
    Bench bench;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(bench.sourceHash());
        const QString text = source + QStringLiteral("// %1\n").arg(++n);
        state.ResumeTiming();
        bench.build(text);
    }
}

void BM_PipelineSmallProject(benchmark::State &state)
{
    fullPipeline(state, smallProject());
}
BENCHMARK(BM_PipelineSmallProject)->Unit(benchmark::kMillisecond);

void BM_Pipeline10kLines(benchmark::State &state)
{
    fullPipeline(state, largeProject(10000));
}
BENCHMARK(BM_Pipeline10kLines)->Unit(benchmark::kMillisecond);

// An unchanged rebuild: it ends at the on-disk shortcut without the tool chain.
void BM_PipelineUnchangedOnDisk(benchmark::State &state)
{
    Bench bench;
    const QString source = largeProject(10000);
    bench.build(source);
    for (auto _ : state)
        bench.build(source);
}
BENCHMARK(BM_PipelineUnchangedOnDisk)->Unit(benchmark::kMillisecond);

// Builds of the integration project (a user function with a loop, no design) with the real
// MinGW tools, on the calling thread: a full build, a rebuild with nothing changed and a
// rebuild after a one-line edit in the user function. One run each: a build takes seconds.
// The counters split the time at the tool chain's start: "front" is the pipeline up to the
// tools (parse, checks, generation, build folder), "tools" windres and g++.
// ZQ_BENCH_DESIGN=1 gives the project a main window with one button, so that the whole Win32
// program is generated and compiled.

QString integrationProject(int start)
{
    return QStringLiteral("函数 合计(整数 n) 返回 整数 {\n    整数 和 = %1\n"
                          "    循环 (整数 i = 0; i < n; i++) {\n        和 = 和 + i\n    }\n"
                          "    返回 和\n}\n函数 主() {\n    输出(合计(10))\n}\n")
        .arg(start);
}

struct ToolBench : TimedBuild
{
    ToolBench() { qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8()); }
    bool build(const QString &source)
    {
        request.sourceText = source;
        totalMs = run(request);
        return ok;
    }
    void report(benchmark::State &state) const
    {
        state.counters["front_ms"] = double(frontMs);
        state.counters["tools_ms"] = double(totalMs - frontMs);
    }

    qint64 totalMs = 0;
    CompilerBuildRequest request = [this] {
        CompilerBuildRequest r;
        r.hasProject = true;
        r.projectPath = dir.filePath(QStringLiteral("Integration"));
        r.projectName = QStringLiteral("Integration");
        r.mainSourceFile = r.projectPath + QStringLiteral("/source/main.zc");
        r.projectCompiler = QStringLiteral("MinGW");
        r.platform = QStringLiteral("x64");
        r.buildConfig = QStringLiteral("release");
        r.uiBackend = QStringLiteral("win32");
        if (qEnvironmentVariable("ZQ_BENCH_DESIGN") == QLatin1String("1")) {
            ZQ::DesignComponent window;
            window.type = ZQ::Window;
            window.id = QStringLiteral("主窗口");
            window.width = 400;
            window.height = 300;
            ZQ::DesignComponent button;
            button.type = ZQ::Button;
            button.id = QStringLiteral("按钮1");
            window.children << button;
            CompilerWindowBuildSpec spec;
            spec.windowName = QStringLiteral("主窗口");
            spec.isMainWindow = true;
            spec.components = {window, button};
            r.windows = {spec};
            r.components = spec.components;
        }
        return r;
    }();
};

void BM_MinGWFullBuild(benchmark::State &state)
{
    for (auto _ : state) {
        ToolBench bench;
        if (!bench.build(integrationProject(0)))
            state.SkipWithError(qPrintable(bench.message));
        bench.report(state);
    }
}
BENCHMARK(BM_MinGWFullBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// A second build after a first: with the same source, or with one line of the user function
// changed.
void rebuildAfterFirst(benchmark::State &state, int secondStart)
{
    ToolBench bench;
    if (!bench.build(integrationProject(0)))
        state.SkipWithError(qPrintable(bench.message));
    for (auto _ : state) {
        if (!bench.build(integrationProject(secondStart)))
            state.SkipWithError(qPrintable(bench.message));
        bench.report(state);
    }
}

void BM_MinGWNoOpRebuild(benchmark::State &state)
{
    rebuildAfterFirst(state, 0);
}
BENCHMARK(BM_MinGWNoOpRebuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MinGWOneLineEdit(benchmark::State &state)
{
    rebuildAfterFirst(state, 1);
}
BENCHMARK(BM_MinGWOneLineEdit)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    StdlibLoader::instance().loadAll(QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
