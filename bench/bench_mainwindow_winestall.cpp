// The IDE while the first Run makes a fresh wine prefix, offscreen, with the real build
// controller, MinGW and wine: Run (a build, then the prefix, about half a minute), Build pressed
// meanwhile, Stop and Clean, in a row, as a user presses them. A 5 ms timer on the GUI thread
// measures the event loop; "longest_stall_ms" is the longest time it did not turn. Goal: under
// 100 ms (the GUI asks the worker things blocking; the prefix is made off the worker's loop).
// Run with
//   build/bench/bench_mainwindow_winestall

#include "ideloop.h"
#include "idesandbox.h"
#include "startup.h"
#include "widgetbenchmain.h"
#include "windowsprogram.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The longest time between two turns of the event loop while it is being measured.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void BM_RunBuildStopCleanOnAFreshPrefix(benchmark::State &state)
{
    if (!ZQPlatform::missingLaunchTools().isEmpty()) {
        state.SkipWithError("wine is not installed");
        return;
    }
    for (auto _ : state) {
        IdeSandbox sandbox;
        // A prefix of its own, made by the first run.
        qputenv("ZQ_WINEPREFIX", QFile::encodeName(sandbox.path(QStringLiteral("prefix"))));
        const QString projectFile
            = makeDemoProject(sandbox.path(QStringLiteral("projects/Demo")), 1, 1, {});
        if (projectFile.isEmpty()) {
            state.SkipWithError("the project could not be made");
            return;
        }
        std::unique_ptr<FramelessMainWindow> shell = openIdeOn(projectFile);
        QWidget *window = shell->contentWidget();
        QAction *run = actionNamed(window, QStringLiteral("运行"));
        QAction *build = actionNamed(window, QStringLiteral("编译"));
        QAction *stop = actionNamed(window, QStringLiteral("停止"));
        if (!run || !build || !stop) {
            state.SkipWithError("the build tool bar has no Run, Build or Stop");
            return;
        }
        const QString stamp = ZQPlatform::winePrefixStamp(QString());

        StallMeter meter;
        run->trigger();
        // The build, then the prefix: the run counts as started, Stop comes on.
        const bool started = turnUntil([stop] { return stop->isEnabled(); }, 300000);
        build->trigger();
        turnUntil([] { return false; }, 2000);
        stop->trigger();
        turnUntil([] { return false; }, 500);
        QMetaObject::invokeMethod(window, "onClean");
        turnUntil([&] { return QFileInfo::exists(stamp); }, 300000);
        turnUntil([] { return false; }, 500);
        state.counters["longest_stall_ms"] = double(meter.longestMs());
        state.counters["run_started"] = started ? 1 : 0;
        state.counters["prefix_made"] = QFileInfo::exists(stamp) ? 1 : 0;
        shell.reset();
        turnUntil([] { return false; }, 200);
    }
}
BENCHMARK(BM_RunBuildStopCleanOnAFreshPrefix)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
