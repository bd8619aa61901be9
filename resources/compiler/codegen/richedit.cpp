// ============================================================
// Loading files into edits, RTF, rich edit line highlight and find
// ============================================================
static const LONGLONG ZQ_LOADFILE_MAX_BYTES = 524288000LL; // 500 MiB
static const DWORD ZQ_LOADFILE_CHUNK_BYTES = 4u * 1024u * 1024u;

struct ZQ_FileStreamData
{
    HANDLE file;
    DWORD bytesRead;
    BOOL unicode;
    BYTE *buffer; // not read by the stream callback
    DWORD bufferSize;
};

static DWORD CALLBACK ZQ_FileStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG size,
                                            LONG *count)
{
    ZQ_FileStreamData *data = reinterpret_cast<ZQ_FileStreamData *>(cookie);
    DWORD got = 0;
    if (size <= 0 || !ReadFile(data->file, buffer, (DWORD)size, &got, NULL)) {
        *count = 0;
        return size <= 0 ? 0 : 1;
    }
    data->bytesRead += got;
    *count = (LONG)got;
    return 0;
}

// Whether a prefix of a file reads as UTF-8 with at least one byte of 0x80 and above. A
// sequence cut off where the prefix ends passes when the file goes on (truncated true): the
// prefix cuts Chinese text anywhere.
static bool ZQ_PrefixIsUtf8(const unsigned char *bytes, size_t size, bool truncated)
{
    bool high = false;
    size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        high = true;
        size_t follow = 0;
        if ((c & 0xE0) == 0xC0)
            follow = 1;
        else if ((c & 0xF0) == 0xE0)
            follow = 2;
        else if ((c & 0xF8) == 0xF0)
            follow = 3;
        else
            return false;
        if (i + follow >= size + (truncated ? follow : 0))
            return false;
        for (size_t k = 1; k <= follow && i + k < size; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return high;
}

// The code page of automatic detection for a prefix without byte-order mark.
static UINT ZQ_GuessCodePage(const unsigned char *bytes, size_t size, bool truncated)
{
    return ZQ_PrefixIsUtf8(bytes, size, truncated) ? CP_UTF8 : 936;
}

// How many leading bytes of a chunk form whole characters; the rest starts a character that
// the next chunk completes.
static size_t ZQ_CompleteBytes(UINT codePage, const unsigned char *bytes, size_t size)
{
    if (codePage == 1200 || codePage == 1201)
        return size - size % 2;
    if (codePage == CP_UTF8) {
        // Look back over at most three continuation bytes for the lead of the last sequence.
        size_t back = 0;
        while (back < 3 && back < size && (bytes[size - 1 - back] & 0xC0) == 0x80)
            ++back;
        if (back >= size)
            return size;
        const unsigned char lead = bytes[size - 1 - back];
        size_t length = 1;
        if ((lead & 0xE0) == 0xC0)
            length = 2;
        else if ((lead & 0xF0) == 0xE0)
            length = 3;
        else if ((lead & 0xF8) == 0xF0)
            length = 4;
        return back + 1 < length ? size - 1 - back : size;
    }
    CPINFO info = {};
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
        return size;
    size_t i = 0;
    size_t complete = 0;
    while (i < size) {
        i += IsDBCSLeadByteEx(codePage, bytes[i]) ? 2 : 1;
        if (i <= size)
            complete = i;
    }
    return complete;
}

static std::wstring ZQ_DecodeBytes(UINT codePage, const unsigned char *bytes, size_t size)
{
    std::wstring text;
    if (size == 0)
        return text;
    if (codePage == 1200 || codePage == 1201) {
        text.resize(size / 2);
        for (size_t i = 0; i + 1 < size; i += 2) {
            const unsigned hi = codePage == 1201 ? bytes[i] : bytes[i + 1];
            const unsigned lo = codePage == 1201 ? bytes[i + 1] : bytes[i];
            text[i / 2] = (wchar_t)((hi << 8) | lo);
        }
        return text;
    }
    const int length = MultiByteToWideChar(codePage, 0, (const char *)bytes, (int)size, NULL, 0);
    if (length <= 0)
        return text;
    text.resize((size_t)length);
    MultiByteToWideChar(codePage, 0, (const char *)bytes, (int)size, &text[0], length);
    return text;
}

// Reads the rest of the file in chunks of chunkBytes and hands each decoded piece to sink.
// The bytes of a character that a chunk cuts are carried over to the next chunk, so that the
// character is decoded whole. Stops at the end of the file or when a read fails.
static void ZQ_ReadDecodedChunks(HANDLE file, UINT codePage, DWORD chunkBytes,
                                 const std::function<void(const std::wstring &)> &sink)
{
    std::vector<unsigned char> chunk(static_cast<size_t>(chunkBytes) + 8);
    size_t carried = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk.data() + carried, chunkBytes, &got, NULL))
            break;
        const bool atEnd = got == 0;
        const size_t have = carried + got;
        if (have == 0)
            break;
        const size_t whole = atEnd ? have : ZQ_CompleteBytes(codePage, chunk.data(), have);
        const std::wstring text = ZQ_DecodeBytes(codePage, chunk.data(), whole);
        if (!text.empty())
            sink(text);
        carried = have - whole;
        if (carried > 0)
            memmove(chunk.data(), chunk.data() + whole, carried);
        if (atEnd)
            break;
    }
}

// Opens the path for reading and sizes it; INVALID_HANDLE_VALUE for a missing or unreadable
// file and for one above 500 MiB.
static HANDLE ZQ_OpenTextFileForLoad(const std::wstring &path, LONGLONG *size)
{
    HANDLE file = CreateFileW(ZQ_NormalizePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    LARGE_INTEGER length;
    if (!GetFileSizeEx(file, &length) || length.QuadPart > ZQ_LOADFILE_MAX_BYTES) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    *size = length.QuadPart;
    return file;
}

// The whole file decoded at once (super text boxes and edits); false when it cannot be read.
static bool ZQ_ReadDecodedFile(HANDLE file, LONGLONG size, int encoding, std::wstring *result)
{
    result->clear();
    if (size == 0)
        return true;
    std::string bytes((size_t)size, '\0');
    DWORD got = 0;
    if (!ReadFile(file, &bytes[0], (DWORD)size, &got, NULL) || got == 0)
        return false;
    bytes.resize(got);
    const unsigned char *data = (const unsigned char *)bytes.data();
    size_t offset = 0;
    UINT codePage = (UINT)encoding;
    if (encoding == 0) {
        codePage = CP_UTF8;
        if (got >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            offset = 3;
        else if (got >= 2 && data[0] == 0xFF && data[1] == 0xFE)
            codePage = 1200, offset = 2;
        else if (got >= 2 && data[0] == 0xFE && data[1] == 0xFF)
            codePage = 1201, offset = 2;
        else if (got >= 2)
            codePage = ZQ_GuessCodePage(data, std::min<size_t>(got, 4096), got > 4096);
    }
    std::wstring text = ZQ_DecodeBytes(codePage, data + offset, got - offset);
    if (text.empty() && codePage != 1200 && codePage != 1201)
        text = ZQ_DecodeBytes(936, data + offset, got - offset);
    result->swap(text);
    return true;
}

static bool ZQ_LoadFileIntoVirtualTextBox(HWND hwnd, HANDLE file, LONGLONG size, int encoding)
{
    std::wstring text;
    if (!ZQ_ReadDecodedFile(file, size, encoding, &text))
        return false;
    ZQ_VTB_SetText(hwnd, text);
    return true;
}

// An edit control takes as much of the text as its limit allows.
static bool ZQ_LoadFileIntoEdit(HWND hwnd, HANDLE file, LONGLONG size, int encoding)
{
    std::wstring text;
    if (!ZQ_ReadDecodedFile(file, size, encoding, &text))
        return false;
    const size_t limit = (size_t)SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0);
    if (text.size() > limit)
        text.resize(limit);
    SetWindowTextW(hwnd, text.c_str());
    return true;
}

static bool ZQ_IsEditControl(HWND hwnd)
{
    return lstrcmpiW(ZQ_WindowClassName(hwnd).c_str(), L"Edit") == 0;
}

static bool ZQ_LoadFileIntoRichEdit(HWND hwnd, HANDLE file, LONGLONG size, int encoding)
{
    // The control's text limit would cut the file off silently.
    if ((LONGLONG)SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0) < size + 1)
        SendMessageW(hwnd, EM_EXLIMITTEXT, 0, (LPARAM)(size + 1));
    const LRESULT mask = ZQ_BeginBulkEdit(hwnd);
    SetWindowTextW(hwnd, L"");

    UINT codePage = (UINT)encoding;
    if (encoding == 0) {
        codePage = CP_UTF8;
        unsigned char head[4096];
        DWORD got = 0;
        LARGE_INTEGER zero = {};
        if (size >= 2 && ReadFile(file, head, sizeof(head), &got, NULL)) {
            LARGE_INTEGER skip = {};
            if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
                skip.QuadPart = 3;
            else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
                codePage = 1200, skip.QuadPart = 2;
            else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF)
                codePage = 1201, skip.QuadPart = 2;
            else
                codePage = ZQ_GuessCodePage(head, got, (LONGLONG)got < size);
            SetFilePointerEx(file, skip, NULL, FILE_BEGIN);
        } else {
            SetFilePointerEx(file, zero, NULL, FILE_BEGIN);
        }
    }

    bool ok = true;
    if (codePage == 1200) {
        ZQ_FileStreamData data = {file, 0, TRUE, NULL, 0};
        EDITSTREAM stream = {};
        stream.dwCookie = (DWORD_PTR)&data;
        stream.pfnCallback = ZQ_FileStreamCallback;
        SendMessageW(hwnd, EM_STREAMIN, SF_TEXT | SF_UNICODE, (LPARAM)&stream);
        ok = stream.dwError == 0;
    } else {
        bool first = true;
        ZQ_ReadDecodedChunks(file, codePage, ZQ_LOADFILE_CHUNK_BYTES,
                             [&](const std::wstring &text) {
                                 if (!first)
                                     SendMessageW(hwnd, EM_SETSEL, (WPARAM)-1, (LPARAM)-1);
                                 ZQ_StreamInText(hwnd, text, !first);
                                 first = false;
                             });
    }
    ZQ_EndBulkEdit(hwnd, mask);
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    return ok;
}

// Loads a text file into a super text box, a rich edit or an edit. encoding 0 detects it (byte-order
// marks, else UTF-8 when the start reads as UTF-8, else GBK); any other value is the code page.
// False, and the control as it was, for an empty path, a missing or unreadable file, one above
// 500 MiB and a control of another kind.
bool ZQ_LoadFile(HWND hwnd, const std::wstring &path, int encoding = 0)
{
    if (!hwnd || !IsWindow(hwnd) || path.empty())
        return false;
    const bool virtualBox = ZQ_IsVirtualTextBox(hwnd);
    const bool edit = !virtualBox && ZQ_IsEditControl(hwnd);
    if (!virtualBox && !edit && !ZQ_IsRichEdit(hwnd))
        return false;
    LONGLONG size = 0;
    HANDLE file = ZQ_OpenTextFileForLoad(path, &size);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = virtualBox ? ZQ_LoadFileIntoVirtualTextBox(hwnd, file, size, encoding)
        : edit                 ? ZQ_LoadFileIntoEdit(hwnd, file, size, encoding)
                               : ZQ_LoadFileIntoRichEdit(hwnd, file, size, encoding);
    CloseHandle(file);
    return ok;
}

bool ZQ_LoadRTF(HWND hwnd, const std::wstring &path)
{
    if (!hwnd || path.empty())
        return false;
    HANDLE file = CreateFileW(ZQ_NormalizePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const LRESULT mask = ZQ_BeginBulkEdit(hwnd);
    ZQ_FileStreamData data = {file, 0, FALSE, NULL, 0};
    EDITSTREAM stream = {};
    stream.dwCookie = (DWORD_PTR)&data;
    stream.pfnCallback = ZQ_FileStreamCallback;
    SendMessageW(hwnd, EM_STREAMIN, SF_RTF, (LPARAM)&stream);
    CloseHandle(file);
    ZQ_EndBulkEdit(hwnd, mask);
    return stream.dwError == 0;
}

void ZQ_ScrollToBottom(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd)) {
        ZQ_VTB_ScrollToBottom(hwnd);
        return;
    }
    const int end = GetWindowTextLengthW(hwnd);
    SendMessageW(hwnd, EM_SETSEL, (WPARAM)end, (LPARAM)end);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void ZQ_ScrollToTop(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd)) {
        ZQ_VTB_ScrollToTop(hwnd);
        return;
    }
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

// ---------- Line highlight ----------
struct RichEditLineData
{
    int highlightLine = -1; // 1-based; -1 when cleared
    COLORREF highlightColor = RGB(255, 255, 200);
    WNDPROC oldProc = NULL; // nothing fills it
};
static std::map<HWND, RichEditLineData> g_richEditData;

static int ZQ_RE_GetLineCount(HWND hwnd)
{
    return (int)SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0);
}

static int ZQ_RE_LineIndex(HWND hwnd, int line)
{
    return (int)SendMessageW(hwnd, EM_LINEINDEX, (WPARAM)line, 0);
}

static void ZQ_RE_GotoLine(HWND hwnd, int line)
{
    const int count = ZQ_RE_GetLineCount(hwnd);
    if (count <= 0)
        return;
    line = std::max(1, std::min(line, count));
    const int start = ZQ_RE_LineIndex(hwnd, line - 1);
    SendMessageW(hwnd, EM_SETSEL, (WPARAM)start, (LPARAM)start);
    RECT client;
    GetClientRect(hwnd, &client);
    const int perPage = (client.bottom - client.top) / 20;
    const int targetFirst = std::max(0, line - 1 - perPage / 2);
    const int first = (int)SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(hwnd, EM_LINESCROLL, 0, (LPARAM)(targetFirst - first));
}

// The character range of a 1-based line: to the next line's start, or to the end of the text.
static CHARRANGE ZQ_RE_LineRange(HWND hwnd, int line, int count)
{
    CHARRANGE range;
    range.cpMin = ZQ_RE_LineIndex(hwnd, line - 1);
    range.cpMax = line < count ? ZQ_RE_LineIndex(hwnd, line) : GetWindowTextLengthW(hwnd);
    return range;
}

static void ZQ_RE_SetLineBackground(HWND hwnd, int line, COLORREF color, bool automatic)
{
    const int count = ZQ_RE_GetLineCount(hwnd);
    if (line < 1 || line > count)
        return;
    CHARRANGE range = ZQ_RE_LineRange(hwnd, line, count);
    SendMessageW(hwnd, EM_EXSETSEL, 0, (LPARAM)&range);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BACKCOLOR;
    format.dwEffects = automatic ? CFE_AUTOBACKCOLOR : 0;
    format.crBackColor = color;
    SendMessageW(hwnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    SendMessageW(hwnd, EM_SETSEL, (WPARAM)range.cpMin, (LPARAM)range.cpMin);
}

static void ZQ_RE_HighlightLine(HWND hwnd, int line, COLORREF color = RGB(255, 255, 200))
{
    RichEditLineData &data = g_richEditData[hwnd];
    data.highlightLine = line;
    data.highlightColor = color;
    ZQ_RE_SetLineBackground(hwnd, line, color, false);
    InvalidateRect(hwnd, NULL, TRUE);
}

static void ZQ_RE_ClearHighlight(HWND hwnd)
{
    const auto found = g_richEditData.find(hwnd);
    if (found == g_richEditData.end() || found->second.highlightLine < 0)
        return;
    ZQ_RE_SetLineBackground(hwnd, found->second.highlightLine, 0, true);
    found->second.highlightLine = -1;
    InvalidateRect(hwnd, NULL, TRUE);
}

// ---------- Find ----------
static LONG ZQ_RE_FindIn(HWND hwnd, const std::wstring &text, bool caseSensitive, LONG from,
                         LONG to, CHARRANGE *found)
{
    FINDTEXTEXW find = {};
    find.chrg.cpMin = from;
    find.chrg.cpMax = to;
    find.lpstrText = text.c_str();
    const WPARAM flags = FR_DOWN | (caseSensitive ? FR_MATCHCASE : 0);
    const LONG at = (LONG)SendMessageW(hwnd, EM_FINDTEXTEXW, flags, (LPARAM)&find);
    if (at >= 0 && found)
        *found = find.chrgText;
    return at;
}

static int ZQ_RE_Find(HWND hwnd, const std::wstring &text, bool caseSensitive = false)
{
    if (text.empty())
        return 0;
    int count = 0;
    CHARRANGE first = {-1, -1};
    LONG from = 0;
    for (;;) {
        CHARRANGE match;
        if (ZQ_RE_FindIn(hwnd, text, caseSensitive, from, -1, &match) < 0)
            break;
        if (count == 0)
            first = match;
        ++count;
        // An empty match cannot happen for a non-empty text; advance at least one character.
        from = std::max(match.cpMax, match.cpMin + 1);
    }
    if (count > 0) {
        SendMessageW(hwnd, EM_EXSETSEL, 0, (LPARAM)&first);
        SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    }
    return count;
}

static bool ZQ_RE_FindNext(HWND hwnd, const std::wstring &text, bool caseSensitive = false)
{
    if (text.empty())
        return false;
    CHARRANGE selection = {0, 0};
    SendMessageW(hwnd, EM_EXGETSEL, 0, (LPARAM)&selection);
    CHARRANGE match;
    if (ZQ_RE_FindIn(hwnd, text, caseSensitive, selection.cpMax, -1, &match) < 0
        && ZQ_RE_FindIn(hwnd, text, caseSensitive, 0, selection.cpMin, &match) < 0)
        return false;
    SendMessageW(hwnd, EM_EXSETSEL, 0, (LPARAM)&match);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    return true;
}
