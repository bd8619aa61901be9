// The list-view runtime under wine, each step timed in milliseconds on a shown report list of
// five columns: ZQ_ListView_ImportDelimitedFile of 10,000 rows, ZQ_ListView_VirtualLoad of
// 1,000,000 rows (about 40 MB of UTF-8) scrolled to its end and painted, ZQ_ListView_ImportCsv
// of 100,000 quoted rows, and 1,000 rows added one by one through ZQ_ListView_AddRow beside the
// control's own inserts of the same rows into a second list.

// Defined by the owner-drawn label class, which this driver leaves out.
std::map<HWND, std::wstring> g_labelTexts;

static LRESULT CALLBACK ZQT_BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static double ZQT_Ms(const LARGE_INTEGER &from, const LARGE_INTEGER &to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

static std::wstring ZQT_BenchFile(const wchar_t *name, const std::string &bytes)
{
    wchar_t temp[MAX_PATH + 1] = {0};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring path
        = std::wstring(temp) + L"zqt_lvbench_" + std::to_wstring(GetCurrentProcessId()) + name;
    ZQT_WriteFileBytes(path, bytes);
    return path;
}

static HWND ZQT_BenchList(HWND parent, int x)
{
    const HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                      WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, x, 0,
                                      380, 560, parent, NULL, GetModuleHandleW(NULL), NULL);
    for (int i = 0; i < 5; ++i)
        ZQ_ListView_AddColumn(list, L"c" + std::to_wstring(i), 70);
    UpdateWindow(list);
    return list;
}

static void ZQT_Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

enum ZQT_RowWay { ZQT_OwnInserts, ZQT_RuntimeRows, ZQT_UnscrolledRows };

// 1,000 rows of five cells added one by one into a new shown list, painted at the end: the
// milliseconds; "addRowCount" is what the runtime's list then holds.
static double ZQT_TimeRows(HWND main, ZQT_RowWay way)
{
    const HWND list = ZQT_BenchList(main, 0);
    if (way == ZQT_UnscrolledRows)
        ZQ_ListView_SetEnsureVisible(list, false);
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < 1000; ++i) {
        std::wstring first = L"row " + std::to_wstring(i);
        if (way != ZQT_OwnInserts) {
            ZQ_ListView_AddRow(list, {first, L"cell 1", L"cell 2", L"cell 3", L"cell 4"});
            continue;
        }
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = &first[0];
        const int at = (int)SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item);
        for (int column = 1; column < 5; ++column) {
            std::wstring text = L"cell " + std::to_wstring(column);
            LVITEMW sub = {};
            sub.iSubItem = column;
            sub.pszText = &text[0];
            SendMessageW(list, LVM_SETITEMTEXTW, (WPARAM)at, (LPARAM)&sub);
        }
    }
    UpdateWindow(list);
    QueryPerformanceCounter(&end);
    if (way == ZQT_RuntimeRows)
        ZQT_VALUE("addRowCount", (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    DestroyWindow(list);
    ZQT_Pump();
    return ZQT_Ms(start, end);
}

static void ZQT_Cases()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQT_BenchProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_BenchTop";
    RegisterClassW(&wc);
    const HWND main
        = CreateWindowExW(0, L"ZQT_BenchTop", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                          600, NULL, NULL, GetModuleHandleW(NULL), NULL);
    LARGE_INTEGER start, end;

    std::string delimited;
    for (int i = 0; i < 10000; ++i)
        delimited
            += "row" + std::to_string(i) + "----b" + std::to_string(i) + "----c----d----e\r\n";
    const std::wstring delimitedPath = ZQT_BenchFile(L"_delimited.txt", delimited);
    HWND list = ZQT_BenchList(main, 0);
    QueryPerformanceCounter(&start);
    const int delimitedRows = ZQ_ListView_ImportDelimitedFile(list, delimitedPath);
    UpdateWindow(list);
    QueryPerformanceCounter(&end);
    ZQT_VALUE("delimitedRows", delimitedRows);
    ZQT_VALUE("delimitedMs", ZQT_Ms(start, end));
    DestroyWindow(list);
    ZQT_Pump();

    std::string big;
    big.reserve(44u * 1000000u);
    for (int i = 0; i < 1000000; ++i)
        big += "name" + std::to_string(i) + "----v" + std::to_string(i) + "----abc----def----ghi\n";
    const std::wstring bigPath = ZQT_BenchFile(L"_virtual.txt", big);
    ZQT_VALUE("virtualBytes", (long long)big.size());
    big.clear();
    big.shrink_to_fit();
    list = ZQT_BenchList(main, 0);
    QueryPerformanceCounter(&start);
    const int virtualRows = ZQ_ListView_VirtualLoad(list, bigPath);
    const HWND shown = ZQ_ListView_ResolveVirtualProxy(list);
    const int count = (int)SendMessageW(shown, LVM_GETITEMCOUNT, 0, 0);
    SendMessageW(shown, LVM_ENSUREVISIBLE, (WPARAM)(count - 1), FALSE);
    UpdateWindow(shown);
    QueryPerformanceCounter(&end);
    ZQT_VALUE("virtualRows", virtualRows);
    ZQT_VALUE("virtualCount", count);
    ZQT_VALUE("virtualLast", ZQ_ListView_GetItemText(list, count - 1, 1));
    ZQT_VALUE("virtualMs", ZQT_Ms(start, end));
    DestroyWindow(list);
    ZQT_Pump();

    std::string csv = "a,b,c,d,e\n";
    for (int i = 0; i < 100000; ++i)
        csv += "\"name " + std::to_string(i) + "\",\"x, y\",\"say \"\"hi\"\"\",\""
            + std::to_string(i) + "\",plain\n";
    const std::wstring csvPath = ZQT_BenchFile(L"_quoted.csv", csv);
    list = ZQT_BenchList(main, 0);
    QueryPerformanceCounter(&start);
    const int csvRows = ZQ_ListView_ImportCsv(list, csvPath);
    UpdateWindow(ZQ_ListView_ResolveVirtualProxy(list));
    QueryPerformanceCounter(&end);
    ZQT_VALUE("csvRows", csvRows);
    ZQT_VALUE("csvCell", ZQ_ListView_GetItemText(list, 99999, 2));
    ZQT_VALUE("csvMs", ZQT_Ms(start, end));
    DestroyWindow(list);
    ZQT_Pump();

    // One by one: the control's own inserts, then the runtime's rows of the same cells, then
    // those with the scrolling to each new row turned off; each list painted at the end. One
    // round each: wine takes many seconds for them on a loaded machine.
    const double ownMs = ZQT_TimeRows(main, ZQT_OwnInserts);
    const double addRowMs = ZQT_TimeRows(main, ZQT_RuntimeRows);
    ZQT_VALUE("addRowUnscrolledMs", ZQT_TimeRows(main, ZQT_UnscrolledRows));
    ZQT_VALUE("ownInsertMs", ownMs);
    ZQT_VALUE("addRowMs", addRowMs);
    ZQT_VALUE("addRowRatioPercent", addRowMs * 100.0 / ownMs);

    DestroyWindow(main);
    for (const std::wstring &path : {delimitedPath, bigPath, csvPath})
        DeleteFileW(path.c_str());
}
