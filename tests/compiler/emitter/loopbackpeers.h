#pragma once

// The other ends of the network modules' wine tests, all on 127.0.0.1 in a thread of the test
// process, so that they answer while a driver runs (Driver::output blocks the test's thread):
//
// - an HTTP server with fixed routes (echo of method, headers, cookies and body; UTF-8 and GBK
//   bodies; a redirect; an answer that never comes; 1 MB of known bytes, once whole and once cut
//   short; chunked and gzip answers; cookies set; an upload's digest),
// - the same server behind TLS with a self-signed certificate (made with openssl), which clients
//   must refuse,
// - TCP and UDP echoes, a WebSocket echo (text and bytes; Qt answers pings) and a secure one,
// - clients for the program's own servers: each connects (retrying until the program listens),
//   says one thing and keeps what comes back.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace LoopbackPeers {

struct Ports
{
    quint16 http = 0;
    quint16 https = 0; // 0 without openssl or TLS support
    quint16 tcpEcho = 0;
    quint16 udpEcho = 0;
    quint16 webSocket = 0;
    quint16 secureWebSocket = 0;
};

class PeersWorker;

class Peers
{
public:
    Peers();
    ~Peers();
    Peers(const Peers &) = delete;
    Peers &operator=(const Peers &) = delete;

    // Starts every server; false with the reason.
    bool start(QString *error);
    Ports ports() const;

    // A TCP client (or WebSocket client) for a server the program opens on port: it sends
    // message once connected and keeps what the program answers until it closes. With
    // startWhenExists, the client tries to connect only once that file exists (a program that
    // first checks that nothing is pending writes it when it is ready for the client).
    void talkToTcpServer(quint16 port, const QByteArray &message,
                         const QString &startWhenExists = QString());
    void talkToWebSocketServer(quint16 port, const QString &message);
    // What the program's servers answered, by port; waits at most timeoutMs for each.
    QByteArray tcpAnswer(quint16 port, int timeoutMs = 5000) const;
    QString webSocketAnswer(quint16 port, int timeoutMs = 5000) const;

    // The HTTP requests the server saw, one "METHOD path" line each.
    QStringList httpRequests() const;

private:
    std::unique_ptr<QThread> m_thread;
    PeersWorker *m_worker = nullptr;
};

// A TCP port nobody listens on now (as the system hands one out).
quint16 freePort();

// The bytes /big serves: size bytes, byte i being (i * 7) % 251.
QByteArray bigBody(int size);

} // namespace LoopbackPeers
