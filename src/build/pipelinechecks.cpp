/*
 * Looks for mistakes in program text and in the syntax tree, and edits or warns about the program
 * text. A character scan finds literals left open, two tree walks judge function nodes, and plain
 * text searches decide on placeholder structs and feature warnings. Results go back as values and
 * no input is changed, so the caller does the reporting. The functions share only constant tables
 * and patterns built on first use, so they need no order among themselves.
 */
#include "pipelinechecks.h"

#include "runtimedeclarations.h"
#include "sourcetext.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

const QChar slash(u'/');
// The sign ÷, which the scan accepts wherever a slash would open or close a comment.
const QChar division(u'\u00F7');
const QChar star(u'*');

bool isSlash(QChar c)
{
    return c == slash || c == division;
}

QString unclosedLiteralMessage(int line)
{
    return QStringLiteral("第 %1 行：引号未闭合").arg(line);
}

QString unclosedRawStringMessage(int line, const QString &closing)
{
    // The closing text goes in last, so a percent sign in a raw string's delimiter is never read
    // as a place marker.
    return QStringLiteral("第 %1 行：原始字符串缺少结尾 %2").arg(line).arg(closing);
}

// Decides how a two-part function name is read: with one of these as its second part the object
// may be a window or a control, with any other it must be a control.
const QStringList &eventNames()
{
    static const QStringList names = {
        QStringLiteral("Created"),  QStringLiteral("Closing"),     QStringLiteral("Closed"),
        QStringLiteral("Click"),    QStringLiteral("DoubleClick"), QStringLiteral("Timer"),
        QStringLiteral("GotFocus"), QStringLiteral("LostFocus"),   QStringLiteral("CustomEvent"),
    };
    return names;
}

// Pre-order visit of the root's children and everything below, on a heap stack. `enter`
// returns whether to visit the node's children.
void visitBelow(const Parser::ASTNode *root,
                const std::function<bool(const Parser::ASTNode *)> &enter)
{
    if (!root)
        return;
    std::vector<const Parser::ASTNode *> stack;
    // Pushed last to first so that they are popped in source order: for children A and B the stack
    // holds B, A, and everything below A is visited before B. The root itself is never passed to
    // `enter`.
    for (int i = root->children.size() - 1; i >= 0; --i)
        stack.push_back(root->children.at(i));
    while (!stack.empty()) {
        const Parser::ASTNode *node = stack.back();
        stack.pop_back();
        if (!node || !enter(node))
            continue;
        for (int i = node->children.size() - 1; i >= 0; --i)
            stack.push_back(node->children.at(i));
    }
}

const QRegularExpression &lineReference()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:第|Line)\\s*(\\d+)\\s*(?:行|line)?"));
    return pattern;
}

} // namespace

int messageLineNumber(const QString &message)
{
    const QRegularExpressionMatch match = lineReference().match(message);
    // Only the first reference in the message counts. A number too large for int also gives 0,
    // since toInt returns 0 on failure.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString withFileLine(const QString &message, int fileLine)
{
    const QRegularExpressionMatch match = lineReference().match(message);
    if (fileLine < 1 || !match.hasMatch())
        return message;
    QString text = message;
    // Replaces by position, not by searching for the digits, so the same number elsewhere in the
    // message stays. In "第 19 行" the capture starts at index 2 with length 2, and only those two
    // characters become "8".
    text.replace(match.capturedStart(1), match.capturedLength(1), QString::number(fileLine));
    return text;
}

// Each round of the main loop consumes one comment, one literal or one ordinary character. Every
// step goes through `advance`, because a direct change of `i` would lose line breaks and shift the
// later findings. The scan stops at the first finding.
std::optional<PipelineFinding> lexicalPreCheck(const QString &text,
                                               const std::function<int(int)> &messageLine)
{
    // An empty function means no mapping: the message then shows the merged line.
    const auto shown = [&](int line) { return messageLine ? messageLine(line) : line; };
    int line = 1;
    const int n = text.size();
    int i = 0;
    // Steps over one character, counting lines.
    const auto advance = [&](int count = 1) {
        for (int k = 0; k < count && i < n; ++k, ++i) {
            if (text.at(i) == QLatin1Char('\n'))
                ++line;
        }
    };
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        // The line break is left for the next round, which counts it as an ordinary character.
        if ((c == slash || c == division) && next == c) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                advance();
            continue;
        }
        if (isSlash(c) && next == star) {
            advance(2);
            while (i < n && !(text.at(i) == star && i + 1 < n && isSlash(text.at(i + 1))))
                advance();
            advance(2);
            continue;
        }
        // Tested before the plain quotes, since a raw string may span lines and hold quotes and
        // backslashes that the literal branch would misread.
        if ((c == QLatin1Char('R') || c == QLatin1Char('r')) && next == QLatin1Char('"')) {
            int end = i + 2;
            // Looks for the bracket that ends the delimiter, on the same line only. Without one,
            // just the R is passed and the next round reads the quote as the start of an ordinary
            // literal.
            while (end < n && text.at(end) != QLatin1Char('(') && text.at(end) != QLatin1Char('\n'))
                ++end;
            if (end < n && text.at(end) == QLatin1Char('(')) {
                const int rawLine = line;
                const QString closing
                    = QLatin1Char(')') + text.mid(i + 2, end - i - 2) + QLatin1Char('"');
                const int close = text.indexOf(closing, end + 1);
                if (close < 0)
                    return PipelineFinding {rawLine,
                                            unclosedRawStringMessage(shown(rawLine), closing)};
                // Counts from the R to just past the closing quote. For R"(a)" at index 0 the
                // closing text )" is found at 4, so 4 + 2 - 0 = 6 characters are passed, with the
                // line breaks among them counted.
                advance(close + closing.size() - i);
                continue;
            }
            // Not a raw string: the R is an ordinary character.
            advance();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int openLine = line;
            advance();
            while (i < n) {
                const QChar d = text.at(i);
                // Comes before the tests for the quote and the line break, so an escaped quote
                // does not close the literal and a backslash at the end of a line carries it on to
                // the next.
                if (d == QLatin1Char('\\')) {
                    advance(2);
                    continue;
                }
                if (d == c)
                    break;
                if (d == QLatin1Char('\n'))
                    return PipelineFinding {openLine, unclosedLiteralMessage(shown(openLine))};
                advance();
            }
            // The text ended inside the literal. The finding names the line of the opening quote,
            // not the last line.
            if (i >= n)
                return PipelineFinding {openLine, unclosedLiteralMessage(shown(openLine))};
            advance();
            continue;
        }
        advance();
    }
    return std::nullopt;
}

QList<PipelineFinding> checkNestedFunctions(const Parser::ASTNode *root)
{
    QList<PipelineFinding> findings;
    if (!root)
        return findings;
    struct Item
    {
        const Parser::ASTNode *node;
        // Whether some ancestor is a function. It travels with each entry because an explicit
        // stack has no call frames to remember it.
        bool insideFunction;
    };
    std::vector<Item> stack;
    for (const Parser::ASTNode *top : root->children) {
        // The break below can leave entries of the previous definition behind, so the stack is
        // emptied for each one.
        stack.clear();
        stack.push_back({top, false});
        while (!stack.empty()) {
            const Item item = stack.back();
            stack.pop_back();
            if (!item.node)
                continue;
            const bool isFunction = item.node->type == Parser::NodeFunction;
            if (isFunction && item.insideFunction) {
                findings.append(
                    {item.node->line,
                     QStringLiteral("Error: function \"%1\" cannot be defined inside another "
                                    "function.")
                         .arg(item.node->text)});
                break; // the rest of this top-level definition is not walked
            }
            const bool inside = item.insideFunction || isFunction;
            for (int i = item.node->children.size() - 1; i >= 0; --i)
                stack.push_back({item.node->children.at(i), inside});
        }
    }
    return findings;
}

bool isKnownControlName(const QString &name, const QMap<QString, QSet<QString>> &windowControlNames)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString normal = nfkc(trimmed);
    // Searches the control names of every window. The map's keys, the window names, are not looked
    // at, so callers that accept a window test for it themselves.
    for (const QSet<QString> &controls : windowControlNames) {
        if (controls.contains(trimmed) || controls.contains(normal))
            return true;
    }
    return false;
}

QList<PipelineFinding>
checkEventFunctionTargets(const Parser::ASTNode *root,
                          const QMap<QString, QSet<QString>> &windowControlNames)
{
    QList<PipelineFinding> findings;
    // The callback's result steers the walk: true goes on into the node's children, false leaves
    // them out.
    visitBelow(root, [&](const Parser::ASTNode *node) {
        if (node->type != Parser::NodeFunction || !node->text.contains(QLatin1Char('.')))
            return true;
        const QString &name = node->text;
        const QStringList parts = name.split(QLatin1Char('.'), Qt::KeepEmptyParts);
        if (parts.size() == 2) {
            const QString object = parts.at(0).trimmed();
            const QString event = parts.at(1).trimmed();
            if (eventNames().contains(event)) {
                // A name such as "Main.Closing" passes when Main is a window or a control of any
                // window.
                if (!windowControlNames.contains(object)
                    && !isKnownControlName(object, windowControlNames))
                    findings.append(
                        {node->line,
                         QStringLiteral("Error: event function %1 references missing window %2.")
                             .arg(name, object)});
                return false;
            }
            if (!isKnownControlName(object, windowControlNames))
                findings.append(
                    {node->line,
                     QStringLiteral("Error: event function %1 references missing component %2.")
                         .arg(name, object)});
        } else if (parts.size() == 3) {
            const QString window = parts.at(0).trimmed();
            const QString component = parts.at(1).trimmed();
            const auto it = windowControlNames.constFind(window);
            if (it == windowControlNames.constEnd())
                findings.append(
                    {node->line,
                     QStringLiteral("Error: event function %1 references missing window %2.")
                         .arg(name, window)});
            else if (!it->contains(component))
                findings.append({node->line,
                                 QStringLiteral("Error: event function %1 references "
                                                "missing component %2 in window %3.")
                                     .arg(name, component, window)});
        }
        return true;
    });
    return findings;
}

bool needsUserClassPlaceholders(const QString &program)
{
    // A colon counts as well as a brace, so a struct with a base class is a definition. A forward
    // declaration such as "struct ZQ_User_A_t;" is not one.
    static const QRegularExpression definition(QStringLiteral("\\bstruct\\s+ZQ_User_\\w*\\s*[:{]"));
    return program.contains(QStringLiteral("ZQ_User_")) && !definition.match(program).hasMatch();
}

QString insertUserClassPlaceholders(const QString &program, const QString &structs)
{
    if (!needsUserClassPlaceholders(program))
        return program;
    QString definitions = structs;
    if (definitions.isEmpty()) {
        static const QRegularExpression name(QStringLiteral("ZQ_User_[a-zA-Z0-9_]+_t"));
        QSet<QString> seen;
        auto it = name.globalMatch(program);
        while (it.hasNext()) {
            const QString n = it.next().captured(0);
            // A name is usually used many times, and a second struct of the same name would not
            // compile.
            if (seen.contains(n))
                continue;
            seen.insert(n);
            // The template constructor takes any arguments, so code that constructs the class with
            // some still compiles against the empty struct.
            definitions += QStringLiteral("struct %1 { %1() {} template<typename... Args> "
                                          "%1(Args&&...) {} };\n")
                               .arg(n);
        }
    }
    // Reached when the program contains "ZQ_User_" but no full name ending in "_t", and the caller
    // gave no structs.
    if (definitions.isEmpty())
        return program;
    QString block
        = QStringLiteral("// User class placeholders (declared before first code use to avoid "
                         "C2065)\n")
        + definitions;
    if (!block.endsWith(QLatin1Char('\n')))
        block += QLatin1Char('\n');
    block += QLatin1Char('\n');
    // Together with qMax at the insertion, this keeps the position between 0 and the program's
    // length.
    const int position = qMin(program.size(), findPreambleEnd(program));
    // Starts the block on a line of its own when the preamble ends in the middle of one.
    if (position > 0 && program.at(position - 1) != QLatin1Char('\n'))
        block.prepend(QLatin1Char('\n'));
    QString out = program;
    out.insert(qMax(0, position), block);
    return out;
}

QStringList removedFeatureWarnings(const QString &program)
{
    static const char *const crypto[] = {
        "ZQ_AESEncrypt",     "ZQ_AESDecrypt",  "ZQ_DESEncrypt", "ZQ_DESDecrypt",
        "ZQ_3DESEncrypt",    "ZQ_3DESDecrypt", "ZQ_RSAEncrypt", "ZQ_RSADecrypt",
        "ZQ_RSAGenerateKey", "ZQ_RSASign",     "ZQ_RSAVerify",
    };
    static const char *const compression[] = {
        "ZQ_ZIPCompress",    "ZQ_ZIPDecompress", "ZQ_GZIPCompress",
        "ZQ_GZIPDecompress", "ZQ_7ZCompress",    "ZQ_7ZDecompress",
    };
    QStringList warnings;
    // One warning per listed name, however often the program uses it.
    for (const char *name : crypto) {
        if (program.contains(QLatin1String(name)))
            warnings << QStringLiteral(
                            "警告: 代码中使用了 %1，该功能需要外部加密库支持，当前版本已移除")
                            .arg(QLatin1String(name));
    }
    for (const char *name : compression) {
        if (program.contains(QLatin1String(name)))
            warnings << QStringLiteral(
                            "警告: 代码中使用了 %1，该功能需要外部压缩库支持，当前版本已移除")
                            .arg(QLatin1String(name));
    }
    // The three database names share one notice: a program with both ZQ_SQLite and ZQ_ODBC gets a
    // single line.
    if (program.contains(QStringLiteral("ZQ_SQLite"))
        || program.contains(QStringLiteral("ZQ_MySQL"))
        || program.contains(QStringLiteral("ZQ_ODBC")))
        warnings << QStringLiteral(
            "提示: 代码中使用了数据库功能，需要确保目标系统有相应的数据库驱动");
    return warnings;
}
