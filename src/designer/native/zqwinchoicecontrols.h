#pragma once

// The native choice controls: the check box (two or three states, box on the left or the
// right), the radio button and the combo box (the selected entry of "items", ";"-separated).

#include "zqwincomponentwidget.h"

class ZQWinCheckBox : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinCheckBox();

protected:
    void paintControl(QPainter *painter) override;
};

class ZQWinRadioButton : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinRadioButton();

protected:
    void paintControl(QPainter *painter) override;
};

class ZQWinComboBox : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinComboBox();

protected:
    void paintControl(QPainter *painter) override;
};
