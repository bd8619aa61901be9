#pragma once

// Helpers shared by the lexer and parser tests: lexing and parsing a text. The tree printers
// for golden comparisons are in testtree.h.

#include "lexer.h"
#include "parser.h"
#include "testtree.h"

#include <QFile>
#include <QStringList>

#include <memory>

namespace ParserTest {

inline Lexer::TokenList lex(const QString &text)
{
    Lexer lexer;
    lexer.setSource(text);
    return lexer.tokenize();
}

struct ParseResult
{
    TestTree::Tree root;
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
