#pragma once

// The kinds that show items: combo box, list box, and the tree and list views, whose pictures
// are built from the JSON item data the item editors store ("treeViewItems", "listViewHeaders",
// "listViewItems"). A list view also stands for the native designer's table (kind 20).

#include "componentwidget.h"

class ComboBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    ComboBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class ListBoxComponent : public ComponentWidget
{
    Q_OBJECT

public:
    ListBoxComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class TreeViewComponent : public ComponentWidget
{
    Q_OBJECT

public:
    TreeViewComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};

class ListViewComponent : public ComponentWidget
{
    Q_OBJECT

public:
    ListViewComponent();

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;
};
