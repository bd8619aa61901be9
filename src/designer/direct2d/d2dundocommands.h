#pragma once

// The Direct2D canvas's undo commands. Each names its component by instance key and finds it
// through the canvas when it runs: a removal's undo re-creates the control as a new object, and
// the commands before and after it on the stack must act on that object. None of them merges.

#include <QJsonObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUndoCommand>

class D2DComponentWidget;
class D2DDesignCanvas;

class D2DAddComponentCommand : public QUndoCommand
{
public:
    // The control is already on the canvas: the first redo changes nothing.
    D2DAddComponentCommand(D2DDesignCanvas *canvas, D2DComponentWidget *comp);
    ~D2DAddComponentCommand() override;

    void undo() override;
    void redo() override;

private:
    D2DDesignCanvas *m_canvas;
    QString m_instanceKey;
    // Made for a control already on the canvas: the first redo has nothing to look for (a search
    // by key over every control, per control of a loaded file, made loading quadratic).
    bool m_inDesign = true;
    // Taken by the undo, for the redo that brings the control back as it was.
    QJsonObject m_snapshot;
    int m_index = -1;
};

class D2DRemoveComponentCommand : public QUndoCommand
{
public:
    D2DRemoveComponentCommand(D2DDesignCanvas *canvas, D2DComponentWidget *comp);
    ~D2DRemoveComponentCommand() override;

    void undo() override;
    void redo() override;

private:
    D2DDesignCanvas *m_canvas;
    QString m_instanceKey;
    QJsonObject m_snapshot;
    int m_index;
};

class D2DGeometryChangeCommand : public QUndoCommand
{
public:
    D2DGeometryChangeCommand(D2DDesignCanvas *canvas, D2DComponentWidget *comp,
                             const QPointF &oldPos, const QSizeF &oldSize, const QPointF &newPos,
                             const QSizeF &newSize);
    ~D2DGeometryChangeCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QPointF &pos, const QSizeF &size);

    D2DDesignCanvas *m_canvas;
    QString m_instanceKey;
    QPointF m_oldPos;
    QSizeF m_oldSize;
    QPointF m_newPos;
    QSizeF m_newSize;
};
