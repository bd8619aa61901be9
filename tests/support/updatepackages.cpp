/*
 * Makes signed update packages and fake installations on disk, and inspects what an update leaves
 * there. Data flows one way: releaseEntries() lists a release, writeUpdateArchive() turns the list
 * into a file, manifestFor() reads that file back for its size and hash, and signPackage() signs
 * the manifest text. The archive must therefore be complete before it is signed, and any later
 * change to it makes the manifest stale. Keys travel as raw bytes and become OpenSSL objects only
 * for the length of a call. Failures come back as false or an empty value.
 */
#include "updatepackages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ZQTest {

namespace {

// Lets unique_ptr release OpenSSL keys, so each function here that builds one can return without
// freeing it by hand.
struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

// Rebuilds the OpenSSL key from the raw bytes on each call; the caller owns the result. Ed25519
// accepts exactly 32 bytes here, and with another length the pointer is null.
std::unique_ptr<EVP_PKEY, PkeyFree> privateKeyOf(const UpdateKeyPair &pair)
{
    return std::unique_ptr<EVP_PKEY, PkeyFree>(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(pair.privateKey.data()),
        size_t(pair.privateKey.size())));
}

// Returns false in every case, so a caller can store the text and leave in one statement. A null
// error drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QByteArray UpdateKeyPair::privatePem() const
{
    auto key = privateKeyOf(*this);
    BIO *bio = BIO_new(BIO_s_mem());
    // With no cipher and no passphrase the PEM is written unencrypted, so it can be read without a
    // prompt.
    PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied into pem before
    // BIO_free() releases them.
    const long size = BIO_get_mem_data(bio, &data);
    const QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

UpdateKeyPair makeUpdateKeyPair()
{
    UpdateKeyPair pair;
    pair.privateKey.resize(32);
    // An Ed25519 private key is simply 32 random bytes. The public half is computed from them, so
    // this must come before privateKeyOf().
    RAND_bytes(reinterpret_cast<unsigned char *>(pair.privateKey.data()), 32);
    auto key = privateKeyOf(pair);
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    size_t length = 32;
    pair.publicKey.resize(32);
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                                &length);
    return pair;
}

QByteArray signUpdateBytes(const QByteArray &message, const UpdateKeyPair &key)
{
    auto pkey = privateKeyOf(key);
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    QByteArray signature(64, '\0');
    size_t length = 64;
    // The digest argument stays null because Ed25519 does its own hashing. It also signs only in
    // one shot, so the whole message goes to EVP_DigestSign() with no update calls.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, pkey.get());
    EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                   reinterpret_cast<const unsigned char *>(message.constData()),
                   size_t(message.size()));
    EVP_MD_CTX_free(context);
    // A full signature of 64 bytes becomes 88 base64 characters, with no line break at the end.
    return signature.left(int(length)).toBase64();
}

ArchiveEntry ArchiveEntry::file(const QString &name, const QByteArray &data, int mode)
{
    ArchiveEntry entry;
    entry.name = name;
    entry.data = data;
    entry.mode = mode;
    return entry;
}

ArchiveEntry ArchiveEntry::folder(const QString &name)
{
    ArchiveEntry entry;
    entry.name = name;
    entry.kind = Folder;
    entry.mode = 0755;
    return entry;
}

ArchiveEntry ArchiveEntry::program(const QString &name, const QByteArray &script)
{
    return file(name, script, 0755);
}

// The mode keeps its default of 0644, and the target matters only for the two link kinds;
// writeUpdateArchive() ignores it for a FIFO or a device.
ArchiveEntry ArchiveEntry::special(const QString &name, Kind kind, const QString &target)
{
    ArchiveEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.linkTarget = target;
    return entry;
}

// Writes the entries in list order and passes their names on as given, without checking them. It
// stops at the first entry whose header is refused, which can leave a partial file at path.
bool writeUpdateArchive(const QString &path, const QList<ArchiveEntry> &entries,
                        ArchiveFormat format, QString *error)
{
    struct WriterFree
    {
        void operator()(archive *writer) const { archive_write_free(writer); }
    };
    // Freeing the writer also closes an archive that is still open, so the early returns below
    // need no cleanup.
    std::unique_ptr<archive, WriterFree> writer(archive_write_new());
    if (format == ArchiveFormat::Zip) {
        archive_write_set_format_zip(writer.get());
        // Stored entries are not compressed, so a zip grows with its fill bytes. The tar branch
        // uses the fastest gzip level instead, which shrinks a long run of one byte to very
        // little.
        archive_write_set_options(writer.get(), "zip:compression=store");
    } else {
        archive_write_set_format_pax_restricted(writer.get());
        archive_write_add_filter_gzip(writer.get());
        archive_write_set_options(writer.get(), "gzip:compression-level=1");
    }
    // Format, filter and options have to be set before this call, since libarchive accepts a
    // format or filter only on a writer that is not open yet.
    if (archive_write_open_filename(writer.get(), QFile::encodeName(path).constData())
        != ARCHIVE_OK)
        return fail(error, QString::fromLocal8Bit(archive_error_string(writer.get())));
    const QByteArray piece(1 << 20, '\0');
    for (const ArchiveEntry &item : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, item.name.toUtf8().constData());
        archive_entry_set_perm(entry, mode_t(item.mode));
        // A fixed time keeps entry timestamps independent of the clock.
        archive_entry_set_mtime(entry, 1700000000, 0);
        qint64 size = 0;
        switch (item.kind) {
        case ArchiveEntry::File:
            // The header carries the size, so the fill has to be counted before any data is
            // written. For the other kinds size stays 0 and no body follows.
            size = item.data.size() + item.fillBytes;
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, size);
            break;
        case ArchiveEntry::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ArchiveEntry::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink_utf8(entry, item.linkTarget.toUtf8().constData());
            break;
        case ArchiveEntry::Hardlink:
            // A hard link has no file type of its own: the entry stays a regular file, and the
            // link name set next is what makes it a link.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink_utf8(entry, item.linkTarget.toUtf8().constData());
            break;
        case ArchiveEntry::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        case ArchiveEntry::Device:
            archive_entry_set_filetype(entry, AE_IFCHR);
            // This is the number of the device node itself, not of the file system that holds it.
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        }
        const bool ok = archive_write_header(writer.get(), entry) == ARCHIVE_OK;
        // The error text read below belongs to the writer, so the entry can be freed before the
        // result is checked, on both paths.
        archive_entry_free(entry);
        if (!ok)
            return fail(error, QString::fromLocal8Bit(archive_error_string(writer.get())));
        if (size == 0)
            continue;
        archive_write_data(writer.get(), item.data.constData(), size_t(item.data.size()));
        QByteArray fill(piece.size(), item.fillByte);
        // Writes the fill in pieces of 1 MiB, so a huge entry needs little memory. With fillBytes
        // at 2621440 (2.5 MiB), left runs 2621440, 1572864, 524288, and the last write is cut to
        // 524288 bytes.
        for (qint64 left = item.fillBytes; left > 0; left -= fill.size())
            archive_write_data(writer.get(), fill.constData(),
                               size_t(qMin<qint64>(left, fill.size())));
    }
    // Closing writes out buffered data and the archive's end records. It is done here and not left
    // to the deleter, which could not report a failure.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return fail(error, QString::fromLocal8Bit(archive_error_string(writer.get())));
    return true;
}

QString thisPlatform()
{
    // Gives for example "linux-x86_64".
    return QSysInfo::kernelType() + QLatin1Char('-') + QSysInfo::currentCpuArchitecture();
}

// Describes the package as it is on disk now. An unreadable package gives an empty array, which
// signPackage() takes as a failure.
QByteArray manifestFor(const QString &package, const ManifestFields &fields)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    QByteArray sha = hash.result().toHex();
    // Still 64 hex digits, so the manifest keeps its form and only the comparison with the package
    // can fail.
    if (fields.wrongHash)
        sha = QByteArray(64, 'a');
    const QString platform = fields.platform.isEmpty() ? thisPlatform() : fields.platform;
    // The first arg() fills %1 to %5 in one pass, the next two fill %6 and %7. A package of 1000
    // bytes with a sizeDelta of 1 is described as 1001 bytes.
    return QStringLiteral("{\n  \"format\": \"%1\",\n  \"product\": \"%2\",\n  \"version\": "
                          "\"%3\",\n  \"platform\": \"%4\",\n  \"package\": \"%5\",\n  "
                          "\"size\": %6,\n  \"sha256\": \"%7\"\n}\n")
        .arg(fields.format, fields.product, fields.version, platform, QFileInfo(package).fileName())
        .arg(file.size() + fields.sizeDelta)
        .arg(QString::fromLatin1(sha))
        .toUtf8();
}

// The signature covers the manifest's exact bytes, without the newline that ends the signature
// file. The package itself is bound only through the size and hash inside the manifest.
bool signPackage(const QString &package, const ManifestFields &fields, const UpdateKeyPair &key,
                 QString *error)
{
    const QByteArray manifest = manifestFor(package, fields);
    QFile manifestFile(package + QStringLiteral(".manifest"));
    QFile signatureFile(package + QStringLiteral(".manifest.sig"));
    // The order matters: an empty manifest stops the chain before either file is opened, so
    // nothing is created for an unreadable package.
    if (manifest.isEmpty() || !manifestFile.open(QIODevice::WriteOnly)
        || manifestFile.write(manifest) != manifest.size()
        || !signatureFile.open(QIODevice::WriteOnly)
        || signatureFile.write(signUpdateBytes(manifest, key) + '\n') <= 0)
        return fail(error, QStringLiteral("could not sign %1").arg(package));
    return true;
}

QByteArray standInProgram(const QString &version)
{
    // One arg() fills both places of %1, while $PWD is left for the shell to expand when the
    // script runs.
    return QStringLiteral("#!/bin/sh\n"
                          "if [ -n \"$ZQ_TEST_MARKER\" ]; then echo \"%1 $PWD\" > "
                          "\"$ZQ_TEST_MARKER\"; fi\n"
                          "echo %1\n")
        .arg(version)
        .toUtf8();
}

namespace {

// Creates missing parent folders first. Empty permissions leave the mode the file was created
// with.
bool writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    // Flushes the data to the file before its permissions change.
    file.close();
    return !permissions || QFile::setPermissions(path, permissions);
}

} // namespace

// Stops at the first file that fails and leaves the earlier ones. lib/old-only.txt has no
// counterpart in releaseEntries(), so it can tell a replaced lib folder from a merged one.
bool makeFakeInstallation(const QString &dir, const QString &version)
{
    return writeFile(dir + QStringLiteral("/zelqora"), standInProgram(version),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther)
        && writeFile(dir + QStringLiteral("/conf/zqide.ini"),
                     "[General]\nuser=\xe4\xbd\xa0\xe5\xa5\xbd\n[Update]\nfeedUrl=https://x/\n")
        && writeFile(dir + QStringLiteral("/log/Zelqora_debug.log"), "INFO: old log line\n")
        && writeFile(dir + QStringLiteral("/extdlls/x/commands.json"), "{\"commands\": []}\n")
        && writeFile(dir + QStringLiteral("/lib/old-only.txt"), "left from the old release\n");
}

// With top "app" the names are "app", "app/zelqora", "app/lib/libzq.so" and so on; with an empty
// top they start at the root. The lib and resources folders get no entries of their own, so
// unpacking has to create them.
QList<ArchiveEntry> releaseEntries(const QString &top, const QString &version,
                                   const QString &programName)
{
    const QString prefix = top.isEmpty() ? QString() : top + QLatin1Char('/');
    QList<ArchiveEntry> entries;
    if (!top.isEmpty())
        entries << ArchiveEntry::folder(top);
    entries << ArchiveEntry::program(prefix + programName, standInProgram(version))
            << ArchiveEntry::file(prefix + QStringLiteral("lib/libzq.so"), "new library\n")
            << ArchiveEntry::file(prefix + QStringLiteral("resources/readme.txt"),
                                  "release " + version.toUtf8() + '\n');
    return entries;
}

QByteArray treeDigest(const QString &dir)
{
    QStringList lines;
    // Hidden adds dot files, and System adds broken links, FIFOs and devices, which would
    // otherwise be missed. Links to folders are listed but not entered.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // lstat() describes a link itself, not its target. The mode is written in octal with its
        // type bits, so a plain file of 0644 shows as 100644.
        struct stat st;
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString line
            = QDir(dir).relativeFilePath(path) + QStringLiteral(" %1 ").arg(st.st_mode, 0, 8);
        // Links are tested first because isFile() follows them and would hash the target's content
        // instead.
        if (info.isSymLink()) {
            line += info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            line += QString::fromLatin1(hash.result().toHex());
        }
        lines << line;
    }
    // The iterator promises no order, so equal trees give equal digests only after sorting.
    lines.sort();
    return QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

bool lockIsFree(const QString &path)
{
    // Without O_CREAT a missing file is not made; it counts as not free. A flock() lock belongs to
    // one opening of the file, so this new descriptor also conflicts with a lock held elsewhere in
    // the same process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes a held lock fail at once instead of blocking the test.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits up to 20 seconds without running the caller's event loop. A program that succeeds but
// prints nothing gives the same empty result as one that fails.
QString runProgram(const QString &program)
{
    QProcess process;
    process.start(program, QStringList());
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace ZQTest
