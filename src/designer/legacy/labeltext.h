#pragma once

// The text of a label's preview with its four effects, layered under the text in this order:
// glow (rings of copies blended from the text colour towards the glow colour, inner rings on
// top), 3D extrusion (darker copies down and right), shadow (copies at the shadow offset, one
// per unit of blur) and stroke (copies all around), then the text itself.
//
// Drawn literally that is one text draw per copy: a glow of 32 is about 35,800 draws. The label
// therefore renders the layers once per change (LabelTextLayer) and keeps the result; the
// literal renderer stays for painters the layer cannot serve and as the reference the layer is
// measured against.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QVariant>

class QPainter;

// Everything the text layers depend on, read from a label's properties with the preview's
// fallbacks and the limits of the effect sizes (glow and blur at most 32, stroke at most 8, 3D
// depth at most 16, shadow offsets within ±64, negative sizes as 0: the ranges the property
// editors offer; a foreign design or clipboard may hold 99999).
struct LabelTextStyle
{
    static constexpr int maxGlowSize = 32;
    static constexpr int maxStrokeWidth = 8;
    static constexpr int maxShadowBlur = 32;
    static constexpr int max3DDepth = 16;
    static constexpr int maxShadowOffset = 64;

    QString text; // elided already where the label elides
    QFont font;
    QColor fore;
    int flags = 0; // Qt alignment and word-wrap flags
    QRectF rect; // the text rectangle (inside the padding)

    bool glow = false;
    QColor glowColour;
    int glowSize = 0; // at least 1 when glow is on
    bool extrude = false;
    int depth = 0;
    bool shadow = false;
    QColor shadowColour;
    int shadowX = 0;
    int shadowY = 0;
    int blur = 0;
    bool stroke = false;
    QColor strokeColour;
    int strokeWidth = 0;

    // `bounds` is the label's rectangle.
    static LabelTextStyle fromProperties(const QMap<QString, QVariant> &properties,
                                         const QRectF &bounds);
    bool hasEffects() const { return glow || extrude || shadow || stroke; }
    bool operator==(const LabelTextStyle &o) const;
    bool operator!=(const LabelTextStyle &o) const { return !(*this == o); }
};

// Draws the effects and the text copy by copy.
void drawLabelTextLiteral(QPainter *painter, const LabelTextStyle &style);

// The effects rendered once into an image of the label's rectangle and kept until the style, the
// size or the device's resolution changes; the text itself is drawn over it at every paint.
class LabelTextLayer
{
public:
    // Draws the text of `style` inside `bounds` (the label's rectangle at the origin).
    void draw(QPainter *painter, const LabelTextStyle &style, const QRectF &bounds);

    // The effects of `style` (not the text itself) over a label of `size`, in its own units, at
    // `dpi` (the device's logical resolution, which sets the font's pixel size): each effect's
    // copies blended in one pass. Null without effects.
    static QImage render(const LabelTextStyle &style, const QSizeF &size, int dpi);

private:
    LabelTextStyle m_style;
    QSizeF m_size;
    int m_dpi = 0;
    QImage m_image;
};
