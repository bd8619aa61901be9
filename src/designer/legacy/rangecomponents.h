#pragma once

// The kinds that show a value in a range: progress bar and slider.

#include "componentwidget.h"

class ProgressBarComponent : public ComponentWidget
{
    Q_OBJECT

public:
    ProgressBarComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class SliderComponent : public ComponentWidget
{
    Q_OBJECT

public:
    SliderComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};
