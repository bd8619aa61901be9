#pragma once

// The text kinds: text box, text area, rich edit and the super text box (the virtual text box
// of the runtime).

#include "componentwidget.h"

class TextBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    TextBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class TextAreaComponent : public ComponentWidget
{
    Q_OBJECT

public:
    TextAreaComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class RichEditComponent : public ComponentWidget
{
    Q_OBJECT

public:
    RichEditComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class VirtualTextBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    VirtualTextBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};
