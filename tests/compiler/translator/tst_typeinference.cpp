// Expression type inference over the tree, the translator's tables, the build's support
// libraries and the built-in catalogue.

#include "catalogue.h"
#include "codegenerator.h"
#include "stdlibloader.h"
#include "translatortesting.h"
#include "typeinference.h"

#include <QtTest>

using namespace TranslatorTesting;

using Setup = std::function<void(CodeGenerator &)>;
// QtTest keeps the cells of a data table as QVariants, so the function type has to be a declared
// metatype before a column can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(Setup)

namespace {

// A program with a function 取文本长度 returning 文本, a class 学生 whose method 名字 returns 文本,
// a free function 名字 returning 整数, a global 小数 余额 (after an untyped one) and a function
// with a 文本 parameter.
Node *program()
{
    // Typed 文本 on purpose, because the catalogue gives 整数 for the same command. The inferred type
    // therefore shows which of the two sources answered.
    Node *shadowing = nodeOf(Parser::NodeFunction, u("取文本长度"), {block({})},
                             {{u("returnType"), u("文本")}});
    // The method and the free function below share the name 名字 but return 文本 and 整数, so a lookup
    // that confuses the two scopes gives a visibly wrong type.
    Node *method = nodeOf(
        Parser::NodeFunction, u("名字"), {block({})},
        {{u("returnType"), u("文本")}, {u("classMethod"), u("true")}, {u("className"), u("学生")}});
    Node *cls = nodeOf(Parser::NodeClass, u("学生"), {method});
    Node *freeFunction
        = nodeOf(Parser::NodeFunction, u("名字"), {block({})}, {{u("returnType"), u("整数")}});
    // The untyped declaration has to stand before the typed one. A search that stopped at the
    // first 余额 would find only "auto", so the expected 小数 proves that it is passed over.
    Node *untypedGlobal = decl("余额", "auto");
    Node *global = decl("余额", "double");
    // A parameter is an identifier child of the function node with its type in the "paramType"
    // attribute, so finding 参数 takes a look inside functions and not just at declarations.
    Node *withParameter = nodeOf(Parser::NodeFunction, u("处理"),
                                 {id(u("参数"), {{u("paramType"), u("文本")}}), block({})});
    return nodeOf(Parser::NodeProgram, QString(),
                  {shadowing, cls, freeFunction, untypedGlobal, global, withParameter});
}

} // namespace

// Checks that expression trees get the right type word, and that the sources of a type are asked
// in the right order. Most cases are rows that pair a tree builder with a function preparing a
// fresh translator. The tests outside that table change the libraries, program root or catalogue
// between two questions, to show that no stale answer survives.
class TestTypeInference : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and after each data row. The catalogue is shared
    // by the whole process, and catalogueLookups() points it at a file that is not there, so
    // without the reset a later test could find no commands.
    void cleanup() { resetBuiltinCommandCatalogueForTests(); }

    void inferred_data();
    void inferred();
    void supportLibrariesBeforeTheCatalogue();
    void programIndexFollowsTheRoot();
    void classified_data();
    void classified();
    void catalogueLookups();
    void namesMatchLoosely_data();
    void namesMatchLoosely();
};

void TestTypeInference::inferred_data()
{
    // The column holds a builder and not a finished tree, so a tree comes into being only when its
    // row runs, and inferred() can own it.
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("expected");

    const Setup none = [](CodeGenerator &) {};
    // Rows without a setup arrive here with an empty std::function. Calling that would throw
    // std::bad_function_call, so it is replaced by a function that does nothing.
    const auto row
        = [&](const char *name, TreeBuilder build, const char *expected, const Setup &setup = {}) {
              QTest::newRow(name) << build << (setup ? setup : none) << u(expected);
          };
    // varTypes takes C++ type words, not the display words that inference returns: intptr_t stored
    // here comes back as 整数.
    const Setup integers = [](CodeGenerator &t) {
        t.varTypes.insert(u("宽"), u("intptr_t"));
        t.varTypes.insert(u("高"), u("intptr_t"));
    };

    row(
        "null", [] { return nullptr; }, "通用");
    // The literal's own type wins over its content, so "123" stays 文本. Only a literal without a
    // type is judged by its text, as in the untyped rows below, where 3.5 gives 小数 and abc gives
    // 文本.
    row(
        "text literal that reads as a number", [] { return str("123"); }, "文本");
    row(
        "decimal literal", [] { return num("3.0"); }, "小数");
    row(
        "exponent", [] { return lit(u("1e3"), "double"); }, "小数");
    row(
        "logical literal", [] { return lit(u("真"), "bool"); }, "逻辑");
    row(
        "untyped literal by its text", [] { return nodeOf(Parser::NodeLiteral, u("3.5")); },
        "小数");
    row(
        "untyped literal text", [] { return nodeOf(Parser::NodeLiteral, u("abc")); }, "文本");
    row(
        "omitted argument", [] { return lit(QString(), "empty"); }, "通用");

    row(
        "two decimals add to a decimal", [] { return bin("+", num("1.5"), num("2.5")); }, "小数");
    row(
        "two integers add to an integer", [] { return bin("+", num("1"), num("2")); }, "整数");
    row(
        "text minus an integer", [] { return bin("-", str("a"), num("1")); }, "文本");
    // x is declared nowhere and so is 通用. One open operand leaves the whole sum open, even though
    // the other is an integer.
    row(
        "an untyped operand leaves a sum open", [] { return bin("+", id("x"), num("1")); }, "通用");
    row(
        "integer product", [] { return bin("*", id("宽"), id("高")); }, "整数", integers);
    // Division does not turn integers into a decimal: 7 / 2 is 整数, and it takes a decimal operand,
    // as in 7.5 / 2, to give 小数.
    row(
        "integer quotient", [] { return bin("/", num("7"), num("2")); }, "整数");
    row(
        "decimal quotient", [] { return bin("/", num("7.5"), num("2")); }, "小数");
    row(
        "remainder of an untyped operand", [] { return bin("%", id("x"), num("2")); }, "通用");
    // Types travel up the tree: 宽 + 1.5 is 小数, and multiplying that by the integer 高 keeps it 小数.
    row(
        "chain", [] { return bin("*", bin("+", id("宽"), num("1.5")), id("高")); }, "小数",
        integers);
    // A comparison is 逻辑 whatever its operands are, here with x untyped, whereas && over untyped
    // operands stays 通用.
    row(
        "comparison", [] { return bin("<=", id("x"), num("2")); }, "逻辑");
    row(
        "logical operator", [] { return bin("&&", id("a"), id("b")); }, "通用");

    // The translator is handed a bare pointer to a new tree. inferred() picks it up from
    // programRoot afterwards and takes ownership there.
    const Setup withProgram = [](CodeGenerator &t) { t.setProgramRoot(program()); };
    row(
        "user function before the catalogue", [] { return call("取文本长度", {str("a")}); }, "文本",
        withProgram);
    row(
        "catalogue", [] { return call("取文本长度", {str("a")}); }, "整数");
    row(
        "catalogue array", [] { return call("取文件列表", {str("c:/")}); }, "数组");
    // Takes two lookups: classInstanceTypes leads from 小明 to 学生, and the program then gives the
    // return type of that class's 名字. The free function of the same name would have given 整数.
    row(
        "method of the instance's class", [] { return call(member(id("小明"), "名字")); }, "文本",
        [](CodeGenerator &t) {
            t.setProgramRoot(program());
            t.classInstanceTypes.insert(u("小明"), u("学生"));
        });
    row(
        "free function of a method's name", [] { return call("名字"); }, "整数", withProgram);
    row(
        "unknown command", [] { return call("谁也不知道"); }, "通用");
    row(
        "command known by name", [] { return call("文本转小数", {str("1")}); }, "小数");

    // No window is registered for these rows, so the member name alone decides: 标题 is 文本, 宽度 is
    // 整数, and an unlisted name is 通用.
    row(
        "text property", [] { return member(id("窗口1"), "标题"); }, "文本");
    row(
        "integer property", [] { return member(id("窗口1"), "宽度"); }, "整数");
    row(
        "other member", [] { return member(id("窗口1"), "某值"); }, "通用");

    row(
        "encoding constant", [] { return id("#编码_UTF8"); }, "文本");
    row(
        "line-break constant", [] { return id("换行符"); }, "文本");
    row(
        "constant of the name table", [] { return id("#红色"); }, "整数");
    row(
        "declared variable", [] { return id("名"); }, "逻辑",
        [](CodeGenerator &t) { t.varTypes.insert(u("名"), u("bool")); });
    // The table may hold a variable under its C++ identifier. 名 is U+540D, so its entry is _u540d,
    // and a lookup by the source name alone would miss it.
    row(
        "variable under its identifier", [] { return id("名"); }, "文本",
        [](CodeGenerator &t) { t.varTypes.insert(u("_u540d"), u("wstring")); });
    row(
        "first typed declaration in the program", [] { return id("余额"); }, "小数", withProgram);
    row(
        "parameter in the program", [] { return id("参数"); }, "文本", withProgram);
    // Naming a function without calling it gives no return type, so the value stays 通用.
    row(
        "user function as a value", [] { return id("回调"); }, "通用",
        [](CodeGenerator &t) { t.userFunctionParams.insert(u("回调"), {}); });
    row(
        "control", [] { return id("确定"); }, "句柄",
        [](CodeGenerator &t) { t.setMainWindowComponents({component(ZQ::Button, u("确定"))}); });
    row(
        "class instance", [] { return id("小明"); }, "对象",
        [](CodeGenerator &t) { t.classInstanceTypes.insert(u("小明"), u("学生")); });

    // The "dimensions" attribute settles the type even with no elements. Without it the nesting is
    // examined, so rows inside an array make it 二维数组, and an empty literal falls back to 数组.
    row(
        "array literal of two dimensions",
        [] {
            return array({}, {{u("dimensions"), u("2")}});
        },
        "二维数组");
    row(
        "rows without dimensions",
        [] {
            return array({array({num("1"), num("2")}), array({num("3")})});
        },
        "二维数组");
    row(
        "empty array literal", [] { return array({}); }, "数组");
    row(
        "three dimensions",
        [] {
            return array({}, {{u("dimensions"), u("3")}});
        },
        "三维数组");
    row(
        "index access", [] { return indexed(id("a"), num("0")); }, "通用");
}

void TestTypeInference::inferred()
{
    QFETCH(TreeBuilder, build);
    QFETCH(Setup, setup);
    QFETCH(QString, expected);
    CodeGenerator translator;
    setup(translator);
    // Read only after the setup has run, since that is what may install a program. For rows
    // without one the pointer is null and there is nothing to release.
    const Tree root(translator.programRoot);
    const Tree tree(build());
    QCOMPARE(translator.inferExpressionType(tree.get()), expected);
    // An expression whose type stays open is a normal result, so inference must not report an
    // error for it.
    QCOMPARE(translator.errors, QStringList());
}

void TestTypeInference::supportLibrariesBeforeTheCatalogue()
{
    // The library's 小数 differs from the catalogue's 整数 for the same command, which makes the
    // precedence visible.
    auto libraries = std::make_shared<StdlibRegistry>();
    StdlibCommandInfo command;
    command.name = u("取文本长度");
    command.returnType = u("小数");
    libraries->insertCommand(command);
    CodeGenerator translator;
    translator.setRegistry(libraries);
    const Tree tree(call("取文本长度", {str("a")}));
    QCOMPARE(translator.inferExpressionType(tree.get()), u("小数"));
    // Another build's libraries lack the command: the catalogue answers, not the first build.
    translator.setRegistry(std::make_shared<StdlibRegistry>());
    QCOMPARE(translator.inferExpressionType(tree.get()), u("整数"));
}

void TestTypeInference::programIndexFollowsTheRoot()
{
    CodeGenerator translator;
    // Both trees stay alive to the end of the test, so the second root cannot reuse the address of
    // the first and pass for an unchanged one.
    const Tree first(nodeOf(Parser::NodeProgram, QString(), {decl("v", "wstring")}));
    translator.setProgramRoot(first.get());
    QCOMPARE(translator.findDeclaredType(u("v")), u("文本"));
    const Tree second(
        nodeOf(Parser::NodeProgram, QString(), {decl("v", "bool"), decl("w", "double")}));
    // Assigns the field directly and bypasses setProgramRoot(), so the index has to notice by
    // itself that the root is another one. A stale index would still answer 文本 for v and nothing
    // for w.
    translator.programRoot = second.get();
    QCOMPARE(translator.findDeclaredType(u(" v ")), u("逻辑"));
    QCOMPARE(translator.findDeclaredType(u("w")), u("小数"));
    translator.setProgramRoot(nullptr);
    QCOMPARE(translator.findDeclaredType(u("v")), QString());
}

void TestTypeInference::classified_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // Integers are recognised by form (sign, hexadecimal digits, a leading cast) as well as by
    // name, as with VK_RETURN or IDOK.
    for (const char *e : {"3", "-7", "0x1F", "+0XfF", "(int)x", "(COLORREF)RGB(1,2,3)", "VK_RETURN",
                          "MAKEINTRESOURCE(1)", "IDOK"})
        QTest::newRow(e) << u(e) << u("整数");
    for (const char *e : {"1.", ".5", "1e5", "2.5E-3", " 1.5 "})
        QTest::newRow(e) << u(e) << u("小数");
    for (const char *e : {"L\"x\"", "\"x\"", "ZQ_NEWLINE", "std::wstring(L\"\")"})
        QTest::newRow(e) << u(e) << u("文本");
    QTest::newRow("true") << u("true") << u("逻辑");
    // An exponent needs digits on both sides: 1e lacks them after the e, and e5 before it.
    // Unrecognised text gives an empty string and not 通用, so a caller can tell that no type was
    // found.
    for (const char *e : {"1e", "e5", "", "ZQ_Something()"})
        QTest::newRow(e) << u(e) << QString();
}

void TestTypeInference::classified()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(classifyCppExpression(expression), expected);
}

void TestTypeInference::catalogueLookups()
{
    QCOMPARE(builtinCommandReturnType(u(" 取文本长度 ")), u("整数"));
    QCOMPARE(builtinCommandReturnType(QString()), QString());

    // Replaces the search paths with one missing file, which leaves the catalogue empty. Lookups
    // must then return an empty string and not fail.
    resetBuiltinCommandCatalogueForTests({QDir::temp().filePath(u("no-such-catalogue.json"))});
    QCOMPARE(builtinCommandReturnType(u("取文本长度")), QString());
    // Without the catalogue the command is typed by the name sets, a value name not at all.
    CodeGenerator translator;
    const Tree command(call("取文本长度", {str("a")}));
    QCOMPARE(translator.inferExpressionType(command.get()), u("整数"));
    const Tree value(id("取文本长度"));
    QCOMPARE(translator.inferExpressionType(value.get()), u("通用"));
}

void TestTypeInference::namesMatchLoosely_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("expected");
    QTest::newRow("equal after trimming") << u(" 学生 ") << u("学生") << true;
    QTest::newRow("full width") << u("ＡＢ") << u("AB") << true;
    QTest::newRow("different") << u("学生") << u("老师") << false;
    // Two names that are empty after trimming do not match, although they are equal. Otherwise a
    // missing name would match every other missing name.
    QTest::newRow("both empty") << QString() << u("  ") << false;
}

void TestTypeInference::namesMatchLoosely()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, expected);
    // The leading :: is needed because inside this class the plain name finds the test slot, which
    // takes no arguments, and hides the function under test.
    QCOMPARE(::namesMatchLoosely(x, y), expected);
}

QTEST_GUILESS_MAIN(TestTypeInference)
#include "tst_typeinference.moc"
