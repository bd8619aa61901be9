// The list view's and tree view's design-time data: the lenient readers of the two list
// texts, the compact writer, and the canvas's two edit operations with their dialogs filled and
// accepted (or cancelled) through the canvas's dialog runner.

#include "canvasfixture.h"
#include "listviewdata.h"
#include "listviewitemsdialog.h"
#include "treeviewitemsdialog.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using ZQDesigner::listViewHeadersToJson;
using ZQDesigner::parseListViewHeaders;
using ZQDesigner::parseListViewRows;

namespace {

// "title|width|alignment" per column, for compact comparisons.
QString describe(const QList<ListViewHeader> &headers)
{
    // An empty result therefore means no columns at all, while one column made wholly of defaults
    // still reads "|100|0". The expected texts of headers_data() rely on that difference.
    QStringList parts;
    for (const ListViewHeader &header : headers)
        parts
            << QStringLiteral("%1|%2|%3").arg(header.title).arg(header.width).arg(header.alignment);
    return parts.join(QLatin1Char(';'));
}

QJsonDocument json(const QString &text)
{
    // Parsed documents are compared so that key order and spacing in the text don't matter. A text
    // that fails to parse gives a null document, which differs from each of the arrays the tests
    // expect.
    return QJsonDocument::fromJson(text.toUtf8());
}

QTableWidget *table(QDialog &dialog, int index)
{
    // The tests take index 0 as the column table and index 1 as the row table, so they depend on
    // the order in which the dialog's child tables are found. value() gives a null pointer for an
    // index out of range.
    const QList<QTableWidget *> tables = dialog.findChildren<QTableWidget *>();
    return tables.value(index);
}

} // namespace

// The parser tests call the readers directly. The dialog tests replace the canvas's runDialog with
// a lambda that plays the user: it looks at the filled dialog, edits it, and returns the result
// code the canvas acts on.
class TestLegacyItemData : public QObject
{
    Q_OBJECT

private slots:
    void headers_data();
    void headers();
    void rows_data();
    void rows();
    void headersWrittenWithoutOlderKey();
    void listDialogEditsBothTexts();
    void unchangedEmptyListWritesEmptyArrayOnce_data();
    void unchangedEmptyListWritesEmptyArrayOnce();
    void cancelledDialogsChangeNothing();
    void treeReadAndWritten();
    void treeWithoutItemsStoresEmptyArray();
};

// What can't be read falls back field by field: an empty title, width 100, alignment 0. A bad
// field doesn't discard its column.
void TestLegacyItemData::headers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("older align key")
        << QStringLiteral(R"([{"title":"名称","width":120,"align":1}])")
        << QStringLiteral("名称|120|1");
    // The older key counts where the newer one is absent: with 2 and 1 both given, the column gets
    // 2.
    QTest::newRow("alignment wins over align")
        << QStringLiteral(R"([{"title":"a","alignment":2,"align":1}])")
        << QStringLiteral("a|100|2");
    // 80.5 is neither rounded nor cut to 80; a width that isn't a whole number gives the default
    // of 100.
    QTest::newRow("fractional width")
        << QStringLiteral(R"([{"title":"a","width":80.5}])") << QStringLiteral("a|100|0");
    // Nothing is converted between types: the number 5 gives an empty title, and the strings "80"
    // and "1" give the defaults 100 and 0.
    QTest::newRow("wrong types") << QStringLiteral(R"([{"title":5,"width":"80","alignment":"1"}])")
                                 << QStringLiteral("|100|0");
    // The 7 still takes up a place, so "b" stays the second column instead of moving to the first.
    QTest::newRow("non-object element is a column")
        << QStringLiteral(R"([7,{"title":"b","width":50}])") << QStringLiteral("|100|0;b|50|0");
    QTest::newRow("not an array") << QStringLiteral(R"({"title":"a"})") << QString();
    QTest::newRow("not json") << QStringLiteral("[{") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestLegacyItemData::headers()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(parseListViewHeaders(text)), expected);
}

// Bad parts are replaced by empty ones rather than skipped, so the rows and cells after them keep
// their positions: "x" becomes a row without cells, and 3 and null become empty cells behind "a".
void TestLegacyItemData::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("rows") << QStringLiteral(R"([["a","b"],["c"]])")
                          << QList<QStringList> {{"a", "b"}, {"c"}};
    QTest::newRow("non-array row and non-string cell")
        << QStringLiteral(R"(["x",["a",3,null]])") << QList<QStringList> {{}, {"a", "", ""}};
    QTest::newRow("invalid") << QStringLiteral("nonsense") << QList<QStringList> {};
}

void TestLegacyItemData::rows()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, expected);
    QCOMPARE(parseListViewRows(text), expected);
}

// A read followed by a write moves the value 1 from "align" to "alignment". Since the whole object
// is compared, writing both keys would fail too. The title holds no space, so a space in the text
// could only come from formatting.
void TestLegacyItemData::headersWrittenWithoutOlderKey()
{
    const QString written = listViewHeadersToJson(
        parseListViewHeaders(QStringLiteral(R"([{"title":"名称","width":120,"align":1}])")));
    QCOMPARE(json(written),
             json(QStringLiteral(R"([{"title":"名称","width":120,"alignment":1}])")));
    QVERIFY(!written.contains(QLatin1Char(' ')));
}

void TestLegacyItemData::listDialogEditsBothTexts()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *list = ZQTest::addAt(*canvas, ZQ::ListView, QPointF(40, 80));
    list->setProperty(QStringLiteral("listViewHeaders"),
                      QStringLiteral(R"([{"title":"名称","width":120,"align":1}])"));
    list->setProperty(QStringLiteral("listViewItems"), QStringLiteral(R"([["甲","多余"]])"));
    // Cleared after the setup, whose own property changes might have set it, so that the check at
    // the end speaks for the dialog alone.
    canvas->setModified(false);

    QString seenTitle;
    int seenAlignment = -1;
    // The locals are captured by reference and read after editListViewItems() returns, which works
    // because the dialog runner is called within it.
    canvas->runDialog = [&](QDialog &dialog) {
        seenTitle = dialog.windowTitle();
        QTableWidget *headers = table(dialog, 0);
        QTableWidget *items = table(dialog, 1);
        // The alignment cell holds a combo box instead of a table item. Its index is the stored
        // number, so the older key's 1 must show as index 1.
        auto *alignment = qobject_cast<QComboBox *>(headers->cellWidget(0, 2));
        seenAlignment = alignment->currentIndex();
        headers->item(0, 1)->setText(QStringLiteral("10")); // below 20: comes back as 100
        items->item(0, 0)->setText(QStringLiteral("乙"));
        return int(QDialog::Accepted);
    };
    canvas->editListViewItems(list);

    QCOMPARE(seenTitle, QStringLiteral("设置列表视图项目"));
    QCOMPARE(seenAlignment, 1);
    QCOMPARE(json(list->getProperty(QStringLiteral("listViewHeaders")).toString()),
             json(QStringLiteral(R"([{"title":"名称","width":100,"alignment":1}])")));
    // One column: the extra cell of the stored row is dropped.
    QCOMPARE(list->getProperty(QStringLiteral("listViewItems")).toString(),
             QStringLiteral(R"([["乙"]])"));
    QVERIFY(canvas->isModified());
}

void TestLegacyItemData::unchangedEmptyListWritesEmptyArrayOnce_data()
{
    QTest::addColumn<QString>("oldRows");
    QTest::addColumn<int>("rowWrites");
    QTest::newRow("empty") << QString() << 1;
    // Text that can't be parsed shows as an empty list and is replaced by "[]" on accept, just
    // like an empty text. With "[]" already stored there is nothing to write.
    QTest::newRow("invalid") << QStringLiteral("[oops") << 1;
    QTest::newRow("already []") << QStringLiteral("[]") << 0;
}

void TestLegacyItemData::unchangedEmptyListWritesEmptyArrayOnce()
{
    QFETCH(QString, oldRows);
    QFETCH(int, rowWrites);
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *list = ZQTest::addAt(*canvas, ZQ::ListView, QPointF(40, 80));
    list->setProperty(QStringLiteral("listViewHeaders"), QStringLiteral("[]"));
    list->setProperty(QStringLiteral("listViewItems"), oldRows);
    canvas->setModified(false);

    int writes = 0;
    // Connected after the setup, so the two setProperty() calls above aren't counted. Other keys
    // are let through uncounted, since accepting may touch the columns as well.
    connect(list, &ComponentWidget::propertyChanged, this, [&](const QString &key) {
        if (key == QLatin1String("listViewItems"))
            ++writes;
    });
    // A start value no table can have: if the dialog never ran, the comparison with 0 would fail.
    int rowsShown = -1;
    canvas->runDialog = [&](QDialog &dialog) {
        rowsShown = table(dialog, 1)->rowCount();
        return int(QDialog::Accepted);
    };
    canvas->editListViewItems(list);
    QCOMPARE(rowsShown, 0);
    QCOMPARE(writes, rowWrites);
    QCOMPARE(list->getProperty(QStringLiteral("listViewItems")).toString(), QStringLiteral("[]"));
    // Accepting marks the design modified even in the data row where the items text is not
    // written.
    QVERIFY(canvas->isModified());
}

void TestLegacyItemData::cancelledDialogsChangeNothing()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *list = ZQTest::addAt(*canvas, ZQ::ListView, QPointF(40, 80));
    ComponentWidget *tree = ZQTest::addAt(*canvas, ZQ::TreeView, QPointF(300, 80));
    // Whole copies of both bags, so a change to a key other than the item texts would be noticed
    // too.
    const QMap<QString, QVariant> listBefore = list->properties();
    const QMap<QString, QVariant> treeBefore = tree->properties();
    canvas->setModified(false);
    // One runner serves both dialogs. The list dialog is not expected to have a tree widget, hence
    // the null test before clear().
    canvas->runDialog = [](QDialog &dialog) {
        // Edits made before a cancel must not leak out.
        if (auto *tw = dialog.findChild<QTreeWidget *>())
            tw->clear();
        return int(QDialog::Rejected);
    };
    canvas->editListViewItems(list);
    canvas->editTreeViewItems(tree);
    QCOMPARE(list->properties(), listBefore);
    QCOMPARE(tree->properties(), treeBefore);
    QVERIFY(!canvas->isModified());
}

// A top-level element that isn't an object is dropped, while a node with an empty text is kept and
// shown as "新节点". That substitute is then stored as the node's real text on accept.
void TestLegacyItemData::treeReadAndWritten()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *tree = ZQTest::addAt(*canvas, ZQ::TreeView, QPointF(40, 80));
    tree->setProperty(QStringLiteral("treeViewItems"),
                      QStringLiteral(R"(["loose",{"text":"根","children":[{"text":""}]}])"));
    canvas->setModified(false);

    QStringList shown;
    QString title;
    canvas->runDialog = [&](QDialog &dialog) {
        title = dialog.windowTitle();
        auto *tw = dialog.findChild<QTreeWidget *>();
        // Two levels are enough for the data used. The indent makes the depth part of the
        // comparison, so a child that surfaced at the top level would fail.
        for (int i = 0; i < tw->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = tw->topLevelItem(i);
            shown << item->text(0);
            for (int j = 0; j < item->childCount(); ++j)
                shown << QStringLiteral("  ") + item->child(j)->text(0);
        }
        // Renamed after the listing, so the list holds what was loaded and the stored text holds
        // the edit.
        tw->topLevelItem(0)->setText(0, QStringLiteral("新根"));
        return int(QDialog::Accepted);
    };
    canvas->editTreeViewItems(tree);
    QCOMPARE(title, QStringLiteral("设置树形视图项目"));
    QCOMPARE(shown, (QStringList {QStringLiteral("根"), QStringLiteral("  新节点")}));
    QCOMPARE(json(tree->getProperty(QStringLiteral("treeViewItems")).toString()),
             json(QStringLiteral(R"([{"text":"新根","children":[{"text":"新节点"}]}])")));
    QVERIFY(canvas->isModified());
}

void TestLegacyItemData::treeWithoutItemsStoresEmptyArray()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *tree = ZQTest::addAt(*canvas, ZQ::TreeView, QPointF(40, 80));
    // Here the key is missing altogether, which is a different case from an empty text: the dialog
    // must still open with no nodes, and accepting must create the key.
    tree->removeProperties({QStringLiteral("treeViewItems")});
    canvas->setModified(false);
    int nodes = -1;
    canvas->runDialog = [&](QDialog &dialog) {
        nodes = dialog.findChild<QTreeWidget *>()->topLevelItemCount();
        return int(QDialog::Accepted);
    };
    canvas->editTreeViewItems(tree);
    QCOMPARE(nodes, 0);
    QCOMPARE(tree->getProperty(QStringLiteral("treeViewItems")).toString(), QStringLiteral("[]"));
    QVERIFY(canvas->isModified());
}

QTEST_MAIN(TestLegacyItemData)
#include "tst_legacy_itemdata.moc"
