#pragma once

// Reads the tool-chain error log back, as the program itself never does: strips "VER1:",
// decodes the Base64, derives the key from the 16 salt bytes and the log key's digest, XORs the
// rest and parses the JSON.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace LogTest {

struct DecodedLine
{
    bool ok = false;
    QByteArray salt;
    QByteArray json;
    QJsonObject record;
};

inline DecodedLine decodeLine(const QByteArray &line, const QByteArray &keyDigest)
{
    DecodedLine decoded;
    if (!line.startsWith("VER1:"))
        return decoded;
    const QByteArray body = QByteArray::fromBase64(line.mid(5));
    if (body.size() < 16)
        return decoded;
    decoded.salt = body.left(16);
    const QByteArray key
        = QCryptographicHash::hash(decoded.salt + keyDigest, QCryptographicHash::Sha256);
    decoded.json = body.mid(16);
    for (int i = 0; i < decoded.json.size(); ++i)
        decoded.json[i] = static_cast<char>(decoded.json.at(i) ^ key.at(i % 32));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(decoded.json, &error);
    decoded.ok = error.error == QJsonParseError::NoError && document.isObject();
    decoded.record = document.object();
    return decoded;
}

// The raw lines of the log file (without their line feeds); empty when there is none.
inline QList<QByteArray> logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every record of the log; a line that does not decode gives an empty object.
inline QList<QJsonObject> readRecords(const QString &path, const QByteArray &keyDigest)
{
    QList<QJsonObject> records;
    for (const QByteArray &line : logLines(path))
        records.append(decodeLine(line, keyDigest).record);
    return records;
}

} // namespace LogTest
