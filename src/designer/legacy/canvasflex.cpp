// Flex layout of the canvas: windows and horizontal or vertical layout components whose
// "flexLayout" is on arrange their members through the flexbox engine; the overlay shows their
// padding and the layouts' direction.

#include "canvaskeys.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "flexnode.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

const QString keyFlexLayout = QStringLiteral("flexLayout");

bool isFlexContainer(const ComponentWidget *component)
{
    return (component->componentType() == ZQ::Window || CanvasKeys::isFlowLayout(component))
        && component->getProperty(keyFlexLayout).toBool();
}

QRectF sceneRectOf(const ComponentWidget *component)
{
    return QRectF(component->scenePos(), component->size());
}

ZQFlex::Justify justifyOf(const QString &text, int memberCount)
{
    if (text == QStringLiteral("居中"))
        return ZQFlex::Justify::Center;
    if (text == QStringLiteral("末尾"))
        return ZQFlex::Justify::End;
    if (text == QStringLiteral("等分"))
        return memberCount < 2 ? ZQFlex::Justify::Start : ZQFlex::Justify::SpaceBetween;
    if (text == QStringLiteral("环绕"))
        return ZQFlex::Justify::SpaceAround;
    return ZQFlex::Justify::Start;
}

ZQFlex::Align alignOf(const QString &text)
{
    if (text == QStringLiteral("居中"))
        return ZQFlex::Align::Center;
    if (text == QStringLiteral("末尾"))
        return ZQFlex::Align::End;
    if (text == QStringLiteral("拉伸"))
        return ZQFlex::Align::Stretch;
    return ZQFlex::Align::Start;
}

float finiteOrOne(qreal value)
{
    return std::isfinite(value) ? float(qMax<qreal>(value, 1)) : 1.f;
}

// The members of a container, in list order: its child items, the components naming it in
// "_parentLayout", and free components on it that no other container inside it holds.
QList<ComponentWidget *> flexMembers(ComponentWidget *container,
                                     const QList<ComponentWidget *> &list,
                                     const QList<ComponentWidget *> &claimants)
{
    QList<ComponentWidget *> members;
    const QRectF containerRect = sceneRectOf(container);
    const QString id = container->componentId();
    for (ComponentWidget *x : list) {
        if (x == container || x->componentType() == ZQ::Window)
            continue;
        // What already holds this container is never its member: two overlapping layouts would
        // otherwise take each other, and the parent loop hangs every walk up the items.
        if (x->isAncestorOf(container))
            continue;
        if (!x->getProperty(CanvasKeys::parentTabWidget).toString().trimmed().isEmpty())
            continue;
        if (x->parentItem() == container) {
            members.append(x);
            continue;
        }
        const QString parentLayout = x->getProperty(CanvasKeys::parentLayout).toString();
        if (!parentLayout.isEmpty()) {
            if (parentLayout == id)
                members.append(x);
            continue;
        }
        const QRectF rect = sceneRectOf(x);
        if (!rect.intersects(containerRect))
            continue;
        // A layout around this container is never its member (it holds this one instead).
        if (CanvasKeys::isFlowLayout(x) && rect.contains(containerRect))
            continue;
        bool claimed = false;
        for (ComponentWidget *r : claimants) {
            if (r == container || r == x)
                continue;
            // Only a container that is not around this one claims: the window does not take
            // the members of the layouts that stand on it.
            const QRectF other = sceneRectOf(r);
            if (other.contains(rect) && other != containerRect && !other.contains(containerRect)) {
                claimed = true;
                break;
            }
        }
        if (!claimed)
            members.append(x);
    }
    return members;
}

QList<ComponentWidget *> claimantsIn(const QList<ComponentWidget *> &list)
{
    QList<ComponentWidget *> claimants;
    for (ComponentWidget *component : list) {
        if (component->componentType() == ZQ::Window || CanvasKeys::isFlowLayout(component))
            claimants.append(component);
    }
    return claimants;
}

void applyFlexLayout(ComponentWidget *container, const QList<ComponentWidget *> &list,
                     const QList<ComponentWidget *> &claimants, QSet<ComponentWidget *> *visited)
{
    if (!container || !container->getProperty(keyFlexLayout).toBool()
        || visited->contains(container))
        return;
    visited->insert(container);

    const bool row = container->getProperty(QStringLiteral("flexDirection")).toString()
        == QStringLiteral("水平");
    const QString justify = container->getProperty(QStringLiteral("justifyContent")).toString();
    const QString align = container->getProperty(QStringLiteral("alignItems")).toString();
    const bool wrap = container->getProperty(QStringLiteral("flexWrap")).toBool();
    const int padding = qMax(0, container->getProperty(QStringLiteral("flexPadding")).toInt());
    const int gap = qMax(0, container->getProperty(QStringLiteral("flexGap")).toInt());
    const qreal width = container->size().width();
    const qreal height = container->size().height();
    const int title
        = container->componentType() == ZQ::Window ? ComponentWidget::windowCaptionHeight : 0;

    const QList<ComponentWidget *> members = flexMembers(container, list, claimants);
    if (members.isEmpty())
        return;
    for (ComponentWidget *member : members) {
        if (member->parentItem() != container
            && member->getProperty(CanvasKeys::parentLayout).toString()
                == container->componentId()) {
            const QPointF at = member->scenePos();
            member->setParentItem(container);
            member->setPos(container->mapFromScene(at));
        }
    }

    const bool stretch = alignOf(align) == ZQFlex::Align::Stretch;
    ZQFlex::Node root;
    root.setWidth(finiteOrOne(width));
    root.setHeight(finiteOrOne(height - title));
    root.setDirection(row ? ZQFlex::Direction::Row : ZQFlex::Direction::Column);
    root.setJustifyContent(justifyOf(justify, members.size()));
    root.setAlignItems(alignOf(align));
    root.setWrap(wrap);
    for (ZQFlex::Edge edge : {ZQFlex::Left, ZQFlex::Top, ZQFlex::Right, ZQFlex::Bottom})
        root.setPadding(edge, float(padding));
    for (ComponentWidget *member : members) {
        auto node = std::make_unique<ZQFlex::Node>();
        // A stretching container fills its members across: their cross size goes unset.
        if (!(stretch && !row))
            node->setWidth(finiteOrOne(member->size().width()));
        if (!(stretch && row))
            node->setHeight(finiteOrOne(member->size().height()));
        const int grow = member->getProperty(QStringLiteral("flexGrow")).toInt();
        const int shrink = member->getProperty(QStringLiteral("flexShrink")).toInt();
        if (grow >= 1)
            node->setGrow(float(grow));
        if (shrink >= 1)
            node->setShrink(float(shrink));
        const qreal minWidth = member->getProperty(QStringLiteral("flexMinWidth")).toDouble();
        const qreal maxWidth = member->getProperty(QStringLiteral("flexMaxWidth")).toDouble();
        const qreal minHeight = member->getProperty(QStringLiteral("flexMinHeight")).toDouble();
        const qreal maxHeight = member->getProperty(QStringLiteral("flexMaxHeight")).toDouble();
        if (minWidth > 0)
            node->setMinWidth(float(minWidth));
        if (maxWidth > 0)
            node->setMaxWidth(float(maxWidth));
        if (minHeight > 0)
            node->setMinHeight(float(minHeight));
        if (maxHeight > 0)
            node->setMaxHeight(float(maxHeight));
        if (root.childCount() > 0 && gap > 0)
            node->setMargin(row ? ZQFlex::Left : ZQFlex::Top, float(gap));
        root.insertChild(std::move(node), root.childCount());
    }
    root.calculateLayout(finiteOrOne(width), finiteOrOne(height - title));

    for (int i = 0; i < members.size(); ++i) {
        ComponentWidget *member = members.at(i);
        const ZQFlex::Node *node = root.child(std::size_t(i));
        if (member->parentItem() != container)
            member->setParentItem(container);
        member->setPos(node->left(), node->top() + title);
        const QSizeF size(qMax<qreal>(node->width(), 1), qMax<qreal>(node->height(), 1));
        member->resize(size);
        // The properties take whole numbers. The item follows its "x" and "y" (by less than a
        // pixel) but keeps its computed size, so members still fill their container.
        const QPointF scene = member->scenePos();
        member->setProperty(QStringLiteral("x"), int(scene.x()));
        member->setProperty(QStringLiteral("y"), int(scene.y()));
        member->setProperty(QStringLiteral("width"), int(size.width()));
        member->setProperty(QStringLiteral("height"), int(size.height()));
        member->resize(size);
        if (CanvasKeys::isFlowLayout(member))
            applyFlexLayout(member, list, claimants, visited);
    }
}

} // namespace

bool DesignCanvas::isWindowFlexLayout() const
{
    for (const ComponentWidget *component : m_components) {
        if (component->componentType() == ZQ::Window)
            return component->getProperty(keyFlexLayout).toBool();
    }
    return false;
}

void DesignCanvas::relayoutAll()
{
    if (m_relayouting || m_breakingLayout)
        return;
    m_relayouting = true;
    ComponentWidget *window = nullptr;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() == ZQ::Window) {
            window = component;
            break;
        }
    }
    if (window) {
        const QList<ComponentWidget *> list = m_components;
        const QList<ComponentWidget *> claimants = claimantsIn(list);
        // Layouts inside a flex container are laid out by it, after it has sized them; laid
        // out first they would keep the result of their old size.
        QList<ComponentWidget *> containers;
        if (window->getProperty(keyFlexLayout).toBool())
            containers.append(window);
        for (ComponentWidget *component : list) {
            if (inScene(component) && CanvasKeys::isFlowLayout(component)
                && isFlexContainer(component))
                containers.append(component);
        }
        QSet<ComponentWidget *> nested;
        for (ComponentWidget *container : qAsConst(containers)) {
            for (ComponentWidget *member : flexMembers(container, list, claimants))
                nested.insert(member);
        }
        QSet<ComponentWidget *> visited;
        if (window->getProperty(keyFlexLayout).toBool())
            applyFlexLayout(window, list, claimants, &visited);
        for (ComponentWidget *component : qAsConst(containers)) {
            if (component != window && !nested.contains(component))
                applyFlexLayout(component, list, claimants, &visited);
        }
    }
    viewport()->update();
    m_relayouting = false;
}

void DesignCanvas::drawForeground(QPainter *painter, const QRectF &rect)
{
    Q_UNUSED(rect)
    if (!painter)
        return;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!inScene(component))
            continue;
        const bool flex = component->getProperty(keyFlexLayout).toBool();
        const bool layout = CanvasKeys::isFlowLayout(component) && flex;
        const bool window = component->componentType() == ZQ::Window && flex;
        if (!layout && !window)
            continue;
        const QRectF r = component->sceneBoundingRect();
        const int p = component->getProperty(QStringLiteral("flexPadding")).toInt();
        if (p > 0) {
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(100, 149, 237, 30));
            const qreal t = window ? ComponentWidget::windowCaptionHeight : 0;
            painter->drawRect(QRectF(r.left(), r.top() + t, r.width(), p));
            painter->drawRect(QRectF(r.left(), r.bottom() - p, r.width(), p));
            painter->drawRect(QRectF(r.left(), r.top() + t + p, p, r.height() - t - 2 * p));
            painter->drawRect(QRectF(r.right() - p, r.top() + t + p, p, r.height() - t - 2 * p));
            painter->restore();
        }
        if (layout) {
            painter->save();
            painter->setPen(
                QPen(QColor(100, 149, 237, 120), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            const QPointF c = r.center();
            const qreal s = qBound<qreal>(6, qMin(r.width(), r.height()) * 0.15, 20);
            if (component->getProperty(QStringLiteral("flexDirection")).toString()
                == QStringLiteral("水平")) {
                painter->drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
                painter->drawLine(QPointF(c.x() + s, c.y()), QPointF(c.x() + s - 4, c.y() - 4));
                painter->drawLine(QPointF(c.x() + s, c.y()), QPointF(c.x() + s - 4, c.y() + 4));
            } else {
                painter->drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
                painter->drawLine(QPointF(c.x(), c.y() + s), QPointF(c.x() - 4, c.y() + s - 4));
                painter->drawLine(QPointF(c.x(), c.y() + s), QPointF(c.x() + 4, c.y() + s - 4));
            }
            painter->restore();
        }
    }
}
