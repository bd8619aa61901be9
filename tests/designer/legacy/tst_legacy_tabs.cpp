// The tab widget: pages and their items, the current page, the saved page data, the four tab-bar
// layouts with their hit tests, and the painted tab bar.

#include "componentfactory.h"
#include "paintrecorder.h"
#include "tabwidgetcomponent.h"

using ZQTest::PaintRecorder;

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A tab widget in a scene (which owns it and its items).
TabWidgetComponent *addTabWidget(QGraphicsScene *scene)
{
    auto *tabs = static_cast<TabWidgetComponent *>(createComponent(ZQ::TabWidget));
    scene->addItem(tabs);
    return tabs;
}

ComponentWidget *addItemAt(QGraphicsScene *scene, const QPointF &scenePos)
{
    ComponentWidget *item = createComponent(ZQ::Button);
    scene->addItem(item);
    item->setPos(scenePos);
    return item;
}

// Pages A, B, C with page 2 current.
void makeThreePages(TabWidgetComponent *tabs)
{
    tabs->setTabTitle(0, QStringLiteral("A"));
    tabs->setTabTitle(1, QStringLiteral("B"));
    tabs->addTab(QStringLiteral("C"));
    tabs->setCurrentIndex(2);
}

} // namespace

class TestLegacyTabs : public QObject
{
    Q_OBJECT

private slots:
    void newWidget();
    void currentIndex();
    void removeTab_data();
    void removeTab();
    void removeTabReturnsItsItemsAndRenumbersLaterPages();
    void insertTab();
    void titles();
    void childrenOnPages();
    void setTabData();
    void contentRects_data();
    void contentRects();
    void topBar();
    void bottomBar();
    void sideBars();
    void closeCrosses();
};

void TestLegacyTabs::newWidget()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    QCOMPARE(tabs->size(), QSizeF(300, 200));
    QCOMPARE(tabs->pageCount(), 2);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabData(),
             (QVariantMap {{"tabCount", 2},
                           {"currentIndex", 0},
                           {"tabTitles", QStringList {"页面1", "页面2"}},
                           {"tabChildren", QVariantList {QStringList(), QStringList()}}}));
}

void TestLegacyTabs::currentIndex()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    QSignalSpy changed(tabs, &TabWidgetComponent::currentTabChanged);
    tabs->setCurrentIndex(0); // already current
    tabs->setCurrentIndex(-1);
    tabs->setCurrentIndex(2);
    QCOMPARE(changed.count(), 0);
    tabs->setCurrentIndex(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(tabs->getProperty("currentIndex"), QVariant(1));
    // The Chinese-keyed mirror is not kept up to date.
    QCOMPARE(tabs->getProperty("当前页索引"), QVariant(0));
}

void TestLegacyTabs::removeTab_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("current");
    QTest::newRow("before the current page") << 0 << QStringList {"B", "C"} << 1;
    QTest::newRow("the current last page") << 2 << QStringList {"A", "B"} << 1;
    QTest::newRow("the middle") << 1 << QStringList {"A", "C"} << 1;
}

void TestLegacyTabs::removeTab()
{
    QFETCH(int, removed);
    QFETCH(QStringList, titles);
    QFETCH(int, current);
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    makeThreePages(tabs);
    QSignalSpy removedSpy(tabs, &TabWidgetComponent::tabRemoved);
    tabs->removeTab(removed);
    QCOMPARE(tabs->tabTitles(), titles);
    QCOMPARE(tabs->currentIndex(), current);
    QCOMPARE(tabs->getProperty("currentIndex"), QVariant(current));
    QCOMPARE(tabs->getProperty("tabCount"), QVariant(2));
    QCOMPARE(tabs->getProperty("tabTitles").toString(), titles.join(QLatin1Char(';')));
    QCOMPARE(removedSpy.count(), 1);
    QCOMPARE(removedSpy.at(0).at(0).toInt(), removed);

    // Out of range, and the last page, are refused silently.
    tabs->removeTab(5);
    tabs->removeTab(-1);
    tabs->removeTab(0);
    QCOMPARE(tabs->pageCount(), 1);
    QSignalSpy later(tabs, &TabWidgetComponent::tabRemoved);
    QVERIFY(tabs->removeTab(0).isEmpty());
    QCOMPARE(tabs->pageCount(), 1);
    QCOMPARE(later.count(), 0);
}

void TestLegacyTabs::removeTabReturnsItsItemsAndRenumbersLaterPages()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->addTab(QStringLiteral("页面3"));
    ComponentWidget *first = addItemAt(&scene, QPointF(20, 50));
    ComponentWidget *second = addItemAt(&scene, QPointF(40, 60));
    ComponentWidget *third = addItemAt(&scene, QPointF(60, 70));
    // Attached as the canvas does: the page, then the two link keys.
    const auto attach = [tabs](ComponentWidget *item, int page) {
        tabs->addChildToPage(page, item);
        item->setProperty("_parentTabWidget", tabs->componentId());
        item->setProperty("_tabPageIndex", page);
    };
    attach(first, 0);
    attach(second, 1);
    attach(third, 2);

    const QList<ComponentWidget *> removed = tabs->removeTab(0);
    QCOMPARE(removed, QList<ComponentWidget *> {first});
    // The caller removes the returned items; the later pages' items moved down one page.
    QCOMPARE(tabs->pageChildren(0), QList<ComponentWidget *> {second});
    QCOMPARE(second->getProperty("_tabPageIndex"), QVariant(0));
    QCOMPARE(third->getProperty("_tabPageIndex"), QVariant(1));
    QCOMPARE(tabs->tabData().value("tabChildren"),
             QVariant(QVariantList {QStringList {second->componentId()},
                                    QStringList {third->componentId()}}));
    // Page visibility follows the current page, which stayed page 0 (the old page 1).
    QVERIFY(second->isVisible());
    QVERIFY(!third->isVisible());

    // An item deleted by the canvas drops out of its page.
    delete third;
    QVERIFY(tabs->pageChildren(1).isEmpty());
}

void TestLegacyTabs::insertTab()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->setCurrentIndex(1);
    QSignalSpy added(tabs, &TabWidgetComponent::tabAdded);
    tabs->insertTab(1, QStringLiteral("新页"));
    QCOMPARE(tabs->currentIndex(), 2); // the same page stays current
    QCOMPARE(tabs->getProperty("currentIndex"), QVariant(2));
    QCOMPARE(tabs->tabTitles(), (QStringList {"页面1", "新页", "页面2"}));
    tabs->insertTab(99, QStringLiteral("末页"));
    tabs->insertTab(-5, QStringLiteral("首页"));
    QCOMPARE(tabs->tabTitles(), (QStringList {"首页", "页面1", "新页", "页面2", "末页"}));
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(added.count(), 3);
    QCOMPARE(added.at(1).at(0).toInt(), 3);
    QCOMPARE(added.at(2).at(0).toInt(), 0);
    QCOMPARE(tabs->getProperty("tabCount"), QVariant(5));
    tabs->addTab(QStringLiteral("追加"));
    QCOMPARE(added.last().at(0).toInt(), 5);
    QCOMPARE(tabs->getProperty("tabTitles").toString(),
             QStringLiteral("首页;页面1;新页;页面2;末页;追加"));
}

void TestLegacyTabs::titles()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->setTabTitle(1, QStringLiteral("设置"));
    tabs->setTabTitle(2, QStringLiteral("越界"));
    QCOMPARE(tabs->tabTitle(1), QStringLiteral("设置"));
    QCOMPARE(tabs->tabTitle(2), QString());
    QCOMPARE(tabs->tabTitle(-1), QString());
    QCOMPARE(tabs->getProperty("tabTitles").toString(), QStringLiteral("页面1;设置"));
}

void TestLegacyTabs::childrenOnPages()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->setPos(100, 100);
    // Left of and above the page area (top bar: from y = 25): moved 5 pixels into it.
    ComponentWidget *outside = addItemAt(&scene, QPointF(90, 110));
    tabs->addChildToPage(1, outside);
    QCOMPARE(outside->parentItem(), tabs);
    QCOMPARE(outside->pos(), QPointF(5, 30));
    QVERIFY(!outside->isVisible()); // page 1 is not current
    ComponentWidget *inside = addItemAt(&scene, QPointF(150, 160));
    tabs->addChildToPage(0, inside);
    QCOMPARE(inside->pos(), QPointF(50, 60));
    QVERIFY(inside->isVisible());
    // Right and bottom edges are not enforced.
    ComponentWidget *beyond = addItemAt(&scene, QPointF(500, 400));
    tabs->addChildToPage(0, beyond);
    QCOMPARE(beyond->pos(), QPointF(400, 300));

    // Moving an item to another page takes it off the first.
    tabs->addChildToPage(1, inside);
    QCOMPARE(tabs->pageChildren(0), QList<ComponentWidget *> {beyond});
    QCOMPARE(tabs->pageChildren(1), (QList<ComponentWidget *> {outside, inside}));
    QVERIFY(!inside->isVisible());
    tabs->setCurrentIndex(1);
    QVERIFY(inside->isVisible());
    QVERIFY(outside->isVisible());
    QVERIFY(!beyond->isVisible());

    tabs->addChildToPage(2, beyond); // no such page
    tabs->addChildToPage(0, nullptr);
    QCOMPARE(tabs->pageChildren(0), QList<ComponentWidget *> {beyond});
    QVERIFY(tabs->pageChildren(7).isEmpty());
    // The reader's re-attachment appends once.
    tabs->appendPageChild(0, beyond);
    QCOMPARE(tabs->pageChildren(0).size(), 1);
}

void TestLegacyTabs::setTabData()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    QSignalSpy changed(tabs, &TabWidgetComponent::currentTabChanged);
    tabs->setTabData({{"tabCount", 3}, {"currentIndex", 2}, {"tabTitles", QStringList {"概览"}}});
    QCOMPARE(tabs->pageCount(), 3);
    QCOMPARE(tabs->tabTitles(), (QStringList {"概览", "页面2", "页面3"}));
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->getProperty("tabTitles").toString(), QStringLiteral("概览;页面2;页面3"));
    QCOMPARE(changed.count(), 0);

    // Fewer pages than titles: the titles stay, the pages go.
    tabs->setTabData({{"tabCount", 1}, {"tabTitles", QStringList {"一", "二", "三"}}});
    QCOMPARE(tabs->pageCount(), 1);
    QCOMPARE(tabs->tabTitles(), (QStringList {"一", "二", "三"}));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->getProperty("tabCount"), QVariant(1));

    // An empty map: two pages; a foreign count of millions is bounded.
    tabs->setTabData({});
    QCOMPARE(tabs->pageCount(), 2);
    QCOMPARE(tabs->tabTitles(), (QStringList {"页面1", "页面2"}));
    tabs->setTabData({{"tabCount", 2000000000}});
    QCOMPARE(tabs->pageCount(), 1000);
}

void TestLegacyTabs::contentRects_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QRectF>("content");
    QTest::newRow("top") << "上方" << QRectF(0, 25, 300, 175);
    QTest::newRow("bottom") << "下方" << QRectF(0, 0, 300, 175);
    QTest::newRow("left") << "左侧" << QRectF(60, 0, 240, 200);
    QTest::newRow("right") << "右侧" << QRectF(0, 0, 240, 200);
    QTest::newRow("anything else") << "中间" << QRectF(0, 0, 240, 200);
}

void TestLegacyTabs::contentRects()
{
    QFETCH(QString, position);
    QFETCH(QRectF, content);
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->setProperty("tabPosition", position);
    QCOMPARE(tabs->pageContentRect(), content);
}

void TestLegacyTabs::topBar()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    // Two short titles: tabs of at least 40 from x = 0, no arrow box.
    QCOMPARE(tabs->tabAt(QPointF(5, 10)), 0);
    QCOMPARE(tabs->tabAt(QPointF(5, 26)), -1);
    QVERIFY(tabs->isInTabBar(QPointF(299, 25)));
    QVERIFY(!tabs->isInTabBar(QPointF(150, 26)));
    PaintRecorder recorder;
    {
        QPainter painter(&recorder);
        tabs->paint(&painter, nullptr);
    }
    QCOMPARE(recorder.textStrings(), (QStringList {"页面1", "页面2"}));
    // The current tab's blue line along its top.
    bool blueLine = false;
    for (const ZQTest::RecordedLine &l : recorder.lines)
        blueLine = blueLine || (l.colour == QColor(0x00, 0x78, 0xD7) && l.width == 2);
    QVERIFY(blueLine);

    // Titles wider than the item: the 26-pixel box at the right, the tabs that do not fit gone,
    // and a click on the box selects nothing.
    tabs->setTabTitle(1, QString(30, QChar(u'宽')));
    tabs->addTab(QStringLiteral("第三页"));
    PaintRecorder overflow;
    {
        QPainter painter(&overflow);
        tabs->paint(&painter, nullptr);
    }
    QCOMPARE(overflow.textStrings(), QStringList {"页面1"}); // the row ends at the wide tab
    QVERIFY(overflow.rects.contains(QRectF(274, 0, 25, 24))); // the box, framed
    QCOMPARE(tabs->tabAt(QPointF(280, 10)), -1);
    QCOMPARE(tabs->tabAt(QPointF(10, 10)), 0);
    QCOMPARE(tabs->tabAt(QPointF(150, 10)), -1);
    // The right chevron is dark: pages are hidden.
    QCOMPARE(overflow.lines.last().colour, QColor(0x28, 0x28, 0x28));
}

void TestLegacyTabs::bottomBar()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->setProperty("tabPosition", QStringLiteral("下方"));
    tabs->addTab(QStringLiteral("页面3"));
    // 3 × 80 ≤ 300: tabs 100 wide, no box.
    QCOMPARE(tabs->tabAt(QPointF(250, 190)), 2);
    QCOMPARE(tabs->tabAt(QPointF(150, 174)), -1);
    QVERIFY(tabs->isInTabBar(QPointF(0, 175)));
    QVERIFY(!tabs->isInTabBar(QPointF(0, 174)));

    // 5 pages in 200 pixels: 5 × 80 > 200, the box is reserved and tabs are trunc(174 / 5)
    // = 34 wide; x = 100 is page 2, the box (from 174) nothing.
    tabs->addTab(QStringLiteral("页面4"));
    tabs->addTab(QStringLiteral("页面5"));
    tabs->resize(200, 200);
    QCOMPARE(tabs->tabAt(QPointF(100, 190)), 2);
    QCOMPARE(tabs->tabAt(QPointF(33, 190)), 0);
    QCOMPARE(tabs->tabAt(QPointF(34, 190)), 1);
    QCOMPARE(tabs->tabAt(QPointF(150, 190)), 4);
    QCOMPARE(tabs->tabAt(QPointF(171, 190)), -1); // past the fifth tab, before the box
    QCOMPARE(tabs->tabAt(QPointF(180, 190)), -1);
    PaintRecorder recorder;
    {
        QPainter painter(&recorder);
        tabs->paint(&painter, nullptr);
    }
    QVERIFY(recorder.rects.contains(QRectF(34, 175, 33, 24))); // the second tab, framed
    QVERIFY(recorder.rects.contains(QRectF(174, 175, 25, 24))); // the box
}

void TestLegacyTabs::sideBars()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    tabs->setProperty("tabPosition", QStringLiteral("左侧"));
    for (int i = 3; i <= 12; ++i)
        tabs->addTab(QStringLiteral("页面%1").arg(i));
    tabs->resize(300, 400);
    // The eleventh row is no part of the tab bar, although tabAt names its page.
    QCOMPARE(tabs->tabAt(QPointF(30, 315)), 10);
    QVERIFY(!tabs->isInTabBar(QPointF(30, 315)));
    QVERIFY(tabs->isInTabBar(QPointF(30, 299)));
    QCOMPARE(tabs->tabAt(QPointF(61, 15)), -1);
    QCOMPARE(tabs->tabAt(QPointF(30, 12 * 30 + 5)), -1);

    // The right side: the same rows at W - 60.
    tabs->setProperty("tabPosition", QStringLiteral("右侧"));
    QCOMPARE(tabs->tabAt(QPointF(250, 45)), 1);
    QCOMPARE(tabs->tabAt(QPointF(230, 45)), -1);
    QVERIFY(tabs->isInTabBar(QPointF(300, 0)));
    // 12 rows of 30 in 400 pixels fit: no box.
    PaintRecorder recorder;
    {
        QPainter painter(&recorder);
        tabs->paint(&painter, nullptr);
    }
    QCOMPARE(recorder.texts.size(), 12);
    // In 300 pixels they overflow: rows while y < 274, then the box at y = 274.
    tabs->resize(300, 300);
    PaintRecorder overflow;
    {
        QPainter painter(&overflow);
        tabs->paint(&painter, nullptr);
    }
    QCOMPARE(overflow.texts.size(), 10);
    QVERIFY(overflow.rects.contains(QRectF(240, 274, 59, 25)));
}

void TestLegacyTabs::closeCrosses()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = addTabWidget(&scene);
    const auto greyLines = [tabs] {
        PaintRecorder recorder;
        {
            QPainter painter(&recorder);
            tabs->paint(&painter, nullptr);
        }
        int count = 0;
        for (const ZQTest::RecordedLine &l : recorder.lines)
            count += l.colour == QColor(0x80, 0x80, 0x80) ? 1 : 0;
        return count;
    };
    QCOMPARE(greyLines(), 0);
    tabs->setProperty("tabClosable", true);
    QCOMPARE(greyLines(), 4); // a cross on each of the two top tabs
    for (const char *position : {"下方", "左侧", "右侧"}) {
        tabs->setProperty("tabPosition", QString::fromUtf8(position));
        QCOMPARE(greyLines(), 0);
    }
}

QTEST_MAIN(TestLegacyTabs)
#include "tst_legacy_tabs.moc"
