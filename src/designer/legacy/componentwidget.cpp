#include "componentwidget.h"

#include "previewstyle.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSet>
#include <QtMath>

namespace {

const QString keyX = QStringLiteral("x");
const QString keyY = QStringLiteral("y");
const QString keyWidth = QStringLiteral("width");
const QString keyHeight = QStringLiteral("height");
const QString keyName = QStringLiteral("name");

// Keys whose change only needs a repaint.
bool isPaintedKey(const QString &key)
{
    static const QSet<QString> keys = {
        QStringLiteral("text"),
        QStringLiteral("fontName"),
        QStringLiteral("fontSize"),
        QStringLiteral("fontBold"),
        QStringLiteral("foreColor"),
        QStringLiteral("backColor"),
        QStringLiteral("textAlign"),
        QStringLiteral("checked"),
        QStringLiteral("wordWrap"),
        QStringLiteral("autoSize"),
        QStringLiteral("borderStyle"),
        QStringLiteral("borderColor"),
        QStringLiteral("borderWidth"),
        QStringLiteral("borderRadius"),
        QStringLiteral("borderSides"),
        QStringLiteral("backColor2"),
        QStringLiteral("gradientDirection"),
        QStringLiteral("gradientPreset"),
        QStringLiteral("backImage"),
        QStringLiteral("verticalAlign"),
        QStringLiteral("ellipsis"),
        QStringLiteral("padding"),
        QStringLiteral("textShadow"),
        QStringLiteral("textShadowColor"),
        QStringLiteral("textShadowOffsetX"),
        QStringLiteral("textShadowOffsetY"),
        QStringLiteral("textShadowBlur"),
        QStringLiteral("textStroke"),
        QStringLiteral("textStrokeColor"),
        QStringLiteral("textStrokeWidth"),
        QStringLiteral("text3D"),
        QStringLiteral("text3DDepth"),
        QStringLiteral("textGlow"),
        QStringLiteral("textGlowColor"),
        QStringLiteral("textGlowSize"),
        QStringLiteral("threeState"),
        QStringLiteral("checkState"),
        QStringLiteral("checkAlign"),
        QStringLiteral("tooltip"),
        QStringLiteral("viewMode"),
        QStringLiteral("listViewHeaders"),
        QStringLiteral("listViewItems"),
        QStringLiteral("treeViewItems"),
    };
    return keys.contains(key);
}

const QPointF windowPosition(10, 10);

} // namespace

ComponentWidget::ComponentWidget(ZQ::ComponentType type)
    : m_type(type)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    updateCacheMode();
    // The base routine whatever the kind: a kind's constructor runs its own afterwards.
    ComponentWidget::initDefaultProperties();
}

void ComponentWidget::setComponentName(const QString &name)
{
    m_componentName = name;
    m_properties.insert(keyName, name);
}

void ComponentWidget::setProperty(const QString &key, const QVariant &value)
{
    m_properties.insert(key, value);
    if ((key == keyX || key == keyY) && parentItem() && !isWindow()) {
        // A scene coordinate on that axis; the other axis keeps its scene value, and the bag
        // ends up with the parent-local position (also when the item did not move).
        QPointF target = scenePos();
        (key == keyX ? target.rx() : target.ry()) = value.toDouble();
        setPos(parentItem()->mapFromScene(target));
        m_properties.insert(keyX, pos().x());
        m_properties.insert(keyY, pos().y());
    }
    if (key == keyName || key == QStringLiteral("名称")) {
        m_componentId = value.toString();
        m_componentName = m_componentId;
    }
    onPropertyChanged(key, value);
    emit propertyChanged(key, value);
    if (QGraphicsScene *s = scene())
        s->update();
    update();
}

void ComponentWidget::setProperties(const QMap<QString, QVariant> &properties)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        setProperty(it.key(), it.value());
}

void ComponentWidget::removeProperties(const QStringList &keys)
{
    for (const QString &key : keys)
        m_properties.remove(key);
}

void ComponentWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateCacheMode();
    emit selectedChanged(selected);
    update();
}

void ComponentWidget::updateCacheMode()
{
    // The view repaints all of itself on every step of a drag: an unselected component is
    // painted again only when it changed, otherwise its cached picture is drawn. Not a selected
    // one (its handles reach past its bounds, which the picture would cut off) and not the
    // window (its picture would take most of the shared pixmap cache).
    const bool cached = !m_selected && m_type != ZQ::Window;
    setCacheMode(cached ? DeviceCoordinateCache : NoCache);
}

void ComponentWidget::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    setFlag(ItemIsMovable, !locked);
    emit lockedChanged(locked);
    update();
}

void ComponentWidget::initDefaultProperties()
{
    m_properties.insert(keyX, 0);
    m_properties.insert(keyY, 0);
    m_properties.insert(keyWidth, 100);
    m_properties.insert(keyHeight, 30);
    m_properties.insert(QStringLiteral("visible"), true);
    m_properties.insert(QStringLiteral("enabled"), true);
    m_properties.insert(QStringLiteral("text"), QString());
    resize(100, 30);
    // The base constructor has run this routine before a kind's constructor runs it again:
    // one item draws one default name, so the kinds' numbers count from 1 without gaps.
    if (m_componentId.isEmpty()) {
        const QString name = generateDefaultName();
        m_componentId = name;
        m_componentName = name;
        m_originalName = name;
    }
    m_properties.insert(keyName, m_componentName);
}

void ComponentWidget::onPropertyChanged(const QString &key, const QVariant &value)
{
    if (key == keyWidth || key == keyHeight) {
        const int width = m_properties.value(keyWidth).toInt();
        const int height = m_properties.value(keyHeight).toInt();
        resize(width, isWindow() ? height + windowCaptionHeight : height);
    } else if (key == keyX || key == keyY) {
        if (isWindow()) {
            m_properties.insert(keyX, 10);
            m_properties.insert(keyY, 10);
            setPos(windowPosition);
        } else if (parentItem()) {
            // Already parent-local (setProperty mapped the scene coordinate).
            setPos(m_properties.value(keyX).toDouble(), m_properties.value(keyY).toDouble());
        } else {
            setPos(m_properties.value(keyX).toInt(), m_properties.value(keyY).toInt());
        }
    } else if (key == QLatin1String("visible")) {
        setVisible(value.toBool());
        update();
    } else if (key == QLatin1String("enabled")) {
        setEnabled(value.toBool());
        update();
    } else if (isPaintedKey(key)) {
        update();
        if (key == QLatin1String("tooltip"))
            setToolTip(value.toString());
    }
}

void ComponentWidget::setGeometry(const QRectF &rect)
{
    const int oldWidth = m_properties.value(keyWidth).toInt();
    const int oldHeight = m_properties.value(keyHeight).toInt();
    const int width = int(rect.width());
    const int height = int(rect.height()) - (isWindow() ? windowCaptionHeight : 0);
    m_properties.insert(keyWidth, width);
    m_properties.insert(keyHeight, height);
    QGraphicsWidget::setGeometry(rect);
    if (width != oldWidth || height != oldHeight)
        emit resized();
}

QVariant ComponentWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && isWindow())
        return windowPosition;
    if (change == ItemPositionHasChanged) {
        const QPointF at = pos();
        m_properties.insert(keyX, at.x());
        m_properties.insert(keyY, at.y());
    }
    return QGraphicsWidget::itemChange(change, value);
}

QRectF ComponentWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

void ComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->save();
    paintContent(painter, option);
    painter->restore();
    if (m_selected)
        paintSelection(painter);
    if (m_locked)
        paintLockOverlay(painter);
}

void ComponentWidget::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    LegacyPreview::fillRect(painter, r, QColor(240, 240, 240));
    painter->setPen(QColor(180, 180, 180));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0, 0, r.width() - 1, r.height() - 1));
}

namespace {

// The 2-pixel frame inside R, when R lies on whole pixels, as the solid bands that stroking
// R.adjusted(1, 1, -1, -1) with a bevel-joined pen covers, corners whole: the bevel halves the
// four corner pixels, but the corner handles, solid white on whole pixels, cover them.
void frameBands(const QRectF &r, QRectF *bands)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    bands[0] = QRectF(x, y, w, 2);
    bands[1] = QRectF(x, y + h - 2, w, 2);
    bands[2] = QRectF(x, y + 2, 2, h - 4);
    bands[3] = QRectF(x + w - 2, y + 2, 2, h - 4);
}

} // namespace

void ComponentWidget::paintSelection(QPainter *painter)
{
    const QRectF r = boundingRect();
    const QColor colour(42, 130, 218);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QPointF windowPoints[] = {{x + w, y + h / 2}, {x + w, y + h}, {x + w / 2, y + h}};
    const QPointF points[] = {{x, y},         {x + w / 2, y},     {x + w, y}, {x + w, y + h / 2},
                              {x + w, y + h}, {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2}};
    const QPointF *centres = isWindow() ? windowPoints : points;
    const int count = isWindow() ? 3 : 8;

    painter->save();
    // Antialiased strokes and fills sweep the rasteriser over every pixel they touch, which
    // with hundreds of components selected was most of a repaint. On whole pixels under a plain
    // translation the frame and the handles' white are solid runs instead, drawn without
    // antialiasing: the same pixels, and only the handles' outlines are stroked.
    const bool solid = painter->testRenderHint(QPainter::Antialiasing)
        && LegacyPreview::onWholePixels(painter, r) && r.width() >= 4 && r.height() >= 4;
    if (!solid && !isWindow()) {
        painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    // The handles on whole pixels first, then the others, each filled and outlined. No two
    // handles share a pixel (components are at least 20 pixels wide and high).
    QRectF outlined[8], others[8];
    int outlinedCount = 0, otherCount = 0;
    for (int i = 0; i < count; ++i) {
        const QRectF handle(centres[i].x() - 4, centres[i].y() - 4, 8, 8);
        if (solid && LegacyPreview::onWholePixels(painter, handle))
            outlined[outlinedCount++] = handle;
        else
            others[otherCount++] = handle;
    }
    if (solid) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        if (!isWindow()) {
            QRectF bands[4];
            frameBands(r, bands);
            for (const QRectF &band : bands)
                painter->fillRect(band, colour);
        }
        for (int i = 0; i < outlinedCount; ++i)
            painter->fillRect(outlined[i], Qt::white);
        painter->setRenderHint(QPainter::Antialiasing, true);
    }
    painter->setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRects(outlined, outlinedCount);
    painter->setBrush(Qt::white);
    painter->drawRects(others, otherCount);
    painter->restore();
}

void ComponentWidget::paintLockOverlay(QPainter *painter)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 0, 0, 100));
    painter->drawRect(boundingRect());
    painter->restore();
}

void ComponentWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    emit editEventRequested(this, defaultEventName(m_type));
    event->accept();
}

ZQ::DesignComponent ComponentWidget::toDesignComponent(int fallbackIndex) const
{
    ZQ::DesignComponent record;
    record.id = m_componentId;
    if (record.id.isEmpty())
        record.id = m_properties.value(keyName).toString();
    if (record.id.isEmpty())
        record.id = m_componentName;
    if (record.id.isEmpty())
        record.id = ZQ::fallbackComponentId(m_type, fallbackIndex);
    record.originalName = m_originalName;
    record.type = m_type;
    record.properties = m_properties;
    record.eventHandlers = m_eventHandlers;
    if (m_properties.value(QStringLiteral("_parentTabWidget")).toString().trimmed().isEmpty()) {
        record.properties.remove(QStringLiteral("_parentTabWidget"));
        record.properties.remove(QStringLiteral("_tabPageIndex"));
    }
    if (!record.properties.contains(keyName))
        record.properties.insert(keyName, record.id);

    // The build reads every record as a design (scene) position, except a member of a tab page,
    // which it places relative to its tab widget's page.
    if (isWindow()) {
        record.x = int(pos().x());
        record.y = int(pos().y());
    } else {
        const auto *container = qobject_cast<const ComponentWidget *>(parentWidget());
        const QPointF at
            = container && container->componentType() == ZQ::TabWidget ? pos() : scenePos();
        record.x = qRound(at.x());
        record.y = qRound(at.y());
    }
    record.width = qRound(size().width());
    record.height = qRound(size().height());
    if (isWindow())
        record.height = qMax(record.height - windowCaptionHeight, 1);
    record.properties.insert(keyX, record.x);
    record.properties.insert(keyY, record.y);
    record.selected = m_selected;
    record.locked = m_locked;
    return record;
}

void ComponentWidget::fromDesignComponent(const ZQ::DesignComponent &component)
{
    m_componentId = component.id;
    if (m_componentId.isEmpty())
        m_componentId = component.properties.contains(keyName)
            ? component.properties.value(keyName).toString()
            : generateDefaultName();
    m_originalName = component.originalName;
    m_properties = component.properties;
    m_eventHandlers = component.eventHandlers;
    m_properties.insert(keyWidth, component.width);
    m_properties.insert(keyHeight, component.height);
    m_properties.insert(keyX, component.x);
    m_properties.insert(keyY, component.y);

    if (isWindow()) {
        setPos(windowPosition);
        m_properties.insert(keyX, 10);
        m_properties.insert(keyY, 10);
    } else if (QGraphicsItem *parent = parentItem()) {
        setPos(parent->mapFromScene(QPointF(component.x, component.y)));
        m_properties.insert(keyX, pos().x());
        m_properties.insert(keyY, pos().y());
    } else {
        setPos(component.x, component.y);
    }
    const int height = isWindow() ? component.height + windowCaptionHeight : component.height;
    resize(qMax(component.width, 1), qMax(height, 1));

    m_locked = component.locked;
    if (m_properties.contains(QStringLiteral("visible")))
        setVisible(m_properties.value(QStringLiteral("visible")).toBool());
    if (m_properties.contains(QStringLiteral("enabled")))
        setEnabled(m_properties.value(QStringLiteral("enabled")).toBool());
    m_componentName
        = m_properties.contains(keyName) ? m_properties.value(keyName).toString() : m_componentId;
    update();
}
