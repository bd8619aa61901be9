/*
 * Checks how C++ raw string literals are recognised in a text: whether the characters before an R
 * let it open one, where the literal ends, which positions lie inside, and how literals are
 * swapped for placeholders. Each test slot runs once for every row of its _data twin. Positions
 * count from 0, an end is one past the closing quote, and -1 means that no complete literal starts
 * there.
 */
#include "rawstrings.h"

#include <QtTest>

class TestRawStrings : public QObject
{
    Q_OBJECT

private slots:
    void prefix_data();
    void prefix();
    void end_data();
    void end();
    void inside_data();
    void inside();
    void protect_data();
    void protect();
};

void TestRawStrings::prefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("start") << "R\"(a)\"" << 0 << true;
    QTest::newRow("after a blank") << "x R\"(a)\"" << 2 << true;
    QTest::newRow("after (") << "f(R\"(a)\")" << 2 << true;
    QTest::newRow("L") << "LR\"(a)\"" << 1 << true;
    QTest::newRow("u") << "uR\"(a)\"" << 1 << true;
    QTest::newRow("U") << "UR\"(a)\"" << 1 << true;
    QTest::newRow("u8") << "u8R\"(a)\"" << 2 << true;
    // The 8 counts as part of an encoding prefix just with a u before it, so the check has to look
    // two characters back.
    QTest::newRow("8 without u") << "x8R\"(a)\"" << 2 << false;
    QTest::newRow("other digit") << "3R\"(a)\"" << 1 << false;
    QTest::newRow("letter") << "aR\"(a)\"" << 1 << false;
    QTest::newRow("underscore") << "_R\"(a)\"" << 1 << false;
    QTest::newRow("Chinese") << "文R\"(a)\"" << 1 << false;
}

void TestRawStrings::prefix()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, allowed);
    QCOMPARE(rawStringPrefixAllowed(text, position), allowed);
    // Each row's text holds a properly closed literal, so a refused prefix is the sole reason for
    // rawStringEnd to find no end. The two functions must therefore agree.
    QCOMPARE(rawStringEnd(text, position) > 0, allowed);
}

void TestRawStrings::end_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("end");
    QTest::newRow("plain") << "R\"(a\"b)\";" << 0 << 8;
    // The quote at 7 follows a bare parenthesis and does not close the literal; the matching )xy"
    // takes up 9 to 12, which gives 13.
    QTest::newRow("delimiter") << "R\"xy(a)\"b)xy\"c" << 0 << 13;
    // With an empty delimiter the first )" closes, at 4 and 5, whatever follows it.
    QTest::newRow("empty delimiter, inner quote") << "R\"(a)\")\"" << 0 << 6;
    QTest::newRow("blank in delimiter") << "R\"a b(x)a b\"" << 0 << -1;
    QTest::newRow("backslash in delimiter") << "R\"a\\(x)a\\\"" << 0 << -1;
    QTest::newRow("never closed") << "R\"(abc" << 0 << -1;
    QTest::newRow("no parenthesis") << "R\"abc\"" << 0 << -1;
    QTest::newRow("not an R") << "r\"(a)\"" << 0 << -1;
    QTest::newRow("negative") << "R\"(a)\"" << -1 << -1;
    QTest::newRow("R at the end") << "xR" << 1 << -1;
}

void TestRawStrings::end()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, end);
    QCOMPARE(rawStringEnd(text, position), end);
}

void TestRawStrings::inside_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("insidePositions");
    // R"(a"b)"; : the literal is positions 0 to 7, the semicolon 8.
    QTest::newRow("literal then semicolon")
        << "R\"(a\"b)\";" << QList<int> {0, 1, 2, 3, 4, 5, 6, 7};
    // Without a closing sequence not even the R at 2 counts as inside.
    QTest::newRow("unterminated") << "x R\"(abc" << QList<int> {};
    QTest::newRow("two literals") << "R\"(a)\"+R\"(b)\""
                                  << QList<int> {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    QTest::newRow("empty") << "" << QList<int> {};
}

void TestRawStrings::inside()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, insidePositions);
    // Runs from one before the text to two past its last character, so out-of-range positions must
    // answer false too. For the empty text that is -1, 0 and 1.
    for (int p = -1; p <= text.size() + 1; ++p)
        QCOMPARE(isInsideRawString(text, p), insidePositions.contains(p));
}

void TestRawStrings::protect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("protectedText");
    QTest::addColumn<QStringList>("literals");
    // The placeholder is the literal's index in the list between two private-use characters, so
    // the first literal becomes 0 and the second 1.
    const QString open(QChar(0xE000));
    const QString close(QChar(0xE001));
    QTest::newRow("two literals") << "a = R\"(x)\" + R\"-(y)-\";"
                                  << "a = " + open + "0" + close + " + " + open + "1" + close + ";"
                                  << QStringList {"R\"(x)\"", "R\"-(y)-\""};
    QTest::newRow("none") << "输出(\"a\")"
                          << "输出(\"a\")" << QStringList {};
    QTest::newRow("name before R") << "aR\"(x)\""
                                   << "aR\"(x)\"" << QStringList {};
    QTest::newRow("empty") << ""
                           << "" << QStringList {};
}

void TestRawStrings::protect()
{
    QFETCH(QString, text);
    QFETCH(QString, protectedText);
    QFETCH(QStringList, literals);
    // Starts with a stale entry: protectRawStrings must replace the list's content rather than
    // append to it, even when the text holds no literal.
    QVector<QString> found {QStringLiteral("left over")};
    protectRawStrings(text, found);
    QCOMPARE(text, protectedText);
    QCOMPARE(QStringList(found.cbegin(), found.cend()), literals);
}

QTEST_GUILESS_MAIN(TestRawStrings)
#include "tst_rawstrings.moc"
