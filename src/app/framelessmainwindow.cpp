/*
 * Builds the frameless shell and keeps its geometry, state flags and cursor in step with the
 * events Qt sends. The title bar's signals end in slots that change the window state; changeEvent
 * then records the result in windowMaximised, which the maximise toggle and the resize bands read.
 * Mouse events on the native window pass through eventFilter to handleFrameMouse, which either
 * consumes them for a resize or lets them go on to the child widgets. The filter can be installed
 * only in showEvent, because the native window handle has to exist first.
 */
#include "framelessmainwindow.h"

#include "appicon.h"
#include "customtitlebar.h"
#include "shellgeometry.h"
#include "skindialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

Qt::CursorShape edgeCursorShape(Qt::Edges edges)
{
    // An edge of each direction together makes a corner; one direction alone gets the straight
    // arrow.
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Qt::TopEdge has the value 1, so its masked flag compares directly with a bool, while the
        // left flag must be converted first. Top and left gives 1 == 1 and bottom and right gives
        // 0 == 0, both the falling diagonal; top and right gives 1 == 0, the rising one.
        const bool falling = (edges & Qt::TopEdge) == bool(edges & Qt::LeftEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

FramelessMainWindow::FramelessMainWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(45, 45, 48));
    setPalette(pal);

    shellLayout = new QVBoxLayout(this);
    shellLayout->setContentsMargins(1, 1, 1, 1);
    shellLayout->setSpacing(0);

    titleBar = new CustomTitleBar(this);
    QString title = QGuiApplication::applicationDisplayName().trimmed();
    if (title.isEmpty())
        title = QCoreApplication::applicationName().trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Z++ Zelqora 全中文可视化开发环境");
    setWindowTitle(title);
    // The label is set by hand because the connection below is made after setWindowTitle and so
    // misses this first change; later titles arrive through the signal.
    titleBar->titleLabelWidget()->setText(title);
    connect(this, &QWidget::windowTitleChanged, titleBar->titleLabelWidget(), &QLabel::setText);

    const QIcon icon = ZQ::applicationIcon();
    QPixmap pixmap = icon.pixmap(32, 32, QIcon::Normal, QIcon::Off);
    // Without a usable icon a plain blue square stands in, so the label is not left empty.
    if (pixmap.isNull()) {
        pixmap = QPixmap(20, 20);
        pixmap.fill(QColor(74, 144, 217));
    }
    titleBar->iconLabelWidget()->setPixmap(
        pixmap.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setWindowIcon(icon);
    shellLayout->addWidget(titleBar, 0);

    connect(titleBar, &CustomTitleBar::minimizeClicked, this,
            &FramelessMainWindow::onMinimizeClicked);
    connect(titleBar, &CustomTitleBar::maximizeClicked, this,
            &FramelessMainWindow::onMaximizeClicked);
    connect(titleBar, &CustomTitleBar::closeClicked, this, &FramelessMainWindow::onCloseClicked);
    connect(titleBar, &CustomTitleBar::skinButtonClicked, this,
            &FramelessMainWindow::onSkinButtonClicked);
    connect(titleBar, &CustomTitleBar::doubleClicked, this,
            &FramelessMainWindow::onTitleBarDoubleClicked);

    resize(1400, 900);
    setMinimumSize(800, 600);
    fitToScreen(false);
}

FramelessMainWindow::~FramelessMainWindow()
{
    // The override cursor belongs to the application, not to this widget, so one left behind would
    // stay over every other window.
    if (edgeCursorShown)
        QGuiApplication::restoreOverrideCursor();
}

void FramelessMainWindow::setContentWidget(QWidget *content)
{
    if (!content || content == mainWindow)
        return;
    if (content->parentWidget() != this)
        content->setParent(this);
    // A QMainWindow is a window of its own until told otherwise, even with a parent.
    content->setWindowFlags(Qt::Widget);
    // Changing the window flags hides a widget, hence the explicit show() at the end. The stretch
    // of 1 against the title bar's 0 gives the content the spare height.
    mainWindow = content;
    shellLayout->addWidget(content, 1);
    content->show();
}

void FramelessMainWindow::onMinimizeClicked()
{
    showMinimized();
}

void FramelessMainWindow::onMaximizeClicked()
{
    // The flag comes from changeEvent, so the toggle is also right after the window manager or a
    // program call has changed the state.
    if (windowMaximised)
        showNormal();
    else
        showMaximized();
}

void FramelessMainWindow::onCloseClicked()
{
    // close() leads to closeEvent, where the content can still refuse.
    close();
}

void FramelessMainWindow::onTitleBarDoubleClicked()
{
    onMaximizeClicked();
}

void FramelessMainWindow::onSkinChanged()
{
    applySkin(SkinManager::instance()->currentSkin());
}

void FramelessMainWindow::applySkin(const SkinConfig &skin)
{
    // A type other than 0, 1 or 2 leaves the background as it was, but the opacity below is
    // applied for all of them, limited to 0..100: a stored 130 becomes 100.
    if (skin.type == 0)
        titleBar->setBackgroundColor(skin.color);
    else if (skin.type == 1)
        titleBar->setGradientColors(skin.gradientStart, skin.gradientEnd, skin.horizontalGradient);
    else if (skin.type == 2)
        titleBar->setBackgroundImage(skin.imagePath);
    titleBar->setBackgroundOpacity(qBound(0, skin.opacity, 100));
}

void FramelessMainWindow::onSkinButtonClicked()
{
    // Each preview goes straight to applySkin while exec() runs its own event loop, so the title
    // bar changes behind the open dialog.
    SkinDialog dialog(this);
    connect(&dialog, &SkinDialog::skinPreview, this, &FramelessMainWindow::applySkin);
    // On acceptance the manager stored the skin and its skinChanged applied it; any other end
    // puts the stored skin back, undoing every preview.
    if (dialog.exec() != QDialog::Accepted)
        onSkinChanged();
}

void FramelessMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(80, 80, 80));
    // A one-pixel outline reaches one pixel past the width and height it is given, so at 1400 by
    // 900 the rectangle must be 1399 by 899 to keep its right and bottom lines inside the window.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void FramelessMainWindow::closeEvent(QCloseEvent *event)
{
    if (!mainWindow) {
        event->accept();
        return;
    }
    // The content gets a close event of its own and its answer is copied to the outer one. Calling
    // close() on it instead would also hide it as soon as it agreed.
    QCloseEvent inner;
    QCoreApplication::sendEvent(mainWindow, &inner);
    if (inner.isAccepted())
        event->accept();
    else
        event->ignore();
}

void FramelessMainWindow::setVisible(bool visible)
{
    // The first show's fit happens here, before the window is mapped; the one in showEvent then
    // finds nothing to change. A move made while the window was being mapped reached the X
    // server, but under a reparenting window manager (openbox) Qt kept the frame-relative
    // position (0, 0), so every menu and list opened at the screen's corner instead of at its
    // button.
    if (visible && firstShow && !isVisible()
        && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        fitToScreen(!geometryRestored);
    QWidget::setVisible(visible);
}

void FramelessMainWindow::showEvent(QShowEvent *event)
{
    if (!dwmFrameApplied) {
        // On Windows the frame is given to the window manager here; on this system the window
        // has no frame at all, and the resize bands are watched on the native window instead.
        dwmFrameApplied = true;
        if (QWindow *handle = windowHandle())
            handle->installEventFilter(this);
    }
    QWidget::showEvent(event);
    // Returning here keeps firstShow set, so a window first shown maximised is still centred at
    // its next show in the normal state, unless a geometry was restored.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    fitToScreen(firstShow && !geometryRestored);
    firstShow = false;
}

void FramelessMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        windowMaximised = windowState() & Qt::WindowMaximized;
        titleBar->setMaximizedState(windowMaximised);
        // The margin is the room for the border that paintEvent draws; a maximised window gives it
        // to its children, which then cover the border.
        const int margin = windowMaximised ? 0 : 1;
        shellLayout->setContentsMargins(margin, margin, margin, margin);
        // The pointer may still rest on a band when the window is maximised, so the resize cursor
        // is taken back at once.
        if (windowMaximised)
            showEdgeCursor({});
    }
    QWidget::changeEvent(event);
}

void FramelessMainWindow::fitToScreen(bool forceCentre)
{
    if (windowState() & Qt::WindowMaximized)
        return;
    // The choice falls from the widget's own screen to the one under the pointer, then the one
    // under the window's centre, then the primary one. With no screen at all the geometry stays as
    // it is.
    QScreen *target = screen();
    if (!target)
        target = QGuiApplication::screenAt(QCursor::pos());
    if (!target)
        target = QGuiApplication::screenAt(geometry().center());
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;
    const ZQ::FittedGeometry fitted
        = ZQ::fittedWindowGeometry(geometry(), target->availableGeometry(), forceCentre);
    // The minimum goes first, because setGeometry enlarges a size below the minimum in force and
    // would undo a fit smaller than the old one.
    setMinimumSize(fitted.minimumSize);
    setGeometry(fitted.geometry);
}

bool FramelessMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && handleFrameMouse(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void FramelessMainWindow::showEdgeCursor(Qt::Edges edges)
{
    // An override cursor, because the children under the bands (the title bar's buttons, the
    // content's widgets) set cursors of their own as the pointer enters them.
    if (edges) {
        const QCursor cursor(edgeCursorShape(edges));
        // setOverrideCursor pushes onto a stack and changeOverrideCursor replaces its top. The
        // flag keeps this window at one entry, so a single restore is enough however many edges
        // the pointer crossed.
        if (edgeCursorShown) {
            QGuiApplication::changeOverrideCursor(cursor);
        } else {
            QGuiApplication::setOverrideCursor(cursor);
            edgeCursorShown = true;
        }
    } else if (edgeCursorShown) {
        QGuiApplication::restoreOverrideCursor();
        edgeCursorShown = false;
    }
}

bool FramelessMainWindow::handleFrameMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (resizingEdges) {
            // The offset is taken from the press and applied to the starting geometry, not to the
            // last one, so limiting a move loses nothing when the pointer comes back.
            const QPoint delta = mouse->globalPos() - resizePressGlobal;
            QRect r = resizeStartGeometry;
            // The moving edge stops where the minimum size is reached and the opposite edge stays
            // put. With left 100, width 1000 and minimum 800, right() is 1099 and the left edge
            // may go to 1099 + 1 - 800 = 300; a move of 250 asks for 350 and gets 300.
            const QSize minimum = minimumSize();
            if (resizingEdges & Qt::LeftEdge)
                r.setLeft(std::min(r.left() + delta.x(), r.right() + 1 - minimum.width()));
            if (resizingEdges & Qt::RightEdge)
                r.setRight(std::max(r.right() + delta.x(), r.left() + minimum.width() - 1));
            if (resizingEdges & Qt::TopEdge)
                r.setTop(std::min(r.top() + delta.y(), r.bottom() + 1 - minimum.height()));
            if (resizingEdges & Qt::BottomEdge)
                r.setBottom(std::max(r.bottom() + delta.y(), r.top() + minimum.height() - 1));
            setGeometry(r);
            return true;
        }
        if (mouse->buttons() != Qt::NoButton)
            return false; // a drag that began elsewhere keeps its cursor
        // No edges under the pointer clears the cursor. The move itself still goes on to the child
        // widget.
        showEdgeCursor(ZQ::frameEdgesAt(mouse->pos(), size(), windowMaximised));
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Qt::Edges edges = ZQ::frameEdgesAt(mouse->pos(), size(), windowMaximised);
        if (!edges)
            return false;
        // When the platform takes over the resize, resizingEdges stays empty and the move branch
        // above does nothing; otherwise the press is remembered for a resize by hand. A double
        // click on a band starts neither, but is consumed as well.
        if (event->type() == QEvent::MouseButtonPress
            && !windowHandle()->startSystemResize(edges)) {
            resizingEdges = edges;
            resizePressGlobal = mouse->globalPos();
            resizeStartGeometry = geometry();
        }
        return true; // neither a drag of the title bar nor a click on the content
    }
    case QEvent::MouseButtonRelease:
        // The release is consumed along with the press it belongs to, which no child has seen.
        if (resizingEdges) {
            resizingEdges = {};
            return true;
        }
        return false;
    case QEvent::Leave:
        // During a resize by hand the pointer may run ahead of the edge and leave the window, and
        // the cursor has to stay.
        if (!resizingEdges)
            showEdgeCursor({});
        return false;
    default:
        return false;
    }
}
