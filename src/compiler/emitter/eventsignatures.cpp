#include "eventsignatures.h"

#include "buildrecords.h"

#include <QHash>

namespace Win32Emitter {

namespace {

using Events = QVector<EventSignature>;

EventSignature v(const char *event, const char *parameters = "")
{
    return {QStringLiteral("void"), QString::fromLatin1(event), QString::fromLatin1(parameters)};
}

EventSignature b(const char *event, const char *parameters)
{
    return {QStringLiteral("bool"), QString::fromLatin1(event), QString::fromLatin1(parameters)};
}

const char *const mouse = "int _ZQ_x, int _ZQ_y, int _ZQ_button";
const char *const key = "int _ZQ_keyCode";
const char *const selection = "int _currentIndex, const std::wstring& _currentText";
const char *const value = "int _value";
const char *const item = "HTREEITEM _ZQ_hItem";
const char *const cell = "int _ZQ_row, int _ZQ_col";

Events textBoxEvents(bool superTextBox)
{
    Events events {v("TextChange"),       v("GotFocus"),       v("LostFocus"),
                   v("MouseDown", mouse), v("MouseUp", mouse), v("MouseMove", mouse),
                   v("KeyDown", key),     v("KeyUp", key),     v("Enter")};
    if (superTextBox)
        events << v("Scroll");
    return events;
}

Events listViewEvents()
{
    return {v("SelectChange", cell),
            v("Click", cell),
            v("DoubleClick", cell),
            v("RightClick", "int _ZQ_row, int _ZQ_col, int _ZQ_x, int _ZQ_y"),
            v("KeyDown", "int _ZQ_vkey"),
            v("BeginDrag", "int _ZQ_row"),
            v("ItemActivate", cell),
            v("ColumnClick", "int _ZQ_colIndex"),
            b("BeginLabelEdit", "int _ZQ_row"),
            v("EndLabelEdit", "int _ZQ_row, const std::wstring& _ZQ_newText"),
            v("ItemCheckStateChange", "int _ZQ_row, bool _ZQ_checked")};
}

QHash<int, Events> buildControlEvents()
{
    const Events labelEvents {v("Click"), v("DoubleClick"), v("MouseEnter"), v("MouseLeave")};
    const Events checkEvents {v("Click"), v("ValueChange")};
    return {
        {ZQ::TabWidget,
         {b("TabChanging", "int _ZQ_oldTab, int _ZQ_newTab"), v("TabChange", "int _ZQ_tabIndex"),
          v("RightClick", "int _ZQ_tabIndex, int _ZQ_x, int _ZQ_y")}},
        {ZQ::Button,
         {v("Click"), v("DoubleClick"), v("MouseEnter"), v("MouseLeave"), v("GotFocus"),
          v("LostFocus"), v("MouseDown", mouse), v("MouseUp", mouse), v("MouseMove", mouse),
          v("KeyDown", key), v("KeyUp", key), v("DropDownMenu")}},
        {ZQ::Label, labelEvents},
        {ZQ::PictureBox, labelEvents},
        {ZQ::TextBox, textBoxEvents(false)},
        {ZQ::TextArea, textBoxEvents(false)},
        {ZQ::RichEdit, textBoxEvents(false)},
        {ZQ::SuperTextBox, textBoxEvents(true)},
        {ZQ::CheckBox, checkEvents},
        {ZQ::RadioButton, checkEvents},
        {ZQ::ComboBox,
         {v("SelectChange", selection), v("DropDown"), v("CloseUp"), v("TextChange")}},
        {ZQ::ListBox,
         {v("SelectChange", selection), v("DoubleClick", "int _index, const std::wstring& _text")}},
        {ZQ::ProgressBar, {v("ValueChange", value)}},
        {ZQ::Slider, {v("ValueChange", value), v("ThumbTrack", value), v("ThumbRelease", value)}},
        {ZQ::TreeView,
         {v("SelectChange", item), v("Click", item), v("DoubleClick", item),
          v("RightClick", "HTREEITEM _ZQ_hItem, int _ZQ_x, int _ZQ_y"),
          v("KeyDown", "int _ZQ_vkey"), v("BeginDrag", item), v("Expanding", item),
          v("Collapsing", item), v("Expand", item), v("Collapse", item), b("BeginLabelEdit", item),
          v("EndLabelEdit", "HTREEITEM _ZQ_hItem, const std::wstring& _ZQ_newText"),
          v("CheckStateChange", "HTREEITEM _ZQ_hItem, bool _ZQ_checked")}},
        {ZQ::ListView, listViewEvents()},
        {ZQ::Table, listViewEvents()},
    };
}

} // namespace

const QVector<EventSignature> &mainWindowEvents()
{
    static const Events events {
        v("Create"),
        v("Close"),
        b("CloseQuery", ""),
        v("Resize", "int _ZQ_width, int _ZQ_height"),
        v("Move", "int _ZQ_x, int _ZQ_y"),
        v("KeyDown", key),
        v("KeyUp", key),
        v("MouseDown", mouse),
        v("MouseUp", mouse),
        v("MouseMove", mouse),
        v("MouseWheel", "int _ZQ_x, int _ZQ_y, int _ZQ_delta"),
        v("Timer"),
        v("GotFocus"),
        v("LostFocus"),
        v("Activate"),
        v("Deactivate"),
        v("CustomEvent", "int _ZQ_eventId, int _ZQ_param1, int _ZQ_param2"),
        v("ReceiveText", "const std::wstring& _ZQ_text"),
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

QString eventDeclaration(const QString &prefix, const EventSignature &event)
{
    return QStringLiteral("%1 On_%2_%3(%4);")
        .arg(event.returnType, prefix, event.event, event.parameters);
}

} // namespace Win32Emitter
