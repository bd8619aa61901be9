#pragma once

// The native designer's palette: a search box over a tree of two categories with one entry per
// control kind (the window is not among them), each with a painted 20 × 20 icon and its
// description as tool tip. Dragging an entry carries its kind to the native canvas; a click and
// a double-click emit it. The palette never touches a canvas.

#include "zqwincontroltype.h"

#include <QMap>
#include <QPoint>
#include <QTreeWidget>
#include <QWidget>

#include <optional>

class QLineEdit;
class QMimeData;
class QVBoxLayout;
class ZQWinToolBox;

// The drag formats: the kind as decimal ASCII digits, its display name in UTF-8 (and as plain
// text).
inline constexpr char zqwinComponentMimeType[] = "application/x-zqwin-component";
inline constexpr char zqwinComponentNameMimeType[] = "application/x-zqwin-component-name";

// The palette's tree: starts drags of control entries itself from the press position.
class ZQWinDraggableTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ZQWinDraggableTree(QWidget *parent = nullptr);

    void setToolBox(ZQWinToolBox *toolBox) { m_toolBox = toolBox; }
    // The drag data of a control entry in its three formats; null for a category, an item that
    // is no entry, or no item (the caller owns the result).
    QMimeData *mimeDataForItem(QTreeWidgetItem *item) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragStartPosition;
    ZQWinToolBox *m_toolBox = nullptr;
};

class ZQWinToolBox : public QWidget
{
    Q_OBJECT

public:
    explicit ZQWinToolBox(QWidget *parent = nullptr);

    // The kind of a control entry; nothing for a category or any other item.
    std::optional<ZQWinControlType> kindOf(const QTreeWidgetItem *item) const;
    QLineEdit *searchEdit() const { return m_searchEdit; }
    ZQWinDraggableTree *tree() const { return m_tree; }
    QTreeWidgetItem *categoryItem(const QString &name) const { return m_categoryItems.value(name); }

    // The entry's 20 × 20 icon; a plain grey square for kinds without a picture of their own.
    static QIcon componentIcon(ZQWinControlType type);

signals:
    void componentSelected(ZQWinControlType type);
    void componentDoubleClicked(ZQWinControlType type);

public slots:
    // Shows the entries whose text holds the query as typed (case-insensitive; blanks count)
    // and the categories with a shown entry. Expansion stays as it is.
    void onSearchChanged(const QString &text);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void setupUi();
    void populate();

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    ZQWinDraggableTree *m_tree = nullptr;
    QMap<QString, QTreeWidgetItem *> m_categoryItems;
    QMap<const QTreeWidgetItem *, ZQWinControlType> m_itemKinds;
};
