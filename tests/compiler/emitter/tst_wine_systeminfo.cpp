/*
 * Runs a system information driver against a local HTTP server and checks what it reports.
 * initTestCase() builds the driver, starts the server and passes its port to the program for each
 * architecture the host can run; ranArchs records those for adapters(). The server lives on a
 * thread with its own event loop, because the test thread is blocked while the driver runs and
 * could not answer requests.
 */
#include "crossbuild.h"
#include "mingwtoolchain.h"
#include "runtimedriver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

// A small HTTP server on its own thread (the test thread waits for the driver meanwhile): "/ip"
// answers with an address, "/html" with an error page, "/500" with a server error, "/long" with
// 2 KiB of digits, "/silent" never answers.
class EchoServer : public QThread
{
public:
    // A QThread must not be destroyed while it runs: quit() ends exec() and wait() lets run()
    // return. If the server was never started, both return at once.
    ~EchoServer() override
    {
        quit();
        wait();
    }
    quint16 startServing()
    {
        start();
        // Blocks until run() has stored the port; the semaphore also makes that write visible to
        // this thread.
        ready.acquire();
        return port;
    }

protected:
    void run() override
    {
        QTcpServer server;
        // If listening fails, serverPort() is 0 and the semaphore is still released, so the caller
        // does not hang and initTestCase() fails on the port.
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, [&server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    // "GET /ip HTTP/1.1" splits into three parts, and part 1 is "/ip". value()
                    // gives an empty path when there is no such part, which ends in silence like
                    // any unknown path.
                    const QByteArray path = request.split(' ').value(1);
                    // "/500" keeps an address as its body, so only the status tells the driver
                    // that the answer is an error.
                    QByteArray status = "200 OK";
                    QByteArray body;
                    if (path == "/ip")
                        body = "203.0.113.7\r\n";
                    else if (path == "/html")
                        body = "<html><body>1.2.3.4</body></html>";
                    else if (path == "/500")
                        status = "500 Internal Server Error", body = "1.2.3.4";
                    else if (path == "/long")
                        body = QByteArray(2048, '1');
                    else
                        return; // silence
                    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\n"
                                  + "Content-Length: " + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    // Closes only after the pending bytes are written, so even the 2 KiB answer
                    // goes out whole.
                    socket->disconnectFromHost();
                });
            }
        });
        ready.release();
        exec();
    }

private:
    QSemaphore ready;
    quint16 port = 0;
};

// System information under wine, one driver per architecture.
class TestWineSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        const QString port = QString::number(server.startServing());
        QVERIFY(port != QLatin1String("0"));
        for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
            if (arch == QLatin1String("x86") && !ZQPlatform::hostRunsX86Programs())
                continue;
            // The port is passed here, before any rows are asked for; adapters() later calls
            // output() without it.
            driver.output(arch, {port});
            ranArchs << arch;
        }
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // The adapter list is JSON, compact and pretty alike, without the loopback interface.
    void adapters()
    {
        for (const QString &arch : qAsConst(ranArchs)) {
            const QMap<QString, QString> values = driver.output(arch).values;
            QJsonParseError error;
            // A missing value is an empty text, which does not parse and so fails the array check
            // below.
            const QJsonDocument compact
                = QJsonDocument::fromJson(values.value("adapters").toUtf8(), &error);
            QVERIFY2(compact.isArray(), qPrintable(arch + ": " + error.errorString()));
            const QJsonDocument pretty
                = QJsonDocument::fromJson(values.value("adapters pretty").toUtf8(), &error);
            QVERIFY2(pretty.isArray(), qPrintable(arch + ": " + error.errorString()));
            // Documents compare by content, so differences in white space do not count.
            QCOMPARE(pretty, compact);
            QVERIFY(!values.value("adapters").contains(' ')
                    || values.value("adapters").contains("\"name\":"));
            for (const QJsonValue &adapter : compact.array()) {
                const QJsonObject object = adapter.toObject();
                QCOMPARE(object.keys().size(), 7);
                QVERIFY2(!object.value("ipv4").toArray().contains(QStringLiteral("127.0.0.1")),
                         qPrintable(QJsonDocument(object).toJson()));
                // An adapter without a gateway or name server must still have the key, with an
                // empty array.
                QVERIFY(object.value("ipv6").isArray() && object.value("dns").isArray()
                        && object.value("gateway").isArray());
            }
        }
    }

private:
    EchoServer server;
    QStringList ranArchs;
    RuntimeDriver::Driver driver {QStringLiteral("systeminfo"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/systeminfo.cpp"),
                                  {QStringLiteral("system_info.cpp"),
                                   QStringLiteral("system_environment.cpp"),
                                   QStringLiteral("system_screens.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineSystemInfo)
#include "tst_wine_systeminfo.moc"
