#include "toolgroupprocess.h"

#include "windowsprogram.h"

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

namespace ZQPlatform {

ToolGroupProcess::ToolGroupProcess(QObject *parent)
    : QProcess(parent)
{
}

ToolGroupProcess::~ToolGroupProcess()
{
    // A tool is never left running when its owner lets go of it.
    killGroup();
}

void ToolGroupProcess::killGroup(int waitMs)
{
    if (state() == QProcess::NotRunning)
        return;
    killProcessTree(processId());
    kill();
    waitForFinished(waitMs);
}

void ToolGroupProcess::setupChildProcess()
{
#ifndef Q_OS_WIN
    // Runs in the child between fork and exec.
    ::setpgid(0, 0);
#endif
}

void killToolProcess(QProcess *process, int waitMs)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    if (auto *grouped = dynamic_cast<ToolGroupProcess *>(process)) {
        grouped->killGroup(waitMs);
        return;
    }
    process->kill();
    process->waitForFinished(waitMs);
}

} // namespace ZQPlatform
