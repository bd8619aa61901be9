#pragma once

// Mouse input for the Direct2D designer tests: events sent to a graphics view's viewport at
// scene points, as the pointer would produce them.

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>

namespace D2DTest {

inline void sendMouse(QGraphicsView *view, QEvent::Type type, const QPointF &scenePoint,
                      Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at = view->mapFromScene(scenePoint);
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(view->viewport(), &event);
}

inline void press(QGraphicsView *view, const QPointF &scenePoint)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePoint, Qt::LeftButton, Qt::LeftButton);
}

inline void moveHeld(QGraphicsView *view, const QPointF &scenePoint)
{
    sendMouse(view, QEvent::MouseMove, scenePoint, Qt::NoButton, Qt::LeftButton);
}

inline void hover(QGraphicsView *view, const QPointF &scenePoint)
{
    sendMouse(view, QEvent::MouseMove, scenePoint, Qt::NoButton, Qt::NoButton);
}

inline void release(QGraphicsView *view, const QPointF &scenePoint)
{
    sendMouse(view, QEvent::MouseButtonRelease, scenePoint, Qt::LeftButton, Qt::NoButton);
}

// A press at from, two move steps and the release at to.
inline void drag(QGraphicsView *view, const QPointF &from, const QPointF &to)
{
    press(view, from);
    moveHeld(view, (from + to) / 2);
    moveHeld(view, to);
    release(view, to);
}

} // namespace D2DTest
