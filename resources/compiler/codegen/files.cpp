// ============================================================
// Text files
// ============================================================
// Encodings are Windows code pages: 65001 UTF-8 (the default), 936 GBK, 0 the ANSI code page,
// 1200 UTF-16 little-endian, 1201 UTF-16 big-endian, -1 detect (read) or UTF-8 (write).

bool ZQ_FileExists(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(ZQ_NormalizePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the path ends with ext, ASCII letters compared without case.
static bool ZqPathEndsWithCi(const std::wstring &p, const wchar_t *ext)
{
    const size_t n = wcslen(ext);
    if (p.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        wchar_t a = p[p.size() - n + i];
        wchar_t b = ext[i];
        if (a >= L'A' && a <= L'Z')
            a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z')
            b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b)
            return false;
    }
    return true;
}

static std::wstring ZQ_Base64OfBytes(const unsigned char *bytes, size_t size)
{
    static const wchar_t digits[]
        = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::wstring out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const unsigned int a = bytes[i];
        const unsigned int b = i + 1 < size ? bytes[i + 1] : 0;
        const unsigned int c = i + 2 < size ? bytes[i + 2] : 0;
        const unsigned int triple = (a << 16) | (b << 8) | c;
        out += digits[(triple >> 18) & 63];
        out += digits[(triple >> 12) & 63];
        out += i + 1 < size ? digits[(triple >> 6) & 63] : L'=';
        out += i + 2 < size ? digits[triple & 63] : L'=';
    }
    return out;
}

// The plain text of a .docx document, read by Windows PowerShell; empty when it fails. The
// script reaches PowerShell encoded (-EncodedCommand) and the path only through the variable
// ZQ_DOCX_PATH of the child's environment, so no character of the path is ever interpreted by a
// shell. PowerShell gets 30 seconds.
static std::wstring ZQ_ReadDocxPlainText(const std::wstring &normPath)
{
    static const wchar_t script[]
        = L"$ErrorActionPreference = 'Stop'\n"
          L"Add-Type -AssemblyName System.IO.Compression.FileSystem\n"
          L"$zip = [System.IO.Compression.ZipFile]::OpenRead($env:ZQ_DOCX_PATH)\n"
          L"try {\n"
          L"  $entry = $zip.GetEntry('word/document.xml')\n"
          L"  if ($entry -eq $null) { exit 2 }\n"
          L"  $reader = New-Object System.IO.StreamReader($entry.Open())\n"
          L"  $xml = $reader.ReadToEnd()\n"
          L"  $reader.Close()\n"
          L"} finally { $zip.Dispose() }\n"
          L"$xml = [regex]::Replace($xml, '<w:tab[^>]*/>', \"`t\")\n"
          L"$xml = $xml.Replace('</w:p>', [Environment]::NewLine)\n"
          L"$xml = [regex]::Replace($xml, '<[^>]+>', '')\n"
          L"$xml = $xml.Replace('&lt;', '<').Replace('&gt;', '>').Replace('&quot;', '\"')"
          L".Replace('&apos;', \"'\").Replace('&amp;', '&')\n"
          L"$bytes = (New-Object System.Text.UTF8Encoding $true).GetPreamble()"
          L" + [System.Text.Encoding]::UTF8.GetBytes($xml)\n"
          L"$out = [Console]::OpenStandardOutput()\n"
          L"$out.Write($bytes, 0, $bytes.Length)\n"
          L"$out.Flush()\n";
    const std::wstring scriptText = script;
    const std::wstring command
        = L"powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass -EncodedCommand "
        + ZQ_Base64OfBytes(reinterpret_cast<const unsigned char *>(scriptText.data()),
                           scriptText.size() * sizeof(wchar_t));

    // The child's environment: ours, without any ZQ_DOCX_PATH, plus the path.
    std::wstring environment;
    if (wchar_t *block = GetEnvironmentStringsW()) {
        for (const wchar_t *entry = block; *entry; entry += wcslen(entry) + 1) {
            if (_wcsnicmp(entry, L"ZQ_DOCX_PATH=", 13) != 0) {
                environment += entry;
                environment += L'\0';
            }
        }
        FreeEnvironmentStringsW(block);
    }
    environment += L"ZQ_DOCX_PATH=" + normPath;
    environment += L'\0';
    environment += L'\0';

    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), NULL, TRUE};
    HANDLE readEnd = NULL;
    HANDLE writeEnd = NULL;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return std::wstring();
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, NULL);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = writeEnd;
    startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    std::vector<wchar_t> commandLine(command.begin(), command.end());
    commandLine.push_back(L'\0');
    const BOOL started = CreateProcessW(NULL, commandLine.data(), NULL, NULL, TRUE,
                                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                                        &environment[0], NULL, &startup, &process);
    CloseHandle(writeEnd);
    if (nul != INVALID_HANDLE_VALUE)
        CloseHandle(nul);
    if (!started) {
        CloseHandle(readEnd);
        return std::wstring();
    }

    std::string output;
    bool timedOut = false;
    const ULONGLONG deadline = GetTickCount64() + 30000;
    char buffer[8192];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd, NULL, 0, NULL, &available, NULL))
            break; // the child closed its end: everything has been read
        if (available > 0) {
            DWORD got = 0;
            if (!ReadFile(readEnd, buffer, sizeof buffer, &got, NULL) || got == 0)
                break;
            if (output.size() + got > 524288000)
                break;
            output.append(buffer, got);
            continue;
        }
        if (GetTickCount64() > deadline) {
            timedOut = true;
            break;
        }
        Sleep(5);
    }
    CloseHandle(readEnd);
    DWORD exitCode = 1;
    if (timedOut || WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        timedOut = true;
    }
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (timedOut || exitCode != 0 || output.empty())
        return std::wstring();
    if (output.size() >= 3 && static_cast<unsigned char>(output[0]) == 0xEF
        && static_cast<unsigned char>(output[1]) == 0xBB
        && static_cast<unsigned char>(output[2]) == 0xBF)
        output.erase(0, 3);
    return Utf8ToWide(output);
}

// Whether the first bytes (at most 4096) are UTF-8 with at least one non-ASCII character: 1
// yes, 0 ASCII only, -1 not UTF-8. A character that the window's end cuts counts as valid.
static int ZQ_LooksLikeUtf8(const unsigned char *bytes, size_t size)
{
    const size_t window = size < 4096 ? size : 4096;
    bool high = false;
    for (size_t i = 0; i < window;) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        high = true;
        size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0)
            return -1;
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= window) {
                if (i + k >= size)
                    return -1; // the file itself ends inside the character
                return 1;
            }
            if ((bytes[i + k] & 0xC0) != 0x80)
                return -1;
        }
        i += length;
    }
    return high ? 1 : 0;
}

// The text of bytes in a code page (1200 and 1201 as UTF-16); empty when nothing converts.
static std::wstring ZQ_DecodeBytes(const unsigned char *bytes, size_t size, int codePage)
{
    if (size == 0)
        return std::wstring();
    if (codePage == 1200 || codePage == 1201) {
        std::wstring text(size / 2, L'\0');
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned int lo = bytes[2 * i + (codePage == 1200 ? 0 : 1)];
            const unsigned int hi = bytes[2 * i + (codePage == 1200 ? 1 : 0)];
            text[i] = static_cast<wchar_t>(lo | (hi << 8));
        }
        return text;
    }
    const UINT cp = codePage == 0 ? CP_ACP : static_cast<UINT>(codePage);
    const int length = MultiByteToWideChar(cp, 0, reinterpret_cast<const char *>(bytes),
                                           static_cast<int>(size), NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(cp, 0, reinterpret_cast<const char *>(bytes), static_cast<int>(size),
                        &text[0], length);
    return text;
}

// The code page to read bytes with, and the length of a byte-order mark to skip.
static int ZQ_ChooseReadEncoding(const unsigned char *bytes, size_t size, int encoding,
                                 bool autoDetect, size_t &skip)
{
    skip = 0;
    const bool utf8Mark = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const bool leMark = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool beMark = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (autoDetect && (encoding == 65001 || encoding == -1)) {
        if (utf8Mark) {
            skip = 3;
            return 65001;
        }
        if (leMark) {
            skip = 2;
            return 1200;
        }
        if (beMark) {
            skip = 2;
            return 1201;
        }
        return ZQ_LooksLikeUtf8(bytes, size) < 0 ? 936 : 65001;
    }
    if (encoding == -1)
        encoding = 65001;
    // The mark of the encoding asked for is no part of the text.
    if (encoding == 65001 && utf8Mark)
        skip = 3;
    else if ((encoding == 1200 && leMark) || (encoding == 1201 && beMark))
        skip = 2;
    return encoding;
}

// Line feeds and carriage returns on their own become CR LF pairs; pairs stay.
static std::wstring ZQ_NormalizeLineEnds(const std::wstring &text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            out += L"\r\n";
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else if (c == L'\n') {
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The whole file as text; see the encodings above. Without preserveFormat every line break is
// removed; otherwise lone line feeds or carriage returns become CR LF. Empty on any failure, for
// an empty file and for one over 500 MiB.
std::wstring ZQ_ReadFile(const std::wstring &path, int encoding = 65001, bool preserveFormat = true,
                         bool autoDetect = true)
{
    const std::wstring file = ZQ_NormalizePath(path);
    if (ZqPathEndsWithCi(file, L".docx")) {
        const std::wstring text = ZQ_ReadDocxPlainText(file);
        if (!text.empty())
            return text;
        return L"\u3010\u63D0\u793A\u3011 docx \u89E3\u6790\u5931\u8D25\uFF08\u9700\u7CFB\u7EDF"
               L"\u53EF\u7528 PowerShell \u4E0E .NET\uFF09\u3002\u53EF\u5C06\u6587\u6863\u53E6"
               L"\u5B58\u4E3A\u300C\u7EAF\u6587\u672C\u300D\u6216 .txt \u540E\u518D \u8BFB\u6587"
               L"\u4EF6()\u3002";
    }
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return std::wstring();
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(handle, &fileSize) || fileSize.QuadPart <= 0
        || fileSize.QuadPart > 524288000) {
        CloseHandle(handle);
        return std::wstring();
    }
    const size_t size = static_cast<size_t>(fileSize.QuadPart);
    HANDLE mapping = NULL;
    const unsigned char *view = NULL;
    if (size > 1048576) {
        mapping = CreateFileMappingW(handle, NULL, PAGE_READONLY, 0, 0, NULL);
        if (mapping)
            view = static_cast<const unsigned char *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    }
    std::vector<unsigned char> buffer;
    const unsigned char *bytes = view;
    size_t length = size;
    if (!view) {
        buffer.resize(size);
        DWORD got = 0;
        length = 0;
        while (length < size
               && ReadFile(handle, buffer.data() + length, static_cast<DWORD>(size - length), &got,
                           NULL)
               && got > 0)
            length += got;
        bytes = buffer.data();
    }
    size_t skip = 0;
    const int codePage = ZQ_ChooseReadEncoding(bytes, length, encoding, autoDetect, skip);
    std::wstring text = ZQ_DecodeBytes(bytes + skip, length - skip, codePage);
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(handle);

    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    if (!preserveFormat) {
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
                   text.end());
        return text;
    }
    if (text.size() > 1048576)
        return text;
    const size_t probe = text.size() < 4096 ? text.size() : 4096;
    for (size_t i = 0; i < probe; ++i) {
        const bool loneFeed = text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r');
        const bool loneReturn = text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n');
        if (loneFeed || loneReturn)
            return ZQ_NormalizeLineEnds(text);
    }
    return text;
}

// The bytes of a text in a code page, without mark or terminating zero; false when the code page
// cannot write it.
static bool ZQ_EncodeText(const std::wstring &content, int encoding, std::string &bytes)
{
    bytes.clear();
    if (content.empty())
        return true;
    if (encoding == 1200 || encoding == 1201) {
        bytes.resize(content.size() * 2);
        for (size_t i = 0; i < content.size(); ++i) {
            const unsigned int c = content[i];
            bytes[2 * i + (encoding == 1200 ? 0 : 1)] = static_cast<char>(c & 0xFF);
            bytes[2 * i + (encoding == 1200 ? 1 : 0)] = static_cast<char>(c >> 8);
        }
        return true;
    }
    const UINT cp = encoding == 0 ? CP_ACP : encoding == -1 ? CP_UTF8 : static_cast<UINT>(encoding);
    // A character the code page lacks would become "?" (or a look-alike): the write fails
    // instead. UTF-8 and UTF-7 hold every character and take neither the flag nor the question.
    const bool unicode = cp == CP_UTF8 || cp == CP_UTF7;
    const DWORD flags = unicode ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(cp, flags, content.data(),
                                           static_cast<int>(content.size()), NULL, 0, NULL,
                                           unicode ? NULL : &usedDefault);
    if (length <= 0 || usedDefault)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return WideCharToMultiByte(cp, flags, content.data(), static_cast<int>(content.size()),
                               &bytes[0], length, NULL, NULL)
        == length;
}

// Every byte, in chunks a single write can take; false when a write fails or stalls.
static bool ZqWriteAll(HANDLE handle, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        const size_t left = size - done;
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(handle, bytes + done, chunk, &written, NULL) || written == 0)
            return false;
        done += written;
    }
    return true;
}

static bool ZQ_WriteAll(HANDLE handle, const std::string &bytes)
{
    return ZqWriteAll(handle, bytes.data(), bytes.size());
}

// Writes the text in the code page. Mode 1 appends; any other mode replaces the file through a
// temporary file beside it, so that a failure leaves the old content. True only when every byte
// was written; a text the code page cannot hold writes nothing.
bool ZQ_WriteFile(const std::wstring &path, const std::wstring &content, int encoding = 65001,
                  int mode = 0)
{
    std::string bytes;
    if (!ZQ_EncodeText(content, encoding, bytes))
        return false;
    const std::wstring file = ZQ_NormalizePath(path);
    if (file.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;

    if (mode == 1) {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        const bool created = !exists;
        LARGE_INTEGER end = {};
        LARGE_INTEGER zero = {};
        bool ok = SetFilePointerEx(handle, zero, &end, FILE_END) != FALSE;
        if (ok && !ZQ_WriteAll(handle, bytes)) {
            // Back to the old end: a cut append would leave a broken last line.
            SetFilePointerEx(handle, end, NULL, FILE_BEGIN);
            SetEndOfFile(handle);
            ok = false;
        }
        CloseHandle(handle);
        if (!ok && created)
            DeleteFileW(file.c_str());
        return ok;
    }

    static std::atomic<unsigned int> counter(0);
    std::wstring temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[48];
        swprintf(suffix, 48, L".%lx.%x.zqtmp", GetCurrentProcessId(), ++counter);
        temp = file + suffix;
        handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, NULL);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool ok = ZQ_WriteAll(handle, bytes) && FlushFileBuffers(handle);
    CloseHandle(handle);
    if (ok) {
        // ReplaceFileW keeps the old file's attributes; a new file is moved into place.
        ok = exists ? ReplaceFileW(file.c_str(), temp.c_str(), NULL,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, NULL, NULL)
                          != FALSE
                    : MoveFileExW(temp.c_str(), file.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                          != FALSE;
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        return false;
    }
    // Where the replacement does not carry them over (wine), hidden and system come back.
    const DWORD now = GetFileAttributesW(file.c_str());
    const DWORD kept
        = exists ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) : 0;
    if (now != INVALID_FILE_ATTRIBUTES && (now | kept) != now)
        SetFileAttributesW(file.c_str(), now | kept);
    return true;
}

bool ZQ_AppendFile(const std::wstring &path, const std::wstring &content, int encoding = 65001)
{
    return ZQ_WriteFile(path, content, encoding, 1);
}

// The lines of the file (split at CR, LF or CR LF); empty lines dropped with skipEmpty, at most
// maxLines lines when it is above 0.
std::vector<ZQ_Any> ZQ_ReadFileLines(const std::wstring &path, int encoding = 65001,
                                     bool skipEmpty = false, int maxLines = 0)
{
    const std::wstring text = ZQ_ReadFile(path, encoding, true, true);
    std::vector<ZQ_Any> lines;
    const auto full = [&] { return maxLines > 0 && lines.size() >= static_cast<size_t>(maxLines); };
    size_t start = 0;
    for (size_t i = 0; i < text.size() && !full(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n')
            continue;
        const std::wstring line = text.substr(start, i - start);
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
        if (!(skipEmpty && line.empty()))
            lines.push_back(ZQ_Any(line));
    }
    if (start < text.size() && !full())
        lines.push_back(ZQ_Any(text.substr(start)));
    return lines;
}

// Each element's text followed by lineEnd, the last one too.
bool ZQ_WriteFileLines(const std::wstring &path, const std::vector<ZQ_Any> &lines,
                       int encoding = 65001, const std::wstring &lineEnd = L"\r\n")
{
    std::wstring content;
    for (const ZQ_Any &line : lines)
        content += ZQ_ToStr(line) + lineEnd;
    return ZQ_WriteFile(path, content, encoding, 0);
}

// "1023 B", "1.50 KB", "1 MB" with 0 decimals; units up to TB.
std::wstring ZQ_FormatFileSize(long long bytes, int decimals = 2)
{
    static const wchar_t *const units[] = {L"B", L"KB", L"MB", L"GB", L"TB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    wchar_t buffer[400];
    if (unit == 0)
        swprintf(buffer, 400, L"%lld %ls", bytes, units[0]);
    else
        swprintf(buffer, 400, L"%.*f %ls", decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals),
                 value, units[unit]);
    return buffer;
}
