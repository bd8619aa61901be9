// The native designer's item base: kinds, instance ids, the property bag, the gestures on one
// item (drag, handles, the snap on release, keeping inside the window), cursors, the lock, the
// name tag and the build record. Pointer input is synthetic, sent through the scene as a view
// would send it.

#include "nativescene.h"
#include "paintrecorder.h"
#include "zqwinbutton.h"
#include "zqwincomponentfactory.h"
#include "zqwinlabel.h"
#include "zqwintextcontrols.h"

#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <memory>

using ZQTest::NativeScene;
using ZQTest::SceneMouse;

// Sends mouse input to items and reads back their position, size, bag and signals. Gesture tests
// take a NativeScene, whose window lies at (10, 10) in the scene, then press, drag in a given
// number of steps and release. Geometry follows the pointer with one signal per step; the release
// snaps to the grid and commits once, provided something changed. geometryEditCommitted carries
// the old position and size as arguments 1 and 2 and the new ones as 3 and 4. The metatype
// declared here lets a cursor shape be a data column.
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// A point of a handle that lies on the item itself (the item is hit only inside its rectangle).
QPointF handlePoint(const ZQWinComponentWidget *item, int handle)
{
    // The bottom-right handle is a 7 × 7 square centred on the corner, so only a quarter of it can
    // be hit. On a 100 × 32 button (96.5, 28.5, 7, 7) is cut to 3.5 × 3.5 and the point becomes
    // (98.25, 30.25).
    return item->handleRect(handle).intersected(item->rect()).center();
}

QRectF geometryOf(const ZQWinComponentWidget *item)
{
    return QRectF(item->pos(), item->size());
}

// Reads the size from the property bag, not from the item, so that tests can compare the two. As
// text the value loses its type, which everyResizeKeepsTheSizeKeys checks separately.
QString sizeKeys(const ZQWinComponentWidget *item)
{
    return QStringLiteral("%1 × %2").arg(item->getProperty(QStringLiteral("width")).toString(),
                                         item->getProperty(QStringLiteral("height")).toString());
}

// Where the factory returns null, a bare base item carries the value instead. The caller owns the
// result and must hand it to a scene or a smart pointer.
ZQWinComponentWidget *makeItem(int value)
{
    ZQWinComponentWidget *item = createZqwinComponent(ZQWinControlType(value));
    return item ? item : new ZQWinComponentWidget(ZQWinControlType(value));
}

} // namespace

class TestNativeItems : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. The pointer type has to be registered for a signal spy to
    // store the item that editEventRequested passes.
    void initTestCase() { qRegisterMetaType<ZQWinComponentWidget *>(); }

    void kinds_data();
    void kinds();
    void instanceIds();
    void setPropertyEmitsEveryCall();
    void everyResizeKeepsTheSizeKeys();

    void releaseSnapsToTheGrid_data();
    void releaseSnapsToTheGrid();
    void dragBackToTheStartCommitsNothing();
    void windowBodyDoesNotMove();
    void pushedIntoTheWindowEdges();
    void handleDrags_data();
    void handleDrags();
    void handlesOffered_data();
    void handlesOffered();
    void cursors_data();
    void cursors();
    void lockedItemAsksOnlyForItsEvent_data();
    void lockedItemAsksOnlyForItsEvent();
    void mouseEventsReachBoundHandlers();

    void nameTag();
    void records();
};

// --- kinds, ids, bag ---

void TestNativeItems::kinds_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("displayName");
    // The record type has its own numbering and cannot be computed from the value: the button is 1
    // here and 4 in the record, the table 9 and 20.
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QSizeF>("minimum");
    QTest::newRow("0") << 0 << "窗口" << 0 << QSizeF(200, 100);
    QTest::newRow("1") << 1 << "按钮" << 4 << QSizeF(40, 24);
    QTest::newRow("2") << 2 << "标签" << 5 << QSizeF(30, 20);
    QTest::newRow("3") << 3 << "文本框" << 6 << QSizeF(60, 22);
    QTest::newRow("4") << 4 << "复选框" << 10 << QSizeF(72, 20);
    QTest::newRow("5") << 5 << "单选框" << 11 << QSizeF(72, 20);
    QTest::newRow("6") << 6 << "多行文本框" << 7 << QSizeF(80, 48);
    QTest::newRow("7") << 7 << "下拉框" << 12 << QSizeF(80, 24);
    QTest::newRow("8") << 8 << "分组框" << 1 << QSizeF(120, 60);
    QTest::newRow("9") << 9 << "表格" << 20 << QSizeF(160, 80);
    QTest::newRow("10") << 10 << "图片框" << 22 << QSizeF(48, 48);
    QTest::newRow("11") << 11 << "未知" << 36 << QSizeF(30, 20);
    QTest::newRow("-1") << -1 << "未知" << 36 << QSizeF(30, 20);
}

void TestNativeItems::kinds()
{
    QFETCH(int, value);
    QFETCH(QString, displayName);
    QFETCH(int, recordType);
    QFETCH(QSizeF, minimum);
    QGraphicsScene scene(-50, -50, 1800, 1200);
    ZQWinComponentWidget *item = makeItem(value);
    scene.addItem(item);
    item->setPos(300, 300);
    // Gives the unknown kinds a size above their 30 × 20 minimum, so that the pull below has
    // something to shrink.
    if (value < 0 || value > 10)
        item->resize(100, 60);
    QCOMPARE(int(item->controlType()), value);
    QCOMPARE(ZQWinComponentWidget::typeDisplayName(item->controlType()), displayName);
    QCOMPARE(item->toDesignComponent().type, recordType);
    // The record keeps the raw value as well, which tells 11 from -1 although both have record
    // type 36.
    QCOMPARE(item->toDesignComponent().properties.value(QStringLiteral("_zqwin_type")),
             QVariant(value));

    // The bottom-right handle pulled far up and left leaves the kind's minimum size.
    item->setComponentSelected(true);
    SceneMouse mouse(&scene);
    const QPointF grip = item->mapToScene(handlePoint(item, ZQWinComponentWidget::BottomRight));
    mouse.press(grip);
    // The pull is larger than the item in both directions. The size must stop at the minimum while
    // the top-left corner stays put, and the release must not round sizes such as 72 × 20 to the
    // grid.
    mouse.dragTo(grip - QPointF(1000, 1000), 4);
    mouse.release(grip - QPointF(1000, 1000));
    QCOMPARE(item->size(), minimum);
    QCOMPARE(item->pos(), QPointF(300, 300));
}

// Three rounds over eleven kinds give 33 ids; the set drops duplicates, so a size of 33 proves
// them all distinct. An id is a UUID without braces, 32 hex digits and 4 hyphens, hence the 36
// characters.
void TestNativeItems::instanceIds()
{
    QSet<QString> seen;
    for (int round = 0; round < 3; ++round) {
        for (int value = 0; value <= 10; ++value) {
            std::unique_ptr<ZQWinComponentWidget> item(makeItem(value));
            const QString id = item->instanceId();
            QCOMPARE(id.size(), 36);
            QVERIFY(!id.contains(QLatin1Char('{')));
            QVERIFY(!QUuid(id).isNull());
            seen.insert(id);
        }
    }
    QCOMPARE(seen.size(), 33);

    ZQWinButton button;
    const QString first = button.instanceId();
    // An empty id makes the item generate a fresh one, whereas the text given further down is kept
    // as it is, though it is no UUID.
    button.setInstanceId(QString());
    QCOMPARE(button.instanceId().size(), 36);
    QVERIFY(button.instanceId() != first);
    button.setInstanceId(QStringLiteral("from-a-file"));
    QCOMPARE(button.instanceId(), QStringLiteral("from-a-file"));
}

void TestNativeItems::setPropertyEmitsEveryCall()
{
    ZQWinButton button;
    QSignalSpy changed(&button, &ZQWinComponentWidget::propertyChanged);
    // The QString key selects the item's own setProperty; QObject's takes a const char * and knows
    // nothing of the bag.
    button.setProperty(QStringLiteral("text"), QStringLiteral("确定"));
    // The same value again is still announced, so a directly connected slot that answers by
    // setting the same key would call itself without end.
    button.setProperty(QStringLiteral("text"), QStringLiteral("确定"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1), (QVariantList {QStringLiteral("text"), QStringLiteral("确定")}));
    QCOMPARE(button.getProperty(QStringLiteral("text")), QVariant(QStringLiteral("确定")));
    QVERIFY(!button.getProperty(QStringLiteral("noSuchKey")).isValid());
    // The bag's size keys do not resize the item.
    button.setProperty(QStringLiteral("width"), 300);
    // The link runs one way: a resize writes the size keys, but writing a key leaves the 100 × 32
    // button as it is.
    QCOMPARE(button.size(), QSizeF(100, 32));
}

void TestNativeItems::everyResizeKeepsTheSizeKeys()
{
    ZQWinLabel label;
    // 123.6 rounds up to 124 and 50.2 down to 50 in the keys.
    label.resize(123.6, 50.2);
    QCOMPARE(sizeKeys(&label), QStringLiteral("124 × 50"));
    QCOMPARE(label.getProperty(QStringLiteral("width")).userType(), int(QMetaType::Int));
}

// --- gestures ---

void TestNativeItems::releaseSnapsToTheGrid_data()
{
    // Both columns are positions in the window, and the grid step is 10.
    QTest::addColumn<QPointF>("dropped");
    QTest::addColumn<QPointF>("landed");
    QTest::newRow("(23, 47)") << QPointF(23, 47) << QPointF(20, 50);
    QTest::newRow("halves round up") << QPointF(25, 45) << QPointF(30, 50);
    QTest::newRow("fractions") << QPointF(64.9, 135.1) << QPointF(60, 140);
    // The nearest grid point is (0, 0), which lies outside the 2-pixel margin, so the limit has to
    // be applied after the snap and wins over it.
    QTest::newRow("grid below the edge: back 2 inside") << QPointF(1, 4) << QPointF(2, 2);
}

void TestNativeItems::releaseSnapsToTheGrid()
{
    QFETCH(QPointF, dropped);
    QFETCH(QPointF, landed);
    NativeScene design;
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(100, 100));
    QSignalSpy moved(button, &ZQWinComponentWidget::componentMoved);
    QSignalSpy committed(button, &ZQWinComponentWidget::geometryEditCommitted);
    SceneMouse mouse(&design.scene);
    const QPointF grip = button->mapToScene(QPointF(50, 16));
    // The pointer travels the same distance as the item should, which keeps the grip at the
    // button's middle. For (23, 47) that is (-77, -53) from the start at (100, 100).
    const QPointF end = grip + (dropped - QPointF(100, 100));
    mouse.press(grip);
    mouse.dragTo(end, 3);
    QCOMPARE(moved.count(), 3);
    QVERIFY(committed.isEmpty()); // no snapping while the drag goes on
    mouse.release(end);
    QCOMPARE(button->pos(), landed);
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.at(0).at(1).toPointF(), QPointF(100, 100));
    QCOMPARE(committed.at(0).at(2).toSizeF(), QSizeF(100, 32));
    QCOMPARE(committed.at(0).at(3).toPointF(), landed);
    QCOMPARE(committed.at(0).at(4).toSizeF(), QSizeF(100, 32));
}

// A commit depends on comparing the geometry at the press with that after the release, not on
// whether the item moved in between. The second gesture ends at (103, 96), which the grid turns
// back into (100, 100).
void TestNativeItems::dragBackToTheStartCommitsNothing()
{
    NativeScene design;
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(100, 100));
    QSignalSpy committed(button, &ZQWinComponentWidget::geometryEditCommitted);
    SceneMouse mouse(&design.scene);
    const QPointF grip = button->mapToScene(QPointF(50, 16));
    mouse.press(grip);
    mouse.dragTo(grip + QPointF(60, 40), 2);
    mouse.dragTo(grip, 2);
    mouse.release(grip);
    // A few pixels away: the snap puts it back where it was.
    mouse.press(grip);
    mouse.dragTo(grip + QPointF(3, -4), 1);
    mouse.release(grip + QPointF(3, -4));
    QCOMPARE(button->pos(), QPointF(100, 100));
    QCOMPARE(committed.count(), 0);
    QVERIFY(!button->isPressed());
}

// The press lands on the window's empty body, since no control was added. The window accepts it,
// so isPressed is true, yet the moves that follow must neither change nor announce anything.
void TestNativeItems::windowBodyDoesNotMove()
{
    NativeScene design;
    QSignalSpy moved(design.window, &ZQWinComponentWidget::componentMoved);
    QSignalSpy committed(design.window, &ZQWinComponentWidget::geometryEditCommitted);
    SceneMouse mouse(&design.scene);
    mouse.press(QPointF(300, 300));
    QVERIFY(design.window->isPressed());
    mouse.dragTo(QPointF(377, 351), 3);
    mouse.release(QPointF(377, 351));
    QCOMPARE(design.window->pos(), QPointF(10, 10));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(committed.count(), 0);
}

// The right edge works in two stages, the left and the top in one. At x = 550 the width becomes
// 638 - 550 = 88; asked for x = 700, the button falls to its minimum width of 40 and x stops at
// 638 - 40 = 598.
void TestNativeItems::pushedIntoTheWindowEdges()
{
    NativeScene design;
    ZQWinComponentWidget *right = design.add(ZQWinControlType::Button, QPointF(500, 100));
    QSignalSpy committed(right, &ZQWinComponentWidget::geometryEditCommitted);
    SceneMouse mouse(&design.scene);
    const QPointF grip = right->mapToScene(QPointF(50, 16));
    mouse.press(grip);
    mouse.dragTo(grip + QPointF(50, 0), 1);
    // Past the edge (638 inside the 640-pixel window) it narrows first ...
    QCOMPARE(geometryOf(right), QRectF(550, 100, 88, 32));
    QCOMPARE(sizeKeys(right), QStringLiteral("88 × 32"));
    mouse.dragTo(grip + QPointF(200, 0), 15);
    // ... down to its minimum, and then stops 2 pixels inside.
    QCOMPARE(geometryOf(right), QRectF(598, 100, 40, 32));
    mouse.release(grip + QPointF(200, 0));
    // Snapping alone would take 598 to 600 and the right side to 640, past the margin, so the
    // button has to come back to 598.
    QCOMPARE(geometryOf(right), QRectF(598, 100, 40, 32));
    QCOMPARE(sizeKeys(right), QStringLiteral("40 × 32"));
    // The narrowing is part of the move's single commit and is not reported as a second edit.
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.at(0).at(4).toSizeF(), QSizeF(40, 32));

    // Across the left and the top edge it only stops.
    ZQWinComponentWidget *left = design.add(ZQWinControlType::Button, QPointF(100, 200));
    const QPointF leftGrip = left->mapToScene(QPointF(50, 16));
    mouse.press(leftGrip);
    // Asked for x = 100 - 200 = -100, the button stops at 2 with its full width. On release the
    // grid would give 0, and the margin holds it at 2.
    mouse.dragTo(leftGrip + QPointF(-200, 0), 10);
    mouse.release(leftGrip + QPointF(-200, 0));
    QCOMPARE(geometryOf(left), QRectF(2, 200, 100, 32));
    mouse.press(left->mapToScene(QPointF(50, 16)));
    mouse.dragTo(left->mapToScene(QPointF(50, -284)), 10);
    mouse.release(left->mapToScene(QPointF(50, -284)));
    QCOMPARE(geometryOf(left), QRectF(2, 2, 100, 32));
    QCOMPARE(sizeKeys(left), QStringLiteral("100 × 32"));
}

// Handles are numbered clockwise from the top-left corner, 1 to 8. The column during is the
// geometry before the release, landed the one after it. The snap changes the position and leaves
// the size, so an edge that stood still in the drag can shift on release.
void TestNativeItems::handleDrags_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QRectF>("during");
    QTest::addColumn<QRectF>("landed");
    // A 100 × 32 button at (200, 100); its minimum is 40 × 24.
    QTest::newRow("bottom-right grows")
        << 5 << QPointF(37, 12) << QRectF(200, 100, 137, 44) << QRectF(200, 100, 137, 44);
    // In the drag the corner (300, 132) stays fixed: x is 200 - 33 = 167 and the width 100 + 33 =
    // 133. The release rounds the position to (170, 80) and keeps the size, so the right edge ends
    // at 303.
    QTest::newRow("top-left grows, the corner snaps")
        << 1 << QPointF(-33, -18) << QRectF(167, 82, 133, 50) << QRectF(170, 80, 133, 50);
    // 100 - 80 would leave a width of 20, so it stays at 40 and the left edge halts at 300 - 40 =
    // 260.
    QTest::newRow("left past the minimum stops the edge")
        << 8 << QPointF(80, 0) << QRectF(260, 100, 40, 32) << QRectF(260, 100, 40, 32);
    // 32 - 20 = 12 is below the minimum of 24, so the top halts at 132 - 24 = 108, and the snap
    // then makes it 110.
    QTest::newRow("top past the minimum stops the edge")
        << 2 << QPointF(0, 20) << QRectF(200, 108, 100, 24) << QRectF(200, 110, 100, 24);
    QTest::newRow("bottom-left past the minimum")
        << 7 << QPointF(70, 5) << QRectF(260, 100, 40, 37) << QRectF(260, 100, 40, 37);
    // A side handle works on one axis: the 3 pixels downwards change nothing, and 100 - 90 = 10 is
    // raised to 40.
    QTest::newRow("right below the minimum")
        << 4 << QPointF(-90, 3) << QRectF(200, 100, 40, 32) << QRectF(200, 100, 40, 32);
    // The bottom edge stops at 480 - 2 = 478, which leaves 478 - 100 = 378 for the height.
    QTest::newRow("bottom into the window's edge")
        << 6 << QPointF(0, 800) << QRectF(200, 100, 100, 378) << QRectF(200, 100, 100, 378);
}

void TestNativeItems::handleDrags()
{
    QFETCH(int, handle);
    QFETCH(QPointF, delta);
    QFETCH(QRectF, during);
    QFETCH(QRectF, landed);
    NativeScene design;
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(200, 100));
    button->setComponentSelected(true);
    QSignalSpy resized(button, &ZQWinComponentWidget::componentResized);
    QSignalSpy committed(button, &ZQWinComponentWidget::geometryEditCommitted);
    SceneMouse mouse(&design.scene);
    const QPointF grip = button->mapToScene(handlePoint(button, handle));
    mouse.press(grip);
    mouse.dragTo(grip + delta, 4);
    QCOMPARE(geometryOf(button), during);
    QCOMPARE(resized.count(), 4);
    mouse.release(grip + delta);
    QCOMPARE(geometryOf(button), landed);
    QCOMPARE(sizeKeys(button),
             QStringLiteral("%1 × %2").arg(qRound(landed.width())).arg(qRound(landed.height())));
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.at(0).at(2).toSizeF(), QSizeF(100, 32));
    QCOMPARE(committed.at(0).at(4).toSizeF(), landed.size());
}

void TestNativeItems::handlesOffered_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QList<int>>("offered");
    QTest::newRow("selected control") << 1 << true << QList<int> {1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("unselected control") << 1 << false << QList<int> {};
    // These three resize the window without moving its top-left corner, in line with a body drag
    // that leaves it in place.
    QTest::newRow("selected window: right, corner, bottom") << 0 << true << QList<int> {4, 5, 6};
    QTest::newRow("unselected window") << 0 << false << QList<int> {};
}

void TestNativeItems::handlesOffered()
{
    QFETCH(int, type);
    QFETCH(bool, selected);
    QFETCH(QList<int>, offered);
    std::unique_ptr<ZQWinComponentWidget> item(makeItem(type));
    item->setComponentSelected(selected);
    QList<int> found;
    // handleRect gives a rectangle whether or not the handle is offered; handleAt is what looks at
    // selection and kind. Going upwards from 1 puts the hits in the same order as the row's list.
    for (int handle = 1; handle <= 8; ++handle) {
        const int at = item->handleAt(item->handleRect(handle).center());
        if (at != 0) {
            QCOMPARE(at, handle);
            found << at;
        }
    }
    QCOMPARE(found, offered);
    QCOMPARE(item->handleAt(item->rect().center()), ZQWinComponentWidget::NoHandle);
    // The square reaches 3.5 pixels to each side of the corner. A number past 8 gives a null
    // rectangle, as the last check shows.
    QCOMPARE(item->handleRect(5),
             QRectF(item->size().width() - 3.5, item->size().height() - 3.5, 7, 7));
    QVERIFY(item->handleRect(9).isNull());
}

void TestNativeItems::cursors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("handle"); // 0: the middle of the item
    QTest::addColumn<Qt::CursorShape>("shape");
    QTest::newRow("top-left") << 1 << true << false << 1 << Qt::SizeFDiagCursor;
    QTest::newRow("top") << 1 << true << false << 2 << Qt::SizeVerCursor;
    QTest::newRow("top-right") << 1 << true << false << 3 << Qt::SizeBDiagCursor;
    QTest::newRow("right") << 1 << true << false << 4 << Qt::SizeHorCursor;
    // Opposite corners share a cursor: 1 and 5 take the falling diagonal, 3 and 7 the rising one.
    QTest::newRow("bottom-right") << 1 << true << false << 5 << Qt::SizeFDiagCursor;
    QTest::newRow("bottom") << 1 << true << false << 6 << Qt::SizeVerCursor;
    QTest::newRow("bottom-left") << 1 << true << false << 7 << Qt::SizeBDiagCursor;
    QTest::newRow("left") << 1 << true << false << 8 << Qt::SizeHorCursor;
    QTest::newRow("body of a selected control") << 1 << true << false << 0 << Qt::SizeAllCursor;
    QTest::newRow("unselected control") << 1 << false << false << 0 << Qt::ArrowCursor;
    // The lock outranks the selection, so even over a handle the pointer promises no resize.
    QTest::newRow("locked control's handle") << 1 << true << true << 5 << Qt::ArrowCursor;
    QTest::newRow("window's right edge") << 0 << true << false << 4 << Qt::SizeHorCursor;
    QTest::newRow("window's body") << 0 << true << false << 0 << Qt::ArrowCursor;
}

void TestNativeItems::cursors()
{
    QFETCH(int, type);
    QFETCH(bool, selected);
    QFETCH(bool, locked);
    QFETCH(int, handle);
    QFETCH(Qt::CursorShape, shape);
    NativeScene design;
    ZQWinComponentWidget *item = type == 0
        ? static_cast<ZQWinComponentWidget *>(design.window)
        : design.add(ZQWinControlType::Button, QPointF(200, 100));
    item->setComponentSelected(selected);
    item->setLocked(locked);
    SceneMouse mouse(&design.scene);
    // Selection and lock are set before this move because the shape depends on them as well as on
    // the point under the pointer.
    mouse.moveTo(item->mapToScene(handle ? handlePoint(item, handle) : QPointF(20, 15)));
    QVERIFY(item->isHovered());
    QCOMPARE(item->cursor().shape(), shape);
    // This point is outside the window, which begins at (10, 10). Leaving must clear the hover and
    // bring back the arrow, or the last resize shape would remain.
    mouse.moveTo(QPointF(-40, -40));
    QVERIFY(!item->isHovered());
    QCOMPARE(item->cursor().shape(), Qt::ArrowCursor);
}

// The event is a choice per kind, not a common rule: the combo box has 单击 where the check box has
// 值改变, and the picture box has 双击.
void TestNativeItems::lockedItemAsksOnlyForItsEvent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("event");
    QTest::newRow("window") << 0 << "创建完毕";
    QTest::newRow("button") << 1 << "单击";
    QTest::newRow("label") << 2 << "单击";
    QTest::newRow("text box") << 3 << "文本改变";
    QTest::newRow("check box") << 4 << "值改变";
    QTest::newRow("radio button") << 5 << "值改变";
    QTest::newRow("text area") << 6 << "文本改变";
    QTest::newRow("combo box") << 7 << "单击";
    QTest::newRow("group box") << 8 << "单击";
    QTest::newRow("table") << 9 << "单击";
    QTest::newRow("picture box") << 10 << "双击";
}

void TestNativeItems::lockedItemAsksOnlyForItsEvent()
{
    QFETCH(int, type);
    QFETCH(QString, event);
    NativeScene design(QSizeF(800, 600));
    ZQWinComponentWidget *item = type == 0 ? static_cast<ZQWinComponentWidget *>(design.window)
                                           : design.add(ZQWinControlType(type), QPointF(100, 100));
    item->setLocked(true);
    item->setComponentSelected(true);
    const QRectF before = geometryOf(item);
    QSignalSpy requested(item, &ZQWinComponentWidget::editEventRequested);
    QSignalSpy committed(item, &ZQWinComponentWidget::geometryEditCommitted);
    SceneMouse mouse(&design.scene);
    // The body, then the bottom-right handle: neither moves nor resizes a locked item.
    for (const QPointF &local :
         {QPointF(10, 10), handlePoint(item, ZQWinComponentWidget::BottomRight)}) {
        const QPointF grip = item->mapToScene(local);
        mouse.press(grip);
        // A locked item does not enter the pressed state, so the moves that follow have no gesture
        // to continue.
        QVERIFY(!item->isPressed());
        mouse.dragTo(grip + QPointF(47, 33), 3);
        mouse.release(grip + QPointF(47, 33));
        QCOMPARE(geometryOf(item), before);
    }
    QCOMPARE(committed.count(), 0);
    // Pressing and dragging have asked for nothing so far; the double click below must still get
    // through in spite of the lock.
    QCOMPARE(requested.count(), 0);
    mouse.doubleClick(item->mapToScene(QPointF(10, 10)));
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).value<ZQWinComponentWidget *>(), item);
    QCOMPARE(requested.at(0).at(1).toString(), event);
}

void TestNativeItems::mouseEventsReachBoundHandlers()
{
    NativeScene design;
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(100, 100));
    // Maps an event's name to its handler's name. Of the three events raised below, one has a
    // handler, one an empty name and one no entry at all, so exactly one signal may come out.
    button->setEventHandlers({{QStringLiteral("鼠标按下"), QStringLiteral("按钮1_鼠标按下")},
                              {QStringLiteral("鼠标松开"), QString()}});
    QSignalSpy triggered(button, &ZQWinComponentWidget::eventTriggered);
    SceneMouse mouse(&design.scene);
    mouse.press(button->mapToScene(QPointF(5, 6)));
    mouse.release(button->mapToScene(QPointF(5, 6)));
    button->triggerEvent(QStringLiteral("单击"), {});
    QCOMPARE(triggered.count(), 1); // an empty handler and no handler trigger nothing
    QCOMPARE(triggered.at(0).at(1).toString(), QStringLiteral("鼠标按下"));
    // The arguments are the position in the item's own coordinates and the button as a number. In
    // the scene the same point is (115, 116): window offset 10, button position 100, then (5, 6).
    QCOMPARE(triggered.at(0).at(2).toList(), (QVariantList {5.0, 6.0, int(Qt::LeftButton)}));
}

// --- painting and records ---

void TestNativeItems::nameTag()
{
    NativeScene design;
    ZQWinComponentWidget *button
        = design.add(ZQWinControlType::Button, QPointF(100, 100), QStringLiteral("按钮1"));
    // Paints into a recorder that keeps the drawn texts, so the tag can be found without reading
    // pixels. The style option is null, so paint must not read it.
    const auto tagTexts = [](ZQWinComponentWidget *item) {
        ZQTest::PaintRecorder recorder;
        QPainter painter(&recorder);
        item->paint(&painter, nullptr);
        return recorder.textStrings();
    };
    // The plate's colour, 1 pixel inside its lower left corner (no text there).
    const auto plate = [](ZQWinComponentWidget *item) {
        // The shift to (10, 40) leaves room above the item for the tag. The pixel (12, 37) read at
        // the end is therefore (2, -3) in the item's coordinates, just above its top edge.
        QImage image(200, 80, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.translate(10, 40);
        item->paint(&painter, nullptr);
        painter.end();
        return image.pixelColor(12, 40 - 3);
    };
    QVERIFY(!tagTexts(button).contains(QStringLiteral("按钮1"))); // unselected: no tag
    button->setComponentSelected(true);
    QVERIFY(tagTexts(button).contains(QStringLiteral("按钮1")));
    QColor c = plate(button);
    // Only the order of the channels is checked, so the shade may vary: bluish while unlocked,
    // with red strongest and blue weakest once locked.
    QVERIFY2(c.blue() > c.green() && c.green() > c.red(), qPrintable(c.name()));
    // The margin is 6.5 pixels on the left, right and bottom and 32.5 on top, where the tag is
    // drawn: 100 + 13 = 113 and 32 + 39 = 71. Painting beyond this rectangle would leave traces
    // when the item moves.
    QCOMPARE(button->boundingRect(), QRectF(-6.5, -32.5, 113, 71));

    button->setLocked(true);
    QVERIFY(tagTexts(button).contains(QStringLiteral("🔒 按钮1")));
    c = plate(button);
    QVERIFY2(c.red() > c.green() && c.green() > c.blue(), qPrintable(c.name()));

    design.window->setId(QStringLiteral("主窗口"));
    design.window->setComponentSelected(true);
    QVERIFY(!tagTexts(design.window).contains(QStringLiteral("主窗口")));
    // Without a tag the margin is 9.5 on all four sides: 640 + 19 = 659 and 480 + 19 = 499.
    QCOMPARE(design.window->boundingRect(), QRectF(-9.5, -9.5, 659, 499));
}

void TestNativeItems::records()
{
    QGraphicsScene scene(-50, -50, 1800, 1200);
    auto *area = new ZQWinTextArea;
    scene.addItem(area);
    area->setPos(110.4, 60.5);
    area->setId(QStringLiteral("备注框"));
    area->setOriginalName(QStringLiteral("多行文本框1"));
    area->setEventHandlers({{QStringLiteral("文本改变"), QStringLiteral("备注框_文本改变")}});
    // Plants a wrong kind in the bag. The record must take 6 from the item itself, and writing the
    // record must not correct the 99 in the bag.
    area->setProperty(QStringLiteral("_zqwin_type"), 99);
    area->setLocked(true);
    const ZQ::DesignComponent record = area->toDesignComponent();
    QCOMPARE(record.id, QStringLiteral("备注框"));
    QCOMPARE(record.originalName, QStringLiteral("多行文本框1"));
    // Coordinates are rounded, not cut: 110.4 gives 110 and 60.5 gives 61. The size is the text
    // area's initial 200 × 80, since nothing has resized it.
    QCOMPARE(QRect(record.x, record.y, record.width, record.height), QRect(110, 61, 200, 80));
    QCOMPARE(record.type, 7);
    QCOMPARE(record.properties.value(QStringLiteral("_zqwin_type")), QVariant(6));
    // This test never sets scrollBars, so the value has to come from a default that the item
    // supplies itself.
    QCOMPARE(record.properties.value(QStringLiteral("scrollBars")),
             QVariant(QStringLiteral("默认（需要时自动显示）")));
    QCOMPARE(record.eventHandlers, area->eventHandlers());
    QVERIFY(record.locked);
    QVERIFY(!record.selected);
    QCOMPARE(record.zOrder, 0);
    QVERIFY(record.children.isEmpty());
    // The bag itself keeps no kind key of the record.
    QCOMPARE(area->properties().value(QStringLiteral("_zqwin_type")), QVariant(99));

    // A control's record has its scene position, not its place in the window.
    NativeScene design;
    // The window's own offset of (10, 10) is added, so (20, 30) in the window becomes (30, 40) in
    // the record.
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(20, 30));
    QCOMPARE(QPoint(button->toDesignComponent().x, button->toDesignComponent().y), QPoint(30, 40));
}

QTEST_MAIN(TestNativeItems)
#include "tst_native_items.moc"
