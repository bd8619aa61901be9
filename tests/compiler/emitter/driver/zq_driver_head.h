// Support for runtime test drivers; comes after the runtime text, before the driver.
//
// A driver defines `static void ZQT_Cases()` and states its cases:
//   ZQT_CHECK(name, actual, expected)  prints "check\t<name>\t<actual>\t<expected>"
//   ZQT_VALUE(name, value)             prints "value\t<name>\t<value>" for the test to read
// Both sides of a check are turned into text by ZQT_Text: integers in decimal, floating numbers
// with 17 significant digits, bool as true or false, narrow strings as their bytes in hex
// ("e4 b8 ad"), ZQ_Any as kind and payload ("int:3", "double:3.5", "text:a1", "bool:true",
// "dict", "none"). A case that throws prints "threw" as its actual value. Lines are UTF-8 with
// backslash, tab, line feed and carriage return escaped; "done" ends a complete run.

#include <exception>
#include <string>

static std::wstring ZQT_Text(const std::wstring &v)
{
    return v;
}
static std::wstring ZQT_Text(const wchar_t *v)
{
    return v ? std::wstring(v) : std::wstring(L"(null)");
}
static std::wstring ZQT_Text(const std::string &bytes)
{
    std::wstring out;
    wchar_t hex[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        swprintf(hex, 4, L"%02x", static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            out += L' ';
        out += hex;
    }
    return out;
}
static std::wstring ZQT_Text(const char *bytes)
{
    return bytes ? ZQT_Text(std::string(bytes)) : std::wstring(L"(null)");
}
static std::wstring ZQT_Text(bool v)
{
    return v ? L"true" : L"false";
}
static std::wstring ZQT_Text(long long v)
{
    return std::to_wstring(v);
}
static std::wstring ZQT_Text(unsigned long long v)
{
    return std::to_wstring(v);
}
static std::wstring ZQT_Text(int v)
{
    return std::to_wstring(v);
}
static std::wstring ZQT_Text(long v)
{
    return std::to_wstring(v);
}
static std::wstring ZQT_Text(unsigned int v)
{
    return std::to_wstring(v);
}
static std::wstring ZQT_Text(unsigned long v)
{
    return std::to_wstring(v);
}
static std::wstring ZQT_Text(double v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.17g", v);
    return buffer;
}
static std::wstring ZQT_Text(float v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.9g", static_cast<double>(v));
    return buffer;
}
static std::wstring ZQT_Text(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
        return L"int:" + v.toStr();
    case ZQ_Any::TypeDouble:
        return L"double:" + ZQT_Text(v.doubleVal);
    case ZQ_Any::TypeString:
        return L"text:" + v.strVal;
    case ZQ_Any::TypeBool:
        return v.boolVal ? L"bool:true" : L"bool:false";
    case ZQ_Any::TypeDict:
        return L"dict";
    default:
        return L"none";
    }
}

// A file of the driver's own folder holding bytes, written without the runtime.
inline std::wstring ZQT_WriteOwnFile(const wchar_t *name, const char *bytes)
{
    const std::wstring path = ZQ_ExecutableFolder() + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, bytes, static_cast<DWORD>(strlen(bytes)), &written, NULL);
        CloseHandle(file);
    }
    return path;
}

static void ZQT_WriteField(std::string &line, const std::wstring &text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\':
            escaped += L"\\\\";
            break;
        case L'\t':
            escaped += L"\\t";
            break;
        case L'\n':
            escaped += L"\\n";
            break;
        case L'\r':
            escaped += L"\\r";
            break;
        default:
            escaped += c;
        }
    }
    line += '\t';
    line += WideToUtf8(escaped);
}

static void ZQT_WriteLine(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One line: the record's kind, then its fields.
static void ZQT_Record(const char *kind, const char *name,
                       std::initializer_list<std::wstring> fields)
{
    std::string line = kind;
    ZQT_WriteField(line, Utf8ToWide(name));
    for (const std::wstring &field : fields)
        ZQT_WriteField(line, field);
    ZQT_WriteLine(line);
}

static void ZQT_Report(const char *name, const std::wstring &actual, const std::wstring &expected)
{
    ZQT_Record("check", name, {actual, expected});
}

static void ZQT_ReportValue(const char *name, const std::wstring &value)
{
    ZQT_Record("value", name, {value});
}

#define ZQT_CHECK(name, actual, expected)                                                          \
    do {                                                                                           \
        const std::wstring zqtExpected = ZQT_Text(expected);                                       \
        try {                                                                                      \
            ZQT_Report(name, ZQT_Text(actual), zqtExpected);                                       \
        } catch (...) {                                                                            \
            ZQT_Report(name, L"threw", zqtExpected);                                               \
        }                                                                                          \
    } while (false)

#define ZQT_VALUE(name, value)                                                                     \
    do {                                                                                           \
        try {                                                                                      \
            ZQT_ReportValue(name, ZQT_Text(value));                                                \
        } catch (...) {                                                                            \
            ZQT_ReportValue(name, L"threw");                                                       \
        }                                                                                          \
    } while (false)

// The bytes of a file the driver wrote or the test prepared; "(missing)" when it cannot be read.
inline std::string ZQT_FileBytes(const std::wstring &path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, NULL) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Writes the bytes to path, replacing the file; false when not every byte was written.
inline bool ZQT_WriteFileBytes(const std::wstring &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = bytes.empty()
        || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL)
            && written == bytes.size());
    CloseHandle(file);
    return ok;
}

// The values' texts joined by "|".
inline std::wstring ZQT_JoinTexts(const std::vector<ZQ_Any> &values)
{
    std::wstring out;
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? L"|" : L"") + values[i].toStr();
    return out;
}
