// ============================================================
// Digests of texts and files (CryptoAPI)
// ============================================================
// The digests come from the system's CryptoAPI, never from code of the program. Every step is
// checked: any failure gives no digest, so a caller sees an empty text rather than a wrong one.

// One hash object on its own verify-only provider; MD5 and SHA-1 from the default provider,
// SHA-256 and SHA-512 from the AES one. Released with the object.
class ZqDigest
{
public:
    explicit ZqDigest(ALG_ID algorithm)
    {
        const bool aes = algorithm == CALG_SHA_256 || algorithm == CALG_SHA_512;
        bool acquired = aes
            ? CryptAcquireContextW(&provider, NULL, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES,
                                   CRYPT_VERIFYCONTEXT | CRYPT_SILENT)
                || CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_AES,
                                        CRYPT_VERIFYCONTEXT | CRYPT_SILENT)
            : CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL,
                                   CRYPT_VERIFYCONTEXT | CRYPT_SILENT);
        if (!acquired) {
            provider = 0;
            return;
        }
        if (!CryptCreateHash(provider, algorithm, 0, 0, &hash))
            hash = 0;
    }
    ~ZqDigest()
    {
        if (hash)
            CryptDestroyHash(hash);
        if (provider)
            CryptReleaseContext(provider, 0);
    }
    ZqDigest(const ZqDigest &) = delete;
    ZqDigest &operator=(const ZqDigest &) = delete;

    // Adds bytes; false once any step has failed.
    bool add(const void *bytes, size_t size)
    {
        const unsigned char *p = static_cast<const unsigned char *>(bytes);
        while (ok() && size > 0) {
            const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
            if (!CryptHashData(hash, p, chunk, 0))
                failed = true;
            p += chunk;
            size -= chunk;
        }
        return ok();
    }
    // The digest's bytes; false (and nothing in out) when a step failed.
    bool finish(std::vector<unsigned char> &out)
    {
        out.clear();
        DWORD size = 0;
        DWORD sizeLength = sizeof size;
        if (!ok()
            || !CryptGetHashParam(hash, HP_HASHSIZE, reinterpret_cast<BYTE *>(&size), &sizeLength,
                                  0)
            || size == 0 || size > 64)
            return false;
        out.resize(size);
        if (!CryptGetHashParam(hash, HP_HASHVAL, out.data(), &size, 0)) {
            out.clear();
            return false;
        }
        out.resize(size);
        return true;
    }

private:
    bool ok() const { return hash != 0 && !failed; }
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    bool failed = false;
};

// Two hexadecimal digits per byte, in either case.
static std::wstring ZqHexOfBytes(const unsigned char *bytes, size_t size, bool upperCase)
{
    const wchar_t *digits = upperCase ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The digest of bytes as hexadecimal; empty when CryptoAPI fails.
static std::wstring ZqDigestHex(ALG_ID algorithm, const void *bytes, size_t size, bool upperCase)
{
    ZqDigest digest(algorithm);
    std::vector<unsigned char> value;
    if (!digest.add(bytes, size) || !digest.finish(value))
        return std::wstring();
    return ZqHexOfBytes(value.data(), value.size(), upperCase);
}

static std::wstring ZqTextDigest(ALG_ID algorithm, const std::wstring &text)
{
    const std::string bytes = WideToUtf8(text);
    return ZqDigestHex(algorithm, bytes.data(), bytes.size(), false);
}

std::wstring ZQ_MD5(const std::wstring &text)
{
    return ZqTextDigest(CALG_MD5, text);
}

std::wstring ZQ_SHA1(const std::wstring &text)
{
    return ZqTextDigest(CALG_SHA1, text);
}

std::wstring ZQ_SHA256(const std::wstring &text)
{
    return ZqTextDigest(CALG_SHA_256, text);
}

std::wstring ZQ_SHA512(const std::wstring &text)
{
    return ZqTextDigest(CALG_SHA_512, text);
}

// Hands the file's bytes to take in 8192-byte blocks, read from the path as given; false when
// the file cannot be opened for shared reading, a read fails or take refuses a block.
template <typename Take>
static bool ZqEachFileBlock(const std::wstring &filePath, Take take)
{
    HANDLE file = CreateFileW(filePath.c_str(), GENERIC_READ, FILE_SHARE_READ,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char block[8192];
    bool ok = true;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, block, sizeof block, &read, NULL)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        if (!take(block, read)) {
            ok = false;
            break;
        }
    }
    CloseHandle(file);
    return ok;
}

// The digest of the file's bytes; empty when a block cannot be read or CryptoAPI fails.
static std::wstring ZqFileDigest(ALG_ID algorithm, const std::wstring &filePath)
{
    ZqDigest digest(algorithm);
    std::vector<unsigned char> value;
    if (!ZqEachFileBlock(filePath,
                         [&](const unsigned char *bytes, DWORD size) {
                             return digest.add(bytes, size);
                         })
        || !digest.finish(value))
        return std::wstring();
    return ZqHexOfBytes(value.data(), value.size(), false);
}

std::wstring ZQ_FileMD5(const std::wstring &filePath)
{
    return ZqFileDigest(CALG_MD5, filePath);
}

std::wstring ZQ_FileSHA1(const std::wstring &filePath)
{
    return ZqFileDigest(CALG_SHA1, filePath);
}

std::wstring ZQ_FileSHA256(const std::wstring &filePath)
{
    return ZqFileDigest(CALG_SHA_256, filePath);
}
