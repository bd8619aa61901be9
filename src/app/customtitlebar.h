#pragma once
// The 40-pixel bar at the top of the frameless main window: the application icon and the title
// on the left, the skin button and the minimise, maximise and close buttons on the right. It
// paints the skin's background (solid, gradient or image, at an opacity), keeps its text readable
// on it, moves the window when dragged and reports its buttons and double-clicks as signals; what
// the window does about them is the window's business.

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class CustomTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CustomTitleBar(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    void setGradientColors(const QColor &start, const QColor &end, bool horizontal = true);
    // An image that does not load leaves the solid colour showing.
    void setBackgroundImage(const QString &path);
    void setBackgroundOpacity(int percent); // clamped to 0 ... 100
    void setMaximizedState(bool maximised);
    void updateButtonStyles();

    // The owner sets the icon's pixmap and the title's text.
    QLabel *iconLabelWidget() const { return iconLabel; }
    QLabel *titleLabelWidget() const { return titleLabel; }

    int backgroundOpacity() const { return opacity; }
    bool isGradientMode() const { return gradientMode; }
    bool isImageMode() const { return imageMode; }
    bool isHorizontalGradient() const { return horizontalGradient; }
    QColor solidColor() const { return backgroundColor; }
    QString imagePath() const { return backgroundImagePath; }

signals:
    void minimizeClicked();
    void maximizeClicked();
    void closeClicked();
    void skinButtonClicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool onButton(const QPoint &local) const;
    void moveWindow(QWidget *top, const QPoint &global);
    QPushButton *makeButton(const QString &text, const QString &toolTip, int width,
                            const char *objectName);

    QLabel *iconLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QPushButton *skinButton = nullptr;
    QPushButton *minimizeButton = nullptr;
    QPushButton *maximizeButton = nullptr;
    QPushButton *closeButton = nullptr;
    bool windowMaximised = false;
    bool dragging = false;
    // A press waits for the pointer to pass the drag distance before the window moves; once
    // moving, the window manager moves it, or this bar does from the move events when the
    // platform has no system move.
    bool movingByHand = false;
    QPoint pressGlobal;
    QPoint dragOffset;
    QSize restoredSize; // the normal size of a window restored by this drag
    QColor backgroundColor = QColor(45, 45, 48);
    QColor gradientStart = QColor(45, 45, 48);
    QColor gradientEnd = QColor(30, 30, 33);
    QString backgroundImagePath;
    QPixmap backgroundPixmap;
    // The image as last painted: scaling a large image costs milliseconds, and every hover over a
    // button repaints the bar.
    QPixmap scaledPixmap;
    int opacity = 100;
    bool gradientMode = false;
    bool imageMode = false;
    bool horizontalGradient = true;
};
