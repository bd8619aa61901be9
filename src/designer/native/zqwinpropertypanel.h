#pragma once

// The native Win32 designer's property panel: one long form of the selected item's rows (the
// common rows, then the group of its kind), loaded from the item's property bag and written
// back through the canvas's undo steps, one "修改属性" per changed row.
//
// Most rows write their property when the user finishes the edit; syncToTarget writes what is
// still being typed (the main window calls it before saving and building). A row is written
// only when its editor differs from what the panel last loaded into it, so untouched rows never
// turn a fall-back the panel shows into a stored value. While the panel fills its own editors
// or commits, it is blocked: the editors' change signals and the refresh hooks do nothing.

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class ZQWinComponentWidget;
class ZQWinDesignCanvas;

// Reads a decimal integer, trimmed, clamped to minimum..maximum (the minimum winning in an
// empty range). An empty text is accepted as 0 (not clamped); other text is refused (*ok false,
// result 0).
int parseClampedInt(const QString &text, int minimum, int maximum, bool *ok);

// Commits four geometry editors to the item as one undo step (sizes 10..100000, positions
// -100000..100000; a window keeps its position). A text that is no number cancels it all.
void applyGeometryEditors(ZQWinDesignCanvas *canvas, ZQWinComponentWidget *item, QLineEdit *x,
                          QLineEdit *y, QLineEdit *width, QLineEdit *height);

class ZQWinPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    // Asks for a colour: the parent of the chooser and the colour shown first; an invalid
    // colour means cancelled.
    using ColorChooser = std::function<QColor(QWidget *, const QColor &)>;

    // When the form's rows are made: with the panel, or when a target, the editor page or the
    // event menu is first asked for (a panel waiting hidden in a window then costs its few
    // hundred widgets only once it is used).
    enum class Rows { Now, OnFirstUse };
    explicit ZQWinPropertyPanel(ZQWinDesignCanvas *canvas, QWidget *parent = nullptr,
                                Rows rows = Rows::Now);
    ~ZQWinPropertyPanel() override;

    ZQWinDesignCanvas *canvas() const { return m_canvas; }
    ZQWinComponentWidget *target() const { return m_target; }

    // Makes the item the panel's target, follows its property changes and loads its rows;
    // null is clearTarget.
    void setTarget(ZQWinComponentWidget *component);
    // Drops the target and shows the empty page.
    void clearTarget();
    // Writes the values pending in the editors into the target, one undo step per changed row.
    void syncToTarget();

    // The colour rows' chooser (zqwinChooseColor unless replaced, as tests do).
    void setColorChooser(ColorChooser chooser);
    // Runs the table's item dialog (QDialog::exec unless replaced, as tests do).
    std::function<int(QDialog &)> runDialog;

    // The empty page's label and the editor page.
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QScrollArea *editorPage() const
    {
        ensureRows();
        return m_scroll;
    }
    QMenu *eventMenu() const
    {
        ensureRows();
        return m_eventMenu;
    }

signals:
    void zqwinEditEventRequested(ZQWinComponentWidget *component, const QString &eventDisplayName);

private:
    enum class Kind { Text, Number, Switch, Choice };
    // A row written by one of the four plain kinds of edit.
    struct Binding
    {
        QString name; // the key, unless two rows share it
        QString key;
        Kind kind = Kind::Text;
        QWidget *editor = nullptr;
        unsigned slotTypes = 0; // the types whose edits it writes
        unsigned groupTypes = 0; // loaded only for these types; 0: every type
        unsigned passTypes = 0; // written by syncToTarget for these types
        int minimum = 0;
        int maximum = 0;
        int missingNumber = 0; // a number shown and compared when the property is missing
        unsigned trueWhenMissing = 0; // types for which a missing switch counts as on
        QString fallback; // an empty choice or text counts as this
        QString labelFallback; // the same for a label, when it differs
        bool fallbackShownOnly = false; // an empty choice shows the fall-back, edits see ""
        bool textFallbackIsOld = false; // an empty text compares as its fall-back
        bool path = false; // stored with "/" separators, shown in the native form
    };

    // Building the form. A row container: the editor stretched, the buttons added after it.
    QWidget *rowAround(QWidget *editor, int spacing);
    QWidget *makeColorRow(QLineEdit *edit, const QString &key);
    QWidget *makeEditRow(QLineEdit *edit, const QString &key, bool withDefault);
    QWidget *makeDefaultRow(QWidget *editor, const QString &key);
    QWidget *makeImageRow(QLineEdit *edit, const QString &key, const QString &title);
    // The editor, a "…" button running `pick`, and a "默认" button restoring the key.
    QWidget *pickerRow(QLineEdit *edit, const QString &key, int spacing, const QString &pickTip,
                       const QString &defaultTip, const std::function<void()> &pick);
    // Every row of every form goes through these, so that the rows of other types can be taken
    // out of their form and put back in place (a hidden row would still take its spacing).
    void addFormRow(QFormLayout *form, const QString &label, QWidget *field, unsigned types = ~0u);
    void addFormRow(QFormLayout *form, QWidget *spanning, unsigned types);
    int bind(const Binding &binding);
    // A row of one key and kind; the caller sets the rest of it.
    Binding &bindEditor(const QString &key, Kind kind, QWidget *editor);
    QLineEdit *textRow(QFormLayout *form, const QString &label, const QString &key,
                       const QString &placeholder, unsigned shownFor, const char *row);
    QLineEdit *numberRow(QFormLayout *form, const QString &label, const QString &key, int minimum,
                         int maximum, unsigned shownFor);
    QCheckBox *switchRow(QFormLayout *form, const QString &label, const QString &key,
                         unsigned shownFor);
    QComboBox *choiceRow(QFormLayout *form, const QString &label, const QString &key,
                         const QStringList &items, unsigned shownFor);
    void ensureRows() const;
    void buildRows();
    void buildCommonRows(QFormLayout *form);
    void buildEventGroup(QFormLayout *form);
    QGroupBox *addGroup(QFormLayout *form, const QString &title, unsigned types,
                        bool expanding = true);
    void buildButtonGroup(QFormLayout *form);
    void buildCheckGroup(QFormLayout *form);
    void buildComboGroup(QFormLayout *form);
    void buildGroupBoxGroup(QFormLayout *form);
    void buildTableGroup(QFormLayout *form);
    void buildTextBoxGroup(QFormLayout *form);
    void buildLabelGroup(QFormLayout *form);
    void buildPictureGroup(QFormLayout *form);
    void connectBinding(int index);

    // Loading.
    void applyTypeVisibility();
    void refreshFromTarget();
    void loadBinding(const Binding &binding, ZQWinComponentWidget *comp);
    static QString editorState(QWidget *editor);
    void rememberEditors();
    bool edited(QWidget *editor) const;
    bool writable() const;
    int targetType() const;

    // Writing.
    void commitBinding(const Binding &binding, ZQWinComponentWidget *comp);
    QString choiceFallback(const Binding &binding, int type) const;
    void restoreDefault(const QString &key);
    void restoreComboDefault(const QString &key, QComboBox *combo);
    void applyLineText(const QString &key, QLineEdit *edit, const QString &oldText,
                       ZQWinComponentWidget *comp);
    void applyLineInt(const QString &key, QLineEdit *edit, int oldValue, int minimum, int maximum,
                      ZQWinComponentWidget *comp);
    void applyMaxLength(ZQWinComponentWidget *comp);
    void applyTabOrder(ZQWinComponentWidget *comp);
    void applyCheck(ZQWinComponentWidget *comp, const QString &key, QAbstractButton *box,
                    bool defaultValue);
    void applyName(ZQWinComponentWidget *comp);
    void applyFontName(ZQWinComponentWidget *comp);
    bool commitGeometry(ZQWinComponentWidget *comp);
    // Writes the item's rounded position and size into the four geometry editors.
    void showGeometry(ZQWinComponentWidget *comp);
    void pickColor(QLineEdit *edit, const QString &key);
    void pickImage(QLineEdit *edit, const QString &title);
    void zeroPosition(bool xAxis);

    // The slots that do more than one plain kind of edit.
    void onGeomLineFinished();
    void onIdEditingFinished();
    void onNameEditingFinished();
    void onFontNameChanged();
    void onScrollBarsChanged(int index);
    void onMaxLengthLineFinished();
    void onTabOrderFinished();
    void onTableOptionToggled(bool checked);
    void onEditTableDataClicked();

    QPointer<ZQWinDesignCanvas> m_canvas;
    QPointer<ZQWinComponentWidget> m_target;
    QMetaObject::Connection m_targetConnection;
    bool m_blocked = false;
    ColorChooser m_colorChooser;

    QVector<Binding> m_bindings;
    QHash<QString, int> m_bindingByName;
    // What refreshFromTarget last put into each editor (editorState).
    QHash<QWidget *, QString> m_loaded;
    // The rows of every form in order: the label (null for a group box), the field, the types
    // showing it, and whether it is in its form now.
    struct FormRow
    {
        QFormLayout *form = nullptr;
        QWidget *label = nullptr;
        QWidget *field = nullptr;
        unsigned types = 0;
        bool present = true;
    };
    QVector<FormRow> m_rows;

    QLabel *m_emptyLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr;
    bool m_rowsBuilt = false;
    QLabel *m_typeLabel = nullptr;
    QLineEdit *m_idEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QGroupBox *m_eventGroup = nullptr;
    QToolButton *m_eventButton = nullptr;
    QMenu *m_eventMenu = nullptr;
    QLineEdit *m_xEdit = nullptr;
    QLineEdit *m_yEdit = nullptr;
    QLineEdit *m_widthEdit = nullptr;
    QLineEdit *m_heightEdit = nullptr;
    QComboBox *m_fontCombo = nullptr;
    QLineEdit *m_maxLengthEdit = nullptr;
    QComboBox *m_scrollBarsCombo = nullptr;
    QLineEdit *m_tabOrderEdit = nullptr;
    QPushButton *m_tableDataButton = nullptr;
    QVector<QCheckBox *> m_tableOptions;
};
