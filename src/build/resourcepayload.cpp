#include "resourcepayload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray contentHash(const QString &path, bool *ok)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result();
}

} // namespace

bool payloadFileIsCurrent(const QString &resource, const QString &target)
{
    const QFileInfo info(target);
    if (!info.isFile() || info.size() != QFileInfo(resource).size())
        return false;
    bool resourceRead = false;
    bool targetRead = false;
    const QByteArray a = contentHash(resource, &resourceRead);
    const QByteArray b = contentHash(target, &targetRead);
    return resourceRead && targetRead && a == b;
}

bool extractResourceFile(const QString &resource, const QString &target)
{
    QFile in(resource);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    const bool written = out.write(bytes) == bytes.size();
    out.close();
    if (!written)
        QFile::remove(target);
    return QFileInfo::exists(target);
}
