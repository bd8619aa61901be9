/*
 * Has a driver convert one small picture under wine and then checks the resulting files on the
 * host. initTestCase builds the driver and supplies the code that draws a red and blue PNG into a
 * run folder; ran keeps the architectures whose files readBackByTheHost then opens, one row each.
 * JPEG and GIF colours are compared through near, the other sampled colours exactly.
 */
#include "crossbuild.h"
#include "runtimedriver.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The size in the first directory of a TIFF file (tags 256 and 257), read without a TIFF reader.
QSize tiffSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray d = file.readAll();
    // Eight bytes hold the whole header: byte order mark, magic number and, at offset 4, the
    // position of the first directory.
    if (d.size() < 8 || !(d.startsWith("II*") || d.startsWith("MM")))
        return QSize();
    const bool little = d.startsWith("II");
    const auto u16 = [&](int at) {
        const uchar *p = reinterpret_cast<const uchar *>(d.constData()) + at;
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    const auto u32 = [&](int at) {
        const uchar *p = reinterpret_cast<const uchar *>(d.constData()) + at;
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const int ifd = int(u32(4));
    if (ifd + 2 > d.size())
        return QSize();
    int width = 0;
    int height = 0;
    // Entries are 12 bytes and follow the two-byte count: with the directory at 8 they start at
    // 10, 22 and so on. One that would run past the end of the file stops the loop.
    for (int i = 0, n = u16(ifd); i < n && ifd + 2 + i * 12 + 12 <= d.size(); ++i) {
        const int entry = ifd + 2 + i * 12;
        // Type 3 is a 16-bit value, held in the first two of the four value bytes. Read as 32 bits
        // in a big-endian file, a width of 40 would come out as 40 * 65536 = 2621440.
        const int value = u16(entry + 2) == 3 ? u16(entry + 8) : int(u32(entry + 8));
        if (u16(entry) == 256)
            width = value;
        else if (u16(entry) == 257)
            height = value;
    }
    return QSize(width, height);
}

bool near(QRgb a, QColor b, int tolerance)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

// The image_convert support library under wine, one driver per architecture (x86 built; run
// where the host runs it), each in a folder of its own that holds the PNG the test wrote. The
// host reads what the driver wrote with readers of its own.
class TestWineImageConvertModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        driver.setGeneratedText(
            RuntimeDriver::moduleRuntimeText({QStringLiteral("image_convert")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        QStringList failed;
        ran = RuntimeDriver::runInOwnFolders(
            driver, root.path(),
            [](const QString &folder) {
                QImage picture(40, 30, QImage::Format_RGB32);
                // Red for x from 0 to 19, blue from 20 to 39, so a quarter turn or a left-right
                // mirroring shows in single pixels.
                for (int y = 0; y < 30; ++y) {
                    for (int x = 0; x < 40; ++x)
                        picture.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
                }
                return picture.save(folder + QStringLiteral("/source.png"), "PNG");
            },
            &failed);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char(' '))));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void readBackByTheHost_data()
    {
        QTest::addColumn<QString>("arch");
        for (const QString &arch : ran)
            QTest::newRow(qPrintable(arch)) << arch;
    }
    void readBackByTheHost()
    {
        QFETCH(QString, arch);
        const QString folder = root.path() + QLatin1Char('/') + arch + QLatin1Char('/');
        const QImage bmp(folder + QStringLiteral("out.bmp"));
        // An image that couldn't be loaded has size 0 x 0, so this ends the test before a pixel is
        // read.
        QCOMPARE(bmp.size(), QSize(40, 30));
        QCOMPARE(QColor(bmp.pixel(5, 5)), QColor(255, 0, 0));
        QCOMPARE(QColor(bmp.pixel(35, 25)), QColor(0, 0, 255));
        const QImage jpeg(folder + QStringLiteral("out.jpg"));
        QCOMPARE(jpeg.size(), QSize(40, 30));
        // JPEG is lossy, so the colours may drift; both points lie well away from the edge at x =
        // 20, where they would blur most.
        QVERIFY(near(jpeg.pixel(5, 5), QColor(255, 0, 0), 24));
        QVERIFY(near(jpeg.pixel(35, 25), QColor(0, 0, 255), 24));
        QCOMPARE(tiffSize(folder + QStringLiteral("out.tif")), QSize(40, 30));
        const QImage fromTiff(folder + QStringLiteral("tif.png"));
        QCOMPARE(fromTiff.size(), QSize(40, 30));
        QCOMPARE(QColor(fromTiff.pixel(5, 5)), QColor(255, 0, 0));
        const QImage gif(folder + QStringLiteral("out.gif"));
        QCOMPARE(gif.size(), QSize(40, 30));
        QVERIFY(near(gif.pixel(35, 25), QColor(0, 0, 255), 8));
        // Turned clockwise: the sizes swap and the red left half is on top.
        const QImage rotated(folder + QStringLiteral("rotated.png"));
        QCOMPARE(rotated.size(), QSize(30, 40));
        // A clockwise turn moves (x, y) to (29 - y, x), so (15, 5) comes from (5, 14) in the red
        // half and (15, 35) from (35, 14) in the blue one.
        QCOMPARE(QColor(rotated.pixel(15, 5)), QColor(255, 0, 0));
        QCOMPARE(QColor(rotated.pixel(15, 35)), QColor(0, 0, 255));
        const QImage flipped(folder + QStringLiteral("flipped.png"));
        // Mirrored left to right, x = 5 comes from 39 - 5 = 34, which is blue; a top to bottom
        // flip would leave it red.
        QCOMPARE(QColor(flipped.pixel(5, 5)), QColor(0, 0, 255));
        const QImage icon(folder + QStringLiteral("out.ico"));
        QCOMPARE(icon.size(), QSize(32, 32));
    }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {
        QStringLiteral("imageconvertmodule"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/imageconvertmodule.cpp"),
        {},
        RuntimeDriver::moduleLinkFlags({QStringLiteral("image_convert")})};
};

QTEST_GUILESS_MAIN(TestWineImageConvertModule)
#include "tst_wine_image_convertmodule.moc"
