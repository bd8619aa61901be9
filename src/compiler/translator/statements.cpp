// Statement translation: the block, the dispatcher by node kind, return, break, continue, the
// expression statement, and the source-line marker that ties a generated line to its Z++ line.

#include "codegenerator.h"

namespace {

// The diagnostics of the tool chain look for this text in a generated line and read the
// number after it, which must end the line.
const QString lineMarker = QStringLiteral(" // ZQ_LINE:");

// Ends the last line of `text` with the marker of `line`.
void appendLineMarker(QString &text, int line)
{
    const int lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    if (lastBreak <= 0)
        return;
    if (lastBreak == text.size() - 1) {
        // The usual case: the marker goes at the end, in place.
        text.chop(1);
        text += lineMarker + QString::number(line) + QLatin1Char('\n');
        return;
    }
    text.insert(lastBreak, lineMarker + QString::number(line));
}

} // namespace

QString CodeGenerator::translateStatementList(const Parser::ASTNode *node, int level)
{
    QString text;
    if (!node)
        return text;
    for (const Parser::ASTNode *child : node->children)
        text += translateStatement(child, level);
    return text;
}

QString CodeGenerator::translateStatement(const Parser::ASTNode *node, int level)
{
    if (!node)
        return QString();
    const QString indent = indentSpaces(level);
    QString text;
    bool marked = false;
    switch (node->type) {
    case Parser::NodeDeclaration:
        text = translateDeclaration(node, level);
        marked = true;
        break;
    case Parser::NodeBlock:
        return translateStatementList(node, level);
    case Parser::NodeIf:
        return translateIf(node, level);
    case Parser::NodeSwitch:
        return translateSwitchStatement(node, level);
    case Parser::NodeWhile:
        return translateWhile(node, level);
    case Parser::NodeLoop:
        return translateLoop(node, level);
    case Parser::NodeForEach:
        return translateForEachLoop(node, level);
    case Parser::NodeReturn:
        text = node->children.isEmpty()
            ? QString(indent + QStringLiteral("return;\n"))
            : QString(indent + QStringLiteral("return ") + translateExpression(node->child(0))
                      + QStringLiteral(";\n"));
        marked = true;
        break;
    case Parser::NodeBreak:
    case Parser::NodeContinue:
        return translateBreakOrContinue(node, indent);
    case Parser::NodeExpressionStatement:
        text = translateExpressionStatement(node, level);
        marked = true;
        break;
    default:
        return QString();
    }
    if (marked && node->line > 0 && !text.isEmpty())
        appendLineMarker(text, node->line);
    return text;
}

QString CodeGenerator::translateExpressionStatement(const Parser::ASTNode *node, int level)
{
    if (!node || node->children.isEmpty())
        return QString();
    return indentSpaces(level) + translateExpression(node->child(0)) + QStringLiteral(";\n");
}

QString CodeGenerator::translateBreakOrContinue(const Parser::ASTNode *node, const QString &indent)
{
    const bool isBreak = node->type == Parser::NodeBreak;
    if (openLoops > 0)
        return indent + (isBreak ? QStringLiteral("break;\n") : QStringLiteral("continue;\n"));
    if (isBreak && openBreakSelections > 0) {
        selectionBreakSeen = true;
        return indent + QStringLiteral("break;\n");
    }
    // Outside every loop the C++ statement would not compile; the user gets the reason instead.
    const QString message = isBreak ? QStringLiteral("「跳出」只能用在循环或选择中。")
                                    : QStringLiteral("「继续」只能用在循环中。");
    errors.append(node->line >= 1 ? QStringLiteral("第 %1 行：").arg(node->line) + message
                                  : message);
    return QString();
}
