#include "headercleanup.h"

#include "embeddedtypes.h"
#include "generatedscan.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace {

const QLatin1Char lineFeed('\n');

enum class Conditional { None, Open, Middle, Close };

Conditional conditionalKind(const QString &trimmed)
{
    if (trimmed.startsWith(QLatin1String("#if")))
        return Conditional::Open;
    if (trimmed.startsWith(QLatin1String("#elif")) || trimmed == QLatin1String("#else")
        || trimmed.startsWith(QLatin1String("#else ")))
        return Conditional::Middle;
    if (trimmed.startsWith(QLatin1String("#endif")))
        return Conditional::Close;
    return Conditional::None;
}

// Which lines belong to the embedded runtime types block, markers included: the emitter's own
// text, with conditional groups of its own, never statement code.
QVector<bool> typesBlockLines(const QStringList &trimmedLines)
{
    QVector<bool> inBlock(trimmedLines.size(), false);
    bool open = false;
    for (int i = 0; i < trimmedLines.size(); ++i) {
        if (trimmedLines.at(i).startsWith(QLatin1String(embeddedTypesBeginMarker)))
            open = true;
        inBlock[i] = open;
        if (open && trimmedLines.at(i).startsWith(QLatin1String(embeddedTypesEndMarker)))
            open = false;
    }
    return inBlock;
}

// Which conditional directive lines belong to a group whose opening and closing lines both
// stand in the header. Those stay: the guarded declarations the core's leading lines and the
// copied definitions bring would otherwise stand unguarded and collide with the system headers.
QVector<bool> balancedConditionals(const QStringList &trimmedLines, const QVector<bool> &typesBlock)
{
    QVector<bool> balanced(trimmedLines.size(), false);
    QVector<QVector<int>> open; // the directive lines of each group not yet closed
    for (int i = 0; i < trimmedLines.size(); ++i) {
        if (typesBlock.at(i))
            continue;
        switch (conditionalKind(trimmedLines.at(i))) {
        case Conditional::Open:
            open.append(QVector<int> {i});
            break;
        case Conditional::Middle:
            if (!open.isEmpty())
                open.last().append(i);
            break;
        case Conditional::Close:
            if (!open.isEmpty()) {
                for (int line : open.takeLast())
                    balanced[line] = true;
                balanced[i] = true;
            }
            break;
        case Conditional::None:
            break;
        }
    }
    return balanced;
}

bool hasOddQuoteCount(const QString &text, QChar quote)
{
    int count = 0;
    bool escaped = false;
    for (const QChar c : text) {
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == QLatin1Char('\\'))
            escaped = true;
        else if (c == quote)
            ++count;
    }
    return count % 2 == 1;
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (text.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

bool containsComparison(const QString &text)
{
    return containsAny(text, {" < ", " > ", " <= ", " >= ", " == ", " != "});
}

bool looksLikeTemplateText(const QString &text)
{
    return containsAny(
        text,
        {"::", "template", "vector", "map", "pair", "function", "initializer_list", "optional"});
}

bool isCode(const QString &trimmed)
{
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#'))
        && !trimmed.startsWith(QLatin1String("//"));
}

bool isComparison(const QString &trimmed)
{
    static const QRegularExpression statement(QStringLiteral(
        "^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*(?:<|>|<=|>=|==|!=)\\s*[A-Za-z_][A-Za-z0-9_]*"
        "\\s*;\\s*$"));
    static const QRegularExpression bare(QStringLiteral(
        "^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*(?:<|>|<=|>=|==|!=)\\s*[A-Za-z_][A-Za-z0-9_]*"
        "\\s*$"));
    return statement.match(trimmed).hasMatch() || bare.match(trimmed).hasMatch();
}

// A runtime call statement whose first ZQ_ call holds a brace in its own argument list (a
// lambda body, a braced list).
bool isRuntimeCallWithBraces(const QString &trimmed)
{
    if (!trimmed.contains(QLatin1String("ZQ_")) || !trimmed.contains(QLatin1Char('{'))
        || !trimmed.contains(QLatin1Char('}')))
        return false;
    const int open = trimmed.indexOf(QLatin1Char('('), trimmed.indexOf(QLatin1String("ZQ_")));
    if (open < 0)
        return false;
    int depth = 0;
    bool brace = false;
    for (int i = open; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0)
                break;
        } else if (depth == 1 && (c == QLatin1Char('{') || c == QLatin1Char('}'))) {
            brace = true;
        }
    }
    return brace && trimmed.endsWith(QLatin1Char(';'));
}

// The braces a line opens less those it closes, outside its literals and comments.
int braceBalance(const QString &line)
{
    int balance = 0;
    findInCode(line, 0, line.size(), [&](int i) {
        if (line.at(i) == QLatin1Char('{'))
            ++balance;
        else if (line.at(i) == QLatin1Char('}'))
            --balance;
        return false;
    });
    return balance;
}

} // namespace

void removeStrayStatementLines(QString &header)
{
    if (header.isEmpty())
        return;
    const QStringList pieces = header.split(lineFeed);
    QStringList trimmed;
    trimmed.reserve(pieces.size());
    for (const QString &piece : pieces)
        trimmed.append(piece.trimmed());
    const QVector<bool> typesBlock = typesBlockLines(trimmed);
    const QVector<bool> balanced = balancedConditionals(trimmed, typesBlock);

    QStringList kept;
    kept.reserve(pieces.size());
    // The rules are for stray statements at file scope: a line inside the braces of a
    // definition the header copied whole (an inline function's body) is that definition's own.
    // The depth counts the kept lines only.
    int depth = 0;
    const auto keep = [&](const QString &r) {
        kept.append(r);
        depth = qMax(0, depth + braceBalance(r));
    };
    for (int i = 0; i < pieces.size(); ++i) {
        const QString &r = pieces.at(i);
        const QString &t = trimmed.at(i);
        if (typesBlock.at(i)) {
            kept.append(r);
            continue;
        }
        if (conditionalKind(t) != Conditional::None) {
            if (balanced.at(i))
                kept.append(r);
            continue;
        }
        if (depth > 0) {
            keep(r);
            continue;
        }
        if (isCode(t)
            && (hasOddQuoteCount(r, QLatin1Char('"')) || hasOddQuoteCount(r, QLatin1Char('\''))))
            continue;
        if (t.startsWith(QLatin1String("extern ")) && containsComparison(t)
            && !looksLikeTemplateText(t))
            continue;
        if (isCode(t) && isComparison(t))
            continue;
        if (isCode(t) && isRuntimeCallWithBraces(t))
            continue;
        keep(r);
    }
    header = kept.join(lineFeed);
}
