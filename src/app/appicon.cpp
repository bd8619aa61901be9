#include "appicon.h"

#include "apppaths.h"

#include <QFileInfo>
#include <QGuiApplication>

static void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace ZQ {

QIcon applicationIcon()
{
    const QString dir = applicationDirPath();
    for (const char *name : {"/zelqora.ico", "/zq.ico"}) {
        const QString file = dir + QLatin1String(name);
        if (QFileInfo::exists(file))
            return QIcon(file);
    }
    initAppResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/da_zor_v2_%1.png").arg(size), QSize(size, size),
                     QIcon::Normal, QIcon::Off);
    }
    return icon;
}

QIcon dialogWindowIcon()
{
    const QIcon icon = QGuiApplication::windowIcon();
    return icon.isNull() ? applicationIcon() : icon;
}

} // namespace ZQ
