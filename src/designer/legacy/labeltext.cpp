/*
 * Draws a label's text with glow, 3D, shadow and stroke effects, each made of shifted copies of
 * the text. fromProperties() turns the property bag into a bounded style, which either renderer
 * takes. The literal one calls drawText() for each copy; LabelTextLayer draws the text once into a
 * mask, computes all copies from it and keeps the resulting image until style, size or resolution
 * changes. Both must use the same offsets, colours and order of effects, so a change to
 * effectPasses() belongs in drawLabelTextLiteral() too.
 */
#include "labeltext.h"

#include "previewstyle.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QVector>

#include <cmath>

using namespace LegacyPreview;

namespace {

// Offsets (dx, dy) in whole pixels as row segments: dy and the run dx0 to dx1, both inclusive.
struct Segment
{
    int dy = 0;
    int dx0 = 0;
    int dx1 = 0;
};

// All copies of one colour: drawn one over the other they blend as a single draw whose
// coverage is 1 - Π(1 - coverage of each copy), in any order; so each effect (each glow ring)
// is one pass over the image, the product summed as logarithms along the segments.
struct Pass
{
    QColor colour;
    QVector<Segment> segments;
};

// Mixes the two colours by weight t, which falls as the ring grows: 127 for ring 1, 85 for ring 2,
// 63 for ring 3. Black text with a yellow glow gives (127, 127, 0) next to the letters and (63,
// 63, 0) at ring 3.
QColor glowRingColour(const QColor &fore, const QColor &glow, int ring)
{
    const int t = 255 / (ring + 1);
    return QColor((fore.red() * (255 - t) + glow.red() * t) / 255,
                  (fore.green() * (255 - t) + glow.green() * t) / 255,
                  (fore.blue() * (255 - t) + glow.blue() * t) / 255, 255);
}

// Finds for each row the widest run that stays within the circle, centre included. Radius 2 gives
// half widths 0, 1, 2, 1, 0, which is 13 offsets in 5 segments.
QVector<Segment> disc(int radius)
{
    QVector<Segment> segments;
    for (int dy = -radius; dy <= radius; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= radius * radius)
            ++half;
        segments.append({dy, -half, half});
    }
    return segments;
}

// A filled square without its centre, which is why row 0 is split in two. Size 1 gives 8 offsets.
// The size must be at least 1, since 0 would produce runs that end before they begin.
QVector<Segment> squareRing(int size)
{
    QVector<Segment> segments;
    for (int dy = -size; dy <= size; ++dy) {
        if (dy != 0) {
            segments.append({dy, -size, size});
        } else {
            segments.append({0, -size, -1});
            segments.append({0, 1, size});
        }
    }
    return segments;
}

// The passes of steps glow, 3D, shadow and stroke, in drawing order.
QVector<Pass> effectPasses(const LabelTextStyle &s)
{
    QVector<Pass> passes;
    if (s.glow) {
        // The widest ring goes first, so the smaller ones, closer to the glow colour, are laid
        // over it.
        for (int r = s.glowSize; r >= 1; --r)
            passes.append({glowRingColour(s.fore, s.glowColour, r), disc(r)});
    }
    // An effect without copies adds no pass, so render() can tell from an empty list that there is
    // nothing to draw.
    if (s.extrude && s.depth > 0) {
        Pass pass {s.fore.darker(150), {}};
        for (int k = 1; k <= s.depth; ++k)
            pass.segments.append({k, k, k});
        passes.append(pass);
    }
    if (s.shadow && s.blur > 0) {
        Pass pass {s.shadowColour, {}};
        // The copies step one pixel down and right from the offset. With offset (2, 2) and blur 2
        // they stand at (2, 2) and (3, 3). The row comes first in a Segment, hence Y before X.
        for (int k = 0; k < s.blur; ++k)
            pass.segments.append({s.shadowY + k, s.shadowX + k, s.shadowX + k});
        passes.append(pass);
    }
    if (s.stroke && s.strokeWidth > 0)
        passes.append({s.strokeColour, squareRing(s.strokeWidth)});
    return passes;
}

// Row prefix sums over the text mask of -ln(1 - coverage × alpha) in fixed point, and of the
// copies that cover a pixel fully (whose logarithm has no value).
struct CoverageSums
{
    // The sums are whole numbers so that subtracting two of them is exact. Floating-point sums
    // could leave a tiny remainder over empty areas, and render() tests for exactly 0.
    static constexpr double unit = 1 << 24;
    int alpha = -1;
    // The extra entry is a leading 0, so the sum over columns first to last is logs[last + 1] -
    // logs[first], with no special case at column 0.
    QVector<qint64> logs; // (width + 1) per row
    QVector<int> full;
};

// Tabulates the logarithm for the 256 possible mask values, then adds it up along each row. Mask
// 128 with alpha 255 covers 0.502 and stores about 0.697 × unit; two such copies add up to 1.394,
// which turns back into a coverage of 0.752, the same as 1 - 0.498².
CoverageSums coverageSums(const QImage &mask, int alpha)
{
    qint64 table[256];
    bool opaque[256];
    for (int m = 0; m < 256; ++m) {
        const int cover = m * alpha; // of 255 × 255
        // Reached only by mask 255 with alpha 255, where log1p(-1) would be minus infinity. Such
        // pixels are counted in full instead.
        opaque[m] = cover >= 255 * 255;
        table[m] = opaque[m]
            ? 0
            : qint64(std::llround(-std::log1p(-cover / (255.0 * 255.0)) * CoverageSums::unit));
    }
    CoverageSums sums;
    sums.alpha = alpha;
    const int w = mask.width(), h = mask.height();
    sums.logs.resize((w + 1) * h);
    sums.full.resize((w + 1) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        qint64 *logs = sums.logs.data() + y * (w + 1);
        int *full = sums.full.data() + y * (w + 1);
        logs[0] = 0;
        full[0] = 0;
        for (int x = 0; x < w; ++x) {
            const int m = qAlpha(line[x]);
            logs[x + 1] = logs[x] + table[m];
            full[x + 1] = full[x] + (opaque[m] ? 1 : 0);
        }
    }
    return sums;
}

} // namespace

// --- style ---

LabelTextStyle LabelTextStyle::fromProperties(const QMap<QString, QVariant> &p,
                                              const QRectF &bounds)
{
    LabelTextStyle s;
    // Qualified because the style's own member text would hide the function of that name.
    s.text = LegacyPreview::text(p, QStringLiteral("text"), QStringLiteral("标签"));
    // An empty text is replaced by the default.
    if (s.text.isEmpty())
        s.text = QStringLiteral("标签");
    s.font = fontFromProperties(p, QStringLiteral("宋体"), 9, false);
    s.fore = colour(p, QStringLiteral("foreColor"), Qt::black);

    const QString align
        = LegacyPreview::text(p, QStringLiteral("textAlign"), QStringLiteral("左对齐"));
    const QString vertical
        = LegacyPreview::text(p, QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    // Horizontal and vertical flags are set separately; an unknown text means left and vertically
    // centred.
    s.flags = align == QStringLiteral("居中") ? Qt::AlignHCenter
        : align == QStringLiteral("右对齐")   ? Qt::AlignRight
                                              : Qt::AlignLeft;
    s.flags |= vertical == QStringLiteral("上") ? Qt::AlignTop
        : vertical == QStringLiteral("下")      ? Qt::AlignBottom
                                                : Qt::AlignVCenter;
    const bool wordWrap = boolean(p, QStringLiteral("wordWrap"));
    if (wordWrap)
        s.flags |= Qt::TextWordWrap;

    int padding = integer(p, QStringLiteral("padding"), 2);
    // A negative padding would widen the rectangle beyond the label, so it falls back to 2.
    if (padding < 0)
        padding = 2;
    s.rect = bounds.adjusted(padding, padding, -padding, -padding);
    // Wrapping takes precedence over eliding. The shortened text is stored in the style, so the
    // effects and the text on top use the same letters.
    if (!wordWrap && boolean(p, QStringLiteral("ellipsis")))
        s.text = QFontMetricsF(s.font).elidedText(s.text, Qt::ElideRight, s.rect.width());

    s.glow = boolean(p, QStringLiteral("textGlow"));
    s.glowColour = colour(p, QStringLiteral("textGlowColor"), QColor(255, 255, 0));
    // Each number is bounded because it sets how many copies are made or how far they reach, and
    // with that the size of the mask and the work for each pixel.
    s.glowSize = qBound(1, integer(p, QStringLiteral("textGlowSize"), 3), maxGlowSize);
    s.extrude = boolean(p, QStringLiteral("text3D"));
    s.depth = qBound(0, integer(p, QStringLiteral("text3DDepth"), 2), max3DDepth);
    s.shadow = boolean(p, QStringLiteral("textShadow"));
    s.shadowColour = colour(p, QStringLiteral("textShadowColor"), QColor(128, 128, 128));
    s.shadowX = qBound(-maxShadowOffset, integer(p, QStringLiteral("textShadowOffsetX"), 2),
                       maxShadowOffset);
    s.shadowY = qBound(-maxShadowOffset, integer(p, QStringLiteral("textShadowOffsetY"), 2),
                       maxShadowOffset);
    // The blur is the number of shadow copies, so 0 leaves no shadow at all.
    s.blur = qBound(0, integer(p, QStringLiteral("textShadowBlur"), 2), maxShadowBlur);
    s.stroke = boolean(p, QStringLiteral("textStroke"));
    s.strokeColour = colour(p, QStringLiteral("textStrokeColor"), Qt::black);
    s.strokeWidth = qBound(0, integer(p, QStringLiteral("textStrokeWidth"), 1), maxStrokeWidth);
    return s;
}

bool LabelTextStyle::operator==(const LabelTextStyle &o) const
{
    // Decides whether the kept layer may be reused. A new style field that affects the picture
    // must be compared here, or draw() would go on showing the old image.
    return text == o.text && font == o.font && fore == o.fore && flags == o.flags && rect == o.rect
        && glow == o.glow && glowColour == o.glowColour && glowSize == o.glowSize
        && extrude == o.extrude && depth == o.depth && shadow == o.shadow
        && shadowColour == o.shadowColour && shadowX == o.shadowX && shadowY == o.shadowY
        && blur == o.blur && stroke == o.stroke && strokeColour == o.strokeColour
        && strokeWidth == o.strokeWidth;
}

// --- literal renderer ---

void drawLabelTextLiteral(QPainter *painter, const LabelTextStyle &s)
{
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (s.hasEffects()) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    painter->setFont(s.font);
    // Each call is a complete text drawing, so the cost grows with the number of offsets: a glow
    // of size 3 takes 29 + 13 + 5 = 47 of them.
    const auto copy
        = [&](int dx, int dy) { painter->drawText(s.rect.translated(dx, dy), s.flags, s.text); };
    if (s.glow) {
        for (int r = s.glowSize; r >= 1; --r) {
            painter->setPen(glowRingColour(s.fore, s.glowColour, r));
            for (int dx = -r; dx <= r; ++dx) {
                for (int dy = -r; dy <= r; ++dy) {
                    // The same circle test as in disc(), so both renderers cover equal offsets.
                    if (dx * dx + dy * dy <= r * r)
                        copy(dx, dy);
                }
            }
        }
    }
    if (s.extrude) {
        painter->setPen(s.fore.darker(150));
        for (int k = 1; k <= s.depth; ++k)
            copy(k, k);
    }
    if (s.shadow) {
        painter->setPen(s.shadowColour);
        for (int k = 0; k < s.blur; ++k)
            copy(s.shadowX + k, s.shadowY + k);
    }
    if (s.stroke) {
        // The pen's width does not thicken drawn text; the outline comes from the ring of copies
        // below.
        painter->setPen(QPen(s.strokeColour, qMax(1, s.strokeWidth)));
        for (int dx = -s.strokeWidth; dx <= s.strokeWidth; ++dx) {
            for (int dy = -s.strokeWidth; dy <= s.strokeWidth; ++dy) {
                if (dx != 0 || dy != 0)
                    copy(dx, dy);
            }
        }
    }
    // The text itself comes last, over all its effects.
    painter->setPen(s.fore);
    painter->drawText(s.rect, s.flags, s.text);
}

// --- layer ---

QImage LabelTextLayer::render(const LabelTextStyle &style, const QSizeF &size, int dpi)
{
    const QVector<Pass> passes = effectPasses(style);
    const int width = int(std::ceil(size.width())), height = int(std::ceil(size.height()));
    // A null image tells draw() that there is no layer to paint.
    if (passes.isEmpty() || width <= 0 || height <= 0)
        return QImage();

    // The mask holds the text once, over the label's rectangle widened by the farthest offset
    // of any copy, so every copy that reaches the rectangle is read from it.
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    // The extremes start at 0, so the mask never gets smaller than the label. Shadow copies at 2
    // and 3 give maxDx 3 and minDx 0, which makes the mask of an 80 pixel wide label 83 wide.
    for (const Pass &pass : passes) {
        for (const Segment &seg : pass.segments) {
            minDx = qMin(minDx, seg.dx0);
            maxDx = qMax(maxDx, seg.dx1);
            minDy = qMin(minDy, seg.dy);
            maxDy = qMax(maxDy, seg.dy);
        }
    }
    QImage mask(width + maxDx - minDx, height + maxDy - minDy, QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 m, so 96 dpi becomes 3780. It has to be set before painting, or a font
    // given in points would come out at another size than on the target device.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    mask.setDotsPerMeterX(dotsPerMeter);
    mask.setDotsPerMeterY(dotsPerMeter);
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the mask's pixels are read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Label column x of a copy shifted by dx reads mask column x + maxDx - dx. That is 0 at
        // the least, for x = 0 and dx = maxDx, and the last mask column at the most, for dx =
        // minDx. The style's rectangle is taken with the label's corner at (0, 0).
        painter.translate(maxDx, maxDy);
        painter.setFont(style.font);
        // Any opaque colour would do, since coverageSums() reads only the mask's alpha.
        painter.setPen(Qt::white);
        painter.drawText(style.rect, style.flags, style.text);
    }

    QVector<CoverageSums> sums; // one per alpha of the passes' colours
    QVector<int> sumOfPass;
    for (const Pass &pass : passes) {
        int found = -1;
        for (int i = 0; i < sums.size(); ++i) {
            // The sums depend on the mask and alpha but not on the hue, so passes of equal alpha
            // share one set. All glow rings are opaque and need a single set between them.
            if (sums[i].alpha == pass.colour.alpha())
                found = i;
        }
        if (found < 0) {
            sums.append(coverageSums(mask, pass.colour.alpha()));
            found = sums.size() - 1;
        }
        sumOfPass.append(found);
    }

    // The image starts with undefined content, which is fine because the loops write every pixel.
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    const int stride = mask.width() + 1;
    for (int y = 0; y < height; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // These hold premultiplied colour, as the layer's format requires, and start fully
            // transparent.
            double r = 0, g = 0, b = 0, a = 0;
            for (int i = 0; i < passes.size(); ++i) {
                const CoverageSums &s = sums[sumOfPass[i]];
                qint64 logs = 0;
                int full = 0;
                for (const Segment &seg : passes[i].segments) {
                    const int row = (y + maxDy - seg.dy) * stride;
                    // A larger offset reads further left, so dx1 gives the first column. For x =
                    // 10, maxDx = 3 and the run 2 to 3, the columns are 10 to 11.
                    const int first = x + maxDx - seg.dx1, last = x + maxDx - seg.dx0;
                    // Two lookups cover a run of any length, so the time depends on segments, not
                    // copies: a glow of size 3 has 15 segments for its 47 copies.
                    logs += s.logs[row + last + 1] - s.logs[row + first];
                    full += s.full[row + last + 1] - s.full[row + first];
                }
                if (logs == 0 && full == 0)
                    continue;
                // One fully covering copy hides whatever lies below, whatever the other copies
                // add. Otherwise the summed logarithm is turned back into 1 - e^(-sum).
                const double cover = full > 0 ? 1.0 : -std::expm1(-logs / CoverageSums::unit);
                const QColor &c = passes[i].colour;
                const double keep = 1 - cover;
                // Source-over blending of this pass onto the earlier ones, hence the need to keep
                // the passes in drawing order.
                r = c.redF() * cover + r * keep;
                g = c.greenF() * cover + g * keep;
                b = c.blueF() * cover + b * keep;
                a = cover + a * keep;
            }
            out[x] = qRgba(int(std::lround(r * 255)), int(std::lround(g * 255)),
                           int(std::lround(b * 255)), int(std::lround(a * 255)));
        }
    }
    layer.setDotsPerMeterX(dotsPerMeter);
    layer.setDotsPerMeterY(dotsPerMeter);
    return layer;
}

void LabelTextLayer::draw(QPainter *painter, const LabelTextStyle &style, const QRectF &bounds)
{
    if (style.hasEffects()) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        // The layer is made in the label's own units: under a zoomed view the painter scales it
        // (the effects soften a little), while the text itself stays sharp, drawn below.
        const int dpi = painter->device() ? painter->device()->logicalDpiY() : 96;
        // A null image also leads here, so a style that yields no layer is tried again on each
        // paint; render() returns early in that case.
        if (m_image.isNull() || style != m_style || bounds.size() != m_size || dpi != m_dpi) {
            m_image = render(style, bounds.size(), dpi);
            m_style = style;
            m_size = bounds.size();
            m_dpi = dpi;
        }
        if (!m_image.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(bounds.topLeft(), m_image);
        }
    }
    // Drawn straight to the painter on every call, with or without effects, and after the layer so
    // that the letters cover it.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setFont(style.font);
    painter->setPen(style.fore);
    painter->drawText(style.rect, style.flags, style.text);
}
