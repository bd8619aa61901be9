// Calls and member accesses. A first form only: a call of a command, function or method with
// its arguments translated, and a member access as object, "." and member. The call translator
// with its command signatures, argument checks, special forms and library objects replaces it.

#include "codegenerator.h"

#include "identifiers.h"

const Parser::ASTNode *CodeGenerator::callSpineChild(const Parser::ASTNode *node) const
{
    const Parser::ASTNode *callee = node->child(0);
    return callee && callee->type == Parser::NodeMember ? callee : nullptr;
}

const Parser::ASTNode *CodeGenerator::memberAccessSpineChild(const Parser::ASTNode *node) const
{
    return node->child(0);
}

QString CodeGenerator::translateCallOn(const Parser::ASTNode *node, const QString &spineText)
{
    const Parser::ASTNode *callee = node->child(0);
    QString head;
    if (callee && callee->type == Parser::NodeMember)
        head = spineText;
    else if (callee && callee->type == Parser::NodeIdentifier)
        head = resolveCommandName(callee->text);
    else
        head = translateExpression(callee);
    QStringList arguments;
    for (int i = 1; i < node->children.size(); ++i)
        arguments << translateExpression(node->child(i));
    return head + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString CodeGenerator::translateMemberAccessOn(const Parser::ASTNode *node,
                                               const QString &spineText)
{
    const QString object = node->child(0) ? spineText : QString();
    return object + QLatin1Char('.') + sanitizeNonAsciiIdentifier(node->text);
}

QString CodeGenerator::translateCall(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    const Parser::ASTNode *spine = callSpineChild(node);
    return translateCallOn(node, spine ? translateExpression(spine) : QString());
}

QString CodeGenerator::translateMemberAccess(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    const Parser::ASTNode *spine = memberAccessSpineChild(node);
    return translateMemberAccessOn(node, spine ? translateExpression(spine) : QString());
}
