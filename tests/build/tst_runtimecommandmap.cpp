#include "diagnosticstestsupport.h"
#include "generatedsource.h"
#include "runtimecommandmap.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DiagnosticsTest;

class TestRuntimeCommandMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapSourcesAndPrecedence();
    void qualifiedNamesEnterThreeKeys();
    void reduceLinkSymbol_data();
    void reduceLinkSymbol();
    void lookup_data();
    void lookup();
    void quotedNames_data();
    void quotedNames();
    void nearGeneratedLine_data();
    void nearGeneratedLine();
    void nearGeneratedLineWithoutFile();

private:
    RuntimeCommandMap m_map;
    QTemporaryDir m_dir;
};

void TestRuntimeCommandMap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const auto registry = registryWith({{"取文本", "ZQ_GetText", "method"},
                                        {"编辑框.取文本", "ZQ_Edit_GetText", "method"},
                                        {"泛型", "ZQ_Foo<T>", ""}});
    const BuiltinCommandCatalogue catalogue
        = catalogueWith({{"取值", "A::B::get(x)"}, {"求函数", "ZQ_Foo"}, {"取长度", "ZQ_Str_Len"}});
    m_map = buildRuntimeCommandMap(*registry, catalogue);
}

void TestRuntimeCommandMap::mapSourcesAndPrecedence()
{
    const auto registry = registryWith({{"支持库取文本", "ZQ_GetText", "method"},
                                        {"类型类", "ZQ_SomeClass", "class"},
                                        {"无函数", "", "method"}});
    const BuiltinCommandCatalogue catalogue = catalogueWith({{"取文本", "ZQ_GetText"},
                                                             {"又一个", "ZQ_GetText"},
                                                             {"取文本", " ZQ_GetText "},
                                                             {"没有运行函数", ""}});
    const RuntimeCommandMap map = buildRuntimeCommandMap(*registry, catalogue);

    // The support library answers first; names come once, in the order they were added.
    QCOMPARE(map.value(QStringLiteral("ZQ_GetText")),
             QStringList({QStringLiteral("支持库取文本"), QStringLiteral("取文本"),
                          QStringLiteral("又一个")}));
    QVERIFY(!map.contains(QStringLiteral("ZQ_SomeClass")));
    QVERIFY(!map.contains(QString()));
    // The fixed list-view entries come last, under their runtime names.
    QCOMPARE(map.value(QStringLiteral("ZQ_ListView_AddRow")),
             QStringList(QStringLiteral("列表视图.添加行")));
    QCOMPARE(map.value(QStringLiteral("ZQ_ListView_VirtualLoad")),
             QStringList(QStringLiteral("列表视图.虚拟加载")));
    QCOMPARE(map.size(), 1 + 8);
}

void TestRuntimeCommandMap::qualifiedNamesEnterThreeKeys()
{
    RuntimeCommandMap map;
    addRuntimeCommandName(map, QStringLiteral(" A::B::get(x) "), QStringLiteral("取值"));
    addRuntimeCommandName(map, QStringLiteral("(x)"), QStringLiteral("括号"));
    addRuntimeCommandName(map, QStringLiteral("A::"), QStringLiteral("尾"));
    addRuntimeCommandName(map, QStringLiteral("ZQ_X"), QStringLiteral("  "));
    QCOMPARE(map.value(QStringLiteral("A::B::get(x)")), QStringList(QStringLiteral("取值")));
    QCOMPARE(map.value(QStringLiteral("A::B::get")), QStringList(QStringLiteral("取值")));
    QCOMPARE(map.value(QStringLiteral("get")), QStringList(QStringLiteral("取值")));
    // A parenthesis at the start cuts nothing; "::" with nothing after adds no tail.
    QCOMPARE(map.value(QStringLiteral("(x)")), QStringList(QStringLiteral("括号")));
    QCOMPARE(map.value(QStringLiteral("A::")), QStringList(QStringLiteral("尾")));
    QCOMPARE(map.size(), 5);
}

void TestRuntimeCommandMap::reduceLinkSymbol_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("reduced");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("x86 import") << QStringLiteral("_imp__GetPixel@12") << QStringLiteral("GetPixel")
                                << QStringLiteral("GetPixel");
    QTest::newRow("x64 import") << QStringLiteral("__imp_GetPixel") << QStringLiteral("GetPixel")
                                << QStringLiteral("GetPixel");
    QTest::newRow("msvc x86 import") << QStringLiteral("__imp__GetPixel@12")
                                     << QStringLiteral("GetPixel") << QStringLiteral("GetPixel");
    QTest::newRow("parameter list")
        << QStringLiteral("ZQ_ListView_AddRow(int, std::wstring)")
        << QStringLiteral("ZQ_ListView_AddRow") << QStringLiteral("ZQ_ListView_AddRow");
    QTest::newRow("abi tag") << QStringLiteral("ZQ_GetText[abi:cxx11](int)")
                             << QStringLiteral("ZQ_GetText") << QStringLiteral("ZQ_GetText");
    QTest::newRow("msvc declaration") << QStringLiteral("void __cdecl ZQ_Foo(int)")
                                      << QStringLiteral("ZQ_Foo") << QStringLiteral("ZQ_Foo");
    QTest::newRow("template return type")
        << QStringLiteral("std::basic_string<wchar_t, std::char_traits<wchar_t> > ZQ_GetText(int)")
        << QStringLiteral("ZQ_GetText") << QStringLiteral("ZQ_GetText");
    QTest::newRow("pointer return type")
        << QStringLiteral("int *ZQ_P(int)") << QStringLiteral("*ZQ_P") << QStringLiteral("ZQ_P");
    QTest::newRow("qualified call") << QStringLiteral("&ZQ_Foo<int>(x);")
                                    << QStringLiteral("&ZQ_Foo<int>") << QStringLiteral("ZQ_Foo");
    QTest::newRow("qualification")
        << QStringLiteral("A::B::get") << QStringLiteral("A::B::get") << QStringLiteral("get");
    QTest::newRow("trailing punctuation")
        << QStringLiteral("ZQ_Foo ;,") << QStringLiteral("ZQ_Foo ;,") << QStringLiteral("ZQ_Foo");
    QTest::newRow("cdecl underscore kept")
        << QStringLiteral("_ZQ_Foo") << QStringLiteral("_ZQ_Foo") << QStringLiteral("_ZQ_Foo");
    QTest::newRow("only pointer marks")
        << QStringLiteral("&&**") << QStringLiteral("&&**") << QString();
}

void TestRuntimeCommandMap::reduceLinkSymbol()
{
    QFETCH(QString, symbol);
    QFETCH(QString, reduced);
    QFETCH(QString, normalized);
    QCOMPARE(::reduceLinkSymbol(symbol), reduced);
    QCOMPARE(normalizeRuntimeName(symbol), normalized);
}

void TestRuntimeCommandMap::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("command");

    QTest::newRow("exact") << QStringLiteral("ZQ_GetText") << QStringLiteral("取文本");
    QTest::newRow("template call")
        << QStringLiteral("&ZQ_Foo<int>(x);") << QStringLiteral("求函数");
    QTest::newRow("qualified") << QStringLiteral("A::B::get") << QStringLiteral("取值");
    QTest::newRow("g++ declaration")
        << QStringLiteral("void ZQ_ListView_AddRow(int, const wchar_t*)")
        << QStringLiteral("列表视图.添加行");
    // GetText ends ZQ_GetText and ZQ_Edit_GetText after "_": the shorter key answers.
    QTest::newRow("suffix after underscore")
        << QStringLiteral("GetText") << QStringLiteral("取文本");
    QTest::newRow("suffix inside a word") << QStringLiteral("Text") << QString();
    QTest::newRow("short name") << QStringLiteral("n") << QString();
    QTest::newRow("two characters") << QStringLiteral("sh") << QString();
    QTest::newRow("suffix of three") << QStringLiteral("Row") << QString();
    QTest::newRow("suffix of three after a boundary")
        << QStringLiteral("Len") << QStringLiteral("取长度");
    QTest::newRow("suffix of two after a boundary") << QStringLiteral("en") << QString();
    QTest::newRow("import of a known name")
        << QStringLiteral("__imp_ZQ_GetText") << QStringLiteral("取文本");
    QTest::newRow("empty after normalising") << QStringLiteral("&*&") << QString();
    QTest::newRow("unknown") << QStringLiteral("ZQ_Unknown") << QString();
}

void TestRuntimeCommandMap::lookup()
{
    QFETCH(QString, name);
    QFETCH(QString, command);
    QCOMPARE(lookupCommandForRuntimeName(m_map, name), command);
}

void TestRuntimeCommandMap::quotedNames_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("text");

    QTest::newRow("later quote answers")
        << QStringLiteral("main.cpp(3): error C2065: 'n' and 'ZQ_ListView_AddRow': undeclared")
        << QStringLiteral("列表视图.添加行") << QStringLiteral("列表视图.添加行");
    QTest::newRow("backticks") << QStringLiteral("in `ZQ_GetText` here") << QStringLiteral("取文本")
                               << QStringLiteral("取文本");
    QTest::newRow("ld quote") << QStringLiteral("undefined reference to `ZQ_Foo(int)'")
                              << QStringLiteral("求函数") << QStringLiteral("求函数");
    QTest::newRow("double-quoted identifier")
        << QStringLiteral("symbol \"ZQ_GetText\" missing") << QStringLiteral("取文本")
        << QStringLiteral("取文本");
    // Only the text search trims and takes any characters between double quotes.
    QTest::newRow("double-quoted declaration")
        << QStringLiteral("unresolved external symbol \" void __cdecl ZQ_Foo(int) \"") << QString()
        << QStringLiteral("求函数");
    QTest::newRow("nothing known") << QStringLiteral("'x' and 'y'") << QString() << QString();
}

void TestRuntimeCommandMap::quotedNames()
{
    QFETCH(QString, line);
    QFETCH(QString, identifier);
    QFETCH(QString, text);
    QCOMPARE(commandFromQuotedIdentifier(m_map, line), identifier);
    QCOMPARE(commandFromQuotedText(m_map, line), text);
}

void TestRuntimeCommandMap::nearGeneratedLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("command");

    const QString mod = QStringLiteral("    r = ZQ_Mod(a, b); // ZQ_LINE: 3");
    const QString text = QStringLiteral("    s = ZQ_GetText (h);");
    QTest::newRow("on the line") << (fillerLines(5) << text << fillerLines(5)) << 6
                                 << QStringLiteral("取文本");
    QTest::newRow("220 lines above")
        << (QStringList(mod) << fillerLines(220)) << 221 << QStringLiteral("求余/取余");
    QTest::newRow("221 lines above is too far")
        << (QStringList(mod) << fillerLines(230)) << 222 << QString();
    QTest::newRow("above wins over below")
        << (fillerLines(3) << mod << fillerLines(3) << text) << 6 << QStringLiteral("求余/取余");
    QTest::newRow("40 lines below")
        << (fillerLines(10) << fillerLines(40) << text) << 11 << QStringLiteral("取文本");
    QTest::newRow("41 lines below is too far")
        << (fillerLines(10) << fillerLines(41) << text) << 11 << QString();
    QTest::newRow("past the end starts at the last line")
        << (fillerLines(3) << text) << 999 << QStringLiteral("取文本");
    QTest::newRow("only the first call of a line counts")
        << (fillerLines(2) << QStringLiteral("x = ZQ_Unknown(ZQ_GetText(h));")) << 3 << QString();
    QTest::newRow("rmb upper") << QStringList(QStringLiteral("t = ZQ_ToRMBUpper(n);")) << 1
                               << QStringLiteral("转人民币大写/人民币大写");
    QTest::newRow("no call") << fillerLines(10) << 5 << QString();
    QTest::newRow("line 0") << (QStringList(text) << fillerLines(3)) << 0 << QString();
}

void TestRuntimeCommandMap::nearGeneratedLine()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(QString, command);
    const QString path = m_dir.filePath(QStringLiteral("near.cpp"));
    writeLines(path, lines);
    GeneratedMainSource source(path);
    QCOMPARE(commandNearGeneratedLine(m_map, source, line), command);
}

void TestRuntimeCommandMap::nearGeneratedLineWithoutFile()
{
    GeneratedMainSource missing(m_dir.filePath(QStringLiteral("missing.cpp")));
    QCOMPARE(commandNearGeneratedLine(m_map, missing, 1), QString());
    GeneratedMainSource none;
    QCOMPARE(commandNearGeneratedLine(m_map, none, 1), QString());
}

QTEST_GUILESS_MAIN(TestRuntimeCommandMap)
#include "tst_runtimecommandmap.moc"
