#pragma once

// The legacy designer's property panel: the selected item's kind and name, then one row per
// schema entry of its kind, each a label and a typed editor. An edit is checked (the name),
// written into the item and announced by propertyChanged. The owner hands the panel the
// selection (setComponent) and asks it to reload (refreshValues).

#include "componentwidget.h"
#include "propertyschema.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class PropertyEditorWidget;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

class PropertyEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyEditor(QWidget *parent = nullptr);
    ~PropertyEditor() override;

    void setupUi();
    // Null (or an item destroyed since) shows "无" and takes no edits.
    void setComponent(ComponentWidget *component);
    ComponentWidget *component() const { return m_component; }
    // Reloads every row from the item without reporting anything back.
    void refreshValues();

    static PropertyEditorWidget *createEditor(const PropertyDefinition &definition);
    static QWidget *createPropertyRow(const QString &label, PropertyEditorWidget *editor);
    static QList<PropertyDefinition> propertyDefinitions(ZQ::ComponentType type);

    // True when the text, trimmed, is one Z++ identifier that is no keyword.
    static bool isValidComponentName(const QString &name);

    QMap<QString, PropertyEditorWidget *> editors() const { return m_editors; }

signals:
    void propertyChanged(QString propertyName, QVariant value);

private slots:
    void onPropertyValueChanged(const QString &propertyName, const QVariant &value);

private:
    void clearEditors();
    void buildPropertyRows();
    void fitLabelColumn();
    void commitName();
    void restoreName();
    void showValue(PropertyEditorWidget *editor, const PropertyDefinition &definition);

    QVBoxLayout *m_mainLayout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_idEdit = nullptr;
    QPointer<ComponentWidget> m_component;
    QMap<QString, PropertyEditorWidget *> m_editors;
};
