// The component palette: its catalogue, the search, the drag data and the signals.

#include "palettecases.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using ZQTest::entry;
using ZQTest::shownEntries;

namespace {

void setQuery(ToolBox &palette, const QString &text)
{
    palette.searchEdit()->setText(text);
    ZQTest::waitForClearButtonFade(palette);
}

} // namespace

class TestLegacyPalette : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void search_data();
    void search();
    void clearingExpandsEverything();
    void dragData();
    void signals_();
    void icons();
};

void TestLegacyPalette::catalogue()
{
    ToolBox palette;
    QTreeWidget *tree = palette.tree();
    QCOMPARE(tree->topLevelItemCount(), 4);
    QStringList categories;
    int entries = 0;
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        categories << category->text(0);
        QVERIFY(!category->isExpanded()); // the palette starts with every category closed
        QVERIFY(category->font(0).bold());
        entries += category->childCount();
    }
    QCOMPARE(categories, (QStringList {"基础组件", "容器组件", "布局组件", "高级组件"}));
    QCOMPARE(entries, 25);
    QTreeWidgetItem *combo = entry(palette, QStringLiteral("基础组件"), QStringLiteral("下拉列表"));
    QVERIFY(combo);
    QCOMPARE(combo->toolTip(0), QStringLiteral("下拉选择列表"));
    QCOMPARE(combo->data(0, Qt::UserRole), QVariant(12));
    QCOMPARE(palette.categoryItem(QStringLiteral("基础组件"))->child(2)->text(0),
             QStringLiteral("图片框"));
    QCOMPARE(palette.searchEdit()->placeholderText(), QStringLiteral("搜索组件..."));
    QVERIFY(tree->styleSheet().contains(QStringLiteral("url(:/designer/icons/branch-open.svg)")));
    QVERIFY(!QIcon(QStringLiteral(":/designer/icons/branch-open.svg")).pixmap(12, 12).isNull());

    // Building the catalogue again gives the same tree.
    palette.populateComponents();
    QCOMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(palette.kindOf(entry(palette, QStringLiteral("高级组件"), QStringLiteral("滑块"))),
             ZQ::Slider);
}

void TestLegacyPalette::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("blanks around") << " 按钮 " << QStringList {"基础组件", "基础组件/按钮"};
    QTest::newRow("two characters in any order")
        << "框文" << QStringList {"基础组件",          "基础组件/文本框", "基础组件/多行文本框",
                                  "基础组件/富文本框", "高级组件",        "高级组件/超级文本框"};
    QTest::newRow("through the tool tip")
        << "数值滑块" << QStringList {"高级组件", "高级组件/滑块"};
    QTest::newRow("one letter: containment only") << "T" << QStringList();
    QTest::newRow("case-insensitive tool tip")
        << "gdi+" << QStringList {"基础组件", "基础组件/图片框", "基础组件/画布"};
    QTest::newRow("nothing") << "不存在的组件" << QStringList();
    QTest::newRow("pinyin initials") << "bq" << QStringList {"基础组件", "基础组件/标签"};
    QTest::newRow("pinyin initials, upper case, a prefix")
        << "WBK" << QStringList {"基础组件", "基础组件/文本框"};
}

void TestLegacyPalette::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    ToolBox palette;
    setQuery(palette, query);
    QCOMPARE(shownEntries(palette), shown);
    for (const QString &category : shown) {
        if (!category.contains(QLatin1Char('/')))
            QVERIFY(palette.categoryItem(category)->isExpanded());
    }
}

void TestLegacyPalette::clearingExpandsEverything()
{
    ToolBox palette;
    setQuery(palette, QStringLiteral("滑块"));
    palette.tree()->collapseAll();
    setQuery(palette, QString());
    QCOMPARE(shownEntries(palette).size(), 4 + 25);
    for (const QString &category : {"基础组件", "容器组件", "布局组件", "高级组件"})
        QVERIFY(palette.categoryItem(category)->isExpanded());
}

void TestLegacyPalette::dragData()
{
    ToolBox palette;
    const auto data = [&palette](QTreeWidgetItem *item) {
        return std::unique_ptr<QMimeData>(palette.tree()->mimeDataForItem(item));
    };
    auto combo = data(entry(palette, QStringLiteral("基础组件"), QStringLiteral("下拉列表")));
    QVERIFY(combo);
    QCOMPARE(combo->formats(), QStringList {"application/x-zq-component"});
    QCOMPARE(combo->data(QStringLiteral("application/x-zq-component")), QByteArray("12"));
    auto window = data(entry(palette, QStringLiteral("容器组件"), QStringLiteral("窗口")));
    QCOMPARE(window->data(QStringLiteral("application/x-zq-component")), QByteArray("0"));
    QVERIFY(!data(palette.categoryItem(QStringLiteral("基础组件"))));
    QVERIFY(!data(nullptr));
    QTreeWidgetItem stranger;
    QVERIFY(!data(&stranger));
}

void TestLegacyPalette::signals_()
{
    ToolBox palette;
    QSignalSpy selected(&palette, &ToolBox::componentSelected);
    QSignalSpy doubleClicked(&palette, &ToolBox::componentDoubleClicked);
    QTreeWidget *tree = palette.tree();
    QTreeWidgetItem *button = entry(palette, QStringLiteral("基础组件"), QStringLiteral("按钮"));
    emit tree->itemClicked(palette.categoryItem(QStringLiteral("基础组件")), 0);
    emit tree->itemDoubleClicked(palette.categoryItem(QStringLiteral("基础组件")), 0);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(doubleClicked.count(), 0);
    emit tree->itemClicked(button, 0);
    emit tree->itemDoubleClicked(button, 0);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<ZQ::ComponentType>(), ZQ::Button);
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).value<ZQ::ComponentType>(), ZQ::Button);
}

void TestLegacyPalette::icons()
{
    ToolBox palette;
    const auto iconPixel = [&palette](const QString &category, const QString &text) {
        QTreeWidgetItem *item = entry(palette, category, text);
        return item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 1);
    };
    // The window has no glyph of its own: the grey "?" icon.
    QCOMPARE(iconPixel(QStringLiteral("容器组件"), QStringLiteral("窗口")), QColor(158, 158, 158));
    QCOMPARE(iconPixel(QStringLiteral("基础组件"), QStringLiteral("按钮")), QColor(66, 165, 245));
    QCOMPARE(iconPixel(QStringLiteral("布局组件"), QStringLiteral("垂直弹簧")),
             QColor(120, 120, 180));
    // A category shows a dot of its colour, transparent around it.
    const QImage dot
        = palette.categoryItem(QStringLiteral("高级组件"))->icon(0).pixmap(16, 16).toImage();
    QCOMPARE(dot.pixelColor(8, 8), QColor(255, 152, 0));
    QCOMPARE(dot.pixelColor(0, 0).alpha(), 0);
}

QTEST_MAIN(TestLegacyPalette)
#include "tst_legacy_palette.moc"
