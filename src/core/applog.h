#pragma once

// The IDE's own logs: the debug log that the Qt message handler writes, and the save trace that
// the save commands and the native designer append their steps to.
//
// The save trace lives in the user's private trace folder (see privateTempDir), never in the
// shared temporary folder, and is opened without following a link, so nobody else can plant a
// file or a link there to have the IDE write elsewhere. A trace that has grown above 1 MiB
// starts over with a new session on the next append.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace ZQ {

// Opens path, emptied, as the debug log that logMessageHandler writes; makes its folder. An
// earlier log is closed. False when it cannot be opened: the handler then writes to standard
// error only.
bool openDebugLog(const QString &path);
// Closes the debug log; later messages go to standard error only.
void closeDebugLog();

// The Qt message handler: drops debug messages; writes warnings, critical, fatal and information
// messages as "WARNING: ", "CRITICAL: ", "FATAL: " or "INFO: " followed by the text, one whole
// line at a time from any thread, to the debug log and to standard error.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The save-trace file: the private trace folder + "/DA_ZOR_save_trace.log"; "" when there is no
// usable private folder (nothing is traced then).
QString saveTracePath();
// Empties the trace and writes the header line "ZQ IDE save trace (new session)".
void startSaveTraceSession();
// Appends "<milliseconds since the epoch, UTC> <message>". Failures are silent.
void appendSaveTrace(const QByteArray &message);

// The run trace of the build commands: the private trace folder + "/zq_run_trace.txt" ("" without
// a usable folder). One plain line per step, no time stamp; opened for each line without
// following a link, as the save trace is. Run removes it before each new build.
QString runTracePath();
void appendRunTrace(const QByteArray &message);
void removeRunTrace();

// The save trace held open for a run of lines (a save writes about ten lines per control, and
// opening the trace for each costs more than the save itself). Opened by the constructor with
// the same folder, link refusal and restart above 1 MiB as appendSaveTrace; every line is
// written at once with its own timestamp, so a crash still leaves the lines before it. Closed by
// the destructor. When the trace cannot be opened, lines are dropped silently.
class SaveTraceWriter
{
public:
    SaveTraceWriter();
    ~SaveTraceWriter();
    SaveTraceWriter(const SaveTraceWriter &) = delete;
    SaveTraceWriter &operator=(const SaveTraceWriter &) = delete;

    void line(const QByteArray &message);

private:
    struct File;
    std::unique_ptr<File> m_file;
};

} // namespace ZQ
