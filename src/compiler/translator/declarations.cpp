// Declarations of variables, arrays and class instances: one C++ line each, with what the
// translator learns on the way (types, instance classes, dictionaries) and the errors of shape
// and type that the parser cannot see.

#include "codegenerator.h"

#include "identifiers.h"
#include "semantictree.h"
#include "sourcetext.h"
#include "typemapping.h"

namespace {

using Node = Parser::ASTNode;

bool isArrayWord(const QString &typeWord)
{
    return typeWord == QLatin1String("array") || typeWord == QLatin1String("ZQ_Array2D")
        || typeWord == QLatin1String("ZQ_Array3D");
}

int dimensionsOfArrayWord(const QString &typeWord)
{
    return typeWord == QLatin1String("ZQ_Array2D") ? 2
        : typeWord == QLatin1String("ZQ_Array3D")  ? 3
                                                   : 1;
}

// A decimal attribute; `fallback` when absent, 0 when it is no number.
int intAttribute(const Node *node, const QString &key, int fallback)
{
    if (!node->attributes.contains(key))
        return fallback;
    bool ok = false;
    const int value = node->attribute(key).toInt(&ok, 10);
    return ok ? value : 0;
}

QString dimensionWord(int dimensions)
{
    return dimensions <= 1 ? QStringLiteral("一维")
        : dimensions == 2  ? QStringLiteral("二维")
                           : QStringLiteral("三维");
}

QString arrayDisplayWord(const QString &typeWord)
{
    return typeWord == QLatin1String("ZQ_Array2D") ? QStringLiteral("二维数组")
        : typeWord == QLatin1String("ZQ_Array3D")  ? QStringLiteral("三维数组")
                                                   : QStringLiteral("数组");
}

QString bracketText(const QString &typeWord)
{
    return QStringLiteral("[]").repeated(dimensionsOfArrayWord(typeWord));
}

// The line of a declaration's messages: its own, else its initialiser's; 0 when neither has one.
int messageLine(const Node *node, const Node *init)
{
    if (node->line >= 1)
        return node->line;
    return init && init->line >= 1 ? init->line : 0;
}

// The C++ words of a declaration's type before its identifier.
QString declaredCppType(const QString &typeWord)
{
    if (typeWord == QLatin1String("wstring"))
        return QStringLiteral("std::wstring");
    if (typeWord == QLatin1String("array"))
        return QStringLiteral("std::vector<ZQ_Any>");
    return typeWord;
}

} // namespace

bool isClassInstanceDeclaration(const Parser::ASTNode *node)
{
    if (!node)
        return false;
    const QString flag = node->attribute(QStringLiteral("isClassInstance")).trimmed();
    if (flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || flag == QLatin1String("1"))
        return true;
    const QString cppClass = node->attribute(QStringLiteral("cppClass")).trimmed();
    return !cppClass.isEmpty() && cppClass != QLatin1String("auto");
}

QString CodeGenerator::classInstanceCppClass(const Parser::ASTNode *node) const
{
    if (!isClassInstanceDeclaration(node))
        return QString();
    const QString cppClass = node->attribute(QStringLiteral("cppClass")).trimmed();
    if (!cppClass.isEmpty() && cppClass != QLatin1String("auto"))
        return cppClass;
    const QString className = node->attribute(QStringLiteral("className"));
    const QString key = classRegistryKey(className);
    if (!key.isEmpty())
        return classRegistry.value(key).cppName;
    if (nfkc(className) == nfkc(QStringLiteral("拖放类")))
        return QStringLiteral("ZQ_DragDropClass");
    return QString();
}

void CodeGenerator::reportArrayInGeneralValue(int line, const QString &name)
{
    errors.append(
        line >= 1
            ? QStringLiteral("第%1行：通用 类型的变量不能保存数组，请把「%2」声明为 数组。")
                  .arg(QString::number(line), name)
            : QStringLiteral("通用 类型的变量不能保存数组，请把「%1」声明为 数组。").arg(name));
}

QString CodeGenerator::translateDeclaration(const Parser::ASTNode *node, int level)
{
    if (!node)
        return QString();
    const QString indent = indentSpaces(level);
    const QString identifier = sanitizeIdentifier(node->text);
    const Node *init = node->child(0);
    const bool hasChildren = !node->children.isEmpty();

    if (isClassInstanceDeclaration(node)) {
        const QString className = node->attribute(QStringLiteral("className"));
        QString cppClass = classInstanceCppClass(node);
        if (cppClass.isEmpty()) {
            // An instance of a class nobody defines must fail the build, not compile as some
            // other class.
            errors.append(node->line >= 1 ? QStringLiteral("第 %1 行：未知的类「%2」。")
                                                .arg(QString::number(node->line), className)
                                          : QStringLiteral("未知的类「%1」。").arg(className));
            cppClass = QStringLiteral("ZQ_DragDropClass");
        }
        if (cppClass.startsWith(QLatin1String("ZQ_User_"))) {
            if (userTypeCppNames.contains(className))
                cppClass = userTypeCppNames.value(className);
            else if (!className.isEmpty())
                cppClass = QStringLiteral("ZQ_User_") + sanitizeIdentifier(className)
                    + QStringLiteral("_t");
        }
        classInstanceTypes.insert(identifier, className);
        classInstanceTypes.insert(node->text, className);
        QString text = indent + cppClass + QLatin1Char(' ') + identifier;
        if (hasChildren)
            text += QStringLiteral(" = ") + translateExpression(init);
        return text + QStringLiteral(";\n");
    }

    QString typeWord = node->attribute(QStringLiteral("varType")).trimmed();
    if (typeWord.isEmpty())
        typeWord = QStringLiteral("auto");
    const QString name = node->text.trimmed();
    if (!name.isEmpty()) {
        varTypes.insert(name, typeWord);
        varTypes.insert(nfkc(name), typeWord);
        varTypes.insert(identifier, typeWord);
    }

    bool checkType = hasChildren;
    if (hasChildren && !init) {
        errors.append(
            node->line >= 1
                ? QStringLiteral("第 %1 行：变量「%2」的初始化表达式缺失或无法解析。")
                      .arg(QString::number(node->line), node->text)
                : QStringLiteral("变量「%1」的初始化表达式缺失或无法解析。").arg(node->text));
        checkType = false;
    }
    const int line = messageLine(node, init);

    if (checkType && isArrayWord(typeWord)) {
        const QString literalType = init->attribute(QStringLiteral("literalType"));
        const QString literalText = init->text;
        if (init->type == Parser::NodeLiteral
            && (literalType == QLatin1String("string")
                || (literalType.isEmpty() && !literalText.isEmpty()
                    && literalText != QLatin1String("[]") && literalText != QLatin1String("[][]")
                    && literalText != QLatin1String("[][][]")))) {
            const QString word = arrayDisplayWord(typeWord);
            errors.append(
                line >= 1 ? QStringLiteral("第%1行 %2 %3 不能赋值给 %4 %5 = %6")
                                .arg(QString::number(line), word, node->text, word, node->text,
                                     bracketText(typeWord))
                          : QStringLiteral("%1 %2 不能赋值给 %3 %4 = %5")
                                .arg(word, node->text, word, node->text, bracketText(typeWord)));
            checkType = false;
        }
        // Only a literal has dimensions of its own to compare; a call or a variable is left to
        // the type check. The declared count comes from the type word when the declaration gives
        // none (二维数组 x, or 数组 x without brackets).
        if (init->type == Parser::NodeArrayLiteral) {
            int declared = intAttribute(node, QStringLiteral("dimensions"), 0);
            if (declared < 1)
                declared = dimensionsOfArrayWord(typeWord);
            int actual = intAttribute(init, QStringLiteral("dimensions"), 0);
            if (actual < 1)
                actual = Semantic::arrayLiteralDepth(init);
            if (declared != actual && actual >= 1) {
                const QString declaredWord = dimensionWord(dimensionsOfArrayWord(typeWord));
                errors.append(
                    line >= 1 ? QStringLiteral(
                                    "第 %1 行：数组「%2」声明为 %3，与初始化维度（%4）不一致。")
                                    .arg(QString::number(line), node->text, declaredWord,
                                         dimensionWord(actual))
                              : QStringLiteral("数组「%1」声明为 %2，与初始化维度（%3）不一致。")
                                    .arg(node->text, declaredWord, dimensionWord(actual)));
                checkType = false;
            }
        }
    }

    if (checkType && typeWord != QLatin1String("auto") && typeWord != QLatin1String("ZQ_Any")) {
        const QString inferred = inferExpressionType(init);
        if (!inferred.isEmpty() && !typesCompatible(typeWord, inferred)) {
            errors.append(line >= 1 ? QStringLiteral("第%1行 %2 %3 类型不匹配 %4")
                                          .arg(QString::number(line), displayTypeWord(typeWord),
                                               node->text, displayTypeWord(inferred))
                                    : QStringLiteral("%1 %2 类型不匹配 %3")
                                          .arg(displayTypeWord(typeWord), node->text,
                                               displayTypeWord(inferred)));
        }
    }

    QString text = indent + declaredCppType(typeWord) + QLatin1Char(' ') + identifier;
    if (!hasChildren) {
        const QString hint = node->attribute(QStringLiteral("lengthHint"));
        if (typeWord == QLatin1String("array") && !hint.isEmpty())
            text += QLatin1Char('(') + hint + QLatin1Char(')');
        return text + QStringLiteral(";\n");
    }
    const bool general = typeWord == QLatin1String("ZQ_Any");
    if (general && init && init->type == Parser::NodeArrayLiteral
        && init->attribute(QStringLiteral("braceLiteral")) == QLatin1String("true")
        && init->children.isEmpty()) {
        text += QStringLiteral(" = ZQ_NewDictAny()");
        jsonObjectVariables.insert(identifier);
        jsonObjectVariables.insert(name);
        return text + QStringLiteral(";\n");
    }
    if (general && init && init->type == Parser::NodeArrayLiteral)
        reportArrayInGeneralValue(line, node->text);
    text += QStringLiteral(" = ") + translateExpression(init);
    if (general && init && init->type == Parser::NodeCall) {
        const Node *callee = init->child(0);
        if (callee && callee->type == Parser::NodeIdentifier) {
            const QString function = resolveCommandName(commandAliases(callee->text.trimmed()));
            if (function == QLatin1String("ZQ_ReadJsonFileEx")
                || function == QLatin1String("ZQ_ParseJsonToAny")) {
                jsonObjectVariables.insert(identifier);
                jsonObjectVariables.insert(name);
            }
        }
    }
    return text + QStringLiteral(";\n");
}
