#include "zqwincomponentwidget.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPainter>
#include <QUuid>

#include <cmath>

namespace {

const QString keyWidth = QStringLiteral("width");
const QString keyHeight = QStringLiteral("height");

const QColor accent(0x00, 0x7A, 0xCC);

QString newInstanceId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The handles an item offers, in the order a hit test tries them.
QVector<ZQWinComponentWidget::ResizeHandle> handlesOf(bool window)
{
    using H = ZQWinComponentWidget;
    if (window)
        return {H::BottomRight, H::Right, H::Bottom};
    return {H::TopLeft,     H::Top,    H::TopRight,   H::Right,
            H::BottomRight, H::Bottom, H::BottomLeft, H::Left};
}

Qt::CursorShape cursorOf(int handle)
{
    switch (handle) {
    case ZQWinComponentWidget::Top:
    case ZQWinComponentWidget::Bottom:
        return Qt::SizeVerCursor;
    case ZQWinComponentWidget::TopRight:
    case ZQWinComponentWidget::BottomLeft:
        return Qt::SizeBDiagCursor;
    case ZQWinComponentWidget::Right:
    case ZQWinComponentWidget::Left:
        return Qt::SizeHorCursor;
    case ZQWinComponentWidget::TopLeft:
    case ZQWinComponentWidget::BottomRight:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QVariantList mouseArgs(const QGraphicsSceneMouseEvent *event, int buttons)
{
    return {event->pos().x(), event->pos().y(), buttons};
}

} // namespace

ZQWinComponentWidget::ZQWinComponentWidget(ZQWinControlType type, QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_type(type)
    , m_instanceId(newInstanceId())
{
    setAcceptHoverEvents(true);
    // The item moves and selects itself.
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemClipsToShape, false);
    m_properties.insert(QStringLiteral("text"), QString());
    m_properties.insert(QStringLiteral("enabled"), true);
    m_properties.insert(QStringLiteral("visible"), true);
    m_properties.insert(QStringLiteral("fontName"), QStringLiteral("Microsoft YaHei UI"));
    m_properties.insert(QStringLiteral("fontSize"), 12);
    if (type == ZQWinControlType::TextArea)
        m_properties.insert(QStringLiteral("scrollBars"), QStringLiteral("默认（需要时自动显示）"));
}

void ZQWinComponentWidget::setId(const QString &id)
{
    if (id == m_id)
        return;
    m_id = id;
    update();
}

void ZQWinComponentWidget::setInstanceId(const QString &text)
{
    m_instanceId = text.isEmpty() ? newInstanceId() : text;
}

void ZQWinComponentWidget::setProperty(const QString &name, const QVariant &value)
{
    // An unchanged value keeps the canvas's cached picture of the item: an undo step over many
    // items sets their sizes again.
    const auto it = m_properties.constFind(name);
    const bool same = it != m_properties.cend() && it.value() == value
        && it.value().userType() == value.userType();
    m_properties.insert(name, value);
    if (!same)
        update();
    emit propertyChanged(name, value);
}

void ZQWinComponentWidget::setComponentSelected(bool selected)
{
    if (selected == m_selected)
        return;
    prepareGeometryChange(); // the frame, the handles and the name tag reach outside
    m_selected = selected;
    if (!selected) {
        m_hovered = false;
        m_pressed = false;
    }
    update();
}

void ZQWinComponentWidget::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    update();
}

QRectF ZQWinComponentWidget::handleRect(int handle) const
{
    const qreal w = size().width(), h = size().height();
    QPointF point;
    switch (handle) {
    case TopLeft:
        point = QPointF(0, 0);
        break;
    case Top:
        point = QPointF(w / 2, 0);
        break;
    case TopRight:
        point = QPointF(w, 0);
        break;
    case Right:
        point = QPointF(w, h / 2);
        break;
    case BottomRight:
        point = QPointF(w, h);
        break;
    case Bottom:
        point = QPointF(w / 2, h);
        break;
    case BottomLeft:
        point = QPointF(0, h);
        break;
    case Left:
        point = QPointF(0, h / 2);
        break;
    default:
        return QRectF();
    }
    return QRectF(point - QPointF(3.5, 3.5), QSizeF(7, 7));
}

ZQWinComponentWidget::ResizeHandle ZQWinComponentWidget::handleAt(const QPointF &pos) const
{
    if (!m_selected)
        return NoHandle;
    for (const ResizeHandle handle : handlesOf(isWindow())) {
        if (handleRect(handle).contains(pos))
            return handle;
    }
    return NoHandle;
}

void ZQWinComponentWidget::clampToBounds()
{
    QRectF bounds;
    QGraphicsItem *parent = parentItem();
    if (!isWindow() && parent && parent->isWidget()) {
        const QSizeF parentSize = static_cast<QGraphicsWidget *>(parent)->size();
        const QRectF inner(2, 2, qMax<qreal>(parentSize.width() - 4, 1),
                           qMax<qreal>(parentSize.height() - 4, 1));
        const QRectF mapped = parent->mapRectToScene(inner);
        if (mapped.width() > 1 && mapped.height() > 1)
            bounds = mapped;
    }
    if (bounds.isNull()) {
        if (!scene())
            return;
        bounds = scene()->sceneRect().adjusted(2, 2, -2, -2);
        if (bounds.width() <= 1 || bounds.height() <= 1)
            return;
    }

    const QSizeF minimum = zqwinMinimumSize(m_type);
    const QPointF at = scenePos();
    const QSizeF current = size();
    const qreal maxW = bounds.right() - at.x();
    const qreal maxH = bounds.bottom() - at.y();
    const qreal w = qMax(minimum.width(), qMin(current.width(), qMax(maxW, minimum.width())));
    const qreal h = qMax(minimum.height(), qMin(current.height(), qMax(maxH, minimum.height())));
    if (QSizeF(w, h) != current)
        resize(w, h);

    const auto place = [](qreal value, qreal extent, qreal low, qreal high) {
        qreal v = qMax(low, value);
        if (v + extent > high)
            v = qMax(high - extent, low);
        if (extent >= high - low)
            v = low;
        return v;
    };
    const QPointF target(place(at.x(), w, bounds.left(), bounds.right()),
                         place(at.y(), h, bounds.top(), bounds.bottom()));
    setPos(parent ? parent->mapFromScene(target) : target);
}

void ZQWinComponentWidget::triggerEvent(const QString &eventName, const QVariantList &args)
{
    if (!m_eventHandlers.value(eventName).isEmpty())
        emit eventTriggered(this, eventName, args);
}

ZQ::DesignComponent ZQWinComponentWidget::toDesignComponent() const
{
    ZQ::DesignComponent record;
    record.id = m_id;
    record.originalName = m_originalName;
    const QPointF at = scenePos();
    record.x = qRound(at.x());
    record.y = qRound(at.y());
    record.width = qRound(size().width());
    record.height = qRound(size().height());
    record.selected = m_selected;
    record.locked = m_locked;
    record.properties = m_properties;
    record.properties.insert(QStringLiteral("_zqwin_type"), int(m_type));
    record.type = zqwinLegacyComponentType(m_type);
    record.eventHandlers = m_eventHandlers;
    return record;
}

QRectF ZQWinComponentWidget::boundingRect() const
{
    const qreal w = size().width(), h = size().height();
    if (isWindow())
        return m_selected ? QRectF(-9.5, -9.5, w + 19, h + 19) : QRectF(-5, -5, w + 10, h + 10);
    // Selected: the frame and the handles on every side, the name tag above.
    return m_selected ? QRectF(-6.5, -32.5, w + 13, h + 39) : QRectF(0, 0, w, h);
}

void ZQWinComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->save();
    paintControl(painter);
    painter->restore();
    if (!m_selected)
        return;
    paintSelection(painter);
    if (!isWindow() && !m_id.isEmpty())
        paintNameTag(painter);
}

void ZQWinComponentWidget::paintControl(QPainter *painter)
{
    painter->setPen(QPen(QColor(100, 100, 100), 1));
    painter->setBrush(QColor(60, 60, 60));
    painter->drawRect(QRectF(QPointF(0, 0), size()));
}

void ZQWinComponentWidget::paintSelection(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The dashed frame side by side, each side's dashes going on where the last side's ended:
    // one dashed rectangle makes the rasteriser sweep the whole item, which on a window costs
    // most of its paint.
    const QRectF frame(0.5, 0.5, size().width() - 1, size().height() - 1);
    const QPointF corners[] = {frame.topLeft(), frame.topRight(), frame.bottomRight(),
                               frame.bottomLeft(), frame.topLeft()};
    QPen dashes(accent, 1.5, Qt::DashLine);
    qreal run = 0;
    for (int side = 0; side < 4; ++side) {
        dashes.setDashOffset(run / dashes.widthF());
        painter->setPen(dashes);
        painter->drawLine(corners[side], corners[side + 1]);
        run += QLineF(corners[side], corners[side + 1]).length();
    }
    const QTransform transform = painter->worldTransform();
    const bool scaledOnly = transform.type() <= QTransform::TxScale && transform.m11() > 0
        && transform.m11() == transform.m22() && painter->device()
        && painter->device()->devicePixelRatioF() == 1;
    if (!scaledOnly) {
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(accent);
        for (const ResizeHandle handle : handlesOf(isWindow()))
            painter->drawRoundedRect(handleRect(handle), 2, 2);
        return;
    }
    // The handles as pictures drawn once per scale and quarter-pixel offset: stroking eight
    // antialiased rounded squares per selected control was most of a repaint with hundreds
    // selected.
    painter->save();
    painter->resetTransform();
    for (const ResizeHandle handle : handlesOf(isWindow())) {
        const QRectF device = transform.mapRect(handleRect(handle));
        const QPointF corner(std::floor(device.left()), std::floor(device.top()));
        painter->drawPixmap(corner - QPointF(1, 1),
                            handlePicture(transform.m11(), device.topLeft() - corner));
    }
    painter->restore();
}

QPixmap ZQWinComponentWidget::handlePicture(qreal scale, const QPointF &offset)
{
    // At most a few scales are in use at a time; the cache is cleared when it grows past that.
    static QHash<quint64, QPixmap> pictures;
    const auto quarter = [](qreal value) { return qBound(0, int(std::lround(value * 4)), 3); };
    const int dx = quarter(offset.x());
    const int dy = quarter(offset.y());
    const quint64 key = (quint64(std::lround(scale * 1000)) << 8) | quint64(dx << 2) | quint64(dy);
    const auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;
    if (pictures.size() > 256)
        pictures.clear();
    const qreal side = 7 * scale;
    const int extent = int(std::ceil(side)) + 3;
    QPixmap picture(extent, extent);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, scale));
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(1 + dx / 4.0, 1 + dy / 4.0, side, side), 2 * scale, 2 * scale);
    painter.end();
    pictures.insert(key, picture);
    return picture;
}

void ZQWinComponentWidget::paintNameTag(QPainter *painter)
{
    // Built once: every selected control paints a tag on every repaint.
    static const QFont font = [] {
        QFont tagFont(QStringLiteral("Microsoft YaHei UI"));
        tagFont.setPointSize(7);
        return tagFont;
    }();
    static const qreal lineHeight = QFontMetricsF(font).height();
    const QString tag = m_locked ? QStringLiteral("🔒 ") + m_id : m_id;
    // The tag's text laid out once per text: hundreds of selected controls paint theirs on
    // every repaint.
    if (m_tagText.text() != tag) {
        m_tagText.setText(tag);
        m_tagText.setTextFormat(Qt::PlainText);
        m_tagText.prepare(QTransform(), font);
    }
    const QSizeF textSize = m_tagText.size();
    // The plate ends 2 pixels above the control.
    const QRectF plate(0, -(lineHeight + 4) - 2, textSize.width() + 8, lineHeight + 4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_locked ? QColor(200, 120, 20, 200) : QColor(0, 122, 204, 200));
    painter->drawRoundedRect(plate, 3, 3);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawStaticText(QPointF(plate.left() + (plate.width() - textSize.width()) / 2,
                                    plate.top() + (plate.height() - textSize.height()) / 2),
                            m_tagText);
}

void ZQWinComponentWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    m_hovered = true;
    update();
}

void ZQWinComponentWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (m_selected && !m_locked) {
        const ResizeHandle handle = handleAt(event->pos());
        if (handle != NoHandle)
            shape = cursorOf(handle);
        else if (!isWindow())
            shape = Qt::SizeAllCursor;
    }
    if (!hasCursor() || cursor().shape() != shape)
        setCursor(shape);
    QGraphicsWidget::hoverMoveEvent(event);
}

void ZQWinComponentWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = false;
    m_pressed = false;
    setCursor(Qt::ArrowCursor);
    update();
    QGraphicsWidget::hoverLeaveEvent(event);
}

void ZQWinComponentWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsWidget::mousePressEvent(event); // not accepted: no gesture follows
        return;
    }
    if (m_locked) {
        // Taken without a gesture: left to the window below, the press would make the scene
        // turn the following double-click into a press of the window, and a locked control
        // could not ask for its event.
        m_lockedPress = true;
        event->accept();
        return;
    }
    m_pressed = true;
    update();
    m_lastScenePos = event->scenePos();
    m_editStartPos = pos();
    m_editStartSize = size();
    const ResizeHandle handle = handleAt(event->pos());
    if (handle != NoHandle) {
        m_activeHandle = handle;
        m_resizing = true;
        m_resizeStartSize = size();
        m_resizeStartPos = pos();
    } else {
        m_dragging = true;
    }
    triggerEvent(QStringLiteral("鼠标按下"), mouseArgs(event, int(event->button())));
    event->accept();
}

void ZQWinComponentWidget::resizeStep(const QPointF &scenePos)
{
    // Measured from the press: the pointer's way since then, applied to the start geometry.
    const QPointF delta = scenePos - m_lastScenePos;
    const int h = m_activeHandle;
    const bool left = h == TopLeft || h == BottomLeft || h == Left;
    const bool right = h == TopRight || h == Right || h == BottomRight;
    const bool top = h == TopLeft || h == Top || h == TopRight;
    const bool bottom = h == BottomRight || h == Bottom || h == BottomLeft;
    const QSizeF start = m_resizeStartSize;
    qreal width = start.width() + (right ? delta.x() : 0) - (left ? delta.x() : 0);
    qreal height = start.height() + (bottom ? delta.y() : 0) - (top ? delta.y() : 0);
    const QSizeF minimum = zqwinMinimumSize(m_type);
    width = qMax(minimum.width(), width);
    height = qMax(minimum.height(), height);
    // A moving left or top edge stops where the minimum is reached: the opposite edge stays.
    QPointF at = m_resizeStartPos;
    if (left)
        at.rx() = m_resizeStartPos.x() + start.width() - width;
    if (top)
        at.ry() = m_resizeStartPos.y() + start.height() - height;
    setPos(at);
    resize(width, height);
    clampToBounds();
}

void ZQWinComponentWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_lockedPress) {
        event->accept();
        return;
    }
    if (m_resizing) {
        resizeStep(event->scenePos());
        emit componentResized(this);
        event->accept();
        return;
    }
    if (m_dragging) {
        if (!isWindow()) { // a window stays where it is
            setPos(pos() + (event->scenePos() - m_lastScenePos));
            m_lastScenePos = event->scenePos();
            clampToBounds();
            emit componentMoved(this);
        }
        event->accept();
        return;
    }
    const QVariantList args = mouseArgs(event, int(event->buttons()));
    triggerEvent(QStringLiteral("鼠标移动"), args);
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        triggerEvent(QStringLiteral("鼠标按住"), args);
    QGraphicsWidget::mouseMoveEvent(event);
}

void ZQWinComponentWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_lockedPress) {
        m_lockedPress = false;
        event->accept();
        return;
    }
    const bool gesture = m_dragging || m_resizing;
    const bool wasPressed = m_pressed;
    m_dragging = false;
    m_resizing = false;
    m_activeHandle = NoHandle;
    m_pressed = false;
    if (wasPressed)
        update();
    if (gesture) {
        // Controls land on the 10-pixel grid of their window, whatever the canvas's own grid.
        if (!isWindow())
            setPos(qRound(pos().x() / 10) * 10, qRound(pos().y() / 10) * 10);
        clampToBounds();
        if (pos() != m_editStartPos || size() != m_editStartSize)
            emit geometryEditCommitted(this, m_editStartPos, m_editStartSize, pos(), size());
    }
    triggerEvent(QStringLiteral("鼠标松开"), mouseArgs(event, int(event->button())));
    QGraphicsWidget::mouseReleaseEvent(event);
}

void ZQWinComponentWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Locked or not: the lock keeps the geometry, not the code.
    emit editEventRequested(this, zqwinDefaultEventName(m_type));
    event->accept();
}

void ZQWinComponentWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    QGraphicsWidget::resizeEvent(event);
    m_properties.insert(keyWidth, qRound(size().width()));
    m_properties.insert(keyHeight, qRound(size().height()));
}
