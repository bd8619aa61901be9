/*
 * Paints design-time previews of a progress bar and a slider from the values in their property
 * bags. Each constructor fills the bag with defaults, and paintContent reads the bag afresh on
 * every paint, so it keeps no state of its own. Both kinds turn value, min and max into a ratio
 * from 0 to 1 through ratioOf and scale their drawing by it; the slider also gets its tick
 * positions from tickOffsets. Vertical forms grow upwards, so they measure from the bottom edge.
 */
#include "rangecomponents.h"

#include "previewstyle.h"

#include <QPainter>
#include <QVector>

#include <cmath>

using namespace LegacyPreview;

namespace {

// Where value lies between min and max, 0 to 1; with max equal to min, 1 above min, else 0.
qreal ratioOf(int value, int min, int max)
{
    // The 64-bit differences keep bounds such as -2000000000 and 2000000000 from overflowing int.
    // Dividing as floating point lets an empty range give infinity or NaN instead of an integer
    // division by zero.
    const qreal ratio = qreal(qint64(value) - min) / qreal(qint64(max) - min);
    // NaN is 0/0, when value, min and max are all equal. It fails every comparison, so it needs
    // its own test or it would reach the painter.
    if (std::isnan(ratio) || ratio < 0)
        return 0;
    return ratio > 1 ? 1 : ratio;
}

// Offsets of the ticks along a track of `length` from its start: tick i at i × length ×
// frequency / range. A range of millions with frequency 1 would be millions of ticks closer than
// a pixel (and a frozen paint): those are drawn one per pixel, which looks the same.
QVector<qreal> tickOffsets(qint64 count, qreal length, int frequency, qint64 range)
{
    QVector<qreal> offsets;
    if (count <= 0)
        return offsets;
    // Distance between neighbouring ticks: a length of 180, frequency 10 and range 100 give 18
    // pixels. The slider passes a positive count only with a positive range, so the division
    // holds.
    const qreal spacing = length * frequency / qreal(range);
    if (spacing < 1) {
        // Here the count no longer matters: a track of 180 gets 181 offsets, 0 to 180, with both
        // ends included.
        for (int k = 0; k <= int(length); ++k)
            offsets << k;
        return offsets;
    }
    // Each offset is worked out from i instead of by adding up the spacing, so rounding errors do
    // not build up along the track. With range 25 and frequency 10 the ticks stand at 0, 0.4 and
    // 0.8 of the length, and none marks the end.
    for (qint64 i = 0; i < count; ++i)
        offsets << qreal(i) * length * frequency / qreal(range);
    return offsets;
}

} // namespace

// --- progress bar ---

ProgressBarComponent::ProgressBarComponent()
    : ComponentWidget(ZQ::ProgressBar)
{
    // Called from this constructor because a virtual call made while the base class is being
    // constructed would not reach this override.
    initDefaultProperties();
}

void ProgressBarComponent::initDefaultProperties()
{
    // The base's defaults go in first, so the values below win where a key is shared.
    ComponentWidget::initDefaultProperties();
    auto &b = bag();
    b.insert(QStringLiteral("value"), 50);
    b.insert(QStringLiteral("min"), 0);
    b.insert(QStringLiteral("max"), 100);
    b.insert(QStringLiteral("step"), 10);
    // The painter compares these words exactly: "水平" means horizontal and any other orientation is
    // drawn vertically. In the same way, only the style "块状" gives blocks.
    b.insert(QStringLiteral("orientation"), QStringLiteral("水平"));
    b.insert(QStringLiteral("style"), QStringLiteral("连续"));
    b.insert(QStringLiteral("foreColor"), QColor(0x06, 0xB0, 0x25));
    b.insert(QStringLiteral("backColor"), QColor(0xE6, 0xE6, 0xE6));
    b.insert(QStringLiteral("showText"), false);
    b.insert(QStringLiteral("textFormat"), QStringLiteral("%p%"));
    b.insert(QStringLiteral("marquee"), false);
    b.insert(QStringLiteral("marqueeSpeed"), 30);
    resize(200, 20);
}

void ProgressBarComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor fore = toColour(value(p, QStringLiteral("foreColor")));
    const QColor back = toColour(value(p, QStringLiteral("backColor")));
    fillRect(painter, r, back);
    painter->setPen(pen(QColor(0xC8, 0xC8, 0xC8)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(outline(r), 4, 4);

    // Kept unclamped for the text: 150 in a range of 0 to 100 fills the bar and prints 100 for %p
    // but 150 for %v.
    const int v = integer(p, QStringLiteral("value"));
    const int max = integer(p, QStringLiteral("max"));
    const qreal ratio = ratioOf(v, integer(p, QStringLiteral("min")), max);
    // Inset by one pixel on each side so that the fill, drawn later, does not cover the border.
    const QRectF inner(1, 1, r.width() - 2, r.height() - 2);
    const bool horizontal = text(p, QStringLiteral("orientation")) == QStringLiteral("水平");
    const bool blocks = text(p, QStringLiteral("style")) == QStringLiteral("块状");
    if (horizontal && blocks) {
        // Blocks are 8 wide with gaps of 2, and the added 2 allows for the last block needing no
        // gap. An inner width of 198 holds 20 blocks, so a ratio of 0.5 draws 10. Partly reached
        // blocks are left out.
        const int n = int(int((inner.width() + 2) / 10) * ratio);
        for (int k = 0; k < n; ++k)
            fillRect(painter, QRectF(inner.x() + 10 * k, inner.y(), 8, inner.height()), fore);
    } else if (horizontal) {
        const QRectF filled(inner.x(), inner.y(), inner.width() * ratio, inner.height());
        // Two corners of radius 3 need 6 pixels, so a sliver of 4 or less is drawn as a plain
        // rectangle.
        if (filled.width() > 4) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fore);
            painter->drawRoundedRect(filled, 3, 3);
        } else {
            fillRect(painter, filled, fore);
        }
    } else if (blocks) {
        const int n = int(int((inner.height() + 2) / 10) * ratio);
        // Counts from 1 because y grows downwards: block 1 starts 8 pixels above the inner bottom
        // edge and ends exactly on it, and later blocks stack upwards.
        for (int k = 1; k <= n; ++k)
            fillRect(painter,
                     QRectF(inner.x(), inner.y() + inner.height() - 10 * k + 2, inner.width(), 8),
                     fore);
    } else {
        const qreal fh = inner.height() * ratio;
        fillRect(painter, QRectF(inner.x(), inner.y() + inner.height() - fh, inner.width(), fh),
                 fore);
    }

    if (boolean(p, QStringLiteral("showText"))) {
        QString shown = text(p, QStringLiteral("textFormat"));
        // Only the two characters "%p" are replaced, so the default format "%p%" keeps its last
        // sign and shows "50%" at half. The fraction is cut off, not rounded.
        shown.replace(QLatin1String("%p"), QString::number(int(ratio * 100)));
        shown.replace(QLatin1String("%v"), QString::number(v));
        shown.replace(QLatin1String("%m"), QString::number(max));
        painter->setPen(pen(Qt::black));
        painter->drawText(r, Qt::AlignCenter, shown);
    }
}

// --- slider ---

SliderComponent::SliderComponent()
    : ComponentWidget(ZQ::Slider)
{
    initDefaultProperties();
}

void SliderComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    auto &b = bag();
    b.insert(QStringLiteral("value"), 50);
    b.insert(QStringLiteral("min"), 0);
    b.insert(QStringLiteral("max"), 100);
    b.insert(QStringLiteral("step"), 1);
    b.insert(QStringLiteral("largeChange"), 10);
    b.insert(QStringLiteral("orientation"), QStringLiteral("水平"));
    // "无" means no ticks. The other words the painter knows are "上方/左侧" (above or left), "下方/右侧"
    // (below or right) and "两侧" (both sides).
    b.insert(QStringLiteral("tickStyle"), QStringLiteral("无"));
    b.insert(QStringLiteral("tickFrequency"), 10);
    b.insert(QStringLiteral("showValue"), false);
    b.insert(QStringLiteral("inverted"), false);
    b.insert(QStringLiteral("tracking"), true);
    resize(200, 30);
}

void SliderComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    const QString tickStyle = text(p, QStringLiteral("tickStyle"));
    const int frequency = integer(p, QStringLiteral("tickFrequency"));
    const int v = integer(p, QStringLiteral("value"));
    const int min = integer(p, QStringLiteral("min"));
    const int max = integer(p, QStringLiteral("max"));
    // Widened before subtracting for the same reason as in ratioOf. The default range of 100 with
    // frequency 10 gives 11 ticks, since both ends are counted.
    const qint64 range = qint64(max) - min;
    const qreal ratio = ratioOf(v, min, max);
    // "Before" is above a horizontal track or left of a vertical one, and "after" is the opposite
    // side; "两侧" sets both flags.
    const bool before
        = tickStyle == QStringLiteral("上方/左侧") || tickStyle == QStringLiteral("两侧");
    const bool after
        = tickStyle == QStringLiteral("下方/右侧") || tickStyle == QStringLiteral("两侧");
    // Tick positions divide by the range: an empty or reversed range has no ticks.
    const qint64 ticks = tickStyle == QStringLiteral("无") || frequency < 1 || range <= 0
        ? 0
        : range / frequency + 1;
    const QColor track(0xD6, 0xD6, 0xD6), accent(0x00, 0x78, 0xD7);
    // The track and its filled part have no outline. The pen is painter state, so the ticks and
    // the handle each set their own later.
    painter->setPen(Qt::NoPen);

    if (text(p, QStringLiteral("orientation")) == QStringLiteral("水平")) {
        // Margins of 10 leave room for the handle's radius of 8 at both ends. A width of 200 gives
        // a track of 180, and a ratio of 0.5 puts the handle at x = 100.
        const qreal x0 = 10, length = w - 20, cy = h / 2;
        painter->setBrush(track);
        painter->drawRoundedRect(QRectF(x0, cy - 2, length, 4), 2, 2);
        painter->setBrush(accent);
        painter->drawRoundedRect(QRectF(x0, cy - 2, length * ratio, 4), 2, 2);
        painter->setPen(pen(QColor(0x80, 0x80, 0x80)));
        for (const qreal offset : tickOffsets(ticks, length, frequency, range)) {
            const qreal x = offset + x0;
            if (before)
                painter->drawLine(QPointF(x, cy - 8), QPointF(x, cy - 4));
            if (after)
                painter->drawLine(QPointF(x, cy + 4), QPointF(x, cy + 8));
        }
        // The handle is drawn after the track and the ticks so that it lies on top of them.
        const qreal hx = x0 + length * ratio;
        painter->setPen(pen(QColor(0x00, 0x54, 0x99)));
        painter->setBrush(accent);
        painter->drawEllipse(QPointF(hx, cy), 8, 8);
        if (boolean(p, QStringLiteral("showValue"))) {
            painter->setPen(pen(Qt::black));
            painter->drawText(QRectF(hx - 20, cy - 22, 40, 14), Qt::AlignCenter,
                              QString::number(v));
        }
        return;
    }

    // The minimum sits at the bottom: with a height of 200 the track runs from 10 to 190, and a
    // ratio of 0.25 puts the handle at 190 - 45 = 145.
    const qreal y0 = 10, yEnd = h - 10, length = yEnd - y0, cx = w / 2;
    painter->setBrush(track);
    painter->drawRoundedRect(QRectF(cx - 2, y0, 4, length), 2, 2);
    painter->setBrush(accent);
    painter->drawRoundedRect(QRectF(cx - 2, yEnd - length * ratio, 4, length * ratio), 2, 2);
    painter->setPen(pen(QColor(0x80, 0x80, 0x80)));
    for (const qreal offset : tickOffsets(ticks, length, frequency, range)) {
        // Offsets count from the minimum, so here they are taken off the bottom end.
        const qreal y = yEnd - offset;
        if (before)
            painter->drawLine(QPointF(cx - 8, y), QPointF(cx - 4, y));
        if (after)
            painter->drawLine(QPointF(cx + 4, y), QPointF(cx + 8, y));
    }
    const qreal hy = yEnd - length * ratio;
    painter->setPen(pen(QColor(0x00, 0x54, 0x99)));
    painter->setBrush(accent);
    painter->drawEllipse(QPointF(cx, hy), 8, 8);
    if (boolean(p, QStringLiteral("showValue"))) {
        painter->setPen(pen(Qt::black));
        // Starting 12 to the right of the centre line leaves 4 pixels between the number and the
        // handle's edge.
        painter->drawText(QRectF(cx + 12, hy - 7, 30, 14), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(v));
    }
}
