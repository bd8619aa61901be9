/*
 * Checks a source text in up to three passes and collects the findings in one list. checkSource
 * runs the bracket pass first; a bracket or quote issue there ends the check, otherwise property
 * assignments are checked and then, except for .zpi files, the names in front of opening
 * parentheses. Each pass blanks the comments of the raw text for itself, and blanking keeps the
 * length, so an index in the blanked text is still a position in the source. The unnamed namespace
 * gives each including source file its own copy, so the definitions can stand in a header.
 */
#pragma once

// The editor's source checker as it stood before it became one pass with kept lines: the
// reference that the differential test compares the current checker with. Kept here only.

#include "lexer.h"
#include "semanticsyntax.h"
#include "sourcecheck.h"

#include <QRegularExpression>
#include <QVector>

namespace Reference {
namespace {

// An opening bracket waiting for its partner. The bracket is kept unfolded so messages can quote
// it as typed; comparisons fold it with asciiBracket first. Line and column count from 1.
struct BracketEntry
{
    QChar ch; // the opening bracket as written
    int line = 0;
    int column = 0;
};

// Full-width brackets are read as their ASCII partners, as the lexer reads them.
QChar asciiBracket(QChar c)
{
    switch (c.unicode()) {
    case 0xFF08: // （
        return QLatin1Char('(');
    case 0xFF09: // ）
        return QLatin1Char(')');
    case 0xFF5B: // ｛
        return QLatin1Char('{');
    case 0xFF5D: // ｝
        return QLatin1Char('}');
    case 0x3010: // 【
    case 0xFF3B: // ［
        return QLatin1Char('[');
    case 0x3011: // 】
    case 0xFF3D: // ］
        return QLatin1Char(']');
    default:
        // Other characters come back unchanged, so callers can pass whatever they are scanning
        // without testing it first.
        return c;
    }
}

// Expects a closing bracket already folded to ASCII: whatever is neither ")" nor "]" is answered
// with "{".
QChar partnerOf(QChar closer)
{
    if (closer == QLatin1Char(')'))
        return QLatin1Char('(');
    if (closer == QLatin1Char(']'))
        return QLatin1Char('[');
    return QLatin1Char('{');
}

ZqSyntaxIssue issueAt(int line, int column, const QString &message)
{
    ZqSyntaxIssue issue;
    issue.line = line;
    issue.column = column;
    issue.message = message;
    return issue;
}

// Four mismatched pairs have a text of their own. The two left over, "]" against "(" and "]"
// against "{", take the general text, which also names the position of the opening bracket. Both
// brackets may come in as typed; they are folded here for the choice of text.
QString mismatchMessage(QChar closer, const BracketEntry &open, int line, int column)
{
    const QChar c = asciiBracket(closer);
    const QChar t = asciiBracket(open.ch);
    QString message;
    if (c == QLatin1Char(')') && t == QLatin1Char('{'))
        message = QStringLiteral(
            "第 %1 行第 %2 列：圆括号「)」不能与此前的花括号「{」配对（「)」只应与「(」成对）。"
            "常见原因是「输出(...)」等调用的圆括号多写或少写，导致后面的括号整体错位；"
            "请从本行向上检查圆括号与花括号是否成对。");
    else if (c == QLatin1Char('}') && t == QLatin1Char('('))
        message = QStringLiteral("第 %1 行第 %2 列：花括号「}」出现时仍有未闭合的圆括号「(」。"
                                 "请检查是否少写了「)」，或多写了「}」。");
    else if (c == QLatin1Char(')') && t == QLatin1Char('['))
        message = QStringLiteral("第 %1 行第 %2 列：圆括号「)」与方括号「[」不能配对，"
                                 "请检查是否把数组下标与函数调用的括号写混。");
    else if (c == QLatin1Char('}') && t == QLatin1Char('['))
        message = QStringLiteral("第 %1 行第 %2 列：花括号「}」与方括号「[」不能配对，"
                                 "请检查数组与代码块的括号是否匹配。");
    else
        return QStringLiteral(
                   "第 %1 行第 %2 列：括号不匹配：此处为「%3」，与第 %4 行第 %5 列的「%6」"
                   "种类不同，无法成对。请检查是否混用了 ()、[]、{}，或存在多余的右括号。")
            .arg(line)
            .arg(column)
            .arg(closer)
            .arg(open.line)
            .arg(open.column)
            .arg(open.ch);
    // The four special texts hold just the placeholders %1 and %2; the general text has six and
    // returned above.
    return message.arg(line).arg(column);
}

// Only the two ASCII quotes open a text; typographic quotes are ordinary characters here.
bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// One character inside a quoted text: a backslash escapes the next character, and the opening
// quote, unescaped, closes the text (`quote` becomes null).
void stepInsideString(QChar c, QChar &quote, bool &escaped)
{
    // The escape lasts for exactly one character. In "a\"b" the backslash sets the flag, the inner
    // quote uses it up, and the last quote closes; after a doubled backslash the flag is clear
    // again, so a quote that follows closes the text.
    if (escaped)
        escaped = false;
    else if (c == QLatin1Char('\\'))
        escaped = true;
    else if (c == quote)
        quote = QChar();
}

// The text with every comment blanked: each character of a "//" comment (up to its line feed)
// and of a "/* */" comment (nested, as the lexer reads them; unterminated ones run to the end)
// becomes a space, so positions stay as they are. The slash may be written "/", "／" or "÷" as
// the lexer accepts. Quoted texts are followed as the bracket pass follows them (across lines),
// so comment marks inside a string are no comment. Carriage returns and line feeds stay.
QString blankComments(const QString &text)
{
    QString out = text;
    // Taking the writable pointer detaches the copy, so the caller's text stays untouched.
    // Characters are overwritten in place and the size does not change, which keeps the pointer
    // valid for the whole loop.
    QChar *data = out.data();
    const int size = out.size();
    QChar quote;
    bool escaped = false;
    for (int i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (!quote.isNull()) {
            stepInsideString(c, quote, escaped);
            continue;
        }
        if (isQuote(c)) {
            quote = c;
            continue;
        }
        if (!Lexer::isSlashChar(c) || i + 1 >= size)
            continue;
        const QChar next = data[i + 1];
        if (Lexer::isSlashChar(next)) {
            for (; i < size && data[i] != QLatin1Char('\n'); ++i) {
                if (data[i] != QLatin1Char('\r'))
                    data[i] = QLatin1Char(' ');
            }
            // The inner loop stopped on the line feed or at the end; stepping back lets the outer
            // ++i land there instead of jumping over it.
            --i;
        } else if (next == QLatin1Char('*')) {
            int nesting = 0;
            while (i < size && !data[i].isNull()) {
                const QChar here = data[i];
                // Past the end the neighbour reads as null, which matches no mark, so the write to
                // data[i + 1] below stays inside the text.
                const QChar after = i + 1 < size ? data[i + 1] : QChar();
                const bool opens = Lexer::isSlashChar(here) && after == QLatin1Char('*');
                const bool closes = here == QLatin1Char('*') && Lexer::isSlashChar(after);
                if (opens || closes) {
                    data[i] = data[i + 1] = QLatin1Char(' ');
                    i += 2;
                    nesting += opens ? 1 : -1;
                    if (nesting <= 0)
                        break;
                    continue;
                }
                if (here != QLatin1Char('\n') && here != QLatin1Char('\r'))
                    data[i] = QLatin1Char(' ');
                ++i;
            }
            // Here i already stands behind the comment; the step back cancels the ++i of the outer
            // loop, so the next character is not missed.
            --i;
        }
    }
    return out;
}

bool isOpenParen(QChar c)
{
    return c == QLatin1Char('(') || c.unicode() == 0xFF08; // （
}

// The line before its first "//", wherever that stands.
QString withoutLineComment(const QString &line)
{
    const int comment = line.indexOf(QLatin1String("//"));
    return comment < 0 ? line : line.left(comment);
}

// The line with every quoted text (quotes included) replaced by spaces; each line starts
// outside a string, and an unclosed string is blanked to the line end.
QString blankStrings(QString line)
{
    QChar quote;
    bool escaped = false;
    for (QChar &c : line) {
        if (quote.isNull()) {
            if (isQuote(c)) {
                quote = c;
                c = QLatin1Char(' ');
            }
            continue;
        }
        // The closing quote clears the state here and is still blanked on the next line. The
        // length stays the same: f("a(b") becomes f( followed by five spaces and ), so the inner
        // parenthesis is not taken for a call.
        stepInsideString(c, quote, escaped);
        c = QLatin1Char(' ');
    }
    return line;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_')
        || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
}

// The value patterns of the property check, compiled once.
struct PropertyPatterns
{
    QRegularExpression assignment {QStringLiteral("^(.+\\.[^\\s=]+)\\s*=\\s*(.+)\\s*$")};
    QRegularExpression integer {QStringLiteral("^-?\\d+$")};
    QRegularExpression decimal {QStringLiteral("^-?\\d+\\.\\d+$")};
};

// The value kind that fits a property, from the property-kind table the build check reads too.
ValueKind fittingValueKind(const QString &property)
{
    switch (Semantic::propertyValueKind(property)) {
    case Semantic::PropertyValueKind::Text:
        return ValueKind::Text;
    case Semantic::PropertyValueKind::Numeric:
        return ValueKind::Number;
    case Semantic::PropertyValueKind::Logical:
        return ValueKind::Logical;
    case Semantic::PropertyValueKind::None:
        break;
    }
    // A property without a kind ends up here, and checkPropertyAssignments takes Unknown as a
    // reason to leave the line alone.
    return ValueKind::Unknown;
}

const PropertyPatterns &propertyPatterns()
{
    // Built on the first call and reused afterwards, so the expressions are not set up again for
    // each line checked.
    static const PropertyPatterns patterns;
    return patterns;
}

// Judges the value by its spelling and expects it trimmed. Variables, expressions and
// single-quoted texts give Unknown, which the caller does not report.
ValueKind classifyPropertyValue(const QString &value)
{
    if (value == QStringLiteral("真") || value == QStringLiteral("假"))
        return ValueKind::Logical;
    const PropertyPatterns &patterns = propertyPatterns();
    if (patterns.integer.match(value).hasMatch() || patterns.decimal.match(value).hasMatch())
        return ValueKind::Number;
    // The length test keeps a lone quote, which both starts and ends with itself, from counting as
    // a text.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return ValueKind::Text;
    return ValueKind::Unknown;
}

// Pairs brackets with a stack. The result lists closing brackets without a fitting partner in text
// order, then an unclosed quote, then the brackets left open, outermost first. Brackets inside a
// quoted text are not counted.
QList<ZqSyntaxIssue> checkBracketBalance(const QString &source)
{
    const QString text = blankComments(source);
    QList<ZqSyntaxIssue> issues;
    QVector<BracketEntry> stack;
    int line = 1;
    int col = 0;
    QChar quote; // the quote of the open string, null outside strings
    bool escaped = false;

    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Carriage returns take no column, so a text with CR LF line ends gives the same positions
        // as one with LF alone.
        if (c == QLatin1Char('\r'))
            continue;
        const bool lineFeed = c == QLatin1Char('\n');
        if (lineFeed) {
            ++line;
            col = 0;
        } else {
            ++col;
        }
        // Tested after the line and column have moved on, because a quoted text may run over
        // several lines and what follows it still needs the right position.
        if (!quote.isNull()) {
            stepInsideString(c, quote, escaped);
            continue;
        }

        const int column = qMax(1, col);
        if (isQuote(c)) {
            quote = c;
            continue;
        }
        const QChar bracket = asciiBracket(c);
        if (bracket == QLatin1Char('(') || bracket == QLatin1Char('[')
            || bracket == QLatin1Char('{')) {
            stack.append(BracketEntry {c, line, column});
        } else if (bracket == QLatin1Char(')') || bracket == QLatin1Char(']')
                   || bracket == QLatin1Char('}')) {
            if (stack.isEmpty()) {
                issues.append(issueAt(
                    line, column, QStringLiteral("多余的右括号「%1」，没有匹配的左括号").arg(c)));
                continue;
            }
            // The opening bracket is removed even when it does not fit, so one wrong bracket does
            // not upset the pairs around it: "{(]}" reports column 3 only, since "]" uses up "("
            // and "}" still finds "{".
            const BracketEntry top = stack.takeLast();
            if (asciiBracket(top.ch) != partnerOf(bracket))
                issues.append(issueAt(line, column, mismatchMessage(c, top, line, column)));
        }
    }

    // The issue is placed where the text ends, not at the opening quote. After a final line feed
    // the column is 0, which qMax lifts to 1.
    if (quote == QLatin1Char('"'))
        issues.append(issueAt(line, qMax(1, col), QStringLiteral("字符串的双引号未闭合")));
    else if (quote == QLatin1Char('\''))
        issues.append(issueAt(line, qMax(1, col), QStringLiteral("字符串的单引号未闭合")));
    for (const BracketEntry &entry : qAsConst(stack))
        issues.append(issueAt(entry.line, entry.column,
                              QStringLiteral("未闭合的左括号「%1」").arg(entry.ch)));
    return issues;
}

// Walks backwards from each opening parenthesis to the name in front of it. In "输出(求和(1))" the
// parentheses at indexes 2 and 5 give 输出 at column 1 and 求和 at column 4. Names are compared
// exactly, and an unknown one is reported each time it is called.
void reportUnknownCommands(const QString &text, const QSet<QString> &known,
                           QList<ZqSyntaxIssue> &issues)
{
    const QStringList lines = blankComments(text).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString code = blankStrings(withoutLineComment(lines.at(n)));
        for (int p = 0; p < code.size(); ++p) {
            // （ is the lexer's spelling of "(" too.
            if (!isOpenParen(code.at(p)))
                continue;
            int e = p - 1;
            // Blanks between the name and its parenthesis are allowed; a parenthesis with nothing
            // before it on its line is skipped below.
            while (e >= 0 && code.at(e).isSpace())
                --e;
            if (e < 0)
                continue;
            int s = e;
            while (s >= 0 && isNameChar(code.at(s)))
                --s;
            ++s;
            // No name character stood directly before the parenthesis, as in "a + (b)", so it only
            // groups an expression.
            if (s > e)
                continue;
            // A name directly after a dot is a member call, and this pass has no types to look
            // members up with.
            if (s > 0 && code.at(s - 1) == QLatin1Char('.'))
                continue;
            const QString name = code.mid(s, e - s + 1);
            if (name.at(0).isDigit())
                continue;
            if (!known.contains(name))
                issues.append(issueAt(n + 1, s + 1,
                                      QStringLiteral("未识别的命令或函数「%1」（请检查拼写；"
                                                     "自定义函数需先在本项目其它 .zc/.zpp 中定义）")
                                          .arg(name)));
        }
    }
}

// Compares the kind a property takes with the kind its literal value shows, line by line. It
// reports only when both kinds are known and differ, so a doubtful line passes.
void checkPropertyAssignments(const QString &text, QList<ZqSyntaxIssue> &issues)
{
    const PropertyPatterns &patterns = propertyPatterns();
    const QStringList lines = blankComments(text).split(QLatin1Char('\n'));
    for (int n = 1; n <= lines.size(); ++n) {
        const QString line = withoutLineComment(lines.at(n - 1)).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = patterns.assignment.match(line);
        if (!match.hasMatch())
            continue;
        const QString left = match.captured(1).trimmed();
        const QString right = match.captured(2).trimmed();
        // The kind of a call's result cannot be read from its spelling, so a value containing "("
        // is left unjudged.
        if (right.contains(QLatin1Char('(')))
            continue;
        const int dot = left.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        // Compatibility normalisation folds full-width letters to ASCII, so Ｔｉｔｌｅ is looked up as
        // Title.
        const QString property
            = left.mid(dot + 1).trimmed().normalized(QString::NormalizationForm_KC);

        const ValueKind fitting = fittingValueKind(property);
        if (fitting == ValueKind::Unknown)
            continue;

        const ValueKind value = Reference::classifyPropertyValue(right);
        if (value == ValueKind::Unknown || value == fitting)
            continue;

        // In each text the target and the value kind go in through one two-string arg call, so a
        // "%3" inside the target would not be replaced in turn.
        QString message;
        if (fitting == ValueKind::Text)
            message = QStringLiteral("第 %1 行：「%2」为文本类属性，不能赋值%3（请使用引号字符串或 "
                                     "到文本(...) 等）。")
                          .arg(n)
                          .arg(left,
                               value == ValueKind::Number ? QStringLiteral("整数或小数")
                                                          : QStringLiteral("真/假"));
        else if (fitting == ValueKind::Number)
            message = QStringLiteral("第 %1 行：「%2」为数值类属性，不能赋值%3。")
                          .arg(n)
                          .arg(left,
                               value == ValueKind::Text ? QStringLiteral("文本")
                                                        : QStringLiteral("真/假"));
        else
            message
                = QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为%3）。")
                      .arg(n)
                      .arg(left,
                           value == ValueKind::Text ? QStringLiteral("文本")
                                                    : QStringLiteral("数值"));
        // The column lies just behind the target: "标签1.标题" has six characters, which gives 7.
        issues.append(issueAt(n, left.size() + 1, message));
    }
}

QList<ZqSyntaxIssue> checkSource(const QStringList &knownNames, const QString &fileName,
                                 const QString &text)
{
    // The qualifier keeps the calls on this namespace's functions. The argument types are global,
    // so argument-dependent lookup would otherwise also bring in a global function of the same
    // name.
    QList<ZqSyntaxIssue> issues = Reference::checkBracketBalance(text);
    const bool blocked = hasBracketOrQuoteIssue(issues);
    if (!blocked)
        Reference::checkPropertyAssignments(text, issues);

    // Names the caller passes live for this call only; the shared set is not changed.
    const bool declarationFile = fileName.endsWith(QLatin1String(".zpi"), Qt::CaseInsensitive);
    if (!blocked && !declarationFile) {
        QSet<QString> known = checkSourceKnownNames();
        for (const QString &name : knownNames) {
            // Names are trimmed and blank ones dropped, because the lookup compares whole strings.
            const QString trimmed = name.trimmed();
            if (!trimmed.isEmpty())
                known.insert(trimmed);
        }
        Reference::reportUnknownCommands(text, known, issues);
    }
    return issues;
}

} // namespace
} // namespace Reference
