#include "resourcepayload.h"
#include "savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    return ZQ::saveFileWhole(target, in.readAll());
}

QString extractBuiltinQuickJs()
{
    static const char *const payload[]
        = {"dll/qjs.dll", "dll/qjs.lib", "dll/quickjs.h", "lib/qjs.lib", "lib/quickjs.h"};
    bool carried = false;
    for (const char *name : payload)
        carried = carried || QFileInfo::exists(QStringLiteral(":/quickjs/") + QLatin1String(name));
    if (!carried)
        return QString();
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/Zelqora");
    const QString folder = QDir(base).absoluteFilePath(QStringLiteral("toolchain/quickjs"));
    bool ok = true;
    for (const char *name : payload) {
        const QString resource = QStringLiteral(":/quickjs/") + QLatin1String(name);
        if (!QFileInfo::exists(resource))
            continue;
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        if (!payloadFileIsCurrent(resource, target) && !extractResourceFile(resource, target))
            ok = false;
    }
    return ok && QFileInfo(folder).isDir() ? folder : QString();
}
