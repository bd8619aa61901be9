/*
 * Checks, character for character, the Chinese messages that translateCompilerOutput builds from
 * single compiler and linker lines, together with the Z++ line and the signal of each result.
 * initTestCase first writes a generated source file to a temporary directory and fills a context
 * that the rule rows share and only read. Each row of rules() then sends one raw line through the
 * translator and expects exactly one diagnostic. A second, smaller table calls typeMismatchMessage
 * directly and needs no context.
 */
#include "compileroutput.h"
#include "diagnosticrules.h"
#include "diagnosticstestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DiagnosticsTest;

// Recorded MSVC error lines, in English and in the Chinese wording of a Chinese-language MSVC,
// at least one per rule. The generated main source main.cpp maps line 10 to Z++ line 3 (a call
// of ZQ_Mod), 20 to 4 (ZQ_ToRMBUpper), 300 to 6 (no runtime call within reach) and 600 to 8 (a
// call of ZQ_GetText, the command 取文本). Link errors carry no line.
class TestDiagnosticRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rules_data();
    void rules();
    void typeMismatch_data();
    void typeMismatch();

private:
    // Holds the generated source for as long as the test object lives. The directory is deleted
    // with this member, and the path in m_context points into it.
    QTemporaryDir m_dir;
    // Filled once in initTestCase and passed unchanged to every row, so a change to it affects the
    // whole rule table.
    CompilerOutputContext m_context;
};

// Qt Test calls this slot before the others. If a check in it fails, the test functions are not
// run, so no row works with a half-filled context.
void TestDiagnosticRules::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QStringList lines = fillerLines(700);
    lines[10 - 1] = QStringLiteral("    r = ZQ_Mod(a, b); // ZQ_LINE: 3");
    lines[20 - 1] = QStringLiteral("    t = ZQ_ToRMBUpper(n); // ZQ_LINE: 4");
    lines[300 - 1] = QStringLiteral("    int v = 0; // ZQ_LINE: 6");
    lines[600 - 1] = QStringLiteral("    s = ZQ_GetText(h); // ZQ_LINE: 8");
    m_context.generatedMainSourcePath = m_dir.filePath(QStringLiteral("build/main.cpp"));
    // The build folder has to exist before the file is written, since opening a file for writing
    // does not create its parent directory.
    QDir().mkpath(m_dir.filePath(QStringLiteral("build")));
    writeLines(m_context.generatedMainSourcePath, lines);
    m_context.mainSourceFile = QStringLiteral("/p/main.zc");
    m_context.registry = registryWith({});
    // The catalogue is given this one pair and the registry nothing. Other command names the rows
    // expect, such as 列表视图.添加行 for ZQ_ListView_AddRow, therefore do not come from here.
    m_context.catalogue = catalogueWith({{"取文本", "ZQ_GetText"}});
}

// Each row name begins with the number of the rule it exercises, and "en" or "zh" tells the
// language of the input. The message column holds the complete text, so any change of wording,
// spacing or line breaks in the translator must be repeated here.
void TestDiagnosticRules::rules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("zqLine");
    QTest::addColumn<QString>("message");

    // First line of the message when the error line itself quotes ZQ_GetText in straight quotes.
    // The rows that have the name in Chinese quotes, or only in the nearby source, expect no such
    // line.
    const QString tag = QStringLiteral("「取文本()」\n");
    const QString listViewTag = QStringLiteral("「列表视图.添加行()」\n");

    // 1. Undeclared identifier.
    QTest::newRow("1 command") << QStringLiteral(
        "main.cpp(300): error C2065: 'ZQ_ListView_AddRow': undeclared identifier")
                               << 6
                               << listViewTag
            + QStringLiteral("编译错误（第 6 行）：命令“列表视图.添加行”未声明或未正确生成\n"
                             "  💡 提示：请先按 Z++ 语法检查“列表视图.添加行”的写法、参数及 #常量；")
            + H;
    // The escapes are decoded before the name is shown: 4E2D is 中 and 6587 is 文.
    QTest::newRow("1 zh decoded name")
        << QStringLiteral("main.cpp(300): error C2065: “_u4E2D_u6587”: 未声明的标识符") << 6
        << QStringLiteral("编译报错（第 6 行）：标识符“中文”未声明\n"
                          "  提示：请检查“中文”是变量/对象/命令还是 #常量；"
                          "若是变量请确认已在当前作用域或全局文件中声明");
    // ZQ_User_x is neither a known command nor decodable, so the message must not show it and
    // speaks of "the current reference" instead.
    QTest::newRow("1 generated name")
        << QStringLiteral("main.cpp(300): error C2065: 'ZQ_User_x': undeclared identifier") << 6
        << QStringLiteral("编译报错（第 6 行）：当前引用未能对应到程序中的命令或常量\n"
                          "  提示：请检查命令名、参数及 #常量写法");
    // Without quotes there is no name to extract, and the message says so rather than leaving a
    // gap.
    QTest::newRow("1 no name")
        << QStringLiteral("main.cpp(300): error C2065: undeclared identifier") << 6
        << QStringLiteral(
               "编译报错（第 6 行）：未声明的标识符（编译器未标出具体名称）\n"
               "  提示：请检查变量/命令名拼写、宏参数（如 #调试权限）及是否已包含所需命令库");

    // 2. Syntax error.
    const QString syntax = QStringLiteral(
        "编译错误（第 6 行）：语法错误\n  💡 提示：请检查括号、分号等符号是否正确配对");
    QTest::newRow("2 en") << QStringLiteral(
        "main.cpp(300): error C2143: syntax error: missing ';' before '}'")
                          << 6 << syntax;
    // The Chinese line quotes only punctuation. Neither “;” nor “}” may turn up in the message as
    // if it were a name.
    QTest::newRow("2 zh") << QStringLiteral(
        "main.cpp(300): error C2143: 语法错误: 缺少“;”(在“}”的前面)")
                          << 6 << syntax;

    // 3. Operand type of the remainder operator.
    QTest::newRow("3 near ZQ_Mod")
        << QStringLiteral("main.cpp(10): error C2296: '%': illegal, left operand has type 'double'")
        << 3 << QStringLiteral("编译错误（第 3 行）：运算「求余/取余」的参数类型不匹配。");
    QTest::newRow("3 near ZQ_ToRMBUpper")
        << QStringLiteral(
               "main.cpp(20): error C2297: '%': illegal, right operand has type 'double'")
        << 4
        << QStringLiteral(
               "编译错误（第 4 行）：命令「转人民币大写/人民币大写」附近发生数值运算类型不匹配。");
    QTest::newRow("3 zh without a command")
        << QStringLiteral("main.cpp(300): error C2296: “%”: 非法，左操作数包含“double”类型") << 6
        << QStringLiteral("编译错误（第 6 行）：运算「求余/取余（%）」的参数类型不匹配。");
    // The text contains "cannot convert", which also appears in the argument rows of rule 4. The
    // operator must decide first, or the user would read about a wrong argument.
    QTest::newRow("3 wins over 4")
        << QStringLiteral("main.cpp(300): error C2297: '%': illegal, right operand has type "
                          "'int'; cannot convert")
        << 6
        << QStringLiteral(
               "编译错误（第 6 行）：命令「求余/取余（%）」附近使用了当前类型不支持的运算。");

    // 4. Argument type.
    QTest::newRow("4 argument 2 without a command")
        << QStringLiteral("main.cpp(300): error C2664: 'void ZQ_Unknown(int,int)': cannot convert "
                          "argument 2 from 'const wchar_t [4]' to 'int'")
        << 6 << QStringLiteral("编译错误（第 6 行）：参数二类型不匹配。");
    // The command is found inside a full declaration, between return type and parameter list, and
    // argument 1 is written as 一.
    QTest::newRow("4 command and argument")
        << QStringLiteral("main.cpp(300): error C2664: 'std::wstring ZQ_GetText(int)': cannot "
                          "convert argument 1 from 'const wchar_t [4]' to 'int'")
        << 6 << tag + QStringLiteral("编译错误（第 6 行）：命令取文本参数一类型不匹配。");
    // From the Chinese line only the argument number, 3, reaches the message. The command stays
    // out although the line names it.
    QTest::newRow("4 zh") << QStringLiteral(
        "main.cpp(300): error C2664: “ZQ_GetText”: 无法转换参数 3")
                          << 6 << QStringLiteral("编译错误（第 6 行）：参数三类型不匹配。");

    // 5. Too few arguments.
    QTest::newRow("5 en")
        << QStringLiteral("main.cpp(300): error C2198: 'ZQ_GetText': too few arguments for call")
        << 6
        << tag
            + QStringLiteral(
                "编译错误（第 6 行）：取文本 参数不足\n"
                "  💡 提示：请检查“取文本”调用时是否传入了所有必需参数（以 Z++ 命令语法为准）");
    // The Chinese line gets the wording without a command name, though it quotes the same function
    // as the English row.
    QTest::newRow("5 zh") << QStringLiteral(
        "main.cpp(300): error C2198: “ZQ_GetText”: 用于调用的参数太少")
                          << 6
                          << QStringLiteral("编译错误（第 6 行）：命令调用参数不足\n"
                                            "  💡 提示：请按 Z++ 文档核对该命令必填参数；")
            + H;

    // 6. Too many arguments.
    QTest::newRow("6 en with count")
        << QStringLiteral("main.cpp(300): error C2197: 'ZQ_GetText': too many arguments for call; "
                          "function takes 1 argument")
        << 6
        << tag
            + QStringLiteral("编译错误（第 6 行）：取文本 不支持 1 个参数\n"
                             "  💡 提示：请按 Z++ 文档中的“取文本”语法核对参数个数");
    // Same error as the row above but with no "takes 1 argument" part, so there is no number to
    // report and the text just says too many.
    QTest::newRow("6 en") << QStringLiteral(
        "main.cpp(300): error C2197: 'ZQ_GetText': too many arguments for call")
                          << 6
                          << tag
            + QStringLiteral("编译错误（第 6 行）：取文本 参数过多\n"
                             "  💡 提示：请按 Z++ 文档中的“取文本”语法核对参数个数");
    // As in rule 5, the Chinese line leads to a general text without the command name.
    QTest::newRow("6 zh") << QStringLiteral(
        "main.cpp(300): error C2197: “ZQ_GetText”: 用于调用的参数过多")
                          << 6
                          << QStringLiteral("编译错误（第 6 行）：命令调用参数过多\n"
                                            "  💡 提示：请按 Z++ 文档核对该命令参数个数；")
            + H;

    // 7. Implementation not found.
    QTest::newRow("7 tray icon")
        << QStringLiteral("main.cpp(300): error C3861: 'ZQ_Tray_SetIcon': identifier not found")
        << 6
        << QStringLiteral("编译错误（第 6 行）：命令“置托盘图标”实现未找到\n"
                          "  💡 提示1：窗口参数直接写“主窗口”，不要写“主窗口.句柄”。\n"
                          "  💡 提示2：若参数写法正确仍报错，可能是命令定义与运行库声明未同步，")
            + H;
    // This command has a hint of its own about the image conversion library, so it must be told
    // apart before the general text for known commands is chosen.
    QTest::newRow("7 png to icon")
        << QStringLiteral("main.cpp(300): error C3861: 'ZQ_Image_PngToIcon': identifier not found")
        << 6
        << QStringLiteral(
               "编译错误（第 6 行）：命令“PNG转ICON”实现未找到\n"
               "  💡 提示：这通常是图片转换库未注入或命令定义未同步。请重编译后再试；若仍报错，")
            + H;
    // Unlike rules 5 and 6, the Chinese line does lead to the command name here.
    QTest::newRow("7 zh command")
        << QStringLiteral("main.cpp(300): error C3861: “ZQ_GetText”: 找不到标识符") << 6
        << QStringLiteral("编译错误（第 6 行）：命令“取文本”实现未找到\n"
                          "  💡 提示：请先按 Z++ 文档检查“取文本”的参数写法；若写法正确仍报错，")
            + H;
    // Nothing is quoted, so the runtime name is picked from the bare text. It ends before the
    // parenthesis, giving ZQ_Sha and not ZQ_Sha(x), and is offered only as a possible cause.
    QTest::newRow("7 no name")
        << QStringLiteral("main.cpp(300): error C3861: ZQ_Sha(x) identifier not found") << 6
        << QStringLiteral(
               "编译错误（第 6 行）：相关命令或函数的实现未找到 （可能涉及的函数：ZQ_Sha）\n"
               "  💡 提示：请优先按 Z++ 文档检查命令的拼写和参数写法\n"
               "  💡 可能原因：\n"
               "     1. 命令拼写错误（如：HMAC_SHA256 而不是 HMACSHA256）\n"
               "     2. 该命令需要特定支持库（如加密命令需要 crypto 库）\n"
               "     3. 命令定义与运行库未同步，请更新 IDE 或重编译项目\n"
               "  💡 若写法与文档一致仍报错：")
            + H;
    // A Windows function, not something written in Z++ source. The message points to the IDE's
    // runtime library and tells users that their code is probably not at fault.
    QTest::newRow("7 PathFindExtensionW")
        << QStringLiteral("main.cpp(300): error C3861: 'PathFindExtensionW': identifier not found")
        << 6
        << QStringLiteral(
               "编译错误（第 6 行）：IDE 运行库与当前版本不完全一致。\n"
               "  💡 提示：一般不是你的 Z++ 源码写法问题；请更新或重装 IDE，或向分发方反馈。");
    // The escapes read 常量. A decodable name gets the text about constants, while the generated
    // name in the next row gets the one about commands.
    QTest::newRow("7 decoded constant")
        << QStringLiteral("main.cpp(300): error C3861: '_u5E38_u91CF': identifier not found") << 6
        << QStringLiteral("编译错误（第 6 行）：常量 #常量 或相关命令在运行库中找不到实现\n"
                          "  💡 提示：请确认 #常量 已在 constants.zc / 命令库中注册；")
            + H;
    // ZQ_NotThere has the form of a runtime name but no known command, so it is kept out of the
    // message.
    QTest::newRow("7 generated")
        << QStringLiteral("main.cpp(300): error C3861: 'ZQ_NotThere': identifier not found") << 6
        << QStringLiteral("编译错误（第 6 行）：相关命令在运行库中找不到对应实现\n"
                          "  💡 提示：请按 Z++ 命令语法检查调用；")
            + H;
    // A plain name is neither generated nor escaped, so it may be shown as it stands, in
    // parentheses.
    QTest::newRow("7 other name") << QStringLiteral(
        "main.cpp(300): error C3861: 'helper': identifier not found")
                                  << 6
                                  << QStringLiteral("编译错误（第 6 行）：实现未找到（helper）\n"
                                                    "  💡 提示：请优先按 Z++ 命令语法检查调用；")
            + H;

    // 8. Argument count.
    QTest::newRow("8 en")
        << QStringLiteral(
               "main.cpp(300): error C2660: 'ZQ_GetText': function does not take 3 arguments")
        << 6
        << tag
            + QStringLiteral(
                "编译错误（第 6 行）：命令「取文本」参数个数不匹配\n"
                "  💡 提示：请按 Z++ 文档中「取文本」的语法核对参数个数；若写法与文档一致仍报错，")
            + H;
    // The Chinese line yields the count 3 for the message. The English row above also says 3 but
    // expects the wording without a number.
    QTest::newRow("8 zh with count")
        << QStringLiteral("main.cpp(300): error C2660: “ZQ_GetText”: 函数不接受 3 个参数") << 6
        << QStringLiteral(
               "编译错误（第 6 行）：命令「取文本」不支持 3 个参数\n"
               "  💡 提示：请按 Z++ 文档中「取文本」的语法核对参数个数；若写法与文档一致仍报错，")
            + H;
    // ZQ_Thread_Start stands unquoted at the end of the line and must still be recognised. The
    // count of 1 in the text is not reported.
    QTest::newRow("8 thread start")
        << QStringLiteral("main.cpp(300): error C2064: term does not evaluate to a function taking "
                          "1 arguments in "
                          "ZQ_Thread_Start")
        << 6
        << QStringLiteral(
               "编译错误（第 6 行）：命令「启动线程」参数个数不匹配\n"
               "  💡 提示：请按 Z++ 文档中「启动线程」的语法核对参数个数；若写法与文档一致仍报错，")
            + H;
    // The escapes read 函数, so in the expected text the first 函数 is the ordinary word for function
    // and the one in brackets is the decoded name. A decoded name means a function of the user's
    // own, hence the advice on its declaration and callbacks.
    QTest::newRow("8 decoded function")
        << QStringLiteral(
               "main.cpp(300): error C2660: '_u51FD_u6570': function does not take 2 arguments")
        << 6
        << QStringLiteral(
               "编译错误（第 6 "
               "行）：与函数「函数」相关的调用不成立（参数个数或调用方式与声明不一致）\n"
               "  💡 提示：请核对源码中「函数」的声明与所有调用处；若用作「启动线程」等回调，请使用 "
               "&函数名 并保证入口函数签名与文档一致。");
    // With no name at all, the message lists commands that often cause this error and tells how to
    // find the source line through the line marker.
    QTest::newRow("8 nothing known")
        << QStringLiteral("main.cpp(300): error C2064: term does not evaluate to a function taking "
                          "0 arguments")
        << 6
        << QStringLiteral("编译错误（第 6 行）：某处命令或函数调用的参数个数不匹配\n"
                          "  💡 提示：请在生成代码中搜索 // ZQ_LINE 以对应到 .zc "
                          "源行；常见相关命令：「启动线程」「调用UI」「定时器类.启动」等，请核对 "
                          "&回调 与函数声明。")
            + H;

    // 9. Component member written as property.
    QTest::newRow("9") << QStringLiteral(
        "main.cpp(300): error C2228: left of '.x' must have class/struct/union")
                       << 6
                       << QStringLiteral(
                              "编译错误（第 6 行）：组件成员写法不正确。\n"
                              "  💡 常见原因1：把“方法”当成“属性”写了赋值。\n"
                              "     例如：超级文本框1.加载文件 = 路径  （错误）\n"
                              "           超级文本框1.加载文件(路径) （正确）\n"
                              "  💡 常见原因2：变量本身已是句柄（整数/HWND），不应再写“.句柄”。\n"
                              "  💡 例如：置托盘图标(主窗口, \"a.ico\")（正确）\n"
                              "           置托盘图标(主窗口.句柄, \"a.ico\")（易触发此错误）");

    // 10. Command without value inside 输出().
    QTest::newRow("10") << QStringLiteral(
        "main.cpp(300): error C2665: 'ZQ_ToOutputStr': none of the 5 overloads could convert all "
        "the argument types")
                        << 6
                        << QStringLiteral(
                               "编译错误（第 6 行）：输出() 中使用了无返回值命令\n"
                               "  💡 提示：像“置窗口标题(...)”这类命令返回“空”，不能直接放进 "
                               "输出(...)；请先单独调用命令，再输出其它值。");

    // 11. No overload converts all argument types.
    QTest::newRow("11 en") << QStringLiteral(
        "main.cpp(300): error C2665: 'ZQ_GetText': none of the 2 overloads could convert all the "
        "argument types") << 6
                           << tag
            + QStringLiteral("编译错误（第 6 行）：命令取文本参数类型不匹配。");
    // Here the Chinese line does name the command and lacks only the leading tag line. The row of
    // rule 10 has the same error number and overload text, so ZQ_ToOutputStr must be recognised
    // before this rule applies.
    QTest::newRow("11 zh") << QStringLiteral(
        "main.cpp(300): error C2665: “ZQ_GetText”: 没有重载函数可以转换所有参数类型")
                           << 6
                           << QStringLiteral("编译错误（第 6 行）：命令取文本参数类型不匹配。");
    // 5199 and 5165 decode to 写入, which takes the place of the command name in the message.
    QTest::newRow("11 zh decoded")
        << QStringLiteral(
               "main.cpp(300): error C2665: “_u5199_u5165”: 没有重载函数可以转换所有参数类型")
        << 6 << QStringLiteral("编译错误（第 6 行）：命令写入参数类型不匹配。");

    // 12. Link error.
    const QString unknownSymbol
        = QStringLiteral("链接错误：找不到函数或变量的定义\n  未定义符号：%1\n"
                         "  💡 提示：请确保所有使用的函数都已正确定义；若为 WinHTTP 等系统 "
                         "API，请检查链接库（如 -lwinhttp）");
    // Linker lines carry no source position, so the expected line is 0. The symbol is shown as the
    // linker wrote it, including its leading underscore.
    QTest::newRow("12 not decodable") << QStringLiteral(
        "main.obj : error LNK2019: unresolved external symbol _ZQ_Foo referenced in function _main")
                                      << 0 << unknownSymbol.arg(QStringLiteral("_ZQ_Foo"));
    // On 32-bit Windows an imported function is decorated with __imp__ in front and @ plus the
    // size of its arguments in bytes behind. Both must go, so that __imp__GetPixel@12 is shown as
    // GetPixel.
    QTest::newRow("12 import without its library") << QStringLiteral(
        "main.obj : error LNK2019: unresolved external symbol __imp__GetPixel@12 referenced in "
        "function _main") << 0 << unknownSymbol.arg(QStringLiteral("GetPixel"));
    // The quoted part is a whole C++ declaration. The command has to be found within it, and the
    // decorated form in parentheses must not end up in the message.
    QTest::newRow("12 quoted declaration")
        << QStringLiteral("main.obj : error LNK2019: unresolved external symbol \"class "
                          "std::basic_string<wchar_t> __cdecl ZQ_GetText(int)\" (?ZQ_GetText@@YA) "
                          "referenced in function main")
        << 0
        << tag
            + QStringLiteral(
                "链接错误：命令“取文本”实现未能正确链接\n  💡 提示：请优先按 Z++ 命令语法检查调用；")
            + H;
    // The symbol is neither quoted nor in the catalogue of this test, yet it has to lead to the
    // command name.
    QTest::newRow("12 special name")
        << QStringLiteral(
               "main.obj : error LNK2001: unresolved external symbol ZQ_Image_LoadToMemory")
        << 0
        << QStringLiteral("链接错误：命令“图片载入内存”实现未能正确链接\n  💡 提示：请优先按 Z++ "
                          "命令语法检查调用；")
            + H;
    // The linker name has two leading underscores, and the escapes after them must still be read.
    // As in rule 7, a decodable name leads to the text about constants.
    QTest::newRow("12 decoded constant")
        << QStringLiteral("main.obj : error LNK2001: unresolved external symbol __u5E38_u91CF") << 0
        << QStringLiteral("链接失败：常量 #常量 或相关符号未定义（未参与链接）\n"
                          "  提示：请检查 #常量 是否在 constants.zc 声明、是否与命令库一致");
    // ZQ_Missing is hidden from the user, while _ZQ_Foo with its leading underscore is shown in
    // the first row of this rule. The prefix alone changes the outcome, so take care when altering
    // how symbols are trimmed.
    QTest::newRow("12 generated")
        << QStringLiteral("main.obj : error LNK2001: unresolved external symbol ZQ_Missing") << 0
        << QStringLiteral("链接失败：找不到相关符号的定义\n  提示：请检查命令调用与链接库");
    // The Chinese wording gives the general text without the symbol, and the comma after it is a
    // full-width one.
    QTest::newRow("12 zh")
        << QStringLiteral(
               "main.obj : error LNK2019: 无法解析的外部符号 _ZQ_Foo，函数 _main 中引用了该符号")
        << 0
        << QStringLiteral(
               "链接失败：找不到函数或变量的定义\n  提示：请确保所有使用的函数都已正确定义");

    // 13. Unexpected end of file.
    const QString endOfFile = QStringLiteral(
        "编译错误（第 6 行）：语法错误，代码在结尾处意外结束\n"
        "  💡 提示：请检查是否缺少右花括号 } 或右括号 )，每个代码块和括号都要成对出现");
    // These two lines say "fatal error" where the others say "error", so the prefix must be
    // recognised in both forms.
    QTest::newRow("13 en") << QStringLiteral(
        "main.cpp(300): fatal error C1004: unexpected end-of-file found")
                           << 6 << endOfFile;
    QTest::newRow("13 zh") << QStringLiteral("main.cpp(300): fatal error C1004: 发现意外的文件尾")
                           << 6 << endOfFile;

    // 14. Incomplete parameter type.
    QTest::newRow("14") << QStringLiteral(
        "main.cpp(300): error C2860: 'void' cannot be used as an argument type, except for "
        "'(void)'") << 6
                        << QStringLiteral(
                               "编译错误（第 6 行）：自定义函数的参数类型书写不完整。\n"
                               "  提示：扩展类、网络类等参数须写全类型名与变量名（例如「TCP类 "
                               "客户端」），不能只写变量名。");

    // 15. Copy of a non-copyable object.
    const QString deleted
        = QStringLiteral("编译错误（第 6 行）：某类对象不允许用普通变量的方式复制或传递。\n"
                         "  提示：函数参数请写完整类型（如「TCP类 客人」「WebSocket类 "
                         "套接字」），不要省略类名；也不要把此类对象当作无类型变量使用。");
    QTest::newRow("15 en") << QStringLiteral(
        "main.cpp(300): error C2280: 'ZQ_TcpClass::ZQ_TcpClass(const ZQ_TcpClass &)': attempting "
        "to reference a deleted function")
                           << 6 << deleted;
    // The quoted constructor contains colons and a parameter list of its own. They must not
    // disturb the split between file position, error number and text.
    QTest::newRow("15 zh") << QStringLiteral(
        "main.cpp(300): error C2280: “ZQ_TcpClass::ZQ_TcpClass(const ZQ_TcpClass &)”: "
        "函数已显式删除") << 6
                           << deleted;

    // 16. Operator not supported for the types.
    QTest::newRow("16 en near a command")
        << QStringLiteral("main.cpp(600): error C2679: binary '=': no operator found which takes "
                          "a right-hand operand of type 'int'")
        << 8
        << QStringLiteral("编译错误（第 8 "
                          "行）：命令「取文本」的「赋值（=）」附近使用了当前类型不支持的运算。");
    QTest::newRow("16 zh")
        << QStringLiteral("main.cpp(300): error C2676: 二进制“+”:“ZQ_X”不定义该运算符") << 6
        << QStringLiteral("编译错误（第 6 行）：对当前类型使用了不支持的赋值或其他运算。");

    // 17. Member does not exist.
    const QString noMember
        = QStringLiteral("编译错误（第 6 行）：所访问的成员不是该类型的成员。\n"
                         "  提示：请核对支持库中该类型的属性、方法名拼写是否与当前软件版本一致。");
    // The member name is left out of the message, so both languages can share one expected text.
    QTest::newRow("17 en") << QStringLiteral(
        "main.cpp(300): error C2039: 'Foo': is not a member of 'ZQ_Window'")
                           << 6 << noMember;
    QTest::newRow("17 zh") << QStringLiteral(
        "main.cpp(300): error C2039: “Foo”: 不是“ZQ_Window”的成员")
                           << 6 << noMember;

    // 18. Duplicate definition.
    QTest::newRow("18 en command") << QStringLiteral(
        "main.cpp(300): error C2084: function 'void ZQ_GetText(int)' already has a body")
                                   << 6
                                   << tag
            + QStringLiteral("编译错误（第 6 行）：命令“取文本”对应的运行时代码被重复注入。\n"
                             "  "
                             "提示：这通常是支持库自动检测误判、同名运行时被重复包含，或项目扩展与"
                             "内置实现重名导致。");
    // The quoted text is a declaration with no runtime command in it, so it is shown whole,
    // parameter list included.
    QTest::newRow("18 zh")
        << QStringLiteral("main.cpp(300): error C2084: 函数“void helper(void)”已有主体") << 6
        << QStringLiteral(
               "编译错误（第 6 行）：检测到重复定义（void helper(void)）。\n"
               "  提示：通常是某个支持库运行时代码被重复注入，或同名实现同时来自框架与扩展库。");

    // 19. Variable named like a parameter; C2082's English text says "redefinition" too.
    const QString parameter
        = QStringLiteral("编译错误（第 6 行）：函数内部声明了与参数同名的变量，导致名称冲突。\n"
                         "  💡 提示：请将函数体内的变量重新命名，避免与函数参数名相同。");
    QTest::newRow("19 en") << QStringLiteral(
        "main.cpp(300): error C2082: redefinition of formal parameter 'a'")
                           << 6 << parameter;
    // The text contains 重定义, the word for redefinition, yet it must give the parameter message and
    // not the one about a duplicate definition.
    QTest::newRow("19 zh") << QStringLiteral("main.cpp(300): error C2082: 形参“a”的重定义") << 6
                           << parameter;

    // 20. Overload differing only in return type.
    const QString returnType = QStringLiteral(
        "编译错误（第 6 行）：存在参数类型相同但返回类型不同的函数重载。\n"
        "  💡 提示：函数重载要求参数列表（个数或类型）不同，仅靠返回类型不同无法区分重载。");
    QTest::newRow("20 en") << QStringLiteral(
        "main.cpp(300): error C2556: 'int f(void)': overloaded function differs only by return "
        "type from 'void f(void)'")
                           << 6 << returnType;
    // Another error number, C2371 instead of C2556, with the same message. The line also contains
    // 重定义, so the part about different base types has to decide before the duplicate definition
    // rule.
    QTest::newRow("20 zh") << QStringLiteral(
        "main.cpp(300): error C2371: “f”: 重定义；不同的基类型")
                           << 6 << returnType;

    // 21. Number format.
    QTest::newRow("21")
        << QStringLiteral("main.cpp(300): error C2041: illegal digit '9' for base '8'") << 6
        << QStringLiteral("编译错误（第 6 行）：数字格式不正确（可能使用了无效的数字字面量）。\n"
                          "  💡 提示：若传入的是日期参数，请用引号括起来，如 \"2026-09-01\"。");

    // The generic message.
    QTest::newRow("generic with a command")
        << QStringLiteral("main.cpp(300): error C2100: 'ZQ_GetText': illegal indirection") << 6
        << tag
            + QStringLiteral(
                "编译报错（第 6 行）（相关命令：取文本）：请检查该行附近的 Z++ "
                "语法、变量声明、命令参数或函数用法。\n"
                "  提示：优先核对该行使用到的中文命令/变量名；若写法与文档一致仍报错，请尝试更新 "
                "IDE 或向维护者反馈。");
    // With no file position the line is 0, the text drops its line part, and the hint speaks of
    // recently changed names instead of names on that line. The class and member together form the
    // command name.
    QTest::newRow("generic timer without a line")
        << QStringLiteral("error C2100: illegal use of ZQ_TimerClass::start") << 0
        << QStringLiteral("编译报错（相关命令：定时器类.启动）：请检查 Z++ "
                          "语法、变量声明、命令参数或函数用法。\n"
                          "  "
                          "提示：请先逐项核对最近修改过的中文命令/"
                          "变量名；若写法与文档一致仍报错，请尝试更新 IDE 或向维护者反馈。");
    // A decoded name is introduced as a related identifier (相关标识), not as a related command. 8BA1
    // and 6570 give 计数.
    QTest::newRow("generic decoded name")
        << QStringLiteral("main.cpp(300): error C2100: '_u8BA1_u6570': illegal indirection") << 6
        << QStringLiteral(
               "编译报错（第 6 行）（相关标识：计数）：请检查该行附近的 Z++ "
               "语法、变量声明、命令参数或函数用法。\n"
               "  提示：优先核对该行使用到的中文命令/变量名；若写法与文档一致仍报错，请尝试更新 "
               "IDE 或向维护者反馈。");
    // A generated name with no command behind it is dropped, along with the parentheses that would
    // have held it.
    QTest::newRow("generic generated name")
        << QStringLiteral("error C2100: 'ZQ_Impl': illegal indirection") << 0
        << QStringLiteral("编译报错：请检查 Z++ 语法、变量声明、命令参数或函数用法。\n"
                          "  "
                          "提示：请先逐项核对最近修改过的中文命令/"
                          "变量名；若写法与文档一致仍报错，请尝试更新 IDE 或向维护者反馈。");
}

// Runs one row through the translator. The message is compared before line and signal, so a wrong
// rule shows up first by its text.
void TestDiagnosticRules::rules()
{
    QFETCH(QString, line);
    QFETCH(int, zqLine);
    QFETCH(QString, message);
    const QList<CompilerDiagnostic> result = translateCompilerOutput(m_context, line);
    // Has to come before first(), which must not be called on an empty list. QCOMPARE leaves the
    // function when it fails. It also catches a line that is reported twice.
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.first().message, message);
    QCOMPARE(result.first().line, zqLine);
    // The signal follows from the line: a positive Z++ line needs the variant with a file, and 0,
    // as in linker errors, the one without.
    QCOMPARE(result.first().signal,
             zqLine > 0 ? CompilerDiagnostic::Signal::CompileErrorWithFile
                        : CompilerDiagnostic::Signal::CompileError);
}

// The index counts parameters from 1. The rows cover all four combinations of a command being
// known or not and an index being given or not.
void TestDiagnosticRules::typeMismatch_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");

    QTest::newRow("command and parameter")
        << QStringLiteral("输出") << 2
        << QStringLiteral("编译错误（第 3 行）：命令输出参数二类型不匹配。");
    // Small numbers are written as Chinese numerals, as with 二 for 2 above, while 11 stays in
    // digits. No row here fixes where the change happens.
    QTest::newRow("parameter eleven")
        << QString() << 11 << QStringLiteral("编译错误（第 3 行）：参数11类型不匹配。");
    // Index 0 means that the parameter is unknown, so its number is left out.
    QTest::newRow("command only") << QStringLiteral(
        "输出") << 0 << QStringLiteral("编译错误（第 3 行）：命令输出参数类型不匹配。");
    // A negative index is treated like 0 and must not be printed as a number.
    QTest::newRow("neither") << QString() << -1
                             << QStringLiteral("编译错误（第 3 行）：参数类型不匹配。");
}

void TestDiagnosticRules::typeMismatch()
{
    QFETCH(QString, command);
    QFETCH(int, index);
    QFETCH(QString, message);
    // The place is passed in as finished text with its brackets and inserted as it is, so this
    // function needs neither the context nor a line number.
    QCOMPARE(typeMismatchMessage(QStringLiteral("（第 3 行）"), command, index), message);
}

// As the tests only read and compare text, no GUI application is started.
QTEST_GUILESS_MAIN(TestDiagnosticRules)
#include "tst_diagnosticrules.moc"
