#include "errorlistwidget.h"

#include "outputcolors.h"
#include "panelmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

enum Column { TypeColumn, FileColumn, LineColumn, ColumnColumn, MessageColumn };

const QString kErrorType = QStringLiteral("错误");
const QString kWarningType = QStringLiteral("警告");
const QString kInfoType = QStringLiteral("信息");

QString rowText(const QTreeWidgetItem *item)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(item->text(TypeColumn), item->text(FileColumn), item->text(LineColumn),
             item->text(ColumnColumn), item->text(MessageColumn));
}

void copyRows(const QList<QTreeWidgetItem *> &rows)
{
    if (rows.isEmpty())
        return;
    QStringList lines;
    for (const QTreeWidgetItem *row : rows)
        lines << rowText(row);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void countDown(int &count)
{
    count = qMax(0, count - 1);
}

} // namespace

ErrorListWidget::ErrorListWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(5);
    setHeaderLabels({QStringLiteral("类型"), QStringLiteral("文件"), QStringLiteral("行"),
                     QStringLiteral("列"), QStringLiteral("消息")});
    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleSheet(QStringLiteral(
        "QTreeWidget { background-color: #1e1e1e; color: #d4d4d4; border: none; "
        "alternate-background-color: #252526; }"
        "QTreeWidget::item { padding: 4px; }"
        "QTreeWidget::item:selected { background-color: #264f78; }"
        "QHeaderView::section { background-color: #2d2d2d; color: #d4d4d4; padding: 4px; "
        "border: 1px solid #3c3c3c; }"));
    connect(this, &QWidget::customContextMenuRequested, this, &ErrorListWidget::showContextMenu);
}

ErrorListWidget::~ErrorListWidget() = default;

void ErrorListWidget::addItem(const QString &type, const QString &file, int line, int column,
                              const QString &message)
{
    auto *item = new QTreeWidgetItem(
        QStringList {type, file, QString::number(line), QString::number(column), message});
    const QColor colour = type == kErrorType ? OutputColors::error()
        : type == kWarningType               ? OutputColors::warning()
                                             : OutputColors::information();
    for (int c = 0; c < 5; ++c)
        item->setForeground(c, colour);
    addTopLevelItem(item);
}

void ErrorListWidget::countAddedRow(const QString &type)
{
    if (type == kErrorType)
        ++m_errorCount;
    else if (type == kWarningType)
        ++m_warningCount;
    else if (type == kInfoType)
        ++m_infoCount;
    emitCounts();
}

void ErrorListWidget::emitCounts()
{
    emit countsChanged(m_errorCount, m_warningCount, m_infoCount);
}

void ErrorListWidget::clearAll()
{
    clear();
    m_errorCount = m_warningCount = m_infoCount = 0;
    emitCounts();
}

void ErrorListWidget::removeFileItemsWithPrefix(const QString &file, const QString &prefix)
{
    removeItemsIf([&](const QString &rowFile, const QString &message) {
        return rowFile == file && message.startsWith(prefix);
    });
}

void ErrorListWidget::removeItemsIf(
    const std::function<bool(const QString &, const QString &)> &drop)
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *row = topLevelItem(i);
        if (!drop(row->text(FileColumn), row->text(MessageColumn)))
            continue;
        const QString type = row->text(TypeColumn);
        if (type == kErrorType)
            countDown(m_errorCount);
        else if (type == kWarningType)
            countDown(m_warningCount);
        else if (type == kInfoType)
            countDown(m_infoCount);
        delete takeTopLevelItem(i);
    }
    emitCounts();
}

QList<int> ErrorListWidget::relatedErrorLines(const QString &file, const QString &message) const
{
    // How a row's message is compared: containing a key, or equal to the message.
    QString key;
    if (message.contains(QStringLiteral("返回值类型应为"))) {
        static const QRegularExpression returnType(
            QStringLiteral("第\\s*(\\d+)\\s*行：(.+?)\\(\\)\\s*返回值类型应为"));
        const QRegularExpressionMatch m = returnType.match(message);
        if (!m.hasMatch())
            return {};
        key = m.captured(2) + QStringLiteral("() 返回值类型应为");
    } else if (message.contains(QStringLiteral("重复定义"))) {
        static const QRegularExpression duplicate(QStringLiteral("变量\\s+(.+?)\\s+重复定义"));
        const QRegularExpressionMatch m = duplicate.match(message);
        if (m.hasMatch())
            key = QStringLiteral("变量 %1 重复定义").arg(m.captured(1));
    }
    QList<int> lines;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = topLevelItem(i);
        if (row->text(FileColumn) != file)
            continue;
        const QString text = row->text(MessageColumn);
        if (key.isEmpty() ? text == message : text.contains(key))
            lines << row->text(LineColumn).toInt(nullptr, 10);
    }
    return lines;
}

void ErrorListWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const QTreeWidgetItem *row = itemAt(event->pos())) {
        emit itemLocationClicked(row->text(FileColumn), row->text(LineColumn).toInt(nullptr, 10),
                                 row->text(ColumnColumn).toInt(nullptr, 10),
                                 row->text(MessageColumn));
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void ErrorListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ErrorListWidget::copySelected()
{
    copyRows(selectedItems());
}

void ErrorListWidget::copyAll()
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows << topLevelItem(i);
    copyRows(rows);
}

void ErrorListWidget::showContextMenu(const QPoint &pos)
{
    QMenu *menu = PanelMenu::create(this);
    PanelMenu::add(menu, QStringLiteral("复制"), QKeySequence(), true, [this] { copySelected(); });
    PanelMenu::add(menu, QStringLiteral("复制全部"), QKeySequence(), true, [this] { copyAll(); });
    menu->addSeparator();
    PanelMenu::add(menu, QStringLiteral("清除所有"), QKeySequence(), true, [this] { clearAll(); });
    menu->popup(viewport()->mapToGlobal(pos));
}
