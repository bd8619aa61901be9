#pragma once

// The kinds whose preview is a button, a picture or a check mark: button, picture box, check
// box and radio button.

#include "componentwidget.h"

class ButtonComponent : public ComponentWidget
{
    Q_OBJECT

public:
    ButtonComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class PictureBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    PictureBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class CheckBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    CheckBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class RadioButtonComponent : public ComponentWidget
{
    Q_OBJECT

public:
    RadioButtonComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};
