#include "syntaxhighlighter.h"

#include "bracketbalance.h"
#include "editornamelists.h"
#include "namecatalogue.h"
#include "rawstrings.h"
#include "sourcetext.h"

#include <QRegularExpressionMatchIterator>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int commentState = 1;
constexpr int rawStringBaseState = 100;
constexpr int maxRawHyphens = 32;
constexpr int rawPrefixState = 133;

// The constants coloured whatever the catalogue holds.
const char16_t *const fixedConstantNames[] = {
    u"#秒",       u"#分",   u"#时",       u"#日",    u"#月",    u"#年",   u"#换行符",
    u"#制表符",   u"#空格", u"#信息",     u"#警告",  u"#错误",  u"#询问", u"#确定",
    u"#确定取消", u"#是否", u"#是否取消", u"换行符", u"制表符",
};

// Words the user-function rules never colour, besides the word lists.
const char16_t *const fixedKnownNames[] = {
    u"函数", u"如果", u"否则", u"否则如果", u"选择", u"循环", u"计次循环",
    u"当",   u"遍历", u"返回", u"真",       u"假",   u"空值",
};

const QRegularExpression &functionDefinitionPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)(?:函数|子程序)\\s+([^\\s(]+)\\s*\\("));
    return pattern;
}

const QRegularExpression &declarationPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(文本|整数|长整数|小数|单浮点|双浮点|逻辑|变量|数组|二维数组|三维数组|通用|字节集|空)\\s+"
        "([A-Za-z0-9_\\x{4e00}-\\x{9fff}]+)(\\[\\])?"));
    return pattern;
}

const QRegularExpression &parameterPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("[\\(,]\\s*(整数|长整数|小数|单浮点|双浮点|逻辑|文本|数组|二维数组|三维数组|"
                       "通用|字节集|空)\\s+"
                       "([A-Za-z0-9_\\x{4e00}-\\x{9fff}]+)"));
    return pattern;
}

const QRegularExpression &callPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![0-9A-Za-z_\\x{4e00}-\\x{9fff}])"
                       "([A-Za-z_\\x{4e00}-\\x{9fff}][0-9A-Za-z_\\x{4e00}-\\x{9fff}]*)\\s*\\("));
    return pattern;
}

const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\b[0-9]+(\\.[0-9]+)?\\b"));
    return pattern;
}

const QRegularExpression &operatorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[≠≤≥≈]"));
    return pattern;
}

const QRegularExpression &doubleQuotedPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\"[^\"\\\\]*(\\\\.[^\"\\\\]*)*\""));
    return pattern;
}

const QRegularExpression &singleQuotedPattern()
{
    static const QRegularExpression pattern(QStringLiteral("'[^'\\\\]*(\\\\.[^'\\\\]*)*'"));
    return pattern;
}

bool inRanges(const QVector<SyntaxHighlighter::Range> &ranges, int position)
{
    for (const SyntaxHighlighter::Range &range : ranges) {
        if (range.first <= position && position < range.second)
            return true;
    }
    return false;
}

QString rawClosing(int hyphens)
{
    return QLatin1Char(')') + QString(hyphens, QLatin1Char('-')) + QLatin1Char('"');
}

int countHyphens(const QString &text, int from)
{
    int n = 0;
    while (from + n < text.size() && text.at(from + n) == QLatin1Char('-'))
        ++n;
    return n;
}

bool isCommandFollower(QChar ch)
{
    static const QString followers = QStringLiteral("( \t),;\n\r}].+-*/");
    return followers.contains(ch);
}

bool isMemberFollower(QChar ch)
{
    static const QString followers = QStringLiteral("(),;\n\r}].+-*/");
    return ch.isSpace() || followers.contains(ch);
}

bool isKeywordFollower(QChar ch)
{
    return !isHighlighterWordChar(ch);
}

// The raw strings of a line (the R prefix rule of rawstrings.h applies: the letter must be an
// upper-case R that is not the end of a name).
void scanRawStrings(const QString &text, int previousState, SyntaxHighlighter::LineScan &scan)
{
    const auto addString = [&](int start, int end) {
        scan.stringRanges.append({start, end});
        scan.spans.append({{start, end}, false});
    };
    const int length = text.size();
    int start = 0;
    if (previousState == rawPrefixState) {
        int i = 0;
        while (i < length && text.at(i).isSpace())
            ++i;
        if (i < length && text.at(i) == QLatin1Char('"')) {
            const int hyphens = countHyphens(text, i + 1);
            const int open = i + 1 + hyphens;
            if (hyphens <= maxRawHyphens && open < length && text.at(open) == QLatin1Char('(')) {
                const QString closing = rawClosing(hyphens);
                const int at = text.indexOf(closing, open + 1);
                if (at < 0) {
                    addString(0, length);
                    scan.endState = rawStringBaseState + hyphens;
                    return;
                }
                addString(0, at + closing.size());
                start = at + closing.size();
            }
        }
    } else if (previousState >= rawStringBaseState
               && previousState <= rawStringBaseState + maxRawHyphens) {
        const QString closing = rawClosing(previousState - rawStringBaseState);
        const int at = text.indexOf(closing);
        if (at < 0) {
            addString(0, length);
            scan.endState = previousState;
            return;
        }
        addString(0, at + closing.size());
        start = at + closing.size();
    }

    int i = start;
    while (i < length) {
        if (text.at(i) != QLatin1Char('R') || !rawStringPrefixAllowed(text, i)) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < length && text.at(j).isSpace())
            ++j;
        if (j >= length) {
            addString(i, length);
            scan.endState = rawPrefixState;
            return;
        }
        if (text.at(j) == QLatin1Char('"')) {
            const int hyphens = countHyphens(text, j + 1);
            const int open = j + 1 + hyphens;
            if (hyphens <= maxRawHyphens && open < length && text.at(open) == QLatin1Char('(')) {
                const QString closing = rawClosing(hyphens);
                const int at = text.indexOf(closing, open + 1);
                if (at < 0) {
                    addString(i, length);
                    scan.endState = rawStringBaseState + hyphens;
                    return;
                }
                addString(i, at + closing.size());
                i = at + closing.size();
                continue;
            }
        }
        ++i;
    }
}

// Whether a second occurrence of the name may begin inside a first one (for a name searched at
// word starts only: right after a character that is no word character, as 1.1 does in 1.1.1).
// Only for such a name does the search that goes on after each occurrence it found pass over
// occurrences that a scan of the line's positions would take.
bool overlapsItself(const QString &name, bool atWordStarts)
{
    for (int shift = 1; shift < name.size(); ++shift) {
        if (atWordStarts && isHighlighterWordChar(name.at(shift - 1)))
            continue;
        if (name.midRef(shift) == name.leftRef(name.size() - shift))
            return true;
    }
    return false;
}

} // namespace

bool isHighlighterWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_')
        || (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF);
}

SyntaxHighlighter::SyntaxHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    buildRules();
    applyColorsToFormats();
}

void SyntaxHighlighter::buildRules()
{
    ensureBuiltinCommandCatalogue();
    keywords = languageKeywords();
    commandNames = builtinCommandNames();
    {
        QSet<QString> seen(commandNames.cbegin(), commandNames.cend());
        for (const QString &name : plainCommandNames()) {
            if (!seen.contains(name)) {
                seen.insert(name);
                commandNames.append(name);
            }
        }
    }

    memberNames = propertyNameList() + eventNameList();
    memberNames.removeDuplicates();
    std::stable_sort(memberNames.begin(), memberNames.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });

    controlTypeNames = controlTypeNameList();
    std::stable_sort(controlTypeNames.begin(), controlTypeNames.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });

    const QString pattern = buildComponentPattern(controlTypeNames);
    componentPattern = QRegularExpression(pattern);
    rebuildKnownNames();

    constantNames = wordList(fixedConstantNames);
    for (const QString &name : catalogueConstantNames()) {
        if (!constantNames.contains(name))
            constantNames.append(name);
    }
}

QString SyntaxHighlighter::buildComponentPattern(const QStringList &controlTypes)
{
    if (controlTypes.isEmpty())
        return QString();
    static const QString special = QStringLiteral("\\.^$|?*+()[]{}");
    QStringList escaped;
    for (const QString &name : controlTypes) {
        QString out;
        for (const QChar ch : name) {
            if (special.contains(ch))
                out.append(QLatin1Char('\\'));
            out.append(ch);
        }
        escaped.append(out);
    }
    return QStringLiteral("(?:%1)%2")
        .arg(escaped.join(QLatin1Char('|')), QStringLiteral("[0-9A-Za-z_\\x{4e00}-\\x{9fff}]*"));
}

void SyntaxHighlighter::rebuildKnownNames()
{
    knownNames.clear();
    for (const QStringList *list : {&keywords})
        knownNames.unite(QSet<QString>(list->cbegin(), list->cend()));
    for (const QString &name : wordList(fixedKnownNames))
        knownNames.insert(name);
    for (const QStringList *list :
         {&commandNames, &extraCommandNames, &memberNames, &controlTypeNames})
        knownNames.unite(QSet<QString>(list->cbegin(), list->cend()));
}

void SyntaxHighlighter::addCommandNames(const QStringList &names)
{
    QSet<QString> present(commandNames.cbegin(), commandNames.cend());
    present.unite(QSet<QString>(extraCommandNames.cbegin(), extraCommandNames.cend()));
    for (const QString &name : names) {
        if (present.contains(name))
            continue;
        present.insert(name);
        extraCommandNames.append(name);
    }
    rebuildKnownNames();
    rehighlight();
}

void SyntaxHighlighter::applyColorsToFormats()
{
    keywordFormat.setForeground(colors.keyword);
    keywordFormat.setFontWeight(QFont::Bold);
    typeFormat.setForeground(colors.type);
    stringFormat.setForeground(colors.string);
    numberFormat.setForeground(colors.number);
    commentFormat.setForeground(colors.comment);
    commentFormat.setFontItalic(true);
    functionFormat.setForeground(colors.function);
    operatorFormat.setForeground(colors.operatorColor);
    componentFormat.setForeground(colors.component);
    variableFormat.setForeground(colors.variable);
    constantFormat.setForeground(colors.constant);
    userFunctionFormat.setForeground(colors.userFunction);
    memberEventFormat.setForeground(colors.memberEvent);
}

SyntaxHighlighter::LineScan SyntaxHighlighter::scanLine(const QString &text, int previousState)
{
    LineScan scan;
    const int length = text.size();

    // A block comment left open by the previous line.
    int commentSearchStart = 0;
    if (previousState == commentState) {
        const int close = text.indexOf(QLatin1String("*/"));
        if (close < 0) {
            scan.commentRanges.append({0, length});
            scan.spans.append({{0, length}, true});
            scan.commentReachesEnd = true;
            scan.endState = commentState;
            scan.finished = true;
            return scan;
        }
        scan.commentRanges.append({0, close + 2});
        scan.spans.append({{0, close + 2}, true});
        commentSearchStart = close + 2;
    }

    scanRawStrings(text, previousState, scan);

    const auto isProtectedAt = [&scan](int position) {
        return inRanges(scan.stringRanges, position) || inRanges(scan.commentRanges, position);
    };
    for (const QRegularExpression *pattern : {&doubleQuotedPattern(), &singleQuotedPattern()}) {
        QRegularExpressionMatchIterator it = pattern->globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            if (isProtectedAt(match.capturedStart()))
                continue;
            const Range range {match.capturedStart(), match.capturedEnd()};
            scan.stringRanges.append(range);
            scan.spans.append({range, false});
        }
    }

    // Block comments; an opener inside a string is passed over.
    int from = commentSearchStart;
    while (from < length) {
        const int open = text.indexOf(QLatin1String("/*"), from);
        if (open < 0)
            break;
        if (inRanges(scan.stringRanges, open)) {
            from = open + 2;
            continue;
        }
        const int close = text.indexOf(QLatin1String("*/"), open + 2);
        int end = length;
        if (close < 0) {
            scan.endState = commentState;
            scan.commentReachesEnd = true;
        } else {
            end = close + 2;
        }
        scan.commentRanges.append({open, end});
        scan.spans.append({{open, end}, true});
        from = end;
    }

    // The line comment: the first "//" outside strings and block comments runs to the end.
    int slash = text.indexOf(QLatin1String("//"));
    while (slash >= 0) {
        if (!inRanges(scan.stringRanges, slash) && !inRanges(scan.commentRanges, slash)) {
            scan.commentRanges.append({slash, length});
            scan.spans.append({{slash, length}, true});
            scan.commentReachesEnd = true;
            break;
        }
        slash = text.indexOf(QLatin1String("//"), slash + 1);
    }
    return scan;
}

bool SyntaxHighlighter::isProtected(int position) const
{
    return inRanges(stringRanges, position) || inRanges(commentRanges, position);
}

void SyntaxHighlighter::highlightBlock(const QString &text)
{
    // Kept for the editor's bracket search (every changed line passes through here).
    setCurrentBlockUserData(BracketBalance::of(text));
    const LineScan scan = scanLine(text, previousBlockState());
    stringRanges = scan.stringRanges;
    commentRanges = scan.commentRanges;
    setCurrentBlockState(scan.endState);
    for (const auto &span : scan.spans) {
        setFormat(span.first.first, span.first.second - span.first.first,
                  span.second ? commentFormat : stringFormat);
    }
    if (scan.finished)
        return;

    highlightMatches(text, numberPattern(), numberFormat);
    highlightWords(text, keywords, keywordIndex, keywordFormat, isKeywordFollower, true);
    highlightWords(text, commandNames, commandIndex, functionFormat, isCommandFollower, true);
    highlightWords(text, extraCommandNames, extraCommandIndex, functionFormat, isCommandFollower,
                   true);
    highlightWords(text, memberNames, memberIndex, memberEventFormat, isMemberFollower, true);
    highlightFunctionDefinitions(text);
    findNames(text, constantNames, constantIndex, false,
              [this](int at, int) { return !isProtected(at); });
    for (const auto &match : qAsConst(nameMatches))
        setFormat(match.second, constantNames.at(match.first).size(), constantFormat);
    if (!componentPattern.pattern().isEmpty())
        highlightMatches(text, componentPattern, componentFormat);
    highlightTypedNames(text, declarationPattern());
    highlightTypedNames(text, parameterPattern());
    highlightCalls(text);
    highlightMatches(text, operatorPattern(), operatorFormat);
}

void SyntaxHighlighter::findNames(const QString &text, const QStringList &names, NameIndex &index,
                                  bool atWordStarts, const std::function<bool(int, int)> &accepted)
{
    if (!index.names.isSharedWith(names) || index.atWordStarts != atWordStarts) {
        index.names = names;
        index.atWordStarts = atWordStarts;
        index.byFirstCharacter.clear();
        index.searchedAlone.clear();
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            if (name.isEmpty())
                continue;
            if (overlapsItself(name, atWordStarts))
                index.searchedAlone.append(i);
            else
                index.byFirstCharacter[name.at(0)].append(i);
        }
    }

    const int length = text.size();
    const auto atWordStart
        = [&](int at) { return at == 0 || !isHighlighterWordChar(text.at(at - 1)); };
    nameMatches.clear();
    if (!index.byFirstCharacter.isEmpty()) {
        for (int at = 0; at < length; ++at) {
            if (atWordStarts && !atWordStart(at))
                continue;
            const auto candidates = index.byFirstCharacter.constFind(text.at(at));
            if (candidates == index.byFirstCharacter.cend())
                continue;
            for (const int i : *candidates) {
                const QString &name = names.at(i);
                if (text.midRef(at, name.size()) == name && accepted(at, name.size()))
                    nameMatches.append({i, at});
            }
        }
    }
    for (const int i : qAsConst(index.searchedAlone)) {
        const QString &name = names.at(i);
        for (int at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size())) {
            if ((!atWordStarts || atWordStart(at)) && accepted(at, name.size()))
                nameMatches.append({i, at});
        }
    }
    // In the list's order, so that a later name paints over an earlier one.
    std::stable_sort(
        nameMatches.begin(), nameMatches.end(),
        [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; });
}

void SyntaxHighlighter::highlightWords(const QString &text, const QStringList &names,
                                       NameIndex &index, const QTextCharFormat &format,
                                       bool (*followerAllowed)(QChar), bool checkFollower)
{
    const int length = text.size();
    findNames(text, names, index, true, [&](int at, int size) {
        if (isProtected(at))
            return false;
        const int end = at + size;
        return !(checkFollower && end < length && !followerAllowed(text.at(end)));
    });
    for (const auto &match : qAsConst(nameMatches))
        setFormat(match.second, names.at(match.first).size(), format);
}

void SyntaxHighlighter::highlightMatches(const QString &text, const QRegularExpression &pattern,
                                         const QTextCharFormat &format)
{
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!isProtected(match.capturedStart()))
            setFormat(match.capturedStart(), match.capturedLength(), format);
    }
}

void SyntaxHighlighter::highlightFunctionDefinitions(const QString &text)
{
    QRegularExpressionMatchIterator it = functionDefinitionPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int start = match.capturedStart(1);
        if (isProtected(start))
            continue;
        const QString name = match.captured(1);
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot <= 0) {
            if (!name.isEmpty() && !knownNames.contains(name))
                setFormat(start, name.size(), userFunctionFormat);
            continue;
        }
        setFormat(start, dot, componentFormat);
        if (dot + 1 < name.size())
            setFormat(start + dot + 1, name.size() - dot - 1, memberEventFormat);
    }
}

void SyntaxHighlighter::highlightTypedNames(const QString &text, const QRegularExpression &pattern)
{
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (isProtected(match.capturedStart()))
            continue;
        setFormat(match.capturedStart(1), match.capturedLength(1), typeFormat);
        setFormat(match.capturedStart(2), match.capturedLength(2), variableFormat);
    }
}

void SyntaxHighlighter::highlightCalls(const QString &text)
{
    QRegularExpressionMatchIterator it = callPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int start = match.capturedStart(1);
        if (isProtected(start) || knownNames.contains(match.captured(1)))
            continue;
        setFormat(start, match.capturedLength(1), userFunctionFormat);
    }
}

bool SyntaxHighlighter::isInComment(int documentPosition) const
{
    const QTextDocument *doc = document();
    if (!doc || documentPosition < 0 || documentPosition >= doc->characterCount())
        return false;
    const QTextBlock block = doc->findBlock(documentPosition);
    if (!block.isValid())
        return false;
    const QString text = block.text();
    const int offset = documentPosition - block.position();
    const QTextBlock previous = block.previous();
    const int previousState = previous.isValid() ? previous.userState() : -1;
    const LineScan scan = scanLine(text, previousState);
    if (inRanges(scan.commentRanges, offset))
        return true;
    return scan.commentReachesEnd && offset == text.size();
}
