/*
 * Runs reindentText over a table of texts, then the formatDocument command of an editor held by a
 * Host, and compares exact text. A slot whose name has a _data twin runs once for each row of that
 * table, and QFETCH picks up the columns by name. The editor tests go past the text to what a user
 * would notice: undo history, the modified flag and the caret. Each test builds its own Host, so
 * nothing carries over between them.
 */
#include "editortestsupport.h"
#include "reindent.h"

using EditorTest::Host;

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    void reindent_data();
    void reindent();
    void formatTidiesEveryLineAndReindents();
    void oneUndoStepGivesTheOriginalBack();
    void formattedDocumentIsLeftAlone();
    void caretStaysOnItsLine_data();
    void caretStaysOnItsLine();
};

void TestFormat::reindent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<QString>("expected");

    QTest::newRow("block on its own lines")
        << "  如果 (a)\n      {\n x = 1\n        }" << 4 << "如果 (a)\n{\n    x = 1\n}";
    // A line that starts with a closing brace is indented at the depth left after that brace, and
    // the opening brace further along raises the depth again for the line below. So the middle
    // line stands at column 0 and y at 4.
    QTest::newRow("closing brace opens the next block")
        << "如果 (a) {\nx = 1\n  } 否则 {\ny = 2\n}" << 4
        << "如果 (a) {\n    x = 1\n} 否则 {\n    y = 2\n}";
    QTest::newRow("nested blocks")
        << "a {\nb {\nc\n}\n}" << 4 << "a {\n    b {\n        c\n    }\n}";
    QTest::newRow("two blanks per level")
        << "a {\nb {\nc\n}\n}" << 2 << "a {\n  b {\n    c\n  }\n}";
    // A line holding only white space becomes empty and gets no indentation, though it lies at
    // depth 1.
    QTest::newRow("blank lines and white space")
        << "a {\n\n   \t \nb\n}" << 4 << "a {\n\n\n    b\n}";
    QTest::newRow("trailing blanks") << "a {   \nb  \t\n}  " << 4 << "a {\n    b\n}";
    // The old indentation is dropped, not converted: c had two tabs but lies in one block, so it
    // gets 4 blanks.
    QTest::newRow("tab indentation") << "a {\n\tb\n\t\tc\n}" << 4 << "a {\n    b\n    c\n}";
    QTest::newRow("brace in a string") << "输出(\"{\")\nx" << 4 << "输出(\"{\")\nx";
    QTest::newRow("escaped quote in a string") << "输出(\"\\\"{\")\nx" << 4 << "输出(\"\\\"{\")\nx";
    QTest::newRow("brace in single quotes") << "输出('{')\nx" << 4 << "输出('{')\nx";
    QTest::newRow("double quote inside single quotes")
        << "s = '\"'\n如果 (a) {\nx\n}" << 4 << "s = '\"'\n如果 (a) {\n    x\n}";
    QTest::newRow("brace after a line comment") << "x // {\ny" << 4 << "x // {\ny";
    // Unlike a raw string, a block comment's inner lines are indented afresh; only their braces
    // are ignored.
    QTest::newRow("braces in a block comment") << "/* {\n  { */\ny" << 4 << "/* {\n{ */\ny";
    QTest::newRow("comment lines take the depth")
        << "a {\n// 说明\n/* 块\n注释 */\n}" << 4 << "a {\n    // 说明\n    /* 块\n    注释 */\n}";
    // Depth stops at zero. Were the two surplus braces counted as -2, the block after them could
    // not bring y to one level.
    QTest::newRow("more closing than opening braces")
        << "}\n  }\nx {\ny\n}" << 4 << "}\n}\nx {\n    y\n}";
    QTest::newRow("full-width braces do not count") << "a ｛\nb\n｝" << 4 << "a ｛\nb\n｝";
    // The inner lines of a raw string stay byte for byte, and so does the white space that ends
    // the line opening it; its braces do not count.
    QTest::newRow("raw string over three lines")
        << "函数 f() {\n  s = R\"(第一行  \n   { 保留   \n  })\"\n  y\n}" << 4
        << "函数 f() {\n    s = R\"(第一行  \n   { 保留   \n  })\"\n    y\n}";
    // The delimiter x must stand in the closing mark too, so )" on the first line ends nothing and
    // the brace on the second is still string content.
    QTest::newRow("raw string with a delimiter")
        << "s = R\"x(a)\"\n{\n)x\"\nb {\nc\n}" << 4 << "s = R\"x(a)\"\n{\n)x\"\nb {\n    c\n}";
    QTest::newRow("raw string on one line") << "输出(R\"({)\")\nx" << 4 << "输出(R\"({)\")\nx";
    QTest::newRow("already formatted")
        << "函数 计算(整数 a) {\n    如果 (a > 1) {\n        返回 a\n    }\n\n    返回 0\n}" << 4
        << "函数 计算(整数 a) {\n    如果 (a > 1) {\n        返回 a\n    }\n\n    返回 0\n}";
    QTest::newRow("empty text") << "" << 4 << "";
    QTest::newRow("tab width below one counts as one") << "a {\nb\n}" << 0 << "a {\n b\n}";
}

void TestFormat::reindent()
{
    QFETCH(QString, text);
    QFETCH(int, tabWidth);
    QFETCH(QString, expected);
    QCOMPARE(reindentText(text, tabWidth), expected);
}

void TestFormat::formatTidiesEveryLineAndReindents()
{
    Host host(
        QStringLiteral("如果 (a) {\n输出（\"结果：\"，x）\n  s = R\"(原样，\n  ｛ x=1\n)\"\n  "
                       "y=2\n}"));
    host.editor->formatDocument();
    // Full-width punctuation and spacing as the line normaliser makes them, strings and the
    // raw string's inner lines untouched, then the depth's indentation.
    QCOMPARE(host.text(),
             QStringLiteral("如果 (a) {\n    输出 (\"结果：\", x)\n    s = R\"(原样，\n  "
                            "｛ x=1\n)\"\n    y = 2\n}"));
}

void TestFormat::oneUndoStepGivesTheOriginalBack()
{
    const QString original = QStringLiteral("函数 计算(整数 a) {\nx=1\n  如果 (a!=2) {\ny=a\n}\n}");
    Host host(original);
    QTextDocument *document = host.editor->document();
    // Starting with no undo step is what lets the last check prove that formatting added exactly
    // one.
    QVERIFY(!document->isUndoAvailable());
    host.editor->formatDocument();
    QVERIFY(host.text() != original);
    QVERIFY(document->isModified());
    host.editor->undo();
    QCOMPARE(host.text(), original);
    QVERIFY(!document->isUndoAvailable());
}

void TestFormat::formattedDocumentIsLeftAlone()
{
    const QString formatted = QStringLiteral("如果 (a ≠ 2) {\n    x = 1\n    // 说明\n}\n");
    Host host(formatted);
    QTextDocument *document = host.editor->document();
    // Clear the flag before the spy is attached, or this change could be counted as one made by
    // formatting.
    document->setModified(false);
    QSignalSpy modified(host.editor, &CodeEditor::modificationChanged);
    host.editor->formatDocument();
    QCOMPARE(host.text(), formatted);
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(!document->isModified());
    QCOMPARE(modified.count(), 0);
}

void TestFormat::caretStaysOnItsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expectedColumn");
    // The column number is kept, not the character under the caret: 4 blanks are put before x, so
    // column 3 now falls inside the indentation.
    QTest::newRow("same column") << "a {\nx = 1 + 2\n}" << 1 << 3 << 3;
    // The line shrinks from 17 characters to the 9 of "    x = 1", so column 16 is cut back to the
    // line's end.
    QTest::newRow("clamped to a shorter line") << "a {\n  x = 1          \n}" << 1 << 16 << 9;
    QTest::newRow("last line") << "a {\nb\n   }" << 2 << 4 << 1;
}

void TestFormat::caretStaysOnItsLine()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, expectedColumn);
    Host host(text);
    host.setCaret(host.editor->document()->findBlockByNumber(line).position() + column);
    host.editor->formatDocument();
    // Formatting has to change the text, otherwise an untouched caret would pass without proof.
    QVERIFY(host.text() != text);
    const QTextCursor caret = host.editor->textCursor();
    QCOMPARE(caret.blockNumber(), line);
    QCOMPARE(caret.positionInBlock(), expectedColumn);
    QVERIFY(!caret.hasSelection());
}

QTEST_MAIN(TestFormat)
#include "tst_format.moc"
