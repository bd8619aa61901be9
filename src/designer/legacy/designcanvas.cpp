#include "designcanvas.h"

#include "canvaskeys.h"
#include "componentfactory.h"
#include "componentwidget.h"
#include "designcommands.h"
#include "previewstyle.h"
#include "tabwidgetcomponent.h"

#include <QDialog>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUndoStack>
#include <QWheelEvent>
#include <QtMath>

namespace {

const QString &keyIsMainWindow = CanvasKeys::isMainWindow;

const QColor backgroundColour(45, 45, 45);

bool isMainWindow(const ComponentWidget *component)
{
    return component->componentType() == ZQ::Window
        && component->getProperty(keyIsMainWindow).toBool();
}

// The base of generated names; it differs from the kinds' display names for the spacers and
// for kinds without a name.
QString nameBase(ZQ::ComponentType type)
{
    static const QMap<int, QString> bases = {
        {ZQ::Window, QStringLiteral("窗口")},
        {ZQ::GroupBox, QStringLiteral("分组框")},
        {ZQ::TabWidget, QStringLiteral("选项卡")},
        {ZQ::Panel, QStringLiteral("面板")},
        {ZQ::Button, QStringLiteral("按钮")},
        {ZQ::Label, QStringLiteral("标签")},
        {ZQ::TextBox, QStringLiteral("文本框")},
        {ZQ::TextArea, QStringLiteral("多行文本框")},
        {ZQ::RichEdit, QStringLiteral("富文本框")},
        {ZQ::SuperTextBox, QStringLiteral("超级文本框")},
        {ZQ::CheckBox, QStringLiteral("复选框")},
        {ZQ::RadioButton, QStringLiteral("单选框")},
        {ZQ::ComboBox, QStringLiteral("下拉框")},
        {ZQ::ListBox, QStringLiteral("列表框")},
        {ZQ::ProgressBar, QStringLiteral("进度条")},
        {ZQ::Slider, QStringLiteral("滑块")},
        {ZQ::TreeView, QStringLiteral("树形视图")},
        {ZQ::ListView, QStringLiteral("列表视图")},
        {ZQ::DrawingCanvas, QStringLiteral("画布")},
        {ZQ::PictureBox, QStringLiteral("图片框")},
        {ZQ::HorizontalLayout, QStringLiteral("水平布局")},
        {ZQ::VerticalLayout, QStringLiteral("垂直布局")},
        {ZQ::GridLayout, QStringLiteral("网格布局")},
        {ZQ::HorizontalSpacer, QStringLiteral("水平间距")},
        {ZQ::VerticalSpacer, QStringLiteral("垂直间距")},
    };
    return bases.value(type, QStringLiteral("组件"));
}

const QString mainWindowName = QStringLiteral("主窗口");

} // namespace

bool ComponentPlacement::operator==(const ComponentPlacement &other) const
{
    return CanvasKeys::samePoint(scenePos, other.scenePos) && tabWidgetId == other.tabWidgetId
        && tabPage == other.tabPage && groupBoxId == other.groupBoxId;
}

DesignCanvas::DesignCanvas()
    : QGraphicsView(static_cast<QWidget *>(nullptr))
{
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(backgroundColour);
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setScene(m_scene);
    setAcceptDrops(true);
    // Drag events go to the viewport; one that refuses drops hands them to the view, which
    // drops them.
    viewport()->setAcceptDrops(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCacheMode(QGraphicsView::CacheNone);
    // Every item's paint saves and restores the painter itself.
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    // drawBackground covers every pixel of the viewport with an opaque colour: Qt's own fill of
    // the viewport before it, a third of a large design's repaint, would only be painted over.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setDragMode(QGraphicsView::NoDrag);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &DesignCanvas::selectionChanged);
    m_undoStack = new QUndoStack(this);
    runDialog = [](QDialog &dialog) { return dialog.exec(); };
}

DesignCanvas::~DesignCanvas() = default;

QString DesignCanvas::generateComponentName(ZQ::ComponentType type) const
{
    const QString base = nameBase(type);
    QSet<int> used;
    for (const ComponentWidget *component : m_components) {
        if (component->componentType() != type)
            continue;
        const QString id = component->componentId();
        if (type == ZQ::Window && id == mainWindowName)
            used.insert(1);
        if (!id.startsWith(base))
            continue;
        bool ok = false;
        const int number = id.mid(base.size()).toInt(&ok, 10);
        if (ok && number > 0)
            used.insert(number);
    }
    int n = 1;
    while (used.contains(n) || m_reservedIds.contains(base + QString::number(n)))
        ++n;
    if (type == ZQ::Window && n == 1)
        return mainWindowName;
    return base + QString::number(n);
}

ComponentWidget *DesignCanvas::componentById(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    for (ComponentWidget *component : m_components) {
        if (component->componentId() == id)
            return component;
    }
    return nullptr;
}

bool DesignCanvas::inScene(const ComponentWidget *component) const
{
    return component && component->scene() == m_scene;
}

QList<ComponentWidget *> DesignCanvas::selectedInScene() const
{
    QList<ComponentWidget *> result;
    for (ComponentWidget *component : m_selectedComponents) {
        if (inScene(component))
            result.append(component);
    }
    return result;
}

void DesignCanvas::moveToScene(ComponentWidget *component, const QPointF &scenePos)
{
    if (QGraphicsItem *parent = component->parentItem())
        component->setPos(parent->mapFromScene(scenePos));
    else
        component->setPos(scenePos);
}

QPointF DesignCanvas::snapped(const QPointF &point) const
{
    if (m_gridSize <= 0)
        return point;
    return QPointF(qRound(point.x() / m_gridSize) * m_gridSize,
                   qRound(point.y() / m_gridSize) * m_gridSize);
}

void DesignCanvas::connectComponent(ComponentWidget *component, bool withEvents)
{
    connect(component, &ComponentWidget::moved, this, &DesignCanvas::onComponentMoved);
    connect(component, &ComponentWidget::resized, this, &DesignCanvas::onComponentResized);
    connect(component, &ComponentWidget::editEventRequested, this,
            &DesignCanvas::editEventRequested);
    connect(component, &ComponentWidget::designContextMenuEditRequested, this,
            &DesignCanvas::designContextMenuEditRequested);
    if (withEvents)
        connect(component, &ComponentWidget::eventTriggered, this,
                &DesignCanvas::onComponentEventTriggered);
    connect(component, &ComponentWidget::cutRequested, this,
            &DesignCanvas::onComponentCutRequested);
    connect(component, &ComponentWidget::copyRequested, this,
            &DesignCanvas::onComponentCopyRequested);
    connect(component, &ComponentWidget::deleteRequested, this,
            &DesignCanvas::onComponentDeleteRequested);
}

ComponentWidget *DesignCanvas::addComponent(ZQ::ComponentType type, const QPoint &viewPos)
{
    ComponentWidget *component = createComponent(type);
    if (!component)
        return nullptr;
    const QString name = generateComponentName(type);
    component->setComponentId(name);
    component->setComponentName(name);
    component->setOriginalName(name);
    component->setProperty(QStringLiteral("name"), name);
    if (CanvasKeys::textDefaultsToName(type))
        component->setProperty(QStringLiteral("text"), name);
    if (type == ZQ::Window)
        component->setProperty(keyIsMainWindow, name == mainWindowName);

    QPointF position(10, 10);
    if (type == ZQ::Window) {
        const bool firstWindow = std::none_of(
            m_components.cbegin(), m_components.cend(),
            [](const ComponentWidget *c) { return c->componentType() == ZQ::Window; });
        if (firstWindow) {
            component->setProperty(QStringLiteral("width"), m_canvasWidth);
            component->setProperty(QStringLiteral("height"), m_canvasHeight);
        }
    } else {
        position = mapToScene(viewPos);
        if (m_snapToGrid)
            position = snapped(position);
        component->setPos(position);
        position = clampToBounds(component, position);
    }
    component->setPos(position);
    m_scene->addItem(component);
    m_components.append(component);

    if (type != ZQ::Window && type != ZQ::TabWidget) {
        if (TabWidgetComponent *tab = tabWidgetAt(position))
            attachToTabPage(component, tab);
    }
    connectComponent(component, true);
    setModified(true);
    emit componentAdded(component);
    if (type != ZQ::Window && isWindowFlexLayout())
        relayoutAll();
    return component;
}

ComponentWidget *DesignCanvas::addComponentFromDesign(const ZQ::DesignComponent &record)
{
    ComponentWidget *component = createComponent(record.type);
    if (!component)
        return nullptr;
    component->fromDesignComponent(record);
    if (component->componentType() == ZQ::Window)
        component->setPos(10, 10);
    m_scene->addItem(component);
    m_components.append(component);
    if (component->componentType() == ZQ::Window)
        component->setZValue(-1000);
    connectComponent(component, false);
    return component;
}

QList<ComponentWidget *> DesignCanvas::containerMembers(ComponentWidget *container) const
{
    QList<ComponentWidget *> members;
    const ZQ::ComponentType type = container->componentType();
    const QString id = container->componentId();
    for (ComponentWidget *other : m_components) {
        if (other == container || !inScene(other))
            continue;
        bool member = other->parentItem() == container;
        if (type == ZQ::TabWidget)
            member = member || other->getProperty(CanvasKeys::parentTabWidget).toString() == id;
        else
            member = member || other->getProperty(CanvasKeys::parentLayout).toString() == id
                || other->getProperty(CanvasKeys::parentGroupBox).toString() == id;
        if (member)
            members.append(other);
    }
    return members;
}

void DesignCanvas::removeComponent(ComponentWidget *component, bool undoable)
{
    if (!component || isMainWindow(component))
        return;
    if (undoable) {
        auto *command = new RemoveComponentCommand(this, component);
        removeComponent(component, false);
        m_undoStack->push(command);
        return;
    }

    const QString id = component->componentId();
    const ZQ::ComponentType type = component->componentType();
    // A tab widget's page members are its child items and would be deleted with it while the
    // canvas still listed them: they go first, each reporting its own removal.
    if (type == ZQ::GroupBox || type == ZQ::HorizontalLayout || type == ZQ::VerticalLayout
        || type == ZQ::TabWidget) {
        const QList<ComponentWidget *> members = containerMembers(component);
        for (ComponentWidget *member : members) {
            if (inScene(member))
                removeComponent(member, false);
        }
    }
    for (ComponentWidget *other : qAsConst(m_components)) {
        if (auto *tab = qobject_cast<TabWidgetComponent *>(other))
            tab->removeChildFromPages(component);
    }
    for (ComponentWidget *other : qAsConst(m_components)) {
        if (other == component || !inScene(other)
            || other->getProperty(CanvasKeys::parentLayout).toString() != id || id.isEmpty())
            continue;
        other->setProperty(CanvasKeys::parentLayout, QString());
        if (other->parentItem() == component) {
            const QPointF at = other->scenePos();
            other->setParentItem(nullptr);
            other->setPos(at);
        }
    }
    // Children that are not canvas components of their own do not outlive the container's
    // deletion in the list; every component child left is released to the scene.
    for (QGraphicsItem *child : component->childItems()) {
        auto *widget = dynamic_cast<ComponentWidget *>(child);
        if (widget && m_components.contains(widget)) {
            const QPointF at = widget->scenePos();
            widget->setParentItem(nullptr);
            widget->setPos(at);
        }
    }
    m_components.removeAll(component);
    m_selectedComponents.removeAll(component);
    component->setParentItem(nullptr);
    if (component->scene())
        component->scene()->removeItem(component);
    component->deleteLater();
    setModified(true);
    emit componentRemoved(id);
}

void DesignCanvas::deleteSelectedComponents()
{
    const QList<ComponentWidget *> selection = m_selectedComponents;
    for (ComponentWidget *component : selection) {
        if (!isMainWindow(component) && m_components.contains(component))
            removeComponent(component, true);
    }
}

void DesignCanvas::clearComponents()
{
    m_selectedComponents.clear();
    emit selectionChanged();
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->scene())
            component->scene()->removeItem(component);
        component->deleteLater();
    }
    m_components.clear();
    m_pasteCounter = 0;
    m_undoStack->clear();
    setModified(true);
}

void DesignCanvas::selectComponent(ComponentWidget *component, bool add)
{
    if (!component)
        return;
    if (add && m_selectedComponents.contains(component)) {
        component->setSelected(false);
        m_selectedComponents.removeAll(component);
        emit componentDeselected(component);
        emit selectionChanged();
        return;
    }
    if (!add)
        clearSelection();
    component->setSelected(true);
    if (!m_selectedComponents.contains(component))
        m_selectedComponents.append(component);
    emit componentSelected(component);
    emit selectionChanged();
}

void DesignCanvas::clearSelection()
{
    const QList<ComponentWidget *> selection = m_selectedComponents;
    for (ComponentWidget *component : selection) {
        component->setSelected(false);
        emit componentDeselected(component);
    }
    m_selectedComponents.clear();
    emit selectionChanged();
}

void DesignCanvas::selectAll()
{
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!inScene(component))
            continue;
        component->setSelected(true);
        if (!m_selectedComponents.contains(component))
            m_selectedComponents.append(component);
    }
    emit selectionChanged();
}

void DesignCanvas::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modificationChanged(modified);
}

void DesignCanvas::setShowGrid(bool show)
{
    m_showGrid = show;
    viewport()->update();
}

QRectF DesignCanvas::mainWindowClientRect() const
{
    ComponentWidget *window = nullptr;
    for (ComponentWidget *component : m_components) {
        if (component->componentType() != ZQ::Window)
            continue;
        if (isMainWindow(component)) {
            window = component;
            break;
        }
        window = component; // the last window when none is the main window
    }
    if (!window)
        return m_scene->sceneRect();
    QRectF r = window->sceneBoundingRect();
    r.setTop(r.top() + ComponentWidget::windowCaptionHeight);
    return r;
}

QRectF DesignCanvas::canvasBounds() const
{
    return QRectF(0, 0, m_canvasWidth + 20, m_canvasHeight + 50);
}

QRectF DesignCanvas::boundsFor(const QList<ComponentWidget *> &set) const
{
    for (const ComponentWidget *component : set) {
        if (component->componentType() == ZQ::Window)
            return canvasBounds();
    }
    const QRectF client = mainWindowClientRect();
    const QRectF both = client.intersected(canvasBounds());
    return both.width() <= 0 || both.height() <= 0 ? client : both;
}

QPointF DesignCanvas::clampDisplacement(const QPointF &d, const QRectF &u, const QRectF &b) const
{
    const qreal dx = qMax(qMin(d.x(), b.right() - u.right()), b.left() - u.left());
    const qreal dy = qMax(qMin(d.y(), b.bottom() - u.bottom()), b.top() - u.top());
    return QPointF(dx, dy);
}

QPointF DesignCanvas::clampToBounds(ComponentWidget *component, const QPointF &proposed) const
{
    const QRectF b = boundsFor({component});
    const QRectF r = component->sceneBoundingRect();
    if (r.width() <= 0 || r.height() <= 0)
        return proposed;
    return QPointF(qMax(qMin(proposed.x(), b.x() + b.width() - r.width()), b.x()),
                   qMax(qMin(proposed.y(), b.y() + b.height() - r.height()), b.y()));
}

void DesignCanvas::nudgeSelection(int key, bool largeStep)
{
    const qreal step = largeStep ? 5 : 1;
    QPointF d;
    switch (key) {
    case Qt::Key_Left:
        d = QPointF(-step, 0);
        break;
    case Qt::Key_Right:
        d = QPointF(step, 0);
        break;
    case Qt::Key_Up:
        d = QPointF(0, -step);
        break;
    default:
        d = QPointF(0, step);
        break;
    }
    const QList<ComponentWidget *> moving = selectedInScene();
    QRectF united;
    for (ComponentWidget *component : moving)
        united |= QRectF(component->scenePos(), component->sceneBoundingRect().size());
    if (!moving.isEmpty())
        d = clampDisplacement(d, united, boundsFor(moving));
    for (ComponentWidget *component : moving)
        moveToScene(component, component->scenePos() + d);
    setModified(true);
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    if (ctrl) {
        switch (key) {
        case Qt::Key_A:
            selectAll();
            event->accept();
            return;
        case Qt::Key_C:
            copySelection();
            event->accept();
            return;
        case Qt::Key_D:
            duplicateSelection();
            event->accept();
            return;
        case Qt::Key_V:
            pasteFromClipboard();
            event->accept();
            return;
        case Qt::Key_X:
            cutSelection();
            event->accept();
            return;
        case Qt::Key_Y:
            m_undoStack->redo();
            event->accept();
            return;
        case Qt::Key_Z:
            if (shift)
                m_undoStack->redo();
            else
                m_undoStack->undo();
            event->accept();
            return;
        default:
            break;
        }
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        deleteSelectedComponents();
        event->accept();
        return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
        && !m_selectedComponents.isEmpty()) {
        nudgeSelection(key, shift);
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void DesignCanvas::setZoomLevel(double level)
{
    level = qMax(qMin(level, 5.0), 0.1);
    setTransform(QTransform::fromScale(level, level));
    m_zoomLevel = level;
    emit zoomLevelChanged(level);
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            setZoomLevel(m_zoomLevel * 1.2);
        else
            setZoomLevel(m_zoomLevel / 1.2);
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    LegacyPreview::fillRect(painter, rect, backgroundColour);
    if (!m_showGrid || m_gridSize <= 0)
        return;
    painter->save();
    QPen pen(QColor(60, 60, 60));
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter->setPen(pen);
    const qreal left = m_gridSize * qFloor(rect.x() / m_gridSize);
    const qreal top = m_gridSize * qFloor(rect.y() / m_gridSize);
    QPainterPath path;
    const int columns = qFloor((rect.x() + rect.width() - left) / m_gridSize);
    for (int i = 0; i <= columns; ++i) {
        path.moveTo(left + i * m_gridSize, rect.top());
        path.lineTo(left + i * m_gridSize, rect.bottom());
    }
    const int rows = qFloor((rect.y() + rect.height() - top) / m_gridSize);
    for (int j = 0; j <= rows; ++j) {
        path.moveTo(rect.left(), top + j * m_gridSize);
        path.lineTo(rect.right(), top + j * m_gridSize);
    }
    painter->drawPath(path);
    painter->restore();
}

void DesignCanvas::setCanvasSize(int width, int height)
{
    m_canvasWidth = width;
    m_canvasHeight = height;
    setModified(true);
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!isMainWindow(component))
            continue;
        const bool blocked = component->blockSignals(true);
        component->setProperty(QStringLiteral("width"), width);
        component->setProperty(QStringLiteral("height"), height);
        component->blockSignals(blocked);
        break;
    }
}

void DesignCanvas::onSceneSelectionChanged()
{
    emit selectionChanged();
}

void DesignCanvas::onComponentMoved()
{
    auto *component = qobject_cast<ComponentWidget *>(sender());
    if (!inScene(component))
        return;
    setModified(true);
    emit componentMoved(component);
}

void DesignCanvas::onComponentResized()
{
    auto *component = qobject_cast<ComponentWidget *>(sender());
    // A layout pass resizes its members itself; each of them is no edit of its own.
    if (!inScene(component) || m_relayouting)
        return;
    setModified(true);
    if (isMainWindow(component)) {
        // The main window is the design's size; its height includes the caption band.
        const int width = qRound(component->size().width());
        const int height
            = qMax(qRound(component->size().height()) - ComponentWidget::windowCaptionHeight, 1);
        if (width != m_canvasWidth)
            m_canvasWidth = width;
        if (height != m_canvasHeight)
            m_canvasHeight = height;
        m_scene->update();
        viewport()->update();
    }
    emit componentResized(component);
    if ((component->componentType() == ZQ::Window && isWindowFlexLayout())
        || (CanvasKeys::isFlowLayout(component)
            && component->getProperty(QStringLiteral("flexLayout")).toBool()))
        relayoutAll();
}

void DesignCanvas::onComponentEventTriggered(ComponentWidget *component, QString eventName,
                                             QVariantList args)
{
    if (inScene(component))
        emit componentEventTriggered(component, eventName, args);
}

void DesignCanvas::onComponentCutRequested(ComponentWidget *component)
{
    if (!component)
        return;
    clearSelection();
    selectComponent(component, true);
    cutSelection();
}

void DesignCanvas::onComponentCopyRequested(ComponentWidget *component)
{
    if (!component)
        return;
    clearSelection();
    selectComponent(component, true);
    copySelection();
}

void DesignCanvas::onComponentDeleteRequested(ComponentWidget *component)
{
    removeComponent(component, true);
}
