#include "customtitlebar.h"

#include "shellgeometry.h"
#include "skinpainting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace {

const char kSkinButtonStyle[]
    = "QPushButton {    color: %1;    font-size: 14px;    font-weight: normal;    border: none;"
      "    background: transparent;    padding: 0 8px; } QPushButton:hover {    background: "
      "rgba(255, 255, 255, 0.15); } QPushButton:pressed {    background: rgba(255, 255, 255, "
      "0.25); }";
const char kWindowButtonStyle[]
    = "QPushButton {    color: %1;    font-size: 16px;    font-weight: normal;    border: none;"
      "    background: transparent; } QPushButton:hover {    background: rgba(255, 255, 255, "
      "0.1); } QPushButton:pressed {    background: rgba(255, 255, 255, 0.2); }";
const char kCloseButtonStyle[]
    = "QPushButton {    color: %1;    font-size: 16px;    font-weight: normal;    border: none;"
      "    background: transparent; } QPushButton:hover {    background: #e81123;    color: "
      "white; } QPushButton:pressed {    background: #f1707a;    color: white; }";
const char kTitleStyle[] = "color: %1; font-size: 15px; font-weight: 500;";

} // namespace

CustomTitleBar::CustomTitleBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customTitleBar"));
    iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setFixedSize(24, 24);
    iconLabel->setScaledContents(true);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setStyleSheet(QString::fromLatin1(kTitleStyle).arg(QStringLiteral("#ffffff")));

    skinButton = makeButton(QStringLiteral("换肤"), QStringLiteral("换肤"), 50, "skinButton");
    minimizeButton
        = makeButton(QStringLiteral("\u2014"), QStringLiteral("最小化"), 46, "minimizeButton");
    maximizeButton
        = makeButton(QStringLiteral("\u2610"), QStringLiteral("最大化"), 46, "maximizeButton");
    closeButton = makeButton(QStringLiteral("\u00d7"), QStringLiteral("关闭"), 46, "closeButton");
    connect(skinButton, &QPushButton::clicked, this, &CustomTitleBar::skinButtonClicked);
    connect(minimizeButton, &QPushButton::clicked, this, &CustomTitleBar::minimizeClicked);
    connect(maximizeButton, &QPushButton::clicked, this, &CustomTitleBar::maximizeClicked);
    connect(closeButton, &QPushButton::clicked, this, &CustomTitleBar::closeClicked);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(iconLabel);
    layout->addSpacing(8);
    layout->addWidget(titleLabel);
    layout->addStretch();
    layout->addWidget(skinButton);
    layout->addWidget(minimizeButton);
    layout->addWidget(maximizeButton);
    layout->addWidget(closeButton);

    setFixedHeight(40);
    setAttribute(Qt::WA_StyledBackground);
    updateButtonStyles();
}

QPushButton *CustomTitleBar::makeButton(const QString &text, const QString &toolTip, int width,
                                        const char *objectName)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(toolTip);
    button->setFixedSize(width, 40);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click on the bar must not take the keyboard focus from the content.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void CustomTitleBar::setBackgroundColor(const QColor &color)
{
    backgroundColor = color;
    gradientMode = false;
    imageMode = false;
    updateButtonStyles();
    update();
}

void CustomTitleBar::setGradientColors(const QColor &start, const QColor &end, bool horizontal)
{
    gradientStart = start;
    gradientEnd = end;
    horizontalGradient = horizontal;
    gradientMode = true;
    imageMode = false;
    updateButtonStyles();
    update();
}

void CustomTitleBar::setBackgroundImage(const QString &path)
{
    if (path != backgroundImagePath || backgroundPixmap.isNull()) {
        backgroundImagePath = path;
        backgroundPixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
        scaledPixmap = QPixmap();
    }
    gradientMode = false;
    imageMode = !backgroundPixmap.isNull();
    updateButtonStyles();
    update();
}

void CustomTitleBar::setBackgroundOpacity(int percent)
{
    opacity = qBound(0, percent, 100);
    update();
}

void CustomTitleBar::setMaximizedState(bool maximised)
{
    windowMaximised = maximised;
    maximizeButton->setText(maximised ? QStringLiteral("\u2752") : QStringLiteral("\u2610"));
    maximizeButton->setToolTip(maximised ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

void CustomTitleBar::updateButtonStyles()
{
    QColor base = gradientMode ? gradientStart : backgroundColor;
    if (imageMode && !backgroundPixmap.isNull())
        base = QColor(60, 60, 60);
    const QString text = ZQ::titleBarTextColor(base).name();
    skinButton->setStyleSheet(QString::fromLatin1(kSkinButtonStyle).arg(text));
    minimizeButton->setStyleSheet(QString::fromLatin1(kWindowButtonStyle).arg(text));
    maximizeButton->setStyleSheet(QString::fromLatin1(kWindowButtonStyle).arg(text));
    closeButton->setStyleSheet(QString::fromLatin1(kCloseButtonStyle).arg(text));
    titleLabel->setStyleSheet(QString::fromLatin1(kTitleStyle).arg(text));
}

void CustomTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = rect();
    const qreal skinOpacity = opacity / 100.0;
    painter.setOpacity(skinOpacity);
    if (imageMode && !backgroundPixmap.isNull()) {
        ZQ::drawCoveringPixmap(painter, r, backgroundPixmap, &scaledPixmap);
        painter.setOpacity(0.3);
        painter.fillRect(r, Qt::black);
        painter.setOpacity(skinOpacity);
    } else if (gradientMode) {
        painter.fillRect(
            r, ZQ::skinGradient(gradientStart, gradientEnd, horizontalGradient, r.size()));
    } else {
        painter.fillRect(r, backgroundColor);
    }
    painter.setOpacity(1.0);
    painter.setPen(QColor(60, 60, 60));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

bool CustomTitleBar::onButton(const QPoint &local) const
{
    for (const QPushButton *button : {skinButton, minimizeButton, maximizeButton, closeButton}) {
        if (button->geometry().contains(local))
            return true;
    }
    return false;
}

void CustomTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !onButton(event->pos())) {
        dragging = true;
        movingByHand = false;
        pressGlobal = event->globalPos();
        if (QWidget *top = window())
            dragOffset = event->globalPos() - top->frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void CustomTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *top = window();
    if (dragging && (event->buttons() & Qt::LeftButton) && top && top != this) {
        if (movingByHand) {
            moveWindow(top, event->globalPos());
        } else if ((event->globalPos() - pressGlobal).manhattanLength()
                   >= QApplication::startDragDistance()) {
            restoredSize = QSize();
            if (windowMaximised) {
                // The window manager applies the restore later, so the size the window has
                // now is still the maximised one: the width to centre on is the normal one.
                restoredSize = top->normalGeometry().size();
                emit maximizeClicked();
                dragOffset = QPoint(restoredSize.width() / 2, height() / 2);
            }
            // The window first follows the pointer over the drag distance, so that a system
            // move, which keeps the window where it is relative to the pointer, moves it by the
            // whole drag. After a restore the window is moved by hand: the system move would
            // start from the maximised geometry.
            moveWindow(top, event->globalPos());
            QWindow *handle = top->windowHandle();
            if (!restoredSize.isValid() && handle && handle->startSystemMove())
                dragging = false;
            else
                movingByHand = true;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CustomTitleBar::moveWindow(QWidget *top, const QPoint &global)
{
    // A move alone would send the maximised size along with the position while the restore
    // is still on its way.
    if (restoredSize.isValid())
        top->setGeometry(QRect(global - dragOffset, restoredSize));
    else
        top->move(global - dragOffset);
}

void CustomTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    movingByHand = false;
    restoredSize = QSize();
    QWidget::mouseReleaseEvent(event);
}

void CustomTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !onButton(event->pos()))
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}
