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

QString caseFoldedName(const QString &name)
{
    // Code point by code point with the simple folding, as QString::compare does when it
    // ignores case: two names fold alike exactly when that comparison calls them equal.
    // A name that folding leaves as it is (most are) is returned shared, not copied: the
    // indexes keyed by folded names then hold no second copy of every name.
    QString out;
    bool changed = false;
    for (int i = 0; i < name.size(); ++i) {
        const int start = i;
        uint point = name.at(i).unicode();
        if (name.at(i).isHighSurrogate() && i + 1 < name.size()
            && name.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        const uint folded = QChar::toCaseFolded(point);
        if (!changed) {
            if (folded == point)
                continue;
            changed = true;
            out = name.left(start);
            out.reserve(name.size());
        }
        if (QChar::requiresSurrogates(folded)) {
            out += QChar(QChar::highSurrogate(folded));
            out += QChar(QChar::lowSurrogate(folded));
        } else {
            out += QChar(ushort(folded));
        }
    }
    return changed ? out : name;
}

void SemanticRun::NameScope::insert(const QString &name)
{
    names.insert(name);
    const QString folded = caseFoldedName(name);
    if (!byFoldedName.contains(folded))
        byFoldedName.insert(folded, name);
}

// One walk for both name checks: declarations twice in one scope or named like a global go to
// the run's errors; undeclared identifiers go to `undeclared`, which the run appends after them.
void SemanticRun::checkNames(const Node *root, QStringList *undeclared)
{
    const auto enter = [&](const Node *node, const Node *parent, int context) {
        const bool scoped = opensScope(node);
        if (scoped) {
            declarationScopes.append(QMap<QString, QList<int>>());
            nameScopes.append(NameScope());
            if (node->type == Parser::NodeFunction) {
                for (const Node *child : node->children) {
                    if (child->type == Parser::NodeIdentifier)
                        nameScopes.last().insert(child->text);
                }
            }
        }
        if (node->type == Parser::NodeDeclaration && !node->text.isEmpty()
            && !declarationScopes.isEmpty()) {
            checkScopeDeclaration(node, context);
            nameScopes.last().insert(node->text);
        } else if (node->type == Parser::NodeIdentifier && !node->text.isEmpty()
                   && !isCallee(node, parent)) {
            checkIdentifier(node, undeclared, context);
        }
        return true;
    };
    const auto leave = [&](const Node *node) {
        if (opensScope(node)) {
            declarationScopes.removeLast();
            nameScopes.removeLast();
        }
    };
    walk(root, nullptr, 0, enter, leave);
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
        if (nameScopes.at(i).names.contains(name))
            return;
    }
    // Looked up by the case-folded name: scanning every global for every undeclared name was
    // quadratic (20k globals and 40k undeclared names: 23 s).
    const QString folded = caseFoldedName(name);
    QString similar = globalsByFoldedName.value(folded);
    for (int i = 0; i < nameScopes.size() && similar.isEmpty(); ++i)
        similar = nameScopes.at(i).byFoldedName.value(folded);
    const QString suggestion
        = similar.isEmpty() ? QString() : Message::undeclaredSuggestion(similar);
    undeclared->append(Message::undeclaredIdentifier(lineFor(node, context), name, suggestion));
}

} // namespace Semantic
