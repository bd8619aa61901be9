#include "crossbuild.h"
#include "inspector.h"
#include "loopbackpeers.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The http support library (with the network library it stands on) under wine against the
// test's loopback HTTP and HTTPS servers (see loopbackpeers.h): built for both architectures,
// run as x64. The byte request is also called as the translator writes it from Z++.
class TestWineHttpModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString error;
        QVERIFY2(peers.start(&error), qPrintable(error));
        // The translated case names ZQT_BigUrl, a name of the user's code: its C++ spelling is
        // the user name's, zu_ZQT_BigUrl.
        const QString prelude = QStringLiteral(
            "static std::wstring zu_ZQT_BigUrl;\n"
            "static bool ZQT_IsBig(const ZQ_ByteArray &bytes)\n{\n"
            "    bool same = bytes.size() == (1u << 20);\n"
            "    for (size_t i = 0; same && i < bytes.size(); ++i)\n"
            "        same = bytes[i] == static_cast<unsigned char>((i * 7) % 251);\n"
            "    return same;\n}\n");
        QString problems;
        const QString translated = RuntimeDriver::translatedCases(
            {{QStringLiteral("translated byte request"),
              QStringLiteral("HTTP请求_字节集(\"GET\", ZQT_BigUrl)"), QStringLiteral("true"),
              QStringLiteral("ZQT_IsBig(%1)")}},
            &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        driver.setGeneratedText(
            RuntimeDriver::moduleRuntimeText({QStringLiteral("http"), QStringLiteral("network")})
            + prelude + translated);
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        folder = root.filePath(QStringLiteral("x64"));
        QVERIFY(QDir().mkpath(folder));
        const LoopbackPeers::Ports p = peers.ports();
        driver.output(
            QStringLiteral("x64"),
            {ZQTest::windowsPath(folder), QString::number(p.http), QString::number(p.https)});
    }
    void cases_data()
    {
        RuntimeDriver::addCheckColumns();
        RuntimeDriver::addCheckRowsOf(QStringLiteral("x64"), driver.output(QStringLiteral("x64")));
    }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // The megabyte the driver downloaded, byte for byte.
    void downloadedFile()
    {
        QFile file(QDir(folder).filePath(QStringLiteral("big.bin")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == LoopbackPeers::bigBody(1 << 20));
    }

    // Nothing the driver sent made the server see a header of its own.
    void noInjectedRequest()
    {
        for (const QString &request : peers.httpRequests())
            QVERIFY2(!request.contains(QLatin1String("Injected")), qPrintable(request));
    }

private:
    QTemporaryDir root;
    QString folder;
    LoopbackPeers::Peers peers;
    RuntimeDriver::Driver driver {
        QStringLiteral("httpmodule"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/httpmodule.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("vtb_stubs.cpp"),
         QStringLiteral("control_text_read.cpp"), QStringLiteral("control_text_set.cpp"),
         QStringLiteral("value_conversions.cpp"), QStringLiteral("files.cpp"),
         QStringLiteral("hashes.cpp"), QStringLiteral("hashes_hmac.cpp"),
         QStringLiteral("hashes_encodings.cpp"), QStringLiteral("hashes_ciphers.cpp"),
         QStringLiteral("random_keys.cpp"), QStringLiteral("byte_arrays.cpp"),
         QStringLiteral("byte_arrays_text.cpp"), QStringLiteral("byte_arrays_numbers.cpp"),
         QStringLiteral("byte_arrays_search.cpp"), QStringLiteral("byte_arrays_bits.cpp"),
         QStringLiteral("byte_arrays_compress.cpp"), QStringLiteral("byte_arrays_files.cpp"),
         QStringLiteral("network_input.cpp")},
        RuntimeDriver::moduleLinkFlags({QStringLiteral("http"), QStringLiteral("network")})};
};

QTEST_GUILESS_MAIN(TestWineHttpModule)
#include "tst_wine_httpmodule.moc"
