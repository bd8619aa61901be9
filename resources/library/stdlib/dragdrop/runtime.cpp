// Runtime of the dragdrop support library (拖放支持库): windows that accept files dragged from
// the shell, the paths of the last drop on each of them, a callback run after a drop, the
// object form 拖放类 (ZQ_DragDropClass), and the revocation of every registration when the
// program ends.
//
// A registered window is subclassed (one subclass of this module's own identifier), so its
// WM_DROPFILES reaches the module whatever procedure the window has; the drop's handle is read
// and released there. The module's state is guarded by one lock that is never held while a
// callback runs, so a callback may call every function of the module.

#include <commctrl.h>
#include <mutex>
#include <set>

namespace {

const UINT_PTR ZQ_DragDropSubclassId = 0x5A514444;

struct ZQ_DragDropWindow
{
    std::vector<std::wstring> files; // the last drop, in the order the shell gave them
    unsigned long long drop = 0; // sequence number of that drop; 0 before any
    std::function<void(intptr_t)> callback;
};

struct ZQ_DragDropState
{
    std::mutex lock;
    std::map<HWND, ZQ_DragDropWindow> windows;
    unsigned long long drops = 0;
};

ZQ_DragDropState &ZQ_DragDropRegistrations()
{
    static ZQ_DragDropState state;
    return state;
}

// The paths of a drop, each read with its own length (no fixed buffer, so long paths arrive
// whole).
std::vector<std::wstring> ZQ_DragDropReadFiles(HDROP drop)
{
    std::vector<std::wstring> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, NULL, 0);
        std::wstring path(length + 1, L'\0');
        const UINT got = DragQueryFileW(drop, i, &path[0], length + 1);
        path.resize(got < length ? got : length);
        if (!path.empty())
            files.push_back(path);
    }
    return files;
}

void ZQ_DragDropForget(HWND hwnd);

LRESULT CALLBACK ZQ_DragDropSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR)
{
    if (msg == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::wstring> files = ZQ_DragDropReadFiles(drop);
        DragFinish(drop);
        std::function<void(intptr_t)> callback;
        {
            ZQ_DragDropState &s = ZQ_DragDropRegistrations();
            std::lock_guard<std::mutex> guard(s.lock);
            auto it = s.windows.find(hwnd);
            if (it != s.windows.end()) {
                it->second.files.swap(files);
                it->second.drop = ++s.drops;
                callback = it->second.callback;
            }
        }
        if (callback)
            callback(reinterpret_cast<intptr_t>(hwnd));
        return 0;
    }
    if (msg == WM_NCDESTROY)
        ZQ_DragDropForget(hwnd);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// Drops a window's registration and its subclass; the caller holds no lock.
void ZQ_DragDropForget(HWND hwnd)
{
    {
        ZQ_DragDropState &s = ZQ_DragDropRegistrations();
        std::lock_guard<std::mutex> guard(s.lock);
        s.windows.erase(hwnd);
    }
    RemoveWindowSubclass(hwnd, ZQ_DragDropSubclassProc, ZQ_DragDropSubclassId);
}

bool ZQ_DragDropKnown(HWND hwnd)
{
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.windows.count(hwnd) != 0;
}

} // namespace

// Lets a window accept dropped files (or stop accepting them); false for a missing window.
bool ZQ_DragDrop_Register(intptr_t window, bool acceptFiles = true)
{
    HWND hwnd = (HWND)window;
    if (!hwnd || !IsWindow(hwnd))
        return false;
    if (!acceptFiles) {
        DragAcceptFiles(hwnd, FALSE);
        ZQ_DragDropForget(hwnd);
        return true;
    }
    if (!SetWindowSubclass(hwnd, ZQ_DragDropSubclassProc, ZQ_DragDropSubclassId, 0))
        return false;
    DragAcceptFiles(hwnd, TRUE);
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    s.windows[hwnd]; // keeps an earlier registration's files and callback
    return true;
}

// Stops a registered window accepting drops and forgets its files and callback.
bool ZQ_DragDrop_Unregister(intptr_t window)
{
    HWND hwnd = (HWND)window;
    if (!hwnd || !ZQ_DragDropKnown(hwnd))
        return false;
    if (IsWindow(hwnd))
        DragAcceptFiles(hwnd, FALSE);
    ZQ_DragDropForget(hwnd);
    return true;
}

// Revokes every registration that is still a window; the program entry calls it at the end.
void ZQ_DragDrop_UnregisterAll()
{
    std::vector<HWND> windows;
    {
        ZQ_DragDropState &s = ZQ_DragDropRegistrations();
        std::lock_guard<std::mutex> guard(s.lock);
        for (const auto &entry : s.windows)
            windows.push_back(entry.first);
    }
    for (HWND hwnd : windows)
        ZQ_DragDrop_Unregister(reinterpret_cast<intptr_t>(hwnd));
}

bool ZQ_DragDrop_IsRegistered(intptr_t window)
{
    return window && ZQ_DragDropKnown((HWND)window);
}

int ZQ_DragDrop_GetFileCount(intptr_t window)
{
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((HWND)window);
    return it == s.windows.end() ? 0 : static_cast<int>(it->second.files.size());
}

// A path of the window's last drop; empty outside the drop's range.
std::wstring ZQ_DragDrop_GetFilePath(intptr_t window, intptr_t index = 0)
{
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((HWND)window);
    if (it == s.windows.end() || index < 0 || static_cast<size_t>(index) >= it->second.files.size())
        return std::wstring();
    return it->second.files[static_cast<size_t>(index)];
}

std::vector<ZQ_Any> ZQ_DragDrop_GetFilePaths(intptr_t window)
{
    std::vector<ZQ_Any> paths;
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((HWND)window);
    if (it != s.windows.end()) {
        for (const std::wstring &path : it->second.files)
            paths.push_back(ZQ_Any(path));
    }
    return paths;
}

void ZQ_DragDrop_ClearFiles(intptr_t window)
{
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((HWND)window);
    if (it != s.windows.end())
        it->second.files.clear();
}

// The function run after each drop on a registered window, with that window's handle; an
// empty one clears it. Ignored for a window that is not registered.
void ZQ_DragDrop_SetDropCallback(intptr_t window,
                                 std::function<void(intptr_t)> callback
                                 = std::function<void(intptr_t)>())
{
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((HWND)window);
    if (it != s.windows.end())
        it->second.callback = callback;
}

void ZQ_DragDrop_ClearDropCallback(intptr_t window)
{
    ZQ_DragDrop_SetDropCallback(window, std::function<void(intptr_t)>());
}

// The sequence number of the window's last drop (later drops have larger ones); 0 before any
// and for a window that is not registered.
unsigned long long ZQ_DragDrop_DropNumber(intptr_t window)
{
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((HWND)window);
    return it == s.windows.end() ? 0 : it->second.drop;
}

// 拖放类: the windows one object registered; what it reads is the last drop on any of them. Its
// members call the module's functions only, since the class is copied whole into the other
// units of a split program.
class ZQ_DragDropClass
{
public:
    bool registerDrop(intptr_t window, bool acceptFiles = true)
    {
        if (!ZQ_DragDrop_Register(window, acceptFiles))
            return false;
        forget(window);
        if (acceptFiles)
            m_windows.push_back(window);
        return true;
    }
    bool unregisterDrop(intptr_t window)
    {
        forget(window);
        return ZQ_DragDrop_Unregister(window);
    }
    void unregisterAll()
    {
        const std::vector<intptr_t> windows = m_windows;
        for (intptr_t window : windows)
            unregisterDrop(window);
    }
    bool isRegistered(intptr_t window) const
    {
        for (intptr_t own : m_windows) {
            if (own == window)
                return ZQ_DragDrop_IsRegistered(window);
        }
        return false;
    }
    int getFileCount() const { return ZQ_DragDrop_GetFileCount(lastDropped()); }
    std::wstring getFilePath(intptr_t index = 0) const
    {
        return ZQ_DragDrop_GetFilePath(lastDropped(), index);
    }
    std::vector<ZQ_Any> getFilePaths() const { return ZQ_DragDrop_GetFilePaths(lastDropped()); }
    void clearFiles()
    {
        for (intptr_t window : m_windows)
            ZQ_DragDrop_ClearFiles(window);
    }
    // Without a callback, as the free command: the window's callback is cleared.
    void setDropCallback(intptr_t window,
                         const std::function<void(intptr_t)> &callback = std::function<void(intptr_t)>())
    {
        ZQ_DragDrop_SetDropCallback(window, callback);
    }
    void clearDropCallback(intptr_t window) { ZQ_DragDrop_ClearDropCallback(window); }

private:
    void forget(intptr_t window)
    {
        for (size_t i = 0; i < m_windows.size(); ++i) {
            if (m_windows[i] == window) {
                m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // The object's window that took the latest drop (0 when none did).
    intptr_t lastDropped() const
    {
        intptr_t found = 0;
        unsigned long long latest = 0;
        for (intptr_t window : m_windows) {
            const unsigned long long drop = ZQ_DragDrop_DropNumber(window);
            if (drop > latest) {
                latest = drop;
                found = window;
            }
        }
        return found;
    }

    std::vector<intptr_t> m_windows;
};
