#include "crossbuild.h"
#include "mingwtoolchain.h"
#include "runtimedriver.h"

#include <QFile>
#include <QtTest>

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
    static bool icmpAllowed()
    {
        if (geteuid() == 0)
            return true;
        QFile range(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
        if (!range.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
        const long gid = static_cast<long>(getegid());
        return bounds.size() == 2 && bounds[0].toLong() <= gid && gid <= bounds[1].toLong();
    }

    RuntimeDriver::Driver driver {QStringLiteral("networkinput"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/networkinput.cpp"),
                                  {QStringLiteral("network_input.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineNetworkInput)
#include "tst_wine_networkinput.moc"
