#include "zqwinchoicecontrols.h"

#include "zqwinpreviewstyle.h"

#include <QPainter>

using namespace ZQWinPreview;

namespace {

// Where a check box or radio button puts its 13-pixel box and its text.
struct ChoiceLayout
{
    qreal boxX;
    qreal boxY;
    QRectF textRect;
    Qt::Alignment textAlignment;
};

ChoiceLayout choiceLayout(const Bag &b, const QSizeF &size)
{
    const qreal w = size.width(), h = size.height();
    const qreal boxY = h * 0.5 - 7;
    if (text(b, QStringLiteral("checkAlign")) == QStringLiteral("右侧"))
        return {w - 16, boxY, QRectF(2, 0, w - 24, h), Qt::AlignRight | Qt::AlignVCenter};
    return {2, boxY, QRectF(22, 0, w - 24, h), Qt::AlignLeft | Qt::AlignVCenter};
}

void seedChoice(QMap<QString, QVariant> &b, const QString &caption)
{
    b.insert(QStringLiteral("text"), caption);
    b.insert(QStringLiteral("width"), 120);
    b.insert(QStringLiteral("height"), 22);
    b.insert(QStringLiteral("checked"), false);
}

QColor foreColour(const Bag &b)
{
    return trimmedColour(b, QStringLiteral("foreColor"), QColor(0xCC, 0xCC, 0xCC));
}

} // namespace

// --- check box ---

ZQWinCheckBox::ZQWinCheckBox()
    : ZQWinComponentWidget(ZQWinControlType::CheckBox)
{
    resize(120, 22);
    auto &b = bag();
    seedChoice(b, QStringLiteral("复选框"));
    b.insert(QStringLiteral("threeState"), false);
    b.insert(QStringLiteral("checkState"), QStringLiteral("未选中"));
    b.insert(QStringLiteral("checkAlign"), QStringLiteral("左侧"));
    b.insert(QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
    b.insert(QStringLiteral("fontSize"), 12);
}

void ZQWinCheckBox::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const ChoiceLayout layout = choiceLayout(b, size());
    // 2 checked, 1 indeterminate, 0 clear; a three-state box reads only "checkState".
    int state;
    if (boolean(b, QStringLiteral("threeState"))) {
        const QString stateText = text(b, QStringLiteral("checkState"));
        state = stateText == QStringLiteral("选中") ? 2
            : stateText == QStringLiteral("不确定") ? 1
                                                    : 0;
    } else {
        state = boolean(b, QStringLiteral("checked")) ? 2 : 0;
    }
    const QColor textColour = foreColour(b);
    const qreal x = layout.boxX, y = layout.boxY;

    painter->setPen(pen(isHovered() ? frameAccent : frameNormal));
    painter->setBrush(boxFill);
    painter->drawRoundedRect(QRectF(x + 0.5, y + 0.5, 13, 13), 2, 2);
    painter->setPen(pen(textColour, 2));
    painter->setBrush(Qt::NoBrush);
    if (state == 2) {
        painter->drawLine(QPointF(x + 3, y + 7), QPointF(x + 6, y + 10));
        painter->drawLine(QPointF(x + 6, y + 10), QPointF(x + 11, y + 3));
    } else if (state == 1) {
        painter->drawLine(QPointF(x + 4, y + 7), QPointF(x + 10, y + 7));
    }
    painter->setFont(controlFont(b));
    painter->setPen(textColour);
    painter->drawText(layout.textRect, int(layout.textAlignment),
                      text(b, QStringLiteral("text"), QStringLiteral("复选框")));
}

// --- radio button ---

ZQWinRadioButton::ZQWinRadioButton()
    : ZQWinComponentWidget(ZQWinControlType::RadioButton)
{
    resize(120, 22);
    auto &b = bag();
    seedChoice(b, QStringLiteral("单选框"));
    b.insert(QStringLiteral("checkAlign"), QStringLiteral("左侧"));
    b.insert(QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
    b.insert(QStringLiteral("fontSize"), 12);
    b.insert(QStringLiteral("groupName"), QString());
}

void ZQWinRadioButton::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const ChoiceLayout layout = choiceLayout(b, size());
    const QColor textColour = foreColour(b);
    const qreal x = layout.boxX, y = layout.boxY;

    painter->setPen(pen(isHovered() ? frameAccent : frameNormal));
    painter->setBrush(boxFill);
    painter->drawEllipse(QRectF(x + 1, y + 1, 12, 12));
    if (boolean(b, QStringLiteral("checked"))) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(textColour);
        painter->drawEllipse(QRectF(x + 4, y + 4, 6, 6));
    }
    painter->setFont(controlFont(b));
    painter->setPen(textColour);
    painter->setBrush(Qt::NoBrush);
    painter->drawText(layout.textRect, int(layout.textAlignment),
                      text(b, QStringLiteral("text"), QStringLiteral("单选框")));
}

// --- combo box ---

ZQWinComboBox::ZQWinComboBox()
    : ZQWinComponentWidget(ZQWinControlType::ComboBox)
{
    resize(180, 30);
    auto &b = bag();
    b.insert(QStringLiteral("width"), 180);
    b.insert(QStringLiteral("height"), 30);
    b.insert(QStringLiteral("editable"), false);
    b.insert(QStringLiteral("items"), QStringLiteral("项1;项2;项3"));
    b.insert(QStringLiteral("selectedIndex"), 0);
    b.insert(QStringLiteral("foreColor"), QStringLiteral("#CCCCCC"));
    b.insert(QStringLiteral("fontSize"), 12);
}

void ZQWinComboBox::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const bool selected = isComponentSelected();
    QColor back = trimmedColour(b, QStringLiteral("backColor"), boxFill);
    if (isHovered() && !selected)
        back = back.lighter(108);
    const QRectF body(0.5, 0.5, w - 1, h - 1);
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    painter->drawRoundedRect(body, 3, 3);
    painter->setPen(pen(selected || isHovered() ? frameAccent : frameNormal));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(body, 3, 3);

    painter->setFont(controlFont(b));
    painter->setPen(foreColour(b));
    const QStringList items
        = text(b, QStringLiteral("items")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const int index = qMin(qMax(0, integer(b, QStringLiteral("selectedIndex"))), items.size() - 1);
    painter->drawText(QRectF(10, 0, w - 36, h), Qt::AlignLeft | Qt::AlignVCenter,
                      items.isEmpty() ? QStringLiteral("（空）") : items.at(index));
    painter->setPen(QColor(0xA0, 0xA0, 0xA5));
    painter->drawText(QRectF(w - 26, 0, 26, h), Qt::AlignCenter, QStringLiteral("▾"));
}
