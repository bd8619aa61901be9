// Declarations, functions, statements and user classes: golden trees, messages with their lines,
// the variable-type map, class registration, recovery and nesting of blocks.

#include "parser.h"
#include "parsertestutil.h"

#include <QtTest>

using namespace ParserTest;
using namespace TestTree;

namespace {

// The statements of a function body (the source is wrapped into one, from line 2), one dump
// after the other.
QString bodyDump(const QString &statements, QStringList *errors = nullptr)
{
    const ParseResult result = parse(inFunction(statements));
    if (errors)
        *errors = result.errors;
    const Parser::ASTNode *body = firstBody(result.root.get());
    QStringList parts;
    if (body) {
        for (const Parser::ASTNode *statement : body->children)
            parts << dumpTree(statement);
    }
    return parts.join(QLatin1Char('\n'));
}

QString programDump(const QString &source, QStringList *errors = nullptr)
{
    const ParseResult result = parse(source);
    if (errors)
        *errors = result.errors;
    return dumpTree(result.root.get());
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestParserStatements : public QObject
{
    Q_OBJECT

private slots:
    void statementTrees_data();
    void statementTrees();
    void programTrees_data();
    void programTrees();
    void messages_data();
    void messages();
    void fixtures_data();
    void fixtures();

    void failedDeclarationLeavesNoTrace();
    void classTypedParametersAreScopedToTheBody();
    void classRegistration();
    void abandonedClassIsNotRegistered();
    void recoveryKeepsFollowingStatements();
    void blockNesting_data();
    void blockNesting();
    void hostileStatementNesting_data();
    void hostileStatementNesting();
    void helperPredicates();
};

void TestParserStatements::statementTrees_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tree");

    QTest::newRow("declaration") << u(
        "整数 a = 1") << u("Decl \"a\" L2 {varType=intptr_t}\n  Lit \"1\" {literalType=int}");
    QTest::newRow("several names in a block")
        << u("整数 a = 1, b")
        << u("Decl \"a\" L2 {varType=intptr_t}\n  Lit \"1\" {literalType=int}\n"
             "Decl \"b\" L2 {varType=intptr_t}");
    QTest::newRow("type words")
        << u("变量 v\n单浮点 f\n字节集 z\n通用 g\n三维数组 c")
        << u("Decl \"v\" L2 {varType=auto}\nDecl \"f\" L3 {varType=float}\n"
             "Decl \"z\" L4 {varType=ZQ_ByteArray}\nDecl \"g\" L5 {varType=ZQ_Any}\n"
             "Decl \"c\" L6 {varType=ZQ_Array3D}");
    QTest::newRow("array with length")
        << u("数组 表[10] = [1, 2]")
        << u("Decl \"表\" L2 {dimensions=1 lengthHint=10 varType=array}\n  Array\n"
             "    Lit \"1\" {literalType=int}\n    Lit \"2\" {literalType=int}");
    QTest::newRow("two-dimensional array")
        << u("数组 网格[3][] = [[1,2],[3]]")
        << u("Decl \"网格\" L2 {dimensions=2 lengthHint=3 varType=ZQ_Array2D}\n  Array "
             "{dimensions=2}\n"
             "    Array {dimensions=1}\n      Lit \"1\" {literalType=int}\n      Lit \"2\" "
             "{literalType=int}\n"
             "    Array {dimensions=1}\n      Lit \"3\" {literalType=int}");
    QTest::newRow("array without brackets")
        << u("数组 空表") << u("Decl \"空表\" L2 {dimensions=0 varType=array}");
    QTest::newRow("array of four dimensions")
        << u("数组 立方[][][][]") << u("Decl \"立方\" L2 {dimensions=4 varType=ZQ_Array3D}");
    QTest::newRow("array from brace literal")
        << u("数组 对 = {1}")
        << u("Decl \"对\" L2 {dimensions=0 varType=array}\n  Array {braceLiteral=true}\n"
             "    Lit \"1\" {literalType=int}");
    QTest::newRow("array from expression") << u("数组 副本[] = 取列表()")
                                           << u("Decl \"副本\" L2 {dimensions=1 varType=array}\n"
                                                "  Call L2\n    Id \"取列表\" L2");
    QTest::newRow("class instance") << u("  定时器类 时钟 = 新实例")
                                    << u("Decl \"时钟\" L2 C3 {className=定时器类 "
                                         "cppClass=ZQ_TimerClass isClassInstance=true}\n"
                                         "  Id \"新实例\" L2");
    QTest::newRow("class instance full-width name")
        << u("ＨＴＴＰ类 网")
        << u("Decl \"网\" L2 C1 {className=HTTP类 cppClass=ZQ_HttpClass isClassInstance=true}");

    QTest::newRow("if else-if else")
        << u("如果 (a == 1) { } 否则如果 (b) { x = 1 } 否则 { }")
        << u("If L2\n  Bin \"==\"\n    Id \"a\" L2\n    Lit \"1\" {literalType=int}\n  Block L2\n"
             "  If L2\n    Id \"b\" L2\n    Block L2\n      Stmt L2\n        Assign \"=\"\n"
             "          Id \"x\" L2\n          Lit \"1\" {literalType=int}\n  Block L2 "
             "{isElse=true}");
    QTest::newRow("else then if nests") << u("如果 (a) { } 否则 如果 (b) { }")
                                        << u("If L2\n  Id \"a\" L2\n  Block L2\n  Block L2 "
                                             "{isElse=true}\n    If L2\n      Id \"b\" L2\n"
                                             "      Block L2");
    QTest::newRow("unbraced branches")
        << u("如果 (a) 返回 1 否则 返回 2")
        << u("If L2\n  Id \"a\" L2\n  Block L2\n    Return L2\n      Lit \"1\" {literalType=int}\n"
             "  Block L2 {isElse=true}\n    Return L2\n      Lit \"2\" {literalType=int}");
    QTest::newRow("if without condition") << u("如果 () { }") << u("If L2\n  Block L2");
    QTest::newRow("switch labels")
        << u("选择 (x) { 1: { } \"a\": { } \"#\": { } 默认: { 跳出 } 2.5: { } 常量: { } }")
        << u("Switch L2\n  Id \"x\" L2\n  Case \"1\" L2 {literalType=int}\n    Block L2\n"
             "  Case \"a\" L2 {literalType=string}\n    Block L2\n  Default L2\n    Block L2\n"
             "  Default L2\n    Block L2\n      Break L2\n  Case \"2.5\" L2 {literalType=double}\n"
             "    Block L2\n  Case \"常量\" L2\n    Block L2");
    QTest::newRow("switch unknown label word")
        << u("选择 (x) { 分支 1: { } }")
        << u("Switch L2\n  Id \"x\" L2\n  Program L2\n  Case \"1\" L2 {literalType=int}\n    Block "
             "L2");
    QTest::newRow("switch case without block")
        << u("选择 (x) { 1: 输出(1) }")
        << u("Switch L2\n  Id \"x\" L2\n  Case \"1\" L2 {literalType=int}\n  Case L2");
    QTest::newRow("while")
        << u("当 (x < 5) { x++ }")
        << u("While L2\n  Bin \"<\"\n    Id \"x\" L2\n    Lit \"5\" {literalType=int}\n"
             "  Block L2\n    Stmt L2\n      Unary \"++\" {postfix=true}\n"
             "        Id \"x\" L2");
    QTest::newRow("loop c_style")
        << u("循环 (整数 i = 0; i < 10; i++) { }")
        << u("Loop L2 {loopType=c_style}\n  Decl \"i\" L2 {varType=intptr_t}\n"
             "    Lit \"0\" {literalType=int}\n  Bin \"<\"\n    Id \"i\" L2\n"
             "    Lit \"10\" {literalType=int}\n  Unary \"++\" {postfix=true}\n    Id \"i\" L2\n"
             "  Block L2");
    QTest::newRow("loop c_style parts missing")
        << u("循环 (i = 0; ; ) { }")
        << u("Loop L2 {loopType=c_style}\n  Assign \"=\"\n    Id \"i\" L2\n"
             "    Lit \"0\" {literalType=int}\n  Block L2");
    QTest::newRow("loop count")
        << u("循环 (10) { }")
        << u("Loop L2 {loopType=count}\n  Lit \"10\" {literalType=int}\n  Block L2");
    QTest::newRow("counted loop keyword")
        << u("计次循环 (n) { }") << u("Loop L2 {loopType=count}\n  Id \"n\" L2\n  Block L2");
    // The variable comes first and the count second, as written.
    QTest::newRow("loop count_var") << u("循环 (i, 10) { }")
                                    << u("Loop L2 {loopType=count_var}\n  Id \"i\" L2\n  Lit "
                                         "\"10\" {literalType=int}\n  Block L2");
    QTest::newRow("loop range")
        << u("循环 (i, 1, 10) { }")
        << u("Loop L2 {loopType=range}\n  Id \"i\" L2\n  Lit \"1\" {literalType=int}\n"
             "  Lit \"10\" {literalType=int}\n  Block L2");
    QTest::newRow("loop range_step")
        << u("循环 (i, 1, 10, 2) { }")
        << u("Loop L2 {loopType=range_step}\n  Id \"i\" L2\n  Lit \"1\" {literalType=int}\n"
             "  Lit \"10\" {literalType=int}\n  Lit \"2\" {literalType=int}\n  Block L2");
    QTest::newRow("loop while_cond")
        << u("循环 (x < 5) { }")
        << u("Loop L2 {loopType=while_cond}\n  Bin \"<\"\n    Id \"x\" L2\n"
             "    Lit \"5\" {literalType=int}\n  Block L2");
    QTest::newRow("loop while_cond two parts")
        << u("循环 (a && b, 3) { }")
        << u("Loop L2 {loopType=while_cond}\n  Bin \"&&\"\n    Id \"a\" L2\n    Id \"b\" L2\n"
             "  Lit \"3\" {literalType=int}\n  Block L2");
    QTest::newRow("loop over logical not counts")
        << u("循环 (非 x) { }")
        << u("Loop L2 {loopType=count}\n  Unary \"非\"\n    Id \"x\" L2\n  Block L2");
    QTest::newRow("loop semicolon in nested call is not c_style")
        << u("循环 (f(g(a), b)) { }")
        << u("Loop L2 {loopType=count}\n  Call L2\n    Id \"f\" L2\n    Call L2\n      Id \"g\" "
             "L2\n"
             "      Id \"a\" L2\n    Id \"b\" L2\n  Block L2");
    QTest::newRow("for-each")
        << u("遍历 (列表, 序号, 元素) { }")
        << u("ForEach L2 {elementVar=元素 indexVar=序号}\n  Id \"列表\" L2\n  Block L2");
    QTest::newRow("for-each missing element")
        << u("遍历 (列表, 序号) { }")
        << u("ForEach L2 {indexVar=序号}\n  Id \"列表\" L2\nBlock L2");
    QTest::newRow("break continue")
        << u("跳出()\n跳出\n继续\n继续()") << u("Break L2\nBreak L3\nContinue L4\nContinue L5");
    QTest::newRow("returns") << u("返回\n返回 ()\n返回 x + 1")
                             << u("Return L2\nReturn L3\nReturn L4\n  Bin \"+\"\n    Id \"x\" L4\n"
                                  "    Lit \"1\" {literalType=int}");
    QTest::newRow("parenthesis right after return")
        << u("返回 (a) + 1")
        << u("Return L2\n  Id \"a\" L2\nStmt L2\n  Bin \"+\"\n    Lit \"1\" {literalType=int}");
    QTest::newRow("nested block") << u("{ x = 1 }")
                                  << u("Block L2\n  Stmt L2\n    Assign \"=\"\n      Id \"x\" L2\n"
                                       "      Lit \"1\" {literalType=int}");
    QTest::newRow("function and class in a body")
        << u("函数 内(整数 a) { 返回 a }\n类 局部 { 属性 整数 x }\n局部 y")
        << u("Func \"内\" L2 {returnType=void}\n  Id \"a\" {paramType=整数}\n  Block L2\n"
             "    Return L2\n      Id \"a\" L2\nClass \"局部\" L3\n"
             "  Decl \"x\" {classProperty=true varType=intptr_t}\n"
             "Decl \"y\" L4 C1 {className=局部 cppClass=ZQ_User_局部_t isClassInstance=true}");
}

void TestParserStatements::statementTrees()
{
    QFETCH(QString, source);
    QFETCH(QString, tree);
    QCOMPARE(bodyDump(source), tree);
}

void TestParserStatements::programTrees_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tree");

    QTest::newRow("event handler name")
        << u("函数 主窗口.按钮1.被单击() {}")
        << u("Program\n  Func \"主窗口.按钮1.被单击\" L1 {returnType=void}\n    Block L1");
    QTest::newRow("dot without name ends the name")
        << u("函数 甲.() {}") << u("Program\n  Func \"甲\" L1 {returnType=void}\n    Block L1");
    QTest::newRow("parameter forms")
        << u("函数 f(整数 a, 文本 b = \"x\", [逻辑 c = 真], 整数 &d) 返回 整数 {}")
        << u("Program\n  Func \"f\" L1 {returnType=整数}\n    Id \"a\" {paramType=整数}\n"
             "    Id \"b\" {hasDefault=true paramType=文本}\n      Lit \"x\" {literalType=string}\n"
             "    Id \"c\" {hasDefault=true isOptional=true paramType=逻辑}\n"
             "      Lit \"true\" {literalType=bool}\n    Id \"d\" {isReference=true "
             "paramType=整数}\n"
             "    Block L1");
    QTest::newRow("untyped parameters with unary default")
        << u("函数 g(x, y = -1) 字节集 {}")
        << u("Program\n  Func \"g\" L1 {returnType=字节集}\n    Id \"x\" {paramType=auto}\n"
             "    Id \"y\" {hasDefault=true paramType=auto}\n      Unary \"-\"\n"
             "        Lit \"1\" {literalType=int}\n    Block L1");
    QTest::newRow("return type without 返回")
        << u("函数 f() 小数 {}") << u("Program\n  Func \"f\" L1 {returnType=小数}\n    Block L1");
    QTest::newRow("unknown return type is void")
        << u("函数 f() 未知 {}") << u("Program\n  Func \"f\" L1 {returnType=void}\n    Block L1");
    QTest::newRow("class-typed parameter and result")
        << u("类 学生 { 属性 文本 名字 }\n函数 f(学生 s) 返回 学生 {\n  x = s.名字\n}")
        << u("Program\n  Class \"学生\" L1\n    Decl \"名字\" {classProperty=true "
             "varType=wstring}\n"
             "  Func \"f\" L2 {returnType=ZQ_User_学生_t}\n    Id \"s\" "
             "{paramType=ZQ_User_学生_t}\n"
             "    Block L2\n      Stmt L3\n        Assign \"=\"\n          Id \"x\" L3\n"
             "          Member \"名字\" L3 {className=学生 cppGetter=名字 isClassProperty=true}\n"
             "            Id \"s\" L3");
    QTest::newRow("class sample")
        << u("类 学生 { 属性 文本 名字 属性 整数 年龄 = 18 方法 说话(文本 内容) 文本 { 返回 内容 } "
             "}")
        << u("Program\n  Class \"学生\" L1\n    Decl \"名字\" {classProperty=true "
             "varType=wstring}\n"
             "    Decl \"年龄\" {classProperty=true varType=intptr_t}\n"
             "      Lit \"18\" {literalType=int}\n"
             "    Func \"说话\" L1 {classMethod=true className=学生 returnType=wstring}\n"
             "      Id \"内容\" {paramType=文本}\n      Block L1\n        Return L1\n"
             "          Id \"内容\" L1");
    QTest::newRow("property types")
        << u("类 甲 { 属性 数组 分数[10] 属性 单浮点 x 属性 未知类 y 属性 定时器类 钟 属性 空 v "
             "属性 字节集 b 属性 通用 g 属性 逻辑 l 属性 双浮点 d }")
        << u("Program\n  Class \"甲\" L1\n"
             "    Decl \"分数\" {arrayMaxLen=10 classProperty=true varType=ZQ_Array}\n"
             "    Decl \"x\" {classProperty=true varType=float}\n"
             "    Decl \"y\" {classProperty=true varType=ZQ_Any}\n"
             "    Decl \"钟\" {classProperty=true varType=ZQ_TimerClass}\n"
             "    Decl \"v\" {classProperty=true varType=void}\n"
             "    Decl \"b\" {classProperty=true varType=ZQ_ByteArray}\n"
             "    Decl \"g\" {classProperty=true varType=ZQ_Any}\n"
             "    Decl \"l\" {classProperty=true varType=bool}\n"
             "    Decl \"d\" {classProperty=true varType=double}");
    QTest::newRow("method forms")
        << u("类 甲 { 方法 m() 未知类 {} 方法 n() 返回 文本 { } 方法 o(定时器类 s, 整数 &r, 逻辑 f "
             "= 假) {} }")
        << u("Program\n  Class \"甲\" L1\n"
             "    Func \"m\" L1 {classMethod=true className=甲 returnType=未知类}\n      Block L1\n"
             "    Func \"n\" L1 {classMethod=true className=甲 returnType=wstring}\n      Block "
             "L1\n"
             "    Func \"o\" L1 {classMethod=true className=甲 returnType=void}\n"
             "      Id \"s\" {paramType=ZQ_TimerClass}\n      Id \"r\" {isReference=true "
             "paramType=整数}\n"
             "      Id \"f\" {hasDefault=true paramType=逻辑}\n        Lit \"false\" "
             "{literalType=bool}\n"
             "      Block L1");
    QTest::newRow("method parameter of its own class")
        << u("类 学生 { 属性 整数 年龄 方法 比较(学生 另一个) 逻辑 { 返回 另一个.年龄 > 年龄 } }")
        << u("Program\n  Class \"学生\" L1\n    Decl \"年龄\" {classProperty=true "
             "varType=intptr_t}\n"
             "    Func \"比较\" L1 {classMethod=true className=学生 returnType=bool}\n"
             "      Id \"另一个\" {paramType=ZQ_User_学生_t}\n      Block L1\n        Return L1\n"
             "          Bin \">\"\n"
             "            Member \"年龄\" L1 {className=学生 cppGetter=年龄 isClassProperty=true}\n"
             "              Id \"另一个\" L1\n            Id \"年龄\" L1");
    QTest::newRow("global array and class instance")
        << u("全局 数组 表[] = [1]\n全局 定时器类 钟")
        << u("Program\n  Decl \"表\" L1 {dimensions=1 varType=array}\n    Array\n"
             "      Lit \"1\" {literalType=int}\n"
             "  Decl \"钟\" L2 C4 {className=定时器类 cppClass=ZQ_TimerClass "
             "isClassInstance=true}");
    QTest::newRow("class names") << u("类 学生类 { }\n类 123 { }")
                                 << u("Program\n  Class \"学生类\" L1\n  Class \"123\" L2");
}

void TestParserStatements::programTrees()
{
    QFETCH(QString, source);
    QFETCH(QString, tree);
    QStringList errors;
    QCOMPARE(programDump(source, &errors), tree);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

void TestParserStatements::messages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected"); // the first messages, in order

    const QString near = u("\n  └─ 在 \"%1\" 附近");
    QTest::newRow("keyword as variable name then comma")
        << inFunction(u("整数 a = 1, ("))
        << QStringList {u("第 2 行：'(' 是关键字，不可以作为变量名使用") + near.arg(u("(")),
                        u("第 2 行：此处不支持用逗号一次声明多个变量，请拆成多条声明。")
                            + near.arg(u(","))};
    QTest::newRow("variable name missing at end")
        << u("整数") << QStringList {u("第 1 行：期望变量名") + near.arg(u("文件末尾"))};
    QTest::newRow("brackets after integer")
        << inFunction(u("整数 列表[]"))
        << QStringList {
               u("第 2 行：整数 类型不能使用 [] ，正确的数组定义语法是：数组 列表[] = [...]"),
               u("第 2 行：整数 类型不能使用 [] ，正确的数组定义语法是：数组 列表[] = [...]")};
    QTest::newRow("brackets after variable")
        << u("\n变量 v[]")
        << QStringList {
               u("第 2 行：auto 类型不能使用 [] ，正确的数组定义语法是：数组 v[] = [...]")};
    QTest::newRow("brackets after general")
        << u("通用 g[]")
        << QStringList {
               u("第 1 行：ZQ_Any 类型不能使用 [] ，正确的数组定义语法是：数组 g[] = [...]")};
    QTest::newRow("brackets after decimal")
        << u("单浮点 g[]")
        << QStringList {
               u("第 1 行：小数 类型不能使用 [] ，正确的数组定义语法是：数组 g[] = [...]")};
    QTest::newRow("array name missing")
        << u("数组 = 1")
        << QStringList {u("第 1 行：语法错误 - 期望数组变量名") + near.arg(u("="))
                        + u("\n  💡 提示：数组初始化格式为 数组 名称[] = [元素1, 元素2, ...]")};
    QTest::newRow("array second length")
        << u("数组 网格[3][3]")
        << QStringList {u("第 1 行：语法错误 - 缺少右方括号 ']'") + near.arg(u("3"))
                        + u("\n  💡 提示：请检查方括号是否配对")};
    QTest::newRow("class instance without name")
        << inFunction(u("定时器类"))
        << QStringList {u("第 3 行：类实例声明需要变量名") + near.arg(u("}"))};

    QTest::newRow("unsupported parameter type")
        << u("函数 f(单浮点 x) {}")
        << QStringList {u("第 1 行：Expected ')'") + near.arg(u("单浮点"))};
    QTest::newRow("parameters without comma")
        << u("函数 f(整数 a\n 整数 b) {}")
        << QStringList {u("第 2 行：函数参数之间必须用逗号分隔，例如：整数 横坐标, 整数 纵坐标")};
    QTest::newRow("optional parameter without bracket")
        << u("函数 f([整数 a) {}") << QStringList {u("可选参数缺少 ]")};
    QTest::newRow("default is a single unary expression")
        << u("函数 f(整数 a = 1 + 2) {}")
        << QStringList {u("第 1 行：函数参数之间必须用逗号分隔，例如：整数 横坐标, 整数 纵坐标")};
    QTest::newRow("parameter name missing")
        << u("函数 f(整数) {}")
        << QStringList {u("第 1 行：语法错误 - 函数参数格式错误") + near.arg(u(")"))
                        + u("\n  💡 正确格式：函数 名称(类型 参数名, 类型 参数名) { ... }")};
    QTest::newRow("reference without name")
        << u("函数 f(整数 &) {}")
        << QStringList {u("第 1 行：语法错误 - 函数参数格式错误") + near.arg(u(")"))
                        + u("\n  💡 正确格式：函数 名称(类型 参数名, 类型 参数名) { ... }")};
    QTest::newRow("unsupported return type")
        << u("函数 f() 单浮点 {}")
        << QStringList {u("第 1 行：Expected '{'") + near.arg(u("单浮点"))};
    QTest::newRow("function without name") << u("函数 123\n整数 后 = 1") << QStringList {};

    QTest::newRow("assignment in if condition")
        << inFunction(u("如果 (a = 1) { }"))
        << QStringList {u("第 2 行：条件判断中检测到赋值表达式。比较需用 ==，赋值用 =")
                        + near.arg(u(")"))};
    QTest::newRow("assignment in else-if condition")
        << inFunction(u("如果 (a) { }\n否则如果 (b += 1) { }"))
        << QStringList {u("第 3 行：条件判断中检测到赋值表达式。比较需用 ==，赋值用 =")
                        + near.arg(u(")"))};
    QTest::newRow("assignment in while condition")
        << inFunction(u("当 (f(x = 1)) { }"))
        << QStringList {u("第 2 行：条件判断中检测到赋值表达式。比较需用 ==，赋值用 =")
                        + near.arg(u(")"))};
    QTest::newRow("comparison is fine")
        << inFunction(u("如果 (a == 1) { } 当 (a != 1) { }")) << QStringList {};
    QTest::newRow("switch label without colon")
        << inFunction(u("选择 (x) { 分支 1: { } }"))
        << QStringList {u("第 2 行：Expected ':'") + near.arg(u("分支"))};
    QTest::newRow("loop missing semicolon")
        << inFunction(u("循环 (整数 i = 0; i < 3 i++) { }"))
        << QStringList {u("第 2 行：语法错误 - 缺少分号 ';'") + near.arg(u("i"))
                        + u("\n  💡 提示：计次循环语句的各部分需要用分号分隔")};
    QTest::newRow("loop missing parenthesis")
        << inFunction(u("循环 10) { }"))
        << QStringList {u("第 2 行：语法错误 - 缺少左括号 '('") + near.arg(u("10"))
                        + u("\n  💡 提示：函数调用、条件语句和循环语句需要使用括号")};
    QTest::newRow("for-each without index variable")
        << inFunction(u("遍历 (列表) { }"))
        << QStringList {u("第 2 行：语法错误 - 缺少逗号 ','") + near.arg(u(")"))
                            + u("\n  💡 提示：多个参数或数组元素之间需要用逗号分隔"),
                        u("第 2 行：语法错误 - 遍历语句缺少索引变量") + near.arg(u(")"))
                            + u("\n  💡 正确格式：遍历(数组名, 索引变量, 元素变量) { ... }")};
    QTest::newRow("for-each without element variable")
        << inFunction(u("遍历 (列表, 序号, 1) { }"))
        << QStringList {u("第 2 行：语法错误 - 遍历语句缺少元素变量") + near.arg(u("1"))
                        + u("\n  💡 正确格式：遍历(数组名, 索引变量, 元素变量) { ... }")};
    QTest::newRow("lone identifier")
        << inFunction(u("如果 (a) {\n  b\n}"))
        << QStringList {
               u("第 3 行：语法错误 - 无效的语句\n  └─ 在 \"b\" 附近\n  💡 提示：单独的标识符不是"
                 "有效的语句，请检查是否缺少赋值、函数调用等操作")
               + near.arg(u("}"))};
    QTest::newRow("semicolon") << inFunction(u("x = 1 ; y = 2"))
                               << QStringList {u("第 2 行：语法错误 - 无法识别的语句或表达式")
                                               + near.arg(u(";"))
                                               + u("\n  💡 提示：请检查语句是否符合Z++语法规则")};
    QTest::newRow("break with open parenthesis")
        << inFunction(u("跳出(")) << QStringList {u("第 3 行：Expected ')'") + near.arg(u("}"))};

    QTest::newRow("class name missing")
        << u("类 { }") << QStringList {u("第 1 行：期望类名") + near.arg(u("{"))};
    QTest::newRow("class brace missing")
        << u("类 甲 属性")
        << QStringList {u("第 1 行：语法错误 - 缺少左花括号 '{'") + near.arg(u("属性"))
                        + u("\n  💡 提示：代码块（如函数体、条件分支）需要用花括号包围")};
    QTest::newRow("property type missing")
        << u("类 甲 {\n 属性 = 1 }") << QStringList {u("第 2 行：期望属性类型") + near.arg(u("="))};
    QTest::newRow("property name missing")
        << u("类 甲 { 属性 整数 = 1 }")
        << QStringList {u("第 1 行：期望属性名") + near.arg(u("="))};
    QTest::newRow("array property bracket")
        << u("类 甲 { 属性 数组 分数[ }")
        << QStringList {u("第 1 行：语法错误 - 缺少右方括号 ']'") + near.arg(u("}"))
                        + u("\n  💡 提示：请检查方括号是否配对")};
    QTest::newRow("method name missing")
        << u("类 甲 { 方法 ( }") << QStringList {u("第 1 行：期望方法名") + near.arg(u("("))};
    QTest::newRow("method parameter without name")
        << u("类 甲 { 方法 m(x) {} }")
        << QStringList {u("第 1 行：语法错误 - 函数参数格式错误") + near.arg(u(")"))
                        + u("\n  💡 正确格式：函数 名称(类型 参数名, 类型 参数名) { ... }")};
    QTest::newRow("method parenthesis missing")
        << u("类 甲 { 方法 m {} }")
        << QStringList {u("第 1 行：语法错误 - 缺少左括号 '('") + near.arg(u("{"))
                            + u("\n  💡 提示：函数调用、条件语句和循环语句需要使用括号"),
                        u("第 1 行：语法错误 - 缺少右括号 ')'") + near.arg(u("{"))
                            + u("\n  💡 提示：请检查括号是否配对")};
    QTest::newRow("access word in class body")
        << u("类 甲 { 公开 属性 文本 a }")
        << QStringList {u("第 1 行：类体内应为 属性 或 方法") + near.arg(u("公开"))};
}

void TestParserStatements::messages()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    const ParseResult result = parse(source);
    if (expected.isEmpty()) {
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
        return;
    }
    QVERIFY2(result.errors.size() >= expected.size(), qPrintable(result.errors.join('\n')));
    QCOMPARE(result.errors.mid(0, expected.size()), expected);
}

void TestParserStatements::fixtures_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("class with property default and 返回 method") << "class_with_method";
    QTest::newRow("nested if inside loops") << "nested_control";
    QTest::newRow("switch with text labels") << "switch_labels";
}

void TestParserStatements::fixtures()
{
    QFETCH(QString, name);
    const QString dir = QStringLiteral(ZQ_TEST_DATA_DIR "/parser/");
    const QString source = readFile(dir + name + QStringLiteral(".zc"));
    const QString expected = readFile(dir + name + QStringLiteral(".tree")).trimmed();
    QVERIFY(!source.isEmpty());
    QVERIFY(!expected.isEmpty());
    QStringList errors;
    const QString tree = programDump(source, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(tree, expected);
}

void TestParserStatements::failedDeclarationLeavesNoTrace()
{
    Parser parser;
    ParseResult result = parseWith(parser, inFunction(u("整数 旧 = 1\n整数 新 = 1, 旧, (")));
    QVERIFY(!result.errors.isEmpty());
    // Both names this declaration recorded are gone, also the one an earlier declaration had.
    QVERIFY(!parser.varTypes().contains(u("新")));
    QVERIFY(!parser.varTypes().contains(u("旧")));

    // A class instance and a successful declaration record their types.
    result = parseWith(parser, inFunction(u("定时器类 时钟\n逻辑 开关\n数组 表[]")));
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(parser.varTypes().value(u("时钟")), u("定时器类"));
    QCOMPARE(parser.varTypes().value(u("开关")), u("bool"));
    QVERIFY(!parser.varTypes().contains(u("表")));
}

void TestParserStatements::classTypedParametersAreScopedToTheBody()
{
    Parser parser;
    const ParseResult result = parseWith(
        parser,
        u("类 学生 { 方法 说话() {} }\n整数 s\n函数 f(学生 s, 整数 n) {\n  s.说话()\n}\n"
          "函数 g() {\n  s.说话()\n}"));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    const auto memberOfLastStatement = [&](int function) {
        const Parser::ASTNode *body = result.root->child(function)->children.constLast();
        return body->child(0)->child(0)->child(0);
    };
    QCOMPARE(memberOfLastStatement(2)->attribute(u("cppMethod")), u("说话"));
    // After the body the key is removed, even though the global s had an entry before.
    QVERIFY(!memberOfLastStatement(3)->attributes.contains(u("className")));
    QVERIFY(!parser.varTypes().contains(u("s")));
    QVERIFY(!parser.varTypes().contains(u("n")));
}

void TestParserStatements::classRegistration()
{
    Parser parser;
    const ParseResult result = parseWith(
        parser,
        u("类 学生 { 属性 文本 名字 属性 整数 年龄 = 18 属性 单浮点 体重 "
          "方法 说话(文本 内容) 文本 { 返回 内容 } 方法 走() { } }\n类 老师类 { }\n类 123 { }"));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    const Parser::ClassInfo info = parser.classRegistry().value(u("学生"));
    QCOMPARE(info.name, u("学生"));
    QCOMPARE(info.cppName, u("ZQ_User_学生_t"));
    QStringList expectedProperties {u("名字"), u("年龄"), u("体重")};
    std::sort(expectedProperties.begin(), expectedProperties.end());
    QCOMPARE(info.properties.keys(), expectedProperties);
    QCOMPARE(info.properties.value(u("名字")).type, u("wstring"));
    QCOMPARE(info.properties.value(u("年龄")).cppName, u("年龄"));
    // The declaration records the full type, unlike the pre-scan.
    QCOMPARE(info.properties.value(u("体重")).type, u("float"));
    QCOMPARE(info.methods.value(u("说话")).type, u("wstring"));
    QCOMPARE(info.methods.value(u("走")).type, u("void"));
    QCOMPARE(parser.classRegistry().value(u("老师类")).cppName, u("ZQ_User_老师_t"));
    QVERIFY(parser.classRegistry().contains(u("123")));
    QCOMPARE(parser.classRegistry().size(), 14);
}

void TestParserStatements::abandonedClassIsNotRegistered()
{
    Parser parser;
    ParseResult result = parseWith(parser, u("类 甲 { 属性 整数 x 公开 属性 文本 a }"));
    QVERIFY(!result.errors.isEmpty());
    QCOMPARE(result.root->child(0)->type, int(Parser::NodeDeclaration)); // the global 文本 a
    // Only the pre-scan stub is left: the members the pre-scan found, nothing of the
    // declaration. (Deliberately mended: the pre-scan used to keep only the first property.)
    const Parser::ClassInfo info = parser.classRegistry().value(u("甲"));
    QCOMPARE(info.properties.keys(), QStringList({u("a"), u("x")}));
    QVERIFY(info.methods.isEmpty());

    result = parseWith(parser, u("类 乙 { 属性 数组 分数[ }"));
    QVERIFY(!result.errors.isEmpty());
    for (const Parser::ASTNode *item : result.root->children)
        QVERIFY(item->type != Parser::NodeClass);
}

void TestParserStatements::recoveryKeepsFollowingStatements()
{
    // A failed statement never takes the next statement or the block's own "}" with it.
    QStringList errors;
    QCOMPARE(bodyDump(u("x = 1 ; y = 2"), &errors),
             u("Stmt L2\n  Assign \"=\"\n    Id \"x\" L2\n    Lit \"1\" {literalType=int}\n"
               "Stmt L2\n  Assign \"=\"\n    Id \"y\" L2\n    Lit \"2\" {literalType=int}"));
    QCOMPARE(errors.size(), 1);

    const ParseResult result = parse(u("函数 甲() {\n  如果 (a) { b }\n  z = 3\n}\n函数 乙() { }"));
    QCOMPARE(result.errors.size(), 1);
    QCOMPARE(compact(result.root.get()),
             u("Program(Func[甲](Block(If(Id[a] Block) Stmt(Assign[=](Id[z] Lit[3])))) "
               "Func[乙](Block))"));

    // A statement that consumed nothing is stepped over, one token at a time.
    QCOMPARE(bodyDump(u(") ) x = 1"), &errors),
             u("Stmt L2\n  Assign \"=\"\n    Id \"x\" L2\n    Lit \"1\" {literalType=int}"));
    QCOMPARE(errors.size(), 2);
}

void TestParserStatements::blockNesting_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::newRow("blocks") << u("{ ") << u("} ");
    QTest::newRow("if blocks") << u("如果 (a) { ") << u("} ");
    QTest::newRow("unbraced if") << u("如果 (a) ") << QString();
    QTest::newRow("else if") << u("如果 (a) { } 否则 ") << QString();
    QTest::newRow("loops") << u("循环 (3) { ") << u("} ");
}

void TestParserStatements::blockNesting()
{
    // Nested statements count toward the same limit as expressions: 512 levels in a function
    // body are accepted; at 513 the too-deep part is reported (once for each of its header,
    // body and else part that lie beyond the limit) and parsing goes on after it.
    QFETCH(QString, open);
    QFETCH(QString, close);
    for (const int levels : {512, 513}) {
        const QString body = repeated(open, levels) + u("跳出 ") + repeated(close, levels);
        const ParseResult result = parse(inFunction(body) + u("\n函数 后() { }"));
        if (levels == 512) {
            QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.value(0)));
        } else {
            QVERIFY(!result.errors.isEmpty());
            QVERIFY(result.errors.size() <= 3);
            for (const QString &error : result.errors)
                QVERIFY2(error.contains(u("表达式或语句嵌套过深，请简化代码")), qPrintable(error));
        }
        QCOMPARE(result.root->children.size(), 2);
    }
}

void TestParserStatements::hostileStatementNesting_data()
{
    QTest::addColumn<QString>("source");
    const int n = 100000;
    QTest::newRow("blocks") << inFunction(repeated(u("{"), n));
    QTest::newRow("closed blocks") << inFunction(repeated(u("{"), n) + repeated(u("}"), n));
    QTest::newRow("unbraced ifs") << inFunction(repeated(u("如果 (a) "), n) + u("x = 1"));
    QTest::newRow("else if words") << inFunction(repeated(u("如果 (a) { } 否则 "), n) + u("x = 1"));
    QTest::newRow("one-word else-if chain")
        << inFunction(u("如果 (a) { }") + repeated(u(" 否则如果 (b) { }"), n));
    QTest::newRow("functions in functions") << repeated(u("函数 f() { "), n);
    QTest::newRow("classes in methods") << repeated(u("类 甲 { 方法 m() { "), n);
    QTest::newRow("loops in loops") << inFunction(repeated(u("循环 (i, 1, 2) { "), n));
    QTest::newRow("switches") << inFunction(repeated(u("选择 (x) { 1: { "), n));
}

void TestParserStatements::hostileStatementNesting()
{
    QFETCH(QString, source);
    const ParseResult result = parse(source);
    QVERIFY(result.root);
    // Unclosed constructs each draw their message, but never more than the nesting limit allows.
    QVERIFY2(result.errors.size() <= 4 * Parser::maxNestingDepth,
             qPrintable(QString::number(result.errors.size())));
}

void TestParserStatements::helperPredicates()
{
    // The parsed nodes live in their parse's arena, so each check runs while the whole tree is
    // alive, never on a node taken out of it.
    const auto check = [](const QString &text, bool (*predicate)(const Parser::ASTNode *)) {
        Parser parser;
        const ParseResult result = parseWith(parser, u("x = ") + text);
        return predicate(result.root->child(0)->child(0)->children.last());
    };
    for (const char *text :
         {"a < b", "a >= b", "a == b", "a != b", "a && b", "a || b", "a ? b : c"})
        QVERIFY2(check(u(text), &Parser::isComparisonOrLogical), text);
    for (const char *text : {"a + b", "非 a", "a", "1", "f(a < b)"})
        QVERIFY2(!check(u(text), &Parser::isComparisonOrLogical), text);
    QVERIFY(!Parser::isComparisonOrLogical(nullptr));
    QVERIFY(check(u("f(1, g(y = 2))"), &Parser::containsAssignment));
    QVERIFY(!check(u("f(1, g(y == 2))"), &Parser::containsAssignment));
    QVERIFY(!Parser::containsAssignment(nullptr));
}

QTEST_GUILESS_MAIN(TestParserStatements)
#include "tst_parser_statements.moc"
