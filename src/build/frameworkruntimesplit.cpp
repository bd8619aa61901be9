/*
 * Cuts the framework core at three marker comments and puts the pieces together as two texts. The
 * stretch between the first two markers, the globals, moves to the design text together with
 * everything from the third marker on. The remaining stretches form the runtime, with extern lines
 * where the globals stood. These lines are worked out from the runtime pieces before the statics
 * are lifted, and the preamble is joined on unchanged.
 */
#include "frameworkruntimesplit.h"

#include "generatedscan.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Every identifier of the text, literals and comments included (a name only a comment
// mentions costs one extern line at most).
QSet<QStringRef> identifiersOf(const QString &text)
{
    // The entries point into the text instead of copying it, so the text has to outlive the set.
    QSet<QStringRef> names;
    const int length = text.size();
    int i = 0;
    while (i < length) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && isWordChar(text.at(i)))
            ++i;
        // A run that starts with a digit, such as "0x1F", is a number and is left out.
        if (!text.at(start).isDigit())
            names.insert(text.midRef(start, i - start));
    }
    return names;
}

// The extern lines for the globals of the design part (one type word, one name, an optional
// initialiser) that the runtime names.
QString externsFor(const QString &globals, const QString &runtime)
{
    // "HWND g_main = NULL;" gives "extern HWND g_main;". The initialiser is dropped because an
    // extern line with one would be a second definition. "return x;" has the same shape, hence the
    // test for that word below.
    static const QRegularExpression simple(QStringLiteral(
        "^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:=[^;]*)?;\\s*$"));
    const QSet<QStringRef> used = identifiersOf(runtime);
    QString lines;
    for (const QString &line : globals.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = simple.match(line);
        if (!m.hasMatch() || m.captured(1) == QLatin1String("return"))
            continue;
        const QString name = m.captured(2);
        if (used.contains(QStringRef(&name)))
            lines += QStringLiteral("extern %1 %2;\n").arg(m.captured(1), name);
    }
    return lines;
}

// Past the preprocessor line at pos, its continuation lines included.
int preprocessorLineEnd(const QString &text, int pos, int length)
{
    int i = pos;
    while (i < length) {
        const int end = text.indexOf(QLatin1Char('\n'), i);
        if (end < 0)
            return length;
        // A carriage return before the line feed is passed over, so a continuation backslash is
        // recognised with either kind of line ending.
        int last = end - 1;
        if (last >= i && text.at(last) == QLatin1Char('\r'))
            --last;
        if (last < i || text.at(last) != QLatin1Char('\\'))
            return end + 1;
        i = end + 1;
    }
    return length;
}

} // namespace

QString liftFileScopeStatics(const QString &text)
{
    static const QString word = QStringLiteral("static ");
    const int length = text.size();
    QString result;
    result.reserve(length);
    // Everything before this index is already in the result; text is copied in stretches between
    // the lifted words.
    int copied = 0;
    int depth = 0;
    int i = 0;
    while (i < length) {
        const bool lineStart = i == 0 || text.at(i - 1) == QLatin1Char('\n');
        if (lineStart) {
            int first = i;
            while (first < length
                   && (text.at(first) == QLatin1Char(' ') || text.at(first) == QLatin1Char('\t')))
                ++first;
            // Directives are skipped whole, so a brace inside a macro body does not upset the
            // depth count.
            if (first < length && text.at(first) == QLatin1Char('#')) {
                i = preprocessorLineEnd(text, first, length);
                continue;
            }
            // Depth 0 keeps the statics inside function bodies, which would otherwise lose their
            // value between calls. An indented "static" stays as well, even at depth 0.
            if (depth == 0 && first == i && text.midRef(i, word.size()) == word) {
                result += text.midRef(copied, i - copied);
                i += word.size();
                copied = i;
                continue;
            }
        }
        const int next = skipLiteralOrComment(text, i, length);
        if (next != i) {
            i = next;
            continue;
        }
        const QChar c = text.at(i);
        // The depth does not fall below zero, so a stray "}" cannot hide the file scope that
        // follows it.
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && depth > 0)
            --depth;
        ++i;
    }
    result += text.midRef(copied);
    return result;
}

FrameworkRuntimeCut cutFrameworkRuntime(const QString &core, int preambleEnd)
{
    FrameworkRuntimeCut parts;
    // Each marker is searched from the one before, so they count only in this order, and a missing
    // one carries -1 through to the test below.
    const int ids = core.indexOf(QLatin1String("// Control IDs\n"), qMax(preambleEnd, 0));
    const int constants = ids < 0 ? -1 : core.indexOf(QLatin1String("// Built-in constants"), ids);
    const int handlers = constants < 0
        ? -1
        : core.indexOf(QLatin1String("// Event handler declarations"), constants);
    // The first marker must start a line, which also makes the heading inserted later start one.
    // On failure both texts stay empty, so callers have to look at the cut flag first.
    if (handlers < 0 || (ids > 0 && core.at(ids - 1) != QLatin1Char('\n')))
        return parts;
    parts.cut = true;
    const QString globals = core.mid(ids, constants - ids);
    const QString rest = core.mid(constants, handlers - constants);
    const QString head = core.mid(preambleEnd, ids - preambleEnd);
    const QString externs = externsFor(globals, head + rest);
    parts.runtime = core.left(preambleEnd)
        + liftFileScopeStatics(head + QStringLiteral("// Globals of the design part\n") + externs
                               + rest);
    parts.design = globals + core.mid(handlers);
    return parts;
}
