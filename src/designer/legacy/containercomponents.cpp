#include "containercomponents.h"

#include "previewstyle.h"

#include <QPainter>

using namespace LegacyPreview;

namespace {

// The entries of the two linear layouts; only the direction differs.
void insertLinearLayoutEntries(QMap<QString, QVariant> &bag, const QString &direction)
{
    bag.insert(QStringLiteral("布局边距"), QStringLiteral("5,5,5,5"));
    bag.insert(QStringLiteral("布局间距"), 5);
    bag.insert(QStringLiteral("布局子项"), QVariantList());
    bag.insert(QStringLiteral("flexLayout"), true);
    bag.insert(QStringLiteral("flexDirection"), direction);
    bag.insert(QStringLiteral("flexPadding"), 5);
    bag.insert(QStringLiteral("flexGap"), 5);
}

// A layout's picture: its dashed frame and its name.
void drawLayout(QPainter *painter, const QRectF &r, const QColor &fill, const QColor &frame,
                const QColor &textColour, const QString &name)
{
    if (fill.isValid())
        fillRect(painter, r, fill);
    painter->setPen(pen(frame, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outline(r));
    painter->setPen(pen(textColour));
    painter->drawText(QRectF(4, 0, r.width() - 8, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      name);
}

// A spacer's frame, tinted, before its spring.
void drawSpacerFrame(QPainter *painter, const QRectF &r, const QColor &colour)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen(colour, 1, Qt::DashLine));
    QColor tint = colour;
    tint.setAlpha(30);
    painter->setBrush(tint);
    painter->drawRect(outline(r));
    painter->setPen(pen(colour, 2));
}

// The zigzag of a spring between 4 and `end` - 4 along its axis, around `middle` across it;
// `horizontal` false swaps the axes.
void drawSpring(QPainter *painter, int middle, int end, bool horizontal)
{
    const auto line = [&](int a1, int c1, int a2, int c2) {
        if (horizontal)
            painter->drawLine(a1, c1, a2, c2);
        else
            painter->drawLine(c1, a1, c2, a2);
    };
    // Across the axis the horizontal spring runs from t (above) to b; the vertical one from the
    // right (c + 4) to the left, so its zigzag mirrors the horizontal one's.
    const int near = horizontal ? middle - 4 : middle + 4;
    const int far = horizontal ? middle + 4 : middle - 4;
    const int last = end - 4;
    line(4, middle, 8, horizontal ? near : far);
    if (last > 8) {
        int s = 12;
        for (;;) {
            if (horizontal) {
                line(s - 4, near, s, far);
                line(s, far, s + 4, near);
            } else {
                line(s - 4, far, s, near);
                line(s, near, s + 4, far);
            }
            if (!(s + 8 - 4 < last))
                break;
            s += 8;
        }
    }
    line(last, near, end, middle);
    line(4, middle - 3, 4, middle + 3);
    line(end, middle - 3, end, middle + 3);
}

} // namespace

// --- group box ---

GroupBoxComponent::GroupBoxComponent()
    : ComponentWidget(ZQ::GroupBox)
{
    initDefaultProperties();
}

void GroupBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), componentName());
    resize(200, 150);
}

void GroupBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    const QString caption = text(p, QStringLiteral("text"));
    const QColor back = colour(p, QStringLiteral("backColor"), QColor(0xF0, 0xF0, 0xF0));
    fillRect(painter, r, back);

    painter->setFont(fontFromProperties(p, QStringLiteral("宋体"), 9, false));
    const QFontMetricsF metrics(painter->font());
    const qreal tw = metrics.horizontalAdvance(caption);
    const qreal th = metrics.height();
    const qreal midY = th * 0.5;

    painter->save();
    painter->setPen(pen(Qt::white));
    painter->drawLine(QPointF(0, midY), QPointF(0, h - 1));
    painter->drawLine(QPointF(0, midY), QPointF(6, midY));
    painter->drawLine(QPointF(14 + tw, midY), QPointF(w - 1, midY));
    painter->setPen(pen(QColor(0x80, 0x80, 0x80)));
    painter->drawLine(QPointF(1, h - 1), QPointF(w - 1, h - 1));
    painter->drawLine(QPointF(w - 1, midY + 1), QPointF(w - 1, h - 1));
    painter->setPen(pen(Qt::white));
    painter->drawLine(QPointF(1, h - 2), QPointF(w - 2, h - 2));
    painter->drawLine(QPointF(w - 2, midY + 1), QPointF(w - 2, h - 2));
    painter->restore();

    painter->save();
    painter->setPen(pen(textColour(p)));
    fillRect(painter, QRectF(8, 2, tw + 4, th + 4), back);
    painter->drawText(QPointF(10, 4 + metrics.ascent()), caption);
    painter->restore();

    if (!boolean(p, QStringLiteral("enabled"), true))
        fillRect(painter, r, QColor(0x80, 0x80, 0x80, 80));
}

// --- panel ---

PanelComponent::PanelComponent()
    : ComponentWidget(ZQ::Panel)
{
    initDefaultProperties();
}

void PanelComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    resize(200, 150);
}

void PanelComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    fillRect(painter, r, QColor(0xF0, 0xF0, 0xF0));
    painter->setPen(pen(QColor(0xAD, 0xAD, 0xAD)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outline(r));
}

// --- drawing canvas ---

DrawingCanvasComponent::DrawingCanvasComponent()
    : ComponentWidget(ZQ::DrawingCanvas)
{
    initDefaultProperties();
}

void DrawingCanvasComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("backColor"), QStringLiteral("#FFFFFF"));
    bag().insert(QStringLiteral("antialias"), true);
    resize(280, 200);
}

void DrawingCanvasComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    fillRect(painter, r, QColor(0xFA, 0xFC, 0xFF));
    painter->setPen(pen(QColor(0x64, 0x95, 0xED), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outline(r));
    painter->setPen(pen(QColor(0x50, 0x78, 0xC8)));
    QFont font = painter->font();
    font.setPointSizeF(qBound(7.0, r.height() * 0.08, 11.0));
    painter->setFont(font);
    painter->drawText(QRectF(6, 6, r.width() - 12, r.height() - 12), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("画布 · GDI+"));
}

// --- layouts ---

HorizontalLayoutComponent::HorizontalLayoutComponent()
    : ComponentWidget(ZQ::HorizontalLayout)
{
    initDefaultProperties();
}

void HorizontalLayoutComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    insertLinearLayoutEntries(bag(), QStringLiteral("水平"));
    resize(300, 36);
}

void HorizontalLayoutComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    drawLayout(painter, boundingRect(), QColor(), QColor(0xB4, 0xB4, 0x64),
               QColor(0x64, 0x64, 0x50), QStringLiteral("水平布局"));
}

VerticalLayoutComponent::VerticalLayoutComponent()
    : ComponentWidget(ZQ::VerticalLayout)
{
    initDefaultProperties();
}

void VerticalLayoutComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    insertLinearLayoutEntries(bag(), QStringLiteral("垂直"));
    resize(300, 120);
}

void VerticalLayoutComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    drawLayout(painter, boundingRect(), QColor(), QColor(0x64, 0x8C, 0xB4),
               QColor(0x3C, 0x50, 0x78), QStringLiteral("垂直布局"));
}

GridLayoutComponent::GridLayoutComponent()
    : ComponentWidget(ZQ::GridLayout)
{
    initDefaultProperties();
}

void GridLayoutComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("布局边距"), QStringLiteral("5,5,5,5"));
    bag().insert(QStringLiteral("布局间距"), 5);
    bag().insert(QStringLiteral("布局列数"), 2);
    bag().insert(QStringLiteral("布局子项"), QVariantList());
    resize(300, 80);
}

void GridLayoutComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    drawLayout(painter, boundingRect(), QColor(0xE8, 0xF8, 0xE8), QColor(0x50, 0xA0, 0x50),
               QColor(0x28, 0x64, 0x28), QStringLiteral("网格布局"));
}

// --- spacers ---

HorizontalSpacerComponent::HorizontalSpacerComponent()
    : ComponentWidget(ZQ::HorizontalSpacer)
{
    initDefaultProperties();
}

void HorizontalSpacerComponent::initDefaultProperties()
{
    // Through the setter, without the base defaults again.
    setProperty(QStringLiteral("width"), 40);
    setProperty(QStringLiteral("height"), 20);
    resize(40, 20);
}

void HorizontalSpacerComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    drawSpacerFrame(painter, r, QColor(0x78, 0xB4, 0x78));
    drawSpring(painter, int(r.height() * 0.5), int(r.width()) - 4, true);
}

VerticalSpacerComponent::VerticalSpacerComponent()
    : ComponentWidget(ZQ::VerticalSpacer)
{
    initDefaultProperties();
}

void VerticalSpacerComponent::initDefaultProperties()
{
    setProperty(QStringLiteral("width"), 20);
    setProperty(QStringLiteral("height"), 40);
    resize(20, 40);
}

void VerticalSpacerComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    drawSpacerFrame(painter, r, QColor(0x78, 0x78, 0xB4));
    drawSpring(painter, int(r.width() * 0.5), int(r.height()) - 4, false);
}
