/*
 * Paints previews of a single-line and a multi-line edit control from their property bags. Each
 * constructor stores the defaults of a new item, and each paintControl reads them again together
 * with the hover and selection state. Both draw the body through drawEditBody first and then lay
 * the text on it, in a grey hint colour when there is no content. The text box adds a focus line
 * and a caret while selected; the text area draws its scroll bars before the text and narrows the
 * text area to clear them.
 */
#include "zqwintextcontrols.h"

#include "zqwinpreviewstyle.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace ZQWinPreview;

namespace {

// The first character of a text, a surrogate pair kept whole.
QString firstCharacter(const QString &text)
{
    // The text must not be empty, since at(0) is read unchecked; the caller tests that first. A
    // character outside the basic plane takes two units, and cutting it after one would leave half
    // a pair.
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

// The rounded body of an edit control of the given size: filled, the focus line along the
// bottom when there is one, outlined.
void drawEditBody(QPainter *painter, const QSizeF &size, qreal radius, const QColor &back,
                  const QColor &frame, const QLinearGradient *focusLine)
{
    const qreal w = size.width(), h = size.height();
    QPainterPath path;
    // The half-pixel inset centres a one-pixel outline on whole pixels: a width of 160 gives edges
    // at 0.5 and 159.5.
    path.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    painter->drawPath(path);
    if (focusLine) {
        painter->setPen(QPen(QBrush(*focusLine), 2));
        painter->drawLine(QPointF(2, h - 0.5), QPointF(w - 2, h - 0.5));
    }
    // The outline comes last so that it lies over the focus line. The brush has to be cleared
    // first, or this second drawPath would fill the body again and hide that line.
    painter->setPen(pen(frame));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

} // namespace

// --- text box ---

ZQWinTextBox::ZQWinTextBox()
    : ZQWinComponentWidget(ZQWinControlType::TextBox)
{
    resize(160, 28);
    // The bag's width and height must match the resize above. The stored alignment is 居中, whereas
    // paintControl passes 上 as its fall-back, so the stored value matters for how a new box looks.
    auto &b = bag();
    b.insert(QStringLiteral("text"), QString());
    b.insert(QStringLiteral("placeholder"), QStringLiteral("请输入文本..."));
    b.insert(QStringLiteral("width"), 160);
    b.insert(QStringLiteral("height"), 28);
    b.insert(QStringLiteral("cornerRadius"), 3);
    b.insert(QStringLiteral("password"), false);
    b.insert(QStringLiteral("verticalAlign"), QStringLiteral("居中"));
    b.insert(QStringLiteral("maxLength"), 0);
    b.insert(QStringLiteral("readOnly"), false);
    b.insert(QStringLiteral("cueBannerFocused"), false);
}

void ZQWinTextBox::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const bool selected = isComponentSelected();
    const QString content = text(b, QStringLiteral("text"));
    QString hint = text(b, QStringLiteral("placeholder"), QStringLiteral("请输入文本..."));
    const QString cue = text(b, QStringLiteral("cueBanner")).trimmed();
    // A cue banner takes precedence over the placeholder; one made of blanks is trimmed to nothing
    // and leaves the placeholder in place.
    if (!cue.isEmpty())
        hint = cue;
    const QString maskText = text(b, QStringLiteral("passwordChar"));
    // A longer mask text counts by its first character: "ab" masks with "a". Without one a bullet
    // is used.
    const QString mask = maskText.isEmpty() ? QString(QChar(0x2022)) : firstCharacter(maskText);

    QColor back = trimmedColour(b, QStringLiteral("backColor"), QColor(51, 51, 55));
    // Hovering brightens the body by 8 percent unless the box is selected; the accent frame
    // appears in both states.
    if (isHovered() && !selected)
        back = back.lighter(108);
    const QColor frame = selected || isHovered() ? frameAccent : frameNormal;
    // The gradient runs in item coordinates, fading in over the first 15 percent and out over the
    // last: in a box 160 wide it is at full colour from 24 to 136.
    QLinearGradient focus(QPointF(0, h), QPointF(w, h));
    focus.setColorAt(0, QColor(0, 122, 204, 0));
    focus.setColorAt(0.15, frameAccent);
    focus.setColorAt(0.85, frameAccent);
    focus.setColorAt(1, QColor(0, 122, 204, 0));
    drawEditBody(painter, size(), integer(b, QStringLiteral("cornerRadius"), 3), back, frame,
                 selected ? &focus : nullptr);

    const QRectF area(8, 2, w - 16, h - 4);
    const QFont font = controlFont(b);
    painter->setFont(font);
    const QString vertical = text(b, QStringLiteral("verticalAlign"), QStringLiteral("上"));
    // Two spellings mean centred; a value that is none of the known ones aligns to the top.
    const Qt::Alignment flags = Qt::AlignLeft
        | (vertical == QStringLiteral("居中") || vertical == QStringLiteral("中") ? Qt::AlignVCenter
               : vertical == QStringLiteral("下")                                 ? Qt::AlignBottom
                                                                                  : Qt::AlignTop);
    const QColor textColour
        = trimmedColour(b, QStringLiteral("foreColor"), QColor(0xDC, 0xDC, 0xDC));
    // Stays empty while the hint is drawn, which puts the caret at the start of the field and not
    // behind the hint.
    QString shown;
    if (!content.isEmpty()) {
        // Counts code points, not UTF-16 units, so a letter followed by a surrogate pair, three
        // units long, gets two mask characters.
        shown = boolean(b, QStringLiteral("password")) ? mask.repeated(content.toUcs4().size())
                                                       : content;
        painter->setPen(textColour);
        painter->drawText(area, int(flags), shown);
    } else {
        painter->setPen(QColor(0x80, 0x80, 0x80));
        painter->drawText(area, int(flags), hint);
    }
    if (selected) {
        // The caret follows the text as shown, masked or not, and stops at the right edge of the
        // text area: in a box 160 wide that area is 144, so x is at most 152.
        const qreal x = qMin(QFontMetricsF(font).horizontalAdvance(shown), area.width()) + 8;
        painter->setPen(pen(textColour, 1.5));
        painter->drawLine(QPointF(x, 4), QPointF(x, h - 4));
    }
}

// --- text area ---

ZQWinTextArea::ZQWinTextArea()
    : ZQWinComponentWidget(ZQWinControlType::TextArea)
{
    resize(200, 80);
    auto &b = bag();
    b.insert(QStringLiteral("text"), QString());
    b.insert(QStringLiteral("width"), 200);
    b.insert(QStringLiteral("height"), 80);
    b.insert(QStringLiteral("cornerRadius"), 3);
    b.insert(QStringLiteral("readOnly"), false);
    b.insert(QStringLiteral("maxLength"), 0);
    b.insert(QStringLiteral("placeholder"), QStringLiteral("多行文本…"));
    // Has to equal the text named automatic in paintControl exactly; another wording would match
    // no mode there and show no bar.
    b.insert(QStringLiteral("scrollBars"), QStringLiteral("默认（需要时自动显示）"));
    b.insert(QStringLiteral("wordWrap"), true);
}

void ZQWinTextArea::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    const bool selected = isComponentSelected();
    const QString content = text(b, QStringLiteral("text"));

    QColor back = trimmedColour(b, QStringLiteral("backColor"), QColor(51, 51, 55));
    if (isHovered() && !selected)
        back = back.lighter(108);
    drawEditBody(painter, size(), integer(b, QStringLiteral("cornerRadius"), 3), back,
                 selected || isHovered() ? frameAccent : frameNormal, nullptr);

    // "无" shows no bar; an empty value and "自动" mean the default vertical bar.
    const QString automatic = QStringLiteral("默认（需要时自动显示）");
    QString mode = text(b, QStringLiteral("scrollBars")).trimmed();
    // Alternative names are brought to one spelling before the tests below. A mode that matches
    // none of them, as "无" does, leaves both bars off.
    if (mode.isEmpty() || mode == QStringLiteral("自动"))
        mode = automatic;
    else if (mode == QStringLiteral("垂直"))
        mode = QStringLiteral("纵向");
    else if (mode == QStringLiteral("水平"))
        mode = QStringLiteral("横向");
    const bool both = mode == QStringLiteral("两者");
    const bool showV = both || mode == automatic || mode == QStringLiteral("纵向");
    const bool showH = both || mode == QStringLiteral("横向");
    painter->setPen(pen(QColor(0x5A, 0x5A, 0x60)));
    painter->setBrush(QColor(0x30, 0x30, 0x34));
    // With both bars each is 9 pixels shorter to keep the corner free. At 200 by 80 the vertical
    // one spans y 4 to 67 at x 191, the horizontal one x 4 to 187 at y 71.
    if (showV)
        painter->drawRect(QRectF(w - 9, 4, 7, h - 8 - (showH ? 9 : 0)));
    if (showH)
        painter->drawRect(QRectF(4, h - 9, w - 8 - (showV ? 9 : 0), 7));

    // The right and bottom margins grow by 9 where a bar is shown. At 200 by 80 with the vertical
    // bar the text gets 173 by 66 pixels and ends at x 181, 10 short of the bar.
    const QRectF area(8, 6, w - (showV ? 19 : 10) - 8, h - (showH ? 17 : 8) - 6);
    painter->setFont(controlFont(b));
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (boolean(b, QStringLiteral("wordWrap"), true))
        flags |= Qt::TextWordWrap;
    // Text of blanks or line breaks alone counts as empty here, while the text box would draw it
    // as content. The early return keeps the text colour and the read-only shade away from the
    // placeholder.
    if (content.trimmed().isEmpty()) {
        painter->setPen(QColor(0x80, 0x80, 0x80));
        painter->drawText(area, flags,
                          text(b, QStringLiteral("placeholder"), QStringLiteral("多行文本…")));
        return;
    }
    QColor textColour = trimmedColour(b, QStringLiteral("foreColor"), QColor(0xDC, 0xDC, 0xDC));
    // Read-only text is dimmed by dividing its brightness by 1.2, which takes the default grey
    // from 220 to about 183; a colour set by the user is dimmed likewise.
    if (boolean(b, QStringLiteral("readOnly")))
        textColour = textColour.darker(120);
    painter->setPen(textColour);
    painter->drawText(area, flags, content);
}
