#pragma once

// The snippet manager of the tools menu: a searchable list of the snippet store's templates,
// filtered by category, beside a form in which a snippet is shown, added, edited or deleted;
// snippet files are imported and exported, and a help box explains their format. A modeless
// tool window (see toolwindows.h) on the main window's store, which it does not own. GUI thread.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class SnippetManager;
struct CodeSnippet;

class SnippetDialog : public QDialog
{
    Q_OBJECT

public:
    SnippetDialog(SnippetManager *store, QWidget *parent = nullptr);
    ~SnippetDialog() override;

    // The text of the help box: the file format in six blocks.
    static QString helpText();

private slots:
    void onSnippetSelected();
    void onAddClicked();
    void onEditClicked();
    void onDeleteClicked();
    void onImportClicked();
    void onExportClicked();
    void onHelpClicked();
    void onApplyClicked();
    void onCategoryChanged(int index);
    void onSearchTextChanged(const QString &text);

private:
    void setupUi();
    void refreshSnippetList();
    void updateButtonStates();
    void clearForm();
    CodeSnippet formToSnippet() const;
    // After a successful apply: the list anew, out of edit mode.
    void afterApply();

    SnippetManager *m_store;
    QListWidget *m_list = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QTextEdit *m_contentEdit = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QLineEdit *m_descriptionEdit = nullptr;
    QLineEdit *m_shortcutEdit = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QComboBox *m_categoryFilter = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    bool m_isEditing = false;
};
