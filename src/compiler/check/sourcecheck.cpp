#include "sourcecheck.h"

#include "lexer.h"
#include "namecatalogue.h"
#include "semanticsyntax.h"
#include "stdlibloader.h"

#include <QRegularExpression>
#include <QStringView>
#include <QVector>

#include <memory>

namespace {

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
        return c;
    }
}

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
    return message.arg(line).arg(column);
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// One character inside a quoted text: a backslash escapes the next character, and the opening
// quote, unescaped, closes the text (`quote` becomes null).
void stepInsideString(QChar c, QChar &quote, bool &escaped)
{
    if (escaped)
        escaped = false;
    else if (c == QLatin1Char('\\'))
        escaped = true;
    else if (c == quote)
        quote = QChar();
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

QString cutBeforeParen(const QString &name)
{
    const int paren = name.indexOf(QLatin1Char('('));
    return (paren < 0 ? name : name.left(paren)).trimmed();
}

// The command names of the support-library registry, loaded on first need.
QStringList registryCommandNames()
{
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());
    QStringList names;
    const QMap<QString, StdlibCommandInfo> commands = loader.commands();
    for (const StdlibCommandInfo &command : commands) {
        if (command.type != QLatin1String("class"))
            names.append(command.name);
    }
    return names;
}

struct KnownNames
{
    bool built = false;
    QSet<QString> names;
    SupportLibraryCommandNames supportLibrary;
};

KnownNames &knownNamesTable()
{
    static KnownNames table;
    return table;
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
    return ValueKind::Unknown;
}

const PropertyPatterns &propertyPatterns()
{
    static const PropertyPatterns patterns;
    return patterns;
}

} // namespace

bool hasBracketOrQuoteIssue(const QList<ZqSyntaxIssue> &issues)
{
    for (const ZqSyntaxIssue &issue : issues) {
        if (issue.message.contains(QStringLiteral("括号"))
            || issue.message.contains(QStringLiteral("引号")))
            return true;
    }
    return false;
}

void setSupportLibraryCommandNamesProvider(SupportLibraryCommandNames provider)
{
    knownNamesTable().supportLibrary = std::move(provider);
}

namespace {

// The process-wide known-name set, built on the first call.
const QSet<QString> &knownNameSet()
{
    KnownNames &table = knownNamesTable();
    if (table.built)
        return table.names;
    table.built = true;

    for (const QString &keyword : languageKeywords())
        table.names.insert(keyword);

    ensureBuiltinCommandCatalogue();
    for (const QString &name : qAsConst(builtinNameCatalogue().commandNames)) {
        const QString cut = cutBeforeParen(name);
        if (!cut.isEmpty())
            table.names.insert(cut);
    }

    const QStringList supportLibraryNames
        = table.supportLibrary ? table.supportLibrary() : registryCommandNames();
    for (const QString &name : supportLibraryNames) {
        const QString cut = cutBeforeParen(name);
        if (cut.isEmpty())
            continue;
        table.names.insert(cut);
        // A member command is also known by its member name alone.
        const int dot = cut.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && dot + 1 < cut.size())
            table.names.insert(cut.mid(dot + 1));
    }
    return table.names;
}

} // namespace

QSet<QString> checkSourceKnownNames()
{
    return knownNameSet();
}

ValueKind classifyPropertyValue(const QString &value)
{
    if (value == QStringLiteral("真") || value == QStringLiteral("假"))
        return ValueKind::Logical;
    const PropertyPatterns &patterns = propertyPatterns();
    if (patterns.integer.match(value).hasMatch() || patterns.decimal.match(value).hasMatch())
        return ValueKind::Number;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return ValueKind::Text;
    return ValueKind::Unknown;
}

// Where the scan stands at the start of a line: inside a quoted text (its quote, and whether a
// backslash escapes the next character) and inside how many nested block comments. A line
// comment always ends before the next line.
struct SourceChecker::LineState
{
    QChar quote;
    bool escaped = false;
    int nesting = 0;
    bool operator==(const LineState &o) const
    {
        return quote == o.quote && escaped == o.escaped && nesting == o.nesting;
    }
};

// What one line gave the later checks, kept while its text and start state stay the same.
struct SourceChecker::Line
{
    LineState state;
    bool hasProperty = false;
    ZqSyntaxIssue property; // its line number is set when the issues are put together
    QVector<ZqSyntaxIssue> unknown;
};

using LineState = SourceChecker::LineState;

namespace {

// One pass over the whole text: bracket and quote balance, skipping quoted texts and comments
// ("//" to the line end and nested "/* */", in the slash spellings the lexer accepts), with
// the start offset and state of every line (lines end at line feeds) for the later checks.
// Carriage returns are not counted.
void scanText(const QString &text, QList<ZqSyntaxIssue> &issues, QVector<int> *lineStarts,
              QVector<LineState> *lineStates)
{
    QVector<BracketEntry> stack;
    const QChar *data = text.constData();
    const int size = text.size();
    int line = 1;
    int col = 0;
    LineState state;
    bool lineComment = false;
    if (lineStarts) {
        lineStarts->append(0);
        lineStates->append(state);
    }
    for (int i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n')) {
            ++line;
            col = 0;
            lineComment = false;
        } else {
            ++col;
        }
        const QChar next = i + 1 < size ? data[i + 1] : QChar();
        if (lineComment)
            goto lineDone;
        if (state.nesting > 0) {
            if (c.isNull()) {
                // As in the lexer, a null character ends the comment and is code itself.
                state.nesting = 0;
            } else {
                const bool opens = Lexer::isSlashChar(c) && next == QLatin1Char('*');
                const bool closes = c == QLatin1Char('*') && Lexer::isSlashChar(next);
                if (opens || closes) {
                    state.nesting += opens ? 1 : -1;
                    ++i;
                    ++col;
                }
                goto lineDone;
            }
        }
        if (!state.quote.isNull()) {
            stepInsideString(c, state.quote, state.escaped);
            goto lineDone;
        }
        if (Lexer::isSlashChar(c) && i + 1 < size) {
            if (Lexer::isSlashChar(next)) {
                lineComment = true;
                goto lineDone;
            }
            if (next == QLatin1Char('*')) {
                state.nesting = 1;
                ++i;
                ++col;
                goto lineDone;
            }
        }
        if (isQuote(c)) {
            state.quote = c;
        } else {
            const int column = qMax(1, col);
            const QChar bracket = asciiBracket(c);
            if (bracket == QLatin1Char('(') || bracket == QLatin1Char('[')
                || bracket == QLatin1Char('{')) {
                stack.append(BracketEntry {c, line, column});
            } else if (bracket == QLatin1Char(')') || bracket == QLatin1Char(']')
                       || bracket == QLatin1Char('}')) {
                if (stack.isEmpty()) {
                    issues.append(
                        issueAt(line, column,
                                QStringLiteral("多余的右括号「%1」，没有匹配的左括号").arg(c)));
                } else {
                    const BracketEntry top = stack.takeLast();
                    if (asciiBracket(top.ch) != partnerOf(bracket))
                        issues.append(issueAt(line, column, mismatchMessage(c, top, line, column)));
                }
            }
        }
    lineDone:
        if (c == QLatin1Char('\n') && lineStarts) {
            lineStarts->append(i + 1);
            lineStates->append(state);
        }
    }

    if (state.quote == QLatin1Char('"'))
        issues.append(issueAt(line, qMax(1, col), QStringLiteral("字符串的双引号未闭合")));
    else if (state.quote == QLatin1Char('\''))
        issues.append(issueAt(line, qMax(1, col), QStringLiteral("字符串的单引号未闭合")));
    for (const BracketEntry &entry : qAsConst(stack))
        issues.append(issueAt(entry.line, entry.column,
                              QStringLiteral("未闭合的左括号「%1」").arg(entry.ch)));
}

// One line with its comments blanked (each of their characters a space, carriage returns kept),
// read from the state the line starts in. Quoted texts stay as they are.
QString blankLineComments(QStringView raw, LineState state)
{
    QString out = raw.toString();
    QChar *data = out.data();
    const int size = out.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('\r'))
            continue;
        const QChar next = i + 1 < size ? data[i + 1] : QChar();
        if (state.nesting > 0) {
            if (c.isNull()) {
                state.nesting = 0;
            } else {
                const bool opens = Lexer::isSlashChar(c) && next == QLatin1Char('*');
                const bool closes = c == QLatin1Char('*') && Lexer::isSlashChar(next);
                data[i] = QLatin1Char(' ');
                if (opens || closes) {
                    state.nesting += opens ? 1 : -1;
                    data[++i] = QLatin1Char(' ');
                }
                continue;
            }
        }
        if (!state.quote.isNull()) {
            stepInsideString(c, state.quote, state.escaped);
            continue;
        }
        if (Lexer::isSlashChar(c) && i + 1 < size) {
            if (Lexer::isSlashChar(next)) {
                for (; i < size; ++i) {
                    if (data[i] != QLatin1Char('\r'))
                        data[i] = QLatin1Char(' ');
                }
                break;
            }
            if (next == QLatin1Char('*')) {
                state.nesting = 1;
                data[i] = data[i + 1] = QLatin1Char(' ');
                ++i;
                continue;
            }
        }
        if (isQuote(c))
            state.quote = c;
    }
    return out;
}

bool containsOpenParen(QStringView line)
{
    for (const QChar c : line) {
        if (isOpenParen(c))
            return true;
    }
    return false;
}

// The property issue of one comment-free line, when it has one.
bool propertyIssueOf(const QString &code, int n, ZqSyntaxIssue &issue)
{
    // Cheap pre-test: an assignment to a member needs both.
    if (!code.contains(QLatin1Char('=')) || !code.contains(QLatin1Char('.')))
        return false;
    const QString line = withoutLineComment(code).trimmed();
    if (line.isEmpty())
        return false;
    const QRegularExpressionMatch match = propertyPatterns().assignment.match(line);
    if (!match.hasMatch())
        return false;
    const QString left = match.captured(1).trimmed();
    const QString right = match.captured(2).trimmed();
    if (right.contains(QLatin1Char('(')))
        return false;
    const int dot = left.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString property = left.mid(dot + 1).trimmed().normalized(QString::NormalizationForm_KC);

    const ValueKind fitting = fittingValueKind(property);
    if (fitting == ValueKind::Unknown)
        return false;
    const ValueKind value = classifyPropertyValue(right);
    if (value == ValueKind::Unknown || value == fitting)
        return false;

    QString message;
    if (fitting == ValueKind::Text)
        message = QStringLiteral("第 %1 行：「%2」为文本类属性，不能赋值%3（请使用引号字符串或 "
                                 "到文本(...) 等）。")
                      .arg(n)
                      .arg(left,
                           value == ValueKind::Number ? QStringLiteral("整数或小数")
                                                      : QStringLiteral("真/假"));
    else if (fitting == ValueKind::Number)
        message
            = QStringLiteral("第 %1 行：「%2」为数值类属性，不能赋值%3。")
                  .arg(n)
                  .arg(left,
                       value == ValueKind::Text ? QStringLiteral("文本") : QStringLiteral("真/假"));
    else
        message
            = QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为%3）。")
                  .arg(n)
                  .arg(left,
                       value == ValueKind::Text ? QStringLiteral("文本") : QStringLiteral("数值"));
    issue = issueAt(n, left.size() + 1, message);
    return true;
}

// The unknown-command issues of one comment-free line, in column order. A name is known when
// it is in `known` or in `extra`.
void unknownIssuesOf(const QString &comments, int n, const QSet<QString> &known,
                     const QSet<QString> &extra, QVector<ZqSyntaxIssue> &out)
{
    if (!containsOpenParen(comments))
        return;
    const QString code = blankStrings(withoutLineComment(comments));
    for (int p = 0; p < code.size(); ++p) {
        // （ is the lexer's spelling of "(" too.
        if (!isOpenParen(code.at(p)))
            continue;
        int e = p - 1;
        while (e >= 0 && code.at(e).isSpace())
            --e;
        if (e < 0)
            continue;
        int s = e;
        while (s >= 0 && isNameChar(code.at(s)))
            --s;
        ++s;
        if (s > e)
            continue;
        if (s > 0 && code.at(s - 1) == QLatin1Char('.'))
            continue;
        const QString name = code.mid(s, e - s + 1);
        if (name.at(0).isDigit())
            continue;
        if (!known.contains(name) && !extra.contains(name))
            out.append(issueAt(n, s + 1,
                               QStringLiteral("未识别的命令或函数「%1」（请检查拼写；"
                                              "自定义函数需先在本项目其它 .zc/.zpp 中定义）")
                                   .arg(name)));
    }
}

QStringView lineView(const QString &text, const QVector<int> &starts, int index)
{
    const int start = starts.at(index);
    const int end = index + 1 < starts.size() ? starts.at(index + 1) - 1 : text.size();
    return QStringView(text).mid(start, end - start);
}

QSet<QString> trimmedNames(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            set.insert(trimmed);
    }
    return set;
}

} // namespace

QList<ZqSyntaxIssue> checkBracketBalance(const QString &text)
{
    QList<ZqSyntaxIssue> issues;
    scanText(text, issues, nullptr, nullptr);
    return issues;
}

void reportUnknownCommands(const QString &text, const QSet<QString> &known,
                           QList<ZqSyntaxIssue> &issues)
{
    QList<ZqSyntaxIssue> ignored;
    QVector<int> starts;
    QVector<LineState> states;
    scanText(text, ignored, &starts, &states);
    const QSet<QString> none;
    QVector<ZqSyntaxIssue> found;
    for (int i = 0; i < starts.size(); ++i) {
        const QStringView raw = lineView(text, starts, i);
        if (!containsOpenParen(raw))
            continue;
        unknownIssuesOf(blankLineComments(raw, states.at(i)), i + 1, known, none, found);
    }
    for (const ZqSyntaxIssue &issue : qAsConst(found))
        issues.append(issue);
}

void checkPropertyAssignments(const QString &text, QList<ZqSyntaxIssue> &issues)
{
    QList<ZqSyntaxIssue> ignored;
    QVector<int> starts;
    QVector<LineState> states;
    scanText(text, ignored, &starts, &states);
    for (int i = 0; i < starts.size(); ++i) {
        const QStringView raw = lineView(text, starts, i);
        ZqSyntaxIssue issue;
        if (raw.contains(QLatin1Char('=')) && raw.contains(QLatin1Char('.'))
            && propertyIssueOf(blankLineComments(raw, states.at(i)), i + 1, issue))
            issues.append(issue);
    }
}

SourceChecker::SourceChecker() = default;
SourceChecker::~SourceChecker() = default;

void SourceChecker::reset()
{
    lines.clear();
    previousLength = -1;
}

QList<ZqSyntaxIssue> SourceChecker::check(const QStringList &knownNames, const QString &fileName,
                                          const QString &text)
{
    return run(knownNames, fileName, text, -1, 0, 0);
}

QList<ZqSyntaxIssue> SourceChecker::checkChange(const QStringList &knownNames,
                                                const QString &fileName, const QString &text,
                                                int position, int removed, int added)
{
    return run(knownNames, fileName, text, position, removed, added);
}

QList<ZqSyntaxIssue> SourceChecker::run(const QStringList &knownNames, const QString &fileName,
                                        const QString &text, int position, int removed, int added)
{
    QList<ZqSyntaxIssue> issues;
    QVector<int> starts;
    QVector<LineState> states;
    starts.reserve(lines.size() + 1);
    states.reserve(lines.size() + 1);
    scanText(text, issues, &starts, &states);
    if (hasBracketOrQuoteIssue(issues)) {
        // The later checks are blocked; what they knew of the lines is kept for the next call.
        remember(text, position, removed, added, starts, states, knownNames, fileName, false);
        return issues;
    }
    remember(text, position, removed, added, starts, states, knownNames, fileName, true);

    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i)->hasProperty) {
            ZqSyntaxIssue issue = lines.at(i)->property;
            issue.line = i + 1;
            issue.message = propertyMessageLine(issue.message, i + 1);
            issues.append(issue);
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        for (ZqSyntaxIssue issue : qAsConst(lines.at(i)->unknown)) {
            issue.line = i + 1;
            issues.append(issue);
        }
    }
    return issues;
}

QString SourceChecker::propertyMessageLine(const QString &message, int line)
{
    // A kept message carries the line it was made for ("第 N 行：…"); a line that moved needs the
    // number of its new place.
    const int end = message.indexOf(QStringLiteral(" 行："));
    return QStringLiteral("第 %1").arg(line) + message.mid(end);
}

void SourceChecker::remember(const QString &text, int position, int removed, int added,
                             const QVector<int> &starts, const QVector<LineState> &states,
                             const QStringList &knownNames, const QString &fileName, bool examine)
{
    const bool declarationFile = fileName.endsWith(QLatin1String(".zpi"), Qt::CaseInsensitive);
    bool reuse = knownNames == callerNames && declarationFile == previousDeclarationFile
        && position >= 0 && removed >= 0 && added >= 0 && previousLength >= 0
        && previousLength - removed + added == text.size() && position + added <= text.size();
    if (!reuse) {
        callerNames = knownNames;
        callerNameSet = trimmedNames(knownNames);
        previousDeclarationFile = declarationFile;
    }

    // Lines before the one the edit starts in, and lines after the edit that start in the same
    // state as before, are unchanged: their text and everything the checks see are the same.
    QVector<std::shared_ptr<Line>> next(starts.size());
    if (reuse) {
        const int oldLines = lines.size();
        int firstChanged = 0;
        while (firstChanged + 1 < starts.size() && starts.at(firstChanged + 1) <= position)
            ++firstChanged;
        firstChanged = qMin(firstChanged, oldLines);
        for (int i = 0; i < firstChanged; ++i)
            next[i] = lines.at(i);
        int lastNew = firstChanged;
        while (lastNew + 1 < starts.size() && starts.at(lastNew + 1) <= position + added)
            ++lastNew;
        const int delta = starts.size() - oldLines;
        for (int i = lastNew + 1; i < starts.size(); ++i) {
            const int old = i - delta;
            if (old < firstChanged || old >= oldLines)
                continue;
            const std::shared_ptr<Line> &line = lines.at(old);
            if (line && line->state == states.at(i))
                next[i] = line;
        }
    }

    const QSet<QString> &known = knownNameSet();
    for (int i = 0; i < starts.size(); ++i) {
        if (next.at(i) || !examine)
            continue;
        auto line = std::make_shared<Line>();
        line->state = states.at(i);
        const QStringView raw = lineView(text, starts, i);
        const bool assignment = raw.contains(QLatin1Char('=')) && raw.contains(QLatin1Char('.'));
        const bool call = !declarationFile && containsOpenParen(raw);
        if (assignment || call) {
            const QString code = blankLineComments(raw, line->state);
            if (assignment)
                line->hasProperty = propertyIssueOf(code, i + 1, line->property);
            if (call)
                unknownIssuesOf(code, i + 1, known, callerNameSet, line->unknown);
        }
        next[i] = std::move(line);
    }
    lines = std::move(next);
    previousLength = text.size();
}

QList<ZqSyntaxIssue> checkSource(const QStringList &knownNames, const QString &fileName,
                                 const QString &text)
{
    SourceChecker checker;
    return checker.check(knownNames, fileName, text);
}

void resetSourceCheckerTablesForTests()
{
    KnownNames &table = knownNamesTable();
    table.built = false;
    table.names.clear();
}
