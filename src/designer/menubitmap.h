#pragma once

// The bitmaps that designed menus show as item icons: square, sized for the screen, the image
// centred on the menu's background colour.

#include <QColor>
#include <QImage>

// The side in pixels for a screen of this device pixel ratio: 20 up to a ratio of 1.49, 32 from
// 1.5 on; a ratio of 0 or less stands for no screen, 24.
int menuBitmapSide(qreal devicePixelRatio);

// A side x side opaque image filled with `background`, the source scaled to fit (aspect ratio
// kept, smoothly) and centred on it. A null image for a null source.
QImage menuBitmapImage(const QImage &source, int side, const QColor &background);
