// ============================================================
// List views: the owner-data proxy
// ============================================================
// A list view's first virtual load puts an owner-data twin in its place: same rectangle, same
// identifier (so the parent's notifications and the user's handlers keep working), its cell
// texts served from g_listViewVirtualRows. User code keeps the replaced list's handle.
#define ZQ_LV_PROXY_SUBCLASS_ID 0x5A51564C
#define ZQ_LV_PARENT_SUBCLASS_ID 0x5A515650

// Files dropped on the proxy reach the replaced list, whose drop handling the user wrote.
static LRESULT CALLBACK ZQ_ListView_ProxySubclassProc(HWND hwnd, UINT msg, WPARAM wParam,
                                                      LPARAM lParam, UINT_PTR, DWORD_PTR ref)
{
    if (msg == WM_DROPFILES) {
        HWND owner = (HWND)ref;
        if (!IsWindow(owner)) {
            const auto found = g_listViewVirtualProxyOwner.find(hwnd);
            owner = found != g_listViewVirtualProxyOwner.end() ? found->second : NULL;
        }
        if (owner && IsWindow(owner))
            SendMessageW(owner, WM_DROPFILES, wParam, lParam);
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK ZQ_ListView_ParentSubclassProc(HWND hwnd, UINT msg, WPARAM wParam,
                                                       LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_NOTIFY && lParam) {
        const NMHDR *header = reinterpret_cast<const NMHDR *>(lParam);
        if (header->code == LVN_GETDISPINFOW && g_listViewVirtualProxyOwner.count(header->hwndFrom)
            && ZQ_ListView_HandleVirtualGetDispInfo(lParam))
            return 0;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

struct ZQ_ListViewColumnInfo
{
    std::wstring title;
    int width = 120;
    int format = LVCFMT_LEFT;
};

// The columns a list without any gets for a virtual load: "序号" and "列1", "列2", ...
static std::vector<ZQ_ListViewColumnInfo> ZQ_ListView_DefaultColumns(int count)
{
    if (count <= 0)
        count = 3;
    std::vector<ZQ_ListViewColumnInfo> columns((size_t)count);
    columns[0].title = L"\u5E8F\u53F7";
    columns[0].width = 70;
    for (int i = 1; i < count; ++i) {
        columns[(size_t)i].title = L"\u5217" + std::to_wstring(i);
        columns[(size_t)i].width = 160;
    }
    return columns;
}

static std::vector<ZQ_ListViewColumnInfo> ZQ_ListView_ReadColumns(HWND hwnd)
{
    std::vector<ZQ_ListViewColumnInfo> columns;
    const int count = ZQ_ListView_GetColumnCount(hwnd);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = 256;
        if (!SendMessageW(hwnd, LVM_GETCOLUMNW, (WPARAM)i, (LPARAM)&column))
            break;
        ZQ_ListViewColumnInfo info;
        info.title = text;
        info.width = column.cx > 0 ? column.cx : 120;
        info.format = column.fmt & LVCFMT_JUSTIFYMASK;
        columns.push_back(info);
    }
    return columns;
}

static void ZQ_ListView_InsertColumns(HWND hwnd, const std::vector<ZQ_ListViewColumnInfo> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i)
        ZQ_ListView_InsertColumn(hwnd, (int)i, columns[i].title, columns[i].width,
                                 columns[i].format);
}

// The owner-data window for the list: the list itself when it is one, its proxy when it has
// one, else a new proxy. The list itself when no proxy can be made.
HWND ZQ_ListView_EnsureVirtualHwnd(HWND hwnd, int columnCount)
{
    if (!IsWindow(hwnd))
        return hwnd;
    const HWND resolved = ZQ_ListView_ResolveVirtualProxy(hwnd);
    if (IsWindow(resolved) && (GetWindowLongPtrW(resolved, GWL_STYLE) & LVS_OWNERDATA))
        return resolved;
    const HWND parent = GetParent(hwnd);
    if (!parent)
        return hwnd;
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(NULL, parent, reinterpret_cast<POINT *>(&rect), 2);
    const DWORD exStyle = (DWORD)GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const DWORD style = ((DWORD)GetWindowLongPtrW(hwnd, GWL_STYLE) & ~(DWORD)LVS_TYPEMASK)
        | LVS_REPORT | LVS_OWNERDATA | WS_VISIBLE | WS_CHILD | WS_TABSTOP | LVS_SHOWSELALWAYS;
    const int id = GetDlgCtrlID(hwnd);
    std::vector<ZQ_ListViewColumnInfo> columns = ZQ_ListView_ReadColumns(hwnd);
    if (columns.empty())
        columns = ZQ_ListView_DefaultColumns(columnCount);
    const HWND proxy = CreateWindowExW(exStyle, WC_LISTVIEWW, L"", style, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, parent,
                                       (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
    if (!proxy)
        return hwnd;
    SendMessageW(proxy, WM_SETFONT, SendMessageW(hwnd, WM_GETFONT, 0, 0), FALSE);
    const DWORD listExStyle = (DWORD)SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(proxy, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 listExStyle ? (listExStyle | LVS_EX_DOUBLEBUFFER)
                             : (LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    ZQ_ListView_InsertColumns(proxy, columns);
    ShowWindow(hwnd, SW_HIDE);
    ShowWindow(proxy, SW_SHOW);
    g_listViewVirtualProxy[hwnd] = proxy;
    g_listViewVirtualProxyOwner[proxy] = hwnd;
    DragAcceptFiles(proxy, TRUE);
    SetWindowSubclass(proxy, ZQ_ListView_ProxySubclassProc, ZQ_LV_PROXY_SUBCLASS_ID, (DWORD_PTR)hwnd);
    SetWindowSubclass(parent, ZQ_ListView_ParentSubclassProc, ZQ_LV_PARENT_SUBCLASS_ID, 0);
    return proxy;
}

// Puts rows into the list's owner-data window (made when needed). Kept rows of an earlier load
// come first unless clearing. When no proxy can be made the rows become ordinary items, so none
// is lost in a list that would show nothing for them.
static void ZQ_ListView_StoreVirtualRows(HWND hwnd, std::vector<std::vector<std::wstring>> &rows,
                                         int columnCount, bool clearFirst)
{
    if (!IsWindow(hwnd))
        return;
    const HWND target = ZQ_ListView_EnsureVirtualHwnd(hwnd, columnCount);
    SendMessageW(target, WM_SETREDRAW, FALSE, 0);
    if (!(GetWindowLongPtrW(target, GWL_STYLE) & LVS_OWNERDATA)) {
        if (clearFirst) {
            SendMessageW(target, LVM_DELETEALLITEMS, 0, 0);
            g_listViewTextMap.erase(target);
        }
        ++g_lvBulkImportDepth[target];
        for (const std::vector<std::wstring> &row : rows)
            ZQ_ListView_AddRow(target, row);
        --g_lvBulkImportDepth[target];
    } else {
        SendMessageW(target, LVM_SETITEMCOUNT, 0, 0);
        if (ZQ_ListView_GetColumnCount(target) == 0)
            ZQ_ListView_InsertColumns(target, ZQ_ListView_DefaultColumns(columnCount));
        const LONG_PTR style = GetWindowLongPtrW(target, GWL_STYLE);
        SetWindowLongPtrW(target, GWL_STYLE,
                          (style & ~(LONG_PTR)LVS_TYPEMASK) | LVS_REPORT | LVS_OWNERDATA);
        SetWindowPos(target, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        g_listViewTextMap.erase(target);
        std::vector<std::vector<std::wstring>> &stored = g_listViewVirtualRows[target];
        if (clearFirst || stored.empty()) {
            stored.swap(rows);
        } else {
            stored.reserve(stored.size() + rows.size());
            for (std::vector<std::wstring> &row : rows)
                stored.push_back(std::move(row));
        }
        rows.clear();
        const int count = (int)stored.size();
        SendMessageW(target, LVM_SETITEMCOUNT, (WPARAM)count, 0);
        if (count > 0)
            SendMessageW(target, LVM_REDRAWITEMS, 0, (LPARAM)(count - 1));
    }
    SendMessageW(target, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(target, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
