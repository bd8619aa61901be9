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

QTEST_GUILESS_MAIN(TestProcessOutput)
#include "tst_processoutput.moc"
