/*
 * Turns one design item into a JSON object and back. Reading takes two steps: readElement reduces
 * foreign JSON to an Element with bounded numbers and defaults, then createItem builds an item
 * from it. elementOf writes under the same key constants that readElement uses, so changing a
 * constant changes both directions together and leaves files already saved under the old key
 * unread.
 */
#include "zqwindesignjson.h"

#include "zqwincomponentfactory.h"
#include "zqwincomponentwidget.h"

#include "jsonnumbers.h"

#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace ZQWinDesignJson {

namespace {

const QString keyId = QStringLiteral("id");
const QString keyOriginalName = QStringLiteral("originalName");
const QString keyInstance = QStringLiteral("_zqwin_instance");
const QString keyType = QStringLiteral("_zqwin_type");
const QString keyX = QStringLiteral("x");
const QString keyY = QStringLiteral("y");
const QString keyWidth = QStringLiteral("width");
const QString keyHeight = QStringLiteral("height");
const QString keyZ = QStringLiteral("z");
const QString keyLocked = QStringLiteral("locked");
const QString keyProperties = QStringLiteral("properties");
const QString keyEventHandlers = QStringLiteral("eventHandlers");

// A missing number gives 0 and one out of range goes to the nearest limit: 40000 becomes 32767,
// -40000 becomes -32767.
int coordinate(const QJsonValue &value)
{
    return qBound(-maxCoordinate, ZQ::wholeJsonNumber(value, 0), maxCoordinate);
}

// The fallback stands in for a missing number, not for a small one: a width of 0 or -5 becomes 1,
// while 12.5 counts as missing and takes the fallback.
int extent(const QJsonValue &value, int fallback)
{
    return qBound(1, ZQ::wholeJsonNumber(value, fallback), maxCoordinate);
}

} // namespace

int roundFinite(double value)
{
    // The test comes first because converting NaN or infinity to int is undefined in C++.
    return std::isfinite(value) ? qRound(value) : 0;
}

QJsonValue variantToJsonValue(const QVariant &value)
{
    // An empty text is a text, even a null QString (which QVariant calls null): written as null
    // it would come back as no text, and a reopened design would differ from the one saved.
    if (value.userType() == QMetaType::QString)
        return value.toString();
    if (!value.isValid() || value.isNull() || value.userType() == QMetaType::Nullptr)
        return QJsonValue::Null;
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
        return int(value.toUInt());
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // JSON has no form for NaN or infinity; 0 keeps the value a number.
        return std::isfinite(number) ? number : 0.0;
    }
    case QMetaType::QChar:
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        // The JSON text goes in as a string value, not as nested JSON, so createItem hands the
        // property back as text.
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        return value.toString();
    }
}

int elementType(const QJsonObject &object)
{
    const int type = ZQ::wholeJsonNumber(object.value(keyType), -1);
    return type < 0 ? -1 : type;
}

Element readElement(const QJsonObject &object)
{
    Element element;
    const int type = elementType(object);
    // A type outside the known kinds returns before anything else is read; usable stays false and
    // createItem then gives null.
    if (type < 0 || type > int(ZQWinControlType::PictureBox))
        return element;
    element.usable = true;
    element.type = ZQWinControlType(type);
    element.id = object.value(keyId).toString();
    element.originalName = object.value(keyOriginalName).toString();
    element.instanceId = object.value(keyInstance).toString();
    element.position = QPointF(coordinate(object.value(keyX)), coordinate(object.value(keyY)));
    element.size = QSizeF(extent(object.value(keyWidth), 100), extent(object.value(keyHeight), 30));
    element.properties = object.value(keyProperties).toObject();
    const QJsonObject handlers = object.value(keyEventHandlers).toObject();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        // An entry without an event name is dropped. A value that is not text is converted, so the
        // number 5 becomes "5".
        if (!it.key().isEmpty())
            element.eventHandlers.insert(it.key(), it.value().toVariant().toString());
    }
    const QJsonValue z = object.value(keyZ);
    // hasZ is kept apart from z because 0 is a valid z value and can't mark a missing one.
    if (z.isDouble() && std::isfinite(z.toDouble())) {
        element.hasZ = true;
        element.z = z.toDouble();
    }
    const QJsonValue locked = object.value(keyLocked);
    // A lock written as 1 or "true" is no JSON boolean and counts as missing, so createItem leaves
    // the new item's lock as it is.
    if (locked.isBool()) {
        element.hasLocked = true;
        element.locked = locked.toBool();
    }
    return element;
}

ZQWinComponentWidget *createItem(const Element &element)
{
    ZQWinComponentWidget *comp = element.usable ? createZqwinComponent(element.type) : nullptr;
    if (!comp)
        return nullptr;
    comp->setId(element.id);
    comp->setOriginalName(element.originalName);
    if (!element.instanceId.isEmpty())
        comp->setInstanceId(element.instanceId);
    comp->resize(element.size);
    // Keys the element lacks are not set here, so defaults from the item's constructor, such as a
    // label's "foreColor", stay in place.
    for (auto it = element.properties.begin(); it != element.properties.end(); ++it)
        comp->setProperty(it.key(), it.value().toVariant());
    if (!element.eventHandlers.isEmpty())
        comp->setEventHandlers(element.eventHandlers);
    if (element.hasLocked)
        comp->setLocked(element.locked);
    return comp;
}

QJsonObject elementOf(const ZQWinComponentWidget *comp, SizeSource size)
{
    QJsonObject object;
    object.insert(keyId, comp->id());
    object.insert(keyOriginalName, comp->originalName());
    object.insert(keyInstance, comp->instanceId());
    object.insert(keyType, int(comp->controlType()));
    object.insert(keyX, roundFinite(comp->pos().x()));
    object.insert(keyY, roundFinite(comp->pos().y()));
    // A missing property reads as 0. One side below 1 makes both come from the item, so the two
    // sources don't mix: a width of 200 with a height of 0 on an 80 by 24 item is written as 80 by
    // 24.
    int width = comp->getProperty(keyWidth).toInt();
    int height = comp->getProperty(keyHeight).toInt();
    if (size == ItemSize || width < 1 || height < 1) {
        width = roundFinite(comp->size().width());
        height = roundFinite(comp->size().height());
    }
    object.insert(keyWidth, width);
    object.insert(keyHeight, height);
    object.insert(keyZ, comp->zValue());
    object.insert(keyLocked, comp->isLocked());
    QJsonObject properties;
    for (auto it = comp->properties().begin(); it != comp->properties().end(); ++it)
        properties.insert(it.key(), variantToJsonValue(it.value()));
    object.insert(keyProperties, properties);
    QJsonObject handlers;
    for (auto it = comp->eventHandlers().begin(); it != comp->eventHandlers().end(); ++it)
        handlers.insert(it.key(), it.value());
    object.insert(keyEventHandlers, handlers);
    return object;
}

} // namespace ZQWinDesignJson
