/*
 * Chooses a pixel size for menu icons and draws a source picture onto a square of that size.
 */
#include "menubitmap.h"

#include <QPainter>

int menuBitmapSide(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 0)
        return 24;
    // Ratio 1 gives 16, raised to 20; 1.5 rounds to 2 and gives 32; 3 gives 48, cut to 32.
    return qBound(20, 16 * qMax(1, qRound(devicePixelRatio)), 32);
}

QImage menuBitmapImage(const QImage &source, int side, const QColor &background)
{
    if (source.isNull() || side <= 0)
        return QImage();
    const QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                              .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas(side, side, QImage::Format_RGB32);
    QColor opaque = background;
    opaque.setAlpha(255);
    canvas.fill(opaque);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At side 24, a 48 x 24 source becomes 24 x 12 and starts at y = 6.
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    painter.end();
    return canvas;
}
