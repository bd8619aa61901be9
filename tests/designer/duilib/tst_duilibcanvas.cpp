// The Duilib design canvas under QTest input (offscreen): drops from the palette, the defaults
// of new controls, the layout of the Window and of vertical and horizontal layouts, selection,
// check box toggling, zoom, the keys, deletion and the modified flag.

#include "duilibcomponentwidget.h"
#include "duilibdesigncanvas.h"
#include "duilibtesting.h"

#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace DuilibTest;

namespace {

// Drags data over the viewport and drops it at pos, as Qt's drag loop delivers it.
bool dropData(DuilibDesignCanvas &canvas, QMimeData *data, const QPoint &pos)
{
    // Both events point at the same data and do not own it, so it must outlive this call.
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &drop);
    // The answer is that of the drop alone. The drop is sent even if the enter was refused, where
    // a real drag would stop, so a refusal seen here comes from the drop handler itself.
    return drop.isAccepted();
}

// The caller owns the result and has to keep it until the drop is done.
QMimeData *textData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

// A canvas on show with a directory for its design file. The directory is declared first and so
// destroyed last: the file is there as long as the canvas.
struct ShownCanvas
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;

    ShownCanvas()
    {
        // Larger than the designs loaded here, so the points clicked and dragged to lie inside the
        // viewport.
        canvas.resize(1100, 800);
        canvas.show();
    }
    // Writes the text to the same file each time, so a second call replaces the design. False if
    // the file cannot be written or the canvas refuses it.
    bool load(const QString &xml) { return loadXml(canvas, dir, xml); }
    DuilibComponentWidget *named(const QString &name) const { return findNamed(canvas, name); }
    // Takes a point in the control's own coordinates and maps it through the scene to the
    // viewport, so nested positions need not be added up by hand.
    QPoint at(const DuilibComponentWidget *comp, const QPointF &local) const
    {
        return viewPoint(canvas, comp, local);
    }
    void click(const DuilibComponentWidget *comp, const QPointF &local,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, modifiers, at(comp, local));
    }
};

// Position and size as text, for example "0,40 120x26", with " hidden" behind it for an invisible
// control. The position is relative to the parent item: a child at the top left of its layout
// reads 0,0 wherever the layout stands.
QString geometryOf(const DuilibComponentWidget *comp)
{
    return QStringLiteral("%1,%2 %3x%4%5")
        .arg(comp->pos().x())
        .arg(comp->pos().y())
        .arg(comp->size().width())
        .arg(comp->size().height())
        .arg(comp->isVisible() ? QString() : QStringLiteral(" hidden"));
}

} // namespace

class TestDuilibCanvas : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void drop_data();
    void drop();
    void dropIntoLayoutRestacks();
    void dropOnEmptyWindowPart();
    void containerDefaults();
    void controlDefaults_data();
    void controlDefaults();
    void withoutFileControlsStandAlone();
    void zoomLimits();
    void checkBoxClicks();
    void checkBoxOnOwnHandleToggles();
    void optionClickThroughCanvas();
    void layout_data();
    void layout();
    void relayoutIsDepthFirst();
    void singleClickSelectsOnce();
    void ctrlClickAdds();
    void addingByCodeKeepsSelection();
    void clickOnEmptyAreaClears();
    void arrowKeysMove();
    void selectAllThenDelete();
    void deleteRemovesDescendants();
    void rootResizeChangesDesignSize();
    void fileModifiedOncePerChange();
    void reloadClearsNestedDesign();
};

// The state before a file is loaded: there is no root, yet the scene has its size and drops are
// already taken.
void TestDuilibCanvas::initialState()
{
    DuilibDesignCanvas canvas;
    QVERIFY(!canvas.rootComponent());
    QVERIFY(canvas.allComponents().isEmpty());
    QVERIFY(!canvas.isModified());
    QCOMPARE(canvas.sceneRect(), QRectF(0, 0, 1020, 700));
    QCOMPARE(canvas.zoom(), 1.0);
    QVERIFY(canvas.acceptDrops());
}

// drop() reads both columns as cases: a null text asks for data in another format, a type of -1
// for a refused drop.
void TestDuilibCanvas::drop_data()
{
    QTest::addColumn<QString>("text"); // null: data without text
    QTest::addColumn<int>("type"); // -1: nothing is made
    // Tag names are matched without regard to case.
    QTest::newRow("button in lower case") << "button" << int(DuilibControlType::Button);
    QTest::newRow("layout") << "HorizontalLayout" << int(DuilibControlType::HorizontalLayout);
    QTest::newRow("unknown tag") << "Foo" << -1;
    QTest::newRow("no text") << QString() << -1;
}

// An accepted drop has to do four things together: make the control, hang it under the root,
// select it and mark the design modified. A refused one must do none of them.
void TestDuilibCanvas::drop()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral("<Window size=\"600,400\"></Window>")));
    QMimeData *data = new QMimeData;
    // The bytes name a real tag, but under a foreign format. Data without text must be refused
    // whatever else it carries.
    if (text.isNull())
        data->setData(QStringLiteral("application/x-other"), "Button");
    else
        data->setText(text);
    const std::unique_ptr<QMimeData> owner(data);
    const bool accepted = dropData(shown.canvas, data, QPoint(100, 100));
    const QList<DuilibComponentWidget *> all = shown.canvas.allComponents();
    QCOMPARE(accepted, type >= 0);
    // The root counts as a component, so an accepted drop gives two and a refused one leaves one.
    QCOMPARE(all.size(), type >= 0 ? 2 : 1);
    if (type >= 0) {
        QCOMPARE(int(all.at(1)->controlType()), type);
        QCOMPARE(all.at(1)->parentComponent(), shown.canvas.rootComponent());
        QCOMPARE(shown.canvas.selectedComponents(), QList<DuilibComponentWidget *> {all.at(1)});
        QVERIFY(shown.canvas.isModified());
    } else {
        QVERIFY(!shown.canvas.isModified());
    }
}

// The row is 600x400 and its inset takes 4 from the left and 6 from the top. The button has a
// width but no height and so fills the remaining 394. The dropped Edit brings both from its
// defaults and keeps its 34.
void TestDuilibCanvas::dropIntoLayoutRestacks()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400">
  <HorizontalLayout name="row" inset="4,6,0,0"><Button name="b1" width="100" /></HorizontalLayout>
</Window>)")));
    DuilibComponentWidget *row = shown.named(QStringLiteral("row"));
    DuilibComponentWidget *b1 = shown.named(QStringLiteral("b1"));
    QVERIFY(row && b1);
    const std::unique_ptr<QMimeData> data(textData(QStringLiteral("Edit")));
    // Dropped right on the button. A button takes no children, so the new control goes to the
    // layout around it.
    QVERIFY(dropData(shown.canvas, data.get(), shown.at(b1, QPointF(50, 50))));
    QCOMPARE(row->childComponents().size(), 2);
    DuilibComponentWidget *edit = row->childComponents().at(1);
    QCOMPARE(edit->controlType(), DuilibControlType::Edit);
    QCOMPARE(edit->parentItem(), row);
    // Stacked after b1 whatever the drop point: 260 x 34 from its defaults.
    QCOMPARE(geometryOf(b1), QStringLiteral("4,6 100x394"));
    // 104 is the inset of 4 and the button's width of 100.
    QCOMPARE(geometryOf(edit), QStringLiteral("104,6 260x34"));
}

// The window stacks its children from the top as a vertical layout does. The button comes from the
// file without a width and gets the full 600. The dropped Label carries a width and a height from
// its defaults and keeps 120x26.
void TestDuilibCanvas::dropOnEmptyWindowPart()
{
    ShownCanvas shown;
    QVERIFY(shown.load(
        QStringLiteral(R"(<Window size="600,400"><Button name="b1" height="40" /></Window>)")));
    const std::unique_ptr<QMimeData> data(textData(QStringLiteral("Label")));
    QVERIFY(dropData(shown.canvas, data.get(), QPoint(300, 300)));
    const QList<DuilibComponentWidget *> top = shown.canvas.rootComponent()->childComponents();
    QCOMPARE(top.size(), 2);
    QCOMPARE(geometryOf(top.at(0)), QStringLiteral("0,0 600x40"));
    // Directly below the 40 of the button. The drop at 300,300 chose the parent, not the place.
    QCOMPARE(geometryOf(top.at(1)), QStringLiteral("0,40 120x26"));
}

// A dropped Container brings a second control with it, a Label-like title that is a full child: it
// is counted in allComponents() and has its own attributes.
void TestDuilibCanvas::containerDefaults()
{
    ShownCanvas shown;
    // The TabLayout does not arrange its children, so the Container keeps its default size instead
    // of being stretched.
    QVERIFY(shown.load(QStringLiteral("<Window size=\"600,400\"><TabLayout /></Window>")));
    const std::unique_ptr<QMimeData> data(textData(QStringLiteral("Container")));
    QVERIFY(dropData(shown.canvas, data.get(), QPoint(200, 200)));
    const QList<DuilibComponentWidget *> all = shown.canvas.allComponents();
    QCOMPARE(all.size(), 4); // root, TabLayout, the Container and its title
    DuilibComponentWidget *group = all.at(2);
    DuilibComponentWidget *title = all.at(3);
    QCOMPARE(attributeDump(group),
             (QStringList {"bkcolor=#00000000", "bordercolor=#FF505050", "bordersize=1",
                           "inset=10,28,10,10"}));
    QCOMPARE(group->size(), QSizeF(200, 150));
    // The title is a child in the component tree, and below also in the scene, so it moves and is
    // deleted with its Container.
    QCOMPARE(group->childComponents(), QList<DuilibComponentWidget *> {title});
    // The width of 208 agrees with pos, which runs from 12 to 220.
    QCOMPARE(attributeDump(title),
             (QStringList {"bkcolor=#FF2D2D30", "float=true", "height=22", "name=__group_title",
                           "pos=12,0,220,22", "text=分组", "textcolor=#FFCCCCCC", "width=208"}));
    // Width and height give the size, but the 12 in pos does not shift the item: it stands at 0,0.
    QCOMPARE(geometryOf(title), QStringLiteral("0,0 208x22"));
    QCOMPARE(title->parentItem(), group);
}

// The attributes are listed in alphabetical order because attributeDump() walks a QMap, which is
// sorted by key. Expected lists have to keep that order.
void TestDuilibCanvas::controlDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QStringList>("attributes");
    QTest::newRow("Button") << int(DuilibControlType::Button) << QSizeF(120, 34)
                            << QStringList {"bkcolor=#FFF0F0F0",   "bordercolor=#FF969696",
                                            "height=34",           "text=Button",
                                            "textcolor=#FF000000", "width=120"};
    QTest::newRow("Text") << int(DuilibControlType::Text) << QSizeF(120, 26)
                          << QStringList {"height=26", "text=Text", "textcolor=#FFCCCCCC",
                                          "width=120"};
    QTest::newRow("RichEdit") << int(DuilibControlType::RichEdit) << QSizeF(320, 120)
                              << QStringList {"bkcolor=#FFFFFFFF", "bordercolor=#FF969696",
                                              "height=120", "textcolor=#FF000000", "width=320"};
    // The box in front of the caption is part of the text attribute, as is the circle of the
    // Option.
    QTest::newRow("CheckBox") << int(DuilibControlType::CheckBox) << QSizeF(140, 28)
                              << QStringList {"bordercolor=#FF969696", "height=28",
                                              "text=☐ CheckBox", "textcolor=#FFCCCCCC",
                                              "width=140"};
    QTest::newRow("Option") << int(DuilibControlType::Option) << QSizeF(140, 28)
                            << QStringList {"bordercolor=#FF969696", "height=28", "text=◯ Option",
                                            "textcolor=#FFCCCCCC", "width=140"};
    QTest::newRow("TreeView") << int(DuilibControlType::TreeView) << QSizeF(360, 240)
                              << QStringList {"height=240", "width=360"};
    QTest::newRow("DateTime") << int(DuilibControlType::DateTime) << QSizeF(120, 32)
                              << QStringList {"height=32", "width=120"};
    // Has no width or height attribute, so its size is just a starting size and a parent that
    // arranges its children is free to stretch it.
    QTest::newRow("VerticalLayout") << int(DuilibControlType::VerticalLayout) << QSizeF(200, 150)
                                    << QStringList {"bkcolor=#00000000"};
}

// Adds each type by code and compares what it starts with. The attributes matter beyond the look:
// a width or height among them makes the control fixed in a layout.
void TestDuilibCanvas::controlDefaults()
{
    QFETCH(int, type);
    QFETCH(QSizeF, size);
    QFETCH(QStringList, attributes);
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral("<Window size=\"900,600\"><TabLayout /></Window>")));
    // The point is in scene coordinates and lies inside the TabLayout, which fills the 900x600
    // window for want of a size of its own.
    DuilibComponentWidget *comp
        = shown.canvas.addControlAt(DuilibControlType(type), QPointF(300, 200));
    QCOMPARE(comp->size(), size);
    QCOMPARE(attributeDump(comp), attributes);
    // Inside a TabLayout, which is not laid out, the control stays where it was put.
    QCOMPARE(comp->scenePos(), QPointF(300, 200));
}

// With no root to hang it under, a new control becomes a top-level item of the scene and has no
// parent component.
void TestDuilibCanvas::withoutFileControlsStandAlone()
{
    DuilibDesignCanvas canvas;
    DuilibComponentWidget *comp = canvas.addControlAt(DuilibControlType::Label, QPointF(40, 50));
    QVERIFY(!canvas.rootComponent());
    QVERIFY(!comp->parentItem() && !comp->parentComponent());
    QCOMPARE(comp->scenePos(), QPointF(40, 50));
    QCOMPARE(canvas.allComponents(), QList<DuilibComponentWidget *> {comp});
    // An empty name means the current file, and there is none before a design has been loaded.
    QVERIFY(!canvas.saveToFile(QString()));
}

void TestDuilibCanvas::zoomLimits()
{
    ShownCanvas shown;
    // Sends one wheel step at a fixed point with Ctrl held. The delta goes in as the angle, with
    // 120 for one notch of a usual wheel, and the pixel delta stays empty.
    auto wheel = [&](int delta) {
        const QPoint pos(200, 200);
        QWheelEvent event(pos, shown.canvas.viewport()->mapToGlobal(pos), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(shown.canvas.viewport(), &event);
    };
    wheel(120);
    QCOMPARE(shown.canvas.zoom(), 1.2);
    for (int i = 0; i < 20; ++i)
        wheel(120);
    // The loop turns the wheel further than the limit allows, and the zoom has to stay at 5.0. The
    // second loop does the same for 0.2.
    QCOMPARE(shown.canvas.zoom(), 5.0);
    // Compares the whole matrix, so the view has to be scaled by just what zoom() reports, alike
    // in both directions and without a shift.
    QCOMPARE(shown.canvas.transform(), QTransform::fromScale(5.0, 5.0));
    for (int i = 0; i < 20; ++i)
        wheel(-120);
    QCOMPARE(shown.canvas.zoom(), 0.2);
    QCOMPARE(shown.canvas.transform().m22(), 0.2);
}

// Follows the attributes through the clicks. A check box without "selected" and "checked" counts
// as off, so its first click writes "true". The next writes "false" and does not take the
// attribute away.
void TestDuilibCanvas::checkBoxClicks()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400"><TabLayout>
  <CheckBox name="c" /><CheckBox name="d" checked="true" />
</TabLayout></Window>)")));
    DuilibComponentWidget *c = shown.named(QStringLiteral("c"));
    DuilibComponentWidget *d = shown.named(QStringLiteral("d"));
    // The TabLayout leaves both boxes at 0,0, one over the other. Moved down by 100, the second no
    // longer covers the first.
    d->setPos(0, 100);
    shown.canvas.clearSelection();

    // Shift selects without toggling.
    shown.click(c, QPointF(40, 14), Qt::ShiftModifier);
    QCOMPARE(shown.canvas.selectedComponents(), QList<DuilibComponentWidget *> {c});
    QVERIFY(!c->attributes().contains(QStringLiteral("selected")));

    shown.click(c, QPointF(40, 14));
    QCOMPARE(c->attribute(QStringLiteral("selected")), QStringLiteral("true"));
    shown.click(c, QPointF(40, 14));
    QCOMPARE(c->attribute(QStringLiteral("selected")), QStringLiteral("false"));

    // "checked" counts as on; the click writes "selected" only.
    shown.click(d, QPointF(40, 14));
    QCOMPARE(d->attribute(QStringLiteral("selected")), QStringLiteral("false"));
    QCOMPARE(d->attribute(QStringLiteral("checked")), QStringLiteral("true"));
    // The click that toggles also selects, and replaces the earlier selection of the other box.
    QCOMPARE(shown.canvas.selectedComponents(), QList<DuilibComponentWidget *> {d});
    QVERIFY(shown.canvas.isModified());
}

// On a check box a plain press toggles even where a resize handle lies, so the same drag is made
// twice, without Shift and with it.
void TestDuilibCanvas::checkBoxOnOwnHandleToggles()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(
        R"(<Window size="600,400"><TabLayout><CheckBox name="c" /></TabLayout></Window>)")));
    DuilibComponentWidget *c = shown.named(QStringLiteral("c"));
    // Selected beforehand, so that the press meets a control which already has its handles.
    shown.canvas.selectComponent(c, false);
    // Handle 5 is the one at the bottom right: dragging it by 30,10 makes the control wider and
    // higher. The point serves both drags, as the first leaves the size alone.
    const QPoint handle = shown.at(c, c->handleRect(5).center());

    mouseDrag(shown.canvas.viewport(), handle, handle + QPoint(30, 10));
    QCOMPARE(c->attribute(QStringLiteral("selected")), QStringLiteral("true"));
    // Toggled, but not resized, although the pointer moved 30,10 between press and release.
    QCOMPARE(c->size(), QSizeF(120, 30));

    // With Shift the handle reaches the control, which resizes.
    mouseDrag(shown.canvas.viewport(), handle, handle + QPoint(30, 10), Qt::ShiftModifier);
    QCOMPARE(c->attribute(QStringLiteral("selected")), QStringLiteral("true"));
    // 120x30 grown by the 30,10 of the drag.
    QCOMPARE(c->size(), QSizeF(150, 40));
    // A resize is written back to the attributes, so it is kept when the design is saved.
    QCOMPARE(c->attribute(QStringLiteral("width")), QStringLiteral("150"));
}

// Options with the same group exclude each other. Clicking a turns b off, which shares g1 with it,
// and leaves c in g2 on. The one turned off gets "false" and does not lose the attribute.
void TestDuilibCanvas::optionClickThroughCanvas()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400"><VerticalLayout>
  <Option name="a" group="g1" /><Option name="b" group="g1" selected="true" />
  <Option name="c" group="g2" selected="true" />
</VerticalLayout></Window>)")));
    DuilibComponentWidget *a = shown.named(QStringLiteral("a"));
    shown.click(a, QPointF(40, 14));
    QCOMPARE(a->attribute(QStringLiteral("selected")), QStringLiteral("true"));
    QCOMPARE(shown.named(QStringLiteral("b"))->attribute(QStringLiteral("selected")),
             QStringLiteral("false"));
    QCOMPARE(shown.named(QStringLiteral("c"))->attribute(QStringLiteral("selected")),
             QStringLiteral("true"));
}

// The rules in numbers: a child with a size along the stacking direction keeps it, the others
// share what is left equally. Across that direction a child without a size of its own fills the
// content area.
void TestDuilibCanvas::layout_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("geometries"); // of the controls named c1, c2, ...
    // 300 less the fixed 100 leaves 200, so the two labels get 100 each.
    QTest::newRow("vertical stacking, flexible share")
        << R"(<VerticalLayout height="300" width="200">
  <Button name="c1" height="100" /><Label name="c2" /><Label name="c3" />
</VerticalLayout>)"
        << QStringList {"0,0 200x100", "0,100 200x100", "0,200 200x100"};
    // The label gets 300 less 50 in width and the full height, while the button keeps its height
    // of 20.
    QTest::newRow("horizontal stacking, fixed width and height")
        << R"(<HorizontalLayout height="100" width="300">
  <Button name="c1" width="50" height="20" /><Label name="c2" />
</HorizontalLayout>)"
        << QStringList {"0,0 50x20", "50,0 250x100"};
    // Left, top, right, bottom, with blanks allowed around the numbers: 200 - 5 - 15 = 180 wide
    // and 100 - 10 - 20 = 70 high.
    QTest::newRow("inset") << R"(<VerticalLayout height="100" width="200" inset="5, 10 ,15,20">
  <Label name="c1" />
</VerticalLayout>)" << QStringList {"5,10 180x70"};
    // An inset needs four numbers. With three it is ignored as a whole, not filled up with zeros.
    QTest::newRow("inset of three parts is none")
        << R"(<VerticalLayout height="100" width="200" inset="5,10,15"><Label name="c1" />
</VerticalLayout>)"
        << QStringList {"0,0 200x100"};
    // The empty part is dropped before counting, so three numbers remain and the inset is ignored
    // as in the row above.
    QTest::newRow("inset with empty parts dropped")
        << R"(<VerticalLayout height="100" width="200" inset="5,,10,15"><Label name="c1" />
</VerticalLayout>)"
        << QStringList {"0,0 200x100"};
    // A hidden child gets neither place nor share: two labels divide the 100. The value is
    // compared with regard to case, so "False" does not hide.
    QTest::newRow("hidden child") << R"(<VerticalLayout height="100" width="200">
  <Label name="c1" visible="false" /><Label name="c2" visible="False" /><Label name="c3" />
</VerticalLayout>)" << QStringList {"0,0 0x0 hidden", "0,0 200x50", "0,50 200x50"};
    // The fixed 200 already exceed the height of 100. Nothing is left to share, so each label gets
    // the minimum of 30 and the stack runs out of its layout.
    QTest::newRow("flexible keeps 30 when the fixed overflow")
        << R"(<VerticalLayout height="100" width="200">
  <Button name="c1" height="200" /><Label name="c2" /><Label name="c3" />
</VerticalLayout>)"
        << QStringList {"0,0 200x200", "0,200 200x30", "0,230 200x30"};
    // A size of zero or below is treated as none, so both labels share the 100 equally.
    QTest::newRow("zero counts as flexible") << R"(<HorizontalLayout height="40" width="100">
  <Label name="c1" width="0" /><Label name="c2" width="-5" />
</HorizontalLayout>)" << QStringList {"0,0 50x40", "50,0 50x40"};
    // The label has its starting size and stands at 0,0. Its pos attribute has no effect on
    // either.
    QTest::newRow("a Container is not laid out")
        << R"(<Container height="100" width="200"><Label name="c1" pos="20,20,60,40" />
</Container>)"
        << QStringList {"0,0 120x30"};
}

// Loads one layout and compares the geometry of its controls c1, c2 and so on. The number of
// expected strings decides how many are looked up, so a row must name its controls without gaps.
void TestDuilibCanvas::layout()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, geometries);
    ShownCanvas shown;
    // A TabLayout between: the window's own stacking leaves the layout's size alone.
    QVERIFY(shown.load(
        QStringLiteral("<Window size=\"600,400\"><TabLayout>%1</TabLayout></Window>").arg(xml)));
    QStringList found;
    for (int i = 1; i <= geometries.size(); ++i) {
        const DuilibComponentWidget *comp = shown.named(QStringLiteral("c%1").arg(i));
        QVERIFY(comp);
        found << geometryOf(comp);
    }
    QCOMPARE(found, geometries);
}

// A parent needs its final size before its children are arranged, or they would share out an old
// one. The window's inset leaves 600 - 20 = 580 for the row, and that width has to arrive at the
// label two levels down.
void TestDuilibCanvas::relayoutIsDepthFirst()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400" inset="10,10,10,10">
  <HorizontalLayout name="row" height="100"><VerticalLayout name="col"><Label name="x" />
  </VerticalLayout></HorizontalLayout>
</Window>)")));
    // The column gets the row's whole content and passes it on to the label.
    QCOMPARE(geometryOf(shown.named(QStringLiteral("row"))), QStringLiteral("10,10 580x100"));
    // Relative to the row, so the window's inset of 10 does not appear again.
    QCOMPARE(geometryOf(shown.named(QStringLiteral("col"))), QStringLiteral("0,0 580x100"));
    QCOMPARE(geometryOf(shown.named(QStringLiteral("x"))), QStringLiteral("0,0 580x100"));
}

// A click selects its control, and a second click on it must neither enter it twice nor deselect
// it.
void TestDuilibCanvas::singleClickSelectsOnce()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(
        R"(<Window size="600,400"><TabLayout><Button name="b" /></TabLayout></Window>)")));
    DuilibComponentWidget *b = shown.named(QStringLiteral("b"));
    QSignalSpy selected(&shown.canvas, &DuilibDesignCanvas::componentSelected);
    shown.click(b, QPointF(60, 15));
    QCOMPARE(shown.canvas.selectedComponents(), QList<DuilibComponentWidget *> {b});
    QVERIFY(b->isComponentSelected());
    // How often the signal comes is left open. What counts is that the last one names the clicked
    // control.
    QVERIFY(!selected.isEmpty());
    QCOMPARE(selected.last().at(0).value<DuilibComponentWidget *>(), b);
    shown.click(b, QPointF(60, 15));
    QCOMPARE(shown.canvas.selectedComponents(), QList<DuilibComponentWidget *> {b});
}

void TestDuilibCanvas::ctrlClickAdds()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400"><VerticalLayout>
  <Button name="a" height="40" /><Button name="b" height="40" /><Button name="c" height="40" />
</VerticalLayout></Window>)")));
    DuilibComponentWidget *a = shown.named(QStringLiteral("a"));
    DuilibComponentWidget *b = shown.named(QStringLiteral("b"));
    DuilibComponentWidget *c = shown.named(QStringLiteral("c"));
    shown.click(a, QPointF(60, 15));
    shown.click(b, QPointF(60, 15), Qt::ControlModifier);
    // The list keeps the order in which the controls were selected.
    QCOMPARE(shown.canvas.selectedComponents(), (QList<DuilibComponentWidget *> {a, b}));
    shown.click(c, QPointF(60, 15));
    QCOMPARE(shown.canvas.selectedComponents(), QList<DuilibComponentWidget *> {c});
    // The flag on the control is kept apart from the canvas's list, so both have to be checked
    // after a selection is replaced.
    QVERIFY(!a->isComponentSelected() && !b->isComponentSelected());
}

// The second argument of selectComponent() decides whether a control is added or replaces the
// selection.
void TestDuilibCanvas::addingByCodeKeepsSelection()
{
    // As the component tree adds its selection: without Ctrl on the keyboard.
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400"><VerticalLayout>
  <Button name="a" /><Button name="b" />
</VerticalLayout></Window>)")));
    DuilibComponentWidget *a = shown.named(QStringLiteral("a"));
    DuilibComponentWidget *b = shown.named(QStringLiteral("b"));
    DuilibComponentWidget *root = shown.canvas.rootComponent();
    QSignalSpy aSelected(a, &DuilibComponentWidget::componentSelected);
    // Loading or adding may leave something selected, so the test starts from an empty list.
    shown.canvas.clearSelection();
    shown.canvas.selectComponent(a, true);
    shown.canvas.selectComponent(b, true);
    shown.canvas.selectComponent(root, true);
    // By code the root can be selected along with others, although Ctrl+A leaves it out.
    QCOMPARE(shown.canvas.selectedComponents(), (QList<DuilibComponentWidget *> {a, b, root}));
    QVERIFY(a->isComponentSelected() && b->isComponentSelected() && root->isComponentSelected());
    QCOMPARE(aSelected.count(), 1); // the control still announces its selection
}

// The root's own surface counts as empty area: a click there clears the selection and does not
// select the root.
void TestDuilibCanvas::clickOnEmptyAreaClears()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(
        R"(<Window size="600,400"><TabLayout width="300"><Button name="b" /></TabLayout></Window>)")));
    DuilibComponentWidget *b = shown.named(QStringLiteral("b"));
    shown.canvas.selectComponent(b, false);
    // Right of the TabLayout only the root is under the pointer.
    QTest::mouseClick(shown.canvas.viewport(), Qt::LeftButton, {}, QPoint(450, 200));
    QVERIFY(shown.canvas.selectedComponents().isEmpty());
    QVERIFY(!b->isComponentSelected());
    QVERIFY(!shown.canvas.rootComponent()->isComponentSelected());
}

// An arrow key moves by 1, with Shift by 5. Right and Down lead to 1,1, then Shift with Left and
// Up to 1 - 5 = -4 in both directions, so a position may go below zero. The root is selected too
// and must stay where it is.
void TestDuilibCanvas::arrowKeysMove()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400"><TabLayout>
  <Button name="a" /><Label name="b" />
</TabLayout></Window>)")));
    DuilibComponentWidget *a = shown.named(QStringLiteral("a"));
    DuilibComponentWidget *b = shown.named(QStringLiteral("b"));
    DuilibComponentWidget *root = shown.canvas.rootComponent();
    shown.canvas.selectComponent(root, false);
    shown.canvas.selectComponent(a, true);
    shown.canvas.selectComponent(b, true);
    // Taken before the moves: the arrow keys shift the items and write nothing to their
    // attributes.
    const QStringList before = attributeDump(a) + attributeDump(b);
    QSignalSpy changed(&shown.canvas, &DuilibDesignCanvas::selectionChanged);

    QTest::keyClick(&shown.canvas, Qt::Key_Right);
    QTest::keyClick(&shown.canvas, Qt::Key_Down);
    QCOMPARE(a->pos(), QPointF(1, 1));
    QTest::keyClick(&shown.canvas, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&shown.canvas, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(a->pos(), QPointF(-4, -4));
    QCOMPARE(b->pos(), QPointF(-4, -4));
    QCOMPARE(root->pos(), QPointF(0, 0));
    // One signal for each of the four key presses, not one for each control moved.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(attributeDump(a) + attributeDump(b), before);
    QVERIFY(shown.canvas.isModified());
}

// The selection holds containers together with their own contents. Deleting a container takes its
// children along, so the deletion must not touch them again when their turn in the list comes.
void TestDuilibCanvas::selectAllThenDelete()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400">
  <VerticalLayout><Container><CheckBox /></Container><HorizontalLayout><Button /><Edit />
  </HorizontalLayout></VerticalLayout>
</Window>)")));
    QCOMPARE(shown.canvas.allComponents().size(), 8); // with the Container's title
    QTest::keyClick(&shown.canvas, Qt::Key_A, Qt::ControlModifier);
    // All but the root, which can not be deleted.
    QCOMPARE(shown.canvas.selectedComponents().size(), 7);
    QVERIFY(!shown.canvas.selectedComponents().contains(shown.canvas.rootComponent()));
    QTest::keyClick(&shown.canvas, Qt::Key_Delete);
    QCOMPARE(shown.canvas.allComponents(),
             QList<DuilibComponentWidget *> {shown.canvas.rootComponent()});
    QVERIFY(shown.canvas.selectedComponents().isEmpty());
    QVERIFY(shown.canvas.rootComponent()->childComponents().isEmpty());
    // Just the root's item: no child has stayed behind in the scene without a component.
    QCOMPARE(shown.canvas.scene()->items().size(), 1);
    // Nothing left to delete: the key goes on to the view.
    QTest::keyClick(&shown.canvas, Qt::Key_Delete);
    QVERIFY(shown.canvas.rootComponent());
}

// Deletes a layout that holds another layout with a button in it, while the button is selected as
// well.
void TestDuilibCanvas::deleteRemovesDescendants()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(R"(<Window size="600,400">
  <VerticalLayout name="outer"><HorizontalLayout name="inner"><Button name="b" />
  </HorizontalLayout></VerticalLayout><Label name="l" />
</Window>)")));
    // A QPointer becomes null when its object is destroyed, so it can be asked about controls that
    // may be gone.
    QPointer<DuilibComponentWidget> outer = shown.named(QStringLiteral("outer"));
    QPointer<DuilibComponentWidget> b = shown.named(QStringLiteral("b"));
    // Selected after its ancestor: deleted with it, and skipped afterwards.
    shown.canvas.selectComponent(outer, false);
    shown.canvas.selectComponent(b, true);
    shown.canvas.deleteSelectedComponents();
    // Null right after the call, so the controls are destroyed at once and not when the event loop
    // next runs.
    QVERIFY(!outer && !b);
    // The root and the label are left.
    QCOMPARE(shown.canvas.allComponents().size(), 2);
    QCOMPARE(shown.canvas.rootComponent()->childComponents().size(), 1);
    // Neither the root nor null can be deleted. Both calls have to return without a change.
    shown.canvas.deleteComponent(shown.canvas.rootComponent());
    shown.canvas.deleteComponent(nullptr);
    QCOMPARE(shown.canvas.allComponents().size(), 2);
}

// Dragging the root's handle resizes the design itself. From 600x400 a drag by -100,50 gives
// 500x450, and the canvas, the scene, the size attribute and the children's layout all have to
// follow.
void TestDuilibCanvas::rootResizeChangesDesignSize()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(
        R"(<Window size="600,400" inset="0,0,20,20"><VerticalLayout name="v" /></Window>)")));
    DuilibComponentWidget *root = shown.canvas.rootComponent();
    shown.canvas.selectComponent(root, false);
    const QPoint handle = shown.at(root, root->handleRect(5).center());
    mouseDrag(shown.canvas.viewport(), handle, handle + QPoint(-100, 50));
    QCOMPARE(shown.canvas.designWidth(), 500);
    QCOMPARE(shown.canvas.designHeight(), 450);
    // The scene is 60 larger than the design in both directions.
    QCOMPARE(shown.canvas.sceneRect(), QRectF(0, 0, 560, 510));
    QCOMPARE(root->attribute(QStringLiteral("size")), QStringLiteral("500,450"));
    // The inset takes 20 off the right and the bottom of the new size: 500 - 20 and 450 - 20.
    QCOMPARE(geometryOf(shown.named(QStringLiteral("v"))), QStringLiteral("0,0 480x430"));
    QVERIFY(shown.canvas.isModified());
}

// The signal marks the step from unmodified to modified. While the flag is set, further changes
// are silent, and saving clears it so that the next change is announced again.
void TestDuilibCanvas::fileModifiedOncePerChange()
{
    ShownCanvas shown;
    QVERIFY(shown.load(QStringLiteral(
        R"(<Window size="600,400"><TabLayout><Button name="b" /></TabLayout></Window>)")));
    QVERIFY(!shown.canvas.isModified());
    QSignalSpy modified(&shown.canvas, &DuilibDesignCanvas::fileModified);
    DuilibComponentWidget *b = shown.named(QStringLiteral("b"));
    // The drag also selects the button, which gives the arrow key after it something to move.
    mouseDrag(shown.canvas.viewport(), shown.at(b, QPointF(60, 15)), shown.at(b, QPointF(80, 25)));
    QTest::keyClick(&shown.canvas, Qt::Key_Down);
    shown.canvas.addControlAt(DuilibControlType::Label, QPointF(300, 300));
    // A drag, a key and an added control are three changes, but one step to modified.
    QCOMPARE(modified.count(), 1);
    // The empty name saves to the file the design was loaded from.
    QVERIFY(shown.canvas.saveToFile(QString()));
    QVERIFY(!shown.canvas.isModified());
    QTest::keyClick(&shown.canvas, Qt::Key_Down);
    QTest::keyClick(&shown.canvas, Qt::Key_Down);
    // One more for the first key after saving. The second key finds the flag already set.
    QCOMPARE(modified.count(), 2);
}

void TestDuilibCanvas::reloadClearsNestedDesign()
{
    // Under AddressSanitizer: the scene destroys containers before their children, which must
    // not reach back into their parents' lists.
    ShownCanvas shown;
    // Containers inside layouts inside containers, so that items at several depths are destroyed
    // together with their parents.
    const QString nested = QStringLiteral(R"(<Window size="600,400">
  <VerticalLayout><Container><HorizontalLayout><Container><Button name="deep" /></Container>
  </HorizontalLayout></Container><TabLayout><Option /><Option /></TabLayout></VerticalLayout>
</Window>)");
    QVERIFY(shown.load(nested));
    QPointer<DuilibComponentWidget> deep = shown.named(QStringLiteral("deep"));
    shown.canvas.selectComponent(deep, false);
    // Set up after the selection was made, so it counts just what the reload emits.
    QSignalSpy selection(&shown.canvas, &DuilibDesignCanvas::selectionChanged);
    QVERIFY(shown.load(nested));
    QVERIFY(!deep);
    QVERIFY(shown.canvas.selectedComponents().isEmpty());
    // Dropping the selected control on reload is announced once, not once for each control
    // destroyed.
    QCOMPARE(selection.count(), 1);
    // Nine controls from the text, the window included, and a title for each of the two
    // Containers.
    QCOMPARE(shown.canvas.allComponents().size(), 11);
    for (DuilibComponentWidget *comp : shown.canvas.allComponents())
        QCOMPARE(comp->scene(), shown.canvas.scene());
}

QTEST_MAIN(TestDuilibCanvas)
#include "tst_duilibcanvas.moc"
