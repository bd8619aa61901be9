// Calls that hand a user function to another thread: a thread start, a pool task, a call on the
// UI thread and the hotkey registrations wrap the user's call into a lambda; a connection object
// among the values passed along moves into a shared pointer the lambda holds, since it cannot be
// copied. The byte-array HTTP request and the join of a handle array stand among these forms.

#include "callforms.h"
#include "codegenerator.h"

#include "identifiers.h"

namespace {

using Node = Parser::ASTNode;

} // namespace

QString CodeGenerator::libraryClassCppName(const QString &className) const
{
    const QString key = classRegistryKey(className);
    if (!key.isEmpty())
        return classRegistry.value(key).cppName;
    if (className == QStringLiteral("TCP类"))
        return QStringLiteral("ZQ_TcpClass");
    if (className == QStringLiteral("UDP类"))
        return QStringLiteral("ZQ_UdpClass");
    if (className == QStringLiteral("WebSocket类"))
        return QStringLiteral("ZQ_WebSocketClass");
    return QString();
}

bool CodeGenerator::threadAndCallbackForms(CallSite &site, QString *result)
{
    const QString &cppName = site.cppName;
    const QStringList &texts = site.texts;
    const int n = texts.size();

    // The user's call with the values from texts[first] on, connection objects moved into shared
    // pointers declared before the lambda (declarations and their names in *pointers).
    const auto userCall = [&](const QString &function, int first, QStringList *declarations,
                              QStringList *pointers) -> QString {
        QStringList arguments;
        for (int i = first; i < n; ++i) {
            QString className;
            const Node *node = site.arguments.value(i);
            if (node && node->type == Parser::NodeIdentifier) {
                const auto own = classInstanceTypes.constFind(node->text);
                className = own != classInstanceTypes.constEnd()
                    ? *own
                    : classInstanceTypes.value(sanitizeIdentifier(node->text));
            }
            if (!isNetworkClassName(className)) {
                arguments << texts.at(i);
                continue;
            }
            const QString type = libraryClassCppName(className);
            const QString pointer = QStringLiteral("__zq_sp_") + QString::number(pointers->size());
            *pointers << pointer;
            *declarations << QStringLiteral("std::shared_ptr<") + type + QStringLiteral("> ")
                    + pointer + QStringLiteral(" = std::make_shared<") + type
                    + QStringLiteral(">(std::move(") + texts.at(i) + QStringLiteral("));");
            arguments << QStringLiteral("std::move(*") + pointer + QLatin1Char(')');
        }
        return function + QLatin1Char('(') + arguments.join(QStringLiteral(", "))
            + QStringLiteral(");");
    };
    // The start of a thread or pool task with values: the runtime call itself, or, with pointers,
    // a lambda called at once that declares them first (the caller's objects moved from by
    // reference) and returns the runtime's result. The task's lambda copies what it names, so it
    // names the pointers and never the connection objects.
    const auto startWithValues = [&](const QString &resultType, const QString &call,
                                     const QString &function, int first) -> QString {
        QStringList declarations;
        QStringList pointers;
        const QString user = userCall(function, first, &declarations, &pointers);
        const QString start = call + QStringLiteral("[=](){ ") + user + QStringLiteral(" })");
        if (pointers.isEmpty())
            return start;
        return QStringLiteral("([&]() -> ") + resultType + QStringLiteral(" { ")
            + declarations.join(QLatin1Char(' ')) + QStringLiteral(" return ") + start
            + QStringLiteral(";  })()");
    };

    if (cppName == QLatin1String("ZQ_Thread_Start") && n >= 2) {
        *result = startWithValues(QStringLiteral("intptr_t"), QStringLiteral("ZQ_Thread_Start("),
                                  functionReferenceText(texts.at(0)), 1);
        return true;
    }
    if (cppName == QLatin1String("ZQ_Thread_Start") && n == 1) {
        *result = QStringLiteral("ZQ_Thread_Start([=](){ ") + functionReferenceText(texts.at(0))
            + QStringLiteral("(); })");
        return true;
    }
    if (cppName == QLatin1String("ZQ_ThreadPool_Submit") && n == 2) {
        *result = QStringLiteral("ZQ_ThreadPool_Submit(") + texts.at(0)
            + QStringLiteral(", [=](){ ") + functionReferenceText(texts.at(1))
            + QStringLiteral("(); })");
        return true;
    }
    if (site.calleeText == QStringLiteral("调用UI") && n >= 1) {
        *result = QStringLiteral("ZQ_InvokeUI([=](){ ") + functionReferenceText(texts.at(0))
            + QLatin1Char('(') + texts.mid(1).join(QStringLiteral(", ")) + QStringLiteral("); })");
        return true;
    }
    for (const QLatin1String hotkey :
         {QLatin1String("ZQ_Hotkey_RegisterGlobal"), QLatin1String("ZQ_Hotkey_RegisterLocal")}) {
        if (cppName == hotkey && n >= 3) {
            *result = cppName + QLatin1Char('(') + texts.at(0) + QStringLiteral(", ") + texts.at(1)
                + QStringLiteral(", [=](){ ") + functionReferenceText(texts.at(2))
                + QStringLiteral("(); })");
            return true;
        }
    }
    if (cppName == QLatin1String("ZQ_HTTP_RequestBytes")) {
        *result = httpByteRequestText(
            texts, site.arguments, [this](const QString &name) { return httpCallbackArity(name); });
        return true;
    }
    if (site.calleeText == QStringLiteral("提交任务") && n >= 3) {
        *result = startWithValues(QStringLiteral("bool"),
                                  QStringLiteral("ZQ_ThreadPool_Submit(") + texts.at(0)
                                      + QStringLiteral(", "),
                                  functionReferenceText(texts.at(1)), 2);
        return true;
    }
    if (cppName == QLatin1String("ZQ_Thread_JoinAll") && n == 1) {
        // The handles of the array's numbers; the exact 64-bit value, never the low 32 bits.
        const QString &array = texts.at(0);
        *result = QStringLiteral("([&]() { std::vector<intptr_t> __handles; __handles.reserve(")
            + array + QStringLiteral(".size()); for (const auto& __h : ") + array
            + QStringLiteral(") { intptr_t __val = 0; if (__h.type == ZQ_Any::TypeInt || __h.type "
                             "== ZQ_Any::TypeDouble) __val = "
                             "static_cast<intptr_t>(__h.toInt64()); if (__val != 0) "
                             "__handles.push_back(__val); } return "
                             "ZQ_Thread_JoinAll(__handles); })()");
        return true;
    }
    return false;
}
