#include "externallibrarydialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ExternalLibraryDialog::ExternalLibraryDialog(const QList<StdlibLibraryInfo> &libraries,
                                             QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("卸载外部DLL扩展库"));
    setMinimumSize(520, 360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("已加载的外部 DLL 扩展库列表（显示：中文名 + dll名）："), this));
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const StdlibLibraryInfo &library : libraries) {
        auto *row = new QListWidgetItem(rowText(library), m_list);
        row->setData(Qt::UserRole, library.name);
        row->setToolTip(rowToolTip(library));
    }
    layout->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("卸载选中项"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList ExternalLibraryDialog::selectedKeys() const
{
    QStringList keys;
    for (const QListWidgetItem *row : m_list->selectedItems())
        keys << row->data(Qt::UserRole).toString();
    return keys;
}

QStringList ExternalLibraryDialog::selectedTexts() const
{
    QStringList texts;
    for (const QListWidgetItem *row : m_list->selectedItems())
        texts << row->text();
    return texts;
}

QString ExternalLibraryDialog::rowText(const StdlibLibraryInfo &library)
{
    QString text = library.displayName.isEmpty() ? library.name : library.displayName;
    if (!library.dllPaths.isEmpty())
        text += QStringLiteral(" + ") + QFileInfo(library.dllPaths.constFirst()).fileName();
    return text;
}

QString ExternalLibraryDialog::rowToolTip(const StdlibLibraryInfo &library)
{
    QString tip = library.externalDir;
    if (!library.dllPaths.isEmpty())
        tip += QStringLiteral("\nDLL：\n") + library.dllPaths.join(QLatin1Char('\n'));
    return tip;
}
