/*
 * Builds a driver program, gives it a prepared folder on the host's disk and turns the checks it
 * reports into test rows. QtTest runs initTestCase first, and that slot does the building,
 * preparing and running; the other slots look at what it left behind. ranArchs carries the
 * architectures that ran over to linkTargetsSurvive, which inspects the folders themselves and so
 * depends on the finished run.
 */
#include "crossbuild.h"
#include "inspector.h"
#include "mingwtoolchain.h"
#include "runtimedriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Files, folders and JSON files under wine. Each architecture's driver gets a folder of its own
// with encoded files, a tree holding a link to an outside folder, a link loop and a 5 GiB sparse
// file; a stand-in powershell.exe beside the drivers shows what the .docx reader hands it.
class TestWineFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }
    void linkTargetsSurvive();

private:
    static bool write(const QString &path, const QByteArray &bytes);
    bool prepare(const QString &dir);

    QTemporaryDir root;
    QStringList ranArchs;
    RuntimeDriver::Driver driver {
        QStringLiteral("files"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/files.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("vtb_stubs.cpp"),
         QStringLiteral("control_text_read.cpp"), QStringLiteral("control_text_set.cpp"),
         QStringLiteral("value_conversions.cpp"), QStringLiteral("datetime.cpp"),
         QStringLiteral("files.cpp"), QStringLiteral("files_json.cpp"),
         QStringLiteral("files_manage.cpp"), QStringLiteral("files_paths.cpp")}};
};

bool TestWineFiles::write(const QString &path, const QByteArray &bytes)
{
    // Parents are made on demand, so a nested fixture such as tree/sub/file.txt needs no folder
    // step before it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool TestWineFiles::prepare(const QString &dir)
{
    const QByteArray chinese = QByteArrayLiteral("\xE4\xB8\xAD\xE6\x96\x87");
    bool ok = QDir().mkpath(dir);
    ok = ok && write(dir + "/old.txt", "old content");
    ok = ok && write(dir + "/utf8bom.txt", "\xEF\xBB\xBF" + chinese + "abc");
    ok = ok && write(dir + "/utf8.txt", chinese + "abc");
    ok = ok && write(dir + "/gbk.txt", QByteArrayLiteral("\xD6\xD0\xCE\xC4") + "abc");
    // QByteArrayLiteral takes the length from the array, so the zero bytes stay; a plain C string
    // would end at the first one. The literal is split before the a because \x65a would be read as
    // one longer hex escape.
    ok = ok
        && write(dir + "/utf16.txt",
                 QByteArrayLiteral("\xFF\xFE\x2D\x4E\x87\x65"
                                   "a\0b\0c\0"));
    ok = ok && write(dir + "/ascii.txt", "plain");
    // The first non-ASCII byte sits at offset 4095 and the rest of its character from 4096 on, so
    // a reader that judges the encoding by a 4096-byte block sees a cut character.
    ok = ok && write(dir + "/window.txt", QByteArray(4095, 'a') + chinese);
    ok = ok && write(dir + "/lf.txt", "a\nb\n");
    ok = ok && write(dir + "/empty.txt", QByteArray());
    ok = ok && write(dir + "/large.txt", QByteArray(2097152, 'a'));
    ok = ok && write(dir + "/lines.txt", "a\r\nb\n\nc");
    ok = ok && write(dir + "/outside/keep.txt", "keep");
    ok = ok && write(dir + "/tree/top.txt", "t");
    ok = ok && write(dir + "/tree/sub/file.txt", "f");
    // Links made on this side: wine shows a link to a folder as a reparse point (and makes none
    // of its own with CreateSymbolicLinkW).
    ok = ok && QFile::link(dir + "/outside", dir + "/tree/link");
    ok = ok && write(dir + "/loop/a/f.txt", "f");
    // back leads to its own parent, so a walk that follows links goes through loop/back/back
    // without end.
    ok = ok && QFile::link(dir + "/loop", dir + "/loop/back");
    QFile big(dir + "/big.bin");
    // 5 * 2^30 bytes, more than an unsigned 32-bit size can hold (4294967295).
    ok = ok && big.open(QIODevice::WriteOnly) && big.resize(5368709120LL); // sparse
    return ok;
}

void TestWineFiles::initTestCase()
{
    ZQ_REQUIRE_WINE();
    QVERIFY2(driver.build(), qPrintable(driver.log()));
    const QString folder = QFileInfo(driver.exe(QStringLiteral("x64"))).absolutePath();
    const ZQTest::CrossBuild standIn = ZQTest::crossCompile(
        {QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/files_powershell/powershell.cpp")},
        QStringLiteral("x64"), folder + QStringLiteral("/powershell.exe"));
    QVERIFY2(standIn.ok, qPrintable(standIn.log));
    QVERIFY(root.isValid());
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        if (arch == QLatin1String("x86") && !ZQPlatform::hostRunsX86Programs())
            continue;
        const QString dir = root.filePath(arch);
        QVERIFY2(prepare(dir), qPrintable(dir));
        // The run happens here, where the folder can be passed as an argument; the returned output
        // isn't needed yet.
        driver.output(arch, {ZQTest::windowsPath(dir)});
        ranArchs << arch;
    }
}

void TestWineFiles::linkTargetsSurvive()
{
    for (const QString &arch : qAsConst(ranArchs)) {
        const QString dir = root.filePath(arch);
        QVERIFY(QFile::exists(dir + "/outside/keep.txt"));
        QVERIFY(QFile::exists(dir + "/loop/a/f.txt"));
        // The tree's own content must be gone: without a removal, surviving link targets would
        // prove nothing.
        QVERIFY(!QFileInfo::exists(dir + "/tree/top.txt"));
        QVERIFY(!QFileInfo::exists(dir + "/tree/sub"));
    }
}

QTEST_GUILESS_MAIN(TestWineFiles)
#include "tst_wine_files.moc"
