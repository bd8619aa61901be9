// The page 常规 of the settings dialog, with the file associations.

#include "fileassociations.h"
#include "prompts.h"
#include "settingsdialog.h"
#include "settingsdialogparts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace SettingsPages;

namespace {

#ifdef Q_OS_WIN
// Builds the settings page for auto-save, startup, error log and file associations, and carries
// out the association changes. The texts that depend on the platform are chosen at compile time
// under the same names, so the page code needs no platform test for them. The three association
// check boxes match ZQ::fileAssociationTypes() by position, both when they are created and when
// they are read. Applying collects the ticked extensions, asks for confirmation, calls the ZQ
// function under a wait cursor and reports the result; removing takes the same path without
// looking at the ticks.
const char applyToolTip[] = "关联选中的文件类型（需要管理员权限）";
const char removeToolTip[] = "取消选中的文件类型关联（需要管理员权限）";
const char associationNote[] = "⚠️ 注意：应用/取消文件关联需要管理员权限";
const char appliedText[]
    = "文件关联已成功应用！\n\n若 .zc 或 .zui 仍未关联，请：\n右键该类型文件 → 打开方式 → 选择 Z++ "
      "Zelqora → 勾选「始终使用此应用打开」\n\n若图标未更新：任务管理器 → 重启「Windows "
      "资源管理器」";
const char removedText[] = "文件关联已取消！\n\n注意：HKEY_CLASSES_ROOT 下的残留需要\n以管理员身份"
                           "运行 tools/cleanup_registry.reg 清理。";
#else
// This branch must define the same five names as the Windows one, or the code below does not
// compile here. The texts differ because associations here belong to the current user and need no
// administrator rights.
const char applyToolTip[] = "为当前用户关联所选文件类型（无需管理员权限）";
const char removeToolTip[] = "取消当前用户的 Z++ Zelqora 文件关联";
const char associationNote[] = "提示：关联只对当前用户生效";
const char appliedText[] = "文件关联已成功应用！\n\n在文件管理器中双击 .zc、.zui 或 .zqproj "
                           "文件即可用 Z++ Zelqora 打开（部分桌面需重新登录后生效）。";
const char removedText[] = "文件关联已取消！";
#endif

} // namespace

// Creates the controls and sets their first values. m_settings must exist by now, because the
// tooltip of the log option reads from it, and the association slots need the check boxes made
// here.
void SettingsDialog::createGeneralPage()
{
    QVBoxLayout *content = addScrollPage(m_pageStack, false);
    QWidget *parent = content->parentWidget();

    QVBoxLayout *saving = addGroup(content, QStringLiteral("保存设置"));
    m_autoSaveCheck = new QCheckBox(QStringLiteral("启用自动保存"), parent);
    m_autoSaveCheck->setObjectName(QStringLiteral("autoSaveCheck"));
    saving->addWidget(m_autoSaveCheck);
    auto *intervalRow = new QHBoxLayout;
    saving->addLayout(intervalRow);
    m_autoSaveIntervalSpin = new QSpinBox(parent);
    m_autoSaveIntervalSpin->setObjectName(QStringLiteral("autoSaveIntervalSpin"));
    // The spin box clamps to this range, so a later setValue(10) would give 30. The step of 30
    // leads from 300 to 330, and the presets of 60, 300 and 600 seconds lie within the range.
    m_autoSaveIntervalSpin->setRange(30, 3600);
    m_autoSaveIntervalSpin->setSingleStep(30);
    m_autoSaveIntervalSpin->setValue(300);
    m_autoSaveIntervalSpin->setSuffix(QStringLiteral(" 秒"));
    m_autoSaveIntervalSpin->setToolTip(
        QStringLiteral("最小30秒，最大3600秒(1小时)。建议设置60秒以上以避免影响性能。"));
    intervalRow->addWidget(new QLabel(QStringLiteral("自动保存间隔(秒):"), parent));
    intervalRow->addWidget(m_autoSaveIntervalSpin);
    intervalRow->addSpacing(20);
    const struct
    {
        const char *text;
        int seconds;
    } presets[] = {{"1分钟", 60}, {"5分钟", 300}, {"10分钟", 600}};
    for (const auto &preset : presets) {
        auto *button = new QPushButton(QString::fromUtf8(preset.text), parent);
        button->setMinimumWidth(76);
        // Copied so that the lambda captures a plain number. The presets array is local, and a
        // reference to it would dangle once the page is built.
        const int seconds = preset.seconds;
        connect(button, &QPushButton::clicked, m_autoSaveIntervalSpin,
                [this, seconds] { m_autoSaveIntervalSpin->setValue(seconds); });
        intervalRow->addWidget(button);
    }
    intervalRow->addStretch();
    auto *hint = new QLabel(
        QStringLiteral(
            "提示：开启后按间隔触发，与菜单栏「保存项目」相同：会保存当前已打开且已修改的"
            "源码标签页，以及已修改的界面设计（.zui）、ZQ 窗口界面（.zqwin）和项目文件"
            "（.zqproj）。不会在磁盘上扫描未打开的文件；若某项目文件从未打开，自动保存"
            "不会写入该文件。"),
        parent);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #888888; font-size: 11px;"));
    saving->addWidget(hint);
    m_backupCheck = inactiveCheck(QStringLiteral("保存前创建备份"), false, parent);
    saving->addWidget(m_backupCheck);

    QVBoxLayout *startup = addGroup(content, QStringLiteral("启动设置"));
    m_restoreLayoutCheck = inactiveCheck(QStringLiteral("启动时恢复上次布局"), true, parent);
    m_reopenFilesCheck = inactiveCheck(QStringLiteral("启动时重新打开上次的文件"), false, parent);
    startup->addWidget(m_restoreLayoutCheck);
    startup->addWidget(m_reopenFilesCheck);

    QVBoxLayout *log = addGroup(content, QStringLiteral("报错日志"));
    m_logErrorsCheck = new QCheckBox(
        QStringLiteral("编译失败非IDE错误，技术详情写入 log\\zqerror.log（由 IDE 自动记录）"),
        parent);
    m_logErrorsCheck->setObjectName(QStringLiteral("logErrorsCheck"));
    m_logErrorsCheck->setChecked(true);
    // Read once while the page is built, so a name changed in the settings later does not reach an
    // existing tooltip. Without the key, the text 系统管理员 is used.
    const QString contact
        = m_settings->value(QStringLiteral("General/adminContact"), QStringLiteral("系统管理员"))
              .toString();
    m_logErrorsCheck->setToolTip(
        QStringLiteral(
            "Release 构建下，MSVC/MinGW 原始输出由 IDE 写入「程序目录\\log\\zqerror.log」"
            "；编译失败时输出面板会提示将日志提交给管理员（%1）。")
            .arg(contact));
    log->addWidget(m_logErrorsCheck);

    QVBoxLayout *associations = addGroup(content, QStringLiteral("文件关联"));
    auto *intro = new QLabel(
        QStringLiteral("将以下文件类型与 Z++ Zelqora 关联，双击即可直接打开："), parent);
    intro->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    associations->addWidget(intro);
    const auto &types = ZQ::fileAssociationTypes();
    // Holds the addresses of the members, so the loop can assign the new boxes to them. The order
    // must match fileAssociationTypes(), and so must that of the names below; swapping two would
    // put one type's text on another type's box.
    QCheckBox **boxes[] = {&m_assocZcCheck, &m_assocZuiCheck, &m_assocZqprojCheck};
    const char *names[] = {"assocZcCheck", "assocZuiCheck", "assocZqprojCheck"};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QCheckBox(QString::fromUtf8(types[i].checkBoxText), parent);
        (*boxes[i])->setObjectName(QLatin1String(names[i]));
        associations->addWidget(*boxes[i]);
    }
    auto *buttonRow = new QHBoxLayout;
    associations->addLayout(buttonRow);
    auto *apply = new QPushButton(QStringLiteral("应用文件关联"), parent);
    apply->setToolTip(QString::fromUtf8(applyToolTip));
    auto *remove = new QPushButton(QStringLiteral("取消文件关联"), parent);
    remove->setToolTip(QString::fromUtf8(removeToolTip));
    buttonRow->addWidget(apply);
    buttonRow->addSpacing(12);
    buttonRow->addWidget(remove);
    buttonRow->addStretch();
    // The ticks take effect through these two buttons; toggling a box changes no association by
    // itself.
    connect(apply, &QPushButton::clicked, this, &SettingsDialog::applyFileAssociations);
    connect(remove, &QPushButton::clicked, this, &SettingsDialog::removeFileAssociations);
    auto *note = new QLabel(QString::fromUtf8(associationNote), parent);
    note->setStyleSheet(QStringLiteral("color: #ff9800; font-size: 11px;"));
    associations->addWidget(note);
    finishPage(content);
}

// Pairs the boxes with the types by position, as in createGeneralPage: if the third box alone is
// ticked, the result is just types[2].extension. With no tick the list is empty, which
// applyFileAssociations treats as nothing to do.
QStringList SettingsDialog::checkedAssociationExtensions() const
{
    const auto &types = ZQ::fileAssociationTypes();
    const QCheckBox *boxes[] = {m_assocZcCheck, m_assocZuiCheck, m_assocZqprojCheck};
    QStringList extensions;
    for (int i = 0; i < 3; ++i) {
        if (boxes[i]->isChecked())
            extensions << QLatin1String(types[i].extension);
    }
    return extensions;
}

// Associates the ticked types with the running program. Each check that fails returns before
// anything is changed, and the types left unticked are not passed on.
void SettingsDialog::applyFileAssociations()
{
    const QStringList extensions = checkedAssociationExtensions();
    if (extensions.isEmpty()) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                        QStringLiteral("请至少选择一种文件类型进行关联。"));
        return;
    }
    // The association points to the executable at its current location, so moving the program
    // later leaves the old path behind.
    const QString program = QCoreApplication::applicationFilePath();
#ifndef Q_OS_WIN
    // Refused before the question: a desktop cannot start the program from such a path.
    QString refusal;
    // An empty result signals refusal, with the reason in the second argument.
    if (ZQ::desktopExecValue(program, &refusal).isEmpty()) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("错误"), refusal);
        return;
    }
#endif
    QString question = QStringLiteral("将要关联以下文件类型：\n\n");
    // Walks the full type list and filters it, so the question names exactly the types that will
    // be passed on.
    for (const ZQ::FileAssociationType &type : ZQ::fileAssociationTypes()) {
        if (extensions.contains(QLatin1String(type.extension)))
            question += QString::fromUtf8(type.confirmationLine);
    }
    question += QStringLiteral("\n关联后双击文件即可直接打开。\n\n是否继续？");
    // No is the default button, and an answer other than Yes ends here without a change.
    if (ZQ::askYesNoQuestion(this, QStringLiteral("文件关联"), question, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The ZQ:: prefix is required: the member function has the same name and would hide the one in
    // the namespace.
    const bool done = ZQ::applyFileAssociations(program, extensions, ZQ::userDesktopFolders(),
                                                m_settings, &error);
    // Override cursors are stacked, so each set needs one restore. Doing it before the result is
    // tested covers success and failure, and the message boxes appear with the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!done) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("失败"),
                        QStringLiteral("无法应用文件关联：%1").arg(error));
        return;
    }
    ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("成功"),
                    QString::fromUtf8(appliedText));
}

// Removes the associations of the program as a whole, whichever boxes are ticked, and says so in
// its question.
void SettingsDialog::removeFileAssociations()
{
    if (ZQ::askYesNoQuestion(this, QStringLiteral("取消文件关联"),
                             QStringLiteral("将要取消所有 Z++ Zelqora 的文件关联。\n\n是否继续？"),
                             QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = ZQ::removeFileAssociations(ZQ::userDesktopFolders(), m_settings, &error);
    QApplication::restoreOverrideCursor();
    if (!done) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("失败"),
                        QStringLiteral("无法取消文件关联：%1").arg(error));
        return;
    }
    // Cleared only after success, so a failed removal leaves the ticks as they were.
    for (QCheckBox *box : {m_assocZcCheck, m_assocZuiCheck, m_assocZqprojCheck})
        box->setChecked(false);
    ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("成功"),
                    QString::fromUtf8(removedText));
}
