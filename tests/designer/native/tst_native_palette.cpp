// The native designer's palette: its catalogue, the untrimmed search, the drag data of an
// entry, the icons and the signals.

#include "palettesearch.h"
#include "zqwintoolbox.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using ZQTest::shownTreeEntries;
using ZQTest::treeEntry;

namespace {

// The two category captions are shared because categories are looked up by caption, through
// categoryItem() and treeEntry(). everyEntry() and the search rows spell the same captions out, so
// a renamed category has to change there as well.
const QString basic = QStringLiteral("基础组件");
const QString data = QStringLiteral("数据与容器");

// Goes through the search edit itself, so the palette has to react to the text change on its own;
// no filter method is called here. The wait comes after the text is set, because that change is
// what can start the clear button's fade.
void setQuery(ZQWinToolBox &palette, const QString &text)
{
    palette.searchEdit()->setText(text);
    ZQTest::waitForClearButtonFade(palette.searchEdit());
}

// The unfiltered tree as "category/entry" paths: seven entries under the first category and three
// under the second, with each category listed before its own entries. Lists are compared element
// by element, so the order in the tree counts too.
QStringList everyEntry()
{
    return {"基础组件",        "基础组件/按钮",     "基础组件/标签",     "基础组件/图片框",
            "基础组件/文本框", "基础组件/复选框",   "基础组件/单选框",   "基础组件/多行文本框",
            "数据与容器",      "数据与容器/下拉框", "数据与容器/分组框", "数据与容器/表格"};
}

} // namespace

// Every test function builds its own palette on the stack, so no query, collapsed category or
// selection carries over, and the tests can run singly. Qt Test feeds a slot from the slot of the
// same name ending in _data, once per row.
class TestNativePalette : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void search_data();
    void search();
    void clearingKeepsTheExpansion();
    void dragData_data();
    void dragData();
    void icons_data();
    void icons();
    // The trailing underscore is needed because Qt's headers define signals as a macro.
    void signals_();
};

void TestNativePalette::catalogue()
{
    ZQWinToolBox palette;
    QTreeWidget *tree = palette.tree();
    QCOMPARE(shownTreeEntries(tree), everyEntry());
    for (const QString &name : {basic, data}) {
        QTreeWidgetItem *category = palette.categoryItem(name);
        QVERIFY(category->isExpanded());
        QVERIFY(category->font(0).bold());
        QVERIFY(!(category->flags() & Qt::ItemIsDragEnabled));
        // kindOf() gives a value that may be empty, which keeps "no component" apart from any real
        // kind. A category has to give the empty one, since it can be neither dragged nor placed.
        QVERIFY(!palette.kindOf(category));
    }
    QTreeWidgetItem *picture = treeEntry(tree, basic, QStringLiteral("图片框"));
    QCOMPARE(picture->toolTip(0), QStringLiteral("显示 PNG/JPEG/BMP 等，支持缩放与平铺"));
    QCOMPARE(*palette.kindOf(picture), ZQWinControlType::PictureBox);
    QCOMPARE(*palette.kindOf(treeEntry(tree, data, QStringLiteral("下拉框"))),
             ZQWinControlType::ComboBox);
    QCOMPARE(tree->iconSize(), QSize(20, 20));
    // The view's own drag switch stays off although entries do have drag data; dragData() gets
    // that data through mimeDataForItem() instead.
    QVERIFY(!tree->dragEnabled());
    QCOMPARE(palette.searchEdit()->placeholderText(), QStringLiteral("搜索自绘组件..."));
}

void TestNativePalette::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("按钮") << "按钮" << QStringList {"基础组件", "基础组件/按钮"};
    // The query is used untrimmed: no caption contains a blank followed by 按钮, so the categories
    // vanish along with the entries.
    QTest::newRow("a blank in front matches nothing") << " 按钮" << QStringList();
    // Five hits in the first category and two in the second make seven; the expected list has nine
    // lines because a category stays shown while one of its entries matches.
    QTest::newRow("框: seven entries")
        << "框" << QStringList {"基础组件",        "基础组件/图片框",   "基础组件/文本框",
                                "基础组件/复选框", "基础组件/单选框",   "基础组件/多行文本框",
                                "数据与容器",      "数据与容器/下拉框", "数据与容器/分组框"};
    QTest::newRow("only the second category")
        << "表" << QStringList {"数据与容器", "数据与容器/表格"};
    // No caption in everyEntry() contains this word, so a hit could only come from text other than
    // the captions.
    QTest::newRow("tool tips are not searched") << "渐变" << QStringList();
}

void TestNativePalette::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    ZQWinToolBox palette;
    setQuery(palette, query);
    QCOMPARE(shownTreeEntries(palette.tree()), shown);
}

void TestNativePalette::clearingKeepsTheExpansion()
{
    ZQWinToolBox palette;
    palette.categoryItem(data)->setExpanded(false);
    setQuery(palette, QStringLiteral("下拉"));
    // The entry is listed although its category is collapsed, as the next check shows. The helper
    // therefore reports what the filter leaves, not what is unfolded.
    QCOMPARE(shownTreeEntries(palette.tree()), (QStringList {"数据与容器", "数据与容器/下拉框"}));
    QVERIFY(!palette.categoryItem(data)->isExpanded());
    setQuery(palette, QString());
    QCOMPARE(shownTreeEntries(palette.tree()), everyEntry());
    // The category collapsed before the search is still collapsed after it, and the untouched one
    // is still open, so neither filtering nor clearing may expand or collapse anything.
    QVERIFY(!palette.categoryItem(data)->isExpanded());
    QVERIFY(palette.categoryItem(basic)->isExpanded());
}

void TestNativePalette::dragData_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("text");
    // The kind travels as decimal text of the enum value. The picture box, with "10", shows that
    // it is text of any length and not a single digit or byte.
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("表格") << data << "表格" << QByteArray("9") << "表格";
    QTest::newRow("按钮") << basic << "按钮" << QByteArray("1") << "按钮";
    QTest::newRow("图片框") << basic << "图片框" << QByteArray("10") << "图片框";
}

void TestNativePalette::dragData()
{
    QFETCH(QString, category);
    QFETCH(QString, text);
    QFETCH(QByteArray, kind);
    QFETCH(QString, name);
    ZQWinToolBox palette;
    ZQWinDraggableTree *tree = palette.tree();
    // The caller owns the returned object, so each call is wrapped in a unique_ptr, including
    // those expected to give null.
    std::unique_ptr<QMimeData> mime(tree->mimeDataForItem(treeEntry(tree, category, text)));
    QVERIFY(mime);
    QCOMPARE(mime->data(QStringLiteral("application/x-zqwin-component")), kind);
    QCOMPARE(mime->data(QStringLiteral("application/x-zqwin-component-name")), name.toUtf8());
    QCOMPARE(mime->text(), name);
    // Categories, strangers and nothing carry no drag.
    QVERIFY(!std::unique_ptr<QMimeData>(tree->mimeDataForItem(palette.categoryItem(category))));
    // This item was never put into the palette's tree, so it stands for an item without a
    // component kind.
    QTreeWidgetItem stranger;
    QVERIFY(!std::unique_ptr<QMimeData>(tree->mimeDataForItem(&stranger)));
    QVERIFY(!std::unique_ptr<QMimeData>(tree->mimeDataForItem(nullptr)));
}

void TestNativePalette::icons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("picture box: the plain grey square")
        << 10 << QPoint(10, 10) << QColor(60, 60, 60);
    // Alpha 0 in the colour column tells icons() to compare the transparency alone.
    QTest::newRow("picture box: transparent around it") << 10 << QPoint(0, 0) << QColor(0, 0, 0, 0);
    QTest::newRow("button: the blue plate beside its letter")
        << 1 << QPoint(3, 10) << QColor(0, 122, 204);
    QTest::newRow("text box: its field") << 3 << QPoint(13, 10) << QColor(51, 51, 55);
    QTest::newRow("table: a cell") << 9 << QPoint(11, 12) << QColor(45, 45, 48);
}

void TestNativePalette::icons()
{
    QFETCH(int, kind);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QImage icon
        = ZQWinToolBox::componentIcon(ZQWinControlType(kind)).pixmap(20, 20).toImage();
    // The probed points are pixel positions in a 20 by 20 image. In a larger pixmap the same point
    // would hit another part of the drawing, so the size is checked first.
    QCOMPARE(icon.size(), QSize(20, 20));
    QColor actual = icon.pixelColor(at);
    if (colour.alpha() == 0)
        QCOMPARE(actual.alpha(), 0);
    else
        QCOMPARE(actual, colour);

    // The palette's entry carries the same icon.
    ZQWinToolBox palette;
    // Only the two picture box rows reach this part. The extra check at (10, 10) matters for the
    // corner row, where a completely empty icon would also have alpha 0.
    if (kind == 10) {
        const QImage entryIcon = treeEntry(palette.tree(), basic, QStringLiteral("图片框"))
                                     ->icon(0)
                                     .pixmap(20, 20)
                                     .toImage();
        QCOMPARE(entryIcon.pixelColor(at).alpha(), icon.pixelColor(at).alpha());
        QCOMPARE(entryIcon.pixelColor(10, 10), QColor(60, 60, 60));
    }
}

void TestNativePalette::signals_()
{
    ZQWinToolBox palette;
    QSignalSpy selected(&palette, &ZQWinToolBox::componentSelected);
    QSignalSpy doubleClicked(&palette, &ZQWinToolBox::componentDoubleClicked);
    QTreeWidget *tree = palette.tree();
    // The tree's signals are emitted directly, which tests the palette's handlers without mouse
    // events or a shown window.
    emit tree->itemClicked(palette.categoryItem(basic), 0);
    emit tree->itemDoubleClicked(palette.categoryItem(data), 0);
    QTreeWidgetItem stranger;
    emit tree->itemDoubleClicked(&stranger, 0);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(doubleClicked.count(), 0);
    emit tree->itemClicked(treeEntry(tree, basic, QStringLiteral("复选框")), 0);
    emit tree->itemDoubleClicked(treeEntry(tree, data, QStringLiteral("分组框")), 0);
    // A click and a double click were emitted once each, on different entries. One signal in each
    // spy shows that neither handler also fires the other's signal.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<ZQWinControlType>(), ZQWinControlType::CheckBox);
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).value<ZQWinControlType>(), ZQWinControlType::GroupBox);
}

QTEST_MAIN(TestNativePalette)
#include "tst_native_palette.moc"
