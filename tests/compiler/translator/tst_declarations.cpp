// Declarations: the written line, the facts recorded for later statements, and the errors of
// shape and type.

#include "codegenerator.h"
#include "programtesting.h"
#include "statementgoldens.h"

#include <QtTest>

using namespace TranslatorTesting;

// Checks the C++ line written for a declaration, the messages added to the error list, and what
// the generator remembers for later statements. Most tests build a syntax tree by hand and pass it
// to translateDeclaration, while the general-value test parses source text first. Remembered facts
// live in the CodeGenerator, so tests about later statements keep using one instance, and
// data-driven tests make a new one for each row. A reported error doesn't stop the output: the
// line is still written and compared.
class TestDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void written_data() { addGoldenRows(declarationGoldens()); }
    void written()
    {
        QFETCH(int, row);
        checkGolden(declarationGoldens().at(row));
    }

    void errors_data();
    void errors();
    void typesCheckedAgainstEarlierDeclarations();
    void recordsVariableTypes();
    void recordsDictionaries_data();
    void recordsDictionaries();
    void classInstances();
    void generalValuesHoldNoArray_data();
    void generalValuesHoldNoArray();
};

void TestDeclarations::errors_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    // The null child is appended by hand because it means an initialiser that is present but
    // unreadable, written as "= ;", unlike a declaration with none. The line is captured by value
    // since the builder runs after this call has returned.
    const auto nullInit = [](int line) {
        return TreeBuilder([line] {
            Node *d = decl("x", "intptr_t", nullptr, line);
            d->children.append(nullptr);
            return d;
        });
    };
    QTest::newRow("E1 with line") << nullInit(3) << u("    intptr_t zu_x = ;\n")
                                  << QStringList {
                                         u("第 3 行：变量「x」的初始化表达式缺失或无法解析。")};
    QTest::newRow("E1 without line") << nullInit(0) << u("    intptr_t zu_x = ;\n")
                                     << QStringList {u("变量「x」的初始化表达式缺失或无法解析。")};

    // One dimension is shown as [] and two as [][] in the message. The line prefix has no blanks
    // here, unlike the missing-initialiser message, and the comparison is exact.
    QTest::newRow("E2 text into an array")
        << TreeBuilder([] {
               return decl("名单", "array", str("abc"), 4, attrs({{"dimensions", "1"}}));
           })
        << u("    std::vector<ZQ_Any> _u540d_u5355 = std::wstring(L\"abc\");\n")
        << QStringList {u("第4行 数组 名单 不能赋值给 数组 名单 = []")};
    QTest::newRow("E2 without line, two dimensions")
        << TreeBuilder([] {
               return decl("t", "ZQ_Array2D", str("abc"), 0, attrs({{"dimensions", "2"}}));
           })
        << u("    ZQ_Array2D zu_t = std::wstring(L\"abc\");\n")
        << QStringList {u("二维数组 t 不能赋值给 二维数组 t = [][]")};
    // A bare literal node is written without quotes or std::wstring, but its value still counts as
    // text when assigned to an array.
    QTest::newRow("E2 untyped literal text")
        << TreeBuilder([] {
               Node *init = nodeOf(Parser::NodeLiteral, u("abc"));
               return decl("a", "array", init, 5, attrs({{"dimensions", "1"}}));
           })
        << u("    std::vector<ZQ_Any> zu_a = abc;\n")
        << QStringList {u("第5行 数组 a 不能赋值给 数组 a = []")};

    // The literal's own dimensions attribute decides: its only element is a plain 1, yet it counts
    // as two-dimensional because the attribute says 2.
    QTest::newRow("E3 rows into one dimension")
        << TreeBuilder([] {
               return decl("a", "array", array({num("1")}, attrs({{"dimensions", "2"}})), 6,
                           attrs({{"dimensions", "1"}}));
           })
        << u("    std::vector<ZQ_Any> zu_a = std::vector<ZQ_Any>{ZQ_Any(1)};\n")
        << QStringList {u("第 6 行：数组「a」声明为 一维，与初始化维度（二维）不一致。")};
    // Without the attribute the nesting is counted: an array whose elements are arrays has depth
    // two, against the declared one.
    QTest::newRow("E3 by the literal's depth, without line")
        << TreeBuilder([] {
               return decl("a", "array", array({array({num("1")}), array({num("2")})}), 0,
                           attrs({{"dimensions", "1"}}));
           })
        << u("    std::vector<ZQ_Any> zu_a = std::vector<std::vector<ZQ_Any>>{std::vector<ZQ_Any>{"
             "ZQ_Any(1)}, std::vector<ZQ_Any>{ZQ_Any(2)}};\n")
        << QStringList {u("数组「a」声明为 一维，与初始化维度（二维）不一致。")};
    // A declared dimension of 0 is not compared, so the one-dimensional literal is accepted.
    QTest::newRow("no E3 for an array written without brackets") << TreeBuilder([] {
        return decl("a", "array", array({num("1")}), 7, attrs({{"dimensions", "0"}}));
    }) << u("    std::vector<ZQ_Any> zu_a = std::vector<ZQ_Any>{ZQ_Any(1)};\n")
                                                                 << QStringList();
    // The variable has no dimensions attribute here; its type ZQ_Array2D already agrees with a
    // literal of two dimensions.
    QTest::newRow("no E3 for a 二维数组 variable") << TreeBuilder([] {
        return decl("t", "ZQ_Array2D", array({array({num("1")})}, attrs({{"dimensions", "2"}})), 8);
    })
                                                   << u("    ZQ_Array2D zu_t = "
                                                        "std::vector<std::vector<ZQ_Any>>{std::"
                                                        "vector<ZQ_Any>{ZQ_Any(1)}};\n")
                                                   << QStringList();
    // The dimension check needs an array literal; a variable as initialiser passes without a
    // message.
    QTest::newRow("no E3 for a variable") << TreeBuilder([] {
        return decl("t", "ZQ_Array2D", id("表格"), 9, attrs({{"dimensions", "2"}}));
    }) << u("    ZQ_Array2D zu_t = _u8868_u683c;\n")
                                          << QStringList();

    QTest::newRow("E4 text into an integer")
        << TreeBuilder([] { return decl("n", "intptr_t", str("abc"), 10); })
        << u("    intptr_t zu_n = std::wstring(L\"abc\");\n")
        << QStringList {u("第10行 整数 n 类型不匹配 文本")};
    QTest::newRow("E4 without line")
        << TreeBuilder([] { return decl("s", "wstring", num("5")); })
        << u("    std::wstring zu_s = 5;\n") << QStringList {u("文本 s 类型不匹配 整数")};
    QTest::newRow("E4 on the initialiser's line")
        << TreeBuilder([] {
               Node *init = call("到文本", {id("x")});
               init->line = 11;
               return decl("n", "intptr_t", init);
           })
        << u("    intptr_t zu_n = ZQ_ToStr(zu_x);\n")
        << QStringList {u("第11行 整数 n 类型不匹配 文本")};
    QTest::newRow("E4 decimal into an integer")
        << TreeBuilder([] { return decl("n", "intptr_t", num("1.5"), 12); })
        << u("    intptr_t zu_n = 1.5;\n") << QStringList {u("第12行 整数 n 类型不匹配 小数")};

    // The type comes from the kind of literal, not from its content, so "123" is not taken for a
    // number.
    QTest::newRow("a text literal reading as a number is text")
        << TreeBuilder([] { return decl("s", "wstring", str("123"), 13); })
        << u("    std::wstring zu_s = std::wstring(L\"123\");\n") << QStringList();
    // x was never declared, so the type of x + 1 is unknown and no mismatch may be reported,
    // although 1 alone would be an integer.
    QTest::newRow("an untyped operand leaves a sum open")
        << TreeBuilder([] { return decl("s", "wstring", bin("+", id("x"), num("1")), 14); })
        << u("    std::wstring zu_s = (zu_x + 1);\n") << QStringList();
    // ZQ_Any accepts scalar values of differing types, so text passes without a message; arrays
    // are the exception, as the rows below show.
    QTest::newRow("general values are never checked")
        << TreeBuilder([] { return decl("g", "ZQ_Any", str("abc"), 15); })
        << u("    ZQ_Any zu_g = std::wstring(L\"abc\");\n") << QStringList();

    // A general value holds no array (a brace literal with elements is one as well).
    QTest::newRow("general value from a brace literal with elements")
        << TreeBuilder([] {
               return decl("b", "ZQ_Any",
                           array({num("1"), num("2")}, attrs({{"braceLiteral", "true"}})), 8);
           })
        << u("    ZQ_Any zu_b = std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)};\n")
        << QStringList {u("第8行：通用 类型的变量不能保存数组，请把「b」声明为 数组。")};
    QTest::newRow("general value from an array literal without line")
        << TreeBuilder([] { return decl("b", "ZQ_Any", array({num("1")})); })
        << u("    ZQ_Any zu_b = std::vector<ZQ_Any>{ZQ_Any(1)};\n")
        << QStringList {u("通用 类型的变量不能保存数组，请把「b」声明为 数组。")};

    // An unknown class still gets a line, written with ZQ_DragDropClass, and the error names the
    // class that was asked for.
    QTest::newRow("unknown class") << TreeBuilder([] {
        return decl(u("m"), QString(), nullptr, 3,
                    attrs({{"isClassInstance", "true"}, {"className", "火星类"}}));
    }) << u("    ZQ_DragDropClass zu_m;\n")
                                   << QStringList {u("第 3 行：未知的类「火星类」。")};
    QTest::newRow("unknown class without line") << TreeBuilder([] {
        return decl(u("m"), QString(), nullptr, 0,
                    attrs({{"isClassInstance", "true"}, {"className", "火星类"}}));
    }) << u("    ZQ_DragDropClass zu_m;\n") << QStringList {u("未知的类「火星类」。")};
    // The flag may be "1" as well as "true". 拖放类 needs no entry in the class registry, so the same
    // C++ type is written without an error.
    QTest::newRow("the drag-and-drop class by name") << TreeBuilder([] {
        return decl(u("m"), QString(), nullptr, 3,
                    attrs({{"isClassInstance", "1"}, {"className", "拖放类"}}));
    }) << u("    ZQ_DragDropClass zu_m;\n") << QStringList();
}

void TestDeclarations::errors()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    CodeGenerator translator;
    const Tree tree(build());
    // Level 1 gives the four leading blanks in the expected lines. Called directly,
    // translateDeclaration adds no ZQ_LINE comment.
    QCOMPARE(translator.translateDeclaration(tree.get(), 1), line);
    // The whole list is compared, so an extra message fails the row as surely as a missing one.
    QCOMPARE(translator.errors, expected);
}

void TestDeclarations::typesCheckedAgainstEarlierDeclarations()
{
    // 整数 宽 = 3, 整数 高 = 4, 整数 面积 = 宽 * 高, 小数 半 = 面积 / 2.0, 整数 错 = 半 * 2
    CodeGenerator translator;
    // Each type follows from those before it: 宽 * 高 is integer times integer and fits 面积; dividing
    // by 2.0 makes 半 a decimal; 半 * 2 is then a decimal too and doesn't fit the integer 错.
    const Tree body(block({decl("宽", "intptr_t", num("3"), 1), decl("高", "intptr_t", num("4"), 2),
                           decl("面积", "intptr_t", bin("*", id("宽"), id("高")), 3),
                           decl("半", "double", bin("/", id("面积"), num("2.0")), 4),
                           decl("错", "intptr_t", bin("*", id("半"), num("2")), 5)}));
    // One call translates the whole block, so each declaration is recorded before the next is
    // checked. The statement list also adds the ZQ_LINE comments.
    const QString text = translator.translateStatementList(body.get(), 0);
    QVERIFY(text.contains(u("intptr_t _u9762_u79ef = (_u5bbd * _u9ad8); // ZQ_LINE:3\n")));
    QCOMPARE(translator.errors, QStringList {u("第5行 整数 错 类型不匹配 小数")});
}

void TestDeclarations::recordsVariableTypes()
{
    CodeGenerator translator;
    const Tree full(decl("ｎａｍｅ", "wstring", str("a")));
    translator.translateDeclaration(full.get(), 0);
    // The type is stored under three keys: the name as written, its NFKC form name, and the C++
    // identifier. Later lookups may use whichever they have. The stored value is the language's
    // wstring, not the std::wstring of the output.
    QCOMPARE(translator.varTypes.value(u("ｎａｍｅ")), u("wstring"));
    QCOMPARE(translator.varTypes.value(u("name")), u("wstring"));
    QCOMPARE(translator.varTypes.value(u("_uff4e_uff41_uff4d_uff45")), u("wstring"));

    // A node with neither type nor initialiser is written as auto and recorded as auto.
    const Tree untyped(nodeOf(Parser::NodeDeclaration, u("v")));
    QCOMPARE(translator.translateDeclaration(untyped.get(), 0), u("auto zu_v;\n"));
    QCOMPARE(translator.varTypes.value(u("v")), u("auto"));
}

void TestDeclarations::recordsDictionaries_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<bool>("dictionary");

    // Only empty braces make a dictionary; with elements, as in a row below, the same literal is
    // an array.
    QTest::newRow("empty braces") << TreeBuilder([] {
        return decl("配置", "ZQ_Any", array({}, attrs({{"braceLiteral", "true"}})));
    }) << true;
    QTest::newRow("parsed JSON") << TreeBuilder([] {
        return decl("配置", "ZQ_Any", call("解析JSON", {id("t")}));
    }) << true;
    QTest::newRow("JSON read from a file")
        << TreeBuilder([] { return decl("配置", "ZQ_Any", call("读JSON", {id("t")})); }) << true;
    QTest::newRow("braces with elements") << TreeBuilder([] {
        return decl("配置", "ZQ_Any", array({num("1")}, attrs({{"braceLiteral", "true"}})));
    }) << false;
    QTest::newRow("another command")
        << TreeBuilder([] { return decl("配置", "ZQ_Any", call("到文本", {id("t")})); }) << false;
    // The variable's type matters as well: a wstring is not recorded as a dictionary even when its
    // value comes from 解析JSON.
    QTest::newRow("typed variable")
        << TreeBuilder([] { return decl("配置", "wstring", call("解析JSON", {id("t")})); })
        << false;
}

void TestDeclarations::recordsDictionaries()
{
    QFETCH(TreeBuilder, build);
    QFETCH(bool, dictionary);
    CodeGenerator translator;
    const Tree tree(build());
    translator.translateDeclaration(tree.get(), 0);
    // The record is kept under the source name and under the C++ identifier, and both must agree.
    QCOMPARE(translator.jsonObjectVariables.contains(u("配置")), dictionary);
    QCOMPARE(translator.jsonObjectVariables.contains(u("_u914d_u7f6e")), dictionary);

    // A later read with a text key is a dictionary read.
    const Tree read(indexed(id("配置"), str("端口")));
    // This shows what the record is for: the same indexed read becomes a ZQ_DictGet call only when
    // the variable was recorded as a dictionary.
    QCOMPARE(translator.translateExpression(read.get()).startsWith(u("ZQ_DictGet(")), dictionary);
}

void TestDeclarations::classInstances()
{
    CodeGenerator translator;
    Parser::ClassInfo student;
    student.name = u("学生类");
    student.cppName = u("ZQ_User_学生_t");
    translator.classRegistry.insert(student.name, student);
    // The struct name entered here differs from cppName, so the output shows which of the two is
    // used: the entry in userTypeCppNames wins.
    translator.userTypeCppNames.insert(u("学生类"), u("ZQ_User_Student_t"));

    // Found in the registry by the NFKC form of the class name, the struct name registered.
    const Tree registered(decl(u("小明"), QString(), num("0"), 0,
                               attrs({{"isClassInstance", "TRUE"}, {"className", "学生类"}})));
    QCOMPARE(translator.translateDeclaration(registered.get(), 0),
             u("ZQ_User_Student_t _u5c0f_u660e = 0;\n"));
    // The instance's class is stored under the source name and the C++ name, always as the source
    // class name.
    QCOMPARE(translator.classInstanceTypes.value(u("小明")), u("学生类"));
    QCOMPARE(translator.classInstanceTypes.value(u("_u5c0f_u660e")), u("学生类"));

    Parser::ClassInfo teacher;
    teacher.name = u("老师");
    teacher.cppName = u("ZQ_User_老师_t");
    translator.classRegistry.insert(teacher.name, teacher);
    // With no entry in userTypeCppNames, cppName is used with its non-ASCII part escaped. 老师
    // becomes _u8001_u5e08, and its leading underscore follows the one after ZQ_User, hence the
    // double underscore.
    const Tree unregistered(decl(u("t"), QString(), nullptr, 0,
                                 attrs({{"isClassInstance", "true"}, {"className", "老师"}})));
    QCOMPARE(translator.translateDeclaration(unregistered.get(), 0),
             u("ZQ_User__u8001_u5e08_t zu_t;\n"));
    // Both classes are in the registry, so neither declaration may report an unknown class.
    QCOMPARE(translator.errors, QStringList());
}

void TestDeclarations::generalValuesHoldNoArray_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");

    const QString message = u("第%1行：通用 类型的变量不能保存数组，请把「v」声明为 数组。");
    QTest::newRow("declared") << u("通用 v = [1, 2]")
                              << u("    ZQ_Any zu_v = std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}; "
                                   "// ZQ_LINE:2\n")
                              << QStringList {message.arg(2)};
    QTest::newRow("assigned") << u("通用 v = 1\nv = [1, 2]")
                              << u("    ZQ_Any zu_v = 1; // ZQ_LINE:2\n"
                                   "    zu_v = std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}; // "
                                   "ZQ_LINE:3\n")
                              << QStringList {message.arg(3)};
    // The same assignment is accepted here because v is declared as an array, so the check depends
    // on the variable's recorded type.
    QTest::newRow("an array variable")
        << u("数组 v = [1, 2]\nv = [3]")
        << u("    std::vector<ZQ_Any> zu_v = "
             "std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}; // "
             "ZQ_LINE:2\n"
             "    zu_v = std::vector<ZQ_Any>{ZQ_Any(3)}; // ZQ_LINE:3\n")
        << QStringList();
    QTest::newRow("empty braces make a dictionary")
        << u("通用 v = {}") << u("    ZQ_Any zu_v = ZQ_NewDictAny(); // ZQ_LINE:2\n")
        << QStringList();
}

void TestDeclarations::generalValuesHoldNoArray()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    CodeGenerator translator;
    // The generator is handed to the parsing helper, and the same instance then translates the
    // body and collects the messages.
    const ParsedProgram program = parseInto(translator, u("函数 f() {\n") + body + u("\n}\n"));
    // This check must come before root is used, since the next line reads the function from it.
    VERIFY_PARSED(program);
    const Node *function = program.root->child(0);
    // Only the statements inside the function are translated, so the expected text has no function
    // header or braces.
    QCOMPARE(translator.translateStatementList(functionBody(function), 1), expected);
    QCOMPARE(translator.errors, messages);
}

// The main function generated here starts no GUI, so the tests need no display. The .moc file is
// included below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestDeclarations)
#include "tst_declarations.moc"
