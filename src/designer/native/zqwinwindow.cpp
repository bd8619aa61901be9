#include "zqwinwindow.h"

#include "zqwinpreviewstyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace ZQWinPreview;

ZQWinWindow::ZQWinWindow()
    : ZQWinComponentWidget(ZQWinControlType::Window)
{
    resize(640, 480);
    setZValue(-1000);
    auto &b = bag();
    b.insert(QStringLiteral("text"), QStringLiteral("ZQ窗口"));
    b.insert(QStringLiteral("width"), 640);
    b.insert(QStringLiteral("height"), 480);
    b.insert(QStringLiteral("backColor"), QColor(32, 32, 32).name());
    b.insert(QStringLiteral("titleBarColor"), QColor(45, 45, 48).name());
    b.insert(QStringLiteral("borderless"), true);
    b.insert(QStringLiteral("borderResizable"), true);
}

namespace {

// Which corners of a rectangle are rounded.
enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };

QPainterPath roundedPart(const QRectF &r, int corners, qreal radius)
{
    const qreal d = 2 * radius;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + ((corners & TopLeft) ? radius : 0));
    if (corners & TopLeft)
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    path.lineTo(r.right() - ((corners & TopRight) ? radius : 0), r.top());
    if (corners & TopRight)
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    path.lineTo(r.right(), r.bottom() - ((corners & BottomRight) ? radius : 0));
    if (corners & BottomRight)
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    path.lineTo(r.left() + ((corners & BottomLeft) ? radius : 0), r.bottom());
    if (corners & BottomLeft)
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    path.closeSubpath();
    return path;
}

// Fills the rectangle with the painter's brush, the named corners rounded. The rounded ends go
// as thin paths and the straight middle as a plain rectangle: Qt's rasteriser sweeps the whole
// box of a path, which over a window-sized one costs more than all the rest of the picture.
void fillRounded(QPainter *painter, const QRectF &r, int corners, qreal radius)
{
    QRectF middle = r;
    if (corners & (TopLeft | TopRight)) {
        painter->drawPath(roundedPart(QRectF(r.left(), r.top(), r.width(), radius),
                                      corners & (TopLeft | TopRight), radius));
        middle.setTop(r.top() + radius);
    }
    if (corners & (BottomLeft | BottomRight)) {
        painter->drawPath(roundedPart(QRectF(r.left(), r.bottom() - radius, r.width(), radius),
                                      corners & (BottomLeft | BottomRight), radius));
        middle.setBottom(r.bottom() - radius);
    }
    if (middle.height() > 0)
        painter->drawRect(middle);
}

} // namespace

void ZQWinWindow::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const QString title = text(b, QStringLiteral("text"), QStringLiteral("ZQ窗口"));
    const QColor back = plainColour(b, QStringLiteral("backColor"), QStringLiteral("#202020"));
    const QColor titleBar
        = plainColour(b, QStringLiteral("titleBarColor"), QStringLiteral("#2D2D30"));

    painter->setPen(Qt::NoPen);
    const int all = TopLeft | TopRight | BottomRight | BottomLeft;
    if (w > 8 && h > 8) {
        // The shadow darkens towards the window: four layers, outside in, each one step nearer
        // (layer k reaches k pixels out with corner radius k + 2). An opaque window covers the
        // layers' middle, so only what shows is drawn: each corner's 8 × 8 box layer by layer,
        // and along the straight sides one row or column per distance in the four layers'
        // combined shade. A translucent window shows the layers whole.
        const bool opaque = back.isValid() && back.alpha() == 255 && titleBar.isValid()
            && titleBar.alpha() == 255;
        const auto layerAlpha = [](int ring) { return 18 * (5 - ring); };
        for (int ring = 4; ring >= 1; --ring) {
            painter->setBrush(QColor(0, 0, 0, layerAlpha(ring)));
            const qreal radius = ring + 2, box = ring + 4;
            if (!opaque) {
                fillRounded(painter, QRectF(-ring, -ring, w + 2 * ring, h + 2 * ring), all, radius);
                continue;
            }
            painter->drawPath(roundedPart(QRectF(-ring, -ring, box, box), TopLeft, radius));
            painter->drawPath(roundedPart(QRectF(w - 4, -ring, box, box), TopRight, radius));
            painter->drawPath(roundedPart(QRectF(w - 4, h - 4, box, box), BottomRight, radius));
            painter->drawPath(roundedPart(QRectF(-ring, h - 4, box, box), BottomLeft, radius));
        }
        if (opaque) {
            qreal clear = 1; // what the layers from the outermost in to this one let through
            for (int distance = 4; distance >= 1; --distance) {
                clear *= 1 - layerAlpha(distance) / 255.0;
                const QColor shade(0, 0, 0, qRound(255 * (1 - clear)));
                painter->fillRect(QRectF(4, -distance, w - 8, 1), shade);
                painter->fillRect(QRectF(4, h + distance - 1, w - 8, 1), shade);
                painter->fillRect(QRectF(-distance, 4, 1, h - 8), shade);
                painter->fillRect(QRectF(w + distance - 1, 4, 1, h - 8), shade);
            }
        }
    }

    // The body within its rounded outline (radius 4), drawn in parts rather than clipped.
    QLinearGradient titleGradient(QPointF(0, 0), QPointF(0, 40));
    titleGradient.setColorAt(0, titleBar.lighter(112));
    titleGradient.setColorAt(1, titleBar);
    painter->setBrush(titleGradient);
    fillRounded(painter, QRectF(0, 0, w, 40), TopLeft | TopRight, 4);
    hairline(painter, QPointF(0.5, 40), QPointF(w - 0.5, 40), QColor(60, 60, 64));

    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 122, 204));
    painter->drawRoundedRect(QRectF(8, 8, 16, 16), 3, 3);
    QFont iconFont(QStringLiteral("Consolas"));
    iconFont.setPointSize(7);
    iconFont.setBold(true);
    painter->setFont(iconFont);
    painter->setPen(Qt::white);
    painter->drawText(QRectF(8, 8, 16, 16), Qt::AlignCenter, QStringLiteral("ZQ"));

    QFont titleFont(QStringLiteral("Microsoft YaHei UI"));
    titleFont.setPointSize(10);
    painter->setFont(titleFont);
    const QColor glyph(0xCC, 0xCC, 0xCC);
    painter->setPen(glyph);
    painter->drawText(QRectF(30, 0, w - 170, 40), Qt::AlignLeft | Qt::AlignVCenter, title);

    // Caption buttons: three 46 × 40 cells at the right; only the close cell is tinted.
    const qreal x = w - 138;
    painter->setPen(pen(glyph, 1.5));
    painter->drawLine(QPointF(x + 16, 20), QPointF(x + 30, 20));
    painter->setPen(pen(glyph, 1.2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(x + 62, 10, 14, 12));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(196, 43, 28, 40));
    fillRounded(painter, QRectF(w - 46, 0, 46, 40), TopRight, 4);
    painter->setPen(pen(glyph, 1.5));
    painter->drawLine(QPointF(w - 30, 10), QPointF(w - 16, 22));
    painter->drawLine(QPointF(w - 16, 10), QPointF(w - 30, 22));

    const QRectF client(0, 40, w, h - 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    fillRounded(painter, client, BottomLeft | BottomRight, 4);
    if (h > 120 && w > 200 && childItems().isEmpty()) {
        QFont hintFont(QStringLiteral("Microsoft YaHei UI"));
        hintFont.setPointSize(11);
        painter->setFont(hintFont);
        painter->setPen(QColor(80, 80, 80));
        painter->drawText(client, Qt::AlignCenter, QStringLiteral("拖放组件到此处"));
    }

    // The outline: the straight sides as one-pixel rows and columns, the corners as arcs.
    const QColor outline(70, 70, 74);
    painter->fillRect(QRectF(4.5, 0, w - 9, 1), outline);
    painter->fillRect(QRectF(4.5, h - 1, w - 9, 1), outline);
    painter->fillRect(QRectF(0, 4.5, 1, h - 9), outline);
    painter->fillRect(QRectF(w - 1, 4.5, 1, h - 9), outline);
    QPen arcs = pen(outline);
    arcs.setCapStyle(Qt::FlatCap);
    painter->setPen(arcs);
    painter->setBrush(Qt::NoBrush);
    const QRectF edge(0.5, 0.5, w - 1, h - 1);
    painter->drawArc(QRectF(edge.left(), edge.top(), 8, 8), 90 * 16, 90 * 16);
    painter->drawArc(QRectF(edge.right() - 8, edge.top(), 8, 8), 0, 90 * 16);
    painter->drawArc(QRectF(edge.right() - 8, edge.bottom() - 8, 8, 8), 270 * 16, 90 * 16);
    painter->drawArc(QRectF(edge.left(), edge.bottom() - 8, 8, 8), 180 * 16, 90 * 16);
}

QVariant ZQWinWindow::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        update();
    return ZQWinComponentWidget::itemChange(change, value);
}
