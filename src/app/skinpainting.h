#pragma once
// What the title bar, the skin previews and the preset icons paint alike.

#include <QColor>
#include <QLinearGradient>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace ZQ {

// A skin's gradient over an area of size from (0, 0): left to right, or top to bottom.
QLinearGradient skinGradient(const QColor &start, const QColor &end, bool horizontal,
                             const QSize &size);

// Draws image into target scaled to cover it (the aspect ratio kept, the overflow cut evenly
// from both sides). *scaled holds the scaled image between paints and is made again only when
// the target's size asks for another one; a caller giving a new image clears it.
void drawCoveringPixmap(QPainter &painter, const QRect &target, const QPixmap &image,
                        QPixmap *scaled);

} // namespace ZQ
