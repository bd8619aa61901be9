// The code editor beside a bare QPlainTextEdit on large files, in one run: opening a document
// of 20,000 and 100,000 lines, and one keystroke in the middle of 20,000 lines, 100,000 lines
// and a 5 MB file, each with everything it sets off (the editor's deferred scans, the inline
// suggestion, the repaints) until the widget rests again.
//
// The figures are the GUI thread's CPU time (manual time), so the waits for the timers count
// nothing and the work they start counts whole. Compare each editor row with the bare row of
// the same document; the label names the document.

#include "codeeditor.h"
#include "editorbenchdocument.h"
#include "editorbenchsteps.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum Document { Lines20k, Lines100k, FiveMegabytes };

const QString &documentText(int which)
{
    static const QString lines20k = largeDocument();
    static const QString lines100k = largeDocumentOf(100000);
    static const QString fiveMegabytes = largeDocumentOf(1 << 30, qint64(5) << 20);
    switch (which) {
    case Lines20k:
        return lines20k;
    case Lines100k:
        return lines100k;
    default:
        return fiveMegabytes;
    }
}

std::string documentLabel(int which)
{
    const QString &text = documentText(which);
    return QStringLiteral("%1 lines, %2 MB")
        .arg(text.count(QLatin1Char('\n')) + 1)
        .arg(double(text.toUtf8().size()) / (1 << 20), 0, 'f', 1)
        .toStdString();
}

// Runs the event loop until every timer an edit starts has fired (the longest, the inline
// suggestion's, waits 280 ms) and the repaints are done.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
}

// The bare widget gets the editor's font, so that both lay out the same glyphs.
std::unique_ptr<QPlainTextEdit> makeWidget(bool editor)
{
    if (editor)
        return std::make_unique<CodeEditor>();
    auto bare = std::make_unique<QPlainTextEdit>();
    CodeEditor reference;
    bare->setFont(reference.font());
    return bare;
}

void open(QPlainTextEdit &widget, const QString &text)
{
    widget.resize(900, 700);
    widget.show();
    widget.setFocus();
    widget.setPlainText(text);
}

void BM_Open(benchmark::State &state, bool editor)
{
    const QString &text = documentText(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<QPlainTextEdit> widget = makeWidget(editor);
        const double start = threadSeconds();
        open(*widget, text);
        settle();
        state.SetIterationTime(threadSeconds() - start);
    }
    state.SetLabel(documentLabel(int(state.range(0))));
}

// A character typed after a call in the middle of the document, then taken back: every iteration
// is one of the two key presses. An x opens completion with the catalogue's names whose initials
// hold it; a 计 with the document's functions 计算总和… (one in 14 lines), all of them; a blank
// opens none, which leaves the editor's own upkeep of its text.
void BM_Keystroke(benchmark::State &state, bool editor, const QString &typed)
{
    const QString &text = documentText(int(state.range(0)));
    std::unique_ptr<QPlainTextEdit> widget = makeWidget(editor);
    open(*widget, text);
    placeCaretMidway(*widget);
    settle();
    // The first pair of key presses after opening also gathers the outline's lists (the
    // outline reads its blocks while the text rests): timed on its own, as "first_ms".
    const double first = threadSeconds();
    sendKey(*widget, Qt::Key_unknown, typed);
    settle();
    state.counters["first_ms"] = (threadSeconds() - first) * 1e3;
    sendKey(*widget, Qt::Key_Backspace, QString());
    settle();
    bool inserted = false;
    for (auto _ : state) {
        const double start = threadSeconds();
        if (inserted)
            sendKey(*widget, Qt::Key_Backspace, QString());
        else
            sendKey(*widget, Qt::Key_unknown, typed);
        inserted = !inserted;
        settle();
        state.SetIterationTime(threadSeconds() - start);
    }
    if (widget->document()->characterCount() - 1 != text.size() + (inserted ? 1 : 0))
        state.SkipWithError("the keystrokes did not reach the document");
    state.SetLabel(documentLabel(int(state.range(0))));
}

// Per benchmark the bare widget's rows first, then the editor's, each document in turn.
const bool registered = [] {
    for (const bool editor : {false, true}) {
        const std::string widget = editor ? "/editor" : "/bare";
        benchmark::RegisterBenchmark(("BM_Open" + widget).c_str(), BM_Open, editor)
            ->Arg(Lines20k)
            ->Arg(Lines100k)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    const std::pair<const char *, QString> keys[] = {
        {"BM_Keystroke", QStringLiteral("x")},
        {"BM_KeystrokeAlikeNames", QStringLiteral("计")},
        {"BM_KeystrokeNoCompletion", QStringLiteral(" ")},
    };
    for (const auto &key : keys) {
        for (const bool editor : {false, true}) {
            const std::string widget = editor ? "/editor" : "/bare";
            benchmark::RegisterBenchmark((key.first + widget).c_str(), BM_Keystroke, editor,
                                         key.second)
                ->Arg(Lines20k)
                ->Arg(Lines100k)
                ->Arg(FiveMegabytes)
                ->UseManualTime()
                ->Iterations(16)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
