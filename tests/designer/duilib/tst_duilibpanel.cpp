// The Duilib palette (catalogue, search, double-click, drag data) and the property panel (the
// boxes, the attribute tree, the modified flag of the canvas).

#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "duilibtesting.h"
#include "duilibtoolbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace DuilibTest;

namespace {

// Looks in column 0 through the whole tree and gives the first exact match, or null when there is
// none. The recursive flag is needed because the palette entries are children of the categories;
// without it the search would stop at the top level.
QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &label)
{
    const QList<QTreeWidgetItem *> found
        = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The entries a user sees: not hidden, under a category that is not hidden.
QStringList visibleEntries(QTreeWidget *tree)
{
    QStringList labels;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        // Hiding a category leaves the hidden flag of its children as it was, so the parent has to
        // be tested first or entries the user cannot see would be listed.
        if (category->isHidden())
            continue;
        for (int j = 0; j < category->childCount(); ++j) {
            if (!category->child(j)->isHidden())
                labels << category->child(j)->text(0);
        }
    }
    return labels;
}

// Reads the flag of the category itself and not of its children, so a category left standing after
// its last entry was filtered out shows up here as an extra label.
QStringList visibleCategories(QTreeWidget *tree)
{
    QStringList labels;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (!tree->topLevelItem(i)->isHidden())
            labels << tree->topLevelItem(i)->text(0);
    }
    return labels;
}

// Key presses that carry their text, Chinese included (QTest::keyClicks takes ASCII only).
void typeText(QWidget *widget, const QString &text)
{
    // Sends a press and release for each UTF-16 unit. The key code says nothing, so the widget
    // inserts the text of the event, and whatever listens to text changes runs once per character,
    // as with real typing.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types into a box as a user does, replacing its text, and finishes with Return.
void typeInto(QLineEdit *box, const QString &text)
{
    // With the old text selected, the first character typed replaces it. Empty input types no
    // character, so Delete has to remove the selection or the old text would stay.
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeText(box, text);
    // Return makes the line edit report that editing is finished, which calling setText on it
    // would not do.
    QTest::keyClick(box, Qt::Key_Return);
}

// Gives the rows as "name=value" in tree order, the same form as attributeDump, so one expected
// list can be checked against both the control and the tree.
QStringList treeRows(QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows << tree->topLevelItem(i)->text(0) + QLatin1Char('=') + tree->topLevelItem(i)->text(1);
    return rows;
}

// Matches the name column exactly and returns null when no row has that name. Callers use the
// result at once, so they ask for names that the loaded design contains.
QTreeWidgetItem *row(QTreeWidget *tree, const QString &name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// A loaded design shown in a panel, with the control "b" current.
struct PanelFixture
{
    // The order of these members matters: the panel takes the address of the canvas, so the canvas
    // has to be built before it and destroyed after it.
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    DuilibPropertyPanel panel {&canvas};
    // Borrowed from the canvas. Deleting the control or loading another design leaves this pointer
    // stale until load() sets it again.
    DuilibComponentWidget *b = nullptr;

    // The attributes go into the XML text as given, so the caller supplies quotes and escapes.
    // False is also returned when loading marked the canvas as modified, which lets the tests
    // treat a later modified flag as the effect of their own edit.
    bool load(const QString &buttonAttributes = QStringLiteral("text=\"Hi\""))
    {
        if (!loadXml(canvas, dir,
                     QStringLiteral("<Window size=\"400,300\"><TabLayout><Button name=\"b\" %1 />"
                                    "</TabLayout></Window>")
                         .arg(buttonAttributes)))
            return false;
        b = findNamed(canvas, QStringLiteral("b"));
        panel.setComponent(b);
        return b && !canvas.isModified();
    }
};

} // namespace

// The slots share no state: those that need a palette, canvas or panel build their own, so they
// can run alone or in any order. A slot ending in _data supplies the rows for the slot of the same
// name.
class TestDuilibPanel : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void search_data();
    void search();
    void doubleClick();
    void dragData();
    void typeIcon();

    void noSelection();
    void showsControl();
    void boxes_data();
    void boxes();
    void focusPassingThroughKeepsAttribute();
    void attributeCells_data();
    void attributeCells();
    void renameMovesValue();
    void deletedControlEmptiesPanel();
};

void TestDuilibPanel::catalogue()
{
    DuilibToolBox box;
    QCOMPARE(visibleCategories(box.tree()), (QStringList {"基础控件", "容器/布局"}));
    QCOMPARE(visibleEntries(box.tree()),
             (QStringList {"按钮", "文本框", "多行文本框", "复选框", "单选框", "分组框(容器)",
                           "垂直布局", "水平布局"}));
    QCOMPARE(box.searchBox()->placeholderText(), QStringLiteral("搜索DUI组件..."));
    QTreeWidgetItem *category = findItem(box.tree(), QStringLiteral("容器/布局"));
    QVERIFY(category->font(0).bold());
    QVERIFY(category->isExpanded());
    // A category and a null item give the same number, so a caller can ask without checking what
    // it holds. Comparing integers also pins the values of the enumerators: inserting one in the
    // middle makes these lines fail.
    QCOMPARE(int(box.typeForItem(category)), 24);
    QCOMPARE(int(box.typeForItem(nullptr)), 24);
    QCOMPARE(int(box.typeForItem(findItem(box.tree(), QStringLiteral("单选框")))), 15);
    // The label is for the user, while the role data holds the Duilib tag. The two differ here, so
    // the tag cannot be derived from the text shown.
    QCOMPARE(findItem(box.tree(), QStringLiteral("多行文本框"))->data(0, DuilibToolBox::TagRole),
             QVariant(QStringLiteral("RichEdit")));
}

void TestDuilibPanel::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("categories");
    QTest::newRow("按") << "按" << QStringList {"按钮"} << QStringList {"基础控件"};
    // The category label contains the searched word too, but its entry 分组框(容器) stays hidden: the
    // filter matches entry labels, and a category shows because of its entries.
    QTest::newRow("布局") << "布局" << QStringList {"垂直布局", "水平布局"}
                          << QStringList {"容器/布局"};
    // The blanks are trimmed before matching. Kept, "  框 " would match no label at all.
    QTest::newRow("blanks around")
        << "  框 " << QStringList {"文本框", "多行文本框", "复选框", "单选框", "分组框(容器)"}
        << QStringList {"基础控件", "容器/布局"};
    // Categories without a matching entry are hidden as well, so both lists are empty.
    QTest::newRow("nothing matches") << "滑块" << QStringList() << QStringList();
    QTest::newRow("only blanks show all")
        << "   " << QStringList {"按钮",   "文本框",       "多行文本框", "复选框",
                                 "单选框", "分组框(容器)", "垂直布局",   "水平布局"}
        << QStringList {"基础控件", "容器/布局"};
}

void TestDuilibPanel::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, categories);
    DuilibToolBox box;
    // The filter runs on every intermediate text, so the result also shows that a longer search
    // corrects what a shorter one hid or showed.
    typeText(box.searchBox(), text);
    QCOMPARE(visibleEntries(box.tree()), entries);
    QCOMPARE(visibleCategories(box.tree()), categories);
    // Clearing the box shows all eight again, under expanded categories.
    box.searchBox()->clear();
    QCOMPARE(visibleEntries(box.tree()).size(), 8);
    QVERIFY(findItem(box.tree(), QStringLiteral("容器/布局"))->isExpanded());
}

void TestDuilibPanel::doubleClick()
{
    DuilibToolBox box;
    box.resize(300, 500);
    // The rows need a real layout on screen before visualItemRect gives usable positions and
    // clicks can find an item.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy chosen(&box, &DuilibToolBox::componentDoubleClicked);
    // A failed QVERIFY in here leaves the lambda only. The test is still recorded as failed, but
    // the calling slot runs on.
    auto doubleClickOn = [&](const QString &label) {
        QTreeWidget *tree = box.tree();
        // The rectangle is in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the tree.
        const QRect rect = tree->visualItemRect(findItem(tree, label));
        QVERIFY(rect.isValid());
        // A double-click follows a click on the same row.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    };
    doubleClickOn(QStringLiteral("分组框(容器)"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<DuilibControlType>(), DuilibControlType::Container);
    // An empty part of the tree, and a category (last: it folds up, animated).
    const QPoint empty(10, box.tree()->viewport()->height() - 5);
    // The point is 5 pixels above the lower edge. This relies on the height of 500 leaving free
    // space below the ten rows; with a smaller box it could land on an entry.
    QTest::mouseClick(box.tree()->viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(box.tree()->viewport(), Qt::LeftButton, {}, empty);
    // Records the tree's own signal. Without it, an unchanged count at the end could equally mean
    // that the click had missed the row.
    QStringList treeDoubleClicks;
    connect(box.tree(), &QTreeWidget::itemDoubleClicked, this,
            [&](QTreeWidgetItem *item) { treeDoubleClicks << item->text(0); });
    doubleClickOn(QStringLiteral("容器/布局"));
    QCOMPARE(treeDoubleClicks, QStringList {"容器/布局"}); // it got there, and meant nothing
    QCOMPARE(chosen.count(), 1);
}

void TestDuilibPanel::dragData()
{
    DuilibToolBox box;
    // The test takes ownership of the returned object; no drag is started that would take it over.
    const std::unique_ptr<QMimeData> data(
        box.createDragData(findItem(box.tree(), QStringLiteral("水平布局"))));
    QVERIFY(data);
    // The data carries the tag and not the label 水平布局, as plain text and in no other format, so a
    // drop target has to recognise the control by that word.
    QCOMPARE(data->text(), QStringLiteral("HorizontalLayout"));
    QCOMPARE(data->formats(), QStringList {"text/plain"});
    // Neither a category nor a null item can be dragged; both give null, which a caller has to
    // test before starting a drag.
    QVERIFY(!box.createDragData(findItem(box.tree(), QStringLiteral("基础控件"))));
    QVERIFY(!box.createDragData(nullptr));
}

void TestDuilibPanel::typeIcon()
{
    const QImage image
        = DuilibToolBox::makeTypeIcon(DuilibControlType::Button).pixmap(20, 20).toImage();
    QCOMPARE(image.size(), QSize(20, 20));
    // The corner is fully transparent, so the coloured shape does not fill the whole square.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(QColor(image.pixel(4, 10)), QColor(0, 122, 204)); // left of the letter
    const QImage other
        = DuilibToolBox::makeTypeIcon(DuilibControlType::Slider).pixmap(20, 20).toImage();
    // The same pixel in another colour shows that the background depends on the control type.
    QCOMPARE(QColor(other.pixel(4, 10)), QColor(208, 140, 60));
}

void TestDuilibPanel::noSelection()
{
    DuilibDesignCanvas canvas;
    DuilibPropertyPanel panel(&canvas);
    QCOMPARE(panel.titleLabel()->text(), QStringLiteral("DUILib 属性（未选择控件）"));
    // No setComponent call has been made, so this is the state the constructor itself must
    // produce. An enabled box here would accept input with no control to store it in.
    for (QWidget *widget : QList<QWidget *> {panel.nameEdit(), panel.textEdit(), panel.posEdit(),
                                             panel.sizeEdit(), panel.attributeTree()})
        QVERIFY(!widget->isEnabled());
    QCOMPARE(panel.posEdit()->placeholderText(), QStringLiteral("x,y  例如: 10,10"));
    QCOMPARE(panel.sizeEdit()->placeholderText(), QStringLiteral("w,h  例如: 120,32"));
    QCOMPARE(panel.attributeTree()->headerItem()->text(0), QStringLiteral("属性"));
    QCOMPARE(panel.attributeTree()->headerItem()->text(1), QStringLiteral("值"));
}

void TestDuilibPanel::showsControl()
{
    PanelFixture fixture;
    // "size" and "height" are given together on purpose: the size box must show the attribute text
    // "3,4" and not a value worked out from the height of 40.
    QVERIFY(fixture.load(QStringLiteral("text=\"Hi\" pos=\"1,2\" size=\"3,4\" height=\"40\"")));
    DuilibPropertyPanel &panel = fixture.panel;
    QCOMPARE(panel.titleLabel()->text(), QStringLiteral("DUILib 属性 - Button"));
    QVERIFY(panel.nameEdit()->isEnabled() && panel.attributeTree()->isEnabled());
    QCOMPARE(panel.nameEdit()->text(), QStringLiteral("b"));
    QCOMPARE(panel.textEdit()->text(), QStringLiteral("Hi"));
    QCOMPARE(panel.posEdit()->text(), QStringLiteral("1,2"));
    QCOMPARE(panel.sizeEdit()->text(), QStringLiteral("3,4"));
    // The rows are sorted by name and not in file order: "height" comes last in the XML but first
    // in the tree.
    QCOMPARE(treeRows(panel.attributeTree()),
             (QStringList {"height=40", "name=b", "pos=1,2", "size=3,4", "text=Hi"}));
    QVERIFY(row(panel.attributeTree(), QStringLiteral("pos"))->flags() & Qt::ItemIsEditable);
    QVERIFY(!fixture.canvas.isModified()); // filling is no edit

    // Passing null must undo everything that showing a control did: title, box texts, rows and
    // enabled state.
    panel.setComponent(nullptr);
    QCOMPARE(panel.titleLabel()->text(), QStringLiteral("DUILib 属性（未选择控件）"));
    QVERIFY(panel.nameEdit()->text().isEmpty());
    QCOMPARE(panel.attributeTree()->topLevelItemCount(), 0);
    QVERIFY(!panel.textEdit()->isEnabled());
}

void TestDuilibPanel::boxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("attributes");
    // A text of blanks counts as empty and removes the attribute, so no text="   " remains.
    QTest::newRow("blanks remove text") << "text"
                                        << "   " << QStringList {"name=b"};
    QTest::newRow("empty removes text") << "text"
                                        << "" << QStringList {"name=b"};
    // Blanks are ignored only when deciding whether the text is empty. What is stored keeps them,
    // so " Hello " is not trimmed.
    QTest::newRow("kept as typed") << "text"
                                   << " Hello " << QStringList {"name=b", "text= Hello "};
    QTest::newRow("name") << "name"
                          << "ok" << QStringList {"name=ok", "text=Hi"};
    // Typed "pos" and "size" are attributes only: the item neither moves nor resizes.
    QTest::newRow("pos") << "pos"
                         << "10,10" << QStringList {"name=b", "pos=10,10", "text=Hi"};
    QTest::newRow("size") << "size"
                          << "50,60" << QStringList {"name=b", "size=50,60", "text=Hi"};
}

void TestDuilibPanel::boxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, attributes);
    PanelFixture fixture;
    QVERIFY(fixture.load());
    // Created after the load, so it counts signals of the edit alone.
    QSignalSpy modified(&fixture.canvas, &DuilibDesignCanvas::fileModified);
    const QMap<QString, QLineEdit *> boxes {{"name", fixture.panel.nameEdit()},
                                            {"text", fixture.panel.textEdit()},
                                            {"pos", fixture.panel.posEdit()},
                                            {"size", fixture.panel.sizeEdit()}};
    // Taken before typing and compared afterwards, so a "pos" or "size" edit that reached the
    // item's geometry would be noticed.
    const QRectF geometry(fixture.b->pos(), fixture.b->size());
    typeInto(boxes.value(box), typed);
    // The control and the tree are held to the same list: a box edit has to write the attribute
    // and also bring the rows up to date.
    QCOMPARE(attributeDump(fixture.b), attributes);
    QCOMPARE(QRectF(fixture.b->pos(), fixture.b->size()), geometry);
    QCOMPARE(treeRows(fixture.panel.attributeTree()), attributes);
    // A panel edit is a change of the design.
    QVERIFY(fixture.canvas.isModified());
    // Typing "10,10" is five key presses but gives one signal, so the edit counts once and not per
    // character.
    QCOMPARE(modified.count(), 1);
}

void TestDuilibPanel::focusPassingThroughKeepsAttribute()
{
    PanelFixture fixture;
    // A single blank is the telling value: typed into the box it would remove the attribute, so
    // merely leaving the box must not be handled as an edit.
    QVERIFY(fixture.load(QStringLiteral("text=\" \"")));
    fixture.panel.show();
    // Focus changes are delivered to an active window only; without this wait the hasFocus checks
    // could time out.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.panel));
    QCOMPARE(fixture.panel.textEdit()->text(), QStringLiteral(" "));
    // The focus passes through the text box on its way to the name box.
    fixture.panel.textEdit()->setFocus();
    QTRY_VERIFY(fixture.panel.textEdit()->hasFocus());
    fixture.panel.nameEdit()->setFocus();
    QTRY_VERIFY(fixture.panel.nameEdit()->hasFocus());
    typeInto(fixture.panel.nameEdit(), QStringLiteral("okbtn"));
    // The blank text is still there although the box lost the focus, which makes a line edit
    // report finished editing just as Return does.
    QCOMPARE(attributeDump(fixture.b), (QStringList {"name=okbtn", "text= "}));
}

void TestDuilibPanel::attributeCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QStringList>("rows"); // once the events have run
    QTest::addColumn<bool>("modified");
    QTest::newRow("blank name cell changes nothing")
        << 0 << "  " << QStringList {"name=b", "text=Hi"} << QStringList {"name=b", "text=Hi"}
        << false;
    // The two lists differ here: the control loses "text" at once, while its row stays in the tree
    // with the blank value.
    QTest::newRow("blank value cell removes")
        << 1 << " " << QStringList {"name=b"} << QStringList {"name=b", "text= "} << true;
    QTest::newRow("value cell as typed") << 1 << " 你好" << QStringList {"name=b", "text= 你好"}
                                         << QStringList {"name=b", "text= 你好"} << true;
    // An XML attribute name cannot contain a blank, so the rename is refused, the design stays
    // unmodified and the row gets its old name back.
    QTest::newRow("name the file cannot hold") << 0 << "a b" << QStringList {"name=b", "text=Hi"}
                                               << QStringList {"name=b", "text=Hi"} << false;
}

void TestDuilibPanel::attributeCells()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, attributes);
    QFETCH(QStringList, rows);
    QFETCH(bool, modified);
    PanelFixture fixture;
    QVERIFY(fixture.load());
    QTreeWidget *tree = fixture.panel.attributeTree();
    // Setting the text of an item raises the same change signal as an edit in the cell, so no
    // editor has to be opened.
    row(tree, QStringLiteral("text"))->setText(column, typed);
    QCOMPARE(attributeDump(fixture.b), attributes);
    QCOMPARE(fixture.canvas.isModified(), modified);
    // The control is checked before any event runs, the rows afterwards: the write is immediate,
    // but the tree may correct its rows from the event loop.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(treeRows(tree), rows);
}

void TestDuilibPanel::renameMovesValue()
{
    PanelFixture fixture;
    QVERIFY(fixture.load(QStringLiteral("text=\"Hi\" tooltip=\"old\"")));
    QTreeWidget *tree = fixture.panel.attributeTree();
    // The blanks around the new name are trimmed, and "Hi" moves from "text" to "caption".
    row(tree, QStringLiteral("text"))->setText(0, QStringLiteral(" caption "));
    QCOMPARE(attributeDump(fixture.b), (QStringList {"caption=Hi", "name=b", "tooltip=old"}));
    QVERIFY(fixture.canvas.isModified());
    // The tree follows later than the control, so this waits. The row is then looked up again
    // below, because an item found earlier may no longer exist.
    QTRY_COMPARE(treeRows(tree), (QStringList {"caption=Hi", "name=b", "tooltip=old"}));

    // Onto a name in use: the moved value replaces it.
    row(tree, QStringLiteral("caption"))->setText(0, QStringLiteral("tooltip"));
    QCOMPARE(attributeDump(fixture.b), (QStringList {"name=b", "tooltip=Hi"}));
    QTRY_COMPARE(treeRows(tree), (QStringList {"name=b", "tooltip=Hi"}));
}

void TestDuilibPanel::deletedControlEmptiesPanel()
{
    PanelFixture fixture;
    QVERIFY(fixture.load());
    fixture.canvas.deleteComponent(fixture.b);
    QVERIFY(!fixture.panel.component());
    QCOMPARE(fixture.panel.titleLabel()->text(), QStringLiteral("DUILib 属性（未选择控件）"));
    // A later box edit finds no control to write to.
    fixture.panel.nameEdit()->setEnabled(true);
    typeInto(fixture.panel.nameEdit(), QStringLiteral("x"));

    // A new load destroys the shown control the same way.
    QVERIFY(fixture.load());
    // This replaces the design without calling setComponent, so the panel has to notice by itself
    // that its control is gone.
    QVERIFY(loadXml(fixture.canvas, fixture.dir, QStringLiteral("<Window size=\"300,200\"/>")));
    QVERIFY(!fixture.panel.component());
}

// Generates a main that runs the slots in their declared order. The include after it brings in the
// meta-object code, needed because the Q_OBJECT class is declared in this .cpp file and not in a
// header.
QTEST_MAIN(TestDuilibPanel)
#include "tst_duilibpanel.moc"
