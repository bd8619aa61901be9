#pragma once

// The item of one control on the native Win32 designer's canvas: a graphics widget that carries
// the control's kind, its names, an instance id that finds it again for undo, its property bag
// (camelCase English keys) and its event-handler table, paints a preview of the Win32 control
// (each kind overrides paintControl) and handles the gestures on one item itself: dragging,
// resizing by its handles, keeping inside its window, cursor feedback, the 10-pixel snap on
// release and the notice of a finished geometry edit, from which the canvas makes an undo step.
//
// The canvas creates, selects, locks and deletes items; Qt's own moving and selecting are off.
// A window stays top-level; controls are children of their window, and their positions are in
// the window's coordinates.
//
// A locked item takes a left press without starting a gesture (so that its double-click still
// reaches it rather than its window), and ignores the moves and the release that follow.
//
// Size and properties: every resize of an item, whoever makes it, leaves "width" and "height"
// equal to the rounded size (without a signal), so a saved design and the live one agree.

#include "buildrecords.h"
#include "zqwincontroltype.h"

#include <QGraphicsWidget>
#include <QMap>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QVariant>
#include <QVariantList>

class ZQWinComponentWidget : public QGraphicsWidget
{
    Q_OBJECT

public:
    // The handle on a point of the item's rectangle.
    enum ResizeHandle {
        NoHandle = 0,
        TopLeft = 1,
        Top = 2,
        TopRight = 3,
        Right = 4,
        BottomRight = 5,
        Bottom = 6,
        BottomLeft = 7,
        Left = 8,
    };

    explicit ZQWinComponentWidget(ZQWinControlType type, QGraphicsItem *parent = nullptr);

    static QString typeDisplayName(ZQWinControlType type) { return zqwinTypeDisplayName(type); }

    ZQWinControlType controlType() const { return m_type; }
    bool isWindow() const { return m_type == ZQWinControlType::Window; }
    QString id() const { return m_id; }
    void setId(const QString &id);
    QString originalName() const { return m_originalName; }
    void setOriginalName(const QString &name) { m_originalName = name; }
    // A UUID without braces (36 characters), made by the constructor.
    QString instanceId() const { return m_instanceId; }
    // Sets exactly `text`; an empty text makes a fresh UUID.
    void setInstanceId(const QString &text);

    const QMap<QString, QVariant> &properties() const { return m_properties; }
    // The value, or an invalid QVariant when the key is absent.
    QVariant getProperty(const QString &name) const { return m_properties.value(name); }
    // Stores the value, repaints when it changed and emits propertyChanged, also when nothing
    // changed. No key is interpreted: "width" does not resize the item.
    void setProperty(const QString &name, const QVariant &value);

    const QMap<QString, QString> &eventHandlers() const { return m_eventHandlers; }
    void setEventHandlers(const QMap<QString, QString> &handlers) { m_eventHandlers = handlers; }

    // The canvas's selection and lock marks (Qt's own selection stays off). They repaint only
    // when they change; deselecting also ends the hover and pressed looks.
    bool isComponentSelected() const { return m_selected; }
    void setComponentSelected(bool selected);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    // The 7 × 7 square of a handle in item coordinates; null for NoHandle and other values.
    QRectF handleRect(int handle) const;
    // The handle under an item-local point of a selected item: a control has all eight, a
    // window only Right, BottomRight and Bottom. NoHandle when unselected or on none.
    ResizeHandle handleAt(const QPointF &pos) const;

    // Keeps the item inside its window (2 pixels in) or, for a window or a control without one,
    // inside the scene's rectangle (2 pixels in): an item reaching past the right or bottom edge
    // is narrowed or flattened down to its minimum size first, then moved back.
    void clampToBounds();

    // Emits eventTriggered when a non-empty handler is bound to the event.
    void triggerEvent(const QString &eventName, const QVariantList &args);

    // The build's record: scene position and size rounded, a copy of the bag with
    // "_zqwin_type", the legacy kind number as its type.
    ZQ::DesignComponent toDesignComponent() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    // The dashed frame and the handles of a selected item.
    void paintSelection(QPainter *painter);
    // A resize handle drawn at `scale` with its top left corner `offset` (under a pixel each way)
    // past the picture's second pixel.
    static QPixmap handlePicture(qreal scale, const QPointF &offset);

signals:
    void eventTriggered(ZQWinComponentWidget *component, QString eventName, QVariantList args);
    void componentSelected(ZQWinComponentWidget *comp);
    void componentMoved(ZQWinComponentWidget *comp);
    void componentResized(ZQWinComponentWidget *comp);
    void propertyChanged(QString name, QVariant value);
    void editEventRequested(ZQWinComponentWidget *comp, QString eventName);
    void geometryEditCommitted(ZQWinComponentWidget *comp, QPointF oldPos, QSizeF oldSize,
                               QPointF newPos, QSizeF newSize);

protected:
    // The control's face over (0, 0, width, height) in item coordinates.
    virtual void paintControl(QPainter *painter);

    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

    // For the kinds' constructors: the bag without the setter's signal.
    QMap<QString, QVariant> &bag() { return m_properties; }

private:
    void paintNameTag(QPainter *painter);
    void resizeStep(const QPointF &scenePos);

    ZQWinControlType m_type;
    QString m_id;
    // The name tag's text as last laid out.
    QStaticText m_tagText;
    QString m_originalName;
    QString m_instanceId;
    QMap<QString, QVariant> m_properties;
    QMap<QString, QString> m_eventHandlers;
    bool m_selected = false;
    bool m_locked = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_lockedPress = false; // a left press on the locked item, until its release
    bool m_dragging = false;
    bool m_resizing = false;
    ResizeHandle m_activeHandle = NoHandle;
    QPointF m_lastScenePos;
    QSizeF m_resizeStartSize {-1, -1};
    QPointF m_resizeStartPos;
    QPointF m_editStartPos;
    QSizeF m_editStartSize {-1, -1};
};
