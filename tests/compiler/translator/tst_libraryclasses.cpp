// Methods of library-class and user-class instances: the class-method route of a callee the
// parser marked (the method must exist, its required arguments must be there) and the route of
// an instance known only by its declaration (its class's table, else on to the control
// methods); the per-class rules of HTTP, COM objects, timers and drag and drop. Z++ programs
// parsed as a build parses them.

#include "codegenerator.h"
#include "formsfixture.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

// Before the function under test (so that its calls stand on line 8): a user class. After it:
// functions, and instances that the parser meets only after the calls (so their calls are
// unmarked).
const char *const classPrelude = R"(类 点 {
    属性 整数 x
    方法 移动(整数 d) {
    }
}
)";
const char *const programTail = R"(
函数 work() {
}
函数 one(整数 a) {
}
HTTP类 全局网
JSON类 全局文档
对象类 全局对象
UDP类 全局端
TCP类 全局连
WebSocket类 全局套
HTTP请求配置类 全局配置
)";

const char *const missingMethod
    = "类型「HTTP类」中不存在成员方法「设置超市()」。请检查拼写或查阅对应支持库文档。";
const char *const timerCallbackLine
    = "第 8 行：定时器「启动」的回调必须是「无参数」函数。请将「one」改为无参声明，"
      "在函数体内使用全局变量（或其它已声明变量），不要写成带参数的自定义函数。";
const char *const timerCallbackPlain = "定时器「启动」的回调必须是「无参数」函数。请将「one」改为"
                                       "无参声明，在函数体内使用全局变量。";

void row(const char *name, const char *statements, const char *expected,
         const QStringList &messages = {}, bool withoutLines = false)
{
    QTest::newRow(name) << u(statements) << withoutLines << u(expected) << messages;
}

} // namespace

class TestLibraryClasses : public QObject
{
    Q_OBJECT

private slots:
    void calls_data();
    void calls();
};

void TestLibraryClasses::calls_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<bool>("withoutLines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");

    // The class-method route: existence and the C++ name.
    row("the registry's C++ name", "HTTP类 网\n网.设置超时(5)", "_u7f51.setTimeout(5)");
    row("a method the class lacks", "HTTP类 网\n网.设置超市(5)", "_u7f51",
        {u("第 8 行：") + u(missingMethod)});
    row("a method the class lacks, without line", "HTTP类 网\n网.设置超市(5)", "_u7f51",
        {u(missingMethod)}, true);
    row("a user class is never checked", "点 p\np.跳(1)", "zu_p._u8df3(1)");
    row("a user class's method", "点 p\np.移动(1)", "zu_p._u79fb_u52a8(1)");
    row("a library record makes a method exist", "JSON类 文档\n文档.读文件(\"a\")",
        "_u6587_u6863.loadFile(std::wstring(L\"a\"))");

    // Required arguments, by the library's signature.
    row("an omitted required argument", "HTTP类 网\n网.设置协议头(, \"v\")",
        "_u7f51.setHeader(, std::wstring(L\"v\"))",
        {u("第 8 行：HTTP类.设置协议头() 第 1 个必填参数「头名称」不能为空。")});
    row("an omitted required argument, without line", "HTTP类 网\n网.设置协议头(, \"v\")",
        "_u7f51.setHeader(, std::wstring(L\"v\"))",
        {u("HTTP类.设置协议头() 第 1 个必填参数「头名称」不能为空。")}, true);
    row("missing arguments", "HTTP类 网\n网.发送表单(\"a\")",
        "_u7f51._u53d1_u9001_u8868_u5355(std::wstring(L\"a\"))",
        {u("第 8 行：HTTP类.发送表单() 缺少参数：字段、值")});
    row("missing arguments, without line", "HTTP类 网\n网.发送表单(\"a\")",
        "_u7f51._u53d1_u9001_u8868_u5355(std::wstring(L\"a\"))",
        {u("HTTP类.发送表单() 缺少参数：字段、值")}, true);
    row("an omitted optional argument", "HTTP类 网\n网.发送表单(\"a\", , \"b\", \"c\")",
        "_u7f51._u53d1_u9001_u8868_u5355(std::wstring(L\"a\"), , std::wstring(L\"b\"), "
        "std::wstring(L\"c\"))");

    // 请求A receives the size through its third argument's address.
    row("requestA", "HTTP类 网\n整数 大小 = 0\n网.请求A(\"GET\", \"u\", 大小)",
        "_u7f51.requestA(std::wstring(L\"GET\"), std::wstring(L\"u\"), &(_u5927_u5c0f))");
    row("requestA of an instance by its declaration",
        "整数 大小 = 0\n全局网.请求A(\"GET\", \"u\", 大小)",
        "_u5168_u5c40_u7f51.requestA(std::wstring(L\"GET\"), std::wstring(L\"u\"), "
        "&(_u5927_u5c0f))");
    row("requestA with two arguments", "全局网.请求A(\"GET\", \"u\")",
        "_u5168_u5c40_u7f51.requestA(std::wstring(L\"GET\"), std::wstring(L\"u\"))");

    // Instances by their declaration: the tables, else on to the control methods.
    row("a configuration's own C++ names", "全局配置.设置禁止重定向(真)",
        "_u5168_u5c40_u914d_u7f6e.SetNoRedirect(true)");
    row("UDP 启动 binds", "全局端.启动(9000)", "_u5168_u5c40_u7aef.bind(9000)");
    row("TCP 启动 listens", "全局连.启动(9000)", "_u5168_u5c40_u8fde.startListen(9000)");
    row("WebSocket 启动 listens", "全局套.启动(9000)", "_u5168_u5c40_u5957.listen(9000)");
    row("WebSocket Ping", "全局套.Ping()", "_u5168_u5c40_u5957.ping()");
    row("JSON 读文件 is no instance method", "全局文档.读文件(\"a\")",
        "_u5168_u5c40_u6587_u6863._u8bfb_u6587_u4ef6(std::wstring(L\"a\"))");
    row("JSON 读文本", "全局文档.读文本(\"a\")",
        "_u5168_u5c40_u6587_u6863.loadFile(std::wstring(L\"a\"))");
    row("a callback of one parameter", "全局网.下载带进度(\"u\", \"p\", one)",
        "_u5168_u5c40_u7f51.downloadWithProgress(std::wstring(L\"u\"), std::wstring(L\"p\"), "
        "[](intptr_t __a, intptr_t __b){ zu_one(__a); })");
    row("a callback of an unknown function", "全局网.下载带进度(\"u\", \"p\", nothere)",
        "_u5168_u5c40_u7f51.downloadWithProgress(std::wstring(L\"u\"), std::wstring(L\"p\"), "
        "[](intptr_t __a, intptr_t __b){ zu_nothere(__a, (int)__b); })");

    // COM properties typed by the literal.
    row("setProperty of 真", "全局对象.设置属性(\"Visible\", 真)",
        "_u5168_u5c40_u5bf9_u8c61.setPropertyBool(std::wstring(L\"Visible\"), true)");
    row("setProperty of 3.5", "全局对象.设置属性(\"Width\", 3.5)",
        "_u5168_u5c40_u5bf9_u8c61.setPropertyDouble(std::wstring(L\"Width\"), 3.5)");
    row("setProperty of 42", "全局对象.设置属性(\"Count\", 42)",
        "_u5168_u5c40_u5bf9_u8c61.setPropertyInt(std::wstring(L\"Count\"), 42)");
    row("setProperty of a text", "全局对象.设置属性(\"Name\", \"42\")",
        "_u5168_u5c40_u5bf9_u8c61.setProperty(std::wstring(L\"Name\"), std::wstring(L\"42\"))");
    row("setProperty of a negative number", "全局对象.设置属性(\"Count\", -3)",
        "_u5168_u5c40_u5bf9_u8c61.setProperty(std::wstring(L\"Count\"), -3)");

    // Timers: the callback takes no parameters.
    row("timer start", "定时器类 计时\n计时.启动(100, work)",
        "_u8ba1_u65f6.start(100, [=](){ zu_work(); })");
    row("timer start with a callback of one parameter", "定时器类 计时\n计时.启动(100, one)",
        "_u8ba1_u65f6.start(100, [=](){ zu_one(); })", {u(timerCallbackLine)});
    row("timer start with a callback of one parameter, without line",
        "定时器类 计时\n计时.启动(100, one)", "_u8ba1_u65f6.start(100, [=](){ zu_one(); })",
        {u(timerCallbackPlain)}, true);
    row("timer start with a function named with &", "定时器类 计时\n计时.启动(100, &one)",
        "_u8ba1_u65f6.start(100, [=](){ zu_one(); })", {u(timerCallbackLine)});
    row("timer start with an unknown callback", "定时器类 计时\n计时.启动(100, nothere)",
        "_u8ba1_u65f6.start(100, [=](){ zu_nothere(); })");
    row("timer start with a callback by its name", "定时器类 计时\n计时.启动(100, \"work\")",
        "_u8ba1_u65f6.start(100, [=](){ zu_work(); })");
    // The callback is a required parameter of the record, but "&函数名" has no name to list.
    row("timer start with an interval only", "定时器类 计时\n计时.启动(100)",
        "_u8ba1_u65f6.start(100)", {u("第 8 行：定时器类.启动() 缺少参数：")});
    row("timer stop", "定时器类 计时\n计时.停止()", "_u8ba1_u65f6.stop()");
    row("timer stop of an array", "定时器类 计时\n数组 编号 = [1, 2]\n计时.停止(编号)",
        "([](ZQ_TimerClass& __t, const std::vector<ZQ_Any>& __a){std::vector<intptr_t> "
        "__v;__v.reserve(__a.size());for(const auto& "
        "__e:__a){if(__e.type==ZQ_Any::TypeInt)__v.push_back(static_cast<intptr_t>(__e.toInt64()));"
        "}__t.stop(__v);})(_u8ba1_u65f6,_u7f16_u53f7)");
    row("timer stop of two", "定时器类 计时\n计时.停止(1, 2)", "_u8ba1_u65f6.stop(1, 2)");

    row("drop callback", "拖放类 拖\n拖.设置拖放回调(0, work)",
        "_u62d6.setDropCallback(0, [](intptr_t){ zu_work(); })");
}

void TestLibraryClasses::calls()
{
    QFETCH(QString, statements);
    QFETCH(bool, withoutLines);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    CodeGenerator translator;
    QStringList seen;
    const QString text = translatedLastCall(translator,
                                            u(classPrelude) + u("函数 test() {\n") + statements
                                                + u("\n}\n") + u(programTail),
                                            &seen, withoutLines);
    QCOMPARE(seen.join(QLatin1Char('\n')), messages.join(QLatin1Char('\n')));
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(TestLibraryClasses)
#include "tst_libraryclasses.moc"
