#include "propertyeditor.h"

#include "canvaskeys.h"
#include "componentname.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "lexer.h"
#include "namecatalogue.h"
#include "prompts.h"
#include "propertyeditors.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString keyName = QStringLiteral("name");

DesignCanvas *canvasOf(const ComponentWidget *component)
{
    if (!component->scene())
        return nullptr;
    for (QGraphicsView *view : component->scene()->views()) {
        if (auto *canvas = qobject_cast<DesignCanvas *>(view))
            return canvas;
    }
    return nullptr;
}

} // namespace

PropertyEditor::PropertyEditor(QWidget *parent)
    : QWidget(parent)
{
}

PropertyEditor::~PropertyEditor() = default;

QList<PropertyDefinition> PropertyEditor::propertyDefinitions(ZQ::ComponentType type)
{
    return ZQDesigner::legacyPropertyDefinitions(type);
}

void PropertyEditor::setupUi()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(4, 4, 4, 4);
    m_mainLayout->setSpacing(4);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("组件"), header);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #4a90d9;"));
    headerLayout->addWidget(title);
    const auto headerRow = [&](const QString &text, QLabel **value) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(text, header));
        *value = new QLabel(QStringLiteral("无"), header);
        row->addWidget(*value, 1);
        headerLayout->addLayout(row);
    };
    headerRow(QStringLiteral("类型:"), &m_typeLabel);
    headerRow(QStringLiteral("名称:"), &m_nameLabel);

    // Never shown: the id travels with the panel for whoever asks.
    m_idEdit = new QLineEdit(this);
    m_idEdit->hide();

    m_mainLayout->addWidget(header, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_content = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_content);
    m_rowsLayout->setContentsMargins(4, 4, 4, 4);
    m_rowsLayout->setSpacing(2);
    m_scrollArea->setWidget(m_content);
    m_mainLayout->addWidget(m_scrollArea, 1);
}

void PropertyEditor::setComponent(ComponentWidget *component)
{
    clearEditors();
    m_component = component;
    if (!m_component) {
        m_typeLabel->setText(QStringLiteral("无"));
        m_nameLabel->setText(QStringLiteral("无"));
        m_idEdit->clear();
        return;
    }
    // A destroyed item must not leave rows that write into it.
    connect(
        m_component.data(), &QObject::destroyed, this,
        [this] {
            if (!m_component)
                setComponent(nullptr);
        },
        Qt::UniqueConnection);
    m_typeLabel->setText(m_component->typeDisplayName());
    m_nameLabel->setText(m_component->componentName());
    m_idEdit->setText(m_component->componentId());
    buildPropertyRows();
}

void PropertyEditor::clearEditors()
{
    for (PropertyEditorWidget *editor : qAsConst(m_editors))
        editor->deleteLater();
    m_editors.clear();
    if (!m_rowsLayout)
        return;
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// A row whose item lacks the key shows the definition's initial state; an Enum row shows its
// default when that is a choice. Nothing is written into the item for display.
void PropertyEditor::showValue(PropertyEditorWidget *editor, const PropertyDefinition &definition)
{
    const QSignalBlocker blocker(editor);
    const QVariant value = m_component->getProperty(definition.name);
    if (value.isValid()) {
        editor->setValue(value);
        return;
    }
    if (definition.type == int(PropertyType::Enum) && !definition.options.isEmpty()) {
        const QString fallback = definition.options.contains(definition.defaultValue.toString())
            ? definition.defaultValue.toString()
            : definition.options.first();
        editor->setValue(fallback);
    }
}

void PropertyEditor::buildPropertyRows()
{
    const QList<PropertyDefinition> definitions = propertyDefinitions(m_component->componentType());
    QString currentGroup;
    for (const PropertyDefinition &definition : definitions) {
        if (!definition.group.isEmpty() && definition.group != currentGroup) {
            auto *line = new QFrame(m_content);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setStyleSheet(QStringLiteral("QFrame { color: #555555; margin-top: 6px; }"));
            m_rowsLayout->addWidget(line);
            auto *heading = new QLabel(QStringLiteral("▸ ") + definition.group, m_content);
            heading->setStyleSheet(QStringLiteral("QLabel { color: #4FC3F7; font-weight: bold; "
                                                  "font-size: 12px; padding: 2px 0px; }"));
            if (!definition.tooltip.isEmpty())
                heading->setToolTip(definition.tooltip);
            m_rowsLayout->addWidget(heading);
            currentGroup = definition.group;
        }
        PropertyEditorWidget *editor = createEditor(definition);
        showValue(editor, definition);
        if (definition.readOnly)
            editor->setReadOnly(true);
        auto *nameEditor
            = definition.name == keyName ? qobject_cast<StringPropertyEditor *>(editor) : nullptr;
        if (nameEditor) {
            // Every keystroke would rename (and pass through names taken halfway): the name is
            // committed when editing ends.
            connect(nameEditor->lineEdit(), &QLineEdit::editingFinished, this,
                    &PropertyEditor::commitName);
        } else {
            connect(editor, &PropertyEditorWidget::valueChanged, this,
                    &PropertyEditor::onPropertyValueChanged);
        }
        QWidget *row = createPropertyRow(definition.displayName, editor);
        row->setParent(m_content);
        m_rowsLayout->addWidget(row);
        m_editors.insert(definition.name, editor);
    }
    m_rowsLayout->addStretch(0);
    fitLabelColumn();
}

PropertyEditorWidget *PropertyEditor::createEditor(const PropertyDefinition &definition)
{
    return PropertyEditorWidget::create(definition);
}

QWidget *PropertyEditor::createPropertyRow(const QString &label, PropertyEditorWidget *editor)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto *text = new QLabel(label + QLatin1Char(':'), row);
    text->setObjectName(QStringLiteral("propertyRowLabel"));
    text->setFixedWidth(90);
    layout->addWidget(text, 0);
    layout->addWidget(editor, 1);
    const QString tip = editor->definition().tooltip;
    if (!tip.isEmpty()) {
        text->setToolTip(tip);
        editor->setToolTip(tip);
        row->setToolTip(tip);
    }
    return row;
}

// The labels' column in the panel's font: the 90 px of a row made alone, widened to the widest
// label of up to five characters and the colon. A longer label stands whole above its editor,
// so that no row is wider than the dock's default width (its editors keep their room and the
// panel does not scroll sideways).
void PropertyEditor::fitLabelColumn()
{
    const QList<QLabel *> labels
        = m_content->findChildren<QLabel *>(QStringLiteral("propertyRowLabel"));
    if (labels.isEmpty())
        return;
    const QFontMetrics metrics = labels.first()->fontMetrics();
    const int room = 4;
    const int widest = metrics.horizontalAdvance(QStringLiteral("可调整大小:")) + room;
    int column = 90;
    for (const QLabel *label : labels) {
        const int width = metrics.horizontalAdvance(label->text()) + room;
        if (width <= widest)
            column = qMax(column, width);
    }
    for (QLabel *label : labels) {
        if (metrics.horizontalAdvance(label->text()) + room <= column) {
            label->setFixedWidth(column);
            continue;
        }
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        if (auto *row = qobject_cast<QBoxLayout *>(label->parentWidget()->layout()))
            row->setDirection(QBoxLayout::TopToBottom);
    }
}

void PropertyEditor::refreshValues()
{
    if (!m_component)
        return;
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        const QVariant value = m_component->getProperty(it.key());
        if (!value.isValid())
            continue;
        const QSignalBlocker blocker(it.value());
        it.value()->setValue(value);
    }
}

bool PropertyEditor::isValidComponentName(const QString &name)
{
    return ZQDesigner::isValidComponentName(name);
}

void PropertyEditor::restoreName()
{
    auto *editor = m_editors.value(keyName);
    if (!editor || !m_component)
        return;
    const QSignalBlocker blocker(editor);
    editor->setValue(m_component->getProperty(keyName).toString());
    if (auto *nameEditor = qobject_cast<StringPropertyEditor *>(editor))
        nameEditor->lineEdit()->setFocus();
}

void PropertyEditor::commitName()
{
    PropertyEditorWidget *editor = m_editors.value(keyName);
    if (!m_component || !editor)
        return;
    const QString typed = editor->value().toString();
    const QString name = typed.trimmed();
    if (typed == m_component->componentName())
        return;

    const auto warn = [this](const QString &title, const QString &text) {
        ZQ::MessageBoxRequest request;
        request.icon = QMessageBox::Warning;
        request.title = title;
        request.text = text;
        request.buttons = QMessageBox::Ok;
        ZQ::prompts().messageBox(this, request);
        restoreName();
    };
    if (name.isEmpty()) {
        warn(QStringLiteral("名称错误"), QStringLiteral("组件名称不能为空！"));
        return;
    }
    if (!isValidComponentName(name)) {
        warn(QStringLiteral("名称错误"),
             QStringLiteral("组件名称 \"%1\" 不是有效的名称：须以字母、下划线或汉字开头，只含字母、"
                            "数字、下划线和汉字，且不能是关键字。")
                 .arg(name));
        return;
    }
    DesignCanvas *canvas = canvasOf(m_component);
    if (canvas) {
        for (ComponentWidget *other : canvas->components()) {
            if (other != m_component && other->componentName() == name) {
                warn(QStringLiteral("名称冲突"),
                     QStringLiteral("组件名称 \"%1\" 已存在，请使用其他名称！").arg(name));
                return;
            }
        }
    }
    if (!m_component->scene())
        return;

    const QString oldId = m_component->componentId();
    m_component->setProperty(keyName, name);
    {
        const QSignalBlocker blocker(editor);
        editor->setValue(name);
    }
    m_nameLabel->setText(m_component->componentName());
    m_idEdit->setText(m_component->componentId());
    // Members name their container by id: a renamed container keeps them.
    const QString newId = m_component->componentId();
    if (canvas && newId != oldId) {
        for (ComponentWidget *other : canvas->components()) {
            for (const QString &link : {CanvasKeys::parentLayout, CanvasKeys::parentGroupBox,
                                        CanvasKeys::parentTabWidget}) {
                if (other->getProperty(link).toString() == oldId)
                    other->setProperty(link, newId);
            }
        }
    }
    emit propertyChanged(keyName, name);
}

void PropertyEditor::onPropertyValueChanged(const QString &propertyName, const QVariant &value)
{
    if (!m_component || !m_component->scene())
        return;
    m_component->setProperty(propertyName, value);
    emit propertyChanged(propertyName, value);
}
