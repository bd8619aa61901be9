// Multi-branch selection, for-each over an array, and array literals.

#include "codegenerator.h"

#include "identifiers.h"

namespace {

using Node = Parser::ASTNode;

QString elementList(CodeGenerator &translator, const Node *literal)
{
    QStringList elements;
    for (const Node *element : literal->children)
        elements << QStringLiteral("ZQ_Any(") + translator.translateExpression(element)
                + QLatin1Char(')');
    return QStringLiteral("std::vector<ZQ_Any>{") + elements.join(QStringLiteral(", "))
        + QLatin1Char('}');
}

} // namespace

QString CodeGenerator::translateSwitchStatement(const Parser::ASTNode *node, int level)
{
    if (!node || node->children.isEmpty())
        return QString();
    // Braces of its own keep the saved selector local, so selections can follow each other.
    const QString outer = indentSpaces(level);
    const QString indent = indentSpaces(level + 1);
    QString text = outer + QStringLiteral("{\n") + indent + QStringLiteral("auto _switch_val = ")
        + translateExpression(node->child(0)) + QStringLiteral(";\n");
    bool first = true;
    bool hasDefault = false;
    QString defaultText;
    for (int i = 1; i < node->children.size(); ++i) {
        const Node *branch = node->child(i);
        if (!branch)
            continue;
        if (branch->type == Parser::NodeDefault) {
            hasDefault = true;
            if (!branch->children.isEmpty())
                defaultText = translateStatementList(branch->child(0), level + 2);
        } else if (branch->type == Parser::NodeCase) {
            const QString value
                = branch->attribute(QStringLiteral("literalType")) == QLatin1String("string")
                ? QStringLiteral("std::wstring(") + toWideStringLiteral(branch->text)
                    + QLatin1Char(')')
                : branch->text;
            text += indent + (first ? QStringLiteral("if (") : QStringLiteral("} else if ("))
                + QStringLiteral("_switch_val == ") + value + QStringLiteral(") {\n");
            first = false;
            if (!branch->children.isEmpty())
                text += translateStatementList(branch->child(0), level + 2);
        }
    }
    if (hasDefault)
        text += indent + (first ? QStringLiteral("{\n") : QStringLiteral("} else {\n"))
            + defaultText;
    if (!first || hasDefault)
        text += indent + QStringLiteral("}\n");
    return text + outer + QStringLiteral("}\n");
}

QString CodeGenerator::translateForEachLoop(const Parser::ASTNode *node, int level)
{
    if (!node || node->children.isEmpty())
        return QString();
    const QString array = translateExpression(node->child(0));
    const QString indexVar
        = node->attributes.value(QStringLiteral("indexVar"), QStringLiteral("_idx"));
    const QString elementVar
        = node->attributes.value(QStringLiteral("elementVar"), QStringLiteral("_elem"));
    const QString index = sanitizeIdentifier(indexVar);
    const QString element = sanitizeIdentifier(elementVar);
    // The index starts at 0 and the body runs once per element, none for an empty array; the
    // braces keep the length local, so loops can follow each other and nest.
    return indentSpaces(level) + QStringLiteral("{\n") + indentSpaces(level + 1)
        + QStringLiteral("const int _zq_fe_n = ZQ_ArrayLen(") + array + QStringLiteral(");\n")
        + indentSpaces(level + 1) + QStringLiteral("for (") + index + QStringLiteral(" = 0; ")
        + index + QStringLiteral(" < _zq_fe_n; ++") + index + QStringLiteral(") {\n")
        + indentSpaces(level + 2) + element + QStringLiteral(" = ZQ_ArrayGet(") + array
        + QStringLiteral(", ") + index + QStringLiteral(");\n")
        + translateStatementList(node->child(1), level + 2) + indentSpaces(level + 1)
        + QStringLiteral("}\n") + indentSpaces(level) + QStringLiteral("}\n");
}

QString CodeGenerator::translateArrayLiteral(const Parser::ASTNode *node)
{
    if (!node)
        return QStringLiteral("std::vector<ZQ_Any>{}");
    bool nested = false;
    for (const Node *child : node->children)
        nested = nested || (child && child->type == Parser::NodeArrayLiteral);
    if (!nested)
        return elementList(*this, node);
    QStringList rows;
    for (const Node *child : node->children) {
        if (child && child->type == Parser::NodeArrayLiteral)
            rows << elementList(*this, child);
        else
            rows << QStringLiteral("std::vector<ZQ_Any>{ZQ_Any(") + translateExpression(child)
                    + QStringLiteral(")}");
    }
    return QStringLiteral("std::vector<std::vector<ZQ_Any>>{") + rows.join(QStringLiteral(", "))
        + QLatin1Char('}');
}
