// [section 10] output console and printing, beyond the wide-text line and the display texts: not
// written yet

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
inline std::wstring ZQ_ToOutputStr(const std::wstring &v)
{
    return v;
}

inline std::wstring ZQ_ToOutputStr(const std::string &v)
{
    return Utf8ToWide(v);
}

// Pointers, numbers and logical values read as ZQ_Str writes them (a null pointer as the empty
// text, doubles with at most 15 significant digits).
inline std::wstring ZQ_ToOutputStr(const wchar_t *v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(const char *v)
{
    return v ? Utf8ToWide(v) : std::wstring();
}

inline std::wstring ZQ_ToOutputStr(int v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(long long v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(double v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(float v)
{
    return ZQ_Str(v);
}

inline std::wstring ZQ_ToOutputStr(bool v)
{
    return ZQ_Str(v);
}

// An integer by the int form, a floating value by the double form, a text as it is, a logical
// value as 真 or 假, anything else "[空]".
inline std::wstring ZQ_ToOutputStr(const ZQ_Any &v)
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

// An element inside brackets: texts in double quotes.
static std::wstring ZQ_OutputElement(const ZQ_Any &v)
{
    return v.type == ZQ_Any::TypeString ? L"\"" + v.strVal + L"\"" : ZQ_ToOutputStr(v);
}

inline std::wstring ZQ_ToOutputStr(const std::vector<ZQ_Any> &v)
{
    std::wstring text = L"[";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0)
            text += L", ";
        text += ZQ_OutputElement(v[i]);
    }
    return text + L"]";
}

inline std::wstring ZQ_ToOutputStr(const std::vector<std::wstring> &v)
{
    std::wstring text = L"[";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0)
            text += L", ";
        text += L"\"" + v[i] + L"\"";
    }
    return text + L"]";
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
