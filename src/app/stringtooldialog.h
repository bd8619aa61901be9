#pragma once

// The string tool of the tools menu: a text pasted or loaded into the input pane goes through
// one of sixteen conversions (stringconversions.h) into the output pane, which can be copied or
// saved; the status line gives counts and file actions. A modeless tool window (see
// toolwindows.h). GUI thread.

#include <QDialog>

class QLabel;
class QTextEdit;

namespace ZQ {
enum class StringConversion;
}

class StringToolDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StringToolDialog(QWidget *parent = nullptr);
    ~StringToolDialog() override;

private slots:
    void onCopy();
    void onClear();
    void onLoadFile();
    void onSaveFile();
    void onCountStats();

private:
    void setupUi();
    // The input pane's text converted into the output pane; the status line stays.
    void convert(ZQ::StringConversion conversion);

    QTextEdit *m_inputEdit = nullptr;
    QTextEdit *m_outputEdit = nullptr;
    QLabel *m_statusLabel = nullptr;
};
