#pragma once

// What the native designer's item tests share: a scene laid out as the native canvas lays out
// its own (its rectangle, the window at (10, 10), controls as children of the window), and a
// mouse that sends synthetic events through the scene as a view would.

#include "zqwincomponentfactory.h"
#include "zqwinwindow.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

namespace ZQTest {

struct NativeScene
{
    QGraphicsScene scene {-50, -50, 1800, 1200};
    ZQWinWindow *window = nullptr;

    explicit NativeScene(const QSizeF &windowSize = QSizeF(640, 480))
    {
        window = new ZQWinWindow;
        window->resize(windowSize);
        scene.addItem(window);
        window->setPos(10, 10);
    }

    // A control of the kind at a window-local position.
    ZQWinComponentWidget *add(ZQWinControlType type, const QPointF &local,
                              const QString &id = QString())
    {
        ZQWinComponentWidget *control = createZqwinComponent(type);
        control->setParentItem(window);
        control->setPos(local);
        control->setId(id);
        control->setOriginalName(id);
        return control;
    }
};

// A mouse on a scene: presses, moves and releases at scene positions, with the buttons held.
class SceneMouse
{
public:
    explicit SceneMouse(QGraphicsScene *scene)
        : m_scene(scene)
    {
    }

    void press(const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_held |= button;
        m_down = at;
        send(QEvent::GraphicsSceneMousePress, at, button);
    }
    void moveTo(const QPointF &at) { send(QEvent::GraphicsSceneMouseMove, at, Qt::NoButton); }
    // Moves in `steps` equal steps from the last position.
    void dragTo(const QPointF &at, int steps)
    {
        const QPointF from = m_last;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (at - from) * i / steps);
    }
    void release(const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_held &= ~button;
        send(QEvent::GraphicsSceneMouseRelease, at, button);
    }
    void doubleClick(const QPointF &at)
    {
        press(at);
        release(at);
        m_held |= Qt::LeftButton;
        send(QEvent::GraphicsSceneMouseDoubleClick, at, Qt::LeftButton);
        release(at);
    }

private:
    void send(QEvent::Type type, const QPointF &at, Qt::MouseButton button)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        event.setLastScenePos(m_last);
        event.setLastScreenPos(m_last.toPoint());
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            event.setButtonDownScenePos(b, m_down);
            event.setButtonDownScreenPos(b, m_down.toPoint());
        }
        event.setButton(button);
        event.setButtons(m_held);
        QApplication::sendEvent(m_scene, &event);
        m_last = at;
    }

    QGraphicsScene *m_scene;
    Qt::MouseButtons m_held;
    QPointF m_down;
    QPointF m_last {-40, -40};
};

} // namespace ZQTest
