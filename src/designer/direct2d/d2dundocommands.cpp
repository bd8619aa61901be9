#include "d2dundocommands.h"

#include "d2ddesigncanvas.h"

namespace {

QString commandText(const char16_t *pattern, const D2DComponentWidget *comp)
{
    return QString::fromUtf16(pattern).arg(
        D2DComponentWidget::typeDisplayName(comp->controlType()));
}

} // namespace

D2DAddComponentCommand::D2DAddComponentCommand(D2DDesignCanvas *canvas, D2DComponentWidget *comp)
    : QUndoCommand(commandText(u"添加 %1", comp))
    , m_canvas(canvas)
    , m_instanceKey(comp->instanceKey())
{
}

D2DAddComponentCommand::~D2DAddComponentCommand() = default;

void D2DAddComponentCommand::redo()
{
    if (m_inDesign)
        return;
    if (!m_canvas->componentForInstanceKey(m_instanceKey) && !m_snapshot.isEmpty())
        m_canvas->restoreComponent(m_snapshot, m_index);
    m_inDesign = true;
}

void D2DAddComponentCommand::undo()
{
    if (D2DComponentWidget *comp = m_canvas->componentForInstanceKey(m_instanceKey)) {
        m_snapshot = m_canvas->componentToJson(comp);
        m_index = m_canvas->components().indexOf(comp);
        m_canvas->discardComponent(comp);
    }
    m_inDesign = false;
}

D2DRemoveComponentCommand::D2DRemoveComponentCommand(D2DDesignCanvas *canvas,
                                                     D2DComponentWidget *comp)
    : QUndoCommand(commandText(u"删除 %1", comp))
    , m_canvas(canvas)
    , m_instanceKey(comp->instanceKey())
    , m_snapshot(canvas->componentToJson(comp))
    , m_index(canvas->components().indexOf(comp))
{
}

D2DRemoveComponentCommand::~D2DRemoveComponentCommand() = default;

void D2DRemoveComponentCommand::redo()
{
    if (D2DComponentWidget *comp = m_canvas->componentForInstanceKey(m_instanceKey))
        m_canvas->discardComponent(comp);
}

void D2DRemoveComponentCommand::undo()
{
    if (!m_canvas->componentForInstanceKey(m_instanceKey))
        m_canvas->restoreComponent(m_snapshot, m_index);
}

D2DGeometryChangeCommand::D2DGeometryChangeCommand(D2DDesignCanvas *canvas,
                                                   D2DComponentWidget *comp, const QPointF &oldPos,
                                                   const QSizeF &oldSize, const QPointF &newPos,
                                                   const QSizeF &newSize)
    : QUndoCommand(commandText(u"移动/调整 %1", comp))
    , m_canvas(canvas)
    , m_instanceKey(comp->instanceKey())
    , m_oldPos(oldPos)
    , m_oldSize(oldSize)
    , m_newPos(newPos)
    , m_newSize(newSize)
{
}

D2DGeometryChangeCommand::~D2DGeometryChangeCommand() = default;

void D2DGeometryChangeCommand::apply(const QPointF &pos, const QSizeF &size)
{
    if (D2DComponentWidget *comp = m_canvas->componentForInstanceKey(m_instanceKey)) {
        comp->setPos(pos);
        comp->resize(size);
    }
}

void D2DGeometryChangeCommand::redo()
{
    apply(m_newPos, m_newSize);
}

void D2DGeometryChangeCommand::undo()
{
    apply(m_oldPos, m_oldSize);
}
