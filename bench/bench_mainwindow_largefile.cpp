// The IDE's own editor on large files, beside a bare QPlainTextEdit, in one run: a file of
// 20,000 and of 100,000 lines opened in the IDE's window (offscreen, with the real build
// controller on its worker thread), then one key typed in its middle, each with everything it
// sets off in the main window (the outline, the symbol sync, the checks, the repaints) until the
// window rests again.
//
// Figures are the GUI thread's CPU time (manual time), so the waits for the deferred timers
// count nothing and the work they start counts whole. Counters: "bare_ms" is the bare widget's
// figure for the same step and document, "ratio" ours over it (goals: open under 3, a key under
// 2 at 100,000 lines), "stall_ms" the longest the event loop went without turning while a key
// and its deferred work ran (goal while typing: under 50 ms), "idle_ms" and "bare_idle_ms" the
// IDE's and the bare widget's work over the same wait without a key (the caret's blinking, which
// both key figures hold).

#include "codeeditor.h"
#include "editorbenchdocument.h"
#include "editorbenchsteps.h"
#include "idesandbox.h"
#include "startup.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures the longest gap between two turns of the event loop: a timer due every 4 ms fires at
// the first turn after that, so a gap past 4 ms is the time one piece of GUI work held the loop
// (a zero-interval timer would keep the thread busy and count in its CPU time).
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(4);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = qMax(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return qMax(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Runs the event loop until every timer an edit or an open starts has fired (the longest of the
// main window's and the editor's deferred steps waits well under a second) and the repaints are
// done.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(1200, &loop, &QEventLoop::quit);
    loop.exec();
}

const QString &documentOf(int lines)
{
    static const QString lines20k = largeDocument();
    static const QString lines100k = largeDocumentOf(100000);
    return lines == 20000 ? lines20k : lines100k;
}

// The bare widget's figures for one document: open, and the mean of a few keys.
struct BareFigures
{
    double openSeconds = 0;
    double keySeconds = 0;
    // The same wait without a key (the caret's blinking).
    double idleSeconds = 0;
};

BareFigures bareFigures(int lines)
{
    const QString &text = documentOf(lines);
    QPlainTextEdit bare;
    CodeEditor reference;
    bare.setFont(reference.font());
    bare.resize(900, 700);
    bare.show();
    bare.setFocus();
    BareFigures figures;
    double start = threadSeconds();
    bare.setPlainText(text);
    settle();
    figures.openSeconds = threadSeconds() - start;
    placeCaretMidway(bare);
    settle();
    start = threadSeconds();
    settle();
    figures.idleSeconds = threadSeconds() - start;
    const int keys = 6;
    start = threadSeconds();
    for (int i = 0; i < keys; ++i) {
        if (i % 2 == 0)
            sendKey(bare, Qt::Key_unknown, QStringLiteral("x"));
        else
            sendKey(bare, Qt::Key_Backspace, QString());
        settle();
    }
    figures.keySeconds = (threadSeconds() - start) / keys;
    return figures;
}

// The IDE in a sandbox folder, its window made by the start-up as `main` makes it.
class Ide
{
public:
    Ide()
    {
        m_shell = ZQ::createIdeWindow({});
        settle();
    }

    QString writeFile(const QString &name, const QString &text)
    {
        const QString path = m_sandbox.path(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return QString();
        return path;
    }

    // Opens the file as the command line opens it; the editor of its tab.
    CodeEditor *open(const QString &path)
    {
        QWidget *window = m_shell->contentWidget();
        QMetaObject::invokeMethod(window, "openPathAtStartup", Q_ARG(QString, path));
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (auto *editor = qobject_cast<CodeEditor *>(tabs->currentWidget()))
                return editor;
        }
        return nullptr;
    }

private:
    IdeSandbox m_sandbox;
    std::unique_ptr<FramelessMainWindow> m_shell;
};

// Times the steps of one benchmark: each step's GUI CPU time with what it set off until the
// window rested; `report` writes the counters against the bare widget's figure for the same
// step. The stall is measured on steps of its own (`meterStall`), untimed: the meter's timer
// turns the IDE's event loop (and its application-wide event filters) hundreds of times a
// second, which costs more CPU than a keystroke does.
class StepTimer
{
public:
    // False when the step failed (the benchmark has said why).
    template<typename Step> bool time(benchmark::State &state, Step step)
    {
        const double start = threadSeconds();
        if (!step())
            return false;
        settle();
        const double seconds = threadSeconds() - start;
        state.SetIterationTime(seconds);
        m_total += seconds;
        return true;
    }
    template<typename Step> void meterStall(Step step)
    {
        m_meter.start();
        step();
        settle();
        m_stall = qMax(m_stall, m_meter.stop());
    }
    void report(benchmark::State &state, double bareSeconds) const
    {
        const double mean = m_total / qMax<qint64>(1, state.iterations());
        state.counters["bare_ms"] = bareSeconds * 1e3;
        state.counters["ratio"] = mean / qMax(1e-9, bareSeconds);
        if (m_stall >= 0)
            state.counters["stall_ms"] = double(m_stall);
    }

private:
    StallMeter m_meter;
    double m_total = 0;
    qint64 m_stall = -1;
};

void BM_IdeOpen(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const BareFigures bare = bareFigures(lines);
    Ide ide;
    const QString path = ide.writeFile(QStringLiteral("大文件.zc"), documentOf(lines));
    StepTimer timer;
    int round = 0;
    for (auto _ : state) {
        // Each round opens a copy of its own, so that no round finds the file already open.
        const QString copy = path + QString::number(round++) + QStringLiteral(".zc");
        state.PauseTiming();
        QFile::copy(path, copy);
        state.ResumeTiming();
        const bool opened = timer.time(state, [&] {
            if (ide.open(copy))
                return true;
            state.SkipWithError("the file did not open in a code tab");
            return false;
        });
        if (!opened)
            return;
    }
    timer.report(state, bare.openSeconds);
}
BENCHMARK(BM_IdeOpen)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// One key in the middle of the file and everything it triggers in the IDE; every iteration is
// one of two keys, a character and the backspace that takes it back.
void BM_IdeKeystroke(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const BareFigures bare = bareFigures(lines);
    Ide ide;
    const QString path = ide.writeFile(QStringLiteral("大文件.zc"), documentOf(lines));
    CodeEditor *editor = ide.open(path);
    if (!editor) {
        state.SkipWithError("the file did not open in a code tab");
        return;
    }
    settle();
    placeCaretMidway(*editor);
    editor->setFocus();
    settle();
    // What the IDE's window costs at rest over the same wait, for comparison.
    const double idleStart = threadSeconds();
    settle();
    const double idleSeconds = threadSeconds() - idleStart;
    StepTimer timer;
    bool inserted = false;
    const auto key = [&] {
        if (inserted)
            sendKey(*editor, Qt::Key_Backspace, QString());
        else
            sendKey(*editor, Qt::Key_unknown, QStringLiteral(" "));
        inserted = !inserted;
        return true;
    };
    for (auto _ : state) {
        timer.time(state, key);
        timer.meterStall(key);
    }
    timer.report(state, bare.keySeconds);
    state.counters["idle_ms"] = idleSeconds * 1e3;
    state.counters["bare_idle_ms"] = bare.idleSeconds * 1e3;
}
BENCHMARK(BM_IdeKeystroke)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
