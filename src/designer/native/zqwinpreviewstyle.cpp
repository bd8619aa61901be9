/*
 * Turns property bag entries into the colours and the font a preview paints with, and fills
 * one-pixel lines and frames. The two checked colour readers share one helper that returns the
 * fallback for empty or unparsable text, while plainColour skips that check. Lines are filled as
 * rectangles, so the painter's pen plays no part.
 */
#include "zqwinpreviewstyle.h"

#include <QPainter>

namespace ZQWinPreview {

namespace {

QColor namedColour(const QString &name, const QColor &fallback)
{
    return !name.isEmpty() && QColor::isValidColor(name) ? QColor(name) : fallback;
}

} // namespace

QColor plainColour(const Bag &bag, const QString &key, const QString &fallback)
{
    return QColor(text(bag, key, fallback));
}

QColor validColour(const Bag &bag, const QString &key, const QColor &fallback)
{
    return namedColour(text(bag, key), fallback);
}

QColor trimmedColour(const Bag &bag, const QString &key, const QColor &fallback)
{
    return namedColour(text(bag, key).trimmed(), fallback);
}

QFont controlFont(const Bag &bag, int fallbackSize, bool hinted)
{
    QFont font(text(bag, QStringLiteral("fontName"), QStringLiteral("Microsoft YaHei UI")));
    font.setPointSize(
        ZQDesigner::fontPointSize(integer(bag, QStringLiteral("fontSize"), fallbackSize)));
    if (hinted)
        font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QColor scaledColour(const QColor &colour, int percent)
{
    return QColor(colour.red() * percent / 100, colour.green() * percent / 100,
                  colour.blue() * percent / 100, 255);
}

void hairline(QPainter *painter, const QPointF &from, const QPointF &to, const QColor &colour)
{
    // Normalising first lets the ends come in either order; (0, 10) to (20, 10) fills 21 by 1 from
    // (-0.5, 9.5).
    const QRectF span = QRectF(from, to).normalized();
    painter->fillRect(span.adjusted(-0.5, -0.5, 0.5, 0.5), colour);
}

void hairRect(QPainter *painter, const QRectF &rect, const QColor &colour)
{
    const QRectF r = rect.normalized();
    const QRectF outer = r.adjusted(-0.5, -0.5, 0.5, 0.5);
    painter->fillRect(QRectF(outer.left(), outer.top(), outer.width(), 1), colour);
    painter->fillRect(QRectF(outer.left(), outer.bottom() - 1, outer.width(), 1), colour);
    // The sides start below the top strip and stop above the bottom one, so a translucent colour
    // is not laid twice on the corners.
    const QRectF sides(outer.left(), outer.top() + 1, outer.width(), outer.height() - 2);
    if (sides.height() <= 0)
        return;
    painter->fillRect(QRectF(sides.left(), sides.top(), 1, sides.height()), colour);
    painter->fillRect(QRectF(sides.right() - 1, sides.top(), 1, sides.height()), colour);
}

} // namespace ZQWinPreview
