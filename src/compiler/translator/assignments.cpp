// Assignments. A first form only: target, operator and value. The assignment translation with
// its property setters, class members, dictionary elements and object moves replaces it.

#include "codegenerator.h"

QString CodeGenerator::translatePropertyAssignment(const Parser::ASTNode *node)
{
    if (!node || node->children.size() < 2)
        return QString();
    const QString value = translateExpression(node->child(1));
    return translateExpression(node->child(0)) + QLatin1Char(' ') + node->text + QLatin1Char(' ')
        + value;
}
