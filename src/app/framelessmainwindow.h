#pragma once
// The one top-level window of the IDE: no system frame, a 1-pixel border, the skinned title bar
// on top and the content (the main window, embedded as a plain child widget) below. Its edges
// and corners resize it, its title bar moves it, it fits itself into the screen's work area,
// hands closing to the content and applies the skin to the title bar.
//
// The shell takes its content as a QWidget so that it knows nothing of the main window's type;
// the main window reaches back by name: the property "geometryRestored" and the invokable
// fitToScreen(bool).

#include "skinmanager.h"

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CustomTitleBar;
class QVBoxLayout;

class FramelessMainWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool geometryRestored READ isGeometryRestored WRITE setGeometryRestored)

public:
    // Sized to 1400 by 900 and fitted to the screen before any content exists, so that a content
    // restoring a saved geometry onto the shell in its own constructor has the last word.
    explicit FramelessMainWindow(QWidget *parent = nullptr);
    ~FramelessMainWindow() override;

    // Embeds content (made with this window as its parent) below the title bar: it becomes a
    // plain child widget and takes all the height the title bar leaves.
    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return mainWindow; }
    CustomTitleBar *titleBarWidget() const { return titleBar; }

    bool isGeometryRestored() const { return geometryRestored; }
    void setGeometryRestored(bool restored) { geometryRestored = restored; }

    // Adapts the minimum size and the geometry to the work area of the window's screen; a
    // maximised window is left alone.
    Q_INVOKABLE void fitToScreen(bool forceCentre);

    // The first show fits the window to the screen before the window is mapped.
    void setVisible(bool visible) override;

    // Puts a skin on the title bar: the stored one (onSkinChanged) or one the skin dialog shows.
    void applySkin(const SkinConfig &skin);

public slots:
    void onMinimizeClicked();
    void onMaximizeClicked();
    void onCloseClicked();
    void onSkinButtonClicked();
    void onTitleBarDoubleClicked();
    void onSkinChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The resize bands, seen on the native window before Qt hands a mouse event to the child
    // under the pointer: the title bar and the content cover all but the 1-pixel border.
    bool handleFrameMouse(QEvent *event);
    void showEdgeCursor(Qt::Edges edges);

    CustomTitleBar *titleBar = nullptr;
    QWidget *mainWindow = nullptr;
    QVBoxLayout *shellLayout = nullptr;
    bool windowMaximised = false;
    bool firstShow = true;
    bool geometryRestored = false;
    bool dwmFrameApplied = false;

    bool edgeCursorShown = false;
    // A resize by hand from the move events, where the platform has no system resize.
    Qt::Edges resizingEdges;
    QPoint resizePressGlobal;
    QRect resizeStartGeometry;
};
