// The property panel's loading from its target and its writing back: the type visibility, the
// refresh, the restore-default actions, the apply helpers shared by the edit slots and the
// commit pass, and the slots that do more than one plain edit.

#include "zqwinpropertypanel.h"

#include "applog.h"
#include "componentname.h"
#include "listviewdata.h"
#include "listviewitemsdialog.h"
#include "prompts.h"
#include "zqwincommands.h"
#include "zqwincomponentwidget.h"
#include "zqwindefaults.h"
#include "zqwindesigncanvas.h"
#include "zqwinpaneltypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>

using namespace ZQWinPanelTypes;

namespace {

const QString keyWidth = QStringLiteral("width");
const QString keyHeight = QStringLiteral("height");
const QString keyVerticalAlign = QStringLiteral("verticalAlign");

void trace(const char *line)
{
    ZQ::appendSaveTrace(QByteArray(line));
}

// A value the combo doesn't offer selects the first entry. When refreshFromTarget does this,
// rememberEditors then records that entry as loaded, so the mismatch alone doesn't count as an
// edit.
void selectByData(QComboBox *combo, const QString &value)
{
    const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// What an empty "verticalAlign" stands for: centred on a label, top on other kinds.
QString verticalFallback(int type)
{
    return type == int(ZQWinControlType::Label) ? QStringLiteral("居中") : QStringLiteral("上");
}

// Parses one geometry editor; false for a text that is no decimal integer (or empty).
bool parseGeometry(QLineEdit *edit, int minimum, int maximum, int *value)
{
    // The empty text has to be refused here, because parseClampedInt accepts it as 0.
    const QString text = edit ? edit->text().trimmed() : QString();
    if (text.isEmpty())
        return false;
    bool ok = false;
    *value = parseClampedInt(text, minimum, maximum, &ok);
    return ok;
}

} // namespace

// An empty text succeeds with 0, even when 0 lies below the minimum. A whole number out of range
// is clamped: with a maximum of 100000, "200000" gives 100000. Text such as "12.5", or a number
// too large for an int, fails and gives 0, so callers have to look at ok before using the result.
int parseClampedInt(const QString &text, int minimum, int maximum, bool *ok)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (ok)
            *ok = true;
        return 0;
    }
    bool parsed = false;
    const int value = trimmed.toInt(&parsed, 10);
    if (ok)
        *ok = parsed;
    if (!parsed)
        return 0;
    return std::max(minimum, std::min(value, maximum));
}

// Applies the four editors together or not at all: each needed text is parsed before the item is
// touched, so one bad text leaves the item as it was. Sizes below 10 are raised to 10. A window's
// position is neither read nor changed.
void applyGeometryEditors(ZQWinDesignCanvas *canvas, ZQWinComponentWidget *item, QLineEdit *x,
                          QLineEdit *y, QLineEdit *width, QLineEdit *height)
{
    if (!canvas || !item || !canvas->undoStack())
        return;
    const QPointF oldPos = item->pos();
    const QSizeF oldSize = item->size();
    int w = 0, h = 0;
    if (!parseGeometry(width, 10, 100000, &w) || !parseGeometry(height, 10, 100000, &h))
        return;
    int px = 0, py = 0;
    const bool window = item->isWindow();
    if (!window
        && (!parseGeometry(x, -100000, 100000, &px) || !parseGeometry(y, -100000, 100000, &py)))
        return;
    if (!window)
        item->setPos(px, py);
    item->resize(w, h);
    // The two properties follow the size because the saved file takes its width and height from
    // them when both are at least 1.
    item->setProperty(keyWidth, w);
    item->setProperty(keyHeight, h);
    item->clampToBounds();
    // Read back after clampToBounds, so the undo step holds the geometry the item really ended
    // with, not the typed one.
    const QPointF newPos = item->pos();
    const QSizeF newSize = item->size();
    // The item already has its new geometry at this point. QUndoStack::push runs the command's
    // redo at once, so redo has to accept an item that is already there.
    if (newPos != oldPos || newSize != oldSize)
        canvas->undoStack()->push(
            new ZQWinGeometryCommand(canvas, item, oldPos, oldSize, newPos, newSize));
    canvas->setModified(true);
}

// Target and loading.

bool ZQWinPropertyPanel::writable() const
{
    // m_blocked is set while the panel itself fills editors or runs a pass. The edit slots ask
    // here first, so signals from those changes are not written back as user edits.
    return !m_blocked && m_target && m_canvas;
}

int ZQWinPropertyPanel::targetType() const
{
    // Without a target the type is -1, which matches no control kind.
    return m_target ? int(m_target->controlType()) : -1;
}

void ZQWinPropertyPanel::setTarget(ZQWinComponentWidget *component)
{
    // The old connection goes first, so a change to the previous item can no longer reload the
    // editors.
    if (m_targetConnection)
        disconnect(m_targetConnection);
    m_target = component;
    if (!m_target) {
        clearTarget();
        return;
    }
    ensureRows();
    m_targetConnection
        = connect(m_target.data(), &ZQWinComponentWidget::propertyChanged, this, [this] {
              // Reloads the editors when the item changes from elsewhere. While m_blocked is set
              // this must not happen: in the middle of syncToTarget a reload would overwrite texts
              // that the pass has not written yet.
              if (!m_blocked)
                  refreshFromTarget();
          });
    m_emptyLabel->hide();
    m_scroll->show();
    // The rows are arranged for the new kind before the values are loaded into them.
    applyTypeVisibility();
    refreshFromTarget();
}

void ZQWinPropertyPanel::clearTarget()
{
    if (m_targetConnection)
        disconnect(m_targetConnection);
    m_target = nullptr;
    m_emptyLabel->show();
    m_scroll->hide();
}

// Walks the rows in order and counts, for each form, the rows now in it; that count is where the
// next row belongs. With A and C present and B returning between them, A is at 0, B goes in at 1
// and C is then met at 2. m_rows must therefore list a form's rows in their display order.
void ZQWinPropertyPanel::applyTypeVisibility()
{
    if (!m_target)
        return;
    const int type = targetType();
    // Rows of other types leave their form (and are hidden), rows of this type come back at
    // their place: a QFormLayout keeps the spacing of a hidden row.
    QHash<QFormLayout *, int> position;
    for (FormRow &row : m_rows) {
        // The first row of a form creates its counter at 0.
        int &at = position[row.form];
        const bool shown = has(row.types, type);
        if (shown && !row.present) {
            if (row.label)
                row.form->insertRow(at, row.label, row.field);
            else
                row.form->insertRow(at, row.field);
            row.present = true;
        } else if (!shown && row.present) {
            // takeRow removes the row without deleting its widgets. The two layout items now
            // belong to this code and are deleted; the label and field live on so that the row can
            // be inserted again.
            const QFormLayout::TakeRowResult taken = row.form->takeRow(at);
            delete taken.labelItem;
            delete taken.fieldItem;
            row.present = false;
        }
        // Visibility is set as well because a widget taken out of its layout keeps its parent and
        // would otherwise stay on screen.
        if (row.label)
            row.label->setVisible(shown);
        row.field->setVisible(shown);
        if (shown)
            ++at;
    }
    // A window's position can't be typed in, in line with applyGeometryEditors and zeroPosition,
    // which leave it alone.
    const bool window = type == int(ZQWinControlType::Window);
    m_xEdit->setEnabled(!window);
    m_yEdit->setEnabled(!window);
}

// Gives a text to compare an editor with its loaded state. An editable combo is compared by its
// text, since typed text need not match an entry; other combos go by index. A widget of another
// class gives an empty text and so looks unchanged once recorded.
QString ZQWinPropertyPanel::editorState(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    if (auto *box = qobject_cast<QAbstractButton *>(editor))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex());
    return QString();
}

// Takes the present content of the editors as the state that edited compares with. Call it after
// the editors are filled: text typed before the call no longer counts as an edit.
void ZQWinPropertyPanel::rememberEditors()
{
    for (const Binding &binding : qAsConst(m_bindings))
        m_loaded.insert(binding.editor, editorState(binding.editor));
    // These editors have a load and commit of their own and are not reached through m_bindings
    // here.
    for (QWidget *editor : std::initializer_list<QWidget *> {
             m_idEdit, m_nameEdit, m_xEdit, m_yEdit, m_widthEdit, m_heightEdit, m_fontCombo,
             m_maxLengthEdit, m_scrollBarsCombo, m_tabOrderEdit})
        m_loaded.insert(editor, editorState(editor));
}

// An editor with no recorded state counts as edited, so its content is compared with the target
// instead of being skipped.
bool ZQWinPropertyPanel::edited(QWidget *editor) const
{
    return !m_loaded.contains(editor) || m_loaded.value(editor) != editorState(editor);
}

// A label may have a fallback of its own; if the binding gives none, the general one holds for
// labels too.
QString ZQWinPropertyPanel::choiceFallback(const Binding &binding, int type) const
{
    if (!binding.labelFallback.isEmpty() && type == int(ZQWinControlType::Label))
        return binding.labelFallback;
    return binding.fallback;
}

// Shows one property in its editor, with the binding's fallback for a missing value; the fallback
// is displayed but not stored. The casts are unchecked, so a binding's kind must fit the class of
// its editor.
void ZQWinPropertyPanel::loadBinding(const Binding &binding, ZQWinComponentWidget *comp)
{
    const QVariant value = comp->getProperty(binding.key);
    const int type = int(comp->controlType());
    switch (binding.kind) {
    case Kind::Text: {
        QString text = value.toString();
        if (text.isEmpty())
            text = binding.fallback;
        // Paths are shown with the platform's separators; commitBinding turns them back into
        // forward slashes before it compares and stores.
        if (binding.path)
            text = QDir::toNativeSeparators(text);
        static_cast<QLineEdit *>(binding.editor)->setText(text);
        break;
    }
    case Kind::Number: {
        int number = value.isValid() ? value.toInt() : binding.missingNumber;
        // A row header width below 20 is shown as 40: a stored 5 appears as 40, a stored 20 as 20.
        if (binding.key == QLatin1String("rowHeaderWidth") && number < 20)
            number = 40;
        static_cast<QLineEdit *>(binding.editor)->setText(QString::number(number));
        break;
    }
    case Kind::Switch:
        // A missing switch shows as checked for the kinds in trueWhenMissing. commitBinding passes
        // applyCheck the same default, so display and comparison agree.
        static_cast<QCheckBox *>(binding.editor)
            ->setChecked(value.isValid() ? value.toBool() : has(binding.trueWhenMissing, type));
        break;
    case Kind::Choice: {
        QString text = value.toString();
        if (text.isEmpty())
            text = choiceFallback(binding, type);
        selectByData(static_cast<QComboBox *>(binding.editor), text);
        break;
    }
    }
}

// Loads the editors from the target with m_blocked set, then records their state. It ends with
// m_blocked false whatever it was before, so a caller that set the flag must have finished its own
// writing before calling this.
void ZQWinPropertyPanel::refreshFromTarget()
{
    if (!m_target || !m_canvas)
        return;
    ZQWinComponentWidget *comp = m_target;
    const int type = targetType();
    m_blocked = true;
    m_typeLabel->setText(ZQWinComponentWidget::typeDisplayName(comp->controlType()));
    m_idEdit->setText(comp->id());
    m_nameEdit->setText(comp->originalName());
    showGeometry(comp);
    for (const Binding &binding : qAsConst(m_bindings)) {
        // A groupTypes of 0 loads the binding for each kind of control. Editors skipped here keep
        // their old content, but rememberEditors records it, so it isn't taken for an edit.
        if (binding.groupTypes == 0 || has(binding.groupTypes, type))
            loadBinding(binding, comp);
    }

    const QString font = comp->getProperty(QStringLiteral("fontName")).toString();
    const int fontIndex = m_fontCombo->findText(font, Qt::MatchExactly);
    // A font that is not in the list gives -1, and its name is then put in as free text.
    m_fontCombo->setCurrentIndex(fontIndex);
    if (fontIndex < 0)
        m_fontCombo->setEditText(font);
    // A family name longer than the box shows from its start ("Microsoft Ya…", not "oft YaHei").
    m_fontCombo->lineEdit()->setCursorPosition(0);

    // A limit of 0 or less shows as an empty editor; applyMaxLength reads empty as 0 again.
    const int maxLength = comp->getProperty(QStringLiteral("maxLength")).toInt();
    m_maxLengthEdit->setText(maxLength > 0 ? QString::number(maxLength) : QString());

    QString bars = comp->getProperty(QStringLiteral("scrollBars")).toString().trimmed();
    if (bars.isEmpty())
        bars = m_scrollBarsCombo->itemData(0).toString();
    // The stored text is looked up among the entries' data first and then among their visible
    // texts; if neither has it, the first entry is shown.
    int barsIndex = m_scrollBarsCombo->findData(bars, Qt::UserRole, Qt::MatchExactly);
    if (barsIndex < 0)
        barsIndex = m_scrollBarsCombo->findText(bars, Qt::MatchExactly);
    m_scrollBarsCombo->setCurrentIndex(std::max(barsIndex, 0));

    // A missing or negative order shows as empty, which applyTabOrder reads back as -1.
    if (type == int(ZQWinControlType::Button)) {
        const QVariant order = comp->getProperty(QStringLiteral("tabOrder"));
        m_tabOrderEdit->setText(
            order.isValid() && order.toInt() >= 0 ? QString::number(order.toInt()) : QString());
    }
    // Comes after the last editor is filled and before m_blocked is cleared, so the loaded values
    // are the state that later edits are measured against.
    rememberEditors();
    m_blocked = false;
}

// Restoring defaults.

void ZQWinPropertyPanel::restoreDefault(const QString &key)
{
    if (!m_target || !m_canvas)
        return;
    ZQWinComponentWidget *comp = m_target;
    const QVariant value = zqwinDefaultPropertyValue(targetType(), key);
    if (!value.isValid())
        return;
    const QVariant current = comp->getProperty(key);
    if (current == value)
        return;
    // Keeps propertyChanged from reloading the editors between the push and the resize below;
    // refreshFromTarget then loads them once from the finished item.
    m_blocked = true;
    m_canvas->pushPropertyCommand(comp, key, current, value);
    // After the property changes, the item itself is resized to match, with the same lower limit
    // of 10 as the geometry editors: a missing width reads as 0 and gives 10.
    if (key == keyWidth || key == keyHeight) {
        const int w = std::max(10, comp->getProperty(keyWidth).toInt());
        const int h = std::max(10, comp->getProperty(keyHeight).toInt());
        comp->resize(w, h);
        comp->clampToBounds();
    }
    refreshFromTarget();
    m_blocked = false;
}

// Like restoreDefault, but the default has to be one of the combo's entries, found by data or else
// by visible text. What gets written is the entry's data, so a default given as a visible text is
// stored in its data form.
void ZQWinPropertyPanel::restoreComboDefault(const QString &key, QComboBox *combo)
{
    if (!m_target || !m_canvas || !combo)
        return;
    const QVariant value = zqwinDefaultPropertyValue(targetType(), key);
    if (!value.isValid())
        return;
    int index = combo->findData(value.toString(), Qt::UserRole, Qt::MatchExactly);
    if (index < 0)
        index = combo->findText(value.toString(), Qt::MatchExactly);
    if (index < 0)
        return;
    const QString next = combo->itemData(index).toString();
    QString current = m_target->getProperty(key).toString();
    // An empty alignment is replaced by what it stands for, so restoring a default that is already
    // in effect adds no undo step.
    if (key == keyVerticalAlign && current.isEmpty())
        current = verticalFallback(targetType());
    if (current == next)
        return;
    m_blocked = true;
    m_canvas->pushPropertyCommand(m_target, key, current, next);
    refreshFromTarget();
    m_blocked = false;
}

// The apply helpers.

void ZQWinPropertyPanel::applyLineText(const QString &key, QLineEdit *edit, const QString &oldText,
                                       ZQWinComponentWidget *comp)
{
    // Without an item given, the edit goes to the current target; syncToTarget passes its item
    // explicitly.
    if (!comp)
        comp = m_target;
    if (!m_canvas || !comp || !edit)
        return;
    const QString text = edit->text();
    if (text != oldText)
        m_canvas->pushPropertyCommand(comp, key, oldText, text);
}

// Writes a number when it parses and differs from oldValue; a text that is no integer changes
// nothing and stays in the editor.
void ZQWinPropertyPanel::applyLineInt(const QString &key, QLineEdit *edit, int oldValue,
                                      int minimum, int maximum, ZQWinComponentWidget *comp)
{
    if (!comp)
        comp = m_target;
    if (!m_canvas || !comp || !edit)
        return;
    // An emptied font size or corner radius means no change. For other keys an empty text parses
    // as 0 and is written as 0, whatever the minimum.
    if ((key == QLatin1String("fontSize") || key == QLatin1String("cornerRadius"))
        && edit->text().trimmed().isEmpty())
        return;
    bool ok = false;
    const int value = parseClampedInt(edit->text(), minimum, maximum, &ok);
    if (ok && value != oldValue)
        m_canvas->pushPropertyCommand(comp, key, oldValue, value);
}

// Applies to the two text kinds. Clearing the editor stores 0, and 40000 is stored as 32767.
void ZQWinPropertyPanel::applyMaxLength(ZQWinComponentWidget *comp)
{
    if (!comp)
        comp = m_target;
    if (!m_canvas || !comp || !m_maxLengthEdit)
        return;
    const int type = int(comp->controlType());
    if (type != int(ZQWinControlType::TextBox) && type != int(ZQWinControlType::TextArea))
        return;
    bool ok = false;
    const int value = parseClampedInt(m_maxLengthEdit->text(), 0, 32767, &ok);
    const int old = comp->getProperty(QStringLiteral("maxLength")).toInt();
    if (ok && value != old)
        m_canvas->pushPropertyCommand(comp, QStringLiteral("maxLength"), old, value);
}

// An order of -1 stands for none. An empty text gives -1, "-5" gives 0, "20000" gives 10000, and a
// text that is no integer leaves the stored order alone.
void ZQWinPropertyPanel::applyTabOrder(ZQWinComponentWidget *comp)
{
    if (!comp)
        comp = m_target;
    if (!m_canvas || !comp || !m_tabOrderEdit || comp->controlType() != ZQWinControlType::Button)
        return;
    const QVariant stored = comp->getProperty(QStringLiteral("tabOrder"));
    const int old = stored.isValid() ? stored.toInt() : -1;
    const QString text = m_tabOrderEdit->text().trimmed();
    int value = -1;
    if (!text.isEmpty()) {
        bool ok = false;
        value = parseClampedInt(text, 0, 10000, &ok);
        if (!ok)
            return;
    }
    if (value != old)
        m_canvas->pushPropertyCommand(comp, QStringLiteral("tabOrder"), old, value);
}

// A missing property is compared as defaultValue, so a box still showing its default writes
// nothing. When the box does differ, that default is also the old value given to the undo step.
void ZQWinPropertyPanel::applyCheck(ZQWinComponentWidget *comp, const QString &key,
                                    QAbstractButton *box, bool defaultValue)
{
    if (!m_canvas || !comp || !box)
        return;
    const QVariant stored = comp->getProperty(key);
    const bool current = stored.isValid() ? stored.toBool() : defaultValue;
    if (box->isChecked() != current)
        m_canvas->pushPropertyCommand(comp, key, current, box->isChecked());
}

// Writes one bound editor back if the user changed it. Each kind compares with the old value in
// the form the editor showed or the bag holds, so that putting the same value back adds no undo
// step.
void ZQWinPropertyPanel::commitBinding(const Binding &binding, ZQWinComponentWidget *comp)
{
    // Without this test a fallback shown for a missing property could be written into the design
    // by a mere pass over the rows.
    if (!edited(binding.editor))
        return;
    const QVariant value = comp->getProperty(binding.key);
    const int type = int(comp->controlType());
    switch (binding.kind) {
    case Kind::Text: {
        auto *edit = static_cast<QLineEdit *>(binding.editor);
        QString old = value.toString();
        // With textFallbackIsOld the fallback counts as the stored text, so undo gets it as the
        // old value; otherwise the old value is the empty text.
        if (binding.textFallbackIsOld && old.isEmpty())
            old = binding.fallback;
        if (binding.path) {
            // Compared and stored with forward slashes: on Windows C:\a\b.png is stored as
            // C:/a/b.png.
            const QString stored = QDir::fromNativeSeparators(edit->text());
            if (stored != old)
                m_canvas->pushPropertyCommand(comp, binding.key, old, stored);
        } else {
            applyLineText(binding.key, edit, old, comp);
        }
        break;
    }
    case Kind::Number:
        applyLineInt(binding.key, static_cast<QLineEdit *>(binding.editor),
                     value.isValid() ? value.toInt() : binding.missingNumber, binding.minimum,
                     binding.maximum, comp);
        break;
    case Kind::Switch:
        applyCheck(comp, binding.key, static_cast<QCheckBox *>(binding.editor),
                   has(binding.trueWhenMissing, type));
        break;
    case Kind::Choice: {
        auto *combo = static_cast<QComboBox *>(binding.editor);
        QString old = value.toString();
        // With fallbackShownOnly the fallback was mere display: the old value stays empty, and
        // choosing the fallback's entry after another one can still store it.
        if (old.isEmpty() && !binding.fallbackShownOnly)
            old = choiceFallback(binding, type);
        const QString next = combo->currentData(Qt::UserRole).toString();
        if (next != old)
            m_canvas->pushPropertyCommand(comp, binding.key, old, next);
        break;
    }
    }
}

// Renames the item if the trimmed name is valid and no other item on the canvas uses it as its id
// or its name. A refused name is replaced by the old one with a warning; an unchanged name ends
// quietly before these checks.
void ZQWinPropertyPanel::applyName(ZQWinComponentWidget *comp)
{
    if (!m_canvas || !comp || !m_nameEdit || !edited(m_nameEdit))
        return;
    const QString name = m_nameEdit->text().trimmed();
    if (name == comp->originalName())
        return;
    // The old name is put back and recorded before the box opens, so a further commit arriving
    // while the box is up finds nothing edited and doesn't warn a second time.
    const auto refuse = [this, comp](const QString &title, const QString &text) {
        m_nameEdit->setText(comp->originalName());
        m_loaded.insert(m_nameEdit, m_nameEdit->text());
        ZQ::MessageBoxRequest request;
        request.icon = QMessageBox::Warning;
        request.title = title;
        request.text = text;
        ZQ::prompts().messageBox(this, request);
    };
    if (!ZQDesigner::isValidComponentName(name)) {
        refuse(
            QStringLiteral("名称错误"),
            QStringLiteral("组件名称 \"%1\" 不是有效的名称：须以字母、下划线或汉字开头，只含字母、"
                           "数字、下划线和汉字，且不能是关键字。")
                .arg(name));
        return;
    }
    // Ids are compared as well as names, so one item's name can't equal another item's id.
    for (ZQWinComponentWidget *other : m_canvas->components()) {
        if (other != comp && (other->id() == name || other->originalName() == name)) {
            refuse(QStringLiteral("名称冲突"),
                   QStringLiteral("组件名称 \"%1\" 已存在，请使用其他名称！").arg(name));
            return;
        }
    }
    m_canvas->pushPropertyCommand(comp, ZQWinDesignCanvas::nameKey, comp->originalName(), name);
}

// Any text is accepted as a font, including a family that is not in the list.
void ZQWinPropertyPanel::applyFontName(ZQWinComponentWidget *comp)
{
    if (!m_canvas || !comp || !edited(m_fontCombo))
        return;
    const QString font = m_fontCombo->currentText().trimmed();
    const QString old = comp->getProperty(QStringLiteral("fontName")).toString();
    if (font != old)
        m_canvas->pushPropertyCommand(comp, QStringLiteral("fontName"), old, font);
}

// The commit pass.

void ZQWinPropertyPanel::syncToTarget()
{
    trace("zqwin_panel: sync enter");
    if (!m_canvas) {
        trace("zqwin_panel: sync skip (no canvas)");
        return;
    }
    // Only the target's own values are in the editors: a single selection that is not the
    // target would receive another control's texts and colours. A target the canvas has
    // already taken out (its deletion is deferred) is gone as well.
    if (!m_target || !m_canvas->components().contains(m_target)) {
        trace("zqwin_panel: sync skip (no target and no single selection)");
        return;
    }
    ZQWinComponentWidget *comp = m_target;
    const int type = int(comp->controlType());
    m_blocked = true;
    // One changed geometry editor brings in all four, since position and size are applied together
    // as one undo step.
    if (edited(m_xEdit) || edited(m_yEdit) || edited(m_widthEdit) || edited(m_heightEdit))
        applyGeometryEditors(m_canvas, comp, m_xEdit, m_yEdit, m_widthEdit, m_heightEdit);

    // The rows in the order of the pass; "@" marks the rows with a commit of their own.
    static const char *const order[] = {"text",
                                        "@id",
                                        "@name",
                                        "backColor",
                                        "foreColor",
                                        "titleBarColor",
                                        "cornerRadius",
                                        "fontSize",
                                        "placeholder",
                                        "borderColor",
                                        "borderWidth",
                                        "borderRadius",
                                        "padding",
                                        "@fontName",
                                        "@maxLength",
                                        "@tabOrder",
                                        "fontBold",
                                        "fontItalic",
                                        "buttonType",
                                        "isDefault",
                                        "note",
                                        "dropDownMenu",
                                        "icon",
                                        "passwordChar",
                                        "cueBanner",
                                        "tooltip",
                                        "checked",
                                        "checkAlign",
                                        "threeState",
                                        "checkState",
                                        "groupName",
                                        "editable",
                                        "items",
                                        "selectedIndex",
                                        "groupBox.borderColor",
                                        "imagePath",
                                        "imageScaleMode",
                                        "pictureBorderWidth",
                                        "pictureBorderColor",
                                        "headerVisible",
                                        "gridLines",
                                        "fullRowSelect",
                                        "multiSelect",
                                        "checkBoxes",
                                        "rowHeaderVisible",
                                        "rowHeaderWidth",
                                        "rowHeaderTitle",
                                        "headerBackColor",
                                        "headerForeColor",
                                        "gradientPreset",
                                        "backColor2",
                                        "backImage",
                                        "gradientDirection",
                                        "borderSides",
                                        "fontUnderline",
                                        "fontStrikeout",
                                        "textShadow",
                                        "textShadowColor",
                                        "textShadowOffsetX",
                                        "textShadowOffsetY",
                                        "textShadowBlur",
                                        "textStroke",
                                        "textStrokeColor",
                                        "textStrokeWidth",
                                        "textGlow",
                                        "textGlowColor",
                                        "textGlowSize",
                                        "text3D",
                                        "text3DDepth"};
    for (const char *entry : order) {
        const QLatin1String name(entry);
        if (name == QLatin1String("@id")) {
            // An empty or unchanged id is passed over, and a read-only editor is not read at all.
            const QString id = m_idEdit->text().trimmed();
            if (!m_idEdit->isReadOnly() && !id.isEmpty() && id != comp->id())
                m_canvas->pushPropertyCommand(comp, ZQWinDesignCanvas::idKey, comp->id(), id);
        } else if (name == QLatin1String("@name")) {
            applyName(comp);
        } else if (name == QLatin1String("@fontName")) {
            applyFontName(comp);
        } else if (name == QLatin1String("@maxLength")) {
            if (edited(m_maxLengthEdit))
                applyMaxLength(comp);
        } else if (name == QLatin1String("@tabOrder")) {
            if (edited(m_tabOrderEdit))
                applyTabOrder(comp);
        } else {
            // value gives 0 for a name that is not registered, which would commit the first
            // binding instead. Each name in the list without "@" therefore has to be a key of
            // m_bindingByName.
            const Binding &binding = m_bindings.at(m_bindingByName.value(name));
            // passTypes decides which kinds this pass writes; it is separate from groupTypes,
            // which decides what refreshFromTarget loads.
            if (has(binding.passTypes, type))
                commitBinding(binding, comp);
        }
    }

    // Replaces what was typed by the item's real geometry: a width typed as "5" now reads "10",
    // and a text that was refused gives way to the old number.
    showGeometry(comp);
    // What the editors hold is now what the target holds (or was refused): a second pass has
    // nothing to write.
    rememberEditors();
    m_blocked = false;
    trace("zqwin_panel: after setBlocked(false), skip refreshFromTarget before save");
}

// Geometry, colours, pictures.

void ZQWinPropertyPanel::showGeometry(ZQWinComponentWidget *comp)
{
    m_xEdit->setText(QString::number(qRound(comp->pos().x())));
    m_yEdit->setText(QString::number(qRound(comp->pos().y())));
    m_widthEdit->setText(QString::number(qRound(comp->size().width())));
    m_heightEdit->setText(QString::number(qRound(comp->size().height())));
}

// Parses the texts once just to learn whether they will be accepted, because applyGeometryEditors
// reports nothing. The limits must match the ones used there, or true could be returned for an
// edit that was not applied.
bool ZQWinPropertyPanel::commitGeometry(ZQWinComponentWidget *comp)
{
    int w = 0, h = 0, x = 0, y = 0;
    if (!parseGeometry(m_widthEdit, 10, 100000, &w) || !parseGeometry(m_heightEdit, 10, 100000, &h))
        return false;
    if (!comp->isWindow()
        && (!parseGeometry(m_xEdit, -100000, 100000, &x)
            || !parseGeometry(m_yEdit, -100000, 100000, &y)))
        return false;
    applyGeometryEditors(m_canvas, comp, m_xEdit, m_yEdit, m_widthEdit, m_heightEdit);
    return true;
}

void ZQWinPropertyPanel::onGeomLineFinished()
{
    if (!writable() || !m_canvas->undoStack())
        return;
    // Finishing a line without a change must not write: the editors show rounded numbers, and
    // applying them would move an item at 10.4 to 10.
    if (!edited(m_xEdit) && !edited(m_yEdit) && !edited(m_widthEdit) && !edited(m_heightEdit))
        return;
    ZQWinComponentWidget *comp = m_target;
    // A refused text stays in its editor, where the user can correct it.
    if (!commitGeometry(comp))
        return;
    if (!m_target)
        return;
    m_blocked = true;
    // Shows the values after clamping and records them, so finishing the line again writes
    // nothing.
    showGeometry(comp);
    rememberEditors();
    m_blocked = false;
}

// Sets one coordinate to 0 as an undo step. A position that rounds to 0, such as 0.4, counts as
// already there, and the other coordinate keeps its exact value, fraction included.
void ZQWinPropertyPanel::zeroPosition(bool xAxis)
{
    if (!m_target || !m_canvas || !m_canvas->undoStack() || m_target->isWindow())
        return;
    ZQWinComponentWidget *comp = m_target;
    const QPointF pos = comp->pos();
    if (qRound(xAxis ? pos.x() : pos.y()) == 0)
        return;
    const QPointF next = xAxis ? QPointF(0, pos.y()) : QPointF(pos.x(), 0);
    // The item isn't moved here: push runs the command's redo, which has to do it.
    m_canvas->undoStack()->push(
        new ZQWinGeometryCommand(m_canvas, comp, pos, comp->size(), next, comp->size()));
    m_blocked = true;
    (xAxis ? m_xEdit : m_yEdit)->setText(QStringLiteral("0"));
    // Just this editor's record is renewed, so pending edits in the others still count as edits.
    m_loaded.insert(xAxis ? m_xEdit : m_yEdit, QStringLiteral("0"));
    m_blocked = false;
    m_canvas->setModified(true);
}

// Lets the user choose a colour and stores it by name. The dialog starts from the editor's text,
// even one not yet committed, or from white if that is no colour.
void ZQWinPropertyPanel::pickColor(QLineEdit *edit, const QString &key)
{
    if (!m_target || !m_canvas || !edit)
        return;
    QColor initial(edit->text().trimmed());
    if (!initial.isValid())
        initial = Qt::white;
    const QColor chosen = m_colorChooser(window(), initial);
    // An invalid colour means the choice was cancelled. The target is tested again because it may
    // have gone while the dialog was open.
    if (!chosen.isValid() || !m_target)
        return;
    const QString name = chosen.name();
    const QString current = m_target->getProperty(key).toString();
    // QColor::name gives lower-case digits, so a stored "#FF0000" equals a chosen "#ff0000" and
    // adds no undo step.
    if (name.compare(current, Qt::CaseInsensitive) == 0)
        return;
    m_canvas->pushPropertyCommand(m_target, key, current, name);
    m_blocked = true;
    edit->setText(name);
    // Recorded as loaded, so the next syncToTarget doesn't take the chosen colour for a new edit.
    m_loaded.insert(edit, name);
    m_blocked = false;
}

void ZQWinPropertyPanel::pickImage(QLineEdit *edit, const QString &title)
{
    if (!m_target || !m_canvas)
        return;
    // The dialog opens in the folder of the design file, or in the current directory for a design
    // that has no file.
    QString folder = QDir::currentPath();
    if (!m_canvas->filePath().isEmpty())
        folder = QFileInfo(m_canvas->filePath()).absolutePath();
    const QString path = ZQ::prompts().getOpenFileName(
        this, title, folder,
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    // The new text makes the editor differ from its recorded state, which commitBinding needs in
    // order to write it. Picking the file already shown leaves it unchanged and writes nothing.
    edit->setText(QDir::toNativeSeparators(path));
    // The editor tells which property is meant: the one bound to "imagePath", and any other is
    // taken as "backImage".
    const int index = m_bindingByName.value(
        edit == m_bindings.at(m_bindingByName.value(QStringLiteral("imagePath"))).editor
            ? QStringLiteral("imagePath")
            : QStringLiteral("backImage"));
    if (writable())
        commitBinding(m_bindings.at(index), m_target);
}

// The slots with more than one plain edit.

void ZQWinPropertyPanel::onIdEditingFinished()
{
    if (m_idEdit->isReadOnly() || !writable())
        return;
    const QString id = m_idEdit->text().trimmed();
    if (!id.isEmpty() && id != m_target->id())
        m_canvas->pushPropertyCommand(m_target, ZQWinDesignCanvas::idKey, m_target->id(), id);
}

void ZQWinPropertyPanel::onNameEditingFinished()
{
    if (writable())
        applyName(m_target);
}

void ZQWinPropertyPanel::onFontNameChanged()
{
    if (writable())
        applyFontName(m_target);
}

// Runs for a text area when the index differs from the loaded one, so filling the combo from the
// target writes nothing.
void ZQWinPropertyPanel::onScrollBarsChanged(int index)
{
    if (!writable() || targetType() != int(ZQWinControlType::TextArea) || index < 0
        || !edited(m_scrollBarsCombo))
        return;
    QString old = m_target->getProperty(QStringLiteral("scrollBars")).toString();
    // An empty property counts as the first entry, just as refreshFromTarget shows it.
    if (old.isEmpty())
        old = m_scrollBarsCombo->itemData(0).toString();
    const QString next = m_scrollBarsCombo->itemData(index).toString();
    if (next == old)
        return;
    ZQWinComponentWidget *comp = m_target;
    m_canvas->pushPropertyCommand(comp, QStringLiteral("scrollBars"), old, next);
    if (comp)
        comp->update();
}

void ZQWinPropertyPanel::onMaxLengthLineFinished()
{
    if (writable() && edited(m_maxLengthEdit))
        applyMaxLength(m_target);
}

void ZQWinPropertyPanel::onTabOrderFinished()
{
    if (writable() && edited(m_tabOrderEdit))
        applyTabOrder(m_target);
}

// A table option runs the whole commit pass, so other edits still waiting in the panel are written
// along with it.
void ZQWinPropertyPanel::onTableOptionToggled(bool)
{
    if (writable() && targetType() == int(ZQWinControlType::TableView))
        syncToTarget();
}

// Edits the table's headers and rows in a dialog. Both are kept in the property bag as text:
// parsed for the dialog, turned back into JSON on acceptance, and written where the text differs.
void ZQWinPropertyPanel::onEditTableDataClicked()
{
    if (!writable() || targetType() != int(ZQWinControlType::TableView))
        return;
    ZQWinComponentWidget *comp = m_target;
    const QString oldHeaders = comp->getProperty(QStringLiteral("listViewHeaders")).toString();
    const QString oldItems = comp->getProperty(QStringLiteral("listViewItems")).toString();
    ListViewItemsDialog dialog(this);
    dialog.setHeaders(ZQDesigner::parseListViewHeaders(oldHeaders));
    dialog.setItems(ZQDesigner::parseListViewRows(oldItems));
    // The dialog runs modally, so target and canvas are tested again before anything is written to
    // them.
    if (runDialog(dialog) != QDialog::Accepted || !m_target || !m_canvas)
        return;
    const QString headers = ZQDesigner::listViewHeadersToJson(dialog.headers());
    const QString items = ZQDesigner::listViewRowsToJson(dialog.items());
    // Headers and rows are compared as text and pushed separately, so a change to the rows alone
    // leaves the headers' property untouched.
    if (headers != oldHeaders)
        m_canvas->pushPropertyCommand(comp, QStringLiteral("listViewHeaders"), oldHeaders, headers);
    if (items != oldItems)
        m_canvas->pushPropertyCommand(comp, QStringLiteral("listViewItems"), oldItems, items);
    comp->update();
    m_canvas->setModified(true);
}
