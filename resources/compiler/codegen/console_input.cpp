// ============================================================
// Console input: one line of text
// ============================================================

// Shows the prompt without a line end and reads one line: UTF-16 from a console, UTF-8 from a
// file or pipe, read byte by byte so that nothing after the line is taken from the stream. The
// line end (CR LF or LF) is not part of the result; at the end of the input the result is what
// was read, possibly empty.
std::wstring ZQ_Input(const std::wstring &prompt = L"")
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!prompt.empty()) {
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD written = 0;
        if (output != INVALID_HANDLE_VALUE && output != NULL) {
            ZQ_InitOutput();
            if (!((GetFileType(output) & ~FILE_TYPE_REMOTE) == FILE_TYPE_CHAR
                  && WriteConsoleW(output, prompt.data(), static_cast<DWORD>(prompt.size()),
                                   &written, NULL))) {
                const std::string bytes = WideToUtf8(prompt);
                WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          NULL);
            }
        }
    }
    if (input == INVALID_HANDLE_VALUE || input == NULL)
        return std::wstring();
    std::wstring line;
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        wchar_t c = 0;
        DWORD read = 0;
        while (ReadConsoleW(input, &c, 1, &read, NULL) && read == 1 && c != L'\n')
            line.push_back(c);
    } else {
        std::string bytes;
        char c = 0;
        DWORD read = 0;
        while (ReadFile(input, &c, 1, &read, NULL) && read == 1 && c != '\n')
            bytes.push_back(c);
        line = Utf8ToWide(bytes);
    }
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    return line;
}
