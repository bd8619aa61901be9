/*
 * Paints a label from its property bag in a fixed order: background, border, then text with its
 * effects. The constructor fills the bag with defaults, and paintContent() reads it anew on each
 * paint, so it keeps no copy of the settings itself. The text style is worked out from the same
 * bag and handed to the text layer, which draws last and so stays on top.
 */
#include "labelcomponent.h"

#include "designerpictures.h"
#include "labelgradients.h"
#include "previewstyle.h"
#include "windowcomponent.h"

#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>

using namespace LegacyPreview;

namespace {

// An invalid colour and a fully transparent one both count as not set; an alpha of 1 is already
// shown.
bool isShown(const QColor &c)
{
    return c.isValid() && c.alpha() > 0;
}

Qt::PenStyle borderPenStyle(const QString &style)
{
    if (style == QStringLiteral("虚线"))
        return Qt::DashLine;
    if (style == QStringLiteral("点线"))
        return Qt::DotLine;
    if (style == QStringLiteral("点虚线"))
        return Qt::DashDotLine;
    return Qt::SolidLine; // "3D凹陷", "3D凸起" and every other text
}

} // namespace

LabelComponent::LabelComponent()
    : ComponentWidget(ZQ::Label)
{
    // Called from this constructor because a virtual call made while the base is being built would
    // not reach this override.
    initDefaultProperties();
}

void LabelComponent::initDefaultProperties()
{
    // The base defaults go in first, so the label's own values win wherever a key occurs in both.
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), QStringLiteral("标签"));
    bag().insert(QStringLiteral("textAlign"), QStringLiteral("左对齐"));
    bag().insert(QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    resize(80, 25);
}

void LabelComponent::fillBackground(QPainter *painter, const QRectF &rect,
                                    const QColor &colour) const
{
    // A partly transparent colour counts as shown and is painted by itself, without looking up the
    // window's colour.
    if (isShown(colour)) {
        fillRect(painter, rect, colour);
        return;
    }
    // This grey remains when the label has no scene or no window lies below its centre.
    QColor fill(240, 240, 240);
    if (QGraphicsScene *s = scene()) {
        // The topmost window component below the label that covers the rectangle's centre.
        const QPointF centre = mapToScene(rect.center());
        const ComponentWidget *below = nullptr;
        qreal belowZ = -1e10;
        const auto candidates
            = s->items(centre, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
        // Keeps the highest window strictly below the label. With windows at z 1, 3 and 7 and the
        // label at 5, the one at 3 wins; among equals the first one listed stays.
        for (QGraphicsItem *item : candidates) {
            const auto *component = qobject_cast<const ComponentWidget *>(item->toGraphicsObject());
            if (!component || component->componentType() != ZQ::Window
                || component->zValue() >= zValue() || component->zValue() <= belowZ
                || !component->sceneBoundingRect().contains(centre))
                continue;
            below = component;
            belowZ = component->zValue();
        }
        if (below)
            fill = WindowComponent::shownBackColor(below->getProperty(QStringLiteral("backColor")));
    }
    fillRect(painter, rect, fill);
}

void LabelComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();

    QColor start = toColour(value(p, QStringLiteral("backColor")));
    QColor end = toColour(value(p, QStringLiteral("backColor2")));
    const QString presetName = text(p, QStringLiteral("gradientPreset"), QStringLiteral("无"));
    bool vertical;
    ZQ::LabelGradient preset;
    // A known preset overrides both colours and the direction. An unknown name other than "无"
    // leaves the colours from the properties and sets the direction through its text alone.
    if (ZQ::labelGradientPreset(presetName, &preset)) {
        start = QColor::fromRgb(QRgb(0xFF000000u | preset.start));
        end = QColor::fromRgb(QRgb(0xFF000000u | preset.end));
        vertical = preset.vertical;
    } else if (presetName != QStringLiteral("无")) {
        vertical = presetName.contains(QStringLiteral("垂直"));
    } else {
        vertical = text(p, QStringLiteral("gradientDirection"), QStringLiteral("水平"))
            == QStringLiteral("垂直");
    }

    const QString imagePath = text(p, QStringLiteral("backImage"));
    if (!imagePath.isEmpty()) {
        // The fill goes first: it shows through clear parts of the picture, and is all that
        // remains if the picture cannot be loaded.
        fillBackground(painter, r, start);
        const QImage image = ZQDesigner::loadPicture(imagePath);
        if (!image.isNull()) {
            const QRect box = r.toRect();
            painter->drawImage(
                box, image.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    } else if (isShown(end)) {
        // The end colour alone selects this branch, so the start colour may be missing and then
        // becomes white.
        QLinearGradient gradient(QPointF(x, y), vertical ? QPointF(x, y + h) : QPointF(x + w, y));
        gradient.setColorAt(0, isShown(start) ? start : QColor(Qt::white));
        gradient.setColorAt(1, end);
        fillRect(painter, r, gradient);
    } else if (isShown(start)) {
        fillRect(painter, r, start);
    }

    const QString borderStyle = text(p, QStringLiteral("borderStyle"), QStringLiteral("无"));
    if (borderStyle != QStringLiteral("无")) {
        // A width of 0 or less is raised to 1.
        painter->setPen(pen(colour(p, QStringLiteral("borderColor"), QColor(128, 128, 128)),
                            qMax(1, integer(p, QStringLiteral("borderWidth"), 1)),
                            borderPenStyle(borderStyle)));
        painter->setBrush(Qt::NoBrush);
        const int radius = integer(p, QStringLiteral("borderRadius"));
        const QString sides = text(p, QStringLiteral("borderSides"), QStringLiteral("全部"));
        // A rounded outline is drawn whole, so a radius of 1 or more overrides the choice of
        // sides.
        if (radius >= 1) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawRoundedRect(outline(r), radius, radius);
        } else if (sides == QStringLiteral("全部")) {
            painter->drawRect(outline(r));
        } else {
            // A pair matches two of these four tests: "上下" draws the top line here and the bottom
            // line next. A text that matches none draws no line.
            if (sides == QStringLiteral("上") || sides == QStringLiteral("上下"))
                painter->drawLine(QPointF(x, y), QPointF(x + w, y));
            if (sides == QStringLiteral("下") || sides == QStringLiteral("上下"))
                painter->drawLine(QPointF(x, y + h), QPointF(x + w, y + h));
            if (sides == QStringLiteral("左") || sides == QStringLiteral("左右"))
                painter->drawLine(QPointF(x, y), QPointF(x, y + h));
            if (sides == QStringLiteral("右") || sides == QStringLiteral("左右"))
                painter->drawLine(QPointF(x + w, y), QPointF(x + w, y + h));
        }
        // The bevel goes over the line drawn above and takes the whole rectangle, whichever sides
        // were chosen.
        if (borderStyle == QStringLiteral("3D凹陷"))
            drawSunkenFrame(painter, r);
        else if (borderStyle == QStringLiteral("3D凸起"))
            drawRaisedFrame(painter, r);
    }

    const LabelTextStyle style = LabelTextStyle::fromProperties(p, r);
    // With neither picture nor gradient, the text rectangle is filled after the border. Without a
    // visible start colour this is the only background fill, as the chain above drew nothing. In
    // an 80 × 25 rectangle with padding 2 it covers 76 × 21.
    if (!isShown(end) && imagePath.isEmpty())
        fillBackground(painter, style.rect, start);
    m_textLayer.draw(painter, style, r);
}
