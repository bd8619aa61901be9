/*
 * Edits a list view's columns in an upper table and its row texts in a lower one. Each header row
 * stands for the item column of the same index, and syncItemColumns restores that link after
 * columns are loaded, added, removed or retitled. The tables themselves hold the edited data, so
 * headers() and items() simply read the cells back. Call setHeaders() before setItems(), because
 * the rows are cut to the columns known at that moment.
 */
#include "listviewitemsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum HeaderColumn { TitleColumn, WidthColumn, AlignmentColumn };

QString cellText(const QTableWidget *table, int row, int column)
{
    // A table cell has no item until one is set, so a null here is normal and reads as empty text.
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

ListViewItemsDialog::ListViewItemsDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
}

void ListViewItemsDialog::setupUi()
{
    setWindowTitle(QStringLiteral("设置列表视图项目"));
    resize(600, 450);
    auto *layout = new QVBoxLayout(this);
    // The slots come in as member pointers, so that both tables share one way of building their
    // button row.
    const auto buttonRow
        = [this](QVBoxLayout *box, const QString &add, void (ListViewItemsDialog::*onAdd)(),
                 const QString &remove, void (ListViewItemsDialog::*onRemove)()) {
              auto *row = new QHBoxLayout;
              auto *addButton = new QPushButton(add, this);
              auto *removeButton = new QPushButton(remove, this);
              connect(addButton, &QPushButton::clicked, this, onAdd);
              connect(removeButton, &QPushButton::clicked, this, onRemove);
              row->addWidget(addButton);
              row->addWidget(removeButton);
              row->addStretch();
              box->addLayout(row);
          };

    auto *headerBox = new QGroupBox(QStringLiteral("表头"), this);
    auto *headerLayout = new QVBoxLayout(headerBox);
    // The three columns follow the order of HeaderColumn; the labels, the widths and the cell
    // access rely on it.
    m_headerTable = new QTableWidget(0, 3, headerBox);
    m_headerTable->setHorizontalHeaderLabels(
        {QStringLiteral("标题"), QStringLiteral("宽度"), QStringLiteral("对齐")});
    m_headerTable->setColumnWidth(WidthColumn, 80);
    m_headerTable->setColumnWidth(AlignmentColumn, 90);
    m_headerTable->horizontalHeader()->setStretchLastSection(true);
    headerLayout->addWidget(m_headerTable);
    buttonRow(headerLayout, QStringLiteral("添加列"), &ListViewItemsDialog::onAddHeader,
              QStringLiteral("删除列"), &ListViewItemsDialog::onRemoveHeader);
    layout->addWidget(headerBox);

    auto *itemBox = new QGroupBox(QStringLiteral("项目数据"), this);
    auto *itemLayout = new QVBoxLayout(itemBox);
    m_itemTable = new QTableWidget(0, 1, itemBox);
    m_itemTable->horizontalHeader()->setStretchLastSection(true);
    itemLayout->addWidget(m_itemTable);
    buttonRow(itemLayout, QStringLiteral("添加行"), &ListViewItemsDialog::onAddItem,
              QStringLiteral("删除行"), &ListViewItemsDialog::onRemoveItem);
    layout->addWidget(itemBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // cellChanged also fires when code sets an item, hence the signal blockers around the code
    // that fills header rows. Choosing another alignment does not fire it, since the combo box is
    // a cell widget and not an item.
    connect(m_headerTable, &QTableWidget::cellChanged, this,
            &ListViewItemsDialog::onHeadersChanged);
    // Titles the single starting column "列1" for a caller that never sets headers.
    syncItemColumns();
}

int ListViewItemsDialog::columnCount() const
{
    // At least one column remains without any header, so that rows can still hold text.
    return qMax(1, m_headerTable->rowCount());
}

// The row must already exist in the header table. Callers block the table's signals, or each cell
// set here would start a sync while the row is half filled.
void ListViewItemsDialog::setHeaderRow(int row, const ListViewHeader &header)
{
    m_headerTable->setItem(row, TitleColumn, new QTableWidgetItem(header.title));
    m_headerTable->setItem(row, WidthColumn, new QTableWidgetItem(QString::number(header.width)));
    auto *alignment = new QComboBox(m_headerTable);
    alignment->addItem(QStringLiteral("左对齐"), 0);
    alignment->addItem(QStringLiteral("居中"), 1);
    alignment->addItem(QStringLiteral("右对齐"), 2);
    // An alignment outside 0 to 2 is not found, so the index becomes -1 and the box shows no
    // choice; headers() reads that as 0.
    alignment->setCurrentIndex(alignment->findData(header.alignment));
    m_headerTable->setCellWidget(row, AlignmentColumn, alignment);
}

void ListViewItemsDialog::setHeaders(const QList<ListViewHeader> &headers)
{
    {
        const QSignalBlocker blocker(m_headerTable);
        m_headerTable->setRowCount(headers.size());
        for (int i = 0; i < headers.size(); ++i)
            setHeaderRow(i, headers.at(i));
    }
    // Runs once, after all header rows are in place, instead of once per cell.
    syncItemColumns();
}

QList<ListViewHeader> ListViewItemsDialog::headers() const
{
    QList<ListViewHeader> headers;
    for (int row = 0; row < m_headerTable->rowCount(); ++row) {
        ListViewHeader header;
        header.title = cellText(m_headerTable, row, TitleColumn);
        bool isNumber = false;
        const int width = cellText(m_headerTable, row, WidthColumn).toInt(&isNumber);
        header.width = isNumber && width >= 20 ? width : 100;
        const auto *alignment
            = qobject_cast<const QComboBox *>(m_headerTable->cellWidget(row, AlignmentColumn));
        header.alignment
            = alignment && alignment->currentIndex() >= 0 ? alignment->currentData().toInt() : 0;
        headers.append(header);
    }
    return headers;
}

void ListViewItemsDialog::setItems(const QList<QStringList> &rows)
{
    syncItemColumns();
    const int columns = columnCount();
    m_itemTable->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // value(j) gives an empty text past the end of a row. With three columns, a row of "a"
        // becomes "a", "", "", and a row of four texts loses the fourth.
        for (int j = 0; j < columns; ++j)
            m_itemTable->setItem(i, j, new QTableWidgetItem(rows.at(i).value(j)));
    }
}

QList<QStringList> ListViewItemsDialog::items() const
{
    QList<QStringList> rows;
    for (int i = 0; i < m_itemTable->rowCount(); ++i) {
        QStringList row;
        for (int j = 0; j < m_itemTable->columnCount(); ++j)
            row.append(cellText(m_itemTable, i, j));
        rows.append(row);
    }
    return rows;
}

void ListViewItemsDialog::onAddHeader()
{
    const int row = m_headerTable->rowCount();
    {
        const QSignalBlocker blocker(m_headerTable);
        m_headerTable->insertRow(row);
        setHeaderRow(row, {QStringLiteral("新列"), 100, 0});
    }
    syncItemColumns();
}

void ListViewItemsDialog::onRemoveHeader()
{
    const int row = m_headerTable->currentRow();
    if (row < 0)
        return;
    // With the signals left on, this needs no blocker: taking a row out does not count as a
    // changed cell.
    m_headerTable->removeRow(row);
    // The cells of that column go with it; the columns after it keep their cells under their
    // own titles.
    if (row < m_itemTable->columnCount())
        m_itemTable->removeColumn(row);
    // Removing the only header leaves the item table without columns for a moment; this brings
    // back a single empty one titled "列1", and the rows stay.
    syncItemColumns();
}

void ListViewItemsDialog::onAddItem()
{
    const int row = m_itemTable->rowCount();
    m_itemTable->insertRow(row);
    // Gives each column of the new row an item, in the same way as setItems fills its rows.
    for (int j = 0; j < columnCount(); ++j)
        m_itemTable->setItem(row, j, new QTableWidgetItem(QString()));
}

void ListViewItemsDialog::onRemoveItem()
{
    const int row = m_itemTable->currentRow();
    if (row >= 0)
        m_itemTable->removeRow(row);
}

void ListViewItemsDialog::onHeadersChanged()
{
    syncItemColumns();
}

void ListViewItemsDialog::syncItemColumns()
{
    const int columns = columnCount();
    // A smaller count cuts columns off at the right end, whichever header has gone. That is why
    // onRemoveHeader first takes out the matching item column: without it, deleting the first of
    // three headers would lose the third column's cells.
    m_itemTable->setColumnCount(columns);
    QStringList titles;
    for (int i = 0; i < columns; ++i) {
        const QString title
            = i < m_headerTable->rowCount() ? cellText(m_headerTable, i, TitleColumn) : QString();
        // An empty title in the second header row shows as "列2"; only the label is made up, and
        // the header cell itself stays empty.
        titles.append(title.isEmpty() ? QStringLiteral("列%1").arg(i + 1) : title);
    }
    m_itemTable->setHorizontalHeaderLabels(titles);
}
