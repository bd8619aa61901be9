// The outline of a code file and the end of a declaration's block.

#include "codeoutline.h"

#include <QTreeWidget>
#include <QtTest>

class TestCodeOutline : public QObject
{
    Q_OBJECT

private slots:
    void outline_data();
    void outline();
    void endLineBounds();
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
    QStringList actual;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree.topLevelItem(i);
        actual << item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\t')
                + QString::number(item->data(0, Qt::UserRole).toInt());
        QCOMPARE(item->data(0, Qt::UserRole).type(), QVariant::Int);
    }
    QCOMPARE(actual, rows);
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

QTEST_MAIN(TestCodeOutline)
#include "tst_code_outline.moc"
