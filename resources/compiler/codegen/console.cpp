// [section 10] output console and printing, beyond the wide-text line: not written yet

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
