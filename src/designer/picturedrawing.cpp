#include "picturedrawing.h"

#include <QPainter>

namespace ZQDesigner {

void drawPictureByMode(QPainter *painter, const QImage &image, const QRect &box,
                       const QString &mode)
{
    if (image.isNull() || box.isEmpty())
        return;
    const QPoint centre((2 * box.left() + box.width() - 1) / 2,
                        (2 * box.top() + box.height() - 1) / 2);
    if (mode == QStringLiteral("拉伸")) {
        painter->drawImage(
            box, image.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else if (mode == QStringLiteral("平铺")) {
        painter->save();
        painter->setClipRect(box);
        for (int y = box.top(); y < box.top() + box.height() - 1; y += image.height()) {
            for (int x = box.left(); x < box.left() + box.width() - 1; x += image.width())
                painter->drawImage(QPoint(x, y), image);
        }
        painter->restore();
    } else if (mode == QStringLiteral("居中")) {
        painter->save();
        painter->setClipRect(box);
        painter->drawImage(centre - QPoint(image.width() / 2, image.height() / 2), image);
        painter->restore();
    } else {
        const QImage fitted
            = image.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(centre - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
    }
}

void drawPictureBorder(QPainter *painter, const QRectF &rect, int width, const QString &colourText,
                       const QColor &unnamedColour)
{
    const int border = qMin(width, 32);
    if (border <= 0)
        return;
    const QString name = colourText.trimmed();
    QColor colour(0x50, 0x50, 0x58);
    if (!name.isEmpty())
        colour = QColor::isValidColor(name) ? QColor(name) : unnamedColour;
    painter->setPen(QPen(QBrush(colour), border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    const qreal half = border / 2.0;
    painter->drawRect(rect.adjusted(half, half, -half, -half));
}

} // namespace ZQDesigner
