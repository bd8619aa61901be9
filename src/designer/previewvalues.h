#pragma once

// How the designers' previews read an item's property bag: each reads every property at paint
// time with a fallback of its own (used only when the key is absent; a present value converts
// whatever it holds), and a bad value never fails.

#include <QColor>
#include <QMap>
#include <QPen>
#include <QString>
#include <QVariant>

namespace ZQDesigner {

using PropertyBag = QMap<QString, QVariant>;

// The entry, or the fallback when the key is absent.
QVariant value(const PropertyBag &bag, const QString &key, const QVariant &fallback = QVariant());
QString text(const PropertyBag &bag, const QString &key, const QString &fallback = QString());
int integer(const PropertyBag &bag, const QString &key, int fallback = 0);
bool boolean(const PropertyBag &bag, const QString &key, bool fallback = false);

// A point size a font accepts: 1 to 256 (a design may hold 0, a negative or a huge size).
int fontPointSize(int size);

// A pen as the previews draw with: square-capped, bevel-joined.
QPen pen(const QColor &colour, qreal width = 1, Qt::PenStyle style = Qt::SolidLine);

} // namespace ZQDesigner
