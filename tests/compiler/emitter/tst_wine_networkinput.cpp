#include "crossbuild.h"
#include "mingwtoolchain.h"
#include "runtimedriver.h"

#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Network status, pings and synthesised input under wine, on the test display.
class TestWineNetworkInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // The loopback echo answers in a moment, where this user may send ICMP echoes at all.
    void pingLoopback_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::newRow("x86") << QStringLiteral("x86");
        QTest::newRow("x64") << QStringLiteral("x64");
    }
    void pingLoopback()
    {
        QFETCH(QString, arch);
        ZQ_REQUIRE_ARCH_RUNS(arch);
        if (!icmpAllowed())
            QSKIP("this user may not send ICMP echoes (net.ipv4.ping_group_range, no raw "
                  "sockets)");
        const QString ping = driver.output(arch).values.value(QStringLiteral("ping loopback"));
        QVERIFY2(ping.toInt() >= 0 && !ping.isEmpty(), qPrintable(ping));
    }

private:
    // Wine sends echoes on a raw socket, or else on a ping socket: whether this process may open
    // either is the question (root in a container may lack the raw socket right).
    static bool icmpAllowed()
    {
        for (const int type : {SOCK_RAW, SOCK_DGRAM}) {
            const int fd = socket(AF_INET, type, IPPROTO_ICMP);
            if (fd >= 0) {
                close(fd);
                return true;
            }
        }
        return false;
    }

    RuntimeDriver::Driver driver {QStringLiteral("networkinput"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/networkinput.cpp"),
                                  {QStringLiteral("network_input.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineNetworkInput)
#include "tst_wine_networkinput.moc"
