// The legacy design canvas: names, placement, removal with containers, selection signals, the
// keyboard, zoom, and the undo history across removals and clearing.

#include "canvasfixture.h"
#include "componentfactory.h"
#include "tabwidgetcomponent.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QWheelEvent>

using ZQTest::addAt;
using ZQTest::mainWindowOf;
using ZQTest::newCanvas;

namespace {

QStringList ids(const QList<ComponentWidget *> &components)
{
    QStringList result;
    for (const ComponentWidget *component : components)
        result << component->componentId();
    return result;
}

void wheel(DesignCanvas &canvas, int delta)
{
    const QPoint at(100, 100);
    QWheelEvent event(QPointF(at), QPointF(canvas.viewport()->mapToGlobal(at)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(canvas.viewport(), &event);
}

} // namespace

class TestLegacyCanvas : public QObject
{
    Q_OBJECT

private slots:
    void newCanvasHoldsTheMainWindow();
    void secondWindowIsNotTheMainWindow();
    void generatedNamesFillGaps_data();
    void generatedNamesFillGaps();
    void placementSnapsAndStaysInTheClientArea_data();
    void placementSnapsAndStaysInTheClientArea();
    void selectAllThenDeleteKeepsTheMainWindow();
    void containerRemoval();
    void nudgeAtTheClientEdgeStillMarksModified();
    void nudgeSteps();
    void zoomByCtrlWheel_data();
    void zoomByCtrlWheel();
    void selectionSignalOrder();
    void tabWidgetRemovalTakesItsPagesAlong();
    void clearingEmptiesTheUndoHistory();
};

void TestLegacyCanvas::newCanvasHoldsTheMainWindow()
{
    auto canvas = newCanvas();
    QCOMPARE(canvas->components().size(), 1);
    ComponentWidget *window = mainWindowOf(*canvas);
    QCOMPARE(window->componentId(), QStringLiteral("主窗口"));
    QCOMPARE(window->getProperty("text").toString(), QStringLiteral("主窗口"));
    QCOMPARE(window->scenePos(), QPointF(10, 10));
    QCOMPARE(window->getProperty("width").toInt(), 800);
    QCOMPARE(window->getProperty("height").toInt(), 600);
    QVERIFY(window->getProperty("isMainWindow").toBool());
    QVERIFY(!canvas->isModified());
    QVERIFY(!window->isSelected());
    QCOMPARE(canvas->undoStack()->count(), 0);

    // The main window is never removed, alone or with the selection.
    canvas->removeComponent(window, true);
    canvas->selectComponent(window, false);
    canvas->deleteSelectedComponents();
    QCOMPARE(canvas->components().size(), 1);
    QCOMPARE(canvas->undoStack()->count(), 0);
    QVERIFY(!canvas->isModified());
}

void TestLegacyCanvas::secondWindowIsNotTheMainWindow()
{
    auto canvas = newCanvas();
    QSignalSpy added(canvas.get(), &DesignCanvas::componentAdded);
    QSignalSpy modified(canvas.get(), &DesignCanvas::modificationChanged);
    ComponentWidget *second = canvas->addComponent(ZQ::Window, QPoint(300, 300));
    QVERIFY(second);
    QCOMPARE(second->componentId(), QStringLiteral("窗口2"));
    QCOMPARE(second->scenePos(), QPointF(10, 10));
    QVERIFY(!second->getProperty("isMainWindow").toBool());
    // The window class's own size, not the design size.
    QCOMPARE(second->getProperty("width").toInt(), 640);
    QCOMPARE(second->getProperty("height").toInt(), 480);
    QCOMPARE(added.count(), 1);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0).toBool(), true);
    QVERIFY(!second->isSelected());
    QCOMPARE(canvas->undoStack()->count(), 0);
}

void TestLegacyCanvas::generatedNamesFillGaps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::newRow("button") << int(ZQ::Button) << QStringLiteral("按钮1");
    // The spacers' base names are not their display names.
    QTest::newRow("horizontal spacer") << int(ZQ::HorizontalSpacer) << QStringLiteral("水平间距1");
    QTest::newRow("vertical spacer") << int(ZQ::VerticalSpacer) << QStringLiteral("垂直间距1");
    QTest::newRow("grid layout") << int(ZQ::GridLayout) << QStringLiteral("网格布局1");
}

void TestLegacyCanvas::generatedNamesFillGaps()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    auto canvas = newCanvas();
    const auto type = ZQ::ComponentType(kind);
    const QString base = first.left(first.size() - 1);
    QCOMPARE(canvas->generateComponentName(type), first);
    ComponentWidget *one = addAt(*canvas, type, QPointF(100, 100));
    ComponentWidget *two = addAt(*canvas, type, QPointF(200, 100));
    ComponentWidget *three = addAt(*canvas, type, QPointF(300, 100));
    QCOMPARE(ids({one, two, three}),
             QStringList({base + QStringLiteral("1"), base + QStringLiteral("2"),
                          base + QStringLiteral("3")}));
    canvas->removeComponent(two, false);
    QCOMPARE(canvas->generateComponentName(type), base + QStringLiteral("2"));
    ComponentWidget *again = addAt(*canvas, type, QPointF(400, 100));
    QCOMPARE(again->componentId(), base + QStringLiteral("2"));
    // A renamed component gives its number back.
    again->setProperty("name", QStringLiteral("确定"));
    QCOMPARE(canvas->generateComponentName(type), base + QStringLiteral("2"));
    // Suffixes that are not a positive number take no part.
    one->setProperty("name", base + QStringLiteral("0"));
    three->setProperty("name", base + QStringLiteral("x"));
    QCOMPARE(canvas->generateComponentName(type), base + QStringLiteral("1"));
}

void TestLegacyCanvas::placementSnapsAndStaysInTheClientArea_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("snapped") << QPointF(53, 61) << QPointF(52, 60);
    // The client area starts below the 30-pixel title bar of the window at (10, 10).
    QTest::newRow("below the title bar") << QPointF(23, 29) << QPointF(24, 40);
    QTest::newRow("half goes up") << QPointF(102, 102) << QPointF(104, 104);
    // An 80 x 28 button at most at 810 - 80 and 640 - 28.
    QTest::newRow("right and bottom edge") << QPointF(900, 700) << QPointF(730, 612);
}

void TestLegacyCanvas::placementSnapsAndStaysInTheClientArea()
{
    QFETCH(QPointF, at);
    QFETCH(QPointF, expected);
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, at);
    QCOMPARE(button->scenePos(), expected);
    QCOMPARE(button->getProperty("text").toString(), QStringLiteral("按钮1"));
    QVERIFY(canvas->isModified());
}

void TestLegacyCanvas::selectAllThenDeleteKeepsTheMainWindow()
{
    auto canvas = newCanvas();
    addAt(*canvas, ZQ::Button, QPointF(100, 100));
    addAt(*canvas, ZQ::Label, QPointF(100, 200));
    canvas->addComponent(ZQ::Window, QPoint());
    QSignalSpy selectionChanged(canvas.get(), &DesignCanvas::selectionChanged);
    QSignalSpy selected(canvas.get(), &DesignCanvas::componentSelected);
    QTest::keyClick(canvas.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(ids(canvas->selectedComponents()), QStringList({"主窗口", "按钮1", "标签1", "窗口2"}));
    QCOMPARE(selectionChanged.count(), 1);
    QCOMPARE(selected.count(), 0);

    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);
    QTest::keyClick(canvas.get(), Qt::Key_Delete);
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口"}));
    QCOMPARE(canvas->undoStack()->count(), 3);
    QCOMPARE(canvas->undoStack()->text(0), QStringLiteral("删除组件"));
    QCOMPARE(removed.count(), 3);

    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口", "窗口2"}));
    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口"}));
    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(canvas.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口", "窗口2"}));
}

void TestLegacyCanvas::containerRemoval()
{
    auto canvas = newCanvas();
    ComponentWidget *box = addAt(*canvas, ZQ::GroupBox, QPointF(100, 100));
    ComponentWidget *inBox = addAt(*canvas, ZQ::Button, QPointF(120, 120));
    inBox->setProperty("_parentGroupBox", box->componentId());
    ComponentWidget *grid = addAt(*canvas, ZQ::GridLayout, QPointF(400, 100));
    ComponentWidget *inGrid = addAt(*canvas, ZQ::Button, QPointF(420, 120));
    inGrid->setProperty("_parentLayout", grid->componentId());

    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);
    canvas->removeComponent(box, true);
    QCOMPARE(removed.count(), 2);
    QCOMPARE(removed.at(0).at(0).toString(), QStringLiteral("按钮1"));
    QCOMPARE(removed.at(1).at(0).toString(), QStringLiteral("分组框1"));
    canvas->removeComponent(grid, true);
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口", "按钮2"}));
    QCOMPARE(inGrid->getProperty("_parentLayout").toString(), QString());
    QCOMPARE(inGrid->scenePos(), QPointF(420, 120));
    QCOMPARE(canvas->undoStack()->count(), 2);
}

void TestLegacyCanvas::nudgeAtTheClientEdgeStillMarksModified()
{
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(8, 100));
    QCOMPARE(button->scenePos(), QPointF(10, 100));
    canvas->selectComponent(button, false);
    canvas->setModified(false);
    QTest::keyClick(canvas.get(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(button->scenePos(), QPointF(10, 100));
    QVERIFY(canvas->isModified());
    QCOMPARE(canvas->undoStack()->count(), 0);
}

void TestLegacyCanvas::nudgeSteps()
{
    auto canvas = newCanvas();
    ComponentWidget *first = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    ComponentWidget *second = addAt(*canvas, ZQ::Button, QPointF(300, 200));
    canvas->selectComponent(first, false);
    canvas->selectComponent(second, true);
    QTest::keyClick(canvas.get(), Qt::Key_Right);
    QTest::keyClick(canvas.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(canvas.get(), Qt::Key_Up);
    QCOMPARE(first->scenePos(), QPointF(101, 104));
    QCOMPARE(second->scenePos(), QPointF(301, 204));
    // The union is clamped as a whole: 3 left of the first is 3, not 5.
    first->setPos(13, 100);
    QTest::keyClick(canvas.get(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(first->scenePos(), QPointF(10, 100));
    QCOMPARE(second->scenePos(), QPointF(298, 204));
    // Without a selection the arrows scroll instead.
    canvas->clearSelection();
    QTest::keyClick(canvas.get(), Qt::Key_Right);
    QCOMPARE(first->scenePos(), QPointF(10, 100));
}

void TestLegacyCanvas::zoomByCtrlWheel_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<double>("expected");
    QTest::newRow("in twice") << 1.0 << QList<int> {120, 120} << 1.44;
    QTest::newRow("out at the bottom") << 0.11 << QList<int> {-120} << 0.1;
    QTest::newRow("in at the top") << 4.5 << QList<int> {120} << 5.0;
    QTest::newRow("in and out") << 1.0 << QList<int> {120, -120} << 1.0;
}

void TestLegacyCanvas::zoomByCtrlWheel()
{
    QFETCH(double, start);
    QFETCH(QList<int>, deltas);
    QFETCH(double, expected);
    auto canvas = newCanvas();
    canvas->setZoomLevel(start);
    QSignalSpy zoomed(canvas.get(), &DesignCanvas::zoomLevelChanged);
    for (int delta : deltas)
        wheel(*canvas, delta);
    QCOMPARE(zoomed.count(), deltas.size());
    QVERIFY(qFuzzyCompare(canvas->zoomLevel(), expected));
    QVERIFY(qFuzzyCompare(canvas->transform().m11(), expected));
    QVERIFY(qFuzzyCompare(canvas->transform().m22(), expected));
}

void TestLegacyCanvas::selectionSignalOrder()
{
    auto canvas = newCanvas();
    ComponentWidget *a = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    ComponentWidget *b = addAt(*canvas, ZQ::Button, QPointF(300, 100));
    ComponentWidget *c = addAt(*canvas, ZQ::Button, QPointF(500, 100));
    canvas->selectComponent(a, false);
    canvas->selectComponent(b, true);

    QStringList log;
    connect(canvas.get(), &DesignCanvas::componentSelected, canvas.get(),
            [&](ComponentWidget *w) { log << "selected " + w->componentId(); });
    connect(canvas.get(), &DesignCanvas::componentDeselected, canvas.get(),
            [&](ComponentWidget *w) { log << "deselected " + w->componentId(); });
    connect(canvas.get(), &DesignCanvas::selectionChanged, canvas.get(), [&] { log << "changed"; });
    canvas->selectComponent(c, false);
    QCOMPARE(log,
             QStringList(
                 {"deselected 按钮1", "deselected 按钮2", "changed", "selected 按钮3", "changed"}));
    QVERIFY(!a->isSelected());
    QVERIFY(c->isSelected());

    // With the add flag a selected component leaves the selection.
    log.clear();
    canvas->selectComponent(a, true);
    canvas->selectComponent(c, true);
    QCOMPARE(log, QStringList({"selected 按钮1", "changed", "deselected 按钮3", "changed"}));
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *>({a}));
    canvas->selectComponent(nullptr, false);
    QCOMPARE(log.size(), 4);
}

void TestLegacyCanvas::tabWidgetRemovalTakesItsPagesAlong()
{
    auto canvas = newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {100, 100}));
    QVERIFY(tab);
    const QRectF page = tab->pageContentRect().translated(tab->scenePos());
    ComponentWidget *first = addAt(*canvas, ZQ::TextBox, page.topLeft() + QPointF(12, 12));
    ComponentWidget *second = addAt(*canvas, ZQ::Button, page.topLeft() + QPointF(12, 60));
    QCOMPARE(first->parentItem(), tab);
    QCOMPARE(tab->pageChildren(0), QList<ComponentWidget *>({first, second}));
    const QPointF firstLocal = first->pos();
    const QPointF secondLocal = second->pos();

    canvas->selectComponent(tab, false);
    canvas->selectComponent(second, true);
    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);
    canvas->deleteSelectedComponents();
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口"}));
    QVERIFY(canvas->selectedComponents().isEmpty());
    QCOMPARE(removed.count(), 3);
    QCOMPARE(canvas->undoStack()->count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    canvas->undoStack()->undo();
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口", "选项卡1", "文本框1", "按钮1"}));
    auto *rebuilt = qobject_cast<TabWidgetComponent *>(canvas->componentById("选项卡1"));
    ComponentWidget *textBox = canvas->componentById("文本框1");
    ComponentWidget *button = canvas->componentById("按钮1");
    QCOMPARE(rebuilt->pageChildren(0), QList<ComponentWidget *>({textBox, button}));
    QCOMPARE(textBox->parentItem(), rebuilt);
    QCOMPARE(textBox->pos(), firstLocal);
    QCOMPARE(button->pos(), secondLocal);
    QCOMPARE(button->getProperty("_parentTabWidget").toString(), QStringLiteral("选项卡1"));
    QCOMPARE(button->getProperty("_tabPageIndex").toInt(), 0);

    // Removed again, then back once more.
    canvas->undoStack()->redo();
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口"}));
    canvas->undoStack()->undo();
    QCOMPARE(canvas->components().size(), 4);
}

void TestLegacyCanvas::clearingEmptiesTheUndoHistory()
{
    auto canvas = newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    canvas->removeComponent(button, true);
    QCOMPARE(canvas->undoStack()->count(), 1);
    QSignalSpy selectionChanged(canvas.get(), &DesignCanvas::selectionChanged);
    QSignalSpy removed(canvas.get(), &DesignCanvas::componentRemoved);
    canvas->setModified(false);
    canvas->clearComponents();
    QVERIFY(canvas->components().isEmpty());
    QCOMPARE(canvas->undoStack()->count(), 0);
    QCOMPARE(selectionChanged.count(), 1);
    QCOMPARE(removed.count(), 0);
    QVERIFY(canvas->isModified());
    // Nothing of the old design comes back into the next one.
    canvas->addComponent(ZQ::Window, QPoint());
    canvas->undoStack()->undo();
    QCOMPARE(ids(canvas->components()), QStringList({"主窗口"}));
}

QTEST_MAIN(TestLegacyCanvas)
#include "tst_legacy_canvas.moc"
