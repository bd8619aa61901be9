// The canvas's commands outside mouse gestures and files: components dropped from the palette,
// the stacking order, the lock, the window's flex layout switches and the dissolving of a
// layout container.

#include "canvaskeys.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "toolbox.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QMimeData>

#include <algorithm>

namespace {

const QString keyFlexLayout = QStringLiteral("flexLayout");

bool isPaletteDrag(const QMimeData *mime)
{
    return mime && mime->hasFormat(QLatin1String(componentMimeType));
}

} // namespace

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (isPaletteDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (isPaletteDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!isPaletteDrag(mime)) {
        event->ignore();
        return;
    }
    // A payload that is no number names no kind; read as 0 it would make a window.
    bool ok = false;
    const int kind = QString::fromLatin1(mime->data(QLatin1String(componentMimeType)))
                         .trimmed()
                         .toInt(&ok, 10);
    if (!ok) {
        event->ignore();
        return;
    }
    // addComponent names, places (snapped, in bounds, onto a tab page), connects, marks and
    // announces the component as for a double-click on the palette.
    ComponentWidget *component = addComponent(ZQ::ComponentType(kind), event->pos());
    if (component) {
        if (component->componentType() == ZQ::Window)
            component->setZValue(-1000);
        clearSelection();
        selectComponent(component, false);
    }
    event->acceptProposedAction();
}

void DesignCanvas::bringToFront()
{
    qreal top = 0;
    for (const ComponentWidget *component : qAsConst(m_components)) {
        if (inScene(component) && component->componentType() != ZQ::Window)
            top = qMax(top, component->zValue());
    }
    for (ComponentWidget *component : selectedInScene()) {
        if (component->componentType() != ZQ::Window)
            component->setZValue(top + 1);
    }
    setModified(true);
}

void DesignCanvas::sendToBack()
{
    qreal bottom = 0;
    for (const ComponentWidget *component : qAsConst(m_components)) {
        if (inScene(component) && component->componentType() != ZQ::Window)
            bottom = qMin(bottom, component->zValue());
    }
    for (ComponentWidget *component : selectedInScene()) {
        if (component->componentType() != ZQ::Window)
            component->setZValue(qMax<qreal>(0, bottom - 1));
    }
    setModified(true);
}

void DesignCanvas::bringForward()
{
    for (ComponentWidget *component : selectedInScene()) {
        if (component->componentType() != ZQ::Window)
            component->setZValue(component->zValue() + 1);
    }
    setModified(true);
}

void DesignCanvas::sendBackward()
{
    for (ComponentWidget *component : selectedInScene()) {
        if (component->componentType() != ZQ::Window)
            component->setZValue(qMax<qreal>(0, component->zValue() - 1));
    }
    setModified(true);
}

void DesignCanvas::toggleLockSelection()
{
    // One by one: a mixed selection swaps its states.
    const QList<ComponentWidget *> selection = selectedInScene();
    for (ComponentWidget *component : selection)
        component->setLocked(!component->isLocked());
    // The design file keeps the lock: closing must not lose it.
    if (!selection.isEmpty())
        setModified(true);
}

void DesignCanvas::setWindowFlex(const QString &direction)
{
    const auto window
        = std::find_if(m_components.cbegin(), m_components.cend(),
                       [](const ComponentWidget *c) { return c->componentType() == ZQ::Window; });
    if (window != m_components.cend()) {
        (*window)->setProperty(keyFlexLayout, true);
        (*window)->setProperty(QStringLiteral("flexDirection"), direction);
        (*window)->setProperty(QStringLiteral("alignItems"), QStringLiteral("拉伸"));
        for (ComponentWidget *component : selectedInScene()) {
            if (component->componentType() != ZQ::Window)
                component->setProperty(QStringLiteral("flexGrow"), 1);
        }
    }
    relayoutAll();
    setModified(true);
}

void DesignCanvas::setWindowFlexHorizontal()
{
    setWindowFlex(QStringLiteral("水平"));
}

void DesignCanvas::setWindowFlexVertical()
{
    setWindowFlex(QStringLiteral("垂直"));
}

void DesignCanvas::clearWindowFlexLayout()
{
    // The direction, alignment and growth stay for the next switch; nothing moves.
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() == ZQ::Window) {
            component->setProperty(keyFlexLayout, false);
            break;
        }
    }
    setModified(true);
}

void DesignCanvas::breakLayout(ComponentWidget *container)
{
    if (!inScene(container) || !CanvasKeys::isFlowLayout(container))
        return;
    m_breakingLayout = true;
    container->setProperty(keyFlexLayout, false);
    const QString id = container->componentId();
    const QList<ComponentWidget *> list = m_components;
    for (ComponentWidget *member : list) {
        if (member == container || !inScene(member))
            continue;
        if (member->parentItem() != container
            && (id.isEmpty() || member->getProperty(CanvasKeys::parentLayout).toString() != id))
            continue;
        const bool blocked = member->blockSignals(true);
        const QPointF at = member->scenePos();
        member->setProperty(CanvasKeys::parentLayout, QString());
        if (member->parentItem() == container)
            member->setParentItem(nullptr);
        member->setPos(at);
        member->setProperty(QStringLiteral("x"), int(at.x()));
        member->setProperty(QStringLiteral("y"), int(at.y()));
        member->setFlag(QGraphicsItem::ItemIsMovable, !member->isLocked());
        member->blockSignals(blocked);
    }
    removeComponent(container, true);
    m_breakingLayout = false;
    viewport()->update();
}
