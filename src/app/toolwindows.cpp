#include "toolwindows.h"

#include "filereading.h"
#include "savefile.h"

#include <QGroupBox>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ZQ {

void showToolWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

QTextEdit *paneIn(QGroupBox *box, const QString &placeholder, const char *objectName)
{
    auto *edit = new QTextEdit(box);
    edit->setObjectName(QLatin1String(objectName));
    edit->setAcceptRichText(false);
    edit->setPlaceholderText(placeholder);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(edit);
    return edit;
}

} // namespace

ToolPanes toolPanes(QWidget *parent, const QString &inputTitle, const QString &inputPlaceholder)
{
    ToolPanes panes;
    panes.splitter = new QSplitter(Qt::Vertical, parent);
    auto *inputBox = new QGroupBox(inputTitle, panes.splitter);
    panes.input = paneIn(inputBox, inputPlaceholder, "inputEdit");
    auto *outputBox = new QGroupBox(QStringLiteral("输出结果"), panes.splitter);
    panes.output = paneIn(outputBox, QStringLiteral("处理结果将显示在这里..."), "outputEdit");
    panes.splitter->addWidget(inputBox);
    panes.splitter->addWidget(outputBox);
    return panes;
}

bool readToolFile(const QString &path, QByteArray *bytes, QString *error)
{
    switch (readRegularFile(path, bytes)) {
    case FileReadStatus::Ok:
        bytes->replace("\r\n", "\n");
        return true;
    case FileReadStatus::NotRegular:
        *error = QStringLiteral("无法打开文件：不是普通文件");
        return false;
    case FileReadStatus::TooLarge:
        *error = QStringLiteral("无法打开文件：文件过大（上限 48 MiB）");
        return false;
    case FileReadStatus::Missing:
    case FileReadStatus::Unreadable:
        break;
    }
    *error = QStringLiteral("无法打开文件");
    return false;
}

bool writeToolFile(const QString &path, const QString &text)
{
    return saveFileWhole(path, text.toUtf8(), nullptr, QIODevice::Text);
}

} // namespace ZQ
