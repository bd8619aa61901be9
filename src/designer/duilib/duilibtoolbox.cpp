#include "duilibtoolbox.h"

#include "palettedrag.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct PaletteEntry
{
    const char *tag;
    const char16_t *label;
    const char16_t *category;
    DuilibControlType type;
};

const PaletteEntry paletteEntries[] = {
    {"Button", u"按钮", u"基础控件", DuilibControlType::Button},
    {"Edit", u"文本框", u"基础控件", DuilibControlType::Edit},
    {"RichEdit", u"多行文本框", u"基础控件", DuilibControlType::RichEdit},
    {"CheckBox", u"复选框", u"基础控件", DuilibControlType::CheckBox},
    {"Option", u"单选框", u"基础控件", DuilibControlType::Option},
    {"Container", u"分组框(容器)", u"容器/布局", DuilibControlType::Container},
    {"VerticalLayout", u"垂直布局", u"容器/布局", DuilibControlType::VerticalLayout},
    {"HorizontalLayout", u"水平布局", u"容器/布局", DuilibControlType::HorizontalLayout},
};

struct IconStyle
{
    DuilibControlType type;
    char letter;
    QRgb colour;
};

const IconStyle iconStyles[] = {
    {DuilibControlType::VerticalLayout, 'V', qRgb(90, 180, 160)},
    {DuilibControlType::HorizontalLayout, 'H', qRgb(90, 180, 160)},
    {DuilibControlType::Container, 'G', qRgb(120, 160, 200)},
    {DuilibControlType::Button, 'B', qRgb(0, 122, 204)},
    {DuilibControlType::Edit, 'E', qRgb(255, 167, 38)},
    {DuilibControlType::RichEdit, 'M', qRgb(255, 120, 90)},
    {DuilibControlType::Option, 'R', qRgb(180, 120, 255)},
    {DuilibControlType::CheckBox, 'C', qRgb(0, 200, 120)},
};

} // namespace

DuilibDraggableTree::DuilibDraggableTree(DuilibToolBox *toolBox, QWidget *parent)
    : QTreeWidget(parent)
    , m_toolBox(toolBox)
{
}

void DuilibDraggableTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void DuilibDraggableTree::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    QTreeWidgetItem *item = itemAt(m_pressPos);
    QMimeData *data = m_toolBox->createDragData(item);
    if (!data)
        return;
    ZQDesigner::execPaletteDrag(this, data, item->text(0));
}

DuilibToolBox::DuilibToolBox(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    populate();
}

void DuilibToolBox::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("搜索DUI组件..."));
    m_search->setClearButtonEnabled(true);
    m_search->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #2d2d30; border: 1px solid #3f3f46; border-radius: 3px; "
        "padding: 4px 8px; color: #ddd; }QLineEdit:focus { border-color: #d08c3c; }"));
    m_layout->addWidget(m_search);

    m_tree = new DuilibDraggableTree(this, this);
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setIndentation(16);
    m_tree->setAnimated(true);
    m_tree->setStyleSheet(
        QStringLiteral("QTreeWidget { background: #1e1e1e; border: none; color: #ccc; }"
                       "QTreeWidget::item { padding: 4px 2px; }"
                       "QTreeWidget::item:hover { background: #2a2d2e; }"
                       "QTreeWidget::item:selected { background: #3c2a12; color: white; }"
                       "QTreeWidget::branch { background: #1e1e1e; }"));
    m_layout->addWidget(m_tree, 1);

    connect(m_search, &QLineEdit::textChanged, this, &DuilibToolBox::onSearchChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &DuilibToolBox::onItemDoubleClicked);
}

void DuilibToolBox::populate()
{
    m_tree->clear();
    m_categories.clear();
    m_types.clear();
    m_tags.clear();
    for (const PaletteEntry &entry : paletteEntries)
        addPaletteItem(QString::fromUtf16(entry.category), entry.type,
                       QString::fromUtf16(entry.label), QLatin1String(entry.tag));
    m_tree->expandAll();
    applyFilter();
}

void DuilibToolBox::addPaletteItem(const QString &category, DuilibControlType type,
                                   const QString &label, const QString &tag)
{
    QTreeWidgetItem *categoryItem = m_categories.value(category);
    if (!categoryItem) {
        categoryItem = new QTreeWidgetItem(m_tree, QStringList {category});
        QFont bold = categoryItem->font(0);
        bold.setBold(true);
        categoryItem->setFont(0, bold);
        m_categories.insert(category, categoryItem);
    }
    auto *item = new QTreeWidgetItem(categoryItem, QStringList {label});
    item->setIcon(0, makeTypeIcon(type));
    item->setData(0, TagRole, tag);
    m_types.insert(item, type);
    m_tags.insert(item, tag);
}

QIcon DuilibToolBox::makeTypeIcon(DuilibControlType type)
{
    char letter = 'D';
    QColor colour(208, 140, 60);
    for (const IconStyle &style : iconStyles) {
        if (style.type == type) {
            letter = style.letter;
            colour = QColor(style.colour);
            break;
        }
    }
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2, 2, 16, 16), 4, 4);
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString(QLatin1Char(letter)));
    painter.end();
    return QIcon(pixmap);
}

void DuilibToolBox::onSearchChanged(const QString &text)
{
    m_filter = text.trimmed();
    applyFilter();
}

void DuilibToolBox::applyFilter()
{
    const QString filter = m_filter.trimmed();
    for (auto it = m_types.constBegin(); it != m_types.constEnd(); ++it) {
        auto *item = const_cast<QTreeWidgetItem *>(it.key());
        item->setHidden(!filter.isEmpty() && !item->text(0).contains(filter, Qt::CaseInsensitive));
    }
    for (QTreeWidgetItem *category : qAsConst(m_categories)) {
        bool anyVisible = false;
        for (int i = 0; i < category->childCount(); ++i)
            anyVisible = anyVisible || !category->child(i)->isHidden();
        category->setHidden(!anyVisible);
        if (anyVisible)
            category->setExpanded(true);
    }
}

DuilibControlType DuilibToolBox::typeForItem(const QTreeWidgetItem *item) const
{
    return m_types.value(item, DuilibControlType::None);
}

QMimeData *DuilibToolBox::createDragData(const QTreeWidgetItem *item) const
{
    if (typeForItem(item) == DuilibControlType::None)
        return nullptr;
    const QString tag = item->data(0, TagRole).toString();
    if (tag.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setText(tag);
    return data;
}

void DuilibToolBox::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    const DuilibControlType type = typeForItem(item);
    if (type != DuilibControlType::None)
        emit componentDoubleClicked(type);
}
