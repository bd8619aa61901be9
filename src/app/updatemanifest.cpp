/*
 * Decides whether a release may be installed, first from its signed manifest and then from the
 * package's own bytes. checkUpdateManifest verifies the signature over the raw bytes, parses them,
 * then compares product, platform and versions, and hands the manifest out only when all of that
 * passed. The package is then held against that manifest: UpdateHash takes the bytes in pieces or
 * checkUpdatePackageFile reads them from an open descriptor, and packageMatchesManifest gives the
 * verdict. Refusals return false with a text for the user. The keys set for tests are the one
 * piece of changeable shared state, and no lock guards them.
 */
#include "updatemanifest.h"

#include "updatecheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

#ifndef ZQ_UPDATE_PUBLIC_KEYS
#define ZQ_UPDATE_PUBLIC_KEYS ""
#endif

namespace ZQ {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;
constexpr qint64 kLargestSize = qint64(1) << 53; // exact in a JSON number

// The optional separates "no test keys set" from "set to a text that holds no key"; a plain
// QString tested for emptiness would fall back to the compiled-in keys in the second case.
std::optional<QString> &testKeys()
{
    static std::optional<QString> keys;
    return keys;
}

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Checks one signature under one raw key. Ed25519 works on the whole message in a single call and
// brings its own hashing, so the digest passed to EVP_DigestVerifyInit must be null. A key or
// context that cannot be made counts as a signature that does not match.
bool verifyUnder(const QByteArray &message, const QByteArray &signature, const QByteArray &key)
{
    std::unique_ptr<EVP_PKEY, PkeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
        size_t(key.size())));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
    if (!pkey || !context
        || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and may give a negative value for an
    // error. Only the comparison with 1 keeps an error from being read as true.
    return EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()),
               reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        == 1;
}

// Returns false so that a check can refuse and set its reason in one return statement; callers
// that need no text may pass a null reason.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// A plain file name: no folder part, nothing hidden, nothing a shell or a path reads specially.
bool isPlainFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+-]{0,199}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QString updatePlatformName()
{
    // The architecture is the one the system reports at run time, not the one the program was
    // built for. The result must equal the manifest's "platform" letter for letter.
    return QSysInfo::kernelType() + QLatin1Char('-') + QSysInfo::currentCpuArchitecture();
}

QList<QByteArray> parseUpdateKeys(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QList<QByteArray> keys;
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Strict decoding refuses stray characters instead of skipping them. 32 bytes make 44
        // base64 characters, and a key of any other decoded length is dropped without affecting
        // the keys around it.
        const auto decoded = QByteArray::fromBase64Encoding(
            part.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.size() == kKeyBytes)
            keys << decoded.decoded;
        else
            qWarning("Zelqora: an update key is not the base64 of 32 bytes and is ignored: %s",
                     qPrintable(part));
    }
    return keys;
}

QList<QByteArray> trustedUpdateKeys()
{
    return parseUpdateKeys(testKeys() ? *testKeys() : QString::fromLatin1(ZQ_UPDATE_PUBLIC_KEYS));
}

void setUpdateTrustedKeysForTests(const QString &keys)
{
    if (keys.isNull())
        testKeys().reset();
    else
        testKeys() = keys;
}

bool verifyUpdateSignature(const QByteArray &message, const QByteArray &signatureText,
                           const QList<QByteArray> &keys, QString *reason)
{
    // Without this test the loop below would refuse too, but would blame the signature instead of
    // the missing key.
    if (keys.isEmpty())
        return fail(reason, QStringLiteral("此版本未配置更新签名公钥"));
    // Only the blanks around the text are removed. The 88 characters that 64 bytes make must stand
    // on one line, because strict decoding refuses a line break inside them.
    const auto decoded = QByteArray::fromBase64Encoding(signatureText.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kSignatureBytes)
        return fail(reason, QStringLiteral("签名格式无效"));
    // One matching key is enough, so with two trusted keys a release signed under either of them
    // passes.
    for (const QByteArray &key : keys) {
        if (verifyUnder(message, decoded.decoded, key))
            return true;
    }
    return fail(reason, QStringLiteral("签名不是受信任的密钥所签，或清单已被改动"));
}

bool parseUpdateManifest(const QByteArray &bytes, UpdateManifest *manifest, QString *reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fail(reason, QStringLiteral("更新清单不是 JSON 对象"));
    const QJsonObject object = document.object();
    // Filled apart from *manifest, so a refusal halfway leaves the caller's object as it was. A
    // missing or non-string field reads as an empty text; product and platform are not judged here
    // but in checkUpdateManifest.
    UpdateManifest m;
    m.format = object.value(QStringLiteral("format")).toString();
    m.product = object.value(QStringLiteral("product")).toString();
    m.version = object.value(QStringLiteral("version")).toString();
    m.platform = object.value(QStringLiteral("platform")).toString();
    m.package = object.value(QStringLiteral("package")).toString();
    if (m.format != QLatin1String("zelqora-update-1"))
        return fail(reason, QStringLiteral("更新清单的格式不受支持：%1").arg(m.format));
    if (parseVersionText(m.version).isNull())
        return fail(reason, QStringLiteral("更新清单中的版本号无效：%1").arg(m.version));
    if (!isPlainFileName(m.package))
        return fail(reason, QStringLiteral("更新清单中的文件名无效：%1").arg(m.package));
    const QJsonValue size = object.value(QStringLiteral("size"));
    const double sizeValue = size.toDouble(-1);
    // The range is tested before the cast, since converting a double outside qint64's range is
    // undefined. The last comparison refuses fractions: 1.5 becomes 1, and 1.0 differs from 1.5. A
    // value that is no number has already become -1.
    if (!size.isDouble() || sizeValue < 1 || sizeValue > double(kLargestSize)
        || sizeValue != double(qint64(sizeValue)))
        return fail(reason, QStringLiteral("更新清单中的大小无效"));
    m.size = qint64(sizeValue);
    const QString hex = object.value(QStringLiteral("sha256")).toString();
    static const QRegularExpression hexPattern(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hexPattern.match(hex).hasMatch())
        return fail(reason, QStringLiteral("更新清单中的 SHA-256 无效"));
    // The digest is kept as 32 raw bytes, the form UpdateHash::result returns, so the case of the
    // hex digits plays no part in the later comparison.
    m.sha256 = QByteArray::fromHex(hex.toLatin1());
    if (manifest)
        *manifest = m;
    return true;
}

bool checkUpdateManifest(const QByteArray &bytes, const QByteArray &signatureText,
                         const QString &feedVersion, const QString &runningVersion,
                         UpdateManifest *manifest, QString *reason)
{
    // The signature first: nothing of an unsigned manifest is read.
    if (!verifyUpdateSignature(bytes, signatureText, trustedUpdateKeys(), reason))
        return false;
    UpdateManifest m;
    if (!parseUpdateManifest(bytes, &m, reason))
        return false;
    if (m.product != QLatin1String("Zelqora"))
        return fail(reason, QStringLiteral("更新包属于其他产品：%1").arg(m.product));
    // Both texts go into one arg call, so a "%2" inside the manifest's platform is not taken for a
    // placeholder, as it would be with chained calls.
    if (m.platform != updatePlatformName())
        return fail(reason,
                    QStringLiteral("更新包适用于其他平台：%1（本机为 %2）")
                        .arg(m.platform, updatePlatformName()));
    // Compared as text, not as version numbers: "1.2" and "1.2.0" count as different here.
    if (!feedVersion.isEmpty() && m.version != feedVersion)
        return fail(reason,
                    QStringLiteral("更新包的版本 %1 与服务器公布的版本 %2 不一致")
                        .arg(m.version, feedVersion));
    // This also holds when the feed gave no version and the comparison above was skipped.
    if (!isNewerVersion(parseVersionText(m.version), parseVersionText(runningVersion)))
        return fail(
            reason,
            QStringLiteral("更新包的版本 %1 不比当前版本 %2 新").arg(m.version, runningVersion));
    if (manifest)
        *manifest = m;
    return true;
}

// The text promises that the installed program is unchanged, so it fits only refusals made before
// the installation is touched. It adds its own full stop, which is why reasons end without one.
QString updateVerificationFailure(const QString &reason)
{
    return QStringLiteral("更新包校验失败：%1。已放弃更新，已安装的程序未改动。").arg(reason);
}

UpdateHash::UpdateHash()
    : m_context(EVP_MD_CTX_new())
{
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX *>(m_context), EVP_sha256(), nullptr);
}

UpdateHash::~UpdateHash()
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX *>(m_context));
}

void UpdateHash::add(const char *data, qint64 size)
{
    // size must not be negative: the cast to size_t would turn -1 into a huge length.
    EVP_DigestUpdate(static_cast<EVP_MD_CTX *>(m_context), data, size_t(size));
}

QByteArray UpdateHash::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    auto *context = static_cast<EVP_MD_CTX *>(m_context);
    EVP_DigestFinal_ex(context, digest, &length);
    // A finalised context takes no more data until it is initialised again. A second result()
    // without add() in between therefore gives the hash of no data, not the previous digest.
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

bool packageMatchesManifest(qint64 size, const QByteArray &sha256, const UpdateManifest &manifest,
                            QString *reason)
{
    // Tested apart from the general mismatch because a reader that stops early knows only that the
    // limit was passed, not the real size, and has no digest to offer.
    if (size > manifest.size)
        return fail(reason,
                    QStringLiteral("安装包超出更新清单中的大小（%1 字节）").arg(manifest.size));
    if (size != manifest.size)
        return fail(reason,
                    QStringLiteral("安装包大小不符：应为 %1 字节，实为 %2 字节")
                        .arg(manifest.size)
                        .arg(size));
    if (sha256 != manifest.sha256)
        return fail(reason, QStringLiteral("安装包的 SHA-256 与更新清单不符"));
    return true;
}

bool checkUpdatePackageFile(int fd, const UpdateManifest &manifest, QString *reason)
{
    // The descriptor must be seekable; a pipe fails here. It stays open on return, so closing it
    // is left to the caller.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return fail(
            reason,
            QStringLiteral("无法读取安装包：%1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    UpdateHash hash;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        // A signal that interrupts the read is no error of the file, so the same read is tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(reason,
                        QStringLiteral("无法读取安装包：%1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0)
            break;
        total += got;
        // Tested before hashing, so at most manifest.size bytes are hashed. With a manifest size
        // of 1500000 and full reads of 1048576 bytes, a longer file is refused at the second read.
        // The empty digest is never compared, because the size test returns first.
        if (total > manifest.size)
            return packageMatchesManifest(total, QByteArray(), manifest, reason);
        hash.add(buffer.constData(), got);
    }
    return packageMatchesManifest(total, hash.result(), manifest, reason);
}

} // namespace ZQ
