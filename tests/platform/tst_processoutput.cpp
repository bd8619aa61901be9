#include "processoutput.h"

#include <QTextCodec>
#include <QtTest>

class TestProcessOutput : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ZQPlatform::setLocalCodePageForTests(nullptr); }
    void decode_data();
    void decode();
    void systemCodePageWithoutOverride();
    void streamKeepsCharactersWhole_data();
    void streamKeepsCharactersWhole();
    void streamDoesNotWaitForLines();
};

void TestProcessOutput::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("utf-8") << QByteArray("\xe4\xb8\xad\xe6\x96\x87 ok\n")
                           << QStringLiteral("中文 ok\n");
    QTest::newRow("byte-order mark dropped")
        << QByteArray("\xef\xbb\xbf\xe4\xb8\xad") << QStringLiteral("中");
    // The tool printed U+FFFD itself: still valid UTF-8, not a reason to switch.
    QTest::newRow("replacement character in valid utf-8") << QByteArray("a\xef\xbf\xbd"
                                                                        "b")
                                                          << QStringLiteral("a\uFFFDb");
    QTest::newRow("gbk") << QByteArray("\xd6\xd0\xce\xc4: error\n")
                         << QStringLiteral("中文: error\n");
    // An unfinished UTF-8 sequence at the end is no UTF-8 either: "涓" is E4 B8 read as GBK.
    QTest::newRow("cut utf-8 sequence") << QByteArray("\xe4\xb8") << QStringLiteral("涓");
}

void TestProcessOutput::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTextCodec *const gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    ZQPlatform::setLocalCodePageForTests(gbk);
    QCOMPARE(ZQPlatform::localCodePage(), gbk);
    QCOMPARE(ZQPlatform::decodeProcessOutput(bytes), text);
}

void TestProcessOutput::systemCodePageWithoutOverride()
{
    QCOMPARE(ZQPlatform::localCodePage(), QTextCodec::codecForLocale());
}

void TestProcessOutput::streamKeepsCharactersWhole_data()
{
    QTest::addColumn<int>("readSize");
    // Pipe reads of any size: each of them ends inside a character sooner or later.
    QTest::newRow("one byte") << 1;
    QTest::newRow("two bytes") << 2;
    QTest::newRow("seven bytes") << 7;
    QTest::newRow("a pipe buffer") << 4096;
    QTest::newRow("a large read") << 65536;
}

// A 200,000-character line of Chinese (and a character beyond the basic plane, four bytes in
// UTF-8) arrives intact however the pipe cuts it, with the GBK fallback in force.
void TestProcessOutput::streamKeepsCharactersWhole()
{
    QFETCH(int, readSize);
    ZQPlatform::setLocalCodePageForTests(QTextCodec::codecForName("GBK"));
    QString line;
    for (int i = 0; i < 100000; ++i)
        line += i % 1000 == 999 ? QStringLiteral("𠮷") : QStringLiteral("中文");
    line += QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    ZQPlatform::ProcessOutputStream stream;
    QString received;
    for (int at = 0; at < bytes.size(); at += readSize)
        received += stream.take(bytes.mid(at, readSize));
    received += stream.flush();
    QCOMPARE(received.size(), line.size());
    QVERIFY(received == line);
    QVERIFY(!received.contains(QChar(0xFFFD)));
}

void TestProcessOutput::streamDoesNotWaitForLines()
{
    ZQPlatform::ProcessOutputStream stream;
    QCOMPARE(stream.take("\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5: "), QStringLiteral("请输入: "));
    // A character cut in two waits for its second half only.
    QCOMPARE(stream.take("ok \xe4\xb8"), QStringLiteral("ok "));
    QCOMPARE(stream.take("\xad"), QStringLiteral("中"));
    // What is left when the program ends is decoded as it is.
    QCOMPARE(stream.take("\xe6\x96"), QString());
    QVERIFY(!stream.flush().isEmpty());
    QCOMPARE(stream.flush(), QString());
}

QTEST_GUILESS_MAIN(TestProcessOutput)
#include "tst_processoutput.moc"
