#pragma once

// Steps the editor benchmarks share: the GUI thread's CPU clock, a typed key, the caret placed
// after a call in the middle of a large document.

#include "threadclock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

void sendKey(QWidget &widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// At the end of the first 信息框 line from the middle of the document on.
void placeCaretMidway(QPlainTextEdit &widget)
{
    QTextBlock line = widget.document()->findBlockByNumber(widget.document()->blockCount() / 2);
    while (line.isValid() && !line.text().startsWith(QStringLiteral("        信息框(")))
        line = line.next();
    QTextCursor cursor(line);
    cursor.movePosition(QTextCursor::EndOfBlock);
    widget.setTextCursor(cursor);
}

} // namespace
