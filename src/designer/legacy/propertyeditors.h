/*
 * Gives each property row an editor widget behind one abstract base, so the panel can read, fill
 * and lock any row without knowing its concrete class. The base holds the row's definition, and
 * each subclass adds the Qt controls for one kind of value and the private slots that take input
 * from them. A change leaves through the shared emitValue, which adds the row's name, so a single
 * valueChanged signal serves all the kinds. The create function picks the class from the row's
 * type code.
 */
#pragma once

// The typed editors of the legacy property panel's rows: one widget per property, built from
// its schema row, showing a value and reporting every change as valueChanged(name, value).
// Construction emits nothing; setValue emits like a user's edit when what is shown really
// changes (the font editor's stays silent), so the panel connects after its first setValue.

#include "propertyschema.h"

#include <QColor>
#include <QFont>
#include <QWidget>

// Pointers need only these forward declarations. Code that works with the control returned by
// lineEdit() or comboBox() has to include that control's Qt header itself.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PropertyEditorWidget : public QWidget
{
    Q_OBJECT

public:
    // No parent can be passed, so whoever builds an editor, directly or through create, has to put
    // it under a parent widget or delete it.
    explicit PropertyEditorWidget(const PropertyDefinition &definition);

    // The reference points into the editor itself and is valid only while the editor lives.
    const PropertyDefinition &definition() const { return m_definition; }
    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant &value) = 0;
    virtual void setReadOnly(bool readOnly) = 0;

    // The editor for the row's type (the text editor for codes without one of their own).
    static PropertyEditorWidget *create(const PropertyDefinition &definition);

signals:
    // The name is the receiver's only argument for telling rows apart, and the type held in the
    // variant depends on the kind of editor that sent it.
    void valueChanged(QString propertyName, QVariant value);

protected:
    // Subclasses pass just the value. Taking the name from the stored row here keeps it the same
    // for every report of one editor.
    void emitValue(const QVariant &value) { emit valueChanged(m_definition.name, value); }

    // Held by value, so the editor does not depend on the list its row came from. Being protected,
    // it gives subclasses the bounds and options too.
    PropertyDefinition m_definition;
};

class StringPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit StringPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
    // Gives direct access to the inner control. Text set through it does not pass through
    // setValue.
    QLineEdit *lineEdit() const { return m_edit; }
private slots:
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_edit = nullptr;
};

class IntPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit IntPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    // The number is typed into a line edit, not a spin box, so this receives raw text, which can
    // be empty or a lone "-" halfway through typing.
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_edit = nullptr;
};

class FloatPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit FloatPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    // Raw text as in the integer editor; a half-typed number such as "1." has to be expected here
    // too.
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_edit = nullptr;
};

class BoolPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit BoolPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    // The state is a Qt::CheckState number, not a bool: unchecked is 0 and checked is 2.
    void onStateChanged(int state);

private:
    QCheckBox *m_check = nullptr;
};

class ColorPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit ColorPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    void onButtonClicked();
    void onTextChanged(const QString &text);
    void onClearClicked();

private:
    void updateColorButton();
    // Starts as white because a default-made QColor would be invalid.
    QColor m_color = Qt::white;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_button = nullptr;
    QPushButton *m_clear = nullptr;
};

class FontPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit FontPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    void onButtonClicked();

private:
    void updateFontLabel();
    // The label can show only text, so the font itself has to be kept here.
    QFont m_font;
    QLabel *m_label = nullptr;
    QPushButton *m_button = nullptr;
};

class FontNamePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit FontNamePropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    void onButtonClicked();
    void onTextChanged(const QString &text);

private:
    QString m_fontName;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_button = nullptr;
};

class FontSizePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit FontSizePropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    // Takes the entry's text, not an index as the Enum editor's slot does.
    void onValueChanged(const QString &text);

private:
    QComboBox *m_combo = nullptr;
};

class EnumPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit EnumPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
    QComboBox *comboBox() const { return m_combo; }
private slots:
    // QComboBox uses index -1 for "nothing selected", for instance after its entries are cleared,
    // so the index need not name an option.
    void onCurrentIndexChanged(int index);

private:
    QComboBox *m_combo = nullptr;
};

// One property spread over two line edits: each has its own slot, but both belong to the same row
// and so report under the same name.
class SizePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit SizePropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    void onWidthChanged(const QString &text);
    void onHeightChanged(const QString &text);

private:
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
};

// Built like the size editor, with one field and one slot per coordinate of a single value.
class PointPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit PointPropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    void onXChanged(const QString &text);
    void onYChanged(const QString &text);

private:
    QLineEdit *m_x = nullptr;
    QLineEdit *m_y = nullptr;
};

class FilePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT
public:
    explicit FilePropertyEditor(const PropertyDefinition &definition);
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;
private slots:
    void onTextChanged(const QString &text);
    void onBrowseClicked();
    void onClearClicked();

private:
    QString m_filter;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_clear = nullptr;
};
