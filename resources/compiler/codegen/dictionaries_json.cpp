// ============================================================
// Dictionaries and JSON text
// ============================================================
// A dictionary is a ZQ_Any of type TypeDict whose mapPtr holds the entries, ordered by the code
// units of their keys. Copies of a dictionary share its map: a change through one copy is seen
// through all of them.
ZQ_Any ZQ_NewDictAny()
{
    ZQ_Any d;
    d.type = ZQ_Any::TypeDict;
    d.mapPtr = std::make_shared<std::map<std::wstring, ZQ_Any>>();
    return d;
}

// A value that is no dictionary becomes an empty one first; its old value is dropped.
void ZQ_DictSet(ZQ_Any &d, const std::wstring &k, const ZQ_Any &v)
{
    if (d.type != ZQ_Any::TypeDict || !d.mapPtr)
        d = ZQ_NewDictAny();
    (*d.mapPtr)[k] = v;
}

// The value under k; a none value when d is no dictionary or has no such key.
ZQ_Any ZQ_DictGet(const ZQ_Any &d, const std::wstring &k)
{
    if (d.type != ZQ_Any::TypeDict || !d.mapPtr)
        return ZQ_Any();
    const auto it = d.mapPtr->find(k);
    return it == d.mapPtr->end() ? ZQ_Any() : it->second;
}

// s as a JSON string literal, quotes included. Characters from 0x20 up, non-ASCII ones too, are
// copied as they are.
static std::wstring ZQ_JsonEscapeW(const std::wstring &s)
{
    std::wstring out;
    out.reserve(s.size() + 2);
    out += L'"';
    for (wchar_t c : s) {
        switch (c) {
        case L'"':
            out += L"\\\"";
            break;
        case L'\\':
            out += L"\\\\";
            break;
        case L'\b':
            out += L"\\b";
            break;
        case L'\f':
            out += L"\\f";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            if (c < 0x20) {
                wchar_t code[8];
                swprintf(code, 8, L"\\u%04x", static_cast<unsigned int>(c));
                out += code;
            } else {
                out += c;
            }
        }
    }
    out += L'"';
    return out;
}

static void ZQ_AppendJsonIndent(std::wstring &out, int depth)
{
    out += L'\n';
    out.append(static_cast<size_t>(depth > 0 ? depth : 0) * 2, L' ');
}

// Dictionaries nested deeper than this are written as null: a dictionary that holds itself
// would otherwise be written until the stack overflows.
static const int ZQ_JSON_MAX_DEPTH = 512;

static void ZQ_AnyAppendJson(std::wstring &out, const ZQ_Any &a, bool pretty, int depth)
{
    wchar_t number[64];
    switch (a.type) {
    case ZQ_Any::TypeBool:
        out += a.boolVal ? L"true" : L"false";
        return;
    case ZQ_Any::TypeInt:
        // An integer beyond the range of int keeps its exact value in doubleVal.
        if (a.doubleVal == static_cast<double>(a.intVal))
            swprintf(number, 64, L"%d", a.intVal);
        else
            swprintf(number, 64, L"%lld", a.toInt64());
        out += number;
        return;
    case ZQ_Any::TypeDouble:
        // JSON has no form for NaN or the infinities.
        if (!std::isfinite(a.doubleVal)) {
            out += L"null";
            return;
        }
        swprintf(number, 64, L"%.15g", a.doubleVal);
        out += number;
        return;
    case ZQ_Any::TypeString:
        out += ZQ_JsonEscapeW(a.strVal);
        return;
    case ZQ_Any::TypeDict:
        break;
    default:
        out += L"null";
        return;
    }

    if (depth >= ZQ_JSON_MAX_DEPTH) {
        out += L"null";
        return;
    }
    if (!a.mapPtr || a.mapPtr->empty()) {
        out += L"{}";
        return;
    }
    out += L'{';
    if (pretty)
        ZQ_AppendJsonIndent(out, depth + 1);
    bool first = true;
    for (const auto &entry : *a.mapPtr) {
        if (!first) {
            out += L',';
            if (pretty)
                ZQ_AppendJsonIndent(out, depth + 1);
            else
                out += L' ';
        }
        first = false;
        out += ZQ_JsonEscapeW(entry.first);
        out += pretty ? L": " : L":";
        ZQ_AnyAppendJson(out, entry.second, pretty, depth + 1);
    }
    if (pretty)
        ZQ_AppendJsonIndent(out, depth);
    out += L'}';
}

// The JSON text of root; the pretty form ends with a line feed. There is no array form: lists
// read into dictionaries keyed "0", "1", ... are written back as objects with those keys.
std::wstring ZQ_GenerateJsonFromAny(const ZQ_Any &root, bool pretty = false)
{
    std::wstring out;
    ZQ_AnyAppendJson(out, root, pretty, 0);
    if (pretty)
        out += L'\n';
    return out;
}

// ============================================================
// ZQ_ByteArray: the value of the byte array type
// ============================================================
struct ZQ_ByteArray {
    std::vector<unsigned char> data;

    ZQ_ByteArray() {}
    ZQ_ByteArray(const std::vector<unsigned char> &bytes) : data(bytes) {}
    // Copies length bytes; a null pointer gives an empty array.
    ZQ_ByteArray(const unsigned char *bytes, size_t length)
    {
        if (bytes && length > 0)
            data.assign(bytes, bytes + length);
    }
    // size zero bytes.
    explicit ZQ_ByteArray(size_t size) : data(size, 0) {}

    size_t size() const { return data.size(); }
    unsigned char *ptr() { return data.empty() ? nullptr : data.data(); }
    const unsigned char *ptr() const { return data.empty() ? nullptr : data.data(); }
    unsigned char &operator[](size_t i) { return data[i]; }
    const unsigned char &operator[](size_t i) const { return data[i]; }
    void append(const ZQ_ByteArray &other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
    }
    void append(unsigned char byte) { data.push_back(byte); }
    void clear() { data.clear(); }
    void resize(size_t size) { data.resize(size); }
    bool empty() const { return data.empty(); }
    bool operator==(const ZQ_ByteArray &other) const { return data == other.data; }
    bool operator!=(const ZQ_ByteArray &other) const { return data != other.data; }
    ZQ_ByteArray operator+(const ZQ_ByteArray &other) const
    {
        ZQ_ByteArray joined(*this);
        joined.append(other);
        return joined;
    }
};
