#include "filereading.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ZQ {

namespace {

bool isResourcePath(const QString &path)
{
    return path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:"));
}

// Opens the regular file `real` (links already resolved) for reading. On Unix the file is
// opened without blocking and checked on the open descriptor, so a FIFO swapped in after the
// look-up can neither hang the open nor be read.
FileReadStatus openRegular(const QString &real, QFile &file)
{
#ifdef Q_OS_UNIX
    const int fd
        = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return FileReadStatus::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileReadStatus::NotRegular;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileReadStatus::Unreadable;
    }
#else
    file.setFileName(real);
    if (!file.open(QIODevice::ReadOnly))
        return FileReadStatus::Unreadable;
    if (file.isSequential())
        return FileReadStatus::NotRegular;
#endif
    return FileReadStatus::Ok;
}

} // namespace

FileReadStatus readRegularFile(const QString &path, QByteArray *bytes, qint64 cap)
{
    bytes->clear();
    if (path.isEmpty())
        return FileReadStatus::Missing;
    QFile file;
    if (isResourcePath(path)) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return FileReadStatus::Missing;
    } else {
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty())
            return FileReadStatus::Missing;
        const QFileInfo info(real);
        if (!info.isFile())
            return FileReadStatus::NotRegular;
        if (info.size() > cap)
            return FileReadStatus::TooLarge;
        const FileReadStatus opened = openRegular(real, file);
        if (opened != FileReadStatus::Ok)
            return opened;
    }

    // Read in pieces up to one byte past the cap: the size reported above may be stale or, for
    // some file systems, zero.
    constexpr qint64 piece = 1 << 16;
    const qint64 hint = qBound<qint64>(0, file.size(), cap);
    bytes->reserve(int(hint + 1));
    QByteArray buffer(int(piece), Qt::Uninitialized);
    while (bytes->size() <= cap) {
        const qint64 want = qMin<qint64>(piece, cap + 1 - bytes->size());
        const qint64 got = file.read(buffer.data(), want);
        if (got < 0) {
            bytes->clear();
            return FileReadStatus::Unreadable;
        }
        if (got == 0)
            break;
        bytes->append(buffer.constData(), int(got));
    }
    if (bytes->size() > cap) {
        bytes->clear();
        bytes->squeeze();
        return FileReadStatus::TooLarge;
    }
    return FileReadStatus::Ok;
}

QString readUtf8File(const QString &path, FileReadStatus *status, qint64 cap)
{
    QByteArray bytes;
    const FileReadStatus result = readRegularFile(path, &bytes, cap);
    if (status)
        *status = result;
    return result == FileReadStatus::Ok ? decodeUtf8Text(bytes) : QString();
}

QString fileReadFailureText(FileReadStatus status)
{
    switch (status) {
    case FileReadStatus::Ok:
        return QString();
    case FileReadStatus::Missing:
        return QStringLiteral("文件不存在");
    case FileReadStatus::NotRegular:
        return QStringLiteral("不是普通文件");
    case FileReadStatus::TooLarge:
        return QStringLiteral("文件过大");
    case FileReadStatus::Unreadable:
        break;
    }
    return QStringLiteral("无法打开文件");
}

} // namespace ZQ
