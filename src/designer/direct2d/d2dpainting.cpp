// The faces of the Direct2D items. They depend only on the item's size, its selection and hover
// state and the properties "text", "placeholder", "enabled" and "checked": the colour properties
// are written to the window file for the generated program and do not change the preview.

#include "d2dcomponents.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

namespace Palette {
const QColor windowBackground(45, 45, 48);
const QColor titleBar(60, 60, 60);
const QColor captionHover(90, 90, 90);
const QColor closeHover(232, 17, 35);
const QColor buttonFace(64, 64, 72);
const QColor buttonHover(89, 89, 97);
const QColor buttonBorder(100, 100, 110);
const QColor field(51, 51, 55);
const QColor fieldBorder(67, 67, 70);
const QColor accent(0, 120, 215);
const QColor fieldText(220, 220, 220);
const QColor placeholderText(128, 128, 128);
const QColor text(Qt::white);
const QColor windowBorder(100, 100, 100);
const QColor pictureFace(60, 60, 65);
const QColor pictureGlyph(120, 120, 120);
} // namespace Palette

constexpr qreal titleBarHeight = 32;
constexpr qreal captionButtonWidth = 45;

QFont faceFont(int pointSize, bool italic = false)
{
    QFont font(QStringLiteral("Microsoft YaHei UI"), pointSize);
    font.setItalic(italic);
    return font;
}

QString textOf(const D2DComponentWidget *item, const char *name)
{
    return item->getProperty(QLatin1String(name)).toString();
}

QRectF itemRect(const D2DComponentWidget *item)
{
    return QRectF(QPointF(0, 0), item->size());
}

// Shrunk by half a unit, so that a one-unit line falls on whole pixels.
QRectF borderRect(const QRectF &rect)
{
    return rect.adjusted(0.5, 0.5, -0.5, -0.5);
}

// The text box's, text area's and combo box's field: accent frame while selected.
void paintField(QPainter *painter, const D2DComponentWidget *item)
{
    const QRectF rect = itemRect(item);
    painter->fillRect(rect, Palette::field);
    painter->setBrush(Qt::NoBrush);
    if (item->isDesignSelected())
        painter->setPen(QPen(Palette::accent, 2));
    else
        painter->setPen(QPen(Palette::fieldBorder, 1));
    painter->drawRect(borderRect(rect));
}

// The text, or the placeholder in grey italics while the text is empty.
void paintFieldText(QPainter *painter, const D2DComponentWidget *item, const QRectF &area,
                    int flags)
{
    const QString text = textOf(item, "text");
    if (!text.isEmpty()) {
        painter->setPen(Palette::fieldText);
        painter->setFont(faceFont(9));
        painter->drawText(area, flags, text);
    } else {
        painter->setPen(Palette::placeholderText);
        painter->setFont(faceFont(9, true));
        painter->drawText(area, flags, textOf(item, "placeholder"));
    }
}

// The caption of a check box or radio button, right of its mark.
void paintMarkCaption(QPainter *painter, const D2DComponentWidget *item)
{
    const QRectF rect = itemRect(item);
    painter->setPen(Palette::text);
    painter->setFont(faceFont(9));
    painter->drawText(QRectF(rect.x() + 22, rect.y(), rect.width() - 22, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, textOf(item, "text"));
}

} // namespace

void D2DWindow::paintControl(QPainter *painter)
{
    const QRectF rect = itemRect(this);
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    painter->fillRect(rect, Palette::windowBackground);
    painter->fillRect(QRectF(x, y, w, titleBarHeight), Palette::titleBar);

    painter->setPen(Palette::text);
    painter->setFont(faceFont(10));
    painter->drawText(QRectF(x + 10, y, w - 160, titleBarHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      textOf(this, "text"));

    // Minimise, maximise, close from left to right; all three light up together on hover.
    static const QString glyphs[]
        = {QStringLiteral("\u2013"), QStringLiteral("\u25A1"), QStringLiteral("\u2715")};
    for (int n = 3; n >= 1; --n) {
        const int index = 3 - n;
        const QRectF button(x + w - n * captionButtonWidth, y, captionButtonWidth, titleBarHeight);
        QColor fill(0, 0, 0, 0);
        if (isHovered())
            fill = index == 2 ? Palette::closeHover : Palette::captionHover;
        painter->fillRect(button, fill);
        painter->setPen(Palette::text);
        painter->drawText(button, Qt::AlignCenter, glyphs[index]);
    }

    painter->setPen(QPen(Palette::windowBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(borderRect(rect));
}

void D2DButton::paintControl(QPainter *painter)
{
    QColor face = Palette::buttonFace;
    if (!getProperty(QStringLiteral("enabled")).toBool())
        face = Palette::field;
    else if (isHovered())
        face = Palette::buttonHover;
    const QRectF rect = itemRect(this);
    painter->fillRect(rect, face);
    painter->setPen(QPen(Palette::buttonBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(borderRect(rect));
    painter->setPen(Palette::text);
    painter->setFont(faceFont(9));
    painter->drawText(rect, Qt::AlignCenter, textOf(this, "text"));
}

void D2DLabel::paintControl(QPainter *painter)
{
    painter->setPen(Palette::text);
    painter->setFont(faceFont(9));
    painter->drawText(itemRect(this), Qt::AlignLeft | Qt::AlignVCenter, textOf(this, "text"));
}

void D2DTextBox::paintControl(QPainter *painter)
{
    paintField(painter, this);
    const QRectF rect = itemRect(this);
    paintFieldText(painter, this, QRectF(rect.x() + 8, rect.y(), rect.width() - 16, rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter);
}

void D2DTextArea::paintControl(QPainter *painter)
{
    paintField(painter, this);
    const QRectF rect = itemRect(this);
    paintFieldText(painter, this,
                   QRectF(rect.x() + 8, rect.y() + 4, rect.width() - 16, rect.height() - 8),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}

void D2DCheckBox::paintControl(QPainter *painter)
{
    const QRectF rect = itemRect(this);
    const QRectF box(rect.x(), rect.y() + (rect.height() - 16) / 2, 16, 16);
    painter->fillRect(box, Palette::field);
    painter->setPen(QPen(Palette::fieldBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(borderRect(box));
    if (getProperty(QStringLiteral("checked")).toBool()) {
        const qreal bx = box.x();
        const qreal by = box.y();
        painter->setPen(QPen(Palette::accent, 2));
        painter->drawLine(QPointF(bx + 3, by + 8), QPointF(bx + 6, by + 12));
        painter->drawLine(QPointF(bx + 6, by + 12), QPointF(bx + 13, by + 3));
    }
    paintMarkCaption(painter, this);
}

void D2DRadioButton::paintControl(QPainter *painter)
{
    const QRectF rect = itemRect(this);
    const QPointF centre(rect.x() + 8, rect.y() + rect.height() / 2);
    painter->setBrush(Palette::field);
    painter->setPen(Palette::fieldBorder);
    painter->drawEllipse(centre, 7.5, 7.5);
    if (getProperty(QStringLiteral("checked")).toBool()) {
        painter->setBrush(Palette::accent);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(centre, 4, 4);
    }
    paintMarkCaption(painter, this);
}

void D2DComboBox::paintControl(QPainter *painter)
{
    paintField(painter, this);
    const QRectF rect = itemRect(this);
    painter->setPen(Palette::fieldText);
    painter->setFont(faceFont(9));
    painter->drawText(QRectF(rect.x() + 8, rect.y(), rect.width() - 32, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, textOf(this, "text"));

    const qreal ax = rect.x() + rect.width() - 16;
    const qreal ay = rect.y() + (rect.height() - 6) / 2;
    QPainterPath arrow;
    arrow.moveTo(ax, ay);
    arrow.lineTo(ax + 10, ay);
    arrow.lineTo(ax + 5, ay + 6);
    arrow.closeSubpath();
    painter->fillPath(arrow, Palette::text);
}

void D2DGroupBox::paintControl(QPainter *painter)
{
    const QRectF rect = itemRect(this);
    const QString title = textOf(this, "text");
    painter->setFont(faceFont(9));
    const QFontMetrics metrics = painter->fontMetrics();
    const int fh = metrics.height();
    const int tw = metrics.horizontalAdvance(title);
    const int x = int(rect.x());
    const int y = int(rect.y());

    // A strip of the background at the top edge; the frame below stays whole.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Palette::windowBackground);
    painter->drawRect(QRect(x + 10, y, tw + 6, 1));

    painter->setPen(QPen(Palette::fieldBorder, 1));
    painter->drawRect(QRectF(rect.x() + 0.5, rect.y() + fh / 2 + 0.5, rect.width() - 1,
                             rect.height() - fh / 2 - 1));

    painter->setPen(Palette::text);
    painter->drawText(QPoint(x + 13, y + metrics.ascent()), title);
}

void D2DPictureBox::paintControl(QPainter *painter)
{
    const QRectF rect = itemRect(this);
    painter->fillRect(rect, Palette::pictureFace);
    painter->setPen(QPen(Palette::fieldBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(borderRect(rect));
    painter->setPen(Palette::pictureGlyph);
    painter->setFont(faceFont(16));
    painter->drawText(rect, Qt::AlignCenter, QStringLiteral("\U0001F5BC"));
}
