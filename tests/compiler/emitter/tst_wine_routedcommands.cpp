/*
 * Turns a table of Z++ calls into C++ through the translator, builds them into a driver together
 * with the runtime sources they need, and reports each check of that driver as a test row.
 * Translation, build and rows share the one driver member and depend on their order:
 * initTestCase() sets the generated text and builds, and then cases_data() asks the same driver
 * for its rows. A new command needs a row in the table and, if its function lives in a source not
 * yet listed, an entry in the driver's list.
 */
#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Commands that have a second spelling, or came without a runtime function, under wine: the
// Z++ calls as the translator writes them, grouped by the catalogue's categories, give the
// results of their first spelling; the functions written for them check their own edges.
class TestWineRoutedCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before any data function and runs no further test when it fails, so
    // cases_data() can count on a driver that has been built.
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Template for an expected wide string literal: with 整数 it becomes L"整数". arg() returns a
        // new string, so the template itself stays unchanged from row to row.
        const QString text = QStringLiteral("L\"%1\"");
        QString problems;
        // Each row gives a name, a Z++ call and the expected result as C++ source, which is why
        // texts carry their own L and quotes. Positions count from 0: in "abcabc" the text "ca" is
        // found at 2, and a search for "abc" from 1 passes over the match at 0 and gives 3. Not
        // found is -1, also for a start beyond the end. The 数组合并 row has a fourth field, an
        // expression with %1 for the call: the array is joined with ", " and compared as the text
        // "1, 2, 3".
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {
                // 基础命令 and 类型转换
                {QStringLiteral("basic: type of an integer"), QStringLiteral("取类型(5)"),
                 text.arg(QStringLiteral("整数"))},
                {QStringLiteral("basic: type of a text"), QStringLiteral("取类型(\"a\")"),
                 text.arg(QStringLiteral("文本"))},
                {QStringLiteral("basic: empty text is empty"), QStringLiteral("是否为空(\"\")"),
                 QStringLiteral("true")},
                // 文本函数
                {QStringLiteral("text: replace drops the comma"),
                 QStringLiteral("文本替换(\"你好，世界\", \"，\", \"\")"),
                 text.arg(QStringLiteral("你好世界"))},
                {QStringLiteral("text: 取子文本"), QStringLiteral("取子文本(\"abcdef\", 2, 3)"),
                 QStringLiteral("L\"cde\"")},
                {QStringLiteral("text: 取中间 agrees"), QStringLiteral("取中间(\"abcdef\", 2, 3)"),
                 QStringLiteral("L\"cde\"")},
                {QStringLiteral("text: 文本查找"), QStringLiteral("文本查找(\"abcabc\", \"ca\")"),
                 QStringLiteral("2")},
                {QStringLiteral("text: 查找文本 agrees"),
                 QStringLiteral("查找文本(\"abcabc\", \"ca\")"), QStringLiteral("2")},
                // The default arguments make every call a call of four.
                {QStringLiteral("text: 查找文本 from a start"),
                 QStringLiteral("查找文本(\"abcabc\", \"abc\", 1)"), QStringLiteral("3")},
                {QStringLiteral("text: 查找文本 without regard to case"),
                 QStringLiteral("查找文本(\"xABC\", \"abc\", 0, 假)"), QStringLiteral("1")},
                {QStringLiteral("text: 查找文本 from beyond the end"),
                 QStringLiteral("查找文本(\"abc\", \"c\", 9)"), QStringLiteral("-1")},
                {QStringLiteral("text: 去首尾空"), QStringLiteral("去首尾空(\"  a b \")"),
                 QStringLiteral("L\"a b\"")},
                {QStringLiteral("text: 取开头文本"), QStringLiteral("取开头文本(\"abc\", 2)"),
                 QStringLiteral("L\"ab\"")},
                // 数学函数 and 位运算函数
                {QStringLiteral("math: 求幂"), QStringLiteral("求幂(2, 10)"),
                 QStringLiteral("1024.0")},
                {QStringLiteral("math: 最大值"), QStringLiteral("最大值(3, 9)"),
                 QStringLiteral("9")},
                {QStringLiteral("bits: 位左移"), QStringLiteral("位左移(1, 4)"),
                 QStringLiteral("16")},
                {QStringLiteral("bits: 位右移"), QStringLiteral("位右移(256, 4)"),
                 QStringLiteral("16")},
                // 数组操作
                {QStringLiteral("arrays: 数组合并"), QStringLiteral("数组合并([1, 2], [3])"),
                 QStringLiteral("L\"1, 2, 3\""), QStringLiteral("ZQ_ArrayJoin(%1, L\", \")")},
                {QStringLiteral("arrays: 求和"), QStringLiteral("求和([1, 2, 3])"),
                 QStringLiteral("6.0")},
                {QStringLiteral("types: 到逻辑 of 0"), QStringLiteral("到逻辑(0)"),
                 QStringLiteral("false")},
                {QStringLiteral("types: 到逻辑 of a text"), QStringLiteral("到逻辑(\"假\")"),
                 QStringLiteral("true")},
                {QStringLiteral("encoding: Base64编码"), QStringLiteral("Base64编码(\"你好\")"),
                 QStringLiteral("L\"5L2g5aW9\"")},
                {QStringLiteral("encoding: Base64解码"), QStringLiteral("Base64解码(\"5L2g5aW9\")"),
                 QStringLiteral("L\"\\u4F60\\u597D\"")},
                // 文件操作
                // The runtime's joint is "/", which Windows takes beside "\\".
                {QStringLiteral("files: 组合路径 adds one separator"),
                 QStringLiteral("组合路径(\"C:\\\\a\", \"b.txt\")"),
                 QStringLiteral("L\"C:\\\\a/b.txt\"")},
                {QStringLiteral("files: 组合路径 keeps one separator"),
                 QStringLiteral("组合路径(\"C:\\\\a\\\\\", \"b.txt\")"),
                 QStringLiteral("L\"C:\\\\a\\\\b.txt\"")},
                // 字节集操作
                {QStringLiteral("bytes: 取字节集长度 of 创建字节集"),
                 QStringLiteral("取字节集长度(创建字节集(4))"), QStringLiteral("4")},
                {QStringLiteral("bytes: 取字节"), QStringLiteral("取字节(创建字节集(2, 7), 1)"),
                 QStringLiteral("7")},
                // 加密解密
                {QStringLiteral("digests: MD5加密 agrees with MD5"),
                 QStringLiteral("MD5加密(\"abc\")"),
                 QStringLiteral("L\"900150983cd24fb0d6963f7d28e17f72\"")},
            },
            &problems));
        // Looked at before the build, so that a call the translator could not handle is reported
        // as such and not as a compile error in the generated text.
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    // The rows come from the driver and not from the table above, so the checks written in
    // routedcommands.cpp itself can appear beside the translated ones.
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    // The list is wide because the translated calls reach into many areas: conversions, texts,
    // maths, arrays, paths, digests, encodings and byte arrays. The sources also have to satisfy
    // each other's references, so an entry that no row seems to use may still be needed for the
    // driver to link.
    RuntimeDriver::Driver driver {QStringLiteral("routedcommands"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/routedcommands.cpp"),
                                  {QStringLiteral("constants.cpp"),
                                   QStringLiteral("console.cpp"),
                                   QStringLiteral("console_input.cpp"),
                                   QStringLiteral("vtb_stubs.cpp"),
                                   QStringLiteral("control_text_read.cpp"),
                                   QStringLiteral("control_text_set.cpp"),
                                   QStringLiteral("value_conversions.cpp"),
                                   QStringLiteral("strings.cpp"),
                                   QStringLiteral("math.cpp"),
                                   QStringLiteral("datetime.cpp"),
                                   QStringLiteral("datetime_text.cpp"),
                                   QStringLiteral("files.cpp"),
                                   QStringLiteral("files_json.cpp"),
                                   QStringLiteral("files_manage.cpp"),
                                   QStringLiteral("files_paths.cpp"),
                                   QStringLiteral("files_ini.cpp"),
                                   QStringLiteral("random_keys.cpp"),
                                   QStringLiteral("arrays_address.cpp"),
                                   QStringLiteral("arrays_multi.cpp"),
                                   QStringLiteral("arrays.cpp"),
                                   QStringLiteral("arrays_search.cpp"),
                                   QStringLiteral("arrays_stats.cpp"),
                                   QStringLiteral("arrays_text.cpp"),
                                   QStringLiteral("strings_more.cpp"),
                                   QStringLiteral("hashes.cpp"),
                                   QStringLiteral("hashes_hmac.cpp"),
                                   QStringLiteral("hashes_encodings.cpp"),
                                   QStringLiteral("hashes_ciphers.cpp"),
                                   QStringLiteral("hashes_files.cpp"),
                                   QStringLiteral("byte_arrays.cpp"),
                                   QStringLiteral("byte_arrays_text.cpp"),
                                   QStringLiteral("byte_arrays_numbers.cpp")}};
};

// No GUI application is created, so the test itself needs no display. The class has Q_OBJECT
// inside a .cpp file, which is why the moc output is included after it.
QTEST_GUILESS_MAIN(TestWineRoutedCommands)
#include "tst_wine_routedcommands.moc"
