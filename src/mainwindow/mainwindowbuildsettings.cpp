// The build settings dialog and the build tool bar's target platform and configuration combos.

#include "mainwindow.h"

#include "apppaths.h"
#include "buildsettingsdialog.h"
#include "compiler.h"
#include "projectmanager.h"
#include "toolchainname.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>

void MainWindow::onBuildSettings()
{
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    const QString compiler
        = settings
              .value(QStringLiteral("Compiler/defaultCompiler"), ZQPlatform::defaultToolChainName())
              .toString();
    const QString config
        = settings.value(QStringLiteral("Compiler/buildConfig"), QStringLiteral("release"))
              .toString();
    const bool hasProject = m_projectManager && m_projectManager->hasOpenProject();
    const ZQ::ProjectInfo project
        = hasProject ? m_projectManager->currentProject() : ZQ::ProjectInfo();
    BuildSettingsDialog dialog(compiler, config, hasProject ? &project : nullptr, this);
    if (dialog.exec() == QDialog::Accepted)
        applyBuildSettings(dialog);
}

void MainWindow::applyBuildSettings(const BuildSettingsDialog &dialog)
{
    const QString compiler = dialog.compiler();
    const QString config = dialog.buildConfig();
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Compiler/defaultCompiler"), compiler);
    settings.setValue(QStringLiteral("Compiler/buildConfig"), config);
    settings.sync();
    if (m_buildConfigCombo) {
        const int index = m_buildConfigCombo->findData(config, Qt::UserRole,
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            const QSignalBlocker blocker(m_buildConfigCombo);
            m_buildConfigCombo->setCurrentIndex(index);
        }
        if (m_compiler)
            QMetaObject::invokeMethod(m_compiler, "slotSetBuildConfig", Qt::QueuedConnection,
                                      Q_ARG(QString, config));
    }
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        ZQ::ProjectInfo project = m_projectManager->currentProject();
        project.compiler = compiler;
        project.unicode = dialog.unicode();
        m_projectManager->updateProjectSettings(project);
        m_projectManager->saveProject();
    }
    statusBar()->showMessage(QStringLiteral("编译设置已保存: %1").arg(compiler), 3000);
}

void MainWindow::onPlatformChanged(int index)
{
    if (!m_platformCombo)
        return;
    const QString platform = m_platformCombo->itemData(index).toString();
    if (m_platformLabel)
        m_platformLabel->setText(platform);
    if (m_compiler)
        QMetaObject::invokeMethod(m_compiler, "slotSetTargetPlatform", Qt::QueuedConnection,
                                  Q_ARG(QString, platform));
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Compiler/defaultArch"), platform);
}

void MainWindow::onBuildConfigChanged(int index)
{
    if (!m_buildConfigCombo)
        return;
    const QString config = m_buildConfigCombo->itemData(index).toString();
    if (m_compiler)
        QMetaObject::invokeMethod(m_compiler, "slotSetBuildConfig", Qt::QueuedConnection,
                                  Q_ARG(QString, config));
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Compiler/buildConfig"), config);
    settings.sync();
}
