#include "hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace ZQTest {

bool makeFifo(const QString &path)
{
#ifdef Q_OS_UNIX
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path)
    return false;
#endif
}

bool makeLink(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::link(target, path);
}

bool setImmutable(const QString &path, bool on)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
#else
    Q_UNUSED(path)
    Q_UNUSED(on)
    return false;
#endif
}

FullDisk::FullDisk(qint64 bytes)
{
#ifdef Q_OS_LINUX
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder for the mount");
        return;
    }
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                options.constData())
        != 0) {
        m_skipReason = QStringLiteral("cannot mount a tmpfs here: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
#else
    Q_UNUSED(bytes)
    m_skipReason = QStringLiteral("a full disk is made with a Linux tmpfs");
#endif
}

FullDisk::~FullDisk()
{
#ifdef Q_OS_LINUX
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
}

bool FullDisk::fill()
{
#ifdef Q_OS_LINUX
    if (!m_mounted)
        return false;
    const QByteArray filler = QFile::encodeName(m_dir.path() + QStringLiteral("/.filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    // Pages first, then single bytes: the last page of the filler takes what is left.
    static const char block[4096] = {};
    bool full = false;
    for (size_t size : {sizeof block, size_t(1)}) {
        for (;;) {
            const ssize_t written = ::write(fd, block, size);
            if (written > 0)
                continue;
            full = written < 0 && errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return full;
#else
    return false;
#endif
}

} // namespace ZQTest
