// Expression translation: the dispatcher with its left-spine walk, the conditional operator,
// identifiers, two- and one-operand operators and index access.

#include "codegenerator.h"

#include "componentnaming.h"
#include "identifiers.h"
#include "literals.h"
#include "semanticcheck.h"
#include "sourcetext.h"
#include "typeinference.h"

#include <QtDebug>

#include <vector>

namespace {

using Node = Parser::ASTNode;

const QString textType = QStringLiteral("文本");
const QString decimalType = QStringLiteral("小数");
const QString integerType = QStringLiteral("整数");

// "#RGB" or "#RRGGBB" as the runtime's colour value; empty for any other text.
QString colourLiteral(const QString &name)
{
    if (!name.startsWith(QLatin1Char('#')) || name.size() <= 1)
        return QString();
    const QString digits = name.mid(1);
    if (digits.size() != 3 && digits.size() != 6)
        return QString();
    for (const QChar c : digits) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return QString();
    }
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        rgb[i] = digits.size() == 6 ? digits.mid(i * 2, 2).toInt(nullptr, 16)
                                    : digits.mid(i, 1).toInt(nullptr, 16) * 17;
    }
    return QStringLiteral("(int)(COLORREF)RGB(%1,%2,%3)").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
}

bool isLiteralOf(const Node *node, const char *literalType)
{
    return node && node->type == Parser::NodeLiteral
        && node->attribute(QStringLiteral("literalType")) == QLatin1String(literalType);
}

} // namespace

void CodeGenerator::reportExpressionTooDeep(const Parser::ASTNode *top)
{
    // The chain's own line, else that of its leftmost operand (operators carry none).
    int line = top->line;
    for (const Node *n = top; line <= 0 && n; n = n->child(0))
        line = n->line;
    const QString message = Semantic::expressionTooDeepMessage(line);
    if (!errors.contains(message))
        errors.append(message);
}

const Parser::ASTNode *CodeGenerator::expressionSpineChild(const Parser::ASTNode *node) const
{
    switch (node->type) {
    case Parser::NodeBinary:
    case Parser::NodeIndex:
        return node->children.size() >= 2 ? node->child(0) : nullptr;
    case Parser::NodeCall:
        return callSpineChild(node);
    case Parser::NodeMember:
        return memberAccessSpineChild(node);
    default:
        return nullptr;
    }
}

QString CodeGenerator::translateExpression(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    std::vector<const Node *> spine; // from `node` down
    const Node *bottom = node;
    while (const Node *next = expressionSpineChild(bottom)) {
        if (int(spine.size()) >= Semantic::maxExpressionDepth) {
            reportExpressionTooDeep(node);
            return QString();
        }
        spine.push_back(bottom);
        bottom = next;
    }
    SpineValue value;
    value.text = translateExpressionNode(bottom);
    if (spine.empty())
        return value.text;
    if (spine.back()->type == Parser::NodeBinary) {
        value.type = inferExpressionType(bottom);
        value.textLead = startsWithTextLiteral(bottom);
    }
    for (auto it = spine.crbegin(); it != spine.crend(); ++it) {
        const auto parent = it + 1;
        const bool parentNeedsType
            = parent != spine.crend() && (*parent)->type == Parser::NodeBinary;
        value = translateOnSpine(*it, value, parentNeedsType);
    }
    return value.text;
}

CodeGenerator::SpineValue CodeGenerator::translateOnSpine(const Parser::ASTNode *node,
                                                          const SpineValue &child,
                                                          bool parentNeedsType)
{
    SpineValue value;
    switch (node->type) {
    case Parser::NodeBinary: {
        const QString op = node->text;
        const QString trimmed = op.trimmed();
        const bool arithmetic = trimmed == QLatin1String("+") || trimmed == QLatin1String("-")
            || trimmed == QLatin1String("*") || trimmed == QLatin1String("/")
            || trimmed == QLatin1String("%");
        const bool wantsRight = op == QLatin1String("+") || op == QLatin1String("%")
            || op == QLatin1String("/") || (parentNeedsType && arithmetic);
        const QString rightType = wantsRight ? inferExpressionType(node->child(1)) : QString();
        value.text = infixText(node, child, rightType);
        if (parentNeedsType)
            value.type = binaryOperatorType(trimmed, child.type, rightType);
        value.textLead = op == QLatin1String("+") && child.textLead;
        return value;
    }
    case Parser::NodeIndex:
        value.text = indexAccessText(node, child.text);
        break;
    case Parser::NodeCall:
        value.text = translateCallOn(node, child.text);
        break;
    case Parser::NodeMember:
        value.text = translateMemberAccessOn(node, child.text);
        break;
    default:
        break;
    }
    if (parentNeedsType)
        value.type = inferExpressionType(node);
    return value;
}

QString CodeGenerator::translateExpressionNode(const Parser::ASTNode *node)
{
    switch (node->type) {
    case Parser::NodeBinary:
        // Only reached without a spine child: fewer than two operands, or a null left one.
        if (node->children.size() < 2)
            return QString();
        return infixText(node, SpineValue(), inferExpressionType(node->child(1)));
    case Parser::NodeUnary:
        return translateUnary(node);
    case Parser::NodeConditional:
        return translateTernary(node);
    case Parser::NodeCall:
        return translateCallOn(node, QString());
    case Parser::NodeMember:
        return translateMemberAccessOn(node, QString());
    case Parser::NodeIndex:
        return node->children.size() < 2 ? QString() : indexAccessText(node, QString());
    case Parser::NodeAssignment:
        return translatePropertyAssignment(node);
    case Parser::NodeIdentifier:
        return translateIdentifier(node);
    case Parser::NodeLiteral:
        return translateStringLiteral(node);
    case Parser::NodeArrayLiteral:
        return translateArrayLiteral(node);
    default:
        return QString();
    }
}

QString CodeGenerator::translateTernary(const Parser::ASTNode *node)
{
    if (!node || node->children.size() < 3)
        return QString();
    return QLatin1Char('(') + translateCondition(node->child(0)) + QStringLiteral(" ? ")
        + translateExpression(node->child(1)) + QStringLiteral(" : ")
        + translateExpression(node->child(2)) + QLatin1Char(')');
}

QString CodeGenerator::translateInfix(const Parser::ASTNode *node)
{
    return node && node->type == Parser::NodeBinary ? translateExpression(node) : QString();
}

QString CodeGenerator::infixText(const Parser::ASTNode *node, const SpineValue &left,
                                 const QString &rightType)
{
    const Node *rightNode = node->child(1);
    const QString right = translateExpression(rightNode);
    const QString &op = node->text;
    if (op == QLatin1String("+")) {
        if (left.textLead && isLiteralOf(rightNode, "int"))
            return QLatin1Char('(') + left.text + QStringLiteral(" + (long long)(") + right
                + QStringLiteral("))");
        if (left.type == textType || rightType == textType)
            return QStringLiteral("(ZQ_ToOutputStr(") + left.text
                + QStringLiteral(") + ZQ_ToOutputStr(") + right + QStringLiteral("))");
    } else if (op == QLatin1String("%") && (left.type == decimalType || rightType == decimalType)) {
        // fmod of the numbers; ZQ_FloatMod also takes a 通用 value on either side.
        return QStringLiteral("ZQ_FloatMod(") + left.text + QStringLiteral(", ") + right
            + QLatin1Char(')');
    } else if ((op == QLatin1String("/") || op == QLatin1String("%")) && left.type == integerType
               && rightType == integerType) {
        // Integer division stays integer division, but a zero divisor gives 0 instead of a
        // crash, as the division of 通用 values and 求余 do.
        return (op == QLatin1String("/") ? QStringLiteral("ZQ_IntDiv(")
                                         : QStringLiteral("ZQ_IntMod("))
            + left.text + QStringLiteral(", ") + right + QLatin1Char(')');
    }
    // Two literals are computed in the width of int unless one of them says otherwise: the
    // left one takes the width of 整数 (64 bits in x64 programs), so 100000 * 100000 stays
    // exact there, as it does when a variable stands on either side.
    if ((op == QLatin1String("*") || op == QLatin1String("+") || op == QLatin1String("-"))
        && isLiteralOf(node->child(0), "int") && isLiteralOf(rightNode, "int"))
        return QStringLiteral("((intptr_t)") + left.text + QLatin1Char(' ') + op + QLatin1Char(' ')
            + right + QLatin1Char(')');
    return QLatin1Char('(') + left.text + QLatin1Char(' ') + op + QLatin1Char(' ') + right
        + QLatin1Char(')');
}

QString CodeGenerator::translateUnary(const Parser::ASTNode *node)
{
    if (!node || node->children.isEmpty())
        return QString();
    const Node *operand = node->child(0);
    const QString &op = node->text;
    const bool step = op == QLatin1String("++") || op == QLatin1String("--");
    // An element steps through its reference: its read is a copy.
    const QString element = step ? elementStoreTarget(operand) : QString();
    const QString x = element.isEmpty() ? translateExpression(operand) : element;
    if (node->attribute(QStringLiteral("postfix")) == QLatin1String("true"))
        return x + op;
    if (op == QLatin1String("!") || op == QStringLiteral("非")) {
        const bool compound = operand
            && (operand->type == Parser::NodeBinary || operand->type == Parser::NodeConditional
                || operand->type == Parser::NodeAssignment);
        return compound ? QString(QStringLiteral("!(") + x + QLatin1Char(')'))
                        : QString(QLatin1Char('!') + x);
    }
    // "- -5" must not become the decrement operator "--5".
    const bool joins = !op.isEmpty() && !x.isEmpty() && x.at(0) == op.at(op.size() - 1)
        && (x.at(0) == QLatin1Char('-') || x.at(0) == QLatin1Char('+'));
    return joins ? QString(op + QLatin1Char(' ') + x) : QString(op + x);
}

QString CodeGenerator::translateIndexAccess(const Parser::ASTNode *node)
{
    return node && node->type == Parser::NodeIndex ? translateExpression(node) : QString();
}

QString CodeGenerator::indexAccessText(const Parser::ASTNode *node, const QString &indexed)
{
    const Node *key = node->child(1);
    const QString index = translateExpression(key);
    const Node *object = node->child(0);
    if (object && object->type == Parser::NodeIdentifier) {
        const QString name = object->text.trimmed();
        const QString identifier = sanitizeIdentifier(name);
        if ((jsonObjectVariables.contains(identifier) || jsonObjectVariables.contains(name))
            && isLiteralOf(key, "string"))
            return QStringLiteral("ZQ_DictGet(") + identifier + QStringLiteral(", ") + index
                + QLatin1Char(')');
    }
    return QStringLiteral("ZQ_ArrayGet(") + indexed + QStringLiteral(", ") + index
        + QLatin1Char(')');
}

QString CodeGenerator::translateIdentifier(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    const QString &n = node->text;
    const QString k = nfkc(n).trimmed();

    // 1. Members of the user class whose method is being written.
    if (!currentClassMembers.isEmpty()
        && (currentClassMembers.contains(n) || currentClassMembers.contains(k)))
        return sanitizeIdentifier(n);

    // 2. A name that looks like a designer's default name but matches no control.
    if (!controlHandleNames.contains(n) && !controlHandleNames.contains(k)
        && ComponentNaming::isKindWordNumberName(n, k)) {
        qWarning().noquote()
            << QStringLiteral("[组件 ID] "
                              "疑似纯数字后缀的控件名「%1」，请确认设计器命名是否与脚本一致。")
                   .arg(n);
    }

    // 3. Controls of the window whose handler is being written.
    if (!currentHandlerObject.trimmed().isEmpty()) {
        const QString handle = resolveControlHandle(currentHandlerObject, n);
        if (!handle.isEmpty())
            return handle;
    }

    // 4. and 5. Registered control and window names.
    for (const QString &key : {n, k}) {
        const auto it = controlHandleNames.constFind(key);
        if (it != controlHandleNames.constEnd())
            return *it;
    }
    const QString mainWindow = QStringLiteral("主窗口");
    if ((k == nfkc(mainWindow) || n == mainWindow) && controlHandleNames.contains(mainWindow))
        return controlHandleNames.value(mainWindow);

    // 6. Variables and parameters.
    if (node->attributes.contains(QStringLiteral("paramType"))
        || node->attributes.contains(QStringLiteral("varType")) || varTypes.contains(n)
        || varTypes.contains(k))
        return sanitizeIdentifier(n);
    const QString identifier = sanitizeIdentifier(n);
    if (varTypes.contains(identifier)
        || varTypes.contains(k == n ? identifier : sanitizeIdentifier(k)))
        return identifier;

    // 7. Commands and constants of the name table; "&name" names the user's function of that
    // name before a command.
    if (node->hasFlag(QStringLiteral("callbackRef"))
        && (isUserFunctionName(n) || isUserFunctionName(k)))
        return identifier;
    for (const QString &key : {n, k}) {
        if (const QString *found = findCommandName(key))
            return *found;
    }

    // 8. Controls of any window.
    const QString control = resolveControlByName(n, currentHandlerObject);
    if (!control.isEmpty()) {
        usedHandleVariables.insert(control);
        return control;
    }

    // 9. Colour literals.
    const QString colour = colourLiteral(n);
    if (!colour.isEmpty())
        return colour;

    // 10. A control-kind word and a number: the handle the designer would give it.
    if (ComponentNaming::isKindWordNumberName(n, k)) {
        const QString handle = controlHandleName(identifier);
        usedHandleVariables.insert(handle);
        return handle;
    }

    // 11. Anything else is an identifier of its own. A "#" name is a constant: one the program
    // declares (in its constants file) under its user name, any other one (a Windows constant)
    // as it is written when it can be a C++ name.
    if (n.startsWith(QLatin1Char('#')) && n.size() > 1) {
        const QString bare = n.mid(1);
        if (!varTypes.contains(bare) && !varTypes.contains(nfkc(bare).trimmed())
            && isCppIdentifier(bare))
            return bare;
        return sanitizeIdentifier(bare);
    }
    return identifier;
}
