/*
 * Draws a group box on the design canvas from the property bag that the constructor fills with
 * defaults; the frame goes first, then a plate that interrupts its top edge, then the caption and
 * the hint.
 */
#include "zqwingroupbox.h"

#include "zqwinpreviewstyle.h"

#include <QFontMetrics>
#include <QPainter>

using namespace ZQWinPreview;

ZQWinGroupBox::ZQWinGroupBox()
    : ZQWinComponentWidget(ZQWinControlType::GroupBox)
{
    resize(320, 180);
    // The size is set on the item and again in the bag: painting uses the item's size, while
    // saving prefers the two properties.
    auto &b = bag();
    b.insert(QStringLiteral("text"), QStringLiteral("分组框"));
    b.insert(QStringLiteral("width"), 320);
    b.insert(QStringLiteral("height"), 180);
    b.insert(QStringLiteral("borderColor"), QStringLiteral("#505050"));
    b.insert(QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
    b.insert(QStringLiteral("fontSize"), 12);
}

void ZQWinGroupBox::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const QString caption = text(b, QStringLiteral("text"), QStringLiteral("分组框"));
    const QFont font = controlFont(b);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(caption);
    const int th = metrics.height();
    const qreal half = th * 0.5;
    // The frame's top edge runs through the middle of the caption: a text height of 16 gives half
    // 8 and top 16, with the plate from 6 to 26.
    const qreal top = half + 8;

    hairRect(painter, QRectF(1, top, w - 2, h - 1 - top),
             trimmedColour(b, QStringLiteral("borderColor"), QColor(80, 80, 88)));
    painter->fillRect(QRectF(12, top - half - 2, tw + 12, th + 4),
                      trimmedColour(b, QStringLiteral("backColor"), QColor(32, 32, 32)));
    painter->setPen(trimmedColour(b, QStringLiteral("foreColor"), QColor(0xCC, 0xCC, 0xCC)));
    painter->drawText(QRectF(18, 6, tw, th + 4), Qt::AlignLeft | Qt::AlignVCenter, caption);

    QFont hintFont(text(b, QStringLiteral("fontName"), QStringLiteral("Microsoft YaHei UI")));
    // The hint is two sizes smaller than the caption but at least 9: 12 gives 10, and 10 gives 9.
    hintFont.setPointSize(
        ZQDesigner::fontPointSize(qMax(integer(b, QStringLiteral("fontSize"), 12) - 2, 9)));
    painter->setFont(hintFont);
    painter->setPen(QColor(0x78, 0x78, 0x7D));
    painter->drawText(QRectF(11, top + 16, w - 22, h - 1 - top - 26), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("（分组内容区域）"));
}
