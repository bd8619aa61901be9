#include "picturedrawing.h"

#include <QCache>
#include <QPainter>

namespace ZQDesigner {

namespace {

// The picture scaled smoothly to a size: every repaint of a picture box (each step of a drag
// over it) would otherwise scale the whole picture again. Keyed by the picture's cache key,
// which the picture loader's cache keeps while the file is unchanged; GUI thread only.
QImage scaledPicture(const QImage &image, const QSize &size, Qt::AspectRatioMode aspect)
{
    static QCache<QString, QImage> cache(16 * 1024 * 1024); // cost: bytes
    const QString key = QStringLiteral("%1:%2x%3:%4")
                            .arg(image.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(aspect));
    if (const QImage *hit = cache.object(key))
        return *hit;
    const QImage scaled = image.scaled(size, aspect, Qt::SmoothTransformation);
    const qsizetype bytes = scaled.sizeInBytes();
    if (bytes <= cache.maxCost())
        cache.insert(key, new QImage(scaled), int(bytes));
    return scaled;
}

} // namespace

void drawPictureByMode(QPainter *painter, const QImage &image, const QRect &box,
                       const QString &mode)
{
    if (image.isNull() || box.isEmpty())
        return;
    const QPoint centre((2 * box.left() + box.width() - 1) / 2,
                        (2 * box.top() + box.height() - 1) / 2);
    if (mode == QStringLiteral("拉伸")) {
        painter->drawImage(box, scaledPicture(image, box.size(), Qt::IgnoreAspectRatio));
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
        const QImage fitted = scaledPicture(image, box.size(), Qt::KeepAspectRatio);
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
