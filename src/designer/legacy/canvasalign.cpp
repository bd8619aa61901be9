// Alignment of the selected components on a common edge or centre line, and the same-size
// commands.

#include "componentwidget.h"
#include "designcanvas.h"
#include "designcommands.h"

#include <QGraphicsScene>
#include <QUndoStack>

QList<ComponentWidget *> DesignCanvas::cleanedSelection()
{
    QList<ComponentWidget *> gone;
    for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
        if (!inScene(component))
            gone.append(component);
    }
    for (ComponentWidget *component : qAsConst(gone))
        m_selectedComponents.removeAll(component);
    return m_selectedComponents;
}

void DesignCanvas::alignSelection(AlignEdge edge)
{
    if (m_selectedComponents.size() < 2)
        return;
    const QList<ComponentWidget *> selection = cleanedSelection();
    if (selection.isEmpty())
        return;

    const bool horizontal
        = edge == AlignEdge::Left || edge == AlignEdge::Right || edge == AlignEdge::HCenter;
    auto start = [&](const ComponentWidget *c) { return horizontal ? c->pos().x() : c->pos().y(); };
    auto extent = [&](const ComponentWidget *c) {
        return horizontal ? c->size().width() : c->size().height();
    };

    qreal common = 0;
    for (int i = 0; i < selection.size(); ++i) {
        const ComponentWidget *c = selection.at(i);
        switch (edge) {
        case AlignEdge::Left:
        case AlignEdge::Top:
            common = i == 0 ? start(c) : qMin(common, start(c));
            break;
        case AlignEdge::Right:
        case AlignEdge::Bottom:
            common = i == 0 ? start(c) + extent(c) : qMax(common, start(c) + extent(c));
            break;
        case AlignEdge::HCenter:
        case AlignEdge::VCenter:
            common += start(c) + extent(c) * 0.5;
            break;
        }
    }
    if (edge == AlignEdge::HCenter || edge == AlignEdge::VCenter)
        common /= selection.size();

    QMap<ComponentWidget *, ComponentPlacement> before, after;
    for (ComponentWidget *c : selection) {
        before.insert(c, placementOf(c));
        qreal value = common;
        if (edge == AlignEdge::Right || edge == AlignEdge::Bottom)
            value = common - extent(c);
        else if (edge == AlignEdge::HCenter || edge == AlignEdge::VCenter)
            value = common - extent(c) * 0.5;
        // A window keeps itself at (10, 10): its edge counts, it does not move.
        if (c->componentType() != ZQ::Window)
            c->setPos(horizontal ? QPointF(value, c->pos().y()) : QPointF(c->pos().x(), value));
        after.insert(c, placementOf(c));
    }
    m_undoStack->push(new MoveComponentsCommand(this, before, after));
    // The undo entry alone would let closing lose the alignment.
    setModified(true);
}

void DesignCanvas::alignLeft()
{
    alignSelection(AlignEdge::Left);
}

void DesignCanvas::alignRight()
{
    alignSelection(AlignEdge::Right);
}

void DesignCanvas::alignTop()
{
    alignSelection(AlignEdge::Top);
}

void DesignCanvas::alignBottom()
{
    alignSelection(AlignEdge::Bottom);
}

void DesignCanvas::alignHCenter()
{
    alignSelection(AlignEdge::HCenter);
}

void DesignCanvas::alignVCenter()
{
    alignSelection(AlignEdge::VCenter);
}

void DesignCanvas::resizeSelectionLikeFirst(bool width, bool height)
{
    if (m_selectedComponents.size() < 2)
        return;
    const QList<ComponentWidget *> selection = selectedInScene();
    if (selection.isEmpty())
        return;
    const QSizeF reference = selection.first()->size();
    for (ComponentWidget *c : selection) {
        const QSizeF own = c->size();
        c->resize(width ? reference.width() : own.width(),
                  height ? reference.height() : own.height());
    }
    setModified(true);
}

void DesignCanvas::makeSameWidth()
{
    resizeSelectionLikeFirst(true, false);
}

void DesignCanvas::makeSameHeight()
{
    resizeSelectionLikeFirst(false, true);
}

void DesignCanvas::makeSameSize()
{
    resizeSelectionLikeFirst(true, true);
}
