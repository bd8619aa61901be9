#pragma once

// One element of a Duilib window design on the canvas: the window, a layout, a container or a
// control. It carries the element's tag, its XML attributes as strings, the link to its
// enclosing element and its child elements in document order. It paints a preview of the
// element from a few attributes, shows the selection frame with eight resize handles, moves and
// resizes itself under the mouse and toggles check boxes and option buttons when clicked.
//
// The item never interprets layout attributes such as "pos": the canvas creates, nests, selects,
// locks, lays out and deletes items and keeps parentComponent and childComponents in step with
// the graphics parenthood. The item writes only "selected", "width", "height" and "size".

#include "duilibcontroltype.h"

#include <QColor>
#include <QGraphicsWidget>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QString>

class QMenu;

class DuilibComponentWidget : public QGraphicsWidget
{
    Q_OBJECT

public:
    // No graphics parent: the canvas gives the item one, so that its position is relative to the
    // enclosing element.
    DuilibComponentWidget(DuilibControlType type, DuilibComponentWidget *parentComponent);
    // Leaves its parent's list and detaches its children from itself, so that children destroyed
    // afterwards (the graphics framework deletes them after this body) never reach it.
    ~DuilibComponentWidget() override;

    // The size an item of the kind is made with.
    static QSizeF creationSize(DuilibControlType type);

    DuilibControlType controlType() const { return m_type; }
    const QMap<QString, QString> &attributes() const { return m_attributes; }
    DuilibComponentWidget *parentComponent() const { return m_parentComponent; }
    const QList<DuilibComponentWidget *> &childComponents() const { return m_children; }

    // The canvas's bookkeeping of the element tree (no repaint, no signal).
    void setParentComponent(DuilibComponentWidget *parent) { m_parentComponent = parent; }
    void appendChildComponent(DuilibComponentWidget *child); // unless already listed
    void removeChildComponent(DuilibComponentWidget *child); // every occurrence
    // Replaces the whole map, as the loader reads an element (no repaint, no signal).
    void setAttributeMap(const QMap<QString, QString> &attributes) { m_attributes = attributes; }

    // The canvas's selection mark (the graphics framework's selection is not used) and lock; a
    // locked item ignores presses, which then reach the item below.
    bool isComponentSelected() const { return m_selected; }
    void setComponentSelected(bool selected); // repaints on change
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);

    static DuilibControlType typeFromName(const QString &tag) { return duilibTypeFromName(tag); }
    static QString typeName(DuilibControlType type) { return duilibTypeName(type); }
    // "#", then "0x" in any case, both optional, then AARRGGBB or RRGGBB (opaque); any other
    // text gives an invalid colour, which the painters take as "not set".
    static QColor parseColor(const QString &text);

    QString attribute(const QString &name) const { return m_attributes.value(name); }
    // Stores the value (also an unchanged one), repaints, then emits attributeChanged.
    void setAttribute(const QString &name, const QString &value);
    // Removes the attribute and repaints; no attributeChanged.
    void removeAttribute(const QString &name);
    QString name() const { return attribute(QStringLiteral("name")); }
    QString text() const { return attribute(QStringLiteral("text")); }
    // "width" / "height" as a decimal integer; -1 when absent, empty or not a number.
    int fixedWidth() const;
    int fixedHeight() const;
    // "1", "true", "yes" or "on", ignoring case and surrounding blanks.
    bool boolAttribute(const QString &name) const;
    void setBoolAttribute(const QString &name, bool value);
    // Any of "selected", "checked", "check" and "value" is on.
    bool isChecked() const;
    // "buttonstyle" in lower case; else "titlebar" for the four title-bar button names.
    QString buttonStyle() const;
    // The click on a check box or an option button: a check box flips "selected" (its state
    // read from "selected" or "checked"); an option sets it and clears it on the sibling
    // options of its group (all sibling options when it has none).
    void toggleCheckState();

    QRectF boundingRect() const override;
    // The 6 x 6 square of handle 1 (top-left) to 8 (left-centre), clockwise; null otherwise.
    QRectF handleRect(int handle) const;
    // The handle whose square grown by 2 on every side holds the point; 0 when none or when the
    // item is not selected.
    int handleAt(const QPointF &point) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    // The caption the item's painter draws: "text", then "name" for buttons, labels and edits,
    // then the kind's word; empty for kinds that draw no caption.
    QString captionFor() const;

    // The item's context menu: "删除" (through the canvas; disabled on the root and on locked
    // items) and "复制名称: <name>" (to the clipboard). The caller owns the menu.
    QMenu *createContextMenu(QWidget *parent = nullptr);

    static QPainterPath roundedRectPath(const QRectF &rect, qreal radius);

signals:
    void componentSelected(DuilibComponentWidget *comp);
    void componentMoved(DuilibComponentWidget *comp);
    void componentResized(DuilibComponentWidget *comp);
    void attributeChanged(DuilibComponentWidget *comp, const QString &name, const QString &value);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int integerAttribute(const QString &name) const;
    void deleteThroughCanvas();

    // Previews by kind (duilibpainting.cpp).
    void paintWindow(QPainter *painter);
    void paintContainer(QPainter *painter);
    void paintButton(QPainter *painter);
    void paintLabel(QPainter *painter);
    void paintEdit(QPainter *painter);
    void paintProgress(QPainter *painter);
    void paintSlider(QPainter *painter);
    void paintCombo(QPainter *painter);
    void paintOption(QPainter *painter);
    void paintCheckBox(QPainter *painter);
    void paintList(QPainter *painter);
    void paintGeneric(QPainter *painter);
    void paintCheckCaption(QPainter *painter, qreal boxRight);
    void paintSelection(QPainter *painter);

    const DuilibControlType m_type;
    QMap<QString, QString> m_attributes;
    DuilibComponentWidget *m_parentComponent = nullptr;
    QList<DuilibComponentWidget *> m_children;
    bool m_selected = false;
    bool m_locked = false;
    bool m_dragging = false;
    bool m_resizing = false;
    int m_resizeHandle = 0;
    QPointF m_pressPos; // in the parent's coordinates
    QPointF m_pressScenePos;
    QSizeF m_pressSize {-1, -1};
};
