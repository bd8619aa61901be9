#include "linenumberarea.h"

#include "codeeditor.h"

#include <QMouseEvent>
#include <QScrollBar>

LineNumberArea::LineNumberArea(CodeEditor *editor)
    : QWidget(editor)
    , editor(editor)
{
    // The editor fills every rectangle it paints here with the gutter's colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize LineNumberArea::sizeHint() const
{
    return QSize(editor->lineNumberAreaWidth(), 0);
}

void LineNumberArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    editor->activateWindow();
    editor->setFocus(Qt::MouseFocusReason);
    // The start of the line clicked (x 0 of the viewport; the gutter shares its y).
    QTextCursor cursor = editor->cursorForPosition(QPoint(0, event->pos().y()));
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    editor->toggleBreakpoint(cursor.blockNumber() + 1);
}

void LineNumberArea::focusInEvent(QFocusEvent *event)
{
    if (!editor) {
        QWidget::focusInEvent(event);
        return;
    }
    editor->setFocus(event->reason());
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    editor->lineNumberAreaPaintEvent(event);
}
