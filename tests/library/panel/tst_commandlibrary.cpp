#include "commandlibrary.h"
#include "extlib.h"
#include "modulecommands.h"
#include "stdlibloader.h"
#include "treepath.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// The panel over a fixture catalogue (found as the loose copy under the working folder) and the
// fixture support libraries of the test data, next to whatever modules the program ships.
class TestCommandLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtinBranches();
    void authoredCatalogue();
    void commandsOfMissingModules();
    void supportLibraryClasses();
    void supportLibraryGroupsAndConstants();
    void hiddenAndEmptyLibraries();
    void duilibClasses();
    void toolTip_data();
    void toolTip();
    void toolTipsOfItems();
    void kindBadges();
    void reloadKeepsExpansionAndCurrentItem();
    void reloadReadsTheCatalogueAgain();
    void gotoComponentClass_data();
    void gotoComponentClass();
    void commandInfoLookup_data();
    void commandInfoLookup();
    void clicks();
    void filter_data();
    void filter();
    void filterShowsClassOfMembersAndRestores();
    void rebuildShowsTreeUnfiltered();
    void ctrlClickShowsLink();
    void ctrlClickPublishesTheClickedItemThenCentresIt();
    void linkIsDrawnInTheLinkColour();
    void linkEnds_data();
    void linkEnds();
    void linkStaysWhileCtrlIsHeld();

private:
    QString catalogueDir;
};

namespace {

QTreeWidget *treeOf(CommandLibrary &panel)
{
    return panel.findChild<QTreeWidget *>();
}

QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QStringList childKeys(const QTreeWidgetItem *item)
{
    QStringList keys;
    for (int i = 0; i < item->childCount(); ++i)
        keys << item->child(i)->data(0, Qt::UserRole).toString();
    return keys;
}

QStringList topLevelTexts(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

void collect(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &out)
{
    out << item;
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), out);
}

QList<QTreeWidgetItem *> allItems(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collect(tree->topLevelItem(i), items);
    return items;
}

QTreeWidgetItem *itemWithKey(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItem *item : allItems(tree)) {
        if (item->data(0, Qt::UserRole).toString() == key)
            return item;
    }
    return nullptr;
}

// The fixture's branches: the built-in part and the fixture libraries; the shipped modules are
// left out so that the expectations do not depend on them.
const QStringList fixtureRoots = {QStringLiteral("基础支持库"), QStringLiteral("测试类库"),
                                  QStringLiteral("测试工具库"), QStringLiteral("外部定义库")};

QStringList visibleFixtureLeaves(QTreeWidget *tree)
{
    QStringList keys;
    for (const QString &root : fixtureRoots) {
        QTreeWidgetItem *top = treeItemAt(tree, {root});
        if (!top)
            continue;
        QList<QTreeWidgetItem *> items;
        collect(top, items);
        for (QTreeWidgetItem *item : qAsConst(items)) {
            if (item->childCount() > 0 || item->isHidden())
                continue;
            bool shown = true;
            for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
                shown = shown && !p->isHidden();
            if (shown)
                keys << item->data(0, Qt::UserRole).toString();
        }
    }
    keys.sort();
    return keys;
}

// A shown panel for mouse tests. Expanding an item of a visible tree animates, and clicks during
// the animation are not delivered to items, so the tests switch the animation off.
void showForMouse(CommandLibrary &panel, const QSize &size)
{
    panel.resize(size);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    treeOf(panel)->setAnimated(false);
}

void ctrlClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualItemRect(item).center());
}

void expandPath(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *p = item; p; p = p->parent())
        p->setExpanded(true);
}

// Shows the panel for mouse tests with the branch of one command open; returns its item.
QTreeWidgetItem *showWithCommand(CommandLibrary &panel, const QSize &size, const QString &key)
{
    showForMouse(panel, size);
    QTreeWidgetItem *item = itemWithKey(treeOf(panel), key);
    if (item)
        expandPath(item->parent());
    return item;
}

} // namespace

void TestCommandLibrary::initTestCase()
{
    catalogueDir = QStringLiteral(ZQ_TEST_DATA_DIR "/catalogue");
    QVERIFY(QDir::setCurrent(catalogueDir));
    StdlibLoader &loader = StdlibLoader::instance();
    loader.loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/stdlib"));
    QVERIFY(loader.isLoaded());
    QVERIFY(loader.libraries().contains(QStringLiteral("tclasses")));
    QVERIFY(loadExternalDllLibraries(QStringLiteral(ZQ_TEST_DATA_DIR "/extdll")));
    // The panel reads the catalogue of the working folder, as in a run from the source tree.
    loader.setDeveloperFolderSearch(true);
}

void TestCommandLibrary::builtinBranches()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("基础支持库"));
    QVERIFY(!(root->flags() & Qt::ItemIsSelectable));
    QVERIFY(!root->isExpanded());

    // Fixed order first (an entry without records, 数组操作, makes no item: its only record was
    // replaced by the later one of the same name); the rest in name order with full paths,
    // except component categories, which join 组件类.
    QCOMPARE(childTexts(root),
             (QStringList {"基础命令", "文本函数", "基础支持库-系统常量", "组件类",
                           "加密解密/哈希算法"}));
    // Name order, not file order; the record without a name is not there.
    QCOMPARE(childKeys(treeItemAt(tree, {"基础支持库", "基础命令"})),
             (QStringList {"弹窗", "输出"}));
    QCOMPARE(childKeys(treeItemAt(tree, {"基础支持库", "文本函数"})),
             (QStringList {"取文本左边", "取文本长度", "小于", "文本分割"}));
    QCOMPARE(panel.commandInfo("文本分割").category, QStringLiteral("文本函数"));

    QTreeWidgetItem *components = treeItemAt(tree, {"基础支持库", "组件类"});
    // A component kind outside the fixed order (选项卡, known only by its events) comes after
    // the fixed kinds, and its sub-group nests under it.
    QCOMPARE(childTexts(components), (QStringList {"窗口", "按钮", "列表视图", "选项卡"}));
    QCOMPARE(childTexts(treeItemAt(tree, {"基础支持库", "组件类", "选项卡"})),
             QStringList {"事件"});
    QVERIFY(treeItemAt(tree, {"基础支持库", "组件类", "选项卡", "事件"})->childCount() > 0);
    QCOMPARE(childKeys(treeItemAt(tree, {"基础支持库", "组件类", "窗口"})),
             QStringList {"窗口.居中"});
    // The sub-group follows the type's own commands.
    QTreeWidgetItem *listView = treeItemAt(tree, {"基础支持库", "组件类", "列表视图"});
    QCOMPARE(childTexts(listView), (QStringList {"列表视图.添加行", "事件"}));
    QCOMPARE(childKeys(listView->child(1)), QStringList {"列表视图.单击"});
    // Branches carry no command key; command items carry key, badge and tooltip.
    QVERIFY(components->data(0, Qt::UserRole).toString().isEmpty());
    QTreeWidgetItem *output = treeItemAt(tree, {"基础支持库", "基础命令", "输出"});
    QVERIFY(!output->icon(0).isNull());
    QVERIFY(!output->toolTip(0).isEmpty());
}

// The catalogue the program ships: every record has its item on its category's branch, and the
// branches follow the fixed category order.
void TestCommandLibrary::authoredCatalogue()
{
    const BuiltinCommandCatalogue catalogue
        = loadBuiltinCommandCatalogue(QStringList {builtinCommandsResourcePath()});
    QVERIFY(catalogue.isLoaded());
    QTemporaryDir empty;
    QVERIFY(QDir::setCurrent(empty.path()));
    CommandLibrary panel;
    QVERIFY(QDir::setCurrent(catalogueDir));
    QTreeWidget *tree = treeOf(panel);

    const QStringList fixed
        = QStringLiteral(
              "基础命令 变量 数组操作 多维数组 内存操作 流程控制 函数定义 数学函数 位运算函数 "
              "文本函数 类型转换 界面操作 对话框 时间日期 文件操作 系统操作 进程操作 文件对话框 "
              "注册表操作 字节集操作 磁盘操作 配置文件 窗口操作 网络操作 鼠标键盘 音频操作 "
              "加密解密 "
              "基础支持库-系统常量 组件类")
              .split(QLatin1Char(' '));
    const QString componentPrefix = QStringLiteral("组件类/");
    for (const CommandInfo &info : catalogue.commands) {
        QStringList path {QStringLiteral("基础支持库")};
        // Every component category nests under 组件类 (分组框, 面板, 日期选择器 and 时间选择器
        // too, which the fixed order does not name); other categories stand with their whole
        // path.
        if (info.category.startsWith(componentPrefix))
            path << info.category.split(QLatin1Char('/')).mid(0, 3);
        else
            path << info.category;
        path << info.name;
        QTreeWidgetItem *item = treeItemAt(tree, path);
        QVERIFY2(item, qPrintable(path.join(" > ")));
        QCOMPARE(item->data(0, Qt::UserRole).toString(), info.name);
    }

    for (const char *kind : {"分组框", "面板", "日期选择器", "时间选择器"})
        QVERIFY2(treeItemAt(tree, {"基础支持库", "组件类", kind}), kind);

    int last = -1;
    bool others = false;
    for (const QString &text : childTexts(tree->topLevelItem(0))) {
        QVERIFY2(!text.startsWith(componentPrefix), qPrintable(text));
        const int position = fixed.indexOf(text);
        if (position < 0) {
            others = true;
            continue;
        }
        QVERIFY2(!others && position > last, qPrintable(text));
        last = position;
    }
}

// The shipped catalogue documents commands whose support-library module is not written yet:
// the panel offers them greyed, and their help says why they cannot be used.
void TestCommandLibrary::commandsOfMissingModules()
{
    // Every shipped line is supplied by now; the fixture names two catalogue commands as a
    // module's that is not installed, and one whose module is.
    ZQ::setPendingCommandModulesForTests(
        {{QStringLiteral("取操作系统"), QStringLiteral("sensor")},
         {QStringLiteral("取系统版本"), QStringLiteral("sensor")},
         {QStringLiteral("创建定时器"), QStringLiteral("system")}});
    QTemporaryDir empty;
    QVERIFY(QDir::setCurrent(empty.path()));
    CommandLibrary panel;
    QVERIFY(QDir::setCurrent(catalogueDir));
    QTreeWidget *tree = treeOf(panel);
    ZQ::restorePendingCommandModules();

    for (const char *name : {"取操作系统", "取系统版本"}) {
        QTreeWidgetItem *item = itemWithKey(tree, QString::fromUtf8(name));
        QVERIFY2(item, name);
        QCOMPARE(item->foreground(0).color(), QColor(0x80, 0x80, 0x80));
        QTextDocument help;
        help.setHtml(item->toolTip(0));
        QVERIFY2(help.toPlainText().endsWith(QStringLiteral(
                     "需要支持库「sensor」，当前版本尚未提供，暂时不能使用此命令。")),
                 qPrintable(help.toPlainText()));
    }
    for (const char *name : {"创建定时器", "到整数"}) {
        QTreeWidgetItem *available = itemWithKey(tree, QString::fromUtf8(name));
        QVERIFY2(available, name);
        QCOMPARE(available->foreground(0).style(), Qt::NoBrush);
        QVERIFY(!available->toolTip(0).contains(QStringLiteral("当前版本尚未提供")));
    }
}

void TestCommandLibrary::supportLibraryClasses()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    const QStringList tops = topLevelTexts(tree);
    QCOMPARE(tops.first(), QStringLiteral("基础支持库"));
    // Libraries in registry (key) order: tclasses before tplain.
    QVERIFY(tops.indexOf("测试类库") > 0);
    QVERIFY(tops.indexOf("测试类库") < tops.indexOf("测试工具库"));

    // Classes in name order (上传类 < 下载类 < 传输类), each with a group item of its own even
    // when two share the group name; the plain command of that group joins the group of the
    // class that comes last.
    QTreeWidgetItem *library = treeItemAt(tree, {"测试类库"});
    QCOMPARE(childTexts(library), (QStringList {"网络", "下载类", "网络"}));
    QCOMPARE(childKeys(library->child(0)), (QStringList {"上传类", "上传类.发送"}));
    QCOMPARE(childKeys(library->child(2)), (QStringList {"传输类", "网络_就绪"}));

    // The class item, then methods in member order, then properties, without the class prefix.
    QTreeWidgetItem *group = library->child(1);
    QCOMPARE(childTexts(group), (QStringList {"下载类", "开始", "设置代理", "超时"}));
    QCOMPARE(childKeys(group),
             (QStringList {"下载类", "下载类.开始", "下载类.设置代理", "下载类.超时"}));
    const QImage classBadge = CommandLibrary::kindIcon("class").toImage();
    const QImage methodBadge = CommandLibrary::kindIcon("method").toImage();
    const QImage propertyBadge = CommandLibrary::kindIcon("property").toImage();
    QCOMPARE(group->child(0)->icon(0).pixmap(16, 16).toImage(), classBadge);
    QCOMPARE(group->child(1)->icon(0).pixmap(16, 16).toImage(), methodBadge);
    QCOMPARE(group->child(3)->icon(0).pixmap(16, 16).toImage(), propertyBadge);

    QCOMPARE(panel.commandInfo("下载类").category, QStringLiteral("测试类库/下载类"));
    QCOMPARE(panel.commandInfo("下载类.设置代理").category, QStringLiteral("测试类库/下载类"));
    QCOMPARE(panel.commandInfo("下载类.设置代理").syntax,
             QStringLiteral("对象.设置代理(文本 地址)"));
    QCOMPARE(panel.commandInfo("网络_就绪").category, QStringLiteral("测试类库/网络"));
    // A member of a class the library does not have: looked up, but no item.
    QVERIFY(!itemWithKey(tree, "孤儿成员"));
    QCOMPARE(panel.commandInfo("孤儿成员").category, QStringLiteral("测试类库/杂项"));
}

void TestCommandLibrary::supportLibraryGroupsAndConstants()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    QTreeWidgetItem *library = treeItemAt(tree, {"测试工具库"});
    QCOMPARE(childTexts(library), (QStringList {"测试工具", "输出"}));
    QCOMPARE(childKeys(library->child(0)), QStringList {"工具_计数"});

    // A library command named like a built-in: both have items, the lookup holds the library's.
    QVERIFY(treeItemAt(tree, {"基础支持库", "基础命令", "输出"}));
    QVERIFY(treeItemAt(tree, {"测试工具库", "输出", "输出"}));
    QCOMPARE(panel.commandInfo("输出").category, QStringLiteral("测试工具库/输出"));

    // Library constants join the built-in constants branch, never the library.
    QCOMPARE(childKeys(treeItemAt(tree, {"基础支持库", "基础支持库-系统常量"})),
             (QStringList {"#编码_UTF8", "换行符", "#测试常量"}));
    QCOMPARE(panel.commandInfo("#测试常量").category, QStringLiteral("基础支持库-系统常量"));

    // Hidden from the tree but still documented.
    QVERIFY(!itemWithKey(tree, "工具_隐藏"));
    QCOMPARE(panel.commandInfo("工具_隐藏").description, QStringLiteral("不在树中显示的命令。"));
    // External DLL libraries stand under their own top-level branch.
    QTreeWidgetItem *external = treeItemAt(tree, {"外部定义库", "外部工具"});
    QVERIFY(external);
    QCOMPARE(childTexts(external), QStringList {"外部定义库"});
    QCOMPARE(childKeys(external->child(0)), (QStringList {"外部_加法", "外部_标题"}));
    QCOMPARE(panel.commandInfo("外部_加法").category, QStringLiteral("外部工具/外部定义库"));
}

void TestCommandLibrary::hiddenAndEmptyLibraries()
{
    CommandLibrary panel;
    const QStringList tops = topLevelTexts(treeOf(panel));
    QVERIFY(!tops.contains("隐藏测试库"));
    QVERIFY(!tops.contains("空测试库"));
    QVERIFY(!tops.contains("DUI组件类"));
    QVERIFY(panel.commandInfo("隐藏库_命令").name.isEmpty());
    // allCommands is the lookup map in name order.
    const QList<CommandInfo> all = panel.allCommands();
    QStringList names;
    for (const CommandInfo &info : all)
        names << info.name;
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    QVERIFY(names.contains("取文本长度"));
    QVERIFY(names.contains("下载类.超时"));
}

void TestCommandLibrary::duilibClasses()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    panel.setUiBackend("  DEZU ");
    QTreeWidgetItem *duilib = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QCOMPARE(duilib->text(0), QStringLiteral("DUI组件类"));
    QVERIFY(duilib->isExpanded());
    QCOMPARE(
        childTexts(duilib),
        (QStringList {"按钮类", "文本框类", "多行文本框类", "复选框类", "单选框类", "分组框类"}));
    QCOMPARE(duilib->child(0)->data(0, Qt::UserRole).toString(),
             QStringLiteral("DUI组件类.按钮类"));
    const CommandInfo button = panel.commandInfo("DUI组件类.按钮类");
    QCOMPARE(button.category, QStringLiteral("DUI组件类"));
    QCOMPARE(button.syntax, QStringLiteral("DUI组件类.按钮类"));
    QCOMPARE(button.note,
             QStringLiteral("常用属性：name、text、pos、size、bkcolor、textcolor、font、"
                            "visible、enabled。\nXML 标签：Button"));
    QCOMPARE(button.parameters.size(), 5);

    // The same key again does not rebuild the tree.
    panel.setUiBackend("dezu");
    QCOMPARE(tree->topLevelItem(tree->topLevelItemCount() - 1), duilib);

    panel.setUiBackend("zqwin");
    QVERIFY(!topLevelTexts(tree).contains("DUI组件类"));
    QVERIFY(panel.commandInfo("DUI组件类.按钮类").name.isEmpty());
}

void TestCommandLibrary::toolTip_data()
{
    QTest::addColumn<CommandInfo>("info");
    QTest::addColumn<QString>("html");

    CommandInfo full;
    full.name = "取文本长度";
    full.returnType = "整数";
    full.syntax = "取文本长度(文本 内容)\n取文本长度(文本 内容, 逻辑 按字节)";
    full.description = "返回文本的字符数。";
    full.parameters = QStringList {"内容: 要计算的文本", "按字节: 为真时按字节计算"};
    QTest::newRow("every part")
        << full
        << QStringLiteral("<b>取文本长度</b><br><font color='#888'>返回: 整数</font>"
                          "<br><font color='#aaa'>语法: 取文本长度(文本 内容)</font>"
                          "<br>返回文本的字符数。<br><font color='#6af'>参数:</font>"
                          "<br>&nbsp;&nbsp;• 内容: 要计算的文本<br>&nbsp;&nbsp;• 按字节: "
                          "为真时按字节计算");

    CommandInfo nameOnly;
    nameOnly.name = "换行符";
    QTest::newRow("name only") << nameOnly << QStringLiteral("<b>换行符</b>");

    CommandInfo markup;
    markup.name = "a<b>";
    markup.returnType = "逻辑 & \"真\"";
    markup.syntax = "a < b";
    markup.description = "<img src='x'>";
    markup.parameters = QStringList {"p: <i>斜</i>"};
    QTest::newRow("markup is escaped")
        << markup
        << QStringLiteral("<b>a&lt;b&gt;</b><br><font color='#888'>返回: 逻辑 &amp; &quot;真&quot;"
                          "</font><br><font color='#aaa'>语法: a &lt; b</font>"
                          "<br>&lt;img src='x'&gt;<br><font color='#6af'>参数:</font>"
                          "<br>&nbsp;&nbsp;• p: &lt;i&gt;斜&lt;/i&gt;");

    CommandInfo longText;
    longText.name = "长";
    longText.description = QString(99, QChar(u'字')) + "<>" + "尾巴";
    QTest::newRow("description cut at 100 characters")
        << longText << QStringLiteral("<b>长</b><br>") + QString(99, QChar(u'字')) + "&lt;...";
}

void TestCommandLibrary::toolTip()
{
    QFETCH(CommandInfo, info);
    QFETCH(QString, html);
    QCOMPARE(CommandLibrary::commandToolTip(info), html);
}

// Items carry the tooltip of their record; catalogue texts with markup show as written.
void TestCommandLibrary::toolTipsOfItems()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    QTreeWidgetItem *less = itemWithKey(tree, "小于");
    QVERIFY(less);
    QCOMPARE(less->toolTip(0), CommandLibrary::commandToolTip(panel.commandInfo("小于")));
    QTextDocument document;
    document.setHtml(less->toolTip(0));
    const QString shown = document.toPlainText();
    QVERIFY2(shown.contains("语法: a < b"), qPrintable(shown));
    QVERIFY2(shown.contains("<img src='x'> & 返回 \"真\""), qPrintable(shown));
    QVERIFY2(shown.contains("a: 左边 <值>"), qPrintable(shown));
    QVERIFY(document.toHtml().indexOf("<img") < 0);

    QTreeWidgetItem *member = itemWithKey(tree, "下载类.设置代理");
    QCOMPARE(member->toolTip(0),
             CommandLibrary::commandToolTip(panel.commandInfo("下载类.设置代理")));
}

void TestCommandLibrary::kindBadges()
{
    struct Case
    {
        const char *kind;
        QColor colour;
    } cases[] = {{"class", QColor(102, 187, 106)},
                 {"method", QColor(66, 165, 245)},
                 {"property", QColor(255, 167, 38)},
                 {"", QColor(149, 117, 205)},
                 {"constant", QColor(149, 117, 205)}};
    for (const Case &c : cases) {
        const QImage image = CommandLibrary::kindIcon(c.kind).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        // Inside the rounded square, left of the letter.
        QCOMPARE(image.pixelColor(2, 8).rgb(), c.colour.rgb());
    }
    // The letters differ, so the badges do.
    QVERIFY(CommandLibrary::kindIcon("class").toImage() != CommandLibrary::kindIcon("").toImage());
}

void TestCommandLibrary::reloadKeepsExpansionAndCurrentItem()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    treeItemAt(tree, {"基础支持库"})->setExpanded(true);
    treeItemAt(tree, {"基础支持库", "文本函数"})->setExpanded(true);
    treeItemAt(tree, {"测试类库"})->setExpanded(true);
    treeItemAt(tree, {"测试类库"})->child(1)->setExpanded(true);
    tree->setCurrentItem(itemWithKey(tree, "下载类.设置代理"));

    panel.reload();
    QVERIFY(treeItemAt(tree, {"基础支持库"})->isExpanded());
    QVERIFY(treeItemAt(tree, {"基础支持库", "文本函数"})->isExpanded());
    QVERIFY(!treeItemAt(tree, {"基础支持库", "基础命令"})->isExpanded());
    QVERIFY(treeItemAt(tree, {"测试类库"})->child(1)->isExpanded());
    // Two group items are both called 网络, so they share an identity; the open one was 下载类.
    QVERIFY(!treeItemAt(tree, {"测试类库"})->child(0)->isExpanded());
    QVERIFY(tree->currentItem());
    QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(),
             QStringLiteral("下载类.设置代理"));

    // A branch as current item is found again by its path.
    tree->setCurrentItem(treeItemAt(tree, {"基础支持库", "组件类", "按钮"}));
    panel.reload();
    QCOMPARE(CommandLibrary::itemKey(tree->currentItem()),
             QStringLiteral("node|基础支持库/组件类/按钮"));
}

void TestCommandLibrary::reloadReadsTheCatalogueAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("resources/commands")));
    const QString path = dir.filePath("resources/commands/builtin_commands.json");
    QVERIFY(QFile::copy(catalogueDir + "/resources/commands/builtin_commands.json", path));
    QVERIFY(QDir::setCurrent(dir.path()));

    CommandLibrary panel;
    QVERIFY(panel.commandInfo("新命令").name.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        R"json({"commands": [{"name": "新命令", "category": "基础命令", "syntax": "新命令()"}]})json");
    file.close();
    panel.reload();
    QVERIFY(QDir::setCurrent(catalogueDir));

    QCOMPARE(panel.commandInfo("新命令").syntax, QStringLiteral("新命令()"));
    QVERIFY(panel.commandInfo("取文本长度").name.isEmpty());
    QCOMPARE(childKeys(treeItemAt(treeOf(panel), {"基础支持库", "基础命令"})),
             QStringList {"新命令"});
}

void TestCommandLibrary::gotoComponentClass_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("revealed"); // itemKey, empty for nothing
    QTest::newRow("own branch") << "按钮"
                                << "node|基础支持库/组件类/按钮";
    QTest::newRow("first key that contains it") << "列表"
                                                << "node|基础支持库/组件类/列表视图";
    QTest::newRow("library group") << "下载类"
                                   << "node|测试类库/下载类";
    QTest::newRow("nothing") << "不存在的组件"
                             << "";
}

void TestCommandLibrary::gotoComponentClass()
{
    QFETCH(QString, typeName);
    QFETCH(QString, revealed);
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    treeItemAt(tree, {"基础支持库"})->setExpanded(true);
    treeItemAt(tree, {"基础支持库", "文本函数"})->setExpanded(true);

    panel.gotoComponentClass(typeName);
    QStringList expanded;
    for (QTreeWidgetItem *item : allItems(tree)) {
        if (item->isExpanded())
            expanded << CommandLibrary::itemKey(item);
    }
    if (revealed.isEmpty()) {
        QCOMPARE(expanded, QStringList());
        return;
    }
    QCOMPARE(CommandLibrary::itemKey(tree->currentItem()), revealed);
    // The item and its ancestors are open, nothing else.
    QStringList expected;
    for (QTreeWidgetItem *p = tree->currentItem(); p; p = p->parent())
        expected.prepend(CommandLibrary::itemKey(p));
    QCOMPARE(expanded, expected);
}

void TestCommandLibrary::commandInfoLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("call suffix cut") << "窗口.居中"
                                     << "窗口.居中";
    QTest::newRow("member on an object") << "对象甲.工具_计数"
                                         << "工具_计数";
    QTest::newRow("last dot counts") << "a.b.换行符"
                                     << "换行符";
    QTest::newRow("full member name") << "按钮.标题"
                                      << "按钮.标题";
    QTest::newRow("unknown") << "不存在"
                             << "";
    QTest::newRow("unknown member") << "对象.不存在"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCommandLibrary::commandInfoLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    CommandLibrary panel;
    QCOMPARE(panel.commandInfo(name).name, found);
}

void TestCommandLibrary::clicks()
{
    CommandLibrary panel;
    showForMouse(panel, QSize(400, 800));
    QTreeWidget *tree = treeOf(panel);
    QSignalSpy selected(&panel, &CommandLibrary::commandSelected);
    QSignalSpy doubleClicked(&panel, &CommandLibrary::commandDoubleClicked);

    QTreeWidgetItem *root = treeItemAt(tree, {"基础支持库"});
    QTreeWidgetItem *branch = treeItemAt(tree, {"基础支持库", "文本函数"});
    root->setExpanded(true);
    // A click on a branch opens and closes it and publishes nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(branch).center());
    QVERIFY(branch->isExpanded());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(branch).center());
    QVERIFY(!branch->isExpanded());
    branch->setExpanded(true);
    QCOMPARE(selected.count(), 0);

    QTreeWidgetItem *command = itemWithKey(tree, "取文本长度");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(command).center());
    QCOMPARE(selected.count(), 1);
    const CommandInfo info = selected.at(0).at(0).value<CommandInfo>();
    QCOMPARE(info.name, QStringLiteral("取文本长度"));
    QCOMPARE(info.parameters.size(), 2);

    // A double click publishes the first syntax line.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                       tree->visualItemRect(command).center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).toString(), QStringLiteral("取文本长度(文本 内容)"));

    // On a branch: nothing.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(branch).center());
    QCOMPARE(doubleClicked.count(), 1);
}

void TestCommandLibrary::filter_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("pinyin initials") << "qwbcd" << QStringList {"取文本长度"};
    QTest::newRow("pinyin prefix, any case") << "QWB" << QStringList {"取文本左边", "取文本长度"};
    QTest::newRow("pinyin of the key")
        << "xzl" << QStringList {"下载类", "下载类.开始", "下载类.设置代理", "下载类.超时"};
    QTest::newRow("digit skips pinyin") << "qwb1" << QStringList {};
    QTest::newRow("text") << "标题" << QStringList {"外部_标题", "按钮.标题"};
    QTest::newRow("text ignoring case") << "md5" << QStringList {"取MD5"};
    QTest::newRow("key") << "按钮." << QStringList {"按钮.单击", "按钮.标题"};
    QTest::newRow("description") << "字符数" << QStringList {"取文本长度"};
    QTest::newRow("blanks trimmed") << "  字符数 " << QStringList {"取文本长度"};
    QTest::newRow("characters in any order") << "击单钮按" << QStringList {"按钮.单击"};
    QTest::newRow("one character needs containment")
        << "钮" << QStringList {"按钮.单击", "按钮.标题"};
}

void TestCommandLibrary::filter()
{
    QFETCH(QString, query);
    QFETCH(QStringList, visible);
    visible.sort();
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    panel.findChild<QLineEdit *>()->setText(query);
    QCOMPARE(visibleFixtureLeaves(tree), visible);
    // Every branch above a match is open and shown.
    for (const QString &key : visible) {
        for (QTreeWidgetItem *p = itemWithKey(tree, key)->parent(); p; p = p->parent()) {
            QVERIFY(!p->isHidden());
            QVERIFY(p->isExpanded());
        }
    }
    // A branch without matches below it is hidden.
    if (!visible.contains("弹窗") && !visible.contains("输出"))
        QVERIFY(treeItemAt(tree, {"基础支持库", "基础命令"})->isHidden());
}

void TestCommandLibrary::filterShowsClassOfMembersAndRestores()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    QLineEdit *search = panel.findChild<QLineEdit *>();
    QTreeWidgetItem *member = itemWithKey(tree, "下载类.设置代理");
    QTreeWidgetItem *title = itemWithKey(tree, "按钮.标题");

    search->setText("设置");
    QCOMPARE(member->text(0), QStringLiteral("设置代理 (下载类)"));
    search->setText("设置代");
    QCOMPARE(member->text(0), QStringLiteral("设置代理 (下载类)"));
    search->setText("标题");
    // Text equal to the key stays as it is; the member that no longer matches keeps its text.
    QCOMPARE(title->text(0), QStringLiteral("按钮.标题"));
    QVERIFY(member->isHidden());

    search->setText("   ");
    QCOMPARE(member->text(0), QStringLiteral("设置代理"));
    for (QTreeWidgetItem *item : allItems(tree)) {
        QVERIFY(!item->isHidden());
        QVERIFY(!item->isExpanded());
    }
}

void TestCommandLibrary::rebuildShowsTreeUnfiltered()
{
    CommandLibrary panel;
    QTreeWidget *tree = treeOf(panel);
    QLineEdit *search = panel.findChild<QLineEdit *>();
    search->setText("qwbcd");
    panel.reload();
    QCOMPARE(search->text(), QStringLiteral("qwbcd"));
    for (QTreeWidgetItem *item : allItems(tree))
        QVERIFY(!item->isHidden());
}

void TestCommandLibrary::ctrlClickShowsLink()
{
    CommandLibrary panel;
    showForMouse(panel, QSize(400, 300));
    QTreeWidget *tree = treeOf(panel);
    QSignalSpy selected(&panel, &CommandLibrary::commandSelected);
    auto *timer = panel.findChild<QTimer *>();
    QVERIFY(timer);

    QTreeWidgetItem *first = itemWithKey(tree, "取文本长度");
    expandPath(first->parent());
    const QColor firstColour = first->foreground(0).color();
    ctrlClick(tree, first);
    QCOMPARE(first->foreground(0).color(), QColor("#FFEB3B"));
    QVERIFY(first->font(0).underline());
    QCOMPARE(tree->currentItem(), first);
    QCOMPARE(first->data(0, Qt::UserRole + 50).toString(), firstColour.name());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 80);
    // Also a plain click: the record is published.
    QCOMPARE(selected.count(), 1);

    // Ctrl+click on another item moves the link; the first item gets its look back.
    QTreeWidgetItem *second = itemWithKey(tree, "文本分割");
    ctrlClick(tree, second);
    QCOMPARE(second->foreground(0).color(), QColor("#FFEB3B"));
    QVERIFY(!first->font(0).underline());
    QVERIFY(!first->data(0, Qt::UserRole + 50).isValid());
    // It had no colour of its own, so it has none again (not a solid black).
    QVERIFY(!first->data(0, Qt::ForegroundRole).isValid());

    // An item that had a colour of its own gets exactly that colour back.
    QTreeWidgetItem *coloured = itemWithKey(tree, "小于");
    coloured->setForeground(0, QBrush(QColor("#12ab34")));
    ctrlClick(tree, coloured);
    QCOMPARE(coloured->data(0, Qt::UserRole + 50).toString(), QStringLiteral("#12ab34"));
    ctrlClick(tree, second);
    QCOMPARE(coloured->foreground(0).color(), QColor("#12ab34"));
    QCOMPARE(coloured->foreground(0).style(), Qt::SolidPattern);
}

void TestCommandLibrary::ctrlClickPublishesTheClickedItemThenCentresIt()
{
    CommandLibrary panel;
    showForMouse(panel, QSize(400, 300));
    QTreeWidget *tree = treeOf(panel);
    QSignalSpy selected(&panel, &CommandLibrary::commandSelected);
    tree->expandAll();
    QTreeWidgetItem *item = itemWithKey(tree, "文本分割");
    tree->scrollToItem(item, QAbstractItemView::PositionAtBottom);
    const QRect before = tree->visualItemRect(item);
    QVERIFY(before.center().y() > tree->viewport()->height() / 2 + before.height());

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, before.center());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<CommandInfo>().name, QStringLiteral("文本分割"));
    QCOMPARE(tree->currentItem(), item);
    QTRY_VERIFY(qAbs(tree->visualItemRect(item).center().y() - tree->viewport()->height() / 2)
                <= before.height());
}

namespace {

// Pixels of the item's row drawn in (about) the link colour, and in (about) white.
QPair<int, int> linkAndWhitePixels(QTreeWidget *tree, QTreeWidgetItem *item)
{
    const QImage image = tree->viewport()->grab(tree->visualItemRect(item)).toImage();
    int link = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 190 && c.blue() < 120)
                ++link;
            else if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                ++white;
        }
    }
    return {link, white};
}

} // namespace

// What the user sees: the link text in the link colour, and the tree's white text again after.
void TestCommandLibrary::linkIsDrawnInTheLinkColour()
{
    CommandLibrary panel;
    QTreeWidgetItem *item = showWithCommand(panel, QSize(400, 600), "取文本长度");
    QVERIFY(item);
    QTreeWidget *tree = treeOf(panel);
    QTest::qWait(0);
    const QPair<int, int> before = linkAndWhitePixels(tree, item);
    QCOMPARE(before.first, 0);
    QVERIFY(before.second > 0);

    ctrlClick(tree, item);
    QVERIFY(!item->isSelected());
    QVERIFY(linkAndWhitePixels(tree, item).first > 0);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(itemWithKey(tree, "小于")).center());
    // Drawn as before the link (a solid brush of the default brush's black would darken the
    // text, whose white pixels would then be missing).
    QCOMPARE(linkAndWhitePixels(tree, item), before);
}

void TestCommandLibrary::linkEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("plain click") << "click";
    QTest::newRow("ctrl click on empty space") << "ctrl-empty";
    QTest::newRow("focus out") << "focus";
    QTest::newRow("rebuild") << "rebuild";
    QTest::newRow("ctrl released") << "timer";
}

void TestCommandLibrary::linkEnds()
{
    QFETCH(QString, how);
    CommandLibrary panel;
    QTreeWidgetItem *item = showWithCommand(panel, QSize(400, 2000), "取文本长度");
    QVERIFY(item);
    QTreeWidget *tree = treeOf(panel);
    auto *timer = panel.findChild<QTimer *>();
    ctrlClick(tree, item);
    QVERIFY(item->font(0).underline());

    if (how == "click") {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(itemWithKey(tree, "小于")).center());
    } else if (how == "ctrl-empty") {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(10, tree->viewport()->height() - 5));
    } else if (how == "focus") {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(tree, &out);
    } else if (how == "rebuild") {
        panel.reload();
        QVERIFY(!timer->isActive());
        return;
    } else {
        // The user lets go of Ctrl: the next tick ends the link.
        QTest::keyRelease(tree, Qt::Key_Control, Qt::NoModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!item->font(0).underline(), 1000);
    }
    QVERIFY(!item->font(0).underline());
    QVERIFY(!item->data(0, Qt::ForegroundRole).isValid());
    QVERIFY(!timer->isActive());
}

void TestCommandLibrary::linkStaysWhileCtrlIsHeld()
{
    CommandLibrary panel;
    QTreeWidgetItem *item = showWithCommand(panel, QSize(400, 300), "取文本长度");
    QVERIFY(item);
    QTreeWidget *tree = treeOf(panel);

    QTest::keyPress(panel.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    ctrlClick(tree, item);
    QTest::qWait(250);
    QVERIFY(item->font(0).underline());
    QTest::keyRelease(panel.windowHandle(), Qt::Key_Control, Qt::NoModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!item->font(0).underline(), 1000);
}

QTEST_MAIN(TestCommandLibrary)
#include "tst_commandlibrary.moc"
