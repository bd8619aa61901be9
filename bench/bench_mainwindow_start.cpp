// The start of the IDE as a user starts it, each round against its floor: a bare QMainWindow
// started the same way (a process of its own on the same display, from the same environment,
// watched the same way). Both write the start trace (ZELQORA_START_TRACE) to their standard error
// output; a round's time runs from the process start until its milestone's line arrives. The
// program runs from a folder of its own (settings and log beside it, emptied before each round),
// so that every round is a first start.
// - BM_StartToFirstWindow: bin/zelqora until its window has been painted ("window shown").
//   Goal: ours under 2 times the floor.
// - BM_StartWithProjectToItsDesigns: bin/zelqora with a project of 20 windows on its command
//   line until the project is open and painted ("project shown"). Goal: under 3 times the floor.
// Counters: ours_ms and floor_ms (medians of the rounds) and ratio (their quotient, from one run).
// It needs an X display with a window manager: bench/ide_start.sh runs it under xvfb-run with
// openbox.

#include "idesandbox.h"
#include "starttrace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

const char kBareWindowArgument[] = "--bare-window";
constexpr int kRoundTimeoutMs = 60000;

// The floor: the least a Qt Widgets program does to show a main window of the IDE's size.
int runBareWindow(int argc, char **argv)
{
    ZQ::traceStartMilestone("process");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Z++ Zelqora 全中文可视化开发环境"));
    window.resize(1400, 900);
    window.show();
    ZQ::afterFirstExposure(&window, "window shown");
    return app.exec();
}

// The IDE's folder for the rounds: the program linked (or copied) into a folder of its own, the
// other entries of bin/ beside it as links.
class ProgramFolder
{
public:
    ProgramFolder()
        : m_root(QCoreApplication::applicationDirPath() + QStringLiteral("/start-XXXXXX"))
    {
        const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        for (const QFileInfo &entry : bin.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString target = m_root.filePath(entry.fileName());
            if (entry.fileName() == QLatin1String("zelqora")) {
                const bool linked = ::link(QFile::encodeName(entry.absoluteFilePath()).constData(),
                                           QFile::encodeName(target).constData())
                    == 0;
                if (!linked && !QFile::copy(entry.absoluteFilePath(), target))
                    return;
                m_program = target;
            } else {
                QFile::link(entry.absoluteFilePath(), target);
            }
        }
    }
    QString program() const { return m_program; }
    // Settings and log of the earlier rounds removed.
    void forget() const
    {
        for (const char *name : {"conf", "log"})
            QDir(m_root.filePath(QString::fromLatin1(name))).removeRecursively();
    }

private:
    QTemporaryDir m_root;
    QString m_program;
};

// Starts the program and returns the milliseconds until its line of `milestone`; -1 when the
// line did not come (the program ended, or the round timed out).
double millisecondsUntil(const QString &program, const QStringList &arguments, const QString &home,
                         const QByteArray &milestone)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DA_ZOR_SKIP_CHANGELOG_WELCOME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZELQORA_START_TRACE"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    // The trace comes on standard error: waitForReadyRead waits for the read channel, and on
    // standard output it always ran to its 100 ms, so every figure was a multiple of that.
    process.setReadChannel(QProcess::StandardError);
    const QByteArray wanted = QByteArrayLiteral(" ") + milestone + '\n';
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double elapsed = -1;
    QByteArray seen;
    while (elapsed < 0 && clock.elapsed() < kRoundTimeoutMs
           && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardError();
        // Only the trace's lines end with the milestone's name.
        for (int at = seen.indexOf(wanted); at >= 0 && elapsed < 0; at = -1) {
            const int lineStart = seen.lastIndexOf('\n', at) + 1;
            if (seen.mid(lineStart).startsWith("zelqora-start "))
                elapsed = double(clock.nsecsElapsed()) / 1e6;
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Rounds of the floor and of ours, alternately, until `milestone`.
void compareWithFloor(benchmark::State &state, const QStringList &ourArguments,
                      const QByteArray &milestone)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display with a window manager (bench/ide_start.sh)");
        return;
    }
    ProgramFolder folder;
    if (folder.program().isEmpty()) {
        state.SkipWithError("bin/zelqora missing (build the target zelqora)");
        return;
    }
    QTemporaryDir home;
    const QString bench = QCoreApplication::applicationFilePath();
    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
        folder.forget();
        const double floorMs = millisecondsUntil(bench, {QLatin1String(kBareWindowArgument)},
                                                 home.path(), QByteArrayLiteral("window shown"));
        const double ourMs
            = millisecondsUntil(folder.program(), ourArguments, home.path(), milestone);
        if (floorMs < 0 || ourMs < 0) {
            state.SkipWithError("a program ended or timed out before its milestone");
            return;
        }
        floor.push_back(floorMs);
        ours.push_back(ourMs);
        state.SetIterationTime(ourMs / 1000.0);
    }
    const double oursMedian = median(ours);
    const double floorMedian = median(floor);
    state.counters["ours_ms"] = oursMedian;
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0 ? oursMedian / floorMedian : 0;
}

void BM_StartToFirstWindow(benchmark::State &state)
{
    compareWithFloor(state, {}, QByteArrayLiteral("window shown"));
}
BENCHMARK(BM_StartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_StartWithProjectToItsDesigns(benchmark::State &state)
{
    IdeSandbox sandbox;
    // main.zc, 主窗口 and 19 more windows with their code files.
    const QString project = makeDemoProject(sandbox.path(QStringLiteral("projects/Demo")), 1, 20,
                                            [](int) { return QString(); });
    if (project.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    compareWithFloor(state, {project}, QByteArrayLiteral("project shown"));
}
BENCHMARK(BM_StartWithProjectToItsDesigns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kBareWindowArgument) == 0)
        return runBareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
