// The design canvas in a shown window under a window manager, driven by real pointer and
// keyboard input (xdotool through ZQTest::X11Pointer): drags, the rubber band, a handle, the
// keyboard focus after a click, Ctrl with the wheel and the hover cursor.

#include "componentwidget.h"
#include "designcanvas.h"
#include "x11pointer.h"

#include <QDir>
#include <QScreen>
#include <QUndoStack>
#include <QtTest>

// One canvas serves all cases, and init() empties and refills it before each, so a case can count
// on a button at (200, 200), zoom 1.0 and a cleared modified flag. A case queues pointer and key
// steps, sends them with run(), and then polls the canvas until the expected state appears.
// Expected values follow from the button's size of 80 by 28 and the 4-pixel grid.
class TestX11LegacyMouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dragSnapsAndCtrlZMovesItBack();
    void dragOnEmptyCanvasSelectsByBand();
    void bottomRightHandleResizes();
    void clickGivesTheKeyboardToTheCanvas();
    void ctrlWheelZooms();
    void hoverOverTheRightHandle();
    void cleanupTestCase();

private:
    QPoint view(QPointF scenePoint) const { return m_canvas.mapFromScene(scenePoint); }
    // Looked up on each call, because init() replaces the button and a stored pointer would
    // outlast its object.
    ComponentWidget *button() const { return m_canvas.componentById(QStringLiteral("按钮1")); }

    DesignCanvas m_canvas;
};

void TestX11LegacyMouse::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    m_canvas.resize(1000, 760);
    m_canvas.setSceneRect(QRectF(0, 0, 1200, 900));
    m_canvas.show();
    // Key presses go to the active window, so the cases wait until this one is active.
    m_canvas.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_canvas));
}

void TestX11LegacyMouse::init()
{
    m_canvas.clearComponents();
    // The zoom case leaves the canvas at 1.2. Back at 1.0, one screen pixel equals one scene unit,
    // which the drag distances below rely on.
    m_canvas.setZoomLevel(1.0);
    m_canvas.addComponent(ZQ::Window, QPoint(10, 10));
    m_canvas.addComponent(ZQ::Button, view(QPointF(200, 200)));
    // Adding components comes first, so that a set flag later can only stem from the case itself.
    m_canvas.setModified(false);
    QCOMPARE(button()->scenePos(), QPointF(200, 200));
}

void TestX11LegacyMouse::dragSnapsAndCtrlZMovesItBack()
{
    ZQTest::X11Pointer pointer;
    const QPoint start = view(QPointF(230, 210));
    pointer.moveTo(m_canvas.viewport(), start).press();
    // Five moves of 7 pixels give 35 in all, so the canvas sees a drag in progress and not a
    // single jump.
    for (int step = 1; step <= 5; ++step)
        pointer.moveTo(m_canvas.viewport(), start + QPoint(7 * step, 0));
    pointer.release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // 35 pixels to the right: 235 snaps to 236.
    QTRY_COMPARE(button()->scenePos(), QPointF(236, 200));
    // The whole drag leaves one undo entry, however many moves it took, so a single Ctrl+Z is
    // enough.
    QCOMPARE(m_canvas.undoStack()->count(), 1);
    QVERIFY(m_canvas.isModified());

    pointer.key(QStringLiteral("ctrl+z"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(button()->scenePos(), QPointF(200, 200));
}

void TestX11LegacyMouse::dragOnEmptyCanvasSelectsByBand()
{
    ZQTest::X11Pointer pointer;
    // From the empty canvas right of and below the window up over the button.
    pointer.moveTo(m_canvas.viewport(), view(QPointF(900, 700)))
        .press()
        .moveTo(m_canvas.viewport(), view(QPointF(600, 500)))
        .moveTo(m_canvas.viewport(), view(QPointF(250, 215)))
        .release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // The band ends at (250, 215), inside the button, so partly covering it is enough to select
    // it. The band also crosses the main window, which is not selected.
    QTRY_COMPARE(m_canvas.selectedComponents(), QList<ComponentWidget *>({button()}));
    QCOMPARE(m_canvas.undoStack()->count(), 0);
}

void TestX11LegacyMouse::bottomRightHandleResizes()
{
    ZQTest::X11Pointer pointer;
    // The button's corner is at (280, 228); one pixel in from it still hits the handle.
    const QPoint corner = view(QPointF(279, 227));
    pointer.moveTo(m_canvas.viewport(), corner)
        .press()
        .moveTo(m_canvas.viewport(), corner + QPoint(20, 10))
        .moveTo(m_canvas.viewport(), corner + QPoint(41, 21))
        .release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // 80 + 41 and 28 + 21, snapped to the grid.
    QTRY_COMPARE(button()->size(), QSizeF(120, 48));
    QCOMPARE(button()->scenePos(), QPointF(200, 200));
    QCOMPARE(m_canvas.undoStack()->count(), 1);
    QCOMPARE(m_canvas.undoStack()->text(0), QStringLiteral("调整大小"));
}

void TestX11LegacyMouse::clickGivesTheKeyboardToTheCanvas()
{
    // The focus elsewhere first: a click takes it back.
    m_canvas.clearFocus();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas.viewport(), view(QPointF(230, 210))).click();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_VERIFY(m_canvas.hasFocus());
    QCOMPARE(m_canvas.selectedComponents(), QList<ComponentWidget *>({button()}));

    pointer.key(QStringLiteral("Right"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // Arrow keys move by 1 and with Shift by 5, so 200 becomes 201 and then 206. Neither is
    // rounded to the 4-pixel grid, and neither leaves an undo entry.
    QTRY_COMPARE(button()->scenePos(), QPointF(201, 200));
    pointer.key(QStringLiteral("shift+Right"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(button()->scenePos(), QPointF(206, 200));
    QCOMPARE(m_canvas.undoStack()->count(), 0);
}

void TestX11LegacyMouse::ctrlWheelZooms()
{
    ZQTest::X11Pointer pointer;
    // Ctrl is held only around the wheel step and released within the same sequence, so it cannot
    // affect later input.
    pointer.moveTo(m_canvas.viewport(), view(QPointF(500, 400)))
        .keyDown(QStringLiteral("ctrl"))
        .wheel(1)
        .keyUp(QStringLiteral("ctrl"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // One wheel step multiplies the zoom of 1.0 by 1.2; the comparison is fuzzy because the value
    // is a floating-point result.
    QTRY_VERIFY(qFuzzyCompare(m_canvas.zoomLevel(), 1.2));
}

void TestX11LegacyMouse::hoverOverTheRightHandle()
{
    ZQTest::X11Pointer pointer;
    // The pointer first rests on the button's body and then moves to its right edge. At y 214,
    // half of the height of 28, it is clear of the corner handles.
    pointer.moveTo(m_canvas.viewport(), view(QPointF(250, 214)))
        .moveTo(m_canvas.viewport(), view(QPointF(279, 214)));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_canvas.viewport()->cursor().shape(), Qt::SizeHorCursor);
    // Back on the body the cursor has to change again, so the handle's shape does not stick.
    pointer.moveTo(m_canvas.viewport(), view(QPointF(240, 214)));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_canvas.viewport()->cursor().shape(), Qt::SizeAllCursor);
}

void TestX11LegacyMouse::cleanupTestCase()
{
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (keep.isEmpty() || !m_canvas.isVisible())
        return;
    // The last state: the main window with the selected button over the dark canvas.
    m_canvas.selectComponent(button(), false);
    // Lets the new selection be painted before the window is grabbed.
    QCoreApplication::processEvents();
    const QPixmap shot = m_canvas.screen()->grabWindow(m_canvas.winId());
    QDir().mkpath(keep);
    QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("legacy_canvas_x11.png"))));
}

QTEST_MAIN(TestX11LegacyMouse)
#include "tst_x11_legacy_mouse.moc"
