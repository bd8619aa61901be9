// The user-code file: user classes, globals with their initialisation function and user
// functions; the user structures of both kinds, the class-registry placeholders and the
// user-function prototypes; a sample program through all of them compiles.

#include "codegenerator.h"
#include "identifiers.h"
#include "programtesting.h"
#include "syntaxcheck.h"
#include "translatortesting.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

#include <cstdio>

using namespace TranslatorTesting;

// QCOMPARE cuts long texts; these are shown whole when they differ.
#define COMPARE_TEXT(actual, expected)                                                             \
    do {                                                                                           \
        const QString actualText = (actual);                                                       \
        const QString expectedText = (expected);                                                   \
        if (actualText != expectedText)                                                            \
            qInfo().noquote() << "actual:\n" + actualText + "\nexpected:\n" + expectedText;        \
        QCOMPARE(actualText, expectedText);                                                        \
    } while (false)

namespace {

// A program with a class whose constructor takes parameters, user functions with typed,
// class-typed, reference and defaulted parameters, two handlers and globals of each kind.
const char *const sampleProgram = R"(
类 学生 {
    属性 文本 姓名 = "无名"
    属性 整数 年龄
    属性 小数 成绩
    属性 逻辑 在读
    属性 通用 备注

    方法 构造(文本 名字, 整数 岁数) {
        姓名 = 名字
        年龄 = 岁数
    }

    方法 取简介() 返回 文本 {
        返回 姓名 + "，" + 到文本(年龄) + " 岁"
    }

    方法 长一岁() 返回 整数 {
        年龄 = 年龄 + 1
        返回 年龄
    }
}

整数 a = 随机数(1, 10)
整数 b = a + 1
整数 c = 5 * 2
文本 名称 = "甲"
小数 比例 = 1.5
逻辑 开关 = 真
数组 列表 = [1, 2, 3]
学生 班长
学生 新生 = 学生("乙", 7)
整数 x
x = 3

函数 计算(整数 a, 文本 b) 返回 空 {
    输出(b)
}

函数 改名(学生 人, 文本 &新名) 返回 文本 {
    人.姓名 = 新名
    新名 = "已改"
    返回 人.取简介()
}

函数 相加(整数 甲, 整数 乙 = 2) 返回 整数 {
    返回 甲 + 乙
}

函数 按钮1.被单击() {
    计算(1, "a")
    按钮1.文本 = 名称
}

函数 主窗口.创建完毕() {
    班长.年龄 = 20
}
)";

// The user code of the sample, as the emitter asks for it.
const char *const sampleUserCodeText = R"(// User-defined classes
struct ZQ_User__u5b66_u751f_t {
    std::wstring _u59d3_u540d = std::wstring(L"无名");
    intptr_t _u5e74_u9f84 = 0;
    double _u6210_u7ee9 = 0.0;
    bool _u5728_u8bfb = false;
    ZQ_Any _u5907_u6ce8;
    ZQ_User__u5b66_u751f_t() {}
    ZQ_User__u5b66_u751f_t(std::wstring _u540d_u5b57, intptr_t _u5c81_u6570) {
        _u59d3_u540d = _u540d_u5b57; // ZQ_LINE:10
        _u5e74_u9f84 = _u5c81_u6570; // ZQ_LINE:11
    }
    std::wstring _u53d6_u7b80_u4ecb() {
        return (ZQ_ToOutputStr((ZQ_ToOutputStr((ZQ_ToOutputStr(_u59d3_u540d) + ZQ_ToOutputStr(std::wstring(L"，")))) + ZQ_ToOutputStr(ZQ_ToStr((long long)(_u5e74_u9f84))))) + ZQ_ToOutputStr(std::wstring(L" 岁"))); // ZQ_LINE:15
    }
    intptr_t _u957f_u4e00_u5c81() {
        _u5e74_u9f84 = (_u5e74_u9f84 + 1); // ZQ_LINE:19
        return _u5e74_u9f84; // ZQ_LINE:20
    }
};


// User global variables
intptr_t zu_a; // ZQ_LINE:24
intptr_t zu_b; // ZQ_LINE:25
intptr_t zu_c = ((intptr_t)5 * 2); // ZQ_LINE:26
std::wstring _u540d_u79f0 = std::wstring(L"甲"); // ZQ_LINE:27
double _u6bd4_u4f8b = 1.5; // ZQ_LINE:28
bool _u5f00_u5173 = true; // ZQ_LINE:29
std::vector<ZQ_Any> _u5217_u8868 = std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2), ZQ_Any(3)}; // ZQ_LINE:30
ZQ_User__u5b66_u751f_t _u73ed_u957f; // ZQ_LINE:31
ZQ_User__u5b66_u751f_t _u65b0_u751f; // ZQ_LINE:32
intptr_t zu_x; // ZQ_LINE:33

// Global variables initialization function
void __ZQ_InitGlobalVariables() {
    zu_a = ZQ_Random(1, 10); // ZQ_LINE:24
    zu_b = (zu_a + 1); // ZQ_LINE:25
    _u65b0_u751f = ZQ_User__u5b66_u751f_t(std::wstring(L"乙"), 7); // ZQ_LINE:32
    zu_x = 3; // ZQ_LINE:34
}

// User function forward declarations
// DEBUG: Generating declaration for _u8ba1_u7b97(intptr_t zu_a, std::wstring zu_b)
void _u8ba1_u7b97(intptr_t zu_a, std::wstring zu_b);
// DEBUG: Generating declaration for _u6539_u540d(ZQ_User__u5b66_u751f_t _u4eba, std::wstring& _u65b0_u540d)
std::wstring _u6539_u540d(ZQ_User__u5b66_u751f_t _u4eba, std::wstring& _u65b0_u540d);
// DEBUG: Generating declaration for _u76f8_u52a0(intptr_t _u7532, intptr_t _u4e59)
intptr_t _u76f8_u52a0(intptr_t _u7532, intptr_t _u4e59);

void _u8ba1_u7b97(intptr_t zu_a, std::wstring zu_b) {
// DEBUG: Generated function 计算 -> _u8ba1_u7b97
    ZQ_Print(ZQ_ToOutputStr(zu_b)); // ZQ_LINE:37
}

std::wstring _u6539_u540d(ZQ_User__u5b66_u751f_t _u4eba, std::wstring& _u65b0_u540d) {
// DEBUG: Generated function 改名 -> _u6539_u540d
    _u4eba._u59d3_u540d = _u65b0_u540d; // ZQ_LINE:41
    _u65b0_u540d = std::wstring(L"已改"); // ZQ_LINE:42
    return _u4eba._u53d6_u7b80_u4ecb(); // ZQ_LINE:43
}

intptr_t _u76f8_u52a0(intptr_t _u7532, intptr_t _u4e59) {
// DEBUG: Generated function 相加 -> _u76f8_u52a0
    return (_u7532 + _u4e59); // ZQ_LINE:47
}

)";

// A translator holding the sample, with the main window's 按钮1 registered.
struct Sample
{
    CodeGenerator translator;
    ParsedProgram program;

    Sample(const QString &source = u(sampleProgram))
    {
        translator.addWindowSpec(u("主窗口"), QString(), {component(ZQ::Button, u("按钮1"))}, true,
                                 true);
        program = parseInto(translator, source);
    }
};

Node *declaration(const char *name, const QMap<QString, QString> &attributes,
                  const QList<Node *> &children = {}, int line = 0)
{
    return nodeOf(Parser::NodeDeclaration, u(name), children, attributes, line);
}

Node *program(const QList<Node *> &children)
{
    return nodeOf(Parser::NodeProgram, QString(), children);
}

Parser::MemberInfo field(const char *name, const char *type)
{
    return {u(name), u(name), u(type)};
}

// The fields of a rectangle, left, top, right and bottom, with `more` beside them.
QMap<QString, Parser::MemberInfo> rectangleFields(const QMap<QString, Parser::MemberInfo> &more)
{
    QMap<QString, Parser::MemberInfo> fields = more;
    for (const char *name : {"left", "top", "right", "bottom"})
        fields.insert(u(name), field(name, "intptr_t"));
    return fields;
}

// The prototypes of a program with many user classes, whose forward declarations a QSet would
// give in a different order in each process.
QString manyClassPrototypes()
{
    QString source;
    QString parameters;
    for (const char *name : {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"}) {
        source += u("类 %1 {\n    属性 整数 值\n}\n").arg(u(name));
        parameters += u("%1 p%2, ").arg(u(name)).arg(parameters.size());
    }
    parameters.chop(2);
    source += u("函数 全(%1) {\n}\n").arg(parameters);
    Sample sample(source);
    return sample.translator.generateUserFunctionPrototypes(sample.program.root.get());
}

} // namespace

class TestUserCode : public QObject
{
    Q_OBJECT

private slots:
    void sampleUserCode();
    void sampleCompiles_data();
    void sampleCompiles();
    void emptyProgram();
    void namesOfOtherNormalFormsStayApart();
    void globalInitialisation_data();
    void globalInitialisation();
    void fileScopeStatements();
    void unresolvedGlobalClass();
    void timerStub();
    void classParameterScope();
    void ownMethodBeforeControlMethod();
    void classInstanceDeclarations_data();
    void classInstanceDeclarations();
    void callsAnywhereBelow();
    void fullStructures();
    void registryStructures();
    void classRegistryPlaceholders();
    void prototypes();
    void prototypesEqualInTwoProcesses();
};

void TestUserCode::sampleUserCode()
{
    Sample sample;
    VERIFY_PARSED(sample.program);
    COMPARE_TEXT(sample.translator.generateUserCode(sample.program.root.get()),
                 u(sampleUserCodeText));
    QCOMPARE(sample.translator.errors, QStringList());
    QCOMPARE(sample.translator.currentHandlerObject, QString());
}

void TestUserCode::sampleCompiles_data()
{
    addArchitectureRows();
}

void TestUserCode::sampleCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    Sample sample;
    CodeGenerator &translator = sample.translator;
    const Node *root = sample.program.root.get();
    // The registry also knows classes without a class node (from a type-definition file): one
    // with a point's fields, one with a rectangle's and a field of the class of the program.
    translator.classRegistry.insert(
        u("点"),
        {u("点"),
         u("ZQ_User_点_t"),
         {},
         {{u("x"), field("x", "intptr_t")}, {u("y"), field("y", "intptr_t")}}});
    translator.classRegistry.insert(
        u("框"),
        {u("框"),
         u("ZQ_User_框_t"),
         {},
         rectangleFields({{u("主人"), field("主人", "ZQ_User_学生_t")}})});

    QString source = u("#include \"usercode_runtime.h\"\n");
    source += translator.generateUserFunctionPrototypes(root) + u("\n");
    const QString userCode = translator.generateUserCode(root);
    QVERIFY(userCode.contains(u("struct ZQ_User__u70b9_t {")));
    source += userCode;
    for (const QString &handler : translator.collectEventHandlerDefinitions(root))
        source += handler;
    // The placeholders stand where no structure is defined; here in a namespace of their own.
    source
        += u("namespace placeholders {\n") + translator.generateClassRegistryStructs() + u("}\n");
    source += u("void useThePlaceholders() {\n"
                "    placeholders::ZQ_User__u6846_t box(1, 2);\n"
                "    RECT zu_r = box;\n"
                "    POINT p = placeholders::ZQ_User__u70b9_t();\n"
                "    (void)zu_r;\n"
                "    (void)p;\n"
                "}\n");
    QCOMPARE(translator.errors, QStringList());
    checkCompiles(source, arch);
}

// Globals é (U+00E9) and 豈 (U+8C48), locals é (e + U+0301) and 豈 (U+F900): the checks hold
// them for four names, and so must the C++, or the function reads its locals for the globals.
void TestUserCode::namesOfOtherNormalFormsStayApart()
{
    const QString composed = QString(QChar(0x00E9));
    const QString decomposed = u("e") + QChar(0x0301);
    const QString ideograph = QString(QChar(0x8C48));
    const QString twin = QString(QChar(0xF900));
    CodeGenerator translator;
    const ParsedProgram program = parseInto(
        translator,
        u("整数 %1 = 1\n整数 %2 = 2\n函数 取和() 返回 整数 {\n    整数 %3 = 30\n    整数 %4 = "
          "40\n    返回 %1 + %2\n}\n")
            .arg(composed, ideograph, decomposed, twin));
    VERIFY_PARSED(program);
    const QString code = translator.generateUserCode(program.root.get());
    QStringList names;
    for (const QString &name : {composed, ideograph, decomposed, twin})
        names << sanitizeIdentifier(name);
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 4);
    for (const QString &name : qAsConst(names))
        QVERIFY2(code.contains(u("intptr_t ") + name), qPrintable(code));
    // The sum reads the globals, not the locals of the other spelling.
    QVERIFY2(code.contains(u("return (%1 + %2);").arg(names.at(0), names.at(1))), qPrintable(code));
}

void TestUserCode::emptyProgram()
{
    CodeGenerator translator;
    QCOMPARE(translator.generateUserCode(nullptr), QString());
    const Tree root(program({}));
    QCOMPARE(translator.generateUserCode(root.get()),
             u("// Global variables initialization function\n"
               "void __ZQ_InitGlobalVariables() {\n"
               "}\n"
               "\n"
               "// User function forward declarations\n"));
    QCOMPARE(translator.generateUserFunctionPrototypes(nullptr), QString());
    QCOMPARE(translator.generateUserFunctionPrototypes(root.get()), QString());
    QCOMPARE(translator.generateUserStruct(nullptr), QString());
}

void TestUserCode::globalInitialisation_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("globals");
    QTest::addColumn<QString>("init");
    // Constant initialisers stay static; everything else is assigned in source order.
    QTest::newRow("call, then a global that reads it")
        << u("整数 a = 随机数(1, 10)\n整数 b = a + 1\n")
        << u("intptr_t zu_a; // ZQ_LINE:1\nintptr_t zu_b; // ZQ_LINE:2\n")
        << u("    zu_a = ZQ_Random(1, 10); // ZQ_LINE:1\n    zu_b = (zu_a + 1); // ZQ_LINE:2\n");
    QTest::newRow("constants")
        << u("整数 k = 5\n小数 r = -(1.5 * 2)\n文本 t = \"甲\" + \"乙\"\n数组 v = [1, 2]\n")
        << u("intptr_t zu_k = 5; // ZQ_LINE:1\n"
             "double zu_r = -(1.5 * 2); // ZQ_LINE:2\n"
             "std::wstring zu_t = (ZQ_ToOutputStr(std::wstring(L\"甲\")) + "
             "ZQ_ToOutputStr(std::wstring(L\"乙\"))); // ZQ_LINE:3\n"
             "std::vector<ZQ_Any> zu_v = std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}; // ZQ_LINE:4\n")
        << QString();
    QTest::newRow("a text read from another global")
        << u("文本 甲 = \"x\"\n文本 乙 = 甲\n")
        << u("std::wstring _u7532 = std::wstring(L\"x\"); // ZQ_LINE:1\n"
             "std::wstring _u4e59; // ZQ_LINE:2\n")
        << u("    _u4e59 = _u7532; // ZQ_LINE:2\n");
    QTest::newRow("a general value takes the type C++ gives it")
        << u("整数 n = 1\n通用 g = n\n")
        << u("intptr_t zu_n = 1; // ZQ_LINE:1\nZQ_Any zu_g; // ZQ_LINE:2\n")
        << u("    zu_g = zu_n; // ZQ_LINE:2\n");
    QTest::newRow("call deep inside an operand")
        << u("整数 n = 1 + 2 * 到整数(\"3\")\n") << u("intptr_t zu_n; // ZQ_LINE:1\n")
        << u("    zu_n = (1 + (2 * ZQ_ToInt(std::wstring(L\"3\")))); // ZQ_LINE:1\n");
}

void TestUserCode::globalInitialisation()
{
    QFETCH(QString, source);
    QFETCH(QString, globals);
    QFETCH(QString, init);
    Sample sample(source);
    VERIFY_PARSED(sample.program);
    COMPARE_TEXT(sample.translator.generateUserCode(sample.program.root.get()),
                 u("// User global variables\n") + globals
                     + u("\n// Global variables initialization function\n"
                         "void __ZQ_InitGlobalVariables() {\n")
                     + init + u("}\n\n// User function forward declarations\n"));
    QCOMPARE(sample.translator.errors, QStringList());
}

void TestUserCode::fileScopeStatements()
{
    // An assignment lands in the initialisation function at level 1, among the non-constant
    // initialisers in source order; a call statement at file scope produces nothing.
    Sample sample(u("整数 a = 随机数(1, 2)\n"
                    "a = a * 2\n"
                    "整数 b = a\n"));
    VERIFY_PARSED(sample.program);
    // The parser refuses a call statement at file scope; a merged tree may still hold one.
    sample.program.root->children.append(statement(call("输出", {id("a")}), 4));
    COMPARE_TEXT(sample.translator.generateUserCode(sample.program.root.get()),
                 u("// User global variables\n"
                   "intptr_t zu_a; // ZQ_LINE:1\n"
                   "intptr_t zu_b; // ZQ_LINE:3\n"
                   "\n"
                   "// Global variables initialization function\n"
                   "void __ZQ_InitGlobalVariables() {\n"
                   "    zu_a = ZQ_Random(1, 2); // ZQ_LINE:1\n"
                   "    zu_a = (zu_a * 2); // ZQ_LINE:2\n"
                   "    zu_b = zu_a; // ZQ_LINE:3\n"
                   "}\n"
                   "\n"
                   "// User function forward declarations\n"));
}

void TestUserCode::unresolvedGlobalClass()
{
    CodeGenerator translator;
    const Tree root(program(
        {declaration("物", {{u("isClassInstance"), u("true")}, {u("className"), u("无此类")}},
                     {call("随机数", {})}, 4)}));
    const QString text = translator.generateUserCode(root.get());
    QVERIFY2(text.contains(u("ZQ_DragDropClass _u7269; // ZQ_LINE:4\n")), qPrintable(text));
    COMPARE_TEXT(translator.errors.join(u("\n")), u("第 4 行：未知的类「无此类」。"));
}

void TestUserCode::timerStub()
{
    Sample sample(u("类 甲 {\n    属性 整数 v\n}\n"
                    "定时器类 t1\n"
                    "定时器类 t2\n"));
    VERIFY_PARSED(sample.program);
    const QString text = sample.translator.generateUserCode(sample.program.root.get());
    const QString stub = u(
        "// ZQ_TimerClass: must precede global instances (see codegen_window stub)\n"
        "#ifndef ZQ_TIMERCLASS_DEFINED\n"
        "#define ZQ_TIMERCLASS_DEFINED\n"
        "class ZQ_TimerClass {\n"
        "public:\n"
        "    intptr_t start(intptr_t, const std::function<void()>& = std::function<void()>()) { "
        "return 0; }\n"
        "    void stop() {}\n"
        "    bool isRunning() const { return false; }\n"
        "};\n"
        "static void ZQ_TimerClass_ProcessPosted() {}\n"
        "static bool ZQ_TimerClass_TryHandleWmTimer(HWND, UINT_PTR) { return false; }\n"
        "#endif\n"
        "\n"
        "// User global variables\n"
        "ZQ_TimerClass zu_t1; // ZQ_LINE:4\n");
    QCOMPARE(text.count(u("#ifndef ZQ_TIMERCLASS_DEFINED")), 1);
    QVERIFY2(text.contains(u("};\n\n\n") + stub), qPrintable(text));

    Sample without(u("整数 n\n"));
    QVERIFY(!without.translator.generateUserCode(without.program.root.get())
                 .contains(u("ZQ_TimerClass")));
}

void TestUserCode::classParameterScope()
{
    // Inside the body the parameter's class resolves the member call; after the function a
    // global of the same name has lost its entry too.
    Sample sample(u("类 学生 {\n    方法 长() 返回 整数 {\n        返回 1\n    }\n}\n"
                    "函数 f(学生 人) 返回 整数 {\n    返回 人.长()\n}\n"));
    VERIFY_PARSED(sample.program);
    CodeGenerator &translator = sample.translator;
    translator.classInstanceTypes.insert(u("人"), u("学生"));
    const QString text = translator.generateUserCode(sample.program.root.get());
    QVERIFY2(text.contains(u("intptr_t zu_f(ZQ_User__u5b66_u751f_t _u4eba) {\n"
                             "// DEBUG: Generated function f -> zu_f\n"
                             "    return _u4eba._u957f(); // ZQ_LINE:7\n"
                             "}\n")),
             qPrintable(text));
    QVERIFY(!translator.classInstanceTypes.contains(u("人")));
    QVERIFY(!translator.classInstanceTypes.contains(u("_u4eba")));
    QCOMPARE(translator.varTypes.value(u("人")), u("ZQ_User_学生_t"));
}

// A class's methods named like control methods (增加 of a progress bar, 设置范围 of a slider)
// are the class's own.
void TestUserCode::ownMethodBeforeControlMethod()
{
    Sample sample(
        u("类 计数 {\n    属性 整数 值 = 0\n    方法 增加(整数 n) {\n        值 = 值 + n\n    }\n"
          "    方法 设置范围(整数 a, 整数 b) {\n        值 = a + b\n    }\n}\n计数 c\n"
          "函数 f() {\n    c.增加(2)\n    c.设置范围(1, 3)\n}\n"));
    VERIFY_PARSED(sample.program);
    const QString text = sample.translator.generateUserCode(sample.program.root.get());
    QVERIFY2(text.contains(u("zu_c._u589e_u52a0(2); // ZQ_LINE:12")), qPrintable(text));
    QVERIFY2(text.contains(u("zu_c._u8bbe_u7f6e_u8303_u56f4(1, 3); // ZQ_LINE:13")),
             qPrintable(text));
    QCOMPARE(sample.translator.errors, QStringList());
}

void TestUserCode::classInstanceDeclarations_data()
{
    QTest::addColumn<QString>("isClassInstance");
    QTest::addColumn<QString>("cppClass");
    QTest::addColumn<bool>("expected");
    QTest::newRow("TRUE with blanks") << u(" TRUE ") << QString() << true;
    QTest::newRow("1") << u("1") << QString() << true;
    QTest::newRow("a C++ class") << QString() << u("ZQ_TcpClass") << true;
    QTest::newRow("auto alone") << QString() << u(" auto ") << false;
    QTest::newRow("neither") << u("yes") << QString() << false;
}

void TestUserCode::classInstanceDeclarations()
{
    QFETCH(QString, isClassInstance);
    QFETCH(QString, cppClass);
    QFETCH(bool, expected);
    QMap<QString, QString> attributes;
    if (!isClassInstance.isNull())
        attributes.insert(u("isClassInstance"), isClassInstance);
    if (!cppClass.isNull())
        attributes.insert(u("cppClass"), cppClass);
    const Tree node(declaration("v", attributes));
    QCOMPARE(isClassInstanceDeclaration(node.get()), expected);
    QVERIFY(!isClassInstanceDeclaration(nullptr));

    // Global instances are entered under both names.
    CodeGenerator translator;
    attributes.insert(u("className"), u(" 客户端类 "));
    const Tree root(program({declaration(" 连接 ", attributes)}));
    translator.collectGlobalClassInstances(root.get());
    const QStringList keys = expected ? QStringList {u("_u8fde_u63a5"), u("连接")} : QStringList();
    QCOMPARE(translator.classInstanceTypes.keys(), keys);
    if (expected)
        QCOMPARE(translator.classInstanceTypes.value(u("连接")), u("客户端类"));
}

void TestUserCode::callsAnywhereBelow()
{
    QVERIFY(!containsCallNode(nullptr));
    const Tree plain(bin("+", num("1"), id("a")));
    QVERIFY(!containsCallNode(plain.get()));
    const Tree inArray(
        nodeOf(Parser::NodeArrayLiteral, QString(),
               {num("1"), nodeOf(Parser::NodeArrayLiteral, QString(), {call("取", {})})}));
    QVERIFY(containsCallNode(inArray.get()));
    // A left spine as deep as the source is long: no recursion.
    Node *deep = call("取", {});
    for (int i = 0; i < 200000; ++i)
        deep = bin("+", deep, num("1"));
    const Tree chain(deep);
    QVERIFY(containsCallNode(chain.get()));
}

void TestUserCode::fullStructures()
{
    CodeGenerator translator;
    // 学生 is registered as the parser names it; 人 has an empty C++ name; 网络 is a runtime
    // class of the registry with a class node.
    translator.classRegistry.insert(
        u("学生"), {u("学生"), u("ZQ_User_学生_t"), {}, {{u("名"), field("名", "wstring")}}});
    translator.classRegistry.insert(u("人"), {u("人"), QString(), {}, {}});
    translator.classRegistry.insert(u("网络"), {u("网络"), u("ZQ_HttpClass"), {}, {}});
    const auto property = [](const char *name, const char *type, const QList<Node *> &init = {}) {
        return declaration(name, {{u("varType"), u(type)}, {u("classProperty"), u("true")}}, init);
    };
    const auto method = [](const char *name, const QList<Node *> &children,
                           const QMap<QString, QString> &more = {}) {
        QMap<QString, QString> attributes {{u("classMethod"), u("true")}};
        attributes.insert(more);
        return nodeOf(Parser::NodeFunction, u(name), children, attributes);
    };
    const auto parameter = [](const char *name, const char *type) {
        return id(u(name), {{u("paramType"), u(type)}});
    };
    const Tree root(program({
        nodeOf(Parser::NodeClass, u("学生"),
               {method("构造", {parameter("n", "文本"), block({})}), property("名", "wstring"),
                property("同学", "ZQ_User_学生_t"), property("分", "double", {num("1.5")}),
                property("比", "float"), property("备", "ZQ_Any"),
                method("问", {parameter("o", "ZQ_User_学生_t")}, {{u("returnType"), u("逻辑")}}),
                method("构造", {parameter("a", "整数"), parameter("b", "整数")})}),
        nodeOf(Parser::NodeClass, u("人"), {}),
        nodeOf(Parser::NodeClass, u("网络"), {}),
        nodeOf(Parser::NodeClass, u("未注册"), {property("v", "intptr_t")}),
    }));
    COMPARE_TEXT(translator.generateUserStruct(root.get()),
                 u("struct ZQ_User__u5b66_u751f_t {\n"
                   "    std::wstring _u540d = L\"\";\n"
                   "    ZQ_User__u5b66_u751f_t _u540c_u5b66;\n"
                   "    double _u5206 = 1.5;\n"
                   "    float _u6bd4;\n"
                   "    ZQ_Any _u5907;\n"
                   "    ZQ_User__u5b66_u751f_t() {}\n"
                   "    ZQ_User__u5b66_u751f_t(std::wstring zu_n) {\n"
                   "    }\n"
                   "    ZQ_User__u5b66_u751f_t(intptr_t zu_a, intptr_t zu_b) {\n"
                   "    }\n"
                   "    bool _u95ee(ZQ_User__u5b66_u751f_t zu_o) {\n"
                   "    }\n"
                   "};\n"
                   "\n"
                   "struct ZQ_User__u4eba_t {\n"
                   "};\n"
                   "\n"
                   "struct ZQ_HttpClass {\n"
                   "};\n"
                   "\n"));
    QCOMPARE(translator.userTypeCppNames,
             (QMap<QString, QString> {{u("人"), u("ZQ_User__u4eba_t")},
                                      {u("学生"), u("ZQ_User__u5b66_u751f_t")},
                                      {u("网络"), u("ZQ_HttpClass")}}));
    QCOMPARE(translator.currentUserClass, QString());
    QVERIFY(translator.currentClassMembers.isEmpty());
}

void TestUserCode::registryStructures()
{
    CodeGenerator translator;
    translator.classRegistry.insert(u("甲"), {u("甲"), u("ZQ_User_甲_t"), {}, {}});
    translator.classRegistry.insert(u("点"),
                                    {u("点"),
                                     u("ZQ_User_点_t"),
                                     {},
                                     {{u("ｘ"), field("ｘ", "intptr_t")},
                                      {u("y"), field("y", "double")},
                                      {u("名"), field("名", "wstring")},
                                      {u("伴"), field("伴", "ZQ_User_甲_t")}}});
    translator.classRegistry.insert(u("网络"), {u("网络"), u("ZQ_HttpClass"), {}, {}});
    // 甲 has a class node and is written as a full structure only.
    const Tree root(program({nodeOf(Parser::NodeClass, u("甲"), {})}));
    COMPARE_TEXT(
        translator.generateUserStruct(root.get()),
        u("struct ZQ_User__u7532_t {\n"
          "};\n"
          "\n"
          "// User class \"点\" (from the class registry)\n"
          "struct ZQ_User__u70b9_t {\n"
          "    double zu_y = 0.0;\n"
          "    ZQ_User__u7532_t _u4f34;\n"
          "    std::wstring _u540d = L\"\";\n"
          "    intptr_t _uff58 = 0;\n"
          "    mutable POINT __zq_native_point_cache{};\n"
          "    POINT __zq_to_native_POINT() const { POINT __v{}; __v.x = "
          "static_cast<LONG>(_uff58); __v.y = static_cast<LONG>(zu_y); return __v; }\n"
          "    operator POINT() const { return __zq_to_native_POINT(); }\n"
          "    operator const POINT*() const { __zq_native_point_cache = "
          "__zq_to_native_POINT(); return &__zq_native_point_cache; }\n"
          "    operator POINT*() { __zq_native_point_cache = __zq_to_native_POINT(); return "
          "&__zq_native_point_cache; }\n"
          "    ZQ_User__u70b9_t() {}\n"
          "    template<typename... Args> ZQ_User__u70b9_t(Args&&...) {}\n"
          "};\n"
          "\n"));
    // No class node at all: registry structures only; none without user classes.
    const Tree none(program({}));
    QVERIFY(translator.generateUserStruct(none.get()).startsWith(u("// User class \"点\"")));
    CodeGenerator library;
    library.classRegistry.insert(u("网络"), {u("网络"), u("ZQ_HttpClass"), {}, {}});
    QCOMPARE(library.generateUserStruct(none.get()), QString());
}

void TestUserCode::classRegistryPlaceholders()
{
    CodeGenerator translator;
    QCOMPARE(translator.generateClassRegistryStructs(), QString());
    translator.classRegistry.insert(u("网络"), {u("网络"), u("ZQ_HttpClass"), {}, {}});
    QCOMPARE(translator.generateClassRegistryStructs(), QString());

    translator.classRegistry.insert(u("学生"), {u("学生"), u("ZQ_User_学生_t"), {}, {}});
    translator.classRegistry.insert(u("框"),
                                    {u("框"),
                                     u("ZQ_User_框_t"),
                                     {},
                                     rectangleFields({{u("x"), field("x", "float")},
                                                      {u("y"), field("y", "float")},
                                                      {u("主"), field("主", " ZQ_User_学生_t ")},
                                                      {u("外"), field("外", "ZQ_User_外_t")}})});
    COMPARE_TEXT(translator.generateClassRegistryStructs(),
                 u("struct ZQ_User__u5b66_u751f_t {\n"
                   "    ZQ_User__u5b66_u751f_t() {}\n"
                   "    template<typename... Args> ZQ_User__u5b66_u751f_t(Args&&...) {}\n"
                   "};\n"
                   "struct ZQ_User__u6846_t {\n"
                   "    intptr_t zu_bottom = 0;\n"
                   "    intptr_t zu_left = 0;\n"
                   "    intptr_t zu_right = 0;\n"
                   "    intptr_t zu_top = 0;\n"
                   "    float zu_x = 0.0f;\n"
                   "    float zu_y = 0.0f;\n"
                   "    ZQ_User__u5b66_u751f_t _u4e3b;\n"
                   "    ZQ_User__u5916_t _u5916;\n"
                   "    mutable POINT __zq_native_point_cache{};\n"
                   "    POINT __zq_to_native_POINT() const {\n"
                   "        POINT __v{};\n"
                   "        __v.x = static_cast<LONG>(zu_x);\n"
                   "        __v.y = static_cast<LONG>(zu_y);\n"
                   "        return __v;\n"
                   "    }\n"
                   "    operator POINT() const { return __zq_to_native_POINT(); }\n"
                   "    operator const POINT*() const {\n"
                   "        __zq_native_point_cache = __zq_to_native_POINT();\n"
                   "        return &__zq_native_point_cache;\n"
                   "    }\n"
                   "    operator POINT*() {\n"
                   "        __zq_native_point_cache = __zq_to_native_POINT();\n"
                   "        return &__zq_native_point_cache;\n"
                   "    }\n"
                   "    mutable RECT __zq_native_rect_cache{};\n"
                   "    RECT __zq_to_native_RECT() const {\n"
                   "        RECT __v{};\n"
                   "        __v.left = static_cast<LONG>(zu_left);\n"
                   "        __v.top = static_cast<LONG>(zu_top);\n"
                   "        __v.right = static_cast<LONG>(zu_right);\n"
                   "        __v.bottom = static_cast<LONG>(zu_bottom);\n"
                   "        return __v;\n"
                   "    }\n"
                   "    operator RECT() const { return __zq_to_native_RECT(); }\n"
                   "    operator const RECT*() const {\n"
                   "        __zq_native_rect_cache = __zq_to_native_RECT();\n"
                   "        return &__zq_native_rect_cache;\n"
                   "    }\n"
                   "    operator RECT*() {\n"
                   "        __zq_native_rect_cache = __zq_to_native_RECT();\n"
                   "        return &__zq_native_rect_cache;\n"
                   "    }\n"
                   "    ZQ_User__u6846_t() {}\n"
                   "    template<typename... Args> ZQ_User__u6846_t(Args&&...) {}\n"
                   "};\n"));
}

void TestUserCode::prototypes()
{
    Sample sample(u("类 学生 {\n    属性 整数 v\n}\n"
                    "类 乙 {\n    属性 整数 v\n}\n"
                    "函数 计算(整数 a, 文本 b) 返回 空 {\n}\n"
                    "函数 取(学生 s, 文本 &t) 返回 学生 {\n    返回 s\n}\n"
                    "函数 取(学生 s) {\n}\n"
                    "函数 比(乙 x) 返回 逻辑 {\n    返回 真\n}\n"
                    "函数 空的() {\n}\n"
                    "函数 按钮1.被单击() {\n}\n"));
    VERIFY_PARSED(sample.program);
    CodeGenerator &translator = sample.translator;
    // A class method at top level (as a merged tree may hold it) gives no line either.
    sample.program.root->children.append(
        nodeOf(Parser::NodeFunction, u("方法"), {}, {{u("classMethod"), u("true")}}));
    sample.program.root->children.append(
        nodeOf(Parser::NodeFunction, u("外"), {id(u("o"), {{u("paramType"), u("ZQ_User_外_t")}})}));
    // Sorted by code unit: 乙 (U+4E59) before 外 (U+5916) before 学 (U+5B66).
    COMPARE_TEXT(
        translator.generateUserFunctionPrototypes(sample.program.root.get()),
        u("struct ZQ_User__u4e59_t;\n"
          "struct ZQ_User__u5916_t;\n"
          "struct ZQ_User__u5b66_u751f_t;\n"
          "\n"
          "void _u8ba1_u7b97(intptr_t zu_a, std::wstring zu_b);\n"
          "ZQ_User__u5b66_u751f_t _u53d6(ZQ_User__u5b66_u751f_t zu_s, std::wstring& zu_t);\n"
          "void _u53d6(ZQ_User__u5b66_u751f_t zu_s);\n"
          "bool _u6bd4(ZQ_User__u4e59_t zu_x);\n"
          "void _u7a7a_u7684();\n"
          "void _u5916(ZQ_User__u5916_t zu_o);\n"));
    Sample plain(u("函数 f(整数 a) {\n}\n"));
    QCOMPARE(plain.translator.generateUserFunctionPrototypes(plain.program.root.get()),
             u("void zu_f(intptr_t zu_a);\n"));
}

void TestUserCode::prototypesEqualInTwoProcesses()
{
    const QString here = manyClassPrototypes();
    QVERIFY(here.startsWith(u("struct ZQ_User__u4e01_t;\nstruct ZQ_User__u4e19_t;\n")));
    QStringList runs;
    for (int i = 0; i < 2; ++i) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {u("--print-prototypes")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        runs << QString::fromUtf8(process.readAllStandardOutput());
    }
    QCOMPARE(runs.at(0), here);
    QCOMPARE(runs.at(1), here);
}

// "--print-prototypes" prints the prototypes of manyClassPrototypes, for the comparison of two
// processes; any other arguments run the tests.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--print-prototypes") == 0) {
        const QByteArray text = manyClassPrototypes().toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    TestUserCode test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_usercode.moc"
