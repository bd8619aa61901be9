// A stand-in for powershell.exe beside the files driver: it shows what it was given. Its output
// (UTF-8 with a byte-order mark, as the real script writes) is three lines: "cmd=" and its
// command line, "env=" and ZQ_DOCX_PATH of its environment, "script=" and the decoded text of
// -EncodedCommand. A path holding "fail" makes it exit with 2, as the script does for a document
// without text.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <fcntl.h>
#include <string>

static std::wstring decodeBase64Utf16(const std::wstring &text)
{
    static const std::wstring digits
        = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    for (wchar_t c : text) {
        const size_t value = digits.find(c);
        if (value == std::wstring::npos)
            break;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    std::wstring out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i])
                                    | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

int wmain()
{
    const std::wstring command = GetCommandLineW();
    const wchar_t *path = _wgetenv(L"ZQ_DOCX_PATH");
    const std::wstring env = path ? path : L"";
    const wchar_t *option = L"-EncodedCommand ";
    const size_t at = command.find(option);
    const std::wstring script
        = at == std::wstring::npos ? std::wstring() : decodeBase64Utf16(command.substr(at + wcslen(option)));
    const std::wstring text = L"cmd=" + command + L"\nenv=" + env + L"\nscript=" + script;
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, NULL, 0, NULL, NULL);
    std::string bytes(length > 0 ? length - 1 : 0, '\0');
    if (length > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], length, NULL, NULL);
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite("\xEF\xBB\xBF", 1, 3, stdout);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
    return env.find(L"fail") != std::wstring::npos ? 2 : 0;
}
