#pragma once

// The modeless find and replace dialog over one code editor: steps through the matches with
// wrap-around, lists them all with line, column and an excerpt, replaces the selected match or
// every one, and reports each outcome in a coloured status line.
//
// The main window keeps one, created on first use with itself as parent. Its Find command is
//     dialog->setEditor(editor); dialog->showFindMode();
// and its Replace command
//     dialog->setEditor(editor); dialog->showReplaceMode();
// Closing only hides the dialog. The editor is not owned: once it is destroyed every operation
// does nothing until another is set. GUI thread only.

#include "textsearch.h"

#include <QDialog>
#include <QPointer>
#include <QVector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindReplaceDialog(QWidget *parent = nullptr);

    // The editor to search (null for none). A new editor forgets the matches of the old one.
    void setEditor(QPlainTextEdit *editor);
    QPlainTextEdit *editor() const { return m_editor.data(); }

    // Find mode: the editor's one-line selection, if any, becomes the find text (all of it
    // selected, the matches forgotten); the replace row is hidden, the title is "查找", and the
    // dialog is fitted, shown, raised and activated with the find field focused.
    void showFindMode();
    // Replace mode: the replace row is shown, the title is "查找和替换", and the dialog shown.
    void showReplaceMode();

    // The position of the selected match in the match list; -1 for none.
    int currentIndex() const { return m_currentIndex; }

public slots:
    void onFindNext();
    void onFindPrevious();
    void onFindAll();
    // Replaces the editor's selection when it is one of the matches, then selects the next one.
    void onReplace();
    // Replaces every match under the options, as one undo step.
    void onReplaceAll();
    void onResultItemClicked(int row, int column);

private:
    enum class Status { Success, Failure, Wrap };

    void buildLayout();
    void applyStyles();
    void setReplaceRowVisible(bool visible);
    TextSearchOptions options() const;
    // Find next (forward) or previous, wrapping round at the ends.
    void step(bool forward);
    // Fills the match list from the editor's document; false for an invalid pattern.
    bool collectMatches(QString *error = nullptr);
    void forgetMatches();
    // Selects match i in the editor, centres it and focuses the editor; with `announce`, shows
    // "✓ 第 i+1/n 个匹配".
    void selectMatch(int i, bool announce = true);
    void selectRange(int position, int length);
    void showStatus(const QString &text, Status status);

    QPointer<QPlainTextEdit> m_editor;
    QMetaObject::Connection m_documentChange;
    QVector<TextMatch> m_matches;
    int m_currentIndex = -1;

    QLineEdit *m_findField = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QLabel *m_findLabel = nullptr;
    QLabel *m_replaceLabel = nullptr;
    QCheckBox *m_caseBox = nullptr;
    QCheckBox *m_wholeWordBox = nullptr;
    QCheckBox *m_regexBox = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_findAllButton = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QTableWidget *m_resultTable = nullptr;
};
