#include "semanticcheck.h"

#include "catalogue.h"
#include "semanticmessages.h"
#include "semanticrun.h"
#include "semantictree.h"
#include "semantictypes.h"
#include "stdlibloader.h"

#include <QDir>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>

namespace Semantic {

QString expressionTooDeepMessage(int line)
{
    return Message::nestingTooDeep(line, maxExpressionDepth);
}

namespace {

// The first positive line below a node, in pre-order; without recursion, as expression chains
// can be very deep.
int firstLineBelow(const Node *node)
{
    QVarLengthArray<const Node *, 64> pending;
    for (int i = node->children.size() - 1; i >= 0; --i)
        pending.append(node->children.at(i));
    while (!pending.isEmpty()) {
        const Node *next = pending.last();
        pending.removeLast();
        if (next->line > 0)
            return next->line;
        for (int i = next->children.size() - 1; i >= 0; --i)
            pending.append(next->children.at(i));
    }
    return 0;
}

} // namespace

CatalogueTables CatalogueTables::fromFile(const QString &path)
{
    CatalogueTables tables;
    BuiltinCommandCatalogue catalogue;
    if (!parseBuiltinCommandsJson(path, catalogue))
        return tables;
    for (const BuiltinCommandRecord &record : qAsConst(catalogue.records)) {
        if (record.writtenName.isEmpty())
            continue;
        StdlibCommandInfo info;
        info.name = record.writtenName;
        info.syntax = record.info.syntax;
        info.returnType = record.info.returnType;
        tables.commands.insert(info.name, info);
        if (record.type == QLatin1String("constant"))
            tables.constants.insert(info.name);
    }
    return tables;
}

SemanticRun::SemanticRun(const SemanticCheckServices &services, const CatalogueTables &catalogue)
    : services(services)
    , catalogue(catalogue)
{
}

int SemanticRun::lineFor(const Node *node, int context)
{
    if (node && node->line > 0)
        return node->line;
    const int below = node ? firstLineBelow(node) : 0;
    if (below > 0)
        return below;
    return context > 0 ? context : 1;
}

QStringList SemanticRun::run(const Node *root, QStringList *warnings)
{
    if (!root)
        return QStringList();

    const ClassRegistryMap serviceRegistry = services.parseServiceClassRegistry();
    const ClassRegistryMap ownRegistry = services.ownParserClassRegistry();
    for (auto it = serviceRegistry.cbegin(); it != serviceRegistry.cend(); ++it)
        classRegistryCopy.insert(it.key(), it.value());
    for (auto it = ownRegistry.cbegin(); it != ownRegistry.cend(); ++it)
        classRegistryCopy.insert(it.key(), it.value());

    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());

    lineMap = services.lineMap();
    const QString constants = services.constantsFile();
    if (!constants.isEmpty())
        constantsFile = QDir::cleanPath(QDir::fromNativeSeparators(constants));
    // The declarations first, with every identifier node; then each name is numbered once, in
    // a table made once for them all: the globals first in the order of their declarations, as
    // the walks meet them; then the parser's typed variables, whose types several checks read;
    // then the identifiers.
    recordUses = warnings != nullptr;
    collectDeclarations(root);
    varTypes = services.variableTypes();
    names.reserve(int(root->children.size() + varTypes.size() + nodeNames.size() / 2));
    collectGlobals(root);
    std::vector<const QString *> typed;
    std::vector<const QString *> types;
    typed.reserve(size_t(varTypes.size()));
    types.reserve(size_t(varTypes.size()));
    for (auto it = varTypes.cbegin(); it != varTypes.cend(); ++it) {
        typed.push_back(&it.key());
        types.push_back(&it.value());
    }
    names.addAll(
        typed.size(), [&](size_t i) { return typed[i]; },
        [&](size_t i, int id) {
            if (id < 0) // an empty name, which addAll passes over
                id = names.add(*typed[i]);
            names.facts(id).varType = types[i];
            names.facts(id).flags |= KnownName;
        },
        [](size_t) {});
    numberIdentifiers(warnings != nullptr);
    checkOverloads();

    controlKinds = services.controlKindsByName();
    collectKnownNames(ownRegistry);

    // One walk for the call arguments and the names; its messages keep their order: those of the
    // calls, the duplicate globals, declarations twice in a scope or named like a global, then
    // the undeclared names.
    QStringList scopeErrors;
    QStringList undeclared;
    walk(
        root, nullptr, 0,
        [&](const Node *node, const Node *parent, int context) {
            enterForNames(node, parent, context, &scopeErrors, &undeclared);
            return enterForCalls(node, parent, context);
        },
        [&](const Node *node) {
            leaveForCalls(node);
            leaveForNames(node);
        });

    // Globals declared twice are few: their lines are gathered only now, and they are reported
    // in name order, each with all its lines in declaration order.
    if (!duplicatedGlobals.isEmpty()) {
        QHash<QString, QList<int>> lines;
        for (const auto &declaration : globalDeclarations) {
            const QString &name = names.text(declaration.first);
            if (duplicatedGlobals.contains(name))
                lines[name].append(declaration.second);
        }
        QStringList names = duplicatedGlobals.values();
        std::sort(names.begin(), names.end());
        for (const QString &name : qAsConst(names)) {
            for (int line : lines.value(name))
                errors.append(Message::duplicateGlobal(line, name));
        }
    }

    errors.append(scopeErrors);
    errors.append(undeclared);

    if (warnings) {
        for (const auto &declaration : globalDeclarations) {
            if (!(names.facts(declaration.first).flags & UsedGlobal)) {
                warnings->append(
                    Message::unusedGlobal(declaration.second, names.text(declaration.first)));
            }
        }
    }
    // A walk stopped too deep leaves the records short, where a function's own walk may reach.
    if (recordsUsable && tooDeepLine == 0)
        checkRecordedFunctions(warnings);
    else
        checkFunctionsBelow(root, warnings);

    if (tooDeepLine > 0)
        errors.append(Message::nestingTooDeep(tooDeepLine, maxWalkDepth));
    return errors;
}

void SemanticRun::collectKnownNames(const ClassRegistryMap &ownRegistry)
{
    // Globals and the parser's typed variables are known already.
    const auto know = [this](const QString &name) { names.facts(nameId(name)).flags |= KnownName; };
    // Every name a control of a window answers to.
    windowControls = services.windowControlNames();
    for (const QSet<QString> &controls : qAsConst(windowControls)) {
        for (const QString &name : controls)
            know(name);
    }
    // Class properties come from the build's own parser; without it, from the class bodies.
    for (const Parser::ClassInfo &info : ownRegistry) {
        for (auto it = info.properties.cbegin(); it != info.properties.cend(); ++it)
            registryPropertyNames.insert(it.key());
    }
    for (const QString &name :
         qAsConst(registryPropertyNames.isEmpty() ? treePropertyNames : registryPropertyNames))
        know(name);
    for (const QString &name : catalogue.constants)
        know(name);
    for (auto it = userFunctions.cbegin(); it != userFunctions.cend(); ++it)
        know(it.key());
}

void SemanticRun::collectDeclarations(const Node *root)
{
    walk(
        root, nullptr, 0,
        [&](const Node *node, const Node *parent, int context) {
            collectDeclaration(node, parent, context);
            return true;
        },
        [&](const Node *node) {
            if (!openFunctions.empty())
                leaveRecordedNode(node);
        });
}

void SemanticRun::collectDeclaration(const Node *node, const Node *parent, int context)
{
    switch (node->type) {
    case Parser::NodeFunction: {
        recordFunctionNode(node, context);
        const QString name = node->text.trimmed();
        if (node->hasFlag(QStringLiteral("classMethod"))) {
            const QString className = node->attribute(QStringLiteral("className"));
            if (!className.isEmpty()) {
                classMethods[className].insert(name, node);
                if (name == QStringLiteral("构造"))
                    classConstructors.insert(className, node);
            }
        } else if (!name.contains(QLatin1Char('.'))) {
            userFunctions[name].append(node);
        }
        break;
    }
    case Parser::NodeClass:
        for (const Node *child : node->children) {
            if (child->type == Parser::NodeDeclaration
                && child->hasFlag(QStringLiteral("classProperty")))
                treePropertyNames.insert(child->text);
        }
        break;
    case Parser::NodeIdentifier: {
        // Numbered once this walk is done (numberIdentifiers), for the walks after it.
        const bool callee = isCallee(node, parent);
        if (recordingBody && !callee)
            scanEvents.push_back({node, int(nodeNames.size()), UseEvent});
        nodeNames.emplace_back(node, callee ? CalleeIdentifier : UsedIdentifier);
        break;
    }
    case Parser::NodeForEach:
        forEachNodes.push_back(node);
        if (recordingBody)
            scanEvents.push_back({node, context, ForEachEvent});
        break;
    case Parser::NodeBlock:
        if (!openFunctions.empty())
            enterRecordedBlock(node, parent);
        break;
    case Parser::NodeDeclaration:
        // Recorded in every function, warnings or not: the returns read the types they declare.
        if (recordingBody)
            scanEvents.push_back({node, context, LocalEvent});
        else if (!openFunctions.empty())
            scanEvents.push_back({node, context, TypeEvent});
        break;
    case Parser::NodeReturn:
        if (!openFunctions.empty())
            scanEvents.push_back({node, context, ReturnEvent});
        break;
    default:
        break;
    }
}

namespace {

QStringList parameterTypeList(const Node *function)
{
    QStringList types;
    for (const Node *child : function->children) {
        if (child->type != Parser::NodeIdentifier)
            continue;
        if (child->attributes.contains(QStringLiteral("paramType")))
            types.append(child->attribute(QStringLiteral("paramType")));
        else if (child->attributes.contains(QStringLiteral("varType")))
            types.append(child->attribute(QStringLiteral("varType")));
        else
            types.append(QStringLiteral("intptr_t"));
    }
    return types;
}

} // namespace

void SemanticRun::checkOverloads()
{
    // Each later definition with the parameter types of an earlier one is reported once, against
    // the first definition of those types (the message names that line). Comparing every pair
    // gave n(n-1)/2 messages for n copies: 50 million for 10,000 identical functions.
    // In name order; only names defined more than once can have anything to report.
    QStringList overloaded;
    for (auto it = userFunctions.cbegin(); it != userFunctions.cend(); ++it) {
        if (it.value().size() > 1)
            overloaded.append(it.key());
    }
    std::sort(overloaded.begin(), overloaded.end());
    for (const QString &name : qAsConst(overloaded)) {
        const QList<const Node *> nodes = userFunctions.value(name);
        QHash<QString, int> groupOfSignature;
        QVector<QVector<int>> groups; // node positions per signature, by first appearance
        for (int i = 0; i < nodes.size(); ++i) {
            const QStringList types = parameterTypeList(nodes.at(i));
            const QString signature
                = QString::number(types.size()) + QChar(0x1F) + types.join(QChar(0x1F));
            const auto found = groupOfSignature.constFind(signature);
            if (found == groupOfSignature.cend()) {
                groupOfSignature.insert(signature, groups.size());
                groups.append(QVector<int> {i});
            } else {
                groups[found.value()].append(i);
            }
        }
        for (const QVector<int> &group : qAsConst(groups)) {
            const Node *first = nodes.at(group.first());
            const QString firstReturn = declaredReturnType(first);
            for (int k = 1; k < group.size(); ++k) {
                const Node *later = nodes.at(group.at(k));
                const QString laterReturn = declaredReturnType(later);
                if (firstReturn == laterReturn) {
                    errors.append(Message::duplicateFunction(later->line, name, first->line));
                } else {
                    errors.append(Message::overloadDiffersOnlyInReturn(
                        later->line, name, first->line, firstReturn, laterReturn));
                }
            }
        }
    }
}

bool SemanticRun::isProjectConstantLine(int line) const
{
    if (constantsFile.isEmpty())
        return false;
    const auto origin = lineMap.constFind(line);
    if (origin == lineMap.cend())
        return false;
    const QString file = QDir::cleanPath(QDir::fromNativeSeparators(origin->filePath));
    if (file.compare(constantsFile, Qt::CaseInsensitive) == 0)
        return true;
    return !QDir::isAbsolutePath(constantsFile)
        && file.endsWith(QLatin1Char('/') + constantsFile, Qt::CaseInsensitive);
}

void SemanticRun::collectGlobals(const Node *root)
{
    std::vector<const Node *> declarations;
    for (const Node *child : root->children) {
        if (child->type == Parser::NodeDeclaration && !child->text.isEmpty())
            declarations.push_back(child);
    }
    globalDeclarations.reserve(declarations.size());
    names.addAll(
        declarations.size(), [&](size_t i) { return &declarations[i]->text; },
        [&](size_t i, int id) {
            const Node *child = declarations[i];
            if (names.facts(id).flags & GlobalName)
                duplicatedGlobals.insert(child->text);
            names.facts(id).flags |= GlobalName;
            globalDeclarations.emplace_back(id, child->line);
            const int form = foldedFormId(id, child->text);
            if (names.facts(form).firstGlobalOfForm < 0)
                names.facts(form).firstGlobalOfForm = id;
            if (isProjectConstantLine(child->line))
                names.facts(id).flags |= ProjectConstant;
            // The parser's type map leaves arrays out; the map, read after this, wins where it
            // knows the name.
            const auto type = child->attributes.constFind(QStringLiteral("varType"));
            if (type != child->attributes.constEnd())
                names.facts(id).varType = &*type;
        },
        [&](size_t i) { __builtin_prefetch(declarations[i]); });
}

void SemanticRun::numberIdentifiers(bool markUses)
{
    // The uses (no callee) of globals are marked for the unused-global warning; identifiers
    // without a name keep -1, and stay in place: the function checks refer to identifiers by
    // their place. The folded forms that the name walk needs of the names that are no global
    // (the undeclared name's suggestion, the forms a scope declares) are found here.
    FormLookahead forms(*this);
    names.addAll(
        nodeNames.size(), [&](size_t i) { return &nodeNames[i].first->text; },
        [&](size_t i, int id) {
            const Node *node = nodeNames[i].first;
            const bool use = nodeNames[i].second == UsedIdentifier;
            nodeNames[i].second = id;
            if (id < 0 || !use)
                return;
            if (!node->text.startsWith(QLatin1Char('#')))
                forms.ask(id, node->text);
            if (!markUses)
                return;
            // A constant of the constants file is used under its "#" name.
            if (!markGlobalUsed(id) && node->text.size() > 1
                && node->text.startsWith(QLatin1Char('#')))
                markGlobalUsed(QStringView(node->text).mid(1));
        },
        [&](size_t i) { __builtin_prefetch(nodeNames[i].first); });
    forms.finishAll();
    if (markUses) {
        for (const Node *node : forEachNodes) {
            QSet<QString> header;
            addHeaderVariables(node, &header);
            for (const QString &name : qAsConst(header))
                markGlobalUsed(name);
        }
    }
}

int SemanticRun::nodeNameId(const Node *identifier) const
{
    const size_t count = nodeNames.size();
    if (count > 0) {
        // The walks ask for the identifiers of a statement about where they asked last.
        const size_t from = nodeNameAt > 8 ? nodeNameAt - 8 : 0;
        const size_t to = qMin(count, nodeNameAt + 24);
        size_t i = nodeNameAt;
        for (; i < to; ++i) {
            if (nodeNames[i].first == identifier)
                break;
        }
        if (i == to) {
            for (i = from; i < nodeNameAt && i < count; ++i) {
                if (nodeNames[i].first == identifier)
                    break;
            }
            if (i == nodeNameAt || i >= count)
                i = count;
        }
        if (i < count) {
            nodeNameAt = i;
            if (nodeNames[i].second >= 0)
                return nodeNames[i].second;
        }
    }
    // Farther away, a node the walk that numbers identifiers did not reach, or one without a
    // name: the number of its text, which is what the entry holds.
    return nameId(identifier->text);
}

QString SemanticRun::nodeVariableType(const Node *identifier) const
{
    if (identifier->text.trimmed().isSharedWith(identifier->text)) {
        const QString *type = names.facts(nodeNameId(identifier)).varType;
        return type ? *type : QString();
    }
    return variableType(identifier->text.trimmed());
}

bool SemanticRun::markGlobalUsed(QStringView name)
{
    return markGlobalUsed(names.find(name));
}

bool SemanticRun::markGlobalUsed(int id)
{
    if (id < 0 || !(names.facts(id).flags & GlobalName))
        return false;
    names.facts(id).flags |= UsedGlobal;
    return true;
}

// ---- Expression categories ----------------------------------------------------------------

namespace {

QString propertyReadCategory(const QString &member)
{
    const QString p = member.trimmed();
    if (containsAnyOf(p, {"文本", "标题", "内容", "路径"}, {"text", "title", "path"}))
        return textCategory();
    if (containsAnyOf(p, {"宽度", "高度", "长度", "数量"}, {"width", "height", "count", "length"}))
        return integerCategory();
    if (containsAnyOf(p, {"小数"}, {"float", "double"}))
        return decimalCategory();
    if (containsAnyOf(p, {"是否", "可见"}, {"visible", "enabled", "checked"}))
        return logicalCategory();
    if (containsAnyOf(p, {"数组"}, {"array"}))
        return arrayCategory();
    return QString();
}

} // namespace

QString SemanticRun::expressionTypeCategory(const Node *node) const
{
    return chainCategory(node, nullptr);
}

QString SemanticRun::chainCategory(const Node *node, std::vector<ChainStep> *steps) const
{
    // Arithmetic chains nest without bound ("1 + 1 + ..."), so their operands are evaluated on
    // an explicit stack: each frame waits for its left operand, then its right one.
    if (!arithmeticOperator(node))
        return operandCategory(node);
    struct Frame
    {
        const Node *node;
        int stage; // operands started: 0, 1 (the left one) or 2 (both)
        QString left; // the left operand's category once known
    };
    std::vector<Frame> stack;
    stack.push_back({node, 0, QString()});
    QString result; // the category of the operand finished last
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.stage < 2) {
            const Node *operand = top.node->child(top.stage);
            ++top.stage;
            if (!arithmeticOperator(operand)) {
                result = operandCategory(operand);
            } else if (int(stack.size()) < maxWalkDepth) {
                stack.push_back({operand, 0, QString()}); // `top` is not used after this
                continue;
            } else {
                noteTooDeep(top.node->line);
                result.clear();
            }
            if (top.stage == 1)
                top.left = result;
            continue;
        }
        const char op = arithmeticOperator(top.node);
        if (steps)
            steps->push_back({op, top.left, result});
        result = arithmeticCategory(op, top.left, result);
        stack.pop_back();
        if (!stack.empty() && stack.back().stage == 1)
            stack.back().left = result;
    }
    return result;
}

char SemanticRun::arithmeticOperator(const Node *node)
{
    if (!node || node->type != Parser::NodeBinary)
        return 0;
    const QString op = node->text.trimmed();
    if (op.size() != 1)
        return 0;
    const char c = op.at(0).toLatin1();
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '%' ? c : 0;
}

QString SemanticRun::arithmeticCategory(char op, const QString &left, const QString &right)
{
    if (op == '+' || op == '-') {
        if (left == textCategory() || right == textCategory())
            return textCategory();
        if (left == decimalCategory() || right == decimalCategory())
            return decimalCategory();
        if (!left.isEmpty() || !right.isEmpty())
            return integerCategory();
        return QString();
    }
    return multiplicativeCategory(left, right);
}

QString SemanticRun::operandCategory(const Node *node) const
{
    if (!node)
        return QString();
    switch (node->type) {
    case Parser::NodeBinary: {
        const QString op = node->text.trimmed();
        if (op == QLatin1String("==") || op == QLatin1String("!=") || op == QLatin1String("<")
            || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
            return logicalCategory();
        return QString();
    }
    case Parser::NodeUnary: {
        // Prefix chains (- - x) are followed down to the operand.
        const Node *operand = node;
        bool negated = false;
        while (operand && operand->type == Parser::NodeUnary) {
            if (operand->text == QLatin1String("!") || operand->text == QStringLiteral("非"))
                return logicalCategory();
            negated = negated || operand->text == QLatin1String("-");
            operand = operand->child(0);
        }
        const QString category = expressionTypeCategory(operand);
        // C++ negates a logical value as the number 0 or 1.
        return negated && category == logicalCategory() ? integerCategory() : category;
    }
    case Parser::NodeConditional: {
        const QString first = expressionTypeCategory(node->child(1));
        const QString second = expressionTypeCategory(node->child(2));
        if (first == second)
            return first;
        const auto number
            = [](const QString &c) { return c == integerCategory() || c == decimalCategory(); };
        return number(first) && number(second) ? decimalCategory() : QString();
    }
    case Parser::NodeCall: {
        if (node->children.isEmpty())
            return QString();
        const Node *callee = node->child(0);
        const QString name = callee->text.trimmed();
        const bool member = callee->type == Parser::NodeMember;
        QString objectClass;
        if (member) {
            objectClass = callee->attribute(QStringLiteral("className")).trimmed();
            const Node *object = callee->child(0);
            if (objectClass.isEmpty() && object && object->type == Parser::NodeIdentifier)
                objectClass = controlKinds.value(object->text.trimmed());
        } else {
            const QString r = userReturnType(name, QString());
            if (!r.isEmpty())
                return r;
        }
        const QString qualified
            = objectClass.isEmpty() ? name : objectClass + QLatin1Char('.') + name;
        const QString r = canonicalTypeWord(lookupCommandInfo(qualified).returnType);
        if (!r.isEmpty())
            return r;
        return member ? userReturnType(name, objectClass) : QString();
    }
    case Parser::NodeMember:
        return propertyReadCategory(node->text);
    case Parser::NodeIdentifier: {
        if (isEncodingConstantName(node->text))
            return textCategory();
        const QString r = canonicalTypeWord(identifierTypeWord(node));
        if (!r.isEmpty())
            return r;
        return canonicalTypeWord(lookupNodeCommandInfo(node).returnType);
    }
    case Parser::NodeIndex: {
        // An element of a one-dimensional array, or of a 通用 value, is 通用.
        const Node *base = node->child(0);
        if (!base || base->type != Parser::NodeIdentifier)
            return QString();
        const QString word = identifierTypeWord(base);
        return word == QLatin1String("array") || canonicalTypeWord(word) == anyCategory()
            ? anyCategory()
            : QString();
    }
    case Parser::NodeLiteral:
        return literalCategory(node);
    case Parser::NodeArrayLiteral:
        return arrayCategory();
    default:
        return QString();
    }
}

QString SemanticRun::identifierTypeWord(const Node *node) const
{
    QString t = node->attribute(QStringLiteral("varType")).trimmed();
    if (t.isEmpty())
        t = node->attribute(QStringLiteral("paramType")).trimmed();
    if (t.isEmpty()) {
        if (const Node *declared = declarationInScope(node)) {
            t = declared->attribute(QStringLiteral("varType")).trimmed();
            if (t.isEmpty())
                t = declared->attribute(QStringLiteral("paramType")).trimmed();
        }
    }
    if (t.isEmpty() && !scanVariableTypes.isEmpty())
        t = scanVariableTypes.value(node->text.trimmed());
    if (t.isEmpty())
        t = nodeVariableType(node).trimmed();
    return t;
}

const StdlibCommandInfo &SemanticRun::lookupNodeCommandInfo(const Node *node) const
{
    const QString &text = node->text;
    const QString t = text.trimmed();
    if (!t.isSharedWith(text))
        return lookupCommandInfo(t);
    // A program may use hundreds of thousands of names: cached by their numbers, not in a
    // node table per name.
    const int id = node->type == Parser::NodeIdentifier ? nodeNameId(node) : nameId(text);
    if (!names.facts(id).command) {
        const StdlibCommandInfo *record = &keepCommandInfo(t);
        names.facts(id).command = record;
    }
    return *names.facts(id).command;
}

const StdlibCommandInfo &SemanticRun::lookupCommandInfo(const QString &name) const
{
    const QString t = name.trimmed();
    auto cached = commandCache.constFind(t);
    if (cached != commandCache.cend())
        return *cached.value();
    const StdlibCommandInfo &record = keepCommandInfo(t);
    commandCache.insert(t, &record);
    return record;
}

const StdlibCommandInfo &SemanticRun::keepCommandInfo(const QString &t) const
{
    StdlibCommandInfo found = findCommandInfo(t);
    // Every name that is no command shares one empty record: a program may use hundreds of
    // thousands of names, and a record is large.
    static const StdlibCommandInfo none;
    if (found.name.isEmpty())
        return none;
    commandRecords.push_back(std::move(found));
    return commandRecords.back();
}

StdlibCommandInfo SemanticRun::findCommandInfo(const QString &t) const
{
    const StdlibLoader &loader = StdlibLoader::instance();
    StdlibCommandInfo info = loader.commandInfo(t);
    if (!info.name.isEmpty())
        return info;
    const QString folded = nfkc(t);
    if (folded != t) {
        info = loader.commandInfo(folded);
        if (!info.name.isEmpty())
            return info;
    }
    auto found = catalogue.commands.constFind(t);
    if (found == catalogue.commands.cend() && folded != t)
        found = catalogue.commands.constFind(folded);
    return found == catalogue.commands.cend() ? info : found.value();
}

QString SemanticRun::functionReturnCategory(const Node *function)
{
    if (!function)
        return QString();
    return canonicalTypeWord(declaredReturnType(function));
}

const SemanticRun::FormTables &SemanticRun::keysByForm() const
{
    // Made when a name is first not found exactly: most programs call functions and methods by
    // the names they declare, and the NFKC forms of thousands of names are costly.
    if (formTables)
        return *formTables;
    formTables.reset(new FormTables);
    QStringList functionKeys = userFunctions.keys();
    std::sort(functionKeys.begin(), functionKeys.end());
    for (const QString &key : qAsConst(functionKeys)) {
        const QString trimmed = key.trimmed();
        if (!trimmed.isEmpty())
            formTables->userFunctions[nfkc(trimmed)].append(userFunctions.value(key));
    }
    for (auto it = classMethods.cbegin(); it != classMethods.cend(); ++it) {
        const QString trimmed = it.key().trimmed();
        if (!trimmed.isEmpty())
            formTables->classKeys[nfkc(trimmed)].append(it.key());
    }
    return *formTables;
}

QString SemanticRun::userReturnType(const QString &name, const QString &className) const
{
    const QString n = name.trimmed();
    const QString c = className.trimmed();
    if (n.isEmpty())
        return QString();
    if (!c.isEmpty()) {
        const QString foldedName = nfkc(n);
        for (const QString &classKey : keysByForm().classKeys.value(nfkc(c))) {
            const auto cls = classMethods.constFind(classKey);
            const auto exact = cls.value().constFind(n);
            if (exact != cls.value().cend()) {
                const QString r = functionReturnCategory(exact.value());
                if (!r.isEmpty())
                    return r;
            }
            for (auto method = cls.value().cbegin(); method != cls.value().cend(); ++method) {
                const QString methodKey = method.key().trimmed();
                if (methodKey.isEmpty() || !method.value()
                    || (methodKey != n && nfkc(methodKey) != foldedName))
                    continue;
                const QString r = functionReturnCategory(method.value());
                if (!r.isEmpty())
                    return r;
            }
        }
        return QString();
    }
    const auto exact = userFunctions.constFind(n);
    if (exact != userFunctions.cend()) {
        for (const Node *function : exact.value()) {
            const QString r = functionReturnCategory(function);
            if (!r.isEmpty())
                return r;
        }
    }
    // Names that differ only in their Unicode form (full-width letters ...).
    const QHash<QString, QList<const Node *>> &byForm = keysByForm().userFunctions;
    const auto similar = byForm.constFind(nfkc(n));
    if (similar == byForm.cend())
        return QString();
    for (const Node *function : similar.value()) {
        const QString r = functionReturnCategory(function);
        if (!r.isEmpty())
            return r;
    }
    return QString();
}

// ---- Entry points ---------------------------------------------------------------------------

QStringList runSemanticChecks(const Parser::ASTNode *root, QStringList *warnings,
                              const SemanticCheckServices &services)
{
    if (!root)
        return QStringList();
    // The copy compiled into the program cannot change while it runs: read it once.
    static const CatalogueTables catalogue
        = CatalogueTables::fromFile(builtinCommandsResourcePath());
    SemanticRun run(services, catalogue);
    return run.run(root, warnings);
}

QStringList runSemanticChecks(const Parser::ASTNode *root, QStringList *warnings,
                              const SemanticCheckServices &services, const QString &cataloguePath)
{
    if (!root)
        return QStringList();
    const CatalogueTables catalogue = CatalogueTables::fromFile(cataloguePath);
    SemanticRun run(services, catalogue);
    return run.run(root, warnings);
}

} // namespace Semantic
