#include "d2dcomponentwidget.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUuid>

namespace {

// The edges a handle moves.
struct HandleEdges
{
    bool left;
    bool top;
    bool right;
    bool bottom;
};

HandleEdges edgesOf(int handle)
{
    switch (handle) {
    case 1:
        return {true, true, false, false};
    case 2:
        return {false, true, false, false};
    case 3:
        return {false, true, true, false};
    case 4:
        return {false, false, true, false};
    case 5:
        return {false, false, true, true};
    case 6:
        return {false, false, false, true};
    case 7:
        return {true, false, false, true};
    case 8:
        return {true, false, false, false};
    default:
        return {false, false, false, false};
    }
}

Qt::CursorShape cursorOf(int handle)
{
    switch (handle) {
    case 1:
    case 5:
        return Qt::SizeFDiagCursor;
    case 3:
    case 7:
        return Qt::SizeBDiagCursor;
    case 2:
    case 6:
        return Qt::SizeVerCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

D2DComponentWidget::D2DComponentWidget(D2DControlType type)
    : QGraphicsWidget(nullptr)
    , m_controlType(type)
{
    setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(d2dDefaultSize(type));
    setProperty(QStringLiteral("text"), QString());
    setProperty(QStringLiteral("visible"), true);
    setProperty(QStringLiteral("enabled"), true);
}

void D2DComponentWidget::setInstanceKey(const QString &key)
{
    m_instanceKey = key.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : key;
}

void D2DComponentWidget::setProperty(const QString &name, const QVariant &value)
{
    const QVariant old = m_properties.value(name);
    m_properties.insert(name, value);
    if (old != value) {
        emit propertyChanged(name, value);
        update();
    }
}

QVariant D2DComponentWidget::getProperty(const QString &name) const
{
    return m_properties.value(name);
}

QRectF D2DComponentWidget::handleRect(int handle) const
{
    const qreal w = size().width();
    const qreal h = size().height();
    const qreal half = handleSide / 2;
    qreal left = 0;
    qreal top = 0;
    switch (handle) {
    case 1:
        left = -half, top = -half;
        break;
    case 2:
        left = w / 2 - half, top = -half;
        break;
    case 3:
        left = w - half, top = -half;
        break;
    case 4:
        left = w - half, top = h / 2 - half;
        break;
    case 5:
        left = w - half, top = h - half;
        break;
    case 6:
        left = w / 2 - half, top = h - half;
        break;
    case 7:
        left = -half, top = h - half;
        break;
    case 8:
        left = -half, top = h / 2 - half;
        break;
    default:
        return QRectF();
    }
    return QRectF(left, top, handleSide, handleSide);
}

int D2DComponentWidget::handleAt(const QPointF &point) const
{
    for (int handle = 1; handle <= 8; ++handle) {
        if (handleRect(handle).contains(point))
            return handle;
    }
    return 0;
}

QRectF D2DComponentWidget::boundingRect() const
{
    return QRectF(-1, -1, size().width() + 2, size().height() + 2);
}

void D2DComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    paintControl(painter);
    painter->restore();
    if (!m_selected)
        return;
    painter->save();
    painter->setPen(QPen(Qt::white, 1));
    painter->setBrush(QColor(0, 120, 215));
    for (int handle = 1; handle <= 8; ++handle) {
        const QRectF square = handleRect(handle);
        if (square.width() > 0 && square.height() > 0)
            painter->drawRect(square);
    }
    painter->restore();
}

void D2DComponentWidget::paintControl(QPainter *) { }

void D2DComponentWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    m_hovered = true;
    update();
}

void D2DComponentWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(m_selected ? cursorOf(handleAt(event->pos())) : Qt::ArrowCursor);
}

void D2DComponentWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    m_hovered = false;
    update();
}

void D2DComponentWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_pressPos = event->pos();
    m_pressScenePos = event->scenePos();
    m_oldPos = pos();
    m_oldSize = size();
    m_resizeHandle = handleAt(m_pressPos);
    if (m_resizeHandle != 0) {
        m_resizing = true;
        m_resizeStartSize = size();
        m_resizeStartPos = pos();
    } else {
        m_moving = true;
    }
    if (!m_selected) {
        m_selected = true;
        update();
        emit componentSelected(this);
    }
    event->accept();
}

void D2DComponentWidget::resizeBy(const QPointF &delta)
{
    const HandleEdges edges = edgesOf(m_resizeHandle);
    qreal x = m_resizeStartPos.x();
    qreal y = m_resizeStartPos.y();
    qreal w = m_resizeStartSize.width();
    qreal h = m_resizeStartSize.height();
    if (edges.right)
        w = qMax(m_resizeStartSize.width() + delta.x(), minimumSide);
    if (edges.bottom)
        h = qMax(m_resizeStartSize.height() + delta.y(), minimumSide);
    // A left or top edge moves while the right or bottom edge stays where it was.
    if (edges.left) {
        w = qMax(m_resizeStartSize.width() - delta.x(), minimumSide);
        x = m_resizeStartPos.x() + m_resizeStartSize.width() - w;
    }
    if (edges.top) {
        h = qMax(m_resizeStartSize.height() - delta.y(), minimumSide);
        y = m_resizeStartPos.y() + m_resizeStartSize.height() - h;
    }
    if (edges.left || edges.top)
        setPos(x, y);
    resize(w, h);
}

void D2DComponentWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        // Measured in the scene: the item itself moves while a top or left edge is dragged.
        resizeBy(event->scenePos() - m_pressScenePos);
        emit componentResized(this);
    } else if (m_moving) {
        setPos(event->scenePos() - m_pressScenePos + m_oldPos);
        emit componentMoved(this);
    }
    event->accept();
}

void D2DComponentWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_moving || m_resizing) {
        if (QGraphicsScene *itemScene = scene()) {
            const QRectF area = itemScene->sceneRect();
            qreal x = pos().x();
            qreal y = pos().y();
            if (x < 0)
                x = 0;
            if (y < 0)
                y = 0;
            if (x + size().width() > area.width())
                x = area.width() - size().width();
            if (y + size().height() > area.height())
                y = area.height() - size().height();
            setPos(x, y);
        }
        emit geometryEditCommitted(this, m_oldPos, m_oldSize, pos(), size());
    }
    m_moving = false;
    m_resizing = false;
    m_resizeHandle = 0;
    event->accept();
}

void D2DComponentWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    emit editEventRequested(this, QStringLiteral("单击"));
}
