// The context-menu and drag-and-drop support libraries, behind the context-menu declarations
// that the build puts in front of a program calling them.

static HWND ZQT_Window(const wchar_t *className, const wchar_t *text)
{
    // Without WS_VISIBLE the window stays hidden, yet it has a real handle that takes messages and
    // properties.
    return CreateWindowExW(0, className, text, WS_POPUP, 10, 10, 200, 40, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
}

static std::wstring ZQT_WindowText(HWND hwnd)
{
    // Holds at most 63 characters and the terminator; longer text would be cut.
    wchar_t text[64] = {0};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

// Plays an edit subclass that was installed before binding. It passes every message to the
// procedure kept in the window's property, so that property must be set before messages arrive.
static LRESULT CALLBACK ZQT_EditSubclassStandIn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW((WNDPROC)GetPropW(hwnd, L"ZQ_OldEditProc"), hwnd, msg, wParam, lParam);
}

// The menus made at the start serve all later sections until DestroyAll, so the order of the
// sections matters.
static void ZQT_Cases()
{
    // Identifiers and adding.
    const intptr_t first = ZQ_ContextMenu_Create();
    const intptr_t second = ZQ_ContextMenu_Create();
    ZQT_CHECK("a menu identifier", first > 0, true);
    // Only the difference is checked, so the test does not depend on the number the count starts
    // from.
    ZQT_CHECK("identifiers count up", second - first, (intptr_t)1);
    ZQT_CHECK("adding an item", ZQ_ContextMenu_AddItem(first, L"复制", 1), true);
    // An offset of 50 lies well beyond the identifiers handed out so far, so no menu answers to
    // it.
    ZQT_CHECK("adding to an unregistered menu", ZQ_ContextMenu_AddItem(second + 50, L"x", 2),
              false);
    ZQT_CHECK("adding with an empty caption", ZQ_ContextMenu_AddItem(first, L"", 2), false);
    ZQT_CHECK("adding with command 0", ZQ_ContextMenu_AddItem(first, L"x", 0), false);
    ZQT_CHECK("separator", ZQ_ContextMenu_AddSeparator(first), true);
    ZQT_CHECK("separator in an unregistered menu", ZQ_ContextMenu_AddSeparator(second + 50), false);
    // Zero reports failure, which is unambiguous because real identifiers are positive.
    ZQT_CHECK("sub-menu with an empty caption", ZQ_ContextMenu_AddSubmenu(first, L""), (intptr_t)0);
    ZQT_CHECK("sub-menu of an unregistered menu", ZQ_ContextMenu_AddSubmenu(second + 50, L"s"),
              (intptr_t)0);
    const intptr_t sub = ZQ_ContextMenu_AddSubmenu(first, L"更多");
    ZQT_CHECK("sub-menu identifier", sub > second, true);
    // The icon is optional: failing to load it must not cost the menu its item.
    ZQT_CHECK("a missing icon file still adds the item",
              ZQ_ContextMenu_AddItem(sub, L"i", 11, nullptr, L"..\\..\\none.bmp", 0), true);

    // Callbacks: stored under the root and the command, also for items of sub-menus.
    intptr_t seenTarget = 0;
    int seenCommand = 0;
    int runs = 0;
    // Captures by reference, so the checks can read the outcome from the locals. The counter
    // reveals calls that should not have happened.
    const auto record = [&](intptr_t target, int command) {
        seenTarget = target;
        seenCommand = command;
        ++runs;
    };
    ZQ_ContextMenu_AddItem(first, L"a", 7, record, L"", 0);
    // The item is added to the sub-menu, but its callback is looked up with first, the root above
    // it.
    ZQ_ContextMenu_AddItem(sub, L"b", 9, record, L"", 0);
    ZQT_CHECK("callback of an item runs", ZQ_ContextMenu_InvokeItemCallback(first, 123, 7), true);
    ZQT_CHECK("it received the target and the command",
              std::to_wstring(seenTarget) + L"/" + std::to_wstring(seenCommand), L"123/7");
    ZQT_CHECK("sub-menu item's callback under the root",
              ZQ_ContextMenu_InvokeItemCallback(first, 5, 9), true);
    // Command 1 was added without a callback, so the item exists but there is nothing to run.
    ZQT_CHECK("command without callback", ZQ_ContextMenu_InvokeItemCallback(first, 5, 1), false);
    ZQT_CHECK("not under the sub-menu's own identifier",
              ZQ_ContextMenu_InvokeItemCallback(sub, 5, 9), false);
    ZQT_CHECK("zero root", ZQ_ContextMenu_InvokeItemCallback(0, 5, 7), false);
    ZQT_CHECK("zero command", ZQ_ContextMenu_InvokeItemCallback(first, 5, 0), false);
    // Commands 7 and 9 ran once each; the four refused calls in between must not have reached the
    // callback.
    ZQT_CHECK("callbacks ran twice", runs, 2);

    // The design menu may be switched off per window.
    const HWND edit = ZQT_Window(L"EDIT", L"hello");
    ZQT_CHECK("design menu allowed by default",
              ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)edit), true);
    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)edit, false);
    ZQT_CHECK("design menu refused", ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)edit), false);
    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)edit, true);
    ZQT_CHECK("allowed again", ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)edit), true);
    // The refusal is not stored for window 0, so the query after it still gives the default
    // answer.
    ZQ_ContextMenu_SetDesignContextAllowed(0, false);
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
    // Passes a different target on purpose: had the callback survived, preTarget would now be 45.
    ZQ_ContextMenu_InvokeDesignPreTrackCallback(45, second);
    ZQT_CHECK("cleared pre-track callback does not run", preTarget, (intptr_t)44);

    // Tracking refuses what is no enabled root without showing anything.
    ZQT_CHECK("disable a root", ZQ_ContextMenu_Disable(first), true);
    // Returning 0 at once matters here: a menu that really opened would wait for a user's choice
    // and hold up the test.
    ZQT_CHECK("a disabled root tracks nothing", ZQ_ContextMenu_TrackAt((intptr_t)edit, first, 1, 1),
              (intptr_t)0);
    ZQT_CHECK("a sub-menu is no root", ZQ_ContextMenu_Disable(sub), false);
    // The sub-menu was never disabled, so this refusal comes from its not being a root.
    ZQT_CHECK("tracking a sub-menu", ZQ_ContextMenu_TrackAt((intptr_t)edit, sub, 1, 1),
              (intptr_t)0);
    // The binding below uses this root, so it is enabled again first.
    ZQT_CHECK("enable it again", ZQ_ContextMenu_Enable(first), true);

    // Binding: the module's own procedure only where no edit subclass keeps the old one.
    const LONG_PTR editProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    ZQT_CHECK("bind", ZQ_ContextMenu_Bind((intptr_t)edit, first), true);
    // The window itself carries the binding, in properties holding the root's identifier and the
    // replaced procedure.
    ZQT_CHECK("root recorded", (intptr_t)GetPropW(edit, L"ZQ_CtxMenuRootId") == first, true);
    ZQT_CHECK("old procedure kept", (LONG_PTR)GetPropW(edit, L"ZQ_OldEditProc") == editProc, true);
    ZQT_CHECK("procedure replaced", GetWindowLongPtrW(edit, GWLP_WNDPROC) != editProc, true);
    // SetWindowTextW sends a message through the new procedure, so success shows that it still
    // forwards to the edit's own one.
    ZQT_CHECK("a bound edit still takes text", SetWindowTextW(edit, L"hello") != 0, true);
    ZQT_CHECK("unbind", ZQ_ContextMenu_Unbind((intptr_t)edit), true);
    // Unbinding must restore the very same procedure, or the edit would keep calling into the
    // module.
    ZQT_CHECK("old procedure back", GetWindowLongPtrW(edit, GWLP_WNDPROC) == editProc, true);
    ZQT_CHECK("root property removed", GetPropW(edit, L"ZQ_CtxMenuRootId") == NULL, true);

    const HWND subclassed = ZQT_Window(L"EDIT", L"");
    SetPropW(
        subclassed, L"ZQ_OldEditProc",
        (HANDLE)SetWindowLongPtrW(subclassed, GWLP_WNDPROC, (LONG_PTR)ZQT_EditSubclassStandIn));
    // The property is already present, so binding succeeds but must leave the procedure alone.
    // Replacing it as well could lose the original or make the forwarding circular.
    ZQT_CHECK("bind a subclassed edit", ZQ_ContextMenu_Bind((intptr_t)subclassed, second), true);
    ZQT_CHECK("its procedure stays",
              GetWindowLongPtrW(subclassed, GWLP_WNDPROC) == (LONG_PTR)ZQT_EditSubclassStandIn,
              true);
    ZQT_CHECK("bind a null window", ZQ_ContextMenu_Bind(0, first), false);
    // The window is valid in this check and the next two, so each refusal is due to the menu
    // identifier alone.
    ZQT_CHECK("bind menu 0", ZQ_ContextMenu_Bind((intptr_t)edit, 0), false);
    ZQT_CHECK("bind a sub-menu", ZQ_ContextMenu_Bind((intptr_t)edit, sub), false);
    ZQT_CHECK("bind an unknown menu", ZQ_ContextMenu_Bind((intptr_t)edit, second + 50), false);

    // The standard edit commands.
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 5);
    // Both start at 9, so a message that went unanswered could not pass for the expected 0-5.
    DWORD from = 9;
    DWORD to = 9;
    SendMessageW(edit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    ZQT_CHECK("command 5 selects all", std::to_wstring(from) + L"-" + std::to_wstring(to), L"0-5");
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 0);
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 6);
    // A command that is valid for an edit, sent to no window: it must simply do nothing.
    ZQ_ContextMenu_ApplyBoundEditSelection(0, 4);
    ZQT_CHECK("commands 0 and 6 change nothing", ZQT_WindowText(edit), L"hello");
    // Relies on the selection made by command 5 still being there: all five characters go, leaving
    // the text empty.
    ZQ_ContextMenu_ApplyBoundEditSelection((intptr_t)edit, 4);
    ZQT_CHECK("command 4 clears the selection", ZQT_WindowText(edit), L"");

    // Items whose commands the module chooses.
    const intptr_t a = ZQ_ContextMenu_AddItemEx(second, L"甲");
    // Both calls name the same group. The second command follows the first directly, so the group
    // uses up no command number of its own.
    const intptr_t b = ZQ_ContextMenu_AddSubItemEx(second, L"组", L"乙");
    const intptr_t c = ZQ_ContextMenu_AddSubItemEx(second, L"组", L"丙");
    ZQT_CHECK("chosen commands count up", std::to_wstring(b - a) + L"," + std::to_wstring(c - b),
              L"1,1");
    // The upper limit is exclusive: the last chosen command must stay under 57345.
    ZQT_CHECK("below the designed commands", a > 0 && c < 57345, true);
    ZQT_CHECK("item in an unknown menu", ZQ_ContextMenu_AddItemEx(second + 50, L"x"), (intptr_t)0);

    // Destroying.
    ZQT_CHECK("destroy a sub-menu alone", ZQ_ContextMenu_Destroy(sub), false);
    // Clears roots, sub-menus and callbacks together. The old identifiers are kept in their
    // variables to show that each is now refused.
    ZQ_ContextMenu_DestroyAll();
    ZQT_CHECK("after DestroyAll: add", ZQ_ContextMenu_AddItem(first, L"x", 3), false);
    ZQT_CHECK("after DestroyAll: sub-menu gone", ZQ_ContextMenu_AddItem(sub, L"x", 3), false);
    ZQT_CHECK("after DestroyAll: separator", ZQ_ContextMenu_AddSeparator(second), false);
    ZQT_CHECK("after DestroyAll: bind", ZQ_ContextMenu_Bind((intptr_t)edit, first), false);
    ZQT_CHECK("after DestroyAll: callbacks", ZQ_ContextMenu_InvokeItemCallback(first, 1, 7), false);
    ZQT_CHECK("after DestroyAll: destroy", ZQ_ContextMenu_Destroy(second), false);
    // Numbers are not used again after clearing, so an old identifier cannot reach a newer menu by
    // accident.
    ZQT_CHECK("identifiers go on counting", ZQ_ContextMenu_Create() > sub, true);

    // Drag and drop.
    const HWND target = ZQT_Window(L"STATIC", L"drop");
    ZQT_CHECK("register", ZQ_DragDrop_Register((intptr_t)target), true);
    // The extended style bit makes the registration visible from outside, and the same bit shows
    // its removal below.
    ZQT_CHECK("accepts files", (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0,
              true);
    ZQT_CHECK("register a null window", ZQ_DragDrop_Register(0), false);
    ZQ_DragDrop_UnregisterAll();
    ZQT_CHECK("revoked", (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0, false);
    DestroyWindow(target);
    // Called again with nothing registered and the window already destroyed, to show that
    // repeating it does no harm.
    ZQ_DragDrop_UnregisterAll();
    DestroyWindow(subclassed);
    DestroyWindow(edit);
}
