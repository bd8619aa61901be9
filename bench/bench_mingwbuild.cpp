#include "compiler.h"
#include "stdlibloader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Builds of the integration project (a user function with a loop, no design) with the real
// MinGW tools, on the calling thread: a full build, a rebuild with nothing changed and a
// rebuild after a one-line edit in the user function. One run each: a build takes seconds.
// The counters split the time at the tool chain's start: "front" is the pipeline up to the
// tools (parse, checks, generation, build folder), "tools" windres and g++.

namespace {

QString project(int start)
{
    return QStringLiteral("函数 合计(整数 n) 返回 整数 {\n    整数 和 = %1\n"
                          "    循环 (整数 i = 0; i < n; i++) {\n        和 = 和 + i\n    }\n"
                          "    返回 和\n}\n函数 主() {\n    输出(合计(10))\n}\n")
        .arg(start);
}

struct Bench
{
    Bench()
    {
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
        QObject::connect(&compiler, &Compiler::compileProgress, [this](int percent, QString) {
            if (percent == 70 && toolsStartMs < 0)
                toolsStartMs = timer.elapsed();
        });
        QObject::connect(&compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished),
                         [this](bool success, const QString &text, bool) {
                             ok = success;
                             message = text;
                         });
    }
    bool build(const QString &source)
    {
        request.sourceText = source;
        ok = false;
        toolsStartMs = -1;
        timer.start();
        compiler.applyBuildAndCompile(request);
        totalMs = timer.elapsed();
        return ok;
    }
    void report(benchmark::State &state) const
    {
        const qint64 front = toolsStartMs < 0 ? totalMs : toolsStartMs;
        state.counters["front_ms"] = double(front);
        state.counters["tools_ms"] = double(totalMs - front);
    }

    QTemporaryDir dir;
    Compiler compiler;
    QElapsedTimer timer;
    qint64 toolsStartMs = -1;
    qint64 totalMs = 0;
    bool ok = false;
    QString message;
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
        return r;
    }();
};

void BM_MinGWFullBuild(benchmark::State &state)
{
    for (auto _ : state) {
        Bench bench;
        if (!bench.build(project(0)))
            state.SkipWithError(qPrintable(bench.message));
        bench.report(state);
    }
}
BENCHMARK(BM_MinGWFullBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MinGWNoOpRebuild(benchmark::State &state)
{
    Bench bench;
    if (!bench.build(project(0)))
        state.SkipWithError(qPrintable(bench.message));
    for (auto _ : state) {
        if (!bench.build(project(0)))
            state.SkipWithError(qPrintable(bench.message));
        bench.report(state);
    }
}
BENCHMARK(BM_MinGWNoOpRebuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MinGWOneLineEdit(benchmark::State &state)
{
    Bench bench;
    if (!bench.build(project(0)))
        state.SkipWithError(qPrintable(bench.message));
    for (auto _ : state) {
        if (!bench.build(project(1)))
            state.SkipWithError(qPrintable(bench.message));
        bench.report(state);
    }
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
