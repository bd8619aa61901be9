/*
 * Gives four designer controls (button, picture box, check box, radio button) their starting
 * properties and draws their previews. Each constructor calls its own initDefaultProperties, which
 * runs the base version first, then inserts its values and sets a default size. paintContent reads
 * the property bag afresh on each call and paints from back to front, so later steps cover earlier
 * ones. Choices such as alignment are matched against exact Chinese words, and an unmatched word
 * falls through to a default branch.
 */
#include "buttoncomponents.h"

#include "designerpictures.h"
#include "picturedrawing.h"
#include "previewstyle.h"

#include <QPainter>

using namespace LegacyPreview;

// --- button ---

ButtonComponent::ButtonComponent()
    : ComponentWidget(ZQ::Button)
{
    initDefaultProperties();
}

// The base call comes first so that the values specific to a button are inserted after the general
// ones. The text starts as the component's name.
void ButtonComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), componentName());
    bag().insert(QStringLiteral("backColor"), QColor(242, 242, 242));
    resize(80, 28);
}

void ButtonComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const QColor back = colour(p, QStringLiteral("backColor"), QColor(242, 242, 242));
    QString imagePath = text(p, QStringLiteral("backImage"));
    // backImage wins; backgroundImage is consulted just when the first is empty.
    if (imagePath.isEmpty())
        imagePath = text(p, QStringLiteral("backgroundImage"));
    // The grey frame belongs to the plain button. As soon as a path is set the frame is dropped,
    // even if the picture fails to load, and the back colour alone remains.
    if (imagePath.isEmpty()) {
        painter->setBrush(back);
        painter->setPen(pen(QColor(173, 173, 173)));
        painter->drawRect(outline(r));
    } else {
        fillRect(painter, r, back);
        const QImage image = ZQDesigner::loadPicture(imagePath);
        // Drawing into a target rectangle stretches the picture to the button's size without
        // keeping its proportions.
        if (!image.isNull())
            painter->drawImage(r.toRect(), image);
    }

    painter->setFont(fontFromProperties(p, QStringLiteral("宋体"), 9, false));
    painter->setPen(pen(textColour(p)));
    const QString align = text(p, QStringLiteral("textAlign"), QStringLiteral("居中"));
    // Any word other than the left and right ones, including the default, centres the text.
    const Qt::Alignment flags = align == QStringLiteral("左对齐") ? Qt::AlignLeft | Qt::AlignVCenter
        : align == QStringLiteral("右对齐") ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignCenter;

    const QImage icon = ZQDesigner::loadPicture(text(p, QStringLiteral("icon")));
    // Icon and text exclude each other: the text is drawn just when no icon could be loaded.
    if (icon.isNull()) {
        painter->drawText(adjusted(r, 2, 0, -2, 0), int(flags), text(p, QStringLiteral("text")));
        return;
    }
    const int w = int(r.width()), h = int(r.height());
    // Leaves 2 pixels around the icon on the shorter side. At the default 80 by 28 the side is 24,
    // so a 48 by 24 icon is scaled to 24 by 12. A button 4 pixels high or less has no room and
    // gets no icon.
    const int side = qMin(w, h) - 4;
    if (side <= 0)
        return;
    const QImage scaled = icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawImage(QPoint(int((w - scaled.width()) * 0.5), int((h - scaled.height()) * 0.5)),
                       scaled);
}

// --- picture box ---

PictureBoxComponent::PictureBoxComponent()
    : ComponentWidget(ZQ::PictureBox)
{
    initDefaultProperties();
}

void PictureBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("imagePath"), QString());
    bag().insert(QStringLiteral("imageScaleMode"), QStringLiteral("缩放"));
    bag().insert(QStringLiteral("backColor"), QColor(45, 45, 48));
    bag().insert(QStringLiteral("pictureBorderWidth"), 0);
    // The same colour as the QColor(80, 80, 88) fallback passed when painting; keep the two in
    // step.
    bag().insert(QStringLiteral("pictureBorderColor"), QStringLiteral("#505058"));
    resize(120, 120);
}

void PictureBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    // Set before the picture is drawn, as a render hint affects only later drawing.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    fillRect(painter, r, colour(p, QStringLiteral("backColor"), QColor(45, 45, 48)));

    const QString path = text(p, QStringLiteral("imagePath")).trimmed();
    // An empty or blank path skips the loader, but the null image still goes to drawPictureByMode.
    const QImage image = path.isEmpty() ? QImage() : ZQDesigner::loadPicture(path);
    ZQDesigner::drawPictureByMode(
        painter, image, r.toRect(),
        text(p, QStringLiteral("imageScaleMode"), QStringLiteral("缩放")));
    // Drawn after the picture so that the border lies on top of it; the disabled veil follows and
    // covers both.
    ZQDesigner::drawPictureBorder(painter, r, integer(p, QStringLiteral("pictureBorderWidth")),
                                  text(p, QStringLiteral("pictureBorderColor")),
                                  QColor(80, 80, 88));
    drawDisabledVeil(painter, r, p);
}

// --- check box ---

CheckBoxComponent::CheckBoxComponent()
    : ComponentWidget(ZQ::CheckBox)
{
    initDefaultProperties();
}

void CheckBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    auto &b = bag();
    b.insert(QStringLiteral("text"), componentName());
    // Two records of the tick are kept: checked counts in two-state mode and checkState in
    // three-state mode. Painting reads one or the other according to threeState and does not
    // reconcile them.
    b.insert(QStringLiteral("checked"), false);
    b.insert(QStringLiteral("threeState"), false);
    b.insert(QStringLiteral("checkState"), QStringLiteral("未选中"));
    b.insert(QStringLiteral("checkAlign"), QStringLiteral("左侧"));
    b.insert(QStringLiteral("tooltip"), QString());
    b.insert(QStringLiteral("fontName"), QStringLiteral("宋体"));
    b.insert(QStringLiteral("fontSize"), 9);
    b.insert(QStringLiteral("foreColor"), QColor(0, 0, 0));
    b.insert(QStringLiteral("autoSize"), false);
    resize(100, 20);
}

void CheckBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QColor back = toColour(value(p, QStringLiteral("backColor")));
    // With an unset or transparent black background nothing is filled, so whatever lies behind the
    // control stays visible.
    if (back.isValid() && back != QColor(0, 0, 0, 0))
        fillRect(painter, r, back);

    const bool right
        = text(p, QStringLiteral("checkAlign"), QStringLiteral("左侧")) == QStringLiteral("右侧");
    // A 14 pixel box, centred vertically and 2 pixels from the chosen edge. In the default 100 by
    // 20 control it starts at x + 2 or x + 84, and at y + 3.
    const QRectF box(right ? x + w - 16 : x + 2, y + h * 0.5 - 7, 14, 14);
    fillRect(painter, box, Qt::white);
    painter->setPen(pen(QColor(180, 180, 180)));
    // The white fill is already there; without a brush the rounded rectangle adds just the
    // outline.
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box, 3, 3);

    bool tick = false;
    if (boolean(p, QStringLiteral("threeState"))) {
        const QString state = text(p, QStringLiteral("checkState"), QStringLiteral("未选中"));
        tick = state == QStringLiteral("选中");
        // The undetermined state is an 8 by 8 blue square inside the box and leaves tick false, so
        // no tick is drawn over it.
        if (state == QStringLiteral("不确定"))
            fillRect(painter, box.adjusted(3, 3, -3, -3), QColor(0, 120, 215));
    } else {
        tick = boolean(p, QStringLiteral("checked"));
    }
    if (tick) {
        painter->setPen(pen(Qt::black, 2));
        // Two strokes form the tick. For a box at (2, 3) they run from (5, 10) down to (9, 14) and
        // up to (13, 6).
        const QPoint start(int(box.x() + 3), int(box.y() + box.height() * 0.5));
        const QPoint bottom(int(box.x() + box.width() * 0.5), int(box.y() + box.height() - 3));
        const QPoint end(int(box.x() + box.width() - 3), int(box.y() + 3));
        painter->drawLine(start, bottom);
        painter->drawLine(bottom, end);
    }

    painter->setFont(fontFromProperties(p, QStringLiteral("宋体"), 9, false));
    painter->setPen(pen(textColour(p, true)));
    // Both layouts keep 4 pixels between text and box: on the left the box ends at x + 16 and text
    // starts at x + 20; on the right text ends at x + w - 20 and the box starts at x + w - 16.
    const QRectF textRect = right ? QRectF(x + 2, y, w - 22, h) : QRectF(x + 20, y, w - 20, h);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text(p, QStringLiteral("text")));
    drawDisabledVeil(painter, r, p);
}

// --- radio button ---

RadioButtonComponent::RadioButtonComponent()
    : ComponentWidget(ZQ::RadioButton)
{
    initDefaultProperties();
}

void RadioButtonComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), componentName());
    bag().insert(QStringLiteral("checked"), false);
    resize(100, 20);
}

void RadioButtonComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Same size and inset as the check box's left-hand box, so the two controls line up when
    // stacked.
    const QRectF circle(r.x() + 2, r.y() + r.height() * 0.5 - 7, 14, 14);
    painter->setBrush(Qt::white);
    painter->setPen(pen(QColor(122, 122, 122)));
    painter->drawEllipse(circle);
    if (boolean(p, QStringLiteral("checked"))) {
        painter->setBrush(Qt::black);
        // Insetting by 4 on each side leaves a dot 6 pixels across. The grey pen is still active
        // and outlines it.
        painter->drawEllipse(circle.adjusted(4, 4, -4, -4));
    }
    painter->setPen(pen(textColour(p, true)));
    painter->drawText(QRectF(r.x() + 20, r.y(), r.width() - 20, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text(p, QStringLiteral("text")));
}
