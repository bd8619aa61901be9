// The context-menu and drag-and-drop support libraries, behind the context-menu declarations
// that the build puts in front of a program calling them. Started with "show" the driver puts
// up a window whose button has a bound menu; choosing its first item prints "chosen 1", and
// the test then closes the window.

#define ZQT_SHOW_MAIN
#include "zq_driver_windows.h"

static HWND ZQT_Window(const wchar_t *className, const wchar_t *text)
{
    // Without WS_VISIBLE the window stays off the screen, yet it can still receive messages. It
    // has no owner to take it down, so the case that creates it destroys it.
    return CreateWindowExW(0, className, text, WS_POPUP, 10, 10, 200, 40, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
}

static std::wstring ZQT_WindowText(HWND hwnd)
{
    // GetWindowTextW writes at most 63 characters and a zero here, so longer text comes back cut.
    // The zeroed buffer turns a failed read into an empty string.
    wchar_t text[64] = {0};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

static LRESULT CALLBACK ZQT_EditSubclassStandIn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // CallWindowProcW is needed rather than a direct call, because the value SetWindowLongPtrW
    // returned may be a handle that only CallWindowProcW understands. Until the property holds the
    // old procedure, this function has nothing to forward to.
    return CallWindowProcW((WNDPROC)GetPropW(hwnd, L"ZQ_OldEditProc"), hwnd, msg, wParam, lParam);
}

// A drop of the shell's form (DROPFILES and wide, zero-separated paths) as the handle that
// WM_DROPFILES carries; the window that takes it releases it.
static HDROP ZQT_Drop(std::initializer_list<std::wstring> paths)
{
    // The count starts at 1 for the extra zero that ends the whole list, and each path adds its
    // length and its own zero. "ab" and "c" make 1 + 3 + 2 = 6 characters.
    size_t chars = 1;
    for (const std::wstring &path : paths)
        chars += path.size() + 1;
    // GHND gives movable, zero-filled memory. The copy loop below relies on the zero fill, since
    // it never writes a terminator.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    DROPFILES *drop = static_cast<DROPFILES *>(GlobalLock(memory));
    // pFiles is the offset in bytes from the start of the structure to the first path, which
    // follows directly behind it.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    // The offset is added through a char pointer so that it counts bytes; added to a DROPFILES
    // pointer it would count whole structures.
    wchar_t *out = reinterpret_cast<wchar_t *>(reinterpret_cast<char *>(drop) + sizeof(DROPFILES));
    for (const std::wstring &path : paths) {
        wmemcpy(out, path.c_str(), path.size());
        // Steps over the path and one character more, leaving a zero from the allocation as the
        // separator. After the last path one further zero remains and closes the list.
        out += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

static void ZQT_PumpMessages()
{
    MSG msg;
    // PeekMessageW returns at once when the queue is empty, so this handles what has been posted
    // and then comes back without waiting. The NULL window takes messages for every window of the
    // thread.
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

static std::wstring ZQT_Joined(const std::vector<ZQ_Any> &paths)
{
    std::wstring joined;
    // The bar goes in only once something has been joined, so two paths a and b give "a|b" and a
    // single path comes out unchanged.
    for (const ZQ_Any &path : paths)
        joined += (joined.empty() ? L"" : L"|") + path.toStr();
    return joined;
}

// These two stand at file scope because the drop callbacks below are lambdas without captures and
// have nowhere else to leave what they saw.
static std::vector<std::wstring> g_zqtDropped;
static intptr_t g_zqtDropWindow = 0;

static void ZQT_DragDropCases()
{
    const HWND target = ZQT_Window(L"STATIC", L"drop");
    const intptr_t t = (intptr_t)target;
    ZQT_CHECK("register", ZQ_DragDrop_Register(t), true);
    // Registration is also visible from outside the module: Windows marks a window that accepts
    // dropped files with this extended style.
    ZQT_CHECK("accepts files", (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0,
              true);
    ZQT_CHECK("register a null window", ZQ_DragDrop_Register(0), false);
    ZQT_CHECK("registered", ZQ_DragDrop_IsRegistered(t), true);
    ZQT_CHECK("no drop yet", ZQ_DragDrop_GetFileCount(t), 0);

    const std::wstring first = L"C:\\资料\\报告一.txt";
    const std::wstring second = L"C:\\资料\\图片 二.png";
    // The callback receives only the window and fetches the paths itself, so the module has to
    // store the paths of a drop before it runs the callback.
    ZQ_DragDrop_SetDropCallback(t, [](intptr_t window) {
        g_zqtDropWindow = window;
        for (const ZQ_Any &path : ZQ_DragDrop_GetFilePaths(window))
            g_zqtDropped.push_back(path.toStr());
    });
    // Posting only queues the drop. The window handles it inside ZQT_PumpMessages, so the checks
    // must come after that call.
    PostMessageW(target, WM_DROPFILES, (WPARAM)ZQT_Drop({first, second}), 0);
    ZQT_PumpMessages();
    ZQT_CHECK("the callback gets the window", g_zqtDropWindow == t, true);
    ZQT_CHECK("the callback reads both paths in order",
              g_zqtDropped.size() == 2 && g_zqtDropped[0] == first && g_zqtDropped[1] == second,
              true);
    ZQT_CHECK("file count", ZQ_DragDrop_GetFileCount(t), 2);
    ZQT_CHECK("second path", ZQ_DragDrop_GetFilePath(t, 1), second);
    // An index outside 0 to 1 gives an empty text on either side instead of failing.
    ZQT_CHECK("a path past the end", ZQ_DragDrop_GetFilePath(t, 2), L"");
    ZQT_CHECK("a negative index", ZQ_DragDrop_GetFilePath(t, -1), L"");

    // A later drop replaces the paths; without a callback nothing runs.
    ZQ_DragDrop_ClearDropCallback(t);
    // Emptied first, so that an entry found afterwards could only come from the next drop.
    g_zqtDropped.clear();
    PostMessageW(target, WM_DROPFILES, (WPARAM)ZQT_Drop({second}), 0);
    ZQT_PumpMessages();
    ZQT_CHECK("a cleared callback does not run", g_zqtDropped.empty(), true);
    ZQT_CHECK("the later drop replaces the paths", ZQT_Joined(ZQ_DragDrop_GetFilePaths(t)), second);
    // Only the stored paths go. The window stays registered, which is why the first unregistering
    // further down still returns true.
    ZQ_DragDrop_ClearFiles(t);
    ZQT_CHECK("cleared files", ZQ_DragDrop_GetFileCount(t), 0);

    // The object form reads the latest drop on any of its windows.
    const HWND other = ZQT_Window(L"STATIC", L"other");
    ZQ_DragDropClass object;
    ZQT_CHECK("object registers", object.registerDrop((intptr_t)other), true);
    ZQT_CHECK("object knows its window", object.isRegistered((intptr_t)other), true);
    // The object knows only the windows registered through it, although this one is registered
    // with the module at this moment.
    ZQT_CHECK("object does not know another", object.isRegistered(t), false);
    PostMessageW(other, WM_DROPFILES, (WPARAM)ZQT_Drop({first, second}), 0);
    ZQT_PumpMessages();
    ZQT_CHECK("object file count", object.getFileCount(), 2);
    ZQT_CHECK("object path", object.getFilePath(0), first);
    ZQT_CHECK("object paths", ZQT_Joined(object.getFilePaths()), first + L"|" + second);
    // Giving up the object's windows also removes them from the module's own registration, which
    // the next check asks through the plain function.
    object.unregisterAll();
    ZQT_CHECK("object unregistered", ZQ_DragDrop_IsRegistered((intptr_t)other), false);

    // 注销 stops it: the window neither accepts files nor takes a drop any more.
    ZQ_DragDrop_SetDropCallback(t, [](intptr_t) { g_zqtDropped.push_back(L"ran"); });
    ZQT_CHECK("unregister", ZQ_DragDrop_Unregister(t), true);
    ZQT_CHECK("unregister twice", ZQ_DragDrop_Unregister(t), false);
    ZQT_CHECK("revoked", (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0, false);
    g_zqtDropped.clear();
    // A posted message reaches the window whether or not it accepts files, so it is the missing
    // registration that keeps this drop from being recorded.
    PostMessageW(target, WM_DROPFILES, (WPARAM)ZQT_Drop({first}), 0);
    ZQT_PumpMessages();
    ZQT_CHECK("no callback after unregistering", g_zqtDropped.empty(), true);
    ZQT_CHECK("no paths after unregistering", ZQ_DragDrop_GetFileCount(t), 0);

    // The window was unregistered above, so it is registered once more to give the next call
    // something to remove.
    ZQ_DragDrop_Register(t);
    ZQ_DragDrop_UnregisterAll();
    ZQT_CHECK("all revoked", ZQ_DragDrop_IsRegistered(t), false);
    DestroyWindow(other);
    DestroyWindow(target);
}

static void ZQT_Cases()
{
    // Identifiers and adding.
    const intptr_t first = ZQ_ContextMenu_Create();
    const intptr_t second = ZQ_ContextMenu_Create();
    ZQT_CHECK("a menu identifier", first > 0, true);
    ZQT_CHECK("identifiers count up", second - first, (intptr_t)1);
    ZQT_CHECK("adding an item", ZQ_ContextMenu_AddItem(first, L"复制", 1), true);
    // Identifiers rise one by one and only a few are created here, so 50 past the second one
    // belongs to no menu. The same number serves all checks on unknown menus.
    ZQT_CHECK("adding to an unregistered menu", ZQ_ContextMenu_AddItem(second + 50, L"x", 2),
              false);
    ZQT_CHECK("adding with an empty caption", ZQ_ContextMenu_AddItem(first, L"", 2), false);
    ZQT_CHECK("adding with command 0", ZQ_ContextMenu_AddItem(first, L"x", 0), false);
    ZQT_CHECK("separator", ZQ_ContextMenu_AddSeparator(first), true);
    ZQT_CHECK("separator in an unregistered menu", ZQ_ContextMenu_AddSeparator(second + 50), false);
    // 0 reports failure, which cannot be confused with a menu because identifiers are above 0.
    ZQT_CHECK("sub-menu with an empty caption", ZQ_ContextMenu_AddSubmenu(first, L""), (intptr_t)0);
    ZQT_CHECK("sub-menu of an unregistered menu", ZQ_ContextMenu_AddSubmenu(second + 50, L"s"),
              (intptr_t)0);
    // Sub-menus take identifiers from the same rising sequence; the check asks for a larger
    // number, not for the very next one.
    const intptr_t sub = ZQ_ContextMenu_AddSubmenu(first, L"更多");
    ZQT_CHECK("sub-menu identifier", sub > second, true);
    ZQT_CHECK("a missing icon file still adds the item",
              ZQ_ContextMenu_AddItem(sub, L"i", 11, nullptr, L"..\\..\\none.bmp", 0), true);

    // Callbacks: stored under the root and the command, also for items of sub-menus.
    intptr_t seenTarget = 0;
    int seenCommand = 0;
    int runs = 0;
    // The callback holds references to locals of this function, so it must not run after the
    // function returns. ZQ_ContextMenu_DestroyAll below removes it in time.
    const auto record = [&](intptr_t target, int command) {
        seenTarget = target;
        seenCommand = command;
        ++runs;
    };
    ZQ_ContextMenu_AddItem(first, L"a", 7, record, L"", 0);
    ZQ_ContextMenu_AddItem(sub, L"b", 9, record, L"", 0);
    // 123 is no window. The call hands the target on as it is, so any number shows whether it
    // arrives.
    ZQT_CHECK("callback of an item runs", ZQ_ContextMenu_InvokeItemCallback(first, 123, 7), true);
    ZQT_CHECK("it received the target and the command",
              std::to_wstring(seenTarget) + L"/" + std::to_wstring(seenCommand), L"123/7");
    ZQT_CHECK("sub-menu item's callback under the root",
              ZQ_ContextMenu_InvokeItemCallback(first, 5, 9), true);
    ZQT_CHECK("command without callback", ZQ_ContextMenu_InvokeItemCallback(first, 5, 1), false);
    // Command 9 was added through the sub-menu, but its callback is filed under the root, so
    // asking with the sub-menu's identifier finds nothing.
    ZQT_CHECK("not under the sub-menu's own identifier",
              ZQ_ContextMenu_InvokeItemCallback(sub, 5, 9), false);
    ZQT_CHECK("zero root", ZQ_ContextMenu_InvokeItemCallback(0, 5, 7), false);
    ZQT_CHECK("zero command", ZQ_ContextMenu_InvokeItemCallback(first, 5, 0), false);
    // Only the calls with commands 7 and 9 under the root count; the four refused calls must not
    // have reached the callback.
    ZQT_CHECK("callbacks ran twice", runs, 2);

    // The design menu may be switched off per window.
    const HWND edit = ZQT_Window(L"EDIT", L"hello");
    ZQT_CHECK("design menu allowed by default",
              ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)edit), true);
    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)edit, false);
    ZQT_CHECK("design menu refused", ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)edit), false);
    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)edit, true);
    ZQT_CHECK("allowed again", ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)edit), true);
    ZQ_ContextMenu_SetDesignContextAllowed(0, false);
    // The refusal set for window 0 is not kept, so the default answer still applies.
    ZQT_CHECK("a null window is ignored", ZQ_ContextMenu_IsDesignContextAllowed(0), true);

    // The pre-track callback.
    intptr_t preTarget = 0;
    intptr_t preRoot = 0;
    ZQ_ContextMenu_SetDesignPreTrackCallback([&](intptr_t t, intptr_t r) {
        preTarget = t;
        preRoot = r;
    });
    ZQ_ContextMenu_InvokeDesignPreTrackCallback(44, first);
    ZQT_CHECK("pre-track callback", preTarget == 44 && preRoot == first, true);
    ZQ_ContextMenu_ClearDesignPreTrackCallback();
    ZQ_ContextMenu_InvokeDesignPreTrackCallback(45, second);
    // The second call passed 45, so a value still at 44 shows that only the first call reached the
    // callback.
    ZQT_CHECK("cleared pre-track callback does not run", preTarget, (intptr_t)44);

    // Tracking refuses what is no enabled root without showing anything.
    ZQT_CHECK("disable a root", ZQ_ContextMenu_Disable(first), true);
    ZQT_CHECK("a disabled root tracks nothing", ZQ_ContextMenu_TrackAt((intptr_t)edit, first, 1, 1),
              (intptr_t)0);
    ZQT_CHECK("a sub-menu is no root", ZQ_ContextMenu_Disable(sub), false);
    ZQT_CHECK("tracking a sub-menu", ZQ_ContextMenu_TrackAt((intptr_t)edit, sub, 1, 1),
              (intptr_t)0);
    // The root is enabled again before it is bound to the edit below.
    ZQT_CHECK("enable it again", ZQ_ContextMenu_Enable(first), true);

    // Binding: the module's own procedure only where no edit subclass keeps the old one.
    const LONG_PTR editProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    ZQT_CHECK("bind", ZQ_ContextMenu_Bind((intptr_t)edit, first), true);
    ZQT_CHECK("root recorded", (intptr_t)GetPropW(edit, L"ZQ_CtxMenuRootId") == first, true);
    ZQT_CHECK("old procedure kept", (LONG_PTR)GetPropW(edit, L"ZQ_OldEditProc") == editProc, true);
    ZQT_CHECK("procedure replaced", GetWindowLongPtrW(edit, GWLP_WNDPROC) != editProc, true);
    // SetWindowTextW sends WM_SETTEXT through the new procedure, so success here shows that it
    // passes on messages it does not handle itself.
    ZQT_CHECK("a bound edit still takes text", SetWindowTextW(edit, L"hello") != 0, true);
    ZQT_CHECK("unbind", ZQ_ContextMenu_Unbind((intptr_t)edit), true);
    ZQT_CHECK("old procedure back", GetWindowLongPtrW(edit, GWLP_WNDPROC) == editProc, true);
    ZQT_CHECK("root property removed", GetPropW(edit, L"ZQ_CtxMenuRootId") == NULL, true);

    const HWND subclassed = ZQT_Window(L"EDIT", L"");
    SetPropW(
        subclassed, L"ZQ_OldEditProc",
        (HANDLE)SetWindowLongPtrW(subclassed, GWLP_WNDPROC, (LONG_PTR)ZQT_EditSubclassStandIn));
    ZQT_CHECK("bind a subclassed edit", ZQ_ContextMenu_Bind((intptr_t)subclassed, second), true);
    ZQT_CHECK("its procedure stays",
              GetWindowLongPtrW(subclassed, GWLP_WNDPROC) == (LONG_PTR)ZQT_EditSubclassStandIn,
              true);
    ZQT_CHECK("bind a null window", ZQ_ContextMenu_Bind(0, first), false);
    ZQT_CHECK("bind menu 0", ZQ_ContextMenu_Bind((intptr_t)edit, 0), false);
    ZQT_CHECK("bind a sub-menu", ZQ_ContextMenu_Bind((intptr_t)edit, sub), false);
    ZQT_CHECK("bind an unknown menu", ZQ_ContextMenu_Bind((intptr_t)edit, second + 50), false);

    // The standard edit commands.
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 5);
    // Both start at 9, a value the five characters of "hello" cannot give, so a message that goes
    // unanswered would show.
    DWORD from = 9;
    DWORD to = 9;
    SendMessageW(edit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    ZQT_CHECK("command 5 selects all", std::to_wstring(from) + L"-" + std::to_wstring(to), L"0-5");
    // Command 5 left the whole text selected, so a command that wrongly cut or deleted would
    // change the text checked below.
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 0);
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 6);
    ZQ_ContextMenu_ApplyBoundEditSelection(0, 4);
    ZQT_CHECK("commands 0 and 6 change nothing", ZQT_WindowText(edit), L"hello");
    // Relies on the same selection: all five characters are still selected, so clearing it leaves
    // the edit empty.
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 4);
    ZQT_CHECK("command 4 clears the selection", ZQT_WindowText(edit), L"");

    // Items whose commands the module chooses.
    const intptr_t a = ZQ_ContextMenu_AddItemEx(second, L"甲");
    // This names a new group, yet its item's command directly follows the one before, so the group
    // itself uses up no command.
    const intptr_t b = ZQ_ContextMenu_AddSubItemEx(second, L"组", L"乙");
    const intptr_t c = ZQ_ContextMenu_AddSubItemEx(second, L"组", L"丙");
    ZQT_CHECK("chosen commands count up", std::to_wstring(b - a) + L"," + std::to_wstring(c - b),
              L"1,1");
    ZQT_CHECK("below the designed commands", a > 0 && c < 57345, true);
    ZQT_CHECK("item in an unknown menu", ZQ_ContextMenu_AddItemEx(second + 50, L"x"), (intptr_t)0);

    // Destroying.
    ZQT_CHECK("destroy a sub-menu alone", ZQ_ContextMenu_Destroy(sub), false);
    ZQ_ContextMenu_DestroyAll();
    ZQT_CHECK("after DestroyAll: add", ZQ_ContextMenu_AddItem(first, L"x", 3), false);
    ZQT_CHECK("after DestroyAll: sub-menu gone", ZQ_ContextMenu_AddItem(sub, L"x", 3), false);
    ZQT_CHECK("after DestroyAll: separator", ZQ_ContextMenu_AddSeparator(second), false);
    ZQT_CHECK("after DestroyAll: bind", ZQ_ContextMenu_Bind((intptr_t)edit, first), false);
    // Command 7 ran its callback earlier under this root, so the refusal shows that callbacks go
    // together with their menus.
    ZQT_CHECK("after DestroyAll: callbacks", ZQ_ContextMenu_InvokeItemCallback(first, 1, 7), false);
    ZQT_CHECK("after DestroyAll: destroy", ZQ_ContextMenu_Destroy(second), false);
    // The counter is not reset, so an identifier kept from before DestroyAll can never name a new
    // menu.
    ZQT_CHECK("identifiers go on counting", ZQ_ContextMenu_Create() > sub, true);

    // Drag and drop: registration, the files of a drop (posted as the shell posts it), the
    // callback, the object form, and revocation.
    ZQT_DragDropCases();
    // ZQT_DragDropCases ends with the same call, so this one runs with nothing registered.
    ZQ_DragDrop_UnregisterAll();
    DestroyWindow(subclassed);
    DestroyWindow(edit);
}

static LRESULT CALLBACK ZQT_QuitProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_QUIT ends the message loop once the window is gone. The message still goes on to
    // DefWindowProcW.
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The window of the "show" mode: a button with a bound menu whose items print their command.
static int ZQT_Show()
{
    HWND window = ZQT_Window(L"ZQT_MenuShow", ZQT_QuitProc, L"zqt menu",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 200, NULL);
    // For a child window the menu parameter carries the control identifier. The callback below
    // compares against this 101.
    HWND button = CreateWindowExW(0, L"BUTTON", L"菜单", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20,
                                  20, 120, 40, window, (HMENU)101, GetModuleHandleW(NULL), NULL);
    const intptr_t menu = ZQ_ContextMenu_Create();
    // The target is the window the menu was opened on, so its control identifier tells whether the
    // choice came from the button. Choosing the first item there writes "chosen 1 on the button".
    const auto print = [](intptr_t target, int command) {
        const std::string line = "chosen " + std::to_string(command)
            + (GetDlgCtrlID((HWND)target) == 101 ? " on the button" : " elsewhere");
        ZQT_WriteLine(line);
    };
    ZQ_ContextMenu_AddItem(menu, L"第一项", 1, print, L"", 0);
    ZQ_ContextMenu_AddSeparator(menu);
    ZQ_ContextMenu_AddItem(menu, L"第二项", 2, print, L"", 0);
    ZQ_ContextMenu_Bind((intptr_t)button, menu);
    // Returns only after the window has been closed. The menu must live until then, so it is
    // destroyed afterwards.
    ZQT_ShowUntilClosed();
    ZQ_ContextMenu_DestroyAll();
    return 0;
}
