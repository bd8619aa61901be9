// Commands with forms of their own: time calculation, windows by name, number to text, output,
// message boxes, text splitting, time stamps.

#include "callfixture.h"
#include "commandforms.h"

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

QTEST_GUILESS_MAIN(TestCallForms)
#include "tst_callforms.moc"
