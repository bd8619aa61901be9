/*
 * Builds the form that edits the selected component's properties and routes finished edits back to
 * that component. Each form row is recorded with a mask of the component types it is meant for,
 * and most editors also get a binding that ties them to a property key, a kind, limits, fallbacks
 * and further type masks. The rows are built once, at construction or on first need, and the
 * binding signals are connected only after all rows exist. From then on a signal looks up its
 * binding by index, checks the target and commits, while a step of the canvas's undo stack reloads
 * the editors. Geometry, font, maximum length, scroll bars and tab order have slots of their own
 * instead of a binding.
 */
#include "zqwinpropertypanel.h"

#include "panelbuttons.h"

#include "zqwincomponentwidget.h"
#include "zqwindefaults.h"
#include "zqwindesigncanvas.h"
#include "zqwinpaneltypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace ZQWinPanelTypes;

namespace {

// Leaves out type 0, the one type that gets the event group and the title bar colour, so position,
// visibility, enabling and tooltip rows are not meant for it.
const unsigned controls = range(1, 10);

// Constructing the layout with a parent installs it on that widget, which is why callers can fetch
// it again with layout() and a static_cast. With `expanding` false the growth policy stays
// whatever the style prefers.
QFormLayout *newForm(QWidget *parent, bool expanding)
{
    auto *form = new QFormLayout(parent);
    if (expanding)
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A field that does not fit beside its label at the dock's width goes below it, rather than
    // the panel scrolling sideways with its buttons out of view.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return form;
}

QPushButton *defaultButton(QWidget *parent, const QString &tooltip)
{
    QPushButton *button = ZQDesigner::panelButton(QStringLiteral("默认"), parent);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    return button;
}

const QString restoreTip = QStringLiteral("恢复默认值");

} // namespace

ZQWinPropertyPanel::ZQWinPropertyPanel(ZQWinDesignCanvas *canvas, QWidget *parent, Rows rows)
    : QWidget(parent)
    , m_canvas(canvas)
    , m_colorChooser(zqwinChooseColor)
{
    runDialog = [](QDialog &dialog) { return dialog.exec(); };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    m_emptyLabel = new QLabel(QStringLiteral("在画布上选择一个组件以编辑属性"), this);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setStyleSheet(QStringLiteral("color:#888;"));
    outer->addWidget(m_emptyLabel, 0);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page goes into the scroll area before its rows exist: set with its rows, the area
    // measures and restyles every row once more.
    m_page = new QWidget(m_scroll);
    newForm(m_page, true);
    m_scroll->setWidget(m_page);
    outer->addWidget(m_scroll, 1);
    m_scroll->hide();
    if (rows == Rows::Now)
        buildRows();
    // Both the canvas and its undo stack may be null; the panel then still works but does not
    // follow the history.
    if (m_canvas && m_canvas->undoStack()) {
        // indexChanged fires on a push as well as on undo and redo, so an edit made by the panel
        // itself also arrives here; while m_blocked is set the reload is skipped. Passing `this`
        // as context ends the connection with the panel.
        connect(m_canvas->undoStack(), &QUndoStack::indexChanged, this, [this] {
            if (!m_blocked && m_target)
                refreshFromTarget();
        });
    }
}

// Lets const methods trigger the delayed build, hence the const_cast. Repeated calls cost one
// test, and rows already built by the constructor are not built again.
void ZQWinPropertyPanel::ensureRows() const
{
    if (!m_rowsBuilt)
        const_cast<ZQWinPropertyPanel *>(this)->buildRows();
}

void ZQWinPropertyPanel::buildRows()
{
    // Set before any row is made, so a call of ensureRows from within the build returns at once
    // instead of building a second set.
    m_rowsBuilt = true;
    buildCommonRows(static_cast<QFormLayout *>(m_page->layout()));
    m_eventGroup->hide();

    // A combo's width follows the dock, not its longest entry (a font family name can be
    // longer than the whole panel).
    for (QComboBox *combo : m_page->findChildren<QComboBox *>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(4);
    }
    // Connected last on purpose: filling an empty combo moves its current index from -1 to 0 and
    // emits currentIndexChanged, which would otherwise reach the commit during setup. The list has
    // also stopped growing here, so the indexes handed to the connections stay valid.
    for (int i = 0; i < m_bindings.size(); ++i)
        connectBinding(i);
}

ZQWinPropertyPanel::~ZQWinPropertyPanel()
{
    // The connection to the current target is kept in a handle of its own; a default-constructed
    // handle tests false and is left alone.
    if (m_targetConnection)
        disconnect(m_targetConnection);
}

void ZQWinPropertyPanel::setColorChooser(ColorChooser chooser)
{
    // An empty chooser restores the standard one, so m_colorChooser always holds something
    // callable after this. The condition is evaluated before the move, so the test sees the
    // argument intact.
    m_colorChooser = chooser ? std::move(chooser) : ColorChooser(zqwinChooseColor);
}

// Rows.

QWidget *ZQWinPropertyPanel::rowAround(QWidget *editor, int spacing)
{
    // Wraps an editor in a margin-free row so buttons can follow it; the stretch of 1 gives the
    // editor the spare width and leaves the buttons at their own size.
    auto *row = new QWidget(m_page);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // A negative spacing means the style's own default is kept; image rows and default rows pass
    // -1, edit and colour rows pass 4.
    if (spacing >= 0)
        layout->setSpacing(spacing);
    editor->setParent(row);
    layout->addWidget(editor, 1);
    return row;
}

// `key` matters only when `withDefault` is true. The X and Y rows pass an empty key and false,
// then add their own button to the returned row's layout.
QWidget *ZQWinPropertyPanel::makeEditRow(QLineEdit *edit, const QString &key, bool withDefault)
{
    QWidget *row = rowAround(edit, 4);
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    if (withDefault) {
        QPushButton *button = defaultButton(row, restoreTip);
        connect(button, &QPushButton::clicked, this, [this, key] { restoreDefault(key); });
        layout->addWidget(button);
    }
    return row;
}

QWidget *ZQWinPropertyPanel::makeColorRow(QLineEdit *edit, const QString &key)
{
    return pickerRow(edit, key, 4, QStringLiteral("选择颜色（含预设）"), restoreTip,
                     [this, edit, key] { pickColor(edit, key); });
}

QWidget *ZQWinPropertyPanel::makeDefaultRow(QWidget *editor, const QString &key)
{
    QWidget *row = rowAround(editor, -1);
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    QPushButton *button = defaultButton(row, QString());
    auto *combo = qobject_cast<QComboBox *>(editor);
    // Combos are reset through their widget, every other editor by key alone. The font combo is
    // the exception and takes the key path, which works only because m_fontCombo is assigned
    // before its row is built; a local variable assigned to the member afterwards would fall into
    // the wrong branch.
    if (combo && combo != m_fontCombo) {
        connect(button, &QPushButton::clicked, this,
                [this, key, combo] { restoreComboDefault(key, combo); });
    } else {
        connect(button, &QPushButton::clicked, this, [this, key] { restoreDefault(key); });
    }
    layout->addWidget(button);
    return row;
}

QWidget *ZQWinPropertyPanel::makeImageRow(QLineEdit *edit, const QString &key, const QString &title)
{
    return pickerRow(edit, key, -1, QStringLiteral("选择图片文件"), QString(),
                     [this, edit, title] { pickImage(edit, title); });
}

// Common body of the colour and image rows: the edit, a "…" button that runs `pick`, then the
// default button. `key` is used only for the reset; what the picker does with the edit is left to
// the callback.
QWidget *ZQWinPropertyPanel::pickerRow(QLineEdit *edit, const QString &key, int spacing,
                                       const QString &pickTip, const QString &defaultTip,
                                       const std::function<void()> &pick)
{
    QWidget *row = rowAround(edit, spacing);
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    QPushButton *picker = ZQDesigner::panelButton(QStringLiteral("…"), row, 24);
    picker->setToolTip(pickTip);
    connect(picker, &QPushButton::clicked, this, pick);
    layout->addWidget(picker);
    QPushButton *button = defaultButton(row, defaultTip);
    connect(button, &QPushButton::clicked, this, [this, key] { restoreDefault(key); });
    layout->addWidget(button);
    return row;
}

void ZQWinPropertyPanel::addFormRow(QFormLayout *form, const QString &label, QWidget *field,
                                    unsigned types)
{
    form->addRow(label, field);
    // labelForField finds the label only after addRow has placed the field, so the order of these
    // two lines matters. `field` has to be the widget that sits in the form, meaning the wrapper
    // row where there is one and not the edit inside it.
    m_rows.append({form, form->labelForField(field), field, types, true});
}

void ZQWinPropertyPanel::addFormRow(QFormLayout *form, QWidget *spanning, unsigned types)
{
    form->addRow(spanning);
    // A spanning row has no label widget, so code that walks m_rows must expect a null label here.
    m_rows.append({form, nullptr, spanning, types, true});
}

// Returns a reference into m_bindings, which is good only until the next binding is appended,
// since growing the list may move its elements. Callers finish their adjustments before they add
// another row.
ZQWinPropertyPanel::Binding &ZQWinPropertyPanel::bindEditor(const QString &key, Kind kind,
                                                            QWidget *editor)
{
    Binding binding;
    binding.key = key;
    binding.kind = kind;
    binding.editor = editor;
    return m_bindings[bind(binding)];
}

int ZQWinPropertyPanel::bind(const Binding &binding)
{
    Binding stored = binding;
    // The name identifies the row, the key the property. They differ only where two rows edit the
    // same property, as the two border colour rows do.
    if (stored.name.isEmpty())
        stored.name = stored.key;
    // A zero mask is read as "not given" and opened to every type. A row that should really commit
    // for no type must therefore have its mask cleared after bind, as the table switches do.
    if (stored.slotTypes == 0)
        stored.slotTypes = all;
    m_bindings.append(stored);
    // A second binding of the same name takes over the map entry, while the earlier one stays in
    // the list and can be reached by index only.
    m_bindingByName.insert(stored.name, m_bindings.size() - 1);
    return m_bindings.size() - 1;
}

// A line edit of a text row; `row` is "plain", "default" (with a "默认" button) or "colour".
QLineEdit *ZQWinPropertyPanel::textRow(QFormLayout *form, const QString &label, const QString &key,
                                       const QString &placeholder, unsigned shownFor,
                                       const char *row)
{
    // Created on the page even for rows inside a group box: rowAround or the form's addRow moves
    // the edit under its proper parent.
    auto *edit = new QLineEdit(m_page);
    if (!placeholder.isEmpty())
        edit->setPlaceholderText(placeholder);
    // Held as a QByteArray so that == compares the characters; on two plain char pointers it would
    // compare addresses. A word other than "default" and "colour" gives the bare edit.
    const QByteArray kind(row);
    QWidget *field = edit;
    if (kind == "default")
        field = makeDefaultRow(edit, key);
    else if (kind == "colour")
        field = makeColorRow(edit, key);
    addFormRow(form, label, field, shownFor);
    // The binding takes the edit itself, whereas the form row above got the wrapper: one is for
    // reading and writing the value, the other for the place in the form.
    bindEditor(key, Kind::Text, edit);
    return edit;
}

QLineEdit *ZQWinPropertyPanel::numberRow(QFormLayout *form, const QString &label,
                                         const QString &key, int minimum, int maximum,
                                         unsigned shownFor)
{
    auto *edit = new QLineEdit(m_page);
    addFormRow(form, label, makeEditRow(edit, key, true), shownFor);
    // The limits live in the binding and no validator is set on the edit, so text that is out of
    // range or not a number can be typed and finishes editing like any other.
    Binding &binding = bindEditor(key, Kind::Number, edit);
    binding.minimum = minimum;
    binding.maximum = maximum;
    return edit;
}

QCheckBox *ZQWinPropertyPanel::switchRow(QFormLayout *form, const QString &label,
                                         const QString &key, unsigned shownFor)
{
    auto *box = new QCheckBox(m_page);
    addFormRow(form, label, box, shownFor);
    bindEditor(key, Kind::Switch, box);
    return box;
}

QComboBox *ZQWinPropertyPanel::choiceRow(QFormLayout *form, const QString &label,
                                         const QString &key, const QStringList &items,
                                         unsigned shownFor)
{
    auto *combo = new QComboBox(m_page);
    // Each entry carries its text again as item data. The image scale mode combo is built by hand
    // because there the two differ.
    for (const QString &item : items)
        combo->addItem(item, item);
    addFormRow(form, label, makeDefaultRow(combo, key), shownFor);
    bindEditor(key, Kind::Choice, combo);
    return combo;
}

// The order of the calls is the order of the rows on screen. Each row helper appends its binding
// last, so m_bindings.last() right after a call means that row; inserting another row between a
// call and its last() lines would give the settings to the wrong property.
void ZQWinPropertyPanel::buildCommonRows(QFormLayout *form)
{
    m_typeLabel = new QLabel(QStringLiteral("—"), m_page);
    addFormRow(form, QStringLiteral("类型"), m_typeLabel, all);
    m_idEdit = new QLineEdit(m_page);
    m_idEdit->setReadOnly(true);
    m_idEdit->setPlaceholderText(QStringLiteral("由设计器分配，勿改"));
    connect(m_idEdit, &QLineEdit::editingFinished, this, &ZQWinPropertyPanel::onIdEditingFinished);
    addFormRow(form, QStringLiteral("ID"), m_idEdit, all);
    m_nameEdit = new QLineEdit(m_page);
    connect(m_nameEdit, &QLineEdit::editingFinished, this,
            &ZQWinPropertyPanel::onNameEditingFinished);
    addFormRow(form, QStringLiteral("名称"), m_nameEdit, all);
    buildEventGroup(form);

    // The true pass comes first and puts X above Y. The lambda takes xAxis by value because the
    // loop variable is gone by the time the button is clicked.
    for (bool xAxis : {true, false}) {
        auto *edit = new QLineEdit(m_page);
        QWidget *row = makeEditRow(edit, QString(), false);
        QPushButton *zero
            = defaultButton(row, xAxis ? QStringLiteral("X 置 0") : QStringLiteral("Y 置 0"));
        connect(zero, &QPushButton::clicked, this, [this, xAxis] { zeroPosition(xAxis); });
        row->layout()->addWidget(zero);
        // X, Y, width and height all report to the same slot and have no binding, so the generic
        // commit does not touch geometry.
        connect(edit, &QLineEdit::editingFinished, this, &ZQWinPropertyPanel::onGeomLineFinished);
        addFormRow(form, xAxis ? QStringLiteral("X") : QStringLiteral("Y"), row, controls);
        (xAxis ? m_xEdit : m_yEdit) = edit;
    }
    for (bool width : {true, false}) {
        auto *edit = new QLineEdit(m_page);
        const QString key = width ? QStringLiteral("width") : QStringLiteral("height");
        // Unlike X and Y, the size is offered for type 0 as well and its default button resets by
        // key.
        connect(edit, &QLineEdit::editingFinished, this, &ZQWinPropertyPanel::onGeomLineFinished);
        addFormRow(form, width ? QStringLiteral("宽度") : QStringLiteral("高度"),
                   makeEditRow(edit, key, true), all);
        (width ? m_widthEdit : m_heightEdit) = edit;
    }

    textRow(form, QStringLiteral("文本 / 标题"), QStringLiteral("text"), QString(),
            range(0, 6) | of({8}), "plain");
    // The colours given here are placeholders: grey hints of an empty edit, whose text() stays
    // empty. They do not set a value or a fallback.
    textRow(form, QStringLiteral("背景色"), QStringLiteral("backColor"), QStringLiteral("#202020"),
            range(0, 3) | range(6, 10), "colour");
    textRow(form, QStringLiteral("前景色"), QStringLiteral("foreColor"), QStringLiteral("#FFFFFF"),
            range(1, 8), "colour");
    textRow(form, QStringLiteral("标题栏色"), QStringLiteral("titleBarColor"),
            QStringLiteral("#2D2D30"), of({0}), "colour");
    numberRow(form, QStringLiteral("圆角"), QStringLiteral("cornerRadius"), 0, 64, of({1, 3, 6}));
    numberRow(form, QStringLiteral("字号"), QStringLiteral("fontSize"), 6, 96, range(1, 8));
    choiceRow(form, QStringLiteral("对齐"), QStringLiteral("alignment"),
              {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")},
              of({2}));
    QComboBox *vertical = choiceRow(
        form, QStringLiteral("垂直对齐"), QStringLiteral("verticalAlign"),
        {QStringLiteral("上"), QStringLiteral("居中"), QStringLiteral("下")}, of({2, 3}));
    // The returned combo is not needed, as both fallbacks go to the binding that choiceRow has
    // just appended. The row serves types 2 and 3 and carries two of them, "上" as the general one
    // and "居中" in labelFallback.
    Q_UNUSED(vertical)
    m_bindings.last().fallback = QStringLiteral("上");
    m_bindings.last().labelFallback = QStringLiteral("居中");
    textRow(form, QStringLiteral("占位符"), QStringLiteral("placeholder"), QString(), of({3, 6}),
            "default");
    switchRow(form, QStringLiteral("密码"), QStringLiteral("password"), of({3}));
    choiceRow(form, QStringLiteral("文字对齐"), QStringLiteral("textAlign"),
              {QStringLiteral("左"), QStringLiteral("居中"), QStringLiteral("右")}, of({1}));
    m_bindings.last().fallback = QStringLiteral("居中");
    m_bindings.last().fallbackShownOnly = true;
    buildButtonGroup(form);
    switchRow(form, QStringLiteral("可见"), QStringLiteral("visible"), controls);
    m_bindings.last().trueWhenMissing = all;
    switchRow(form, QStringLiteral("启用"), QStringLiteral("enabled"), controls);
    m_bindings.last().trueWhenMissing = all;
    textRow(form, QStringLiteral("工具提示"), QStringLiteral("tooltip"),
            QStringLiteral("鼠标悬停说明，可选"), controls, "default");
    buildCheckGroup(form);
    buildComboGroup(form);
    buildGroupBoxGroup(form);
    buildTableGroup(form);
    choiceRow(form, QStringLiteral("边框样式"), QStringLiteral("borderStyle"),
              {QStringLiteral("无"), QStringLiteral("单线"), QStringLiteral("3D凹陷"),
               QStringLiteral("3D凸起"), QStringLiteral("虚线"), QStringLiteral("点线"),
               QStringLiteral("点虚线")},
              of({2}));
    m_bindings.last().fallback = QStringLiteral("无");
    m_bindings.last().fallbackShownOnly = true;
    switchRow(form, QStringLiteral("自动换行"), QStringLiteral("wordWrap"), of({2, 6}));
    // trueWhenMissing is a mask of types, not a flag. The row is shown for types 2 and 6 but only
    // 6 is in the mask, so the same missing entry can read differently for the two.
    m_bindings.last().trueWhenMissing = of({6});
    switchRow(form, QStringLiteral("省略号"), QStringLiteral("ellipsis"), of({2}));
    textRow(form, QStringLiteral("边框颜色"), QStringLiteral("borderColor"),
            QStringLiteral("#666666"), of({2}), "colour");
    numberRow(form, QStringLiteral("边框宽度"), QStringLiteral("borderWidth"), 0, 32, of({2}));
    numberRow(form, QStringLiteral("标签圆角"), QStringLiteral("borderRadius"), 0, 64, of({2}));
    numberRow(form, QStringLiteral("内边距"), QStringLiteral("padding"), 0, 64, of({2}));

    // Assigned to the member straight away because makeDefaultRow compares against m_fontCombo to
    // choose how the default button resets.
    m_fontCombo = new QComboBox(m_page);
    m_fontCombo->setEditable(true);
    m_fontCombo->setMaxVisibleItems(40);
    m_fontCombo->addItems(zqwinFontFamilyList());
    // activated reports only a choice made by the user, so filling the list or selecting a font
    // from code does not call the slot. A typed family name arrives through the line edit's
    // editingFinished instead.
    connect(m_fontCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ZQWinPropertyPanel::onFontNameChanged);
    connect(m_fontCombo->lineEdit(), &QLineEdit::editingFinished, this,
            &ZQWinPropertyPanel::onFontNameChanged);
    addFormRow(form, QStringLiteral("字体"),
               makeDefaultRow(m_fontCombo, QStringLiteral("fontName")), range(1, 8));
    switchRow(form, QStringLiteral("粗体"), QStringLiteral("fontBold"), of({1, 2}));
    switchRow(form, QStringLiteral("斜体"), QStringLiteral("fontItalic"), of({1, 2}));

    m_maxLengthEdit = new QLineEdit(m_page);
    m_maxLengthEdit->setPlaceholderText(QStringLiteral("0 表示不限制"));
    connect(m_maxLengthEdit, &QLineEdit::editingFinished, this,
            &ZQWinPropertyPanel::onMaxLengthLineFinished);
    addFormRow(form, QStringLiteral("最大长度"),
               makeEditRow(m_maxLengthEdit, QStringLiteral("maxLength"), true), of({3, 6}));
    switchRow(form, QStringLiteral("只读"), QStringLiteral("readOnly"), of({3, 6}));
    // Narrows the row's own commit to the types that show it. Most of the plain rows around it
    // keep the mask that bind opened to every type.
    m_bindings.last().slotTypes = of({3, 6});

    m_scrollBarsCombo = new QComboBox(m_page);
    for (const QString &item : {QStringLiteral("默认（需要时自动显示）"), QStringLiteral("纵向"),
                                QStringLiteral("横向"), QStringLiteral("两者")})
        m_scrollBarsCombo->addItem(item, item);
    // Connected after the entries are in, because adding the first one changes the current index
    // and would call the slot.
    connect(m_scrollBarsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZQWinPropertyPanel::onScrollBarsChanged);
    QWidget *scrollRow = makeDefaultRow(m_scrollBarsCombo, QStringLiteral("scrollBars"));
    // The row holds exactly one push button, the default button that makeDefaultRow created
    // without a tooltip, so the unnamed search finds the right one. A second button in that row
    // would make this lookup ambiguous.
    scrollRow->findChild<QPushButton *>()->setToolTip(
        QStringLiteral("恢复为「默认（需要时自动显示）」"));
    addFormRow(form, QStringLiteral("滚动条"), scrollRow, of({6}));
    switchRow(form, QStringLiteral("聚焦显示占位"), QStringLiteral("cueBannerFocused"), of({3}));

    buildTextBoxGroup(form);
    buildLabelGroup(form);
    buildPictureGroup(form);

    // What syncToTarget writes of the common rows, and for which types.
    const auto pass = [this](const char *name, unsigned types) {
        // Each name must already be bound: value() yields 0 for an unknown name, and the mask
        // would then land on the first binding. "borderColor" resolves to the label's row, because
        // the group box's row is stored under a different name.
        m_bindings[m_bindingByName.value(QString::fromLatin1(name))].passTypes = types;
    };
    for (const char *name : {"text", "backColor", "foreColor", "titleBarColor", "cornerRadius",
                             "fontSize", "borderColor", "borderWidth", "borderRadius", "padding"})
        pass(name, all);
    pass("placeholder", of({3, 6}));
    pass("fontBold", of({1, 2}));
    pass("fontItalic", of({1, 2}));
    pass("tooltip", controls);
}

void ZQWinPropertyPanel::buildEventGroup(QFormLayout *form)
{
    m_eventGroup = new QGroupBox(QStringLiteral("事件"), m_page);
    auto *layout = new QHBoxLayout(m_eventGroup);
    layout->setContentsMargins(8, 6, 8, 6);
    m_eventButton = new QToolButton(m_eventGroup);
    m_eventButton->setText(QStringLiteral("选择事件…"));
    m_eventButton->setToolTip(
        QStringLiteral("与画布上右键窗口 →「事件」中的列表一致（含鼠标按下/移动/释放等）"));
    // The menu opens on press and the button has no action of its own, so only the menu's
    // triggered signal needs handling.
    m_eventButton->setPopupMode(QToolButton::InstantPopup);
    m_eventMenu = new QMenu(m_eventButton);
    for (const char *name : {"创建完毕", "关闭", "关闭询问", "尺寸改变", "大小改变", "位置改变",
                             "按键按下", "按键释放", "鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动",
                             "滚轮滚动", "定时器", "获得焦点", "失去焦点", "激活"}) {
        const QString text = QString::fromUtf8(name);
        // The event name is stored as data and read back from there, so what is emitted does not
        // depend on the text the menu shows.
        m_eventMenu->addAction(text)->setData(text);
    }
    connect(m_eventMenu, &QMenu::triggered, this, [this](QAction *action) {
        const QString name = action->data().toString();
        // The target is checked when an entry is chosen, not when the menu is built, since the
        // selection can change or be cleared in between.
        if (m_target && !name.isEmpty())
            emit zqwinEditEventRequested(m_target, name);
    });
    m_eventButton->setMenu(m_eventMenu);
    layout->addWidget(m_eventButton, 0, Qt::AlignLeft);
    layout->addStretch();
    addFormRow(form, m_eventGroup, of({0}));
}

// The type mask is recorded for the whole box, so rows inside a box that serves a single type can
// simply pass `all`. Callers fetch the form through group->layout().
QGroupBox *ZQWinPropertyPanel::addGroup(QFormLayout *form, const QString &title, unsigned types,
                                        bool expanding)
{
    auto *group = new QGroupBox(title, m_page);
    newForm(group, expanding);
    addFormRow(form, group, types);
    return group;
}

void ZQWinPropertyPanel::buildButtonGroup(QFormLayout *outer)
{
    const unsigned button = of({1});
    QGroupBox *group = addGroup(outer, QStringLiteral("按钮扩展"), button);
    auto *form = static_cast<QFormLayout *>(group->layout());
    // Remembers where this group's bindings begin. The loop further down then tags everything
    // bound since, so a new row added before that loop is covered without more work.
    const int first = m_bindings.size();
    choiceRow(form, QStringLiteral("按钮类型"), QStringLiteral("buttonType"),
              {QStringLiteral("普通"), QStringLiteral("命令链接"), QStringLiteral("分割按钮")},
              all);
    m_bindings.last().fallback = QStringLiteral("普通");

    // Built by hand because switchRow has no default button; the stretch at the end keeps the box
    // and the button together at the left.
    auto *isDefault = new QCheckBox(group);
    auto *row = new QWidget(group);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(isDefault, 0);
    QPushButton *restore = defaultButton(row, QString());
    connect(restore, &QPushButton::clicked, this,
            [this] { restoreDefault(QStringLiteral("isDefault")); });
    layout->addWidget(restore);
    layout->addStretch();
    addFormRow(form, QStringLiteral("默认按钮"), row);
    bindEditor(QStringLiteral("isDefault"), Kind::Switch, isDefault);

    textRow(form, QStringLiteral("副标题 (Note)"), QStringLiteral("note"),
            QStringLiteral("命令链接用，可选"), all, "default");
    textRow(form, QStringLiteral("下拉菜单项"), QStringLiteral("dropDownMenu"),
            QStringLiteral("分割按钮：项1;项2;项3"), all, "default");
    textRow(form, QStringLiteral("图标路径"), QStringLiteral("icon"),
            QStringLiteral("相对或绝对路径，可选"), all, "default");
    // Gives all three masks the same single type: the row's own commit, the group's load and the
    // whole commit pass then agree that only a button has these properties.
    for (int i = first; i < m_bindings.size(); ++i)
        m_bindings[i].slotTypes = m_bindings[i].groupTypes = m_bindings[i].passTypes = button;

    // Has its own slot and no binding, so it is unaffected by the loop above. An empty field is a
    // meaningful state here, "not specified", and not the same as 0.
    m_tabOrderEdit = new QLineEdit(group);
    m_tabOrderEdit->setPlaceholderText(QStringLiteral("空 = 不指定"));
    connect(m_tabOrderEdit, &QLineEdit::editingFinished, this,
            &ZQWinPropertyPanel::onTabOrderFinished);
    addFormRow(form, QStringLiteral("Tab 顺序"),
               makeEditRow(m_tabOrderEdit, QStringLiteral("tabOrder"), true));
}

// Two types share this box, so rows that fit only one of them carry their own mask instead of
// `all`. The bindings are tagged in three runs: checked and checkAlign for 4 and 5, threeState and
// checkState for 4, groupName for 5.
void ZQWinPropertyPanel::buildCheckGroup(QFormLayout *outer)
{
    const unsigned both = of({4, 5});
    QGroupBox *group = addGroup(outer, QStringLiteral("复选 / 单选"), both);
    auto *form = static_cast<QFormLayout *>(group->layout());
    const int first = m_bindings.size();
    switchRow(form, QStringLiteral("选中"), QStringLiteral("checked"), all);
    choiceRow(form, QStringLiteral("框位置"), QStringLiteral("checkAlign"),
              {QStringLiteral("左侧"), QStringLiteral("右侧")}, all);
    m_bindings.last().fallback = QStringLiteral("左侧");
    for (int i = first; i < m_bindings.size(); ++i)
        m_bindings[i].slotTypes = m_bindings[i].groupTypes = m_bindings[i].passTypes = both;
    // Starts the second run; the loop before it has finished, so the wider mask does not overwrite
    // what is set for these two rows.
    const int checkOnly = m_bindings.size();
    switchRow(form, QStringLiteral("三态"), QStringLiteral("threeState"), of({4}));
    choiceRow(form, QStringLiteral("三态取值"), QStringLiteral("checkState"),
              {QStringLiteral("未选中"), QStringLiteral("选中"), QStringLiteral("不确定")},
              of({4}));
    m_bindings.last().fallback = QStringLiteral("未选中");
    for (int i = checkOnly; i < m_bindings.size(); ++i)
        m_bindings[i].slotTypes = m_bindings[i].groupTypes = m_bindings[i].passTypes = of({4});
    textRow(form, QStringLiteral("组名"), QStringLiteral("groupName"),
            QStringLiteral("单选分组，可选"), of({5}), "default");
    m_bindings.last().slotTypes = m_bindings.last().groupTypes = m_bindings.last().passTypes
        = of({5});
}

void ZQWinPropertyPanel::buildComboGroup(QFormLayout *outer)
{
    const unsigned combo = of({7});
    QGroupBox *group = addGroup(outer, QStringLiteral("下拉框"), combo);
    auto *form = static_cast<QFormLayout *>(group->layout());
    const int first = m_bindings.size();
    switchRow(form, QStringLiteral("可编辑"), QStringLiteral("editable"), all);
    textRow(form, QStringLiteral("选项"), QStringLiteral("items"), QStringLiteral("项1;项2;项3"),
            all, "default");
    QLineEdit *index = numberRow(form, QStringLiteral("选中索引"), QStringLiteral("selectedIndex"),
                                 0, 100000, all);
    index->setPlaceholderText(QStringLiteral("0"));
    for (int i = first; i < m_bindings.size(); ++i)
        m_bindings[i].slotTypes = m_bindings[i].groupTypes = m_bindings[i].passTypes = combo;
}

void ZQWinPropertyPanel::buildGroupBoxGroup(QFormLayout *outer)
{
    QGroupBox *group = addGroup(outer, QStringLiteral("分组框"), of({8}));
    auto *form = static_cast<QFormLayout *>(group->layout());
    auto *edit = new QLineEdit(group);
    edit->setPlaceholderText(QStringLiteral("#505050"));
    addFormRow(form, QStringLiteral("边框颜色"), makeColorRow(edit, QStringLiteral("borderColor")));
    Binding binding;
    // The label has a row for the same property and is bound later. Under a shared name it would
    // take over the map entry, and this row could no longer be found by name.
    binding.name = QStringLiteral("groupBox.borderColor");
    binding.key = QStringLiteral("borderColor");
    binding.editor = edit;
    binding.slotTypes = binding.groupTypes = binding.passTypes = of({8});
    bind(binding);
}

void ZQWinPropertyPanel::buildTableGroup(QFormLayout *outer)
{
    const unsigned table = of({9});
    QGroupBox *group = addGroup(outer, QStringLiteral("表格"), table);
    auto *form = static_cast<QFormLayout *>(group->layout());
    m_tableDataButton = new QPushButton(QStringLiteral("编辑列头/行数据…"), group);
    connect(m_tableDataButton, &QPushButton::clicked, this,
            &ZQWinPropertyPanel::onEditTableDataClicked);
    addFormRow(form, QStringLiteral("数据"), m_tableDataButton);
    const int first = m_bindings.size();
    const struct
    {
        const char *label;
        const char *key;
        bool onWhenMissing;
    } options[] = {{"显示表头", "headerVisible", true}, {"网格线", "gridLines", true},
                   {"整行选择", "fullRowSelect", true}, {"多选", "multiSelect", false},
                   {"复选框", "checkBoxes", false},     {"左侧行号列", "rowHeaderVisible", false}};
    // The order of this list is also the order of m_tableOptions, so code that uses those boxes by
    // position depends on it.
    for (const auto &option : options) {
        auto *box = new QCheckBox(group);
        addFormRow(form, QString::fromUtf8(option.label), box);
        // Each of the six boxes calls this one slot. connectBinding later attaches the generic
        // commit to the same signal, which the zero mask set at the end of this method keeps from
        // writing.
        connect(box, &QCheckBox::toggled, this, &ZQWinPropertyPanel::onTableOptionToggled);
        m_tableOptions.append(box);
        Binding binding;
        binding.key = QString::fromLatin1(option.key);
        binding.kind = Kind::Switch;
        binding.editor = box;
        // The bool becomes a mask: header, grid lines and full row selection count as on when
        // their entry is missing, the other three as off.
        binding.trueWhenMissing = option.onWhenMissing ? all : 0;
        bind(binding);
    }
    // Marks the end of the six switches. If `first` is 40, indexes 40 to 45 are switches and this
    // is 46, where rowHeaderWidth begins.
    const int plainRows = m_bindings.size();
    QLineEdit *width = numberRow(form, QStringLiteral("行号列宽度"),
                                 QStringLiteral("rowHeaderWidth"), 20, 200, all);
    width->setPlaceholderText(QStringLiteral("40"));
    textRow(form, QStringLiteral("行号列标题"), QStringLiteral("rowHeaderTitle"),
            QStringLiteral("留空则无列标题"), all, "plain");
    textRow(form, QStringLiteral("表头背景"), QStringLiteral("headerBackColor"),
            QStringLiteral("默认 #2D2D30"), all, "colour");
    textRow(form, QStringLiteral("表头文字"), QStringLiteral("headerForeColor"),
            QStringLiteral("默认与表格前景"), all, "colour");
    for (int i = first; i < m_bindings.size(); ++i) {
        m_bindings[i].groupTypes = m_bindings[i].passTypes = table;
        // The six switches are written together by the whole commit pass, not one by one.
        m_bindings[i].slotTypes = i < plainRows ? 0u : table;
    }
}

void ZQWinPropertyPanel::buildTextBoxGroup(QFormLayout *outer)
{
    const unsigned textBox = of({3});
    QGroupBox *group = addGroup(outer, QStringLiteral("文本框扩展"), textBox);
    auto *form = static_cast<QFormLayout *>(group->layout());
    QLineEdit *passwordChar
        = textRow(form, QStringLiteral("密码字符"), QStringLiteral("passwordChar"),
                  QStringLiteral("*"), all, "default");
    passwordChar->setMaxLength(4);
    // last() is the password character here; the cue row must stay below this line or it would
    // receive the "*" fallback.
    m_bindings.last().fallback = QStringLiteral("*");
    textRow(form, QStringLiteral("Cue 提示"), QStringLiteral("cueBanner"),
            QStringLiteral("优先于占位符，与 EM_SETCUEBANNER 一致"), all, "default");
    // The 2 counts the rows bound in this method. Adding a third bound row means raising it, or
    // the first one keeps the open masks it got from bind.
    for (int i = m_bindings.size() - 2; i < m_bindings.size(); ++i)
        m_bindings[i].slotTypes = m_bindings[i].groupTypes = m_bindings[i].passTypes = textBox;
}

void ZQWinPropertyPanel::buildLabelGroup(QFormLayout *outer)
{
    const unsigned label = of({2});
    QGroupBox *group = addGroup(outer, QStringLiteral("标签扩展"), label);
    auto *form = static_cast<QFormLayout *>(group->layout());
    const int first = m_bindings.size();
    QStringList presets {QStringLiteral("无")};
    // Five colour pairs in two directions plus "无" make 11 entries, from "蓝白渐变（水平）" to "灰白渐变（垂直）".
    // The words are also the stored item data, so rewording one changes the value that is compared
    // and written.
    for (const char *colours : {"蓝白", "红橙", "绿青", "紫粉", "灰白"}) {
        for (const char *direction : {"水平", "垂直"})
            presets << QStringLiteral("%1渐变（%2）")
                           .arg(QString::fromUtf8(colours), QString::fromUtf8(direction));
    }
    choiceRow(form, QStringLiteral("渐变预设"), QStringLiteral("gradientPreset"), presets, all);
    m_bindings.last().fallback = QStringLiteral("无");
    textRow(form, QStringLiteral("背景色2（渐变）"), QStringLiteral("backColor2"),
            QStringLiteral("#404040"), all, "colour");
    choiceRow(form, QStringLiteral("渐变方向"), QStringLiteral("gradientDirection"),
              {QStringLiteral("水平"), QStringLiteral("垂直")}, all);
    m_bindings.last().fallback = QStringLiteral("水平");

    auto *backImage = new QLineEdit(group);
    backImage->setPlaceholderText(QStringLiteral("相对或绝对路径，可选"));
    addFormRow(
        form, QStringLiteral("背景图片路径"),
        makeImageRow(backImage, QStringLiteral("backImage"), QStringLiteral("选择标签背景图片")));
    // Bound by hand because the row comes from makeImageRow; `path` marks the text as a file path,
    // which the plain text rows do not set.
    Binding image;
    image.key = QStringLiteral("backImage");
    image.editor = backImage;
    image.path = true;
    bind(image);

    choiceRow(form, QStringLiteral("边框边"), QStringLiteral("borderSides"),
              {QStringLiteral("全部"), QStringLiteral("上"), QStringLiteral("下"),
               QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("上下"),
               QStringLiteral("左右")},
              all);
    m_bindings.last().fallback = QStringLiteral("全部");
    switchRow(form, QStringLiteral("下划线"), QStringLiteral("fontUnderline"), all);
    switchRow(form, QStringLiteral("删除线"), QStringLiteral("fontStrikeout"), all);
    switchRow(form, QStringLiteral("文字阴影"), QStringLiteral("textShadow"), all);
    textRow(form, QStringLiteral("阴影颜色"), QStringLiteral("textShadowColor"),
            QStringLiteral("#000000"), all, "colour");
    // The offsets are the only numbers in this panel's bindings with a negative minimum, since a
    // shadow may lie to the left of the text or above it.
    numberRow(form, QStringLiteral("阴影偏移 X"), QStringLiteral("textShadowOffsetX"), -64, 64,
              all);
    numberRow(form, QStringLiteral("阴影偏移 Y"), QStringLiteral("textShadowOffsetY"), -64, 64,
              all);
    numberRow(form, QStringLiteral("阴影模糊"), QStringLiteral("textShadowBlur"), 0, 32, all);
    switchRow(form, QStringLiteral("文字描边"), QStringLiteral("textStroke"), all);
    textRow(form, QStringLiteral("描边颜色"), QStringLiteral("textStrokeColor"), QString(), all,
            "colour");
    numberRow(form, QStringLiteral("描边宽度"), QStringLiteral("textStrokeWidth"), 0, 8, all);
    switchRow(form, QStringLiteral("发光"), QStringLiteral("textGlow"), all);
    textRow(form, QStringLiteral("发光颜色"), QStringLiteral("textGlowColor"), QString(), all,
            "colour");
    numberRow(form, QStringLiteral("发光大小"), QStringLiteral("textGlowSize"), 0, 32, all);
    switchRow(form, QStringLiteral("3D 文字"), QStringLiteral("text3D"), all);
    numberRow(form, QStringLiteral("3D 深度"), QStringLiteral("text3DDepth"), 0, 16, all);
    // The label's own rows of the group: any type may write them (only a label shows them),
    // the load and the commit pass take them for a label only.
    for (int i = first; i < m_bindings.size(); ++i) {
        m_bindings[i].groupTypes = m_bindings[i].passTypes = label;
        m_bindings[i].slotTypes = all;
    }
}

void ZQWinPropertyPanel::buildPictureGroup(QFormLayout *outer)
{
    const unsigned picture = of({10});
    // The only group that passes false for `expanding`, so its fields grow as the style prefers.
    QGroupBox *group = addGroup(outer, QStringLiteral("图片框"), picture, false);
    auto *form = static_cast<QFormLayout *>(group->layout());
    const int first = m_bindings.size();
    auto *path = new QLineEdit(group);
    path->setPlaceholderText(QStringLiteral("支持 PNG / JPEG / BMP / GIF / WebP"));
    addFormRow(form, QStringLiteral("图片路径"),
               makeImageRow(path, QStringLiteral("imagePath"), QStringLiteral("选择图片")));
    Binding image;
    image.key = QStringLiteral("imagePath");
    image.editor = path;
    image.path = true;
    bind(image);

    auto *mode = new QComboBox(group);
    // The text shown is longer than the data behind it. The fallback below names the data, "缩放",
    // so the combo has to be matched by data and not by its visible text.
    mode->addItem(QStringLiteral("缩放（保持比例）"), QStringLiteral("缩放"));
    for (const QString &item :
         {QStringLiteral("拉伸"), QStringLiteral("居中"), QStringLiteral("平铺")})
        mode->addItem(item, item);
    addFormRow(form, QStringLiteral("缩放模式"),
               makeDefaultRow(mode, QStringLiteral("imageScaleMode")));
    Binding &scale = bindEditor(QStringLiteral("imageScaleMode"), Kind::Choice, mode);
    // Set before numberRow appends the next binding, which may move the list and leave `scale`
    // dangling.
    scale.fallback = QStringLiteral("缩放");

    numberRow(form, QStringLiteral("边框宽度"), QStringLiteral("pictureBorderWidth"), 0, 32, all);
    // A missing width stands for 1, although the row accepts 0, so a picture without the entry
    // differs from one whose width was set to 0.
    m_bindings.last().missingNumber = 1;
    textRow(form, QStringLiteral("边框颜色"), QStringLiteral("pictureBorderColor"), QString(), all,
            "colour");
    m_bindings.last().fallback = QStringLiteral("#505058");
    m_bindings.last().textFallbackIsOld = true;
    for (int i = first; i < m_bindings.size(); ++i)
        m_bindings[i].slotTypes = m_bindings[i].groupTypes = m_bindings[i].passTypes = picture;
}

void ZQWinPropertyPanel::connectBinding(int index)
{
    const Binding &binding = m_bindings.at(index);
    // Captures the index and looks the binding up again when the signal arrives, rather than
    // holding the local reference. Masks are therefore read as they are at that moment.
    const auto commit = [this, index] {
        const Binding &row = m_bindings.at(index);
        // writable() is asked first, so the type is looked up only after it agrees. The mask then
        // stops rows that do not belong to the target, and an empty mask stops every target.
        if (!writable() || !has(row.slotTypes, targetType()))
            return;
        commitBinding(row, m_target);
    };
    // Line edits commit on Enter or loss of focus, not on each key, and setting their text from
    // code does not emit this signal. The toggled and currentIndexChanged signals below do fire on
    // changes made by code, so loading values runs through the checks in `commit` too.
    if (auto *edit = qobject_cast<QLineEdit *>(binding.editor))
        connect(edit, &QLineEdit::editingFinished, this, commit);
    else if (auto *box = qobject_cast<QCheckBox *>(binding.editor))
        connect(box, &QCheckBox::toggled, this, commit);
    else if (auto *combo = qobject_cast<QComboBox *>(binding.editor))
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, commit);
}
