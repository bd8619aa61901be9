/*
 * Applies and reverts canvas edits by handing stored placements, scene rectangles or component
 * records back to the canvas. QUndoStack::push() calls redo(), so the constructors capture state
 * and the first redo() makes the change. Removal is the command that rebuilds objects: it must be
 * constructed while the component and its members still stand, because undo() works from those
 * records. They are kept container first, and undo() relies on that order to find each member's
 * rebuilt container by id.
 */
#include "designcommands.h"

#include "canvaskeys.h"
#include "componentwidget.h"
#include "tabwidgetcomponent.h"

#include <QGraphicsScene>

namespace {

// Kinds whose members are recorded along with them. Removing another kind, such as a window,
// records that component alone.
bool isRecordedContainer(int type)
{
    return type == ZQ::GroupBox || type == ZQ::HorizontalLayout || type == ZQ::VerticalLayout
        || type == ZQ::TabWidget;
}

} // namespace

MoveComponentCommand::MoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component,
                                           const ComponentPlacement &oldPlacement,
                                           const ComponentPlacement &newPlacement)
    : m_canvas(canvas)
    , m_component(component)
    , m_old(oldPlacement)
    , m_new(newPlacement)
{
    setText(QStringLiteral("移动组件"));
}

void MoveComponentCommand::undo()
{
    if (m_canvas && m_component)
        m_canvas->applyPlacement(m_component, m_old);
}

void MoveComponentCommand::redo()
{
    if (m_canvas && m_component)
        m_canvas->applyPlacement(m_component, m_new);
}

MoveComponentsCommand::MoveComponentsCommand(
    DesignCanvas *canvas, const QMap<ComponentWidget *, ComponentPlacement> &oldPlacements,
    const QMap<ComponentWidget *, ComponentPlacement> &newPlacements)
    : m_canvas(canvas)
{
    // The raw map keys become guarded pointers here, so a component deleted later reads as null in
    // apply() and the others still move.
    for (auto it = oldPlacements.cbegin(); it != oldPlacements.cend(); ++it)
        m_old.append({it.key(), it.value()});
    for (auto it = newPlacements.cbegin(); it != newPlacements.cend(); ++it)
        m_new.append({it.key(), it.value()});
    setText(QStringLiteral("移动 %1 个组件").arg(oldPlacements.size()));
}

void MoveComponentsCommand::apply(const QList<Entry> &entries)
{
    if (!m_canvas)
        return;
    for (const Entry &entry : entries) {
        if (entry.component)
            m_canvas->applyPlacement(entry.component, entry.placement);
    }
}

void MoveComponentsCommand::undo()
{
    apply(m_old);
}

void MoveComponentsCommand::redo()
{
    apply(m_new);
}

ResizeComponentCommand::ResizeComponentCommand(DesignCanvas *canvas, ComponentWidget *component,
                                               const QRectF &oldSceneRect,
                                               const QRectF &newSceneRect)
    : m_canvas(canvas)
    , m_component(component)
    , m_old(oldSceneRect)
    , m_new(newSceneRect)
{
    setText(QStringLiteral("调整大小"));
}

void ResizeComponentCommand::apply(const QRectF &sceneRect)
{
    if (!m_canvas || !m_component)
        return;
    // The corner is a scene point, while setPos() would take it in parent coordinates. If a
    // left-edge drag turned (100, 50) 80 × 25 into (90, 50) 90 × 25, undo moves back to (100, 50)
    // and then sets 80 × 25.
    DesignCanvas::moveToScene(m_component, sceneRect.topLeft());
    m_component->resize(sceneRect.size());
}

void ResizeComponentCommand::undo()
{
    apply(m_old);
}

void ResizeComponentCommand::redo()
{
    apply(m_new);
}

RemoveComponentCommand::RemoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component)
    : m_canvas(canvas)
    , m_component(component)
{
    setText(QStringLiteral("删除组件"));
    // Without a canvas or component the record keeps its empty id, at which undo() stops.
    if (!canvas || !component)
        return;
    m_record = component->toDesignComponent();
    // The removed component is in the set from the start, so a member list that leads back to it
    // cannot recurse without end.
    QSet<ComponentWidget *> seen {component};
    recordMembers(component, &seen);
}

void RemoveComponentCommand::recordMembers(ComponentWidget *container,
                                           QSet<ComponentWidget *> *seen)
{
    if (!isRecordedContainer(container->componentType()))
        return;
    if (auto *tab = qobject_cast<TabWidgetComponent *>(container)) {
        QVariantMap pages = tab->tabData();
        // The members get records of their own below, so only the rest of the tab data is kept
        // here.
        pages.remove(QStringLiteral("tabChildren"));
        m_tabData.insert(tab->componentId(), pages);
    }
    for (ComponentWidget *member : m_canvas->containerMembers(container)) {
        if (seen->contains(member))
            continue;
        seen->insert(member);
        // Appending before recursing puts a container ahead of its own members: a tab widget T
        // with a group box G that holds B gives (T, G), then (G, B).
        m_memberRecords.append({container->componentId(), member->toDesignComponent()});
        recordMembers(member, seen);
    }
}

void RemoveComponentCommand::redo()
{
    // A component that has already left its scene is not removed a second time.
    if (m_component && m_canvas && m_component->scene())
        m_canvas->removeComponent(m_component, false);
    m_removed = true;
}

void RemoveComponentCommand::restoreTabPage(ComponentWidget *component,
                                            const ZQ::DesignComponent &record,
                                            TabWidgetComponent *tabWidget)
{
    // The record holds the position relative to the tab widget and the page it was on.
    bool ok = false;
    // A missing or non-numeric index clears ok. Without that check the 0 that toInt() returns on
    // failure would pass for the first page.
    const int page = record.properties.value(CanvasKeys::tabPageIndex).toInt(&ok);
    if (tabWidget && ok && page >= 0 && page < tabWidget->pageCount()) {
        component->setPos(tabWidget->mapToScene(QPointF(record.x, record.y)));
        tabWidget->addChildToPage(page, component);
        // Set again after addChildToPage(), so that the final position is the recorded one,
        // relative to the tab widget.
        component->setPos(record.x, record.y);
        component->setProperty(CanvasKeys::parentTabWidget, tabWidget->componentId());
        component->setProperty(CanvasKeys::tabPageIndex, page);
    } else {
        component->removeProperties({CanvasKeys::parentTabWidget, CanvasKeys::tabPageIndex});
    }
}

void RemoveComponentCommand::restoreMember(ComponentWidget *member,
                                           const ZQ::DesignComponent &record,
                                           ComponentWidget *container)
{
    const ZQ::ComponentType type = container->componentType();
    if (auto *tab = qobject_cast<TabWidgetComponent *>(container)) {
        restoreTabPage(member, record, tab);
    } else if (type == ZQ::GroupBox) {
        // Group-box members are top-level items linked by id, as before the removal.
        member->setProperty(CanvasKeys::parentGroupBox, container->componentId());
    } else {
        // Layout members are the layout's child items, as the flex layout makes them.
        member->setProperty(CanvasKeys::parentLayout, container->componentId());
        const QPointF scene(record.x, record.y);
        member->setParentItem(container);
        // setPos() takes parent coordinates, so the parent is set first and the scene point mapped
        // into it. In an unrotated, unscaled layout at (100, 50), a member recorded at (110, 60)
        // lands at (10, 10).
        member->setPos(container->mapFromScene(scene));
    }
}

void RemoveComponentCommand::undo()
{
    if (!m_canvas || m_record.id.isEmpty())
        return;
    ComponentWidget *component = m_canvas->addComponentFromDesign(m_record);
    // Pointing at the new object lets the next redo() remove what is rebuilt here. If nothing is
    // built, the pointer becomes null and m_removed keeps its value.
    m_component = component;
    if (!component)
        return;
    m_removed = false;

    // A component that stood on a tab page goes back onto it while its tab widget and the
    // page still exist, else it stays at top level without the links.
    const QString tabId
        = m_record.properties.value(CanvasKeys::parentTabWidget).toString().trimmed();
    if (!tabId.isEmpty())
        restoreTabPage(component, m_record,
                       qobject_cast<TabWidgetComponent *>(m_canvas->componentById(tabId)));

    QMap<QString, ComponentWidget *> rebuilt {{component->componentId(), component}};
    // The pages have to be back before members are placed, since restoreTabPage() checks the index
    // against pageCount(). It therefore runs on a tab widget as soon as that is built.
    auto restorePages = [this](ComponentWidget *item) {
        if (auto *tab = qobject_cast<TabWidgetComponent *>(item)) {
            if (m_tabData.contains(tab->componentId()))
                tab->setTabData(m_tabData.value(tab->componentId()));
        }
    };
    restorePages(component);
    for (const MemberRecord &entry : qAsConst(m_memberRecords)) {
        // A member whose container could not be rebuilt stays out, as its container does.
        ComponentWidget *container = rebuilt.value(entry.containerId);
        if (!container)
            continue;
        ComponentWidget *member = m_canvas->addComponentFromDesign(entry.record);
        if (!member)
            continue;
        // Registered before the next record is read, so that a container among the members is
        // found by its own members. One that was not built never gets here, and its members are
        // skipped in turn.
        rebuilt.insert(member->componentId(), member);
        restorePages(member);
        restoreMember(member, entry.record, container);
    }
}
