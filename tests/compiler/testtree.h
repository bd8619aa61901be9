#pragma once

// Syntax trees in tests: building them by hand and printing them for comparisons. The builder
// goes through the node's public constructor and fields only, and a tree is freed through
// Parser::ASTNode::deleteNode, so the tests follow however the parser allocates its nodes.
//
// Trees as the parser leaves them may hold null children, and a two-operand node may have only
// one child: both printers show a missing child as "null", and code under test reads children
// with child(i).

#include "parser.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace TestTree {

struct NodeDeleter
{
    void operator()(Parser::ASTNode *node) const { Parser::ASTNode::deleteNode(node); }
};

// Owns a whole tree.
using Tree = std::unique_ptr<Parser::ASTNode, NodeDeleter>;

// One node with its children (owned by it from now on; null entries allowed) and attributes.
inline Parser::ASTNode *makeNode(int type, const QString &text = QString(), int line = 0,
                                 const QList<Parser::ASTNode *> &children = {},
                                 const QMap<QString, QString> &attributes = {})
{
    auto *node = new Parser::ASTNode(type, text, line);
    node->children = children;
    node->attributes = attributes;
    return node;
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
    if (!node)
        return QStringLiteral("null");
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
        if (!node)
            continue;
        for (int i = node->children.size() - 1; i >= 0; --i)
            pending.push_back({node->child(i), indent + 1});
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
        for (int i = 0; i < node->children.size(); ++i)
            parts << compact(node->child(i));
        out += QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

} // namespace TestTree
