#include "toolgroupprocess.h"

#include "windowsprogram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

namespace ZQPlatform {

namespace {

#ifdef Q_OS_LINUX
// Whether a process of the group still runs (a zombie has ended: it can do nothing more). The
// fifth field of /proc/<pid>/stat is the process group, the third the state.
bool groupHasLiveMember(qint64 group)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        if (pid.isEmpty() || !pid.at(0).isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const int close = text.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 2 && fields.at(2).toLongLong() == group && fields.at(0) != "Z")
            return true;
    }
    return false;
}
#endif

} // namespace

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
    const qint64 group = processId();
    QDeadlineTimer deadline(waitMs);
    killProcessTree(group);
    kill();
    waitForFinished(waitMs);
#ifdef Q_OS_LINUX
    // The signal reaches every tool of the group, but each ends when it is next scheduled: the
    // stop is over once none of them runs any more, so that no tool outlives a build reported
    // as ended (on a busy machine a compiler still ran after its driver had ended).
    while (groupHasLiveMember(group) && !deadline.hasExpired())
        QThread::msleep(5);
#endif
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
