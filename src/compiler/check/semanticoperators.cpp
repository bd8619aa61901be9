// Operands the generated program cannot combine: texts and arrays in arithmetic, comparisons of
// different kinds, texts and arrays as truth values, and conditional expressions whose two
// results differ in kind. What passes here compiles: numbers and logical values combine as C++
// combines them, a 通用 value combines with every kind but an array through the runtime's
// operators, and a text joins everything with "+". An unknown category is never refused.

#include "semanticmessages.h"
#include "semanticrun.h"
#include "semantictypes.h"

namespace Semantic {

namespace {

bool isTextOrArray(const QString &category)
{
    return category == textCategory() || category == arrayCategory();
}

bool isNumberLike(const QString &category)
{
    return category == integerCategory() || category == decimalCategory()
        || category == logicalCategory();
}

// One of the six categories; the omitted argument's "空" and the unknown are none.
bool isKnown(const QString &category)
{
    return isNumberLike(category) || isTextOrArray(category) || category == anyCategory();
}

// Whether two values of these categories can stand on the two sides of a comparison or be the
// two results of "? :" (where two arrays can).
bool sameKind(const QString &left, const QString &right, bool arraysMatch)
{
    if (!isKnown(left) || !isKnown(right))
        return true;
    if (left == arrayCategory() || right == arrayCategory())
        return arraysMatch && left == right;
    if (left == anyCategory() || right == anyCategory())
        return true;
    return left == right || (isNumberLike(left) && isNumberLike(right));
}

bool isComparison(const QString &op)
{
    return op == QLatin1String("==") || op == QLatin1String("!=") || op == QLatin1String("<")
        || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=");
}

// The operator as the user writes it in Z++.
QString shownOperator(const QString &op)
{
    if (op == QLatin1String("&&"))
        return QStringLiteral("且");
    if (op == QLatin1String("||"))
        return QStringLiteral("或");
    if (op == QLatin1String("!"))
        return QStringLiteral("非");
    return op;
}

} // namespace

void SemanticRun::checkOperands(const Node *node, const Node *parent, int context)
{
    switch (node->type) {
    case Parser::NodeBinary: {
        if (node->children.size() < 2)
            return;
        const QString op = node->text.trimmed();
        if (arithmeticOperator(node)) {
            // A chain is seen whole from its top, each operation once.
            if (arithmeticOperator(parent))
                return;
            chainSteps.clear();
            chainCategory(node, &chainSteps);
            for (const ChainStep &step : chainSteps) {
                if (step.op == '+' && (step.left == textCategory() || step.right == textCategory()))
                    continue;
                const QString refused = isTextOrArray(step.left) ? step.left
                    : isTextOrArray(step.right)                  ? step.right
                                                                 : QString();
                if (!refused.isEmpty())
                    errors.append(Message::operandNotArithmetic(
                        lineFor(node, context), QString(QLatin1Char(step.op)), refused));
            }
            return;
        }
        const QString left = expressionTypeCategory(node->child(0));
        if (isComparison(op)) {
            // An unknown side refuses nothing: the other is not needed.
            if (!isKnown(left))
                return;
            const QString right = expressionTypeCategory(node->child(1));
            if (!sameKind(left, right, false))
                errors.append(
                    Message::operandsNotComparable(lineFor(node, context), op, left, right));
        } else if (op == QLatin1String("&&") || op == QLatin1String("||")) {
            const QString right = expressionTypeCategory(node->child(1));
            for (const QString &category : {left, right}) {
                if (isTextOrArray(category)) {
                    errors.append(Message::operandNotLogical(lineFor(node, context),
                                                             shownOperator(op), category));
                    break;
                }
            }
        }
        return;
    }
    case Parser::NodeUnary: {
        const QString &op = node->text;
        const QString category = expressionTypeCategory(node->child(0));
        const bool step = op == QLatin1String("++") || op == QLatin1String("--");
        if (op == QLatin1String("!") || op == QStringLiteral("非")) {
            if (isTextOrArray(category))
                errors.append(Message::operandNotLogical(lineFor(node, context), shownOperator(op),
                                                         category));
        } else if (isTextOrArray(category) || (step && category == logicalCategory())) {
            errors.append(Message::operandNotArithmetic(lineFor(node, context), op, category));
        }
        return;
    }
    case Parser::NodeConditional: {
        if (node->children.size() < 3)
            return;
        checkCondition(node->child(0), node, context);
        const QString first = expressionTypeCategory(node->child(1));
        const QString second = expressionTypeCategory(node->child(2));
        if (!sameKind(first, second, true))
            errors.append(
                Message::conditionalBranchesDiffer(lineFor(node, context), first, second));
        return;
    }
    case Parser::NodeIf:
    case Parser::NodeWhile:
        checkCondition(node->child(0), node, context);
        return;
    case Parser::NodeLoop:
        if (node->attribute(QStringLiteral("loopType")) == QLatin1String("while_cond"))
            checkCondition(node->child(0), node, context);
        return;
    default:
        return;
    }
}

void SemanticRun::checkCondition(const Node *condition, const Node *owner, int context)
{
    if (!condition || condition->type == Parser::NodeBlock)
        return;
    const QString category = expressionTypeCategory(condition);
    if (isTextOrArray(category))
        errors.append(Message::conditionNotLogical(lineFor(owner, context), category));
}

} // namespace Semantic
