/*
 * Draws a label on the design canvas from its property bag. The constructor fills the bag with
 * defaults, and paintControl reads it anew at each paint, working from back to front: background,
 * border or design outline, shadow, text. gradientOf decides whether the background is a gradient;
 * when it declines, paintControl tries a solid colour and otherwise leaves the background
 * transparent.
 */
#include "zqwinlabel.h"

#include "labelgradients.h"
#include "zqwinpreviewstyle.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace ZQWinPreview;

namespace {

// The result of gradientOf, filled in when that returns true.
struct Gradient
{
    QColor start;
    QColor end;
    bool vertical = false;
};

// The label's gradient: a preset that holds a colour word, else "backColor" to a usable
// "backColor2"; false when the background is not a gradient.
bool gradientOf(const Bag &b, Gradient *gradient)
{
    // The preset wins over the two colours. A preset text in which no gradient is found falls
    // through to them instead of ending the search.
    const QString preset = text(b, QStringLiteral("gradientPreset"));
    if (!preset.isEmpty() && preset != QStringLiteral("无")) {
        ZQ::LabelGradient found;
        // The preset colours get a full alpha byte, which makes them opaque.
        if (ZQ::labelGradientWithin(preset, &found)) {
            *gradient = {QColor::fromRgb(QRgb(0xFF000000u | found.start)),
                         QColor::fromRgb(QRgb(0xFF000000u | found.end)), found.vertical};
            return true;
        }
    }
    const QString back2 = text(b, QStringLiteral("backColor2")).trimmed();
    // The second colour decides: without a usable one there is no gradient, and the caller falls
    // back to "backColor" alone.
    if (back2.isEmpty() || !QColor::isValidColor(back2))
        return false;
    const QString back = text(b, QStringLiteral("backColor")).trimmed();
    QColor start(back);
    // A missing or unreadable first colour becomes dark grey, so a valid "backColor2" is enough
    // for a gradient.
    if (back.isEmpty() || !start.isValid())
        start = QColor(48, 48, 48);
    *gradient = {start, QColor(back2),
                 text(b, QStringLiteral("gradientDirection"), QStringLiteral("水平"))
                     == QStringLiteral("垂直")};
    return true;
}

} // namespace

ZQWinLabel::ZQWinLabel()
    : ZQWinComponentWidget(ZQWinControlType::Label)
{
    resize(80, 24);
    auto &b = bag();
    b.insert(QStringLiteral("text"), QStringLiteral("标签"));
    b.insert(QStringLiteral("width"), 80);
    b.insert(QStringLiteral("height"), 24);
    b.insert(QStringLiteral("foreColor"), QColor(204, 204, 204).name());
    b.insert(QStringLiteral("alignment"), QStringLiteral("左对齐"));
    b.insert(QStringLiteral("borderStyle"), QStringLiteral("无"));
    b.insert(QStringLiteral("borderWidth"), 0);
    b.insert(QStringLiteral("borderRadius"), 0);
    b.insert(QStringLiteral("padding"), 0);
    b.insert(QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    b.insert(QStringLiteral("gradientPreset"), QStringLiteral("无"));
    b.insert(QStringLiteral("gradientDirection"), QStringLiteral("水平"));
    b.insert(QStringLiteral("borderSides"), QStringLiteral("全部"));
    b.insert(QStringLiteral("textShadowOffsetX"), 2);
    b.insert(QStringLiteral("textShadowOffsetY"), 2);
    b.insert(QStringLiteral("textShadowBlur"), 2);
    b.insert(QStringLiteral("textStrokeWidth"), 1);
    b.insert(QStringLiteral("textGlowSize"), 3);
    b.insert(QStringLiteral("text3DDepth"), 2);
}

void ZQWinLabel::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const QString caption = text(b, QStringLiteral("text"), QStringLiteral("标签"));
    const QColor textColour
        = plainColour(b, QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
    const QString alignment = text(b, QStringLiteral("alignment"), QStringLiteral("左对齐"));
    // Negative values count as 0, so a padding of -5 can't widen the text area beyond the item.
    const int padding = qMax(0, integer(b, QStringLiteral("padding")));
    const int borderRadius = qMax(0, integer(b, QStringLiteral("borderRadius")));
    const int borderWidth = qMax(0, integer(b, QStringLiteral("borderWidth")));
    const QColor borderColour = trimmedColour(b, QStringLiteral("borderColor"), QColor());

    // Inset by half a unit so that a line of width 1, centred on this edge, stays inside the item:
    // a width of 80 runs from 0.5 to 79.5.
    const QRectF bodyRect(0.5, 0.5, w - 1, h - 1);
    QPainterPath body;
    if (borderRadius >= 1)
        body.addRoundedRect(bodyRect, borderRadius, borderRadius);
    else
        body.addRect(bodyRect);

    Gradient gradient;
    if (gradientOf(b, &gradient)) {
        const qreal x = bodyRect.x(), y = bodyRect.y(), bw = bodyRect.width(),
                    bh = bodyRect.height();
        // The gradient runs along the middle of the body: on an 80 by 24 label the horizontal one
        // goes from (0.5, 12) to (79.5, 12).
        QLinearGradient fill = gradient.vertical
            ? QLinearGradient(QPointF(x + bw / 2, y), QPointF(x + bw / 2, y + bh))
            : QLinearGradient(QPointF(x, y + bh / 2), QPointF(x + bw, y + bh / 2));
        fill.setColorAt(0, gradient.start);
        fill.setColorAt(1, gradient.end);
        painter->fillPath(body, fill);
    } else {
        const QString back = text(b, QStringLiteral("backColor")).trimmed();
        if (!back.isEmpty() && QColor::isValidColor(back))
            painter->fillPath(body, QColor(back));
    }

    // A border needs both a width and a valid colour. A width of 2 with no colour still gets the
    // dotted outline.
    if (borderWidth > 0 && borderColour.isValid()) {
        painter->setPen(pen(borderColour, borderWidth));
    } else {
        // The design outline, so that an empty label can still be found on the canvas.
        const QColor outline = isComponentSelected() ? QColor(0, 122, 204, 100)
            : isHovered()                            ? QColor(100, 100, 100, 100)
                                                     : QColor(60, 60, 60, 50);
        painter->setPen(pen(outline, 1, Qt::DotLine));
    }
    // Without a brush drawPath strokes the outline and leaves the background just painted
    // uncovered.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(body);

    const QString vertical = text(b, QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    // An unknown vertical value centres the text; an unknown horizontal one below aligns it left.
    Qt::Alignment flags = vertical == QStringLiteral("上") ? Qt::AlignTop
        : vertical == QStringLiteral("下")                 ? Qt::AlignBottom
                                                           : Qt::AlignVCenter;
    flags |= alignment == QStringLiteral("居中") ? Qt::AlignHCenter
        : alignment == QStringLiteral("右对齐")  ? Qt::AlignRight
                                                 : Qt::AlignLeft;

    QFont font = controlFont(b);
    font.setBold(boolean(b, QStringLiteral("fontBold")));
    font.setItalic(boolean(b, QStringLiteral("fontItalic")));
    font.setUnderline(boolean(b, QStringLiteral("fontUnderline")));
    font.setStrikeOut(boolean(b, QStringLiteral("fontStrikeout")));
    painter->setFont(font);

    // The text keeps 4 units from the sides and 2 from top and bottom besides the padding: an 80
    // by 24 label with padding 5 leaves 62 by 10, starting at (9, 7).
    const QRectF area(padding + 4, padding + 2, w - 2 * padding - 8, h - 2 * padding - 4);
    // Wrapped text ends the painting here, so "ellipsis" and "textShadow" have no effect together
    // with "wordWrap".
    if (boolean(b, QStringLiteral("wordWrap"))) {
        painter->setPen(textColour);
        painter->drawText(area, int(flags | Qt::TextWordWrap), caption);
        return;
    }
    // A large padding can make the area's width negative (80 wide with padding 40 gives -8), so
    // the width for eliding is held at 0 or more.
    const QString shown = boolean(b, QStringLiteral("ellipsis"))
        ? QFontMetrics(font).elidedText(caption, Qt::ElideRight, qMax(0, int(area.width())))
        : caption;
    // The shadow is drawn before the text so that the text lies over it, and it uses the same
    // shortened string.
    if (boolean(b, QStringLiteral("textShadow"))) {
        const QPointF offset(integer(b, QStringLiteral("textShadowOffsetX"), 2),
                             integer(b, QStringLiteral("textShadowOffsetY"), 2));
        painter->setPen(trimmedColour(b, QStringLiteral("textShadowColor"), QColor(0, 0, 0, 130)));
        painter->drawText(area.translated(offset), int(flags | Qt::TextSingleLine), shown);
    }
    painter->setPen(textColour);
    painter->drawText(area, int(flags | Qt::TextSingleLine), shown);
}
