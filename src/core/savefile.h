#pragma once

// The one way this program replaces a file: the bytes go to a temporary file beside the target,
// which is renamed over it only when every byte was written. QSaveFile alone is not enough: its
// commit() flushes its buffer but does not look at what that flush reported, so on a full disk
// it puts a cut-off (often empty) file in place of the old one and says it succeeded. Here the
// writes are unbuffered and each count is checked, and a streaming writer's last buffer is
// flushed and checked before the commit.

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QSaveFile;

namespace ZQ {

// Replaces the file at `path` with `bytes`, whole or not at all: on any failure the old file
// (or its absence) stays as it was, `error` (when given) gets the file system's reason and the
// result is false. `extraMode` adds open flags (QIODevice::Text for a text file's line ends).
bool saveFileWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                   QIODevice::OpenMode extraMode = {});

// For writers that stream into an open QSaveFile (a download, an image encoder): flushes what
// is still buffered, checks it, then commits. On failure the temporary file is dropped, the
// target is untouched and `error` says why.
bool commitSaveFile(QSaveFile &file, QString *error = nullptr);

// Copies the file at `path` over `backup` the same way: the old backup goes only when the new
// one is complete (a remove first and a copy that fails on a full disk would lose both).
bool saveBackupCopy(const QString &path, const QString &backup, QString *error = nullptr);

} // namespace ZQ
