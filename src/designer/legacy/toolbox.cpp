#include "toolbox.h"

#include "designerresources.h"
#include "palettedrag.h"
#include "pinyininitials.h"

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
    ZQ::ComponentType type;
    const char *text;
    const char *englishName; // kept with the entry, not shown
    const char *description; // the entry's tool tip
};

// The palette's entries in their order; the text is the palette's own ("下拉列表" for the kind
// whose display name is "下拉框").
const CatalogueEntry catalogue[] = {
    {"基础组件", ZQ::Button, "按钮", "Button", "标准按钮控件"},
    {"基础组件", ZQ::Label, "标签", "Label", "静态文本显示"},
    {"基础组件", ZQ::PictureBox, "图片框", "PictureBox",
     "标准图片显示（Win32+GDI+），支持 PNG/JPEG 等"},
    {"基础组件", ZQ::TextBox, "文本框", "TextBox", "单行文本输入"},
    {"基础组件", ZQ::TextArea, "多行文本框", "TextArea", "多行文本输入"},
    {"基础组件", ZQ::RichEdit, "富文本框", "RichEdit", "富文本编辑器，支持大文件"},
    {"基础组件", ZQ::CheckBox, "复选框", "CheckBox", "复选框控件"},
    {"基础组件", ZQ::RadioButton, "单选框", "RadioButton", "单选框控件"},
    {"基础组件", ZQ::ComboBox, "下拉列表", "ComboBox", "下拉选择列表"},
    {"基础组件", ZQ::ListBox, "列表框", "ListBox", "列表选择框"},
    {"基础组件", ZQ::DrawingCanvas, "画布", "DrawingCanvas",
     "GDI+ 自绘区域，用于矢量绘制与自定义绘图"},
    {"容器组件", ZQ::Window, "窗口", "Window", "子窗口，可设计独立界面"},
    {"容器组件", ZQ::GroupBox, "分组框", "GroupBox", "分组容器"},
    {"容器组件", ZQ::TabWidget, "选项卡", "TabWidget", "选项卡容器"},
    {"容器组件", ZQ::Panel, "面板", "Panel", "简单面板"},
    {"布局组件", ZQ::HorizontalLayout, "水平布局", "HorizontalLayout", "水平排列子控件"},
    {"布局组件", ZQ::VerticalLayout, "垂直布局", "VerticalLayout", "垂直排列子控件"},
    {"布局组件", ZQ::GridLayout, "网格布局", "GridLayout", "网格排列子控件"},
    {"布局组件", ZQ::HorizontalSpacer, "水平弹簧", "HorizontalSpacer",
     "水平弹簧，用于布局中占据水平空间"},
    {"布局组件", ZQ::VerticalSpacer, "垂直弹簧", "VerticalSpacer",
     "垂直弹簧，用于布局中占据垂直空间"},
    {"高级组件", ZQ::SuperTextBox, "超级文本框", "SuperTextBox", "超高性能文本显示，50MB+秒开"},
    {"高级组件", ZQ::ProgressBar, "进度条", "ProgressBar", "进度指示器"},
    {"高级组件", ZQ::Slider, "滑块", "Slider", "数值滑块"},
    {"高级组件", ZQ::TreeView, "树形视图", "TreeView", "树形数据显示"},
    {"高级组件", ZQ::ListView, "列表视图", "ListView", "列表数据显示"},
};

const char *const categories[] = {"基础组件", "容器组件", "布局组件", "高级组件"};

struct KindIcon
{
    ZQ::ComponentType type;
    QRgb colour;
    const char *glyph;
};

const KindIcon kindIcons[] = {
    {ZQ::GroupBox, qRgb(100, 181, 246), "□"},
    {ZQ::TabWidget, qRgb(174, 213, 129), "⊟"},
    {ZQ::Panel, qRgb(144, 164, 174), "▢"},
    {ZQ::Button, qRgb(66, 165, 245), "B"},
    {ZQ::Label, qRgb(102, 187, 106), "L"},
    {ZQ::TextBox, qRgb(255, 167, 38), "T"},
    {ZQ::TextArea, qRgb(255, 138, 101), "M"},
    {ZQ::RichEdit, qRgb(255, 193, 7), "R"},
    {ZQ::SuperTextBox, qRgb(30, 144, 255), "S"},
    {ZQ::CheckBox, qRgb(149, 117, 205), "☑"},
    {ZQ::RadioButton, qRgb(77, 182, 172), "◉"},
    {ZQ::ComboBox, qRgb(240, 98, 146), "▼"},
    {ZQ::ListBox, qRgb(129, 199, 132), "≡"},
    {ZQ::ProgressBar, qRgb(79, 195, 247), "▰"},
    {ZQ::Slider, qRgb(178, 223, 219), "─"},
    {ZQ::TreeView, qRgb(165, 214, 167), "⊞"},
    {ZQ::ListView, qRgb(128, 222, 234), "☰"},
    {ZQ::DrawingCanvas, qRgb(38, 166, 154), "◫"},
    {ZQ::PictureBox, qRgb(171, 71, 188), "P"},
    {ZQ::HorizontalLayout, qRgb(252, 230, 180), "⇔"},
    {ZQ::VerticalLayout, qRgb(180, 210, 252), "⇕"},
    {ZQ::GridLayout, qRgb(200, 240, 200), "▦"},
    {ZQ::HorizontalSpacer, qRgb(120, 180, 120), "↔"},
    {ZQ::VerticalSpacer, qRgb(120, 120, 180), "↕"},
};

const char searchStyleSheet[]
    = "QLineEdit { background: #3c3c3c; border: 1px solid #555; color: #fff; padding: 4px 8px; }"
      "QLineEdit:focus { border: 1px solid #4a90d9; }";

// The branch pictures are the designers' own resources (:/designer/icons).
const char treeStyleSheet[]
    = "QTreeWidget {    background-color: #2b2b2b;    border: none;    color: #ffffff;    "
      "font-size: 14px;}"
      "QTreeWidget::item {    padding: 4px 2px;    min-height: 22px;}"
      "QTreeWidget::item:hover {    background-color: #3a3a3a;}"
      "QTreeWidget::item:selected {    background-color: #4a90d9;}"
      "QTreeWidget::branch:has-siblings:!adjoins-item {    border-image: "
      "url(:/designer/icons/vline.svg) 0;}"
      "QTreeWidget::branch:has-siblings:adjoins-item {    border-image: "
      "url(:/designer/icons/branch-more.svg) 0;}"
      "QTreeWidget::branch:!has-children:!has-siblings:adjoins-item {    border-image: "
      "url(:/designer/icons/branch-end.svg) 0;}"
      "QTreeWidget::branch:has-children:!has-siblings:closed,"
      "QTreeWidget::branch:closed:has-children:has-siblings {    image: "
      "url(:/designer/icons/branch-closed.svg);}"
      "QTreeWidget::branch:open:has-children:!has-siblings,"
      "QTreeWidget::branch:open:has-children:has-siblings {    image: "
      "url(:/designer/icons/branch-open.svg);}";

QPixmap blankIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A longer query matches an entry whose text holds each of its characters, in any order.
bool holdsEveryCharacter(const QString &text, const QString &query)
{
    for (const QChar c : query) {
        if (!text.contains(c))
            return false;
    }
    return true;
}

} // namespace

// --- tree ---

DraggableTreeWidget::DraggableTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
}

QMimeData *DraggableTreeWidget::mimeDataForItem(QTreeWidgetItem *item) const
{
    if (!item || !m_toolBox)
        return nullptr;
    const ZQ::ComponentType type = m_toolBox->kindOf(item);
    if (type == ZQ::Unset)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QLatin1String(componentMimeType), QByteArray::number(int(type)));
    return data;
}

void DraggableTreeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void DraggableTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->pos() - m_dragStartPosition).manhattanLength()
            >= QApplication::startDragDistance()) {
        QTreeWidgetItem *item = itemAt(m_dragStartPosition);
        if (QMimeData *data = mimeDataForItem(item)) {
            ZQDesigner::execPaletteDrag(this, data, item->text(0));
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

// --- palette ---

ToolBox::ToolBox(QWidget *parent)
    : QWidget(parent)
{
    qRegisterMetaType<ZQ::ComponentType>("ZQ::ComponentType");
    ZQDesigner::initDesignerResources();
    setupUi();
    populateComponents();
    m_tree->collapseAll();
}

void ToolBox::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("搜索组件..."));
    m_searchEdit->setFixedHeight(26);
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setStyleSheet(QLatin1String(searchStyleSheet));
    connect(m_searchEdit, &QLineEdit::textChanged, this, &ToolBox::onSearchTextChanged);
    m_layout->addWidget(m_searchEdit);

    m_tree = new DraggableTreeWidget(this);
    m_tree->setDragEnabled(true);
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    m_tree->setToolBox(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setAnimated(true);
    m_tree->setIndentation(20);
    m_tree->setIconSize(QSize(18, 18));
    m_tree->setStyleSheet(QString::fromUtf8(treeStyleSheet));
    connect(m_tree, &QTreeWidget::itemClicked, this, &ToolBox::onItemClicked);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ToolBox::onItemDoubleClicked);
    m_layout->addWidget(m_tree);
}

void ToolBox::populateComponents()
{
    m_tree->clear();
    m_categoryItems.clear();
    m_itemKinds.clear();
    for (const char *category : categories) {
        const QString name = QString::fromUtf8(category);
        auto *item = new QTreeWidgetItem(m_tree);
        item->setText(0, name);
        item->setIcon(0, categoryIcon(name));
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
        m_categoryItems.insert(name, item);
    }
    for (const CatalogueEntry &entry : catalogue) {
        QTreeWidgetItem *category = m_categoryItems.value(QString::fromUtf8(entry.category));
        if (!category)
            continue;
        auto *item = new QTreeWidgetItem(category);
        item->setText(0, QString::fromUtf8(entry.text));
        item->setIcon(0, componentIcon(entry.type));
        item->setToolTip(0, QString::fromUtf8(entry.description));
        item->setData(0, Qt::UserRole, int(entry.type));
        m_itemKinds.insert(item, entry.type);
    }
}

ZQ::ComponentType ToolBox::kindOf(const QTreeWidgetItem *item) const
{
    return m_itemKinds.value(item, ZQ::Unset);
}

QIcon ToolBox::categoryIcon(const QString &category)
{
    QColor colour(158, 158, 158);
    if (category.contains(QStringLiteral("基础")))
        colour = QColor(76, 175, 80);
    else if (category.contains(QStringLiteral("容器")))
        colour = QColor(33, 150, 243);
    else if (category.contains(QStringLiteral("布局")))
        colour = QColor(139, 195, 74);
    else if (category.contains(QStringLiteral("高级")))
        colour = QColor(255, 152, 0);
    QPixmap pixmap = blankIcon();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    painter.end();
    return QIcon(pixmap);
}

QIcon ToolBox::componentIcon(int type)
{
    QColor colour(158, 158, 158);
    QString glyph = QStringLiteral("?");
    for (const KindIcon &icon : kindIcons) {
        if (icon.type == type) {
            colour = QColor::fromRgb(icon.colour);
            glyph = QString::fromUtf8(icon.glyph);
        }
    }
    QPixmap pixmap = blankIcon();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, glyph);
    painter.end();
    return QIcon(pixmap);
}

void ToolBox::onSearchTextChanged(const QString &text)
{
    const QString query = text.trimmed();
    for (QTreeWidgetItem *category : qAsConst(m_categoryItems)) {
        if (query.isEmpty()) {
            category->setHidden(false);
            category->setExpanded(true);
            for (int i = 0; i < category->childCount(); ++i)
                category->child(i)->setHidden(false);
            continue;
        }
        if (category->childCount() == 0) {
            category->setHidden(true);
            continue;
        }
        bool anyShown = false;
        for (int i = 0; i < category->childCount(); ++i) {
            QTreeWidgetItem *child = category->child(i);
            const QString entryText = child->text(0);
            // Pinyin initials as in the command library ("bq" finds 标签), from two letters on:
            // one letter would match a good part of the palette.
            const bool shown = entryText.contains(query, Qt::CaseInsensitive)
                || child->toolTip(0).contains(query, Qt::CaseInsensitive)
                || (query.size() > 1 && isAsciiLetterWord(query)
                    && matchesPinyinInitials(query, entryText))
                || (query.size() > 1 && holdsEveryCharacter(entryText, query));
            child->setHidden(!shown);
            anyShown = anyShown || shown;
        }
        category->setHidden(!anyShown);
        if (anyShown)
            category->setExpanded(true);
    }
}

void ToolBox::onItemClicked(QTreeWidgetItem *item, int)
{
    const ZQ::ComponentType type = kindOf(item);
    if (m_itemKinds.contains(item))
        emit componentSelected(type);
}

void ToolBox::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    if (m_itemKinds.contains(item))
        emit componentDoubleClicked(kindOf(item));
}
