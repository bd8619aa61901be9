/*
 * Drives the JSON tool dialog through its buttons and checks the two text panes, the status text,
 * the files and the clipboard. Formatting and escaping are also tested by calling the ZQ functions
 * directly, with Qt's own output or the original text as the measure. File choosers are answered
 * by a ScriptedPromptService: a test queues the paths first, and each click on load or save that
 * asks for one uses up the next.
 */
#include "jsontooldialog.h"
#include "jsontools.h"
#include "scriptedpromptservice.h"
#include "tooldialogtesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using ToolDialogTest::child;
using ToolDialogTest::click;
using ToolDialogTest::input;
using ToolDialogTest::output;
using ToolDialogTest::status;
using ZQTest::ScriptedPromptService;

namespace {

// operations() puts this into the result pane before each click. Without it a pane left alone
// could not be told from one that was cleared.
const QString kPrevious = QStringLiteral("先前的结果");

} // namespace

class TestJsonTool : public QObject
{
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void indentedLayoutAtFourIsQtsOwn_data();
    void indentedLayoutAtFourIsQtsOwn();
    void escapeThenUnescapeGivesTextBack_data();
    void escapeThenUnescapeGivesTextBack();
    void unescapeReadsEveryOtherCharacterAsItself();
    void loadReadsRegularFilesOnly();
    void saveWritesResult();
    void copyAndClear();
};

void TestJsonTool::operations_data()
{
    QTest::addColumn<QString>("operation"); // the button's text
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("result"); // kPrevious: the result pane is left alone
    QTest::addColumn<QString>("status");

    const QString invalid = QStringLiteral("验证失败: 无效的JSON格式");
    const QString empty = QStringLiteral("错误: 输入为空");

    // The keys come out sorted, a before b, whatever their order in the input.
    QTest::newRow("format at four") << "格式化"
                                    << R"({"b":1,"a":[true,null,"x"]})" << 4
                                    << "{\n    \"a\": [\n        true,\n        null,\n        "
                                       "\"x\"\n    ],\n    \"b\": 1\n}\n"
                                    << "格式化完成";
    // An indent of zero drops the leading blanks but keeps each line break, and an empty object
    // still takes two lines.
    QTest::newRow("format at zero") << "格式化"
                                    << R"({"a":{"b":[1,2]},"c":{}})" << 0
                                    << "{\n\"a\": {\n\"b\": [\n1,\n2\n]\n},\n\"c\": {\n}\n}\n"
                                    << "格式化完成";
    // The width counts per level: "k" lies two levels deep and gets 16 blanks.
    QTest::newRow("format at eight") << "格式化"
                                     << R"([{"k":[]}])" << 8
                                     << "[\n        {\n                \"k\": [\n                "
                                        "]\n        }\n]\n"
                                     << "格式化完成";
    QTest::newRow("format of surrounded text") << "格式化"
                                               << "  \n [1] \n"
                                               << 2 << "[\n  1\n]\n"
                                               << "格式化完成";
    // A lone number or string is valid JSON by the standard, but this tool accepts only an object
    // or an array at the top.
    QTest::newRow("format of a lone number") << "格式化"
                                             << "12" << 4 << kPrevious << invalid;
    QTest::newRow("format of a lone string") << "格式化"
                                             << "\"a\"" << 4 << kPrevious << invalid;
    QTest::newRow("format of blanks") << "格式化"
                                      << "   \n " << 4 << kPrevious << empty;
    // Blanks between tokens go while the one inside "a b" stays, and the keys are sorted here too.
    QTest::newRow("compress") << "压缩"
                              << "{ \"名\" : [1, 2.5, \"a b\"] ,\"a\":{}}" << 4
                              << R"({"a":{},"名":[1,2.5,"a b"]})"
                              << "压缩完成";
    QTest::newRow("compress of trailing text") << "压缩"
                                               << "{} x" << 4 << kPrevious << invalid;
    QTest::newRow("compress of blanks") << "压缩"
                                        << "  " << 4 << kPrevious << empty;
    QTest::newRow("validate") << "验证"
                              << " [1] " << 4 << "✓ JSON格式验证通过"
                              << "验证通过: JSON格式正确";
    QTest::newRow("validate of invalid") << "验证"
                                         << "{x}" << 4 << "✗ 错误: 无效的JSON格式"
                                         << "验证失败";
    QTest::newRow("validate of blanks") << "验证"
                                        << " " << 4 << kPrevious << empty;
    // Escaping works on plain text, where blanks count as content. Only input of length zero is
    // refused as empty, unlike for the JSON operations.
    QTest::newRow("escape keeps blanks") << "转义"
                                         << "  " << 4 << "  "
                                         << "转义完成";
    QTest::newRow("escape") << "转义"
                            << "a\"b\\c\n\t中" << 4 << "a\\\"b\\\\c\\n\\t中"
                            << "转义完成";
    QTest::newRow("escape of nothing") << "转义"
                                       << "" << 4 << kPrevious << empty;
    QTest::newRow("unescape") << "去转义"
                              << " \\\"x\\\" \\n"
                              << 4 << " \"x\" \n"
                              << "去转义完成";
    QTest::newRow("unescape of nothing") << "去转义"
                                         << "" << 4 << kPrevious << empty;
    // Capitals sort before small letters, so the order is B, a, b and, inside, C, d. The layout
    // uses four blanks although the box is set to 8.
    QTest::newRow("sort ignores the indent box")
        << "排序键"
        << R"( {"b":{"d":1,"C":2},"a":0,"B":[]} )" << 8
        << "{\n    \"B\": [\n    ],\n    \"a\": 0,\n    \"b\": {\n        \"C\": 2,\n        "
           "\"d\": 1\n    }\n}\n"
        << "按键排序完成";
    // Sorting invalid input reports the failure, as formatting does.
    QTest::newRow("sort of invalid") << "排序键"
                                     << "{\"a\":" << 4 << kPrevious << invalid;
    QTest::newRow("sort of blanks") << "排序键"
                                    << "\t" << 4 << kPrevious << empty;
}

void TestJsonTool::operations()
{
    QFETCH(QString, operation);
    QFETCH(QString, text);
    QFETCH(int, indent);
    QFETCH(QString, result);
    QFETCH(QString, status);

    JsonToolDialog dialog;
    // Qualified because the fetched column named status hides the imported function.
    QCOMPARE(ToolDialogTest::status(&dialog), QStringLiteral("就绪"));
    input(&dialog)->setPlainText(text);
    output(&dialog)->setPlainText(kPrevious);
    child<QSpinBox>(&dialog, "indentSpin")->setValue(indent);
    click(&dialog, operation);
    QCOMPARE(output(&dialog)->toPlainText(), result);
    QCOMPARE(ToolDialogTest::status(&dialog), status);
    // No operation may change the input pane, whether it succeeds or not.
    QCOMPARE(input(&dialog)->toPlainText(), text);
}

void TestJsonTool::indentedLayoutAtFourIsQtsOwn_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty containers") << QByteArray(R"({"a":{},"b":[],"c":[{}],"d":[[]]})");
    // The numbers cover the points where printing a value can go different ways: negative zero,
    // the switch to an exponent, and integers too large for a double, such as 9007199254740993,
    // which is 2^53 + 1.
    QTest::newRow("numbers") << QByteArray(
        "[0,-0,1,-17,2.5,1e300,1.0,0.1,1e-7,2e-5,0.0001,123456789012345678,9007199254740993,"
        "12345678901234567890,1e20,1e21,-9223372036854775808,4.5e15,3.14159265358979]");
    QTest::newRow("strings") << QByteArray(
        R"(["\u0001\u001f\u007f\b\f\n\r\t\"\\\/","€ 中文 \ud83d\ude00",""])");
    QTest::newRow("keys") << QByteArray(
        R"({"B":1,"a":true,"中":null,"Z":false,"\u00e9":"x","":0})");
    QTest::newRow("nesting") << QByteArray(R"([[[{"x":[1,{"y":{"z":[]}}]}]],{"k\"ey":"v\\al"}])");
}

// The expected text is produced by QJsonDocument at run time. Its indented form has a fixed width
// of four, so this is the one width that can be compared.
void TestJsonTool::indentedLayoutAtFourIsQtsOwn()
{
    QFETCH(QByteArray, json);
    const QByteArray qt = QJsonDocument::fromJson(json).toJson(QJsonDocument::Indented);
    // A row with broken JSON would give a null document and empty text; this check catches that
    // before the comparison.
    QVERIFY(!qt.isEmpty());
    const ZQ::JsonToolResult ours = ZQ::formatJson(QString::fromUtf8(json), 4);
    QVERIFY(ours.ok);
    QCOMPARE(ours.text, QString::fromUtf8(qt));
}

void TestJsonTool::escapeThenUnescapeGivesTextBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("backspace") << QStringLiteral("a\bb");
    QTest::newRow("tab") << QStringLiteral("\t");
    QTest::newRow("line feed") << QStringLiteral("一\n二\n");
    QTest::newRow("form feed") << QStringLiteral("\f");
    QTest::newRow("carriage return") << QStringLiteral("x\r\ny");
    QTest::newRow("double quote") << QStringLiteral("\"引号\"");
    QTest::newRow("backslashes") << QStringLiteral("\\\\a\\");
    // The backslashes here are already part of the text. They must be escaped themselves, or
    // unescaping would turn the first two characters into a line break.
    QTest::newRow("escape-like text") << QStringLiteral("\\n is not a line break \\u0041");
    QTest::newRow("CJK and astral") << QStringLiteral("中文 😀 テスト");
    QTest::newRow("other controls") << QStringLiteral("\x01\x1f\x7f");
}

void TestJsonTool::escapeThenUnescapeGivesTextBack()
{
    QFETCH(QString, text);
    const QString escaped = ZQ::escapeJsonText(text);
    // Line feed, tab and carriage return must not remain in their raw form. Other control
    // characters may, as long as the round trip gives them back.
    for (const QChar c : escaped) {
        QVERIFY2(c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char('\r'),
                 qPrintable(escaped));
    }
    QCOMPARE(ZQ::unescapeJsonText(escaped), text);
}

void TestJsonTool::unescapeReadsEveryOtherCharacterAsItself()
{
    QCOMPARE(ZQ::unescapeJsonText(QStringLiteral("\\u0041\\/\\q\\中")),
             QStringLiteral("u0041/q中"));
    // A backslash at the very end has nothing to escape and disappears. With three of them, the
    // first two give one and the third is dropped.
    QCOMPARE(ZQ::unescapeJsonText(QStringLiteral("abc\\")), QStringLiteral("abc"));
    QCOMPARE(ZQ::unescapeJsonText(QStringLiteral("\\\\\\")), QStringLiteral("\\"));
}

void TestJsonTool::loadReadsRegularFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("数据.json"));
    {
        // The block closes the file, so its bytes are on disk before the dialog loads it.
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\r\n  \"名\": 1\r\n}\r\n");
    }
    ToolDialogTest::RefusedFiles refused;
    if (!ToolDialogTest::makeRefusedFiles(dir.path(), &refused))
        QSKIP("no FIFOs on this system");

    JsonToolDialog dialog;
    ScriptedPromptService prompts;
    // Answers are used in this order, so the clicks below must follow the same sequence: good
    // file, FIFO, oversized file, missing file, cancel.
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, good);
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, refused.fifo);
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, refused.huge);
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, dir.filePath("missing.json"));
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, QString()); // cancelled

    click(&dialog, QStringLiteral("加载文件"));
    // The file's CRLF line ends arrive as plain line feeds.
    QCOMPARE(input(&dialog)->toPlainText(), QStringLiteral("{\n  \"名\": 1\n}\n"));
    QCOMPARE(status(&dialog), QStringLiteral("已加载: ") + good);
    const ScriptedPromptService::Question asked = prompts.questions().first();
    QCOMPARE(asked.title, QStringLiteral("打开JSON文件"));
    QCOMPARE(asked.initial, QString());
    QCOMPARE(asked.filter, QStringLiteral("JSON文件 (*.json);;所有文件 (*.*)"));

    // A FIFO would block the GUI thread on open or read; the test would hang here.
    click(&dialog, QStringLiteral("加载文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件：不是普通文件"));
    click(&dialog, QStringLiteral("加载文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件：文件过大（上限 48 MiB）"));
    click(&dialog, QStringLiteral("加载文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件"));
    click(&dialog, QStringLiteral("加载文件"));
    // After the cancelled chooser the text is the same as for the missing file just before.
    QCOMPARE(status(&dialog), QStringLiteral("无法打开文件"));
    // None of the four attempts after the first has touched the text loaded at the start.
    QCOMPARE(input(&dialog)->toPlainText(), QStringLiteral("{\n  \"名\": 1\n}\n"));
}

void TestJsonTool::saveWritesResult()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    JsonToolDialog dialog;
    ScriptedPromptService prompts;

    click(&dialog, QStringLiteral("保存文件")); // nothing to save: no chooser
    QCOMPARE(status(&dialog), QStringLiteral("没有可保存的内容"));
    QCOMPARE(prompts.questions().size(), 0);

    input(&dialog)->setPlainText(QStringLiteral("{\"名\":[1]}"));
    click(&dialog, QStringLiteral("压缩"));
    const QString path = dir.filePath(QStringLiteral("out.json"));
    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, path);
    click(&dialog, QStringLiteral("保存文件"));
    QCOMPARE(prompts.questions().last().title, QStringLiteral("保存JSON文件"));
    QCOMPARE(prompts.questions().last().filter, QStringLiteral("JSON文件 (*.json)"));
    QCOMPARE(status(&dialog), QStringLiteral("已保存: ") + path);
    // The file holds exactly the result as UTF-8, with no line break added at the end.
    QCOMPARE(ToolDialogTest::fileBytes(path), QByteArray("{\"名\":[1]}"));

    // The parent folders do not exist, and saving must report that instead of creating them.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/out.json"));
    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, unwritable);
    click(&dialog, QStringLiteral("保存文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法保存文件"));

    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, QString());
    click(&dialog, QStringLiteral("保存文件"));
    QCOMPARE(status(&dialog), QStringLiteral("无法保存文件"));
}

void TestJsonTool::copyAndClear()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Known text in the clipboard shows whether the first click, made with an empty result, leaves
    // it alone.
    clipboard->setText(QStringLiteral("原来的剪贴板"));
    JsonToolDialog dialog;
    click(&dialog, QStringLiteral("复制结果"));
    QCOMPARE(clipboard->text(), QStringLiteral("原来的剪贴板"));
    // Copying nothing is passed over silently; the status stays at its initial text.
    QCOMPARE(status(&dialog), QStringLiteral("就绪"));

    input(&dialog)->setPlainText(QStringLiteral("[1, 2]"));
    click(&dialog, QStringLiteral("压缩"));
    click(&dialog, QStringLiteral("复制结果"));
    QCOMPARE(clipboard->text(), QStringLiteral("[1,2]"));
    QCOMPARE(status(&dialog), QStringLiteral("已复制到剪贴板"));

    // Clearing empties both panes, not just the result.
    click(&dialog, QStringLiteral("清空"));
    QCOMPARE(input(&dialog)->toPlainText(), QString());
    QCOMPARE(output(&dialog)->toPlainText(), QString());
    QCOMPARE(status(&dialog), QStringLiteral("已清空"));
}

QTEST_MAIN(TestJsonTool)
#include "tst_json_tool.moc"
