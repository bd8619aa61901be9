#pragma once

// The item of one component on the legacy designer's canvas: a graphics widget that carries the
// component's kind, id and names, its property bag (camelCase English keys to values) and its
// event-handler table, and draws a preview of the control from the bag. Each kind is a subclass
// that adds its default properties and its preview; the canvas creates, selects, locks, moves,
// resizes and deletes items and connects their signals, and an item never calls the canvas.
//
// Positions. "x" and "y" hold the item's position in its parent item's coordinates (scene
// coordinates without a parent); setProperty("x" or "y") on a parented item takes a scene
// coordinate on that axis (the canvas's layout code places children that way). A window item
// keeps itself at (10, 10) and draws a 30-pixel caption band above its client area: its
// "height" is the client height, the item is 30 pixels taller.

#include "buildrecords.h"

#include <QGraphicsWidget>
#include <QMap>
#include <QString>
#include <QVariant>

class ComponentWidget : public QGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QString componentId READ componentId WRITE setComponentId)
    Q_PROPERTY(QString componentName READ componentName WRITE setComponentName)
    Q_PROPERTY(bool locked READ isLocked WRITE setLocked)

public:
    // Height of a window item's caption band, which its "height" leaves out.
    static constexpr int windowCaptionHeight = 30;

    explicit ComponentWidget(ZQ::ComponentType type);

    QString componentId() const { return m_componentId; }
    void setComponentId(const QString &id) { m_componentId = id; }
    QString componentName() const { return m_componentName; }
    // The name and the bag's "name"; no signal, no repaint.
    void setComponentName(const QString &name);
    QString originalName() const { return m_originalName; }
    void setOriginalName(const QString &name) { m_originalName = name; }
    ZQ::ComponentType componentType() const { return m_type; }
    const QMap<QString, QVariant> &properties() const { return m_properties; }
    const QMap<QString, QString> &eventHandlers() const { return m_eventHandlers; }
    void setEventHandlers(const QMap<QString, QString> &handlers) { m_eventHandlers = handlers; }
    // The canvas's selection and lock marks (not the graphics framework's selection).
    bool isSelected() const { return m_selected; }
    bool isLocked() const { return m_locked; }

    // The one setter of the bag: stores the value, applies it to the item, emits
    // propertyChanged (also for an unchanged value) and repaints.
    void setProperty(const QString &key, const QVariant &value);
    QVariant getProperty(const QString &key) const { return m_properties.value(key); }
    void setProperties(const QMap<QString, QVariant> &properties);
    // Drops the keys from the bag without applying anything (for links such as a tab page's
    // that must leave no empty entry behind).
    void removeProperties(const QStringList &keys);
    void setSelected(bool selected); // notifies on change only
    void setLocked(bool locked); // notifies on change only; a locked item is not movable

    // The Chinese display name of the item's kind ("按钮"), of any kind ("未知" for kinds without
    // one; values outside 0 to 36 count as 36).
    QString typeDisplayName() const { return typeDisplayName(m_type); }
    static QString typeDisplayName(int type);
    // Advances the kind's running number (shared by the whole process) and returns the display
    // name followed by it: "按钮1", "按钮2", ...
    QString generateDefaultName();
    // The running numbers: the design-file reader empties them and raises each kind's to the
    // highest number among the names it loaded, so later default names continue after them.
    static void clearDefaultNameCounters();
    static void raiseDefaultNameCounter(int type, int number);
    static int defaultNameCounter(int type);

    // The event a double-click asks the code side to edit, per kind ("单击" for most).
    static QString defaultEventName(int type);

    // The record of the item for design files, the clipboard and the build. Positions are
    // scene positions, except for a component on a tab page, whose position is relative to
    // its tab widget. An item without id, name and component name gets the id
    // ZQ::fallbackComponentId(kind, fallbackIndex): callers pass the item's place in its list.
    ZQ::DesignComponent toDesignComponent(int fallbackIndex = 0) const;
    // Restores a freshly built item of the record's kind from it (the position read as a scene
    // position); no propertyChanged, moved or lockedChanged.
    void fromDesignComponent(const ZQ::DesignComponent &component);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    void setGeometry(const QRectF &rect) override;

signals:
    void propertyChanged(QString name, QVariant value);
    void moved();
    void resized();
    void selectedChanged(bool selected);
    void lockedChanged(bool locked);
    void editEventRequested(ComponentWidget *component, QString eventName);
    void designContextMenuEditRequested(ComponentWidget *component);
    void cutRequested(ComponentWidget *component);
    void copyRequested(ComponentWidget *component);
    void deleteRequested(ComponentWidget *component);
    void eventTriggered(ComponentWidget *component, QString eventName, QVariantList args);

protected:
    // The kind's preview inside (0, 0, width, height).
    virtual void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option);
    virtual void paintSelection(QPainter *painter);
    virtual void paintLockOverlay(QPainter *painter);
    // The base defaults; each kind's routine calls it first (except the spacers') and then
    // writes its own entries straight into the bag.
    virtual void initDefaultProperties();
    virtual void onPropertyChanged(const QString &key, const QVariant &value);

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // For the kinds' defaults: the bag without the setter.
    QMap<QString, QVariant> &bag() { return m_properties; }
    bool isWindow() const { return m_type == ZQ::Window; }

private:
    // A picture of its own while it is neither selected nor the window.
    void updateCacheMode();
    QString m_componentId;
    QString m_componentName;
    QString m_originalName;
    ZQ::ComponentType m_type;
    QMap<QString, QVariant> m_properties;
    QMap<QString, QString> m_eventHandlers;
    bool m_selected = false;
    bool m_locked = false;
};
