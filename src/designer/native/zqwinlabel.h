#pragma once

// The native label: text on a transparent, solid or gradient background (the gradient presets
// are found by their colour words anywhere in "gradientPreset"), with padding, a rounded
// border or a dotted design outline, eliding, word wrap and a shadow.

#include "zqwincomponentwidget.h"

class ZQWinLabel : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinLabel();

protected:
    void paintControl(QPainter *painter) override;
};
