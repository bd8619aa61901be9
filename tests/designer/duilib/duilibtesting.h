#pragma once

// Helpers of the Duilib designer tests: designs come from XML text through the canvas's own
// loader, and pointer input goes through the view as QTest sends it.

#include "duilibdesigncanvas.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace DuilibTest {

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the text as the window file "design.xml" of dir.
inline bool loadXml(DuilibDesignCanvas &canvas, const QTemporaryDir &dir, const QString &xml,
                    const QString &name = QStringLiteral("design.xml"))
{
    const QString path = writeFile(dir, name, xml.toUtf8());
    return !path.isEmpty() && canvas.loadFromFile(path);
}

inline DuilibComponentWidget *findNamed(const DuilibDesignCanvas &canvas, const QString &name)
{
    const QList<DuilibComponentWidget *> all = canvas.allComponents();
    for (DuilibComponentWidget *comp : all) {
        if (comp->name() == name)
            return comp;
    }
    return nullptr;
}

inline QStringList attributeDump(const DuilibComponentWidget *comp)
{
    QStringList list;
    const QMap<QString, QString> &attributes = comp->attributes();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        list << it.key() + QLatin1Char('=') + it.value();
    return list;
}

// The viewport point over an item's point (in the item's coordinates).
inline QPoint viewPoint(const QGraphicsView &view, const QGraphicsItem *item, const QPointF &local)
{
    return view.mapFromScene(item->mapToScene(local));
}

// A pointer move with buttons held, which QTest::mouseMove does not send to widgets.
inline void mouseMove(QWidget *viewport, const QPoint &pos, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, buttons,
                      modifiers);
    QApplication::sendEvent(viewport, &event);
}

// Press at from, move to to with the button held, release there.
inline void mouseDrag(QWidget *viewport, const QPoint &from, const QPoint &to,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(viewport, button, modifiers, from);
    mouseMove(viewport, to, button, modifiers);
    QTest::mouseRelease(viewport, button, modifiers, to);
}

} // namespace DuilibTest
