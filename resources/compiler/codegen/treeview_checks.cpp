// ============================================================
// Tree views: check boxes and their synchronisation
// ============================================================
// [section 40] tree view check boxes
//
// An item's check state is its state image: index 0 (no box) and 1 are unchecked (0), 2 checked
// (1), 3 partly checked (2). With a tree's synchronisation on, a state written through the
// integer form, or set by the user's click, goes down to every descendant, and the ancestors are
// recomputed from their children.

std::map<HWND, bool> g_treeViewAutoSyncCheckbox;

// Writing many states, the tree would redraw each item: it paints once afterwards instead. The
// tree's own WM_SETREDRAW only stops its painting of items; wine's tree also updates its scroll
// bars after each state it writes, and a shown window draws them each time, so while the states
// are written the window is marked not shown as well (DefWindowProc's WM_SETREDRAW does just that,
// with no repaint and no message), and the whole of it, frame and scroll bars, is redrawn after.
struct ZQ_TreeView_QuietRedraw
{
    HWND tree;
    bool shown;
    explicit ZQ_TreeView_QuietRedraw(HWND t)
        : tree(t), shown((GetWindowLongPtrW(t, GWL_STYLE) & WS_VISIBLE) != 0)
    {
        SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
        if (shown)
            DefWindowProcW(tree, WM_SETREDRAW, FALSE, 0);
    }
    ~ZQ_TreeView_QuietRedraw()
    {
        if (shown)
            DefWindowProcW(tree, WM_SETREDRAW, TRUE, 0);
        SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(tree, NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
    }
};

static HTREEITEM ZQ_TreeView_CheckNext(HWND tree, HTREEITEM item, UINT code)
{
    return (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, code, (LPARAM)item);
}

static HTREEITEM ZQ_TreeView_FirstBelow(HWND tree, HTREEITEM start)
{
    return start ? ZQ_TreeView_CheckNext(tree, start, TVGN_CHILD)
                 : ZQ_TreeView_CheckNext(tree, NULL, TVGN_ROOT);
}

int ZQ_TreeView_GetCheckState(HWND tree, HTREEITEM item)
{
    if (!tree || !item)
        return 0;
    const UINT state = (UINT)SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)item, TVIS_STATEIMAGEMASK);
    const UINT image = (state & TVIS_STATEIMAGEMASK) >> 12;
    if (image == 2)
        return 1;
    if (image == 3)
        return 2;
    return 0;
}

// The handle form writes the one item.
void ZQ_TreeView_SetCheckState(HWND tree, HTREEITEM item, int state)
{
    if (!tree || !item)
        return;
    TVITEMW tv = {};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = TVIS_STATEIMAGEMASK;
    tv.state = INDEXTOSTATEIMAGEMASK(state + 1);
    SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&tv);
}

void ZQ_TreeView_SetChildrenCheckState(HWND tree, HTREEITEM item, int state)
{
    for (HTREEITEM child = ZQ_TreeView_CheckNext(tree, item, TVGN_CHILD); child;
         child = ZQ_TreeView_CheckNext(tree, child, TVGN_NEXT)) {
        ZQ_TreeView_SetCheckState(tree, child, state);
        ZQ_TreeView_SetChildrenCheckState(tree, child, state);
    }
}

// Each ancestor from its direct children: partly checked when one is, or when checked and
// unchecked ones are mixed; checked when any is; unchecked otherwise.
void ZQ_TreeView_UpdateParentCheckState(HWND tree, HTREEITEM item)
{
    if (!tree || !item)
        return;
    for (HTREEITEM parent = ZQ_TreeView_CheckNext(tree, item, TVGN_PARENT); parent;
         parent = ZQ_TreeView_CheckNext(tree, parent, TVGN_PARENT)) {
        int checked = 0, unchecked = 0, partly = 0;
        for (HTREEITEM child = ZQ_TreeView_CheckNext(tree, parent, TVGN_CHILD); child;
             child = ZQ_TreeView_CheckNext(tree, child, TVGN_NEXT)) {
            const int state = ZQ_TreeView_GetCheckState(tree, child);
            if (state == 1)
                ++checked;
            else if (state == 2)
                ++partly;
            else
                ++unchecked;
        }
        const int state = (partly > 0 || (checked > 0 && unchecked > 0)) ? 2 : checked > 0 ? 1 : 0;
        ZQ_TreeView_SetCheckState(tree, parent, state);
    }
}

bool ZQ_TreeView_GetAutoSyncCheckbox(HWND tree)
{
    const auto found = g_treeViewAutoSyncCheckbox.find(tree);
    return found != g_treeViewAutoSyncCheckbox.end() && found->second;
}

void ZQ_TreeView_SyncCheckState(HWND tree, HTREEITEM item, int state)
{
    if (!ZQ_TreeView_GetAutoSyncCheckbox(tree))
        return;
    ZQ_TreeView_QuietRedraw quiet(tree);
    ZQ_TreeView_SetChildrenCheckState(tree, item, state);
    ZQ_TreeView_UpdateParentCheckState(tree, item);
}

// A click or key changes the box after the tree's NM_TVSTATEIMAGECHANGING returns: the window
// procedure calls ZQ_TreeView_AfterCheckClick there, and the synchronisation runs from a posted
// message, once the new state is set.
static UINT ZQ_TreeView_ClickSyncMessage()
{
    static const UINT message = RegisterWindowMessageW(L"ZQ_TreeViewClickSync");
    return message;
}

// The tree's window procedure before the synchronisation's own. The hook replaces the procedure
// itself rather than going through SetWindowSubclass: that chain looks its data up in a window
// property on every message, which under wine is a round trip to the server, and a tree with
// synchronisation on would pay it for each message of a walk over thousands of items.
std::map<HWND, WNDPROC> g_treeViewSyncPreviousProc;

void ZQ_TreeView_AfterCheckClick(HWND tree, HTREEITEM item);

static LRESULT CALLBACK ZQ_TreeView_SyncProc(HWND tree, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto found = g_treeViewSyncPreviousProc.find(tree);
    if (found == g_treeViewSyncPreviousProc.end())
        return DefWindowProcW(tree, msg, wParam, lParam);
    const WNDPROC previous = found->second;
    if (msg == ZQ_TreeView_ClickSyncMessage() && msg != 0) {
        HTREEITEM item = (HTREEITEM)lParam;
        ZQ_TreeView_SyncCheckState(tree, item, ZQ_TreeView_GetCheckState(tree, item));
        return 0;
    }
    // Wine's tree sends no NM_TVSTATEIMAGECHANGING: a press on a box or the space key on the
    // selected item is seen here as well (a second synchronisation changes nothing). The tree
    // changes the box only once its own handling of the press is over, and that handling runs
    // a loop of its own that dispatches whatever is queued until the button is released: so the
    // synchronisation is posted after the press was handled, never from before it.
    HTREEITEM pressed = NULL;
    if (msg == WM_LBUTTONDOWN) {
        TVHITTESTINFO hit = {};
        hit.pt.x = GET_X_LPARAM(lParam);
        hit.pt.y = GET_Y_LPARAM(lParam);
        HTREEITEM item = TreeView_HitTest(tree, &hit);
        if (item && (hit.flags & TVHT_ONITEMSTATEICON))
            pressed = item;
    } else if (msg == WM_KEYDOWN && wParam == VK_SPACE) {
        pressed = TreeView_GetSelection(tree);
    }
    if (msg == WM_NCDESTROY) {
        // The window goes: what was hooked later still calls this procedure, which from now on
        // passes every message on to the one it replaced.
        g_treeViewAutoSyncCheckbox.erase(tree);
        g_treeViewSyncPreviousProc.erase(found);
    }
    const LRESULT result = CallWindowProcW(previous, tree, msg, wParam, lParam);
    if (pressed && IsWindow(tree))
        ZQ_TreeView_AfterCheckClick(tree, pressed);
    return result;
}

void ZQ_TreeView_SetAutoSyncCheckbox(HWND tree, bool enabled)
{
    if (!tree)
        return;
    g_treeViewAutoSyncCheckbox[tree] = enabled;
    if (enabled && !g_treeViewSyncPreviousProc.count(tree) && IsWindow(tree)) {
        const WNDPROC previous = (WNDPROC)GetWindowLongPtrW(tree, GWLP_WNDPROC);
        if (previous) {
            g_treeViewSyncPreviousProc[tree] = previous;
            SetWindowLongPtrW(tree, GWLP_WNDPROC, (LONG_PTR)ZQ_TreeView_SyncProc);
        }
    }
}

void ZQ_TreeView_AfterCheckClick(HWND tree, HTREEITEM item)
{
    if (item && ZQ_TreeView_GetAutoSyncCheckbox(tree))
        PostMessageW(tree, ZQ_TreeView_ClickSyncMessage(), 0, (LPARAM)item);
}

// Pre-order: an item before its children, siblings in order.
void ZQ_TreeView_CollectCheckedItems(HWND tree, HTREEITEM start, std::vector<intptr_t> &out)
{
    for (HTREEITEM item = ZQ_TreeView_FirstBelow(tree, start); item;
         item = ZQ_TreeView_CheckNext(tree, item, TVGN_NEXT)) {
        if (ZQ_TreeView_GetCheckState(tree, item) == 1)
            out.push_back((intptr_t)item);
        ZQ_TreeView_CollectCheckedItems(tree, item, out);
    }
}

// The whole handle, also where it does not fit 32 bits, so that it names the item again.
std::vector<ZQ_Any> ZQ_TreeView_GetAllChecked(HWND tree)
{
    std::vector<intptr_t> items;
    if (tree)
        ZQ_TreeView_CollectCheckedItems(tree, NULL, items);
    std::vector<ZQ_Any> result;
    result.reserve(items.size());
    for (intptr_t item : items)
        result.push_back(ZQ_Any(static_cast<long long>(item)));
    return result;
}

static void ZQ_TreeView_SetAllBelow(HWND tree, HTREEITEM start, int state)
{
    for (HTREEITEM item = ZQ_TreeView_FirstBelow(tree, start); item;
         item = ZQ_TreeView_CheckNext(tree, item, TVGN_NEXT)) {
        ZQ_TreeView_SetCheckState(tree, item, state);
        ZQ_TreeView_SetAllBelow(tree, item, state);
    }
}

// Wine's tree, after each state written to an item it lays out (one whose parents are all
// expanded), measures its whole laid-out list again and has the item invalidated: over thousands
// of expanded items a walk writing every state is quadratic there. The walk folds the expanded
// top-level items for the while and unfolds them after, putting the first shown item back; only
// those expanded before (unfolding them again sends no notification) and not holding the
// selected item (folding it would move the selection). Other systems' trees need none of it.
struct ZQ_TreeView_FoldedTops
{
    HTREEITEM firstShown = NULL;
    std::vector<HTREEITEM> folded;
};

static ZQ_TreeView_FoldedTops ZQ_TreeView_FoldTops(HWND tree)
{
    ZQ_TreeView_FoldedTops tops;
    static const bool wine
        = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != NULL;
    if (!wine)
        return tops;
    HTREEITEM selectedTop = ZQ_TreeView_CheckNext(tree, NULL, TVGN_CARET);
    for (HTREEITEM up = selectedTop; up; up = ZQ_TreeView_CheckNext(tree, up, TVGN_PARENT))
        selectedTop = up;
    const UINT expanded = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    for (HTREEITEM item = ZQ_TreeView_CheckNext(tree, NULL, TVGN_ROOT); item;
         item = ZQ_TreeView_CheckNext(tree, item, TVGN_NEXT)) {
        const UINT state = (UINT)SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)item, expanded);
        if (item != selectedTop && (state & expanded) == expanded)
            tops.folded.push_back(item);
    }
    if (tops.folded.empty())
        return tops;
    tops.firstShown = ZQ_TreeView_CheckNext(tree, NULL, TVGN_FIRSTVISIBLE);
    for (HTREEITEM item : tops.folded)
        SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)item);
    return tops;
}

static void ZQ_TreeView_UnfoldTops(HWND tree, const ZQ_TreeView_FoldedTops &tops)
{
    for (HTREEITEM item : tops.folded)
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
    if (tops.firstShown && ZQ_TreeView_CheckNext(tree, NULL, TVGN_FIRSTVISIBLE) != tops.firstShown)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, (LPARAM)tops.firstShown);
}

void ZQ_TreeView_SetAllCheckState(HWND tree, HTREEITEM start, int state)
{
    if (!tree)
        return;
    ZQ_TreeView_QuietRedraw quiet(tree);
    const ZQ_TreeView_FoldedTops tops = ZQ_TreeView_FoldTops(tree);
    ZQ_TreeView_SetAllBelow(tree, start, state);
    ZQ_TreeView_UnfoldTops(tree, tops);
}

void ZQ_TreeView_CheckAll(HWND tree)
{
    if (tree)
        ZQ_TreeView_SetAllCheckState(tree, NULL, 1);
}

void ZQ_TreeView_UncheckAll(HWND tree)
{
    if (tree)
        ZQ_TreeView_SetAllCheckState(tree, NULL, 0);
}

// Integer forms: tree and item as integers. Only the write synchronises.
void ZQ_TreeView_SetAutoSyncCheckbox(intptr_t tree, bool enabled)
{
    ZQ_TreeView_SetAutoSyncCheckbox((HWND)tree, enabled);
}

bool ZQ_TreeView_GetAutoSyncCheckbox(intptr_t tree)
{
    return ZQ_TreeView_GetAutoSyncCheckbox((HWND)tree);
}

int ZQ_TreeView_GetCheckState(intptr_t tree, intptr_t item)
{
    return ZQ_TreeView_GetCheckState((HWND)tree, (HTREEITEM)item);
}

void ZQ_TreeView_SetCheckState(intptr_t tree, intptr_t item, int state)
{
    if (!tree || !item)
        return;
    ZQ_TreeView_SetCheckState((HWND)tree, (HTREEITEM)item, state);
    ZQ_TreeView_SyncCheckState((HWND)tree, (HTREEITEM)item, state);
}

std::vector<ZQ_Any> ZQ_TreeView_GetAllChecked(intptr_t tree)
{
    return ZQ_TreeView_GetAllChecked((HWND)tree);
}

void ZQ_TreeView_CheckAll(intptr_t tree)
{
    ZQ_TreeView_CheckAll((HWND)tree);
}

void ZQ_TreeView_UncheckAll(intptr_t tree)
{
    ZQ_TreeView_UncheckAll((HWND)tree);
}
