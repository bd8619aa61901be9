// Run, Debug, Stop, Clean and Rebuild. Every request is a queued (or blocking-queued) call of a
// build-controller slot by name; the program starts when the compile result comes back.

#include "mainwindow.h"

#include "applog.h"
#include "buildrecords.h"
#include "codeeditor.h"
#include "compiler.h"
#include "designcanvas.h"
#include "outputpanel.h"
#include "zqwindesigncanvas.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>

QString breakpointSignature(const CompilerDebugBreakpointsMap &breakpoints)
{
    // The canonical text itself is the signature: a hash of it would let two different sets of
    // breakpoints compare equal, and the skipped compile would run the old ones.
    QStringList files = breakpoints.keys();
    // Files and lines are both sorted, so the order in which tabs were opened or breakpoints were
    // set does not change the signature.
    std::sort(files.begin(), files.end());
    QString text;
    for (const QString &file : qAsConst(files)) {
        QList<int> lines = breakpoints.value(file);
        std::sort(lines.begin(), lines.end());
        text += file + QLatin1Char('|');
        for (int line : qAsConst(lines))
            text += QString::number(line) + QLatin1Char(',');
        text += QLatin1Char(';');
    }
    return text;
}

// Looks at the active project only: a program running for another open project does not count.
// Without an active project the answer is false.
bool MainWindow::activeProjectRuns() const
{
    const QString active = activeProjectPath();
    return !active.isEmpty() && m_runningProjects.contains(active);
}

void MainWindow::onRun()
{
    m_compileTimer.invalidate();
    ZQ::removeRunTrace();
    ZQ::appendRunTrace("onRun: enter");
    if (!m_compiler || !m_outputPanel) {
        ZQ::appendRunTrace("onRun: exit null compiler or outputPanel");
        return;
    }
    ZQ::appendRunTrace("onRun: check building/running");
    // Refuses with a message for the user, whereas onDebug returns silently on the same condition.
    if (m_isCompiling || activeProjectRuns()) {
        m_outputPanel->appendOutput(
            m_isCompiling
                ? QStringLiteral("正在编译中，请等待...")
                : QStringLiteral("当前活动项目已有程序在运行，请先停止或切换到其它项目。"));
        ZQ::appendRunTrace("onRun: blocked (building or running)");
        return;
    }
    // Set before the build is requested, as the flag decides what happens when the compile result
    // arrives.
    m_runAfterCompile = true;
    // Queued ahead of the build so that a debug mode and breakpoints left from an earlier debug
    // run do not carry over into a normal one.
    QMetaObject::invokeMethod(m_compiler, "slotSetDebugMode", Qt::QueuedConnection,
                              Q_ARG(bool, false));
    QMetaObject::invokeMethod(m_compiler, "slotSetDebugBreakpoints", Qt::QueuedConnection,
                              Q_ARG(CompilerDebugBreakpointsMap, CompilerDebugBreakpointsMap()));
    ZQ::appendRunTrace("onRun: calling onBuild");
    onBuild();
    ZQ::appendRunTrace("onRun: onBuild returned");
}

void MainWindow::onDebug()
{
    if (!m_compiler || !m_outputPanel)
        return;
    if (m_isCompiling || activeProjectRuns())
        return;
    m_compileTimer.invalidate();

    CompilerDebugBreakpointsMap breakpoints;
    bool editorModified = false;
    // Breakpoints live in the editors, so only files open in a tab contribute any. Tabs that are
    // not code editors are skipped, and without a tab widget the loop does not run.
    for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (!editor)
            continue;
        // Counts unsaved changes in any open code editor, including those without breakpoints,
        // since each of them rules out skipping the compile.
        editorModified = editorModified || editor->document()->isModified();
        if (!editor->breakpoints.isEmpty())
            breakpoints.insert(editor->filePath(), editor->breakpoints);
    }

    if (breakpoints.isEmpty()) {
        m_outputPanel->appendOutput(QStringLiteral("⚡ 调试模式：未设置断点，将以普通模式运行"));
        m_outputPanel->appendOutput(
            QStringLiteral("💡 提示：在代码编辑器左侧行号区域点击即可设置断点"));
        QMetaObject::invokeMethod(m_compiler, "slotSetDebugMode", Qt::QueuedConnection,
                                  Q_ARG(bool, false));
        QMetaObject::invokeMethod(m_compiler, "slotSetDebugBreakpoints", Qt::QueuedConnection,
                                  Q_ARG(CompilerDebugBreakpointsMap, breakpoints));
        onRun();
        return;
    }

    const QString signature = breakpointSignature(breakpoints);
    CompilerFastSkipSnapshot snapshot;
    // Blocks because the snapshot is read right below. Qt requires the receiver to live in another
    // thread for this kind of call; in the same thread it would deadlock.
    QMetaObject::invokeMethod(m_compiler, "slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
                              Q_RETURN_ARG(CompilerFastSkipSnapshot, snapshot));
    const bool designModified = (m_designCanvas && m_designCanvas->isModified())
        || (m_zqwinCanvas && m_zqwinCanvas->isModified());
    const bool skip = !snapshot.exePath.isEmpty() && QFileInfo::exists(snapshot.exePath)
        && snapshot.debugMode && snapshot.builtWithDebugMode && !editorModified && !designModified
        && !m_designModified && !m_lastDebugBuildKey.isEmpty() && m_lastDebugBuildKey == signature;
    if (skip) {
        m_outputPanel->appendOutput(
            QStringLiteral("无修改且断点未变化，跳过编译，直接调试运行..."));
        QMetaObject::invokeMethod(m_compiler, "run", Qt::QueuedConnection);
        return;
    }

    int count = 0;
    for (const QList<int> &lines : qAsConst(breakpoints))
        count += lines.size();
    m_outputPanel->appendOutput(QStringLiteral("🔴 调试模式启动，共 %1 个断点：").arg(count));
    for (auto it = breakpoints.constBegin(); it != breakpoints.constEnd(); ++it) {
        QStringList lines;
        for (int line : it.value())
            lines << QString::number(line);
        m_outputPanel->appendOutput(
            QStringLiteral("   📄 %1 → 行 %2")
                .arg(QFileInfo(it.key()).fileName(), lines.join(QStringLiteral(", "))));
    }
    QMetaObject::invokeMethod(m_compiler, "slotSetDebugMode", Qt::QueuedConnection,
                              Q_ARG(bool, true));
    QMetaObject::invokeMethod(m_compiler, "slotSetDebugBreakpoints", Qt::QueuedConnection,
                              Q_ARG(CompilerDebugBreakpointsMap, breakpoints));
    // Kept apart from m_lastDebugBuildKey, which the skip test reads: at this point the build has
    // only been requested, not finished.
    m_pendingDebugBuildKey = signature;
    m_runAfterCompile = true;
    onBuild();
}

void MainWindow::onStopRun()
{
    if (!m_compiler || !activeProjectRuns())
        return;
    // Waits for the slot to return, so the message below is not printed before the stop request
    // has been handled.
    QMetaObject::invokeMethod(m_compiler, "stopRunForProject", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, activeProjectPath()));
    // Keeps a compile result that is still to come from starting the program again.
    m_runAfterCompile = false;
    if (m_outputPanel)
        m_outputPanel->appendOutput(QStringLiteral("已停止当前活动项目的运行"));
}

void MainWindow::onClean()
{
    if (m_isCompiling)
        return;
    // An empty key fails the skip test in onDebug, so the next debug run with breakpoints compiles
    // again after its output was cleaned.
    m_lastDebugBuildKey.clear();
    m_pendingDebugBuildKey.clear();
    if (m_statusLabel)
        m_statusLabel->setText(QStringLiteral("清理中..."));
    if (m_outputPanel)
        m_outputPanel->appendOutput(
            QStringLiteral("开始清理 build 目录（x86/x64，debug/release）..."));
    // Only queued: this returns before anything has been removed, and the label set above shows
    // the state meanwhile.
    if (m_compiler)
        QMetaObject::invokeMethod(m_compiler, "clean", Qt::QueuedConnection);
}

// Checks for a running compile itself, because onClean would return silently and onBuild would
// still be called. The clean request is queued first, ahead of the build.
void MainWindow::onRebuild()
{
    if (m_isCompiling)
        return;
    onClean();
    onBuild();
}
