// The native canvas's undo steps: additions and removals rebuilt by instance id, geometry and
// property steps that find their item again after it was deleted and rebuilt, the silent name
// keys, width resizing, and z order and lock as undoable edits.

#include "nativecanvas.h"
#include "nativescene.h"
#include "zqwincommands.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using ZQTest::SceneMouse;

// Drives a fresh canvas per test through its public calls, its context menu or simulated mouse
// input, then walks the undo stack back and forth and compares the item with its earlier state. An
// undo or redo can replace the item object, so a test that deletes one keeps its instance id as a
// string and looks the new object up by it. The modified flag is cleared before some steps so that
// the check after them proves that the step itself set it.
class TestNativeUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void addStepFirstRedoUndoAndRedo();
    void removeStepKeepsEverything();
    void idAndNameChangeSilently();
    void widthStepResizes();
    void twoDragsAreTwoSteps();
    void moveStepReachesTheRebuiltControl();
    void zOrderAndLockAreSteps_data();
    void zOrderAndLockAreSteps();
    void restoredSnapshotIsClamped();
};

void TestNativeUndo::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so a pointer type has to be registered
    // before a spy can record a signal that carries it.
    qRegisterMetaType<ZQWinComponentWidget *>();
}

void TestNativeUndo::addStepFirstRedoUndoAndRedo()
{
    ZQWinDesignCanvas canvas;
    QSignalSpy added(&canvas, &ZQWinDesignCanvas::componentAdded);
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    // From the first undo on, the item is reached only through this id; the button pointer is not
    // used again, because redo builds another object.
    const QString instance = button->instanceId();
    // The main window counts as a component, so one added button makes two and undoing the
    // addition leaves one.
    QCOMPARE(canvas.components().size(), 2);
    QCOMPARE(canvas.undoStack()->count(), 1);
    QCOMPARE(canvas.undoStack()->undoText(), QStringLiteral("添加组件"));
    QCOMPARE(added.count(), 1);

    canvas.setModified(false);
    QSignalSpy removed(&canvas, &ZQWinDesignCanvas::componentRemoved);
    canvas.undoStack()->undo();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().toString(), QStringLiteral("按钮1"));
    QCOMPARE(canvas.components().size(), 1);
    QVERIFY(canvas.isModified());
    QVERIFY(!canvas.findComponentByInstanceId(instance));

    // The rebuilt item keeps the instance id, name, parent and position of the first one, and
    // componentAdded fires a second time for it.
    canvas.undoStack()->redo();
    ZQWinComponentWidget *rebuilt = canvas.findComponentByInstanceId(instance);
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->id(), QStringLiteral("按钮1"));
    QCOMPARE(rebuilt->parentItem(), canvas.mainWindowItem());
    QCOMPARE(rebuilt->pos(), QPointF(20, 60));
    QCOMPARE(added.count(), 2);

    // A step for an item that is there, as the canvas pushes it after making the item: its push
    // neither makes a second item nor marks the design.
    canvas.setModified(false);
    // QUndoStack::push takes ownership of the command and calls its redo() at once, so this first
    // redo runs while an item with that instance id already exists.
    canvas.undoStack()->push(
        new ZQWinAddComponentCommand(&canvas, canvas.snapshotComponent(rebuilt), instance));
    QCOMPARE(canvas.components().size(), 2);
    QVERIFY(!canvas.isModified());
    QCOMPARE(added.count(), 2);
}

void TestNativeUndo::removeStepKeepsEverything()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *box
        = canvas.addComponent(ZQWinControlType::TextBox, QPointF(40, 80), true);
    // These changes go straight to the item and not through the stack, so the undo below can bring
    // them back only if the removal step stored the item's state at the time of removal.
    box->resize(150, 40);
    box->setProperty(QStringLiteral("text"), QStringLiteral("你好"));
    box->setEventHandlers({{QStringLiteral("回车"), QStringLiteral("文本框1_回车")}});
    box->setZValue(4);
    const QString instance = box->instanceId();
    // Copied before the removal, since box must not be read once the item has left the canvas.
    const auto properties = box->properties();

    QSignalSpy removed(&canvas, &ZQWinDesignCanvas::componentRemoved);
    QSignalSpy selection(&canvas, &ZQWinDesignCanvas::selectionChanged);
    canvas.selectComponent(box, false);
    canvas.requestRemoveComponent(box); // the push removes it at once
    QCOMPARE(removed.count(), 1);
    QVERIFY(!canvas.findComponentByInstanceId(instance));
    QVERIFY(canvas.selection().isEmpty());
    QCOMPARE(canvas.undoStack()->undoText(), QStringLiteral("删除组件"));
    // Windows are never removed.
    canvas.requestRemoveComponent(canvas.mainWindowItem());
    // Both the request that goes through the stack and the direct removal have to refuse the
    // window.
    canvas.removeComponentNow(canvas.mainWindowItem());
    QCOMPARE(canvas.components().size(), 1);

    // This reaches the button's deletion only because the refused window removal pushed no step on
    // top of it.
    canvas.undoStack()->undo();
    ZQWinComponentWidget *back = canvas.findComponentByInstanceId(instance);
    QVERIFY(back);
    QCOMPARE(back->id(), QStringLiteral("文本框1"));
    QCOMPARE(back->originalName(), QStringLiteral("文本框1"));
    QCOMPARE(back->properties(), properties);
    QCOMPARE(back->pos(), QPointF(40, 80));
    QCOMPARE(back->size(), QSizeF(150, 40));
    QCOMPARE(back->zValue(), 4.0);
    QCOMPARE(back->eventHandlers().value(QStringLiteral("回车")), QStringLiteral("文本框1_回车"));
    QCOMPARE(back->parentItem(), canvas.mainWindowItem());
}

void TestNativeUndo::idAndNameChangeSilently()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    QSignalSpy changed(button, &ZQWinComponentWidget::propertyChanged);
    // The id and name keys change id() and originalName(), and do so without propertyChanged. The
    // arguments are the item, the key, the old value and the new one; the push applies the new
    // value at once.
    canvas.pushPropertyCommand(button, ZQWinDesignCanvas::idKey, button->id(),
                               QStringLiteral("确定按钮"));
    canvas.pushPropertyCommand(button, ZQWinDesignCanvas::nameKey, button->originalName(),
                               QStringLiteral("确定按钮"));
    QCOMPARE(button->id(), QStringLiteral("确定按钮"));
    QCOMPARE(button->originalName(), QStringLiteral("确定按钮"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(canvas.undoStack()->undoText(), QStringLiteral("修改属性"));
    // Equal values push nothing.
    const int steps = canvas.undoStack()->count();
    canvas.pushPropertyCommand(button, QStringLiteral("text"), QStringLiteral("甲"),
                               QStringLiteral("甲"));
    // The values differ here, so the null item alone is the reason that nothing is pushed.
    canvas.pushPropertyCommand(nullptr, QStringLiteral("text"), 1, 2);
    QCOMPARE(canvas.undoStack()->count(), steps);
    // Two undos take back the name and then the id, which shows that the two steps were not
    // merged. The addition stays below them on the stack, so button is still valid afterwards.
    canvas.undoStack()->undo();
    canvas.undoStack()->undo();
    QCOMPARE(button->id(), QStringLiteral("按钮1"));
    QCOMPARE(button->originalName(), QStringLiteral("按钮1"));
}

void TestNativeUndo::widthStepResizes()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    QCOMPARE(button->size(), QSizeF(100, 32));
    // Only the width follows the step: 100 x 32 becomes 250 x 32, and the undo restores both the
    // stored property and the size.
    canvas.pushPropertyCommand(button, QStringLiteral("width"), 100, 250);
    QCOMPARE(button->size(), QSizeF(250, 32));
    canvas.undoStack()->undo();
    QCOMPARE(button->getProperty(QStringLiteral("width")), QVariant(100));
    QCOMPARE(button->size(), QSizeF(100, 32));
    // A value that is no positive number is stored but resizes nothing.
    canvas.pushPropertyCommand(button, QStringLiteral("width"), 100, QStringLiteral("宽"));
    QCOMPARE(button->getProperty(QStringLiteral("width")), QVariant(QStringLiteral("宽")));
    QCOMPARE(button->size(), QSizeF(100, 32));
}

void TestNativeUndo::twoDragsAreTwoSteps()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    const int before = canvas.undoStack()->count();
    SceneMouse mouse(canvas.canvasScene());
    // The middle of the 100 x 32 button, away from its edges.
    const QPointF at = button->scenePos() + QPointF(50, 16);
    mouse.press(at);
    mouse.dragTo(at + QPointF(30, 0), 3);
    mouse.release(at + QPointF(30, 0));
    // The second drag starts where the first ended: (20, 60) goes to (50, 60), then to (50, 100).
    // Were the two merged, the count would grow by one and the first undo would jump straight back
    // to (20, 60).
    mouse.press(at + QPointF(30, 0));
    mouse.dragTo(at + QPointF(30, 40), 3);
    mouse.release(at + QPointF(30, 40));
    QCOMPARE(button->pos(), QPointF(50, 100));
    QCOMPARE(canvas.undoStack()->count(), before + 2);
    QCOMPARE(canvas.undoStack()->undoText(), QStringLiteral("移动或调整大小"));
    canvas.undoStack()->undo();
    QCOMPARE(button->pos(), QPointF(50, 60));
    canvas.undoStack()->undo();
    QCOMPARE(button->pos(), QPointF(20, 60));
}

void TestNativeUndo::moveStepReachesTheRebuiltControl()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    const QString instance = button->instanceId();
    SceneMouse mouse(canvas.canvasScene());
    const QPointF at = button->scenePos() + QPointF(50, 16);
    mouse.press(at);
    mouse.dragTo(at + QPointF(100, 50), 4);
    mouse.release(at + QPointF(100, 50));
    QCOMPARE(button->pos(), QPointF(120, 110));

    canvas.selectComponent(button, false);
    canvas.deleteSelectedComponents();
    QVERIFY(!canvas.findComponentByInstanceId(instance));
    canvas.undoStack()->undo(); // the deletion
    ZQWinComponentWidget *rebuilt = canvas.findComponentByInstanceId(instance);
    QVERIFY(rebuilt);
    // The deletion came after the move, so the rebuilt control stands at (20, 60) + (100, 50) =
    // (120, 110).
    QCOMPARE(rebuilt->pos(), QPointF(120, 110));
    canvas.setModified(false);
    // The move was recorded on the object that has since been deleted; it can act on the new one
    // only by finding it through the instance id.
    canvas.undoStack()->undo(); // the move, on the rebuilt control
    QCOMPARE(rebuilt->pos(), QPointF(20, 60));
    QVERIFY(canvas.isModified());
    canvas.undoStack()->redo();
    QCOMPARE(rebuilt->pos(), QPointF(120, 110));
}

void TestNativeUndo::zOrderAndLockAreSteps_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("locked");
    // With a single button at z 0, the top entry gives 1 and the bottom entry -1, while locking
    // leaves z alone. The z values are written as doubles because QTest requires the type of the
    // column.
    QTest::newRow("to the top") << QStringLiteral("置于顶层") << 1.0 << false;
    QTest::newRow("to the bottom") << QStringLiteral("置于底层") << -1.0 << false;
    QTest::newRow("lock") << QStringLiteral("锁定组件") << 0.0 << true;
}

void TestNativeUndo::zOrderAndLockAreSteps()
{
    QFETCH(QString, entry);
    QFETCH(double, z);
    QFETCH(bool, locked);
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    canvas.setModified(false);
    const int before = canvas.undoStack()->count();
    // The caller owns the returned menu. It is never shown; triggering the action is enough to run
    // the entry.
    std::unique_ptr<QMenu> menu(canvas.buildContextMenu(button));
    QAction *action = ZQTest::menuEntry(menu.get(), {entry});
    QVERIFY(action);
    action->trigger();
    QCOMPARE(button->zValue(), z);
    QCOMPARE(button->isLocked(), locked);
    QVERIFY(canvas.isModified());
    QCOMPARE(canvas.undoStack()->count(), before + 1);
    canvas.undoStack()->undo();
    QCOMPARE(button->zValue(), 0.0);
    QVERIFY(!button->isLocked());

    if (locked) { // the menu of a locked item offers the way back
        canvas.undoStack()->redo();
        // The entries depend on the lock state when the menu is built, so a new one is needed
        // after the redo.
        menu.reset(canvas.buildContextMenu(button));
        QVERIFY(!ZQTest::menuEntry(menu.get(), {QStringLiteral("锁定组件")}));
        ZQTest::menuEntry(menu.get(), {QStringLiteral("解锁组件")})->trigger();
        QVERIFY(!button->isLocked());
    }
}

void TestNativeUndo::restoredSnapshotIsClamped()
{
    ZQWinDesignCanvas canvas;
    // Two values are out of range on purpose: y lies far below the window, and the width is
    // negative and goes from -3 to 1 to 40.
    QJsonObject snapshot {{QStringLiteral("_zqwin_type"), 1},
                          {QStringLiteral("id"), QStringLiteral("按钮5")},
                          {QStringLiteral("originalName"), QStringLiteral("按钮5")},
                          {QStringLiteral("x"), 40},
                          {QStringLiteral("y"), 1e9},
                          {QStringLiteral("width"), -3},
                          {QStringLiteral("height"), 40}};
    ZQWinComponentWidget *comp = canvas.restoreComponent(snapshot);
    QVERIFY(comp);
    // Clamped to 1, then widened to the kind's minimum inside the window.
    QCOMPARE(comp->size().width(), 40.0);
    QVERIFY(comp->pos().y() + comp->size().height() <= canvas.mainWindowItem()->size().height());
    // The next name follows the restored number, 5 to 6, although 1 to 4 are free.
    QCOMPARE(canvas.generateComponentName(ZQWinControlType::Button), QStringLiteral("按钮6"));

    // A type that cannot be restored gives null and adds nothing: the count stays at the window
    // and the first restored item.
    snapshot.insert(QStringLiteral("_zqwin_type"), 11);
    QVERIFY(!canvas.restoreComponent(snapshot));
    QCOMPARE(canvas.components().size(), 2);
}

// The class is declared in a .cpp file, so moc's output has to be included after it, or its
// meta-object would be missing at link time.
QTEST_MAIN(TestNativeUndo)
#include "tst_native_undo.moc"
