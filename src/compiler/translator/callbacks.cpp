// Callback adapters: a user function named as the callback argument of a runtime function
// becomes a captureless lambda with the integer parameters the runtime calls it with, passing on
// as many of them as the user function takes. The commands whose own forms wrap the callback
// into a capturing lambda (threads, pools, the UI thread, hotkeys) keep the name.

#include "callforms.h"
#include "codegenerator.h"

#include "callsignature.h"
#include "identifiers.h"
#include "sourcetext.h"
#include "stdlibloader.h"

namespace {

using Node = Parser::ASTNode;

// A function named by its bare name. A name written with "&" is passed on as written, like any
// other expression: the user has chosen the function's own shape.
bool isBareName(const Node *node)
{
    return node && node->type == Parser::NodeIdentifier
        && !node->hasFlag(QStringLiteral("callbackRef"));
}

bool isHttpRequest(const QString &cppName, const QString &callee, const QString &recordFunction)
{
    const auto named = [](const QString &function) {
        return function == QLatin1String("ZQ_HTTP_RequestText")
            || function == QLatin1String("ZQ_HTTP_RequestBytes");
    };
    return named(cppName) || callee == QStringLiteral("HTTP请求_文本")
        || callee == QStringLiteral("HTTP请求_字节集") || named(recordFunction);
}

// Runtime functions that take a callable without parameters and wrap the callback themselves.
bool wrapsItsCallback(const QString &cppName)
{
    return cppName == QLatin1String("ZQ_Hotkey_RegisterGlobal")
        || cppName == QLatin1String("ZQ_Hotkey_RegisterLocal")
        || cppName == QLatin1String("ZQ_Thread_Start")
        || cppName == QLatin1String("ZQ_ThreadPool_Submit")
        || cppName == QLatin1String("ZQ_InvokeUI");
}

} // namespace

QString httpCallbackAdapter(const QString &function, int count)
{
    const QString arguments = count == 1 ? QStringLiteral("__a")
        : count == 2                     ? QStringLiteral("__a, __b")
                                         : QStringLiteral("__a, __b, __c");
    return QStringLiteral("[](intptr_t __a, intptr_t __b, intptr_t __c){ ") + function
        + QLatin1Char('(') + arguments + QStringLiteral("); }");
}

QString twoParameterCallbackAdapter(const QString &function, int count, bool intSecond)
{
    const QString arguments = count == 0 ? QString()
        : count == 1                     ? QStringLiteral("__a")
        : intSecond                      ? QStringLiteral("__a, (int)__b")
                                         : QStringLiteral("__a, __b");
    return QStringLiteral("[](intptr_t __a, intptr_t __b){ ") + function + QLatin1Char('(')
        + arguments + QStringLiteral("); }");
}

QString dropCallbackAdapter(const QString &function)
{
    return QStringLiteral("[](intptr_t){ ") + function + QStringLiteral("(); }");
}

QString functionReferenceText(const QString &argument)
{
    const QString trimmed = argument.trimmed();
    if (trimmed.startsWith(QLatin1Char('&')))
        return trimmed.mid(1).trimmed();
    return argument;
}

bool isNetworkClassName(const QString &className)
{
    return className == QStringLiteral("TCP类") || className == QStringLiteral("UDP类")
        || className == QStringLiteral("WebSocket类");
}

bool isCallbackAdapterText(const QString &text)
{
    return text.contains(QLatin1String("[]")) && text.contains(QLatin1String("intptr_t"));
}

int CodeGenerator::httpCallbackArity(const QString &name) const
{
    return userFunctionArity(name, {1, 2, 3}, 3);
}

int CodeGenerator::userFunctionArity(const QString &name, std::initializer_list<int> candidates,
                                     int fallback) const
{
    const auto own = userFunctionParams.constFind(name);
    if (own != userFunctionParams.constEnd())
        return own->size();
    for (const int count : candidates) {
        if (userFunctionParams.contains(name + QLatin1Char('_') + QString::number(count)))
            return count;
    }
    return fallback;
}

void CodeGenerator::applyCallbackAdapters(CallSite &site)
{
    const int n = site.texts.size();
    const auto node = [&site](int position) -> const Node * {
        return position >= 0 && position < site.arguments.size() ? site.arguments.at(position)
                                                                 : nullptr;
    };
    const QString &cppName = site.cppName;

    if (!site.userFunction && n >= 1) {
        StdlibCommandInfo record;
        if (!site.calleeText.isEmpty()) {
            const std::shared_ptr<const StdlibRegistry> libraries = registry();
            record = libraries->commandInfo(site.calleeText);
            if (record.name.isEmpty())
                record = libraries->commandInfo(nfkc(site.calleeText));
        }
        QList<int> positions
            = record.syntax.isEmpty() ? QList<int>() : callbackParameterIndices(record.syntax);
        const bool http = isHttpRequest(cppName, site.calleeText, record.cppFunction);
        // A request whose signature marks no callback: the progress callback stands before the
        // user data at the end, or is the last argument.
        if (http && positions.isEmpty() && n >= 4) {
            if (isBareName(node(n - 2)))
                positions << n - 2;
            else if (isBareName(node(n - 1)))
                positions << n - 1;
        }
        for (const int p : qAsConst(positions)) {
            const Node *argument = node(p);
            if (p >= n || !isBareName(argument) || wrapsItsCallback(cppName))
                continue;
            const QString &written = argument->text;
            const QString function = sanitizeIdentifier(written);
            if (http)
                site.texts[p] = httpCallbackAdapter(function, httpCallbackArity(written));
            else if (cppName == QLatin1String("ZQ_DragDrop_SetDropCallback"))
                site.texts[p] = dropCallbackAdapter(function);
            else if (cppName == QLatin1String("ZQ_ContextMenu_SetDesignPreTrackCallback"))
                site.texts[p] = twoParameterCallbackAdapter(
                    function, userFunctionArity(written, {2, 1, 0}, 2), false);
            else
                site.texts[p] = twoParameterCallbackAdapter(function, 2, false);
        }
    }

    // A context-menu item's handler gets the menu and the item's command id.
    if (cppName == QLatin1String("ZQ_ContextMenu_AddItem") && n >= 4 && isBareName(node(3))) {
        const QString &written = node(3)->text;
        site.texts[3] = twoParameterCallbackAdapter(sanitizeIdentifier(written),
                                                    userFunctionArity(written, {2, 1, 0}, 2), true);
    }
}
