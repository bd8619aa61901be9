// ============================================================
// Byte arrays: integers and floating-point numbers
// ============================================================
// byteCount is 1 to 8; any other count gives an empty array, 0 or false. Integers are taken as
// 64 bits (a 32-bit build sign-extends), so -1 in 8 bytes is eight FF everywhere.

static bool ZqIntWidthOk(intptr_t byteCount)
{
    return byteCount >= 1 && byteCount <= 8;
}

// The lowest count bytes of value at out, least significant first or reversed.
static void ZqPutInt(unsigned char *out, unsigned long long value, size_t count, bool bigEndian)
{
    for (size_t i = 0; i < count; ++i)
        out[bigEndian ? count - 1 - i : i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

static unsigned long long ZqGetInt(const unsigned char *in, size_t count, bool bigEndian)
{
    unsigned long long value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<unsigned long long>(in[bigEndian ? count - 1 - i : i]) << (8 * i);
    return value;
}

// Whether count bytes fit at pos.
static bool ZqFitsAt(const ZQ_ByteArray &bytes, intptr_t pos, size_t count)
{
    return pos >= 0 && static_cast<size_t>(pos) <= bytes.size()
        && count <= bytes.size() - static_cast<size_t>(pos);
}

ZQ_ByteArray ZQ_IntToByteArray(intptr_t value, intptr_t byteCount = 4, bool bigEndian = false)
{
    if (!ZqIntWidthOk(byteCount))
        return ZQ_ByteArray();
    ZQ_ByteArray bytes(static_cast<size_t>(byteCount));
    ZqPutInt(bytes.ptr(), static_cast<unsigned long long>(static_cast<long long>(value)),
             bytes.size(), bigEndian);
    return bytes;
}

// IEEE 754 single (the value converted to float) or double precision, little-endian or
// reversed.
ZQ_ByteArray ZQ_FloatToByteArray(double value, bool doublePrecision = false,
                                 bool bigEndian = false)
{
    ZQ_ByteArray bytes(doublePrecision ? 8 : 4);
    if (doublePrecision) {
        memcpy(bytes.ptr(), &value, 8);
    } else {
        const float single = static_cast<float>(value);
        memcpy(bytes.ptr(), &single, 4);
    }
    if (bigEndian)
        std::reverse(bytes.data.begin(), bytes.data.end());
    return bytes;
}

// The bytes at pos combined without sign extension; 0 when they run out of the array.
intptr_t ZQ_ByteArrayGetInt(const ZQ_ByteArray &bytes, intptr_t pos, intptr_t byteCount = 4,
                            bool bigEndian = false)
{
    if (!ZqIntWidthOk(byteCount) || !ZqFitsAt(bytes, pos, static_cast<size_t>(byteCount)))
        return 0;
    return static_cast<intptr_t>(
        ZqGetInt(bytes.ptr() + pos, static_cast<size_t>(byteCount), bigEndian));
}

intptr_t ZQ_ByteArrayGetUInt(const ZQ_ByteArray &bytes, intptr_t pos, intptr_t byteCount = 4,
                             bool bigEndian = false)
{
    return ZQ_ByteArrayGetInt(bytes, pos, byteCount, bigEndian);
}

bool ZQ_ByteArraySetInt(ZQ_ByteArray &bytes, intptr_t pos, intptr_t value, intptr_t byteCount = 4,
                        bool bigEndian = false)
{
    if (!ZqIntWidthOk(byteCount) || !ZqFitsAt(bytes, pos, static_cast<size_t>(byteCount)))
        return false;
    ZqPutInt(bytes.ptr() + pos, static_cast<unsigned long long>(static_cast<long long>(value)),
             static_cast<size_t>(byteCount), bigEndian);
    return true;
}

double ZQ_ByteArrayGetFloat(const ZQ_ByteArray &bytes, intptr_t pos, bool doublePrecision = false,
                            bool bigEndian = false)
{
    const size_t count = doublePrecision ? 8 : 4;
    if (!ZqFitsAt(bytes, pos, count))
        return 0;
    unsigned char raw[8];
    memcpy(raw, bytes.ptr() + pos, count);
    if (bigEndian)
        std::reverse(raw, raw + count);
    if (doublePrecision) {
        double value = 0;
        memcpy(&value, raw, 8);
        return value;
    }
    float value = 0;
    memcpy(&value, raw, 4);
    return value;
}

bool ZQ_ByteArraySetFloat(ZQ_ByteArray &bytes, intptr_t pos, double value,
                          bool doublePrecision = false, bool bigEndian = false)
{
    const ZQ_ByteArray raw = ZQ_FloatToByteArray(value, doublePrecision, bigEndian);
    if (!ZqFitsAt(bytes, pos, raw.size()))
        return false;
    memcpy(bytes.ptr() + pos, raw.ptr(), raw.size());
    return true;
}
