// The method entries of text controls: emptying, selecting, the clipboard and undo. The runtime
// functions tell an edit control from a virtual text box; only the selection of every row
// looks at the object's name, for list views.

#include "methodcalls.h"

#include "sourcetext.h"

namespace MethodEntries {

namespace {

QString call(const char *function, const MethodCall &c, const QString &arguments = QString())
{
    return QLatin1String(function) + QLatin1Char('(') + c.object
        + (arguments.isEmpty() ? QString() : QStringLiteral(", ") + arguments) + QLatin1Char(')');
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
    MethodEntry selectRows
        = methodEntry("全选", "selectAll", asWritten, 0, -1,
                      [](const MethodCall &c) { return call("ZQ_ListView_SelectAll", c); });
    selectRows.applies = objectNamedAsListView;
    return {
        methodEntry(
            "清空", "clear", true, 0, -1,
            [](const MethodCall &c) { return call("ZQ_SetText", c, QStringLiteral("L\"\"")); }),
        selectRows,
        methodEntry("全选", "selectAll", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_SelectAll", c); }),
        methodEntry("复制", "copy", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_Copy", c); }),
        methodEntry("剪切", "cut", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_Cut", c); }),
        methodEntry("粘贴", "paste", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_Paste", c); }),
        methodEntry("撤销", "undo", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_Undo", c); }),
        methodEntry("选择文本", "selectText", asWritten, 1, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_Edit_SelectText", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("0")));
                    }),
    };
}

} // namespace MethodEntries
