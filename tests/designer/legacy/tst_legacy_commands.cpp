// The canvas's commands outside mouse gestures: drops from the palette, stacking, the lock, the
// window's flex layout switches, dissolving a layout, the component slots, alignment and same
// size.

#include "canvasfixture.h"
#include "tabwidgetcomponent.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using ZQTest::addAt;

namespace {

// The payload under this format is the component kind's number as decimal text: "4" drops a
// button, "2" a tab control, "0" a window.
const QString paletteMime = QStringLiteral("application/x-zq-component");

// A drop on the viewport as a drag from the palette ends; true when the canvas accepted it.
bool drop(DesignCanvas &canvas, const QByteArray &payload, QPointF scenePoint,
          const QString &format = paletteMime)
{
    // Both events keep only a pointer to this object. It may live on the stack because sendEvent()
    // returns after the handler has run.
    QMimeData mime;
    mime.setData(format, payload);
    // Tests think in scene coordinates, events carry viewport pixels. The mapping yields a QPoint,
    // so a fractional scene point is rounded here, before the canvas applies its grid.
    const QPoint at = canvas.mapFromScene(scenePoint);
    // Qt delivers a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    // Qt creates drop events as ignored, so true needs a handler that accepted this one. After a
    // refused entry there is no drop target, the event reaches nobody and the result is false.
    QDropEvent event(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &event);
    return event.isAccepted();
}

// Tests the entry half of a drag alone. The payload is a valid button number, so the format is
// what decides, and with no drop following nothing is created.
bool dragEnterAccepted(DesignCanvas &canvas, const QString &format)
{
    QMimeData mime;
    mime.setData(format, "4");
    QDragEnterEvent event(QPoint(200, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &event);
    return event.isAccepted();
}

// A canvas without any component, for tests in which a main window would bound new components or
// lay them out. The caller owns it.
std::unique_ptr<DesignCanvas> emptyCanvas()
{
    auto canvas = std::make_unique<DesignCanvas>();
    canvas->resize(1000, 800);
    // Without a window the scene's rectangle bounds new components.
    canvas->scene()->setSceneRect(QRectF(0, 0, 2000, 1500));
    // A view given its own rectangle stops following the scene's, so the mapping in drop() does
    // not shift when the scene changes.
    canvas->setSceneRect(QRectF(0, 0, 2000, 1500));
    canvas->show();
    return canvas;
}

// Replaces the selection, adding in list order. The order matters to sameSize(), where the first
// component selected gives the size; the second argument of selectComponent() keeps those selected
// before.
void select(DesignCanvas &canvas, const QList<ComponentWidget *> &components)
{
    canvas.clearSelection();
    for (ComponentWidget *component : components)
        canvas.selectComponent(component, true);
}

// The commands the tables name.
void run(DesignCanvas &canvas, const QString &command)
{
    // Pointers to member functions let a data row name its command as plain text. All entries
    // therefore need the same signature, without arguments or result.
    static const QHash<QString, void (DesignCanvas::*)()> commands {
        {"front", &DesignCanvas::bringToFront},   {"back", &DesignCanvas::sendToBack},
        {"forward", &DesignCanvas::bringForward}, {"backward", &DesignCanvas::sendBackward},
        {"left", &DesignCanvas::alignLeft},       {"right", &DesignCanvas::alignRight},
        {"top", &DesignCanvas::alignTop},         {"bottom", &DesignCanvas::alignBottom},
        {"hcenter", &DesignCanvas::alignHCenter}, {"vcenter", &DesignCanvas::alignVCenter},
        {"width", &DesignCanvas::makeSameWidth},  {"height", &DesignCanvas::makeSameHeight},
        {"size", &DesignCanvas::makeSameSize},
    };
    // An unknown name would give a null member pointer, and calling through it is undefined.
    // QVERIFY2 returns from this helper only, which is why run() is void; the calling test goes
    // on, marked as failed.
    QVERIFY2(commands.contains(command), qPrintable(command));
    (canvas.*commands.value(command))();
}

// The width is set after adding, so the component is first placed with its default size. Neither
// step leaves an undo entry: oneSelectedChangesNothing() finds the stack empty after calling this.
ComponentWidget *buttonAt(DesignCanvas &canvas, QPointF at, int width = 100)
{
    ComponentWidget *button = addAt(canvas, ZQ::Button, at);
    button->setProperty(QStringLiteral("width"), width);
    return button;
}

} // namespace

// Each test builds its own canvas, so the tests can run alone or in another order. What they share
// is the static counters for default names, which init() resets. A function ending in _data
// supplies the rows for the slot named without that ending.
class TestLegacyCommands : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy stores signal arguments as QVariant and needs the pointer type registered to
    // record what componentAdded carries.
    void initTestCase() { qRegisterMetaType<ComponentWidget *>(); }
    // Qt Test runs init() before each test function and each data row. Without the reset,
    // numbering would go on from the previous test, and lookups by names such as 按钮1 or 窗口2 would
    // find nothing.
    void init() { ComponentWidget::clearDefaultNameCounters(); }

    void dropsOnAnEmptyDesign();
    void dropOfAButtonIsSelectedAloneAndAnnounced();
    void dropOnATabPageJoinsTheCurrentPage();
    void dropsThatCreateNothing_data();
    void dropsThatCreateNothing();
    void onlyPaletteDragsAreAccepted();

    void stacking_data();
    void stacking();
    void lockToggleSwapsAndMarksModified();
    void windowFlexSwitches();
    void breakLayout();
    void breakLayoutLeavesOtherKinds();
    void resizingTheMainWindowSetsTheDesignSize();
    void slotsIgnoreComponentsOfOtherCanvases();

    void alignment_data();
    void alignment();
    void alignLeftIsOneUndoStep();
    void alignmentCountsTheWindowWithoutMovingIt();
    void sameSize_data();
    void sameSize();
    void oneSelectedChangesNothing();
};

// Covers the first drops of a new design: a button with no window around it, then two windows, of
// which the first becomes the main one.
void TestLegacyCommands::dropsOnAnEmptyDesign()
{
    auto canvas = emptyCanvas();
    // No window yet: the scene bounds the drop, so only the grid moves it.
    QVERIFY(drop(*canvas, "4", QPointF(13, 6)));
    QCOMPARE(canvas->components().size(), 1);
    // Each coordinate goes to the nearest multiple of 4, halves upwards: 13 / 4 = 3.25 gives 12,
    // and 6 / 4 = 1.5 gives 8.
    QCOMPARE(canvas->components().at(0)->pos(), QPointF(12, 8));

    QVERIFY(drop(*canvas, "0", QPointF(300, 300)));
    QVERIFY(drop(*canvas, "0", QPointF(500, 200)));
    // The first window takes a fixed name without a number. The counter has still moved on, so the
    // next window is number 2. Id and text start out equal.
    ComponentWidget *first = canvas->componentById(QStringLiteral("主窗口"));
    ComponentWidget *second = canvas->componentById(QStringLiteral("窗口2"));
    QVERIFY(first && second);
    QVERIFY(first->getProperty("isMainWindow").toBool());
    QVERIFY(!second->getProperty("isMainWindow").toBool());
    QCOMPARE(first->getProperty("text").toString(), QStringLiteral("主窗口"));
    QCOMPARE(second->getProperty("text").toString(), QStringLiteral("窗口2"));
    // A window does not land where it was dropped: (300, 300) and (500, 200) both end at (10, 10).
    QCOMPARE(first->pos(), QPointF(10, 10));
    QCOMPARE(second->pos(), QPointF(10, 10));
    // Far below the 0 that a new button gets, so windows stay behind the components placed on
    // them.
    QCOMPARE(first->zValue(), -1000.0);
    QCOMPARE(second->zValue(), -1000.0);
    // Three drops, one selected component: each drop replaces the selection instead of adding to
    // it.
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {second});
}

void TestLegacyCommands::dropOfAButtonIsSelectedAloneAndAnnounced()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *other = addAt(*canvas, ZQ::Label, QPointF(400, 300));
    // Two components are selected beforehand, the window among them, so that the later check shows
    // the drop clears an existing selection.
    select(*canvas, {other, ZQTest::mainWindowOf(*canvas)});
    // Building the canvas and adding the label may have marked the design. Cleared here, the flag
    // tells of the drop alone.
    canvas->setModified(false);
    QSignalSpy added(canvas.get(), &DesignCanvas::componentAdded);

    QVERIFY(drop(*canvas, "4", QPointF(101, 203)));
    ComponentWidget *button = canvas->componentById(QStringLiteral("按钮1"));
    QVERIFY(button);
    // Grid again: 101 goes down to 100, 203 goes up to 204.
    QCOMPARE(button->pos(), QPointF(100, 204));
    QCOMPARE(button->getProperty("text").toString(), QStringLiteral("按钮1"));
    QCOMPARE(button->componentName(), QStringLiteral("按钮1"));
    QCOMPARE(button->zValue(), 0.0);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<ComponentWidget *>(), button);
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {button});
    QVERIFY(button->isSelected());
    QVERIFY(!other->isSelected());
    QVERIFY(canvas->isModified());

    // Outside the main window's client area it is moved inside.
    QVERIFY(drop(*canvas, "4", QPointF(5, 5)));
    // The main window sits at (10, 10) and its title takes 30, so the client area starts at (10,
    // 40). The bounds win over the grid, since 10 is no multiple of 4.
    QCOMPARE(canvas->componentById(QStringLiteral("按钮2"))->pos(), QPointF(10, 40));
}

void TestLegacyCommands::dropOnATabPageJoinsTheCurrentPage()
{
    auto canvas = ZQTest::newCanvas();
    auto *tabs = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {100, 100}));
    QVERIFY(tabs);
    // Page 1 rather than the first page, so that a drop joining page 0 by default would be
    // noticed.
    tabs->setCurrentIndex(1);
    // pageContentRect() is in the tab control's own coordinates; adding its scene position gives
    // the scene point drop() expects.
    const QPointF inPage = tabs->scenePos() + tabs->pageContentRect().center();
    QVERIFY(drop(*canvas, "4", inPage));
    ComponentWidget *button = canvas->componentById(QStringLiteral("按钮1"));
    QVERIFY(button);
    // Membership is held in several places that must agree: the parent item, the page's list of
    // children, and two properties with the tab control's id and the page index.
    QCOMPARE(button->parentItem(), tabs);
    QCOMPARE(tabs->pageChildren(1), QList<ComponentWidget *> {button});
    QCOMPARE(button->getProperty("_parentTabWidget").toString(), tabs->componentId());
    QCOMPARE(button->getProperty("_tabPageIndex").toInt(), 1);

    // A tab control dropped there stays at top level.
    QVERIFY(drop(*canvas, "2", inPage));
    // Number 2, because the tab control added at the start of the test used up number 1.
    ComponentWidget *inner = canvas->componentById(QStringLiteral("选项卡2"));
    QVERIFY(inner);
    QVERIFY(!inner->parentItem());
    QVERIFY(!inner->getProperty("_parentTabWidget").isValid());
}

// The second column is whether the canvas accepts the drop, which is separate from whether a
// component results. A payload that is no number is refused; a number without a component behind
// it is accepted and has no effect.
void TestLegacyCommands::dropsThatCreateNothing_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("accepted");
    // Read as 0, a payload without digits used to make a window.
    QTest::newRow("not a number") << QByteArray("按钮") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The text must be a number as a whole; a leading 4 does not make it a button.
    QTest::newRow("digits and text") << QByteArray("4x") << false;
    // A kind without a component class is still taken from the palette.
    QTest::newRow("kind without class") << QByteArray("16") << true;
    // The range is not checked before accepting either, so 99 behaves like a kind that has no
    // class.
    QTest::newRow("out of range") << QByteArray("99") << true;
}

void TestLegacyCommands::dropsThatCreateNothing()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    auto canvas = ZQTest::newCanvas();
    QSignalSpy added(canvas.get(), &DesignCanvas::componentAdded);
    QCOMPARE(drop(*canvas, payload, QPointF(200, 200)), accepted);
    // The one component is the main window that newCanvas() provides.
    QCOMPARE(canvas->components().size(), 1);
    QCOMPARE(added.count(), 0);
    QVERIFY(!canvas->isModified());
}

void TestLegacyCommands::onlyPaletteDragsAreAccepted()
{
    auto canvas = ZQTest::newCanvas();
    QVERIFY(dragEnterAccepted(*canvas, paletteMime));
    QVERIFY(!dragEnterAccepted(*canvas, QStringLiteral("text/plain")));
    QVERIFY(!dragEnterAccepted(*canvas, QStringLiteral("application/x-zelqora-design-components")));
    // The payload would make a button under the palette's format, so the refusal comes from the
    // format alone.
    QVERIFY(!drop(*canvas, "4", QPointF(200, 200), QStringLiteral("text/plain")));
    QCOMPARE(canvas->components().size(), 1);
}

// Three starting z values, then what the two selected buttons must end with. The third button is
// not selected and keeps its own, but it counts when the highest value is looked for.
void TestLegacyCommands::stacking_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<qreal>("firstZ");
    QTest::addColumn<qreal>("secondZ");
    QTest::addColumn<qreal>("otherZ");
    QTest::addColumn<qreal>("expectedFirst");
    QTest::addColumn<qreal>("expectedSecond");
    // The highest value on the canvas is 5, so both selected buttons get 5 + 1 = 6. They end up
    // level: their former difference of 3 is not kept.
    QTest::newRow("front above the highest") << "front" << 0.0 << 3.0 << 5.0 << 6.0 << 6.0;
    QTest::newRow("front when all are 0") << "front" << 0.0 << 0.0 << 0.0 << 1.0 << 1.0;
    // The selection itself counts towards the highest: 7 + 1 = 8, even though the button with 7
    // was in front already.
    QTest::newRow("front when the selection is highest")
        << "front" << 7.0 << 2.0 << 1.0 << 8.0 << 8.0;
    // Back means 0, not one below the lowest, so the buttons stay above the windows at -1000.
    QTest::newRow("back to 0") << "back" << 3.0 << 4.0 << 5.0 << 0.0 << 0.0;
    // One step each, without regard to the neighbours: 0 becomes 1 and 3 becomes 4, still behind
    // the button at 5.
    QTest::newRow("forward") << "forward" << 0.0 << 3.0 << 5.0 << 1.0 << 4.0;
    // The step down ends at 0: the first button stays there, the second goes from 3 to 2.
    QTest::newRow("backward stops at 0") << "backward" << 0.0 << 3.0 << 5.0 << 0.0 << 2.0;
}

void TestLegacyCommands::stacking()
{
    QFETCH(QString, command);
    QFETCH(qreal, firstZ);
    QFETCH(qreal, secondZ);
    QFETCH(qreal, otherZ);
    QFETCH(qreal, expectedFirst);
    QFETCH(qreal, expectedSecond);
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *window = ZQTest::mainWindowOf(*canvas);
    ComponentWidget *first = buttonAt(*canvas, {100, 100});
    ComponentWidget *second = buttonAt(*canvas, {100, 200});
    ComponentWidget *other = buttonAt(*canvas, {100, 300});
    first->setZValue(firstZ);
    second->setZValue(secondZ);
    other->setZValue(otherZ);
    const qreal windowZ = window->zValue();
    // The window stands in the middle of the selection. The command has to skip it and still reach
    // the button after it.
    select(*canvas, {first, window, second});
    canvas->setModified(false);

    run(*canvas, command);
    QCOMPARE(first->zValue(), expectedFirst);
    QCOMPARE(second->zValue(), expectedSecond);
    QCOMPARE(other->zValue(), otherZ);
    QCOMPARE(window->zValue(), windowZ);
    // Holds for all rows, because each one changes the z value of at least one selected button.
    QVERIFY(canvas->isModified());
}

void TestLegacyCommands::lockToggleSwapsAndMarksModified()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *locked = buttonAt(*canvas, {100, 100});
    ComponentWidget *free = buttonAt(*canvas, {100, 200});
    locked->setLocked(true);
    select(*canvas, {locked, free});
    canvas->setModified(false);
    // The spies are named after what is about to happen: this one watches the button that starts
    // out locked.
    QSignalSpy unlockedSpy(locked, &ComponentWidget::lockedChanged);
    QSignalSpy lockedSpy(free, &ComponentWidget::lockedChanged);

    // Each component flips its own state. A mixed selection is swapped, not brought to one common
    // state.
    canvas->toggleLockSelection();
    QVERIFY(!locked->isLocked());
    QVERIFY(free->isLocked());
    // The lock works through the item flag, so flag and state must change together or a locked
    // component could still be dragged.
    QVERIFY(locked->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(!(free->flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(unlockedSpy.count(), 1);
    QCOMPARE(unlockedSpy.at(0).at(0).toBool(), false);
    QCOMPARE(lockedSpy.at(0).at(0).toBool(), true);
    // The file stores the lock: the design has changed.
    QVERIFY(canvas->isModified());
    QVERIFY(canvas->saveToJson().contains(QStringLiteral("\"locked\": true")));
}

void TestLegacyCommands::windowFlexSwitches()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *window = ZQTest::mainWindowOf(*canvas);
    // The list order is the row's order.
    ComponentWidget *fixed = buttonAt(*canvas, {100, 100});
    ComponentWidget *grower = buttonAt(*canvas, {300, 300});
    // Selection decides who grows: selected components get flexGrow 1. The window is selected too,
    // to show that it is left out.
    select(*canvas, {grower, window});
    canvas->setModified(false);

    canvas->setWindowFlexHorizontal();
    QCOMPARE(window->getProperty("flexLayout").toBool(), true);
    QCOMPARE(window->getProperty("flexDirection").toString(), QStringLiteral("水平"));
    QCOMPARE(window->getProperty("alignItems").toString(), QStringLiteral("拉伸"));
    QCOMPARE(grower->getProperty("flexGrow").toInt(), 1);
    // A missing flexGrow and a 0 mean the same here, no growth, so either is accepted.
    QVERIFY(!fixed->getProperty("flexGrow").isValid() || fixed->getProperty("flexGrow") == 0);
    QVERIFY(!window->getProperty("flexGrow").isValid());
    QVERIFY(canvas->isModified());
    // Laid out in a row, stretched to the client height: the grower takes the rest of the width.
    QCOMPARE(fixed->scenePos().y(), grower->scenePos().y());
    QVERIFY(fixed->scenePos().x() < grower->scenePos().x());
    QVERIFY(grower->size().width() > 500);
    QVERIFY(fixed->size().height() > 500);

    // Goes straight from row to column without clearing first. The members now share x and follow
    // each other in y, still in list order.
    canvas->setWindowFlexVertical();
    QCOMPARE(window->getProperty("flexDirection").toString(), QStringLiteral("垂直"));
    QCOMPARE(fixed->scenePos().x(), grower->scenePos().x());
    QVERIFY(fixed->scenePos().y() < grower->scenePos().y());

    // Reset so that the last check shows clearing the layout marks the design by itself.
    canvas->setModified(false);
    const QPointF at = grower->scenePos();
    const QSizeF size = grower->size();
    // Only the flexLayout switch goes off. Direction, growth and the geometry the layout produced
    // all stay, so nothing jumps on the canvas.
    canvas->clearWindowFlexLayout();
    QCOMPARE(window->getProperty("flexLayout").toBool(), false);
    QCOMPARE(window->getProperty("flexDirection").toString(), QStringLiteral("垂直"));
    QCOMPARE(grower->getProperty("flexGrow").toInt(), 1);
    QCOMPARE(grower->scenePos(), at);
    QCOMPARE(grower->size(), size);
    QVERIFY(canvas->isModified());

    // Without a window the switches still mark the design.
    auto empty = emptyCanvas();
    empty->setWindowFlexHorizontal();
    QVERIFY(empty->isModified());
}

// Dissolving a container frees its members where they stand and removes the container alone.
// Positions are compared in scene coordinates, because pos() changes its meaning when the parent
// item goes away.
void TestLegacyCommands::breakLayout()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *layout = addAt(*canvas, ZQ::HorizontalLayout, {100, 100});
    layout->setProperty(QStringLiteral("width"), 300);
    layout->setProperty(QStringLiteral("height"), 80);
    ComponentWidget *first = buttonAt(*canvas, {120, 120}, 60);
    ComponentWidget *second = buttonAt(*canvas, {200, 120}, 60);
    // One member is locked to show that freeing gives back the movable flag according to each
    // member's lock, not to all alike.
    second->setLocked(true);
    // The positions to be preserved are those the layout assigns, so it has to run before they are
    // read.
    canvas->relayoutAll();
    QCOMPARE(first->parentItem(), layout);
    QCOMPARE(second->parentItem(), layout);
    const QPointF firstAt = first->scenePos();
    const QPointF secondAt = second->scenePos();
    const QString id = layout->componentId();
    // Counted here and compared as entries + 1 later, so the check does not rest on what the setup
    // put on the stack.
    const int entries = canvas->undoStack()->count();
    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);

    canvas->breakLayout(layout);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toString(), id);
    QVERIFY(!canvas->componentById(id));
    for (ComponentWidget *member : {first, second}) {
        QVERIFY(canvas->components().contains(member));
        QVERIFY(!member->parentItem());
        // toString() turns both a missing property and an empty one into an empty string, so
        // either counts as cleared.
        QCOMPARE(member->getProperty("_parentLayout").toString(), QString());
    }
    // Freed members land on whole pixels, cut off and not rounded: a laid out x of 133.5 would
    // become 133.
    QCOMPARE(first->scenePos(), QPointF(int(firstAt.x()), int(firstAt.y())));
    QCOMPARE(second->scenePos(), QPointF(int(secondAt.x()), int(secondAt.y())));
    QCOMPARE(first->getProperty("x").toInt(), int(firstAt.x()));
    QVERIFY(first->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(!(second->flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(canvas->undoStack()->count(), entries + 1);

    // One undo brings the container back, not laid out and without the freed members.
    canvas->undoStack()->undo();
    ComponentWidget *restored = canvas->componentById(id);
    QVERIFY(restored);
    // With its layout on, the restored container could start arranging components again. The undo
    // entry covers the container's removal, not the release of the members, which stay free where
    // they are.
    QCOMPARE(restored->getProperty("flexLayout").toBool(), false);
    QVERIFY(!first->parentItem());
    QCOMPARE(first->scenePos(), QPointF(int(firstAt.x()), int(firstAt.y())));
}

// Only row and column containers are dissolved. For other kinds, a null pointer and a foreign
// component the call returns without an undo entry or a modified mark.
void TestLegacyCommands::breakLayoutLeavesOtherKinds()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *grid = addAt(*canvas, ZQ::GridLayout, {100, 100});
    ComponentWidget *box = addAt(*canvas, ZQ::GroupBox, {400, 100});
    const int count = canvas->components().size();
    canvas->setModified(false);
    canvas->breakLayout(grid);
    canvas->breakLayout(box);
    canvas->breakLayout(nullptr);
    QCOMPARE(canvas->components().size(), count);
    QCOMPARE(canvas->undoStack()->count(), 0);
    QVERIFY(!canvas->isModified());

    // A layout of another canvas is left alone too.
    auto other = ZQTest::newCanvas();
    ComponentWidget *foreign = addAt(*other, ZQ::VerticalLayout, {100, 100});
    canvas->breakLayout(foreign);
    // Both the membership and the layout switch are checked: the foreign container must be neither
    // removed nor turned off halfway.
    QVERIFY(other->components().contains(foreign));
    QVERIFY(foreign->getProperty("flexLayout").toBool());
}

void TestLegacyCommands::resizingTheMainWindowSetsTheDesignSize()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *window = ZQTest::mainWindowOf(*canvas);
    QSignalSpy resized(canvas.get(), &DesignCanvas::componentResized);
    window->resize(500, 400);
    QCOMPARE(canvas->canvasWidth(), 500);
    // The design size is the client area: a window height of 400 less the 30 of the title gives
    // 370. The width is taken over whole.
    QCOMPARE(canvas->canvasHeight(), 370);
    QCOMPARE(resized.count(), 1);
    QVERIFY(canvas->isModified());

    // A secondary window is no design size; a flat window stays at least 1 high.
    canvas->addComponent(ZQ::Window, QPoint());
    ComponentWidget *second = canvas->componentById(QStringLiteral("窗口2"));
    second->resize(300, 200);
    QCOMPARE(canvas->canvasWidth(), 500);
    window->resize(320, 10);
    // 10 - 30 would be -20; the height is raised to 1.
    QCOMPARE(canvas->canvasHeight(), 1);
    // Back to a size that holds the button placed next: the window then spans x 10 to 510 and y 10
    // to 410.
    window->resize(500, 400);

    // The window's flex layout follows its size (the button clear of the second window, which
    // would hold it).
    canvas->setWindowFlexVertical();
    ComponentWidget *button = buttonAt(*canvas, {380, 300});
    QCOMPARE(button->parentItem(), window);
    canvas->relayoutAll();
    const QPointF at = button->pos();
    // Pushed off its place by hand so that the resize has something to put right. As the column's
    // only member it belongs at the same top left corner in any window size, so the old position
    // is the expected one.
    button->setPos(at + QPointF(50, 50));
    window->resize(400, 300);
    QCOMPARE(button->pos(), at);
}

// Emits the component's signals directly. The canvas stays connected to a component that has left
// its scene, so its slots must check where the sender is before they forward or mark anything.
void TestLegacyCommands::slotsIgnoreComponentsOfOtherCanvases()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = buttonAt(*canvas, {100, 100});
    canvas->setModified(false);
    QSignalSpy moved(canvas.get(), &DesignCanvas::componentMoved);
    QSignalSpy events(canvas.get(), &DesignCanvas::componentEventTriggered);
    emit button->moved();
    emit button->eventTriggered(button, QStringLiteral("单击"), {1});
    QCOMPARE(moved.count(), 1);
    QVERIFY(canvas->isModified());
    QCOMPARE(events.count(), 1);
    // Argument 0 is the component, 1 the event's name and 2 its arguments, in the order they were
    // emitted.
    QCOMPARE(events.at(0).at(1).toString(), QStringLiteral("单击"));
    QCOMPARE(events.at(0).at(2).toList(), QVariantList {1});

    // Taken out of the scene (as by a removal still in the undo history): no signal, no mark.
    canvas->scene()->removeItem(button);
    canvas->setModified(false);
    emit button->moved();
    emit button->resized();
    emit button->eventTriggered(button, QStringLiteral("单击"), {});
    QCOMPARE(moved.count(), 1);
    QCOMPARE(events.count(), 1);
    QVERIFY(!canvas->isModified());
    // removeItem() hands ownership to the caller. Putting the button back lets the scene delete it
    // at the end.
    canvas->scene()->addItem(button);
}

void TestLegacyCommands::alignment_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<QRectF>>("rects");
    QTest::addColumn<QList<QPointF>>("expected");
    // Right edges are 10 + 80 = 90 and 50 + 100 = 150. The larger one counts, so the results are
    // 150 - 80 = 70 and 150 - 100 = 50.
    const QList<QRectF> rightCase {QRectF(10, 100, 80, 30), QRectF(50, 200, 100, 30)};
    // The smallest x is 12, held by the second button; widths play no part.
    QTest::newRow("left") << "left"
                          << QList<QRectF> {{40, 100, 100, 30},
                                            {12, 200, 100, 30},
                                            {30, 300, 60, 30}}
                          << QList<QPointF> {{12, 100}, {12, 200}, {12, 300}};
    QTest::newRow("right") << "right" << rightCase << QList<QPointF> {{70, 100}, {50, 200}};
    QTest::newRow("top") << "top" << QList<QRectF> {{100, 120, 80, 30}, {200, 80, 80, 50}}
                         << QList<QPointF> {{100, 80}, {200, 80}};
    // Bottom edges are 150 and 130; aligned to 150, the buttons start at 150 - 30 = 120 and 150 -
    // 50 = 100.
    QTest::newRow("bottom") << "bottom" << QList<QRectF> {{100, 120, 80, 30}, {200, 80, 80, 50}}
                            << QList<QPointF> {{100, 120}, {200, 100}};
    // The target is the mean of the centres, not the middle of the joint rectangle: (50 + 125) / 2
    // = 87.5, which gives 87.5 - 50 = 37.5 and 87.5 - 25 = 62.5. The middle of the joint rectangle
    // would be 75.
    QTest::newRow("horizontal centre")
        << "hcenter" << QList<QRectF> {{0, 100, 100, 30}, {100, 200, 50, 30}}
        << QList<QPointF> {{37.5, 100}, {62.5, 200}};
    // Centres 110 and 160 have the mean 135, so the tops are 135 - 10 = 125 and 135 - 20 = 115.
    QTest::newRow("vertical centre")
        << "vcenter" << QList<QRectF> {{100, 100, 80, 20}, {200, 140, 80, 40}}
        << QList<QPointF> {{100, 125}, {200, 115}};
}

void TestLegacyCommands::alignment()
{
    QFETCH(QString, command);
    QFETCH(QList<QRectF>, rects);
    QFETCH(QList<QPointF>, expected);
    // No window here: one row starts at x 0, left of a main window's client area, and would be
    // moved inside.
    auto canvas = emptyCanvas();
    // The rows use positions off the grid, such as 10 and 50, which snapping would shift.
    canvas->setSnapToGrid(false);
    QList<ComponentWidget *> buttons;
    for (const QRectF &rect : rects) {
        ComponentWidget *button = addAt(*canvas, ZQ::Button, rect.topLeft());
        button->setProperty(QStringLiteral("width"), int(rect.width()));
        button->setProperty(QStringLiteral("height"), int(rect.height()));
        button->setPos(rect.topLeft());
        buttons.append(button);
    }
    select(*canvas, buttons);
    canvas->setModified(false);
    run(*canvas, command);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->pos(), expected.at(i));
    QCOMPARE(canvas->undoStack()->count(), 1);
    // The text counts the whole selection, including a button already in place: the "left" row
    // says 3 although its second button does not move.
    QCOMPARE(canvas->undoStack()->text(0), QStringLiteral("移动 %1 个组件").arg(buttons.size()));
    // The undo entry alone would let closing lose the alignment.
    QVERIFY(canvas->isModified());
}

void TestLegacyCommands::alignLeftIsOneUndoStep()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *a = buttonAt(*canvas, {40, 100});
    ComponentWidget *b = buttonAt(*canvas, {12, 200});
    ComponentWidget *c = buttonAt(*canvas, {32, 300});
    select(*canvas, {a, b, c});
    canvas->alignLeft();
    QCOMPARE(a->pos().x(), 12.0);
    QCOMPARE(c->pos().x(), 12.0);
    canvas->undoStack()->undo();
    QCOMPARE(a->pos(), QPointF(40, 100));
    QCOMPARE(b->pos(), QPointF(12, 200));
    QCOMPARE(c->pos(), QPointF(32, 300));
    canvas->undoStack()->redo();
    QCOMPARE(a->pos(), QPointF(12, 100));

    // A member of a tab page aligns on its page's coordinates.
    auto *tabs = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {300, 300}));
    const QPointF inPage = tabs->scenePos() + tabs->pageContentRect().topLeft() + QPointF(40, 40);
    ComponentWidget *member = buttonAt(*canvas, inPage);
    QCOMPARE(member->parentItem(), tabs);
    // In the tab control's coordinates, hence small even though the control stands at x 300. The
    // next check makes sure of that, since the comparison below depends on it.
    const qreal local = member->pos().x();
    QVERIFY(local < 100);
    select(*canvas, {member, a});
    canvas->alignLeft();
    // The pos() values are compared as they are, each in its parent's coordinates. Both buttons
    // get the same number, yet in the scene the member lies about 300 further right.
    QCOMPARE(member->pos().x(), qMin(local, 12.0));
    QCOMPARE(a->pos().x(), qMin(local, 12.0));
}

void TestLegacyCommands::alignmentCountsTheWindowWithoutMovingIt()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *window = ZQTest::mainWindowOf(*canvas);
    ComponentWidget *a = buttonAt(*canvas, {40, 100});
    ComponentWidget *b = buttonAt(*canvas, {60, 200});
    select(*canvas, {a, window, b});
    canvas->alignLeft();
    // The smallest x among 40, 10 and 60 is the window's 10, so the buttons go to its left edge.
    QCOMPARE(a->pos().x(), 10.0);
    QCOMPARE(b->pos().x(), 10.0);
    QCOMPARE(window->pos(), QPointF(10, 10));
}

void TestLegacyCommands::sameSize_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<QSizeF>>("expected");
    // Selected in the order 120 × 30, 80 × 60, 200 × 40.
    QTest::newRow("width") << "width" << QList<QSizeF> {{120, 30}, {120, 60}, {120, 40}};
    // Only the height is taken from the first, 30; the widths 120, 80 and 200 stay.
    QTest::newRow("height") << "height" << QList<QSizeF> {{120, 30}, {80, 30}, {200, 30}};
    QTest::newRow("size") << "size" << QList<QSizeF> {{120, 30}, {120, 30}, {120, 30}};
}

void TestLegacyCommands::sameSize()
{
    QFETCH(QString, command);
    QFETCH(QList<QSizeF>, expected);
    auto canvas = ZQTest::newCanvas();
    const QList<QSizeF> sizes {{120, 30}, {80, 60}, {200, 40}};
    QList<ComponentWidget *> selection;
    // Added in another order than selected: the first selected is the reference.
    for (int i = 2; i >= 0; --i) {
        // The loop runs from the last size to the first and prepends, so the selection is in the
        // order of sizes while the canvas holds the reverse.
        ComponentWidget *c = buttonAt(*canvas, {100, 100.0 + 100 * i}, int(sizes.at(i).width()));
        c->setProperty(QStringLiteral("height"), int(sizes.at(i).height()));
        selection.prepend(c);
    }
    select(*canvas, selection);
    canvas->setModified(false);
    QSignalSpy resized(canvas.get(), &DesignCanvas::componentResized);
    run(*canvas, command);
    for (int i = 0; i < selection.size(); ++i) {
        QCOMPARE(selection.at(i)->size(), expected.at(i));
        // The properties must follow the size, or the property values and the shown component
        // would disagree.
        QCOMPARE(selection.at(i)->getProperty("width").toInt(), int(expected.at(i).width()));
        QCOMPARE(selection.at(i)->getProperty("height").toInt(), int(expected.at(i).height()));
    }
    QCOMPARE(resized.count(), 2); // the reference keeps its size
    QVERIFY(canvas->isModified());
    // Unlike alignment, same size leaves no undo entry; the modified flag is the only trace
    // besides the new sizes.
    QCOMPARE(canvas->undoStack()->count(), 0);
}

void TestLegacyCommands::oneSelectedChangesNothing()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = buttonAt(*canvas, {100, 100});
    select(*canvas, {button});
    const QSizeF size = button->size();
    canvas->setModified(false);
    // Alignment and same size need a second component to compare with. With one they must stop
    // before touching the undo stack or the modified flag, which the checks after the loop cover
    // for all nine commands together.
    for (const char *command :
         {"left", "right", "top", "bottom", "hcenter", "vcenter", "width", "height", "size"})
        run(*canvas, QString::fromLatin1(command));
    QCOMPARE(button->pos(), QPointF(100, 100));
    QCOMPARE(button->size(), size);
    QCOMPARE(canvas->undoStack()->count(), 0);
    QVERIFY(!canvas->isModified());
}

QTEST_MAIN(TestLegacyCommands)
#include "tst_legacy_commands.moc"
