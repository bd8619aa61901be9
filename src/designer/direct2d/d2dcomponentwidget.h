#pragma once

// One window or control of a Direct2D design: a graphics item that paints its own face
// (paintControl, one override per kind in d2dcomponents.h), keeps its properties in a bag, shows
// eight resize handles while it is selected, and moves or resizes itself under the mouse. The
// canvas (D2DDesignCanvas) owns the items through its scene, sets their identity and selection,
// and learns of presses, steps and finished edits through the signals.
//
// Handles are numbered clockwise from the top-left corner: 1 top-left, 2 top, 3 top-right,
// 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left. Each moves the edges it sits on; a
// top or left edge moves the position and keeps the opposite edge; no side gets shorter than 10.

#include "d2dcontroltype.h"

#include <QGraphicsWidget>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>

class D2DComponentWidget : public QGraphicsWidget
{
    Q_OBJECT

public:
    static constexpr qreal minimumSide = 10;
    static constexpr qreal handleSide = 7;

    explicit D2DComponentWidget(D2DControlType type);

    static QString typeDisplayName(D2DControlType type) { return d2dTypeDisplayName(type); }

    D2DControlType controlType() const { return m_controlType; }
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString instanceKey() const { return m_instanceKey; }
    // An empty key is replaced by a new UUID without braces.
    void setInstanceKey(const QString &key);
    QMap<QString, QVariant> properties() const { return m_properties; }
    void setProperties(const QMap<QString, QVariant> &properties) { m_properties = properties; }
    // The canvas's selection mark (not QGraphicsItem's own selection, which stays unused).
    bool isDesignSelected() const { return m_selected; }
    void setDesignSelected(bool selected) { m_selected = selected; }
    bool isHovered() const { return m_hovered; }

    // Stores the value; propertyChanged and a repaint only when it differs from the old one.
    void setProperty(const QString &name, const QVariant &value);
    // Invalid when the name is absent.
    QVariant getProperty(const QString &name) const;

    // The 7 × 7 square of handle 1-8 in item coordinates; empty for any other number.
    QRectF handleRect(int handle) const;
    // The first handle whose square holds the item-local point, or 0.
    int handleAt(const QPointF &point) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

signals:
    void componentSelected(D2DComponentWidget *comp);
    void componentMoved(D2DComponentWidget *comp);
    void componentResized(D2DComponentWidget *comp);
    void propertyChanged(const QString &name, const QVariant &value);
    void editEventRequested(D2DComponentWidget *comp, const QString &eventName);
    void geometryEditCommitted(D2DComponentWidget *comp, const QPointF &oldPos,
                               const QSizeF &oldSize, const QPointF &newPos, const QSizeF &newSize);

protected:
    // The kind's face; the base paints nothing.
    virtual void paintControl(QPainter *painter);

    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The geometry of the resize under way for a pointer moved by delta since the press.
    void resizeBy(const QPointF &delta);

    const D2DControlType m_controlType;
    QString m_id;
    QString m_name;
    QString m_instanceKey;
    QMap<QString, QVariant> m_properties;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_moving = false;
    bool m_resizing = false;
    int m_resizeHandle = 0;
    QPointF m_pressPos;
    QPointF m_pressScenePos;
    QSizeF m_resizeStartSize {-1, -1};
    QPointF m_resizeStartPos;
    QPointF m_oldPos;
    QSizeF m_oldSize {-1, -1};
};
