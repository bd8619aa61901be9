#include "propertyeditors.h"

#include "panelbuttons.h"
#include "prompts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {

// A wheel turned over a row the user is not editing scrolls the panel instead of changing the
// row's choice.
class ZqComboBoxNoWheelUnlessFocused : public QComboBox
{
public:
    explicit ZqComboBoxNoWheelUnlessFocused(QWidget *parent)
        : QComboBox(parent)
    {
        // Qt's wheel focus would hand the box the focus on the first notch, before the wheel
        // event arrives, and the rule below would never hold.
        setFocusPolicy(Qt::StrongFocus);
        // Its width follows the dock, not its longest choice.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(3);
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        if (hasFocus() || (view() && view()->isVisible())) {
            QComboBox::wheelEvent(event);
            return;
        }
        event->ignore();
    }
};

QHBoxLayout *rowLayout(QWidget *editor, int spacing = -1)
{
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

QPushButton *smallButton(QWidget *parent, const QString &text, int width, const QString &tip)
{
    QPushButton *button = ZQDesigner::panelButton(text, parent, width);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

int boundOr(const QVariant &bound, int fallback)
{
    return bound.isValid() ? bound.toInt() : fallback;
}

QColor colourOf(const QVariant &value)
{
    if (value.canConvert<QColor>() && value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QString>()) {
        const QColor parsed(value.toString());
        if (parsed.isValid())
            return parsed;
    }
    return QColor();
}

const QString fileFilter = QStringLiteral("图标文件 (*.ico *.png *.jpg *.bmp);;所有文件 (*.*)");

} // namespace

PropertyEditorWidget::PropertyEditorWidget(const PropertyDefinition &definition)
    : QWidget(nullptr)
    , m_definition(definition)
{
}

PropertyEditorWidget *PropertyEditorWidget::create(const PropertyDefinition &definition)
{
    switch (PropertyType(definition.type)) {
    case PropertyType::Int:
        return new IntPropertyEditor(definition);
    case PropertyType::Float:
        return new FloatPropertyEditor(definition);
    case PropertyType::Bool:
        return new BoolPropertyEditor(definition);
    case PropertyType::Color:
        return new ColorPropertyEditor(definition);
    case PropertyType::Font:
        return new FontPropertyEditor(definition);
    case PropertyType::FontName:
        return new FontNamePropertyEditor(definition);
    case PropertyType::FontSize:
        return new FontSizePropertyEditor(definition);
    case PropertyType::Enum:
        return new EnumPropertyEditor(definition);
    case PropertyType::Size:
        return new SizePropertyEditor(definition);
    case PropertyType::Point:
        return new PointPropertyEditor(definition);
    case PropertyType::File:
        return new FilePropertyEditor(definition);
    default:
        return new StringPropertyEditor(definition);
    }
}

// --- String

StringPropertyEditor::StringPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    m_edit = new QLineEdit(definition.defaultValue.toString(), this);
    rowLayout(this)->addWidget(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &StringPropertyEditor::onTextChanged);
}

QVariant StringPropertyEditor::value() const
{
    return m_edit->text();
}
void StringPropertyEditor::setValue(const QVariant &value)
{
    m_edit->setText(value.toString());
}
void StringPropertyEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}
void StringPropertyEditor::onTextChanged(const QString &text)
{
    emitValue(text);
}

// --- Int

IntPropertyEditor::IntPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    m_edit = new QLineEdit(QString::number(definition.defaultValue.toInt()), this);
    m_edit->setValidator(new QIntValidator(boundOr(definition.minValue, 0),
                                           boundOr(definition.maxValue, 99999), m_edit));
    rowLayout(this)->addWidget(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &IntPropertyEditor::onTextChanged);
}

QVariant IntPropertyEditor::value() const
{
    return m_edit->text().toInt();
}
void IntPropertyEditor::setValue(const QVariant &value)
{
    m_edit->setText(QString::number(value.toInt()));
}
void IntPropertyEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}
void IntPropertyEditor::onTextChanged(const QString &text)
{
    emitValue(text.toInt());
}

// --- Float

FloatPropertyEditor::FloatPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    m_edit = new QLineEdit(QString::number(definition.defaultValue.toDouble(), 'g', 6), this);
    m_edit->setValidator(new QDoubleValidator(boundOr(definition.minValue, 0),
                                              boundOr(definition.maxValue, 99999), 6, m_edit));
    rowLayout(this)->addWidget(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &FloatPropertyEditor::onTextChanged);
}

QVariant FloatPropertyEditor::value() const
{
    return m_edit->text().toDouble();
}
void FloatPropertyEditor::setValue(const QVariant &value)
{
    m_edit->setText(QString::number(value.toDouble(), 'g', 6));
}
void FloatPropertyEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}
void FloatPropertyEditor::onTextChanged(const QString &text)
{
    emitValue(text.toDouble());
}

// --- Bool

BoolPropertyEditor::BoolPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    m_check = new QCheckBox(this);
    m_check->setChecked(definition.defaultValue.toBool());
    rowLayout(this)->addWidget(m_check);
    connect(m_check, &QCheckBox::stateChanged, this, &BoolPropertyEditor::onStateChanged);
}

QVariant BoolPropertyEditor::value() const
{
    return m_check->isChecked();
}
void BoolPropertyEditor::setValue(const QVariant &value)
{
    m_check->setChecked(value.toBool());
}
void BoolPropertyEditor::setReadOnly(bool readOnly)
{
    m_check->setEnabled(!readOnly);
}
void BoolPropertyEditor::onStateChanged(int state)
{
    emitValue(state == Qt::Checked);
}

// --- Color

ColorPropertyEditor::ColorPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    QHBoxLayout *layout = rowLayout(this, 2);
    m_edit = new QLineEdit(this);
    m_button = smallButton(this, QString(), 24, QStringLiteral("选择颜色"));
    m_clear = smallButton(this, QStringLiteral("×"), 20, QStringLiteral("清除颜色"));
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    layout->addWidget(m_clear);
    updateColorButton();
    connect(m_edit, &QLineEdit::textChanged, this, &ColorPropertyEditor::onTextChanged);
    connect(m_button, &QPushButton::clicked, this, &ColorPropertyEditor::onButtonClicked);
    connect(m_clear, &QPushButton::clicked, this, &ColorPropertyEditor::onClearClicked);
}

QVariant ColorPropertyEditor::value() const
{
    return m_color;
}

void ColorPropertyEditor::setValue(const QVariant &value)
{
    m_color = colourOf(value);
    m_edit->setText(m_color.isValid() ? m_color.name() : QString());
    updateColorButton();
}

void ColorPropertyEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
    m_clear->setEnabled(!readOnly);
}

void ColorPropertyEditor::updateColorButton()
{
    m_button->setStyleSheet(m_color.isValid()
                                ? QStringLiteral("background-color: %1;").arg(m_color.name())
                                : QStringLiteral("background-color: #f0f0f0;"));
}

void ColorPropertyEditor::onTextChanged(const QString &text)
{
    const QColor parsed(text);
    if (!parsed.isValid())
        return;
    m_color = parsed;
    updateColorButton();
    emitValue(m_color);
}

void ColorPropertyEditor::onButtonClicked()
{
    const QColor chosen = ZQ::prompts().getColor(this, m_color.isValid() ? m_color : Qt::white,
                                                 QStringLiteral("选择颜色"));
    if (!chosen.isValid())
        return;
    m_color = chosen;
    m_edit->setText(chosen.name());
    m_color = chosen;
    updateColorButton();
    emitValue(m_color);
}

void ColorPropertyEditor::onClearClicked()
{
    const QColor fallback = colourOf(m_definition.defaultValue);
    if (fallback.isValid()) {
        m_color = fallback;
        m_edit->setText(fallback.name());
        m_color = fallback;
        updateColorButton();
        emitValue(m_color);
        return;
    }
    m_color = QColor();
    m_edit->clear();
    updateColorButton();
    emitValue(QColor());
}

// --- Font

FontPropertyEditor::FontPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    QHBoxLayout *layout = rowLayout(this);
    m_label = new QLabel(this);
    m_button = smallButton(this, QStringLiteral("…"), 24, QString());
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    updateFontLabel();
    connect(m_button, &QPushButton::clicked, this, &FontPropertyEditor::onButtonClicked);
}

QVariant FontPropertyEditor::value() const
{
    return m_font;
}
void FontPropertyEditor::setValue(const QVariant &value)
{
    m_font = value.value<QFont>();
    updateFontLabel();
}
void FontPropertyEditor::setReadOnly(bool readOnly)
{
    m_button->setEnabled(!readOnly);
}

void FontPropertyEditor::updateFontLabel()
{
    m_label->setText(QStringLiteral("%1, %2pt").arg(m_font.family()).arg(m_font.pointSize()));
}

void FontPropertyEditor::onButtonClicked()
{
    QFont chosen;
    if (!ZQ::prompts().getFont(this, m_font, QStringLiteral("选择字体"), &chosen))
        return;
    m_font = chosen;
    updateFontLabel();
    emitValue(m_font);
}

// --- FontName

FontNamePropertyEditor::FontNamePropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    QHBoxLayout *layout = rowLayout(this, 2);
    m_fontName = definition.defaultValue.toString();
    if (m_fontName.isEmpty())
        m_fontName = QStringLiteral("宋体");
    m_edit = new QLineEdit(m_fontName, this);
    m_button = smallButton(this, QStringLiteral("…"), 24, QStringLiteral("选择字体"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    connect(m_edit, &QLineEdit::textChanged, this, &FontNamePropertyEditor::onTextChanged);
    connect(m_button, &QPushButton::clicked, this, &FontNamePropertyEditor::onButtonClicked);
}

QVariant FontNamePropertyEditor::value() const
{
    return m_fontName;
}
void FontNamePropertyEditor::setValue(const QVariant &value)
{
    m_fontName = value.toString();
    m_edit->setText(m_fontName);
}
void FontNamePropertyEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

void FontNamePropertyEditor::onTextChanged(const QString &text)
{
    m_fontName = text;
    emitValue(text);
}

void FontNamePropertyEditor::onButtonClicked()
{
    QFont chosen;
    if (!ZQ::prompts().getFont(this, QFont(m_fontName), QStringLiteral("选择字体"), &chosen))
        return;
    m_fontName = chosen.family();
    m_edit->setText(m_fontName);
    emitValue(m_fontName);
}

// --- FontSize

FontSizePropertyEditor::FontSizePropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    m_combo = new ZqComboBoxNoWheelUnlessFocused(this);
    m_combo->setEditable(true);
    // Integer point sizes only: the value is an integer, so a fractional entry would read 0.
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_combo->addItem(QString::number(size));
    m_combo->setValidator(new QIntValidator(1, 999, m_combo));
    const int initial = definition.defaultValue.toInt();
    m_combo->setCurrentText(QString::number(initial == 0 ? 9 : initial));
    rowLayout(this)->addWidget(m_combo);
    connect(m_combo, &QComboBox::currentTextChanged, this, &FontSizePropertyEditor::onValueChanged);
}

QVariant FontSizePropertyEditor::value() const
{
    return m_combo->currentText().toInt();
}
void FontSizePropertyEditor::setValue(const QVariant &value)
{
    m_combo->setCurrentText(QString::number(value.toInt()));
}
void FontSizePropertyEditor::setReadOnly(bool readOnly)
{
    m_combo->setEnabled(!readOnly);
}
void FontSizePropertyEditor::onValueChanged(const QString &text)
{
    const int size = text.toInt();
    if (size > 0)
        emitValue(size);
}

// --- Enum

EnumPropertyEditor::EnumPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    m_combo = new ZqComboBoxNoWheelUnlessFocused(this);
    m_combo->addItems(definition.options);
    rowLayout(this)->addWidget(m_combo);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EnumPropertyEditor::onCurrentIndexChanged);
}

QVariant EnumPropertyEditor::value() const
{
    return m_combo->currentText();
}
void EnumPropertyEditor::setValue(const QVariant &value)
{
    const int index = m_combo->findText(value.toString());
    if (index >= 0)
        m_combo->setCurrentIndex(index);
}
void EnumPropertyEditor::setReadOnly(bool readOnly)
{
    m_combo->setEnabled(!readOnly);
}
void EnumPropertyEditor::onCurrentIndexChanged(int)
{
    emitValue(m_combo->currentText());
}

// --- Size and Point

namespace {

QLineEdit *pairField(QWidget *editor, QHBoxLayout *layout, const QString &label, int min)
{
    layout->addWidget(new QLabel(label, editor));
    auto *edit = new QLineEdit(editor);
    edit->setValidator(new QIntValidator(min, 99999, edit));
    layout->addWidget(edit);
    return edit;
}

} // namespace

SizePropertyEditor::SizePropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    QHBoxLayout *layout = rowLayout(this);
    m_width = pairField(this, layout, QStringLiteral("宽:"), 0);
    m_height = pairField(this, layout, QStringLiteral("高:"), 0);
    connect(m_width, &QLineEdit::textChanged, this, &SizePropertyEditor::onWidthChanged);
    connect(m_height, &QLineEdit::textChanged, this, &SizePropertyEditor::onHeightChanged);
}

QVariant SizePropertyEditor::value() const
{
    return QSize(m_width->text().toInt(), m_height->text().toInt());
}
void SizePropertyEditor::setValue(const QVariant &value)
{
    const QSize size = value.toSize();
    m_width->setText(QString::number(size.width()));
    m_height->setText(QString::number(size.height()));
}
void SizePropertyEditor::setReadOnly(bool readOnly)
{
    m_width->setReadOnly(readOnly);
    m_height->setReadOnly(readOnly);
}
void SizePropertyEditor::onWidthChanged(const QString &)
{
    emitValue(value());
}
void SizePropertyEditor::onHeightChanged(const QString &)
{
    emitValue(value());
}

PointPropertyEditor::PointPropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
{
    QHBoxLayout *layout = rowLayout(this);
    m_x = pairField(this, layout, QStringLiteral("X:"), -99999);
    m_y = pairField(this, layout, QStringLiteral("Y:"), -99999);
    connect(m_x, &QLineEdit::textChanged, this, &PointPropertyEditor::onXChanged);
    connect(m_y, &QLineEdit::textChanged, this, &PointPropertyEditor::onYChanged);
}

QVariant PointPropertyEditor::value() const
{
    return QPoint(m_x->text().toInt(), m_y->text().toInt());
}
void PointPropertyEditor::setValue(const QVariant &value)
{
    const QPoint point = value.toPoint();
    m_x->setText(QString::number(point.x()));
    m_y->setText(QString::number(point.y()));
}
void PointPropertyEditor::setReadOnly(bool readOnly)
{
    m_x->setReadOnly(readOnly);
    m_y->setReadOnly(readOnly);
}
void PointPropertyEditor::onXChanged(const QString &)
{
    emitValue(value());
}
void PointPropertyEditor::onYChanged(const QString &)
{
    emitValue(value());
}

// --- File

FilePropertyEditor::FilePropertyEditor(const PropertyDefinition &definition)
    : PropertyEditorWidget(definition)
    , m_filter(fileFilter)
{
    QHBoxLayout *layout = rowLayout(this, 2);
    m_edit = new QLineEdit(definition.defaultValue.toString(), this);
    m_browse = smallButton(this, QStringLiteral("…"), 24, QStringLiteral("浏览选择文件"));
    m_clear = smallButton(this, QStringLiteral("×"), 20, QStringLiteral("清除"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    layout->addWidget(m_clear);
    connect(m_edit, &QLineEdit::textChanged, this, &FilePropertyEditor::onTextChanged);
    connect(m_browse, &QPushButton::clicked, this, &FilePropertyEditor::onBrowseClicked);
    connect(m_clear, &QPushButton::clicked, this, &FilePropertyEditor::onClearClicked);
}

QVariant FilePropertyEditor::value() const
{
    return m_edit->text();
}
void FilePropertyEditor::setValue(const QVariant &value)
{
    m_edit->setText(value.toString());
}
void FilePropertyEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_browse->setEnabled(!readOnly);
    m_clear->setEnabled(!readOnly);
}
void FilePropertyEditor::onTextChanged(const QString &text)
{
    emitValue(text);
}

void FilePropertyEditor::onBrowseClicked()
{
    const QString path
        = ZQ::prompts().getOpenFileName(this, QStringLiteral("选择文件"), m_edit->text(), m_filter);
    if (!path.isEmpty())
        m_edit->setText(path);
}

void FilePropertyEditor::onClearClicked()
{
    {
        const QSignalBlocker blocker(m_edit);
        m_edit->clear();
    }
    emitValue(QString());
}
