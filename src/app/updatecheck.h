#pragma once

// The help menu's update check: the release feed (a small JSON object on the update host), the
// version rules, and the network client every request of the updater goes through. Every request
// goes only to the configured update host, over HTTPS with certificate verification, and names
// the program in its user agent ("Z++Zelqora/" + version). GUI thread only.

#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace ZQ {

// The release this build is; the running version when the application has none set (the
// update-runner mode sets no identity).
inline constexpr char kIdeVersion[] = "2.0.0.0";

// The setting "Update/feedUrl" of the settings file, else the maker's feed address.
QUrl updateFeedUrl();
// QCoreApplication::applicationVersion(), or kIdeVersion while it is empty.
QString runningIdeVersion();

// A feed value as text, trimmed; "" when the key is missing.
QString feedString(const QJsonObject &feed, const QString &key);
// True and *object when bytes are a JSON document whose top level is an object.
bool parseFeedJson(const QByteArray &bytes, QJsonObject *object);
// download_url unchanged, else download_file resolved against download_page; "" when neither.
QString packageUrlFromFeed(const QJsonObject &feed);

// The leading run of dot-separated numbers of text; null when it starts with none.
QVersionNumber parseVersionText(const QString &text);
// True when remote is newer than running; a running version without numbers counts as older than
// any. A version that is the other's prefix is the older one ("2.0.0" < "2.0.0.0").
bool isNewerVersion(const QVersionNumber &remote, const QVersionNumber &running);

// Why url may not be requested by the updater ("" when it may): it must be https, on the host
// (and port) of updateFeedUrl(), and under the test guard on a loopback address.
QString updateUrlRefusal(const QUrl &url);
// Starts a GET of url with the updater's user agent, certificate checks and redirect rule (same
// origin only), ended when no data arrives for idleTimeoutMs (0: no such limit); nullptr and
// *error when updateUrlRefusal refuses it.
QNetworkReply *startUpdateGet(QNetworkAccessManager *manager, const QUrl &url, QString *error,
                              int idleTimeoutMs = 0);
// The wait of one blocking request (20 s) and the idle limit of a download.
int updateTimeoutMs();

// GET url and wait (a nested event loop, at most updateTimeoutMs()): the body, at most
// maxBytes; "" on failure with *error set (networkFailureText, also when the time ran out). When
// the application quits during the wait the request is aborted and *interrupted set. What went
// wrong with a request, in Chinese and naming the address (Qt's own texts are English and name no
// server for most failures).
QString networkFailureText(int networkError, const QUrl &url, const QString &qtText);

QByteArray httpGetBytesBlocking(const QUrl &url, QString *error, bool *interrupted = nullptr,
                                qint64 maxBytes = 1 << 20);
// The same, decoded as UTF-8.
QString httpGetBlocking(const QUrl &url, QString *error, bool *interrupted = nullptr);

// The whole check, with every box through prompts() and parent as their parent: fetches the
// feed, compares the versions, and runs the online-update dialog for a newer release; the IDE
// quits when that dialog has started the update runner. A call while one waits does nothing.
void checkForUpdates(QWidget *parent);

// Test seams. Certificates added to the trusted ones of each request (never to the process's
// default); the wait of a request in milliseconds (0 restores 20 s); requests to hosts outside
// 127.0.0.0/8 and ::1 refused at once, before any name look-up.
void setUpdateCaCertificatesForTests(const QList<QSslCertificate> &certificates);
void setUpdateTimeoutMsForTests(int ms);
void setUpdateLoopbackOnlyForTests(bool on);

} // namespace ZQ
