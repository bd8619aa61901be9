// ============================================================
// Byte arrays: compression (LZNT1 of the system's ntdll)
// ============================================================
// A compressed array is "ZQCZ", the source size (4 bytes, little-endian) and the LZNT1 stream;
// it is kept only when smaller than the stored form "ZQCM", the size and the bytes unchanged
// (short or incompressible inputs keep that). Decompression reads both forms.

typedef LONG(NTAPI *ZqRtlCompressBuffer)(USHORT, PUCHAR, ULONG, PUCHAR, ULONG, ULONG, PULONG,
                                         PVOID);
typedef LONG(NTAPI *ZqRtlDecompressBuffer)(USHORT, PUCHAR, ULONG, PUCHAR, ULONG, PULONG);
typedef LONG(NTAPI *ZqRtlGetCompressionWorkSpaceSize)(USHORT, PULONG, PULONG);

static const USHORT ZqLznt1Format = 0x0002; // COMPRESSION_FORMAT_LZNT1, standard engine
// The largest source a compressed array may claim: a stored size decides an allocation.
static const size_t ZqDecompressLimit = 256u * 1024u * 1024u;

static void *ZqNtdllFunction(const char *name)
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<void *>(GetProcAddress(ntdll, name)) : NULL;
}

static void ZqPutHeader(ZQ_ByteArray &out, const char *tag, size_t size)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<unsigned char>(tag[i]));
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<unsigned char>((size >> (8 * i)) & 0xFF));
}

// The LZNT1 stream of the bytes when it is shorter than they are; false otherwise.
static bool ZqLznt1Compress(const ZQ_ByteArray &bytes, std::vector<unsigned char> &stream)
{
    const auto compress
        = reinterpret_cast<ZqRtlCompressBuffer>(ZqNtdllFunction("RtlCompressBuffer"));
    const auto workSpaceSize = reinterpret_cast<ZqRtlGetCompressionWorkSpaceSize>(
        ZqNtdllFunction("RtlGetCompressionWorkSpaceSize"));
    if (!compress || !workSpaceSize || bytes.size() < 2 || bytes.size() > ZqDecompressLimit)
        return false;
    ULONG workSize = 0;
    ULONG fragmentSize = 0;
    if (workSpaceSize(ZqLznt1Format, &workSize, &fragmentSize) != 0)
        return false;
    try {
        std::vector<unsigned char> work(workSize ? workSize : 1);
        stream.assign(bytes.size() - 1, 0);
        ULONG finalSize = 0;
        const LONG status = compress(
            ZqLznt1Format, const_cast<PUCHAR>(bytes.ptr()), static_cast<ULONG>(bytes.size()),
            stream.data(), static_cast<ULONG>(stream.size()), 4096, &finalSize, work.data());
        if (status != 0 || finalSize == 0 || finalSize >= bytes.size())
            return false;
        stream.resize(finalSize);
        return true;
    } catch (...) {
        return false;
    }
}

// level has no effect. Empty when the source is too large for the 4-byte size.
ZQ_ByteArray ZQ_ByteArrayCompress(const ZQ_ByteArray &bytes, intptr_t level = 6)
{
    (void)level;
    ZQ_ByteArray out;
    if (bytes.size() > 0xFFFFFFFFu)
        return out;
    std::vector<unsigned char> stream;
    try {
        if (ZqLznt1Compress(bytes, stream)) {
            ZqPutHeader(out, "ZQCZ", bytes.size());
            out.data.insert(out.data.end(), stream.begin(), stream.end());
        } else {
            out.data.reserve(bytes.size() + 8);
            ZqPutHeader(out, "ZQCM", bytes.size());
            out.append(bytes);
        }
    } catch (...) {
        out.data.clear();
    }
    return out;
}

// An array without either header comes back unchanged. A corrupt stream, a stored size above
// 256 MiB or a size unlike the result gives an empty array. estimatedSize has no effect.
ZQ_ByteArray ZQ_ByteArrayDecompress(const ZQ_ByteArray &bytes, intptr_t estimatedSize = 0)
{
    (void)estimatedSize;
    const bool stored = bytes.size() >= 8 && memcmp(bytes.ptr(), "ZQCM", 4) == 0;
    const bool compressed = bytes.size() >= 8 && memcmp(bytes.ptr(), "ZQCZ", 4) == 0;
    if (!stored && !compressed)
        return ZqByteSlice(bytes, 0, bytes.size());
    const size_t size = static_cast<size_t>(bytes[4]) | (static_cast<size_t>(bytes[5]) << 8)
        | (static_cast<size_t>(bytes[6]) << 16) | (static_cast<size_t>(bytes[7]) << 24);
    if (stored)
        return size == bytes.size() - 8 ? ZqByteSlice(bytes, 8, size) : ZQ_ByteArray();
    if (size > ZqDecompressLimit || size == 0 || bytes.size() == 8
        || bytes.size() - 8 > 0xFFFFFFFFu)
        return ZQ_ByteArray();
    const auto decompress
        = reinterpret_cast<ZqRtlDecompressBuffer>(ZqNtdllFunction("RtlDecompressBuffer"));
    ZQ_ByteArray out;
    // Room beyond the stored size, so that a stream that says more is seen to say more.
    if (!decompress || !ZqSizedBytes(out, size + 4096, 0))
        return ZQ_ByteArray();
    ULONG finalSize = 0;
    const LONG status = decompress(ZqLznt1Format, out.ptr(), static_cast<ULONG>(out.size()),
                                   const_cast<PUCHAR>(bytes.ptr() + 8),
                                   static_cast<ULONG>(bytes.size() - 8), &finalSize);
    if (status != 0 || finalSize != size)
        return ZQ_ByteArray();
    out.resize(size);
    return out;
}
