// Return values, unused parameters and unused local variables.

#include "semanticmessages.h"
#include "semanticrun.h"
#include "semantictypes.h"

namespace Semantic {

// Walks the syntax tree twice, once to check returned values against each function's declared type
// and once to find parameters and locals that are never mentioned. Each check recurses over the
// whole tree and, at a function node, hands the body to a collector that gathers the facts for
// that function alone. The collectors stop at nested function nodes, which the outer walk reaches
// later as functions in their own right. Return problems go to the shared errors list, while
// unused names go to the caller's warnings list.
void SemanticRun::checkReturnValues(const Node *node, int context)
{
    if (!node)
        return;
    const int here = contextLine(node, context);
    if (node->type == Parser::NodeFunction) {
        // A function whose name contains a dot is exempt from the return check, but its children
        // are still visited below.
        const QString name = node->text.trimmed();
        if (!name.contains(QLatin1Char('.'))) {
            // A function node without a returnType attribute is treated as void.
            const QString declared
                = node->attributes.value(QStringLiteral("returnType"), QStringLiteral("void"));
            const bool returnsNothing
                = declared == QLatin1String("void") || declared == QStringLiteral("空");
            bool sawValue = false;
            QList<QPair<int, QString>> values;
            for (const Node *child : node->children)
                collectReturnStatements(child, &sawValue, &values, here);
            if (returnsNothing) {
                // Only returns that carry a value are in the list, so a bare return in a void
                // function passes.
                for (const auto &value : qAsConst(values))
                    errors.append(Message::valueFromVoidFunction(value.first, name, value.second));
            } else if (sawValue) {
                // A function declared with the any category accepts every value, so there is
                // nothing to compare.
                if (declared != anyCategory()) {
                    const QString canonical = canonicalTypeWord(declared);
                    for (const auto &value : qAsConst(values)) {
                        const QString &category = value.second;
                        // A value fits if its category equals the declared word or its canonical
                        // form, if it is the any category, or if the canonical type accepts it.
                        // The last test is skipped when the declared word has no canonical form.
                        const bool fits = category == declared || category == canonical
                            || category == anyCategory()
                            || (!canonical.isEmpty() && categoryAccepts(canonical, category));
                        if (!fits) {
                            errors.append(Message::wrongReturnCategory(value.first, name, declared,
                                                                       category));
                        }
                    }
                }
            } else {
                // Reached when no return in the body carries a value, even if bare returns exist.
                // One return with a value anywhere is enough to avoid this error, because paths
                // through the body are not followed.
                errors.append(Message::missingReturnValue(lineFor(node, context), name, declared));
            }
        }
    }
    for (const Node *child : node->children)
        checkReturnValues(child, here);
}

void SemanticRun::collectReturnStatements(const Node *node, bool *sawValue,
                                          QList<QPair<int, QString>> *values, int context) const
{
    // A function declared inside a body has returns of its own; it is checked by itself.
    if (!node || node->type == Parser::NodeFunction)
        return;
    const int here = contextLine(node, context);
    if (node->type == Parser::NodeReturn && !node->children.isEmpty()) {
        *sawValue = true;
        QString category = expressionTypeCategory(node->child(0));
        // An expression whose category is unknown counts as any, so it never causes a mismatch but
        // is still reported in a void function.
        if (category.isEmpty())
            category = anyCategory();
        values->append(qMakePair(lineFor(node, context), category));
    }
    for (const Node *child : node->children)
        collectReturnStatements(child, sawValue, values, here);
}

void SemanticRun::checkUnusedParametersAndVariables(const Node *node, QStringList *warnings,
                                                    int context)
{
    if (!node)
        return;
    const int here = contextLine(node, context);
    if (node->type == Parser::NodeFunction) {
        // Parameters are the identifier nodes directly below the function; the body is its block
        // child.
        NameLines parameters;
        const Node *body = nullptr;
        for (const Node *child : node->children) {
            if (child->type == Parser::NodeIdentifier && !child->text.isEmpty())
                parameters.append(qMakePair(child->text, lineFor(child, here)));
            else if (child->type == Parser::NodeBlock)
                body = child;
        }
        NameLines locals;
        QSet<QString> used;
        // The parent may be null here because it is only consulted for identifier nodes, and the
        // body is a block.
        if (body)
            collectLocalsAndUses(body, nullptr, &locals, &used, here);
        for (const auto &parameter : qAsConst(parameters)) {
            if (!used.contains(parameter.first))
                warnings->append(Message::unusedParameter(parameter.second, parameter.first));
        }
        // Uses are matched by name alone across the whole body. If two blocks each declare x and
        // only one of them reads it, neither is reported; if nothing reads x, both are.
        for (const auto &local : qAsConst(locals)) {
            if (!used.contains(local.first))
                warnings->append(Message::unusedVariable(local.second, local.first));
        }
    }
    for (const Node *child : node->children)
        checkUnusedParametersAndVariables(child, warnings, here);
}

void SemanticRun::collectLocalsAndUses(const Node *node, const Node *parent, NameLines *locals,
                                       QSet<QString> *used, int context) const
{
    // The names of a function declared inside a body belong to that function.
    if (!node || node->type == Parser::NodeFunction)
        return;
    const int here = contextLine(node, context);
    // A declaration does not count as a use of its own name, but identifiers below it, such as
    // those in an initial value, do. A name that appears only as the callee of a call is not a use
    // either.
    if (node->type == Parser::NodeDeclaration && !node->text.isEmpty())
        locals->append(qMakePair(node->text, lineFor(node, context)));
    else if (node->type == Parser::NodeIdentifier && !node->text.isEmpty()
             && !isCallee(node, parent))
        used->insert(node->text);
    for (const Node *child : node->children)
        collectLocalsAndUses(child, node, locals, used, here);
}

} // namespace Semantic
