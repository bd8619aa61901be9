#include "customgroupbox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>

namespace {

// Room above the layout beside the title's line spacing, and the other margins.
const int titleRoom = 40;
const int sideMargin = 10;
const int bottomMargin = 8;
const int leastWidth = 120;

} // namespace

CustomGroupBox::CustomGroupBox(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_titleFont(QStringLiteral("宋体"), 9)
    , m_titleColor(0, 0, 0)
    , m_borderColor(255, 255, 255)
    , m_backgroundColor(240, 240, 240)
{
    // The least width, 120, is a floor of minimumSizeHint: a fixed minimum would let a layout
    // squeeze a wider content (a check box's text) below its own width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    updateTitleGeometry();
}

void CustomGroupBox::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    titleChanged();
}

void CustomGroupBox::setTitleFont(const QFont &font)
{
    if (font == m_titleFont)
        return;
    m_titleFont = font;
    titleChanged();
}

void CustomGroupBox::setTitleMargin(int margin)
{
    if (margin == m_titleMargin)
        return;
    m_titleMargin = margin;
    titleChanged();
}

void CustomGroupBox::setDarkColours()
{
    setBackgroundColor(QColor(45, 45, 45));
    setBorderColor(QColor(68, 68, 68));
    setTitleColor(QColor(224, 224, 224));
}

void CustomGroupBox::setTitleColor(const QColor &color)
{
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    update();
}

void CustomGroupBox::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void CustomGroupBox::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

void CustomGroupBox::titleChanged()
{
    updateTitleGeometry();
    updateContentGeometry();
    update();
}

QFontMetrics CustomGroupBox::titleMetrics() const
{
    // The widget's own resolution, which its painting uses as well.
    return QFontMetrics(m_titleFont, this);
}

int CustomGroupBox::titleLineSpacing() const
{
    return titleMetrics().lineSpacing();
}

void CustomGroupBox::applyContentsMargins()
{
    setContentsMargins(sideMargin, titleLineSpacing() + titleRoom, sideMargin, bottomMargin);
}

void CustomGroupBox::updateTitleGeometry()
{
    m_frameTop = titleMetrics().height() / 2 + 4;
    applyContentsMargins();
}

void CustomGroupBox::updateContentGeometry()
{
    if (width() <= 0 || !layout())
        return;
    applyContentsMargins();
    setMinimumHeight(titleLineSpacing() + titleRoom + bottomMargin
                     + layout()->minimumSize().height());
    updateGeometry();
}

QSize CustomGroupBox::sizeHint() const
{
    if (!layout())
        return QWidget::sizeHint();
    // The content's own room plus the box's margins at both sides (4 left the content 16 px
    // short, cutting the right end of a check box's text).
    return layout()->sizeHint()
        + QSize(2 * sideMargin, titleLineSpacing() + titleRoom + bottomMargin);
}

QSize CustomGroupBox::minimumSizeHint() const
{
    if (!layout())
        return QWidget::minimumSizeHint();
    return (layout()->minimumSize()
            + QSize(2 * sideMargin, titleLineSpacing() + titleRoom + bottomMargin))
        .expandedTo(QSize(leastWidth, 0));
}

void CustomGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect();
    const int x1 = r.left();
    const int x2 = r.right();
    const int y2 = r.bottom();
    const int m = m_titleMargin;
    const int t = m_frameTop;
    painter.fillRect(r, m_backgroundColor);

    // The title as drawn: elided at the right when it is wider than the room between the
    // margins. The gap in the top edge is the drawn text's, so an elided title keeps the edge
    // right of its ellipsis.
    const QFontMetrics metrics = titleMetrics();
    const int room = width() - 2 * m;
    QString drawn = m_title;
    if (metrics.horizontalAdvance(m_title) > room)
        drawn = metrics.elidedText(m_title, Qt::ElideRight, room);
    const int drawnWidth = metrics.horizontalAdvance(drawn);

    painter.save();
    painter.setPen(QPen(m_borderColor, 1));
    // The left edge starts at the frame line, not at the top.
    painter.drawLine(x1, t, x1, y2 - 1);
    if (m > x1 + 1)
        painter.drawLine(x1, t, m - 4, t);
    if (drawnWidth + m + 4 < x2 - 1)
        painter.drawLine(drawnWidth + m + 4, t, x2 - 1, t);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    painter.drawLine(x2 - 1, t + 1, x2 - 1, y2 - 1);
    painter.setPen(QPen(m_borderColor, 1));
    painter.drawLine(x1 + 1, y2 - 2, x2 - 2, y2 - 2);
    painter.drawLine(x2 - 2, t + 1, x2 - 2, y2 - 2);
    painter.restore();

    if (!m_title.isEmpty()) {
        painter.save();
        painter.setFont(m_titleFont);
        painter.setPen(m_titleColor);
        painter.fillRect(m - 2, 2, drawnWidth + 4, metrics.height() + 4, m_backgroundColor);
        painter.drawText(m, metrics.ascent() + 4, drawn);
        painter.restore();
    }

    if (!isEnabled())
        painter.fillRect(r, QColor(128, 128, 128, 80));
}

void CustomGroupBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateContentGeometry();
}

void CustomGroupBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateContentGeometry();
}

bool CustomGroupBox::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The content asked for other room (a style sheet polished it, its font changed): the least
    // height follows, or the box would keep a height from before and squeeze its last row.
    if (event->type() == QEvent::LayoutRequest)
        updateContentGeometry();
    return handled;
}

void CustomGroupBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
