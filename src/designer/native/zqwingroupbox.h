#pragma once

// The native group box: a frame with its caption on a plate in the top edge and a hint where
// its content goes.

#include "zqwincomponentwidget.h"

class ZQWinGroupBox : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinGroupBox();

protected:
    void paintControl(QPainter *painter) override;
};
