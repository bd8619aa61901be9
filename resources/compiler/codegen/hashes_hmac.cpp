// ============================================================
// Keyed digests (HMAC) and CRC-32
// ============================================================

// HMAC (64-byte block for MD5, SHA-1 and SHA-256) as lower-case hexadecimal; empty when any
// CryptoAPI step fails. A key longer than the block is replaced by its digest first.
static std::wstring ZqHmacHex(ALG_ID algorithm, const unsigned char *key, size_t keySize,
                              const void *message, size_t messageSize)
{
    const size_t block = 64;
    std::vector<unsigned char> padded(key, key + keySize);
    if (padded.size() > block) {
        ZqDigest keyDigest(algorithm);
        if (!keyDigest.add(key, keySize) || !keyDigest.finish(padded))
            return std::wstring();
    }
    padded.resize(block, 0);
    unsigned char innerPad[64];
    unsigned char outerPad[64];
    for (size_t i = 0; i < block; ++i) {
        innerPad[i] = static_cast<unsigned char>(padded[i] ^ 0x36);
        outerPad[i] = static_cast<unsigned char>(padded[i] ^ 0x5c);
    }
    std::vector<unsigned char> inner;
    ZqDigest innerDigest(algorithm);
    if (!innerDigest.add(innerPad, block) || !innerDigest.add(message, messageSize)
        || !innerDigest.finish(inner))
        return std::wstring();
    std::vector<unsigned char> outer;
    ZqDigest outerDigest(algorithm);
    if (!outerDigest.add(outerPad, block) || !outerDigest.add(inner.data(), inner.size())
        || !outerDigest.finish(outer))
        return std::wstring();
    return ZqHexOfBytes(outer.data(), outer.size(), false);
}

static std::wstring ZqTextHmac(ALG_ID algorithm, const std::wstring &text, const std::wstring &key)
{
    const std::string message = WideToUtf8(text);
    const std::string keyBytes = WideToUtf8(key);
    return ZqHmacHex(algorithm, reinterpret_cast<const unsigned char *>(keyBytes.data()),
                     keyBytes.size(), message.data(), message.size());
}

std::wstring ZQ_HMAC_MD5(const std::wstring &text, const std::wstring &key)
{
    return ZqTextHmac(CALG_MD5, text, key);
}

std::wstring ZQ_HMAC_SHA1(const std::wstring &text, const std::wstring &key)
{
    return ZqTextHmac(CALG_SHA1, text, key);
}

std::wstring ZQ_HMAC_SHA256(const std::wstring &text, const std::wstring &key)
{
    return ZqTextHmac(CALG_SHA_256, text, key);
}

// The key's raw bytes; the key comes first in this form.
std::wstring ZQ_HMAC_SHA256(const ZQ_ByteArray &keyBytes, const std::wstring &text)
{
    const std::string message = WideToUtf8(text);
    return ZqHmacHex(CALG_SHA_256, keyBytes.ptr(), keyBytes.size(), message.data(),
                     message.size());
}

// The IEEE 802.3 table (reflected polynomial), built once on first use.
static const unsigned int *ZqCrc32Table()
{
    static const struct Table
    {
        unsigned int entries[256];
        Table()
        {
            for (unsigned int n = 0; n < 256; ++n) {
                unsigned int c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entries[n] = c;
            }
        }
    } table;
    return table.entries;
}

// The running register after the bytes; the caller starts and ends it.
static unsigned int ZqCrc32Update(unsigned int crc, const unsigned char *bytes, size_t size)
{
    const unsigned int *table = ZqCrc32Table();
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The 32 bits as the pointer-sized integer: negative on 32-bit builds when the top bit is set.
static intptr_t ZqCrc32Value(unsigned int crc)
{
    return static_cast<intptr_t>(static_cast<uintptr_t>(crc));
}

intptr_t ZQ_CRC32(const std::wstring &text)
{
    const std::string bytes = WideToUtf8(text);
    return ZqCrc32Value(
        ZqCrc32Update(0xFFFFFFFFu, reinterpret_cast<const unsigned char *>(bytes.data()),
                      bytes.size())
        ^ 0xFFFFFFFFu);
}
