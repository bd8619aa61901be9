// Every message of the pre-generation check and the call check as the user reads it, written out
// in full (line prefix and hint lines included), so that a wrong message template cannot pass by
// being compared with itself.

#include "semantictesting.h"

#include <QtTest>

using namespace SemanticTesting;
using namespace TestTree;
using Node = Parser::ASTNode;

namespace {

// A body of statements inside one function, whose first statement is on line 2.
QString inFunction(const QString &statements)
{
    return QStringLiteral("函数 测试() {\n") + statements + QStringLiteral("\n}");
}

// Shared ending of four expected messages: too many arguments for a catalogue command (two rows),
// an unknown name, and too many constructor arguments. It is joined directly to the preceding
// sentence with no separator. The messages for user functions and for methods with too many
// arguments end differently and must not use it.
const QString outOfSync
    = QStringLiteral("若写法与文档一致仍报错，可能是 IDE 内命令定义与内部实现未同步，请尝试更新"
                     "程序或向维护者反馈。");

} // namespace

// Qt Test runs the private slots as test functions. Programs that can be written as source are
// rows of one table; the other two slots exist because their input is a hand-built tree or a
// generated text.
class TestSemanticMessages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with messages() through the _data suffix, so renaming one without
    // the other leaves messages() without its rows.
    void messages_data();
    void messages();
    void emptyValues();
    void nestingTooDeep();
};

// Each row holds a program and the complete lists of errors and warnings expected for it. The
// lists are compared as wholes, so an extra message, a missing one or a different order fails the
// row, and an empty list asserts that nothing is reported.
void TestSemanticMessages::messages_data()
{
    // The column names and types must match the QFETCH calls in messages(), and each row streams
    // its values in this order.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("warnings");

    // Functions and globals.
    QTest::newRow("duplicate function")
        << QStringLiteral("函数 g() {\n}\n函数 g() {\n}")
        << QStringList {QStringLiteral("第 3 行：函数「g」与第 1 行的定义完全相同（参数类型和返回"
                                       "类型均相同），属于重复定义。")}
        << QStringList();
    // The error stands on the later definition and names the earlier one's line, with the earlier
    // return type first in the brackets. The warning arises because b is never read, while a is
    // returned and stays silent.
    QTest::newRow("overload differs only in return")
        << QStringLiteral(
               "函数 f(整数 a) 返回 整数 {\n 返回 a\n}\n函数 f(整数 b) 返回 文本 {\n 返回 \"x\"\n}")
        << QStringList {QStringLiteral(
               "第 4 行：函数「f」的重载与第 1 行的定义参数类型相同但返回类型不同（整数 vs 文本）。"
               "Z++ 要求：仅靠返回值不同不能区分两个重载，请修改参数个数或参数类型使两个版本能够"
               "区分。")}
        << QStringList {QStringLiteral("第 4 行：参数 b 已声明但未使用")};
    QTest::newRow("duplicate global, unused global")
        << QStringLiteral("整数 计数 = 1\n整数 闲置 = 0\n函数 f() {\n 输出(计数)\n}\n整数 计数 = 2")
        << QStringList {QStringLiteral("第 1 行：全局变量 计数 重复定义"),
                        QStringLiteral("第 6 行：全局变量 计数 重复定义")}
        << QStringList {QStringLiteral("第 2 行：全局变量 闲置 已声明但未使用")};

    // Scopes and names.
    QTest::newRow("local shadows a global")
        << QStringLiteral("整数 g = 1\n函数 f() {\n 整数 g = 2\n 输出(g)\n}")
        << QStringList {QStringLiteral("第 3 行：局部变量「g」与全局变量同名。\n💡 提示：请给局部"
                                       "变量换一个名字，以免遮住同名的全局变量。")}
        << QStringList();
    // The first declaration is reported as well as the second, so one clash gives two errors with
    // the same text and different line numbers.
    QTest::newRow("duplicate in one scope")
        << QStringLiteral("函数 f() {\n 整数 x = 1\n 整数 x = 2\n 输出(x)\n}")
        << QStringList {QStringLiteral("第 2 行：变量「x」在同一作用域内重复声明。\n💡 提示：请删除"
                                       "多余的声明，或改用其他变量名。"),
                        QStringLiteral("第 3 行：变量「x」在同一作用域内重复声明。\n💡 提示：请删除"
                                       "多余的声明，或改用其他变量名。")}
        << QStringList();
    // The empty warning list matters here: the wrongly prefixed reference still counts as a use of
    // the global, so no unused warning follows the error.
    QTest::newRow("hash before a global")
        << QStringLiteral("整数 计数 = 1\n函数 f() {\n 输出(#计数)\n}")
        << QStringList {QStringLiteral("第 3 行：全局变量「计数」应直接写变量名，不要加 # 前缀"
                                       "（# 仅用于全局常量）。")}
        << QStringList();
    QTest::newRow("undeclared names, with and without a suggestion")
        << QStringLiteral("整数 Total = 1\n函数 f() {\n 输出(total)\n 输出(未知量)\n}")
        << QStringList {QStringLiteral("第 3 行：未声明的标识符 total（是否指 Total？）"),
                        QStringLiteral("第 4 行：未声明的标识符 未知量")}
        << QStringList {QStringLiteral("第 1 行：全局变量 Total 已声明但未使用")};

    // Return values and unused names.
    QTest::newRow("value from a function without type")
        << QStringLiteral("函数 f() {\n 返回 1\n}")
        << QStringList {QStringLiteral("第 2 行：f() 无返回值不能返回整数")} << QStringList();
    QTest::newRow("wrong return category")
        << QStringLiteral("函数 名字() 返回 文本 {\n 返回 1\n}")
        << QStringList {QStringLiteral("第 2 行：名字() 返回值类型应为文本，不能返回整数")}
        << QStringList();
    // One name in three functions with two types: each return reads the declaration in scope,
    // not the last declaration of the name in the program.
    QTest::newRow("one name, three functions, two types")
        << QStringLiteral("函数 丁() 文本 {\n 整数 v = 2\n 返回 v\n}\n"
                          "函数 乙() {\n 整数 v = 1\n 输出(v)\n}\n"
                          "函数 甲() 文本 {\n 文本 v = \"a\"\n 返回 v\n}")
        << QStringList {QStringLiteral("第 3 行：丁() 返回值类型应为文本，不能返回整数")}
        << QStringList();
    QTest::newRow("one name, two functions, the later one an integer")
        << QStringLiteral("函数 甲() 文本 {\n 文本 v = \"a\"\n 返回 v\n}\n"
                          "函数 乙() {\n 整数 v = 1\n 输出(v)\n}")
        << QStringList() << QStringList();
    QTest::newRow("missing return value")
        << QStringLiteral("函数 f() 返回 整数 {\n 返回\n}")
        << QStringList {QStringLiteral("第 1 行：f() 必须提供返回值：整数")} << QStringList();
    QTest::newRow("unused parameter and variable")
        << QStringLiteral("函数 f(整数 a) {\n 整数 x = 1\n}") << QStringList()
        << QStringList {QStringLiteral("第 1 行：参数 a 已声明但未使用"),
                        QStringLiteral("第 2 行：变量 x 已声明但未使用")};

    // Literals assigned to control properties.
    QTest::newRow("property literals")
        << inFunction(QStringLiteral("标签1.标题 = 10\n标签1.标题 = 1.5\n标签1.标题 = 真\n"
                                     "标签1.宽度 = \"a\"\n标签1.宽度 = 假\n标签1.可见 = 1\n"
                                     "标签1.可见 = \"是\""))
        << QStringList {QStringLiteral("第 2 行：「标签1.标题」为文本类属性，不能使用整数字面量"
                                       "赋值（请使用引号字符串或 到文本(...) 等表达式）。"),
                        QStringLiteral("第 3 行：「标签1.标题」为文本类属性，不能使用小数字面量"
                                       "赋值（请使用引号字符串或 到文本(...) 等表达式）。"),
                        QStringLiteral("第 4 行：「标签1.标题」为文本类属性，不能将 真/假 直接当作"
                                       "文本赋值（请使用引号字符串或 到文本(...)）。"),
                        QStringLiteral("第 5 行：「标签1.宽度」为数值类属性，不能使用文本字面量"
                                       "赋值（请写数字或数值表达式）。"),
                        QStringLiteral(
                            "第 6 行：「标签1.宽度」为数值类属性，不能使用 真/假 赋值。"),
                        QStringLiteral("第 7 行：「标签1.可见」为逻辑类属性，只能使用 真 或 假"
                                       "（当前为数值）。"),
                        QStringLiteral("第 8 行：「标签1.可见」为逻辑类属性，只能使用 真 或 假"
                                       "（当前为文本）。")}
        << QStringList();

    // Methods of user classes (the class takes lines 1-7, the function starts on line 8).
    const QString counter
        = QStringLiteral("类 计数器 {\n 属性 整数 值 = 0\n 方法 设置(整数 a, 整数 b = 0) {\n"
                         "  值 = a + b\n }\n}\n计数器 对象\n");
    // 设置 has one required parameter and one with a default, so it takes one or two arguments: zero
    // is too few and three too many. The messages name the class 计数器, not the variable 对象 through
    // which the call is made.
    QTest::newRow("method arguments, property call, unknown method")
        << counter
            + inFunction(QStringLiteral("对象.设置()\n对象.设置(1, 2, 3)\n对象.值()\n对象.关门()"))
        << QStringList {QStringLiteral("第 9 行：「计数器.设置」实参不足（当前 0 个，至少需要 1 "
                                       "个）。请对照类中该方法的声明核对。"),
                        QStringLiteral("第 10 行：「计数器.设置」实参过多（当前 3 个）。按类中声明"
                                       "该方法最多接受 2 个参数；若声明与写法一致仍报错，请检查是否"
                                       "重复定义或解析异常。"),
                        QStringLiteral("第 11 行：计数器.值 是属性，不能写成 计数器.值()，请去掉"
                                       "括号。"),
                        QStringLiteral("第 12 行：「计数器.关门」未找到可用的方法定义。请检查方法名"
                                       "是否正确，或对照支持库/类定义文档确认该方法是否存在。")}
        << QStringList();

    // User functions.
    const QString sum
        = QStringLiteral("函数 合计(整数 a) 返回 整数 {\n 返回 a\n}\n"
                         "函数 合计(整数 a, 整数 b, 整数 c) 返回 整数 {\n 返回 a + b + c\n}\n");
    // The overloads take one and three parameters. Two arguments fall in the gap between them and
    // get the message about no matching overload, and the text argument adds a category error on
    // the same line. Four exceed the largest overload, so that call gets the message about too
    // many arguments instead.
    QTest::newRow("overloads: count and categories, too many")
        << sum + inFunction(QStringLiteral("合计(\"x\", 2)\n合计(1, 2, 3, 4)"))
        << QStringList {QStringLiteral("第 8 行：「合计」没有接受 2 个参数的重载版本。请对照本文件"
                                       "中该函数的声明核对。"),
                        QStringLiteral("第 8 行：合计() 函数 参数一是整数"),
                        QStringLiteral("第 9 行：「合计」实参过多（当前 4 个）。请确认调用的重载"
                                       "版本参数个数正确。")}
        << QStringList();
    // A parameter of type 通用 still refuses an empty slot, and the message gives both its position
    // and its declared name.
    QTest::newRow("empty required argument of a user function")
        << QStringLiteral("函数 记(通用 x, 整数 y) {\n 输出(x, y)\n}\n")
            + inFunction(QStringLiteral("记(, 1)"))
        << QStringList {QStringLiteral("第 5 行：记() 参数一（x）不得为空")} << QStringList();

    // Catalogue commands.
    QTest::newRow("callback without ampersand")
        << QStringLiteral("函数 任务() {\n}\n") + inFunction(QStringLiteral("启动线程(任务)"))
        << QStringList {QStringLiteral(
               "第 4 行：「启动线程」的第 1 个参数为回调函数，回调函数名前必须加「&」。")}
        << QStringList();
    // The first call lists 内容 alone as missing, so the second parameter is optional and the
    // accepted count is one or two. The third call has a valid count and fails on the category of
    // its second argument.
    QTest::newRow("command arguments missing, too many, of the wrong category")
        << inFunction(QStringLiteral("弹窗()\n弹窗(1, \"a\", 3)\n弹窗(\"a\", 2)"))
        << QStringList {QStringLiteral("第 2 行：「弹窗」参数不足，缺少：参数一（内容）"),
                        QStringLiteral("第 3 行：「弹窗」实参过多（当前 3 个）。按支持库为该命令"
                                       "登记的语法，此形式一般不超过 2 个形参位。")
                            + outOfSync,
                        QStringLiteral("第 4 行：弹窗() 函数 参数二是文本")}
        << QStringList();
    // With several forms the message names no missing parameter, unlike the one for 弹窗() above,
    // and refers the reader to the listed forms.
    QTest::newRow("several forms, too few")
        << inFunction(QStringLiteral("两种写法(1)"))
        << QStringList {QStringLiteral("第 2 行：「两种写法」实参个数不足（当前 1 个）。该命令在"
                                       "支持库中可能有多种写法，请对照语法说明中的每一行重载核对"
                                       "必填参数。")}
        << QStringList();
    // A logical value fits neither alternative, so the message lists both accepted types. In the
    // second call the empty middle slot keeps its position and is reported as parameter two.
    QTest::newRow("alternatives refused, empty command argument")
        << inFunction(QStringLiteral("结束进程(真)\n写注册表(\"a\", , \"b\")"))
        << QStringList {QStringLiteral("第 2 行：结束进程() 函数 "
                                       "参数一类型与声明不符（本参数支持：整数/文本）"),
                        QStringLiteral("第 3 行：写注册表() 参数二（名称）不得为空")}
        << QStringList();
    // Each call yields two errors, the command's own message first and the general argument check
    // second. Both must stay in the list in that order.
    QTest::newRow("时间转时间戳")
        << inFunction(QStringLiteral("时间转时间戳(1)\n时间转时间戳(\"a\", 2)"))
        << QStringList {QStringLiteral("第 2 行：时间转时间戳() 命令参数一应为文本类型。"),
                        QStringLiteral("第 2 行：时间转时间戳() 函数 参数一是文本"),
                        QStringLiteral("第 3 行：时间转时间戳() 只支持 1 个参数（日期时间），当前"
                                       "传入了 2 个参数。第二个参数“毫秒级”暂未实现，请勿传入。"),
                        QStringLiteral("第 3 行：「时间转时间戳」实参过多（当前 2 个）。按支持库为"
                                       "该命令登记的语法，此形式一般不超过 1 个形参位。")
                            + outOfSync}
        << QStringList();

    // Unknown names and constructors.
    QTest::newRow("unknown name")
        << inFunction(QStringLiteral("未知命令(1)"))
        << QStringList {QStringLiteral("第 2 行：「未知命令」未找到定义。请检查命令/函数名是否"
                                       "正确；")
                        + outOfSync}
        << QStringList();
    QTest::newRow("constructor arguments")
        << QStringLiteral("类 点 {\n 方法 构造(整数 a, 整数 b) {\n  输出(a, b)\n }\n}\n")
            + inFunction(QStringLiteral("输出(点(1))\n输出(点(1, 2, 3))"))
        << QStringList {QStringLiteral("第 7 行：「点(...)」构造参数不足（当前 1 个，至少需要 2 "
                                       "个）。请对照该类“构造”方法声明核对参数。"),
                        QStringLiteral("第 8 行：「点(...)」构造参数过多（当前 3 个，最多支持 2 "
                                       "个）。")
                            + outOfSync}
        << QStringList();
    // A class without 构造 gets its own message when arguments are passed, rather than a count with
    // a maximum of zero.
    QTest::newRow("no constructor")
        << QStringLiteral("类 点 {\n 属性 整数 x = 0\n}\n")
            + inFunction(QStringLiteral("输出(点(1, 2))"))
        << QStringList {QStringLiteral("第 5 行：类“点”未定义“构造”方法，当前写法不能传参。请补充"
                                       "构造方法或改为无参构造。")}
        << QStringList();

    // Initial values.
    QTest::newRow("scalar initial values")
        << inFunction(QStringLiteral("整数 a = \"abc\"\n文本 s = 真\n输出(a, s)"))
        << QStringList {QStringLiteral("第 2 行：整数 a赋值不能为文本类型"),
                        QStringLiteral("第 3 行：文本 s赋值类型不匹配")}
        << QStringList();
    // The bracket pairs after the name give the declared dimensions: a[][] is two-dimensional but
    // [1, 2] is one-dimensional. The final 输出 reads all three arrays, which keeps unused warnings
    // out of the result.
    QTest::newRow("array initial values")
        << inFunction(QStringLiteral("数组 a[][] = [1, 2]\n数组 c = \"abc\"\n数组 d[] = 1 + 2\n"
                                     "输出(a, c, d)"))
        << QStringList {QStringLiteral("第 2 行：数组 a 维度与赋值不一致，声明为 二维 数组，赋值为 "
                                       "一维 数组"),
                        QStringLiteral("第 3 行：数组 c 赋值错误，必须是：数组 c[] = []"),
                        QStringLiteral("第 4 行：数组 d 赋值错误，必须是：数组 d[] = [] 或二维、"
                                       "多维数组定义")}
        << QStringList();
}

void TestSemanticMessages::messages()
{
    QFETCH(QString, source);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, warnings);
    // Parse errors are compared first, so a row whose source does not parse fails there instead of
    // showing up as a confusing difference in messages.
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    // The control has to be registered before check() runs. It is set up for all rows, though just
    // the property literals row refers to 标签1.
    program.services.controlKinds.insert(QStringLiteral("标签1"), QStringLiteral("标签"));
    program.services.controlNames.insert(QStringLiteral("主窗口"), {QStringLiteral("标签1")});
    QStringList actualWarnings;
    // This call also fills actualWarnings, so it must come before the comparison of warnings. If
    // the errors differ, QCOMPARE leaves the function and the warnings are not compared.
    QCOMPARE(program.check(&actualWarnings), errors);
    QCOMPARE(actualWarnings, warnings);
}

void TestSemanticMessages::emptyValues()
{
    // x = <empty> and 数组 a[] = <empty> cannot be written in source: an empty argument slot is
    // the only place the parser makes an empty literal.
    auto emptyLiteral = [] {
        return makeNode(Parser::NodeLiteral, QString(), 0, {},
                        {{QStringLiteral("literalType"), QStringLiteral("empty")},
                         {QStringLiteral("isEmpty"), QStringLiteral("true")}});
    };
    std::unique_ptr<Node> root(
        makeNode(Parser::NodeProgram, QString(), 0,
                 {makeNode(Parser::NodeDeclaration, QStringLiteral("x"), 1, {},
                           {{QStringLiteral("varType"), QStringLiteral("intptr_t")}}),
                  makeNode(Parser::NodeExpressionStatement, QString(), 2,
                           {makeNode(Parser::NodeAssignment, QStringLiteral("="), 0,
                                     {makeNode(Parser::NodeIdentifier, QStringLiteral("x"), 2),
                                      emptyLiteral()})}),
                  makeNode(Parser::NodeDeclaration, QStringLiteral("a"), 4, {emptyLiteral()},
                           {{QStringLiteral("varType"), QStringLiteral("array")},
                            {QStringLiteral("dimensions"), QStringLiteral("1")}})}));
    ValueCheckServices services;
    // The checks are called directly on the tree, since there is no source for a ParsedProgram.
    // The parentheses around the expected list are required: braces do not protect commas from the
    // preprocessor, which would otherwise split the list into extra macro arguments.
    QCOMPARE(Semantic::runSemanticChecks(root.get(), nullptr, services, fixtureCatalogue()),
             (QStringList {QStringLiteral("第 2 行：x变量赋值错误"),
                           QStringLiteral("第 4 行：数组 a 定义错误")}));
}

void TestSemanticMessages::nestingTooDeep()
{
    QString source = QStringLiteral("函数 f() 返回 整数 {\n 返回 1");
    // The 30000 additions go well past the 10000 levels quoted in the message, so the result does
    // not depend on the exact depth at which the check gives up.
    for (int i = 0; i < 30000; ++i)
        source += QStringLiteral(" + 1");
    source += QStringLiteral("\n}");
    ParsedProgram program(source);
    // The parser must accept the expression without complaint, which shows that the limit is
    // reported by the check and not by parsing.
    QCOMPARE(program.parseErrors(), QStringList());
    // One error is the whole expected result: exceeding the depth ends in this message, with no
    // further errors beside it.
    QCOMPARE(program.check(),
             QStringList {QStringLiteral("第 2 行：表达式嵌套过深（超过 10000 层），无法完成编译前"
                                         "检查。\n💡 提示：请把过长的表达式拆成几条语句。")});
}

QTEST_GUILESS_MAIN(TestSemanticMessages)
#include "tst_semanticmessages.moc"
