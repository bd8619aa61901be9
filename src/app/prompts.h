#pragma once

// Every modal question the IDE asks goes through one service: message boxes, text input and the
// file, folder, colour and font choosers. The GUI shows Qt's dialogs; tests install a service
// that answers from a script, so no test ever waits on a real dialog. GUI thread only.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace ZQ {

struct MessageBoxRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMap<QMessageBox::StandardButton, QString> buttonTexts; // labels replacing Qt's own
    // Shown under the text as plain text, selectable with the mouse (with the text itself).
    QString informativeText;
    // The look of a box that shows a long informative text; empty and invalid keep Qt's own.
    QString styleSheet;
    int margins = -1; // of the box's layout, on all four sides
    QSize minimumSize;
};

struct TextInputRequest
{
    QString title;
    QString label;
    QString text; // initial text
    QLineEdit::EchoMode echo = QLineEdit::Normal;
};

// A whole number within a range, changed in steps by the spin box's arrows.
struct IntInputRequest
{
    QString title;
    QString label;
    int value = 0; // initial value
    int minimum = -2147483647;
    int maximum = 2147483647;
    int step = 1;
};

struct ListChoiceEntry
{
    QString text;
    QIcon icon; // may be null
};

// A list to choose one entry from: a word-wrapped label above it, OK and Cancel below; a
// double-click on an entry chooses it.
struct ListChoiceRequest
{
    QString title;
    QString label;
    QList<ListChoiceEntry> entries;
    QSize iconSize; // of the entries' icons; invalid for the list's own
    QSize dialogSize; // invalid for the dialog's own
};

class PromptService
{
public:
    virtual ~PromptService() = default;

    // The standard button that closed the box; closing it by the window's close button gives
    // the escape button (Cancel, or No for a yes/no box).
    virtual QMessageBox::StandardButton messageBox(QWidget *parent,
                                                   const MessageBoxRequest &request)
        = 0;
    // False when cancelled; *answer is then left alone.
    virtual bool getText(QWidget *parent, const TextInputRequest &request, QString *answer) = 0;
    // False when cancelled; *answer is then left alone. An answer lies within the range.
    virtual bool getInt(QWidget *parent, const IntInputRequest &request, int *answer) = 0;
    // The chosen paths; empty when cancelled.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
        = 0;
    virtual QStringList getOpenFileNames(QWidget *parent, const QString &caption,
                                         const QString &dir, const QString &filter)
        = 0;
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
        = 0;
    virtual QString getExistingDirectory(QWidget *parent, const QString &caption,
                                         const QString &dir)
        = 0;
    // An invalid colour when cancelled.
    virtual QColor getColor(QWidget *parent, const QColor &initial, const QString &title) = 0;
    // False when cancelled.
    virtual bool getFont(QWidget *parent, const QFont &initial, const QString &title, QFont *answer)
        = 0;
    // The index of the chosen entry; -1 when cancelled or when no entry was current.
    virtual int chooseListItem(QWidget *parent, const ListChoiceRequest &request) = 0;
};

// The service in force: Qt's dialogs unless another was set.
PromptService &prompts();
// Makes service the one in force (not owned); nullptr restores Qt's dialogs.
void setPromptService(PromptService *service);

// A box with an OK button: information, warning or error.
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text);

// Question box "保存" (default), "不保存", "取消" with the application's icon; returns
// QMessageBox::Save, Discard or Cancel (also when the box is closed).
int askSaveDiscardCancel(QWidget *parent, const QString &title, const QString &text);
// Question box "全部保存" (default), "不保存", "取消" with the application's icon; returns
// QMessageBox::SaveAll, Discard or Cancel (also when the box is closed).
int askSaveAllDiscardCancel(QWidget *parent, const QString &title, const QString &text);
// Question box "是", "否" with the given default and the application's icon; returns Yes or No
// (No when the box is closed).
QMessageBox::StandardButton askYesNoQuestion(QWidget *parent, const QString &title,
                                             const QString &text,
                                             QMessageBox::StandardButton defaultButton);

} // namespace ZQ
