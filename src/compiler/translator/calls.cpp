// Calls: the entry by kind of callee, the dotted-command rule, the command path (names, the
// known-command test, the C++ name, class-name calls, undefined names) and the common tail that
// every command and callee expression ends in.

#include "codegenerator.h"

#include "identifiers.h"
#include "modulecommands.h"
#include "semanticmessages.h"
#include "sourcetext.h"
#include "stdlibloader.h"

#include <memory>

namespace {

using Node = Parser::ASTNode;

// The line of a call's messages: the call's, else its callee's; 0 when neither has one.
int messageLine(const Node *call)
{
    if (call->line >= 1)
        return call->line;
    const Node *callee = call->child(0);
    return callee && callee->line >= 1 ? callee->line : 0;
}

QString undefinedNameMessage(int line, const QString &name)
{
    const QString hint
        = QStringLiteral("请检查拼写，或在项目中添加对应支持库；用户自定义函数需在代码中声明。");
    return line >= 1 ? QStringLiteral("第%1行：未定义的命令或函数「%2」。\n%3")
                           .arg(QString::number(line), name, hint)
                     : QStringLiteral("未定义的命令或函数「%1」。\n%2").arg(name, hint);
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

const Parser::ASTNode *CodeGenerator::callSpineChild(const Parser::ASTNode *node) const
{
    // A method call is built on its object. An object that is a name is translated where it is
    // needed (the dotted-command rule may take the whole call); any other one carries the chain.
    const Node *callee = node->child(0);
    if (!callee || callee->type != Parser::NodeMember)
        return nullptr;
    const Node *object = callee->child(0);
    return object && object->type != Parser::NodeIdentifier ? object : nullptr;
}

QString CodeGenerator::translateCall(const Parser::ASTNode *node)
{
    return node && node->type == Parser::NodeCall ? translateExpression(node) : QString();
}

QString CodeGenerator::translateCallOn(const Parser::ASTNode *node, const QString &spineText)
{
    if (node->children.isEmpty())
        return QString();
    const Node *callee = node->child(0);
    if (callee && callee->type == Parser::NodeMember && !callee->children.isEmpty()) {
        bool taken = false;
        const QString dotted = dottedCommandCall(node, &taken);
        if (taken)
            return dotted;
    }
    CallSite site;
    site.node = node;
    site.callee = callee;
    for (int i = 1; i < node->children.size(); ++i)
        site.arguments.append(node->child(i));
    site.line = messageLine(node);
    if (callee && callee->type == Parser::NodeIdentifier)
        return translateCommandCall(site);
    if (callee && callee->type == Parser::NodeMember)
        return translateMethodCall(site, callSpineChild(node) ? &spineText : nullptr);
    site.cppName = translateExpression(callee);
    return translateCallTail(site);
}

QString CodeGenerator::dottedCommandCall(const Parser::ASTNode *node, bool *taken)
{
    *taken = false;
    const Node *callee = node->child(0);
    const Node *object = callee->child(0);
    const QString member = callee->text.trimmed();
    if (!object || object->type != Parser::NodeIdentifier || member.isEmpty())
        return QString();
    const QString objectName = object->text.trimmed();
    const QString objectForm = nfkc(objectName);
    for (const QString &key : {objectName, objectForm}) {
        if (classInstanceTypes.contains(key) || controlHandleNames.contains(key))
            return QString();
    }
    const QString full = objectName + QLatin1Char('.') + member;
    const QString fullForm = nfkc(full);
    const std::shared_ptr<const StdlibRegistry> libraries = registry();
    QString name = libraries->commandInfo(full).name;
    if (name.isEmpty())
        name = libraries->commandInfo(fullForm).name;
    if (name.isEmpty() && commandNameMap.contains(full))
        name = full;
    if (name.isEmpty() && commandNameMap.contains(fullForm))
        name = fullForm;
    if (name.isEmpty())
        return QString();

    // The call again, as a call of the command's name with the same argument nodes, borrowed:
    // they are detached before the temporary nodes go.
    const int line = node->line >= 1 ? node->line : callee->line;
    std::unique_ptr<Node> identifier(new Node(Parser::NodeIdentifier, name, line));
    std::unique_ptr<Node> call(new Node(Parser::NodeCall, QString(), line));
    call->children.append(identifier.get());
    for (int i = 1; i < node->children.size(); ++i)
        call->children.append(node->children.at(i));
    const QString text = translateExpression(call.get());
    call->children.clear();
    *taken = true;
    return text;
}

bool CodeGenerator::isUserFunctionName(const QString &name) const
{
    if (name.isEmpty())
        return false;
    if (userFunctionParams.contains(name))
        return true;
    // name_1, name_2 ...: the keys of a function by its parameter count. A function merely
    // named with a longer prefix (取值_旧 for 取值) does not count.
    const QString prefix = name + QLatin1Char('_');
    for (auto it = userFunctionParams.lowerBound(prefix);
         it != userFunctionParams.cend() && it.key().startsWith(prefix); ++it) {
        if (allDigits(it.key().mid(prefix.size())))
            return true;
    }
    return false;
}

QString CodeGenerator::translateCommandCall(CallSite &site)
{
    const Node *callee = site.callee;
    site.calleeText = callee->text;
    const QString t = callee->text.trimmed();
    const QString k = nfkc(t);
    // A user function keeps its name even where a command has it as an alternative name
    // (a user's 求和 is not 数组求和).
    const bool userFunction = isUserFunctionName(t) || isUserFunctionName(k);
    const QString a = userFunction ? t : commandAliases(t);
    const QString ak = nfkc(a);
    const QStringList names {t, k, a, ak};

    bool known = false;
    for (const QString &name : names)
        known = known || commandNameMap.contains(name);
    const std::shared_ptr<const StdlibRegistry> libraries = registry();
    if (!known) {
        for (const QString &name : names)
            known = known || libraries->hasCommand(name);
        if (known) {
            for (const QString &name : names) {
                site.record = libraries->commandInfo(name);
                if (!site.record.name.isEmpty())
                    break;
            }
        }
    }
    known = known || userFunction;

    if (known) {
        for (const QString &name : names) {
            site.cppName = commandNameMap.value(name);
            if (!site.cppName.isEmpty())
                break;
        }
        if (site.cppName.isEmpty())
            site.cppName = userFunction && site.record.name.isEmpty()
                ? sanitizeIdentifier(t)
                : resolveCommandName(callee->text);
        if (site.cppName.isEmpty())
            site.cppName = site.record.cppFunction;
        if (!site.record.name.isEmpty() && !site.record.syntax.isEmpty()
            && site.record.name != QStringLiteral("启动线程"))
            checkCallSignature(site);
        if (site.cppName == QLatin1String("ZQ_TimeCalc") && site.arguments.size() < 2) {
            errors.append(
                site.line >= 1
                    ? QStringLiteral("第%1行 时间计算() 参数不能为空，至少需要：日期时间、数量")
                          .arg(site.line)
                    : QStringLiteral("时间计算() 参数不能为空，至少需要：日期时间、数量"));
            return QStringLiteral("std::wstring()");
        }
        return translateCallTail(site);
    }

    // A class named as a function: a constructor call.
    const QString key = classRegistry.contains(t) ? t : classRegistry.contains(k) ? k : QString();
    if (!key.isEmpty()) {
        QString type = classRegistry.value(key).cppName;
        if (type.startsWith(QLatin1String("ZQ_User_"))) {
            type = userTypeCppNames.value(
                t,
                userTypeCppNames.value(
                    k, QStringLiteral("ZQ_User_") + sanitizeIdentifier(t) + QStringLiteral("_t")));
        }
        QStringList arguments;
        for (const Node *argument : qAsConst(site.arguments))
            arguments << translateExpression(argument);
        return type + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    const QString module = ZQ::missingCommandModule(k, *registry());
    errors.append(module.isEmpty() ? undefinedNameMessage(site.line, t)
                                   : Semantic::Message::missingSupportModule(site.line, t, module));
    return QStringLiteral("0");
}

QString CodeGenerator::translateCallTail(CallSite &site)
{
    QString result;
    if (windowCommandForm(site, &result))
        return result;
    buildArgumentTexts(site);
    applyCallbackAdapters(site);
    if (threadAndCallbackForms(site, &result) || encodingAndRoundingForms(site, &result)
        || outputAndDialogForms(site, &result))
        return result;
    return site.cppName + QLatin1Char('(') + site.texts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

QString CodeGenerator::classRegistryKey(const QString &name) const
{
    if (classRegistry.contains(name))
        return name;
    return classRegistryIndex().keyByForm.value(nfkc(name));
}
