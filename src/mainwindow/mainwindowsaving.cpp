// New, open and save in the main window: new projects and code files with their first texts,
// the open dialogs and the recent-files entries, saving the current file or design, Save As,
// save-all with its deferred disk phase, and auto-save. Every step of saving leaves a line in the
// save trace, so a save that hangs or crashes on a user's machine shows how far it came.

#include "mainwindow.h"

#include "applog.h"
#include "apppaths.h"
#include "codeeditor.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "modifieddesigns.h"
#include "newprojectdialog.h"
#include "projectio.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "projecttemplates.h"
#include "prompts.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

const char kCodeFileFilter[] = "Z++ 源代码 (*.zc *.zpi *.zt);;ZQ 单文件 (*.zq);;所有文件 (*.*)";

// Nested save operations on one thread: the outermost starts a fresh trace, the inner ones add
// their lines to it.
thread_local int saveTraceDepth = 0;

class SaveTraceScope
{
public:
    SaveTraceScope()
    {
        if (saveTraceDepth == 0)
            ZQ::startSaveTraceSession();
        ++saveTraceDepth;
    }
    ~SaveTraceScope() { --saveTraceDepth; }
    SaveTraceScope(const SaveTraceScope &) = delete;
    SaveTraceScope &operator=(const SaveTraceScope &) = delete;
};

void trace(const QByteArray &message)
{
    ZQ::appendSaveTrace(message);
}

CodeEditor *codeEditorAt(QTabWidget *tabs, int index)
{
    return tabs ? qobject_cast<CodeEditor *>(tabs->widget(index)) : nullptr;
}

} // namespace

bool MainWindow::askTypedFileName(const QString &title, const QString &label,
                                  const QString &initial, QString *name)
{
    ZQ::TextInputRequest request;
    request.title = title;
    request.label = label;
    request.text = initial;
    QString answer;
    if (!ZQ::prompts().getText(this, request, &answer) || answer.trimmed().isEmpty())
        return false;
    // The name becomes a file in the source folder: "../x" or "a/b" would land elsewhere.
    const QString problem = ZQ::typedNameProblem(answer.trimmed(), ZQ::TypedNameKind::File);
    if (!problem.isEmpty()) {
        ZQ::showMessage(this, QMessageBox::Warning, title, problem);
        return false;
    }
    *name = answer.trimmed();
    return true;
}

bool MainWindow::askNewCodeFileName(QString *name)
{
    return askTypedFileName(QStringLiteral("新建文件"),
                            QStringLiteral("请输入文件名（不需要扩展名）："),
                            QStringLiteral("新文件"), name);
}

void MainWindow::onNewProject()
{
    NewProjectDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("新建项目"));
    dialog.setMinimumSize(480, 420);
    dialog.setMaximumSize(560, 500);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ZQ::ProjectInfo info = dialog.projectInfo();
    if (dialog.isSingleFile()) {
        m_projectManager->startNewSingleFileProgram(ZQ::singleFileProgramTemplate());
        // The model keeps the program's text only: it is shown in a code tab, where Run builds
        // it (a program without a project builds the current tab).
        openUnsavedCodeTab(QStringLiteral("未命名.zq"), m_projectManager->singleFileCode());
    } else
        m_projectManager->createProject(info);

    const QString platform
        = info.targetPlatform.isEmpty() ? QStringLiteral("x64") : info.targetPlatform;
    if (m_platformCombo) {
        const int index = m_platformCombo->findData(platform, Qt::UserRole,
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_platformCombo->setCurrentIndex(index);
    }
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Compiler/defaultArch"), platform);
    leaveWelcomePage();
}

void MainWindow::onNewFile()
{
    leaveWelcomePage();
    if (m_projectManager->hasOpenProject()) {
        onNewFileInProject();
        return;
    }
    QString typed;
    if (!askNewCodeFileName(&typed))
        return;
    const QString name = ZQ::typedCodeFileName(typed, true);
    openUnsavedCodeTab(name, ZQ::codeFileHeaderTemplate(name, QDateTime::currentDateTime()));
}

CodeEditor *MainWindow::openUnsavedCodeTab(const QString &title, const QString &text)
{
    if (!m_editorTabWidget)
        return nullptr;
    CodeEditor *editor = setupCodeEditor();
    editor->setPlainText(text);
    editor->document()->setModified(false);
    m_editorTabWidget->setCurrentIndex(m_editorTabWidget->addTab(editor, title));
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
    // Typing goes to the new tab: after the dialog that asked for it the window takes the
    // activation back itself (a window manager does not always return it).
    QTimer::singleShot(0, editor, [editor] {
        editor->window()->activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
    });
    return editor;
}

void MainWindow::onAddNewFile()
{
    onNewFile();
}

void MainWindow::onNewFileInProject()
{
    if (!m_projectManager->hasOpenProject()) {
        onNewFile();
        return;
    }
    QString typed;
    if (!askNewCodeFileName(&typed))
        return;
    const QString name = ZQ::typedCodeFileName(typed, false);
    const QString path = m_projectManager->currentProjectPath() + QStringLiteral("/source/") + name;
    if (QFileInfo::exists(path)) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("文件已存在"),
                        QStringLiteral("文件 %1 已经存在，请使用其他名称。").arg(name));
        return;
    }
    if (!ZQ::writeNewTextFile(path,
                              ZQ::projectCodeFileTemplate(name, QDateTime::currentDateTime()))) {
        showCriticalMessage(QStringLiteral("创建文件失败"),
                            QStringLiteral("无法创建文件 %1").arg(path));
        return;
    }
    if (m_projectManager->addFile(QStringLiteral("source/") + name)) {
        m_projectManager->saveProject();
        refreshProjectTree(m_projectManager->currentProject());
        openFile(path);
        statusBar()->showMessage(QStringLiteral("已创建并添加到项目: %1").arg(name), 3000);
    } else {
        showWarningMessage(QStringLiteral("添加失败"), QStringLiteral("文件可能已在项目中"));
    }
    statusBar()->showMessage(QStringLiteral("已创建文件: %1").arg(name), 3000);
}

void MainWindow::onNewClassFileInProject()
{
    const QString title = QStringLiteral("新建类文件");
    if (!m_projectManager->hasOpenProject()) {
        ZQ::showMessage(this, QMessageBox::Information, title,
                        QStringLiteral("请先打开或创建一个项目。"));
        return;
    }
    QString className;
    if (!askTypedFileName(title, QStringLiteral("请输入类名（将作为文件名，不需要扩展名）："),
                          QStringLiteral("我的类"), &className)) {
        return;
    }
    bool digitsOnly = true;
    for (const QChar c : className)
        digitsOnly = digitsOnly && c.isDigit();
    if (digitsOnly) {
        ZQ::showMessage(
            this, QMessageBox::Information, title,
            QStringLiteral("类名\"%1\"为纯数字，已允许创建；建议使用字母或汉字开头的名称以便阅读。")
                .arg(className));
    }
    const QString fileName = ZQ::typedClassFileName(className);
    const QString path
        = m_projectManager->currentProjectPath() + QStringLiteral("/source/") + fileName;
    if (QFileInfo::exists(path)) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("文件已存在"),
                        QStringLiteral("文件 %1 已经存在，请使用其他名称。").arg(fileName));
        return;
    }
    if (!ZQ::writeNewTextFile(path, ZQ::classFileTemplate(className))) {
        showCriticalMessage(QStringLiteral("创建失败"),
                            QStringLiteral("无法创建文件 %1").arg(path));
        return;
    }
    m_projectManager->addFile(QStringLiteral("source/") + fileName);
    m_projectManager->saveProject();
    refreshProjectTree(m_projectManager->currentProject());
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
    openFile(path);
    statusBar()->showMessage(QStringLiteral("已创建类文件: %1").arg(fileName), 3000);
}

void MainWindow::onOpenProject()
{
    const QString path = ZQ::prompts().getOpenFileName(
        this, QStringLiteral("打开项目"), QString(),
        QStringLiteral("ZQ 项目 (*.zqproj);;ZQ 单文件 (*.zq);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    // The model reports a failure itself; the path enters the recent files either way.
    if (path.endsWith(QLatin1String(".zq")))
        m_projectManager->openSingleFileProgram(path);
    else
        m_projectManager->openProject(path);
    addRecentFile(path);
    leaveWelcomePage();
}

void MainWindow::onOpenFile()
{
    const QString path = ZQ::prompts().getOpenFileName(
        this, QStringLiteral("打开文件"), QString(),
        QStringLiteral(
            "Z++ 源代码 (*.zc *.zpi *.zt);;ZQ 单文件 (*.zq);;界面文件 (*.zui);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    openFile(path);
    addRecentFile(path);
    leaveWelcomePage();
}

void MainWindow::onRecentFile()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (QFileInfo::exists(path)) {
        // A project file opens the project, as from the welcome page, not its JSON text.
        if (path.endsWith(QLatin1String(".zqproj"), Qt::CaseInsensitive))
            onOpenRecentProject(path);
        else
            openFile(path);
        return;
    }
    ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("警告"),
                    QStringLiteral("文件不存在 %1").arg(path));
    m_recentFiles.removeAll(path);
    rebuildRecentFilesMenu();
}

void MainWindow::onSave()
{
    SaveTraceScope scope;
    trace("onSave: enter");
    commitZqwinPropertyPanelEdits();
    trace("onSave: after commitZqwinPropertyPanelEdits");
    const bool hasProject = m_projectManager->hasOpenProject();
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    // The design page is on screen: Save means the design, even though a code tab stays current
    // behind it.
    if (m_centralTabWidget && m_centralTabWidget->currentIndex() == 1 && hasProject) {
        trace("onSave: design tab branch -> saveCurrentUIFile");
        saveCurrentUIFile();
    } else if (editor && !editor->filePath().isEmpty()) {
        trace("onSave: before saveCodeFile");
        saveCodeFile(editor->filePath(), editor, true, true, true);
        trace("onSave: after saveCodeFile, before saveZqwin");
        saveZqwinProjectCanvasIfModified(true);
        trace("onSave: after saveZqwin");
    } else if (editor && !hasProject) {
        onSaveAs();
    } else if (editor && !nameUnnamedEditorInProject(editor)) {
        return;
    }
    trace("onSave: leave");
}

bool MainWindow::nameUnnamedEditorInProject(CodeEditor *editor)
{
    QString typed;
    if (!askTypedFileName(QStringLiteral("保存文件"),
                          QStringLiteral("请输入文件名（不需要扩展名）："),
                          QStringLiteral("未命名"), &typed)) {
        return false;
    }
    const QString name = ZQ::typedCodeFileName(typed, true);
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    const QString path = project.path + QStringLiteral("/source/") + name;
    if (QFileInfo::exists(path)
        && ZQ::askYesNoQuestion(this, QStringLiteral("文件已存在"),
                                QStringLiteral("文件 %1 已经存在，是否覆盖？").arg(name),
                                QMessageBox::No)
            != QMessageBox::Yes) {
        return false;
    }
    editor->setFilePath(path);
    const int index = m_editorTabWidget->indexOf(editor);
    if (index >= 0)
        m_editorTabWidget->setTabText(index, editorTabLabel(path));
    // Only a file that was written joins the project.
    if (saveCurrentFile(path))
        m_projectManager->addFile(QStringLiteral("source/") + name);
    saveZqwinProjectCanvasIfModified(true);
    return true;
}

void MainWindow::onSaveAs()
{
    const QString path = ZQ::prompts().getSaveFileName(this, QStringLiteral("另存为"), QString(),
                                                       QString::fromUtf8(kCodeFileFilter));
    if (path.isEmpty())
        return;
    saveCurrentFile(path);
    // A single-file program keeps its design beside it.
    if (path.endsWith(QLatin1String(".zq"), Qt::CaseInsensitive) && m_designCanvas) {
        const QString design = path.left(path.size() - 3) + QStringLiteral(".zui");
        if (!m_designCanvas->saveToFile(design))
            reportDesignSaveFailure(design, m_designCanvas->lastError());
    }
}

QString MainWindow::designSaveFailureText(const QString &file, const QString &reason)
{
    const QString lead = QStringLiteral("无法保存界面文件");
    // A designer whose reason already says so is not repeated.
    if (reason.startsWith(lead))
        return reason;
    return QStringLiteral("无法保存界面文件: %1")
        .arg(reason.isEmpty() ? QDir::toNativeSeparators(file) : reason);
}

void MainWindow::reportDesignSaveFailure(const QString &file, const QString &reason)
{
    showCriticalMessage(QStringLiteral("错误"), designSaveFailureText(file, reason));
}

void MainWindow::saveCurrentUIFile()
{
    SaveTraceScope scope;
    trace("saveCurrentUIFile: enter");
    commitZqwinPropertyPanelEdits();
    trace("saveCurrentUIFile: after commit");
    if (m_duilibCanvas && m_duilibCanvas->isModified()) {
        QString target = m_duilibCanvas->currentFilePath();
        // Only a Duilib project's window file may take the design: another back-end's main
        // window file is no Duilib XML.
        if (target.isEmpty() && currentBackendKey() == QLatin1String("dezu")) {
            const ZQ::ProjectInfo project = m_projectManager->currentProject();
            target = QDir(project.path)
                         .absoluteFilePath(project.mainWindowFile.isEmpty()
                                               ? QStringLiteral("ui/主窗口.xml")
                                               : project.mainWindowFile);
        }
        QString error;
        if (!target.isEmpty()) {
            if (writeDuilibDesign(target, &error))
                statusBar()->showMessage(
                    QStringLiteral("界面已保存: %1").arg(QFileInfo(target).fileName()), 3000);
            else
                showCriticalMessage(QStringLiteral("错误"), error);
        }
    }
    if (m_designCanvas && m_designCanvas->isModified()) {
        QString target = m_designCanvas->filePath();
        if (target.isEmpty() && m_projectManager->hasOpenProject()) {
            const ZQ::ProjectInfo project = m_projectManager->currentProject();
            if (!project.mainWindowFile.isEmpty())
                target = project.path + QLatin1Char('/') + project.mainWindowFile;
            else if (!project.windowFiles.isEmpty())
                target = project.path + QLatin1Char('/') + project.windowFiles.first();
        }
        if (!target.isEmpty()) {
            // A failed write keeps the modified flag: the design is still unsaved.
            if (m_designCanvas->saveToFile(target)) {
                statusBar()->showMessage(
                    QStringLiteral("界面已保存: %1").arg(QFileInfo(target).fileName()), 3000);
            } else {
                reportDesignSaveFailure(target, m_designCanvas->lastError());
            }
        }
    }
    saveZqwinProjectCanvasIfModified(true);
    trace("saveCurrentUIFile: leave");
}

void MainWindow::commitZqwinPropertyPanelEdits()
{
    trace("commitZqwinPropertyPanelEdits: enter");
    if (m_zqwinPropertyPanel)
        m_zqwinPropertyPanel->syncToTarget();
    trace("commitZqwinPropertyPanelEdits: leave");
}

bool MainWindow::saveZqwinProjectCanvasIfModified(bool showStatus)
{
    trace("saveZqwinProjectCanvasIfModified: enter");
    if (!m_projectManager || !m_projectManager->hasOpenProject()) {
        trace("saveZqwinProjectCanvasIfModified: skip no project");
        return false;
    }
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    if (project.uiBackend != QLatin1String("zqwin")) {
        trace("saveZqwinProjectCanvasIfModified: skip not zqwin backend");
        return false;
    }
    if (!m_zqwinCanvas || !m_zqwinCanvas->isModified()) {
        trace("saveZqwinProjectCanvasIfModified: skip canvas or not modified");
        return false;
    }
    QString target = m_zqwinCanvas->filePath();
    if (target.isEmpty())
        target = QDir(project.path).absoluteFilePath(QStringLiteral("ui/主窗口.zqwin"));
    if (target.isEmpty()) {
        trace("saveZqwinProjectCanvasIfModified: skip empty path");
        return false;
    }
    trace("saveZqwinProjectCanvasIfModified: schedule deferred saveToFile");
    // Later, so that the save requests of this event (and the property panel's edits) finish
    // first. The step writes only into the project it was meant for.
    const QString projectPath = project.path;
    QTimer::singleShot(0, this, [this, target, showStatus, projectPath] {
        trace("saveZqwinProjectCanvasIfModified: deferred tick");
        if (!m_zqwinCanvas || !m_projectManager || !m_projectManager->hasOpenProject())
            return;
        const ZQ::ProjectInfo now = m_projectManager->currentProject();
        if (now.path != projectPath || now.uiBackend != QLatin1String("zqwin")
            || !m_zqwinCanvas->isModified()) {
            return;
        }
        if (!m_zqwinCanvas->saveToFile(target)) {
            trace("saveZqwinProjectCanvasIfModified: deferred saveToFile failed");
            reportDesignSaveFailure(target, m_zqwinCanvas->lastError());
            return;
        }
        if (showStatus) {
            statusBar()->showMessage(
                QStringLiteral("ZQ窗口界面已保存: %1").arg(QFileInfo(target).fileName()), 3000);
        }
        trace("saveZqwinProjectCanvasIfModified: deferred done");
    });
    return true;
}

void MainWindow::onSaveAll()
{
    saveAllFilesWorkerImpl(false);
}

void MainWindow::onSaveAllFromUi()
{
    // After the menu or tool button that asked has finished its event.
    QMetaObject::invokeMethod(this, "saveAllFilesWorker", Qt::QueuedConnection);
}

void MainWindow::saveAllFilesWorker()
{
    saveAllFilesWorkerImpl(true);
}

void MainWindow::saveAllFilesWorkerImpl(bool deferDiskPhase)
{
    saveAllFiles(deferDiskPhase, true);
}

bool MainWindow::saveAllFiles(bool deferDiskPhase, bool askNames)
{
    SaveTraceScope scope;
    trace("saveAllFilesWorkerImpl: enter");
    if (!m_editorTabWidget || !m_projectManager)
        return false;
    bool ok = true;
    int count = 0;
    for (int i = 0; i < m_editorTabWidget->count(); ++i) {
        CodeEditor *editor = codeEditorAt(m_editorTabWidget, i);
        if (!editor || !editor->document()->isModified())
            continue;
        if (!editor->filePath().isEmpty()) {
            if (saveCodeFile(editor->filePath(), editor, false, false, false))
                ++count;
            else
                ok = false;
        } else if (askNames) {
            // Named (or not, when the user cancels) by the Save command, on the code page
            // where the user sees which tab it asks about; not counted here.
            m_editorTabWidget->setCurrentIndex(i);
            if (m_centralTabWidget)
                m_centralTabWidget->setCurrentIndex(0);
            onSave();
            if (editor->document()->isModified())
                ok = false;
        }
    }
    commitZqwinPropertyPanelEdits();
    trace("saveAllFilesWorkerImpl: after editor loop + commit");
    ModifiedDesigns designs;
    collectModifiedDesigns(m_projectManager->hasOpenProject(), designs);

    if (deferDiskPhase && designs.any()) {
        trace("saveAllFilesWorkerImpl: schedule deferred disk phase");
        QTimer::singleShot(0, this, [this, count]() {
            trace("saveAllFilesWorkerImpl: deferred lambda enter");
            commitZqwinPropertyPanelEdits();
            trace("saveAllFilesWorkerImpl: deferred after commit");
            if (!m_projectManager)
                return;
            ModifiedDesigns now;
            collectModifiedDesigns(m_projectManager->hasOpenProject(), now);
            int written = count;
            bool projectSaved = false;
            runSaveAllDiskPhase("saveAll deferred: ", now, written, projectSaved);
            trace("saveAll deferred: before finishSaveAllPostWrite");
            finishSaveAllPostWrite(written, projectSaved);
        });
        return ok;
    }
    bool projectSaved = false;
    if (!runSaveAllDiskPhase("saveAll sync: ", designs, count, projectSaved))
        ok = false;
    trace("saveAll sync: before finishSaveAllPostWrite");
    finishSaveAllPostWrite(count, projectSaved);
    return ok;
}

bool MainWindow::runSaveAllDiskPhase(const QByteArray &prefix, const ModifiedDesigns &designs,
                                     int &count, bool &projectSaved)
{
    bool ok = true;
    if (m_projectManager->hasOpenProject()) {
        if (designs.legacyModified && m_designCanvas) {
            trace(prefix + "before design saveCurrentFile");
            if (m_designCanvas->saveCurrentFile()) {
                ++count;
            } else {
                ok = false;
                reportDesignSaveFailure(m_designCanvas->filePath(), m_designCanvas->lastError());
            }
        }
        if (designs.zqwinModified && m_zqwinCanvas) {
            trace(prefix + "before zqwin saveCurrentFile");
            // A native design that has no file yet is written by Save, which knows the
            // project's default window file; save-all neither writes nor counts it.
            const QString file = m_zqwinCanvas->filePath();
            if (!file.isEmpty()) {
                if (m_zqwinCanvas->saveToFile(file)) {
                    ++count;
                } else {
                    ok = false;
                    reportDesignSaveFailure(file, m_zqwinCanvas->lastError());
                }
            }
            trace(prefix + "after zqwin saveCurrentFile");
        }
        // The Duilib design is written here too, so that save-all (and with it auto-save and
        // closing) keeps it. A design that has no file yet is written by Save.
        if (designs.duilibModified && m_duilibCanvas
            && !m_duilibCanvas->currentFilePath().isEmpty()) {
            trace(prefix + "before duilib saveToFile");
            QString error;
            if (writeDuilibDesign(QString(), &error)) {
                ++count;
            } else {
                ok = false;
                showCriticalMessage(QStringLiteral("错误"), error);
            }
        }
        if (designs.d2dModified && m_d2dCanvas) {
            trace(prefix + "before d2d saveToFile");
            const QString file = m_d2dCanvas->currentFile();
            if (m_d2dCanvas->saveToFile(QString())) {
                ++count;
            } else if (!file.isEmpty()) {
                ok = false;
                reportDesignSaveFailure(file, QString());
            }
            trace(prefix + "after d2d saveToFile");
        }
        if (designs.projectModified) {
            projectSaved = m_projectManager->saveProject();
            if (!projectSaved)
                ok = false;
        }
    } else if (!designs.standaloneUiPath.isEmpty() && m_designCanvas) {
        if (m_designCanvas->saveToFile(designs.standaloneUiPath)) {
            ++count;
        } else {
            ok = false;
            reportDesignSaveFailure(designs.standaloneUiPath, m_designCanvas->lastError());
        }
    }
    return ok;
}

void MainWindow::collectModifiedDesigns(bool hasProject, ModifiedDesigns &designs)
{
    designs = ModifiedDesigns();
    if (hasProject) {
        designs.legacyModified = m_designCanvas && m_designCanvas->isModified()
            && !m_designCanvas->filePath().isEmpty();
        designs.zqwinModified = m_zqwinCanvas && m_zqwinCanvas->isModified();
        designs.duilibModified = m_duilibCanvas && m_duilibCanvas->isModified();
        designs.d2dModified = m_d2dCanvas && m_d2dCanvas->modified();
        designs.projectModified = m_projectManager && m_projectManager->isModified();
        return;
    }
    if (!m_designCanvas || !m_designCanvas->isModified())
        return;
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    const QString path = editor ? editor->filePath() : QString();
    if (path.endsWith(QLatin1String(".zc"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".zq"), Qt::CaseInsensitive)) {
        const QString candidate = path.left(path.size() - 3) + QStringLiteral(".zui");
        if (QFileInfo::exists(candidate))
            designs.standaloneUiPath = candidate;
    }
}

void MainWindow::finishSaveAllPostWrite(int savedCount, bool projectSaved)
{
    trace("finishSaveAllPostWrite: enter");
    if (savedCount > 0 || projectSaved) {
        trace("finishSaveAllPostWrite: refreshEditorTabTitles");
        refreshEditorTabTitles();
        trace("finishSaveAllPostWrite: scheduleSyncProjectFunctionsToEditor");
        scheduleSyncProjectFunctionsToEditor();
    }
    m_designModified = false;
    trace("finishSaveAllPostWrite: updateWindowTitle");
    updateWindowTitle();
    if (savedCount < 1) {
        trace("finishSaveAllPostWrite: showMessage none");
        statusBar()->showMessage(QStringLiteral("没有需要保存的文件"), 3000);
    } else {
        trace("finishSaveAllPostWrite: showMessage saved count");
        statusBar()->showMessage(QStringLiteral("已保存 %1 个文件").arg(savedCount), 3000);
    }
    trace("finishSaveAllPostWrite: leave");
}

void MainWindow::onAutoSave()
{
    // A save already running (its question box turns the event loop) is not entered again.
    if (saveTraceDepth > 0)
        return;
    // An unnamed tab has nowhere to go without asking, and auto-save asks nothing.
    bool pending = (m_designCanvas && m_designCanvas->isModified())
        || (m_zqwinCanvas && m_zqwinCanvas->isModified())
        || (m_duilibCanvas && m_duilibCanvas->isModified())
        || (m_d2dCanvas && m_d2dCanvas->modified());
    for (int i = 0; !pending && m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
        CodeEditor *editor = codeEditorAt(m_editorTabWidget, i);
        pending = editor && editor->document()->isModified() && !editor->filePath().isEmpty();
    }
    if (!pending)
        return;
    QStringList failures;
    m_gatheredFailures = &failures;
    const bool saved = saveAllFiles(false, false) && failures.isEmpty();
    m_gatheredFailures = nullptr;
    if (saved) {
        m_autoSaveFailure.clear();
        statusBar()->showMessage(QStringLiteral("已自动保存"), 2000);
        return;
    }
    // A write that fails on every tick is shown in a box once; the status line keeps saying so
    // until a tick succeeds.
    const QString failure
        = failures.isEmpty() ? QStringLiteral("有文件未能写入") : failures.join('\n');
    statusBar()->showMessage(QStringLiteral("自动保存失败: %1").arg(failures.value(0, failure)));
    if (failure != m_autoSaveFailure) {
        m_autoSaveFailure = failure;
        showCriticalMessage(QStringLiteral("自动保存失败"), failure);
    }
}
