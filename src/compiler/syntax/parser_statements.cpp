// Statements inside function and method bodies: blocks, declarations, 如果 / 否则如果 / 否则,
// 选择, 当, the six 循环 forms, 遍历, 返回, 跳出, 继续 and expression statements.

#include "parser.h"
#include "parser_helpers.h"

#include <vector>

using namespace ParserHelpers;

namespace {
// Type words that make the first part of a C-style loop header a declaration.
inline bool isLoopInitTypeWord(int type)
{
    switch (type) {
    case Lexer::TypeVariable:
    case Lexer::TypeInteger:
    case Lexer::TypeDecimal:
    case Lexer::TypeText:
    case Lexer::TypeBool:
    case Lexer::TypeBytes:
    case Lexer::TypeAny:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Parser::isComparisonOrLogical(const ASTNode *node)
{
    if (!node)
        return false;
    if (node->type == NodeConditional)
        return true;
    if (node->type != NodeBinary)
        return false;
    static const QStringList operators
        = {QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
           QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("&&"), QStringLiteral("||")};
    return operators.contains(node->text);
}

bool Parser::containsAssignment(const ASTNode *node)
{
    // Iterative: conditions may be arbitrarily deep left-leaning operator chains.
    std::vector<const ASTNode *> pending;
    if (node)
        pending.push_back(node);
    while (!pending.empty()) {
        const ASTNode *current = pending.back();
        pending.pop_back();
        if (current->type == NodeAssignment)
            return true;
        pending.insert(pending.end(), current->children.cbegin(), current->children.cend());
    }
    return false;
}

Parser::ASTNode *Parser::parseStatement()
{
    const Lexer::Token &token = currentToken();
    if (isDeclarationTypeWord(token.type))
        return parseDeclarationStatement();
    switch (token.type) {
    case Lexer::TypeArray:
        return parseArrayDeclaration();
    case Lexer::KeywordIf:
        return parseIf();
    case Lexer::KeywordSwitch:
        return parseSwitch();
    case Lexer::KeywordWhile:
        return parseWhile();
    case Lexer::KeywordLoop:
        return parseLoop();
    case Lexer::KeywordForEach:
        return parseForEach();
    case Lexer::KeywordBreak:
        return parseBreakOrContinue(NodeBreak);
    case Lexer::KeywordContinue:
        return parseBreakOrContinue(NodeContinue);
    case Lexer::KeywordFunction:
        return parseNestedDeclaration(&Parser::parseFunctionDeclaration);
    case Lexer::KeywordReturn:
        return parseReturn();
    case Lexer::KeywordClass:
        return parseNestedDeclaration(&Parser::parseClassDeclaration);
    case Lexer::LeftBrace:
        return parseBlock();
    case Lexer::Identifier:
        if (isClassName(token.text))
            return parseClassInstanceDeclaration();
        return parseExpressionStatement();
    default:
        return parseExpressionStatement();
    }
}

Parser::ASTNode *Parser::parseNestedDeclaration(ASTNode *(Parser::*parseRoutine)())
{
    if (!enterNesting())
        return nullptr;
    ASTNode *node = (this->*parseRoutine)();
    leaveNesting();
    return node;
}

Parser::ASTNode *Parser::parseBlock(bool counted)
{
    auto *block = new ASTNode(NodeBlock, QString(), currentToken().line);
    if (counted && !enterNesting())
        return block;
    expect(Lexer::LeftBrace, QStringLiteral("Expected '{'"));
    while (currentType() != Lexer::RightBrace && currentType() != Lexer::EndOfInput) {
        const int start = pos;
        if (isDeclarationTypeWord(currentType())) {
            const QList<ASTNode *> declared = parseVariableDeclaration(true);
            if (!declared.isEmpty()) {
                block->children.append(declared);
                continue;
            }
        }
        appendIfAny(block, parseStatement());
        // Recovery skips a token only when the statement consumed none, so a failed statement
        // never takes the next statement's first token or the block's own "}" with it.
        if (pos == start)
            advance();
    }
    expect(Lexer::RightBrace, QStringLiteral("Expected '}'"));
    if (counted)
        leaveNesting();
    return block;
}

Parser::ASTNode *Parser::parseBlockOrStatement()
{
    if (currentType() == Lexer::LeftBrace)
        return parseBlock();
    auto *block = new ASTNode(NodeBlock, QString(), currentToken().line);
    // Unbraced bodies nest through here (如果 (a) 如果 (b) ..., 否则 如果 ...).
    if (!enterNesting())
        return block;
    appendIfAny(block, parseStatement());
    leaveNesting();
    return block;
}

void Parser::checkCondition(const ASTNode *condition)
{
    if (containsAssignment(condition))
        reportError(QStringLiteral("条件判断中检测到赋值表达式。比较需用 ==，赋值用 ="));
}

Parser::ASTNode *Parser::parseIf()
{
    auto *node = new ASTNode(NodeIf, QString(), currentToken().line);
    advance(); // 如果
    expect(Lexer::LeftParen, QStringLiteral("Expected '('"));
    if (ASTNode *condition = parseExpression()) {
        checkCondition(condition);
        node->children.append(condition);
    }
    expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
    node->children.append(parseBlockOrStatement());

    while (currentType() == Lexer::KeywordElseIf) {
        auto *part = new ASTNode(NodeIf, QString(), currentToken().line);
        advance();
        expect(Lexer::LeftParen, QStringLiteral("Expected '('"));
        if (ASTNode *condition = parseExpression()) {
            checkCondition(condition);
            part->children.append(condition);
        }
        expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
        part->children.append(parseBlockOrStatement());
        node->children.append(part);
    }
    if (match(Lexer::KeywordElse)) {
        ASTNode *elsePart = parseBlockOrStatement();
        elsePart->attributes.insert(QStringLiteral("isElse"), QStringLiteral("true"));
        node->children.append(elsePart);
    }
    return node;
}

Parser::ASTNode *Parser::parseSwitch()
{
    auto *node = new ASTNode(NodeSwitch, QString(), currentToken().line);
    advance(); // 选择
    expect(Lexer::LeftParen, QStringLiteral("Expected '('"));
    appendIfAny(node, parseExpression());
    expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
    expect(Lexer::LeftBrace, QStringLiteral("Expected '{'"));

    while (currentType() != Lexer::RightBrace && currentType() != Lexer::EndOfInput) {
        const int start = pos;
        const Lexer::Token label = currentToken();
        auto *entry = new ASTNode(NodeProgram, QString(), label.line);
        if (label.type == Lexer::KeywordDefault) {
            entry->type = NodeDefault;
            advance();
        } else if (label.type == Lexer::StringLiteral) {
            advance();
            if (label.text == QLatin1String("#")) {
                entry->type = NodeDefault;
            } else {
                entry->type = NodeCase;
                entry->text = label.text;
                entry->attributes.insert(QStringLiteral("literalType"), QStringLiteral("string"));
            }
        } else if (label.type == Lexer::IntegerLiteral || label.type == Lexer::DecimalLiteral) {
            advance();
            entry->type = NodeCase;
            entry->text = label.text;
            entry->attributes.insert(QStringLiteral("literalType"),
                                     label.type == Lexer::IntegerLiteral
                                         ? QStringLiteral("int")
                                         : QStringLiteral("double"));
        } else if (ASTNode *expression = parseExpression()) {
            entry->type = NodeCase;
            entry->text = expression->text;
            const QString literalType = expression->attribute(QStringLiteral("literalType"));
            if (!literalType.isEmpty())
                entry->attributes.insert(QStringLiteral("literalType"), literalType);
            delete expression;
        }
        expect(Lexer::Colon, QStringLiteral("Expected ':'"));
        if (currentType() == Lexer::LeftBrace)
            entry->children.append(parseBlock());
        node->children.append(entry);
        if (pos == start)
            advance();
    }
    expect(Lexer::RightBrace, QStringLiteral("Expected '}'"));
    return node;
}

Parser::ASTNode *Parser::parseWhile()
{
    auto *node = new ASTNode(NodeWhile, QString(), currentToken().line);
    advance(); // 当
    expect(Lexer::LeftParen, QStringLiteral("Expected '('"));
    if (ASTNode *condition = parseExpression()) {
        checkCondition(condition);
        node->children.append(condition);
    }
    expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
    node->children.append(parseBlock());
    return node;
}

void Parser::buildParenMatches()
{
    parenMatch.fill(-1, tokens.size());
    QVector<int> open;
    for (int i = 0; i < tokens.size(); ++i) {
        const int type = tokens.at(i).type;
        if (type == Lexer::LeftParen)
            open.append(i);
        else if (type == Lexer::RightParen && !open.isEmpty())
            parenMatch[open.takeLast()] = i;
    }
    parenMatchBuilt = true;
}

bool Parser::loopHeaderIsCStyle()
{
    // Is there a ";" at the header's own parenthesis level before it closes? Nested groups are
    // stepped over through their matching ")" so the look-ahead stays linear overall.
    int i = pos;
    while (i < tokens.size()) {
        const int type = tokens.at(i).type;
        if (type == Lexer::Semicolon)
            return true;
        if (type == Lexer::RightParen || type == Lexer::EndOfInput)
            return false;
        if (type == Lexer::LeftParen) {
            // Matches are needed only for headers with groups of their own: most programs
            // never build them.
            if (!parenMatchBuilt)
                buildParenMatches();
            const int close = parenMatch.value(i, -1);
            if (close < 0)
                return false; // never closes: the header's level is not reached again
            i = close + 1;
            continue;
        }
        ++i;
    }
    return false;
}

Parser::ASTNode *Parser::parseLoop()
{
    auto *node = new ASTNode(NodeLoop, QString(), currentToken().line);
    advance(); // 循环 / 计次循环
    expect(Lexer::LeftParen, QStringLiteral("期望 '('"));

    QString loopType;
    if (loopHeaderIsCStyle()) {
        loopType = QStringLiteral("c_style");
        if (isLoopInitTypeWord(currentType()))
            appendIfAny(node, parseDeclarationStatement());
        else
            appendIfAny(node, parseExpression());
        expect(Lexer::Semicolon, QStringLiteral("期望 ';'"));
        appendIfAny(node, parseExpression());
        expect(Lexer::Semicolon, QStringLiteral("期望 ';'"));
        appendIfAny(node, parseExpression());
    } else {
        // The expressions stay in the order written: for 循环 (i, 10) the counter variable i is
        // the first child and the count 10 the second.
        ASTNode *first = parseExpression();
        appendIfAny(node, first);
        const bool firstIsCondition = isComparisonOrLogical(first);
        int parts = 1;
        while (parts < 4 && match(Lexer::Comma)) {
            appendIfAny(node, parseExpression());
            ++parts;
        }
        switch (parts) {
        case 1:
            loopType = firstIsCondition ? QStringLiteral("while_cond") : QStringLiteral("count");
            break;
        case 2:
            loopType
                = firstIsCondition ? QStringLiteral("while_cond") : QStringLiteral("count_var");
            break;
        case 3:
            loopType = QStringLiteral("range");
            break;
        default:
            loopType = QStringLiteral("range_step");
            break;
        }
    }
    node->attributes.insert(QStringLiteral("loopType"), loopType);
    expect(Lexer::RightParen, QStringLiteral("期望 ')'"));
    node->children.append(parseBlock());
    return node;
}

Parser::ASTNode *Parser::parseForEach()
{
    auto *node = new ASTNode(NodeForEach, QString(), currentToken().line);
    advance(); // 遍历
    expect(Lexer::LeftParen, QStringLiteral("期望 '('"));
    appendIfAny(node, parseExpression());
    expect(Lexer::Comma, QStringLiteral("期望 ','"));
    if (currentType() != Lexer::Identifier) {
        reportError(QStringLiteral("期望索引变量名"));
        return node;
    }
    node->attributes.insert(QStringLiteral("indexVar"), currentToken().text);
    advance();
    expect(Lexer::Comma, QStringLiteral("期望 ','"));
    if (currentType() != Lexer::Identifier) {
        reportError(QStringLiteral("期望元素变量名"));
        return node;
    }
    node->attributes.insert(QStringLiteral("elementVar"), currentToken().text);
    advance();
    expect(Lexer::RightParen, QStringLiteral("期望 ')'"));
    node->children.append(parseBlock());
    return node;
}

Parser::ASTNode *Parser::parseReturn()
{
    auto *node = new ASTNode(NodeReturn, QString(), currentToken().line);
    advance(); // 返回
    if (match(Lexer::LeftParen)) {
        if (currentType() != Lexer::RightParen)
            appendIfAny(node, parseExpression());
        expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
    } else if (currentType() != Lexer::RightBrace && currentType() != Lexer::EndOfInput) {
        appendIfAny(node, parseExpression());
    }
    return node;
}

Parser::ASTNode *Parser::parseBreakOrContinue(int nodeType)
{
    // The line goes with the node: outside a loop the translator reports the statement by it.
    auto *node = new ASTNode(nodeType, QString(), currentToken().line);
    advance();
    if (match(Lexer::LeftParen))
        expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
    return node;
}

Parser::ASTNode *Parser::parseExpressionStatement()
{
    const int start = pos;
    auto *statement = new ASTNode(NodeExpressionStatement, QString(), currentToken().line);
    ASTNode *expression = parseExpression();
    if (expression && expression->type == NodeIdentifier
        && (currentType() == Lexer::RightBrace || currentType() == Lexer::Semicolon
            || currentType() == Lexer::EndOfInput)) {
        reportError(
            QStringLiteral("语法错误 - 无效的语句\n  └─ 在 \"%1\" 附近\n  💡 "
                           "提示：单独的标识符不是有效的语句，请检查是否缺少赋值、函数调用等操作")
                .arg(expression->text),
            expression->line);
        match(Lexer::Semicolon);
        delete expression;
        delete statement;
        return nullptr;
    }
    if (expression) {
        statement->children.append(expression);
        return statement;
    }
    delete statement;
    if (pos == start) {
        reportError(QStringLiteral("无法解析表达式，跳过token: %1").arg(currentToken().text));
        advance();
    }
    return nullptr;
}
