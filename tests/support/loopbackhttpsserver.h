#pragma once

// An HTTPS server on 127.0.0.1 for the updater's tests: a certificate and key made when it
// starts (EC P-256, subject alternative name IP 127.0.0.1, never written anywhere), routes of a
// request target to what is answered, and a record of every request. Each connection answers one
// GET and closes. Bounded: after maxRequests requests it answers nothing more, and a connection
// is dropped after maxConnectionMs. Runs on the test's thread: answers arrive while the test's
// event loop (or the product's nested one) runs.

#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

class QSslSocket;

namespace ZQTest {

class LoopbackHttpsServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0; // before the status line
        bool noLength = false; // no Content-Length: the body ends when the connection does
        int chunkBytes = 0; // > 0: the body in pieces of this size ...
        int chunkDelayMs = 0; // ... this far apart
    };
    struct Request
    {
        QString target; // path and query
        QString userAgent;
    };

    explicit LoopbackHttpsServer(QObject *parent = nullptr);

    // Makes the certificate and listens on a free port; false and *error on failure.
    bool start(QString *error);
    QSslCertificate certificate() const { return m_certificate; }
    // "https://127.0.0.1:<port>" + target.
    QUrl url(const QString &target) const;

    void setRoute(const QString &target, const Route &route) { m_routes.insert(target, route); }
    void setRoute(const QString &target, const QByteArray &body);
    void removeRoute(const QString &target) { m_routes.remove(target); }
    void setLimits(int maxRequests, int maxConnectionMs);

    QList<Request> requests() const { return m_requests; }
    QStringList requestedTargets() const;
    void clearRequests() { m_requests.clear(); }

protected:
    void incomingConnection(qintptr handle) override;

private:
    void answer(QSslSocket *socket, const QString &target);

    QSslCertificate m_certificate;
    QSslKey m_key;
    QMap<QString, Route> m_routes;
    QList<Request> m_requests;
    int m_maxRequests = 200;
    int m_maxConnectionMs = 30000;
};

} // namespace ZQTest
