/*
 * Runs small servers and clients on the loopback address in one worker thread. Peers::start makes
 * a certificate, moves a PeersWorker to the thread and waits until its setUp has opened the
 * listeners; after that, calls reach the worker as queued functors. HTTP bytes pass through
 * takeRequest into route, over plain and TLS sockets alike. Answers by port and request lines are
 * shared with the test's thread under one mutex, and the answer getters poll them. start must come
 * before the calls that use the worker.
 */
#include "loopbackpeers.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace LoopbackPeers {

namespace {

// Table-driven CRC-32 in the bit-reversed form gzip wants. The register starts as all ones and is
// inverted at the end, so empty data gives 0.
quint32 crc32Of(const QByteArray &data)
{
    static quint32 table[256];
    static bool filled = false;
    if (!filled) {
        for (quint32 i = 0; i < 256; ++i) {
            // Entry i is what eight single-bit steps make of i, low bit first. For i = 128 seven
            // steps only shift, leaving 1, and the eighth gives 0xEDB88320.
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        filled = true;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ static_cast<quint8>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A gzip member of data: qCompress's zlib stream without its length prefix, zlib head and
// Adler sum, between a gzip head and the CRC and size.
QByteArray gzipOf(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9).mid(4);
    QByteArray out = QByteArray::fromHex("1f8b0800000000000003");
    // Two bytes of zlib head and four of Adler sum go, six in all, which leaves the bare deflate
    // data.
    out += zlib.mid(2, zlib.size() - 6);
    const quint32 crc = crc32Of(data);
    const quint32 size = static_cast<quint32>(data.size());
    // Both trailing numbers go out lowest byte first, whatever the host's byte order: a size of
    // 900 (0x384) becomes 84 03 00 00.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((crc >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((size >> (8 * i)) & 0xFF);
    return out;
}

struct Request
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first match wins. A missing header gives an empty array, the same as one sent without a
    // value.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return QByteArray();
    }
};

// A whole request at the start of buffer (taken out of it), or false while it is incomplete.
bool takeRequest(QByteArray &buffer, Request &request)
{
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on the lines before the last, which
    // trimmed() takes off. value() yields an empty array where a word is missing.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request = Request();
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
    }
    const int length = request.header("Content-Length").toInt();
    // With end at 27 and a length of 5, 27 + 4 + 5 = 36 bytes must be there; no Content-Length
    // counts as 0. On false the buffer is untouched, so the next call parses the head again.
    if (buffer.size() < end + 4 + length)
        return false;
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    return true;
}

// Content-Length counts bytes, so text must be encoded before it comes here. The extra lines are
// given without line ends.
QByteArray answer(int status, const QByteArray &reason, const QByteArray &type,
                  const QByteArray &body, const QList<QByteArray> &extra = {})
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!type.isEmpty())
        out += "Content-Type: " + type + "\r\n";
    for (const QByteArray &line : extra)
        out += line + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + body;
}

// A TLS server on a QTcpServer: each connection is encrypted with the certificate.
class TlsServer : public QTcpServer
{
public:
    QSslConfiguration configuration;

protected:
    // The socket is queued while its handshake may still be running. Its readyRead brings
    // decrypted bytes, so serveHttp needs no TLS code of its own.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(configuration);
        socket->startServerEncryption();
        addPendingConnection(socket);
    }
};

} // namespace

class PeersWorker : public QObject
{
public:
    // ports and error are written by setUp alone, while Peers::start waits for it, and so can be
    // read without the lock.
    Ports ports;
    QString error;
    // Guards tcpAnswers, wsAnswers and requests, which the worker fills while the test's thread
    // reads.
    mutable QMutex lock;
    QMap<quint16, QByteArray> tcpAnswers;
    QMap<quint16, QString> wsAnswers;
    QStringList requests;

    // Must run in the worker's thread, since sockets belong to the thread that creates them. The
    // four plain servers are required and their failures gathered in error; a failure of the two
    // TLS ones only leaves their port at 0.
    void setUp(const QString &certificate, const QString &key)
    {
        auto *http = new QTcpServer(this);
        connect(http, &QTcpServer::newConnection, this, [this, http] {
            // One newConnection may stand for several waiting clients, so the queue is emptied
            // each time.
            while (QTcpSocket *s = http->nextPendingConnection())
                serveHttp(s);
        });
        auto *echo = new QTcpServer(this);
        connect(echo, &QTcpServer::newConnection, this, [echo] {
            while (QTcpSocket *s = echo->nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        auto *udp = new QUdpSocket(this);
        connect(udp, &QUdpSocket::readyRead, this, [udp] {
            while (udp->hasPendingDatagrams()) {
                QByteArray data(int(udp->pendingDatagramSize()), '\0');
                QHostAddress from;
                quint16 port = 0;
                udp->readDatagram(data.data(), data.size(), &from, &port);
                udp->writeDatagram(data, from, port);
            }
        });
        auto *ws
            = new QWebSocketServer(QStringLiteral("echo"), QWebSocketServer::NonSecureMode, this);
        serveWebSockets(ws);
        if (!http->listen(QHostAddress::LocalHost))
            error += QStringLiteral("HTTP: ") + http->errorString() + QLatin1Char(' ');
        if (!echo->listen(QHostAddress::LocalHost))
            error += QStringLiteral("TCP: ") + echo->errorString() + QLatin1Char(' ');
        // Not shared: with the platform's default (address reuse) two of these tests binding at
        // once were handed the same port.
        if (!udp->bind(QHostAddress(QHostAddress::LocalHost), 0, QUdpSocket::DontShareAddress))
            error += QStringLiteral("UDP: ") + udp->errorString() + QLatin1Char(' ');
        if (!ws->listen(QHostAddress::LocalHost))
            error += QStringLiteral("WebSocket: ") + ws->errorString();
        // After a failure all ports stay 0, as none has been copied yet.
        if (!error.isEmpty())
            return;
        ports.http = http->serverPort();
        ports.tcpEcho = echo->serverPort();
        ports.udpEcho = udp->localPort();
        ports.webSocket = ws->serverPort();

        // TLS with the self-signed certificate, where there is one.
        QFile certFile(certificate);
        QFile keyFile(key);
        // If openssl wrote no files, the peers run on without the two TLS servers and without an
        // error.
        if (!QSslSocket::supportsSsl() || !certFile.open(QIODevice::ReadOnly)
            || !keyFile.open(QIODevice::ReadOnly))
            return;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
        // The server asks clients for no certificate; whether they accept its own is decided on
        // their side.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto *https = new TlsServer;
        https->setParent(this);
        https->configuration = tls;
        connect(https, &QTcpServer::newConnection, this, [this, https] {
            while (QTcpSocket *s = https->nextPendingConnection())
                serveHttp(s);
        });
        auto *wss = new QWebSocketServer(QStringLiteral("secure echo"),
                                         QWebSocketServer::SecureMode, this);
        wss->setSslConfiguration(tls);
        serveWebSockets(wss);
        if (https->listen(QHostAddress::LocalHost))
            ports.https = https->serverPort();
        if (wss->listen(QHostAddress::LocalHost))
            ports.secureWebSocket = wss->serverPort();
    }

    void serveWebSockets(QWebSocketServer *server)
    {
        connect(server, &QWebSocketServer::newConnection, this, [server] {
            while (QWebSocket *s = server->nextPendingConnection()) {
                connect(s, &QWebSocket::textMessageReceived, s,
                        [s](const QString &text) { s->sendTextMessage(text); });
                connect(s, &QWebSocket::binaryMessageReceived, s,
                        [s](const QByteArray &bytes) { s->sendBinaryMessage(bytes); });
                connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    void serveHttp(QTcpSocket *socket)
    {
        // The buffer lives as long as the handler that holds it, and so as long as the socket. A
        // request may arrive in several pieces, which are gathered here until takeRequest finds it
        // whole.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            Request request;
            while (takeRequest(*buffer, request))
                route(socket, request);
        });
    }

    // A branch that writes a complete answer runs on to the flush and hang-up at the end. Those
    // that return early manage the connection themselves or leave it open.
    void route(QTcpSocket *socket, const Request &r)
    {
        {
            QMutexLocker guard(&lock);
            requests << QString::fromLatin1(r.method + ' ' + r.path);
        }
        // The query is cut off for matching but kept in the record: /echo?a=1 is listed whole and
        // served as /echo.
        const QByteArray path
            = r.path.left(r.path.indexOf('?') < 0 ? r.path.size() : r.path.indexOf('?'));
        const QByteArray text = "text/plain; charset=utf-8";
        if (path == "/echo") {
            // What came: the method, the headers the test cares about, the body.
            QByteArray body = "method=" + r.method + "\n";
            for (const QByteArray &name :
                 {QByteArray("Cookie"), QByteArray("X-Test"), QByteArray("X-Other"),
                  QByteArray("Content-Type"), QByteArray("Injected")})
                body += name + "=" + r.header(name) + "\n";
            body += "body=" + r.body;
            socket->write(answer(
                200, "OK", text, body,
                {"X-Answer: yes", "Set-Cookie: session=abc123; Path=/", "Set-Cookie: theme=dark"}));
        } else if (path == "/utf8") {
            socket->write(answer(200, "OK", text, QStringLiteral("中文内容，UTF-8").toUtf8()));
        } else if (path == "/gbk" || path == "/gbk-plain") {
            const QByteArray gbk
                = QTextCodec::codecForName("GBK")->fromUnicode(QStringLiteral("中文内容，GBK"));
            socket->write(
                answer(200, "OK", path == "/gbk" ? "text/plain; charset=gbk" : "text/plain", gbk));
        } else if (path == "/redirect") {
            socket->write(answer(302, "Found", text, "moved", {"Location: /utf8"}));
        } else if (path == "/silent") {
            return; // never answers; the client's time-out ends it
        } else if (path == "/trickle" || path == "/trickle-head") {
            // A byte every 200 ms, of the body or of the head: each receive gets something in
            // time, only a limit on the whole request ends it (100 bytes take 20 s).
            const bool head = path == "/trickle-head";
            const QByteArray start = head
                ? QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Slow: ")
                : QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                             "100\r\nConnection: close\r\n\r\n");
            socket->write(start);
            auto *drip = new QTimer(socket);
            auto sent = std::make_shared<int>(0);
            connect(drip, &QTimer::timeout, socket, [socket, drip, sent, head] {
                // Ticks 1 to 100 send a byte each; tick 101, after about 20.2 s, closes. In the
                // head variant it first ends the X-Slow line and completes the head, so a client
                // that waited gets a valid empty answer.
                if (socket->state() != QAbstractSocket::ConnectedState || ++*sent > 100) {
                    drip->stop();
                    if (head && socket->state() == QAbstractSocket::ConnectedState)
                        socket->write("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                    return;
                }
                socket->write("x");
                socket->flush();
            });
            drip->start(200);
            return;
        } else if (path == "/big") {
            socket->write(answer(200, "OK", "application/octet-stream", bigBody(1 << 20)));
        } else if (path == "/broken") {
            // Announces the whole megabyte, sends half of it and hangs up.
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                              "Content-Length: "
                + QByteArray::number(1 << 20) + "\r\nConnection: close\r\n\r\n";
            // 524288 bytes of the announced 1048576, equal to the first half of what /big serves,
            // since bigBody depends only on the position.
            socket->write(head + bigBody(1 << 19));
            socket->flush();
            socket->disconnectFromHost();
            return;
        } else if (path == "/chunked") {
            QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                             "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            for (const QString &piece :
                 {QStringLiteral("分块"), QStringLiteral("传输"), QStringLiteral("的内容")}) {
                const QByteArray bytes = piece.toUtf8();
                // The chunk size is in hexadecimal and counts UTF-8 bytes, not characters: two
                // Chinese characters make 6, three make 9.
                out += QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
            }
            out += "0\r\n\r\n";
            socket->write(out);
        } else if (path == "/gzip") {
            const QByteArray plain = QStringLiteral("压缩过的内容").repeated(50).toUtf8();
            socket->write(answer(200, "OK", text, gzipOf(plain), {"Content-Encoding: gzip"}));
        } else if (path == "/upload") {
            // The file part's name and the SHA-1 of its bytes.
            const QByteArray type = r.header("Content-Type");
            // Takes everything after the nine characters of the marker, so the boundary must be
            // the last parameter and unquoted. Delimiters in the body carry two more dashes in
            // front.
            const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9);
            const int head = r.body.indexOf("\r\n\r\n");
            // Only the first part is read, and searching from head passes over the opening
            // delimiter. With head at 60 and tail at 69 the content starts at 64 and has 69 - 60 -
            // 4 = 5 bytes.
            const int tail = r.body.indexOf("\r\n" + boundary, head);
            const QByteArray part = r.body.left(head);
            const QByteArray content = r.body.mid(head + 4, tail - head - 4);
            const int name = part.indexOf("filename=\"");
            const QByteArray fileName
                = part.mid(name + 10, part.indexOf('"', name + 10) - name - 10);
            socket->write(answer(
                200, "OK", text,
                "file=" + fileName + "\nsize=" + QByteArray::number(content.size()) + "\nsha1="
                    + QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()));
        } else {
            socket->write(answer(404, "Not Found", text, "no such page"));
        }
        // The close waits until pending bytes have gone out, so a large answer is not cut short.
        socket->flush();
        socket->disconnectFromHost();
    }

    // Starts one conversation and returns; the handlers do the rest. The answer is stored by port
    // when the connection closes or an error ends it, so a second conversation on that port
    // replaces the first one's answer.
    void talkTcp(quint16 port, const QByteArray &message, const QString &startWhenExists)
    {
        auto *socket = new QTcpSocket(this);
        auto *retry = new QTimer(socket);
        auto received = std::make_shared<QByteArray>();
        auto deadline = std::make_shared<QDeadlineTimer>(120000);
        retry->setSingleShot(true);
        // Looks again every 50 ms while the file is missing, else connects. When the two minutes
        // are over an empty answer is stored, which lets tcpAnswer return before its own limit.
        const auto attempt = [this, socket, retry, deadline, port, startWhenExists] {
            if (!startWhenExists.isEmpty() && !QFileInfo::exists(startWhenExists)) {
                if (deadline->hasExpired()) {
                    QMutexLocker guard(&lock);
                    tcpAnswers.insert(port, QByteArray());
                } else {
                    retry->start(50);
                }
                return;
            }
            socket->connectToHost(QHostAddress::LocalHost, port);
        };
        connect(retry, &QTimer::timeout, socket, attempt);
        connect(socket, &QTcpSocket::connected, socket,
                [socket, message] { socket->write(message); });
        connect(socket, &QTcpSocket::readyRead, socket,
                [socket, received] { *received += socket->readAll(); });
        connect(socket, &QAbstractSocket::errorOccurred, socket,
                [this, socket, retry, received, deadline, port](QAbstractSocket::SocketError e) {
                    // Refused means the program is not listening yet, so the same socket tries
                    // again. Other errors end the talk, among them the remote close, which Qt
                    // reports before disconnected; both handlers then store what was received.
                    if (e == QAbstractSocket::ConnectionRefusedError && received->isEmpty()
                        && !deadline->hasExpired()) {
                        retry->start(50);
                        return;
                    }
                    *received += socket->readAll();
                    QMutexLocker guard(&lock);
                    tcpAnswers.insert(port, *received);
                });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket, received, port] {
            *received += socket->readAll();
            QMutexLocker guard(&lock);
            tcpAnswers.insert(port, *received);
        });
        attempt();
    }

    // Unlike talkTcp this stores a message as soon as it arrives and closes the connection itself.
    // An error other than a refusal stores nothing, so webSocketAnswer then waits out its limit.
    void talkWebSocket(quint16 port, const QString &message)
    {
        auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        auto *retry = new QTimer(socket);
        auto deadline = std::make_shared<QDeadlineTimer>(120000);
        const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(port));
        retry->setSingleShot(true);
        connect(retry, &QTimer::timeout, socket, [socket, url] { socket->open(url); });
        connect(socket, &QWebSocket::connected, socket,
                [socket, message] { socket->sendTextMessage(message); });
        connect(socket, &QWebSocket::textMessageReceived, socket,
                [this, socket, port](const QString &text) {
                    {
                        // Released before close(), because the error handler below takes the same
                        // mutex, which is not recursive.
                        QMutexLocker guard(&lock);
                        wsAnswers.insert(port, text);
                    }
                    socket->close();
                });
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), socket,
                [this, retry, deadline, port](QAbstractSocket::SocketError e) {
                    QMutexLocker guard(&lock);
                    if (e == QAbstractSocket::ConnectionRefusedError && !wsAnswers.contains(port)
                        && !deadline->hasExpired())
                        retry->start(50);
                });
        socket->open(url);
    }
};

QByteArray bigBody(int size)
{
    QByteArray bytes(size, '\0');
    // The product is made in 64 bits so that it cannot overflow for large sizes. Byte 35 is 245
    // and byte 36 is 252 % 251 = 1. The period of 251 divides no power of two: losing a 4096-byte
    // block shifts the pattern by 80, which a comparison shows.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((static_cast<qint64>(i) * 7) % 251);
    return bytes;
}

// The probe closes its listener on return, so the program can bind the port; the number is not
// reserved. If listen fails the result is 0.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Defined here because the header only declares QThread, which unique_ptr needs complete to
// destroy it.
Peers::Peers() = default;

Peers::~Peers()
{
    if (m_thread) {
        // The worker is deleted in its own thread, where its sockets and timers live, and the call
        // blocks until that is done. The thread must then have ended before unique_ptr destroys
        // the QThread.
        QMetaObject::invokeMethod(
            m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
}

bool Peers::start(QString *error)
{
    // The certificate of the TLS servers, made for this run.
    static QTemporaryDir folder;
    const QString certificate = folder.filePath(QStringLiteral("peer.crt"));
    const QString key = folder.filePath(QStringLiteral("peer.key"));
    QProcess openssl;
    // The key gets no passphrase, so setUp can read it. The outcome is not tested here: without
    // openssl the files are missing, and setUp goes on without TLS.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), certificate, QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    openssl.waitForFinished(60000);

    m_thread = std::make_unique<QThread>();
    m_worker = new PeersWorker;
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    // Needs the thread's running event loop, or it would wait for ever. Once it returns, setUp's
    // results can be read from this thread.
    QMetaObject::invokeMethod(
        m_worker, [this, certificate, key] { m_worker->setUp(certificate, key); },
        Qt::BlockingQueuedConnection);
    *error = m_worker->error;
    return error->isEmpty();
}

Ports Peers::ports() const
{
    return m_worker ? m_worker->ports : Ports();
}

// Returns at once. The functor holds copies of the arguments, as the caller's may be gone when the
// worker runs it.
void Peers::talkToTcpServer(quint16 port, const QByteArray &message, const QString &startWhenExists)
{
    QMetaObject::invokeMethod(m_worker, [this, port, message, startWhenExists] {
        m_worker->talkTcp(port, message, startWhenExists);
    });
}

void Peers::talkToWebSocketServer(quint16 port, const QString &message)
{
    QMetaObject::invokeMethod(m_worker,
                              [this, port, message] { m_worker->talkWebSocket(port, message); });
}

// The lock is released during the sleep so that the worker can store the answer. An answer already
// there comes back even with a limit of 0. A time-out and an empty answer look the same to the
// caller.
QByteArray Peers::tcpAnswer(quint16 port, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        {
            QMutexLocker guard(&m_worker->lock);
            if (m_worker->tcpAnswers.contains(port) || timer.elapsed() > timeoutMs)
                return m_worker->tcpAnswers.value(port);
        }
        QThread::msleep(20);
    }
}

QString Peers::webSocketAnswer(quint16 port, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        {
            QMutexLocker guard(&m_worker->lock);
            if (m_worker->wsAnswers.contains(port) || timer.elapsed() > timeoutMs)
                return m_worker->wsAnswers.value(port);
        }
        QThread::msleep(20);
    }
}

// Returns a copy, which requests that come later do not change.
QStringList Peers::httpRequests() const
{
    QMutexLocker guard(&m_worker->lock);
    return m_worker->requests;
}

} // namespace LoopbackPeers
