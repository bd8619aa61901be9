// Type words to comparison keys, display words, canonical words and C++ types.

#include "codegenerator.h"
#include "translatortesting.h"
#include "typemapping.h"

#include <QtTest>

using namespace TranslatorTesting;

// Pins down the translation of type words, mostly through tables of expected strings. The free
// functions are checked first, and the translator, which also knows user classes, must agree with
// them as long as no class is registered. The remaining tables cover which inferred types a
// declared type accepts, and the three spellings a word can be reduced to.
class TestTypeMapping : public QObject
{
    Q_OBJECT

private slots:
    void cppTypes_data();
    void cppTypes();
    void classTypes();
    void compatibility_data();
    void compatibility();
    void keysAndWords_data();
    void keysAndWords();
};

void TestTypeMapping::cppTypes_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("result");

    // Makes one row for each blank-separated word, expecting the same C++ type as parameter and as
    // result. Words whose two types differ need a row of their own, like the absent type at the
    // end.
    const auto same = [](const char *words, const char *cpp) {
        for (const QString &word : u(words).split(QLatin1Char(' ')))
            QTest::newRow(qPrintable(word)) << word << u(cpp) << u(cpp);
    };
    same("整数 长整数 句柄 intptr_t int long auto", "intptr_t");
    same("小数 双浮点 double", "double");
    same("单精度小数 单浮点 float", "float");
    same("文本 wstring", "std::wstring");
    same("逻辑 bool", "bool");
    same("数组 array ZQ_Array", "std::vector<ZQ_Any>");
    same("二维数组 ZQ_Array2D", "std::vector<std::vector<ZQ_Any>>");
    same("三维数组 ZQ_Array3D", "std::vector<std::vector<std::vector<ZQ_Any>>>");
    same("通用 任意 ZQ_Any", "ZQ_Any");
    same("字节集 ZQ_ByteArray", "ZQ_ByteArray");
    same("空 void", "void");
    same("TCP类", "ZQ_TcpClass");
    same("UDP类", "ZQ_UdpClass");
    same("WebSocket类", "ZQ_WebSocketClass");
    same("拖放类", "ZQ_DragDropClass");
    same("ZQ_TimerClass", "ZQ_TimerClass");
    same("ZQ_User__u5b66_u751f_t", "ZQ_User__u5b66_u751f_t");
    same("未知词", "ZQ_Any");
    // Characters outside the identifier set are written as _u and their code point: 学 is U+5B66
    // and becomes _u5b66. The double underscore is the prefix's own followed by that of the first
    // escape.
    QTest::newRow("a runtime-looking name that is no identifier")
        << u("ZQ_User_学生_t") << u("ZQ_User__u5b66_u751f_t") << u("ZQ_User__u5b66_u751f_t");
    // An absent type is not an unknown one, which would be ZQ_Any: a parameter defaults to
    // intptr_t and a result to void.
    QTest::newRow("absent") << QString() << u("intptr_t") << u("void");
}

void TestTypeMapping::cppTypes()
{
    QFETCH(QString, word);
    QFETCH(QString, parameter);
    QFETCH(QString, result);
    QCOMPARE(paramTypeToCpp(word), parameter);
    QCOMPARE(typeWordToCpp(word), result);
    // With an empty class registry the translator's methods have to give the same answers as the
    // free functions.
    const CodeGenerator translator;
    QCOMPARE(translator.cppParameterType(word), parameter);
    QCOMPARE(translator.cppResultType(word), result);
}

void TestTypeMapping::classTypes()
{
    CodeGenerator translator;
    Parser::ClassInfo http;
    http.name = u("HTTP类");
    http.cppName = u("ZQ_HttpClass");
    Parser::ClassInfo student;
    student.name = u("学生类");
    student.cppName = u("ZQ_User_学生_t");
    Parser::ClassInfo teacher;
    // Has neither a cppName nor an entry in userTypeCppNames, so its C++ name must be derived from
    // 老师 itself.
    teacher.name = u("老师");
    translator.classRegistry.insert(http.name, http);
    translator.classRegistry.insert(student.name, student);
    translator.classRegistry.insert(teacher.name, teacher);
    // Disagrees with the registry's cppName for the same class, and this entry wins. Declarations
    // and uses would otherwise name two different C++ types.
    translator.userTypeCppNames.insert(u("学生类"), u("ZQ_User__u5b66_u751f_u7c7b_t"));

    QCOMPARE(translator.cppParameterType(u("HTTP类")), u("ZQ_HttpClass"));
    QCOMPARE(translator.cppResultType(u("ＨＴＴＰ类")), u("ZQ_HttpClass"));
    QCOMPARE(translator.cppParameterType(u("学生类")), u("ZQ_User__u5b66_u751f_u7c7b_t"));
    // The parser types a parameter with the C++ name it gives the class.
    QCOMPARE(translator.cppParameterType(u("ZQ_User_学生_t")), u("ZQ_User__u5b66_u751f_u7c7b_t"));
    QCOMPARE(translator.cppResultType(u("老师")), u("ZQ_User__u8001_u5e08_t"));
    // An empty string means that the word names no class, which keeps it apart from any real C++
    // type.
    QCOMPARE(translator.classTypeToCpp(u("整数")), QString());
    QCOMPARE(translator.cppResultType(u("空")), u("void"));
}

void TestTypeMapping::compatibility_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("inferred");
    QTest::addColumn<bool>("compatible");

    const auto row = [](const char *declared, const char *inferred, bool compatible) {
        QTest::addRow("%s <- %s", declared, inferred) << u(declared) << u(inferred) << compatible;
    };
    // The one-dimensional word accepts arrays of more dimensions as well.
    row("数组", "三维数组", true);
    row("array", "二维数组", true);
    // Compatibility has a direction: a decimal accepts an integer, but an integer does not accept
    // a decimal.
    row("整数", "小数", false);
    row("小数", "整数", true);
    row("double", "整数", true);
    row("intptr_t", "小数", false);
    row("文本", "通用", true);
    row("ZQ_Any", "文本", true);
    row("long", "整数", true);
    row("float", "小数", true);
    // Both words become intptr_t in C++, yet they are not compatible, because 长整数 keeps its own
    // comparison key. The 句柄 row below fails for the same reason.
    row("长整数", "整数", false);
    row("wstring", "文本", true);
    row("bool", "整数", false);
    row("ZQ_ByteArray", "字节集", true);
    row("intptr_t", "句柄", false);
}

void TestTypeMapping::compatibility()
{
    QFETCH(QString, declared);
    QFETCH(QString, inferred);
    QFETCH(bool, compatible);
    QCOMPARE(typesCompatible(declared, inferred), compatible);
}

void TestTypeMapping::keysAndWords_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("canonical");

    const auto row
        = [](const char *type, const char *key, const char *shown, const char *canonical) {
              QTest::newRow(type) << u(type) << u(key) << u(shown) << u(canonical);
          };
    // The key and the canonical word are trimmed, while the display word comes back with its
    // blanks.
    row(" 整数 ", "intptr_t", " 整数 ", "整数");
    // The array suffix is dropped for the key and the display word, so 整数数组 compares like 整数, but
    // there is no canonical word for it.
    row("整数数组", "intptr_t", "整数", "");
    row("长整数", "长整数", "长整数", "整数");
    row("句柄", "句柄", "句柄", "整数");
    // 任意 and ZQ_Any share a key and a canonical word but are displayed differently, so the display
    // word is no basis for comparing types.
    row("任意", "ZQ_Any", "通用", "通用");
    row("ZQ_Any", "ZQ_Any", "任意", "通用");
    row("long", "long", "long", "整数");
    row("float", "float", "小数", "小数");
    row("二维数组", "ZQ_Array2D", "二维数组", "二维数组");
    row("array", "array", "数组", "数组");
    row(" std::string ", "std::string", " std::string ", "文本");
    row("字节集", "ZQ_ByteArray", "字节集", "字节集");
    row("void", "void", "void", "");
    row("学生", "学生", "学生", "");
}

void TestTypeMapping::keysAndWords()
{
    QFETCH(QString, type);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QFETCH(QString, canonical);
    QCOMPARE(typeCompatibilityKey(type), key);
    QCOMPARE(displayTypeWord(type), shown);
    QCOMPARE(normalizeTypeName(type), canonical);
}

QTEST_GUILESS_MAIN(TestTypeMapping)
#include "tst_typemapping.moc"
