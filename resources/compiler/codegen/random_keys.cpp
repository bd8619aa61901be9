// ============================================================
// Random keys, random bytes and UUIDs
// ============================================================
// Everything here comes from the system's cryptographic source (CryptoAPI) and nothing else:
// when it fails the result is empty rather than predictable.

bool ZqSystemRandomFill(void *buffer, size_t size)
{
    if (size == 0)
        return true;
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL,
                              CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return false;
    unsigned char *bytes = static_cast<unsigned char *>(buffer);
    bool ok = true;
    while (ok && size > 0) {
        const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        ok = CryptGenRandom(provider, chunk, bytes) != FALSE;
        bytes += chunk;
        size -= chunk;
    }
    CryptReleaseContext(provider, 0);
    return ok;
}

// length characters of A-Z, a-z and 0-9, each equally likely (bytes of 248 and above, which
// would favour the first eight characters, are drawn again). Empty for a length of 0 or less and
// when the system source fails; at most 1048576 characters.
std::wstring ZQ_GenerateRandomKey(intptr_t length = 16)
{
    static const wchar_t alphabet[]
        = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (length <= 0)
        return std::wstring();
    if (length > 1048576)
        length = 1048576;
    std::wstring key;
    key.reserve(static_cast<size_t>(length));
    unsigned char bytes[256];
    while (key.size() < static_cast<size_t>(length)) {
        if (!ZqSystemRandomFill(bytes, sizeof bytes))
            return std::wstring();
        for (unsigned char b : bytes) {
            if (b < 248 && key.size() < static_cast<size_t>(length))
                key += alphabet[b % 62];
        }
    }
    return key;
}

// len random bytes, at most 1048576; empty for len of 0 or less and when the source fails.
ZQ_ByteArray ZQ_RandomBytes(intptr_t len)
{
    if (len <= 0)
        return ZQ_ByteArray();
    if (len > 1048576)
        len = 1048576;
    ZQ_ByteArray bytes(static_cast<size_t>(len));
    if (!ZqSystemRandomFill(bytes.ptr(), bytes.size()))
        return ZQ_ByteArray();
    return bytes;
}

// A version-4 UUID in lower case, 8-4-4-4-12 with withDash, else 32 digits. The system's UUID
// service first; when it fails, 16 bytes of the system source with the version and variant
// marks; empty when that fails too.
std::wstring ZQ_GenerateUUID(bool withDash = true)
{
    std::wstring text;
    UUID uuid;
    RPC_WSTR rpcText = NULL;
    if (UuidCreate(&uuid) == RPC_S_OK && UuidToStringW(&uuid, &rpcText) == RPC_S_OK && rpcText) {
        text = reinterpret_cast<const wchar_t *>(rpcText);
        RpcStringFreeW(&rpcText);
        for (wchar_t &c : text) {
            if (c >= L'A' && c <= L'F')
                c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    if (text.size() != 36) {
        unsigned char b[16];
        if (!ZqSystemRandomFill(b, sizeof b))
            return std::wstring();
        b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
        b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
        text.clear();
        wchar_t hex[3];
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                text += L'-';
            swprintf(hex, 3, L"%02x", b[i]);
            text += hex;
        }
    }
    if (!withDash)
        text.erase(std::remove(text.begin(), text.end(), L'-'), text.end());
    return text;
}
