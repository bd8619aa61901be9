/*
 * Builds prototype lines by pattern and text search, without parsing C++. One path takes function
 * definitions at line starts straight from the code. The other collects the ZQ_ names the code
 * calls, passes over those the header declares, and looks the rest up in the runtime sources. For
 * that lookup findSignatures cuts out the text around a name and isCandidateSignature turns down
 * what reads as a call or statement. The second path tests the header as it grows, so it sees the
 * lines it added for earlier names.
 */
#include "forwarddeclarations.h"

#include "generatedscan.h"
#include "headertextindex.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QLatin1Char lineFeed('\n');

// Longer snippets are statements or bodies, never a signature.
constexpr int maxSignatureLength = 4096;

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix), cs))
            return true;
    }
    return false;
}

// One line: line breaks become blanks and runs of blanks one blank.
QString collapseToOneLine(QString snippet)
{
    snippet = snippet.trimmed();
    snippet.replace(QLatin1Char('\r'), QLatin1Char(' '));
    snippet.replace(lineFeed, QLatin1Char(' '));
    // One pass does not always finish a run: five blanks become three, then two, then one. Tabs
    // are left as they are.
    while (snippet.contains(QLatin1String("  ")))
        snippet.replace(QLatin1String("  "), QLatin1String(" "));
    return snippet.trimmed();
}

// Whether the character before a found name keeps it from being a declaration: part of a longer
// name, a member access, an argument.
bool blocksCandidate(QChar before)
{
    // A blank or "*" before the name lets it through, so "int ZQ_x(" and "int *ZQ_x(" stay in.
    // "return ZQ_x(" passes here too and is dropped later by its first word.
    return before.isLetterOrNumber() || QStringLiteral("_(.-&>").contains(before);
}

} // namespace

void appendDefinedFunctionPrototypes(QString &header, const QString &code)
{
    if (code.isEmpty())
        return;
    // The parameter part admits no line feed, ";" or brace, so a match cannot run on into a body,
    // while the "{" may stand on a later line. "int ZQ_a(int b)" with "{" below it yields "int
    // ZQ_a(int b);". A line that starts with "static" does not match, because the type has to come
    // first.
    const QRegularExpression definition(QStringLiteral(
        "(?m)^\\s*((?:void|bool|int|intptr_t|double|float|std::wstring|LRESULT|HWND|HBITMAP)"
        "\\s+[A-Za-z_][A-Za-z0-9_]*\\s*\\([^\\n;{}]*\\))\\s*\\{"));
    HeaderTextIndex index(header);
    QRegularExpressionMatchIterator it = definition.globalMatch(code);
    while (it.hasNext()) {
        const QString signature = it.next().captured(1).trimmed();
        if (signature.isEmpty())
            continue;
        const QString declaration = signature + QLatin1Char(';');
        if (!index.contains(declaration))
            index.appendLine(declaration);
    }
}

void appendRuntimeForwardDeclarations(QString &header, const QString &code,
                                      const QString &primarySource, const QString &secondarySource)
{
    static const QRegularExpression call(QStringLiteral("\\b(ZQ_[^\\s\\(\\),;]+)\\s*\\("));
    if (code.isEmpty() || (primarySource.isEmpty() && secondarySource.isEmpty()))
        return;
    // The list keeps the order of the first calls, which fixes the order of the declarations; the
    // set only detects repeats.
    QStringList names;
    QSet<QString> seen;
    QRegularExpressionMatchIterator it = call.globalMatch(code);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    if (names.isEmpty())
        return;
    const QString primary = withoutByteOrderMark(primarySource);
    const QString secondary = withoutByteOrderMark(secondarySource);
    for (const QString &name : qAsConst(names)) {
        // The name is escaped because the call pattern admits characters such as "+" that mean
        // something in a pattern. "[^;]*" crosses line breaks, so a declaration wrapped over
        // several lines is found as well.
        const QRegularExpression declared(
            QStringLiteral("\\b%1\\s*\\([^;]*\\)\\s*;").arg(QRegularExpression::escape(name)));
        if (declared.match(header).hasMatch())
            continue;
        // The secondary source is asked only when the primary yields nothing, so signatures from
        // both are not mixed for one name. Overloads found in the chosen source are all added.
        QStringList signatures = findSignatures(primary, name);
        if (signatures.isEmpty())
            signatures = findSignatures(secondary, name);
        for (const QString &signature : qAsConst(signatures)) {
            if (!signature.isEmpty() && !header.contains(signature))
                header += signature + lineFeed;
        }
    }
}

// Tries each place where "(" directly follows the name. What comes after the closing parenthesis
// is not part of the snippet, so a definition and a prototype with the same text give one entry.
QStringList findSignatures(const QString &source, const QString &name)
{
    QStringList list;
    if (source.isEmpty() || name.isEmpty())
        return list;
    QSet<QString> seen;
    const QString key = name + QLatin1Char('(');
    const int length = source.size();
    for (int p = source.indexOf(key); p >= 0; p = source.indexOf(key, p + key.size())) {
        if (p > 0 && blocksCandidate(source.at(p - 1)))
            continue;
        const int lineStart = source.lastIndexOf(lineFeed, p) + 1;
        int lineEnd = source.indexOf(lineFeed, p);
        if (lineEnd < 0)
            lineEnd = length;
        const QString line = source.mid(lineStart, lineEnd - lineStart).trimmed();
        if (startsWithAny(line, {"//", "/*", "#"}))
            continue;

        // Finds the parenthesis that closes the parameter list, which may span lines. Literals and
        // comments are stepped over, so the ")" in a default argument such as ')' does not end the
        // list early.
        const int open = p + name.size();
        int depth = 0;
        int end = -1;
        for (int i = open; i < length;) {
            const int next = skipLiteralOrComment(source, i, length);
            if (next != i) {
                i = next;
                continue;
            }
            const QChar c = source.at(i);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0) {
                end = i + 1;
                break;
            }
            ++i;
        }
        if (end < 0)
            continue;

        // The snippet starts at the line of the name. With the return type on the line above,
        // nothing stands before the name and isCandidateSignature rejects it.
        QString snippet = collapseToOneLine(source.mid(lineStart, end - lineStart));
        if (snippet.size() > maxSignatureLength)
            continue;
        if (startsWithAny(snippet,
                          {"return ", "case ", "if ", "if(", "while ", "while(", "for ", "for(",
                           "switch ", "switch("}))
            continue;
        // A prototype kept "static" would declare a function local to the including unit and not
        // link to the runtime's. Testing "static" before "inline" reduces "static inline int
        // ZQ_x()" to "int ZQ_x()".
        if (snippet.startsWith(QLatin1String("static ")))
            snippet = snippet.mid(7).trimmed();
        if (snippet.startsWith(QLatin1String("inline ")))
            snippet = snippet.mid(7).trimmed();
        const int at = snippet.indexOf(name);
        // Drops initialisers such as "int r = ZQ_x(1)". Only the text before the name is tested,
        // so default arguments in the parameter list are allowed.
        if (at > 0 && snippet.left(at).contains(QLatin1String(" = ")))
            continue;
        if (!isCandidateSignature(snippet, name))
            continue;
        const QString declaration = snippet + QLatin1Char(';');
        if (!seen.contains(declaration)) {
            seen.insert(declaration);
            list.append(declaration);
        }
    }
    return list;
}

bool isCandidateSignature(const QString &snippet, const QString &name)
{
    static const QRegularExpression keyword(QStringLiteral("\\b(if|while|for|switch)\\s*\\("));
    static const QRegularExpression returnWord(QStringLiteral("\\breturn\\s+"));

    const QString t = snippet.trimmed();
    if (t.isEmpty() || name.isEmpty())
        return false;
    // The first occurrence decides: if it is part of a longer word, the answer is false and later
    // occurrences are not tried.
    const int d = t.indexOf(name);
    if (d < 0)
        return false;
    if (d > 0 && isWordChar(t.at(d - 1)))
        return false;
    const int after = d + name.size();
    if (after < t.size() && isWordChar(t.at(after)))
        return false;
    if (!t.mid(after).trimmed().startsWith(QLatin1Char('(')))
        return false;

    const QString prefix = t.left(d);
    // A declaration names its type before the function; without one the snippet is a call
    // statement, which must not land at file scope in a header.
    if (prefix.trimmed().isEmpty())
        return false;
    if (prefix.contains(QLatin1Char(';')) || prefix.contains(QLatin1String(" = ")))
        return false;
    // An argument of a call that starts on the line ("f(a, ZQ_x(b)"), not a declaration.
    if (prefix.count(QLatin1Char('(')) > prefix.count(QLatin1Char(')')))
        return false;
    // These operators are looked for in the whole snippet, parameters included. A plain "=" is not
    // among them, so "int a=0" as a parameter passes.
    for (const char *op : {"+=", "-=", "*=", "/=", "%=", "^=", "|=", "&="}) {
        if (t.contains(QLatin1String(op)))
            return false;
    }
    if (keyword.match(prefix).hasMatch() || returnWord.match(prefix).hasMatch())
        return false;
    if (startsWithAny(t, {"throw ", "delete ", "case "}, Qt::CaseInsensitive))
        return false;

    // Braces are rejected only up to the matching ")", which also rules out a default argument
    // like "= {}". With a blank between name and "(" this scan does not run.
    if (after < t.size() && t.at(after) == QLatin1Char('(')) {
        int depth = 0;
        for (int i = after; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('{') || c == QLatin1Char('}'))
                return false;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0)
                break;
        }
    }
    return true;
}
