// What the completion pop-up offers while the user types, and how an accepted row becomes text.

#include "codeeditor.h"

#include "autocompleter.h"
#include "completiondelegate.h"
#include "linescan.h"
#include "pinyininitials.h"
#include "rawstrings.h"
#include "sourcetext.h"
#include "textviewset.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QTextBlock>

#include <algorithm>

namespace {

// Whether the lines before `block` leave a block comment open: the nearest earlier line that
// holds "/*" or "*/" outside quotes decides (a closing wins over an opening on the same line).
// The quote flags carry over from line to line.
bool earlierLinesOpenBlockComment(const QTextBlock &block)
{
    bool inDouble = false;
    bool inSingle = false;
    for (QTextBlock b = block.previous(); b.isValid(); b = b.previous()) {
        const QString text = b.text();
        bool opened = false;
        bool closed = false;
        for (int i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            const bool escaped = i > 0 && text.at(i - 1) == QLatin1Char('\\');
            if (ch == QLatin1Char('"') && !escaped) {
                inDouble = !inDouble;
                continue;
            }
            if (ch == QLatin1Char('\'') && !escaped) {
                inSingle = !inSingle;
                continue;
            }
            if (inDouble || inSingle || i + 1 >= text.size())
                continue;
            if (ch == QLatin1Char('/') && text.at(i + 1) == QLatin1Char('*'))
                opened = true;
            else if (ch == QLatin1Char('*') && text.at(i + 1) == QLatin1Char('/'))
                closed = true;
        }
        if (closed)
            return false;
        if (opened)
            return true;
    }
    return false;
}

// The line prefix's comment state: true when the caret stands in a line comment or in a block
// comment (`inBlock` is the state the earlier lines leave).
bool prefixEndsInComment(const QString &prefix, bool inBlock)
{
    LineQuoteState quotes;
    for (int i = 0; i < prefix.size(); ++i) {
        const QChar ch = prefix.at(i);
        const QChar next = i + 1 < prefix.size() ? prefix.at(i + 1) : QChar();
        quotes.step(prefix, i);
        if (inBlock) {
            if (ch == QLatin1Char('*') && next == QLatin1Char('/')) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (quotes.inside())
            continue;
        if (ch == QLatin1Char('/') && next == QLatin1Char('/'))
            return true;
        if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            inBlock = true;
            ++i;
        }
    }
    return inBlock;
}

// The two-character kind markers of completion labels, tried in order; true for a marker that
// makes its name a called one.
struct KindMarker
{
    const char16_t *marker;
    bool callable;
};

const KindMarker kindMarkerTable[] = {
    {u"命 ", true},  {u"属 ", false}, {u"事 ", false}, {u"关 ", false}, {u"型 ", false},
    {u"变 ", false}, {u"件 ", false}, {u"段 ", false}, {u"常 ", false}, {u"◆ ", true},
    {u"● ", false},  {u"▸ ", true},   {u"⚡ ", true},   {u"▶ ", false},  {u"■ ", false},
    {u"○ ", false},  {u"□ ", false},  {u"✦ ", false},  {u"◇ ", true},   {u"★ ", true},
    {u"◎ ", false},  {u"⧉ ", false},  {u"# ", false},
};

// Built-in commands that are always called with parentheses.
const char16_t *const parenthesisCommandTable[] = {
    u"弹窗",           u"输出",           u"输入",         u"信息框",       u"警告框",
    u"询问框",         u"取当前时间",     u"取时间戳",     u"延时",         u"格式化时间",
    u"文本长度",       u"取长度",         u"数组长度",     u"取数组长度",   u"取子文本",
    u"文本替换",       u"文本查找",       u"文本分割",     u"文本合并",     u"去首尾空",
    u"转大写",         u"转小写",         u"到整数",       u"到小数",       u"到文本",
    u"到逻辑",         u"取绝对值",       u"取最大值",     u"取最小值",     u"四舍五入",
    u"取随机数",       u"随机数",         u"取整",         u"取余",         u"取文本",
    u"设置文本",       u"确认框",         u"错误框",       u"提示框",       u"读文件",
    u"写文件",         u"追加文件",       u"删除文件",     u"复制文件",     u"移动文件",
    u"重命名文件",     u"文件存在",       u"目录存在",     u"取文件大小",   u"取文件名",
    u"取文件扩展名",   u"取目录路径",     u"合并路径",     u"规范路径",     u"创建目录",
    u"删除目录",       u"取文件列表",     u"取子目录列表", u"读文件行",     u"写文件行",
    u"取文件修改时间", u"取文件创建时间", u"取文件属性",   u"是否只读",     u"设置只读",
    u"是否隐藏",       u"设置隐藏",       u"取当前目录",   u"设置当前目录", u"取程序目录",
    u"取临时目录",     u"取桌面路径",     u"取文档路径",   u"读二进制文件", u"写二进制文件",
    u"格式化文件大小", u"截取文本",       u"查找文本",     u"替换文本",     u"显示",
    u"隐藏",           u"启用",           u"禁用",
};

} // namespace

QStringList completionKindMarkers()
{
    static const QStringList markers = [] {
        QStringList list;
        for (const KindMarker &entry : kindMarkerTable)
            list.append(QString::fromUtf16(entry.marker));
        return list;
    }();
    return markers;
}

QStringList insertCompletionCommandNames()
{
    static const QStringList names = wordList(parenthesisCommandTable);
    return names;
}

void CodeEditor::updateCompletions()
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int position = cursor.positionInBlock();
    const QString prefix = line.left(position);
    if (isInsideRawString(line, position)) {
        hideCompletions();
        return;
    }
    // The walk over the earlier lines depends on nothing at or after the caret's block: kept
    // until an edit reaches before it (typing on one line would walk back over the document on
    // every key press).
    if (block.blockNumber() != commentWalkBlock || block.position() != commentWalkStart) {
        commentWalkOpen = earlierLinesOpenBlockComment(block);
        commentWalkBlock = block.blockNumber();
        commentWalkStart = block.position();
    }
    if (prefixEndsInComment(prefix, commentWalkOpen)) {
        hideCompletions();
        return;
    }

    int start = prefix.size();
    while (start > 0 && isCompletionWordChar(prefix.at(start - 1)))
        --start;
    const QString word = prefix.mid(start);

    parseCurrentDocument();
    if (word.startsWith(QLatin1Char('&'))) {
        updateCallbackCompletions(prefix, word);
        return;
    }
    if (word.startsWith(QLatin1Char('#'))) {
        presentConstantCompletions(word);
        return;
    }
    const int equals = prefix.lastIndexOf(QLatin1Char('='));
    if (equals >= 0) {
        const QString afterEquals = prefix.mid(equals + 1);
        const QString trimmed = afterEquals.trimmed();
        if (trimmed.isEmpty() || trimmed == word) {
            presentPlainWordCompletions(word, afterEquals);
            return;
        }
    }
    if (updateMemberCompletions(prefix))
        return;
    presentPlainWordCompletions(word, prefix);
}

void CodeEditor::presentConstantCompletions(const QString &word)
{
    const QStringList engine = autoCompleter->constantCompletions(word);
    const QSet<QString> engineSet(engine.cbegin(), engine.cend());
    QStringList projectConstants;
    for (const QString &name : qAsConst(projectConstantNames)) {
        const QString hashed = QLatin1Char('#') + name;
        if (hashed.startsWith(word) && !engineSet.contains(hashed))
            projectConstants.append(QStringLiteral("◎ ") + hashed + QLatin1Char('|')
                                    + pinyinInitials(name));
    }
    QStringList variables;
    for (const QStringList *list : {&globalVariables, &projectGlobalNames}) {
        for (const QString &name : *list) {
            if (name.isEmpty())
                continue;
            const QString hashed = QLatin1Char('#') + name;
            if (!hashed.startsWith(word))
                continue;
            const bool offered
                = std::any_of(engine.cbegin(), engine.cend(),
                              [&hashed](const QString &entry) { return entry.endsWith(hashed); });
            if (offered)
                continue;
            const QString label
                = QStringLiteral("○ ") + hashed + QLatin1Char('|') + pinyinInitials(name);
            if (!variables.contains(label))
                variables.append(label);
        }
    }
    const QStringList result = projectConstants + variables + engine;
    if (result.isEmpty())
        hideCompletions();
    else
        presentCompletions(result, word, true);
}

void CodeEditor::presentPlainWordCompletions(const QString &word, const QString &contextText)
{
    if (word.isEmpty()) {
        hideCompletions();
        return;
    }
    QStringList result = autoCompleter->completionsFor(word, contextText);
    const bool ascii = isAsciiLetterWord(word);
    // The initials come from the engine's cache, which the scans fill with the document's names:
    // computed for each of thousands of names on every key press, they were much of its cost.
    const auto nameTest = [&](const QString &name, bool full) {
        if (name.startsWith(word, Qt::CaseInsensitive))
            return true;
        if (!ascii)
            return false;
        const QString initials = autoCompleter->cachedInitials(name);
        return matchesPinyinInitials(word, name, initials)
            || (full && initials.contains(word, Qt::CaseInsensitive));
    };
    const auto shortTest = [&](const QString &name) { return nameTest(name, false); };
    const auto fullTest = [&](const QString &name) { return nameTest(name, true); };
    // Every label found so far, and the names behind one of the markers below, looked up
    // instead of scanned: with tens of thousands of matching names a scan per name made each
    // keystroke quadratic (25 s for 50k names). The sets look at the labels and names in place.
    int candidates = result.size() + globalVariables.size() + userFunctionNames.size()
        + projectFunctionNames.size() + projectGlobalNames.size() + componentNames.size();
    const QString function = enclosingFunctionName();
    const auto locals = functionLocals.constFind(function);
    if (!function.isEmpty() && locals != functionLocals.constEnd())
        candidates += locals->size();
    static const QStringList noNames;
    const QStringList &localNames
        = !function.isEmpty() && locals != functionLocals.constEnd() ? *locals : noNames;
    ownNameLabels.update({&localNames, &globalVariables, &userFunctionNames, &projectFunctionNames,
                          &projectGlobalNames});
    const auto hasBar = [](const QString &text) { return text.contains(QLatin1Char('|')); };
    // The engine's labels end in "|" and the initials: when no name has a "|" or begins with a
    // marker, no name is found among them, and a name is offered already exactly when its text
    // was taken before under a marker that counts for its source.
    const bool plainNames = ownNameLabels.plain()
        && std::all_of(componentNames.cbegin(), componentNames.cend(), isPlainCompletionName)
        && std::all_of(result.cbegin(), result.cend(), hasBar);
    if (plainNames) {
        enum : quint8 { Taken = 1, Circle = 2, Diamond = 4 };
        std::vector<quint8> taken(size_t(ownNameLabels.textCount()), 0);
        const auto addSource = [&](OwnNameLabels::Source source, bool full, quint8 blockedBy,
                                   quint8 mark, bool front) {
            const QStringList &names = ownNameLabels.names(source);
            const QStringList &sourceLabels = ownNameLabels.labels(source);
            const std::vector<int> &texts = ownNameLabels.texts(source);
            for (int i = 0; i < names.size(); ++i) {
                if (!(full ? fullTest(names.at(i)) : shortTest(names.at(i))))
                    continue;
                quint8 &flags = taken[size_t(texts[size_t(i)])];
                if (flags & blockedBy)
                    continue;
                flags |= Taken | mark;
                if (front)
                    result.prepend(sourceLabels.at(i));
                else
                    result.append(sourceLabels.at(i));
            }
        };
        addSource(OwnNameLabels::Locals, true, Taken, Circle, true);
        addSource(OwnNameLabels::Globals, true, Taken, Circle, true);
        addSource(OwnNameLabels::Functions, false, Taken, Diamond, true);
        addSource(OwnNameLabels::ProjectFunctions, false, Diamond, Diamond, false);
        addSource(OwnNameLabels::ProjectGlobals, true, Circle, Circle, true);
        TextViewSet components(componentNames.size());
        for (const QString &name : qAsConst(componentNames)) {
            if (!name.contains(QLatin1Char('.')) && shortTest(name) && components.insert(name))
                result.prepend(name);
        }
        if (result.isEmpty())
            hideCompletions();
        else
            presentCompletions(result, word, false);
        return;
    }

    TextViewSet labels(candidates);
    TextViewSet markedNames(candidates);
    static const char16_t *const markers[] = {u"○ ", u"◇ ", u"● ", u"★ "};
    const auto noteMarked = [&markedNames](const QString &label) {
        for (const char16_t *marker : markers) {
            if (label.startsWith(QStringView(marker))) {
                markedNames.insert(QStringView(label).mid(2));
                return;
            }
        }
    };
    for (const QString &label : qAsConst(result)) {
        labels.insert(label);
        noteMarked(label);
    }
    // A name added behind one of the markers: the name itself is the marked name.
    const auto addMarked = [&](QStringView marker, const QString &name, bool front) {
        QString label;
        label.reserve(marker.size() + name.size());
        label.append(marker.data(), marker.size());
        label.append(name);
        if (front)
            result.prepend(label);
        else
            result.append(label);
        labels.insert(front ? result.constFirst() : result.constLast());
        markedNames.insert(name);
    };
    // Whether the name is listed already, bare or behind one of the markers.
    const auto listed
        = [&](const QString &name) { return labels.contains(name) || markedNames.contains(name); };
    const auto addFront = [&](const QStringList &names, QStringView marker, bool full) {
        for (const QString &name : names) {
            if ((full ? fullTest(name) : shortTest(name)) && !listed(name))
                addMarked(marker, name, true);
        }
    };

    if (!function.isEmpty() && locals != functionLocals.constEnd())
        addFront(*locals, u"○ ", true);
    addFront(globalVariables, u"○ ", true);
    addFront(userFunctionNames, u"◇ ", false);
    for (const QString &name : qAsConst(projectFunctionNames)) {
        if (!shortTest(name))
            continue;
        const bool present = labels.contains(name) || labels.contains(u"◇ ", name)
            || labels.contains(u"★ ", name) || labels.contains(u"◇ ★ ", name);
        if (!present)
            addMarked(u"◇ ", name, false);
    }
    for (const QString &name : qAsConst(projectGlobalNames)) {
        if (!fullTest(name))
            continue;
        const bool present = labels.contains(name) || labels.contains(u"○ ", name)
            || labels.contains(u"● ", name) || labels.contains(u"○ ● ", name);
        if (!present)
            addMarked(u"● ", name, true);
    }
    for (const QString &name : qAsConst(componentNames)) {
        if (!name.contains(QLatin1Char('.')) && shortTest(name) && !labels.contains(name)) {
            result.prepend(name);
            labels.insert(result.constFirst());
            noteMarked(result.constFirst());
        }
    }

    if (result.isEmpty())
        hideCompletions();
    else
        presentCompletions(result, word, false);
}

QString CodeEditor::enclosingFunctionName() const
{
    const QTextBlock caretBlock = textCursor().block();
    // The outline's blocks hold the answer once it has read the current text.
    const int caretNumber = caretBlock.blockNumber();
    const auto &blocks = outlineBlocks.blocks();
    if (outlineGeneration == textGeneration && caretNumber >= 0 && caretNumber < int(blocks.size())
        && blocks[size_t(caretNumber)].valid)
        return blocks[size_t(caretNumber)].end.enclosing;
    OutlineState state;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        scanEnclosingBlock(block.text(), state);
        if (block == caretBlock)
            break;
    }
    return state.enclosing;
}

namespace {

// The width the pop-up's widest row asks for, measured on the rows whose texts are longest (a
// character beyond Latin-1 counting as two): the view's own sizeHintForColumn lays out every
// row, which costs a frame or more for the tens of thousands of names a short prefix matches.
// The texts are read from `labels`, which the view's rows show one to one (reading each row
// through the model cost more than the weighing).
int widestLabelHint(QAbstractItemView *view, const QStringList &labels)
{
    constexpr int measured = 24;
    const auto weight = [](const QString &label) {
        int width = 0;
        for (const QChar c : label)
            width += c.unicode() > 0xff ? 2 : 1;
        return width;
    };
    QAbstractItemModel *model = view->model();
    if (!model)
        return 0;
    const int rowCount = model->rowCount();
    const bool direct = rowCount == labels.size();
    QVector<QPair<int, int>> rows;
    rows.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        const int width
            = direct ? weight(labels.at(row)) : weight(model->index(row, 0).data().toString());
        rows.append({width, row});
    }
    const int count = qMin(measured, rows.size());
    std::partial_sort(
        rows.begin(), rows.begin() + count, rows.end(),
        [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first > b.first; });
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = qMax(widest, view->sizeHintForIndex(model->index(rows.at(i).second, 0)).width());
    return widest;
}

} // namespace

void CodeEditor::presentCompletions(const QStringList &labels, const QString &prefix, bool lowered)
{
    setCompletionModel(new QStringListModel(labels, completer));
    completionWord = prefix;
    const bool labelBegins = !prefix.isEmpty()
        && std::any_of(labels.cbegin(), labels.cend(), [&](const QString &label) {
               return label.startsWith(prefix, Qt::CaseInsensitive);
           });
    completer->setCompletionPrefix(labelBegins ? prefix : QString());
    QRect rect = cursorRect();
    if (lowered)
        rect.moveTop(rect.top() + fontMetrics().height() + 2);
    QAbstractItemView *view = completer->popup();
    rect.setWidth(
        qMax(380, widestLabelHint(view, labels) + view->verticalScrollBar()->sizeHint().width()));
    completer->complete(rect);
}

void CodeEditor::hideCompletions()
{
    completer->popup()->hide();
}

void CodeEditor::clearInlineSuggestion()
{
    inlineSuggestionText.clear();
    inlineSuggestionReplacement.clear();
    inlineSuggestionReplaceLength = 0;
    inlineSuggestionAnchor = -1;
    inlineSuggestionPrefix.clear();
    if (inlineSuggestionLabel)
        inlineSuggestionLabel->hide();
}

bool CodeEditor::acceptCurrentCompletion()
{
    QString label;
    if (QAbstractItemView *view = completer->popup()) {
        QModelIndex index = view->currentIndex();
        if (!index.isValid() && view->model() && view->model()->rowCount(view->rootIndex()) > 0)
            index = view->model()->index(0, 0, view->rootIndex());
        if (index.isValid())
            label = index.data(Qt::DisplayRole).toString();
    }
    if (label.isEmpty())
        label = completer->currentCompletion();
    if (label.isEmpty() && completer->completionModel()
        && completer->completionModel()->rowCount() > 0)
        label = completer->completionModel()->index(0, 0).data(Qt::DisplayRole).toString();
    if (label.isEmpty())
        return false;
    insertCompletion(label);
    completer->popup()->hide();
    return true;
}

void CodeEditor::insertCompletion(const QString &completion)
{
    QTextCursor cursor = textCursor();
    const QString prefix = completionWord;

    QString label = completion;
    const int bar = label.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        label.truncate(bar);
    bool callableMarker = false;
    for (const KindMarker &entry : kindMarkerTable) {
        const QString marker = QString::fromUtf16(entry.marker);
        if (label.startsWith(marker)) {
            label.remove(0, marker.size());
            callableMarker = entry.callable;
            break;
        }
    }
    bool hadParentheses = false;
    for (const char16_t *parentheses : {u"()", u"（）"}) {
        const QString text = QString::fromUtf16(parentheses);
        if (label.endsWith(text)) {
            label.chop(text.size());
            hadParentheses = true;
            break;
        }
    }

    // The typed word goes only when the text left of the caret really ends with it: a prefix
    // left over from an earlier completion must not eat other text.
    const QString left = cursor.block().text().left(cursor.positionInBlock());
    if (!prefix.isEmpty() && left.endsWith(prefix)) {
        for (int i = 0; i < prefix.size(); ++i)
            cursor.deletePreviousChar();
    }
    cursor.insertText(label);

    bool addParentheses = false;
    if (!label.startsWith(QLatin1Char('&'))) {
        addParentheses = callableMarker || hadParentheses
            || insertCompletionCommandNames().contains(label) || userFunctionNames.contains(label)
            || label == QStringLiteral("返回");
        if (addParentheses && autoCompleter && !label.isEmpty()
            && autoCompleter->types.contains(label))
            addParentheses = false;
    }
    if (addParentheses) {
        const QString right = cursor.block().text().mid(cursor.positionInBlock(), 3);
        bool followed = false;
        for (const QChar ch : right) {
            if (ch == QLatin1Char('(') || ch == QChar(0xFF08)) {
                followed = true;
                break;
            }
            if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t'))
                break;
        }
        if (!followed) {
            cursor.insertText(QStringLiteral("()"));
            cursor.movePosition(QTextCursor::Left);
        }
    }
    setTextCursor(cursor);
    setFocus(Qt::OtherFocusReason);
}
