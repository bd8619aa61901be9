#include "filereading.h"
#include "hostilefiles.h"
#include "stdlibtestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using ZQ::FileReadStatus;

Q_DECLARE_METATYPE(ZQ::FileReadStatus)

class TestFileReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_data();
    void reads();
    void textKeepsNulBytes();

private:
    QTemporaryDir temp;
    QString path(const QString &name) const { return temp.filePath(name); }
};

void TestFileReading::initTestCase()
{
    QVERIFY(temp.isValid());
    StdlibTest::writeFile(path("plain.zc"), "abc");
    StdlibTest::writeFile(path("ten.zc"), "0123456789");
    StdlibTest::writeFile(path("eleven.zc"), "0123456789A");
    StdlibTest::writeFile(path("empty.zc"), QByteArray());
    QVERIFY(ZQTest::makeLink(path("plain.zc"), path("link.zc")));
    QVERIFY(ZQTest::makeLink(path("gone.zc"), path("dangling.zc")));
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), path("zero.zc")));
    QVERIFY(QDir().mkpath(path("folder.zc")));
    if (!ZQTest::makeFifo(path("fifo.zc")))
        QSKIP("this system cannot make a FIFO");
}

void TestFileReading::reads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<FileReadStatus>("status");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << "plain.zc" << qint64(100) << FileReadStatus::Ok << QByteArray("abc");
    QTest::newRow("empty") << "empty.zc" << qint64(100) << FileReadStatus::Ok << QByteArray();
    QTest::newRow("link is followed")
        << "link.zc" << qint64(100) << FileReadStatus::Ok << QByteArray("abc");
    QTest::newRow("exactly the cap")
        << "ten.zc" << qint64(10) << FileReadStatus::Ok << QByteArray("0123456789");
    QTest::newRow("one byte past the cap")
        << "eleven.zc" << qint64(10) << FileReadStatus::TooLarge << QByteArray();
    QTest::newRow("missing") << "absent.zc" << qint64(100) << FileReadStatus::Missing
                             << QByteArray();
    QTest::newRow("dangling link")
        << "dangling.zc" << qint64(100) << FileReadStatus::Missing << QByteArray();
    QTest::newRow("folder") << "folder.zc" << qint64(100) << FileReadStatus::NotRegular
                            << QByteArray();
    // A device reports size 0 and never ends: the size on disk must not be trusted.
    QTest::newRow("link to /dev/zero")
        << "zero.zc" << qint64(100) << FileReadStatus::NotRegular << QByteArray();
    // Opening a FIFO for reading blocks until a writer comes: it must not even be opened.
    QTest::newRow("fifo") << "fifo.zc" << qint64(100) << FileReadStatus::NotRegular << QByteArray();
}

void TestFileReading::reads()
{
    QFETCH(QString, name);
    QFETCH(qint64, cap);
    QFETCH(FileReadStatus, status);
    QFETCH(QByteArray, bytes);

    QByteArray read("stale");
    QCOMPARE(ZQ::readRegularFile(path(name), &read, cap), status);
    QCOMPARE(read, bytes);
    FileReadStatus textStatus = FileReadStatus::Ok;
    QCOMPARE(ZQ::readUtf8File(path(name), &textStatus, cap), QString::fromLatin1(bytes));
    QCOMPARE(textStatus, status);
}

void TestFileReading::textKeepsNulBytes()
{
    const QByteArray bytes("\xEF\xBB\xBF"
                           "a\0b\n\xE4\xB8\xAD",
                           10);
    StdlibTest::writeFile(path("nul.zt"), bytes);
    const QString text = ZQ::readUtf8File(path("nul.zt"));
    QCOMPARE(text.size(), 5);
    QCOMPARE(text, QString::fromUtf8("a\0b\n中", 7));
    QCOMPARE(decodeUtf8Text(QByteArray("x\0y", 3)), QString::fromUtf8("x\0y", 3));
}

QTEST_GUILESS_MAIN(TestFileReading)
#include "tst_filereading.moc"
