// The legacy designer's item base (property bag, positions and sizes, selection and lock marks,
// records), the kinds' display and default names, the factory, every kind's default properties
// and default event.

#include "componentfactory.h"
#include "signallog.h"
#include "tabwidgetcomponent.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// For items that stay outside a scene: the pointer deletes them at the end of the test. Tests that
// add items to a QGraphicsScene call createComponent() directly, because the scene deletes its
// items and a second owner would delete them twice. A kind the factory doesn't build gives an
// empty pointer.
std::unique_ptr<ComponentWidget> make(int type)
{
    return std::unique_ptr<ComponentWidget>(createComponent(type));
}

// The pixel at (x, y) of the item painted alone on white.
QColor paintedPixel(ComponentWidget *item, int x, int y)
{
    // The image has the item's size and the painter isn't moved, so x and y are the item's own
    // coordinates. The painter is ended before the pixel is read, so that all drawing has reached
    // the image.
    QImage image(item->size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item->paint(&painter, nullptr);
    painter.end();
    return image.pixelColor(x, y);
}

} // namespace

// Tests of the item base and of the kinds the factory builds. Most work on a lone item; those
// about parents, rounding of records and double-clicks put it in a scene, since positions there
// have to be told apart as parent-local and scene coordinates.
class TestLegacyItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The name counters are shared
    // by all items, so without the reset an expected "按钮1" would depend on how many buttons
    // earlier tests had made.
    void init() { ComponentWidget::clearDefaultNameCounters(); }

    void declaresTheCanvasSignals();
    void qtPropertiesReachTheSetters();
    void setPropertyNotifiesEveryCall();
    void nameKeysAndSetComponentName();
    void selectionAndLockNotifyOnChange();
    void windowStaysAtTenTen();
    void widthThroughTheBagEmitsNoResized();
    void windowHeightIsTheClientHeight();
    void parentedItemTakesSceneCoordinates();
    void recordPositionsAndSizes();
    void recordPositionsOfContainerMembers();
    void recordIdsAndTabKeys();
    void fromRecordRestoresTheItem();
    void lockedRecordShowsOverlayAndStaysMovable();

    void defaultNames();
    void typeDisplayNames_data();
    void typeDisplayNames();
    void factoryKinds_data();
    void factoryKinds();
    void defaultProperties_data();
    void defaultProperties();
    void defaultEvents_data();
    void defaultEvents();
};

// The list is compared as a whole and in order, so a signal that is added, removed, renamed or
// given other parameters shows up here.
void TestLegacyItems::declaresTheCanvasSignals()
{
    ComponentWidget item(ZQ::Panel);
    QCOMPARE(ZQTest::SignalLog::declaredSignals(&item),
             (QStringList {"propertyChanged(QString,QVariant)", "moved()", "resized()",
                           "selectedChanged(bool)", "lockedChanged(bool)",
                           "editEventRequested(ComponentWidget*,QString)",
                           "designContextMenuEditRequested(ComponentWidget*)",
                           "cutRequested(ComponentWidget*)", "copyRequested(ComponentWidget*)",
                           "deleteRequested(ComponentWidget*)",
                           "eventTriggered(ComponentWidget*,QString,QVariantList)"}));
    // The base item's defaults and a fresh name of its kind.
    QCOMPARE(item.componentName(), QStringLiteral("面板1"));
    QCOMPARE(item.componentId(), QStringLiteral("面板1"));
    QCOMPARE(item.originalName(), QStringLiteral("面板1"));
    QCOMPARE(item.size(), QSizeF(100, 30));
    QVERIFY(!item.isSelected());
    QVERIFY(!item.isLocked());
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.flags() & QGraphicsItem::ItemSendsGeometryChanges);
    QVERIFY(!item.parentItem());
}

void TestLegacyItems::qtPropertiesReachTheSetters()
{
    // Called through a QObject pointer, setProperty() is Qt's own and reaches the declared
    // properties; called through the item it writes the property bag. Qt's version returns true
    // only for a declared property that could be set, so the checks on its result also prove the
    // declaration.
    auto item = make(ZQ::Button);
    QObject *object = item.get();
    QVERIFY(object->setProperty("componentId", QStringLiteral("ok")));
    QCOMPARE(item->componentId(), QStringLiteral("ok"));
    QCOMPARE(item->getProperty("name").toString(), QStringLiteral("按钮1")); // untouched
    // Unlike the id, the component name is mirrored into the bag under "name".
    QVERIFY(object->setProperty("componentName", QStringLiteral("确定")));
    QCOMPARE(item->getProperty("name").toString(), QStringLiteral("确定"));
    QSignalSpy locked(item.get(), &ComponentWidget::lockedChanged);
    QVERIFY(object->setProperty("locked", true));
    QCOMPARE(locked.count(), 1);
    QCOMPARE(object->property("locked").toBool(), true);
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
}

// Writing a value that is already there still notifies, so listeners must not take propertyChanged
// as proof of a difference. The selection and lock signals behave the other way round.
void TestLegacyItems::setPropertyNotifiesEveryCall()
{
    auto item = make(ZQ::Label);
    ZQTest::SignalLog log(item.get());
    QSignalSpy changed(item.get(), &ComponentWidget::propertyChanged);
    const QString text = item->getProperty("text").toString();
    item->setProperty("text", text);
    item->setProperty("text", text);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("text"));
    QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("标签"));

    // "tooltip" becomes the item's tool tip; "visible" and "enabled" act on the item.
    item->setProperty("tooltip", QStringLiteral("提示"));
    QCOMPARE(item->toolTip(), QStringLiteral("提示"));
    item->setProperty("visible", false);
    QVERIFY(!item->isVisible());
    item->setProperty("enabled", false);
    QVERIFY(!item->isEnabled());
    // An unknown key is only stored.
    item->setProperty("自定义", 7);
    QCOMPARE(item->getProperty("自定义"), QVariant(7));
    QVERIFY(!item->getProperty("absent").isValid());

    // setProperties goes through the setter key by key, in key order.
    changed.clear();
    item->setProperties({{"width", 90}, {"fontSize", 12}, {"backColor", QColor(Qt::red)}});
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("backColor"));
    QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("width"));
    // The width goes to the geometry as well as to the bag; the height keeps the label's default
    // of 25.
    QCOMPARE(item->size(), QSizeF(90, 25));
}

// The name has three routes with different reach. "名称" changes the id and component name but
// leaves the bag's "name" at "按钮1". "name" changes both as well as itself. setComponentName()
// changes the component name and the bag's "name", but neither the id nor anything a listener
// hears about.
void TestLegacyItems::nameKeysAndSetComponentName()
{
    auto item = make(ZQ::Button);
    item->setProperty("名称", QStringLiteral("按钮甲"));
    QCOMPARE(item->componentId(), QStringLiteral("按钮甲"));
    QCOMPARE(item->componentName(), QStringLiteral("按钮甲"));
    QCOMPARE(item->getProperty("名称").toString(), QStringLiteral("按钮甲"));
    QCOMPARE(item->getProperty("name").toString(), QStringLiteral("按钮1"));

    item->setProperty("name", QStringLiteral("按钮乙"));
    QCOMPARE(item->componentId(), QStringLiteral("按钮乙"));
    QCOMPARE(item->componentName(), QStringLiteral("按钮乙"));

    QSignalSpy changed(item.get(), &ComponentWidget::propertyChanged);
    item->setComponentName(QStringLiteral("按钮丙"));
    QCOMPARE(item->componentName(), QStringLiteral("按钮丙"));
    QCOMPARE(item->getProperty("name").toString(), QStringLiteral("按钮丙"));
    QCOMPARE(item->componentId(), QStringLiteral("按钮乙"));
    QCOMPARE(changed.count(), 0);
}

// The second call with the same value is silent, so two equal calls count as one signal and the
// change back makes two. The lock also takes away ItemIsMovable and returns it when lifted, which
// is how a locked item resists dragging.
void TestLegacyItems::selectionAndLockNotifyOnChange()
{
    auto item = make(ZQ::CheckBox);
    QSignalSpy selected(item.get(), &ComponentWidget::selectedChanged);
    QSignalSpy locked(item.get(), &ComponentWidget::lockedChanged);
    item->setSelected(true);
    item->setSelected(true);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QVERIFY(item->isSelected());
    item->setSelected(false);
    QCOMPARE(selected.count(), 2);

    item->setLocked(true);
    item->setLocked(true);
    QCOMPARE(locked.count(), 1);
    QCOMPARE(locked.at(0).at(0).toBool(), true);
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
    item->setLocked(false);
    QCOMPARE(locked.count(), 2);
    QVERIFY(item->flags() & QGraphicsItem::ItemIsMovable);
}

// The window's position is fixed, whichever way a new one arrives: by setPos(), by the bag, or
// from a record. The bag is corrected as well, so after writing 300 to "x" it reads 10 again and
// can't disagree with the geometry.
void TestLegacyItems::windowStaysAtTenTen()
{
    auto window = make(ZQ::Window);
    QCOMPARE(window->getProperty("x"), QVariant(10));
    QCOMPARE(window->getProperty("y"), QVariant(10));
    window->setPos(300, 40);
    QCOMPARE(window->pos(), QPointF(10, 10));
    window->setProperty("x", 300);
    QCOMPARE(window->pos(), QPointF(10, 10));
    QCOMPARE(window->getProperty("x").toInt(), 10);
    QCOMPARE(window->getProperty("y").toInt(), 10);

    ZQ::DesignComponent record = window->toDesignComponent();
    // Both values are changed by hand, since a record made from a window couldn't hold another
    // position to try.
    record.x = 200;
    record.y = 77;
    auto loaded = make(ZQ::Window);
    loaded->fromDesignComponent(record);
    QCOMPARE(loaded->pos(), QPointF(10, 10));
    QCOMPARE(loaded->getProperty("x").toInt(), 10);
}

// resized() is decided by comparing the new whole size with the one in the bag, not with the old
// geometry. A write through the bag stores its value first and so finds no difference; a direct
// resize() does.
void TestLegacyItems::widthThroughTheBagEmitsNoResized()
{
    ComponentWidget item(ZQ::Panel);
    QSignalSpy resized(&item, &ComponentWidget::resized);
    QSignalSpy changed(&item, &ComponentWidget::propertyChanged);
    item.setProperty("width", 150);
    QCOMPARE(item.size(), QSizeF(150, 30));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(resized.count(), 0); // the bag held 150 when the geometry compared

    // The bag takes the whole part: 170.7 is stored as 170. The next width, 170.2, gives 170 again
    // and raises no second signal although the geometry differs slightly.
    item.resize(170.7, 30);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(item.getProperty("width"), QVariant(170));
    item.resize(170.2, 30); // the same whole width
    QCOMPARE(resized.count(), 1);

    // Positions, unlike sizes, keep their fraction in the bag and are stored as doubles. Writing
    // "x" alone leaves y where it was.
    item.setPos(12.5, 7);
    QCOMPARE(item.getProperty("x"), QVariant(12.5));
    QCOMPARE(item.getProperty("y"), QVariant(7.0));
    item.setProperty("x", 40);
    QCOMPARE(item.pos(), QPointF(40, 7));
}

// The item is 30 higher than its "height" property because of the title bar: 480 gives 510, and
// 300 gives 330. Going the other way, resize() to 230 stores 200. Code that copies one height to
// the other without the 30 would make the window grow or shrink on each pass.
void TestLegacyItems::windowHeightIsTheClientHeight()
{
    auto window = make(ZQ::Window);
    QCOMPARE(window->size(), QSizeF(640, 510));
    QCOMPARE(window->getProperty("height"), QVariant(480));
    window->setProperty("height", 300);
    QCOMPARE(window->size(), QSizeF(640, 330));
    QCOMPARE(window->getProperty("height"), QVariant(300));
    // Changing the width must leave the full height at 330; adding the title bar's 30 again here
    // would give 360.
    window->setProperty("width", 500);
    QCOMPARE(window->size(), QSizeF(500, 330));
    window->resize(400, 230);
    QCOMPARE(window->getProperty("height"), QVariant(200));
    QCOMPARE(window->toDesignComponent().height, 200);

    // 25 is less than the title bar, which would leave -5 for the client area. The record raises
    // this to 1.
    window->resize(640, 25);
    QCOMPARE(window->toDesignComponent().height, 1);
}

// Writing "x" or "y" means scene coordinates, but the bag ends up with the position inside the
// parent. With the layout at (100, 50), writing x 200 stores 100 and writing y 80 stores 30.
// Reading a value and writing it back would therefore move a parented item.
void TestLegacyItems::parentedItemTakesSceneCoordinates()
{
    QGraphicsScene scene;
    // Plain pointers: the scene deletes the layout, and the layout deletes its child, the button.
    auto *layout = createComponent(ZQ::HorizontalLayout);
    scene.addItem(layout);
    layout->setPos(100, 50);
    auto *button = createComponent(ZQ::Button);
    button->setParentItem(layout);
    button->setPos(5, 6);
    QCOMPARE(button->scenePos(), QPointF(105, 56));

    button->setProperty("x", 200);
    QCOMPARE(button->scenePos(), QPointF(200, 56));
    QCOMPARE(button->getProperty("x").toDouble(), 100.0);
    QCOMPARE(button->getProperty("y").toDouble(), 6.0);
    button->setProperty("y", 80);
    QCOMPARE(button->scenePos(), QPointF(200, 80));
    QCOMPARE(button->getProperty("y").toDouble(), 30.0);
    // The position it already has: the bag still ends parent-local.
    button->setProperty("x", 200);
    QCOMPARE(button->scenePos(), QPointF(200, 80));
    QCOMPARE(button->getProperty("x").toDouble(), 100.0);
}

void TestLegacyItems::recordPositionsAndSizes()
{
    QGraphicsScene scene;
    auto *button = createComponent(ZQ::Button);
    scene.addItem(button);
    button->setPos(12.5, -3.5);
    button->resize(80.5, 27.4);
    const ZQ::DesignComponent record = button->toDesignComponent();
    QCOMPARE(record.x, 13);
    QCOMPARE(record.y, -3);
    QCOMPARE(record.width, 81);
    QCOMPARE(record.height, 27);
    QCOMPARE(record.properties.value("x"), QVariant(13));
    QCOMPARE(record.properties.value("y"), QVariant(-3));
    QCOMPARE(record.type, int(ZQ::Button));
    QCOMPARE(record.zOrder, 0);
    QVERIFY(record.children.isEmpty());
}

void TestLegacyItems::recordPositionsOfContainerMembers()
{
    QGraphicsScene scene;
    auto *window = createComponent(ZQ::Window);
    auto *layout = createComponent(ZQ::VerticalLayout);
    auto *group = createComponent(ZQ::GroupBox);
    auto *tabs = static_cast<TabWidgetComponent *>(createComponent(ZQ::TabWidget));
    for (ComponentWidget *item : {window, layout, group, static_cast<ComponentWidget *>(tabs)})
        scene.addItem(item);
    window->setProperty("x", 0); // a window always sits at (10, 10)
    layout->setPos(100, 50);
    group->setPos(300, 60);
    tabs->setPos(40, 300);

    // Each member gets a position inside its parent, and the expected records add the parent's
    // own: (5, 5) in the layout at (100, 50) gives (105, 55), (10, 20) in the group at (300, 60)
    // gives (310, 80), and (20, 40) in the window at (10, 10) gives (30, 50).
    auto *inLayout = createComponent(ZQ::Button);
    inLayout->setParentItem(layout);
    inLayout->setPos(5, 5);
    auto *inGroup = createComponent(ZQ::CheckBox);
    inGroup->setParentItem(group);
    inGroup->setPos(10, 20);
    auto *inWindow = createComponent(ZQ::Label);
    inWindow->setParentItem(window);
    inWindow->setPos(20, 40);
    // The text box is placed in the scene before it joins the page. Its record is then its
    // distance from the tab widget at (40, 300): 60 - 40 = 20 and 340 - 300 = 40.
    auto *onPage = createComponent(ZQ::TextBox);
    scene.addItem(onPage);
    onPage->setPos(60, 340);
    tabs->addChildToPage(0, onPage);

    // The build places a record at its design position (a layout member relative to nothing
    // but the window), so every record carries its scene position...
    QCOMPARE(inLayout->toDesignComponent().x, 105);
    QCOMPARE(inLayout->toDesignComponent().y, 55);
    QCOMPARE(inGroup->toDesignComponent().x, 310);
    QCOMPARE(inGroup->toDesignComponent().y, 80);
    QCOMPARE(inWindow->toDesignComponent().x, 30);
    QCOMPARE(inWindow->toDesignComponent().y, 50);
    // ...except a member of a tab page, which the build places relative to its tab widget.
    QCOMPARE(onPage->toDesignComponent().x, 20);
    QCOMPARE(onPage->toDesignComponent().y, 40);
    QCOMPARE(onPage->toDesignComponent().properties.value("x"), QVariant(20));

    // Reading a record back places a parented item at the record's scene position.
    auto *again = createComponent(ZQ::Button);
    again->setParentItem(layout);
    again->fromDesignComponent(inLayout->toDesignComponent());
    QCOMPARE(again->scenePos(), QPointF(105, 55));
    QCOMPARE(again->pos(), QPointF(5, 5));
}

void TestLegacyItems::recordIdsAndTabKeys()
{
    // Without id, name and component name the id comes from the kind and the given place, the
    // same on every run (an address changed with each run and with it the build fingerprint).
    for (int run = 0; run < 2; ++run) {
        auto item = make(ZQ::Button);
        // Every source of a name is emptied in turn, because the setters overlap: "name" in the
        // bag also feeds the id and the component name, and setComponentName() writes "name".
        item->setComponentId(QString());
        item->setComponentName(QString());
        item->setProperty("name", QString());
        item->setComponentName(QString());
        ZQ::DesignComponent record = item->toDesignComponent();
        // The first number is the kind, 4 for a button, and the second the place given to
        // toDesignComponent(), which is 0 when left out. Two nameless buttons need different
        // places to get different ids.
        QCOMPARE(record.id, QStringLiteral("component_4_0"));
        QCOMPARE(record.properties.value("name").toString(), QString());
        QCOMPARE(item->toDesignComponent(3).id, QStringLiteral("component_4_3"));
    }
    auto nameless = make(ZQ::Panel);
    nameless->setComponentId(QString());
    nameless->setComponentName(QString());
    QMap<QString, QVariant> bag = nameless->properties();
    QVERIFY(bag.contains("name"));
    // The bag's "name" is the next fallback, then the component name.
    nameless->setComponentName(QStringLiteral("面板甲"));
    QCOMPARE(nameless->toDesignComponent().id, QStringLiteral("面板甲"));

    auto item = make(ZQ::Button);
    // A parent name of nothing but spaces counts as no parent, so neither tab key goes into the
    // record. The item's own bag keeps both, and the page index comes back into the record once a
    // real name is set.
    item->setProperty("_parentTabWidget", QStringLiteral("   "));
    item->setProperty("_tabPageIndex", 1);
    ZQ::DesignComponent record = item->toDesignComponent();
    QVERIFY(!record.properties.contains("_parentTabWidget"));
    QVERIFY(!record.properties.contains("_tabPageIndex"));
    QVERIFY(item->properties().contains("_tabPageIndex"));
    item->setProperty("_parentTabWidget", QStringLiteral("选项卡1"));
    record = item->toDesignComponent();
    QCOMPARE(record.properties.value("_tabPageIndex"), QVariant(1));

    // A record without "name" gets its id as "name"; the item's bag does not.
    auto unnamed = make(ZQ::Label);
    QMap<QString, QVariant> properties = unnamed->properties();
    properties.remove("name");
    ZQ::DesignComponent source = unnamed->toDesignComponent();
    source.properties = properties;
    unnamed->fromDesignComponent(source);
    QVERIFY(!unnamed->properties().contains("name"));
    QCOMPARE(unnamed->toDesignComponent().properties.value("name").toString(), source.id);
}

// A round trip: an item is changed in several ways, recorded, and loaded into a second one, which
// must then produce an equal record. Loading replaces the name the second item drew for itself.
void TestLegacyItems::fromRecordRestoresTheItem()
{
    auto original = make(ZQ::CheckBox);
    original->setComponentId(QStringLiteral("同意"));
    original->setOriginalName(QStringLiteral("复选框1"));
    original->setProperty("text", QStringLiteral("我同意"));
    original->setProperty("x", 30);
    original->setProperty("y", 40);
    original->setProperty("width", 120);
    original->setSelected(true);
    ZQ::DesignComponent record = original->toDesignComponent();
    QCOMPARE(record.selected, true);

    auto copy = make(ZQ::CheckBox);
    QSignalSpy changed(copy.get(), &ComponentWidget::propertyChanged);
    copy->fromDesignComponent(record);
    // Loading is silent, so a listener has to read the item afterwards instead of waiting for
    // property signals.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(copy->componentId(), QStringLiteral("同意"));
    QCOMPARE(copy->originalName(), QStringLiteral("复选框1"));
    QCOMPARE(copy->pos(), QPointF(30, 40));
    QCOMPARE(copy->size(), QSizeF(120, 20));
    QVERIFY(!copy->isSelected()); // the selection is the canvas's business
    ZQ::DesignComponent again = copy->toDesignComponent();
    // The one field that is not restored is set by hand, so that the comparison can cover the
    // entire record.
    again.selected = true;
    QCOMPARE(again, record);

    // An empty id takes the record's "name", or a fresh default name without one.
    record.id.clear();
    auto named = make(ZQ::CheckBox);
    named->fromDesignComponent(record);
    QCOMPARE(named->componentId(), record.properties.value("name").toString());
    record.properties.remove("name");
    auto fresh = make(ZQ::CheckBox);
    // Read after make(), which draws a name of its own. The one further step is then the name
    // drawn while loading, and the component name must follow the id.
    const int before = ComponentWidget::defaultNameCounter(ZQ::CheckBox);
    fresh->fromDesignComponent(record);
    QCOMPARE(fresh->componentId(), QStringLiteral("复选框%1").arg(before + 1));
    QCOMPARE(fresh->componentName(), fresh->componentId());

    // Sizes below 1 are raised; "visible" and "enabled" act on the item.
    record.width = 0;
    record.height = -5;
    record.properties.insert("visible", false);
    record.properties.insert("enabled", false);
    fresh->fromDesignComponent(record);
    QCOMPARE(fresh->size(), QSizeF(1, 1));
    QVERIFY(!fresh->isVisible());
    QVERIFY(!fresh->isEnabled());
}

// Loading a lock differs from calling setLocked(): the state is set and the overlay is drawn, but
// lockedChanged isn't emitted and ItemIsMovable stays. Code that relies on the flag alone would
// take such an item for unlocked.
void TestLegacyItems::lockedRecordShowsOverlayAndStaysMovable()
{
    auto item = make(ZQ::Panel);
    ZQ::DesignComponent record = item->toDesignComponent();
    record.locked = true;
    auto locked = make(ZQ::Panel);
    QSignalSpy lockedChanged(locked.get(), &ComponentWidget::lockedChanged);
    locked->fromDesignComponent(record);
    QVERIFY(locked->isLocked());
    QCOMPARE(lockedChanged.count(), 0);
    QVERIFY(locked->flags() & QGraphicsItem::ItemIsMovable);
    // The panel's #F0F0F0 under rgba(255, 0, 0, 100).
    const QColor overlay = paintedPixel(locked.get(), 50, 50);
    // With alpha 100 of 255 the red channel is 240 * 155 / 255 + 255 * 100 / 255, about 246, and
    // the green one 240 * 155 / 255, about 146. Green is allowed to be one off for rounding in the
    // blend.
    QCOMPARE(overlay.red(), 246);
    QVERIFY(qAbs(overlay.green() - 146) <= 1);
    QCOMPARE(paintedPixel(item.get(), 50, 50), QColor(0xF0, 0xF0, 0xF0));

    // The selection frame and handles are drawn over the preview.
    item->setSelected(true);
    // One pixel in from the left edge and away from the corners, where the frame covers the
    // panel's grey.
    QCOMPARE(paintedPixel(item.get(), 1, 10), QColor(42, 130, 218));
}

void TestLegacyItems::defaultNames()
{
    // Counters cleared: each new item draws one name of its kind, whether its kind's defaults
    // run the base defaults again (the button) or not (the spacer).
    auto first = make(ZQ::Button);
    // One drawn name fills five places: component name, id, original name, and the bag's "name"
    // and "text". Drawing again for any of them would put "按钮2" there and make the second button
    // the third.
    QCOMPARE(first->componentName(), QStringLiteral("按钮1"));
    QCOMPARE(first->componentId(), QStringLiteral("按钮1"));
    QCOMPARE(first->originalName(), QStringLiteral("按钮1"));
    QCOMPARE(first->getProperty("name").toString(), QStringLiteral("按钮1"));
    QCOMPARE(first->getProperty("text").toString(), QStringLiteral("按钮1"));
    auto second = make(ZQ::Button);
    QCOMPARE(second->componentName(), QStringLiteral("按钮2"));
    QCOMPARE(ComponentWidget::defaultNameCounter(ZQ::Button), 2);
    // Each kind counts for itself, so the first spacer and the first group box are number 1
    // although two buttons exist.
    QCOMPARE(make(ZQ::HorizontalSpacer)->componentName(), QStringLiteral("水平弹簧1"));
    QCOMPARE(make(ZQ::GroupBox)->getProperty("text").toString(), QStringLiteral("分组框1"));

    // The design-file reader raises a counter to the highest number it loaded.
    ComponentWidget::raiseDefaultNameCounter(ZQ::Button, 7);
    QCOMPARE(first->generateDefaultName(), QStringLiteral("按钮8"));
    ComponentWidget::raiseDefaultNameCounter(ZQ::Button, 3); // never lowered
    QCOMPARE(first->generateDefaultName(), QStringLiteral("按钮9"));
    ComponentWidget::clearDefaultNameCounters();
    QCOMPARE(first->generateDefaultName(), QStringLiteral("按钮1"));

    // Values outside 0 to 36 count as 36.
    ComponentWidget::raiseDefaultNameCounter(99, 5);
    QCOMPARE(ComponentWidget::defaultNameCounter(ZQ::Unset), 5);
    QCOMPARE(ComponentWidget::defaultNameCounter(-4), 5);
}

// Kinds without a name of their own, and numbers outside the range such as 37 and -1, give "未知"
// instead of an empty text. 20 is among them although the factory builds an item for it.
void TestLegacyItems::typeDisplayNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "窗口";
    QTest::newRow("1") << 1 << "分组框";
    QTest::newRow("2") << 2 << "选项卡";
    QTest::newRow("3") << 3 << "面板";
    QTest::newRow("4") << 4 << "按钮";
    QTest::newRow("5") << 5 << "标签";
    QTest::newRow("6") << 6 << "文本框";
    QTest::newRow("7") << 7 << "多行文本框";
    QTest::newRow("8") << 8 << "富文本框";
    QTest::newRow("9") << 9 << "超级文本框";
    QTest::newRow("10") << 10 << "复选框";
    QTest::newRow("11") << 11 << "单选框";
    QTest::newRow("12") << 12 << "下拉框";
    QTest::newRow("13") << 13 << "列表框";
    QTest::newRow("14") << 14 << "进度条";
    QTest::newRow("15") << 15 << "滑块";
    QTest::newRow("16") << 16 << "未知";
    QTest::newRow("17") << 17 << "未知";
    QTest::newRow("18") << 18 << "树形视图";
    QTest::newRow("19") << 19 << "列表视图";
    QTest::newRow("20") << 20 << "未知";
    QTest::newRow("21") << 21 << "画布";
    QTest::newRow("22") << 22 << "图片框";
    QTest::newRow("25") << 25 << "未知";
    QTest::newRow("26") << 26 << "水平布局";
    QTest::newRow("27") << 27 << "垂直布局";
    QTest::newRow("28") << 28 << "网格布局";
    QTest::newRow("29") << 29 << "水平弹簧";
    QTest::newRow("30") << 30 << "垂直弹簧";
    QTest::newRow("31") << 31 << "未知";
    QTest::newRow("36") << 36 << "未知";
    QTest::newRow("37") << 37 << "未知";
    QTest::newRow("-1") << -1 << "未知";
}

void TestLegacyItems::typeDisplayNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    // Asked by number without an item, so kinds that can't be built can be tested as well.
    QCOMPARE(ComponentWidget::typeDisplayName(type), name);
}

void TestLegacyItems::factoryKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("builtKind"); // -1: nothing built
    // The rows are made in loops and named by their number, so a failure tells which kind it was.
    // The list mixes gaps between the kinds with values beyond both ends.
    for (const int none : {16, 17, 23, 24, 25, 31, 35, 36, 37, -1, 1000})
        QTest::addRow("%d", none) << none << -1;
    // 20 is the one number here that is built as another kind.
    QTest::newRow("20 as a list view") << 20 << 19;
    for (const int kind :
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 21, 22, 26, 27, 28, 29, 30})
        QTest::addRow("%d", kind) << kind << kind;
}

// For a kind that isn't built the test ends early, since there is no item to ask. For the rest,
// the item and its record must agree on the built kind: an item asked for as 20 is saved as 19.
void TestLegacyItems::factoryKinds()
{
    QFETCH(int, type);
    QFETCH(int, builtKind);
    auto item = make(type);
    if (builtKind < 0) {
        QVERIFY(!item);
        return;
    }
    QVERIFY(item);
    QCOMPARE(int(item->componentType()), builtKind);
    // The factory leaves the item without a scene; adding it, and so deciding who deletes it, is
    // up to the caller.
    QVERIFY(!item->scene());
    QCOMPARE(item->toDesignComponent().type, builtKind);
    // The other names start with the display name of the kind and go on with a number. The
    // window's fixed name has "主" in front of "窗口", so it can't pass this test.
    if (builtKind != ZQ::Window) // named "主窗口"
        QVERIFY(item->componentName().startsWith(item->typeDisplayName()));
}

void TestLegacyItems::defaultProperties_data()
{
    // Every class's bag after the factory, but "name" (a running name, tested above) and the
    // text that copies it (checked against the component name): key, value and value type.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("textIsName");
    QTest::addColumn<QVariantMap>("expected");
    // The values have to be of the exact types the items store, since the types are compared too:
    // 0 is an int here, and 0.0 would fail.
    const QVariantMap base {
        {"x", 0}, {"y", 0}, {"visible", true}, {"enabled", true}, {"text", QString()}};
    // The kind's own entries are inserted last and replace those of the base. The window's x of 10
    // thereby takes the place of 0, and the label's text that of the empty one.
    const auto with = [&base](int width, int height, const QVariantMap &own) {
        QVariantMap map = base;
        map.insert("width", width);
        map.insert("height", height);
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    };
    // 480 is the client height, as the "height" property has it; the size check in
    // defaultProperties() adds the title bar.
    QTest::newRow("窗口") << 0 << false
                          << with(640, 480,
                                  {{"text", QString("主窗口")},
                                   {"isMainWindow", true},
                                   {"x", 10},
                                   {"y", 10},
                                   {"minWidth", 320},
                                   {"minHeight", 240},
                                   {"maxWidth", 0},
                                   {"maxHeight", 0},
                                   {"resizable", true},
                                   {"minimizeBox", true},
                                   {"maximizeBox", true},
                                   {"showInTaskbar", true},
                                   {"topMost", false},
                                   {"opacity", 100},
                                   {"startPosition", QString("居中")},
                                   {"windowState", QString("正常")},
                                   {"icon", QString()},
                                   {"backColor", QColor(240, 240, 240)},
                                   {"backgroundImage", QString()},
                                   {"backgroundMode", QString("拉伸")}});
    QTest::newRow("分组框") << 1 << true << with(200, 150, {});
    // Settings such as the page count are held twice, under a Chinese and an English key, with
    // equal values: "标签总数" and "tabCount" are both 2. The number of titles between the semicolons
    // matches that count. The tab colours are texts, not QColor values.
    QTest::newRow("选项卡") << 2 << false
                            << with(300, 200,
                                    {{"标签位置", QString("上方")},
                                     {"标签总数", 2},
                                     {"当前页索引", 0},
                                     {"标签可关闭", false},
                                     {"标签可移动", false},
                                     {"标签形状", QString("圆角")},
                                     {"文档模式", false},
                                     {"标签栏自动隐藏", false},
                                     {"标签标题", QString("页面1;页面2")},
                                     {"tabPosition", QString("上方")},
                                     {"tabCount", 2},
                                     {"currentIndex", 0},
                                     {"tabClosable", false},
                                     {"tabMovable", false},
                                     {"tabShape", QString("圆角")},
                                     {"documentMode", false},
                                     {"tabBarAutoHide", false},
                                     {"tabTitles", QString("页面1;页面2")},
                                     {"标签背景色", QString("#f0f0f0")},
                                     {"选中标签背景色", QString("#ffffff")},
                                     {"标签文字颜色", QString("#000000")},
                                     {"选中标签文字颜色", QString("#0078d4")},
                                     {"标签栏高度", 30},
                                     {"标签最小宽度", 80},
                                     {"标签最大宽度", 200}});
    QTest::newRow("面板") << 3 << false << with(200, 150, {});
    // The flag is true where the text is a copy of the running name, so no fixed text can be
    // listed. For the other kinds the text is either empty or given in the entries.
    QTest::newRow("按钮") << 4 << true << with(80, 28, {{"backColor", QColor(242, 242, 242)}});
    QTest::newRow("标签") << 5 << false
                          << with(80, 25,
                                  {{"text", QString("标签")},
                                   {"textAlign", QString("左对齐")},
                                   {"verticalAlign", QString("居中")}});
    QTest::newRow("文本框") << 6 << false
                            << with(120, 24,
                                    {{"backColor", QColor(255, 255, 255)},
                                     {"verticalAlign", QString("居中")}});
    QTest::newRow("多行文本框") << 7 << false
                                << with(200, 100,
                                        {{"backColor", QColor(255, 255, 255)},
                                         {"scrollBars", QString("默认（需要时自动显示）")}});
    QTest::newRow("富文本框") << 8 << false
                              << with(200, 120, {{"backColor", QColor(255, 255, 255)}});
    QTest::newRow("超级文本框") << 9 << false
                                << with(250, 150,
                                        {{"showLineNumbers", false},
                                         {"readOnly", false},
                                         {"syntaxHighlight", true}});
    // The check box keeps its state twice, as "checked" and as "checkState", and the defaults have
    // to agree: false and "未选中".
    QTest::newRow("复选框") << 10 << true
                            << with(100, 20,
                                    {{"checked", false},
                                     {"threeState", false},
                                     {"checkState", QString("未选中")},
                                     {"checkAlign", QString("左侧")},
                                     {"tooltip", QString()},
                                     {"fontName", QString("宋体")},
                                     {"fontSize", 9},
                                     {"foreColor", QColor(0, 0, 0)},
                                     {"autoSize", false}});
    QTest::newRow("单选框") << 11 << true << with(100, 20, {{"checked", false}});
    QTest::newRow("下拉框") << 12 << false << with(120, 24, {});
    QTest::newRow("列表框") << 13 << false << with(120, 100, {});
    QTest::newRow("进度条") << 14 << false
                            << with(200, 20,
                                    {{"value", 50},
                                     {"min", 0},
                                     {"max", 100},
                                     {"step", 10},
                                     {"orientation", QString("水平")},
                                     {"style", QString("连续")},
                                     {"foreColor", QColor(6, 176, 37)},
                                     {"backColor", QColor(230, 230, 230)},
                                     {"showText", false},
                                     {"textFormat", QString("%p%")},
                                     {"marquee", false},
                                     {"marqueeSpeed", 30}});
    QTest::newRow("滑块") << 15 << false
                          << with(200, 30,
                                  {{"value", 50},
                                   {"min", 0},
                                   {"max", 100},
                                   {"step", 1},
                                   {"largeChange", 10},
                                   {"orientation", QString("水平")},
                                   {"tickStyle", QString("无")},
                                   {"tickFrequency", 10},
                                   {"showValue", false},
                                   {"inverted", false},
                                   {"tracking", true}});
    QTest::newRow("树形视图") << 18 << false << with(200, 150, {});
    QTest::newRow("列表视图") << 19 << false << with(200, 150, {});
    // The background is a text here, while the picture box below uses a QColor for the same key.
    // Code that reads "backColor" has to cope with both.
    QTest::newRow("画布") << 21 << false
                          << with(280, 200,
                                  {{"backColor", QString("#FFFFFF")}, {"antialias", true}});
    QTest::newRow("图片框") << 22 << false
                            << with(120, 120,
                                    {{"imagePath", QString()},
                                     {"imageScaleMode", QString("缩放")},
                                     {"backColor", QColor(45, 45, 48)},
                                     {"pictureBorderWidth", 0},
                                     {"pictureBorderColor", QString("#505058")}});
    // The entries the two linear layouts have in common; they differ in direction and in height.
    // Padding and gap appear under two sets of keys with matching values, 5 each. The grid further
    // down has a column count instead of the flex keys.
    const QVariantMap linear {{"布局边距", QString("5,5,5,5")},
                              {"布局间距", 5},
                              {"布局子项", QVariantList()},
                              {"flexLayout", true},
                              {"flexPadding", 5},
                              {"flexGap", 5}};
    QVariantMap horizontal = linear, vertical = linear;
    horizontal.insert("flexDirection", QString("水平"));
    vertical.insert("flexDirection", QString("垂直"));
    QTest::newRow("水平布局") << 26 << false << with(300, 36, horizontal);
    QTest::newRow("垂直布局") << 27 << false << with(300, 120, vertical);
    QTest::newRow("网格布局") << 28 << false
                              << with(300, 80,
                                      {{"布局边距", QString("5,5,5,5")},
                                       {"布局间距", 5},
                                       {"布局列数", 2},
                                       {"布局子项", QVariantList()}});
    // The spacers set only their size (the base constructor's defaults stay).
    QTest::newRow("水平弹簧") << 29 << false << with(40, 20, {});
    QTest::newRow("垂直弹簧") << 30 << false << with(20, 40, {});
}

void TestLegacyItems::defaultProperties()
{
    QFETCH(int, type);
    QFETCH(bool, textIsName);
    QFETCH(QVariantMap, expected);
    auto item = make(type);
    // A copy of the bag, from which the name is taken out before the keys are compared, as the
    // expected maps don't contain it. The window's name is fixed; any other must equal the
    // component name.
    QVariantMap bag = item->properties();
    if (type == ZQ::Window)
        QCOMPARE(bag.take("name").toString(), QStringLiteral("主窗口"));
    else if (bag.contains("name"))
        QCOMPARE(bag.take("name").toString(), item->componentName());
    // The text becomes part of the expected map at run time, since the number in the name is known
    // only once the item exists.
    if (textIsName) {
        QCOMPARE(bag.value("text").toString(), item->componentName());
        expected.insert("text", item->componentName());
    }
    // Both maps sort their keys, so the two lists match exactly when no key is missing or extra.
    // This comes before the loop, which walks the expected entries and would not notice an
    // additional one in the bag.
    QCOMPARE(bag.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = bag.value(it.key());
        // The types are compared before the values because QVariant's equality converts between
        // number types: an int 5 and a double 5.0 would pass as equal, although the bag is meant
        // to hold the one listed.
        QVERIFY2(actual.userType() == it.value().userType(),
                 qPrintable(QStringLiteral("%1 is a %2, not a %3")
                                .arg(it.key(), QLatin1String(actual.typeName()),
                                     QLatin1String(it.value().typeName()))));
        QCOMPARE(actual, it.value());
    }
    // The geometry has to agree with the bag as well. For the window this means 480 + 30 = 510.
    QCOMPARE(item->size(),
             QSizeF(expected.value("width").toInt(),
                    expected.value("height").toInt() + (type == ZQ::Window ? 30 : 0)));
}

// The event that a double-click on the kind asks to edit. 20 yields a list view and so shares the
// event of 19.
void TestLegacyItems::defaultEvents_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("event");
    QTest::newRow("窗口") << 0 << "创建完毕";
    QTest::newRow("分组框") << 1 << "单击";
    QTest::newRow("选项卡") << 2 << "选项卡切换";
    QTest::newRow("面板") << 3 << "单击";
    QTest::newRow("按钮") << 4 << "单击";
    QTest::newRow("标签") << 5 << "双击";
    QTest::newRow("文本框") << 6 << "文本改变";
    QTest::newRow("多行文本框") << 7 << "文本改变";
    QTest::newRow("富文本框") << 8 << "文本改变";
    QTest::newRow("超级文本框") << 9 << "文本改变";
    QTest::newRow("复选框") << 10 << "值改变";
    QTest::newRow("单选框") << 11 << "值改变";
    QTest::newRow("下拉框") << 12 << "选择改变";
    QTest::newRow("列表框") << 13 << "双击";
    QTest::newRow("进度条") << 14 << "值改变";
    QTest::newRow("滑块") << 15 << "值改变";
    QTest::newRow("树形视图") << 18 << "双击项目";
    QTest::newRow("列表视图") << 19 << "双击";
    QTest::newRow("表格") << 20 << "双击";
    QTest::newRow("画布") << 21 << "单击";
    QTest::newRow("图片框") << 22 << "单击";
    QTest::newRow("水平布局") << 26 << "单击";
    QTest::newRow("垂直布局") << 27 << "单击";
    QTest::newRow("网格布局") << 28 << "单击";
    QTest::newRow("水平弹簧") << 29 << "单击";
    QTest::newRow("垂直弹簧") << 30 << "单击";
}

void TestLegacyItems::defaultEvents()
{
    QFETCH(int, type);
    QFETCH(QString, event);
    QGraphicsScene scene;
    // No null check is needed, since each kind in the table is one the factory builds. The scene
    // takes the item over and deletes it.
    ComponentWidget *item = createComponent(type);
    scene.addItem(item);
    QSignalSpy requested(item, &ComponentWidget::editEventRequested);
    // A double-click as the scene delivers it to the item under the pointer.
    QGraphicsSceneMouseEvent doubleClick(QEvent::GraphicsSceneMouseDoubleClick);
    doubleClick.setButton(Qt::LeftButton);
    doubleClick.setButtons(Qt::LeftButton);
    doubleClick.setPos(QPointF(2, 2));
    // Cleared beforehand, so that finding the event accepted afterwards proves that the item took
    // it.
    doubleClick.setAccepted(false);
    QVERIFY(scene.sendEvent(item, &doubleClick));
    QVERIFY(doubleClick.isAccepted());
    // One double-click must ask once. A handler that emitted and then passed the event to a base
    // class that emits too would give two requests.
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).value<ComponentWidget *>(), item);
    QCOMPARE(requested.at(0).at(1).toString(), event);
}

QTEST_MAIN(TestLegacyItems)
#include "tst_legacy_items.moc"
