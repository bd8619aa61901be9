/*
 * Turns loosely typed properties into colours and fonts, and draws the frames, body text and veil
 * built on them. Readers replace absent or unusable entries with the caller's fallback, so the
 * drawing functions need no error path. The drawing functions change the painter's pen, brush or
 * font without restoring them; only fillRect puts back the hint it switches.
 */
#include "previewstyle.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace LegacyPreview {

bool onWholePixels(const QPainter *painter, const QRectF &r)
{
    // Transform types are ordered, so anything above a translation (scaling, rotation, shear) is
    // refused. A rectangle 120 wide at 0, moved by 10.5, has edges at 10.5 and 130.5 and fails.
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxTranslate)
        return false;
    const QRectF device = r.translated(t.dx(), t.dy());
    const auto whole = [](qreal v) { return v == std::floor(v); };
    return whole(device.left()) && whole(device.top()) && whole(device.right())
        && whole(device.bottom());
}

void fillRect(QPainter *painter, const QRectF &r, const QBrush &brush)
{
    const bool solid = brush.style() == Qt::SolidPattern
        && painter->testRenderHint(QPainter::Antialiasing) && onWholePixels(painter, r);
    if (!solid) {
        painter->fillRect(r, brush);
        return;
    }
    // This path is taken only with antialiasing on, so setting it back to true restores the
    // caller's state.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(r, brush);
    painter->setRenderHint(QPainter::Antialiasing, true);
}

QColor toColour(const QVariant &value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.userType() == QMetaType::QString) {
        const QString name = value.toString();
        if (QColor::isValidColor(name))
            return QColor(name);
    }
    // Other types, numbers included, and unknown names end as an invalid colour, which colour()
    // swaps for its fallback.
    return QColor();
}

QColor colour(const Bag &bag, const QString &key, const QColor &fallback)
{
    const auto it = bag.constFind(key);
    if (it == bag.cend())
        return fallback;
    const QColor c = toColour(it.value());
    return c.isValid() ? c : fallback;
}

QColor textColour(const Bag &bag, bool readableOnLight)
{
    // Lightness runs from 0 to 255: #D0D0D0 has 208 and turns black, while pure yellow has about
    // 127 and stays.
    QColor c = colour(bag, QStringLiteral("foreColor"), Qt::black);
    if (readableOnLight && c.lightness() > 200)
        c = Qt::black;
    return c;
}

QFont fontFromProperties(const Bag &bag, const QString &family, int size, bool bold)
{
    // Fallbacks are resolved before the key is built, so an absent entry and one that spells out
    // the fallback share a cached font.
    const QString name = text(bag, QStringLiteral("fontName"), family);
    const int points = fontPointSize(integer(bag, QStringLiteral("fontSize"), size));
    const bool heavy = boolean(bag, QStringLiteral("fontBold"), bold);
    // Copies of one font share its resolved font engine; a font built anew looks its engine up
    // again, on every paint of every component. Previews paint on the GUI thread only.
    static QHash<QString, QFont> fonts;
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(points).arg(heavy ? 1 : 0);
    const auto found = fonts.constFind(key);
    if (found != fonts.constEnd())
        return *found;
    // Bounds the cache while many names or sizes are tried; dropped fonts are simply built again
    // when next asked for.
    if (fonts.size() >= 64)
        fonts.clear();
    QFont font(name, points);
    font.setBold(heavy);
    fonts.insert(key, font);
    return font;
}

QFont adjustedFont(const QFont &base, const Bag &bag, const QString &family, int size, bool bold)
{
    // Starting from the base keeps its other attributes, such as italic or underline.
    QFont font = base;
    font.setFamily(text(bag, QStringLiteral("fontName"), family));
    font.setPointSize(fontPointSize(integer(bag, QStringLiteral("fontSize"), size)));
    font.setBold(boolean(bag, QStringLiteral("fontBold"), bold));
    return font;
}

namespace {

void drawBevel(QPainter *painter, const QRectF &r, const QColor &topLeft, const QColor &bottomRight)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // The lines end at w - 1 and h - 1 to stay inside R: 120 by 24 at the origin gives 119 and 23.
    // The second colour is drawn last and so wins the two corners where the colours meet.
    painter->setPen(pen(topLeft));
    painter->drawLine(QPointF(x, y), QPointF(x + w - 1, y));
    painter->drawLine(QPointF(x, y), QPointF(x, y + h - 1));
    painter->setPen(pen(bottomRight));
    painter->drawLine(QPointF(x, y + h - 1), QPointF(x + w - 1, y + h - 1));
    painter->drawLine(QPointF(x + w - 1, y), QPointF(x + w - 1, y + h - 1));
}

} // namespace

void drawSunkenFrame(QPainter *painter, const QRectF &r)
{
    drawBevel(painter, r, QColor(128, 128, 128), Qt::white);
}

void drawRaisedFrame(QPainter *painter, const QRectF &r)
{
    drawBevel(painter, r, Qt::white, QColor(128, 128, 128));
}

void drawSingleLineFrame(QPainter *painter, const QRectF &r)
{
    painter->setPen(pen(QColor(180, 180, 180)));
    // A brush left by earlier drawing would otherwise fill the frame and cover what lies inside.
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(outline(r), 3, 3);
}

void drawEditFrame(QPainter *painter, const QRectF &r, const Bag &bag)
{
    // An absent style means sunken, but a style other than the two below draws no frame at all.
    const QString style = text(bag, QStringLiteral("borderStyle"), QStringLiteral("3D凹陷"));
    if (style == QStringLiteral("3D凹陷"))
        drawSunkenFrame(painter, r);
    else if (style == QStringLiteral("单线"))
        drawSingleLineFrame(painter, r);
}

void drawBodyText(QPainter *painter, const QRectF &r, const Bag &bag)
{
    painter->setPen(pen(textColour(bag)));
    painter->setFont(adjustedFont(painter->font(), bag, QStringLiteral("微软雅黑"), 9, false));
    painter->drawText(adjusted(r, 4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      text(bag, QStringLiteral("text")));
}

void drawDisabledVeil(QPainter *painter, const QRectF &r, const Bag &bag)
{
    // An absent entry counts as enabled. The veil is translucent (alpha 80 of 255) and tints only
    // what is already painted, so it has to come after the control's content.
    if (!boolean(bag, QStringLiteral("enabled"), true))
        fillRect(painter, r, QColor(128, 128, 128, 80));
}

} // namespace LegacyPreview
