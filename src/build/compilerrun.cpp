// The program runner: one started program per project, its output passed on, its end reported
// once with the project it belongs to. Off Windows a program runs under wine in a session of its
// own, so stopping it ends wine's helpers (and a private X server) with it.

#include "apppaths.h"
#include "compiler.h"
#include "processoutput.h"
#include "toolgroupprocess.h"
#include "windowsprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {

// The folder that holds the Duilib DLL in a development tree, after the one two levels above the
// IDE: the environment's ZQ_DUILIB_DIR.
QString duilibSource()
{
    const QString relative = QStringLiteral("duilib/x64-windows-static/bin/duilib.dll");
    const QString beside
        = QDir(ZQ::applicationDirPath() + QStringLiteral("/../..")).absoluteFilePath(relative);
    if (QFileInfo::exists(beside))
        return beside;
    const QString fallback = qEnvironmentVariable("ZQ_DUILIB_DIR");
    return fallback.isEmpty() ? QString() : QDir(fallback).absoluteFilePath(relative);
}

} // namespace

QString Compiler::findExecutableToRun()
{
    if (!m_lastExePath.isEmpty() && QFileInfo::exists(m_lastExePath))
        return m_lastExePath;
    if (m_projectPath.isEmpty())
        return QString();
    const QString platform = m_targetPlatform.isEmpty() ? QStringLiteral("x64") : m_targetPlatform;
    const QString configuration = buildConfig().toLower().contains(QLatin1String("debug"))
        ? QStringLiteral("debug")
        : QStringLiteral("release");
    const QString candidate
        = QStringLiteral("%1/build/%2/%3/%4.exe")
              .arg(m_projectPath, platform, configuration, QFileInfo(m_projectPath).fileName());
    if (!QFileInfo::exists(candidate))
        return QString();
    m_lastExePath = candidate;
    return candidate;
}

void Compiler::copyDuilibFiles(const QString &exePath)
{
    const QDir exeDir = QFileInfo(exePath).absoluteDir();
    if (!exeDir.exists(QStringLiteral("duilib.dll"))) {
        const QString source = duilibSource();
        if (!source.isEmpty() && QFileInfo::exists(source))
            QFile::copy(source, exeDir.filePath(QStringLiteral("duilib.dll")));
    }
    if (m_projectPath.isEmpty())
        return;
    const QDir ui(m_projectPath + QStringLiteral("/ui"));
    if (!ui.exists())
        return;
    for (const QString &name : ui.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile::remove(exeDir.filePath(name));
        QFile::copy(ui.filePath(name), exeDir.filePath(name));
    }
}

bool Compiler::run()
{
    const QString key = ZQ::normalizeProjectPath(m_projectPath);
    const QString exe = findExecutableToRun();
    if (exe.isEmpty()) {
        emit runFinished(-1, key);
        return false;
    }
    if (m_uiBackend == QLatin1String("dezu"))
        copyDuilibFiles(exe);

    // The old program of this project ends, and is reported, before the new one starts:
    // otherwise its late runFinished would show the new program as stopped.
    for (int i = m_runningPrograms.size() - 1; i >= 0; --i) {
        if (ZQ::normalizeProjectPath(m_runningPrograms.at(i).projectKey) == key)
            reapProgram(m_runningPrograms.takeAt(i));
    }

    for (int i = m_pendingRuns.size() - 1; i >= 0; --i) {
        if (ZQ::normalizeProjectPath(m_pendingRuns.at(i).projectKey) == key)
            emit runFinished(-1, m_pendingRuns.takeAt(i).projectKey);
    }

#ifndef Q_OS_WIN
    if (!m_winePrefixReady) {
        if (!QFileInfo::exists(ZQPlatform::winePrefixStamp(m_winePrefix))) {
            // The run counts as started (the GUI shows Stop and holds Build back) while the
            // prefix is made off this thread.
            m_pendingRuns.append({key, QFileInfo(exe).absoluteFilePath()});
            emit runStarted(key);
            prepareWinePrefix();
            return true;
        }
        QString error;
        if (!ZQPlatform::ensureWinePrefix(m_winePrefix, &error)) {
            emit debugOutput(error);
            emit runFinished(-1, key);
            return false;
        }
        m_winePrefixReady = true;
    }
#endif
    emit runStarted(key);
    launchProgram(exe, key);
    return true;
}

void Compiler::prepareWinePrefix()
{
    if (m_winePrefixJob)
        return; // one preparation serves every run that waits
    emit debugOutput(QStringLiteral("正在准备 wine 运行环境（首次约需 30 秒）..."));
    auto job = std::make_shared<WinePrefixJob>();
    job->owner = this;
    job->prefix = m_winePrefix;
    m_winePrefixJob = job;
    QThread *thread = QThread::create([job] {
        QString error;
        const bool ready = ZQPlatform::ensureWinePrefix(job->prefix, &error);
        const std::lock_guard<std::mutex> hold(job->mutex);
        if (job->owner) {
            Compiler *owner = job->owner;
            QMetaObject::invokeMethod(
                owner, [owner, job, ready, error] { owner->finishWinePrefix(job, ready, error); },
                Qt::QueuedConnection);
        }
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void Compiler::finishWinePrefix(const std::shared_ptr<WinePrefixJob> &job, bool ready,
                                const QString &error)
{
    if (job != m_winePrefixJob)
        return;
    m_winePrefixJob.reset();
    if (job->prefix != m_winePrefix) {
        // The prefix setting changed meanwhile: the waiting runs need the new one.
        if (!m_pendingRuns.isEmpty())
            prepareWinePrefix();
        return;
    }
    if (ready)
        m_winePrefixReady = true;
    else
        emit debugOutput(error);
    const QList<PendingRun> runs = m_pendingRuns;
    m_pendingRuns.clear();
    for (const PendingRun &run : runs) {
        if (!ready)
            emit runFinished(-1, run.projectKey);
        else if (QFileInfo::exists(run.executable))
            launchProgram(run.executable, run.projectKey);
        else
            emit runFinished(-1, run.projectKey);
    }
}

void Compiler::launchProgram(const QString &exe, const QString &key)
{
    ZQPlatform::ProgramLaunch launch = ZQPlatform::windowsProgramLaunch(
        exe, {}, QProcessEnvironment::systemEnvironment(), m_winePrefix);
#ifndef Q_OS_WIN
    launch.environment.insert(QStringLiteral("WINEDEBUG"), m_wineDebug);
#endif

    auto *process = new QProcess(this);
    connect(process, &QProcess::readyReadStandardOutput, this, &Compiler::onRunProcessOutput);
    connect(process, &QProcess::readyReadStandardError, this, &Compiler::onRunProcessOutput);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process, key](int exitCode, QProcess::ExitStatus) {
                onRunningProgramFinished(process, key, exitCode);
            });
    m_runningPrograms.append({key, process, QFileInfo(exe).absoluteFilePath(),
                              std::make_shared<ZQPlatform::ProcessOutputStream>(),
                              std::make_shared<ZQPlatform::ProcessOutputStream>()});
    process->setProcessEnvironment(launch.environment);
    process->start(launch.program, launch.arguments, QIODevice::ReadWrite);

    if (!m_runPollTimer) {
        m_runPollTimer = new QTimer(this);
        connect(m_runPollTimer, &QTimer::timeout, this, &Compiler::pollRunProcesses);
    }
    m_runPollTimer->start(500);
}

void Compiler::onRunningProgramFinished(QProcess *process, const QString &key, int exitCode)
{
    for (int i = 0; i < m_runningPrograms.size(); ++i) {
        if (m_runningPrograms.at(i).process != process)
            continue;
        passOnRunOutput(m_runningPrograms.at(i), true);
        m_runningPrograms.removeAt(i);
        process->deleteLater();
        if (m_runningPrograms.isEmpty() && m_runPollTimer)
            m_runPollTimer->stop();
        emit runFinished(exitCode, key);
        return;
    }
}

void Compiler::reapProgram(const RunningProgram &program)
{
    if (!program.process)
        return;
    program.process->disconnect();
    if (program.process->state() != QProcess::NotRunning) {
        ZQPlatform::killProcessTree(program.process->processId());
        program.process->kill();
        program.process->waitForFinished(5000);
    }
    emit runFinished(-1, program.projectKey);
    program.process->deleteLater();
}

void Compiler::stopRunForProject(const QString &canonicalProjectPath)
{
    const QString key = ZQ::normalizeProjectPath(
        canonicalProjectPath.isEmpty() ? m_projectPath : canonicalProjectPath);
    // A run still waiting for the wine prefix ends here; the preparation goes on for later runs.
    for (int i = m_pendingRuns.size() - 1; i >= 0; --i) {
        if (ZQ::normalizeProjectPath(m_pendingRuns.at(i).projectKey) == key)
            emit runFinished(-1, m_pendingRuns.takeAt(i).projectKey);
    }
    for (int i = m_runningPrograms.size() - 1; i >= 0; --i) {
        if (ZQ::normalizeProjectPath(m_runningPrograms.at(i).projectKey) != key)
            continue;
        const RunningProgram program = m_runningPrograms.takeAt(i);
        if (!program.process)
            continue;
        program.process->disconnect();
        const QPointer<QProcess> guarded(program.process);
        if (program.process->state() == QProcess::NotRunning) {
            finishStoppedProgram(guarded, program.projectKey);
            continue;
        }
        auto *connection = new QMetaObject::Connection;
        *connection = connect(
            program.process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, guarded, key = program.projectKey, connection](int, QProcess::ExitStatus) {
                disconnect(*connection);
                delete connection;
                finishStoppedProgram(guarded, key);
            },
            Qt::QueuedConnection);
        // The whole tree: wine's loader, its helpers, a private X server.
        ZQPlatform::killProcessTree(program.process->processId());
        program.process->kill();
    }
    if (m_runningPrograms.isEmpty() && m_runPollTimer)
        m_runPollTimer->stop();
}

void Compiler::finishStoppedProgram(const QPointer<QProcess> &process, const QString &key)
{
    if (!process)
        return;
    process->deleteLater();
    if (m_runningPrograms.isEmpty() && m_runPollTimer)
        m_runPollTimer->stop();
    emit runFinished(-1, key);
}

void Compiler::stop()
{
    if (buildRunning())
        m_buildStopRequested = true;
    // Every tool the driver started (cc1plus, ld below g++) ends with it.
    if (m_buildProcess)
        ZQPlatform::killToolProcess(m_buildProcess);
    for (const QPointer<QProcess> &process : qAsConst(m_toolProcesses)) {
        if (process)
            ZQPlatform::killToolProcess(process);
    }
    const QList<RunningProgram> programs = m_runningPrograms;
    m_runningPrograms.clear();
    if (m_runPollTimer)
        m_runPollTimer->stop();
    for (const RunningProgram &program : programs)
        reapProgram(program);
}

void Compiler::onRunProcessOutput()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    for (const RunningProgram &program : qAsConst(m_runningPrograms)) {
        if (program.process == process) {
            passOnRunOutput(program, false);
            return;
        }
    }
}

void Compiler::passOnRunOutput(const RunningProgram &program, bool ended)
{
    // Each channel is its own stream: a character may be split across two reads of it.
    QString text = program.output->take(program.process->readAllStandardOutput())
        + program.errors->take(program.process->readAllStandardError());
    if (ended)
        text += program.output->flush() + program.errors->flush();
    if (!text.isEmpty())
        emit debugOutput(text);
}

void Compiler::pollRunProcesses()
{
    bool removed = false;
    for (int i = m_runningPrograms.size() - 1; i >= 0; --i) {
        const RunningProgram program = m_runningPrograms.at(i);
        if (!program.process || program.process->state() != QProcess::NotRunning)
            continue;
        const int exitCode = program.process->exitCode();
        passOnRunOutput(program, true);
        m_runningPrograms.removeAt(i);
        removed = true;
        program.process->disconnect();
        program.process->deleteLater();
        emit runFinished(exitCode, program.projectKey);
    }
    if (removed && m_runningPrograms.isEmpty() && m_runPollTimer)
        m_runPollTimer->stop();
}
