#pragma once

// What the tool dialogs (JSON tool, string tool, snippets, window handles, colour picker) share:
// how the main window brings one up, and reading and writing the files of their panes.

#include <QByteArray>
#include <QString>

class QGroupBox;
class QTextEdit;
class QWidget;

namespace ZQ {

// Shows a tool window without modality, raises and activates it. Closing a tool window only
// hides it, so its texts stay for the next opening.
void showToolWindow(QWidget *window);

// A plain-text pane filling the group box.
QTextEdit *toolPane(QGroupBox *box, const QString &placeholder);

// Reads a file the user chose for an input pane, as a text-mode read on Windows would (CR LF as
// LF). Only regular files of at most 48 MiB are read: a FIFO would block the GUI and a huge file
// exhaust memory. On failure *error gets the status line: "无法打开文件" with the reason.
bool readToolFile(const QString &path, QByteArray *bytes, QString *error);

// Writes text as UTF-8 without byte-order mark, replacing the file only once all of it is
// written; false when that fails.
bool writeToolFile(const QString &path, const QString &text);

} // namespace ZQ
