// The method entries of the item lists of combo boxes, list boxes and list views: adding,
// inserting and deleting items, item texts, the count, the selection and clearing. The runtime
// functions tell the kinds apart by the window class; only clearing decides here, from the
// design record of the object and else from the name it is written with.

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

enum class ListKind { None, ListView, ComboOrList };

// The object's kind for clearing: a designed control's record first (a renamed list box is
// still one), then the words of the name the object is written with (an identifier only).
ListKind clearedKind(const MethodCall &c)
{
    switch (c.objectKind) {
    case ZQ::ListView:
    case ZQ::Table:
        return ListKind::ListView;
    case ZQ::ComboBox:
    case ZQ::ListBox:
        return ListKind::ComboOrList;
    default:
        break;
    }
    const Parser::ASTNode *callee = c.node ? c.node->child(0) : nullptr;
    const Parser::ASTNode *object = callee ? callee->child(0) : nullptr;
    if (!object || object->type != Parser::NodeIdentifier)
        return ListKind::None;
    const QString name = object->text;
    const QString normal = nfkc(name.trimmed());
    const auto has = [&](const char *word) { return name.contains(QString::fromUtf8(word)); };
    if (normal.contains(nfkc(QStringLiteral("列表视图"))) || has("ListView") || has("列表视图"))
        return ListKind::ListView;
    if (normal.startsWith(nfkc(QStringLiteral("下拉框")))
        || normal.startsWith(nfkc(QStringLiteral("列表框"))) || has("ComboBox") || has("下拉框")
        || has("ListBox") || has("列表框"))
        return ListKind::ComboOrList;
    return ListKind::None;
}

} // namespace

QVector<MethodEntry> listControlsFirstRun()
{
    MethodEntry clear
        = methodEntry("清空", "clear", true, 0, -1, [](const MethodCall &c) -> QString {
              return clearedKind(c) == ListKind::ListView ? call("ZQ_ListView_Clear", c)
                                                          : call("ZQ_ClearComboOrList", c);
          });
    clear.applies = [](const MethodCall &c) { return clearedKind(c) != ListKind::None; };
    return {
        methodEntry(
            "添加项目", "addItem", true, 1, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_AddItem", c, c.texts.at(0)); }),
        clear,
        methodEntry("项目数 取项目数", "itemCount getItemCount", true, 0, 0,
                    [](const MethodCall &c) -> QString { return call("ZQ_GetItemCount", c); }),
    };
}

QVector<MethodEntry> listControlsSecondRun()
{
    const bool asWritten = false;
    // 插入项目 matches as written or normalised: NFKC leaves the written form as it is.
    return {
        methodEntry("插入项目", "insertItem", true, 2, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_InsertItem", c,
                                    c.texts.at(0) + QStringLiteral(", ") + c.texts.at(1));
                    }),
        methodEntry(
            "删除项目", "removeItem deleteItem", true, 1, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_DeleteItem", c, c.texts.at(0)); }),
        methodEntry("取项目文本", "", asWritten, 1, 1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_GetComboOrListItemText", c, c.texts.at(0));
                    }),
        methodEntry("取项目文本", "", asWritten, 2, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_GetItemText", c,
                                    c.texts.at(0) + QStringLiteral(", ") + c.texts.at(1));
                    }),
        methodEntry("是否选中", "isSelected", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return QStringLiteral("(") + call("ZQ_GetSelectedIndex", c)
                            + QStringLiteral(" == ") + c.texts.at(0) + QStringLiteral(")");
                    }),
        methodEntry("设置选中", "setSelected", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_SetSelectedIndex", c,
                                    QStringLiteral("(") + argumentOr(c, 1, QStringLiteral("true"))
                                        + QStringLiteral(") ? (") + c.texts.at(0)
                                        + QStringLiteral(") : -1"));
                    }),
        methodEntry("取选中索引", "getSelectedIndex", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString { return call("ZQ_GetSelectedIndex", c); }),
        methodEntry("选择项目", "selectItem", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_SetSelectedIndex", c, c.texts.at(0));
                    }),
    };
}

} // namespace MethodEntries
