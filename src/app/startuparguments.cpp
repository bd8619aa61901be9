#include "startuparguments.h"

#include <QDir>
#include <QFileInfo>

namespace ZQ {

StartupArguments scanStartupArguments(const QStringList &arguments)
{
    StartupArguments result;
    const int option = arguments.indexOf(QStringLiteral("--apply-update"));
    if (option >= 0 && option + 3 < arguments.size()) {
        result.applyUpdate = true;
        result.updatePackage = arguments.at(option + 1);
        result.installDir = arguments.at(option + 2);
        result.executable = arguments.at(option + 3);
        return result;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        // A backslash is a Windows separator here too: file associations and shortcuts made on
        // Windows pass such paths.
        QString path = arguments.at(i);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        path = path.trimmed();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        if (!info.isFile()
            || (suffix != QLatin1String("zqproj") && suffix != QLatin1String("zc")
                && suffix != QLatin1String("zui")))
            continue;
        result.openPath = info.absoluteFilePath();
        break;
    }
    return result;
}

} // namespace ZQ
