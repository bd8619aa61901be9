// The whole-document format command: every line tidied, then the text re-indented by brace
// depth, as one undo step.

#include "codeeditor.h"

#include "reindent.h"

#include <QTextBlock>

void CodeEditor::formatDocument()
{
    if (normalizeInProgress)
        return;
    QTextDocument *doc = document();
    const QTextCursor caret = textCursor();
    const int caretLine = caret.blockNumber();
    const int caretColumn = caret.positionInBlock();

    // The outline is read once: the names it gives do not change by tidying.
    const QSet<QString> declared = declaredNames();
    // Each rewritten line is an edit of its own, joined to the first one's undo step: the
    // document reports it as a change of that line alone, so only the lines that changed are
    // highlighted and laid out again (one edit block over the whole command would report, and
    // highlight, every line between the first change and the last).
    bool changed = false;

    // One walk over the blocks carries the comment and raw-string state from line to line.
    CommentScan scan;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
        changed = normalizeBlock(block, true, scan, &declared, changed) || changed;

    // The blocks' own texts, not toPlainText(), which would turn no-break spaces into blanks.
    QStringList lines;
    lines.reserve(doc->blockCount());
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
        lines.append(block.text());
    const QString text = lines.join(QLatin1Char('\n'));
    const QString indented = reindentText(text, tabWidth);
    if (indented != text) {
        normalizeInProgress = true;
        const QStringList result = indented.split(QLatin1Char('\n'));
        int n = 0;
        for (QTextBlock block = doc->firstBlock(); block.isValid() && n < result.size();
             block = block.next(), ++n) {
            if (lines.at(n) == result.at(n))
                continue;
            replaceLineText(block, result.at(n), changed);
            changed = true;
        }
        normalizeInProgress = false;
    }
    if (!changed)
        return;

    const QTextBlock block = doc->findBlockByNumber(caretLine);
    if (block.isValid()) {
        QTextCursor restored(block);
        restored.setPosition(block.position() + qMin(caretColumn, block.length() - 1));
        setTextCursor(restored);
    }
}
