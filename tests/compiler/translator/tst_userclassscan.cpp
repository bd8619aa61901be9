// The user class scan over the source text.

#include "codegenerator.h"
#include "lexer.h"
#include "translatortesting.h"
#include "userclassscan.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

// The user classes of a registry, one per line: key, C++ name and the properties with their
// types; library classes (whose C++ name is a runtime class) are left out unless `all`.
QString dumpRegistry(const ClassRegistryMap &registry, bool all = false)
{
    QStringList lines;
    // Classes and members come out in key order, not source order: 丙 (U+4E19) precedes 乙 (U+4E59),
    // which precedes 甲 (U+7532). Expected texts must be written in that order.
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        if (!all && !it->cppName.startsWith(QLatin1String("ZQ_User_")))
            continue;
        QStringList members;
        for (auto m = it->properties.cbegin(); m != it->properties.cend(); ++m)
            members << m.key() + QLatin1Char(':') + m->type;
        lines << it.key() + QLatin1Char(' ') + it->cppName + QStringLiteral(" {")
                + members.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return lines.join(QLatin1Char('\n'));
}

// A fixture of another compiler test folder, beside this folder's data.
QString readFixture(const QString &relativePath)
{
    QFile file(QDir::cleanPath(QStringLiteral(ZQ_TEST_DATA_DIR "/../../") + relativePath));
    // Failure shows up only as an empty string, so callers have to check for it before using the
    // text.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Tests the line-based scan that finds user classes in raw source and adds them to a registry.
// Most tests compare a registry, flattened to text by dumpRegistry(), with an expected string.
// Others check that existing entries survive, that the translator triggers the scan, and that the
// result agrees with the parser's pre-scan. The two helpers of the scan, member types and brace
// counting, have tables of their own.
class TestUserClassScan : public QObject
{
    Q_OBJECT

private slots:
    void scan_data();
    void scan();
    void keepsWhatIsKnown();
    void nothingToScan();
    void setClassRegistryRunsTheScan();
    void agreesWithParserPreScan_data();
    void agreesWithParserPreScan();
    void memberType_data();
    void memberType();
    void braceDepth_data();
    void braceDepth();
};

void TestUserClassScan::scan_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one-line class") << u("类 甲 {}") << u("甲 ZQ_User__u7532_t {}");
    QTest::newRow("no blank before the brace")
        << u("类 Point{\n整数 x\n}") << u("Point ZQ_User_zu_Point_t {x:intptr_t}");
    // 属性 is optional before a member, initial values and array bounds are cut off, and the unknown
    // 怪词 becomes ZQ_Any. The local k sits one brace deeper, inside the method, and so is no
    // member.
    QTest::newRow("members, a method with a local, CRLF lines")
        << u("类 点 {\r\n    属性 整数 x = 1\r\n    文本 名称\r\n    方法 显示() {\r\n"
             "        整数 k = 0\r\n    }\r\n    属性 二维数组 表[3][4]\r\n    属性 怪词 "
             "y\r\n}\r\n")
        << u("点 ZQ_User__u70b9_t {x:intptr_t y:ZQ_Any 名称:wstring 表:ZQ_Array2D}");
    // Only e is kept. Its line contains braces, but they cancel out, so the class body stays open
    // until the last line.
    QTest::newRow("semicolon, comment, parenthesis and brace lines are no members")
        << u("类 乙 {\n整数 a;\n整数 b // 注释\n整数 c = 取值()\n// 整数 d\n整数 e = {1}\n}")
        << u("乙 ZQ_User__u4e59_t {e:intptr_t}");
    QTest::newRow("the header's brace must be on its line")
        << u("类 丙\n{\n整数 x\n}") << QString();
    // The line "} 类 乙 {" closes one brace and opens another, a change of 0. The body of 甲
    // therefore never ends there, and b is counted among its members.
    QTest::newRow("a header after a closing brace on its line is not found")
        << u("类 甲 {\n整数 a\n} 类 乙 {\n整数 b\n}")
        << u("甲 ZQ_User__u7532_t {a:intptr_t b:intptr_t}");
    // The first closing brace ends the method and not the class. 乙 then opens at depth 2 and its
    // brace returns to 1, so 甲 never closes and 乙 is not registered.
    QTest::newRow("unbalanced body swallows later classes")
        << u("类 甲 {\n方法 f() {\n整数 a\n}\n类 乙 {\n整数 b\n}") << u("甲 ZQ_User__u7532_t {}");
    // Member types are resolved as the scan proceeds: 甲 is already registered when 乙 is read, but
    // 丙 is not, so 后 falls back to ZQ_Any.
    QTest::newRow("a class type known earlier, one defined later")
        << u("类 甲 {\n整数 v\n}\n类 乙 {\n甲 前\n丙 后\n}\n类 丙 {}")
        << u("丙 ZQ_User__u4e19_t {}\n乙 ZQ_User__u4e59_t {前:ZQ_User__u7532_t 后:ZQ_Any}\n"
             "甲 ZQ_User__u7532_t {v:intptr_t}");
    // A repeated definition adds what is new and changes nothing already there: a stays an integer
    // although the second one calls it 文本, and b is added.
    QTest::newRow("same class twice: the first definition's members win")
        << u("类 甲 {\n整数 a\n}\n类 甲 {\n文本 a\n小数 b\n}")
        << u("甲 ZQ_User__u7532_t {a:intptr_t b:double}");
    // 类 must be a word of its own followed by a class name: a variable whose name begins with
    // 类 is no class header, nor is 类 glued to the name.
    QTest::newRow("variable named 类型") << u("类型 = {1,2}") << QString();
    QTest::newRow("class word glued to the name") << u("类点{\n整数 x\n}") << QString();
    QTest::newRow("no name") << u("类 {\n整数 x\n}") << QString();
    QTest::newRow("name that is no identifier") << u("类 a-b {\n}") << QString();
}

void TestUserClassScan::scan()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    ClassRegistryMap registry;
    scanUserClassDefinitions(source, &registry);
    QCOMPARE(dumpRegistry(registry), expected);
}

void TestUserClassScan::keepsWhatIsKnown()
{
    ClassRegistryMap registry;
    // A class the parser registered under its own C++ name, with a member; a library class.
    registry.insert(
        u("学生"),
        {u("学生"), u("ZQ_User_学生_t"), {}, {{u("年龄"), {u("年龄"), u("年龄"), u("intptr_t")}}}});
    // A class with a runtime C++ name keeps that name and still gains the member found in the
    // source.
    registry.insert(u("网络"), {u("网络"), u("ZQ_HttpClass"), {}, {}});
    scanUserClassDefinitions(u("类 学生 {\n文本 年龄\n文本 姓名\n}\n类 网络 {\n整数 端口\n}"),
                             &registry);
    QCOMPARE(dumpRegistry(registry, true),
             u("学生 ZQ_User__u5b66_u751f_t {姓名:wstring 年龄:intptr_t}\n"
               "网络 ZQ_HttpClass {端口:intptr_t}"));
}

void TestUserClassScan::nothingToScan()
{
    ClassRegistryMap registry;
    // Carries an unescaped C++ name that a real scan would rewrite, so an unchanged dump shows
    // that blank source leaves the registry alone.
    registry.insert(u("甲"), {u("甲"), u("ZQ_User_甲_t"), {}, {}});
    const ClassRegistryMap before = registry;
    scanUserClassDefinitions(u(" \n\t\n"), &registry);
    QCOMPARE(dumpRegistry(registry), dumpRegistry(before));
    // There is nothing to compare here: the call passes if it returns without dereferencing the
    // null registry.
    scanUserClassDefinitions(u("类 乙 {}"), nullptr);
}

void TestUserClassScan::setClassRegistryRunsTheScan()
{
    CodeGenerator translator;
    // The source has to be set first, because the scan runs inside setClassRegistry() and reads it
    // there.
    translator.sourceText = u("类 甲 {\n整数 a\n}");
    translator.setClassRegistry({});
    QCOMPARE(dumpRegistry(translator.classRegistry), u("甲 ZQ_User__u7532_t {a:intptr_t}"));
}

void TestUserClassScan::agreesWithParserPreScan_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("class_with_method") << u("syntax/data/parser/class_with_method.zc");
    QTest::newRow("program_class") << u("check/data/semantic/program_class.zc");
}

void TestUserClassScan::agreesWithParserPreScan()
{
    QFETCH(QString, path);
    const QString source = readFixture(path);
    // Stops at once if the fixture could not be read, so the cause is not mistaken for a scan that
    // found no classes.
    QVERIFY(!source.isEmpty());
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    parser.preScanClasses(lexer.tokenize());

    // The classes and members the parser's pre-scan registered.
    QStringList preScanned;
    // Only class and member names are compared, since the parser and the scan spell C++ names
    // differently. The prefix test leaves out the library classes, which the scan does not
    // produce.
    for (auto it = parser.classRegistry().cbegin(); it != parser.classRegistry().cend(); ++it) {
        if (it->cppName.startsWith(QLatin1String("ZQ_User_")))
            preScanned << it.key() + QLatin1Char(':')
                    + QStringList(it->properties.keys()).join(QLatin1Char(','));
    }
    ClassRegistryMap scanned;
    scanUserClassDefinitions(source, &scanned);
    QStringList found;
    for (auto it = scanned.cbegin(); it != scanned.cend(); ++it)
        found << it.key() + QLatin1Char(':')
                + QStringList(it->properties.keys()).join(QLatin1Char(','));
    // Two empty lists would be equal, so the comparison means something only once at least one
    // class was found.
    QVERIFY(!found.isEmpty());
    QCOMPARE(found, preScanned);
}

void TestUserClassScan::memberType_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    // A blank word gives an empty string, unlike an unknown word, which gives ZQ_Any.
    QTest::newRow("empty") << u("  ") << QString();
    QTest::newRow("integer, blanks around") << u(" 整数 ") << u("intptr_t");
    QTest::newRow("single") << u("单精度小数") << u("float");
    QTest::newRow("any") << u("任意") << u("ZQ_Any");
    // Members get the short runtime name and not the std::vector spelling that typeWordToCpp()
    // returns for the same word.
    QTest::newRow("array") << u("数组") << u("ZQ_Array");
    QTest::newRow("3d array") << u("三维数组") << u("ZQ_Array3D");
    QTest::newRow("void") << u("空") << u("void");
    QTest::newRow("runtime type") << u("ZQ_TimerClass") << u("ZQ_TimerClass");
    QTest::newRow("registered class") << u("学生") << u("ZQ_User__u5b66_u751f_t");
    QTest::newRow("registered class, full width") << u("ＡＢ") << u("ZQ_User_AB_t");
    QTest::newRow("general word is not in the table") << u("通用") << u("ZQ_Any");
    // This table is smaller than the one for parameters: 长整数 is ZQ_Any here but intptr_t in
    // paramTypeToCpp().
    QTest::newRow("unknown") << u("长整数") << u("ZQ_Any");
}

void TestUserClassScan::memberType()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    ClassRegistryMap registry;
    registry.insert(u("学生"), {u("学生"), u("ZQ_User__u5b66_u751f_t"), {}, {}});
    registry.insert(u("AB"), {u("AB"), u("ZQ_User_AB_t"), {}, {}});
    QCOMPARE(classMemberCppType(word, registry), expected);
}

void TestUserClassScan::braceDepth_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("delta");
    QTest::newRow("open") << u("类 甲 {") << 1;
    QTest::newRow("after a comment") << u("{ // }}}") << 1;
    // Strings are not recognised, so the quoted closing brace cancels the real opening one: -1 + 1
    // = 0.
    QTest::newRow("braces in a string count") << u("s = \"}\" {") << 0;
    // The line is cut at the first //, even inside quotes, so the brace after it is never counted.
    QTest::newRow("a comment mark in a string cuts too") << u("s = \"//\" {") << 0;
    QTest::newRow("two closing") << u("}}") << -2;
    QTest::newRow("nothing") << u("") << 0;
}

void TestUserClassScan::braceDepth()
{
    QFETCH(QString, line);
    QFETCH(int, delta);
    QCOMPARE(braceDepthDelta(line), delta);
}

QTEST_GUILESS_MAIN(TestUserClassScan)
#include "tst_userclassscan.moc"
