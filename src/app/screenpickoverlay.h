#pragma once

// The still image of the screens that the colour picker picks from. The picker hides itself,
// grabs every screen and shows the images in this frameless window over the whole desktop,
// with a cross cursor; the overlay takes the pointer and the keyboard, so every move is seen
// wherever the pointer goes and nothing under it is clicked. Picking from the live screen would
// read the picker's own window, which lies under the pointer for every event it receives.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

struct ScreenImage
{
    QRect geometry; // the part of the desktop the image shows, in desktop coordinates
    QImage image; // may hold more pixels than the geometry (high-DPI screens)
};

class ScreenPickOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenPickOverlay(const QList<ScreenImage> &screens, QWidget *parent = nullptr);
    ~ScreenPickOverlay() override;

    // The screens of this machine, grabbed now.
    static QList<ScreenImage> grabScreens();

    // The colour of the images at a desktop point; invalid outside them.
    QColor colorAt(const QPoint &globalPos) const;

    // Shows the overlay over the images' desktop area and takes the pointer and the keyboard
    // as soon as the window system lets it.
    void start();
    // Whether the overlay holds the pointer and the keyboard yet.
    bool hasGrabbedInput() const { return m_pointerGrabbed && m_keyboardGrabbed; }

signals:
    void colorHovered(const QColor &color); // pointer moves and the press of the left button
    void colorPicked(const QColor &color); // the left button's release
    void cancelled(); // Escape

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tryGrab();

    QList<ScreenImage> m_screens;
    QRect m_area;
    int m_grabAttempts = 0;
    bool m_pointerGrabbed = false;
    bool m_keyboardGrabbed = false;
};
