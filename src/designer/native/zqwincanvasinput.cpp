// The native canvas's input: the mouse (selection, rubber band, panning, the right-click menu),
// the keys, Ctrl+wheel zoom and drops from the palette; and its painting (the dot grid and the
// rubber band).

#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwintoolbox.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double zoomStep = 1.15;
constexpr double zoomMin = 0.1;
constexpr double zoomMax = 5.0;

const QColor backgroundColor(30, 30, 30);
const QColor gridDotColor(42, 42, 42);
const QColor gridLineColor(48, 48, 48);
const QColor rubberBandColor(0, 122, 204);

// The display names a drop accepts, with their kinds ("窗口" is not among them).
ZQWinControlType kindOfDisplayName(const QString &name, bool *found)
{
    static const ZQWinControlType dropKinds[] = {
        ZQWinControlType::Button,     ZQWinControlType::Label,    ZQWinControlType::TextBox,
        ZQWinControlType::TextArea,   ZQWinControlType::CheckBox, ZQWinControlType::RadioButton,
        ZQWinControlType::ComboBox,   ZQWinControlType::GroupBox, ZQWinControlType::TableView,
        ZQWinControlType::PictureBox,
    };
    for (const ZQWinControlType kind : dropKinds) {
        if (zqwinTypeDisplayName(kind) == name) {
            *found = true;
            return kind;
        }
    }
    *found = false;
    return ZQWinControlType::Window;
}

bool holdsPaletteData(const QMimeData *data)
{
    return data
        && (data->hasFormat(QLatin1String(zqwinComponentMimeType))
            || data->hasFormat(QLatin1String(zqwinComponentNameMimeType)));
}

double floorTo(double value, double step)
{
    return std::floor(value / step) * step;
}

} // namespace

ZQWinControlType ZQWinDesignCanvas::dropType(const QMimeData *data, bool *usable)
{
    *usable = false;
    bool ok = false;
    const int type
        = QString::fromLatin1(data->data(QLatin1String(zqwinComponentMimeType))).toInt(&ok, 10);
    if (data->hasFormat(QLatin1String(zqwinComponentMimeType)) && ok && type != 11) {
        *usable = type >= 1 && type <= int(ZQWinControlType::PictureBox);
        return ZQWinControlType(type);
    }
    const QString name
        = QString::fromUtf8(data->data(QLatin1String(zqwinComponentNameMimeType))).trimmed();
    return kindOfDisplayName(name, usable);
}

void ZQWinDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPointF scenePoint = mapToScene(event->pos());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->button()) {
    case Qt::LeftButton: {
        if (!m_mainWindow || !m_mainWindow->sceneBoundingRect().contains(scenePoint)) {
            m_rubberBandActive = true;
            m_rubberBandOrigin = m_rubberBandCurrent = event->pos();
            m_rubberBandAdditive = ctrl;
            if (!ctrl)
                clearSelection();
            viewport()->update();
            event->accept();
            return;
        }
        ZQWinComponentWidget *target = itemAt(scenePoint, false);
        selectComponent(target ? target : m_mainWindow, ctrl);
        QGraphicsView::mousePressEvent(event);
        event->accept();
        return;
    }
    case Qt::MiddleButton:
        m_panning = true;
        m_panLastPos = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    case Qt::RightButton: {
        ZQWinComponentWidget *comp = componentAt(scenePoint);
        if (comp) {
            if (!(comp->isComponentSelected() && m_selection.contains(comp)
                  && m_selection.size() > 1))
                selectComponent(comp, false);
            showContextMenu(comp, event->globalPos());
        }
        event->accept();
        return;
    }
    default:
        QGraphicsView::mousePressEvent(event);
    }
}

void ZQWinDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_rubberBandActive) {
        m_rubberBandCurrent = event->pos();
        viewport()->update();
        event->accept();
        return;
    }
    if (m_panning) {
        const QPoint delta = m_panLastPos - event->pos();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + delta.y());
        m_panLastPos = event->pos();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void ZQWinDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_rubberBandActive) {
        finishRubberBand(event->pos());
        m_rubberBandActive = false;
        viewport()->update();
        event->accept();
        return;
    }
    if (m_panning) {
        m_panning = false;
        viewport()->setCursor(Qt::ArrowCursor);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void ZQWinDesignCanvas::finishRubberBand(const QPoint &releasePos)
{
    // Both corner pixels count: a pointer that moved 3 pixels spans a band 4 pixels wide.
    const QRect band = QRect(m_rubberBandOrigin, releasePos).normalized();
    if (band.width() < 4 && band.height() < 4) {
        emit selectionChanged();
        return;
    }
    const QRectF sceneBand = mapToScene(band).boundingRect();
    if (!m_rubberBandAdditive)
        clearSelection();
    for (ZQWinComponentWidget *comp : qAsConst(m_components)) {
        if (!comp || comp->isWindow() || !comp->sceneBoundingRect().intersects(sceneBand))
            continue;
        if (!comp->isComponentSelected()) {
            comp->setComponentSelected(true);
            emit comp->componentSelected(comp);
        }
        if (!m_selection.contains(comp))
            m_selection.append(comp);
    }
    emit selectionChanged();
    if (!m_selection.isEmpty()) {
        emit componentSelected(m_selection.first());
        setFocus(Qt::MouseFocusReason);
    }
}

void ZQWinDesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    m_zoom *= event->angleDelta().y() > 0 ? zoomStep : 1.0 / zoomStep;
    m_zoom = qBound(zoomMin, m_zoom, zoomMax);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    event->accept();
}

void ZQWinDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 5 : 1;
    const int key = event->key();
    if (ctrl && key == Qt::Key_A) {
        // Every control announced as it joins, the finished selection once: whoever follows the
        // selection (the main window's property panel and component tree) would otherwise be
        // rebuilt once per control.
        clearSelection();
        for (ZQWinComponentWidget *comp : m_components) {
            if (comp && !comp->isWindow())
                addToSelection(comp);
        }
        emit selectionChanged();
    } else if (ctrl && key == Qt::Key_S) {
        saveToCurrentFile();
    } else if (ctrl && key == Qt::Key_Z && m_undoStack->canUndo()) {
        m_undoStack->undo();
    } else if (ctrl && key == Qt::Key_Y && m_undoStack->canRedo()) {
        m_undoStack->redo();
    } else if (key == Qt::Key_Escape) {
        clearSelection();
    } else if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        deleteSelectedComponents();
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
                || key == Qt::Key_Down)
               && !m_selection.isEmpty()) {
        const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        nudge(dx, dy);
    } else {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ZQWinDesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (holdsPaletteData(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZQWinDesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (holdsPaletteData(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZQWinDesignCanvas::dropEvent(QDropEvent *event)
{
    if (!holdsPaletteData(event->mimeData())) {
        event->ignore();
        return;
    }
    bool usable = false;
    const ZQWinControlType type = dropType(event->mimeData(), &usable);
    if (!usable) {
        event->ignore();
        return;
    }
    const QPointF at = snapped(mapToScene(event->pos()));
    if (ZQWinComponentWidget *comp = addComponent(type, at, false))
        selectComponent(comp, false);
    event->acceptProposedAction();
}

void ZQWinDesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, backgroundColor);
    if (m_gridSize <= 0)
        return;
    const double grid = m_gridSize;
    // Every dot in one call: the view repaints all of its area on every move of a drag.
    QVector<QPointF> dots;
    const double left = floorTo(rect.left(), grid), top = floorTo(rect.top(), grid);
    dots.reserve(int((rect.width() / grid + 2) * (rect.height() / grid + 2)));
    for (double y = top; y <= rect.bottom(); y += grid) {
        for (double x = left; x <= rect.right(); x += grid)
            dots.append(QPointF(x, y));
    }
    QPen dotPen(gridDotColor, 1);
    dotPen.setCosmetic(true);
    painter->setPen(dotPen);
    painter->drawPoints(dots.constData(), dots.size());

    const double major = 5 * grid;
    QVector<QLineF> lines;
    for (double x = floorTo(rect.left(), major); x <= rect.right(); x += major)
        lines.append(QLineF(x, rect.top(), x, rect.bottom()));
    for (double y = floorTo(rect.top(), major); y <= rect.bottom(); y += major)
        lines.append(QLineF(rect.left(), y, rect.right(), y));
    QPen linePen(gridLineColor, 1);
    linePen.setCosmetic(true);
    painter->setPen(linePen);
    painter->drawLines(lines);
}

void ZQWinDesignCanvas::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    if (!m_rubberBandActive)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(rubberBandColor, 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(
        QColor(rubberBandColor.red(), rubberBandColor.green(), rubberBandColor.blue(), 40));
    painter.drawRect(QRect(m_rubberBandOrigin, m_rubberBandCurrent).normalized());
}
