/*
 * Builds the block of runtime value types for a declaration header, and moves struct and class
 * definitions from a source text to an output text. The block is cut out of runtime files by
 * searching for a struct head and its matching brace, then kept. The scanner matches a keyword,
 * finds the type's name and then its body, and moves the caller's position only once the whole
 * definition is found. The set of embedded names joins the two halves: it decides whether a
 * definition is copied or only marked.
 */
#include "embeddedtypes.h"

#include "generatedscan.h"
#include "runtimefiles.h"

namespace {

const QLatin1Char lineFeed('\n');

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == lineFeed;
}

// Letters of every script count, so a Chinese identifier is read whole.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

int skipBlanksAndComments(const QString &text, int pos)
{
    return skipSpaceAndComments(text, pos, text.size());
}

// Attribute words whose parenthesised group may stand between the keyword and the name.
bool isAttributeWord(const QString &word)
{
    return word == QLatin1String("alignas") || word == QLatin1String("__declspec")
        || word == QLatin1String("__attribute__");
}

// The definition of `struct <name>` in a runtime text: from "struct <name>" at the start of a
// line to its closing brace and the ";" after it. Empty when there is none.
QString runtimeStructDefinition(const QString &runtimeText, const QString &name)
{
    const QString head = QStringLiteral("struct ") + name;
    int at = runtimeText.startsWith(head) ? 0 : -1;
    if (at < 0) {
        const int found = runtimeText.indexOf(lineFeed + head);
        at = found < 0 ? -1 : found + 1;
    }
    // Passes over a longer name that merely begins with the wanted one: for ZQ_Any, a line "struct
    // ZQ_AnyList {" has "L" after the head, so the search goes on to a later line start.
    while (at >= 0) {
        const int after = at + head.size();
        if (after < runtimeText.size() && !isWordChar(runtimeText.at(after)))
            break;
        const int found = runtimeText.indexOf(lineFeed + head, after);
        at = found < 0 ? -1 : found + 1;
    }
    if (at < 0)
        return QString();
    const int open = runtimeText.indexOf(QLatin1Char('{'), at);
    const int close = findMatchingClose(runtimeText, open, runtimeText.size());
    if (close < 0)
        return QString();
    int end = close + 1;
    if (end < runtimeText.size() && runtimeText.at(end) == QLatin1Char(';'))
        ++end;
    return runtimeText.mid(at, end - at);
}

} // namespace

QString embeddedRuntimeTypesBlock()
{
    // Built on the first call; later calls return the same text without reading the runtime files
    // again.
    static const QString block = [] {
        using Win32Emitter::runtimeFileText;
        const QString any = runtimeStructDefinition(
            runtimeFileText(QStringLiteral("any_value.cpp")), QStringLiteral("ZQ_Any"));
        const QString bytes
            = runtimeStructDefinition(runtimeFileText(QStringLiteral("dictionaries_json.cpp")),
                                      QStringLiteral("ZQ_ByteArray"));
        QString text = QLatin1String(embeddedTypesBeginMarker) + lineFeed;
        text += QStringLiteral("#include <cstdint>\n#include <map>\n#include <memory>\n");
        // These two are only declared, which is enough for pointers, references and function
        // signatures that name them.
        text += QStringLiteral("struct ZQ_InputBoxResult;\nstruct ZQ_HTTP_Response;\n");
        text += any + lineFeed + lineFeed + bytes + lineFeed;
        text += QLatin1String(embeddedTypesEndMarker) + lineFeed;
        return text;
    }();
    return block;
}

const QSet<QString> &embeddedRuntimeTypeNames()
{
    static const QSet<QString> names {QStringLiteral("ZQ_Any"), QStringLiteral("ZQ_ByteArray"),
                                      QStringLiteral("ZQ_InputBoxResult"),
                                      QStringLiteral("ZQ_HTTP_Response")};
    return names;
}

int matchKeywordAt(const QString &source, int pos, const QString &keyword)
{
    const int k = keyword.size();
    // The character after the keyword is read below, so one must exist: "struct" at position 0 of
    // a six-character text gives 0 + 6 >= 6 and so -1.
    if (pos < 0 || pos + k >= source.size())
        return -1;
    if (source.midRef(pos, k) != keyword)
        return -1;
    if (pos > 0 && isWordChar(source.at(pos - 1)))
        return -1;
    const QChar after = source.at(pos + k);
    if (!isBlank(after) && after != QLatin1Char('/'))
        return -1;
    return pos + k;
}

// Works on local positions and changes output and *pos only after the last check, so a caller that
// gets false can go on from the same place.
bool preserveStructOrClass(const QString &source, int *pos, QString &output)
{
    const int n = source.size();
    const int p = *pos;
    int c = skipBlanksAndComments(source, p);
    if (c >= n)
        return false;
    int k = matchKeywordAt(source, c, QStringLiteral("struct"));
    if (k < 0)
        k = matchKeywordAt(source, c, QStringLiteral("class"));
    if (k < 0)
        return false;

    // Past white space, comments and parenthesised groups (alignment, attributes) to the name.
    c = k;
    QString name;
    // For "struct alignas(8) Point {" the first round reads alignas and jumps to its "(", the
    // second passes the group and the third takes Point as the name.
    while (true) {
        c = skipBlanksAndComments(source, c);
        if (c >= n)
            return false;
        if (source.at(c) == QLatin1Char('(')) {
            const int close = findMatchingClose(source, c, n);
            if (close < 0)
                return false;
            c = close + 1;
            continue;
        }
        const QChar first = source.at(c);
        // An unnamed struct ends here, since its "{" cannot begin a name.
        if (!first.isLetter() && first != QLatin1Char('_'))
            return false;
        int end = c;
        while (end < n && isWordChar(source.at(end)))
            ++end;
        const QString word = source.mid(c, end - c);
        const int group = skipBlanksAndComments(source, end);
        if (isAttributeWord(word) && group < n && source.at(group) == QLatin1Char('(')) {
            c = group;
            continue;
        }
        name = word;
        c = end;
        break;
    }

    // The body must come before any ";" (a declaration) or "(" (a function's result type).
    const int open = findInCode(source, c, n, [&source](int i) {
        const QChar ch = source.at(i);
        return ch == QLatin1Char(';') || ch == QLatin1Char('(') || ch == QLatin1Char('{');
    });
    // The first of the three characters decides: "struct A f() {" stops at "(" and is refused,
    // while "struct A : B {" reaches its brace.
    if (open >= 0 && source.at(open) != QLatin1Char('{'))
        return false;
    if (open < 0)
        return false;
    const int close = findMatchingClose(source, open, n);
    if (close < 0)
        return false;
    int end = close + 1;
    // Looks ahead without moving end, so blanks and comments after the brace are taken only when a
    // ";" follows them; otherwise they stay for the caller.
    const int after = skipBlanksAndComments(source, end);
    if (after < n && source.at(after) == QLatin1Char(';'))
        end = after + 1;

    if (embeddedRuntimeTypeNames().contains(name)) {
        // Only the marker is written, yet *pos still moves past the definition below, so the
        // caller does not meet it again.
        output += QLatin1String(skippedStructMarker) + name + lineFeed;
    } else {
        // The marker is a line comment and needs its own line feed, or it would swallow the start
        // of the copied text.
        output += QLatin1String(preservedStructMarker) + name + lineFeed;
        output += source.midRef(p, end - p);
        if (!output.endsWith(lineFeed))
            output += lineFeed;
    }
    *pos = end;
    return true;
}
