// The whole-document commands on the 20,000-line document: the format command (every line tidied,
// then re-indented), and Find All and Replace All of the find dialog for a word that occurs
// several thousand times.

#include "codeeditor.h"
#include "editorbenchdocument.h"
#include "findreplacedialog.h"
#include "threadclock.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

struct Editor
{
    CodeEditor editor;

    Editor()
    {
        setSupportLibraryCommandNamesProvider([] { return QStringList(); });
        editor.resize(900, 700);
        editor.show();
        reset();
    }

    // The document as loaded, caret in the middle, at rest: the events of loading and the work
    // after the pause (the line the caret left tidied, the symbol scan) done, so that none of
    // it falls into a timed command.
    void reset()
    {
        editor.setPlainText(largeDocument());
        QTextCursor cursor(editor.document()->findBlockByNumber(10002));
        editor.setTextCursor(cursor);
        QApplication::processEvents();
        while (editor.symbolScanTimer->isActive())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
    }
};

void BM_FormatDocument(benchmark::State &state)
{
    Editor e;
    for (auto _ : state) {
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
        e.editor.formatDocument();
    }
}
BENCHMARK(BM_FormatDocument)->Unit(benchmark::kMillisecond);

// The second run finds every line tidied already.
void BM_FormatFormattedDocument(benchmark::State &state)
{
    Editor e;
    e.editor.formatDocument();
    for (auto _ : state)
        e.editor.formatDocument();
}
BENCHMARK(BM_FormatFormattedDocument)->Unit(benchmark::kMillisecond);

struct Dialog : Editor
{
    FindReplaceDialog dialog;

    Dialog()
    {
        dialog.setEditor(&editor);
        dialog.findChild<QLineEdit *>(QStringLiteral("findField"))->setText(QStringLiteral("结果"));
        dialog.findChild<QLineEdit *>(QStringLiteral("replaceField"))
            ->setText(QStringLiteral("总计"));
    }
};

void BM_FindAll(benchmark::State &state)
{
    Dialog d;
    for (auto _ : state)
        d.dialog.onFindAll();
    state.counters["rows"]
        = d.dialog.findChild<QTableWidget *>(QStringLiteral("results"))->rowCount();
}
BENCHMARK(BM_FindAll)->Unit(benchmark::kMillisecond);

// The GUI thread's CPU time of Replace All and of the events it leaves queued; "goal_ms" is what
// a user waits for at most (100 ms), "ratio" ours over it.
void BM_ReplaceAll(benchmark::State &state)
{
    Dialog d;
    const QString word = QStringLiteral("结果");
    const int occurrences = d.editor.toPlainText().count(word);
    double total = 0;
    for (auto _ : state) {
        d.reset();
        const double start = threadSeconds();
        d.dialog.onReplaceAll();
        // What the replacement leaves queued for the event loop (the checks of the changed
        // text) runs before the editor answers again.
        QApplication::processEvents();
        const double seconds = threadSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
        // A replacement that left occurrences would be timed as a fast one.
        if (occurrences == 0 || d.editor.toPlainText().contains(word)) {
            state.SkipWithError("Replace All left occurrences of the word");
            break;
        }
    }
    const double ours = total * 1e3 / double(qMax<qint64>(1, state.iterations()));
    state.counters["replaced"] = occurrences;
    state.counters["ours_ms"] = ours;
    state.counters["goal_ms"] = 100;
    state.counters["ratio"] = ours / 100;
}
BENCHMARK(BM_ReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
