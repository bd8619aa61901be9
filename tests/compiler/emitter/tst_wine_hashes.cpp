#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Digests, keyed digests, CRC-32, the text encodings and the ciphers under wine.
class TestWineHashes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Calls as the translator writes them from Z++.
        QString problems;
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated MD5 of abc"), QStringLiteral("MD5(\"abc\")"),
              QStringLiteral("L\"900150983cd24fb0d6963f7d28e17f72\"")},
             {QStringLiteral("translated URL of space and 中"), QStringLiteral("URL编码(\" 中\")"),
              QStringLiteral("L\"%20%E4%B8%AD\"")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    // The files block comes first: its Base64 writer serves the encodings too.
    RuntimeDriver::Driver driver {
        QStringLiteral("hashes"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/hashes.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("vtb_stubs.cpp"),
         QStringLiteral("control_text_read.cpp"), QStringLiteral("control_text_set.cpp"),
         QStringLiteral("value_conversions.cpp"), QStringLiteral("files.cpp"),
         QStringLiteral("hashes.cpp"), QStringLiteral("hashes_hmac.cpp"),
         QStringLiteral("hashes_encodings.cpp"), QStringLiteral("hashes_ciphers.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineHashes)
#include "tst_wine_hashes.moc"
