// The Direct2D palette: its catalogue, the search, clicks and double-clicks on its rows, the
// data of its drag, and what the canvas makes of that data.

#include "d2ddesigncanvas.h"
#include "d2dtoolbox.h"
#include "palettesearch.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Finds a row by its exact text at whatever depth, categories included, and gives the first hit or
// null. A part of a name finds nothing: "框" alone matches no row here. Where two rows had the same
// text the second could not be reached.
QTreeWidgetItem *row(const QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found
        = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks the middle of a row through the tree's viewport, since that is the widget that receives
// the mouse events of an item view.
void click(QTreeWidget *tree, QTreeWidgetItem *item, bool twice = false)
{
    // visualItemRect answers in viewport coordinates, so the centre can go to QTest without
    // mapping. The row has to be on show: inside a folded category there is no rectangle to aim
    // at.
    const QPoint at = tree->visualItemRect(item).center();
    // The pointer's order: a click, then the second press arrives as a double-click. QTest's
    // double-click on a widget sends only the latter.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice)
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// What an unfiltered palette shows, in tree order: a category stands alone, its entries follow as
// category/entry. Three categories and ten entries make thirteen strings. catalogue() checks a new
// palette against it, and search() the palette after the search text is cleared, so a new control
// type has to be added here at its place in the tree.
const QStringList allRows
    = {"容器",        "容器/窗口",     "容器/分组框", "输入",        "输入/按钮",
       "输入/文本框", "输入/文本区域", "输入/复选框", "输入/单选框", "输入/下拉框",
       "显示",        "显示/标签",     "显示/图片框"};

} // namespace

class TestD2DPalette : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void catalogue();
    void search_data();
    void search();
    void clicksOnRows();
    void shortMoveSelectsWithoutDrag();
    void typeIcons_data();
    void typeIcons();
    void dragData_data();
    void dragData();
    void dropOnCanvas_data();
    void dropOnCanvas();

private:
    // Lives for one test function or one data row: init() makes it, cleanup() deletes it.
    D2DToolBox *m_box = nullptr;
};

// Qt Test calls this before each test function and again before each data row, so selection,
// folded categories and search text never pass from one to the next.
void TestD2DPalette::init()
{
    m_box = new D2DToolBox;
    // Tall enough matters here: a row scrolled out of view would still have a rectangle, but a
    // click at its centre would miss the viewport.
    m_box->resize(240, 500);
    m_box->show();
    // The clicks depend on rows that are laid out, so the test goes on after the window has really
    // been shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_box));
}

// The palette has no parent, so nothing else would delete it.
void TestD2DPalette::cleanup()
{
    delete m_box;
    m_box = nullptr;
}

// Pins down the texts, types, tooltips and order of the palette, and then the answers of
// typeForItem() for what is no entry: categories, null and an item from elsewhere.
void TestD2DPalette::catalogue()
{
    const QTreeWidget *tree = m_box->componentTree();
    QCOMPARE(ZQTest::shownTreeEntries(tree), allRows);
    QCOMPARE(m_box->searchEdit()->placeholderText(), QStringLiteral("搜索D2D组件..."));
    // Nothing is preselected, so a new palette answers None until a row is clicked.
    QCOMPARE(m_box->selectedType(), D2DControlType::None);
    const struct
    {
        const char16_t *entry;
        D2DControlType type;
        const char16_t *toolTip;
    } entries[] = {
        {u"窗口", D2DControlType::Window, u"主窗口（带自定义标题栏）"},
        {u"分组框", D2DControlType::GroupBox, u"组件分组容器"},
        {u"按钮", D2DControlType::Button, u"可点击的按钮"},
        {u"文本框", D2DControlType::TextBox, u"单行文本输入框"},
        {u"文本区域", D2DControlType::TextArea, u"多行文本输入框"},
        {u"复选框", D2DControlType::CheckBox, u"勾选选项"},
        {u"单选框", D2DControlType::RadioButton, u"单选选项"},
        {u"下拉框", D2DControlType::ComboBox, u"下拉选择列表"},
        {u"标签", D2DControlType::Label, u"文本显示标签"},
        {u"图片框", D2DControlType::PictureBox, u"显示图片"},
    };
    // Looking the rows up by text works because no category shares its name with an entry.
    for (const auto &entry : entries) {
        QTreeWidgetItem *item = row(tree, QString::fromUtf16(entry.entry));
        QVERIFY(item);
        QCOMPARE(m_box->typeForItem(item), entry.type);
        QCOMPARE(item->toolTip(0), QString::fromUtf16(entry.toolTip));
    }
    // Top-level rows are the categories. They start unfolded, which the clicks of the other tests
    // rely on, and have no control type of their own.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QVERIFY(tree->topLevelItem(i)->isExpanded());
        QVERIFY(tree->topLevelItem(i)->font(0).bold());
        QCOMPARE(m_box->typeForItem(tree->topLevelItem(i)), D2DControlType::None);
    }
    QCOMPARE(m_box->typeForItem(nullptr), D2DControlType::None);
    // Same text as a real entry, but not an item of this tree. None as the answer shows that the
    // type is not worked out from the text alone.
    QTreeWidgetItem stranger({QStringLiteral("按钮")});
    QCOMPARE(m_box->typeForItem(&stranger), D2DControlType::None);
}

// The expected rows include the category of each entry that matches, in the order of allRows. For
// "框" six entries match and bring in all three categories, nine rows in all, while 窗口, 按钮, 文本区域
// and 标签 drop out.
void TestD2DPalette::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("框") << "框" << QStringList {"容器",        "容器/分组框", "输入",
                                                "输入/文本框", "输入/复选框", "输入/单选框",
                                                "输入/下拉框", "显示",        "显示/图片框"};
    QTest::newRow("one entry") << "按" << QStringList {"输入", "输入/按钮"};
    QTest::newRow("matches nothing") << "无此组件" << QStringList();
    // Tooltips do not count either: that of 图片框 contains 显示, and the row is hidden all the same.
    QTest::newRow("a category name is no entry") << "显示" << QStringList();
}

// Filters, then clears the filter in the same palette, so a row that stays hidden after the search
// ends fails the second comparison.
void TestD2DPalette::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    // Typed as an input method would commit it: QTest's key clicks know no Chinese keys.
    m_box->searchEdit()->setText(text);
    ZQTest::waitForClearButtonFade(m_box->searchEdit());
    QCOMPARE(ZQTest::shownTreeEntries(m_box->componentTree()), rows);
    m_box->searchEdit()->clear();
    ZQTest::waitForClearButtonFade(m_box->searchEdit());
    QCOMPARE(ZQTest::shownTreeEntries(m_box->componentTree()), allRows);
}

// The spies count over the whole test, so each number below includes the clicks before it.
void TestD2DPalette::clicksOnRows()
{
    QTreeWidget *tree = m_box->componentTree();
    QSignalSpy selected(m_box, &D2DToolBox::componentSelected);
    QSignalSpy doubleClicked(m_box, &D2DToolBox::componentDoubleClicked);

    click(tree, row(tree, QStringLiteral("按钮")));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<D2DControlType>(), D2DControlType::Button);
    QCOMPARE(m_box->selectedType(), D2DControlType::Button);

    // A category is clicked without a signal, and the type selected before stays selected.
    click(tree, row(tree, QStringLiteral("输入")));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(m_box->selectedType(), D2DControlType::Button);

    // A double-click on a category folds it, as trees do, and asks for nothing.
    click(tree, row(tree, QStringLiteral("显示")), true);
    QCOMPARE(doubleClicked.count(), 0);

    // This entry lies under 输入 and not under 显示, which the double-click above has just folded, so
    // its row can still be hit.
    click(tree, row(tree, QStringLiteral("下拉框")), true);
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).value<D2DControlType>(), D2DControlType::ComboBox);
    // The double-click's first click selected it; the double-click itself changes nothing.
    QCOMPARE(m_box->selectedType(), D2DControlType::ComboBox);
    // One for 按钮 and one for 下拉框. The clicks on the two categories added none.
    QCOMPARE(selected.count(), 2);
}

// Presses, moves by one pixel and releases, which has to end as a plain click on the row.
void TestD2DPalette::shortMoveSelectsWithoutDrag()
{
    QTreeWidget *tree = m_box->componentTree();
    QTreeWidgetItem *item = row(tree, QStringLiteral("标签"));
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Below the start-drag distance: a drag would block here in its own event loop.
    const QPoint near = at + QPoint(1, 0);
    // Built by hand to carry the held button: a move reports no button of its own, but the left
    // one in the set of buttons that are down. Without that it would look like hovering and never
    // come near the drag code.
    QMouseEvent move(QEvent::MouseMove, near, tree->viewport()->mapToGlobal(near), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, near);
    QCOMPARE(tree->currentItem(), item);
    QVERIFY(item->isSelected());
    QCOMPARE(m_box->selectedType(), D2DControlType::Label);
}

// The kinds are plain numbers that typeIcons() casts to the enum, so renumbering the enum breaks
// these rows.
void TestD2DPalette::typeIcons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("window") << 0 << QColor(45, 45, 48);
    QTest::newRow("check box") << 4 << QColor(0, 120, 215);
    QTest::newRow("radio button") << 5 << QColor(0, 150, 200);
    QTest::newRow("picture box") << 9 << QColor(120, 120, 120);
    // A value without a colour of its own: it gets the same blue as the check box.
    QTest::newRow("no kind") << 10 << QColor(0, 120, 215);
}

void TestD2DPalette::typeIcons()
{
    QFETCH(int, kind);
    QFETCH(QColor, colour);

    const QImage image = D2DToolBox::createTypeIcon(D2DControlType(kind)).pixmap(16, 16).toImage();
    // The pixel positions below have a meaning only in an image of exactly this size.
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(image.pixelColor(8, 8), colour);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // outside the rounded square
    // Halfway down the right edge, where no rounding of a corner plays a part: the square itself
    // ends before the last column.
    QCOMPARE(image.pixelColor(15, 8).alpha(), 0);
}

// The name is given as raw bytes and again as text, so a change of the encoding in the drag data
// shows, which a comparison of two strings would hide.
void TestD2DPalette::dragData_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("nameBytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("button") << 1 << QByteArray("1") << QByteArray("\xe6\x8c\x89\xe9\x92\xae")
                            << "按钮";
    QTest::newRow("picture box") << 9 << QByteArray("9")
                                 << QByteArray("\xe5\x9b\xbe\xe7\x89\x87\xe6\xa1\x86") << "图片框";
    QTest::newRow("window") << 0 << QByteArray("0") << QByteArray("\xe7\xaa\x97\xe5\x8f\xa3")
                            << "窗口";
}

void TestD2DPalette::dragData()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, nameBytes);
    QFETCH(QString, text);

    // The caller owns the data that createD2DDragData() returns.
    QScopedPointer<QMimeData> data(createD2DDragData(D2DControlType(kind)));
    // The type travels as the decimal digits of its enum value, 9 as "9", so the order of the enum
    // is part of the drag format.
    QCOMPARE(data->data(QStringLiteral("application/x-d2d-component")), number);
    QCOMPARE(data->data(QStringLiteral("application/x-d2d-component-name")), nameBytes);
    QCOMPARE(data->text(), text);
}

// The window row expects an accepted drop that adds nothing.
void TestD2DPalette::dropOnCanvas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("added");

    QTest::newRow("button") << 1 << 1;
    QTest::newRow("group box") << 8 << 1;
    QTest::newRow("window") << 0 << 0;
}

void TestD2DPalette::dropOnCanvas()
{
    QFETCH(int, kind);
    QFETCH(int, added);

    D2DDesignCanvas canvas;
    canvas.resize(900, 700);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QScopedPointer<QMimeData> data(createD2DDragData(D2DControlType(kind)));
    // The event takes a viewport point. Going through mapFromScene makes the drop land on scene
    // point 300,250 wherever the view has placed its scene.
    const QPoint at = canvas.mapFromScene(QPointF(300, 250));
    // Neither event takes the data over, so one object serves both and is freed by its scoped
    // pointer.
    QDragEnterEvent enter(at, Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // A new canvas already holds one component, hence the 1: a dropped button makes two, a dropped
    // window leaves one.
    QCOMPARE(canvas.components().size(), 1 + added);
    if (added) {
        // New components go to the end of the list.
        D2DComponentWidget *comp = canvas.components().last();
        QCOMPARE(int(comp->controlType()), kind);
        QCOMPARE(comp->pos(), QPointF(300, 250));
        QVERIFY(!comp->isDesignSelected());
    }
}

QTEST_MAIN(TestD2DPalette)
#include "tst_d2dpalette.moc"
