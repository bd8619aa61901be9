// The properties that belong to one kind of designed control, read from the translator's data
// file: a name such as 对齐 or 状态 means one thing on a text box and another on a check box, so
// these rows are tried, by the kind the design gives the handle, before the shared rows.

#include "propertysetters.h"

#include "buildrecords.h"
#include "sourcetext.h"
#include "tablefile.h"

#include <QDebug>
#include <QHash>

static void initKindPropertyResources()
{
    Q_INIT_RESOURCE(translator);
}

namespace {

int kindOfWord(const QString &word)
{
    static const QHash<QString, int> kinds {
        {QStringLiteral("窗口"), ZQ::Window},
        {QStringLiteral("按钮"), ZQ::Button},
        {QStringLiteral("标签"), ZQ::Label},
        {QStringLiteral("文本框"), ZQ::TextBox},
        {QStringLiteral("多行文本框"), ZQ::TextArea},
        {QStringLiteral("超级文本框"), ZQ::SuperTextBox},
        {QStringLiteral("复选框"), ZQ::CheckBox},
        {QStringLiteral("单选框"), ZQ::RadioButton},
        {QStringLiteral("下拉框"), ZQ::ComboBox},
        {QStringLiteral("列表框"), ZQ::ListBox},
        {QStringLiteral("进度条"), ZQ::ProgressBar},
        {QStringLiteral("滑块"), ZQ::Slider},
        {QStringLiteral("树形视图"), ZQ::TreeView},
        {QStringLiteral("列表视图"), ZQ::ListView},
        {QStringLiteral("图片框"), ZQ::PictureBox},
        {QStringLiteral("选项卡"), ZQ::TabWidget},
    };
    return kinds.value(word, -1);
}

Semantic::PropertyValueKind checkOfWord(const QString &word)
{
    if (word == QStringLiteral("文本"))
        return Semantic::PropertyValueKind::Text;
    if (word == QStringLiteral("数值"))
        return Semantic::PropertyValueKind::Numeric;
    if (word == QStringLiteral("逻辑"))
        return Semantic::PropertyValueKind::Logical;
    return Semantic::PropertyValueKind::None;
}

QVector<KindProperty> loadTable()
{
    initKindPropertyResources();
    const QString path = QStringLiteral(":/translator/control_properties.tsv");
    bool ok = false;
    const QList<QStringList> rows = ZQ::readTableRows(path, &ok);
    if (!ok)
        qWarning().noquote() << "CodeGenerator: cannot read" << path;
    QVector<KindProperty> table;
    for (const QStringList &row : rows) {
        if (row.size() < 5) {
            qWarning().noquote() << "CodeGenerator: short row in" << path << row.join(u'\t');
            continue;
        }
        KindProperty property;
        for (const QString &word : row.at(0).split(u' ', Qt::SkipEmptyParts)) {
            const int kind = kindOfWord(word);
            if (kind < 0)
                qWarning().noquote() << "CodeGenerator: unknown kind" << word << "in" << path;
            else
                property.kinds << kind;
        }
        for (const QString &name : row.at(1).split(u' ', Qt::SkipEmptyParts))
            property.names << nfkc(name);
        property.check = checkOfWord(row.at(2));
        property.read = row.at(3) == QLatin1String("-") ? QString() : row.at(3);
        property.write = row.at(4) == QLatin1String("-") ? QString() : row.at(4);
        table << property;
    }
    return table;
}

} // namespace

const KindProperty *findKindProperty(int kind, const QString &property)
{
    static const QVector<KindProperty> table = loadTable();
    for (const KindProperty &row : table) {
        if (row.kinds.contains(kind) && row.names.contains(property))
            return &row;
    }
    return nullptr;
}
