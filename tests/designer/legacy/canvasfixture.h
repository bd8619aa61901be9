#pragma once

// What the canvas tests share: a canvas set up as the main window sets it up (the main window
// "主窗口" added, the modified flag cleared), components placed at scene points, and mouse
// gestures sent to the viewport as press, move and release events (QTest::mouseMove holds no
// button).

#include "componentwidget.h"
#include "designcanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace ZQTest {

inline std::unique_ptr<DesignCanvas> newCanvas(QSize viewSize = QSize(1000, 800))
{
    auto canvas = std::make_unique<DesignCanvas>();
    canvas->resize(viewSize);
    // Show the scene from its origin, whatever the items' bounding rectangle is.
    canvas->setSceneRect(QRectF(0, 0, 2000, 1500));
    canvas->show();
    canvas->addComponent(ZQ::Window, QPoint(10, 10));
    canvas->setModified(false);
    return canvas;
}

inline ComponentWidget *mainWindowOf(const DesignCanvas &canvas)
{
    return canvas.components().value(0);
}

// Adds a component whose snapped top-left lands on the scene point (points on the 4-pixel
// grid inside the client area stay as they are).
inline ComponentWidget *addAt(DesignCanvas &canvas, ZQ::ComponentType type, QPointF scenePoint)
{
    return canvas.addComponent(type, canvas.mapFromScene(scenePoint));
}

inline ComponentWidget *byName(const DesignCanvas &canvas, const QString &id)
{
    return canvas.componentById(id);
}

class Mouse
{
public:
    explicit Mouse(DesignCanvas &canvas)
        : m_canvas(canvas)
    {
    }

    QPoint view(QPointF scenePoint) const { return m_canvas.mapFromScene(scenePoint); }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_buttons |= button;
        send(QEvent::MouseButtonPress, at, button, modifiers);
    }
    void move(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseMove, at, Qt::NoButton, modifiers);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_buttons &= ~button;
        send(QEvent::MouseButtonRelease, at, button, modifiers);
    }
    // A press at the scene point, the moves in steps, the release at the end.
    void drag(QPointF from, QPointF by, int steps = 3,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint start = view(from);
        const QPoint end = view(from + by);
        press(start, Qt::LeftButton, modifiers);
        for (int i = 1; i <= steps; ++i)
            move(start + (end - start) * i / steps, modifiers);
        release(end, Qt::LeftButton, modifiers);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(view(at), Qt::LeftButton, modifiers);
        release(view(at), Qt::LeftButton, modifiers);
    }

private:
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(type, QPointF(at), m_canvas.viewport()->mapToGlobal(at), button,
                          m_buttons | (type == QEvent::MouseButtonRelease ? Qt::NoButton : button),
                          modifiers);
        QApplication::sendEvent(m_canvas.viewport(), &event);
    }

    DesignCanvas &m_canvas;
    Qt::MouseButtons m_buttons = Qt::NoButton;
};

} // namespace ZQTest
