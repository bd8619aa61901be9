// What the build controller reports back: the start and the end of a compile, errors without a
// file, the tool-chain notice, the start of the program after Run; and the error list: a click
// on a row opens its file at its line with the related lines marked, and the editors' live
// checks keep their own rows.

#include "mainwindow.h"

#include "applog.h"
#include "apppaths.h"
#include "codeeditor.h"
#include "compiler.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "toolchainnotice.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QString noToolChainMarker = QStringLiteral("[ZELQORA_NO_TOOLCHAIN]");
const QString liveCheckPrefix = QStringLiteral("[语法检查] ");

// The first line of a failed build's output that says something: the tool-chain marker and the
// exit-code lines are bookkeeping.
QString failureSummary(const QString &output)
{
    const QStringList lines = output.trimmed().split(
        QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line == noToolChainMarker
            || line.startsWith(QLatin1String("Compilation failed, exit code:"))
            || line.startsWith(QLatin1String("[process_exit]")))
            continue;
        return line;
    }
    return QStringLiteral("编译失败：未能识别具体错误。");
}

QString absoluteIn(const QString &file, const QString &folder)
{
    if (QFileInfo(file).isAbsolute() || folder.isEmpty())
        return QFileInfo(file).absoluteFilePath();
    return QFileInfo(QDir(folder).filePath(file)).absoluteFilePath();
}

} // namespace

void MainWindow::onCompileStarted()
{
    ZQ::appendRunTrace("onCompileStarted: enter");
    m_compileTimer.start();
    m_isCompiling = true;
    m_errorListProject = activeProjectPath();
    for (QAction *action : {m_buildAction, m_runAction, m_debugAction}) {
        if (action)
            action->setEnabled(false);
    }
    if (m_statusLabel)
        m_statusLabel->setText(QStringLiteral("编译中..."));
    if (m_outputPanel)
        m_outputPanel->errorList()->clearAll();
    if (m_editorTabWidget) {
        for (int i = 0; i < m_editorTabWidget->count(); ++i) {
            if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i)))
                editor->clearErrorMarks();
        }
    }
    ZQ::appendRunTrace("onCompileStarted: done");
}

void MainWindow::onCompileFinished(bool success, const QString &output, bool isCppBuildFailure)
{
    ZQ::appendRunTrace("onCompileFinished: enter");
    ZQ::appendRunTrace(success ? "onCompileFinished: success=true"
                               : "onCompileFinished: success=false");
    m_isCompiling = false;
    const bool timed = m_compileTimer.isValid();
    const qint64 elapsed = timed ? m_compileTimer.elapsed() : 0;

    if (success) {
        if (timed && m_outputPanel)
            m_outputPanel->appendOutput(QStringLiteral("编译耗时：%1 ms").arg(elapsed));
        if (!m_pendingDebugBuildKey.isEmpty()) {
            m_lastDebugBuildKey = m_pendingDebugBuildKey;
            m_pendingDebugBuildKey.clear();
        }
        ZQ::appendRunTrace("onCompileFinished: setting status label");
        if (m_statusLabel)
            m_statusLabel->setText(QStringLiteral("编译成功"));
        ZQ::appendRunTrace("onCompileFinished: appending to output panel");
        if (m_outputPanel) {
            m_outputPanel->hideBuildNotice();
            m_outputPanel->appendSuccess(QStringLiteral("编译成功！"));
            m_outputPanel->tabWidget()->setCurrentIndex(OutputPanel::BuildPage);
            QTimer::singleShot(0, m_outputPanel, &OutputPanel::scrollBuildOutputToEnd);
        }
        ZQ::appendRunTrace(m_runAfterCompile ? "onCompileFinished: runAfterCompile=true"
                                             : "onCompileFinished: runAfterCompile=false");
        if (m_runAfterCompile) {
            m_runAfterCompile = false;
            if (m_outputPanel)
                m_outputPanel->appendOutput(QStringLiteral("正在启动程序..."));
            ZQ::appendRunTrace("onCompileFinished: invoking run");
            if (m_compiler)
                QMetaObject::invokeMethod(m_compiler, "run", Qt::QueuedConnection);
            ZQ::appendRunTrace("onCompileFinished: run invoked");
        }
        updateActionStates();
        ZQ::appendRunTrace("onCompileFinished: success path done");
        return;
    }

    if (timed && m_outputPanel)
        m_outputPanel->appendOutput(QStringLiteral("编译失败，耗时：%1 ms").arg(elapsed));
    m_pendingDebugBuildKey.clear();
    ZQ::appendRunTrace("onCompileFinished: failure path");
    if (m_statusLabel)
        m_statusLabel->setText(QStringLiteral("编译失败"));
    if (m_outputPanel) {
        if (output.contains(noToolChainMarker)) {
            const QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
            m_outputPanel->showBuildNotice(toolChainNoticeText(
                settings.value(QStringLiteral("Compiler/toolchainDownloadUrl")).toString()));
        } else {
            m_outputPanel->hideBuildNotice();
        }
        if (isCppBuildFailure) {
            const QColor notice(255, 235, 120);
            m_outputPanel->appendColoredOutput(QStringLiteral("编译未完成。"), notice);
            m_outputPanel->appendColoredOutput(QStringLiteral("请查看底部「错误」标签页中的说明。"),
                                               notice);
            if (m_outputPanel->errorList()->errorCount() == 0)
                m_outputPanel->addError(QString(), 0, 0, failureSummary(output));
        } else if (m_outputPanel->errorList()->errorCount() == 0) {
            // The output repeats the errors the list shows already, each in its row with its
            // file and line: a row of its own only when no error came.
            const QString text = output.trimmed();
            m_outputPanel->addError(QString(), 0, 0,
                                    text.isEmpty() ? QStringLiteral("编译失败。") : text);
        }
        m_outputPanel->tabWidget()->setCurrentIndex(m_outputPanel->errorList()->errorCount() > 0
                                                        ? OutputPanel::ErrorPage
                                                        : OutputPanel::BuildPage);
        QTimer::singleShot(0, m_outputPanel, &OutputPanel::scrollBuildOutputToEnd);
    }
    m_runAfterCompile = false;
    updateActionStates();
}

void MainWindow::onCompileError(int line, const QString &error)
{
    if (!m_outputPanel)
        return;
    QString file;
    if (m_projectManager && m_projectManager->hasOpenProject())
        file = activeProjectPath() + QStringLiteral("/source/main.zc");
    else if (auto *editor = m_editorTabWidget
                 ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
                 : nullptr)
        file = editor->filePath();
    m_outputPanel->addError(file, line, 0, error);
}

void MainWindow::onEditorSyntaxDiagnostics(const QString &filePath,
                                           const QList<ZqSyntaxIssue> &issues)
{
    if (!m_outputPanel)
        return;
    m_outputPanel->errorList()->removeFileItemsWithPrefix(filePath, liveCheckPrefix);
    for (const ZqSyntaxIssue &issue : issues)
        m_outputPanel->addError(filePath, issue.line, issue.column,
                                liveCheckPrefix + issue.message);
}

void MainWindow::dropErrorRowsOf(const QString &projectPath)
{
    if (!m_outputPanel || projectPath.isEmpty())
        return;
    const bool builtHere = m_errorListProject == projectPath;
    m_outputPanel->errorList()->removeItemsIf([&](const QString &file, const QString &message) {
        if (QDir::isAbsolutePath(file))
            return ZQ::isInsideProjectFolder(projectPath, file);
        return builtHere && !message.startsWith(liveCheckPrefix);
    });
    if (builtHere)
        m_errorListProject.clear();
}

void MainWindow::keepErrorRowsOfActiveProject()
{
    if (!m_outputPanel)
        return;
    const QString active
        = m_projectManager->hasOpenProject() ? m_projectManager->currentProjectPath() : QString();
    const QStringList open = m_projectManager->openProjectPaths();
    // Rows of a build without a project (a single-file program) belong to no project and stay.
    const bool otherBuild = !m_errorListProject.isEmpty() && m_errorListProject != active;
    m_outputPanel->errorList()->removeItemsIf([&](const QString &file, const QString &message) {
        if (!QDir::isAbsolutePath(file))
            return otherBuild && !message.startsWith(liveCheckPrefix);
        if (!active.isEmpty() && ZQ::isInsideProjectFolder(active, file))
            return false;
        return std::any_of(open.cbegin(), open.cend(), [&](const QString &folder) {
            return ZQ::isInsideProjectFolder(folder, file);
        });
    });
    if (otherBuild)
        m_errorListProject.clear();
}

void MainWindow::onErrorItemClicked(const QString &file, int line, int column,
                                    const QString &message)
{
    Q_UNUSED(column) // the caret goes to the start of the line
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
    const auto currentEditor = [this]() -> CodeEditor * {
        return m_editorTabWidget ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
                                 : nullptr;
    };
    CodeEditor *editor = nullptr;
    if (!file.isEmpty()) {
        const bool project = m_projectManager && m_projectManager->hasOpenProject();
        const QString wanted = absoluteIn(file, project ? activeProjectPath() : QString());
        for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
            auto *candidate = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
            if (candidate && !candidate->filePath().isEmpty()
                && QFileInfo(candidate->filePath()).absoluteFilePath() == wanted) {
                m_editorTabWidget->setCurrentIndex(i);
                editor = candidate;
                break;
            }
        }
        if (!editor && QFileInfo::exists(wanted)) {
            openFile(wanted);
            editor = currentEditor();
        }
    }
    if (!editor)
        editor = currentEditor();
    if (!editor || line < 1)
        return;
    editor->goToLine(line);
    QSet<int> marked;
    if (message.contains(QStringLiteral("重复定义"))
        || message.contains(QStringLiteral("返回值类型应"))) {
        const QList<int> related = m_outputPanel
            ? m_outputPanel->errorList()->relatedErrorLines(file, message)
            : QList<int>();
        for (int related_line : related) {
            if (related_line >= 1)
                marked.insert(related_line);
        }
    }
    if (marked.isEmpty())
        marked.insert(line);
    editor->compileErrorLines = marked;
    editor->highlightCurrentLine();
    editor->setFocus();
}
