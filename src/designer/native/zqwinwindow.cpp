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

void ZQWinWindow::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const QString title = text(b, QStringLiteral("text"), QStringLiteral("ZQ窗口"));
    const QColor back = plainColour(b, QStringLiteral("backColor"), QStringLiteral("#202020"));
    const QColor titleBar
        = plainColour(b, QStringLiteral("titleBarColor"), QStringLiteral("#2D2D30"));

    painter->setPen(Qt::NoPen);
    if (w > 8 && h > 8) {
        // The shadow darkens towards the window: outside in, each ring one step nearer.
        for (int ring = 4; ring >= 1; --ring) {
            painter->setBrush(QColor(0, 0, 0, 18 * (5 - ring)));
            painter->drawRoundedRect(QRectF(-ring, -ring, w + 2 * ring, h + 2 * ring), ring + 2,
                                     ring + 2);
        }
    }

    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 4, 4);
    painter->setClipPath(clip, Qt::ReplaceClip);

    QLinearGradient titleGradient(QPointF(0, 0), QPointF(0, 40));
    titleGradient.setColorAt(0, titleBar.lighter(112));
    titleGradient.setColorAt(1, titleBar);
    painter->setBrush(titleGradient);
    painter->drawRect(QRectF(0, 0, w, 40));
    painter->setPen(pen(QColor(60, 60, 64)));
    painter->drawLine(QPointF(0, 40), QPointF(w, 40));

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
    painter->drawRect(QRectF(w - 46, 0, 46, 40));
    painter->setPen(pen(glyph, 1.5));
    painter->drawLine(QPointF(w - 30, 10), QPointF(w - 16, 22));
    painter->drawLine(QPointF(w - 16, 10), QPointF(w - 30, 22));

    const QRectF client(0, 40, w, h - 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    painter->drawRect(client);
    if (h > 120 && w > 200) {
        QFont hintFont(QStringLiteral("Microsoft YaHei UI"));
        hintFont.setPointSize(11);
        painter->setFont(hintFont);
        painter->setPen(QColor(80, 80, 80));
        painter->drawText(client, Qt::AlignCenter, QStringLiteral("拖放组件到此处"));
    }

    painter->setClipping(false);
    painter->setPen(pen(QColor(70, 70, 74)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
}
