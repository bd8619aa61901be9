/*
 * Builds and runs a driver that writes code images, then has zbarimg read each image back and
 * compares the result with the text it was made from. initTestCase() has to come first: it hands
 * over ran, the architectures that ran, and root, which holds one image folder for each of them,
 * and decodes() needs both. The rows of cases() come from the driver, those of decodes_data() from
 * this test. qrText() gives the expected texts, so it must stay in step with the driver's own
 * generator.
 */
#include "crossbuild.h"
#include "runtimedriver.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The driver's texts (ZQT_QrText): length characters of a fixed cycle, or the Chinese one.
QString qrText(int length)
{
    // 0 selects the Chinese text, not an empty one, so no row expects an empty code.
    if (length == 0)
        return QStringLiteral("二维码生成库：你好，世界！");
    const QString cycle
        = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,:;!?-");
    // The cycle has 70 characters: a length of 100 runs through it once and goes on to index 99 %
    // 70 = 29, so that text ends in T.
    QString text;
    for (int i = 0; i < length; ++i)
        text += cycle.at(i % cycle.size());
    return text;
}

} // namespace

// The qrcode support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own. The images it writes are decoded by zbarimg
// (zbar-tools), an outside decoder, so that a code only our own reading could take fails.
class TestWineQrcodeModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("qrcode"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void decodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        // 4 lengths, 4 levels and 2 formats make 32 rows. The names, such as qr_100_2.PNG, must be
        // those the driver writes.
        for (int length : {1, 100, 1000, 0}) {
            for (int level = 0; level < 4; ++level) {
                for (const char *format : {"BMP", "PNG"}) {
                    const QString file = QStringLiteral("qr_%1_%2.%3")
                                             .arg(length)
                                             .arg(level)
                                             .arg(QLatin1String(format));
                    QTest::newRow(qPrintable(file)) << file << qrText(length);
                }
            }
        }
        QTest::newRow("gradient") << QStringLiteral("qr_gradient.PNG") << qrText(100);
        QTest::newRow("colours") << QStringLiteral("qr_colours.BMP") << qrText(100);
    }
    void decodes()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty()) {
            // On CI a missing decoder is a failure, since a skip there would hide that no image
            // was decoded.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("zbarimg (zbar-tools) is missing");
            QSKIP("zbarimg (zbar-tools) is missing");
        }
        if (ran.isEmpty())
            QSKIP("no architecture ran");
        for (const QString &arch : ran) {
            const QString path = root.filePath(arch + QLatin1Char('/') + file);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QProcess zbar;
            zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
            QVERIFY(zbar.waitForFinished(60000));
            QCOMPARE(zbar.exitCode(), 0);
            QString decoded = QString::fromUtf8(zbar.readAllStandardOutput());
            // zbarimg ends the raw text with a line feed of its own. Only one is taken off, so a
            // second symbol found in the image still fails the comparison.
            if (decoded.endsWith(QLatin1Char('\n')))
                decoded.chop(1);
            QCOMPARE(decoded, text);
        }
    }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("qrcodemodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/qrcodemodule.cpp"),
                                  {QStringLiteral("constants.cpp")},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("qrcode")})};
};

QTEST_GUILESS_MAIN(TestWineQrcodeModule)
#include "tst_wine_qrcodemodule.moc"
