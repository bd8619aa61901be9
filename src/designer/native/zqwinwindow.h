#pragma once

// The native design's window: a dark frameless Win32 window with a 40-pixel title bar, caption
// buttons, a drop shadow and the client area that controls are placed on. It lies below every
// control (z −1000) and stays top-level.

#include "zqwincomponentwidget.h"

class ZQWinWindow : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinWindow();

protected:
    void paintControl(QPainter *painter) override;
    // The drop hint shows only on an empty window: a control placed or taken away repaints it.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
