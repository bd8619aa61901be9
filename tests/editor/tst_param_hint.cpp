/*
 * Checks the hint that shows a command's parameters while its call is being typed, and the small
 * functions that build its text. Most hint tests append an unfinished call to a Host's document,
 * have it parsed and compare the label's HTML exactly. The commands come from three sources:
 * functions defined in the document, a built-in table, and the library registry, to which one test
 * adds entries. Other tests cover where the label appears, how often the editor announces a
 * command, and how descriptors, return types and signatures are turned into text.
 */
#include "autocompleter.h"
#include "editortestsupport.h"
#include "paramhints.h"
#include "stdlibloader.h"

#include <QLabel>
#include <QSignalSpy>

using EditorTest::Host;

namespace {

// Opens the markup of the parameter the caret is on; green below marks an optional one that is not
// current. The hints are compared as whole strings, so even the kind of quotes has to match.
const QString blue = QStringLiteral("<b style='color:#569CD6'>");
const QString green = QStringLiteral("<span style=\"color:#73C991\">");

// User functions for the scans: 外 with three parameters, 内 with two.
const QString functions = QStringLiteral("函数 外(整数 a, 整数 b, 整数 c) {\n}\n"
                                         "函数 内(整数 x, 整数 y) {\n}\n");

// Types the line at the end of the document and returns the hint for a caret behind it, or an
// empty string if the label is hidden. The parse comes before the hint is updated, since user
// functions are looked up in the outline it builds.
QString hintAfter(Host &host, const QString &line)
{
    QTextCursor cursor(host.editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line);
    host.call("parseCurrentDocument");
    host.caretToEnd();
    host.call("updateParamHint");
    return host.editor->paramHintLabel->isVisible() ? host.editor->paramHintLabel->text()
                                                    : QString();
}

// A support-library method of a class and a free command, known to the registry only. Added
// after the first editor exists: its completion engine loads the registry.
void addLibraryCommands()
{
    // A support-library method of a class and a free command, known to the registry only.
    StdlibLoader::instance().update([](StdlibRegistry &registry) {
        // The two entries differ on purpose: the method has a class in its name, a syntax line and
        // bare parameter words, while the command has typed parameters and no syntax. Nothing
        // takes them out of the shared registry again, so later tests in the same run still find
        // them.
        StdlibCommandInfo method;
        method.name = QStringLiteral("网页类.发送");
        method.syntax = QStringLiteral("发送(文本 地址, [整数 超时 = 5])");
        method.parameters = QStringList {"地址", "超时"};
        method.returnType = QStringLiteral("文本");
        registry.insertCommand(method);
        StdlibCommandInfo command;
        command.name = QStringLiteral("库命令");
        command.parameters = QStringList {"整数 数量", "[文本 说明]"};
        command.returnType = QStringLiteral("<整数>");
        registry.insertCommand(command);
        return true;
    });
}

} // namespace

class TestParamHint : public QObject
{
    Q_OBJECT

private slots:
    void openCall_data();
    void openCall();
    void tableHint();
    void userFunctions_data();
    void userFunctions();
    void registrySources();
    void announcesOncePerCommand();
    void placement();
    void displayText_data();
    void displayText();
    void returnType_data();
    void returnType();
    void splitSignature_data();
    void splitSignature();
};

void TestParamHint::openCall_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("hint"); // empty: hidden
    const QString a = QStringLiteral("整数 a");
    const QString b = QStringLiteral("整数 b");
    const QString c = QStringLiteral("整数 c");
    // Builds the expected hint of 外 with one parameter highlighted, counted from 0. An index
    // outside 0 to 2 highlights none, which is what a fourth argument should show.
    const auto outer = [&](int current) {
        QStringList parts {a, b, c};
        if (current >= 0 && current < 3)
            parts[current] = blue + parts[current] + QStringLiteral("</b>");
        return QStringLiteral("外(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    };
    QTest::newRow("first argument") << "外(" << outer(0);
    // The commas of the open call alone count: one after a and one after the closed inner call,
    // which makes c the argument with index 2.
    QTest::newRow("closed inner call skipped") << "外(a, 内(b), c" << outer(2);
    QTest::newRow("inner call") << "外(a, 内(b, "
                                << QStringLiteral("内(整数 x, ") + blue + "整数 y</b>)";
    QTest::newRow("full-width") << "外（a，内（b），c" << outer(2);
    QTest::newRow("comma in a string") << "外(\"a,b\", " << outer(1);
    QTest::newRow("parenthesis in single quotes") << "外('(', " << outer(1);
    // The escaped quote does not end the string, so the comma before b belongs to it; only the
    // last comma separates arguments, giving index 1.
    QTest::newRow("escaped quote") << "外(\"a\\\",b\", " << outer(1);
    QTest::newRow("single quote inside double") << "外(\"'\", " << outer(1);
    QTest::newRow("beyond the parameters") << "外(1, 2, 3, " << outer(3);
    QTest::newRow("space before the parenthesis") << "外 (" << outer(0);
    QTest::newRow("object prefix dropped") << "对象.外(" << outer(0);
    // While a string is still open, the caret is inside text and no hint is shown.
    QTest::newRow("unclosed string") << "外(\"a, b"
                                     << "";
    QTest::newRow("parenthesis first") << "("
                                       << "";
    QTest::newRow("only blanks before") << "  ("
                                        << "";
    QTest::newRow("after an operator") << "x + ("
                                       << "";
    QTest::newRow("no open call") << "外(1)"
                                  << "";
    // The scan does not go beyond the caret's own line, so a call opened on the line above gives
    // no hint.
    QTest::newRow("call on the line above") << "外(\n1, "
                                            << "";
    QTest::newRow("unknown name") << "无此命令("
                                  << "";
    // A table command without parameters hides the hint, whereas a user function without any shows
    // its empty parentheses; see the first row of userFunctions_data.
    QTest::newRow("empty table entry") << "取当前时间("
                                       << "";
}

void TestParamHint::openCall()
{
    QFETCH(QString, line);
    QFETCH(QString, hint);
    Host host(functions);
    QCOMPARE(hintAfter(host, line), hint);
}

void TestParamHint::tableHint()
{
    Host host;
    const QString hint = hintAfter(host, QStringLiteral("输出("));
    // Only the beginning is compared, so whatever follows the parameter list in the label does not
    // matter here.
    QVERIFY2(hint.startsWith(QStringLiteral("输出(") + blue + "通用 内容</b>, " + green
                             + "[逻辑 换行]</span>)"),
             qPrintable(hint));
    // A user function of a table name shows the table's list.
    Host own(QStringLiteral("函数 输出(整数 q) {\n}\n"));
    // The table wins over the document: the hint lists 通用 内容 and not the 整数 q of the definition.
    QVERIFY(hintAfter(own, QStringLiteral("输出(")).contains(QStringLiteral("通用 内容")));
}

void TestParamHint::userFunctions_data()
{
    QTest::addColumn<QString>("definitions");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no parameters") << "函数 无参() {\n}\n"
                                   << "无参("
                                   << "无参()";
    QTest::newRow("identical definitions give one line")
        << "函数 f(整数 a) {\n}\n函数 f(整数 a) {\n}\n"
        << "f("
        << "f(" + blue + "整数 a</b>)";
    QTest::newRow("first argument picks one parameter")
        << "函数 f(整数 a) {\n}\n函数 f(整数 a, 整数 b, 整数 c) {\n}\n"
        << "f("
        << "f(" + blue + "整数 a</b>)<br><span style='color:#888'>f(整数 a, 整数 b, 整数 c)</span>";
    // With the caret on the second argument, lists of one and three parameters are equally far off
    // and the shorter remains the active one. It has no second parameter, so nothing in it is
    // highlighted; the other stays grey.
    QTest::newRow("a tie keeps the shorter")
        << "函数 f(整数 a) {\n}\n函数 f(整数 a, 整数 b, 整数 c) {\n}\n"
        << "f(1, "
        << "f(整数 a)<br><span style='color:#888'>f(整数 a, 整数 b, 整数 c)</span>";
    // The third argument makes the longer definition active, but the lines keep their order: the
    // grey one now comes first.
    QTest::newRow("third argument picks three")
        << "函数 f(整数 a) {\n}\n函数 f(整数 a, 整数 b, 整数 c) {\n}\n"
        << "f(1, 2, "
        << "<span style='color:#888'>f(整数 a)</span><br>f(整数 a, 整数 b, " + blue + "整数 c</b>)";
    // The caret is past the only parameter, so it shows in green as optional and not in blue. The
    // default value is left out of the hint.
    QTest::newRow("default value") << "函数 f(整数 数量 = 1) {\n}\n"
                                   << "f(1, "
                                   << "f(" + green + "[整数 数量]</span>)";
    QTest::newRow("markup in a descriptor is text") << "函数 f(文本 <b>) {\n}\n"
                                                    << "f(1, "
                                                    << "f(文本 &lt;b&gt;)";
}

void TestParamHint::userFunctions()
{
    QFETCH(QString, definitions);
    QFETCH(QString, line);
    QFETCH(QString, hint);
    Host host(definitions);
    QCOMPARE(hintAfter(host, line), hint);
}

void TestParamHint::registrySources()
{
    Host host;
    addLibraryCommands();
    // Gives the object its class, so that 客户.发送 leads to the registry entry 网页类.发送. The hint keeps
    // the name as typed.
    host.editor->autoCompleter->variables.insert(QStringLiteral("客户"), QStringLiteral("网页类"));
    // A typed object's method: the bare parameter words make the signature the source.
    QCOMPARE(hintAfter(host, QStringLiteral("客户.发送(")),
             QStringLiteral("客户.发送(") + blue + "文本 地址</b>, " + green
                 + "[整数 超时]</span>) <span style=\"color:#F14C4C;\">→ 文本</span>");
    QCOMPARE(host.editor->lastHintCommand, QStringLiteral("客户.发送"));
    // A library command: its parameters, the return type escaped.
    Host other;
    // The second parameter is optional and current at once, and blue takes precedence over green.
    QCOMPARE(hintAfter(other, QStringLiteral("库命令(1, ")),
             QStringLiteral("库命令(整数 数量, ") + blue
                 + "[文本 说明]</b>) <span style=\"color:#F14C4C;\">→ &lt;整数&gt;</span>");
}

void TestParamHint::announcesOncePerCommand()
{
    // The checks below use columns of this last line: 2 and 5 lie in the arguments of 外, 4 is
    // behind its first comma, and 10 is inside the inner call.
    Host host(functions + QStringLiteral("外(1, 2, 内(3))"));
    host.call("parseCurrentDocument");
    const int line = host.editor->document()->lastBlock().position();
    QSignalSpy spy(host.editor, &CodeEditor::commandAtCursor);
    // Each caret move also announces the command at the caret (one emission); the hint adds one
    // only when it shows another command than the last.
    const QList<QPair<int, int>> moves {{2, 2}, {4, 1}, {10, 2}, {5, 2}};
    // Each pair is a column and the emissions expected there. Column 2 gives two, as the hint is
    // new; 4 gives one, as 外 is still shown; 10 switches to 内 and 5 back to 外, with two each.
    for (const auto &move : moves) {
        spy.clear();
        host.setCaret(line + move.first);
        QCOMPARE(spy.size(), move.second);
    }
    QCOMPARE(host.editor->lastHintCommand, QStringLiteral("外"));
}

void TestParamHint::placement()
{
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines.append(QStringLiteral("x"));
    lines.append(QStringLiteral("输出("));
    // The same open call stands on the first and the last line with 20 lines between, so one
    // document serves for both placements.
    Host host(QStringLiteral("输出(\n") + lines.join(QLatin1Char('\n')));
    QLabel *label = host.editor->paramHintLabel;
    // Low in the editor: above the caret's line.
    host.caretToEnd();
    QVERIFY(label->isVisible());
    const QRect low = host.editor->cursorRect();
    QVERIFY(label->geometry().bottom() < host.editor->mapToGlobal(low.topLeft()).y());
    // On the first line of a window at the top of the screen: below it.
    host.setCaret(3);
    QVERIFY(label->isVisible());
    const QRect high = host.editor->cursorRect();
    // The place below the line is only checked if the label, with its gap of 4 pixels, would not
    // fit above it on the screen. Where the window ends up depends on the platform, so otherwise
    // just the visibility is tested.
    if (host.editor->mapToGlobal(high.topLeft()).y() - label->sizeHint().height() - 4 < 0)
        QCOMPARE(label->y(), host.editor->mapToGlobal(high.bottomLeft()).y() + 4);
}

void TestParamHint::displayText_data()
{
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("shown");
    QTest::newRow("optional with default") << "[逻辑 换行 = 真]"
                                           << "[逻辑 换行]";
    QTest::newRow("note after a colon") << "文本 内容: 要显示的内容"
                                        << "文本 内容";
    QTest::newRow("full-width colon") << "文本 内容：说明"
                                      << "文本 内容";
    // At most two words are shown, the type and the name.
    QTest::newRow("third word dropped") << "通用 值 可选说明"
                                        << "通用 值";
    QTest::newRow("one word") << "&函数名"
                              << "&函数名";
    // The text is cut at the equals sign, and the closing bracket goes with it. It is not put
    // back, because the descriptor ends in a note and not in the bracket.
    QTest::newRow("note after the bracket keeps it open")
        << "[常量 编码 = #编码_UTF8]，省略则用 UTF-8"
        << "[常量 编码";
    // An equals sign in first place has nothing before it to keep, so the text stays whole. The
    // next row does the same for a colon.
    QTest::newRow("equals first cuts nothing") << "=x y"
                                               << "=x y";
    QTest::newRow("colon first leaves no word") << ":说明"
                                                << ":说明";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestParamHint::displayText()
{
    QFETCH(QString, descriptor);
    QFETCH(QString, shown);
    QCOMPARE(paramDisplayText(descriptor), shown);
    // These three checks do not use the row and simply run again with each. They fix the choice of
    // markup: the current parameter is blue even if optional, another optional one is green, and a
    // plain one gets no markup but is still escaped.
    QCOMPARE(paramHintHtml(true, QStringLiteral("[整数 数量 = 1]")),
             blue + QStringLiteral("[整数 数量]</b>"));
    QCOMPARE(paramHintHtml(false, QStringLiteral("[整数 数量 = 1]")),
             green + QStringLiteral("[整数 数量]</span>"));
    QCOMPARE(paramHintHtml(false, QStringLiteral("文本 <b>")), QStringLiteral("文本 &lt;b&gt;"));
}

// The word 无 stands for no return value, with or without parentheses and blanks around it, and
// adds nothing to the hint. Other types start with a blank, so the result can be appended directly
// to the closing parenthesis.
void TestParamHint::returnType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("html");
    QTest::newRow("none") << "无"
                          << "";
    QTest::newRow("full-width parentheses") << "（无）"
                                            << "";
    QTest::newRow("parentheses") << "(无)"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("padded") << "  无 "
                            << "";
    QTest::newRow("integer") << "整数"
                             << " <span style=\"color:#F14C4C;\">→ 整数</span>";
    QTest::newRow("angle brackets") << "列表<文本>"
                                    << " <span style=\"color:#F14C4C;\">→ 列表&lt;文本&gt;</span>";
}

void TestParamHint::returnType()
{
    QFETCH(QString, type);
    QFETCH(QString, html);
    QCOMPARE(returnTypeHintHtml(type), html);
}

void TestParamHint::splitSignature_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("pieces");
    // Commas inside square brackets do not split, which also protects the one in the default value
    // "x, y".
    QTest::newRow("brackets nest") << "f(文本 a, [文本 b = \"x, y\"], [整数 c])"
                                   << QStringList {"文本 a", "[文本 b = \"x, y\"]", "[整数 c]"};
    // The list runs from the first opening to the last closing parenthesis, and inner ones do not
    // hold a piece together, so g(b, c) is split in two.
    QTest::newRow("parentheses do not") << "f(a, g(b, c))" << QStringList {"a", "g(b", "c)"};
    // An empty piece between commas is kept, so the pieces after it keep their positions; a list
    // of nothing but blanks, in the next row, gives no pieces at all.
    QTest::newRow("empty piece kept inside") << "f(a, , b)" << QStringList {"a", "", "b"};
    QTest::newRow("empty list") << "f( )" << QStringList {};
    QTest::newRow("no parenthesis") << "f" << QStringList {};
    QTest::newRow("closing before opening") << ")f(" << QStringList {};
}

void TestParamHint::splitSignature()
{
    QFETCH(QString, signature);
    QFETCH(QStringList, pieces);
    QCOMPARE(splitSignatureParams(signature), pieces);
}

QTEST_MAIN(TestParamHint)
#include "tst_param_hint.moc"
