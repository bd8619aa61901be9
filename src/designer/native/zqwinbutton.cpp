/*
 * Paints the designer's picture of a native push button. Each paint reads the property bag and the
 * pressed and hover states, then works from back to front: the colour behind rounded corners, the
 * face, its edge, the default ring and the text. The corner radius picks between two ways of
 * drawing the body: below 1 a plain rectangle with a bevel, otherwise one rounded path that serves
 * for fill, edge and ring.
 */
#include "zqwinbutton.h"

#include "zqwinpreviewstyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace ZQWinPreview;

namespace {

QColor grey(int n)
{
    return QColor(n, n, n);
}

// The Win32 bevel of a square button: light at the top and left, dark at the right and bottom,
// the other way round when sunken.
void drawBevel(QPainter *painter, const QRectF &r, bool sunken)
{
    // The lines run on the last pixel inside the rectangle: a width of 100 from x = 0 puts the
    // right edge at 99.
    const qreal right = r.x() + r.width() - 1, bottom = r.y() + r.height() - 1;
    QPen light = pen(grey(sunken ? 90 : 255));
    QPen dark = pen(grey(sunken ? 245 : 100));
    // A cosmetic pen keeps its width when the view is zoomed.
    light.setCosmetic(true);
    dark.setCosmetic(true);
    painter->setPen(light);
    painter->drawLine(QPointF(r.x(), bottom), QPointF(r.x(), r.y()));
    painter->drawLine(QPointF(r.x(), r.y()), QPointF(right, r.y()));
    painter->setPen(dark);
    painter->drawLine(QPointF(right, r.y()), QPointF(right, bottom));
    // Stops one pixel early, so the bottom left corner keeps the colour of the left edge.
    painter->drawLine(QPointF(right, bottom), QPointF(r.x() + 1, bottom));
}

} // namespace

ZQWinButton::ZQWinButton()
    : ZQWinComponentWidget(ZQWinControlType::Button)
{
    // The size stands here and again in the bag below; the two have to agree.
    resize(100, 32);
    auto &b = bag();
    b.insert(QStringLiteral("text"), QStringLiteral("按钮"));
    b.insert(QStringLiteral("width"), 100);
    b.insert(QStringLiteral("height"), 32);
    b.insert(QStringLiteral("cornerRadius"), 0);
    b.insert(QStringLiteral("backColor"), QStringLiteral("#C0C0C0"));
    b.insert(QStringLiteral("foreColor"), QStringLiteral("#000000"));
    b.insert(QStringLiteral("textAlign"), QStringLiteral("居中"));
}

QColor ZQWinButton::cornerBackground() const
{
    // The first widget among the ancestors decides, and the walk ends there. If it is no
    // ZQWinComponentWidget or has no "backColor", the result is the dark #202020; a text that
    // names no colour, or no widget ancestor at all, gives the grey 192.
    for (QGraphicsItem *item = parentItem(); item; item = item->parentItem()) {
        if (!item->isWidget())
            continue;
        const auto *window = qobject_cast<ZQWinComponentWidget *>(item->toGraphicsObject());
        const QString back = window
            ? window->getProperty(QStringLiteral("backColor")).toString().trimmed()
            : QString();
        if (back.isEmpty())
            return QColor(0x20, 0x20, 0x20);
        return QColor::isValidColor(back) ? QColor(back) : QColor(192, 192, 192);
    }
    return QColor(192, 192, 192);
}

void ZQWinButton::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const QString caption = text(b, QStringLiteral("text"), QStringLiteral("按钮"));
    // The fallback of 4 is for a bag without the key; a new button stores 0 and is square. Out of
    // range values are pulled in, so -3 becomes 0 and 200 becomes 64.
    const int radius = qBound(0, integer(b, QStringLiteral("cornerRadius"), 4), 64);
    const bool pressed = isPressed();
    const bool isDefault = boolean(b, QStringLiteral("isDefault"));

    // The rounded path leaves the corners unpainted, so they get the colour behind the button
    // first.
    if (radius >= 1)
        painter->fillRect(QRectF(0, 0, w, h), cornerBackground());

    // The invalid fallback marks a missing or unusable colour, which then gets fixed greys for the
    // three states instead of shades of its own.
    const QColor back = validColour(b, QStringLiteral("backColor"), QColor());
    QColor face;
    if (!back.isValid())
        face = grey(pressed ? 0xA0 : isHovered() ? 0xD2 : 0xC0);
    else
        face = pressed ? back.darker(115) : isHovered() ? back.lighter(108) : back;
    if (pressed)
        face = scaledColour(face, 85);

    // The half pixel puts the one-pixel edge on pixel centres: at a width of 100 the path runs
    // from 0.5 to 99.5 and its edge stays inside the item.
    const QRectF body = radius >= 1 ? QRectF(0.5, 0.5, w - 1, h - 1) : QRectF(0, 0, w, h);
    QBrush fill(face);
    if (!pressed) {
        QLinearGradient gradient(body.topLeft(), body.bottomLeft());
        gradient.setColorAt(0, face.lighter(108));
        gradient.setColorAt(0.55, face);
        gradient.setColorAt(1, face.darker(112));
        fill = QBrush(gradient);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    if (radius < 1) {
        painter->drawRect(body);
        drawBevel(painter, body, pressed);
        if (isDefault) {
            painter->setPen(pen(QColor(0, 120, 215)));
            // The face's brush is still set; without this the ring's rectangle would be filled and
            // cover the face.
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(3, 3, w - 6, h - 6));
        }
    } else {
        QPainterPath path;
        path.addRoundedRect(body, radius, radius);
        painter->drawPath(path);
        painter->setPen(pen(scaledColour(face, 72)));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        if (isDefault) {
            painter->setPen(pen(QColor(0, 120, 215), 1.5));
            painter->drawPath(path);
        }
    }

    QFont font = controlFont(b);
    font.setBold(boolean(b, QStringLiteral("fontBold")));
    font.setItalic(boolean(b, QStringLiteral("fontItalic")));
    painter->setFont(font);
    const QColor textColour = validColour(b, QStringLiteral("foreColor"), Qt::black);
    painter->setPen(textColour);

    // The text moves one pixel right and down while the button is pressed.
    const QRectF area = pressed ? QRectF(1, 1, w, h) : QRectF(0, 0, w, h);
    const QString align = text(b, QStringLiteral("textAlign"), QStringLiteral("居中"));
    const Qt::Alignment horizontal = align == QStringLiteral("左") ? Qt::AlignLeft
        : align == QStringLiteral("右")                            ? Qt::AlignRight
                                                                   : Qt::AlignHCenter;
    const QString note = text(b, QStringLiteral("note"));
    // The two-line layout needs both the command-link type and a note; otherwise the caption has
    // the whole area.
    if (text(b, QStringLiteral("buttonType"), QStringLiteral("普通")) != QStringLiteral("命令链接")
        || note.isEmpty()) {
        painter->drawText(area, int(horizontal | Qt::AlignVCenter), caption);
        return;
    }
    const qreal x = area.x(), y = area.y(), aw = area.width(), ah = area.height();
    // The two boxes overlap: at a height of 50 the caption is centred in 0 to 31 and the note
    // starts at 21.
    painter->drawText(QRectF(x, y, aw, 0.62 * ah), int(horizontal | Qt::AlignVCenter), caption);
    QFont noteFont = font;
    // Two points below the caption but at least 8. A font sized in pixels reports -1 and so gets 8
    // as well.
    noteFont.setPointSize(qMax(font.pointSize() - 2, 8));
    noteFont.setBold(false);
    painter->setFont(noteFont);
    painter->setPen(textColour.darker(115));
    painter->drawText(QRectF(x, y + 0.42 * ah, aw, 0.58 * ah), int(horizontal | Qt::AlignTop),
                      note);
}
