#pragma once

// What the tool dialogs (JSON tool, string tool, snippets, window handles, colour picker) share:
// how the main window brings one up, and reading and writing the files of their panes.

#include <QByteArray>
#include <QList>
#include <QPushButton>
#include <QString>

#include <cstddef>

class QSplitter;
class QTextEdit;
class QWidget;

namespace ZQ {

// Shows a tool window without modality, raises and activates it. Closing a tool window only
// hides it, so its texts stay for the next opening.
void showToolWindow(QWidget *window);

// The input pane, in a group box titled inputTitle, over the result pane ("输出结果"), in a
// vertical splitter: plain-text panes named "inputEdit" and "outputEdit".
struct ToolPanes
{
    QSplitter *splitter = nullptr;
    QTextEdit *input = nullptr;
    QTextEdit *output = nullptr;
};
ToolPanes toolPanes(QWidget *parent, const QString &inputTitle, const QString &inputPlaceholder);

// A button of a tool window: its label (UTF-8) and the slot its click calls.
template<typename Dialog> struct ToolButton
{
    const char *label;
    void (Dialog::*slot)();
};

// The buttons of a table, children of parent, in the table's order; the caller places them.
template<typename Dialog, std::size_t N>
QList<QPushButton *> toolButtons(Dialog *dialog, QWidget *parent,
                                 const ToolButton<Dialog> (&table)[N])
{
    QList<QPushButton *> buttons;
    for (const ToolButton<Dialog> &entry : table) {
        auto *button = new QPushButton(QString::fromUtf8(entry.label), parent);
        QObject::connect(button, &QPushButton::clicked, dialog, entry.slot);
        buttons.append(button);
    }
    return buttons;
}

// Reads a file the user chose for an input pane, as a text-mode read on Windows would (CR LF as
// LF). Only regular files of at most 48 MiB are read: a FIFO would block the GUI and a huge file
// exhaust memory. On failure *error gets the status line: "无法打开文件" with the reason.
bool readToolFile(const QString &path, QByteArray *bytes, QString *error);

// Writes text as UTF-8 without byte-order mark, replacing the file only once all of it is
// written; false when that fails.
bool writeToolFile(const QString &path, const QString &text);

} // namespace ZQ
