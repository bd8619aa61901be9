#include "updatecheck.h"

#include "apppaths.h"
#include "prompts.h"
#include "updatedialog.h"
#include "updatemanifest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSslConfiguration>
#include <QTimer>

namespace ZQ {

namespace {

constexpr int kDefaultTimeoutMs = 20000;

struct UpdateNetworkSeams
{
    QList<QSslCertificate> caCertificates;
    int timeoutMs = 0;
    bool loopbackOnly = false;
};

UpdateNetworkSeams &seams()
{
    static UpdateNetworkSeams s;
    return s;
}

// The host part as a literal address; a name is never looked up here.
bool isLoopbackLiteral(const QString &host)
{
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QString messageTitle()
{
    return QStringLiteral("检查更新");
}

} // namespace

QUrl updateFeedUrl()
{
    const QSettings settings(settingsIniPath(), QSettings::IniFormat);
    return QUrl(settings
                    .value(QStringLiteral("Update/feedUrl"),
                           QStringLiteral("https://update.zelqora.example/api/release.json"))
                    .toString()
                    .trimmed());
}

QString runningIdeVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromLatin1(kIdeVersion) : version;
}

QString feedString(const QJsonObject &feed, const QString &key)
{
    const QJsonValue value = feed.value(key);
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString().trimmed();
    return QString();
}

bool parseFeedJson(const QByteArray &bytes, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    if (object)
        *object = document.object();
    return true;
}

QString packageUrlFromFeed(const QJsonObject &feed)
{
    const QString direct = feedString(feed, QStringLiteral("download_url"));
    if (!direct.isEmpty())
        return direct;
    const QString page = feedString(feed, QStringLiteral("download_page"));
    const QString file = feedString(feed, QStringLiteral("download_file"));
    if (page.isEmpty() || file.isEmpty())
        return QString();
    const QUrl pageUrl(page, QUrl::StrictMode);
    if (!pageUrl.isValid())
        return QString();
    const QUrl resolved = pageUrl.resolved(QUrl(file));
    return resolved.isValid() ? resolved.toString() : QString();
}

QVersionNumber parseVersionText(const QString &text)
{
    return QVersionNumber::fromString(text);
}

bool isNewerVersion(const QVersionNumber &remote, const QVersionNumber &running)
{
    if (running.isNull())
        return !remote.isNull();
    return QVersionNumber::compare(remote, running) > 0;
}

QString updateUrlRefusal(const QUrl &url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QStringLiteral("只允许 HTTPS 地址：%1").arg(url.toString());
    if (seams().loopbackOnly && !isLoopbackLiteral(url.host()))
        return QStringLiteral("测试中只允许本机地址");
    const QUrl feed = updateFeedUrl();
    if (url.host().compare(feed.host(), Qt::CaseInsensitive) != 0 || url.port(443) != feed.port(443)
        || feed.scheme() != QLatin1String("https"))
        return QStringLiteral("只允许访问更新服务器 %1：%2").arg(feed.host(), url.toString());
    return QString();
}

QNetworkReply *startUpdateGet(QNetworkAccessManager *manager, const QUrl &url, QString *error,
                              int idleTimeoutMs)
{
    const QString refusal = updateUrlRefusal(url);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Z++Zelqora/") + runningIdeVersion());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    if (idleTimeoutMs > 0)
        request.setTransferTimeout(idleTimeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!seams().caCertificates.isEmpty())
        ssl.setCaCertificates(ssl.caCertificates() + seams().caCertificates);
    request.setSslConfiguration(ssl);
    return manager->get(request);
}

int updateTimeoutMs()
{
    return seams().timeoutMs > 0 ? seams().timeoutMs : kDefaultTimeoutMs;
}

QString networkFailureText(int networkError, const QUrl &url, const QString &qtText)
{
    const QString host = url.host();
    switch (QNetworkReply::NetworkError(networkError)) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral(
                   "找不到服务器 %1（请检查网络连接，或在设置 Update/feedUrl 中填写可用的"
                   "更新地址）。")
            .arg(host);
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("服务器 %1 拒绝了连接。").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器 %1 提前关闭了连接。").arg(host);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("连接服务器 %1 超时。").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("与服务器 %1 的安全连接（TLS）失败：证书无效或不受信任。").arg(host);
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("服务器上没有这个地址：%1").arg(url.toDisplayString());
    default:
        return QStringLiteral("访问 %1 失败：%2").arg(url.toDisplayString(), qtText);
    }
}

QByteArray httpGetBytesBlocking(const QUrl &url, QString *error, bool *interrupted, qint64 maxBytes)
{
    if (interrupted)
        *interrupted = false;
    QNetworkAccessManager manager;
    QString refusal;
    QNetworkReply *reply = startUpdateGet(&manager, url, &refusal);
    if (!reply) {
        if (error)
            *error = refusal;
        return QByteArray();
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    timer.start(updateTimeoutMs());
    loop.exec();
    timer.stop();
    if (!finished) {
        // Either the time ran out or the application is quitting (which ends every event loop,
        // this one too): the request goes either way.
        QObject::disconnect(reply, nullptr, &loop, nullptr);
        reply->abort();
        if (error)
            *error = timedOut ? networkFailureText(QNetworkReply::TimeoutError, url, QString())
                              : QStringLiteral("已中止");
        if (!timedOut && interrupted)
            *interrupted = true;
        return QByteArray();
    }
    const QByteArray body = tooLarge ? QByteArray() : reply->read(maxBytes + 1);
    if (tooLarge || body.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("服务器的响应过大（超过 %1 字节）").arg(maxBytes);
        return QByteArray();
    }
    if (reply->error() != QNetworkReply::NoError) {
        if (error)
            *error = networkFailureText(reply->error(), url, reply->errorString());
        return QByteArray();
    }
    return body;
}

QString httpGetBlocking(const QUrl &url, QString *error, bool *interrupted)
{
    return QString::fromUtf8(httpGetBytesBlocking(url, error, interrupted));
}

void checkForUpdates(QWidget *parent)
{
    static bool checking = false;
    if (checking)
        return;
    checking = true;
    const auto done = qScopeGuard([] { checking = false; });

    // A build without the maker's key could never apply what the server offers: say so before
    // asking any server.
    if (trustedUpdateKeys().isEmpty()) {
        showMessage(parent, QMessageBox::Warning, messageTitle(),
                    QStringLiteral("此版本未配置更新签名公钥，无法在线更新。"));
        return;
    }
    const QPointer<QWidget> guard(parent);
    QString error;
    bool interrupted = false;
    const QString body = httpGetBlocking(updateFeedUrl(), &error, &interrupted);
    // Quitting during the wait (or the window going away) ends the check without a box.
    if (interrupted || (parent && !guard))
        return;
    if (body.isEmpty()) {
        showMessage(parent, QMessageBox::Warning, messageTitle(),
                    QStringLiteral("无法获取服务器版本信息：\n%1").arg(error));
        return;
    }
    QJsonObject feed;
    if (!parseFeedJson(body.toUtf8(), &feed)) {
        showMessage(parent, QMessageBox::Warning, messageTitle(),
                    QStringLiteral("服务器返回的数据无效（非 JSON）。"));
        return;
    }
    const QString remote = feedString(feed, QStringLiteral("version"));
    if (remote.isEmpty()) {
        showMessage(parent, QMessageBox::Warning, messageTitle(),
                    QStringLiteral("服务器未提供 version 字段。"));
        return;
    }
    const QVersionNumber remoteNumber = parseVersionText(remote);
    if (remoteNumber.isNull()) {
        showMessage(parent, QMessageBox::Warning, messageTitle(),
                    QStringLiteral("服务器版本号格式无效：%1").arg(remote));
        return;
    }
    const QString running = runningIdeVersion();
    if (!isNewerVersion(remoteNumber, parseVersionText(running))) {
        showMessage(parent, QMessageBox::Information, messageTitle(),
                    QStringLiteral("当前已是最新版本（%1）。").arg(running));
        return;
    }
    if (runUpdateDialog(feed, parent, remote) == 1)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void setUpdateCaCertificatesForTests(const QList<QSslCertificate> &certificates)
{
    seams().caCertificates = certificates;
}

void setUpdateTimeoutMsForTests(int ms)
{
    seams().timeoutMs = ms;
}

void setUpdateLoopbackOnlyForTests(bool on)
{
    seams().loopbackOnly = on;
}

} // namespace ZQ
