// Scopes and undeclared names.

#include "semanticmessages.h"
#include "semanticrun.h"

namespace Semantic {

namespace {

// Blocks and functions open a scope; so does a loop, whose C-style header declaration belongs
// to the loop and not to the block around it.
bool opensScope(const Node *node)
{
    // A function and its body block each open a scope, so parameters and the body's outermost
    // locals live in separate ones. A class opens none.
    return node->type == Parser::NodeBlock || node->type == Parser::NodeFunction
        || node->type == Parser::NodeLoop;
}

} // namespace

void SemanticRun::checkScopeDeclarations(const Node *node, int context)
{
    if (!node)
        return;
    const bool scoped = opensScope(node);
    // Pushed before the children are visited and popped after them; the only early return comes
    // before the push, which keeps the stack balanced.
    if (scoped)
        declarationScopes.append(QMap<QString, QList<int>>());
    const int here = contextLine(node, context);
    // With no open scope the declaration is at the top level, so a global is not reported as
    // shadowing itself.
    if (node->type == Parser::NodeDeclaration && !node->text.isEmpty()
        && !declarationScopes.isEmpty()) {
        const int line = lineFor(node, context);
        if (globalNames.contains(node->text))
            errors.append(Message::localShadowsGlobal(line, node->text));
        // Only the innermost scope is searched, so an inner block may reuse a name of an outer
        // one. The reference must not be used after the recursion below, which can grow the list
        // and move its elements.
        QMap<QString, QList<int>> &scope = declarationScopes.last();
        auto found = scope.find(node->text);
        if (found != scope.end()) {
            found->append(line);
            if (found->size() == 2) {
                for (int each : qAsConst(*found))
                    errors.append(Message::duplicateInScope(each, node->text));
            } else {
                errors.append(Message::duplicateInScope(line, node->text));
            }
        } else {
            scope.insert(node->text, QList<int> {line});
        }
    }
    for (const Node *child : node->children)
        checkScopeDeclarations(child, here);
    if (scoped)
        declarationScopes.removeLast();
}

// Fills one set for the properties of all classes. It has to run before
// checkUndeclaredIdentifiers, which reads the set through isKnownName.
void SemanticRun::collectClassPropertyNames(const Node *node)
{
    if (!node)
        return;
    if (node->type == Parser::NodeClass) {
        for (const Node *child : node->children) {
            if (child->type == Parser::NodeDeclaration
                && child->hasFlag(QStringLiteral("classProperty")))
                classPropertyNames.insert(child->text);
        }
    }
    for (const Node *child : node->children)
        collectClassPropertyNames(child);
}

bool SemanticRun::isKnownName(const QString &name) const
{
    // These names are accepted everywhere regardless of scope, so a property of one class also
    // counts as known outside that class.
    return globalNames.contains(name) || controlNames.contains(name)
        || userFunctionNames.contains(name) || classPropertyNames.contains(name)
        || catalogue.constants.contains(name) || varTypes.contains(name);
}

void SemanticRun::checkUndeclaredIdentifiers(const Node *node, const Node *parent, int context)
{
    if (!node)
        return;
    const bool scoped = opensScope(node);
    if (scoped) {
        nameScopes.append(QSet<QString>());
        // Parameters enter the function's scope before the walk descends, so the parameter nodes
        // themselves and the body both find them.
        if (node->type == Parser::NodeFunction) {
            for (const Node *child : node->children) {
                if (child->type == Parser::NodeIdentifier)
                    nameScopes.last().insert(child->text);
            }
        }
    }
    const int here = contextLine(node, context);
    // Names are added in tree order, so a local used ahead of its declaration is reported as
    // undeclared. The name is added before its children are visited, so an initial value may
    // mention it.
    if (node->type == Parser::NodeDeclaration && !node->text.isEmpty() && !nameScopes.isEmpty())
        nameScopes.last().insert(node->text);

    if (node->type == Parser::NodeIdentifier && !node->text.isEmpty() && !isCallee(node, parent)) {
        const QString &name = node->text;
        // A lone # has no name behind it and is not treated as prefixed; the test further down
        // lets it pass without an error.
        const bool hashed = name.size() > 1 && name.startsWith(QLatin1Char('#'));
        const QString bare = hashed ? name.mid(1) : name;
        if (hashed && globalNames.contains(bare)) {
            // "#name" is right for a constant of the constants file, wrong for a global.
            if (!projectConstants.contains(bare))
                errors.append(Message::hashPrefixedGlobal(lineFor(node, context), bare));
        } else if (!isKnownName(name) && !name.startsWith(QLatin1Char('#'))) {
            bool declared = false;
            for (int i = nameScopes.size() - 1; i >= 0 && !declared; --i)
                declared = nameScopes.at(i).contains(name);
            if (!declared) {
                QString suggestion;
                // The exact name was not found, so a match that ignores case means a different
                // spelling: count used where Count is declared suggests Count. Globals are tried
                // first, in list order.
                for (const auto &global : qAsConst(globalDeclarations)) {
                    if (global.first.compare(name, Qt::CaseInsensitive) == 0) {
                        suggestion = Message::undeclaredSuggestion(global.first);
                        break;
                    }
                }
                // Scopes are tried from the outermost inwards, and the search ends at the first
                // suggestion. Without a match the error carries an empty suggestion.
                for (int i = 0; i < nameScopes.size() && suggestion.isEmpty(); ++i) {
                    for (const QString &scoped : nameScopes.at(i)) {
                        if (scoped.compare(name, Qt::CaseInsensitive) == 0) {
                            suggestion = Message::undeclaredSuggestion(scoped);
                            break;
                        }
                    }
                }
                errors.append(
                    Message::undeclaredIdentifier(lineFor(node, context), name, suggestion));
            }
        }
    }
    for (const Node *child : node->children)
        checkUndeclaredIdentifiers(child, node, here);
    // Dropping the scope hides its names from the siblings that follow.
    if (scoped)
        nameScopes.removeLast();
}

} // namespace Semantic
