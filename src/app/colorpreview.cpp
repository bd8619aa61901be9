#include "colorpreview.h"

#include <QPainter>

ColorPreview::ColorPreview(QWidget *parent)
    : QLabel(parent)
{
}

void ColorPreview::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorPreview::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), m_color);
}
