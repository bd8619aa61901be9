// ============================================================
// RC4 and repeating XOR ciphers
// ============================================================
// The text's and the key's UTF-8 bytes, the result as upper-case hexadecimal. Keys always come
// from the caller. An empty key enciphers nothing: the result is empty.

std::wstring ZQ_RC4Encrypt(const std::wstring &text, const std::wstring &key)
{
    const std::string keyBytes = WideToUtf8(key);
    if (keyBytes.empty())
        return std::wstring();
    std::string bytes = WideToUtf8(text);
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + static_cast<unsigned char>(keyBytes[i % keyBytes.size()])) & 0xFF;
        std::swap(state[i], state[j]);
    }
    int i = 0;
    int j = 0;
    for (char &b : bytes) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        b = static_cast<char>(static_cast<unsigned char>(b) ^ state[(state[i] + state[j]) & 0xFF]);
    }
    return ZqHexOfBytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true);
}

std::wstring ZQ_XOREncrypt(const std::wstring &text, const std::wstring &key)
{
    const std::string keyBytes = WideToUtf8(key);
    if (keyBytes.empty())
        return std::wstring();
    std::string bytes = WideToUtf8(text);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ keyBytes[i % keyBytes.size()]);
    return ZqHexOfBytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true);
}
