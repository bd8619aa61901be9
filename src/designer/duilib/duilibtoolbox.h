#pragma once

// The Duilib palette: eight controls in two categories, filtered by a search box, added to the
// canvas by a double-click (through the main window) or dragged onto it as plain text holding
// the control's tag.

#include "duilibcontroltype.h"

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPoint>
#include <QTreeWidget>
#include <QWidget>

class QLineEdit;
class QMimeData;
class QVBoxLayout;
class DuilibToolBox;

// The palette's tree: starts a drag of an entry once the pointer has moved far enough.
class DuilibDraggableTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit DuilibDraggableTree(DuilibToolBox *toolBox, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    DuilibToolBox *m_toolBox;
    QPoint m_pressPos;
};

class DuilibToolBox : public QWidget
{
    Q_OBJECT

public:
    // Item data role of an entry's tag name (column 0).
    static constexpr int TagRole = Qt::UserRole + 1;

    explicit DuilibToolBox(QWidget *parent = nullptr);

    // 24 (none) for a category, an empty click or anything else that is not an entry.
    DuilibControlType typeForItem(const QTreeWidgetItem *item) const;
    // What a drag of the item carries: the tag as plain text; null for what is not an entry.
    QMimeData *createDragData(const QTreeWidgetItem *item) const;
    // The 20 x 20 entry icon: a rounded square of the kind's colour with its white letter.
    static QIcon makeTypeIcon(DuilibControlType type);

    QLineEdit *searchBox() const { return m_search; }
    QTreeWidget *tree() const { return m_tree; }

signals:
    void componentDoubleClicked(DuilibControlType type);

public slots:
    void onSearchChanged(const QString &text);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void setupUi();
    void populate();
    void applyFilter();
    void addPaletteItem(const QString &category, DuilibControlType type, const QString &label,
                        const QString &tag);

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_search = nullptr;
    DuilibDraggableTree *m_tree = nullptr;
    QMap<QString, QTreeWidgetItem *> m_categories;
    QHash<const QTreeWidgetItem *, DuilibControlType> m_types;
    QHash<const QTreeWidgetItem *, QString> m_tags;
    QString m_filter;
};
