#pragma once

// The Direct2D designer's palette: a search box above a tree of the ten kinds in three
// categories ("容器", "输入", "显示"). An entry dragged onto the canvas adds a control at the drop
// point; a double-click asks the main window (componentDoubleClicked) to add one at a fixed place.

#include "d2dcontroltype.h"

#include <QIcon>
#include <QMap>
#include <QPoint>
#include <QTreeWidget>
#include <QWidget>

class QLineEdit;
class QMimeData;
class QVBoxLayout;
class D2DToolBox;

// The palette's drag formats, read by the canvas.
namespace D2DDragFormat {
inline QString kind()
{
    return QStringLiteral("application/x-d2d-component");
}
inline QString kindName()
{
    return QStringLiteral("application/x-d2d-component-name");
}
} // namespace D2DDragFormat

// The data a drag of the kind carries: the kind as a decimal number, its display name in UTF-8
// and as plain text.
QMimeData *createD2DDragData(D2DControlType type);

// The palette's tree: starts its own drag with the palette's data once the pointer has moved the
// start-drag distance from a press on an entry.
class D2DDraggableTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit D2DDraggableTree(QWidget *parent = nullptr);
    void setToolBox(D2DToolBox *toolBox) { m_toolBox = toolBox; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragStartPos;
    D2DToolBox *m_toolBox = nullptr;
};

class D2DToolBox : public QWidget
{
    Q_OBJECT

public:
    explicit D2DToolBox(QWidget *parent = nullptr);

    // The kind of an entry row; None for a category row, a row of another tree or none.
    D2DControlType typeForItem(QTreeWidgetItem *item) const;
    // The 16 × 16 rounded square of the kind's colour.
    static QIcon createTypeIcon(D2DControlType type);

    D2DControlType selectedType() const { return m_selectedType; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    D2DDraggableTree *componentTree() const { return m_componentTree; }

signals:
    void componentSelected(D2DControlType type);
    void componentDoubleClicked(D2DControlType type);

public slots:
    void onSearchChanged(const QString &text);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void setupUi();
    void populateComponents();
    void addComponentItem(const QString &category, D2DControlType type, const QString &text,
                          const QString &toolTip);

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    D2DDraggableTree *m_componentTree = nullptr;
    QMap<QString, QTreeWidgetItem *> m_categoryItems;
    QMap<QTreeWidgetItem *, D2DControlType> m_itemTypes;
    D2DControlType m_selectedType = D2DControlType::None;
};
