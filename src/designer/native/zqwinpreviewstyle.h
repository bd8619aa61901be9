#pragma once

// How the native designer's previews read their properties: the shared readers (the entry, or
// the preview's own fallback when the key is absent), colours read in three ways, the control
// font and the fixed colours of the dark Win32 look. Previews only draw and never fail.

#include "previewvalues.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPointF;
class QRectF;

namespace ZQWinPreview {

using Bag = ZQDesigner::PropertyBag;
using ZQDesigner::boolean;
using ZQDesigner::integer;
using ZQDesigner::pen;
using ZQDesigner::text;

// The colour the text names as it is; an unparsable text gives an invalid colour (painted as
// opaque black).
QColor plainColour(const Bag &bag, const QString &key, const QString &fallback);
// The colour the text names when it is not empty and a colour text (#RGB, #RRGGBB, #AARRGGBB,
// #RRRGGGBBB, #RRRRGGGGBBBB or an SVG name); otherwise `fallback`.
QColor validColour(const Bag &bag, const QString &key, const QColor &fallback);
// The same after removing blanks at both ends.
QColor trimmedColour(const Bag &bag, const QString &key, const QColor &fallback);

// "fontName" (fallback "Microsoft YaHei UI") at "fontSize" points (fallback 12), normal
// weight; full hinting preferred unless `hinted` is false.
QFont controlFont(const Bag &bag, int fallbackSize = 12, bool hinted = true);

// The colour's red, green and blue each multiplied by percent / 100 (whole numbers), opaque.
QColor scaledColour(const QColor &colour, int percent);

// An axis-parallel line of a solid one-pixel pen with square caps, drawn as the rectangle it
// covers: Qt strokes every line as a path, which costs the long grid and frame lines of the
// larger previews more than the rest of their picture.
void hairline(QPainter *painter, const QPointF &from, const QPointF &to, const QColor &colour);
// A rectangle outlined the same way, each pixel of the outline covered once.
void hairRect(QPainter *painter, const QRectF &rect, const QColor &colour);

// Fixed colours of the dark look.
inline const QColor frameNormal {67, 67, 70};
inline const QColor frameAccent {0, 122, 204};
inline const QColor boxFill {45, 45, 48};

} // namespace ZQWinPreview
