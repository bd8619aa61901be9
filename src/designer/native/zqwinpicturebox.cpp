/*
 * Draws a picture control from its property bag. The constructor seeds the bag with defaults;
 * paintControl reads it again on each paint and layers the background, then the picture or a text
 * message, then the border. No image is kept in this class between paints.
 */
#include "zqwinpicturebox.h"

#include "designerpictures.h"
#include "picturedrawing.h"
#include "zqwinpreviewstyle.h"

#include <QPainter>

using namespace ZQWinPreview;

ZQWinPictureBox::ZQWinPictureBox()
    : ZQWinComponentWidget(ZQWinControlType::PictureBox)
{
    // The widget's size and the bag's width and height must start out equal, so change all three
    // together.
    resize(120, 120);
    auto &b = bag();
    b.insert(QStringLiteral("width"), 120);
    b.insert(QStringLiteral("height"), 120);
    b.insert(QStringLiteral("imagePath"), QString());
    b.insert(QStringLiteral("imageScaleMode"), QStringLiteral("缩放"));
    b.insert(QStringLiteral("backColor"), QStringLiteral("#00000000"));
    b.insert(QStringLiteral("pictureBorderWidth"), 0);
    b.insert(QStringLiteral("pictureBorderColor"), QStringLiteral("#505058"));
}

void ZQWinPictureBox::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const QRectF r(QPointF(0, 0), size());
    const QColor back = trimmedColour(b, QStringLiteral("backColor"), QColor(0, 0, 0, 0));
    // With zero alpha the fill is skipped, leaving whatever was painted beneath visible.
    if (back.alpha() > 0)
        painter->fillRect(r, back);

    // Trimming makes a path of only spaces count as unset, giving the hint instead of the load
    // error.
    const QString path = text(b, QStringLiteral("imagePath")).trimmed();
    QFont font(QStringLiteral("Microsoft YaHei UI"));
    if (path.isEmpty()) {
        font.setPointSize(9);
        painter->setFont(font);
        painter->setPen(QColor(140, 140, 150));
        painter->drawText(r, Qt::AlignCenter, QStringLiteral("图片框\n属性中设置「图片路径」"));
    } else if (const QImage image = ZQDesigner::loadPicture(path); !image.isNull()) {
        ZQDesigner::drawPictureByMode(
            painter, image, r.toRect(),
            text(b, QStringLiteral("imageScaleMode"), QStringLiteral("缩放")));
    } else {
        font.setPointSize(8);
        painter->setFont(font);
        painter->setPen(QColor(232, 17, 35));
        // The 4-pixel inset leaves 112 of 120 pixels for wrapping a long path.
        painter->drawText(r.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                          QStringLiteral("无法加载图片\n") + path);
    }

    // Comes last, in all three cases, so the picture cannot cover the border.
    ZQDesigner::drawPictureBorder(painter, r, integer(b, QStringLiteral("pictureBorderWidth")),
                                  text(b, QStringLiteral("pictureBorderColor")),
                                  QColor(128, 128, 128));
}
