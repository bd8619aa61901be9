#include "duilibdesigncanvas.h"

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QVector>

#include <cmath>

namespace {

struct AttributeDefault
{
    const char *name;
    const char16_t *value;
};

// What a new control starts with. The item size applies unconditionally and, for the plain
// controls, also becomes "width" and "height"; every attribute is set only where it is absent
// or empty. A text of nullptr means none.
struct ControlDefaults
{
    QSize itemSize; // invalid: the item keeps its size at creation
    const char16_t *text;
    QVector<AttributeDefault> attributes;
};

const QHash<DuilibControlType, ControlDefaults> &defaultsTable()
{
    using T = DuilibControlType;
    static const QVector<AttributeDefault> layout {{"bkcolor", u"#00000000"}};
    static const QVector<AttributeDefault> edit {
        {"bkcolor", u"#FFFFFFFF"}, {"textcolor", u"#FF000000"}, {"bordercolor", u"#FF969696"}};
    static const QVector<AttributeDefault> checkable {{"textcolor", u"#FFCCCCCC"},
                                                      {"bordercolor", u"#FF969696"}};
    static const QVector<AttributeDefault> label {{"textcolor", u"#FFCCCCCC"}};
    static const QHash<DuilibControlType, ControlDefaults> table {
        {T::VerticalLayout, {QSize(), nullptr, layout}},
        {T::HorizontalLayout, {QSize(), nullptr, layout}},
        {T::TabLayout, {QSize(), nullptr, layout}},
        {T::TileLayout, {QSize(), nullptr, layout}},
        {T::ChildLayout, {QSize(), nullptr, layout}},
        {T::Container,
         {QSize(),
          nullptr,
          {{"bkcolor", u"#00000000"},
           {"bordercolor", u"#FF505050"},
           {"bordersize", u"1"},
           {"inset", u"10,28,10,10"}}}},
        {T::Button,
         {QSize(120, 34),
          u"Button",
          {{"bkcolor", u"#FFF0F0F0"}, {"textcolor", u"#FF000000"}, {"bordercolor", u"#FF969696"}}}},
        {T::Label, {QSize(120, 26), u"Label", label}},
        {T::Text, {QSize(120, 26), u"Text", label}},
        {T::Edit, {QSize(260, 34), nullptr, edit}},
        {T::RichEdit, {QSize(320, 120), nullptr, edit}},
        {T::Progress, {QSize(220, 18), nullptr, {}}},
        {T::Slider, {QSize(220, 22), nullptr, {}}},
        {T::Combo, {QSize(220, 34), nullptr, {}}},
        {T::Option, {QSize(140, 28), u"◯ Option", checkable}},
        {T::CheckBox, {QSize(140, 28), u"☐ CheckBox", checkable}},
        {T::List, {QSize(360, 200), nullptr, {}}},
        {T::TreeView, {QSize(360, 240), nullptr, {}}},
        {T::ScrollBar, {QSize(120, 32), nullptr, {}}},
        {T::Control, {QSize(120, 32), nullptr, {}}},
        {T::ActiveX, {QSize(120, 32), nullptr, {}}},
        {T::GifAnim, {QSize(120, 32), nullptr, {}}},
        {T::DateTime, {QSize(120, 32), nullptr, {}}},
    };
    return table;
}

// The title label every Container holds.
const QVector<AttributeDefault> &groupTitleAttributes()
{
    static const QVector<AttributeDefault> attributes {
        {"name", u"__group_title"}, {"text", u"分组"},  {"textcolor", u"#FFCCCCCC"},
        {"bkcolor", u"#FF2D2D30"},  {"float", u"true"}, {"pos", u"12,0,220,22"},
        {"width", u"208"},          {"height", u"22"},
    };
    return attributes;
}

const QString groupTitleName = QStringLiteral("__group_title");

// "inset": left, top, right, bottom; fewer than four parts mean none.
QMarginsF insetOf(const DuilibComponentWidget *comp)
{
    const QStringList parts
        = comp->attribute(QStringLiteral("inset")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return QMarginsF();
    return QMarginsF(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(),
                     parts.at(2).trimmed().toInt(), parts.at(3).trimmed().toInt());
}

} // namespace

DuilibDesignCanvas::DuilibDesignCanvas(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    m_scene->setSceneRect(0, 0, m_designWidth + 60, m_designHeight + 60);
    setScene(m_scene);
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, true);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // A resize keeps the scene's top-left corner where it is: anchored at the middle (where no
    // pointer is), the view first laid out small opened scrolled down with the title cut.
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    setBackgroundBrush(QColor(30, 30, 30));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

DuilibDesignCanvas::~DuilibDesignCanvas()
{
    // The scene goes with the view; forget the controls before it destroys them.
    m_selection.clear();
    m_all.clear();
    m_root = nullptr;
    m_scene->clear();
}

void DuilibDesignCanvas::setModified()
{
    const bool wasClear = !m_modified;
    m_modified = true;
    if (wasClear)
        emit fileModified();
}

void DuilibDesignCanvas::setDesignSize(int width, int height)
{
    m_designWidth = width;
    m_designHeight = height;
    m_scene->setSceneRect(0, 0, width + 60, height + 60);
}

bool DuilibDesignCanvas::setAttributeIfMissing(DuilibComponentWidget *comp, const QString &name,
                                               const QString &value)
{
    if (!comp->attribute(name).isEmpty())
        return false;
    comp->setAttribute(name, value);
    return true;
}

void DuilibDesignCanvas::applyDefaultAttributes(DuilibComponentWidget *comp)
{
    if (comp->controlType() == DuilibControlType::Window) {
        setAttributeIfMissing(comp, QStringLiteral("size"),
                              QStringLiteral("%1,%2")
                                  .arg(qRound(comp->size().width()))
                                  .arg(qRound(comp->size().height())));
        return;
    }
    const auto found = defaultsTable().constFind(comp->controlType());
    if (found == defaultsTable().constEnd())
        return;
    const ControlDefaults &defaults = found.value();
    if (defaults.itemSize.isValid()) {
        comp->resize(defaults.itemSize);
        setAttributeIfMissing(comp, QStringLiteral("width"),
                              QString::number(defaults.itemSize.width()));
        setAttributeIfMissing(comp, QStringLiteral("height"),
                              QString::number(defaults.itemSize.height()));
    }
    if (defaults.text)
        setAttributeIfMissing(comp, QStringLiteral("text"), QString::fromUtf16(defaults.text));
    for (const AttributeDefault &attribute : defaults.attributes)
        setAttributeIfMissing(comp, QLatin1String(attribute.name),
                              QString::fromUtf16(attribute.value));
}

bool DuilibDesignCanvas::hasGroupTitle(const DuilibComponentWidget *container)
{
    for (const DuilibComponentWidget *child : container->childComponents()) {
        if (child->controlType() == DuilibControlType::Label && child->name() == groupTitleName)
            return true;
    }
    return false;
}

DuilibComponentWidget *DuilibDesignCanvas::makeGroupTitleLabel(DuilibComponentWidget *container)
{
    auto *label = new DuilibComponentWidget(DuilibControlType::Label, container);
    for (const AttributeDefault &attribute : groupTitleAttributes())
        label->setAttribute(QLatin1String(attribute.name), QString::fromUtf16(attribute.value));
    label->resize(208, 22);
    label->setParentItem(container);
    label->setPos(0, 0);
    container->appendChildComponent(label);
    return label;
}

void DuilibDesignCanvas::connectControl(DuilibComponentWidget *comp)
{
    connect(comp, &DuilibComponentWidget::componentSelected, this,
            [this](DuilibComponentWidget *selected) {
                if (!m_announcingSelection)
                    selectComponent(selected,
                                    QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
            });
    connect(comp, &DuilibComponentWidget::componentMoved, this, [this] { setModified(); });
    connect(comp, &DuilibComponentWidget::componentResized, this, [this] { setModified(); });
}

DuilibComponentWidget *DuilibDesignCanvas::createComponent(DuilibControlType type,
                                                           const QPointF &scenePoint,
                                                           DuilibComponentWidget *parent)
{
    auto *comp = new DuilibComponentWidget(type, nullptr);
    applyDefaultAttributes(comp);
    DuilibComponentWidget *owner = parent ? parent : m_root;
    if (owner) {
        comp->setParentItem(owner);
        comp->setParentComponent(owner);
        owner->appendChildComponent(comp);
        comp->setPos(owner->mapFromScene(scenePoint));
    } else {
        m_scene->addItem(comp);
        comp->setPos(scenePoint);
    }
    m_all.append(comp);
    if (type == DuilibControlType::Container && !hasGroupTitle(comp))
        m_all.append(makeGroupTitleLabel(comp));
    connectControl(comp);
    setModified();
    return comp;
}

DuilibComponentWidget *DuilibDesignCanvas::addControlAt(DuilibControlType type,
                                                        const QPointF &scenePoint)
{
    DuilibComponentWidget *hit = componentAt(scenePoint);
    DuilibComponentWidget *parent = m_root;
    if (hit) {
        if (isDuilibContainerType(hit->controlType()))
            parent = hit;
        else if (hit->parentComponent()
                 && isDuilibContainerType(hit->parentComponent()->controlType()))
            parent = hit->parentComponent();
    }
    DuilibComponentWidget *comp = createComponent(type, scenePoint, parent);
    clearSelection();
    selectComponent(comp, false);
    if (parent && isDuilibContainerType(parent->controlType()))
        layoutChildren(parent);
    return comp;
}

DuilibComponentWidget *DuilibDesignCanvas::componentAt(const QPointF &scenePoint) const
{
    const QList<QGraphicsItem *> items
        = m_scene->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        auto *comp = qobject_cast<DuilibComponentWidget *>(item->toGraphicsObject());
        if (comp && comp != m_root)
            return comp;
    }
    return nullptr;
}

void DuilibDesignCanvas::selectComponent(DuilibComponentWidget *comp, bool add)
{
    if (!add) {
        for (DuilibComponentWidget *selected : qAsConst(m_selection))
            selected->setComponentSelected(false);
        m_selection.clear();
    }
    if (comp && !m_selection.contains(comp))
        addToSelection(comp);
    emit selectionChanged();
    emit componentSelected(comp);
}

void DuilibDesignCanvas::addToSelection(DuilibComponentWidget *comp)
{
    if (!comp->isComponentSelected()) {
        comp->setComponentSelected(true);
        announceSelected(comp);
    }
    if (!m_selection.contains(comp))
        m_selection.append(comp);
}

void DuilibDesignCanvas::announceSelected(DuilibComponentWidget *comp)
{
    // The control's own signal, for its other listeners. The canvas's connection would select
    // it again with the keyboard's Ctrl state, which collapses a selection made by code (the
    // component tree adds without Ctrl), so it stands aside meanwhile.
    const bool wasAnnouncing = m_announcingSelection;
    m_announcingSelection = true;
    emit comp->componentSelected(comp);
    m_announcingSelection = wasAnnouncing;
}

void DuilibDesignCanvas::closeDesign()
{
    clearSelection();
    m_all.clear();
    m_root = nullptr;
    m_scene->clear();
    m_currentFilePath.clear();
    m_lastError.clear();
    m_modified = false;
}

void DuilibDesignCanvas::clearSelection()
{
    for (DuilibComponentWidget *selected : qAsConst(m_selection))
        selected->setComponentSelected(false);
    m_selection.clear();
    emit selectionChanged();
}

void DuilibDesignCanvas::deleteComponent(DuilibComponentWidget *comp)
{
    if (!comp || comp == m_root)
        return;
    const QList<DuilibComponentWidget *> children = comp->childComponents();
    for (DuilibComponentWidget *child : children)
        deleteComponent(child);
    if (DuilibComponentWidget *parent = comp->parentComponent())
        parent->removeChildComponent(comp);
    comp->setParentComponent(nullptr);
    m_all.removeAll(comp);
    m_selection.removeAll(comp);
    delete comp;
    setModified();
}

void DuilibDesignCanvas::deleteSelectedComponents()
{
    QList<QPointer<DuilibComponentWidget>> taken;
    for (DuilibComponentWidget *selected : qAsConst(m_selection))
        taken.append(selected);
    m_selection.clear();
    for (const QPointer<DuilibComponentWidget> &comp : qAsConst(taken)) {
        if (!comp)
            continue; // destroyed with an ancestor taken earlier
        if (comp == m_root)
            comp->setComponentSelected(false); // stays, and leaves the selection
        else
            deleteComponent(comp);
    }
    emit selectionChanged();
}

void DuilibDesignCanvas::deleteComponentFromMenu(DuilibComponentWidget *comp)
{
    if (!comp || comp == m_root || comp->isLocked())
        return;
    const int selectedBefore = m_selection.size();
    deleteComponent(comp);
    if (m_selection.size() != selectedBefore)
        emit selectionChanged();
}

bool DuilibDesignCanvas::isVisibleByAttribute(const DuilibComponentWidget *comp)
{
    return comp->attribute(QStringLiteral("visible")) != QLatin1String("false");
}

void DuilibDesignCanvas::layoutChildren(DuilibComponentWidget *container)
{
    if (!container)
        return;
    const DuilibControlType type = container->controlType();
    bool vertical = true;
    if (type == DuilibControlType::HorizontalLayout)
        vertical = false;
    else if (type != DuilibControlType::Window && type != DuilibControlType::VerticalLayout)
        return;
    const QList<DuilibComponentWidget *> &children = container->childComponents();
    if (children.isEmpty())
        return;

    const QMarginsF inset = insetOf(container);
    const QSizeF size = container->size();
    const qreal contentWidth = size.width() - inset.left() - inset.right();
    const qreal contentHeight = size.height() - inset.top() - inset.bottom();

    qreal fixedSum = 0;
    int flexible = 0;
    for (DuilibComponentWidget *child : children) {
        if (!isVisibleByAttribute(child)) {
            child->resize(0, 0);
            child->hide();
            continue;
        }
        child->show();
        const int fixed = vertical ? child->fixedHeight() : child->fixedWidth();
        if (fixed > 0)
            fixedSum += fixed;
        else
            ++flexible;
    }
    qreal flexibleExtent = 0;
    if (flexible > 0)
        flexibleExtent
            = qMax<qreal>(30, ((vertical ? contentHeight : contentWidth) - fixedSum) / flexible);

    qreal offset = vertical ? inset.top() : inset.left();
    for (DuilibComponentWidget *child : children) {
        if (!isVisibleByAttribute(child))
            continue;
        const int fixedW = child->fixedWidth();
        const int fixedH = child->fixedHeight();
        if (vertical) {
            const qreal h = fixedH > 0 ? fixedH : flexibleExtent;
            const qreal w = fixedW > 0 ? fixedW : contentWidth;
            child->setPos(inset.left(), offset);
            child->resize(w, h);
            offset += h;
        } else {
            const qreal w = fixedW > 0 ? fixedW : flexibleExtent;
            const qreal h = fixedH > 0 ? fixedH : contentHeight;
            child->setPos(offset, inset.top());
            child->resize(w, h);
            offset += w;
        }
    }
}

void DuilibDesignCanvas::relayoutAll(DuilibComponentWidget *comp)
{
    forEachDuilibComponent(comp, [this](DuilibComponentWidget *current) {
        if (isDuilibContainerType(current->controlType()) && !current->childComponents().isEmpty())
            layoutChildren(current);
    });
}

void DuilibDesignCanvas::onRootResized(DuilibComponentWidget *comp)
{
    if (comp && comp == m_root) {
        const int w = qRound(comp->size().width());
        const int h = qRound(comp->size().height());
        if (w > 0 && h > 0) {
            setDesignSize(w, h);
            comp->setAttribute(QStringLiteral("size"), QStringLiteral("%1,%2").arg(w).arg(h));
            relayoutAll(comp);
        }
    }
    setModified();
}

void DuilibDesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(30, 30, 30));
    if (m_gridSize <= 0)
        return;
    const QRectF design(0, 0, m_designWidth, m_designHeight);
    painter->fillRect(design, QColor(45, 45, 48));
    // Only the dots in the exposed part: a small update repaints a few of them.
    const QRectF exposed = rect.intersected(design.adjusted(0, 0, 1, 1));
    if (!exposed.isEmpty()) {
        const int step = m_gridSize;
        const int x0 = qMax(0, int(std::ceil(exposed.left() / step)) * step);
        const int y0 = qMax(0, int(std::ceil(exposed.top() / step)) * step);
        const int x1 = qMin(m_designWidth, int(std::floor(exposed.right())));
        const int y1 = qMin(m_designHeight, int(std::floor(exposed.bottom())));
        QVector<QPoint> dots;
        if (x1 >= x0 && y1 >= y0)
            dots.reserve(((x1 - x0) / step + 1) * ((y1 - y0) / step + 1));
        for (int y = y0; y <= y1; y += step) {
            for (int x = x0; x <= x1; x += step)
                dots.append(QPoint(x, y));
        }
        painter->setPen(QPen(QColor(60, 60, 65), 1));
        painter->drawPoints(dots.constData(), dots.size());
    }
    painter->setPen(QPen(QColor(80, 80, 85), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(design);
}
