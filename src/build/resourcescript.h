#pragma once

// The resource script of a built program: its icon, the version block filled from the project's
// settings, the manifest that loads Common Controls 6 and declares DPI awareness, the bitmaps
// of designed context menus and, for MSVC, every file of the project's resource folder as raw
// data under the name the generated runtime asks for.
//
// The MSVC script is UTF-16 and gated by a fingerprint ("rc.hash"), so an unchanged script skips
// the resource compiler; the MinGW script is UTF-8 and written for every build.

#include "buildrecords.h"
#include "contextmenubitmaps.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ProjectResourceEntry
{
    QString relativeName; // below the resource folder, "/" separators
    QString absolutePath;
    QString resourceName; // projectResourceName(relativeName)
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

struct ResourceInputs
{
    QString iconPath; // resolved; "" for no icon
    QString programName;
    QString productName;
    QString fileDescription;
    QString companyName;
    QString copyright;
    QStringList versionParts; // at least four
    ContextMenuBitmaps bitmaps;
    QStringList warnings; // for the build's output: bitmaps that claim one embed id
    QList<ProjectResourceEntry> projectResources; // by relative name

    QString numericVersion() const; // "1,2,0,0"
    QString versionText() const; // "1.2.0.0"
    bool hasIcon() const;
};

// What a build needs for its resources. The icon comes from the first window component's "icon"
// property, else from the default icon; the version values from the group "ProjectSettings/" +
// program name of the settings file; the bitmaps from the menus of menuComponents (every
// window's records).
ResourceInputs gatherResourceInputs(const QList<ZQ::DesignComponent> &mainWindowComponents,
                                    const QList<ZQ::DesignComponent> &menuComponents,
                                    const QString &projectPath, const QString &projectName,
                                    const QString &settingsPath, const QString &defaultIcon);

// Replaces the file as a whole, unless it holds these bytes already as `mode` would write them
// (text mode: CR LF line ends on Windows); false when it cannot be written. A file left alone
// keeps its time of change, and the dozen files of a split build cost no flush to the disk each
// when only the user's unit changed.
bool writeBuildFile(const QString &path, const QByteArray &bytes,
                    QIODevice::OpenMode mode = QIODevice::NotOpen);

// The version text split at "." (empty parts kept) and padded with "0" to four parts.
QStringList versionParts(const QString &version);
// The number of one version part for the numeric version: its first run of digits, at most
// 65535; 0 without digits. isNumericVersion: whether the first four parts are such numbers
// already, as written (else the build warns once).
int versionField(const QString &part);
bool isNumericVersion(const QStringList &parts);

// A value inside a quoted resource-script string: '"' as '""' and '\' as '\\'.
QString rcStringText(const QString &value);

// The decimal qHash of the inputs' stamp: changes with the icon file, any version value, the
// program name, the bitmaps and any file of the resource folder.
QString resourceFingerprint(const ResourceInputs &inputs);

// The manifest file, UTF-8 without byte-order mark, CR LF lines.
QByteArray applicationManifest();
inline constexpr char manifestFileName[] = "app_dpi_aware.manifest";

// The MSVC script: UTF-16LE with byte-order mark, CR LF lines. The manifest line only when
// withManifest.
QByteArray msvcResourceScript(const ResourceInputs &inputs, bool withManifest);

// The MinGW script, UTF-8: every version value written (also when empty), OriginalFilename the
// executable's file name, the manifest named by manifestPath ("" for none), no resource folder.
QByteArray minGWResourceScript(const ResourceInputs &inputs, const QString &exeFileName,
                               const QString &manifestPath, RcPathStyle style);

// The MSVC build folder's resource object: reused when "rc.hash" matches and the object exists;
// otherwise the script and the manifest are written and `compile` (script path, object path)
// runs. The stamp is written only after a good compile, so a failed one never leaves a matching
// stamp beside a stale object. Returns the object path, or "" when there is none to link
// (script not writable, or the compile failed; *compileFailed tells the two apart).
QString prepareMsvcResources(const QString &buildFolder, const ResourceInputs &inputs,
                             const std::function<bool(const QString &, const QString &)> &compile,
                             bool *reused, bool *compileFailed);
