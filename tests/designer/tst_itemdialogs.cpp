// The list-view and tree-view item dialogs: what goes in comes back, and the buttons' edits.

#include "listviewitemsdialog.h"
#include "treeviewitemsdialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Searches the dialog's whole widget tree for the exact label, so a renamed button makes the
// caller's QVERIFY fail. The result says only that the button was found, not that the click
// changed something; callers check the effect themselves.
bool click(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text) {
            b->click();
            return true;
        }
    }
    return false;
}

// The header table and the item table, in the dialog's order.
QTableWidget *headerTable(QWidget *dialog)
{
    // Relies on the order in which findChildren walks the dialog: another table placed ahead of
    // these two would shift both indexes. value() gives a null pointer instead of asserting when
    // there is no such table.
    return dialog->findChildren<QTableWidget *>().value(0);
}

QTableWidget *itemTable(QWidget *dialog)
{
    return dialog->findChildren<QTableWidget *>().value(1);
}

QStringList columnTitles(QTableWidget *table)
{
    QStringList titles;
    // Each column must own a header item, since horizontalHeaderItem returns null for a column
    // without one and the text is read unchecked.
    for (int i = 0; i < table->columnCount(); ++i)
        titles << table->horizontalHeaderItem(i)->text();
    return titles;
}

// Flattens the headers into one string so that a single QCOMPARE covers title, width, alignment
// and order. Two headers, the second untitled, give "A/100/0|/100/0".
QString describe(const QList<ListViewHeader> &headers)
{
    QStringList parts;
    for (const ListViewHeader &h : headers)
        parts << QStringLiteral("%1/%2/%3").arg(h.title).arg(h.width).arg(h.alignment);
    return parts.join(QLatin1Char('|'));
}

// The dialog's tree read back as a caller does: an array of itemToJson of the top level.
QString treeJson(TreeViewItemsDialog &dialog)
{
    // The pieces are joined as text and not parsed again, so the comparisons also pin key order
    // and spacing. An empty tree gives "[]".
    QStringList nodes;
    QTreeWidget *tree = dialog.treeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        nodes << TreeViewItemsDialog::itemToJson(tree->topLevelItem(i));
    return QLatin1Char('[') + nodes.join(QLatin1Char(',')) + QLatin1Char(']');
}

void fillTree(TreeViewItemsDialog &dialog, const char *json)
{
    // Malformed JSON yields an empty array and so adds no nodes.
    for (const QJsonValue &node : QJsonDocument::fromJson(json).array()) {
        // Only the top level is filtered here; what stands inside "children" is left to
        // itemFromJson. The tree takes ownership of each item added.
        if (node.isObject())
            dialog.treeWidget()->addTopLevelItem(
                TreeViewItemsDialog::itemFromJson(node.toObject()));
    }
}

} // namespace

// Each test builds its own dialog on the stack, so none depends on what another left behind. Qt
// Test pairs a slot with its _data slot by name and runs it once per row.
class TestItemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void headersRoundTrip_data();
    void headersRoundTrip();
    void noHeadersLeaveOneColumn();
    void clearedTitleShowsItsPosition();
    void itemsFitTheColumns();
    void addedColumnAndRows();
    void removingAHeaderKeepsCellsUnderTheirTitles();
    void removeWithNothingCurrent();
    void treeNodes_data();
    void treeNodes();
    void treeButtons();
};

void TestItemDialogs::headersRoundTrip_data()
{
    QTest::addColumn<QString>("width"); // as typed into the width cell
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("expected");
    // This row and the next pin the lower limit: 20 is kept, while 19 is replaced by the default
    // of 100, not raised to 20.
    QTest::newRow("20 stays") << QStringLiteral("20") << 2 << QStringLiteral("名称/20/2");
    QTest::newRow("19 reads as 100") << QStringLiteral("19") << 1 << QStringLiteral("名称/100/1");
    QTest::newRow("letters read as 100")
        << QStringLiteral("wide") << 0 << QStringLiteral("名称/100/0");
    QTest::newRow("empty reads as 100") << QString() << 0 << QStringLiteral("名称/100/0");
    QTest::newRow("alignment 5 leaves no choice, reads as 0")
        << QStringLiteral("250") << 5 << QStringLiteral("名称/250/0");
}

void TestItemDialogs::headersRoundTrip()
{
    QFETCH(QString, width);
    QFETCH(int, alignment);
    QFETCH(QString, expected);
    ListViewItemsDialog dialog;
    // The width of 80 is only a start value. No row expects it, so a result of 80 would show that
    // the typed text was ignored.
    dialog.setHeaders({{QStringLiteral("名称"), 80, alignment}});
    auto *chooser = qobject_cast<QComboBox *>(headerTable(&dialog)->cellWidget(0, 2));
    QVERIFY(chooser);
    // The chooser offers 0 to 2. An alignment of 5 selects nothing, index -1, which headers() then
    // has to report as 0.
    QCOMPARE(chooser->currentIndex(), alignment <= 2 ? alignment : -1);
    headerTable(&dialog)->item(0, 1)->setText(width);
    QCOMPARE(describe(dialog.headers()), expected);
}

void TestItemDialogs::noHeadersLeaveOneColumn()
{
    ListViewItemsDialog dialog;
    dialog.setHeaders({});
    // The item table keeps one column even without headers, titled by its position counted from 1,
    // so that rows can still be added.
    QCOMPARE(columnTitles(itemTable(&dialog)), QStringList {QStringLiteral("列1")});
    QVERIFY(click(&dialog, QStringLiteral("添加行")));
    QCOMPARE(dialog.items(), QList<QStringList> {QStringList {QString()}});
    QVERIFY(dialog.headers().isEmpty());
}

void TestItemDialogs::clearedTitleShowsItsPosition()
{
    ListViewItemsDialog dialog;
    dialog.setHeaders({{QStringLiteral("A"), 100, 0}, {QStringLiteral("B"), 100, 0}});
    // No button or setter follows: the edit of the cell alone has to retitle the item table's
    // column. Index 1 is shown as position 2.
    headerTable(&dialog)->item(1, 0)->setText(QString());
    QCOMPARE(columnTitles(itemTable(&dialog)),
             (QStringList {QStringLiteral("A"), QStringLiteral("列2")}));
    // The positional title is for display only; the stored title stays empty.
    QCOMPARE(describe(dialog.headers()), QStringLiteral("A/100/0|/100/0"));
}

void TestItemDialogs::itemsFitTheColumns()
{
    ListViewItemsDialog dialog;
    dialog.setHeaders({{QStringLiteral("A"), 100, 0},
                       {QStringLiteral("B"), 100, 0},
                       {QStringLiteral("C"), 100, 0}});
    // One row too long, one too short and one empty: against three columns the first loses "4" and
    // "5", and the others are filled up with empty cells.
    dialog.setItems({{"1", "2", "3", "4", "5"}, {"x"}, {}});
    const QList<QStringList> expected {{"1", "2", "3"}, {"x", "", ""}, {"", "", ""}};
    QCOMPARE(dialog.items(), expected);
}

void TestItemDialogs::addedColumnAndRows()
{
    ListViewItemsDialog dialog;
    dialog.setHeaders({{QStringLiteral("A"), 60, 1}});
    dialog.setItems({{"a"}});
    QVERIFY(click(&dialog, QStringLiteral("添加列")));
    QCOMPARE(describe(dialog.headers()), QStringLiteral("A/60/1|新列/100/0"));
    QCOMPARE(columnTitles(itemTable(&dialog)),
             (QStringList {QStringLiteral("A"), QStringLiteral("新列")}));
    QVERIFY(click(&dialog, QStringLiteral("添加行")));
    QCOMPARE(dialog.items(), (QList<QStringList> {{"a", ""}, {"", ""}}));
    // Deletion works on the current row, so it is set explicitly. Removing row 0 must leave the
    // blank row added last.
    itemTable(&dialog)->setCurrentCell(0, 0);
    QVERIFY(click(&dialog, QStringLiteral("删除行")));
    QCOMPARE(dialog.items(), (QList<QStringList> {{"", ""}}));
}

// Each remaining cell stays under its own title.
void TestItemDialogs::removingAHeaderKeepsCellsUnderTheirTitles()
{
    ListViewItemsDialog dialog;
    dialog.setHeaders({{QStringLiteral("姓名"), 100, 0},
                       {QStringLiteral("年龄"), 60, 1},
                       {QStringLiteral("城市"), 120, 2}});
    dialog.setItems({{"张三", "30", "北京"}, {"李四", "25", "上海"}});
    // A row of the header table stands for a column of the item table, so deleting header row 0
    // must take the names out of every item row. Widths and alignments differ per header to expose
    // a mix-up.
    headerTable(&dialog)->setCurrentCell(0, 0);
    QVERIFY(click(&dialog, QStringLiteral("删除列")));
    QCOMPARE(describe(dialog.headers()), QStringLiteral("年龄/60/1|城市/120/2"));
    QCOMPARE(columnTitles(itemTable(&dialog)),
             (QStringList {QStringLiteral("年龄"), QStringLiteral("城市")}));
    QCOMPARE(dialog.items(), (QList<QStringList> {{"30", "北京"}, {"25", "上海"}}));

    // The last header: one untitled, empty column is left.
    headerTable(&dialog)->setCurrentCell(1, 0);
    // Goes from the back: row 1 first, then the one header left at row 0.
    QVERIFY(click(&dialog, QStringLiteral("删除列")));
    headerTable(&dialog)->setCurrentCell(0, 0);
    QVERIFY(click(&dialog, QStringLiteral("删除列")));
    QCOMPARE(columnTitles(itemTable(&dialog)), QStringList {QStringLiteral("列1")});
    // Both rows survive the loss of the last header, but "30" and "25" must not linger in the
    // column that remains.
    QCOMPARE(dialog.items(), (QList<QStringList> {{""}, {""}}));
}

void TestItemDialogs::removeWithNothingCurrent()
{
    ListViewItemsDialog dialog;
    dialog.setHeaders({{QStringLiteral("A"), 100, 0}});
    dialog.setItems({{"a"}});
    // An index of -1 clears the current cell. Both clicks still return true because the buttons
    // exist; the tables must stay unchanged.
    headerTable(&dialog)->setCurrentCell(-1, -1);
    itemTable(&dialog)->setCurrentCell(-1, -1);
    QVERIFY(click(&dialog, QStringLiteral("删除列")));
    QVERIFY(click(&dialog, QStringLiteral("删除行")));
    QCOMPARE(describe(dialog.headers()), QStringLiteral("A/100/0"));
    QCOMPARE(dialog.items(), QList<QStringList> {QStringList {"a"}});
}

// Stored trees read into the dialog and written back as a caller does.
void TestItemDialogs::treeNodes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("leaf writes only its text")
        << QByteArray(R"([{"text":"根"}])") << QStringLiteral(R"([{"text":"根"}])");
    // QJsonObject keeps its keys sorted, so "children" is written before "text" whatever the
    // stored order.
    QTest::newRow("children first") << QByteArray(R"([{"text":"a","children":[{"text":"b",)"
                                                  R"("children":[{"text":"c"}]},{"text":"d"}]},)"
                                                  R"({"text":"e"}])")
                                    << QStringLiteral(R"([{"children":[{"children":[{"text":"c"}],)"
                                                      R"("text":"b"},{"text":"d"}],"text":"a"},)"
                                                      R"({"text":"e"}])");
    QTest::newRow("empty children array is dropped")
        << QByteArray(R"([{"text":"a","children":[]}])") << QStringLiteral(R"([{"text":"a"}])");
    // Missing text falls back to the default label at both levels, and an empty object still
    // counts as a node.
    QTest::newRow("no text") << QByteArray(R"([{"children":[{}]}])")
                             << QStringLiteral(
                                    R"([{"children":[{"text":"新节点"}],"text":"新节点"}])");
    // The number is not converted to "7"; text of another type is treated like missing text.
    QTest::newRow("text no string")
        << QByteArray(R"([{"text":7}])") << QStringLiteral(R"([{"text":"新节点"}])");
    QTest::newRow("children no array") << QByteArray(R"([{"text":"a","children":{"text":"b"}}])")
                                       << QStringLiteral(R"([{"text":"a"}])");
    // Of the four entries only the object becomes a node; 1, "c" and null vanish without stopping
    // the rest.
    QTest::newRow("numbers in children skipped")
        << QByteArray(R"([{"text":"a","children":[1,{"text":"b"},"c",null]}])")
        << QStringLiteral(R"([{"children":[{"text":"b"}],"text":"a"}])");
}

void TestItemDialogs::treeNodes()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, written);
    TreeViewItemsDialog dialog;
    fillTree(dialog, stored.constData());
    QCOMPARE(treeJson(dialog), written);
    // Every data row must yield at least one top-level node, or this would dereference null.
    QVERIFY(dialog.treeWidget()->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    QCOMPARE(TreeViewItemsDialog::itemToJson(nullptr), QStringLiteral("{}"));
}

void TestItemDialogs::treeButtons()
{
    TreeViewItemsDialog dialog;
    QTreeWidget *tree = dialog.treeWidget();
    // Nothing current: a child of the root is a top-level node.
    QVERIFY(click(&dialog, QStringLiteral("添加子节点")));
    QCOMPARE(treeJson(dialog), QStringLiteral(R"([{"text":"新节点"}])"));
    // The new node becomes current, which the next steps rely on: it is renamed through
    // currentItem(), and the second click adds beneath it.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    tree->currentItem()->setText(0, QStringLiteral("a"));
    QVERIFY(click(&dialog, QStringLiteral("添加子节点")));
    // The parent has to open, or the new child would stay hidden.
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QVERIFY(click(&dialog, QStringLiteral("添加根节点")));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QCOMPARE(treeJson(dialog),
             QStringLiteral(R"([{"children":[{"text":"新节点"}],"text":"a"},{"text":"新节点"}])"));
    // Adding a root moved the current item to the second node, so the first is chosen again.
    // Deleting it must take its child along.
    tree->setCurrentItem(tree->topLevelItem(0));
    QVERIFY(click(&dialog, QStringLiteral("删除")));
    QCOMPARE(treeJson(dialog), QStringLiteral(R"([{"text":"新节点"}])"));
    // With nothing current, deleting must leave the remaining node alone.
    tree->setCurrentItem(nullptr);
    QVERIFY(click(&dialog, QStringLiteral("删除")));
    QCOMPARE(tree->topLevelItemCount(), 1);
}

// The dialogs are widgets and need a QApplication, which this macro creates in a build with Qt
// Widgets.
QTEST_MAIN(TestItemDialogs)
#include "tst_itemdialogs.moc"
