#include "windowrecords.h"

#include "filereading.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

namespace ZQ {

namespace {

const QString parentTabKey = QStringLiteral("_parentTabWidget");
const QString pageIndexKey = QStringLiteral("_tabPageIndex");
const QString parentIdKey = QStringLiteral("_parentId");
const QString tabDataKey = QStringLiteral("tabData");

DesignComponent legacyRecord(const QJsonObject &o)
{
    DesignComponent r;
    r.id = o.value(QLatin1String("id")).toString();
    r.originalName = o.value(QLatin1String("originalName")).toString();
    r.type = o.value(QLatin1String("type")).toInt(0);
    r.x = o.value(QLatin1String("x")).toInt(0);
    r.y = o.value(QLatin1String("y")).toInt(0);
    r.width = o.value(QLatin1String("width")).toInt(0);
    r.height = o.value(QLatin1String("height")).toInt(0);
    r.locked = o.value(QLatin1String("locked")).toBool(false);
    r.selected = false;
    const QJsonObject properties = o.value(QLatin1String("properties")).toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        r.properties.insert(it.key(), it.value().toVariant());
    if (r.properties.value(parentTabKey).toString().trimmed().isEmpty()) {
        r.properties.remove(parentTabKey);
        r.properties.remove(pageIndexKey);
    }
    const QJsonObject handlers = o.value(QLatin1String("eventHandlers")).toObject();
    for (auto it = handlers.begin(); it != handlers.end(); ++it)
        r.eventHandlers.insert(it.key(), it.value().toVariant().toString());
    const QJsonObject tabData = o.value(tabDataKey).toObject();
    if (!tabData.isEmpty())
        r.properties.insert(tabDataKey, tabData.toVariantMap());
    const QString parentId = o.value(QLatin1String("parentId")).toString();
    if (!parentId.isEmpty())
        r.properties.insert(parentIdKey, parentId);
    return r;
}

// The page of tab whose "tabChildren" entry lists id; -1 when none does.
int pageListing(const DesignComponent &tab, const QString &id)
{
    const QVariantList pages
        = tab.properties.value(tabDataKey).toMap().value(QStringLiteral("tabChildren")).toList();
    for (int page = 0; page < pages.size(); ++page) {
        // An entry is a list of texts, or of values read as texts.
        const QVariantList children = pages.at(page).toList();
        for (const QVariant &child : children) {
            if (child.toString() == id)
                return page;
        }
    }
    return -1;
}

void resolveTabMembership(QList<DesignComponent> &records)
{
    QHash<QString, int> tabs; // id to index; a later tab of the same id wins
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).type == TabWidget)
            tabs.insert(records.at(i).id, i);
    }
    for (DesignComponent &r : records) {
        QString key = r.properties.value(parentTabKey).toString();
        if (key.isEmpty())
            key = r.properties.value(parentIdKey).toString();
        const auto tab = tabs.constFind(key);
        if (key.isEmpty() || tab == tabs.constEnd())
            continue;
        int page
            = r.properties.contains(pageIndexKey) ? r.properties.value(pageIndexKey).toInt() : -1;
        if (page < 0)
            page = pageListing(records.at(*tab), r.id);
        if (page < 0)
            continue;
        r.properties.insert(parentTabKey, key);
        r.properties.insert(pageIndexKey, page);
    }
}

} // namespace

WindowFileContents readWindowFile(const QString &path)
{
    WindowFileContents contents;
    QByteArray bytes;
    switch (readRegularFile(path, &bytes)) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::Missing:
        contents.status = WindowFileStatus::Missing;
        return contents;
    case FileReadStatus::NotRegular:
    case FileReadStatus::TooLarge:
    case FileReadStatus::Unreadable:
        contents.status = WindowFileStatus::Unreadable;
        return contents;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.isEmpty()) {
        contents.status = WindowFileStatus::Empty;
        return contents;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        contents.status = WindowFileStatus::JsonError;
        contents.jsonError = error.errorString();
        return contents;
    }
    if (!document.isObject()) {
        contents.status = WindowFileStatus::NotObject;
        return contents;
    }
    contents.status = WindowFileStatus::Ok;
    contents.design = document.object();
    return contents;
}

QList<DesignComponent> legacyWindowRecords(const QJsonObject &design)
{
    QList<DesignComponent> records;
    const QJsonArray components = design.value(QLatin1String("components")).toArray();
    for (const QJsonValue &value : components) {
        // A number or text in the list, or a kind that is no whole number, describes no
        // control: read as an empty object it would become a nameless window record.
        if (!value.isObject())
            continue;
        const QJsonValue type = value.toObject().value(QLatin1String("type"));
        if (!type.isUndefined() && (!type.isDouble() || type.toDouble() != type.toInt()))
            continue;
        records << legacyRecord(value.toObject());
    }
    resolveTabMembership(records);
    return records;
}

QString windowRecordKindName(int type)
{
    switch (type) {
    case Window:
        return QStringLiteral("窗口");
    case TabWidget:
        return QStringLiteral("选项卡");
    case Button:
        return QStringLiteral("按钮");
    case Label:
        return QStringLiteral("标签");
    case TextBox:
        return QStringLiteral("文本框");
    case PictureBox:
        return QStringLiteral("图片框");
    default:
        return QStringLiteral("类型%1").arg(type);
    }
}

QString windowRecordsSummary(const QList<DesignComponent> &records)
{
    QStringList items;
    for (const DesignComponent &r : records) {
        items << QStringLiteral("%1(%2)").arg(r.id.isEmpty() ? QStringLiteral("未命名") : r.id,
                                              windowRecordKindName(r.type));
    }
    return items.join(QStringLiteral(", "));
}

} // namespace ZQ
