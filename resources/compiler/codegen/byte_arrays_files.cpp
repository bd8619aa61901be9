// ============================================================
// Byte arrays: files, memory blocks, random bytes and the error log
// ============================================================

// Memory blocks other runtime parts hand out by address (an HTTP result, say): address -> size.
// Only a listed address is ever read, and at most its size; ZQ_ByteArrayFromMemory unlists a
// block before it frees it. Any other integer user code passes reads and frees nothing.
static SRWLOCK g_zqMemoryBlocksLock = SRWLOCK_INIT;

static std::map<uintptr_t, size_t> &ZqMemoryBlocks()
{
    static std::map<uintptr_t, size_t> blocks;
    return blocks;
}

// Lists a block of the C runtime's allocator (malloc) that the caller hands out; its address,
// 0 for a null block or when it cannot be listed.
intptr_t ZQ_ListMemoryBlock(void *block, size_t size)
{
    if (!block)
        return 0;
    AcquireSRWLockExclusive(&g_zqMemoryBlocksLock);
    intptr_t handle = reinterpret_cast<intptr_t>(block);
    try {
        ZqMemoryBlocks()[reinterpret_cast<uintptr_t>(block)] = size;
    } catch (...) {
        handle = 0;
    }
    ReleaseSRWLockExclusive(&g_zqMemoryBlocksLock);
    return handle;
}

// The bytes of a listed block, at most size of them; false for an unlisted address.
static bool ZqListedBytes(intptr_t handle, intptr_t size, ZQ_ByteArray &bytes, bool unlist)
{
    bytes.clear();
    if (handle == 0 || size <= 0)
        return false;
    AcquireSRWLockExclusive(&g_zqMemoryBlocksLock);
    std::map<uintptr_t, size_t> &blocks = ZqMemoryBlocks();
    const auto it = blocks.find(static_cast<uintptr_t>(handle));
    bool listed = it != blocks.end();
    if (listed) {
        const size_t count = std::min(it->second, static_cast<size_t>(size));
        listed = ZqSizedBytes(bytes, count, 0);
        if (listed && count > 0)
            memcpy(bytes.ptr(), reinterpret_cast<const void *>(handle), count);
        if (listed && unlist)
            blocks.erase(it);
    }
    ReleaseSRWLockExclusive(&g_zqMemoryBlocksLock);
    return listed;
}

// Resolves a resource path, opens for shared reading and reads length bytes from start (a
// negative length reads to the end); the length is clamped to the file before anything is
// allocated. Empty when the file cannot be opened or nothing is left to read.
ZQ_ByteArray ZQ_ReadFileByteArray(const std::wstring &path, intptr_t start = 0,
                                  intptr_t length = -1)
{
    ZQ_ByteArray bytes;
    if (length == 0)
        return bytes;
    const std::wstring file = ZQ_ResolveResourcePath(path);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER fileSize;
    LARGE_INTEGER offset;
    offset.QuadPart = start > 0 ? start : 0;
    if (GetFileSizeEx(handle, &fileSize) && offset.QuadPart < fileSize.QuadPart
        && SetFilePointerEx(handle, offset, NULL, FILE_BEGIN)) {
        unsigned long long left = static_cast<unsigned long long>(fileSize.QuadPart - offset.QuadPart);
        if (length > 0 && static_cast<unsigned long long>(length) < left)
            left = static_cast<unsigned long long>(length);
        if (left <= static_cast<unsigned long long>(SIZE_MAX / 2)
            && ZqSizedBytes(bytes, static_cast<size_t>(left), 0)) {
            size_t done = 0;
            while (done < bytes.size()) {
                const size_t rest = bytes.size() - done;
                const DWORD chunk = rest > 0x10000000 ? 0x10000000 : static_cast<DWORD>(rest);
                DWORD read = 0;
                if (!ReadFile(handle, bytes.ptr() + done, chunk, &read, NULL) || read == 0)
                    break;
                done += read;
            }
            bytes.resize(done);
        }
    }
    CloseHandle(handle);
    return bytes;
}

// Writes bytes to a file opened for exclusive writing: appended at its end, or replacing it.
static bool ZqWriteBytesToFile(const std::wstring &path, const unsigned char *bytes, size_t size,
                               bool append)
{
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL,
                                append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    const bool ok = (!append || SetFilePointerEx(handle, zero, NULL, FILE_END))
        && ZqWriteAll(handle, bytes, size);
    CloseHandle(handle);
    return ok;
}

// Mode 1 appends; any other mode creates or truncates. True when every byte was written.
bool ZQ_WriteFileByteArray(const std::wstring &path, const ZQ_ByteArray &bytes, intptr_t mode = 0)
{
    return ZqWriteBytesToFile(path, bytes.ptr(), bytes.size(), mode == 1);
}

// The bytes unchanged (encoding has no effect); overwrite false appends. False for an empty
// array.
bool ZQ_WriteFileFromMemory(const std::wstring &path, const ZQ_ByteArray &bytes,
                            const std::wstring &encoding = L"UTF8", bool overwrite = true)
{
    (void)encoding;
    if (bytes.empty())
        return false;
    return ZqWriteBytesToFile(path, bytes.ptr(), bytes.size(), !overwrite);
}

// byteCount bytes of a listed block (at most its size) into a new or truncated file; the block
// stays listed. False for an unlisted address or a count of 0 or less.
bool ZQ_WriteFileFromHandleAndSize(const std::wstring &path, intptr_t memHandle,
                                   intptr_t byteCount)
{
    ZQ_ByteArray bytes;
    if (!ZqListedBytes(memHandle, byteCount, bytes, false))
        return false;
    return ZqWriteBytesToFile(path, bytes.ptr(), bytes.size(), false);
}

// Takes over a listed block: copies at most size bytes of it, unlists it and frees it. Empty
// for an unlisted address.
ZQ_ByteArray ZQ_ByteArrayFromMemory(intptr_t handle, intptr_t size)
{
    ZQ_ByteArray bytes;
    if (ZqListedBytes(handle, size, bytes, true))
        free(reinterpret_cast<void *>(handle));
    return bytes;
}

// Decodes at most size bytes of a listed block (5 automatic); the block stays listed.
std::wstring ZQ_ByteArrayToTextFromMemory(intptr_t handle, intptr_t size, intptr_t encoding = 5)
{
    ZQ_ByteArray bytes;
    if (!ZqListedBytes(handle, size, bytes, false))
        return std::wstring();
    return ZqDecodeByteText(bytes.ptr(), bytes.size(), encoding);
}

// length bytes of the system's cryptographic source; empty when it fails or the memory cannot
// be had.
ZQ_ByteArray ZQ_RandomByteArray(intptr_t length)
{
    ZQ_ByteArray bytes;
    if (!ZqSizedBytes(bytes, ZqByteCount(length), 0) || !ZqSystemRandomFill(bytes.ptr(), bytes.size()))
        return ZQ_ByteArray();
    return bytes;
}

// The scrambling key of the error log's level-2 records, the same as its writer's. It is in
// every program, so the scrambling hides the records from a casual look and protects nothing.
static const unsigned char ZQ_ERROR_LOG_KEY[8] = {'Z', 'q', 'E', 'r', 'r', 'L', 'o', 'g'};

// The texts of the level-2 records of "ZQerror.log" beside the executable, joined by line
// feeds: records of a 4-byte little-endian length and that many bytes, "ZQE", the level, an
// unused 8-byte key hint and Base64 text whose bytes are rotated right by 3 and XORed with the
// key. Reading stops at the end, at a length of 0 or above 10 MiB, or at a short record.
std::wstring ZQ_ReadErrorLog()
{
    const std::wstring folder = ZQ_ExecutableFolder();
    if (folder.empty())
        return std::wstring();
    HANDLE handle = CreateFileW((folder + L"\\ZQerror.log").c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return std::wstring();
    const auto readFully = [handle](void *buffer, DWORD size) {
        DWORD read = 0;
        return ReadFile(handle, buffer, size, &read, NULL) && read == size;
    };
    std::wstring log;
    bool first = true;
    unsigned char lengthBytes[4];
    while (readFully(lengthBytes, 4)) {
        const DWORD length = lengthBytes[0] | (lengthBytes[1] << 8) | (lengthBytes[2] << 16)
            | (static_cast<DWORD>(lengthBytes[3]) << 24);
        if (length == 0 || length > 10485760)
            break;
        std::string record(length, '\0');
        if (!readFully(&record[0], length))
            break;
        if (length < 12 || record.compare(0, 3, "ZQE") != 0 || record[3] != 2)
            continue;
        std::wstring base64;
        for (size_t i = 12; i < record.size(); ++i)
            base64 += static_cast<wchar_t>(static_cast<unsigned char>(record[i]));
        std::string bytes = ZqBase64Bytes(base64, false, true);
        for (size_t i = 0; i < bytes.size(); ++i) {
            const unsigned int b = static_cast<unsigned char>(bytes[i]);
            const unsigned int rotated = ((b >> 3) | (b << 5)) & 0xFF;
            bytes[i] = static_cast<char>(rotated ^ ZQ_ERROR_LOG_KEY[i % 8]);
        }
        if (!first)
            log += L'\n';
        log += Utf8ToWide(bytes);
        first = false;
    }
    CloseHandle(handle);
    return log;
}
