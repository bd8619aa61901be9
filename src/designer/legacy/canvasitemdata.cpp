// The list view's and tree view's design-time data, edited in the shared item dialogs.

#include "designcanvas.h"

#include "componentwidget.h"
#include "listviewdata.h"
#include "listviewitemsdialog.h"
#include "treeviewitemsdialog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>

namespace {

const QString keyListViewHeaders = QStringLiteral("listViewHeaders");
const QString keyListViewItems = QStringLiteral("listViewItems");
const QString keyTreeViewItems = QStringLiteral("treeViewItems");

} // namespace

void DesignCanvas::editListViewItems(ComponentWidget *component)
{
    if (!component)
        return;
    const QString oldHeaders = component->getProperty(keyListViewHeaders).toString();
    const QString oldRows = component->getProperty(keyListViewItems).toString();

    ListViewItemsDialog dialog(this);
    dialog.setHeaders(ZQDesigner::parseListViewHeaders(oldHeaders));
    dialog.setItems(ZQDesigner::parseListViewRows(oldRows));
    if (runDialog(dialog) != QDialog::Accepted)
        return;

    const QString newHeaders = ZQDesigner::listViewHeadersToJson(dialog.headers());
    const QString newRows = ZQDesigner::listViewRowsToJson(dialog.items());
    if (newHeaders != oldHeaders)
        component->setProperty(keyListViewHeaders, newHeaders);
    if (newRows != oldRows)
        component->setProperty(keyListViewItems, newRows);
    setModified(true);
}

void DesignCanvas::editTreeViewItems(ComponentWidget *component)
{
    if (!component)
        return;
    TreeViewItemsDialog dialog(this);
    QTreeWidget *tree = dialog.treeWidget();
    tree->clear();
    const QString oldText = component->getProperty(keyTreeViewItems).toString();
    if (!oldText.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(oldText.toUtf8());
        if (document.isArray()) {
            for (const QJsonValue &element : document.array()) {
                if (element.isObject())
                    tree->addTopLevelItem(TreeViewItemsDialog::itemFromJson(element.toObject()));
            }
        }
    }
    if (runDialog(dialog) != QDialog::Accepted)
        return;

    QJsonArray nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QString node = TreeViewItemsDialog::itemToJson(tree->topLevelItem(i));
        nodes.append(QJsonDocument::fromJson(node.toUtf8()).object());
    }
    component->setProperty(keyTreeViewItems,
                           QString::fromUtf8(QJsonDocument(nodes).toJson(QJsonDocument::Compact)));
    setModified(true);
}
