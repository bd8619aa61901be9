// The canvas's right-click menus, read and triggered from buildContextMenu without running
// them; one test sends a real context-menu event and dismisses the menu it opens.

#include "canvasfixture.h"
#include "eventsignatures.h"
#include "scriptedpromptservice.h"
#include "tabwidgetcomponent.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// The entries of a menu, "—" for a separator.
QStringList entries(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

// The action at a path of texts separated by " / " ("事件 / 单击"); null when missing.
QAction *actionAt(const QMenu *menu, const QString &path)
{
    const QStringList steps = path.split(QStringLiteral(" / "));
    const QMenu *current = menu;
    QAction *found = nullptr;
    for (const QString &step : steps) {
        if (!current)
            return nullptr;
        found = nullptr;
        for (QAction *action : current->actions()) {
            if (!action->isSeparator() && action->text() == step) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        current = found->menu();
    }
    return found;
}

std::unique_ptr<QMenu> menuAt(DesignCanvas &canvas, ComponentWidget *component)
{
    const QPoint view = canvas.mapFromScene(component->sceneBoundingRect().center());
    return std::unique_ptr<QMenu>(canvas.buildContextMenu(view));
}

// A view point on the tab of the page.
QPoint tabPoint(DesignCanvas &canvas, TabWidgetComponent *tab, int page)
{
    for (int x = 0; x < int(tab->size().width()); ++x) {
        if (tab->tabAt(QPointF(x, 10)) == page)
            return canvas.mapFromScene(tab->mapToScene(QPointF(x + 2, 10)));
    }
    return QPoint(-1, -1);
}

} // namespace

class TestLegacyMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<ComponentWidget *>(); }
    void events_data();
    void events();
    void eventsReachTheirStubs_data();
    void eventsReachTheirStubs();
    void windowHasLockButNoStacking();
    void multipleSelection();
    void emptyCanvas();
    void treeAndListEntries();
    void tabWithOnePage();
    void addTabAppendsAndSelects();
    void rename_data();
    void rename();
    void gotoPage();
    void deletePageRemovesItsItemsUndoably();
    void designedMenuEntries();
    void designedMenuEmpty_data();
    void designedMenuEmpty();
    void contextMenuRequestedOncePerClick();
};

void TestLegacyMenu::events_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("window")
        << int(ZQ::Window)
        << QStringLiteral(
               "创建完毕 关闭 关闭询问 尺寸改变 大小改变 位置改变 — 按键按下 按键释放 "
               "鼠标按下 鼠标释放 鼠标移动 滚轮滚动 — 获得焦点 失去焦点 激活 失活 定时器 "
               "自定义事件 接收文本 — 单击 双击 绘制");
    QTest::newRow("button") << int(ZQ::Button)
                            << QStringLiteral("单击 双击 鼠标进入 鼠标离开 获得焦点 失去焦点");
    QTest::newRow("label") << int(ZQ::Label) << QStringLiteral("单击 鼠标进入 鼠标离开");
    QTest::newRow("rich edit") << int(ZQ::RichEdit)
                               << QStringLiteral("单击 文本改变 获得焦点 失去焦点");
    QTest::newRow("super text box") << int(ZQ::SuperTextBox) << QStringLiteral("单击 滚动");
    QTest::newRow("radio") << int(ZQ::RadioButton) << QStringLiteral("点击 值改变");
    QTest::newRow("combo") << int(ZQ::ComboBox) << QStringLiteral("单击 文本改变 项目改变");
    QTest::newRow("list box") << int(ZQ::ListBox) << QStringLiteral("单击 选择改变 双击");
    QTest::newRow("slider") << int(ZQ::Slider) << QStringLiteral("值改变");
    QTest::newRow("tree") << int(ZQ::TreeView)
                          << QStringLiteral("选择改变 单击 双击 开始编辑 结束编辑");
    QTest::newRow("list view") << int(ZQ::ListView)
                               << QStringLiteral(
                                      "选择改变 单击 双击 列头点击 开始编辑 结束编辑 右键单击 "
                                      "按键按下 开始拖拽 项目激活");
    QTest::newRow("group box") << int(ZQ::GroupBox) << QStringLiteral("单击");
    QTest::newRow("picture box") << int(ZQ::PictureBox) << QStringLiteral("单击");
}

void TestLegacyMenu::events()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *component = kind == ZQ::Window
        ? ZQTest::mainWindowOf(*canvas)
        : ZQTest::addAt(*canvas, ZQ::ComponentType(kind), QPointF(40, 80));
    QVERIFY(component);
    QSignalSpy spy(canvas.get(), &DesignCanvas::editEventRequested);
    auto menu = menuAt(*canvas, component);
    QAction *events = actionAt(menu.get(), QStringLiteral("事件"));
    QVERIFY(events && events->menu());
    QCOMPARE(entries(events->menu()).join(QLatin1Char(' ')), expected);

    events->menu()->actions().last()->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<ComponentWidget *>(), component);
    QCOMPARE(spy.at(0).at(1).toString(), expected.split(QLatin1Char(' ')).last());
}

void TestLegacyMenu::eventsReachTheirStubs_data()
{
    QTest::addColumn<int>("kind");
    // Entries no stub calls yet: the edit controls and the combo box have no click stub.
    QTest::addColumn<QStringList>("uncalled");
    const QStringList click {QStringLiteral("单击")};
    QTest::newRow("button") << int(ZQ::Button) << QStringList();
    QTest::newRow("label") << int(ZQ::Label) << QStringList();
    QTest::newRow("text box") << int(ZQ::TextBox) << click;
    QTest::newRow("text area") << int(ZQ::TextArea) << click;
    QTest::newRow("rich edit") << int(ZQ::RichEdit) << click;
    QTest::newRow("super text box") << int(ZQ::SuperTextBox) << click;
    QTest::newRow("check box") << int(ZQ::CheckBox) << QStringList();
    QTest::newRow("radio button") << int(ZQ::RadioButton) << QStringList();
    QTest::newRow("combo") << int(ZQ::ComboBox) << click;
    QTest::newRow("list box") << int(ZQ::ListBox) << QStringList();
    QTest::newRow("progress bar") << int(ZQ::ProgressBar) << QStringList();
    QTest::newRow("slider") << int(ZQ::Slider) << QStringList();
    QTest::newRow("tree") << int(ZQ::TreeView) << QStringList();
    QTest::newRow("list view") << int(ZQ::ListView) << QStringList();
}

// Every event the menu offers for a control is a name the program's event stub of its kind calls
// a handler under: a handler the menu wrote under another name would never run.
void TestLegacyMenu::eventsReachTheirStubs()
{
    QFETCH(int, kind);
    QFETCH(QStringList, uncalled);
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *component = ZQTest::addAt(*canvas, ZQ::ComponentType(kind), QPointF(40, 80));
    QVERIFY(component);
    auto menu = menuAt(*canvas, component);
    QAction *events = actionAt(menu.get(), QStringLiteral("事件"));
    QVERIFY(events && events->menu());
    QStringList called;
    for (const Win32Emitter::EventSignature &event : Win32Emitter::controlEvents(kind)) {
        called << event.suffixes;
        // The list box's selection stub calls the click handler as well.
        if (event.call == Win32Emitter::StubCall::ListBoxSelection)
            called << QStringLiteral(".单击");
    }
    QStringList missing;
    for (const QString &entry : entries(events->menu())) {
        if (entry != QStringLiteral("—") && !called.contains(QLatin1Char('.') + entry))
            missing << entry;
    }
    QCOMPARE(missing, uncalled);
}

void TestLegacyMenu::windowHasLockButNoStacking()
{
    auto canvas = ZQTest::newCanvas();
    auto menu = menuAt(*canvas, ZQTest::mainWindowOf(*canvas));
    QCOMPARE(entries(menu.get()),
             (QStringList {"打开命令库", "—", "事件", "设置右键菜单", "—", "剪切", "复制", "粘贴",
                           "删除", "—", "锁定"}));

    ComponentWidget *button = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 80));
    QSignalSpy library(canvas.get(), &DesignCanvas::gotoCommandLibraryRequested);
    menu = menuAt(*canvas, button);
    QCOMPARE(entries(menu.get()).mid(9),
             (QStringList {"—", "置于最前", "置于上层", "置于下层", "置于最后", "—", "锁定"}));
    actionAt(menu.get(), QStringLiteral("打开命令库"))->trigger();
    QCOMPARE(library.count(), 1);
    QCOMPARE(library.at(0).at(0).toString(), QStringLiteral("按钮"));

    actionAt(menu.get(), QStringLiteral("锁定"))->trigger();
    QVERIFY(button->isLocked());
    menu = menuAt(*canvas, button);
    QVERIFY(actionAt(menu.get(), QStringLiteral("解锁")));
    QVERIFY(!actionAt(menu.get(), QStringLiteral("锁定")));
}

void TestLegacyMenu::multipleSelection()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *a = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 80));
    ComponentWidget *b = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 200));
    ComponentWidget *c = ZQTest::addAt(*canvas, ZQ::Button, QPointF(300, 200));

    canvas->selectComponent(a, false);
    auto menu = menuAt(*canvas, a);
    QVERIFY(!actionAt(menu.get(), QStringLiteral("对齐")));
    QVERIFY(!actionAt(menu.get(), QStringLiteral("尺寸")));
    QVERIFY(!actionAt(menu.get(), QStringLiteral("布局")));

    canvas->selectComponent(b, true);
    menu = menuAt(*canvas, b);
    QCOMPARE(canvas->selectedComponents(), (QList<ComponentWidget *> {a, b}));
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("对齐"))->menu()),
             (QStringList {"左对齐", "右对齐", "顶对齐", "底对齐", "—", "水平居中", "垂直居中"}));
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("尺寸"))->menu()),
             (QStringList {"相同宽度", "相同高度", "相同大小"}));
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("布局"))->menu()),
             (QStringList {"水平布局", "垂直布局", "—", "取消布局"}));
    actionAt(menu.get(), QStringLiteral("对齐 / 左对齐"))->trigger();
    QCOMPARE(a->x(), b->x());

    menu = menuAt(*canvas, c);
    QCOMPARE(canvas->selectedComponents(), (QList<ComponentWidget *> {c}));
    QVERIFY(!actionAt(menu.get(), QStringLiteral("对齐")));
}

void TestLegacyMenu::emptyCanvas()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *a = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 80));
    canvas->selectComponent(a, false);
    std::unique_ptr<QMenu> menu(
        canvas->buildContextMenu(canvas->mapFromScene(QPointF(1500, 1200))));
    QCOMPARE(entries(menu.get()), (QStringList {"粘贴", "—", "全选"}));
    QCOMPARE(canvas->selectedComponents(), (QList<ComponentWidget *> {a}));
    actionAt(menu.get(), QStringLiteral("全选"))->trigger();
    QCOMPARE(canvas->selectedComponents().size(), canvas->components().size());
}

void TestLegacyMenu::treeAndListEntries()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *tree = ZQTest::addAt(*canvas, ZQ::TreeView, QPointF(40, 80));
    ComponentWidget *list = ZQTest::addAt(*canvas, ZQ::ListView, QPointF(400, 80));
    auto menu = menuAt(*canvas, tree);
    QCOMPARE(entries(menu.get()).mid(0, 6),
             (QStringList {"打开命令库", "—", "事件", "编辑树节点", "—", "设置右键菜单"}));
    menu = menuAt(*canvas, list);
    QCOMPARE(entries(menu.get()).mid(0, 6),
             (QStringList {"打开命令库", "—", "事件", "编辑项目", "—", "设置右键菜单"}));
    QStringList runs;
    canvas->runDialog = [&](QDialog &dialog) {
        runs << dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    actionAt(menu.get(), QStringLiteral("编辑项目"))->trigger();
    QCOMPARE(runs, QStringList {QStringLiteral("设置列表视图项目")});
}

void TestLegacyMenu::tabWithOnePage()
{
    auto canvas = ZQTest::newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(
        ZQTest::addAt(*canvas, ZQ::TabWidget, QPointF(40, 80)));
    QVERIFY(tab);
    while (tab->pageCount() > 1)
        tab->removeTab(tab->pageCount() - 1);
    std::unique_ptr<QMenu> menu(canvas->buildContextMenu(tabPoint(*canvas, tab, 0)));
    QCOMPARE(entries(menu.get()),
             (QStringList {"添加标签页", "插入标签页", "重命名", "—", "打开命令库", "—", "事件",
                           "—", "剪切", "复制", "粘贴", "删除", "—", "置于最前", "置于上层",
                           "置于下层", "置于最后", "—", "锁定"}));
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("事件"))->menu()),
             (QStringList {"单击", "双击"}));
    QCOMPARE(canvas->selectedComponents(), (QList<ComponentWidget *> {tab}));
}

void TestLegacyMenu::addTabAppendsAndSelects()
{
    auto canvas = ZQTest::newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(
        ZQTest::addAt(*canvas, ZQ::TabWidget, QPointF(40, 80)));
    QCOMPARE(tab->pageCount(), 2);
    canvas->setModified(false);
    // On the page area, off every tab: no page entries beside "添加标签页".
    auto menu = menuAt(*canvas, tab);
    QVERIFY(!actionAt(menu.get(), QStringLiteral("插入标签页")));
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("转到标签页"))->menu()), tab->tabTitles());
    actionAt(menu.get(), QStringLiteral("添加标签页"))->trigger();
    QCOMPARE(tab->pageCount(), 3);
    QCOMPARE(tab->tabTitle(2), QStringLiteral("标签3"));
    QCOMPARE(tab->currentIndex(), 2);
    QVERIFY(canvas->isModified());

    menu.reset(canvas->buildContextMenu(tabPoint(*canvas, tab, 0)));
    actionAt(menu.get(), QStringLiteral("插入标签页"))->trigger();
    QCOMPARE(tab->pageCount(), 4);
    QCOMPARE(tab->tabTitle(0), QStringLiteral("标签4"));
    QCOMPARE(tab->currentIndex(), 0);
}

void TestLegacyMenu::rename_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("changed");
    QTest::newRow("new title") << false << QStringLiteral("设置") << true;
    QTest::newRow("empty") << false << QString() << false;
    QTest::newRow("same") << false << QStringLiteral("SAME") << false;
    QTest::newRow("cancelled") << true << QString() << false;
}

void TestLegacyMenu::rename()
{
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(bool, changed);
    auto canvas = ZQTest::newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(
        ZQTest::addAt(*canvas, ZQ::TabWidget, QPointF(40, 80)));
    const QString title = tab->tabTitle(1);
    canvas->setModified(false);
    ZQTest::ScriptedPromptService prompts;
    if (cancel)
        prompts.cancelText();
    else
        prompts.answerText(answer == QLatin1String("SAME") ? title : answer);
    std::unique_ptr<QMenu> menu(canvas->buildContextMenu(tabPoint(*canvas, tab, 1)));
    actionAt(menu.get(), QStringLiteral("重命名"))->trigger();
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("重命标签"));
    QCOMPARE(prompts.questions().at(0).text, QStringLiteral("输入新名称:"));
    QCOMPARE(prompts.questions().at(0).initial, title);
    QCOMPARE(tab->tabTitle(1), changed ? answer : title);
    QCOMPARE(canvas->isModified(), changed);
}

void TestLegacyMenu::gotoPage()
{
    auto canvas = ZQTest::newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(
        ZQTest::addAt(*canvas, ZQ::TabWidget, QPointF(40, 80)));
    canvas->setModified(false);
    auto menu = menuAt(*canvas, tab);
    QMenu *pages = actionAt(menu.get(), QStringLiteral("转到标签页"))->menu();
    QVERIFY(pages->actions().at(0)->isChecked());
    QVERIFY(!pages->actions().at(1)->isChecked());
    QCOMPARE(pages->actions().at(1)->data().toInt(), 1);
    pages->actions().at(1)->trigger();
    QCOMPARE(tab->currentIndex(), 1);
    QVERIFY(!canvas->isModified());
}

void TestLegacyMenu::deletePageRemovesItsItemsUndoably()
{
    auto canvas = ZQTest::newCanvas();
    auto *tab = qobject_cast<TabWidgetComponent *>(
        ZQTest::addAt(*canvas, ZQ::TabWidget, QPointF(40, 80)));
    tab->setProperty(QStringLiteral("width"), 400);
    tab->setProperty(QStringLiteral("height"), 300);
    tab->setCurrentIndex(1);
    QList<ComponentWidget *> items;
    QList<QPointF> positions;
    for (const QPointF at : {QPointF(60, 160), QPointF(200, 240)}) {
        ComponentWidget *item = ZQTest::addAt(*canvas, ZQ::Button, at);
        if (item->parentItem() != tab)
            canvas->attachToTabPage(item, tab);
        QCOMPARE(tab->pageOf(item), 1);
        items << item;
        positions << item->scenePos();
    }
    const QString ids[] = {items.at(0)->componentId(), items.at(1)->componentId()};
    const int undoBefore = canvas->undoStack()->count();
    canvas->setModified(false);

    std::unique_ptr<QMenu> menu(canvas->buildContextMenu(tabPoint(*canvas, tab, 1)));
    actionAt(menu.get(), QStringLiteral("删除标签页"))->trigger();
    QCOMPARE(tab->pageCount(), 1);
    QVERIFY(!canvas->componentById(ids[0]));
    QVERIFY(!canvas->componentById(ids[1]));
    QCOMPARE(canvas->undoStack()->count(), undoBefore + 2);
    QCOMPARE(canvas->undoStack()->text(undoBefore), QStringLiteral("删除组件"));
    QVERIFY(canvas->isModified());

    canvas->undoStack()->undo();
    canvas->undoStack()->undo();
    for (int i = 0; i < 2; ++i) {
        ComponentWidget *back = canvas->componentById(ids[i]);
        QVERIFY(back);
        QVERIFY(!back->parentItem());
        QVERIFY(back->isVisible());
        QCOMPARE(back->scenePos(), positions.at(i));
        QVERIFY(!back->properties().contains(QStringLiteral("_parentTabWidget")));
        QCOMPARE(tab->pageOf(back), -1);
    }
}

void TestLegacyMenu::designedMenuEntries()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 80));
    button->setProperty(
        QStringLiteral("designContextMenu"),
        QStringLiteral(R"({"items":[{"kind":"item","text":"打开","handler":" open "},)"
                       R"({"kind":"separator"},{"kind":"submenu","text":"编辑","items":[)"
                       R"({"kind":"item","text":"复制","handler":"copy"},)"
                       R"({"kind":"item","text":"无","handler":" "}]}],"version":1})"));
    QSignalSpy events(canvas.get(), &DesignCanvas::editEventRequested);
    QSignalSpy designer(canvas.get(), &DesignCanvas::designContextMenuEditRequested);
    auto menu = menuAt(*canvas, button);
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("设置右键菜单"))->menu()),
             (QStringList {"编辑右键菜单…", "已设置的菜单"}));
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("设置右键菜单 / 已设置的菜单"))->menu()),
             (QStringList {"打开", "编辑 > 复制"}));
    actionAt(menu.get(), QStringLiteral("设置右键菜单 / 已设置的菜单 / 编辑 > 复制"))->trigger();
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(1).toString(), QStringLiteral("右键菜单_copy"));
    actionAt(menu.get(), QStringLiteral("设置右键菜单 / 编辑右键菜单…"))->trigger();
    QCOMPARE(designer.count(), 1);
    QCOMPARE(designer.at(0).at(0).value<ComponentWidget *>(), button);
}

void TestLegacyMenu::designedMenuEmpty_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("expected");
    const QStringList editOnly {QStringLiteral("编辑右键菜单…")};
    QTest::newRow("empty") << QString() << editOnly;
    QTest::newRow("not json") << QStringLiteral("{items") << editOnly;
    QTest::newRow("array") << QStringLiteral("[1]") << editOnly;
    QTest::newRow("no items") << QStringLiteral(R"({"items":[]})") << editOnly;
    QTest::newRow("no handlers") << QStringLiteral(R"({"items":[{"kind":"item","text":"甲"}]})")
                                 << QStringList {QStringLiteral("编辑右键菜单…"),
                                                 QStringLiteral("已设置的菜单")};
}

void TestLegacyMenu::designedMenuEmpty()
{
    QFETCH(QString, json);
    QFETCH(QStringList, expected);
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 80));
    button->setProperty(QStringLiteral("designContextMenu"), json);
    auto menu = menuAt(*canvas, button);
    QCOMPARE(entries(actionAt(menu.get(), QStringLiteral("设置右键菜单"))->menu()), expected);
    if (QAction *handlers = actionAt(menu.get(), QStringLiteral("设置右键菜单 / 已设置的菜单")))
        QVERIFY(handlers->menu()->actions().isEmpty());
}

void TestLegacyMenu::contextMenuRequestedOncePerClick()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 80));
    QSignalSpy spy(canvas.get(), &DesignCanvas::contextMenuRequested);
    const QPoint points[] = {canvas->mapFromScene(button->sceneBoundingRect().center()),
                             canvas->mapFromScene(QPointF(1500, 1200))};
    for (const QPoint &at : points) {
        bool dismissed = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
                dismissed = true;
            }
        });
        closer.start(10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
        QVERIFY(dismissed);
    }
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toPoint(), points[0]);
    QCOMPARE(spy.at(1).at(0).toPoint(), points[1]);
}

QTEST_MAIN(TestLegacyMenu)
#include "tst_legacy_menu.moc"
