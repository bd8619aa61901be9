#include "d2dtoolbox.h"

#include "palettedrag.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct PaletteEntry
{
    const char16_t *category;
    const char16_t *text;
    D2DControlType type;
    const char16_t *toolTip;
};

// In the order of the tree; categories appear in the order of their first entry.
constexpr PaletteEntry catalogue[] = {
    {u"容器", u"窗口", D2DControlType::Window, u"主窗口（带自定义标题栏）"},
    {u"容器", u"分组框", D2DControlType::GroupBox, u"组件分组容器"},
    {u"输入", u"按钮", D2DControlType::Button, u"可点击的按钮"},
    {u"输入", u"文本框", D2DControlType::TextBox, u"单行文本输入框"},
    {u"输入", u"文本区域", D2DControlType::TextArea, u"多行文本输入框"},
    {u"输入", u"复选框", D2DControlType::CheckBox, u"勾选选项"},
    {u"输入", u"单选框", D2DControlType::RadioButton, u"单选选项"},
    {u"输入", u"下拉框", D2DControlType::ComboBox, u"下拉选择列表"},
    {u"显示", u"标签", D2DControlType::Label, u"文本显示标签"},
    {u"显示", u"图片框", D2DControlType::PictureBox, u"显示图片"},
};

QColor iconColour(D2DControlType type)
{
    switch (type) {
    case D2DControlType::Window:
        return QColor(45, 45, 48);
    case D2DControlType::Button:
        return QColor(64, 64, 72);
    case D2DControlType::Label:
        return QColor(100, 100, 100);
    case D2DControlType::TextBox:
        return QColor(51, 51, 55);
    case D2DControlType::CheckBox:
        return QColor(0, 120, 215);
    case D2DControlType::RadioButton:
        return QColor(0, 150, 200);
    case D2DControlType::TextArea:
        return QColor(60, 60, 65);
    case D2DControlType::ComboBox:
        return QColor(70, 70, 75);
    case D2DControlType::GroupBox:
        return QColor(80, 80, 85);
    case D2DControlType::PictureBox:
        return QColor(120, 120, 120);
    case D2DControlType::None:
        break;
    }
    return QColor(0, 120, 215);
}

// A translucent accent tag of 80 × 30, the pointer at its centre.
ZQDesigner::PaletteDragLook dragLook()
{
    ZQDesigner::PaletteDragLook look;
    look.size = QSize(80, 30);
    look.fill = QColor(0, 120, 215, 180);
    look.font = QFont(QStringLiteral("Microsoft YaHei UI"), 9);
    look.hotSpot = QPoint(40, 15);
    return look;
}

} // namespace

QMimeData *createD2DDragData(D2DControlType type)
{
    auto *data = new QMimeData;
    const QString name = d2dTypeDisplayName(type);
    data->setData(D2DDragFormat::kind(), QByteArray::number(int(type)));
    data->setData(D2DDragFormat::kindName(), name.toUtf8());
    data->setText(name);
    return data;
}

D2DDraggableTree::D2DDraggableTree(QWidget *parent)
    : QTreeWidget(parent)
{
}

void D2DDraggableTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPos = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void D2DDraggableTree::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_dragStartPos).manhattanLength() < QApplication::startDragDistance()) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    QTreeWidgetItem *item = itemAt(m_dragStartPos);
    if (!item || !m_toolBox)
        return;
    const D2DControlType type = m_toolBox->typeForItem(item);
    if (type == D2DControlType::None)
        return;
    ZQDesigner::execPaletteDrag(this, createD2DDragData(type), d2dTypeDisplayName(type),
                                dragLook());
}

D2DToolBox::D2DToolBox(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    populateComponents();
}

void D2DToolBox::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("搜索D2D组件..."));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #2d2d30; border: 1px solid #3f3f46; border-radius: 3px; "
        "padding: 4px 8px; color: #ddd; }QLineEdit:focus { border-color: #0078d7; }"));

    m_componentTree = new D2DDraggableTree(this);
    // The tree starts its own drag with the palette's data, never the standard item drag.
    m_componentTree->setDragEnabled(false);
    m_componentTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_componentTree->setToolBox(this);
    m_componentTree->setHeaderHidden(true);
    m_componentTree->setIndentation(12);
    m_componentTree->setStyleSheet(
        QStringLiteral("QTreeWidget { background: #252526; border: none; outline: none; }"
                       "QTreeWidget::item { color: #cccccc; padding: 4px; border-radius: 2px; }"
                       "QTreeWidget::item:hover { background: #2a2d2e; }"
                       "QTreeWidget::item:selected { background: #094771; }"
                       "QTreeWidget::branch { background: transparent; }"));
    m_componentTree->header()->setStretchLastSection(true);
    m_componentTree->setIconSize(QSize(16, 16));

    m_layout->addWidget(m_searchEdit);
    m_layout->addWidget(m_componentTree);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &D2DToolBox::onSearchChanged);
    connect(m_componentTree, &QTreeWidget::itemClicked, this, &D2DToolBox::onItemClicked);
    connect(m_componentTree, &QTreeWidget::itemDoubleClicked, this,
            &D2DToolBox::onItemDoubleClicked);
}

void D2DToolBox::populateComponents()
{
    m_categoryItems.clear();
    m_itemTypes.clear();
    m_componentTree->clear();
    for (const PaletteEntry &entry : catalogue)
        addComponentItem(QString::fromUtf16(entry.category), entry.type,
                         QString::fromUtf16(entry.text), QString::fromUtf16(entry.toolTip));
}

void D2DToolBox::addComponentItem(const QString &category, D2DControlType type, const QString &text,
                                  const QString &toolTip)
{
    QTreeWidgetItem *categoryItem = m_categoryItems.value(category);
    if (!categoryItem) {
        categoryItem = new QTreeWidgetItem(m_componentTree, {category});
        categoryItem->setExpanded(true);
        QFont font = categoryItem->font(0);
        font.setBold(true);
        categoryItem->setFont(0, font);
        m_categoryItems.insert(category, categoryItem);
    }
    auto *item = new QTreeWidgetItem(categoryItem, {text});
    item->setToolTip(0, toolTip);
    item->setIcon(0, createTypeIcon(type));
    m_itemTypes.insert(item, type);
}

QIcon D2DToolBox::createTypeIcon(D2DControlType type)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(iconColour(type));
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 2, 2);
    painter.end();
    return QIcon(pixmap);
}

D2DControlType D2DToolBox::typeForItem(QTreeWidgetItem *item) const
{
    return m_itemTypes.value(item, D2DControlType::None);
}

void D2DToolBox::onSearchChanged(const QString &text)
{
    for (auto it = m_itemTypes.constBegin(); it != m_itemTypes.constEnd(); ++it) {
        QTreeWidgetItem *item = it.key();
        item->setHidden(!text.isEmpty() && !item->text(0).contains(text, Qt::CaseInsensitive));
    }
    for (QTreeWidgetItem *category : qAsConst(m_categoryItems)) {
        bool anyVisible = false;
        for (int i = 0; i < category->childCount() && !anyVisible; ++i)
            anyVisible = !category->child(i)->isHidden();
        category->setHidden(!text.isEmpty() && !anyVisible);
    }
}

void D2DToolBox::onItemClicked(QTreeWidgetItem *item, int)
{
    const D2DControlType type = typeForItem(item);
    if (type == D2DControlType::None)
        return;
    m_selectedType = type;
    emit componentSelected(type);
}

void D2DToolBox::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    const D2DControlType type = typeForItem(item);
    if (type != D2DControlType::None)
        emit componentDoubleClicked(type);
}
