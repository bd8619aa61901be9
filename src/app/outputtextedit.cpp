#include "outputtextedit.h"

#include "panelmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

OutputTextEdit::OutputTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setMaximumBlockCount(10000);
    QFont font(QStringLiteral("Consolas"), 10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: #1e1e1e; color: #d4d4d4; "
                                 "selection-background-color: #264f78; selection-color: #ffffff; "
                                 "border: none; }"));
}

OutputTextEdit::~OutputTextEdit() = default;

bool OutputTextEdit::hasFocusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void OutputTextEdit::appendColoredLine(const QString &text, const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text + QLatin1Char('\n'), format);
    if (hasFocusInside()) {
        setTextCursor(end);
        ensureCursorVisible();
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
    // Once more after the layout has caught up with the new line.
    QTimer::singleShot(0, this, [this] { followEnd(); });
}

void OutputTextEdit::followEnd()
{
    if (hasFocusInside()) {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        ensureCursorVisible();
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

void OutputTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const bool selection = textCursor().hasSelection();
    const bool empty = document()->isEmpty();
    QMenu *menu = PanelMenu::create(this);
    PanelMenu::add(menu, QStringLiteral("复制(&C)"), QKeySequence::Copy, selection,
                   [this] { copy(); });
    PanelMenu::add(menu, QStringLiteral("剪切(&T)"), QKeySequence::Cut, !isReadOnly() && selection,
                   [this] { cut(); });
    PanelMenu::add(menu, QStringLiteral("粘贴(&P)"), QKeySequence::Paste, true,
                   [this] { paste(); });
    PanelMenu::add(menu, QStringLiteral("全选(&A)"), QKeySequence::SelectAll, !empty,
                   [this] { selectAll(); });
    menu->addSeparator();
    PanelMenu::add(menu, QStringLiteral("清除(&L)"), QKeySequence(), !empty, [this] { clear(); });
    menu->popup(event->globalPos());
}
