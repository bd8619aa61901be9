#pragma once

// The window kind: the design's window with its caption band, caption buttons and background.

#include "componentwidget.h"

class WindowComponent : public ComponentWidget
{
    Q_OBJECT

public:
    WindowComponent();

    // The colour a window shows as its background: "backColor", except that an absent,
    // invalid or opaque black colour shows as #F0F0F0 (labels borrow it too).
    static QColor shownBackColor(const QVariant &backColor);

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};
