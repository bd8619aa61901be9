// Commands with forms of their own: time calculation, windows by name, number to text, output,
// message boxes, text splitting, time stamps; threads, pools, the UI thread and hotkeys with
// their lambdas, callback adapters, the byte-array HTTP request, encodings, rounding and the
// output of array commands without result (Z++ programs parsed as a build parses them).

#include "callfixture.h"
#include "callforms.h"
#include "commandforms.h"
#include "formsfixture.h"
#include "syntaxcheck.h"

#include <QFile>

#include <QtTest>

using namespace TranslatorTesting;

class TestCallForms : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void integerCasts_data();
    void integerCasts();
    void programForms_data();
    void programForms();
    void functionReferences_data();
    void functionReferences();
    void fixtureCompiles_data();
    void fixtureCompiles();
};

void TestCallForms::forms_data()
{
    addCallColumns();

    addCallRow("time calculation without enough arguments",
               [] { return onLine(call("时间计算", {id("t")}), 7); }, u("std::wstring()"),
               {u("第7行 时间计算() 参数不能为空，至少需要：日期时间、数量")});
    addCallRow("time calculation without line", [] { return call("时间计算"); },
               u("std::wstring()"), {u("时间计算() 参数不能为空，至少需要：日期时间、数量")});

    addCallRow(
        "a window loaded by its name", [] { return call("载入", {id("设置窗口")}); },
        u("ZQ_LoadWindow(L\"\\u8bbe\\u7f6e\\u7a97\\u53e3\", false)"));
    addCallRow(
        "a window named by a text",
        [] {
            return call("载入", {str("设置"), lit(u("true"), "bool")});
        },
        u("ZQ_LoadWindow(L\"\\u8bbe\\u7f6e\", true)"));
    addCallRow(
        "a variable passes its name, not its value", [] { return call("窗口显示", {id("w")}); },
        u("ZQ_Window_Show(L\"w\", SW_SHOW)"));
    addCallRow(
        "a second argument replaces the appended one",
        [] {
            return call("窗口显示", {id("w"), num("1")});
        },
        u("ZQ_Window_Show(L\"w\", 1)"));
    addCallRow(
        "nothing appended where none is due", [] { return call("窗口隐藏", {id("w")}); },
        u("ZQ_Window_Hide(L\"w\")"));
    addCallRow(
        "other first arguments translated", [] { return call("卸载", {call("取窗口名")}); },
        u("ZQ_UnloadWindow(ZQ_Window_GetName())"));

    addCallRow(
        "an integer to text", [] { return call("到文本", {id("n")}); },
        u("ZQ_ToStr((long long)(zu_n))"));
    addCallRow(
        "a decimal to text", [] { return call("到文本", {num("1.5")}); }, u("ZQ_ToStr(1.5)"));

    addCallRow(
        "output of an integer function", [] { return call("输出", {call("取年份", {id("t")})}); },
        u("ZQ_Print(ZQ_ToOutputStr((long long)(ZQ_GetYear(zu_t))))"));
    addCallRow(
        "output of a text", [] { return call("输出", {str("a")}); },
        u("ZQ_Print(ZQ_ToOutputStr(std::wstring(L\"a\")))"));
    addCallRow(
        "output of several",
        [] {
            return call("输出", {id("a"), id("b"), call("取年份", {id("t")})});
        },
        u("ZQ_Print(ZQ_ToOutputStr(zu_a), ZQ_ToOutputStr(zu_b), ZQ_ToOutputStr((long "
          "long)(ZQ_GetYear(zu_t))))"));

    addCallRow(
        "a message box wraps its first two",
        [] {
            return call("弹窗", {id("a"), id("b"), id("c")});
        },
        u("ZQ_MessageBox(ZQ_ToOutputStr(zu_a), ZQ_ToOutputStr(zu_b), zu_c)"));
    addCallRow(
        "a message box with its default title", [] { return call("弹窗", {id("a")}); },
        u("ZQ_MessageBox(ZQ_ToOutputStr(zu_a), ZQ_ToOutputStr(L\"\\u63D0\\u793A\"))"));
    addCallRow(
        "an information box", [] { return call("信息框", {id("a")}); },
        u("ZQ_InfoBox(ZQ_ToOutputStr(zu_a))"));
    addCallRow(
        "a window lookup takes the plain form", [] { return call("找窗口", {str("x")}); },
        u("ZQ_FindWindowInt(std::wstring(L\"x\"))"));
    addCallRow(
        "text split", [] { return call("文本分割", {id("s")}); },
        u("ZQ_StrSplit(ZQ_ToOutputStr(zu_s), L\",\", 0, false, false)"));
    addCallRow(
        "a time stamp of the first argument only",
        [] {
            return call("时间转时间戳", {id("a"), id("b"), id("c")});
        },
        u("ZQ_TimeToTimestamp(zu_a)"));
}

void TestCallForms::forms()
{
    checkCallRow(
        [](CodeGenerator &translator) { translator.varTypes.insert(u("n"), u("intptr_t")); });
}

void TestCallForms::integerCasts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *text, const char *expected) {
        QTest::newRow(text) << u(text) << u(expected);
    };
    row("ZQ_GetYear(zu_t)", "(long long)(ZQ_GetYear(zu_t))");
    row(" ((ZQ_GetYear(zu_t))) ", "(long long)( ((ZQ_GetYear(zu_t))) )");
    row("ZQ_GetYear \t(zu_t)", "(long long)(ZQ_GetYear \t(zu_t))");
    row("ZQ_GetDayOfYear(zu_t)", "(long long)(ZQ_GetDayOfYear(zu_t))");
    row("ZQ_GetDayX(zu_t)", "ZQ_GetDayX(zu_t)");
    row("ZQ_GetYear", "ZQ_GetYear");
    row("ZQ_GetDiskFree(L\"C:)\")", "(long long)(ZQ_GetDiskFree(L\"C:)\"))");
    // A comparison prints as 真 or 假, and a text joined to a disk size is no number: only a
    // call that is the whole argument is cast.
    row("(ZQ_GetYear() >= 2024)", "(ZQ_GetYear() >= 2024)");
    row("(ZQ_GetYear(zu_t)) + (ZQ_GetMonth(zu_t))", "(ZQ_GetYear(zu_t)) + (ZQ_GetMonth(zu_t))");
    row("(std::wstring(L\"剩余：\") + ZQ_GetDiskFree(L\"C\"))",
        "(std::wstring(L\"剩余：\") + ZQ_GetDiskFree(L\"C\"))");
    row("ZQ_GetDiskFree(L\"C\") / 1024", "ZQ_GetDiskFree(L\"C\") / 1024");
    row("x", "x");
}

void TestCallForms::integerCasts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(integerOutputCast(text), expected);
    QStringList texts {text, text, text};
    wrapOutputArguments(texts, 2);
    QCOMPARE(texts,
             (QStringList {u("ZQ_ToOutputStr(") + expected + u(")"),
                           u("ZQ_ToOutputStr(") + expected + u(")"), text}));
}

namespace {

// The functions and instances the rows' calls name, after the function under test.
const char *const formsPrelude = R"(
函数 work() {
}
函数 显示结果() {
}
函数 显示() {
}
函数 one(整数 a) {
}
函数 two(整数 a, 整数 b) {
}
函数 three(整数 a, 整数 b, 整数 c) {
}
函数 job(整数 n, 文本 s) {
}
函数 serve(TCP类 c, UDP类 d) {
}
函数 取配置() {
}
)";

void formRow(const char *name, const char *statements, const char *expected,
             const QStringList &messages = {})
{
    QTest::newRow(name) << u(statements) << u(expected) << messages;
}

const char *const noResult = "命令无返回值，不能作为 输出 的参数";

} // namespace

void TestCallForms::programForms_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");

    // Threads: the user's call in a lambda, values copied, connection objects moved.
    formRow("thread start", "启动线程(&work)", "ZQ_Thread_Start([=](){ zu_work(); })");
    formRow("thread start by a bare name", "启动线程(work)",
            "ZQ_Thread_Start([=](){ zu_work(); })");
    formRow("thread start with values", "启动线程(&job, 1, \"a\")",
            "ZQ_Thread_Start([=](){ zu_job(1, std::wstring(L\"a\")); })");
    formRow("connection objects in shared pointers, numbered in order",
            "TCP类 客户端\nUDP类 连接\n启动线程(&serve, 客户端, 连接)",
            "([&]() -> intptr_t { std::shared_ptr<ZQ_TcpClass> __zq_sp_0 = "
            "std::make_shared<ZQ_TcpClass>(std::move(_u5ba2_u6237_u7aef)); "
            "std::shared_ptr<ZQ_UdpClass> __zq_sp_1 = "
            "std::make_shared<ZQ_UdpClass>(std::move(_u8fde_u63a5)); return "
            "ZQ_Thread_Start([=](){ zu_serve(std::move(*__zq_sp_0), std::move(*__zq_sp_1)); });  "
            "})()");
    formRow("the function position is never captured", "TCP类 客户端\n启动线程(客户端)",
            "ZQ_Thread_Start([=](){ _u5ba2_u6237_u7aef(); })");
    formRow("a thread start without arguments", "启动线程()", "ZQ_Thread_Start()");

    formRow("pool task", "整数 池 = 0\n提交任务(池, &work)",
            "ZQ_ThreadPool_Submit(_u6c60, [=](){ zu_work(); })");
    formRow("pool task with values", "整数 池 = 0\n提交任务(池, &job, 2, \"b\")",
            "ZQ_ThreadPool_Submit(_u6c60, [=](){ zu_job(2, std::wstring(L\"b\")); })");
    formRow("pool task with a connection object",
            "整数 池 = 0\nTCP类 客户端\n提交任务(池, &serve, 客户端, 1)",
            "([&]() -> bool { std::shared_ptr<ZQ_TcpClass> __zq_sp_0 = "
            "std::make_shared<ZQ_TcpClass>(std::move(_u5ba2_u6237_u7aef)); return "
            "ZQ_ThreadPool_Submit(_u6c60, [=](){ zu_serve(std::move(*__zq_sp_0), 1); });  })()");
    formRow("values only under the name 提交任务", "整数 池 = 0\n线程池提交(池, &job, 1, \"a\")",
            "ZQ_ThreadPool_Submit(_u6c60, zu_job, 1, std::wstring(L\"a\"))");

    // The UI thread: a bare name and a name with "&" give the same call.
    formRow("UI thread by a bare name", "调用UI(显示结果)",
            "ZQ_InvokeUI([=](){ _u663e_u793a_u7ed3_u679c(); })");
    formRow("UI thread by a name with &", "调用UI(&显示结果)",
            "ZQ_InvokeUI([=](){ _u663e_u793a_u7ed3_u679c(); })");
    formRow("UI thread with values", "调用UI(&two, 1, 2)", "ZQ_InvokeUI([=](){ zu_two(1, 2); })");
    // "&" names the user's function even where a command has the same name.
    formRow("UI thread by & of a name a command has", "调用UI(&显示)",
            "ZQ_InvokeUI([=](){ _u663e_u793a(); })");
    formRow("thread by & of a name a command has", "启动线程(&显示)",
            "ZQ_Thread_Start([=](){ _u663e_u793a(); })");

    formRow("global hotkey", "注册全局热键(3, 65, &work)",
            "ZQ_Hotkey_RegisterGlobal(3, 65, [=](){ zu_work(); })");
    formRow("local hotkey by a bare name", "注册局部热键(0, 66, work)",
            "ZQ_Hotkey_RegisterLocal(0, 66, [=](){ zu_work(); })");
    formRow("a hotkey without its function", "注册全局热键(3, 65)",
            "ZQ_Hotkey_RegisterGlobal(3, 65)", {u("第2行：注册全局热键() 缺少参数：回调")});

    formRow("join all, the exact handle values", "数组 句柄 = [1, 2]\n等待所有线程(句柄)",
            "([&]() { std::vector<intptr_t> __handles; __handles.reserve(_u53e5_u67c4.size()); "
            "for (const auto& __h : _u53e5_u67c4) { intptr_t __val = 0; if (__h.type == "
            "ZQ_Any::TypeInt || __h.type == ZQ_Any::TypeDouble) __val = "
            "static_cast<intptr_t>(__h.toInt64()); if (__val != 0) __handles.push_back(__val); } "
            "return ZQ_Thread_JoinAll(__handles); })()");
    formRow("join all with two arguments", "数组 句柄 = [1, 2]\n等待所有线程(句柄, 1)",
            "ZQ_Thread_JoinAll(_u53e5_u67c4, 1)");

    // Callback adapters, by the runtime's shape and the function's parameter count.
    formRow("drop callback", "设置拖放回调(0, work)",
            "ZQ_DragDrop_SetDropCallback(0, [](intptr_t){ zu_work(); })");
    formRow("a function named with & is passed as it is", "设置拖放回调(0, &work)",
            "ZQ_DragDrop_SetDropCallback(0, zu_work)");
    formRow(
        "menu callback of none", "设置菜单弹出回调(work)",
        "ZQ_ContextMenu_SetDesignPreTrackCallback([](intptr_t __a, intptr_t __b){ zu_work(); })");
    formRow("menu callback of one", "设置菜单弹出回调(one)",
            "ZQ_ContextMenu_SetDesignPreTrackCallback([](intptr_t __a, intptr_t __b){ zu_one(__a); "
            "})");
    formRow("menu callback of an unknown function", "设置菜单弹出回调(nothere)",
            "ZQ_ContextMenu_SetDesignPreTrackCallback([](intptr_t __a, intptr_t __b){ "
            "zu_nothere(__a, __b); })");
    formRow("menu item of one", "添加菜单项(0, \"m\", 1, one)",
            "ZQ_ContextMenu_AddItem(0, std::wstring(L\"m\"), 1, [](intptr_t __a, intptr_t __b){ "
            "zu_one(__a); }, L\"\", 0)");
    formRow("menu item of two, the id as int", "添加菜单项(0, \"m\", 1, two)",
            "ZQ_ContextMenu_AddItem(0, std::wstring(L\"m\"), 1, [](intptr_t __a, intptr_t __b){ "
            "zu_two(__a, (int)__b); }, L\"\", 0)");
    formRow("any other callback gets both", "注册通知(\"n\", one)",
            "ZQ_Notify_Register(std::wstring(L\"n\"), [](intptr_t __a, intptr_t __b){ zu_one(__a, "
            "__b); })");
    formRow(
        "request progress of one", "HTTP请求_文本(\"GET\", \"u\", \"\", 0, one)",
        "ZQ_HTTP_RequestText(std::wstring(L\"GET\"), std::wstring(L\"u\"), "
        "std::wstring(L\"\"), 0, [](intptr_t __a, intptr_t __b, intptr_t __c){ zu_one(__a); })");
    formRow("request progress of two", "HTTP请求_文本(\"GET\", \"u\", \"\", 0, two)",
            "ZQ_HTTP_RequestText(std::wstring(L\"GET\"), std::wstring(L\"u\"), "
            "std::wstring(L\"\"), 0, [](intptr_t __a, intptr_t __b, intptr_t __c){ zu_two(__a, "
            "__b); })");
    formRow("request progress of none", "HTTP请求_文本(\"GET\", \"u\", \"\", 0, work)",
            "ZQ_HTTP_RequestText(std::wstring(L\"GET\"), std::wstring(L\"u\"), "
            "std::wstring(L\"\"), 0, [](intptr_t __a, intptr_t __b, intptr_t __c){ zu_work(__a, "
            "__b, __c); })");

    // The byte-array request.
    formRow("byte request of two arguments", "HTTP请求_字节集(\"GET\", \"u\")",
            "([=](){ intptr_t __zq_http_bc=0; intptr_t "
            "__h=ZQ_HTTP_RequestBytes(std::wstring(std::wstring(L\"GET\")), "
            "std::wstring(std::wstring(L\"u\")), std::wstring(L\"\"), __zq_http_bc, nullptr, "
            "0); return ZQ_ByteArrayFromMemory(__h, __zq_http_bc); })()");
    formRow("byte request with configuration and callback",
            "HTTP请求配置类 配置\nHTTP请求_字节集(\"POST\", \"u\", \"x\", 配置, three)",
            "([=](const ZQ_HttpRequestConfig& __zq_http_cfg){ intptr_t __zq_http_bc=0; intptr_t "
            "__h=ZQ_HTTP_RequestBytes(std::wstring(std::wstring(L\"POST\")), "
            "std::wstring(std::wstring(L\"u\")), std::wstring(std::wstring(L\"x\")), "
            "(void*)&__zq_http_cfg, __zq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ "
            "zu_three(__a, __b, __c); }, 0); return ZQ_ByteArrayFromMemory(__h, __zq_http_bc); "
            "})(_u914d_u7f6e)");
    formRow("byte request with a callback fourth, by its count",
            "HTTP请求_字节集(\"GET\", \"u\", \"\", two)",
            "([=](){ intptr_t __zq_http_bc=0; intptr_t "
            "__h=ZQ_HTTP_RequestBytes(std::wstring(std::wstring(L\"GET\")), "
            "std::wstring(std::wstring(L\"u\")), std::wstring(std::wstring(L\"\")), "
            "__zq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ zu_two(__a, __b); }, 0); "
            "return ZQ_ByteArrayFromMemory(__h, __zq_http_bc); })()");
    formRow("byte request with user data",
            "HTTP请求配置类 配置\n整数 值 = 7\n"
            "HTTP请求_字节集(\"GET\", \"u\", \"\", 配置, one, 值)",
            "([=](const ZQ_HttpRequestConfig& __zq_http_cfg){ intptr_t __zq_http_bc=0; intptr_t "
            "__h=ZQ_HTTP_RequestBytes(std::wstring(std::wstring(L\"GET\")), "
            "std::wstring(std::wstring(L\"u\")), std::wstring(std::wstring(L\"\")), "
            "(void*)&__zq_http_cfg, __zq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ "
            "zu_one(__a); }, _u503c); return ZQ_ByteArrayFromMemory(__h, __zq_http_bc); "
            "})(_u914d_u7f6e)");
    formRow("byte request with a configuration expression",
            "HTTP请求_字节集(\"GET\", \"u\", \"\", 取配置(), three)",
            "([=](const ZQ_HttpRequestConfig& __zq_http_cfg){ intptr_t __zq_http_bc=0; intptr_t "
            "__h=ZQ_HTTP_RequestBytes(std::wstring(std::wstring(L\"GET\")), "
            "std::wstring(std::wstring(L\"u\")), std::wstring(std::wstring(L\"\")), "
            "(void*)&__zq_http_cfg, __zq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ "
            "zu_three(__a, __b, __c); }, 0); return ZQ_ByteArrayFromMemory(__h, __zq_http_bc); "
            "})(_u53d6_u914d_u7f6e())");

    // Encodings: wide texts to the runtime's narrow strings and back.
    formRow("UTF-16 to GBK", "文本 s = \"a\"\nUTF16转GBK(s)",
            "([](const std::wstring& wstr) -> std::wstring { std::string narrow = "
            "ZQ_UTF16ToGBK(wstr); int wlen = MultiByteToWideChar(936, 0, narrow.c_str(), -1, NULL, "
            "0); if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, L'\\0'); "
            "MultiByteToWideChar(936, 0, narrow.c_str(), -1, &result[0], wlen); return result; "
            "})(zu_s)");
    formRow("UTF-16 to a code page, the lambda's own parameter",
            "文本 s = \"a\"\nUTF16转编码(s, 936)",
            "([](const std::wstring& wstr, int cp) -> std::wstring { std::string narrow = "
            "ZQ_UTF16ToEncode(wstr, cp); int wlen = MultiByteToWideChar(cp, 0, narrow.c_str(), -1, "
            "NULL, 0); if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, "
            "L'\\0'); MultiByteToWideChar(cp, 0, narrow.c_str(), -1, &result[0], wlen); return "
            "result; })(zu_s, 936)");
    formRow("UTF-8 to UTF-16 reads a narrow string", "文本 s = \"a\"\nUTF8转UTF16(s)",
            "ZQ_UTF8ToUTF16(([](const std::wstring& wstr) -> std::string { int len = "
            "WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (len <= 0) "
            "return std::string(); std::string utf8(len - 1, 0); WideCharToMultiByte(CP_UTF8, 0, "
            "wstr.c_str(), -1, &utf8[0], len, NULL, NULL); return utf8; })(zu_s))");
    formRow("a code page to UTF-16 passes the code page on", "文本 s = \"a\"\n编码转UTF16(s, 936)",
            "ZQ_EncodeToUTF16(([](const std::wstring& wstr, int cp) -> std::string { int len = "
            "WideCharToMultiByte(cp, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (len <= 0) "
            "return std::string(); std::string narrow(len - 1, 0); WideCharToMultiByte(cp, 0, "
            "wstr.c_str(), -1, &narrow[0], len, NULL, NULL); return narrow; })(zu_s, 936), 936)");
    formRow("UTF-8 to GBK keeps characters above U+00FF", "文本 s = \"a\"\nUTF8转GBK(s)",
            "([](const std::wstring& wstr) -> std::wstring { std::string inputStr; bool bytes = "
            "true; for (wchar_t wc : wstr) {   if (wc >= 256) bytes = false; } if (bytes) { for "
            "(wchar_t wc : wstr) inputStr += (char)wc; } else { int ulen = "
            "WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (ulen > "
            "1) { inputStr.resize(ulen - 1); WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, "
            "&inputStr[0], ulen, NULL, NULL); } } std::string gbk = ZQ_UTF8ToGBK(inputStr); int "
            "wlen = MultiByteToWideChar(936, 0, gbk.c_str(), -1, NULL, 0); if (wlen <= 0) return "
            "std::wstring(); std::wstring result(wlen - 1, L'\\0'); MultiByteToWideChar(936, 0, "
            "gbk.c_str(), -1, &result[0], wlen); return result; })(zu_s)");

    formRow("rounding to decimals", "小数 x = 1.25\n四舍五入(x, 1)", "ZQ_RoundTo(zu_x, 1)");
    formRow("rounding to decimals, the rest left out", "小数 x = 1.25\n四舍五入(x, 1, 3)",
            "ZQ_RoundTo(zu_x, 1)");
    formRow("rounding to an integer", "小数 x = 1.25\n四舍五入(x)", "ZQ_Round(zu_x)");

    // 输出 of an array command that gives nothing.
    formRow("output of a sort", "数组 a = [2, 1]\n输出(数组排序(a))",
            "ZQ_Print(ZQ_ToOutputStr(L\"\"))", {u("\"数组排序()\" ") + u(noResult)});
    formRow("only that argument", "数组 a = [2, 1]\n输出(1, 数组清空(a), 2)",
            "ZQ_Print(ZQ_ToOutputStr(1), ZQ_ToOutputStr(L\"\"), ZQ_ToOutputStr(2))",
            {u("\"数组清空()\" ") + u(noResult)});
    formRow("a name the table maps to a push", "数组 a = [2, 1]\n输出(数组添加(a, 3))",
            "ZQ_Print(ZQ_ToOutputStr(L\"\"))", {u("\"数组添加()\" ") + u(noResult)});
    formRow("a length is printed", "数组 a = [2, 1]\n输出(数组长度(a))",
            "ZQ_Print(ZQ_ToOutputStr(ZQ_ArrayLen(zu_a)))");
    formRow("a shuffle is printed", "数组 a = [2, 1]\n输出(数组打乱(a))",
            "ZQ_Print(ZQ_ToOutputStr(ZQ_ArrayShuffle(zu_a)))");
}

void TestCallForms::programForms()
{
    QFETCH(QString, statements);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    CodeGenerator translator;
    QStringList seen;
    const QString text = translatedLastCall(
        translator, u("函数 test() {\n") + statements + u("\n}\n") + u(formsPrelude), &seen);
    QCOMPARE(seen.join(QLatin1Char('\n')), messages.join(QLatin1Char('\n')));
    QCOMPARE(text, expected);
}

void TestCallForms::functionReferences_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a name") << u("work") << u("work");
    QTest::newRow("a name with &") << u("&work") << u("work");
    QTest::newRow("blanks around & and the name") << u(" & work ") << u("work");
    QTest::newRow("an expression kept with its blanks") << u(" f(1) ") << u(" f(1) ");
}

void TestCallForms::functionReferences()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QCOMPARE(functionReferenceText(argument), expected);
}

void TestCallForms::fixtureCompiles_data()
{
    addArchitectureRows();
}

// Every form and every library-class method the translator knows, in a program translated as a
// build translates it, compiles with warnings as errors against the signatures the forms rely on.
void TestCallForms::fixtureCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    QFile fixture(QStringLiteral(ZQ_TEST_DATA_DIR "/callforms.zc"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    CodeGenerator translator;
    translator.setRegistry(formsRegistry());
    const ParsedProgram program = parseInto(translator, QString::fromUtf8(fixture.readAll()));
    VERIFY_PARSED(program);
    const QString source = u("#include \"callforms_runtime.h\"\n")
        + translator.generateUserFunctionPrototypes(program.root.get()) + u("\n")
        + translator.generateUserCode(program.root.get());
    QCOMPARE(translator.errors.join(QLatin1Char('\n')), QString());
    // The connection objects passed to a thread or a pool task move into shared pointers.
    QCOMPARE(source.count(u("std::make_shared<ZQ_TcpClass>(std::move(")), 2);
    checkCompiles(source, arch);
}

QTEST_GUILESS_MAIN(TestCallForms)
#include "tst_callforms.moc"
