// Parser core: node ownership, cursor, error reporting, the program loop and file-scope
// dispatch. The grammar of declarations, statements, expressions and the class registry live in
// the parser_*.cpp files beside this one.

#include "parser.h"
#include "parser_helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

using namespace ParserHelpers;

// ---- Node memory ----

namespace {

// Put before every node: which arena the node lives in (null for a heap node) and, in the lowest
// bit, whether an arena node has been destroyed already. Eight bytes: nodes need no more than
// pointer alignment.
struct NodeHeader
{
    std::uintptr_t word;

    Parser::ASTNode::Arena *arena() const
    {
        return reinterpret_cast<Parser::ASTNode::Arena *>(word & ~std::uintptr_t(1));
    }
    bool destroyed() const { return word & 1; }
    void markDestroyed() { word |= 1; }
};
static_assert(sizeof(NodeHeader) == 8, "node header is one word");
static_assert(alignof(Parser::ASTNode) <= alignof(NodeHeader), "nodes need pointer alignment");
// With its header a node of a parse is one cache line (the arena's node blocks start on one).
static_assert(sizeof(NodeHeader) + sizeof(Parser::ASTNode) == 64, "a node slot is 64 bytes");

NodeHeader *headerOf(const Parser::ASTNode *node)
{
    return reinterpret_cast<NodeHeader *>(const_cast<Parser::ASTNode *>(node)) - 1;
}

// A node of an arena whose tree is being freed: that release destroys it, nothing else may.
bool leftToItsRelease(const Parser::ASTNode *node)
{
    const Parser::ASTNode::Arena *arena = headerOf(node)->arena();
    return arena && arena->isReleasing();
}

// The arena whose root has just been destroyed: operator delete of that root frees it.
thread_local Parser::ASTNode::Arena *releasingArena = nullptr;

} // namespace

// A node made by operator new while a parse runs comes from that parse's arena (see below), and
// so do the elements of its containers while the parse runs.
Parser::ASTNode::ASTNode()
    : children(Arena::current)
    , attributes(Arena::current)
{
}

Parser::ASTNode::ASTNode(int nodeType, const QString &nodeText, int nodeLine)
    : type(nodeType)
    , line(nodeLine)
    , text(nodeText)
    , children(Arena::current)
    , attributes(Arena::current)
{
}

void *Parser::ASTNode::operator new(std::size_t size)
{
    Arena *arena = Arena::current;
    void *memory = arena ? arena->allocateNode(sizeof(NodeHeader) + size) : nullptr;
    if (!memory) {
        arena = nullptr;
        memory = ::operator new(sizeof(NodeHeader) + size);
    }
    auto *header = new (memory) NodeHeader {reinterpret_cast<std::uintptr_t>(arena)};
    return header + 1;
}

void Parser::ASTNode::operator delete(void *memory) noexcept
{
    if (!memory)
        return;
    NodeHeader *header = static_cast<NodeHeader *>(memory) - 1;
    Arena *arena = header->arena();
    if (!arena) {
        ::operator delete(header);
        return;
    }
    // An arena node's memory goes with its arena; the root's own deletion releases the arena,
    // the root included (its destructor has already run).
    header->markDestroyed();
    if (arena == releasingArena) {
        releasingArena = nullptr;
        delete arena;
    }
}

Parser::ASTNode::~ASTNode()
{
    if (ownsArena)
        releaseArenaTree();
    else
        deleteChildren();
}

// The root of a parse: every node of its arena is visited in memory order instead of following
// the tree (a large tree's nodes are far apart in the order of a walk), whether it is still in
// the tree or was detached and not deleted. Their memory goes with the arena: only what their
// members hold is released, and nothing is written to them. A list that took nodes after the
// parse may hold nodes from elsewhere (hand-made, or of another parse): those are deleted with
// their subtrees, except for nodes of this arena, which this visit destroys.
void Parser::ASTNode::releaseArenaTree()
{
    Arena *arena = headerOf(this)->arena();
    arena->startRelease();
    if (children.addedOutsideParse()) {
        for (ASTNode *child : qAsConst(children))
            deleteSubtree(child);
    }
    children.clear();
    arena->forEachNode([this](void *slot) {
        auto *header = static_cast<NodeHeader *>(slot);
        auto *node = reinterpret_cast<ASTNode *>(header + 1);
        if (header->destroyed() || node == this)
            return;
        if (node->children.addedOutsideParse()) {
            for (ASTNode *child : qAsConst(node->children))
                deleteSubtree(child);
        }
        node->text.~QString();
        node->children.~NodeList();
        node->attributes.~AttributeMap();
    });
    releasingArena = arena;
}

void Parser::ASTNode::deleteChildren()
{
    for (ASTNode *child : qAsConst(children))
        deleteSubtree(child);
    children.clear();
}

// Deletes a node with its subtree, passing over the nodes of arenas being released (see
// leftToItsRelease). Post-order walk with an explicit stack of (node, next child) frames, so that
// a hostile source (thousands of nested blocks or operators) cannot overflow the worker thread's
// stack. Leaves are freed at once; the stack only grows with the depth of the tree. The root of
// another parse frees its own tree.
void Parser::ASTNode::deleteSubtree(ASTNode *top)
{
    struct Frame
    {
        ASTNode *node;
        int next;
    };
    std::vector<Frame> stack;
    const auto visit = [&stack](ASTNode *node) {
        if (!node || leftToItsRelease(node))
            return; // a hand-built tree may hold null entries
        if (node->children.isEmpty() || node->ownsArena)
            delete node;
        else
            stack.push_back({node, 0});
    };
    visit(top);
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next < frame.node->children.size()) {
            visit(frame.node->children.at(frame.next++));
            continue;
        }
        ASTNode *done = frame.node;
        stack.pop_back();
        done->children.clear();
        delete done;
    }
}

void Parser::ASTNode::deleteNode(ASTNode *node)
{
    delete node;
}

void registerParserMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<Parser::ASTNode *>("Parser::ASTNode*");
        qRegisterMetaType<Parser::MemberInfo>("Parser::MemberInfo");
        qRegisterMetaType<Parser::ClassInfo>("Parser::ClassInfo");
        qRegisterMetaType<ClassRegistryMap>("ClassRegistryMap");
        qRegisterMetaType<VarTypesMap>("VarTypesMap");
        return true;
    }();
    Q_UNUSED(registered)
}

Parser::Parser()
{
    registerParserMetaTypes();
    Lexer::registerMetaTypes();
    endToken.type = Lexer::EndOfInput;
    registerLibraryClasses();
}

Parser::~Parser() = default;

Parser::ASTNode *Parser::parse(const Lexer::TokenList &list)
{
    tokens = list;
    if (tokens.isEmpty() || tokens.constLast().type != Lexer::EndOfInput) {
        Lexer::Token end;
        end.type = Lexer::EndOfInput;
        if (!tokens.isEmpty()) {
            end.line = tokens.constLast().line;
            end.column = tokens.constLast().column + tokens.constLast().text.size();
        }
        tokens.append(end);
    }
    pos = 0;
    depth = 0;
    errors.clear();
    // A previous build's variables must not leak into this one.
    variableTypes.clear();
    parseVarTypes.clear();
    parenMatch.clear();
    parenMatchBuilt = false;
    if (userClassesStale)
        startNewBuild();
    const PrivateRegistryScope registryScope(*this);
    collectUserClasses();
    pos = 0;
    auto *arena = new ASTNode::Arena;
    ASTNode *root = nullptr;
    {
        // The nodes of this parse come from its arena, also when an allocation fails midway.
        struct Scope
        {
            ASTNode::Arena *outer = ASTNode::Arena::current;
            explicit Scope(ASTNode::Arena *arena) { ASTNode::Arena::current = arena; }
            ~Scope() { ASTNode::Arena::current = outer; }
        } scope(arena);
        root = parseProgram();
    }
    root->ownsArena = true;
    std::vector<std::pair<QString, QString>> types;
    types.reserve(std::size_t(parseVarTypes.size()));
    for (auto it = parseVarTypes.cbegin(); it != parseVarTypes.cend(); ++it)
        types.emplace_back(it.key(), it.value());
    std::sort(types.begin(), types.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &type : types)
        variableTypes.insert(variableTypes.cend(), type.first, type.second);
    parseVarTypes.clear();
    userClassesStale = true;
    previousRegistry = ClassRegistryMap();
    previousIndex.clear();
    previousIndexBuilt = false;
    // Dropped, not cleared: clear() would first detach from the caller's list, copying every
    // token only to destroy the copies.
    tokens = Lexer::TokenList();
    parenMatch.clear();
    parenMatchBuilt = false;
    pos = 0;
    return root;
}

// ---- Cursor ----

const Lexer::Token &Parser::peekToken(int offset) const
{
    const int index = pos + offset;
    return index >= 0 && index < tokens.size() ? tokens.at(index) : endToken;
}

void Parser::advance()
{
    if (pos < tokens.size())
        ++pos;
}

bool Parser::match(int type)
{
    if (currentType() != type)
        return false;
    advance();
    return true;
}

bool Parser::expect(int type, const QString &message)
{
    if (currentType() == type) {
        advance();
        return true;
    }
    reportError(message);
    return false;
}

namespace {

struct FriendlyMessage
{
    QString key;
    QString head;
    QString hint;
};

const QVector<FriendlyMessage> &friendlyMessages()
{
    static const QVector<FriendlyMessage> table = {
        {QStringLiteral("期望 '('"), QStringLiteral("语法错误 - 缺少左括号 '('"),
         QStringLiteral("💡 提示：函数调用、条件语句和循环语句需要使用括号")},
        {QStringLiteral("期望 ')'"), QStringLiteral("语法错误 - 缺少右括号 ')'"),
         QStringLiteral("💡 提示：请检查括号是否配对")},
        {QStringLiteral("期望 '{'"), QStringLiteral("语法错误 - 缺少左花括号 '{'"),
         QStringLiteral("💡 提示：代码块（如函数体、条件分支）需要用花括号包围")},
        {QStringLiteral("期望 '}'"), QStringLiteral("语法错误 - 缺少右花括号 '}'"),
         QStringLiteral("💡 提示：请检查花括号是否配对")},
        {QStringLiteral("期望 '['"), QStringLiteral("语法错误 - 缺少左方括号 '['"),
         QStringLiteral("💡 提示：数组定义和访问需要使用方括号")},
        {QStringLiteral("期望 ']'"), QStringLiteral("语法错误 - 缺少右方括号 ']'"),
         QStringLiteral("💡 提示：请检查方括号是否配对")},
        {QStringLiteral("期望 ';'"), QStringLiteral("语法错误 - 缺少分号 ';'"),
         QStringLiteral("💡 提示：计次循环语句的各部分需要用分号分隔")},
        {QStringLiteral("期望 ','"), QStringLiteral("语法错误 - 缺少逗号 ','"),
         QStringLiteral("💡 提示：多个参数或数组元素之间需要用逗号分隔")},
        {QStringLiteral("期望索引变量名"), QStringLiteral("语法错误 - 遍历语句缺少索引变量"),
         QStringLiteral("💡 正确格式：遍历(数组名, 索引变量, 元素变量) { ... }")},
        {QStringLiteral("期望元素变量名"), QStringLiteral("语法错误 - 遍历语句缺少元素变量"),
         QStringLiteral("💡 正确格式：遍历(数组名, 索引变量, 元素变量) { ... }")},
        {QStringLiteral("期望数组名"), QStringLiteral("语法错误 - 期望数组变量名"),
         QStringLiteral("💡 提示：数组初始化格式为 数组 名称[] = [元素1, 元素2, ...]")},
        {QStringLiteral("期望参数名"), QStringLiteral("语法错误 - 函数参数格式错误"),
         QStringLiteral("💡 正确格式：函数 名称(类型 参数名, 类型 参数名) { ... }")},
        {QStringLiteral("无法解析表达式"), QStringLiteral("语法错误 - 无法识别的语句或表达式"),
         QStringLiteral("💡 提示：请检查语句是否符合Z++语法规则")},
    };
    return table;
}

} // namespace

void Parser::reportError(const QString &message, int line)
{
    const Lexer::Token &token = currentToken();
    if (!friendlyErrors) {
        const QString near = token.text.isEmpty() ? QStringLiteral("EOF") : token.text;
        errors.append(QStringLiteral("Line ") + QString::number(token.line) + QStringLiteral(": ")
                      + message + QStringLiteral(" (near '") + near + QStringLiteral("')"));
        return;
    }
    if (line < 0)
        line = token.line;
    const QString near = token.text.isEmpty() ? QStringLiteral("文件末尾") : token.text;
    QString head = message;
    QString hint;
    for (const FriendlyMessage &entry : friendlyMessages()) {
        if (message.contains(entry.key)) {
            head = entry.head;
            hint = entry.hint;
            break;
        }
    }
    QString text = QStringLiteral("第 ") + QString::number(line) + QStringLiteral(" 行：") + head
        + QStringLiteral("\n  └─ 在 \"") + near + QStringLiteral("\" 附近");
    if (!hint.isEmpty())
        text += QStringLiteral("\n  ") + hint;
    errors.append(text);
}

// ---- Nesting guard ----

bool Parser::enterNesting()
{
    if (++depth <= maxNestingDepth)
        return true;
    --depth;
    reportError(QStringLiteral("表达式或语句嵌套过深，请简化代码"));
    // Step over the too-deep part in one go: the enclosing levels then find their own closing
    // brackets and unwind with this single message instead of one message per level.
    skipNestedRegion();
    return false;
}

namespace {
inline bool isOpener(int type)
{
    return type == Lexer::LeftParen || type == Lexer::LeftBracket || type == Lexer::LeftBrace;
}
inline bool isCloser(int type)
{
    return type == Lexer::RightParen || type == Lexer::RightBracket || type == Lexer::RightBrace;
}
} // namespace

void Parser::skipNestedRegion()
{
    // Started on an opening bracket: skip that bracketed group. Otherwise skip up to (not
    // including) the closing bracket of the enclosing group, or to the end.
    const bool groupOnly = isOpener(currentType());
    int level = 0;
    while (currentType() != Lexer::EndOfInput) {
        const int type = currentType();
        if (isOpener(type)) {
            ++level;
        } else if (isCloser(type)) {
            if (level == 0)
                return;
            --level;
            if (level == 0 && groupOnly) {
                advance();
                return;
            }
        }
        advance();
    }
}

// ---- Program level ----

namespace {
// 全局 is no keyword: the parser recognises the global marker by its text.
const QString &globalMarker()
{
    static const QString marker = QStringLiteral("全局");
    return marker;
}
} // namespace

Parser::ASTNode *Parser::parseProgram()
{
    auto *root = new ASTNode(NodeProgram);
    int previousStart = -1;
    for (;;) {
        if (currentType() == Lexer::EndOfInput)
            return root;
        if (pos == previousStart) {
            // The previous iteration consumed nothing: step over one token so parsing always
            // makes progress.
            advance();
            continue;
        }
        previousStart = pos;
        if (isDeclarationTypeWord(currentType())) {
            const QList<ASTNode *> declared = parseVariableDeclaration(true);
            if (!declared.isEmpty()) {
                root->children.append(declared);
                continue;
            }
        }
        if (ASTNode *item = parseTopLevelDeclaration())
            root->children.append(item);
        else
            skipToNextDeclaration();
    }
}

Parser::ASTNode *Parser::parseTopLevelDeclaration()
{
    const Lexer::Token &token = currentToken();
    const int type = token.type;

    if (type == Lexer::Identifier && token.text == globalMarker()) {
        advance();
        const Lexer::Token &next = currentToken();
        if (isDeclarationTypeWord(next.type))
            return parseDeclarationStatement();
        if (next.type == Lexer::TypeArray)
            return parseArrayDeclaration();
        if (next.type == Lexer::Identifier && isClassName(next.text))
            return parseClassInstanceDeclaration();
        if (next.type == Lexer::Identifier)
            reportError(QStringLiteral("“全局” 后应为变量声明或类实例声明（如：全局 整数 计数 / "
                                       "全局 定时器类 时钟）"));
        else
            reportError(QStringLiteral("“全局” 后应为变量声明或类实例声明"));
        return nullptr;
    }
    if (isDeclarationTypeWord(type))
        return parseDeclarationStatement();
    switch (type) {
    case Lexer::TypeArray:
        return parseArrayDeclaration();
    case Lexer::KeywordFunction:
        return parseFunctionDeclaration();
    case Lexer::KeywordClass:
        return parseClassDeclaration();
    case Lexer::Identifier:
        if (isClassName(token.text))
            return parseClassInstanceDeclaration();
        if (isAssignmentOperator(peekToken(1).type))
            return parseExpressionStatement();
        reportError(
            QStringLiteral("文件作用域只允许声明（变量、函数、类实例等），不允许可执行语句。"
                           "请将 \"%1\" 等语句移到函数体内。")
                .arg(token.text));
        return nullptr;
    case Lexer::KeywordIf:
    case Lexer::KeywordSwitch:
    case Lexer::KeywordWhile:
    case Lexer::KeywordLoop:
    case Lexer::KeywordForEach:
        reportError(QStringLiteral("文件作用域不允许流程控制语句，请将 \"%1\" 移到函数体内。")
                        .arg(token.text));
        return nullptr;
    case Lexer::KeywordBreak:
    case Lexer::KeywordContinue:
    case Lexer::KeywordReturn:
        reportError(
            QStringLiteral("文件作用域不允许 \"%1\"，请将语句移到函数体内。").arg(token.text));
        return nullptr;
    case Lexer::LeftBrace:
        reportError(QStringLiteral("文件作用域不允许裸代码块 { }，请将代码放在函数体内。"));
        return nullptr;
    default:
        reportError(QStringLiteral("文件作用域只允许声明，不允许可执行语句（如赋值、函数调用等）。"
                                   "请将语句移到函数体内。当前 token: \"%1\"")
                        .arg(token.text.isEmpty() ? QStringLiteral("文件末尾") : token.text));
        return nullptr;
    }
}

void Parser::skipToNextDeclaration()
{
    for (;;) {
        const Lexer::Token &token = currentToken();
        switch (token.type) {
        case Lexer::EndOfInput:
        case Lexer::TypeVariable:
        case Lexer::TypeInteger:
        case Lexer::TypeDecimal:
        case Lexer::TypeFloat:
        case Lexer::TypeText:
        case Lexer::TypeBool:
        case Lexer::TypeArray:
        case Lexer::TypeBytes:
        case Lexer::KeywordIf:
        case Lexer::KeywordWhile:
        case Lexer::KeywordLoop:
        case Lexer::KeywordFunction:
        case Lexer::KeywordReturn:
        case Lexer::KeywordClass:
        case Lexer::KeywordProperty:
        case Lexer::KeywordMethod:
        case Lexer::RightBrace:
            return;
        case Lexer::Identifier:
            if (token.text == globalMarker())
                return;
            break;
        default:
            break;
        }
        advance();
    }
}
