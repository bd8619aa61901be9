#pragma once

// The container and layout kinds: group box, panel, drawing canvas, the three layouts and the
// two spacers. Their previews draw a frame and a name; the layouts' entries drive the canvas's
// flex layout, not the picture.

#include "componentwidget.h"

class GroupBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    GroupBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class PanelComponent : public ComponentWidget
{
    Q_OBJECT

public:
    PanelComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class DrawingCanvasComponent : public ComponentWidget
{
    Q_OBJECT

public:
    DrawingCanvasComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class HorizontalLayoutComponent : public ComponentWidget
{
    Q_OBJECT

public:
    HorizontalLayoutComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class VerticalLayoutComponent : public ComponentWidget
{
    Q_OBJECT

public:
    VerticalLayoutComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class GridLayoutComponent : public ComponentWidget
{
    Q_OBJECT

public:
    GridLayoutComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class HorizontalSpacerComponent : public ComponentWidget
{
    Q_OBJECT

public:
    HorizontalSpacerComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class VerticalSpacerComponent : public ComponentWidget
{
    Q_OBJECT

public:
    VerticalSpacerComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};
