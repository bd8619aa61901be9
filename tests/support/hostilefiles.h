#pragma once

// Special files a hostile project or library folder may hold where a reader expects a plain
// text file: a FIFO (opening it for reading blocks until someone writes), a link to /dev/zero
// (endless, and its size reads as 0) and a file just past a size cap; and a file or folder that
// cannot be changed even by root, for writers that must fail without losing the old file; and a
// full disk, for writers that must not take a short write for a save.

#include <QString>
#include <QTemporaryDir>

namespace ZQTest {

// Creates a FIFO at `path`; false where the system has none (the caller skips).
bool makeFifo(const QString &path);

// Makes `path` a symbolic link to `target`; false where links cannot be made.
bool makeLink(const QString &target, const QString &path);

// Sets or clears the immutable attribute of a file or folder (no change to it or, for a folder,
// to its entries, root included); false where the file system has none (the caller skips).
bool setImmutable(const QString &path, bool on);

// A small file system of its own (tmpfs) mounted over a fresh temporary folder, which fill()
// fills to the last byte: a write there fails as on a full disk, while files can still be made
// and renamed. Mounting needs root; where it cannot be done, skipReason() says why (the caller
// skips). The mount is taken away, with all it holds, when the object goes.
class FullDisk
{
public:
    explicit FullDisk(qint64 bytes = qint64(1) << 20);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }
    // Writes a filler file until not one byte more fits; false when the disk never filled.
    bool fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace ZQTest

// Skips the test where the full disk could not be made, saying why.
#define ZQ_REQUIRE_FULL_DISK(disk)                                                                 \
    do {                                                                                           \
        if (!(disk).isMounted())                                                                   \
            QSKIP(qPrintable((disk).skipReason()));                                                \
    } while (false)
