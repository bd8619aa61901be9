// zq_winlist: the top-level windows of the Windows session it runs in, for the IDE's
// window-handle viewer. Off Windows it runs under wine in the prefix of the programs the IDE
// runs, so it sees their windows and the handles they use.
//
//   zq_winlist list         every top-level window, in the order EnumWindows gives them
//   zq_winlist info <hex>   the window of that handle; nothing when it is no window
//
// One line per window, UTF-8, nine tab-separated fields: the handle in lower-case hexadecimal,
// the process id, the left, top, right and bottom edge of the window rectangle, the class name,
// the title and the process name ("未知" when the process cannot be read). Inside a field a tab,
// a line feed, a carriage return and a backslash are written as \t, \n, \r and \\.
// It ends with 0, or with 2 on arguments it does not understand. It changes nothing.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef PSAPI_VERSION
#define PSAPI_VERSION 2
#endif
#include <windows.h>

#include <psapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const wchar_t kUnknownProcess[] = L"\u672a\u77e5"; // 未知

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0],
                            length, nullptr, nullptr);
    return out;
}

std::string field(const std::wstring &text)
{
    std::string out;
    for (char c : utf8(text)) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The title as the window manager keeps it. GetWindowTextW sends no message to a window of
// another process, so a hung program cannot stop the listing; the buffer grows for long titles.
std::wstring windowTitle(HWND hwnd)
{
    std::vector<wchar_t> buffer(512);
    for (;;) {
        const int length = GetWindowTextW(hwnd, buffer.data(), static_cast<int>(buffer.size()));
        if (length <= 0)
            return std::wstring();
        if (length < static_cast<int>(buffer.size()) - 1 || buffer.size() >= 65536)
            return std::wstring(buffer.data(), length);
        buffer.assign(buffer.size() * 4, L'\0');
    }
}

std::wstring className(HWND hwnd)
{
    wchar_t name[256] = {0};
    const int length = GetClassNameW(hwnd, name, 256);
    return length > 0 ? std::wstring(name, length) : std::wstring();
}

std::wstring processName(DWORD pid)
{
    std::wstring name = kUnknownProcess;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return name;
    HMODULE module = nullptr;
    DWORD needed = 0;
    if (K32EnumProcessModules(process, &module, sizeof(module), &needed) && module) {
        wchar_t buffer[MAX_PATH] = {0};
        const DWORD length = K32GetModuleBaseNameW(process, module, buffer, MAX_PATH);
        if (length > 0)
            name.assign(buffer, length);
    }
    CloseHandle(process);
    return name;
}

class Lister
{
public:
    void print(HWND hwnd)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        RECT rect = {0, 0, 0, 0};
        GetWindowRect(hwnd, &rect);
        auto known = names_.find(pid);
        if (known == names_.end())
            known = names_.emplace(pid, processName(pid)).first;
        char head[160];
        std::snprintf(head, sizeof(head), "%llx\t%lu\t%ld\t%ld\t%ld\t%ld\t",
                      static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(hwnd)),
                      static_cast<unsigned long>(pid), static_cast<long>(rect.left),
                      static_cast<long>(rect.top), static_cast<long>(rect.right),
                      static_cast<long>(rect.bottom));
        const std::string line = head + field(className(hwnd)) + "\t" + field(windowTitle(hwnd))
            + "\t" + field(known->second) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }

private:
    std::map<DWORD, std::wstring> names_; // one process owns many windows
};

BOOL CALLBACK listOne(HWND hwnd, LPARAM lister)
{
    reinterpret_cast<Lister *>(lister)->print(hwnd);
    return TRUE;
}

bool parseHandle(const wchar_t *text, HWND *hwnd)
{
    if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text += 2;
    if (!*text)
        return false;
    unsigned long long value = 0;
    for (; *text; ++text) {
        const wchar_t c = *text;
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        if (digit < 0 || value >> 60)
            return false;
        value = value << 4 | static_cast<unsigned long long>(digit);
    }
    *hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value));
    return true;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    Lister lister;
    if (argc == 2 && std::wstring(argv[1]) == L"list") {
        EnumWindows(listOne, reinterpret_cast<LPARAM>(&lister));
    } else if (argc == 3 && std::wstring(argv[1]) == L"info") {
        HWND hwnd = nullptr;
        if (!parseHandle(argv[2], &hwnd))
            return 2;
        if (hwnd && IsWindow(hwnd))
            lister.print(hwnd);
    } else {
        std::fputs("usage: zq_winlist list | info <hex handle>\n", stderr);
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
