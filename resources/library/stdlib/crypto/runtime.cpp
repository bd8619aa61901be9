// Runtime of the crypto support library (加密与签名): keyed digests, Base64 of bytes, HTML
// entities, file digests, secure random bytes, Authenticode checks and AES on the Windows
// cryptography API (bcrypt, crypt32, wintrust).
//
// AES: the pass text is never the key. Each message gets a random 16-byte salt and IV; PBKDF2
// (HMAC-SHA256, 100,000 rounds) turns pass text and salt into a 256-bit AES key and a separate
// 256-bit MAC key; the text (UTF-8) is encrypted with AES-256-CBC and the whole record is
// authenticated with HMAC-SHA256 (encrypt, then MAC). The Base64 result holds
// version byte 1 | salt | IV | ciphertext | MAC, so a wrong pass text or a changed byte is
// detected before anything is decrypted and the result is empty, never garbage.
//
// MD5, SHA1, SHA256, HMAC_SHA256 and the random bytes of the framework are the generated
// program's own: this library defines none of them.

#include <bcrypt.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>
#include <vector>

namespace {

// One text per thread, so a failure on one thread cannot replace the message another thread is
// about to read. Functions that clear it on entry do so to keep an older message from being taken
// for their own; those that do not touch it leave the earlier text in place.
thread_local std::wstring ZQ_Crypto_LastErrorText;

void ZQ_Crypto_Fail(const std::wstring &message)
{
    ZQ_Crypto_LastErrorText = message;
}

// Converts in two passes: the first call only returns the byte count, the second fills a buffer of
// that size. The length is passed explicitly, so no terminator is counted and embedded nulls
// survive.
std::string ZQ_Crypto_Utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}

// Invalid input and empty input both return an empty string, so `valid` is the only way to tell
// them apart.
std::wstring ZQ_Crypto_FromUtf8(const std::string &bytes, bool *valid)
{
    *valid = true;
    // MultiByteToWideChar returns 0 for a zero length, which the check below would report as
    // invalid. Decrypting an encrypted empty text relies on this early exit.
    if (bytes.empty())
        return std::wstring();
    // MB_ERR_INVALID_CHARS makes the call fail on malformed bytes instead of putting replacement
    // characters in the result.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), (int)bytes.size(),
                                      NULL, 0);
    if (n <= 0) {
        *valid = false;
        return std::wstring();
    }
    std::wstring out((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}

// Two lower-case digits per byte, high half first: 0x3F becomes "3f".
std::wstring ZQ_Crypto_Hex(const unsigned char *bytes, size_t size)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The bcrypt algorithm of a digest name (MD5, SHA1, SHA256, SHA384, SHA512; letter case and a
// dash are ignored); null for any other name.
LPCWSTR ZQ_Crypto_HashAlgorithm(const std::wstring &name)
{
    // The name is normalised before the comparisons, spaces included: "sha-256" and "Sha 256" both
    // become "SHA256".
    std::wstring key;
    for (wchar_t c : name) {
        if (c != L'-' && c != L' ')
            key += (wchar_t)towupper(c);
    }
    if (key == L"MD5")
        return BCRYPT_MD5_ALGORITHM;
    if (key == L"SHA1")
        return BCRYPT_SHA1_ALGORITHM;
    if (key == L"SHA256")
        return BCRYPT_SHA256_ALGORITHM;
    if (key == L"SHA384")
        return BCRYPT_SHA384_ALGORITHM;
    if (key == L"SHA512")
        return BCRYPT_SHA512_ALGORITHM;
    return NULL;
}

// One digest or HMAC computation; every step says whether it succeeded.
class ZQ_CryptoHash
{
public:
    // After any failure m_hash stays null, which is what ok() tests and what makes add() and
    // finish() return false. The provider may still be open then; the destructor closes it. A
    // plain digest passes a null key of size 0.
    ZQ_CryptoHash(LPCWSTR algorithm, const unsigned char *key, size_t keySize, bool hmac)
    {
        if (!algorithm
            || BCryptOpenAlgorithmProvider(&m_alg, algorithm, NULL,
                                           hmac ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0)
                != 0) {
            // Reset so that the destructor does not close a handle that was never opened.
            m_alg = NULL;
            return;
        }
        DWORD size = 0;
        DWORD got = 0;
        if (BCryptGetProperty(m_alg, BCRYPT_HASH_LENGTH, (PUCHAR)&size, sizeof(size), &got, 0) != 0)
            return;
        // Digest size in bytes, for example 16 for MD5 and 32 for SHA256. It stays 0 when the
        // query fails, and finish() refuses to work with 0.
        m_length = size;
        // With a null object buffer of size 0, bcrypt allocates and frees the hash object's memory
        // itself.
        if (BCryptCreateHash(m_alg, &m_hash, NULL, 0, (PUCHAR)key, (ULONG)keySize, 0) != 0)
            m_hash = NULL;
    }
    ~ZQ_CryptoHash()
    {
        // The hash goes first because it was created from the provider that is closed next.
        if (m_hash)
            BCryptDestroyHash(m_hash);
        if (m_alg)
            BCryptCloseAlgorithmProvider(m_alg, 0);
    }
    // A copy would hold the same handles and both destructors would release them.
    ZQ_CryptoHash(const ZQ_CryptoHash &) = delete;
    ZQ_CryptoHash &operator=(const ZQ_CryptoHash &) = delete;

    bool ok() const { return m_hash != NULL; }
    // May be called repeatedly to feed data in pieces, as the file digest does. A size of 0
    // succeeds if the hash exists, so an empty message is valid input.
    bool add(const void *data, size_t size)
    {
        const unsigned char *p = (const unsigned char *)data;
        while (m_hash && size > 0) {
            // BCryptHashData takes a 32-bit length while size_t can be larger, so the data goes in
            // pieces of at most 1 GiB: 2.5 GiB takes three calls.
            const ULONG part = size > 0x40000000 ? 0x40000000 : (ULONG)size;
            if (BCryptHashData(m_hash, (PUCHAR)p, part, 0) != 0)
                return false;
            p += part;
            size -= part;
        }
        return m_hash != NULL;
    }
    // Ends the computation, so call it once and after the last add(). The output is sized and
    // zeroed before the hash is read, so after a false result it can hold zeros that are no
    // digest; check the return value first.
    bool finish(std::vector<unsigned char> *out)
    {
        out->assign(m_length, 0);
        return m_hash && m_length && BCryptFinishHash(m_hash, out->data(), m_length, 0) == 0;
    }

private:
    BCRYPT_ALG_HANDLE m_alg = NULL;
    BCRYPT_HASH_HANDLE m_hash = NULL;
    DWORD m_length = 0;
};

// Computes a whole HMAC in one call. A null algorithm or any failed step gives false; the MAC is
// as long as the algorithm's digest.
bool ZQ_Crypto_Hmac(LPCWSTR algorithm, const std::string &key, const void *data, size_t size,
                    std::vector<unsigned char> *mac)
{
    // bcrypt refuses an empty HMAC key; a block of zeros is the same key in HMAC.
    const std::string usedKey = key.empty() ? std::string(1, '\0') : key;
    ZQ_CryptoHash hash(algorithm, (const unsigned char *)usedKey.data(), usedKey.size(), true);
    return hash.ok() && hash.add(data, size) && hash.finish(mac);
}

// A request for no bytes succeeds without calling the system. The null provider handle is allowed
// only together with the system-preferred flag.
bool ZQ_Crypto_Random(unsigned char *buffer, size_t size)
{
    return size == 0
        || BCryptGenRandom(NULL, buffer, (ULONG)size, BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

// Turns each group of 3 bytes into 4 characters, with no line breaks. The single byte 0x4D gives v
// = 0x4D0000, the indexes 19 and 16, and so "TQ==".
std::wstring ZQ_Crypto_Base64(const unsigned char *bytes, size_t size)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::wstring out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        // Bytes missing from the last group count as zero, which leaves the zero fill bits that
        // ZQ_Crypto_FromBase64 insists on.
        const unsigned v = (unsigned)bytes[i] << 16 | (i + 1 < size ? (unsigned)bytes[i + 1] << 8 : 0)
            | (i + 2 < size ? (unsigned)bytes[i + 2] : 0);
        out += (wchar_t)table[v >> 18 & 63];
        out += (wchar_t)table[v >> 12 & 63];
        out += i + 1 < size ? (wchar_t)table[v >> 6 & 63] : L'=';
        out += i + 2 < size ? (wchar_t)table[v & 63] : L'=';
    }
    return out;
}

// Strict Base64 (standard or URL alphabet; white space skipped, padding optional at the end).
bool ZQ_Crypto_FromBase64(const std::wstring &text, std::vector<unsigned char> *out)
{
    // Bytes are appended as they are decoded, so after a false result `out` may hold the start of
    // the data. Both callers use it only on success.
    out->clear();
    // Only the lowest `bits` bits are still pending; older ones shift out of the unsigned value
    // harmlessly. For "TQ==", 19 and 16 make 1232 with 12 bits: the byte is 1232 >> 4 = 77 (0x4D),
    // and the 4 bits left over are zero. "TR==" leaves a 1 there and is refused.
    unsigned buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (wchar_t c : text) {
        int v;
        if (c >= L'A' && c <= L'Z')
            v = c - L'A';
        else if (c >= L'a' && c <= L'z')
            v = c - L'a' + 26;
        else if (c >= L'0' && c <= L'9')
            v = c - L'0' + 52;
        else if (c == L'+' || c == L'-')
            v = 62;
        else if (c == L'/' || c == L'_')
            v = 63;
        else if (c == L' ' || c == L'\r' || c == L'\n' || c == L'\t')
            continue;
        else if (c == L'=') {
            // Counted over the whole text, not per group, so two padded texts joined together are
            // refused at the first character after the padding.
            ++padding;
            continue;
        } else
            return false;
        if (padding)
            return false; // data after the padding
        buffer = buffer << 6 | (unsigned)v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back((unsigned char)(buffer >> bits & 0xFF));
        }
    }
    // Left-over bits must be the zero fill of the last group, one group of 6 bits is no byte.
    return padding <= 2 && bits < 6 && (buffer & ((1u << bits) - 1)) == 0;
}

// Goes through all bytes without an early exit, so the time taken does not show how many leading
// bytes matched. Both buffers must hold `size` bytes.
bool ZQ_Crypto_EqualInConstantTime(const unsigned char *a, const unsigned char *b, size_t size)
{
    unsigned char diff = 0;
    for (size_t i = 0; i < size; ++i)
        diff |= (unsigned char)(a[i] ^ b[i]);
    return diff == 0;
}

// First byte of each encrypted record. Decryption refuses any other value.
const unsigned char ZQ_Crypto_AesVersion = 1;
// The count is not stored in the record, so changing it makes existing ciphertexts undecryptable
// unless the version byte changes too and the old value is kept for old records.
const ULONG ZQ_Crypto_AesRounds = 100000;
const size_t ZQ_Crypto_SaltSize = 16;
// The AES block size, which is also the length of the IV.
const size_t ZQ_Crypto_BlockSize = 16;
const size_t ZQ_Crypto_MacSize = 32;

// 32 bytes of AES key followed by 32 bytes of MAC key.
bool ZQ_Crypto_DeriveKeys(const std::wstring &pass, const unsigned char *salt,
                          std::vector<unsigned char> *keys)
{
    // BCryptDeriveKeyPBKDF2 needs a hash provider opened with the HMAC flag. `salt` must point to
    // ZQ_Crypto_SaltSize readable bytes.
    BCRYPT_ALG_HANDLE prf = NULL;
    if (BCryptOpenAlgorithmProvider(&prf, BCRYPT_SHA256_ALGORITHM, NULL, BCRYPT_ALG_HANDLE_HMAC_FLAG)
        != 0)
        return false;
    std::string passBytes = ZQ_Crypto_Utf8(pass);
    // An empty pass text is accepted and stands as one zero byte. Encryption and decryption both
    // come through here, so they agree on it.
    if (passBytes.empty())
        passBytes.assign(1, '\0');
    keys->assign(64, 0);
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(prf, (PUCHAR)passBytes.data(),
                                                  (ULONG)passBytes.size(), (PUCHAR)salt,
                                                  (ULONG)ZQ_Crypto_SaltSize, ZQ_Crypto_AesRounds,
                                                  keys->data(), 64, 0);
    // Unlike a memset on a buffer about to be freed, SecureZeroMemory is not optimised away. It
    // wipes this UTF-8 copy; the caller's `pass` is untouched.
    SecureZeroMemory(&passBytes[0], passBytes.size());
    BCryptCloseAlgorithmProvider(prf, 0);
    return status == 0;
}

// AES-256-CBC with PKCS#7 padding over `input`; false on any failure of the API.
bool ZQ_Crypto_AesCbc(bool encrypt, const unsigned char *key, const unsigned char *iv,
                      const std::vector<unsigned char> &input, std::vector<unsigned char> *output)
{
    BCRYPT_ALG_HANDLE alg = NULL;
    if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_AES_ALGORITHM, NULL, 0) != 0)
        return false;
    // The mode is set on the provider before the key is generated, because the key takes its
    // settings from there.
    bool ok = BCryptSetProperty(alg, BCRYPT_CHAINING_MODE, (PUCHAR)BCRYPT_CHAIN_MODE_CBC,
                                sizeof(BCRYPT_CHAIN_MODE_CBC), 0)
        == 0;
    BCRYPT_KEY_HANDLE handle = NULL;
    ok = ok && BCryptGenerateSymmetricKey(alg, &handle, NULL, 0, (PUCHAR)key, 32, 0) == 0;
    // bcrypt overwrites the IV buffer while chaining, so it works on a copy and the IV inside the
    // caller's record stays intact.
    unsigned char ivCopy[16];
    memcpy(ivCopy, iv, 16);
    ULONG size = 0;
    // An empty vector may have a null data pointer. ivCopy only lends a valid address here, as the
    // length passed is 0.
    PUCHAR in = (PUCHAR)(input.empty() ? ivCopy : input.data());
    if (ok) {
        // Without an output buffer the call just reports the size needed. Padding always adds 1 to
        // 16 bytes when encrypting: 5 bytes need 16, and 16 bytes need 32.
        ok = (encrypt ? BCryptEncrypt(handle, in, (ULONG)input.size(), NULL, ivCopy, 16, NULL, 0,
                                      &size, BCRYPT_BLOCK_PADDING)
                      : BCryptDecrypt(handle, in, (ULONG)input.size(), NULL, ivCopy, 16, NULL, 0,
                                      &size, BCRYPT_BLOCK_PADDING))
            == 0;
    }
    if (ok) {
        output->assign(size, 0);
        // Restored so that the real pass starts from the message's IV whatever the sizing call did
        // to the copy.
        memcpy(ivCopy, iv, 16);
        ok = (encrypt ? BCryptEncrypt(handle, in, (ULONG)input.size(), NULL, ivCopy, 16,
                                      output->data(), size, &size, BCRYPT_BLOCK_PADDING)
                      : BCryptDecrypt(handle, in, (ULONG)input.size(), NULL, ivCopy, 16,
                                      output->data(), size, &size, BCRYPT_BLOCK_PADDING))
            == 0;
        // `size` now holds the bytes really written. Decryption drops the padding, so a 16-byte
        // block holding "hello" shrinks to 5 bytes.
        output->resize(size);
    }
    if (handle)
        BCryptDestroyKey(handle);
    BCryptCloseAlgorithmProvider(alg, 0);
    return ok;
}

} // namespace

// Gives the calling thread's text. Reading does not clear it.
std::wstring ZQ_Crypto_LastError()
{
    return ZQ_Crypto_LastErrorText;
}

// Text and key are both hashed as UTF-8 bytes, not as UTF-16. The result is 32 hex digits, or
// empty on failure.
std::wstring ZQ_Crypto_HMAC_MD5(const std::wstring &text, const std::wstring &key)
{
    const std::string message = ZQ_Crypto_Utf8(text);
    std::vector<unsigned char> mac;
    if (!ZQ_Crypto_Hmac(BCRYPT_MD5_ALGORITHM, ZQ_Crypto_Utf8(key), message.data(), message.size(), &mac))
        return std::wstring();
    return ZQ_Crypto_Hex(mac.data(), mac.size());
}

// Key and data are used as raw bytes with no text conversion, and the algorithm is chosen by name.
std::wstring ZQ_Crypto_HMAC_Bytes(const ZQ_ByteArray &data, const ZQ_ByteArray &key,
                                  const std::wstring &algorithm = L"SHA256")
{
    ZQ_Crypto_LastErrorText.clear();
    LPCWSTR alg = ZQ_Crypto_HashAlgorithm(algorithm);
    if (!alg) {
        ZQ_Crypto_Fail(L"不支持的摘要算法：" + algorithm);
        return std::wstring();
    }
    std::vector<unsigned char> mac;
    const std::string keyBytes(key.data.begin(), key.data.end());
    if (!ZQ_Crypto_Hmac(alg, keyBytes, data.ptr(), data.size(), &mac))
        return std::wstring();
    return ZQ_Crypto_Hex(mac.data(), mac.size());
}

std::wstring ZQ_Base64_编码(const ZQ_ByteArray &data)
{
    return ZQ_Crypto_Base64(data.ptr(), data.size());
}

// An empty array is also the right result for an empty text, so a caller tells failure apart by
// the last error text.
ZQ_ByteArray ZQ_Base64_解码(const std::wstring &text)
{
    ZQ_Crypto_LastErrorText.clear();
    std::vector<unsigned char> bytes;
    if (!ZQ_Crypto_FromBase64(text, &bytes)) {
        ZQ_Crypto_Fail(L"不是有效的 Base64 文本");
        return ZQ_ByteArray();
    }
    return ZQ_ByteArray(bytes);
}

// Works character by character, so an entity already in the text is encoded again: "&lt;" becomes
// "&amp;lt;". ZQ_Crypto_HTMLDecode undoes exactly one such level.
std::wstring ZQ_Crypto_HTMLEncode(const std::wstring &text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Makes one pass from left to right and does not scan its own output again, so "&amp;lt;" gives
// "&lt;" and not "<". Anything it does not recognise is copied as written.
std::wstring ZQ_Crypto_HTMLDecode(const std::wstring &text)
{
    // Names are compared exactly, letter case included.
    static const struct {
        const wchar_t *name;
        wchar_t c;
    } named[] = {{L"amp", L'&'},   {L"lt", L'<'},        {L"gt", L'>'},       {L"quot", L'"'},
                 {L"apos", L'\''}, {L"nbsp", (wchar_t)0xA0}, {L"copy", (wchar_t)0xA9},
                 {L"reg", (wchar_t)0xAE}};
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(L';', i + 1);
        // Limits an entity to 11 characters between "&" and ";", so a plain ampersand is not
        // paired with a distant semicolon.
        if (end == std::wstring::npos || end - i > 12) {
            out += text[i];
            continue;
        }
        const std::wstring body = text.substr(i + 1, end - i - 1);
        bool done = false;
        if (body.size() >= 2 && body[0] == L'#') {
            const bool hex = body[1] == L'x' || body[1] == L'X';
            const std::wstring digits = body.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            bool valid = !digits.empty();
            for (wchar_t d : digits) {
                int v = -1;
                if (d >= L'0' && d <= L'9')
                    v = d - L'0';
                else if (hex && d >= L'a' && d <= L'f')
                    v = d - L'a' + 10;
                else if (hex && d >= L'A' && d <= L'F')
                    v = d - L'A' + 10;
                // Checked before the multiplication, so cp is at most 0x10FFFF when it grows and
                // 32 bits cannot overflow however many digits follow. A value pushed past the
                // limit by the last digit is caught below.
                if (v < 0 || cp > 0x10FFFF) {
                    valid = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + (unsigned long)v;
            }
            // Zero, values above the Unicode range and lone surrogates are no characters, so such
            // entities stay in the text unchanged.
            if (valid && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                if (cp >= 0x10000) {
                    // wchar_t has 16 bits on Windows, so higher code points need a surrogate pair.
                    // For 0x1F600 the offset is 0xF600, which gives 0xD83D and 0xDE00.
                    out += (wchar_t)(0xD800 + ((cp - 0x10000) >> 10));
                    out += (wchar_t)(0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    out += (wchar_t)cp;
                }
                done = true;
            }
        } else {
            for (const auto &entity : named) {
                if (body == entity.name) {
                    out += entity.c;
                    done = true;
                    break;
                }
            }
        }
        // On success the loop's increment then steps over the semicolon. Otherwise only the "&" is
        // copied and scanning goes on right behind it, so in "& b &lt;" the second ampersand is
        // still decoded.
        if (done)
            i = end;
        else
            out += text[i];
    }
    return out;
}

std::wstring ZQ_Crypto_FileDigest(const std::wstring &path, const std::wstring &algorithm = L"SHA256")
{
    ZQ_Crypto_LastErrorText.clear();
    LPCWSTR alg = ZQ_Crypto_HashAlgorithm(algorithm);
    if (!alg) {
        ZQ_Crypto_Fail(L"不支持的摘要算法：" + algorithm);
        return std::wstring();
    }
    // Sharing for writing lets files be opened that another process has open for writing; their
    // content may then change while it is being read.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        ZQ_Crypto_Fail(L"无法打开文件：" + path);
        return std::wstring();
    }
    ZQ_CryptoHash hash(alg, NULL, 0, false);
    // 1 MiB on the heap, as an array of that size could exhaust a default thread stack. Memory use
    // does not grow with the file.
    std::vector<unsigned char> buffer(1 << 20);
    bool ok = hash.ok();
    DWORD got = 0;
    while (ok && ReadFile(file, buffer.data(), (DWORD)buffer.size(), &got, NULL) && got > 0)
        ok = hash.add(buffer.data(), got);
    CloseHandle(file);
    std::vector<unsigned char> digest;
    if (!ok || !hash.finish(&digest))
        return std::wstring();
    return ZQ_Crypto_Hex(digest.data(), digest.size());
}

// `count` is in bytes, so 16 gives 32 hex digits. Values outside 1 to 65536 give an empty string.
std::wstring ZQ_Crypto_RandomHex(intptr_t count)
{
    if (count < 1 || count > 65536)
        return std::wstring();
    std::vector<unsigned char> bytes((size_t)count);
    if (!ZQ_Crypto_Random(bytes.data(), bytes.size()))
        return std::wstring();
    return ZQ_Crypto_Hex(bytes.data(), bytes.size());
}

bool ZQ_Crypto_VerifyFileSignature(const std::wstring &path)
{
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path.c_str();
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // The invalid handle in place of a window tells WinVerifyTrust that there is no interactive
    // user. This status is the verdict; the result of the second call is ignored.
    const LONG status = WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &data);
    // The verify action leaves state data attached to `data`. The close action frees it and must
    // get the same structure, whether or not the verification succeeded.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &data);
    return status == ERROR_SUCCESS;
}

// Reads the display name from the certificate of the first signer in the embedded signature. It
// does not check that the signature is valid; ZQ_Crypto_VerifyFileSignature answers that. Empty
// when there is no embedded signature or no matching certificate.
std::wstring ZQ_Crypto_GetSigner(const std::wstring &path)
{
    HCERTSTORE store = NULL;
    HCRYPTMSG message = NULL;
    DWORD encoding = 0;
    DWORD contentType = 0;
    DWORD formatType = 0;
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                          CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED, CERT_QUERY_FORMAT_FLAG_BINARY,
                          0, &encoding, &contentType, &formatType, &store, &message, NULL))
        return std::wstring();
    std::wstring name;
    DWORD size = 0;
    if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, NULL, &size) && size > 0) {
        // The signer structure points into this same buffer, so the buffer must live until the
        // certificate lookup is done.
        std::vector<unsigned char> buffer(size);
        if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
            const CMSG_SIGNER_INFO *signer = (const CMSG_SIGNER_INFO *)buffer.data();
            // CERT_FIND_SUBJECT_CERT matches by issuer and serial number, so the other fields can
            // stay zero.
            CERT_INFO info = {};
            info.Issuer = signer->Issuer;
            info.SerialNumber = signer->SerialNumber;
            PCCERT_CONTEXT cert = CertFindCertificateInStore(
                store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_SUBJECT_CERT, &info, NULL);
            if (cert) {
                wchar_t text[512] = L"";
                // The returned length counts the terminating null, so 1 means that no name was
                // found.
                if (CertGetNameStringW(cert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, NULL, text, 512) > 1)
                    name = text;
                CertFreeCertificateContext(cert);
            }
        }
    }
    CryptMsgClose(message);
    CertCloseStore(store, 0);
    return name;
}

// Repeated calls with the same text and pass give different results, because salt and IV are fresh
// each time. "hello" makes a record of 33 + 16 + 32 = 81 bytes, which is 108 Base64 characters.
std::wstring ZQ_Crypto_AESEncrypt(const std::wstring &text, const std::wstring &pass,
                                  const std::wstring &unusedIv = L"")
{
    (void)unusedIv; // a caller's IV would be reused: every message gets a random one
    ZQ_Crypto_LastErrorText.clear();
    std::vector<unsigned char> record(1 + ZQ_Crypto_SaltSize + ZQ_Crypto_BlockSize);
    record[0] = ZQ_Crypto_AesVersion;
    std::vector<unsigned char> keys;
    const std::string plain = ZQ_Crypto_Utf8(text);
    std::vector<unsigned char> cipher;
    std::vector<unsigned char> mac;
    // The order matters: one call fills the adjacent salt and IV, the key derivation then reads
    // the salt from the record, and the encryption uses the first 32 key bytes with the IV.
    if (!ZQ_Crypto_Random(&record[1], ZQ_Crypto_SaltSize + ZQ_Crypto_BlockSize)
        || !ZQ_Crypto_DeriveKeys(pass, &record[1], &keys)
        || !ZQ_Crypto_AesCbc(true, keys.data(), &record[1 + ZQ_Crypto_SaltSize],
                             std::vector<unsigned char>(plain.begin(), plain.end()), &cipher)) {
        ZQ_Crypto_Fail(L"加密失败：系统的加密服务不可用");
        return std::wstring();
    }
    // The ciphertext joins the record before the MAC is computed, so the MAC covers version, salt,
    // IV and ciphertext.
    record.insert(record.end(), cipher.begin(), cipher.end());
    const std::string macKey(keys.begin() + 32, keys.end());
    if (!ZQ_Crypto_Hmac(BCRYPT_SHA256_ALGORITHM, macKey, record.data(), record.size(), &mac)) {
        ZQ_Crypto_Fail(L"加密失败：系统的加密服务不可用");
        return std::wstring();
    }
    SecureZeroMemory(keys.data(), keys.size());
    record.insert(record.end(), mac.begin(), mac.end());
    return ZQ_Crypto_Base64(record.data(), record.size());
}

// Checks run from cheap to costly: shape, version, MAC, then decryption. An empty result can also
// be a correctly decrypted empty text; the last error text is empty in that case.
std::wstring ZQ_Crypto_AESDecrypt(const std::wstring &encoded, const std::wstring &pass,
                                  const std::wstring &unusedIv = L"")
{
    (void)unusedIv;
    ZQ_Crypto_LastErrorText.clear();
    std::vector<unsigned char> record;
    const size_t head = 1 + ZQ_Crypto_SaltSize + ZQ_Crypto_BlockSize;
    // The minimum is 33 + 16 + 32 = 81 bytes, since even an empty text encrypts to one full block
    // of padding. Testing the size first keeps the unsigned subtraction in the next condition from
    // wrapping.
    if (!ZQ_Crypto_FromBase64(encoded, &record) || record.size() < head + ZQ_Crypto_BlockSize + ZQ_Crypto_MacSize
        || (record.size() - head - ZQ_Crypto_MacSize) % ZQ_Crypto_BlockSize != 0) {
        ZQ_Crypto_Fail(L"解密失败：不是 AES加密 得到的密文");
        return std::wstring();
    }
    if (record[0] != ZQ_Crypto_AesVersion) {
        ZQ_Crypto_Fail(L"解密失败：不认识的密文版本");
        return std::wstring();
    }
    std::vector<unsigned char> keys;
    std::vector<unsigned char> mac;
    // Both the number of bytes the MAC covers and the offset where the stored MAC begins: 49 for
    // an 81-byte record.
    const size_t body = record.size() - ZQ_Crypto_MacSize;
    if (!ZQ_Crypto_DeriveKeys(pass, &record[1], &keys)
        || !ZQ_Crypto_Hmac(BCRYPT_SHA256_ALGORITHM, std::string(keys.begin() + 32, keys.end()),
                           record.data(), body, &mac)) {
        ZQ_Crypto_Fail(L"解密失败：系统的加密服务不可用");
        return std::wstring();
    }
    // A wrong pass text yields a different MAC key, so it looks the same as a changed record and
    // both share one message. The size check comes first because the comparison reads a fixed 32
    // bytes.
    if (mac.size() != ZQ_Crypto_MacSize
        || !ZQ_Crypto_EqualInConstantTime(mac.data(), &record[body], ZQ_Crypto_MacSize)) {
        SecureZeroMemory(keys.data(), keys.size());
        ZQ_Crypto_Fail(L"解密失败：密钥错误或密文已被改动");
        return std::wstring();
    }
    std::vector<unsigned char> plain;
    const bool ok = ZQ_Crypto_AesCbc(false, keys.data(), &record[1 + ZQ_Crypto_SaltSize],
                                     std::vector<unsigned char>(record.begin() + head,
                                                                record.begin() + body),
                                     &plain);
    SecureZeroMemory(keys.data(), keys.size());
    if (!ok) {
        ZQ_Crypto_Fail(L"解密失败：密文已损坏");
        return std::wstring();
    }
    bool valid = true;
    const std::wstring text = ZQ_Crypto_FromUtf8(std::string(plain.begin(), plain.end()), &valid);
    if (!valid) {
        ZQ_Crypto_Fail(L"解密失败：内容不是 UTF-8 文本");
        return std::wstring();
    }
    return text;
}
