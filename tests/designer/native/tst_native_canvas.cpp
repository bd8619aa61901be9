// Editing on the native canvas, offscreen, with mouse, key, wheel and drop events sent to its
// viewport: creation and its defaults, free positions, drops from the palette, selection by
// click, rubber band and Ctrl+A, alignment and equal sizes as one undo step, nudges, zoom, and the
// item's right-click menu with its events and designed-menu entries.

#include "eventsignatures.h"
#include "nativecanvas.h"
#include "zqwintoolbox.h"

#include <QGraphicsScene>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

using ZQTest::menuEntry;
using ZQTest::menuTexts;
using ZQTest::ViewportMouse;

namespace {

// Closes the right-click menu a press opens, once its modal loop runs.
void closeMenuWhenShown()
{
    // The press that opens the menu does not return until the menu closes, so this has to be
    // called before the press. The zero timer waits in the event queue and fires inside the menu's
    // own loop, where the menu is the active popup. With no popup open it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
}

QPointF centreOf(const ZQWinComponentWidget *comp)
{
    // Scene coordinates, because ViewportMouse::view() maps from the scene. A control's pos() is
    // relative to its window, which stands at (10, 10), and would miss by that offset.
    return comp->sceneBoundingRect().center();
}

} // namespace

// Qt Test runs the private slots as tests. init() and cleanup() surround each test function and
// each row of a _data table, so ids, undo steps and selection start afresh and no test may count
// on what another left behind.
class TestNativeCanvas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paletteCreationFindsFreePlaces();
    void creationDefaults();
    void drops_data();
    void drops();
    void ctrlAThenAlignIsOneStep();
    void ctrlAAnnouncesEachControlAndTheSelectionOnce();
    void sameWidthWithZeroWideReference();
    void shiftRightNudgesUnlocked();
    void aNudgeAtTheEdgeAddsNoStep();
    void ctrlWheelZoomStopsAtFive();
    void rubberBandThreshold_data();
    void rubberBandThreshold();
    void rubberBandFromOutsideTheWindow();
    void clickSelectsAndCtrlAdds();
    void rightClickSelection();
    void menuEntriesAndStyle();
    void bottomStopsAtMinus999();
    void eventsMenuOfEachKind_data();
    void eventsMenuOfEachKind();
    void eventsReachTheirStubs_data();
    void eventsReachTheirStubs();
    void designedMenuEntries();
    void keysDeleteEscapeUndo();
    void clearComponentsIsSilent();
    void windowsInViewAtShowAndLoad();

private:
    // Positions are window-local and get snapped to a grid of 10, so (33, 444) ends at (30, 440).
    // A test that compares exact places should pass multiples of 10 or expect the rounded value.
    ZQWinComponentWidget *add(ZQWinControlType type, const QPointF &local)
    {
        return m_canvas->addComponent(type, local, true);
    }

    // Owns the canvas, and through it the controls. The raw control pointers in the tests are good
    // for one test at most.
    std::unique_ptr<ZQWinDesignCanvas> m_canvas;
};

void TestNativeCanvas::initTestCase()
{
    // Lets QSignalSpy store control pointers as signal arguments and the tests read them back with
    // value<ZQWinComponentWidget *>().
    qRegisterMetaType<ZQWinComponentWidget *>();
}

void TestNativeCanvas::init()
{
    // The new canvas already holds its main window, which components() counts too. One added
    // button therefore makes a size of 2.
    m_canvas = ZQTest::newNativeCanvas();
}

void TestNativeCanvas::cleanup()
{
    // Runs after a failed check as well, since QCOMPARE and QVERIFY merely return from the test
    // function. Tests therefore need no clean-up of the canvas themselves.
    m_canvas.reset();
}

void TestNativeCanvas::paletteCreationFindsFreePlaces()
{
    QSignalSpy added(m_canvas.get(), &ZQWinDesignCanvas::componentAdded);
    const QPointF first = m_canvas->findFreePosition(ZQWinControlType::Button);
    QCOMPARE(first, QPointF(20, 60)); // (20, 58) snapped
    ZQWinComponentWidget *button = add(ZQWinControlType::Button, first);
    QCOMPARE(button->id(), QStringLiteral("按钮1"));
    QCOMPARE(button->getProperty(QStringLiteral("text")), QVariant(QStringLiteral("按钮1")));
    QCOMPARE(button->pos(), QPointF(20, 60));
    QCOMPARE(button->parentItem(), m_canvas->mainWindowItem());
    // Creation through addComponent leaves the selection alone, while a drop selects the new
    // control, as drops() checks.
    QVERIFY(!button->isComponentSelected());
    QCOMPARE(added.count(), 1);
    QVERIFY(m_canvas->isModified());

    // (40, 78) still meets 按钮1; (60, 98) is the first that misses it.
    const QPointF second = m_canvas->findFreePosition(ZQWinControlType::Button);
    // The button covers y from 60 to 92. A candidate at 78 overlaps it, one at 98 clears it, and
    // 98 snaps to 100.
    QCOMPARE(second, QPointF(60, 100));
    QVERIFY(!QRectF(second, QSizeF(100, 32)).intersects(QRectF(button->pos(), button->size())));

    // A kind outside the known ones yields null and adds nothing. The count below stays at the
    // window plus the one button.
    QVERIFY(!m_canvas->addComponent(ZQWinControlType(11), QPointF(0, 0), true));
    QCOMPARE(m_canvas->components().size(), 2);
}

void TestNativeCanvas::creationDefaults()
{
    ZQWinComponentWidget *combo = add(ZQWinControlType::ComboBox, QPointF(20, 60));
    QCOMPARE(combo->getProperty(QStringLiteral("items")), QVariant(QStringLiteral("项1;项2;项3")));
    QCOMPARE(combo->getProperty(QStringLiteral("selectedIndex")), QVariant(0));
    ZQWinComponentWidget *group = add(ZQWinControlType::GroupBox, QPointF(20, 200));
    QCOMPARE(group->id(), QStringLiteral("分组框1"));
    // A group box takes its id as its caption, as a button does. The text box further down is the
    // exception and starts with empty text.
    QCOMPARE(group->getProperty(QStringLiteral("text")), QVariant(QStringLiteral("分组框1")));
    QCOMPARE(group->getProperty(QStringLiteral("borderColor")),
             QVariant(QStringLiteral("#505050")));
    ZQWinComponentWidget *table = add(ZQWinControlType::TableView, QPointF(300, 60));
    QCOMPARE(table->getProperty(QStringLiteral("headerVisible")), QVariant(true));
    // Text boxes keep their own empty text.
    ZQWinComponentWidget *box = add(ZQWinControlType::TextBox, QPointF(300, 300));
    QCOMPARE(box->getProperty(QStringLiteral("text")).toString(), QString());
    // Positions are snapped, also window-local ones.
    ZQWinComponentWidget *label = add(ZQWinControlType::Label, QPointF(33, 444));
    QCOMPARE(label->pos(), QPointF(30, 440));
}

// Each row pairs the two palette formats, the kind number and the name, to show which one decides.
// A usable number wins, and the name is the fallback.
void TestNativeCanvas::drops_data()
{
    QTest::addColumn<QByteArray>("kind"); // "-" leaves the format out
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("created"); // the new control's id, "" for an ignored drop
    QTest::newRow("label by kind") << QByteArray("2") << QByteArray("标签") << "标签1";
    // The spaces around the name are trimmed before it is looked up.
    QTest::newRow("name only") << QByteArray("-") << QByteArray(" 表格 ") << "表格1";
    // 11 is a number but no known kind, so it is treated like a missing one and the name decides.
    QTest::newRow("kind 11 goes by the name") << QByteArray("11") << QByteArray("按钮") << "按钮1";
    QTest::newRow("kind no number") << QByteArray("x") << QByteArray("下拉框") << "下拉框1";
    // 0 is a valid kind, the window, so the name is not consulted even though it would give a
    // button. Windows cannot be dropped, and the drop is ignored.
    QTest::newRow("window kind") << QByteArray("0") << QByteArray("按钮") << "";
    QTest::newRow("window name") << QByteArray("-") << QByteArray("窗口") << "";
    QTest::newRow("kind 11, unknown name") << QByteArray("11") << QByteArray("滑块") << "";
    QTest::newRow("unknown name") << QByteArray("-") << QByteArray("滑块") << "";
    QTest::newRow("no palette format") << QByteArray("-") << QByteArray("-") << "";
}

void TestNativeCanvas::drops()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, name);
    QFETCH(QString, created);
    QMimeData data;
    // The text names a real control on purpose. In the row without palette formats nothing may be
    // created, which shows that plain text is not taken for a palette entry.
    data.setText(QStringLiteral("标签"));
    if (kind != "-")
        data.setData(QLatin1String(zqwinComponentMimeType), kind);
    if (name != "-")
        data.setData(QLatin1String(zqwinComponentNameMimeType), name);
    ViewportMouse mouse(*m_canvas);
    // A point off the grid, so that the check of the new control's position also covers the
    // snapping.
    const QPoint at = mouse.view(QPointF(57, 93));

    // The events go straight to the viewport without a QDrag, which would run its own loop and
    // need a real pointer.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_canvas->viewport(), &enter);
    // Entering asks just whether one of the palette formats is present. A window kind or an
    // unknown name is accepted here and refused at the drop.
    QCOMPARE(enter.isAccepted(), kind != "-" || name != "-");

    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_canvas->viewport(), &drop);
    if (created.isEmpty()) {
        QVERIFY(!drop.isAccepted());
        // What remains is the main window that the canvas started with.
        QCOMPARE(m_canvas->components().size(), 1);
        return;
    }
    QVERIFY(drop.isAccepted());
    QCOMPARE(m_canvas->components().size(), 2);
    // New controls are appended to the design's list, so the dropped one is the last.
    ZQWinComponentWidget *comp = m_canvas->components().last();
    QCOMPARE(comp->id(), created);
    // (57, 93) snaps to (60, 90), which is (50, 80) in the window at (10, 10).
    QCOMPARE(comp->parentItem(), m_canvas->mainWindowItem());
    QCOMPARE(comp->pos(), QPointF(50, 80));
    QCOMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {comp});
}

void TestNativeCanvas::ctrlAAnnouncesEachControlAndTheSelectionOnce()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(60, 60));
    ZQWinComponentWidget *b = add(ZQWinControlType::Label, QPointF(20, 150));
    ZQWinComponentWidget *locked = add(ZQWinControlType::TextBox, QPointF(200, 250));
    locked->setLocked(true);
    // One control is selected beforehand so that the first round has something to deselect. It is
    // the second in the design, so the order checked below cannot come from the order of
    // selecting.
    m_canvas->selectComponent(b, false);
    const QList<ZQWinComponentWidget *> controls {a, b, locked};

    for (int round = 0; round < 2; ++round) { // the second over a full selection
        // The spies are made anew in each round, so their counts start at zero and the first round
        // does not leak into the second.
        QSignalSpy joined(m_canvas.get(), &ZQWinDesignCanvas::componentSelected);
        QSignalSpy left(m_canvas.get(), &ZQWinDesignCanvas::componentDeselected);
        QList<int> sizes; // the selection's size at each selectionChanged
        // The lambda writes to a list that lives for one round. It is disconnected right after the
        // key press, before any check can return early and leave a connection to a list that is
        // gone.
        const auto connection = connect(m_canvas.get(), &ZQWinDesignCanvas::selectionChanged, this,
                                        [&] { sizes << m_canvas->selection().size(); });
        QTest::keyClick(m_canvas.get(), Qt::Key_A, Qt::ControlModifier);
        disconnect(connection);

        QCOMPARE(m_canvas->selection(), controls); // in the design's order, locked included
        for (ZQWinComponentWidget *comp : controls)
            QVERIFY(comp->isComponentSelected());
        QVERIFY(!m_canvas->mainWindowItem()->isComponentSelected());
        QCOMPARE(joined.count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(joined.at(i).at(0).value<ZQWinComponentWidget *>(), controls.at(i));
        QCOMPARE(left.count(), round == 0 ? 1 : 3); // the old selection cleared first
        // Two announcements, one for the emptied selection and one for the full one. The change is
        // not signalled once per control, so a listener does not see sizes 1 and 2.
        QCOMPARE(sizes, (QList<int> {0, 3}));
    }
}

void TestNativeCanvas::ctrlAThenAlignIsOneStep()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(60, 60));
    ZQWinComponentWidget *b = add(ZQWinControlType::Label, QPointF(20, 150));
    ZQWinComponentWidget *c = add(ZQWinControlType::TextBox, QPointF(200, 250));
    ZQWinComponentWidget *locked = add(ZQWinControlType::Button, QPointF(300, 350));
    locked->setLocked(true);
    // Taken after the controls are added and one is locked, so the comparison below counts just
    // what the alignment pushes.
    const int steps = m_canvas->undoStack()->count();

    QTest::keyClick(m_canvas.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_canvas->selection().size(), 4); // every control, not the window
    QVERIFY(!m_canvas->mainWindowItem()->isComponentSelected());
    // buildContextMenu() returns the menu without showing it, so its entries can be read and
    // triggered with no modal loop. The caller owns the menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(m_canvas->buildContextMenu(a));
    QAction *left = menuEntry(menu.get(), {QStringLiteral("对齐"), QStringLiteral("左对齐")});
    QVERIFY(left);
    left->trigger();
    // The leftmost of the selected controls gives the edge: of x = 60, 20, 200 and 300 it is 20.
    // The vertical positions stay as they were.
    QCOMPARE(a->pos(), QPointF(20, 60));
    QCOMPARE(b->pos(), QPointF(20, 150));
    QCOMPARE(c->pos(), QPointF(20, 250));
    // A locked control can be selected along with the others but is not moved by the alignment.
    QCOMPARE(locked->pos(), QPointF(300, 350));
    QCOMPARE(m_canvas->undoStack()->count(), steps + 1);
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("左对齐"));

    // One undo brings back all the controls that moved, because they share a single step.
    m_canvas->undoStack()->undo();
    QCOMPARE(a->pos(), QPointF(60, 60));
    QCOMPARE(c->pos(), QPointF(200, 250));

    // Two of them to the lower edge of the lower one; aligned already, no empty step.
    m_canvas->clearSelection();
    m_canvas->selectComponent(a, false);
    m_canvas->selectComponent(b, true);
    m_canvas->alignBottom();
    // The label is 24 high and ends at 150 + 24 = 174. The button is 32 high, so its top goes to
    // 174 - 32 = 142, which is off the grid: alignment does not snap.
    QCOMPARE(a->pos(), QPointF(60, 150 + 24 - 32));
    QCOMPARE(b->pos(), QPointF(20, 150));
    const int after = m_canvas->undoStack()->count();
    m_canvas->alignBottom();
    QCOMPARE(m_canvas->undoStack()->count(), after);
}

// The control selected first is the reference for equal sizes. A reference with no width changes
// nothing and leaves no step on the undo stack.
void TestNativeCanvas::sameWidthWithZeroWideReference()
{
    ZQWinComponentWidget *thin = add(ZQWinControlType::Button, QPointF(20, 60));
    ZQWinComponentWidget *wide = add(ZQWinControlType::Button, QPointF(20, 120));
    ZQWinComponentWidget *other = add(ZQWinControlType::Button, QPointF(20, 180));
    thin->resize(0, 32);
    wide->resize(200, 32);
    // The second argument tells whether to add to the selection. False replaces it, which makes
    // this control the first and so the reference.
    m_canvas->selectComponent(thin, false);
    m_canvas->selectComponent(wide, true);
    m_canvas->selectComponent(other, true);
    const int steps = m_canvas->undoStack()->count();
    m_canvas->makeSameWidth();
    QCOMPARE(m_canvas->undoStack()->count(), steps);
    QCOMPARE(wide->size().width(), 200.0);
    QCOMPARE(other->size().width(), 100.0);

    // With the wide one first, every other takes its width (and keeps its height).
    m_canvas->selectComponent(wide, false);
    m_canvas->selectComponent(other, true);
    m_canvas->makeSameWidth();
    // The width goes from 100 to that of the reference, 200.
    QCOMPARE(other->size(), QSizeF(200, 32));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("同宽"));
}

// Arrow keys move the selection by 1 and with Shift by 5, without snapping to the grid: 20 becomes
// 25, and 60 becomes 59.
void TestNativeCanvas::shiftRightNudgesUnlocked()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    ZQWinComponentWidget *b = add(ZQWinControlType::Label, QPointF(20, 150));
    ZQWinComponentWidget *locked = add(ZQWinControlType::Button, QPointF(20, 250));
    locked->setLocked(true);
    for (ZQWinComponentWidget *comp : {a, b, locked})
        m_canvas->selectComponent(comp, true);
    const int steps = m_canvas->undoStack()->count();
    QTest::keyClick(m_canvas.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(a->pos(), QPointF(25, 60));
    QCOMPARE(b->pos(), QPointF(25, 150));
    // The locked control was passed to selectComponent with the others, yet it keeps its place
    // while they move.
    QCOMPARE(locked->pos(), QPointF(20, 250));
    QCOMPARE(m_canvas->undoStack()->count(), steps + 1);
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("微调移动"));
    QTest::keyClick(m_canvas.get(), Qt::Key_Up);
    QCOMPARE(a->pos(), QPointF(25, 59));
    // The two nudges are separate steps. The first undo returns (25, 59) to (25, 60), the second
    // goes back to (20, 60).
    m_canvas->undoStack()->undo();
    m_canvas->undoStack()->undo();
    QCOMPARE(a->pos(), QPointF(20, 60));
}

// A nudge that moves nothing must not push a step, or the user would have to press undo several
// times with no visible effect.
void TestNativeCanvas::aNudgeAtTheEdgeAddsNoStep()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    m_canvas->selectComponent(a, false);
    // Left until the window's edge holds it.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(m_canvas.get(), Qt::Key_Left, Qt::ShiftModifier);
    // Twenty presses of 5 ask for 100, far more than the 20 there are, so the control has surely
    // stopped. The place is read, not written as a number, so the test does not depend on where
    // the edge holds it.
    const QPointF stopped = a->pos();
    const int steps = m_canvas->undoStack()->count();
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("微调移动"));

    QTest::keyClick(m_canvas.get(), Qt::Key_Left);
    QTest::keyClick(m_canvas.get(), Qt::Key_Left, Qt::ShiftModifier);

    QCOMPARE(a->pos(), stopped);
    QCOMPARE(m_canvas->undoStack()->count(), steps);
    // The step on top is the last move that happened.
    m_canvas->undoStack()->undo();
    // Had the two idle presses pushed steps, this undo would have taken back one of them and left
    // the control where it is.
    QVERIFY(a->pos() != stopped);
}

void TestNativeCanvas::ctrlWheelZoomStopsAtFive()
{
    const QPoint at(400, 300);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // The vertical angle delta is 120 for one notch of a usual wheel, positive away from the
        // user. The pixel delta stays empty, as with a plain mouse.
        QWheelEvent event(at, m_canvas->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_canvas->viewport(), &event);
    };
    for (int i = 0; i < 12; ++i)
        wheel(120, Qt::ControlModifier);
    // Each notch multiplies the zoom by 1.15. Twelve notches would give about 5.35, so the limit
    // of 5 is what shows here.
    QCOMPARE(m_canvas->zoom(), 5.0);
    // The view's own transform must agree with the stored zoom, or mouse points would map to other
    // scene points than the zoom suggests.
    QCOMPARE(m_canvas->transform().m11(), 5.0);
    wheel(-120, Qt::ControlModifier);
    // The next step starts from the limit, not from the 5.35 that was asked for: 5 / 1.15 is about
    // 4.35.
    QVERIFY(qAbs(m_canvas->zoom() - 5.0 / 1.15) < 1e-9);
    // Without Ctrl the wheel scrolls.
    wheel(-120, Qt::NoModifier);
    QVERIFY(qAbs(m_canvas->zoom() - 5.0 / 1.15) < 1e-9);
    for (int i = 0; i < 40; ++i)
        wheel(-120, Qt::ControlModifier);
    // Forty notches down divide the zoom by about 268, which would end near 0.016. The lower limit
    // holds it at 0.1.
    QCOMPARE(m_canvas->zoom(), 0.1);
}

// The band needs 3 pixels of movement along one axis. Each row starts just outside the button, and
// all but the last end on it, so a failed selection tells the threshold from a miss.
void TestNativeCanvas::rubberBandThreshold_data()
{
    QTest::addColumn<QPointF>("from"); // a scene point next to the button at (100, 100)
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("selects");
    // Ends at (100, 105), on the button, and selects nothing. The axes are measured separately: a
    // sum of both, 2 + 2 = 4, would already have passed the limit of 3.
    QTest::newRow("2 right, 2 down") << QPointF(98, 103) << QPoint(2, 2) << false;
    QTest::newRow("3 right") << QPointF(98, 103) << QPoint(3, 0) << true;
    QTest::newRow("3 down") << QPointF(120, 97) << QPoint(0, 3) << true;
    // Far enough to start a band, but it ends at x = 98 and the button begins at 100.
    QTest::newRow("3 right, short of it") << QPointF(95, 103) << QPoint(3, 0) << false;
}

void TestNativeCanvas::rubberBandThreshold()
{
    QFETCH(QPointF, from);
    QFETCH(QPoint, by);
    QFETCH(bool, selects);
    // Without a window every press starts a band, also next to a control.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bare.zqwin"));
    QVERIFY(ZQTest::writeFile(
        file,
        "{\"coordSpace\":\"local\",\"components\":[{\"_zqwin_type\":1,\"id\":\"按钮1\","
        "\"originalName\":\"按钮1\",\"x\":100,\"y\":100,\"width\":100,\"height\":30}]}"));
    // Loading replaces the window the canvas started with, so the button from the file is the
    // first component.
    QVERIFY(m_canvas->loadFromFile(file));
    ZQWinComponentWidget *button = m_canvas->components().first();
    m_canvas->selectComponent(button, false);

    ViewportMouse mouse(*m_canvas);
    const QPoint start = mouse.view(from);
    QSignalSpy changed(m_canvas.get(), &ZQWinDesignCanvas::selectionChanged);
    mouse.press(start);
    QVERIFY(m_canvas->selection().isEmpty()); // the press cleared it
    mouse.move(start + by);
    mouse.release(start + by);
    QCOMPARE(m_canvas->selection().isEmpty(), !selects);
    QCOMPARE(button->isComponentSelected(), selects);
    // Holds also for the rows that end with nothing selected. A selectionChanged signal is
    // therefore no proof that the selection differs from before.
    QVERIFY(changed.count() >= 2);
}

// A band takes controls it touches, not just those it encloses, and leaves out the window beneath
// them.
void TestNativeCanvas::rubberBandFromOutsideTheWindow()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    ZQWinComponentWidget *b = add(ZQWinControlType::Button, QPointF(20, 300));
    ZQWinComponentWidget *far = add(ZQWinControlType::Button, QPointF(400, 300));
    ViewportMouse mouse(*m_canvas);
    // From left of the window (its frame reaches 5 pixels out) to across a and b.
    mouse.drag(QPointF(-20, 40), QPointF(100, 300), 4);
    // The band ends at scene (80, 340). In the scene both buttons span x from 30 to 130, so it
    // covers them in part, and that is enough.
    QCOMPARE(m_canvas->selection(), (QList<ZQWinComponentWidget *> {a, b}));
    QVERIFY(!far->isComponentSelected());
    // Ctrl keeps what was selected.
    mouse.drag(QPointF(-20, 340), QPointF(500, 10), 4, Qt::ControlModifier);
    // The second band runs from y = 340 to 350. It misses the first button, which Ctrl keeps,
    // touches the second, which is already selected and must not be listed twice, and adds the far
    // one.
    QCOMPARE(m_canvas->selection(), (QList<ZQWinComponentWidget *> {a, b, far}));
    QVERIFY(m_canvas->hasFocus());
}

void TestNativeCanvas::clickSelectsAndCtrlAdds()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    ZQWinComponentWidget *b = add(ZQWinControlType::Button, QPointF(200, 60));
    ViewportMouse mouse(*m_canvas);
    mouse.press(mouse.view(centreOf(a)));
    mouse.release(mouse.view(centreOf(a)));
    QCOMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {a});
    // Ctrl is sent with the release too, as a user would still be holding it.
    mouse.press(mouse.view(centreOf(b)), Qt::LeftButton, Qt::ControlModifier);
    mouse.release(mouse.view(centreOf(b)), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(m_canvas->selection(), (QList<ZQWinComponentWidget *> {a, b}));
    // A click on the window's empty client area selects the window alone.
    const QPointF empty = m_canvas->mainWindowItem()->mapToScene(QPointF(400, 400));
    mouse.press(mouse.view(empty));
    mouse.release(mouse.view(empty));
    // The window is an ordinary member of the selection here. A click without Ctrl replaces what
    // was selected before.
    QCOMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {m_canvas->mainWindowItem()});
    QVERIFY(!a->isComponentSelected());
}

// A right click on an unselected control selects that one alone. On a control that belongs to the
// selection it keeps the whole selection, so that the menu can act on all of it.
void TestNativeCanvas::rightClickSelection()
{
    QList<ZQWinComponentWidget *> three;
    for (int i = 0; i < 3; ++i)
        three << add(ZQWinControlType::Button, QPointF(20, 60 + 60 * i));
    ZQWinComponentWidget *fourth = add(ZQWinControlType::Button, QPointF(300, 60));
    ViewportMouse mouse(*m_canvas);

    for (ZQWinComponentWidget *comp : three)
        m_canvas->selectComponent(comp, true);
    closeMenuWhenShown();
    mouse.press(mouse.view(centreOf(fourth)), Qt::RightButton);
    mouse.release(mouse.view(centreOf(fourth)), Qt::RightButton);
    QCOMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {fourth});

    // Needed because the loop below adds to the selection, and the fourth button would otherwise
    // stay in it.
    m_canvas->clearSelection();
    for (ZQWinComponentWidget *comp : three)
        m_canvas->selectComponent(comp, true);
    closeMenuWhenShown();
    mouse.press(mouse.view(centreOf(three[1])), Qt::RightButton);
    mouse.release(mouse.view(centreOf(three[1])), Qt::RightButton);
    QCOMPARE(m_canvas->selection(), three);
}

void TestNativeCanvas::menuEntriesAndStyle()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    ZQWinComponentWidget *b = add(ZQWinControlType::Label, QPointF(20, 160));
    m_canvas->selectComponent(a, false);
    std::unique_ptr<QMenu> menu(m_canvas->buildContextMenu(a));
    QCOMPARE(
        menu->styleSheet(),
        QStringLiteral("QMenu { background: #2d2d30; border: 1px solid #3f3f46; color: #ccc; }"
                       "QMenu::item { padding: 6px 24px; }"
                       "QMenu::item:selected { background: #094771; color: white; }"
                       "QMenu::separator { height: 1px; background: #3f3f46; margin: 4px 0; }"));
    // One movable item: no "对齐".
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {"事件", "设置右键菜单", "-", "删除组件", "-", "置于顶层", "置于底层",
                           "-", "锁定组件", "-", "打开支持库", "属性"}));
    QCOMPARE(menuEntry(menu.get(), {"删除组件"})->shortcut(), QKeySequence(QKeySequence::Delete));

    m_canvas->selectComponent(b, true);
    menu.reset(m_canvas->buildContextMenu(a));
    // With two movable controls selected, the alignment entry appears right after the first two
    // entries.
    QCOMPARE(menuTexts(menu.get()).mid(0, 3), (QStringList {"事件", "设置右键菜单", "对齐"}));
    QCOMPARE(menuTexts(menuEntry(menu.get(), {"对齐"})->menu()),
             (QStringList {"左对齐", "水平居中", "右对齐", "-", "顶对齐", "垂直居中", "底对齐", "-",
                           "同宽", "同高", "同尺寸"}));

    QSignalSpy library(m_canvas.get(), &ZQWinDesignCanvas::gotoCommandLibraryRequested);
    QSignalSpy properties(m_canvas.get(), &ZQWinDesignCanvas::openPropertiesRequested);
    menuEntry(menu.get(), {"打开支持库"})->trigger();
    // The signal carries the name of the control's kind, not its id, which would be 按钮1.
    QCOMPARE(library.first().first().toString(), QStringLiteral("按钮"));
    menuEntry(menu.get(), {"属性"})->trigger();
    QCOMPARE(properties.count(), 1);
    // Both controls were selected before. Asking for the properties of one narrows the selection
    // to it.
    QCOMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {a});

    // "删除组件" on one of a selection of two deletes both, each its own step.
    m_canvas->selectComponent(b, true);
    const int steps = m_canvas->undoStack()->count();
    menuEntry(menu.get(), {"删除组件"})->trigger();
    QCOMPARE(m_canvas->components().size(), 1);
    // The deletion of two controls takes two undos to reverse, unlike an alignment, which is one
    // step.
    QCOMPARE(m_canvas->undoStack()->count(), steps + 2);

    // A window's menu has no item entries.
    menu.reset(m_canvas->buildContextMenu(m_canvas->mainWindowItem()));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {"事件", "设置右键菜单", "-", "打开支持库", "属性"}));
}

// -999 is the lowest z value that sending to the bottom gives. At that value the entry does
// nothing and adds no step; from -998.5 it goes down half a unit and stops.
void TestNativeCanvas::bottomStopsAtMinus999()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    a->setZValue(-999);
    const int steps = m_canvas->undoStack()->count();
    std::unique_ptr<QMenu> menu(m_canvas->buildContextMenu(a));
    menuEntry(menu.get(), {"置于底层"})->trigger();
    QCOMPARE(a->zValue(), -999.0);
    QCOMPARE(m_canvas->undoStack()->count(), steps);
    a->setZValue(-998.5);
    // The menu was built while the control stood at -999. The entry still works, so it reads the z
    // value when triggered and not when the menu is built.
    menuEntry(menu.get(), {"置于底层"})->trigger();
    QCOMPARE(a->zValue(), -999.0);
}

void TestNativeCanvas::eventsMenuOfEachKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("window") << 0 << QStringList {"创建完毕", "关闭",     "关闭询问", "尺寸改变",
                                                 "大小改变", "位置改变", "按键按下", "按键释放",
                                                 "鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动",
                                                 "滚轮滚动", "定时器",   "获得焦点", "失去焦点",
                                                 "激活"};
    QTest::newRow("button") << 1 << QStringList {"单击",     "双击",     "鼠标进入", "鼠标离开",
                                                 "获得焦点", "失去焦点", "鼠标按下", "鼠标按住",
                                                 "鼠标松开", "鼠标移动", "键盘按下", "键盘弹起"};
    QTest::newRow("label") << 2 << QStringList {"单击",     "双击",     "鼠标进入", "鼠标离开",
                                                "鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动"};
    QTest::newRow("text box") << 3 << QStringList {"文本改变", "内容改变", "获得焦点", "失去焦点",
                                                   "鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动",
                                                   "键盘按下", "键盘弹起", "回车"};
    QTest::newRow("check box") << 4 << QStringList {"点击", "值改变"};
    QTest::newRow("radio button") << 5 << QStringList {"点击", "值改变"};
    QTest::newRow("text area") << 6 << QStringList {"文本改变", "内容改变", "获得焦点", "失去焦点",
                                                    "鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动"};
    // An empty list stands for a kind without events, whose sub-menu holds a single disabled
    // entry.
    for (int type = 7; type <= 10; ++type)
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(type))) << type << QStringList();
}

void TestNativeCanvas::eventsMenuOfEachKind()
{
    QFETCH(int, type);
    QFETCH(QStringList, events);
    // Type 0 uses the window the canvas already has, so no second window is created.
    ZQWinComponentWidget *comp
        = type == 0 ? m_canvas->mainWindowItem() : add(ZQWinControlType(type), QPointF(20, 60));
    std::unique_ptr<QMenu> menu(m_canvas->buildContextMenu(comp));
    QMenu *sub = menuEntry(menu.get(), {"事件"})->menu();
    QVERIFY(sub);
    if (events.isEmpty()) {
        QCOMPARE(menuTexts(sub), QStringList {"(暂无可用事件)"});
        QVERIFY(!sub->actions().first()->isEnabled());
        return;
    }
    QCOMPARE(menuTexts(sub), events);
    QSignalSpy edit(m_canvas.get(), &ZQWinDesignCanvas::editEventRequested);
    sub->actions().last()->trigger();
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.first().at(0).value<ZQWinComponentWidget *>(), comp);
    // The signal passes the event's bare name next to the control, and whoever receives it must
    // combine the two.
    QCOMPARE(edit.first().at(1).toString(), events.last());
}

void TestNativeCanvas::eventsReachTheirStubs_data()
{
    QTest::addColumn<int>("type");
    // Entries no stub calls yet: a move with a button held and the release under 鼠标松开, and a
    // label's pointer events beyond entering, leaving and clicks.
    QTest::addColumn<QStringList>("uncalled");
    const QStringList held {"鼠标按住", "鼠标松开"};
    QTest::newRow("window") << 0 << held;
    QTest::newRow("button") << 1 << held;
    QTest::newRow("label") << 2 << QStringList {"鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动"};
    QTest::newRow("text box") << 3 << held;
    QTest::newRow("check box") << 4 << QStringList();
    QTest::newRow("radio button") << 5 << QStringList();
    QTest::newRow("text area") << 6 << held;
}

// Every event the menu offers is a name the program's event stub of the kind the build record
// carries calls a handler under: a handler written under another name would never run.
void TestNativeCanvas::eventsReachTheirStubs()
{
    QFETCH(int, type);
    QFETCH(QStringList, uncalled);
    ZQWinComponentWidget *comp
        = type == 0 ? m_canvas->mainWindowItem() : add(ZQWinControlType(type), QPointF(20, 60));
    std::unique_ptr<QMenu> menu(m_canvas->buildContextMenu(comp));
    QMenu *sub = menuEntry(menu.get(), {"事件"})->menu();
    QVERIFY(sub);
    // The event tables go by the older kind numbers, so the designer's kind is translated first.
    // The main window has a table of its own.
    const int kind = zqwinLegacyComponentType(ZQWinControlType(type));
    QStringList called;
    for (const Win32Emitter::EventSignature &event :
         type == 0 ? Win32Emitter::mainWindowEvents() : Win32Emitter::controlEvents(kind))
        called << event.suffixes;
    QStringList missing;
    for (const QString &entry : menuTexts(sub)) {
        // The stubs' suffixes begin with a dot, so the entry 单击 is looked up as ".单击".
        if (!called.contains(QLatin1Char('.') + entry))
            missing << entry;
    }
    // The comparison works both ways and in the menu's order. A new menu entry without a stub
    // fails it, and so does a stub that starts calling a listed name: the row must then be
    // shortened.
    QCOMPARE(missing, uncalled);
}

void TestNativeCanvas::designedMenuEntries()
{
    ZQWinComponentWidget *button = add(ZQWinControlType::Button, QPointF(20, 60));
    std::unique_ptr<QMenu> menu(m_canvas->buildContextMenu(button));
    QCOMPARE(menuTexts(menuEntry(menu.get(), {"设置右键菜单"})->menu()),
             QStringList {"编辑右键菜单…"});
    QSignalSpy designEdit(m_canvas.get(), &ZQWinDesignCanvas::designContextMenuEditRequested);
    menuEntry(menu.get(), {"设置右键菜单", "编辑右键菜单…"})->trigger();
    QCOMPARE(designEdit.count(), 1);

    button->setProperty(
        QStringLiteral("designContextMenu"),
        QStringLiteral(
            "{\"items\":[{\"kind\":\"submenu\",\"text\":\"文件\",\"items\":[{\"kind\":"
            "\"item\",\"text\":\"打开\",\"handler\":\"打开文件\"}]},{\"kind\":\"separator\"},"
            "{\"kind\":\"item\",\"text\":\"退出\",\"handler\":\"退出\"},"
            "{\"kind\":\"item\",\"text\":\"无事件\"}],\"version\":1}"));
    menu.reset(m_canvas->buildContextMenu(button));
    QMenu *handlers = menuEntry(menu.get(), {"设置右键菜单", "已设置的菜单"})->menu();
    // Nested items show their path, as in 文件 > 打开. The separator and the item without a handler
    // are left out, since there is no code to open for them.
    QCOMPARE(menuTexts(handlers), (QStringList {"文件 > 打开", "退出"}));
    QSignalSpy edit(m_canvas.get(), &ZQWinDesignCanvas::editEventRequested);
    handlers->actions().first()->trigger();
    QCOMPARE(edit.count(), 1);
    // The event name is made from the item's handler, 打开文件, and not from its visible text, 打开.
    QCOMPARE(edit.first().at(1).toString(), QStringLiteral("右键菜单_打开文件"));

    // A menu with no items offers no sub-menu.
    button->setProperty(QStringLiteral("designContextMenu"), QStringLiteral("{\"items\":[]}"));
    menu.reset(m_canvas->buildContextMenu(button));
    QVERIFY(!menuEntry(menu.get(), {"设置右键菜单", "已设置的菜单"}));
}

void TestNativeCanvas::keysDeleteEscapeUndo()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    // The control is followed by its instance id, because the pointer need not stay usable once
    // the control has been deleted and restored.
    const QString instance = a->instanceId();
    m_canvas->selectComponent(a, false);
    // The window joins the selection to show that Delete removes the button and passes over the
    // window.
    m_canvas->selectComponent(m_canvas->mainWindowItem(), true);
    QTest::keyClick(m_canvas.get(), Qt::Key_Delete);
    QVERIFY(!m_canvas->findComponentByInstanceId(instance));
    QVERIFY(m_canvas->mainWindowItem()); // windows stay
    QTest::keyClick(m_canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_canvas->findComponentByInstanceId(instance));
    QTest::keyClick(m_canvas.get(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!m_canvas->findComponentByInstanceId(instance));
    QTest::keyClick(m_canvas.get(), Qt::Key_Escape);
    QVERIFY(m_canvas->selection().isEmpty());

    // Ctrl+S saves to the design's file, once it has one.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("主窗口.zqwin"));
    QTest::keyClick(m_canvas.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_canvas->isModified());
    // Saving under a path gives the canvas its file, which the next Ctrl+S writes to without
    // asking for a name.
    QVERIFY(m_canvas->saveToFile(file));
    add(ZQWinControlType::Label, QPointF(20, 200));
    QTest::keyClick(m_canvas.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_canvas->isModified());
    // Reads the file back from disk: the label was added after the first save, so it can be there
    // only through Ctrl+S. A file that cannot be opened reads as "<missing>" and fails the check.
    QVERIFY(ZQTest::readFile(file).contains("标签1"));
}

void TestNativeCanvas::clearComponentsIsSilent()
{
    ZQWinComponentWidget *a = add(ZQWinControlType::Button, QPointF(20, 60));
    m_canvas->selectComponent(a, false);
    // The spies are attached after the selection is made, so they record nothing but the clearing.
    QSignalSpy changed(m_canvas.get(), &ZQWinDesignCanvas::selectionChanged);
    QSignalSpy deselected(m_canvas.get(), &ZQWinDesignCanvas::componentDeselected);
    QSignalSpy removed(m_canvas.get(), &ZQWinDesignCanvas::componentRemoved);
    QSignalSpy modified(m_canvas.get(), &ZQWinDesignCanvas::modificationChanged);
    m_canvas->clearComponents();
    // Counts cannot be negative, so a sum of 0 means that none of the four signals was sent.
    // Listeners get no notice from this call and must drop their control pointers on their own.
    QCOMPARE(changed.count() + deselected.count() + removed.count() + modified.count(), 0);
    QVERIFY(m_canvas->components().isEmpty());
    QVERIFY(m_canvas->selection().isEmpty());
    QCOMPARE(m_canvas->mainWindowItem(), nullptr);
    // The undo history goes with the controls, so no undo can bring one back into the emptied
    // design.
    QCOMPARE(m_canvas->undoStack()->count(), 0);
    QVERIFY(m_canvas->isModified()); // as it was
    QVERIFY(m_canvas->canvasScene()->items().isEmpty());
    // The counters start over: the next window is the main window again.
    ZQWinComponentWidget *window
        = m_canvas->addComponent(ZQWinControlType::Window, QPointF(14, 16), false);
    QCOMPARE(window->id(), QStringLiteral("主窗口"));
    QCOMPARE(m_canvas->mainWindowItem(), window);
    // Each coordinate goes to the nearest multiple of 10: 14 down to 10, 16 up to 20.
    QCOMPARE(window->pos(), QPointF(10, 20));
    // Carries out deletions postponed with deleteLater now, while the canvas and its new window
    // exist, instead of leaving them to a later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A canvas smaller than its scene shows the window it starts with, and a design loaded into it
// opens there as well: the windows stand at the scene's top-left corner, which a first show
// left out of view (the view centres on its scene).
void TestNativeCanvas::windowsInViewAtShowAndLoad()
{
    // Built here instead of using m_canvas, because newNativeCanvas() scrolls to the top-left
    // corner itself and would hide what this test checks.
    ZQWinDesignCanvas canvas;
    canvas.resize(600, 400);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // Fetches the main window at each call, since loading a design can replace the item. A pointer
    // kept from before the load might no longer be good.
    const auto windowCornerShown = [&canvas] {
        const QRectF window = canvas.mainWindowItem()->sceneBoundingRect();
        return canvas.viewport()->rect().contains(canvas.mapFromScene(window.topLeft()));
    };
    QVERIFY(windowCornerShown());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("主窗口.zqwin"));
    QVERIFY2(canvas.saveToFile(path), qPrintable(canvas.lastError()));
    canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->maximum());
    canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum());
    // Makes sure the corner is really out of view, so that the last check can pass only if the
    // load scrolled back to it.
    QVERIFY(!windowCornerShown());
    QVERIFY2(canvas.loadFromFile(path), qPrintable(canvas.lastError()));
    QVERIFY(windowCornerShown());
}

// Supplies main() with a QApplication and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestNativeCanvas)
#include "tst_native_canvas.moc"
