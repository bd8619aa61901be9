#include "crossbuild.h"
#include "runtimedriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// The serial support library under wine with a port of the test's own: one end of a
// pseudo-terminal pair, linked as com9 into this test's wine prefix, the other end served here
// while the driver runs.
namespace {

// The end the test serves: PING followed by a line feed is answered with PONG and a line feed,
// four bytes that start with 0 with each of them plus one (the same for every driver run).
class PortPeer
{
public:
    bool open()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return false;
        termios raw {};
        if (tcgetattr(m_master, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_master, TCSANOW, &raw);
        }
        m_thread = std::thread([this] { serve(); });
        return true;
    }
    QString slavePath() const { return QString::fromLocal8Bit(ptsname(m_master)); }
    ~PortPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }

private:
    void serve()
    {
        QByteArray received;
        while (!m_stop) {
            pollfd wait {m_master, POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0 || !(wait.revents & POLLIN))
                continue;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            received.append(buffer, static_cast<int>(n));
            const int ping = received.indexOf("PING\n");
            if (ping >= 0) {
                received.remove(0, ping + 5);
                reply("PONG\n");
            }
            if (received.size() >= 4 && received.at(0) == '\0') {
                QByteArray answer = received.left(4);
                for (char &c : answer)
                    c = static_cast<char>(c + 1);
                received.remove(0, 4);
                reply(answer);
            }
        }
    }
    void reply(const QByteArray &bytes)
    {
        if (::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
            qWarning("the port peer could not answer");
    }

    int m_master = -1;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

// This prefix's dosdevices folder is a link to the shared one: it becomes a folder of its own
// holding the same links and com9.
bool linkCom9(const QString &target, QString *error)
{
    const QString prefix = ZQTest::testWinePrefix();
    const QString devices = prefix + QStringLiteral("/dosdevices");
    const QFileInfo info(devices);
    if (info.isSymLink()) {
        const QDir shared(info.symLinkTarget());
        if (!QFile::remove(devices) || !QDir().mkpath(devices)) {
            *error = QStringLiteral("cannot make %1 a folder").arg(devices);
            return false;
        }
        for (const QFileInfo &entry :
             shared.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString link
                = entry.isSymLink() ? entry.symLinkTarget() : entry.absoluteFilePath();
            QFile::link(link, devices + QLatin1Char('/') + entry.fileName());
        }
    }
    QFile::remove(devices + QStringLiteral("/com9"));
    if (!QFile::link(target, devices + QStringLiteral("/com9"))) {
        *error = QStringLiteral("cannot link com9 to %1").arg(target);
        return false;
    }
    return true;
}

} // namespace

class TestWineSerialModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QVERIFY2(peer.open(), "no pseudo-terminal pair");
        QString error;
        QVERIFY2(linkCom9(peer.slavePath(), &error), qPrintable(error));
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("serial"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    PortPeer peer;
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("serialmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/serialmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("serial")})};
};

QTEST_GUILESS_MAIN(TestWineSerialModule)
#include "tst_wine_serialmodule.moc"
