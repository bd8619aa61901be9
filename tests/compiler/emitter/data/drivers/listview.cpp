// List views (sections 13 to 15): items with their text mirror, columns, view modes, icons, the
// owner-data proxy and the three importers, on lists in a window of the driver's own. The
// fixture files are written by the driver into a folder of its process.

// Defined by the owner-drawn label class, which this driver leaves out.
std::map<HWND, std::wstring> g_labelTexts;

static std::wstring ZQT_Folder()
{
    static std::wstring folder;
    if (folder.empty()) {
        wchar_t temp[MAX_PATH + 1] = {0};
        GetTempPathW(MAX_PATH + 1, temp);
        folder = std::wstring(temp) + L"zqt_listview_" + std::to_wstring(GetCurrentProcessId())
            + L"\\";
        CreateDirectoryW(folder.c_str(), NULL);
    }
    return folder;
}

static std::wstring ZQT_WriteFile(const wchar_t *name, const std::string &bytes)
{
    const std::wstring path = ZQT_Folder() + name;
    ZQT_WriteFileBytes(path, bytes);
    return path;
}

// The text as UTF-16 with its byte-order mark.
static std::string ZQT_Utf16(const std::wstring &text, bool bigEndian)
{
    std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (wchar_t c : text) {
        const char low = (char)(c & 0xFF);
        const char high = (char)((c >> 8) & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

static HWND ZQT_List(HWND parent, DWORD style, int columns, int id = 0)
{
    const HWND list
        = CreateWindowExW(0, WC_LISTVIEWW, L"", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE | style,
                          0, 0, 400, 300, parent, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
    for (int i = 0; i < columns; ++i)
        ZQ_ListView_AddColumn(list, L"c" + std::to_wstring(i), 60);
    return list;
}

// Every row as its cells joined by '|', rows joined by ';' (the cells the list has columns for).
static std::wstring ZQT_Rows(HWND list)
{
    const HWND shown = ZQ_ListView_ResolveVirtualProxy(list);
    const int columns = std::max(1, ZQ_ListView_GetColumnCount(shown));
    std::wstring out;
    for (int row = 0; row < (int)SendMessageW(shown, LVM_GETITEMCOUNT, 0, 0); ++row) {
        if (row > 0)
            out += L';';
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out += L'|';
            out += ZQ_ListView_GetItemText(list, row, column);
        }
    }
    return out;
}

static std::wstring ZQT_Detect(const std::wstring &path, const std::wstring &requested)
{
    HANDLE file
        = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    const std::wstring name = ZQ_ListView_DetectEncoding(file, requested);
    const DWORD position = SetFilePointer(file, 0, NULL, FILE_CURRENT);
    CloseHandle(file);
    return position == 0 ? name : L"not rewound";
}

static LONG_PTR ZQT_ViewType(HWND list)
{
    return GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK;
}

// The colour ImageList_Draw leaves at (x, y) of a 64 × 64 white ground.
static COLORREF ZQT_IconPixel(HIMAGELIST images, int index, int x, int y)
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 64, 64};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return colour;
}

static const char ZQT_RedPng[]
    = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x06\x00\x00"
      "\x00\x04\x08\x06\x00\x00\x00\xad\x04\x4e\x43\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63"
      "\xf8\xcf\xc0\xf0\x1f\x1b\x66\xa0\x9e\x04\x00\x57\x8b\x2f\xd1\x90\xa8\x20\x7b\x00\x00\x00"
      "\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

static void ZQT_Cases()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    ZQ_InitGdiPlus();
    const HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                      NULL, NULL, GetModuleHandleW(NULL), NULL);

    // Encodings: detected, named, and UTF-16 read like UTF-8.
    const std::wstring people = L"\u5F20\u4E09,\u5317\u4EAC\n\u674E\u56DB,\u4E0A\u6D77\n";
    const std::wstring expectedPeople = L"1|\u5F20\u4E09|\u5317\u4EAC;2|\u674E\u56DB|\u4E0A\u6D77";
    const std::wstring utf8 = ZQT_WriteFile(L"utf8.txt", "\xEF\xBB\xBF" + WideToUtf8(people));
    const std::wstring gbk = ZQT_WriteFile(L"gbk.txt", WideToGbk(people));
    const std::wstring le = ZQT_WriteFile(L"le.txt", ZQT_Utf16(people, false));
    const std::wstring be = ZQT_WriteFile(L"be.txt", ZQT_Utf16(people, true));
    ZQT_CHECK("detect: UTF-8 with mark", ZQT_Detect(utf8, L"AUTO"), L"UTF-8");
    ZQT_CHECK("detect: GBK without mark", ZQT_Detect(gbk, L" auto "), L"GBK");
    ZQT_CHECK("detect: 自动", ZQT_Detect(gbk, L"\u81EA\u52A8"), L"GBK");
    ZQT_CHECK("detect: empty name", ZQT_Detect(utf8, L""), L"UTF-8");
    ZQT_CHECK("detect: a named encoding is kept", ZQT_Detect(utf8, L"gb2312"), L"gb2312");
    ZQT_CHECK("detect: UTF-16 mark", ZQT_Detect(le, L"AUTO"), L"UTF-8");
    const HWND three = ZQT_List(main, LVS_REPORT, 3);
    const struct
    {
        const char *name;
        std::wstring path;
        const wchar_t *encoding;
    } encodings[] = {
        {"import: UTF-8 with mark, AUTO", utf8, L"AUTO"},
        {"import: GBK, AUTO", gbk, L"AUTO"},
        {"import: GBK named", gbk, L"GBK"},
        {"import: UTF-16 LE named UTF-8", le, L"UTF-8"},
        {"import: UTF-16 BE, AUTO", be, L"AUTO"},
    };
    for (const auto &encoding : encodings) {
        const int rows = ZQ_ListView_ImportDelimitedFile(three, encoding.path, L",", 0,
                                                         encoding.encoding, true);
        ZQT_CHECK(encoding.name, std::to_wstring(rows) + L":" + ZQT_Rows(three),
                  L"2:" + expectedPeople);
    }
    ZQT_CHECK("virtual load of UTF-16 LE",
              std::to_wstring(ZQ_ListView_VirtualLoad(ZQT_List(main, LVS_REPORT, 3), le, L",", 0,
                                                      L"AUTO", true)),
              L"2");
    ZQT_CHECK("a missing file imports nothing",
              ZQ_ListView_ImportDelimitedFile(three, ZQT_Folder() + L"none.txt", L","), 0);
    ZQT_CHECK("the list is left as it was", ZQT_Rows(three), expectedPeople);

    // Separators and the column count.
    const HWND four = ZQT_List(main, LVS_REPORT, 4);
    ZQ_ListView_ImportDelimitedFile(
        four, ZQT_WriteFile(L"commas.txt", WideToUtf8(L"a,b\uFF0Cc\r\n")), L",", 0, L"UTF-8", true);
    ZQT_CHECK("comma and full-width comma", ZQT_Rows(four), L"1|a|b|c");
    ZQ_ListView_ImportDelimitedFile(four, ZQT_WriteFile(L"wide.txt", WideToUtf8(L"a\uFF0Cb,c\n")),
                                    L"\uFF0C", 0, L"UTF-8", true);
    ZQT_CHECK("full-width delimiter takes the comma too", ZQT_Rows(four), L"1|a|b|c");
    ZQ_ListView_ImportDelimitedFile(three, ZQT_WriteFile(L"xyz.txt", "x,y,z\n"), L",", 0, L"UTF-8",
                                    true);
    ZQT_CHECK("three columns drop the fourth field", ZQT_Rows(three), L"1|x|y");
    ZQ_ListView_ImportDelimitedFile(four, ZQT_WriteFile(L"dashes.txt", "p----q\n\nr\n"), L"----", 0,
                                    L"UTF-8", true);
    ZQT_CHECK("short rows are padded, empty rows skipped", ZQT_Rows(four), L"1|p|q|;2|r||");
    ZQ_ListView_ImportDelimitedFile(four, ZQT_WriteFile(L"rowdelim.txt", "a,b;c,d;"), L",", 0,
                                    L"UTF-8", true, L";");
    ZQT_CHECK("a row delimiter of its own", ZQT_Rows(four), L"1|a|b|;2|c|d|");
    ZQ_ListView_ImportDelimitedFile(four, ZQT_WriteFile(L"append.txt", "e,f\n"), L",");
    ZQT_CHECK("without clearing rows are added, numbered by this import", ZQT_Rows(four),
              L"1|a|b|;2|c|d|;1|e|f|");

    std::string fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen += "r" + std::to_string(i) + ",v\n" + (i % 4 == 0 ? "\n" : "");
    const std::wstring fifteenFile = ZQT_WriteFile(L"fifteen.txt", fifteen);
    ZQT_CHECK("maxRows 10: rows",
              ZQ_ListView_ImportDelimitedFile(three, fifteenFile, L",", 10, L"UTF-8", true), 10);
    ZQT_CHECK("maxRows 10: the tenth row is the last", ZQ_ListView_GetItemText(three, 9, 1),
              L"r10");

    // CSV: doubled quotes, the header flag, the limit.
    const std::wstring csv
        = ZQT_WriteFile(L"people.csv",
                        "\xEF\xBB\xBFname,note\r\n\"" + WideToUtf8(L"\u738B\u4E94")
                            + "\",\"say \"\"hi\"\", then go\"\r\nplain,row\r\n");
    const HWND csvList = ZQT_List(main, LVS_REPORT, 3);
    ZQT_CHECK("CSV rows without header", ZQ_ListView_ImportCsv(csvList, csv), 2);
    ZQT_CHECK("CSV: doubled quotes and a quoted comma", ZQT_Rows(csvList),
              L"1|\u738B\u4E94|say \"hi\", then go;2|plain|row");
    ZQ_ListView_ImportCsv(csvList, csv, L",", 0, L"", true, true);
    ZQT_CHECK("CSV with header", ZQT_Rows(csvList),
              L"1|name|note;2|\u738B\u4E94|say \"hi\", then go;3|plain|row");
    ZQ_ListView_ImportCsv(csvList, csv, L"", 1, L"AUTO", true, std::wstring(), true);
    ZQT_CHECK("CSV: empty delimiter is a comma, limit 1", ZQT_Rows(csvList), L"1|name|note");
    ZQ_ListView_ImportCsv(csvList, ZQT_WriteFile(L"semi.csv", "h\n\"a;b\";c\n"), L";", 0, L"",
                          true);
    ZQT_CHECK("CSV: the delimiter's first character", ZQT_Rows(csvList), L"1|a;b|c");

    // Virtual loads: the proxy, numbering on, display information through the parent.
    const HWND virt = ZQT_List(main, LVS_REPORT, 3, 4711);
    const std::wstring firstLoad = ZQT_WriteFile(L"v1.txt", "a----b\nc----d\n");
    const std::wstring secondLoad = ZQT_WriteFile(L"v2.txt", "e----f\n");
    ZQT_CHECK("virtual load rows", ZQ_ListView_VirtualLoad(virt, firstLoad), 2);
    const HWND proxy = ZQ_ListView_ResolveVirtualProxy(virt);
    ZQT_CHECK("a proxy stands in", proxy != virt && IsWindow(proxy), true);
    ZQT_CHECK("the proxy is owner-data", (GetWindowLongPtrW(proxy, GWL_STYLE) & LVS_OWNERDATA) != 0,
              true);
    ZQT_CHECK("the proxy keeps the identifier", GetDlgCtrlID(proxy), 4711);
    ZQT_CHECK("the replaced list is hidden", IsWindowVisible(virt) != 0, false);
    ZQT_CHECK("the proxy keeps the columns", ZQ_ListView_GetColumnCount(proxy), 3);
    ZQ_ListView_VirtualLoad(virt, secondLoad);
    ZQT_CHECK("a second load is numbered on", ZQT_Rows(virt), L"1|a|b;2|c|d;3|e|f");
    wchar_t shownText[64] = {};
    LVITEMW cell = {};
    cell.iSubItem = 2;
    cell.pszText = shownText;
    cell.cchTextMax = 64;
    SendMessageW(proxy, LVM_GETITEMTEXTW, 2, (LPARAM)&cell);
    ZQT_CHECK("the control's own text read through the parent", std::wstring(shownText), L"f");
    ZQT_CHECK("row data", ZQT_Text(ZQ_ListView_GetRowData(virt, 1)[1]), L"text:c");
    // The item methods of list controls reach the rows the proxy shows.
    ZQT_CHECK("the count of a virtual list", ZQ_GetItemCount(virt), 3);
    ZQ_SetSelectedIndex(virt, 2);
    ZQT_CHECK("the selection of a virtual list", ZQ_GetSelectedIndex(virt), 2);
    ZQT_CHECK("selected on the list shown",
              (int)SendMessageW(proxy, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED), 2);
    ZQ_ListView_VirtualLoad(virt, secondLoad, L"----", 0, L"UTF-8", true);
    ZQT_CHECK("a clearing load starts again", ZQT_Rows(virt), L"1|e|f");
    ZQT_CHECK("the same proxy serves", ZQ_ListView_ResolveVirtualProxy(virt) == proxy, true);
    ZQ_ListView_ImportCsv(virt, csv);
    ZQT_CHECK("CSV numbered on after a virtual load", ZQT_Rows(virt),
              L"1|e|f;2|\u738B\u4E94|say \"hi\", then go;3|plain|row");
    ZQ_ListView_Clear(virt);
    ZQT_CHECK("cleared", ZQ_ListView_GetItemCount(virt), 0);
    ZQT_CHECK("cleared: no text", ZQ_ListView_GetItemText(virt, 0, 1), L"");
    const HWND bare = ZQT_List(main, LVS_ICON, 0);
    ZQ_ListView_VirtualLoad(bare, firstLoad);
    const HWND bareProxy = ZQ_ListView_ResolveVirtualProxy(bare);
    ZQT_CHECK("a list without columns gets three", ZQ_ListView_GetColumnCount(bareProxy), 3);
    wchar_t title[32] = {};
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 32;
    SendMessageW(bareProxy, LVM_GETCOLUMNW, 2, (LPARAM)&column);
    ZQT_CHECK("their titles", std::wstring(title),
              L"\u5217"
              L"2");
    ZQT_CHECK("the proxy of an icon list shows a report", ZQT_ViewType(bareProxy),
              (LONG_PTR)LVS_REPORT);

    // No parent, no proxy: the rows become ordinary items instead of vanishing.
    const HWND orphan = ZQT_List(NULL, LVS_REPORT, 3);
    ZQT_CHECK("without a proxy: rows", ZQ_ListView_VirtualLoad(orphan, firstLoad), 2);
    ZQT_CHECK("without a proxy: none stands in", ZQ_ListView_ResolveVirtualProxy(orphan) == orphan,
              true);
    ZQT_CHECK("without a proxy: the list holds them", ZQT_Rows(orphan), L"1|a|b;2|c|d");
    DestroyWindow(orphan);

    // The property 排序: the rows sorted by their first cell, their data and the runtime's
    // mirror of their cells going along.
    const HWND sorted = ZQT_List(main, LVS_REPORT, 2);
    for (const auto &row :
         {std::vector<std::wstring> {L"pear", L"p"}, std::vector<std::wstring> {L"apple", L"a"},
          std::vector<std::wstring> {L"fig", L"f"}})
        ZQ_ListView_AddRow(sorted, row);
    LVITEMW data = {};
    data.mask = LVIF_PARAM;
    data.iItem = 1;
    data.lParam = 77;
    SendMessageW(sorted, LVM_SETITEMW, 0, (LPARAM)&data);
    ZQ_ListView_SetSorted(sorted, true);
    ZQT_CHECK("sorted rows", ZQT_Rows(sorted), L"apple|a;fig|f;pear|p");
    ZQT_CHECK("sorted: new rows sort in",
              (GetWindowLongPtrW(sorted, GWL_STYLE) & LVS_SORTASCENDING) != 0, true);
    LVITEMW moved = {};
    moved.mask = LVIF_PARAM;
    SendMessageW(sorted, LVM_GETITEMW, 0, (LPARAM)&moved);
    ZQT_CHECK("a row keeps its data", (long long)moved.lParam, 77LL);
    ZQT_CHECK("the mirror follows the rows", g_listViewTextMap[sorted][ZQ_ListView_MakeKey(0, 1)],
              L"a");
    ZQ_ListView_SetSorted(sorted, false);
    ZQT_CHECK("unsorted", (GetWindowLongPtrW(sorted, GWL_STYLE) & LVS_SORTASCENDING) != 0, false);

    // Cells and the mirror.
    const HWND two = ZQT_List(main, LVS_REPORT, 2);
    ZQT_CHECK("add a row", ZQ_ListView_AddRow(two, {L"r0", L"s0"}), 0);
    ZQT_CHECK("no texts, no row", ZQ_ListView_AddRow(two, std::vector<std::wstring>()), -1);
    ZQT_CHECK("column 5 of a 2-column list", ZQ_ListView_SetSubItem(two, 0, 5, L"five"), 0);
    ZQT_CHECK("columns added up to it", ZQ_ListView_GetColumnCount(two), 6);
    ZQT_CHECK("an added column's width", (int)SendMessageW(two, LVM_GETCOLUMNWIDTH, 3, 0), 80);
    ZQT_CHECK("the cell", ZQ_ListView_GetItemText(two, 0, 5), L"five");
    ZQT_CHECK("a negative column", ZQ_ListView_SetSubItem(two, 0, -1, L"x"), -1);
    ZQT_CHECK("a row the list lacks", ZQ_ListView_SetSubItem(two, 300000, 1, L"far"), -1);
    ZQT_CHECK("row 300,000 reads back from the mirror", ZQ_ListView_GetItemText(two, 300000, 1),
              L"far");
    ZQT_CHECK("row 0 stays", ZQ_ListView_GetItemText(two, 0, 1), L"s0");
    // With a 32-bit key, row 429,497 column 0 fell on row 0 column 2704.
    ZQ_ListView_SetSubItem(two, 429497, 0, L"collides");
    ZQT_CHECK("no key shared by two cells", ZQ_ListView_GetItemText(two, 0, 2704), L"");
    ZQT_CHECK("a negative row", ZQ_ListView_GetItemText(two, -1, 0), L"");
    ZQ_ListView_AddRow(two, {L"r1", L"s1"});
    ZQ_ListView_AddRow(two, {L"r2", L"s2"});
    ZQ_ListView_SetSubItem(two, 2, 1, L"s2 mirrored");
    ZQ_DeleteItem(two, 0);
    ZQT_CHECK("delete a list-view row", ZQ_ListView_GetItemText(two, 0, 0), L"r1");
    ZQT_CHECK("delete: two rows left", ZQ_ListView_GetItemCount(two), 2);
    SendMessageW(two, LVM_DELETEALLITEMS, 0, 0);
    ZQT_CHECK("delete: the mirror moved up", ZQ_ListView_GetItemText(two, 1, 1), L"s2 mirrored");
    ZQT_CHECK("delete: the deleted row's mirror is gone", ZQ_ListView_GetItemText(two, 0, 5), L"");

    // Columns and view modes.
    const HWND icons = ZQT_List(main, LVS_ICON | LVS_NOCOLUMNHEADER, 0);
    ZQT_CHECK("a column on an icon list",
              ZQ_ListView_AddColumn(icons, std::wstring(600, L'w'), 0, 2), 0);
    ZQT_CHECK("switched to report", ZQT_ViewType(icons), (LONG_PTR)LVS_REPORT);
    ZQT_CHECK("header shown", (GetWindowLongPtrW(icons, GWL_STYLE) & LVS_NOCOLUMNHEADER) != 0,
              false);
    ZQT_CHECK("width 0 is 100", (int)SendMessageW(icons, LVM_GETCOLUMNWIDTH, 0, 0), 100);
    wchar_t longTitle[1024] = {};
    LVCOLUMNW longColumn = {};
    longColumn.mask = LVCF_TEXT | LVCF_FMT;
    longColumn.pszText = longTitle;
    longColumn.cchTextMax = 1024;
    SendMessageW(icons, LVM_GETCOLUMNW, 0, (LPARAM)&longColumn);
    ZQT_CHECK("title cut at 511", (int)wcslen(longTitle), 511);
    ZQT_CHECK("right-aligned", longColumn.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    const struct
    {
        const char *name;
        std::wstring text;
        LONG_PTR type;
    } textModes[] = {
        {"view 图标", L"\u56FE\u6807", LVS_ICON},
        {"view 小图标", L"\u5C0F\u56FE\u6807", LVS_SMALLICON},
        {"view 列表", L"\u5217\u8868", LVS_LIST},
        {"view 详细", L"\u8BE6\u7EC6", LVS_REPORT},
        {"view smallIcon", L"smallIcon", LVS_SMALLICON},
        {"view List", L"List", LVS_LIST},
        {"view report", L"report", LVS_REPORT},
        {"view unknown text", L"grid", LVS_ICON},
    };
    for (const auto &mode : textModes) {
        ZQ_ListView_SetViewMode(icons, mode.text);
        ZQT_CHECK(mode.name, ZQT_ViewType(icons), mode.type);
    }
    const struct
    {
        const char *name;
        int number;
        LONG_PTR type;
    } numberModes[] = {
        {"view 1", 1, LVS_REPORT},    {"view 2", 2, LVS_ICON},   {"view 3", 3, LVS_LIST},
        {"view 4", 4, LVS_SMALLICON}, {"view 9", 9, LVS_REPORT},
    };
    for (const auto &mode : numberModes) {
        ZQ_ListView_SetViewMode(icons, mode.number);
        ZQT_CHECK(mode.name, ZQT_ViewType(icons), mode.type);
    }
    SetWindowLongPtrW(icons, GWL_STYLE, GetWindowLongPtrW(icons, GWL_STYLE) | LVS_NOCOLUMNHEADER);
    ZQ_ListView_SetViewMode(icons, L"\u5217\u8868");
    ZQT_CHECK("a text mode other than report keeps the hidden header",
              (GetWindowLongPtrW(icons, GWL_STYLE) & LVS_NOCOLUMNHEADER) != 0, true);
    ZQ_ListView_SetViewMode(icons, 3);
    ZQT_CHECK("a number mode shows the header",
              (GetWindowLongPtrW(icons, GWL_STYLE) & LVS_NOCOLUMNHEADER) != 0, false);

    // Icons.
    const std::wstring png
        = ZQT_WriteFile(L"red.png", std::string(ZQT_RedPng, sizeof ZQT_RedPng - 1));
    const HWND pictures = ZQT_List(main, LVS_ICON, 0);
    ZQT_CHECK("an icon from a PNG", ZQ_ListView_AddIcon(pictures, png), 0);
    const HIMAGELIST large = (HIMAGELIST)SendMessageW(pictures, LVM_GETIMAGELIST, LVSIL_NORMAL, 0);
    ZQT_CHECK("the large list is set", large != NULL && large == g_lvImageLists[pictures], true);
    ZQT_CHECK("and serves as the small one",
              (HIMAGELIST)SendMessageW(pictures, LVM_GETIMAGELIST, LVSIL_SMALL, 0) == large, true);
    ZQT_CHECK("the icon's centre is the image", ZQT_IconPixel(large, 0, 32, 32), RGB(255, 0, 0));
    ZQT_CHECK("scaled to fit and centred: above it transparent", ZQT_IconPixel(large, 0, 32, 3),
              RGB(255, 255, 255));
    ZQT_CHECK("a missing image", ZQ_ListView_AddIcon(pictures, ZQT_Folder() + L"none.png"), -1);
    ZQT_CHECK("a small icon goes to the large list that serves as small one",
              ZQ_ListView_AddIcon(pictures, png, true), 1);
    const HWND smallOnly = ZQT_List(main, LVS_REPORT, 1);
    ZQT_CHECK("a small icon from a PNG", ZQ_ListView_AddIcon(smallOnly, png, true), 0);
    int smallWidth = 0;
    int smallHeight = 0;
    ImageList_GetIconSize(g_lvSmallImageLists[smallOnly], &smallWidth, &smallHeight);
    ZQT_CHECK("small icons are 16 pixels", smallWidth * 100 + smallHeight, 1616);
    ZQT_CHECK("no large list made for it", g_lvImageLists.count(smallOnly), 0u);
    std::wstring slashed = png;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    const int withImage = ZQ_ListView_AddItemWithImage(pictures, L"pic", slashed);
    LVITEMW imageItem = {};
    imageItem.mask = LVIF_IMAGE;
    imageItem.iItem = withImage;
    SendMessageW(pictures, LVM_GETITEMW, 0, (LPARAM)&imageItem);
    ZQT_CHECK("an item with an image of a forward-slash path", imageItem.iImage, 2);
    imageItem.iItem = ZQ_ListView_AddItem(pictures, L"plain", -5);
    SendMessageW(pictures, LVM_GETITEMW, 0, (LPARAM)&imageItem);
    ZQT_CHECK("a negative icon index is no icon", imageItem.iImage, -1);
    ZQ_ListView_AddItemsFromArray(pictures, {ZQ_Any(L"tabbed\t" + png), ZQ_Any(L"untabbed")});
    ZQT_CHECK("items from an array",
              ZQ_ListView_GetItemText(pictures, 2) + L"," + ZQ_ListView_GetItemText(pictures, 3),
              L"tabbed,untabbed");
    const HWND arrays = ZQT_List(main, LVS_ICON, 0);
    ZQ_ListView_AddItemsFromArrays(arrays, {ZQ_Any(L"one"), ZQ_Any(L"two")}, {ZQ_Any(png)});
    LVITEMW arrayItem = {};
    arrayItem.mask = LVIF_IMAGE;
    arrayItem.iItem = 1;
    SendMessageW(arrays, LVM_GETITEMW, 0, (LPARAM)&arrayItem);
    ZQT_CHECK("items from two arrays: the second without image",
              ZQ_ListView_GetItemText(arrays, 1) + L"," + std::to_wstring(arrayItem.iImage),
              L"two,-1");

    // Selection.
    ZQT_CHECK("nothing selected", ZQ_ListView_GetSelectedIndex(pictures), -1);
    ZQT_CHECK("no selected text", ZQ_ListView_GetSelectedText(pictures), L"");
    ZQ_ListView_SelectAll(pictures);
    ZQT_CHECK("select all: first selected", ZQ_ListView_GetSelectedText(pictures), L"pic");
    ZQT_CHECK("select all: count", (int)SendMessageW(pictures, LVM_GETSELECTEDCOUNT, 0, 0), 4);
    ZQT_CHECK("selected count", ZQ_ListView_GetSelectedCount(pictures), 4);
    ZQ_ListView_Deselect(pictures, 1);
    std::wstring selectedRows;
    for (const ZQ_Any &row : ZQ_GetSelectedItems(pictures))
        selectedRows += row.toStr() + L" ";
    ZQT_CHECK("deselect one: the selected rows", selectedRows, L"0 2 3 ");
    ZQ_ListView_DeselectAll(pictures);
    ZQT_CHECK("deselect all", ZQ_ListView_GetSelectedCount(pictures), 0);
    ZQT_CHECK("delete a column", ZQ_ListView_DeleteColumn(four, 1), true);
    ZQT_CHECK("delete a column: the cells move left", ZQT_Rows(four), L"1|b|;2|d|;1|f|");
    ZQT_CHECK("delete a column that is not there", ZQ_ListView_DeleteColumn(four, 7), false);
    ZQ_ListView_SetColumnWidth(four, 0, 77);
    ZQT_CHECK("a column's width", (int)SendMessageW(four, LVM_GETCOLUMNWIDTH, 0, 0), 77);

    // Finding items of combo and list boxes, a list box's selected items and scrolling.
    const HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100,
                                       200, main, NULL, GetModuleHandleW(NULL), NULL);
    const HWND box = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, 0,
                                     0, 100, 60, main, NULL, GetModuleHandleW(NULL), NULL);
    for (const wchar_t *item : {L"apple", L"banana", L"apricot", L"ban"}) {
        ZQ_AddItem(combo, item);
        ZQ_AddItem(box, item);
    }
    ZQT_CHECK("find by the start", ZQ_FindItem(combo, L"ap"), 0);
    ZQT_CHECK("find after an index", ZQ_FindItem(box, L"ap", 0), 2);
    ZQT_CHECK("find exactly", ZQ_FindItemExact(box, L"ban"), 3);
    ZQT_CHECK("find nothing", ZQ_FindItemExact(combo, L"cherry"), -1);
    ZQT_CHECK("find in a list view", ZQ_FindItem(four, L"b"), -1);
    SendMessageW(box, LB_SETSEL, TRUE, 1);
    SendMessageW(box, LB_SETSEL, TRUE, 3);
    std::wstring boxSelection;
    for (const ZQ_Any &index : ZQ_GetSelectedItems(box))
        boxSelection += index.toStr() + L" ";
    ZQT_CHECK("a list box's selected items", boxSelection, L"1 3 ");
    for (int i = 0; i < 30; ++i)
        ZQ_AddItem(box, L"more");
    ZQ_ListBox_EnsureVisible(box, 30);
    const int top = (int)SendMessageW(box, LB_GETTOPINDEX, 0, 0);
    ZQT_CHECK("a list box scrolls an item below into view", top > 0 && top <= 30, true);
    ZQ_ListBox_EnsureVisible(box, 0);
    ZQT_CHECK("and one above", (int)SendMessageW(box, LB_GETTOPINDEX, 0, 0), 0);
    ZQ_Combo_ShowDropDown(combo, false);
    ZQT_CHECK("the drop-down list stays closed", (int)SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0),
              0);

    ZQT_CHECK("ensure-visible flag default", ZQ_ListView_GetEnsureVisible(pictures), true);
    ZQ_ListView_SetEnsureVisible(pictures, false);
    ZQT_CHECK("ensure-visible flag off", ZQ_ListView_GetEnsureVisible(pictures), false);

    DestroyWindow(main);
}
