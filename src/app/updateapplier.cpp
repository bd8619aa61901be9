/*
 * Replaces an installed program folder with the tree from an update package. A run waits for the
 * running program to give up a lock file, checks the package against its signed manifest, unpacks
 * it into a staging folder beside the installation, copies over what only the old tree has, swaps
 * the two folders and starts the new program. The order matters: the installed folder is left
 * alone until the swap, so an earlier failure only has to delete the staging folder. The steps
 * share the state of one run object, above all the lock, the open package and the staging paths.
 * The running program's side of the lock is here too, and its mark in the lock file tells the run
 * whether to start the old program again after a failure.
 */
#include "updateapplier.h"

#include "updatemanifest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZQ {

namespace {

// Upper limit in bytes for the manifest and also for its signature file; verify() passes it for
// both.
constexpr qint64 kLargestManifest = 64 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The default argument is evaluated at the call, so call this before anything else can change
// errno, or save the text first as exchange() does.
QString systemError(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
struct Fd
{
    // -1 means nothing is held. Assigning to this field does not close an earlier descriptor, so
    // the run sets each of its Fd members only once, while it is still -1.
    int fd = -1;
    explicit Fd(int value = -1)
        : fd(value)
    {
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same number twice, and by the second close that number could already
    // belong to another file.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// Descriptor of the lock this process holds, or -1. It has to stay open as long as the lock is
// wanted, because closing it gives the lock up.
int heldIdeLock = -1;

// Writes all bytes at the given offset, going on after short writes: with 10 bytes to write and 4
// accepted, the next call writes 6 bytes at offset + 4. The file position is not used, so offsets
// that jump ahead leave holes which read as zeros.
bool writeAll(int fd, const char *data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
        offset += written;
    }
    return true;
}

// A small regular file read whole, at most limit bytes.
bool readSmallFile(const QString &path, qint64 limit, QByteArray *bytes, QString *error)
{
    // Size and type are taken from the open descriptor, so they belong to the very file that is
    // then read, even if the path is replaced meanwhile. O_NOFOLLOW makes the open fail when the
    // last part of the path is a link.
    Fd file(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        *error
            = QStringLiteral("无法读取 %1：%2").arg(QDir::toNativeSeparators(path), systemError());
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > limit) {
        *error = QStringLiteral("%1 不是有效的更新文件").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The limit checked above also keeps this cast to int in range, given the 64 KiB that callers
    // pass.
    QByteArray data(int(st.st_size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(file.fd, data.data() + done, size_t(data.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        // An early end or a read error ends the loop without failing; the caller gets the bytes
        // read so far, cut to length below. Bytes added after the fstat are not read.
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(int(done));
    *bytes = data;
    return true;
}

// Why the entry name may not be unpacked ("" when it may), and its relative form.
QString entryRefusal(archive_entry *entry, QString *relative)
{
    // The UTF-8 form is null when libarchive cannot convert the name; the raw name is then read in
    // the local encoding.
    const char *utf8 = archive_entry_pathname_utf8(entry);
    const QString name
        = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("压缩包条目“%1”是绝对路径，已拒绝").arg(name);
    QStringList parts;
    // Empty and "." parts are dropped, so "./bin//tool" becomes "bin/tool", while ".." anywhere
    // refuses the entry. A name such as "a..b" is fine, since only a whole part is compared.
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return QStringLiteral("压缩包条目“%1”含有“..”，已拒绝").arg(name);
        if (part != QLatin1String("."))
            parts << part;
    }
    // Reached by names such as "./", which have no part left to create.
    if (parts.isEmpty())
        return QStringLiteral("压缩包条目“%1”没有名称，已拒绝").arg(name);
    // Tested apart from the type below, because a hard link entry can carry the type of a regular
    // file.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry))
        return QStringLiteral("压缩包条目“%1”是链接，已拒绝").arg(name);
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        break;
    case AE_IFLNK:
        return QStringLiteral("压缩包条目“%1”是链接，已拒绝").arg(name);
    case AE_IFCHR:
    case AE_IFBLK:
        return QStringLiteral("压缩包条目“%1”是设备，已拒绝").arg(name);
    case AE_IFIFO:
        return QStringLiteral("压缩包条目“%1”是 FIFO，已拒绝").arg(name);
    default:
        return QStringLiteral("压缩包条目“%1”的类型不受支持，已拒绝").arg(name);
    }
    *relative = parts.join(QLatin1Char('/'));
    return QString();
}

// Makes every folder of relative below root (mode 0755); the tree holds no links, since none is
// ever unpacked, so the paths cannot lead out of it.
bool makeFolders(const QString &root, const QString &relative, QString *error)
{
    // Goes down one level at a time: for "a/b/c" it makes root/a, root/a/b and root/a/b/c. The
    // root itself must exist already.
    QString path = root;
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QByteArray native = encoded(path);
        if (::mkdir(native.constData(), 0755) == 0)
            continue;
        struct stat st;
        // An existing real folder is accepted, so repeated calls for the same path do no harm. A
        // file or link in its place fails, and errno is then still EEXIST for the message, since a
        // successful lstat leaves it as it was.
        if (errno != EEXIST || ::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            *error = QStringLiteral("无法创建文件夹 %1：%2")
                         .arg(QDir::toNativeSeparators(path), systemError());
            return false;
        }
    }
    return true;
}

// Writes one entry that entryRefusal() has accepted. The reader must stand at this entry, because
// its data blocks are read from there. On failure a partly written file can stay behind; unpacking
// failures are cleaned up with the whole staging folder.
bool unpackEntry(archive *reader, archive_entry *entry, const QString &destination,
                 const QString &relative, QString *error)
{
    const QString path = destination + QLatin1Char('/') + relative;
    // The mode stored for a folder is not used; makeFolders() gives every folder the same one.
    if (archive_entry_filetype(entry) == AE_IFDIR)
        return makeFolders(destination, relative, error);
    // An archive may list a file without its folders, or before them, so the parents are made here
    // as well.
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makeFolders(destination, relative.left(slash), error))
        return false;
    // Read and write for the owner, never more than read and run for others.
    const mode_t mode = (mode_t(archive_entry_perm(entry)) & 0755) | 0600;
    // O_EXCL turns a repeated name into an error instead of letting the later entry overwrite the
    // earlier. As examples of the mode, 0777 gives 0755 and 0444 gives 0644, and set-user-ID bits
    // are dropped. The umask can narrow it at creation, so fchmod sets it exactly at the end.
    Fd file(::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   mode));
    if (file.fd < 0) {
        *error = errno == EEXIST
            ? QStringLiteral("压缩包中的“%1”出现了不止一次").arg(relative)
            : QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), systemError());
        return false;
    }
    // Each block comes with its own offset, so the holes of a sparse file are skipped rather than
    // written. The memory behind block belongs to libarchive and is valid only until the next
    // read.
    for (;;) {
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        // Warnings rank above this bound and let the unpacking go on; only failed and fatal
        // results stop it.
        if (status < ARCHIVE_WARN) {
            *error = QString::fromLocal8Bit(archive_error_string(reader));
            return false;
        }
        if (!writeAll(file.fd, static_cast<const char *>(block), size, off_t(offset))) {
            *error = QStringLiteral("无法写入 %1：%2")
                         .arg(QDir::toNativeSeparators(path), systemError());
            return false;
        }
    }
    // A sparse entry's hole at the end still counts towards its size.
    if (::ftruncate(file.fd, off_t(archive_entry_size(entry))) != 0
        || ::fchmod(file.fd, mode) != 0) {
        *error
            = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), systemError());
        return false;
    }
    return true;
}

// The compression filters this program decodes itself; a filter libarchive would hand to an
// outside program is never enabled.
bool enableFormats(archive *reader, QString *error)
{
    using Support = int (*)(archive *);
    // libarchive answers with a warning instead of ARCHIVE_OK when a filter would need an outside
    // program, so the strict comparison below refuses that case too.
    const Support supports[]
        = {archive_read_support_format_zip,   archive_read_support_format_tar,
           archive_read_support_filter_gzip,  archive_read_support_filter_xz,
           archive_read_support_filter_bzip2, archive_read_support_filter_zstd};
    for (Support support : supports) {
        if (support(reader) != ARCHIVE_OK) {
            *error = QStringLiteral("解压库缺少所需的格式支持");
            return false;
        }
    }
    return true;
}

// A link to a folder does not count, since lstat looks at the link itself.
bool isRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True for a dangling link as well, which still occupies the name.
bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// Removes path and everything below it without following links; true when nothing is left.
bool removeTree(const QString &path)
{
    struct stat st;
    // A path that is already missing counts as removed, so callers need not test for it first.
    if (::lstat(encoded(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(encoded(path).constData()) == 0;
    // The result of this call is not used; what counts is whether the path is still there
    // afterwards.
    QDir(path).removeRecursively();
    return !pathExists(path);
}

// Copies a regular file to a path that must not exist yet. The target is private to the owner
// (0600) while it fills and gets its final mode only after the last byte.
bool copyFileContent(const QString &from, const QString &to, mode_t mode, QString *error)
{
    Fd source(::open(encoded(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // The target is not opened when the source failed, which keeps the source's errno for the
    // message.
    Fd target(source.fd < 0 ? -1
                            : ::open(encoded(to).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (source.fd < 0 || target.fd < 0) {
        *error
            = QStringLiteral("无法复制 %1：%2").arg(QDir::toNativeSeparators(from), systemError());
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::read(source.fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || (got > 0 && !writeAll(target.fd, buffer.constData(), size_t(got), offset))) {
            *error = QStringLiteral("无法复制 %1：%2")
                         .arg(QDir::toNativeSeparators(from), systemError());
            return false;
        }
        if (got == 0)
            break;
        offset += got;
    }
    if (::fchmod(target.fd, mode & 07777) != 0) {
        *error
            = QStringLiteral("无法复制 %1：%2").arg(QDir::toNativeSeparators(from), systemError());
        return false;
    }
    return true;
}

} // namespace

QString currentIdeProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Zelqora.exe");
#else
    return QStringLiteral("zelqora");
#endif
}

// The other program name accepted in an installation or package. The searches below compare both
// names without regard to case and prefer the current one within the same folder.
QString legacyIdeProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("DA_ZOR.exe");
#else
    return QStringLiteral("DA_ZOR");
#endif
}

QString updatePackagePath(const QString &workDir)
{
    return workDir + QStringLiteral("/update.zip");
}

QString updateRunnerCopyPath(const QString &workDir)
{
    return workDir + QStringLiteral("/zelqora-update-runner");
}

QString updateLogPath(const QString &workDir)
{
    return workDir + QStringLiteral("/update-runner.log");
}

QString updateIdeLockPath(const QString &workDir)
{
    return workDir + QStringLiteral("/ide.lock");
}

QString updateManifestPathFor(const QString &package)
{
    return package + QStringLiteral(".manifest");
}

// Appended to the manifest's name, so "update.zip" has "update.zip.manifest" and
// "update.zip.manifest.sig" beside it.
QString updateSignaturePathFor(const QString &package)
{
    return updateManifestPathFor(package) + QStringLiteral(".sig");
}

// Adds one line with time and process id. Failures are ignored, so a log that cannot be written
// does not stop an update.
void appendUpdateLog(const QString &workDir, const QString &line)
{
    Fd log(::open(encoded(updateLogPath(workDir)).constData(),
                  O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (log.fd < 0)
        return;
    // The line is built whole and handed over in a single appending write, so that lines of
    // several processes do not overwrite one another.
    const QByteArray text = (QDateTime::currentDateTime().toString(Qt::ISODateWithMs)
                             + QStringLiteral(" [%1] ").arg(QCoreApplication::applicationPid())
                             + line + QLatin1Char('\n'))
                                .toUtf8();
    if (::write(log.fd, text.constData(), size_t(text.size())) < 0)
        return;
}

// Takes the lock that waitForIde() waits for and leaves the process id in the file. Calling it
// again while the lock is held succeeds without doing anything; error may be null.
bool holdIdeUpdateLock(const QString &workDir, QString *error)
{
    if (heldIdeLock >= 0)
        return true;
    const QString path = updateIdeLockPath(workDir);
    // The lock belongs to the open file, and an inherited descriptor would keep it alive.
    // O_CLOEXEC stops a program started from here from holding the lock after this process has
    // ended.
    const int fd
        = ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = QStringLiteral("无法锁定 %1：%2")
                         .arg(QDir::toNativeSeparators(path), systemError());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // The mark of a hand-over: the runner finds it even when this process has ended before the
    // runner looked at the lock.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // Only a file size above zero matters to waitForIde(), not the number itself. A failure here
    // is just a warning, because the lock is held all the same.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0)
        qWarning("Zelqora: cannot mark the update hand-over in %s", qPrintable(path));
    heldIdeLock = fd;
    return true;
}

void releaseIdeUpdateLock()
{
    if (heldIdeLock < 0)
        return;
    // The mark is cleared while the lock is still held, so a runner that takes the lock afterwards
    // finds an empty file and sees no hand-over.
    if (::ftruncate(heldIdeLock, 0) != 0)
        qWarning("Zelqora: cannot clear the update hand-over mark");
    ::close(heldIdeLock);
    heldIdeLock = -1;
}

// Unpacks the archive into an existing folder. Despite the name it also takes tar, plain or packed
// with gzip, xz, bzip2 or zstd. It stops at the first refused or failed entry and leaves what is
// already unpacked to the caller. error must not be null; onEntry may be empty and is called after
// an entry is complete.
bool extractZipArchive(int fd, const QString &destination, QString *error,
                       const std::function<void(const QString &entry)> &onEntry)
{
    struct ReaderFree
    {
        void operator()(archive *reader) const { archive_read_free(reader); }
    };
    std::unique_ptr<archive, ReaderFree> reader(archive_read_new());
    QString why;
    if (!enableFormats(reader.get(), &why)) {
        *error = why;
        return false;
    }
    // Rewinds first, because a check of the file may have moved the position. The descriptor stays
    // the caller's; freeing the reader does not close it.
    if (::lseek(fd, 0, SEEK_SET) != 0
        || archive_read_open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) {
        *error = QString::fromLocal8Bit(archive_error_string(reader.get()));
        return false;
    }
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        if (status < ARCHIVE_WARN) {
            *error = QString::fromLocal8Bit(archive_error_string(reader.get()));
            return false;
        }
        QString relative;
        why = entryRefusal(entry, &relative);
        if (!why.isEmpty() || !unpackEntry(reader.get(), entry, destination, relative, &why)) {
            *error = why;
            return false;
        }
        if (onEntry)
            onEntry(relative);
    }
}

// Steps into the one folder many archives wrap their content in. Hidden and system entries count,
// so a single hidden file beside that folder makes this return the outer folder.
QString singleTopFolderOrSelf(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                             | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink())
        return entries.first().absoluteFilePath();
    return folder;
}

namespace {

// Links are refused even when they lead to an executable, so the program has to be a real file in
// the tree.
bool isProgramFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink() && info.isExecutable();
}

} // namespace

// Searches the whole tree. A file with the current name ends the search at once; one with the
// legacy name is only remembered, as the current name may still turn up. Empty when neither is
// found.
QString findIdeExecutableInTree(const QString &folder)
{
    QString legacy;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!isProgramFile(info))
            continue;
        if (info.fileName().compare(currentIdeProgramName(), Qt::CaseInsensitive) == 0)
            return info.absoluteFilePath();
        if (info.fileName().compare(legacyIdeProgramName(), Qt::CaseInsensitive) == 0)
            legacy = info.absoluteFilePath();
    }
    return legacy;
}

// Finds the folder that will become the installation. With "pkg/zelqora" in the archive it is the
// "pkg" folder; with "pkg/bin/zelqora" and no program directly in "pkg" it is "pkg/bin". Either
// name directly at the top wins over a match further down. Empty when there is no program.
QString locateStagingRoot(const QString &unpackFolder)
{
    const QString top = singleTopFolderOrSelf(unpackFolder);
    const QFileInfoList entries
        = QDir(top).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : {currentIdeProgramName(), legacyIdeProgramName()}) {
        for (const QFileInfo &info : entries) {
            if (info.fileName().compare(name, Qt::CaseInsensitive) == 0 && isProgramFile(info))
                return top;
        }
    }
    const QString found = findIdeExecutableInTree(unpackFolder);
    return found.isEmpty() ? QString() : QFileInfo(found).absolutePath();
}

namespace {

// One run of the applier with its state; every step returns false on failure with the box's
// text in m_message, or stops when the test hook says so.
class ApplierRun
{
public:
    explicit ApplierRun(const UpdateApplier::Options &options)
        : o(options)
    {
    }

    UpdateApplier::Result run();

private:
    // For progress the user should see: it goes to the log and to the optional callback, while
    // log() writes to the file only.
    void status(const QString &text)
    {
        appendUpdateLog(o.workDir, text);
        if (o.status)
            o.status(text);
    }
    void log(const QString &text) { appendUpdateLog(o.workDir, text); }
    bool stopAt(UpdateApplier::Point point) { return o.stopAt && o.stopAt(point); }
    // Handles pending events at most about every 50 ms, as doing so for each small file would slow
    // the copying. It is called between entries, not within one large file. The timer must be
    // running, which run() sees to.
    void keepResponsive()
    {
        if (m_sinceEvents.elapsed() > 50) {
            QCoreApplication::processEvents();
            m_sinceEvents.restart();
        }
    }
    // Starts a program without arguments in the installation folder; a start function in the
    // options takes the place of QProcess.
    bool start(const QString &program)
    {
        log(QStringLiteral("启动 %1").arg(program));
        if (o.start)
            return o.start(program, o.installDir);
        return QProcess::startDetached(program, QStringList(), o.installDir);
    }

    bool waitForIde();
    bool verify();
    bool unpack();
    bool carryOver();
    bool carryOverTree(const QString &from, const QString &to);
    bool exchange();

    bool failVerify(const QString &reason)
    {
        m_message = updateVerificationFailure(reason);
        return false;
    }
    bool failReplace(const QString &reason)
    {
        m_message = QStringLiteral("无法替换安装目录：%1").arg(reason);
        return false;
    }

    // A reference, so the options must outlive the run.
    const UpdateApplier::Options &o;
    UpdateApplier::Result m_result;
    QString m_message;
    // Held from waitForIde() until this object is destroyed, which covers the whole run.
    Fd m_lock;
    // Opened in verify() and read again in unpack(), so the file unpacked is the one that was
    // checked, even if another file takes over its path in between.
    Fd m_package;
    QString m_installDir; // cleaned, without a trailing "/"
    QString m_previous;
    // Empty means there is nothing for run() to delete: no folder was made, or it now holds the
    // old version.
    QString m_staging;
    // Either m_staging itself or a folder inside it; this is the folder that gets swapped with the
    // installation.
    QString m_stagingRoot;
    QString m_programName;
    bool m_stopped = false;
    bool m_carriedAny = false;
    QElapsedTimer m_sinceEvents;
};

// Takes the update lock, waiting up to ideWaitMs for its holder, and finds out whether a running
// program handed over. A missing lock file is created, which then means no hand-over.
bool ApplierRun::waitForIde()
{
    status(QStringLiteral("正在等待主程序完全退出（释放被占用的文件）…"));
    const QString path = updateIdeLockPath(o.workDir);
    m_lock.fd = ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock.fd < 0) {
        m_message
            = QStringLiteral("无法打开 %1：%2").arg(QDir::toNativeSeparators(path), systemError());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Polls rather than blocks, so that window events are handled and the time limit can apply.
    while (::flock(m_lock.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_message = QStringLiteral("无法锁定 %1：%2")
                            .arg(QDir::toNativeSeparators(path), systemError());
            return false;
        }
        m_result.handedOver = true;
        // The message shows at least one second: a limit of 30000 ms reads as 30, and 500 ms,
        // which divides to 0, as 1.
        if (waited.elapsed() >= o.ideWaitMs) {
            m_message = QStringLiteral("主程序在 %1 秒内没有退出，已放弃更新，已安装的程序未改动。")
                            .arg(qMax(1, o.ideWaitMs / 1000));
            // The IDE still runs: nothing is to be started again.
            m_result.handedOver = false;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    // An IDE that handed over left its mark in the lock file, also when it had ended before this
    // runner came to the lock; the mark is used once.
    struct stat st;
    if (::fstat(m_lock.fd, &st) == 0 && st.st_size > 0)
        m_result.handedOver = true;
    if (::ftruncate(m_lock.fd, 0) != 0)
        log(QStringLiteral("无法清除交接标记：%1").arg(systemError()));
    log(m_result.handedOver ? QStringLiteral("主程序已退出") : QStringLiteral("没有交接的主程序"));
    return true;
}

bool ApplierRun::verify()
{
    status(QStringLiteral("正在校验安装包…"));
    const QFileInfo install(o.installDir);
    // Set before any check can fail, because run() builds the path of the installed program from
    // it after a failure.
    m_installDir = QDir::cleanPath(install.absoluteFilePath());
    // The root folder "/" has no file name and is refused; the backup and staging names are
    // derived from that name.
    if (!install.isDir() || QFileInfo(m_installDir).fileName().isEmpty())
        return failReplace(
            QStringLiteral("%1 不是文件夹").arg(QDir::toNativeSeparators(o.installDir)));
    m_previous = m_installDir + QStringLiteral(".previous");
    m_package.fd = ::open(encoded(o.package).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (m_package.fd < 0 || ::fstat(m_package.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return failVerify(
            QStringLiteral("无法读取安装包 %1（%2）")
                .arg(QDir::toNativeSeparators(o.package),
                     m_package.fd < 0 ? systemError() : QStringLiteral("不是普通文件")));
    QByteArray manifestBytes;
    QByteArray signature;
    QString reason;
    if (!readSmallFile(updateManifestPathFor(o.package), kLargestManifest, &manifestBytes, &reason)
        || !readSmallFile(updateSignaturePathFor(o.package), kLargestManifest, &signature, &reason))
        return failVerify(reason);
    UpdateManifest manifest;
    // The manifest has to pass with its signature first, since the package is then checked against
    // its contents.
    if (!checkUpdateManifest(manifestBytes, signature, QString(), o.runningVersion, &manifest,
                             &reason)
        || !checkUpdatePackageFile(m_package.fd, manifest, &reason))
        return failVerify(reason);
    log(QStringLiteral("安装包已校验：版本 %1，%2 字节").arg(manifest.version).arg(manifest.size));
    return true;
}

bool ApplierRun::unpack()
{
    status(QStringLiteral("正在解压安装包…"));
    const QFileInfo install(m_installDir);
    const QString parent = install.absolutePath();
    // For "/opt/zelqora" and process 4321 the staging folder is "/opt/.zelqora.update-4321". It
    // lies beside the installation because the later renames cannot cross file systems.
    const QString stem = QLatin1Char('.') + install.fileName() + QStringLiteral(".update-");
    // Staging folders of runs that were interrupted (the lock keeps two runs apart).
    const QStringList earlier
        = QDir(parent).entryList({stem + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden);
    static const QRegularExpression pid(QStringLiteral("^\\d+$"));
    for (const QString &name : earlier) {
        // Only names ending in digits alone and belonging to real folders are deleted;
        // ".zelqora.update-old" stays.
        if (pid.match(name.mid(stem.size())).hasMatch() && isRealFolder(parent + '/' + name)) {
            log(QStringLiteral("删除上次中断的暂存文件夹 %1").arg(name));
            removeTree(parent + QLatin1Char('/') + name);
        }
    }
    m_staging
        = parent + QLatin1Char('/') + stem + QString::number(QCoreApplication::applicationPid());
    if (::mkdir(encoded(m_staging).constData(), 0700) != 0) {
        m_message = QStringLiteral("解压失败：无法创建暂存文件夹 %1：%2")
                        .arg(QDir::toNativeSeparators(m_staging), systemError());
        // The folder was not made by this run, so its name is forgotten and run() will not delete
        // it.
        m_staging.clear();
        return false;
    }
    QString error;
    bool first = true;
    m_sinceEvents.start();
    const bool ok = extractZipArchive(m_package.fd, m_staging, &error, [&](const QString &entry) {
        if (first) {
            log(QStringLiteral("解压中：%1").arg(entry));
            first = false;
            // The callback cannot break off the extraction, so the remaining entries are still
            // unpacked; the flag is looked at afterwards, before the result.
            if (stopAt(UpdateApplier::Point::Unpacking))
                m_stopped = true;
        }
        keepResponsive();
    });
    if (m_stopped)
        return false;
    if (!ok) {
        m_message = QStringLiteral("解压失败：%1").arg(error.left(400));
        return false;
    }
    m_stagingRoot = locateStagingRoot(m_staging);
    if (m_stagingRoot.isEmpty()) {
        m_message
            = QStringLiteral("压缩包内未找到 %1，无法覆盖安装。").arg(currentIdeProgramName());
        return false;
    }
    // Settled before carryOver(), which can bring an old program file into the same tree.
    m_programName = QFileInfo(findIdeExecutableInTree(m_stagingRoot)).fileName();
    const QString current = m_stagingRoot + QLatin1Char('/') + currentIdeProgramName();
    if (isProgramFile(QFileInfo(current)))
        m_programName = currentIdeProgramName();
    log(QStringLiteral("解压完成，新程序：%1").arg(m_programName));
    return true;
}

// Copies into the new tree what it lacks, going down into folders both trees have. If both have
// "a.ini", the new one stays; a "notes" folder only the old tree has is copied whole. The old tree
// is only read, so a failure here leaves it as it was.
bool ApplierRun::carryOverTree(const QString &from, const QString &to)
{
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        struct stat st;
        // An entry that cannot be looked at, for example because it has just vanished, is skipped
        // and does not fail the update.
        if (::lstat(encoded(source).constData(), &st) != 0)
            continue;
        struct stat there;
        if (::lstat(encoded(target).constData(), &there) == 0) {
            // The new tree's own entry wins; a folder both have is merged.
            if (S_ISDIR(st.st_mode) && S_ISDIR(there.st_mode) && !carryOverTree(source, target))
                return false;
            continue;
        }
        QString error;
        if (S_ISDIR(st.st_mode)) {
            // Created writable for the owner and given its real mode only after it is filled;
            // otherwise a read-only folder, say 0555, could not receive its own files.
            if (::mkdir(encoded(target).constData(), 0700) != 0)
                return failReplace(QStringLiteral("无法创建 %1：%2")
                                       .arg(QDir::toNativeSeparators(target), systemError()));
            if (!carryOverTree(source, target))
                return false;
            ::chmod(encoded(target).constData(), st.st_mode & 07777);
        } else if (S_ISREG(st.st_mode)) {
            if (!copyFileContent(source, target, st.st_mode, &error))
                return failReplace(error);
        } else if (S_ISLNK(st.st_mode)) {
            QByteArray link(PATH_MAX, Qt::Uninitialized);
            // The link is recreated with the same target text and is not followed. readlink adds
            // no terminating zero, so only the returned length is used, and a completely filled
            // buffer counts as failure since the text may be cut off.
            const ssize_t length
                = ::readlink(encoded(source).constData(), link.data(), size_t(link.size()));
            if (length < 0 || length >= link.size()
                || ::symlink(link.left(int(length)).constData(), encoded(target).constData()) != 0)
                return failReplace(QStringLiteral("无法复制链接 %1：%2")
                                       .arg(QDir::toNativeSeparators(source), systemError()));
        } else {
            log(QStringLiteral("未保留特殊文件 %1").arg(source));
            continue;
        }
        // Lets a test stop right after the first copied entry, with the new tree only partly
        // completed.
        if (!m_carriedAny) {
            m_carriedAny = true;
            if (stopAt(UpdateApplier::Point::CarryingOver)) {
                m_stopped = true;
                return false;
            }
        }
        keepResponsive();
    }
    return true;
}

bool ApplierRun::carryOver()
{
    status(QStringLiteral("正在保留配置与用户文件…"));
    return carryOverTree(m_installDir, m_stagingRoot);
}

// Puts the new tree in the place of the installation and keeps the old one as ".previous".
// Failures before the swap leave the installed folder in place.
bool ApplierRun::exchange()
{
    status(QStringLiteral("正在替换安装目录…"));
    struct stat st;
    // The staging folder was made with mode 0700, so the top folder takes over the mode of the
    // installation it replaces.
    if (::stat(encoded(m_installDir).constData(), &st) == 0)
        ::chmod(encoded(m_stagingRoot).constData(), st.st_mode & 07777);
    // An older backup has to go first, because a folder cannot be renamed onto one that is not
    // empty.
    if (pathExists(m_previous) && !removeTree(m_previous))
        return failReplace(
            QStringLiteral("无法删除旧的备份 %1").arg(QDir::toNativeSeparators(m_previous)));
    const QByteArray root = encoded(m_stagingRoot);
    const QByteArray install = encoded(m_installDir);
    const QByteArray previous = encoded(m_previous);
    bool exchanged = false;
    if (!o.twoRenames) {
        // Swaps both names in one step, so the installation path holds a complete tree at every
        // moment.
        exchanged = ::renameat2(AT_FDCWD, root.constData(), AT_FDCWD, install.constData(),
                                RENAME_EXCHANGE)
            == 0;
        // These three errors mean the exchange is not supported here and lead to the two renames
        // below; any other error ends the update with nothing swapped.
        if (!exchanged && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return failReplace(systemError());
    }
    if (exchanged) {
        log(QStringLiteral("已交换新旧目录"));
        if (stopAt(UpdateApplier::Point::Exchanged)) {
            m_stopped = true;
            return false;
        }
        // After the exchange the staging path names the old tree, so this rename makes it the
        // backup. A failure still counts as success, because the new version is already in place.
        if (::rename(root.constData(), previous.constData()) != 0) {
            // The staging folder then holds the old tree and stays.
            log(QStringLiteral("旧版本留在 %1（无法改名为 %2：%3）")
                    .arg(m_stagingRoot, m_previous, systemError()));
            m_staging.clear();
        }
        return true;
    }
    // This file system cannot exchange: the old tree steps aside, then the new one takes its
    // place; between the two renames the program is at neither path but the old tree's.
    if (::rename(install.constData(), previous.constData()) != 0)
        return failReplace(systemError());
    log(QStringLiteral("旧版本已移到 %1；若此时中断，请把它改回 %2").arg(m_previous, m_installDir));
    if (::rename(root.constData(), install.constData()) != 0) {
        // Saved now, since the rename that puts the old tree back can change errno.
        const QString why = systemError();
        if (::rename(previous.constData(), install.constData()) != 0)
            log(QStringLiteral("无法把旧版本改回：%1").arg(systemError()));
        return failReplace(why);
    }
    log(QStringLiteral("新版本已就位"));
    if (stopAt(UpdateApplier::Point::Exchanged)) {
        m_stopped = true;
        return false;
    }
    return true;
}

UpdateApplier::Result ApplierRun::run()
{
    using Point = UpdateApplier::Point;
    m_sinceEvents.start();
    log(QStringLiteral("更新助手开始：安装包 %1，安装目录 %2").arg(o.package, o.installDir));
    // A stop skips all cleaning up and leaves the disk as an interruption at that point would.
    const auto stopped = [this] {
        log(QStringLiteral("（测试）在此处停止"));
        m_result.outcome = UpdateApplier::Outcome::Stopped;
        return m_result;
    };
    if (!waitForIde()) {
        log(m_message);
        m_result.message = m_message;
        if (o.failed)
            o.failed(m_message);
        // Returns without starting anything: the program may still be running, and no staging
        // folder exists yet.
        return m_result;
    }
    if (stopAt(Point::IdeGone))
        return stopped();
    // From here each step runs only if those before it succeeded, and m_stopped is tested before
    // the result so that a test stop is not reported as a failure.
    bool ok = verify();
    if (ok && stopAt(Point::Verified))
        return stopped();
    ok = ok && unpack();
    if (m_stopped || (ok && stopAt(Point::Unpacked)))
        return stopped();
    ok = ok && carryOver();
    if (m_stopped || (ok && stopAt(Point::CarriedOver)))
        return stopped();
    ok = ok && exchange();
    if (m_stopped)
        return stopped();
    if (!ok) {
        log(m_message);
        // Clears away the staging folder before the old program is started again. It is skipped
        // when the folder was never made.
        if (!m_staging.isEmpty())
            removeTree(m_staging);
        m_result.message = m_message;
        if (o.failed)
            o.failed(m_message);
        const QString installed
            = m_installDir + QLatin1Char('/') + QFileInfo(o.executable).fileName();
        // The old program is started again only if one handed over to this run; otherwise none was
        // open and none is opened.
        if (m_result.handedOver && isProgramFile(QFileInfo(installed)) && start(installed))
            m_result.program = installed;
        return m_result;
    }
    if (stopAt(Point::Starting))
        return stopped();
    // Removes the wrapping folder left when the new tree came from inside it. If the staging
    // folder itself was renamed, it is already gone, which removeTree() accepts.
    if (!m_staging.isEmpty())
        removeTree(m_staging);
    status(QStringLiteral("正在启动新版本…"));
    const QString program = m_installDir + QLatin1Char('/') + m_programName;
    // Set before the start, because the new version is installed even if it cannot be launched;
    // that case only adds a message.
    m_result.outcome = UpdateApplier::Outcome::Installed;
    if (start(program)) {
        m_result.program = program;
        log(QStringLiteral("更新完成"));
    } else {
        m_result.message = QStringLiteral("更新已完成，但无法启动新版本：%1")
                               .arg(QDir::toNativeSeparators(program));
        log(m_result.message);
        if (o.failed)
            o.failed(m_result.message);
    }
    return m_result;
}

} // namespace

UpdateApplier::UpdateApplier(Options options)
    : m_options(std::move(options))
{
}

UpdateApplier::Result UpdateApplier::run()
{
    // The run object is a temporary, so its lock and package descriptors are closed as soon as the
    // result is returned.
    return ApplierRun(m_options).run();
}

} // namespace ZQ
