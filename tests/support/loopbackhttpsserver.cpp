/*
 * Runs a small HTTPS server on the loopback address that answers each request target from a table
 * of canned routes and records what was asked. start() must succeed first: it makes a fresh
 * self-signed certificate and key, which every later connection presents, and then listens. An
 * accepted socket gathers bytes until the request head is complete, logs the request, and passes
 * its target to answer(). The response can be delayed, sent in chunks or sent without a length,
 * and the connection then closes, so each one serves a single request.
 */
#include "loopbackhttpsserver.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace ZQTest {

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct X509Free
{
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};

// The memory belongs to the BIO, so the bytes are copied into the array and outlive it.
QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension
        = X509V3_EXT_conf_nid(nullptr, &context, nid, const_cast<char *>(value));
    if (!extension)
        return false;
    const bool ok = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores its own copy, so this one is freed whether or not the add worked.
    X509_EXTENSION_free(extension);
    return ok;
}

// A self-signed certificate for 127.0.0.1 and its key, both PEM.
bool makeCertificate(QByteArray *certificatePem, QByteArray *keyPem)
{
    std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, X509Free> certificate(X509_new());
    if (!key || !certificate)
        return false;
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial below 2^63, so its DER form needs no extra leading
    // zero byte.
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    // Validity starts an hour back, which tolerates a small clock difference, and ends two days
    // ahead.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 2 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // The signature covers the extensions, so both go in before signing. Clients match an IP
    // address against the subject alternative name, so the common name alone would not do.
    if (!addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1")
        || !addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE")
        || X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        return false;
    std::unique_ptr<BIO, BioFree> certificateBio(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, BioFree> keyBio(BIO_new(BIO_s_mem()));
    // The traditional form writes an EC-specific PEM block, in line with the QSsl::Ec that start()
    // passes when reading it back. No cipher is given, so the key is unencrypted.
    if (PEM_write_bio_X509(certificateBio.get(), certificate.get()) != 1
        || PEM_write_bio_PrivateKey_traditional(keyBio.get(), key.get(), nullptr, nullptr, 0,
                                                nullptr, nullptr)
            != 1)
        return false;
    *certificatePem = bioBytes(certificateBio.get());
    *keyPem = bioBytes(keyBio.get());
    return true;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer(QObject *parent)
    : QTcpServer(parent)
{
}

// On failure, returns false and writes the reason to error, which must not be null; on success
// error is left untouched.
bool LoopbackHttpsServer::start(QString *error)
{
    QByteArray certificatePem;
    QByteArray keyPem;
    if (!makeCertificate(&certificatePem, &keyPem)) {
        *error = QStringLiteral("could not make the test certificate");
        return false;
    }
    m_certificate = QSslCertificate(certificatePem, QSsl::Pem);
    m_key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    if (m_certificate.isNull() || m_key.isNull()) {
        *error = QStringLiteral("Qt could not read the test certificate or key");
        return false;
    }
    // Port 0 lets the system pick a free port, which url() then reads back through serverPort().
    if (!listen(QHostAddress::LocalHost, 0)) {
        *error = errorString();
        return false;
    }
    return true;
}

QUrl LoopbackHttpsServer::url(const QString &target) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(target));
}

void LoopbackHttpsServer::setRoute(const QString &target, const QByteArray &body)
{
    Route route;
    route.body = body;
    setRoute(target, route);
}

// The time limit is read when a connection arrives, so open connections keep their old one; the
// request limit is read at each request.
void LoopbackHttpsServer::setLimits(int maxRequests, int maxConnectionMs)
{
    m_maxRequests = maxRequests;
    m_maxConnectionMs = maxConnectionMs;
}

QStringList LoopbackHttpsServer::requestedTargets() const
{
    QStringList targets;
    for (const Request &request : m_requests)
        targets << request.target;
    return targets;
}

void LoopbackHttpsServer::incomingConnection(qintptr handle)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The limit runs from acceptance and covers handshake, request and response together. With the
    // socket as context, the timer does nothing once the socket is gone.
    QTimer::singleShot(m_maxConnectionMs, socket, [socket] { socket->abort(); });
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Both values are shared with the handler below, since a head may arrive over several reads.
    auto head = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, head, answered] {
        if (*answered)
            return;
        head->append(socket->readAll());
        if (head->size() > 64 * 1024) {
            socket->abort();
            return;
        }
        // The whole buffer is searched each time, so a blank line split between two reads is still
        // found.
        const int end = head->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = head->left(end).split('\n');
        *answered = true;
        // "GET /a HTTP/1.1" yields "/a"; value() gives an empty target instead of failing when the
        // line is too short.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request;
        request.target = QString::fromUtf8(first.value(1));
        for (const QByteArray &line : lines.mid(1)) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent")
                request.userAgent = QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
        // A request over the limit is cut off before it is logged, so requestedTargets() never
        // shows it.
        if (m_requests.size() >= m_maxRequests) {
            socket->abort();
            return;
        }
        m_requests << request;
        answer(socket, request.target);
    });
    socket->startServerEncryption();
}

void LoopbackHttpsServer::answer(QSslSocket *socket, const QString &target)
{
    // The match is exact, including any query string.
    const auto found = m_routes.constFind(target);
    Route route;
    if (found == m_routes.constEnd()) {
        route.status = 404;
        route.body = "not found";
    } else {
        route = found.value();
    }
    // The route is captured by value, so changing the table during the delay does not alter this
    // response.
    QTimer::singleShot(route.delayMs, socket, [socket, route] {
        QByteArray header = "HTTP/1.1 " + QByteArray::number(route.status) + ' '
            + reasonPhrase(route.status)
            + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        // Without a length, the client can only tell the end of the body by the connection
        // closing.
        if (!route.noLength)
            header += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        socket->write(header + "\r\n");
        if (route.chunkBytes <= 0) {
            socket->write(route.body);
            // Unlike abort(), this lets pending writes go out before closing.
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        auto offset = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, route, offset] {
            // A 10-byte body in chunks of 4 goes out as 4, 4 and 2 bytes, since mid() stops at the
            // end; the offset then reaches 12 and the connection closes. An empty body closes on
            // the first tick.
            socket->write(route.body.mid(*offset, route.chunkBytes));
            *offset += route.chunkBytes;
            if (*offset >= route.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        // The header has already been written, so the first chunk follows it by one full interval.
        timer->start(route.chunkDelayMs);
    });
}

} // namespace ZQTest
