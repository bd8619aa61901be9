// Runtime of the file support library (文件操作库): texts in UTF-8, GBK and UTF-16 with BOM
// detection, binary files and ranges of them, file streams for files larger than memory, copy,
// move, delete, attributes and times, folder traversal with filters and recursion, and paths.
//
// Encodings are code pages: 0 (reading: detect), 65001 UTF-8, 936 GBK, 1200 UTF-16LE and 1201
// UTF-16BE. Detection: a byte-order mark decides; without one the text is UTF-8 when its bytes
// are valid UTF-8, else GBK. Whole-file writes go to a temporary file beside the target that
// then replaces it, so a failed write leaves the old file as it was.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifndef ZQ_ENCODING_FUNCS_DEFINED
#define ZQ_ENCODING_FUNCS_DEFINED
// The first call only measures and the second fills, so the buffer has exactly the size needed.
// The length is passed explicitly, so zero characters inside the text survive and no terminator is
// counted. Flags of 0 make invalid bytes turn into replacement characters instead of failing the
// call.
static std::wstring Utf8ToWide(const std::string &bytes)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}
static std::wstring GbkToWide(const std::string &bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(936, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(936, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}
static std::string WideToUtf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}
// Characters that GBK cannot express become the system's default character. No error is reported,
// so text can lose content here without the caller noticing.
static std::string WideToGbk(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int n = WideCharToMultiByte(936, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(936, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}
#endif

namespace {

bool ZQ_File_IsUtf8(const std::string &bytes)
{
    // MB_ERR_INVALID_CHARS makes the call return 0 at the first malformed sequence, so a positive
    // count means valid UTF-8. Empty input also returns 0 there and has to be accepted separately.
    // Plain ASCII passes as UTF-8.
    return bytes.empty()
        || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), (int)bytes.size(), NULL, 0)
        > 0;
}

// The code page of a file's first bytes and the length of its byte-order mark.
int ZQ_File_Detect(const std::string &head, size_t *bomLength)
{
    *bomLength = 0;
    // The casts matter where char is signed: a raw 0xEF byte would then compare as a negative
    // number and never equal 0xEF.
    if (head.size() >= 3 && (unsigned char)head[0] == 0xEF && (unsigned char)head[1] == 0xBB
        && (unsigned char)head[2] == 0xBF) {
        *bomLength = 3;
        return 65001;
    }
    if (head.size() >= 2 && (unsigned char)head[0] == 0xFF && (unsigned char)head[1] == 0xFE) {
        *bomLength = 2;
        return 1200;
    }
    if (head.size() >= 2 && (unsigned char)head[0] == 0xFE && (unsigned char)head[1] == 0xFF) {
        *bomLength = 2;
        return 1201;
    }
    // A multi-byte sequence cut at the end of a head is no fault of the text.
    for (size_t cut = 0; cut < 4 && cut <= head.size(); ++cut) {
        // Up to three bytes are dropped from the end, because a UTF-8 character has at most four
        // and a cut one leaves at most three. A head ending in E4 B8, the start of a three-byte
        // character, fails at cut 0 and 1 and passes at cut 2.
        if (ZQ_File_IsUtf8(head.substr(0, head.size() - cut)))
            return 65001;
    }
    return 936;
}

// Expects the byte-order mark to be stripped already. Code page 0 means UTF-8 here; detection is
// left to the callers. A code page the system does not know gives an empty string.
std::wstring ZQ_File_Decode(const std::string &bytes, int codePage)
{
    if (codePage == 1200 || codePage == 1201) {
        std::wstring out;
        out.reserve(bytes.size() / 2);
        // The bound i + 1 < size drops an odd last byte instead of reading past the end.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const unsigned a = (unsigned char)bytes[i];
            const unsigned b = (unsigned char)bytes[i + 1];
            // Bytes 2D 4E under 1200 give 0x2D | 0x4E << 8 = 0x4E2D; under 1201 the same character
            // is stored as 4E 2D. Surrogate pairs need no special care, since each half is copied
            // as its own unit.
            out += (wchar_t)(codePage == 1200 ? (a | b << 8) : (b | a << 8));
        }
        return out;
    }
    if (codePage == 936)
        return GbkToWide(bytes);
    if (codePage == 65001 || codePage == 0)
        return Utf8ToWide(bytes);
    const int n = MultiByteToWideChar((UINT)codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar((UINT)codePage, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}

// Counterpart of ZQ_File_Decode with the same code page rules. It never adds a byte-order mark, so
// its output can be appended to existing text.
std::string ZQ_File_Encode(const std::wstring &text, int codePage)
{
    if (codePage == 1200 || codePage == 1201) {
        std::string out;
        out.reserve(text.size() * 2);
        for (wchar_t c : text) {
            const char lo = (char)(c & 0xFF);
            const char hi = (char)((c >> 8) & 0xFF);
            out += codePage == 1200 ? lo : hi;
            out += codePage == 1200 ? hi : lo;
        }
        return out;
    }
    if (codePage == 936)
        return WideToGbk(text);
    if (codePage == 65001 || codePage == 0)
        return WideToUtf8(text);
    const int n = WideCharToMultiByte((UINT)codePage, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte((UINT)codePage, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}

// Code pages other than UTF-8 and UTF-16 have no mark and get an empty string, so asking for a
// mark with GBK changes nothing.
std::string ZQ_File_Bom(int codePage)
{
    if (codePage == 65001 || codePage == 0)
        return "\xEF\xBB\xBF";
    if (codePage == 1200)
        return "\xFF\xFE";
    if (codePage == 1201)
        return "\xFE\xFF";
    return std::string();
}

// Returns false with `bytes` empty on any failure, so a caller never sees half a file. An empty
// file is a success with empty `bytes`.
bool ZQ_File_ReadAll(const std::wstring &path, std::string *bytes)
{
    bytes->clear();
    // Sharing for writing lets the file be read while another program holds it open for writing,
    // as with a log.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // The limit keeps the cast to size_t below from cutting the size short in a 32-bit process,
    // where files of about 2 GB and more are refused.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0
        && (unsigned long long)size.QuadPart < (unsigned long long)(SIZE_MAX / 2);
    if (ok) {
        bytes->resize((size_t)size.QuadPart);
        size_t done = 0;
        while (ok && done < bytes->size()) {
            DWORD got = 0;
            // One ReadFile call takes a DWORD count, so large files go in pieces of at most 16
            // MiB: a 40 MiB file is read as 16, 16 and 8.
            const DWORD want = (DWORD)std::min<size_t>(bytes->size() - done, 1 << 24);
            // Getting 0 bytes before the expected size means the file shrank meanwhile. It counts
            // as a failure, which also keeps the loop from running forever.
            ok = ReadFile(file, &(*bytes)[done], want, &got, NULL) && got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    if (!ok)
        bytes->clear();
    return ok;
}

// Writes in pieces of at most 16 MiB because WriteFile takes a DWORD count. A piece written only
// in part counts as a failure, and earlier pieces stay in the file. Size 0 succeeds without
// touching the file.
bool ZQ_File_WriteHandle(HANDLE file, const void *data, size_t size)
{
    const char *p = (const char *)data;
    while (size > 0) {
        DWORD done = 0;
        const DWORD part = (DWORD)std::min<size_t>(size, 1 << 24);
        if (!WriteFile(file, p, part, &done, NULL) || done != part)
            return false;
        p += part;
        size -= part;
    }
    return true;
}

// Writes into a temporary file beside `path`, then moves it over `path`.
bool ZQ_File_ReplaceWith(const std::wstring &path, const std::string &bytes)
{
    // Process and thread id in the name keep two simultaneous writers of one target from sharing a
    // temporary file. Being in the same folder, it is on the same volume, so the later move is a
    // rename and not a copy.
    const std::wstring temporary = path + L".zqtmp" + std::to_wstring(GetCurrentProcessId()) + L"_"
        + std::to_wstring(GetCurrentThreadId());
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The data is flushed before the rename, so the target name does not come to stand for content
    // that has not reached the disk.
    bool ok = ZQ_File_WriteHandle(file, bytes.data(), bytes.size()) && FlushFileBuffers(file);
    // The handle was opened without sharing, so it must be closed before the file can be moved or
    // deleted.
    CloseHandle(file);
    ok = ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

bool ZQ_File_AppendRaw(const std::wstring &path, const void *data, size_t size)
{
    // FILE_APPEND_DATA without general write access makes the system put each write at the current
    // end of the file, so no seek is needed. OPEN_ALWAYS creates a missing file.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = ZQ_File_WriteHandle(file, data, size);
    CloseHandle(file);
    return ok;
}

// Gives local time as "2024-03-05 07:08:09", the form that ZQ_File_SetModifiedTime parses. The
// result is empty when the time cannot be converted.
std::wstring ZQ_File_TimeText(const FILETIME &utc)
{
    FILETIME local;
    SYSTEMTIME t;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t))
        return std::wstring();
    wchar_t text[32];
    swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
             t.wMinute, t.wSecond);
    return text;
}

bool ZQ_File_Attributes(const std::wstring &path, WIN32_FILE_ATTRIBUTE_DATA *data)
{
    return !path.empty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, data);
}

// CR LF, a lone LF and a lone CR each end a line. "a\r\n\r\nb\n" gives "a", "" and "b": empty
// lines in the middle are kept, but a break at the very end adds no further line.
std::vector<std::wstring> ZQ_File_SplitLines(const std::wstring &text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' || text[i] == L'\r') {
            lines.push_back(text.substr(start, i - start));
            // Skipping the LF of a CR LF pair keeps it from counting as a second, empty line.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// An empty folder leaves the name relative to the current directory. A separator is added only
// when the folder does not already end in one.
std::wstring ZQ_File_Join(const std::wstring &folder, const std::wstring &name)
{
    if (folder.empty())
        return name;
    const wchar_t last = folder.back();
    return (last == L'\\' || last == L'/') ? folder + name : folder + L"\\" + name;
}

// Wildcard match without regard to letter case: * and ?.
bool ZQ_File_Match(const wchar_t *pattern, const wchar_t *name)
{
    // `star` is the last * seen and `resume` is where the text it covers currently ends. On a
    // mismatch the star takes one more character and matching restarts behind it. Remembering only
    // the last star is enough, as a later star can absorb whatever an earlier one might have
    // taken.
    const wchar_t *star = NULL;
    const wchar_t *resume = NULL;
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || towlower(*pattern) == towlower(*name)) {
            ++pattern;
            ++name;
        } else if (star) {
            // For "*.txt" against "a.b.txt", the first dot matches but t against b fails, so the
            // star grows from "a" to "a." and then "a.b", after which ".txt" fits.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up here, so only stars, which can match nothing, may remain in the pattern.
    // "*.*" therefore needs a real dot and does not match "README".
    while (*pattern == L'*')
        ++pattern;
    return *pattern == 0;
}

// Splits at ; | and , and trims blanks, so " *.txt ; *.log" gives "*.txt" and "*.log". Empty parts
// are dropped, and a filter with nothing left matches every name.
std::vector<std::wstring> ZQ_File_Patterns(const std::wstring &filter)
{
    std::vector<std::wstring> patterns;
    std::wstring current;
    // The added semicolon closes the last pattern, so it needs no handling after the loop.
    for (wchar_t c : filter + L";") {
        if (c == L';' || c == L'|' || c == L',') {
            while (!current.empty() && current.back() == L' ')
                current.pop_back();
            while (!current.empty() && current.front() == L' ')
                current.erase(current.begin());
            if (!current.empty())
                patterns.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (patterns.empty())
        patterns.push_back(L"*");
    return patterns;
}

// Files (or folders) below `folder`, sorted by name within each folder. Links to folders are
// not followed, so a link that points back up cannot make the walk endless.
void ZQ_File_Walk(const std::wstring &folder, const std::vector<std::wstring> &patterns, bool files,
                  bool recursive, std::vector<ZQ_Any> *out)
{
    WIN32_FIND_DATAW data;
    // The search asks for every entry and filters in code, because a pattern given to the system
    // would also hide subfolders that the recursion has to enter.
    HANDLE find = FindFirstFileW(ZQ_File_Join(folder, L"*").c_str(), &data);
    // A folder that is missing or cannot be read adds nothing and does not stop the rest of the
    // walk.
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> names;
    std::vector<std::wstring> folders;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (isFolder) {
            if (!files)
                names.push_back(name);
            // Patterns are not applied to folders: with "*.txt" a subfolder of any name is still
            // searched. A link to a folder can be listed but is not entered.
            if (recursive && !isLink)
                folders.push_back(name);
        } else if (files) {
            for (const std::wstring &pattern : patterns) {
                if (ZQ_File_Match(pattern.c_str(), name.c_str())) {
                    names.push_back(name);
                    // Leaving after the first hit keeps a name that fits several patterns from
                    // being listed twice.
                    break;
                }
            }
        }
    } while (FindNextFileW(find, &data));
    // Closing before the recursion means only one search handle is open at a time, however deep
    // the tree is.
    FindClose(find);
    // The order compares character values, so "B" comes before "a". Within one folder its own
    // entries are all output before anything from its subfolders.
    std::sort(names.begin(), names.end());
    std::sort(folders.begin(), folders.end());
    for (const std::wstring &name : names)
        out->push_back(ZQ_Any(ZQ_File_Join(folder, name)));
    for (const std::wstring &name : folders)
        ZQ_File_Walk(ZQ_File_Join(folder, name), patterns, files, recursive, out);
}

// Removes a folder link itself, never what it leads to. Wine's RemoveDirectoryW deletes the
// folder a link leads to (when it is empty) and keeps the link, so under wine the link stays and
// the removal counts as failed.
bool ZQ_File_RemoveFolderLink(const std::wstring &path)
{
    // Only wine's ntdll exports this function. The result cannot change while the process runs, so
    // it is looked up once.
    static const bool wine
        = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != NULL;
    return !wine && RemoveDirectoryW(path.c_str()) != FALSE;
}

// Goes on after a failure and removes as much as it can, returning false if anything was left.
// What was already deleted is not restored.
bool ZQ_File_RemoveTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(ZQ_File_Join(folder, L"*").c_str(), &data);
    bool ok = true;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = ZQ_File_Join(folder, name);
            // Windows refuses to delete read-only entries, so the flag is cleared first, leaving
            // the other attributes alone.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                ok = ZQ_File_RemoveTree(path) && ok;
            else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ok = ZQ_File_RemoveFolderLink(path) && ok;
            else
                ok = DeleteFileW(path.c_str()) && ok;
        } while (FindNextFileW(find, &data));
        // The search must be closed before the folder is removed below, as an open search handle
        // keeps the folder in use.
        FindClose(find);
    }
    return RemoveDirectoryW(folder.c_str()) && ok;
}

// One open file stream: a handle, a read buffer and the text encoding.
struct ZQ_FileStream
{
    HANDLE file = INVALID_HANDLE_VALUE;
    // Fixed when the stream is opened: a stream either reads or writes. The read buffer stays
    // empty on a writing stream.
    bool writing = false;
    int codePage = 0; // 0 until the first read detects it
    std::string buffer; // bytes read ahead
    size_t at = 0; // position of the next unread byte in buffer
    // Set by a read that returned nothing or failed, and cleared only by a seek. Unread bytes may
    // still be in the buffer while it is true.
    bool eof = false;

    ~ZQ_FileStream()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    // Reads ahead until buffer holds `want` unread bytes or the file ends.
    bool fill(size_t want)
    {
        // Used bytes are removed only once they make up half the buffer. Erasing after every line
        // would move the remaining bytes again and again.
        if (at > 0 && at >= buffer.size() / 2) {
            buffer.erase(0, at);
            at = 0;
        }
        while (!eof && buffer.size() - at < want) {
            char block[65536];
            DWORD got = 0;
            if (!ReadFile(file, block, sizeof(block), &got, NULL) || got == 0) {
                eof = true;
                break;
            }
            buffer.append(block, got);
        }
        return buffer.size() > at;
    }
    long long position() const
    {
        LARGE_INTEGER zero = {};
        LARGE_INTEGER now = {};
        if (!SetFilePointerEx(file, zero, &now, FILE_CURRENT))
            return -1;
        // The file pointer is ahead of the reader by the unread bytes. After one block of 65536
        // bytes with 100 consumed, this gives 65536 - 65436 = 100.
        return now.QuadPart - (long long)(buffer.size() - at);
    }
};

struct ZQ_FileStreams
{
    // Guards the map and the counter, not the streams themselves.
    std::mutex lock;
    // Handles count up and are not reused, so a closed handle does not come to mean a newer
    // stream. Starting at 1 leaves 0 free to report a failed open.
    intptr_t next = 1;
    std::map<intptr_t, std::shared_ptr<ZQ_FileStream>> open;
};

ZQ_FileStreams &ZQ_File_StreamTable()
{
    static ZQ_FileStreams table;
    return table;
}

// The returned shared pointer keeps the stream alive while a caller uses it, even if another
// thread closes the handle meanwhile. An unknown or closed handle gives null.
std::shared_ptr<ZQ_FileStream> ZQ_File_FindStream(intptr_t handle)
{
    ZQ_FileStreams &t = ZQ_File_StreamTable();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto it = t.open.find(handle);
    return it == t.open.end() ? nullptr : it->second;
}

} // namespace

// --- texts ---

std::wstring ZQ_File_ReadText(const std::wstring &path, intptr_t codePage = 0)
{
    std::string bytes;
    if (!ZQ_File_ReadAll(path, &bytes))
        return std::wstring();
    size_t bom = 0;
    const int detected = ZQ_File_Detect(bytes, &bom);
    if (codePage == 0)
        return ZQ_File_Decode(bytes.substr(bom), detected);
    // A stated encoding still drops its own byte-order mark.
    if (bom && detected == codePage)
        bytes.erase(0, bom);
    return ZQ_File_Decode(bytes, (int)codePage);
}

bool ZQ_File_WriteText(const std::wstring &path, const std::wstring &text, intptr_t codePage = 65001,
                       bool bom = false)
{
    return ZQ_File_ReplaceWith(path, (bom ? ZQ_File_Bom((int)codePage) : std::string())
                                         + ZQ_File_Encode(text, (int)codePage));
}

// Does not look at the encoding already in the file, so the caller must pass the matching code
// page. No byte-order mark is written, even to a file created here.
bool ZQ_File_AppendText(const std::wstring &path, const std::wstring &text, intptr_t codePage = 65001)
{
    const std::string bytes = ZQ_File_Encode(text, (int)codePage);
    return ZQ_File_AppendRaw(path, bytes.data(), bytes.size());
}

bool ZQ_File_Exists(const std::wstring &path)
{
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Judges by the first 64 KiB at most, so it stays quick on huge files. 0 means the file could not
// be opened or read; an empty file counts as UTF-8.
intptr_t ZQ_File_DetectEncoding(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    std::string head(65536, '\0');
    DWORD got = 0;
    const bool ok = ReadFile(file, &head[0], (DWORD)head.size(), &got, NULL);
    CloseHandle(file);
    if (!ok)
        return 0;
    head.resize(got);
    size_t bom = 0;
    return ZQ_File_Detect(head, &bom);
}

std::vector<ZQ_Any> ZQ_File_ReadLines(const std::wstring &path, intptr_t codePage = 0)
{
    std::vector<ZQ_Any> lines;
    for (const std::wstring &line : ZQ_File_SplitLines(ZQ_File_ReadText(path, codePage)))
        lines.push_back(ZQ_Any(line));
    return lines;
}

// Each line gets a CR LF, the last one too. ZQ_File_SplitLines adds no line for a final break, so
// lines without breaks of their own come back in the same number. An empty list writes an empty
// file.
bool ZQ_File_WriteLines(const std::wstring &path, const std::vector<ZQ_Any> &lines,
                        intptr_t codePage = 65001)
{
    std::wstring text;
    for (const ZQ_Any &line : lines)
        text += line.toStr() + L"\r\n";
    return ZQ_File_WriteText(path, text, codePage, false);
}

// --- binary files ---

ZQ_ByteArray ZQ_ReadBinaryFile(const std::wstring &path)
{
    std::string bytes;
    if (!ZQ_File_ReadAll(path, &bytes))
        return ZQ_ByteArray();
    return ZQ_ByteArray((const unsigned char *)bytes.data(), bytes.size());
}

bool ZQ_WriteBinaryFile(const std::wstring &path, const ZQ_ByteArray &data)
{
    return ZQ_File_ReplaceWith(path, std::string(data.data.begin(), data.data.end()));
}

ZQ_ByteArray ZQ_File_ReadBytes(const std::wstring &path, intptr_t offset, intptr_t length)
{
    if (offset < 0 || length <= 0)
        return ZQ_ByteArray();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return ZQ_ByteArray();
    LARGE_INTEGER at;
    at.QuadPart = offset;
    LARGE_INTEGER size;
    ZQ_ByteArray out;
    if (GetFileSizeEx(file, &size) && offset < size.QuadPart
        && SetFilePointerEx(file, at, NULL, FILE_BEGIN)) {
        // A range running past the end is shortened: offset 90 and length 20 in a file of 100
        // bytes give 10 bytes. An offset at or past the end gives an empty array.
        const long long left = size.QuadPart - offset;
        out.resize((size_t)std::min<long long>(left, length));
        DWORD got = 0;
        if (!ReadFile(file, out.ptr(), (DWORD)out.size(), &got, NULL))
            got = 0;
        // Shrinks the array to what was really read, so a failed or short read leaves no zero
        // filler at its end.
        out.resize(got);
    }
    CloseHandle(file);
    return out;
}

bool ZQ_File_AppendBytes(const std::wstring &path, const ZQ_ByteArray &data)
{
    return ZQ_File_AppendRaw(path, data.ptr(), data.size());
}

// --- file streams ---

intptr_t ZQ_File_StreamOpen(const std::wstring &path, const std::wstring &mode = L"读",
                            intptr_t codePage = 0)
{
    const bool write = mode == L"写" || mode == L"w" || mode == L"W";
    const bool append = mode == L"追加" || mode == L"a" || mode == L"A";
    if (!write && !append && mode != L"读" && mode != L"r" && mode != L"R")
        return 0;
    auto stream = std::make_shared<ZQ_FileStream>();
    stream->writing = write || append;
    stream->codePage = (int)codePage;
    // There is nothing to detect on a writing stream, so 0 becomes UTF-8 at once. A reading stream
    // keeps 0 until its first line is read.
    if (stream->writing && stream->codePage == 0)
        stream->codePage = 65001;
    // A writing stream shares the file for reading only, so a second writer is refused while it is
    // open.
    stream->file = CreateFileW(path.c_str(), stream->writing ? GENERIC_WRITE : GENERIC_READ,
                               FILE_SHARE_READ | (stream->writing ? 0 : FILE_SHARE_WRITE), NULL,
                               write ? CREATE_ALWAYS : (append ? OPEN_ALWAYS : OPEN_EXISTING),
                               stream->writing ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_SEQUENTIAL_SCAN,
                               NULL);
    if (stream->file == INVALID_HANDLE_VALUE)
        return 0;
    // OPEN_ALWAYS starts at the beginning of the file, so without this move the first write would
    // overwrite existing content.
    if (append) {
        LARGE_INTEGER zero = {};
        SetFilePointerEx(stream->file, zero, NULL, FILE_END);
    }
    ZQ_FileStreams &t = ZQ_File_StreamTable();
    std::lock_guard<std::mutex> guard(t.lock);
    const intptr_t handle = t.next++;
    t.open[handle] = stream;
    return handle;
}

// Being at the end is only known after trying to read, so this may load a block into the buffer;
// the position reported by ZQ_File_StreamTell does not change. An unknown handle counts as ended,
// which lets a reading loop stop.
bool ZQ_File_StreamEof(intptr_t handle)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    if (!s)
        return true;
    if (s->writing)
        return false;
    return !s->fill(1);
}

// Returns the next line without its break. An empty string can be an empty line or the end of the
// file, so ZQ_File_StreamEof should be asked before each call.
std::wstring ZQ_File_StreamReadLine(intptr_t handle)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    if (!s || s->writing || !s->fill(1))
        return std::wstring();
    if (s->codePage == 0) {
        // Detection needs more than the single byte loaded above. It runs once, and its result
        // then holds for all later lines of the stream.
        s->fill(65536);
        size_t bom = 0;
        s->codePage = ZQ_File_Detect(s->buffer.substr(s->at, 65536), &bom);
        s->at += bom;
    }
    const int cp = s->codePage;
    // In UTF-16 a byte of value 0x0A can be half of another character, so breaks are searched in
    // whole units of two bytes. In UTF-8 and GBK the bytes 0x0A and 0x0D never occur inside a
    // longer character, so single bytes will do.
    const size_t unit = (cp == 1200 || cp == 1201) ? 2 : 1;
    const auto unitAt = [&](size_t i) -> unsigned {
        if (unit == 1)
            return (unsigned char)s->buffer[i];
        const unsigned a = (unsigned char)s->buffer[i];
        const unsigned b = (unsigned char)s->buffer[i + 1];
        return cp == 1200 ? (a | b << 8) : (b | a << 8);
    };
    // Raw bytes are collected and decoded once at the end, so a character split between two blocks
    // is still decoded whole.
    std::string line;
    // `fill` is content with one byte, so the second test is needed to make sure that a whole unit
    // is there.
    while (s->fill(unit) && s->buffer.size() - s->at >= unit) {
        size_t i = s->at;
        // Rounds down to whole units: with 7 unread UTF-16 bytes the scan covers 6 and leaves the
        // last one for the next round.
        const size_t end = s->at + (s->buffer.size() - s->at) / unit * unit;
        while (i < end && unitAt(i) != '\n' && unitAt(i) != '\r')
            i += unit;
        line.append(s->buffer, s->at, i - s->at);
        s->at = i;
        if (i == end)
            continue; // the line goes on past what is buffered
        // The break is copied before the `fill` below, which may move the buffer and make `i`
        // invalid.
        const unsigned c = unitAt(i);
        s->at += unit;
        // The LF may lie in the next block, hence the `fill` before looking. A missed LF would
        // show up as an extra empty line on the next call.
        if (c == '\r' && s->fill(unit) && s->buffer.size() - s->at >= unit && unitAt(s->at) == '\n')
            s->at += unit;
        break;
    }
    return ZQ_File_Decode(line, cp);
}

// Returns at most `count` bytes, capped at 256 MiB for each call, and fewer near the end. Bytes
// are taken as they are, without detection or removal of a byte-order mark.
ZQ_ByteArray ZQ_File_StreamReadBlock(intptr_t handle, intptr_t count)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    if (!s || s->writing || count <= 0)
        return ZQ_ByteArray();
    const size_t want = (size_t)std::min<intptr_t>(count, 1 << 28);
    // Lines and blocks can be mixed on one stream: bytes that a line read has loaded ahead are in
    // the buffer and must be handed out first, or they would be skipped.
    if (s->buffer.size() == s->at) {
        // Nothing read ahead: straight from the file into the result.
        s->buffer.clear();
        s->at = 0;
        ZQ_ByteArray out(want);
        DWORD got = 0;
        if (!ReadFile(s->file, out.ptr(), (DWORD)want, &got, NULL) || got == 0)
            s->eof = true;
        out.resize(got);
        return out;
    }
    s->fill(want);
    const size_t n = std::min(want, s->buffer.size() - s->at);
    ZQ_ByteArray out((const unsigned char *)s->buffer.data() + s->at, n);
    s->at += n;
    return out;
}

// Adds neither a line break nor a byte-order mark; the text is encoded with the code page settled
// at opening.
bool ZQ_File_StreamWriteText(intptr_t handle, const std::wstring &text)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    if (!s || !s->writing)
        return false;
    const std::string bytes = ZQ_File_Encode(text, s->codePage);
    return ZQ_File_WriteHandle(s->file, bytes.data(), bytes.size());
}

bool ZQ_File_StreamWriteBytes(intptr_t handle, const ZQ_ByteArray &data)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    return s && s->writing && ZQ_File_WriteHandle(s->file, data.ptr(), data.size());
}

// A double holds whole numbers exactly up to 2^53, so positions beyond 4 GB work even where
// intptr_t has 32 bits. -1 means an unknown handle or a failed query.
double ZQ_File_StreamTell(intptr_t handle)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    return s ? (double)s->position() : -1.0;
}

bool ZQ_File_StreamSeek(intptr_t handle, double position)
{
    const std::shared_ptr<ZQ_FileStream> s = ZQ_File_FindStream(handle);
    if (!s || position < 0)
        return false;
    LARGE_INTEGER to;
    to.QuadPart = (long long)position;
    if (!SetFilePointerEx(s->file, to, NULL, FILE_BEGIN))
        return false;
    // The bytes read ahead belong to the old position and would otherwise be returned as if they
    // came from the new one. Clearing `eof` lets reading resume after the end had been reached.
    s->buffer.clear();
    s->at = 0;
    s->eof = false;
    return true;
}

bool ZQ_File_StreamClose(intptr_t handle)
{
    std::shared_ptr<ZQ_FileStream> s;
    {
        ZQ_FileStreams &t = ZQ_File_StreamTable();
        std::lock_guard<std::mutex> guard(t.lock);
        const auto it = t.open.find(handle);
        if (it == t.open.end())
            return false;
        // Taking a reference before erasing keeps the stream alive past the lock, so the slow
        // flush does not hold up other streams. The file handle is closed by the destructor once
        // the last user lets go.
        s = it->second;
        t.open.erase(it);
    }
    if (s->writing)
        FlushFileBuffers(s->file);
    return true;
}

// --- copy, move, delete, attributes and times ---

bool ZQ_File_Copy(const std::wstring &from, const std::wstring &to, bool overwrite = true)
{
    // The system's flag means "fail if it exists", the reverse of `overwrite`.
    return CopyFileW(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != 0;
}

bool ZQ_File_Move(const std::wstring &from, const std::wstring &to, bool overwrite = false)
{
    // MOVEFILE_COPY_ALLOWED lets a file move to another volume, where it is copied and the source
    // is then deleted. Without `overwrite` an existing target makes the move fail.
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_COPY_ALLOWED | (overwrite ? MOVEFILE_REPLACE_EXISTING : 0))
        != 0;
}

bool ZQ_File_Delete(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Windows will not delete a read-only file, so the flag is removed first.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileW(path.c_str()) != 0;
}

bool ZQ_File_Rename(const std::wstring &path, const std::wstring &newName)
{
    // Only a bare name is accepted. A separator or colon would turn the rename into a move to
    // another folder or drive.
    if (newName.empty() || newName.find_first_of(L"\\/:") != std::wstring::npos || newName == L"."
        || newName == L"..")
        return false;
    const size_t slash = path.find_last_of(L"\\/");
    // The separator stays with the folder part: "C:\d\a.txt" and "b.txt" give "C:\d\b.txt". A path
    // without one is renamed in the current directory. An existing target is not replaced.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    return MoveFileW(path.c_str(), (folder + newName).c_str()) != 0;
}

intptr_t ZQ_File_GetAttributes(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Keeping the low 16 bits makes every successful result zero or positive, so -1 is a clear
    // sign of failure.
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : (intptr_t)(attributes & 0xFFFF);
}

bool ZQ_File_SetAttributes(const std::wstring &path, intptr_t attributes)
{
    const DWORD allowed = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
        | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD value = (DWORD)attributes & allowed;
    // Bits outside the four settable ones are ignored. When none is left, FILE_ATTRIBUTE_NORMAL is
    // passed, which is how Windows clears the others.
    return SetFileAttributesW(path.c_str(), value ? value : FILE_ATTRIBUTE_NORMAL) != 0;
}

std::wstring ZQ_File_GetModifiedTime(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return ZQ_File_Attributes(path, &data) ? ZQ_File_TimeText(data.ftLastWriteTime) : std::wstring();
}

std::wstring ZQ_File_GetCreatedTime(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return ZQ_File_Attributes(path, &data) ? ZQ_File_TimeText(data.ftCreationTime) : std::wstring();
}

bool ZQ_File_SetModifiedTime(const std::wstring &path, const std::wstring &time)
{
    SYSTEMTIME local = {};
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Three fields are enough, so "2024-03-05" is accepted and means midnight; fields that are not
    // given stay 0.
    if (swscanf(time.c_str(), L"%u-%u-%u %u:%u:%u", &year, &month, &day, &hour, &minute, &second) < 3)
        return false;
    local.wYear = (WORD)year;
    local.wMonth = (WORD)month;
    local.wDay = (WORD)day;
    local.wHour = (WORD)hour;
    local.wMinute = (WORD)minute;
    local.wSecond = (WORD)second;
    FILETIME localTime;
    FILETIME utc;
    if (!SystemTimeToFileTime(&local, &localTime) || !LocalFileTimeToFileTime(&localTime, &utc))
        return false;
    // FILE_FLAG_BACKUP_SEMANTICS is required to open a folder, so this works on folders as well as
    // files.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = SetFileTime(file, NULL, NULL, &utc) != 0;
    CloseHandle(file);
    return ok;
}

double ZQ_File_GetSize(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!ZQ_File_Attributes(path, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1.0;
    // The size comes in two 32-bit halves: high 1 and low 5 give 4294967296 + 5 = 4294967301. The
    // widening cast must come before the shift, or the high half would be lost.
    return (double)(((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow);
}

// --- folders ---

bool ZQ_File_DirExists(const std::wstring &path)
{
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates missing parents first, by recursion. A folder that already exists is a success. If a
// deeper step fails, the parents created so far remain.
bool ZQ_File_CreateDir(const std::wstring &path)
{
    if (path.empty())
        return false;
    if (ZQ_File_DirExists(path))
        return true;
    std::wstring folder = path;
    // Without this, "C:\a\b\" would yield "C:\a\b" as its own parent instead of "C:\a".
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    const size_t slash = folder.find_last_of(L"\\/");
    // The recursion stops below a root: for "C:\a" the character before the separator is a colon,
    // and for "\a" the separator is at 0.
    if (slash != std::wstring::npos && slash > 0 && folder[slash - 1] != L':') {
        const std::wstring parent = folder.substr(0, slash);
        if (!ZQ_File_DirExists(parent) && !ZQ_File_CreateDir(parent))
            return false;
    }
    return CreateDirectoryW(folder.c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool ZQ_File_RemoveDir(const std::wstring &path, bool withContents = false)
{
    if (!ZQ_File_DirExists(path))
        return false;
    // Without `withContents` only an empty folder is removed, as the system call refuses any
    // other.
    return withContents ? ZQ_File_RemoveTree(path) : RemoveDirectoryW(path.c_str()) != 0;
}

std::vector<ZQ_Any> ZQ_File_ListFiles(const std::wstring &folder, const std::wstring &filter = L"*",
                                      bool recursive = false)
{
    std::vector<ZQ_Any> out;
    ZQ_File_Walk(folder, ZQ_File_Patterns(filter), true, recursive, &out);
    return out;
}

std::vector<ZQ_Any> ZQ_File_ListDirs(const std::wstring &folder, bool recursive = false)
{
    std::vector<ZQ_Any> out;
    // The pattern list is empty because the walk does not filter folders.
    ZQ_File_Walk(folder, std::vector<std::wstring>(), false, recursive, &out);
    return out;
}

// Merges into an existing target: files of the same name are overwritten and others stay. Links to
// folders are skipped without counting as a failure. One failed entry does not stop the rest, but
// makes the result false.
bool ZQ_File_CopyDir(const std::wstring &from, const std::wstring &to)
{
    if (!ZQ_File_DirExists(from) || !ZQ_File_CreateDir(to))
        return false;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(ZQ_File_Join(from, L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                ok = ZQ_File_CopyDir(ZQ_File_Join(from, name), ZQ_File_Join(to, name)) && ok;
        } else {
            ok = CopyFileW(ZQ_File_Join(from, name).c_str(), ZQ_File_Join(to, name).c_str(), FALSE) && ok;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return ok;
}

// --- paths ---

std::wstring ZQ_File_PathFileName(const std::wstring &path)
{
    // The colon counts as a separator, so "C:a.txt" gives "a.txt". A path ending in a separator
    // gives an empty name.
    const size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ZQ_File_PathExtension(const std::wstring &path)
{
    const std::wstring name = ZQ_File_PathFileName(path);
    const size_t dot = name.find_last_of(L'.');
    // The dot is part of the result: "a.tar.gz" gives ".gz". A name whose only dot comes first,
    // such as ".profile", has no extension.
    return dot == std::wstring::npos || dot == 0 ? std::wstring() : name.substr(dot);
}

std::wstring ZQ_File_PathDirectory(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    // "C:\a.txt" gives "C:\" and not "C:", which would mean the current directory on that drive.
    // "C:\d\a.txt" gives "C:\d".
    if (slash == 2 && path.size() > 1 && path[1] == L':')
        return path.substr(0, 3); // the root of a drive keeps its separator
    return path.substr(0, slash);
}

std::wstring ZQ_File_PathCombine(const std::wstring &folder, const std::wstring &name)
{
    // A name with a drive or a leading separator is returned unchanged and the folder is ignored,
    // so the result can lie outside `folder`.
    const bool absolute = (name.size() > 1 && name[1] == L':') || (!name.empty() && (name[0] == L'\\' || name[0] == L'/'));
    if (absolute)
        return name;
    std::wstring rest = name;
    while (!rest.empty() && (rest[0] == L'\\' || rest[0] == L'/'))
        rest.erase(rest.begin());
    return ZQ_File_Join(folder, rest);
}

std::wstring ZQ_File_PathAbsolute(const std::wstring &path)
{
    if (path.empty())
        return std::wstring();
    // Asked with no buffer, the call returns the length including the terminator; the second call
    // returns it without. For "C:\a" these are 5 and 4, so the resize below drops the terminator.
    // The path need not exist.
    const DWORD n = GetFullPathNameW(path.c_str(), 0, NULL, NULL);
    if (n == 0)
        return path;
    std::wstring out((size_t)n, L'\0');
    const DWORD used = GetFullPathNameW(path.c_str(), n, &out[0], NULL);
    out.resize(used);
    return out;
}
