#include "savefile.h"

#include "filereading.h"

#include <QSaveFile>

namespace ZQ {

namespace {

// A design file is far below this; a backup is no reason to hold more in memory.
constexpr qint64 maxBackupBytes = qint64(256) << 20;

QString reasonOf(const QSaveFile &file)
{
    // A short write without a system error leaves "Unknown error": say what happened instead.
    if (file.error() == QFileDevice::NoError)
        return QStringLiteral("写入不完整");
    return file.errorString();
}

} // namespace

bool saveFileWhole(const QString &path, const QByteArray &bytes, QString *error,
                   QIODevice::OpenMode extraMode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | extraMode)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Unbuffered, each write's count is what reached the file; a short one is followed by a
    // write that returns the system's reason (no space left, quota exceeded).
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            if (error)
                *error = reasonOf(file);
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    return commitSaveFile(file, error);
}

bool commitSaveFile(QSaveFile &file, QString *error)
{
    if (!file.flush()) {
        if (error)
            *error = reasonOf(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = reasonOf(file);
        return false;
    }
    return true;
}

bool saveBackupCopy(const QString &path, const QString &backup, QString *error)
{
    QByteArray bytes;
    const FileReadStatus status = readRegularFile(path, &bytes, maxBackupBytes);
    if (status != FileReadStatus::Ok) {
        if (error)
            *error = fileReadFailureText(status);
        return false;
    }
    return saveFileWhole(backup, bytes, error);
}

} // namespace ZQ
