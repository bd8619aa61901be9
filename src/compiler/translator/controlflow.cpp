// Conditions, the if chain, while and the six forms of the loop statement.

#include "codegenerator.h"

#include "identifiers.h"
#include "semanticcheck.h"

#include <vector>

namespace {

using Node = Parser::ASTNode;

// "&&" or "||" over exactly two operands: the left one continues the condition's spine.
bool isLogicalPair(const Node *node)
{
    return node && node->type == Parser::NodeBinary && node->children.size() == 2
        && (node->text == QLatin1String("&&") || node->text == QLatin1String("||"));
}

// Accepts null, so translateLoop can test a child that may be absent.
bool isBlock(const Node *node)
{
    return node && node->type == Parser::NodeBlock;
}

// The sign of a step known from its text alone: a number, or "-" before a number.
enum class StepSign { Unknown, Negative, NotNegative };

// Strips one prefix minus and then looks for a numeric literal. For -2 the unary node sets
// `negative` and the literal 2 leaves it, giving Negative; a variable or a sum gives Unknown, and
// translateLoop then emits a test of the sign at run time.
StepSign constantStepSign(const Node *step)
{
    if (!step)
        return StepSign::NotNegative; // the default step 1
    bool negative = false;
    if (step->type == Parser::NodeUnary && step->text == QLatin1String("-")
        && step->attribute(QStringLiteral("postfix")) != QLatin1String("true")) {
        negative = true;
        step = step->child(0);
    }
    if (!step || step->type != Parser::NodeLiteral)
        return StepSign::Unknown;
    // The type is checked before the text, because a string literal such as "5" would also convert
    // to a number.
    const QString literalType = step->attribute(QStringLiteral("literalType"));
    if (literalType != QLatin1String("int") && literalType != QLatin1String("double"))
        return StepSign::Unknown;
    bool ok = false;
    const double value = step->text.toDouble(&ok);
    if (!ok)
        return StepSign::Unknown;
    // A literal may carry its own minus, which cancels one written before it.
    if (value < 0)
        negative = !negative;
    // Zero counts as not negative even after a minus, which agrees with the run-time test _zq_step
    // < 0.
    return negative && value != 0 ? StepSign::Negative : StepSign::NotNegative;
}

} // namespace

// Collects the pairs from the root down the left side, translates the operand at the bottom, then
// wraps it pair by pair on the way back. For a && b || c the spine is ||, &&; the text grows from
// a to (a && b) to ((a && b) || c). The parentheses keep the tree's grouping whatever the
// precedence in C++.
QString CodeGenerator::translateCondition(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    // Long "&&" / "||" chains nest on their left: followed with a heap stack.
    std::vector<const Node *> spine;
    const Node *bottom = node;
    while (isLogicalPair(bottom)) {
        // Bounds the chain's length. The error is reported for the whole condition and the caller
        // gets an empty text.
        if (int(spine.size()) >= Semantic::maxExpressionDepth) {
            reportExpressionTooDeep(node);
            return QString();
        }
        spine.push_back(bottom);
        bottom = bottom->child(0);
    }
    QString text = translateConditionNode(bottom);
    // Reversed, because the deepest pair was pushed last and has to be closed first. The right
    // operand goes through translateCondition again, so a single "=" there is a comparison too.
    for (auto it = spine.crbegin(); it != spine.crend(); ++it) {
        const Node *pair = *it;
        text = QLatin1Char('(') + text + QLatin1Char(' ') + pair->text + QLatin1Char(' ')
            + translateCondition(pair->child(1)) + QLatin1Char(')');
    }
    return text;
}

// In a condition a single "=" compares: a = 5 becomes a == 5. Its two sides are ordinary
// expressions and go to translateExpression, as does every node that is neither this nor a "!".
QString CodeGenerator::translateConditionNode(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    if (node->type == Parser::NodeAssignment && node->text == QLatin1String("=")
        && node->children.size() == 2)
        return translateExpression(node->child(0)) + QStringLiteral(" == ")
            + translateExpression(node->child(1));
    // The operand is translated as a condition, so "=" still compares under "!". The parentheses
    // make the negation cover all of it: !(a == 5), where !a == 5 would negate only a.
    if (node->type == Parser::NodeUnary && node->text == QLatin1String("!")
        && !node->children.isEmpty())
        return QStringLiteral("!(") + translateCondition(node->child(0)) + QLatin1Char(')');
    return translateExpression(node);
}

// Child 0 is the condition, child 1 the body, and the children from 2 on are the else-if and else
// branches in source order.
QString CodeGenerator::translateIf(const Parser::ASTNode *node, int level)
{
    if (!node)
        return QString();
    const QString indent = indentSpaces(level);
    QString head = indent + QStringLiteral("if (") + translateCondition(node->child(0))
        + QStringLiteral(") {\n");
    // Marked while the text holds only the "if" line, so that this source line is not applied to
    // the statements of the body, which is appended afterwards.
    markGeneratedLines(head, node->line, false);
    QString text
        = head + translateStatementList(node->child(1), level + 1) + indent + QLatin1Char('}');
    for (int i = 2; i < node->children.size(); ++i) {
        const Node *branch = node->child(i);
        if (!branch)
            continue;
        // An else branch is itself the statement list, while an else-if is an if node with its own
        // condition and body. The attribute is tested first, and a branch that is neither is
        // skipped.
        if (branch->attribute(QStringLiteral("isElse")) == QLatin1String("true")) {
            text += QStringLiteral(" else {\n") + translateStatementList(branch, level + 1) + indent
                + QLatin1Char('}');
        } else if (branch->type == Parser::NodeIf) {
            QString branchHead = QStringLiteral(" else if (") + translateCondition(branch->child(0))
                + QStringLiteral(") {\n");
            // An else-if head is marked with its own source line, not that of the first "if".
            markGeneratedLines(branchHead, branch->line, false);
            text += branchHead + translateStatementList(branch->child(1), level + 1) + indent
                + QLatin1Char('}');
        }
    }
    // The newline comes only here because each closing brace shares its line with the following
    // "else".
    return text + QLatin1Char('\n');
}

QString CodeGenerator::translateWhile(const Parser::ASTNode *node, int level)
{
    if (!node)
        return QString();
    // Has to be a named local made before the body is translated: a temporary would be gone before
    // translateStatementList runs.
    const Nesting loop(openLoops);
    const QString indent = indentSpaces(level);
    return indent + QStringLiteral("while (") + translateCondition(node->child(0))
        + QStringLiteral(") {\n") + translateStatementList(node->child(1), level + 1) + indent
        + QStringLiteral("}\n");
}

QString CodeGenerator::translateLoop(const Parser::ASTNode *node, int level)
{
    if (!node)
        return QString();
    const Nesting loop(openLoops);
    const QString indent = indentSpaces(level);
    const QString inner = indentSpaces(level + 1);
    const QString close = indent + QStringLiteral("}\n");
    QString form = node->attribute(QStringLiteral("loopType"));
    // The count form at the end also serves as the fallback. It declares _n inside its own "for",
    // so nested count loops each have their own counter.
    if (form.isEmpty())
        form = QStringLiteral("count");
    const int count = node->children.size();
    const Node *last = node->child(count - 1);
    const auto expression = [&](int i, const QString &fallback) {
        const Node *child = node->child(i);
        return child ? translateExpression(child) : fallback;
    };
    // Anything but a plain identifier is written as _i. The count_var and range forms assign to
    // the variable without declaring it, so a declaration must precede the loop in the generated
    // program.
    const auto variable = [&](int i) {
        const Node *child = node->child(i);
        return child && child->type == Parser::NodeIdentifier ? sanitizeIdentifier(child->text)
                                                              : QStringLiteral("_i");
    };
    const auto body = [&](const Node *block) {
        return block ? translateStatementList(block, level + 1) : QString();
    };

    if (form == QLatin1String("count_var")) {
        // 循环 (i, 10): the counter first, the count second, as written.
        const QString v = variable(0);
        // The variable is not reset: counting goes on from its present value. With i at 3, a count
        // of 10 and a body that leaves i alone, the body runs 7 times.
        return indent + QStringLiteral("while (") + v + QStringLiteral(" < ")
            + expression(1, QStringLiteral("0")) + QStringLiteral(") {\n") + body(node->child(2))
            + inner + v + QStringLiteral(" = ") + v + QStringLiteral(" + 1;\n") + close;
    }
    if (form == QLatin1String("while_cond")) {
        return indent + QStringLiteral("while (") + translateCondition(node->child(0))
            + QStringLiteral(") {\n") + body(isBlock(last) ? last : nullptr) + close;
    }
    if (form == QLatin1String("c_style")) {
        QString initialisation;
        const Node *first = node->child(0);
        if (first && first->type == Parser::NodeDeclaration) {
            // A declared type is copied as written, except wstring, which needs its namespace;
            // without a type the declaration uses auto.
            QString type
                = first->attributes.value(QStringLiteral("varType"), QStringLiteral("auto"));
            if (type == QLatin1String("wstring"))
                type = QStringLiteral("std::wstring");
            initialisation = type + QLatin1Char(' ') + sanitizeIdentifier(first->text);
            if (!first->children.isEmpty())
                initialisation += QStringLiteral(" = ") + translateExpression(first->child(0));
        } else if (first) {
            initialisation = translateExpression(first);
        }
        const Node *block = node->child(3);
        // Each absent part becomes empty text. An empty condition is true in C++, so such a loop
        // ends only from inside its body.
        return indent + QStringLiteral("for (") + initialisation + QStringLiteral("; ")
            + translateCondition(node->child(1)) + QStringLiteral("; ") + expression(2, QString())
            + QStringLiteral(") {\n") + body(isBlock(block) ? block : nullptr) + close;
    }
    if (form == QLatin1String("range") || form == QLatin1String("range_step")) {
        const bool stepped = form == QLatin1String("range_step");
        const QString v = variable(0);
        const QString start = expression(1, QStringLiteral("0"));
        const QString end = expression(2, QStringLiteral("0"));
        // With a step, child 3 is the step and the body moves on to child 4.
        const Node *block = node->child(stepped ? 4 : 3);
        if (!stepped) {
            // The end is exclusive: from 1 to 4 the variable takes 1, 2 and 3. The end expression
            // stands in the loop's condition, so it is evaluated again before each pass.
            return indent + QStringLiteral("for (") + v + QStringLiteral(" = ") + start
                + QStringLiteral("; ") + v + QStringLiteral(" < ") + end + QStringLiteral("; ") + v
                + QStringLiteral(" = ") + v + QStringLiteral(" + 1) {\n") + body(block) + close;
        }
        // A negative step counts down to the end: the comparison follows the step's sign, known
        // from its text or else taken once before the loop.
        const Node *stepNode = node->child(3);
        // The fallback 1 has to match constantStepSign, which takes an absent step as not
        // negative.
        const QString step = expression(3, QStringLiteral("1"));
        const StepSign sign = constantStepSign(stepNode);
        if (sign != StepSign::Unknown) {
            const QString compare
                = sign == StepSign::Negative ? QStringLiteral(" > ") : QStringLiteral(" < ");
            // The step is added with its sign also when counting down: from 10 to 4 by -2 the
            // variable takes 10, 8 and 6, and the end stays exclusive.
            return indent + QStringLiteral("for (") + v + QStringLiteral(" = ") + start
                + QStringLiteral("; ") + v + compare + end + QStringLiteral("; ") + v
                + QStringLiteral(" = ") + v + QStringLiteral(" + ") + step + QStringLiteral(") {\n")
                + body(block) + close;
        }
        const QString innerClose = inner + QStringLiteral("}\n");
        // The outer braces keep _zq_step local, so loops that follow can use the same name. Taking
        // the step once evaluates its expression once and fixes the direction. The end is written
        // twice, but only one arm of the conditional runs per test. The extra block puts the body
        // two levels deeper.
        return indent + QStringLiteral("{\n") + inner + QStringLiteral("const auto _zq_step = ")
            + step + QStringLiteral(";\n") + inner + QStringLiteral("for (") + v
            + QStringLiteral(" = ") + start + QStringLiteral("; (_zq_step < 0) ? (") + v
            + QStringLiteral(" > ") + end + QStringLiteral(") : (") + v + QStringLiteral(" < ")
            + end + QStringLiteral("); ") + v + QStringLiteral(" = ") + v
            + QStringLiteral(" + _zq_step) {\n")
            + (block ? translateStatementList(block, level + 2) : QString()) + innerClose + close;
    }
    // "count" and any form the parser does not write.
    return indent + QStringLiteral("for (int _n = 0; _n < ") + expression(0, QString())
        + QStringLiteral("; _n = _n + 1) {\n") + body(isBlock(last) ? last : nullptr) + close;
}
