#include "duilibpropertypanel.h"

#include "duilibdesigncanvas.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A name the window file can hold: the file writes names as they are, so a blank or a quote in
// one would make the next load fail.
bool isAttributeName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}_:][\\p{L}\\p{N}_:.\\-]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

DuilibPropertyPanel::DuilibPropertyPanel(DuilibDesignCanvas *canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(canvas)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    m_title = new QLabel(QStringLiteral("DUILib 属性"), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignTop);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);
    m_nameEdit = new QLineEdit(this);
    m_textEdit = new QLineEdit(this);
    m_posEdit = new QLineEdit(this);
    m_posEdit->setPlaceholderText(QStringLiteral("x,y  例如: 10,10"));
    m_sizeEdit = new QLineEdit(this);
    m_sizeEdit->setPlaceholderText(QStringLiteral("w,h  例如: 120,32"));
    form->addRow(QStringLiteral("name"), m_nameEdit);
    form->addRow(QStringLiteral("text"), m_textEdit);
    form->addRow(QStringLiteral("pos"), m_posEdit);
    form->addRow(QStringLiteral("size"), m_sizeEdit);
    layout->addLayout(form);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tree->setRootIsDecorated(false);
    m_tree->setAlternatingRowColors(true);
    layout->addWidget(m_tree, 1);

    connect(m_nameEdit, &QLineEdit::editingFinished, this, &DuilibPropertyPanel::onNameEdited);
    connect(m_textEdit, &QLineEdit::editingFinished, this, &DuilibPropertyPanel::onTextEdited);
    connect(m_posEdit, &QLineEdit::editingFinished, this, &DuilibPropertyPanel::onPosEdited);
    connect(m_sizeEdit, &QLineEdit::editingFinished, this, &DuilibPropertyPanel::onSizeEdited);
    connect(m_tree, &QTreeWidget::itemChanged, this, &DuilibPropertyPanel::onAttrItemChanged);
    refresh();
}

DuilibPropertyPanel::~DuilibPropertyPanel()
{
    // Closing the widget takes the focus out of a box, whose editingFinished would reach this
    // panel half destroyed.
    for (QObject *editor :
         std::initializer_list<QObject *> {m_nameEdit, m_textEdit, m_posEdit, m_sizeEdit, m_tree})
        disconnect(editor, nullptr, this, nullptr);
    if (m_component)
        disconnect(m_component, nullptr, this, nullptr);
}

void DuilibPropertyPanel::setComponent(DuilibComponentWidget *comp)
{
    if (comp == m_component)
        return;
    if (m_component)
        disconnect(m_component, &QObject::destroyed, this, nullptr);
    m_component = comp;
    // A control deleted while shown (a load, the canvas's delete) leaves an empty panel.
    if (comp)
        connect(comp, &QObject::destroyed, this, &DuilibPropertyPanel::onComponentDestroyed);
    refresh();
}

void DuilibPropertyPanel::onComponentDestroyed()
{
    m_component = nullptr;
    refresh();
}

void DuilibPropertyPanel::refresh()
{
    const QList<QWidget *> editors {m_nameEdit, m_textEdit, m_posEdit, m_sizeEdit, m_tree};
    QList<bool> blocked;
    for (QWidget *editor : editors)
        blocked.append(editor->blockSignals(true));
    m_updating = true;

    const bool hasComponent = !m_component.isNull();
    for (QWidget *editor : editors)
        editor->setEnabled(hasComponent);
    if (hasComponent) {
        m_title->setText(QStringLiteral("DUILib 属性 - %1")
                             .arg(DuilibComponentWidget::typeName(m_component->controlType())));
        m_nameEdit->setText(m_component->attribute(QStringLiteral("name")));
        m_textEdit->setText(m_component->attribute(QStringLiteral("text")));
        m_posEdit->setText(m_component->attribute(QStringLiteral("pos")));
        m_sizeEdit->setText(m_component->attribute(QStringLiteral("size")));
        fillAttributeTree();
    } else {
        m_title->setText(QStringLiteral("DUILib 属性（未选择控件）"));
        m_nameEdit->clear();
        m_textEdit->clear();
        m_posEdit->clear();
        m_sizeEdit->clear();
        m_tree->clear();
    }

    m_updating = false;
    for (int i = 0; i < editors.size(); ++i)
        editors.at(i)->blockSignals(blocked.at(i));
}

void DuilibPropertyPanel::fillAttributeTree()
{
    const bool wasUpdating = m_updating;
    const bool wasBlocked = m_tree->blockSignals(true);
    m_updating = true;
    m_tree->clear();
    if (m_component) {
        const QMap<QString, QString> &attributes = m_component->attributes();
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
            auto *item = new QTreeWidgetItem(m_tree, QStringList {it.key(), it.value()});
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // The name the row was filled with, for a rename in column 0.
            item->setData(0, Qt::UserRole, it.key());
        }
    }
    m_updating = wasUpdating;
    m_tree->blockSignals(wasBlocked);
}

void DuilibPropertyPanel::applyAttribute(const QString &name, const QString &value)
{
    if (!m_component)
        return;
    const QString key = name.trimmed();
    if (key.isEmpty())
        return;
    const bool present = m_component->attributes().contains(key);
    bool changed = false;
    if (value.trimmed().isEmpty()) {
        m_component->removeAttribute(key);
        changed = present;
    } else {
        changed = !present || m_component->attribute(key) != value;
        m_component->setAttribute(key, value);
    }
    if (changed && m_canvas)
        m_canvas->setModified();
}

void DuilibPropertyPanel::applyBox(QLineEdit *box, const QString &name)
{
    // editingFinished also comes when the focus merely passes through a box: only a box the
    // user typed in is applied, so that its text does not overwrite the attribute.
    if (m_updating || !m_component || !box->isModified())
        return;
    applyAttribute(name, box->text());
    box->setModified(false);
    fillAttributeTree();
}

void DuilibPropertyPanel::onNameEdited()
{
    applyBox(m_nameEdit, QStringLiteral("name"));
}

void DuilibPropertyPanel::onTextEdited()
{
    applyBox(m_textEdit, QStringLiteral("text"));
}

void DuilibPropertyPanel::onPosEdited()
{
    applyBox(m_posEdit, QStringLiteral("pos"));
}

void DuilibPropertyPanel::onSizeEdited()
{
    applyBox(m_sizeEdit, QStringLiteral("size"));
}

void DuilibPropertyPanel::onAttrItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_updating || !m_component || !item || (column != 0 && column != 1))
        return;
    if (column == 0)
        renameAttribute(item->data(0, Qt::UserRole).toString(), item->text(0));
    else
        applyAttribute(item->text(0), item->text(1));
}

void DuilibPropertyPanel::renameAttribute(const QString &from, const QString &to)
{
    const QString key = to.trimmed();
    if (!key.isEmpty() && key != from && isAttributeName(key)
        && m_component->attributes().contains(from)) {
        // The value moves to the new name, replacing an attribute of that name.
        const QString value = m_component->attribute(from);
        m_component->removeAttribute(from);
        m_component->setAttribute(key, value);
        if (m_canvas)
            m_canvas->setModified();
    }
    // Afterwards, from the event loop: the tree is still inside the edit that got here. The
    // rows show the attributes as they now are (a refused name shows its old text again).
    QMetaObject::invokeMethod(this, &DuilibPropertyPanel::fillAttributeTree, Qt::QueuedConnection);
}
