#pragma once

// Associating the IDE's three file types with the IDE, for the current user only. On a
// freedesktop.org desktop that is a desktop entry, a shared-MIME package that names the types, the
// icon, and the types' entries among the user's default applications, after which the MIME and
// desktop databases are rebuilt; on Windows it is a registry script that the registry editor
// imports silently. The text builders are pure functions; applying and removing take the user's
// folders as arguments, so that tests work on temporary ones.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class QSettings;

namespace ZQ {

// One associated type, in the order in which every operation treats them.
struct FileAssociationType
{
    const char *extension; // ".zc"
    const char *mimeType; // "text/x-zpp"
    const char *parentMimeType; // the type it is a kind of: "text/plain"
    const char *comment; // "Z++ Code File"
    const char *chineseComment; // "Z++ 代码文件"
    const char *checkBoxText; // ".zc - Z++代码文件"
    const char *confirmationLine; // "• .zc 代码文件\n"
    const char *settingsKey; // "General/assocZc": what the user last associated
    const char *programId; // "ZPP.CodeFile" (Windows registry)
    const char *iconFile; // "zc_icon.ico" (Windows registry)
};
const std::array<FileAssociationType, 3> &fileAssociationTypes();

// The user's data and configuration folders: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their
// defaults (unused on Windows).
struct DesktopFolders
{
    QString data;
    QString config;
};
DesktopFolders userDesktopFolders();

// The file names of the desktop form, below the data folder.
QString desktopEntryPath(const QString &dataDir); // applications/zelqora.desktop
QString mimePackagePath(const QString &dataDir); // mime/packages/zelqora.xml
QString desktopIconPath(const QString &dataDir); // icons/hicolor/256x256/apps/zelqora.png

// The value of the desktop entry's Exec key: the program path in double quotes with '"', '`',
// '$' and '\' escaped by a backslash, that backslash doubled again as the key file's string
// escape, then " %f". A path holding "%" or a line break cannot be launched reliably (the desktop
// looks the program up before it expands "%%"): "" then, with *error set to the Chinese refusal.
QString desktopExecValue(const QString &programPath, QString *error = nullptr);

// The desktop entry for the Exec value and the types of these extensions (table order).
QString desktopEntryText(const QString &execValue, const QStringList &extensions);

// The shared-MIME package describing the types of these extensions (table order).
QString mimePackageXml(const QStringList &extensions);

// mimeapps.list with the group "[Default Applications]" naming zelqora.desktop for the types of
// these extensions, and no longer for the IDE's other types; every other line kept byte for byte.
QByteArray mimeAppsListWithDefaults(const QByteArray &list, const QStringList &extensions);
// mimeapps.list without the default-application entries whose value is zelqora.desktop.
QByteArray mimeAppsListWithoutDefaults(const QByteArray &list);

// Associates the types of these extensions with programPath for the current user; on success
// writes the three settings keys (true for the associated types) and syncs. All or nothing: on
// failure what this call wrote is removed or restored, the keys stay as they were, and *error
// says why in Chinese.
bool applyFileAssociations(const QString &programPath, const QStringList &extensions,
                           const DesktopFolders &folders, QSettings *settings, QString *error);

// Removes every association of the IDE for the current user (all three types) and writes the
// three keys false. On failure *error says why in Chinese.
bool removeFileAssociations(const DesktopFolders &folders, QSettings *settings, QString *error);

// The Windows form: the registry scripts for the current user's classes, lines ended by CR LF.
// programPath uses backslashes; icons are looked up beside applicationDir (the .ico files of the
// types), else the program's own icon serves.
QString registryAssociationScript(const QString &programPath, const QString &applicationDir,
                                  const QStringList &extensions);
QString registryRemovalScript();
// The first of the icon's places beside the application ("resources/icons/file/" in the folder,
// one and two levels up, then the folders one and two levels up) that exists; "" when none.
QString findFileIconPath(const QString &applicationDir, const QString &iconFile);

} // namespace ZQ
