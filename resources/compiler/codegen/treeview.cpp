// ============================================================
// Tree views: items, selection and the window hierarchy
// ============================================================
// [section 15] tree view basics
//
// Items are known by their HTREEITEM; user code keeps one in an integer (intptr_t), which holds
// the whole handle in 64-bit programs too.

static HTREEITEM ZQ_TreeView_Insert(HWND tree, HTREEITEM parent, HTREEITEM after,
                                    const std::wstring &text, bool markChildren)
{
    if (!tree)
        return NULL;
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = after ? after : TVI_LAST;
    insert.item.mask = TVIF_TEXT | (markChildren ? TVIF_CHILDREN : 0);
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    insert.item.cChildren = markChildren ? 1 : 0;
    return (HTREEITEM)SendMessageW(tree, TVM_INSERTITEMW, 0, (LPARAM)&insert);
}

static void ZQ_TreeView_MarkHasChildren(HWND tree, HTREEITEM item)
{
    TVITEMW tv = {};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    tv.cChildren = 1;
    SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&tv);
}

// A root shows its expand button before it has children.
HTREEITEM ZQ_TreeView_AddRoot(HWND tree, const std::wstring &text)
{
    return ZQ_TreeView_Insert(tree, NULL, NULL, text, true);
}

// The tree is not repainted here: it invalidates what a new item changes itself, so filling a
// shown tree item by item paints once, when the program returns to its message loop.
HTREEITEM ZQ_TreeView_AddChild(HWND tree, HTREEITEM parent, const std::wstring &text)
{
    if (!tree || !parent)
        return NULL;
    // Marking the parent redraws it: only its first child needs the mark.
    const bool first = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)parent) == 0;
    HTREEITEM item = ZQ_TreeView_Insert(tree, parent, NULL, text, false);
    if (item && first)
        ZQ_TreeView_MarkHasChildren(tree, parent);
    return item;
}

// Under the parent (the top level for none), after the given item (at the end for none).
HTREEITEM ZQ_TreeView_InsertItem(HWND tree, HTREEITEM parent, HTREEITEM after,
                                 const std::wstring &text)
{
    HTREEITEM item = ZQ_TreeView_Insert(tree, parent, after, text, false);
    if (item && parent)
        ZQ_TreeView_MarkHasChildren(tree, parent);
    return item;
}

bool ZQ_TreeView_DeleteItem(HWND tree, HTREEITEM item)
{
    return SendMessageW(tree, TVM_DELETEITEM, 0, (LPARAM)item) != 0;
}

void ZQ_TreeView_Clear(HWND tree)
{
    SendMessageW(tree, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT);
}

void ZQ_TreeView_Expand(HWND tree, HTREEITEM item)
{
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
}

void ZQ_TreeView_Collapse(HWND tree, HTREEITEM item)
{
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)item);
}

void ZQ_TreeView_ToggleExpand(HWND tree, HTREEITEM item)
{
    SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, (LPARAM)item);
}

bool ZQ_TreeView_IsExpanded(HWND tree, HTREEITEM item)
{
    if (!tree || !item)
        return false;
    const LRESULT state = SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)item, TVIS_EXPANDED);
    return (state & TVIS_EXPANDED) != 0;
}

static HTREEITEM ZQ_TreeView_Next(HWND tree, HTREEITEM item, UINT code)
{
    return (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, code, (LPARAM)item);
}

// Every item below start (the whole tree for none) expanded or collapsed, at all depths.
static void ZQ_TreeView_ExpandBelow(HWND tree, HTREEITEM start, UINT action)
{
    HTREEITEM child = start ? ZQ_TreeView_Next(tree, start, TVGN_CHILD)
                            : ZQ_TreeView_Next(tree, NULL, TVGN_ROOT);
    for (; child; child = ZQ_TreeView_Next(tree, child, TVGN_NEXT)) {
        if (ZQ_TreeView_Next(tree, child, TVGN_CHILD)) {
            SendMessageW(tree, TVM_EXPAND, action, (LPARAM)child);
            ZQ_TreeView_ExpandBelow(tree, child, action);
        }
    }
}

void ZQ_TreeView_ExpandAll(HWND tree)
{
    if (tree)
        ZQ_TreeView_ExpandBelow(tree, NULL, TVE_EXPAND);
}

void ZQ_TreeView_CollapseAll(HWND tree)
{
    if (tree)
        ZQ_TreeView_ExpandBelow(tree, NULL, TVE_COLLAPSE);
}

std::wstring ZQ_TreeView_GetItemText(HWND tree, HTREEITEM item)
{
    wchar_t buffer[1024] = {};
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 1024;
    if (!tree || !item || !SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&tv))
        return std::wstring();
    return buffer;
}

void ZQ_TreeView_SetItemText(HWND tree, HTREEITEM item, const std::wstring &text)
{
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&tv);
}

// The item's image index; -1 when it cannot be read.
int ZQ_TreeView_GetItemImage(HWND tree, HTREEITEM item)
{
    TVITEMW tv = {};
    tv.mask = TVIF_IMAGE;
    tv.hItem = item;
    if (!tree || !item || !SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&tv))
        return -1;
    return tv.iImage;
}

// The image of the item, selected or not.
void ZQ_TreeView_SetItemImage(HWND tree, HTREEITEM item, int image)
{
    TVITEMW tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = image;
    tv.iSelectedImage = image;
    SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&tv);
}

HTREEITEM ZQ_TreeView_GetSelected(HWND tree)
{
    return ZQ_TreeView_Next(tree, NULL, TVGN_CARET);
}

void ZQ_TreeView_SetSelected(HWND tree, HTREEITEM item)
{
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
}

HTREEITEM ZQ_TreeView_GetParent(HWND tree, HTREEITEM item)
{
    if (!tree || !item)
        return NULL;
    return ZQ_TreeView_Next(tree, item, TVGN_PARENT);
}

bool ZQ_TreeView_IsRoot(HWND tree, HTREEITEM item)
{
    return ZQ_TreeView_GetParent(tree, item) == NULL;
}

HTREEITEM ZQ_TreeView_GetRoot(HWND tree)
{
    return ZQ_TreeView_Next(tree, NULL, TVGN_ROOT);
}

HTREEITEM ZQ_TreeView_GetFirstChild(HWND tree, HTREEITEM item)
{
    return item ? ZQ_TreeView_Next(tree, item, TVGN_CHILD) : NULL;
}

HTREEITEM ZQ_TreeView_GetNextSibling(HWND tree, HTREEITEM item)
{
    return item ? ZQ_TreeView_Next(tree, item, TVGN_NEXT) : NULL;
}

HTREEITEM ZQ_TreeView_GetPrevSibling(HWND tree, HTREEITEM item)
{
    return item ? ZQ_TreeView_Next(tree, item, TVGN_PREVIOUS) : NULL;
}

// The number of direct children; of the top level for no item.
int ZQ_TreeView_GetChildCount(HWND tree, HTREEITEM item)
{
    if (!tree)
        return 0;
    int count = 0;
    HTREEITEM child = item ? ZQ_TreeView_Next(tree, item, TVGN_CHILD)
                           : ZQ_TreeView_Next(tree, NULL, TVGN_ROOT);
    for (; child; child = ZQ_TreeView_Next(tree, child, TVGN_NEXT))
        ++count;
    return count;
}

// Expands the item's parents and scrolls the tree until the item shows.
void ZQ_TreeView_EnsureVisible(HWND tree, HTREEITEM item)
{
    if (tree && item)
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
}

// Starts editing the item's label (the tree needs TVS_EDITLABELS); the tree gets the focus.
void ZQ_TreeView_EditLabel(HWND tree, HTREEITEM item)
{
    if (!tree || !item)
        return;
    SetFocus(tree);
    SendMessageW(tree, TVM_EDITLABELW, 0, (LPARAM)item);
}

static void ZQ_TreeView_AddWindow(HWND tree, HTREEITEM parent, HWND window)
{
    wchar_t title[512] = {};
    wchar_t className[256] = {};
    GetWindowTextW(window, title, 512);
    GetClassNameW(window, className, 256);
    wchar_t handle[32];
    swprintf(handle, 32, L"%llX", (unsigned long long)(uintptr_t)window);
    std::wstring text = title[0] ? std::wstring(title) : std::wstring(L"(\u65e0\u6807\u9898)");
    text += L" | ";
    text += className;
    text += L" | 0x";
    text += handle;
    HTREEITEM item = ZQ_TreeView_Insert(tree, parent, NULL, text, false);
    if (!item)
        return;
    // Direct children in z-order, shown or not.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ZQ_TreeView_AddWindow(tree, item, child);
}

static BOOL CALLBACK ZQ_TreeView_TopLevelProc(HWND window, LPARAM tree)
{
    if (GetWindow(window, GW_OWNER) == NULL && IsWindowVisible(window))
        ZQ_TreeView_AddWindow((HWND)tree, NULL, window);
    return TRUE;
}

// The desktop's visible, unowned top-level windows, each with its child windows at all depths.
void ZQ_TreeView_FillWindowHierarchy(HWND tree)
{
    if (!IsWindow(tree))
        return;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    ZQ_TreeView_Clear(tree);
    EnumWindows(ZQ_TreeView_TopLevelProc, (LPARAM)tree);
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, NULL, TRUE);
}

void ZQ_TreeView_FillWindowHierarchy(intptr_t tree)
{
    ZQ_TreeView_FillWindowHierarchy((HWND)tree);
}
