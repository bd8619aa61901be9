#include "palettedrag.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ZQDesigner {

void execPaletteDrag(QWidget *source, QMimeData *data, const QString &label,
                     const PaletteDragLook &look)
{
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    QPixmap picture(look.size);
    picture.fill(look.fill);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.setFont(look.font);
        painter.drawText(picture.rect(), Qt::AlignCenter, label);
    }
    drag->setPixmap(picture);
    drag->setHotSpot(look.hotSpot);
    drag->exec(Qt::CopyAction);
}

} // namespace ZQDesigner
