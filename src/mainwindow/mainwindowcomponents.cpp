// The component list dock: the design on the current design page as a tree (the window on top,
// the other components under their containers), rebuilt from the canvas each time. Selecting
// rows selects the components on the canvas; a right-click menu and the Delete key edit the
// legacy design.

#include "mainwindow.h"

#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "projectmanager.h"
#include "propertyeditor.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"

#include <QDockWidget>
#include <QGraphicsWidget>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One flag per process for each of the two slots that must not run inside themselves.
bool g_rebuildingComponentTree = false;
bool g_pushingTreeSelection = false;

class FlagScope
{
public:
    explicit FlagScope(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = false; }

private:
    bool &m_flag;
};

QString rowText(const QString &name, const QString &type)
{
    return QStringLiteral("%1 (%2)").arg(name, type);
}

bool isLayoutContainer(const ComponentWidget *component)
{
    return component->componentType() == ZQ::HorizontalLayout
        || component->componentType() == ZQ::VerticalLayout;
}

QTreeWidgetItem *newRow(const QString &text, const QVariant &data)
{
    auto *item = new QTreeWidgetItem(QStringList {text});
    item->setData(0, Qt::UserRole, data);
    return item;
}

// Places row under parent, under fallback when parent would make a loop (two layouts naming each
// other), or at the top level of the tree without either.
void placeRow(QTreeWidget *tree, QTreeWidgetItem *parent, QTreeWidgetItem *row,
              QTreeWidgetItem *fallback)
{
    for (QTreeWidgetItem *up = parent; up; up = up->parent()) {
        if (up == row) {
            parent = fallback;
            break;
        }
    }
    if (parent)
        parent->addChild(row);
    else
        tree->addTopLevelItem(row);
}

// The window's row: on top, expanded, selected with the window.
QTreeWidgetItem *addWindowRow(QTreeWidget *tree, QTreeWidgetItem *row, bool selected,
                              QList<QTreeWidgetItem *> &selectedRows)
{
    tree->addTopLevelItem(row);
    row->setExpanded(true);
    if (selected)
        selectedRows << row;
    return row;
}

// Rows keep no selection while they are outside the tree: it is set once all are placed.
void selectRows(const QList<QTreeWidgetItem *> &rows)
{
    for (QTreeWidgetItem *row : rows)
        row->setSelected(true);
}

} // namespace

void MainWindow::updateComponentList()
{
    if (!m_componentTree || m_componentTreeSyncing || g_rebuildingComponentTree)
        return;
    FlagScope rebuilding(g_rebuildingComponentTree);
    const QSignalBlocker blocker(m_componentTree);
    m_componentTree->clear();

    const QString backend = currentBackendKey();
    bool wantDuilib = backend == QLatin1String("dezu");
    bool wantNative = backend == QLatin1String("zqwin");
    if (m_centralTabWidget && m_centralTabWidget->currentIndex() == 1) {
        const int page = currentDesignPageIndex();
        wantDuilib = page == 0;
        wantNative = page == 2;
    }
    if (wantDuilib && m_duilibCanvas) {
        fillDuilibComponentTree();
    } else if (wantNative && m_zqwinCanvas) {
        fillNativeComponentTree();
    } else if (m_designCanvas) {
        fillLegacyComponentTree();
    }
}

void MainWindow::fillNativeComponentTree()
{
    const QList<ZQWinComponentWidget *> selected = m_zqwinCanvas->selection();
    const QList<ZQWinComponentWidget *> components = m_zqwinCanvas->components();
    ZQWinComponentWidget *window = nullptr;
    for (ZQWinComponentWidget *item : components) {
        if (item && item->isWindow()) {
            window = item;
            break;
        }
    }
    auto rowOf = [](ZQWinComponentWidget *item) {
        return newRow(
            rowText(item->id(), ZQWinComponentWidget::typeDisplayName(item->controlType())),
            item->id());
    };
    QList<QTreeWidgetItem *> selectedRows;
    QTreeWidgetItem *windowRow = window
        ? addWindowRow(m_componentTree, rowOf(window), selected.contains(window), selectedRows)
        : nullptr;
    // Every item gets its row; of two with the same id, the later one is the parent row found.
    QHash<ZQWinComponentWidget *, QTreeWidgetItem *> rows;
    QHash<QString, QTreeWidgetItem *> rowById;
    QList<ZQWinComponentWidget *> listed;
    for (ZQWinComponentWidget *item : components) {
        if (!item || item == window || item->id().isEmpty() || rows.contains(item))
            continue;
        rows.insert(item, rowOf(item));
        rowById.insert(item->id(), rows.value(item));
        listed << item;
    }
    for (ZQWinComponentWidget *item : qAsConst(listed)) {
        QTreeWidgetItem *parent = windowRow;
        auto *graphicsParent = dynamic_cast<ZQWinComponentWidget *>(item->parentItem());
        if (graphicsParent && graphicsParent != window && rowById.contains(graphicsParent->id()))
            parent = rowById.value(graphicsParent->id());
        placeRow(m_componentTree, parent, rows.value(item), windowRow);
        if (selected.contains(item))
            selectedRows << rows.value(item);
    }
    selectRows(selectedRows);
}

void MainWindow::fillLegacyComponentTree()
{
    const QList<ComponentWidget *> components = m_designCanvas->components();
    const QList<ComponentWidget *> selected = m_designCanvas->selectedComponents();
    ComponentWidget *window = nullptr;
    for (ComponentWidget *component : components) {
        if (component && component->componentType() == ZQ::Window) {
            window = component;
            break;
        }
    }
    auto rowOf = [](ComponentWidget *component) {
        return newRow(rowText(component->componentName(), component->typeDisplayName()),
                      component->componentId());
    };
    QList<QTreeWidgetItem *> selectedRows;
    QTreeWidgetItem *windowRow = window
        ? addWindowRow(m_componentTree, rowOf(window), selected.contains(window), selectedRows)
        : nullptr;
    // Every listed component gets its row; of two with the same id, the later one is the
    // component (and the row) that nesting finds.
    QHash<QString, ComponentWidget *> byId;
    QHash<QString, QTreeWidgetItem *> rowById;
    QHash<ComponentWidget *, QTreeWidgetItem *> rows;
    QList<ComponentWidget *> listed;
    for (ComponentWidget *component : components) {
        if (!component || component == window || !component->scene()
            || component->componentId().isEmpty() || rows.contains(component)) {
            continue;
        }
        rows.insert(component, rowOf(component));
        byId.insert(component->componentId(), component);
        rowById.insert(component->componentId(), rows.value(component));
        listed << component;
    }
    // Layout containers first, so that the components placed in them find their rows.
    for (bool layouts : {true, false}) {
        for (ComponentWidget *component : qAsConst(listed)) {
            if (isLayoutContainer(component) != layouts)
                continue;
            ComponentWidget *parentComponent = nullptr;
            auto *graphicsParent = dynamic_cast<ComponentWidget *>(component->parentItem());
            if (graphicsParent && components.contains(graphicsParent)) {
                parentComponent = graphicsParent;
            } else {
                const QString layout
                    = component->getProperty(QStringLiteral("_parentLayout")).toString();
                if (!layout.isEmpty())
                    parentComponent = byId.value(layout);
            }
            QTreeWidgetItem *parent = windowRow;
            if (parentComponent && parentComponent != window
                && rowById.contains(parentComponent->componentId())) {
                parent = rowById.value(parentComponent->componentId());
            }
            placeRow(m_componentTree, parent, rows.value(component), windowRow);
            if (selected.contains(component))
                selectedRows << rows.value(component);
        }
    }
    selectRows(selectedRows);
}

void MainWindow::onComponentTreeSelectionChanged()
{
    if (g_pushingTreeSelection || !m_componentTree)
        return;
    FlagScope pushing(g_pushingTreeSelection);
    const QList<QTreeWidgetItem *> rows = m_componentTree->selectedItems();
    if (rows.isEmpty())
        return;

    const QString backend = currentBackendKey();
    const bool duilib = backend == QLatin1String("dezu") && m_duilibCanvas;
    const bool native = backend == QLatin1String("zqwin") && m_zqwinCanvas;
    const bool legacy
        = backend != QLatin1String("dezu") && backend != QLatin1String("zqwin") && m_designCanvas;
    if (!duilib && !native && !legacy)
        return;

    m_componentTree->blockSignals(true);
    m_componentTreeSyncing = true;
    auto release = [this] {
        m_componentTree->blockSignals(false);
        m_componentTreeSyncing = false;
    };

    if (duilib) {
        DuilibComponentWidget *primary = selectDuilibRows(rows);
        release();
        if (m_duilibPropertyPanel)
            m_duilibPropertyPanel->setComponent(primary);
        // The Duilib design stays on the page it is on.
        QTimer::singleShot(0, m_componentTree, [this] { updateComponentList(); });
        return;
    }
    if (native) {
        m_zqwinCanvas->clearSelection();
        ZQWinComponentWidget *primary = nullptr;
        const QList<ZQWinComponentWidget *> components = m_zqwinCanvas->components();
        for (QTreeWidgetItem *row : rows) {
            const QString id = row->data(0, Qt::UserRole).toString();
            for (ZQWinComponentWidget *item : components) {
                if (item && item->id() == id) {
                    m_zqwinCanvas->selectComponent(item, true);
                    if (!primary)
                        primary = item;
                    break;
                }
            }
        }
        release();
        if (m_zqwinPropertyPanel) {
            if (primary)
                m_zqwinPropertyPanel->setTarget(primary);
            else
                m_zqwinPropertyPanel->clearTarget();
        }
    } else {
        m_designCanvas->clearSelection();
        ComponentWidget *primary = nullptr;
        for (QTreeWidgetItem *row : rows) {
            if (ComponentWidget *component
                = legacyComponentById(row->data(0, Qt::UserRole).toString(), false)) {
                m_designCanvas->selectComponent(component, true);
                if (!primary)
                    primary = component;
            }
        }
        release();
        if (primary && m_propertyEditor)
            m_propertyEditor->setComponent(primary);
    }
    // Rebuilt once the tree has finished the selection change that called this: its items
    // must outlive the signal that reported them.
    QTimer::singleShot(0, m_componentTree, [this] { updateComponentList(); });
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(1);
}

ComponentWidget *MainWindow::legacyComponentById(const QString &id, bool skipWindow) const
{
    if (!m_designCanvas || id.isEmpty())
        return nullptr;
    for (ComponentWidget *component : m_designCanvas->components()) {
        if (component && component->scene() && component->componentId() == id
            && !(skipWindow && component->componentType() == ZQ::Window)) {
            return component;
        }
    }
    return nullptr;
}

QList<ComponentWidget *> MainWindow::componentListTargets() const
{
    QList<ComponentWidget *> targets;
    for (QTreeWidgetItem *row : m_componentTree->selectedItems()) {
        ComponentWidget *component
            = legacyComponentById(row->data(0, Qt::UserRole).toString(), false);
        if (component && !targets.contains(component))
            targets << component;
    }
    return targets;
}

QMenu *MainWindow::buildComponentListMenu(const QPoint &pos)
{
    if (!m_componentTree || !m_designCanvas || currentBackendKey() == QLatin1String("dezu")
        || !m_componentTree->itemAt(pos)) {
        return nullptr;
    }
    const QList<ComponentWidget *> found = componentListTargets();
    if (found.isEmpty())
        return nullptr;
    QList<QPointer<ComponentWidget>> targets;
    for (ComponentWidget *component : found)
        targets << component;
    ComponentWidget *first = found.first();
    bool allLayouts = true;
    for (ComponentWidget *component : found)
        allLayouts = allLayouts && isLayoutContainer(component);

    // The targets may be gone by the time an entry runs (the canvas changed under the menu).
    auto alive = [targets] {
        QList<ComponentWidget *> list;
        for (const QPointer<ComponentWidget> &component : targets) {
            if (component && component->scene())
                list << component.data();
        }
        return list;
    };
    auto showOnCanvas = [this, alive] {
        const QList<ComponentWidget *> list = alive();
        m_designCanvas->clearSelection();
        for (ComponentWidget *component : list)
            m_designCanvas->selectComponent(component, true);
        if (m_propertyEditor && !list.isEmpty())
            m_propertyEditor->setComponent(list.first());
        if (m_centralTabWidget)
            m_centralTabWidget->setCurrentIndex(1);
        updateComponentList();
    };

    auto *menu = new QMenu(this);
    if (first->componentType() != ZQ::Window) {
        menu->addAction(QStringLiteral("删除"), this, [this, alive] {
            const QList<ComponentWidget *> list = alive();
            bool anyLayout = false;
            for (ComponentWidget *component : list)
                anyLayout = anyLayout || isLayoutContainer(component);
            if (anyLayout) {
                // The layouts dissolve and their members stay; other targets are left alone.
                for (ComponentWidget *component : list)
                    m_designCanvas->breakLayout(component);
            } else {
                m_designCanvas->clearSelection();
                for (ComponentWidget *component : list)
                    m_designCanvas->selectComponent(component, true);
                m_designCanvas->deleteSelectedComponents();
            }
            updateComponentList();
            if (m_propertyEditor)
                m_propertyEditor->setComponent(nullptr);
        });
    }
    menu->addAction(QStringLiteral("定位到画布"), this, showOnCanvas);
    menu->addAction(QStringLiteral("属性"), this, [this, showOnCanvas] {
        showOnCanvas();
        if (m_propertiesDock) {
            m_propertiesDock->show();
            m_propertiesDock->raise();
        }
    });
    auto breakLayouts = [this, alive] {
        for (ComponentWidget *component : alive())
            m_designCanvas->breakLayout(component);
        updateComponentList();
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
    };
    if (allLayouts) {
        menu->addSeparator();
        QMenu *layout = menu->addMenu(QStringLiteral("布局"));
        for (const QString &direction : {QStringLiteral("水平"), QStringLiteral("垂直")}) {
            layout->addAction(
                QStringLiteral("设为%1布局").arg(direction), this, [this, alive, direction] {
                    for (ComponentWidget *component : alive()) {
                        component->setProperty(QStringLiteral("flexLayout"), true);
                        component->setProperty(QStringLiteral("flexDirection"), direction);
                        component->setProperty(QStringLiteral("alignItems"),
                                               QStringLiteral("拉伸"));
                    }
                    m_designCanvas->relayoutAll();
                    updateComponentList();
                    if (m_propertyEditor)
                        m_propertyEditor->refreshValues();
                });
        }
        layout->addSeparator();
        layout->addAction(QStringLiteral("取消布局"), this, breakLayouts);
    } else if (isLayoutContainer(first)) {
        menu->addSeparator();
        menu->addMenu(QStringLiteral("布局"))
            ->addAction(QStringLiteral("取消布局"), this, breakLayouts);
    }
    return menu;
}

void MainWindow::onComponentListContextMenuRequested(const QPoint &pos)
{
    QMenu *menu = buildComponentListMenu(pos);
    if (!menu)
        return;
    menu->exec(m_componentTree->viewport()->mapToGlobal(pos));
    menu->deleteLater();
}

void MainWindow::onComponentListDeleteRequested()
{
    if (!m_componentTree || !m_designCanvas || currentBackendKey() == QLatin1String("dezu"))
        return;
    QTreeWidgetItem *current = m_componentTree->currentItem();
    if (!current)
        return;
    // The window is never removed.
    ComponentWidget *component
        = legacyComponentById(current->data(0, Qt::UserRole).toString(), true);
    if (!component)
        return;
    if (isLayoutContainer(component)) {
        m_designCanvas->breakLayout(component);
    } else {
        m_designCanvas->selectComponent(component, false);
        m_designCanvas->deleteSelectedComponents();
    }
    updateComponentList();
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
}
