#pragma once

// The signed manifest of a release: what proves that a downloaded package is the maker's. A hash
// that arrives beside the package proves nothing by itself (whoever changes the package changes
// it too), so the manifest names the package's size and SHA-256 and is signed with the maker's
// Ed25519 key, whose public half is compiled into the program (CMake option
// ZQ_UPDATE_PUBLIC_KEYS). Without a compiled-in key no update is ever accepted.
//
// The manifest is a JSON object of ours: "format" "zelqora-update-1", "product" "Zelqora",
// "version", "platform" (kernel type + "-" + CPU architecture, "linux-x86_64"), "package" (its
// file name), "size" (bytes) and "sha256" (hex). The signature is over its exact bytes, in a
// file of its own as base64 text. tools/update/sign-update.sh writes both.

#include <QByteArray>
#include <QList>
#include <QString>

namespace ZQ {

struct UpdateManifest
{
    QString format;
    QString product;
    QString version;
    QString platform;
    QString package;
    qint64 size = -1;
    QByteArray sha256; // 32 raw bytes
};

// The platform name this program accepts packages for.
QString updatePlatformName();

// The raw 32-byte keys in text (base64 keys with ";" or blanks between them); keys that are not
// the base64 of 32 bytes are left out.
QList<QByteArray> parseUpdateKeys(const QString &text);
// The keys an update must be signed with: the compiled-in ones (or the tests' own).
QList<QByteArray> trustedUpdateKeys();
// Tests: keys in the form of ZQ_UPDATE_PUBLIC_KEYS in place of the compiled-in ones ("" trusts
// none); a null string restores the compiled-in keys.
void setUpdateTrustedKeysForTests(const QString &keys);

// True when signatureText (base64 of 64 bytes, blanks around it allowed) is an Ed25519
// signature of message under one of keys; else *reason.
bool verifyUpdateSignature(const QByteArray &message, const QByteArray &signatureText,
                           const QList<QByteArray> &keys, QString *reason);

// The manifest in bytes with every field checked for form; else *reason.
bool parseUpdateManifest(const QByteArray &bytes, UpdateManifest *manifest, QString *reason);

// The whole check of a manifest before anything is downloaded or changed: a signature under a
// trusted key, this product and platform, a version newer than runningVersion and, when
// feedVersion is not empty, equal to it (an old signed release cannot be replayed). *reason is a
// Chinese text without final punctuation.
bool checkUpdateManifest(const QByteArray &bytes, const QByteArray &signatureText,
                         const QString &feedVersion, const QString &runningVersion,
                         UpdateManifest *manifest, QString *reason);

// The text that tells the user a package was refused for reason.
QString updateVerificationFailure(const QString &reason);

// SHA-256 over data fed in pieces.
class UpdateHash
{
public:
    UpdateHash();
    ~UpdateHash();
    UpdateHash(const UpdateHash &) = delete;
    UpdateHash &operator=(const UpdateHash &) = delete;
    void add(const char *data, qint64 size);
    QByteArray result(); // 32 bytes; the hash starts again afterwards

private:
    void *m_context;
};

// Compares a received package's size and hash with the manifest's; else *reason.
bool packageMatchesManifest(qint64 size, const QByteArray &sha256, const UpdateManifest &manifest,
                            QString *reason);
// Reads the open file fd from its start to its end and checks it against the manifest, stopping
// as soon as it is longer than the manifest says; else *reason. fd is left at its end.
bool checkUpdatePackageFile(int fd, const UpdateManifest &manifest, QString *reason);

} // namespace ZQ
