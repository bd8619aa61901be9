// Runtime of the csv support library (CSV高速库): reading whole files or texts, reading large
// files block by block through a handle (memory holds one block and the records it completes),
// and writing by table or by line, with RFC 4180 quoting (ZQ_CsvReader, csv_reader.hpp).
//
// Encodings are code pages: 0 (reading: a UTF-8 byte-order mark, else UTF-8 when the first block
// is valid UTF-8, else GBK; writing: UTF-8), 65001 UTF-8 and 936 GBK.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

wchar_t ZQ_CSV_Separator(const std::wstring &separator)
{
    return separator.empty() ? L',' : separator[0];
}

// How many bytes of `bytes` form whole characters of the code page (the rest waits for the
// next block).
size_t ZQ_CSV_CompleteLength(const std::string &bytes, UINT codePage)
{
    if (codePage == 936) {
        size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = (unsigned char)bytes[i];
            const size_t width = b >= 0x81 && b <= 0xFE ? 2 : 1;
            if (i + width > bytes.size())
                break;
            i += width;
        }
        return i;
    }
    // UTF-8: step back over a lead byte whose sequence is not complete.
    size_t end = bytes.size();
    for (size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const unsigned char b = (unsigned char)bytes[bytes.size() - back];
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte
        const size_t width = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (width > back)
            end = bytes.size() - back;
        break;
    }
    return end;
}

std::wstring ZQ_CSV_Decode(const std::string &bytes, UINT codePage)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}

std::string ZQ_CSV_Encode(const std::wstring &text, UINT codePage)
{
    if (text.empty())
        return std::string();
    const int n = WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}

UINT ZQ_CSV_WriteCodePage(intptr_t encoding)
{
    return encoding == 936 ? 936 : CP_UTF8;
}

std::wstring ZQ_CSV_Field(const ZQ_Any &value, wchar_t separator)
{
    const std::wstring text = value.toStr();
    if (text.find_first_of(std::wstring(1, separator) + L"\"\r\n") == std::wstring::npos)
        return text;
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"')
            quoted += L'"';
        quoted += c;
    }
    return quoted + L"\"";
}

// A file read in blocks through ZQ_CsvReader.
struct ZQ_CsvInput
{
    HANDLE file = INVALID_HANDLE_VALUE;
    ZQ_CsvReader reader;
    size_t blockSize;
    UINT codePage = 0; // 0 until the first block decides
    std::string pending; // bytes of a character cut by the block's end
    bool ended = false;
    bool first = true; // no block read yet

    ZQ_CsvInput(wchar_t separator, size_t block) : reader(separator), blockSize(block) {}
    ~ZQ_CsvInput()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }

    // Reads one more block into the reader; false at the end of the file.
    bool readBlock()
    {
        if (ended)
            return false;
        std::string block(blockSize, '\0');
        DWORD got = 0;
        if (!ReadFile(file, &block[0], (DWORD)block.size(), &got, NULL) || got == 0) {
            ended = true;
            if (!pending.empty()) {
                const std::wstring rest = ZQ_CSV_Decode(pending, codePage ? codePage : CP_UTF8);
                reader.feed(rest.data(), rest.size());
                pending.clear();
            }
            reader.finish();
            return false;
        }
        block.resize(got);
        std::string bytes = pending + block;
        const bool firstBlock = first;
        first = false;
        if (codePage == 0) {
            if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
                bytes.erase(0, 3);
                codePage = CP_UTF8;
            } else {
                const size_t whole = ZQ_CSV_CompleteLength(bytes, CP_UTF8);
                const bool utf8 = whole == 0
                    || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), (int)whole,
                                           NULL, 0)
                        > 0;
                codePage = utf8 ? CP_UTF8 : 936;
            }
        } else if (firstBlock && codePage == CP_UTF8 && bytes.size() >= 3
                   && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            bytes.erase(0, 3); // a stated UTF-8 file may still carry its mark
        }
        const size_t whole = ZQ_CSV_CompleteLength(bytes, codePage);
        pending = bytes.substr(whole);
        bytes.resize(whole);
        const std::wstring text = ZQ_CSV_Decode(bytes, codePage);
        reader.feed(text.data(), text.size());
        return true;
    }
};

struct ZQ_CsvOutput
{
    HANDLE file = INVALID_HANDLE_VALUE;
    wchar_t separator = L',';
    bool crlf = true;
    UINT codePage = CP_UTF8;
    std::string buffer;

    ~ZQ_CsvOutput() { close(); }
    bool flush()
    {
        bool ok = true;
        size_t at = 0;
        while (ok && at < buffer.size()) {
            DWORD done = 0;
            const DWORD part = (DWORD)std::min<size_t>(buffer.size() - at, 1 << 24);
            ok = WriteFile(file, buffer.data() + at, part, &done, NULL) && done == part;
            at += done;
        }
        buffer.clear();
        return ok;
    }
    bool close()
    {
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = flush();
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        return ok;
    }
};

struct ZQ_CsvHandles
{
    std::mutex lock;
    intptr_t next = 1;
    std::map<intptr_t, std::shared_ptr<ZQ_CsvInput>> inputs;
    std::map<intptr_t, std::shared_ptr<ZQ_CsvOutput>> outputs;
};

ZQ_CsvHandles &ZQ_CSV_Handles()
{
    static ZQ_CsvHandles handles;
    return handles;
}

// A handle for an opened reader or writer (0 for none).
template<typename T>
intptr_t ZQ_CSV_Register(std::map<intptr_t, std::shared_ptr<T>> ZQ_CsvHandles::*table,
                         const std::shared_ptr<T> &opened)
{
    if (!opened)
        return 0;
    ZQ_CsvHandles &h = ZQ_CSV_Handles();
    std::lock_guard<std::mutex> guard(h.lock);
    const intptr_t handle = h.next++;
    (h.*table)[handle] = opened;
    return handle;
}

std::shared_ptr<ZQ_CsvInput> ZQ_CSV_Input(intptr_t handle)
{
    ZQ_CsvHandles &h = ZQ_CSV_Handles();
    std::lock_guard<std::mutex> guard(h.lock);
    const auto it = h.inputs.find(handle);
    return it == h.inputs.end() ? nullptr : it->second;
}

std::shared_ptr<ZQ_CsvOutput> ZQ_CSV_Output(intptr_t handle)
{
    ZQ_CsvHandles &h = ZQ_CSV_Handles();
    std::lock_guard<std::mutex> guard(h.lock);
    const auto it = h.outputs.find(handle);
    return it == h.outputs.end() ? nullptr : it->second;
}

std::shared_ptr<ZQ_CsvInput> ZQ_CSV_OpenInput(const std::wstring &path, wchar_t separator,
                                              size_t blockSize, UINT codePage)
{
    auto input = std::make_shared<ZQ_CsvInput>(separator, blockSize);
    input->codePage = codePage;
    input->file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (input->file == INVALID_HANDLE_VALUE)
        return nullptr;
    return input;
}

// Opens `path` for writing (appending or replacing) and writes the byte-order mark when asked
// for and the file starts empty.
std::shared_ptr<ZQ_CsvOutput> ZQ_CSV_OpenOutput(const std::wstring &path, bool bom, bool append,
                                                const std::wstring &separator, bool crlf,
                                                intptr_t encoding)
{
    auto output = std::make_shared<ZQ_CsvOutput>();
    output->separator = ZQ_CSV_Separator(separator);
    output->crlf = crlf;
    output->codePage = ZQ_CSV_WriteCodePage(encoding);
    output->file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL,
                               append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (output->file == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER size = {};
    GetFileSizeEx(output->file, &size);
    if (append) {
        LARGE_INTEGER zero = {};
        SetFilePointerEx(output->file, zero, NULL, FILE_END);
    }
    if (bom && size.QuadPart == 0 && output->codePage == CP_UTF8)
        output->buffer = "\xEF\xBB\xBF";
    return output;
}

void ZQ_CSV_AppendRow(ZQ_CsvOutput &out, const std::vector<ZQ_Any> &fields)
{
    std::wstring line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += out.separator;
        line += ZQ_CSV_Field(fields[i], out.separator);
    }
    line += out.crlf ? L"\r\n" : L"\n";
    out.buffer += ZQ_CSV_Encode(line, out.codePage);
    if (out.buffer.size() >= (1u << 20))
        out.flush();
}

} // namespace

std::vector<std::vector<ZQ_Any>> ZQ_CSV_ParseText(const std::wstring &text,
                                                   const std::wstring &separator = L",")
{
    ZQ_CsvReader reader(ZQ_CSV_Separator(separator));
    size_t start = !text.empty() && text[0] == 0xFEFF ? 1 : 0;
    reader.feed(text.data() + start, text.size() - start);
    reader.finish();
    return std::vector<std::vector<ZQ_Any>>(reader.rows().begin(), reader.rows().end());
}

std::vector<std::vector<ZQ_Any>> ZQ_CSV_ReadFile(const std::wstring &path,
                                                  const std::wstring &separator = L",",
                                                  intptr_t encoding = 0)
{
    std::vector<std::vector<ZQ_Any>> table;
    const auto input = ZQ_CSV_OpenInput(path, ZQ_CSV_Separator(separator), 1 << 20,
                                        encoding == 936 ? 936 : encoding == 65001 ? CP_UTF8 : 0);
    if (!input)
        return table;
    for (;;) {
        const bool more = input->readBlock();
        auto &rows = input->reader.rows();
        for (auto &row : rows)
            table.push_back(std::move(row));
        rows.clear();
        if (!more)
            break;
    }
    return table;
}

std::wstring ZQ_CSV_FormatRow(const std::vector<ZQ_Any> &fields, const std::wstring &separator = L",")
{
    const wchar_t sep = ZQ_CSV_Separator(separator);
    std::wstring line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += sep;
        line += ZQ_CSV_Field(fields[i], sep);
    }
    return line;
}

bool ZQ_CSV_WriteFile(const std::wstring &path, const std::vector<std::vector<ZQ_Any>> &table,
                      bool bom = true, bool append = false, const std::wstring &separator = L",",
                      bool crlf = true, intptr_t encoding = 0)
{
    // A replaced file is written beside it first, so that a failed write keeps the old one.
    const std::wstring target = append ? path : path + L".zqtmp" + std::to_wstring(GetCurrentThreadId());
    auto out = ZQ_CSV_OpenOutput(target, bom, append, separator, crlf, encoding);
    if (!out)
        return false;
    for (const std::vector<ZQ_Any> &row : table)
        ZQ_CSV_AppendRow(*out, row);
    bool ok = out->close();
    if (!append) {
        ok = ok && MoveFileExW(target.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (!ok)
            DeleteFileW(target.c_str());
    }
    return ok;
}

intptr_t ZQ_CSV_OpenRead(const std::wstring &path, const std::wstring &separator = L",",
                         intptr_t blockSize = 1048576)
{
    if (blockSize < 4096)
        blockSize = 4096;
    if (blockSize > (64 << 20))
        blockSize = 64 << 20;
    return ZQ_CSV_Register(&ZQ_CsvHandles::inputs,
                           ZQ_CSV_OpenInput(path, ZQ_CSV_Separator(separator), (size_t)blockSize, 0));
}

std::vector<ZQ_Any> ZQ_CSV_ReadRow(intptr_t handle)
{
    const auto input = ZQ_CSV_Input(handle);
    if (!input)
        return std::vector<ZQ_Any>();
    while (input->reader.rows().empty() && input->readBlock()) {
    }
    auto &rows = input->reader.rows();
    if (rows.empty())
        return std::vector<ZQ_Any>();
    std::vector<ZQ_Any> row = std::move(rows.front());
    rows.pop_front();
    return row;
}

std::vector<std::vector<ZQ_Any>> ZQ_CSV_ReadRows(intptr_t handle, intptr_t maxRows = 1000)
{
    std::vector<std::vector<ZQ_Any>> block;
    const auto input = ZQ_CSV_Input(handle);
    if (!input || maxRows <= 0)
        return block;
    auto &rows = input->reader.rows();
    while ((intptr_t)block.size() < maxRows) {
        while (rows.empty() && input->readBlock()) {
        }
        if (rows.empty())
            break;
        block.push_back(std::move(rows.front()));
        rows.pop_front();
    }
    return block;
}

bool ZQ_CSV_AtEnd(intptr_t handle)
{
    const auto input = ZQ_CSV_Input(handle);
    if (!input)
        return true;
    while (input->reader.rows().empty() && input->readBlock()) {
    }
    return input->reader.rows().empty();
}

intptr_t ZQ_CSV_OpenWrite(const std::wstring &path, bool bom = true, bool append = false,
                          const std::wstring &separator = L",", bool crlf = true, intptr_t encoding = 0)
{
    return ZQ_CSV_Register(&ZQ_CsvHandles::outputs,
                           ZQ_CSV_OpenOutput(path, bom, append, separator, crlf, encoding));
}

bool ZQ_CSV_WriteRow(intptr_t handle, const std::vector<ZQ_Any> &fields)
{
    const auto out = ZQ_CSV_Output(handle);
    if (!out || out->file == INVALID_HANDLE_VALUE)
        return false;
    ZQ_CSV_AppendRow(*out, fields);
    return true;
}

bool ZQ_CSV_Close(intptr_t handle)
{
    std::shared_ptr<ZQ_CsvInput> input;
    std::shared_ptr<ZQ_CsvOutput> output;
    {
        ZQ_CsvHandles &h = ZQ_CSV_Handles();
        std::lock_guard<std::mutex> guard(h.lock);
        const auto in = h.inputs.find(handle);
        if (in != h.inputs.end()) {
            input = in->second;
            h.inputs.erase(in);
        }
        const auto out = h.outputs.find(handle);
        if (out != h.outputs.end()) {
            output = out->second;
            h.outputs.erase(out);
        }
    }
    if (output)
        return output->close();
    return input != nullptr;
}

intptr_t ZQ_CSV_CountRows(const std::wstring &path, const std::wstring &separator = L",")
{
    const auto input = ZQ_CSV_OpenInput(path, ZQ_CSV_Separator(separator), 1 << 20, 0);
    if (!input)
        return -1;
    input->reader.counting = true;
    while (input->readBlock()) {
    }
    return (intptr_t)input->reader.count;
}

std::wstring ZQ_CSV_GetField(const std::vector<std::vector<ZQ_Any>> &table, intptr_t row, intptr_t column)
{
    if (row < 0 || column < 0 || (size_t)row >= table.size() || (size_t)column >= table[(size_t)row].size())
        return std::wstring();
    return table[(size_t)row][(size_t)column].toStr();
}
