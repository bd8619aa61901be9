// Statement translation: the block, the dispatcher by node kind, return, break, continue, the
// expression statement, and the source-line marker that ties a generated line to its Z++ line.

#include "codegenerator.h"

namespace {

// The diagnostics of the tool chain look for this text in a generated line and read the
// number after it, which must end the line.
const QString lineMarker = QStringLiteral(" // ZQ_LINE:");

} // namespace

// Every line of a statement carries its Z++ line, so an error the C++ compiler reports on the
// first line of a statement written over several is not taken for the statement before it.
// Lines of nested statements keep their own markers.
void markGeneratedLines(QString &text, int line, bool firstLineOnly)
{
    if (line <= 0 || text.isEmpty())
        return;
    const QString marker = lineMarker + QString::number(line);
    QString out;
    out.reserve(text.size() + marker.size() * 4);
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        const QStringView piece = QStringView(text).mid(start, end - start);
        out += piece;
        const bool marked = piece.contains(QLatin1String("// ZQ_LINE:"));
        if (!last && !marked && !piece.trimmed().isEmpty())
            out += marker;
        if (!last)
            out += QLatin1Char('\n');
        start = end + 1;
        if (firstLineOnly && !last) {
            out += QStringView(text).mid(start);
            break;
        }
    }
    text = out;
}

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
        // The heads of 如果 and its 否则如果 branches carry their own lines (translateIf).
        return translateIf(node, level);
    case Parser::NodeSwitch:
        text = translateSwitchStatement(node, level);
        markGeneratedLines(text, node->line, true);
        return text;
    case Parser::NodeWhile:
        text = translateWhile(node, level);
        markGeneratedLines(text, node->line, true);
        return text;
    case Parser::NodeLoop:
        text = translateLoop(node, level);
        markGeneratedLines(text, node->line, true);
        return text;
    case Parser::NodeForEach:
        text = translateForEachLoop(node, level);
        markGeneratedLines(text, node->line, true);
        return text;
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
    if (marked)
        markGeneratedLines(text, node->line, false);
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
