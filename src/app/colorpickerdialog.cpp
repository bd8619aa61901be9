#include "colorpickerdialog.h"

#include "colorcodes.h"
#include "colorpreview.h"
#include "screenpickoverlay.h"
#include "toolwindows.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Once the picker is hidden, the windows it covered need a moment to paint themselves again
// before the screens are grabbed.
constexpr int kRepaintDelayMs = 200;
constexpr int kRecentColumns = 4;

QList<QColor> &recentColorList()
{
    static QList<QColor> list;
    return list;
}

QLineEdit *codeField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setReadOnly(true);
    return field;
}

} // namespace

int ColorPickerDialog::ChannelEditor::value() const
{
    return spin->value();
}

void ColorPickerDialog::ChannelEditor::setValue(int value)
{
    const QSignalBlocker spinBlocker(spin);
    const QSignalBlocker sliderBlocker(slider);
    spin->setValue(value);
    slider->setValue(value);
}

QList<QColor> ColorPickerDialog::recentColors()
{
    return recentColorList();
}

ColorPickerDialog::ColorPickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    m_currentColor = QColor(255, 128, 0, 255);
    updateRgbControls();
    updateHsvControls();
    updateColorCodes();
    updateZppValue();
    updatePreview();
    updateRecentColors();
}

ColorPickerDialog::~ColorPickerDialog() = default;

ColorPickerDialog::ChannelEditor ColorPickerDialog::addChannel(QWidget *box, int row,
                                                               const QString &label, int maximum,
                                                               void (ColorPickerDialog::*changed)())
{
    auto *grid = static_cast<QGridLayout *>(box->layout());
    ChannelEditor editor;
    editor.spin = new QSpinBox(box);
    editor.spin->setRange(0, maximum);
    editor.slider = new QSlider(Qt::Horizontal, box);
    editor.slider->setRange(0, maximum);
    const QString channel = label.left(1); // "R:" gives spinR and sliderR
    editor.spin->setObjectName(QStringLiteral("spin") + channel);
    editor.slider->setObjectName(QStringLiteral("slider") + channel);
    grid->addWidget(new QLabel(label, box), row, 0);
    grid->addWidget(editor.spin, row, 1);
    grid->addWidget(editor.slider, row, 2);
    QSpinBox *spin = editor.spin;
    QSlider *slider = editor.slider;
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, slider, changed](int v) {
        const QSignalBlocker blocker(slider);
        slider->setValue(v);
        (this->*changed)();
    });
    connect(slider, &QSlider::valueChanged, this, [this, spin, changed](int v) {
        const QSignalBlocker blocker(spin);
        spin->setValue(v);
        (this->*changed)();
    });
    return editor;
}

void ColorPickerDialog::setupUi()
{
    setWindowTitle(QStringLiteral("颜色选择器"));
    resize(500, 500);
    auto *layout = new QVBoxLayout(this);
    // At least as large as the content in this font.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *top = new QHBoxLayout;
    auto *currentBox = new QGroupBox(QStringLiteral("当前颜色"), this);
    auto *currentLayout = new QVBoxLayout(currentBox);
    m_preview = new ColorPreview(currentBox);
    m_preview->setObjectName(QStringLiteral("colorPreview"));
    m_preview->setFixedSize(100, 100);
    m_preview->setFrameShape(QFrame::Box);
    currentLayout->addWidget(m_preview, 0, Qt::AlignCenter);
    m_contrastLabel = new QLabel(QStringLiteral("文字对比度: 良好"), currentBox);
    m_contrastLabel->setObjectName(QStringLiteral("contrastLabel"));
    m_contrastLabel->setAlignment(Qt::AlignCenter);
    currentLayout->addWidget(m_contrastLabel);
    top->addWidget(currentBox);

    auto *recentBox = new QGroupBox(QStringLiteral("最近使用"), this);
    auto *recentGrid = new QGridLayout(recentBox);
    for (int i = 0; i < ZQ::kMaxRecentColors; ++i) {
        auto *button = new QPushButton(recentBox);
        button->setObjectName(QStringLiteral("recentColor%1").arg(i));
        button->setFixedSize(30, 30);
        button->setStyleSheet(ZQ::emptyRecentColorButtonStyle());
        recentGrid->addWidget(button, i / kRecentColumns, i % kRecentColumns);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (i < recentColorList().size())
                showColor(recentColorList().at(i));
        });
        m_recentButtons.append(button);
    }
    top->addWidget(recentBox);
    layout->addLayout(top);

    auto *channels = new QHBoxLayout;
    auto *rgbBox = new QGroupBox(QStringLiteral("RGB"), this);
    new QGridLayout(rgbBox);
    m_red = addChannel(rgbBox, 0, QStringLiteral("R:"), 255, &ColorPickerDialog::onRgbChanged);
    m_green = addChannel(rgbBox, 1, QStringLiteral("G:"), 255, &ColorPickerDialog::onRgbChanged);
    m_blue = addChannel(rgbBox, 2, QStringLiteral("B:"), 255, &ColorPickerDialog::onRgbChanged);
    auto *hsvBox = new QGroupBox(QStringLiteral("HSV"), this);
    new QGridLayout(hsvBox);
    m_hue = addChannel(hsvBox, 0, QStringLiteral("H:"), 359, &ColorPickerDialog::onHsvChanged);
    m_saturation
        = addChannel(hsvBox, 1, QStringLiteral("S:"), 255, &ColorPickerDialog::onHsvChanged);
    m_value = addChannel(hsvBox, 2, QStringLiteral("V:"), 255, &ColorPickerDialog::onHsvChanged);
    channels->addWidget(rgbBox);
    channels->addWidget(hsvBox);
    layout->addLayout(channels);

    auto *codesBox = new QGroupBox(QStringLiteral("颜色代码"), this);
    auto *codes = new QFormLayout(codesBox);
    m_hexEdit = codeField(codesBox);
    m_rgbEdit = codeField(codesBox);
    m_qtEdit = codeField(codesBox);
    m_zppEdit = codeField(codesBox);
    m_hexEdit->setObjectName(QStringLiteral("hexEdit"));
    m_rgbEdit->setObjectName(QStringLiteral("rgbEdit"));
    m_qtEdit->setObjectName(QStringLiteral("qtEdit"));
    m_zppEdit->setObjectName(QStringLiteral("zppEdit"));
    codes->addRow(QStringLiteral("HEX (#RRGGBB):"), m_hexEdit);
    codes->addRow(QStringLiteral("RGB (r, g, b):"), m_rgbEdit);
    codes->addRow(QStringLiteral("Qt QColor:"), m_qtEdit);
    codes->addRow(QStringLiteral("Z++ 颜色值:"), m_zppEdit);
    layout->addWidget(codesBox);

    auto *copyRow = new QHBoxLayout;
    m_pickButton = new QPushButton(QStringLiteral("屏幕取色"), this);
    m_pickButton->setCheckable(true);
    copyRow->addWidget(m_pickButton);
    copyRow->addStretch();
    const ZQ::ToolButton<ColorPickerDialog> copyButtons[] = {
        {"复制HEX", &ColorPickerDialog::onCopyHex},
        {"复制RGB", &ColorPickerDialog::onCopyRgb},
        {"复制Z++格式", &ColorPickerDialog::onCopyZpp},
    };
    for (QPushButton *button : ZQ::toolButtons(this, this, copyButtons))
        copyRow->addWidget(button);
    layout->addLayout(copyRow);

    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    closeRow->addWidget(okButton);
    closeRow->addWidget(cancelButton);
    layout->addLayout(closeRow);

    connect(m_pickButton, &QPushButton::toggled, this, &ColorPickerDialog::onScreenPick);
    connect(okButton, &QPushButton::clicked, this, [this] {
        addToRecentColors();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ColorPickerDialog::onRgbChanged()
{
    m_currentColor = QColor(m_red.value(), m_green.value(), m_blue.value(), 255);
    updateHsvControls();
    updateColorCodes();
    updateZppValue();
    updatePreview();
}

void ColorPickerDialog::onHsvChanged()
{
    m_currentColor = QColor::fromHsv(m_hue.value(), m_saturation.value(), m_value.value(), 255);
    updateRgbControls();
    updateColorCodes();
    updateZppValue();
    updatePreview();
}

void ColorPickerDialog::showColor(const QColor &color)
{
    m_currentColor = color;
    updateRgbControls();
    updateHsvControls();
    updateColorCodes();
    updateZppValue();
    updatePreview();
}

void ColorPickerDialog::updateRgbControls()
{
    m_red.setValue(m_currentColor.red());
    m_green.setValue(m_currentColor.green());
    m_blue.setValue(m_currentColor.blue());
}

void ColorPickerDialog::updateHsvControls()
{
    m_hue.setValue(qMax(0, m_currentColor.hsvHue())); // a grey has no hue (-1)
    m_saturation.setValue(m_currentColor.hsvSaturation());
    m_value.setValue(m_currentColor.value());
}

void ColorPickerDialog::updateColorCodes()
{
    m_hexEdit->setText(ZQ::colorHexCode(m_currentColor));
    m_rgbEdit->setText(ZQ::colorRgbText(m_currentColor));
    m_qtEdit->setText(ZQ::colorQtExpression(m_currentColor));
}

void ColorPickerDialog::updateZppValue()
{
    m_zppEdit->setText(ZQ::colorZppValue(m_currentColor));
}

void ColorPickerDialog::updatePreview()
{
    m_preview->setColor(m_currentColor);
    m_contrastLabel->setText(ZQ::contrastHintText(m_currentColor));
    m_contrastLabel->setStyleSheet(ZQ::contrastHintStyleSheet(m_currentColor));
}

void ColorPickerDialog::updateRecentColors()
{
    const QList<QColor> &recent = recentColorList();
    for (int i = 0; i < m_recentButtons.size(); ++i) {
        QPushButton *button = m_recentButtons.at(i);
        const bool used = i < recent.size();
        button->setStyleSheet(used ? ZQ::recentColorButtonStyle(recent.at(i))
                                   : ZQ::emptyRecentColorButtonStyle());
        button->setEnabled(used);
    }
}

void ColorPickerDialog::addToRecentColors()
{
    const QList<QColor> updated = ZQ::withRecentColor(recentColorList(), m_currentColor);
    if (updated == recentColorList())
        return; // held already: it keeps its place
    recentColorList() = updated;
    updateRecentColors();
}

void ColorPickerDialog::onScreenPick(bool checked)
{
    if (checked && !m_picking)
        startScreenPick();
    else if (!checked && m_picking)
        endScreenPick();
}

void ColorPickerDialog::startScreenPick()
{
    m_picking = true;
    hide();
    QTimer::singleShot(kRepaintDelayMs, this, [this] {
        if (!m_picking)
            return;
        const QList<ScreenImage> screens = ScreenPickOverlay::grabScreens();
        if (screens.isEmpty()) {
            endScreenPick();
            return;
        }
        m_overlay = new ScreenPickOverlay(screens, this);
        connect(m_overlay, &ScreenPickOverlay::colorHovered, this, &ColorPickerDialog::showColor);
        connect(m_overlay, &ScreenPickOverlay::colorPicked, this, [this](const QColor &color) {
            showColor(color);
            endScreenPick();
            addToRecentColors();
        });
        connect(m_overlay, &ScreenPickOverlay::cancelled, this, &ColorPickerDialog::endScreenPick);
        m_overlay->start();
    });
}

void ColorPickerDialog::endScreenPick()
{
    m_picking = false;
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
    {
        const QSignalBlocker blocker(m_pickButton);
        m_pickButton->setChecked(false);
    }
    show();
    raise();
    activateWindow();
}

void ColorPickerDialog::onCopyHex()
{
    QGuiApplication::clipboard()->setText(m_hexEdit->text());
}

void ColorPickerDialog::onCopyRgb()
{
    QGuiApplication::clipboard()->setText(m_rgbEdit->text());
}

void ColorPickerDialog::onCopyZpp()
{
    QGuiApplication::clipboard()->setText(m_zppEdit->text());
}
