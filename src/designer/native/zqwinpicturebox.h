#pragma once

// The native picture box: the picture of "imagePath" by "imageScaleMode", read through the
// designers' picture loader (regular files only, size-capped, cached), a hint when no path is
// set, a red notice when the file does not load, and a border.

#include "zqwincomponentwidget.h"

class ZQWinPictureBox : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinPictureBox();

protected:
    void paintControl(QPainter *painter) override;
};
