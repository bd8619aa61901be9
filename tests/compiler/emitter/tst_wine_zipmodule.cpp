#include "crossbuild.h"
#include "runtimedriver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// The zip support library under wine, one driver per architecture (x86 built; run where the
// host runs it). Each run gets a folder of its own with a tree to pack and archives that
// python3's zipfile made; what the module wrote is checked by python3's zipfile again.
class TestWineZipModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }
    void pythonReadsWhatTheModuleWrote();
    void nothingLandsOutsideTheTarget();

private:
    static bool write(const QString &path, const QByteArray &bytes);
    static QString python(const QString &script, const QStringList &args);
    static bool prepare(const QString &dir);

    QTemporaryDir root;
    QStringList ranArchs;
    RuntimeDriver::Driver driver {QStringLiteral("zipmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/zipmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("zip")})};
};

bool TestWineZipModule::write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a python3 script; its standard output, or the failure.
QString TestWineZipModule::python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("python3"), QStringList {QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000))
        return QStringLiteral("python3 did not finish");
    return QString::fromUtf8(p.readAll()).trimmed();
}

bool TestWineZipModule::prepare(const QString &dir)
{
    // 5 MB of text with a random part: deflate has work to do, and the CRC sees every byte.
    QByteArray large;
    QRandomGenerator random(86);
    while (large.size() < 5 * 1024 * 1024)
        large += "line " + QByteArray::number(random.bounded(1000000)) + "\n";
    large.resize(5 * 1024 * 1024);
    QByteArray binary(1000, '\0');
    for (char &c : binary)
        c = char(random.bounded(256));
    bool ok = write(dir + QStringLiteral("/树/中文名.txt"), QStringLiteral("中文内容").toUtf8());
    ok = ok && write(dir + QStringLiteral("/树/大文件.bin"), large);
    ok = ok && write(dir + QStringLiteral("/树/子目录/深/文件.bin"), binary);
    ok = ok && QDir().mkpath(dir + QStringLiteral("/树/空目录"));
    ok = ok && write(dir + QStringLiteral("/added.txt"), "added");
    const QString made = python(QStringLiteral(R"(
import sys, zipfile
d = sys.argv[1]
with zipfile.ZipFile(d + '/py.zip', 'w') as z:
    z.writestr(zipfile.ZipInfo('stored.txt'), b'stored data', zipfile.ZIP_STORED)
    z.writestr('deflated.txt', b'z' * 2000, zipfile.ZIP_DEFLATED)
    z.writestr('中文.txt', '中'.encode('utf-8'), zipfile.ZIP_DEFLATED)
    z.writestr('dir/inner.txt', b'inner')
with zipfile.ZipFile(d + '/evil1.zip', 'w') as z:
    z.writestr('good.txt', b'good')
    z.writestr(zipfile.ZipInfo('../evil.txt'), b'evil')
with zipfile.ZipFile(d + '/evil2.zip', 'w') as z:
    z.writestr(zipfile.ZipInfo('C:/x'), b'evil')
# A name in GBK without the UTF-8 flag, as Chinese Windows tools write it: python3 writes
# plain ASCII names unflagged, so the bytes are put in afterwards.
with zipfile.ZipFile(d + '/gbk.zip', 'w') as z:
    z.writestr('QQQQ.txt', b'gbk')
data = open(d + '/gbk.zip', 'rb').read().replace(b'QQQQ.txt', '中文.txt'.encode('gbk'))
open(d + '/gbk.zip', 'wb').write(data)
with zipfile.ZipFile(d + '/zip64.zip', 'w', allowZip64=True) as z:
    for i in range(65536):
        z.writestr('%d' % i, b'')
print('made')
)"),
                                {dir});
    return ok && made == QLatin1String("made");
}

void TestWineZipModule::initTestCase()
{
    ZQ_REQUIRE_WINE();
    driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("zip")}));
    QVERIFY2(driver.build(), qPrintable(driver.log()));
    QVERIFY(root.isValid());
    QStringList failed;
    ranArchs
        = RuntimeDriver::runInOwnFolders(driver, root.path(), &TestWineZipModule::prepare, &failed);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char(' '))));
}

// zipfile's own test of every entry's CRC, and the names and bytes against the packed tree.
void TestWineZipModule::pythonReadsWhatTheModuleWrote()
{
    for (const QString &arch : qAsConst(ranArchs)) {
        const QString verdict = python(QStringLiteral(R"(
import os, sys, zipfile
d = sys.argv[1]
z = zipfile.ZipFile(d + '/out.zip')
bad = z.testzip()
if bad is not None:
    print('bad entry', bad); sys.exit()
expected = {}
for base, dirs, files in os.walk(d + '/树'):
    rel = os.path.relpath(base, d + '/树').replace(os.sep, '/')
    prefix = '' if rel == '.' else rel + '/'
    if prefix:
        expected[prefix] = b''
    for f in files:
        expected[prefix + f] = open(os.path.join(base, f), 'rb').read()
expected['附加/added.txt'] = b'added'
names = z.namelist()
if sorted(names) != sorted(expected):
    print('names', sorted(names), sorted(expected)); sys.exit()
for info in z.infolist():
    if not info.flag_bits & 0x800:
        print('no UTF-8 flag', info.filename); sys.exit()
    if z.read(info) != expected[info.filename]:
        print('bytes differ', info.filename); sys.exit()
print('ok')
)"),
                                       {root.filePath(arch)});
        QCOMPARE(verdict, QStringLiteral("ok"));
    }
}

void TestWineZipModule::nothingLandsOutsideTheTarget()
{
    for (const QString &arch : qAsConst(ranArchs)) {
        const QString dir = root.filePath(arch);
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/evil.txt")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/evil_out/good.txt")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/evil_out2/x")));
        QVERIFY(!QFileInfo::exists(ZQTest::testWinePrefix() + QStringLiteral("/drive_c/x")));
    }
}

QTEST_GUILESS_MAIN(TestWineZipModule)
#include "tst_wine_zipmodule.moc"
