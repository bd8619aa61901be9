#include "lexer.h"
#include "textindex.h"
#include "zppnamechars.h"

#include <QVector>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Texts that live as long as the process, made like the texts of string literals in the code
// (a reference count that marks them static): copying one, and freeing a copy, touches no
// shared counter. A program's names are copied into tokens, nodes, attributes and maps many
// times each, and every copy of an ordinary string costs an atomic increment and, when freed,
// an atomic decrement on its header. The texts are carved from blocks of this thread that are
// never freed, so each thread spends at most lastingBudget bytes on them; after that its new
// texts are ordinary strings. Only short texts qualify (names, numbers, short literals).
class LastingTexts
{
public:
    static constexpr int maxUnits = 64;
    static constexpr std::size_t lastingBudget = std::size_t(4) << 20;

    // A lasting copy of the text, or an ordinary one once the budget is spent.
    QString make(QStringView view)
    {
        const int size = int(view.size());
        std::size_t bytes = sizeof(QStringData) + std::size_t(size + 1) * sizeof(QChar);
        bytes = (bytes + alignof(QStringData) - 1) & ~(alignof(QStringData) - 1);
        if (size > maxUnits || (room < bytes && spent + blockSize > lastingBudget))
            return view.toString();
        if (room < bytes) {
            next = static_cast<char *>(::malloc(blockSize));
            if (!next)
                return view.toString();
            keepReachable(next);
            room = blockSize;
            spent += blockSize;
        }
        auto *data = new (next) QStringData;
        next += bytes;
        room -= bytes;
        data->ref.atomic.storeRelaxed(-1);
        data->size = size;
        data->alloc = 0;
        data->capacityReserved = 0;
        data->offset = sizeof(QStringData);
        std::memcpy(data->data(), view.data(), std::size_t(size) * sizeof(QChar));
        data->data()[size] = 0;
        return QString(QStringDataPtr {data});
    }

private:
    static constexpr std::size_t blockSize = std::size_t(64) << 10;
    // Every block stays listed, so leak checkers see the texts as the live data they are.
    static void keepReachable(void *block)
    {
        static std::mutex lock;
        static auto *blocks = new std::vector<void *>;
        const std::lock_guard<std::mutex> guard(lock);
        blocks->push_back(block);
    }
    char *next = nullptr;
    std::size_t room = 0;
    std::size_t spent = 0;
};

} // namespace

// Texts already met while tokenize() runs, so that repeated names, numbers and short literals
// share one string. A program repeats a few thousand names hundreds of thousands of times; a
// node per entry, as a standard hash map keeps, cost a cache miss and a division per look-up.
// The table outlives a program, so a source of names made to collide must not turn every
// look-up into a long probe: the hash is seeded per process (see TextHash).
struct Lexer::NameTable
{
    QString intern(QStringView view)
    {
        const std::uint32_t hash = TextHash::of(view.data(), int(view.size()));
        if (const QString *known = texts.storedKey(view, hash))
            return *known;
        // Texts still in use elsewhere live on (lasting ones, or by their counts).
        if (std::size_t(texts.size()) >= maxTexts)
            texts.clear();
        return texts.insertNew(lasting.make(view), hash);
    }

    // The table of a thread lives from one tokenize() to the next: a build parses the same
    // program again and again, and its names then keep their strings (no allocation and no
    // freeing of each distinct name per run, and their reference counts stay in the cache).
    // At most this many texts are kept; then the table starts afresh.
    static constexpr std::size_t maxTexts = std::size_t(1) << 16;

private:
    TextIndex<bool> texts;
    LastingTexts lasting;
};

namespace {

struct KeywordEntry
{
    QString word;
    int type;
};

// The keyword table and, for the scanner, the keywords grouped by their first character, each
// group longest first, found through a small open-addressed table of first characters. The
// words are static texts, so that the many tokens and nodes that carry them never touch a
// reference count. Built once; C++ guarantees a thread-safe first initialisation.
struct KeywordTables
{
    QHash<QString, int> byWord;
    std::vector<KeywordEntry> grouped;
    struct FirstChar
    {
        ushort unit = 0; // 0: empty slot (no keyword starts with U+0000)
        std::uint8_t begin = 0;
        std::uint8_t end = 0;
    };
    static constexpr int firstCharSlots = 128;
    FirstChar firstChars[firstCharSlots];

    static int slotOf(ushort unit) { return int((unit * 40503u) >> 9) & (firstCharSlots - 1); }

    // The keywords starting with `unit`, longest first.
    const KeywordEntry *group(ushort unit, const KeywordEntry **end) const
    {
        for (int i = slotOf(unit);; i = (i + 1) & (firstCharSlots - 1)) {
            const FirstChar &slot = firstChars[i];
            if (slot.unit == unit) {
                *end = grouped.data() + slot.end;
                return grouped.data() + slot.begin;
            }
            if (slot.unit == 0)
                return nullptr;
        }
    }

    KeywordTables()
    {
        const KeywordEntry entries[] = {
            {QStringLiteral("变量"), Lexer::TypeVariable},
            {QStringLiteral("整数"), Lexer::TypeInteger},
            {QStringLiteral("长整数"), Lexer::TypeInteger},
            {QStringLiteral("小数"), Lexer::TypeDecimal},
            {QStringLiteral("双浮点"), Lexer::TypeDecimal},
            {QStringLiteral("单浮点"), Lexer::TypeFloat},
            {QStringLiteral("文本"), Lexer::TypeText},
            {QStringLiteral("逻辑"), Lexer::TypeBool},
            {QStringLiteral("数组"), Lexer::TypeArray},
            {QStringLiteral("二维数组"), Lexer::TypeArray2D},
            {QStringLiteral("三维数组"), Lexer::TypeArray3D},
            {QStringLiteral("字节集"), Lexer::TypeBytes},
            {QStringLiteral("空"), Lexer::TypeVoid},
            {QStringLiteral("如果"), Lexer::KeywordIf},
            {QStringLiteral("否则如果"), Lexer::KeywordElseIf},
            {QStringLiteral("否则"), Lexer::KeywordElse},
            {QStringLiteral("循环"), Lexer::KeywordLoop},
            {QStringLiteral("当"), Lexer::KeywordWhile},
            {QStringLiteral("跳出"), Lexer::KeywordBreak},
            {QStringLiteral("继续"), Lexer::KeywordContinue},
            {QStringLiteral("函数"), Lexer::KeywordFunction},
            {QStringLiteral("返回"), Lexer::KeywordReturn},
            {QStringLiteral("拖放类"), Lexer::Identifier},
            {QStringLiteral("类"), Lexer::KeywordClass},
            {QStringLiteral("属性"), Lexer::KeywordProperty},
            {QStringLiteral("方法"), Lexer::KeywordMethod},
            {QStringLiteral("公开"), Lexer::KeywordPublic},
            {QStringLiteral("私有"), Lexer::KeywordPrivate},
            {QStringLiteral("真"), Lexer::KeywordTrue},
            {QStringLiteral("假"), Lexer::KeywordFalse},
            {QStringLiteral("计次循环"), Lexer::KeywordLoop},
            {QStringLiteral("遍历"), Lexer::KeywordForEach},
            {QStringLiteral("选择"), Lexer::KeywordSwitch},
            {QStringLiteral("分支"), Lexer::KeywordCase},
            {QStringLiteral("默认"), Lexer::KeywordDefault},
            {QStringLiteral("通用"), Lexer::TypeAny},
            {QStringLiteral("并且"), Lexer::LogicalAnd},
            {QStringLiteral("且"), Lexer::LogicalAnd},
            {QStringLiteral("或者"), Lexer::LogicalOr},
            {QStringLiteral("或"), Lexer::LogicalOr},
            {QStringLiteral("非"), Lexer::LogicalNot},
        };
        for (const KeywordEntry &e : entries)
            byWord.insert(e.word, e.type);
        // Grouped by first character in the order of the list above, then longest first.
        std::vector<ushort> order;
        for (const KeywordEntry &e : entries) {
            if (std::find(order.begin(), order.end(), e.word.at(0).unicode()) == order.end())
                order.push_back(e.word.at(0).unicode());
        }
        for (const ushort unit : order) {
            const std::size_t begin = grouped.size();
            for (const KeywordEntry &e : entries) {
                if (e.word.at(0).unicode() == unit)
                    grouped.push_back(e);
            }
            std::stable_sort(grouped.begin() + std::ptrdiff_t(begin), grouped.end(),
                             [](const KeywordEntry &a, const KeywordEntry &b) {
                                 return a.word.size() > b.word.size();
                             });
            int slot = slotOf(unit);
            while (firstChars[slot].unit != 0)
                slot = (slot + 1) & (firstCharSlots - 1);
            firstChars[slot] = {unit, std::uint8_t(begin), std::uint8_t(grouped.size())};
        }
    }
};

const KeywordTables &keywordTables()
{
    static const KeywordTables tables;
    return tables;
}

// Normalised operator spellings, shared by every token that carries them (no allocation per
// token).
struct OperatorTexts
{
    const QString plus = QStringLiteral("+"), plusPlus = QStringLiteral("++"),
                  plusAssign = QStringLiteral("+=");
    const QString minus = QStringLiteral("-"), minusMinus = QStringLiteral("--"),
                  minusAssign = QStringLiteral("-=");
    const QString star = QStringLiteral("*"), starAssign = QStringLiteral("*=");
    const QString slash = QStringLiteral("/"), slashAssign = QStringLiteral("/=");
    const QString percent = QStringLiteral("%");
    const QString assign = QStringLiteral("="), equal = QStringLiteral("==");
    const QString bang = QStringLiteral("!"), notEqual = QStringLiteral("!=");
    const QString less = QStringLiteral("<"), lessEqual = QStringLiteral("<=");
    const QString greater = QStringLiteral(">"), greaterEqual = QStringLiteral(">=");
    const QString amp = QStringLiteral("&"), ampAmp = QStringLiteral("&&");
    const QString barBar = QStringLiteral("||");
    const QString lparen = QStringLiteral("("), rparen = QStringLiteral(")");
    const QString lbrace = QStringLiteral("{"), rbrace = QStringLiteral("}");
    const QString lbracket = QStringLiteral("["), rbracket = QStringLiteral("]");
    const QString comma = QStringLiteral(","), semicolon = QStringLiteral(";");
    const QString colon = QStringLiteral(":"), dot = QStringLiteral(".");
    const QString question = QStringLiteral("?");
    const QString rawStringFailure = QStringLiteral("r\"");
};

const OperatorTexts &ops()
{
    static const OperatorTexts texts;
    return texts;
}

// Characters that may follow a keyword; anything else glued to it makes the run an identifier.
constexpr bool isKeywordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case 0:
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
    case ';':
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '<':
    case '>':
    case '!':
    case '&':
    case '|':
    case '.':
    case ':':
    case 0x2260: // ≠
    case 0x2264: // ≤
    case 0x2265: // ≥
    case 0x2248: // ≈
    case 0xFF08: // （
    case 0xFF09: // ）
    case 0xFF5B: // ｛
    case 0xFF5D: // ｝
    case 0x3010: // 【
    case 0x3011: // 】
    case 0xFF0C: // ，
    case 0xFF1B: // ；
    case 0xFF1A: // ：
    case 0xFF1D: // ＝
        return true;
    default:
        return false;
    }
}

using ZQ::isWideOperatorChar;
using ZQ::isZppNameChar;

// The CJK unified ideographs, most of a Z++ program's text: letters, no digits, no operator or
// delimiter among them, so the scanner decides them without the tests above.
inline bool isIdeograph(ushort u)
{
    return u >= 0x4E00 && u <= 0x9FFF;
}

// Classes of the ASCII characters for the scanner's inner loops, made from the tests above.
enum AsciiClass : std::uint8_t { NameChar = 1, KeywordDelimiter = 2 };
struct AsciiClasses
{
    std::uint8_t of[128] = {};
    constexpr AsciiClasses()
    {
        for (ushort u = 0; u < 128; ++u) {
            of[u] = std::uint8_t((isZppNameChar(QChar(u)) ? NameChar : 0)
                                 | (isKeywordDelimiter(QChar(u)) ? KeywordDelimiter : 0));
        }
    }
};
constexpr AsciiClasses asciiClasses;

inline bool endsKeyword(ushort u)
{
    if (u < 0x80)
        return asciiClasses.of[u] & KeywordDelimiter;
    return !isIdeograph(u) && isKeywordDelimiter(QChar(u));
}

// Any Unicode decimal digit becomes its ASCII digit, so that full-width numbers reach the
// translator as plain C++ literals.
inline QChar asciiDigit(QChar c)
{
    if (c.unicode() < 0x80)
        return c;
    const int value = c.digitValue();
    return value >= 0 && value <= 9 ? QChar('0' + value) : c;
}

inline bool isHexLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

namespace {
// The last token list tokenize() returned on this thread, with its 类 token indexes.
struct LastTokenList
{
    Lexer::TokenList tokens;
    std::vector<int> classIndexes;
};
thread_local LastTokenList lastTokenList;
} // namespace

bool Lexer::takeClassKeywordIndexes(const TokenList &tokens, std::vector<int> *indexes)
{
    LastTokenList &last = lastTokenList;
    if (last.tokens.isEmpty() || last.tokens.constData() != tokens.constData()
        || last.tokens.size() != tokens.size())
        return false;
    indexes->swap(last.classIndexes);
    last.tokens = TokenList();
    last.classIndexes.clear();
    return true;
}

const QHash<QString, int> &Lexer::keywordTable()
{
    return keywordTables().byWord;
}

void Lexer::registerMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<Lexer::Token>("Lexer::Token");
        qRegisterMetaType<QList<Lexer::Token>>("QList<Lexer::Token>");
        qRegisterMetaType<Lexer::TokenList>("QVector<Lexer::Token>");
        return true;
    }();
    Q_UNUSED(registered)
}

void Lexer::setSource(const QString &text)
{
    registerMetaTypes();
    source = text;
    pos = 0;
    line = 1;
    column = 1;
}

Lexer::TokenList Lexer::tokenize()
{
    TokenList tokens;
    // Z++ source runs at about one token per two or three UTF-16 units; growing a large vector
    // step by step would copy it again and again.
    tokens.reserve((source.size() - pos) / 2 + 2);
    static thread_local NameTable table;
    names = &table;
    LastTokenList &last = lastTokenList;
    last.tokens = TokenList(); // not held while this list grows
    last.classIndexes.clear();
    const QChar *data = source.constData();
    const int size = source.size();
    for (;;) {
        // Blanks and line breaks are stepped over here: nextToken() would make a token of each
        // line break only for it to be dropped.
        while (pos < size) {
            const ushort u = data[pos].unicode();
            if (u == ' ' || u == '\t' || u == '\r') {
                ++column;
            } else if (u == '\n') {
                ++line;
                column = 1;
            } else {
                break;
            }
            ++pos;
        }
        Token token = nextToken();
        if (token.type == LineBreak)
            continue; // after a comment
        const bool end = token.type == EndOfInput;
        if (token.type == KeywordClass)
            last.classIndexes.push_back(tokens.size());
        tokens.append(std::move(token));
        if (end)
            break;
    }
    names = nullptr;
    last.tokens = tokens;
    return tokens;
}

QChar Lexer::currentChar() const
{
    return pos < source.size() ? source.at(pos) : QChar();
}

QChar Lexer::charAt(int index) const
{
    return index >= 0 && index < source.size() ? source.at(index) : QChar();
}

void Lexer::advance()
{
    if (pos >= source.size())
        return;
    if (source.at(pos) == QLatin1Char('\n')) {
        ++line;
        column = 1;
    } else {
        ++column;
    }
    ++pos;
}

Lexer::Token Lexer::nextToken()
{
    const int size = source.size();
    for (;;) {
        while (pos < size) {
            const ushort u = source.at(pos).unicode();
            if (u != ' ' && u != '\t' && u != '\r')
                break;
            ++pos;
            ++column;
        }
        Token token;
        token.line = line;
        token.column = column;
        if (pos >= size) {
            token.type = EndOfInput;
            return token;
        }
        const QChar c = source.at(pos);
        if (isIdeograph(c.unicode()))
            return scanWord();
        const QChar next = charAt(pos + 1);
        if (c == QLatin1Char('\n')) {
            token.type = LineBreak;
            advance();
            return token;
        }
        if (isSlashChar(c) && isSlashChar(next)) {
            skipLineComment();
            continue;
        }
        if (isSlashChar(c) && next == QLatin1Char('*')) {
            skipBlockComment();
            continue;
        }
        if (c.isDigit())
            return scanNumber();
        if ((c == QLatin1Char('r') || c == QLatin1Char('R')) && startsRawString())
            return scanRawString();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return scanString();
        if (c == QLatin1Char('#'))
            return scanHashWord();
        if (isWideOperatorChar(c))
            return scanOperator();
        if (c.isLetter() || c == QLatin1Char('_') || c.unicode() > 0x7F)
            return scanWord();
        return scanOperator();
    }
}

void Lexer::skipLineComment()
{
    const int end = source.indexOf(QLatin1Char('\n'), pos);
    const int stop = end < 0 ? source.size() : end;
    column += stop - pos;
    pos = stop;
}

void Lexer::skipBlockComment()
{
    int nesting = 0;
    const int size = source.size();
    while (pos < size) {
        const QChar c = source.at(pos);
        if (c.isNull())
            return;
        const QChar next = charAt(pos + 1);
        if (isSlashChar(c) && next == QLatin1Char('*')) {
            ++nesting;
            advance();
            advance();
        } else if (c == QLatin1Char('*') && isSlashChar(next)) {
            advance();
            advance();
            if (--nesting <= 0)
                return;
        } else {
            advance();
        }
    }
}

Lexer::Token Lexer::scanNumber()
{
    Token token;
    token.line = line;
    token.column = column;
    const int size = source.size();

    if (source.at(pos) == QLatin1Char('0')
        && (charAt(pos + 1) == QLatin1Char('x') || charAt(pos + 1) == QLatin1Char('X'))) {
        advance();
        advance();
        QString digits;
        while (pos < size && (source.at(pos).isDigit() || isHexLetter(source.at(pos)))) {
            digits.append(asciiDigit(source.at(pos)));
            advance();
        }
        // Up to 16 digits are one 64-bit value, read as C++ reads it (0xFFFFFFFFFFFFFFFF is -1);
        // a longer number keeps its text, so the check can refuse it on its
        // line instead of the program silently using 0.
        bool ok = false;
        const qulonglong value = digits.toULongLong(&ok, 16);
        token.type = IntegerLiteral;
        if (ok)
            token.text = QString::number(qlonglong(value));
        else if (digits.isEmpty())
            token.text = QStringLiteral("0");
        else
            token.text = QStringLiteral("0x") + digits;
        if (names)
            token.text = names->intern(token.text);
        return token;
    }

    // Plain ASCII digits without a leading zero, the common case: the text is the source's own.
    int end = pos;
    while (end < size && source.at(end).unicode() >= '0' && source.at(end).unicode() <= '9')
        ++end;
    const QChar after = end < size ? source.at(end) : QChar();
    if (!after.isDigit() && after != QLatin1Char('.')
        && (source.at(pos) != QLatin1Char('0') || end - pos == 1)) {
        const QStringView digits = QStringView(source).mid(pos, end - pos);
        token.type = IntegerLiteral;
        token.text = names ? names->intern(digits) : digits.toString();
        column += end - pos;
        pos = end;
        return token;
    }

    QString text;
    bool seenDot = false;
    while (pos < size) {
        const QChar c = source.at(pos);
        if (c.isDigit()) {
            text.append(asciiDigit(c));
        } else if (c == QLatin1Char('.') && !seenDot) {
            seenDot = true;
            text.append(c);
        } else {
            break;
        }
        advance();
    }
    if (seenDot) {
        token.type = DecimalLiteral;
    } else {
        token.type = IntegerLiteral;
        if (text.size() >= 2 && text.at(0) == QLatin1Char('0')) {
            int zeros = 0;
            while (zeros < text.size() - 1 && text.at(zeros) == QLatin1Char('0'))
                ++zeros;
            text.remove(0, zeros);
        }
    }
    // Numbers repeat a lot in a program: share their texts.
    token.text = names ? names->intern(text) : text;
    return token;
}

Lexer::Token Lexer::scanString()
{
    Token token;
    token.type = StringLiteral;
    token.line = line;
    token.column = column;
    const QChar quote = source.at(pos);
    advance();
    const int size = source.size();
    if (names) {
        // A short literal without escapes, the common case: one string shared by every equal
        // literal, made once (a literal of its own for each would cost a heap block each).
        int end = pos;
        while (end < size && end - pos <= LastingTexts::maxUnits && source.at(end) != quote
               && source.at(end) != QLatin1Char('\\'))
            ++end;
        if (end < size && end - pos <= LastingTexts::maxUnits && source.at(end) == quote) {
            if (end > pos)
                token.text = names->intern(QStringView(source).mid(pos, end - pos));
            while (pos <= end)
                advance();
            return token;
        }
    }
    QString text;
    while (pos < size) {
        const QChar c = source.at(pos);
        if (c == quote) {
            advance();
            break;
        }
        if (c == QLatin1Char('\\')) {
            advance();
            if (pos >= size)
                break;
            const QChar escaped = source.at(pos);
            if (escaped == QLatin1Char('n'))
                text.append(QLatin1Char('\n'));
            else if (escaped == QLatin1Char('t'))
                text.append(QLatin1Char('\t'));
            else
                text.append(escaped);
            advance();
            continue;
        }
        // Copy a run of plain characters at once.
        int end = pos + 1;
        while (end < size && source.at(end) != quote && source.at(end) != QLatin1Char('\\'))
            ++end;
        text.append(source.midRef(pos, end - pos));
        while (pos < end)
            advance();
    }
    token.text = text;
    return token;
}

bool Lexer::startsRawString() const
{
    int i = pos + 1;
    const int size = source.size();
    while (i < size && source.at(i).isSpace())
        ++i;
    if (i >= size || source.at(i) != QLatin1Char('"'))
        return false;
    ++i;
    while (i < size && source.at(i) == QLatin1Char('-'))
        ++i;
    return i < size && source.at(i) == QLatin1Char('(');
}

Lexer::Token Lexer::scanRawString()
{
    // C++ style raw string: r"delim( ... )delim" with a delimiter of up to 32 dashes.
    static const int maxDelimiter = 32;
    Token token;
    token.line = line;
    token.column = column;
    advance(); // r
    while (pos < source.size() && source.at(pos).isSpace())
        advance();
    advance(); // "
    int dashes = 0;
    while (currentChar() == QLatin1Char('-')) {
        advance();
        if (++dashes > maxDelimiter) {
            token.type = Unknown;
            token.text = ops().rawStringFailure;
            return token;
        }
    }
    advance(); // (
    const QString closing = QLatin1Char(')') + QString(dashes, QLatin1Char('-')) + QLatin1Char('"');
    const int end = source.indexOf(closing, pos);
    const int contentEnd = end < 0 ? source.size() : end;
    token.type = StringLiteral;
    token.text = source.mid(pos, contentEnd - pos);
    const int stop = end < 0 ? source.size() : end + closing.size();
    while (pos < stop)
        advance();
    return token;
}

Lexer::Token Lexer::scanHashWord()
{
    Token token;
    token.type = Identifier;
    token.line = line;
    token.column = column;
    const int start = pos;
    advance(); // #
    const int size = source.size();
    while (pos < size) {
        const QChar c = source.at(pos);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() > 0x7F))
            break;
        ++pos;
        ++column;
    }
    token.text = source.mid(start, pos - start);
    return token;
}

Lexer::Token Lexer::scanWord()
{
    Token token;
    token.line = line;
    token.column = column;
    const int size = source.size();
    const QChar *data = source.constData();

    const KeywordTables &tables = keywordTables();
    const KeywordEntry *groupEnd = nullptr;
    for (const KeywordEntry *entry = tables.group(data[pos].unicode(), &groupEnd);
         entry && entry != groupEnd; ++entry) {
        const int length = entry->word.size();
        if (pos + length > size)
            continue;
        if (QStringView(data + pos, length) != QStringView(entry->word))
            continue;
        if (pos + length < size && !endsKeyword(data[pos + length].unicode()))
            continue;
        token.type = entry->type;
        token.text = entry->word;
        pos += length;
        column += length;
        return token;
    }

    const int start = pos;
    while (pos < size) {
        const ushort u = data[pos].unicode();
        if (u < 0x80) {
            if (!(asciiClasses.of[u] & NameChar))
                break;
        } else if (!isIdeograph(u) && isWideOperatorChar(QChar(u))) {
            // Non-ASCII letters and digits are name characters (everything above U+007F).
            break;
        }
        ++pos;
    }
    column += pos - start;
    if (pos == start)
        return scanOperator();
    token.type = Identifier;
    const QStringView name(data + start, pos - start);
    token.text = names ? names->intern(name) : name.toString();
    return token;
}

Lexer::Token Lexer::scanOperator()
{
    const OperatorTexts &t = ops();
    Token token;
    token.line = line;
    token.column = column;
    const QChar c = source.at(pos);
    const QChar next = charAt(pos + 1);
    int length = 1;
    auto set = [&](int type, const QString &text, int consumed = 1) {
        token.type = type;
        token.text = text;
        length = consumed;
    };
    switch (c.unicode()) {
    case '+':
        if (next == QLatin1Char('+'))
            set(Increment, t.plusPlus, 2);
        else if (next == QLatin1Char('='))
            set(PlusAssign, t.plusAssign, 2);
        else
            set(Plus, t.plus);
        break;
    case '-':
        if (next == QLatin1Char('-'))
            set(Decrement, t.minusMinus, 2);
        else if (next == QLatin1Char('='))
            set(MinusAssign, t.minusAssign, 2);
        else
            set(Minus, t.minus);
        break;
    case '*':
        if (next == QLatin1Char('='))
            set(MultiplyAssign, t.starAssign, 2);
        else
            set(Multiply, t.star);
        break;
    case 0x00D7: // ×
        set(Multiply, t.star);
        break;
    case '/':
        if (next == QLatin1Char('='))
            set(DivideAssign, t.slashAssign, 2);
        else
            set(Divide, t.slash);
        break;
    case 0x00F7: // ÷
        set(Divide, t.slash);
        break;
    case '%':
        set(Modulo, t.percent);
        break;
    case '=':
    case 0xFF1D: // ＝
        if (next == QLatin1Char('='))
            set(Equal, t.equal, 2);
        else
            set(Assign, t.assign);
        break;
    case 0x2248: // ≈
        set(Equal, t.equal);
        break;
    case '!':
    case 0xFF01: // ！
        if (next == QLatin1Char('='))
            set(NotEqual, t.notEqual, 2);
        else
            set(LogicalNot, t.bang);
        break;
    case 0x2260: // ≠
        set(NotEqual, t.notEqual);
        break;
    case '<':
        if (next == QLatin1Char('='))
            set(LessEqual, t.lessEqual, 2);
        else
            set(Less, t.less);
        break;
    case 0x2264: // ≤
        set(LessEqual, t.lessEqual);
        break;
    case '>':
        if (next == QLatin1Char('='))
            set(GreaterEqual, t.greaterEqual, 2);
        else
            set(Greater, t.greater);
        break;
    case 0x2265: // ≥
        set(GreaterEqual, t.greaterEqual);
        break;
    case '&':
        if (next == QLatin1Char('&'))
            set(LogicalAnd, t.ampAmp, 2);
        else
            set(Ampersand, t.amp);
        break;
    case '|':
        if (next == QLatin1Char('|'))
            set(LogicalOr, t.barBar, 2);
        else
            set(Unknown, QString(c));
        break;
    case '(':
    case 0xFF08:
        set(LeftParen, t.lparen);
        break;
    case ')':
    case 0xFF09:
        set(RightParen, t.rparen);
        break;
    case '{':
    case 0xFF5B:
        set(LeftBrace, t.lbrace);
        break;
    case '}':
    case 0xFF5D:
        set(RightBrace, t.rbrace);
        break;
    case '[':
    case 0x3010:
    case 0xFF3B:
        set(LeftBracket, t.lbracket);
        break;
    case ']':
    case 0x3011:
    case 0xFF3D:
        set(RightBracket, t.rbracket);
        break;
    case ',':
    case 0xFF0C:
        set(Comma, t.comma);
        break;
    case ';':
    case 0xFF1B:
        set(Semicolon, t.semicolon);
        break;
    case ':':
    case 0xFF1A:
        set(Colon, t.colon);
        break;
    case '.':
        set(Dot, t.dot);
        break;
    case '?':
        set(Question, t.question);
        break;
    default:
        set(Unknown, QString(c));
        break;
    }
    for (int i = 0; i < length; ++i)
        advance();
    return token;
}
