// The method entries of the item lists of combo boxes, list boxes and list views: adding,
// inserting and deleting items, item texts, the count, the selection and clearing. The runtime
// functions tell the kinds apart by the window class; only clearing decides here, from the
// design record of the object and else from the name it is written with.

#include "methodcalls.h"
#include "nametables.h"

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

// A row's cell texts as a brace list, from the argument at `first` on.
QString rowTexts(const MethodCall &c, int first)
{
    QStringList cells;
    for (int i = first; i < c.texts.size(); ++i)
        cells << QStringLiteral("ZQ_ToOutputStr(") + c.texts.at(i) + QLatin1Char(')');
    return QLatin1Char('{') + cells.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool designedListView(const MethodCall &c)
{
    return c.objectKind == ZQ::ListView || c.objectKind == ZQ::Table;
}

// An entry only for objects whose design record is a list view.
MethodEntry forListViews(MethodEntry entry)
{
    entry.applies = designedListView;
    return entry;
}

MethodEntry forListBoxes(MethodEntry entry)
{
    entry.objectKind = ZQ::ListBox;
    return entry;
}

// A loader's arguments after the handle: the written ones, then the defaults of the positions
// left out (loaders always get all of theirs).
QString loaderArguments(const MethodCall &c, const QStringList &defaults, bool trimmed)
{
    QStringList out;
    for (int i = 0; i < defaults.size(); ++i) {
        QString text = i < c.texts.size() ? c.texts.at(i) : QString();
        if (trimmed)
            text = text.trimmed();
        const bool absent = i >= c.texts.size() || (trimmed && text.isEmpty());
        out << (absent ? defaults.at(i) : text);
    }
    return out.join(QStringLiteral(", "));
}

// A loader's defaults after its handle, from the table the catalogue documents them by.
QStringList loaderDefaults(const char *function)
{
    static const QMap<QString, QStringList> table = NameTables::defaultArguments();
    return table.value(QLatin1String(function)).mid(1);
}

MethodEntry delimitedLoader(const char *chinese, const char *english, const char *function)
{
    return methodEntry(chinese, english, true, 1, -1, [function](const MethodCall &c) -> QString {
        return call(function, c, loaderArguments(c, loaderDefaults(function), false));
    });
}

// The CSV import's row delimiter and header flag: the sixth and seventh argument; a sixth one
// alone is the flag when it is true or false, else the delimiter.
QString csvImportArguments(const MethodCall &c)
{
    const QStringList all = loaderDefaults("ZQ_ListView_ImportCsv");
    const QStringList defaults = all.mid(0, 5);
    QString rowDelimiter = all.value(5);
    QString header = all.value(6);
    if (c.texts.size() >= 7) {
        const QString sixth = c.texts.at(5).trimmed();
        const QString seventh = c.texts.at(6).trimmed();
        if (!sixth.isEmpty())
            rowDelimiter = sixth;
        if (!seventh.isEmpty())
            header = seventh;
    } else if (c.texts.size() == 6) {
        const QString sixth = c.texts.at(5).trimmed();
        if (sixth == QStringLiteral("true") || sixth == QStringLiteral("false"))
            header = sixth;
        else if (!sixth.isEmpty())
            rowDelimiter = sixth;
    }
    return loaderArguments(c, defaults, true) + QStringLiteral(", ") + rowDelimiter
        + QStringLiteral(", ") + header;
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
        methodEntry("添加行", "addRow", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddRow", c, rowTexts(c, 0));
                    }),
        delimitedLoader("急速插入", "fastImportDelimitedFile", "ZQ_ListView_ImportDelimitedFile"),
        delimitedLoader("虚拟加载", "virtualLoad", "ZQ_ListView_VirtualLoad"),
        methodEntry("导入csv", "importCsv", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_ImportCsv", c, csvImportArguments(c));
                    }),
        methodEntry("添加列", "addColumn", false, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddColumn", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("100")));
                    }),
        methodEntry("设置视图模式", "setViewMode", false, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_SetViewMode", c, c.texts.at(0));
                    }),
    };
}

QVector<MethodEntry> listControlsSecondRun()
{
    const bool asWritten = false;
    // 插入项目 matches as written or normalised: NFKC leaves the written form as it is.
    const auto pair = [](const MethodCall &c) -> QString {
        return c.texts.at(0) + QStringLiteral(", ") + c.texts.at(1);
    };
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
        methodEntry("创建图像列表", "createImageList", asWritten, 2, -1,
                    [pair](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_CreateImageList", c,
                                    pair(c) + QStringLiteral(", ")
                                        + argumentOr(c, 2, QStringLiteral("false")));
                    }),
        methodEntry("添加图标", "addIcon", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddIcon", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("false")));
                    }),
        methodEntry("添加项目Ex", "addItemEx", asWritten, 2, -1,
                    [pair](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddItemWithImage", c, pair(c));
                    }),
        methodEntry(
            "添加项目Ex", "addItemEx", asWritten, 1, 1,
            [](const MethodCall &c) -> QString { return call("ZQ_AddItem", c, c.texts.at(0)); }),
        methodEntry("批量添加项目", "addItemsFromArray", true, 2, -1,
                    [pair](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddItemsFromArrays", c, pair(c));
                    }),
        methodEntry("批量添加项目", "addItemsFromArray", true, 1, 1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddItemsFromArray", c, c.texts.at(0));
                    }),
        methodEntry("设置子项", "setSubItem", asWritten, 3, -1,
                    [pair](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_SetSubItem", c,
                                    pair(c) + QStringLiteral(", ") + c.texts.at(2));
                    }),
        methodEntry("添加行Ex", "addRowEx", true, 2, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddRowWithImage", c,
                                    QStringLiteral("ZQ_ToOutputStr(") + c.texts.at(0)
                                        + QStringLiteral("), ") + rowTexts(c, 1));
                    }),
        // One argument: the array of the row's cells, as the editor offers it.
        methodEntry("添加行Ex", "addRowEx", true, 1, 1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_AddRowFromArray", c, c.texts.at(0));
                    }),
        methodEntry("取行数据", "getRowData", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_GetRowData", c, c.texts.at(0));
                    }),
        methodEntry(
            "取列数", "getColumnCount", asWritten, 0, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_ListView_GetColumnCount", c); }),
        forListViews(methodEntry(
            "取选中文本", "", asWritten, 0, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_ListView_GetSelectedText", c); })),
        methodEntry("取选中索引", "getSelectedIndex", asWritten, 0, -1,
                    [](const MethodCall &c) -> QString { return call("ZQ_GetSelectedIndex", c); }),
        forListViews(methodEntry("确保可见", "ensureVisible", asWritten, 1, -1,
                                 [](const MethodCall &c) -> QString {
                                     return call("ZQ_ListView_EnsureVisible", c, c.texts.at(0));
                                 })),
        methodEntry("选择项目", "selectItem", asWritten, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_SetSelectedIndex", c, c.texts.at(0));
                    }),
        methodEntry(
            "调试信息", "debugInfo", asWritten, 0, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_ListView_DebugInfo", c); }),
        // Offered by the editor for combo boxes, list boxes and list views.
        methodEntry("查找项目", "", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_FindItem", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("-1")));
                    }),
        methodEntry("精确查找", "", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_FindItemExact", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("-1")));
                    }),
        methodEntry("展开下拉", "", true, 0, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_Combo_ShowDropDown", c, QStringLiteral("true"));
                    }),
        methodEntry("收起下拉", "", true, 0, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_Combo_ShowDropDown", c, QStringLiteral("false"));
                    }),
        methodEntry("取选中项目", "", true, 0, -1,
                    [](const MethodCall &c) -> QString { return call("ZQ_GetSelectedItems", c); }),
        forListBoxes(methodEntry("确保可见", "", true, 1, -1,
                                 [](const MethodCall &c) -> QString {
                                     return call("ZQ_ListBox_EnsureVisible", c, c.texts.at(0));
                                 })),
        methodEntry("删除列", "", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_DeleteColumn", c, c.texts.at(0));
                    }),
        methodEntry("设置列宽", "", true, 2, -1,
                    [pair](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_SetColumnWidth", c, pair(c));
                    }),
        methodEntry(
            "取选中项目数", "", true, 0, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_ListView_GetSelectedCount", c); }),
        methodEntry("取消选择", "", true, 1, -1,
                    [](const MethodCall &c) -> QString {
                        return call("ZQ_ListView_Deselect", c, c.texts.at(0));
                    }),
        methodEntry(
            "取消全选", "", true, 0, -1,
            [](const MethodCall &c) -> QString { return call("ZQ_ListView_DeselectAll", c); }),
        forListViews(methodEntry("开始编辑", "", true, 1, -1,
                                 [](const MethodCall &c) -> QString {
                                     return call("ZQ_ListView_EditLabel", c, c.texts.at(0));
                                 })),
    };
}

} // namespace MethodEntries
