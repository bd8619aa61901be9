#include "crossbuild.h"
#include "inspector.h"
#include "loopbackpeers.h"
#include "runtimedriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The classes support library (with the network and json libraries it brings) under wine
// against the test's loopback peers (see loopbackpeers.h): built for both architectures, run as
// x64. The driver makes its own window the main window for the timers.
class TestWineClassesModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString error;
        QVERIFY2(peers.start(&error), qPrintable(error));
        tcpListen = LoopbackPeers::freePort();
        folder = root.filePath(QStringLiteral("x64"));
        QVERIFY(QDir().mkpath(folder));
        // The client comes once the program has seen that nothing is pending: retried every
        // 50 ms from the start, it sometimes connected between the program's listen and its
        // try-accept on a busy machine, which then found a connection it must not find.
        peers.talkToTcpServer(tcpListen, QStringLiteral("来自测试").toUtf8(),
                              QDir(folder).filePath(QStringLiteral("tcp_accepting")));
        // The main window handle of the globals section, which the timers use.
        driver.setDesignText(QStringLiteral("HWND g_hWndMain = NULL;\n"));
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText(
            {QStringLiteral("classes"), QStringLiteral("network"), QStringLiteral("json")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        const LoopbackPeers::Ports p = peers.ports();
        driver.output(QStringLiteral("x64"),
                      {ZQTest::windowsPath(folder), QString::number(p.http),
                       QString::number(p.https), QString::number(p.tcpEcho),
                       QString::number(p.udpEcho), QString::number(p.webSocket),
                       QString::number(tcpListen)});
    }
    void cases_data()
    {
        RuntimeDriver::addCheckColumns();
        RuntimeDriver::addCheckRowsOf(QStringLiteral("x64"), driver.output(QStringLiteral("x64")));
    }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void downloadedFile()
    {
        QFile file(QDir(folder).filePath(QStringLiteral("big.bin")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == LoopbackPeers::bigBody(1 << 20));
    }

    void programServerAnswered()
    {
        QCOMPARE(QString::fromUtf8(peers.tcpAnswer(tcpListen)), QStringLiteral("收到:来自测试"));
    }

private:
    QTemporaryDir root;
    QString folder;
    quint16 tcpListen = 0;
    LoopbackPeers::Peers peers;
    RuntimeDriver::Driver driver {
        QStringLiteral("classesmodule"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/classesmodule.cpp"),
        {QStringLiteral("constants.cpp"),
         QStringLiteral("vtb_stubs.cpp"),
         QStringLiteral("control_text_read.cpp"),
         QStringLiteral("control_text_set.cpp"),
         QStringLiteral("value_conversions.cpp"),
         QStringLiteral("datetime.cpp"),
         QStringLiteral("files.cpp"),
         QStringLiteral("files_json.cpp"),
         QStringLiteral("hashes.cpp"),
         QStringLiteral("hashes_hmac.cpp"),
         QStringLiteral("hashes_encodings.cpp"),
         QStringLiteral("hashes_ciphers.cpp"),
         QStringLiteral("random_keys.cpp"),
         QStringLiteral("byte_arrays.cpp"),
         QStringLiteral("byte_arrays_text.cpp"),
         QStringLiteral("byte_arrays_numbers.cpp"),
         QStringLiteral("byte_arrays_search.cpp"),
         QStringLiteral("byte_arrays_bits.cpp"),
         QStringLiteral("byte_arrays_compress.cpp"),
         QStringLiteral("byte_arrays_files.cpp"),
         QStringLiteral("network_input.cpp")},
        RuntimeDriver::moduleLinkFlags(
            {QStringLiteral("classes"), QStringLiteral("network"), QStringLiteral("json")})};
};

QTEST_GUILESS_MAIN(TestWineClassesModule)
#include "tst_wine_classesmodule.moc"
