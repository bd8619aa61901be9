#include "zqwintoolbox.h"

#include "palettedrag.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct CatalogueEntry
{
    const char *category;
    ZQWinControlType type;
    const char *text;
    const char *description; // the entry's tool tip
};

const CatalogueEntry catalogue[] = {
    {"基础组件", ZQWinControlType::Button, "按钮", "自绘按钮，带渐变和悬停效果"},
    {"基础组件", ZQWinControlType::Label, "标签", "自绘文本标签"},
    {"基础组件", ZQWinControlType::PictureBox, "图片框", "显示 PNG/JPEG/BMP 等，支持缩放与平铺"},
    {"基础组件", ZQWinControlType::TextBox, "文本框", "自绘单行文本输入框"},
    {"基础组件", ZQWinControlType::CheckBox, "复选框", "复选框，支持三态与左右布局"},
    {"基础组件", ZQWinControlType::RadioButton, "单选框", "单选框，可与组名配合"},
    {"基础组件", ZQWinControlType::TextArea, "多行文本框", "多行编辑区（ES_MULTILINE）"},
    {"数据与容器", ZQWinControlType::ComboBox, "下拉框", "下拉选择框（支持可编辑/不可编辑）"},
    {"数据与容器", ZQWinControlType::GroupBox, "分组框", "分组容器框（自绘边框与标题）"},
    {"数据与容器", ZQWinControlType::TableView, "表格", "表格/列表视图（列头+行数据）"},
};

const char searchStyleSheet[]
    = "QLineEdit { background: #2d2d30; border: 1px solid #3f3f46; border-radius: 3px; padding: "
      "4px 8px; color: #ddd; }QLineEdit:focus { border-color: #007acc; }";

const char treeStyleSheet[]
    = "QTreeWidget { background: #1e1e1e; border: none; color: #ccc; }QTreeWidget::item { "
      "padding: 4px 2px; }QTreeWidget::item:hover { background: #2a2d2e; "
      "}QTreeWidget::item:selected { background: #094771; color: white; }QTreeWidget::branch { "
      "background: #1e1e1e; }";

QPen iconPen(const QColor &colour, qreal width = 1)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QFont arial(int points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void paintIcon(QPainter *p, ZQWinControlType type)
{
    switch (type) {
    case ZQWinControlType::Button:
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 122, 204));
        p->drawRoundedRect(QRectF(2, 4, 16, 12), 3, 3);
        p->setPen(Qt::white);
        p->setFont(arial(6, true));
        p->drawText(QRectF(2, 4, 16, 12), Qt::AlignCenter, QStringLiteral("B"));
        return;
    case ZQWinControlType::Label:
        p->setPen(iconPen(QColor(204, 204, 204)));
        p->setFont(arial(10, true));
        p->drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
        return;
    case ZQWinControlType::TextBox:
        p->setPen(iconPen(QColor(100, 100, 100)));
        p->setBrush(QColor(51, 51, 55));
        p->drawRoundedRect(QRectF(2, 5, 16, 10), 2, 2);
        p->setPen(iconPen(QColor(0, 122, 204)));
        p->drawLine(QPointF(6, 7), QPointF(6, 13));
        return;
    case ZQWinControlType::CheckBox:
        p->setPen(iconPen(QColor(160, 160, 160)));
        p->setBrush(QColor(45, 45, 48));
        p->drawRoundedRect(QRectF(3, 5, 8, 8), 1, 1);
        p->setPen(iconPen(QColor(0, 200, 120), 1.5));
        p->drawLine(QPointF(4, 9), QPointF(7, 12));
        p->drawLine(QPointF(7, 12), QPointF(14, 5));
        return;
    case ZQWinControlType::RadioButton:
        p->setPen(iconPen(QColor(160, 160, 160)));
        p->setBrush(QColor(45, 45, 48));
        p->drawEllipse(QRectF(3, 5, 8, 8));
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 122, 204));
        p->drawEllipse(QRectF(6, 8, 4, 4));
        return;
    case ZQWinControlType::TextArea:
        p->setPen(iconPen(QColor(100, 100, 100)));
        p->setBrush(QColor(51, 51, 55));
        p->drawRoundedRect(QRectF(2, 3, 16, 14), 2, 2);
        p->setPen(iconPen(QColor(180, 180, 180)));
        p->setFont(arial(5));
        p->drawText(QRectF(3, 4, 16, 14), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("abc\n..."));
        return;
    case ZQWinControlType::ComboBox:
        p->setPen(iconPen(QColor(120, 120, 120)));
        p->setBrush(QColor(45, 45, 48));
        p->drawRoundedRect(QRectF(2, 5, 16, 10), 2, 2);
        p->setPen(iconPen(QColor(180, 180, 180)));
        p->setFont(arial(7));
        p->drawText(QRectF(3, 4, 12, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("v"));
        return;
    case ZQWinControlType::GroupBox:
        p->setPen(iconPen(QColor(120, 120, 120)));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(2, 5, 16, 12));
        p->setPen(iconPen(QColor(200, 200, 200)));
        p->setFont(arial(6));
        p->drawText(QRectF(4, 3, 12, 8), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("G"));
        return;
    case ZQWinControlType::TableView:
        p->setPen(iconPen(QColor(120, 120, 120)));
        p->setBrush(QColor(45, 45, 48));
        p->drawRect(QRectF(2, 3, 16, 14));
        p->setPen(iconPen(QColor(90, 90, 90)));
        p->drawLine(QPointF(2, 7), QPointF(18, 7));
        p->drawLine(QPointF(8, 3), QPointF(8, 17));
        p->drawLine(QPointF(14, 3), QPointF(14, 17));
        return;
    default: // the picture box and the window
        p->setPen(iconPen(QColor(100, 100, 100)));
        p->setBrush(QColor(60, 60, 60));
        p->drawRect(QRectF(2, 2, 16, 16));
        return;
    }
}

} // namespace

// --- tree ---

ZQWinDraggableTree::ZQWinDraggableTree(QWidget *parent)
    : QTreeWidget(parent)
{
}

QMimeData *ZQWinDraggableTree::mimeDataForItem(QTreeWidgetItem *item) const
{
    if (!item || !m_toolBox)
        return nullptr;
    const std::optional<ZQWinControlType> kind = m_toolBox->kindOf(item);
    if (!kind)
        return nullptr;
    const QString name = zqwinTypeDisplayName(*kind);
    auto *data = new QMimeData;
    data->setData(QLatin1String(zqwinComponentMimeType), QByteArray::number(int(*kind)));
    data->setData(QLatin1String(zqwinComponentNameMimeType), name.toUtf8());
    data->setText(name);
    return data;
}

void ZQWinDraggableTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void ZQWinDraggableTree::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_dragStartPosition).manhattanLength()
            < QApplication::startDragDistance()) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // Far enough: a drag of the pressed entry, or nothing at all (the tree's own rubber band
    // and drag stay off).
    QTreeWidgetItem *item = itemAt(m_dragStartPosition);
    QMimeData *data = mimeDataForItem(item);
    if (!data)
        return;
    const QString name = QString::fromUtf8(data->data(QLatin1String(zqwinComponentNameMimeType)));
    ZQDesigner::PaletteDragLook look;
    look.size = QSize(80, 30);
    look.fill = QColor(0, 122, 204, 180);
    look.font = QFont(QStringLiteral("Microsoft YaHei UI"), 9);
    look.hotSpot = QPoint(40, 15);
    ZQDesigner::execPaletteDrag(this, data, name, look);
}

// --- palette ---

ZQWinToolBox::ZQWinToolBox(QWidget *parent)
    : QWidget(parent)
{
    qRegisterMetaType<ZQWinControlType>("ZQWinControlType");
    setupUi();
    populate();
}

void ZQWinToolBox::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("搜索自绘组件..."));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setStyleSheet(QLatin1String(searchStyleSheet));
    m_layout->addWidget(m_searchEdit);

    m_tree = new ZQWinDraggableTree(this);
    m_tree->setDragEnabled(false);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setToolBox(this);
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setIndentation(16);
    m_tree->setAnimated(true);
    m_tree->setStyleSheet(QLatin1String(treeStyleSheet));
    m_layout->addWidget(m_tree);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &ZQWinToolBox::onSearchChanged);
    connect(m_tree, &QTreeWidget::itemClicked, this, &ZQWinToolBox::onItemClicked);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ZQWinToolBox::onItemDoubleClicked);
}

void ZQWinToolBox::populate()
{
    m_tree->clear();
    m_categoryItems.clear();
    m_itemKinds.clear();
    for (const CatalogueEntry &entry : catalogue) {
        const QString categoryName = QString::fromUtf8(entry.category);
        QTreeWidgetItem *category = m_categoryItems.value(categoryName);
        if (!category) {
            category = new QTreeWidgetItem(m_tree);
            category->setText(0, categoryName);
            category->setFlags(category->flags() & ~Qt::ItemIsDragEnabled);
            QFont font = category->font(0);
            font.setBold(true);
            category->setFont(0, font);
            m_categoryItems.insert(categoryName, category);
        }
        auto *item = new QTreeWidgetItem(category);
        item->setText(0, QString::fromUtf8(entry.text));
        item->setToolTip(0, QString::fromUtf8(entry.description));
        item->setIcon(0, componentIcon(entry.type));
        m_itemKinds.insert(item, entry.type);
    }
    m_tree->expandAll();
}

std::optional<ZQWinControlType> ZQWinToolBox::kindOf(const QTreeWidgetItem *item) const
{
    const auto it = m_itemKinds.constFind(item);
    if (it == m_itemKinds.cend())
        return std::nullopt;
    return it.value();
}

QIcon ZQWinToolBox::componentIcon(ZQWinControlType type)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintIcon(&painter, type);
    painter.end();
    return QIcon(pixmap);
}

void ZQWinToolBox::onSearchChanged(const QString &text)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = m_tree->topLevelItem(i);
        bool anyShown = false;
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem *child = category->child(j);
            const bool shown = text.isEmpty() || child->text(0).contains(text, Qt::CaseInsensitive);
            child->setHidden(!shown);
            anyShown = anyShown || shown;
        }
        category->setHidden(!anyShown);
    }
}

void ZQWinToolBox::onItemClicked(QTreeWidgetItem *item, int)
{
    if (const std::optional<ZQWinControlType> kind = kindOf(item))
        emit componentSelected(*kind);
}

void ZQWinToolBox::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    if (const std::optional<ZQWinControlType> kind = kindOf(item))
        emit componentDoubleClicked(*kind);
}
