// The eleven library classes every parser knows: their C++ runtime classes and, per Z++ member
// name, the C++ method (or property getter) that implements it with its result type word.

#include "parser.h"

#include <vector>

namespace {

struct MemberRow
{
    const char16_t *name;
    bool isMethod;
    const char16_t *cppName;
    const char16_t *type;
};

struct ClassRow
{
    const char16_t *name;
    const char16_t *cppName;
    std::vector<MemberRow> members;
};

// Built once per process; every parser copies the entries (implicitly shared).
const QVector<Parser::ClassInfo> &libraryClasses()
{
    static const QVector<Parser::ClassInfo> classes = [] {
        const std::vector<ClassRow> rows = {
            {u"HTTP类",
             u"ZQ_HttpClass",
             {
                 {u"设置协议头", true, u"setHeader", u"HTTP类"},
                 {u"设置代理", true, u"setProxy", u"HTTP类"},
                 {u"设置超时", true, u"setTimeout", u"HTTP类"},
                 {u"设置禁止重定向", true, u"setDisableRedirect", u"HTTP类"},
                 {u"提交数据", true, u"setPostData", u"HTTP类"},
                 {u"请求", true, u"request", u"文本"},
                 {u"请求A", true, u"requestA", u"整数"},
                 {u"GET", true, u"get", u"文本"},
                 {u"POST", true, u"post", u"文本"},
                 {u"取响应头", true, u"getHeader", u"文本"},
                 {u"下载", true, u"download", u"逻辑"},
                 {u"下载带进度", true, u"downloadWithProgress", u"逻辑"},
                 {u"设置协议头数组", true, u"setHeaderArray", u"HTTP类"},
                 {u"清空", true, u"clear", u"无"},
                 {u"状态码", false, u"getStatusCode", u"整数"},
                 {u"响应内容", false, u"getBody", u"文本"},
                 {u"响应头", false, u"getHeaders", u"文本"},
                 {u"Cookie", false, u"getCookies", u"文本"},
                 {u"Cookies", false, u"getCookies", u"文本"},
                 {u"错误信息", false, u"getError", u"文本"},
                 {u"是否成功", false, u"isSuccess", u"逻辑"},
                 {u"禁止重定向", false, u"getDisableRedirect", u"逻辑"},
                 {u"下载速度", false, u"getDownloadSpeed", u"小数"},
             }},
            {u"JSON类",
             u"ZQ_JsonClass",
             {
                 {u"解析", true, u"parse", u"逻辑"},
                 {u"取文本", true, u"getString", u"文本"},
                 {u"取整数", true, u"getInt", u"整数"},
                 {u"取小数", true, u"getDouble", u"小数"},
                 {u"取逻辑", true, u"getBool", u"逻辑"},
                 {u"取数量", true, u"getCount", u"整数"},
                 {u"设文本", true, u"setString", u"JSON类"},
                 {u"设整数", true, u"setInt", u"JSON类"},
                 {u"设小数", true, u"setDouble", u"JSON类"},
                 {u"设逻辑", true, u"setBool", u"JSON类"},
                 {u"存在", true, u"exists", u"逻辑"},
                 {u"删除", true, u"remove", u"逻辑"},
                 {u"到文本", true, u"toString", u"文本"},
                 {u"读文件", true, u"loadFile", u"逻辑"},
                 {u"写文件", true, u"saveFile", u"逻辑"},
                 {u"是否有效", false, u"isValid", u"逻辑"},
                 {u"错误信息", false, u"getError", u"文本"},
                 {u"数量", false, u"getCount", u"整数"},
             }},
            {u"TCP类",
             u"ZQ_TcpClass",
             {
                 {u"连接", true, u"connect", u"逻辑"},
                 {u"启动", true, u"startListen", u"逻辑"},
                 {u"监听", true, u"listen", u"逻辑"},
                 {u"等待连接", true, u"accept", u"TCP类"},
                 {u"有待接受连接", true, u"hasPendingConnection", u"逻辑"},
                 {u"尝试接受连接", true, u"tryAccept", u"TCP类"},
                 {u"发送", true, u"send", u"整数"},
                 {u"发送字节集", true, u"sendBytes", u"整数"},
                 {u"接收", true, u"receive", u"文本"},
                 {u"接收字节集", true, u"receiveBytes", u"字节集"},
                 {u"关闭", true, u"close", u"无"},
                 {u"停止", true, u"close", u"无"},
                 {u"设置超时", true, u"setTimeout", u"逻辑"},
                 {u"是否已连接", false, u"isConnected", u"逻辑"},
                 {u"远程地址", false, u"getRemoteAddress", u"文本"},
                 {u"远程端口", false, u"getRemotePort", u"整数"},
                 {u"本地端口", false, u"getLocalPort", u"整数"},
                 {u"套接字句柄", false, u"getSocketHandle", u"整数"},
                 {u"错误信息", false, u"getError", u"文本"},
             }},
            {u"UDP类",
             u"ZQ_UdpClass",
             {
                 {u"绑定", true, u"bind", u"逻辑"},
                 {u"启动", true, u"bind", u"逻辑"},
                 {u"监听", true, u"bind", u"逻辑"},
                 {u"发送到", true, u"sendTo", u"整数"},
                 {u"接收自", true, u"receiveFrom", u"文本"},
                 {u"关闭", true, u"close", u"无"},
                 {u"停止", true, u"close", u"无"},
                 {u"设置超时", true, u"setTimeout", u"逻辑"},
                 {u"启用广播", true, u"enableBroadcast", u"逻辑"},
                 {u"本地端口", false, u"getLocalPort", u"整数"},
                 {u"发送方地址", false, u"getSenderAddress", u"文本"},
                 {u"发送方端口", false, u"getSenderPort", u"整数"},
                 {u"错误信息", false, u"getError", u"文本"},
             }},
            {u"WebSocket类",
             u"ZQ_WebSocketClass",
             {
                 {u"连接", true, u"connect", u"逻辑"},
                 {u"监听", true, u"listen", u"逻辑"},
                 {u"启动", true, u"listen", u"逻辑"},
                 {u"停止", true, u"close", u"无"},
                 {u"等待连接", true, u"acceptWebSocket", u"WebSocket类"},
                 {u"有待接受连接", true, u"hasPendingConnection", u"逻辑"},
                 {u"尝试接受连接", true, u"tryAcceptWebSocket", u"WebSocket类"},
                 {u"发送", true, u"send", u"逻辑"},
                 {u"发送字节集", true, u"sendBytes", u"逻辑"},
                 {u"接收", true, u"receive", u"文本"},
                 {u"接收字节集", true, u"receiveBytes", u"字节集"},
                 {u"关闭", true, u"close", u"无"},
                 {u"设置协议头", true, u"setHeader", u"WebSocket类"},
                 {u"设置超时", true, u"setTimeout", u"逻辑"},
                 {u"Ping", true, u"ping", u"逻辑"},
                 {u"是否已连接", false, u"isConnected", u"逻辑"},
                 {u"状态", false, u"getState", u"整数"},
                 {u"套接字句柄", false, u"getSocketHandle", u"整数"},
                 {u"错误信息", false, u"getError", u"文本"},
             }},
            {u"对象类",
             u"ZQ_ComObject",
             {
                 {u"创建", true, u"create", u"逻辑"},
                 {u"连接", true, u"connect", u"逻辑"},
                 {u"调用", true, u"invoke", u"文本"},
                 {u"取对象", true, u"getObject", u"对象类"},
                 {u"取属性", true, u"getProperty", u"文本"},
                 {u"设置属性", true, u"setProperty", u"逻辑"},
                 {u"释放", true, u"release", u"无"},
                 {u"是否有效", false, u"isValid", u"逻辑"},
                 {u"错误信息", false, u"getError", u"文本"},
             }},
            {u"定时器类",
             u"ZQ_TimerClass",
             {
                 {u"启动", true, u"start", u"整数"},
                 {u"停止", true, u"stop", u"无"},
                 {u"是否运行", false, u"isRunning", u"逻辑"},
             }},
            {u"拖放类",
             u"ZQ_DragDropClass",
             {
                 {u"注册", true, u"registerDrop", u"逻辑"},
                 {u"注销", true, u"unregisterDrop", u"逻辑"},
                 {u"全部注销", true, u"unregisterAll", u"无"},
                 {u"是否已注册", true, u"isRegistered", u"逻辑"},
                 {u"取拖入文件数", true, u"getFileCount", u"整数"},
                 {u"取拖入路径", true, u"getFilePath", u"文本"},
                 {u"取拖入路径列表", true, u"getFilePaths", u"数组"},
                 {u"清空拖入记录", true, u"clearFiles", u"无"},
                 {u"设置拖放回调", true, u"setDropCallback", u"无"},
                 {u"清除拖放回调", true, u"clearDropCallback", u"无"},
             }},
            {u"HTTP请求配置类",
             u"ZQ_HttpRequestConfig",
             {
                 {u"设置协议头", true, u"SetHeader", u"HTTP请求配置类"},
                 {u"设置协议头数组", true, u"SetHeadersArray", u"HTTP请求配置类"},
                 {u"设置代理", true, u"SetProxy", u"HTTP请求配置类"},
                 {u"设置禁止重定向", true, u"SetNoRedirect", u"HTTP请求配置类"},
                 {u"设置超时", true, u"SetTimeout", u"HTTP请求配置类"},
                 {u"设置Cookie", true, u"SetCookie", u"HTTP请求配置类"},
                 {u"设置Cookie字符串", true, u"SetCookieString", u"HTTP请求配置类"},
                 {u"取协议头", true, u"GetResponseHeader", u"文本"},
                 {u"取所有协议头名称", true, u"GetAllHeaderNames", u"数组"},
                 {u"取Cookie", true, u"GetResponseCookie", u"文本"},
                 {u"取所有Cookie名称", true, u"GetAllCookieNames", u"数组"},
                 {u"是否成功", false, u"isSuccess", u"逻辑"},
                 {u"状态码", false, u"getStatusCode", u"整数"},
                 {u"错误信息", false, u"getErrorMessage", u"文本"},
                 {u"禁止重定向", false, u"getNoRedirect", u"逻辑"},
                 {u"已下载字节", false, u"getDownloadedBytes", u"整数"},
                 {u"总字节", false, u"getTotalBytes", u"整数"},
                 {u"下载进度", false, u"getDownloadProgress", u"整数"},
                 {u"下载速度", false, u"getDownloadSpeed", u"整数"},
             }},
            {u"JS引擎类",
             u"ZQ_JSEngine",
             {
                 {u"初始化", true, u"init", u"逻辑"},
                 {u"释放", true, u"dispose", u"无"},
                 {u"执行", true, u"execute", u"文本"},
                 {u"执行文件", true, u"executeFile", u"文本"},
                 {u"设置变量", true, u"setVariable", u"逻辑"},
                 {u"取变量", true, u"getVariable", u"文本"},
                 {u"调用函数", true, u"callFunction", u"文本"},
                 {u"垃圾回收", true, u"runGC", u"无"},
                 {u"设置内存限制", true, u"setMemoryLimit", u"无"},
                 {u"是否有效", false, u"isValid", u"逻辑"},
                 {u"错误信息", false, u"getError", u"文本"},
                 {u"版本", false, u"getVersion", u"文本"},
                 {u"内存使用", false, u"getMemoryUsage", u"整数"},
             }},
            {u"JS_ES引擎类",
             u"ZQ_JSES_Engine",
             {
                 {u"初始化", true, u"init", u"逻辑"},
                 {u"释放", true, u"dispose", u"无"},
                 {u"重置", true, u"reset", u"逻辑"},
                 {u"执行", true, u"execute", u"文本"},
                 {u"执行模块", true, u"executeModule", u"文本"},
                 {u"执行文件", true, u"executeFile", u"文本"},
                 {u"调用函数", true, u"callFunction", u"文本"},
                 {u"执行Promise任务", true, u"runPromiseJobs", u"整数"},
                 {u"执行所有Promise任务", true, u"runPromiseJobs", u"整数"},
                 {u"垃圾回收", true, u"runGC", u"无"},
                 {u"设置超时", true, u"setTimeout", u"无"},
                 {u"取消超时", true, u"disableTimeout", u"无"},
                 {u"设置内存限制", true, u"setMemoryLimit", u"无"},
                 {u"设置栈限制", true, u"setMaxStackSize", u"无"},
                 {u"置全局文本", true, u"setGlobalText", u"逻辑"},
                 {u"置全局整数", true, u"setGlobalInt", u"逻辑"},
                 {u"置全局小数", true, u"setGlobalDouble", u"逻辑"},
                 {u"置全局逻辑", true, u"setGlobalBool", u"逻辑"},
                 {u"取全局文本", true, u"getGlobalText", u"文本"},
                 {u"取全局整数", true, u"getGlobalInt", u"整数"},
                 {u"取全局小数", true, u"getGlobalDouble", u"小数"},
                 {u"取全局逻辑", true, u"getGlobalBool", u"逻辑"},
                 {u"是否有效", false, u"isValid", u"逻辑"},
                 {u"错误信息", false, u"getError", u"文本"},
                 {u"版本", false, u"getVersion", u"文本"},
                 {u"内存使用", false, u"getMemoryUsage", u"整数"},
             }},
        };
        QVector<Parser::ClassInfo> result;
        for (const ClassRow &row : rows) {
            Parser::ClassInfo info;
            info.name = QString::fromUtf16(row.name);
            info.cppName = QString::fromUtf16(row.cppName);
            for (const MemberRow &member : row.members) {
                const Parser::MemberInfo entry {QString::fromUtf16(member.name),
                                                QString::fromUtf16(member.cppName),
                                                QString::fromUtf16(member.type)};
                (member.isMethod ? info.methods : info.properties).insert(entry.name, entry);
            }
            result.append(info);
        }
        return result;
    }();
    return classes;
}

} // namespace

void Parser::registerLibraryClasses()
{
    for (const ClassInfo &info : libraryClasses())
        storeClass(info.name, info);
}
