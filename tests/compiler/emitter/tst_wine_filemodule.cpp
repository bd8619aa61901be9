#include "crossbuild.h"
#include "runtimedriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The file support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own holding a 200 MB file of numbered lines and a tree
// with a link out of it.
class TestWineFileModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }
    void linkTargetSurvives();

private:
    static bool prepare(const QString &dir);

    QTemporaryDir root;
    QStringList ranArchs;
    RuntimeDriver::Driver driver {QStringLiteral("filemodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/filemodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("file")})};
};

bool TestWineFileModule::prepare(const QString &dir)
{
    // 2,097,152 lines of 100 bytes: "00000000" (the line's number) and blanks, LF ended.
    bool ok = QDir().mkpath(dir + QStringLiteral("/tree"))
        && QDir().mkpath(dir + QStringLiteral("/outside"));
    QFile big(dir + QStringLiteral("/big.txt"));
    ok = ok && big.open(QIODevice::WriteOnly);
    QByteArray chunk;
    for (int line = 0; ok && line < 2097152; ++line) {
        QByteArray text = QByteArray::number(line).rightJustified(8, '0');
        text += QByteArray(91, ' ');
        text += '\n';
        chunk += text;
        if (chunk.size() >= (1 << 20)) {
            ok = big.write(chunk) == chunk.size();
            chunk.clear();
        }
    }
    ok = ok && big.write(chunk) == chunk.size();
    big.close();
    QFile top(dir + QStringLiteral("/tree/top.txt"));
    ok = ok && top.open(QIODevice::WriteOnly) && top.write("t") == 1;
    top.close();
    QFile keep(dir + QStringLiteral("/outside/keep.txt"));
    ok = ok && keep.open(QIODevice::WriteOnly) && keep.write("keep") == 4;
    keep.close();
    // A link made on this side: wine shows a link to a folder as a reparse point.
    return ok && QFile::link(dir + QStringLiteral("/outside"), dir + QStringLiteral("/tree/link"));
}

void TestWineFileModule::initTestCase()
{
    ZQ_REQUIRE_WINE();
    driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("file")}));
    QVERIFY2(driver.build(), qPrintable(driver.log()));
    QVERIFY(root.isValid());
    QStringList failed;
    ranArchs = RuntimeDriver::runInOwnFolders(driver, root.path(), &TestWineFileModule::prepare,
                                              &failed);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char(' '))));
}

// Removing the tree removed the link, not the folder it points to.
void TestWineFileModule::linkTargetSurvives()
{
    for (const QString &arch : qAsConst(ranArchs))
        QVERIFY(QFile::exists(root.filePath(arch) + QStringLiteral("/outside/keep.txt")));
}

QTEST_GUILESS_MAIN(TestWineFileModule)
#include "tst_wine_filemodule.moc"
