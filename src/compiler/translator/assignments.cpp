// Assignments. Most become the C++ assignment of target and value; an assignment to a member of
// an object is where Z++ sets a control property (按钮1.文本 = 标题), a field of a user-class
// instance, or a check box's three-state flag; an element of a JSON variable is set through the
// dictionary runtime, an array element through the runtime's element references, and network
// objects are moved rather than copied.

#include "codegenerator.h"

#include "identifiers.h"
#include "semantictree.h"
#include "sourcetext.h"

#include <vector>

namespace {

using Node = Parser::ASTNode;

bool isType(const Node *node, int type)
{
    return node && node->type == type;
}

} // namespace

QString CodeGenerator::classInstanceTypeOf(const QString &name) const
{
    const auto sanitized = classInstanceTypes.constFind(sanitizeIdentifier(name));
    if (sanitized != classInstanceTypes.constEnd())
        return *sanitized;
    return classInstanceTypes.value(name);
}

QString CodeGenerator::objectClassRegistryKey(const Parser::ASTNode *object) const
{
    if (!isType(object, Parser::NodeIdentifier))
        return QString();
    const QString name = object->text.trimmed();
    const QString sanitized = sanitizeIdentifier(name);
    QString className;
    for (const QString &candidate :
         {classInstanceTypes.value(sanitized), classInstanceTypes.value(name), varTypes.value(name),
          varTypes.value(sanitized)}) {
        if (!candidate.isEmpty()) {
            className = candidate;
            break;
        }
    }
    if (className.isEmpty())
        return QString();
    return classRegistryKey(className);
}

QString CodeGenerator::translatePropertyAssignment(const Parser::ASTNode *node)
{
    if (!node || node->children.size() < 2)
        return QString();
    const Node *target = node->child(0);
    const Node *valueNode = node->child(1);
    const QString value = translateExpression(valueNode);
    const QString &op = node->text;
    const bool plainAssignment = op == QLatin1String("=");

    // A variable assigned the result of reading or parsing JSON holds a dictionary from now on.
    if (plainAssignment && isType(target, Parser::NodeIdentifier)
        && isType(valueNode, Parser::NodeCall)
        && isType(valueNode->child(0), Parser::NodeIdentifier)) {
        const QString function
            = resolveCommandName(commandAliases(valueNode->child(0)->text.trimmed()));
        if (function == QLatin1String("ZQ_ReadJsonFileEx")
            || function == QLatin1String("ZQ_ParseJsonToAny")) {
            jsonObjectVariables.insert(target->text.trimmed());
            jsonObjectVariables.insert(sanitizeIdentifier(target->text.trimmed()));
        }
    }
    const int line = Semantic::diagnosticLine(node->line, target, valueNode);
    if (plainAssignment && isType(target, Parser::NodeIdentifier)
        && isType(valueNode, Parser::NodeArrayLiteral)
        && !(valueNode->hasFlag(QStringLiteral("braceLiteral")) && valueNode->children.isEmpty())) {
        const QString name = target->text.trimmed();
        for (const QString &key : {name, nfkc(name), sanitizeIdentifier(name)}) {
            if (varTypes.contains(key)) {
                if (varTypes.value(key) == QLatin1String("ZQ_Any"))
                    reportArrayInGeneralValue(line, target->text);
                break;
            }
        }
    }

    if (isType(target, Parser::NodeIdentifier) && target->text.contains(QLatin1Char('.'))) {
        // 复选框1.三态 read as one dotted name: the shortcut on the main window's check box.
        const QStringList parts = target->text.trimmed().split(QLatin1Char('.'));
        if (parts.size() == 2) {
            const QString property = nfkc(parts.at(1).trimmed());
            if (property == nfkc(QStringLiteral("三态")) || property == QLatin1String("threeState")
                || property == QLatin1String("triState")) {
                const QString handle
                    = resolveControlHandle(QStringLiteral("主窗口"), parts.at(0).trimmed());
                if (!handle.isEmpty())
                    return QStringLiteral("ZQ_SetCheckBoxThreeState(") + handle
                        + QStringLiteral(", ") + value + QLatin1Char(')');
            }
        }
    } else if (isType(target, Parser::NodeMember) && target->child(0)) {
        if (const std::optional<QString> member = translateMemberAssignment(node, value, line))
            return *member;
    }

    if (plainAssignment && isType(target, Parser::NodeIdentifier)
        && isType(valueNode, Parser::NodeIdentifier)) {
        const QString cls = classInstanceTypeOf(target->text);
        if (!cls.isEmpty() && cls == classInstanceTypeOf(valueNode->text)
            && (cls == QStringLiteral("TCP类") || cls == QStringLiteral("UDP类")
                || cls == QStringLiteral("WebSocket类"))) {
            // Sockets own their connection: moved, never copied.
            return translateExpression(target) + QStringLiteral(" = std::move(")
                + translateExpression(valueNode) + QLatin1Char(')');
        }
    }
    if (plainAssignment && isType(target, Parser::NodeIndex) && target->children.size() >= 2
        && isType(target->child(0), Parser::NodeIdentifier)
        && isType(target->child(1), Parser::NodeLiteral)
        && target->child(1)->attribute(QStringLiteral("literalType")) == QLatin1String("string")) {
        const QString name = target->child(0)->text.trimmed();
        const QString sanitized = sanitizeIdentifier(name);
        if (jsonObjectVariables.contains(sanitized) || jsonObjectVariables.contains(name)) {
            return QStringLiteral("ZQ_DictSet(") + sanitized + QStringLiteral(", ")
                + translateExpression(target->child(1)) + QStringLiteral(", ZQ_Any(") + value
                + QStringLiteral("))");
        }
    }
    QString stored = elementStoreTarget(target);
    if (stored.isEmpty())
        stored = translateExpression(target);
    return stored + QLatin1Char(' ') + op + QLatin1Char(' ') + value;
}

QString CodeGenerator::userClassFieldKey(const Parser::ASTNode *member) const
{
    const QString classKey = objectClassRegistryKey(member->child(0));
    if (classKey.isEmpty())
        return QString();
    const Parser::ClassInfo &info = *classRegistry.constFind(classKey);
    if (!info.cppName.startsWith(QLatin1String("ZQ_User_")))
        return QString();
    if (info.properties.contains(member->text))
        return member->text;
    const QString form = nfkc(member->text);
    for (auto it = info.properties.cbegin(); it != info.properties.cend(); ++it) {
        if (nfkc(it.key()) == form)
            return it.key();
    }
    return QString();
}

QString CodeGenerator::elementStoreTarget(const Parser::ASTNode *target)
{
    // The reads of an index chain give copies (ZQ_ArrayGet); a store goes through references
    // from the base variable down, written innermost level first.
    std::vector<const Node *> levels;
    const Node *base = target;
    while (isType(base, Parser::NodeIndex) && base->children.size() >= 2) {
        levels.push_back(base);
        base = base->child(0);
    }
    if (levels.empty())
        return QString();
    const bool field
        = isType(base, Parser::NodeMember) && base->child(0) && !userClassFieldKey(base).isEmpty();
    if (!isType(base, Parser::NodeIdentifier) && !field)
        return QString();
    if (isType(base, Parser::NodeIdentifier)) {
        // 配置["键"] of a dictionary variable is a read of its entry, which no store reaches.
        const Node *key = levels.back()->child(1);
        const QString name = base->text.trimmed();
        if ((jsonObjectVariables.contains(sanitizeIdentifier(name))
             || jsonObjectVariables.contains(name))
            && isType(key, Parser::NodeLiteral)
            && key->attribute(QStringLiteral("literalType")) == QLatin1String("string"))
            return QString();
    }
    QString text = translateExpression(base);
    for (auto it = levels.crbegin(); it != levels.crend(); ++it)
        text = QStringLiteral("ZQ_ArrayAt(") + text + QStringLiteral(", ")
            + translateExpression((*it)->child(1)) + QLatin1Char(')');
    return text;
}

std::optional<QString> CodeGenerator::translateMemberAssignment(const Parser::ASTNode *node,
                                                                const QString &value, int line)
{
    const Node *target = node->child(0);
    const Node *object = target->child(0);
    const Node *valueNode = node->child(1);

    // A field of a user-class instance, even one named like a control property (文本, 宽度).
    const QString memberKey = userClassFieldKey(target);
    if (!memberKey.isEmpty()) {
        return translateExpression(object) + QLatin1Char('.') + sanitizeIdentifier(memberKey)
            + QLatin1Char(' ') + node->text + QLatin1Char(' ') + value;
    }

    // The control: window.control, or a bare name resolved as a read of it is (in the handler's
    // window, then by the plain names, which the main window's controls own, then in every
    // window), or whatever the object translates to. Looking in the other windows before the
    // plain names would set 按钮1 of 窗口2 where a function means the main window's 按钮1.
    QString handle;
    if (isType(object, Parser::NodeMember) && isType(object->child(0), Parser::NodeIdentifier))
        handle = resolveControlHandle(object->child(0)->text.trimmed(), object->text.trimmed());
    if (handle.isEmpty() && isType(object, Parser::NodeIdentifier))
        handle = resolveControlByName(object->text, currentHandlerObject);
    if (handle.isEmpty())
        handle = translateExpression(object);
    if (handle.startsWith(QLatin1String("hwnd_")) || handle.startsWith(QLatin1String("g_hWnd")))
        usedHandleVariables.insert(handle);

    return translatePropertySetter(nfkc(target->text.trimmed()), target->text.trimmed(), handle,
                                   value, target, valueNode, line);
}
