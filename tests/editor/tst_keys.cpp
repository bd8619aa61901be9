/*
 * Checks what key presses do to the editor's text, caret and signals. Table rows write the whole
 * state as one string, with a bar for the caret or brackets for a selection: place() sets the
 * editor from it, the key is sent, and shown() turns the result back into the same notation for
 * comparison. What a row cannot express, such as an open popup, undo, the order of signals or the
 * hint label, has a test of its own.
 */
#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>

using EditorTest::Host;

namespace {

// The text with the caret as "|", or a selection as "[" … "]" (anchor first or last alike).
QString shown(CodeEditor *editor)
{
    QString text = editor->toPlainText();
    const QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        // The end mark goes in first, because inserting the start mark shifts everything behind it
        // by one.
        text.insert(cursor.selectionEnd(), QLatin1Char(']'));
        text.insert(cursor.selectionStart(), QLatin1Char('['));
    } else {
        text.insert(cursor.position(), QLatin1Char('|'));
    }
    return text;
}

// An editor holding `text`, its caret at "|" or its selection over "[" … "]".
void place(Host &host, QString text)
{
    // A bracket wins over a bar, so a starting text with a literal opening bracket would be read
    // as a selection.
    const int open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        text.remove(open, 1);
        // Searched once the opening mark is gone, so the index already fits the clean text:
        // [a\nb\n]c gives open 0 and close 4.
        const int close = text.indexOf(QLatin1Char(']'));
        text.remove(close, 1);
        host.editor->setPlainText(text);
        host.select(open, close);
        return;
    }
    // The text has to contain a bar here; its index is the caret position once it is taken out.
    const int caret = text.indexOf(QLatin1Char('|'));
    host.editor->setPlainText(text.remove(caret, 1));
    host.setCaret(caret);
}

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void typedCharacters_data();
    void typedCharacters();
    void tabExpandsOverAnOpenPopup();
    void undoKeepsTheLineVisited();
    void helpKey();
    void escapeHidesTheHint();
};

void TestKeys::keys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int none = Qt::NoModifier;
    const int tab = Qt::Key_Tab;
    const int ret = Qt::Key_Return;
    const int bs = Qt::Key_Backspace;
    // Four blanks before the caret go at once, while three after code lose just one. Within the
    // indentation a run of two goes whole, and six leave two: four are taken, without rounding to
    // a multiple of four.
    QTest::newRow("backspace over four blanks after code")
        << "x = 1    |" << bs << none << "x = 1|";
    QTest::newRow("backspace over three blanks after code")
        << "x = 1   |" << bs << none << "x = 1  |";
    QTest::newRow("backspace over six of indentation") << "      |x" << bs << none << "  |x";
    QTest::newRow("backspace over two of indentation") << "  |x" << bs << none << "|x";
    QTest::newRow("backspace over one blank") << "a |" << bs << none << "a|";
    // Tab adds four blanks and does not fill up to the next multiple of four: two become six.
    QTest::newRow("tab with only blanks left") << "  |x" << tab << none << "      |x";
    // A hash and a decimal code become the character, 65 being A. Where a code is refused, the
    // text stays and four blanks follow.
    QTest::newRow("tab after a code") << "a#65|" << tab << none << "aA|";
    // U+1F600 takes two UTF-16 units, and the caret has to land behind both.
    QTest::newRow("tab after a code above U+FFFF")
        << "#128512|" << tab << none << QStringLiteral("😀|");
    QTest::newRow("tab after #0") << "a#0|" << tab << none << "a#0    |";
    // 1114112 is 0x110000, one more than the highest Unicode code point.
    QTest::newRow("tab after a code past the last")
        << "a#1114112|" << tab << none << "a#1114112    |";
    // 55296 is 0xD800, the first surrogate, which is no character by itself.
    QTest::newRow("tab after a surrogate code") << "a#55296|" << tab << none << "a#55296    |";
    QTest::newRow("tab after a control code") << "a#7|" << tab << none << "a#7    |";
    // Line feed is accepted although it is a control code like the refused 7.
    QTest::newRow("tab after a line-feed code") << "a#10|" << tab << none << "a\n|";
    QTest::newRow("tab after a lone hash") << "a#|" << tab << none << "a#    |";
    // The brackets in the expected text are not inserted; they show that the placeholder 条件 is
    // selected, ready to be typed over.
    QTest::newRow("snippet 如果") << "如果|" << tab << none
                                  << "如果 ([条件]) {\n    \n} 否则 {\n    \n}";
    // The line's indentation is repeated on the lines the snippet adds, so the inner ones have 4 +
    // 4 = 8 blanks.
    QTest::newRow("snippet 如果 indented")
        << "    如果|" << tab << none
        << "    如果 ([条件]) {\n        \n    } 否则 {\n        \n    }";
    QTest::newRow("snippet 函数") << "函数|" << tab << none
                                  << "函数 [函数名](整数 参数1, 整数 参数2) 整数 {\n    返回(0)\n}";
    QTest::newRow("snippet 循环") << "循环|" << tab << none
                                  << "整数 [计数] = 0\n循环(10, 计数) {\n    \n}";
    QTest::newRow("snippet 选择") << "选择|" << tab << none
                                  << "选择 ([变量]) {\n    \"值1\": {\n        // 代码\n    }\n    "
                                     "\"#\": {\n        // 默认代码\n    }\n}";
    QTest::newRow("snippet 返回") << "返回|" << tab << none << "返回 [值]";
    QTest::newRow("snippet 信息框")
        << "信息框|" << tab << none << "信息框(\"[标题]\", \"内容\", #信息)";
    // The expansion equals the trigger, so nothing changes, whereas a word that is no trigger gets
    // four blanks.
    QTest::newRow("snippet 跳出 leaves the caret after it") << "跳出|" << tab << none << "跳出|";
    QTest::newRow("snippet 否则") << "否则|" << tab << none << "否则 {\n    \n}|";
    QTest::newRow("not a trigger word") << "甲乙|" << tab << none << "甲乙    |";
    // The selection ends at column 0 of the third line, yet that line is indented too and the
    // selection grows to take in its text.
    QTest::newRow("tab indents a selection ending at a line start")
        << "[a\nb\n]c" << tab << none << "[    a\n    b\n    c]";
    // Without a selection, Shift+Tab works on the caret's line and leaves it selected. The rows
    // send it both as Key_Backtab and as Tab with Shift, and both have to work.
    QTest::newRow("shift+tab selects the caret's line")
        << "  a|b" << int(Qt::Key_Backtab) << none << "[ab]";
    QTest::newRow("shift+tab removes one tab")
        << "\t\ta|" << int(Qt::Key_Backtab) << none << "[\ta]";
    QTest::newRow("shift+tab removes at most four blanks")
        << "      a|" << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << "[  a]";
    QTest::newRow("return after an opening brace")
        << "    如果 (a) {|" << ret << none << "    如果 (a) {\n        |";
    QTest::newRow("return after a closing brace") << "    }|" << ret << none << "    }\n    |";
    // The new line gets the full indentation of six blanks, not just the four left of the caret;
    // the two behind the caret follow as text.
    QTest::newRow("return inside the indentation")
        << "    |  x" << ret << none << "    \n      |  x";
    QTest::newRow("return after a colon") << "公开:|" << ret << none << "公开:\n    |";
    // Return expands this word differently from Tab: the caret lands between empty parentheses,
    // with no placeholder.
    QTest::newRow("enter snippet 如果 indented")
        << "    如果|" << ret << none << "    如果 (|) {\n        \n    } 否则 {\n        \n    }";
    QTest::newRow("enter snippet 计次循环")
        << "计次循环|" << ret << none << "整数 计数 = 0\n循环([10], 计数) {\n    输出(计数)\n}";
    QTest::newRow("enter snippet 遍历")
        << "遍历|" << ret << none << "遍历 ([数组名], i, 元素) {\n    \n}";
    QTest::newRow("enter snippet 类") << "类|" << int(Qt::Key_Enter) << none
                                      << "类 [名称] {\n    公开:\n        \n    私有:\n        \n}";
    // The copy goes below, and the caret stays on the original at the same column.
    QTest::newRow("duplicate line") << "a|b\nc" << int(Qt::Key_D)
                                    << int(Qt::ControlModifier | Qt::ShiftModifier) << "a|b\nab\nc";
}

void TestKeys::keys()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    Host host;
    place(host, before);
    QTest::keyClick(host.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown(host.editor), after);
}

void TestKeys::typedCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("pair of parentheses") << "输出|"
                                         << "("
                                         << "输出(|)";
    QTest::newRow("step over the closer") << "输出(|)"
                                          << ")"
                                          << "输出()|";
    QTest::newRow("brackets and braces") << "a|"
                                         << "["
                                         << "a[|]";
    QTest::newRow("pair of quotes") << "x = |"
                                    << "\""
                                    << "x = \"|\"";
    QTest::newRow("no pair inside a string") << "\"a|"
                                             << "("
                                             << "\"a(|";
    // The backslash keeps the second quote from closing the string, so the parenthesis is still
    // inside it and gets no partner.
    QTest::newRow("escaped quote keeps the string open") << "\"a\\\"|"
                                                         << "("
                                                         << "\"a\\\"(|";
    QTest::newRow("step over the closing quote") << "\"ab|\""
                                                 << "\""
                                                 << "\"ab\"|";
    QTest::newRow("no pair inside a comment") << "x // a|"
                                              << "("
                                              << "x // a(|";
    // Stepping over a closer still works in a comment, where pairing is off.
    QTest::newRow("step over a closer inside a comment") << "// (|)"
                                                         << ")"
                                                         << "// ()|";
    // The comment opened on the line before, so the caret's own line is not enough to decide.
    QTest::newRow("no pair in a block comment on an earlier line") << "/* a\nb|"
                                                                   << "{"
                                                                   << "/* a\nb{|";
    QTest::newRow("pair after a closed comment") << "/* a */ b|"
                                                 << "{"
                                                 << "/* a */ b{|}";
}

void TestKeys::typedCharacters()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Host host;
    place(host, before);
    EditorTest::typeInto(host.editor, typed);
    QCOMPARE(shown(host.editor), after);
}

void TestKeys::tabExpandsOverAnOpenPopup()
{
    Host host;
    place(host, QStringLiteral("如|"));
    // The last character is typed and not placed, so that the popup opens.
    EditorTest::typeInto(host.editor, QStringLiteral("果"));
    QVERIFY(host.editor->completer->popup()->isVisible());
    // With the popup open, Tab has to expand the snippet instead of taking a completion.
    QTest::keyClick(host.editor, Qt::Key_Tab);
    QVERIFY(!host.editor->completer->popup()->isVisible());
    QCOMPARE(shown(host.editor), QStringLiteral("如果 ([条件]) {\n    \n} 否则 {\n    \n}"));
}

void TestKeys::undoKeepsTheLineVisited()
{
    Host host;
    place(host, QStringLiteral("a\n|"));
    EditorTest::typeInto(host.editor, QStringLiteral("b"));
    // Moves the caret off the changed line, so that the undo acts on a line other than the
    // caret's.
    host.setCaret(0);
    QTest::keyClick(host.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(host.text(), QStringLiteral("a\n"));
    // The remembered line has to match where the undo left the caret, and the progress flag must
    // be down again afterwards.
    QCOMPARE(host.editor->lastCursorLine, host.editor->textCursor().blockNumber());
    QVERIFY(!host.editor->undoRedoInProgress);
}

void TestKeys::helpKey()
{
    Host host;
    place(host, QStringLiteral("输出(1|)"));
    QSignalSpy spy(host.editor, &CodeEditor::commandAtCursor);
    QSignalSpy help(host.editor, &CodeEditor::commandHelpRequested);
    // One list fed by both signals, since separate spies would not show which came first. It is
    // connected after place(), whose caret move can emit commandAtCursor as well.
    QList<QString> order;
    connect(host.editor, &CodeEditor::commandAtCursor, this,
            [&order](const QString &name) { order.append(QStringLiteral("at ") + name); });
    connect(host.editor, &CodeEditor::commandHelpRequested, this,
            [&order](const QString &name) { order.append(QStringLiteral("help ") + name); });
    QTest::keyClick(host.editor, Qt::Key_F1);
    QCOMPARE(order, (QList<QString> {"at 输出", "help 输出"}));
    QCOMPARE(host.text(), QStringLiteral("输出(1)"));
    // Nothing at the caret: nothing emitted.
    place(host, QStringLiteral("x = 1\n|"));
    // Emptied just before the key, because place() may have added an entry while moving the caret.
    order.clear();
    QTest::keyClick(host.editor, Qt::Key_F1);
    QVERIFY(order.isEmpty());
    // This spy has counted since before the first press, so 1 is the press on 输出 and the second
    // added none.
    QCOMPARE(help.size(), 1);
}

void TestKeys::escapeHidesTheHint()
{
    Host host;
    place(host, QStringLiteral("输出(|)"));
    // Brings the hint up directly, so the test does not depend on what normally triggers it.
    host.call("updateParamHint");
    QVERIFY(host.editor->paramHintLabel->isVisible());
    QTest::keyClick(host.editor, Qt::Key_Escape);
    QVERIFY(!host.editor->paramHintLabel->isVisible());
    QCOMPARE(host.text(), QStringLiteral("输出()"));
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
