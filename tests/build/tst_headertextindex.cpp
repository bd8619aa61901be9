// The index a growing declarations header is searched through answers as a search of the whole
// header does, before and after lines are appended to it.

#include "headertextindex.h"

#include <QtTest>

// Compares HeaderTextIndex with QString::contains on a second copy of the same text. The rows
// therefore carry no expected answer: a row may be a hit or a miss, and the index has to agree
// with the plain search either way.
class TestHeaderTextIndex : public QObject
{
    Q_OBJECT

private slots:
    void answersAsTheWholeHeader_data();
    void answersAsTheWholeHeader();
};

void TestHeaderTextIndex::answersAsTheWholeHeader_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QString>("text");

    // The text ends without a line feed, so the first appended line continues "int b);" instead of
    // starting a line of its own. A row below searches across that seam.
    const QString decl = QStringLiteral("#pragma once\n"
                                        "static void ZQ_Init(int argc);\n"
                                        "extern HWND hwnd_按钮1;\n"
                                        "#define IDC_CTRL_按钮1 1001\n"
                                        "uint counter(int a, int b);");
    const QStringList none;
    const QStringList more = {QStringLiteral("void 按钮1_被单击(HWND hwnd);"),
                              QStringLiteral("LRESULT CALLBACK WndProc(HWND, UINT);")};
    QTest::newRow("a whole line") << decl << none << QStringLiteral("extern HWND hwnd_按钮1;");
    QTest::newRow("within a line") << decl << none << QStringLiteral("void ZQ_Init(int argc);");
    // The header has "uint counter(", which contains "int counter(". This is a hit that a
    // comparison of whole words would miss.
    QTest::newRow("a word cut at the start")
        << decl << none << QStringLiteral("int counter(int a, int b);");
    QTest::newRow("a word cut at the end") << decl << none << QStringLiteral("#define IDC_CT");
    QTest::newRow("an inner word the header lacks")
        << decl << none << QStringLiteral("extern HWND hwnd_按钮2;");
    QTest::newRow("every word there, not in that order")
        << decl << none << QStringLiteral("HWND extern hwnd_按钮1;");
    // The value in the header is 1001, and 100 is the start of it, so the plain search finds this
    // text.
    QTest::newRow("a define with another value")
        << decl << none << QStringLiteral("#define IDC_CTRL_按钮1 100");
    QTest::newRow("over a line feed")
        << decl << none << QStringLiteral("hwnd_按钮1;\n#define IDC_CTRL_按钮1");
    QTest::newRow("no inner word") << decl << none << QStringLiteral("counter");
    QTest::newRow("empty") << decl << none << QString();
    QTest::newRow("an appended line")
        << decl << more << QStringLiteral("void 按钮1_被单击(HWND hwnd);");
    QTest::newRow("an appended line joins the last one")
        << decl << more << QStringLiteral("int b);void 按钮1_被单击(HWND");
    QTest::newRow("across two appended lines")
        << decl << more << QStringLiteral("hwnd);\nLRESULT CALLBACK");
    QTest::newRow("after the last line feed")
        << decl + QLatin1Char('\n') << more << QStringLiteral("\nvoid 按钮1_被单击(HWND hwnd);");
    // The appended text holds a line feed where the search text has a blank, so this is a miss.
    QTest::newRow("an appended line broken in two")
        << decl << QStringList {QStringLiteral("void\nZQ_Late(int x);")}
        << QStringLiteral("void ZQ_Late(int x);");
    QTest::newRow("after a line broken in two")
        << decl << QStringList {QStringLiteral("void\nZQ_Late(int x);"), more.first()}
        << QStringLiteral("ZQ_Late(int x);\nvoid 按钮1");
    QTest::newRow("an empty header") << QString() << more << QStringLiteral("WndProc(HWND, UINT)");
}

void TestHeaderTextIndex::answersAsTheWholeHeader()
{
    QFETCH(QString, header);
    QFETCH(QStringList, appended);
    QFETCH(QString, text);
    // The index works on the caller's string: appendLine also changes header, as the comparison
    // after the loop shows. So header must outlive the index.
    HeaderTextIndex index(header);
    // A separate copy. It is extended by the rule appendLine must follow, with the line feed after
    // the text and not before it.
    QString expected = header;
    for (const QString &line : appended) {
        // Asked before each line too: the index is made once and grows with the header.
        QCOMPARE(index.contains(text), expected.contains(text));
        index.appendLine(line);
        expected += line + QLatin1Char('\n');
    }
    QCOMPARE(header, expected);
    QCOMPARE(index.contains(text), expected.contains(text));
    // Every line of the header is found, and so is every line once more with a word of it cut.
    for (const QString &line : expected.split(QLatin1Char('\n'))) {
        // If the header ends in a line feed, split yields an empty last line, so an empty search
        // is asked here as well.
        QVERIFY2(index.contains(line), qPrintable(line));
        // Dropping two characters usually starts the search inside a word. The result may be a hit
        // or a miss, hence the comparison with the plain search.
        QCOMPARE(index.contains(line.mid(2)), expected.contains(line.mid(2)));
        QCOMPARE(index.contains(line + QLatin1Char('x')),
                 expected.contains(line + QLatin1Char('x')));
    }
}

QTEST_GUILESS_MAIN(TestHeaderTextIndex)
#include "tst_headertextindex.moc"
