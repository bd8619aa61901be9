#pragma once

// Waiting for a tool-chain process on the worker thread. The wait goes in slices, and between
// two slices the thread's queued calls run: the output slots, the setters the controller keeps
// until the build ends, and Stop, which kills the process and so ends the wait. A wait that never
// let events in would keep Stop and the IDE's shutdown out for as long as the tool runs.

#include <QByteArray>
#include <QString>

#include <functional>

class QProcess;

// Waits for a started process: up to maxSlices slices of sliceMs. After each slice that did not
// see the end, afterSlice(n) runs (n from 1) and then the pending events once. True when the
// process has ended (killed included); false at the time-out and at once for a process that
// could not start.
bool waitForToolProcess(QProcess &process, int maxSlices, int sliceMs,
                        const std::function<void(int)> &afterSlice = {});

// The output of cmd.exe: read in the local 8-bit code page, and as UTF-8 when that gives U+FFFD.
QString decodeLocalCodePageFirst(const QByteArray &bytes);
