// The editor's colouring and caret handling on a large file: highlighting a 20,000-line Z++
// document from scratch, and one keystroke in its middle (the re-highlight of the touched line
// and the caret refresh: current line, bracket pair, occurrences of a selected word).

#include "codeeditor.h"
#include "editorbenchdocument.h"
#include "syntaxhighlighter.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <benchmark/benchmark.h>

namespace {

void openLargeDocument(CodeEditor &editor)
{
    editor.resize(900, 700);
    editor.show();
    editor.setPlainText(largeDocument());
}

// Moves the caret between two positions, two caret refreshes per iteration.
void alternateCaret(benchmark::State &state, CodeEditor &editor, int first, int second)
{
    for (auto _ : state) {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(first);
        editor.setTextCursor(cursor);
        cursor.setPosition(second);
        editor.setTextCursor(cursor);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_HighlightWholeDocument(benchmark::State &state)
{
    const QString text = largeDocument();
    for (auto _ : state) {
        QTextDocument document;
        SyntaxHighlighter highlighter(&document);
        document.setPlainText(text);
        // A highlighter given its document colours it on the next turn of the event loop, and
        // edits before that turn are not coloured one by one: without this call nothing would be
        // highlighted here.
        highlighter.rehighlight();
        benchmark::DoNotOptimize(document.lastBlock().userState());
        // A figure for a document left uncoloured would measure nothing.
        int coloured = 0;
        for (QTextBlock block = document.begin(); block.isValid() && coloured < 100;
             block = block.next()) {
            if (!block.layout()->formats().isEmpty())
                ++coloured;
        }
        if (coloured < 100) {
            state.SkipWithError("the highlighter coloured (almost) nothing");
            break;
        }
    }
}
BENCHMARK(BM_HighlightWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed into line 10,002 (a call with a string) of the open document, then taken
// back, as two edits: each costs the re-highlight of that line (and of following lines while their
// state changes) and the caret refresh.
void BM_KeystrokeHighlightAndCaret(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    QTextCursor cursor(editor.document()->findBlockByNumber(10001));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 3);
    editor.setTextCursor(cursor);
    QApplication::processEvents();
    for (auto _ : state) {
        editor.insertPlainText(QStringLiteral("x"));
        editor.textCursor().deletePreviousChar();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeHighlightAndCaret)->Unit(benchmark::kMicrosecond);

// The caret moving onto a bracket whose partner is far away (the function body's braces).
void BM_CaretMoveBracketPair(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    const QTextBlock header = editor.document()->findBlockByNumber(10004 - 10004 % 14 + 1);
    const int open = header.position() + header.text().indexOf(QLatin1Char('{')) + 1;
    const int elsewhere = header.position();
    alternateCaret(state, editor, open, elsewhere);
}
BENCHMARK(BM_CaretMoveBracketPair)->Unit(benchmark::kMicrosecond);

// The worst case of the bracket pair: an opening parenthesis without partner near the middle, so
// that the search walks to the end of the document on every caret move onto it.
void BM_CaretMoveUnmatchedBracket(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    const QTextBlock line = editor.document()->findBlockByNumber(10001);
    QTextCursor insert(line);
    insert.insertText(QStringLiteral("("));
    const int open = line.position() + 1;
    alternateCaret(state, editor, open, open + 4);
}
BENCHMARK(BM_CaretMoveUnmatchedBracket)->Unit(benchmark::kMicrosecond);

// Selecting a word that occurs 4,287 times in the document, then another occurrence of it; each
// refresh marks the occurrences on screen.
void BM_SelectWordWithOccurrences(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    QList<int> words;
    for (const int number : {9999, 10013}) {
        const QTextBlock line = editor.document()->findBlockByNumber(number);
        words.append(line.position() + line.text().indexOf(QStringLiteral("消息")));
    }
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(words.first());
        cursor.setPosition(words.first() + 2, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        state.counters["marks"] = editor.extraSelections().size();
    }
    for (auto _ : state) {
        for (const int word : words) {
            QTextCursor cursor = editor.textCursor();
            cursor.setPosition(word);
            cursor.setPosition(word + 2, QTextCursor::KeepAnchor);
            editor.setTextCursor(cursor);
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SelectWordWithOccurrences)->Unit(benchmark::kMillisecond);

// What completion adds to a key press in the middle of the document: the outline rebuilt from
// the whole text (the text changed) and the comment walk over the earlier lines, through the
// completion update the key handler runs. Compare with BM_KeystrokeHighlightAndCaret.
void BM_KeystrokeWithCompletionUpdate(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    QTextCursor cursor(editor.document()->findBlockByNumber(10002));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    QApplication::processEvents();
    for (auto _ : state) {
        editor.insertPlainText(QStringLiteral("计"));
        QMetaObject::invokeMethod(&editor, "updateCompletions");
        editor.textCursor().deletePreviousChar();
        QMetaObject::invokeMethod(&editor, "updateCompletions");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeWithCompletionUpdate)->Unit(benchmark::kMicrosecond);

// The outline asked for twice on one text (completion, then the live check): the second request
// finds the outline of this text and does no scan.
void BM_OutlineRequestUnchangedText(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    QMetaObject::invokeMethod(&editor, "parseCurrentDocument");
    for (auto _ : state)
        QMetaObject::invokeMethod(&editor, "parseCurrentDocument");
}
BENCHMARK(BM_OutlineRequestUnchangedText)->Unit(benchmark::kMicrosecond);

// The outline rebuilt after each edit, alone.
void BM_OutlineRebuildAfterEdit(benchmark::State &state)
{
    CodeEditor editor;
    openLargeDocument(editor);
    QTextCursor cursor(editor.document()->findBlockByNumber(10002));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("计"));
        QMetaObject::invokeMethod(&editor, "parseCurrentDocument");
        cursor.deletePreviousChar();
        QMetaObject::invokeMethod(&editor, "parseCurrentDocument");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_OutlineRebuildAfterEdit)->Unit(benchmark::kMicrosecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
