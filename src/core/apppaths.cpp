/*
 * Finds the folders for settings, logs and private work, and normalises project paths. The
 * settings and log folders are chosen on first request, beside the program if possible and
 * otherwise in the user's folders, then kept in one mutex-guarded record. Replacing the program
 * folder for tests clears both choices, so the next request chooses again. Private folders are not
 * remembered: each request creates or checks them anew, and an empty result means refusal.
 */
#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ZQ {

namespace {

struct FolderChoices
{
    // Guards the three strings below. It is not recursive, so a function holding it must not call
    // another one here that locks it.
    QMutex mutex;
    QString testAppDir;
    QString configDir; // empty: not chosen yet
    QString logDir;
};

FolderChoices &choices()
{
    // Built on first use, which C++ makes thread-safe, so callers that run during static
    // initialisation also find it ready.
    static FolderChoices instance;
    return instance;
}

QString realApplicationDirPath()
{
    // Qt knows the program folder only once an application object exists; before that the
    // fallbacks below are used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    // Library code may run before a QCoreApplication exists (tests, tools).
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Empty when the link cannot be resolved; the current folder is then the last resort.
    if (!exe.isEmpty())
        return QFileInfo(exe).absolutePath();
#endif
    return QDir::currentPath();
}

bool isWritableDir(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
#ifdef Q_OS_WIN
    return info.isWritable();
#else
    // Asks the system itself, so a read-only file system counts as not writable even when the mode
    // bits allow writing.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#endif
}

// folder when it exists writable, or is missing inside a writable parent.
bool isUsableFolder(const QString &folder, const QString &parent)
{
    const QFileInfo info(folder);
    // exists() follows links and is false for a dangling one. The isSymLink() test sends that case
    // to isWritableDir, which rejects it, instead of treating the name as free.
    if (info.exists() || info.isSymLink())
        return isWritableDir(folder);
    return isWritableDir(parent);
}

// With appDir "/opt/zq" and name "conf", gives "/opt/zq/conf" if that is a writable folder, or if
// it is missing and "/opt/zq" is writable; otherwise gives fallback unchecked.
QString chooseFolder(const QString &appDir, const QString &name, const QString &fallback,
                     const char *what)
{
    const QString beside = appDir + QLatin1Char('/') + name;
    if (isUsableFolder(beside, appDir))
        return beside;
    // The callers hold the choices mutex here, so a message handler must not ask for the settings
    // or log folder while handling this warning.
    qWarning("%s folder %s cannot be written; using %s", what, qUtf8Printable(beside),
             qUtf8Printable(fallback));
    return fallback;
}

QString cleanSlashes(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

QString applicationDirPath()
{
    FolderChoices &c = choices();
    QMutexLocker lock(&c.mutex);
    if (!c.testAppDir.isEmpty())
        return c.testAppDir;
    // The real folder does not depend on the shared record, so it is looked up without the lock.
    lock.unlock();
    return cleanSlashes(realApplicationDirPath());
}

void setApplicationDirPathForTests(const QString &dir)
{
    FolderChoices &c = choices();
    QMutexLocker lock(&c.mutex);
    c.testAppDir = dir.isEmpty() ? QString() : cleanSlashes(dir);
    // Both choices were derived from the previous program folder and would otherwise outlive it.
    c.configDir.clear();
    c.logDir.clear();
}

QString configDirPath()
{
    // Must come before the lock below: applicationDirPath takes the same mutex and would deadlock.
    const QString appDir = applicationDirPath();
    FolderChoices &c = choices();
    QMutexLocker lock(&c.mutex);
    if (c.configDir.isEmpty()) {
        c.configDir = chooseFolder(
            appDir, QStringLiteral("conf"),
            cleanSlashes(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
            "Settings");
    }
    return c.configDir;
}

QString settingsIniPath()
{
    return configDirPath() + QStringLiteral("/zqide.ini");
}

QString logDirPath()
{
    // Fetched before locking, for the same reason as in configDirPath.
    const QString appDir = applicationDirPath();
    FolderChoices &c = choices();
    QMutexLocker lock(&c.mutex);
    if (c.logDir.isEmpty()) {
        c.logDir = chooseFolder(
            appDir, QStringLiteral("log"),
            cleanSlashes(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                + QStringLiteral("/log"),
            "Log");
    }
    return c.logDir;
}

QString normalizeProjectPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // Resolves links and "..", but is empty for a path that does not exist, hence the absolute
    // path as second choice.
    QString result = info.canonicalFilePath();
    if (result.isEmpty())
        result = QDir::cleanPath(info.absoluteFilePath());
    result = QDir::cleanPath(result);
    // Makes "c:/work/a" and "C:/work/a" the same key.
    if (result.size() >= 2 && result.at(1) == QLatin1Char(':'))
        result[0] = result.at(0).toUpper();
    return result;
}

namespace {

#ifndef Q_OS_WIN
// Makes folder when missing (mode 0700), then insists that it is a real directory of the
// effective user with no access for others. Opening with O_NOFOLLOW and checking the open
// descriptor leaves no gap between the check and the mode change.
bool ensurePrivateFolder(const QString &folder, QString *error)
{
    const QByteArray native = QFile::encodeName(folder);
    // An existing entry is accepted for now, whatever it is; the checks on the opened descriptor
    // decide about it.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("无法创建私有临时文件夹 %1：%2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int why = errno;
        if (error) {
            *error = (why == ELOOP || why == ENOTDIR)
                ? QStringLiteral("私有临时文件夹 %1 不是真正的文件夹（可能是链接），已拒绝使用。")
                      .arg(folder)
                : QStringLiteral("无法打开私有临时文件夹 %1：%2")
                      .arg(folder, QString::fromLocal8Bit(std::strerror(why)));
        }
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && st.st_uid != ::geteuid()) {
        if (error)
            *error = QStringLiteral("私有临时文件夹 %1 属于其他用户，已拒绝使用。").arg(folder);
        ok = false;
    }
    // Mode 0755 leaves 055 after the mask and is cut to 0700; 0700 leaves 0 and is not touched.
    if (ok && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        if (error)
            *error = QStringLiteral("无法收紧私有临时文件夹 %1 的权限：%2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        ok = false;
    }
    ::close(fd);
    return ok;
}
#endif

} // namespace

QString privateTempDir(PrivateDirKind kind, QString *error)
{
    const bool cached = kind != PrivateDirKind::Trace;
    const QString base = cleanSlashes(QStandardPaths::writableLocation(
        cached ? QStandardPaths::GenericCacheLocation : QStandardPaths::RuntimeLocation));
    // Without this stop the folder would become "/zelqora" at the top of the file system.
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("找不到用户的临时文件夹。");
        return QString();
    }
    // The steps below for non-Windows systems make one level at a time, so the base must already
    // exist.
    if (!QDir().mkpath(base)) {
        if (error)
            *error = QStringLiteral("无法创建文件夹 %1。").arg(base);
        return QString();
    }
    const QString root = base + QStringLiteral("/zelqora");
    const QString folder = kind == PrivateDirKind::BuildOutput ? root + QStringLiteral("/build")
        : kind == PrivateDirKind::Update                       ? root + QStringLiteral("/update")
                                                               : root;
#ifdef Q_OS_WIN
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("无法创建私有临时文件夹 %1。").arg(folder);
        return QString();
    }
#else
    // The root is checked before its subfolder because O_NOFOLLOW covers only the last part of a
    // path; a link at the root would otherwise be followed.
    if (!ensurePrivateFolder(root, error))
        return QString();
    // For traces the folder is the root itself, already checked.
    if (folder != root && !ensurePrivateFolder(folder, error))
        return QString();
#endif
    return folder;
}

} // namespace ZQ
