#pragma once

// Helpers shared by the lexer and parser tests: lexing a text and a compact text form of syntax
// trees for golden comparisons.

#include "lexer.h"
#include "parser.h"

#include <QFile>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace ParserTest {

inline QList<Lexer::Token> lex(const QString &text)
{
    Lexer lexer;
    lexer.setSource(text);
    return lexer.tokenize();
}

inline const char *kindName(int type)
{
    static const char *names[] = {
        "Program", "Decl", "Func",    "Class",  "Block",  "If",       "Switch", "Case", "Default",
        "While",   "Loop", "ForEach", "Return", "Break",  "Continue", "Stmt",   "Bin",  "Unary",
        "Cond",    "Call", "Member",  "Index",  "Assign", "Id",       "Lit",    "Array"};
    return type >= 0 && type < int(sizeof(names) / sizeof(names[0])) ? names[type] : "?";
}

// One node without its children: Kind "text" L<line> C<column> {key=value ...}
inline QString nodeLine(const Parser::ASTNode *node)
{
    QString out = QString::fromLatin1(kindName(node->type));
    if (!node->text.isEmpty())
        out += QStringLiteral(" \"") + node->text + QLatin1Char('"');
    if (node->line != 0)
        out += QStringLiteral(" L") + QString::number(node->line);
    if (node->column != 0)
        out += QStringLiteral(" C") + QString::number(node->column);
    if (!node->attributes.isEmpty()) {
        QStringList attrs;
        for (auto it = node->attributes.constBegin(); it != node->attributes.constEnd(); ++it)
            attrs << it.key() + QLatin1Char('=') + it.value();
        out += QStringLiteral(" {") + attrs.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return out;
}

// The whole tree, one node per line, children indented by two spaces. Iterative, so deep trees
// of the nesting tests do not matter.
inline QString dumpTree(const Parser::ASTNode *root)
{
    QStringList lines;
    std::vector<std::pair<const Parser::ASTNode *, int>> pending;
    if (root)
        pending.push_back({root, 0});
    while (!pending.empty()) {
        const auto [node, indent] = pending.back();
        pending.pop_back();
        lines << QString(indent * 2, QLatin1Char(' ')) + nodeLine(node);
        for (int i = node->children.size() - 1; i >= 0; --i)
            pending.push_back({node->children.at(i), indent + 1});
    }
    return lines.join(QLatin1Char('\n'));
}

// An expression on one line: Kind[text](child child ...), attributes left out.
inline QString compact(const Parser::ASTNode *node)
{
    if (!node)
        return QStringLiteral("null");
    QString out = QString::fromLatin1(kindName(node->type));
    if (!node->text.isEmpty())
        out += QLatin1Char('[') + node->text + QLatin1Char(']');
    if (!node->children.isEmpty()) {
        QStringList parts;
        for (const Parser::ASTNode *child : node->children)
            parts << compact(child);
        out += QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

struct ParseResult
{
    std::unique_ptr<Parser::ASTNode> root;
    QStringList errors;
};

inline ParseResult parseWith(Parser &parser, const QString &source)
{
    ParseResult result;
    result.root.reset(parser.parse(lex(source)));
    result.errors = parser.errorList();
    return result;
}

inline ParseResult parse(const QString &source, bool friendly = true)
{
    Parser parser;
    parser.setFriendlyErrors(friendly);
    return parseWith(parser, source);
}

inline QString repeated(const QString &part, int count)
{
    QString out;
    out.reserve(part.size() * count);
    for (int i = 0; i < count; ++i)
        out += part;
    return out;
}

// Wraps statements into a function body.
inline QString inFunction(const QString &statements)
{
    return QStringLiteral("函数 测试() {\n") + statements + QStringLiteral("\n}");
}

// The statements of the body of the first function in a tree.
inline const Parser::ASTNode *firstBody(const Parser::ASTNode *root)
{
    const Parser::ASTNode *function = root ? root->child(0) : nullptr;
    if (!function)
        return nullptr;
    return function->child(function->children.size() - 1);
}

inline QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace ParserTest
