#pragma once

// The label kind: a small styled-text renderer with solid, gradient or picture backgrounds and
// gradient presets, a stand-in for transparency that borrows the colour of the window below,
// borders with dash styles, single sides, rounded corners and bevels, alignment, wrapping,
// eliding and padding, and the text effects of labeltext.h.

#include "componentwidget.h"
#include "labeltext.h"

class LabelComponent : public ComponentWidget
{
    Q_OBJECT

public:
    LabelComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;

private:
    // Fills `rect` with `colour`, or, when the colour is not visible, with the background of the
    // window component below the label.
    void fillBackground(QPainter *painter, const QRectF &rect, const QColor &colour) const;

    // The text effects of the last paint, kept until a property or the size changes them.
    LabelTextLayer m_textLayer;
};
