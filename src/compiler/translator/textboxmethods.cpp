// The method entries of text controls (text boxes, rich edits and super text boxes): emptying,
// scrolling, lines, finding, highlights, line numbers, colours, read-only state, the cursor,
// the selection, the clipboard and undo. The runtime functions tell an edit control from a
// virtual text box; 显示行号 and 全选 look at the object's name for list views, 取选中文本 at the
// designed control's kind.

#include "methodcalls.h"

#include "buildrecords.h"

#include "sourcetext.h"

namespace MethodEntries {

namespace {

QString call(const char *function, const MethodCall &c, const QString &arguments = QString())
{
    return QLatin1String(function) + QLatin1Char('(') + c.object
        + (arguments.isEmpty() ? QString() : QStringLiteral(", ") + arguments) + QLatin1Char(')');
}

// An object written as an identifier that names a list view (显示行号 adds a column there);
// window.control never counts.
bool identifierNamesListView(const MethodCall &c)
{
    const Parser::ASTNode *callee = c.node ? c.node->child(0) : nullptr;
    const Parser::ASTNode *object = callee ? callee->child(0) : nullptr;
    if (!object || object->type != Parser::NodeIdentifier)
        return false;
    return object->text.contains(QStringLiteral("列表视图"))
        || object->text.contains(QLatin1String("ListView"));
}

// The name of the control a call's object is written as: the identifier, or the control of
// window.control; a list view when it names one.
bool objectNamedAsListView(const MethodCall &c)
{
    const Parser::ASTNode *callee = c.node ? c.node->child(0) : nullptr;
    const Parser::ASTNode *object = callee ? callee->child(0) : nullptr;
    QString name;
    if (object && object->type == Parser::NodeIdentifier)
        name = object->text;
    else if (object && object->type == Parser::NodeMember && object->child(0)
             && object->child(0)->type == Parser::NodeIdentifier)
        name = object->text;
    if (name.isEmpty())
        return false;
    return nfkc(name.trimmed()).contains(nfkc(QStringLiteral("列表视图")))
        || name.contains(QLatin1String("ListView"));
}

} // namespace

QVector<MethodEntry> textBoxes()
{
    const bool asWritten = false;
    const auto fixed = [](const char *function) {
        return [function](const MethodCall &c) { return call(function, c); };
    };
    // The function with the first argument, else `absent`.
    const auto withFirst = [](const char *function, const char *absent) {
        return [function, absent](const MethodCall &c) {
            return call(function, c, argumentOr(c, 0, QLatin1String(absent)));
        };
    };
    // The function with the first one or two arguments.
    const auto withOneOrTwo = [](const char *function) {
        return [function](const MethodCall &c) {
            return call(function, c, c.texts.mid(0, 2).join(QStringLiteral(", ")));
        };
    };
    // At least one argument: the function with the first.
    const auto oneArgument = [&](const char *chinese, const char *english, const char *function) {
        return methodEntry(chinese, english, asWritten, 1, -1, withFirst(function, ""));
    };

    MethodEntry listColumn
        = methodEntry("显示行号", "showLineNumbers", asWritten, 1, -1, [](const MethodCall &c) {
              return call("ZQ_ListView_AddColumn", c,
                          c.texts.at(0) + QStringLiteral(", ")
                              + argumentOr(c, 1, QStringLiteral("100")));
          });
    listColumn.applies = identifierNamesListView;
    MethodEntry lineNumbers = methodEntry("显示行号", "showLineNumbers", asWritten, 0, -1,
                                          withFirst("ZQ_VTB_ShowLineNumbers", "true"));
    // Without arguments a list view's call is not this Part's: it goes on down the list.
    lineNumbers.applies
        = [](const MethodCall &c) { return !(c.texts.isEmpty() && identifierNamesListView(c)); };

    // 取选中文本 is the list view's where the design says the control is one.
    MethodEntry selectedByKind
        = methodEntry("取选中文本", "", asWritten, 0, -1, [](const MethodCall &c) {
              return call(c.objectKind == ZQ::ListView ? "ZQ_ListView_GetSelectedText"
                                                       : "ZQ_Edit_GetSelectedText",
                          c);
          });
    selectedByKind.applies = [](const MethodCall &c) { return c.objectKind >= 0; };

    MethodEntry selectRows
        = methodEntry("全选", "selectAll", asWritten, 0, -1, fixed("ZQ_ListView_SelectAll"));
    selectRows.applies = objectNamedAsListView;

    return {
        methodEntry(
            "清空 清除", "clear", true, 0, -1,
            [](const MethodCall &c) { return call("ZQ_SetText", c, QStringLiteral("L\"\"")); }),
        methodEntry("滚到底部 滚动到底部", "scrollToBottom", asWritten, 0, -1,
                    fixed("ZQ_ScrollToBottom")),
        methodEntry("滚到顶部 滚动到顶部", "scrollToTop", asWritten, 0, -1,
                    fixed("ZQ_ScrollToTop")),
        methodEntry("跳转行 转到", "gotoLine", asWritten, 0, -1, withFirst("ZQ_GotoLine", "1")),
        methodEntry(
            "查找", "find", asWritten, 0, 0,
            [](const MethodCall &c) { return call("ZQ_Find", c, QStringLiteral("L\"\"")); }),
        methodEntry("查找", "find", asWritten, 1, -1, withOneOrTwo("ZQ_Find")),
        methodEntry("查找下一个", "findNext", asWritten, 0, -1, fixed("ZQ_FindNext")),
        methodEntry("查找上一个", "findPrev", asWritten, 0, -1, fixed("ZQ_FindPrev")),
        methodEntry(
            "高亮行", "highlightLine", asWritten, 0, 0,
            [](const MethodCall &c) { return call("ZQ_HighlightLine", c, QStringLiteral("-1")); }),
        methodEntry("高亮行", "highlightLine", asWritten, 1, -1, withOneOrTwo("ZQ_HighlightLine")),
        methodEntry("清除高亮", "clearHighlight", asWritten, 0, -1, fixed("ZQ_ClearHighlight")),
        methodEntry("行数 取行数 总行数", "getLineCount lineCount", asWritten, 0, -1,
                    fixed("ZQ_GetLineCount")),
        listColumn,
        lineNumbers,
        // Read-only state, colours and line texts serve every text box, not super text boxes
        // alone: the ZQ_Edit_ functions hand other windows to the class-neutral ones.
        oneArgument("设置文字颜色", "setTextColor", "ZQ_Edit_SetTextColor"),
        oneArgument("设置背景颜色", "setBgColor", "ZQ_Edit_SetBgColor"),
        methodEntry("设置只读", "setReadOnly", asWritten, 0, -1,
                    withFirst("ZQ_Edit_SetReadOnly", "true")),
        methodEntry("语法高亮", "syntaxHighlight", asWritten, 0, -1,
                    withFirst("ZQ_VTB_SetSyntaxHighlight", "true")),
        methodEntry("取选定文本", "getSelectedText", asWritten, 0, -1,
                    fixed("ZQ_Edit_GetSelectedText")),
        selectedByKind,
        methodEntry("取当前行", "getCurrentLine", asWritten, 0, -1, fixed("ZQ_VTB_GetCurrentLine")),
        methodEntry("取当前列", "getCurrentColumn", asWritten, 0, -1,
                    fixed("ZQ_VTB_GetCurrentColumn")),
        methodEntry("设置光标", "setCursorPos", asWritten, 2, -1,
                    withOneOrTwo("ZQ_VTB_SetCursorPos")),
        selectRows,
        methodEntry("全选", "selectAll", asWritten, 0, -1, fixed("ZQ_Edit_SelectAll")),
        methodEntry("复制", "copy", asWritten, 0, -1, fixed("ZQ_Edit_Copy")),
        methodEntry("剪切", "cut", asWritten, 0, -1, fixed("ZQ_Edit_Cut")),
        methodEntry("粘贴", "paste", asWritten, 0, -1, fixed("ZQ_Edit_Paste")),
        methodEntry("撤销", "undo", asWritten, 0, -1, fixed("ZQ_Edit_Undo")),
        methodEntry("选择文本", "selectText", asWritten, 1, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_Edit_SelectText", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("0")));
                    }),
        oneArgument("取行文本", "getLineText", "ZQ_Edit_GetLineText"),
        oneArgument("设置行号宽度", "setLineNumberWidth", "ZQ_VTB_SetLineNumberWidth"),
        oneArgument("设置高亮颜色", "setHighlightColor", "ZQ_VTB_SetHighlightColor"),
        // Appending, which the editor offers for multi-line, rich and super text boxes.
        oneArgument("追加 追加内容", "", "ZQ_AppendText"),
    };
}

} // namespace MethodEntries
