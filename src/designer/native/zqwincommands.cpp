#include "zqwincommands.h"

#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

namespace {

const QString keyWidth = QStringLiteral("width");
const QString keyHeight = QStringLiteral("height");

QString instanceIdOf(ZQWinComponentWidget *comp)
{
    return comp ? comp->instanceId() : QString();
}

// The item a step acts on: the live item of its instance id, or none.
ZQWinComponentWidget *itemOf(ZQWinDesignCanvas *canvas, const QString &instanceId)
{
    return canvas ? canvas->findComponentByInstanceId(instanceId) : nullptr;
}

} // namespace

ZQWinGeometryCommand::ZQWinGeometryCommand(ZQWinDesignCanvas *canvas, ZQWinComponentWidget *comp,
                                           const QPointF &oldPos, const QSizeF &oldSize,
                                           const QPointF &newPos, const QSizeF &newSize)
    : QUndoCommand(QStringLiteral("移动或调整大小"))
    , m_canvas(canvas)
    , m_instanceId(instanceIdOf(comp))
    , m_oldPos(oldPos)
    , m_newPos(newPos)
    , m_oldSize(oldSize)
    , m_newSize(newSize)
{
}

ZQWinGeometryCommand::~ZQWinGeometryCommand() = default;

void ZQWinGeometryCommand::undo()
{
    apply(m_oldPos, m_oldSize);
}

void ZQWinGeometryCommand::redo()
{
    apply(m_newPos, m_newSize);
}

void ZQWinGeometryCommand::apply(const QPointF &pos, const QSizeF &size)
{
    if (!m_canvas)
        return;
    if (ZQWinComponentWidget *comp = itemOf(m_canvas, m_instanceId)) {
        comp->setPos(pos);
        comp->resize(size);
        comp->setProperty(keyWidth, qRound(size.width()));
        comp->setProperty(keyHeight, qRound(size.height()));
    }
    m_canvas->setModified(true);
}

ZQWinPropertyCommand::ZQWinPropertyCommand(ZQWinDesignCanvas *canvas, ZQWinComponentWidget *comp,
                                           const QString &key, const QVariant &oldValue,
                                           const QVariant &newValue)
    : QUndoCommand(QStringLiteral("修改属性"))
    , m_canvas(canvas)
    , m_instanceId(instanceIdOf(comp))
    , m_key(key)
    , m_oldValue(oldValue)
    , m_newValue(newValue)
{
}

ZQWinPropertyCommand::~ZQWinPropertyCommand() = default;

void ZQWinPropertyCommand::undo()
{
    apply(m_oldValue);
}

void ZQWinPropertyCommand::redo()
{
    apply(m_newValue);
}

void ZQWinPropertyCommand::apply(const QVariant &value)
{
    if (!m_canvas)
        return;
    if (ZQWinComponentWidget *comp = itemOf(m_canvas, m_instanceId)) {
        if (m_key == ZQWinDesignCanvas::idKey) {
            comp->setId(value.toString());
        } else if (m_key == ZQWinDesignCanvas::nameKey) {
            comp->setOriginalName(value.toString());
        } else if (m_key == ZQWinDesignCanvas::zKey) {
            comp->setZValue(value.toDouble());
        } else if (m_key == ZQWinDesignCanvas::lockedKey) {
            comp->setLocked(value.toBool());
        } else {
            comp->setProperty(m_key, value);
            if (m_key == keyWidth || m_key == keyHeight) {
                bool wOk = false, hOk = false;
                const int w = comp->getProperty(keyWidth).toInt(&wOk);
                const int h = comp->getProperty(keyHeight).toInt(&hOk);
                if (wOk && hOk && w > 0 && h > 0)
                    comp->resize(w, h);
            }
        }
    }
    m_canvas->setModified(true);
}

ZQWinSnapshotCommand::ZQWinSnapshotCommand(const QString &text, ZQWinDesignCanvas *canvas,
                                           const QJsonObject &snapshot, const QString &instanceId)
    : QUndoCommand(text)
    , m_canvas(canvas)
    , m_snapshot(snapshot)
    , m_instanceId(instanceId)
{
}

ZQWinSnapshotCommand::~ZQWinSnapshotCommand() = default;

void ZQWinSnapshotCommand::takeOut()
{
    if (!m_canvas)
        return;
    if (ZQWinComponentWidget *comp = m_canvas->findComponentByInstanceId(m_instanceId))
        m_canvas->removeComponentNow(comp);
    m_canvas->setModified(true);
}

void ZQWinSnapshotCommand::bringBack()
{
    if (!m_canvas)
        return;
    if (!m_canvas->findComponentByInstanceId(m_instanceId))
        m_canvas->restoreComponent(m_snapshot);
    m_canvas->setModified(true);
}

ZQWinAddComponentCommand::ZQWinAddComponentCommand(ZQWinDesignCanvas *canvas,
                                                   const QJsonObject &snapshot,
                                                   const QString &instanceId)
    : ZQWinSnapshotCommand(QStringLiteral("添加组件"), canvas, snapshot, instanceId)
{
}

void ZQWinAddComponentCommand::undo()
{
    takeOut();
}

void ZQWinAddComponentCommand::redo()
{
    // The first redo, run by the push, finds the item the canvas has just made.
    if (!m_canvas || m_canvas->findComponentByInstanceId(m_instanceId))
        return;
    bringBack();
}

ZQWinRemoveComponentCommand::ZQWinRemoveComponentCommand(ZQWinDesignCanvas *canvas,
                                                         const QJsonObject &snapshot,
                                                         const QString &instanceId)
    : ZQWinSnapshotCommand(QStringLiteral("删除组件"), canvas, snapshot, instanceId)
{
}

void ZQWinRemoveComponentCommand::undo()
{
    bringBack();
}

void ZQWinRemoveComponentCommand::redo()
{
    takeOut();
}
