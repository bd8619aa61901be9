#pragma once

// The design-time nodes of a tree view, edited as a tree. A tree travels as a JSON array of its
// root nodes; a node is {"text": caption} with "children" (an array of nodes) when it has any.
// The caller fills treeWidget() with itemFromJson() of each root and, after Accepted, writes
// itemToJson() of each top-level item back.

#include <QDialog>
#include <QJsonObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

class TreeViewItemsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TreeViewItemsDialog(QWidget *parent = nullptr);

    QTreeWidget *treeWidget() const { return m_tree; }

    // The compact JSON of the node and its subtree ("children" before "text"); "{}" for null.
    static QString itemToJson(const QTreeWidgetItem *item);
    // A new editable item (the caller owns it): the caption "text", or "新节点" when that is
    // empty; the objects of an array "children" as its children, anything else in it skipped.
    static QTreeWidgetItem *itemFromJson(const QJsonObject &node);

private slots:
    void onAddRoot();
    void onAddChild();
    void onRemove();

private:
    void setupUi();

    QTreeWidget *m_tree = nullptr;
};
