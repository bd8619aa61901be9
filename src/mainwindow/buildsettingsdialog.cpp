#include "buildsettingsdialog.h"

#include "customgroupbox.h"
#include "projectinfo.h"
#include "toolchainname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BuildSettingsDialog::BuildSettingsDialog(const QString &storedCompiler, const QString &storedConfig,
                                         const ZQ::ProjectInfo *project, QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("编译设置 - Z++ Zelqora"));
    resize(500, 450);
    auto *layout = new QVBoxLayout(this);
    // At least as large as the content in this font (a fixed minimum let it squeeze the options).
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *compilerGroup = new CustomGroupBox(QStringLiteral("编译器设置"), this);
    auto *compilerForm = new QFormLayout(compilerGroup);
    m_compiler = new QComboBox(compilerGroup);
    m_compiler->addItems({QStringLiteral("MSVC"), QStringLiteral("MinGW")});
    const QString chosen
        = project && !project->compiler.isEmpty() ? project->compiler : storedCompiler;
    // Matched ignoring case ("mingw" is MinGW); an unknown name shows the tool chain this host
    // builds with, never MSVC by position.
    int index = m_compiler->findText(chosen, Qt::MatchFixedString);
    if (index < 0)
        index = m_compiler->findText(ZQPlatform::defaultToolChainName());
    m_compiler->setCurrentIndex(qMax(0, index));
    compilerForm->addRow(QStringLiteral("编译器"), m_compiler);
    layout->addWidget(compilerGroup);

    auto *optionsGroup = new CustomGroupBox(QStringLiteral("编译选项"), this);
    auto *options = new QVBoxLayout(optionsGroup);
    m_debug = new QCheckBox(QStringLiteral("生成调试信息（Debug 配置，输出到 build/<平台>/debug）"),
                            optionsGroup);
    m_debug->setChecked(storedConfig.toLower() == QLatin1String("debug"));
    m_debug->setToolTip(QStringLiteral(
        "勾选：Debug 配置，输出到 build/x64/debug 或 build/x86/debug；不勾选：Release，输出到 "
        "build/x64/release 或 build/x86/release"));
    m_optimize = new QCheckBox(QStringLiteral("启用代码优化"), optionsGroup);
    m_warnings = new QCheckBox(QStringLiteral("显示所有警告"), optionsGroup);
    m_warnings->setChecked(true);
    m_unicode = new QCheckBox(QStringLiteral("使用Unicode字符集"), optionsGroup);
    m_unicode->setChecked(project ? project->unicode : true);
    for (QCheckBox *box : {m_debug, m_optimize, m_warnings, m_unicode})
        options->addWidget(box);
    layout->addWidget(optionsGroup);

    auto *outputGroup = new CustomGroupBox(QStringLiteral("输出设置"), this);
    auto *outputForm = new QFormLayout(outputGroup);
    m_outputDir = new QLineEdit(QStringLiteral("bin/release"), outputGroup);
    m_outputDir->setPlaceholderText(QStringLiteral("默认: bin/release"));
    outputForm->addRow(QStringLiteral("输出目录:"), m_outputDir);
    m_outputFile
        = new QLineEdit(project ? project->name + QStringLiteral(".exe") : QString(), outputGroup);
    outputForm->addRow(QStringLiteral("输出文件名"), m_outputFile);
    layout->addWidget(outputGroup);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->addStretch();
    for (CustomGroupBox *group : {compilerGroup, optionsGroup, outputGroup})
        group->setDarkColours();
}

QString BuildSettingsDialog::compiler() const
{
    return m_compiler->currentText();
}

QString BuildSettingsDialog::buildConfig() const
{
    return m_debug->isChecked() ? QStringLiteral("debug") : QStringLiteral("release");
}

bool BuildSettingsDialog::unicode() const
{
    return m_unicode->isChecked();
}
