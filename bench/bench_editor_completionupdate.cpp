// The completion update of one keystroke when tens of thousands of the document's and the
// project's names match what is typed: the pop-up's labels are gathered in passes linear in the
// names, with what does not depend on the typed word kept from keystroke to keystroke. The time
// is the GUI thread's CPU time of the key press until the pop-up has been laid out and painted
// (the backspace that takes it back is not timed); "goal_ms" is one frame (16.7 ms), "ratio"
// ours over it.

#include "codeeditor.h"
#include "threadclock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "widgetbenchmain.h"

namespace {

constexpr double frameMs = 1000.0 / 60.0;

void typeText(CodeEditor &editor, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
}

void backspace(CodeEditor &editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&editor, &press);
}

// `names` globals, locals, functions and project names, a quarter each, all beginning with 计;
// a key press of 计 on an empty line of 主函数 lists every one of them. The document declares the
// first three (the editor reads its own lists from the text on every keystroke), the project
// the last.
void BM_CompletionOfManyMatchingNames(benchmark::State &state)
{
    const int names = int(state.range(0));
    QString text;
    QString locals;
    for (int i = 0; i < names / 4; ++i) {
        text += QStringLiteral("整数 计数%1\n函数 计算%1() {\n}\n").arg(i);
        locals += QStringLiteral("    整数 计量%1\n").arg(i);
    }
    text += QStringLiteral("函数 主函数() {\n") + locals + QStringLiteral("    \n}\n");
    CodeEditor editor;
    editor.resize(900, 700);
    editor.show();
    editor.setPlainText(text);
    for (int i = 0; i < names / 4; ++i)
        editor.projectGlobalNames << QStringLiteral("计划%1").arg(i);
    QTextCursor cursor(editor.document()->findBlockByNumber(editor.document()->blockCount() - 3));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    // The text at rest: the symbol scan that follows a pause has read it.
    while (editor.symbolScanTimer->isActive())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        typeText(editor, QStringLiteral("计"));
        QApplication::processEvents();
        const double seconds = threadSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
        // A pop-up that did not open, or left names out, would be timed as a fast keystroke.
        QAbstractItemView *popup = editor.completer->popup();
        rows = popup->isVisible() ? popup->model()->rowCount() : 0;
        if (rows < names) {
            state.SkipWithError("the pop-up does not list every matching name");
            break;
        }
        backspace(editor);
        QApplication::processEvents();
    }
    const double ours = total * 1e3 / double(qMax<qint64>(1, state.iterations()));
    state.counters["names"] = names;
    state.counters["rows"] = rows;
    state.counters["ours_ms"] = ours;
    state.counters["goal_ms"] = frameMs;
    state.counters["ratio"] = ours / frameMs;
}
BENCHMARK(BM_CompletionOfManyMatchingNames)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
