// The flexbox engine against boxes worked out by hand from the CSS flex layout algorithm.

#include "flexnode.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace ZQFlex;

namespace {

struct Box
{
    double left, top, width, height;
};

Node *addChild(Node &parent, float width, float height)
{
    auto child = std::make_unique<Node>();
    if (width > 0)
        child->setWidth(width);
    if (height > 0)
        child->setHeight(height);
    Node *raw = child.get();
    parent.insertChild(std::move(child), parent.childCount());
    return raw;
}

QString boxText(const Node *node)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(node->left())
        .arg(node->top())
        .arg(node->width())
        .arg(node->height());
}

QString boxText(const Box &box)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(box.left)
        .arg(box.top)
        .arg(box.width)
        .arg(box.height);
}

void compareBox(const Node *node, const Box &expected)
{
    const bool same = std::fabs(node->left() - expected.left) < 0.01
        && std::fabs(node->top() - expected.top) < 0.01
        && std::fabs(node->width() - expected.width) < 0.01
        && std::fabs(node->height() - expected.height) < 0.01;
    if (!same)
        QFAIL(qPrintable(
            QStringLiteral("box %1, expected %2").arg(boxText(node), boxText(expected))));
}

} // namespace

class TestFlexEngine : public QObject
{
    Q_OBJECT

private slots:
    void justify_data();
    void justify();
    void alignItems_data();
    void alignItems();
    void wrapOntoThreeLines();
    void growAndShrinkAgainstLimits_data();
    void growAndShrinkAgainstLimits();
    void paddingAndMarginOnEveryEdge_data();
    void paddingAndMarginOnEveryEdge();
    void nestedContainers();
    void sizesBelowOneCountAsOne();
};

void TestFlexEngine::justify_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("justify");
    QTest::addColumn<QList<int>>("mainStarts");

    // Row: three 50-wide items in 300 (free 150). Column: two 40-high items in 200 (free 120).
    QTest::newRow("row start") << true << int(Justify::Start) << QList<int> {0, 50, 100};
    QTest::newRow("row centre") << true << int(Justify::Center) << QList<int> {75, 125, 175};
    QTest::newRow("row end") << true << int(Justify::End) << QList<int> {150, 200, 250};
    QTest::newRow("row between") << true << int(Justify::SpaceBetween) << QList<int> {0, 125, 250};
    QTest::newRow("row around") << true << int(Justify::SpaceAround) << QList<int> {25, 125, 225};
    QTest::newRow("column start") << false << int(Justify::Start) << QList<int> {0, 40};
    QTest::newRow("column centre") << false << int(Justify::Center) << QList<int> {60, 100};
    QTest::newRow("column end") << false << int(Justify::End) << QList<int> {120, 160};
    QTest::newRow("column between") << false << int(Justify::SpaceBetween) << QList<int> {0, 160};
    QTest::newRow("column around") << false << int(Justify::SpaceAround) << QList<int> {30, 130};
}

void TestFlexEngine::justify()
{
    QFETCH(bool, row);
    QFETCH(int, justify);
    QFETCH(QList<int>, mainStarts);

    Node root;
    root.setDirection(row ? Direction::Row : Direction::Column);
    root.setJustifyContent(Justify(justify));
    root.setAlignItems(Align::Start);
    for (int i = 0; i < mainStarts.size(); ++i)
        addChild(root, 50, 40);
    root.calculateLayout(300, 200);

    QCOMPARE(root.width(), 300.f);
    QCOMPARE(root.height(), 200.f);
    for (int i = 0; i < mainStarts.size(); ++i) {
        const Node *child = root.child(std::size_t(i));
        if (row)
            compareBox(child, {double(mainStarts[i]), 0, 50, 40});
        else
            compareBox(child, {0, double(mainStarts[i]), 50, 40});
    }
}

void TestFlexEngine::alignItems_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<float>("height"); // 0: unset
    QTest::addColumn<float>("maxHeight"); // 0: none
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("usedHeight");

    QTest::newRow("start") << int(Align::Start) << 40.f << 0.f << 0.0 << 40.0;
    QTest::newRow("centre") << int(Align::Center) << 40.f << 0.f << 80.0 << 40.0;
    QTest::newRow("end") << int(Align::End) << 40.f << 0.f << 160.0 << 40.0;
    // CSS stretches only an item without a cross size.
    QTest::newRow("stretch, height set") << int(Align::Stretch) << 40.f << 0.f << 0.0 << 40.0;
    QTest::newRow("stretch, height unset") << int(Align::Stretch) << 0.f << 0.f << 0.0 << 200.0;
    QTest::newRow("stretch within max") << int(Align::Stretch) << 0.f << 120.f << 0.0 << 120.0;
    QTest::newRow("centre, unset") << int(Align::Center) << 0.f << 0.f << 100.0 << 0.0;
}

void TestFlexEngine::alignItems()
{
    QFETCH(int, align);
    QFETCH(float, height);
    QFETCH(float, maxHeight);
    QFETCH(double, top);
    QFETCH(double, usedHeight);

    Node root;
    root.setAlignItems(Align(align));
    Node *child = addChild(root, 50, height);
    if (maxHeight > 0)
        child->setMaxHeight(maxHeight);
    root.calculateLayout(300, 200);
    compareBox(child, {0, top, 50, usedHeight});
}

void TestFlexEngine::wrapOntoThreeLines()
{
    // Five 80 x 50 items in 200 x 300: two per line (a third would need 240), three lines of
    // 50 that share the 150 left over (align-content stretch): each line is 100 high.
    Node root;
    root.setWrap(true);
    root.setAlignItems(Align::Start);
    for (int i = 0; i < 5; ++i)
        addChild(root, 80, 50);
    root.calculateLayout(200, 300);
    const Box expected[]
        = {{0, 0, 80, 50}, {80, 0, 80, 50}, {0, 100, 80, 50}, {80, 100, 80, 50}, {0, 200, 80, 50}};
    for (int i = 0; i < 5; ++i)
        compareBox(root.child(std::size_t(i)), expected[i]);

    // Without wrap the same items shrink onto one line: 400 into 200, each to 40.
    Node single;
    single.setAlignItems(Align::Start);
    for (int i = 0; i < 5; ++i)
        addChild(single, 80, 50);
    single.calculateLayout(200, 300);
    compareBox(single.child(4), {160, 0, 40, 50});
}

void TestFlexEngine::growAndShrinkAgainstLimits_data()
{
    QTest::addColumn<float>("available");
    QTest::addColumn<QList<int>>("bases");
    QTest::addColumn<QList<int>>("grows"); // -1: left at the initial value
    QTest::addColumn<QList<int>>("shrinks");
    QTest::addColumn<QList<int>>("minWidths"); // 0: none
    QTest::addColumn<QList<int>>("maxWidths");
    QTest::addColumn<QList<int>>("widths");

    // 150 to share: 75 each would put B at 125, past its 80: B freezes at 80 and A takes
    // the 120 that is left.
    QTest::newRow("grow, one hits its max")
        << 300.f << QList<int> {50, 50, 50} << QList<int> {1, 1, -1} << QList<int> {-1, -1, -1}
        << QList<int> {0, 0, 0} << QList<int> {0, 80, 0} << QList<int> {170, 80, 50};
    QTest::newRow("grow by factor")
        << 300.f << QList<int> {50, 50} << QList<int> {1, 3} << QList<int> {-1, -1}
        << QList<int> {0, 0} << QList<int> {0, 0} << QList<int> {100, 200};
    // 100 too much, a third from each would leave B at 66.7, below its 90: B freezes at 90
    // and A and C give up the remaining 90 between them.
    QTest::newRow("shrink, one hits its min")
        << 200.f << QList<int> {100, 100, 100} << QList<int> {-1, -1, -1} << QList<int> {-1, -1, -1}
        << QList<int> {0, 90, 0} << QList<int> {0, 0, 0} << QList<int> {55, 90, 55};
    // Shrinking is weighted by the base size.
    QTest::newRow("shrink by base")
        << 150.f << QList<int> {100, 200} << QList<int> {-1, -1} << QList<int> {-1, -1}
        << QList<int> {0, 0} << QList<int> {0, 0} << QList<int> {50, 100};
    QTest::newRow("shrink 0 is frozen")
        << 200.f << QList<int> {100, 150} << QList<int> {-1, -1} << QList<int> {0, 1}
        << QList<int> {0, 0} << QList<int> {0, 0} << QList<int> {100, 100};
    // Without grow the items keep their sizes; a min larger than the base wins at once.
    QTest::newRow("no grow") << 300.f << QList<int> {50, 50} << QList<int> {-1, -1}
                             << QList<int> {-1, -1} << QList<int> {0, 70} << QList<int> {0, 0}
                             << QList<int> {50, 70};
}

void TestFlexEngine::growAndShrinkAgainstLimits()
{
    QFETCH(float, available);
    QFETCH(QList<int>, bases);
    QFETCH(QList<int>, grows);
    QFETCH(QList<int>, shrinks);
    QFETCH(QList<int>, minWidths);
    QFETCH(QList<int>, maxWidths);
    QFETCH(QList<int>, widths);

    Node root;
    root.setAlignItems(Align::Start);
    for (int i = 0; i < bases.size(); ++i) {
        Node *child = addChild(root, float(bases[i]), 30);
        if (grows[i] >= 0)
            child->setGrow(float(grows[i]));
        if (shrinks[i] >= 0)
            child->setShrink(float(shrinks[i]));
        if (minWidths[i] > 0)
            child->setMinWidth(float(minWidths[i]));
        if (maxWidths[i] > 0)
            child->setMaxWidth(float(maxWidths[i]));
    }
    root.calculateLayout(available, 100);
    double left = 0;
    for (int i = 0; i < widths.size(); ++i) {
        compareBox(root.child(std::size_t(i)), {left, 0, double(widths[i]), 30});
        left += widths[i];
    }
}

void TestFlexEngine::paddingAndMarginOnEveryEdge_data()
{
    QTest::addColumn<int>("justify");
    QTest::addColumn<int>("align");
    QTest::addColumn<double>("firstLeft");
    QTest::addColumn<double>("firstTop");
    QTest::addColumn<double>("secondLeft");
    QTest::addColumn<double>("secondTop");

    // Padding 10, 20, 30, 40 (left, top, right, bottom) of a 300 x 200 row: inner 260 x 140.
    // The first item has margins 1, 2, 3, 4; its outer box is 54 x 46, the second's 50 x 40.
    QTest::newRow("start") << int(Justify::Start) << int(Align::Start) << 11.0 << 22.0 << 64.0
                           << 20.0;
    // Free main space 260 - 104 = 156; the second item's right edge meets the padding (270).
    QTest::newRow("end") << int(Justify::End) << int(Align::End) << 167.0 << 116.0 << 220.0
                         << 120.0;
    QTest::newRow("centre") << int(Justify::Center) << int(Align::Center) << 89.0 << 69.0 << 142.0
                            << 70.0;
}

void TestFlexEngine::paddingAndMarginOnEveryEdge()
{
    QFETCH(int, justify);
    QFETCH(int, align);
    QFETCH(double, firstLeft);
    QFETCH(double, firstTop);
    QFETCH(double, secondLeft);
    QFETCH(double, secondTop);

    Node root;
    root.setJustifyContent(Justify(justify));
    root.setAlignItems(Align(align));
    root.setPadding(Left, 10);
    root.setPadding(Top, 20);
    root.setPadding(Right, 30);
    root.setPadding(Bottom, 40);
    Node *first = addChild(root, 50, 40);
    first->setMargin(Left, 1);
    first->setMargin(Top, 2);
    first->setMargin(Right, 3);
    first->setMargin(Bottom, 4);
    Node *second = addChild(root, 50, 40);
    root.calculateLayout(300, 200);
    compareBox(first, {firstLeft, firstTop, 50, 40});
    compareBox(second, {secondLeft, secondTop, 50, 40});
}

void TestFlexEngine::nestedContainers()
{
    // A row with padding 10 holds a column (100 wide, height unset: stretched to 180) and a
    // growing 50 x 50 box. The column's own items sit below its padding of 5, relative to it.
    Node root;
    root.setPadding(Left, 10);
    root.setPadding(Top, 10);
    root.setPadding(Right, 10);
    root.setPadding(Bottom, 10);
    Node *column = addChild(root, 100, 0);
    column->setDirection(Direction::Column);
    column->setJustifyContent(Justify::End);
    column->setAlignItems(Align::Stretch);
    for (Edge edge : {Left, Top, Right, Bottom})
        column->setPadding(edge, 5);
    Node *upper = addChild(*column, 30, 30);
    Node *lower = addChild(*column, 0, 30);
    Node *box = addChild(root, 50, 50);
    box->setGrow(1);
    root.calculateLayout(400, 200);

    compareBox(column, {10, 10, 100, 180});
    compareBox(box, {110, 10, 280, 50});
    // Column inner height 170, items 60: justify end starts them at 5 + 110.
    compareBox(upper, {5, 115, 30, 30});
    compareBox(lower, {5, 145, 90, 30});
}

void TestFlexEngine::sizesBelowOneCountAsOne()
{
    Node root;
    Node *zero = addChild(root, 0, 0);
    zero->setWidth(0);
    zero->setHeight(-20);
    Node *notFinite = addChild(root, 10, 10);
    notFinite->setWidth(std::numeric_limits<float>::quiet_NaN());
    root.setAlignItems(Align::Start);
    root.calculateLayout(0, -5);
    QCOMPARE(root.width(), 1.f);
    QCOMPARE(root.height(), 1.f);
    // Both items are 1 wide at their base; in a 1-pixel root they shrink by half each.
    compareBox(zero, {0, 0, 0.5, 1});
    compareBox(notFinite, {0.5, 0, 0.5, 10});

    Node roomy;
    roomy.setAlignItems(Align::Start);
    Node *item = addChild(roomy, 0, 0);
    item->setWidth(-3);
    item->setHeight(0);
    roomy.calculateLayout(std::numeric_limits<float>::infinity(), 50);
    QCOMPARE(roomy.width(), 1.f);
    compareBox(item, {0, 0, 1, 1});
}

QTEST_GUILESS_MAIN(TestFlexEngine)
#include "tst_flex_engine.moc"
