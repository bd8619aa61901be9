/*
 * Keeps a debug log fed by Qt's message handler and two traces, one for saves and one for runs.
 * The debug log is one shared file that stays open between openDebugLog and closeDebugLog under
 * its own mutex. The traces lie in a private temporary folder, share traceMutex and are opened
 * again for each write, except that a SaveTraceWriter holds the save trace open for its lifetime.
 * Platform differences sit behind TraceHandle: a QFile on Windows, a file descriptor elsewhere.
 * When the folder or a trace file is unavailable, trace lines are dropped without an error.
 */
#include "applog.h"

#include "apppaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ZQ {

namespace {

struct DebugLog
{
    // Guards the file below: opening, closing and each write happen with it held.
    QMutex mutex;
    QFile file;
};

DebugLog &debugLog()
{
    // Built on first use, and C++ makes that initialisation thread-safe, so a message logged early
    // finds a complete object.
    static DebugLog instance;
    return instance;
}

const char *prefixOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        // Null tells logMessageHandler to drop the message, so debug messages reach neither the
        // log nor stderr.
        return nullptr;
    case QtWarningMsg:
        return "WARNING: ";
    case QtCriticalMsg:
        return "CRITICAL: ";
    case QtFatalMsg:
        return "FATAL: ";
    case QtInfoMsg:
        return "INFO: ";
    }
    return nullptr;
}

const QByteArray kTraceHeader = QByteArrayLiteral("ZQ IDE save trace (new session)\n");
// The comparison is strict: a trace of exactly 1048576 bytes is still appended to, one byte more
// makes the next opening start over.
constexpr qint64 kTraceRestartSize = 1024 * 1024;

// One process-wide lock keeps the size check, the restart and the append of a trace line together.
QMutex &traceMutex()
{
    static QMutex mutex;
    return mutex;
}

#ifndef Q_OS_WIN
bool writeWhole(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // write() may take fewer bytes than asked. If 60 of 100 are taken, the next round starts
        // at byte 60 with 40 left.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// Opens the trace for writing without following a link at its name; only a regular file is
// accepted.
int openTrace(const QString &path, int extraFlags)
{
    // O_NONBLOCK keeps the open from waiting when a pipe lies at that name. Mode 0600 gives a
    // newly created file to its owner alone.
    const int fd
        = ::open(QFile::encodeName(path).constData(),
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | extraFlags, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    // Checks the descriptor already opened, not the path, so the file tested is the file written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
#endif

QByteArray traceLine(const QByteArray &message)
{
    return QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + message + '\n';
}

// The trace opened for appending (or emptied when `restart`), restarted when it has grown past
// the limit; the header is written when it starts over. Called with traceMutex held.
#ifdef Q_OS_WIN
using TraceHandle = std::unique_ptr<QFile>;

TraceHandle openTraceForLines(bool restart)
{
    const QString path = saveTracePath();
    if (path.isEmpty())
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Text
                    | (restart ? QIODevice::Truncate : QIODevice::Append)))
        return nullptr;
    if (!restart && file->size() > kTraceRestartSize) {
        // In append mode writes go to the end of the file, which is now its start, so the header
        // comes first.
        file->resize(0);
        restart = true;
    }
    if (restart)
        file->write(kTraceHeader);
    return file;
}

void writeTraceBytes(const TraceHandle &file, const QByteArray &bytes)
{
    file->write(bytes);
    // Empties QFile's buffer, so the line is handed to the system even while a SaveTraceWriter
    // keeps the file open.
    file->flush();
}

void closeTrace(TraceHandle &file)
{
    file.reset();
}

bool traceOpen(const TraceHandle &file)
{
    return file != nullptr;
}
#else
using TraceHandle = int;

TraceHandle openTraceForLines(bool restart)
{
    const QString path = saveTracePath();
    if (path.isEmpty())
        return -1;
    const int fd = openTrace(path, restart ? O_TRUNC : O_APPEND);
    if (fd < 0)
        return -1;
    struct stat st;
    if (!restart && ::fstat(fd, &st) == 0 && st.st_size > kTraceRestartSize) {
        // If the file cannot be shortened, restart stays false and lines go on being appended
        // without a second header.
        if (::ftruncate(fd, 0) == 0)
            restart = true;
    }
    if (restart)
        writeWhole(fd, kTraceHeader);
    return fd;
}

void writeTraceBytes(const TraceHandle &fd, const QByteArray &bytes)
{
    writeWhole(fd, bytes);
}

void closeTrace(TraceHandle &fd)
{
    if (fd >= 0)
        ::close(fd);
    // Marks the handle closed, so traceOpen reports false and a second call does nothing.
    fd = -1;
}

bool traceOpen(const TraceHandle &fd)
{
    return fd >= 0;
}
#endif

void writeTrace(const QByteArray &line, bool restart)
{
    QMutexLocker lock(&traceMutex());
    TraceHandle handle = openTraceForLines(restart);
    if (!traceOpen(handle))
        return;
    // An empty line means that just the opening matters: startSaveTraceSession uses it to empty
    // the trace and write the header.
    if (!line.isEmpty())
        writeTraceBytes(handle, line);
    closeTrace(handle);
}

} // namespace

bool openDebugLog(const QString &path)
{
    DebugLog &log = debugLog();
    QMutexLocker lock(&log.mutex);
    // QFile cannot take a new name while open, so an earlier log is closed first.
    log.file.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    log.file.setFileName(path);
    return log.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

void closeDebugLog()
{
    DebugLog &log = debugLog();
    QMutexLocker lock(&log.mutex);
    log.file.close();
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const char *prefix = prefixOf(type);
    if (!prefix)
        return;
    const QByteArray line = QByteArray(prefix) + message.toUtf8() + '\n';
    DebugLog &log = debugLog();
    QMutexLocker lock(&log.mutex);
    // Before the log is opened and after it is closed, messages still go to stderr below.
    if (log.file.isOpen()) {
        log.file.write(line);
        log.file.flush();
    }
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

QString saveTracePath()
{
    const QString folder = privateTempDir(PrivateDirKind::Trace);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/DA_ZOR_save_trace.log");
}

QString runTracePath()
{
    const QString folder = privateTempDir(PrivateDirKind::Trace);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/zq_run_trace.txt");
}

void appendRunTrace(const QByteArray &message)
{
    const QString path = runTracePath();
    if (path.isEmpty())
        return;
    // Unlike save trace lines, these carry no time, and this file has no size limit.
    const QByteArray line = message + '\n';
    QMutexLocker lock(&traceMutex());
#ifdef Q_OS_WIN
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
#else
    const int fd = openTrace(path, O_APPEND);
    if (fd < 0)
        return;
    writeWhole(fd, line);
    ::close(fd);
#endif
}

void removeRunTrace()
{
    const QString path = runTracePath();
    if (path.isEmpty())
        return;
    QMutexLocker lock(&traceMutex());
    QFile::remove(path); // a link planted there is removed, never followed
}

void startSaveTraceSession()
{
    writeTrace(QByteArray(), true);
}

void appendSaveTrace(const QByteArray &message)
{
    writeTrace(traceLine(message), false);
}

struct SaveTraceWriter::File
{
    TraceHandle handle;
};

SaveTraceWriter::SaveTraceWriter()
{
    QMutexLocker lock(&traceMutex());
    // The size limit is checked here once, not for each line. When opening fails m_file stays
    // null, and line() and the destructor do nothing.
    TraceHandle handle = openTraceForLines(false);
    if (traceOpen(handle))
        m_file.reset(new File {std::move(handle)});
}

SaveTraceWriter::~SaveTraceWriter()
{
    if (m_file) {
        QMutexLocker lock(&traceMutex());
        closeTrace(m_file->handle);
    }
}

void SaveTraceWriter::line(const QByteArray &message)
{
    if (!m_file)
        return;
    const QByteArray bytes = traceLine(message);
    // The lock is held per line, not for the writer's lifetime, so lines from appendSaveTrace can
    // fall between those of a writer.
    QMutexLocker lock(&traceMutex());
    writeTraceBytes(m_file->handle, bytes);
}

} // namespace ZQ
