#pragma once

// Small builders shared by the translator tests.

#include "buildrecords.h"
#include "testtree.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace TranslatorTesting {

using Node = Parser::ASTNode;
using TestTree::Tree;

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A design component of a kind with an id and properties.
inline ZQ::DesignComponent component(int type, const QString &id,
                                     const QVariantMap &properties = {})
{
    ZQ::DesignComponent c;
    c.type = type;
    c.id = id;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        c.properties.insert(it.key(), it.value());
    return c;
}

// --- syntax trees as the parser builds them ---

inline Node *nodeOf(int type, const QString &text = QString(), const QList<Node *> &children = {},
                    const QMap<QString, QString> &attributes = {}, int line = 0)
{
    return TestTree::makeNode(type, text, line, children, attributes);
}

inline Node *id(const QString &name, const QMap<QString, QString> &attributes = {})
{
    return nodeOf(Parser::NodeIdentifier, name, {}, attributes);
}
inline Node *id(const char *name)
{
    return id(u(name));
}
// A literal of a literal type ("int", "double", "string", "bool", "empty").
inline Node *lit(const QString &text, const char *literalType)
{
    return nodeOf(Parser::NodeLiteral, text, {},
                  {{QStringLiteral("literalType"), QLatin1String(literalType)}});
}
inline Node *num(const char *text)
{
    return lit(QLatin1String(text), QByteArray(text).contains('.') ? "double" : "int");
}
inline Node *str(const QString &text)
{
    return lit(text, "string");
}
inline Node *str(const char *text)
{
    return str(u(text));
}
inline Node *bin(const char *op, Node *left, Node *right)
{
    return nodeOf(Parser::NodeBinary, QLatin1String(op), {left, right});
}
inline Node *unary(const QString &op, Node *operand, bool postfix = false)
{
    return nodeOf(Parser::NodeUnary, op, {operand},
                  postfix
                      ? QMap<QString, QString> {{QStringLiteral("postfix"), QStringLiteral("true")}}
                      : QMap<QString, QString> {});
}
inline Node *assign(Node *target, Node *value, const char *op = "=")
{
    return nodeOf(Parser::NodeAssignment, QLatin1String(op), {target, value});
}
inline Node *call(Node *callee, const QList<Node *> &arguments = {})
{
    return nodeOf(Parser::NodeCall, QString(), QList<Node *> {callee} + arguments);
}
inline Node *call(const char *name, const QList<Node *> &arguments = {})
{
    return call(id(name), arguments);
}
inline Node *member(Node *object, const QString &name)
{
    return nodeOf(Parser::NodeMember, name, {object});
}
inline Node *member(Node *object, const char *name)
{
    return member(object, u(name));
}
inline Node *indexed(Node *object, Node *key)
{
    return nodeOf(Parser::NodeIndex, QString(), {object, key});
}
inline Node *array(const QList<Node *> &elements, const QMap<QString, QString> &attributes = {})
{
    return nodeOf(Parser::NodeArrayLiteral, QString(), elements, attributes);
}
inline Node *block(const QList<Node *> &statements)
{
    return nodeOf(Parser::NodeBlock, QString(), statements);
}
inline Node *statement(Node *expression, int line = 0)
{
    return nodeOf(Parser::NodeExpressionStatement, QString(), {expression}, {}, line);
}
// A declaration; `varType` as the parser writes it ("intptr_t", "wstring", "array" ...).
inline Node *decl(const QString &name, const QString &varType, Node *init = nullptr, int line = 0,
                  QMap<QString, QString> attributes = {})
{
    attributes.insert(QStringLiteral("varType"), varType);
    return nodeOf(Parser::NodeDeclaration, name, init ? QList<Node *> {init} : QList<Node *> {},
                  attributes, line);
}
inline Node *decl(const char *name, const char *varType, Node *init = nullptr, int line = 0,
                  const QMap<QString, QString> &attributes = {})
{
    return decl(u(name), QLatin1String(varType), init, line, attributes);
}
inline Node *loop(const char *loopType, const QList<Node *> &children)
{
    return nodeOf(Parser::NodeLoop, QString(), children,
                  {{QStringLiteral("loopType"), QLatin1String(loopType)}});
}

// --- golden tables ---

// One statement tree and the C++ text it must give; `prelude` declares, for the compile check,
// the variables the text uses.
// Builds a fresh tree for one row of a _data table.
using TreeBuilder = std::function<Node *()>;

struct Golden
{
    const char *name;
    TreeBuilder build;
    int level;
    QString expected;
    QString prelude;
};

// A golden text written as a raw string that starts with a line break after its opening.
inline QString text(const char *raw)
{
    QString t = QString::fromUtf8(raw);
    return t.startsWith(QLatin1Char('\n')) ? t.mid(1) : t;
}

// A window of a project build with its components.
inline CompilerWindowBuildSpec
window(const QString &name, const QList<ZQ::DesignComponent> &components, bool isMain = false)
{
    CompilerWindowBuildSpec spec;
    spec.windowName = name;
    spec.components = components;
    spec.isMainWindow = isMain;
    return spec;
}

} // namespace TranslatorTesting

Q_DECLARE_METATYPE(TranslatorTesting::TreeBuilder)
