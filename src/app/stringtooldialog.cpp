#include "stringtooldialog.h"

#include "prompts.h"
#include "stringconversions.h"
#include "toolwindows.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using ZQ::StringConversion;

// The conversion buttons in the order of the grid, four a row.
struct ConversionButton
{
    const char *label;
    StringConversion conversion;
};

const ConversionButton kConversionButtons[] = {
    {"转大写", StringConversion::Upper},
    {"转小写", StringConversion::Lower},
    {"转驼峰", StringConversion::Camel},
    {"转蛇形", StringConversion::Snake},
    {"转短横", StringConversion::Kebab},
    {"反转", StringConversion::Reverse},
    {"去空白", StringConversion::Trim},
    {"去空格", StringConversion::RemoveSpaces},
    {"Base64编码", StringConversion::Base64Encode},
    {"Base64解码", StringConversion::Base64Decode},
    {"URL编码", StringConversion::UrlEncode},
    {"URL解码", StringConversion::UrlDecode},
    {"HTML编码", StringConversion::HtmlEncode},
    {"HTML解码", StringConversion::HtmlDecode},
    {"Unicode编码", StringConversion::UnicodeEncode},
    {"Unicode解码", StringConversion::UnicodeDecode},
};

constexpr int kGridColumns = 4;

} // namespace

StringToolDialog::StringToolDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    setWindowTitle(QStringLiteral("字符串工具"));
    setMinimumSize(700, 600);
}

StringToolDialog::~StringToolDialog() = default;

void StringToolDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    const ZQ::ToolPanes panes
        = ZQ::toolPanes(this, QStringLiteral("输入文本"), QStringLiteral("在此粘贴文本..."));
    m_inputEdit = panes.input;
    m_outputEdit = panes.output;
    layout->addWidget(panes.splitter, 1);

    auto *operations = new QGroupBox(QStringLiteral("转换操作"), this);
    auto *grid = new QGridLayout(operations);
    int index = 0;
    for (const ConversionButton &entry : kConversionButtons) {
        auto *button = new QPushButton(QString::fromUtf8(entry.label), operations);
        const StringConversion conversion = entry.conversion;
        connect(button, &QPushButton::clicked, this, [this, conversion] { convert(conversion); });
        grid->addWidget(button, index / kGridColumns, index % kGridColumns);
        ++index;
    }
    const ZQ::ToolButton<StringToolDialog> fileButtons[] = {
        {"加载文件", &StringToolDialog::onLoadFile},
        {"保存文件", &StringToolDialog::onSaveFile},
        {"统计信息", &StringToolDialog::onCountStats},
        {"复制结果", &StringToolDialog::onCopy},
    };
    const int lastRow = index / kGridColumns;
    int column = 0;
    for (QPushButton *button : ZQ::toolButtons(this, operations, fileButtons))
        grid->addWidget(button, lastRow, column++);
    layout->addWidget(operations);

    auto *bottom = new QHBoxLayout;
    auto *clearButton = new QPushButton(QStringLiteral("清空全部"), this);
    connect(clearButton, &QPushButton::clicked, this, &StringToolDialog::onClear);
    bottom->addWidget(clearButton);
    bottom->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("关闭"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    m_statusLabel = new QLabel(QStringLiteral("字符数: 0 | 行数: 0"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(m_statusLabel);
}

void StringToolDialog::convert(ZQ::StringConversion conversion)
{
    m_outputEdit->setPlainText(ZQ::convertString(conversion, m_inputEdit->toPlainText()));
}

void StringToolDialog::onCountStats()
{
    m_statusLabel->setText(ZQ::statisticsText(ZQ::textStatistics(m_inputEdit->toPlainText())));
}

void StringToolDialog::onCopy()
{
    const QString output = m_outputEdit->toPlainText();
    if (output.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(output);
    m_statusLabel->setText(QStringLiteral("已复制到剪贴板"));
}

void StringToolDialog::onClear()
{
    m_inputEdit->clear();
    m_outputEdit->clear();
    m_statusLabel->setText(QStringLiteral("已清空"));
}

void StringToolDialog::onLoadFile()
{
    const QString path
        = ZQ::prompts().getOpenFileName(this, QStringLiteral("打开文件"), QString(),
                                        QStringLiteral("文本文件 (*.txt);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    if (!ZQ::readToolFile(path, &bytes, &error)) {
        m_statusLabel->setText(error);
        return;
    }
    const int zero = bytes.indexOf('\0');
    m_inputEdit->setPlainText(QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero)));
    onCountStats();
}

void StringToolDialog::onSaveFile()
{
    const QString output = m_outputEdit->toPlainText();
    if (output.isEmpty()) {
        m_statusLabel->setText(QStringLiteral("没有可保存的内容"));
        return;
    }
    const QString path = ZQ::prompts().getSaveFileName(this, QStringLiteral("保存文件"), QString(),
                                                       QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty())
        return;
    if (!ZQ::writeToolFile(path, output)) {
        m_statusLabel->setText(QStringLiteral("无法保存文件"));
        return;
    }
    m_statusLabel->setText(QStringLiteral("已保存: ") + QFileInfo(path).absoluteFilePath());
}
