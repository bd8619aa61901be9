#include "filepaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestFilePaths : public QObject
{
    Q_OBJECT

private slots:
    void sameFile_data();
    void sameFile();
    void relativePathsAgainstCurrentFolder();
};

void TestFilePaths::sameFile_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const bool caseFolds = true;
#else
    const bool caseFolds = false;
#endif
    QTest::newRow("identical") << "/p/src/a.zc"
                               << "/p/src/a.zc" << true;
    QTest::newRow("dot segments") << "/p/src/../src/./a.zc"
                                  << "/p/src/a.zc" << true;
    QTest::newRow("doubled slash") << "/p//src/a.zc"
                                   << "/p/src/a.zc" << true;
    QTest::newRow("letter case") << "/p/src/a.zc"
                                 << "/p/src/A.zc" << caseFolds;
    QTest::newRow("folder letter case") << "/P/src/a.zc"
                                        << "/p/src/a.zc" << caseFolds;
    QTest::newRow("other file") << "/p/src/a.zc"
                                << "/p/src/b.zc" << false;
    QTest::newRow("longer name") << "/p/src/a.zc"
                                 << "/p/src/a.zcx" << false;
    QTest::newRow("both empty") << ""
                                << "" << false;
    QTest::newRow("one empty") << "/p/a.zc"
                               << "" << false;
}

void TestFilePaths::sameFile()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(ZQ::sameFilePath(a, b), same);
    QCOMPARE(ZQ::sameFilePath(b, a), same);
}

void TestFilePaths::relativePathsAgainstCurrentFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool relativeMatches
        = ZQ::sameFilePath(QStringLiteral("sub/x.zc"), dir.path() + QStringLiteral("/sub/x.zc"));
    const bool otherFolder = ZQ::sameFilePath(QStringLiteral("x.zc"), QStringLiteral("/x.zc"));
    QDir::setCurrent(before);
    QVERIFY(relativeMatches);
    QVERIFY(!otherFolder);
}

QTEST_GUILESS_MAIN(TestFilePaths)
#include "tst_filepaths.moc"
