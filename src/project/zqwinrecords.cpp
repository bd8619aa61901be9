#include "zqwinrecords.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

#include <cmath>
#include <limits>

namespace ZQ {

namespace {

const QString typeKey = QString::fromLatin1(zqwinTypeKey);
const QString coordSpaceKey = QString::fromLatin1(zqwinCoordSpaceKey);

// A JSON number that is a whole number within int, or the fallback.
int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number
        || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return fallback;
    return int(number);
}

int firstWindowIndex(const QList<DesignComponent> &records)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).type == Window)
            return i;
    }
    return -1;
}

void setIfAbsent(QMap<QString, QVariant> &properties, const QString &key, const QVariant &value)
{
    if (!properties.contains(key))
        properties.insert(key, value);
}

// Colours and words the native designer's previews and the emitter take when a design lacks them.
void fillDefaults(DesignComponent &record, const QString &windowBack)
{
    QMap<QString, QVariant> &p = record.properties;
    switch (record.type) {
    case Window:
        setIfAbsent(p, QStringLiteral("borderless"), true);
        setIfAbsent(p, QStringLiteral("borderResizable"), true);
        break;
    case Button:
        setIfAbsent(p, QStringLiteral("backColor"), QStringLiteral("#F2F2F2"));
        setIfAbsent(p, QStringLiteral("foreColor"), QStringLiteral("#000000"));
        setIfAbsent(p, QStringLiteral("cornerRadius"), 0);
        setIfAbsent(p, QStringLiteral("textAlign"), QStringLiteral("居中"));
        break;
    case Label: {
        setIfAbsent(p, QStringLiteral("backColor"), windowBack);
        setIfAbsent(p, QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
        const auto alignment = p.constFind(QStringLiteral("alignment"));
        if (alignment != p.constEnd())
            setIfAbsent(p, QStringLiteral("textAlign"), alignment.value());
        break;
    }
    case TextBox: {
        setIfAbsent(p, QStringLiteral("verticalAlign"), QStringLiteral("上"));
        if (p.value(QStringLiteral("password")).toBool())
            setIfAbsent(p, QStringLiteral("passwordMode"), true);
        const QString placeholder = p.value(QStringLiteral("placeholder")).toString();
        if (!placeholder.isEmpty())
            setIfAbsent(p, QStringLiteral("cueBanner"), placeholder);
        break;
    }
    case TextArea:
        setIfAbsent(p, QStringLiteral("cornerRadius"), 3);
        break;
    case CheckBox:
    case RadioButton:
        setIfAbsent(p, QStringLiteral("checkAlign"), QStringLiteral("左侧"));
        setIfAbsent(p, QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
        break;
    case PictureBox:
        setIfAbsent(p, QStringLiteral("backColor"), QStringLiteral("#00000000"));
        setIfAbsent(p, QStringLiteral("imageScaleMode"), QStringLiteral("缩放"));
        setIfAbsent(p, QStringLiteral("pictureBorderWidth"), 0);
        setIfAbsent(p, QStringLiteral("pictureBorderColor"), QStringLiteral("#505058"));
        break;
    default:
        break;
    }
}

} // namespace

QList<DesignComponent> zqwinJsonToDesignComponents(const QJsonObject &root)
{
    QList<DesignComponent> records;
    const QJsonArray elements = root.value(QStringLiteral("components")).toArray();
    for (const QJsonValue &value : elements) {
        const QJsonObject element = value.toObject();
        const int kind = wholeNumber(element.value(typeKey), -1);
        if (kind < 0)
            continue;
        DesignComponent record;
        record.id = element.value(QStringLiteral("id")).toString();
        record.originalName = element.value(QStringLiteral("originalName")).toString();
        record.type = componentTypeOfZqwinKind(kind);
        record.x = wholeNumber(element.value(QStringLiteral("x")), 0);
        record.y = wholeNumber(element.value(QStringLiteral("y")), 0);
        record.width = wholeNumber(element.value(QStringLiteral("width")), 0);
        record.height = wholeNumber(element.value(QStringLiteral("height")), 0);
        record.locked = element.value(QStringLiteral("locked")).toBool();
        const QJsonObject properties = element.value(QStringLiteral("properties")).toObject();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            record.properties.insert(it.key(), it.value().toVariant());
        record.properties.insert(typeKey, kind);
        const QJsonObject handlers = element.value(QStringLiteral("eventHandlers")).toObject();
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            record.eventHandlers.insert(it.key(), it.value().toString());
        records.append(record);
    }
    const int window = firstWindowIndex(records);
    if (window >= 0)
        records[window].properties.insert(coordSpaceKey,
                                          root.value(QStringLiteral("coordSpace")).toString());
    return records;
}

void makeZqwinCoordinatesWindowLocal(QList<DesignComponent> &records)
{
    const int window = firstWindowIndex(records);
    if (window < 0)
        return;
    DesignComponent &origin = records[window];
    if (origin.properties.value(coordSpaceKey).toString() != QLatin1String("local")) {
        for (DesignComponent &record : records) {
            if (record.type == Window)
                continue;
            record.x -= origin.x;
            record.y -= origin.y;
        }
    }
    origin.x = 0;
    origin.y = 0;
    for (DesignComponent &record : records)
        record.properties.remove(coordSpaceKey);
}

void applyZqwinDefaultProperties(QList<DesignComponent> &records)
{
    makeZqwinCoordinatesWindowLocal(records);
    QString windowBack = QStringLiteral("#202020");
    const int window = firstWindowIndex(records);
    if (window >= 0) {
        const QString back
            = records.at(window).properties.value(QStringLiteral("backColor")).toString();
        if (!back.isEmpty())
            windowBack = back;
    }
    for (DesignComponent &record : records)
        fillDefaults(record, windowBack);
}

} // namespace ZQ
