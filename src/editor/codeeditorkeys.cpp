// The editor's own key handling: the keys of the open completion pop-up and of the inline
// suggestion, undo and redo, the duplicate-line shortcut, Backspace over indentation, Tab and
// Shift+Tab, Return with its snippets and indentation, F1, and the automatic pairs.

#include "codeeditor.h"

#include "syntaxhighlighter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTimer>

namespace {

QString spaces(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

int indentationWidth(const QString &line, int tabWidth)
{
    int width = 0;
    for (const QChar ch : line) {
        if (ch == QLatin1Char(' '))
            width += 1;
        else if (ch == QLatin1Char('\t'))
            width += tabWidth;
        else
            break;
    }
    return width;
}

// One row of the Tab snippets: the trigger words, the template with its fill (0 = S(I),
// 1 = S(I+U), 2 = S(I+2U) for %1 %2 %3), and the word selected afterwards (its offset and
// length; a negative offset leaves the caret after the text).
struct TabSnippet
{
    std::initializer_list<const char16_t *> triggers;
    const char16_t *text;
    std::initializer_list<int> fill;
    int selectOffset;
    int selectLength;
};

const TabSnippet tabSnippets[] = {
    {{u"函数"}, u"函数 函数名(整数 参数1, 整数 参数2) 整数 {\n%1返回(0)\n%2}", {1, 0}, 3, 3},
    {{u"过程", u"子程序"}, u"函数 过程名() {\n%1\n%2}", {1, 0}, 3, 3},
    {{u"如果", u"如果否则"}, u"如果 (条件) {\n%1\n%2} 否则 {\n%1\n%2}", {1, 0}, 4, 2},
    {{u"否则"}, u"否则 {\n%1\n%2}", {1, 0}, -1, 0},
    {{u"否则如果"}, u"否则如果 (条件) {\n%1\n%2}", {1, 0}, 6, 2},
    {{u"循环", u"计次循环"}, u"整数 计数 = 0\n%2循环(10, 计数) {\n%1\n%2}", {1, 0}, 3, 2},
    {{u"当"}, u"当 (条件) {\n%1\n%2}", {1, 0}, 3, 2},
    {{u"遍历"},
     u"整数 索引 = 0\n%2通用 元素 = \"\"\n%2遍历(数组名, 索引, 元素) {\n%1\n%2}",
     {1, 0},
     -1,
     0},
    {{u"选择"},
     u"选择 (变量) {\n%1\"值1\": {\n%2// 代码\n%1}\n%1\"#\": {\n%2// 默认代码\n%1}\n%3}",
     {1, 2, 0},
     4,
     2},
    {{u"类"}, u"类 类名 {\n%1公开:\n%2// 公开成员\n%1私有:\n%2// 私有成员\n%3}", {1, 2, 0}, 2, 2},
    {{u"整数"}, u"整数 变量名 = 0", {}, 3, 3},
    {{u"小数"}, u"小数 变量名 = 0.0", {}, 3, 3},
    {{u"文本"}, u"文本 变量名 = \"\"", {}, 3, 3},
    {{u"逻辑"}, u"逻辑 变量名 = 真", {}, 3, 3},
    {{u"数组"}, u"数组 数组名[] = []", {}, 3, 3},
    {{u"变量"}, u"变量 变量名 = 值", {}, 3, 3},
    {{u"返回"}, u"返回 值", {}, 3, 1},
    {{u"跳出"}, u"跳出", {}, -1, 0},
    {{u"继续"}, u"继续", {}, -1, 0},
    {{u"弹窗"}, u"弹窗(\"内容\")", {}, 4, 2},
    {{u"输出"}, u"输出(内容)", {}, 3, 2},
    {{u"信息框"}, u"信息框(\"标题\", \"内容\", #信息)", {}, 5, 2},
};

// The Enter snippets: the trimmed line, the template (%1 = S(I), %2 = S(I+U), %3 = S(I+2U)),
// and where the caret goes: the line (0 or 1) and offset of a selection of `length` characters
// (0: a bare caret there).
struct EnterSnippet
{
    const char16_t *line;
    const char16_t *text;
    int caretLine;
    const char16_t *anchor; // the text the caret goes to, searched in that line
    int anchorSkip; // characters of the anchor before the caret
    int length;
};

const EnterSnippet enterSnippets[] = {
    {u"如果", u"%1如果 () {\n%2\n%1} 否则 {\n%2\n%1}", 0, u"()", 1, 0},
    {u"否则如果", u"%1否则如果 () {\n%2\n%1}", 0, u"()", 1, 0},
    {u"循环", u"%1循环 (10, i) {\n%2\n%1}", 0, u"10", 0, 2},
    {u"计次循环", u"%1整数 计数 = 0\n%1循环(10, 计数) {\n%2输出(计数)\n%1}", 1, u"10", 0, 2},
    {u"遍历", u"%1遍历 (数组名, i, 元素) {\n%2\n%1}", 0, u"数组名", 0, 3},
    {u"选择", u"%1选择 () {\n%2\"值1\": {\n%3\n%2}\n%2\"#\": {\n%3\n%2}\n%1}", 0, u"()", 1, 0},
    {u"函数", u"%1函数 名称() {\n%2\n%1}", 0, u"名称", 0, 2},
    {u"类", u"%1类 名称 {\n%2公开:\n%3\n%2私有:\n%3\n%1}", 0, u"名称", 0, 2},
};

bool isSnippetTrigger(const QString &word)
{
    for (const TabSnippet &row : tabSnippets) {
        for (const char16_t *trigger : row.triggers) {
            if (word == QString::fromUtf16(trigger))
                return true;
        }
    }
    return false;
}

QString wordUnderCaret(const QTextCursor &caret)
{
    QTextCursor copy = caret;
    copy.select(QTextCursor::WordUnderCursor);
    return copy.selectedText();
}

// A code point Tab may insert: a Unicode scalar value that is no C0 control other than tab and
// line feed.
bool isInsertableCodePoint(uint code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A;
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

} // namespace

// The lines from the selection start to the selection end (the end's line counts also when the
// selection ends at its very start), as first and last block numbers.
static void selectedLineRange(const QTextCursor &cursor, int *first, int *last)
{
    const QTextDocument *document = cursor.document();
    *first = document->findBlock(cursor.selectionStart()).blockNumber();
    *last = document->findBlock(cursor.selectionEnd()).blockNumber();
}

static void selectLines(CodeEditor *editor, int first, int last)
{
    const QTextDocument *document = editor->document();
    const QTextBlock firstBlock = document->findBlockByNumber(first);
    const QTextBlock lastBlock = document->findBlockByNumber(last);
    QTextCursor cursor(firstBlock);
    cursor.setPosition(lastBlock.position() + lastBlock.text().size(), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool popupOpen = completer && completer->popup()->isVisible();

    if (popupOpen) {
        if (key == Qt::Key_Escape || key == Qt::Key_Backtab) {
            event->ignore();
            return;
        }
        if (key == Qt::Key_Tab) {
            if (isSnippetTrigger(wordUnderCaret(textCursor()))) {
                hideCompletions();
            } else {
                event->setAccepted(acceptCurrentCompletion());
                return;
            }
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->setAccepted(acceptCurrentCompletion());
            return;
        }
    }

    const bool suggestionHeld
        = !inlineSuggestionText.isEmpty() && completer && !completer->popup()->isVisible();
    if (suggestionHeld) {
        if (key == Qt::Key_Right && modifiers == Qt::ControlModifier) {
            acceptInlineSuggestion();
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            clearInlineSuggestion();
            inlineSuggestionTimer->stop();
            const QTextCursor caret = textCursor();
            dismissedSuggestionBlock = caret.blockNumber();
            dismissedSuggestionColumn = caret.positionInBlock();
            dismissedSuggestionLine = caret.block().text();
            event->accept();
            return;
        }
    }

    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        undoRedoInProgress = true;
        QPlainTextEdit::keyPressEvent(event);
        undoRedoInProgress = false;
        lastCursorLine = textCursor().blockNumber();
        return;
    }

    if (key == Qt::Key_D && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        duplicateLine();
        clearInlineSuggestion();
        event->accept();
        return;
    }

    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int column = cursor.positionInBlock();
    const QString left = line.left(column);

    if (key == Qt::Key_Backspace && modifiers == Qt::NoModifier && !cursor.hasSelection()
        && column > 0) {
        int n = 0;
        const int look = qMin(tabWidth, column);
        while (n < look && left.at(column - 1 - n) == QLatin1Char(' '))
            ++n;
        if (n >= 2 && (left.trimmed().isEmpty() || n == tabWidth)) {
            cursor.beginEditBlock();
            for (int i = 0; i < n; ++i)
                cursor.deletePreviousChar();
            cursor.endEditBlock();
            setTextCursor(cursor);
            event->accept();
            return;
        }
    }

    if (key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier)) {
        if (suggestionHeld && !cursor.hasSelection()) {
            // A suggestion that no longer belongs to the caret place is dropped; the Tab then
            // does what it does without one.
            if (acceptInlineSuggestion()) {
                event->accept();
                return;
            }
        }
        if (cursor.hasSelection())
            indentSelectedLines();
        else
            tabAtCaret();
        event->accept();
        return;
    }

    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))) {
        unindentLines();
        event->accept();
        return;
    }

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        returnPressed();
        event->accept();
        return;
    }

    if (key == Qt::Key_Escape)
        hideParamHint();

    if (key == Qt::Key_F1) {
        const QString name = commandNameAtCursor();
        if (!name.isEmpty()) {
            emit commandAtCursor(name);
            emit commandHelpRequested(name);
        }
        event->accept();
        return;
    }

    typeCharacter(event);
}

void CodeEditor::indentSelectedLines()
{
    int first = 0;
    int last = 0;
    selectedLineRange(textCursor(), &first, &last);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (int number = first; number <= last; ++number) {
        cursor.setPosition(document()->findBlockByNumber(number).position());
        cursor.insertText(spaces(tabWidth));
    }
    cursor.endEditBlock();
    selectLines(this, first, last);
}

void CodeEditor::unindentLines()
{
    int first = 0;
    int last = 0;
    selectedLineRange(textCursor(), &first, &last);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (int number = first; number <= last; ++number) {
        const QTextBlock block = document()->findBlockByNumber(number);
        const QString text = block.text();
        int remove = 0;
        if (text.startsWith(QLatin1Char('\t'))) {
            remove = 1;
        } else {
            while (remove < tabWidth && remove < text.size() && text.at(remove) == QLatin1Char(' '))
                ++remove;
        }
        if (remove == 0)
            continue;
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + remove, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    selectLines(this, first, last);
}

void CodeEditor::tabAtCaret()
{
    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int column = cursor.positionInBlock();
    const QString left = line.left(column);
    const int indent = indentationWidth(line, tabWidth);
    if (left.trimmed().isEmpty()) {
        cursor.insertText(spaces(tabWidth));
        setTextCursor(cursor);
        return;
    }

    int digitsStart = column;
    while (digitsStart > 0 && left.at(digitsStart - 1).isDigit())
        --digitsStart;
    if (digitsStart < column && digitsStart > 0 && left.at(digitsStart - 1) == QLatin1Char('#')) {
        const QString digits = left.mid(digitsStart, column - digitsStart);
        bool ok = false;
        const uint code = digits.toUInt(&ok, 10);
        bool asciiDigits = true;
        for (const QChar ch : digits)
            asciiDigits = asciiDigits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (ok && asciiDigits && code >= 1 && isInsertableCodePoint(code)) {
            QTextCursor code_cursor = cursor;
            code_cursor.setPosition(cursor.block().position() + digitsStart - 1);
            code_cursor.setPosition(cursor.position(), QTextCursor::KeepAnchor);
            const char32_t scalar = code;
            code_cursor.insertText(QString::fromUcs4(&scalar, 1));
            setTextCursor(code_cursor);
            return;
        }
    }

    QTextCursor word = cursor;
    word.select(QTextCursor::WordUnderCursor);
    const QString text = word.selectedText();
    for (const TabSnippet &row : tabSnippets) {
        bool matches = false;
        for (const char16_t *trigger : row.triggers)
            matches = matches || text == QString::fromUtf16(trigger);
        if (!matches)
            continue;
        QString snippet = QString::fromUtf16(row.text);
        for (const int level : row.fill)
            snippet = snippet.arg(spaces(indent + level * tabWidth));
        const int p = word.selectionStart();
        word.removeSelectedText();
        word.insertText(snippet);
        if (row.selectOffset >= 0) {
            QTextCursor select(document());
            select.setPosition(p + row.selectOffset);
            select.setPosition(p + row.selectOffset + row.selectLength, QTextCursor::KeepAnchor);
            setTextCursor(select);
        }
        return;
    }
    cursor.insertText(spaces(tabWidth));
    setTextCursor(cursor);
}

void CodeEditor::returnPressed()
{
    QTimer::singleShot(0, this, &CodeEditor::runSyntaxCheck);
    const int block = textCursor().blockNumber();
    checkVariableName(block, true);
    normalizeLine(block, false);
    if (paramHintLabel)
        paramHintLabel->hide();

    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const QString trimmed = line.trimmed();
    const int indent = indentationWidth(line, tabWidth);
    for (const EnterSnippet &row : enterSnippets) {
        if (trimmed != QString::fromUtf16(row.line))
            continue;
        const QString text = QString::fromUtf16(row.text).arg(
            spaces(indent), spaces(indent + tabWidth), spaces(indent + 2 * tabWidth));
        const int start = cursor.block().position();
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        const QStringList lines = text.split(QLatin1Char('\n'));
        int lineStart = start;
        for (int i = 0; i < row.caretLine; ++i)
            lineStart += lines.at(i).size() + 1;
        const int at = lineStart + lines.at(row.caretLine).indexOf(QString::fromUtf16(row.anchor))
            + row.anchorSkip;
        cursor.setPosition(at);
        if (row.length > 0)
            cursor.setPosition(at + row.length, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return;
    }
    int n = indent;
    if (trimmed.endsWith(QLatin1Char('{')) || trimmed.endsWith(QLatin1Char(':')))
        n += tabWidth;
    cursor.insertText(QLatin1Char('\n') + spaces(n));
    setTextCursor(cursor);
}

void CodeEditor::typeCharacter(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed == QLatin1String(")") || typed == QStringLiteral("）"))
        hideParamHint();
    if (!typed.isEmpty()) {
        const QChar ch = typed.at(0);
        QTextCursor cursor = textCursor();
        const QString line = cursor.block().text();
        const int column = cursor.positionInBlock();
        int quotes = 0;
        for (int i = 0; i < column; ++i) {
            if (line.at(i) == QLatin1Char('"') && !(i > 0 && line.at(i - 1) == QLatin1Char('\\')))
                ++quotes;
        }
        const bool inString = quotes % 2 == 1;
        const bool inComment = highlighter && highlighter->isInComment(cursor.position());
        static const QString openers = QStringLiteral("([{\"");
        static const QString closers = QStringLiteral(")]}\"");
        const int pair = openers.indexOf(ch);
        if (!inString && !inComment && pair >= 0) {
            cursor.insertText(QString(ch) + closers.at(pair));
            cursor.movePosition(QTextCursor::Left);
            setTextCursor(cursor);
            if (ch == QLatin1Char('('))
                updateParamHint();
            return;
        }
        if (column < line.size()) {
            const QChar next = line.at(column);
            const bool closer
                = (ch == QLatin1Char(')') || ch == QLatin1Char(']') || ch == QLatin1Char('}'))
                && next == ch;
            const bool quote = ch == QLatin1Char('"') && next == QLatin1Char('"') && inString;
            if (closer || quote) {
                cursor.clearSelection();
                cursor.movePosition(QTextCursor::Right);
                setTextCursor(cursor);
                if (ch == QLatin1Char(')'))
                    hideParamHint();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    // A modifier pressed alone changes nothing: refreshing here would open the pop-up over a held
    // inline suggestion just before the Right of Ctrl+Right arrives, so it could never be taken.
    const int key = event->key();
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr)
        return;
    if (typed == QLatin1String(",") || typed == QStringLiteral("，") || typed == QLatin1String("(")
        || typed == QStringLiteral("（"))
        updateParamHint();
    updateCompletions();
}

void CodeEditor::hideParamHint()
{
    if (paramHintLabel)
        paramHintLabel->hide();
}
