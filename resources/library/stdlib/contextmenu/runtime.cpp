// Runtime of the contextmenu support library (右键菜单支持库): pop-up menus that the program
// builds at run time or from its design, their item callbacks, and menus bound to controls.
//
// A menu is known by an identifier that the module counts up (not by its HMENU), so a stale or
// made-up number never reaches the menu functions of the system. Root menus own their
// sub-menus, their item bitmaps and the callbacks of their items. Every function may be called
// from any thread; the module's state is guarded by one lock that is never held while a menu is
// shown or a callback runs.
//
// The default arguments are those of the context-menu declarations that the build puts in front
// of every program calling this module; the definitions here repeat none of them.

#include <mutex>
#include <set>

namespace {

struct ZQ_CtxMenuEntry
{
    HMENU menu = NULL;
    intptr_t root = 0; // the root menu's identifier; the entry's own for a root
    bool enabled = true; // roots only: a disabled root shows nothing
    std::vector<HBITMAP> bitmaps; // roots only: item bitmaps of the whole tree
};

struct ZQ_CtxMenuState
{
    std::mutex lock;
    intptr_t nextId = 1;
    int nextAutoCommand = 40001; // below the designed menus' commands, which start at 57345
    std::map<intptr_t, ZQ_CtxMenuEntry> menus;
    std::map<std::pair<intptr_t, int>, std::function<void(intptr_t, int)>> callbacks;
    std::map<intptr_t, bool> designAllowed;
    std::function<void(intptr_t, intptr_t)> preTrack;
};

ZQ_CtxMenuState &ZQ_CtxMenus()
{
    static ZQ_CtxMenuState state;
    return state;
}

// The module's value for "show the menu where the cursor is".
const int ZQ_CtxMenuAtCursor = -2147483646;

const wchar_t ZQ_CtxMenuRootProp[] = L"ZQ_CtxMenuRootId";
const wchar_t ZQ_CtxMenuOldProcProp[] = L"ZQ_OldEditProc";
// Set while the module's own procedure is installed, so that unbinding restores only its own.
const wchar_t ZQ_CtxMenuOwnProcProp[] = L"ZQ_CtxMenuOwnProc";

// The entry of an identifier; null when unknown. The caller holds the lock.
ZQ_CtxMenuEntry *ZQ_CtxMenuFind(ZQ_CtxMenuState &s, intptr_t id)
{
    if (id == 0)
        return nullptr;
    auto it = s.menus.find(id);
    return it == s.menus.end() ? nullptr : &it->second;
}

// The entry of a root menu; null for a sub-menu or an unknown identifier. The caller holds the
// lock.
ZQ_CtxMenuEntry *ZQ_CtxMenuFindRoot(ZQ_CtxMenuState &s, intptr_t id)
{
    ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFind(s, id);
    return entry && entry->root == id ? entry : nullptr;
}

bool ZQ_CtxMenuSetRootEnabled(intptr_t menu, bool enabled)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFindRoot(s, menu);
    if (entry)
        entry->enabled = enabled;
    return entry != nullptr;
}

// A bitmap file named by a design: only below the "resource" folder beside the executable, so a
// name such as "..\\..\\x.bmp" or "C:\\x.bmp" cannot reach other files.
std::wstring ZQ_CtxMenuResourceFile(const std::wstring &name)
{
    if (name.empty() || name[0] == L'\\' || name[0] == L'/'
        || name.find(L':') != std::wstring::npos)
        return std::wstring();
    std::wstring part;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == L'\\' || name[i] == L'/') {
            if (part == L"..")
                return std::wstring();
            part.clear();
        } else {
            part += name[i];
        }
    }
    wchar_t exe[MAX_PATH] = {0};
    const DWORD length = GetModuleFileNameW(NULL, exe, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    std::wstring folder(exe, length);
    const size_t slash = folder.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
    return folder + L"resource\\" + name;
}

HBITMAP ZQ_CtxMenuLoadBitmap(const std::wstring &fileName, int resourceId)
{
    if (resourceId > 0)
        return (HBITMAP)LoadImageW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(resourceId),
                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    const std::wstring path = ZQ_CtxMenuResourceFile(fileName);
    if (path.empty())
        return NULL;
    return (HBITMAP)LoadImageW(NULL, path.c_str(), IMAGE_BITMAP, 0, 0,
                               LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

// Appends a text item; the caller holds the lock.
bool ZQ_CtxMenuAppendItem(ZQ_CtxMenuState &s, ZQ_CtxMenuEntry &entry, const std::wstring &caption,
                          int commandId, HBITMAP bitmap)
{
    if (!AppendMenuW(entry.menu, MF_STRING, (UINT_PTR)(unsigned int)commandId, caption.c_str())) {
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    if (bitmap) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = bitmap;
        SetMenuItemInfoW(entry.menu, (UINT)commandId, FALSE, &info);
        ZQ_CtxMenuEntry *root = ZQ_CtxMenuFind(s, entry.root);
        (root ? root : &entry)->bitmaps.push_back(bitmap);
    }
    return true;
}

// A new sub-menu of entry; its identifier, 0 when it cannot be made. The caller holds the lock.
intptr_t ZQ_CtxMenuAppendSubmenu(ZQ_CtxMenuState &s, intptr_t parentId, const std::wstring &caption)
{
    ZQ_CtxMenuEntry *parent = ZQ_CtxMenuFind(s, parentId);
    if (!parent || caption.empty())
        return 0;
    HMENU sub = CreatePopupMenu();
    if (!sub)
        return 0;
    if (!AppendMenuW(parent->menu, MF_POPUP | MF_STRING, (UINT_PTR)sub, caption.c_str())) {
        DestroyMenu(sub);
        return 0;
    }
    ZQ_CtxMenuEntry entry;
    entry.menu = sub;
    entry.root = parent->root;
    const intptr_t id = s.nextId++;
    s.menus[id] = entry;
    return id;
}

// Removes a root menu and everything it owns; the caller holds the lock.
void ZQ_CtxMenuDropRoot(ZQ_CtxMenuState &s, intptr_t root)
{
    auto it = s.menus.find(root);
    if (it == s.menus.end())
        return;
    DestroyMenu(it->second.menu); // destroys the sub-menus with it
    for (HBITMAP bitmap : it->second.bitmaps)
        DeleteObject(bitmap);
    for (auto m = s.menus.begin(); m != s.menus.end();) {
        if (m->second.root == root)
            m = s.menus.erase(m);
        else
            ++m;
    }
    for (auto c = s.callbacks.begin(); c != s.callbacks.end();) {
        if (c->first.first == root)
            c = s.callbacks.erase(c);
        else
            ++c;
    }
}

} // namespace

void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t edit, int commandId);
bool ZQ_ContextMenu_InvokeItemCallback(intptr_t root, intptr_t target, int commandId);
intptr_t ZQ_ContextMenu_TrackAt(intptr_t owner, intptr_t menu, int x, int y);

// A new, enabled root menu; 0 when the system cannot make the pop-up menu.
intptr_t ZQ_ContextMenu_Create()
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    const intptr_t id = s.nextId++;
    ZQ_CtxMenuEntry entry;
    entry.menu = menu;
    entry.root = id;
    s.menus[id] = entry;
    return id;
}

// Destroys a root menu with its sub-menus, bitmaps and callbacks; false for anything else.
bool ZQ_ContextMenu_Destroy(intptr_t menu)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!ZQ_CtxMenuFindRoot(s, menu))
        return false;
    ZQ_CtxMenuDropRoot(s, menu);
    return true;
}

// Appends a text item with an optional callback (stored under the root menu and the command,
// replacing an earlier one) and an optional bitmap: a resource of the program when
// iconResourceId is above 0, else a bitmap file in the "resource" folder beside the program.
bool ZQ_ContextMenu_AddItem(intptr_t menu, const std::wstring &caption, int commandId,
                            const std::function<void(intptr_t, int)> &callback,
                            const std::wstring &iconFile, int iconResourceId)
{
    if (caption.empty() || commandId == 0)
        return false;
    HBITMAP bitmap = NULL;
    if (iconResourceId > 0 || !iconFile.empty())
        bitmap = ZQ_CtxMenuLoadBitmap(iconFile, iconResourceId);
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFind(s, menu);
    if (!entry) {
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    const intptr_t root = entry->root;
    if (!ZQ_CtxMenuAppendItem(s, *entry, caption, commandId, bitmap))
        return false;
    if (callback)
        s.callbacks[std::make_pair(root, commandId)] = callback;
    return true;
}

bool ZQ_ContextMenu_AddSeparator(intptr_t menu)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFind(s, menu);
    return entry && AppendMenuW(entry->menu, MF_SEPARATOR, 0, NULL);
}

// Enables or greys out the item of a command anywhere in the menu's tree.
bool ZQ_ContextMenu_SetItemEnabled(intptr_t menu, int commandId, bool enabled)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFind(s, menu);
    if (!entry || commandId == 0)
        return false;
    return EnableMenuItem(entry->menu, (UINT)commandId,
                          MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED))
        != (DWORD)-1;
}

// A sub-menu's identifier, 0 for an unknown menu or an empty caption.
intptr_t ZQ_ContextMenu_AddSubmenu(intptr_t menu, const std::wstring &caption)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    return ZQ_CtxMenuAppendSubmenu(s, menu, caption);
}

// Shows a root menu at a screen point (both coordinates -2147483646: at the cursor), owned by
// owner, and returns the chosen command; 0 when nothing was chosen, for a menu that is no root
// and for a disabled root.
intptr_t ZQ_ContextMenu_TrackAt(intptr_t owner, intptr_t menu, int x, int y)
{
    HMENU handle = NULL;
    {
        ZQ_CtxMenuState &s = ZQ_CtxMenus();
        std::lock_guard<std::mutex> guard(s.lock);
        ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFindRoot(s, menu);
        if (!entry || !entry->enabled)
            return 0;
        handle = entry->menu;
    }
    if (x == ZQ_CtxMenuAtCursor && y == ZQ_CtxMenuAtCursor) {
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        x = cursor.x;
        y = cursor.y;
    }
    return (intptr_t)TrackPopupMenu(
        handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y,
        0, (HWND)owner, NULL);
}

// Runs the callback of (root, command) with the target window and the command.
bool ZQ_ContextMenu_InvokeItemCallback(intptr_t root, intptr_t target, int commandId)
{
    if (root == 0 || commandId == 0)
        return false;
    std::function<void(intptr_t, int)> callback;
    {
        ZQ_CtxMenuState &s = ZQ_CtxMenus();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.callbacks.find(std::make_pair(root, commandId));
        if (it == s.callbacks.end() || !it->second)
            return false;
        callback = it->second;
    }
    callback(target, commandId);
    return true;
}

// Shows the menu for owner and runs the chosen item's callback; the chosen command.
intptr_t ZQ_ContextMenu_Show(intptr_t owner, intptr_t menu, int x, int y)
{
    const intptr_t chosen = ZQ_ContextMenu_TrackAt(owner, menu, x, y);
    if (chosen)
        ZQ_ContextMenu_InvokeItemCallback(menu, owner, (int)chosen);
    return chosen;
}

// The standard edit commands of a bound menu: 1 copy, 2 paste, 3 cut, 4 clear, 5 select all.
void ZQ_ContextMenu_ApplyBoundEditSelection(intptr_t edit, int commandId)
{
    HWND hwnd = (HWND)edit;
    if (!hwnd)
        return;
    switch (commandId) {
    case 1:
        SendMessageW(hwnd, WM_COPY, 0, 0);
        break;
    case 2:
        SendMessageW(hwnd, WM_PASTE, 0, 0);
        break;
    case 3:
        SendMessageW(hwnd, WM_CUT, 0, 0);
        break;
    case 4:
        SendMessageW(hwnd, WM_CLEAR, 0, 0);
        break;
    case 5:
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        break;
    default:
        break;
    }
}

bool ZQ_ContextMenu_Unbind(intptr_t window);

namespace {

// The procedure the module installs on a bound window that had none of the edit subclasses: a
// right click shows the bound menu; everything else goes to the window's own procedure.
LRESULT CALLBACK ZQ_CtxMenuBoundProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = (WNDPROC)GetPropW(hwnd, ZQ_CtxMenuOldProcProp);
    const intptr_t root = (intptr_t)GetPropW(hwnd, ZQ_CtxMenuRootProp);
    if (msg == WM_CONTEXTMENU && root) {
        POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (lParam == -1)
            GetCursorPos(&at);
        HWND owner = GetParent(hwnd);
        const int chosen
            = (int)ZQ_ContextMenu_TrackAt((intptr_t)(owner ? owner : hwnd), root, at.x, at.y);
        if (chosen && !ZQ_ContextMenu_InvokeItemCallback(root, (intptr_t)hwnd, chosen))
            ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)hwnd, chosen);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        ZQ_ContextMenu_Unbind((intptr_t)hwnd);
        return old ? CallWindowProcW(old, hwnd, msg, wParam, lParam)
                   : DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return old ? CallWindowProcW(old, hwnd, msg, wParam, lParam)
               : DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

// Binds a root menu to a window (property "ZQ_CtxMenuRootId"); a window without the edit
// subclass's "ZQ_OldEditProc" gets the module's own procedure, its old one kept there.
bool ZQ_ContextMenu_Bind(intptr_t window, intptr_t menu)
{
    HWND hwnd = (HWND)window;
    if (!hwnd || menu == 0 || !IsWindow(hwnd))
        return false;
    {
        ZQ_CtxMenuState &s = ZQ_CtxMenus();
        std::lock_guard<std::mutex> guard(s.lock);
        if (!ZQ_CtxMenuFindRoot(s, menu))
            return false;
    }
    SetPropW(hwnd, ZQ_CtxMenuRootProp, (HANDLE)menu);
    if (!GetPropW(hwnd, ZQ_CtxMenuOldProcProp)) {
        const LONG_PTR old = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
        SetPropW(hwnd, ZQ_CtxMenuOldProcProp, (HANDLE)old);
        SetPropW(hwnd, ZQ_CtxMenuOwnProcProp, (HANDLE)1);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)ZQ_CtxMenuBoundProc);
    }
    return true;
}

// Removes the binding; the module's own procedure gives way to the window's old one.
bool ZQ_ContextMenu_Unbind(intptr_t window)
{
    HWND hwnd = (HWND)window;
    if (!hwnd || !GetPropW(hwnd, ZQ_CtxMenuRootProp))
        return false;
    RemovePropW(hwnd, ZQ_CtxMenuRootProp);
    if (GetPropW(hwnd, ZQ_CtxMenuOwnProcProp)) {
        const LONG_PTR old = (LONG_PTR)GetPropW(hwnd, ZQ_CtxMenuOldProcProp);
        if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == (LONG_PTR)ZQ_CtxMenuBoundProc && old)
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, old);
        RemovePropW(hwnd, ZQ_CtxMenuOwnProcProp);
        RemovePropW(hwnd, ZQ_CtxMenuOldProcProp);
    }
    return true;
}

// Destroys every menu of the module with its callbacks; the program entry calls it at the end.
void ZQ_ContextMenu_DestroyAll()
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<intptr_t> roots;
    for (const auto &m : s.menus) {
        if (m.second.root == m.first)
            roots.push_back(m.first);
    }
    for (intptr_t root : roots)
        ZQ_CtxMenuDropRoot(s, root);
    s.menus.clear();
    s.callbacks.clear();
    s.preTrack = nullptr;
}

// Whether the designed menu may be shown for a window; a null window is ignored.
void ZQ_ContextMenu_SetDesignContextAllowed(intptr_t window, bool allowed)
{
    if (!window)
        return;
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    s.designAllowed[window] = allowed;
}

// False only for a window recorded as not allowed.
bool ZQ_ContextMenu_IsDesignContextAllowed(intptr_t window)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.designAllowed.find(window);
    return it == s.designAllowed.end() || it->second;
}

// The one callback run just before a designed menu is shown.
void ZQ_ContextMenu_SetDesignPreTrackCallback(
    const std::function<void(intptr_t, intptr_t)> &callback)
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    s.preTrack = callback;
}

void ZQ_ContextMenu_ClearDesignPreTrackCallback()
{
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    s.preTrack = nullptr;
}

void ZQ_ContextMenu_InvokeDesignPreTrackCallback(intptr_t target, intptr_t root)
{
    std::function<void(intptr_t, intptr_t)> callback;
    {
        ZQ_CtxMenuState &s = ZQ_CtxMenus();
        std::lock_guard<std::mutex> guard(s.lock);
        callback = s.preTrack;
    }
    if (callback)
        callback(target, root);
}

// Enables or greys out a command of the menu bound to a window.
bool ZQ_ContextMenu_SetBoundMenuItemEnabled(intptr_t window, int commandId, bool enabled)
{
    if (!window)
        return false;
    const intptr_t root = (intptr_t)GetPropW((HWND)window, ZQ_CtxMenuRootProp);
    return root && ZQ_ContextMenu_SetItemEnabled(root, commandId, enabled);
}

// Appends an item with a command the module chooses and returns that command (0 on failure);
// the program tells the items apart by the command that showing the menu returns.
intptr_t ZQ_ContextMenu_AddItemEx(intptr_t menu, const std::wstring &caption,
                                  const std::wstring &handlerName)
{
    (void)handlerName;
    if (caption.empty())
        return 0;
    ZQ_CtxMenuState &s = ZQ_CtxMenus();
    std::lock_guard<std::mutex> guard(s.lock);
    ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFind(s, menu);
    if (!entry || s.nextAutoCommand >= 57345)
        return 0;
    const int command = s.nextAutoCommand;
    if (!ZQ_CtxMenuAppendItem(s, *entry, caption, command, NULL))
        return 0;
    ++s.nextAutoCommand;
    return command;
}

// The same inside the sub-menu captioned parentCaption, which is made when the menu has none
// (directly in the menu for an empty parent caption).
intptr_t ZQ_ContextMenu_AddSubItemEx(intptr_t menu, const std::wstring &parentCaption,
                                     const std::wstring &caption, const std::wstring &handlerName)
{
    if (parentCaption.empty())
        return ZQ_ContextMenu_AddItemEx(menu, caption, handlerName);
    intptr_t sub = 0;
    {
        ZQ_CtxMenuState &s = ZQ_CtxMenus();
        std::lock_guard<std::mutex> guard(s.lock);
        ZQ_CtxMenuEntry *entry = ZQ_CtxMenuFind(s, menu);
        if (!entry || caption.empty())
            return 0;
        const int count = GetMenuItemCount(entry->menu);
        for (int i = 0; i < count && !sub; ++i) {
            HMENU child = GetSubMenu(entry->menu, i);
            wchar_t text[256] = {0};
            if (!child || GetMenuStringW(entry->menu, (UINT)i, text, 256, MF_BYPOSITION) <= 0
                || parentCaption != text)
                continue;
            for (const auto &m : s.menus) {
                if (m.second.menu == child)
                    sub = m.first;
            }
        }
        if (!sub)
            sub = ZQ_CtxMenuAppendSubmenu(s, menu, parentCaption);
    }
    return sub ? ZQ_ContextMenu_AddItemEx(sub, caption, handlerName) : 0;
}

bool ZQ_ContextMenu_AddSeparatorEx(intptr_t menu)
{
    return ZQ_ContextMenu_AddSeparator(menu);
}

// A disabled root menu shows nothing until it is enabled again; false for anything but a root.
bool ZQ_ContextMenu_Disable(intptr_t menu)
{
    return ZQ_CtxMenuSetRootEnabled(menu, false);
}

bool ZQ_ContextMenu_Enable(intptr_t menu)
{
    return ZQ_CtxMenuSetRootEnabled(menu, true);
}

// Shows the menu (at the cursor by default) and runs the chosen item's callback.
intptr_t ZQ_ContextMenu_ShowEx(intptr_t owner, intptr_t menu, int x, int y)
{
    return ZQ_ContextMenu_Show(owner, menu, x, y);
}
