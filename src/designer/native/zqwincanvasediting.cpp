// Creating, deleting, selecting and arranging items on the native canvas. Every geometry change
// made here goes through applyGeometry, which records it on the undo stack.

#include "zqwincommands.h"
#include "zqwincomponentfactory.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include <QGraphicsScene>
#include <QUndoStack>

namespace {

const QString keyText = QStringLiteral("text");

// The size findFreePosition reserves for a new control of the kind.
QSizeF defaultSize(ZQWinControlType type)
{
    // The sizes serve only the search for a free spot and are not applied to the new control. They
    // should match what the control's constructor sets, as the default of 100 x 32 does for the
    // button, or the search tests the wrong area.
    switch (type) {
    case ZQWinControlType::Label:
        return {80, 24};
    case ZQWinControlType::TextBox:
        return {160, 28};
    case ZQWinControlType::CheckBox:
    case ZQWinControlType::RadioButton:
        return {120, 22};
    case ZQWinControlType::TextArea:
        return {200, 80};
    case ZQWinControlType::ComboBox:
        return {180, 30};
    case ZQWinControlType::GroupBox:
        return {320, 180};
    case ZQWinControlType::TableView:
        return {360, 220};
    case ZQWinControlType::PictureBox:
        return {120, 120};
    default:
        return {100, 32};
    }
}

// Gives a new control its name and fills gaps in its properties. Kinds with a caption take the
// name as their text. For the others a value is written only where none is present: blank "items"
// count as missing, whereas "selectedIndex" and "headerVisible" are tested by key, so a stored 0
// or false is kept.
void applyCreationDefaults(ZQWinComponentWidget *comp, const QString &name)
{
    comp->setId(name);
    comp->setOriginalName(name);
    switch (comp->controlType()) {
    case ZQWinControlType::Button:
    case ZQWinControlType::Label:
    case ZQWinControlType::CheckBox:
    case ZQWinControlType::RadioButton:
        comp->setProperty(keyText, name);
        break;
    case ZQWinControlType::GroupBox:
        comp->setProperty(keyText, name);
        if (comp->getProperty(QStringLiteral("borderColor")).toString().trimmed().isEmpty())
            comp->setProperty(QStringLiteral("borderColor"), QStringLiteral("#505050"));
        break;
    case ZQWinControlType::ComboBox:
        if (comp->getProperty(QStringLiteral("items")).toString().trimmed().isEmpty())
            comp->setProperty(QStringLiteral("items"), QStringLiteral("项1;项2;项3"));
        if (!comp->properties().contains(QStringLiteral("selectedIndex")))
            comp->setProperty(QStringLiteral("selectedIndex"), 0);
        break;
    case ZQWinControlType::TableView:
        if (!comp->properties().contains(QStringLiteral("headerVisible")))
            comp->setProperty(QStringLiteral("headerVisible"), true);
        break;
    default:
        break;
    }
}

QRectF rectOf(const ZQWinComponentWidget *comp)
{
    // The position is relative to the parent item, so two of these rectangles compare only between
    // items of the same parent.
    return QRectF(comp->pos(), comp->size());
}

} // namespace

QPointF ZQWinDesignCanvas::snapped(const QPointF &point) const
{
    if (!m_snapToGrid || m_gridSize <= 0)
        return point;
    // Rounds to the nearest grid line: with a grid of 10, the point (23, 58) becomes (20, 60).
    return QPointF(m_gridSize * qRound(point.x() / m_gridSize),
                   m_gridSize * qRound(point.y() / m_gridSize));
}

// Creates, names, places and registers a control, then records the step. Returns null, with
// nothing changed, when the factory makes no control of this type. `windowLocal` says that the
// position is already in the main window's coordinates, which are also those findFreePosition
// works in.
ZQWinComponentWidget *ZQWinDesignCanvas::addComponent(ZQWinControlType type,
                                                      const QPointF &position, bool windowLocal)
{
    ZQWinComponentWidget *comp = createZqwinComponent(type);
    if (!comp)
        return nullptr;
    applyCreationDefaults(comp, generateComponentName(type));
    QPointF at = snapped(position);
    // Snapping comes before the mapping, so a scene position is aligned to the scene's grid.
    // Windows keep their scene position.
    if (!comp->isWindow() && m_mainWindow && !windowLocal)
        at = m_mainWindow->mapFromScene(at);
    placeItem(comp, at);
    m_components.append(comp);
    connectComponent(comp);
    // push() calls the command's redo() at once, so on that first run the control already exists
    // on the canvas. The snapshot is taken after placing, so that it describes the control in its
    // final position.
    if (m_undoStack)
        m_undoStack->push(
            new ZQWinAddComponentCommand(this, snapshotComponent(comp), comp->instanceId()));
    setModified(true);
    emit componentAdded(comp);
    return comp;
}

QPointF ZQWinDesignCanvas::findFreePosition(ZQWinControlType type) const
{
    const QSizeF size = defaultSize(type);
    // Tries 50 spots down a diagonal, from (20, 58) to (1000, 1038). With a 100 x 32 button at
    // (20, 58), the spot (40, 78) still overlaps it, as it ends at y = 90, and a second button
    // goes to (60, 98).
    for (int k = 0; k < 1000; k += 20) {
        const QRectF candidate(QPointF(20 + k, 58 + k), size);
        bool free = true;
        for (const ZQWinComponentWidget *comp : m_components) {
            if (comp && !comp->isWindow() && rectOf(comp).intersects(candidate)) {
                free = false;
                break;
            }
        }
        if (free)
            return snapped(candidate.topLeft());
    }
    // With all 50 spots taken the first is used again, and the new control overlaps what is there.
    return QPointF(20, 58);
}

void ZQWinDesignCanvas::requestRemoveComponent(ZQWinComponentWidget *comp)
{
    // The removal is left to the command, which push() runs at once; without an undo stack nothing
    // is removed. Windows are refused here too, for callers that do not filter them out.
    if (!comp || comp->isWindow() || !m_undoStack)
        return;
    m_undoStack->push(
        new ZQWinRemoveComponentCommand(this, snapshotComponent(comp), comp->instanceId()));
}

void ZQWinDesignCanvas::deleteSelectedComponents()
{
    // Works on a copy, because removing a control may change m_selection during the loop. The
    // controls are pushed one by one with no macro around them.
    const QList<ZQWinComponentWidget *> selected = m_selection;
    for (ZQWinComponentWidget *comp : selected) {
        if (comp && !comp->isWindow())
            requestRemoveComponent(comp);
    }
}

void ZQWinDesignCanvas::selectComponent(ZQWinComponentWidget *comp, bool add)
{
    if (!comp)
        return;
    // clearSelection emits selectionChanged too, so on a plain selection listeners hear it twice
    // and see an empty selection in between.
    if (!add)
        clearSelection();
    addToSelection(comp);
    emit selectionChanged();
}

// Expects a control that is not null. The control's own signal is sent only when its state
// changes, and the list takes it only once, but the canvas signal goes out on each call, also for
// a control that was selected before.
void ZQWinDesignCanvas::addToSelection(ZQWinComponentWidget *comp)
{
    if (!comp->isComponentSelected()) {
        comp->setComponentSelected(true);
        emit comp->componentSelected(comp);
    }
    if (!m_selection.contains(comp))
        m_selection.append(comp);
    emit componentSelected(comp);
}

void ZQWinDesignCanvas::clearSelection()
{
    // The copy keeps the loop steady if a slot changes the selection. m_selection is still full
    // while componentDeselected goes out and is emptied only after the loop.
    const QList<ZQWinComponentWidget *> selected = m_selection;
    for (ZQWinComponentWidget *comp : selected) {
        if (!comp)
            continue;
        comp->setComponentSelected(false); // also ends the hover and pressed looks
        emit componentDeselected(comp);
    }
    m_selection.clear();
    emit selectionChanged();
}

// The items that arranging and nudging work on: windows and locked controls stay selected but do
// not move.
QList<ZQWinComponentWidget *> ZQWinDesignCanvas::movableSelection() const
{
    QList<ZQWinComponentWidget *> movable;
    for (ZQWinComponentWidget *comp : m_selection) {
        if (comp && !comp->isWindow() && !comp->isLocked())
            movable.append(comp);
    }
    return movable;
}

QRectF ZQWinDesignCanvas::boundsOf(const QList<ZQWinComponentWidget *> &items)
{
    // Uniting with a null rectangle gives the other one, so the bounds start at the first item and
    // do not stretch to the origin.
    QRectF bounds;
    for (const ZQWinComponentWidget *comp : items) {
        if (comp)
            bounds = bounds.united(rectOf(comp));
    }
    return bounds;
}

// Sets position and size, writes the size into the properties, lets the control clamp itself, and
// records a command only if something differs in the end. A nudge against the edge therefore
// leaves no trace on the stack.
void ZQWinDesignCanvas::applyGeometry(ZQWinComponentWidget *comp, const QPointF &position,
                                      const QSizeF &size)
{
    if (!comp)
        return;
    const QPointF oldPos = comp->pos();
    const QSizeF oldSize = comp->size();
    comp->setPos(position);
    comp->resize(size);
    comp->setProperty(QStringLiteral("width"), qRound(size.width()));
    comp->setProperty(QStringLiteral("height"), qRound(size.height()));
    comp->clampToBounds();
    // Read back from the control and not taken from the arguments, because the clamp may have
    // changed them; redo has to restore what was really reached.
    const QPointF newPos = comp->pos();
    const QSizeF newSize = comp->size();
    // Sizes are compared in whole pixels, as the properties store them: going from 100 to 100.3 is
    // no change.
    if (newPos == oldPos && qRound(newSize.width()) == qRound(oldSize.width())
        && qRound(newSize.height()) == qRound(oldSize.height()))
        return;
    if (m_undoStack)
        m_undoStack->push(new ZQWinGeometryCommand(this, comp, oldPos, oldSize, newPos, newSize));
    setModified(true);
}

// Shared path of aligning and equal sizing: `change` gets an item and the common bounds and
// returns the rectangle the item should have. Fewer than two movable items leave nothing to
// arrange.
void ZQWinDesignCanvas::arrangeSelection(
    const QString &text,
    const std::function<QRectF(ZQWinComponentWidget *, const QRectF &)> &change)
{
    const QList<ZQWinComponentWidget *> movable = movableSelection();
    if (movable.size() < 2)
        return;
    const QRectF bounds = boundsOf(movable);
    QList<QRectF> targets;
    bool changes = false;
    for (ZQWinComponentWidget *comp : movable) {
        // All targets are worked out before any item moves, so each is measured against the same
        // bounds whatever the order.
        targets.append(change(comp, bounds));
        changes = changes || targets.last() != rectOf(comp);
    }
    if (!changes) // no empty step on the stack
        return;
    // The macro joins the single geometry commands, so that one undo takes the whole arrangement
    // back.
    m_undoStack->beginMacro(text);
    for (int i = 0; i < movable.size(); ++i)
        applyGeometry(movable.at(i), targets.at(i).topLeft(), targets.at(i).size());
    m_undoStack->endMacro();
}

void ZQWinDesignCanvas::alignSelection(const QString &text, Qt::Orientation axis, qreal fraction)
{
    // The fraction of the free room an item gets before it: 0 at the near edge of the bounds,
    // 1/2 in the middle, 1 at the far edge.
    arrangeSelection(text, [axis, fraction](ZQWinComponentWidget *comp, const QRectF &b) {
        // With bounds from 100 to 300 and an item 40 wide, the fractions 0, 1/2 and 1 put its left
        // edge at 100, 180 and 260.
        QRectF r = rectOf(comp);
        if (axis == Qt::Horizontal)
            r.moveLeft(b.left() + fraction * b.width() - fraction * r.width());
        else
            r.moveTop(b.top() + fraction * b.height() - fraction * r.height());
        return r;
    });
}

void ZQWinDesignCanvas::alignLeft()
{
    alignSelection(QStringLiteral("左对齐"), Qt::Horizontal, 0);
}

void ZQWinDesignCanvas::alignHCenter()
{
    alignSelection(QStringLiteral("水平居中"), Qt::Horizontal, 0.5);
}

void ZQWinDesignCanvas::alignRight()
{
    alignSelection(QStringLiteral("右对齐"), Qt::Horizontal, 1);
}

void ZQWinDesignCanvas::alignTop()
{
    alignSelection(QStringLiteral("顶对齐"), Qt::Vertical, 0);
}

void ZQWinDesignCanvas::alignVCenter()
{
    alignSelection(QStringLiteral("垂直居中"), Qt::Vertical, 0.5);
}

void ZQWinDesignCanvas::alignBottom()
{
    alignSelection(QStringLiteral("底对齐"), Qt::Vertical, 1);
}

void ZQWinDesignCanvas::makeSame(const QString &text, bool width, bool height)
{
    const QList<ZQWinComponentWidget *> movable = movableSelection();
    if (movable.size() < 2)
        return;
    // The selection's first movable item, which movableSelection keeps in selection order.
    const QSizeF reference = movable.first()->size();
    // A reference side below one pixel would shrink the others to nothing; only the sides asked
    // for are tested.
    if ((width && reference.width() < 1) || (height && reference.height() < 1))
        return;
    arrangeSelection(text, [&](ZQWinComponentWidget *comp, const QRectF &) {
        // Changing only width and height keeps the top left corner, so items grow or shrink to the
        // right and downwards. The reference item gets its own size back and does not change.
        QRectF r = rectOf(comp);
        if (width)
            r.setWidth(reference.width());
        if (height)
            r.setHeight(reference.height());
        return r;
    });
}

void ZQWinDesignCanvas::makeSameWidth()
{
    makeSame(QStringLiteral("同宽"), true, false);
}

void ZQWinDesignCanvas::makeSameHeight()
{
    makeSame(QStringLiteral("同高"), false, true);
}

void ZQWinDesignCanvas::makeSameSize()
{
    makeSame(QStringLiteral("同尺寸"), true, true);
}

void ZQWinDesignCanvas::nudge(int dx, int dy)
{
    const QList<ZQWinComponentWidget *> movable = movableSelection();
    if (movable.isEmpty())
        return;
    // Opened before it is known whether any item can move, so the macro may end up empty; that
    // case is handled below.
    m_undoStack->beginMacro(QStringLiteral("微调移动"));
    for (ZQWinComponentWidget *comp : movable)
        applyGeometry(comp, comp->pos() + QPointF(dx, dy), comp->size());
    m_undoStack->endMacro();
    // At the edge nothing moved: the step that holds no move leaves the stack again.
    if (const int top = m_undoStack->index() - 1; top >= 0) {
        // command() hands out a const pointer, while setObsolete() needs a mutable one.
        auto *step = const_cast<QUndoCommand *>(m_undoStack->command(top));
        if (step && step->childCount() == 0) {
            step->setObsolete(true);
            // undo() deletes an obsolete command instead of keeping it for redo, so the empty step
            // vanishes altogether.
            m_undoStack->undo();
            return;
        }
    }
    // The selected items are the same as before; the signal goes out because they have moved.
    emit selectionChanged();
}

// Finds the topmost control at the point; a window is only the fallback and, if `windows` is
// false, not returned at all. The search goes on past a window, so a control listed after it still
// wins.
ZQWinComponentWidget *ZQWinDesignCanvas::itemAt(const QPointF &scenePos, bool windows) const
{
    ZQWinComponentWidget *window = nullptr;
    for (QGraphicsItem *item :
         m_scene->items(scenePos, Qt::ContainsItemShape, Qt::DescendingOrder)) {
        if (!item->isWidget())
            continue;
        // The isWidget() test above makes the static_cast valid; the qobject_cast then drops
        // widgets of other classes.
        auto *comp = qobject_cast<ZQWinComponentWidget *>(static_cast<QGraphicsWidget *>(item));
        if (!comp)
            continue;
        if (!comp->isWindow())
            return comp;
        // Items come topmost first, so the first window met is the one to keep.
        if (!window && windows)
            window = comp;
    }
    return window;
}

ZQWinComponentWidget *ZQWinDesignCanvas::componentAt(const QPointF &scenePos) const
{
    return itemAt(scenePos, true);
}
