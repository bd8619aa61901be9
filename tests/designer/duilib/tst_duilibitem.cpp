// The Duilib control item: the tag table, attribute readings, handles, the mouse gestures
// (resize, drag, check box and option clicks), hover cursors and the context menu.

#include "duilibcomponentwidget.h"
#include "duilibdesigncanvas.h"
#include "duilibtesting.h"
#include "projecttemplates.h"

#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace DuilibTest;

namespace {

// Delivers a press straight to the item, as the scene does when nothing is in the way.
bool pressItem(DuilibComponentWidget *item, const QPointF &local,
               Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event is built by hand with both the local and the scene position filled in, because
    // gesture code may read either one. They are kept consistent through mapToScene, so an item
    // that is moved or nested still sees one single point.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(button);
    press.setButtons(button);
    press.setPos(local);
    press.setScenePos(item->mapToScene(local));
    press.setModifiers(modifiers);
    // The event starts out accepted, so a false result means that the item called ignore() on it.
    // In normal scene delivery that is what lets a press continue to the item beneath.
    press.setAccepted(true);
    // sendEvent hands the press to this one item and does not make it the scene's mouse grabber. A
    // test that needs the rest of the gesture must therefore send the move itself, as
    // checkBoxPress does.
    item->scene()->sendEvent(item, &press);
    return press.isAccepted();
}

// Builds one line such as "a=true b=false" in the order of the given names, so a whole group of
// options can be compared in one step and a failure shows every state at once.
QString selectedStates(const DuilibDesignCanvas &canvas, const QStringList &names)
{
    QStringList states;
    for (const QString &name : names) {
        const DuilibComponentWidget *comp = findNamed(canvas, name);
        // A name that is not found yields "?", which makes the comparison fail with a readable
        // text instead of dereferencing null.
        states << name + QLatin1Char('=')
                + (comp ? comp->attribute(QStringLiteral("selected")) : QStringLiteral("?"));
    }
    return states.join(QLatin1Char(' '));
}

// A plain view over a scene of one item, scene and view coordinates alike.
struct PlainView
{
    // The scene has to be declared before the view: members are built in this order and destroyed
    // in reverse, so the view is gone before the scene it shows.
    QGraphicsScene scene {0, 0, 1000, 800};
    QGraphicsView view {&scene};

    PlainView()
    {
        // Top-left alignment, no frame and a view as large as the scene rectangle are needed
        // together. A frame would shrink the viewport and shift or scroll the content, and a scene
        // point such as (100, 100) would no longer be viewport pixel (100, 100).
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(1000, 800);
        view.show();
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and pairs each slot with the one of the same
// name ending in _data. A paired test runs once per row and builds its items anew, so no row
// depends on what an earlier one left behind.
class TestDuilibItem : public QObject
{
    Q_OBJECT

private slots:
    void typeTable_data();
    void typeTable();
    void parseColor_data();
    void parseColor();
    void fixedExtent_data();
    void fixedExtent();
    void boolAttribute_data();
    void boolAttribute();
    void isChecked_data();
    void isChecked();
    void buttonStyle_data();
    void buttonStyle();
    void setAttributeAlwaysNotifies();

    void handleSquares_data();
    void handleSquares();
    void handleAtOnlyWhenSelected();
    void resizeByHandle_data();
    void resizeByHandle();
    void windowResizesOnlyItsSize();
    void dragMovesWithoutWritingPos();
    void checkBoxPress_data();
    void checkBoxPress();
    void optionPress_data();
    void optionPress();
    void rightPressIgnored();
    void lockedButtonPassesPressBelow();
    void hoverCursor_data();
    void hoverCursor();

    void contextMenu();
    void contextMenuDeletesThroughCanvas();
};

void TestDuilibItem::typeTable_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    // The lookup ignores case, while the way back gives the canonical spelling: "button" becomes
    // 7, and 7 is written "Button".
    QTest::newRow("lower case") << "button" << 7 << "Button";
    QTest::newRow("upper case") << "WINDOW" << 0 << "Window";
    QTest::newRow("first layout") << "VerticalLayout" << 1 << "VerticalLayout";
    QTest::newRow("last") << "datetime" << 23 << "DateTime";
    // A tag outside the table, the empty one included, falls to 24, one past the last real entry
    // at 23, and is written back as "Control". The original tag text cannot be recovered from the
    // type.
    QTest::newRow("unknown") << "Foo" << 24 << "Control";
    QTest::newRow("empty") << "" << 24 << "Control";
}

void TestDuilibItem::typeTable()
{
    QFETCH(QString, tag);
    QFETCH(int, type);
    QFETCH(QString, written);
    QCOMPARE(int(DuilibComponentWidget::typeFromName(tag)), type);
    // The name is taken from the expected number, not from the result of the lookup, so the two
    // directions are checked independently.
    QCOMPARE(DuilibComponentWidget::typeName(DuilibControlType(type)), written);
}

void TestDuilibItem::parseColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("argb");
    QTest::newRow("eight digits, alpha first") << "#80112233" << true << 0x80112233u;
    QTest::newRow("six digits are opaque") << "112233" << true << 0xFF112233u;
    QTest::newRow("hash and 0x") << "#0xFF112233" << true << 0xFF112233u;
    // The prefix and the digits are both accepted in any case: with "0X" removed, "aBcDeF" is six
    // digits and gets the opaque alpha FF.
    QTest::newRow("0X in capitals") << "0XaBcDeF" << true << 0xFFABCDEFu;
    QTest::newRow("three digits") << "#123" << false << 0u;
    QTest::newRow("colour name") << "red" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("not hexadecimal") << "#11223G" << false << 0u;
    // Once "#0x" is removed, "0x1234" is left. It has the right length of six and number parsers
    // commonly accept the inner prefix, so each character has to be checked as a digit.
    QTest::newRow("a second 0x") << "#0x0x1234" << false << 0u;
    // This is also six characters long, so a length check followed by a lenient number conversion
    // could take the sign for part of a valid value.
    QTest::newRow("sign") << "+12345" << false << 0u;
    QTest::newRow("blank inside") << "#1122 33" << false << 0u;
}

void TestDuilibItem::parseColor()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint, argb);
    const QColor colour = DuilibComponentWidget::parseColor(text);
    QCOMPARE(colour.isValid(), valid);
    // The number is compared just for valid colours; the 0 in the failing rows is a placeholder.
    if (valid)
        QCOMPARE(uint(colour.rgba()), argb);
}

void TestDuilibItem::fixedExtent_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("extent");
    // A null string marks the row in which the attributes are not set at all, whereas "" in the
    // next row sets them to an empty text. Both must give -1, the answer for "no fixed size".
    QTest::newRow("absent") << QString() << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "abc" << -1;
    // The whole text has to be a number; the leading 12 is not picked out of "12px".
    QTest::newRow("unit") << "12px" << -1;
    // Zero is a real fixed extent and must stay distinct from -1, so callers cannot test for
    // "greater than zero" to learn whether a size was given.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("number") << "120" << 120;
    QTest::newRow("negative") << "-1" << -1;
}

void TestDuilibItem::fixedExtent()
{
    QFETCH(QString, value);
    QFETCH(int, extent);
    DuilibComponentWidget item(DuilibControlType::Button, nullptr);
    // isNull, not isEmpty, is the right test here, or the "empty" row would skip the two calls and
    // repeat the "absent" row.
    if (!value.isNull()) {
        item.setAttribute(QStringLiteral("width"), value);
        item.setAttribute(QStringLiteral("height"), value);
    }
    QCOMPARE(item.fixedWidth(), extent);
    QCOMPARE(item.fixedHeight(), extent);
}

void TestDuilibItem::boolAttribute_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    // Blanks around the word are trimmed and case is ignored. The words accepted in these rows are
    // yes, on, 1 and true; other text reads as false, including the number 2 and the abbreviation
    // y.
    QTest::newRow("yes with blanks") << " yes " << true;
    QTest::newRow("ON") << "ON" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDuilibItem::boolAttribute()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    DuilibComponentWidget item(DuilibControlType::CheckBox, nullptr);
    item.setAttribute(QStringLiteral("flag"), value);
    QCOMPARE(item.boolAttribute(QStringLiteral("flag")), on);
    QVERIFY(!item.boolAttribute(QStringLiteral("absent")));
    // Writing the opposite value shows that the setter replaces whatever spelling was there with
    // the plain words: " yes " reads as true, so !on stores "false", while "2" reads as false and
    // becomes "true".
    item.setBoolAttribute(QStringLiteral("flag"), !on);
    QCOMPARE(item.attribute(QStringLiteral("flag")), on ? QStringLiteral("false") : "true");
}

void TestDuilibItem::isChecked_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("selected") << "selected"
                              << "true" << true;
    QTest::newRow("checked") << "checked"
                             << "1" << true;
    QTest::newRow("check") << "check"
                           << "yes" << true;
    QTest::newRow("value") << "value"
                           << "on" << true;
    // "value" counts as a check state just when it holds one of the boolean words, so a numeric
    // value such as 50 does not tick the box.
    QTest::newRow("value as a number") << "value"
                                       << "50" << false;
    QTest::newRow("another attribute") << "state"
                                       << "true" << false;
}

void TestDuilibItem::isChecked()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, checked);
    DuilibComponentWidget item(DuilibControlType::CheckBox, nullptr);
    // A fresh check box has to read unchecked, otherwise a true result below could not be credited
    // to the one attribute that the row sets.
    QVERIFY(!item.isChecked());
    item.setAttribute(attribute, value);
    QCOMPARE(item.isChecked(), checked);
}

void TestDuilibItem::buttonStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title-bar name") << "closebtn" << QString() << "titlebar";
    QTest::newRow("restorebtn") << "restorebtn" << QString() << "titlebar";
    QTest::newRow("other name") << "okbtn" << QString() << "";
    // The match on the name is case-sensitive, unlike the explicit style two rows on, which is
    // folded to lower case.
    QTest::newRow("name in capitals") << "CLOSEBTN" << QString() << "";
    QTest::newRow("mixed-case style") << "okbtn"
                                      << "TitleBar"
                                      << "titlebar";
    // An explicit style takes precedence over the name: "closebtn" alone would give "titlebar",
    // but "Flat" turns the answer into "flat".
    QTest::newRow("style wins") << "closebtn"
                                << "Flat"
                                << "flat";
}

void TestDuilibItem::buttonStyle()
{
    QFETCH(QString, name);
    QFETCH(QString, style);
    QFETCH(QString, expected);
    DuilibComponentWidget item(DuilibControlType::Button, nullptr);
    item.setAttribute(QStringLiteral("name"), name);
    // With a null style the attribute stays absent, which is the case where the style is derived
    // from the name.
    if (!style.isNull())
        item.setAttribute(QStringLiteral("buttonstyle"), style);
    QCOMPARE(item.buttonStyle(), expected);
}

void TestDuilibItem::setAttributeAlwaysNotifies()
{
    DuilibComponentWidget item(DuilibControlType::Label, nullptr);
    QSignalSpy changed(&item, &DuilibComponentWidget::attributeChanged);
    item.setAttribute(QStringLiteral("text"), QStringLiteral("Hi"));
    // Setting the same value again must still emit. Listeners therefore cannot take the signal as
    // proof that the text differs, and a listener that sets the attribute in its handler would
    // recurse.
    item.setAttribute(QStringLiteral("text"), QStringLiteral("Hi"));
    QCOMPARE(changed.count(), 2);
    // Index 1 is the second, unchanged assignment; its arguments are the item, the attribute name
    // and the new value, in that order.
    QCOMPARE(changed.at(1).at(0).value<DuilibComponentWidget *>(), &item);
    QCOMPARE(changed.at(1).at(1).toString(), QStringLiteral("text"));
    QCOMPARE(changed.at(1).at(2).toString(), QStringLiteral("Hi"));
    // The panel's removal is no attribute change.
    item.removeAttribute(QStringLiteral("text"));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!item.attributes().contains(QStringLiteral("text")));
}

void TestDuilibItem::handleSquares_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QRectF>("square");
    // Valid handles run from 1 to 8, clockwise from the top-left corner. The numbers just outside,
    // 0 and 9, give a null rectangle, and 0 also serves as the "no handle" answer of handleAt.
    QTest::newRow("0") << 0 << QRectF();
    QTest::newRow("1 top-left") << 1 << QRectF(0, 0, 6, 6);
    // The squares are 6 wide and lie inside the 120 x 30 item. Centred ones start at (120 - 6) / 2
    // = 57 or (30 - 6) / 2 = 12, and those on the far edges at 120 - 6 = 114 or 30 - 6 = 24.
    QTest::newRow("2 top-centre") << 2 << QRectF(57, 0, 6, 6);
    QTest::newRow("3 top-right") << 3 << QRectF(114, 0, 6, 6);
    QTest::newRow("4 right-centre") << 4 << QRectF(114, 12, 6, 6);
    QTest::newRow("5 bottom-right") << 5 << QRectF(114, 24, 6, 6);
    QTest::newRow("6 bottom-centre") << 6 << QRectF(57, 24, 6, 6);
    QTest::newRow("7 bottom-left") << 7 << QRectF(0, 24, 6, 6);
    QTest::newRow("8 left-centre") << 8 << QRectF(0, 12, 6, 6);
    QTest::newRow("9") << 9 << QRectF();
}

void TestDuilibItem::handleSquares()
{
    QFETCH(int, handle);
    QFETCH(QRectF, square);
    DuilibComponentWidget item(DuilibControlType::Button, nullptr);
    // The expected squares hold for this default button size alone, so it is checked first; a
    // changed default fails here with a clear message.
    QCOMPARE(item.size(), QSizeF(120, 30));
    QCOMPARE(item.handleRect(handle), square);
    // Equality of QRectF is fuzzy, so whether the rectangle is null is compared separately.
    QCOMPARE(item.handleRect(handle).isNull(), square.isNull());
}

void TestDuilibItem::handleAtOnlyWhenSelected()
{
    DuilibComponentWidget item(DuilibControlType::Button, nullptr);
    // The same point that hits handle 1 after selection must miss before it, so a press on an
    // unselected item cannot start a resize by accident.
    QCOMPARE(item.handleAt(QPointF(1, 1)), 0);
    item.setComponentSelected(true);
    QCOMPARE(item.handleAt(QPointF(1, 1)), 1);
    QCOMPARE(item.handleAt(QPointF(-2, -2)), 1); // the hit square is 2 larger on every side
    // The hit square of handle 1 spans -2 to 8 in both directions, so half a pixel further out
    // already misses.
    QCOMPARE(item.handleAt(QPointF(-2.5, 0)), 0);
    QCOMPARE(item.handleAt(QPointF(119, 29)), 5);
    QCOMPARE(item.handleAt(QPointF(60, 14)), 0);
    // The item ends at y = 30, yet 31 still hits: the bottom square reaches from 24 to 30 and its
    // hit area to 32. Handles can thus be grabbed slightly outside the item.
    QCOMPARE(item.handleAt(QPointF(60, 31)), 6);
}

void TestDuilibItem::resizeByHandle_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRectF>("geometry");
    // The item sits at (100, 100) and is 120 x 30.
    QTest::newRow("1") << 1 << QPoint(10, 6) << QRectF(110, 106, 110, 24);
    // An edge handle ignores movement along its edge. Of the (10, 6) only the 6 counts here: the
    // top goes from 100 to 106 and the height from 30 to 24, while x and the width stay.
    QTest::newRow("2") << 2 << QPoint(10, 6) << QRectF(100, 106, 120, 24);
    QTest::newRow("3") << 3 << QPoint(10, 6) << QRectF(100, 106, 130, 24);
    QTest::newRow("4") << 4 << QPoint(10, 6) << QRectF(100, 100, 130, 30);
    QTest::newRow("5") << 5 << QPoint(10, 6) << QRectF(100, 100, 130, 36);
    QTest::newRow("6") << 6 << QPoint(10, 6) << QRectF(100, 100, 120, 36);
    // A corner handle moves just the two edges that meet there: the left edge goes in by 10,
    // giving x = 110 and width 110, and the bottom goes down by 6, giving height 36 with y
    // unchanged.
    QTest::newRow("7") << 7 << QPoint(10, 6) << QRectF(110, 100, 110, 36);
    QTest::newRow("8") << 8 << QPoint(10, 6) << QRectF(110, 100, 110, 30);
    // Past the opposite corner the size stops at 20 x 10 while the position follows.
    QTest::newRow("1 past the corner") << 1 << QPoint(200, 100) << QRectF(300, 200, 20, 10);
    // The width would be 120 - 200 = -80 and is held at 20, the height 30 - 100 = -70 at 10. The
    // position stays because this handle does not touch the top-left corner.
    QTest::newRow("5 past the corner") << 5 << QPoint(-200, -100) << QRectF(100, 100, 20, 10);
}

void TestDuilibItem::resizeByHandle()
{
    QFETCH(int, handle);
    QFETCH(QPoint, delta);
    QFETCH(QRectF, geometry);
    PlainView plain;
    auto *item = new DuilibComponentWidget(DuilibControlType::Button, nullptr);
    // addItem passes ownership to the scene, which deletes the item together with the PlainView at
    // the end of the test.
    plain.scene.addItem(item);
    item->setPos(100, 100);
    item->setComponentSelected(true);
    QSignalSpy resized(item, &DuilibComponentWidget::componentResized);
    QSignalSpy changed(item, &DuilibComponentWidget::attributeChanged);

    // Any point of the handle would do, since the expected geometry depends on the distance from
    // the press point and not on where the cursor ends up.
    const QPoint from = viewPoint(plain.view, item, item->handleRect(handle).center());
    QTest::mousePress(plain.view.viewport(), Qt::LeftButton, {}, from);
    mouseMove(plain.view.viewport(), from + delta, Qt::LeftButton);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(QRectF(item->pos(), item->size()), geometry);
    // During the drag just the geometry changes. The attributes are written on release, so a
    // half-finished gesture leaves nothing in the document.
    QVERIFY(!item->attributes().contains(QStringLiteral("width")));

    QTest::mouseRelease(plain.view.viewport(), Qt::LeftButton, {}, from + delta);
    // Both extents are written, even the one the handle left alone: for handle 2 the width is
    // stored as 120.
    QCOMPARE(item->attribute(QStringLiteral("width")), QString::number(geometry.width()));
    QCOMPARE(item->attribute(QStringLiteral("height")), QString::number(geometry.height()));
    // The write on release does not go through the notification that setAttribute gives. Code that
    // must react to a finished resize cannot rely on attributeChanged.
    QCOMPARE(changed.count(), 0);
}

void TestDuilibItem::windowResizesOnlyItsSize()
{
    PlainView plain;
    auto *window = new DuilibComponentWidget(DuilibControlType::Window, nullptr);
    plain.scene.addItem(window);
    window->resize(400, 300);
    window->setComponentSelected(true);
    QSignalSpy changed(window, &DuilibComponentWidget::attributeChanged);

    const QPoint from = viewPoint(plain.view, window, window->handleRect(1).center());
    mouseDrag(plain.view.viewport(), from, from + QPoint(30, 20));
    // A window stays at the origin even when its top-left handle is pulled. The inward movement of
    // (30, 20) is taken off the size alone: 400 - 30 = 370 and 300 - 20 = 280.
    QCOMPARE(window->pos(), QPointF(0, 0));
    QCOMPARE(window->size(), QSizeF(370, 280));
    // The dump must hold this one entry: a window stores its extent as a single "size" pair, where
    // other controls get separate width and height.
    QCOMPARE(attributeDump(window), QStringList {"size=370,280"});
    QCOMPARE(changed.count(), 0);

    // A press off the handles selects the window but never drags it.
    QSignalSpy selected(window, &DuilibComponentWidget::componentSelected);
    mouseDrag(plain.view.viewport(), QPoint(200, 150), QPoint(260, 190));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(window->pos(), QPointF(0, 0));
}

void TestDuilibItem::dragMovesWithoutWritingPos()
{
    PlainView plain;
    auto *item = new DuilibComponentWidget(DuilibControlType::Label, nullptr);
    plain.scene.addItem(item);
    item->setPos(50, 40);
    QSignalSpy selected(item, &DuilibComponentWidget::componentSelected);
    QSignalSpy moved(item, &DuilibComponentWidget::componentMoved);

    const QPoint from = viewPoint(plain.view, item, QPointF(60, 15));
    QTest::mousePress(plain.view.viewport(), Qt::LeftButton, {}, from);
    mouseMove(plain.view.viewport(), from + QPoint(7, 3), Qt::LeftButton);
    // Both offsets are measured from the press point. The final position is therefore 50 + 13 = 63
    // and 40 + 9 = 49; adding up the two moves would wrongly give (70, 52).
    mouseMove(plain.view.viewport(), from + QPoint(13, 9), Qt::LeftButton);
    QTest::mouseRelease(plain.view.viewport(), Qt::LeftButton, {}, from + QPoint(13, 9));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(moved.count(), 2);
    QCOMPARE(item->pos(), QPointF(63, 49));
    // A drag reports itself through componentMoved alone; the item leaves its own attributes
    // empty, so storing a position is up to whoever receives the signal.
    QVERIFY(item->attributes().isEmpty());
}

void TestDuilibItem::checkBoxPress_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<QPointF>("posAfter");
    QTest::newRow("off") << "" << false << "true" << QPointF(0, 0);
    QTest::newRow("on") << "selected=\"true\"" << false << "false" << QPointF(0, 0);
    // The state also reads "checked", which the click never writes.
    QTest::newRow("checked without selected")
        << "checked=\"true\"" << false << "false" << QPointF(0, 0);
    // With Shift the press starts a drag and leaves the state alone. The move from (30, 14) to
    // (40, 19) shifts the box by (10, 5), and "selected" remains unset.
    QTest::newRow("shift drags instead") << "" << true << "" << QPointF(10, 5);
}

void TestDuilibItem::checkBoxPress()
{
    QFETCH(QString, attributes);
    QFETCH(bool, shift);
    QFETCH(QString, selectedAfter);
    QFETCH(QPointF, posAfter);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir,
                    QStringLiteral("<Window size=\"400,300\"><TabLayout>"
                                   "<CheckBox name=\"c\" %1/></TabLayout></Window>")
                        .arg(attributes)));
    DuilibComponentWidget *box = findNamed(canvas, QStringLiteral("c"));
    QVERIFY(box);
    QSignalSpy selected(box, &DuilibComponentWidget::componentSelected);

    // Straight to the item: on the canvas the view takes a plain press first.
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QVERIFY(pressItem(box, QPointF(30, 14), Qt::LeftButton, modifiers));
    // The move follows in every row. Without Shift it must have no effect, which proves that a
    // toggling press does not also begin a drag.
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setButtons(Qt::LeftButton);
    move.setScenePos(box->mapToScene(QPointF(40, 19)));
    canvas.scene()->sendEvent(box, &move);
    QVERIFY(selected.count() >= 1);
    QCOMPARE(box->attribute(QStringLiteral("selected")), selectedAfter);
    QCOMPARE(box->pos(), posAfter);
}

void TestDuilibItem::optionPress_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("states");
    // Only b is cleared: c belongs to another group, d has none, e is a button, and f shares the
    // group name but sits in another layout. Exclusivity needs the same parent as well as the same
    // group.
    QTest::newRow("group g1 clears only g1") << "a"
                                             << "a=true b=false c=true d=true e=true f=true";
    // Without a group the click clears the sibling options whatever their group, so b and c go
    // off. The button e and the option f in the second layout keep their state.
    QTest::newRow("no group clears every sibling")
        << "d"
        << "a=false b=false c=false d=true e=true f=true";
}

void TestDuilibItem::optionPress()
{
    QFETCH(QString, clicked);
    QFETCH(QString, states);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, QStringLiteral(R"(<Window size="400,300">
  <VerticalLayout>
    <Option name="a" group="g1" selected="false" />
    <Option name="b" group="g1" selected="true" />
    <Option name="c" group="g2" selected="true" />
    <Option name="d" selected="true" />
    <Button name="e" selected="true" />
  </VerticalLayout>
  <VerticalLayout>
    <Option name="f" group="g1" selected="true" />
  </VerticalLayout>
</Window>)")));
    QVERIFY(pressItem(findNamed(canvas, clicked), QPointF(30, 14)));
    QCOMPARE(selectedStates(canvas, {"a", "b", "c", "d", "e", "f"}), states);
}

void TestDuilibItem::rightPressIgnored()
{
    PlainView plain;
    auto *item = new DuilibComponentWidget(DuilibControlType::Button, nullptr);
    plain.scene.addItem(item);
    QSignalSpy selected(item, &DuilibComponentWidget::componentSelected);
    // The press has to come back unaccepted as well as cause no selection, so that it remains
    // available to whatever lies below.
    QVERIFY(!pressItem(item, QPointF(60, 15), Qt::RightButton));
    QCOMPARE(selected.count(), 0);
}

void TestDuilibItem::lockedButtonPassesPressBelow()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    canvas.resize(1100, 800);
    canvas.show();
    QVERIFY(loadXml(canvas, dir, ZQ::mainWindowDesignTemplate("dezu", QStringLiteral("演示"))));
    DuilibComponentWidget *close = findNamed(canvas, QStringLiteral("closebtn"));
    QVERIFY(close);
    // These two checks guard the premise: if the template stopped locking the button or its title
    // bar, the click below would no longer test the pass-through.
    QVERIFY(close->isLocked());
    QVERIFY(close->parentComponent()->isLocked()); // the title bar
    QSignalSpy closeSelected(close, &DuilibComponentWidget::componentSelected);

    // The click goes through the viewport because pressItem addresses one item and could not show
    // which item below receives the press.
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {},
                      viewPoint(canvas, close, QPointF(26, 19)));
    QCOMPARE(closeSelected.count(), 0);
    // Past the locked button and the locked title bar, the outer layout takes the press.
    DuilibComponentWidget *outer = canvas.rootComponent()->childComponents().value(0);
    QCOMPARE(canvas.selectedComponents(), QList<DuilibComponentWidget *> {outer});
}

void TestDuilibItem::hoverCursor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("cursor");
    const int button = int(DuilibControlType::Button);
    const int window = int(DuilibControlType::Window);
    QTest::newRow("not selected") << button << false << false << QPointF(1, 1)
                                  << int(Qt::ArrowCursor);
    // The lock outranks the selection: the point lies on handle 1, yet no resize cursor is
    // offered.
    QTest::newRow("locked") << button << true << true << QPointF(1, 1) << int(Qt::ArrowCursor);
    // Opposite handles share a cursor: 1 and 5 the falling diagonal, 3 and 7 the rising one, 2 and
    // 6 the vertical, 4 and 8 the horizontal.
    QTest::newRow("1") << button << true << false << QPointF(1, 1) << int(Qt::SizeFDiagCursor);
    QTest::newRow("5") << button << true << false << QPointF(118, 28) << int(Qt::SizeFDiagCursor);
    QTest::newRow("2") << button << true << false << QPointF(60, 1) << int(Qt::SizeVerCursor);
    QTest::newRow("6") << button << true << false << QPointF(60, 28) << int(Qt::SizeVerCursor);
    QTest::newRow("3") << button << true << false << QPointF(118, 1) << int(Qt::SizeBDiagCursor);
    QTest::newRow("7") << button << true << false << QPointF(1, 28) << int(Qt::SizeBDiagCursor);
    QTest::newRow("4") << button << true << false << QPointF(118, 15) << int(Qt::SizeHorCursor);
    QTest::newRow("8") << button << true << false << QPointF(1, 15) << int(Qt::SizeHorCursor);
    QTest::newRow("control off the handles")
        << button << true << false << QPointF(40, 8) << int(Qt::SizeAllCursor);
    // The body of a window keeps the arrow, in line with windowResizesOnlyItsSize, where dragging
    // it moves nothing.
    QTest::newRow("window off the handles")
        << window << true << false << QPointF(300, 200) << int(Qt::ArrowCursor);
}

void TestDuilibItem::hoverCursor()
{
    QFETCH(int, type);
    QFETCH(bool, selected);
    QFETCH(bool, locked);
    QFETCH(QPointF, point);
    QFETCH(int, cursor);
    QGraphicsScene scene;
    auto *item = new DuilibComponentWidget(DuilibControlType(type), nullptr);
    scene.addItem(item);
    item->setComponentSelected(selected);
    item->setLocked(locked);
    item->setCursor(Qt::CrossCursor); // none of the answers
    QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
    hover.setPos(point);
    hover.setScenePos(item->mapToScene(point));
    scene.sendEvent(item, &hover);
    QCOMPARE(int(item->cursor().shape()), cursor);
}

void TestDuilibItem::contextMenu()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, QStringLiteral(R"(<Window size="400,300">
  <HorizontalLayout><Button name="okbtn" /><Button name="closebtn" /><Label /></HorizontalLayout>
</Window>)")));
    // Flattens a menu to plain strings, with "-" for a separator and " (off)" after a disabled
    // entry, so order, wording and enabled state are compared together.
    auto texts = [](QMenu *menu) {
        QStringList list;
        const QList<QAction *> actions = menu->actions();
        for (const QAction *action : actions)
            list << (action->isSeparator()
                         ? QStringLiteral("-")
                         : action->text() + (action->isEnabled() ? "" : " (off)"));
        return list;
    };
    DuilibComponentWidget *ok = findNamed(canvas, QStringLiteral("okbtn"));
    // The caller owns the returned menu, hence the unique_ptr; each reset below deletes the
    // previous menu.
    std::unique_ptr<QMenu> menu(ok->createContextMenu());
    QCOMPARE(texts(menu.get()), (QStringList {"删除", "-", "复制名称: okbtn"}));
    // Index 2 is the copy entry, after delete and the separator. It must put the bare name on the
    // clipboard, without the label in front of it.
    menu->actions().at(2)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("okbtn"));

    // The root, a locked title-bar button and a nameless control.
    menu.reset(canvas.rootComponent()->createContextMenu());
    // The root cannot be deleted, and with no name there is nothing to copy. The empty name leaves
    // two blanks before "(off)": one from the label, one from the helper.
    QCOMPARE(texts(menu.get()), (QStringList {"删除 (off)", "-", "复制名称:  (off)"}));
    menu.reset(findNamed(canvas, QStringLiteral("closebtn"))->createContextMenu());
    // The two entries are disabled independently: this button cannot be deleted, but its name can
    // still be copied.
    QCOMPARE(texts(menu.get()), (QStringList {"删除 (off)", "-", "复制名称: closebtn"}));
}

void TestDuilibItem::contextMenuDeletesThroughCanvas()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, QStringLiteral(R"(<Window size="400,300">
  <VerticalLayout name="box"><Button name="b1" /></VerticalLayout><Button name="b2" />
</Window>)")));
    // QPointer turns null when its object is destroyed, which lets the test watch the deletion
    // without touching a dangling pointer.
    QPointer<DuilibComponentWidget> box = findNamed(canvas, QStringLiteral("box"));
    QPointer<DuilibComponentWidget> inner = findNamed(canvas, QStringLiteral("b1"));
    canvas.selectComponent(inner, false);
    // The spy is created after the child is selected, so it counts just the change caused by the
    // deletion.
    QSignalSpy selection(&canvas, &DuilibDesignCanvas::selectionChanged);

    std::unique_ptr<QMenu> menu(box->createContextMenu());
    menu->actions().at(0)->trigger();
    QVERIFY(box); // deleted from the event loop, after the menu is done with the item
    // QTRY_VERIFY keeps the event loop running until the condition holds or it times out; a plain
    // QVERIFY would fail, as the deletion is still pending.
    QTRY_VERIFY(!box);
    QVERIFY(!inner);
    QCOMPARE(canvas.allComponents().size(), 2); // the root and b2
    QVERIFY(canvas.selectedComponents().isEmpty());
    // Deleting the layout removes its selected child too, so the selection empties, and that must
    // be announced exactly once.
    QCOMPARE(selection.count(), 1);
    QVERIFY(canvas.isModified());
}

// The generated main creates the application object that the views, menus and clipboard need. The
// moc file is included afterwards because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestDuilibItem)
#include "tst_duilibitem.moc"
