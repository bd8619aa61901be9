/*
 * Colours the code one line at a time. scanLine first finds strings and comments, and the block
 * state carries an open block comment or raw string to the next line. highlightBlock paints those
 * spans, keeps their ranges for isProtected, and then runs the word and pattern rules, where a
 * later setFormat overwrites an earlier one, so the order of the rules decides the final colour.
 * The word lists are searched together into wordHits, and knownNames keeps the user-function rules
 * off names that already have a meaning. isInComment repeats the line scan for a single position.
 */
#include "syntaxhighlighter.h"

#include "bracketbalance.h"
#include "editornamelists.h"
#include "linescan.h"
#include "namecatalogue.h"
#include "rawstrings.h"
#include "sourcetext.h"

#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// The block states must stay distinct: 1 is an open block comment, 100 to 132 a raw string with 0
// to 32 hyphens, 133 an R still waiting for its quote. Qt uses -1 for a block without a state.
constexpr int commentState = 1;
constexpr int rawStringBaseState = 100;
constexpr int maxRawHyphens = 32;
// One above the highest raw string state, 100 + 32. Raising maxRawHyphens without moving this
// value would make the two meanings collide.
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

bool isAsciiDigit(QChar ch)
{
    // Narrower than QChar::isDigit(), which also accepts the digits of other scripts.
    return ch.unicode() >= '0' && ch.unicode() <= '9';
}

bool isCjkIdeograph(QChar ch)
{
    return ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF;
}

// [0-9A-Za-z_\x{4e00}-\x{9fff}]: the characters of a name in the declaration, parameter, call
// and component rules.
bool isNameChar(QChar ch)
{
    return isPatternWordChar(ch) || isCjkIdeograph(ch);
}

int nameRunEnd(const QString &text, int from)
{
    // Returns `from` unchanged when no name character stands there, which is how callers recognise
    // an empty name.
    while (from < text.size() && isNameChar(text.at(from)))
        ++from;
    return from;
}

int spaceRunEnd(const QString &text, int from)
{
    // May return text.size(), so callers check the bound before they read the character at the
    // result.
    while (from < text.size() && isPatternSpace(text.at(from)))
        ++from;
    return from;
}

bool standsAt(const QString &text, int at, const QString &word)
{
    // `at` may lie at or behind the end of the text but must not be negative. This test lets the
    // loop below read the units without a bound check.
    if (at + word.size() > text.size())
        return false;
    const QChar *units = text.constData() + at;
    for (int i = 0; i < word.size(); ++i) {
        if (units[i] != word.at(i))
            return false;
    }
    return true;
}

// The type words of the declaration rule (文本|整数|…|空) and of the parameter rule (the same
// without 变量), in the rules' order. No two begin with the same character, so at most one
// stands at a position, and the rules ask at nearly every position of a line.
class TypeWords
{
public:
    explicit TypeWords(const QString &spaced)
        : m_words(spaced.split(QLatin1Char(' ')))
    {
        // Needs words that are not empty, so the list must be separated by single spaces. Two
        // words with the same first character would share one slot and the later one would win.
        for (int i = 0; i < m_words.size(); ++i)
            m_byFirst[m_words.at(i).at(0).unicode()] = qint8(i);
    }

    // A type word at `at`, white space and a name: the end of the name, or -1; the word's
    // length and the name's start into `word` and `name`.
    int typedNameAt(const QString &text, int at, int &word, int &name) const
    {
        // highlightParameters can arrive here with the end of the line, when only white space
        // follows a "(" or ",".
        if (at >= text.size())
            return -1;
        // One table lookup rejects nearly all positions; the whole word is compared only when its
        // first character fits.
        const qint8 index = m_byFirst[text.at(at).unicode()];
        if (index < 0 || !standsAt(text, at, m_words.at(index)))
            return -1;
        word = m_words.at(index).size();
        // The white space is required: in "整数 abc" the word length is 2, the name starts at 3 and
        // the result is 6, while "整数abc" gives -1.
        if (at + word >= text.size() || !isPatternSpace(text.at(at + word)))
            return -1;
        name = spaceRunEnd(text, at + word);
        const int end = nameRunEnd(text, name);
        // White space with no name behind it is no match. `word` and `name` may already have been
        // written then, so they count only when the result is not -1.
        return end > name ? end : -1;
    }

private:
    QStringList m_words;
    // One slot for each UTF-16 unit, -1 meaning that no word begins with it. The initialiser runs
    // before the constructor body, which then fills in the words.
    std::vector<qint8> m_byFirst = std::vector<qint8>(0x10000, -1);
};

const TypeWords &declarationTypeWords()
{
    // Static, since building the table of 65536 slots on each call would cost far more than the
    // lookup saves.
    static const TypeWords words(QStringLiteral(
        "文本 整数 长整数 小数 单浮点 双浮点 逻辑 变量 数组 二维数组 三维数组 通用 字节集 空"));
    return words;
}

const TypeWords &parameterTypeWords()
{
    static const TypeWords words(QStringLiteral(
        "整数 长整数 小数 单浮点 双浮点 逻辑 文本 数组 二维数组 三维数组 通用 字节集 空"));
    return words;
}

// The end of the string "[^"\\]*(\\.[^"\\]*)*" (with `quote` for ") that opens at `open`,
// or -1 when it does not close.
int quotedEnd(const QString &text, int open, QChar quote)
{
    const int length = text.size();
    // For "a\"b" in double quotes, opening at 0, the backslash at 2 makes the loop skip the quote
    // at 3; the quote at 5 closes and the result is 6.
    for (int i = open + 1; i < length; ++i) {
        const QChar ch = text.at(i);
        if (ch == quote)
            return i + 1;
        if (ch == QLatin1Char('\\')) {
            // "." takes any character but a line feed.
            if (i + 1 >= length || text.at(i + 1) == QLatin1Char('\n'))
                return -1;
            // Steps over the escaped character, so an escaped quote does not close the string and
            // an escaped backslash does not escape the next one.
            ++i;
        }
    }
    return -1;
}

bool inRanges(const QVector<SyntaxHighlighter::Range> &ranges, int position)
{
    // Ranges are half open: {3, 5} covers 3 and 4 but not 5.
    for (const SyntaxHighlighter::Range &range : ranges) {
        if (range.first <= position && position < range.second)
            return true;
    }
    return false;
}

QString rawClosing(int hyphens)
{
    // Two hyphens give )--" as the closing mark, which has to repeat the hyphen count of the
    // opening.
    return QLatin1Char(')') + QString(hyphens, QLatin1Char('-')) + QLatin1Char('"');
}

int countHyphens(const QString &text, int from)
{
    // Counts without a limit; callers compare the result with maxRawHyphens themselves.
    int n = 0;
    while (from + n < text.size() && text.at(from + n) == QLatin1Char('-'))
        ++n;
    return n;
}

bool isCommandFollower(QChar ch)
{
    // A command directly followed by another name character is only the beginning of a longer name
    // and stays uncoloured.
    static const QString followers = QStringLiteral("( \t),;\n\r}].+-*/");
    return followers.contains(ch);
}

bool isMemberFollower(QChar ch)
{
    static const QString followers = QStringLiteral("(),;\n\r}].+-*/");
    // isSpace() accepts more than the blank and tab of the command rule, for example the
    // full-width space.
    return ch.isSpace() || followers.contains(ch);
}

bool isKeywordFollower(QChar ch)
{
    // Wider than the two lists above: any character that cannot continue a word will do, such as
    // "=" or "[".
    return !isHighlighterWordChar(ch);
}

// The raw strings of a line (the R prefix rule of rawstrings.h applies: the letter must be an
// upper-case R that is not the end of a name).
void scanRawStrings(const QString &text, int previousState, SyntaxHighlighter::LineScan &scan)
{
    // Each string is recorded twice, in stringRanges for the position tests and in spans for
    // painting.
    const auto addString = [&](int start, int end) {
        scan.stringRanges.append({start, end});
        scan.spans.append({{start, end}, false});
    };
    const int length = text.size();
    int start = 0;
    // The previous line ended in R and perhaps white space, so the opening quote may be the first
    // visible character here. If no complete opening follows, `start` stays 0 and the line is
    // scanned like any other.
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
                    // The state carries the hyphen count: two hyphens are stored as 102.
                    scan.endState = rawStringBaseState + hyphens;
                    return;
                }
                addString(0, at + closing.size());
                start = at + closing.size();
            }
        }
    } else if (previousState >= rawStringBaseState
               && previousState <= rawStringBaseState + maxRawHyphens) {
        // State 102 gives back two hyphens, so a plain )" inside the text does not end the string.
        const QString closing = rawClosing(previousState - rawStringBaseState);
        const int at = text.indexOf(closing);
        if (at < 0) {
            addString(0, length);
            // Passes the same state on, so the next line looks for the same closing mark.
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
        // Only white space follows the R, and the quote may still come on the next line.
        if (j >= length) {
            addString(i, length);
            scan.endState = rawPrefixState;
            return;
        }
        if (text.at(j) == QLatin1Char('"')) {
            const int hyphens = countHyphens(text, j + 1);
            const int open = j + 1 + hyphens;
            // With more than 32 hyphens or no "(" this is no raw string; the scan moves on and the
            // quote is left to the ordinary string pass in scanLine.
            if (hyphens <= maxRawHyphens && open < length && text.at(open) == QLatin1Char('(')) {
                // In R"-(a)b)-" the "(" is at 3 and the closing mark )-" at 7, so the string
                // covers 0 to 10 and the ")" at 5 stays part of it.
                const QString closing = rawClosing(hyphens);
                const int at = text.indexOf(closing, open + 1);
                if (at < 0) {
                    addString(i, length);
                    scan.endState = rawStringBaseState + hyphens;
                    return;
                }
                addString(i, at + closing.size());
                // Continues behind the closing mark, since an R inside the string must not open
                // another one.
                i = at + closing.size();
                continue;
            }
        }
        ++i;
    }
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
    // Lists and formats are ready before the first line is painted, because the base class puts
    // off its first pass to the event loop.
    buildRules();
    applyColorsToFormats();
}

void SyntaxHighlighter::buildRules()
{
    ensureBuiltinCommandCatalogue();
    keywords = languageKeywords();
    commandNames = builtinCommandNames();
    {
        // The set finds repeated names quickly while the list keeps its order.
        QSet<QString> seen(commandNames.cbegin(), commandNames.cend());
        for (const QString &name : plainCommandNames()) {
            if (!seen.contains(name)) {
                seen.insert(name);
                commandNames.append(name);
            }
        }
    }

    // A name that is both a property and an event is kept once, at its first place.
    memberNames = propertyNameList() + eventNameList();
    memberNames.removeDuplicates();
    std::stable_sort(memberNames.begin(), memberNames.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });

    controlTypeNames = controlTypeNameList();
    // Longest first, because an alternation like that of buildComponentPattern takes the first
    // alternative that fits; a short kind listed earlier would hide a longer one that begins with
    // it. The stable sort keeps list order among equal lengths.
    std::stable_sort(controlTypeNames.begin(), controlTypeNames.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });

    // Must follow the filling of the keyword, command, member and control lists, which it merges.
    rebuildKnownNames();

    constantNames = wordList(fixedConstantNames);
    for (const QString &name : catalogueConstantNames()) {
        if (!constantNames.contains(name))
            constantNames.append(name);
    }
}

QString SyntaxHighlighter::buildComponentPattern(const QStringList &controlTypes)
{
    // An empty alternation would match at every position, so no kinds means no pattern.
    if (controlTypes.isEmpty())
        return QString();
    static const QString special = QStringLiteral("\\.^$|?*+()[]{}");
    QStringList escaped;
    for (const QString &name : controlTypes) {
        QString out;
        for (const QChar ch : name) {
            // Escapes the characters that have a meaning in a pattern: "a.b" becomes "a\.b" and
            // matches a real dot only.
            if (special.contains(ch))
                out.append(QLatin1Char('\\'));
            out.append(ch);
        }
        escaped.append(out);
    }
    // Both parts go into one arg() call, so a "%2" inside a name is not taken for a placeholder.
    return QStringLiteral("(?:%1)%2")
        .arg(escaped.join(QLatin1Char('|')), QStringLiteral("[0-9A-Za-z_\\x{4e00}-\\x{9fff}]*"));
}

void SyntaxHighlighter::rebuildKnownNames()
{
    // Rebuilt from nothing each time, so names no longer in a list do not linger.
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
    // Names already known from either command list are skipped, and so are repeats within `names`,
    // because each accepted one joins the set.
    QSet<QString> present(commandNames.cbegin(), commandNames.cend());
    present.unite(QSet<QString>(extraCommandNames.cbegin(), extraCommandNames.cend()));
    for (const QString &name : names) {
        if (present.contains(name))
            continue;
        present.insert(name);
        extraCommandNames.append(name);
    }
    // Has to come before rehighlight(): highlightCalls runs after the command lists are painted
    // and would recolour a new command before "(" as a user function if knownNames lacked it.
    rebuildKnownNames();
    rehighlight();
}

void SyntaxHighlighter::applyColorsToFormats()
{
    // The formats hold copies of the colours, so a change to `colors` shows only after this method
    // and a new highlighting pass. Setting the foreground leaves bold and italic alone.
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
    // An empty line inside a comment also comes through here: it records {0, 0} and passes the
    // state on.
    if (previousState == commentState) {
        const int close = text.indexOf(QLatin1String("*/"));
        if (close < 0) {
            scan.commentRanges.append({0, length});
            scan.spans.append({{0, length}, true});
            scan.commentReachesEnd = true;
            scan.endState = commentState;
            // Tells highlightBlock that no code is left on this line, so it can stop before the
            // word rules.
            scan.finished = true;
            return scan;
        }
        scan.commentRanges.append({0, close + 2});
        scan.spans.append({{0, close + 2}, true});
        commentSearchStart = close + 2;
    }

    // Comes before the quote search, because a raw string may hold bare quotes and backslashes;
    // quotes inside its range are then passed over.
    scanRawStrings(text, previousState, scan);

    const auto isProtectedAt = [&scan](int position) {
        return inRanges(scan.stringRanges, position) || inRanges(scan.commentRanges, position);
    };
    // Double-quoted strings first: they shield the single quotes inside them.
    for (const QChar quote : {QLatin1Char('"'), QLatin1Char('\'')}) {
        int from = 0;
        while (from < length) {
            const int open = text.indexOf(quote, from);
            if (open < 0)
                break;
            const int end = quotedEnd(text, open, quote);
            if (end < 0) {
                // A quote without a partner opens nothing, and the search resumes one character
                // later. Ordinary strings never continue on the next line.
                from = open + 1;
                continue;
            }
            // Moves on before the protection test, so the `continue` below cannot find the same
            // quote again.
            from = end;
            if (isProtectedAt(open))
                continue;
            scan.stringRanges.append({open, end});
            scan.spans.append({{open, end}, false});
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
            // The comment takes the rest of the line and the state hands it to the next one.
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
            // endState is left alone, because a line comment ends with its line.
            scan.commentReachesEnd = true;
            break;
        }
        slash = text.indexOf(QLatin1String("//"), slash + 1);
    }
    return scan;
}

bool SyntaxHighlighter::isProtected(int position) const
{
    // Reads the ranges highlightBlock stored last, so it answers only for the line being painted.
    return inRanges(stringRanges, position) || inRanges(commentRanges, position);
}

void SyntaxHighlighter::highlightBlock(const QString &text)
{
    // Kept for the editor's bracket search (every changed line passes through here).
    setCurrentBlockUserData(BracketBalance::of(text));
    LineScan scan = scanLine(text, previousBlockState());
    // When this state differs from the one stored before, Qt highlights the next line again, which
    // is how an opened or closed comment spreads downwards.
    setCurrentBlockState(scan.endState);
    for (const auto &span : qAsConst(scan.spans)) {
        setFormat(span.first.first, span.first.second - span.first.first,
                  span.second ? commentFormat : stringFormat);
    }
    // Stored before any rule runs, since each of them asks isProtected.
    stringRanges = std::move(scan.stringRanges);
    commentRanges = std::move(scan.commentRanges);
    if (scan.finished)
        return;

    highlightNumbers(text);
    wordIndex.update({&keywords, &commandNames, &extraCommandNames, &memberNames, &constantNames,
                      &controlTypeNames});
    // A single search fills the hits of all six lists; paintWords and highlightComponents only
    // read their own part.
    wordIndex.find(text, wordHits);
    paintWords(text, HighlightWordIndex::Keywords, keywordFormat, isKeywordFollower);
    paintWords(text, HighlightWordIndex::Commands, functionFormat, isCommandFollower);
    paintWords(text, HighlightWordIndex::ExtraCommands, functionFormat, isCommandFollower);
    paintWords(text, HighlightWordIndex::Members, memberEventFormat, isMemberFollower);
    highlightFunctionDefinitions(text);
    paintWords(text, HighlightWordIndex::Constants, constantFormat, nullptr);
    highlightComponents(text);
    highlightDeclarations(text);
    highlightParameters(text);
    // Runs after the declarations on purpose of the final colour: in "整数 foo(" the name is first
    // painted as a variable and then, if unknown, as a user function.
    highlightCalls(text);
    highlightOperators(text);
}

// Every occurrence whose start is not protected and, with `followerAllowed`, that ends the line
// or is followed by an allowed character. All occurrences of a list take one format, so their
// order does not matter.
void SyntaxHighlighter::paintWords(const QString &text, HighlightWordIndex::List list,
                                   const QTextCharFormat &format, bool (*followerAllowed)(QChar))
{
    const int length = text.size();
    for (const HighlightWordIndex::Hit &hit : qAsConst(wordHits[size_t(list)])) {
        const int end = hit.at + hit.length;
        // Only the start of the word is tested for protection. A null followerAllowed, as for
        // constants, accepts any follower.
        if (isProtected(hit.at)
            || (followerAllowed && end < length && !followerAllowed(text.at(end))))
            continue;
        setFormat(hit.at, hit.length, format);
    }
}

// "\b[0-9]+(\.[0-9]+)?\b", where \b parts an ASCII word character from anything else.
void SyntaxHighlighter::highlightNumbers(const QString &text)
{
    const int length = text.size();
    const auto boundaryAt = [&](int at) { return at >= length || !isPatternWordChar(text.at(at)); };
    int at = 0;
    while (at < length) {
        // A digit behind an ASCII word character starts no number, so "a12" is passed over.
        // Ideographs are no word characters here, so the 1 in "变量1" counts until a later rule
        // repaints it.
        if (!isAsciiDigit(text.at(at)) || (at > 0 && isPatternWordChar(text.at(at - 1)))) {
            ++at;
            continue;
        }
        int end = at;
        while (end < length && isAsciiDigit(text.at(end)))
            ++end;
        int matchEnd = -1;
        if (end + 1 < length && text.at(end) == QLatin1Char('.')
            && isAsciiDigit(text.at(end + 1))) {
            int fraction = end + 1;
            while (fraction < length && isAsciiDigit(text.at(fraction)))
                ++fraction;
            // In "3.14x" the fraction runs into a letter and is dropped; the boundary before the
            // dot still lets "3" match alone, and "14x" then fails.
            if (boundaryAt(fraction))
                matchEnd = fraction;
        }
        if (matchEnd < 0 && boundaryAt(end))
            matchEnd = end;
        if (matchEnd < 0) {
            // No boundary inside the digits either: the next start is past them.
            at = end;
            continue;
        }
        if (!isProtected(at))
            setFormat(at, matchEnd - at, numberFormat);
        at = matchEnd;
    }
}

// "(?:^|\s)(?:函数|子程序)\s+([^\s(]+)\s*\(": the name after the keyword.
void SyntaxHighlighter::highlightFunctionDefinitions(const QString &text)
{
    static const QString function = QStringLiteral("函数");
    static const QString subroutine = QStringLiteral("子程序");
    const int length = text.size();
    // The end of the match whose keyword stands at `keyword`, or -1; the name into start, size.
    const auto matchAt = [&](int keyword, int &start, int &size) {
        int at = keyword;
        if (standsAt(text, at, function))
            at += function.size();
        else if (standsAt(text, at, subroutine))
            at += subroutine.size();
        else
            return -1;
        // Without white space the keyword is just the beginning of another word, as in "函数名".
        if (at >= length || !isPatternSpace(text.at(at)))
            return -1;
        start = spaceRunEnd(text, at);
        int end = start;
        // The name runs up to white space or "(", so it may contain a dot, which is split further
        // down.
        while (end < length && !isPatternSpace(text.at(end)) && text.at(end) != QLatin1Char('('))
            ++end;
        if (end == start)
            return -1;
        size = end - start;
        const int paren = spaceRunEnd(text, end);
        // For "函数 计算(" the name starts at 3 with size 2, the "(" is at 5 and the result is 6.
        return paren < length && text.at(paren) == QLatin1Char('(') ? paren + 1 : -1;
    };
    int at = 0;
    while (at < length) {
        int start = 0;
        int size = 0;
        // At the start of the line the keyword needs nothing before it; elsewhere a white space
        // character must precede it, so the keyword is tried at `at` + 1.
        int end = at == 0 ? matchAt(0, start, size) : -1;
        if (end < 0 && isPatternSpace(text.at(at)))
            end = matchAt(at + 1, start, size);
        if (end < 0) {
            ++at;
            continue;
        }
        at = end;
        if (isProtected(start))
            continue;
        const QString name = text.mid(start, size);
        const int dot = name.indexOf(QLatin1Char('.'));
        // No dot, or a dot in first place, means a plain name; a known one keeps the colour the
        // word lists gave it.
        if (dot <= 0) {
            if (!knownNames.contains(name))
                setFormat(start, size, userFunctionFormat);
            continue;
        }
        // "按钮1.被单击" has its dot at 3: the first three characters become the component, the three
        // behind the dot the event, and the dot itself is left alone.
        setFormat(start, dot, componentFormat);
        if (dot + 1 < size)
            setFormat(start + dot + 1, size - dot - 1, memberEventFormat);
    }
}

// The component pattern (buildComponentPattern): the longest control kind at the leftmost
// position, with the name characters after it; the next match starts after it.
void SyntaxHighlighter::highlightComponents(const QString &text)
{
    QVector<HighlightWordIndex::Hit> &hits = wordHits[HighlightWordIndex::ControlTypes];
    // The walk below needs the hits from left to right, as it skips those that lie inside an
    // earlier match.
    std::sort(hits.begin(), hits.end(),
              [](const HighlightWordIndex::Hit &a, const HighlightWordIndex::Hit &b) {
                  return a.at < b.at;
              });
    int from = 0;
    for (const HighlightWordIndex::Hit &hit : qAsConst(hits)) {
        if (hit.at < from)
            continue;
        // When two kinds start at the same place, either gives the same end if kinds consist of
        // name characters, since the run also takes in the rest of the longer one.
        from = nameRunEnd(text, hit.at + hit.length);
        if (!isProtected(hit.at))
            setFormat(hit.at, from - hit.at, componentFormat);
    }
}

// "(文本|…|空)\s+([A-Za-z0-9_\x{4e00}-\x{9fff}]+)(\[\])?": the type word and the name.
void SyntaxHighlighter::highlightDeclarations(const QString &text)
{
    const int length = text.size();
    int at = 0;
    while (at < length) {
        int word = 0;
        int name = 0;
        const int nameEnd = declarationTypeWords().typedNameAt(text, at, word, name);
        if (nameEnd < 0) {
            ++at;
            continue;
        }
        if (!isProtected(at)) {
            setFormat(at, word, typeFormat);
            setFormat(name, nameEnd - name, variableFormat);
        }
        // Continues behind the name, and behind "[]" when present: "整数 a[]" has its name end at 4
        // and resumes at 6. Jumping over the match also keeps the "整数" inside "长整数 x" from
        // matching again.
        at = nameEnd + 1 < length && text.at(nameEnd) == QLatin1Char('[')
                && text.at(nameEnd + 1) == QLatin1Char(']')
            ? nameEnd + 2
            : nameEnd;
    }
}

// "[\(,]\s*(整数|…|空)\s+([A-Za-z0-9_\x{4e00}-\x{9fff}]+)": the type word and the name.
void SyntaxHighlighter::highlightParameters(const QString &text)
{
    const int length = text.size();
    int at = 0;
    while (at < length) {
        const QChar ch = text.at(at);
        if (ch != QLatin1Char('(') && ch != QLatin1Char(',')) {
            ++at;
            continue;
        }
        const int type = spaceRunEnd(text, at + 1);
        int word = 0;
        int name = 0;
        const int nameEnd = parameterTypeWords().typedNameAt(text, type, word, name);
        if (nameEnd < 0) {
            ++at;
            continue;
        }
        // The protection test looks at the "(" or "," that opened the match, not at the type word.
        if (!isProtected(at)) {
            setFormat(type, word, typeFormat);
            setFormat(name, nameEnd - name, variableFormat);
        }
        // Stops right at the name's end, because the next character may be the comma that
        // introduces the next parameter: in "(整数 a, 文本 b)" the scan resumes on the "," at 5.
        at = nameEnd;
    }
}

// "(?<![0-9A-Za-z_\x{4e00}-\x{9fff}])([A-Za-z_\x{4e00}-\x{9fff}][0-9A-Za-z_\x{4e00}-\x{9fff}]*)\s*\(":
// a name before "(" that no known name is.
void SyntaxHighlighter::highlightCalls(const QString &text)
{
    const int length = text.size();
    int at = 0;
    while (at < length) {
        const QChar ch = text.at(at);
        // Only the first character of a run can start a name, so the tail of a longer word is
        // never taken for a call.
        if (!isNameChar(ch) || (at > 0 && isNameChar(text.at(at - 1)))) {
            ++at;
            continue;
        }
        const int end = nameRunEnd(text, at);
        const int paren = spaceRunEnd(text, end);
        if (isAsciiDigit(ch) || paren >= length || text.at(paren) != QLatin1Char('(')) {
            // A name that starts with a digit, or no "(" after it: nothing starts inside it.
            at = end;
            continue;
        }
        if (!isProtected(at) && !knownNames.contains(text.mid(at, end - at)))
            setFormat(at, end - at, userFunctionFormat);
        // Resumes behind the "(", so in "f(g(1))" the inner g is examined next.
        at = paren + 1;
    }
}

// "[≠≤≥≈]".
void SyntaxHighlighter::highlightOperators(const QString &text)
{
    for (int at = 0; at < text.size(); ++at) {
        const ushort u = text.at(at).unicode();
        // Just these four signs are painted; ASCII operators such as "+" get no format from this
        // rule.
        if ((u == 0x2260 || u == 0x2264 || u == 0x2265 || u == 0x2248) && !isProtected(at))
            setFormat(at, 1, operatorFormat);
    }
}

bool SyntaxHighlighter::isInComment(int documentPosition) const
{
    const QTextDocument *doc = document();
    // characterCount() includes the final paragraph separator, so the position at the very end of
    // the text is still accepted.
    if (!doc || documentPosition < 0 || documentPosition >= doc->characterCount())
        return false;
    const QTextBlock block = doc->findBlock(documentPosition);
    if (!block.isValid())
        return false;
    const QString text = block.text();
    const int offset = documentPosition - block.position();
    const QTextBlock previous = block.previous();
    const int previousState = previous.isValid() ? previous.userState() : -1;
    // Scans the line again because the stored ranges belong to whichever line was painted last.
    // The result depends on the previous block's state being up to date.
    const LineScan scan = scanLine(text, previousState);
    if (inRanges(scan.commentRanges, offset))
        return true;
    return scan.commentReachesEnd && offset == text.size();
}
