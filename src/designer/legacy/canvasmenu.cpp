// The canvas's right-click menus: the tab control's, a component's and the empty canvas's.
// They are built afresh at every right click; nothing of them outlives the menu.

#include "designcanvas.h"

#include "componentwidget.h"
#include "contextmenudocument.h"
#include "prompts.h"
#include "tabwidgetcomponent.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// The "事件" entries of each kind; an empty text stands for a separator. Kinds not listed get
// "单击" alone; the tab control's menu has its own.
const QMap<int, QStringList> &eventEntriesByKind()
{
    static const QMap<int, QStringList> table = [] {
        const QStringList textEntries {QStringLiteral("单击"), QStringLiteral("文本改变"),
                                       QStringLiteral("获得焦点"), QStringLiteral("失去焦点")};
        // A check box's and a radio button's click handler is 点击, the one name their click
        // stub calls.
        const QStringList checkEntries {QStringLiteral("点击"), QStringLiteral("值改变")};
        const QStringList valueEntries {QStringLiteral("值改变")};
        return QMap<int, QStringList> {
            {ZQ::Window,
             {QStringLiteral("创建完毕"),
              QStringLiteral("关闭"),
              QStringLiteral("关闭询问"),
              QStringLiteral("尺寸改变"),
              QStringLiteral("大小改变"),
              QStringLiteral("位置改变"),
              QString(),
              QStringLiteral("按键按下"),
              QStringLiteral("按键释放"),
              QStringLiteral("鼠标按下"),
              QStringLiteral("鼠标释放"),
              QStringLiteral("鼠标移动"),
              QStringLiteral("滚轮滚动"),
              QString(),
              QStringLiteral("获得焦点"),
              QStringLiteral("失去焦点"),
              QStringLiteral("激活"),
              QStringLiteral("失活"),
              QStringLiteral("定时器"),
              QStringLiteral("自定义事件"),
              QStringLiteral("接收文本"),
              QString(),
              QStringLiteral("单击"),
              QStringLiteral("双击"),
              QStringLiteral("绘制")}},
            {ZQ::Button,
             {QStringLiteral("单击"), QStringLiteral("双击"), QStringLiteral("鼠标进入"),
              QStringLiteral("鼠标离开"), QStringLiteral("获得焦点"), QStringLiteral("失去焦点")}},
            {ZQ::Label,
             {QStringLiteral("单击"), QStringLiteral("鼠标进入"), QStringLiteral("鼠标离开")}},
            {ZQ::TextBox, textEntries},
            {ZQ::TextArea, textEntries},
            {ZQ::RichEdit, textEntries},
            {ZQ::SuperTextBox, {QStringLiteral("单击"), QStringLiteral("滚动")}},
            {ZQ::CheckBox, checkEntries},
            {ZQ::RadioButton, checkEntries},
            {ZQ::ComboBox,
             {QStringLiteral("单击"), QStringLiteral("文本改变"), QStringLiteral("项目改变")}},
            {ZQ::ListBox,
             {QStringLiteral("单击"), QStringLiteral("选择改变"), QStringLiteral("双击")}},
            {ZQ::ProgressBar, valueEntries},
            {ZQ::Slider, valueEntries},
            {ZQ::TreeView,
             {QStringLiteral("选择改变"), QStringLiteral("单击"), QStringLiteral("双击"),
              QStringLiteral("开始编辑"), QStringLiteral("结束编辑")}},
            {ZQ::ListView,
             {QStringLiteral("选择改变"), QStringLiteral("单击"), QStringLiteral("双击"),
              QStringLiteral("列头点击"), QStringLiteral("开始编辑"), QStringLiteral("结束编辑"),
              QStringLiteral("右键单击"), QStringLiteral("按键按下"), QStringLiteral("开始拖拽"),
              QStringLiteral("项目激活")}},
        };
    }();
    return table;
}

QStringList eventEntries(int kind)
{
    return eventEntriesByKind().value(kind, {QStringLiteral("单击")});
}

} // namespace

void DesignCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint viewPos = event->pos();
    QMenu *menu = buildContextMenu(viewPos);
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
    emit contextMenuRequested(viewPos);
}

QMenu *DesignCanvas::buildContextMenu(const QPoint &viewPos)
{
    auto *menu = new QMenu(this);
    ComponentWidget *component = componentAt(viewPos);
    if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(component)) {
        fillTabMenu(menu, tabWidget, viewPos);
    } else if (component) {
        fillComponentMenu(menu, component);
    } else {
        connect(menu->addAction(QStringLiteral("粘贴")), &QAction::triggered, this,
                &DesignCanvas::pasteFromClipboard);
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("全选")), &QAction::triggered, this,
                &DesignCanvas::selectAll);
    }
    return menu;
}

void DesignCanvas::fillTabMenu(QMenu *menu, TabWidgetComponent *tabWidget, const QPoint &viewPos)
{
    selectComponent(tabWidget, false);
    const int page = tabWidget->tabAt(tabWidget->mapFromScene(mapToScene(viewPos)));
    const QPointer<TabWidgetComponent> tab(tabWidget);

    connect(menu->addAction(QStringLiteral("添加标签页")), &QAction::triggered, this, [this, tab] {
        if (!tab)
            return;
        tab->addTab(QStringLiteral("标签%1").arg(tab->pageCount() + 1));
        tab->setCurrentIndex(tab->pageCount() - 1);
        setModified(true);
    });
    if (page >= 0) {
        connect(menu->addAction(QStringLiteral("插入标签页")), &QAction::triggered, this,
                [this, tab, page] {
                    if (!tab)
                        return;
                    tab->insertTab(page, QStringLiteral("标签%1").arg(tab->pageCount() + 1));
                    tab->setCurrentIndex(page);
                    setModified(true);
                });
        connect(menu->addAction(QStringLiteral("重命名")), &QAction::triggered, this,
                [this, tab, page] {
                    if (tab)
                        renameTabPage(tab, page);
                });
        if (tabWidget->pageCount() > 1) {
            connect(menu->addAction(QStringLiteral("删除标签页")), &QAction::triggered, this,
                    [this, tab, page] {
                        if (tab)
                            removeTabPage(tab, page);
                    });
        }
    }
    menu->addSeparator();
    if (tabWidget->pageCount() > 1) {
        QMenu *pages = menu->addMenu(QStringLiteral("转到标签页"));
        const QStringList titles = tabWidget->tabTitles();
        for (int i = 0; i < tabWidget->pageCount(); ++i) {
            QAction *action = pages->addAction(titles.value(i));
            action->setCheckable(true);
            action->setData(i);
            action->setChecked(i == tabWidget->currentIndex());
            connect(action, &QAction::triggered, this, [tab, i] {
                if (tab)
                    tab->setCurrentIndex(i);
            });
        }
        menu->addSeparator();
    }
    const QString typeName = ComponentWidget::typeDisplayName(ZQ::TabWidget);
    connect(menu->addAction(QStringLiteral("打开命令库")), &QAction::triggered, this,
            [this, typeName] { emit gotoCommandLibraryRequested(typeName); });
    menu->addSeparator();
    QMenu *events = menu->addMenu(QStringLiteral("事件"));
    for (const QString &name : {QStringLiteral("单击"), QStringLiteral("双击")}) {
        connect(events->addAction(name), &QAction::triggered, this, [this, tab, name] {
            if (tab)
                emit editEventRequested(tab, name);
        });
    }
    menu->addSeparator();
    fillEditAndStackingEntries(menu, tabWidget, true);
}

void DesignCanvas::fillComponentMenu(QMenu *menu, ComponentWidget *component)
{
    if (!m_selectedComponents.contains(component))
        selectComponent(component, false);
    const QPointer<ComponentWidget> target(component);

    const QString typeName = component->typeDisplayName();
    connect(menu->addAction(QStringLiteral("打开命令库")), &QAction::triggered, this,
            [this, typeName] { emit gotoCommandLibraryRequested(typeName); });
    menu->addSeparator();

    QMenu *events = menu->addMenu(QStringLiteral("事件"));
    for (const QString &name : eventEntries(component->componentType())) {
        if (name.isEmpty()) {
            events->addSeparator();
            continue;
        }
        connect(events->addAction(name), &QAction::triggered, this, [this, target, name] {
            if (target)
                emit editEventRequested(target, name);
        });
    }

    if (component->componentType() == ZQ::TreeView) {
        connect(menu->addAction(QStringLiteral("编辑树节点")), &QAction::triggered, this,
                [this, target] { editTreeViewItems(target); });
        menu->addSeparator();
    } else if (component->componentType() == ZQ::ListView) {
        connect(menu->addAction(QStringLiteral("编辑项目")), &QAction::triggered, this,
                [this, target] { editListViewItems(target); });
        menu->addSeparator();
    }

    QMenu *designed = menu->addMenu(QStringLiteral("设置右键菜单"));
    connect(designed->addAction(QStringLiteral("编辑右键菜单…")), &QAction::triggered, this,
            [this, target] {
                if (target)
                    emit designContextMenuEditRequested(target);
            });
    const QString menuJson = component->getProperty(QStringLiteral("designContextMenu")).toString();
    if (ZQ::contextMenuJsonHasItems(menuJson)) {
        QMenu *handlers = designed->addMenu(QStringLiteral("已设置的菜单"));
        for (const auto &entry : ZQ::collectContextMenuHandlers(menuJson)) {
            const QString eventName = QStringLiteral("右键菜单_") + entry.second;
            connect(handlers->addAction(entry.first), &QAction::triggered, this,
                    [this, target, eventName] {
                        if (target)
                            emit editEventRequested(target, eventName);
                    });
        }
    }
    menu->addSeparator();
    fillEditAndStackingEntries(menu, component, component->componentType() != ZQ::Window);
}

// Clipboard, (for two or more selected) alignment, size and layout, stacking and the lock.
void DesignCanvas::fillEditAndStackingEntries(QMenu *menu, ComponentWidget *component,
                                              bool stacking)
{
    connect(menu->addAction(QStringLiteral("剪切")), &QAction::triggered, this,
            &DesignCanvas::cutSelection);
    connect(menu->addAction(QStringLiteral("复制")), &QAction::triggered, this,
            &DesignCanvas::copySelection);
    connect(menu->addAction(QStringLiteral("粘贴")), &QAction::triggered, this,
            &DesignCanvas::pasteFromClipboard);
    connect(menu->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            &DesignCanvas::deleteSelectedComponents);

    const bool tabMenu = component->componentType() == ZQ::TabWidget;
    if (!tabMenu && m_selectedComponents.size() >= 2) {
        menu->addSeparator();
        QMenu *align = menu->addMenu(QStringLiteral("对齐"));
        connect(align->addAction(QStringLiteral("左对齐")), &QAction::triggered, this,
                &DesignCanvas::alignLeft);
        connect(align->addAction(QStringLiteral("右对齐")), &QAction::triggered, this,
                &DesignCanvas::alignRight);
        connect(align->addAction(QStringLiteral("顶对齐")), &QAction::triggered, this,
                &DesignCanvas::alignTop);
        connect(align->addAction(QStringLiteral("底对齐")), &QAction::triggered, this,
                &DesignCanvas::alignBottom);
        align->addSeparator();
        connect(align->addAction(QStringLiteral("水平居中")), &QAction::triggered, this,
                &DesignCanvas::alignHCenter);
        connect(align->addAction(QStringLiteral("垂直居中")), &QAction::triggered, this,
                &DesignCanvas::alignVCenter);
        QMenu *size = menu->addMenu(QStringLiteral("尺寸"));
        connect(size->addAction(QStringLiteral("相同宽度")), &QAction::triggered, this,
                &DesignCanvas::makeSameWidth);
        connect(size->addAction(QStringLiteral("相同高度")), &QAction::triggered, this,
                &DesignCanvas::makeSameHeight);
        connect(size->addAction(QStringLiteral("相同大小")), &QAction::triggered, this,
                &DesignCanvas::makeSameSize);
        QMenu *layout = menu->addMenu(QStringLiteral("布局"));
        connect(layout->addAction(QStringLiteral("水平布局")), &QAction::triggered, this,
                &DesignCanvas::setWindowFlexHorizontal);
        connect(layout->addAction(QStringLiteral("垂直布局")), &QAction::triggered, this,
                &DesignCanvas::setWindowFlexVertical);
        layout->addSeparator();
        connect(layout->addAction(QStringLiteral("取消布局")), &QAction::triggered, this,
                &DesignCanvas::clearWindowFlexLayout);
    }
    menu->addSeparator();
    if (stacking) {
        connect(menu->addAction(QStringLiteral("置于最前")), &QAction::triggered, this,
                &DesignCanvas::bringToFront);
        connect(menu->addAction(QStringLiteral("置于上层")), &QAction::triggered, this,
                &DesignCanvas::bringForward);
        connect(menu->addAction(QStringLiteral("置于下层")), &QAction::triggered, this,
                &DesignCanvas::sendBackward);
        connect(menu->addAction(QStringLiteral("置于最后")), &QAction::triggered, this,
                &DesignCanvas::sendToBack);
        menu->addSeparator();
    }
    connect(
        menu->addAction(component->isLocked() ? QStringLiteral("解锁") : QStringLiteral("锁定")),
        &QAction::triggered, this, &DesignCanvas::toggleLockSelection);
}

// The page's items go first, each through the undoable removal (they would otherwise stay as
// hidden items of a page that is gone); an undo brings them back at top level.
void DesignCanvas::removeTabPage(TabWidgetComponent *tabWidget, int page)
{
    if (page < 0 || page >= tabWidget->pageCount() || tabWidget->pageCount() < 2)
        return;
    const QList<ComponentWidget *> orphans = tabWidget->removeTab(page);
    for (ComponentWidget *item : orphans) {
        detachFromTabWidget(item, tabWidget);
        if (m_components.contains(item))
            removeComponent(item, true);
    }
    setModified(true);
}

void DesignCanvas::renameTabPage(TabWidgetComponent *tabWidget, int page)
{
    const QString oldTitle = tabWidget->tabTitle(page);
    ZQ::TextInputRequest request;
    request.title = QStringLiteral("重命标签");
    request.label = QStringLiteral("输入新名称:");
    request.text = oldTitle;
    request.echo = QLineEdit::Normal;
    QString answer;
    if (!ZQ::prompts().getText(this, request, &answer))
        return;
    if (answer.isEmpty() || answer == oldTitle)
        return;
    tabWidget->setTabTitle(page, answer);
    setModified(true);
}
