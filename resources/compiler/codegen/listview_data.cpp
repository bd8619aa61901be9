// ============================================================
// List views: items, sub-items, columns and the text mirror
// ============================================================
// Every map is keyed by the list view's window handle; entries appear on first use.
//
// The mirror of every cell text the runtime wrote, under ZQ_ListView_MakeKey(row, column): a
// cell still reads back when the control lost it. The key is 64-bit: row × 10000 in an int runs
// over from row 214,748, where the texts of two cells would share a key.
std::map<HWND, std::map<long long, std::wstring>> g_listViewTextMap;
// A replaced list view's owner-data twin (the proxy), and the way back.
std::map<HWND, HWND> g_listViewVirtualProxy;
std::map<HWND, HWND> g_listViewVirtualProxyOwner;
// Whether adding an item scrolls it into view; absent means yes.
std::map<HWND, bool> g_lvEnsureVisible;
// Above 0 while an import adds rows: no scrolling or repainting per row.
std::map<HWND, int> g_lvBulkImportDepth;

// The rows of a virtual list, column 0 first, under the owner-data window that shows them. Every
// window procedure answers LVN_GETDISPINFOW through ZQ_ListView_HandleVirtualGetDispInfo, so the
// map exists in every program; it stays empty until a list view is loaded virtually.
std::map<HWND, std::vector<std::vector<std::wstring>>> g_listViewVirtualRows;

// Answers a display-information request for a virtual list; false when the sender holds no
// virtual rows (the request is then not ours to answer).
bool ZQ_ListView_HandleVirtualGetDispInfo(LPARAM lParam)
{
    NMLVDISPINFOW *info = reinterpret_cast<NMLVDISPINFOW *>(lParam);
    if (!info)
        return false;
    const auto found = g_listViewVirtualRows.find(info->hdr.hwndFrom);
    if (found == g_listViewVirtualRows.end())
        return false;
    LVITEMW &item = info->item;
    const std::vector<std::vector<std::wstring>> &rows = found->second;
    if ((item.mask & LVIF_TEXT) && item.iItem >= 0 && item.iSubItem >= 0
        && static_cast<size_t>(item.iItem) < rows.size()) {
        const std::vector<std::wstring> &row = rows[static_cast<size_t>(item.iItem)];
        static const std::wstring empty;
        const std::wstring &cell = static_cast<size_t>(item.iSubItem) < row.size()
            ? row[static_cast<size_t>(item.iSubItem)]
            : empty;
        if (item.pszText && item.cchTextMax > 0) {
            const size_t room = static_cast<size_t>(item.cchTextMax) - 1;
            const size_t count = std::min(room, cell.size());
            std::copy(cell.begin(), cell.begin() + static_cast<std::ptrdiff_t>(count),
                      item.pszText);
            item.pszText[count] = L'\0';
        } else {
            item.pszText = const_cast<LPWSTR>(cell.c_str());
        }
    }
    return true;
}

long long ZQ_ListView_MakeKey(int row, int column)
{
    return (long long)row * 10000 + column;
}

// The first column's texts by the number each item carries while it is sorted.
static int CALLBACK ZQ_ListView_CompareTexts(LPARAM a, LPARAM b, LPARAM texts)
{
    const std::vector<std::wstring> &all = *reinterpret_cast<const std::vector<std::wstring> *>(texts);
    return lstrcmpiW(all[static_cast<size_t>(a)].c_str(), all[static_cast<size_t>(b)].c_str());
}

// Sorted now and as items are added. Each item carries its number while it is sorted (the
// control's own indexes move during a sort), then its own data again.
void ZQ_ListView_SetSorted(HWND hwnd, bool sorted)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      sorted ? style | LVS_SORTASCENDING
                             : style & ~static_cast<LONG_PTR>(LVS_SORTASCENDING));
    if (!sorted)
        return;
    const int count = static_cast<int>(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0));
    std::vector<std::wstring> texts(static_cast<size_t>(count > 0 ? count : 0));
    std::vector<LPARAM> data(texts.size());
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {0};
        ListView_GetItemText(hwnd, i, 0, text, 512);
        texts[static_cast<size_t>(i)] = text;
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessageW(hwnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        data[static_cast<size_t>(i)] = item.lParam;
        item.lParam = i;
        SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(hwnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&texts),
                 reinterpret_cast<LPARAM>(ZQ_ListView_CompareTexts));
    std::vector<int> newRow(data.size());
    for (int i = 0; i < count; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessageW(hwnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        const size_t number = static_cast<size_t>(item.lParam);
        if (number < data.size())
            newRow[number] = i;
        item.lParam = number < data.size() ? data[number] : 0;
        SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The runtime's mirror of the cell texts follows its rows.
    const auto mirror = g_listViewTextMap.find(hwnd);
    if (mirror == g_listViewTextMap.end())
        return;
    std::map<long long, std::wstring> moved;
    for (const auto &cell : mirror->second) {
        const long long row = cell.first / 10000;
        const int column = static_cast<int>(cell.first % 10000);
        const int to = row >= 0 && row < count ? newRow[static_cast<size_t>(row)] : static_cast<int>(row);
        moved[ZQ_ListView_MakeKey(to, column)] = cell.second;
    }
    mirror->second.swap(moved);
}

// True on a worker thread while a main window exists to do the list's work for it.
static bool ZQ_ListView_OnWorkerThread()
{
    return g_mainThreadId != 0 && g_mainThreadId != GetCurrentThreadId() && g_hWndMain != NULL
        && IsWindow(g_hWndMain);
}

// The list's proxy when it has one that is still a window, else the list itself.
HWND ZQ_ListView_ResolveVirtualProxy(HWND hwnd)
{
    const auto found = g_listViewVirtualProxy.find(hwnd);
    if (found != g_listViewVirtualProxy.end() && IsWindow(found->second))
        return found->second;
    return hwnd;
}

bool ZQ_ListView_GetEnsureVisible(HWND hwnd)
{
    const auto found = g_lvEnsureVisible.find(hwnd);
    return found == g_lvEnsureVisible.end() || found->second;
}

void ZQ_ListView_SetEnsureVisible(HWND hwnd, bool on)
{
    if (hwnd)
        g_lvEnsureVisible[hwnd] = on;
}

void ZQ_ListView_EnsureVisible(HWND hwnd, int row)
{
    if (hwnd && row >= 0)
        SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_ENSUREVISIBLE, (WPARAM)row, FALSE);
}

void ZQ_ListView_EnsureVisibleIndex(HWND hwnd, int row)
{
    if (ZQ_ListView_GetEnsureVisible(hwnd))
        ZQ_ListView_EnsureVisible(hwnd, row);
}

static bool ZQ_ListView_InBulkImport(HWND hwnd)
{
    const auto found = g_lvBulkImportDepth.find(hwnd);
    return found != g_lvBulkImportDepth.end() && found->second > 0;
}

// Appends a row with its text and image (-1, none, for a negative index: an icon view then
// shows no icon rather than icon 0). Outside imports the row is scrolled into view when the
// flag says so and the list is invalidated: a repaint at once per row doubled the cost of rows
// added one by one.
int ZQ_ListView_AddItem(HWND hwnd, const std::wstring &text, int iconIndex = -1)
{
    if (!hwnd)
        return -1;
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.iImage = iconIndex >= 0 ? iconIndex : -1;
    const int row = (int)SendMessageW(hwnd, LVM_INSERTITEMW, 0, (LPARAM)&item);
    if (row < 0)
        return -1;
    g_listViewTextMap[hwnd][ZQ_ListView_MakeKey(row, 0)] = text;
    if (!ZQ_ListView_InBulkImport(hwnd)) {
        if (ZQ_ListView_GetEnsureVisible(hwnd))
            SendMessageW(hwnd, LVM_ENSUREVISIBLE, (WPARAM)row, FALSE);
        InvalidateRect(hwnd, NULL, FALSE);
    }
    return row;
}

int ZQ_ListView_AddItemText(HWND hwnd, const std::wstring &text)
{
    return ZQ_ListView_AddItem(hwnd, text, -1);
}

int ZQ_ListView_AddItemWithImage(HWND hwnd, const std::wstring &text, const std::wstring &image)
{
    if (!hwnd)
        return -1;
    if (!g_lvImageLists.count(hwnd) || !g_lvImageLists[hwnd])
        ZQ_ListView_CreateImageList(hwnd, 64, 64);
    const int row = ZQ_ListView_AddItem(hwnd, text, ZQ_ListView_AddIcon(hwnd, image));
    if (row >= 0)
        InvalidateRect(hwnd, NULL, FALSE);
    return row;
}

// The catalogue's form: an item with an icon the list's image list already holds.
int ZQ_ListView_AddItemWithImage(HWND hwnd, const std::wstring &text, int iconIndex)
{
    return ZQ_ListView_AddItem(hwnd, text, iconIndex);
}

// Elements "text" or "text<Tab>image path".
void ZQ_ListView_AddItemsFromArray(HWND hwnd, const std::vector<ZQ_Any> &items)
{
    if (!hwnd || items.empty())
        return;
    if (!g_lvImageLists.count(hwnd) || !g_lvImageLists[hwnd])
        ZQ_ListView_CreateImageList(hwnd, 64, 64);
    int last = -1;
    for (const ZQ_Any &element : items) {
        const std::wstring text = element.toStr();
        const size_t tab = text.find(L'\t');
        if (tab == std::wstring::npos || tab + 1 >= text.size())
            last = ZQ_ListView_AddItem(hwnd, text.substr(0, tab));
        else
            last = ZQ_ListView_AddItemWithImage(hwnd, text.substr(0, tab), text.substr(tab + 1));
    }
    ZQ_ListView_EnsureVisibleIndex(hwnd, last);
}

// Row i gets image i when that element is there and not empty.
void ZQ_ListView_AddItemsFromArrays(HWND hwnd, const std::vector<ZQ_Any> &texts,
                                    const std::vector<ZQ_Any> &images)
{
    if (!hwnd || texts.empty())
        return;
    if (!g_lvImageLists.count(hwnd) || !g_lvImageLists[hwnd])
        ZQ_ListView_CreateImageList(hwnd, 64, 64);
    int last = -1;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::wstring image = i < images.size() ? images[i].toStr() : std::wstring();
        if (!image.empty())
            last = ZQ_ListView_AddItemWithImage(hwnd, texts[i].toStr(), image);
        else
            last = ZQ_ListView_AddItem(hwnd, texts[i].toStr());
    }
    ZQ_ListView_EnsureVisibleIndex(hwnd, last);
}

int ZQ_ListView_GetColumnCount(HWND hwnd)
{
    const HWND header = hwnd ? (HWND)SendMessageW(hwnd, LVM_GETHEADER, 0, 0) : NULL;
    if (!header)
        return 0;
    const int count = (int)SendMessageW(header, HDM_GETITEMCOUNT, 0, 0);
    return count > 0 ? count : 0;
}

static int ZQ_ListView_InsertColumn(HWND hwnd, int index, const std::wstring &title, int width,
                                    int format)
{
    std::wstring text = title;
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = &text[0];
    column.iSubItem = index;
    return (int)SendMessageW(hwnd, LVM_INSERTCOLUMNW, (WPARAM)index, (LPARAM)&column);
}

// Sets a cell, adding empty columns until its column exists; the text is mirrored even when the
// control refused it. 0 on success, -1 otherwise. The UI thread runs it; workers reach it through
// ZQ_ListView_SetSubItem.
static int ZQ_ListView_ApplySubItemText(HWND hwnd, int row, int column, const std::wstring &text)
{
    if (!hwnd || row < 0 || column < 0)
        return -1;
    int columns = ZQ_ListView_GetColumnCount(hwnd);
    for (int added = 0; columns <= column && added < 64; ++added) {
        if (ZQ_ListView_InsertColumn(hwnd, columns, std::wstring(), 80, LVCFMT_LEFT) < 0)
            break;
        ++columns;
    }
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    const bool set = SendMessageW(hwnd, LVM_SETITEMTEXTW, (WPARAM)row, (LPARAM)&item) != 0;
    g_listViewTextMap[hwnd][ZQ_ListView_MakeKey(row, column)] = text;
    if (!set)
        return -1;
    if (!ZQ_ListView_InBulkImport(hwnd))
        InvalidateRect(hwnd, NULL, FALSE);
    return 0;
}

int ZQ_ListView_SetSubItem(HWND hwnd, int row, int column, const std::wstring &text)
{
    if (ZQ_ListView_OnWorkerThread()) {
        ZQ_UIInvokeItem item;
        item.op = 1;
        item.hwnd = hwnd;
        item.p1 = row;
        item.p2 = column;
        item.text = text;
        ZQ_UIInvoke_PostAndWait(&item);
        return item.result;
    }
    return ZQ_ListView_ApplySubItemText(hwnd, row, column, text);
}

// On the user-interface thread the row's cells invalidate the list once, with its first text,
// not once more per cell.
int ZQ_ListView_AddRow(HWND hwnd, const std::vector<std::wstring> &texts)
{
    if (!hwnd || texts.empty())
        return -1;
    const int row = ZQ_ListView_AddItem(hwnd, texts[0]);
    if (row < 0)
        return -1;
    if (texts.size() > 1 && !ZQ_ListView_OnWorkerThread()) {
        ++g_lvBulkImportDepth[hwnd];
        for (size_t i = 1; i < texts.size(); ++i)
            ZQ_ListView_ApplySubItemText(hwnd, row, (int)i, texts[i]);
        --g_lvBulkImportDepth[hwnd];
        return row;
    }
    for (size_t i = 1; i < texts.size(); ++i)
        ZQ_ListView_SetSubItem(hwnd, row, (int)i, texts[i]);
    return row;
}

int ZQ_ListView_AddRow(HWND hwnd, std::initializer_list<std::wstring> texts)
{
    return ZQ_ListView_AddRow(hwnd, std::vector<std::wstring>(texts));
}

// A row from an array of values, one column each, as their texts.
int ZQ_ListView_AddRowFromArray(HWND hwnd, const std::vector<ZQ_Any> &cells)
{
    std::vector<std::wstring> texts;
    texts.reserve(cells.size());
    for (const ZQ_Any &cell : cells)
        texts.push_back(cell.toStr());
    return ZQ_ListView_AddRow(hwnd, texts);
}

// True unless the list shows large icons.
bool ZQ_ListView_IsSmallIconMode(HWND hwnd)
{
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_TYPEMASK) != LVS_ICON;
}

int ZQ_ListView_AddRowWithImage(HWND hwnd, const std::wstring &image,
                                const std::vector<std::wstring> &texts)
{
    if (!hwnd || texts.empty())
        return -1;
    const int icon = ZQ_ListView_AddIcon(hwnd, image, ZQ_ListView_IsSmallIconMode(hwnd));
    const int row = ZQ_ListView_AddItem(hwnd, texts[0], icon);
    if (row < 0)
        return -1;
    for (size_t i = 1; i < texts.size(); ++i)
        ZQ_ListView_SetSubItem(hwnd, row, (int)i, texts[i]);
    return row;
}

// A cell's text: the control's (a virtual list answers from its rows), else the mirror.
std::wstring ZQ_ListView_GetItemText(HWND hwnd, int row, int column = 0)
{
    if (!hwnd || row < 0 || column < 0)
        return std::wstring();
    const HWND shown = ZQ_ListView_ResolveVirtualProxy(hwnd);
    const auto virtualRows = g_listViewVirtualRows.find(shown);
    if (virtualRows != g_listViewVirtualRows.end()) {
        if ((size_t)row < virtualRows->second.size()
            && (size_t)column < virtualRows->second[(size_t)row].size())
            return virtualRows->second[(size_t)row][(size_t)column];
        return std::wstring();
    }
    wchar_t buffer[1024] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(shown, LVM_GETITEMTEXTW, (WPARAM)row, (LPARAM)&item);
    if (buffer[0])
        return buffer;
    wchar_t recordBuffer[1024] = {};
    LVITEMW record = {};
    record.mask = LVIF_TEXT;
    record.iItem = row;
    record.iSubItem = column;
    record.pszText = recordBuffer;
    record.cchTextMax = 1024;
    if (SendMessageW(shown, LVM_GETITEMW, 0, (LPARAM)&record) && record.pszText
        && record.pszText[0])
        return record.pszText;
    const auto mirror = g_listViewTextMap.find(hwnd);
    if (mirror != g_listViewTextMap.end()) {
        const auto cell = mirror->second.find(ZQ_ListView_MakeKey(row, column));
        if (cell != mirror->second.end())
            return cell->second;
    }
    return std::wstring();
}

std::vector<ZQ_Any> ZQ_ListView_GetRowData(HWND hwnd, int row)
{
    std::vector<ZQ_Any> cells;
    if (!hwnd || row < 0)
        return cells;
    const int columns = std::max(1, ZQ_ListView_GetColumnCount(ZQ_ListView_ResolveVirtualProxy(hwnd)));
    for (int column = 0; column < columns; ++column)
        cells.push_back(ZQ_Any(ZQ_ListView_GetItemText(hwnd, row, column)));
    return cells;
}

// Appends a column, switching the list to report view with a header first when needed.
// Alignment 1 centres, 2 aligns right, anything else left.
int ZQ_ListView_AddColumn(HWND hwnd, const std::wstring &title, int width = 100,
                          int fmtAlign = 0)
{
    if (!hwnd)
        return -1;
    if (width <= 0)
        width = 100;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & LVS_TYPEMASK) != LVS_REPORT || (style & LVS_NOCOLUMNHEADER)) {
        SetWindowLongPtrW(hwnd, GWL_STYLE,
                          (style & ~(LONG_PTR)(LVS_TYPEMASK | LVS_NOCOLUMNHEADER)) | LVS_REPORT);
        SendMessageW(hwnd, LVM_SETVIEW, LV_VIEW_DETAILS, 0);
        SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    const int format = fmtAlign == 1 ? LVCFMT_CENTER : fmtAlign == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    const int index = ZQ_ListView_InsertColumn(hwnd, ZQ_ListView_GetColumnCount(hwnd),
                                               title.substr(0, 511), width, format);
    if (index >= 0)
        InvalidateRect(hwnd, NULL, TRUE);
    return index;
}

// Empties the proxy (when there is one) and the list: items, mirror and virtual rows.
void ZQ_ListView_Clear(HWND hwnd)
{
    if (!hwnd)
        return;
    if (ZQ_ListView_OnWorkerThread()) {
        ZQ_InvokeUI([hwnd] { ZQ_ListView_Clear(hwnd); });
        return;
    }
    std::vector<HWND> targets;
    const HWND proxy = ZQ_ListView_ResolveVirtualProxy(hwnd);
    if (proxy != hwnd)
        targets.push_back(proxy);
    targets.push_back(hwnd);
    for (HWND target : targets) {
        SendMessageW(target, WM_SETREDRAW, FALSE, 0);
        SendMessageW(target, LVM_SETITEMCOUNT, 0, 0);
        SendMessageW(target, LVM_DELETEALLITEMS, 0, 0);
        g_listViewTextMap.erase(target);
        // The entry stays, so the list is still answered as a virtual one.
        const auto rows = g_listViewVirtualRows.find(target);
        if (rows != g_listViewVirtualRows.end())
            rows->second.clear();
        SendMessageW(target, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(target, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void ZQ_ListView_SelectAll(HWND hwnd)
{
    if (!hwnd)
        return;
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_SETITEMSTATE, (WPARAM)-1,
                 (LPARAM)&item);
}

// Deletes a column; the mirrored cells of the columns after it move left with them.
bool ZQ_ListView_DeleteColumn(HWND hwnd, int column)
{
    if (!hwnd || column < 0 || !SendMessageW(hwnd, LVM_DELETECOLUMN, (WPARAM)column, 0))
        return false;
    const auto mirror = g_listViewTextMap.find(hwnd);
    if (mirror != g_listViewTextMap.end()) {
        std::map<long long, std::wstring> kept;
        for (auto &cell : mirror->second) {
            const long long cellColumn = cell.first % 10000;
            if (cellColumn < column)
                kept.emplace(cell.first, std::move(cell.second));
            else if (cellColumn > column)
                kept.emplace(cell.first - 1, std::move(cell.second));
        }
        mirror->second.swap(kept);
    }
    InvalidateRect(hwnd, NULL, TRUE);
    return true;
}

void ZQ_ListView_SetColumnWidth(HWND hwnd, int column, int width)
{
    if (hwnd && column >= 0)
        SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_SETCOLUMNWIDTH, (WPARAM)column,
                     MAKELPARAM(width, 0));
}

int ZQ_ListView_GetSelectedCount(HWND hwnd)
{
    return hwnd ? (int)SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_GETSELECTEDCOUNT, 0, 0)
                : 0;
}

// Takes the selection from a row; -1 takes it from every row.
void ZQ_ListView_Deselect(HWND hwnd, int row)
{
    if (!hwnd)
        return;
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&item);
}

void ZQ_ListView_DeselectAll(HWND hwnd)
{
    ZQ_ListView_Deselect(hwnd, -1);
}

// Puts a row's text into editing (the list needs the edit-labels style for it).
void ZQ_ListView_EditLabel(HWND hwnd, int row)
{
    if (!hwnd || row < 0)
        return;
    const HWND shown = ZQ_ListView_ResolveVirtualProxy(hwnd);
    SetFocus(shown);
    SendMessageW(shown, LVM_EDITLABELW, (WPARAM)row, 0);
}

// Deletes a row (the selected one for a negative index) with its mirrored cells; the mirror of
// the rows below moves up with them, so each cell still reads back its own text.
void ZQ_ListView_DeleteRow(HWND hwnd, int row)
{
    if (!hwnd)
        return;
    if (row < 0)
        row = (int)SendMessageW(hwnd, LVM_GETNEXTITEM, (WPARAM)-1, MAKELPARAM(LVNI_SELECTED, 0));
    if (row < 0 || !SendMessageW(hwnd, LVM_DELETEITEM, (WPARAM)row, 0))
        return;
    const auto mirror = g_listViewTextMap.find(hwnd);
    if (mirror == g_listViewTextMap.end())
        return;
    std::map<long long, std::wstring> kept;
    for (auto &cell : mirror->second) {
        const long long cellRow = cell.first / 10000;
        if (cellRow < row)
            kept.emplace_hint(kept.end(), cell.first, std::move(cell.second));
        else if (cellRow > row)
            kept.emplace_hint(kept.end(), cell.first - 10000, std::move(cell.second));
    }
    mirror->second.swap(kept);
}
