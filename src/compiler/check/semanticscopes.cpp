// Scopes and undeclared names.

#include "semanticmessages.h"
#include "semanticrun.h"

namespace Semantic {

namespace {

// Blocks and functions open a scope; so does a loop, whose C-style header declaration belongs
// to the loop and not to the block around it.
bool opensScope(const Node *node)
{
    return node->type == Parser::NodeBlock || node->type == Parser::NodeFunction
        || node->type == Parser::NodeLoop;
}

} // namespace

// One walk for both name checks: declarations twice in one scope or named like a global go to
// the run's errors; undeclared identifiers go to `undeclared`, which the run appends after them.
void SemanticRun::checkNames(const Node *node, const Node *parent, QStringList *undeclared,
                             int context)
{
    const DepthGuard guard(*this, context);
    if (!node || guard.exceeded())
        return;
    const bool scoped = opensScope(node);
    if (scoped) {
        declarationScopes.append(QMap<QString, QList<int>>());
        nameScopes.append(QSet<QString>());
        if (node->type == Parser::NodeFunction) {
            for (const Node *child : node->children) {
                if (child->type == Parser::NodeIdentifier)
                    nameScopes.last().insert(child->text);
            }
        }
    }
    const int here = contextLine(node, context);
    if (node->type == Parser::NodeDeclaration && !node->text.isEmpty()
        && !declarationScopes.isEmpty()) {
        checkScopeDeclaration(node, context);
        nameScopes.last().insert(node->text);
    } else if (node->type == Parser::NodeIdentifier && !node->text.isEmpty()
               && !isCallee(node, parent)) {
        checkIdentifier(node, undeclared, context);
    }
    for (const Node *child : node->children)
        checkNames(child, node, undeclared, here);
    if (scoped) {
        declarationScopes.removeLast();
        nameScopes.removeLast();
    }
}

void SemanticRun::checkScopeDeclaration(const Node *node, int context)
{
    const int line = lineFor(node, context);
    if (globalNames.contains(node->text))
        errors.append(Message::localShadowsGlobal(line, node->text));
    QMap<QString, QList<int>> &scope = declarationScopes.last();
    auto found = scope.find(node->text);
    if (found == scope.end()) {
        scope.insert(node->text, QList<int> {line});
        return;
    }
    found->append(line);
    if (found->size() == 2) {
        for (int each : qAsConst(*found))
            errors.append(Message::duplicateInScope(each, node->text));
    } else {
        errors.append(Message::duplicateInScope(line, node->text));
    }
}

void SemanticRun::checkIdentifier(const Node *node, QStringList *undeclared, int context)
{
    const QString &name = node->text;
    const bool hashed = name.size() > 1 && name.startsWith(QLatin1Char('#'));
    if (hashed && globalNames.contains(name.mid(1))) {
        // "#name" is right for a constant of the constants file, wrong for a global.
        if (!projectConstants.contains(name.mid(1)))
            undeclared->append(Message::hashPrefixedGlobal(lineFor(node, context), name.mid(1)));
        return;
    }
    // Known to a table, or a "#" constant reference, which is not verified here.
    if (knownNames.contains(name) || name.startsWith(QLatin1Char('#')))
        return;
    for (int i = nameScopes.size() - 1; i >= 0; --i) {
        if (nameScopes.at(i).contains(name))
            return;
    }
    QString suggestion;
    for (const auto &global : qAsConst(globalDeclarations)) {
        if (global.first.compare(name, Qt::CaseInsensitive) == 0) {
            suggestion = Message::undeclaredSuggestion(global.first);
            break;
        }
    }
    for (int i = 0; i < nameScopes.size() && suggestion.isEmpty(); ++i) {
        for (const QString &scoped : nameScopes.at(i)) {
            if (scoped.compare(name, Qt::CaseInsensitive) == 0) {
                suggestion = Message::undeclaredSuggestion(scoped);
                break;
            }
        }
    }
    undeclared->append(Message::undeclaredIdentifier(lineFor(node, context), name, suggestion));
}

} // namespace Semantic
