#include "projectsettingsdialog.h"

#include "appicon.h"
#include "customgroupbox.h"
#include "projectinfo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const char dialogStyle[]
    = "QDialog { background-color: #303030; } QLineEdit { background-color: #1e1e1e; color: "
      "#f0f0f0; border: 1px solid #555; border-radius: 2px; padding: 4px; } QCheckBox { color: "
      "#f0f0f0; spacing: 8px; } QLabel { color: #f0f0f0; } QDialogButtonBox QPushButton { "
      "min-width: 76px; padding: 5px 14px; }";

QString groupOf(const QString &projectName)
{
    return QStringLiteral("ProjectSettings/") + projectName;
}

// The keys of the settings group with the record's fields, in the order the dialog shows them.
struct ProgramInfoKey
{
    const char *key;
    QString ProjectProgramInfo::*field;
};

const ProgramInfoKey programInfoKeys[] = {
    {"version", &ProjectProgramInfo::version},
    {"productName", &ProjectProgramInfo::productName},
    {"fileDescription", &ProjectProgramInfo::fileDescription},
    {"companyName", &ProjectProgramInfo::companyName},
    {"copyright", &ProjectProgramInfo::copyright},
};

CustomGroupBox *newGroup(const QString &title, QWidget *parent)
{
    auto *group = new CustomGroupBox(title, parent);
    group->setBackgroundColor(QColor(56, 56, 56));
    group->setTitleColor(QColor(240, 240, 240));
    group->setBorderColor(QColor(106, 106, 106));
    return group;
}

} // namespace

ProjectProgramInfo ProjectProgramInfo::read(QSettings &settings, const ZQ::ProjectInfo &project)
{
    ProjectProgramInfo defaults;
    defaults.version = project.version.isEmpty() ? QStringLiteral("1.0.0") : project.version;
    defaults.productName = project.name;
    defaults.fileDescription = project.description;
    defaults.companyName = project.author;
    ProjectProgramInfo info;
    settings.beginGroup(groupOf(project.name));
    for (const ProgramInfoKey &entry : programInfoKeys)
        info.*entry.field
            = settings.value(QLatin1String(entry.key), defaults.*entry.field).toString();
    settings.endGroup();
    return info;
}

void ProjectProgramInfo::write(QSettings &settings, const QString &projectName) const
{
    settings.beginGroup(groupOf(projectName));
    for (const ProgramInfoKey &entry : programInfoKeys)
        settings.setValue(QLatin1String(entry.key), this->*entry.field);
    settings.endGroup();
}

ProjectSettingsDialog::ProjectSettingsDialog(const ZQ::ProjectInfo &project,
                                             const ProjectProgramInfo &info,
                                             const QString &platformText, QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("项目设置 - ") + project.name);
    QIcon icon = parent ? parent->windowIcon() : QIcon();
    setWindowIcon(icon.isNull() ? ZQ::dialogWindowIcon() : icon);
    resize(500, 400);
    setStyleSheet(QLatin1String(dialogStyle));
    auto *layout = new QVBoxLayout(this);
    // At least as large as the content in this font.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *build = newGroup(QStringLiteral("编译设置"), this);
    auto *buildForm = new QFormLayout(build);
    m_platform = new QLabel(
        QStringLiteral("当前: %1（请在工具栏「平台」下拉框修改）").arg(platformText), build);
    buildForm->addRow(QStringLiteral("目标平台:"), m_platform);
    m_unicode = new QCheckBox(QStringLiteral("使用 Unicode 字符集"), build);
    m_unicode->setChecked(project.unicode);
    buildForm->addRow(m_unicode);
    layout->addWidget(build);

    auto *program = newGroup(QStringLiteral("程序信息（写入可执行文件）"), this);
    auto *programForm = new QFormLayout(program);
    const auto addField = [program, programForm](const QString &label, const QString &text) {
        auto *edit = new QLineEdit(text, program);
        programForm->addRow(label, edit);
        return edit;
    };
    m_version = addField(QStringLiteral("版本:"), info.version);
    m_productName = addField(QStringLiteral("产品名称:"), info.productName);
    m_fileDescription = addField(QStringLiteral("文件说明:"), info.fileDescription);
    m_companyName = addField(QStringLiteral("公司名称:"), info.companyName);
    m_copyright = addField(QStringLiteral("版权信息:"), info.copyright);
    layout->addWidget(program);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ProjectProgramInfo ProjectSettingsDialog::programInfo() const
{
    ProjectProgramInfo info;
    info.version = m_version->text();
    info.productName = m_productName->text();
    info.fileDescription = m_fileDescription->text();
    info.companyName = m_companyName->text();
    info.copyright = m_copyright->text();
    return info;
}

bool ProjectSettingsDialog::unicode() const
{
    return m_unicode->isChecked();
}
