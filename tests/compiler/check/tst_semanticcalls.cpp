// The call-argument check: call routing, class methods, user functions, catalogue commands,
// constructors, unknown names and initial values.

#include "catalogue.h"
#include "modulecommands.h"
#include "semanticmessages.h"
#include "semanticsyntax.h"
#include "semantictesting.h"
#include "semantictree.h"
#include "stdlibloader.h"

#include <QtTest>

using namespace SemanticTesting;
using namespace TestTree;
using namespace Semantic;
using Node = Parser::ASTNode;

namespace {

// A body of statements inside one function, whose first statement is on line 2.
QString inFunction(const QString &statements)
{
    // The function header takes one line. After a prefix of k lines the first statement is
    // therefore on line k + 2, which is how the line numbers in the rows below come about.
    return QStringLiteral("函数 测试() {\n") + statements + QStringLiteral("\n}");
}

} // namespace

// Most cases are rows of source text that are parsed, checked and compared with the complete list
// of messages. Three tests build their syntax trees by hand to fix the exact shape and line
// numbers of the nodes. The last pair repeats edge cases against the shipped catalogue. Qt Test
// runs the private slots as tests, feeds a test from the slot with the same name plus _data, and
// calls initTestCase and cleanupTestCase around them all.
class TestSemanticCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void calls_data();
    void calls();
    void callWithoutChildren();
    void otherCalleesAreNotChecked();
    void declarationNamesTheConstructedClass();
    void emptyValues();
    void authoredCatalogueLines_data();
    void authoredCatalogueLines();
};

// Every command of module_commands.tsv is supplied by now: the missing module is a fixture's.
void TestSemanticCalls::initTestCase()
{
    // Replaces the table of commands whose module is pending. The row about a missing module
    // relies on exactly these two names and on the module name "sensor".
    ZQ::setPendingCommandModulesForTests(
        {{QStringLiteral("取传感器名称"), QStringLiteral("sensor")},
         {QStringLiteral("取传感器温度"), QStringLiteral("sensor")}});
}

void TestSemanticCalls::cleanupTestCase()
{
    // Undoes the replacement, so the fixture's table does not outlast this class.
    ZQ::restorePendingCommandModules();
}

void TestSemanticCalls::calls_data()
{
    // The column names and types must agree with the QFETCH lines in calls(), which looks them up
    // by name.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    const QString counter
        = QStringLiteral("类 计数器 {\n 属性 整数 值 = 0\n 方法 设置(整数 a, 整数 b = 0) {\n"
                         "  值 = a + b\n }\n}\n计数器 对象\n");
    // Class methods (the class takes lines 1-7, the function starts on line 8).
    QTest::newRow("method with too few and too many arguments")
        << counter + inFunction(QStringLiteral("对象.设置()\n对象.设置(1, 2, 3)\n对象.设置(1)"))
        << QStringList {Message::methodTooFewArguments(9, QStringLiteral("计数器"),
                                                       QStringLiteral("设置"), 0, 1),
                        Message::methodTooManyArguments(10, QStringLiteral("计数器"),
                                                        QStringLiteral("设置"), 3, 2)};
    // 值 is declared as a property, so the call gets its own message instead of the one for an
    // unknown method.
    QTest::newRow("property written as a call")
        << counter + inFunction(QStringLiteral("对象.值()"))
        << QStringList {
               Message::propertyCalledAsMethod(9, QStringLiteral("计数器"), QStringLiteral("值"))};
    // The class declares none of these four methods. The first three pass as window methods, in
    // Chinese, in Latin and in full-width letters; just 关门, the fourth statement, is reported: 9 +
    // 3 = 12.
    QTest::newRow("window methods and unknown methods")
        << counter
            + inFunction(
                QStringLiteral("对象.关闭()\n对象.close()\n对象.ｃｌｏｓｅ()\n对象.关门()"))
        << QStringList {
               Message::unknownMethod(12, QStringLiteral("计数器"), QStringLiteral("关门"))};
    // Neither 长度 nor 乙 is declared anywhere in this source, yet no message is expected, because s
    // and v are not instances of a class.
    QTest::newRow("members of plain variables are not methods of a class")
        << inFunction(QStringLiteral("文本 s = \"a\"\n变量 v = 1\ns.长度()\nv.乙()"))
        << QStringList();
    QTest::newRow("method called inside its own class")
        << QStringLiteral(
               "类 甲 {\n 方法 一(整数 a) {\n  输出(a)\n }\n 方法 二() {\n  一(1)\n  一()\n }\n}")
        << QStringList {
               Message::methodTooFewArguments(7, QStringLiteral("甲"), QStringLiteral("一"), 0, 1)};
    // The catalogue offers commands whose support-library module is not written yet; a call
    // stops at the check with the module's name instead of passing on to an unknown name.
    QTest::newRow("command of a module this version lacks")
        << inFunction(QStringLiteral("输出(1)\n文本 名 = 取传感器名称()\n"
                                     "整数 度 = 取传感器温度()"))
        << QStringList {QStringLiteral("第 3 行：命令「取传感器名称」由支持库「sensor」提供，当前"
                                       "版本尚未提供该支持库，暂时不能使用此命令。"),
                        QStringLiteral("第 4 行：命令「取传感器温度」由支持库「sensor」提供，当前"
                                       "版本尚未提供该支持库，暂时不能使用此命令。")};
    QTest::newRow("library class methods of the registry")
        << inFunction(QStringLiteral("HTTP类 请求\n请求.设置超时(5)\n请求.不存在的方法()"))
        << QStringList {
               Message::unknownMethod(4, QStringLiteral("HTTP类"), QStringLiteral("不存在的方法"))};

    // User functions.
    const QString sum
        = QStringLiteral("函数 合计(整数 a) 返回 整数 {\n 返回 a\n}\n"
                         "函数 合计(整数 a, 整数 b, 整数 c) 返回 整数 {\n 返回 a + b + c\n}\n");
    QTest::newRow("no overload for the count, then categories of the widest")
        << sum + inFunction(QStringLiteral("合计(\"x\", 2)"))
        << QStringList {Message::noOverloadForCount(8, QStringLiteral("合计"), 2),
                        Message::parameterCategory(8, QStringLiteral("合计"),
                                                   QStringLiteral("参数一"),
                                                   QStringLiteral("整数"))};
    // Four arguments exceed even the widest overload, which has a message of its own. The calls
    // with one and with three arguments each match an overload and stay silent.
    QTest::newRow("too many for every overload")
        << sum + inFunction(QStringLiteral("合计(1, 2, 3, 4)\n合计(1)\n合计(1, 2, 3)"))
        << QStringList {Message::overloadTooManyArguments(8, QStringLiteral("合计"), 4)};
    const QString show = QStringLiteral("函数 显示(文本 内容) {\n 输出(内容)\n}\n");
    // The literal 5 is refused for a 文本 parameter. The variable v passes although it was set to 1:
    // a 变量 has no fixed category to compare.
    QTest::newRow("parameter categories")
        << show
            + inFunction(QStringLiteral("显示(5)\n文本 t = \"a\"\n显示(t)\n变量 v = 1\n显示(v)"))
        << QStringList {Message::parameterCategory(
               5, QStringLiteral("显示"), QStringLiteral("参数一"), QStringLiteral("文本"))};
    QTest::newRow("property arguments by member name")
        << QStringLiteral("函数 宽(整数 w) {\n 输出(w)\n}\n")
            + inFunction(QStringLiteral("宽(标签1.宽度)\n宽(按钮1.Title)"))
        << QStringList {Message::parameterCategory(
               6, QStringLiteral("宽"), QStringLiteral("参数一"), QStringLiteral("整数"))};
    // The whole number 5 is accepted where 小数 is declared. The other direction is not: the 结束进程
    // row below refuses 1.5 for 整数/文本.
    QTest::newRow("integer widens to a decimal parameter")
        << QStringLiteral("函数 半径(小数 r) {\n 输出(r)\n}\n")
            + inFunction(QStringLiteral("半径(5)"))
        << QStringList();
    // The four calls pass a whole number, a text, a logical value and an array.
    QTest::newRow("通用 parameter accepts every category")
        << QStringLiteral("函数 记(通用 x) {\n 输出(x)\n}\n")
            + inFunction(QStringLiteral("记(5)\n记(\"a\")\n记(真)\n记([1])"))
        << QStringList();
    // The variable's declared type 通用 decides here, not the 2 stored in it, so it goes through to
    // an 整数 parameter unreported.
    QTest::newRow("通用 argument fits a typed parameter")
        << QStringLiteral("函数 平方(整数 x) 返回 整数 {\n 返回 x * x\n}\n")
            + inFunction(QStringLiteral("通用 g = 2\n平方(g)"))
        << QStringList();
    // An empty position is allowed for z, which is bracketed, and for w, which has a default. x
    // and y must be filled: the first call leaves out x and the second y. Even the type 通用, which
    // takes every category, does not make x optional.
    QTest::newRow("omitted required arguments are reported")
        << QStringLiteral("函数 记(通用 x, 整数 y, [整数 z], 整数 w = 0) {\n 输出(x, y, z, w)\n}\n")
            + inFunction(QStringLiteral("记(, 1, , )\n记(1, , 2, 3)"))
        << QStringList {
               Message::argumentMustNotBeEmpty(5, QStringLiteral("记"), QStringLiteral("参数一"),
                                               QStringLiteral("x")),
               Message::argumentMustNotBeEmpty(6, QStringLiteral("记"), QStringLiteral("参数二"),
                                               QStringLiteral("y"))};
    QTest::newRow("untyped parameter takes a callback")
        << QStringLiteral("函数 任务() {\n}\n函数 开始(回调) {\n 启动线程(&回调)\n}\n")
            + inFunction(QStringLiteral("开始(&任务)\n开始()"))
        << QStringList {Message::noOverloadForCount(8, QStringLiteral("开始"), 0)};

    // Catalogue commands.
    QTest::newRow("弹窗 counts and categories")
        << inFunction(QStringLiteral("弹窗()\n弹窗(1, \"a\", 3)\n弹窗(1)\n弹窗(\"a\", 2)"))
        << QStringList {Message::commandMissingArguments(2, QStringLiteral("弹窗"),
                                                         QStringLiteral("参数一（内容）")),
                        Message::commandTooManyArguments(3, QStringLiteral("弹窗"), 3, 2),
                        Message::parameterCategory(5, QStringLiteral("弹窗"),
                                                   QStringLiteral("参数二"),
                                                   QStringLiteral("文本"))};
    QTest::newRow("输出 is variadic")
        << inFunction(QStringLiteral("输出(1)\n输出(1, 2, 3, \"x\")\n输出()"))
        << QStringList {Message::commandMissingArguments(4, QStringLiteral("输出"),
                                                         QStringLiteral("参数一（内容1）"))};
    // Only the function name without "&" is reported, with its argument position 1. Neither the
    // empty call nor the one with five arguments brings a message about the count.
    QTest::newRow("启动线程 callback and no count message")
        << QStringLiteral("函数 任务() {\n}\n")
            + inFunction(QStringLiteral("启动线程(任务)\n启动线程()\n启动线程(&任务, 1, 2, 3, 4)"))
        << QStringList {Message::callbackWithoutAmpersand(4, QStringLiteral("启动线程"), 1)};
    // The callback rule is not tied to 启动线程: here the second parameter is declared as 函数, and the
    // message carries position 2.
    QTest::newRow("callback typed 函数 in a syntax line")
        << QStringLiteral("函数 任务() {\n}\n")
            + inFunction(QStringLiteral("注册回调(\"a\", 任务)\n注册回调(\"a\", &任务)"))
        << QStringList {Message::callbackWithoutAmpersand(4, QStringLiteral("注册回调"), 2)};
    QTest::newRow("时间转时间戳 rules")
        << inFunction(QStringLiteral(
               "时间转时间戳(1)\n时间转时间戳(\"a\", 2)\n时间转时间戳(\"2024-01-01\")\n"
               "时间转时间戳(\"a\", 2, 3)"))
        << QStringList {Message::timestampNeedsText(2),
                        Message::parameterCategory(2, QStringLiteral("时间转时间戳"),
                                                   QStringLiteral("参数一"),
                                                   QStringLiteral("文本")),
                        Message::timestampTooManyArguments(3, 2),
                        Message::commandTooManyArguments(3, QStringLiteral("时间转时间戳"), 2, 1),
                        Message::timestampTooManyArguments(5, 3),
                        Message::commandTooManyArguments(5, QStringLiteral("时间转时间戳"), 3, 1)};
    QTest::newRow("结束进程 alternatives")
        << inFunction(
               QStringLiteral("结束进程(1)\n结束进程(\"a.exe\")\n结束进程(真)\n结束进程(1.5)"))
        << QStringList {Message::commandAlternativesRefused(4, QStringLiteral("结束进程"),
                                                            QStringLiteral("参数一"),
                                                            QStringLiteral("整数/文本")),
                        Message::commandAlternativesRefused(5, QStringLiteral("结束进程"),
                                                            QStringLiteral("参数一"),
                                                            QStringLiteral("整数/文本"))};
    // The empty position counts as an argument, so the call has its full three and the complaint
    // is about the empty second one, not about the count.
    QTest::newRow("写注册表 with an empty required argument")
        << inFunction(QStringLiteral("写注册表(\"a\", , \"b\")"))
        << QStringList {Message::argumentMustNotBeEmpty(
               2, QStringLiteral("写注册表"), QStringLiteral("参数二"), QStringLiteral("名称"))};
    // A trailing comma leaves an empty last argument, which is accepted because the second
    // parameter of both commands is optional.
    QTest::newRow("omitted optional command argument")
        << inFunction(QStringLiteral("读文件(\"a\", )\n弹窗(1, )")) << QStringList();
    // The constants pass in 读文件 and 取文本长度, but the last call expects a message: the second
    // parameter of 转换编码 is declared as 整数, and #编码_GBK is refused there.
    QTest::newRow("encoding constants are not type-checked")
        << inFunction(QStringLiteral("读文件(\"a\", #编码_UTF8)\n读文件(\"a\", #编码_GBK)\n"
                                     "取文本长度(#编码_UTF8)\n转换编码(\"a\", #编码_GBK)"))
        << QStringList {Message::parameterCategory(
               5, QStringLiteral("转换编码"), QStringLiteral("参数二"), QStringLiteral("整数"))};
    QTest::newRow("rows by declared type")
        << inFunction(QStringLiteral(
               "延时(1)\n延时(\"a\")\n设置开关(1)\n设置开关(真)\n取随机数(\"1\", 2)"))
        << QStringList {
               Message::parameterCategory(3, QStringLiteral("延时"), QStringLiteral("参数一"),
                                          QStringLiteral("小数")),
               Message::parameterCategory(4, QStringLiteral("设置开关"), QStringLiteral("参数一"),
                                          QStringLiteral("逻辑")),
               Message::parameterCategory(6, QStringLiteral("取随机数"), QStringLiteral("参数一"),
                                          QStringLiteral("整数"))};
    // With several forms there is no single minimum to quote, so the message for too few arguments
    // carries only the given count. The upper limit is that of the longest form, 3, which the last
    // call just meets.
    QTest::newRow("several forms written with escaped line feeds")
        << inFunction(QStringLiteral("两种写法(1)\n两种写法(1, 2, 3, 4)\n两种写法(1, 2, 3)"))
        << QStringList {Message::commandTooFewArgumentsManyForms(2, QStringLiteral("两种写法"), 1),
                        Message::commandTooManyArguments(3, QStringLiteral("两种写法"), 4, 3)};
    // Without a syntax line there is no count to compare with, so 文档命令 passes with two arguments.
    // 无参命令 has a syntax that allows none, so one argument is too many.
    QTest::newRow("records without syntax and commands without parameters")
        << inFunction(QStringLiteral("文档命令(1, 2)\n无参命令(1)"))
        << QStringList {Message::commandTooManyArguments(3, QStringLiteral("无参命令"), 1, 0)};
    // calls() registers 按钮1 as a control of kind 按钮. The command is looked up by that kind, which
    // is why the message names 按钮.设置焦点 and not the control.
    QTest::newRow("member command of a control kind")
        << inFunction(QStringLiteral("按钮1.设置焦点(1)\n按钮1.设置焦点()"))
        << QStringList {Message::commandTooManyArguments(2, QStringLiteral("按钮.设置焦点"), 1, 0)};
    // The catalogue's record carries the call suffix; the method is still known and checked.
    QTest::newRow("member command written with its call suffix")
        << inFunction(QStringLiteral("画布1.写文字(\"t\", 1, 2)\n画布1.写文字(\"t\", 1, 2, 3, 4)"))
        << QStringList {Message::commandTooManyArguments(3, QStringLiteral("画布.写文字"), 5, 4)};

    // Unknown names and constructors.
    QTest::newRow("unknown plain call")
        << inFunction(QStringLiteral("未知命令(1)"))
        << QStringList {Message::unknownName(2, QStringLiteral("未知命令"))};
    QTest::newRow("class without a constructor")
        << QStringLiteral("类 点 {\n 属性 整数 x = 0\n}\n")
            + inFunction(QStringLiteral("变量 p = 点(1, 2)\n输出(点(), p)"))
        << QStringList {Message::noConstructor(5, QStringLiteral("点"))};
    QTest::newRow("constructor argument counts")
        << QStringLiteral("类 点 {\n 方法 构造(整数 a, 整数 b) {\n  输出(a, b)\n }\n}\n")
            + inFunction(
                QStringLiteral("输出(点(1))\n输出(点(1, 2))\n输出(点(1, 2, 3))\n点 p = 点(1)"))
        << QStringList {Message::constructorTooFewArguments(7, QStringLiteral("点"), 1, 2),
                        Message::constructorTooManyArguments(9, QStringLiteral("点"), 3, 2),
                        Message::constructorTooFewArguments(10, QStringLiteral("点"), 1, 2)};
    // An empty parameter list sets no limit for a constructor, unlike the command without
    // parameters above, which refuses its single argument.
    QTest::newRow("constructor without parameters takes any count")
        << QStringLiteral("类 点 {\n 方法 构造() {\n }\n}\n")
            + inFunction(QStringLiteral("输出(点(1, 2))"))
        << QStringList();

    // Initial values.
    QTest::newRow("scalar literals")
        << inFunction(QStringLiteral("整数 a = \"abc\"\n整数 b = 1.5\n文本 s = 真\n文本 t = 1\n"
                                     "逻辑 c = \"x\"\n逻辑 d = 1\n变量 v = \"x\"\n通用 g = \"x\"\n"
                                     "输出(a, b, s, t, c, d, v, g)"))
        << QStringList {Message::textToScalar(2, QStringLiteral("整数"), QStringLiteral("a")),
                        Message::scalarMismatch(4, QStringLiteral("文本"), QStringLiteral("s")),
                        Message::textToScalar(6, QStringLiteral("逻辑"), QStringLiteral("c"))};
    // The number of bracket pairs in the declaration is compared with the nesting depth of the
    // literal. a has 2 against 1, b has 1 against 2 and h has 4 against 1; g matches with 4 on
    // both sides. The empty literal for f and the call result for e are accepted, while the sum
    // for d is refused. Depths one and two are written as words in the messages, four as "4维".
    QTest::newRow("array initialisers")
        << inFunction(
               QStringLiteral("数组 a[][] = [1, 2]\n数组 b[] = [[1], [2]]\n数组 c = \"abc\"\n"
                              "数组 d[] = 1 + 2\n数组 e[] = 取文本长度(\"a\")\n数组 f[] = []\n"
                              "数组 g[][][][] = [[[[1]]]]\n数组 h[][][][] = [1]\n数组 k[] = \"\"\n"
                              "二维数组 m = [[1], [2]]\n输出(a, b, c, d, e, f, g, h, k, m)"))
        << QStringList {
               Message::arrayDimensionMismatch(2, QStringLiteral("a"), QStringLiteral("二维"),
                                               QStringLiteral("一维")),
               Message::arrayDimensionMismatch(3, QStringLiteral("b"), QStringLiteral("一维"),
                                               QStringLiteral("二维")),
               Message::arrayFromText(4, QStringLiteral("c"), QStringLiteral("数组 c[] = []")),
               Message::arrayFromOther(5, QStringLiteral("d")),
               Message::arrayDimensionMismatch(9, QStringLiteral("h"), QStringLiteral("4维"),
                                               QStringLiteral("一维"))};
    QTest::newRow("property literal on its line")
        << inFunction(QStringLiteral("\n标签1.标题 = 10\n标签1.标题 = \"好\""))
        << QStringList {Message::numberToTextProperty(3, QStringLiteral("标签1.标题"),
                                                      QStringLiteral("整数"))};
}

void TestSemanticCalls::calls()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    ParsedProgram program(source);
    // Stops the row when the source does not parse as intended; otherwise a wrong message list
    // could come from a broken tree rather than from the check.
    QCOMPARE(program.parseErrors(), QStringList());
    // The rows use these three controls without declaring them in their source. Names and kinds
    // have to be registered before check() runs.
    program.services.controlKinds.insert(QStringLiteral("按钮1"), QStringLiteral("按钮"));
    program.services.controlKinds.insert(QStringLiteral("标签1"), QStringLiteral("标签"));
    program.services.controlKinds.insert(QStringLiteral("画布1"), QStringLiteral("画布"));
    program.services.controlNames.insert(
        QStringLiteral("主窗口"),
        {QStringLiteral("按钮1"), QStringLiteral("标签1"), QStringLiteral("画布1")});
    // Compares whole lists, so a message that is missing, extra or out of order fails the row.
    QCOMPARE(program.check(), expected);
}

// The call node has neither a callee nor arguments. The check has to get past it without reading a
// first child, and without reporting anything.
void TestSemanticCalls::callWithoutChildren()
{
    Tree root(makeNode(Parser::NodeProgram, QString(), 0,
                       {makeNode(Parser::NodeExpressionStatement, QString(), 3,
                                 {makeNode(Parser::NodeCall, QString(), 3)})}));
    ValueCheckServices services;
    QCOMPARE(runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()), QStringList());
}

void TestSemanticCalls::otherCalleesAreNotChecked()
{
    // (f)[0](未知(1)): the outer callee is an index expression; the inner call is checked.
    Tree root(makeNode(
        Parser::NodeProgram, QString(), 0,
        {makeNode(Parser::NodeExpressionStatement, QString(), 4,
                  {makeNode(Parser::NodeCall, QString(), 0,
                            {makeNode(Parser::NodeIndex, QString(), 0,
                                      {makeNode(Parser::NodeIdentifier, QStringLiteral("表"), 4),
                                       makeNode(Parser::NodeLiteral, QStringLiteral("0"), 0, {},
                                                {{QStringLiteral("literalType"),
                                                  QStringLiteral("int")}})}),
                             makeNode(Parser::NodeCall, QString(), 4,
                                      {makeNode(Parser::NodeIdentifier, QStringLiteral("未知"), 4),
                                       makeNode(Parser::NodeLiteral, QStringLiteral("1"))})})})}));
    ValueCheckServices services;
    // Registers 表 as an array variable, so the one message expected is about the inner callee 未知.
    services.varTypes.insert(QStringLiteral("表"), QStringLiteral("array"));
    QCOMPARE(runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()),
             QStringList {Message::unknownName(4, QStringLiteral("未知"))});
}

// Without the className attribute on the declaration, a callee that nobody knows would be an
// unknown name, as in the row for 未知命令. Because callee and className agree, the expected message
// is about the missing constructor.
void TestSemanticCalls::declarationNamesTheConstructedClass()
{
    // The class is not in the registry, but the declaration names it: a constructor call.
    Tree root(makeNode(
        Parser::NodeProgram, QString(), 0,
        {makeNode(Parser::NodeDeclaration, QStringLiteral("p"), 2,
                  {makeNode(Parser::NodeCall, QString(), 2,
                            {makeNode(Parser::NodeIdentifier, QStringLiteral("外来类"), 2),
                             makeNode(Parser::NodeLiteral, QStringLiteral("1"), 0, {},
                                      {{QStringLiteral("literalType"), QStringLiteral("int")}})})},
                  {{QStringLiteral("className"), QStringLiteral("外来类")}})}));
    ValueCheckServices services;
    QCOMPARE(runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()),
             QStringList {Message::noConstructor(2, QStringLiteral("外来类"))});
}

void TestSemanticCalls::emptyValues()
{
    // Builds an empty literal with or without the extra isEmpty attribute. The two assignments use
    // the flagged form and the array declaration the plain one, so the array case has to be
    // recognised by literalType alone.
    auto emptyLiteral = [](bool flagged) {
        QMap<QString, QString> attributes {
            {QStringLiteral("literalType"), QStringLiteral("empty")}};
        if (flagged)
            attributes.insert(QStringLiteral("isEmpty"), QStringLiteral("true"));
        return makeNode(Parser::NodeLiteral, QString(), 0, {}, attributes);
    };
    // x = <empty>, 标签1.标题 = <empty>, 数组 a[] = <empty>; assignments carry no line of their
    // own, so the message takes the line of the target.
    Tree root(makeNode(
        Parser::NodeProgram, QString(), 0,
        {makeNode(Parser::NodeDeclaration, QStringLiteral("x"), 1, {},
                  {{QStringLiteral("varType"), QStringLiteral("intptr_t")}}),
         makeNode(Parser::NodeExpressionStatement, QString(), 2,
                  {makeNode(Parser::NodeAssignment, QStringLiteral("="), 0,
                            {makeNode(Parser::NodeIdentifier, QStringLiteral("x"), 2),
                             emptyLiteral(true)})}),
         makeNode(Parser::NodeExpressionStatement, QString(), 3,
                  {makeNode(Parser::NodeAssignment, QStringLiteral("="), 0,
                            {makeNode(Parser::NodeMember, QStringLiteral("标题"), 3,
                                      {makeNode(Parser::NodeIdentifier, QStringLiteral("x"), 3)}),
                             emptyLiteral(true)})}),
         makeNode(Parser::NodeDeclaration, QStringLiteral("a"), 4, {emptyLiteral(false)},
                  {{QStringLiteral("varType"), QStringLiteral("array")},
                   {QStringLiteral("dimensions"), QStringLiteral("1")}})}));
    ValueCheckServices services;
    QCOMPARE(runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()),
             (QStringList {Message::emptyValueToVariable(2, QStringLiteral("x")),
                           Message::arrayFromEmpty(4, QStringLiteral("a"))}));
}

void TestSemanticCalls::authoredCatalogueLines_data()
{
    // The edge cases again, checked against the catalogue the program ships. The shipped syntax
    // text must be the one each row quotes: the checks read argument counts and kinds from it,
    // so a different text changes which calls they accept.
    QTest::addColumn<QString>("name");
    // Holds the syntax text the row was written for; the test compares it with the shipped one
    // before it looks at any messages.
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("弹窗") << QStringLiteral("弹窗")
                          << QStringLiteral("弹窗(通用 内容, [文本 标题])")
                          << QStringLiteral("弹窗()\n弹窗(1, \"a\", 3)\n弹窗(1)\n弹窗(\"a\", 2)")
                          << QStringList {
                                 Message::commandMissingArguments(4, QStringLiteral("弹窗"),
                                                                  QStringLiteral("参数一（内容）")),
                                 Message::commandTooManyArguments(5, QStringLiteral("弹窗"), 3, 2),
                                 Message::parameterCategory(7, QStringLiteral("弹窗"),
                                                            QStringLiteral("参数二"),
                                                            QStringLiteral("文本"))};
    // The trailing "..." in the syntax leaves the count open, so four arguments of mixed kinds
    // pass.
    QTest::newRow("输出") << QStringLiteral("输出")
                          << QStringLiteral("输出(通用 内容1, [通用 内容2], ...)")
                          << QStringLiteral("输出(1)\n输出(1, 2, \"x\", 真)") << QStringList();
    // Two forms joined by a line feed. The second call, with four arguments, is covered by the
    // open end of the second form. 任务 comes from the prefix that the test puts in front of the
    // statements.
    QTest::newRow("启动线程")
        << QStringLiteral("启动线程")
        << QStringLiteral("启动线程(&函数名)\n启动线程(&函数名, 参数1, [参数2, ...])")
        << QStringLiteral("启动线程(任务)\n启动线程(&任务, 1, 2, 3)")
        << QStringList {Message::callbackWithoutAmpersand(4, QStringLiteral("启动线程"), 1)};
    // As with the fixture, each wrong call brings the special message and then the general one.
    QTest::newRow("时间转时间戳")
        << QStringLiteral("时间转时间戳") << QStringLiteral("时间转时间戳(文本 日期时间)")
        << QStringLiteral("时间转时间戳(1)\n时间转时间戳(\"a\", 2)")
        << QStringList {Message::timestampNeedsText(4),
                        Message::parameterCategory(4, QStringLiteral("时间转时间戳"),
                                                   QStringLiteral("参数一"),
                                                   QStringLiteral("文本")),
                        Message::timestampTooManyArguments(5, 2),
                        Message::commandTooManyArguments(5, QStringLiteral("时间转时间戳"), 2, 1)};
    QTest::newRow("结束进程") << QStringLiteral("结束进程")
                              << QStringLiteral("结束进程(整数/文本 进程ID或名称)")
                              << QStringLiteral("结束进程(1)\n结束进程(\"a\")\n结束进程(真)")
                              << QStringList {Message::commandAlternativesRefused(
                                     6, QStringLiteral("结束进程"), QStringLiteral("参数一"),
                                     QStringLiteral("整数/文本"))};
    // The value may be 文本 or 整数, so "b" is fine and the empty name in second place is the only
    // complaint.
    QTest::newRow("写注册表") << QStringLiteral("写注册表")
                              << QStringLiteral("写注册表(文本 路径, 文本 名称, 文本/整数 值)")
                              << QStringLiteral("写注册表(\"a\", , \"b\")")
                              << QStringList {Message::argumentMustNotBeEmpty(
                                     4, QStringLiteral("写注册表"), QStringLiteral("参数二"),
                                     QStringLiteral("名称"))};
}

void TestSemanticCalls::authoredCatalogueLines()
{
    QFETCH(QString, name);
    QFETCH(QString, syntax);
    QFETCH(QString, statements);
    QFETCH(QStringList, expected);
    // The support libraries come before the built-in catalogue, as in the check.
    StdlibLoader &loader = StdlibLoader::instance();
    // The loader is a shared instance, so the libraries are loaded for the first row that needs
    // them and reused by the later ones.
    if (!loader.isLoaded())
        loader.loadAll(QString());
    QString shippedSyntax = loader.commandInfo(name).syntax;
    // An empty syntax means the support libraries do not supply this command's text, so it is read
    // from the built-in catalogue; QVERIFY ends the row if that cannot be parsed.
    if (shippedSyntax.isEmpty()) {
        BuiltinCommandCatalogue shipped;
        QVERIFY(parseBuiltinCommandsJson(builtinCommandsResourcePath(), shipped));
        shippedSyntax = shipped.commands.value(name).syntax;
    }
    // Compared before the checks run, so a changed catalogue line shows up as a difference in the
    // syntax text and not as a puzzling list of messages.
    QCOMPARE(shippedSyntax, syntax);
    ParsedProgram program(QStringLiteral("函数 任务() {\n}\n") + inFunction(statements));
    QCOMPARE(program.parseErrors(), QStringList());
    // No catalogue is passed here, unlike in the tests with hand-built trees, which hand in
    // fixtureCatalogue().
    QCOMPARE(runSemanticChecks(program.root.get(), nullptr, program.services), expected);
}

// Supplies a main() with a QCoreApplication, so the tests run without a display. The .moc file has
// to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSemanticCalls)
#include "tst_semanticcalls.moc"
