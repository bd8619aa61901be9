// The pages 编辑器 and 配色方案 of the settings dialog.

#include "completiondelegate.h"
#include "customgroupbox.h"
#include "prompts.h"
#include "settingsdialog.h"
#include "settingsdialogparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

using namespace SettingsPages;

namespace {

// Builds two pages of the settings dialog, one for fonts and editing and one for colours and the
// background image, and handles what the user does on them. Two static tables describe the colour
// buttons and their groups, and a button's position in m_colorButtons decides where its colour
// lives. The first 16 map to members of m_colors, and the rest map to keys under "Editor/" in
// m_settings. Picking a preset replaces m_colors, repaints the buttons and emits the new colours.
// Changes to font, preset or background go out as signals, while completion colours and the
// default scheme are written to the settings at once.
const int syntaxButtonCount = 16;

// The 22 colour buttons in their order: the 16 colours of customSyntaxColorKeys(), then the six
// of completionColorSettings().
struct ColorButtonRow
{
    // Becomes the button's object name.
    const char *objectName;
    const char *label;
    // Selects the grid through grids.at(row.group), so a new group in colorGroups must be added at
    // the index used here.
    int group; // index into colorGroups
    int row;
    // The column of the button itself; its label goes one to the left. For "bracketMatch" with
    // column 3 the label lands in column 2, so this must be at least 1.
    int column;
};

// clang-format off
const ColorButtonRow colorButtonRows[] = {
    {"keyword", "关键字:", 0, 0, 1},
    {"function", "内置命令:", 0, 0, 3},
    {"string", "字符串:", 0, 1, 1},
    {"number", "数字:", 0, 1, 3},
    {"comment", "注释:", 0, 2, 1},
    {"constant", "常量:", 0, 2, 3},
    {"component", "组件:", 0, 3, 1},
    {"variable", "变量:", 0, 3, 3},
    {"userFunction", "自定义函数:", 0, 4, 1},
    {"memberEvent", "事件/成员:", 0, 4, 3},
    {"operator", "运算符:", 0, 5, 1},
    {"bracketMatch", "括号匹配:", 1, 1, 3},
    {"background", "背景色:", 1, 0, 1},
    {"currentLine", "当前行高亮:", 1, 1, 1},
    {"text", "文本颜色:", 1, 0, 3},
    {"lineNumber", "行号颜色:", 1, 2, 1},
    {"completionCommand", "命令/函数:", 2, 0, 1},
    {"completionMethod", "方法:", 2, 0, 3},
    {"completionVariable", "变量:", 2, 1, 1},
    {"completionGlobalVariable", "全局变量(#):", 2, 1, 3},
    {"completionConstant", "常量:", 2, 2, 1},
    {"completionGlobalConstant", "全局常量(#):", 2, 2, 3},
};
// clang-format on
static_assert(std::size(colorButtonRows) == syntaxButtonCount + 6, "16 syntax and 6 completion");

// Layout figures for one group box of colour buttons. The position of an entry in colorGroups is
// the number that ColorButtonRow::group refers to.
struct ColorGroup
{
    const char *title;
    int horizontalSpacing;
    int labelColumnWidth; // columns 0 and 2, at least
    int secondLabelColumnWidth;
    // With 0, as in the third group, the rows get no minimum height and take that of their
    // contents.
    int rows; // rows at least 28 high
};

// Order matters: the page builds its grids in this order and looks them up by index, so moving an
// entry would put buttons under the wrong title.
const ColorGroup colorGroups[] = {
    {"语法高亮颜色", 20, 76, 88, 6},
    {"编辑器颜色", 18, 84, 84, 3},
    {"补全列表颜色", 18, 98, 98, 0},
};

// QColor::name() gives #rrggbb without alpha, so a translucent colour is shown opaque.
QString colorButtonSheet(const QColor &color)
{
    return QStringLiteral("background-color: %1; border: 1px solid #555;").arg(color.name());
}

// Keeps the visible colour and the QColor in the property in step. Changing the style sheet
// elsewhere would leave the property with the old value.
void paintColorButton(QPushButton *button, const QColor &color)
{
    button->setStyleSheet(colorButtonSheet(color));
    button->setProperty(colorButtonProperty, color);
}

// A stored completion colour; a value that is no colour shows the key's default.
QColor storedCompletionColor(QSettings *settings, int index)
{
    // The index counts from the first completion colour, not from the first button, and is not
    // range-checked. Callers subtract syntaxButtonCount first, so button 17 reads entry 1.
    const CompletionColorSetting &setting = completionColorSettings()[index];
    const QString fallback = QString::fromLatin1(setting.fallback);
    const QColor stored(
        settings->value(QStringLiteral("Editor/") + QLatin1String(setting.key), fallback)
            .toString());
    // The string is checked after parsing, because value() falls back only when the key is absent,
    // not when it holds text that names no colour.
    return stored.isValid() ? stored : QColor(fallback);
}

QHBoxLayout *addRow(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    // Attaching the row at once hands it to the parent layout, so callers can fill it without
    // having to delete it.
    layout->addLayout(row);
    return row;
}

QLabel *hintLabel(const QString &text, const char *sheet, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QLatin1String(sheet));
    return label;
}

} // namespace

// Fills the page from top to bottom, with the child widgets parented to the widget that holds the
// content layout. The controls kept in members are read later by other methods, so this has to run
// before onFontChanged.
void SettingsDialog::createEditorPage()
{
    QVBoxLayout *content = addScrollPage(m_pageStack, false);
    QWidget *parent = content->parentWidget();

    QHBoxLayout *fontRow = addRow(addGroup(content, QStringLiteral("字体设置")));
    m_fontCombo = new QFontComboBox(parent);
    m_fontCombo->setObjectName(QStringLiteral("fontCombo"));
    m_fontSizeSpin = new QSpinBox(parent);
    m_fontSizeSpin->setObjectName(QStringLiteral("fontSizeSpin"));
    m_fontSizeSpin->setRange(8, 72);
    m_fontSizeSpin->setValue(12);
    fontRow->addWidget(new QLabel(QStringLiteral("字体:"), parent));
    fontRow->addWidget(m_fontCombo);
    fontRow->addWidget(new QLabel(QStringLiteral("大小:"), parent));
    fontRow->addWidget(m_fontSizeSpin);
    fontRow->addStretch();
    // Both signals are connected after the range and start value are set. Connected earlier,
    // setValue(12) would already run onFontChanged and emit a font the user did not choose.
    connect(m_fontCombo, &QFontComboBox::currentFontChanged, this, &SettingsDialog::onFontChanged);
    connect(m_fontSizeSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SettingsDialog::onFontChanged);

    QVBoxLayout *editing = addGroup(content, QStringLiteral("编辑设置"));
    QHBoxLayout *tabRow = addRow(editing);
    m_tabWidthSpin = new QSpinBox(parent);
    m_tabWidthSpin->setObjectName(QStringLiteral("tabWidthSpin"));
    m_tabWidthSpin->setRange(1, 8);
    m_tabWidthSpin->setValue(4);
    tabRow->addWidget(new QLabel(QStringLiteral("制表符宽度:"), parent));
    tabRow->addWidget(m_tabWidthSpin);
    tabRow->addStretch();
    // The texts are plain char literals in UTF-8, hence fromUtf8; a Latin-1 conversion would
    // garble the Chinese.
    for (const char *text : {"使用空格代替制表符", "自动缩进", "自动关闭括号", "启用代码补全"})
        editing->addWidget(inactiveCheck(QString::fromUtf8(text), true, parent));
    m_fuzzyMatchCheck
        = new QCheckBox(QStringLiteral("代码补全模糊匹配（关闭则精确匹配拼音首字母）"), parent);
    m_fuzzyMatchCheck->setObjectName(QStringLiteral("fuzzyMatchCheck"));
    m_eventCommentsCheck = new QCheckBox(QStringLiteral("自动生成事件处理函数注释"), parent);
    m_eventCommentsCheck->setObjectName(QStringLiteral("eventCommentsCheck"));
    editing->addWidget(m_fuzzyMatchCheck);
    editing->addWidget(m_eventCommentsCheck);

    QVBoxLayout *display = addGroup(content, QStringLiteral("显示设置"));
    const struct
    {
        const char *text;
        bool checked;
    } displayChecks[] = {{"显示行号", true},
                         {"高亮当前行", true},
                         {"括号匹配高亮", true},
                         {"显示空白字符", false},
                         {"自动换行", false}};
    for (const auto &check : displayChecks)
        display->addWidget(inactiveCheck(QString::fromUtf8(check.text), check.checked, parent));
    finishPage(content);
}

// Returns a button without a parent, so the caller must give it one, as createColorSchemePage does
// with setParent.
QPushButton *SettingsDialog::createColorButton(const QColor &color)
{
    auto *button = new QPushButton;
    button->setFixedSize(80, 25);
    paintColorButton(button, color);
    return button;
}

// Needs m_colors to be filled already, since the syntax buttons take their first colours from it.
// The presets and background stay fixed at the top, the colour groups scroll below them, and the
// apply button stays visible under the scroll area.
void SettingsDialog::createColorSchemePage()
{
    auto *page = new QWidget(m_pageStack);
    page->setMinimumWidth(560);
    auto *layout = new QVBoxLayout(page);

    QVBoxLayout *presets = addGroup(layout, QStringLiteral("预设配色方案"));
    QHBoxLayout *schemeRow = addRow(presets);
    m_colorSchemeCombo = new QComboBox(page);
    m_colorSchemeCombo->setObjectName(QStringLiteral("colorSchemeCombo"));
    // Items follow the order of colorSchemePresets(), so an item's index is also its preset's
    // index. The extra item 自定义 must stay last: it has no preset, and onColorButtonClicked selects
    // it as count() - 1.
    for (const ColorSchemePreset &preset : colorSchemePresets())
        m_colorSchemeCombo->addItem(preset.name);
    m_colorSchemeCombo->addItem(QStringLiteral("自定义"));
    schemeRow->addWidget(new QLabel(QStringLiteral("当前方案:"), page));
    schemeRow->addWidget(m_colorSchemeCombo);
    schemeRow->addStretch();
    // Connected after the items are in. Adding the first item to an empty combo box makes it
    // current and emits currentIndexChanged, which would overwrite m_colors with the first preset
    // during construction.
    connect(m_colorSchemeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingsDialog::onColorSchemeChanged);

    QHBoxLayout *defaultRow = addRow(presets);
    m_defaultSchemeLabel = hintLabel(QString(), "color: #b8b8b8; font-size: 12px;", page);
    m_defaultSchemeLabel->setObjectName(QStringLiteral("defaultSchemeLabel"));
    m_setDefaultSchemeButton = new QPushButton(QStringLiteral("设为默认"), page);
    m_setDefaultSchemeButton->setObjectName(QStringLiteral("setDefaultSchemeButton"));
    m_setDefaultSchemeButton->setToolTip(QStringLiteral(
        "将上方「当前方案」中选中的预设存为下次启动时的默认配色（自定义方案不可设为默认）"));
    defaultRow->addWidget(m_defaultSchemeLabel, 1);
    defaultRow->addWidget(m_setDefaultSchemeButton, 0, Qt::AlignVCenter);
    connect(m_setDefaultSchemeButton, &QPushButton::clicked, this,
            &SettingsDialog::onSetDefaultScheme);
    presets->addWidget(
        hintLabel(QStringLiteral("提示：启动时若上次未选「自定义」，将使用上面保存的默认配色。"),
                  "color: #888; font-size: 11px;", page));

    CustomGroupBox *background = addGroupBox(layout, QStringLiteral("编辑器背景"));
    auto *grid = new QGridLayout(background);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(1, 1);
    grid->setRowMinimumHeight(0, 36);
    grid->setRowMinimumHeight(1, 36);
    const auto rowLabel = [page](const QString &text) {
        auto *label = new QLabel(text, page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumHeight(24);
        return label;
    };
    m_editorBgEdit = new QLineEdit(page);
    m_editorBgEdit->setObjectName(QStringLiteral("editorBgEdit"));
    m_editorBgBrowseButton = new QPushButton(QStringLiteral("浏览…"), page);
    m_editorBgBrowseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_editorBgBrowseButton->setMinimumWidth(92);
    m_editorBgClearButton = new QPushButton(QStringLiteral("清除"), page);
    m_editorBgClearButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_editorBgClearButton->setMinimumWidth(76);
    grid->addWidget(rowLabel(QStringLiteral("背景图片:")), 0, 0);
    grid->addWidget(m_editorBgEdit, 0, 1);
    grid->addWidget(m_editorBgBrowseButton, 0, 2);
    grid->addWidget(m_editorBgClearButton, 0, 3);
    m_editorBgOpacitySlider = new QSlider(Qt::Horizontal, page);
    m_editorBgOpacitySlider->setObjectName(QStringLiteral("editorBgOpacitySlider"));
    m_editorBgOpacitySlider->setRange(0, 100);
    m_editorBgOpacitySlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_editorBgOpacitySlider->setMinimumHeight(22);
    m_editorBgOpacityLabel = new QLabel(QStringLiteral("40%"), page);
    m_editorBgOpacityLabel->setObjectName(QStringLiteral("editorBgOpacityLabel"));
    m_editorBgOpacityLabel->setMinimumWidth(48);
    m_editorBgOpacityLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(rowLabel(QStringLiteral("图片透明度:")), 1, 0);
    // Spans columns 1 and 2, so the percentage label lines up under the clear button in column 3.
    grid->addWidget(m_editorBgOpacitySlider, 1, 1, 1, 2);
    grid->addWidget(m_editorBgOpacityLabel, 1, 3);
    grid->addWidget(
        hintLabel(QStringLiteral("留空则仅使用上方语法配色中的背景色。透明度 0 时图片完全不可见。"),
                  "color: #888; font-size: 11px;", page),
        2, 0, 1, 4);
    connect(m_editorBgBrowseButton, &QPushButton::clicked, this,
            &SettingsDialog::onBrowseEditorBackground);
    // Clearing needs no slot of its own: if there was text, textChanged fires and the connection
    // below sends a preview with an empty path.
    connect(m_editorBgClearButton, &QPushButton::clicked, m_editorBgEdit, &QLineEdit::clear);
    connect(m_editorBgOpacitySlider, &QSlider::valueChanged, this,
            &SettingsDialog::onEditorBgOpacitySliderChanged);
    // Typing, clearing and browsing change the same line edit, so this one connection previews
    // each edit of the path.
    connect(m_editorBgEdit, &QLineEdit::textChanged, this,
            &SettingsDialog::emitEditorBackgroundLivePreview);

    auto *scroll = new QScrollArea(page);
    // Lets the inner widget follow the width of the scroll area; otherwise it would stay at its
    // own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *colors = new QWidget(scroll);
    auto *colorsLayout = new QVBoxLayout(colors);
    QList<QGridLayout *> grids;
    // Creates the empty grids first, because the button table refers to them by index and does not
    // list its entries strictly by position in a grid.
    for (const ColorGroup &group : colorGroups) {
        auto *groupGrid
            = new QGridLayout(addGroupBox(colorsLayout, QString::fromUtf8(group.title)));
        groupGrid->setHorizontalSpacing(group.horizontalSpacing);
        groupGrid->setVerticalSpacing(10);
        groupGrid->setColumnMinimumWidth(0, group.labelColumnWidth);
        groupGrid->setColumnMinimumWidth(2, group.secondLabelColumnWidth);
        for (int row = 0; row < group.rows; ++row)
            groupGrid->setRowMinimumHeight(row, 28);
        grids.append(groupGrid);
    }
    colorsLayout->addStretch();
    scroll->setWidget(colors);
    // One index runs over both colour sources. For i = 17 the table gives "completionMethod", its
    // colour is entry 17 - 16 = 1 of completionColorSettings(), and it goes to row 0, column 3 of
    // the third grid. Completion buttons start with the default colour here; updateColorButtons()
    // paints the stored one.
    for (int i = 0; i < int(std::size(colorButtonRows)); ++i) {
        const ColorButtonRow &row = colorButtonRows[i];
        const QColor color = i < syntaxButtonCount
            ? m_colors.*customSyntaxColorKeys()[i].member
            : QColor(QLatin1String(completionColorSettings()[i - syntaxButtonCount].fallback));
        QPushButton *button = createColorButton(color);
        button->setParent(colors);
        button->setObjectName(QLatin1String(row.objectName));
        QGridLayout *groupGrid = grids.at(row.group);
        groupGrid->addWidget(new QLabel(QString::fromUtf8(row.label), colors), row.row,
                             row.column - 1, Qt::AlignVCenter);
        groupGrid->addWidget(button, row.row, row.column, Qt::AlignVCenter);
        connect(button, &QPushButton::clicked, this, &SettingsDialog::onColorButtonClicked);
        // Appending in table order makes the list index the identity of a button.
        // onColorButtonClicked and updateColorButtons both rely on it.
        m_colorButtons.append(button);
    }
    // The stretch factor gives the spare height to the scroll area rather than to the groups
    // above.
    layout->addWidget(scroll, 1);

    QHBoxLayout *applyRow = addRow(layout);
    auto *apply = new QPushButton(QStringLiteral("应用"), page);
    apply->setObjectName(QStringLiteral("applyButton"));
    applyRow->addStretch();
    applyRow->addWidget(apply);
    connect(apply, &QPushButton::clicked, this, &SettingsDialog::onApply);

    // The stack appends pages, so a page's index depends on the order in which the create methods
    // are called.
    m_pageStack->addWidget(page);
}

// Serves both the font box and the size box, so it ignores the signal's argument and reads both
// controls again. The emitted font thus combines the current family and size.
void SettingsDialog::onFontChanged()
{
    QFont font(shownFontFamily(m_fontCombo));
    font.setPointSize(m_fontSizeSpin->value());
    emit fontChanged(font);
}

void SettingsDialog::onColorSchemeChanged(int index)
{
    const QList<ColorSchemePreset> presets = colorSchemePresets();
    // An index of -1 means no selection, and an index equal to presets.size() is the item 自定义.
    // Both leave m_colors as it is, so choosing 自定义 keeps the colours of the preset shown before.
    if (index < 0 || index >= presets.size())
        return;
    m_colors = presets.at(index).colors;
    // Must follow the assignment, because the buttons are painted from m_colors. Completion
    // buttons are repainted from the settings and do not change with the preset.
    updateColorButtons();
    emit colorsChanged(m_colors);
}

// Lets the user pick a colour for the clicked button. It finds the button through sender(), so it
// works only as a slot, not as a direct call.
void SettingsDialog::onColorButtonClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    const int index = m_colorButtons.indexOf(button);
    // Also covers a sender that is no push button: the cast gives null, which is not in the list,
    // and indexOf returns -1.
    if (index < 0)
        return;
    const bool syntax = index < syntaxButtonCount;
    const QColor initial = syntax ? m_colors.*customSyntaxColorKeys()[index].member
                                  : storedCompletionColor(m_settings, index - syntaxButtonCount);
    const QColor color = ZQ::prompts().getColor(this, initial, QStringLiteral("选择颜色"));
    // An invalid colour means the choice was cancelled, so the button, the settings and the
    // selected scheme stay untouched.
    if (!color.isValid())
        return;
    if (syntax) {
        // Changes the dialog's copy only; unlike a preset choice, this slot emits no
        // colorsChanged.
        m_colors.*customSyntaxColorKeys()[index].member = color;
    } else {
        // Completion colours have no member: they are stored the moment they are chosen.
        const char *key = completionColorSettings()[index - syntaxButtonCount].key;
        m_settings->setValue(QStringLiteral("Editor/") + QLatin1String(key), color.name());
        m_settings->sync();
    }
    paintColorButton(button, color);
    // The colours no longer match a preset, so the last item, 自定义, is selected, also after a
    // change of a completion colour. Signals of the combo box stay blocked until the slot returns,
    // so this does not count as a choice of scheme.
    const QSignalBlocker blocker(m_colorSchemeCombo);
    m_colorSchemeCombo->setCurrentIndex(m_colorSchemeCombo->count() - 1);
}

// Repaints the buttons from both sources: m_colors for the first 16, the settings for the others.
// The checks against size() make it do nothing while the list is empty, before the page is built.
void SettingsDialog::updateColorButtons()
{
    for (int i = 0; i < syntaxButtonCount && i < m_colorButtons.size(); ++i)
        paintColorButton(m_colorButtons.at(i), m_colors.*customSyntaxColorKeys()[i].member);
    for (int i = syntaxButtonCount; i < m_colorButtons.size(); ++i)
        paintColorButton(m_colorButtons.at(i),
                         storedCompletionColor(m_settings, i - syntaxButtonCount));
}

void SettingsDialog::updateDefaultSchemeLabel()
{
    // Shows the member, not the combo box, so m_defaultColorScheme has to be set before this is
    // called.
    m_defaultSchemeLabel->setText(QStringLiteral("启动时默认配色：%1").arg(m_defaultColorScheme));
}

void SettingsDialog::onSetDefaultScheme()
{
    const QString name = m_colorSchemeCombo->currentText();
    // Compared by text, so this literal must stay equal to the last item added in
    // createColorSchemePage. Otherwise 自定义 would be stored as a default although no preset has
    // that name.
    if (name == QStringLiteral("自定义")) {
        ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                        QStringLiteral("「自定义」配色无法作为启动默认。\n请在「当前方案」中选一种"
                                       "预设后，再点「设为默认」。"));
        return;
    }
    m_defaultColorScheme = name;
    updateDefaultSchemeLabel();
    // Stored by name rather than by index, so reordering the presets keeps the choice, while
    // renaming one leaves the old name in the settings.
    m_settings->setValue(QStringLiteral("Editor/defaultColorScheme"), name);
    m_settings->sync();
}

void SettingsDialog::onBrowseEditorBackground()
{
    const QString path = ZQ::prompts().getOpenFileName(
        this, QStringLiteral("选择编辑器背景图"), m_editorBgEdit->text(),
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.webp);;所有文件 (*.*)"));
    // An empty path means the file dialog was cancelled; the current image is kept.
    if (path.isEmpty())
        return;
    m_editorBgEdit->setText(path);
    // setText() emits textChanged only if the text differs, so this call also sends a preview when
    // the same file is picked again.
    emitEditorBackgroundLivePreview();
}

void SettingsDialog::onEditorBgOpacitySliderChanged(int value)
{
    // The slider range is already 0 to 100; the clamp keeps the label and the preview within the
    // same limits if that range is changed.
    m_editorBgOpacityLabel->setText(QString::number(qBound(0, value, 100)) + QLatin1Char('%'));
    emitEditorBackgroundLivePreview();
}

void SettingsDialog::emitEditorBackgroundLivePreview()
{
    // Sends path and opacity together, whichever of them changed, and stores nothing. Spaces
    // around the path are dropped, so a field with nothing but spaces counts as no image.
    emit editorBackgroundLivePreview(m_editorBgEdit->text().trimmed(),
                                     qBound(0, m_editorBgOpacitySlider->value(), 100));
}
