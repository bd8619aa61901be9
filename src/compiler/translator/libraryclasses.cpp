// Method calls on instances of the library classes (HTTP, request configuration, JSON, sockets,
// COM objects, timers, drag and drop) and of user classes. A callee the parser marked as a class
// method is checked (the method exists, its required arguments are there) and always written
// here; a variable the translator knows as an instance is written here only when its class's
// table has the method, else it goes on to the control and window methods.

#include "callforms.h"
#include "codegenerator.h"
#include "methodcalls.h"

#include "callsignature.h"
#include "identifiers.h"
#include "memberaccess.h"
#include "sourcetext.h"
#include "stdlibloader.h"

#include <QMap>

namespace {

using Node = Parser::ASTNode;
using MethodTable = QMap<QString, QMap<QString, QString>>; // class -> method as written -> C++

// Rows "name cppName name cppName ...".
QMap<QString, QString> methodRows(const char *pairs)
{
    const QStringList words = QString::fromUtf8(pairs).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QMap<QString, QString> rows;
    for (int i = 0; i + 1 < words.size(); i += 2)
        rows.insert(words.at(i), words.at(i + 1));
    return rows;
}

const QMap<QString, QString> &httpClassMethods()
{
    static const QMap<QString, QString> rows = methodRows(
        "设置协议头 setHeader 设置协议头数组 setHeaderArray 设置代理 setProxy 设置超时 setTimeout "
        "设置禁止重定向 setDisableRedirect 提交数据 setPostData 请求 request 请求A requestA GET "
        "get "
        "POST post 取响应头 getHeader 下载 download 下载带进度 downloadWithProgress 清空 clear");
    return rows;
}

// The existence check of marked class methods, by the keys only, for the classes whose methods
// the support libraries may not list.
const MethodTable &fallbackClassMethods()
{
    static const MethodTable table {
        {QStringLiteral("HTTP类"), httpClassMethods()},
        {QStringLiteral("定时器类"), methodRows("启动 start 停止 stop")},
        {QStringLiteral("拖放类"),
         methodRows("注册 registerDrop 注销 unregisterDrop 全部注销 unregisterAll 是否已注册 "
                    "isRegistered 取拖入文件数 getFileCount 取拖入路径 getFilePath 取拖入路径列表 "
                    "getFilePaths 清空拖入记录 clearFiles 设置拖放回调 setDropCallback "
                    "清除拖放回调 clearDropCallback")},
    };
    return table;
}

// The C++ methods of instances known by their declaration, by exact names.
const MethodTable &instanceClassMethods()
{
    static const MethodTable table {
        {QStringLiteral("TCP类"),
         methodRows("连接 connect 启动 startListen 监听 listen 等待连接 accept 有待接受连接 "
                    "hasPendingConnection 尝试接受连接 tryAccept 发送 send 发送字节集 sendBytes "
                    "接收 receive 接收字节集 receiveBytes 关闭 close 停止 close 设置超时 "
                    "setTimeout")},
        {QStringLiteral("UDP类"),
         methodRows("绑定 bind 启动 bind 监听 bind 发送到 sendTo 发送字节集到 sendBytesTo 接收自 "
                    "receiveFrom 接收字节集自 receiveBytesFrom 关闭 close 停止 close 设置超时 "
                    "setTimeout 设置广播 setBroadcast")},
        {QStringLiteral("WebSocket类"),
         methodRows(
             "连接 connect 监听 listen 启动 listen 停止 close 等待连接 acceptWebSocket "
             "有待接受连接 hasPendingConnection 尝试接受连接 tryAcceptWebSocket 发送 send "
             "发送字节集 sendBytes 接收 receive 接收字节集 receiveBytes 关闭 close 设置协议头 "
             "setHeader 设置超时 setTimeout Ping ping")},
        {QStringLiteral("HTTP类"), httpClassMethods()},
        {QStringLiteral("HTTP请求配置类"),
         methodRows("设置协议头 SetHeader 设置协议头数组 SetHeadersArray 设置代理 SetProxy "
                    "设置禁止重定向 SetNoRedirect 设置超时 SetTimeout 设置Cookie SetCookie "
                    "设置Cookie字符串 SetCookieString 取协议头 GetResponseHeader 取所有协议头名称 "
                    "GetAllHeaderNames 取Cookie GetResponseCookie 取所有Cookie名称 "
                    "GetAllCookieNames")},
        {QStringLiteral("JSON类"),
         methodRows(
             "解析 parse 取文本 getString 取整数 getInt 取小数 getDouble 取逻辑 getBool "
             "取数量 getCount 设文本 setString 设整数 setInt 设小数 setDouble 设逻辑 setBool "
             "存在 exists 删除 remove 到文本 toString 读文本 loadFile 写文本 saveFile")},
        {QStringLiteral("对象类"),
         methodRows("创建 create 连接 connect 调用 invoke 调用整数 invokeInt 调用逻辑 invokeBool "
                    "取对象 getObject 取属性 getProperty 设置属性 setProperty 释放 release "
                    "设置显示警告 setDisplayAlerts 设置可见 setVisible 保存 save 另存为 saveAs "
                    "智能保存 smartSave 关闭文档 closeDocument 退出 quit 取当前文件路径 "
                    "getCurrentFilePath 取数量 getCount 取项目 getItem 查看 showHelp")},
    };
    return table;
}

// The key itself, else the first key (in key order) with the name's NFKC form; empty for none.
template<typename Value>
QString matchNormalizedKey(const QString &name, const QMap<QString, Value> &map)
{
    if (name.isEmpty())
        return QString();
    if (map.contains(name))
        return name;
    const QString form = nfkc(name);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (nfkc(it.key()) == form)
            return it.key();
    }
    return QString();
}

bool isLiteral(const Node *node, const char *literalType)
{
    return node && node->type == Parser::NodeLiteral
        && node->attribute(QStringLiteral("literalType")) == QLatin1String(literalType);
}

// setProperty of a COM object typed by its literal value: logical, decimal or integer.
QString typedSetProperty(const QString &method, const MethodCall &call)
{
    const Node *value = call.arguments.value(1);
    if (method != QLatin1String("setProperty") || call.arguments.size() < 2 || !value
        || value->type != Parser::NodeLiteral)
        return method;
    const QString type = value->attribute(QStringLiteral("literalType"));
    const QString &t = value->text;
    if (type == QLatin1String("bool") || t == QLatin1String("true") || t == QLatin1String("false")
        || t == QStringLiteral("真") || t == QStringLiteral("假"))
        return QStringLiteral("setPropertyBool");
    if (type == QLatin1String("string"))
        return method;
    bool ok = false;
    if (t.contains(QLatin1Char('.'))) {
        t.toDouble(&ok);
        return ok ? QStringLiteral("setPropertyDouble") : method;
    }
    t.toLongLong(&ok, 10);
    return ok ? QStringLiteral("setPropertyInt") : method;
}

// 请求A's third parameter receives a size: the call passes its address.
void passRequestSizeByAddress(const QString &method, MethodCall &call)
{
    const QString name = sanitizeNonAsciiIdentifier(method);
    if ((name == QLatin1String("requestA") || name == QLatin1String("_u8bf7_u6c42A"))
        && call.texts.size() >= 3)
        call.texts[2] = QStringLiteral("&(") + call.texts.at(2) + QLatin1Char(')');
}

QString callText(const MethodCall &call, const QString &method)
{
    return call.object + QLatin1Char('.') + method + QLatin1Char('(')
        + call.texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The line of a message: the call's, else the node's; 0 when neither has one.
int lineOf(const Node *call, const Node *node)
{
    return call->line >= 1 ? call->line : node && node->line >= 1 ? node->line : 0;
}

} // namespace

bool CodeGenerator::libraryObjectMethodCall(const CallSite &site, MethodCall &call, QString *result)
{
    const Node *callee = site.callee;
    const QString &member = call.member;
    const std::shared_ptr<const StdlibRegistry> libraries = registry();

    if (!callee->hasFlag(QStringLiteral("isClassMethod"))) {
        // An instance known by its declaration.
        const Node *object = callee->child(0);
        if (!object || object->type != Parser::NodeIdentifier)
            return false;
        const QString &variable = object->text;
        const auto sanitised = classInstanceTypes.constFind(sanitizeIdentifier(variable));
        const QString className = sanitised != classInstanceTypes.constEnd()
            ? *sanitised
            : classInstanceTypes.value(variable);
        if (className.isEmpty())
            return false;
        const auto entry = classRegistry.constFind(className);
        if (entry != classRegistry.constEnd()
            && entry->cppName.startsWith(QLatin1String("ZQ_User_"))) {
            *result = callText(call, sanitizeNonAsciiIdentifier(member));
            return true;
        }
        const auto methods = instanceClassMethods().constFind(className);
        if (methods == instanceClassMethods().constEnd() || !methods->contains(member))
            return false;
        const QString method = typedSetProperty(methods->value(member), call);
        passRequestSizeByAddress(method, call);
        StdlibCommandInfo record = libraries->commandInfo(className + QLatin1Char('.') + member);
        if (record.name.isEmpty())
            record = libraries->commandInfo(member);
        if (!record.syntax.isEmpty()) {
            for (const int p : callbackParameterIndices(record.syntax)) {
                const Node *argument = call.arguments.value(p);
                if (p >= call.texts.size() || !argument || argument->type != Parser::NodeIdentifier
                    || argument->hasFlag(QStringLiteral("callbackRef")))
                    continue;
                call.texts[p] = twoParameterCallbackAdapter(
                    sanitizeIdentifier(argument->text),
                    userFunctionArity(argument->text, {2, 1, 0}, 2), true);
            }
        }
        *result = callText(call, method);
        return true;
    }

    // A class method the parser marked: the method must exist.
    const QString className = callee->attribute(QStringLiteral("className"));
    const StdlibCommandInfo record = libraries->commandInfo(className + QLatin1Char('.') + member);
    bool exists = !record.name.isEmpty() && record.type == QLatin1String("method");
    if (!exists) {
        const QString fallback = matchNormalizedKey(className, fallbackClassMethods());
        exists = !fallback.isEmpty()
            && !matchNormalizedKey(member, fallbackClassMethods().value(fallback)).isEmpty();
    }
    const auto entry = classRegistry.constFind(className);
    const bool checkable = entry != classRegistry.constEnd();
    const bool userClass = checkable && entry->cppName.startsWith(QLatin1String("ZQ_User_"));
    if (!exists && checkable && !userClass) {
        errors.append(site.line >= 1
                          ? QStringLiteral("第 %1 行：类型「%2」中不存在成员方法「%3()」。"
                                           "请检查拼写或查阅对应支持库文档。")
                                .arg(QString::number(site.line), className, member)
                          : QStringLiteral("类型「%1」中不存在成员方法「%2()」。"
                                           "请检查拼写或查阅对应支持库文档。")
                                .arg(className, member));
        *result = call.object;
        return true;
    }

    if (!record.name.isEmpty() && !record.syntax.isEmpty()) {
        const QList<Semantic::SignaturePiece> pieces = argumentPieces(record.syntax);
        const int count = call.arguments.size();
        for (int i = 0; i < count && i < pieces.size(); ++i) {
            const Node *argument = call.arguments.at(i);
            if (!argument->hasFlag(QStringLiteral("isEmpty")) || pieces.at(i).optional)
                continue;
            const int line = lineOf(site.node, argument);
            const QString position = QString::number(i + 1);
            errors.append(line >= 1
                              ? QStringLiteral("第 %1 行：%2.%3() 第 %4 个必填参数「%5」不能为空。")
                                    .arg(QString::number(line), className, member, position,
                                         pieces.at(i).name)
                              : QStringLiteral("%1.%2() 第 %3 个必填参数「%4」不能为空。")
                                    .arg(className, member, position, pieces.at(i).name));
        }
        if (count < requiredParameterCount(record.syntax)) {
            QStringList missing;
            for (int k = count; k < pieces.size(); ++k) {
                if (!pieces.at(k).optional && !pieces.at(k).name.isEmpty())
                    missing << pieces.at(k).name;
            }
            const QString joined = missing.join(QStringLiteral("、"));
            errors.append(
                site.line >= 1
                    ? QStringLiteral("第 %1 行：%2.%3() 缺少参数：%4")
                          .arg(QString::number(site.line), className, member, joined)
                    : QStringLiteral("%1.%2() 缺少参数：%3").arg(className, member, joined));
        }
    }

    QString method = callee->attributes.contains(QStringLiteral("cppMethod"))
        ? callee->attribute(QStringLiteral("cppMethod"))
        : member;
    const QString classKey = className.isEmpty() ? QString() : classRegistryKey(className);
    if (!classKey.isEmpty() && !member.isEmpty()) {
        const QMap<QString, Parser::MemberInfo> &methods = classRegistry.value(classKey).methods;
        const QString memberKey = matchNormalizedKey(member, methods);
        if (!memberKey.isEmpty() && !methods.value(memberKey).cppName.trimmed().isEmpty())
            method = methods.value(memberKey).cppName.trimmed();
    }
    if (isTimerClassName(className) && !timerMemberCppName(member).isEmpty())
        method = timerMemberCppName(member);

    method = typedSetProperty(method, call);
    passRequestSizeByAddress(method, call);
    const Node *callback = call.arguments.value(1);
    const bool timer = className == QStringLiteral("定时器类");
    if (timer && method == QLatin1String("start") && call.texts.size() >= 2 && callback) {
        if (callback->type == Parser::NodeIdentifier) {
            const QString name = callback->text.trimmed();
            // The timer calls its callback without arguments.
            if (!userFunctionParams.contains(name + QStringLiteral("_0"))) {
                for (int k = 1; k <= 32; ++k) {
                    const auto variant = userFunctionParams.constFind(name + QLatin1Char('_')
                                                                      + QString::number(k));
                    if (variant == userFunctionParams.constEnd() || variant->isEmpty())
                        continue;
                    const int line = lineOf(site.node, callback);
                    errors.append(
                        line >= 1
                            ? QStringLiteral("第 %1 行：定时器「启动」的回调必须是「无参数」函数。"
                                             "请将「%2」改为无参声明，在函数体内使用全局变量"
                                             "（或其它已声明变量），不要写成带参数的自定义函数。")
                                  .arg(QString::number(line), name)
                            : QStringLiteral("定时器「启动」的回调必须是「无参数」函数。"
                                             "请将「%1」改为无参声明，在函数体内使用全局变量。")
                                  .arg(name));
                    break;
                }
            }
        }
        if (callback->type == Parser::NodeIdentifier || isLiteral(callback, "string"))
            call.texts[1] = QStringLiteral("[=](){ ") + sanitizeIdentifier(callback->text)
                + QStringLiteral("(); }");
    }
    if (className == QStringLiteral("拖放类")
        && (method == QLatin1String("setDropCallback") || member == QStringLiteral("设置拖放回调"))
        && call.texts.size() >= 2 && callback
        && (callback->type == Parser::NodeIdentifier || isLiteral(callback, "string")))
        call.texts[1] = dropCallbackAdapter(sanitizeIdentifier(callback->text));

    if (timer && method == QLatin1String("stop") && call.texts.size() <= 1) {
        // The integer elements of an array of timer identifiers, exact beyond 32 bits.
        *result = call.texts.isEmpty()
            ? QString(call.object + QStringLiteral(".stop()"))
            : QString(QStringLiteral(
                          "([](ZQ_TimerClass& __t, const std::vector<ZQ_Any>& __a){std::vector<"
                          "intptr_t> __v;__v.reserve(__a.size());for(const auto& "
                          "__e:__a){if(__e.type==ZQ_Any::TypeInt)__v.push_back(static_cast<"
                          "intptr_t>(__e.toInt64()));}__t.stop(__v);})(")
                      + call.object + QLatin1Char(',') + call.texts.at(0) + QLatin1Char(')'));
        return true;
    }
    *result = callText(call, sanitizeNonAsciiIdentifier(method));
    return true;
}
