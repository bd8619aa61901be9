#pragma once

// The drag that a designer's palette starts from one of its entries: the data the canvas takes
// on drop, a small tag with the entry's label under the pointer, a copy action.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

class QMimeData;
class QWidget;

namespace ZQDesigner {

// The tag under the pointer: by default a dark 100 × 30 tag in the application's font, the
// pointer at its top-left corner.
struct PaletteDragLook
{
    QSize size {100, 30};
    QColor fill {60, 60, 60, 200};
    QFont font;
    QPoint hotSpot {0, 0};
};

// Runs the drag from source and returns when it ends; the drag takes ownership of data.
void execPaletteDrag(QWidget *source, QMimeData *data, const QString &label,
                     const PaletteDragLook &look = PaletteDragLook());

} // namespace ZQDesigner
