#include "duilibcomponentwidget.h"

#include "duilibdesigncanvas.h"

#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

bool isTitleBarButtonName(const QString &name)
{
    return name == QLatin1String("closebtn") || name == QLatin1String("minbtn")
        || name == QLatin1String("maxbtn") || name == QLatin1String("restorebtn");
}

bool isHexDigits(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

} // namespace

DuilibComponentWidget::DuilibComponentWidget(DuilibControlType type,
                                             DuilibComponentWidget *parentComponent)
    : QGraphicsWidget(nullptr)
    , m_type(type)
    , m_parentComponent(parentComponent)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemSendsGeometryChanges, true);
    resize(creationSize(type));
}

DuilibComponentWidget::~DuilibComponentWidget()
{
    for (DuilibComponentWidget *child : qAsConst(m_children)) {
        if (child->m_parentComponent == this)
            child->m_parentComponent = nullptr;
    }
    if (m_parentComponent)
        m_parentComponent->m_children.removeAll(this);
}

QSizeF DuilibComponentWidget::creationSize(DuilibControlType type)
{
    if (type == DuilibControlType::Window)
        return QSizeF(960, 640);
    if (isDuilibContainerType(type))
        return QSizeF(200, 150);
    return QSizeF(120, 30);
}

void DuilibComponentWidget::appendChildComponent(DuilibComponentWidget *child)
{
    if (!m_children.contains(child))
        m_children.append(child);
}

void DuilibComponentWidget::removeChildComponent(DuilibComponentWidget *child)
{
    m_children.removeAll(child);
}

void DuilibComponentWidget::setComponentSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void DuilibComponentWidget::setLocked(bool locked)
{
    m_locked = locked;
    update();
}

QColor DuilibComponentWidget::parseColor(const QString &text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if ((digits.size() != 8 && digits.size() != 6) || !isHexDigits(digits))
        return QColor();
    const uint value = digits.toUInt(nullptr, 16);
    if (digits.size() == 6)
        return QColor::fromRgb(QRgb(0xFF000000u | value));
    return QColor::fromRgba(QRgb(value));
}

void DuilibComponentWidget::setAttribute(const QString &name, const QString &value)
{
    m_attributes.insert(name, value);
    update();
    emit attributeChanged(this, name, value);
}

void DuilibComponentWidget::removeAttribute(const QString &name)
{
    m_attributes.remove(name);
    update();
}

int DuilibComponentWidget::integerAttribute(const QString &name) const
{
    const QString value = attribute(name);
    if (value.isEmpty())
        return -1;
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    return ok ? number : -1;
}

int DuilibComponentWidget::fixedWidth() const
{
    return integerAttribute(QStringLiteral("width"));
}

int DuilibComponentWidget::fixedHeight() const
{
    return integerAttribute(QStringLiteral("height"));
}

bool DuilibComponentWidget::boolAttribute(const QString &name) const
{
    const QString value = attribute(name).trimmed().toLower();
    return value == QLatin1String("1") || value == QLatin1String("true")
        || value == QLatin1String("yes") || value == QLatin1String("on");
}

void DuilibComponentWidget::setBoolAttribute(const QString &name, bool value)
{
    setAttribute(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool DuilibComponentWidget::isChecked() const
{
    return boolAttribute(QStringLiteral("selected")) || boolAttribute(QStringLiteral("checked"))
        || boolAttribute(QStringLiteral("check")) || boolAttribute(QStringLiteral("value"));
}

QString DuilibComponentWidget::buttonStyle() const
{
    const QString style = attribute(QStringLiteral("buttonstyle"));
    if (!style.isEmpty())
        return style.toLower();
    return isTitleBarButtonName(name()) ? QStringLiteral("titlebar") : QString();
}

void DuilibComponentWidget::toggleCheckState()
{
    const QString selectedKey = QStringLiteral("selected");
    if (m_type == DuilibControlType::CheckBox) {
        const bool on = boolAttribute(selectedKey) || boolAttribute(QStringLiteral("checked"));
        setBoolAttribute(selectedKey, !on);
        return;
    }
    if (m_type != DuilibControlType::Option)
        return;
    const QString groupKey = QStringLiteral("group");
    const QString group = attribute(groupKey);
    setBoolAttribute(selectedKey, true);
    if (!m_parentComponent)
        return;
    const QList<DuilibComponentWidget *> siblings = m_parentComponent->childComponents();
    for (DuilibComponentWidget *sibling : siblings) {
        if (sibling == this || sibling->controlType() != DuilibControlType::Option)
            continue;
        if (group.isEmpty() || sibling->attribute(groupKey) == group)
            sibling->setBoolAttribute(selectedKey, false);
    }
}

QRectF DuilibComponentWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

QRectF DuilibComponentWidget::handleRect(int handle) const
{
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (handle) {
    case 1:
        return QRectF(x, y, 6, 6);
    case 2:
        return QRectF(x + w / 2 - 3, y, 6, 6);
    case 3:
        return QRectF(x + w - 6, y, 6, 6);
    case 4:
        return QRectF(x + w - 6, y + h / 2 - 3, 6, 6);
    case 5:
        return QRectF(x + w - 6, y + h - 6, 6, 6);
    case 6:
        return QRectF(x + w / 2 - 3, y + h - 6, 6, 6);
    case 7:
        return QRectF(x, y + h - 6, 6, 6);
    case 8:
        return QRectF(x, y + h / 2 - 3, 6, 6);
    default:
        return QRectF();
    }
}

int DuilibComponentWidget::handleAt(const QPointF &point) const
{
    if (!m_selected)
        return 0;
    for (int handle = 1; handle <= 8; ++handle) {
        if (handleRect(handle).adjusted(-2, -2, 2, 2).contains(point))
            return handle;
    }
    return 0;
}

void DuilibComponentWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_locked) {
        event->ignore();
        return;
    }
    const int handle = handleAt(event->pos());
    if (handle != 0) {
        m_resizeHandle = handle;
        m_resizing = true;
        m_pressPos = pos();
        m_pressScenePos = event->scenePos();
        m_pressSize = size();
        event->accept();
        return;
    }
    const bool checkable
        = m_type == DuilibControlType::CheckBox || m_type == DuilibControlType::Option;
    if (!checkable || (event->modifiers() & Qt::ShiftModifier)) {
        emit componentSelected(this);
        if (m_type != DuilibControlType::Window) {
            m_dragging = true;
            m_pressPos = pos();
            m_pressScenePos = event->scenePos();
        }
        event->accept();
        return;
    }
    emit componentSelected(this);
    toggleCheckState();
    event->accept();
}

void DuilibComponentWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF delta = event->scenePos() - m_pressScenePos;
    if (m_resizing && m_resizeHandle != 0) {
        const qreal dx = delta.x(), dy = delta.y();
        qreal x = m_pressPos.x(), y = m_pressPos.y();
        qreal w = m_pressSize.width(), h = m_pressSize.height();
        switch (m_resizeHandle) {
        case 1:
            x += dx, y += dy, w -= dx, h -= dy;
            break;
        case 2:
            y += dy, h -= dy;
            break;
        case 3:
            y += dy, w += dx, h -= dy;
            break;
        case 4:
            w += dx;
            break;
        case 5:
            w += dx, h += dy;
            break;
        case 6:
            h += dy;
            break;
        case 7:
            x += dx, w -= dx, h += dy;
            break;
        case 8:
            x += dx, w -= dx;
            break;
        }
        // The clamp leaves the position alone: a handle dragged past the opposite edge keeps
        // moving the item at its least size.
        w = qMax<qreal>(w, 20);
        h = qMax<qreal>(h, 10);
        if (m_type != DuilibControlType::Window)
            setPos(x, y);
        resize(w, h);
        emit componentResized(this);
        event->accept();
        return;
    }
    if (m_dragging) {
        setPos(m_pressPos + delta);
        emit componentMoved(this);
        event->accept();
        return;
    }
    event->ignore();
}

void DuilibComponentWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        m_resizing = false;
        m_resizeHandle = 0;
        const QString w = QString::number(qRound(size().width()));
        const QString h = QString::number(qRound(size().height()));
        if (m_type == DuilibControlType::Window) {
            m_attributes.insert(QStringLiteral("size"), w + QLatin1Char(',') + h);
        } else {
            m_attributes.insert(QStringLiteral("width"), w);
            m_attributes.insert(QStringLiteral("height"), h);
        }
        event->accept();
        return;
    }
    if (m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    event->ignore();
}

void DuilibComponentWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!m_selected || m_locked) {
        setCursor(Qt::ArrowCursor);
    } else {
        switch (handleAt(event->pos())) {
        case 1:
        case 5:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case 2:
        case 6:
            setCursor(Qt::SizeVerCursor);
            break;
        case 3:
        case 7:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case 4:
        case 8:
            setCursor(Qt::SizeHorCursor);
            break;
        default:
            setCursor(m_type == DuilibControlType::Window ? Qt::ArrowCursor : Qt::SizeAllCursor);
            break;
        }
    }
    QGraphicsWidget::hoverMoveEvent(event);
}

namespace {

DuilibDesignCanvas *owningCanvas(const QGraphicsItem *item)
{
    if (!item->scene())
        return nullptr;
    const QList<QGraphicsView *> views = item->scene()->views();
    for (QGraphicsView *view : views) {
        if (auto *canvas = qobject_cast<DuilibDesignCanvas *>(view))
            return canvas;
    }
    return nullptr;
}

} // namespace

QMenu *DuilibComponentWidget::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QAction *remove = menu->addAction(QStringLiteral("删除"));
    menu->addSeparator();
    QAction *copyName = menu->addAction(QStringLiteral("复制名称: %1").arg(name()));

    const DuilibDesignCanvas *canvas = owningCanvas(this);
    remove->setEnabled(canvas && canvas->rootComponent() != this && !m_locked);
    copyName->setEnabled(!name().isEmpty());
    connect(remove, &QAction::triggered, this, &DuilibComponentWidget::deleteThroughCanvas);
    connect(copyName, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(name()); });
    return menu;
}

void DuilibComponentWidget::deleteThroughCanvas()
{
    DuilibDesignCanvas *canvas = owningCanvas(this);
    if (!canvas)
        return;
    // Later, from the event loop: the menu that asked for it is still using this item.
    QPointer<DuilibComponentWidget> self(this);
    QTimer::singleShot(0, canvas, [canvas, self] {
        if (self)
            canvas->deleteComponentFromMenu(self);
    });
}

void DuilibComponentWidget::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->screenPos());
    event->accept();
}
