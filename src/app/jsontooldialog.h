#pragma once

// The JSON tool of the tools menu: JSON text pasted or loaded into the input pane is formatted
// (with an indent of 0 to 8 spaces), compressed, validated, escaped, unescaped or key-sorted
// into a read-only result pane, which can be copied or saved. A modeless tool window (see
// toolwindows.h); it keeps no settings. GUI thread.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace ZQ {
struct JsonToolResult;
}

class JsonToolDialog : public QDialog
{
    Q_OBJECT

public:
    explicit JsonToolDialog(QWidget *parent = nullptr);
    ~JsonToolDialog() override;

private slots:
    void onFormat();
    void onCompress();
    void onValidate();
    void onEscape();
    void onUnescape();
    void onCopy();
    void onClear();
    void onLoadFile();
    void onSaveFile();
    void onSortKeys();

private:
    void setupUi();
    // The input without surrounding white space; sets the empty-input status when there is none.
    bool takeInput(QString *text);
    void setStatus(const QString &text);
    // A result in the result pane with the status done, or the failure on the status line.
    void showResult(const ZQ::JsonToolResult &result, const QString &done);
    void showRawConversion(QString (*convert)(const QString &), const QString &done);

    QTextEdit *m_inputEdit = nullptr;
    QTextEdit *m_outputEdit = nullptr;
    QSpinBox *m_indentSpin = nullptr;
    QPushButton *m_formatButton = nullptr;
    QPushButton *m_compressButton = nullptr;
    QPushButton *m_validateButton = nullptr;
    QPushButton *m_escapeButton = nullptr;
    QPushButton *m_unescapeButton = nullptr;
    QPushButton *m_sortKeysButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_statusLabel = nullptr;
};
