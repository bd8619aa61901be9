// The canvas's mouse: hit tests, handles and cursors, and the press, move and release of its
// gestures (rubber band, move, resize, pan). Presses, moves and releases never reach the items.

#include "canvaskeys.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "designcommands.h"
#include "tabwidgetcomponent.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QUndoStack>

namespace {

bool within(qreal value, qreal low, qreal high)
{
    return value >= low && value <= high;
}

} // namespace

ComponentWidget *DesignCanvas::componentAt(const QPoint &viewPos) const
{
    const QPointF scenePoint = mapToScene(viewPos);
    const QList<QGraphicsItem *> items
        = m_scene->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    for (QGraphicsItem *item : items) {
        auto *component = dynamic_cast<ComponentWidget *>(item);
        if (!component)
            continue;
        if (!CanvasKeys::isFlowLayout(component))
            return component;
        // Inside a layout the click goes to what lies below it; only its border takes it.
        const QPointF local = component->mapFromScene(scenePoint);
        const QSizeF size = component->size();
        if (local.x() < 5 || local.y() < 5 || local.x() > size.width() - 5
            || local.y() > size.height() - 5)
            return component;
    }
    for (QGraphicsItem *item : items) {
        if (auto *component = dynamic_cast<ComponentWidget *>(item))
            return component;
    }
    return nullptr;
}

int DesignCanvas::resizeHandleAt(ComponentWidget *component, const QPoint &viewPos) const
{
    if (!component)
        return NoHandle;
    const QRectF r = component->sceneBoundingRect();
    const QPointF p = mapToScene(viewPos);
    const qreal px = p.x(), py = p.y();
    if (component->componentType() == ZQ::Window) {
        if (within(px, r.right() - 20, r.right() + 8)
            && within(py, r.bottom() - 20, r.bottom() + 8))
            return Right | Bottom;
        if (within(px, r.right() - 8, r.right() + 8)
            && within(py, r.top() + ComponentWidget::windowCaptionHeight, r.bottom() + 8))
            return Right;
        if (within(py, r.bottom() - 8, r.bottom() + 8) && within(px, r.left(), r.right() + 8))
            return Bottom;
        return NoHandle;
    }
    const struct
    {
        int handle;
        QPointF centre;
    } handles[] = {
        {Right | Bottom, {r.right(), r.bottom()}},
        {Right, {r.right(), r.top() + r.height() / 2}},
        {Bottom, {r.left() + r.width() / 2, r.bottom()}},
        {Left | Top, {r.left(), r.top()}},
        {Right | Top, {r.right(), r.top()}},
        {Left | Bottom, {r.left(), r.bottom()}},
        {Left, {r.left(), r.top() + r.height() / 2}},
        {Top, {r.left() + r.width() / 2, r.top()}},
    };
    for (const auto &h : handles) {
        if (within(px, h.centre.x() - 6, h.centre.x() + 6)
            && within(py, h.centre.y() - 6, h.centre.y() + 6))
            return h.handle;
    }
    return NoHandle;
}

TabWidgetComponent *DesignCanvas::tabWidgetAt(const QPointF &scenePoint) const
{
    for (ComponentWidget *component : m_components) {
        auto *tab = qobject_cast<TabWidgetComponent *>(component);
        if (tab && tab->pageContentRect().translated(tab->scenePos()).contains(scenePoint))
            return tab;
    }
    return nullptr;
}

void DesignCanvas::attachToTabPage(ComponentWidget *component, TabWidgetComponent *tabWidget)
{
    // Never into itself or into a tab widget inside it: the items' parents would form a cycle.
    if (!component || !tabWidget || component == tabWidget || component->isAncestorOf(tabWidget))
        return;
    const int page = tabWidget->currentIndex();
    if (page < 0 || page >= tabWidget->pageCount())
        return;
    tabWidget->addChildToPage(page, component);
    component->setProperty(CanvasKeys::parentTabWidget, tabWidget->componentId());
    component->setProperty(CanvasKeys::tabPageIndex, page);
}

void DesignCanvas::detachFromTabWidget(ComponentWidget *component, TabWidgetComponent *tabWidget)
{
    if (!component || !tabWidget)
        return;
    const QPointF at = component->scenePos();
    tabWidget->removeChildFromPages(component);
    component->setParentItem(nullptr);
    component->setPos(at);
    component->setVisible(true);
    // The bag keeps every key through the setter; the two links go without a trace.
    component->removeProperties({CanvasKeys::parentTabWidget, CanvasKeys::tabPageIndex});
}

ComponentPlacement DesignCanvas::placementOf(ComponentWidget *component) const
{
    ComponentPlacement placement;
    placement.scenePos = component->scenePos();
    if (auto *tab = dynamic_cast<TabWidgetComponent *>(component->parentItem())) {
        placement.tabWidgetId = tab->componentId();
        placement.tabPage = tab->pageOf(component);
    }
    placement.groupBoxId = component->getProperty(CanvasKeys::parentGroupBox).toString();
    return placement;
}

void DesignCanvas::applyPlacement(ComponentWidget *component, const ComponentPlacement &placement)
{
    auto *current = dynamic_cast<TabWidgetComponent *>(component->parentItem());
    auto *target = qobject_cast<TabWidgetComponent *>(componentById(placement.tabWidgetId));
    if (target && (placement.tabPage < 0 || placement.tabPage >= target->pageCount()))
        target = nullptr;
    if (current && (current != target || current->pageOf(component) != placement.tabPage))
        detachFromTabWidget(component, current);
    if (target && component->parentItem() != target) {
        component->setPos(placement.scenePos);
        target->addChildToPage(placement.tabPage, component);
        component->setProperty(CanvasKeys::parentTabWidget, target->componentId());
        component->setProperty(CanvasKeys::tabPageIndex, placement.tabPage);
    }
    if (component->getProperty(CanvasKeys::parentGroupBox).toString() != placement.groupBoxId)
        component->setProperty(CanvasKeys::parentGroupBox, placement.groupBoxId);
    moveToScene(component, placement.scenePos);
}

void DesignCanvas::updateHoverCursor(const QPoint &viewPos)
{
    ComponentWidget *component = componentAt(viewPos);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (component && !component->isLocked()) {
        const int handle = resizeHandleAt(component, viewPos);
        const bool window = component->componentType() == ZQ::Window;
        switch (handle) {
        case Left | Top:
        case Right | Bottom:
            shape = Qt::SizeFDiagCursor;
            break;
        case Right | Top:
        case Left | Bottom:
            shape = Qt::SizeBDiagCursor;
            break;
        case Left:
        case Right:
            shape = Qt::SizeHorCursor;
            break;
        case Top:
        case Bottom:
            shape = Qt::SizeVerCursor;
            break;
        default:
            if (window) {
                shape = Qt::ArrowCursor;
            } else if (auto *tab = qobject_cast<TabWidgetComponent *>(component)) {
                shape = tab->isInTabBar(tab->mapFromScene(mapToScene(viewPos)))
                    ? Qt::PointingHandCursor
                    : Qt::SizeAllCursor;
            } else {
                shape = Qt::SizeAllCursor;
            }
        }
    }
    viewport()->setCursor(shape);
}

void DesignCanvas::startRubberBand()
{
    m_interactionMode = RubberBand;
    if (!m_rubberBand)
        m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubberBand->setGeometry(QRect(m_pressPos, QSize()));
    m_rubberBand->show();
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    m_pressPos = event->pos();
    m_lastMousePos = event->pos();
    ComponentWidget *component = componentAt(event->pos());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;

    if (event->button() == Qt::MiddleButton) {
        m_interactionMode = Panning;
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (!component) {
        if (!ctrl)
            clearSelection();
        startRubberBand();
        return;
    }
    const int handle = resizeHandleAt(component, event->pos());
    if (handle != NoHandle) {
        if (component->isLocked())
            return;
        m_activeResizeHandle = handle;
        m_interactionMode = Resizing;
        selectComponent(component, ctrl);
        m_resizeStartRect = component->sceneBoundingRect();
        return;
    }
    if (component->isLocked())
        return;
    const bool add = ctrl || (component->isSelected() && m_selectedComponents.size() > 1);
    if (component->componentType() == ZQ::Window) {
        selectComponent(component, add);
        startRubberBand();
        return;
    }
    if (auto *tab = qobject_cast<TabWidgetComponent *>(component)) {
        const QPointF local = tab->mapFromScene(mapToScene(event->pos()));
        if (tab->isInTabBar(local)) {
            selectComponent(component, add);
            const int index = tab->tabAt(local);
            if (index >= 0 && index != tab->currentIndex())
                tab->setCurrentIndex(index);
            return;
        }
    }
    if (!component->isSelected())
        selectComponent(component, add);
    m_interactionMode = Moving;
    m_dragStartPositions.clear();
    m_dragStartScenePositions.clear();
    m_dragStartPlacements.clear();
    for (ComponentWidget *selected : qAsConst(m_selectedComponents)) {
        m_dragStartPositions.insert(selected, selected->pos());
        m_dragStartScenePositions.insert(selected, selected->scenePos());
        m_dragStartPlacements.insert(selected, placementOf(selected));
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    switch (m_interactionMode) {
    case Idle:
        updateHoverCursor(event->pos());
        break;
    case RubberBand:
        if (m_rubberBand)
            m_rubberBand->setGeometry(QRect(m_pressPos, event->pos()).normalized());
        break;
    case Moving: {
        QPointF d = mapToScene(event->pos()) - mapToScene(m_pressPos);
        const QList<ComponentWidget *> moving = selectedInScene();
        QRectF united;
        for (ComponentWidget *component : moving) {
            const QPointF start = m_dragStartScenePositions.value(component, component->scenePos());
            united |= QRectF(start, component->sceneBoundingRect().size());
        }
        if (!moving.isEmpty())
            d = clampDisplacement(d, united, boundsFor(moving));
        for (ComponentWidget *component : moving)
            moveToScene(component,
                        m_dragStartScenePositions.value(component, component->scenePos()) + d);
        setModified(true);
        break;
    }
    case Resizing: {
        if (m_selectedComponents.isEmpty() || !inScene(m_selectedComponents.first()))
            break;
        ComponentWidget *component = m_selectedComponents.first();
        const bool window = component->componentType() == ZQ::Window;
        const QPointF d = mapToScene(event->pos()) - mapToScene(m_pressPos);
        const QRectF s = m_resizeStartRect;
        qreal left = s.x(), top = s.y(), right = s.x() + s.width(), bottom = s.y() + s.height();
        if (window) {
            left = 10;
            top = 10;
        } else {
            if (m_activeResizeHandle & Left)
                left += d.x();
            if (m_activeResizeHandle & Top)
                top += d.y();
        }
        if (m_activeResizeHandle & Right)
            right += d.x();
        if (m_activeResizeHandle & Bottom)
            bottom += d.y();
        qreal w = right - left;
        qreal h = bottom - top;
        if (w < minimumResizeSize || h < minimumResizeSize)
            break;
        if (m_snapToGrid && m_gridSize > 0) {
            if (!window) {
                left = qRound(left / m_gridSize) * m_gridSize;
                top = qRound(top / m_gridSize) * m_gridSize;
            }
            w = qMax<qreal>(qRound(w / m_gridSize) * m_gridSize, minimumResizeSize);
            h = qMax<qreal>(qRound(h / m_gridSize) * m_gridSize, minimumResizeSize);
        }
        const QRectF before = component->sceneBoundingRect();
        moveToScene(component, QPointF(left, top));
        component->resize(w, h);
        setModified(true);
        if (window) {
            m_canvasHeight = qMax(1, int(h) - ComponentWidget::windowCaptionHeight);
            m_canvasWidth = int(w);
            m_scene->update();
            viewport()->repaint();
        } else {
            m_scene->update(before | component->sceneBoundingRect());
            viewport()->update();
        }
        break;
    }
    case Panning: {
        const QPoint delta = event->pos() - m_lastMousePos;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        break;
    }
    }
    m_lastMousePos = event->pos();
}

void DesignCanvas::finishResize()
{
    if (!m_selectedComponents.isEmpty() && inScene(m_selectedComponents.first())) {
        ComponentWidget *component = m_selectedComponents.first();
        const QRectF now = component->sceneBoundingRect();
        if (!qFuzzyCompare(m_resizeStartRect.width(), now.width())
            || !qFuzzyCompare(m_resizeStartRect.height(), now.height())
            || !CanvasKeys::samePoint(m_resizeStartRect.topLeft(), now.topLeft()))
            m_undoStack->push(new ResizeComponentCommand(this, component, m_resizeStartRect, now));
    }
    m_activeResizeHandle = NoHandle;
}

void DesignCanvas::finishRubberBand()
{
    if (!m_rubberBand)
        return;
    const QRect r = m_rubberBand->geometry().normalized();
    m_rubberBand->hide();
    if (r.width() <= 5 || r.height() <= 5)
        return;
    const QRectF q = QRectF(mapToScene(r.topLeft()), mapToScene(r.bottomRight())).normalized();
    clearSelection();
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!inScene(component) || component->componentType() == ZQ::Window
            || !component->sceneBoundingRect().intersects(q))
            continue;
        component->setSelected(true);
        if (!m_selectedComponents.contains(component)) {
            m_selectedComponents.append(component);
            emit componentSelected(component);
        }
    }
    emit selectionChanged();
}

void DesignCanvas::reorderForFlex()
{
    ComponentWidget *firstWindow = nullptr;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() == ZQ::Window) {
            firstWindow = component;
            break;
        }
    }
    const bool vertical = !firstWindow
        || firstWindow->getProperty(QStringLiteral("flexDirection")).toString()
            == QStringLiteral("垂直");
    QList<ComponentWidget *> kept;
    QList<ComponentWidget *> sorted;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() == ZQ::Window
            || !component->getProperty(CanvasKeys::parentTabWidget).toString().trimmed().isEmpty())
            kept.append(component);
        else
            sorted.append(component);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [vertical](const ComponentWidget *a, const ComponentWidget *b) {
                         return vertical ? a->pos().y() < b->pos().y()
                                         : a->pos().x() < b->pos().x();
                     });
    m_components = kept + sorted;
}

void DesignCanvas::finishMove()
{
    const QList<ComponentWidget *> moving = selectedInScene();
    // What the user dragged decides whether the gesture is an undo step; a click is not.
    QList<ComponentWidget *> dragged;
    for (ComponentWidget *component : moving) {
        if (!CanvasKeys::samePoint(m_dragStartPositions.value(component, component->pos()),
                                   component->pos()))
            dragged.append(component);
    }

    // Snapping and bounds: a correction of a position the user did not drag still changes the
    // design.
    bool corrected = false;
    if (m_snapToGrid) {
        for (ComponentWidget *component : moving) {
            const QPointF grid = snapped(component->pos());
            if (!CanvasKeys::samePoint(grid, component->pos())) {
                component->setPos(grid);
                corrected = true;
            }
        }
    }
    if (!moving.isEmpty()) {
        QRectF united;
        for (ComponentWidget *component : moving)
            united |= component->sceneBoundingRect();
        const QRectF b = boundsFor(moving);
        qreal dx = 0, dy = 0;
        if (b.left() > united.left())
            dx = b.left() - united.left();
        else if (united.right() > b.right())
            dx = b.right() - united.right();
        if (b.top() > united.top())
            dy = b.top() - united.top();
        else if (united.bottom() > b.bottom())
            dy = b.bottom() - united.bottom();
        if (dx != 0 || dy != 0) {
            for (ComponentWidget *component : moving)
                moveToScene(component, component->scenePos() + QPointF(dx, dy));
            corrected = true;
        }
    }
    if (corrected)
        setModified(true);

    if (isWindowFlexLayout()) {
        reorderForFlex();
        relayoutAll();
        setModified(true);
    }

    for (ComponentWidget *component : moving) {
        if (qobject_cast<TabWidgetComponent *>(component))
            continue;
        auto *current = dynamic_cast<TabWidgetComponent *>(component->parentItem());
        TabWidgetComponent *target = tabWidgetAt(component->scenePos());
        if (current && current != target)
            detachFromTabWidget(component, current);
        if (target && current != target)
            attachToTabPage(component, target);
    }

    for (ComponentWidget *component : moving) {
        const ZQ::ComponentType type = component->componentType();
        if (type == ZQ::Window || type == ZQ::GroupBox || type == ZQ::TabWidget
            || type == ZQ::HorizontalLayout || type == ZQ::VerticalLayout || type == ZQ::GridLayout)
            continue;
        const QPointF centre = component->scenePos()
            + QPointF(component->size().width() / 2, component->size().height() / 2);
        ComponentWidget *box = nullptr;
        for (ComponentWidget *candidate : qAsConst(m_components)) {
            if (candidate != component && candidate->componentType() == ZQ::GroupBox
                && inScene(candidate)
                && QRectF(candidate->scenePos(), candidate->size()).contains(centre)) {
                box = candidate;
                break;
            }
        }
        const QString current = component->getProperty(CanvasKeys::parentGroupBox).toString();
        if (box && box->componentId() != current) {
            component->setProperty(CanvasKeys::parentGroupBox, box->componentId());
            component->setProperty(CanvasKeys::parentLayout, QString());
            setModified(true);
        } else if (!box && !current.isEmpty()) {
            component->setProperty(CanvasKeys::parentGroupBox, QString());
            setModified(true);
        }
    }

    // The entry holds where the gesture really left each component (after snapping, bounds
    // and the membership steps), so Redo shows what the user saw before Undo.
    for (ComponentWidget *component : moving) {
        const ComponentPlacement start = m_dragStartPlacements.value(component);
        const ComponentPlacement end = placementOf(component);
        if (!dragged.contains(component)
            && (start.tabWidgetId != end.tabWidgetId || start.tabPage != end.tabPage
                || start.groupBoxId != end.groupBoxId))
            dragged.append(component);
    }
    if (dragged.size() == 1) {
        ComponentWidget *component = dragged.first();
        m_undoStack->push(new MoveComponentCommand(
            this, component, m_dragStartPlacements.value(component, placementOf(component)),
            placementOf(component)));
    } else if (dragged.size() > 1) {
        QMap<ComponentWidget *, ComponentPlacement> before, after;
        for (ComponentWidget *component : qAsConst(dragged)) {
            before.insert(component,
                          m_dragStartPlacements.value(component, placementOf(component)));
            after.insert(component, placementOf(component));
        }
        m_undoStack->push(new MoveComponentsCommand(this, before, after));
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    switch (m_interactionMode) {
    case Resizing:
        finishResize();
        break;
    case RubberBand:
        finishRubberBand();
        break;
    case Moving:
        finishMove();
        break;
    default:
        break;
    }
    m_dragStartPositions.clear();
    m_dragStartScenePositions.clear();
    m_dragStartPlacements.clear();
    m_interactionMode = Idle;
    viewport()->setCursor(Qt::ArrowCursor);
}
