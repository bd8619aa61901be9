#include "zqwindesigncanvas.h"

#include "zqwincommands.h"
#include "zqwincomponentfactory.h"
#include "zqwincomponentwidget.h"
#include "zqwindesignjson.h"

#include <QGraphicsScene>
#include <QPixmapCache>
#include <QScrollBar>
#include <QUndoStack>

namespace {

constexpr int minimumPixmapCacheKiB = 64 * 1024;

} // namespace

const QString ZQWinDesignCanvas::idKey = QStringLiteral("_id");
const QString ZQWinDesignCanvas::nameKey = QStringLiteral("_name");
const QString ZQWinDesignCanvas::zKey = QStringLiteral("_z");
const QString ZQWinDesignCanvas::lockedKey = QStringLiteral("_locked");

ZQWinDesignCanvas::ZQWinDesignCanvas(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_undoStack(new QUndoStack(this))
{
    m_scene->setSceneRect(-50, -50, 1800, 1200);
    setScene(m_scene);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                   | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCacheMode(QGraphicsView::CacheBackground);
    // The controls' cached pictures live in the shared pixmap cache: 500 selected controls take
    // about 12 MiB, above its default limit, and a cache that cannot hold them all repaints
    // every control on every frame.
    QPixmapCache::setCacheLimit(qMax(QPixmapCache::cacheLimit(), minimumPixmapCacheKiB));
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setBackgroundBrush(QColor(30, 30, 30));

    ZQWinComponentWidget *window = createZqwinComponent(ZQWinControlType::Window);
    const QString name = generateComponentName(ZQWinControlType::Window);
    window->setId(name);
    window->setOriginalName(name);
    placeItem(window, QPointF(10, 10));
    m_components.append(window);
    connectComponent(window);

    m_undoStack->clear();
    m_modified = false;
}

void ZQWinDesignCanvas::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (m_revealTopLeftOnShow)
        revealSceneTopLeft();
}

void ZQWinDesignCanvas::revealSceneTopLeft()
{
    m_revealTopLeftOnShow = !isVisible();
    if (m_revealTopLeftOnShow)
        return;
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

ZQWinDesignCanvas::~ZQWinDesignCanvas()
{
    // The steps reach items through this canvas; none may run while the scene goes.
    m_undoStack->clear();
}

void ZQWinDesignCanvas::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modificationChanged(modified);
}

void ZQWinDesignCanvas::saveToCurrentFile()
{
    if (!m_filePath.isEmpty())
        saveToFile(m_filePath);
}

void ZQWinDesignCanvas::placeItem(ZQWinComponentWidget *comp, const QPointF &position)
{
    // The view repaints all of itself on every step of a drag: a control is painted again only
    // when it changed, otherwise its cached picture is drawn. Not the window: its picture would
    // take most of the shared pixmap cache, pushing out the controls' ones.
    if (!comp->isWindow())
        comp->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    if (!comp->isWindow() && m_mainWindow) {
        comp->setParentItem(m_mainWindow);
    } else {
        m_scene->addItem(comp);
        if (comp->isWindow() && !m_mainWindow)
            m_mainWindow = comp;
    }
    comp->setPos(position);
}

void ZQWinDesignCanvas::connectComponent(ZQWinComponentWidget *comp)
{
    if (!comp)
        return;
    connect(comp, &ZQWinComponentWidget::componentMoved, this, [this] { setModified(true); });
    connect(comp, &ZQWinComponentWidget::componentResized, this, [this] { setModified(true); });
    connect(comp, &ZQWinComponentWidget::editEventRequested, this,
            &ZQWinDesignCanvas::editEventRequested);
    connect(comp, &ZQWinComponentWidget::eventTriggered, this,
            &ZQWinDesignCanvas::onComponentEventTriggered);
    connect(comp, &ZQWinComponentWidget::geometryEditCommitted, this,
            &ZQWinDesignCanvas::onComponentGeometryCommitted);
}

void ZQWinDesignCanvas::onComponentGeometryCommitted(ZQWinComponentWidget *comp, QPointF oldPos,
                                                     QSizeF oldSize, QPointF newPos, QSizeF newSize)
{
    if (comp && m_undoStack)
        m_undoStack->push(new ZQWinGeometryCommand(this, comp, oldPos, oldSize, newPos, newSize));
}

void ZQWinDesignCanvas::onComponentEventTriggered(ZQWinComponentWidget *comp, QString eventName,
                                                  QVariantList args)
{
    emit componentEventTriggered(comp, eventName, args);
}

void ZQWinDesignCanvas::pushPropertyCommand(ZQWinComponentWidget *comp, const QString &key,
                                            const QVariant &oldValue, const QVariant &newValue)
{
    if (!comp || !m_undoStack || oldValue == newValue)
        return;
    m_undoStack->push(new ZQWinPropertyCommand(this, comp, key, oldValue, newValue));
}

QJsonObject ZQWinDesignCanvas::snapshotComponent(ZQWinComponentWidget *comp) const
{
    return comp ? ZQWinDesignJson::elementOf(comp, ZQWinDesignJson::ItemSize) : QJsonObject();
}

ZQWinComponentWidget *ZQWinDesignCanvas::restoreComponent(const QJsonObject &snapshot)
{
    const ZQWinDesignJson::Element element = ZQWinDesignJson::readElement(snapshot);
    ZQWinComponentWidget *comp = ZQWinDesignJson::createItem(element);
    if (!comp)
        return nullptr;
    placeItem(comp, element.position);
    if (element.hasZ)
        comp->setZValue(element.z);
    if (element.originalName.isEmpty()) {
        const QString name = generateComponentName(element.type);
        comp->setId(name);
        comp->setOriginalName(name);
    }
    m_components.append(comp);
    connectComponent(comp);
    comp->clampToBounds();
    rebuildNameCounters();
    emit componentAdded(comp);
    return comp;
}

ZQWinComponentWidget *ZQWinDesignCanvas::findComponentByInstanceId(const QString &instanceId) const
{
    if (instanceId.isEmpty())
        return nullptr;
    for (ZQWinComponentWidget *comp : m_components) {
        if (comp && comp->instanceId() == instanceId)
            return comp;
    }
    return nullptr;
}

void ZQWinDesignCanvas::removeComponentNow(ZQWinComponentWidget *comp)
{
    if (!comp || comp->isWindow())
        return;
    const QString id = comp->id();
    m_components.removeAll(comp);
    m_selection.removeAll(comp);
    if (comp->scene() == m_scene)
        m_scene->removeItem(comp);
    comp->setParentItem(nullptr);
    comp->deleteLater();
    setModified(true);
    emit componentRemoved(id);
    emit selectionChanged();
}

void ZQWinDesignCanvas::clearComponents()
{
    m_undoStack->clear();
    // Silently: the items go, and whoever listens is told by the load or close that follows.
    m_selection.clear();
    // Controls first: a window deleted with its controls still attached would delete them too.
    for (bool windows : {false, true}) {
        for (ZQWinComponentWidget *comp : qAsConst(m_components)) {
            if (!comp || comp->isWindow() != windows)
                continue;
            if (comp->scene() == m_scene)
                m_scene->removeItem(comp);
            comp->setParentItem(nullptr);
            comp->deleteLater();
        }
    }
    m_components.clear();
    m_mainWindow = nullptr;
    m_nameCounters.clear();
}

QString ZQWinDesignCanvas::generateComponentName(ZQWinControlType type)
{
    const int n = m_nameCounters.value(type, 0);
    m_nameCounters.insert(type, n + 1);
    if (type == ZQWinControlType::Window && n == 0)
        return QStringLiteral("主窗口");
    return ZQWinComponentWidget::typeDisplayName(type) + QString::number(n + 1);
}

void ZQWinDesignCanvas::rebuildNameCounters()
{
    m_nameCounters.clear();
    for (ZQWinComponentWidget *comp : qAsConst(m_components)) {
        if (!comp)
            continue;
        const ZQWinControlType type = comp->controlType();
        const QString prefix = ZQWinComponentWidget::typeDisplayName(type);
        int highest = m_nameCounters.value(type, 0);
        const QString names[] = {comp->id(), comp->originalName(),
                                 comp->getProperty(QStringLiteral("name")).toString()};
        for (const QString &name : names) {
            if (name.isEmpty())
                continue;
            if (type == ZQWinControlType::Window) {
                if (name == QStringLiteral("主窗口"))
                    highest = qMax(highest, 1);
                continue;
            }
            if (!name.startsWith(prefix))
                continue;
            bool ok = false;
            const int number = name.mid(prefix.size()).toInt(&ok, 10);
            if (ok && number > 0)
                highest = qMax(highest, number);
        }
        m_nameCounters.insert(type, highest);
    }
}
