// ============================================================
// List views: virtual (owner-data) rows
// ============================================================
// [section 14] list view imports, rows and columns: not written yet
//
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
