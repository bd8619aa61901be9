// zq_inspector: looks at the windows of a running Win32 program from outside, for tests.
//
// It runs under wine in the same prefix and on the same X display as the program under test, so
// both processes share one window list and one screen. The arguments are steps, run in order; a
// step is a verb followed by its key=value options:
//
//   wait     class=C title=T timeout=MS   waits until a visible top-level window matches (class,
//                                          title or both) and selects it
//   window                                the selected window: class, title, rectangles, visible
//   workarea                              the work area of the selected window's monitor, as
//                                          the program sees it: "workarea" [left,top,right,bottom]
//   children                              every child window: id, class, text, rectangle in the
//                                          selected window's client coordinates, visible, style,
//                                          parent (its handle, and its id; 0 for the window)
//   pixel    x=X y=Y                      the screen colour at a client point of the window
//   click    x=X y=Y | id=N               a left click at a client point or in the middle of a
//                                          child, posted to the deepest visible child there
//   dblclick x=X y=Y | id=N               a posted double click, the same way
//   rightclick x=X y=Y | id=N             a posted right click, the same way (WM_RBUTTONDOWN
//                                          and WM_RBUTTONUP), which opens a control's context menu
//   inputclick x=X y=Y | id=N             a left click as real input (SendInput at the point's
//                                          screen position), for controls that want the mouse
//                                          captured or the window active; button=right clicks
//                                          the right button, count=2 clicks twice (a double click)
//   send     id=N msg=M wparam=W lparam=L sends a message without pointers to the window or a
//                                          child and reports its result
//   chars    id=N text=T                  posts WM_CHAR for each character of T
//   key      id=N vk=V                    posts a key press and release of the virtual key V
//   text     [id=N] [expect=T timeout=MS] the text of the window or of a child; with expect=, once
//                                          it reads T or after MS (20000), for texts that posted
//                                          characters and keys change
//   msgbox   button=B timeout=MS          waits for a message box of the selected window's process,
//                                          reports its title, text and buttons, then presses B (an
//                                          id, or ok, cancel, yes, no, abort, retry, ignore, or a
//                                          button's text); without button= it only reports
//   move     x=X y=Y | id=N               posts WM_MOUSEMOVE at a client point (self-drawn
//                                          components take a press only once hovered)
//   menukeys keys=K,K,... timeout=MS      waits for a visible popup menu (class "#32768") of the
//                                          selected window's process and posts one WM_KEYDOWN per
//                                          key to it, 100 ms apart: down, up, left, right, return,
//                                          escape, home, end (another process cannot read a menu's
//                                          items, so a test sees what the chosen item does)
//   close                                 posts WM_CLOSE to the selected window
//   sleep    ms=MS                        waits
//   screenshot file=PATH                  writes what the screen shows of the selected window
//                                          (its window rectangle) as a 24-bit BMP file once it
//                                          has painted (at most 10 s of waiting); reports its
//                                          size and where the client area starts in it
//
// Where a step takes id=N it takes hwnd=H as well, a child by the handle the children step
// reported (the controls of secondary windows have no identifier).
//
// wait and msgbox take exe=PATH too: then only windows of processes running that executable
// count, so tests that run at the same time in one wine prefix never see each other's windows
// (the window list is the prefix's, not the display's).
//
// It prints one JSON array with one object per step and ends with 0 when every step succeeded.
// A failing step adds {"step": ..., "ok": false, "error": ...} and ends the run with 1.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// How long a step waits for a window's thread to answer a message. Generous, and without
// SMTO_ABORTIFHUNG (which gives up on a thread that has not looked into its queue for 5 s): on
// a busy machine a program's thread answered later than the 2 s this once was, and a step that
// went on without the answer read a text box before the characters posted to it had arrived.
const UINT kMessageTimeoutMs = 60000;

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

std::string jsonUtf8(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string jsonString(const std::wstring &text)
{
    return jsonUtf8(utf8(text));
}

std::string number(long long value)
{
    return std::to_string(value);
}

std::string rectJson(const RECT &r)
{
    return "[" + number(r.left) + "," + number(r.top) + "," + number(r.right) + ","
        + number(r.bottom) + "]";
}

std::wstring className(HWND hwnd)
{
    wchar_t name[256] = {0};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// WM_GETTEXT is marshalled across processes; GetWindowTextW would not ask a control of another
// process for its text.
std::wstring windowText(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &length))
        return std::wstring();
    std::vector<wchar_t> buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buffer.size(),
                             reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL,
                             kMessageTimeoutMs, &copied))
        return std::wstring();
    return std::wstring(buffer.data(), copied < buffer.size() ? copied : buffer.size() - 1);
}

RECT rectInClient(HWND window, HWND child)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

std::wstring normalisedPath(std::wstring path)
{
    for (wchar_t &c : path)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    return path;
}

// The executable a process runs, normalised; empty when the process cannot be asked.
std::wstring processImage(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return std::wstring();
    wchar_t path[4 * MAX_PATH];
    DWORD size = sizeof path / sizeof path[0];
    std::wstring image;
    if (QueryFullProcessImageNameW(process, 0, path, &size))
        image.assign(path, size);
    CloseHandle(process);
    return normalisedPath(image);
}

// Which top-level windows a step means; empty fields match every window.
struct WindowFilter
{
    std::wstring cls;
    std::wstring title;
    std::wstring exe; // normalised
    DWORD pid = 0;

    bool matches(HWND hwnd) const
    {
        if (!IsWindowVisible(hwnd))
            return false;
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (pid && owner != pid)
            return false;
        if (!cls.empty() && className(hwnd) != cls)
            return false;
        if (!title.empty() && windowText(hwnd) != title)
            return false;
        return exe.empty() || processImage(owner) == exe;
    }
};

// Polls the top-level windows until one matches or the time is over.
HWND waitForTopLevel(const WindowFilter &filter, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        struct Find
        {
            const WindowFilter *filter;
            HWND found;
        } find {&filter, nullptr};
        EnumWindows(
            [](HWND hwnd, LPARAM data) -> BOOL {
                Find &f = *reinterpret_cast<Find *>(data);
                if (!f.filter->matches(hwnd))
                    return TRUE;
                f.found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&find));
        if (find.found || GetTickCount() - start > timeoutMs)
            return find.found;
        Sleep(50);
    }
}

struct Step
{
    std::wstring verb;
    std::map<std::wstring, std::wstring> options;

    bool has(const wchar_t *key) const { return options.count(key) != 0; }
    std::wstring text(const wchar_t *key) const
    {
        const auto it = options.find(key);
        return it == options.end() ? std::wstring() : it->second;
    }
    long long integer(const wchar_t *key, long long fallback) const
    {
        const auto it = options.find(key);
        return it == options.end() ? fallback : std::wcstoll(it->second.c_str(), nullptr, 0);
    }
};

struct Failure
{
    std::string message;
};

class Inspector
{
public:
    // Runs one step; returns the JSON members after "step" and "ok", or throws Failure.
    std::string run(const Step &step)
    {
        if (step.verb == L"wait")
            return wait(step);
        if (step.verb == L"sleep") {
            Sleep(static_cast<DWORD>(step.integer(L"ms", 100)));
            return std::string();
        }
        if (step.verb == L"msgbox")
            return messageBox(step);
        if (!target_)
            throw Failure {"no window selected: run a wait step first"};
        if (!IsWindow(target_))
            throw Failure {"the selected window no longer exists"};
        if (step.verb == L"window")
            return windowInfo(target_);
        if (step.verb == L"workarea") {
            MONITORINFO monitor = {};
            monitor.cbSize = sizeof(monitor);
            if (!GetMonitorInfoW(MonitorFromWindow(target_, MONITOR_DEFAULTTONEAREST), &monitor))
                throw Failure {"no monitor information for the selected window"};
            return ",\"workarea\":" + rectJson(monitor.rcWork);
        }
        if (step.verb == L"children")
            return children();
        if (step.verb == L"pixel")
            return pixel(step);
        if (step.verb == L"click")
            return click(step);
        if (step.verb == L"dblclick")
            return postMouse(step, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
                             MK_LBUTTON);
        if (step.verb == L"rightclick")
            return postMouse(step, {WM_RBUTTONDOWN, WM_RBUTTONUP}, MK_RBUTTON);
        if (step.verb == L"inputclick")
            return inputClick(step);
        if (step.verb == L"send")
            return sendMessage(step);
        if (step.verb == L"chars")
            return postChars(step);
        if (step.verb == L"key")
            return postKey(step);
        if (step.verb == L"move")
            return postMouse(step, {}, 0);
        if (step.verb == L"menukeys")
            return menuKeys(step);
        if (step.verb == L"text")
            return readText(step);
        if (step.verb == L"screenshot")
            return screenshot(step);
        if (step.verb == L"close") {
            PostMessageW(target_, WM_CLOSE, 0, 0);
            return std::string();
        }
        throw Failure {"unknown step " + utf8(step.verb)};
    }

private:
    HWND target_ = nullptr;

    static std::string windowInfo(HWND hwnd)
    {
        RECT window = {0, 0, 0, 0};
        RECT client = {0, 0, 0, 0};
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        return ",\"hwnd\":" + number(reinterpret_cast<INT_PTR>(hwnd)) + ",\"pid\":" + number(pid)
            + ",\"class\":" + jsonString(className(hwnd)) + ",\"title\":"
            + jsonString(windowText(hwnd)) + ",\"rect\":" + rectJson(window) + ",\"client\":["
            + number(client.right - client.left) + "," + number(client.bottom - client.top)
            + "],\"visible\":" + (IsWindowVisible(hwnd) ? "true" : "false");
    }

    std::string wait(const Step &step)
    {
        WindowFilter filter;
        filter.cls = step.text(L"class");
        filter.title = step.text(L"title");
        filter.exe = normalisedPath(step.text(L"exe"));
        if (filter.cls.empty() && filter.title.empty() && filter.exe.empty())
            throw Failure {"wait needs class=, title= or exe="};
        HWND found = waitForTopLevel(filter, static_cast<DWORD>(step.integer(L"timeout", 20000)));
        if (!found)
            throw Failure {"no visible window with class \"" + utf8(filter.cls) + "\", title \""
                           + utf8(filter.title) + "\" and executable \"" + utf8(filter.exe) + "\""};
        target_ = found;
        // Whatever the program queued before (its first painting among it) is done first.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &ignored);
        return windowInfo(found);
    }

    std::string children()
    {
        struct Walk
        {
            HWND top;
            std::string json;
        } walk {target_, std::string()};
        EnumChildWindows(
            target_,
            [](HWND child, LPARAM data) -> BOOL {
                Walk &w = *reinterpret_cast<Walk *>(data);
                if (!w.json.empty())
                    w.json += ",";
                HWND parent = GetParent(child);
                w.json += "{\"hwnd\":" + number(reinterpret_cast<INT_PTR>(child))
                    + ",\"parent\":" + number(reinterpret_cast<INT_PTR>(parent)) + ",\"parentId\":"
                    + number(parent == w.top ? 0 : GetDlgCtrlID(parent)) + ",\"style\":"
                    + number(static_cast<long long>(
                        static_cast<unsigned long>(GetWindowLongPtrW(child, GWL_STYLE))))
                    + ",\"id\":" + number(GetDlgCtrlID(child)) + ",\"class\":"
                    + jsonString(className(child)) + ",\"text\":" + jsonString(windowText(child))
                    + ",\"rect\":" + rectJson(rectInClient(w.top, child))
                    + ",\"visible\":" + (IsWindowVisible(child) ? "true" : "false") + "}";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&walk));
        return ",\"children\":[" + walk.json + "]";
    }

    HWND stepWindow(const Step &step) const
    {
        if (step.has(L"hwnd")) {
            HWND child = reinterpret_cast<HWND>(static_cast<INT_PTR>(step.integer(L"hwnd", 0)));
            if (!IsWindow(child) || !IsChild(target_, child))
                throw Failure {"no child window with that handle"};
            return child;
        }
        if (!step.has(L"id"))
            return target_;
        HWND child = GetDlgItem(target_, static_cast<int>(step.integer(L"id", 0)));
        if (!child) {
            struct Find
            {
                int id;
                HWND found;
            } find {static_cast<int>(step.integer(L"id", 0)), nullptr};
            EnumChildWindows(
                target_,
                [](HWND hwnd, LPARAM data) -> BOOL {
                    Find &f = *reinterpret_cast<Find *>(data);
                    if (GetDlgCtrlID(hwnd) != f.id)
                        return TRUE;
                    f.found = hwnd;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&find));
            child = find.found;
        }
        if (!child)
            throw Failure {"no child with id " + utf8(step.text(L"id"))};
        return child;
    }

    // The screen shows what the program drew, so the colour is read from the screen at the
    // point's screen position.
    std::string pixel(const Step &step)
    {
        POINT p
            = {static_cast<LONG>(step.integer(L"x", 0)), static_cast<LONG>(step.integer(L"y", 0))};
        waitUntilPainted(target_);
        ClientToScreen(target_, &p);
        const auto read = [&p] {
            HDC screen = GetDC(nullptr);
            const COLORREF colour = GetPixel(screen, p.x, p.y);
            ReleaseDC(nullptr, screen);
            return colour;
        };
        const COLORREF colour = untilSteady(read);
        if (colour == CLR_INVALID)
            throw Failure {"the point is outside the screen"};
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                      GetBValue(colour));
        return ",\"screen\":[" + number(p.x) + "," + number(p.y) + "],\"rgb\":\"" + hex + "\"";
    }

    // Copies the window's rectangle of the screen into a bottom-up 24-bit BMP.
    std::string screenshot(const Step &step)
    {
        const std::wstring file = step.text(L"file");
        if (file.empty())
            throw Failure {"screenshot needs file="};
        waitUntilPainted(target_);
        RECT r = {0, 0, 0, 0};
        GetWindowRect(target_, &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        if (width <= 0 || height <= 0)
            throw Failure {"the window has no area"};
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof info;
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        const auto read = [&] {
            HDC screen = GetDC(nullptr);
            HDC memory = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
            SelectObject(memory, old);
            BITMAPINFOHEADER format = info;
            std::vector<unsigned char> taken(static_cast<size_t>(stride) * height);
            GetDIBits(memory, bitmap, 0, height, taken.data(),
                      reinterpret_cast<BITMAPINFO *>(&format), DIB_RGB_COLORS);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(nullptr, screen);
            return taken;
        };
        const std::vector<unsigned char> pixels = untilSteady(read);
        BITMAPFILEHEADER head = {};
        head.bfType = 0x4D42;
        head.bfOffBits = sizeof head + sizeof info;
        head.bfSize = head.bfOffBits + static_cast<DWORD>(pixels.size());
        FILE *out = _wfopen(file.c_str(), L"wb");
        if (!out)
            throw Failure {"cannot write " + utf8(file)};
        const bool written = std::fwrite(&head, sizeof head, 1, out) == 1
            && std::fwrite(&info, sizeof info, 1, out) == 1
            && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
        std::fclose(out);
        if (!written)
            throw Failure {"cannot write " + utf8(file)};
        POINT origin = {0, 0};
        ClientToScreen(target_, &origin);
        return ",\"size\":[" + number(width) + "," + number(height) + "],\"client\":["
            + number(origin.x - r.left) + "," + number(origin.y - r.top) + "]";
    }

    // A window just shown or changed has its painting still to come: a look before it showed a
    // button without its face. Waits until neither the window nor a shown child of it has an
    // update region (wine's server keeps them, so another process can ask), each look followed
    // by a sent message, which the thread takes only after the paint it is in. A window that
    // keeps invalidating itself is looked at after 10 s as it is: the test judges the pixels.
    void waitUntilPainted(HWND hwnd)
    {
        const DWORD start = GetTickCount();
        for (;;) {
            bool pending = GetUpdateRect(hwnd, nullptr, FALSE) != 0;
            if (!pending) {
                EnumChildWindows(
                    hwnd,
                    [](HWND child, LPARAM found) -> BOOL {
                        if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
                            *reinterpret_cast<bool *>(found) = true;
                            return FALSE;
                        }
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&pending));
            }
            settle(hwnd);
            if (!pending || GetTickCount() - start > 10000)
                return;
            Sleep(20);
        }
    }

    // What the screen shows of a window that has painted: wine puts a window's painting on the
    // X server a little after the paint (its window surfaces are flushed when the thread next
    // waits, or by a timer), so a look right after the paint read the black of a window not yet
    // drawn on a loaded machine. Reads until three reads 50 ms apart agree, each after a sent
    // message; after 10 s the last read is taken as it is.
    template<typename Read> auto untilSteady(Read read) -> decltype(read())
    {
        auto seen = read();
        const DWORD start = GetTickCount();
        for (int same = 0; same < 2 && GetTickCount() - start < 10000;) {
            Sleep(50);
            settle(target_);
            auto again = read();
            same = again == seen ? same + 1 : 0;
            seen = std::move(again);
        }
        return seen;
    }

    // The client point a step names: x= and y=, or the middle of the child id=.
    POINT stepPoint(const Step &step) const
    {
        if (step.has(L"id") || step.has(L"hwnd")) {
            const RECT r = rectInClient(target_, stepWindow(step));
            return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        return {static_cast<LONG>(step.integer(L"x", 0)), static_cast<LONG>(step.integer(L"y", 0))};
    }

    // The deepest visible child under a client point, and the point in its coordinates.
    HWND deepestChildAt(POINT p, POINT *local) const
    {
        HWND hit = target_;
        *local = p;
        for (;;) {
            HWND child
                = ChildWindowFromPointEx(hit, *local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            if (!child || child == hit)
                break;
            MapWindowPoints(hit, child, local, 1);
            hit = child;
        }
        return hit;
    }

    // Posts a mouse move and then the button messages to the deepest visible child under the
    // step's point; `held` is the button's key state while it is down.
    std::string postMouse(const Step &step, const std::vector<UINT> &messages, WPARAM held)
    {
        POINT local;
        HWND hit = deepestChildAt(stepPoint(step), &local);
        const LPARAM at = MAKELPARAM(local.x, local.y);
        PostMessageW(hit, WM_MOUSEMOVE, 0, at);
        for (UINT message : messages) {
            const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN
                || message == WM_LBUTTONDBLCLK;
            PostMessageW(hit, message, down ? held : 0, at);
        }
        return ",\"hit\":" + number(reinterpret_cast<INT_PTR>(hit))
            + ",\"class\":" + jsonString(className(hit)) + ",\"at\":[" + number(local.x) + ","
            + number(local.y) + "]";
    }

    // Keys for an open popup menu, which takes them as posted key-down messages of its own.
    std::string menuKeys(const Step &step)
    {
        static const std::map<std::wstring, UINT> named
            = {{L"down", VK_DOWN},   {L"up", VK_UP},         {L"left", VK_LEFT},
               {L"right", VK_RIGHT}, {L"return", VK_RETURN}, {L"escape", VK_ESCAPE},
               {L"home", VK_HOME},   {L"end", VK_END}};
        std::vector<UINT> keys;
        const std::wstring list = step.text(L"keys");
        size_t start = 0;
        while (start <= list.size()) {
            const size_t comma = std::min(list.find(L',', start), list.size());
            const std::wstring name = list.substr(start, comma - start);
            const auto it = named.find(name);
            if (it == named.end())
                throw Failure {"menukeys: unknown key \"" + utf8(name) + "\""};
            keys.push_back(it->second);
            start = comma + 1;
        }
        WindowFilter filter;
        filter.cls = L"#32768";
        GetWindowThreadProcessId(target_, &filter.pid);
        HWND menu = waitForTopLevel(filter, static_cast<DWORD>(step.integer(L"timeout", 20000)));
        if (!menu)
            throw Failure {"no popup menu appeared"};
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0)
                Sleep(100);
            const UINT scan = MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC);
            PostMessageW(menu, WM_KEYDOWN, keys[i], 1 | (static_cast<LPARAM>(scan) << 16));
        }
        return ",\"menu\":" + number(reinterpret_cast<INT_PTR>(menu))
            + ",\"keys\":" + number(static_cast<long long>(keys.size()));
    }

    std::string click(const Step &step)
    {
        return postMouse(step, {WM_LBUTTONDOWN, WM_LBUTTONUP}, MK_LBUTTON);
    }

    // A left click through the system's input queue: the window comes to the front, the cursor
    // moves to the point, the button goes down and up.
    std::string inputClick(const Step &step)
    {
        POINT p = stepPoint(step);
        POINT local;
        HWND hit = deepestChildAt(p, &local);
        SetForegroundWindow(target_);
        // The press must not meet the window's activation halfway: a focus change between press
        // and release takes a button's pressed state back, and the release reports nothing (a
        // window hidden just before left the activation of this one under way). So the click
        // waits until the window's thread has made it active, and it has stayed active over
        // three looks of that thread into its queue: the X server's answer to the hiding (the
        // focus leaving the hidden window) reaches the thread some time after wine made the next
        // window active, and a single look could come before it (under load the click was lost).
        // A window that never becomes active fails the step instead of taking a click that
        // would go astray.
        const DWORD thread = GetWindowThreadProcessId(target_, nullptr);
        int steadyLooks = 0;
        for (int i = 0; i < 400 && steadyLooks < 3; ++i) {
            GUITHREADINFO info = {};
            info.cbSize = sizeof(info);
            const bool active = GetForegroundWindow() == target_ && GetGUIThreadInfo(thread, &info)
                && info.hwndActive == target_;
            steadyLooks = active ? steadyLooks + 1 : 0;
            settle(target_);
            if (steadyLooks < 3)
                Sleep(50);
        }
        if (steadyLooks < 3)
            throw Failure {"the window did not become the active window for the click"};
        ClientToScreen(target_, &p);
        SetCursorPos(p.x, p.y);
        const bool right = step.text(L"button") == L"right";
        const int count = step.integer(L"count", 1) == 2 ? 2 : 1;
        INPUT input[4] = {};
        for (int i = 0; i < 2 * count; ++i) {
            input[i].type = INPUT_MOUSE;
            if (i % 2 == 0)
                input[i].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
            else
                input[i].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        }
        if (SendInput(2 * count, input, sizeof(INPUT)) != UINT(2 * count))
            throw Failure {"SendInput did not take the click"};
        // The click is handled before the next step looks.
        Sleep(100);
        settle(target_);
        return ",\"hit\":" + number(reinterpret_cast<INT_PTR>(hit)) + ",\"class\":"
            + jsonString(className(hit)) + ",\"screen\":[" + number(p.x) + "," + number(p.y) + "]";
    }

    std::string readText(const Step &step)
    {
        HWND hwnd = stepWindow(step);
        std::wstring text = windowText(hwnd);
        if (step.has(L"expect")) {
            const std::wstring expected = step.text(L"expect");
            const DWORD limit = static_cast<DWORD>(step.integer(L"timeout", 20000));
            const DWORD start = GetTickCount();
            while (text != expected && GetTickCount() - start < limit) {
                Sleep(20);
                text = windowText(hwnd);
            }
        }
        return ",\"text\":" + jsonString(text);
    }

    // The message must carry no pointer: its parameters are numbers in the other process.
    std::string sendMessage(const Step &step)
    {
        if (!step.has(L"msg"))
            throw Failure {"send needs msg="};
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(stepWindow(step), static_cast<UINT>(step.integer(L"msg", 0)),
                                 static_cast<WPARAM>(step.integer(L"wparam", 0)),
                                 static_cast<LPARAM>(step.integer(L"lparam", 0)), SMTO_NORMAL,
                                 kMessageTimeoutMs, &result))
            throw Failure {"the message was not answered"};
        return ",\"result\":" + number(static_cast<long long>(static_cast<LONG_PTR>(result)));
    }

    // Lets the window's thread handle the `posted` messages posted to it: a sent message is
    // handled at the thread's next look into its queue, and each look takes at most one posted
    // message, so posted + 1 sends mostly return after all of them were dispatched. Not always:
    // sent messages go before posted ones, and a send that reaches the queue before the thread
    // has taken the posted message is answered first (on a busy machine a text box was read
    // before its last posted character). A step that reads what posted input changed waits for
    // the change instead (text expect=).
    void settle(HWND hwnd, int posted = 0)
    {
        for (int i = 0; i <= posted; ++i) {
            DWORD_PTR ignored = 0;
            if (!SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, kMessageTimeoutMs,
                                     &ignored)) {
                // A window the step closed has nothing left to handle.
                if (!IsWindow(hwnd))
                    return;
                throw Failure {"the window's thread did not take its messages within 60 s"};
            }
        }
    }

    std::string postChars(const Step &step)
    {
        HWND hwnd = stepWindow(step);
        const std::wstring text = step.text(L"text");
        for (wchar_t c : text)
            PostMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1);
        settle(hwnd, int(text.size()));
        return ",\"posted\":" + number(static_cast<long long>(text.size()));
    }

    std::string postKey(const Step &step)
    {
        if (!step.has(L"vk"))
            throw Failure {"key needs vk="};
        HWND hwnd = stepWindow(step);
        const UINT vk = static_cast<UINT>(step.integer(L"vk", 0));
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(hwnd, WM_KEYDOWN, vk, scan | 1);
        PostMessageW(hwnd, WM_KEYUP, vk, scan | 1 | (1 << 30) | (1u << 31));
        settle(hwnd, 2);
        return ",\"vk\":" + number(vk);
    }

    std::string messageBox(const Step &step)
    {
        WindowFilter filter;
        filter.cls = L"#32770";
        filter.exe = normalisedPath(step.text(L"exe"));
        if (target_)
            GetWindowThreadProcessId(target_, &filter.pid);
        HWND box = waitForTopLevel(filter, static_cast<DWORD>(step.integer(L"timeout", 20000)));
        if (!box)
            throw Failure {"no message box appeared"};

        struct Parts
        {
            std::wstring text;
            std::vector<std::pair<int, std::wstring>> buttons;
        } parts;
        EnumChildWindows(
            box,
            [](HWND child, LPARAM data) -> BOOL {
                Parts &p = *reinterpret_cast<Parts *>(data);
                const std::wstring cls = className(child);
                if (cls == L"Button" && IsWindowVisible(child))
                    p.buttons.emplace_back(GetDlgCtrlID(child), windowText(child));
                else if (cls == L"Static" && GetDlgCtrlID(child) == 0xFFFF)
                    p.text = windowText(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&parts));

        std::string buttons;
        for (const auto &b : parts.buttons) {
            if (!buttons.empty())
                buttons += ",";
            buttons += "{\"id\":" + number(b.first) + ",\"text\":" + jsonString(b.second) + "}";
        }
        std::string json = ",\"title\":" + jsonString(windowText(box))
            + ",\"text\":" + jsonString(parts.text) + ",\"buttons\":[" + buttons + "]";

        if (step.has(L"button")) {
            const int id = buttonId(step.text(L"button"), parts.buttons);
            if (id == 0)
                throw Failure {"the message box has no button " + utf8(step.text(L"button"))};
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
            json += ",\"pressed\":" + number(id);
        }
        return json;
    }

    static int buttonId(const std::wstring &wanted,
                        const std::vector<std::pair<int, std::wstring>> &buttons)
    {
        static const std::map<std::wstring, int> named = {
            {L"ok", IDOK},         {L"cancel", IDCANCEL}, {L"abort", IDABORT}, {L"retry", IDRETRY},
            {L"ignore", IDIGNORE}, {L"yes", IDYES},       {L"no", IDNO}};
        int id = 0;
        const auto it = named.find(wanted);
        if (it != named.end())
            id = it->second;
        else if (!wanted.empty() && wanted.find_first_not_of(L"0123456789") == std::wstring::npos)
            id = std::wcstol(wanted.c_str(), nullptr, 10);
        for (const auto &b : buttons) {
            if (id != 0 ? b.first == id : b.second == wanted)
                return b.first;
        }
        return 0;
    }
};

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::vector<Step> steps;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const size_t eq = arg.find(L'=');
        if (eq == std::wstring::npos) {
            steps.push_back(Step {arg, {}});
        } else if (!steps.empty()) {
            steps.back().options[arg.substr(0, eq)] = arg.substr(eq + 1);
        } else {
            std::fputs(
                "[{\"step\":\"\",\"ok\":false,\"error\":\"an option before the first step\"}]\n",
                stdout);
            return 2;
        }
    }

    Inspector inspector;
    std::string out = "[";
    int code = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            out += ",\n";
        out += "{\"step\":" + jsonString(steps[i].verb);
        try {
            out += ",\"ok\":true" + inspector.run(steps[i]) + "}";
        } catch (const Failure &failure) {
            out += ",\"ok\":false,\"error\":" + jsonUtf8(failure.message) + "}";
            code = 1;
            break;
        }
    }
    out += "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return code;
}
