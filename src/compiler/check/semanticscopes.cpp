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

// The code point at `*at` (a surrogate pair read whole), moving `*at` to its last unit.
uint codePointAt(const QString &text, int *at)
{
    const int i = *at;
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        ++*at;
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    return text.at(i).unicode();
}

// caseFoldedChange for a name with a code point whose folded form is longer or shorter in UTF-16.
QString rebuiltCaseFolded(const QString &name)
{
    QString out;
    out.reserve(name.size() + 1);
    for (int i = 0; i < name.size(); ++i) {
        const uint folded = QChar::toCaseFolded(codePointAt(name, &i));
        if (QChar::requiresSurrogates(folded)) {
            out += QChar(QChar::highSurrogate(folded));
            out += QChar(QChar::lowSurrogate(folded));
        } else {
            out += QChar(ushort(folded));
        }
    }
    return out;
}

} // namespace

QString caseFoldedChange(const QString &name)
{
    // Code point by code point with the simple folding, as QString::compare does when it
    // ignores case: two names fold alike exactly when that comparison calls them equal.
    // A name that folding leaves as it is (most are) is not even copied: a copy of a text
    // without a static reference count is an atomic operation, which waits for every store
    // before it. Otherwise the copy is folded in place, one allocation, as long as no code point
    // changes its length in UTF-16; should one do so, the folded text is built anew.
    QString out;
    QChar *write = nullptr;
    for (int i = 0; i < name.size(); ++i) {
        // ASCII other than capitals and the common ideographs, of which most names are made,
        // fold to themselves: no look-up in the Unicode tables.
        const ushort unit = name.at(i).unicode();
        if ((unit < 0x80 && (unit < 'A' || unit > 'Z')) || (unit >= 0x3400 && unit <= 0x9FFF))
            continue;
        const int start = i;
        const uint point = codePointAt(name, &i);
        const uint folded = QChar::toCaseFolded(point);
        if (folded == point)
            continue;
        if (QChar::requiresSurrogates(folded) != (i > start))
            return rebuiltCaseFolded(name);
        if (!write) {
            // A copy of the characters, not of the text: sharing it and then writing would
            // count the name's references up and down.
            out = QString(name.constData(), name.size());
            write = out.data();
        }
        if (QChar::requiresSurrogates(folded)) {
            write[start] = QChar(QChar::highSurrogate(folded));
            write[i] = QChar(QChar::lowSurrogate(folded));
        } else {
            write[start] = QChar(ushort(folded));
        }
    }
    return out;
}

int SemanticRun::foldedFormId(int id, const QString &text)
{
    int form = names.facts(id).form;
    if (form >= 0)
        return form;
    const QString folded = caseFoldedChange(text);
    form = folded.isNull() ? id : formOfFolded(folded, names.hashOf(folded));
    names.facts(id).form = form;
    return form;
}

int SemanticRun::formOfFolded(const QString &folded, quint32 hash)
{
    const int known = names.find(folded, hash);
    if (known >= 0)
        return known;
    ownedNames.push_back(folded);
    return names.add(ownedNames.back(), hash);
}

SemanticRun::FormLookahead::FormLookahead(SemanticRun &run)
    : run(run)
{
}

void SemanticRun::FormLookahead::ask(int id, const QString &text)
{
    NameFacts &facts = run.names.facts(id);
    if (facts.form != -1)
        return;
    QString folded = caseFoldedChange(text);
    if (folded.isNull()) {
        facts.form = id;
        return;
    }
    if (asked - done == distance)
        finishOne();
    Pending &pending = ring[asked % distance];
    pending.id = id;
    pending.hash = run.names.hashOf(folded);
    pending.folded = std::move(folded);
    run.names.prefetch(pending.hash);
    facts.form = askedForm;
    ++asked;
}

void SemanticRun::FormLookahead::finishAll()
{
    while (done < asked)
        finishOne();
}

void SemanticRun::FormLookahead::finishOne()
{
    Pending &pending = ring[done % distance];
    ++done;
    // Looked up only now, in the order asked: a form added for one name is found for the next.
    run.names.facts(pending.id).form = run.formOfFolded(pending.folded, pending.hash);
    pending.folded = QString();
}

void SemanticRun::openNameScope()
{
    scopeStarts.emplace_back(int(scopeEntries.size()), int(formEntries.size()));
}

void SemanticRun::closeNameScope()
{
    const auto starts = scopeStarts.back();
    scopeStarts.pop_back();
    while (int(scopeEntries.size()) > starts.first) {
        names.facts(scopeEntries.back().name).scopeEntry = scopeEntries.back().previous;
        scopeEntries.pop_back();
    }
    while (int(formEntries.size()) > starts.second) {
        names.facts(formEntries.back().form).formEntry = formEntries.back().previous;
        formEntries.pop_back();
    }
}

int SemanticRun::declareInScope(int id, const QString &text, const Node *declaration)
{
    const int innermost = scopeStarts.back().first;
    int entry = names.facts(id).scopeEntry;
    if (entry < innermost) {
        scopeEntries.push_back({id, entry, 0, 0, declaration});
        entry = int(scopeEntries.size()) - 1;
        names.facts(id).scopeEntry = entry;
    } else {
        scopeEntries[size_t(entry)].declaration = declaration;
    }
    // The suggestion takes the first name of a folded form that a scope declares.
    const int form = foldedFormId(id, text);
    const int depth = int(scopeStarts.size());
    const int head = names.facts(form).formEntry;
    if (head < 0 || formEntries[size_t(head)].depth != depth) {
        const int added = int(formEntries.size());
        formEntries.push_back(
            {form, id, depth, head, head < 0 ? added : formEntries[size_t(head)].outermost});
        names.facts(form).formEntry = added;
    }
    return entry;
}

void SemanticRun::enterForNames(const Node *node, const Node *parent, int context,
                                QStringList *scopeErrors, QStringList *undeclared)
{
    if (opensScope(node)) {
        openNameScope();
        if (node->type == Parser::NodeFunction) {
            for (const Node *child : node->children) {
                if (child->type == Parser::NodeIdentifier)
                    declareInScope(nodeNameId(child), child->text, child);
            }
        }
    }
    if (node->type == Parser::NodeDeclaration && !node->text.isEmpty() && !scopeStarts.empty()) {
        checkScopeDeclaration(node, context, scopeErrors);
    } else if (node->type == Parser::NodeIdentifier && !node->text.isEmpty()
               && !isCallee(node, parent)) {
        checkIdentifier(node, undeclared, context);
    }
}

const Parser::ASTNode *SemanticRun::declarationInScope(const Node *identifier) const
{
    if (scopeStarts.empty())
        return nullptr;
    const int entry = names.facts(nodeNameId(identifier)).scopeEntry;
    return entry >= 0 ? scopeEntries[size_t(entry)].declaration : nullptr;
}

void SemanticRun::leaveForNames(const Node *node)
{
    if (opensScope(node))
        closeNameScope();
}

void SemanticRun::checkScopeDeclaration(const Node *node, int context, QStringList *scopeErrors)
{
    const int line = lineFor(node, context);
    const int id = nameId(node->text);
    if (names.facts(id).flags & GlobalName)
        scopeErrors->append(Message::localShadowsGlobal(line, node->text));
    ScopeEntry &entry = scopeEntries[size_t(declareInScope(id, node->text, node))];
    // A parameter of the same name is no earlier declaration in this scope.
    if (++entry.declarations == 1) {
        entry.firstLine = line;
    } else if (entry.declarations == 2) {
        scopeErrors->append(Message::duplicateInScope(entry.firstLine, node->text));
        scopeErrors->append(Message::duplicateInScope(line, node->text));
    } else {
        scopeErrors->append(Message::duplicateInScope(line, node->text));
    }
}

void SemanticRun::checkIdentifier(const Node *node, QStringList *undeclared, int context)
{
    const QString &name = node->text;
    const bool hashed = name.size() > 1 && name.startsWith(QLatin1Char('#'));
    if (hashed) {
        const int bare = names.find(QStringView(name).mid(1));
        const quint8 flags = bare < 0 ? 0 : names.facts(bare).flags;
        if (flags & GlobalName) {
            // "#name" is right for a constant of the constants file, wrong for a global.
            if (!(flags & ProjectConstant))
                undeclared->append(
                    Message::hashPrefixedGlobal(lineFor(node, context), name.mid(1)));
            return;
        }
    }
    // A "#" constant reference is not verified here.
    if (name.startsWith(QLatin1Char('#')))
        return;
    // Numbered when new: a name no table knows has no facts, as if it had no number.
    const int id = nodeNameId(node);
    // Known to a table, or declared in an enclosing scope.
    if ((names.facts(id).flags & (GlobalName | KnownName)) || names.facts(id).scopeEntry >= 0)
        return;
    // Looked up by the case-folded name: scanning every global for every undeclared name was
    // quadratic (20k globals and 40k undeclared names: 23 s).
    const int form = foldedFormId(id, name);
    QStringView similar;
    {
        const NameFacts &formFacts = names.facts(form);
        if (formFacts.firstGlobalOfForm >= 0) {
            similar = names.view(formFacts.firstGlobalOfForm);
        } else if (formFacts.formEntry >= 0) {
            const FormEntry &innermost = formEntries[size_t(formFacts.formEntry)];
            similar = names.view(formEntries[size_t(innermost.outermost)].name);
        }
    }
    const QString suggestion
        = similar.isEmpty() ? QString() : Message::undeclaredSuggestion(similar);
    undeclared->append(Message::undeclaredIdentifier(lineFor(node, context), name, suggestion));
}

} // namespace Semantic
