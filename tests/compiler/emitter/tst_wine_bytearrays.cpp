#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Byte arrays under wine: editing, encodings, numbers, search, bits, digests, compression,
// files, memory blocks, random bytes and the error log (the driver writes its fixture).
class TestWineByteArrays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QString problems;
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated hex of 258 in two bytes"),
              QStringLiteral("字节数组转十六进制(整型转字节数组(258, 2))"),
              QStringLiteral("L\"0201\"")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    // What the byte arrays stand on: the files block's code-page and Base64 helpers, the
    // digests, the system random source.
    RuntimeDriver::Driver driver {
        QStringLiteral("bytearrays"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/bytearrays.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("vtb_stubs.cpp"),
         QStringLiteral("control_text_read.cpp"), QStringLiteral("control_text_set.cpp"),
         QStringLiteral("value_conversions.cpp"), QStringLiteral("files.cpp"),
         QStringLiteral("hashes.cpp"), QStringLiteral("hashes_hmac.cpp"),
         QStringLiteral("hashes_encodings.cpp"), QStringLiteral("hashes_ciphers.cpp"),
         QStringLiteral("random_keys.cpp"), QStringLiteral("byte_arrays.cpp"),
         QStringLiteral("byte_arrays_text.cpp"), QStringLiteral("byte_arrays_numbers.cpp"),
         QStringLiteral("byte_arrays_search.cpp"), QStringLiteral("byte_arrays_bits.cpp"),
         QStringLiteral("byte_arrays_compress.cpp"), QStringLiteral("byte_arrays_files.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineByteArrays)
#include "tst_wine_bytearrays.moc"
