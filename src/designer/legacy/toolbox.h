#pragma once

// The legacy designer's component palette: a search box over a tree of four categories with one
// entry per component kind, each with a painted icon and its description as tool tip. Dragging
// an entry onto the canvas creates the kind there (the canvas reads the drag data); a click and
// a double-click emit the kind. The palette never touches a canvas.

#include "buildrecords.h"

#include <QMap>
#include <QPoint>
#include <QTreeWidget>
#include <QWidget>

class QLineEdit;
class QMimeData;
class QVBoxLayout;
class ToolBox;

// The drag format of the palette: the kind as decimal ASCII digits.
inline constexpr char componentMimeType[] = "application/x-zq-component";

// The palette's tree: starts drags of component entries itself.
class DraggableTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit DraggableTreeWidget(QWidget *parent = nullptr);

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // The drag data of an entry: the kind under componentMimeType; null for a category, an
    // item that is no entry, or no item (the caller owns the result).
    QMimeData *mimeDataForItem(QTreeWidgetItem *item) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragStartPosition;
    ToolBox *m_toolBox = nullptr;
};

class ToolBox : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBox(QWidget *parent = nullptr);

    // The kind of a component entry; ZQ::Unset for anything else.
    ZQ::ComponentType kindOf(const QTreeWidgetItem *item) const;
    QLineEdit *searchEdit() const { return m_searchEdit; }
    DraggableTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *categoryItem(const QString &name) const { return m_categoryItems.value(name); }

    // Clears the tree and builds the catalogue again.
    void populateComponents();

    // The 16 × 16 icons of an entry and a category.
    static QIcon componentIcon(int type);
    static QIcon categoryIcon(const QString &category);

signals:
    void componentSelected(ZQ::ComponentType type);
    void componentDoubleClicked(ZQ::ComponentType type);

public slots:
    void onSearchTextChanged(const QString &text);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void setupUi();

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    DraggableTreeWidget *m_tree = nullptr;
    QMap<QString, QTreeWidgetItem *> m_categoryItems;
    QMap<const QTreeWidgetItem *, ZQ::ComponentType> m_itemKinds;
};
