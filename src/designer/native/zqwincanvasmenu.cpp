// The right-click menu of an item on the native canvas.

#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include "contextmenudocument.h"

#include <QKeySequence>
#include <QMenu>

namespace {

const char menuStyleSheet[]
    = "QMenu { background: #2d2d30; border: 1px solid #3f3f46; color: #ccc; }"
      "QMenu::item { padding: 6px 24px; }"
      "QMenu::item:selected { background: #094771; color: white; }"
      "QMenu::separator { height: 1px; background: #3f3f46; margin: 4px 0; }";

constexpr double lowestZ = -999;

} // namespace

QStringList ZQWinDesignCanvas::eventsOfType(ZQWinControlType type)
{
    switch (type) {
    case ZQWinControlType::Window:
        return {QStringLiteral("创建完毕"), QStringLiteral("关闭"),     QStringLiteral("关闭询问"),
                QStringLiteral("尺寸改变"), QStringLiteral("大小改变"), QStringLiteral("位置改变"),
                QStringLiteral("按键按下"), QStringLiteral("按键释放"), QStringLiteral("鼠标按下"),
                QStringLiteral("鼠标按住"), QStringLiteral("鼠标松开"), QStringLiteral("鼠标移动"),
                QStringLiteral("滚轮滚动"), QStringLiteral("定时器"),   QStringLiteral("获得焦点"),
                QStringLiteral("失去焦点"), QStringLiteral("激活")};
    case ZQWinControlType::Button:
        return {QStringLiteral("单击"),     QStringLiteral("双击"),     QStringLiteral("鼠标进入"),
                QStringLiteral("鼠标离开"), QStringLiteral("获得焦点"), QStringLiteral("失去焦点"),
                QStringLiteral("鼠标按下"), QStringLiteral("鼠标按住"), QStringLiteral("鼠标松开"),
                QStringLiteral("鼠标移动"), QStringLiteral("键盘按下"), QStringLiteral("键盘弹起")};
    case ZQWinControlType::Label:
        return {QStringLiteral("单击"),     QStringLiteral("双击"),     QStringLiteral("鼠标进入"),
                QStringLiteral("鼠标离开"), QStringLiteral("鼠标按下"), QStringLiteral("鼠标按住"),
                QStringLiteral("鼠标松开"), QStringLiteral("鼠标移动")};
    case ZQWinControlType::TextBox:
        return {QStringLiteral("文本改变"), QStringLiteral("内容改变"), QStringLiteral("获得焦点"),
                QStringLiteral("失去焦点"), QStringLiteral("鼠标按下"), QStringLiteral("鼠标按住"),
                QStringLiteral("鼠标松开"), QStringLiteral("鼠标移动"), QStringLiteral("键盘按下"),
                QStringLiteral("键盘弹起"), QStringLiteral("回车")};
    case ZQWinControlType::CheckBox:
    case ZQWinControlType::RadioButton:
        // 点击: the one click name the check box's and radio button's stub calls.
        return {QStringLiteral("点击"), QStringLiteral("值改变")};
    case ZQWinControlType::TextArea:
        return {QStringLiteral("文本改变"), QStringLiteral("内容改变"), QStringLiteral("获得焦点"),
                QStringLiteral("失去焦点"), QStringLiteral("鼠标按下"), QStringLiteral("鼠标按住"),
                QStringLiteral("鼠标松开"), QStringLiteral("鼠标移动")};
    default:
        return {};
    }
}

void ZQWinDesignCanvas::addEventsMenu(QMenu *menu, ZQWinComponentWidget *comp)
{
    QMenu *events = menu->addMenu(QStringLiteral("事件"));
    const QStringList names = eventsOfType(comp->controlType());
    if (names.isEmpty())
        events->addAction(QStringLiteral("(暂无可用事件)"))->setEnabled(false);
    for (const QString &name : names) {
        connect(events->addAction(name), &QAction::triggered, this,
                [this, comp, name] { emit editEventRequested(comp, name); });
    }
}

void ZQWinDesignCanvas::addDesignMenuEntries(QMenu *menu, ZQWinComponentWidget *comp)
{
    QMenu *design = menu->addMenu(QStringLiteral("设置右键菜单"));
    connect(design->addAction(QStringLiteral("编辑右键菜单…")), &QAction::triggered, this,
            [this, comp] { emit designContextMenuEditRequested(comp); });
    const QString json = comp->getProperty(QStringLiteral("designContextMenu")).toString();
    if (!ZQ::contextMenuJsonHasItems(json))
        return;
    QMenu *handlers = design->addMenu(QStringLiteral("已设置的菜单"));
    for (const auto &entry : ZQ::collectContextMenuHandlers(json)) {
        const QString event = QStringLiteral("右键菜单_") + entry.second;
        connect(handlers->addAction(entry.first), &QAction::triggered, this,
                [this, comp, event] { emit editEventRequested(comp, event); });
    }
}

void ZQWinDesignCanvas::addAlignMenu(QMenu *menu)
{
    if (movableSelection().size() <= 1)
        return;
    QMenu *align = menu->addMenu(QStringLiteral("对齐"));
    const auto entry = [this, align](const QString &text, void (ZQWinDesignCanvas::*operation)()) {
        connect(align->addAction(text), &QAction::triggered, this, operation);
    };
    entry(QStringLiteral("左对齐"), &ZQWinDesignCanvas::alignLeft);
    entry(QStringLiteral("水平居中"), &ZQWinDesignCanvas::alignHCenter);
    entry(QStringLiteral("右对齐"), &ZQWinDesignCanvas::alignRight);
    align->addSeparator();
    entry(QStringLiteral("顶对齐"), &ZQWinDesignCanvas::alignTop);
    entry(QStringLiteral("垂直居中"), &ZQWinDesignCanvas::alignVCenter);
    entry(QStringLiteral("底对齐"), &ZQWinDesignCanvas::alignBottom);
    align->addSeparator();
    entry(QStringLiteral("同宽"), &ZQWinDesignCanvas::makeSameWidth);
    entry(QStringLiteral("同高"), &ZQWinDesignCanvas::makeSameHeight);
    entry(QStringLiteral("同尺寸"), &ZQWinDesignCanvas::makeSameSize);
}

void ZQWinDesignCanvas::addItemEntries(QMenu *menu, ZQWinComponentWidget *comp)
{
    QAction *remove = menu->addAction(QStringLiteral("删除组件"));
    remove->setShortcut(QKeySequence::Delete);
    connect(remove, &QAction::triggered, this, [this, comp] {
        if (m_selection.size() < 2 || !m_selection.contains(comp))
            requestRemoveComponent(comp);
        else
            deleteSelectedComponents();
    });
    menu->addSeparator();
    // Z order and the lock are undo steps and part of the saved design.
    connect(menu->addAction(QStringLiteral("置于顶层")), &QAction::triggered, this,
            [this, comp] { pushPropertyCommand(comp, zKey, comp->zValue(), comp->zValue() + 1); });
    connect(menu->addAction(QStringLiteral("置于底层")), &QAction::triggered, this, [this, comp] {
        pushPropertyCommand(comp, zKey, comp->zValue(), qMax(lowestZ, comp->zValue() - 1));
    });
    menu->addSeparator();
    const bool locked = comp->isLocked();
    connect(menu->addAction(locked ? QStringLiteral("解锁组件") : QStringLiteral("锁定组件")),
            &QAction::triggered, this,
            [this, comp, locked] { pushPropertyCommand(comp, lockedKey, locked, !locked); });
}

QMenu *ZQWinDesignCanvas::buildContextMenu(ZQWinComponentWidget *comp)
{
    if (!comp)
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setStyleSheet(QString::fromUtf8(menuStyleSheet));
    addEventsMenu(menu, comp);
    addDesignMenuEntries(menu, comp);
    addAlignMenu(menu);
    menu->addSeparator();
    if (!comp->isWindow()) {
        addItemEntries(menu, comp);
        menu->addSeparator();
    }
    const QString typeName = ZQWinComponentWidget::typeDisplayName(comp->controlType());
    connect(menu->addAction(QStringLiteral("打开支持库")), &QAction::triggered, this,
            [this, typeName] { emit gotoCommandLibraryRequested(typeName); });
    connect(menu->addAction(QStringLiteral("属性")), &QAction::triggered, this, [this, comp] {
        selectComponent(comp, false);
        emit openPropertiesRequested();
    });
    return menu;
}

void ZQWinDesignCanvas::showContextMenu(ZQWinComponentWidget *comp, const QPoint &globalPos)
{
    QMenu *menu = buildContextMenu(comp);
    if (!menu)
        return;
    menu->exec(globalPos);
    menu->deleteLater();
}
