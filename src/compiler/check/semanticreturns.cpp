// Return values, unused parameters and unused local variables: one scan of each function.

#include "semanticmessages.h"
#include "semanticrun.h"
#include "semantictypes.h"

namespace Semantic {

// The walk finds the outermost functions; the functions nested in them come from the scan that
// checkFunction leaves behind. If A declares B and C, and B declares D, the list goes from [A] to
// [C, B], then [C, D], so the checks run A, B, D, C.
void SemanticRun::checkFunctionsBelow(const Node *root, QStringList *warnings)
{
    walk(root, nullptr, 0, [&](const Node *node, const Node *, int context) {
        if (node->type != Parser::NodeFunction)
            return true;
        // Functions declared inside a body come after it, in the order they are written, each
        // followed by its own: a depth-first order kept on a list rather than by recursion.
        QVector<QPair<const Node *, int>> pending {qMakePair(node, context)};
        while (!pending.isEmpty()) {
            const auto next = pending.takeLast();
            checkFunction(next.first, warnings, next.second);
            const std::vector<const Node *> &nested = functionScan.nested;
            // Nested functions get the line of the function declaring them as context. The list is
            // read here because the next checkFunction empties functionScan.nested.
            const int here = contextLine(next.first, next.second);
            for (auto it = nested.crbegin(); it != nested.crend(); ++it)
                pending.append(qMakePair(*it, here));
        }
        // Descending further would check the nested functions a second time.
        return false;
    });
}

namespace {

// A function's body: its last block.
const Node *functionBody(const Node *function)
{
    // Stays null for a function without a block; then no child is scanned as a body, and no locals
    // or uses are collected.
    const Node *body = nullptr;
    for (const Node *child : function->children) {
        if (child->type == Parser::NodeBlock)
            body = child;
    }
    return body;
}

} // namespace

// The category is worked out at once, while scanVariableTypes holds just the declarations met
// before this return.
void SemanticRun::addReturnValue(FunctionScan *scan, const Node *returnNode, int line) const
{
    QString category = expressionTypeCategory(returnNode->child(0));
    // An unknown category counts as the any-category, which checkReturns accepts for every
    // declared type except a void one.
    if (category.isEmpty())
        category = anyCategory();
    scan->values.emplace_back(line, category);
}

// Hands out the one shared scan, so the reference and its lists hold the previous function's data
// until this call and the next one's after it.
SemanticRun::FunctionScan &SemanticRun::startFunctionScan(QStringList *warnings)
{
    FunctionScan &scan = functionScan;
    scan.collectNames = warnings != nullptr;
    // A new stamp makes the marks of earlier scans stale without visiting the names. The first
    // stamp is 1, so the default 0 in NameFacts never counts as used.
    scan.stamp = ++functionScans;
    scan.values.clear();
    scan.locals.clear();
    scan.nested.clear();
    scanVariableTypes.clear();
    return scan;
}

// Scans the tree directly; checkRecordedFunctions reaches finishFunction from recorded events
// instead, so a change to what one collects belongs in the other too.
void SemanticRun::checkFunction(const Node *function, QStringList *warnings, int context)
{
    const int here = contextLine(function, context);
    const Node *body = functionBody(function);
    FunctionScan &scan = startFunctionScan(warnings);
    // Children outside the body are scanned as well, for their types and returns, but their names
    // count neither as locals nor as uses.
    for (const Node *child : function->children)
        scanFunction(child, function, child == body, &scan, here);
    finishFunction(function, scan, warnings, context);
    // Types of this function must not colour categories worked out after it.
    scanVariableTypes.clear();
}

// Opens a record when the collecting walk enters a function, and links it into the sibling chain
// of the function around it. leaveRecordedNode must close it.
void SemanticRun::recordFunctionNode(const Node *node, int context)
{
    int scanContext = context;
    const int index = int(functionRecords.size());
    const int first = int(scanEvents.size());
    if (!openFunctions.empty()) {
        FunctionRecord &outer = functionRecords[size_t(openFunctions.back().first)];
        // Same context that checkFunctionsBelow would pass down: the declaring function's line,
        // not that of the nearest statement.
        scanContext = contextLine(outer.node, outer.context);
        if (node->line <= 0)
            recordsUsable = false;
        if (outer.firstNested < 0)
            outer.firstNested = index;
        else
            functionRecords[size_t(outer.lastNested)].nextSibling = index;
        outer.lastNested = index;
    }
    // The event range starts empty and gets its end on leaving. Adding a record may move the
    // others, so `outer` must not be used past this point.
    functionRecords.push_back({node, functionBody(node), scanContext, first, first});
    openFunctions.emplace_back(index, false);
    recordingBody = false;
}

// Needs an open function. Only the function's own last block, directly below it, switches
// recording on; inner blocks change nothing.
void SemanticRun::enterRecordedBlock(const Node *node, const Node *parent)
{
    // The events of the innermost function open are those its own walk would meet.
    auto &open = openFunctions.back();
    const FunctionRecord &function = functionRecords[size_t(open.first)];
    if (node == function.body && parent == function.node) {
        open.second = true;
        recordingBody = recordUses;
    }
}

// Needs an open function, like enterRecordedBlock, and closes whichever of function or body is
// being left.
void SemanticRun::leaveRecordedNode(const Node *node)
{
    auto &open = openFunctions.back();
    FunctionRecord &function = functionRecords[size_t(open.first)];
    if (node == function.node) {
        function.endEvent = int(scanEvents.size());
        openFunctions.pop_back();
        // Back in the outer function, recording resumes only if the walk was inside that
        // function's body when the nested one began.
        recordingBody = recordUses && !openFunctions.empty() && openFunctions.back().second;
    } else if (node == function.body) {
        open.second = false;
        recordingBody = false;
    }
}

// Replays the recorded events to fill the same scan that scanFunction would fill. The records must
// be complete, with every end event set.
void SemanticRun::checkRecordedFunctions(QStringList *warnings)
{
    // In pre-order: each function before those declared in it, as the walk finds them.
    for (const FunctionRecord &function : functionRecords) {
        FunctionScan &scan = startFunctionScan(warnings);
        // Parameters are direct children of the function, so their types are known before the
        // first return is judged.
        for (const Node *child : function.node->children)
            noteScanVariableType(child);
        int at = function.firstEvent;
        int nested = function.firstNested;
        while (at < function.endEvent) {
            // Jumps over a nested function's events: with its range at 3 to 6, the replay goes
            // from 2 straight to 6. This is tested before an event is read, and again after each
            // jump, because ranges can be empty or adjoin.
            if (nested >= 0 && functionRecords[size_t(nested)].firstEvent == at) {
                at = functionRecords[size_t(nested)].endEvent;
                nested = functionRecords[size_t(nested)].nextSibling;
                continue;
            }
            const ScanEvent &event = scanEvents[size_t(at++)];
            const Node *node = event.node;
            switch (event.kind) {
            case ReturnEvent:
                if (!node->children.isEmpty())
                    addReturnValue(&scan, node, lineFor(node, event.value));
                break;
            case TypeEvent:
                noteScanVariableType(node);
                break;
            case LocalEvent:
                noteScanVariableType(node);
                if (scan.collectNames && !node->text.isEmpty())
                    scan.locals.emplace_back(node, lineFor(node, event.value));
                break;
            case UseEvent: {
                // Negative values are markers such as CalleeIdentifier, not name numbers, and must
                // not reach names.facts.
                const int id = nodeNames[size_t(event.value)].second;
                if (id >= 0)
                    names.facts(id).usedInScan = scan.stamp;
                break;
            }
            case ForEachEvent:
                markHeaderVariablesUsed(node, scan);
                break;
            }
        }
        finishFunction(function.node, scan, warnings, function.context);
        scanVariableTypes.clear();
    }
}

// An identifier falls back to its paramType when it has no varType. A node without either leaves
// an earlier type of the same name in place.
void SemanticRun::noteScanVariableType(const Node *node) const
{
    if ((node->type != Parser::NodeDeclaration && node->type != Parser::NodeIdentifier)
        || node->text.isEmpty())
        return;
    QString type = node->attribute(QStringLiteral("varType")).trimmed();
    if (type.isEmpty() && node->type == Parser::NodeIdentifier)
        type = node->attribute(QStringLiteral("paramType")).trimmed();
    // A later declaration replaces the type from here on, so returns already recorded keep the
    // category they were given.
    if (!type.isEmpty())
        scanVariableTypes.insert(node->text.trimmed(), type);
}

void SemanticRun::finishFunction(const Node *function, const FunctionScan &scan,
                                 QStringList *warnings, int context)
{
    const int here = contextLine(function, context);
    const QString name = function->text.trimmed();
    // Names with a dot skip the return checks, but their unused parameters and locals are still
    // reported.
    if (!name.contains(QLatin1Char('.')))
        checkReturns(function, name, scan, context);

    if (warnings) {
        for (const Node *child : function->children) {
            if (child->type == Parser::NodeIdentifier && !child->text.isEmpty()
                && !usedInScan(child->text, scan)) {
                // Parameters carry no line of their own: they are reported on the function's.
                warnings->append(Message::unusedParameter(lineFor(child, here), child->text));
            }
        }
        // Uses are marked per name, not per declaration: one use clears every local of that name,
        // while an unused name declared twice is reported twice.
        for (const auto &local : scan.locals) {
            if (!usedInScan(local.first->text, scan))
                warnings->append(Message::unusedVariable(local.second, local.first->text));
        }
    }
}

// Pre-order matters here: a declaration's type is noted before the returns that follow it are
// judged.
void SemanticRun::scanFunction(const Node *root, const Node *rootParent, bool inBody,
                               FunctionScan *scan, int rootContext) const
{
    walk(root, rootParent, rootContext, [&](const Node *node, const Node *parent, int context) {
        // A function declared inside a body has returns and names of its own.
        if (node->type == Parser::NodeFunction) {
            // Kept for checkFunctionsBelow. Uses inside the nested function therefore do not count
            // for the variables of this one.
            scan->nested.push_back(node);
            return false;
        }
        noteScanVariableType(node);
        if (node->type == Parser::NodeReturn && !node->children.isEmpty())
            addReturnValue(scan, node, lineFor(node, context));
        if (inBody && scan->collectNames) {
            // A called name is no use of a variable, so a local that shares its name with a called
            // function can still be reported as unused.
            if (node->type == Parser::NodeDeclaration && !node->text.isEmpty())
                scan->locals.emplace_back(node, lineFor(node, context));
            else if (node->type == Parser::NodeIdentifier && !node->text.isEmpty()
                     && !isCallee(node, parent))
                names.facts(nodeNameId(node)).usedInScan = scan->stamp;
            else if (node->type == Parser::NodeForEach)
                markHeaderVariablesUsed(node, *scan);
        }
        return true;
    });
}

void SemanticRun::markHeaderVariablesUsed(const Node *node, const FunctionScan &scan) const
{
    QSet<QString> header;
    addHeaderVariables(node, &header);
    for (const QString &name : qAsConst(header)) {
        int id = names.find(name);
        // The index refers to the text it is given and `header` dies with this call, so a new name
        // is first copied into ownedNames, whose elements keep their addresses as it grows.
        if (id < 0) {
            ownedNames.push_back(name);
            id = nameId(ownedNames.back());
        }
        names.facts(id).usedInScan = scan.stamp;
    }
}

bool SemanticRun::usedInScan(const QString &name, const FunctionScan &scan) const
{
    // Every use marks the name's number, so a name without one was not used.
    const int id = names.find(name);
    return id >= 0 && names.facts(id).usedInScan == scan.stamp;
}

// Judges only returns that carry a value, as the scan records no others. With a void type, every
// one of them is an error, even one of unknown category.
void SemanticRun::checkReturns(const Node *function, const QString &name, const FunctionScan &scan,
                               int context)
{
    const QString declared = declaredReturnType(function);
    const bool returnsNothing
        = declared == QLatin1String("void") || declared == QStringLiteral("空");
    if (returnsNothing) {
        for (const auto &value : scan.values)
            errors.append(Message::valueFromVoidFunction(value.first, name, value.second));
        return;
    }
    // A single return with a value is enough to pass this test; whether every path reaches one is
    // not examined.
    if (scan.values.empty()) {
        // The merged line, like every other message: the build controller maps it.
        errors.append(Message::missingReturnValue(lineFor(function, context), name, declared));
        return;
    }
    if (declared == anyCategory())
        return;
    const QString canonical = canonicalTypeWord(declared);
    for (const auto &value : scan.values) {
        const QString &category = value.second;
        // The declared word may match as written, by its canonical form, or by a category that
        // form accepts. An empty canonical form leaves just the direct comparisons and the
        // any-category.
        const bool fits = category == declared || category == canonical || category == anyCategory()
            || (!canonical.isEmpty() && categoryAccepts(canonical, category));
        // Reported once, at the return.
        if (!fits)
            errors.append(Message::wrongReturnCategory(value.first, name, declared, category));
    }
}

} // namespace Semantic
