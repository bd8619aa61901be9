// The grey inline suggestion right of the caret, the command the caret is on or inside, and the
// warning for a declaration that names a keyword.

#include "codeeditor.h"

#include "autocompleter.h"
#include "completiondelegate.h"
#include "linescan.h"
#include "namecatalogue.h"
#include "pinyininitials.h"
#include "prompts.h"
#include "rawstrings.h"
#include "sourcetext.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTextBlock>
#include <QTimer>

namespace {

bool isCommandWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch.unicode() > 0x7F;
}

bool isQuoteChar(QChar ch)
{
    return ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QChar(0xFF07);
}

const char16_t *const controlTypeWordTable[] = {
    u"列表视图", u"树形视图", u"超级文本框", u"富文本框",   u"多行文本框", u"文本框",
    u"下拉框",   u"列表框",   u"复选框",     u"单选框",     u"进度条",     u"滑块",
    u"分组框",   u"选项卡",   u"日期选择器", u"时间选择器", u"月历",       u"定时器",
    u"图片框",   u"画板",     u"按钮",       u"标签",       u"窗口",       u"主窗口",
};

} // namespace

QString controlTypeOfName(const QString &name)
{
    static const QStringList words = wordList(controlTypeWordTable);
    for (const QString &word : words) {
        if (name.startsWith(word))
            return word;
    }
    return QString();
}

void CodeEditor::updateInlineSuggestion()
{
    if (!inlineSuggestionLabel || !completer)
        return;
    if (completer->popup()->isVisible() || textCursor().hasSelection()) {
        clearInlineSuggestion();
        return;
    }
    const QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int p = cursor.positionInBlock();
    if (cursor.blockNumber() == dismissedSuggestionBlock && p == dismissedSuggestionColumn
        && line == dismissedSuggestionLine) {
        clearInlineSuggestion();
        return;
    }
    dismissedSuggestionBlock = -1;
    if (isInsideRawString(line, p) || hasLineComment(line.left(p))) {
        clearInlineSuggestion();
        return;
    }
    int start = p;
    while (start > 0 && isCompletionWordChar(line.at(start - 1)))
        --start;
    const QString prefix = line.mid(start, p - start);
    auto *model = qobject_cast<QStringListModel *>(completer->model());
    if (prefix.isEmpty() || !model || model->stringList().isEmpty()) {
        clearInlineSuggestion();
        return;
    }
    const QStringList labels = model->stringList();
    QString text;
    QString replacement;
    int replaceLength = 0;
    for (const QString &label : labels) {
        const QString name = completionLabelName(label);
        if (name.size() > prefix.size() && name.startsWith(prefix, Qt::CaseInsensitive)) {
            text = name.mid(prefix.size());
            break;
        }
    }
    if (text.isEmpty() && isAsciiLetterWord(prefix)) {
        for (const QString &label : labels) {
            const QString name = completionLabelName(label);
            if (name.isEmpty())
                continue;
            if (matchesPinyinInitials(prefix, name)
                || pinyinInitials(name).startsWith(prefix, Qt::CaseInsensitive)) {
                text = name;
                replacement = name;
                replaceLength = prefix.size();
                break;
            }
        }
    }
    if (text.isEmpty()) {
        clearInlineSuggestion();
        return;
    }
    inlineSuggestionText = text;
    inlineSuggestionReplaceLength = replaceLength;
    inlineSuggestionReplacement = replacement;
    inlineSuggestionAnchor = cursor.position();
    inlineSuggestionPrefix = prefix;
    inlineSuggestionLabel->setFont(font());
    inlineSuggestionLabel->setText(text);
    inlineSuggestionLabel->adjustSize();
    const QRect caret = cursorRect();
    inlineSuggestionLabel->move(caret.left() + qMax(caret.width(), 1), caret.top());
    inlineSuggestionLabel->show();
    inlineSuggestionLabel->raise();
}

bool CodeEditor::acceptInlineSuggestion()
{
    if (inlineSuggestionText.isEmpty())
        return false;
    // The suggestion belongs to the place where it was computed: the caret and the typed prefix
    // must still be there, else accepting would change text elsewhere.
    QTextCursor cursor = textCursor();
    const QString left = cursor.block().text().left(cursor.positionInBlock());
    if (cursor.hasSelection() || cursor.position() != inlineSuggestionAnchor
        || !left.endsWith(inlineSuggestionPrefix)) {
        clearInlineSuggestion();
        return false;
    }
    acceptingInlineSuggestion = true;
    if (inlineSuggestionReplaceLength > 0) {
        for (int i = 0; i < inlineSuggestionReplaceLength; ++i)
            cursor.deletePreviousChar();
        cursor.insertText(inlineSuggestionReplacement);
    } else {
        cursor.insertText(inlineSuggestionText);
    }
    setTextCursor(cursor);
    acceptingInlineSuggestion = false;
    clearInlineSuggestion();
    return true;
}

QString CodeEditor::commandNameAtCursor() const
{
    const QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    const int p = cursor.positionInBlock();
    int s = p;
    while (s > 0 && isCommandWordChar(line.at(s - 1)))
        --s;
    int e = p;
    while (e < line.size() && isCommandWordChar(line.at(e)))
        ++e;
    const QString word = line.mid(s, e - s);

    const auto objectBefore = [&line](int dot) {
        int begin = dot;
        while (begin > 0 && isCommandWordChar(line.at(begin - 1)))
            --begin;
        return line.mid(begin, dot - begin);
    };
    const auto typeOf = [this](const QString &object) {
        QString type = controlTypeOfName(object);
        if (type.isEmpty() && autoCompleter)
            type = autoCompleter->symbolTypeOf(object);
        return type;
    };
    const auto qualified = [&](const QString &name, int nameStart) {
        if (nameStart > 0 && line.at(nameStart - 1) == QLatin1Char('.')) {
            const QString object = objectBefore(nameStart - 1);
            if (!object.isEmpty()) {
                const QString type = typeOf(object);
                if (!type.isEmpty())
                    return type + QLatin1Char('.') + name;
            }
        }
        return name;
    };

    int after = e;
    while (after < line.size() && line.at(after).isSpace())
        ++after;
    if (after < line.size()
        && (line.at(after) == QLatin1Char('(') || line.at(after) == QChar(0xFF08)))
        return qualified(word, s);

    // The innermost call still open left of the caret.
    int quotes = 0;
    for (int i = 0; i < p; ++i) {
        if (isQuoteChar(line.at(i)) && (i == 0 || line.at(i - 1) != QLatin1Char('\\')))
            ++quotes;
    }
    const int open = openCallBefore(line.left(p), true, quotes % 2 == 1);
    if (open < 0)
        return word;
    int nameEnd = open;
    while (nameEnd > 0 && line.at(nameEnd - 1).isSpace())
        --nameEnd;
    int nameStart = nameEnd;
    while (nameStart > 0 && isCommandWordChar(line.at(nameStart - 1)))
        --nameStart;
    const QString call = line.mid(nameStart, nameEnd - nameStart);
    if (call.isEmpty())
        return word;
    return qualified(call, nameStart);
}

bool CodeEditor::checkVariableName(int blockNumber, bool showWarning)
{
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid())
        return false;
    const QString text = block.text();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")))
        return false;
    static const QRegularExpression declaration(QStringLiteral(
        "^\\s*(变量|整数|长整数|小数|单浮点|双浮点|文本|逻辑|数组|二维数组|三维数组|字节集|通用|"
        "HTTP类|JSON类|TCP类|UDP类|WebSocket类|对象类|定时器类)\\s+([\\w\\x{4e00}-\\x{9fff}]+)"));
    const QRegularExpressionMatch match = declaration.match(text);
    if (!match.hasMatch())
        return false;
    const QString name = match.captured(2);
    if (!languageKeywords().contains(name))
        return false;
    if (showWarning) {
        const QString message = QStringLiteral("“%1” 是关键字，不可以作为变量名使用。").arg(name);
        if (blockNumber != lastNameWarningLine || message != lastNameWarningText) {
            // Remembered now, so that the same line warns once even before the box is shown.
            lastNameWarningLine = blockNumber;
            lastNameWarningText = message;
            // Asked after the caller's handler has returned: a modal box inside cursor or key
            // handling would run the deferred normaliser and live check inside that handler.
            QTimer::singleShot(0, this, [this, message] {
                ZQ::MessageBoxRequest request;
                request.icon = QMessageBox::Warning;
                request.title = QStringLiteral("变量名无效");
                request.text = message;
                request.buttons = QMessageBox::Ok;
                ZQ::prompts().messageBox(this, request);
            });
        }
    }
    return true;
}
