// Calls: callee kinds, command resolution, class-name calls, undefined names, signature checks,
// argument texts and defaults.

#include "callfixture.h"
#include "modulecommands.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

// Second line of the message expected for an undefined name. Rows put their own first line, which
// ends in \n, in front of it, so a change to the translator's hint has to be repeated here.
const QString undefinedHint
    = QStringLiteral("请检查拼写，或在项目中添加对应支持库；用户自定义函数需在代码中声明。");

} // namespace

// Qt Test runs initTestCase once, has calls_data build the table, runs calls for each row and ends
// with cleanupTestCase. A row pairs a lambda that builds a call node with the expected C++ text
// and, where the translator should complain, the expected messages.
class TestCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void calls_data();
    void calls();
};

// Every command of module_commands.tsv is supplied by now: the missing module is a fixture's.
void TestCalls::initTestCase()
{
    // Maps a command to the library that its message names. The row on a module this version lacks
    // depends on this pair.
    ZQ::setPendingCommandModulesForTests({{u("取传感器温度"), u("sensor")}});
}

void TestCalls::cleanupTestCase()
{
    // The table set in initTestCase outlives a single row, so it is put back only after the last
    // one.
    ZQ::restorePendingCommandModules();
}

void TestCalls::calls_data()
{
    addCallColumns();

    // Callee kinds and names.
    addCallRow(
        "no children", [] { return nodeOf(Parser::NodeCall); }, QString());
    // The dotted name is looked up as one command. Characters outside ASCII in a user's name
    // become _u and four hex digits: 路径 is U+8DEF U+5F84, hence _u8def_u5f84.
    addCallRow(
        "a command whose name holds a point",
        [] { return call(member(id("文件"), "读取"), {id("路径")}); },
        u("ZQ_File_Read(_u8def_u5f84)"));
    addCallRow(
        "a control is no dotted command", [] { return call(member(id("确定"), "单击")); },
        u("hwnd_u786e_u5b9a._u5355_u51fb()"));
    // The member is 读取 as in 文件.读取 above, so it is the receiver that decides between a command and
    // a member call.
    addCallRow(
        "an instance is no dotted command", [] { return call(member(id("客户端"), "读取")); },
        u("_u5ba2_u6237_u7aef._u8bfb_u53d6()"));
    // The full-width letters are matched as MD5. The argument shows the other naming rule: a plain
    // ASCII name gets the prefix zu_.
    addCallRow(
        "full-width letters", [] { return call("ＭＤ５", {id("s")}); }, u("ZQ_MD5(zu_s)"));
    addCallRow(
        "an alternative name", [] { return call("逻辑转文本", {lit(u("true"), "bool")}); },
        u("ZQ_ToStr(true)"));
    // With the next row this fixes the lookup order: a command's own name, then the program's
    // function, then a command's alternative name.
    addCallRow(
        "a built-in command before a user function", [] { return call("延时", {num("10")}); },
        u("Sleep(10)"));
    // 求和 is an alternative name of 数组求和, but the program defines its own 求和.
    addCallRow(
        "a user function before a command's alternative name",
        [] { return call("求和", {num("10")}); }, u("_u6c42_u548c(10)"));
    addCallRow(
        "a command's remaining defaults", [] { return call("取文本长度", {str("a")}); },
        u("ZQ_StrLen(std::wstring(L\"a\"), true)"));
    addCallRow(
        "a user function known by its counted keys", [] { return call("计算", {num("1")}); },
        u("_u8ba1_u7b97(1)"));
    addCallRow("a longer name does not make a function known", [] { return call("求值"); }, u("0"),
               {u("未定义的命令或函数「求值」。\n") + undefinedHint});
    // 也未知 is undefined too, yet only one message is expected: once the callee fails, the whole
    // call becomes 0 and its arguments are not visited.
    addCallRow("undefined on a line, arguments left alone",
               [] { return onLine(call("未知命令", {call("也未知")}), 12); }, u("0"),
               {u("第12行：未定义的命令或函数「未知命令」。\n") + undefinedHint});
    addCallRow("the callee's line",
               [] {
                   Node *c = call("未知命令");
                   // The callee is the call's first child. Only it gets a line here, and the
                   // message must still say 8.
                   c->child(0)->line = 8;
                   return c;
               },
               u("0"), {u("第8行：未定义的命令或函数「未知命令」。\n") + undefinedHint});
    // The check stops such a call first; the translator says the same where it meets one.
    addCallRow("a command of a module this version lacks",
               [] { return onLine(call("取传感器温度", {}), 5); }, u("0"),
               {u("第 5 行：命令「取传感器温度」由支持库「sensor」提供，当前版本尚未提供该支持库，"
                  "暂时不能使用此命令。")});
    // The class name is built from ZQ_User_, the escaped name _u70b9 and _t, which is where the
    // double underscore comes from.
    addCallRow(
        "a user class constructed",
        [] {
            return call("点", {num("1"), num("2")});
        },
        u("ZQ_User__u70b9_t(1, 2)"));
    addCallRow("a class's arguments are translated",
               [] {
                   return onLine(call("点", {call("也未知"), num("2")}), 2);
               },
               u("ZQ_User__u70b9_t(0, 2)"),
               {u("未定义的命令或函数「也未知」。\n") + undefinedHint});
    addCallRow(
        "a library class constructed", [] { return call("HTTP类"); }, u("ZQ_HttpClass()"));
    // A callee that is neither a name nor a member is translated as an expression,
    // ZQ_ArrayGet(_u8868, 0), and the argument list (1) is appended to it.
    addCallRow(
        "any other callee", [] { return call(indexed(id("表"), num("0")), {num("1")}); },
        u("ZQ_ArrayGet(_u8868, 0)(1)"));

    // Signature checks.
    addCallRow("an empty required argument",
               [] {
                   // An omitted argument keeps its position and is written as 0, so the later
                   // arguments do not shift. The message counts positions from 1.
                   return onLine(call("写出文本文件", {id("路径"), omitted(), id("编码")}), 3);
               },
               u("ZQ_WriteTextFile(_u8def_u5f84, 0, _u7f16_u7801)"),
               {u("第3行：写出文本文件() 第2个参数不能为空：内容")});
    addCallRow(
        "an empty optional argument",
        [] {
            return onLine(call("写出文本文件", {id("路径"), id("内容"), omitted()}), 3);
        },
        u("ZQ_WriteTextFile(_u8def_u5f84, _u5185_u5bb9, 0)"));
    // Unlike an omitted argument, one missing at the end gets no 0 in a command's text. Only the
    // required 波特率 is reported, not the optional parameters after it.
    addCallRow("a missing required argument",
               [] { return onLine(call("串口_打开", {id("端口")}), 4); },
               u("ZQ_Serial_Open(_u7aef_u53e3)"), {u("第4行：串口_打开() 缺少参数：波特率")});
    addCallRow("missing without line", [] { return call("写出文本文件"); }, u("ZQ_WriteTextFile()"),
               {u("写出文本文件() 缺少参数：路径、内容")});
    // The signature asks for a function, but a call without one must give no message.
    addCallRow(
        "the thread start is exempt", [] { return call("启动线程"); }, u("ZQ_StartThread()"));
    // The callback piece has no name but still takes position 1. Looking up position 2 in a list
    // of names alone would miss 名称.
    addCallRow("a nameless piece before a named one",
               [] {
                   // &回调: a function named with "&" is passed as it is.
                   return onLine(call("注册回调",
                                      {id(u("回调"), {{u("callbackRef"), u("true")}}), omitted()}),
                                 5);
               },
               u("ZQ_RegisterCallback(_u56de_u8c03, 0)"),
               {u("第5行：注册回调() 第2个参数不能为空：名称")});
    // A type mismatch only adds a message; the call is still translated with the argument as
    // given.
    addCallRow(
        "argument types", [] { return onLine(call("显示文本", {num("5")}), 6); },
        u("ZQ_ShowText(5)"),
        {u("第6行：命令「显示文本」的第1个参数类型不匹配\n  💡 期望类型：文本\n  💡 实际类型：整数\n "
           " 💡 "
           "解决方法：使用类型转换函数（如：到文本()、到整数()）或修改参数")});

    // Argument texts and defaults.
    addCallRow(
        "every remaining default", [] { return call("模拟点击"); }, u("ZQ_MouseClick(0, -1, -1)"));
    addCallRow(
        "the remaining defaults after one", [] { return call("模拟点击", {num("5")}); },
        u("ZQ_MouseClick(5, -1, -1)"));
    // The gap is filled with the parameter's default -1, not with the 0 written for the empty 编码
    // above.
    addCallRow(
        "an omitted argument takes its default",
        [] {
            return call("模拟点击", {num("5"), omitted()});
        },
        u("ZQ_MouseClick(5, -1, -1)"));
    // The third parameter's default is added as an escaped wide literal. The one after it has no
    // default, so the list ends there, without a message.
    addCallRow(
        "a default stops at a parameter without one",
        [] {
            return call("时间计算", {id("t"), num("1")});
        },
        u("ZQ_TimeCalc(zu_t, 1, L\"\\u65E5\")"));
    addCallRow(
        "a user function's default", [] { return call("f", {num("1")}); }, u("zu_f(1, 5)"));
    addCallRow("an omitted user argument without default",
               [] {
                   return onLine(call("f", {omitted(), num("2")}), 9);
               },
               u("zu_f(0, 2)"), {u("第9行：f() 缺少参数：a")});
    // For a user function a missing argument is written as 0, and the defaults after it are still
    // filled in: a becomes 0 and b becomes 5.
    addCallRow("a missing user argument", [] { return call("f"); }, u("zu_f(0, 5)"),
               {u("f() 缺少参数：a")});
    addCallRow(
        "a connection is moved into the function", [] { return call("发送", {id("客户端")}); },
        u("_u53d1_u9001(std::move(_u5ba2_u6237_u7aef))"));
    // What a control turns into depends on the parameter: its text is read for a text parameter,
    // while the next row passes the window handle cast to intptr_t.
    addCallRow(
        "a text command reads a control's text", [] { return call("取文本长度", {id("编辑框1")}); },
        u("ZQ_StrLen(ZQ_GetText(hwnd_u7f16_u8f91_u68461), true)"));
    addCallRow(
        "a handle parameter takes a control's handle",
        [] {
            return call("置顶显示", {id("确定"), lit(u("true"), "bool")});
        },
        u("ZQ_SetTopMost((intptr_t)(hwnd_u786e_u5b9a), true)"));
}

void TestCalls::calls()
{
    checkCallRow();
}

// Only nodes and texts are compared, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestCalls)
#include "tst_calls.moc"
