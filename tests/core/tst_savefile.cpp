#include "hostilefiles.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtTest>

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void streamedWriteChecksTheLastBuffer();
    void backupKeepsTheLastGoodBackup();
    void savesWholeWhereItFits();
};

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeOld(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// What the folder holds besides the filler: a temporary file left behind shows here.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TestSaveFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("text");
    // Sizes below and above the buffer a QSaveFile holds before it writes (16 KB): the small
    // ones failed only in the flush at commit, which commit itself does not look at.
    QTest::newRow("one byte") << 1 << false;
    QTest::newRow("a small source") << 74 << true;
    QTest::newRow("a design") << 5000 << false;
    QTest::newRow("past the buffer") << 20000 << false;
    QTest::newRow("larger than the disk") << (2 << 20) << false;
}

void TestSaveFile::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, text);
    ZQTest::FullDisk disk;
    ZQ_REQUIRE_FULL_DISK(disk);
    const QString path = disk.path() + QStringLiteral("/main.zc");
    writeOld(path, "old text\n");
    QVERIFY(disk.fill());

    QString error;
    QVERIFY(!ZQ::saveFileWhole(path, QByteArray(size, 'x'), &error,
                               text ? QIODevice::Text : QIODevice::OpenMode()));
    QVERIFY(!error.isEmpty());
    QCOMPARE(contentOf(path), QByteArray("old text\n"));
    QCOMPARE(entriesOf(disk.path()), QStringList {QStringLiteral("main.zc")});
}

void TestSaveFile::streamedWriteChecksTheLastBuffer()
{
    ZQTest::FullDisk disk;
    ZQ_REQUIRE_FULL_DISK(disk);
    const QString path = disk.path() + QStringLiteral("/package.zip");
    writeOld(path, "old package");
    QVERIFY(disk.fill());

    // A buffered writer: every write() below is taken into the buffer and reports success.
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(file.write(QByteArray(1000, 'p')), qint64(1000));
    QString error;
    QVERIFY(!ZQ::commitSaveFile(file, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(contentOf(path), QByteArray("old package"));
    QCOMPARE(entriesOf(disk.path()), QStringList {QStringLiteral("package.zip")});
}

void TestSaveFile::backupKeepsTheLastGoodBackup()
{
    ZQTest::FullDisk disk;
    ZQ_REQUIRE_FULL_DISK(disk);
    const QString path = disk.path() + QStringLiteral("/main.zui");
    writeOld(path, "current design");
    writeOld(path + QStringLiteral(".bak"), "last backup");
    QVERIFY(disk.fill());

    QVERIFY(!ZQ::saveBackupCopy(path, path + QStringLiteral(".bak")));
    QCOMPARE(contentOf(path + QStringLiteral(".bak")), QByteArray("last backup"));
    QCOMPARE(contentOf(path), QByteArray("current design"));
}

void TestSaveFile::savesWholeWhereItFits()
{
    ZQTest::FullDisk disk;
    ZQ_REQUIRE_FULL_DISK(disk);
    const QString path = disk.path() + QStringLiteral("/main.zc");
    writeOld(path, "old");
    QByteArray bytes;
    for (int i = 0; i < 30000; ++i)
        bytes += char('a' + i % 26);
    QString error;
    QVERIFY2(ZQ::saveFileWhole(path, bytes, &error), qPrintable(error));
    QCOMPARE(contentOf(path), bytes);
    QVERIFY(ZQ::saveBackupCopy(path, path + QStringLiteral(".bak")));
    QCOMPARE(contentOf(path + QStringLiteral(".bak")), bytes);
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
