/*
 * Pins down how 类型 blocks are turned into 类 text with 属性 members, at three levels: cutting a line
 * comment, converting one member line, converting a whole file. Each level is a table of rows and
 * a slot that runs every row through a single call. The member and file levels compare two
 * results, the text and the problem message, because rejected input still yields defined output.
 * File-level messages reuse the member-level wording behind a line number, so a changed wording
 * has to be changed in both tables.
 */
#include "typedefconverter.h"

#include <QtTest>

using namespace TypeDefinition;

class TestTypeDefConverter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test fills a slot's table from the slot of the same name plus _data, so the two names of
    // a pair must change together.
    void stripComment_data();
    void stripComment();
    void memberLine_data();
    void memberLine();
    void convertFile_data();
    void convertFile();
    void noProblemPointerStillConverts();
};

void TestTypeDefConverter::stripComment_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("  整数 x  ") << QStringLiteral("整数 x");
    QTest::newRow("comment") << QStringLiteral("整数 x // 坐标") << QStringLiteral("整数 x");
    QTest::newRow("only comment") << QStringLiteral("   // 注释") << QString();
    // Only two slashes in a row start a comment, so the division in 1/2 survives.
    QTest::newRow("single slash stays")
        << QStringLiteral("小数 x = 1/2") << QStringLiteral("小数 x = 1/2");
    QTest::newRow("in double quotes") << QStringLiteral("文本 网址 = \"http://a\" // c")
                                      << QStringLiteral("文本 网址 = \"http://a\"");
    QTest::newRow("in single quotes")
        << QStringLiteral("文本 s = 'a//b'") << QStringLiteral("文本 s = 'a//b'");
    // The text is "a\"//b" followed by a comment. The backslash takes the next quote out of play,
    // so the string ends only after b, and the cut falls at the second pair of slashes.
    QTest::newRow("escaped quote keeps string open")
        << QStringLiteral("文本 s = \"a\\\"//b\" // c") << QStringLiteral("文本 s = \"a\\\"//b\"");
    // A string ends at the kind of quote that opened it: the apostrophe in it's neither closes the
    // string nor opens another.
    QTest::newRow("other quote kind has no effect")
        << QStringLiteral("文本 s = \"it's//x\" // c") << QStringLiteral("文本 s = \"it's//x\"");
    // With no closing quote the string runs to the end of the line, so the slashes belong to it
    // and nothing is cut.
    QTest::newRow("unclosed quote keeps rest")
        << QStringLiteral("文本 s = \"a // b") << QStringLiteral("文本 s = \"a // b");
    // The line ends right after the backslash, so there is no escaped character to skip; the text
    // must come back whole.
    QTest::newRow("trailing backslash in quote")
        << QStringLiteral("文本 s = \"a\\") << QStringLiteral("文本 s = \"a\\");
    QTest::newRow("carriage return") << QStringLiteral("整数 x\r") << QStringLiteral("整数 x");
}

void TestTypeDefConverter::stripComment()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(stripLineComment(line), expected);
}

void TestTypeDefConverter::memberLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("problem");
    // Shared by the rows whose line does not start with a known type word followed by a separator.
    const QString unknownType
        = QStringLiteral("无法识别的成员行（应以 整数/文本/数组 等类型开头）");

    QTest::newRow("plain") << QStringLiteral("整数 x") << QStringLiteral("    属性 整数 x")
                           << QString();
    QTest::newRow("brackets and value")
        << QStringLiteral("文本 名字[20] = 无名") << QStringLiteral("    属性 文本 名字[20] = 无名")
        << QString();
    // The blank between name and bracket is dropped, while the blanks around an equals sign are
    // added when absent, as the 比例=0.5 row shows.
    QTest::newRow("brackets after blank")
        << QStringLiteral("数组 表 [3]") << QStringLiteral("    属性 数组 表[3]") << QString();
    QTest::newRow("value without blanks")
        << QStringLiteral("小数 比例=0.5") << QStringLiteral("    属性 小数 比例 = 0.5")
        << QString();
    // An equals sign with nothing behind it counts as no default value and is not a problem.
    QTest::newRow("empty value") << QStringLiteral("整数 x =") << QStringLiteral("    属性 整数 x")
                                 << QString();
    QTest::newRow("long integer before integer")
        << QStringLiteral("长整数 大") << QStringLiteral("    属性 长整数 大") << QString();
    // The bracket does end the type word, so the type is recognised; what fails is the name, since
    // a bracket stands where it should begin.
    QTest::newRow("type word then bracket")
        << QStringLiteral("字节集[4] 数据") << QString() << QStringLiteral("缺少成员名");
    QTest::newRow("value with comment marker in quotes")
        << QStringLiteral("文本 网址 = \"http://x\" // 说明")
        << QStringLiteral("    属性 文本 网址 = \"http://x\"") << QString();
    // Empty text with an empty problem means nothing to convert. A rejected line also gives empty
    // text, so only the message tells the two apart.
    QTest::newRow("empty after comment") << QStringLiteral("  // 注释") << QString() << QString();

    QTest::newRow("no separator after type") << QStringLiteral("整数x") << QString() << unknownType;
    QTest::newRow("double float is no member type")
        << QStringLiteral("双浮点 x") << QString() << unknownType;
    QTest::newRow("bracket before name")
        << QStringLiteral("数组[10] x") << QString() << QStringLiteral("缺少成员名");
    QTest::newRow("type word alone")
        << QStringLiteral("整数") << QString() << QStringLiteral("缺少成员名");
    QTest::newRow("name is equals")
        << QStringLiteral("整数 = 3") << QString() << QStringLiteral("缺少成员名");
    // One bracket group belongs to the member; after x[2] the remaining [3] is surplus text.
    QTest::newRow("two bracket groups")
        << QStringLiteral("整数 x[2][3]") << QString() << QStringLiteral("成员 x 行尾有多余内容");
    QTest::newRow("unclosed bracket")
        << QStringLiteral("整数 x[3") << QString() << QStringLiteral("成员 x 的 [] 未闭合");
    QTest::newRow("second word") << QStringLiteral("文本 名 字") << QString()
                                 << QStringLiteral("成员 名 行尾有多余内容");
    // At this level a brace is no special case: the line is judged as a member and fails on its
    // type word.
    QTest::newRow("closing brace with text") << QStringLiteral("} x") << QString() << unknownType;
}

void TestTypeDefConverter::memberLine()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(QString, problem);
    // Starting from a non-empty message proves that a successful conversion clears it; rows with
    // an empty problem would fail if it were left alone.
    QString message = QStringLiteral("stale");
    QCOMPARE(convertMemberLine(line, &message), expected);
    QCOMPARE(message, problem);
}

void TestTypeDefConverter::convertFile_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("problem");
    // The output form used by most rows: members indented by four spaces, and a blank line after
    // each closing brace, the last one included.
    const QString point = QStringLiteral("类 点 {\n    属性 整数 x\n}\n\n");
    const QString pointXY = QStringLiteral("类 点 {\n    属性 整数 x\n    属性 整数 y\n}\n\n");

    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("blank and comment lines")
        << QStringLiteral("\n   \n// 说明\n\t// 再说明\n") << QString() << QString();
    QTest::newRow("single-line block") << QStringLiteral("类型 点 {整数 x}") << point << QString();
    QTest::newRow("empty single-line block")
        << QStringLiteral("类型 空 {}") << QStringLiteral("类 空 {\n}\n\n") << QString();
    QTest::newRow("header over two lines")
        << QStringLiteral("类型 点\n{\n整数 x\n}") << point << QString();
    // The keyword needs no blank before the name, unlike a member's type word, where 整数x is
    // rejected.
    QTest::newRow("no blank after keyword")
        << QStringLiteral("类型点 {\n  整数 x\n}") << point << QString();
    QTest::newRow("member after brace and semicolon close")
        << QStringLiteral("类型 点 { 整数 x\n  整数 y\n};") << pointXY << QString();
    QTest::newRow("CR LF line ends")
        << QStringLiteral("类型 点 {\r\n    整数 x\r\n    整数 y\r\n}\r\n") << pointXY << QString();
    QTest::newRow("two blocks in order")
        << QStringLiteral("类型 甲 {\n文本 名字[20] = 无名\n}\n\n类型 乙 { 逻辑 开 = 真 }")
        << QStringLiteral("类 甲 {\n    属性 文本 名字[20] = 无名\n}\n\n"
                          "类 乙 {\n    属性 逻辑 开 = 真\n}\n\n")
        << QString();
    // The comment has to be cut before the line is tested for a closing brace; otherwise the block
    // would stay open and 线 would be taken for a member.
    QTest::newRow("closing line with comment")
        << QStringLiteral("类型 点 {\n整数 x\n} // 结束\n类型 线 {}")
        << point + QStringLiteral("类 线 {\n}\n\n") << QString();
    QTest::newRow("comment marker inside value")
        << QStringLiteral("类型 站 {\n文本 网址 = \"http://a.b\" // 主页\n}")
        << QStringLiteral("类 站 {\n    属性 文本 网址 = \"http://a.b\"\n}\n\n") << QString();

    QTest::newRow("rejected members, block goes on")
        << QStringLiteral("类型 点 {\n整数x\n双浮点 x\n数组[10] x\n整数 x[2][3]\n整数 x[3\n"
                          "整数 x\n}")
        << point << QStringLiteral("第 2 行：无法识别的成员行（应以 整数/文本/数组 等类型开头）");
    QTest::newRow("closing brace with text keeps block open")
        << QStringLiteral("类型 点 {\n整数 x\n} x\n整数 y\n}") << pointXY
        << QStringLiteral("第 3 行：无法识别的成员行（应以 整数/文本/数组 等类型开头）");
    // Blocks do not nest. The inner header is dropped as a bad member, so 整数 y lands in the outer
    // type and the single brace closes that one.
    QTest::newRow("nested header is a rejected member")
        << QStringLiteral("类型 点 {\n整数 x\n类型 内 {\n整数 y\n}") << pointXY
        << QStringLiteral("第 3 行：无法识别的成员行（应以 整数/文本/数组 等类型开头）");
    // The members read so far are still written out, with the closing brace supplied; the message
    // names the type instead of a line.
    QTest::newRow("file ends inside block") << QStringLiteral("类型 点 {\n整数 x\n整数 y\n")
                                            << pointXY << QStringLiteral("类型「点」未闭合「}」");
    QTest::newRow("file ends inside block after single-line member")
        << QStringLiteral("类型 点 { 整数 x") << point << QStringLiteral("类型「点」未闭合「}」");
    QTest::newRow("text outside block")
        << QStringLiteral("整数 全局\n类型 点 {整数 x}") << point
        << QStringLiteral("第 1 行：.zd 文件中仅允许以「类型」开头的类型块");
    // The nameless block is read up to its brace without output. Its member causes no second
    // complaint, and the next block converts normally.
    QTest::newRow("header without name skips its members")
        << QStringLiteral("类型 {\n整数 x\n}\n类型 点 {整数 x}") << point
        << QStringLiteral("第 1 行：缺少类型名称");
    QTest::newRow("name line numbered by its brace")
        << QStringLiteral("类型\n\n{ 整数 x }") << QString()
        << QStringLiteral("第 3 行：缺少类型名称");
    QTest::newRow("text after single-line close")
        << QStringLiteral("类型 点 {整数 x} 整数 y") << point
        << QStringLiteral("第 1 行：「类型」闭合「}」后不应再有内容");
    QTest::newRow("rejected single-line member")
        << QStringLiteral("类型 点 {整数}") << QStringLiteral("类 点 {\n}\n\n")
        << QStringLiteral("第 1 行：缺少成员名");
    // A header without its brace produces no class, and 整数 y after it is not reported separately.
    QTest::newRow("header never reaches brace")
        << QStringLiteral("类型 点 {整数 x}\n类型 半\n整数 y") << point
        << QStringLiteral("文件末尾有未完成的「类型」声明");
    QTest::newRow("first problem wins")
        << QStringLiteral("类型 点 {\n整数 x[3\n整数 x\n}\n杂项\n类型 尾") << point
        << QStringLiteral("第 2 行：成员 x 的 [] 未闭合");
}

void TestTypeDefConverter::convertFile()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, problem);
    QString message = QStringLiteral("stale");
    QCOMPARE(convertTypeDefinitionFile(input, &message), expected);
    QCOMPARE(message, problem);
}

// The input has both a rejected member and a missing closing brace, so a line problem and an
// end-of-file problem both arise with nowhere to store them.
void TestTypeDefConverter::noProblemPointerStillConverts()
{
    // The parse service calls without a message pointer; conversion must not depend on it.
    QCOMPARE(convertTypeDefinitionFile(QStringLiteral("类型 点 {\n整数x\n整数 x\n")),
             QStringLiteral("类 点 {\n    属性 整数 x\n}\n\n"));
}

// Runs without a GUI application object. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestTypeDefConverter)
#include "tst_typedefconverter.moc"
