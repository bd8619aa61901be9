// The editor's outline of its own text: user functions with their parameter lists, their
// parameters and locals, and the variables declared outside every function. A line scanner with
// prefix tests and a brace count. Each block keeps the scan state at its start and what its
// lines add; an edit rescans from its first block until a later block starts in the state it
// held, and the lists are then gathered again from the blocks in document order.

#include "codeeditor.h"

#include "namecatalogue.h"
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>

namespace {

const char16_t *const declarationTypeWordTable[] = {
    u"变量",   u"整数",   u"长整数",   u"小数",     u"单浮点",      u"双浮点", u"文本",
    u"逻辑",   u"常量",   u"二维数组", u"三维数组", u"通用",        u"数组",   u"字节集",
    u"HTTP类", u"JSON类", u"TCP类",    u"UDP类",    u"WebSocket类", u"对象类", u"定时器类",
};

const char16_t *const parameterTypeWordTable[] = {
    u"整数", u"长整数", u"小数", u"单浮点",   u"双浮点",   u"文本",
    u"逻辑", u"通用",   u"数组", u"二维数组", u"三维数组",
};

const char16_t *const valueTypeWordTable[] = {
    u"整数", u"长整数", u"小数", u"单浮点", u"双浮点", u"文本", u"逻辑", u"通用", u"空",
};

// The first word of `words` that `text` starts with, followed by a blank or a tab; or empty.
QString leadingTypeWord(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.size() > word.size() && text.startsWith(word)
            && (text.at(word.size()) == QLatin1Char(' ')
                || text.at(word.size()) == QLatin1Char('\t')))
            return word;
    }
    return QString();
}

bool isOutlineNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_')
        || (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF);
}

// A list that takes each name once, with a set beside it: a document of a thousand functions
// would make a linear "already there?" test quadratic.
struct NameList
{
    QStringList &list;
    QSet<QString> seen;

    void add(const QString &name)
    {
        if (!seen.contains(name)) {
            seen.insert(name);
            list.append(name);
        }
    }
};

} // namespace

const QStringList &outlineDeclarationTypeWords()
{
    static const QStringList words = wordList(declarationTypeWordTable);
    return words;
}

const QStringList &outlineParameterTypeWords()
{
    static const QStringList words = wordList(parameterTypeWordTable);
    return words;
}

const QStringList &outlineValueTypeWords()
{
    static const QStringList words = wordList(valueTypeWordTable);
    return words;
}

bool CodeEditor::OutlineEntry::operator==(const OutlineEntry &other) const
{
    return kind == other.kind && name == other.name && owner == other.owner
        && descriptors == other.descriptors && parameterNames == other.parameterNames;
}

bool CodeEditor::OutlineState::operator==(const OutlineState &other) const
{
    return depth == other.depth && enclosingDepth == other.enclosingDepth
        && function == other.function && enclosing == other.enclosing;
}

namespace {

const QRegularExpression &headerNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([\\w\\x{4e00}-\\x{9fff}.]+)"));
    return pattern;
}

const QSet<QString> &excludedOutlineNames()
{
    static const QSet<QString> excluded = [] {
        const QStringList keywordList = languageKeywords();
        QSet<QString> set(keywordList.cbegin(), keywordList.cend());
        for (const QStringList *words : {&outlineDeclarationTypeWords(),
                                         &outlineParameterTypeWords(), &outlineValueTypeWords()})
            set.unite(QSet<QString>(words->cbegin(), words->cend()));
        return set;
    }();
    return excluded;
}

bool isHeaderLine(const QString &t)
{
    return t.startsWith(QStringLiteral("函数 ")) || t.startsWith(QStringLiteral("函数\t"));
}

// Counts the braces of a line; a closing one back at depth zero ends the function.
void countBraces(const QString &t, int &depth, QString &function)
{
    for (const QChar ch : t) {
        if (ch == QLatin1Char('{')) {
            ++depth;
        } else if (ch == QLatin1Char('}') && --depth <= 0) {
            function.clear();
            depth = 0;
        }
    }
}

// One line of the plain text: what it adds to the outline, in the state it leaves.
void scanOutlineLine(const QString &line, CodeEditor::OutlineState &state,
                     QVector<CodeEditor::OutlineEntry> &entries)
{
    using Entry = CodeEditor::OutlineEntry;
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1String("//")))
        return;
    countBraces(t, state.depth, state.function);

    if (isHeaderLine(t)) {
        const QString h = t.mid(3).trimmed();
        const int open = h.indexOf(QLatin1Char('('));
        const int close = h.indexOf(QLatin1Char(')'));
        if (open > 0 && close > open) {
            Entry entry;
            entry.kind = Entry::Header;
            entry.name = h.left(open).trimmed();
            const QString parameterText = h.mid(open + 1, close - open - 1).trimmed();
            if (!parameterText.isEmpty()) {
                for (const QString &rawPiece : parameterText.split(QLatin1Char(','))) {
                    const QString piece = rawPiece.trimmed();
                    if (piece.isEmpty())
                        continue;
                    const int eq = piece.indexOf(QLatin1Char('='));
                    const QString declaration = eq > 0 ? piece.left(eq).trimmed() : piece;
                    const QString defaultValue = eq > 0 ? piece.mid(eq + 1).trimmed() : QString();
                    QString type = leadingTypeWord(declaration, outlineParameterTypeWords());
                    QString parameterName;
                    if (type.isEmpty()) {
                        type = QStringLiteral("通用");
                        parameterName = declaration;
                    } else {
                        parameterName = declaration.mid(type.size()).trimmed();
                    }
                    entry.descriptors.append(defaultValue.isEmpty()
                                                 ? type + QLatin1Char(' ') + parameterName
                                                 : QStringLiteral("[%1 %2 = %3]")
                                                       .arg(type, parameterName, defaultValue));
                    if (!parameterName.isEmpty() && !excludedOutlineNames().contains(parameterName))
                        entry.parameterNames.append(parameterName);
                }
            }
            state.function = entry.name;
            entries.append(entry);
        } else {
            const QRegularExpressionMatch match = headerNamePattern().match(h);
            if (match.hasMatch()) {
                Entry entry;
                entry.kind = Entry::NameOnlyHeader;
                entry.name = match.captured(1);
                state.function = entry.name;
                entries.append(entry);
            }
        }
        return;
    }

    const QString type = leadingTypeWord(t, outlineDeclarationTypeWords());
    if (type.isEmpty())
        return;
    const QString rest = t.mid(type.size()).trimmed();
    int end = 0;
    while (end < rest.size() && isOutlineNameChar(rest.at(end)))
        ++end;
    const QString name = rest.left(end);
    if (name.isEmpty() || excludedOutlineNames().contains(name))
        return;
    Entry entry;
    entry.kind = Entry::Declaration;
    entry.name = name;
    entry.owner = state.function;
    entries.append(entry);
}

// One block: the caret's function from the block as it stands, the outline from its plain lines.
void scanOutlineBlock(const QString &blockText, CodeEditor::OutlineState &state,
                      QVector<CodeEditor::OutlineEntry> &entries)
{
    CodeEditor::scanEnclosingBlock(blockText, state);
    forEachPlainLine(blockText,
                     [&](const QString &line) { scanOutlineLine(line, state, entries); });
}

} // namespace

// The caret's function reads the block as it stands and takes a header's name before it counts
// the braces, so a one-line function leaves no function behind.
void CodeEditor::scanEnclosingBlock(const QString &text, OutlineState &state)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("//")))
        return;
    if (isHeaderLine(t)) {
        const QRegularExpressionMatch match = headerNamePattern().match(t.mid(3).trimmed());
        if (match.hasMatch())
            state.enclosing = match.captured(1);
    }
    countBraces(t, state.enclosingDepth, state.enclosing);
}

void CodeEditor::rebuildOutlineLists()
{
    globalVariables.clear();
    userFunctionNames.clear();
    functionLocals.clear();
    userFunctionParams.clear();
    userFunctionOverloads.clear();
    NameList functions {userFunctionNames, {}};
    NameList globals {globalVariables, {}};
    // Each function's names already listed, looked up instead of scanned: a function of
    // thousands of locals made every rebuild quadratic.
    QHash<QString, QSet<QString>> localsSeen;
    const auto addLocal = [&](const QString &function, const QString &name) {
        QSet<QString> &seen = localsSeen[function];
        if (seen.contains(name))
            return;
        seen.insert(name);
        functionLocals[function].append(name);
    };
    const auto startFunction = [&](const QString &name) {
        functions.add(name);
        if (!functionLocals.contains(name))
            functionLocals.insert(name, QStringList());
    };
    for (const OutlineBlocks::Block &block : outlineBlocks.blocks()) {
        for (const OutlineEntry &entry : block.entries) {
            switch (entry.kind) {
            case OutlineEntry::Header:
                startFunction(entry.name);
                for (const QString &parameter : entry.parameterNames)
                    addLocal(entry.name, parameter);
                userFunctionParams.insert(entry.name, entry.descriptors);
                userFunctionOverloads[entry.name].append(entry.descriptors);
                break;
            case OutlineEntry::NameOnlyHeader:
                startFunction(entry.name);
                break;
            case OutlineEntry::Declaration:
                if (!entry.owner.isEmpty())
                    addLocal(entry.owner, entry.name);
                else
                    globals.add(entry.name);
                break;
            }
        }
    }
}

void CodeEditor::parseCurrentDocument()
{
    // The outline of an unchanged text is the one already held.
    if (outlineGeneration == textGeneration)
        return;
    outlineGeneration = textGeneration;
    normalizedLineCache.clear();

    readOutlineBlocks();
    if (outlineListsStale) {
        rebuildOutlineLists();
        outlineListsStale = false;
    }
}

void CodeEditor::readOutlineBlocks()
{
    if (outlineBlocks.update(document(), OutlineState(), scanOutlineBlock))
        outlineListsStale = true;
}
