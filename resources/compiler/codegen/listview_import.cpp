// ============================================================
// List views: importing delimited text and CSV
// ============================================================
// Files are read in 1 MiB blocks and cut into rows on their raw bytes; each row is decoded once
// and then split into fields. A UTF-16 file (known by its byte-order mark) is turned into UTF-8
// block by block before rows are cut, so it imports like the UTF-8 file.

// "UTF-8" when the bytes are strict UTF-8 (a sequence cut off by the end of the sample passes).
bool ZQ_ListView_IsStrictUtf8(const unsigned char *bytes, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        size_t follow = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            if (lead < 0xC2)
                return false;
            follow = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            if (lead > 0xF4)
                return false;
            follow = 3;
        } else {
            return false;
        }
        for (size_t k = 1; k <= follow; ++k) {
            if (i + k >= size)
                return true;
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

std::wstring ZQ_ListView_NormaliseEncoding(const std::wstring &name)
{
    const size_t first = name.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    const size_t last = name.find_last_not_of(L" \t\r\n");
    std::wstring normal = name.substr(first, last - first + 1);
    for (wchar_t &c : normal)
        c = (wchar_t)towupper(c);
    return normal;
}

UINT ZQ_ListView_EncodingCodePage(const std::wstring &name)
{
    const std::wstring normal = ZQ_ListView_NormaliseEncoding(name);
    return normal == L"GBK" || normal == L"GB2312" || normal == L"ANSI" || normal == L"936"
        ? 936
        : CP_UTF8;
}

// 1 for a UTF-16 little-endian byte-order mark at the file's start, 2 for big-endian, else 0.
int ZQ_ListView_Utf16Mark(const unsigned char *bytes, size_t size)
{
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return 1;
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return 2;
    return 0;
}

// The encoding an import reads the open file with: the requested one, or for an empty name,
// "AUTO" or "自动" what the first 64 KiB show ("UTF-8" or "GBK"). The file is rewound.
std::wstring ZQ_ListView_DetectEncoding(HANDLE file, const std::wstring &requested)
{
    const std::wstring normal = ZQ_ListView_NormaliseEncoding(requested);
    if (!normal.empty() && normal != L"AUTO" && normal != L"\u81EA\u52A8")
        return requested;
    std::vector<unsigned char> sample(65536);
    DWORD got = 0;
    if (!ReadFile(file, sample.data(), (DWORD)sample.size(), &got, NULL))
        got = 0;
    SetFilePointer(file, 0, NULL, FILE_BEGIN);
    if (got >= 3 && sample[0] == 0xEF && sample[1] == 0xBB && sample[2] == 0xBF)
        return L"UTF-8";
    if (ZQ_ListView_Utf16Mark(sample.data(), got))
        return L"UTF-8";
    return ZQ_ListView_IsStrictUtf8(sample.data(), got) ? L"UTF-8" : L"GBK";
}

// Text in a code page; empty when it cannot be converted.
std::string ZQ_ListView_EncodeText(UINT codePage, const std::wstring &text)
{
    return ZQ_WideToMultiByte(codePage, text);
}

// An open import file with its code page; UTF-16 files are read as UTF-8.
struct ZQ_ListViewImportFile
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    UINT codePage = CP_UTF8;
    int utf16 = 0;

    ZQ_ListViewImportFile(const std::wstring &path, const std::wstring &encoding)
    {
        if (path.empty())
            return;
        std::wstring native = path;
        std::replace(native.begin(), native.end(), L'/', L'\\');
        handle = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        if (handle == INVALID_HANDLE_VALUE)
            return;
        unsigned char mark[2] = {};
        DWORD got = 0;
        if (ReadFile(handle, mark, 2, &got, NULL))
            utf16 = ZQ_ListView_Utf16Mark(mark, got);
        SetFilePointer(handle, utf16 ? 2 : 0, NULL, FILE_BEGIN);
        codePage = utf16 ? CP_UTF8 : ZQ_ListView_EncodingCodePage(ZQ_ListView_DetectEncoding(handle, encoding));
        if (utf16)
            SetFilePointer(handle, 2, NULL, FILE_BEGIN);
    }
    ~ZQ_ListViewImportFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    ZQ_ListViewImportFile(const ZQ_ListViewImportFile &) = delete;
    ZQ_ListViewImportFile &operator=(const ZQ_ListViewImportFile &) = delete;
    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Appends UTF-16 bytes as UTF-8 to `out`; an odd trailing byte and a high surrogate whose
    // partner is in the next block stay in `raw` unless the file has ended.
    void convertUtf16(std::string &raw, std::string &out, bool end) const
    {
        size_t units = raw.size() / 2;
        std::wstring wide(units, L'\0');
        for (size_t i = 0; i < units; ++i) {
            const unsigned char a = (unsigned char)raw[2 * i];
            const unsigned char b = (unsigned char)raw[2 * i + 1];
            wide[i] = utf16 == 1 ? (wchar_t)(a | (b << 8)) : (wchar_t)((a << 8) | b);
        }
        if (!end && units > 0 && wide[units - 1] >= 0xD800 && wide[units - 1] <= 0xDBFF) {
            --units;
            wide.resize(units);
        }
        out += ZQ_ListView_EncodeText(CP_UTF8, wide);
        raw.erase(0, end ? raw.size() : units * 2);
    }

    // Hands every row (up to the row delimiter) to handler(data, size); a handler answering
    // false ends the reading (the row limit is reached).
    template <typename Handler>
    void readRows(const std::string &rowDelimiter, Handler handler)
    {
        const size_t blockSize = 1 << 20;
        std::vector<char> block(blockSize);
        std::string pending;
        pending.reserve(blockSize);
        std::string raw;
        bool more = true;
        while (more) {
            DWORD got = 0;
            if (!ReadFile(handle, block.data(), (DWORD)blockSize, &got, NULL) || got == 0)
                break;
            if (utf16) {
                raw.append(block.data(), got);
                convertUtf16(raw, pending, false);
            } else {
                pending.append(block.data(), got);
            }
            size_t start = 0;
            for (;;) {
                const size_t at = pending.find(rowDelimiter, start);
                if (at == std::string::npos)
                    break;
                if (!handler(pending.data() + start, at - start)) {
                    more = false;
                    break;
                }
                start = at + rowDelimiter.size();
            }
            pending.erase(0, start);
        }
        if (!more)
            return;
        if (utf16)
            convertUtf16(raw, pending, true);
        if (!pending.empty())
            handler(pending.data(), pending.size());
    }

    std::string encode(const std::wstring &text) const
    {
        return ZQ_ListView_EncodeText(codePage, text);
    }

    // A failed conversion gives the empty text; UTF-8 that is none is tried as GBK.
    std::wstring decode(const char *data, size_t size) const
    {
        if (size == 0)
            return std::wstring();
        UINT page = codePage;
        int length = MultiByteToWideChar(page, page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, data,
                                         (int)size, NULL, 0);
        if (length <= 0 && page == CP_UTF8) {
            page = 936;
            length = MultiByteToWideChar(page, 0, data, (int)size, NULL, 0);
        }
        if (length <= 0)
            return std::wstring();
        std::wstring text((size_t)length, L'\0');
        MultiByteToWideChar(page, 0, data, (int)size, &text[0], length);
        return text;
    }
};

void ZQ_ListView_TrimLineEnd(const char *data, size_t &size)
{
    while (size > 0 && (data[size - 1] == '\r' || data[size - 1] == '\n'))
        --size;
}

void ZQ_ListView_TrimLineEnd(std::wstring &text)
{
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
}

bool ZQ_ListView_SkipUtf8Mark(const char *&data, size_t &size)
{
    if (size >= 3 && (unsigned char)data[0] == 0xEF && (unsigned char)data[1] == 0xBB
        && (unsigned char)data[2] == 0xBF) {
        data += 3;
        size -= 3;
        return true;
    }
    return false;
}

// The other comma a comma delimiter accepts: the full-width one for ",", and back.
std::wstring ZQ_ListView_OtherComma(const std::wstring &delimiter)
{
    if (delimiter == L",")
        return L"\uFF0C";
    if (delimiter == L"\uFF0C")
        return L",";
    return std::wstring();
}

// Appends the row's fields to `cells` until it holds `columns` cells; the earlier of the two
// separators ends each field.
void ZQ_ListView_SplitFields(const std::wstring &row, const std::wstring &delimiter,
                                    size_t columns, std::vector<std::wstring> &cells)
{
    if (delimiter.empty()) {
        std::wstring whole = row;
        ZQ_ListView_TrimLineEnd(whole);
        cells.push_back(whole);
        return;
    }
    const std::wstring other = ZQ_ListView_OtherComma(delimiter);
    size_t start = 0;
    while (cells.size() < columns) {
        size_t at = row.find(delimiter, start);
        size_t length = delimiter.size();
        if (!other.empty()) {
            const size_t otherAt = row.find(other, start);
            if (otherAt < at) {
                at = otherAt;
                length = other.size();
            }
        }
        std::wstring field = row.substr(start, at == std::wstring::npos ? std::wstring::npos
                                                                        : at - start);
        ZQ_ListView_TrimLineEnd(field);
        cells.push_back(std::move(field));
        if (at == std::wstring::npos)
            break;
        start = at + length;
    }
}

// One CSV row: a double quote toggles quoting, two inside quotes are one literal quote; the
// separator (with a comma also the other comma) ends a field outside quotes.
static std::vector<std::wstring> ZQ_ListView_ParseCsvRow(const std::wstring &row, wchar_t separator)
{
    const wchar_t other = separator == L',' ? L'\uFF0C' : separator == L'\uFF0C' ? L',' : separator;
    std::vector<std::wstring> fields;
    std::wstring field;
    bool quoted = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const wchar_t c = row[i];
        if (c == L'"') {
            if (quoted && i + 1 < row.size() && row[i + 1] == L'"') {
                field += L'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (c == separator || c == other)) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

std::string ZQ_ListView_RowDelimiterBytes(const ZQ_ListViewImportFile &file,
                                                 const std::wstring &rowDelimiter)
{
    const std::string bytes = rowDelimiter.empty() ? std::string() : file.encode(rowDelimiter);
    return bytes.empty() ? std::string("\n") : bytes;
}

// Cuts the rows of a delimited file: column 0 numbered from firstNumber, then the fields up to
// the column count, padded. handler(row) answers false to stop.
template <typename Handler>
static int ZQ_ListView_ReadDelimitedRows(ZQ_ListViewImportFile &file, const std::wstring &delimiter,
                                         int maxRows, const std::wstring &rowDelimiter,
                                         size_t columns, size_t firstNumber, Handler handler)
{
    int imported = 0;
    file.readRows(ZQ_ListView_RowDelimiterBytes(file, rowDelimiter),
                  [&](const char *data, size_t size) {
                      ZQ_ListView_TrimLineEnd(data, size);
                      if (imported == 0)
                          ZQ_ListView_SkipUtf8Mark(data, size);
                      if (size == 0)
                          return true;
                      if (maxRows > 0 && imported >= maxRows)
                          return false;
                      std::vector<std::wstring> cells;
                      cells.reserve(columns);
                      cells.push_back(std::to_wstring(firstNumber + (size_t)imported));
                      ZQ_ListView_SplitFields(file.decode(data, size), delimiter, columns, cells);
                      if (cells.size() < 2)
                          return true;
                      cells.resize(std::max(columns, cells.size()));
                      ++imported;
                      handler(cells);
                      return maxRows <= 0 || imported < maxRows;
                  });
    return imported;
}

static int ZQ_ListView_ImportColumnCount(HWND hwnd)
{
    int columns = 0;
    ZQ_InvokeUI([&] { columns = ZQ_ListView_GetColumnCount(hwnd); });
    return columns > 0 ? columns : 3;
}

// Delimited text into ordinary items: on a worker the file is read there and rows reach the
// list in batches of 1000.
int ZQ_ListView_ImportDelimitedFile(HWND hwnd, const std::wstring &path,
                                    const std::wstring &delimiter = L"----", int maxRows = 0,
                                    const std::wstring &encoding = L"UTF-8",
                                    bool clearFirst = false,
                                    const std::wstring &rowDelimiter = std::wstring())
{
    if (!hwnd)
        return 0;
    ZQ_ListViewImportFile file(path, encoding);
    if (!file.isOpen())
        return 0;
    const size_t columns = (size_t)ZQ_ListView_ImportColumnCount(hwnd);
    std::vector<std::vector<std::wstring>> batch;
    bool cleared = !clearFirst;
    // Adds the batch on the user-interface thread, redraw off, no per-row scrolling.
    const auto handOver = [&] {
        ZQ_InvokeUI([&] {
            SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
            if (!cleared) {
                SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0);
                g_listViewTextMap.erase(hwnd);
                cleared = true;
            }
            ++g_lvBulkImportDepth[hwnd];
            for (const std::vector<std::wstring> &row : batch)
                ZQ_ListView_AddRow(hwnd, row);
            --g_lvBulkImportDepth[hwnd];
            SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        });
        batch.clear();
    };
    const bool worker = ZQ_ListView_OnWorkerThread();
    const size_t batchRows = worker ? 1000 : (size_t)-1;
    const int imported = ZQ_ListView_ReadDelimitedRows(
        file, delimiter, maxRows, rowDelimiter, columns, 1, [&](std::vector<std::wstring> &cells) {
            batch.push_back(std::move(cells));
            if (batch.size() >= batchRows)
                handOver();
        });
    if (!batch.empty() || !cleared)
        handOver();
    return imported;
}

// What a virtual load asks the user-interface thread first: the shown list's column count (3
// when it has none) and, unless clearing, the number of rows its virtual copy keeps.
static void ZQ_ListView_VirtualLoadStart(HWND hwnd, bool clearFirst, int &columns, size_t &kept)
{
    ZQ_InvokeUI([&] {
        const HWND shown = ZQ_ListView_ResolveVirtualProxy(hwnd);
        columns = ZQ_ListView_GetColumnCount(shown);
        const auto found = g_listViewVirtualRows.find(shown);
        if (!clearFirst && found != g_listViewVirtualRows.end())
            kept = found->second.size();
    });
    if (columns <= 0)
        columns = 3;
}

// Delimited text into the list's virtual copy, numbered on after the rows it keeps.
int ZQ_ListView_VirtualLoad(HWND hwnd, const std::wstring &path,
                            const std::wstring &delimiter = L"----", int maxRows = 0,
                            const std::wstring &encoding = L"UTF-8", bool clearFirst = false,
                            const std::wstring &rowDelimiter = std::wstring())
{
    if (!hwnd)
        return 0;
    ZQ_ListViewImportFile file(path, encoding);
    if (!file.isOpen())
        return 0;
    int columns = 0;
    size_t kept = 0;
    ZQ_ListView_VirtualLoadStart(hwnd, clearFirst, columns, kept);
    std::vector<std::vector<std::wstring>> rows;
    rows.reserve(65536);
    const int imported = ZQ_ListView_ReadDelimitedRows(
        file, delimiter, maxRows, rowDelimiter, (size_t)columns, kept + 1,
        [&](std::vector<std::wstring> &cells) { rows.push_back(std::move(cells)); });
    ZQ_InvokeUI([&] { ZQ_ListView_StoreVirtualRows(hwnd, rows, columns, clearFirst); });
    return imported;
}

// Quoted CSV into the list's virtual copy; the first physical row is a header, skipped unless
// importHeader.
int ZQ_ListView_ImportCsv(HWND hwnd, const std::wstring &path, const std::wstring &delimiter = L",",
                          int maxRows = 0, const std::wstring &encoding = std::wstring(),
                          bool clearFirst = false, const std::wstring &rowDelimiter = std::wstring(),
                          bool importHeader = false)
{
    if (!hwnd)
        return 0;
    ZQ_ListViewImportFile file(path, encoding);
    if (!file.isOpen())
        return 0;
    int columns = 0;
    size_t kept = 0;
    ZQ_ListView_VirtualLoadStart(hwnd, clearFirst, columns, kept);
    const wchar_t separator = delimiter.empty() ? L',' : delimiter[0];
    std::vector<std::vector<std::wstring>> rows;
    int physical = 0;
    int imported = 0;
    file.readRows(ZQ_ListView_RowDelimiterBytes(file, rowDelimiter),
                  [&](const char *data, size_t size) {
                      ZQ_ListView_TrimLineEnd(data, size);
                      if (physical == 0)
                          ZQ_ListView_SkipUtf8Mark(data, size);
                      ++physical;
                      if (size == 0)
                          return true;
                      if (physical == 1 && !importHeader)
                          return true;
                      if (maxRows > 0 && imported >= maxRows)
                          return false;
                      const std::vector<std::wstring> fields
                          = ZQ_ListView_ParseCsvRow(file.decode(data, size), separator);
                      std::vector<std::wstring> cells;
                      cells.reserve((size_t)columns);
                      cells.push_back(std::to_wstring(kept + rows.size() + 1));
                      for (size_t i = 0; i < fields.size() && cells.size() < (size_t)columns; ++i)
                          cells.push_back(fields[i]);
                      if (cells.size() < 2)
                          return true;
                      cells.resize((size_t)columns);
                      rows.push_back(std::move(cells));
                      ++imported;
                      return maxRows <= 0 || imported < maxRows;
                  });
    ZQ_InvokeUI([&] {
        if (IsWindow(hwnd))
            ZQ_ListView_StoreVirtualRows(hwnd, rows, columns, clearFirst);
    });
    return imported;
}

int ZQ_ListView_ImportCsv(HWND hwnd, const std::wstring &path, const std::wstring &delimiter,
                          int maxRows, const std::wstring &encoding, bool clearFirst,
                          bool importHeader)
{
    return ZQ_ListView_ImportCsv(hwnd, path, delimiter, maxRows, encoding, clearFirst,
                                 std::wstring(), importHeader);
}
