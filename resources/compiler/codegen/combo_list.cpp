// ============================================================
// Combo boxes, list boxes and list views: class-neutral item functions
// ============================================================
// Always written: a program that uses only list boxes (or only list views) calls them too, and
// the main window procedure reads a list box's index through ZQ_ListBox_GetBestIndex.
static bool ZQ_ClassIsCombo(const std::wstring &name)
{
    return name.find(L"COMBOBOX") != std::wstring::npos
        || name.find(L"ComboBox") != std::wstring::npos;
}

static bool ZQ_ClassIsListBox(const std::wstring &name)
{
    return name.find(L"LISTBOX") != std::wstring::npos
        || name.find(L"ListBox") != std::wstring::npos;
}

// The names the item-text reader and the item adder accept.
static bool ZQ_ClassIsListViewAny(const std::wstring &name)
{
    return name.find(L"SysListView32") != std::wstring::npos
        || name.find(L"ListView") != std::wstring::npos;
}

// The names the counter, the index reader and the index setter accept.
static bool ZQ_ClassIsListView(const std::wstring &name)
{
    return name.find(L"SysListView") != std::wstring::npos
        || name.find(L"ListView") != std::wstring::npos;
}

// The index a list-box event reports: the current selection; for multiple- and
// extended-selection boxes the caret item when it is selected, else the first selected item;
// -1 otherwise.
static int ZQ_ListBox_GetBestIndex(HWND hwnd)
{
    if (!hwnd)
        return -1;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // LB_GETCURSEL of a multiple-selection box answers the caret item, selected or not.
    if (!(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) {
        const int current = (int)SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
        return current >= 0 ? current : -1;
    }
    const int caret = (int)SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0);
    if (caret >= 0 && SendMessageW(hwnd, LB_GETSEL, (WPARAM)caret, 0) > 0)
        return caret;
    int first = -1;
    if (SendMessageW(hwnd, LB_GETSELITEMS, 1, (LPARAM)&first) == 1 && first >= 0)
        return first;
    return -1;
}

static void ZQ_ClearComboOrList(HWND hwnd)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
    else if (ZQ_ClassIsListBox(cls))
        SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
    else if (hwnd)
        SetWindowTextW(hwnd, L"");
}

HWND ZQ_ListView_ResolveVirtualProxy(HWND hwnd);

// A list view's count and selection are those of the list it shows: its owner-data proxy once
// a virtual load or a CSV import replaced it.
int ZQ_GetItemCount(HWND hwnd)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        return (int)SendMessageW(hwnd, CB_GETCOUNT, 0, 0);
    if (ZQ_ClassIsListBox(cls))
        return (int)SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    if (ZQ_ClassIsListView(cls))
        return (int)SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_GETITEMCOUNT, 0, 0);
    return 0;
}

static int ZQ_GetSelectedIndex(HWND hwnd)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        return (int)SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
    if (ZQ_ClassIsListBox(cls))
        return ZQ_ListBox_GetBestIndex(hwnd);
    if (ZQ_ClassIsListView(cls))
        return (int)SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_GETNEXTITEM,
                                 (WPARAM)-1, LVNI_SELECTED);
    return -1;
}

static void ZQ_SetSelectedIndex(HWND hwnd, int index)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls)) {
        SendMessageW(hwnd, CB_SETCURSEL, (WPARAM)index, 0);
    } else if (ZQ_ClassIsListBox(cls)) {
        SendMessageW(hwnd, LB_SETCURSEL, (WPARAM)index, 0);
    } else if (ZQ_ClassIsListView(cls)) {
        hwnd = ZQ_ListView_ResolveVirtualProxy(hwnd);
        LVITEMW clear = {};
        clear.stateMask = LVIS_SELECTED;
        SendMessageW(hwnd, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&clear);
        LVITEMW item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(hwnd, LVM_SETITEMSTATE, (WPARAM)index, (LPARAM)&item);
    }
}

static int ZQ_AddItem(HWND hwnd, const std::wstring &text)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        return (int)SendMessageW(hwnd, CB_ADDSTRING, 0, (LPARAM)text.c_str());
    if (ZQ_ClassIsListBox(cls))
        return (int)SendMessageW(hwnd, LB_ADDSTRING, 0, (LPARAM)text.c_str());
    if (ZQ_ClassIsListViewAny(cls)) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
        item.pszText = const_cast<LPWSTR>(text.c_str());
        return (int)SendMessageW(hwnd, LVM_INSERTITEMW, 0, (LPARAM)&item);
    }
    return -1;
}

static int ZQ_InsertItem(HWND hwnd, int index, const std::wstring &text)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        return (int)SendMessageW(hwnd, CB_INSERTSTRING, (WPARAM)index, (LPARAM)text.c_str());
    if (ZQ_ClassIsListBox(cls))
        return (int)SendMessageW(hwnd, LB_INSERTSTRING, (WPARAM)index, (LPARAM)text.c_str());
    return -1;
}

void ZQ_ListView_DeleteRow(HWND hwnd, int row);

// Deletes an item (the selected one for a negative index); a list view's row goes with its
// mirrored cell texts.
static void ZQ_DeleteItem(HWND hwnd, int index)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls)) {
        if (index < 0)
            index = (int)SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
        if (index >= 0)
            SendMessageW(hwnd, CB_DELETESTRING, (WPARAM)index, 0);
    } else if (ZQ_ClassIsListBox(cls)) {
        if (index < 0)
            index = ZQ_ListBox_GetBestIndex(hwnd);
        if (index >= 0)
            SendMessageW(hwnd, LB_DELETESTRING, (WPARAM)index, 0);
    } else if (ZQ_ClassIsListView(cls)) {
        ZQ_ListView_DeleteRow(hwnd, index);
    }
}

// The first item after `start` (-1: from the top) whose text begins with `text`, or is it
// exactly; -1 when there is none. Combo and list boxes search from the top again after the end.
static int ZQ_FindItem(HWND hwnd, const std::wstring &text, int start = -1)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        return (int)SendMessageW(hwnd, CB_FINDSTRING, (WPARAM)start, (LPARAM)text.c_str());
    if (ZQ_ClassIsListBox(cls))
        return (int)SendMessageW(hwnd, LB_FINDSTRING, (WPARAM)start, (LPARAM)text.c_str());
    return -1;
}

static int ZQ_FindItemExact(HWND hwnd, const std::wstring &text, int start = -1)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls))
        return (int)SendMessageW(hwnd, CB_FINDSTRINGEXACT, (WPARAM)start, (LPARAM)text.c_str());
    if (ZQ_ClassIsListBox(cls))
        return (int)SendMessageW(hwnd, LB_FINDSTRINGEXACT, (WPARAM)start, (LPARAM)text.c_str());
    return -1;
}

// Opens or closes a combo box's drop-down list.
static void ZQ_Combo_ShowDropDown(HWND hwnd, bool show)
{
    if (hwnd)
        SendMessageW(hwnd, CB_SHOWDROPDOWN, show ? TRUE : FALSE, 0);
}

// The indexes of every selected item of a list box (its one selection for a single-selection
// box) or a list view, in order.
static std::vector<ZQ_Any> ZQ_GetSelectedItems(HWND hwnd)
{
    std::vector<ZQ_Any> indexes;
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsListBox(cls)) {
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        if (!(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) {
            const int current = (int)SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
            if (current >= 0)
                indexes.push_back(ZQ_Any(current));
            return indexes;
        }
        const int count = (int)SendMessageW(hwnd, LB_GETSELCOUNT, 0, 0);
        if (count <= 0)
            return indexes;
        std::vector<int> selected((size_t)count);
        const int got = (int)SendMessageW(hwnd, LB_GETSELITEMS, (WPARAM)count, (LPARAM)selected.data());
        for (int i = 0; i < got; ++i)
            indexes.push_back(ZQ_Any(selected[(size_t)i]));
    } else if (ZQ_ClassIsListView(cls)) {
        for (int row = (int)SendMessageW(hwnd, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED); row >= 0;
             row = (int)SendMessageW(hwnd, LVM_GETNEXTITEM, (WPARAM)row, LVNI_SELECTED))
            indexes.push_back(ZQ_Any(row));
    }
    return indexes;
}

// Scrolls a list box so that the item is shown: to the top when above, to the bottom when below.
static void ZQ_ListBox_EnsureVisible(HWND hwnd, int index)
{
    const int count = (int)SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    if (!hwnd || index < 0 || index >= count)
        return;
    const int top = (int)SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0);
    RECT client = {};
    GetClientRect(hwnd, &client);
    const int itemHeight = std::max(1, (int)SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
    const int shown = std::max(1, (int)(client.bottom - client.top) / itemHeight);
    if (index < top)
        SendMessageW(hwnd, LB_SETTOPINDEX, (WPARAM)index, 0);
    else if (index >= top + shown)
        SendMessageW(hwnd, LB_SETTOPINDEX, (WPARAM)(index - shown + 1), 0);
}

// An item's text, read with its own length (CB_GETLBTEXTLEN or LB_GETTEXTLEN, then the text
// message): no item is cut at a fixed buffer size.
static std::wstring ZQ_ItemTextByMessages(HWND hwnd, int index, UINT lengthMessage,
                                          UINT textMessage)
{
    const int length = (int)SendMessageW(hwnd, lengthMessage, (WPARAM)index, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = (int)SendMessageW(hwnd, textMessage, (WPARAM)index, (LPARAM)&text[0]);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

static std::wstring ZQ_GetComboOrListItemText(HWND hwnd, int index)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (ZQ_ClassIsCombo(cls)) {
        if (index < 0)
            index = (int)SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
        return index < 0 ? std::wstring()
                         : ZQ_ItemTextByMessages(hwnd, index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    }
    if (ZQ_ClassIsListBox(cls)) {
        if (index < 0)
            index = ZQ_ListBox_GetBestIndex(hwnd);
        return index < 0 ? std::wstring()
                         : ZQ_ItemTextByMessages(hwnd, index, LB_GETTEXTLEN, LB_GETTEXT);
    }
    if (ZQ_ClassIsListViewAny(cls)) {
        if (index < 0)
            index = (int)SendMessageW(hwnd, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
        if (index < 0)
            return std::wstring();
        wchar_t buffer[4096] = {0};
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = buffer;
        item.cchTextMax = 4096;
        SendMessageW(hwnd, LVM_GETITEMTEXTW, (WPARAM)index, (LPARAM)&item);
        return buffer;
    }
    return std::wstring();
}

// Calls a list-box event handler with the arguments it takes, preferring (index, text), then
// (index), (text) and ().
template<typename Handler>
static auto ZQ_InvokeListBoxEventCompatImpl(Handler &&handler, int index,
                                            const std::wstring &text, int)
    -> decltype(handler(index, text), void())
{
    handler(index, text);
}
template<typename Handler>
static auto ZQ_InvokeListBoxEventCompatImpl(Handler &&handler, int index, const std::wstring &,
                                            long) -> decltype(handler(index), void())
{
    handler(index);
}
template<typename Handler>
static auto ZQ_InvokeListBoxEventCompatImpl2(Handler &&handler, const std::wstring &text, int)
    -> decltype(handler(text), void())
{
    handler(text);
}
template<typename Handler>
static auto ZQ_InvokeListBoxEventCompatImpl2(Handler &&handler, const std::wstring &, long)
    -> decltype(handler(), void())
{
    handler();
}
template<typename Handler>
static auto ZQ_InvokeListBoxEventCompatImpl(Handler &&handler, int, const std::wstring &text,
                                            ...)
    -> decltype(ZQ_InvokeListBoxEventCompatImpl2(handler, text, 0), void())
{
    ZQ_InvokeListBoxEventCompatImpl2(handler, text, 0);
}
template<typename Handler>
static void ZQ_InvokeListBoxEventCompat(Handler &&handler, int index, const std::wstring &text)
{
    ZQ_InvokeListBoxEventCompatImpl(handler, index, text, 0);
}

// A combo box takes typed text unless it has the drop-down-list style.
static bool ZQ_IsComboBoxEditable(HWND hwnd)
{
    if (!hwnd)
        return false;
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
}
