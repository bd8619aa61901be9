#include "sourcecheck.h"

#include "lexer.h"
#include "namecatalogue.h"
#include "semanticsyntax.h"
#include "stdlibloader.h"

#include <QRegularExpression>
#include <QStringView>
#include <QVector>

#include <memory>

// Names looked up by a view into the line, so that a known name costs no string of its own: an
// open-addressing table of views, its size a power of two. The views point into the strings of
// the set they were made from, which must outlive them.
struct SourceChecker::NameIndex
{
    std::vector<QStringView> entries;
    size_t mask = 0;

    NameIndex() = default;
    explicit NameIndex(const QSet<QString> &set)
    {
        size_t capacity = 16;
        while (capacity < size_t(set.size()) * 2)
            capacity <<= 1;
        entries.resize(capacity);
        mask = capacity - 1;
        for (const QString &name : set) {
            if (name.isEmpty())
                continue; // no looked-up name is empty
            size_t i = qHash(QStringView(name)) & mask;
            while (!entries[i].isNull())
                i = (i + 1) & mask;
            entries[i] = QStringView(name);
        }
    }
    bool contains(QStringView name) const
    {
        if (entries.empty())
            return false;
        for (size_t i = qHash(name) & mask;; i = (i + 1) & mask) {
            const QStringView slot = entries[i];
            if (slot.isNull())
                return false;
            if (slot.size() == name.size() && slot == name)
                return true;
        }
    }
};

using NameIndex = SourceChecker::NameIndex;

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
QStringView withoutLineComment(QStringView line)
{
    const int size = int(line.size());
    for (int i = 0; i + 1 < size; ++i) {
        if (line.at(i) == QLatin1Char('/') && line.at(i + 1) == QLatin1Char('/'))
            return line.left(i);
    }
    return line;
}

// The line with every quoted text (quotes included) replaced by spaces; each line starts
// outside a string, and an unclosed string is blanked to the line end. A line without quotes
// is returned as it is; otherwise the blanked copy is made in `buffer`.
QStringView blankStrings(QStringView line, QString &buffer)
{
    int first = 0;
    while (first < line.size() && !isQuote(line.at(first)))
        ++first;
    if (first == line.size())
        return line;
    buffer.resize(int(line.size()));
    QChar *out = buffer.data();
    QChar quote;
    bool escaped = false;
    for (int i = 0; i < line.size(); ++i) {
        QChar c = line.at(i);
        if (quote.isNull()) {
            if (isQuote(c)) {
                quote = c;
                c = QLatin1Char(' ');
            }
        } else {
            stepInsideString(c, quote, escaped);
            c = QLatin1Char(' ');
        }
        out[i] = c;
    }
    return QStringView(buffer);
}

bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_';
    return (u >= 0x4E00 && u <= 0x9FFF) || c.isLetterOrNumber();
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
    NameIndex index;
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
    table.index = NameIndex(table.names);
    return table.names;
}

const NameIndex &knownNameIndex()
{
    knownNameSet();
    return knownNamesTable().index;
}

} // namespace

QSet<QString> checkSourceKnownNames()
{
    return knownNameSet();
}

namespace {

// Characters that some convention reads as a line end. The value and assignment patterns are
// read by hand only on text without them, where "." matches every character and "\\s" is a
// space or a tab; the regular expressions decide the rest.
bool hasLineEndLike(QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            if (c.isSurrogate())
                return true;
        }
    }
    return false;
}

inline bool isPatternSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// "-?\\d+" or "-?\\d+\\.\\d+" over the whole text.
bool isPlainNumber(QStringView value)
{
    int i = 0;
    const int size = int(value.size());
    if (i < size && value.at(i) == QLatin1Char('-'))
        ++i;
    const int integerStart = i;
    while (i < size && isAsciiDigit(value.at(i)))
        ++i;
    if (i == integerStart)
        return false;
    if (i == size)
        return true;
    if (value.at(i) != QLatin1Char('.'))
        return false;
    const int fractionStart = ++i;
    while (i < size && isAsciiDigit(value.at(i)))
        ++i;
    return i > fractionStart && i == size;
}

} // namespace

ValueKind classifyPropertyValue(const QString &value)
{
    if (value == QStringLiteral("真") || value == QStringLiteral("假"))
        return ValueKind::Logical;
    if (hasLineEndLike(value)) {
        const PropertyPatterns &patterns = propertyPatterns();
        if (patterns.integer.match(value).hasMatch() || patterns.decimal.match(value).hasMatch())
            return ValueKind::Number;
    } else if (isPlainNumber(value)) {
        return ValueKind::Number;
    }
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

using LineState = SourceChecker::LineState;

// The start offset of every line (lines end at line feeds) and the state it starts in.
struct SourceChecker::LineMap
{
    std::vector<int> starts;
    std::vector<LineState> states;
};

using LineMap = SourceChecker::LineMap;

namespace {

// Characters that, in the state named, only move the column: most of a document is made of
// them, so the scan steps over their runs in a tight loop and looks closely only at the rest
// (line ends, slash marks, quotes, brackets, escapes, comment marks).
constexpr quint64 bit(int u)
{
    return quint64(1) << (u & 63);
}
constexpr quint64 codeMarksLow
    = bit('\n') | bit('\r') | bit('"') | bit('\'') | bit('(') | bit(')') | bit('/');
constexpr quint64 codeMarksHigh = bit('[') | bit(']') | bit('{') | bit('}');

inline bool plainInCode(ushort u)
{
    if (u < 0x40)
        return !(codeMarksLow & bit(u));
    if (u < 0x80)
        return !(codeMarksHigh & bit(u));
    if (u < 0x3010)
        return u != 0x00F7; // ÷
    if (u <= 0x3011) // 【 】
        return false;
    if (u < 0xFF08)
        return true;
    switch (u) {
    case 0xFF08: // （
    case 0xFF09: // ）
    case 0xFF0F: // ／
    case 0xFF3B: // ［
    case 0xFF3D: // ］
    case 0xFF5B: // ｛
    case 0xFF5D: // ｝
        return false;
    default:
        return true;
    }
}

inline bool plainInBlockComment(ushort u)
{
    return u > '/' ? u != 0xFF0F && u != 0x00F7
                   : u != '\n' && u != '\r' && u != 0 && u != '*' && u != '/';
}

inline bool plainInString(ushort u, ushort quote)
{
    return u != quote && u != '\\' && u != '\n' && u != '\r';
}

// The index of the first character from `i` on that is not plain in the state given.
int skipPlain(const QChar *data, int i, int size, bool lineComment, const LineState &state)
{
    const ushort *chars = reinterpret_cast<const ushort *>(data);
    if (lineComment) {
        while (i < size && chars[i] != '\n' && chars[i] != '\r')
            ++i;
    } else if (state.nesting > 0) {
        while (i < size && plainInBlockComment(chars[i]))
            ++i;
    } else if (!state.quote.isNull()) {
        if (state.escaped)
            return i;
        const ushort quote = state.quote.unicode();
        while (i < size && plainInString(chars[i], quote))
            ++i;
    } else {
        while (i < size && plainInCode(chars[i]))
            ++i;
    }
    return i;
}

// Where the scan stood at the start of a line: a later scan of an edited text that changed
// nothing before that line starts there instead of at the top.
struct ScanPoint
{
    int lineIndex = 0; // from 0: the line that starts here
    QVector<BracketEntry> stack; // the brackets open there
    int issues = 0; // the scan issues found before it
};

// A scan point is kept every this many lines.
constexpr int scanPointSpacing = 64;

// One pass over the whole text: bracket and quote balance, skipping quoted texts and comments
// ("//" to the line end and nested "/* */", in the slash spellings the lexer accepts), with
// the start offset and state of every line (lines end at line feeds) for the later checks.
// Carriage returns are not counted. With `points`, scan points are added to it as the scan
// passes them; with `from` (one of them, taken from an earlier scan of a text that agrees with
// this one before that point), the scan starts there: `issues` must then hold the scan issues
// found before it, and `map` the lines up to the point's own.
void scanText(const QString &text, QList<ZqSyntaxIssue> &issues, LineMap *map,
              std::vector<ScanPoint> *points = nullptr, const ScanPoint *from = nullptr)
{
    QVector<BracketEntry> stack;
    const QChar *data = text.constData();
    const int size = text.size();
    int line = 1;
    int col = 0;
    LineState state;
    bool lineComment = false;
    int start = 0;
    if (from) {
        stack = from->stack;
        line = from->lineIndex + 1;
        start = map->starts[size_t(from->lineIndex)];
        state = map->states[size_t(from->lineIndex)];
    } else {
        if (map) {
            map->starts.push_back(0);
            map->states.push_back(state);
        }
        if (points)
            points->push_back(ScanPoint());
    }
    for (int i = start; i < size; ++i) {
        const int marked = skipPlain(data, i, size, lineComment, state);
        col += marked - i;
        i = marked;
        if (i >= size)
            break;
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
        if (c == QLatin1Char('\n') && map) {
            map->starts.push_back(i + 1);
            map->states.push_back(state);
            if (points && (line - 1) % scanPointSpacing == 0)
                points->push_back(ScanPoint {line - 1, stack, int(issues.size())});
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

// What a raw line holds that the later checks look for, read in one pass.
struct LineMarks
{
    bool equals = false;
    bool dot = false;
    bool openParen = false;
    bool slash = false;
    bool mayAssign() const { return equals && dot; }
};

LineMarks marksOf(QStringView raw)
{
    LineMarks marks;
    for (const QChar c : raw) {
        switch (c.unicode()) {
        case '=':
            marks.equals = true;
            break;
        case '.':
            marks.dot = true;
            break;
        case '(':
        case 0xFF08: // （
            marks.openParen = true;
            break;
        case '/':
        case 0xFF0F: // ／
        case 0x00F7: // ÷
            marks.slash = true;
            break;
        default:
            break;
        }
    }
    return marks;
}

// One line with its comments blanked (each of their characters a space, carriage returns kept),
// read from the state the line starts in. Quoted texts stay as they are. A line that neither
// starts in a comment nor holds a slash mark (`slash`, from its marks) is returned as it is;
// otherwise the blanked copy is made in `buffer`.
QStringView blankLineComments(QStringView raw, LineState state, bool slash, QString &buffer)
{
    if (state.nesting == 0 && !slash)
        return raw;
    buffer = raw.toString();
    QChar *data = buffer.data();
    const int size = buffer.size();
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
    return QStringView(buffer);
}

bool containsOpenParen(QStringView line)
{
    for (const QChar c : line) {
        if (isOpenParen(c))
            return true;
    }
    return false;
}

bool mayAssignMember(QStringView line)
{
    return line.contains(QLatin1Char('=')) && line.contains(QLatin1Char('.'));
}

// The two sides of "object.property = value" in a trimmed line, as the assignment pattern
// splits it: the last "." after the first character that is followed by characters other than
// white space and "=", optional white space, "=" and at least one more character. The left side
// runs to the end of the property name, the right side from the first character after "=" and
// its white space to the line end. Only for lines without line-end-like characters.
bool splitAssignment(QStringView line, QStringView &left, QStringView &right)
{
    const int size = int(line.size());
    for (int dot = size - 1; dot >= 1; --dot) {
        if (line.at(dot) != QLatin1Char('.'))
            continue;
        int i = dot + 1;
        while (i < size && !isPatternSpace(line.at(i)) && line.at(i) != QLatin1Char('='))
            ++i;
        if (i == dot + 1)
            continue;
        const int nameEnd = i;
        while (i < size && isPatternSpace(line.at(i)))
            ++i;
        if (i + 1 >= size || line.at(i) != QLatin1Char('='))
            continue;
        ++i;
        while (i < size - 1 && isPatternSpace(line.at(i)))
            ++i;
        left = line.left(nameEnd);
        right = line.mid(i);
        return true;
    }
    return false;
}

// The property issue of one comment-free line, when it has one.
bool propertyIssueOf(QStringView code, int n, ZqSyntaxIssue &issue)
{
    // Cheap pre-test: an assignment to a member needs both.
    if (!mayAssignMember(code))
        return false;
    const QStringView line = withoutLineComment(code).trimmed();
    if (line.isEmpty())
        return false;
    QString left;
    QString right;
    if (hasLineEndLike(line)) {
        const QRegularExpressionMatch match = propertyPatterns().assignment.match(line.toString());
        if (!match.hasMatch())
            return false;
        left = match.captured(1).trimmed();
        right = match.captured(2).trimmed();
    } else {
        // The value runs to the line end, so only a line that ends as a value of some kind can
        // hold a misfit: a quote, a digit, 真 or 假.
        const QChar last = line.at(line.size() - 1);
        if (last != QLatin1Char('"') && !isAsciiDigit(last) && last != QChar(u'真')
            && last != QChar(u'假'))
            return false;
        QStringView leftView;
        QStringView rightView;
        if (!splitAssignment(line, leftView, rightView))
            return false;
        rightView = rightView.trimmed();
        if (rightView.contains(QLatin1Char('(')))
            return false;
        right = rightView.toString();
        left = leftView.trimmed().toString();
    }
    if (right.contains(QLatin1Char('(')))
        return false;
    const ValueKind value = classifyPropertyValue(right);
    if (value == ValueKind::Unknown)
        return false;
    const int dot = left.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString property = left.mid(dot + 1).trimmed().normalized(QString::NormalizationForm_KC);

    const ValueKind fitting = fittingValueKind(property);
    if (fitting == ValueKind::Unknown || value == fitting)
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

// The unknown-command issues of one comment-free line, in column order. `isKnown` tells a known
// name.
template<typename IsKnown>
void unknownIssuesOf(QStringView comments, int n, const IsKnown &isKnown,
                     QVector<ZqSyntaxIssue> &out, QString &buffer)
{
    if (!containsOpenParen(comments))
        return;
    const QStringView code = blankStrings(withoutLineComment(comments), buffer);
    const int size = int(code.size());
    for (int p = 0; p < size; ++p) {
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
        const QStringView name = code.mid(s, e - s + 1);
        if (name.at(0).isDigit())
            continue;
        if (!isKnown(name))
            out.append(issueAt(n, s + 1,
                               QStringLiteral("未识别的命令或函数「%1」（请检查拼写；"
                                              "自定义函数需先在本项目其它 .zc/.zpp 中定义）")
                                   .arg(name)));
    }
}

QStringView lineView(const QString &text, const LineMap &map, int index)
{
    const int start = map.starts[size_t(index)];
    const int end
        = size_t(index) + 1 < map.starts.size() ? map.starts[size_t(index) + 1] - 1 : text.size();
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
    scanText(text, issues, nullptr);
    return issues;
}

void reportUnknownCommands(const QString &text, const QSet<QString> &known,
                           QList<ZqSyntaxIssue> &issues)
{
    QList<ZqSyntaxIssue> ignored;
    LineMap map;
    scanText(text, ignored, &map);
    const auto isKnown = [&known](QStringView name) { return known.contains(name.toString()); };
    QVector<ZqSyntaxIssue> found;
    QString comments;
    QString strings;
    for (int i = 0; i < int(map.starts.size()); ++i) {
        const QStringView raw = lineView(text, map, i);
        const LineMarks marks = marksOf(raw);
        if (!marks.openParen)
            continue;
        unknownIssuesOf(blankLineComments(raw, map.states[size_t(i)], marks.slash, comments), i + 1,
                        isKnown, found, strings);
    }
    for (const ZqSyntaxIssue &issue : qAsConst(found))
        issues.append(issue);
}

void checkPropertyAssignments(const QString &text, QList<ZqSyntaxIssue> &issues)
{
    QList<ZqSyntaxIssue> ignored;
    LineMap map;
    scanText(text, ignored, &map);
    QString buffer;
    for (int i = 0; i < int(map.starts.size()); ++i) {
        const QStringView raw = lineView(text, map, i);
        ZqSyntaxIssue issue;
        const LineMarks marks = marksOf(raw);
        if (marks.mayAssign()
            && propertyIssueOf(blankLineComments(raw, map.states[size_t(i)], marks.slash, buffer),
                               i + 1, issue))
            issues.append(issue);
    }
}

// What one line gave the later checks.
struct SourceChecker::Line
{
    bool hasProperty = false;
    ZqSyntaxIssue property; // its line number is set when the issues are put together
    QVector<ZqSyntaxIssue> unknown;
};

// One line as the previous call left it, kept while its text and start state stay the same:
// whether it was examined, and its findings (none for most lines).
struct SourceChecker::Kept
{
    LineState state;
    bool examined = false;
    std::unique_ptr<Line> findings;
};

// The scan of the previous call's text, for the next call to start from.
struct SourceChecker::ScanMemo
{
    LineMap map;
    std::vector<ScanPoint> points;
    QList<ZqSyntaxIssue> issues;
};

SourceChecker::SourceChecker()
    : scanMemo(std::make_unique<ScanMemo>())
{
}

SourceChecker::~SourceChecker() = default;

void SourceChecker::reset()
{
    lines.clear();
    previousLength = -1;
}

bool SourceChecker::fitsPrevious(const QString &text, int position, int removed, int added) const
{
    return position >= 0 && removed >= 0 && added >= 0 && previousLength >= 0
        && previousLength - removed + added == text.size() && position + added <= text.size();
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
    // The scan starts at the last scan point before the edit: the text before it is unchanged.
    ScanMemo &memo = *scanMemo;
    LineMap &map = memo.map;
    size_t kept = 0;
    if (fitsPrevious(text, position, removed, added)) {
        while (kept < memo.points.size()
               && map.starts[size_t(memo.points[kept].lineIndex)] <= position)
            ++kept;
    }
    if (kept > 0) {
        const ScanPoint from = memo.points[kept - 1];
        memo.points.resize(kept);
        map.starts.resize(size_t(from.lineIndex) + 1);
        map.states.resize(size_t(from.lineIndex) + 1);
        issues = memo.issues.mid(0, from.issues);
        scanText(text, issues, &map, &memo.points, &from);
    } else {
        memo.points.clear();
        map.starts.clear();
        map.states.clear();
        scanText(text, issues, &map, &memo.points);
    }
    memo.issues = issues;
    if (hasBracketOrQuoteIssue(issues)) {
        // The later checks are blocked; what they knew of the lines is kept for the next call.
        remember(text, position, removed, added, map, knownNames, fileName, false);
        return issues;
    }
    remember(text, position, removed, added, map, knownNames, fileName, true);

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line *found = lines[i].findings.get();
        if (found && found->hasProperty) {
            ZqSyntaxIssue issue = found->property;
            issue.line = int(i) + 1;
            issue.message = propertyMessageLine(issue.message, int(i) + 1);
            issues.append(issue);
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line *found = lines[i].findings.get();
        if (!found)
            continue;
        for (ZqSyntaxIssue issue : qAsConst(found->unknown)) {
            issue.line = int(i) + 1;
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
                             const LineMap &map, const QStringList &knownNames,
                             const QString &fileName, bool examine)
{
    const bool declarationFile = fileName.endsWith(QLatin1String(".zpi"), Qt::CaseInsensitive);
    const bool reuse = knownNames == callerNames && declarationFile == previousDeclarationFile
        && fitsPrevious(text, position, removed, added);
    if (!reuse) {
        callerNames = knownNames;
        callerNameSet = trimmedNames(knownNames);
        callerNameIndex = std::make_unique<NameIndex>(callerNameSet);
        previousDeclarationFile = declarationFile;
    }

    // Lines before the one the edit starts in, and lines after the edit that start in the same
    // state as before, are unchanged: their text and everything the checks see are the same.
    const int count = int(map.starts.size());
    std::vector<Kept> next(map.starts.size());
    if (reuse) {
        const int oldLines = int(lines.size());
        int firstChanged = 0;
        while (firstChanged + 1 < count && map.starts[size_t(firstChanged) + 1] <= position)
            ++firstChanged;
        firstChanged = qMin(firstChanged, oldLines);
        // Moved, not copied: each kept line goes to one place, and the old list is dropped.
        for (int i = 0; i < firstChanged; ++i)
            next[size_t(i)] = std::move(lines[size_t(i)]);
        int lastNew = firstChanged;
        while (lastNew + 1 < count && map.starts[size_t(lastNew) + 1] <= position + added)
            ++lastNew;
        const int delta = count - oldLines;
        for (int i = lastNew + 1; i < count; ++i) {
            const int old = i - delta;
            if (old < firstChanged || old >= oldLines)
                continue;
            Kept &line = lines[size_t(old)];
            if (line.examined && line.state == map.states[size_t(i)])
                next[size_t(i)] = std::move(line);
        }
    }

    if (examine) {
        const NameIndex &known = knownNameIndex();
        const NameIndex &extra = *callerNameIndex;
        const auto isKnown = [&known, &extra](QStringView name) {
            return known.contains(name) || extra.contains(name);
        };
        QString comments;
        QString strings;
        for (int i = 0; i < count; ++i) {
            Kept &line = next[size_t(i)];
            if (line.examined)
                continue;
            line.examined = true;
            line.state = map.states[size_t(i)];
            const QStringView raw = lineView(text, map, i);
            const LineMarks marks = marksOf(raw);
            const bool assignment = marks.mayAssign();
            const bool call = !declarationFile && marks.openParen;
            if (!assignment && !call)
                continue;
            const QStringView code = blankLineComments(raw, line.state, marks.slash, comments);
            Line found;
            if (assignment)
                found.hasProperty = propertyIssueOf(code, i + 1, found.property);
            if (call)
                unknownIssuesOf(code, i + 1, isKnown, found.unknown, strings);
            if (found.hasProperty || !found.unknown.isEmpty())
                line.findings = std::make_unique<Line>(std::move(found));
        }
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
    table.index = NameIndex();
    table.names.clear();
}
