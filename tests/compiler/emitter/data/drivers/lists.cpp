// The class-neutral item functions of combo boxes, list boxes and list views, the list-box event
// helpers (section 12) and the virtual list's display information (section 14).

// Defined by the owner-drawn label class, which this driver leaves out.
std::map<HWND, std::wstring> g_labelTexts;

static HWND ZQT_Child(const wchar_t *className, DWORD style, HWND parent)
{
    // The children carry no handle of their own to clean up: destroying the parent at the end
    // destroys them too.
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 150, parent,
                           NULL, GetModuleHandleW(NULL), NULL);
}

static std::wstring ZQT_Items(HWND hwnd)
{
    std::wstring out;
    for (int i = 0; i < ZQ_GetItemCount(hwnd); ++i) {
        // The separator is decided by index and not by whether out is empty, so an empty item
        // still shows, as in "w|x||z".
        if (i > 0)
            out += L'|';
        out += ZQ_GetComboOrListItemText(hwnd, i);
    }
    return out;
}

// Collects the calls of ZQT_BothHandler, a plain function that cannot capture a local as the
// lambdas below do.
static std::wstring g_zqtCalls;
static void ZQT_BothHandler(int index, const std::wstring &text)
{
    g_zqtCalls += L"both:" + std::to_wstring(index) + L"," + text + L";";
}

// A display-information request as a list view sends it, with a buffer of `room` characters
// (none when 0).
static std::wstring ZQT_DispInfo(HWND from, int row, int column, int room, bool *answered)
{
    static wchar_t buffer[64];
    // Filled with a visible character so that a request left unanswered can be told from one
    // answered with an empty text. The terminator in the last place bounds the read, giving 63
    // marks when nothing was written.
    wmemset(buffer, L'#', 64);
    buffer[63] = L'\0';
    NMLVDISPINFOW info = {};
    info.hdr.hwndFrom = from;
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = room > 0 ? buffer : NULL;
    info.item.cchTextMax = room;
    *answered = ZQ_ListView_HandleVirtualGetDispInfo((LPARAM)&info);
    // Reads through the request's pointer and not through buffer, because the handler may point it
    // at its own text when none was supplied. The text is copied before the next call refills the
    // buffer.
    return info.item.pszText ? std::wstring(info.item.pszText) : std::wstring(L"(null)");
}

static void ZQT_Cases()
{
    // Registers the list view class; without it the WC_LISTVIEWW windows below could not be relied
    // on to be created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    const HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 640, 480, NULL, NULL,
                                      GetModuleHandleW(NULL), NULL);

    // List boxes: the index an event reports.
    const HWND extended = ZQT_Child(L"LISTBOX", LBS_EXTENDEDSEL, main);
    for (const wchar_t *item : {L"a", L"b", L"c", L"d", L"e"})
        ZQ_AddItem(extended, item);
    // Selected in the order 4, 1, 3, so the expected 1 is the lowest index and neither the first
    // nor the last one chosen.
    SendMessageW(extended, LB_SETSEL, TRUE, 4);
    SendMessageW(extended, LB_SETSEL, TRUE, 1);
    SendMessageW(extended, LB_SETSEL, TRUE, 3);
    // Puts the caret on item 0, which is not selected, so the index has to come from the
    // selection.
    SendMessageW(extended, LB_SETCARETINDEX, 0, FALSE);
    ZQT_CHECK("extended box, caret on an unselected item: the lowest selected",
              ZQ_GetSelectedIndex(extended), 1);
    // Item 3 is selected and now has the caret, so it is preferred to the lower selected item 1.
    SendMessageW(extended, LB_SETCARETINDEX, 3, FALSE);
    ZQT_CHECK("extended box, caret on a selected item", ZQ_GetSelectedIndex(extended), 3);
    // For a multiple-selection box, index -1 addresses every item, so this clears the whole
    // selection.
    SendMessageW(extended, LB_SETSEL, FALSE, -1);
    ZQT_CHECK("extended box without selection", ZQ_GetSelectedIndex(extended), -1);
    ZQT_CHECK("no window", ZQ_ListBox_GetBestIndex(NULL), -1);

    const HWND single = ZQT_Child(L"LISTBOX", 0, main);
    ZQ_AddItem(single, L"x");
    ZQ_AddItem(single, L"");
    ZQ_AddItem(single, L"z");
    ZQT_CHECK("single box without selection", ZQ_GetSelectedIndex(single), -1);
    ZQ_SetSelectedIndex(single, 2);
    ZQT_CHECK("single box selection", ZQ_GetSelectedIndex(single), 2);
    // Across these functions -1 stands for the selected item, here index 2.
    ZQT_CHECK("index -1 reads the selected item", ZQ_GetComboOrListItemText(single, -1), L"z");
    ZQT_CHECK("an empty item", ZQ_GetComboOrListItemText(single, 1), L"");
    ZQT_CHECK("an item that does not exist", ZQ_GetComboOrListItemText(single, 7), L"");
    ZQ_InsertItem(single, 0, L"w");
    ZQT_CHECK("insert at the front", ZQT_Items(single), L"w|x||z");
    // The insert at the front moved z from index 2 to 3 and the selection moved with it, so -1
    // still removes z. The trailing bar in the result is the empty item.
    ZQ_DeleteItem(single, -1);
    ZQT_CHECK("delete -1 removes the selected item", ZQT_Items(single), L"w|x|");
    ZQ_ClearComboOrList(single);
    ZQT_CHECK("clear", ZQ_GetItemCount(single), 0);
    // Long enough that a reader with a small fixed buffer would cut it; the length has to be asked
    // for first.
    const std::wstring longItem(10000, L'长');
    ZQ_AddItem(single, longItem);
    ZQT_CHECK("a long list item is read whole", ZQ_GetComboOrListItemText(single, 0) == longItem,
              true);

    // Combo boxes.
    const HWND combo = ZQT_Child(L"COMBOBOX", CBS_DROPDOWNLIST, main);
    ZQT_CHECK("add returns the index", ZQ_AddItem(combo, L"一"), 0);
    ZQ_AddItem(combo, L"二");
    ZQT_CHECK("insert returns the index", ZQ_InsertItem(combo, 1, L"中"), 1);
    ZQT_CHECK("combo items", ZQT_Items(combo), L"一|中|二");
    // With nothing selected, -1 has no item to stand for and must not fall back to the first or
    // last one.
    ZQ_DeleteItem(combo, -1);
    ZQT_CHECK("delete -1 without selection does nothing", ZQ_GetItemCount(combo), 3);
    ZQT_CHECK("no selection", ZQ_GetSelectedIndex(combo), -1);
    ZQT_CHECK("no selected text", ZQ_GetComboOrListItemText(combo, -1), L"");
    // Index 2 is 二 after the insert in the middle. Deleting it leaves two items, so the long item
    // added next gets index 2.
    ZQ_SetSelectedIndex(combo, 2);
    ZQT_CHECK("selected", ZQ_GetSelectedIndex(combo), 2);
    ZQ_DeleteItem(combo, -1);
    ZQT_CHECK("delete -1 removes the selection", ZQT_Items(combo), L"一|中");
    ZQ_AddItem(combo, longItem);
    ZQT_CHECK("a long combo item is read whole", ZQ_GetComboOrListItemText(combo, 2) == longItem,
              true);
    // Of the three combo styles only CBS_DROPDOWNLIST has no edit field.
    ZQT_CHECK("a drop-down list takes no typing", ZQ_IsComboBoxEditable(combo), false);
    ZQT_CHECK("a drop-down takes typing",
              ZQ_IsComboBoxEditable(ZQT_Child(L"COMBOBOX", CBS_DROPDOWN, main)), true);
    ZQT_CHECK("a simple combo takes typing",
              ZQ_IsComboBoxEditable(ZQT_Child(L"COMBOBOX", CBS_SIMPLE, main)), true);

    // Other classes.
    const HWND button = CreateWindowExW(0, L"BUTTON", L"按钮", WS_CHILD, 0, 0, 50, 20, main, NULL,
                                        GetModuleHandleW(NULL), NULL);
    // Classes without items answer with -1 or 0, and the failed add must not change the window's
    // text.
    ZQT_CHECK("add to a button", ZQ_AddItem(button, L"x"), -1);
    ZQT_CHECK("the button keeps its text", ZQ_GetText(button), L"按钮");
    ZQT_CHECK("a button has no items", ZQ_GetItemCount(button), 0);
    ZQT_CHECK("a button has no selection", ZQ_GetSelectedIndex(button), -1);
    const HWND edit = ZQT_Child(L"EDIT", 0, main);
    SetWindowTextW(edit, L"文字");
    // For an edit, clearing empties its text, unlike the button, which these functions leave
    // alone.
    ZQ_ClearComboOrList(edit);
    ZQT_CHECK("clear empties an edit", ZQ_GetText(edit), L"");

    // List views.
    const HWND list = ZQT_Child(WC_LISTVIEWW, LVS_REPORT, main);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    // A report view shows its rows under columns, so one is added before the rows.
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
    ZQT_CHECK("a list view row", ZQ_AddItem(list, L"r0"), 0);
    ZQT_CHECK("a second row", ZQ_AddItem(list, L"r1"), 1);
    ZQT_CHECK("list view count", ZQ_GetItemCount(list), 2);
    ZQT_CHECK("no selected row", ZQ_GetSelectedIndex(list), -1);
    ZQ_SetSelectedIndex(list, 1);
    ZQT_CHECK("selected row", ZQ_GetSelectedIndex(list), 1);
    ZQ_SetSelectedIndex(list, 0);
    ZQT_CHECK("selecting another row clears the first", ZQ_GetSelectedIndex(list), 0);
    ZQT_CHECK("the selected row's text", ZQ_GetComboOrListItemText(list, -1), L"r0");
    ZQT_CHECK("a row's text", ZQ_GetComboOrListItemText(list, 1), L"r1");
    // Unlike ZQ_AddItem, inserting at a position is not supported for list views and returns -1.
    ZQT_CHECK("insert into a list view", ZQ_InsertItem(list, 0, L"x"), -1);

    // Handlers called with what they accept.
    int index = -2;
    std::wstring text = L"-";
    // Each call supplies both an index and a text, and the handler's own signature decides which
    // of them it receives. The differing numbers and texts show which call reached which handler.
    ZQ_InvokeListBoxEventCompat(ZQT_BothHandler, 4, L"四");
    ZQ_InvokeListBoxEventCompat([&](int i) { index = i; }, 5, L"五");
    ZQ_InvokeListBoxEventCompat([&](const std::wstring &t) { text = t; }, 6, L"六");
    int none = 0;
    ZQ_InvokeListBoxEventCompat([&]() { ++none; }, 7, L"七");
    ZQT_CHECK("index and text", g_zqtCalls, L"both:4,四;");
    ZQT_CHECK("index only", index, 5);
    ZQT_CHECK("text only", text, L"六");
    ZQT_CHECK("no arguments", none, 1);

    // Virtual rows.
    const HWND owner = ZQT_Child(WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA, main);
    bool answered = false;
    // This window has no entry in g_listViewVirtualRows, so the buffer must keep its 63 marks.
    ZQT_CHECK("a list without virtual rows is not answered",
              ZQT_DispInfo(list, 0, 0, 64, &answered), std::wstring(63, L'#'));
    ZQT_CHECK("not answered", answered, false);
    // The entry for the window is what makes its requests answered. The second row has a single
    // cell, to test columns it lacks.
    g_listViewVirtualRows[owner] = {{L"1", L"张三", L"北京"}, {L"2"}};
    ZQT_CHECK("a cell", ZQT_DispInfo(owner, 0, 1, 64, &answered), L"张三");
    ZQT_CHECK("answered", answered, true);
    // Room for 2 characters includes the terminator, so only the first character of 北京 fits.
    ZQT_CHECK("a cell cut to the buffer", ZQT_DispInfo(owner, 0, 2, 2, &answered), L"北");
    // Row 1 has no column 2. The buffer must be emptied, or the list would show whatever it held
    // before.
    ZQT_CHECK("a row with fewer cells", ZQT_DispInfo(owner, 1, 2, 64, &answered), L"");
    // With no buffer the handler sets the pointer to the stored cell, so that text must outlive
    // the request.
    ZQT_CHECK("no buffer points at the stored text", ZQT_DispInfo(owner, 0, 0, 0, &answered), L"1");
    // Only rows 0 and 1 exist. The returned text is ignored; what counts is that the request is
    // still reported as handled.
    ZQT_DispInfo(owner, 5, 0, 64, &answered);
    ZQT_CHECK("a row beyond the rows is still answered", answered, true);
    ZQT_CHECK("no request", ZQ_ListView_HandleVirtualGetDispInfo(0), false);

    DestroyWindow(main);
}
