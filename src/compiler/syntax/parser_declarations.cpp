// Variable, array and class-instance declarations, functions and user class declarations.

#include "parser.h"
#include "parser_helpers.h"

using namespace ParserHelpers;

namespace {
// A set flag is stored as the text "true" under its key, and an unset flag is simply absent, so
// readers should test for the key rather than expect a "false" value.
inline void setFlag(Parser::ASTNode *node, const QString &key)
{
    node->attributes.insert(key, QStringLiteral("true"));
}

// C++ type text of a type word that starts a variable declaration, empty for other tokens.
QString variableTypeText(int tokenType)
{
    // The empty result doubles as the answer "this token does not start a declaration", which
    // parseVariableDeclaration checks before it consumes anything.
    return isDeclarationTypeWord(tokenType) ? typeWordCppText(tokenType) : QString();
}

// The Chinese type name that the misplaced-brackets message shows.
QString chineseTypeName(const QString &typeText)
{
    // Maps C++ type text back to a source word for the message. double and float share one word,
    // so the mapping cannot be reversed, and text not listed here is returned unchanged.
    if (typeText == QLatin1String("intptr_t"))
        return QStringLiteral("整数");
    if (typeText == QLatin1String("double") || typeText == QLatin1String("float"))
        return QStringLiteral("小数");
    if (typeText == QLatin1String("wstring"))
        return QStringLiteral("文本");
    if (typeText == QLatin1String("bool"))
        return QStringLiteral("逻辑");
    return typeText;
}

// Type words a function parameter may be declared with (recorded as written).
inline bool isFunctionParameterTypeWord(int type)
{
    return type == Lexer::TypeInteger || type == Lexer::TypeDecimal || type == Lexer::TypeText
        || type == Lexer::TypeBool || type == Lexer::TypeAny || type == Lexer::TypeBytes;
}

// Method parameters accept the same words except 字节集.
inline bool isMethodParameterTypeWord(int type)
{
    return type == Lexer::TypeInteger || type == Lexer::TypeDecimal || type == Lexer::TypeText
        || type == Lexer::TypeBool || type == Lexer::TypeAny;
}

// C++ type text of a class member's type word, empty for other tokens. Properties accept every
// word of this table; method results all but 单浮点 and 数组.
QString memberTypeText(int tokenType, bool forProperty)
{
    // The flag matters only for the first two words. An empty result is not an error by itself:
    // parseClassDeclaration then tries the token as a class name, and only after that gives up on
    // a property or falls back to "void" for a method.
    switch (tokenType) {
    case Lexer::TypeFloat:
    case Lexer::TypeArray:
        return forProperty ? typeWordCppText(tokenType) : QString();
    case Lexer::TypeInteger:
    case Lexer::TypeDecimal:
    case Lexer::TypeText:
    case Lexer::TypeBool:
    case Lexer::TypeAny:
    case Lexer::TypeBytes:
    case Lexer::TypeVoid:
        return typeWordCppText(tokenType);
    default:
        return QString();
    }
}

} // namespace

// ---- Declarations ----

QList<Parser::ASTNode *> Parser::parseVariableDeclaration(bool severalAllowed)
{
    // Reads one type word, then one name with an optional initialiser per pass of the loop, giving
    // each name its own node with the same varType. With severalAllowed, 整数 a = 1, b yields two
    // nodes: a with the child 1, and b without children. An empty list means either that no type
    // word was present and nothing was consumed, or that an error was reported and the position
    // was put back.
    const QString typeText = variableTypeText(currentType());
    if (typeText.isEmpty())
        return {};
    const int start = pos;
    advance();

    QList<ASTNode *> declared;
    QStringList recorded;
    const auto fail = [&]() {
        // A failed declaration leaves nothing behind but its message.
        qDeleteAll(declared);
        for (const QString &name : qAsConst(recorded))
            parseVarTypes.remove(name);
        // Rewinds to the type word, not to the failing name. The caller sees the same token as
        // before the call, so it has to move past it itself or it would parse the same declaration
        // again.
        pos = start;
        return QList<ASTNode *>();
    };

    for (;;) {
        const Lexer::Token &nameToken = currentToken();
        if (nameToken.type != Lexer::Identifier) {
            // A token without text has nothing to quote, so it gets the plain message. Otherwise
            // the offending word is named, since a keyword in the place of a name is the case the
            // longer message explains.
            reportError(
                nameToken.text.isEmpty()
                    ? QStringLiteral("期望变量名")
                    : QStringLiteral("'%1' 是关键字，不可以作为变量名使用").arg(nameToken.text));
            return fail();
        }
        auto *node = new ASTNode(NodeDeclaration, nameToken.text, nameToken.line);
        node->attributes.insert(QStringLiteral("varType"), typeText);
        declared.append(node);
        // The type is recorded before the initialiser is parsed, so the initialiser and later
        // names in the same list already see it: in 整数 a = 1, b = a the entry for a exists when b
        // is read. The name also goes into recorded, so that fail can take the entry out again.
        parseVarTypes.insert(nameToken.text, typeText);
        recorded.append(nameToken.text);
        advance();

        // Catches brackets after a plain variable name here, where the type and name are still
        // known, and shows the array syntax to use instead. For the type text intptr_t and the
        // name a, the message names 整数 and suggests 数组 a[] = [...].
        if (currentType() == Lexer::LeftBracket && typeText != QLatin1String("ZQ_Array2D")
            && typeText != QLatin1String("ZQ_Array3D")) {
            addRawError(
                QStringLiteral(
                    "第 %1 行：%2 类型不能使用 [] ，正确的数组定义语法是：数组 %3[] = [...]")
                    .arg(QString::number(currentToken().line), chineseTypeName(typeText),
                         node->text));
            return fail();
        }
        if (match(Lexer::Assign))
            appendIfAny(node, parseExpression());
        if (currentType() != Lexer::Comma)
            return declared;
        // The comma is seen only after the first declaration is complete, and that one is dropped
        // too: in single mode 整数 a, b yields no node at all, not a node for a.
        if (!severalAllowed) {
            reportError(QStringLiteral("此处不支持用逗号一次声明多个变量，请拆成多条声明。"));
            return fail();
        }
        advance();
    }
}

// Passing false limits the list to one entry, so taking the first loses nothing. A null result
// covers both "not a declaration" and "failed with a message".
Parser::ASTNode *Parser::parseDeclarationStatement()
{
    const QList<ASTNode *> declared = parseVariableDeclaration(false);
    return declared.isEmpty() ? nullptr : declared.constFirst();
}

// Expects the current token to be the array word. The number of bracket pairs after the name picks
// the type, and the initialiser is then read in the form that fits that number. Without a name it
// reports an error and returns null, with the array word already consumed.
Parser::ASTNode *Parser::parseArrayDeclaration()
{
    const int line = currentToken().line;
    advance(); // 数组
    if (currentType() != Lexer::Identifier) {
        reportError(QStringLiteral("期望数组名"));
        return nullptr;
    }
    auto *node = new ASTNode(NodeDeclaration, currentToken().text, line);
    advance();

    int dimensions = 0;
    while (currentType() == Lexer::LeftBracket) {
        advance();
        // A length is accepted in the first pair only: 数组 a[10] stores lengthHint 10, while a
        // number in a second pair runs into the missing ']' message. The hint is kept as text and
        // not checked against the initialiser.
        if (dimensions == 0 && currentType() == Lexer::IntegerLiteral) {
            node->attributes.insert(QStringLiteral("lengthHint"), currentToken().text);
            advance();
        }
        expect(Lexer::RightBracket, QStringLiteral("期望 ']'"));
        ++dimensions;
    }
    // No brackets and one pair both mean a plain array, and three or more pairs share ZQ_Array3D.
    // The dimensions attribute keeps the real count, so a[][] gives ZQ_Array2D with 2, and a name
    // without brackets gives array with 0.
    node->attributes.insert(QStringLiteral("varType"),
                            dimensions <= 1       ? QStringLiteral("array")
                                : dimensions == 2 ? QStringLiteral("ZQ_Array2D")
                                                  : QStringLiteral("ZQ_Array3D"));
    node->attributes.insert(QStringLiteral("dimensions"), QString::number(dimensions));

    if (match(Lexer::Assign)) {
        // Only two or more dimensions need the literal parser that tracks depth. The bracket and
        // brace forms are called directly instead of through parseExpression, so no postfix or
        // operator after the closing mark is taken into the initialiser.
        if (currentType() == Lexer::LeftBracket && dimensions >= 2)
            appendIfAny(node, parseArrayLiteral(dimensions));
        else if (currentType() == Lexer::LeftBracket)
            appendIfAny(node, parseSimpleArrayLiteral());
        else if (currentType() == Lexer::LeftBrace)
            appendIfAny(node, parseBraceLiteral());
        else
            appendIfAny(node, parseExpression());
    }
    return node;
}

// Expects the current token to be the class name. The resolved key is used when there is one,
// otherwise the name as written, and cppClass is set only if the class is found. Unlike the other
// declaration parsers, a missing variable name still returns the node, with empty text, after the
// error is reported.
Parser::ASTNode *Parser::parseClassInstanceDeclaration()
{
    const Lexer::Token &classToken = currentToken();
    auto *node = new ASTNode(NodeDeclaration, QString(), classToken.line);
    node->column = classToken.column;
    const QString key = resolveClassName(classToken.text);
    const QString className = key.isEmpty() ? classToken.text : key;
    node->attributes.insert(QStringLiteral("className"), className);
    setFlag(node, QStringLiteral("isClassInstance"));
    if (const ClassInfo *entry = findClass(className))
        node->attributes.insert(QStringLiteral("cppClass"), entry->cppName);
    advance();

    if (currentType() != Lexer::Identifier) {
        reportError(QStringLiteral("类实例声明需要变量名"));
        return node;
    }
    node->text = currentToken().text;
    // Stores the class name, not its C++ name, because annotateMemberAccess passes this value to
    // resolveClassName when it meets a member access on the variable. It precedes the initialiser,
    // which can therefore already refer to the variable.
    parseVarTypes.insert(node->text, className);
    advance();
    if (match(Lexer::Assign))
        appendIfAny(node, parseExpression());
    return node;
}

// ---- Functions ----

QStringList Parser::recordClassTypedParameters(const ASTNode *function)
{
    // Class-typed parameters are visible as class instances while the body is parsed, so that
    // member accesses on them resolve.
    QStringList recorded;
    // Runs before the body is appended, so the children are still just the parameters. The
    // returned names are the ones actually recorded; the caller hands them to removeVarTypes once
    // the body is parsed, so that they do not stay visible in later code.
    for (const ASTNode *param : function->children) {
        if (param->type != NodeIdentifier)
            continue;
        const QString paramType = param->attribute(QStringLiteral("paramType"));
        if (paramType.isEmpty() || paramType == QLatin1String("auto"))
            continue;
        // Parameters carry the C++ class name in paramType, while parseVarTypes holds class keys,
        // so the name is turned back into its key unless it already is one. A type that leads to
        // no class is skipped.
        const QString key = findClass(paramType) ? paramType : classKeyForCppName(paramType);
        if (key.isEmpty())
            continue;
        parseVarTypes.insert(param->text, key);
        recorded.append(param->text);
    }
    return recorded;
}

// Counterpart of recordClassTypedParameters, called with its result straight after the body has
// been parsed.
void Parser::removeVarTypes(const QStringList &names)
{
    for (const QString &name : names)
        parseVarTypes.remove(name);
}

// Reads name, parameters, optional result type and body, in that order. The children are the
// parameters followed by the body block, so with two parameters the body is child 2. If no name
// follows the function word, it returns null without a message and with that word consumed.
Parser::ASTNode *Parser::parseFunctionDeclaration()
{
    auto *function = new ASTNode(NodeFunction, QString(), currentToken().line);
    advance(); // 函数
    if (currentType() != Lexer::Identifier) {
        delete function;
        return nullptr;
    }
    QString name = currentToken().text;
    advance();
    // Event handlers are named after their control and event: 主窗口.按钮1.被单击
    while (currentType() == Lexer::Dot) {
        // A dot with no identifier after it is consumed and ends the name, so the name never
        // finishes with a dot. Otherwise the two advances step over the dot and the part: 主窗口
        // becomes 主窗口.按钮1, then 主窗口.按钮1.被单击.
        if (peekToken(1).type != Lexer::Identifier) {
            advance();
            break;
        }
        name += QLatin1Char('.') + peekToken(1).text;
        advance();
        advance();
    }
    function->text = name;

    expect(Lexer::LeftParen, QStringLiteral("Expected '('"));
    const auto readDefault = [this](ASTNode *param) {
        if (!match(Lexer::Assign))
            return;
        // A default is a unary expression, not a full one: in 整数 a = 1 + 2 only 1 is taken, and
        // the '+' then leads to the separator message. hasDefault is set only when a value was
        // really parsed, so the flag implies that child 0 exists.
        if (ASTNode *value = parseUnary()) {
            setFlag(param, QStringLiteral("hasDefault"));
            param->children.append(value);
        }
    };
    while (currentType() != Lexer::RightParen && currentType() != Lexer::EndOfInput) {
        auto *param = new ASTNode(NodeIdentifier);
        // An opening bracket before the parameter marks it as optional, as in [整数 a]. The closing
        // one is looked for only after the name and default have been read.
        const bool optional = match(Lexer::LeftBracket);
        bool reference = false;
        const Lexer::Token &first = currentToken();
        if (isFunctionParameterTypeWord(first.type)) {
            param->attributes.insert(QStringLiteral("paramType"), first.text);
            advance();
            // A reference parameter must have a name and takes no default, since readDefault is
            // not called on this path.
            if (match(Lexer::Ampersand)) {
                reference = true;
                if (currentType() != Lexer::Identifier) {
                    reportError(QStringLiteral("期望参数名"));
                    delete param;
                    break;
                }
                param->text = currentToken().text;
                advance();
            } else if (currentType() == Lexer::Identifier) {
                param->text = currentToken().text;
                advance();
                readDefault(param);
            } else {
                reportError(QStringLiteral("期望参数名"));
                delete param;
                break;
            }
        } else if (first.type == Lexer::Identifier) {
            // Two identifiers in a row are read as class and name, provided the first resolves to
            // a class. A lone identifier is an untyped parameter and gets "auto". Looking ahead
            // first keeps a parameter that happens to share a class's name from being taken for a
            // type.
            const QString key
                = peekToken(1).type == Lexer::Identifier ? resolveClassName(first.text) : QString();
            if (!key.isEmpty()) {
                param->attributes.insert(QStringLiteral("paramType"), classCppName(key));
                advance();
            } else {
                param->attributes.insert(QStringLiteral("paramType"), QStringLiteral("auto"));
            }
            param->text = currentToken().text;
            advance();
            readDefault(param);
        } else {
            // Neither a type word nor a name, so the list ends here without its own message; the
            // check for ')' below reports the problem.
            delete param;
            break;
        }
        if (optional) {
            if (!match(Lexer::RightBracket))
                addRawError(QStringLiteral("可选参数缺少 ]"));
            setFlag(param, QStringLiteral("isOptional"));
        }
        if (reference)
            setFlag(param, QStringLiteral("isReference"));
        // Ownership passes to the function only at this point, which is why the earlier exits
        // delete the parameter themselves.
        function->children.append(param);
        if (match(Lexer::Comma))
            continue;
        if (currentType() == Lexer::RightParen || currentType() == Lexer::EndOfInput)
            break;
        addRawError(
            QStringLiteral("第 %1 行：函数参数之间必须用逗号分隔，例如：整数 横坐标, 整数 纵坐标")
                .arg(currentToken().line));
        break;
    }
    expect(Lexer::RightParen, QStringLiteral("Expected ')'"));

    // The return word before the result type is optional, so the outcome of the match is ignored.
    match(Lexer::KeywordReturn);
    QString returnType = QStringLiteral("void");
    switch (currentType()) {
    case Lexer::TypeInteger:
    case Lexer::TypeDecimal:
    case Lexer::TypeText:
    case Lexer::TypeBool:
    case Lexer::TypeAny:
    case Lexer::TypeBytes:
    case Lexer::TypeVoid:
        // Type words are recorded as written in the source, whereas parseClassDeclaration stores
        // the C++ text for the same words in a method's result. Code that reads returnType has to
        // handle both forms.
        returnType = currentToken().text;
        advance();
        break;
    case Lexer::Identifier: {
        const QString key = resolveClassName(currentToken().text);
        if (!key.isEmpty())
            returnType = classCppName(key);
        advance();
        break;
    }
    default:
        break;
    }
    function->attributes.insert(QStringLiteral("returnType"), returnType);

    const QStringList recorded = recordClassTypedParameters(function);
    function->children.append(parseBlock(false));
    removeVarTypes(recorded);
    return function;
}

// ---- User classes ----

Parser::ASTNode *Parser::parseClassDeclaration()
{
    // Collects properties and methods as children of one class node, then builds the ClassInfo
    // from those children and stores it. The class is registered here only after its closing
    // brace, so an abandoned class leaves no entry behind. An integer literal is accepted as a
    // name as well as an identifier.
    advance(); // 类
    const Lexer::Token &nameToken = currentToken();
    if (nameToken.type != Lexer::Identifier && nameToken.type != Lexer::IntegerLiteral) {
        reportError(QStringLiteral("期望类名"));
        return nullptr;
    }
    const QString className = nameToken.text;
    advance();
    if (!expect(Lexer::LeftBrace, QStringLiteral("期望 '{'")))
        return nullptr;

    auto *classNode = new ASTNode(NodeClass, className, currentToken().line);
    // Reports, frees the partly built class and yields null for the caller to return. The position
    // is not put back, so parsing resumes at the token that caused the error. Use it only while no
    // unattached member node exists, because it frees just classNode.
    const auto abandon = [&](const QString &message) {
        reportError(message);
        delete classNode;
        return nullptr;
    };

    while (currentType() != Lexer::RightBrace && currentType() != Lexer::EndOfInput) {
        if (currentType() == Lexer::KeywordProperty) {
            advance();
            QString typeText = memberTypeText(currentType(), true);
            if (typeText.isEmpty() && currentType() == Lexer::Identifier) {
                const QString key = resolveClassName(currentToken().text);
                // A property whose class name is not known is still accepted, with the type
                // ZQ_Any.
                typeText = key.isEmpty() ? QStringLiteral("ZQ_Any") : classCppName(key);
            }
            if (typeText.isEmpty())
                return abandon(QStringLiteral("期望属性类型"));
            advance();
            if (currentType() != Lexer::Identifier)
                return abandon(QStringLiteral("期望属性名"));
            auto *property = new ASTNode(NodeDeclaration, currentToken().text);
            property->attributes.insert(QStringLiteral("varType"), typeText);
            setFlag(property, QStringLiteral("classProperty"));
            advance();
            // Brackets belong to array properties alone, and the length inside them is optional:
            // items[10] stores arrayMaxLen 10. For another type the '[' stays unread and the next
            // pass of the loop abandons the class.
            if (typeText == QLatin1String("ZQ_Array") && match(Lexer::LeftBracket)) {
                if (currentType() == Lexer::IntegerLiteral) {
                    property->attributes.insert(QStringLiteral("arrayMaxLen"), currentToken().text);
                    advance();
                }
                if (!expect(Lexer::RightBracket, QStringLiteral("期望 ']'"))) {
                    // The property is not yet a child of the class node, so both have to be
                    // deleted.
                    delete property;
                    delete classNode;
                    return nullptr;
                }
            }
            if (match(Lexer::Assign))
                appendIfAny(property, parseExpression());
            classNode->children.append(property);
            continue;
        }

        if (currentType() == Lexer::KeywordMethod) {
            advance();
            if (currentType() != Lexer::Identifier)
                return abandon(QStringLiteral("期望方法名"));
            auto *method = new ASTNode(NodeFunction, currentToken().text, currentToken().line);
            setFlag(method, QStringLiteral("classMethod"));
            method->attributes.insert(QStringLiteral("className"), className);
            advance();
            expect(Lexer::LeftParen, QStringLiteral("期望 '('"));
            while (currentType() != Lexer::RightParen && currentType() != Lexer::EndOfInput) {
                const Lexer::Token &typeToken = currentToken();
                QString paramType;
                if (isMethodParameterTypeWord(typeToken.type)) {
                    paramType = typeToken.text;
                } else if (typeToken.type == Lexer::Identifier) {
                    // Here an identifier is always read as the type, and a name must follow. An
                    // unknown class gives "auto", but a lone name such as x in (x) ends in the
                    // missing-name message, although parseFunctionDeclaration accepts it.
                    const QString key = resolveClassName(typeToken.text);
                    paramType = key.isEmpty() ? QStringLiteral("auto") : classCppName(key);
                } else {
                    break;
                }
                advance();
                auto *param = new ASTNode(NodeIdentifier);
                param->attributes.insert(QStringLiteral("paramType"), paramType);
                if (match(Lexer::Ampersand)) {
                    if (currentType() != Lexer::Identifier) {
                        reportError(QStringLiteral("期望参数名"));
                        delete param;
                        break;
                    }
                    param->text = currentToken().text;
                    setFlag(param, QStringLiteral("isReference"));
                    advance();
                } else if (currentType() == Lexer::Identifier) {
                    param->text = currentToken().text;
                    advance();
                    if (match(Lexer::Assign)) {
                        if (ASTNode *value = parseUnary()) {
                            setFlag(param, QStringLiteral("hasDefault"));
                            param->children.append(value);
                        }
                    }
                } else {
                    reportError(QStringLiteral("期望参数名"));
                    delete param;
                    break;
                }
                method->children.append(param);
                if (!match(Lexer::Comma))
                    break;
            }
            expect(Lexer::RightParen, QStringLiteral("期望 ')'"));
            // Methods may write 返回 before their result type, as functions do.
            match(Lexer::KeywordReturn);
            QString returnType = memberTypeText(currentType(), false);
            if (!returnType.isEmpty()) {
                advance();
            } else if (currentType() == Lexer::Identifier) {
                const QString key = resolveClassName(currentToken().text);
                // An unknown name is kept as written instead of being replaced by "void", so the
                // declared result stays visible to later stages.
                returnType = key.isEmpty() ? currentToken().text : classCppName(key);
                advance();
            } else {
                returnType = QStringLiteral("void");
            }
            method->attributes.insert(QStringLiteral("returnType"), returnType);
            const QStringList recorded = recordClassTypedParameters(method);
            method->children.append(parseBlock(false));
            removeVarTypes(recorded);
            classNode->children.append(method);
            continue;
        }

        return abandon(QStringLiteral("类体内应为 属性 或 方法"));
    }
    expect(Lexer::RightBrace, QStringLiteral("期望 '}'"));

    ClassInfo info;
    info.name = className;
    // Takes every 类 and every space out of the name: 玩家类 becomes ZQ_User_玩家_t. The removal works
    // on a copy, because className is still needed unchanged as the key for storeClass.
    info.cppName = QStringLiteral("ZQ_User_")
        + QString(className).remove(QStringLiteral("类")).remove(QLatin1Char(' '))
        + QStringLiteral("_t");
    for (const ASTNode *member : qAsConst(classNode->children)) {
        if (member->type == NodeDeclaration) {
            // Members of a user class use the same text as source name and C++ name. Inserting a
            // name that is already present replaces the entry, so the last of two equal names
            // counts in the table while both nodes stay in the tree.
            info.properties.insert(
                member->text,
                {member->text, member->text, member->attribute(QStringLiteral("varType"))});
        } else {
            const QString type = member->attribute(QStringLiteral("returnType"));
            info.methods.insert(
                member->text,
                {member->text, member->text, type.isEmpty() ? QStringLiteral("void") : type});
        }
    }
    storeClass(className, info);
    return classNode;
}
