// The canvas's flex layout: a flex window and layout components arrange their members through
// the flexbox engine, written back into the members' properties.

#include "canvasfixture.h"
#include "tabwidgetcomponent.h"

#include <QPainter>

using ZQTest::addAt;
using ZQTest::mainWindowOf;
using ZQTest::newCanvas;

namespace {

void makeFlexWindow(DesignCanvas &canvas, const QString &direction, int padding, int gap)
{
    ComponentWidget *window = mainWindowOf(canvas);
    window->setProperty("flexDirection", direction);
    window->setProperty("flexPadding", padding);
    window->setProperty("flexGap", gap);
    window->setProperty("flexLayout", true);
}

bool isWhole(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == std::floor(number);
}

} // namespace

class TestLegacyFlex : public QObject
{
    Q_OBJECT

private slots:
    void windowColumn_data();
    void windowColumn();
    void componentInsideALayoutIsNotAWindowMember();
    void memberOfANonFlexLayoutStaysPut();
    void tabPageMembersNeverAre();
    void propertiesAreWholeNumbersAfterAPass();
    void horizontalStretchFillsTheWindow();
    void nestedLayoutListedFirstTakesItsFinalSize();
    void overlappingLayoutsNeverHoldEachOther();
    void moveInAFlexWindowReorders();
    void overlayDrawsPaddingAndArrow();
};

void TestLegacyFlex::windowColumn_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("justify");
    QTest::addColumn<int>("members");
    QTest::addColumn<QList<QPoint>>("positions"); // inside the window

    // Buttons are 80 x 28.
    QTest::newRow("padding 8") << 8 << 0 << QString() << 2 << QList<QPoint> {{8, 38}, {8, 66}};
    QTest::newRow("padding -5 as 0") << -5 << 0 << QString() << 1 << QList<QPoint> {{0, 30}};
    QTest::newRow("gap 0") << 0 << 0 << QString() << 2 << QList<QPoint> {{0, 30}, {0, 58}};
    QTest::newRow("gap -3 as 0") << 0 << -3 << QString() << 2 << QList<QPoint> {{0, 30}, {0, 58}};
    QTest::newRow("gap 6 after the first")
        << 0 << 6 << QString() << 2 << QList<QPoint> {{0, 30}, {0, 64}};
    QTest::newRow("等分 with one member")
        << 8 << 0 << QStringLiteral("等分") << 1 << QList<QPoint> {{8, 38}};
    // 600 high: 544 free between two 28-high members.
    QTest::newRow("等分 with two")
        << 0 << 0 << QStringLiteral("等分") << 2 << QList<QPoint> {{0, 30}, {0, 602}};
    QTest::newRow("末尾") << 0 << 0 << QStringLiteral("末尾") << 1 << QList<QPoint> {{0, 602}};
}

void TestLegacyFlex::windowColumn()
{
    QFETCH(int, padding);
    QFETCH(int, gap);
    QFETCH(QString, justify);
    QFETCH(int, members);
    QFETCH(QList<QPoint>, positions);

    auto canvas = newCanvas();
    ComponentWidget *window = mainWindowOf(*canvas);
    window->setProperty("justifyContent", justify);
    makeFlexWindow(*canvas, QStringLiteral("垂直"), padding, gap);
    QList<ComponentWidget *> added;
    // Adding to a flex window lays it out at once.
    for (int i = 0; i < members; ++i)
        added << addAt(*canvas, ZQ::Button, QPointF(200 + 120 * i, 300));
    for (int i = 0; i < members; ++i) {
        QCOMPARE(added[i]->parentItem(), window);
        QCOMPARE(added[i]->pos(), QPointF(positions[i]));
        QCOMPARE(added[i]->size(), QSizeF(80, 28));
    }
}

void TestLegacyFlex::componentInsideALayoutIsNotAWindowMember()
{
    auto canvas = newCanvas();
    ComponentWidget *window = mainWindowOf(*canvas);
    // Near where the window will put it, so that the button still lies on it then.
    ComponentWidget *layout = addAt(*canvas, ZQ::VerticalLayout, QPointF(20, 52));
    layout->setProperty("width", 300);
    layout->setProperty("height", 200);
    ComponentWidget *inside = addAt(*canvas, ZQ::Button, QPointF(60, 80));
    ComponentWidget *free = addAt(*canvas, ZQ::Label, QPointF(600, 500));
    makeFlexWindow(*canvas, QStringLiteral("垂直"), 10, 10);
    canvas->relayoutAll();

    // The window lays out the layout and the label; the layout its button.
    QCOMPARE(layout->parentItem(), window);
    QCOMPARE(layout->pos(), QPointF(10, 40));
    QCOMPARE(free->parentItem(), window);
    QCOMPARE(free->pos(), QPointF(10, 250));
    QCOMPARE(free->getProperty("y").toInt(), 250); // in the window's coordinates
    QCOMPARE(inside->parentItem(), layout);
    QCOMPARE(inside->pos(), QPointF(5, 5));
    QCOMPARE(inside->scenePos(), QPointF(25, 55));
}

void TestLegacyFlex::memberOfANonFlexLayoutStaysPut()
{
    auto canvas = newCanvas();
    ComponentWidget *layout = addAt(*canvas, ZQ::HorizontalLayout, QPointF(300, 300));
    layout->setProperty("flexLayout", false);
    ComponentWidget *named = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    named->setProperty("_parentLayout", layout->componentId());
    makeFlexWindow(*canvas, QStringLiteral("垂直"), 0, 0);
    canvas->relayoutAll();
    // The window takes the layout but not the component that names it.
    QCOMPARE(layout->parentItem(), mainWindowOf(*canvas));
    QCOMPARE(layout->pos(), QPointF(0, 30));
    QCOMPARE(named->parentItem(), nullptr);
    QCOMPARE(named->scenePos(), QPointF(100, 100));
}

void TestLegacyFlex::tabPageMembersNeverAre()
{
    auto canvas = newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, {300, 100}));
    const QRectF page = tab->pageContentRect().translated(tab->scenePos());
    ComponentWidget *onPage = addAt(*canvas, ZQ::TextBox, page.topLeft() + QPointF(20, 20));
    const QPointF local = onPage->pos();
    makeFlexWindow(*canvas, QStringLiteral("水平"), 0, 0);
    canvas->relayoutAll();
    QCOMPARE(tab->parentItem(), mainWindowOf(*canvas));
    QCOMPARE(tab->pos(), QPointF(0, 30));
    QCOMPARE(onPage->parentItem(), tab);
    QCOMPARE(onPage->pos(), local);
}

void TestLegacyFlex::propertiesAreWholeNumbersAfterAPass()
{
    auto canvas = newCanvas();
    ComponentWidget *window = mainWindowOf(*canvas);
    window->setProperty("width", 801);
    window->setProperty("height", 601);
    window->setProperty("justifyContent", QStringLiteral("环绕"));
    window->setProperty("alignItems", QStringLiteral("居中"));
    makeFlexWindow(*canvas, QStringLiteral("水平"), 3, 0);
    for (int i = 0; i < 3; ++i)
        addAt(*canvas, ZQ::Button, QPointF(100 + 120 * i, 100));
    for (ComponentWidget *component : canvas->components()) {
        if (component == window)
            continue;
        for (const char *key : {"x", "y", "width", "height"})
            QVERIFY2(isWhole(component->getProperty(key)),
                     qPrintable(component->componentId() + " " + key + " "
                                + component->getProperty(key).toString()));
    }
}

void TestLegacyFlex::horizontalStretchFillsTheWindow()
{
    // What the window's "水平布局" switch sets: a row, stretch, grow 1.
    auto canvas = newCanvas();
    canvas->setCanvasSize(400, 300);
    ComponentWidget *first = addAt(*canvas, ZQ::Button, QPointF(50, 50));
    ComponentWidget *second = addAt(*canvas, ZQ::Button, QPointF(200, 50));
    first->setProperty("flexGrow", 1);
    second->setProperty("flexGrow", 1);
    ComponentWidget *window = mainWindowOf(*canvas);
    window->setProperty("alignItems", QStringLiteral("拉伸"));
    makeFlexWindow(*canvas, QStringLiteral("水平"), 5, 5);
    canvas->relayoutAll();
    QCOMPARE(first->size().height(), 300.0 - 2 * 5);
    QCOMPARE(second->size().height(), 300.0 - 2 * 5);
    QCOMPARE(first->size().width() + second->size().width(), 400.0 - 2 * 5 - 5);
    QCOMPARE(first->pos(), QPointF(5, 35));
    // 192.5 each; the properties hold whole numbers (positions in the window).
    QCOMPARE(first->getProperty("width").toInt(), 192);
    QCOMPARE(second->getProperty("x").toInt(), 202);
    QCOMPARE(first->getProperty("height").toInt(), 290);
}

void TestLegacyFlex::nestedLayoutListedFirstTakesItsFinalSize()
{
    auto canvas = newCanvas();
    // Listed first: the inner layout, then its button, then the outer layout around it.
    ComponentWidget *inner = addAt(*canvas, ZQ::VerticalLayout, QPointF(120, 120));
    inner->setProperty("width", 200);
    inner->setProperty("height", 100);
    inner->setProperty("alignItems", QStringLiteral("拉伸"));
    inner->setProperty("flexGrow", 1);
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(140, 140));
    ComponentWidget *outer = addAt(*canvas, ZQ::HorizontalLayout, QPointF(100, 100));
    outer->setProperty("width", 400);
    outer->setProperty("height", 200);
    outer->setProperty("alignItems", QStringLiteral("拉伸"));
    canvas->relayoutAll();

    QCOMPARE(inner->parentItem(), outer);
    QCOMPARE(inner->pos(), QPointF(5, 5));
    QCOMPARE(inner->size(), QSizeF(390, 190));
    QCOMPARE(button->parentItem(), inner);
    // Laid out in the inner layout's final size, not its old 200 x 100.
    QCOMPARE(button->size(), QSizeF(380, 28));
    QCOMPARE(button->scenePos(), QPointF(110, 110));
}

// Neither of two overlapping layouts contains the other: the first laid out takes the second,
// which then must not take the first back (that made a loop of parents and hung the canvas).
void TestLegacyFlex::overlappingLayoutsNeverHoldEachOther()
{
    auto canvas = newCanvas();
    // Layouts of both directions and other kinds dropped on one spot, in a flex window.
    QList<ComponentWidget *> layouts;
    for (int i = 0; i < 3; ++i) {
        layouts << addAt(*canvas, ZQ::VerticalLayout, QPointF(100 + 10 * i, 100 + 10 * i));
        addAt(*canvas, ZQ::Button, QPointF(105 + 10 * i, 105 + 10 * i));
        layouts << addAt(*canvas, ZQ::HorizontalLayout, QPointF(100 + 10 * i, 100 + 10 * i));
    }
    makeFlexWindow(*canvas, QStringLiteral("垂直"), 5, 5);
    canvas->relayoutAll();
    canvas->relayoutAll();

    for (ComponentWidget *a : qAsConst(layouts)) {
        for (ComponentWidget *b : qAsConst(layouts))
            QVERIFY(a == b || !(a->isAncestorOf(b) && b->isAncestorOf(a)));
    }
}

void TestLegacyFlex::moveInAFlexWindowReorders()
{
    auto canvas = newCanvas();
    makeFlexWindow(*canvas, QStringLiteral("水平"), 0, 0);
    ComponentWidget *first = addAt(*canvas, ZQ::Button, QPointF(100, 100));
    ComponentWidget *second = addAt(*canvas, ZQ::Button, QPointF(300, 100));
    QCOMPARE(first->pos(), QPointF(0, 30));
    QCOMPARE(second->pos(), QPointF(80, 30));
    canvas->setModified(false);
    ZQTest::Mouse mouse(*canvas);
    // The first dragged past the second: the order, and so the layout, follows.
    mouse.drag(first->scenePos() + QPointF(10, 10), QPointF(150, 0));
    QCOMPARE(canvas->components(),
             QList<ComponentWidget *>({mainWindowOf(*canvas), second, first}));
    QCOMPARE(second->pos(), QPointF(0, 30));
    QCOMPARE(first->pos(), QPointF(80, 30));

    // Even a click relays out and marks the design modified.
    canvas->setModified(false);
    mouse.click(second->scenePos() + QPointF(10, 10));
    QVERIFY(canvas->isModified());
    QCOMPARE(second->pos(), QPointF(0, 30));
}

void TestLegacyFlex::overlayDrawsPaddingAndArrow()
{
    auto canvas = newCanvas(QSize(900, 700));
    makeFlexWindow(*canvas, QStringLiteral("垂直"), 20, 0);
    canvas->setSceneRect(QRectF(0, 0, 900, 700));
    QImage image(canvas->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        canvas->render(&painter, QRectF(), canvas->viewport()->rect());
    }
    // The top padding strip lies below the title bar, tinted blue over the window's body.
    const QPoint strip = canvas->mapFromScene(QPointF(400, 50));
    const QPoint body = canvas->mapFromScene(QPointF(400, 300));
    const QColor stripColour = image.pixelColor(strip);
    const QColor bodyColour = image.pixelColor(body);
    QVERIFY2(stripColour != bodyColour, qPrintable(stripColour.name() + bodyColour.name()));
    QVERIFY(stripColour.blue() > stripColour.red());
}

QTEST_MAIN(TestLegacyFlex)
#include "tst_legacy_flex.moc"
