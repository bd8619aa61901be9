#include "toolwindows.h"

#include "filereading.h"

#include <QGroupBox>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ZQ {

void showToolWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

QTextEdit *toolPane(QGroupBox *box, const QString &placeholder)
{
    auto *edit = new QTextEdit(box);
    edit->setAcceptRichText(false);
    edit->setPlaceholderText(placeholder);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(edit);
    return edit;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace ZQ
