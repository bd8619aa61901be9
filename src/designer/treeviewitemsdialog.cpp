/*
 * Builds a dialog around a one-column tree whose nodes can be added, renamed in place and deleted,
 * and converts single nodes with their subtrees to and from JSON. The tree widget is the only
 * store: the button slots change its items directly, and both conversions recurse over items
 * without needing a dialog. Each item, typed in or loaded, comes from one helper, so all start out
 * editable.
 */
#include "treeviewitemsdialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidgetItem *newNode(const QString &text)
{
    auto *item = new QTreeWidgetItem(QStringList {text});
    // Items are not editable by default; without this flag the tree's edit triggers would have no
    // effect on them.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

QJsonObject nodeObject(const QTreeWidgetItem *item)
{
    QJsonObject node {{QStringLiteral("text"), item->text(0)}};
    // A leaf gets no "children" key, so a node read with an empty array is written back as its
    // text alone.
    if (item->childCount() > 0) {
        QJsonArray children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(nodeObject(item->child(i)));
        node.insert(QStringLiteral("children"), children);
    }
    return node;
}

} // namespace

TreeViewItemsDialog::TreeViewItemsDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
}

void TreeViewItemsDialog::setupUi()
{
    setWindowTitle(QStringLiteral("设置树形视图项目"));
    resize(500, 400);
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("树节点"), this);
    auto *boxLayout = new QVBoxLayout(box);
    m_tree = new QTreeWidget(box);
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QStringLiteral("节点文本")});
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    boxLayout->addWidget(m_tree);
    auto *row = new QHBoxLayout;
    // The reference captures are sound because the lambda runs only inside this function; the
    // connection itself keeps just the dialog and the slot pointer.
    const auto button = [&](const QString &text, void (TreeViewItemsDialog::*slot)()) {
        auto *b = new QPushButton(text, box);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    button(QStringLiteral("添加根节点"), &TreeViewItemsDialog::onAddRoot);
    button(QStringLiteral("添加子节点"), &TreeViewItemsDialog::onAddChild);
    button(QStringLiteral("删除"), &TreeViewItemsDialog::onRemove);
    row->addStretch();
    boxLayout->addLayout(row);
    layout->addWidget(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Cancel only closes the dialog with Rejected; edits already made stay in the tree.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TreeViewItemsDialog::itemToJson(const QTreeWidgetItem *item)
{
    if (!item)
        return QStringLiteral("{}");
    return QString::fromUtf8(QJsonDocument(nodeObject(item)).toJson(QJsonDocument::Compact));
}

QTreeWidgetItem *TreeViewItemsDialog::itemFromJson(const QJsonObject &node)
{
    // A missing or non-string "text", such as the number 5, also reads as empty and so gets the
    // default caption.
    const QString text = node.value(QStringLiteral("text")).toString();
    QTreeWidgetItem *item = newNode(text.isEmpty() ? QStringLiteral("新节点") : text);
    const QJsonValue children = node.value(QStringLiteral("children"));
    if (children.isArray()) {
        for (const QJsonValue &child : children.toArray()) {
            if (child.isObject())
                item->addChild(itemFromJson(child.toObject()));
        }
    }
    return item;
}

void TreeViewItemsDialog::onAddRoot()
{
    QTreeWidgetItem *item = newNode(QStringLiteral("新节点"));
    m_tree->addTopLevelItem(item);
    m_tree->setCurrentItem(item);
}

void TreeViewItemsDialog::onAddChild()
{
    QTreeWidgetItem *parent = m_tree->currentItem();
    // With no current item, as in an empty tree, the new node becomes a root.
    if (!parent)
        parent = m_tree->invisibleRootItem();
    QTreeWidgetItem *item = newNode(QStringLiteral("新节点"));
    parent->addChild(item);
    parent->setExpanded(true);
    m_tree->setCurrentItem(item);
}

void TreeViewItemsDialog::onRemove()
{
    // Deleting an item also detaches it from the tree and destroys its subtree; with no current
    // item this deletes null, which does nothing.
    delete m_tree->currentItem();
}
