#pragma once

// The colour picker's swatch: a framed label filled, two pixels inside its edge, with one
// colour (white at first).

#include <QColor>
#include <QLabel>

class ColorPreview : public QLabel
{
    Q_OBJECT

public:
    explicit ColorPreview(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Takes the colour and repaints.
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
};
