// The designer's undo commands: removals of containers and their members, tab pages, repeated
// undo and redo, and commands whose component is gone.

#include "canvasfixture.h"
#include "tabwidgetcomponent.h"

#include <QSignalSpy>
#include <QUndoStack>

using ZQTest::addAt;
using ZQTest::Mouse;
using ZQTest::newCanvas;

// Each case builds its own canvas, places components, deletes one through removeComponent with
// true so that the deletion lands on the undo stack, and then steps that stack back and forth.
// Undo builds new objects, so after it the components are looked up again by id and the pointers
// from before the removal are left alone. What has to survive is kept as plain values beforehand:
// scene positions, local positions and link properties. No state passes between the cases, so they
// can run in any order.
class TestLegacyUndo : public QObject
{
    Q_OBJECT

private slots:
    void groupBoxComesBackWithItsDroppedMembers();
    void layoutComesBackWithItsMembersInside();
    void containerInAContainer();
    void undoThenRedoOfARemoval();
    void memberOfATabPageReturnsToItsPage();
    void memberOfAGoneTabWidgetStaysAtTopLevel();
    void commandsOfReplacedComponentsDoNothing();
};

void TestLegacyUndo::groupBoxComesBackWithItsDroppedMembers()
{
    auto canvas = newCanvas();
    ComponentWidget *box = addAt(*canvas, ZQ::GroupBox, QPointF(100, 100));
    // The box now spans x 100 to 400 and y 100 to 300, so both drop points below lie inside it.
    box->resize(300, 200);
    ComponentWidget *first = addAt(*canvas, ZQ::Button, QPointF(500, 100));
    ComponentWidget *second = addAt(*canvas, ZQ::Button, QPointF(500, 200));
    Mouse mouse(*canvas);
    // The press at (510, 110) is 10 units inside the button at (500, 100), and the button moves by
    // the drag's offset: 500 - 380 = 120 and 100 + 20 = 120.
    mouse.drag(QPointF(510, 110), QPointF(-380, 20)); // to (120, 120)
    mouse.drag(QPointF(510, 210), QPointF(-380, 0)); // to (120, 200)
    QCOMPARE(first->getProperty("_parentGroupBox").toString(), QStringLiteral("分组框1"));
    QCOMPARE(second->getProperty("_parentGroupBox").toString(), QStringLiteral("分组框1"));

    // The drags came before this removal, so the single undo below takes back the removal and
    // leaves the members where they were dropped.
    canvas->removeComponent(box, true);
    // The box takes both linked buttons with it, although they are not its child items. The one
    // component left is what newCanvas supplied.
    QCOMPARE(canvas->components().size(), 1);
    canvas->undoStack()->undo();
    ComponentWidget *rebuiltBox = canvas->componentById("分组框1");
    ComponentWidget *one = canvas->componentById("按钮1");
    ComponentWidget *two = canvas->componentById("按钮2");
    // A failed QVERIFY returns from the slot, so the lines below never dereference a null lookup.
    QVERIFY(rebuiltBox && one && two);
    QCOMPARE(rebuiltBox->scenePos(), QPointF(100, 100));
    QCOMPARE(one->scenePos(), QPointF(120, 120));
    QCOMPARE(two->scenePos(), QPointF(120, 200));
    // As before the deletion: top-level items linked by id.
    QCOMPARE(one->parentItem(), nullptr);
    QCOMPARE(two->parentItem(), nullptr);
    QCOMPARE(one->getProperty("_parentGroupBox").toString(), QStringLiteral("分组框1"));
    QCOMPARE(two->getProperty("_parentGroupBox").toString(), QStringLiteral("分组框1"));
    // The x and y properties are checked beside scenePos() because a rebuilt member has to agree
    // with its item position in both.
    QCOMPARE(one->getProperty("x").toInt(), 120);
    QCOMPARE(one->getProperty("y").toInt(), 120);
}

// Unlike group box members, members of a layout are child items, so their pos() is relative to the
// layout and undo has to restore the parent as well as the place.
void TestLegacyUndo::layoutComesBackWithItsMembersInside()
{
    auto canvas = newCanvas();
    ComponentWidget *layout = addAt(*canvas, ZQ::HorizontalLayout, QPointF(100, 100));
    // Enlarged before the buttons are added: with x 100 to 400 and y 100 to 200, the points (120,
    // 120) and (240, 120) both fall inside the layout.
    layout->setProperty("width", 300);
    layout->setProperty("height", 100);
    addAt(*canvas, ZQ::Button, QPointF(120, 120));
    addAt(*canvas, ZQ::Button, QPointF(240, 120));
    canvas->relayoutAll();
    ComponentWidget *first = canvas->componentById("按钮1");
    QCOMPARE(first->parentItem(), layout);
    // Copied by value now, because the buttons these positions belong to are removed with the
    // layout.
    const QPointF firstScene = first->scenePos();
    const QPointF secondScene = canvas->componentById("按钮2")->scenePos();
    // Laid out: padding 5, the second (after the 80-wide first) after a gap of 5.
    QCOMPARE(firstScene, QPointF(105, 105));
    // 105 + 80 + 5 = 190: the layout's own arrangement replaces the x of 240 at which the button
    // was added.
    QCOMPARE(secondScene, QPointF(190, 105));

    canvas->removeComponent(layout, true);
    QCOMPARE(canvas->components().size(), 1);
    canvas->undoStack()->undo();
    ComponentWidget *rebuilt = canvas->componentById("水平布局1");
    ComponentWidget *one = canvas->componentById("按钮1");
    ComponentWidget *two = canvas->componentById("按钮2");
    QVERIFY(rebuilt && one && two);
    QCOMPARE(one->parentItem(), rebuilt);
    QCOMPARE(two->parentItem(), rebuilt);
    QCOMPARE(one->scenePos(), firstScene);
    QCOMPARE(two->scenePos(), secondScene);
    // The local position is the scene position (105, 105) less the layout's origin (100, 100). A
    // member rebuilt without its parent would show (105, 105) here.
    QCOMPARE(one->pos(), QPointF(5, 5));
    QCOMPARE(one->getProperty("_parentLayout").toString(), QStringLiteral("水平布局1"));
}

void TestLegacyUndo::containerInAContainer()
{
    // An outer vertical layout holds an inner horizontal one holding a button: all three go,
    // all three come back in their places.
    auto canvas = newCanvas();
    ComponentWidget *outer = addAt(*canvas, ZQ::VerticalLayout, QPointF(100, 100));
    outer->setProperty("width", 400);
    outer->setProperty("height", 300);
    ComponentWidget *inner = addAt(*canvas, ZQ::HorizontalLayout, QPointF(120, 120));
    inner->setProperty("width", 300);
    inner->setProperty("height", 100);
    addAt(*canvas, ZQ::Button, QPointF(140, 140));
    // Run once all three are placed, so that the positions recorded below are the settled ones
    // that undo has to reproduce.
    canvas->relayoutAll();
    ComponentWidget *button = canvas->componentById("按钮1");
    QCOMPARE(inner->parentItem(), outer);
    QCOMPARE(button->parentItem(), inner);
    const QPointF innerScene = inner->scenePos();
    const QPointF buttonScene = button->scenePos();

    // Created after the components are placed. A removal signals once for each component that
    // goes, nested ones included: outer, inner and button make 3.
    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);
    canvas->removeComponent(outer, true);
    QCOMPARE(removed.count(), 3);
    QCOMPARE(canvas->components().size(), 1);
    canvas->undoStack()->undo();
    ComponentWidget *outerAgain = canvas->componentById("垂直布局1");
    ComponentWidget *innerAgain = canvas->componentById("水平布局1");
    ComponentWidget *buttonAgain = canvas->componentById("按钮1");
    QVERIFY(outerAgain && innerAgain && buttonAgain);
    QCOMPARE(innerAgain->parentItem(), outerAgain);
    QCOMPARE(buttonAgain->parentItem(), innerAgain);
    QCOMPARE(innerAgain->scenePos(), innerScene);
    QCOMPARE(buttonAgain->scenePos(), buttonScene);

    // The rebuilt containers are whole again: removing the outer one takes all three.
    removed.clear();
    // The spy was emptied just before, so the 3 counts the redo alone; without that it would read
    // 6.
    canvas->undoStack()->redo();
    QCOMPARE(removed.count(), 3);
    QCOMPARE(canvas->components().size(), 1);
}

void TestLegacyUndo::undoThenRedoOfARemoval()
{
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    button->setProperty("text", QStringLiteral("确定"));
    canvas->removeComponent(button, true);
    // Both spies start after the first removal, so they record only what undo and redo emit.
    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);
    QSignalSpy added(canvas.get(), &DesignCanvas::componentAdded);
    // Cleared so that the isModified() check after the undo shows whether the undo itself set the
    // flag.
    canvas->setModified(false);
    canvas->undoStack()->undo();
    ComponentWidget *rebuilt = canvas->componentById("按钮1");
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->getProperty("text").toString(), QStringLiteral("确定"));
    QCOMPARE(rebuilt->scenePos(), QPointF(100, 100));
    QVERIFY(!rebuilt->isSelected());
    // Undo brings the component back without emitting componentAdded, without selecting it and
    // without marking the canvas modified. The redo below differs: it emits componentRemoved and
    // does set the flag.
    QCOMPARE(added.count(), 0);
    QVERIFY(!canvas->isModified());

    canvas->undoStack()->redo();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toString(), QStringLiteral("按钮1"));
    QVERIFY(!canvas->componentById("按钮1"));
    QVERIFY(canvas->isModified());
    // A second undo after the redo shows that the command can still rebuild the component after a
    // full round.
    canvas->undoStack()->undo();
    QVERIFY(canvas->componentById("按钮1"));
}

void TestLegacyUndo::memberOfATabPageReturnsToItsPage()
{
    auto canvas = newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {300, 100}));
    // Page 1 has to be current before the button is added, since the button joins the page that is
    // showing.
    tab->setCurrentIndex(1);
    // pageContentRect() is in the tab widget's own coordinates; shifting it by scenePos() gives
    // the scene coordinates in which the button is placed.
    const QRectF page = tab->pageContentRect().translated(tab->scenePos());
    ComponentWidget *button = addAt(*canvas, ZQ::Button, page.topLeft() + QPointF(20, 20));
    QCOMPARE(tab->pageChildren(1), QList<ComponentWidget *>({button}));
    const QPointF local = button->pos();
    // Page 0 is made current before the removal, so the undo can only put the button on page 1
    // from its remembered index, not from the current page.
    tab->setCurrentIndex(0);

    canvas->removeComponent(button, true);
    QVERIFY(tab->pageChildren(1).isEmpty());
    canvas->undoStack()->undo();
    ComponentWidget *rebuilt = canvas->componentById("按钮1");
    QCOMPARE(rebuilt->parentItem(), tab);
    QCOMPARE(tab->pageChildren(1), QList<ComponentWidget *>({rebuilt}));
    QCOMPARE(rebuilt->pos(), local);
    // Page 1 is not current: hidden until it is.
    QVERIFY(!rebuilt->isVisible());
    tab->setCurrentIndex(1);
    QVERIFY(rebuilt->isVisible());
}

void TestLegacyUndo::memberOfAGoneTabWidgetStaysAtTopLevel()
{
    auto canvas = newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {300, 100}));
    const QRectF page = tab->pageContentRect().translated(tab->scenePos());
    ComponentWidget *button = addAt(*canvas, ZQ::Button, page.topLeft() + QPointF(20, 20));
    canvas->removeComponent(button, true); // undo entry 1
    canvas->removeComponent(tab, false); // not undoable: the tab widget is gone for good
    // The tab widget's removal left no entry, so this undo reaches the button's removal, whose
    // page no longer exists.
    canvas->undoStack()->undo();
    ComponentWidget *rebuilt = canvas->componentById("按钮1");
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->parentItem(), nullptr);
    // Both link properties are dropped along with the parent, so no reference to the missing tab
    // widget remains, and the button is visible at top level.
    QVERIFY(!rebuilt->properties().contains("_parentTabWidget"));
    QVERIFY(!rebuilt->properties().contains("_tabPageIndex"));
    QVERIFY(rebuilt->isVisible());
}

void TestLegacyUndo::commandsOfReplacedComponentsDoNothing()
{
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    Mouse mouse(*canvas);
    // Moves the button from x 100 to 200 and leaves a move command on the stack, below the removal
    // that follows.
    mouse.drag(QPointF(110, 110), QPointF(100, 0));
    QCOMPARE(button->scenePos(), QPointF(200, 100));
    canvas->removeComponent(button, true);
    // Destroys at once whatever is waiting in deleteLater(), which would otherwise outlive the
    // undo calls because this slot does not return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    canvas->undoStack()->undo(); // the removal
    canvas->undoStack()->undo(); // the move of the old object
    ComponentWidget *rebuilt = canvas->componentById("按钮1");
    // Had the old move command been applied to the rebuilt button, it would now be back at x 100.
    // The command belongs to the earlier object and is not passed on to a new one with the same
    // id.
    QCOMPARE(rebuilt->scenePos(), QPointF(200, 100));
    // The move was undone last, so this redoes the move and not the removal; it has no effect
    // either.
    canvas->undoStack()->redo();
    QCOMPARE(rebuilt->scenePos(), QPointF(200, 100));
}

QTEST_MAIN(TestLegacyUndo)
#include "tst_legacy_undo.moc"
