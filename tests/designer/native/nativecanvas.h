#pragma once

// What the native canvas's tests share: a shown canvas of a fixed size, files written from JSON
// text, mouse events sent to the canvas's viewport as a user's hand would send them, and the
// entries of its right-click menu found by their texts.

#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>

#include <memory>

namespace ZQTest {

// A canvas as the main window shows it, 1000 × 700, scrolled to its top-left corner so that
// scene points land on the same viewport points in every test.
inline std::unique_ptr<ZQWinDesignCanvas> newNativeCanvas()
{
    auto canvas = std::make_unique<ZQWinDesignCanvas>();
    canvas->resize(1000, 700);
    canvas->show();
    canvas->activateWindow();
    if (!QTest::qWaitForWindowActive(canvas.get()))
        qWarning("the native canvas did not become active: focus checks will fail");
    canvas->ensureVisible(QRectF(-50, -50, 1, 1), 0, 0);
    return canvas;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The menu's entry at a path of texts ({"对齐", "左对齐"}); null when there is none.
inline QAction *menuEntry(QMenu *menu, const QStringList &path)
{
    QMenu *level = menu;
    for (int i = 0; level && i < path.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *action : level->actions()) {
            if (action->text() == path.at(i))
                found = action;
        }
        if (!found || i == path.size() - 1)
            return found;
        level = found->menu();
    }
    return nullptr;
}

// The texts of a menu's entries, separators as "-".
inline QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Mouse events to a view's viewport at viewport points, the held buttons carried along.
class ViewportMouse
{
public:
    explicit ViewportMouse(QGraphicsView &view)
        : m_view(view)
    {
    }

    QPoint view(const QPointF &scenePoint) const { return m_view.mapFromScene(scenePoint); }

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
    // A left press at the scene point, the moves in steps, the release at the end.
    void drag(const QPointF &from, const QPointF &by, int steps = 3,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint start = view(from);
        const QPoint end = view(from + by);
        press(start, Qt::LeftButton, modifiers);
        for (int i = 1; i <= steps; ++i)
            move(start + (end - start) * i / steps, modifiers);
        release(end, Qt::LeftButton, modifiers);
    }

private:
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(type, QPointF(at), m_view.viewport()->mapToGlobal(at), button,
                          m_buttons | (type == QEvent::MouseButtonRelease ? Qt::NoButton : button),
                          modifiers);
        QApplication::sendEvent(m_view.viewport(), &event);
    }

    QGraphicsView &m_view;
    Qt::MouseButtons m_buttons = Qt::NoButton;
};

} // namespace ZQTest
