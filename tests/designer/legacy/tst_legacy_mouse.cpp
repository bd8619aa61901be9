// Mouse editing on the legacy canvas, with press, move and release events sent to the viewport:
// clicks, drags and their undo entries, the rubber band, resizing, tab pages and group boxes,
// panning, the hover cursors and locked components.

#include "canvasfixture.h"
#include "tabwidgetcomponent.h"

#include <QSignalSpy>
#include <QUndoStack>

using ZQTest::addAt;
using ZQTest::mainWindowOf;
using ZQTest::Mouse;
using ZQTest::newCanvas;

// Drives the canvas through synthetic mouse events and checks what each gesture leaves behind:
// positions, sizes, parent links, selection, cursor and undo stack. Each test builds its own
// canvas, so no state passes between tests and the order they run in does not matter. Points are
// mostly given in scene coordinates and turned into viewport points before an event is sent.
// Components added during setup leave the undo stack empty, so the entries counted afterwards come
// from the gestures alone.
class TestLegacyMouse : public QObject
{
    Q_OBJECT

private slots:
    void clickSnapsWithoutAnUndoEntry();
    void dragOfTwoRedoesToTheSnappedDrop();
    void dragStopsAtTheClientEdge();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row, so
    // the two names must change together.
    void rubberBand_data();
    void rubberBand();
    void leftEdgeResizeStopsAtTwentyAndUndoesWhole();
    void mainWindowResizeSetsTheDesignSize();
    void dragOntoAndOffATabPage();
    void dropIntoAndOutOfAGroupBox();
    void middleButtonPans();
    void hoverCursors_data();
    void hoverCursors();
    void tabStripCursor();
    void lockedComponentsTakeNoPress();
};

// A press and release without movement still snaps the component, from (101, 103) to (100, 104),
// the nearest multiples of 4. That marks the design modified but pushes nothing on the undo stack.
void TestLegacyMouse::clickSnapsWithoutAnUndoEntry()
{
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    button->setPos(101, 103); // off the grid, as a nudge leaves it
    // Cleared after the direct setPos, so a modified flag seen later can only come from the click.
    canvas->setModified(false);
    Mouse mouse(*canvas);
    mouse.click(QPointF(150, 115));
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *>({button}));
    QCOMPARE(button->scenePos(), QPointF(100, 104));
    QCOMPARE(canvas->undoStack()->count(), 0);
    // The snap moved it: the design changed.
    QVERIFY(canvas->isModified());

    // A click on a component already on the grid changes nothing.
    canvas->setModified(false);
    // The same point still hits the button, which now covers y 104 to 132.
    mouse.click(QPointF(150, 115));
    QVERIFY(!canvas->isModified());
    QCOMPARE(canvas->interactionMode(), DesignCanvas::Idle);
}

// Two selected components move together, and the drop is one undo entry for both. The zoom is
// chosen so the drag ends off the grid, which separates the raw drag position from the snapped
// one.
void TestLegacyMouse::dragOfTwoRedoesToTheSnappedDrop()
{
    auto canvas = newCanvas();
    ComponentWidget *first = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    ComponentWidget *second = addAt(*canvas, ZQ::Button, QPointF(300, 100));
    canvas->selectComponent(first, false);
    canvas->selectComponent(second, true);
    // At this zoom 10 view pixels are 10.3 scene pixels.
    canvas->setZoomLevel(1 / 1.03);
    Mouse mouse(*canvas);
    const QPoint start = mouse.view(QPointF(150, 115));
    mouse.press(start);
    mouse.move(start + QPoint(5, 0));
    mouse.move(start + QPoint(10, 0));
    // During the drag the position is not snapped: 100 + 10 * 1.03 = 110.3. The tolerance absorbs
    // floating-point error from the zoom. Two moves were sent, so this also shows that the offset
    // is not added up twice.
    QVERIFY(qAbs(first->scenePos().x() - 110.3) < 0.001);
    mouse.release(start + QPoint(10, 0));

    // Release snaps 110.3 to 112, and the second button gets the same 12-pixel shift.
    QCOMPARE(first->scenePos(), QPointF(112, 100));
    QCOMPARE(second->scenePos(), QPointF(312, 100));
    QCOMPARE(canvas->undoStack()->count(), 1);
    QCOMPARE(canvas->undoStack()->text(0), QStringLiteral("移动 2 个组件"));
    canvas->undoStack()->undo();
    QCOMPARE(first->scenePos(), QPointF(100, 100));
    QCOMPARE(second->scenePos(), QPointF(300, 100));
    canvas->undoStack()->redo();
    // Redo must return to the snapped 112; an entry that had recorded the position before the snap
    // would give 110.3.
    QCOMPARE(first->scenePos(), QPointF(112, 100));
    QCOMPARE(second->scenePos(), QPointF(312, 100));

    // One component: "移动组件".
    canvas->setZoomLevel(1);
    // Selecting without adding drops the second button from the set, so the next entry gets the
    // singular text. The button spans x 112 to 192 by now, so a press at 150 still lands on it.
    canvas->selectComponent(first, false);
    mouse.drag(QPointF(150, 115), QPointF(20, 20));
    QCOMPARE(canvas->undoStack()->count(), 2);
    QCOMPARE(canvas->undoStack()->text(1), QStringLiteral("移动组件"));
    QCOMPARE(first->scenePos(), QPointF(132, 120));
}

// A drag is clamped while it runs, and the limit depends on the selection: the client area for a
// button alone, the whole canvas once the window is selected too.
void TestLegacyMouse::dragStopsAtTheClientEdge()
{
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(600, 300));
    Mouse mouse(*canvas);
    const QPoint start = mouse.view(QPointF(650, 315));
    mouse.press(start);
    // Unclamped, the button would reach 600 + 300 = 900.
    mouse.move(start + QPoint(300, 0));
    // The client area ends at 810: an 80-wide button stops at 730, during the drag already.
    QCOMPARE(button->scenePos(), QPointF(730, 300));
    mouse.release(start + QPoint(300, 0));
    QCOMPARE(button->scenePos(), QPointF(730, 300));

    // With the window in the selection the canvas bounds (0, 0, 820, 650) hold the set.
    canvas->selectComponent(mainWindowOf(*canvas), true);
    // Computed afresh because the button now spans x 730 to 810 and the old start point would miss
    // it.
    const QPoint again = mouse.view(QPointF(750, 315));
    mouse.press(again, Qt::LeftButton, Qt::ControlModifier);
    mouse.move(again + QPoint(50, 0));
    // The pointer asks for 780, but the limit is 820 - 80 = 740. The window, 800 wide at x 10,
    // also has just 10 pixels left to the right.
    QCOMPARE(button->scenePos(), QPointF(740, 300));
    mouse.release(again + QPoint(50, 0));
}

void TestLegacyMouse::rubberBand_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QStringList>("selected");
    // The band from (198, 198) overlaps the button at (200, 200) either way; only one of
    // more than 5 x 5 pixels counts.
    QTest::newRow("5 x 5") << QPoint(4, 4) << QStringList({"主窗口"});
    // A rectangle that includes both its corner pixels is one larger than the offset between them:
    // an offset of 5 gives 6 x 6, just past the threshold, while an offset of 4 gives 5 x 5.
    QTest::newRow("6 x 6") << QPoint(5, 5) << QStringList({"按钮1"});
    QTest::newRow("over both") << QPoint(300, 40) << QStringList({"按钮1", "按钮2"});
}

// A band that is too small leaves the selection made by the press, the window itself. A larger one
// replaces it with the buttons it touches.
void TestLegacyMouse::rubberBand()
{
    QFETCH(QPoint, by);
    QFETCH(QStringList, selected);
    auto canvas = newCanvas();
    addAt(*canvas, ZQ::Button, QPointF(200, 200));
    addAt(*canvas, ZQ::Button, QPointF(400, 200));
    Mouse mouse(*canvas);
    // A press on the window's body selects the window and starts a band.
    const QPoint start = mouse.view(QPointF(198, 198));
    mouse.press(start);
    QCOMPARE(canvas->interactionMode(), DesignCanvas::RubberBand);
    mouse.move(start + by);
    mouse.release(start + by);
    QStringList names;
    for (ComponentWidget *component : canvas->selectedComponents())
        names << component->componentId();
    // The list comparison depends on order, so the "over both" row also expects the buttons in the
    // order they were added.
    QCOMPARE(names, selected);
    QCOMPARE(canvas->undoStack()->count(), 0);
}

// Resizing from the left keeps the right edge at x 200, so position and width change together. A
// step that would go under 20 wide is refused whole, leaving the last accepted geometry, and the
// entire gesture undoes as one entry.
void TestLegacyMouse::leftEdgeResizeStopsAtTwentyAndUndoesWhole()
{
    auto canvas = newCanvas();
    // With snapping on, the one-pixel steps around the limit could not be told apart.
    canvas->setSnapToGrid(false);
    ComponentWidget *label = addAt(*canvas, ZQ::Label, QPointF(100, 100));
    label->resize(100, 30);
    Mouse mouse(*canvas);
    // One pixel inside the left edge and halfway down the 30-pixel height, clear of the corners.
    const QPoint handle = mouse.view(QPointF(101, 115));
    QCOMPARE(canvas->resizeHandleAt(label, handle), int(DesignCanvas::Left));
    mouse.press(handle);
    QCOMPARE(canvas->interactionMode(), DesignCanvas::Resizing);
    mouse.move(handle + QPoint(40, 0));
    QCOMPARE(label->size(), QSizeF(60, 30));
    mouse.move(handle + QPoint(80, 0));
    QCOMPARE(label->size(), QSizeF(20, 30));
    mouse.move(handle + QPoint(81, 0)); // 19 wide: refused
    QCOMPARE(label->size(), QSizeF(20, 30));
    // 180 + 20 = 200: the refused step moved neither the left edge nor the right one.
    QCOMPARE(label->scenePos(), QPointF(180, 100));
    mouse.release(handle + QPoint(81, 0));
    QCOMPARE(canvas->undoStack()->count(), 1);
    QCOMPARE(canvas->undoStack()->text(0), QStringLiteral("调整大小"));

    canvas->undoStack()->undo();
    QCOMPARE(label->scenePos(), QPointF(100, 100));
    QCOMPARE(label->size(), QSizeF(100, 30));
    // Undo has to restore the stored "width" property along with the item's size, or the two would
    // disagree.
    QCOMPARE(label->getProperty("width").toInt(), 100);
    canvas->undoStack()->redo();
    QCOMPARE(label->scenePos(), QPointF(180, 100));
    QCOMPARE(label->size(), QSizeF(20, 30));
}

// Dragging the window's bottom-right corner changes the item and the canvas's design size in one
// undo entry, while the top-left corner stays put.
void TestLegacyMouse::mainWindowResizeSetsTheDesignSize()
{
    auto canvas = newCanvas();
    canvas->setSnapToGrid(false);
    ComponentWidget *window = mainWindowOf(*canvas);
    Mouse mouse(*canvas);
    // The window's item is 800 x 630 at (10, 10).
    const QPoint corner = mouse.view(QPointF(808, 638));
    QCOMPARE(canvas->resizeHandleAt(window, corner),
             int(DesignCanvas::Right | DesignCanvas::Bottom));
    mouse.press(corner);
    mouse.move(corner + QPoint(-300, -200));
    mouse.release(corner + QPoint(-300, -200));
    QCOMPARE(window->size(), QSizeF(500, 430));
    QCOMPARE(window->scenePos(), QPointF(10, 10));
    // The item is 30 pixels taller than the design area, so 430 becomes 400. The width carries
    // over unchanged.
    QCOMPARE(canvas->canvasHeight(), 400);
    QCOMPARE(canvas->canvasWidth(), 500);
    QCOMPARE(canvas->undoStack()->count(), 1);
}

// Dropping on a tab page makes the component a child item of the tab widget and records the link
// in two properties. Item parent, page list and properties must stay in step through drop, undo,
// redo and dragging off.
void TestLegacyMouse::dragOntoAndOffATabPage()
{
    auto canvas = newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {300, 100}));
    // The drop goes to the current page; choosing page 1 keeps a default index of 0 from passing
    // the test by accident.
    tab->setCurrentIndex(1);
    ComponentWidget *textBox = addAt(*canvas, ZQ::TextBox, QPointF(100, 400));
    const QPointF page = tab->pageContentRect().translated(tab->scenePos()).topLeft();
    Mouse mouse(*canvas);
    // Ten pixels in from the corner, so the press starts a move and not a resize.
    const QPointF grip = textBox->scenePos() + QPointF(10, 10);
    const QPointF by = page + QPointF(20, 20) - textBox->scenePos();
    mouse.drag(grip, by);

    QCOMPARE(textBox->parentItem(), tab);
    QCOMPARE(tab->pageChildren(1), QList<ComponentWidget *>({textBox}));
    QCOMPARE(textBox->getProperty("_parentTabWidget").toString(), tab->componentId());
    QCOMPARE(textBox->getProperty("_tabPageIndex").toInt(), 1);
    // Read back instead of computed, since the drop may snap and the page's corner need not lie on
    // the grid.
    const QPointF onPage = textBox->scenePos();
    QCOMPARE(canvas->undoStack()->count(), 1);

    // Undo takes it off the page, back at its old scene position; redo puts it on again.
    canvas->undoStack()->undo();
    QCOMPARE(textBox->parentItem(), nullptr);
    QCOMPARE(textBox->scenePos(), QPointF(100, 400));
    QVERIFY(tab->pageChildren(1).isEmpty());
    // The key itself must be gone after undo, not merely blank.
    QVERIFY(!textBox->properties().contains("_parentTabWidget"));
    QVERIFY(!textBox->properties().contains("_tabPageIndex"));
    canvas->undoStack()->redo();
    QCOMPARE(textBox->parentItem(), tab);
    QCOMPARE(textBox->scenePos(), onPage);
    QCOMPARE(tab->pageChildren(1), QList<ComponentWidget *>({textBox}));

    // Dragged off again: top level, without the two keys.
    mouse.drag(onPage + QPointF(30, 10), QPointF(100, 400) - onPage);
    QCOMPARE(textBox->parentItem(), nullptr);
    // The component is no longer a child of the tab, so its scene position must be kept across the
    // change of parent.
    QCOMPARE(textBox->scenePos(), QPointF(100, 400));
    QVERIFY(!textBox->properties().contains("_parentTabWidget"));
    QVERIFY(textBox->isVisible());
}

// Unlike a tab page, a group box does not become the parent item: membership is only an id stored
// in the button. A drop inside sets it and clears any layout link, and a drop outside clears it.
void TestLegacyMouse::dropIntoAndOutOfAGroupBox()
{
    auto canvas = newCanvas();
    ComponentWidget *box = addAt(*canvas, ZQ::GroupBox, QPointF(300, 100));
    box->resize(200, 150);
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(100, 400));
    // A link planted beforehand, so the test can see the drop clear it.
    button->setProperty("_parentLayout", QStringLiteral("水平布局9"));
    Mouse mouse(*canvas);
    mouse.drag(QPointF(110, 410), QPointF(220, -280));
    // (100, 400) + (220, -280) = (320, 120), inside the box, which covers (300, 100) to (500,
    // 250).
    QCOMPARE(button->scenePos(), QPointF(320, 120));
    QCOMPARE(button->getProperty("_parentGroupBox").toString(), box->componentId());
    QCOMPARE(button->getProperty("_parentLayout").toString(), QString());
    QCOMPARE(button->parentItem(), nullptr);

    // The box moves alone: the button is linked by id only.
    canvas->selectComponent(box, false);
    mouse.drag(QPointF(480, 240), QPointF(0, 100));
    QCOMPARE(box->scenePos(), QPointF(300, 200));
    QCOMPARE(button->scenePos(), QPointF(320, 120));

    // Undo of the button's drop takes it out of the box again.
    canvas->undoStack()->undo();
    // The first undo reverts the box's move, this one the button's drop.
    canvas->undoStack()->undo();
    QCOMPARE(button->scenePos(), QPointF(100, 400));
    QCOMPARE(button->getProperty("_parentGroupBox").toString(), QString());

    // Only the button's drop is redone, so the box is still at (300, 100) and the next drag,
    // ending at y 420, leaves it.
    canvas->undoStack()->redo();
    QCOMPARE(button->getProperty("_parentGroupBox").toString(), box->componentId());
    canvas->selectComponent(button, false);
    mouse.drag(QPointF(330, 130), QPointF(0, 300));
    QCOMPARE(button->getProperty("_parentGroupBox").toString(), QString());
}

// Panning moves the scroll bars against the pointer, so the content follows the hand. The small
// view leaves the bars room to scroll.
void TestLegacyMouse::middleButtonPans()
{
    auto canvas = newCanvas(QSize(400, 300));
    canvas->horizontalScrollBar()->setValue(200);
    canvas->verticalScrollBar()->setValue(200);
    Mouse mouse(*canvas);
    const QPoint start(200, 150);
    mouse.press(start, Qt::MiddleButton);
    QCOMPARE(canvas->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    mouse.move(start + QPoint(15, -10));
    mouse.move(start + QPoint(30, -20));
    mouse.release(start + QPoint(30, -20), Qt::MiddleButton);
    // 200 - 30 = 170. Two moves are sent so that counting the distance from the start twice would
    // show up, as 200 - 15 - 30 = 155.
    QCOMPARE(canvas->horizontalScrollBar()->value(), 170);
    QCOMPARE(canvas->verticalScrollBar()->value(), 220);
    QCOMPARE(canvas->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// The button points lie one pixel inside an edge or corner, apart from the body row. Opposite
// corners share a diagonal cursor.
void TestLegacyMouse::hoverCursors_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("shape");
    // A button at (200, 200) 80 x 28, a tab widget at (400, 300); the window ends at
    // (810, 640).
    QTest::newRow("button body") << QPointF(222, 214) << int(Qt::SizeAllCursor);
    QTest::newRow("button top-left") << QPointF(201, 201) << int(Qt::SizeFDiagCursor);
    QTest::newRow("button bottom-right") << QPointF(279, 227) << int(Qt::SizeFDiagCursor);
    QTest::newRow("button top-right") << QPointF(279, 201) << int(Qt::SizeBDiagCursor);
    QTest::newRow("button bottom-left") << QPointF(201, 227) << int(Qt::SizeBDiagCursor);
    QTest::newRow("button left") << QPointF(201, 214) << int(Qt::SizeHorCursor);
    QTest::newRow("button right") << QPointF(279, 214) << int(Qt::SizeHorCursor);
    QTest::newRow("button top") << QPointF(240, 201) << int(Qt::SizeVerCursor);
    QTest::newRow("button bottom") << QPointF(240, 227) << int(Qt::SizeVerCursor);
    QTest::newRow("window body") << QPointF(100, 500) << int(Qt::ArrowCursor);
    QTest::newRow("window right edge") << QPointF(806, 300) << int(Qt::SizeHorCursor);
    // As close to the right edge as the row before, but in the title bar, where no resize is
    // offered.
    QTest::newRow("window title bar right") << QPointF(806, 20) << int(Qt::ArrowCursor);
    QTest::newRow("window bottom edge") << QPointF(300, 636) << int(Qt::SizeVerCursor);
    // Ten pixels in from both edges and still a corner, so the window's corner zone reaches
    // further in than the four pixels its edge rows test.
    QTest::newRow("window corner") << QPointF(800, 630) << int(Qt::SizeFDiagCursor);
    QTest::newRow("tab page") << QPointF(550, 420) << int(Qt::SizeAllCursor);
    QTest::newRow("empty canvas") << QPointF(900, 700) << int(Qt::ArrowCursor);
}

// Only a move is sent, with no button pressed, so the cursor comes from hovering alone.
void TestLegacyMouse::hoverCursors()
{
    QFETCH(QPointF, at);
    QFETCH(int, shape);
    auto canvas = newCanvas();
    addAt(*canvas, ZQ::Button, QPointF(200, 200));
    addAt(*canvas, ZQ::TabWidget, QPointF(400, 300));
    Mouse mouse(*canvas);
    mouse.move(mouse.view(at));
    QCOMPARE(int(canvas->viewport()->cursor().shape()), shape);
}

// The tab strip is neither a move area nor a handle: it shows a pointing hand, and a click changes
// the page without adding an undo entry.
void TestLegacyMouse::tabStripCursor()
{
    auto canvas = newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {400, 300}));
    // The middle of the strip above the page area, off the handles.
    const QRectF page = tab->pageContentRect();
    const QPointF local(page.left() + 20, page.top() / 2);
    QVERIFY(tab->isInTabBar(local));
    Mouse mouse(*canvas);
    mouse.move(mouse.view(tab->mapToScene(local)));
    QCOMPARE(canvas->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // A press there switches pages without starting a gesture.
    tab->setCurrentIndex(1);
    mouse.click(tab->mapToScene(local));
    QCOMPARE(tab->currentIndex(), 0);
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *>({tab}));
    QCOMPARE(canvas->undoStack()->count(), 0);
}

// A locked component can't be moved, resized or selected by a press. The press doesn't fall
// through to the window beneath either, or the selection would change.
void TestLegacyMouse::lockedComponentsTakeNoPress()
{
    auto canvas = newCanvas();
    ComponentWidget *other = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    ComponentWidget *locked = addAt(*canvas, ZQ::Button, QPointF(300, 100));
    locked->setLocked(true);
    canvas->selectComponent(other, false);
    // Attached after the selection is set up, so the count starts at zero for the drags.
    QSignalSpy selection(canvas.get(), &DesignCanvas::selectionChanged);
    Mouse mouse(*canvas);
    mouse.drag(QPointF(350, 115), QPointF(40, 40)); // body
    mouse.drag(QPointF(379, 127), QPointF(40, 40)); // bottom-right handle
    QCOMPARE(locked->scenePos(), QPointF(300, 100));
    QCOMPARE(locked->size(), QSizeF(80, 28));
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *>({other}));
    QCOMPARE(selection.count(), 0);
    QCOMPARE(canvas->undoStack()->count(), 0);
    // Hovering gives no hint of a move: an unlocked button shows the size-all cursor on its body.
    mouse.move(mouse.view(QPointF(350, 115)));
    QCOMPARE(canvas->viewport()->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestLegacyMouse)
#include "tst_legacy_mouse.moc"
