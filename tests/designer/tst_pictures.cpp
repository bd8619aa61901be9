// The picture loader of the designer previews: the cache, changed files, and the files a hostile
// design can name (FIFOs, devices, folders, headers that ask for gigabytes).

#include "designerpictures.h"
#include "designerresources.h"
#include "hostilefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Writes a solid picture of the given size and colour as PNG.
bool writePng(const QString &path, int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

// A PNG of 41 bytes: the signature, a valid header chunk declaring width × height (8-bit RGBA)
// and the head of an empty data chunk (the reader needs it to report the header's size).
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray header = QByteArray("IHDR") + bigEndian(width) + bigEndian(height)
        + QByteArray::fromHex("0806000000");
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + bigEndian(13) + header
        + bigEndian(crc32(header)) + bigEndian(0) + QByteArray("IDAT");
    return png;
}

// The process's peak of virtual memory in KiB (Linux), -1 where it cannot be read.
qint64 peakVirtualKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZQDesigner::clearPictureCache(); }

    void loadsOnceAndReloadsChangedFiles();
    void refusesSpecialFiles_data();
    void refusesSpecialFiles();
    void refusesDeclaredHugeSizes_data();
    void refusesDeclaredHugeSizes();
    void acceptsTheLargestSide();
    void cacheKeepsRecentPicturesWithinItsLimit();
    void loadsResources();

private:
    QTemporaryDir m_dir;
};

void TestPictures::loadsOnceAndReloadsChangedFiles()
{
    const QString path = m_dir.filePath(QStringLiteral("red.png"));
    QVERIFY(writePng(path, 8, 6, Qt::red));

    const QImage first = ZQDesigner::loadPicture(path);
    QCOMPARE(first.size(), QSize(8, 6));
    QCOMPARE(first.pixelColor(3, 3), QColor(Qt::red));
    // The second call hands out the decoded picture it kept: the same shared image data.
    QCOMPARE(ZQDesigner::loadPicture(path).cacheKey(), first.cacheKey());

    // Touching the file (a new modification time) decodes it again.
    QFile touched(path);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                QFileDevice::FileModificationTime));
    touched.close();
    const QImage retouched = ZQDesigner::loadPicture(path);
    QVERIFY(retouched.cacheKey() != first.cacheKey());
    QCOMPARE(ZQDesigner::loadPicture(path).cacheKey(), retouched.cacheKey());

    // New content under the same name (as an editor saves it) is shown.
    QVERIFY(writePng(path, 8, 6, Qt::blue));
    {
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadWrite));
        QVERIFY(again.setFileTime(QDateTime::currentDateTime().addSecs(20),
                                  QFileDevice::FileModificationTime));
    }
    QCOMPARE(ZQDesigner::loadPicture(path).pixelColor(3, 3), QColor(Qt::blue));

    // A link reaches the same kept picture as its target.
    const QString link = m_dir.filePath(QStringLiteral("red-link.png"));
    QVERIFY(ZQTest::makeLink(path, link));
    QCOMPARE(ZQDesigner::loadPicture(link).cacheKey(), ZQDesigner::loadPicture(path).cacheKey());
}

void TestPictures::refusesSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("folder") << "folder";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("not a picture") << "text";
}

void TestPictures::refusesSpecialFiles()
{
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(QStringLiteral("special-") + kind);
    if (kind == QLatin1String("fifo")) {
        if (!ZQTest::makeFifo(path))
            QSKIP("no FIFOs here");
    } else if (kind == QLatin1String("zero")) {
        if (!ZQTest::makeLink(QStringLiteral("/dev/zero"), path))
            QSKIP("no links here");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(ZQTest::makeLink(m_dir.filePath(QStringLiteral("gone.png")), path));
    } else if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("这不是图片\n");
    }
    // A FIFO would block an open for reading until a writer came, and /dev/zero never ends: the
    // call returning at all is the point, twice (the second from the cache).
    const QString asked = kind == QLatin1String("empty") ? QString() : path;
    QVERIFY(ZQDesigner::loadPicture(asked).isNull());
    QVERIFY(ZQDesigner::loadPicture(asked).isNull());
}

void TestPictures::refusesDeclaredHugeSizes_data()
{
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::newRow("20000 x 20000") << 20000u << 20000u;
    QTest::newRow("one side past 16384") << 16385u << 4000u;
    QTest::newRow("past 64 megapixels") << 8193u << 8192u;
}

void TestPictures::refusesDeclaredHugeSizes()
{
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    const QByteArray png = pngHeaderOnly(width, height);
    QCOMPARE(png.size(), 41);
    const QString path = m_dir.filePath(QStringLiteral("huge-%1x%2.png").arg(width).arg(height));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    // Qt 5's reader would allocate the whole declared image (1.6 GB for 20000 × 20000) before it
    // found the data missing; the header alone must decide.
    const qint64 peakBefore = peakVirtualKiB();
    QVERIFY(ZQDesigner::loadPicture(path).isNull());
    const qint64 peakAfter = peakVirtualKiB();
    if (peakBefore >= 0)
        QVERIFY2(peakAfter - peakBefore < 64 * 1024,
                 qPrintable(QStringLiteral("the peak of virtual memory grew by %1 KiB")
                                .arg(peakAfter - peakBefore)));
}

void TestPictures::acceptsTheLargestSide()
{
    const QString path = m_dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(writePng(path, ZQDesigner::maxPictureSide, 2, Qt::green));
    QCOMPARE(ZQDesigner::loadPicture(path).size(), QSize(16384, 2));
}

void TestPictures::cacheKeepsRecentPicturesWithinItsLimit()
{
    // Five pictures of 16 MiB decoded: the 64 MiB cache keeps the last four, not the first.
    QStringList paths;
    QList<qint64> keys;
    for (int i = 0; i < 5; ++i) {
        paths << m_dir.filePath(QStringLiteral("big-%1.png").arg(i));
        QVERIFY(writePng(paths.last(), 2048, 2048, QColor(i * 40, 0, 0)));
        const QImage image = ZQDesigner::loadPicture(paths.last());
        QCOMPARE(image.sizeInBytes(), qsizetype(16 * 1024 * 1024));
        keys << image.cacheKey();
    }
    QCOMPARE(ZQDesigner::loadPicture(paths[4]).cacheKey(), keys[4]);
    QCOMPARE(ZQDesigner::loadPicture(paths[2]).cacheKey(), keys[2]);
    QVERIFY(ZQDesigner::loadPicture(paths[0]).cacheKey() != keys[0]);
}

void TestPictures::loadsResources()
{
    // The designers' own pictures are resources (the palette's branch pictures, SVG); they load
    // through the same call.
    ZQDesigner::initDesignerResources();
    const QImage open = ZQDesigner::loadPicture(QStringLiteral(":/designer/icons/branch-open.svg"));
    QVERIFY(!open.isNull());
    QCOMPARE(ZQDesigner::loadPicture(QStringLiteral(":/designer/icons/branch-open.svg")).cacheKey(),
             open.cacheKey());
    QVERIFY(ZQDesigner::loadPicture(QStringLiteral(":/designer/icons/none.svg")).isNull());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
