/*
 * Tests the argument-count check from its parts up to the whole. The first tests read signatures
 * out of runtime text, count the arguments at call sites and look up the framework's own function
 * table. The last one builds a registry in memory and compares the messages of
 * validateLibraryCalls, where signatures and call counts meet.
 */
#include "stdlibvalidate.h"

#include <QtTest>

// Argument-count validation of support-library calls in generated C++.
class TestStdlibValidate : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two names must stay in step.
    void signatures_data();
    void signatures();
    void callCounts_data();
    void callCounts();
    void frameworkTable();
    void validation_data();
    void validation();
};

void TestStdlibValidate::signatures_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QStringList>("expected"); // name|min|max in text order

    // Three signatures give two entries: the repeated declaration is merged, while the ranges 1 to
    // 2 and 3 to 3 stay separate.
    QTest::newRow("declaration with default, definition with three")
        << "std::wstring ZQ_Fmt(const std::wstring &a, int b = 0);\n"
           "std::wstring ZQ_Fmt(const std::wstring &a, int b, int c) {\n  return a;\n}\n"
           "std::wstring ZQ_Fmt(const std::wstring &a, int b = 0);\n"
        << QStringList {"ZQ_Fmt|1|2", "ZQ_Fmt|3|3"};
    // The leading bytes are a UTF-8 byte order mark, which must not hide the first signature. A
    // list holding only void counts as zero parameters.
    QTest::newRow("void list")
        << "\xEF\xBB\xBFint ZQ_Now(void) { return 0; }\nstatic inline int ZQ_None() const;"
        << QStringList {"ZQ_Now|0|0", "ZQ_None|0|0"};
    // Commas inside angle brackets, parentheses and braces do not separate parameters. Two remain,
    // and the second has a default, hence 1 to 2.
    QTest::newRow("function-object parameter is one")
        << "void ZQ_Run(std::function<void(int, int)> cb, std::map<int, int> m = {1, 2}) {}"
        << QStringList {"ZQ_Run|1|2"};
    QTest::newRow("pointer and reference marks against the name")
        << "static const char *ZQ_Name(int i);\nconst std::wstring &ZQ_Ref(int a, int b = 1) {}\n"
           "HMENU **ZQ_Menus();\n"
        << QStringList {"ZQ_Name|1|1", "ZQ_Ref|1|2", "ZQ_Menus|0|0"};
    QTest::newRow("a product at a line start is no signature") << "    total = a *ZQ_Scale(2);\n"
                                                               << QStringList {};
    QTest::newRow("static and spaced pointer return") << "static const char * ZQ_Name(int i);\n"
                                                      << QStringList {"ZQ_Name|1|1"};
    QTest::newRow("calls are not signatures") << "  return ZQ_Fmt(a, 1) + x;\n" << QStringList {};
    // Words such as return, else and delete stand where a return type would, yet introduce calls.
    // Only the whole word counts: returned is accepted as a type. The call with two arguments
    // after the colon would show up as 2|2 if it were taken for a signature.
    QTest::newRow("a returned call ending its statement is no signature")
        << "  return ZQ_Fmt(a, 1);\n  else ZQ_Fmt(b);\n  delete ZQ_Ptr(c);\n"
           "returned ZQ_Name(int i);\n"
           "  int x = a ? ZQ_Name(1)\n          : ZQ_Name(2, 3);\n  explicit ZQ_Name(size_t n) {}\n"
        << QStringList {"ZQ_Name|1|1"};
    // The comma and bracket inside the string and the escaped quote in the character literal must
    // not upset the split: four parameters, one of them without a default.
    QTest::newRow("commas and brackets in literal defaults")
        << "ZQ_Any ZQ_Split(const std::wstring &s, const std::wstring &d = L\",(\", "
           "wchar_t q = L'\\'', int n = 0);\n"
        << QStringList {"ZQ_Split|1|4"};
}

void TestStdlibValidate::signatures()
{
    QFETCH(QString, runtime);
    QFETCH(QStringList, expected);
    QStringList actual;
    const QList<RuntimeSignature> list = parseRuntimeSignatures(runtime);
    for (const RuntimeSignature &s : list)
        actual << QStringLiteral("%1|%2|%3").arg(s.name).arg(s.minArgs).arg(s.maxArgs);
    QCOMPARE(actual, expected);
}

void TestStdlibValidate::callCounts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<int>>("counts");
    // Both calls have zero arguments and give a single entry, as the result holds distinct counts
    // rather than one per call.
    QTest::newRow("empty and blank lists") << "ZQ_F(); ZQ_F(   );" << QList<int> {0};
    // The comma inside g belongs to the inner call, so the count is 2 and not 3.
    QTest::newRow("nested call") << "ZQ_F(a, g(b, c));" << QList<int> {2};
    QTest::newRow("comma in a literal") << "ZQ_F(L\"a,b\"); ZQ_F('\\'', x)" << QList<int> {1, 2};
    // Nothing follows the comma, so it adds no argument.
    QTest::newRow("empty last argument") << "ZQ_F(a,)" << QList<int> {1};
    QTest::newRow("longer identifier") << "MY_ZQ_F(a); xZQ_F(b, c); _ZQ_F(1)" << QList<int> {};
    // Without the closing bracket the list has no known end, and no count is reported.
    QTest::newRow("unterminated call") << "ZQ_F(a, (b" << QList<int> {};
    QTest::newRow("member access counts") << "obj.ZQ_F(1, 2, 3)" << QList<int> {3};
}

void TestStdlibValidate::callCounts()
{
    QFETCH(QString, code);
    QFETCH(QList<int>, counts);
    QList<int> actual = collectCallArgCounts(code, QStringLiteral("ZQ_F")).values();
    // The values come in no fixed order, so they are sorted to match the ascending lists in the
    // rows.
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, counts);
    QVERIFY(collectCallArgCounts(code, QString()).isEmpty());
}

void TestStdlibValidate::frameworkTable()
{
    const QMultiMap<QString, RuntimeSignature> table = frameworkRuntimeFunctions();
    // Each pair is the smallest and largest argument count; ZQ_GetFileList, for one, needs one
    // argument and takes up to four.
    const QList<QPair<QString, QPair<int, int>>> fixed = {
        {"ZQ_GetScreenWidth", {0, 0}},
        {"ZQ_GetScreenHeight", {0, 0}},
        {"ZQ_UnicodeEncode", {1, 1}},
        {"ZQ_UnicodeDecode", {1, 1}},
        {"ZQ_MD5", {1, 1}},
        {"ZQ_SHA1", {1, 1}},
        {"ZQ_SHA256", {1, 1}},
        {"ZQ_HMAC_SHA256", {2, 2}},
        {"ZQ_RandomBytes", {1, 1}},
        {"ZQ_GetFileList", {1, 4}},
        {"ZQ_GetDirList", {1, 3}},
    };
    for (const auto &f : fixed) {
        const QList<RuntimeSignature> s = table.values(f.first);
        // Must precede the calls to first(), which need a non-empty list; QCOMPARE leaves the test
        // when it fails.
        QCOMPARE(s.size(), 1);
        QCOMPARE(s.first().minArgs, f.second.first);
        QCOMPARE(s.first().maxArgs, f.second.second);
    }
}

void TestStdlibValidate::validation_data()
{
    QTest::addColumn<QString>("generated");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all fine") << "ZQ_Fmt(a); ZQ_Fmt(a, 1, 2); ZQ_MD5(x);" << QStringList {};
    // Four and five arguments both fall outside the ranges 1 to 2 and 3 to 3, yet the command is
    // reported once.
    QTest::newRow("too many arguments") << "ZQ_Fmt(a, b, c, d); ZQ_Fmt(a, b, c, d, e);"
                                        << QStringList {"支持库[工具库] 命令“格式化”参数不匹配。"};
    QTest::newRow("framework signature")
        << "ZQ_MD5();" << QStringList {"支持库[工具库] 命令“摘要”参数不匹配。"};
    // ZQ_Missing is called with two different counts but gives one message. The commands of ext_x
    // and other that share these functions add none.
    QTest::newRow("no signature anywhere, messages once")
        << "ZQ_Missing(1); ZQ_Missing(); ZQ_Gone(1);"
        << QStringList {"支持库[工具库] 命令“不存在”未找到。",
                        "支持库[工具库] 命令“不存在2”未找到。"};
    QTest::newRow("uncalled function without signature") << "ZQ_Fmt(a);" << QStringList {};
    QTest::newRow("invoke UI with std::function")
        << "void ZQ_InvokeUI(std::function<void()> f); ZQ_InvokeUI([]{});" << QStringList {};
    QTest::newRow("invoke UI with two arguments")
        << "void ZQ_InvokeUI(std::function<void()> f); ZQ_InvokeUI(a, b);"
        << QStringList {"支持库[工具库] 命令“界面调用”参数不匹配。"};
    // Differs from the passing row only in lacking the declaration, which turns a valid call into
    // one that is not found.
    QTest::newRow("invoke UI without framework text")
        << "ZQ_InvokeUI(f);" << QStringList {"支持库[工具库] 命令“界面调用”未找到。"};
    // None of these functions has a signature, so a command that was not skipped would be reported
    // as not found.
    QTest::newRow("members, classes, constants, DLL and non-ZQ skipped")
        << "ZQ_Class(1,2,3,4,5); ZQ_Member(); ZQ_Const(); ZQ_Dll(); Other();" << QStringList {};
}

void TestStdlibValidate::validation()
{
    QFETCH(QString, generated);
    QFETCH(QStringList, expected);

    StdlibRegistry r;
    StdlibLibraryInfo lib;
    lib.name = QStringLiteral("tools");
    lib.displayName = QStringLiteral("工具库");
    lib.runtimeCode
        = QStringLiteral("std::wstring ZQ_Fmt(const std::wstring &a, int b = 0);\n"
                         "std::wstring ZQ_Fmt(const std::wstring &a, int b, int c) {}\n");
    lib.runtimeSymbols = {QStringLiteral("ZQ_Fmt")};
    r.libraries.insert(lib.name, lib);
    // The copy keeps the runtime code and symbols of tools and differs only in its name and the
    // external flag.
    StdlibLibraryInfo ext = lib;
    ext.name = QStringLiteral("ext_x");
    ext.external = true;
    r.libraries.insert(ext.name, ext);

    // Commands are keyed by name, so the lines below can add one and then adjust its type, library
    // or dll through the same key.
    auto add = [&](const QString &name, const QString &fn,
                   const QString &library = QStringLiteral("tools")) {
        StdlibCommandInfo c;
        c.name = name;
        c.cppFunction = fn;
        c.library = library;
        r.commands.insert(name, c);
        return name;
    };
    add(QStringLiteral("格式化"), QStringLiteral("ZQ_Fmt"));
    add(QStringLiteral("摘要"), QStringLiteral("ZQ_MD5"));
    add(QStringLiteral("不存在"), QStringLiteral("ZQ_Missing"));
    add(QStringLiteral("不存在2"), QStringLiteral("ZQ_Gone"));
    add(QStringLiteral("不存在3"), QStringLiteral("ZQ_Gone")); // a second command, same function
    // No library of this name is in the registry, and the expected messages name only the first
    // command for ZQ_Gone.
    r.commands[QStringLiteral("不存在3")].library = QStringLiteral("other");
    add(QStringLiteral("界面调用"), QStringLiteral("ZQ_InvokeUI"));
    add(QStringLiteral("外部"), QStringLiteral("ZQ_Missing"), QStringLiteral("ext_x"));
    add(QStringLiteral("类"), QStringLiteral("ZQ_Class"));
    r.commands[QStringLiteral("类")].type = QStringLiteral("class");
    add(QStringLiteral("类.成员"), QStringLiteral("ZQ_Member"));
    r.commands[QStringLiteral("类.成员")].type = QStringLiteral("method");
    add(QStringLiteral("#常量"), QStringLiteral("ZQ_Const"));
    add(QStringLiteral("动态"), QStringLiteral("ZQ_Dll"));
    r.commands[QStringLiteral("动态")].dll = QStringLiteral("x.dll");
    add(QStringLiteral("其他"), QStringLiteral("Other"));

    // The library is used through its runtime symbol in the merged source.
    const QString source = QStringLiteral("ZQ_Fmt(1)");
    // The source keeps tools in use even for rows whose generated code never calls ZQ_Fmt, such as
    // the one with only ZQ_MD5.
    QCOMPARE(r.validateLibraryCalls(generated, {}, source), expected);
    // An excluded or unused library is not checked: one that neither the source names nor the
    // generated code calls (its calls here stand in a comment).
    QCOMPARE(r.validateLibraryCalls(generated, {QStringLiteral("tools")}, source), QStringList());
    // The source has to change as well, because the earlier one names ZQ_Fmt and would by itself
    // mark the library as used.
    QCOMPARE(r.validateLibraryCalls(QStringLiteral("/* ") + generated + QStringLiteral(" */"), {},
                                    QStringLiteral("nothing")),
             QStringList());
}

QTEST_GUILESS_MAIN(TestStdlibValidate)
#include "tst_stdlibvalidate.moc"
