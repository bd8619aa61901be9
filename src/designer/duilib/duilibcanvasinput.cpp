// The canvas's mouse, wheel, key and drop handling.

#include "duilibdesigncanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

void DuilibDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_lastPanPoint = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const QPointF scenePoint = mapToScene(event->pos());
    DuilibComponentWidget *hit = componentAt(scenePoint);
    const bool checkable = hit
        && (hit->controlType() == DuilibControlType::CheckBox
            || hit->controlType() == DuilibControlType::Option);
    // A plain click on a check box or option toggles it, also on a handle of a selected one;
    // with Shift the press reaches the control, which selects, drags or resizes itself.
    if (checkable && !(event->modifiers() & Qt::ShiftModifier) && !hit->isLocked()) {
        selectComponent(hit, false);
        hit->toggleCheckState();
        setModified();
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
    if (!componentAt(scenePoint))
        clearSelection();
}

void DuilibDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_panning) {
        const QPoint delta = event->pos() - m_lastPanPoint;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        m_lastPanPoint = event->pos();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void DuilibDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && m_panning) {
        m_panning = false;
        viewport()->setCursor(Qt::ArrowCursor);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void DuilibDesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() >= 1)
        m_zoom = qMin(m_zoom * 1.2, 5.0);
    else
        m_zoom = qMax(m_zoom / 1.2, 0.2);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    event->accept();
}

void DuilibDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool onlyCtrl = event->modifiers() == Qt::ControlModifier;
    if (!m_selection.isEmpty()
        && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
            || key == Qt::Key_Down)) {
        const qreal step = (event->modifiers() & Qt::ShiftModifier) ? 5 : 1;
        const qreal dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const qreal dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        for (DuilibComponentWidget *comp : qAsConst(m_selection)) {
            if (comp != m_root)
                comp->moveBy(dx, dy);
        }
        setModified();
        emit selectionChanged();
        event->accept();
        return;
    }
    if (!m_selection.isEmpty() && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
        deleteSelectedComponents();
        event->accept();
        return;
    }
    if (key == Qt::Key_A && onlyCtrl) {
        const QList<DuilibComponentWidget *> controls = m_all;
        for (DuilibComponentWidget *comp : controls) {
            if (comp != m_root)
                addToSelection(comp);
        }
        emit selectionChanged();
        event->accept();
        return;
    }
    if (key == Qt::Key_S && onlyCtrl) {
        saveToFile(QString());
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void DuilibDesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DuilibDesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DuilibDesignCanvas::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasText()) {
        const DuilibControlType type
            = DuilibComponentWidget::typeFromName(event->mimeData()->text());
        if (type != DuilibControlType::None) {
            addControlAt(type, mapToScene(event->pos()));
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}
