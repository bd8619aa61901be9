// Runtime of the json support library (JSON解析): JSON documents behind integer handles, values
// addressed by paths such as "用户.地址[2].城市", typed getters with defaults, setters that
// create what the path lacks, arrays, and files in UTF-8 and GBK.
//
// A document is the framework's value tree (ZQ_Any dictionaries) as the framework's one JSON
// parser reads it. Arrays are dictionaries keyed "0", "1", ... there, so each document also keeps
// the dictionaries that are arrays (and holds them, so that no other dictionary takes their
// address), and writes them back as arrays. Handles are shared by all threads; each command
// holds the table's lock while it works. A failure leaves its reason in JSON_取错误信息.

#include <mutex>
#include <set>

// Defined further on in the program (files and JSON files).
bool ZQ_JsonParseText(const std::wstring &jsonText, ZQ_Any &root, size_t *errorAt,
                      std::vector<const void *> *arrays);
bool ZQ_WriteFile(const std::wstring &path, const std::wstring &content, int encoding, int mode);

namespace {

typedef std::map<std::wstring, ZQ_Any> ZQ_JsonMap;

struct ZQ_JsonDocument
{
    ZQ_Any root;
    std::map<const void *, std::shared_ptr<ZQ_JsonMap>> arrays;

    bool isArray(const ZQ_Any &value) const
    {
        return value.type == ZQ_Any::TypeDict && value.mapPtr && arrays.count(value.mapPtr.get());
    }
    void markArray(const ZQ_Any &value) { arrays[value.mapPtr.get()] = value.mapPtr; }
};

struct ZQ_JsonSegment
{
    bool index = false;
    size_t position = 0;
    std::wstring key;
    std::wstring name() const { return index ? std::to_wstring(position) : key; }
};

thread_local std::wstring ZQ_JSON_Error;
std::mutex ZQ_JSON_Lock;
std::map<int, std::shared_ptr<ZQ_JsonDocument>> ZQ_JSON_Documents;
int ZQ_JSON_NextHandle = 1;

bool ZQ_JSON_Fail(const std::wstring &message)
{
    ZQ_JSON_Error = message;
    OutputDebugStringW((L"JSON解析: " + message + L"\n").c_str());
    return false;
}

std::shared_ptr<ZQ_JsonDocument> ZQ_JSON_Find(int handle)
{
    const auto it = ZQ_JSON_Documents.find(handle);
    if (it == ZQ_JSON_Documents.end()) {
        ZQ_JSON_Fail(L"无效的 JSON 句柄 " + std::to_wstring(handle));
        return nullptr;
    }
    return it->second;
}

int ZQ_JSON_Add(const std::shared_ptr<ZQ_JsonDocument> &document)
{
    const int handle = ZQ_JSON_NextHandle++;
    ZQ_JSON_Documents[handle] = document;
    return handle;
}

// "a.b[2].c": keys between dots, indices in brackets; an empty path is the root.
bool ZQ_JSON_SplitPath(const std::wstring &path, std::vector<ZQ_JsonSegment> &segments)
{
    segments.clear();
    std::wstring key;
    const auto flush = [&] {
        if (!key.empty()) {
            ZQ_JsonSegment segment;
            segment.key = key;
            segments.push_back(segment);
            key.clear();
        }
    };
    for (size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = path[i];
        if (c == L'.') {
            flush();
        } else if (c == L'[') {
            flush();
            const size_t close = path.find(L']', i + 1);
            if (close == std::wstring::npos || close == i + 1)
                return ZQ_JSON_Fail(L"路径“" + path + L"”的下标不完整");
            ZQ_JsonSegment segment;
            segment.index = true;
            for (size_t k = i + 1; k < close; ++k) {
                if (path[k] < L'0' || path[k] > L'9' || segment.position > 100000000)
                    return ZQ_JSON_Fail(L"路径“" + path + L"”的下标不是数字");
                segment.position = segment.position * 10 + static_cast<size_t>(path[k] - L'0');
            }
            segments.push_back(segment);
            i = close;
        } else {
            key += c;
        }
    }
    flush();
    return true;
}

// The value at the path, or null when the path leads nowhere.
const ZQ_Any *ZQ_JSON_Lookup(const ZQ_JsonDocument &document, const std::wstring &path)
{
    std::vector<ZQ_JsonSegment> segments;
    if (!ZQ_JSON_SplitPath(path, segments))
        return nullptr;
    const ZQ_Any *node = &document.root;
    for (const ZQ_JsonSegment &segment : segments) {
        if (node->type != ZQ_Any::TypeDict || !node->mapPtr)
            return nullptr;
        if (segment.index && !document.isArray(*node))
            return nullptr;
        const auto it = node->mapPtr->find(segment.name());
        if (it == node->mapPtr->end())
            return nullptr;
        node = &it->second;
    }
    return node;
}

// The place of the path's value, made where it is missing: keys make objects, indices arrays
// (an index may be one past the end, which appends). Nothing is changed when the path cannot be
// made, so a failed set leaves the document as it was.
ZQ_Any *ZQ_JSON_Place(ZQ_JsonDocument &document, const std::wstring &path)
{
    std::vector<ZQ_JsonSegment> segments;
    if (!ZQ_JSON_SplitPath(path, segments))
        return nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        const bool make = pass == 1;
        ZQ_Any *node = &document.root;
        bool missing = false; // in the dry pass: below a value that would be new
        for (const ZQ_JsonSegment &segment : segments) {
            if (missing) {
                if (segment.index && segment.position != 0)
                    return ZQ_JSON_Fail(L"路径“" + path + L"”的下标超出数组长度"), nullptr;
                continue;
            }
            if (node->type == ZQ_Any::TypeNone) {
                if (!make) {
                    missing = true;
                    if (segment.index && segment.position != 0)
                        return ZQ_JSON_Fail(L"路径“" + path + L"”的下标超出数组长度"), nullptr;
                    continue;
                }
                *node = ZQ_NewDictAny();
                if (segment.index)
                    document.markArray(*node);
            }
            if (node->type != ZQ_Any::TypeDict || !node->mapPtr)
                return ZQ_JSON_Fail(L"路径“" + path + L"”经过的值不是对象或数组"), nullptr;
            const bool array = document.isArray(*node);
            if (segment.index != array)
                return ZQ_JSON_Fail(array ? L"路径“" + path + L"”在数组上要用下标"
                                          : L"路径“" + path + L"”在对象上用了下标"),
                       nullptr;
            if (array && segment.position > node->mapPtr->size())
                return ZQ_JSON_Fail(L"路径“" + path + L"”的下标超出数组长度"), nullptr;
            const std::wstring name = segment.name();
            if (!make) {
                const auto it = node->mapPtr->find(name);
                if (it == node->mapPtr->end())
                    missing = true;
                else
                    node = &it->second;
                continue;
            }
            node = &(*node->mapPtr)[name];
        }
        if (make)
            return node;
    }
    return nullptr;
}

bool ZQ_JSON_ParseInto(const std::wstring &text, ZQ_JsonDocument &document)
{
    std::vector<const void *> arrays;
    size_t errorAt = 0;
    ZQ_Any root;
    if (!ZQ_JsonParseText(text, root, &errorAt, &arrays)) {
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < errorAt && i < text.size(); ++i) {
            if (text[i] == L'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return ZQ_JSON_Fail(L"JSON 文本有误：第 " + std::to_wstring(line) + L" 行第 "
                            + std::to_wstring(column) + L" 列（第 " + std::to_wstring(errorAt + 1)
                            + L" 个字符）");
    }
    const std::set<const void *> wanted(arrays.begin(), arrays.end());
    document.root = root;
    document.arrays.clear();
    // Hold every array dictionary of the tree; the parser names them by address only.
    std::vector<const ZQ_Any *> open = {&document.root};
    while (!open.empty()) {
        const ZQ_Any *node = open.back();
        open.pop_back();
        if (node->type != ZQ_Any::TypeDict || !node->mapPtr)
            continue;
        if (wanted.count(node->mapPtr.get()))
            document.markArray(*node);
        for (const auto &entry : *node->mapPtr)
            open.push_back(&entry.second);
    }
    return true;
}

// A deep copy of value from one document into another (the array marks go along); a
// dictionary of the program's own, which may hold itself, ends at the parser's depth.
ZQ_Any ZQ_JSON_Copy(const ZQ_Any &value, const ZQ_JsonDocument *from, ZQ_JsonDocument &to,
                    int depth = 0)
{
    if (value.type != ZQ_Any::TypeDict)
        return value;
    if (depth >= 512 || !value.mapPtr)
        return ZQ_Any();
    ZQ_Any copy = ZQ_NewDictAny();
    for (const auto &entry : *value.mapPtr)
        (*copy.mapPtr)[entry.first] = ZQ_JSON_Copy(entry.second, from, to, depth + 1);
    if (from && from->isArray(value))
        to.markArray(copy);
    return copy;
}

void ZQ_JSON_Indent(std::wstring &out, bool pretty, int depth)
{
    if (pretty) {
        out += L'\n';
        out.append(static_cast<size_t>(depth) * 2, L' ');
    }
}

void ZQ_JSON_Write(std::wstring &out, const ZQ_JsonDocument &document, const ZQ_Any &value,
                   bool pretty, int depth)
{
    if (value.type != ZQ_Any::TypeDict) {
        out += ZQ_GenerateJsonFromAny(value, false);
        return;
    }
    const bool array = document.isArray(value);
    const size_t count = value.mapPtr ? value.mapPtr->size() : 0;
    if (depth >= 512 || count == 0) {
        out += depth >= 512 ? L"null" : (array ? L"[]" : L"{}");
        return;
    }
    out += array ? L'[' : L'{';
    size_t i = 0;
    const auto item = [&](const std::wstring *key, const ZQ_Any &child) {
        if (i++)
            out += L',';
        ZQ_JSON_Indent(out, pretty, depth + 1);
        if (key) {
            out += ZQ_GenerateJsonFromAny(ZQ_Any(*key), false);
            out += pretty ? L": " : L":";
        }
        ZQ_JSON_Write(out, document, child, pretty, depth + 1);
    };
    if (array) {
        for (size_t k = 0; k < count; ++k) {
            const auto it = value.mapPtr->find(std::to_wstring(k));
            item(nullptr, it == value.mapPtr->end() ? ZQ_Any() : it->second);
        }
    } else {
        for (const auto &entry : *value.mapPtr)
            item(&entry.first, entry.second);
    }
    ZQ_JSON_Indent(out, pretty, depth);
    out += array ? L']' : L'}';
}

std::wstring ZQ_JSON_Text(const ZQ_JsonDocument &document, const ZQ_Any &value, bool pretty)
{
    std::wstring out;
    ZQ_JSON_Write(out, document, value, pretty, 0);
    return out;
}

// Scalars as themselves; objects and arrays as their JSON text.
ZQ_Any ZQ_JSON_Plain(const ZQ_JsonDocument &document, const ZQ_Any &value)
{
    if (value.type == ZQ_Any::TypeDict)
        return ZQ_Any(ZQ_JSON_Text(document, value, false));
    return value;
}

std::wstring ZQ_JSON_TypeWord(const ZQ_JsonDocument &document, const ZQ_Any &value)
{
    switch (value.type) {
    case ZQ_Any::TypeDict:
        return document.isArray(value) ? L"数组" : L"对象";
    case ZQ_Any::TypeString:
        return L"文本";
    case ZQ_Any::TypeInt:
        return L"整数";
    case ZQ_Any::TypeDouble:
        return L"小数";
    case ZQ_Any::TypeBool:
        return L"逻辑";
    default:
        return L"空";
    }
}

// The value at path of handle for a getter, copied out under the lock.
bool ZQ_JSON_Get(int handle, const std::wstring &path, ZQ_Any &value, std::wstring *type = nullptr)
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return false;
    const ZQ_Any *node = ZQ_JSON_Lookup(*document, path);
    if (!node)
        return false;
    if (type)
        *type = ZQ_JSON_TypeWord(*document, *node);
    value = ZQ_JSON_Plain(*document, *node);
    return true;
}

bool ZQ_JSON_SetValue(int handle, const std::wstring &path, const ZQ_Any &value)
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return false;
    const ZQ_Any copy = ZQ_JSON_Copy(value, nullptr, *document);
    ZQ_Any *place = ZQ_JSON_Place(*document, path);
    if (!place)
        return false;
    *place = copy;
    return true;
}

// The array at path (made when missing) takes value at its end.
bool ZQ_JSON_AppendValue(int handle, const std::wstring &path, const ZQ_Any &value,
                         const ZQ_JsonDocument *from = nullptr)
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return false;
    const ZQ_Any copy = ZQ_JSON_Copy(value, from, *document);
    ZQ_Any *place = ZQ_JSON_Place(*document, path);
    if (!place)
        return false;
    if (place->type == ZQ_Any::TypeNone) {
        *place = ZQ_NewDictAny();
        document->markArray(*place);
    }
    if (!document->isArray(*place))
        return ZQ_JSON_Fail(L"路径“" + path + L"”处不是数组");
    (*place->mapPtr)[std::to_wstring(place->mapPtr->size())] = copy;
    return true;
}

int ZQ_JSON_NewDocument(bool array)
{
    std::shared_ptr<ZQ_JsonDocument> document = std::make_shared<ZQ_JsonDocument>();
    document->root = ZQ_NewDictAny();
    if (array)
        document->markArray(document->root);
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    return ZQ_JSON_Add(document);
}

int ZQ_JSON_CodePage(const std::wstring &encoding)
{
    std::wstring word;
    for (wchar_t c : encoding) {
        if (c != L'-' && c != L'_' && c != L' ')
            word += static_cast<wchar_t>(towupper(c));
    }
    if (word.empty())
        return 0;
    if (word == L"UTF8" || word == L"65001")
        return 65001;
    if (word == L"GBK" || word == L"GB2312" || word == L"936" || word == L"ANSI")
        return 936;
    return -1;
}

// A whole file as text: a byte-order mark decides; without one, UTF-8 when the bytes are valid
// UTF-8, else GBK (or the code page asked for).
bool ZQ_JSON_ReadText(const std::wstring &path, int codePage, std::wstring &text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return ZQ_JSON_Fail(L"无法打开文件：" + path);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 512LL * 1024 * 1024) {
        CloseHandle(file);
        return ZQ_JSON_Fail(L"文件过大或无法读取：" + path);
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    const bool ok = bytes.empty()
        || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, NULL)
            && read == bytes.size());
    CloseHandle(file);
    if (!ok)
        return ZQ_JSON_Fail(L"读取文件失败：" + path);
    size_t skip = 0;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        codePage = 65001;
        skip = 3;
    } else if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        text.assign(reinterpret_cast<const wchar_t *>(bytes.data() + 2), (bytes.size() - 2) / 2);
        return true;
    }
    const char *data = bytes.data() + skip;
    const int length = static_cast<int>(bytes.size() - skip);
    text.clear();
    if (length == 0)
        return true;
    const auto decode = [&](UINT page, DWORD flags) {
        const int n = MultiByteToWideChar(page, flags, data, length, NULL, 0);
        if (n <= 0)
            return false;
        text.assign(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(page, flags, data, length, &text[0], n);
        return true;
    };
    if (codePage == 0)
        codePage = decode(CP_UTF8, MB_ERR_INVALID_CHARS) ? 65001 : 936;
    if (codePage == 65001 ? decode(CP_UTF8, MB_ERR_INVALID_CHARS) : decode(936, 0))
        return true;
    return ZQ_JSON_Fail(L"文件不是所选编码的文本：" + path);
}

bool ZQ_JSON_Save(int handle, const std::wstring &path, int codePage, bool pretty)
{
    std::wstring text;
    {
        std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
        const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
        if (!document)
            return false;
        text = ZQ_JSON_Text(*document, document->root, pretty);
    }
    if (pretty)
        text += L"\n";
    // A character GBK lacks would be written as "?": refuse the text instead. The bytes are read
    // back, as the system does not say for every code page that it replaced a character.
    if (codePage == 936 && !text.empty()) {
        const int size = static_cast<int>(text.size());
        const int n = WideCharToMultiByte(936, 0, text.data(), size, NULL, 0, NULL, NULL);
        std::string bytes(n > 0 ? static_cast<size_t>(n) : 0, '\0');
        std::wstring back;
        if (n > 0
            && WideCharToMultiByte(936, 0, text.data(), size, &bytes[0], n, NULL, NULL) == n) {
            const int m = MultiByteToWideChar(936, 0, bytes.data(), n, NULL, 0);
            back.assign(m > 0 ? static_cast<size_t>(m) : 0, L'\0');
            if (m > 0)
                MultiByteToWideChar(936, 0, bytes.data(), n, &back[0], m);
        }
        if (back != text)
            return ZQ_JSON_Fail(L"文本含有 GBK 不能表示的字符，未写入：" + path);
    }
    if (!ZQ_WriteFile(path, text, codePage, 0))
        return ZQ_JSON_Fail(L"无法写入文件：" + path);
    return true;
}

} // namespace

// ---- documents ----

int ZQ_JSON_Parse(const std::wstring &jsonText)
{
    std::shared_ptr<ZQ_JsonDocument> document = std::make_shared<ZQ_JsonDocument>();
    if (!ZQ_JSON_ParseInto(jsonText, *document))
        return 0;
    ZQ_JSON_Error.clear();
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    return ZQ_JSON_Add(document);
}

int ZQ_JSON_LoadFile(const std::wstring &path, const std::wstring &encoding = L"")
{
    const int codePage = ZQ_JSON_CodePage(encoding);
    if (codePage < 0)
        return ZQ_JSON_Fail(L"不支持的编码：" + encoding), 0;
    std::wstring text;
    if (!ZQ_JSON_ReadText(path, codePage, text))
        return 0;
    return ZQ_JSON_Parse(text);
}

int ZQ_JSON_NewObject()
{
    return ZQ_JSON_NewDocument(false);
}

int ZQ_JSON_NewArray()
{
    return ZQ_JSON_NewDocument(true);
}

int ZQ_JSON_Clone(int handle)
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return 0;
    std::shared_ptr<ZQ_JsonDocument> copy = std::make_shared<ZQ_JsonDocument>();
    copy->root = ZQ_JSON_Copy(document->root, document.get(), *copy);
    return ZQ_JSON_Add(copy);
}

bool ZQ_JSON_Free(int handle)
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    return ZQ_JSON_Documents.erase(handle) > 0;
}

std::wstring ZQ_JSON_ToText(int handle, const std::wstring &path = L"", bool pretty = false)
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return std::wstring();
    const ZQ_Any *node = ZQ_JSON_Lookup(*document, path);
    return node ? ZQ_JSON_Text(*document, *node, pretty) : std::wstring();
}

bool ZQ_JSON_SaveFile(int handle, const std::wstring &path, bool pretty = true)
{
    return ZQ_JSON_Save(handle, path, 65001, pretty);
}

bool ZQ_JSON_SaveFileAs(int handle, const std::wstring &path, const std::wstring &encoding,
                        bool pretty = true)
{
    const int codePage = ZQ_JSON_CodePage(encoding);
    if (codePage < 0)
        return ZQ_JSON_Fail(L"不支持的编码：" + encoding);
    return ZQ_JSON_Save(handle, path, codePage == 0 ? 65001 : codePage, pretty);
}

std::wstring ZQ_JSON_GetError()
{
    return ZQ_JSON_Error;
}

// ---- reading ----

std::wstring ZQ_JSON_GetString(int handle, const std::wstring &path,
                               const std::wstring &fallback = L"")
{
    ZQ_Any value;
    if (!ZQ_JSON_Get(handle, path, value) || value.type == ZQ_Any::TypeNone)
        return fallback;
    if (value.type == ZQ_Any::TypeString)
        return value.strVal;
    return ZQ_GenerateJsonFromAny(value, false);
}

int ZQ_JSON_GetInt(int handle, const std::wstring &path, int fallback = 0)
{
    ZQ_Any value;
    if (!ZQ_JSON_Get(handle, path, value))
        return fallback;
    switch (value.type) {
    case ZQ_Any::TypeInt:
    case ZQ_Any::TypeBool:
        return value.intVal;
    case ZQ_Any::TypeDouble:
        if (!(value.doubleVal > -2147483649.0 && value.doubleVal < 2147483648.0))
            return fallback;
        return static_cast<int>(value.doubleVal);
    default:
        return fallback;
    }
}

double ZQ_JSON_GetDouble(int handle, const std::wstring &path, double fallback = 0.0)
{
    ZQ_Any value;
    if (!ZQ_JSON_Get(handle, path, value))
        return fallback;
    if (value.type == ZQ_Any::TypeInt || value.type == ZQ_Any::TypeDouble
        || value.type == ZQ_Any::TypeBool)
        return value.doubleVal;
    return fallback;
}

bool ZQ_JSON_GetBool(int handle, const std::wstring &path, bool fallback = false)
{
    ZQ_Any value;
    if (!ZQ_JSON_Get(handle, path, value))
        return fallback;
    if (value.type == ZQ_Any::TypeBool)
        return value.boolVal;
    if (value.type == ZQ_Any::TypeInt || value.type == ZQ_Any::TypeDouble)
        return value.doubleVal != 0;
    return fallback;
}

std::wstring ZQ_JSON_GetType(int handle, const std::wstring &path = L"")
{
    ZQ_Any value;
    std::wstring type;
    return ZQ_JSON_Get(handle, path, value, &type) ? type : std::wstring();
}

bool ZQ_JSON_Has(int handle, const std::wstring &path)
{
    ZQ_Any value;
    return ZQ_JSON_Get(handle, path, value);
}

std::vector<ZQ_Any> ZQ_JSON_GetKeys(int handle, const std::wstring &path = L"")
{
    std::vector<ZQ_Any> keys;
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    const ZQ_Any *node = document ? ZQ_JSON_Lookup(*document, path) : nullptr;
    if (node && node->type == ZQ_Any::TypeDict && node->mapPtr && !document->isArray(*node)) {
        for (const auto &entry : *node->mapPtr)
            keys.push_back(ZQ_Any(entry.first));
    }
    return keys;
}

int ZQ_JSON_ArrayLength(int handle, const std::wstring &path = L"")
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    const ZQ_Any *node = document ? ZQ_JSON_Lookup(*document, path) : nullptr;
    if (!node || !document->isArray(*node))
        return -1;
    return static_cast<int>(node->mapPtr->size());
}

std::vector<ZQ_Any> ZQ_JSON_ArrayToList(int handle, const std::wstring &path = L"")
{
    std::vector<ZQ_Any> list;
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    const ZQ_Any *node = document ? ZQ_JSON_Lookup(*document, path) : nullptr;
    if (!node || !document->isArray(*node))
        return list;
    for (size_t k = 0; k < node->mapPtr->size(); ++k) {
        const auto it = node->mapPtr->find(std::to_wstring(k));
        list.push_back(it == node->mapPtr->end() ? ZQ_Any() : ZQ_JSON_Plain(*document, it->second));
    }
    return list;
}

// ---- writing ----

bool ZQ_JSON_SetString(int handle, const std::wstring &path, const std::wstring &value)
{
    return ZQ_JSON_SetValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_SetInt(int handle, const std::wstring &path, int value)
{
    return ZQ_JSON_SetValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_SetDouble(int handle, const std::wstring &path, double value)
{
    return ZQ_JSON_SetValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_SetBool(int handle, const std::wstring &path, bool value)
{
    return ZQ_JSON_SetValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_SetNull(int handle, const std::wstring &path)
{
    return ZQ_JSON_SetValue(handle, path, ZQ_Any());
}

// The value of a JSON text (an object, an array or a scalar) at path.
bool ZQ_JSON_SetJson(int handle, const std::wstring &path, const std::wstring &jsonText)
{
    ZQ_JsonDocument parsed;
    if (!ZQ_JSON_ParseInto(jsonText, parsed))
        return false;
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return false;
    ZQ_Any *place = ZQ_JSON_Place(*document, path);
    if (!place)
        return false;
    *place = parsed.root;
    for (const auto &entry : parsed.arrays)
        document->arrays.insert(entry);
    return true;
}

bool ZQ_JSON_AppendString(int handle, const std::wstring &path, const std::wstring &value)
{
    return ZQ_JSON_AppendValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_AppendInt(int handle, const std::wstring &path, int value)
{
    return ZQ_JSON_AppendValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_AppendDouble(int handle, const std::wstring &path, double value)
{
    return ZQ_JSON_AppendValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_AppendBool(int handle, const std::wstring &path, bool value)
{
    return ZQ_JSON_AppendValue(handle, path, ZQ_Any(value));
}

bool ZQ_JSON_AppendJson(int handle, const std::wstring &path, const std::wstring &jsonText)
{
    ZQ_JsonDocument parsed;
    if (!ZQ_JSON_ParseInto(jsonText, parsed))
        return false;
    return ZQ_JSON_AppendValue(handle, path, parsed.root, &parsed);
}

// Removes the value at path; the later elements of an array move up.
bool ZQ_JSON_Remove(int handle, const std::wstring &path)
{
    std::vector<ZQ_JsonSegment> segments;
    if (!ZQ_JSON_SplitPath(path, segments))
        return false;
    if (segments.empty())
        return ZQ_JSON_Fail(L"不能删除根值");
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    if (!document)
        return false;
    const ZQ_JsonSegment last = segments.back();
    segments.pop_back();
    const ZQ_Any *parent = &document->root;
    for (const ZQ_JsonSegment &segment : segments) {
        if (parent->type != ZQ_Any::TypeDict || !parent->mapPtr)
            return false;
        const auto it = parent->mapPtr->find(segment.name());
        if (it == parent->mapPtr->end())
            return false;
        parent = &it->second;
    }
    if (parent->type != ZQ_Any::TypeDict || !parent->mapPtr)
        return false;
    ZQ_JsonMap &map = *parent->mapPtr;
    const auto it = map.find(last.name());
    if (it == map.end())
        return false;
    if (!document->isArray(*parent)) {
        map.erase(it);
        return true;
    }
    const size_t count = map.size();
    for (size_t k = last.position; k + 1 < count; ++k)
        map[std::to_wstring(k)] = map[std::to_wstring(k + 1)];
    map.erase(std::to_wstring(count - 1));
    return true;
}

// Empties the object or array at path.
bool ZQ_JSON_Clear(int handle, const std::wstring &path = L"")
{
    std::lock_guard<std::mutex> lock(ZQ_JSON_Lock);
    const std::shared_ptr<ZQ_JsonDocument> document = ZQ_JSON_Find(handle);
    const ZQ_Any *node = document ? ZQ_JSON_Lookup(*document, path) : nullptr;
    if (!node || node->type != ZQ_Any::TypeDict || !node->mapPtr)
        return false;
    node->mapPtr->clear();
    return true;
}

// ---- JSON texts without a handle ----

// The value at path of a JSON text; objects and arrays as their text; fallback when the text or
// the path has none.
ZQ_Any ZQ_JSON_ValueOf(const std::wstring &jsonText, const std::wstring &path,
                       const ZQ_Any &fallback = ZQ_Any())
{
    ZQ_JsonDocument document;
    if (!ZQ_JSON_ParseInto(jsonText, document))
        return fallback;
    const ZQ_Any *node = ZQ_JSON_Lookup(document, path);
    return node ? ZQ_JSON_Plain(document, *node) : fallback;
}

// The JSON text with value at path (an empty text counts as {}); on a text that is no JSON or a
// path that cannot be made the text comes back unchanged and JSON_取错误信息 says why.
std::wstring ZQ_JSON_SetValueOf(const std::wstring &jsonText, const std::wstring &path,
                                const ZQ_Any &value)
{
    ZQ_JsonDocument document;
    if (jsonText.empty())
        document.root = ZQ_NewDictAny();
    else if (!ZQ_JSON_ParseInto(jsonText, document))
        return jsonText;
    const ZQ_Any copy = ZQ_JSON_Copy(value, nullptr, document);
    ZQ_Any *place = ZQ_JSON_Place(document, path);
    if (!place)
        return jsonText;
    *place = copy;
    return ZQ_JSON_Text(document, document.root, false);
}

bool ZQ_JSON_HasKeyOf(const std::wstring &jsonText, const std::wstring &path)
{
    ZQ_JsonDocument document;
    return ZQ_JSON_ParseInto(jsonText, document) && ZQ_JSON_Lookup(document, path) != nullptr;
}
