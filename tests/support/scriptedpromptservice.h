#pragma once

// A prompt service for tests: answers every question from a queue the test fills beforehand,
// records what was asked, and fails the running test on a question it was not told to expect
// (or of another kind than the next answer). While it lives it is the service in force.

#include "prompts.h"

#include <QList>
#include <QVariant>

namespace ZQTest {

class ScriptedPromptService final : public ZQ::PromptService
{
public:
    enum class Kind {
        MessageBox,
        Text,
        Integer,
        OpenFile,
        OpenFiles,
        SaveFile,
        Folder,
        Colour,
        Font,
        ListItem
    };

    struct Question
    {
        Kind kind = Kind::MessageBox;
        QString title; // the box title, the caption of a chooser
        QString text; // the box text, the input label
        QString informativeText; // message boxes
        QString initial; // the initial text or folder
        QString filter; // file choosers
        // Whole-number input: the range and the step (the initial value is in `initial`).
        int minimum = 0;
        int maximum = 0;
        int step = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMap<QMessageBox::StandardButton, QString> buttonTexts;
        // List choices: the entries offered, their icons, and the sizes asked for.
        QStringList entries;
        QList<QIcon> entryIcons;
        QSize iconSize;
        QSize dialogSize;
    };

    ScriptedPromptService();
    // Restores Qt's dialogs; fails the running test when answers are left over.
    ~ScriptedPromptService() override;

    // The next answers, taken in this order.
    void answerButton(QMessageBox::StandardButton button);
    void answerText(const QString &text); // an accepted input
    void cancelText();
    void answerInt(int value); // an accepted input; outside the asked range fails the test
    void cancelInt();
    void answerPath(Kind kind, const QString &path); // OpenFile, SaveFile or Folder; "" cancels
    void answerPaths(const QStringList &paths);
    void answerColour(const QColor &colour); // invalid cancels
    void answerFont(const QFont &font);
    void cancelFont();
    void answerListItem(int index); // -1 cancels

    QList<Question> questions() const { return m_questions; }
    int pendingAnswers() const { return m_answers.size(); }

    QMessageBox::StandardButton messageBox(QWidget *parent,
                                           const ZQ::MessageBoxRequest &request) override;
    bool getText(QWidget *parent, const ZQ::TextInputRequest &request, QString *answer) override;
    bool getInt(QWidget *parent, const ZQ::IntInputRequest &request, int *answer) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) override;
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getExistingDirectory(QWidget *parent, const QString &caption,
                                 const QString &dir) override;
    QColor getColor(QWidget *parent, const QColor &initial, const QString &title) override;
    bool getFont(QWidget *parent, const QFont &initial, const QString &title,
                 QFont *answer) override;
    int chooseListItem(QWidget *parent, const ZQ::ListChoiceRequest &request) override;

private:
    struct Answer
    {
        Kind kind;
        QVariant value; // invalid: cancel
    };
    // Records the question and takes the next answer; an invalid answer when none fits.
    QVariant take(const Question &question);

    QList<Question> m_questions;
    QList<Answer> m_answers;
};

} // namespace ZQTest
