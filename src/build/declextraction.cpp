#include "declextraction.h"

#include "embeddedtypes.h"
#include "generatedliterals.h"
#include "generatedscan.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace {

const QLatin1Char lineFeed('\n');

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isLineSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The word (letters, digits, "_") that starts at pos; empty when none does.
QString wordAt(const QString &text, int pos)
{
    int end = pos;
    while (end < text.size() && isWordChar(text.at(end)))
        ++end;
    return text.mid(pos, end - pos);
}

// Just past the line that starts at pos, continuation lines (a backslash at the end) included.
int directiveLineEnd(const QString &text, int pos)
{
    int i = pos;
    while (true) {
        const int lf = text.indexOf(lineFeed, i);
        if (lf < 0)
            return text.size();
        int last = lf - 1;
        while (last > i && text.at(last) == QLatin1Char('\r'))
            --last;
        if (last < i || text.at(last) != QLatin1Char('\\'))
            return lf + 1;
        i = lf + 1;
    }
}

// Just past the preprocessor lines that stand, among blanks and comments, at pos: the end of
// the last one; pos when the first code there is no directive.
int leadingDirectivesEnd(const QString &text, int pos)
{
    const int n = text.size();
    int end = pos;
    int i = pos;
    while (true) {
        i = skipSpaceAndComments(text, i, n);
        if (i >= n || text.at(i) != QLatin1Char('#') || !startsLine(text, i))
            return end;
        i = directiveLineEnd(text, i);
        end = i;
    }
}

// Whether the "=" at i assigns: no "=", "<", ">" or "!" before it, no "=" after it.
bool isAssignmentAt(const QString &text, int i)
{
    if (text.at(i) != QLatin1Char('='))
        return false;
    const QChar before = i > 0 ? text.at(i - 1) : QChar();
    const QChar after = i + 1 < text.size() ? text.at(i + 1) : QChar();
    return after != QLatin1Char('=') && before != QLatin1Char('=') && before != QLatin1Char('<')
        && before != QLatin1Char('>') && before != QLatin1Char('!');
}

// The head of a variable definition at pos: the text up to its first "=", "{", "[", ";" or
// "(" at top level; `stop` is that character.
QString declarationHead(const QString &text, int pos, QChar *stop)
{
    const int at = findInCode(text, pos, text.size(), [&text](int i) {
        const QChar c = text.at(i);
        return c == QLatin1Char('=') || c == QLatin1Char('{') || c == QLatin1Char('[')
            || c == QLatin1Char(';') || c == QLatin1Char('(');
    });
    *stop = at < 0 ? QChar() : text.at(at);
    return at < 0 ? text.mid(pos) : text.mid(pos, at - pos);
}

// Whether the object a head declares is itself const (not a pointer to const): a "const" or
// "constexpr" word, after the last "*" when there is one; a reference never is.
bool declaresConstObject(const QString &head)
{
    if (head.contains(QLatin1Char('&')))
        return false;
    static const QRegularExpression constWord(QStringLiteral("\\b(const|constexpr)\\b"));
    const int star = head.lastIndexOf(QLatin1Char('*'));
    return constWord.match(head, star < 0 ? 0 : star + 1).hasMatch();
}

// The end of a definition at pos that every unit needs whole: an inline function (also a
// static one), a template, or a namespace-scope constant. -1 when none starts at pos.
int wholeDefinitionEnd(const QString &text, int pos)
{
    QString word = wordAt(text, pos);
    int at = pos;
    if (word == QLatin1String("static")) {
        at = skipSpaceAndComments(text, pos + word.size(), text.size());
        word = wordAt(text, at);
        if (word != QLatin1String("inline") && word != QLatin1String("const")
            && word != QLatin1String("constexpr"))
            return -1;
    }
    if (word == QLatin1String("inline") || word == QLatin1String("template"))
        return statementEnd(text, at);
    if (word != QLatin1String("const") && word != QLatin1String("constexpr"))
        return -1;
    QChar stop;
    const QString head = declarationHead(text, at, &stop);
    if (stop == QLatin1Char('(') && word == QLatin1String("const"))
        return -1; // a function whose result is const
    // A name must follow: "const {" is the qualifier of a member function's remnant.
    static const QRegularExpression named(
        QStringLiteral("\\b(?!const\\b|constexpr\\b)[A-Za-z_]\\w*"));
    if (!named.match(head).hasMatch())
        return -1;
    if (word == QLatin1String("constexpr") || declaresConstObject(head))
        return statementEnd(text, at);
    return -1;
}

// The end of an unnamed namespace at pos (its names are the unit's own); -1 when none.
int unnamedNamespaceEnd(const QString &text, int pos)
{
    const int k = matchKeywordAt(text, pos, QStringLiteral("namespace"));
    const int open = k < 0 ? -1 : skipSpaceAndComments(text, k, text.size());
    if (open < 0 || open >= text.size() || text.at(open) != QLatin1Char('{'))
        return -1;
    return statementEnd(text, open);
}

// Collects pieces, joining neighbours of one kind.
class PieceList
{
public:
    void add(DeclarationPiece::Kind kind, const QStringRef &text)
    {
        if (text.isEmpty())
            return;
        if (m_pieces.isEmpty() || m_pieces.last().kind != kind)
            m_pieces.append(DeclarationPiece {kind, QString()});
        m_pieces.last().text += text;
    }
    void declarations(const QStringRef &text) { add(DeclarationPiece::Declarations, text); }
    void declarations(const QString &text) { declarations(QStringRef(&text)); }
    void copy(const QString &text) { add(DeclarationPiece::Copy, QStringRef(&text)); }
    QVector<DeclarationPiece> take() { return std::move(m_pieces); }

private:
    QVector<DeclarationPiece> m_pieces;
};

// One ordinary statement from p (the extraction's own rules): up to its ";" or closing "}"
// when those come before any "(", else up to the "(" of a parameter list, which is copied and
// closed, and the body after it replaced by ";". Returns where the next statement starts.
int stripStatement(const QString &text, int p, PieceList &out)
{
    const int n = text.size();
    int braces = 0;
    const int i = findInCode(text, p, n, [&](int j) {
        const QChar c = text.at(j);
        if (c == QLatin1Char('{'))
            ++braces;
        return c == QLatin1Char('(') || (c == QLatin1Char('}') && --braces <= 0)
            || (c == QLatin1Char(';') && braces <= 0);
    });
    if (i < 0) {
        out.declarations(text.midRef(p));
        return n;
    }
    if (text.at(i) != QLatin1Char('(')) {
        out.declarations(text.midRef(p, i + 1 - p));
        return i + 1;
    }

    const int k = i;
    out.declarations(text.midRef(p, k + 1 - p));
    const int close = findMatchingClose(text, k, n);
    if (close < 0) {
        out.declarations(text.midRef(k + 1));
        return n;
    }
    out.declarations(text.midRef(k + 1, close - k - 1));
    const int j = skipSpaceAndComments(text, close + 1, n);
    if (j < n && text.at(j) == QLatin1Char('{')) {
        const int bodyClose = findMatchingClose(text, j, n);
        const int e = bodyClose < 0 ? n : bodyClose + 1;
        out.declarations(QStringLiteral(");"));
        for (int extra = -conditionalBalance(text.mid(j, e - j)); extra > 0; --extra)
            out.declarations(QStringLiteral("\n#endif\n"));
        return e;
    }
    out.declarations(QStringLiteral(")"));
    if (j < n && text.at(j) == QLatin1Char(';')) {
        out.declarations(QStringLiteral(";"));
        return j + 1;
    }
    // A line break after the ")" stays: a directive line must not run into the next one.
    const QStringRef between = text.midRef(close + 1, j - close - 1);
    if (between.contains(lineFeed))
        out.declarations(between);
    return j;
}

// Calls `statement` for each statement of a text: ended by a ";" (not part of it) or a "}"
// (part of it) at top level; the rest after the last one too.
void forEachStatement(const QString &text, const std::function<void(const QString &)> &statement)
{
    int p = 0;
    while (p < text.size()) {
        const int end = statementEnd(text, p);
        QString piece = text.mid(p, end - p);
        if (piece.endsWith(QLatin1Char(';')))
            piece.chop(1);
        statement(piece);
        p = end;
    }
}

// The comment and directive lines at the front of a statement, each with its line feed, and
// the rest.
QString takeLeadingLines(const QString &statement, QStringList *lines)
{
    QString rest = statement;
    while (true) {
        int i = 0;
        while (i < rest.size() && (isLineSpace(rest.at(i)) || rest.at(i) == lineFeed))
            ++i;
        const QStringRef tail = rest.midRef(i);
        int end = -1;
        if (tail.startsWith(QLatin1String("//"))) {
            const int lf = rest.indexOf(lineFeed, i);
            end = lf < 0 ? rest.size() : lf;
        } else if (tail.startsWith(QLatin1String("/*"))) {
            const int close = rest.indexOf(QLatin1String("*/"), i + 2);
            end = close < 0 ? rest.size() : close + 2;
        } else if (tail.startsWith(QLatin1Char('#'))) {
            end = directiveLineEnd(rest, i);
            if (end > i && rest.at(end - 1) == lineFeed)
                --end;
        }
        if (end < 0)
            return rest;
        if (lines) {
            QString line = rest.mid(i, end - i);
            while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines->append(line);
        }
        rest = rest.mid(end);
    }
}

bool isControlFlow(const QString &s)
{
    if (s.contains(QLatin1String("++")) || s.contains(QLatin1String("--"))
        || s.startsWith(QLatin1Char('{')))
        return true;
    for (const char *keyword : {"for", "while", "if", "switch"}) {
        const QString word = QLatin1String(keyword);
        if (s.contains(QLatin1Char(' ') + word + QLatin1Char(' '))
            || s.startsWith(word + QLatin1Char(' ')) || s.startsWith(word + QLatin1Char('(')))
            return true;
    }
    return false;
}

bool isComparison(const QString &s)
{
    if ((s.indexOf(QLatin1String(" = ")) > 0) || s.contains(QLatin1Char('(')))
        return false;
    for (const char *op : {" < ", " > ", " <= ", " >= ", " == ", " != "}) {
        if (s.contains(QLatin1String(op)))
            return true;
    }
    static const QRegularExpression bare(QStringLiteral(
        "^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*(?:<|>|<=|>=|==|!=)\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    return bare.match(s).hasMatch();
}

// The text with the contents of its literals made "_" and its comments blanks, at the same
// positions: what the substring rules look at, so that a default text such as "----" or
// " = " is not taken for code.
QString codeOnly(const QString &text)
{
    QString code = text;
    const int n = code.size();
    int i = 0;
    while (i < n) {
        const int next = skipLiteralOrComment(code, i, n);
        if (next == i) {
            ++i;
            continue;
        }
        const bool comment = code.at(i) == QLatin1Char('/');
        int from = i;
        while (!comment && code.at(from) != QLatin1Char('"') && code.at(from) != QLatin1Char('\''))
            ++from;
        const QChar last = code.at(next - 1);
        const bool closed
            = next - 1 > from && (last == QLatin1Char('"') || last == QLatin1Char('\''));
        const int to = comment || !closed ? next : next - 1;
        if (!comment)
            ++from;
        for (int k = from; k < to; ++k)
            code[k] = comment ? QLatin1Char(' ') : QLatin1Char('_');
        i = next;
    }
    return code;
}

// The declaration rules proper, on a statement without leading comment and directive lines.
void emitDeclaration(const QString &statement, QString &header)
{
    QString s = statement.trimmed();
    const QString code = codeOnly(s);
    if (s.isEmpty() || isSimpleAssignment(code) || isControlFlow(code) || isComparison(code))
        return;
    s = normalizeWideLiterals(s);
    const int g = codeOnly(s).indexOf(QLatin1String(" = "));
    if (s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1String("//"))
        || s == QLatin1String("}") || s == QLatin1String("};")) {
        header += s + lineFeed;
        return;
    }
    if (startsWithAny(s, {"typedef ", "struct ", "class ", "enum ", "namespace "})) {
        header += s;
        if (!s.endsWith(QLatin1Char(';')))
            header += QLatin1Char(';');
        header += lineFeed;
        return;
    }
    // A file-local name: other units cannot use it, and "extern static" is no C++.
    if (s.startsWith(QLatin1String("static ")))
        return;
    const QString prototype = makePrototypeFromDefinition(s);
    if (prototype != s) {
        header += prototype + lineFeed;
        return;
    }
    QString decl = g < 1 ? s : s.left(g).trimmed();
    if (s.endsWith(QLatin1Char(')'))) {
        if (g < 1 || decl.contains(QLatin1Char('('))) {
            header += s + QLatin1Char(';') + lineFeed;
            return;
        }
        s = decl;
    } else if (g > 0) {
        s = decl;
    } else if (s.endsWith(QLatin1Char('}'))) {
        // A variable initialised with braces: the declaration is the part before them.
        const int brace = findTopLevelBrace(s);
        if (brace > 0)
            s = s.left(brace).trimmed();
    }
    if (s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char('\t'))
        || s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('&'))
        || s.contains(QLatin1String("::"))) {
        if (!s.startsWith(QLatin1String("extern ")))
            header += QLatin1String("extern ");
        header += s + QLatin1Char(';') + lineFeed;
    }
}

// Words that end a parameter's type and never name the parameter.
bool isTypeWord(const QString &word)
{
    static const QSet<QString> words {
        QStringLiteral("int"),      QStringLiteral("long"),     QStringLiteral("short"),
        QStringLiteral("char"),     QStringLiteral("double"),   QStringLiteral("float"),
        QStringLiteral("bool"),     QStringLiteral("unsigned"), QStringLiteral("signed"),
        QStringLiteral("wchar_t"),  QStringLiteral("void"),     QStringLiteral("auto"),
        QStringLiteral("char16_t"), QStringLiteral("char32_t"), QStringLiteral("__int64"),
        QStringLiteral("const"),    QStringLiteral("volatile")};
    return words.contains(word);
}

bool isQualifierWord(const QString &word)
{
    static const QSet<QString> words {QStringLiteral("const"),  QStringLiteral("volatile"),
                                      QStringLiteral("struct"), QStringLiteral("class"),
                                      QStringLiteral("enum"),   QStringLiteral("typename")};
    return words.contains(word);
}

// Words and "::" as whole tokens, every other character on its own.
QStringList typeTokens(const QString &text)
{
    QStringList tokens;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (isWordChar(c)) {
            const QString word = wordAt(text, i);
            tokens << word;
            i += word.size();
        } else if (c == QLatin1Char(':') && i + 1 < text.size()
                   && text.at(i + 1) == QLatin1Char(':')) {
            tokens << QStringLiteral("::");
            i += 2;
        } else {
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}

// A parameter's type as the key writes it: without its default and its name, one blank
// between two words and none elsewhere.
QString parameterType(const QString &parameter)
{
    QString p = parameter;
    const int assign = findInCode(p, 0, p.size(), [&p](int i) { return isAssignmentAt(p, i); });
    if (assign >= 0)
        p.truncate(assign);
    QStringList tokens = typeTokens(p);
    const auto isWord = [](const QString &t) { return !t.isEmpty() && isWordChar(t.at(0)); };
    if (tokens.size() >= 2 && isWord(tokens.last()) && !isTypeWord(tokens.last())
        && tokens.at(tokens.size() - 2) != QLatin1String("::")) {
        bool onlyQualifiers = true;
        for (int i = 0; i < tokens.size() - 1 && onlyQualifiers; ++i)
            onlyQualifiers = isQualifierWord(tokens.at(i));
        if (!onlyQualifiers)
            tokens.removeLast();
    }
    QString type;
    for (int i = 0; i < tokens.size(); ++i) {
        if (i > 0 && isWord(tokens.at(i - 1)) && isWord(tokens.at(i)))
            type += QLatin1Char(' ');
        type += tokens.at(i);
    }
    return type;
}

// The parameters of a list, split at its top-level commas.
QStringList splitParameters(const QString &list)
{
    QStringList parameters;
    int depth = 0;
    int start = 0;
    findInCode(list, 0, list.size(), [&](int i) {
        const QChar c = list.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('<') || c == QLatin1Char('{')
            || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('>') || c == QLatin1Char('}')
                 || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parameters << list.mid(start, i - start);
            start = i + 1;
        }
        return false;
    });
    parameters << list.mid(start);
    return parameters;
}

} // namespace

int statementEnd(const QString &text, int pos)
{
    const int n = text.size();
    int parens = 0;
    int braces = 0;
    const int end = findInCode(text, pos, n, [&](int i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('('))
            ++parens;
        else if (c == QLatin1Char(')'))
            --parens;
        else if (c == QLatin1Char('{'))
            ++braces;
        else if (c == QLatin1Char('}'))
            return --braces == 0 && parens == 0;
        else if (c == QLatin1Char(';'))
            return parens == 0 && braces == 0;
        return false;
    });
    if (end < 0)
        return n;
    if (text.at(end) == QLatin1Char(';'))
        return end + 1;
    const int after = skipSpaceAndComments(text, end + 1, n);
    return after < n && text.at(after) == QLatin1Char(';') ? after + 1 : end + 1;
}

QVector<DeclarationPiece> stripDefinitionPieces(const QString &core, int start)
{
    PieceList out;
    const int n = core.size();
    int p = qMax(0, start);
    while (p < n) {
        QString copied;
        int q = p;
        if (preserveStructOrClass(core, &q, copied)) {
            out.copy(copied);
            p = q;
            continue;
        }
        const int c = skipSpaceAndComments(core, p, n);
        if (c >= n) {
            out.declarations(core.midRef(p));
            break;
        }
        const int whole = wholeDefinitionEnd(core, c);
        if (whole > 0) {
            QString text = QLatin1String(preservedDefinitionMarker) + lineFeed;
            text += core.midRef(p, whole - p);
            if (!text.endsWith(lineFeed))
                text += lineFeed;
            out.copy(text);
            p = whole;
            continue;
        }
        const int local = unnamedNamespaceEnd(core, c);
        if (local > 0) {
            p = local;
            continue;
        }
        const int directives = leadingDirectivesEnd(core, p);
        if (directives > p) {
            out.declarations(core.midRef(p, directives - p));
            p = directives;
            continue;
        }
        p = stripStatement(core, p, out);
    }
    return out.take();
}

QString stripDefinitions(const QString &core, int start, QString &header)
{
    QString declarations;
    for (const DeclarationPiece &piece : stripDefinitionPieces(core, start)) {
        if (piece.kind == DeclarationPiece::Copy)
            header += piece.text;
        else
            declarations += piece.text;
    }
    return declarations;
}

void splitStatements(const QString &declarations, QString &header)
{
    forEachStatement(declarations,
                     [&header](const QString &s) { emitDeclarationForStatement(s, header); });
}

void emitDeclarationForStatement(const QString &statement, QString &header)
{
    QStringList lines;
    const QString rest = takeLeadingLines(statement, &lines);
    for (const QString &line : qAsConst(lines))
        header += line + lineFeed;
    emitDeclaration(rest, header);
}

bool isSimpleAssignment(const QString &statement)
{
    QString s = statement.trimmed();
    if (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    s = s.trimmed();
    if (s.isEmpty())
        return false;
    int at = 0;
    while (at < s.size() && !isAssignmentAt(s, at))
        ++at;
    if (at == 0 || at >= s.size())
        return false;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(s.left(at).trimmed()).hasMatch();
}

QString makePrototypeFromDefinition(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return s;
    const int b = findTopLevelBrace(s);
    if (b < 0)
        return s;
    const QString head = s.left(b).trimmed();
    const int open = head.indexOf(QLatin1Char('('));
    if (head.contains(QLatin1String(" = ")) || open < 0 || head.lastIndexOf(QLatin1Char(')')) < open
        || head.startsWith(QLatin1String("enum")) || head.startsWith(QLatin1String("template")))
        return s;
    return head + QLatin1Char(';');
}

QString functionDeclarationKey(const QString &declaration)
{
    const QString s = takeLeadingLines(declaration, nullptr).trimmed();
    static const QRegularExpression notFunction(
        QStringLiteral("^(template|typedef|using|struct|class|enum|namespace|union|#)\\b|^#"));
    if (s.isEmpty() || notFunction.match(s).hasMatch())
        return QString();
    const int brace = findTopLevelBrace(s);
    const QString head = brace < 0 ? s : s.left(brace);
    const int open = findNextOpenParen(head, 0, head.size());
    if (open < 0)
        return QString();
    const int close = findMatchingClose(head, open, head.size());
    if (close < 0)
        return QString();
    static const QRegularExpression name(
        QStringLiteral("(operator\\s*[^\\sA-Za-z0-9_(]+|[A-Za-z_][A-Za-z0-9_]*)\\s*$"));
    const QString before = head.left(open);
    const QRegularExpressionMatch m = name.match(before);
    if (!m.hasMatch() || before.left(m.capturedStart()).trimmed().isEmpty())
        return QString();
    QString functionName = m.captured(1);
    functionName.remove(QLatin1Char(' '));
    QStringList types;
    const QString list = head.mid(open + 1, close - open - 1);
    if (!list.trimmed().isEmpty() && list.trimmed() != QLatin1String("void")) {
        for (const QString &parameter : splitParameters(list))
            types << parameterType(parameter);
    }
    return functionName + QLatin1Char('(') + types.join(QLatin1Char(',')) + QLatin1Char(')');
}

QSet<QString> declaredFunctionKeys(const QString &text)
{
    QSet<QString> keys;
    forEachStatement(text, [&keys](const QString &s) {
        const QString key = functionDeclarationKey(s);
        if (!key.isEmpty())
            keys.insert(key);
    });
    return keys;
}

int conditionalBalance(const QString &text)
{
    int balance = 0;
    for (const QString &line : text.split(lineFeed)) {
        const QString t = line.trimmed();
        if (startsWithAny(t, {"#if ", "#ifdef ", "#ifndef "}))
            ++balance;
        else if (t.startsWith(QLatin1String("#endif")))
            --balance;
    }
    return balance;
}
