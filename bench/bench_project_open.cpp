// Opening a project whose file lists tens of thousands of entries, half of them repeated: the
// lists are read once each with their repeats dropped, on the GUI thread, so the whole open
// must stay within a frame (16.7 ms) at a cost linear in the entries ("frames" is the wall
// time of one open in frames).

#include "apppaths.h"
#include "projectfile.h"
#include "projectmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr double frameMs = 1000.0 / 60.0;

// A project object of `entries` entries, source files and resources in equal parts, every second
// one a repeat of the one before.
QJsonObject projectWith(int entries)
{
    QJsonArray sources;
    QJsonArray resources;
    for (int i = 0; i < entries / 2; ++i) {
        sources.append(QStringLiteral("source/模块%1.zc").arg(i - i % 2));
        resources.append(QStringLiteral("resource/图片%1.png").arg(i - i % 2));
    }
    // The file the folder holds is listed, so that opening finds nothing to add and save.
    sources.append(QStringLiteral("source/main.zc"));
    QJsonObject object;
    object.insert(QStringLiteral("name"), QStringLiteral("大项目"));
    object.insert(QStringLiteral("sourceFiles"), sources);
    object.insert(QStringLiteral("resourceFiles"), resources);
    object.insert(QStringLiteral("uiBackend"), QStringLiteral("win32"));
    return object;
}

void setFrames(benchmark::State &state, const QElapsedTimer &timer)
{
    state.counters["entries"] = double(state.range(0));
    state.counters["frames"]
        = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations()) / frameMs;
}

// Opens the project once per round; `between`, when given, runs untimed after each open.
void openRounds(benchmark::State &state, const QString &path, const std::function<void()> &between)
{
    bool opened = true;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        ProjectManager projects;
        opened = opened && projects.openProject(path);
        benchmark::DoNotOptimize(projects);
        if (between) {
            state.PauseTiming();
            between();
            state.ResumeTiming();
        }
    }
    if (!opened)
        state.SkipWithError("the project did not open");
    setFrames(state, timer);
}

// The record of the project object: the lists and their repeats.
void BM_ProjectRecord(benchmark::State &state)
{
    const QJsonObject object = projectWith(int(state.range(0)));
    int sources = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const ZQ::ProjectInfo info = ZQ::projectFromJson(object);
        sources = info.sourceFiles.size();
        benchmark::DoNotOptimize(info);
    }
    if (sources != int(state.range(0)) / 4 + 1)
        state.SkipWithError("the repeats were not dropped");
    setFrames(state, timer);
}
BENCHMARK(BM_ProjectRecord)->Arg(80000)->Unit(benchmark::kMillisecond);

// The whole open as the main window asks for it: the file read and parsed, the record made, the
// folder scanned.
void BM_OpenProject(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("source")));
    QFile main(dir.filePath(QStringLiteral("source/main.zc")));
    main.open(QIODevice::WriteOnly);
    main.write("函数 主函数() 整数 {\n    返回(0)\n}\n");
    main.close();
    const QString path = dir.filePath(QStringLiteral("大项目.zqproj"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(projectWith(int(state.range(0)))).toJson());
    file.close();
    openRounds(state, path, {});
}
BENCHMARK(BM_OpenProject)->Arg(80000)->Unit(benchmark::kMillisecond);

// A project whose file lists nothing, with that many code files in source/: the open's scan
// adds each once (linear: twice the files, about twice the time).
void BM_OpenFolderOfFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("source")));
    for (int i = 0; i < state.range(0); ++i) {
        QFile code(dir.filePath(QStringLiteral("source/f%1.zc").arg(i)));
        code.open(QIODevice::WriteOnly);
    }
    const QString path = dir.filePath(QStringLiteral("大项目.zqproj"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(projectWith(0)).toJson());
    file.close();
    // The next round scans the folder afresh: the file the open saved goes back as it was.
    openRounds(state, path, [&] {
        QFile again(path);
        again.open(QIODevice::WriteOnly);
        again.write(QJsonDocument(projectWith(0)).toJson());
    });
}
BENCHMARK(BM_OpenFolderOfFiles)
    ->Arg(30000)
    ->Arg(60000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The recent-projects list an open writes goes to a settings file of this run.
    QTemporaryDir applicationDir;
    ZQ::setApplicationDirPathForTests(applicationDir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
