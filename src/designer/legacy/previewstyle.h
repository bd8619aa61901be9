#pragma once

// Conventions the kinds' previews share: how a property is read (with the preview's own
// fallback), colours, fonts, frames and the disabled veil. Previews only draw: a bad value
// takes the fallback and never fails.

#include "previewvalues.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVariant>

class QPainter;

namespace LegacyPreview {

using Bag = ZQDesigner::PropertyBag;

// The readers every designer's previews share: the entry, or the fallback when it is absent.
using ZQDesigner::boolean;
using ZQDesigner::integer;
using ZQDesigner::text;
using ZQDesigner::value;

// A colour value, or text naming a colour (#RRGGBB, #AARRGGBB or a name); anything else is
// invalid.
QColor toColour(const QVariant &value);
// The entry as a colour; `fallback` when it is absent or names no colour.
QColor colour(const Bag &bag, const QString &key, const QColor &fallback);

// "foreColor", black when absent or invalid; with `readableOnLight` a colour lighter than 200
// (HSL) is black too.
QColor textColour(const Bag &bag, bool readableOnLight = false);

using ZQDesigner::fontPointSize;
// A new font of "fontName", "fontSize" and "fontBold".
QFont fontFromProperties(const Bag &bag, const QString &family, int size, bool bold);
// The painter's font with the family, size and bold flag of the properties.
QFont adjustedFont(const QFont &base, const Bag &bag, const QString &family, int size, bool bold);

// (x + a, y + b) to (x + w + c, y + h + d).
inline QRectF adjusted(const QRectF &r, qreal a, qreal b, qreal c, qreal d)
{
    return r.adjusted(a, b, c, d);
}
// The outline rectangle of R: (0, 0, w - 1, h - 1) for R at the origin.
inline QRectF outline(const QRectF &r)
{
    return r.adjusted(0, 0, -1, -1);
}

// The grey-white sunken frame ("3D凹陷"), and its raised mirror ("3D凸起").
void drawSunkenFrame(QPainter *painter, const QRectF &r);
void drawRaisedFrame(QPainter *painter, const QRectF &r);
// The single grey line with rounded corners ("单线").
void drawSingleLineFrame(QPainter *painter, const QRectF &r);
// A text box's or text area's frame by "borderStyle" (fallback "3D凹陷").
void drawEditFrame(QPainter *painter, const QRectF &r, const Bag &bag);
// The body text of multi-line kinds: top-left, word-wrapped, 4 pixels in.
void drawBodyText(QPainter *painter, const QRectF &r, const Bag &bag);
// The grey veil over a disabled control ("enabled" false).
void drawDisabledVeil(QPainter *painter, const QRectF &r, const Bag &bag);

// Whether R, in the painter's coordinates, lies on whole device pixels under a plain
// translation: antialiasing then changes no pixel of a fill of R.
bool onWholePixels(const QPainter *painter, const QRectF &r);
// QPainter::fillRect with the same pixels, and for a solid brush on whole pixels without
// antialiasing: the raster engine's antialiased fill costs several times the solid one, and a
// repaint with hundreds of components makes a few fills of each.
void fillRect(QPainter *painter, const QRectF &r, const QBrush &brush);

// A pen as the previews draw with: solid, square-capped, bevel-joined.
using ZQDesigner::pen;

} // namespace LegacyPreview
