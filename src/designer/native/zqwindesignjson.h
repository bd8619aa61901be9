#pragma once

// One item of a native design as JSON: an element of the .zqwin file's "components" and the
// snapshot an undo step rebuilds a removed item from (the same keys). Numbers come from foreign
// files: a number that is not a whole 32-bit integer counts as missing, positions are clamped
// to ±32,767 and sizes to 1 … 32,767.

#include "zqwincontroltype.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>

class ZQWinComponentWidget;

namespace ZQWinDesignJson {

inline constexpr int maxCoordinate = 32767;

// Where "width" and "height" come from: the file takes the "width" and "height" properties when
// both are at least 1, a snapshot always the item's size.
enum SizeSource { PropertySize, ItemSize };

struct Element
{
    bool usable = false; // a type from 0 to 10
    ZQWinControlType type = ZQWinControlType::Window;
    QString id;
    QString originalName;
    QString instanceId;
    QPointF position;
    QSizeF size {100, 30};
    QJsonObject properties;
    QMap<QString, QString> eventHandlers;
    bool hasZ = false;
    double z = 0;
    bool hasLocked = false;
    bool locked = false;
};

// "_zqwin_type" as a whole number; -1 when missing, not whole or negative.
int elementType(const QJsonObject &object);
Element readElement(const QJsonObject &object);
// A new parentless item of the element's kind with its names, instance id, size, properties,
// handlers and lock (not its position or z value, which need it placed); null when the element
// is not usable.
ZQWinComponentWidget *createItem(const Element &element);

QJsonObject elementOf(const ZQWinComponentWidget *comp, SizeSource size);

// One property value as the file writes it: null for an invalid or null value other than a
// text (an empty text stays a text), numbers as numbers (an infinite or NaN one as 0), maps and
// lists as their compact JSON text, a font as its description, anything else as its text.
QJsonValue variantToJsonValue(const QVariant &value);
// qRound, with 0 for an infinite or NaN value.
int roundFinite(double value);

} // namespace ZQWinDesignJson
