// The completion update of one keystroke when tens of thousands of the document's and the
// project's names match what is typed: the pop-up's labels are gathered in passes linear in the
// names, so the update stays within a frame. The time is the GUI thread's CPU time of the key
// press until the pop-up has been laid out and painted (the backspace that takes it back is not
// timed); "goal_ms" is one frame (16.7 ms), "ratio" ours over it.

#include "codeeditor.h"
#include "threadclock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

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
// a key press of 计 on an empty line lists every one of them.
void BM_CompletionOfManyMatchingNames(benchmark::State &state)
{
    const int names = int(state.range(0));
    CodeEditor editor;
    editor.resize(900, 700);
    editor.show();
    editor.setPlainText(QStringLiteral("函数 主函数() {\n    \n}\n"));
    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    QApplication::processEvents();
    QStringList locals;
    for (int i = 0; i < names / 4; ++i) {
        editor.globalVariables << QStringLiteral("计数%1").arg(i);
        locals << QStringLiteral("计量%1").arg(i);
        editor.userFunctionNames << QStringLiteral("计算%1").arg(i);
        editor.projectGlobalNames << QStringLiteral("计划%1").arg(i);
    }
    editor.functionLocals.insert(QStringLiteral("主函数"), locals);
    double total = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        typeText(editor, QStringLiteral("计"));
        QApplication::processEvents();
        const double seconds = threadSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
        backspace(editor);
        QApplication::processEvents();
    }
    state.counters["names"] = names;
    state.counters["goal_ms"] = frameMs;
    state.counters["ratio"] = total * 1e3 / double(state.iterations()) / frameMs;
}
BENCHMARK(BM_CompletionOfManyMatchingNames)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
