#include "palettedrag.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ZQDesigner {

void execPaletteDrag(QWidget *source, QMimeData *data, const QString &label)
{
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    QPixmap picture(100, 30);
    picture.fill(QColor(60, 60, 60, 200));
    {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, label);
    }
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(0, 0));
    drag->exec(Qt::CopyAction);
}

} // namespace ZQDesigner
