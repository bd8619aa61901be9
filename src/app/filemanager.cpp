#include "filemanager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ZQ {

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

class DesktopFileManager final : public FileManagerBackend
{
public:
    bool showItem(const QString &fileUri) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface())
            return false;
        // A registered or activatable name answers; the call itself is not waited for, as a
        // file manager that has to start first may take seconds.
        QDBusConnectionInterface *names = bus.interface();
        const bool available = names->isServiceRegistered(fileManagerService).value()
            || names->activatableServiceNames().value().contains(fileManagerService);
        if (!available)
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            fileManagerService, QStringLiteral("/org/freedesktop/FileManager1"), fileManagerService,
            QStringLiteral("ShowItems"));
        call << QStringList {fileUri} << QString();
        return bus.send(call);
    }

    bool openFolder(const QUrl &folder) override { return QDesktopServices::openUrl(folder); }
};

DesktopFileManager desktopFileManager;
FileManagerBackend *installedBackend = nullptr;

} // namespace

FileManagerBackend *setFileManagerBackend(FileManagerBackend *backend)
{
    FileManagerBackend *previous = installedBackend;
    installedBackend = backend;
    return previous;
}

bool showInFileManager(const QString &path)
{
    if (path.isEmpty())
        return false;
    FileManagerBackend *backend = installedBackend ? installedBackend : &desktopFileManager;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (backend->showItem(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)))
        return true;
    return backend->openFolder(QUrl::fromLocalFile(QFileInfo(absolute).absolutePath()));
}

} // namespace ZQ
