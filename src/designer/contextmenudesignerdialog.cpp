/*
 * Turns menu JSON into tree rows when the dialog opens and the rows back into JSON when it is
 * accepted. The node map stored in each row is what counts: cell edits and mode choices change the
 * map first, and refreshRow then redraws the cells from it. The tree's signals are blocked during
 * that redraw, and the combo box's while the icon panel is filled, so that these changes are not
 * taken for the user's. The panel shows the current row when that is an item. buildLayout must run
 * before loadDocument, which needs the tree and its connections.
 */
#include "contextmenudesignerdialog.h"

#include "appicon.h"
#include "contextmenudocument.h"
#include "prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values are column indexes, so their order must match the header labels set in buildLayout.
enum Column { KindColumn, TextColumn, HandlerColumn, IconColumn };

// Returns a copy: a changed map takes effect only when it is handed to refreshRow, which stores it
// in the row again.
QVariantMap nodeOf(const QTreeWidgetItem *row)
{
    return row->data(KindColumn, Qt::UserRole).toMap();
}

QString kindOf(const QTreeWidgetItem *row)
{
    return nodeOf(row).value(QStringLiteral("kind")).toString();
}

// A null row is of no kind, so callers can pass the tree's current item or a missing parent
// unchecked.
bool isKind(const QTreeWidgetItem *row, const char *kind)
{
    return row && kindOf(row) == QLatin1String(kind);
}

// Rows in pre-order: a row before its children, rows in order.
template<typename Visit> bool visitRows(QTreeWidgetItem *parent, const Visit &visit)
{
    // The parent itself is not visited, which lets the tree's invisible root serve as the start. A
    // visitor returns false to stop, and that false passes up through every level, so no later row
    // is seen.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *row = parent->child(i);
        if (!visit(row) || !visitRows(row, visit))
            return false;
    }
    return true;
}

void showMenuMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                     const QString &text)
{
    ZQ::MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::Ok;
    ZQ::prompts().messageBox(parent, request);
}

} // namespace

void showMenuInfoMessage(QWidget *parent, const QString &title, const QString &text)
{
    showMenuMessage(parent, QMessageBox::Information, title, text);
}

void showMenuWarningMessage(QWidget *parent, const QString &title, const QString &text)
{
    showMenuMessage(parent, QMessageBox::Warning, title, text);
}

// An empty component name becomes "menu" before it is sanitized. m_resultJson stays empty here,
// even when menuJson holds a menu, until onAcceptDialog succeeds.
ContextMenuDesignerDialog::ContextMenuDesignerDialog(const QString &projectDir,
                                                     const QString &componentName,
                                                     const QString &menuJson, QWidget *parent,
                                                     const QStringList &resourceFiles)
    : QDialog(parent)
    , m_projectDir(projectDir)
    , m_safeName(ZQ::sanitizeContextMenuName(componentName.isEmpty() ? QStringLiteral("menu")
                                                                     : componentName))
{
    for (const QString &file : resourceFiles) {
        if (ZQ::isMenuIconImageFile(file))
            m_resourceImages.append(file);
    }
    // The explicit list replaces the default dialog flags and so leaves out the context help
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("设置右键菜单"));
    setWindowIcon(ZQ::dialogWindowIcon());
    resize(620, 440);
    buildLayout();
    loadDocument(menuJson);
}

void ContextMenuDesignerDialog::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *hint
        = new QLabel(QStringLiteral("菜单项需填写「事件标识」：将生成 Z++ 事件「右键菜单_标识」，"
                                    "例如标识为「打开」对应 函数 组件名.右键菜单_打开 ()"),
                     this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_menuTree = new QTreeWidget(this);
    m_menuTree->setColumnCount(4);
    m_menuTree->setHeaderLabels({QStringLiteral("类型"), QStringLiteral("显示文本"),
                                 QStringLiteral("事件标识"), QStringLiteral("图标")});
    m_menuTree->header()->setSectionResizeMode(KindColumn, QHeaderView::ResizeToContents);
    m_menuTree->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_menuTree->header()->setSectionResizeMode(HandlerColumn, QHeaderView::ResizeToContents);
    m_menuTree->header()->setSectionResizeMode(IconColumn, QHeaderView::Stretch);
    layout->addWidget(m_menuTree, 1);

    auto *buttons = new QHBoxLayout;
    // Returns the button so that a tool tip can be set on it in the same statement.
    const auto button = [&](const QString &text, void (ContextMenuDesignerDialog::*slot)()) {
        auto *b = new QPushButton(text, this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("添加菜单项"), &ContextMenuDesignerDialog::onAddItem);
    button(QStringLiteral("添加分割线"), &ContextMenuDesignerDialog::onAddSeparator);
    button(QStringLiteral("添加子菜单"), &ContextMenuDesignerDialog::onAddSubmenu);
    button(QStringLiteral("删除"), &ContextMenuDesignerDialog::onRemove);
    button(QStringLiteral("浏览资源图片…"), &ContextMenuDesignerDialog::onChooseIcon)
        ->setToolTip(QStringLiteral("弹出列表，从工程「资源」中已登记的图片里选择（各组件、窗口右键"
                                    "菜单通用）。也可点击「所选资源图片」框。"));
    button(QStringLiteral("导入资源图片…"), &ContextMenuDesignerDialog::onImportResourceImage)
        ->setToolTip(
            QStringLiteral("从磁盘选择图片文件导入到工程「资源」中，同时可用作菜单图标。"));
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *iconBox = new QGroupBox(
        QStringLiteral("图标（选中「菜单项」后有效；源图须来自工程「资源」中已登记的图片）"), this);
    auto *form = new QFormLayout(iconBox);
    m_iconModeCombo = new QComboBox(iconBox);
    // The second argument is the mode as stored in the icon map. updateIconPanel finds an entry by
    // it and onModeChosen stores it, so the visible text can change freely but these strings
    // cannot.
    m_iconModeCombo->addItem(QStringLiteral("无图标"), QStringLiteral("none"));
    m_iconModeCombo->addItem(QStringLiteral("复制到程序目录下 resource 文件夹（随 exe 分发）"),
                             QStringLiteral("resource"));
    m_iconModeCombo->addItem(QStringLiteral("嵌入 exe（编译进资源，需重新编译）"),
                             QStringLiteral("embed"));
    m_iconSourceEdit = new QLineEdit(iconBox);
    m_iconSourceEdit->setReadOnly(true);
    m_iconSourceEdit->setPlaceholderText(QStringLiteral("单击此处或点「浏览资源图片」选择"));
    // A line edit has no clicked signal, so the dialog watches the field's events in eventFilter.
    m_iconSourceEdit->installEventFilter(this);
    form->addRow(QStringLiteral("方式"), m_iconModeCombo);
    form->addRow(QStringLiteral("所选资源图片"), m_iconSourceEdit);
    layout->addWidget(iconBox);

    auto *closing = new QHBoxLayout;
    closing->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    closing->addWidget(ok);
    closing->addWidget(cancel);
    layout->addLayout(closing);
    connect(ok, &QPushButton::clicked, this, &ContextMenuDesignerDialog::onAcceptDialog);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The panel follows the current row; the tree's selection follows it in single selection.
    connect(m_menuTree, &QTreeWidget::currentItemChanged, this,
            &ContextMenuDesignerDialog::updateIconPanel);
    // Connected after the entries are added, because adding the first one to an empty combo box
    // already changes its index.
    connect(m_iconModeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ContextMenuDesignerDialog::onModeChosen);
    connect(m_menuTree, &QTreeWidget::itemChanged, this, &ContextMenuDesignerDialog::onItemEdited);
}

void ContextMenuDesignerDialog::loadDocument(const QString &menuJson)
{
    // Empty or malformed text, or JSON whose top level is an array, gives no object here, and the
    // dialog starts with an empty tree.
    const QJsonDocument document = QJsonDocument::fromJson(menuJson.trimmed().toUtf8());
    if (!document.isObject())
        return;
    {
        // The rows are still being put together, so nothing may react to them yet. The blocker
        // ends with this scope because setCurrentItem below has to emit its signal to fill the
        // icon panel.
        const QSignalBlocker blocker(m_menuTree);
        loadNodes(document.object().value(QStringLiteral("items")).toArray(), nullptr);
    }
    QTreeWidgetItem *first = nullptr;
    // Finds the first item in pre-order, also inside sub-menus. For a separator followed by a
    // sub-menu with one item, that inner item becomes current.
    visitRows(m_menuTree->invisibleRootItem(), [&](QTreeWidgetItem *row) {
        if (isKind(row, "item"))
            first = row;
        return first == nullptr;
    });
    if (first)
        m_menuTree->setCurrentItem(first);
}

// Calls itself for each sub-menu with the new row as parent; a null parent means the top level.
// Array entries that are not objects are skipped. An object of another kind still gets a row, but
// its node keeps nothing except the kind.
void ContextMenuDesignerDialog::loadNodes(const QJsonArray &nodes, QTreeWidgetItem *parent)
{
    for (const QJsonValue &value : nodes) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        const QString kind = object.value(QStringLiteral("kind")).toString();
        QVariantMap node {{QStringLiteral("kind"), kind}};
        if (kind == QLatin1String("item")) {
            node.insert(QStringLiteral("text"), object.value(QStringLiteral("text")).toString());
            node.insert(QStringLiteral("handler"),
                        object.value(QStringLiteral("handler")).toString());
            // An item without an icon in the JSON gets no "icon" key, and readers of the node then
            // see an empty map.
            if (object.contains(QStringLiteral("icon")))
                node.insert(
                    QStringLiteral("icon"),
                    ZQ::contextMenuIconFromJson(object.value(QStringLiteral("icon")).toObject()));
        } else if (kind == QLatin1String("submenu")) {
            node.insert(QStringLiteral("text"), object.value(QStringLiteral("text")).toString());
        }
        auto *row = new QTreeWidgetItem;
        refreshRow(row, node);
        if (parent)
            parent->addChild(row);
        else
            m_menuTree->addTopLevelItem(row);
        if (kind == QLatin1String("submenu"))
            loadNodes(object.value(QStringLiteral("items")).toArray(), row);
    }
}

// The one place that writes a row's cells and node, so the two cannot drift apart. It takes the
// complete node, not a change to it: a key left out of the map is gone from the row.
void ContextMenuDesignerDialog::refreshRow(QTreeWidgetItem *row, const QVariantMap &node)
{
    // The row's own changes are no user edits.
    const QSignalBlocker blocker(m_menuTree);
    const QString kind = node.value(QStringLiteral("kind")).toString();
    const bool item = kind == QLatin1String("item");
    const bool submenu = kind == QLatin1String("submenu");
    if (item)
        row->setText(KindColumn, QStringLiteral("菜单项"));
    else if (kind == QLatin1String("separator"))
        row->setText(KindColumn, QStringLiteral("分割线"));
    else if (submenu)
        row->setText(KindColumn, QStringLiteral("子菜单"));
    row->setText(TextColumn, node.value(QStringLiteral("text")).toString());
    row->setText(HandlerColumn,
                 item ? node.value(QStringLiteral("handler")).toString() : QString());
    row->setText(IconColumn,
                 item ? ZQ::contextMenuIconDisplayText(node.value(QStringLiteral("icon")).toMap())
                      : QString());
    row->setData(KindColumn, Qt::UserRole, node);
    // Flags hold for the whole row, not for one column. An editable item therefore lets the user
    // type into its kind and icon cells as well, which is why onItemEdited has to put those back.
    Qt::ItemFlags flags = row->flags() | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (item || submenu)
        flags |= Qt::ItemIsEditable;
    else
        flags &= ~Qt::ItemIsEditable;
    row->setFlags(flags);
}

// The new row goes to the end of the current sub-menu, or to the end of the list the current row
// belongs to, not directly below that row. With no current row it goes to the top level.
QTreeWidgetItem *ContextMenuDesignerDialog::insertRow(const QVariantMap &node)
{
    QTreeWidgetItem *current = m_menuTree->currentItem();
    QTreeWidgetItem *parent = nullptr;
    if (current)
        parent = isKind(current, "submenu") ? current : current->parent();
    auto *row = new QTreeWidgetItem;
    refreshRow(row, node);
    if (parent) {
        parent->addChild(row);
        parent->setExpanded(true);
    } else {
        m_menuTree->addTopLevelItem(row);
    }
    // The new row becomes current and so decides where the next one goes: after adding a sub-menu,
    // the next item lands inside it, and a separator added after that lands beside the item.
    m_menuTree->setCurrentItem(row);
    return row;
}

// Returns null for separators and sub-menus as well as for no current row, which is how the icon
// code ignores them.
QTreeWidgetItem *ContextMenuDesignerDialog::currentItemRow() const
{
    QTreeWidgetItem *row = m_menuTree->currentItem();
    return isKind(row, "item") ? row : nullptr;
}

void ContextMenuDesignerDialog::onAddItem()
{
    QTreeWidgetItem *row = insertRow(
        {{QStringLiteral("kind"), QStringLiteral("item")},
         {QStringLiteral("text"), QStringLiteral("菜单项")},
         {QStringLiteral("handler"), QStringLiteral("项1")},
         {QStringLiteral("icon"), QVariantMap {{QStringLiteral("mode"), QStringLiteral("none")}}}});
    // Opens the identifier cell at once, since the preset text there is only a start for the
    // user's own.
    m_menuTree->editItem(row, HandlerColumn);
}

void ContextMenuDesignerDialog::onAddSeparator()
{
    insertRow({{QStringLiteral("kind"), QStringLiteral("separator")}});
}

void ContextMenuDesignerDialog::onAddSubmenu()
{
    QTreeWidgetItem *row = insertRow({{QStringLiteral("kind"), QStringLiteral("submenu")},
                                      {QStringLiteral("text"), QStringLiteral("子菜单")}});
    m_menuTree->editItem(row, TextColumn);
}

void ContextMenuDesignerDialog::onRemove()
{
    // Deleting a tree item also deletes its children, so a sub-menu goes with all its contents.
    // With no current row this deletes null, which does nothing.
    delete m_menuTree->currentItem();
}

// Reached only by changes made outside refreshRow. That method blocks the tree's signals, so
// redrawing the row at the end does not call this slot again.
void ContextMenuDesignerDialog::onItemEdited(QTreeWidgetItem *row, int column)
{
    QVariantMap node = nodeOf(row);
    const QString kind = node.value(QStringLiteral("kind")).toString();
    const bool item = kind == QLatin1String("item");
    // Only the text and an item's handler are typed in; anything else typed into a cell goes
    // back to what the node says.
    if ((column == TextColumn || column == HandlerColumn)
        && (item || kind == QLatin1String("submenu"))) {
        // Both cells are read whichever one was edited; the other still shows its node's value, so
        // nothing else changes. Text typed into a sub-menu's identifier cell is not taken over,
        // and refreshRow empties that cell again.
        node.insert(QStringLiteral("text"), row->text(TextColumn));
        if (item)
            node.insert(QStringLiteral("handler"), row->text(HandlerColumn));
    }
    refreshRow(row, node);
}

void ContextMenuDesignerDialog::updateIconPanel()
{
    QTreeWidgetItem *row = currentItemRow();
    if (!row) {
        m_iconModeCombo->setEnabled(false);
        m_iconSourceEdit->clear();
        m_iconSourceEdit->setCursor(Qt::ArrowCursor);
        return;
    }
    const QVariantMap icon = nodeOf(row).value(QStringLiteral("icon")).toMap();
    m_iconModeCombo->setEnabled(true);
    {
        // Without the blocker, moving to another row would run onModeChosen and write into the
        // node of a row the user has only selected.
        const QSignalBlocker blocker(m_iconModeCombo);
        const int index = m_iconModeCombo->findData(ZQ::contextMenuIconMode(icon));
        // findData gives -1 for a mode that is not listed; the first entry, "none", is then shown
        // while the node keeps its own value.
        m_iconModeCombo->setCurrentIndex(index < 0 ? 0 : index);
    }
    const QString source = icon.value(QStringLiteral("sourceResource")).toString();
    // The project resource comes first, and the plain source path is shown only when no resource
    // is recorded.
    m_iconSourceEdit->setText(source.isEmpty() ? icon.value(QStringLiteral("sourcePath")).toString()
                                               : source);
    m_iconSourceEdit->setCursor(Qt::PointingHandCursor);
}

// Only the mode in the icon map is replaced. The other entries stay, so going from "embed" to
// "none" and back within the dialog does not lose the chosen source.
void ContextMenuDesignerDialog::onModeChosen(int index)
{
    QTreeWidgetItem *row = currentItemRow();
    if (!row)
        return;
    QVariantMap node = nodeOf(row);
    QVariantMap icon = node.value(QStringLiteral("icon")).toMap();
    icon.insert(QStringLiteral("mode"), m_iconModeCombo->itemData(index).toString());
    node.insert(QStringLiteral("icon"), icon);
    refreshRow(row, node);
}

// Stops at the first item, in pre-order, whose identifier is empty or not allowed, makes it
// current and keeps the dialog open. m_resultJson is set only once every item has passed, and
// before accept(), so that it is ready when the opener learns of the acceptance.
void ContextMenuDesignerDialog::onAcceptDialog()
{
    QTreeWidgetItem *offending = nullptr;
    QString message;
    visitRows(m_menuTree->invisibleRootItem(), [&](QTreeWidgetItem *row) {
        if (!isKind(row, "item"))
            return true;
        const QString handler = nodeOf(row).value(QStringLiteral("handler")).toString().trimmed();
        if (handler.isEmpty())
            message = QStringLiteral("存在未填写「事件标识」的菜单项。");
        // The handler ends the name of a Z++ function: a blank, "-" or "." inside it makes a
        // function no program can write, and the item would do nothing.
        else if (!ZQ::isZppEventIdentifier(handler))
            message = QStringLiteral("事件标识「%1」只能由文字、数字和下划线组成。").arg(handler);
        else
            return true;
        offending = row;
        return false;
    });
    if (offending) {
        m_menuTree->setCurrentItem(offending);
        showMenuWarningMessage(this, QString(), message);
        return;
    }
    const QJsonObject document {
        {QStringLiteral("version"), 1},
        {QStringLiteral("items"), writeRows(m_menuTree->invisibleRootItem())}};
    // Compact form puts the document on one line; an empty tree gives {"items":[],"version":1}.
    m_resultJson = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
    accept();
}

// The counterpart of loadNodes: it reads the nodes, not the cells, and calls itself for the
// children of each sub-menu. Child order becomes array order, and a separator is written as its
// kind alone.
QJsonArray ContextMenuDesignerDialog::writeRows(QTreeWidgetItem *parent) const
{
    QJsonArray rows;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *row = parent->child(i);
        const QVariantMap node = nodeOf(row);
        const QString kind = node.value(QStringLiteral("kind")).toString();
        QJsonObject object {{QStringLiteral("kind"), kind}};
        if (kind == QLatin1String("item")) {
            object.insert(QStringLiteral("text"), node.value(QStringLiteral("text")).toString());
            object.insert(QStringLiteral("handler"),
                          node.value(QStringLiteral("handler")).toString());
            QVariantMap icon = node.value(QStringLiteral("icon")).toMap();
            const QString mode = ZQ::contextMenuIconMode(icon);
            // An item with mode "none" is written without an "icon" key, so a source still held in
            // its node ends with the dialog.
            if (!icon.isEmpty() && mode != QLatin1String("none")) {
                icon.insert(QStringLiteral("mode"), mode);
                object.insert(QStringLiteral("icon"), ZQ::contextMenuIconToJson(icon));
            }
        } else if (kind == QLatin1String("submenu")) {
            object.insert(QStringLiteral("text"), node.value(QStringLiteral("text")).toString());
            // Written even when the sub-menu has no rows, as an empty array.
            object.insert(QStringLiteral("items"), writeRows(row));
        }
        rows.append(object);
    }
    return rows;
}
