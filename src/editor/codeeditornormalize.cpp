// Tidying a line the user has finished with: abbreviations expanded, member names corrected,
// operators written as the language's symbols, full-width punctuation made ASCII, blanks around
// operators and after commas, indentation evened out. Strings, raw strings and comments are left
// as written.

#include "codeeditor.h"

#include "autocompleter.h"
#include "rawstrings.h"
#include "syntaxhighlighter.h"

#include <QTextBlock>

namespace {

// Besides being the operator that normalizeBlock writes for a slash between operands, this sign
// can stand in for a slash in comment marks, so stepCommentScan tests for both.
const QChar divisionSign(0x00F7);

// The passes flip their in-string flag wherever this returns true. Only the character just before
// is looked at: in "a\"b" the outer two quotes count and the middle one does not.
bool isQuoteAt(const QString &text, int i)
{
    return text.at(i) == QLatin1Char('"') && (i == 0 || text.at(i - 1) != QLatin1Char('\\'));
}

// The index of the first "//" outside double-quoted strings, or -1.
int lineCommentStart(const QString &text)
{
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        if (isQuoteAt(text, i))
            inString = !inString;
        else if (!inString && text.at(i) == QLatin1Char('/') && i + 1 < text.size()
                 && text.at(i + 1) == QLatin1Char('/'))
            return i;
    }
    return -1;
}

// Replaces `token` outside double-quoted strings. With `oneBlankAround`, blanks standing around
// the token are absorbed, so that a replacement that brings its own blanks does not double them.
void replaceOutsideStrings(QString &text, bool &changed, const QString &token,
                           const QString &replacement, bool oneBlankAround = false)
{
    // An empty token would match at every position without moving i forward, so the loop below
    // would not end. The contains test saves building a copy of a line that has nothing to
    // replace.
    if (token.isEmpty() || !text.contains(token))
        return;
    QString out;
    out.reserve(text.size() + 20);
    bool inString = false;
    bool replaced = false;
    for (int i = 0; i < text.size();) {
        if (isQuoteAt(text, i)) {
            inString = !inString;
            out.append(text.at(i++));
            continue;
        }
        if (!inString && text.midRef(i, token.size()) == token) {
            int after = i + token.size();
            // With "&&" and a replacement that brings its own blanks, both "a&&b" and "a   &&  b"
            // come out with exactly one blank on each side: those already written are chopped from
            // out, those ahead are skipped in text.
            if (oneBlankAround) {
                while (out.endsWith(QLatin1Char(' ')))
                    out.chop(1);
                while (after < text.size() && text.at(after) == QLatin1Char(' '))
                    ++after;
            }
            out.append(replacement);
            i = after;
            replaced = true;
            continue;
        }
        out.append(text.at(i++));
    }
    // The caller's flag is only ever raised, so one flag can gather the result of several passes
    // in a row.
    if (replaced && out != text) {
        text = out;
        changed = true;
    }
}

// Left and right forms of a full-width quote fall together on one ASCII quote. The table is built
// on the first call and shared from then on.
const QMap<QChar, QChar> &fullWidthPunctuationMap()
{
    static const QMap<QChar, QChar> map = [] {
        QMap<QChar, QChar> m;
        const char16_t pairs[][2] = {
            {u'，', u','}, {u'、', u','}, {u'；', u';'}, {u'（', u'('}, {u'）', u')'},
            {u'“', u'"'},  {u'”', u'"'},  {u'‘', u'\''}, {u'’', u'\''}, {u'：', u':'},
            {u'【', u'['}, {u'】', u']'}, {u'［', u'['}, {u'］', u']'}, {u'｛', u'{'},
            {u'｝', u'}'}, {u'＋', u'+'},
        };
        for (const auto &pair : pairs)
            m.insert(QChar(pair[0]), QChar(pair[1]));
        return m;
    }();
    return map;
}

// Decides whether a blank belongs between what precedes and a following "(", "<" or ">". The
// open-ended upper range also takes in the private-use characters that stand for a raw string
// while a line is being tidied.
bool isNameEnd(QChar ch)
{
    return ch.isLetterOrNumber() || ch.unicode() >= 0x4E00 || ch == QLatin1Char(')');
}

// Digits and underscores are left out, so they end a word: in "x1" the run is just "x", which is
// too short to be looked up.
bool isAbbreviationChar(QChar ch)
{
    const ushort code = ch.unicode();
    return (code >= 0x4E00 && code <= 0x9FFF) || (code < 0x80 && ch.isLetter());
}

// The spacing pass over code without its trailing comment.
QString spaced(const QString &code, bool &changed)
{
    // The result is built in out, and the blank rules mostly look at the end of out rather than at
    // the source, so they see blanks already dropped or added by earlier steps.
    QString out;
    out.reserve(code.size() + 20);
    bool inString = false;
    const auto addBlankUnlessEndsWithBlank = [&] {
        if (!out.isEmpty() && !out.endsWith(QLatin1Char(' '))) {
            out.append(QLatin1Char(' '));
            changed = true;
        }
    };
    // Reports whether a blank was removed, so that callers raise changed only for a real
    // difference.
    const auto chopBlanks = [&out] {
        bool chopped = false;
        while (out.endsWith(QLatin1Char(' '))) {
            out.chop(1);
            chopped = true;
        }
        return chopped;
    };
    const int n = code.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = code.at(i);
        if (isQuoteAt(code, i)) {
            inString = !inString;
            out.append(c);
            continue;
        }
        if (inString) {
            out.append(c);
            continue;
        }
        // At either end of the code the neighbour is a null QChar, which equals none of the
        // characters tested below.
        const QChar prev = i > 0 ? code.at(i - 1) : QChar();
        const QChar next = i + 1 < n ? code.at(i + 1) : QChar();
        if (c == QLatin1Char('(')) {
            // The trimming is tried on a copy because after "x = " the blank has to stay.
            // Otherwise "foo(" and "foo   (" both become "foo (".
            QString trimmed = out;
            while (trimmed.endsWith(QLatin1Char(' ')))
                trimmed.chop(1);
            // An assignment keeps its blank before a parenthesised value.
            if (!(trimmed.endsWith(QLatin1Char('=')) && trimmed.size() < out.size())) {
                out = trimmed;
                if (!out.isEmpty() && isNameEnd(out.back())) {
                    out.append(QLatin1Char(' '));
                    // For "foo (" the blank is chopped and put straight back. Comparing out with
                    // the source read so far keeps this from counting as a change.
                    if (code.midRef(0, i) != out.midRef(0))
                        changed = true;
                }
            }
            out.append(c);
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (chopBlanks())
                changed = true;
            out.append(c);
            continue;
        }
        // "a ,b" becomes "a, b". A comma that ends the code gets no blank after it, since next is
        // null there.
        if (c == QLatin1Char(',')) {
            if (chopBlanks())
                changed = true;
            out.append(c);
            if (!next.isNull() && next != QLatin1Char(' ')) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            continue;
        }
        if (c == QLatin1Char('+') && i > 0 && i + 1 < n) {
            // Each plus of "++" sees the other as a neighbour and is copied as it stands, so the
            // pair is not pulled apart.
            if (prev == QLatin1Char('+') || next == QLatin1Char('+')) {
                out.append(c);
                continue;
            }
            if (next == QLatin1Char('=')) { // "+=" stays one token, as written
                out.append(QStringLiteral("+="));
                // Steps over the "=" just written, which the loop would otherwise copy a second
                // time.
                ++i;
                continue;
            }
            QString trimmed = out;
            while (trimmed.endsWith(QLatin1Char(' ')))
                trimmed.chop(1);
            // Judged on the trimmed copy, so that blanks do not hide the character before the
            // sign: in "x = +1" the last character is "=", and the plus is a sign. In "a+b" it is
            // "a", and the result is "a + b".
            const bool unary = trimmed.isEmpty() || trimmed.endsWith(QLatin1Char('='))
                || trimmed.endsWith(QLatin1Char('(')) || trimmed.endsWith(QLatin1Char(','));
            if (unary) { // a sign stays attached to its operand
                out.append(c);
                continue;
            }
            addBlankUnlessEndsWithBlank();
            out.append(c);
            if (next != QLatin1Char(' ') && next != QLatin1Char('+') && next != QLatin1Char('=')) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            continue;
        }
        // Drops every blank straight after an opening parenthesis; together with the chopping at
        // ")" this turns "f ( a )" into "f (a)".
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char('('))) {
            changed = true;
            continue;
        }
        // After one of these characters "=" is the second half of a longer operator. In "a==b" the
        // first "=" is turned away by the test on next and the second by this list, so both are
        // copied unspaced.
        static const QString noAssignmentBefore = QStringLiteral("=!<>≠≤≥+-*/");
        if (c == QLatin1Char('=') && i > 0 && i + 1 < n && next != QLatin1Char('=')
            && !noAssignmentBefore.contains(prev)) {
            addBlankUnlessEndsWithBlank();
            out.append(c);
            if (next != QLatin1Char(' ')) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            continue;
        }
        // The two sides are judged separately, which keeps doubled operators whole: in "a<<b" the
        // first sign gets its blank on the left because a name ends there, the second on the right
        // because one begins, giving "a << b".
        if ((c == QLatin1Char('<') || c == QLatin1Char('>')) && i > 0 && i + 1 < n
            && next != QLatin1Char('=') && prev != QLatin1Char('=')) {
            if (!out.isEmpty() && isNameEnd(out.back())) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            out.append(c);
            if (next.isLetterOrNumber() || next.unicode() >= 0x4E00 || next == QLatin1Char('(')) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            continue;
        }
        // By now normalizeBlock has turned "!=", "<=" and ">=" into these single characters, so
        // "a!=b" arrives as "a≠b" and leaves as "a ≠ b". A tab counts as a blank here, so none is
        // added beside one.
        if ((c == QChar(0x2260) || c == QChar(0x2264) || c == QChar(0x2265)) && i > 0) {
            if (!out.isEmpty() && !out.endsWith(QLatin1Char(' '))
                && !out.endsWith(QLatin1Char('\t'))) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            out.append(c);
            if (i + 1 < n && next != QLatin1Char(' ') && next != QLatin1Char('\t')) {
                out.append(QLatin1Char(' '));
                changed = true;
            }
            continue;
        }
        out.append(c);
    }
    return out;
}

// Where a caret at `column` of `before` stands in `after`, the same line tidied: behind as many
// characters that are no blanks as before, and at the end when it was at the end. The blanks
// the tidying adds or takes away do not move it in the text, so typing goes on where it left
// off.
int columnAfterTidying(const QString &before, const QString &after, int column)
{
    // Also covers a column beyond the end of the old line, so the loop below cannot read past it.
    if (column >= before.size())
        return after.size();
    // Example: column 2 of "a+b" has two such characters before it. In "a + b" the second of them
    // ends at column 3, so the caret is still right behind the plus.
    int letters = 0;
    for (int i = 0; i < column; ++i) {
        if (!before.at(i).isSpace())
            ++letters;
    }
    int i = 0;
    // A caret within the indentation keeps its column, but goes no further than the new
    // indentation reaches: from column 5 it moves to 4 when five blanks become four.
    if (letters == 0) {
        while (i < after.size() && i < column && after.at(i).isSpace())
            ++i;
        return i;
    }
    for (; i < after.size() && letters > 0; ++i) {
        if (!after.at(i).isSpace())
            --letters;
    }
    return i;
}

} // namespace

// Advances the block-comment and raw-string state over one line: true when the line starts
// inside a block comment or a raw string literal that spans lines, opens one or ends inside one.
// Ordinary string literals are skipped, and raw strings follow the prefix rule.
bool CodeEditor::stepCommentScan(const QString &text, CommentScan &scan)
{
    // Taken before the loop, because a comment or literal may end on this line and clear the
    // state, yet the line must still be reported.
    const bool startedInside = scan.inBlockComment || scan.inRawString;
    bool opened = false;
    int i = 0;
    while (i < text.size()) {
        if (scan.inRawString) {
            // Without the terminator the rest of the line belongs to the literal, and the state is
            // handed on to the next line unchanged.
            const int k = text.indexOf(scan.rawTerminator, i);
            if (k < 0)
                break;
            scan.inRawString = false;
            i = k + scan.rawTerminator.size();
            continue;
        }
        if (scan.inBlockComment) {
            int k = text.indexOf(QLatin1String("*/"), i);
            const int other = text.indexOf(QStringLiteral("*÷"), i);
            // Either spelling closes the comment, whichever way it was opened, and the one further
            // left wins. Both are two characters long, which the step below relies on.
            if (k < 0 || (other >= 0 && other < k))
                k = other;
            if (k < 0)
                break;
            scan.inBlockComment = false;
            i = k + 2;
            continue;
        }
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('"')) {
            int j = i + 1;
            // A backslash jumps over the character it escapes, so an escaped quote does not end
            // the string. Without a closing quote j runs to the end and the scan stops there; an
            // ordinary string carries no state to the next line.
            while (j < text.size() && text.at(j) != QLatin1Char('"'))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            i = j + 1;
            continue;
        }
        if (i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            // Nothing after a line comment is looked at, so a block comment mark within it opens
            // nothing.
            if ((ch == QLatin1Char('/') && next == QLatin1Char('/'))
                || (ch == divisionSign && next == divisionSign))
                break;
            if ((ch == QLatin1Char('/') || ch == divisionSign) && next == QLatin1Char('*')) {
                scan.inBlockComment = true;
                opened = true;
                // Stepping past both characters keeps the star of the opening mark from also
                // serving as the start of a closing one.
                i += 2;
                continue;
            }
            if (ch == QLatin1Char('R')) {
                const QString terminator = rawStringTerminator(text, i);
                if (!terminator.isEmpty()) {
                    // The contents begin after R, the quote, the delimiter and "(".
                    const int contents = i + terminator.size() + 1;
                    // The offset above follows from the lengths: for R"ab( the opening has five
                    // characters and the terminator )ab" has four, hence size plus one. Starting
                    // the search there keeps the opening itself out of it.
                    const int k = text.indexOf(terminator, contents);
                    if (k >= 0) {
                        // A raw string that closes on its own line leaves opened false, so the
                        // line can still be tidied; normalizeBlock then shields the literal with
                        // protectRawStrings.
                        i = k + terminator.size();
                        continue;
                    }
                    // A literal that goes on on the next lines.
                    scan.inRawString = true;
                    scan.rawTerminator = terminator;
                    opened = true;
                    break;
                }
            }
        }
        ++i;
    }
    // A comment that opens and closes within the line still gives true through opened, although
    // the state afterwards is clear.
    return startedInside || opened || scan.inBlockComment || scan.inRawString;
}

QSet<QString> CodeEditor::declaredNames()
{
    // Brings the lists up to date with the text first. When the text has changed since the last
    // parse, this also empties normalizedLineCache.
    parseCurrentDocument();
    QSet<QString> declared;
    for (const QStringList *list : {&globalVariables, &userFunctionNames, &projectFunctionNames,
                                    &projectGlobalNames, &projectConstantNames, &componentNames})
        declared.unite(QSet<QString>(list->cbegin(), list->cend()));
    // The locals of all functions go into one set, so a name declared in one function is kept from
    // expansion in the whole document.
    for (const QStringList &locals : qAsConst(functionLocals))
        declared.unite(QSet<QString>(locals.cbegin(), locals.cend()));
    return declared;
}

void CodeEditor::replaceLineText(const QTextBlock &block, const QString &text,
                                 bool joinPreviousStep)
{
    // Only the stretch that differs is replaced, so cursors elsewhere in the line are not
    // disturbed. From "a+b" to "a + b" the prefix is "a", the suffix is "b", and just the plus is
    // exchanged for a plus with blanks.
    const QString old = block.text();
    const int common = qMin(old.size(), text.size());
    int prefix = 0;
    while (prefix < common && old.at(prefix) == text.at(prefix))
        ++prefix;
    int suffix = 0;
    // The bound keeps prefix and suffix from overlapping in the shorter text. From "aa" to "aaa"
    // the prefix takes both characters, the suffix stays 0, and one "a" is inserted.
    while (suffix < common - prefix
           && old.at(old.size() - 1 - suffix) == text.at(text.size() - 1 - suffix))
        ++suffix;
    // Surrogate pairs stay whole on both sides of the edit.
    if (prefix > 0 && old.at(prefix - 1).isHighSurrogate())
        --prefix;
    if (suffix > 0 && old.at(old.size() - suffix).isLowSurrogate())
        --suffix;
    // Inside the edit block a cursor that moves does not lay its line out to find its x.
    QTextCursor edit(block);
    // Joining makes this edit part of the previous undo step, so one undo takes back both;
    // otherwise the edit is a step of its own. Either way endEditBlock closes it.
    if (joinPreviousStep)
        edit.joinPreviousEditBlock();
    else
        edit.beginEditBlock();
    edit.setPosition(block.position() + prefix);
    edit.setPosition(block.position() + old.size() - suffix, QTextCursor::KeepAnchor);
    // The selection set up above is replaced by the inserted text; when it is empty this is a
    // plain insertion.
    edit.insertText(text.mid(prefix, text.size() - prefix - suffix));
    edit.endEditBlock();
}

void CodeEditor::normalizeLine(int blockNumber, bool force)
{
    // The flag is up while normalizeBlock works on a line, so a call that its own edit sets off
    // ends here.
    if (normalizeInProgress)
        return;
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid())
        return;
    // The comment state at the block depends on every line above it, so it is replayed from the
    // top of the document. A caller working through many lines can call normalizeBlock directly
    // and carry one scan along instead.
    CommentScan scan;
    for (QTextBlock b = document()->firstBlock(); b.isValid() && b != block; b = b.next())
        stepCommentScan(b.text(), scan);
    normalizeBlock(block, force, scan, nullptr, false);
}

bool CodeEditor::normalizeBlock(const QTextBlock &block, bool force, CommentScan &scan,
                                const QSet<QString> *declared, bool joinPreviousStep)
{
    // On entry scan must hold the state at the start of this block; on return it holds the state
    // at the start of the next, whether or not the text was changed. The result is true only when
    // the line was rewritten. A null declared means the names are gathered here when needed.
    const int blockNumber = block.blockNumber();
    const QString line = block.text();
    const CommentScan before = scan;
    const auto leave = [&] {
        // Remembers the line as finished although nothing was done to it.
        normalizedLineCache.insert(blockNumber, line);
        return false;
    };

    if (stepCommentScan(line, scan))
        return leave();
    const QString trimmed = line.trimmed();
    for (const QString &start : {QStringLiteral("//"), QStringLiteral("/*"), QStringLiteral("*"),
                                 QStringLiteral("÷÷"), QStringLiteral("÷*")}) {
        // A leading star is taken for the inner line of a block comment laid out with stars. As
        // the test is on the text alone, it holds whatever the scan said.
        if (trimmed.startsWith(start))
            return leave();
    }
    for (const QString &mark :
         {QStringLiteral("/*"), QStringLiteral("*/"), QStringLiteral("÷*"), QStringLiteral("*÷")}) {
        // Looks at the whole line, quoted parts included, so a mark inside a string also leaves
        // the line as it is.
        if (line.contains(mark))
            return leave();
    }
    if (trimmed.isEmpty())
        return leave();
    const QTextCursor caret = textCursor();
    const bool caretOnLine = caret.blockNumber() == blockNumber;
    if (caretOnLine && highlighter && highlighter->isInComment(caret.position()))
        return leave();
    // A trailing comment that holds a parenthesis, ASCII or full-width, keeps the whole line as
    // written, the code before it included: "x=1" followed by a comment "(old)" stays unspaced.
    const int comment = lineCommentStart(line);
    if (comment >= 0) {
        static const QString parentheses = QStringLiteral("(（)）");
        for (const QChar ch : line.midRef(comment)) {
            if (parentheses.contains(ch))
                return leave();
        }
    }
    // The cache is keyed by block number but also holds the text, so an edited line, or another
    // line that has moved to this number, does not match and goes through the passes.
    if (normalizedLineCache.contains(blockNumber) && normalizedLineCache.value(blockNumber) == line)
        return false;
    // The line being typed on is left alone until the caret or the focus goes elsewhere. It is not
    // entered in the cache, so a later call takes it up again.
    if (!force && caretOnLine && hasFocus())
        return false;

    // Names the user declared are never taken for abbreviations (dx, id, ok stay).
    QSet<QString> ownDeclared;
    // Gathered only now, after the cheap ways out, since it may parse the document. The set is
    // declared outside this branch because declared points to it until the end of the method.
    if (!declared) {
        ownDeclared = declaredNames();
        declared = &ownDeclared;
    }

    // Cleared again just before the final return. A return added in between would leave it set,
    // and normalizeLine would then turn away every later call.
    normalizeInProgress = true;
    QString copy = line;
    // Each raw literal is swapped for a numbered mark, so its quotes and operators are out of
    // reach of the passes below. The literals go back in once the indentation is settled.
    QVector<QString> rawLiterals;
    protectRawStrings(copy, rawLiterals);
    bool changed = false;

    // Abbreviations, up to a line comment.
    if (autoCompleter) {
        QString out;
        out.reserve(copy.size() + 20);
        bool inString = false;
        for (int i = 0; i < copy.size();) {
            if (isQuoteAt(copy, i)) {
                inString = !inString;
                out.append(copy.at(i++));
                continue;
            }
            if (inString) {
                out.append(copy.at(i++));
                continue;
            }
            if (copy.midRef(i, 2) == QLatin1String("//")) {
                out.append(copy.midRef(i));
                break;
            }
            if (!isAbbreviationChar(copy.at(i))) {
                out.append(copy.at(i++));
                continue;
            }
            int end = i;
            bool ascii = false;
            // Takes the longest run, so a word is looked up whole and not by its parts.
            while (end < copy.size() && isAbbreviationChar(copy.at(end))) {
                ascii = ascii || copy.at(end).unicode() < 0x80;
                ++end;
            }
            const QString word = copy.mid(i, end - i);
            QString expansion;
            // A lookup needs at least two characters, one of them an ASCII letter; a word written
            // wholly in Chinese characters passes through unchanged.
            if (word.size() >= 2 && ascii && !declared->contains(word))
                expansion = autoCompleter->resolveAbbreviation(word);
            if (!expansion.isEmpty() && expansion != word) {
                out.append(expansion);
                changed = true;
            } else {
                out.append(word);
            }
            i = end;
        }
        copy = out;
    }

    // Everything else works on the code left of a line comment; the comment stays as written.
    int commentAt = lineCommentStart(copy);
    // The position is found afresh in copy, because expansions may have moved the comment.
    QString code = commentAt >= 0 ? copy.left(commentAt) : copy;
    const QString trailing = commentAt >= 0 ? copy.mid(commentAt) : QString();

    if (autoCompleter) {
        const QString corrected = autoCompleter->correctMemberNames(code);
        if (corrected != code) {
            code = corrected;
            changed = true;
        }
    }
    // These come before the spacing pass, which puts blanks around the single-character signs.
    replaceOutsideStrings(code, changed, QStringLiteral("!="), QStringLiteral("≠"));
    replaceOutsideStrings(code, changed, QStringLiteral("<="), QStringLiteral("≤"));
    replaceOutsideStrings(code, changed, QStringLiteral(">="), QStringLiteral("≥"));

    if (code.contains(QLatin1Char('/'))) {
        QString out;
        bool inString = false;
        for (int i = 0; i < code.size(); ++i) {
            const QChar ch = code.at(i);
            if (isQuoteAt(code, i))
                inString = !inString;
            if (inString || ch != QLatin1Char('/')) {
                out.append(ch);
                continue;
            }
            // A slash becomes the division sign only with an operand on both sides, blanks
            // skipped: "a / b" changes, while "a /= b" and a slash at the end of the code stay.
            int before = i - 1;
            while (before >= 0 && code.at(before).isSpace())
                --before;
            int after = i + 1;
            while (after < code.size() && code.at(after).isSpace())
                ++after;
            static const QString blocking = QStringLiteral("/*=");
            if (before >= 0 && after < code.size() && !blocking.contains(code.at(before))
                && !blocking.contains(code.at(after))) {
                out.append(divisionSign);
                changed = true;
            } else {
                out.append(ch);
            }
        }
        code = out;
    }

    replaceOutsideStrings(code, changed, QStringLiteral("~="), QStringLiteral("≈"));
    // The replacements bring their own blanks, so the ones already there are absorbed.
    replaceOutsideStrings(code, changed, QStringLiteral("&&"), QStringLiteral(" 且 "), true);
    replaceOutsideStrings(code, changed, QStringLiteral("||"), QStringLiteral(" 或 "), true);

    {
        QString out;
        bool inString = false;
        for (int i = 0; i < code.size(); ++i) {
            const QChar ch = code.at(i);
            if (isQuoteAt(code, i))
                inString = !inString;
            const auto mapped = fullWidthPunctuationMap().constFind(ch);
            // The flag follows ASCII quotes, so full-width punctuation inside such a string stays
            // as the user wrote it.
            if (!inString && mapped != fullWidthPunctuationMap().constEnd()) {
                out.append(mapped.value());
                changed = true;
            } else {
                out.append(ch);
            }
        }
        code = out;
    }

    // Runs after the punctuation is ASCII, since it knows only those forms: "f（a，b）" has become
    // "f(a,b)" and leaves here as "f (a, b)".
    code = spaced(code, changed);
    copy = code + trailing;

    // Indentation to whole levels.
    const int unit = qMax(1, tabWidth);
    int width = 0;
    int leading = 0;
    while (leading < copy.size()
           && (copy.at(leading) == QLatin1Char(' ') || copy.at(leading) == QLatin1Char('\t'))) {
        // A tab counts as one whole level wherever it stands, so width can be larger than the
        // number of characters in leading.
        width += copy.at(leading) == QLatin1Char('\t') ? unit : 1;
        ++leading;
    }
    if (width > 0) {
        // Half a level is added before the integer division, which rounds to the nearest level.
        // With a unit of 4, a width of 5 gives 4 * (7 / 4) = 4, and a width of 1 gives 0.
        const int rounded = unit * ((width + unit / 2) / unit);
        const QString indent(rounded, QLatin1Char(' '));
        const QString head = copy.left(width);
        // The tab test is needed on its own: a single tab with a unit of 4 is already one level
        // wide, but is still written as four blanks.
        if (indent.left(width) != head || head.contains(QLatin1Char('\t'))) {
            // trimmed() takes off blanks at the end of the line as well as the old indentation.
            copy = indent + copy.trimmed();
            changed = true;
        }
    }

    for (int i = 0; i < rawLiterals.size(); ++i)
        copy.replace(QChar(0xE000) + QString::number(i) + QChar(0xE001), rawLiterals.at(i));

    // Passes can raise changed and still arrive at the old text; the comparison then spares the
    // document an edit and an undo step.
    const bool rewrite = changed && copy != line;
    if (!rewrite) {
        normalizedLineCache.insert(blockNumber, line);
    } else {
        // Saved as plain numbers before the edit, because Qt shifts live cursors, this one
        // included, when the text under them changes.
        const int position = caret.position();
        const int anchor = caret.anchor();
        const bool selection = caret.hasSelection();
        const int start = block.position();
        const int oldLength = line.size();
        replaceLineText(block, copy, joinPreviousStep);
        // A caret outside this line is left to Qt's own adjustment.
        if (position >= start && position <= start + oldLength) {
            QTextCursor restored = textCursor();
            const int moved = start + columnAfterTidying(line, copy, position - start);
            if (selection) {
                // An anchor on this line moves by the same rule as the caret, one above it stays,
                // and one below shifts by the change in length: if the line grows from 3 to 5
                // characters, 20 becomes 22.
                int kept = anchor;
                if (anchor >= start && anchor <= start + oldLength)
                    kept = start + columnAfterTidying(line, copy, anchor - start);
                else if (anchor > start + oldLength)
                    kept = anchor + int(copy.size()) - oldLength;
                // Anchor first, then the caret with KeepAnchor, so a selection made backwards
                // stays backwards.
                restored.setPosition(kept);
                restored.setPosition(moved, QTextCursor::KeepAnchor);
            } else {
                restored.setPosition(moved);
            }
            setTextCursor(restored);
        }
        // The tidied text is what gets remembered, so the next visit finds it finished.
        normalizedLineCache.insert(blockNumber, copy);
        // The lines below are judged by the text as it now stands.
        scan = before;
        stepCommentScan(copy, scan);
    }
    normalizeInProgress = false;
    return rewrite;
}
