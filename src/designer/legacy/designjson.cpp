/*
 * Turns a tree of design components into JSON and back, recursing through the children. The writer
 * stores positions and sizes as they are; limits apply on reading. The reader checks each field on
 * its own, so one bad value leaves the others intact. Both directions must spell the keys alike,
 * or a field would silently come back as its default.
 */
#include "designjson.h"

#include <QFont>
#include <QJsonArray>

#include <cmath>

namespace {

// A type no component kind has: what a record without a readable "type" becomes.
constexpr int noKind = 36;

// Limits are tested on the double before it is converted, because a number such as 1e20 does not
// fit an int. The fallback serves non-numbers and NaN alone: a size of 0 becomes 1, not the
// fallback.
int clampedInt(const QJsonValue &value, int fallback, int low, int high)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // NaN compares false with both limits and would otherwise reach lround().
    if (std::isnan(number))
        return fallback;
    if (number <= low)
        return low;
    if (number >= high)
        return high;
    // Halves round away from zero: 99.5 gives 100 and -2.5 gives -3.
    return int(std::lround(number));
}

} // namespace

namespace DesignJson {

int clampedCoordinate(const QJsonValue &value, int fallback)
{
    return clampedInt(value, fallback, -maxCoordinate, maxCoordinate);
}

int clampedSize(const QJsonValue &value, int fallback)
{
    return clampedInt(value, fallback, 1, maxCoordinate);
}

} // namespace DesignJson

QJsonValue designValueToJson(const QVariant &value)
{
    if (!value.isValid())
        return QJsonValue(QJsonValue::Null);
    if (value.userType() == QMetaType::QFont)
        return value.value<QFont>().toString();
    const QJsonValue converted = QJsonValue::fromVariant(value);
    // QJsonObject::insert() removes the key when it is given an undefined value, so the text takes
    // its place.
    if (converted.isUndefined())
        return value.toString();
    return converted;
}

QJsonObject designComponentToClipboardJson(const ZQ::DesignComponent &component)
{
    QJsonObject properties;
    for (auto it = component.properties.cbegin(); it != component.properties.cend(); ++it)
        properties.insert(it.key(), designValueToJson(it.value()));
    QJsonObject handlers;
    for (auto it = component.eventHandlers.cbegin(); it != component.eventHandlers.cend(); ++it)
        handlers.insert(it.key(), it.value());
    QJsonArray children;
    // Each child brings its own children, so the whole subtree nests in one object.
    for (const ZQ::DesignComponent &child : component.children)
        children.append(designComponentToClipboardJson(child));

    QJsonObject object;
    object.insert(QStringLiteral("id"), component.id);
    object.insert(QStringLiteral("originalName"), component.originalName);
    object.insert(QStringLiteral("type"), component.type);
    object.insert(QStringLiteral("x"), component.x);
    object.insert(QStringLiteral("y"), component.y);
    object.insert(QStringLiteral("width"), component.width);
    object.insert(QStringLiteral("height"), component.height);
    object.insert(QStringLiteral("zOrder"), component.zOrder);
    object.insert(QStringLiteral("selected"), component.selected);
    object.insert(QStringLiteral("locked"), component.locked);
    object.insert(QStringLiteral("properties"), properties);
    object.insert(QStringLiteral("eventHandlers"), handlers);
    object.insert(QStringLiteral("children"), children);
    return object;
}

ZQ::DesignComponent designComponentFromClipboardJson(const QJsonObject &object)
{
    ZQ::DesignComponent component;
    component.id = object.value(QStringLiteral("id")).toString();
    component.originalName = object.value(QStringLiteral("originalName")).toString();
    const QJsonValue type = object.value(QStringLiteral("type"));
    // toInt() returns its default for a fraction or a number beyond int, so 2.5 becomes noKind
    // just as a text does. Other whole numbers pass without a check against the known kinds.
    component.type = type.isDouble() ? type.toInt(noKind) : noKind;
    component.x = DesignJson::clampedCoordinate(object.value(QStringLiteral("x")), 0);
    component.y = DesignJson::clampedCoordinate(object.value(QStringLiteral("y")), 0);
    component.width = DesignJson::clampedSize(object.value(QStringLiteral("width")), 100);
    component.height = DesignJson::clampedSize(object.value(QStringLiteral("height")), 30);
    const QJsonValue z = object.value(QStringLiteral("zOrder"));
    // Neither rounded nor clamped, unlike the position: 2.5 gives 0, while 40000 is kept.
    component.zOrder = z.isDouble() ? z.toInt() : 0;
    component.selected = object.value(QStringLiteral("selected")).toBool(false);
    component.locked = object.value(QStringLiteral("locked")).toBool(false);

    const QJsonObject properties = object.value(QStringLiteral("properties")).toObject();
    // Values return as JSON's own kinds, so a font written as text arrives here as a string.
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        component.properties.insert(it.key(), it.value().toVariant());
    const QJsonObject handlers = object.value(QStringLiteral("eventHandlers")).toObject();
    for (auto it = handlers.constBegin(); it != handlers.constEnd(); ++it)
        component.eventHandlers.insert(it.key(), it.value().toString());
    const QJsonArray children = object.value(QStringLiteral("children")).toArray();
    for (const QJsonValue &child : children) {
        if (child.isObject())
            component.children.append(designComponentFromClipboardJson(child.toObject()));
    }
    return component;
}
