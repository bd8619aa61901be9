// The method entries of tree views, progress bars, sliders and tab controls. A tree node is an
// item handle kept in an integer: entries that return one cast it to intptr_t, entries that
// take one cast the argument to HTREEITEM. The value entries serve progress bars and sliders
// alike: their runtime functions decide by the window class.

#include "methodcalls.h"

#include "buildrecords.h"
#include "sourcetext.h"

namespace MethodEntries {

namespace {

// Names for the boolean third argument of methodEntry, so that each table row reads as a word
// where a bare true or false would say nothing.
const bool normalised = true;
const bool asWritten = false;

// "function(O" followed by ", " and each piece, then ")".
QString call(const char *function, const MethodCall &c, const QStringList &pieces = {})
{
    // The pieces go in unchanged, so a piece that needs a cast must bring it along. For object h
    // and the pieces (HTREEITEM)n and t, ZQ_TreeView_SetItemText becomes
    // ZQ_TreeView_SetItemText(h, (HTREEITEM)n, t); with no pieces the text ends as function(h).
    QString text = QLatin1String(function) + QLatin1Char('(') + c.object;
    for (const QString &piece : pieces)
        text += QStringLiteral(", ") + piece;
    return text + QLatin1Char(')');
}

QString node(const MethodCall &c, int index)
{
    // at() needs an index within the list. The entries of this file use at() just for positions
    // below the count they hand to methodEntry and reach later positions through argumentOr; a new
    // entry has to keep to that.
    return QStringLiteral("(HTREEITEM)") + c.texts.at(index);
}

QString nodeResult(const QString &text)
{
    // No parentheses are needed around the call: in C++ a call binds tighter than a cast, so
    // (intptr_t)ZQ_TreeView_GetRoot(h) converts the result and not the function.
    return QStringLiteral("(intptr_t)") + text;
}

// A method of one node argument: function(O, (HTREEITEM)A1).
MethodEntry nodeEntry(const char *chinese, const char *english, const char *function,
                      bool returnsNode = false)
{
    // The lambda keeps the pointer to the function name, not a copy of its characters, so the name
    // must outlive the entry. The string literals passed in the tables do.
    return methodEntry(chinese, english, asWritten, 1, -1,
                       [function, returnsNode](const MethodCall &c) {
                           // With returnsNode set, ZQ_TreeView_GetParent on object h with argument
                           // n becomes (intptr_t)ZQ_TreeView_GetParent(h, (HTREEITEM)n); without
                           // it the outer cast is left off and the result keeps the type the
                           // runtime function gives it.
                           const QString text = call(function, c, {node(c, 0)});
                           return returnsNode ? nodeResult(text) : text;
                       });
}

// A method of the object alone.
MethodEntry plainEntry(const char *chinese, const char *english, const char *function,
                       bool returnsNode = false)
{
    // The texts of the call are not read here, so an argument written in the source does not reach
    // the generated call.
    return methodEntry(chinese, english, asWritten, 0, -1,
                       [function, returnsNode](const MethodCall &c) {
                           const QString text = call(function, c);
                           return returnsNode ? nodeResult(text) : text;
                       });
}

// A method whose arguments go through as written: function(O, A1 ... An) with n = count.
MethodEntry passEntry(const char *chinese, const char *english, const char *function, int count)
{
    // The one count serves twice: as the number given to methodEntry and as the limit on the
    // arguments copied into the call. The two cannot drift apart.
    return methodEntry(chinese, english, asWritten, count, -1,
                       [function, count](const MethodCall &c) -> QString {
                           // mid() cuts off surplus arguments and returns a shorter list when
                           // there are fewer, so unlike at() it has no index that could be out of
                           // range.
                           return call(function, c, c.texts.mid(0, count));
                       });
}

// A message to the control: SendMessageW(O, message, wParam, lParam).
QString message(const MethodCall &c, const char *name, const QString &wParam, const QString &lParam)
{
    // SendMessageW takes exactly four arguments, so a message without parameters still has to be
    // given "0" for both. PBM_STEPIT on object h becomes SendMessageW(h, PBM_STEPIT, 0, 0).
    return QStringLiteral("SendMessageW(") + c.object + QStringLiteral(", ") + QLatin1String(name)
        + QStringLiteral(", ") + wParam + QStringLiteral(", ") + lParam + QLatin1Char(')');
}

// The name of the control the call's object is written as: the identifier, or the control of
// window.control.
QString objectName(const MethodCall &c)
{
    // The call node's first child is the callee, and the callee's first child is the object the
    // method is called on. Each step may yield null, and the result is then an empty name.
    const Parser::ASTNode *callee = c.node ? c.node->child(0) : nullptr;
    const Parser::ASTNode *object = callee ? callee->child(0) : nullptr;
    if (object && (object->type == Parser::NodeIdentifier || object->type == Parser::NodeMember))
        return object->text;
    // An object of another node type, such as the result of a call, has no name. The empty string
    // contains none of the words namesTreeView looks for, so such an object is judged by its
    // expression text alone.
    return QString();
}

// A tree view by its design record; an object of no design record by the name it is written
// as, or its expression.
bool namesTreeView(const MethodCall &c)
{
    // A design record settles the matter in both directions: a control of another kind is refused
    // even if it is called treeView1. The name is consulted just when objectKind is negative.
    if (c.objectKind >= 0)
        return c.objectKind == ZQ::TreeView;
    // The name is trimmed and normalised first, so full-width letters compare equal to plain ones,
    // while the expression is searched as it stands. The search is case sensitive: myTreeView and
    // treeView2 match, treeview does not.
    for (const QString &text : {nfkc(objectName(c).trimmed()), c.object}) {
        if (text.contains(QStringLiteral("树形视图")) || text.contains(QLatin1String("treeView"))
            || text.contains(QLatin1String("TreeView")))
            return true;
    }
    return false;
}

// An entry for the tree views of the design only.
MethodEntry forTreeViews(MethodEntry entry)
{
    // The entry arrives by value, so a freshly built one can be wrapped in place within a table,
    // changed here and handed back.
    entry.objectKind = ZQ::TreeView;
    return entry;
}

} // namespace

// The two adding entries return the new node as an integer. Generated code can hand that integer
// to the entries here and in treeViews that take a node, where node() turns it back into an
// HTREEITEM.
QVector<MethodEntry> treeViewItems()
{
    return {
        methodEntry("添加根节点", "addRoot", normalised, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // A root has no parent, so the sole argument is the text and gets no cast.
                        return nodeResult(call("ZQ_TreeView_AddRoot", c, {c.texts.at(0)}));
                    }),
        methodEntry(
            "添加子节点", "addChild", normalised, 2, -1,
            [](const MethodCall &c) -> QString {
                // The parent comes first and is cast, the text follows as written. Arguments p and
                // t on object h become (intptr_t)ZQ_TreeView_AddChild(h, (HTREEITEM)p, t).
                return nodeResult(call("ZQ_TreeView_AddChild", c, {node(c, 0), c.texts.at(1)}));
            }),
        methodEntry("取节点文本", "getItemText", normalised, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // The result is no node, so it goes without nodeResult.
                        return call("ZQ_TreeView_GetItemText", c, {node(c, 0)});
                    }),
        // A list view has methods of these names; a designed tree view takes them here.
        forTreeViews(nodeEntry("开始编辑", "", "ZQ_TreeView_EditLabel")),
        forTreeViews(nodeEntry("确保可见", "", "ZQ_TreeView_EnsureVisible")),
    };
}

// Picture boxes have an entry under the same two names in windowmethods.cpp, so this one must
// carry a condition that tells the objects apart.
QVector<MethodEntry> treeViewClearing()
{
    MethodEntry clear
        = methodEntry("清空", "clear", asWritten, 0, -1,
                      [](const MethodCall &c) -> QString { return call("ZQ_TreeView_Clear", c); });
    // A predicate is used here and not objectKind, because an object without a design record
    // should also be accepted when its name or expression speaks of a tree view.
    clear.applies = namesTreeView;
    return {clear};
}

// A trailing true marks the entries whose result is a node. When adding an entry that returns one,
// set it, or the handle reaches the generated code without the integer cast. An empty English
// string leaves the method with its Chinese name alone.
QVector<MethodEntry> treeViews()
{
    return {
        nodeEntry("删除节点", "deleteItem", "ZQ_TreeView_DeleteItem"),
        nodeEntry("展开节点", "expand", "ZQ_TreeView_Expand"),
        nodeEntry("折叠节点", "collapse", "ZQ_TreeView_Collapse"),
        methodEntry("设置节点文本", "setItemText", asWritten, 2, -1,
                    [](const MethodCall &c) -> QString {
                        // Just the first argument is a node; casting the second would turn the
                        // text into a handle.
                        return call("ZQ_TreeView_SetItemText", c, {node(c, 0), c.texts.at(1)});
                    }),
        nodeEntry("取父节点", "getParent", "ZQ_TreeView_GetParent", true),
        nodeEntry("是否根节点", "isRoot", "ZQ_TreeView_IsRoot"),
        nodeEntry("取选中状态", "getCheckState", "ZQ_TreeView_GetCheckState"),
        methodEntry("设置选中状态", "setCheckState", asWritten, 2, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_TreeView_SetCheckState", c, {node(c, 0), c.texts.at(1)});
                    }),
        plainEntry("取所有选中节点", "getAllChecked", "ZQ_TreeView_GetAllChecked"),
        plainEntry("全部选中", "checkAll", "ZQ_TreeView_CheckAll"),
        plainEntry("全部取消选中", "uncheckAll", "ZQ_TreeView_UncheckAll"),
        // The other methods the editor offers for tree views.
        methodEntry("插入节点", "", asWritten, 3, -1,
                    [](const MethodCall &c) -> QString {
                        // The first two arguments are both nodes and both get the cast. Arguments
                        // p, q and t on object h become (intptr_t)ZQ_TreeView_InsertItem(h,
                        // (HTREEITEM)p, (HTREEITEM)q, t).
                        return nodeResult(call("ZQ_TreeView_InsertItem", c,
                                               {node(c, 0), node(c, 1), c.texts.at(2)}));
                    }),
        nodeEntry("切换展开", "", "ZQ_TreeView_ToggleExpand"),
        plainEntry("展开全部", "", "ZQ_TreeView_ExpandAll"),
        plainEntry("折叠全部", "", "ZQ_TreeView_CollapseAll"),
        nodeEntry("取节点图标", "", "ZQ_TreeView_GetItemImage"),
        methodEntry("设置节点图标", "", asWritten, 2, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_TreeView_SetItemImage", c, {node(c, 0), c.texts.at(1)});
                    }),
        plainEntry("取根节点", "", "ZQ_TreeView_GetRoot", true),
        nodeEntry("取第一个子节点", "", "ZQ_TreeView_GetFirstChild", true),
        nodeEntry("取下一个兄弟节点", "", "ZQ_TreeView_GetNextSibling", true),
        nodeEntry("取上一个兄弟节点", "", "ZQ_TreeView_GetPrevSibling", true),
        plainEntry("取选中节点", "", "ZQ_TreeView_GetSelected", true),
        nodeEntry("是否展开", "", "ZQ_TreeView_IsExpanded"),
        nodeEntry("取子节点数", "", "ZQ_TreeView_GetChildCount"),
    };
}

// PBM_ messages belong to progress bars and TBM_ messages to sliders. Both sets are numbered from
// WM_USER and overlap, so a message sent to the other class has a different meaning there. A
// method meant for both classes should go through the runtime functions.
QVector<MethodEntry> progressBarsAndSliders()
{
    // The amount for increase and decrease, 1 when the source gives none. The entries capture this
    // lambda by value because they outlive the function; a reference would dangle once the table
    // is returned.
    const auto by
        = [](const MethodCall &c) -> QString { return argumentOr(c, 0, QStringLiteral("1")); };
    return {
        methodEntry("步进", "step", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        // The control moves on by its own step increment, so the message carries
                        // no amount and both parameters are zero.
                        return message(c, "PBM_STEPIT", QStringLiteral("0"), QStringLiteral("0"));
                    }),
        // PBM_SETRANGE packs 16-bit ends and sets no slider's range: the runtime's setters
        // decide by class and take 32-bit values.
        methodEntry("设置范围", "setRange", asWritten, 2, -1,
                    [](const MethodCall &c) -> QString {
                        // The comma operator makes one expression of two calls and runs the
                        // minimum first. The outer parentheses keep that comma from being read as
                        // an argument separator. Arguments 0 and 100 on object h give
                        // (ZQ_SetMinValue(h, 0), ZQ_SetMaxValue(h, 100)).
                        return QStringLiteral("(") + call("ZQ_SetMinValue", c, {c.texts.at(0)})
                            + QStringLiteral(", ") + call("ZQ_SetMaxValue", c, {c.texts.at(1)})
                            + QLatin1Char(')');
                    }),
        passEntry("", "setValue", "ZQ_SetValue", 1),
        plainEntry("", "getValue", "ZQ_GetValue"),
        methodEntry("增加", "increase", asWritten, 0, -1,
                    [by](const MethodCall &c) -> QString {
                        // Reads the value and writes it back in one expression: without an
                        // argument the text is ZQ_SetValue(h, ZQ_GetValue(h) + 1), with the
                        // argument 5 it ends in + 5.
                        return call("ZQ_SetValue", c,
                                    {call("ZQ_GetValue", c) + QStringLiteral(" + ") + by(c)});
                    }),
        methodEntry("减少", "decrease", asWritten, 0, -1,
                    [by](const MethodCall &c) -> QString {
                        // The mirror of increase. The text holds no bounds check, so a result
                        // below the minimum is handed to ZQ_SetValue as it is.
                        return call("ZQ_SetValue", c,
                                    {call("ZQ_GetValue", c) + QStringLiteral(" - ") + by(c)});
                    }),
        passEntry("", "setStep", "ZQ_SetStep", 1),
        methodEntry("开始跑马灯", "startMarquee", normalised, 0, -1,
                    [](const MethodCall &c) -> QString {
                        // wParam switches the animation on and lParam is the time between its
                        // steps in milliseconds, 30 unless the source gives another. Windows shows
                        // the marquee just on a bar with the PBS_MARQUEE style.
                        return message(c, "PBM_SETMARQUEE", QStringLiteral("TRUE"),
                                       argumentOr(c, 0, QStringLiteral("30")));
                    }),
        methodEntry("停止跑马灯", "stopMarquee", normalised, 0, -1,
                    [](const MethodCall &c) -> QString {
                        return message(c, "PBM_SETMARQUEE", QStringLiteral("FALSE"),
                                       QStringLiteral("0"));
                    }),
        methodEntry("设置颜色", "setBarColor", normalised, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ProgressBar_SetBarColor", c, {c.texts.at(0)});
                    }),
        methodEntry("设置背景色", "setBkColor", normalised, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ProgressBar_SetBkColor", c, {c.texts.at(0)});
                    }),
        // An empty range is 0 per cent, not a division by zero.
        methodEntry("取百分比", "getPercent", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        const QString value = call("ZQ_GetValue", c);
                        const QString min = call("ZQ_GetMinValue", c);
                        const QString max = call("ZQ_GetMaxValue", c);
                        // Multiplying before dividing matters in integer arithmetic. With minimum
                        // 20, maximum 120 and value 70 the result is 50 * 100 / 100 = 50, while 50
                        // / 100 * 100 would be 0. The three-argument arg() fills the markers in
                        // one pass, so a percent sign within the object's text is not taken for a
                        // marker.
                        return QStringLiteral("(%1 == %2 ? 0 : ((%3 - %2) * 100 / (%1 - %2)))")
                            .arg(max, min, value);
                    }),
        passEntry("设置状态", "setState", "ZQ_ProgressBar_SetState", 1),
        plainEntry("", "getState", "ZQ_ProgressBar_GetState"),
        plainEntry("设置正常状态", "setNormal", "ZQ_ProgressBar_SetNormal"),
        plainEntry("设置错误状态", "setError", "ZQ_ProgressBar_SetError"),
        plainEntry("设置暂停状态", "setPaused", "ZQ_ProgressBar_SetPaused"),

        // Sliders.
        methodEntry("设置刻度间隔", "setTickInterval", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // This message takes its number in wParam, unlike the page and line sizes
                        // below, which go in lParam. It takes effect on a slider with the
                        // TBS_AUTOTICKS style.
                        return message(c, "TBM_SETTICFREQ", c.texts.at(0), QStringLiteral("0"));
                    }),
        methodEntry("清除刻度", "clearTicks", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        // TRUE asks for a redraw after the ticks are gone. The control keeps its
                        // first and last tick.
                        return message(c, "TBM_CLEARTICS", QStringLiteral("TRUE"),
                                       QStringLiteral("0"));
                    }),
        methodEntry("设置页步进", "setPageStep", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // The page size is how far Page Up, Page Down or a click in the channel
                        // moves the slider. wParam must be zero.
                        return message(c, "TBM_SETPAGESIZE", QStringLiteral("0"), c.texts.at(0));
                    }),
        methodEntry("取页步进", "getPageStep", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        // SendMessageW returns an LRESULT, which is 64 bits wide in a 64-bit
                        // program; the cast gives the generated code a plain int.
                        return QStringLiteral("(int)")
                            + message(c, "TBM_GETPAGESIZE", QStringLiteral("0"),
                                      QStringLiteral("0"));
                    }),
        methodEntry("设置单步进", "setSingleStep", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // The line size is how far one press of an arrow key moves the slider.
                        return message(c, "TBM_SETLINESIZE", QStringLiteral("0"), c.texts.at(0));
                    }),
        methodEntry("取单步进", "getSingleStep", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        return QStringLiteral("(int)")
                            + message(c, "TBM_GETLINESIZE", QStringLiteral("0"),
                                      QStringLiteral("0"));
                    }),
        methodEntry("设置选择范围", "setSelection", asWritten, 2, -1,
                    [](const MethodCall &c) -> QString {
                        const QString &from = c.texts.at(0);
                        const QString &to = c.texts.at(1);
                        // MAKELPARAM keeps 16 bits of each end, so 70000 would arrive as 4464. The
                        // two messages after it send each end again in a full lParam. TBM_SETSEL
                        // has to stay first, since sent last it would overwrite the full values
                        // with the cut ones.
                        return QStringLiteral("(")
                            + message(c, "TBM_SETSEL", QStringLiteral("TRUE"),
                                      QStringLiteral("MAKELPARAM(") + from + QStringLiteral(", ")
                                          + to + QLatin1Char(')'))
                            + QStringLiteral(", ")
                            + message(c, "TBM_SETSELSTART", QStringLiteral("TRUE"), from)
                            + QStringLiteral(", ")
                            + message(c, "TBM_SETSELEND", QStringLiteral("TRUE"), to)
                            + QLatin1Char(')');
                    }),
        methodEntry("清除选择", "clearSelection", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        return message(c, "TBM_CLEARSEL", QStringLiteral("TRUE"),
                                       QStringLiteral("0"));
                    }),
        methodEntry("添加刻度", "addTick", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // The position goes in lParam and has to lie within the slider's range for
                        // the tick to be set.
                        return message(c, "TBM_SETTIC", QStringLiteral("0"), c.texts.at(0));
                    }),
    };
}

// A Chinese string with a space in it holds two names for the same method, so both spellings
// produce the same runtime call.
QVector<MethodEntry> tabControls()
{
    return {
        methodEntry(
            "添加页 添加选项卡", "addTab", asWritten, 0, -1,
            [](const MethodCall &c) -> QString {
                return call(
                    "ZQ_Tab_AddTab", c,
                    {argumentOr(c, 0, QStringLiteral("L\"\\u65B0\\u9009\\u9879\\u5361\""))});
            }),
        passEntry("插入页 插入选项卡", "insertTab", "ZQ_Tab_InsertTab", 2),
        passEntry("删除页 删除选项卡", "removeTab", "ZQ_Tab_RemoveTab", 1),
        plainEntry("清空页 清空选项卡", "clearTabs", "ZQ_Tab_ClearTabs"),
        plainEntry("取当前页 取当前选项卡", "getCurrentTab", "ZQ_Tab_GetCurrentTab"),
        passEntry("设置当前页 设置当前选项卡", "setCurrentTab", "ZQ_Tab_SetCurrentTab", 1),
        plainEntry("取页数 取选项卡数", "getTabCount", "ZQ_Tab_GetTabCount"),
        passEntry("取页标题 取选项卡标题", "getTabText", "ZQ_Tab_GetTabText", 1),
        passEntry("设置页标题 设置选项卡标题", "setTabText", "ZQ_Tab_SetTabText", 2),
        methodEntry("设置高亮 高亮选项卡", "highlightTab", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // One argument switches the highlight on: 2 gives ZQ_Tab_HighlightTab(h,
                        // 2, true). A second argument replaces the true.
                        return call("ZQ_Tab_HighlightTab", c,
                                    {c.texts.at(0), argumentOr(c, 1, QStringLiteral("true"))});
                    }),
        passEntry("是否高亮 选项卡是否高亮", "isHighlighted", "ZQ_Tab_IsHighlighted", 1),
        passEntry("设置页大小 设置选项卡大小", "setItemSize", "ZQ_Tab_SetItemSize", 2),
        passEntry("设置间距", "setPadding", "ZQ_Tab_SetPadding", 2),
        passEntry("设置最小宽度", "setMinTabWidth", "ZQ_Tab_SetMinTabWidth", 1),
        plainEntry("取标签行数", "getRowCount", "ZQ_Tab_GetRowCount"),
        methodEntry("取消全部选择", "deselectAll", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString {
                        // The runtime call has its flag written out even when the source gives
                        // none.
                        return call("ZQ_Tab_DeselectAll", c,
                                    {argumentOr(c, 0, QStringLiteral("false"))});
                    }),
        // The other methods the editor offers for tab controls.
        passEntry("启用页", "", "ZQ_Tab_EnableTab", 2),
        methodEntry("取页面板", "", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        // The result is handed on as an integer, in the same way as tree nodes
                        // are.
                        return QStringLiteral("(intptr_t)")
                            + call("ZQ_Tab_GetTabPanel", c, {c.texts.at(0)});
                    }),
        passEntry("设置页图标", "", "ZQ_Tab_SetTabIcon", 2),
        passEntry("设置页提示", "", "ZQ_Tab_SetTabTip", 2),
    };
}

} // namespace MethodEntries
