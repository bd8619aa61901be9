#pragma once

// What the updater's tests make at test time: an Ed25519 key pair (never one the product
// trusts), update archives with any entries (also the hostile ones the unpack must refuse), the
// manifest of a package signed with a key, a fake installation with a stand-in program, and a
// digest of a whole folder tree to compare installations byte for byte.

#include <QByteArray>
#include <QList>
#include <QString>

namespace ZQTest {

struct UpdateKeyPair
{
    QByteArray privateKey; // 32 raw bytes
    QByteArray publicKey; // 32 raw bytes
    QString publicBase64() const { return QString::fromLatin1(publicKey.toBase64()); }
    // The private key as PEM, as tools/update/sign-update.sh reads it.
    QByteArray privatePem() const;
};

UpdateKeyPair makeUpdateKeyPair();
// The base64 text of the signature of message.
QByteArray signUpdateBytes(const QByteArray &message, const UpdateKeyPair &key);

struct ArchiveEntry
{
    enum Kind { File, Folder, Symlink, Hardlink, Fifo, Device };
    QString name;
    QByteArray data;
    Kind kind = File;
    int mode = 0644;
    QString linkTarget;
    qint64 fillBytes = 0; // File: this many more bytes of fillByte after data, written in pieces
    char fillByte = 0;

    static ArchiveEntry file(const QString &name, const QByteArray &data, int mode = 0644);
    static ArchiveEntry folder(const QString &name);
    static ArchiveEntry program(const QString &name, const QByteArray &script);
    // A link (target), a FIFO or a device.
    static ArchiveEntry special(const QString &name, Kind kind, const QString &target = {});
};

enum class ArchiveFormat { Zip, TarGz };
bool writeUpdateArchive(const QString &path, const QList<ArchiveEntry> &entries,
                        ArchiveFormat format, QString *error);

// The manifest JSON of the file at package, with fields as given ("" platform: this machine's).
struct ManifestFields
{
    QString version;
    QString platform;
    QString product = QStringLiteral("Zelqora");
    QString format = QStringLiteral("zelqora-update-1");
    qint64 sizeDelta = 0; // added to the real size
    bool wrongHash = false;
};
QByteArray manifestFor(const QString &package, const ManifestFields &fields);
// Writes package + ".manifest" and package + ".manifest.sig" (the manifest signed with key).
bool signPackage(const QString &package, const ManifestFields &fields, const UpdateKeyPair &key,
                 QString *error);

// This machine's platform name as the updater spells it.
QString thisPlatform();

// The stand-in IDE program: a shell script that prints version and, when ZQ_TEST_MARKER names a
// file, writes "<version> <working folder>" to it.
QByteArray standInProgram(const QString &version);
// A fake installation in dir: the program "zelqora" printing version, conf/zqide.ini,
// log/Zelqora_debug.log, extdlls/x/commands.json.
bool makeFakeInstallation(const QString &dir, const QString &version);
// The entries of a release holding the stand-in program for version under top ("" for none).
QList<ArchiveEntry> releaseEntries(const QString &top, const QString &version,
                                   const QString &programName = QStringLiteral("zelqora"));

// Relative path, kind, mode and content (a link's target) of every entry below dir, hashed.
QByteArray treeDigest(const QString &dir);
// True when an exclusive lock on the file at path can be taken (and it is let go at once).
bool lockIsFree(const QString &path);
// The whole file; "" when it cannot be read.
QByteArray readFileBytes(const QString &path);
// Runs program (no arguments) and returns its standard output, trimmed; "" when it fails.
QString runProgram(const QString &program);

} // namespace ZQTest
