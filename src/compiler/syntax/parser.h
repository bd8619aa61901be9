#pragma once

// The Z++ parser: a recursive-descent parser over the lexer's token list. It builds the syntax
// tree (Parser::ASTNode), keeps the class registry (library classes and the user's classes) and
// the variable-type map, and collects syntax errors as Chinese messages (or, on request, plain
// English ones). Parsing never stops at an error: each construct reports, recovers and goes on.
//
// A Parser is used by one thread at a time (the build worker thread); hand the maps to other
// threads by copy once a parse has finished.

#include "lexer.h"
#include "syntaxtreestorage.h"
#include "textindex.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class Parser
{
public:
    // Node kinds. The numbers are fixed and compared by every reader of the tree.
    //
    // Child order of each kind. Children are never null, but a part that could not be parsed is
    // simply absent, so readers identify children by kind as well as by position; use
    // ASTNode::child(i), which returns nullptr past the end. Lines are 0 where noted.
    enum NodeType {
        // Program root (line 0): file-scope items in source order: declarations (1), functions
        // (2), classes (3), expression statements (15) for file-scope assignments.
        NodeProgram = 0,
        // Declaration; four forms told apart by attributes:
        //  - variable: text name, `varType` C++ type text ("auto", "intptr_t", "double",
        //    "float", "wstring", "bool", "ZQ_Array2D", "ZQ_Array3D", "ZQ_ByteArray", "ZQ_Any");
        //    children: [initial value]. Line of the name.
        //  - array: text name, `varType` "array" / "ZQ_Array2D" / "ZQ_Array3D", `dimensions`
        //    (bracket pairs, may be "0"), optional `lengthHint`; children: [initial value].
        //    Line of 数组.
        //  - class instance: text variable name (empty when missing), `className` registry key,
        //    `isClassInstance` "true", `cppClass` when known; children: [initial value].
        //    Line and column of the class name (the only kind with a column).
        //  - class property: text name, `classProperty` "true", `varType`, optional
        //    `arrayMaxLen`; children: [default value]. Line 0.
        NodeDeclaration = 1,
        // Function or method: text name (dotted parts joined by "."), `returnType`; methods
        // also `classMethod` "true" and `className`. Children: parameters (NodeIdentifier with
        // `paramType`, optional `hasDefault` + the default as only child, `isOptional`,
        // `isReference`; line 0) in order, then the body block when parsed.
        NodeFunction = 2,
        // User class: text the name as written; children: properties (1) and methods (2) in
        // source order. Line of the first token after "{".
        NodeClass = 3,
        // Block: children the statements in order; `isElse` "true" on an if's else part.
        NodeBlock = 4,
        // If: [condition], then-block (always), one NodeIf per else-if part (children
        // [condition], block; line 0), then [else block with `isElse`].
        NodeIf = 5,
        // Switch: [selector], then NodeCase / NodeDefault nodes in order (a label that could
        // not be read leaves a NodeProgram node with empty text).
        NodeSwitch = 6,
        // Case: text the label, `literalType` when known; children: [body block].
        NodeCase = 7,
        // Default case (默认 or the string label "#"): children: [body block].
        NodeDefault = 8,
        // While (line 0): [condition], body block.
        NodeWhile = 9,
        // Loop; `loopType` fixes the children, every expression present only when parsed, the
        // body block always last:
        //  - "c_style":    [init (declaration or expression)], [condition], [step], body
        //  - "count":      [count], body
        //  - "while_cond": [condition], [second expression], body
        //  - "count_var":  [counter variable], [count], body   -- 循环 (i, 10): child(0) is the
        //                  variable i, child(1) the count 10, in the order written
        //  - "range":      [variable], [start], [end], body
        //  - "range_step": [variable], [start], [end], [step], body
        NodeLoop = 10,
        // For-each: `indexVar`, `elementVar` (absent when missing); children: [collection],
        // [body block] (absent when the header was incomplete).
        NodeForEach = 11,
        // Return: [value].
        NodeReturn = 12,
        // Break, continue (line 0): no children.
        NodeBreak = 13,
        NodeContinue = 14,
        // Expression statement: the expression as only child. Line of its first token.
        NodeExpressionStatement = 15,
        // Binary operation (line 0): text "||" "&&" "==" "!=" "<" ">" "<=" ">=" "+" "-" "*" "/"
        // "%"; children: left, right. All group to the left.
        NodeBinary = 16,
        // Prefix "-", "!" or "非" (operand), or postfix "++" / "--" with `postfix` "true".
        NodeUnary = 17,
        // Conditional "?:" (line 0): condition, value when true, value when false.
        NodeConditional = 18,
        // Call: callee, then the arguments in order; an empty argument is a NodeLiteral with
        // empty text, `literalType` "empty" and `isEmpty` "true". Line of the callee.
        NodeCall = 19,
        // Member access: text the member name (may be empty); child: the object. Optional
        // `className`, and for registered classes `isClassMethod` + `cppMethod` or
        // `isClassProperty` + `cppGetter`. Line of the object.
        NodeMember = 20,
        // Index (line 0): indexed expression, [index].
        NodeIndex = 21,
        // Assignment (line 0): text "=" "+=" "-=" "*=" "/="; children target, [value]. Groups to
        // the right.
        NodeAssignment = 22,
        // Identifier or parameter: text the name; `callbackRef` "true" for "&name". Type words
        // used as names have line 0.
        NodeIdentifier = 23,
        // Literal (line 0): text the value, `literalType` "int" "double" "string" "bool" "empty".
        NodeLiteral = 24,
        // Array or brace literal (line 0): the elements; `braceLiteral` "true" for braces,
        // `dimensions` on literals read for arrays of two or more dimensions.
        NodeArrayLiteral = 25
    };

    class ASTNode
    {
    public:
        ASTNode();
        ASTNode(int nodeType, const QString &nodeText = QString(), int nodeLine = 0);
        // Destroys the whole subtree without recursion, so a deep tree cannot overflow the
        // stack.
        ~ASTNode();
        ASTNode(const ASTNode &) = delete;
        ASTNode &operator=(const ASTNode &) = delete;

        // Deletes a node together with its subtree; null is allowed.
        static void deleteNode(ASTNode *node);

        // Nodes made by Parser::parse come from one memory arena per parse, which the root of
        // that parse owns and releases, in one step, when it is deleted; every other node (made
        // by hand, by tests, by the translator) is an ordinary heap node. Both kinds may be mixed
        // in one tree and are deleted the same way. A parser-made node must not outlive the
        // root of its parse. The children and attributes of a node keep their elements where
        // the node itself lives.
        static void *operator new(std::size_t size);
        static void operator delete(void *memory) noexcept;
        using Arena = SyntaxTreeStorage::Arena;

        // The i-th child, or nullptr when i is out of range. Use it instead of children[i].
        ASTNode *child(int i) const
        {
            return i >= 0 && i < children.size() ? children.at(i) : nullptr;
        }
        // An attribute's value, empty when absent.
        QString attribute(const QString &key) const { return attributes.value(key); }
        bool hasFlag(const QString &key) const
        {
            return attributes.value(key) == QLatin1String("true");
        }

        // The fields every walk reads (type, line, the child list) come first, within one
        // cache line of the node's start: a large tree is read from memory, node by node. With
        // the word before it that says where it lives, a node of a parse fills one 64-byte slot.
        int type = NodeProgram;
        int line = 0;
        int column = 0;

    private:
        friend class Parser;
        bool ownsArena = false; // the root of a parse: its arena goes with it

    public:
        QString text;
        // A list of child pointers and a map of texts in key order, with the interface of
        // QList<ASTNode *> and QMap<QString, QString> that readers use (syntaxtreestorage.h).
        SyntaxTreeStorage::NodeList<ASTNode> children;
        SyntaxTreeStorage::AttributeMap attributes;

    private:
        void deleteChildren();
        void releaseArenaTree();
        static void deleteSubtree(ASTNode *top);
    };

    // One member of a class.
    struct MemberInfo
    {
        QString name; // Z++ member name
        QString cppName; // C++ method / getter (library classes) or the member name (user classes)
        QString type; // value type of a property, result type of a method
    };

    // One class of the registry.
    struct ClassInfo
    {
        QString name; // Z++ name as written (also the registry key)
        QString cppName; // C++ type name; user classes: "ZQ_User_" + name without 类 + "_t"
        QMap<QString, MemberInfo> methods;
        QMap<QString, MemberInfo> properties;
    };

    // The deepest nesting accepted. One counter covers parenthesised and bracketed
    // expressions, prefix chains (- - x), assignments and conditionals nested in one another,
    // blocks, unbraced statement bodies (如果 (a) 如果 (b) ..., 否则 如果 ...) and functions or
    // classes declared inside bodies; the body of a function or method is level 0. Beyond it
    // the message "表达式或语句嵌套过深，请简化代码" is reported once and the too-deep part is
    // stepped over, so no source can exhaust the stack.
    static constexpr int maxNestingDepth = 512;

    Parser();
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    // Parses a token list (which must end with the end token; one is added when it does not)
    // and returns the root, never null; the caller owns it (delete it, or ASTNode::deleteNode).
    // Each parse starts with an empty error list and an empty variable-type map, and the user
    // classes of the registry are rebuilt: by the pre-scans run since the previous parse
    // (preScanClasses), or else from scratch. The library classes are always present. The parse
    // service performs its parses through this function.
    ASTNode *parse(const Lexer::TokenList &tokens);

    // Registers the user classes declared in another token list (for instance a source file of
    // the project folder) before the next parse; the parser's own cursor is kept. The first
    // pre-scan after a parse drops the user classes of the previous build, later ones add to
    // them, so a build's pre-scans together with its parse make up the registry of that build.
    void preScanClasses(const Lexer::TokenList &tokens);

    // The messages of the last parse, in the order reported.
    QStringList errorList() const { return errors; }
    void setFriendlyErrors(bool enabled) { friendlyErrors = enabled; }
    bool friendlyErrorsEnabled() const { return friendlyErrors; }

    // Writing through this reference is allowed between parses.
    QMap<QString, ClassInfo> &classRegistry()
    {
        indexesValid = false;
        return registry;
    }
    const QMap<QString, ClassInfo> &classRegistry() const { return registry; }
    QMap<QString, QString> &varTypes() { return variableTypes; }
    const QMap<QString, QString> &varTypes() const { return variableTypes; }

    // The registry key a class name denotes (exact, then by NFKC form), or an empty text.
    QString resolveClassName(const QString &name) const;
    bool isClassName(const QString &name) const { return !resolveClassName(name).isEmpty(); }
    // Drops every user class, leaving the library classes exactly as a new parser has them, so
    // that classes deleted from a project do not outlive it.
    void resetUserClasses();

private:
    // Cursor
    const Lexer::Token &currentToken() const
    {
        return pos >= 0 && pos < tokens.size() ? tokens.at(pos) : endToken;
    }
    const Lexer::Token &peekToken(int offset) const;
    int currentType() const { return currentToken().type; }
    void advance();
    bool match(int type);
    bool expect(int type, const QString &message);
    void reportError(const QString &message, int line = -1);
    void addRawError(const QString &message) { errors.append(message); }

    // Nesting guard shared by expressions, prefix chains, blocks and nested statements.
    bool enterNesting();
    void leaveNesting() { --depth; }
    void skipNestedRegion();

    // Program level
    ASTNode *parseProgram();
    ASTNode *parseTopLevelDeclaration();
    void skipToNextDeclaration();

    // Declarations
    QList<ASTNode *> parseVariableDeclaration(bool severalAllowed);
    ASTNode *parseDeclarationStatement();
    ASTNode *parseArrayDeclaration();
    ASTNode *parseClassInstanceDeclaration();

    // Functions and classes
    ASTNode *parseFunctionDeclaration();
    ASTNode *parseClassDeclaration();
    QStringList recordClassTypedParameters(const ASTNode *function);
    void removeVarTypes(const QStringList &names);

    // Statements
    ASTNode *parseStatement();
    // Function and method bodies are not counted themselves (their statements start at the
    // top level); a function or class declared inside a body is counted where it is met.
    ASTNode *parseBlock(bool counted = true);
    ASTNode *parseNestedDeclaration(ASTNode *(Parser::*parseRoutine)());
    ASTNode *parseBlockOrStatement();
    ASTNode *parseIf();
    ASTNode *parseSwitch();
    ASTNode *parseWhile();
    ASTNode *parseLoop();
    ASTNode *parseForEach();
    ASTNode *parseReturn();
    ASTNode *parseExpressionStatement();
    ASTNode *parseBreakOrContinue(int nodeType);
    void checkCondition(const ASTNode *condition);
    bool loopHeaderIsCStyle();
    void buildParenMatches();

public:
    static bool isComparisonOrLogical(const ASTNode *node);
    static bool containsAssignment(const ASTNode *node);

private:
    // Expressions
    ASTNode *parseExpression();
    ASTNode *parseAssignment();
    ASTNode *parseTernary();
    ASTNode *parseLogicalOr();
    ASTNode *parseLogicalAnd();
    ASTNode *parseEquality();
    ASTNode *parseComparison();
    ASTNode *parseAdditive();
    ASTNode *parseMultiplicative();
    ASTNode *parseUnary();
    ASTNode *parsePostfix();
    ASTNode *parsePrimary();
    ASTNode *parseSimpleArrayLiteral();
    ASTNode *parseArrayLiteral(int dimensions);
    ASTNode *parseBraceLiteral();
    void annotateMemberAccess(ASTNode *member, bool isCall);

    // Class registry and pre-scan
    // While it lives, a parse or pre-scan runs: the registry is written by the parser alone, and
    // the indexes are made afresh from it first (the registry may have been written through
    // classRegistry() at any time before).
    struct PrivateRegistryScope
    {
        explicit PrivateRegistryScope(Parser &owner)
            : parser(owner)
        {
            parser.indexesValid = false;
            parser.registryPrivate = true;
            // Unshared from here on (a copy taken before stays as it is), so that the entries
            // the key index points at keep their places until the scope ends.
            parser.registry.detach();
        }
        ~PrivateRegistryScope() { parser.registryPrivate = false; }
        PrivateRegistryScope(const PrivateRegistryScope &) = delete;
        PrivateRegistryScope &operator=(const PrivateRegistryScope &) = delete;
        Parser &parser;
    };
    void registerLibraryClasses();
    void storeClass(const QString &key, const ClassInfo &info);
    // Starts the user classes of a new build (see userClassesStale), keeping the last build's
    // registry aside until the parse ends.
    void startNewBuild();
    const ClassInfo *previousEntry(const QString &key);
    // The registry entry of a key, or null; through the key index while a parse or pre-scan
    // runs, so that look-ups do not grow with the number of classes.
    const ClassInfo *findClass(const QString &key) const;
    // The C++ name of a registered key, empty when there is none.
    QString classCppName(const QString &key) const
    {
        const ClassInfo *info = findClass(key);
        return info ? info->cppName : QString();
    }
    void rebuildIndexes() const;
    QString classKeyForCppName(const QString &cppName) const;
    void collectUserClasses();
    bool readClassHeader(int &index, QString &name);
    QString registerUserClassStub(const QString &name);
    QString readMemberType(int &index) const;
    void skipMemberTail(int &index) const;
    void skipBalancedBlock(int &index) const;

    Lexer::TokenList tokens;
    int pos = 0;
    Lexer::Token endToken;
    QStringList errors;
    bool friendlyErrors = true;
    int depth = 0;
    QMap<QString, QString> variableTypes;
    // The variable types while a parse runs, in a hash (a large program declares thousands of
    // names); variableTypes receives them, in key order, when the parse ends.
    QHash<QString, QString> parseVarTypes;
    QMap<QString, ClassInfo> registry;

    // Look-up indexes over the registry keys, kept up to date by storeClass() and rebuilt after
    // outside writes: NFKC form of a key -> first key in key order with that form, and C++ name
    // -> first key in key order with that C++ name. They keep class look-ups at every statement
    // start independent of the number of classes. Flat tables, filled again on every build
    // without allocating.
    mutable TextIndex<QString> nfkcIndex;
    mutable TextIndex<QString> cppNameIndex;
    // Every registry key with its entry. It answers for the registry only while a parse or
    // pre-scan runs (registryPrivate): nothing outside the parser can write to the registry
    // then, the registry is unshared (its entries stay where they are), and each of them starts
    // with fresh indexes.
    mutable TextIndex<const ClassInfo *> keyIndex;
    // True while every key is its own NFKC form, as names of ASCII and ideographs are: a name of
    // that kind that is no key then has no key of its form either.
    mutable bool keysAreOwnForms = true;
    mutable bool indexesValid = false;
    bool registryPrivate = false;

    // True once a parse has finished: the next pre-scan or parse starts the user classes anew.
    bool userClassesStale = false;
    // The registry of the previous build while the next one is made, and its keys once needed:
    // a class stored with the very entry it had then takes that entry (shared), so that a build
    // of an unchanged program neither frees the old entries one by one nor keeps new copies of
    // them. Dropped when the parse ends.
    QMap<QString, ClassInfo> previousRegistry;
    TextIndex<const ClassInfo *> previousIndex;
    bool previousIndexBuilt = false;
    // Token index of the ")" matching each "(" (or -1), built on the first loop header of a
    // parse with a group inside, so that telling loop forms apart stays linear on hostile input.
    QVector<int> parenMatch;
    bool parenMatchBuilt = false;
    // Set by the pre-scan when a header search reached the end without "{": later headers of the
    // same walk fail at once.
    int headerSearchFailedFrom = -1;
};

// Class name (as written) to class entry; starts with the eleven library classes.
using ClassRegistryMap = QMap<QString, Parser::ClassInfo>;
// Variable or parameter name to type text (C++ type text, or a class-registry key).
using VarTypesMap = QMap<QString, QString>;

// The member key of a class that a member name denotes (exact or NFC form, methods before
// properties; then NFKC forms, methods before properties), or an empty text.
QString resolveClassMemberName(const Parser::ClassInfo &info, const QString &memberName);

// Registers Parser::ASTNode*, ClassRegistryMap and VarTypesMap with the meta-type system
// (idempotent; the Parser constructor calls it).
void registerParserMetaTypes();

Q_DECLARE_METATYPE(Parser::ASTNode *)
Q_DECLARE_METATYPE(Parser::MemberInfo)
Q_DECLARE_METATYPE(Parser::ClassInfo)
