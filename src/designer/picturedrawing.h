#pragma once

// How a picture box draws its picture and its frame, in every designer that has one.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace ZQDesigner {

// Draws `image` into `box` as "imageScaleMode" says: "拉伸" stretched over the box, "平铺"
// tiled at natural size from the top-left corner, "居中" at natural size in the centre (both
// clipped to the box), anything else ("缩放") scaled to fit with its aspect ratio kept and
// centred. Positions are whole pixels; the painter's state is restored.
void drawPictureByMode(QPainter *painter, const QImage &image, const QRect &box,
                       const QString &mode);

// The frame a picture box draws last, inside `rect`: "pictureBorderWidth" `width` lowered to 32
// (nothing when it is 0 or less), in the colour "pictureBorderColor" `colourText` names
// (trimmed; #505058 when empty, `unnamedColour` when it names no colour), mitred corners.
void drawPictureBorder(QPainter *painter, const QRectF &rect, int width, const QString &colourText,
                       const QColor &unnamedColour);

} // namespace ZQDesigner
