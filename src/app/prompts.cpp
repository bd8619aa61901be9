#include "prompts.h"

#include "appicon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace ZQ {

namespace {

// QMessageBox fixes its own size from its layout whenever it is shown, so a minimum size set on
// the box is lost; spacers in the layout hold it instead.
void applyMinimumSize(QMessageBox &box, const QSize &size)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid || !size.isValid())
        return;
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    grid->addItem(new QSpacerItem(size.width(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), rows,
                  0, 1, columns);
    grid->addItem(new QSpacerItem(0, size.height(), QSizePolicy::Fixed, QSizePolicy::Minimum), 0,
                  columns, rows, 1);
}

class QtPromptService final : public PromptService
{
public:
    QMessageBox::StandardButton messageBox(QWidget *parent,
                                           const MessageBoxRequest &request) override
    {
        QMessageBox box(parent);
        box.setWindowIcon(dialogWindowIcon());
        box.setIcon(request.icon);
        box.setWindowTitle(request.title);
        box.setText(request.text);
        if (!request.informativeText.isEmpty()) {
            box.setInformativeText(request.informativeText);
            box.setTextInteractionFlags(Qt::TextSelectableByMouse);
            if (auto *label
                = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
                label->setTextFormat(Qt::PlainText);
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            }
        }
        box.setStandardButtons(request.buttons);
        if (request.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(request.defaultButton);
        for (auto it = request.buttonTexts.constBegin(); it != request.buttonTexts.constEnd();
             ++it) {
            if (QAbstractButton *button = box.button(it.key()))
                button->setText(it.value());
        }
        // Last: setting the content above makes the box lay itself out anew.
        if (!request.styleSheet.isEmpty())
            box.setStyleSheet(request.styleSheet);
        if (request.margins >= 0 && box.layout())
            box.layout()->setContentsMargins(request.margins, request.margins, request.margins,
                                             request.margins);
        applyMinimumSize(box, request.minimumSize);
        box.exec();
        return box.standardButton(box.clickedButton());
    }

    bool getText(QWidget *parent, const TextInputRequest &request, QString *answer) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, request.title, request.label,
                                                   request.echo, request.text, &ok);
        if (ok && answer)
            *answer = text;
        return ok;
    }

    bool getInt(QWidget *parent, const IntInputRequest &request, int *answer) override
    {
        bool ok = false;
        const int value = QInputDialog::getInt(parent, request.title, request.label, request.value,
                                               request.minimum, request.maximum, request.step, &ok);
        if (ok && answer)
            *answer = value;
        return ok;
    }

    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }

    QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    }

    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }

    QString getExistingDirectory(QWidget *parent, const QString &caption,
                                 const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }

    QColor getColor(QWidget *parent, const QColor &initial, const QString &title) override
    {
        return QColorDialog::getColor(initial, parent, title);
    }

    bool getFont(QWidget *parent, const QFont &initial, const QString &title,
                 QFont *answer) override
    {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, parent, title);
        if (ok && answer)
            *answer = font;
        return ok;
    }

    int chooseListItem(QWidget *parent, const ListChoiceRequest &request) override
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(request.title);
        dialog.setWindowIcon(dialogWindowIcon());
        dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        if (request.dialogSize.isValid())
            dialog.resize(request.dialogSize);
        auto *layout = new QVBoxLayout(&dialog);
        auto *label = new QLabel(request.label, &dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
        auto *list = new QListWidget(&dialog);
        if (request.iconSize.isValid())
            list->setIconSize(request.iconSize);
        for (const ListChoiceEntry &entry : request.entries)
            new QListWidgetItem(entry.icon, entry.text, list);
        layout->addWidget(list, 1);
        auto *buttons
            = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        if (dialog.exec() != QDialog::Accepted || !list->currentItem())
            return -1;
        return list->currentRow();
    }
};

QtPromptService &qtService()
{
    static QtPromptService service;
    return service;
}

PromptService *g_service = nullptr;

} // namespace

PromptService &prompts()
{
    return g_service ? *g_service : qtService();
}

void setPromptService(PromptService *service)
{
    g_service = service;
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::Ok;
    prompts().messageBox(parent, request);
}

namespace {

// A question with a save button (Save or Save All, the default), "不保存" and "取消"; any other
// way out of the box counts as Cancel.
int askSaveQuestion(QWidget *parent, const QString &title, const QString &text,
                    QMessageBox::StandardButton save, const QString &saveText)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.title = title;
    request.text = text;
    request.buttons = save | QMessageBox::Discard | QMessageBox::Cancel;
    request.defaultButton = save;
    request.buttonTexts = {{save, saveText},
                           {QMessageBox::Discard, QStringLiteral("不保存")},
                           {QMessageBox::Cancel, QStringLiteral("取消")}};
    const QMessageBox::StandardButton answer = prompts().messageBox(parent, request);
    return answer == save || answer == QMessageBox::Discard ? answer : QMessageBox::Cancel;
}

} // namespace

int askSaveDiscardCancel(QWidget *parent, const QString &title, const QString &text)
{
    return askSaveQuestion(parent, title, text, QMessageBox::Save, QStringLiteral("保存"));
}

int askSaveAllDiscardCancel(QWidget *parent, const QString &title, const QString &text)
{
    return askSaveQuestion(parent, title, text, QMessageBox::SaveAll, QStringLiteral("全部保存"));
}

QMessageBox::StandardButton askYesNoQuestion(QWidget *parent, const QString &title,
                                             const QString &text,
                                             QMessageBox::StandardButton defaultButton)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = defaultButton;
    request.buttonTexts
        = {{QMessageBox::Yes, QStringLiteral("是")}, {QMessageBox::No, QStringLiteral("否")}};
    return prompts().messageBox(parent, request) == QMessageBox::Yes ? QMessageBox::Yes
                                                                     : QMessageBox::No;
}

} // namespace ZQ
