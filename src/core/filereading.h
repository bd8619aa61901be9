#pragma once

// The one reader of project, library and catalogue files. Those files come from folders a user
// (or someone who sent the user a project) controls, so a name may be a link to a device, a
// FIFO or a huge file. The reader follows links first, reads regular files only, and never
// reads more than the cap plus one byte, whatever size the file system reports.

#include <QByteArray>
#include <QString>

#include "sourcetext.h"

namespace ZQ {

enum class FileReadStatus {
    Ok,
    Missing, // no such file, or a dangling link
    NotRegular, // a folder, device, FIFO or socket (after following links)
    TooLarge, // more than the cap
    Unreadable, // exists but cannot be opened
};

// Reads the whole file at `path` into `bytes` (emptied on any failure). Resource paths (":/...")
// are read as they are. Safe to call from any thread.
FileReadStatus readRegularFile(const QString &path, QByteArray *bytes,
                               qint64 cap = maxSourceFileBytes);

// The file's text: a leading UTF-8 byte-order mark dropped, every byte decoded (NUL bytes
// included). Empty when the file cannot be read as above; `status`, when given, says why.
QString readUtf8File(const QString &path, FileReadStatus *status = nullptr,
                     qint64 cap = maxSourceFileBytes);

// Why a read failed, as a short Chinese phrase for a message ("文件不存在", "不是普通文件",
// "文件过大", "无法打开文件"); empty for Ok.
QString fileReadFailureText(FileReadStatus status);

} // namespace ZQ
