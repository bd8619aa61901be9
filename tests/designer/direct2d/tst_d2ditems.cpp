// The Direct2D component items: identity, the property bag, hover, and the mouse on the body
// and on the eight handles, driven through a graphics view as the pointer drives it.

#include "d2dcomponents.h"
#include "d2dtesting.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace D2DTest;

namespace {

// A button that counts how often its face is painted.
class CountingButton : public D2DButton
{
public:
    // Public so that a test can read it and compare the count before and after a change.
    int paints = 0;

protected:
    // Counts the call, then hands over to the button's own painting, so the item looks and behaves
    // like a plain D2DButton.
    void paintControl(QPainter *painter) override
    {
        ++paints;
        D2DButton::paintControl(painter);
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of a data-driven
// one. Every row therefore starts with a fresh scene holding one unselected 100 × 32 button at
// (200, 200), and the literal scene coordinates in the tests rest on that geometry.
class TestD2DItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test pairs a function with its table by the _data suffix, so the two must be renamed
    // together.
    void kindsAndDefaults_data();
    void kindsAndDefaults();
    void newItemProperties();
    void instanceKeys();
    void setPropertySignalsOnlyChanges_data();
    void setPropertySignalsOnlyChanges();

    void clickWithoutMovementCommitsEqualGeometry();
    void moveFollowsPointer();
    void handleDrags_data();
    void handleDrags();
    void pressOnHandleOfUnselectedItemResizesAndSelects();
    void releaseClampsIntoScene_data();
    void releaseClampsIntoScene();
    void hoverCursorFollowsHandlesWhileSelected();
    void doubleClickRequestsClickEvent();

private:
    // Owned by the fixture. A QGraphicsView does not own the scene it shows, so cleanup() deletes
    // both.
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    // Owned by m_scene once added, so it must not be deleted separately and dangles as soon as the
    // scene is gone.
    D2DButton *m_item = nullptr;
};

void TestD2DItems::init()
{
    // The explicit rectangle keeps the scene at 2000 × 2000. Without it the scene would grow with
    // its items, and releaseClampsIntoScene() relies on fixed edges.
    m_scene = new QGraphicsScene(0, 0, 2000, 2000);
    m_view = new QGraphicsView(m_scene);
    m_view->resize(900, 700);
    m_view->show();
    // A failure here leaves init() before the button exists; Qt Test then does not run the test
    // function, so no test meets a null m_item.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_item = new D2DButton;
    m_item->setPos(200, 200);
    m_scene->addItem(m_item);
}

void TestD2DItems::cleanup()
{
    // The view goes first, while the scene it shows is still alive. Deleting the scene then
    // deletes the button and whatever else a test has added.
    delete m_view;
    delete m_scene;
    m_view = nullptr;
    m_scene = nullptr;
    m_item = nullptr;
}

// Kinds 0 to 9 are the ones the factory can build. The last two rows lie just outside that range
// on either side, and for them the test checks the fallback name and the null result.
void TestD2DItems::kindsAndDefaults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("window") << 0 << "窗口" << QSizeF(800, 600);
    QTest::newRow("button") << 1 << "按钮" << QSizeF(100, 32);
    QTest::newRow("label") << 2 << "标签" << QSizeF(80, 24);
    QTest::newRow("text box") << 3 << "文本框" << QSizeF(150, 28);
    QTest::newRow("check box") << 4 << "复选框" << QSizeF(100, 24);
    QTest::newRow("radio button") << 5 << "单选框" << QSizeF(100, 24);
    QTest::newRow("text area") << 6 << "文本区域" << QSizeF(200, 100);
    QTest::newRow("combo box") << 7 << "下拉框" << QSizeF(150, 28);
    QTest::newRow("group box") << 8 << "分组框" << QSizeF(300, 200);
    QTest::newRow("picture box") << 9 << "图片框" << QSizeF(200, 150);
    QTest::newRow("no kind") << 10 << "未知" << QSizeF(100, 30);
    QTest::newRow("negative") << -1 << "未知" << QSizeF(100, 30);
}

void TestD2DItems::kindsAndDefaults()
{
    QFETCH(int, kind);
    QFETCH(QString, displayName);
    QFETCH(QSizeF, size);

    // The cast also lets 10 and -1 through, which is how the out-of-range branches of the name
    // lookup and the factory are reached.
    const auto type = D2DControlType(kind);
    QCOMPARE(D2DComponentWidget::typeDisplayName(type), displayName);
    // The item is never put in a scene, so the scoped pointer is its only owner.
    QScopedPointer<D2DComponentWidget> item(createD2DComponent(type));
    if (kind < 0 || kind > 9) {
        QVERIFY(!item);
        return;
    }
    QVERIFY(item);
    QCOMPARE(item->controlType(), type);
    QCOMPARE(item->size(), size);
    // The bounds reach one unit past the item on every side: a 100 × 32 button gives (-1, -1, 102,
    // 34).
    QCOMPARE(item->boundingRect(), QRectF(-1, -1, size.width() + 2, size.height() + 2));
}

void TestD2DItems::newItemProperties()
{
    D2DCheckBox item;
    // The list comparison is sensitive to order, so a new default property has to be inserted here
    // at its place in the key order.
    QCOMPARE(item.properties().keys(), (QStringList {"enabled", "text", "visible"}));
    QCOMPARE(item.getProperty(QStringLiteral("text")), QVariant(QString()));
    QCOMPARE(item.getProperty(QStringLiteral("visible")), QVariant(true));
    QCOMPARE(item.getProperty(QStringLiteral("enabled")), QVariant(true));
    // A name that was never set gives an invalid QVariant, not false. The "absent name" row of
    // setPropertySignalsOnlyChanges() builds on this difference.
    QVERIFY(!item.getProperty(QStringLiteral("checked")).isValid());
    QVERIFY(item.id().isEmpty());
    QVERIFY(!item.isDesignSelected());
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.acceptHoverEvents());
    QCOMPARE(item.focusPolicy(), Qt::StrongFocus);
    QVERIFY(!item.parentItem());
}

void TestD2DItems::instanceKeys()
{
    // Anchored at both ends and lower case only, so a key in braces or with capital letters fails.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    D2DLabel item;
    // An empty key asks the item to generate one: 32 hex digits and 4 hyphens make the 36
    // characters checked below.
    item.setInstanceKey(QString());
    const QString first = item.instanceKey();
    QCOMPARE(first.size(), 36);
    QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));
    // Passing an empty key again replaces the present key with a new one instead of keeping it.
    item.setInstanceKey(QString());
    QVERIFY(uuid.match(item.instanceKey()).hasMatch());
    QVERIFY(item.instanceKey() != first);
    // A non-empty key is taken as it stands; it need not look like a UUID.
    item.setInstanceKey(QStringLiteral("given"));
    QCOMPARE(item.instanceKey(), QStringLiteral("given"));
}

void TestD2DItems::setPropertySignalsOnlyChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changes");

    QTest::newRow("same text") << "text" << QVariant(QString()) << false;
    QTest::newRow("same flag") << "enabled" << QVariant(true) << false;
    QTest::newRow("new text") << "text" << QVariant(QStringLiteral("确定")) << true;
    QTest::newRow("flag cleared") << "enabled" << QVariant(false) << true;
    // Storing false under a name not yet in the bag is a change, because the earlier value was
    // invalid and not false.
    QTest::newRow("absent name") << "checked" << QVariant(false) << true;
}

void TestD2DItems::setPropertySignalsOnlyChanges()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(bool, changes);

    // The fixture's button cannot count paints, so this test adds its own item, which the scene
    // owns from the next line on.
    auto *item = new CountingButton;
    m_scene->addItem(item);
    item->setPos(400, 300);
    // Only items inside the viewport get painted, so without the scroll the count might never
    // leave zero.
    m_view->centerOn(item);
    QTRY_VERIFY(item->paints > 0);
    // Lets repaints still pending from the setup finish, so that they are not later mistaken for a
    // result of setProperty().
    QCoreApplication::processEvents();
    const int paintsBefore = item->paints;

    QSignalSpy spy(item, &D2DComponentWidget::propertyChanged);
    item->setProperty(name, value);
    // The value must read back in every row, whether or not a signal follows.
    QCOMPARE(item->getProperty(name), value);
    // A scheduled repaint happens in the next turns of the event loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    if (changes) {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), name);
        QCOMPARE(spy.at(0).at(1), value);
        // Only an increase is asked for, since the number of repaints an update leads to is up to
        // the view and the window system.
        QVERIFY(item->paints > paintsBefore);
    } else {
        QCOMPARE(spy.count(), 0);
        // An equal value must not even schedule a repaint, so here the count has to match exactly.
        QCOMPARE(item->paints, paintsBefore);
    }
}

// The press selects and the release commits, even when the geometry is unchanged. The commit
// carries the item, then the old position and size, then the new position and size.
void TestD2DItems::clickWithoutMovementCommitsEqualGeometry()
{
    QSignalSpy committed(m_item, &D2DComponentWidget::geometryEditCommitted);
    QSignalSpy selected(m_item, &D2DComponentWidget::componentSelected);
    QSignalSpy moved(m_item, &D2DComponentWidget::componentMoved);
    // (250, 216) is the centre of the button, 50 and 16 units in from its top-left corner, and so
    // clear of all eight handles.
    press(m_view, QPointF(250, 216));
    release(m_view, QPointF(250, 216));

    QCOMPARE(selected.count(), 1);
    QVERIFY(m_item->isDesignSelected());
    QCOMPARE(moved.count(), 0);
    QCOMPARE(committed.count(), 1);
    const QList<QVariant> args = committed.at(0);
    QCOMPARE(args.at(0).value<D2DComponentWidget *>(), m_item);
    QCOMPARE(args.at(1).toPointF(), QPointF(200, 200));
    QCOMPARE(args.at(2).toSizeF(), QSizeF(100, 32));
    QCOMPARE(args.at(3).toPointF(), QPointF(200, 200));
    QCOMPARE(args.at(4).toSizeF(), QSizeF(100, 32));

    // A second press on the selected item selects nothing again.
    press(m_view, QPointF(250, 216));
    // Selection is signalled only on a change, but each press and release pair commits once, hence
    // one selection against two commits.
    release(m_view, QPointF(250, 216));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(committed.count(), 2);
}

// The item moves by the pointer's delta and does not jump to the pointer: (30, 20) takes it from
// (200, 200) to (230, 220), although it was grabbed off centre.
void TestD2DItems::moveFollowsPointer()
{
    QSignalSpy moved(m_item, &D2DComponentWidget::componentMoved);
    QSignalSpy resized(m_item, &D2DComponentWidget::componentResized);
    QSignalSpy committed(m_item, &D2DComponentWidget::geometryEditCommitted);
    drag(m_view, QPointF(230, 210), QPointF(260, 230));

    QCOMPARE(m_item->pos(), QPointF(230, 220));
    QCOMPARE(m_item->size(), QSizeF(100, 32));
    // The drag gives two live signals but a single commit, so one gesture is one edit for whoever
    // listens to the commit.
    QCOMPARE(moved.count(), 2);
    QCOMPARE(resized.count(), 0);
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.at(0).at(1).toPointF(), QPointF(200, 200));
    QCOMPARE(committed.at(0).at(3).toPointF(), QPointF(230, 220));
}

// A side handle uses one axis of the delta and a corner handle both. Neither dimension goes below
// 10, and the edge opposite the handle stays put. In the first row 100 - 500 is held at 10 and the
// position is unchanged, as the left edge is the fixed one.
void TestD2DItems::handleDrags_data()
{
    QTest::addColumn<QPointF>("pressAt"); // item coordinates, inside the handle and the item
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSizeF>("size");

    // The button is 100 × 32 at (200, 200).
    QTest::newRow("right, left past the minimum")
        << QPointF(98, 16) << QPointF(-500, 0) << QPointF(200, 200) << QSizeF(10, 32);
    // The 9 units of vertical movement are ignored: only the width changes, 100 + 40 = 140.
    QTest::newRow("right, wider") << QPointF(98, 16) << QPointF(40, 9) << QPointF(200, 200)
                                  << QSizeF(140, 32);
    QTest::newRow("bottom-right, both")
        << QPointF(98, 30) << QPointF(30, 20) << QPointF(200, 200) << QSizeF(130, 52);
    QTest::newRow("bottom-right, past the minimum")
        << QPointF(98, 30) << QPointF(-300, -300) << QPointF(200, 200) << QSizeF(10, 10);
    QTest::newRow("bottom") << QPointF(50, 30) << QPointF(7, 15) << QPointF(200, 200)
                            << QSizeF(100, 47);
    // Left and top handles move the position as well: the width is 100 + 20 and the height 32 +
    // 10, while the far corner stays at (300, 232).
    QTest::newRow("top-left, grows")
        << QPointF(2, 2) << QPointF(-20, -10) << QPointF(180, 190) << QSizeF(120, 42);
    // The far corner (300, 232) less the minimum of 10 gives (290, 222). Moving the position by
    // the whole delta would push the item along instead.
    QTest::newRow("top-left, stops at 10 x 10 with the far corner kept")
        << QPointF(2, 2) << QPointF(500, 500) << QPointF(290, 222) << QSizeF(10, 10);
    // The height is 32 - 12 = 20 and the top drops to 212, so the bottom edge stays at 232.
    QTest::newRow("top") << QPointF(50, 2) << QPointF(30, 12) << QPointF(200, 212)
                         << QSizeF(100, 20);
    QTest::newRow("top-right") << QPointF(98, 2) << QPointF(10, -10) << QPointF(200, 190)
                               << QSizeF(110, 42);
    QTest::newRow("bottom-left") << QPointF(2, 30) << QPointF(-10, 10) << QPointF(190, 200)
                                 << QSizeF(110, 42);
    // The width would be 100 - 200, so it is held at 10, and the position stops at 300 - 10 = 290.
    QTest::newRow("left, past the minimum")
        << QPointF(2, 16) << QPointF(200, 5) << QPointF(290, 200) << QSizeF(10, 32);
}

void TestD2DItems::handleDrags()
{
    QFETCH(QPointF, pressAt);
    QFETCH(QPointF, delta);
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, size);

    m_item->setDesignSelected(true);
    // The spies are attached after the selection, so they record the drag alone.
    QSignalSpy resized(m_item, &D2DComponentWidget::componentResized);
    QSignalSpy moved(m_item, &D2DComponentWidget::componentMoved);
    QSignalSpy committed(m_item, &D2DComponentWidget::geometryEditCommitted);
    // Item points become scene points by adding (200, 200): a press at (98, 16) lands at (298,
    // 216).
    const QPointF from = m_item->mapToScene(pressAt);
    drag(m_view, from, from + delta);

    QCOMPARE(m_item->pos(), pos);
    QCOMPARE(m_item->size(), size);
    QCOMPARE(resized.count(), 2);
    // Resizing from the left or top changes the position too, yet it is reported as a resize and
    // not as a move.
    QCOMPARE(moved.count(), 0);
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.at(0).at(1).toPointF(), QPointF(200, 200));
    QCOMPARE(committed.at(0).at(2).toSizeF(), QSizeF(100, 32));
    QCOMPARE(committed.at(0).at(3).toPointF(), pos);
    QCOMPARE(committed.at(0).at(4).toSizeF(), size);
}

// Handles react to a press before the item is selected, so one gesture both selects and resizes.
// The press at (298, 230) is item point (98, 30), on the bottom-right handle, and the delta (20,
// 10) gives 120 × 42.
void TestD2DItems::pressOnHandleOfUnselectedItemResizesAndSelects()
{
    QVERIFY(!m_item->isDesignSelected());
    QSignalSpy selected(m_item, &D2DComponentWidget::componentSelected);
    QSignalSpy resized(m_item, &D2DComponentWidget::componentResized);
    drag(m_view, QPointF(298, 230), QPointF(318, 240));
    QCOMPARE(selected.count(), 1);
    QVERIFY(m_item->isDesignSelected());
    QCOMPARE(resized.count(), 2);
    QCOMPARE(m_item->pos(), QPointF(200, 200));
    QCOMPARE(m_item->size(), QSizeF(120, 42));
}

// For a 100 × 32 item in this scene the position is limited to 0..1900 across and 0..1968 down. In
// the fourth row 600 + 1390 and 500 + 1490 both give 1990, which becomes 1900 and 1968.
void TestD2DItems::releaseClampsIntoScene_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QPointF>("landed");

    QTest::newRow("past the left edge")
        << QPointF(200, 200) << QPointF(-300, 20) << QPointF(0, 220);
    QTest::newRow("past the top edge") << QPointF(200, 200) << QPointF(15, -250) << QPointF(215, 0);
    QTest::newRow("past both") << QPointF(200, 200) << QPointF(-260, -260) << QPointF(0, 0);
    QTest::newRow("out at the right and bottom")
        << QPointF(600, 500) << QPointF(1390, 1490) << QPointF(1900, 1968);
    QTest::newRow("inside stays") << QPointF(600, 500) << QPointF(1250, 1400)
                                  << QPointF(1850, 1900);
}

void TestD2DItems::releaseClampsIntoScene()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, delta);
    QFETCH(QPointF, landed);

    m_item->setPos(start);
    QSignalSpy committed(m_item, &D2DComponentWidget::geometryEditCommitted);
    // Grabs the centre of the button, so the drag is a move and not a resize.
    const QPointF from = start + QPointF(50, 16);
    drag(m_view, from, from + delta);
    QCOMPARE(m_item->pos(), landed);
    QCOMPARE(committed.count(), 1);
    // The commit reports the clamped position, so the clamping has to come before the signal.
    QCOMPARE(committed.at(0).at(3).toPointF(), landed);
}

void TestD2DItems::hoverCursorFollowsHandlesWhileSelected()
{
    hover(m_view, QPointF(250, 216));
    QVERIFY(m_item->isHovered());
    hover(m_view, QPointF(202, 202)); // on handle 1
    QCOMPARE(m_item->cursor().shape(), Qt::ArrowCursor);

    m_item->setDesignSelected(true);
    // Runs clockwise from the top-left handle and ends on the body. Opposite handles share a
    // shape, and the last entry shows that the arrow returns after a resize cursor.
    const struct
    {
        QPointF at;
        Qt::CursorShape shape;
    } cases[] = {
        {{202, 202}, Qt::SizeFDiagCursor}, {{250, 202}, Qt::SizeVerCursor},
        {{298, 202}, Qt::SizeBDiagCursor}, {{298, 216}, Qt::SizeHorCursor},
        {{298, 230}, Qt::SizeFDiagCursor}, {{250, 230}, Qt::SizeVerCursor},
        {{202, 230}, Qt::SizeBDiagCursor}, {{202, 216}, Qt::SizeHorCursor},
        {{250, 216}, Qt::ArrowCursor},
    };
    for (const auto &c : cases) {
        hover(m_view, c.at);
        // The loop has no row names, so the message carries the point that failed.
        QVERIFY2(m_item->cursor().shape() == c.shape,
                 qPrintable(QStringLiteral("at %1,%2").arg(c.at.x()).arg(c.at.y())));
    }

    // Far outside the button, so the hover state must be dropped.
    hover(m_view, QPointF(600, 600));
    QVERIFY(!m_item->isHovered());
}

void TestD2DItems::doubleClickRequestsClickEvent()
{
    QSignalSpy spy(m_item, &D2DComponentWidget::editEventRequested);
    press(m_view, QPointF(250, 216));
    release(m_view, QPointF(250, 216));
    // Qt delivers a double click as press, release, double click, release; this event takes the
    // place of the second press.
    sendMouse(m_view, QEvent::MouseButtonDblClick, QPointF(250, 216), Qt::LeftButton,
              Qt::LeftButton);
    release(m_view, QPointF(250, 216));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<D2DComponentWidget *>(), m_item);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("单击"));
    // The whole sequence must leave the item where it was.
    QCOMPARE(m_item->pos(), QPointF(200, 200));
}

// The moc include below is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestD2DItems)
#include "tst_d2ditems.moc"
