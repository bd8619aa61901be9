// Expression grammar, loosest binding first: assignment, conditional and logical or, logical and,
// equality, comparison, additive, multiplicative, prefix, postfix, primary.

#include "parser.h"
#include "parser_helpers.h"

using namespace ParserHelpers;

namespace {
// Starts an operator node with its left operand; the caller adds the right one after moving past
// the operator. A missing operand is left out, not stored as null, so the node can have fewer than
// two children and code that walks the tree has to check.
inline Parser::ASTNode *binaryNode(const QString &op, Parser::ASTNode *left)
{
    auto *node = new Parser::ASTNode(Parser::NodeBinary, op);
    if (left)
        node->children.append(left);
    return node;
}
} // namespace

// Entry point for a complete expression, including those inside parentheses, arguments, indexes
// and array elements. Each such level counts once toward the nesting limit. Null means that the
// limit was hit or that no expression starts here, so callers add the result through appendIfAny
// or test it.
Parser::ASTNode *Parser::parseExpression()
{
    if (!enterNesting())
        return nullptr;
    ASTNode *result = parseAssignment();
    leaveNesting();
    return result;
}

Parser::ASTNode *Parser::parseAssignment()
{
    // Assignments group to the right (a = b = c is a = (b = c)). The chain is read in a loop and
    // folded afterwards, so a long chain cannot exhaust the stack; every assignment nested in
    // the value of another one counts toward the nesting limit, which bounds the tree's depth.
    ASTNode *target = parseTernary();
    // The common case: without an assignment operator the operand is passed on unchanged and no
    // node is made.
    if (!isAssignmentOperator(currentType()))
        return target;
    QList<ASTNode *> operands {target};
    QStringList operators;
    int entered = 0;
    while (isAssignmentOperator(currentType())) {
        // The first assignment is not nested in another one and does not count. If the limit is
        // reached, the loop stops with the operator unread, and what was read so far is still
        // folded.
        if (!operators.isEmpty()) {
            if (!enterNesting())
                break;
            ++entered;
        }
        operators.append(currentToken().text);
        advance();
        operands.append(parseTernary());
    }
    // Gives back all levels of the chain at once. They stay entered while the operands are read,
    // so that a deep operand late in the chain counts on top of them.
    depth -= entered;
    ASTNode *result = operands.size() > operators.size() ? operands.takeLast() : nullptr;
    // Folds from the right. For a = b = c the operands are a, b, c and the result starts as c; the
    // first pass makes b = c and the second makes a = (b = c). Operands that could not be parsed
    // are left out of their node.
    while (!operators.isEmpty()) {
        auto *node = new ASTNode(NodeAssignment, operators.takeLast());
        appendIfAny(node, operands.takeLast());
        appendIfAny(node, result);
        result = node;
    }
    return result;
}

// Left-grouping loop: each finished node becomes the left operand of the next, so a, b, c joined
// by this operator form (a, b), c. The node text is fixed to "||" whatever the token's own text
// was, so later code has one spelling to compare.
Parser::ASTNode *Parser::parseLogicalOr()
{
    static const QString orText = QStringLiteral("||");
    ASTNode *left = parseLogicalAnd();
    while (currentType() == Lexer::LogicalOr) {
        ASTNode *node = binaryNode(orText, left);
        advance();
        appendIfAny(node, parseLogicalAnd());
        left = node;
    }
    return left;
}

Parser::ASTNode *Parser::parseTernary()
{
    // Conditionals nest to the right (a ? b : c ? d : e). As for assignments the chain is read in
    // a loop and folded, and each conditional nested in the last part of another counts toward
    // the nesting limit.
    struct Part
    {
        ASTNode *condition;
        ASTNode *whenTrue;
    };
    QVector<Part> parts;
    ASTNode *last = parseLogicalOr();
    int entered = 0;
    // The text test (a token of another kind spelt "?") only for one-unit texts: it runs after
    // every expression.
    const auto spelt = [this](QLatin1String mark) {
        const QString &text = currentToken().text;
        return text.size() == 1 && text == mark;
    };
    while (currentType() == Lexer::Question || spelt(QLatin1String("?"))) {
        advance();
        ASTNode *middle = parseExpression();
        // Without the colon the middle part is freed and the condition itself stands as the
        // result, so a ? b yields a after the message. Parts already collected are still folded
        // around it.
        if (currentType() != Lexer::Colon && !spelt(QLatin1String(":"))) {
            addRawError(QStringLiteral("三目运算符缺少 ':'"));
            delete middle;
            break;
        }
        advance();
        if (!enterNesting()) {
            // At the limit the pair just read is kept and its last part stays empty, so the
            // innermost conditional ends up without a third child.
            parts.append(Part {last, middle});
            last = nullptr;
            break;
        }
        ++entered;
        parts.append(Part {last, middle});
        last = parseLogicalOr();
    }
    depth -= entered;
    ASTNode *result = last;
    // Folds from the innermost pair outwards. For a ? b : c ? d : e the pairs are (a, b) and (c,
    // d) with e left over; the first pass makes c ? d : e, and the second uses that as the last
    // part of a ? b : ...
    while (!parts.isEmpty()) {
        const Part part = parts.takeLast();
        auto *node = new ASTNode(NodeConditional, QStringLiteral("?:"));
        appendIfAny(node, part.condition);
        appendIfAny(node, part.whenTrue);
        appendIfAny(node, result);
        result = node;
    }
    return result;
}

// Same scheme as parseLogicalOr, one level tighter and with the text fixed to "&&". Because the
// operands come from parseEquality, a || b && c groups as a || (b && c).
Parser::ASTNode *Parser::parseLogicalAnd()
{
    static const QString andText = QStringLiteral("&&");
    ASTNode *left = parseEquality();
    while (currentType() == Lexer::LogicalAnd) {
        ASTNode *node = binaryNode(andText, left);
        advance();
        appendIfAny(node, parseEquality());
        left = node;
    }
    return left;
}

Parser::ASTNode *Parser::parseEquality()
{
    ASTNode *left = parseComparison();
    while (currentType() == Lexer::Equal || currentType() == Lexer::NotEqual) {
        // The operator text has to be read before advance moves to the next token. From this level
        // down the node keeps the token's own text instead of a fixed spelling.
        ASTNode *node = binaryNode(currentToken().text, left);
        advance();
        appendIfAny(node, parseComparison());
        left = node;
    }
    return left;
}

Parser::ASTNode *Parser::parseComparison()
{
    ASTNode *left = parseAdditive();
    // Relies on the comparison kinds standing next to each other in the Lexer enumeration, from
    // Less to GreaterEqual. A kind inserted between them would be parsed as a comparison operator.
    while (currentType() >= Lexer::Less && currentType() <= Lexer::GreaterEqual) {
        ASTNode *node = binaryNode(currentToken().text, left);
        advance();
        appendIfAny(node, parseAdditive());
        left = node;
    }
    return left;
}

// Grouping to the left matters for minus: a - b - c becomes (a - b) - c. Operands come from
// parseMultiplicative, so 1 + 2 * 3 is built as 1 + (2 * 3).
Parser::ASTNode *Parser::parseAdditive()
{
    ASTNode *left = parseMultiplicative();
    while (currentType() == Lexer::Plus || currentType() == Lexer::Minus) {
        ASTNode *node = binaryNode(currentToken().text, left);
        advance();
        appendIfAny(node, parseMultiplicative());
        left = node;
    }
    return left;
}

Parser::ASTNode *Parser::parseMultiplicative()
{
    ASTNode *left = parseUnary();
    // Depends on the enumeration order in the same way, for the kinds from Multiply to Modulo.
    while (currentType() >= Lexer::Multiply && currentType() <= Lexer::Modulo) {
        ASTNode *node = binaryNode(currentToken().text, left);
        advance();
        appendIfAny(node, parseUnary());
        left = node;
    }
    return left;
}

// Handles prefix operators and the callback mark, and leaves the rest to parsePostfix. Postfix
// parts bind tighter, so -a.b negates the member a.b.
Parser::ASTNode *Parser::parseUnary()
{
    const int type = currentType();
    if (type == Lexer::LogicalNot || type == Lexer::Minus) {
        auto *node = new ASTNode(NodeUnary, currentToken().text);
        advance();
        // Prefix chains (- - - x, 非 非 x) recurse, so they count toward the nesting limit.
        if (enterNesting()) {
            appendIfAny(node, parseUnary());
            leaveNesting();
        }
        return node;
    }
    if (type == Lexer::Ampersand) {
        const int line = currentToken().line;
        advance();
        ASTNode *operand = parsePostfix();
        if (!operand)
            return nullptr;
        // The mark leaves no node of its own: &f is the identifier f with callbackRef set. In
        // &f(x) the operand is a call, so the message is given, yet the operand is still returned
        // and stays in the tree.
        if (operand->type == NodeIdentifier) {
            operand->attributes.insert(QStringLiteral("callbackRef"), QStringLiteral("true"));
            return operand;
        }
        addRawError(QStringLiteral("第 %1 行：「&」仅用于标出回调函数名（例如 启动线程(&某函数)），"
                                   "请紧跟函数名，不要用于其它表达式。")
                        .arg(line));
        return operand;
    }
    return parsePostfix();
}

Parser::ASTNode *Parser::parsePostfix()
{
    ASTNode *expr = parsePrimary();
    if (!expr)
        return nullptr;
    // Each pass wraps the expression so far in a new node, and a break from the switch starts the
    // next pass. a.b(1)[2] thus becomes an index node around a call around a member around a. The
    // loop ends at the first token that is no postfix.
    for (;;) {
        switch (currentType()) {
        case Lexer::LeftParen: {
            auto *call = new ASTNode(NodeCall, QString(), expr->line);
            // The callee is child 0, so the arguments start at child 1.
            call->children.append(expr);
            advance();
            while (currentType() != Lexer::RightParen && currentType() != Lexer::EndOfInput) {
                // A comma where an argument should start stands for an omitted one and gets a
                // placeholder, which keeps later arguments in position: f(a,,b) has three
                // arguments, the second of them empty. A comma just before ')' adds none, so f(a,)
                // has one.
                if (currentType() == Lexer::Comma) {
                    auto *empty = new ASTNode(NodeLiteral);
                    empty->attributes.insert(QStringLiteral("literalType"),
                                             QStringLiteral("empty"));
                    empty->attributes.insert(QStringLiteral("isEmpty"), QStringLiteral("true"));
                    call->children.append(empty);
                    advance();
                    continue;
                }
                appendIfAny(call, parseExpression());
                if (currentType() != Lexer::Comma)
                    break;
                advance();
            }
            expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
            expr = call;
            break;
        }
        case Lexer::Dot: {
            auto *member = new ASTNode(NodeMember, QString(), expr->line);
            member->children.append(expr);
            advance();
            // Some type words are also valid member names. For other tokens the name stays empty
            // and the token is left unread.
            switch (currentType()) {
            case Lexer::Identifier:
            case Lexer::TypeInteger:
            case Lexer::TypeDecimal:
            case Lexer::TypeText:
            case Lexer::TypeBool:
                member->text = currentToken().text;
                advance();
                break;
            default:
                break;
            }
            // The token after the name decides between method and property, so this has to run
            // once the name has been consumed.
            annotateMemberAccess(member, currentType() == Lexer::LeftParen);
            expr = member;
            break;
        }
        case Lexer::LeftBracket: {
            auto *index = new ASTNode(NodeIndex);
            index->children.append(expr);
            advance();
            // With nothing between the brackets the node keeps the object as its only child.
            appendIfAny(index, parseExpression());
            expect(Lexer::RightBracket, QStringLiteral("Expected ']'"));
            expr = index;
            break;
        }
        case Lexer::Increment:
        case Lexer::Decrement: {
            auto *op = new ASTNode(NodeUnary, currentToken().text);
            op->attributes.insert(QStringLiteral("postfix"), QStringLiteral("true"));
            op->children.append(expr);
            advance();
            expr = op;
            break;
        }
        default:
            return expr;
        }
    }
}

// Adds class details when the object's text is a name in parseVarTypes; otherwise the node stays
// as it is. className is set even if no class entry is found for the recorded type, so its
// presence alone does not prove a known class. The C++ member name is added only when the member
// resolves.
void Parser::annotateMemberAccess(ASTNode *member, bool isCall)
{
    const ASTNode *object = member->child(0);
    if (!object)
        return;
    const auto entry = parseVarTypes.constFind(object->text);
    if (entry == parseVarTypes.constEnd())
        return;
    member->attributes.insert(QStringLiteral("className"), entry.value());
    const ClassInfo *classEntry = findClass(resolveClassName(entry.value()));
    if (!classEntry)
        return;
    const ClassInfo &info = *classEntry;
    const QString memberKey = resolveClassMemberName(info, member->text);
    const auto cppNameOf
        = [&](const QMap<QString, MemberInfo> &first, const QMap<QString, MemberInfo> &second) {
              // Looks in the table that fits the form of the access first and in the other one
              // second, so a property used with parentheses still gets its C++ name. If neither
              // has the key, the result is an empty text.
              const auto hit = first.constFind(memberKey);
              if (hit != first.constEnd())
                  return hit->cppName;
              return second.value(memberKey).cppName;
          };
    if (isCall) {
        member->attributes.insert(QStringLiteral("isClassMethod"), QStringLiteral("true"));
        if (!memberKey.isEmpty())
            member->attributes.insert(QStringLiteral("cppMethod"),
                                      cppNameOf(info.methods, info.properties));
    } else {
        member->attributes.insert(QStringLiteral("isClassProperty"), QStringLiteral("true"));
        if (!memberKey.isEmpty())
            member->attributes.insert(QStringLiteral("cppGetter"),
                                      cppNameOf(info.properties, info.methods));
    }
}

// Returns null, with the token unread and no message, when the token cannot start an expression.
// The callers depend on this to detect a missing operand.
Parser::ASTNode *Parser::parsePrimary()
{
    const Lexer::Token &token = currentToken();
    ASTNode *node = nullptr;
    switch (token.type) {
    case Lexer::Identifier:
        node = new ASTNode(NodeIdentifier, token.text, token.line);
        advance();
        return node;
    case Lexer::TypeVariable:
    case Lexer::TypeInteger:
    case Lexer::TypeDecimal:
    case Lexer::TypeText:
    case Lexer::TypeBool:
    case Lexer::TypeArray:
    case Lexer::TypeBytes:
    case Lexer::TypeAny:
    case Lexer::TypeVoid:
        // Type words used as names, for instance as the callee of a conversion call.
        node = new ASTNode(NodeIdentifier, token.text, 0);
        advance();
        return node;
    case Lexer::KeywordTrue:
    case Lexer::KeywordFalse:
        node = new ASTNode(NodeLiteral,
                           token.type == Lexer::KeywordTrue ? QStringLiteral("true")
                                                            : QStringLiteral("false"));
        node->attributes.insert(QStringLiteral("literalType"), QStringLiteral("bool"));
        advance();
        return node;
    case Lexer::IntegerLiteral:
    case Lexer::DecimalLiteral:
    case Lexer::StringLiteral:
        node = new ASTNode(NodeLiteral, token.text);
        node->attributes.insert(QStringLiteral("literalType"),
                                token.type == Lexer::IntegerLiteral ? QStringLiteral("int")
                                    : token.type == Lexer::DecimalLiteral
                                    ? QStringLiteral("double")
                                    : QStringLiteral("string"));
        advance();
        return node;
    case Lexer::LeftParen:
        advance();
        // Parentheses get no node of their own; the shape of the tree carries the grouping. For ()
        // the result is null, with both marks consumed.
        node = parseExpression();
        expect(Lexer::RightParen, QStringLiteral("Expected ')'"));
        return node;
    case Lexer::LeftBracket:
        return parseSimpleArrayLiteral();
    case Lexer::LeftBrace:
        return parseBraceLiteral();
    default:
        return nullptr;
    }
}

// Expects to stand on '['. Missing elements are skipped without a placeholder, unlike call
// arguments, so [1,,2] has two children. Inner brackets come back here through parseExpression,
// which counts them toward the nesting limit.
Parser::ASTNode *Parser::parseSimpleArrayLiteral()
{
    auto *node = new ASTNode(NodeArrayLiteral);
    advance(); // [
    while (currentType() != Lexer::RightBracket && currentType() != Lexer::EndOfInput) {
        appendIfAny(node, parseExpression());
        if (currentType() != Lexer::Comma)
            break;
        advance();
    }
    expect(Lexer::RightBracket, QStringLiteral("Expected ']'"));
    return node;
}

Parser::ASTNode *Parser::parseArrayLiteral(int dimensions)
{
    auto *node = new ASTNode(NodeArrayLiteral);
    node->attributes.insert(QStringLiteral("dimensions"), QString::number(dimensions));
    advance(); // [
    while (currentType() != Lexer::RightBracket && currentType() != Lexer::EndOfInput) {
        // Each inner bracket is read with one dimension less: for [[1,2],[3,4]] and 2, the outer
        // node gets dimensions 2 and both rows get 1. At 1 a further bracket is an ordinary
        // expression. Elements without brackets are accepted at each depth.
        if (currentType() == Lexer::LeftBracket && dimensions > 1) {
            // This recursion bypasses parseExpression and so has to count its own levels. If
            // refused, the bracket stays unread, the loop ends and the missing ']' is reported.
            if (enterNesting()) {
                appendIfAny(node, parseArrayLiteral(dimensions - 1));
                leaveNesting();
            }
        } else {
            appendIfAny(node, parseExpression());
        }
        if (currentType() != Lexer::Comma)
            break;
        advance();
    }
    expect(Lexer::RightBracket, QStringLiteral("期望 ']'"));
    return node;
}

// Produces the same node type as the bracket forms, so the braceLiteral attribute is what tells
// them apart later.
Parser::ASTNode *Parser::parseBraceLiteral()
{
    auto *node = new ASTNode(NodeArrayLiteral);
    node->attributes.insert(QStringLiteral("braceLiteral"), QStringLiteral("true"));
    advance(); // {
    while (currentType() != Lexer::RightBrace && currentType() != Lexer::EndOfInput) {
        appendIfAny(node, parseExpression());
        if (currentType() != Lexer::Comma)
            break;
        advance();
    }
    expect(Lexer::RightBrace, QStringLiteral("期望 '}'"));
    return node;
}
