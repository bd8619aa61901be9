#pragma once

// Runs edits on a Direct2D canvas from a short script, as the user makes them: additions and
// removals through the canvas's operations, moves, resizes and clicks with the mouse through
// the view, undo and redo through its undo stack. Steps are separated by "|":
//   "add K"         a control of kind K at the next free place of the window's client area
//   "move I DX DY"  drags components()[I] by its middle (0 is the main window's title bar)
//   "resize I DX DY" drags its bottom-right handle
//   "click I"       a press and release without movement
//   "text I VALUE"  sets its "text" property
//   "remove I", "undo", "redo", "save" (to the file the script was given)

#include "d2ddesigncanvas.h"
#include "d2dtesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUndoStack>

namespace D2DTest {

class CanvasScript
{
public:
    CanvasScript(D2DDesignCanvas *canvas, const QString &savePath = QString())
        : m_canvas(canvas)
        , m_savePath(savePath)
    {
    }

    // Every component's snapshot, in order, as compact JSON.
    QString design() const
    {
        QJsonArray array;
        for (const D2DComponentWidget *comp : m_canvas->components())
            array.append(m_canvas->componentToJson(comp));
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    }

    // Runs one step; false (with error()) for a step it cannot make.
    bool step(const QString &text)
    {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = words.value(0);
        auto component = [&](int index) -> D2DComponentWidget * {
            return m_canvas->components().value(words.value(index).toInt());
        };
        if (verb == QLatin1String("add")) {
            const QPointF at(40 + 40 * m_adds, 40 + 60 * m_adds);
            ++m_adds;
            return m_canvas->addComponent(D2DControlType(words.value(1).toInt()), at, true)
                || fail(text);
        }
        if (verb == QLatin1String("undo")) {
            m_canvas->undoStack()->undo();
            return true;
        }
        if (verb == QLatin1String("redo")) {
            m_canvas->undoStack()->redo();
            return true;
        }
        if (verb == QLatin1String("save"))
            return m_canvas->saveToFile(m_savePath) || fail(text);
        D2DComponentWidget *comp = component(1);
        if (!comp)
            return fail(text);
        const QPointF delta(words.value(2).toDouble(), words.value(3).toDouble());
        if (verb == QLatin1String("move") || verb == QLatin1String("click")) {
            // The main window is taken by its title bar, right of the title.
            const QPointF local = comp == m_canvas->mainWindow()
                ? QPointF(500, 16)
                : QPointF(comp->size().width() / 2, comp->size().height() / 2);
            const QPointF from = comp->mapToScene(local);
            if (verb == QLatin1String("click")) {
                press(m_canvas, from);
                release(m_canvas, from);
            } else {
                drag(m_canvas, from, from + delta);
            }
            return true;
        }
        if (verb == QLatin1String("resize")) {
            const QPointF from
                = comp->mapToScene(QPointF(comp->size().width() - 2, comp->size().height() - 2));
            drag(m_canvas, from, from + delta);
            return true;
        }
        if (verb == QLatin1String("text")) {
            comp->setProperty(QStringLiteral("text"), words.mid(2).join(QLatin1Char(' ')));
            return true;
        }
        if (verb == QLatin1String("remove")) {
            m_canvas->removeComponent(comp);
            return true;
        }
        return fail(text);
    }

    QString error() const { return m_error; }

private:
    bool fail(const QString &text)
    {
        m_error = QStringLiteral("step failed: ") + text;
        return false;
    }

    D2DDesignCanvas *m_canvas;
    QString m_savePath;
    QString m_error;
    int m_adds = 0;
};

} // namespace D2DTest
