// ============================================================
// Output console: one line of wide text
// ============================================================
static bool g_outputInitialized = false;

// Sets the console's output code page to UTF-8, once.
void ZQ_InitOutput()
{
    if (g_outputInitialized)
        return;
    SetConsoleOutputCP(CP_UTF8);
    g_outputInitialized = true;
}

// Without a filter an unhandled exception starts the system's debugger (under wine, winedbg)
// and the run never ends. The filter writes one line to standard error, where the IDE shows it,
// and ends the process with the exception's code. It allocates nothing: the heap may be what
// failed.
static LONG WINAPI ZQ_CrashFilter(EXCEPTION_POINTERS *info)
{
    const unsigned long code =
        info && info->ExceptionRecord ? (unsigned long)info->ExceptionRecord->ExceptionCode : 0;
    wchar_t text[48] = L"程序异常退出（异常代码 0x";
    size_t n = wcslen(text);
    for (int shift = 28; shift >= 0; shift -= 4)
        text[n++] = L"0123456789ABCDEF"[(code >> shift) & 0xF];
    text[n++] = L'）';
    text[n++] = L'\r';
    text[n++] = L'\n';
    text[n] = 0;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    char bytes[160];
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes), NULL, NULL);
    DWORD written = 0;
    if (error == INVALID_HANDLE_VALUE || error == NULL || size <= 1
        || !WriteFile(error, bytes, (DWORD)(size - 1), &written, NULL))
        OutputDebugStringW(text);
    TerminateProcess(GetCurrentProcess(), (UINT)code);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Installed first in the entry, before the globals are initialised.
void ZQ_InstallCrashFilter()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // Room for the filter's own calls after a stack overflow of the main thread.
    ULONG guarantee = 64 * 1024;
    SetThreadStackGuarantee(&guarantee);
    SetUnhandledExceptionFilter(ZQ_CrashFilter);
}

// Writes the text and a line end in one write: UTF-16 to a console, UTF-8 to a file or pipe, to
// the debugger output when the program has no standard output. The handle is fetched once.
void ZQ_Print(const std::wstring &text)
{
    static const HANDLE output = [] {
        ZQ_InitOutput();
        return GetStdHandle(STD_OUTPUT_HANDLE);
    }();
    const std::wstring line = text + L"\r\n";
    if (output == INVALID_HANDLE_VALUE || output == NULL) {
        OutputDebugStringW(line.c_str());
        return;
    }
    DWORD written = 0;
    // A character device that is no console (NUL) refuses the console call: it gets the bytes.
    if ((GetFileType(output) & ~FILE_TYPE_REMOTE) == FILE_TYPE_CHAR
        && WriteConsoleW(output, line.data(), static_cast<DWORD>(line.size()), &written, NULL))
        return;
    const std::string bytes = WideToUtf8(line);
    if (!bytes.empty())
        WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
}

// ============================================================
// Display text of a value (the items of a printed line, translated text joins)
// ============================================================
std::wstring ZQ_ToOutputStr(const std::wstring &v)
{
    return v;
}

std::wstring ZQ_ToOutputStr(const std::string &v)
{
    return Utf8ToWide(v);
}

// Pointers, numbers and logical values read as ZQ_Str writes them (a null pointer as the empty
// text, doubles with at most 15 significant digits).
std::wstring ZQ_ToOutputStr(const wchar_t *v)
{
    return ZQ_Str(v);
}

std::wstring ZQ_ToOutputStr(const char *v)
{
    return v ? Utf8ToWide(v) : std::wstring();
}

std::wstring ZQ_ToOutputStr(int v)
{
    return ZQ_Str(v);
}

std::wstring ZQ_ToOutputStr(long long v)
{
    return ZQ_Str(v);
}

// The integer kinds that single-value printing also takes, so that a line of several values
// reads them the same way.
inline std::wstring ZQ_ToOutputStr(long v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(unsigned int v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(unsigned long v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(unsigned long long v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(HWND v)
{
    return ZQ_Str(static_cast<int>(reinterpret_cast<intptr_t>(v)));
}

std::wstring ZQ_ToOutputStr(double v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(float v)
{
    return ZQ_Str(v);
}

std::wstring ZQ_ToOutputStr(bool v)
{
    return ZQ_Str(v);
}

// An integer by the int form, a floating value by the double form, a text as it is, a logical
// value as 真 or 假, anything else "[空]".
std::wstring ZQ_ToOutputStr(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
        return ZQ_ToOutputStr(v.intVal);
    case ZQ_Any::TypeDouble:
        return ZQ_ToOutputStr(v.doubleVal);
    case ZQ_Any::TypeString:
        return v.strVal;
    case ZQ_Any::TypeBool:
        return ZQ_ToOutputStr(v.boolVal);
    default:
        return L"[\u7A7A]";
    }
}

// "[" + the texts of the values joined by ", " + "]".
template <typename T, typename F>
static std::wstring ZQ_BracketList(const std::vector<T> &values, F text)
{
    std::wstring line = L"[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += L", ";
        line += text(values[i]);
    }
    return line + L"]";
}

// An element inside brackets: texts in double quotes.
static std::wstring ZQ_OutputElement(const ZQ_Any &v)
{
    return v.type == ZQ_Any::TypeString ? L"\"" + v.strVal + L"\"" : ZQ_ToOutputStr(v);
}

std::wstring ZQ_ToOutputStr(const std::vector<ZQ_Any> &v)
{
    return ZQ_BracketList(v, ZQ_OutputElement);
}

inline std::wstring ZQ_ToOutputStr(const std::vector<std::wstring> &v)
{
    return ZQ_BracketList(v, [](const std::wstring &e) { return L"\"" + e + L"\""; });
}

// One line: planes, rows and elements in nested brackets.
inline std::wstring ZQ_ToOutputStr(const ZQ_Array3D &v)
{
    std::wstring text = L"[";
    for (size_t x = 0; x < v.size(); ++x) {
        if (x > 0)
            text += L", ";
        text += L"[";
        for (size_t y = 0; y < v[x].size(); ++y) {
            if (y > 0)
                text += L", ";
            text += ZQ_ToOutputStr(v[x][y]);
        }
        text += L"]";
    }
    return text + L"]";
}

std::wstring ZQ_ToOutputStr(const ZQ_ByteArray &v)
{
    std::wstring text = L"[";
    wchar_t hex[4];
    for (size_t i = 0; i < v.data.size(); ++i) {
        if (i > 0)
            text += L' ';
        swprintf(hex, 4, L"%02X", static_cast<unsigned int>(v.data[i]));
        text += hex;
    }
    return text + L"]";
}

// A value of a type without a display text of its own.
template <typename T>
std::wstring ZQ_ToOutputStr(const T &)
{
    return L"(user type)";
}

// ============================================================
// Printing: one line per call
// ============================================================
// The text of a value inside a printed array: texts in double quotes, integers, "%.15g",
// 真/假; any other kind gives no text.
static std::wstring ZQ_PrintElement(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeString:
        return L"\"" + v.strVal + L"\"";
    case ZQ_Any::TypeInt:
        return ZQ_Str((long long)v.intVal);
    case ZQ_Any::TypeDouble:
        return ZQ_FormatDouble(v.doubleVal);
    case ZQ_Any::TypeBool:
        return ZQ_Str(v.boolVal);
    default:
        return std::wstring();
    }
}


// Rows of a two-dimensional array: quoted texts, other values by their own text.
static std::wstring ZQ_PrintRow(const std::vector<ZQ_Any> &row)
{
    return ZQ_BracketList(row, [](const ZQ_Any &v) {
        return v.type == ZQ_Any::TypeString ? L"\"" + v.strVal + L"\"" : v.toStr();
    });
}

// A text read as UTF-8: an empty text prints an empty line, one that converts to nothing
// prints nothing.
void ZQ_Print(const std::string &text)
{
    if (text.empty()) {
        ZQ_Print(std::wstring());
        return;
    }
    const std::wstring wide = Utf8ToWide(text);
    if (!wide.empty())
        ZQ_Print(wide);
}

// Literals: without these a pointer would print as a logical value.
void ZQ_Print(const wchar_t *text)
{
    ZQ_Print(std::wstring(text ? text : L""));
}

void ZQ_Print(const char *text)
{
    ZQ_Print(std::string(text ? text : ""));
}

void ZQ_Print(long long v)
{
    ZQ_Print(ZQ_Str((long long)v));
}

// The pointer-sized integer of 32-bit builds; in 64-bit builds the same form takes int, which
// the catch-all below would otherwise print as "(user type)".
void ZQ_Print(int v)
{
    ZQ_Print(static_cast<long long>(v));
}

void ZQ_Print(long v)
{
    ZQ_Print(static_cast<long long>(v));
}

void ZQ_Print(unsigned long long v)
{
    ZQ_Print(static_cast<long long>(v));
}

void ZQ_Print(unsigned long v)
{
    ZQ_Print(static_cast<long long>(v));
}

void ZQ_Print(unsigned int v)
{
    ZQ_Print(static_cast<long long>(v));
}

void ZQ_Print(double v)
{
    ZQ_Print(ZQ_FormatDouble(v));
}

void ZQ_Print(float v)
{
    ZQ_Print(ZQ_ToOutputStr(v));
}

void ZQ_Print(bool v)
{
    ZQ_Print(ZQ_Str(v));
}

void ZQ_Print(HWND v)
{
    wchar_t buffer[16];
    swprintf(buffer, 16, L"%d", static_cast<int>(reinterpret_cast<intptr_t>(v)));
    ZQ_Print(std::wstring(buffer));
}

void ZQ_Print(const ZQ_ByteArray &v)
{
    ZQ_Print(ZQ_ToOutputStr(v));
}

void ZQ_Print(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
        ZQ_Print(static_cast<long long>(v.intVal));
        return;
    case ZQ_Any::TypeDouble:
        ZQ_Print(v.doubleVal);
        return;
    case ZQ_Any::TypeString:
        ZQ_Print(v.strVal);
        return;
    case ZQ_Any::TypeBool:
        ZQ_Print(v.boolVal);
        return;
    default:
        ZQ_Print(std::wstring(L"[\u7A7A]"));
    }
}

void ZQ_Print(const std::vector<ZQ_Any> &v)
{
    ZQ_Print(ZQ_BracketList(v, ZQ_PrintElement));
}

void ZQ_Print(const std::vector<std::wstring> &v)
{
    ZQ_Print(ZQ_ToOutputStr(v));
}

void ZQ_Print(const std::vector<int> &v)
{
    ZQ_Print(ZQ_BracketList(v, [](int e) { return ZQ_Str((long long)e); }));
}

#ifdef _WIN64
void ZQ_Print(const std::vector<intptr_t> &v)
{
    ZQ_Print(ZQ_BracketList(v, [](intptr_t e) { return ZQ_Str((long long)e); }));
}
#endif

void ZQ_Print(const std::vector<double> &v)
{
    ZQ_Print(ZQ_BracketList(v, [](double e) { return ZQ_FormatDouble(e); }));
}

void ZQ_Print(const std::vector<bool> &v)
{
    ZQ_Print(ZQ_BracketList(v, [](bool e) { return ZQ_Str(e); }));
}

// Several lines in one write: one row a line.
void ZQ_Print(const ZQ_Array2D &v)
{
    std::wstring text = L"[\n";
    for (size_t y = 0; y < v.size(); ++y)
        text += L"  " + ZQ_PrintRow(v[y]) + (y + 1 < v.size() ? L",\n" : L"\n");
    ZQ_Print(text + L"]");
}

void ZQ_Print(const ZQ_Array3D &v)
{
    std::wstring text = L"[\n";
    for (size_t x = 0; x < v.size(); ++x) {
        text += L"  [\n";
        for (size_t y = 0; y < v[x].size(); ++y)
            text += L"    " + ZQ_PrintRow(v[x][y]) + (y + 1 < v[x].size() ? L",\n" : L"\n");
        text += x + 1 < v.size() ? L"  ],\n" : L"  ]\n";
    }
    ZQ_Print(text + L"]");
}

// A value of a type without a printed form of its own.
template <typename T>
void ZQ_Print(const T &)
{
    ZQ_Print(std::wstring(L"(user type)"));
}

// Two or more values: their display texts joined by ", " on one line.
template <typename T1, typename T2, typename... Args>
void ZQ_Print(const T1 &a1, const T2 &a2, const Args &...rest)
{
    std::wstring line = ZQ_ToOutputStr(a1) + L", " + ZQ_ToOutputStr(a2);
    int expand[] = {0, (line += L", " + ZQ_ToOutputStr(rest), 0)...};
    (void)expand;
    ZQ_Print(line);
}

// Appends each value's display text to out, ", " before each when out is not empty.
template <typename... Args>
void ZQ_PrintMulti(std::wstring &out, const Args &...values)
{
    int expand[] = {0, (out += (out.empty() ? L"" : L", ") + ZQ_ToOutputStr(values), 0)...};
    (void)expand;
}

void ZQ_PrintArray(const std::vector<ZQ_Any> &v)
{
    ZQ_Print(v);
}
