#pragma once

// The native push button: a square button with a Win32 bevel, or a rounded one whose corners
// show its window's colour, with a pressed and a hover look, a default-button ring and the
// command-link layout with a note line.
//
// "textAlign" takes the native words "左", "居中" and "右" (the legacy designer's buttons use
// "左对齐", "居中" and "右对齐"): any other text centres.

#include "zqwincomponentwidget.h"

class ZQWinButton : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinButton();

protected:
    void paintControl(QPainter *painter) override;

private:
    // The colour behind the rounded corners: the first widget ancestor's "backColor".
    QColor cornerBackground() const;
};
