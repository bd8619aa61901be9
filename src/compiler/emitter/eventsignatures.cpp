#include "eventsignatures.h"

#include "buildrecords.h"

#include <QHash>

namespace Win32Emitter {

namespace {

using Events = QVector<EventSignature>;
using Locals = QVector<StubLocal>;

// One entry: its result, name, parameters and event-name chain (names separated by "|").
EventSignature event(const char *result, const char *name, const char *parameters,
                     const char *suffixes, Locals locals = {},
                     NoHandlerBody noHandler = NoHandlerBody::Nothing)
{
    EventSignature e;
    e.returnType = QString::fromLatin1(result);
    e.event = QString::fromLatin1(name);
    e.parameters = QString::fromLatin1(parameters);
    e.suffixes = QString::fromUtf8(suffixes).split(QLatin1Char('|'));
    e.locals = std::move(locals);
    e.noHandler = noHandler;
    return e;
}

EventSignature v(const char *name, const char *suffixes,
                 NoHandlerBody noHandler = NoHandlerBody::Comment, const char *parameters = "",
                 Locals locals = {})
{
    return event("void", name, parameters, suffixes, std::move(locals), noHandler);
}

StubLocal local(const char *name, const char *type, const char *value)
{
    return {QString::fromUtf8(name), QString::fromLatin1(type), QString::fromLatin1(value)};
}

const char *const mouse = "int _ZQ_x, int _ZQ_y, int _ZQ_button";
const char *const key = "int _ZQ_keyCode";
const char *const selection = "int _currentIndex, const std::wstring& _currentText";
const char *const value = "int _value";
const char *const item = "HTREEITEM _ZQ_hItem";
const char *const cell = "int _ZQ_row, int _ZQ_col";

Locals mouseLocals()
{
    return {local("横坐标", "int", "_ZQ_x"), local("纵坐标", "int", "_ZQ_y"),
            local("按钮", "int", "_ZQ_button")};
}

Locals keyLocal(const char *parameter)
{
    return {local("键码", "int", parameter)};
}

Locals selectionLocals(const char *index, const char *text)
{
    return {local("当前索引", "int", index), local("当前文本", "const std::wstring&", text)};
}

Locals valueLocal()
{
    return {local("当前值", "int", "_value")};
}

Locals itemLocal()
{
    return {local("节点", "intptr_t", "(intptr_t)_ZQ_hItem")};
}

Locals cellLocals()
{
    return {local("行索引", "int", "_ZQ_row"), local("列索引", "int", "_ZQ_col")};
}

// The mouse and key events of buttons and text boxes: nothing without a handler, the three
// mouse values declared on one line.
Events pointerAndKeyEvents()
{
    const auto mouseEvent = [](const char *name, const char *suffixes) {
        EventSignature e = v(name, suffixes, NoHandlerBody::Nothing, mouse, mouseLocals());
        e.localsOnOneLine = true;
        return e;
    };
    return {mouseEvent("MouseDown", ".鼠标按下"), mouseEvent("MouseUp", ".鼠标弹起|.鼠标释放"),
            mouseEvent("MouseMove", ".鼠标移动"),
            v("KeyDown", ".键盘按下", NoHandlerBody::Nothing, key, keyLocal("_ZQ_keyCode")),
            v("KeyUp", ".键盘弹起", NoHandlerBody::Nothing, key, keyLocal("_ZQ_keyCode"))};
}

Events focusEvents()
{
    return {v("GotFocus", ".获得焦点", NoHandlerBody::Nothing),
            v("LostFocus", ".失去焦点", NoHandlerBody::Nothing)};
}

Events buttonEvents()
{
    Events events {v("Click", ".单击|.点击"), v("DoubleClick", ".双击", NoHandlerBody::Nothing),
                   v("MouseEnter", ".鼠标进入", NoHandlerBody::Nothing),
                   v("MouseLeave", ".鼠标离开", NoHandlerBody::Nothing)};
    events << focusEvents() << pointerAndKeyEvents()
           << v("DropDownMenu", ".下拉菜单", NoHandlerBody::Nothing);
    return events;
}

Events textBoxEvents(bool superTextBox)
{
    Events events {v("TextChange", ".文本改变|.内容改变")};
    events << focusEvents() << pointerAndKeyEvents() << v("Enter", ".回车", NoHandlerBody::Nothing);
    if (superTextBox)
        events << v("Scroll", ".滚动", NoHandlerBody::Nothing);
    return events;
}

// Right clicks pass the screen point as _X and _Y, which are always used.
EventSignature rightClick(const char *parameters, Locals locals)
{
    locals << local("_X", "int", "_ZQ_x") << local("_Y", "int", "_ZQ_y");
    EventSignature e = v("RightClick", ".右键单击", NoHandlerBody::Comment, parameters, locals);
    e.alwaysVoid = QStringList {QStringLiteral("_X"), QStringLiteral("_Y")};
    return e;
}

EventSignature virtualKeyDown()
{
    return v("KeyDown", ".按键按下", NoHandlerBody::VoidThenComment, "int _ZQ_vkey",
             keyLocal("_ZQ_vkey"));
}

EventSignature beginLabelEdit(const char *parameters, Locals locals)
{
    EventSignature e = event("bool", "BeginLabelEdit", parameters, ".开始编辑", std::move(locals),
                             NoHandlerBody::AllowByDefault);
    e.call = StubCall::ReturnBoolCast;
    return e;
}

EventSignature endLabelEdit(const char *parameters, Locals locals)
{
    locals << local("新文本", "const std::wstring&", "_ZQ_newText");
    EventSignature e = v("EndLabelEdit", ".结束编辑", NoHandlerBody::Comment, parameters, locals);
    e.alwaysVoid = QStringList {QStringLiteral("新文本")};
    return e;
}

Events treeViewEvents()
{
    const auto itemEvent = [](const char *name, const char *suffixes) {
        return v(name, suffixes, NoHandlerBody::Comment, item, itemLocal());
    };
    Locals checked = itemLocal();
    checked << local("选中", "bool", "_ZQ_checked");
    return {itemEvent("SelectChange", ".选择改变"),
            itemEvent("Click", ".单击|.点击"),
            itemEvent("DoubleClick", ".双击|.项目双击"),
            rightClick("HTREEITEM _ZQ_hItem, int _ZQ_x, int _ZQ_y", itemLocal()),
            virtualKeyDown(),
            itemEvent("BeginDrag", ".开始拖拽"),
            itemEvent("Expanding", ".即将展开|.展开前"),
            itemEvent("Collapsing", ".即将折叠|.即将收起|.折叠前"),
            itemEvent("Expand", ".已展开|.展开后"),
            itemEvent("Collapse", ".已折叠|.折叠后"),
            beginLabelEdit(item, itemLocal()),
            endLabelEdit("HTREEITEM _ZQ_hItem, const std::wstring& _ZQ_newText", itemLocal()),
            v("CheckStateChange", ".复选框状态改变", NoHandlerBody::Comment,
              "HTREEITEM _ZQ_hItem, bool _ZQ_checked", checked)};
}

Events listViewEvents()
{
    const auto cellEvent = [](const char *name, const char *suffixes) {
        return v(name, suffixes, NoHandlerBody::Comment, cell, cellLocals());
    };
    const Locals row {local("行索引", "int", "_ZQ_row")};
    Locals checked = row;
    checked << local("选中", "bool", "_ZQ_checked");
    return {cellEvent("SelectChange", ".选择改变"),
            cellEvent("Click", ".单击|.点击"),
            cellEvent("DoubleClick", ".双击|.项目双击"),
            rightClick("int _ZQ_row, int _ZQ_col, int _ZQ_x, int _ZQ_y", cellLocals()),
            virtualKeyDown(),
            v("BeginDrag", ".开始拖拽", NoHandlerBody::Comment, "int _ZQ_row", row),
            cellEvent("ItemActivate", ".项目激活"),
            v("ColumnClick", ".列头点击|.列头单击", NoHandlerBody::Comment, "int _ZQ_colIndex",
              {local("列索引", "int", "_ZQ_colIndex")}),
            beginLabelEdit("int _ZQ_row", row),
            endLabelEdit("int _ZQ_row, const std::wstring& _ZQ_newText", row),
            v("ItemCheckStateChange", ".项目选中状态改变", NoHandlerBody::Comment,
              "int _ZQ_row, bool _ZQ_checked", checked)};
}

Events tabEvents()
{
    EventSignature changing
        = event("bool", "TabChanging", "int _ZQ_oldTab, int _ZQ_newTab", ".选项卡切换前",
                {local("旧页", "int", "_ZQ_oldTab"), local("新页", "int", "_ZQ_newTab")},
                NoHandlerBody::AllowQuietly);
    changing.call = StubCall::ReturnResult;
    return {changing,
            v("TabChange", ".选项改变|.页改变|.切换|.选项卡切换", NoHandlerBody::Comment,
              "int _ZQ_tabIndex", {local("选中索引", "int", "_ZQ_tabIndex")}),
            rightClick("int _ZQ_tabIndex, int _ZQ_x, int _ZQ_y",
                       {local("索引", "int", "_ZQ_tabIndex")})};
}

Events listBoxEvents()
{
    // The selection stub also serves a click handler; its chain holds the selection names
    // (the click name is looked up by the stub itself).
    EventSignature select = v("SelectChange", ".选择改变|.项目改变", NoHandlerBody::Comment,
                              selection, selectionLocals("_currentIndex", "_currentText"));
    select.call = StubCall::ListBoxSelection;
    select.alwaysVoid = QStringList {QStringLiteral("当前索引"), QStringLiteral("当前文本")};
    EventSignature doubleClick
        = v("DoubleClick", ".双击|.项目双击", NoHandlerBody::Comment,
            "int _index, const std::wstring& _text", selectionLocals("_index", "_text"));
    doubleClick.call = StubCall::ListBoxDoubleClick;
    return {select, doubleClick};
}

QHash<int, Events> buildControlEvents()
{
    const Events labelEvents {v("Click", ".单击|.点击"), v("DoubleClick", ".双击"),
                              v("MouseEnter", ".鼠标进入"), v("MouseLeave", ".鼠标离开")};
    // A check box's and a radio button's click handler is 点击 only.
    const Events checkEvents {v("Click", ".点击"), v("ValueChange", ".值改变|.选中改变")};
    const auto valueEvent = [](const char *name, const char *suffixes) {
        return v(name, suffixes, NoHandlerBody::Comment, value, valueLocal());
    };
    return {
        {ZQ::TabWidget, tabEvents()},
        {ZQ::Button, buttonEvents()},
        {ZQ::Label, labelEvents},
        {ZQ::PictureBox, labelEvents},
        {ZQ::TextBox, textBoxEvents(false)},
        {ZQ::TextArea, textBoxEvents(false)},
        {ZQ::RichEdit, textBoxEvents(false)},
        {ZQ::SuperTextBox, textBoxEvents(true)},
        {ZQ::CheckBox, checkEvents},
        {ZQ::RadioButton, checkEvents},
        {ZQ::ComboBox,
         {v("SelectChange", ".选择改变|.项目改变", NoHandlerBody::Comment, selection,
            selectionLocals("_currentIndex", "_currentText")),
          v("DropDown", ".下拉展开|.展开下拉"), v("CloseUp", ".收起|.收起下拉"),
          v("TextChange", ".文本改变|.内容改变")}},
        {ZQ::ListBox, listBoxEvents()},
        {ZQ::ProgressBar, {valueEvent("ValueChange", ".值改变")}},
        {ZQ::Slider,
         {valueEvent("ValueChange", ".值改变"), valueEvent("ThumbTrack", ".滑块移动|.滑块按下"),
          valueEvent("ThumbRelease", ".滑块释放")}},
        {ZQ::TreeView, treeViewEvents()},
        {ZQ::ListView, listViewEvents()},
        {ZQ::Table, listViewEvents()},
    };
}

// The entries of `events` named in `names`, in that order.
Events pick(const Events &events, const QStringList &names)
{
    Events picked;
    for (const QString &name : names) {
        for (const EventSignature &e : events) {
            if (e.event == name)
                picked << e;
        }
    }
    return picked;
}

QHash<int, Events> buildSubWindowEvents()
{
    const QStringList click {QStringLiteral("Click")};
    const Events clickOnly = pick(buttonEvents(), click);
    const Events labelEvents = pick(controlEvents(ZQ::Label),
                                    {QStringLiteral("MouseEnter"), QStringLiteral("MouseLeave"),
                                     QStringLiteral("Click"), QStringLiteral("DoubleClick")});
    const Events textEvents = pick(textBoxEvents(false), {QStringLiteral("TextChange")});
    Events listBox = listBoxEvents();
    for (EventSignature &e : listBox) {
        // The secondary window calls the double-click handler directly with both values (the
        // selection stub does the same, told by its window).
        if (e.call == StubCall::ListBoxDoubleClick)
            e.call = StubCall::Plain;
    }
    QHash<int, Events> table {
        {ZQ::Button, clickOnly},        {ZQ::CheckBox, clickOnly},     {ZQ::RadioButton, clickOnly},
        {ZQ::Label, labelEvents},       {ZQ::PictureBox, labelEvents}, {ZQ::TextBox, textEvents},
        {ZQ::TextArea, textEvents},     {ZQ::ListBox, listBox},        {ZQ::RichEdit, textEvents},
        {ZQ::SuperTextBox, textEvents},
    };
    for (int same : {int(ZQ::ComboBox), int(ZQ::ProgressBar), int(ZQ::Slider), int(ZQ::TreeView),
                     int(ZQ::ListView), int(ZQ::Table), int(ZQ::TabWidget)})
        table.insert(same, controlEvents(same));
    for (Events &events : table) {
        for (EventSignature &e : events) {
            if (e.noHandler == NoHandlerBody::Nothing)
                e.noHandler = NoHandlerBody::Comment;
        }
    }
    return table;
}

} // namespace

const QVector<EventSignature> &mainWindowEvents()
{
    const auto ints = [](std::initializer_list<std::pair<const char *, const char *>> pairs) {
        Locals locals;
        for (const auto &pair : pairs)
            locals << local(pair.first, "int", pair.second);
        return locals;
    };
    const Locals mouseValues
        = ints({{"横坐标", "_ZQ_x"}, {"纵坐标", "_ZQ_y"}, {"按钮", "_ZQ_button"}});
    EventSignature closeQuery = event("bool", "CloseQuery", "", ".关闭询问");
    static const Events events {
        v("Create", ".创建完毕"),
        v("Close", ".关闭"),
        closeQuery,
        v("Resize", ".尺寸改变|.大小改变", NoHandlerBody::Comment, "int _ZQ_width, int _ZQ_height",
          ints({{"宽度", "_ZQ_width"}, {"高度", "_ZQ_height"}})),
        v("Move", ".位置改变", NoHandlerBody::Comment, "int _ZQ_x, int _ZQ_y",
          ints({{"左边", "_ZQ_x"}, {"顶边", "_ZQ_y"}})),
        v("KeyDown", ".按键按下", NoHandlerBody::Comment, key, keyLocal("_ZQ_keyCode")),
        v("KeyUp", ".按键释放", NoHandlerBody::Comment, key, keyLocal("_ZQ_keyCode")),
        v("MouseDown", ".鼠标按下", NoHandlerBody::Comment, mouse, mouseValues),
        v("MouseUp", ".鼠标释放", NoHandlerBody::Comment, mouse, mouseValues),
        v("MouseMove", ".鼠标移动", NoHandlerBody::Comment, mouse, mouseValues),
        v("MouseWheel", ".滚轮滚动", NoHandlerBody::Comment, "int _ZQ_x, int _ZQ_y, int _ZQ_delta",
          ints({{"横坐标", "_ZQ_x"}, {"纵坐标", "_ZQ_y"}, {"滚动量", "_ZQ_delta"}})),
        v("Timer", ".定时器"),
        v("GotFocus", ".获得焦点"),
        v("LostFocus", ".失去焦点"),
        v("Activate", ".激活"),
        v("Deactivate", ".失活"),
        v("CustomEvent", ".自定义事件", NoHandlerBody::Comment,
          "int _ZQ_eventId, int _ZQ_param1, int _ZQ_param2",
          ints({{"事件编号", "_ZQ_eventId"}, {"参数1", "_ZQ_param1"}, {"参数2", "_ZQ_param2"}})),
        v("ReceiveText", ".接收文本", NoHandlerBody::Comment, "const std::wstring& _ZQ_text",
          {local("内容", "const std::wstring&", "_ZQ_text")}),
    };
    return events;
}

const QVector<EventSignature> &controlEvents(int type)
{
    static const QHash<int, Events> table = buildControlEvents();
    static const Events none;
    const auto it = table.constFind(type);
    return it == table.constEnd() ? none : it.value();
}

const QVector<EventSignature> &subWindowControlEvents(int type)
{
    static const QHash<int, Events> table = buildSubWindowEvents();
    static const Events none;
    const auto it = table.constFind(type);
    return it == table.constEnd() ? none : it.value();
}

QString eventDeclaration(const QString &prefix, const EventSignature &event)
{
    return QStringLiteral("%1 On_%2_%3(%4);")
        .arg(event.returnType, prefix, event.event, event.parameters);
}

} // namespace Win32Emitter
