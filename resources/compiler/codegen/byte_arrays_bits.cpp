// ============================================================
// Byte arrays: bitwise operations, CRC-32 and digests
// ============================================================

// Byte i combined with mask byte i modulo the mask's length; an empty mask gives an empty array.
template <typename Combine>
static ZQ_ByteArray ZqCombineBytes(const ZQ_ByteArray &bytes, const ZQ_ByteArray &mask,
                                   Combine combine)
{
    ZQ_ByteArray out;
    if (mask.empty() || !ZqSizedBytes(out, bytes.size(), 0))
        return out;
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(combine(bytes[i], mask[i % mask.size()]));
    return out;
}

static ZQ_ByteArray ZqMaskOfByte(int value)
{
    ZQ_ByteArray mask;
    mask.append(static_cast<unsigned char>(value & 0xFF));
    return mask;
}

ZQ_ByteArray ZQ_ByteArrayXor(const ZQ_ByteArray &bytes, const ZQ_ByteArray &key)
{
    return ZqCombineBytes(bytes, key, [](int a, int b) { return a ^ b; });
}

ZQ_ByteArray ZQ_ByteArrayAnd(const ZQ_ByteArray &bytes, const ZQ_ByteArray &mask)
{
    return ZqCombineBytes(bytes, mask, [](int a, int b) { return a & b; });
}

ZQ_ByteArray ZQ_ByteArrayOr(const ZQ_ByteArray &bytes, const ZQ_ByteArray &mask)
{
    return ZqCombineBytes(bytes, mask, [](int a, int b) { return a | b; });
}

ZQ_ByteArray ZQ_ByteArrayXor(const ZQ_ByteArray &bytes, int byteValue)
{
    return ZQ_ByteArrayXor(bytes, ZqMaskOfByte(byteValue));
}

ZQ_ByteArray ZQ_ByteArrayAnd(const ZQ_ByteArray &bytes, int byteValue)
{
    return ZQ_ByteArrayAnd(bytes, ZqMaskOfByte(byteValue));
}

ZQ_ByteArray ZQ_ByteArrayOr(const ZQ_ByteArray &bytes, int byteValue)
{
    return ZQ_ByteArrayOr(bytes, ZqMaskOfByte(byteValue));
}

ZQ_ByteArray ZQ_ByteArrayNot(const ZQ_ByteArray &bytes)
{
    return ZqCombineBytes(bytes, ZqMaskOfByte(0xFF), [](int a, int b) { return a ^ b; });
}

// Every byte shifted on its own by bits modulo 8 (0 to 7, negative counts included): bits leave
// the byte and none move between bytes.
ZQ_ByteArray ZQ_ByteArrayShiftLeft(const ZQ_ByteArray &bytes, int bits)
{
    const int n = ((bits % 8) + 8) % 8;
    return ZqCombineBytes(bytes, ZqMaskOfByte(n), [](int a, int s) { return (a << s) & 0xFF; });
}

ZQ_ByteArray ZQ_ByteArrayShiftRight(const ZQ_ByteArray &bytes, int bits)
{
    const int n = ((bits % 8) + 8) % 8;
    return ZqCombineBytes(bytes, ZqMaskOfByte(n), [](int a, int s) { return a >> s; });
}

#ifdef _WIN64
// Integer arguments of 64-bit builds are pointer-sized; only their low byte (or the count
// modulo 8) matters.
ZQ_ByteArray ZQ_ByteArrayXor(const ZQ_ByteArray &bytes, intptr_t byteValue)
{
    return ZQ_ByteArrayXor(bytes, static_cast<int>(byteValue & 0xFF));
}

ZQ_ByteArray ZQ_ByteArrayAnd(const ZQ_ByteArray &bytes, intptr_t byteValue)
{
    return ZQ_ByteArrayAnd(bytes, static_cast<int>(byteValue & 0xFF));
}

ZQ_ByteArray ZQ_ByteArrayOr(const ZQ_ByteArray &bytes, intptr_t byteValue)
{
    return ZQ_ByteArrayOr(bytes, static_cast<int>(byteValue & 0xFF));
}

ZQ_ByteArray ZQ_ByteArrayShiftLeft(const ZQ_ByteArray &bytes, intptr_t bits)
{
    return ZQ_ByteArrayShiftLeft(bytes, static_cast<int>(bits & 7));
}

ZQ_ByteArray ZQ_ByteArrayShiftRight(const ZQ_ByteArray &bytes, intptr_t bits)
{
    return ZQ_ByteArrayShiftRight(bytes, static_cast<int>(bits & 7));
}
#endif

// CRC-32 from the low 32 bits of initValue, final XOR with all ones; the default gives the
// standard CRC-32. Negative on 32-bit builds when the top bit is set.
intptr_t ZQ_ByteArrayCRC32(const ZQ_ByteArray &bytes, intptr_t initValue = 0xFFFFFFFF)
{
    const unsigned int start = static_cast<unsigned int>(initValue & 0xFFFFFFFF);
    return ZqCrc32Value(ZqCrc32Update(start, bytes.ptr(), bytes.size()) ^ 0xFFFFFFFFu);
}

// Digests as upper-case hexadecimal; empty when any CryptoAPI step fails. returnBytes does not
// change the result (a text cannot hold the raw bytes).
std::wstring ZQ_ByteArrayMD5(const ZQ_ByteArray &bytes, bool returnBytes = false)
{
    (void)returnBytes;
    return ZqDigestHex(CALG_MD5, bytes.ptr(), bytes.size(), true);
}

std::wstring ZQ_ByteArraySHA1(const ZQ_ByteArray &bytes, bool returnBytes = false)
{
    (void)returnBytes;
    return ZqDigestHex(CALG_SHA1, bytes.ptr(), bytes.size(), true);
}

std::wstring ZQ_ByteArraySHA256(const ZQ_ByteArray &bytes, bool returnBytes = false)
{
    (void)returnBytes;
    return ZqDigestHex(CALG_SHA_256, bytes.ptr(), bytes.size(), true);
}

std::wstring ZQ_ByteArraySHA512(const ZQ_ByteArray &bytes, bool returnBytes = false)
{
    (void)returnBytes;
    return ZqDigestHex(CALG_SHA_512, bytes.ptr(), bytes.size(), true);
}
