/*
 * Checks what happens when a completion is accepted and when the caret leaves a declaration. The
 * insert rows call the editor's slot directly with a prefix and a label, while the keyboard tests
 * type a character, wait for nothing and send the key to the pop-up that opened. The name check
 * reports through a prompt service that records questions, and its warning arrives only once the
 * event loop runs. Each test function or row builds its own Host, so no editor state is carried
 * over.
 */
#include "editortestsupport.h"
#include "scriptedpromptservice.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

using EditorTest::Host;

class TestCompletionAccept : public QObject
{
    Q_OBJECT

private slots:
    void insert_data();
    void insert();
    void keyboardAcceptsTheFirstRow();
    void returnWithOpenPopupInsertsNoLineBreak();
    void keywordNameWarnsOnceAfterTheHandler();
    void nameCheckWithoutWarning();
};

void TestCompletionAccept::insert_data()
{
    QTest::addColumn<QString>("before"); // text left of the caret
    QTest::addColumn<QString>("after"); // text right of it
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected"); // "|" marks the caret
    // A label is made of a marker, a blank, the name and, after "|", a short code. Only the name
    // goes into the text, here followed by a pair of parentheses with the caret between them.
    QTest::newRow("callable marker") << "q"
                                     << ""
                                     << "q"
                                     << "◆ 求和|qh"
                                     << "求和(|)";
    // Two blanks precede the parenthesis, so it is the third character after the caret and still
    // counts as the call's own. No second pair is added and the caret stays behind the name.
    QTest::newRow("parenthesis within three") << "q"
                                              << "  (x)"
                                              << "q"
                                              << "◆ 求和|qh"
                                              << "求和|  (x)";
    // With three blanks the parenthesis is the fourth character, outside the range searched, and a
    // new pair is inserted.
    QTest::newRow("parenthesis beyond three") << "q"
                                              << "   (x)"
                                              << "q"
                                              << "◆ 求和|qh"
                                              << "求和(|)   (x)";
    QTest::newRow("property") << "k"
                              << ""
                              << "k"
                              << "● 宽度|kd"
                              << "宽度|";
    // The "&" is in the prefix and in the label. The typed one is replaced along with the prefix,
    // so it does not appear twice.
    QTest::newRow("function reference") << "&c"
                                        << ""
                                        << "&c"
                                        << "○ &处理|cl"
                                        << "&处理|";
    // The marker alone does not decide about parentheses: a type name gets none even behind the
    // marker used for callables.
    QTest::newRow("type with a callable marker") << "z"
                                                 << ""
                                                 << "z"
                                                 << "◆ 整数"
                                                 << "整数|";
    QTest::newRow("返回") << "f"
                          << ""
                          << "f"
                          << "返回"
                          << "返回(|)";
    // The full-width pair of the label is replaced by an ASCII pair, not kept beside it.
    QTest::newRow("full-width parentheses") << "g"
                                            << ""
                                            << "g"
                                            << "▸ 关闭（）"
                                            << "关闭(|)";
    QTest::newRow("one marker removed") << "q"
                                        << ""
                                        << "q"
                                        << "◆ ● 求和"
                                        << "● 求和(|)";
    // This label and the next both come without a marker. The name decides: 打印 is inserted bare,
    // 输出 gets its parentheses.
    QTest::newRow("command of the list") << "dy"
                                         << ""
                                         << "dy"
                                         << "打印"
                                         << "打印|";
    QTest::newRow("command with parentheses") << "sc"
                                              << ""
                                              << "sc"
                                              << "输出"
                                              << "输出(|)";
    // The text left of the caret does not end with the prefix "zz", so nothing is deleted and the
    // name is added after "abc".
    QTest::newRow("stale prefix deletes nothing") << "abc"
                                                  << ""
                                                  << "zz"
                                                  << "◆ 求和"
                                                  << "abc求和(|)";
}

void TestCompletionAccept::insert()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, prefix);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    Host host(before + after);
    host.setCaret(before.size());
    host.editor->completionWord = prefix;
    // The slot is found by its name at run time. A renamed slot still compiles here, but
    // invokeMethod() returns false and the check fails.
    QVERIFY(QMetaObject::invokeMethod(host.editor, "insertCompletion", Q_ARG(QString, label)));
    QString shown = host.text();
    // Writing "|" at the caret position lets one string comparison cover both the text and the
    // caret.
    shown.insert(host.editor->textCursor().position(), QLatin1Char('|'));
    QCOMPARE(shown, expected);
}

void TestCompletionAccept::keyboardAcceptsTheFirstRow()
{
    Host host(QStringLiteral("信"));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("息"));
    QAbstractItemView *popup = host.editor->completer->popup();
    QVERIFY(popup->isVisible());
    const QString first = popup->model()->index(0, 0).data().toString();
    // With no current row, Tab has to choose the first one by itself.
    popup->setCurrentIndex(QModelIndex());
    QTest::keyClick(popup, Qt::Key_Tab);
    QVERIFY(!popup->isVisible());
    // The part before "|" without its first two characters, marker and blank, is the bare name: "◆
    // 求和|qh" gives 求和. Only the start is compared because parentheses may follow.
    QVERIFY2(host.text().startsWith(first.section(QLatin1Char('|'), 0, 0).mid(2)),
             qPrintable(host.text() + " / " + first));
}

void TestCompletionAccept::returnWithOpenPopupInsertsNoLineBreak()
{
    Host host(QStringLiteral("信"));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("息"));
    QVERIFY(host.editor->completer->popup()->isVisible());
    // The key goes to the pop-up, not to the editor. The test asks only that no line break
    // results, whatever text is accepted.
    QTest::keyClick(host.editor->completer->popup(), Qt::Key_Return);
    QVERIFY(!host.text().contains(QLatin1Char('\n')));
}

void TestCompletionAccept::keywordNameWarnsOnceAfterTheHandler()
{
    ZQTest::ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    Host host(QStringLiteral("整数 如果 = 1\n\n"));
    host.setCaret(2);
    host.caretToEnd(); // leaves line 1: the check runs inside the cursor handler
    // Still nothing was asked when the cursor handler returned; the next line runs the event loop
    // until the question arrives.
    QCOMPARE(prompts.questions().size(), 0);
    QTRY_COMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().title, QStringLiteral("变量名无效"));
    QCOMPARE(prompts.questions().first().text,
             QStringLiteral("“如果” 是关键字，不可以作为变量名使用。"));
    QCOMPARE(prompts.questions().first().icon, QMessageBox::Warning);
    // Leaving the same line a second time must stay silent. The wait gives a delayed question time
    // to show up before the count is taken.
    host.setCaret(2);
    host.caretToEnd();
    QTest::qWait(20);
    QCOMPARE(prompts.questions().size(), 1);
}

void TestCompletionAccept::nameCheckWithoutWarning()
{
    ZQTest::ScriptedPromptService prompts;
    // Four near misses: 常量 in place of a type, a name that only begins with a keyword, a
    // declaration inside a comment, and a name that is just the first character of a keyword.
    Host host(QStringLiteral("常量 如果 = 1\n整数 如果x = 1\n// 整数 如果 = 1\n文本 如 = 2"));
    // The check runs when a line is left, so the caret goes to each line and on to the next. The
    // remainder sends it from the last line back to the first.
    for (int line = 0; line < 4; ++line) {
        host.setCaret(host.editor->document()->findBlockByNumber(line).position());
        host.setCaret(host.editor->document()->findBlockByNumber((line + 1) % 4).position());
    }
    QTest::qWait(20);
    // None of the lines declares a keyword as a name: nothing asks (an unscripted question
    // would fail the test through the service).
    QCOMPARE(prompts.questions().size(), 0);
}

QTEST_MAIN(TestCompletionAccept)
#include "tst_completion_accept.moc"
