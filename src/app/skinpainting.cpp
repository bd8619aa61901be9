#include "skinpainting.h"

#include <QPainter>

namespace ZQ {

QLinearGradient skinGradient(const QColor &start, const QColor &end, bool horizontal,
                             const QSize &size)
{
    QLinearGradient gradient(0, 0, horizontal ? size.width() : 0, horizontal ? 0 : size.height());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

void drawCoveringPixmap(QPainter &painter, const QRect &target, const QPixmap &image,
                        QPixmap *scaled)
{
    const QSize cover = image.size().scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    if (scaled->size() != cover)
        *scaled
            = image.scaled(target.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect source((scaled->width() - target.width()) / 2,
                       (scaled->height() - target.height()) / 2, target.width(), target.height());
    painter.drawPixmap(target, *scaled, source);
}

} // namespace ZQ
