#pragma once

// A tool-chain process that leads a process group of its own. g++ is only a driver: cc1plus,
// as, collect2 and ld are its children, and ending the driver alone leaves them running, so
// that a stopped link can still write its executable after the build reported failure. Ending
// the group ends every tool of the run together.

#include <QProcess>

namespace ZQPlatform {

class ToolGroupProcess : public QProcess
{
public:
    explicit ToolGroupProcess(QObject *parent = nullptr);
    ~ToolGroupProcess() override;

    // Ends the whole group at once (kill(-pid) off Windows, taskkill /T on Windows) and waits up
    // to waitMs for the leader; nothing happens when the process is not running.
    void killGroup(int waitMs = 5000);

protected:
    void setupChildProcess() override;
};

// Ends every process of the group the process leads, when it leads one (ToolGroupProcess),
// else the process alone.
void killToolProcess(QProcess *process, int waitMs = 5000);

} // namespace ZQPlatform
