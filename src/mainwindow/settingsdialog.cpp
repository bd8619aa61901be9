#include "settingsdialog.h"

#include "apppaths.h"
#include "completiondelegate.h"
#include "customgroupbox.h"
#include "fileassociations.h"
#include "settingsdialogparts.h"
#include "toolchainname.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

// The check-box images of the dark theme live in the application's resources.
static void initSettingsDialogResources()
{
    Q_INIT_RESOURCE(app);
}

namespace {

const char categoryListSheet[]
    = "QListWidget { background-color: #2b2b2b; color: #fff; border: none; }"
      "QListWidget::item { padding: 10px; }"
      "QListWidget::item:selected { background-color: #4a90d9; }"
      "QListWidget::item:hover { background-color: #3a3a3a; }";

const char dialogSheet[]
    = "QDialog { background-color: #353535; }"
      "QLabel { color: #e0e0e0; }"
      "QScrollArea { background: transparent; border: none; }"
      "QLineEdit { background-color: #2d2d2d; color: #e0e0e0; border: 1px solid #555;"
      " border-radius: 4px; padding: 6px 8px; min-height: 20px; }"
      "QLineEdit:focus { border: 1px solid #4a90d9; }"
      "QPushButton { background-color: #454545; color: #e0e0e0; border: 1px solid #555;"
      " border-radius: 4px; padding: 6px 14px; min-height: 20px; }"
      "QPushButton:hover { background-color: #505050; border: 1px solid #666; }"
      "QPushButton:pressed { background-color: #3a3a3a; }"
      "QComboBox { background-color: #2d2d2d; color: #e0e0e0; border: 1px solid #555;"
      " border-radius: 4px; padding: 6px 10px; min-height: 20px; }"
      "QComboBox:hover { border: 1px solid #666; }"
      "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right;"
      " width: 20px; border: none; background: transparent; }"
      "QComboBox::down-arrow { image: none; width: 0px; height: 0px;"
      " border-left: 4px solid transparent; border-right: 4px solid transparent;"
      " border-top: 5px solid #aaa; margin-right: 6px; }"
      "QCheckBox { color: #e0e0e0; spacing: 8px; }"
      "QCheckBox::indicator { width: 16px; height: 16px; border-radius: 3px; }"
      "QCheckBox::indicator:unchecked { border: 1px solid #666; background-color: #3a3a3a;"
      " image: url(:/icons/checkbox_unchecked.svg); }"
      "QCheckBox::indicator:checked { border: 1px solid #4a90d9; background-color: #4a90d9;"
      " image: url(:/icons/checkbox_check.svg); }"
      // Switches that have no effect yet must look switched off.
      "QCheckBox:disabled { color: #7a7a7a; }"
      "QCheckBox::indicator:checked:disabled { border: 1px solid #3d5670;"
      " background-color: #3d5670; }"
      "QSpinBox, QFontComboBox { background-color: #2d2d2d; color: #e0e0e0;"
      " border: 1px solid #555; border-radius: 4px; padding: 4px 8px; min-height: 20px; }";

// The titles' face: "Microsoft YaHei UI" where it is installed, else the system's first
// proportional face for simplified Chinese.
QFont groupTitleFont()
{
    static const QFont font = [] {
        const QString preferred = QStringLiteral("Microsoft YaHei UI");
        QFontDatabase database;
        if (database.families().contains(preferred))
            return QFont(preferred, 9);
        const QStringList chinese = database.families(QFontDatabase::SimplifiedChinese);
        for (const QString &family : chinese) {
            if (!database.isFixedPitch(family))
                return QFont(family, 9);
        }
        return QFont(preferred, 9);
    }();
    return font;
}

} // namespace

namespace SettingsPages {

QVBoxLayout *addScrollPage(QStackedWidget *stack, bool horizontalScrollBar)
{
    auto *page = new QWidget(stack);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (!horizontalScrollBar)
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    scroll->setWidget(content);
    pageLayout->addWidget(scroll);
    stack->addWidget(page);
    return contentLayout;
}

void finishPage(QVBoxLayout *content)
{
    content->addStretch();
}

CustomGroupBox *addGroupBox(QVBoxLayout *layout, const QString &title)
{
    auto *group = new CustomGroupBox(title);
    layout->addWidget(group);
    return group;
}

QVBoxLayout *addGroup(QVBoxLayout *layout, const QString &title)
{
    return new QVBoxLayout(addGroupBox(layout, title));
}

QCheckBox *inactiveCheck(const QString &text, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setChecked(checked);
    box->setEnabled(false);
    box->setToolTip(QStringLiteral("此选项暂未生效"));
    return box;
}

} // namespace SettingsPages

namespace {

// A stored font family in a font combo. A family this system lacks stays the combo's text, so
// that "应用" writes back what was stored rather than the face the system would substitute.
void showFontFamily(QFontComboBox *combo, const QString &family)
{
    combo->setCurrentFont(QFont(family));
    if (combo->currentText() != family)
        combo->setEditText(family);
}

} // namespace

QString SettingsPages::shownFontFamily(const QFontComboBox *combo)
{
    const QString text = combo->currentText().trimmed();
    return text.isEmpty() ? combo->currentFont().family() : text;
}

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , m_settings(new QSettings(ZQ::settingsIniPath(), QSettings::IniFormat, this))
{
    initSettingsDialogResources();
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    setWindowTitle(QStringLiteral("设置 - Z++ Zelqora 全中文可视化开发环境"));
    // Its pages' rows at their preferred height (at the least height the buttons' style sheet
    // leaves their text a pixel short).
    resize(780, 660);
    setupCategoryPages();
    loadSettings();
    applyDialogStyle();
    // At least as large as the content in this font: a page that does not scroll sideways
    // is as wide as its widest row (a long check box text was cut at the right edge).
    for (QScrollArea *scroll : m_pageStack->findChildren<QScrollArea *>()) {
        if (scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && scroll->widget())
            scroll->setMinimumWidth(scroll->widget()->minimumSizeHint().width()
                                    + scroll->verticalScrollBar()->sizeHint().width());
    }
    if (layout())
        layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

SettingsDialog::~SettingsDialog() = default;

QList<SettingsDialog::StoredSwitch> SettingsDialog::storedSwitches() const
{
    const auto &types = ZQ::fileAssociationTypes();
    return {
        {"Editor/fuzzyMatch", false, m_fuzzyMatchCheck},
        {"Editor/generateEventComments", false, m_eventCommentsCheck},
        {"Compiler/chineseError", true, m_chineseErrorCheck},
        {"Compiler/showWarnings", true, m_showWarningsCheck},
        {"Compiler/optimizeBuild", false, m_optimizeBuildCheck},
        {"DynamicLibraries/quickjsUseDynamic", false, m_quickjsDynamicCheck},
        {"General/autoSaveEnabled", false, m_autoSaveCheck},
        {"General/logErrorsToFile", true, m_logErrorsCheck},
        {types[0].settingsKey, false, m_assocZcCheck},
        {types[1].settingsKey, false, m_assocZuiCheck},
        {types[2].settingsKey, false, m_assocZqprojCheck},
    };
}

QList<SettingsDialog::StoredNumber> SettingsDialog::storedNumbers() const
{
    return {
        {"Editor/fontSize", 12, m_fontSizeSpin},
        {"Editor/tabWidth", 4, m_tabWidthSpin},
        {"Compiler/outputFontSize", 10, m_outputFontSizeSpin},
        {"General/autoSaveInterval", 300, m_autoSaveIntervalSpin},
    };
}

void SettingsDialog::showCategory(int row)
{
    if (!m_categoryList || !m_pageStack || row < 0 || row >= m_categoryList->count())
        return;
    m_categoryList->setCurrentRow(row);
    m_pageStack->setCurrentIndex(row);
}

void SettingsDialog::setupCategoryPages()
{
    auto *outer = new QVBoxLayout(this);
    auto *layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    m_categoryList = new QListWidget(this);
    for (const char *name : {"编辑器", "配色方案", "编译器", "动态库设置", "常规"})
        m_categoryList->addItem(QString::fromUtf8(name));
    m_categoryList->setFixedWidth(120);
    m_categoryList->setStyleSheet(QLatin1String(categoryListSheet));
    layout->addWidget(m_categoryList, 0);

    m_pageStack = new QStackedWidget(this);
    createEditorPage();
    createColorSchemePage();
    createCompilerPage();
    createDynamicLibraryPage();
    createGeneralPage();
    layout->addWidget(m_pageStack, 1);

    connect(m_categoryList, &QListWidget::currentRowChanged, m_pageStack,
            &QStackedWidget::setCurrentIndex);
    m_categoryList->setCurrentRow(0);

    // What every page changed is kept by 确定, whichever page shows; 取消 keeps nothing.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::onApply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

void SettingsDialog::applyDialogStyle()
{
    m_pageStack->setStyleSheet(QStringLiteral("QStackedWidget { background-color: #353535; }"));
    setStyleSheet(styleSheet() + QString::fromUtf8(dialogSheet));
    // Style sheets of Qt 5 cannot colour the placeholder text.
    QPalette placeholder = palette();
    placeholder.setColor(QPalette::PlaceholderText, QColor(0x88, 0x88, 0x88));
    setPalette(placeholder);

    const QFont titleFont = groupTitleFont();
    for (int i = 0; i < m_pageStack->count(); ++i) {
        QWidget *page = m_pageStack->widget(i);
        if (QLayout *layout = page->layout()) {
            layout->setSpacing(20);
            layout->setContentsMargins(20, 16, 20, 20);
        }
        const QList<CustomGroupBox *> groups = page->findChildren<CustomGroupBox *>();
        for (CustomGroupBox *group : groups) {
            group->setDarkColours();
            group->setTitleFont(titleFont);
            group->updateContentGeometry();
        }
    }
}

void SettingsDialog::loadSettings()
{
    {
        const QSignalBlocker blocker(m_fontCombo);
        showFontFamily(
            m_fontCombo,
            m_settings->value(QStringLiteral("Editor/fontFamily"), QStringLiteral("Consolas"))
                .toString());
    }
    // Loading emits nothing: the main window applies what is stored itself.
    for (const StoredNumber &number : storedNumbers()) {
        const QSignalBlocker blocker(number.box);
        number.box->setValue(m_settings->value(QLatin1String(number.key), number.fallback).toInt());
    }
    for (const StoredSwitch &entry : storedSwitches())
        entry.box->setChecked(m_settings->value(QLatin1String(entry.key), entry.fallback).toBool());

    const int mode = m_settings->value(QStringLiteral("Compiler/toolchainErrorMode"), 0).toInt();
    m_toolchainErrorModeCombo->setCurrentIndex(qMax(0, m_toolchainErrorModeCombo->findData(mode)));
    // Matched ignoring case: "mingw" must not leave MSVC selected, which cannot build here.
    const QString compiler = m_settings
                                 ->value(QStringLiteral("Compiler/defaultCompiler"),
                                         ZQPlatform::defaultToolChainName())
                                 .toString();
    int compilerIndex = m_defaultCompilerCombo->findText(compiler, Qt::MatchFixedString);
    if (compilerIndex < 0)
        compilerIndex = m_defaultCompilerCombo->findText(ZQPlatform::defaultToolChainName());
    m_defaultCompilerCombo->setCurrentIndex(qMax(0, compilerIndex));
    m_msvcPathEdit->setText(m_settings->value(QStringLiteral("Compiler/msvcPath")).toString());
    updateMsvcPathLabel();
    {
        const QSignalBlocker blocker(m_outputFontCombo);
        showFontFamily(
            m_outputFontCombo,
            m_settings
                ->value(QStringLiteral("Compiler/outputFontFamily"), QStringLiteral("Consolas"))
                .toString());
    }

    m_defaultColorScheme
        = m_settings
              ->value(QStringLiteral("Editor/defaultColorScheme"), QStringLiteral("VS Code 暗色"))
              .toString();
    updateDefaultSchemeLabel();
    const QString scheme
        = m_settings->value(QStringLiteral("Editor/colorScheme"), m_defaultColorScheme).toString();
    const int customIndex = m_colorSchemeCombo->count() - 1;
    {
        const QSignalBlocker blocker(m_colorSchemeCombo);
        if (scheme == QStringLiteral("自定义")) {
            m_colorSchemeCombo->setCurrentIndex(customIndex);
            m_settings->beginGroup(QStringLiteral("Editor"));
            readCustomSyntaxColors(m_settings, &m_colors);
            m_settings->endGroup();
        } else {
            // The item shown is the scheme the colours come from; a name no scheme has shows
            // "自定义" with the default colours, as the editor paints them.
            const int index = colorSchemeIndex(scheme);
            m_colorSchemeCombo->setCurrentIndex(index < 0 ? customIndex : index);
            m_colors = colorSchemeByName(scheme);
        }
    }
    updateColorButtons();

    {
        const QSignalBlocker editBlocker(m_editorBgEdit);
        const QSignalBlocker sliderBlocker(m_editorBgOpacitySlider);
        m_editorBgEdit->setText(
            m_settings->value(QStringLiteral("Editor/editorBackgroundImage")).toString());
        const int opacity = qBound(
            0, m_settings->value(QStringLiteral("Editor/editorBackgroundOpacity"), 40).toInt(),
            100);
        m_editorBgOpacitySlider->setValue(opacity);
        onEditorBgOpacitySliderChanged(opacity);
    }
}

void SettingsDialog::saveSettings()
{
    m_settings->setValue(QStringLiteral("Editor/fontFamily"),
                         SettingsPages::shownFontFamily(m_fontCombo));
    m_settings->setValue(QStringLiteral("Editor/colorScheme"), m_colorSchemeCombo->currentText());
    m_settings->setValue(QStringLiteral("Editor/defaultColorScheme"), m_defaultColorScheme);
    for (const SyntaxColorKey &entry : customSyntaxColorKeys()) {
        m_settings->setValue(QStringLiteral("Editor/") + QLatin1String(entry.key),
                             (m_colors.*entry.member).name());
    }
    // The completion colours are the buttons' own, whether or not the page was ever shown.
    const auto &completion = completionColorSettings();
    for (int i = 0; i < int(completion.size()); ++i) {
        const QColor colour = m_colorButtons.at(16 + i)
                                  ->property(SettingsPages::colorButtonProperty)
                                  .value<QColor>();
        m_settings->setValue(QStringLiteral("Editor/") + QLatin1String(completion[i].key),
                             colour.isValid() ? colour.name()
                                              : QString::fromLatin1(completion[i].fallback));
    }
    m_settings->setValue(QStringLiteral("Editor/editorBackgroundImage"),
                         m_editorBgEdit->text().trimmed());
    m_settings->setValue(QStringLiteral("Editor/editorBackgroundOpacity"),
                         m_editorBgOpacitySlider->value());

    m_settings->setValue(QStringLiteral("Compiler/toolchainErrorMode"),
                         m_toolchainErrorModeCombo->currentData().toInt());
    m_settings->setValue(QStringLiteral("Compiler/defaultCompiler"),
                         m_defaultCompilerCombo->currentText());
    m_settings->setValue(QStringLiteral("Compiler/msvcPath"), m_msvcPathEdit->text());
    m_settings->setValue(QStringLiteral("Compiler/outputFontFamily"),
                         SettingsPages::shownFontFamily(m_outputFontCombo));

    for (const StoredNumber &number : storedNumbers())
        m_settings->setValue(QLatin1String(number.key), number.box->value());
    for (const StoredSwitch &entry : storedSwitches())
        m_settings->setValue(QLatin1String(entry.key), entry.box->isChecked());
}

void SettingsDialog::onApply()
{
    saveSettings();
    emit settingsChanged();
    emit colorsChanged(m_colors);
    accept();
}
