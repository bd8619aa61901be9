#include "screenpickoverlay.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// The window system may refuse a grab until the new window is mapped; it is asked again this
// often, for at most two seconds.
constexpr int kGrabRetryMs = 50;
constexpr int kGrabAttempts = 40;
} // namespace

ScreenPickOverlay::ScreenPickOverlay(const QList<ScreenImage> &screens, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::X11BypassWindowManagerHint | Qt::Tool)
    , m_screens(screens)
{
    setObjectName(QStringLiteral("screenPickOverlay"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    for (const ScreenImage &screen : qAsConst(m_screens))
        m_area |= screen.geometry;
}

ScreenPickOverlay::~ScreenPickOverlay()
{
    if (QWindow *window = windowHandle()) {
        window->setMouseGrabEnabled(false);
        window->setKeyboardGrabEnabled(false);
    }
}

QList<ScreenImage> ScreenPickOverlay::grabScreens()
{
    QList<ScreenImage> shots;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QPixmap pixmap = screen->grabWindow(0);
        if (pixmap.isNull())
            continue;
        ScreenImage shot;
        shot.image = pixmap.toImage();
        // Some window systems give the whole desktop for one screen's grab.
        const QSize logical = pixmap.size() / pixmap.devicePixelRatio();
        shot.geometry
            = logical == screen->geometry().size() ? screen->geometry() : screen->virtualGeometry();
        shots.append(shot);
    }
    return shots;
}

QColor ScreenPickOverlay::colorAt(const QPoint &globalPos) const
{
    for (const ScreenImage &screen : m_screens) {
        if (!screen.geometry.contains(globalPos) || screen.image.isNull())
            continue;
        const QPoint local = globalPos - screen.geometry.topLeft();
        const int x = local.x() * screen.image.width() / screen.geometry.width();
        const int y = local.y() * screen.image.height() / screen.geometry.height();
        return QColor(screen.image.pixel(x, y));
    }
    return QColor();
}

void ScreenPickOverlay::start()
{
    setGeometry(m_area);
    show();
    raise();
    activateWindow();
    setFocus();
    tryGrab();
}

void ScreenPickOverlay::tryGrab()
{
    QWindow *window = windowHandle();
    if (!window)
        return;
    m_pointerGrabbed = m_pointerGrabbed || window->setMouseGrabEnabled(true);
    m_keyboardGrabbed = m_keyboardGrabbed || window->setKeyboardGrabEnabled(true);
    if (!hasGrabbedInput() && ++m_grabAttempts < kGrabAttempts)
        QTimer::singleShot(kGrabRetryMs, this, &ScreenPickOverlay::tryGrab);
}

void ScreenPickOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (const ScreenImage &screen : qAsConst(m_screens))
        painter.drawImage(screen.geometry.translated(-m_area.topLeft()), screen.image);
}

void ScreenPickOverlay::mouseMoveEvent(QMouseEvent *event)
{
    const QColor color = colorAt(event->globalPos());
    if (color.isValid())
        emit colorHovered(color);
    event->accept();
}

void ScreenPickOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mouseMoveEvent(event);
    event->accept();
}

void ScreenPickOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QColor color = colorAt(event->globalPos());
    if (color.isValid())
        emit colorPicked(color);
    else
        emit cancelled();
}

void ScreenPickOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}
