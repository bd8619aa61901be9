#include "previewvalues.h"

namespace ZQDesigner {

QVariant value(const PropertyBag &bag, const QString &key, const QVariant &fallback)
{
    const auto it = bag.constFind(key);
    return it == bag.cend() ? fallback : it.value();
}

QString text(const PropertyBag &bag, const QString &key, const QString &fallback)
{
    const auto it = bag.constFind(key);
    return it == bag.cend() ? fallback : it.value().toString();
}

int integer(const PropertyBag &bag, const QString &key, int fallback)
{
    const auto it = bag.constFind(key);
    return it == bag.cend() ? fallback : it.value().toInt();
}

bool boolean(const PropertyBag &bag, const QString &key, bool fallback)
{
    const auto it = bag.constFind(key);
    return it == bag.cend() ? fallback : it.value().toBool();
}

int fontPointSize(int size)
{
    return qBound(1, size, 256);
}

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style)
{
    return QPen(QBrush(colour), width, style, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace ZQDesigner
