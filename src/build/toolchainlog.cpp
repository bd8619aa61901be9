#include "toolchainlog.h"

#include "apppaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSettings>

#include <mutex>

namespace {

constexpr int saltSize = 16;

// A standard mutex rather than QMutex: the thread sanitizer sees it, and so checks the log's
// callers on every thread.
std::mutex &logLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

QByteArray toolchainLogKeyFromSettings(const QSettings &settings)
{
    const QString key = settings.value(QStringLiteral("Build/toolchainLogKey")).toString();
    if (!key.isEmpty())
        return key.toUtf8();
    return QByteArrayLiteral("Zelqora-toolchain-log-v1-2026");
}

QByteArray toolchainLogKeyDigest()
{
    static const QByteArray digest = [] {
        const QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        return QCryptographicHash::hash(toolchainLogKeyFromSettings(settings),
                                        QCryptographicHash::Sha256);
    }();
    return digest;
}

QString toolchainErrorLogPath()
{
    return ZQ::logDirPath() + QStringLiteral("/zqerror.log");
}

QString scrambleToolchainLogRecord(const QByteArray &json)
{
    QByteArray salt(saltSize, Qt::Uninitialized);
    for (char &byte : salt)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    const QByteArray key
        = QCryptographicHash::hash(salt + toolchainLogKeyDigest(), QCryptographicHash::Sha256);
    QByteArray body = salt + json;
    for (int i = 0; i < json.size(); ++i)
        body[saltSize + i] = static_cast<char>(json.at(i) ^ key.at(i % key.size()));
    return QStringLiteral("VER1:") + QString::fromLatin1(body.toBase64());
}

void appendToolchainErrorRecord(const QJsonObject &record)
{
    const std::lock_guard<std::mutex> lock(logLock());
    const QString path = toolchainErrorLogPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QJsonObject stamped = record;
    if (!stamped.contains(QStringLiteral("ts")))
        stamped.insert(QStringLiteral("ts"),
                       QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    const QByteArray json = QJsonDocument(stamped).toJson(QJsonDocument::Compact);
    file.write(scrambleToolchainLogRecord(json).toLatin1() + '\n');
}

void logToolchainLine(int line, const QString &raw)
{
    QJsonObject record;
    record.insert(QStringLiteral("k"), QStringLiteral("toolchain_line"));
    record.insert(QStringLiteral("line"), line);
    record.insert(QStringLiteral("raw"), raw);
    appendToolchainErrorRecord(record);
}

void logToolchainSession(const QString &tool, const QString &raw)
{
    QJsonObject record;
    record.insert(QStringLiteral("k"), QStringLiteral("toolchain_session"));
    record.insert(QStringLiteral("raw"), raw);
    record.insert(QStringLiteral("tool"), tool);
    appendToolchainErrorRecord(record);
}
