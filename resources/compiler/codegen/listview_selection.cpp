// ============================================================
// List views: selection, counts, view modes
// ============================================================
// The first selected row, -1 for none; a worker asks the user-interface thread.
int ZQ_ListView_GetSelectedIndex(HWND hwnd)
{
    // The request item lives on this stack frame and its result is read straight after the call,
    // so the call must not return before the answer is in.
    if (ZQ_ListView_OnWorkerThread()) {
        ZQ_UIInvokeItem item;
        item.op = 2;
        item.hwnd = hwnd;
        ZQ_UIInvoke_PostAndWait(&item);
        return item.result;
    }
    if (!IsWindow(hwnd))
        return -1;
    // Starting at -1 lets the search include row 0. The proxy is asked because a list with a
    // virtual load is hidden behind it, and the user selects there.
    return (int)SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_GETNEXTITEM, (WPARAM)-1,
                             MAKELPARAM(LVNI_SELECTED, 0));
}

std::wstring ZQ_ListView_GetSelectedText(HWND hwnd)
{
    const int row = ZQ_ListView_GetSelectedIndex(hwnd);
    return row >= 0 ? ZQ_ListView_GetItemText(hwnd, row, 0) : std::wstring();
}

int ZQ_ListView_GetItemCount(HWND hwnd)
{
    if (!hwnd)
        return 0;
    // For an owner-data list this is the number last set with LVM_SETITEMCOUNT, not a count of
    // stored items.
    return (int)SendMessageW(ZQ_ListView_ResolveVirtualProxy(hwnd), LVM_GETITEMCOUNT, 0, 0);
}

static void ZQ_ListView_ApplyViewMode(HWND hwnd, int mode, bool showHeader)
{
    if (!hwnd)
        return;
    // Mode 1 and unknown numbers keep these report defaults.
    DWORD type = LVS_REPORT;
    DWORD view = LV_VIEW_DETAILS;
    if (mode == 2) {
        type = LVS_ICON;
        view = LV_VIEW_ICON;
    } else if (mode == 3) {
        type = LVS_LIST;
        view = LV_VIEW_LIST;
    } else if (mode == 4) {
        type = LVS_SMALLICON;
        view = LV_VIEW_SMALLICON;
    }
    // The view type is a two-bit value, not a set of flags, so the old one is cleared first:
    // report (1) combined with small icon (2) would read as list (3).
    LONG_PTR style = (GetWindowLongPtrW(hwnd, GWL_STYLE) & ~(LONG_PTR)LVS_TYPEMASK) | type;
    // The header is only ever brought back here; with false, a hidden header stays hidden and a
    // visible one stays visible.
    if (showHeader)
        style &= ~(LONG_PTR)LVS_NOCOLUMNHEADER;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    SendMessageW(hwnd, LVM_SETVIEW, view, 0);
    // The control caches its frame, so a style change takes full effect only after
    // SWP_FRAMECHANGED; position, size and order stay untouched.
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// 1 report, 2 icon, 3 list, 4 small icon; any other number report.
void ZQ_ListView_SetViewMode(HWND hwnd, int mode)
{
    ZQ_ListView_ApplyViewMode(hwnd, mode, true);
}

// "图标", "小图标", "列表", "详细" or their English names; any other text icon view.
void ZQ_ListView_SetViewMode(HWND hwnd, const std::wstring &mode)
{
    int number = 2;
    if (mode == L"\u5C0F\u56FE\u6807" || mode == L"smallIcon" || mode == L"SmallIcon")
        number = 4;
    else if (mode == L"\u5217\u8868" || mode == L"list" || mode == L"List")
        number = 3;
    else if (mode == L"\u8BE6\u7EC6" || mode == L"report" || mode == L"Report")
        number = 1;
    // Only report view shows column headers, so the other views leave the header bit alone.
    ZQ_ListView_ApplyViewMode(hwnd, number, number == 1);
}

// A message box that shows the list's mirror and what the control answers for its first rows;
// the same text is returned.
std::wstring ZQ_ListView_DebugInfo(HWND hwnd)
{
    const int count = (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
    std::wstring message = L"\u5217\u8868\u89C6\u56FE\u8C03\u8BD5\u4FE1\u606F:\n";
    message += L"HWND = " + std::to_wstring((long long)(INT_PTR)hwnd) + L"\n";
    message += L"\u9879\u76EE\u6570 = " + std::to_wstring(count) + L"\n\n";
    const auto mirror = g_listViewTextMap.find(hwnd);
    if (mirror != g_listViewTextMap.end()) {
        message += L"\u6620\u5C04\u8868\u4E2D\u7684\u9879\u76EE:\n";
        // A key packs row * 10000 + column: 30002 prints as [3,2].
        for (const auto &cell : mirror->second)
            message += L"  [" + std::to_wstring(cell.first / 10000) + L","
                + std::to_wstring(cell.first % 10000) + L"] = " + cell.second + L"\n";
    } else {
        message += L"\u8B66\u544A: \u6620\u5C04\u8868\u4E2D\u6CA1\u6709\u6B64HWND\u7684\u6570\u636E!\n";
    }
    message += L"\n\u7CFB\u7EDFAPI\u8BFB\u53D6\u6D4B\u8BD5:\n";
    for (int row = 0; row < std::min(count, 5); ++row) {
        wchar_t buffer[1024] = {};
        LVITEMW item = {};
        item.pszText = buffer;
        item.cchTextMax = 1024;
        // The subitem stays 0, so this reads the first column, cut to 1023 characters; a row
        // without an answer prints as empty quotes.
        SendMessageW(hwnd, LVM_GETITEMTEXTW, (WPARAM)row, (LPARAM)&item);
        message += L"  [" + std::to_wstring(row) + L"] API\u8FD4\u56DE: \"" + buffer + L"\"\n";
    }
    // The box is modal: the caller gets the text only once it is closed.
    MessageBoxW(hwnd, message.c_str(), L"\u5217\u8868\u89C6\u56FE\u8C03\u8BD5", MB_OK);
    return message;
}
