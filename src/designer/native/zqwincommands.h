#pragma once

// The native designer's undo steps. None owns an item: each finds its item by instance id
// through the canvas every time it runs, so a step still reaches a control that was deleted and
// rebuilt from its snapshot by a later undo (a pointer would point at the deleted one). A step
// whose item is gone changes nothing but still marks the design modified.

#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUndoCommand>
#include <QVariant>

class ZQWinComponentWidget;
class ZQWinDesignCanvas;

// "移动或调整大小": puts the item exactly at a position and size (no clamping, no snapping).
class ZQWinGeometryCommand : public QUndoCommand
{
public:
    // The argument order is that of the item's geometryEditCommitted.
    ZQWinGeometryCommand(ZQWinDesignCanvas *canvas, ZQWinComponentWidget *comp,
                         const QPointF &oldPos, const QSizeF &oldSize, const QPointF &newPos,
                         const QSizeF &newSize);
    ~ZQWinGeometryCommand() override;
    void undo() override;
    void redo() override;

private:
    void apply(const QPointF &pos, const QSizeF &size);

    QPointer<ZQWinDesignCanvas> m_canvas;
    QString m_instanceId;
    QPointF m_oldPos;
    QPointF m_newPos;
    QSizeF m_oldSize;
    QSizeF m_newSize;
};

// "修改属性": one property, or one of the pseudo-keys of ZQWinDesignCanvas (id, original name,
// z value, lock).
class ZQWinPropertyCommand : public QUndoCommand
{
public:
    ZQWinPropertyCommand(ZQWinDesignCanvas *canvas, ZQWinComponentWidget *comp, const QString &key,
                         const QVariant &oldValue, const QVariant &newValue);
    ~ZQWinPropertyCommand() override;
    void undo() override;
    void redo() override;

private:
    void apply(const QVariant &value);

    QPointer<ZQWinDesignCanvas> m_canvas;
    QString m_instanceId;
    QString m_key;
    QVariant m_oldValue;
    QVariant m_newValue;
};

// What an addition and a removal share: the item's snapshot and instance id, and the two moves
// between them, taking the item out and bringing it back.
class ZQWinSnapshotCommand : public QUndoCommand
{
public:
    ZQWinSnapshotCommand(const QString &text, ZQWinDesignCanvas *canvas,
                         const QJsonObject &snapshot, const QString &instanceId);
    ~ZQWinSnapshotCommand() override;

protected:
    // Removes the item when it is there; marks the design modified.
    void takeOut();
    // Rebuilds the item from the snapshot when it is not there; marks the design modified.
    void bringBack();

    QPointer<ZQWinDesignCanvas> m_canvas;
    QJsonObject m_snapshot;
    QString m_instanceId;
};

// "添加组件": pushed after the canvas made the item, so its first redo finds it and does nothing.
class ZQWinAddComponentCommand : public ZQWinSnapshotCommand
{
public:
    ZQWinAddComponentCommand(ZQWinDesignCanvas *canvas, const QJsonObject &snapshot,
                             const QString &instanceId);
    void undo() override;
    void redo() override;
};

// "删除组件": pushing it removes the item; undo rebuilds it from the snapshot.
class ZQWinRemoveComponentCommand : public ZQWinSnapshotCommand
{
public:
    ZQWinRemoveComponentCommand(ZQWinDesignCanvas *canvas, const QJsonObject &snapshot,
                                const QString &instanceId);
    void undo() override;
    void redo() override;
};
