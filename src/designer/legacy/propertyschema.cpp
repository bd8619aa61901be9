/*
 * Turns the JSON resource behind the legacy panel into lists of property rows. The resource is
 * read on first use and kept as one shared, constant Schema. Each request then picks a list by the
 * component kind's number and builds every row in two layers: the standard entry for its key, then
 * the fields the row gives itself.
 */
#include "propertyschema.h"

#include "designerresources.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The file's four sections. Rows hold only keys into tooltips and descriptions, so several rows
// can share one text.
struct Schema
{
    QJsonObject standard;
    QJsonObject lists;
    QJsonObject tooltips;
    QJsonObject descriptions;
};

const Schema &schema()
{
    // A function-local static is filled once, on the first call. A failed open is kept as well:
    // the empty schema then stays until the program ends.
    static const Schema loaded = [] {
        ZQDesigner::initDesignerResources();
        QFile file(QStringLiteral(":/designer/legacyproperties.json"));
        Schema s;
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("legacy property schema missing from the resources");
            return s;
        }
        // Text that does not parse gives an empty object, and with it four empty sections.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        s.standard = root.value(QStringLiteral("standard")).toObject();
        s.lists = root.value(QStringLiteral("lists")).toObject();
        s.tooltips = root.value(QStringLiteral("tooltips")).toObject();
        s.descriptions = root.value(QStringLiteral("descriptions")).toObject();
        return s;
    }();
    return loaded;
}

// Maps a JSON value to the variant an editor starts with; null or an array gives an invalid
// variant.
QVariant defaultOf(const QJsonValue &value)
{
    // An object means a colour: {"rgb": [255, 0, 0]} becomes red. A component absent from the
    // array counts as 0.
    if (value.isObject()) {
        const QJsonArray rgb = value.toObject().value(QStringLiteral("rgb")).toArray();
        return QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
    }
    // JSON has one number type, and toInt gives 0 for a fraction, so numeric defaults have to be
    // whole numbers.
    if (value.isDouble())
        return value.toInt();
    if (value.isBool())
        return value.toBool();
    if (value.isString())
        return value.toString();
    return QVariant();
}

// The fields a row object gives, over what the definition holds already.
void apply(const QJsonObject &row, const Schema &s, PropertyDefinition *d)
{
    // Presence decides here, not the value, so a row can also override the standard entry with an
    // empty label.
    if (row.contains(QStringLiteral("label")))
        d->displayName = row.value(QStringLiteral("label")).toString();
    if (row.contains(QStringLiteral("type")))
        d->type = row.value(QStringLiteral("type")).toInt();
    if (row.contains(QStringLiteral("default")))
        d->defaultValue = defaultOf(row.value(QStringLiteral("default")));
    // Has to come before min and max: with standard bounds 0 to 100, a row with noRange and min 1
    // ends up with a minimum of 1 and no maximum.
    if (row.value(QStringLiteral("noRange")).toBool()) {
        d->minValue = QVariant();
        d->maxValue = QVariant();
    }
    if (row.contains(QStringLiteral("min")))
        d->minValue = row.value(QStringLiteral("min")).toInt();
    if (row.contains(QStringLiteral("max")))
        d->maxValue = row.value(QStringLiteral("max")).toInt();
    if (row.contains(QStringLiteral("options"))) {
        // A row's options replace the standard ones instead of extending them.
        d->options.clear();
        for (const QJsonValue &option : row.value(QStringLiteral("options")).toArray())
            d->options.append(option.toString());
    }
    // The row names an entry of the tooltips section; an unknown name leaves an empty text.
    if (row.contains(QStringLiteral("tooltip")))
        d->tooltip = s.tooltips.value(row.value(QStringLiteral("tooltip")).toString()).toString();
    if (row.contains(QStringLiteral("description")))
        d->description
            = s.descriptions.value(row.value(QStringLiteral("description")).toString()).toString();
    if (row.contains(QStringLiteral("readOnly")))
        d->readOnly = row.value(QStringLiteral("readOnly")).toBool();
}

} // namespace

QList<PropertyDefinition> ZQDesigner::legacyPropertyDefinitions(ZQ::ComponentType componentType)
{
    const Schema &s = schema();
    // Lists are filed under the enumerator's number in decimal, so renumbering ComponentType would
    // need the same change in the JSON.
    QJsonArray rows = s.lists.value(QString::number(int(componentType))).toArray();
    if (rows.isEmpty())
        rows = s.lists.value(QStringLiteral("generic")).toArray();
    QList<PropertyDefinition> definitions;
    definitions.reserve(rows.size());
    for (const QJsonValue &value : qAsConst(rows)) {
        const QJsonObject row = value.toObject();
        PropertyDefinition d;
        d.name = row.value(QStringLiteral("key")).toString();
        // The standard entry goes first so that the row's own fields win. A key with no standard
        // entry applies an empty object, which changes nothing.
        apply(s.standard.value(d.name).toObject(), s, &d);
        apply(row, s, &d);
        definitions.append(d);
    }
    return definitions;
}
