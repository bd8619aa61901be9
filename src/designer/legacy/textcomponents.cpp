#include "textcomponents.h"

#include "previewstyle.h"

#include <QPainter>

using namespace LegacyPreview;

namespace {

// The placeholder font: the painter's own at another size.
QFont placeholderFont(QFont font, int pointSize, bool bold)
{
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

// --- text box ---

TextBoxComponent::TextBoxComponent()
    : ComponentWidget(ZQ::TextBox)
{
    initDefaultProperties();
}

void TextBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), QString());
    bag().insert(QStringLiteral("backColor"), QColor(255, 255, 255));
    bag().insert(QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    resize(120, 24);
}

namespace {

// The text the preview shows: password characters, then the letter case. The property editor
// offers "全大写"/"全小写"; older designs hold "大写"/"小写": both mean the same.
QString displayedText(const Bag &p)
{
    QString shown = text(p, QStringLiteral("text"));
    if (boolean(p, QStringLiteral("passwordMode")) && !shown.isEmpty()) {
        const QString mask = text(p, QStringLiteral("passwordChar"), QStringLiteral("*"));
        shown = QString(shown.size(), mask.isEmpty() ? QChar('*') : mask.at(0));
    }
    const QString letterCase = text(p, QStringLiteral("charCase"), QStringLiteral("正常"));
    if (letterCase == QStringLiteral("大写") || letterCase == QStringLiteral("全大写"))
        shown = shown.toUpper();
    else if (letterCase == QStringLiteral("小写") || letterCase == QStringLiteral("全小写"))
        shown = shown.toLower();
    return shown;
}

} // namespace

void TextBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    fillRect(painter, r, colour(p, QStringLiteral("backColor"), Qt::white));
    drawEditFrame(painter, r, p);
    painter->setFont(QFont(text(p, QStringLiteral("fontName"), QStringLiteral("宋体")),
                           fontPointSize(integer(p, QStringLiteral("fontSize"), 9))));
    painter->setPen(pen(textColour(p)));
    painter->drawText(adjusted(r, 4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, displayedText(p));
    drawDisabledVeil(painter, r, p);
}

// --- text area ---

TextAreaComponent::TextAreaComponent()
    : ComponentWidget(ZQ::TextArea)
{
    initDefaultProperties();
}

void TextAreaComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), QString());
    bag().insert(QStringLiteral("backColor"), QColor(255, 255, 255));
    bag().insert(QStringLiteral("scrollBars"), QStringLiteral("默认（需要时自动显示）"));
    resize(200, 100);
}

void TextAreaComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    fillRect(painter, r, colour(p, QStringLiteral("backColor"), Qt::white));
    drawEditFrame(painter, r, p);
    if (!text(p, QStringLiteral("text")).isEmpty())
        drawBodyText(painter, r, p);
    drawDisabledVeil(painter, r, p);
}

// --- rich edit ---

RichEditComponent::RichEditComponent()
    : ComponentWidget(ZQ::RichEdit)
{
    initDefaultProperties();
}

void RichEditComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), QString());
    bag().insert(QStringLiteral("backColor"), QColor(255, 255, 255));
    resize(200, 120);
}

void RichEditComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    fillRect(painter, r, colour(p, QStringLiteral("backColor"), Qt::white));
    painter->setPen(pen(QColor(122, 122, 122)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outline(r));
    if (!text(p, QStringLiteral("text")).isEmpty()) {
        drawBodyText(painter, r, p);
        return;
    }
    painter->setPen(pen(QColor(255, 193, 7)));
    painter->setFont(placeholderFont(painter->font(), 8, painter->font().bold()));
    painter->drawText(adjusted(r, 4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("富文本"));
}

// --- super text box ---

VirtualTextBoxComponent::VirtualTextBoxComponent()
    : ComponentWidget(ZQ::SuperTextBox)
{
    initDefaultProperties();
}

void VirtualTextBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    bag().insert(QStringLiteral("text"), QString());
    bag().insert(QStringLiteral("showLineNumbers"), false);
    bag().insert(QStringLiteral("readOnly"), false);
    bag().insert(QStringLiteral("syntaxHighlight"), true);
    resize(250, 150);
}

void VirtualTextBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    fillRect(painter, r, QColor(248, 252, 255));
    painter->setPen(pen(QColor(100, 149, 237)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(outline(r), 4, 4);
    if (!text(p, QStringLiteral("text")).isEmpty()) {
        drawBodyText(painter, r, p);
        return;
    }
    painter->setPen(pen(QColor(30, 144, 255)));
    painter->setFont(placeholderFont(painter->font(), 8, true));
    painter->drawText(adjusted(r, 4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("超级文本"));
    painter->setFont(placeholderFont(painter->font(), 7, false));
    painter->setPen(pen(QColor(100, 149, 237)));
    painter->drawText(QRectF(r.x() + 4, r.y() + 20, r.width() - 8, r.height() - 24),
                      Qt::AlignLeft | Qt::AlignTop, QStringLiteral("(50MB+秒开)"));
}
