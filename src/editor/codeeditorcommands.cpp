// The right-click menu, the two line commands and the reaction to text committed by an input
// method.

#include "codeeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTimer>

namespace {

// Removes the first "//" of the block and one blank after it.
void uncommentBlock(QTextCursor &cursor, const QTextBlock &block)
{
    const QString text = block.text();
    const int at = text.indexOf(QLatin1String("//"));
    if (at < 0)
        return;
    const int length = text.mid(at, 3) == QLatin1String("// ") ? 3 : 2;
    cursor.setPosition(block.position() + at);
    cursor.setPosition(block.position() + at + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void commentBlock(QTextCursor &cursor, const QTextBlock &block)
{
    cursor.setPosition(block.position());
    cursor.insertText(QStringLiteral("// "));
}

} // namespace

QKeySequence CodeEditor::replaceShortcut()
{
    const QKeySequence platform(QKeySequence::Replace);
    return platform.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_H) : platform;
}

QMenu *CodeEditor::buildContextMenu()
{
    auto *menu = new QMenu(this);
    const bool hasSelection = textCursor().hasSelection();
    const auto add
        = [menu](const QString &text, const QKeySequence &shortcut, bool enabled, auto &&slot) {
              QAction *action = menu->addAction(text);
              action->setShortcut(shortcut);
              action->setEnabled(enabled);
              QObject::connect(action, &QAction::triggered, menu, slot);
              return action;
          };
    add(QStringLiteral("撤销(&U)"), QKeySequence::Undo, document()->isUndoAvailable(),
        [this] { undo(); });
    add(QStringLiteral("重做(&R)"), QKeySequence::Redo, document()->isRedoAvailable(),
        [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("剪切(&T)"), QKeySequence::Cut, hasSelection, [this] { cut(); });
    add(QStringLiteral("复制(&C)"), QKeySequence::Copy, hasSelection, [this] { copy(); });
    add(QStringLiteral("粘贴(&P)"), QKeySequence::Paste,
        !QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty(), [this] { paste(); });
    add(QStringLiteral("删除(&D)"), QKeySequence::Delete, hasSelection, [this] {
        QTextCursor cursor = textCursor();
        if (cursor.hasSelection())
            cursor.removeSelectedText();
    });
    menu->addSeparator();
    add(QStringLiteral("全选(&A)"), QKeySequence::SelectAll, !document()->isEmpty(),
        [this] { selectAll(); });
    menu->addSeparator();
    add(QStringLiteral("查找(&F)..."), QKeySequence::Find, true, [this] { emit findRequested(); });
    add(QStringLiteral("替换(&H)..."), replaceShortcut(), true,
        [this] { emit replaceRequested(); });
    menu->addSeparator();
    add(QStringLiteral("单行注释(&/)"), QKeySequence(QStringLiteral("Ctrl+/")), true,
        [this] { toggleLineComment(); });
    add(QStringLiteral("多行注释(&B)"), QKeySequence(QStringLiteral("Ctrl+Shift+/")), true,
        [this] { toggleLineComment(); });
    menu->addSeparator();
    add(QStringLiteral("切换书签(&M)"), QKeySequence(QStringLiteral("Ctrl+F2")), true,
        [this] { toggleBookmark(); });
    return menu;
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu();
    menu->exec(event->globalPos());
    delete menu;
}

void CodeEditor::toggleLineComment()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (!cursor.hasSelection()) {
        const QTextBlock block = cursor.block();
        QTextCursor edit(document());
        if (block.text().trimmed().startsWith(QLatin1String("//")))
            uncommentBlock(edit, block);
        else
            commentBlock(edit, block);
        cursor.endEditBlock();
        return;
    }
    const int startPosition = cursor.selectionStart();
    const int endPosition = cursor.selectionEnd();
    const int first = document()->findBlock(startPosition).blockNumber();
    int last = document()->findBlock(endPosition).blockNumber();
    if (last > first && document()->findBlockByNumber(last).position() == endPosition)
        --last;

    bool anyNonEmpty = false;
    bool allCommented = true;
    for (int number = first; number <= last; ++number) {
        const QString trimmed = document()->findBlockByNumber(number).text().trimmed();
        if (trimmed.isEmpty())
            continue;
        anyNonEmpty = true;
        allCommented = allCommented && trimmed.startsWith(QLatin1String("//"));
    }
    const bool commented = anyNonEmpty && allCommented;
    QTextCursor edit(document());
    for (int number = first; number <= last; ++number) {
        const QTextBlock block = document()->findBlockByNumber(number);
        if (block.text().trimmed().isEmpty())
            continue;
        if (commented)
            uncommentBlock(edit, block);
        else
            commentBlock(edit, block);
    }
    cursor.endEditBlock();
    const QTextBlock firstBlock = document()->findBlockByNumber(first);
    const QTextBlock lastBlock = document()->findBlockByNumber(last);
    QTextCursor selection(firstBlock);
    selection.setPosition(lastBlock.position() + lastBlock.text().size(), QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

void CodeEditor::duplicateLine()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (!cursor.hasSelection()) {
        QTextCursor line = cursor;
        line.movePosition(QTextCursor::StartOfBlock);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const QString text = line.selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
        line.clearSelection();
        line.movePosition(QTextCursor::EndOfBlock);
        line.insertBlock();
        line.insertText(text);
    } else {
        const int from = qMin(cursor.anchor(), cursor.position());
        const int to = qMax(cursor.anchor(), cursor.position());
        const QString text = toPlainText().mid(from, to - from);
        QTextCursor insert(document());
        insert.setPosition(to);
        insert.insertText(QLatin1Char('\n') + text);
    }
    cursor.endEditBlock();
}

void CodeEditor::inputMethodEvent(QInputMethodEvent *event)
{
    QPlainTextEdit::inputMethodEvent(event);
    if (!event->commitString().isEmpty())
        QTimer::singleShot(10, Qt::PreciseTimer, this, &CodeEditor::updateCompletions);
}
