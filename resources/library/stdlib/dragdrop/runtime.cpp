// Runtime of the dragdrop support library (拖放支持库): windows that accept files dragged from
// the shell, and the revocation of every such registration when the program ends.

#include <mutex>
#include <set>

namespace {

struct ZQ_DragDropState
{
    std::mutex lock;
    std::set<HWND> windows;
};

ZQ_DragDropState &ZQ_DragDropRegistrations()
{
    static ZQ_DragDropState state;
    return state;
}

} // namespace

// Lets a window accept dropped files (or stop accepting them); false for a missing window.
bool ZQ_DragDrop_Register(intptr_t window, bool acceptFiles = true)
{
    HWND hwnd = (HWND)window;
    if (!hwnd || !IsWindow(hwnd))
        return false;
    DragAcceptFiles(hwnd, acceptFiles ? TRUE : FALSE);
    ZQ_DragDropState &s = ZQ_DragDropRegistrations();
    std::lock_guard<std::mutex> guard(s.lock);
    if (acceptFiles)
        s.windows.insert(hwnd);
    else
        s.windows.erase(hwnd);
    return true;
}

// Revokes every registration that is still a window; the program entry calls it at the end.
void ZQ_DragDrop_UnregisterAll()
{
    std::set<HWND> windows;
    {
        ZQ_DragDropState &s = ZQ_DragDropRegistrations();
        std::lock_guard<std::mutex> guard(s.lock);
        windows.swap(s.windows);
    }
    for (HWND hwnd : windows) {
        if (IsWindow(hwnd))
            DragAcceptFiles(hwnd, FALSE);
    }
}
