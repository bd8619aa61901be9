#pragma once

// One run of the pre-generation check: the tables its checks share and the checks themselves.
// Internal to the semantic*.cpp files; callers use runSemanticChecks (semanticcheck.h).

#include "checkservices.h"
#include "parser.h"
#include "semanticcheck.h"
#include "semanticnames.h"
#include "semanticsyntax.h"
#include "sourcetext.h"
#include "stdlibrecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace Semantic {

using Node = Parser::ASTNode;

// A function's declared return type as written; "void" when it declares none.
inline QString declaredReturnType(const Node *function)
{
    return function->attributes.value(QStringLiteral("returnType"), QStringLiteral("void"));
}

// The name with every character case-folded, when that changes it; else a null text. Names that
// compare equal ignoring case (as QString::compare does) fold to the same text.
QString caseFoldedChange(const QString &name);

// The command records of the built-in catalogue as the check reads them: name (whole, call
// suffix kept), syntax and return type; plus the names marked as constants.
struct CatalogueTables
{
    QHash<QString, StdlibCommandInfo> commands;
    QSet<QString> constants;

    // Empty tables when the file cannot be read or parsed.
    static CatalogueTables fromFile(const QString &path);
};

class SemanticRun
{
public:
    SemanticRun(const SemanticCheckServices &services, const CatalogueTables &catalogue);

    QStringList run(const Node *root, QStringList *warnings);

    // Expression categories.
    QString expressionTypeCategory(const Node *node) const;
    // One operation of an arithmetic chain: its operator and its operands' categories.
    struct ChainStep
    {
        char op;
        QString left;
        QString right;
    };
    // expressionTypeCategory, appending every operation of the chain to *steps when given.
    QString chainCategory(const Node *node, std::vector<ChainStep> *steps) const;
    // '+', '-', '*', '/' or '%' for a binary node of those operators, else 0.
    static char arithmeticOperator(const Node *node);
    static QString arithmeticCategory(char op, const QString &left, const QString &right);
    // The category of any node that is not an arithmetic operation.
    QString operandCategory(const Node *node) const;
    // The type word of an identifier: its own attributes, the declaration in scope, the
    // function scan's, then the parser's type map.
    QString identifierTypeWord(const Node *node) const;
    // Support libraries first, then the built-in catalogue; exact name, then its NFKC form. The
    // record lives as long as the run.
    const StdlibCommandInfo &lookupCommandInfo(const QString &name) const;
    QString userReturnType(const QString &name, const QString &className) const;
    static QString functionReturnCategory(const Node *function);

    // Deepest descent of a walk. Chains of binary operators nest on one side without limit, so
    // the walks stop there instead of running out of stack, and the run reports it once.
    static constexpr int maxWalkDepth = maxExpressionDepth;

private:
    // The uncached look-up behind lookupCommandInfo.
    StdlibCommandInfo findCommandInfo(const QString &trimmedName) const;
    // findCommandInfo's answer kept for the run (one shared record for every name that is no
    // command).
    const StdlibCommandInfo &keepCommandInfo(const QString &trimmedName) const;

    // Visits `root` and the nodes below it in pre-order (a node before its children, the
    // children in order) on an explicit stack: a deep tree costs heap, never the thread's stack,
    // whatever the frame sizes of a build (a sanitizer's are several times larger).
    // `enter(node, parent, context)` sees each non-null node with the line of its nearest
    // enclosing node that has one, and returns whether to visit its children; `leave(node)`
    // follows the children of a node entered with true. A node more than maxWalkDepth levels
    // below `root` is not visited, and the run reports the first such line once.
    template<typename Enter, typename Leave>
    void walk(const Node *root, const Node *parent, int context, Enter &&enter,
              Leave &&leave) const;
    template<typename Enter>
    void walk(const Node *root, const Node *parent, int context, Enter &&enter) const
    {
        walk(root, parent, context, std::forward<Enter>(enter), [](const Node *) {});
    }
    static constexpr int childrenAhead = 8;
    static constexpr quintptr nodesAhead = 2048; // bytes: 32 nodes
    struct WalkFrame
    {
        // Made in place: a frame built aside and copied in was written as two halves and read
        // back whole, a stall on every node of every walk.
        WalkFrame(const Node *node, const Node *parent, int context)
            : node(node)
            , parent(parent)
            , context(context)
        {
        }
        const Node *node;
        const Node *parent;
        int context;
        int next = -1; // index of the next child to visit; -1 before the node is entered
    };
    // One per level of walks open; a deque, so that opening a deeper level moves none.
    mutable std::deque<std::vector<WalkFrame>> walkStacks;
    mutable size_t walksOpen = 0;
    void noteTooDeep(int line) const
    {
        if (tooDeepLine == 0)
            tooDeepLine = qMax(1, line);
    }
    mutable int tooDeepLine = 0; // where a walk first stopped; 0 when none did

    // The line a message about `node` carries: its own line, else the first line below it, else
    // the line of the nearest enclosing node that has one.
    static int lineFor(const Node *node, int context);
    // The first child of a call names what is called; it is no use of a variable.
    static bool isCallee(const Node *node, const Node *parent)
    {
        return parent && parent->type == Parser::NodeCall && parent->child(0) == node;
    }
    // Names a statement header keeps as attributes rather than as identifier children (the
    // index and element variables of 遍历): they are uses of those variables.
    static void addHeaderVariables(const Node *node, QSet<QString> *names)
    {
        if (node->type != Parser::NodeForEach)
            return;
        for (const QString &key : {QStringLiteral("indexVar"), QStringLiteral("elementVar")}) {
            const QString name = node->attribute(key);
            if (!name.isEmpty())
                names->insert(name);
        }
    }
    static int contextLine(const Node *node, int context)
    {
        return node && node->line > 0 ? node->line : context;
    }

    // Frame.
    // Functions, methods, class properties written in class bodies, every identifier node (in
    // nodeNames, with whether it is a callee) and every 遍历.
    void collectDeclarations(const Node *root);
    void collectDeclaration(const Node *node, const Node *parent, int context);
    void checkOverloads();
    // Every name a table declares (globals, controls, class properties, catalogue constants,
    // user functions, typed variables), for the undeclared-name check.
    void collectKnownNames(const ClassRegistryMap &ownRegistry);
    void collectGlobals(const Node *root);
    // Marks a global as used; false when `name` is no global.
    bool markGlobalUsed(QStringView name);
    // markGlobalUsed for name number `id`.
    bool markGlobalUsed(int id);
    bool isProjectConstantLine(int line) const;

    // Scopes and names, one node at a time of the walk shared with the call check: declarations
    // twice in one scope or named like a global go to `scopeErrors`, undeclared identifiers to
    // `undeclared`.
    void enterForNames(const Node *node, const Node *parent, int context, QStringList *scopeErrors,
                       QStringList *undeclared);
    void leaveForNames(const Node *node);
    void checkScopeDeclaration(const Node *node, int context, QStringList *scopeErrors);
    void checkIdentifier(const Node *node, QStringList *undeclared, int context);
    // Opens a scope of the name check; closeNameScope forgets what it declared.
    void openNameScope();
    void closeNameScope();
    // Declares name `id`, whose text is `text`, in the innermost scope; returns its entry there.
    int declareInScope(int id, const QString &text, const Node *declaration);
    // The declaration in scope of an identifier during the walk that opens the scopes; null
    // outside it and for a name no scope declares (a global).
    const Node *declarationInScope(const Node *identifier) const;

    // The number of a name of the run, added when new (the text must outlive the run).
    int nameId(const QString &text) const { return names.add(text); }
    // The number of the case-folded form of name `id`, whose text is `text`.
    int foldedFormId(int id, const QString &text);
    // The number of `folded`, a folded form that differs from its name, whose hashOf is
    // `hash`; added when new.
    int formOfFolded(const QString &folded, quint32 hash);
    // Finds the folded forms of names ahead of the walks that need them (see ask).
    class FormLookahead;
    // The parser's type of a variable name, empty when it has none.
    QString variableType(QStringView name) const
    {
        const int id = names.find(name);
        const QString *type = id < 0 ? nullptr : names.facts(id).varType;
        return type ? *type : QString();
    }
    // lookupCommandInfo for the text of a node, which outlives the run: cached by its number.
    const StdlibCommandInfo &lookupNodeCommandInfo(const Node *node) const;
    // The name number of an identifier node's text, added when new: looked up in nodeNames
    // near where the last look-up found its node, as the later walks meet identifiers in the
    // order of the walk that collected them; else by its text.
    int nodeNameId(const Node *identifier) const;
    // Numbers the texts of the identifiers collectDeclarations put in nodeNames, ahead of the
    // walks; when asked, marks the globals the identifiers and the headers of 遍历 use.
    void numberIdentifiers(bool markUses);
    // variableType of an identifier node's text.
    QString nodeVariableType(const Node *identifier) const;

    // Return values and unused names, one scan of each function. One scan's lists serve every
    // function in turn (a function is checked whole before the next): a program has thousands
    // of small functions, and lists of their own allocated for every local and return.
    struct FunctionScan
    {
        bool collectNames = false;
        std::vector<std::pair<int, QString>> values; // value returns: line, category
        std::vector<std::pair<const Node *, int>> locals; // declarations in the body, lines
        // Names used in the scan carry this number in NameFacts::usedInScan.
        int stamp = 0;
        std::vector<const Node *> nested;
    };
    FunctionScan functionScan;
    mutable int functionScans = 0;
    // The types of the parameters and locals of the function being scanned, as far as the scan
    // has come: a name's type is the declaration in scope, not the program-wide map where the
    // last declaration of that name in any function wins.
    mutable QHash<QString, QString> scanVariableTypes;
    // Notes the type of a declaration or parameter node in scanVariableTypes.
    void noteScanVariableType(const Node *node) const;
    void markHeaderVariablesUsed(const Node *forEach, const FunctionScan &scan) const;
    bool usedInScan(const QString &name, const FunctionScan &scan) const;
    void checkFunctionsBelow(const Node *root, QStringList *warnings);
    // Checks one function; the functions declared in its body are left, in order, in
    // functionScan.nested until the next function is checked.
    void checkFunction(const Node *function, QStringList *warnings, int context);
    void scanFunction(const Node *node, const Node *parent, bool inBody, FunctionScan *scan,
                      int context) const;
    // Empties the scan for the next function.
    FunctionScan &startFunctionScan(QStringList *warnings);
    // A return with a value, at `line`, with the category of its value.
    void addReturnValue(FunctionScan *scan, const Node *returnNode, int line) const;
    // The checks of a function once its scan is filled.
    void finishFunction(const Node *function, const FunctionScan &scan, QStringList *warnings,
                        int context);

    // What the walk that collects the declarations keeps for the function checks, so that they
    // need not walk every function again: the returns of each function, and the declarations,
    // identifiers and 遍历 of its body, in the order of the walk. A function's own events lie
    // between its first and end event, except the ranges of the functions declared in it.
    // TypeEvent: a declaration outside the function's body, whose type the returns read but
    // which is no local of the function.
    enum ScanEventKind : int { ReturnEvent, LocalEvent, UseEvent, ForEachEvent, TypeEvent };
    struct ScanEvent
    {
        const Node *node;
        int value; // the context line; for a use, the identifier's place in nodeNames
        int kind;
    };
    struct FunctionRecord
    {
        const Node *node;
        const Node *body; // its last block, or null
        int context; // as the function checks see it: the line of the function declaring it
        int firstEvent;
        int endEvent;
        int firstNested = -1; // records of the functions declared in it, in order
        int lastNested = -1;
        int nextSibling = -1; // the next function declared in the same function
    };
    std::vector<FunctionRecord> functionRecords; // every function, in pre-order
    std::vector<ScanEvent> scanEvents;
    // While the declarations are collected: the functions open, innermost last, and whether the
    // walk is in that function's body.
    std::vector<std::pair<int, bool>> openFunctions;
    bool recordUses = false; // unused names are reported: uses and locals are kept
    bool recordingBody = false; // recordUses, in the body of the innermost function open
    // A function without a line declared in another is checked with a context line that the
    // collecting walk does not give its nodes: the functions are then walked again.
    bool recordsUsable = true;
    void recordFunctionNode(const Node *node, int context);
    void enterRecordedBlock(const Node *node, const Node *parent);
    void leaveRecordedNode(const Node *node);
    void checkRecordedFunctions(QStringList *warnings);
    void checkReturns(const Node *function, const QString &name, const FunctionScan &scan,
                      int context);

    // Call arguments and initial values, one node at a time of the shared walk; enterForCalls
    // tells whether to visit the node's children.
    bool enterForCalls(const Node *node, const Node *parent, int context);
    void leaveForCalls(const Node *node);
    void checkCall(const Node *call, const Node *parent, int line);
    void checkMemberCall(const Node *call, const QString &objectClass, const QString &name,
                         int line);
    // `overloads`: the functions of that name, in the order they are written.
    void checkUserFunctionCall(const Node *call, const QString &name,
                               const QList<const Node *> &overloads, int line);
    void checkCommandCall(const Node *call, const StdlibCommandInfo &record, const QString &shown,
                          const QString &name, int line);
    void checkUnknownName(const Node *call, const QString &name, const Node *parent, int line);
    void checkAssignment(const Node *node, int context);
    // Operators, conditional expressions and conditions whose operands the generated program
    // cannot combine (a text compared with a number, a number added to an array ...).
    void checkOperands(const Node *node, const Node *parent, int context);
    std::vector<ChainStep> chainSteps; // checkOperands' own, kept between chains
    // The condition of `owner` (an if, a loop, "? :"), reported on the line of `owner`.
    void checkCondition(const Node *condition, const Node *owner, int context);
    void checkDeclaration(const Node *node, int context);
    QString argumentCategory(const Node *argument) const;

    // How the call check judges an argument for one parameter of a command, read once from the
    // parameter's type and name.
    struct ParameterRule
    {
        enum Expected : quint8 { Unchecked, Integer, Text, Decimal, Logical };
        Expected expected = Unchecked;
        bool alternatives = false; // the type lists alternatives ("整数/文本")
        bool takesEncodingConstant = false; // an encoding constant is accepted as it is
        static ParameterRule of(const SyntaxParameter &parameter);
        QString expectedCategory() const;
    };
    // What the call check reads from one syntax text.
    struct SyntaxInfo
    {
        QList<SyntaxParameter> parameters;
        QVector<ParameterRule> rules; // one per parameter
        QList<int> callbacks;
        bool multiLine = false;
        int minimum = 0;
        int maximum = 0;
        bool variadic = false;
    };
    const SyntaxInfo &syntaxInfo(const QString &syntax);
    const SyntaxInfo &syntaxInfo(const StdlibCommandInfo &record);

    const SemanticCheckServices &services;
    const CatalogueTables &catalogue;
    // Within one run the command tables do not change, so each name and each syntax text is
    // looked up and read once.
    mutable QHash<QString, const StdlibCommandInfo *> commandCache;
    mutable std::deque<StdlibCommandInfo> commandRecords; // stable addresses for the cache
    QHash<QString, SyntaxInfo> syntaxCache;
    QHash<const StdlibCommandInfo *, const SyntaxInfo *> syntaxOfRecord;
    QStringList errors;

    // Tables of the run.
    VarTypesMap varTypes;
    ClassRegistryMap classRegistryCopy; // its keys are the known class names
    QMap<QString, QMap<QString, const Node *>> classMethods;
    QMap<QString, const Node *> classConstructors;
    QHash<QString, QList<const Node *>> userFunctions;
    struct FormTables
    {
        // NFKC form of each trimmed key of classMethods to those keys, in ascending order.
        QHash<QString, QStringList> classKeys;
        // NFKC form of each trimmed key of userFunctions to their nodes, keys in ascending
        // order.
        QHash<QString, QList<const Node *>> userFunctions;
    };
    // Made on first use, once the declarations are collected.
    const FormTables &keysByForm() const;
    mutable std::unique_ptr<FormTables> formTables;
    QMap<QString, QString> controlKinds;
    // Globals in declaration order: name number and line.
    std::vector<std::pair<int, int>> globalDeclarations;
    QSet<QString> duplicatedGlobals; // globals declared more than once
    QSet<QString> treePropertyNames; // properties written in class bodies
    // Where the names of the known-name tables live while the run refers to them.
    QMap<QString, QSet<QString>> windowControls;
    QSet<QString> registryPropertyNames;
    // Case-folded forms that differ from the name, and other names the tree holds no text of.
    mutable std::deque<QString> ownedNames;
    SourceLineMap lineMap;
    QString constantsFile; // cleaned, with "/" separators; empty when the project has none

    // Class of the method the call walk is in (empty outside methods), and those of the methods
    // around it, innermost last (methods nest in classes only, but a class may be declared
    // inside a method's body).
    QString enclosingClass;
    QStringList outerClasses;

    // What the run knows of each name, by its number in `names`: every global, every name of a
    // known-name table and every name a check looked up or declared.
    enum NameFlag : quint8 {
        GlobalName = 1,
        KnownName = 2, // in a table of the undeclared-name check (globals count as known too)
        ProjectConstant = 4, // declared at file scope of the constants file, written "#name"
        UsedGlobal = 8,
    };
    struct NameFacts
    {
        const StdlibCommandInfo *command = nullptr; // the cached look-up; null before it
        const QString *varType = nullptr; // the parser's type of the variable, if any
        int form = -1; // number of the case-folded form; -1 until needed
        int firstGlobalOfForm = -1; // for a folded form: the first global declared in it
        int scopeEntry = -1; // innermost scope entry declaring the name
        int formEntry = -1; // for a folded form: innermost scope entry of a name in it
        int usedInScan = 0; // the FunctionScan::stamp of the last function scan that used it
        quint8 flags = 0;
    };
    // Mutable: the command cache of the const category checks numbers the names it meets.
    mutable NameIndex<NameFacts> names;
    // Every identifier node of the tree with the number of its text, in the order of the walk
    // that collected them; where nodeNameId last found one. A large program's names are then
    // found one after another instead of in one scattered table slot per identifier, and
    // without sorting the nodes (whose addresses follow the parser's memory blocks).
    std::vector<std::pair<const Node *, int>> nodeNames;
    // What collectDeclarations holds in place of the numbers it leaves to numberIdentifiers.
    enum : int { CalleeIdentifier = -2, UsedIdentifier = -3 };
    std::vector<const Node *> forEachNodes; // for the names their headers use
    mutable size_t nodeNameAt = 0;

    // The scopes of the name walk, as entries on one stack: each scope's names, with the lines
    // of their declarations, and (for the suggestion) the first name of each folded form.
    struct ScopeEntry
    {
        int name;
        int previous; // the entry of the same name in an enclosing scope, or -1
        int firstLine; // of its first declaration in this scope
        int declarations; // 0 for a parameter
        const Node *declaration; // the parameter or declaration the scope knows last
    };
    struct FormEntry
    {
        int form;
        int name; // the first name of this form declared in the scope
        int depth; // the scope's nesting depth
        int previous; // the entry of the same form in an enclosing scope, or -1
        int outermost; // the entry of the same form in the outermost scope
    };
    std::vector<ScopeEntry> scopeEntries;
    std::vector<FormEntry> formEntries;
    std::vector<std::pair<int, int>> scopeStarts; // per open scope: its first entries
};

// Finds folded forms for a walk over many names (numberIdentifiers), while each name's entry and
// characters are at hand. A folded form that differs from its name is looked up a few names after
// it was asked for, its table slot read meanwhile: in a program of 200,000 names each such look-up
// waits for memory, and the waits then overlap. finishAll must follow the last ask; foldedFormId
// then finds every form asked for.
class SemanticRun::FormLookahead
{
public:
    explicit FormLookahead(SemanticRun &run);
    // Name `id`, whose text is `text` (which outlives the run); nothing for a name whose form is
    // known or asked for already.
    void ask(int id, const QString &text);
    void finishAll();

private:
    void finishOne();
    static constexpr int askedForm = -2; // NameFacts::form while the look-up is pending
    static constexpr size_t distance = 16;
    struct Pending
    {
        int id = -1;
        quint32 hash = 0;
        QString folded;
    };
    SemanticRun &run;
    Pending ring[distance];
    size_t asked = 0;
    size_t done = 0;
};

template<typename Enter, typename Leave>
void SemanticRun::walk(const Node *root, const Node *parent, int context, Enter &&enter,
                       Leave &&leave) const
{
    // Walks run inside walks (a function scan inside the walk that finds functions): each
    // level keeps its stack for the next walk at that level, as a program has thousands of
    // functions and each walk over one would allocate its stack anew.
    if (walksOpen == walkStacks.size())
        walkStacks.emplace_back();
    std::vector<WalkFrame> &stack = walkStacks[walksOpen++];
    struct Close
    {
        size_t &open;
        ~Close() { --open; }
    } close {walksOpen};
    stack.clear();
    stack.emplace_back(root, parent, context);
    while (!stack.empty()) {
        WalkFrame &top = stack.back();
        if (top.next < 0) {
            if (!top.node) {
                stack.pop_back();
                continue;
            }
            if (int(stack.size()) > maxWalkDepth) {
                noteTooDeep(top.context);
                stack.pop_back();
                continue;
            }
            if (!enter(top.node, top.parent, top.context)) {
                stack.pop_back();
                continue;
            }
            top.next = 0;
            // A parse lays its nodes out in about the order a walk visits them: the memory a few
            // dozen nodes on is read ahead, whatever their links (a guess that costs nothing
            // when wrong: a prefetch never faults).
            __builtin_prefetch(reinterpret_cast<const void *>(quintptr(top.node) + nodesAhead));
            // A large tree does not fit the caches: the children are read a few ahead of their
            // visits, instead of one wait for memory per node. Only a few: a block or program
            // of 200,000 statements would have most of its children leave the caches again
            // before they are visited.
            const int ahead = qMin(top.node->children.size(), childrenAhead);
            for (int i = 0; i < ahead; ++i)
                __builtin_prefetch(top.node->children.at(i));
        }
        if (top.next < top.node->children.size()) {
            const Node *node = top.node;
            if (top.next + childrenAhead < node->children.size())
                __builtin_prefetch(node->children.at(top.next + childrenAhead));
            const Node *child = node->children.at(top.next++);
            const int here = contextLine(node, top.context);
            stack.emplace_back(child, node, here); // `top` is not used after this
        } else {
            leave(top.node);
            stack.pop_back();
        }
    }
}

} // namespace Semantic
