#include "scriptedpromptservice.h"
#include "stringconversions.h"
#include "stringtooldialog.h"
#include "tooldialogtesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using ToolDialogTest::child;
using ToolDialogTest::click;
using ToolDialogTest::input;
using ToolDialogTest::output;
using ToolDialogTest::status;
using ZQ::StringConversion;
using ZQTest::ScriptedPromptService;

Q_DECLARE_METATYPE(ZQ::StringConversion)

class TestStringTool : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void statistics_data();
    void statistics();
    void buttonsConvertIntoOutputPane_data();
    void buttonsConvertIntoOutputPane();
    void loadCountsAndRefusesSpecialFiles();
    void saveCopyAndClear();
};

void TestStringTool::conversions_data()
{
    QTest::addColumn<StringConversion>("conversion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upper") << StringConversion::Upper << "straße ǆ a1"
                           << "STRASSE Ǆ A1";
    QTest::newRow("lower") << StringConversion::Lower << "ÀB中C"
                           << "àb中c";

    QTest::newRow("camel, three separators") << StringConversion::Camel << "hello world_foo-bar"
                                             << "helloWorldFooBar";
    QTest::newRow("camel, capitals lowered") << StringConversion::Camel << "Hello World"
                                             << "helloWorld";
    QTest::newRow("camel, leading separator") << StringConversion::Camel << "_private"
                                              << "Private";
    QTest::newRow("camel, acronym") << StringConversion::Camel << "XML parser"
                                    << "xmlParser";
    QTest::newRow("camel, tabs and line breaks are letters")
        << StringConversion::Camel << "a\tB\nc d"
        << "a\tb\ncD";

    QTest::newRow("snake") << StringConversion::Snake << "HelloWorld"
                           << "hello_world";
    QTest::newRow("snake, blank and capital each bring one")
        << StringConversion::Snake << "Hello World"
        << "hello__world";
    QTest::newRow("snake, dash") << StringConversion::Snake << "myVar-name"
                                 << "my_var_name";
    QTest::newRow("snake, underscore stays") << StringConversion::Snake << "a_b"
                                             << "a_b";
    QTest::newRow("kebab") << StringConversion::Kebab << "HelloWorld"
                           << "hello-world";
    QTest::newRow("kebab, underscores") << StringConversion::Kebab << "snake_case text"
                                        << "snake-case-text";

    QTest::newRow("reverse by code unit") << StringConversion::Reverse << "ab中"
                                          << "中ba";
    QTest::newRow("trim") << StringConversion::Trim << "\n\t 中 a \r\n"
                          << "中 a";
    QTest::newRow("remove blanks and tabs") << StringConversion::RemoveSpaces << " a b\tc\nd\u3000"
                                            << "abc\nd\u3000";

    QTest::newRow("base64 of nothing") << StringConversion::Base64Encode << ""
                                       << "";
    QTest::newRow("base64") << StringConversion::Base64Encode << "abc"
                            << "YWJj";
    QTest::newRow("base64 of UTF-8") << StringConversion::Base64Encode << "中"
                                     << "5Lit";
    QTest::newRow("base64 fill") << StringConversion::Base64Encode << "ab"
                                 << "YWI=";
    QTest::newRow("base64 decode") << StringConversion::Base64Decode << "5Lit"
                                   << "中";
    QTest::newRow("base64 decode skips stray characters")
        << StringConversion::Base64Decode << "YW J\nj!"
        << "abc";
    QTest::newRow("base64 decode without fill") << StringConversion::Base64Decode << "YWI"
                                                << "ab";
    QTest::newRow("base64 decode stops at a zero byte") << StringConversion::Base64Decode << "YQBi"
                                                        << "a";

    QTest::newRow("url encode") << StringConversion::UrlEncode << "a b中-._~/+"
                                << "a%20b%E4%B8%AD-._~%2F%2B";
    QTest::newRow("url decode") << StringConversion::UrlDecode << "%E4%B8%AD"
                                << "中";
    QTest::newRow("url decode, lower-case digits") << StringConversion::UrlDecode << "%e4%b8%ad"
                                                   << "中";
    QTest::newRow("url decode, plus and short escape") << StringConversion::UrlDecode << "a+b%2"
                                                       << "a b%2";
    QTest::newRow("url decode, no hex digits") << StringConversion::UrlDecode << "%zz"
                                               << "%zz";
    QTest::newRow("url decode, percent at the end") << StringConversion::UrlDecode << "100%"
                                                    << "100%";
    QTest::newRow("url decode, raw text kept") << StringConversion::UrlDecode << "中%20文"
                                               << "中 文";
    QTest::newRow("url decode stops at a zero byte") << StringConversion::UrlDecode << "a%00b"
                                                     << "a";

    QTest::newRow("html encode") << StringConversion::HtmlEncode << "<a href=\"x\">'&'</a>"
                                 << "&lt;a href=&quot;x&quot;&gt;&#x27;&amp;&#x27;&lt;/a&gt;";
    QTest::newRow("html decode, one pass") << StringConversion::HtmlDecode << "&amp;lt;"
                                           << "&lt;";
    QTest::newRow("html decode, apostrophes") << StringConversion::HtmlDecode << "&#39;&#x27;"
                                              << "''";
    QTest::newRow("html decode, case-sensitive") << StringConversion::HtmlDecode << "&LT;&quot;"
                                                 << "&LT;\"";
    QTest::newRow("html decode, other entities stay")
        << StringConversion::HtmlDecode << "&nbsp;&#60;"
        << "&nbsp;&#60;";

    QTest::newRow("unicode encode") << StringConversion::UnicodeEncode << "A中"
                                    << "\\u0041\\u4e2d";
    QTest::newRow("unicode encode, surrogates") << StringConversion::UnicodeEncode << "😀"
                                                << "\\ud83d\\ude00";
    QTest::newRow("unicode decode") << StringConversion::UnicodeDecode << "\\u0041\\u4E2Dx"
                                    << "A中x";
    QTest::newRow("unicode decode, surrogates")
        << StringConversion::UnicodeDecode << "\\ud83d\\ude00"
        << "😀";
    QTest::newRow("unicode decode, too short at the end")
        << StringConversion::UnicodeDecode << "a\\u41"
        << "a\\u41";
    QTest::newRow("unicode decode, not hex") << StringConversion::UnicodeDecode << "\\uZZZZ\\u12g4"
                                             << "\\uZZZZ\\u12g4";
    QTest::newRow("unicode decode, no sign or prefix")
        << StringConversion::UnicodeDecode << "\\u+123\\u0x41"
        << "\\u+123\\u0x41";
    QTest::newRow("unicode decode, backslash before an escape")
        << StringConversion::UnicodeDecode << "\\\\u0041"
        << "\\A";
}

void TestStringTool::conversions()
{
    QFETCH(StringConversion, conversion);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ZQ::convertString(conversion, text), expected);
}

void TestStringTool::statistics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << ""
                           << "字符数: 0 | 行数: 0 | 单词数: 0";
    QTest::newRow("two lines") << "a\nb"
                               << "字符数: 3 | 行数: 2 | 单词数: 2";
    QTest::newRow("trailing line break") << "a\n"
                                         << "字符数: 2 | 行数: 2 | 单词数: 1";
    QTest::newRow("a sentence without blanks") << "这是一个句子。"
                                               << "字符数: 7 | 行数: 1 | 单词数: 1";
    QTest::newRow("runs of white space") << "  two \t words\n\n"
                                         << "字符数: 15 | 行数: 3 | 单词数: 2";
}

void TestStringTool::statistics()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(ZQ::statisticsText(ZQ::textStatistics(text)), line);

    StringToolDialog dialog;
    input(&dialog)->setPlainText(text);
    click(&dialog, QStringLiteral("统计信息"));
    QCOMPARE(status(&dialog), line);
}

void TestStringTool::buttonsConvertIntoOutputPane_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // Every button on one input, so that a button wired to the wrong conversion shows.
    const struct
    {
        const char *button;
        const char *expected;
    } rows[] = {
        {"转大写", " MYVAR-X&<中> "},
        {"转小写", " myvar-x&<中> "},
        {"转驼峰", "MyvarX&<中>"},
        {"转蛇形", "_my_var_x&<中>_"},
        {"转短横", "-my-var-x&<中>-"},
        {"反转", " >中<&x-raVym "},
        {"去空白", "myVar-x&<中>"},
        {"去空格", "myVar-x&<中>"},
        {"Base64编码", "IG15VmFyLXgmPOS4rT4g"},
        {"Base64解码", "\ufffd%Z\ufffd"}, // "myVarx": four bytes, two of them no UTF-8
        {"URL编码", "%20myVar-x%26%3C%E4%B8%AD%3E%20"},
        {"URL解码", " myVar-x&<中> "},
        {"HTML编码", " myVar-x&amp;&lt;中&gt; "},
        {"HTML解码", " myVar-x&<中> "},
        {"Unicode编码",
         "\\u0020\\u006d\\u0079\\u0056\\u0061\\u0072\\u002d\\u0078\\u0026\\u003c\\u4e2d"
         "\\u003e\\u0020"},
        {"Unicode解码", " myVar-x&<中> "},
    };
    for (const auto &row : rows)
        QTest::newRow(row.button) << QString::fromUtf8(row.button)
                                  << QString::fromUtf8(row.expected);
}

void TestStringTool::buttonsConvertIntoOutputPane()
{
    QFETCH(QString, button);
    QFETCH(QString, expected);
    const QString text = QStringLiteral(" myVar-x&<中> ");
    StringToolDialog dialog;
    input(&dialog)->setPlainText(text);
    output(&dialog)->setPlainText(QStringLiteral("旧"));
    click(&dialog, button);
    QCOMPARE(output(&dialog)->toPlainText(), expected);
    QCOMPARE(input(&dialog)->toPlainText(), text);
    QCOMPARE(status(&dialog), QStringLiteral("字符数: 0 | 行数: 0")); // not touched
}

void TestStringTool::loadCountsAndRefusesSpecialFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("文本.txt"));
    {
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("一 二\r\n三\0后面", 19));
    }
    ToolDialogTest::RefusedFiles refused;
    if (!ToolDialogTest::makeRefusedFiles(dir.path(), &refused))
        QSKIP("no FIFOs on this system");

    StringToolDialog dialog;
    ScriptedPromptService prompts;
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, good);
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, refused.fifo);
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, refused.huge);
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, QString());

    click(&dialog, QStringLiteral("加载文件"));
    QCOMPARE(prompts.questions().first().title, QStringLiteral("打开文件"));
    QCOMPARE(prompts.questions().first().filter,
             QStringLiteral("文本文件 (*.txt);;所有文件 (*.*)"));
    QCOMPARE(input(&dialog)->toPlainText(), QStringLiteral("一 二\n三"));
    QCOMPARE(status(&dialog), QStringLiteral("字符数: 5 | 行数: 2 | 单词数: 3"));

    click(&dialog, QStringLiteral("加载文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件：不是普通文件"));
    click(&dialog, QStringLiteral("加载文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件：文件过大（上限 48 MiB）"));
    click(&dialog, QStringLiteral("加载文件")); // cancelled
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件：文件过大（上限 48 MiB）"));
    QCOMPARE(input(&dialog)->toPlainText(), QStringLiteral("一 二\n三"));
}

void TestStringTool::saveCopyAndClear()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("原来的"));
    StringToolDialog dialog;
    ScriptedPromptService prompts;

    click(&dialog, QStringLiteral("保存文件"));
    QCOMPARE(status(&dialog), QStringLiteral("没有可保存的内容"));
    QCOMPARE(prompts.questions().size(), 0);
    click(&dialog, QStringLiteral("复制结果"));
    QCOMPARE(clipboard->text(), QStringLiteral("原来的"));
    QCOMPARE(status(&dialog), QStringLiteral("没有可保存的内容"));

    input(&dialog)->setPlainText(QStringLiteral("中\n文"));
    click(&dialog, QStringLiteral("反转"));
    const QString path = dir.filePath(QStringLiteral("结果.txt"));
    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, path);
    click(&dialog, QStringLiteral("保存文件"));
    QCOMPARE(prompts.questions().last().title, QStringLiteral("保存文件"));
    QCOMPARE(prompts.questions().last().filter, QStringLiteral("文本文件 (*.txt)"));
    QCOMPARE(status(&dialog), QStringLiteral("已保存: ") + path);
    QCOMPARE(ToolDialogTest::fileBytes(path), QStringLiteral("文\n中").toUtf8());

    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, dir.filePath("none/结果.txt"));
    click(&dialog, QStringLiteral("保存文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法保存文件"));

    click(&dialog, QStringLiteral("复制结果"));
    QCOMPARE(clipboard->text(), QStringLiteral("文\n中"));
    QCOMPARE(status(&dialog), QStringLiteral("已复制到剪贴板"));

    click(&dialog, QStringLiteral("清空全部"));
    QCOMPARE(input(&dialog)->toPlainText(), QString());
    QCOMPARE(output(&dialog)->toPlainText(), QString());
    QCOMPARE(status(&dialog), QStringLiteral("已清空"));
}

QTEST_MAIN(TestStringTool)
#include "tst_string_tool.moc"
