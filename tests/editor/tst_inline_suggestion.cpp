/*
 * Checks what the editor suggests at the caret from given completion labels, and which command
 * name it reports for the caret's place. The data rows mark the caret with a bar; the tests take
 * the bar out, build a host around the remaining text, move the caret there and read the editor's
 * fields or its commandAtCursor signal. Two further tests cover what suppresses a suggestion and
 * what accepting or dropping one does to the text.
 */
#include "autocompleter.h"
#include "inlinesuggestiontests.h"

using EditorTest::Host;

// What the suggestion offers for the caret's place, from the labels of the last completion, and
// the command at the caret.
class TestInlineSuggestion : public QObject
{
    Q_OBJECT

private slots:
    void suggestion_data();
    void suggestion();
    void noneWithPopupOrSelection();
    void acceptingAppendsOnlyTheRest();
    void commandAtCaret_data();
    void commandAtCaret();
};

void TestInlineSuggestion::suggestion_data()
{
    QTest::addColumn<QString>("text"); // the caret at "|"
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("shown"); // empty: none
    QTest::addColumn<int>("replaceLength");
    // What follows the bar in a label are initials that also find the name: jsq finds 计算器. The
    // rows expect a replace length of 0 when the rest is appended, and the number of typed
    // characters when the whole name takes their place, 3 for jsq.
    const QStringList names {"◆ 计算器|jsq", "▶ Return|return"};
    QTest::newRow("rest of a name") << "计|" << names << "算器" << 0;
    QTest::newRow("case ignored, written case shown") << "ret|" << names << "urn" << 0;
    QTest::newRow("pinyin initials give the whole name") << "jsq|" << names << "计算器" << 3;
    QTest::newRow("equal ASCII name found by its initials") << "return|" << names << "Return" << 6;
    QTest::newRow("equal Chinese name is not suggested") << "计算器|" << names << "" << 0;
    QTest::newRow("prefix stops at a dot") << "窗口1.标|" << QStringList {"● 标题|bt"} << "题" << 0;
    // With 红 alone as the prefix, #红色 would not begin with it and nothing could be completed to 色.
    QTest::newRow("hash belongs to the prefix")
        << "#红|" << QStringList {"#红色", "红"} << "色" << 0;
    QTest::newRow("ampersand belongs to the prefix")
        << "&处|" << QStringList {"○ &处理|cl"} << "理" << 0;
    QTest::newRow("inside an ordinary string") << "输出(\"计|" << names << "算器" << 0;
    QTest::newRow("slashes in quotes are no comment") << "s = \"//\" + 计|" << names << "算器" << 0;
    QTest::newRow("behind a line comment") << "x // 计|" << names << "" << 0;
    QTest::newRow("inside a raw string") << "x = R\"(计|)\"" << names << "" << 0;
    QTest::newRow("empty prefix") << "计 |" << names << "" << 0;
    QTest::newRow("no candidates") << "计|" << QStringList {} << "" << 0;
}

void TestInlineSuggestion::suggestion()
{
    QFETCH(QString, text);
    QFETCH(QStringList, labels);
    QFETCH(QString, shown);
    QFETCH(int, replaceLength);
    // Read before the bar is removed, as remove() changes text in place.
    const int caret = text.indexOf(QLatin1Char('|'));
    EditorTest::FocusHost host(text.remove(QLatin1Char('|')));
    host.setCaret(caret);
    const bool visible = host.suggest(labels);
    QCOMPARE(visible, !shown.isEmpty());
    QCOMPARE(host.editor->inlineSuggestionText, shown);
    QCOMPARE(host.editor->inlineSuggestionReplaceLength, replaceLength);
    // Filled when typed characters are to be replaced. When the rest is merely appended it stays
    // empty.
    QCOMPARE(host.editor->inlineSuggestionReplacement, replaceLength ? shown : QString());
    if (visible)
        QCOMPARE(host.editor->inlineSuggestionLabel->text(), shown);
}

void TestInlineSuggestion::noneWithPopupOrSelection()
{
    EditorTest::FocusHost host(QStringLiteral("计\n"));
    host.select(0, 1);
    QVERIFY(!host.suggest({QStringLiteral("◆ 计算器|jsq")}));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("信息"));
    QTRY_VERIFY(host.editor->completer->popup()->isVisible());
    // Started by hand with the popup open. The wait runs the event loop so that the timer can
    // fire, and the label has to stay hidden.
    host.editor->inlineSuggestionTimer->start();
    QTest::qWait(20);
    QVERIFY(!host.editor->inlineSuggestionLabel->isVisible());
}

void TestInlineSuggestion::acceptingAppendsOnlyTheRest()
{
    EditorTest::FocusHost host(QStringLiteral("ret"));
    host.caretToEnd();
    QVERIFY(host.suggest({QStringLiteral("▶ Return|return")}));
    QTest::keyClick(host.editor, Qt::Key_Right, Qt::ControlModifier);
    // The typed ret keeps its lower case although the name is Return: urn is added and nothing is
    // rewritten.
    QCOMPARE(host.text(), QStringLiteral("return"));
    // Escape drops a held suggestion without touching the text.
    host.editor->setPlainText(QStringLiteral("ret"));
    // setPlainText() puts the caret at the start, so it has to be moved again.
    host.caretToEnd();
    QVERIFY(host.suggest({QStringLiteral("▶ Return|return")}));
    QTest::keyClick(host.editor, Qt::Key_Escape);
    QVERIFY(host.editor->inlineSuggestionText.isEmpty());
    QCOMPARE(host.text(), QStringLiteral("ret"));
}

void TestInlineSuggestion::commandAtCaret_data()
{
    QTest::addColumn<QString>("line"); // the caret at "|"
    QTest::addColumn<QString>("command");
    QTest::newRow("inside the arguments") << "输出(abc|)"
                                          << "输出";
    QTest::newRow("on the called word") << "信|息框(1)"
                                        << "信息框";
    QTest::newRow("nested, inner") << "输出(到文本(x|))"
                                   << "到文本";
    QTest::newRow("nested, after the inner call") << "输出(到文本(x)|)"
                                                  << "输出";
    QTest::newRow("parenthesis in a string") << "输出(\"a(|\")"
                                             << "输出";
    QTest::newRow("full-width call") << "输出（1|）"
                                     << "输出";
    // With the caret on the name, a full-width call is not split: the reported word runs on
    // through the parentheses.
    QTest::newRow("full-width run on the name") << "输|出（1）"
                                                << "输出（1）";
    // The number behind the control's name is dropped. In the rows below, a variable is replaced
    // by its type, and an object of unknown type leaves the bare command.
    QTest::newRow("control object") << "按钮3.置文本(|)"
                                    << "按钮.置文本";
    QTest::newRow("typed object") << "客户.发送(|)"
                                  << "网页类.发送";
    QTest::newRow("untyped object") << "某物.发送(|)"
                                    << "发送";
    QTest::newRow("a word in no call") << "变|量 a = 1"
                                       << "变量";
    QTest::newRow("blank line") << "x\n|"
                                << "";
}

void TestInlineSuggestion::commandAtCaret()
{
    QFETCH(QString, line);
    QFETCH(QString, command);
    const int caret = line.indexOf(QLatin1Char('|'));
    Host host(QString(line).remove(caret, 1));
    // Gives 客户 the type that the "typed object" row relies on; 某物 stays unknown.
    host.editor->autoCompleter->variables.insert(QStringLiteral("客户"), QStringLiteral("网页类"));
    // Has to exist before the caret moves, since the move emits the signal. Even a blank line must
    // emit, with an empty name, and the last emission counts.
    QSignalSpy spy(host.editor, &CodeEditor::commandAtCursor);
    host.setCaret(caret);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().first().toString(), command);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestInlineSuggestion suggestion;
    TestInlineSuggestionFocus focus;
    // The bitwise or runs both classes even when the first has failures, where || would skip the
    // second. The exit code is non-zero if either failed.
    return QTest::qExec(&suggestion, argc, argv) | QTest::qExec(&focus, argc, argv);
}

#include "moc_inlinesuggestiontests.cpp"
#include "tst_inline_suggestion.moc"
