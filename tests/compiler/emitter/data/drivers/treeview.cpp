// Tree views (sections 15 and 40): items and their navigation, check states with and without
// synchronisation, the checked items in pre-order with handles that name their items again,
// and the window hierarchy of a window the driver creates.

// The expansion and selection notifications the trees have sent their parent.
static int g_zqtTreeNotifications = 0;

// Window procedure of both classes the driver registers. It counts expansion and selection
// notifications and passes every message on, so the default answer of 0 still lets each expansion
// or selection go ahead.
static LRESULT CALLBACK ZQT_TopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY) {
        // Whatever the notification, lParam points to a structure that begins with an NMHDR, so
        // the code can be read before the kind is known.
        const UINT code = ((NMHDR *)lParam)->code;
        if (code == TVN_ITEMEXPANDINGW || code == TVN_ITEMEXPANDEDW || code == TVN_SELCHANGINGW
            || code == TVN_SELCHANGEDW)
            ++g_zqtTreeNotifications;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The tree is a child of `parent`, so its notifications arrive at that window's procedure and it
// is destroyed together with that window. The fixed height of 300 pixels is what makes a long list
// of items scroll.
static HWND ZQT_Tree(HWND parent, DWORD style)
{
    return CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 300,
                           parent, NULL, GetModuleHandleW(NULL), NULL);
}

// Every message waiting for this thread, handled.
static void ZQT_Pump()
{
    // Handles messages until the queue is empty and never waits for new ones. Work that a handler
    // posts meanwhile is handled in the same call, which is how the synchronisation left behind by
    // ZQ_TreeView_AfterCheckClick gets to run.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Reads the item's stored children value, the one that decides whether an expand button is drawn.
// It is a flag and not a count, and it can be 1 for an item that has no child yet. The structure
// starts zeroed, so a failed message gives 0.
static int ZQT_Children(HWND tree, HTREEITEM item)
{
    TVITEMW tv = {};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&tv);
    return tv.cChildren;
}

// The check states of the items, as "0120".
static std::wstring ZQT_States(HWND tree, std::initializer_list<HTREEITEM> items)
{
    // One digit for each item in the order of the list: 0 unchecked, 1 checked, 2 partly checked.
    // "2201" for {a, b, c, d} means a and b partly checked, c unchecked and d checked.
    std::wstring states;
    for (HTREEITEM item : items)
        states += std::to_wstring(ZQ_TreeView_GetCheckState(tree, item));
    return states;
}

// Upper-case hexadecimal without prefix or leading zeros, as the window hierarchy writes handles;
// the callers put "0x" in front. A 64-bit handle needs at most 16 digits, so 32 characters are
// enough.
static std::wstring ZQT_Hex(const void *handle)
{
    wchar_t text[32];
    swprintf(text, 32, L"%llX", (unsigned long long)(uintptr_t)handle);
    return text;
}

// Whether every item with children has the state its children give it: partly checked when
// one is or when checked and unchecked are mixed, checked when any is, unchecked otherwise.
static bool ZQT_ParentsFollowChildren(HWND tree, HTREEITEM start)
{
    // NULL starts at the top-level items; an item starts at its children, so `start` itself is not
    // checked.
    HTREEITEM item = start ? ZQ_TreeView_GetFirstChild(tree, start) : ZQ_TreeView_GetRoot(tree);
    for (; item; item = ZQ_TreeView_GetNextSibling(tree, item)) {
        int checked = 0, unchecked = 0, partly = 0;
        HTREEITEM child = ZQ_TreeView_GetFirstChild(tree, item);
        // An item without children may have any state, so there is nothing to compare.
        if (!child)
            continue;
        for (; child; child = ZQ_TreeView_GetNextSibling(tree, child)) {
            // Any state other than 1 and 2 is counted as unchecked.
            const int state = ZQ_TreeView_GetCheckState(tree, child);
            (state == 1 ? checked : state == 2 ? partly : unchecked) += 1;
        }
        // Children 0 and 1 give 2, and a single child in state 2 also gives 2, so a partly checked
        // item makes every ancestor partly checked. Children that are all 1 give 1.
        const int rule = (partly || (checked && unchecked)) ? 2 : checked ? 1 : 0;
        // The item is compared with its direct children only; the recursion does the same for the
        // levels below, and the first mismatch ends the walk.
        if (ZQ_TreeView_GetCheckState(tree, item) != rule || !ZQT_ParentsFollowChildren(tree, item))
            return false;
    }
    return true;
}

// Counts the state queries sent to the window in the int that `data` points to, which must live as
// long as the subclass is installed. Every message goes on through DefSubclassProc; without that,
// neither the subclasses installed earlier nor the tree itself would see it.
static LRESULT CALLBACK ZQT_CountingSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data)
{
    if (msg == TVM_GETITEMSTATE)
        ++*(int *)data;
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

static void ZQT_Cases()
{
    // One structure is registered twice with only the name changed. Both classes behave alike, and
    // the two names let the hierarchy check tell the parent window from its child.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQT_TopProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_TreeTop";
    RegisterClassW(&wc);
    wc.lpszClassName = L"ZQT_TreeChild";
    RegisterClassW(&wc);
    const HWND main = CreateWindowExW(0, L"ZQT_TreeTop", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      0, 0, 500, 400, NULL, NULL, GetModuleHandleW(NULL), NULL);

    // Items, their text and navigation.
    const HWND tree = ZQT_Tree(main, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    const HTREEITEM lone = ZQ_TreeView_AddRoot(tree, L"\u72ec\u6839");
    ZQT_CHECK("a root without children shows its expand button", ZQT_Children(tree, lone), 1);
    // The tree control itself takes a NULL parent to mean the top level; the library has to refuse
    // it, or the item would quietly become a root.
    ZQT_CHECK("a child of no parent", ZQ_TreeView_AddChild(tree, NULL, L"x") == NULL, true);
    ZQT_CHECK("a child in no tree", ZQ_TreeView_AddChild(NULL, lone, L"x") == NULL, true);
    const HTREEITEM root = ZQ_TreeView_AddRoot(tree, L"root");
    const HTREEITEM first = ZQ_TreeView_AddChild(tree, root, L"first");
    const HTREEITEM second = ZQ_TreeView_AddChild(tree, root, L"second");
    const HTREEITEM deep = ZQ_TreeView_AddChild(tree, second, L"deep");
    ZQT_CHECK("child text", ZQ_TreeView_GetItemText(tree, first), L"first");
    ZQT_CHECK("a child marks its parent", ZQT_Children(tree, second), 1);
    ZQT_CHECK("parent of a child", ZQ_TreeView_GetParent(tree, deep) == second, true);
    ZQT_CHECK("a root is a root", ZQ_TreeView_IsRoot(tree, root), true);
    ZQT_CHECK("a child is no root", ZQ_TreeView_IsRoot(tree, first), false);
    ZQT_CHECK("child count", ZQ_TreeView_GetChildCount(tree, root), 2);
    // NULL stands for the top level here, which holds `lone` and `root`.
    ZQT_CHECK("top-level count", ZQ_TreeView_GetChildCount(tree, NULL), 2);
    ZQT_CHECK("first root", ZQ_TreeView_GetRoot(tree) == lone, true);
    ZQT_CHECK("siblings",
              ZQ_TreeView_GetNextSibling(tree, first) == second
                  && ZQ_TreeView_GetPrevSibling(tree, second) == first
                  && ZQ_TreeView_GetNextSibling(tree, second) == NULL,
              true);
    ZQT_CHECK("first child", ZQ_TreeView_GetFirstChild(tree, root) == first, true);
    // The children of `root` are now first, between, second; the counts further down include the
    // new item.
    const HTREEITEM inserted = ZQ_TreeView_InsertItem(tree, root, first, L"between");
    ZQT_CHECK("inserted after the given item", ZQ_TreeView_GetNextSibling(tree, first) == inserted,
              true);
    ZQ_TreeView_SetItemText(tree, inserted, L"\u4e2d\u95f4");
    ZQT_CHECK("set text", ZQ_TreeView_GetItemText(tree, inserted), L"\u4e2d\u95f4");
    ZQ_TreeView_SetItemImage(tree, inserted, 3);
    ZQT_CHECK("item image", ZQ_TreeView_GetItemImage(tree, inserted), 3);
    // The long item goes under `lone`, so the counts taken under `root` stay as they are.
    ZQT_CHECK(
        "a long text is cut at 1023",
        ZQ_TreeView_GetItemText(tree, ZQ_TreeView_AddChild(tree, lone, std::wstring(1500, L'a')))
            .size(),
        (size_t)1023);
    ZQ_TreeView_Expand(tree, root);
    ZQT_CHECK("expanded", ZQ_TreeView_IsExpanded(tree, root), true);
    ZQ_TreeView_ToggleExpand(tree, root);
    ZQT_CHECK("toggled back", ZQ_TreeView_IsExpanded(tree, root), false);
    ZQ_TreeView_ExpandAll(tree);
    ZQT_CHECK("expand all reaches the depths",
              ZQ_TreeView_IsExpanded(tree, root) && ZQ_TreeView_IsExpanded(tree, second), true);
    ZQ_TreeView_CollapseAll(tree);
    ZQT_CHECK("collapse all", ZQ_TreeView_IsExpanded(tree, second), false);
    // `deep` lies below `second`, which lies below `root`, and both were just collapsed, so both
    // have to open.
    ZQ_TreeView_EnsureVisible(tree, deep);
    ZQT_CHECK("ensure visible expands the parents",
              ZQ_TreeView_IsExpanded(tree, root) && ZQ_TreeView_IsExpanded(tree, second), true);
    ZQ_TreeView_SetSelected(tree, deep);
    ZQT_CHECK("selected", ZQ_TreeView_GetSelected(tree) == deep, true);
    // Items in a tree without TVS_CHECKBOXES have state image 0, while an unchecked box has 1 and
    // a checked one 2. Taking one off the image number would give -1 here; the expected answer is
    // 0.
    ZQT_CHECK("a tree without boxes reports unchecked", ZQT_States(tree, {root, first, deep}),
              L"000");
    // Of first, between and second the first two remain. The handles `second` and `deep` name
    // nothing from here on and must not be used again.
    ZQ_TreeView_DeleteItem(tree, second);
    ZQT_CHECK("deleting takes the subtree", ZQ_TreeView_GetChildCount(tree, root), 2);

    // Filling a shown tree leaves the painting to the message loop.
    UpdateWindow(tree);
    // The UpdateWindow just before emptied the update region, so a region found now comes from
    // adding this child. If the call painted at once, the region would be empty again.
    ZQ_TreeView_AddChild(tree, root, L"later");
    RECT dirty = {};
    ZQT_CHECK("adding a child leaves the tree to be painted",
              GetUpdateRect(tree, &dirty, FALSE) != 0, true);
    ZQ_TreeView_Clear(tree);
    ZQT_CHECK("cleared", ZQ_TreeView_GetChildCount(tree, NULL), 0);

    // Check boxes. A, its child B, B's children C and D.
    const HWND boxes = ZQT_Tree(main, TVS_CHECKBOXES | TVS_HASBUTTONS);
    const HTREEITEM a = ZQ_TreeView_AddRoot(boxes, L"A");
    const HTREEITEM b = ZQ_TreeView_AddChild(boxes, a, L"B");
    const HTREEITEM c = ZQ_TreeView_AddChild(boxes, b, L"C");
    const HTREEITEM d = ZQ_TreeView_AddChild(boxes, b, L"D");
    const HTREEITEM e = ZQ_TreeView_AddRoot(boxes, L"E");
    // Wine's tree sets every box unchecked when it first paints: the driver lets it paint before
    // it writes any state.
    UpdateWindow(boxes);
    // The functions are overloaded for an HWND and for an integer. For SetCheckState the choice
    // matters: the integer form follows the synchronisation when it is on, the HWND form writes
    // one item and no more.
    const intptr_t boxesInt = (intptr_t)boxes;
    ZQT_CHECK("synchronisation is off at first", ZQ_TreeView_GetAutoSyncCheckbox(boxesInt), false);
    ZQ_TreeView_SetCheckState(boxesInt, (intptr_t)a, 1);
    ZQT_CHECK("without synchronisation the integer form writes one item",
              ZQT_States(boxes, {a, b, c, d}), L"1000");
    ZQ_TreeView_SetAutoSyncCheckbox(boxesInt, true);
    ZQT_CHECK("synchronisation on", ZQ_TreeView_GetAutoSyncCheckbox(boxes), true);
    // A is already checked from the step before, so this also shows that writing the same state
    // again still reaches B, C and D. E is another top-level item and stays unchecked.
    ZQ_TreeView_SetCheckState(boxesInt, (intptr_t)a, 1);
    ZQT_CHECK("a checked parent checks its descendants", ZQT_States(boxes, {a, b, c, d, e}),
              L"11110");
    // C is 0 and D is 1, so B becomes 2; A has only the partly checked B below it and becomes 2 as
    // well.
    ZQ_TreeView_SetCheckState(boxesInt, (intptr_t)c, 0);
    ZQT_CHECK("an unchecked grandchild makes parent and grandparent partly checked",
              ZQT_States(boxes, {a, b, c, d}), L"2201");
    ZQ_TreeView_SetCheckState(boxesInt, (intptr_t)d, 0);
    ZQT_CHECK("all children unchecked uncheck the parents", ZQT_States(boxes, {a, b, c, d}),
              L"0000");
    // The synchronisation is still on, yet B stays at 0 because this is the HWND form.
    ZQ_TreeView_SetCheckState(boxes, a, 1);
    ZQT_CHECK("the handle form writes one item", ZQT_States(boxes, {a, b}), L"10");
    ZQT_CHECK("a null item", ZQ_TreeView_GetCheckState(boxes, NULL), 0);

    // A click: the box changes after the notification, the synchronisation follows from the loop.
    ZQ_TreeView_SetCheckState(boxes, b, 1);
    // The driver plays the click: the write above stands for the box changing, and this call for
    // the notification that leaves the synchronisation to the message loop. C and D therefore stay
    // at 0 until ZQT_Pump runs.
    ZQ_TreeView_AfterCheckClick(boxes, b);
    ZQT_CHECK("a click synchronises from the loop, not at once", ZQT_States(boxes, {c, d}), L"00");
    ZQT_Pump();
    // B's state has gone down to C and D; A, checked earlier through the HWND form, agrees with
    // its only child.
    ZQT_CHECK("a click synchronises once the state is set", ZQT_States(boxes, {a, b, c, d}),
              L"1111");
    ZQ_TreeView_SetAutoSyncCheckbox(boxes, false);
    ZQ_TreeView_SetCheckState(boxes, c, 0);
    ZQ_TreeView_AfterCheckClick(boxes, c);
    ZQT_Pump();
    ZQT_CHECK("without synchronisation a click changes one item", ZQT_States(boxes, {a, b, c, d}),
              L"1101");

    // Checked items in pre-order; their handles name the items again.
    ZQ_TreeView_UncheckAll(boxesInt);
    ZQT_CHECK("uncheck all", ZQT_States(boxes, {a, b, c, d, e}), L"00000");
    // Written in the order D, B, E but expected as B, D, E: the order comes from the tree and not
    // from the writing. B is found although its parent A is unchecked.
    ZQ_TreeView_SetCheckState(boxes, d, 1);
    ZQ_TreeView_SetCheckState(boxes, b, 1);
    ZQ_TreeView_SetCheckState(boxes, e, 1);
    const std::vector<ZQ_Any> checked = ZQ_TreeView_GetAllChecked(boxes);
    std::wstring texts;
    bool whole = checked.size() == 3;
    for (const ZQ_Any &item : checked)
        texts += ZQ_TreeView_GetItemText(boxes, (HTREEITEM)(intptr_t)item.toInt64());
    ZQT_CHECK("checked items, a parent before its child", texts, L"BDE");
    // `whole` is tested first, so a list of the wrong length fails the check before it is indexed.
    // Comparing all 64 bits would show a handle cut to 32.
    ZQT_CHECK("the handles are whole",
              whole && checked[0].toInt64() == (long long)(intptr_t)b
                  && checked[2].toInt64() == (long long)(intptr_t)e,
              true);
    ZQT_CHECK("integer form of the checked items", (int)ZQ_TreeView_GetAllChecked(boxesInt).size(),
              3);
    std::vector<intptr_t> below;
    // B is checked itself but is only the starting point, so the result holds D alone.
    ZQ_TreeView_CollectCheckedItems(boxes, b, below);
    ZQT_CHECK("checked items below an item", below.size() == 1 && below[0] == (intptr_t)d, true);
    ZQ_TreeView_CheckAll(boxes);
    ZQT_CHECK("check all", ZQT_States(boxes, {a, b, c, d, e}), L"11111");
    // Only the items below B are written: B keeps its 1, and A is not recomputed, which leaves
    // parents and children in disagreement for the next step.
    ZQ_TreeView_SetAllCheckState(boxes, b, 0);
    ZQT_CHECK("the state below an item", ZQT_States(boxes, {a, b, c, d, e}), L"11001");
    // Starts from C and works upwards: C and D are both 0, so B becomes 0, and then A follows B.
    ZQ_TreeView_UpdateParentCheckState(boxes, c);
    ZQT_CHECK("parents recomputed from their children", ZQT_States(boxes, {a, b}), L"00");

    // Checking and unchecking all with synchronisation on, over a nested tree in mixed states:
    // P with Q (children Q1, Q2) and R; a second top-level item S.
    const HWND nested = ZQT_Tree(main, TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_LINESATROOT);
    const HTREEITEM p = ZQ_TreeView_AddRoot(nested, L"P");
    const HTREEITEM q = ZQ_TreeView_AddChild(nested, p, L"Q");
    const HTREEITEM q1 = ZQ_TreeView_AddChild(nested, q, L"Q1");
    const HTREEITEM q2 = ZQ_TreeView_AddChild(nested, q, L"Q2");
    const HTREEITEM r = ZQ_TreeView_AddChild(nested, p, L"R");
    const HTREEITEM s = ZQ_TreeView_AddRoot(nested, L"S");
    ZQ_TreeView_ExpandAll(nested);
    UpdateWindow(nested);
    const intptr_t nestedInt = (intptr_t)nested;
    // Turned on twice in a row; the states expected below are the same as after a single call.
    ZQ_TreeView_SetAutoSyncCheckbox(nestedInt, true);
    ZQ_TreeView_SetAutoSyncCheckbox(nestedInt, true);
    // Each from mixed states written through the integer form: checking all from Q1 checked
    // alone, then unchecking all from Q2 unchecked alone (the synchronisation still runs after
    // checking all).
    const struct
    {
        // Each row writes `mixedState` to the item `mixed`, expects `mixedStates`, runs `all` and
        // expects `states`. The digits stand for P, Q, Q1, Q2, R, S in that order.
        const char *name;
        HTREEITEM mixed;
        int mixedState;
        // Q1 checked alone makes Q and P partly checked: 221000. Q2 unchecked alone among checked
        // items does the same, while Q1, R and S keep their 1: 221011.
        const wchar_t *mixedStates;
        // The parameter type picks the integer overload of ZQ_TreeView_CheckAll and
        // ZQ_TreeView_UncheckAll.
        void (*all)(intptr_t);
        const wchar_t *states;
    } bulk[] = {{"check all", q1, 1, L"221000", ZQ_TreeView_CheckAll, L"111111"},
                {"uncheck all", q2, 0, L"221011", ZQ_TreeView_UncheckAll, L"000000"}};
    // The order of the rows matters: the second reaches its mixed states only from the fully
    // checked tree that the first leaves behind.
    for (const auto &row : bulk) {
        const std::string name = row.name;
        ZQ_TreeView_SetCheckState(nestedInt, (intptr_t)row.mixed, row.mixedState);
        ZQT_CHECK((name + ": mixed states before").c_str(),
                  ZQT_States(nested, {p, q, q1, q2, r, s}), row.mixedStates);
        row.all(nestedInt);
        ZQT_CHECK((name + " with synchronisation").c_str(),
                  ZQT_States(nested, {p, q, q1, q2, r, s}), row.states);
        // Tests the rule itself at every level, independently of the digits written in the table.
        ZQT_CHECK((name + ": the parents follow their children").c_str(),
                  ZQT_ParentsFollowChildren(nested, NULL), true);
        // IsWindowVisible also looks at the parents, so `main` has to be shown for this to hold.
        ZQT_CHECK((name + ": the tree shows again").c_str(), IsWindowVisible(nested) != 0, true);
        ZQT_CHECK((name + ": the expansion stays").c_str(),
                  ZQ_TreeView_IsExpanded(nested, p) && ZQ_TreeView_IsExpanded(nested, q), true);
    }
    // Everything is 0 after the last row. Q passes its 1 down to Q1 and Q2, R stays at 0, and so P
    // is mixed: 21110.
    ZQ_TreeView_SetCheckState(nested, q, 1);
    ZQ_TreeView_AfterCheckClick(nested, q);
    ZQT_Pump();
    ZQT_CHECK("a click after uncheck all synchronises", ZQT_States(nested, {p, q, q1, q2, r}),
              L"21110");

    // A hook placed over the synchronisation's own still sees the tree's messages, and the
    // synchronisation still runs beneath it.
    int seen = 0;
    // The subclass installed last is called first, so this one sits above the synchronisation. It
    // is not removed before the tree is destroyed, so `seen` has to live until then.
    SetWindowSubclass(nested, ZQT_CountingSubclass, 1, (DWORD_PTR)&seen);
    ZQ_TreeView_GetCheckState(nested, p);
    // One GetCheckState is expected to send exactly one TVM_GETITEMSTATE.
    ZQT_CHECK("a later subclass sees the messages", seen, 1);
    ZQ_TreeView_SetCheckState(nestedInt, (intptr_t)p, 1);
    ZQT_CHECK("synchronisation under a later subclass", ZQT_States(nested, {p, q, q1, q2, r}),
              L"11111");
    // Q keeps its 1 while R goes to 0, so P becomes partly checked once the loop has run.
    ZQ_TreeView_SetCheckState(nested, r, 0);
    ZQ_TreeView_AfterCheckClick(nested, r);
    ZQT_Pump();
    ZQT_CHECK("a click synchronises under a later subclass", ZQT_States(nested, {p, r}), L"20");

    // A tree scrolled down, its selection in one expanded top-level item and its first shown
    // item in another: checking all leaves expansion, selection and scrolling as they were, and
    // sends no expansion or selection notification.
    std::vector<HTREEITEM> many;
    // Far more rows than the tree can show at once, so it has something to scroll.
    for (int i = 0; i < 60; ++i)
        many.push_back(ZQ_TreeView_AddChild(nested, s, L"S" + std::to_wstring(i)));
    ZQ_TreeView_Expand(nested, s);
    ZQ_TreeView_SetSelected(nested, q1);
    SendMessageW(nested, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, (LPARAM)many[30]);
    // The item really at the top is read back instead of assuming that it is many[30], since the
    // control decides how far it scrolls.
    const HTREEITEM firstShown = TreeView_GetFirstVisible(nested);
    // Reset only now, because the expanding and selecting above may have sent notifications of
    // their own; the count covers the CheckAll call alone.
    g_zqtTreeNotifications = 0;
    ZQ_TreeView_CheckAll(nested);
    // The first and the last of the 60 new items stand for the rest, on both sides of the part
    // that is scrolled into view.
    ZQT_CHECK("check all reaches the expanded items",
              ZQT_States(nested, {p, q1, s, many[0], many[59]}), L"11111");
    ZQT_CHECK("check all keeps every expansion",
              ZQ_TreeView_IsExpanded(nested, p) && ZQ_TreeView_IsExpanded(nested, q)
                  && ZQ_TreeView_IsExpanded(nested, s),
              true);
    ZQT_CHECK("check all keeps the selection", ZQ_TreeView_GetSelected(nested) == q1, true);
    ZQT_CHECK("check all keeps the scrolling",
              firstShown != NULL && TreeView_GetFirstVisible(nested) == firstShown, true);
    ZQT_CHECK("check all sends no expansion or selection notification", g_zqtTreeNotifications, 0);
    ZQ_TreeView_UncheckAll(nested);
    ZQT_CHECK("uncheck all over the expanded items",
              ZQT_States(nested, {p, q1, s, many[0], many[59]}), L"00000");
    ZQT_CHECK("uncheck all keeps the scrolling", TreeView_GetFirstVisible(nested) == firstShown,
              true);

    // A hidden tree stays hidden through check all.
    ShowWindow(nested, SW_HIDE);
    ZQ_TreeView_CheckAll(nested);
    ZQT_CHECK("a hidden tree stays hidden", IsWindowVisible(nested) != 0, false);
    ZQT_CHECK("check all on a hidden tree", ZQT_States(nested, {p, q, r, s, many[0]}), L"11111");
    DestroyWindow(nested);
    // Asked with a handle that no longer names a window. Windows can give the same value to a
    // later window, which must not inherit the setting.
    ZQT_CHECK("a destroyed tree forgets its synchronisation",
              ZQ_TreeView_GetAutoSyncCheckbox(nested), false);

    // The window hierarchy holds a window of the driver with its child.
    const HWND shown
        = CreateWindowExW(0, L"ZQT_TreeTop", L"ZQT \u5c42\u7ea7", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          0, 0, 200, 100, NULL, NULL, GetModuleHandleW(NULL), NULL);
    // Created without WS_VISIBLE and without a title, so one window covers both the hidden child
    // and the text shown for an empty title.
    const HWND inner = CreateWindowExW(0, L"ZQT_TreeChild", L"", WS_CHILD, 0, 0, 10, 10, shown,
                                       NULL, GetModuleHandleW(NULL), NULL);
    const HWND hierarchy = ZQT_Tree(main, 0);
    ZQ_TreeView_FillWindowHierarchy((intptr_t)hierarchy);
    HTREEITEM found = NULL;
    // Windows of other programs can be listed too, so the driver's own is looked for among the
    // top-level items. rfind with position 0 matches only at the start of the text.
    for (HTREEITEM item = ZQ_TreeView_GetRoot(hierarchy); item;
         item = ZQ_TreeView_GetNextSibling(hierarchy, item)) {
        if (ZQ_TreeView_GetItemText(hierarchy, item).rfind(L"ZQT ", 0) == 0)
            found = item;
    }
    // The text is title, class and handle, separated by " | "; the handle ties the item to this
    // very window.
    ZQT_CHECK("the driver's window", ZQ_TreeView_GetItemText(hierarchy, found),
              L"ZQT \u5c42\u7ea7 | ZQT_TreeTop | 0x" + ZQT_Hex(shown));
    ZQT_CHECK("its hidden child, untitled",
              ZQ_TreeView_GetItemText(hierarchy, ZQ_TreeView_GetFirstChild(hierarchy, found)),
              L"(\u65e0\u6807\u9898) | ZQT_TreeChild | 0x" + ZQT_Hex(inner));
    // A missing tree must leave everything as it is. The cast picks the HWND overload, as NULL
    // alone could also be taken for an integer.
    ZQ_TreeView_FillWindowHierarchy((HWND)NULL);
    // The driver opens and closes no window between the two fills, so the count must stay the
    // same; a fill that added to the old items would raise it.
    const int before = ZQ_TreeView_GetChildCount(hierarchy, NULL);
    ZQ_TreeView_FillWindowHierarchy(hierarchy);
    ZQT_CHECK("a second fill replaces the first", ZQ_TreeView_GetChildCount(hierarchy, NULL),
              before);
    // Destroying a window takes its children along: `inner` goes with `shown`, and the remaining
    // trees go with `main`.
    DestroyWindow(shown);
    DestroyWindow(main);
}
