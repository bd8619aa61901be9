/*
 * Runs the network driver once as x64, with the test acting as server and as client. The driver is
 * given the ports of the test's echo and WebSocket peers to connect to, and two free ports on
 * which its own servers listen for the test's clients. initTestCase does all of this, and the test
 * functions afterwards only compare what was collected: the driver's printed checks on one side,
 * the answers the peers received on the other.
 */
#include "crossbuild.h"
#include "inspector.h"
#include "loopbackpeers.h"
#include "runtimedriver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The network support library under wine against the test's own peers on 127.0.0.1 (see
// loopbackpeers.h): the driver is built for both architectures and runs as x64, talking to the
// peers, which serve from a thread of their own while the test waits for the driver.
class TestWineNetworkModule : public QObject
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
        // The two calls may return the same number, and the TCP and the WebSocket server cannot
        // share one port, so it draws again until they differ.
        do
            wsListen = LoopbackPeers::freePort();
        while (wsListen == tcpListen);
        // Both clients are set up before the driver runs, as its servers exist only during that
        // run.
        peers.talkToTcpServer(tcpListen, QStringLiteral("来自测试").toUtf8());
        peers.talkToWebSocketServer(wsListen, QStringLiteral("测试客户端"));
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("network")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        const QString folder = root.filePath(QStringLiteral("x64"));
        QVERIFY(QDir().mkpath(folder));
        const LoopbackPeers::Ports p = peers.ports();
        // This call passes the arguments and has to come before cases_data, which asks for the x64
        // output without them. The driver receives them by position: the folder, the four peer
        // ports, then the two ports to listen on.
        driver.output(QStringLiteral("x64"),
                      {ZQTest::windowsPath(folder), QString::number(p.tcpEcho),
                       QString::number(p.udpEcho), QString::number(p.webSocket),
                       QString::number(p.secureWebSocket), QString::number(tcpListen),
                       QString::number(wsListen)});
    }
    void cases_data()
    {
        // Rows are added for x64 alone, since only that build is run with the arguments it needs.
        RuntimeDriver::addCheckColumns();
        RuntimeDriver::addCheckRowsOf(QStringLiteral("x64"), driver.output(QStringLiteral("x64")));
    }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // The program's servers answered the test's clients.
    void programServersAnswered()
    {
        // The expected answer is the text the client sent with 收到: in front, which shows that the
        // message went both ways.
        QCOMPARE(QString::fromUtf8(peers.tcpAnswer(tcpListen)), QStringLiteral("收到:来自测试"));
        QCOMPARE(peers.webSocketAnswer(wsListen), QStringLiteral("收到:测试客户端"));
    }

private:
    // Declared first and so destroyed last: the folder outlives the peers and the driver.
    QTemporaryDir root;
    LoopbackPeers::Peers peers;
    quint16 tcpListen = 0;
    quint16 wsListen = 0;
    RuntimeDriver::Driver driver {
        QStringLiteral("networkmodule"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/networkmodule.cpp"),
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
        RuntimeDriver::moduleLinkFlags({QStringLiteral("network")})};
};

QTEST_GUILESS_MAIN(TestWineNetworkModule)
#include "tst_wine_networkmodule.moc"
