// The project menu's file commands: a new legacy UI file with its code file, a new window of
// the project's UI back-end, an existing code file (listed, copied in or kept by its absolute
// path), an existing UI file shown in the legacy designer, removing a file from the project and
// the disk, and the project settings with the program information the build writes into the
// executable.

#include "mainwindow.h"

#include "apppaths.h"
#include "designcanvas.h"
#include "projectio.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "projectsettingsdialog.h"
#include "projecttemplates.h"
#include "projecttree.h"
#include "prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

QString withoutSuffix(QString name, const char *suffix)
{
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
        name.chop(int(qstrlen(suffix)));
    return name;
}

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool MainWindow::requireOpenProject(const QString &text)
{
    if (m_projectManager->hasOpenProject())
        return true;
    showWarningMessage(QStringLiteral("警告"), text);
    return false;
}

void MainWindow::onAddNewUIFile()
{
    if (!requireOpenProject(QStringLiteral("请先创建或打开一个项目。")))
        return;
    QString typed;
    if (!askProjectFileText(QStringLiteral("新建界面文件"), QStringLiteral("请输入界面文件名:"),
                            QString(), &typed)
        || typed.isEmpty())
        return;
    const QString name = withoutSuffix(withoutSuffix(typed, ".zui"), ".zc");
    // The name becomes two file names: "../../x" would write outside the project.
    const QString problem = ZQ::typedNameProblem(name, ZQ::TypedNameKind::Window);
    if (!problem.isEmpty()) {
        showWarningMessage(QStringLiteral("警告"), problem);
        return;
    }
    const QString folder = m_projectManager->currentProjectPath();
    const QString uiFolder = folder + QStringLiteral("/ui");
    const QString sourceFolder = folder + QStringLiteral("/source");
    QDir().mkpath(uiFolder);
    QDir().mkpath(sourceFolder);
    const QString uiPath = uiFolder + QLatin1Char('/') + name + QStringLiteral(".zui");
    const QString codePath = sourceFolder + QLatin1Char('/') + name + QStringLiteral(".zc");
    if (entryExists(uiPath)) {
        showWarningMessage(QStringLiteral("警告"),
                           QStringLiteral("界面文件已存在: %1.zui").arg(name));
        return;
    }
    if (entryExists(codePath)) {
        showWarningMessage(QStringLiteral("警告"),
                           QStringLiteral("代码文件已存在: %1.zc").arg(name));
        return;
    }
    if (!ZQ::writeNewTextFile(uiPath, ZQ::uiFileDesignTemplate(name))) {
        showCriticalMessage(QStringLiteral("错误"), QStringLiteral("无法创建界面文件"));
        return;
    }
    m_projectManager->addUiFile(uiPath);
    if (ZQ::writeNewTextFile(codePath, ZQ::uiFileCodeTemplate(name)))
        m_projectManager->addFile(codePath);
    else
        showCriticalMessage(QStringLiteral("错误"), QStringLiteral("无法创建代码文件"));
    refreshProjectTree(m_projectManager->currentProject());
    m_projectManager->saveProject();
    statusBar()->showMessage(QStringLiteral("已创建界面文件 %1.zui 和代码文件 %1.zc").arg(name),
                             3000);
    if (ZQ::askYesNoQuestion(this, QStringLiteral("打开文件"),
                             QStringLiteral("是否打开新创建的 %1.zc 代码文件？").arg(name),
                             QMessageBox::Yes)
        == QMessageBox::Yes)
        openFile(codePath);
}

void MainWindow::onAddNewWindow()
{
    if (!requireOpenProject(QStringLiteral("请先创建或打开一个项目。")))
        return;
    QString typed;
    if (!askProjectFileText(QStringLiteral("新建窗口"), QStringLiteral("请输入窗口名称"), QString(),
                            &typed)
        || typed.isEmpty())
        return;
    const QString name = withoutSuffix(typed, ".zui");
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    const QString relative
        = QStringLiteral("ui/") + name + ProjectManager::windowFileExtension(project.uiBackend);
    if (project.effectiveWindowFiles().contains(relative)) {
        showWarningMessage(QStringLiteral("警告"), QStringLiteral("窗口 \"%1\" 已存在").arg(name));
        return;
    }
    if (!m_projectManager->addNewWindow(name)) {
        showCriticalMessage(QStringLiteral("错误"), QStringLiteral("无法创建窗口文件"));
        return;
    }
    refreshProjectTree(m_projectManager->currentProject());
    m_projectManager->saveProject();
    statusBar()->showMessage(QStringLiteral("已创建窗口: %1").arg(name), 3000);
    if (ZQ::askYesNoQuestion(this, QStringLiteral("打开窗口"),
                             QStringLiteral("是否打开新创建的窗口 \"%1\" 进行设计？").arg(name),
                             QMessageBox::Yes)
        == QMessageBox::Yes)
        openUiFileInDesigner(project.path + QLatin1Char('/') + relative);
}

void MainWindow::onAddExistingFile()
{
    if (!requireOpenProject(QStringLiteral("请先打开或创建一个项目。")))
        return;
    const QString chosen = ZQ::prompts().getOpenFileName(
        this, QStringLiteral("添加现有代码文件"), QString(),
        QStringLiteral("Z++ 源代码 (*.zc *.zpi *.zt);;所有文件 (*.*)"));
    if (chosen.isEmpty())
        return;
    const QString absolute = QFileInfo(chosen).absoluteFilePath();
    const QString name = QFileInfo(absolute).fileName();
    const QString folder = m_projectManager->currentProjectPath();
    const bool inside = absolute.startsWith(folder + QLatin1Char('/'))
        || absolute.startsWith(folder + QLatin1Char('\\'));
    const auto added = [this](const QString &path, const QString &message) {
        m_projectManager->addFile(path);
        m_projectManager->saveProject();
        refreshProjectTree(m_projectManager->currentProject());
        statusBar()->showMessage(message, 3000);
    };

    if (inside) {
        const QString relative = QDir(folder).relativeFilePath(absolute);
        if (m_projectManager->currentProject().sourceFiles.contains(relative))
            statusBar()->showMessage(QStringLiteral("文件已在项目中: %1").arg(name), 3000);
        else
            added(relative, QStringLiteral("已添加文件到项目: %1").arg(name));
    } else {
        ZQ::MessageBoxRequest request;
        request.icon = QMessageBox::Question;
        request.title = QStringLiteral("添加外部文件");
        request.text = QStringLiteral("文件 \"%1\" 不在项目目录内。\n\n请选择操作方式：").arg(name);
        request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        request.defaultButton = QMessageBox::Yes;
        request.buttonTexts = {{QMessageBox::Yes, QStringLiteral("复制到项目")},
                               {QMessageBox::No, QStringLiteral("使用绝对路径")},
                               {QMessageBox::Cancel, QStringLiteral("取消")}};
        const QMessageBox::StandardButton answer = ZQ::prompts().messageBox(this, request);
        if (answer == QMessageBox::Yes) {
            const QString target = folder + QStringLiteral("/source/") + name;
            if (entryExists(target)) {
                showWarningMessage(QStringLiteral("文件已存在"),
                                   QStringLiteral("目标文件已存在: %1").arg(name));
                return;
            }
            QDir().mkpath(folder + QStringLiteral("/source"));
            if (QFile::copy(absolute, target)) {
                added(QStringLiteral("source/") + name,
                      QStringLiteral("已复制文件到项目: %1").arg(name));
                openFile(target);
            } else {
                showCriticalMessage(QStringLiteral("复制失败"),
                                    QStringLiteral("无法复制文件到项目目录"));
            }
        } else if (answer == QMessageBox::No) {
            added(absolute,
                  QStringLiteral("已添加外部文件（绝对路径）: %1\n注意：如果移动项目或文件，需要"
                                 "重新添加")
                      .arg(name));
        }
    }
    if (QFileInfo::exists(absolute))
        openFile(absolute);
}

void MainWindow::onAddExistingUIFile()
{
    const QString chosen
        = ZQ::prompts().getOpenFileName(this, QStringLiteral("添加现有界面文件"), QString(),
                                        QStringLiteral("界面文件 (*.zui);;所有文件 (*.*)"));
    if (chosen.isEmpty() || !m_designCanvas)
        return;
    // The design page first: showing it loads the design of the current code tab, which would
    // replace the chosen one.
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(1);
    if (!loadLegacyDesign(chosen))
        return;
    statusBar()->showMessage(QStringLiteral("已加载界面: %1").arg(QFileInfo(chosen).fileName()),
                             3000);
}

void MainWindow::onRemoveFile()
{
    if (!m_projectManager->hasOpenProject() || !m_projectTree)
        return;
    QTreeWidgetItem *item = m_projectTree->currentItem();
    if (!item) {
        showWarningMessage(QStringLiteral("警告"), QStringLiteral("请先选择要移除的文件"));
        return;
    }
    if (!item->parent() || !item->parent()->parent()) {
        showWarningMessage(QStringLiteral("警告"), QStringLiteral("请选择一个文件，而不是文件夹"));
        return;
    }
    const QString path = item->data(0, ProjectTree::PathRole).toString();
    if (path.isEmpty()) {
        showWarningMessage(QStringLiteral("警告"), QStringLiteral("无法获取文件路径"));
        return;
    }
    const QString name = QFileInfo(path).fileName();
    static const QStringList coreFiles
        = {QStringLiteral("main.zc"), QStringLiteral("main.zui"), QStringLiteral("globals.zc"),
           QStringLiteral("constants.zc")};
    if (coreFiles.contains(name)) {
        showWarningMessage(
            QStringLiteral("警告"),
            QStringLiteral("无法删除系统文件: %1\n此文件是项目必需的核心文件。").arg(name));
        return;
    }

    QStringList files = {path};
    QString text;
    if (path.endsWith(QLatin1String(".zui"), Qt::CaseInsensitive)) {
        text = QStringLiteral("确定要删除界面文件 \"%1\" 吗？\n\n").arg(name);
        // The companion has the whole base name ("main.v2.zui" goes with "main.v2.zc", not with
        // "main.zc"), and a core file is never deleted as one.
        const QString base = QFileInfo(path).completeBaseName();
        const QString code = m_projectManager->currentProjectPath() + QStringLiteral("/source/")
            + base + QStringLiteral(".zc");
        if (QFileInfo::exists(code) && !coreFiles.contains(QFileInfo(code).fileName())) {
            text += QStringLiteral("⚠️ 同时将删除对应的代码文件: %1.zc\n\n")
                        .arg(base);
            files << code;
        }
        text += QStringLiteral("⚠️ 警告：此操作不可恢复！\n"
                               "⚠️ "
                               "如果其他代码文件引用了此界面的组件或事件，将会导致编译错误。");
    } else {
        text = QStringLiteral("确定要删除文件 \"%1\" 吗？\n\n").arg(name)
            + QStringLiteral("⚠️ 警告：此操作不可恢复！\n"
                             "⚠️ "
                             "如果其他文件引用了此文件的函数或变量，将会导致编译错误。");
    }
    ZQ::MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = QStringLiteral("确认删除");
    request.text = text;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::No;
    request.buttonTexts
        = {{QMessageBox::Yes, QStringLiteral("删除")}, {QMessageBox::No, QStringLiteral("取消")}};
    if (ZQ::prompts().messageBox(this, request) != QMessageBox::Yes)
        return;

    QStringList deleted;
    QStringList failed;
    for (const QString &file : qAsConst(files)) {
        m_projectManager->removeFile(file);
        closeEditorTabForFile(file);
        const QString fileName = QFileInfo(file).fileName();
        if (!QFileInfo::exists(file) || QFile::remove(file))
            deleted << fileName;
        else
            failed << fileName;
    }
    refreshProjectTree(m_projectManager->currentProject());
    m_projectManager->saveProject();
    const QString separator = QStringLiteral(", ");
    if (failed.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("已删除文件: %1").arg(deleted.join(separator)),
                                 3000);
        return;
    }
    QString report = QStringLiteral("部分文件删除失败:\n");
    if (!deleted.isEmpty())
        report += QStringLiteral("已删除: %1\n").arg(deleted.join(separator));
    report += QStringLiteral("删除失败: %1").arg(failed.join(separator));
    showWarningMessage(QStringLiteral("警告"), report);
}

std::unique_ptr<ProjectSettingsDialog> MainWindow::createProjectSettingsDialog()
{
    if (!m_projectManager->hasOpenProject())
        return nullptr;
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    const QString platform
        = m_platformCombo ? m_platformCombo->currentText() : QStringLiteral("x64 (64位)");
    return std::make_unique<ProjectSettingsDialog>(
        project, ProjectProgramInfo::read(settings, project), platform, this);
}

void MainWindow::onProjectSettings()
{
    const std::unique_ptr<ProjectSettingsDialog> dialog = createProjectSettingsDialog();
    if (!dialog) {
        ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("提示"),
                        QStringLiteral("请先打开或创建一个项目。"));
        return;
    }
    if (dialog->exec() == QDialog::Accepted)
        applyProjectSettings(*dialog);
}

void MainWindow::applyProjectSettings(const ProjectSettingsDialog &dialog)
{
    ZQ::ProjectInfo project = m_projectManager->currentProject();
    const ProjectProgramInfo info = dialog.programInfo();
    project.version = info.version;
    project.unicode = dialog.unicode();
    m_projectManager->updateProjectSettings(project);
    // The build reads these on its own thread from the file: written through at once.
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    info.write(settings, project.name);
    settings.sync();
    refreshProjectTree(m_projectManager->currentProject());
    updateWindowTitle();
    statusBar()->showMessage(QStringLiteral("项目设置已保存"), 3000);
}
