#include "d2ddesigncanvas.h"

#include "d2dcomponents.h"
#include "d2dtoolbox.h"
#include "d2dundocommands.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>
#include <QUuid>
#include <QWheelEvent>
#include <QtMath>

namespace {

const QColor canvasBackground(37, 37, 38);

constexpr qreal sceneSide = 2000;
constexpr double zoomStep = 0.1;
constexpr double minimumZoom = 0.5;
constexpr double maximumZoom = 2.0;

QString mainWindowName()
{
    return QStringLiteral("主窗口");
}

// What a new canvas's main window holds, in the order the properties are set.
QMap<QString, QVariant> mainWindowProperties()
{
    return {
        {QStringLiteral("text"), mainWindowName()},
        {QStringLiteral("visible"), true},
        {QStringLiteral("enabled"), true},
        {QStringLiteral("backColor"), QStringLiteral("#2D2D30")},
        {QStringLiteral("titleBarColor"), QStringLiteral("#3C3C3C")},
    };
}

QJsonObject point(const QPointF &p)
{
    return {{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}};
}

} // namespace

D2DDesignCanvas::D2DDesignCanvas(QWidget *parent)
    : QGraphicsView(parent)
{
    m_scene = new QGraphicsScene(this);
    m_undoStack = new QUndoStack(this);

    setScene(m_scene);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The grid depends only on the view's transform and scroll position: the view keeps it in a
    // pixmap, so a repaint of the whole viewport for every move step does not draw it again.
    setCacheMode(QGraphicsView::CacheBackground);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    setBackgroundBrush(canvasBackground);
    m_scene->setSceneRect(0, 0, sceneSide, sceneSide);

    createMainWindow();

    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);

    connect(m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (m_modified != !clean)
            setModified(!clean);
    });
}

D2DDesignCanvas::~D2DDesignCanvas()
{
    // The commands only name components; nothing may react while the scene goes.
    disconnect(m_undoStack, nullptr, this, nullptr);
    m_undoStack->clear();
}

void D2DDesignCanvas::createMainWindow()
{
    D2DComponentWidget *window = createD2DComponent(D2DControlType::Window);
    window->setProperty(QStringLiteral("text"), mainWindowName());
    window->setProperty(QStringLiteral("backColor"), QStringLiteral("#2D2D30"));
    window->setProperty(QStringLiteral("titleBarColor"), QStringLiteral("#3C3C3C"));
    window->setId(mainWindowName());
    window->setName(mainWindowName());
    window->setInstanceKey(QString());
    window->setPos(10, 10);
    connectComponent(window);
    m_scene->addItem(window);
    m_components.append(window);
    m_mainWindow = window;
}

void D2DDesignCanvas::resetMainWindow()
{
    m_mainWindow->setId(mainWindowName());
    m_mainWindow->setName(mainWindowName());
    m_mainWindow->setProperties(mainWindowProperties());
    m_mainWindow->setPos(10, 10);
    m_mainWindow->resize(d2dDefaultSize(D2DControlType::Window));
    m_mainWindow->update();
}

void D2DDesignCanvas::connectComponent(D2DComponentWidget *comp)
{
    connect(comp, &D2DComponentWidget::componentSelected, this,
            &D2DDesignCanvas::onComponentSelected);
    connect(comp, &D2DComponentWidget::componentMoved, this,
            &D2DDesignCanvas::onComponentGeometryChanged);
    connect(comp, &D2DComponentWidget::componentResized, this,
            &D2DDesignCanvas::onComponentGeometryChanged);
    connect(comp, &D2DComponentWidget::propertyChanged, this,
            [this, comp](const QString &name, const QVariant &value) {
                markModified();
                // Property changes are not undone: no undo or redo brings the file's state back.
                m_undoStack->resetClean();
                emit componentModified(comp, name, value);
            });
    connect(comp, &D2DComponentWidget::geometryEditCommitted, this,
            &D2DDesignCanvas::onGeometryEditCommitted);
}

D2DComponentWidget *D2DDesignCanvas::makeControl(D2DControlType type)
{
    if (!isD2DControlKind(type))
        return nullptr;
    D2DComponentWidget *comp = createD2DComponent(type);
    switch (type) {
    case D2DControlType::Button:
        comp->setProperty(QStringLiteral("bkcolor"), QStringLiteral("#404048"));
        comp->setProperty(QStringLiteral("textcolor"), QStringLiteral("#FFFFFF"));
        break;
    case D2DControlType::Label:
        comp->setProperty(QStringLiteral("textcolor"), QStringLiteral("#FFFFFF"));
        break;
    case D2DControlType::TextBox:
        comp->setProperty(QStringLiteral("placeholder"), QStringLiteral("请输入..."));
        break;
    case D2DControlType::CheckBox:
    case D2DControlType::RadioButton:
        comp->setProperty(QStringLiteral("checked"), false);
        break;
    case D2DControlType::TextArea:
        comp->setProperty(QStringLiteral("placeholder"), QStringLiteral("请输入多行文本..."));
        break;
    case D2DControlType::PictureBox:
        comp->setProperty(QStringLiteral("image"), QString());
        break;
    default:
        break;
    }
    return comp;
}

void D2DDesignCanvas::insertComponent(D2DComponentWidget *comp, int index)
{
    if (index < 1 || index > m_components.size())
        index = m_components.size();
    m_scene->addItem(comp);
    m_components.insert(index, comp);
    if (index + 1 < m_components.size())
        comp->stackBefore(m_components.at(index + 1));
}

QString D2DDesignCanvas::generateUniqueName(D2DControlType type)
{
    const QString word = isD2DControlKind(type) ? d2dTypeDisplayName(type) : QStringLiteral("组件");
    QString candidate;
    int &next = m_nextNameNumber[word];
    for (int n = qMax(next, 1);; ++n) {
        candidate = word + QString::number(n);
        if (!m_usedNames.contains(candidate)) {
            next = n + 1;
            break;
        }
    }
    m_usedNames.insert(candidate);
    return candidate;
}

D2DComponentWidget *D2DDesignCanvas::componentForInstanceKey(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    for (D2DComponentWidget *comp : m_components) {
        if (comp->instanceKey() == key)
            return comp;
    }
    return nullptr;
}

QString D2DDesignCanvas::freeInstanceKey(const QString &key) const
{
    if (key.isEmpty() || componentForInstanceKey(key))
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

D2DComponentWidget *D2DDesignCanvas::addComponent(D2DControlType type, const QPointF &point,
                                                  bool relativeToWindow)
{
    return addControl(type, point, relativeToWindow, QString());
}

D2DComponentWidget *D2DDesignCanvas::addControl(D2DControlType type, const QPointF &point,
                                                bool relativeToWindow, const QString &instanceKey)
{
    D2DComponentWidget *comp = makeControl(type);
    if (!comp)
        return nullptr;
    const QString name = generateUniqueName(type);
    comp->setId(name);
    comp->setName(name);
    comp->setInstanceKey(instanceKey);
    comp->setProperty(QStringLiteral("text"), name);
    if (relativeToWindow && m_mainWindow)
        comp->setPos(m_mainWindow->pos() + point + QPointF(0, titleBarHeight));
    else
        comp->setPos(point);
    connectComponent(comp);
    insertComponent(comp, -1);
    m_undoStack->push(new D2DAddComponentCommand(this, comp));
    emit componentAdded(comp);
    markModified();
    return comp;
}

void D2DDesignCanvas::removeComponent(D2DComponentWidget *comp)
{
    if (!comp || comp == m_mainWindow || !m_components.contains(comp))
        return;
    auto *command = new D2DRemoveComponentCommand(this, comp);
    // While the item still lives: the push below destroys it.
    emit componentRemoved(comp);
    m_undoStack->push(command);
    markModified();
}

void D2DDesignCanvas::discardComponent(D2DComponentWidget *comp)
{
    if (!comp || comp == m_mainWindow || !m_components.contains(comp))
        return;
    const bool wasSelected = m_selectedComponents.removeOne(comp);
    if (wasSelected && comp->isDesignSelected()) {
        comp->setDesignSelected(false);
        comp->update();
    }
    m_components.removeOne(comp);
    m_scene->removeItem(comp);
    delete comp;
    // A receiver that holds the selection must let go of the destroyed item.
    if (wasSelected)
        emit componentSelectionChanged();
}

void D2DDesignCanvas::selectComponent(D2DComponentWidget *comp)
{
    if (comp && m_selectedComponents.contains(comp))
        return;
    clearSelection();
    if (!comp)
        return;
    m_selectedComponents.append(comp);
    if (!comp->isDesignSelected()) {
        comp->setDesignSelected(true);
        comp->update();
        emit comp->componentSelected(comp);
    }
    emit componentSelectionChanged();
}

void D2DDesignCanvas::clearSelection()
{
    for (D2DComponentWidget *comp : qAsConst(m_selectedComponents)) {
        if (comp->isDesignSelected()) {
            comp->setDesignSelected(false);
            comp->update();
        }
    }
    m_selectedComponents.clear();
    emit componentSelectionChanged();
}

void D2DDesignCanvas::clearComponents()
{
    clearSelection();
    const QList<D2DComponentWidget *> all = m_components;
    for (D2DComponentWidget *comp : all) {
        if (comp == m_mainWindow)
            continue;
        m_scene->removeItem(comp);
        delete comp;
    }
    m_components = {m_mainWindow};
    m_usedNames.clear();
    m_nextNameNumber.clear();
}

QJsonObject D2DDesignCanvas::componentToJson(const D2DComponentWidget *comp) const
{
    return {
        {QStringLiteral("type"), int(comp->controlType())},
        {QStringLiteral("id"), comp->id()},
        {QStringLiteral("name"), comp->name()},
        {QStringLiteral("instanceKey"), comp->instanceKey()},
        {QStringLiteral("pos"), point(comp->pos())},
        {QStringLiteral("size"),
         QJsonObject {{QStringLiteral("w"), comp->size().width()},
                      {QStringLiteral("h"), comp->size().height()}}},
        {QStringLiteral("properties"), QJsonObject::fromVariantMap(comp->properties())},
    };
}

D2DComponentWidget *D2DDesignCanvas::createComponentFromJson(const QJsonObject &snapshot)
{
    const auto type = D2DControlType(snapshot.value(QStringLiteral("type")).toInt(0));
    const QJsonObject pos = snapshot.value(QStringLiteral("pos")).toObject();
    const QPointF at(pos.value(QStringLiteral("x")).toDouble(0),
                     pos.value(QStringLiteral("y")).toDouble(0));
    // The key is given before the addition is recorded: the command names the control by it.
    const QString key = freeInstanceKey(snapshot.value(QStringLiteral("instanceKey")).toString());
    D2DComponentWidget *comp = addControl(type, at, false, key);
    if (!comp)
        return nullptr;
    comp->setId(snapshot.value(QStringLiteral("id")).toString());
    comp->setName(snapshot.value(QStringLiteral("name")).toString());
    if (!comp->name().isEmpty())
        m_usedNames.insert(comp->name());
    const QJsonObject size = snapshot.value(QStringLiteral("size")).toObject();
    comp->resize(size.value(QStringLiteral("w")).toDouble(comp->size().width()),
                 size.value(QStringLiteral("h")).toDouble(comp->size().height()));
    const QJsonObject properties = snapshot.value(QStringLiteral("properties")).toObject();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        comp->setProperty(it.key(), it.value().toVariant());
    return comp;
}

D2DComponentWidget *D2DDesignCanvas::restoreComponent(const QJsonObject &snapshot, int index)
{
    const QString key = snapshot.value(QStringLiteral("instanceKey")).toString();
    D2DComponentWidget *comp
        = makeControl(D2DControlType(snapshot.value(QStringLiteral("type")).toInt(0)));
    if (!comp)
        return nullptr;
    if (key.isEmpty() || componentForInstanceKey(key)) {
        delete comp;
        return nullptr;
    }
    comp->setInstanceKey(key);
    comp->setId(snapshot.value(QStringLiteral("id")).toString());
    comp->setName(snapshot.value(QStringLiteral("name")).toString());
    if (!comp->name().isEmpty())
        m_usedNames.insert(comp->name());
    const QJsonObject pos = snapshot.value(QStringLiteral("pos")).toObject();
    comp->setPos(pos.value(QStringLiteral("x")).toDouble(),
                 pos.value(QStringLiteral("y")).toDouble());
    const QJsonObject size = snapshot.value(QStringLiteral("size")).toObject();
    comp->resize(size.value(QStringLiteral("w")).toDouble(),
                 size.value(QStringLiteral("h")).toDouble());
    comp->setProperties(snapshot.value(QStringLiteral("properties")).toObject().toVariantMap());
    connectComponent(comp);
    insertComponent(comp, index);
    emit componentAdded(comp);
    return comp;
}

void D2DDesignCanvas::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit fileModifiedChanged(modified);
}

void D2DDesignCanvas::markModified()
{
    setModified(true);
}

void D2DDesignCanvas::onComponentSelected(D2DComponentWidget *comp)
{
    selectComponent(comp);
}

void D2DDesignCanvas::onComponentGeometryChanged(D2DComponentWidget *)
{
    markModified();
}

void D2DDesignCanvas::onGeometryEditCommitted(D2DComponentWidget *comp, const QPointF &oldPos,
                                              const QSizeF &oldSize, const QPointF &newPos,
                                              const QSizeF &newSize)
{
    // A click that moved nothing is no edit.
    if (oldPos == newPos && oldSize == newSize)
        return;
    m_undoStack->push(new D2DGeometryChangeCommand(this, comp, oldPos, oldSize, newPos, newSize));
}

void D2DDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton
        && !m_scene->itemAt(mapToScene(event->pos()), transform()))
        clearSelection();
    QGraphicsView::mousePressEvent(event);
}

void D2DDesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        m_zoom = qMin(m_zoom + zoomStep, maximumZoom);
    else
        m_zoom = qMax(m_zoom - zoomStep, minimumZoom);
    // Whole tenths: a long series of steps does not drift.
    m_zoom = qRound(m_zoom * 10) / 10.0;
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    event->accept();
}

void D2DDesignCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    emit canvasContextMenuRequested(event->pos());
}

void D2DDesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(D2DDragFormat::kind()))
        event->acceptProposedAction();
}

void D2DDesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(D2DDragFormat::kind()))
        event->acceptProposedAction();
}

void D2DDesignCanvas::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(D2DDragFormat::kind()))
        return;
    // Not a number reads 0, the main window, which addComponent refuses.
    const int kind = QString::fromUtf8(event->mimeData()->data(D2DDragFormat::kind())).toInt();
    addComponent(D2DControlType(kind), mapToScene(event->pos()), false);
    event->acceptProposedAction();
}

void D2DDesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, canvasBackground);
    painter->setPen(QPen(QColor(60, 60, 60), 0.5));
    const qreal right = rect.left() + rect.width();
    const qreal bottom = rect.top() + rect.height();
    const int left = int(rect.left());
    const int top = int(rect.top());
    QVector<QLineF> lines;
    for (qreal x = left - left % 10; x < right; x += 10)
        lines.append(QLineF(x, rect.top(), x, bottom));
    for (qreal y = top - top % 10; y < bottom; y += 10)
        lines.append(QLineF(rect.left(), y, right, y));
    painter->drawLines(lines);
}
