// The build process's output and exit as the build controller receives them.

#include "compiler.h"
#include "processoutput.h"
#include "toolchainlog.h"
#include "toolgroupprocess.h"

namespace {

// A line longer than this (a tool gone wild) is passed on in pieces rather than held.
constexpr int maxPendingBytes = 1 << 20;

const QString processExitMessage
    = QStringLiteral("编译失败：工具链进程异常结束（退出码 %1）。请检查工程与编译环境后重试。");

} // namespace

QString ToolOutputLines::take(const QByteArray &bytes)
{
    m_pending += bytes;
    if (m_pending.size() > maxPendingBytes)
        return flush();
    const int end = m_pending.lastIndexOf('\n') + 1;
    if (end == 0)
        return QString();
    const QString text = ZQPlatform::decodeProcessOutput(m_pending.left(end));
    m_pending.remove(0, end);
    return text;
}

QString ToolOutputLines::flush()
{
    const QString text = ZQPlatform::decodeProcessOutput(m_pending);
    m_pending.clear();
    return text;
}

void Compiler::followBuildProcess()
{
    if (m_outputProcess == m_buildProcess)
        return;
    // What an earlier process left unfinished is complete now.
    passOnOutput(m_standardOutputLines.flush(), true);
    passOnOutput(m_standardErrorLines.flush(), false);
    m_outputProcess = m_buildProcess;
}

void Compiler::passOnOutput(const QString &text, bool collect)
{
    if (text.isEmpty())
        return;
    if (collect)
        m_buildOutput += text;
    if (m_translateToolOutput)
        translateCompilerOutput(text);
}

void Compiler::onProcessOutput()
{
    if (!m_buildProcess)
        return;
    followBuildProcess();
    passOnOutput(m_standardOutputLines.take(m_buildProcess->readAllStandardOutput()), true);
}

void Compiler::onProcessError()
{
    if (!m_buildProcess)
        return;
    followBuildProcess();
    passOnOutput(m_standardErrorLines.take(m_buildProcess->readAllStandardError()), false);
}

void Compiler::flushProcessOutput()
{
    if (m_buildProcess) {
        followBuildProcess();
        passOnOutput(m_standardOutputLines.take(m_buildProcess->readAllStandardOutput()), true);
        passOnOutput(m_standardErrorLines.take(m_buildProcess->readAllStandardError()), false);
    }
    passOnOutput(m_standardOutputLines.flush(), true);
    passOnOutput(m_standardErrorLines.flush(), false);
}

void Compiler::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    Q_UNUSED(status);
    flushProcessOutput();
    if (exitCode == 0)
        return;
    logToolchainLine(0, QStringLiteral("[process_exit] code=%1").arg(exitCode));
    // A failed tool-chain run is never reported without an error.
    if (m_errors.isEmpty())
        emit compileError(0, processExitMessage.arg(exitCode));
}

void Compiler::attachBuildProcess(QProcess *process)
{
    m_buildProcess = process;
    followBuildProcess();
    connect(process, &QProcess::readyReadStandardOutput, this, &Compiler::onProcessOutput);
    connect(process, &QProcess::readyReadStandardError, this, &Compiler::onProcessError);
}

void Compiler::releaseBuildProcess()
{
    if (!m_buildProcess)
        return;
    flushProcessOutput();
    QProcess *process = m_buildProcess;
    m_buildProcess = nullptr;
    process->disconnect(this);
    ZQPlatform::killToolProcess(process);
    delete process;
}

void Compiler::appendToolOutput(const QString &text)
{
    passOnOutput(text, true);
}
