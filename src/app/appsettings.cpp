#include "appsettings.h"

#include "apppaths.h"
#include "stdlibloader.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ZQ {

void migrateRegistrySettingsToIni()
{
    const QString iniPath = settingsIniPath();
    if (QFileInfo::exists(iniPath))
        return;
    QDir().mkpath(configDirPath());
    QSettings ini(iniPath, QSettings::IniFormat);
    if (!ini.allKeys().isEmpty())
        return;
    const QString organisation = QStringLiteral("DU Vazeru");
    for (const QString &application : {QStringLiteral("ZQ IDE"), QStringLiteral("ZQ IDE Skin")}) {
        const QSettings old(QSettings::NativeFormat, QSettings::UserScope, organisation,
                            application);
        for (const QString &key : old.allKeys()) {
            const QVariant value = old.value(key);
            if (value.isValid())
                ini.setValue(key, value);
        }
    }
    ini.sync();
}

void applyStdlibSettings(QSettings &settings)
{
    StdlibLoader &loader = StdlibLoader::instance();
    loader.setConfiguredStdlibDirectories(
        settings.value(QStringLiteral("Stdlib/extraFolders")).toStringList());
    loader.setDeveloperFolderSearch(
        settings.value(QStringLiteral("Stdlib/developerSearch"), false).toBool());
}

} // namespace ZQ
