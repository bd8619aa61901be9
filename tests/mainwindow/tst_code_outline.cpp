// The outline of a code file and the end of a declaration's block.

#include "codeoutline.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The tree's rows: symbol, tab, line range, tab, stored line.
QStringList rowsOf(const QTreeWidget &tree)
{
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree.topLevelItem(i);
        rows << item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\t')
                + QString::number(item->data(0, Qt::UserRole).toInt());
    }
    return rows;
}

// The outline of the text read afresh, in a tree and document of their own.
QStringList freshRowsOf(const QString &text)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    fillCodeOutline(&tree, text);
    return rowsOf(tree);
}

} // namespace

class TestCodeOutline : public QObject
{
    Q_OBJECT

private slots:
    void outline_data();
    void outline();
    void endLineBounds();
    void editsInLargeFile_data();
    void editsInLargeFile();
};

void TestCodeOutline::outline_data()
{
    QTest::addColumn<QString>("text");
    // Each row: symbol, tab, line range, tab, stored line.
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("block closed later")
        << "// 演示\n\n函数 计算(整数 a, 整数 b) {\n    如果 (a > b) {\n        返回 a\n    }\n}\n"
        << QStringList {"函数 计算(整数 a, 整数 b)\t3-7\t3"};
    QTest::newRow("closed on its own line")
        << "函数 空() { }\n子程序 下一个()\n{\n}\n"
        << QStringList {"函数 空()\t1\t1", "子程序 下一个()\t2-4\t2"};
    QTest::newRow("braces in strings and comments")
        << "函数 甲() {\n    输出(\"}\")\n    // }\n    /* } { */\n    输出(\"\\\"}\")\n}\n"
        << QStringList {"函数 甲()\t1-6\t1"};
    QTest::newRow("closing brace before the first opening one")
        << "函数 乙()\n}\n{\n}\n"
        << QStringList {"函数 乙()\t1-4\t1"};
    QTest::newRow("no brace at all") << "函数 丙()\n输出(1)\n" << QStringList {"函数 丙()\t1\t1"};
    QTest::newRow("commented and indented declarations")
        << "  // 函数 旧()\n    函数 新() {\n    }\n"
        << QStringList {"函数 新()\t2-3\t2"};
    QTest::newRow("single quotes are no strings")
        << "函数 丁() {\n    字符 c = '}'\n    输出(c)\n}\n"
        << QStringList {"函数 丁()\t1-2\t1"};
    QTest::newRow("CRLF lines and empty lines count") << "\r\n\r\n函数 戊() {\r\n}\r\n"
                                                      << QStringList {"函数 戊()\t3-4\t3"};
    QTest::newRow("keyword must stand alone") << "函数名 = 1\n函数\n" << QStringList {};
}

void TestCodeOutline::outline()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QTreeWidget tree;
    tree.setColumnCount(2);
    new QTreeWidgetItem(&tree, QStringList {QStringLiteral("stale")});
    fillCodeOutline(&tree, text);
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        QCOMPARE(tree.topLevelItem(i)->data(0, Qt::UserRole).type(), QVariant::Int);
    QCOMPARE(rowsOf(tree), rows);
}

void TestCodeOutline::endLineBounds()
{
    const QString text = QStringLiteral("a\n{\n}\n");
    QCOMPARE(findFunctionEndLine(text, 1), 3);
    QCOMPARE(findFunctionEndLine(text, 0), 0);
    QCOMPARE(findFunctionEndLine(QString(), 2), 2);
    QCOMPARE(findFunctionEndLine(text, 9), 9); // past the last line
    QCOMPARE(findFunctionEndLine(text, 3), 3); // no block opens from there on
}

void TestCodeOutline::editsInLargeFile_data()
{
    // An edit at the start of line 1501 (inside no function: every function spans 6 lines and
    // the 250th ends on line 1500), the row it should add at line 1501 or empty, and the rows it
    // should take away.
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("addedRow");
    QTest::addColumn<int>("removedRows");

    QTest::newRow("a function added") << "子程序 新加(整数 n) {\n    如果 (n) {\n    }\n}\n"
                                      << "子程序 新加(整数 n)\t1501-1504\t1501" << 0;
    QTest::newRow("a function left open closes nowhere") << "函数 未完() {\n"
                                                         << "函数 未完()\t1501\t1501" << 0;
    QTest::newRow("an open comment hides the functions after it") << "/*\n" << QString() << 250;
}

// Edits in the middle of a large file read as the same text read afresh, both ways: the edit and
// its undo, the lines after it renumbered.
void TestCodeOutline::editsInLargeFile()
{
    QFETCH(QString, insert);
    QFETCH(QString, addedRow);
    QFETCH(int, removedRows);

    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("函数 计算%1(整数 a) 整数 {").arg(i) << "    如果 (a > 1) {"
              << "        输出(\"{\")"
              << "    }"
              << "    返回 a"
              << "}";
    QTextDocument document;
    document.setPlainText(lines.join(QLatin1Char('\n')));
    QTreeWidget tree;
    tree.setColumnCount(2);
    fillCodeOutline(&tree, &document);
    const QStringList before = rowsOf(tree);
    QCOMPARE(before.size(), 500);
    QCOMPARE(before.at(250), QStringLiteral("函数 计算250(整数 a) 整数\t1501-1506\t1501"));

    QTextCursor cursor(document.findBlockByNumber(1500));
    cursor.insertText(insert);
    fillCodeOutline(&tree, &document);
    const QStringList after = rowsOf(tree);
    QCOMPARE(after, freshRowsOf(document.toPlainText()));
    QCOMPARE(after.size(), 500 - removedRows + (addedRow.isEmpty() ? 0 : 1));
    QCOMPARE(after.mid(0, 250), before.mid(0, 250));
    if (!addedRow.isEmpty()) {
        QCOMPARE(after.at(250), addedRow);
        // The functions after it moved down by the lines inserted.
        const int moved = insert.count(QLatin1Char('\n'));
        QCOMPARE(after.at(251),
                 QStringLiteral("函数 计算250(整数 a) 整数\t%1-%2\t%1")
                     .arg(1501 + moved)
                     .arg(1506 + moved));
    }

    document.undo();
    fillCodeOutline(&tree, &document);
    QCOMPARE(rowsOf(tree), before);
}

QTEST_MAIN(TestCodeOutline)
#include "tst_code_outline.moc"
