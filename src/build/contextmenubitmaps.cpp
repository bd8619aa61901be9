#include "contextmenubitmaps.h"

#include "contextmenudocument.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTextStream>

namespace {

bool isPlainFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !QDir::isAbsolutePath(name)
        && !name.contains(QLatin1Char(':'));
}

} // namespace

QString rcPathText(const QString &path, RcPathStyle style)
{
    QString text = path;
    if (style == RcPathStyle::Backslashes) {
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        text.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
    } else {
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    }
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return text;
}

RcPathStyle hostMinGWPathStyle()
{
#ifdef Q_OS_WIN
    return RcPathStyle::Backslashes;
#else
    return RcPathStyle::ForwardSlashes;
#endif
}

ContextMenuBitmaps collectDesignContextMenuBitmaps(const QList<ZQ::DesignComponent> &components,
                                                   const QString &projectPath,
                                                   QStringList *warnings)
{
    ContextMenuBitmaps bitmaps;
    if (projectPath.isEmpty())
        return bitmaps;
    ContextMenuBitmapClaims claims;
    for (const ZQ::DesignComponent &component : components)
        collectComponentContextMenuBitmaps(component, projectPath, &bitmaps, &claims);
    if (warnings)
        *warnings += contextMenuBitmapClaimWarnings(claims);
    return bitmaps;
}

void collectComponentContextMenuBitmaps(const ZQ::DesignComponent &component,
                                        const QString &projectPath, ContextMenuBitmaps *bitmaps,
                                        ContextMenuBitmapClaims *claims)
{
    QJsonArray items;
    if (ZQ::contextMenuItems(
            component.properties.value(QStringLiteral("designContextMenu")).toString(), &items))
        collectContextMenuItemBitmaps(items, projectPath, bitmaps, claims);
    for (const ZQ::DesignComponent &child : component.children)
        collectComponentContextMenuBitmaps(child, projectPath, bitmaps, claims);
}

void collectContextMenuItemBitmaps(const QJsonArray &items, const QString &projectPath,
                                   ContextMenuBitmaps *bitmaps, ContextMenuBitmapClaims *claims)
{
    for (const QJsonValue &value : items) {
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        const QString kind = item.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("submenu")) {
            collectContextMenuItemBitmaps(item.value(QStringLiteral("items")).toArray(),
                                          projectPath, bitmaps, claims);
            continue;
        }
        if (kind != QLatin1String("item"))
            continue;
        const QJsonObject icon = item.value(QStringLiteral("icon")).toObject();
        if (icon.value(QStringLiteral("mode")).toString() != QLatin1String("embed"))
            continue;
        const int id = icon.value(QStringLiteral("embedId")).toInt(0);
        const QString fileName = icon.value(QStringLiteral("fileName")).toString();
        if (id <= 0 || fileName.isEmpty() || !isPlainFileName(fileName))
            continue;
        const QString path
            = QFileInfo(QDir(projectPath).filePath(QStringLiteral("resource/") + fileName))
                  .absoluteFilePath();
        if (!QFileInfo(path).isFile())
            continue;
        bitmaps->insert(id, path);
        if (claims) {
            QStringList &files = (*claims)[id];
            if (!files.contains(path))
                files.append(path);
        }
    }
}

QStringList contextMenuBitmapClaimWarnings(const ContextMenuBitmapClaims &claims)
{
    QStringList warnings;
    for (auto it = claims.constBegin(); it != claims.constEnd(); ++it) {
        if (it.value().size() < 2)
            continue;
        QStringList names;
        for (const QString &path : it.value())
            names.append(QFileInfo(path).fileName());
        warnings.append(
            QStringLiteral("右键菜单图标编号 %1 被多个图片使用（%2、%3），程序中只会显示其中"
                           "一个；请在右键菜单设计器中重新选择图标")
                .arg(QString::number(it.key()), names.first(),
                     names.mid(1).join(QStringLiteral("、"))));
    }
    return warnings;
}

QString designContextMenuBitmapsStamp(const ContextMenuBitmaps &bitmaps)
{
    QString stamp;
    for (auto it = bitmaps.constBegin(); it != bitmaps.constEnd(); ++it) {
        const QFileInfo info(it.value());
        const qint64 seconds = info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
        stamp += QStringLiteral("%1|%2|%3;").arg(it.key()).arg(it.value()).arg(seconds);
    }
    return stamp;
}

void writeDesignContextMenuBitmapsRc(QTextStream &out, const ContextMenuBitmaps &bitmaps,
                                     RcPathStyle style)
{
    if (bitmaps.isEmpty())
        return;
    out << "\r\n// Embedded design context menu bitmaps (zq_cm_*.bmp)\r\n";
    for (auto it = bitmaps.constBegin(); it != bitmaps.constEnd(); ++it)
        out << it.key() << " BITMAP \"" << rcPathText(it.value(), style) << "\"\r\n";
}
