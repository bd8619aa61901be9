// User functions and event handlers: the parameter table the call translator reads, the C++
// definitions of the event handlers, and the window context in which a handler's bare control
// names are resolved.

#include "codegenerator.h"

#include "identifiers.h"
#include "sourcetext.h"

namespace {

using Node = Parser::ASTNode;

// A dot in the name, at whatever position, marks an event handler. Signature collection skips such
// names and handler collection requires them, so a named function lands in one of the two results
// and not in both.
bool isHandlerName(const QString &name)
{
    return name.contains(QLatin1Char('.'));
}

} // namespace

// Parameters and body are children of the same function node, so the body is found by type, not by
// position. The first block wins. A function without a block gives nullptr, which the callers turn
// into an empty C++ body.
const Parser::ASTNode *functionBody(const Parser::ASTNode *function)
{
    for (const Parser::ASTNode *child : function->children) {
        if (child && child->type == Parser::NodeBlock)
            return child;
    }
    return nullptr;
}

// This list decides how a two-part handler name is read. With an event found here the first part
// is a window, with any other event it is a control. An event missing from the list would
// therefore resolve bare control names in the main window.
const QStringList &windowEventNames()
{
    static const QStringList names {
        QStringLiteral("创建完毕"),   QStringLiteral("被关闭"),     QStringLiteral("尺寸改变"),
        QStringLiteral("位置改变"),   QStringLiteral("按键按下"),   QStringLiteral("按键释放"),
        QStringLiteral("鼠标按下"),   QStringLiteral("鼠标释放"),   QStringLiteral("鼠标移动"),
        QStringLiteral("滚轮滚动"),   QStringLiteral("定时器事件"), QStringLiteral("获得焦点"),
        QStringLiteral("失去焦点"),   QStringLiteral("激活"),       QStringLiteral("失活"),
        QStringLiteral("自定义事件"), QStringLiteral("接收文本"),
    };
    return names;
}

// Three shapes of name are told apart. 窗口1.按钮1.被单击 gives 窗口1, 窗口1.创建完毕 gives 窗口1 because the event
// is a window event, and 按钮1.被单击 gives the main window.
void CodeGenerator::setEventWindowContext(const QString &functionName)
{
    // Clearing comes first so that a name without a dot ends with an empty context instead of the
    // one left by an earlier function.
    currentHandlerObject.clear();
    const QStringList parts = functionName.split(QLatin1Char('.'));
    if (parts.size() == 1)
        return;
    if (parts.size() >= 3) {
        currentHandlerObject = parts.first().trimmed();
        return;
    }
    const QString event = parts.at(1).trimmed();
    const QString eventForm = nfkc(event);
    for (const QString &windowEvent : windowEventNames()) {
        // The plain comparison settles the usual case. The NFKC comparison then accepts an event
        // written with compatibility characters.
        if (event == windowEvent || eventForm == nfkc(windowEvent)) {
            currentHandlerObject = parts.first().trimmed();
            return;
        }
    }
    // A control's event: the control is one of the main window's.
    const QString mainWindow = mainWindowName.trimmed();
    currentHandlerObject = mainWindow.isEmpty() ? QStringLiteral("主窗口") : mainWindow;
}

// Fills the table under two keys per function. With f taking 2 parameters and another f taking 3,
// the keys are f_2, f_3 and f, and the bare f holds the three-parameter list. A null root returns
// before the clearing and leaves the earlier table in place.
void CodeGenerator::collectUserFunctionSignatures(const Parser::ASTNode *root)
{
    if (!root)
        return;
    userFunctionParams.clear();
    for (const Node *function : root->children) {
        if (!function || function->type != Parser::NodeFunction || isHandlerName(function->text))
            continue;
        QList<UserFunctionParam> params;
        for (const Node *parameter : function->children) {
            if (!parameter || parameter->type != Parser::NodeIdentifier)
                continue;
            UserFunctionParam param;
            param.cppType = parameterCppType(parameter);
            param.name = sanitizeIdentifier(parameter->text);
            // Presence of the attribute counts, not its value. The default text is filled in below
            // only when the parameter also has a child expression, so hasDefault can be true while
            // defaultValue is empty.
            param.hasDefault = parameter->attributes.contains(QStringLiteral("hasDefault"));
            param.isOptional = parameter->hasFlag(QStringLiteral("isOptional"));
            param.isReference = parameter->hasFlag(QStringLiteral("isReference"));
            if (param.hasDefault && parameter->child(0))
                param.defaultValue = translateExpression(parameter->child(0));
            params.append(param);
        }
        const QString &name = function->text;
        userFunctionParams.insert(name + QLatin1Char('_') + QString::number(params.size()), params);
        // The comparison is strict, so among functions of equal length the first keeps the bare
        // name, while the key with the count takes the last one.
        const auto stored = userFunctionParams.constFind(name);
        if (stored == userFunctionParams.constEnd() || stored->size() < params.size())
            userFunctionParams.insert(name, params);
    }
}

QMap<QString, QString> CodeGenerator::collectEventHandlerDefinitions(const Parser::ASTNode *root)
{
    QMap<QString, QString> definitions;
    if (!root)
        return definitions;
    for (const Node *function : root->children) {
        if (!function || function->type != Parser::NodeFunction || !isHandlerName(function->text))
            continue;
        const QString text = generateEventHandlerDefinition(function);
        definitions.insert(function->text, text);
        // A name with full-width characters is stored a second time under its normalised form, so
        // 按钮１.被单击 can also be found as 按钮1.被单击. Both keys hold the same definition.
        const QString form = nfkc(function->text.trimmed());
        if (form != function->text)
            definitions.insert(form, text);
    }
    return definitions;
}

QString CodeGenerator::generateEventHandlerDefinition(const Parser::ASTNode *function)
{
    if (!function)
        return QString();
    // Bare control names in the body are resolved through this member, so it is set before the
    // body is translated and put back afterwards. Without that, the caller's own context would be
    // lost.
    const QString savedContext = currentHandlerObject;
    setEventWindowContext(function->text);
    QString text = functionResultCppType(function) + QLatin1Char(' ')
        + sanitizeIdentifier(function->text) + QLatin1Char('(')
        + userFunctionParameterList(function).join(QStringLiteral(", ")) + QStringLiteral(") {\n");
    if (const Node *body = functionBody(function))
        text += translateStatementList(body, 1);
    text += QStringLiteral("}\n");
    currentHandlerObject = savedContext;
    return text;
}
