// Multi-branch selection, for-each over an array, and array literals.

#include "codegenerator.h"

#include "identifiers.h"
#include "semantictree.h"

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

// The C++ type of an array of `depth` levels of general values.
QString vectorType(int depth)
{
    QString type = QStringLiteral("ZQ_Any");
    for (int i = 0; i < depth; ++i)
        type = QStringLiteral("std::vector<") + type + QLatin1Char('>');
    return type;
}

// An element that is no literal, standing where a row of `depth` levels is due.
QString oneElementRow(CodeGenerator &translator, const Node *element, int depth)
{
    if (depth <= 1)
        return QStringLiteral("std::vector<ZQ_Any>{ZQ_Any(")
            + translator.translateExpression(element) + QStringLiteral(")}");
    return vectorType(depth) + QLatin1Char('{') + oneElementRow(translator, element, depth - 1)
        + QLatin1Char('}');
}

} // namespace

QString CodeGenerator::translateSwitchStatement(const Parser::ASTNode *node, int level)
{
    if (!node || node->children.isEmpty())
        return QString();
    // Braces of its own keep the saved selector local, so selections can follow each other.
    // Outside every loop the selection is the target of a 跳出 in its branches: it is then
    // written as a do-while block that runs once, so that the break leaves the selection.
    const bool breakTarget = openLoops == 0;
    const bool outerBreakSeen = selectionBreakSeen;
    selectionBreakSeen = false;
    if (breakTarget)
        ++openBreakSelections;
    const QString outer = indentSpaces(level);
    const QString indent = indentSpaces(level + 1);
    QString text = indent + QStringLiteral("auto _switch_val = ")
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
    if (breakTarget)
        --openBreakSelections;
    const bool breaks = breakTarget && selectionBreakSeen;
    selectionBreakSeen = outerBreakSeen;
    if (breaks)
        return outer + QStringLiteral("do {\n") + text + outer
            + QStringLiteral("} while (false);\n");
    return outer + QStringLiteral("{\n") + text + outer + QStringLiteral("}\n");
}

QString CodeGenerator::translateForEachLoop(const Parser::ASTNode *node, int level)
{
    if (!node || node->children.isEmpty())
        return QString();
    const Nesting loop(openLoops);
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
    const int depth = Semantic::arrayLiteralDepth(node);
    if (depth <= 1)
        return elementList(*this, node);
    // The runtime's arrays have three dimensions at most, and a general value holds no vector,
    // so a deeper literal cannot become any C++ value.
    if (depth > 3) {
        const QString message = QStringLiteral("数组字面量的维度（%1）超过三维。").arg(depth);
        errors.append(node->line >= 1 ? QStringLiteral("第 %1 行：").arg(node->line) + message
                                      : message);
    }
    return nestedArrayLiteral(node, depth);
}

QString CodeGenerator::nestedArrayLiteral(const Parser::ASTNode *node, int depth)
{
    if (depth <= 1)
        return elementList(*this, node);
    QStringList rows;
    for (const Node *child : node->children) {
        if (child && child->type == Parser::NodeArrayLiteral)
            rows << nestedArrayLiteral(child, depth - 1);
        else
            rows << oneElementRow(*this, child, depth - 1);
    }
    return vectorType(depth) + QLatin1Char('{') + rows.join(QStringLiteral(", "))
        + QLatin1Char('}');
}
