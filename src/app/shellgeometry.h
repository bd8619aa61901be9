#pragma once
// The arithmetic of the frameless shell, kept free of widgets so that it can be checked on its
// own: where the resize bands of the window edge are, how a window is fitted into a screen's work
// area and which text colour stands out on a title-bar background.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace ZQ {

// The resize edges under a point in window coordinates. The left and top bands are 5 pixels wide
// (offsets 0 to 4), the right and bottom bands 4 pixels (width - 4 to width - 1); a maximised
// window has none. Outside every band: no edges.
Qt::Edges frameEdgesAt(QPoint local, QSize size, bool maximised);

struct FittedGeometry
{
    QSize minimumSize;
    QRect geometry;
};

// The minimum size and the rectangle of a window whose current rectangle is current on a screen
// whose work area is available: the size is kept within the work area less 20 pixels (but at
// least 320 by 240, and the minimum at most 800 by 600); a window fully inside with 10 pixels to
// spare whose size did not change stays where it is unless forceCentre, any other is centred;
// either way it ends at least 10 pixels inside the work area's left and top edges and, where it
// fits, its right and bottom edges.
FittedGeometry fittedWindowGeometry(const QRect &current, const QRect &available, bool forceCentre);

// The text colour for the title bar's buttons and title over a background of base: dark
// (30, 30, 30) over a light colour (luminance above one half), else white.
QColor titleBarTextColor(const QColor &base);

} // namespace ZQ
