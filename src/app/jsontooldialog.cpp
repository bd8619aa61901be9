/*
 * Connects the two text panes of the JSON tool to the functions in jsontools.h. Each conversion
 * button reads the input pane, calls one of those functions and puts the outcome in the result
 * pane and on the status line. Format, compress and sort share takeInput and showResult, escape
 * and unescape share showRawConversion, and validation writes its own verdict. The dialog keeps no
 * document between clicks: the text in the panes is its whole state, and copy and save read the
 * result pane back.
 */
#include "jsontooldialog.h"

#include "jsontools.h"
#include "prompts.h"
#include "toolwindows.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

JsonToolDialog::JsonToolDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    setWindowTitle(QStringLiteral("JSON工具"));
    setMinimumSize(700, 600);
}

JsonToolDialog::~JsonToolDialog() = default;

void JsonToolDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("缩进:"), this));
    m_indentSpin = new QSpinBox(this);
    m_indentSpin->setObjectName(QStringLiteral("indentSpin"));
    // The same 0..8 that writeIndentedJson clamps to; widening one without the other has no effect
    // on the output.
    m_indentSpin->setRange(0, 8);
    m_indentSpin->setValue(4);
    top->addWidget(m_indentSpin);
    top->addStretch();
    m_loadButton = new QPushButton(QStringLiteral("加载文件"), this);
    m_saveButton = new QPushButton(QStringLiteral("保存文件"), this);
    top->addWidget(m_loadButton);
    top->addWidget(m_saveButton);
    layout->addLayout(top);

    const ZQ::ToolPanes panes
        = ZQ::toolPanes(this, QStringLiteral("输入 JSON"), QStringLiteral("在此粘贴JSON文本..."));
    m_inputEdit = panes.input;
    m_outputEdit = panes.output;
    // Only the buttons fill this pane, so what is copied or saved is what an operation produced.
    m_outputEdit->setReadOnly(true);
    layout->addWidget(panes.splitter, 1);

    auto *grid = new QGridLayout;
    // Creates a button owned by the dialog and puts it in the given cell of a grid of three rows
    // and three columns.
    auto button = [this, grid](const QString &text, int row, int column) {
        auto *b = new QPushButton(text, this);
        grid->addWidget(b, row, column);
        return b;
    };
    m_formatButton = button(QStringLiteral("格式化"), 0, 0);
    m_compressButton = button(QStringLiteral("压缩"), 0, 1);
    m_validateButton = button(QStringLiteral("验证"), 0, 2);
    m_escapeButton = button(QStringLiteral("转义"), 1, 0);
    m_unescapeButton = button(QStringLiteral("去转义"), 1, 1);
    m_sortKeysButton = button(QStringLiteral("排序键"), 1, 2);
    m_copyButton = button(QStringLiteral("复制结果"), 2, 0);
    m_clearButton = button(QStringLiteral("清空"), 2, 1);
    QPushButton *closeButton = button(QStringLiteral("关闭"), 2, 2);
    layout->addLayout(grid);

    // The label must exist before the first slot runs, since nearly every slot reports through
    // setStatus.
    m_statusLabel = new QLabel(QStringLiteral("就绪"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(m_statusLabel);

    connect(m_formatButton, &QPushButton::clicked, this, &JsonToolDialog::onFormat);
    connect(m_compressButton, &QPushButton::clicked, this, &JsonToolDialog::onCompress);
    connect(m_validateButton, &QPushButton::clicked, this, &JsonToolDialog::onValidate);
    connect(m_escapeButton, &QPushButton::clicked, this, &JsonToolDialog::onEscape);
    connect(m_unescapeButton, &QPushButton::clicked, this, &JsonToolDialog::onUnescape);
    connect(m_sortKeysButton, &QPushButton::clicked, this, &JsonToolDialog::onSortKeys);
    connect(m_copyButton, &QPushButton::clicked, this, &JsonToolDialog::onCopy);
    connect(m_clearButton, &QPushButton::clicked, this, &JsonToolDialog::onClear);
    connect(m_loadButton, &QPushButton::clicked, this, &JsonToolDialog::onLoadFile);
    connect(m_saveButton, &QPushButton::clicked, this, &JsonToolDialog::onSaveFile);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void JsonToolDialog::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
}

bool JsonToolDialog::takeInput(QString *text)
{
    *text = m_inputEdit->toPlainText().trimmed();
    // The status is already set when this returns false, so callers simply stop. Text of blanks
    // alone counts as empty: "  {} " yields "{}", while "   " is refused.
    if (text->isEmpty())
        setStatus(QStringLiteral("错误: 输入为空"));
    return !text->isEmpty();
}

void JsonToolDialog::showResult(const ZQ::JsonToolResult &result, const QString &done)
{
    // A failure touches only the status line. The result pane keeps the text of the last operation
    // that succeeded, and copy and save still work on that.
    if (!result.ok) {
        setStatus(QStringLiteral("验证失败: ") + result.error);
        return;
    }
    m_outputEdit->setPlainText(result.text);
    setStatus(done);
}

void JsonToolDialog::showRawConversion(QString (*convert)(const QString &), const QString &done)
{
    // Escaping works on the text as it is: surrounding blanks are part of it.
    const QString input = m_inputEdit->toPlainText();
    // Only a truly empty pane is refused here, so a single space is converted, unlike in
    // takeInput.
    if (input.isEmpty()) {
        setStatus(QStringLiteral("错误: 输入为空"));
        return;
    }
    m_outputEdit->setPlainText(convert(input));
    setStatus(done);
}

void JsonToolDialog::onFormat()
{
    QString input;
    // The indent is read at the click; turning the spin box does not reformat a result already
    // shown.
    if (takeInput(&input))
        showResult(ZQ::formatJson(input, m_indentSpin->value()), QStringLiteral("格式化完成"));
}

void JsonToolDialog::onCompress()
{
    QString input;
    if (takeInput(&input))
        showResult(ZQ::compactJson(input), QStringLiteral("压缩完成"));
}

void JsonToolDialog::onValidate()
{
    QString input;
    if (!takeInput(&input))
        return;
    // Only the parser's verdict matters here; the document is filled because the call needs
    // somewhere to put it, and is then dropped.
    QJsonDocument document;
    QString error;
    if (!ZQ::parseJsonDocument(input, &document, &error)) {
        setStatus(QStringLiteral("验证失败"));
        // Unlike showResult, a failed validation replaces the result pane, so an earlier result is
        // gone afterwards whether the input was valid or not.
        m_outputEdit->setPlainText(QStringLiteral("✗ 错误: ") + error);
        return;
    }
    setStatus(QStringLiteral("验证通过: JSON格式正确"));
    m_outputEdit->setPlainText(QStringLiteral("✓ JSON格式验证通过"));
}

void JsonToolDialog::onEscape()
{
    // A plain function pointer is enough, as both conversions are free functions that take and
    // return a text and cannot fail.
    showRawConversion(&ZQ::escapeJsonText, QStringLiteral("转义完成"));
}

void JsonToolDialog::onUnescape()
{
    showRawConversion(&ZQ::unescapeJsonText, QStringLiteral("去转义完成"));
}

void JsonToolDialog::onSortKeys()
{
    // Invalid input is reported as by format and compress: copying it unchanged under
    // "按键排序完成" would report a failure as success.
    QString input;
    if (takeInput(&input))
        showResult(ZQ::sortJsonKeys(input), QStringLiteral("按键排序完成"));
}

void JsonToolDialog::onCopy()
{
    const QString result = m_outputEdit->toPlainText();
    // An empty result leaves the clipboard and the status as they are, so whatever was copied
    // before survives.
    if (result.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(result);
    setStatus(QStringLiteral("已复制到剪贴板"));
}

void JsonToolDialog::onClear()
{
    // Both panes are emptied, but the chosen indent stays.
    m_inputEdit->clear();
    m_outputEdit->clear();
    setStatus(QStringLiteral("已清空"));
}

void JsonToolDialog::onLoadFile()
{
    const QString path
        = ZQ::prompts().getOpenFileName(this, QStringLiteral("打开JSON文件"), QString(),
                                        QStringLiteral("JSON文件 (*.json);;所有文件 (*.*)"));
    // An empty path means the prompt was cancelled, which changes nothing, not even the status.
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    // The file is read in full before the input pane is touched, so a failed read leaves the text
    // there as it was.
    if (!ZQ::readToolFile(path, &bytes, &error)) {
        setStatus(error);
        return;
    }
    // The bytes are taken as UTF-8. Loading runs no operation, so the result pane still shows the
    // outcome for the previous input.
    m_inputEdit->setPlainText(QString::fromUtf8(bytes));
    setStatus(QStringLiteral("已加载: ") + path);
}

void JsonToolDialog::onSaveFile()
{
    const QString result = m_outputEdit->toPlainText();
    // Checked before the prompt, so nobody is asked for a file name when there is nothing to
    // write.
    if (result.isEmpty()) {
        setStatus(QStringLiteral("没有可保存的内容"));
        return;
    }
    const QString path = ZQ::prompts().getSaveFileName(
        this, QStringLiteral("保存JSON文件"), QString(), QStringLiteral("JSON文件 (*.json)"));
    if (path.isEmpty())
        return;
    // The status names the path only after the write has succeeded; a failure leaves the result in
    // its pane for another try.
    if (!ZQ::writeToolFile(path, result)) {
        setStatus(QStringLiteral("无法保存文件"));
        return;
    }
    setStatus(QStringLiteral("已保存: ") + path);
}
