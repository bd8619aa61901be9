// Runtime of the zip support library (ZIP压缩库): the ZIP container (listing, reading,
// extraction, packing and appending) on zlib's raw deflate, which the program links ("z").
//
// Entries are stored (method 0) or deflated (method 8). Names are written in UTF-8 with flag
// bit 11; names without the flag are read as GBK, as Chinese Windows tools write them. ZIP64
// archives, encrypted entries and other methods are refused with a message (ZQ_ZIP_LastError,
// also sent to the debugger output). Entry data is streamed in 256 KB pieces, so files larger
// than memory pack and unpack.
//
// Extraction never writes outside the folder asked for: an archive holding a name that climbs
// out ("..", an absolute path, a drive letter or a device name) is refused before anything is
// written, and no entry produces more bytes than its declared size or keeps a wrong CRC.

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds one message per thread, so parallel calls on different threads do not overwrite each
// other's reason. The public operations clear it on the way in, either themselves or through
// ZQ_ZIP_Load, so a message left there belongs to the latest call.
thread_local std::wstring ZQ_ZIP_Error;

// The newest message replaces the earlier one, so a caller that adds a message after a helper has
// already failed hides the helper's more exact reason. ZQ_ZIP_ExtractTo tests `ok` before its last
// message for that reason.
void ZQ_ZIP_Fail(const std::wstring &message)
{
    ZQ_ZIP_Error = message;
    OutputDebugStringW((L"ZIP压缩库: " + message + L"\n").c_str());
}

// Size of the input and output buffers in ZQ_ZIP_ReadEntry and ZQ_ZIP_WriteEntry. Memory use
// depends on this and not on the size of the entry.
const size_t ZQ_ZIP_Piece = 256 * 1024;

// One record of the central directory, filled by ZQ_ZIP_ReadDirectory for an existing entry or by
// ZQ_ZIP_WriteEntry for a new one. ZQ_ZIP_WriteDirectory turns it back into bytes, so both sources
// can stand in one list.
struct ZQ_ZipEntry
{
    // Decoded form with "/" as separator, which is what lookups and extraction paths use.
    std::wstring name;
    // Kept beside the decoded name so that appending writes old names back byte for byte. A GBK
    // name without the UTF-8 flag keeps both its bytes and its flags.
    std::string rawName; // as stored
    unsigned short flags = 0;
    unsigned short method = 0;
    unsigned short time = 0;
    unsigned short date = 0;
    unsigned long crc = 0;
    // The file fields are 32 bits wide. They are held in 64 bits so that sums such as localOffset
    // + 30 + lengths cannot wrap, since unsigned long has 32 bits on Windows.
    unsigned long long compressedSize = 0;
    unsigned long long size = 0;
    unsigned long long localOffset = 0;
    unsigned long externalAttributes = 0;
    // Relies on the separators having been turned into "/" when the name was read; a stored "a\"
    // counts as a folder because it has become "a/".
    bool directory() const { return !name.empty() && name.back() == L'/'; }
};

// Owns one Win32 file handle and closes it on destruction. Pass it by reference: a copy would hold
// the same handle and close it a second time.
class ZQ_ZipFile
{
public:
    ~ZQ_ZipFile() { close(); }
    // Sharing is limited to readers, so no other program can open the archive for writing
    // meanwhile. Neither open() nor create() closes an earlier handle, so use an object for one
    // file at a time and call close() in between.
    bool open(const std::wstring &path, bool write)
    {
        m_handle = CreateFileW(path.c_str(), write ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ,
                               FILE_SHARE_READ, NULL, write ? OPEN_ALWAYS : OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        return m_handle != INVALID_HANDLE_VALUE;
    }
    // Empties an existing file and shares it with nobody. The handle must be closed before the
    // file can be renamed or deleted by path.
    bool create(const std::wstring &path)
    {
        m_handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        return m_handle != INVALID_HANDLE_VALUE;
    }
    // May be called repeatedly: the handle is reset, so the destructor does nothing after an
    // explicit close.
    void close()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
    // Gives -1 on failure, which ZQ_ZIP_ReadDirectory's test for fewer than 22 bytes also catches.
    long long size() const
    {
        LARGE_INTEGER s;
        return GetFileSizeEx(m_handle, &s) ? s.QuadPart : -1;
    }
    bool seek(unsigned long long at)
    {
        LARGE_INTEGER to;
        to.QuadPart = (long long)at;
        return SetFilePointerEx(m_handle, to, NULL, FILE_BEGIN) != 0;
    }
    unsigned long long tell() const
    {
        LARGE_INTEGER zero = {};
        LARGE_INTEGER now = {};
        SetFilePointerEx(m_handle, zero, &now, FILE_CURRENT);
        return (unsigned long long)now.QuadPart;
    }
    // All or nothing: short reads are continued until `size` bytes have arrived, and reaching the
    // end of the file first counts as failure. A size of 0 succeeds without touching the file.
    bool read(void *data, size_t size)
    {
        char *p = (char *)data;
        while (size > 0) {
            DWORD got = 0;
            // ReadFile takes a 32-bit count, so larger requests are split into parts of at most 16
            // MB (1 << 24) before the cast to DWORD.
            const DWORD part = (DWORD)std::min<size_t>(size, 1 << 24);
            if (!ReadFile(m_handle, p, part, &got, NULL) || got == 0)
                return false;
            p += got;
            size -= got;
        }
        return true;
    }
    // Unlike read(), a part that is written incompletely is not continued but reported as failure.
    bool write(const void *data, size_t size)
    {
        const char *p = (const char *)data;
        while (size > 0) {
            DWORD done = 0;
            const DWORD part = (DWORD)std::min<size_t>(size, 1 << 24);
            if (!WriteFile(m_handle, p, part, &done, NULL) || done != part)
                return false;
            p += part;
            size -= part;
        }
        return true;
    }
    // Cuts the file at the current position, so it has to follow the last write directly, with no
    // seek in between.
    bool truncateHere() { return SetEndOfFile(m_handle) != 0; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// ZIP numbers are little-endian: the bytes 34 12 give 0x1234. The caller must have checked that
// two bytes are there.
unsigned ZQ_ZIP_U16(const unsigned char *p)
{
    return (unsigned)p[0] | (unsigned)p[1] << 8;
}

// Each byte is widened before the shift; a plain int would overflow when a byte of 0x80 or more
// moves up by 24 bits.
unsigned long ZQ_ZIP_U32(const unsigned char *p)
{
    return (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16
        | (unsigned long)p[3] << 24;
}

// Keeps the low 16 bits and drops the rest, so range checks belong to the caller, as with the
// entry count in ZQ_ZIP_WriteDirectory.
void ZQ_ZIP_Put16(std::string &out, unsigned v)
{
    out += (char)(v & 0xFF);
    out += (char)((v >> 8) & 0xFF);
}

void ZQ_ZIP_Put32(std::string &out, unsigned long v)
{
    for (int i = 0; i < 4; ++i)
        out += (char)((v >> (8 * i)) & 0xFF);
}

// The first conversion call measures and the second one fills. The length is passed explicitly, so
// no terminator is counted and zero bytes inside the text do not end it. If measuring fails, the
// result is empty.
std::wstring ZQ_ZIP_Decode(const std::string &bytes, UINT codePage)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}

// The central directory of an archive; false (with a message) for anything this library does
// not read.
bool ZQ_ZIP_ReadDirectory(ZQ_ZipFile &zip, const std::wstring &path, std::vector<ZQ_ZipEntry> *entries,
                          unsigned long long *directoryOffset)
{
    entries->clear();
    const long long size = zip.size();
    // The end record alone takes 22 bytes, so a file of exactly 22 bytes can be a valid archive
    // without entries.
    if (size < 22) {
        ZQ_ZIP_Fail(L"不是 ZIP 文件：" + path);
        return false;
    }
    // The end record is followed by a comment of at most 65535 bytes, so its start must lie within
    // the last 65557 bytes. Smaller files are read whole.
    const size_t tail = (size_t)std::min<long long>(size, 65535 + 22);
    std::vector<unsigned char> end(tail);
    if (!zip.seek((unsigned long long)(size - (long long)tail)) || !zip.read(end.data(), tail)) {
        ZQ_ZIP_Fail(L"无法读取：" + path);
        return false;
    }
    size_t at = std::string::npos;
    // Searches backwards from the last place where 22 bytes still fit. With tail = 22, i starts at
    // 1 and is lowered to 0 before the body runs, so offset 0 is tested and the unsigned index
    // does not wrap inside the loop.
    for (size_t i = tail - 22 + 1; i-- > 0;) {
        // The signature may also occur by chance in a comment or in entry data, so the comment
        // length stored with it must fit in the remaining bytes too. Less than the full tail is
        // accepted, which allows extra bytes after the archive.
        if (ZQ_ZIP_U32(&end[i]) == 0x06054b50 && i + 22 + ZQ_ZIP_U16(&end[i + 20]) <= tail) {
            at = i;
            break;
        }
    }
    if (at == std::string::npos) {
        ZQ_ZIP_Fail(L"不是 ZIP 文件（没有目录结尾）：" + path);
        return false;
    }
    const unsigned disk = ZQ_ZIP_U16(&end[at + 4]);
    const unsigned count = ZQ_ZIP_U16(&end[at + 10]);
    const unsigned long dirSize = ZQ_ZIP_U32(&end[at + 12]);
    const unsigned long dirOffset = ZQ_ZIP_U32(&end[at + 16]);
    // A ZIP64 archive has a 20-byte locator directly before the end record. The all-ones values
    // tested next are the format's other sign that the real number is in a ZIP64 record.
    const bool locator = at >= 20 && ZQ_ZIP_U32(&end[at - 20]) == 0x07064b50;
    if (locator || count == 0xFFFF || dirSize == 0xFFFFFFFFul || dirOffset == 0xFFFFFFFFul) {
        ZQ_ZIP_Fail(L"不支持 ZIP64 格式的压缩包：" + path);
        return false;
    }
    // The number of entries on this disk must equal the total; a difference means that part of the
    // directory is in another volume.
    if (disk != 0 || ZQ_ZIP_U16(&end[at + 8]) != count) {
        ZQ_ZIP_Fail(L"不支持分卷压缩包：" + path);
        return false;
    }
    // The sum is widened to 64 bits, since two large 32-bit values could wrap to a small one and
    // pass. The check also limits the allocation below to the size of the file.
    if ((unsigned long long)dirOffset + dirSize > (unsigned long long)size) {
        ZQ_ZIP_Fail(L"压缩包已损坏（目录超出文件）：" + path);
        return false;
    }
    std::vector<unsigned char> dir(dirSize);
    if (dirSize && (!zip.seek(dirOffset) || !zip.read(dir.data(), dirSize))) {
        ZQ_ZIP_Fail(L"无法读取压缩包目录：" + path);
        return false;
    }
    size_t p = 0;
    for (unsigned i = 0; i < count; ++i) {
        // A directory record has 46 fixed bytes. Their presence is tested first, because the
        // signature and the fields below are read without further checks.
        if (p + 46 > dir.size() || ZQ_ZIP_U32(&dir[p]) != 0x02014b50) {
            ZQ_ZIP_Fail(L"压缩包已损坏（目录条目无效）：" + path);
            return false;
        }
        ZQ_ZipEntry e;
        e.flags = (unsigned short)ZQ_ZIP_U16(&dir[p + 8]);
        e.method = (unsigned short)ZQ_ZIP_U16(&dir[p + 10]);
        e.time = (unsigned short)ZQ_ZIP_U16(&dir[p + 12]);
        e.date = (unsigned short)ZQ_ZIP_U16(&dir[p + 14]);
        e.crc = ZQ_ZIP_U32(&dir[p + 16]);
        e.compressedSize = ZQ_ZIP_U32(&dir[p + 20]);
        e.size = ZQ_ZIP_U32(&dir[p + 24]);
        const unsigned nameLength = ZQ_ZIP_U16(&dir[p + 28]);
        const unsigned extraLength = ZQ_ZIP_U16(&dir[p + 30]);
        const unsigned commentLength = ZQ_ZIP_U16(&dir[p + 32]);
        e.externalAttributes = ZQ_ZIP_U32(&dir[p + 38]);
        e.localOffset = ZQ_ZIP_U32(&dir[p + 42]);
        // The three variable parts follow the fixed bytes. With lengths 5, 0 and 0 the record
        // takes 51 bytes, and all of them must lie inside the directory before the name is copied.
        if (p + 46 + nameLength + extraLength + commentLength > dir.size()) {
            ZQ_ZIP_Fail(L"压缩包已损坏（目录条目过长）：" + path);
            return false;
        }
        if (e.compressedSize == 0xFFFFFFFFul || e.size == 0xFFFFFFFFul || e.localOffset == 0xFFFFFFFFul) {
            ZQ_ZIP_Fail(L"不支持 ZIP64 格式的压缩包：" + path);
            return false;
        }
        e.rawName.assign((const char *)&dir[p + 46], nameLength);
        e.name = (e.flags & 0x800) ? Utf8ToWide(e.rawName) : GbkToWide(e.rawName);
        // Some tools store backslashes. With one separator in the list, ZQ_ZIP_Find and
        // directory() have to handle a single form.
        std::replace(e.name.begin(), e.name.end(), L'\\', L'/');
        entries->push_back(e);
        // Extra field and comment are skipped and not kept in the record.
        p += 46 + nameLength + extraLength + commentLength;
    }
    *directoryOffset = dirOffset;
    return true;
}

// For callers that need just the list: the archive is closed again on return. Functions that go on
// to read data open the file themselves and keep it open.
bool ZQ_ZIP_Load(const std::wstring &path, std::vector<ZQ_ZipEntry> *entries)
{
    ZQ_ZIP_Error.clear();
    ZQ_ZipFile zip;
    if (!zip.open(path, false)) {
        ZQ_ZIP_Fail(L"无法打开压缩包：" + path);
        return false;
    }
    unsigned long long dirOffset = 0;
    return ZQ_ZIP_ReadDirectory(zip, path, entries, &dirOffset);
}

// Compares exactly, including case, and returns the first match if a name occurs twice. The
// pointer leads into `entries`, so it becomes invalid once that vector grows or goes away.
const ZQ_ZipEntry *ZQ_ZIP_Find(const std::vector<ZQ_ZipEntry> &entries, const std::wstring &name)
{
    std::wstring wanted = name;
    std::replace(wanted.begin(), wanted.end(), L'\\', L'/');
    for (const ZQ_ZipEntry &e : entries) {
        if (e.name == wanted)
            return &e;
    }
    return NULL;
}

// Streams an entry's data to `sink` (called with pieces); checks the method, the declared size
// and the CRC.
template<typename Sink>
bool ZQ_ZIP_ReadEntry(ZQ_ZipFile &zip, const ZQ_ZipEntry &e, Sink sink)
{
    if (e.flags & 0x1) {
        ZQ_ZIP_Fail(L"不支持加密的条目：" + e.name);
        return false;
    }
    if (e.method != 0 && e.method != 8) {
        ZQ_ZIP_Fail(L"不支持的压缩方法 " + std::to_wstring(e.method) + L"：" + e.name);
        return false;
    }
    unsigned char local[30];
    // The fixed part of the local header has 30 bytes. CRC and sizes are taken from the directory
    // record instead, because a local header may hold zeros there when the writer put them after
    // the data.
    if (!zip.seek(e.localOffset) || !zip.read(local, 30) || ZQ_ZIP_U32(local) != 0x04034b50) {
        ZQ_ZIP_Fail(L"压缩包已损坏（条目头无效）：" + e.name);
        return false;
    }
    // The lengths of name and extra field come from the local header, since its extra field may
    // differ in length from the one in the directory. With lengths 5 and 28 the data starts at
    // localOffset + 63.
    if (!zip.seek(e.localOffset + 30 + ZQ_ZIP_U16(local + 26) + ZQ_ZIP_U16(local + 28)))
        return false;
    unsigned long crc = crc32(0L, Z_NULL, 0);
    unsigned long long produced = 0;
    unsigned long long left = e.compressedSize;
    std::vector<unsigned char> in(ZQ_ZIP_Piece);
    std::vector<unsigned char> out(ZQ_ZIP_Piece);
    // The one way to the sink for both methods. The size is tested before the piece is passed on,
    // so the sink does not get bytes beyond the declared size even if the stream would expand much
    // further.
    const auto deliver = [&](const unsigned char *data, size_t size) {
        if (produced + size > e.size) {
            ZQ_ZIP_Fail(L"条目数据多于声明的大小：" + e.name);
            return false;
        }
        produced += size;
        crc = crc32(crc, data, (uInt)size);
        return sink(data, size);
    };
    if (e.method == 0) {
        // Stored data is its own content, so two different sizes contradict each other.
        if (e.compressedSize != e.size) {
            ZQ_ZIP_Fail(L"压缩包已损坏（大小不符）：" + e.name);
            return false;
        }
        while (left > 0) {
            const size_t part = (size_t)std::min<unsigned long long>(left, in.size());
            if (!zip.read(in.data(), part) || !deliver(in.data(), part))
                return false;
            left -= part;
        }
    } else {
        z_stream z = {};
        // Negative window bits select raw deflate; ZIP entries carry no zlib header or trailer,
        // and their checksum is compared below.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        int status = Z_OK;
        bool ok = true;
        while (ok && status != Z_STREAM_END) {
            // New input is read once inflate has used up the last piece. `left` keeps the reads
            // within this entry's compressed data, so the next entry's header is not fed to the
            // decoder.
            if (z.avail_in == 0) {
                if (left == 0) {
                    ZQ_ZIP_Fail(L"压缩包已损坏（压缩数据不完整）：" + e.name);
                    ok = false;
                    break;
                }
                const size_t part = (size_t)std::min<unsigned long long>(left, in.size());
                if (!zip.read(in.data(), part)) {
                    ok = false;
                    break;
                }
                left -= part;
                z.next_in = in.data();
                z.avail_in = (uInt)part;
            }
            z.next_out = out.data();
            z.avail_out = (uInt)out.size();
            status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) {
                ZQ_ZIP_Fail(L"压缩包已损坏（解压失败）：" + e.name);
                ok = false;
                break;
            }
            // One piece of input can fill the output buffer several times, so whatever was
            // produced is delivered after each call, including the call that ends the stream.
            const size_t made = out.size() - z.avail_out;
            if (made && !deliver(out.data(), made))
                ok = false;
        }
        // Failures leave the loop through `ok` and not by returning, so that zlib's memory is
        // released on those paths too.
        inflateEnd(&z);
        if (!ok)
            return false;
    }
    // The CRC is known after the last piece, when the sink already has the data. Callers must
    // therefore discard what they collected if the result is false.
    if (produced != e.size || crc != e.crc) {
        ZQ_ZIP_Fail(L"条目校验失败（CRC 或大小不符）：" + e.name);
        return false;
    }
    return true;
}

// Whether an entry name stays inside the folder it is extracted to.
bool ZQ_ZIP_SafeName(const std::wstring &name)
{
    // An empty name is refused as well. The colon covers drive letters such as "C:x" and also
    // stream names such as "a.txt:b".
    if (name.empty() || name[0] == L'/' || name[0] == L'\\' || name.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    // Both separators split the name. "a/../b" gives "a" and then "..", which is refused; "a/"
    // gives "a" and an empty last part, which is allowed, as is a single ".".
    while (start <= name.size()) {
        size_t end = name.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = name.size();
        const std::wstring part = name.substr(start, end - start);
        if (part == L"..")
            return false;
        // Windows drops trailing dots and blanks: "..." or ". ." would still climb.
        if (!part.empty() && part.find_first_not_of(L". ") == std::wstring::npos && part != L".")
            return false;
        start = end + 1;
    }
    return true;
}

// "D:\out" and "a/b.txt" become "D:\out\a\b.txt". Nothing is checked here, so names from an
// archive have to pass ZQ_ZIP_SafeName first.
std::wstring ZQ_ZIP_LocalPath(const std::wstring &folder, const std::wstring &name)
{
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    for (wchar_t c : name)
        path += c == L'/' ? L'\\' : c;
    return path;
}

// Creates each folder that is followed by a separator, from the outermost inwards. The last part
// is left alone unless the path ends with a separator: "C:\a\b.txt" creates "C:\a", while
// "C:\a\b\" also creates "C:\a\b".
bool ZQ_ZIP_MakeFolders(const std::wstring &path)
{
    for (size_t i = 1; i < path.size(); ++i) {
        // A separator right after a colon belongs to the drive root, which cannot be created.
        if ((path[i] == L'\\' || path[i] == L'/') && path[i - 1] != L':') {
            const std::wstring part = path.substr(0, i);
            // The folder may appear between the test and the creation, for example through another
            // process, so ERROR_ALREADY_EXISTS counts as success.
            if (GetFileAttributesW(part.c_str()) == INVALID_FILE_ATTRIBUTES
                && !CreateDirectoryW(part.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
        }
    }
    return true;
}

// Writes an entry to `target` through a temporary file; nothing stays behind on failure.
bool ZQ_ZIP_ExtractTo(ZQ_ZipFile &zip, const ZQ_ZipEntry &e, const std::wstring &target)
{
    if (!ZQ_ZIP_MakeFolders(target)) {
        ZQ_ZIP_Fail(L"无法创建文件夹：" + target);
        return false;
    }
    // Lies beside the target, so the final move stays in the same folder and replaces an existing
    // file once the data has passed its checks.
    const std::wstring temporary = target + L".zqpart";
    ZQ_ZipFile out;
    if (!out.create(temporary)) {
        ZQ_ZIP_Fail(L"无法写入：" + target);
        return false;
    }
    const bool ok = ZQ_ZIP_ReadEntry(zip, e, [&](const unsigned char *data, size_t size) {
        return out.write(data, size);
    });
    // The handle shares nothing, so moving or deleting the temporary file would fail while it is
    // open.
    out.close();
    if (!ok || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        if (ok)
            ZQ_ZIP_Fail(L"无法写入：" + target);
        return false;
    }
    return true;
}

void ZQ_ZIP_DosTime(const FILETIME &utc, unsigned short *time, unsigned short *date)
{
    FILETIME local;
    // 0x21 is 1 January 1980 (month 1 << 5 | day 1), the earliest date the format can hold. It
    // remains if the conversion to local time fails.
    WORD d = 0x21;
    WORD t = 0;
    if (FileTimeToLocalFileTime(&utc, &local))
        FileTimeToDosDateTime(&local, &d, &t);
    *time = t;
    *date = d;
}

// Appends one entry (a file, or a folder when `source` is empty and the name ends with "/") at
// the writer's position, streaming and compressing the file; fills in its record.
bool ZQ_ZIP_WriteEntry(ZQ_ZipFile &zip, const std::wstring &source, const std::wstring &name,
                       int level, ZQ_ZipEntry *e)
{
    e->name = name;
    e->rawName = WideToUtf8(name); // names hold no NUL: the preamble's conversions serve
    e->flags = 0x800;
    // The name must not be empty here. Level 0 and folders are stored; other levels use deflate.
    e->method = (level == 0 || name.back() == L'/') ? 0 : 8;
    e->localOffset = zip.tell();
    if (e->localOffset >= 0xFFFFFFFFull) {
        ZQ_ZIP_Fail(L"压缩包超过 4 GB（不写 ZIP64）");
        return false;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    FILETIME written = {};
    // Folder entries get the current time; for a file it is replaced by the file's last write
    // time.
    GetSystemTimeAsFileTime(&written);
    if (!source.empty()) {
        // Write sharing lets a file be packed that another program holds open for writing, such as
        // a log.
        file = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            ZQ_ZIP_Fail(L"无法读取：" + source);
            return false;
        }
        GetFileTime(file, NULL, NULL, &written);
        e->externalAttributes = 0x20;
    } else {
        e->externalAttributes = 0x10;
    }
    ZQ_ZIP_DosTime(written, &e->time, &e->date);
    std::string header;
    ZQ_ZIP_Put32(header, 0x04034b50);
    ZQ_ZIP_Put16(header, 20);
    ZQ_ZIP_Put16(header, e->flags);
    ZQ_ZIP_Put16(header, e->method);
    ZQ_ZIP_Put16(header, e->time);
    ZQ_ZIP_Put16(header, e->date);
    ZQ_ZIP_Put32(header, 0); // CRC and sizes are written once the data is
    ZQ_ZIP_Put32(header, 0);
    ZQ_ZIP_Put32(header, 0);
    ZQ_ZIP_Put16(header, (unsigned)e->rawName.size());
    ZQ_ZIP_Put16(header, 0);
    header += e->rawName;
    bool ok = zip.write(header.data(), header.size());
    unsigned long crc = crc32(0L, Z_NULL, 0);
    unsigned long long size = 0;
    unsigned long long packed = 0;
    std::vector<unsigned char> in(ZQ_ZIP_Piece);
    std::vector<unsigned char> out(ZQ_ZIP_Piece + 1024);
    // Zeroed fields make zlib use its own allocators. They also make deflateEnd below harmless if
    // writing the header failed and deflateInit2 was not reached.
    z_stream z = {};
    const bool deflating = e->method == 8;
    if (ok && deflating)
        ok = deflateInit2(&z, level < 0 || level > 9 ? 6 : level, Z_DEFLATED, -MAX_WBITS, 8,
                          Z_DEFAULT_STRATEGY)
            == Z_OK;
    bool more = file != INVALID_HANDLE_VALUE;
    // Folders skip the loop, having neither a file nor a deflate stream. An empty file still
    // passes through once, and with deflate that pass writes the end of the stream.
    while (ok && (more || deflating)) {
        DWORD got = 0;
        if (more) {
            if (!ReadFile(file, in.data(), (DWORD)in.size(), &got, NULL)) {
                ZQ_ZIP_Fail(L"无法读取：" + source);
                ok = false;
                break;
            }
            // A read of 0 bytes marks the end of the file. A file of 300 KB is read as 262144,
            // 45056 and 0 bytes, and the third pass finishes the stream.
            more = got > 0;
            crc = crc32(crc, in.data(), got);
            size += got;
        }
        if (!deflating) {
            ok = zip.write(in.data(), got);
            packed += got;
            continue;
        }
        z.next_in = in.data();
        z.avail_in = got;
        const int flush = more ? Z_NO_FLUSH : Z_FINISH;
        int status = Z_OK;
        // A full output buffer means deflate may hold more, so it is called again with the same
        // flush value until space is left over. Leaving earlier would let the next read overwrite
        // input not yet used.
        do {
            z.next_out = out.data();
            z.avail_out = (uInt)out.size();
            status = deflate(&z, flush);
            const size_t made = out.size() - z.avail_out;
            ok = ok && zip.write(out.data(), made);
            packed += made;
        } while (ok && z.avail_out == 0);
        if (!more && status == Z_STREAM_END)
            break;
    }
    if (deflating)
        deflateEnd(&z);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    // 0xFFFFFFFF itself is excluded too, because readers, including ZQ_ZIP_ReadDirectory, take it
    // as the mark of ZIP64.
    if (ok && (size >= 0xFFFFFFFFull || packed >= 0xFFFFFFFFull)) {
        ZQ_ZIP_Fail(L"条目超过 4 GB（不写 ZIP64）：" + source);
        ok = false;
    }
    if (!ok)
        return false;
    e->crc = crc;
    e->size = size;
    e->compressedSize = packed;
    const unsigned long long end = zip.tell();
    std::string sizes;
    ZQ_ZIP_Put32(sizes, crc);
    ZQ_ZIP_Put32(sizes, (unsigned long)packed);
    ZQ_ZIP_Put32(sizes, (unsigned long)size);
    // CRC, packed size and size are neighbours starting 14 bytes into the local header (4 + 5 ×
    // 2), in this order. The position then returns to the end of the data, where the next entry or
    // the directory begins.
    return zip.seek(e->localOffset + 14) && zip.write(sizes.data(), sizes.size()) && zip.seek(end);
}

// Call this after the last entry, with the file positioned at its end: that position is recorded
// as the directory's offset. The records must carry the offsets and sizes set by ZQ_ZIP_WriteEntry
// or read from the archive.
bool ZQ_ZIP_WriteDirectory(ZQ_ZipFile &zip, const std::vector<ZQ_ZipEntry> &entries)
{
    const unsigned long long start = zip.tell();
    std::string dir;
    for (const ZQ_ZipEntry &e : entries) {
        ZQ_ZIP_Put32(dir, 0x02014b50);
        ZQ_ZIP_Put16(dir, 20); // made by: MS-DOS attributes
        ZQ_ZIP_Put16(dir, 20);
        ZQ_ZIP_Put16(dir, e.flags);
        ZQ_ZIP_Put16(dir, e.method);
        ZQ_ZIP_Put16(dir, e.time);
        ZQ_ZIP_Put16(dir, e.date);
        ZQ_ZIP_Put32(dir, e.crc);
        ZQ_ZIP_Put32(dir, (unsigned long)e.compressedSize);
        ZQ_ZIP_Put32(dir, (unsigned long)e.size);
        ZQ_ZIP_Put16(dir, (unsigned)e.rawName.size());
        ZQ_ZIP_Put16(dir, 0);
        ZQ_ZIP_Put16(dir, 0);
        ZQ_ZIP_Put16(dir, 0);
        ZQ_ZIP_Put16(dir, 0);
        ZQ_ZIP_Put32(dir, e.externalAttributes);
        ZQ_ZIP_Put32(dir, (unsigned long)e.localOffset);
        dir += e.rawName;
    }
    if (entries.size() >= 0xFFFF || start + dir.size() >= 0xFFFFFFFFull) {
        ZQ_ZIP_Fail(L"条目或大小超出 ZIP 的范围（不写 ZIP64）");
        return false;
    }
    // Taken before the end record joins the same buffer, because the stored size covers the
    // directory records alone.
    const unsigned long dirSize = (unsigned long)dir.size();
    ZQ_ZIP_Put32(dir, 0x06054b50);
    ZQ_ZIP_Put16(dir, 0);
    ZQ_ZIP_Put16(dir, 0);
    ZQ_ZIP_Put16(dir, (unsigned)entries.size());
    ZQ_ZIP_Put16(dir, (unsigned)entries.size());
    ZQ_ZIP_Put32(dir, dirSize);
    ZQ_ZIP_Put32(dir, (unsigned long)start);
    ZQ_ZIP_Put16(dir, 0);
    // When appending, the new end may lie before the old one. Truncating removes the leftovers,
    // among which an old end record could otherwise be found first by the backward search.
    return zip.write(dir.data(), dir.size()) && zip.truncateHere();
}

// Files and folders below `folder`, as entry names relative to it ("a/", "a/b.txt").
void ZQ_ZIP_Collect(const std::wstring &folder, const std::wstring &prefix,
                    std::vector<std::pair<std::wstring, std::wstring>> *items)
{
    // A folder that cannot be listed adds nothing below it and reports no error; its own entry has
    // already been added by the caller's level.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Junctions and symbolic links to folders are not followed, since they could lead out
            // of the tree or back into it without end.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                folders.push_back(name);
        } else {
            files.push_back(name);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Sorting makes the order of entries independent of the file system. Within a folder, files
    // come first, then each subfolder's entry directly before its contents.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::wstring &name : files)
        items->push_back({folder + L"\\" + name, prefix + name});
    for (const std::wstring &name : folders) {
        // The empty source path tells ZQ_ZIP_WriteEntry to write a folder entry. This also
        // preserves empty folders.
        items->push_back({std::wstring(), prefix + name + L"/"});
        ZQ_ZIP_Collect(folder + L"\\" + name, prefix + name + L"/", items);
    }
}

// Writes a new archive of `items` (source path, entry name) into a temporary file that then
// replaces `zipPath`.
bool ZQ_ZIP_Pack(const std::vector<std::pair<std::wstring, std::wstring>> &items,
                 const std::wstring &zipPath, int level)
{
    ZQ_ZIP_Error.clear();
    const std::wstring temporary = zipPath + L".zqpart";
    ZQ_ZipFile zip;
    if (!zip.create(temporary)) {
        ZQ_ZIP_Fail(L"无法写入：" + zipPath);
        return false;
    }
    std::vector<ZQ_ZipEntry> entries;
    bool ok = true;
    // The first entry that fails ends the whole archive; there is no partial result with the
    // remaining files.
    for (const auto &item : items) {
        ZQ_ZipEntry e;
        ok = ZQ_ZIP_WriteEntry(zip, item.first, item.second, level, &e);
        if (!ok)
            break;
        entries.push_back(e);
    }
    ok = ok && ZQ_ZIP_WriteDirectory(zip, entries);
    // The file has to be closed before it can be moved or deleted, since create() opened it
    // without sharing.
    zip.close();
    if (!ok || !MoveFileExW(temporary.c_str(), zipPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

// "C:\x\a.txt" gives "a.txt". A path without a separator is returned whole, and one that ends with
// a separator gives an empty name.
std::wstring ZQ_ZIP_BaseName(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

// The reason of the last failure on this thread (empty after a success).
std::wstring ZQ_ZIP_LastError()
{
    return ZQ_ZIP_Error;
}

// An unreadable archive gives an empty list, as an archive without entries does; ZQ_ZIP_LastError
// tells them apart.
std::vector<ZQ_Any> ZQ_ZIP_列文件(const std::wstring &zipPath)
{
    std::vector<ZQ_Any> names;
    std::vector<ZQ_ZipEntry> entries;
    if (ZQ_ZIP_Load(zipPath, &entries)) {
        for (const ZQ_ZipEntry &e : entries)
            names.push_back(ZQ_Any(e.name));
    }
    return names;
}

// Counts folder entries too. An empty archive gives 0 and a failure gives -1.
intptr_t ZQ_ZIP_取条目数(const std::wstring &zipPath)
{
    std::vector<ZQ_ZipEntry> entries;
    return ZQ_ZIP_Load(zipPath, &entries) ? (intptr_t)entries.size() : -1;
}

// False means either that the name is missing or that the archive could not be read; in the first
// case ZQ_ZIP_LastError stays empty.
bool ZQ_ZIP_条目是否存在(const std::wstring &zipPath, const std::wstring &name)
{
    std::vector<ZQ_ZipEntry> entries;
    return ZQ_ZIP_Load(zipPath, &entries) && ZQ_ZIP_Find(entries, name) != NULL;
}

ZQ_ByteArray ZQ_ZIP_读条目(const std::wstring &zipPath, const std::wstring &name)
{
    std::vector<ZQ_ZipEntry> entries;
    ZQ_ZipFile zip;
    unsigned long long dirOffset = 0;
    ZQ_ZIP_Error.clear();
    if (!zip.open(zipPath, false) || !ZQ_ZIP_ReadDirectory(zip, zipPath, &entries, &dirOffset))
        return ZQ_ByteArray();
    const ZQ_ZipEntry *e = ZQ_ZIP_Find(entries, name);
    if (!e) {
        ZQ_ZIP_Fail(L"压缩包中没有条目：" + name);
        return ZQ_ByteArray();
    }
    // Pieces are collected here while the CRC is still unknown, so a failed entry returns a new
    // empty array and not the bytes gathered so far.
    ZQ_ByteArray bytes;
    if (!ZQ_ZIP_ReadEntry(zip, *e, [&](const unsigned char *data, size_t size) {
            bytes.data.insert(bytes.data.end(), data, data + size);
            return true;
        }))
        return ZQ_ByteArray();
    return bytes;
}

std::wstring ZQ_ZIP_解压到文本(const std::wstring &zipPath, const std::wstring &name,
                             intptr_t maxBytes = 10485760)
{
    std::vector<ZQ_ZipEntry> entries;
    ZQ_ZipFile zip;
    unsigned long long dirOffset = 0;
    ZQ_ZIP_Error.clear();
    if (!zip.open(zipPath, false) || !ZQ_ZIP_ReadDirectory(zip, zipPath, &entries, &dirOffset))
        return std::wstring();
    const ZQ_ZipEntry *e = ZQ_ZIP_Find(entries, name);
    if (!e) {
        ZQ_ZIP_Fail(L"压缩包中没有条目：" + name);
        return std::wstring();
    }
    // Testing the declared size before reading is enough, because ZQ_ZIP_ReadEntry delivers no
    // more than that. The negative test comes first, as the cast would turn -1 into a huge limit.
    if (maxBytes < 0 || e->size > (unsigned long long)maxBytes) {
        ZQ_ZIP_Fail(L"条目大于允许的字节数：" + name);
        return std::wstring();
    }
    std::string bytes;
    if (!ZQ_ZIP_ReadEntry(zip, *e, [&](const unsigned char *data, size_t size) {
            bytes.append((const char *)data, size);
            return true;
        }))
        return std::wstring();
    // A UTF-8 byte order mark would otherwise remain as an invisible first character of the text.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return ZQ_ZIP_Decode(bytes, CP_UTF8);
}

bool ZQ_ZIP_解压文件(const std::wstring &zipPath, const std::wstring &name, const std::wstring &savePath)
{
    std::vector<ZQ_ZipEntry> entries;
    ZQ_ZipFile zip;
    unsigned long long dirOffset = 0;
    ZQ_ZIP_Error.clear();
    if (!zip.open(zipPath, false) || !ZQ_ZIP_ReadDirectory(zip, zipPath, &entries, &dirOffset))
        return false;
    const ZQ_ZipEntry *e = ZQ_ZIP_Find(entries, name);
    if (!e || e->directory()) {
        ZQ_ZIP_Fail(L"压缩包中没有文件条目：" + name);
        return false;
    }
    // The target is the caller's path. The name from the archive takes no part in it, which is why
    // ZQ_ZIP_SafeName is not consulted here.
    return ZQ_ZIP_ExtractTo(zip, *e, savePath);
}

bool ZQ_ZIP_解压到目录(const std::wstring &zipPath, const std::wstring &folder)
{
    std::vector<ZQ_ZipEntry> entries;
    ZQ_ZipFile zip;
    unsigned long long dirOffset = 0;
    ZQ_ZIP_Error.clear();
    if (folder.empty()) {
        ZQ_ZIP_Fail(L"没有给出目标目录");
        return false;
    }
    if (!zip.open(zipPath, false)) {
        ZQ_ZIP_Fail(L"无法打开压缩包：" + zipPath);
        return false;
    }
    if (!ZQ_ZIP_ReadDirectory(zip, zipPath, &entries, &dirOffset))
        return false;
    // Every name is checked before the first byte is written.
    for (const ZQ_ZipEntry &e : entries) {
        if (!ZQ_ZIP_SafeName(e.name)) {
            ZQ_ZIP_Fail(L"拒绝解压：条目名会写到目标目录以外：" + e.name);
            return false;
        }
    }
    // The added separator makes ZQ_ZIP_MakeFolders create the folder itself and not just its
    // parents, so even an archive without entries leaves the folder behind.
    if (!ZQ_ZIP_MakeFolders(folder + L"\\")) {
        ZQ_ZIP_Fail(L"无法创建文件夹：" + folder);
        return false;
    }
    for (const ZQ_ZipEntry &e : entries) {
        const std::wstring target = ZQ_ZIP_LocalPath(folder, e.name);
        // The target of a folder entry ends with a separator, so the folder named last is created
        // too.
        if (e.directory()) {
            if (!ZQ_ZIP_MakeFolders(target)) {
                ZQ_ZIP_Fail(L"无法创建文件夹：" + target);
                return false;
            }
            continue;
        }
        // Extraction stops at the first failure, and entries written before it stay in place. If
        // two entries have the same name, the later one replaces the earlier.
        if (!ZQ_ZIP_ExtractTo(zip, e, target))
            return false;
    }
    return true;
}

bool ZQ_ZIP_压缩文件(const std::wstring &source, const std::wstring &zipPath, intptr_t level = 6)
{
    ZQ_ZIP_Error.clear();
    const DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ZQ_ZIP_Fail(L"没有这个文件：" + source);
        return false;
    }
    // Level 0 stores the file, 1 to 9 are passed to zlib, and other values such as 12 are replaced
    // by 6 in ZQ_ZIP_WriteEntry.
    return ZQ_ZIP_Pack({{source, ZQ_ZIP_BaseName(source)}}, zipPath, (int)level);
}

bool ZQ_ZIP_压缩目录(const std::wstring &folder, const std::wstring &zipPath)
{
    ZQ_ZIP_Error.clear();
    std::wstring root = folder;
    // ZQ_ZIP_Collect adds its own backslash. At least one character is kept, so a path of "\" does
    // not become empty.
    while (root.size() > 1 && (root.back() == L'\\' || root.back() == L'/'))
        root.pop_back();
    const DWORD attributes = GetFileAttributesW(root.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ZQ_ZIP_Fail(L"没有这个文件夹：" + folder);
        return false;
    }
    std::vector<std::pair<std::wstring, std::wstring>> items;
    // The list is complete before ZQ_ZIP_Pack creates its temporary file, so an archive written
    // into the packed folder does not take in its own unfinished output.
    ZQ_ZIP_Collect(root, std::wstring(), &items);
    return ZQ_ZIP_Pack(items, zipPath, 6);
}

bool ZQ_ZIP_追加文件(const std::wstring &zipPath, const std::wstring &file, const std::wstring &name = L"")
{
    ZQ_ZIP_Error.clear();
    std::wstring entryName = name.empty() ? ZQ_ZIP_BaseName(file) : name;
    std::replace(entryName.begin(), entryName.end(), L'\\', L'/');
    // New names have to meet the same rule as extraction; otherwise ZQ_ZIP_解压到目录 would refuse the
    // whole archive because of this entry.
    if (!ZQ_ZIP_SafeName(entryName)) {
        ZQ_ZIP_Fail(L"条目名无效：" + entryName);
        return false;
    }
    // Without an existing archive there is nothing to preserve, so an ordinary one with a single
    // entry is made.
    if (GetFileAttributesW(zipPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return ZQ_ZIP_Pack({{file, entryName}}, zipPath, 6);
    // Tested before copying, so that a wrong path does not cost a copy of a large archive.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ZQ_ZIP_Fail(L"没有这个文件：" + file);
        return false;
    }
    // The new entry is written where the directory was; the directory follows it again. A copy
    // is worked on, so that a failure leaves the archive as it was.
    const std::wstring temporary = zipPath + L".zqpart";
    if (!CopyFileW(zipPath.c_str(), temporary.c_str(), FALSE)) {
        ZQ_ZIP_Fail(L"无法写入：" + zipPath);
        return false;
    }
    ZQ_ZipFile zip;
    std::vector<ZQ_ZipEntry> entries;
    unsigned long long dirOffset = 0;
    // The copy is opened, but `zipPath` is passed for the messages, so that the user reads the
    // name that was given and not the temporary one.
    bool ok = zip.open(temporary, true) && ZQ_ZIP_ReadDirectory(zip, zipPath, &entries, &dirOffset);
    if (ok && ZQ_ZIP_Find(entries, entryName)) {
        ZQ_ZIP_Fail(L"压缩包中已有同名条目：" + entryName);
        ok = false;
    }
    ZQ_ZipEntry added;
    // Writing at dirOffset overwrites the old directory, which is already held in `entries`. The
    // data of the existing entries lies before it, so their offsets stay valid.
    ok = ok && zip.seek(dirOffset) && ZQ_ZIP_WriteEntry(zip, file, entryName, 6, &added);
    if (ok) {
        // The new record goes last, matching the position of its data, and the directory is then
        // rewritten with old and new records together.
        entries.push_back(added);
        ok = ZQ_ZIP_WriteDirectory(zip, entries);
    }
    zip.close();
    if (!ok || !MoveFileExW(temporary.c_str(), zipPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}
