#pragma once

// The native edit controls: the single-line text box (hint text, password mask, focus line and
// caret when selected) and the multi-line text area (placeholder, scroll bars by "scrollBars",
// read-only colour).

#include "zqwincomponentwidget.h"

class ZQWinTextBox : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinTextBox();

protected:
    void paintControl(QPainter *painter) override;
};

class ZQWinTextArea : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinTextArea();

protected:
    void paintControl(QPainter *painter) override;
};
