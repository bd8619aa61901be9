#pragma once

// "Show this file in the file manager": the desktop's file manager opens the file's folder with
// the file selected (the freedesktop FileManager1 interface over D-Bus, which Nautilus, Dolphin,
// Nemo, Caja and Thunar offer), or, where no file manager offers it, the folder alone through
// the desktop's URL handler. GUI thread; nothing waits for the file manager.

#include <QString>
#include <QUrl>

namespace ZQ {

// How the desktop is reached. The default one talks to the session bus and QDesktopServices;
// tests install a recorder.
class FileManagerBackend
{
public:
    virtual ~FileManagerBackend() = default;
    // Asks a file manager to show the item (a "file://" URI); false when none can be asked.
    virtual bool showItem(const QString &fileUri) = 0;
    // Opens a folder in the desktop's handler for folders; false when that failed.
    virtual bool openFolder(const QUrl &folder) = 0;
};

// Installs `backend` (not owned; nullptr restores the default) and returns the one before.
FileManagerBackend *setFileManagerBackend(FileManagerBackend *backend);

// Shows `path` (made absolute) selected in the file manager, else opens its folder. False when
// neither could be asked for.
bool showInFileManager(const QString &path);

} // namespace ZQ
