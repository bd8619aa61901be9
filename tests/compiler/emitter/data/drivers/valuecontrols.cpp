// Progress bars and sliders, the button subclass, button notes, progress bar colours and the
// tab control with its pages (sections 16, 18, 37 and 41), on controls of a window the driver
// creates. The window records the WM_COMMAND notifications it receives.

struct ZQT_Command
{
    int code;
    LPARAM detail;
};
static std::vector<ZQT_Command> g_zqtCommands;

static LRESULT CALLBACK ZQT_ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) {
        g_zqtCommands.push_back({HIWORD(wParam), lParam});
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static HWND ZQT_Child(const wchar_t *className, const wchar_t *text, DWORD style, HWND parent,
                      int id = 0)
{
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 300, 200,
                           parent, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
}

// A progress bar that answers the position query with 0, as some environments do.
static WNDPROC g_zqtProgressProc = NULL;
static LRESULT CALLBACK ZQT_ZeroPositionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PBM_GETPOS)
        return 0;
    return CallWindowProcW(g_zqtProgressProc, hwnd, msg, wParam, lParam);
}

// Wine's progress bar keeps no state: this one keeps what PBM_SETSTATE gave it.
static WNDPROC g_zqtStateProc = NULL;
static WPARAM g_zqtState = 1;
static LRESULT CALLBACK ZQT_StateKeepingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PBM_SETSTATE) {
        const WPARAM previous = g_zqtState;
        g_zqtState = wParam;
        return (LRESULT)previous;
    }
    if (msg == PBM_GETSTATE)
        return (LRESULT)g_zqtState;
    return CallWindowProcW(g_zqtStateProc, hwnd, msg, wParam, lParam);
}

// The codes received since the last call, as text: "0x0204" and so on.
static std::wstring ZQT_TakeCodes()
{
    std::wstring codes;
    for (const ZQT_Command &c : g_zqtCommands) {
        wchar_t code[16];
        swprintf(code, 16, L"%s0x%04X", codes.empty() ? L"" : L" ", c.code);
        codes += code;
    }
    g_zqtCommands.clear();
    return codes;
}

static bool ZQT_Visible(HWND hwnd)
{
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Which of a tab control's pages are shown: "100" for the first of three.
static std::wstring ZQT_ShownPages(HWND tab)
{
    std::wstring shown;
    for (int i = 0; i < (int)g_tabPanels[tab].size(); ++i)
        shown += ZQT_Visible(ZQ_Tab_GetTabPanel(tab, i)) ? L"1" : L"0";
    return shown;
}

static void ZQT_Cases()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQT_ParentProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_Parent";
    RegisterClassW(&wc);
    const HWND main = CreateWindowExW(0, L"ZQT_Parent", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      0, 0, 500, 400, NULL, NULL, GetModuleHandleW(NULL), NULL);

    // Progress bar values, also where the control answers 0.
    const HWND progress = ZQT_Child(PROGRESS_CLASSW, L"", 0, main);
    g_zqtProgressProc
        = (WNDPROC)SetWindowLongPtrW(progress, GWLP_WNDPROC, (LONG_PTR)ZQT_ZeroPositionProc);
    ZQT_CHECK("the control answers 0", (int)SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
    ZQ_SetValue(progress, 40);
    ZQT_CHECK("SetValue 40, GetValue", ZQ_GetValue(progress), 40);
    ZQ_SetMaxValue(progress, 200);
    ZQ_SetMinValue(progress, 10);
    ZQT_CHECK("progress range",
              std::to_wstring(ZQ_GetMinValue(progress)) + L".."
                  + std::to_wstring(ZQ_GetMaxValue(progress)),
              L"10..200");
    ZQ_SetStep(progress, 4);
    ZQT_CHECK("progress step", ZQ_GetStep(progress), 4);

    // Sliders.
    const HWND slider = ZQT_Child(TRACKBAR_CLASSW, L"", 0, main);
    ZQ_SetMaxValue(slider, 50);
    ZQ_SetValue(slider, 7);
    ZQT_CHECK("slider value", ZQ_GetValue(slider), 7);
    ZQT_CHECK("slider maximum", ZQ_GetMaxValue(slider), 50);
    ZQT_CHECK("slider line size", ZQ_GetStep(slider), 1);
    ZQ_SetStep(slider, 5);
    ZQT_CHECK("slider line size set", ZQ_GetStep(slider), 5);

    // Other windows.
    const HWND label = ZQT_Child(L"STATIC", L"x", 0, main);
    ZQ_SetValue(label, 9);
    ZQT_CHECK("other window: value", ZQ_GetValue(label), 0);
    ZQT_CHECK("other window: maximum", ZQ_GetMaxValue(label), 100);
    ZQT_CHECK("other window: minimum", ZQ_GetMinValue(label), 0);
    ZQT_CHECK("other window: step", ZQ_GetStep(label), 1);

    // Progress bar colours and states.
    const HWND bar = ZQT_Child(PROGRESS_CLASSW, L"", 0, main);
    ZQ_ProgressBar_SetBarColor(bar, std::wstring(L"#ff8000"));
    ZQT_CHECK("bar colour from a colour text",
              (unsigned long)SendMessageW(bar, PBM_SETBARCOLOR, 0, (LPARAM)CLR_DEFAULT),
              (unsigned long)RGB(255, 128, 0));
    ZQ_ProgressBar_SetBkColor((intptr_t)bar, RGB(1, 2, 3));
    ZQT_CHECK("background colour, window as integer",
              (unsigned long)SendMessageW(bar, PBM_SETBKCOLOR, 0, (LPARAM)CLR_DEFAULT),
              (unsigned long)RGB(1, 2, 3));
    g_zqtStateProc = (WNDPROC)SetWindowLongPtrW(bar, GWLP_WNDPROC, (LONG_PTR)ZQT_StateKeepingProc);
    ZQ_ProgressBar_SetError(bar);
    ZQT_CHECK("error state", ZQ_ProgressBar_GetState(bar), 2);
    ZQ_ProgressBar_SetPaused((intptr_t)bar);
    ZQT_CHECK("paused state", ZQ_ProgressBar_GetState((intptr_t)bar), 3);
    ZQ_ProgressBar_SetNormal(bar);
    ZQT_CHECK("normal state", ZQ_ProgressBar_GetState(bar), 1);
    ZQT_CHECK("bar colour read back", ZQ_ProgressBar_GetBarColor(bar), (int)RGB(255, 128, 0));
    // A state's colour given to the bar when it enters that state.
    ZQ_ProgressBar_SetStateColor(bar, 2, (int)RGB(9, 8, 7));
    ZQ_ProgressBar_SetState(bar, 2);
    ZQT_CHECK("the error colour is the bar's",
              (unsigned long)SendMessageW(bar, PBM_SETBARCOLOR, 0, (LPARAM)CLR_DEFAULT),
              (unsigned long)RGB(9, 8, 7));

    // Notes.
    const HWND plain = ZQT_Child(L"BUTTON", L"b", BS_PUSHBUTTON, main, 7);
    ZQT_CHECK("note of a button without note", ZQ_Button_GetNote(plain), L"");
    const HWND link = ZQT_Child(L"BUTTON", L"link", BS_COMMANDLINK, main, 8);
    ZQ_Button_SetNote((intptr_t)link, L"说明文字");
    ZQT_CHECK("note of a command link", ZQ_Button_GetNote(link), L"说明文字");
    // A button's note methods as the translator writes them.
    zqtLink = link;
    ZQT_TranslatedCases();

    // The button subclass reports to the parent.
    SetPropW(plain, L"ZQ_OldButtonProc",
             (HANDLE)SetWindowLongPtrW(plain, GWLP_WNDPROC, (LONG_PTR)ButtonSubclassProc));
    g_zqtCommands.clear();
    SendMessageW(plain, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(plain, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ZQT_CHECK("a double click arrives as 0x0204, not as a click", ZQT_TakeCodes(),
              L"0x0204 0x0211");
    SendMessageW(plain, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ZQT_CHECK("with the button's handle",
              g_zqtCommands.size() == 1 && g_zqtCommands[0].detail == (LPARAM)plain, true);
    g_zqtCommands.clear();
    SendMessageW(plain, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 7));
    const LPARAM packed = g_zqtCommands.empty() ? 0 : g_zqtCommands[0].detail;
    ZQT_CHECK("right button down: x, y and button 1",
              std::to_wstring(LOWORD(packed)) + L"," + std::to_wstring(HIWORD(packed) & 0x3FFF)
                  + L"," + std::to_wstring((HIWORD(packed) >> 14) & 3),
              L"5,7,1");
    ZQT_TakeCodes();
    SendMessageW(plain, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    SendMessageW(plain, WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
    SendMessageW(plain, WM_MOUSELEAVE, 0, 0);
    SendMessageW(plain, WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
    ZQT_CHECK("moves, one entered per stay, left", ZQT_TakeCodes(),
              L"0x0212 0x0202 0x0212 0x0203 0x0212 0x0202");
    SendMessageW(plain, WM_KEYDOWN, 'A', 0);
    SendMessageW(plain, WM_KEYUP, 'A', 0);
    const LPARAM key = g_zqtCommands.empty() ? 0 : g_zqtCommands[0].detail;
    ZQT_CHECK("keys", ZQT_TakeCodes(), L"0x0214 0x0215");
    ZQT_CHECK("with the virtual key", (int)key, (int)'A');

    // Tabs and their pages.
    const HWND tab = ZQT_Child(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, main, 9);
    ZQT_CHECK("first tab", ZQ_Tab_AddTab(tab, L"甲"), 0);
    ZQT_CHECK("second tab", ZQ_Tab_AddTab(tab, L"乙"), 1);
    ZQT_CHECK("third tab", ZQ_Tab_AddTab(tab, L"丙"), 2);
    ZQT_CHECK("tab 0 selected", ZQ_Tab_GetCurrentTab(tab), 0);
    ZQT_CHECK("three tabs with tab 0 selected", ZQT_ShownPages(tab), L"100");
    ZQ_Tab_SetCurrentTab(tab, 2);
    ZQT_CHECK("SetCurrentTab 2 shows only page 2", ZQT_ShownPages(tab), L"001");
    const HWND page = ZQ_Tab_GetTabPanel(tab, 1);
    wchar_t pageClass[64] = {0};
    GetClassNameW(page, pageClass, 64);
    ZQT_CHECK("a page of the panel class in the tab control",
              std::wstring(pageClass) + (GetParent(page) == tab ? L" in tab" : L" elsewhere"),
              L"ZQ_TabPanel in tab");
    ZQT_CHECK("no page beyond the tabs", ZQ_Tab_GetTabPanel(tab, 3) == NULL, true);
    ZQT_CHECK("insert beyond the end", ZQ_Tab_InsertTab(tab, 99, L"丁"), 3);
    ZQT_CHECK("its page is appended, hidden", ZQT_ShownPages(tab), L"0010");
    ZQT_CHECK("tab count", ZQ_Tab_GetTabCount(tab), 4);
    ZQT_CHECK("tab text", ZQ_Tab_GetTabText(tab, 3), L"丁");
    ZQ_Tab_SetTabText(tab, 0, L"首");
    ZQT_CHECK("tab text set", ZQ_Tab_GetTabText(tab, 0), L"首");

    // A page hands its children's commands to the top-level window.
    const HWND onPage = ZQT_Child(L"BUTTON", L"p", BS_PUSHBUTTON, ZQ_Tab_GetTabPanel(tab, 2), 11);
    g_zqtCommands.clear();
    SendMessageW(ZQ_Tab_GetTabPanel(tab, 2), WM_COMMAND, MAKEWPARAM(11, BN_CLICKED),
                 (LPARAM)onPage);
    ZQT_CHECK("page forwards a command to the top-level window",
              g_zqtCommands.size() == 1 && g_zqtCommands[0].detail == (LPARAM)onPage, true);

    SetWindowPos(tab, NULL, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    ZQ_Tab_ResizePanels(tab);
    RECT area = {0, 0, 0, 0};
    GetClientRect(tab, &area);
    TabCtrl_AdjustRect(tab, FALSE, &area);
    RECT pageRect = {0, 0, 0, 0};
    GetWindowRect(ZQ_Tab_GetTabPanel(tab, 0), &pageRect);
    MapWindowPoints(NULL, tab, (POINT *)&pageRect, 2);
    ZQT_CHECK("pages follow the display area", EqualRect(&area, &pageRect) != 0, true);

    ZQT_CHECK("a tab's icon", ZQ_Tab_SetTabIcon(tab, 1, 2), true);
    {
        TCITEMW icon = {};
        icon.mask = TCIF_IMAGE;
        TabCtrl_GetItem(tab, 1, &icon);
        ZQT_CHECK("the icon read back", icon.iImage, 2);
    }
    ZQT_CHECK("a tab's tip", ZQ_Tab_SetTabTip(tab, 0, L"\u63d0\u793a"), true);
    ZQ_Tab_SetTabTip(tab, 0, L"again");
    ZQ_Tab_SetTabTip(tab, 1, L"second");
    ZQT_CHECK("one tool per tab", (int)SendMessageW(g_tabTipWindows[tab], TTM_GETTOOLCOUNT, 0, 0),
              2);
    ZQT_CHECK("no tip for a tab that is not there", ZQ_Tab_SetTabTip(tab, 40, L"x"), false);
    // The properties of the tab control, read back.
    ZQ_Tab_SetPaddingPart(tab, 0, 12);
    ZQT_CHECK("horizontal padding", ZQ_Tab_GetPadding(tab, 0), 12);
    ZQT_CHECK("vertical padding keeps the system's", ZQ_Tab_GetPadding(tab, 1), 3);
    ZQ_Tab_SetPaddingPart(tab, 1, 5);
    ZQT_CHECK("both paddings", ZQ_Tab_GetPadding(tab, 0) * 100 + ZQ_Tab_GetPadding(tab, 1), 1205);
    ZQT_CHECK("no minimum width", ZQ_Tab_GetMinTabWidth(tab), 0);
    ZQ_Tab_SetMinTabWidth(tab, 90);
    ZQT_CHECK("minimum width", ZQ_Tab_GetMinTabWidth(tab), 90);
    ZQT_CHECK("tabs on top", ZQ_Tab_GetPosition(tab), 0);
    ZQ_Tab_SetPosition(tab, 1);
    ZQT_CHECK("tabs at the bottom", ZQ_Tab_GetPosition(tab), 1);
    ZQ_Tab_SetPosition(tab, 3);
    ZQT_CHECK("tabs on the right", ZQ_Tab_GetPosition(tab), 3);
    ZQ_Tab_SetPosition(tab, 2);
    ZQT_CHECK("tabs on the left", ZQ_Tab_GetPosition(tab), 2);
    ZQ_Tab_SetPosition(tab, 0);
    ZQT_CHECK("tabs on top again", ZQ_Tab_GetPosition(tab), 0);
    ZQ_Tab_SetTabCount(tab, 6);
    ZQT_CHECK("pages added", ZQ_Tab_GetTabCount(tab) * 10 + (int)g_tabPanels[tab].size(), 66);
    ZQT_CHECK("an added page's title", ZQ_Tab_GetTabText(tab, 5), L"\u9875\u97626");
    ZQ_Tab_SetTabCount(tab, 4);
    ZQT_CHECK("pages removed", ZQ_Tab_GetTabCount(tab) * 10 + (int)g_tabPanels[tab].size(), 44);
    ZQ_Tab_SetTabCount(tab, 0);
    ZQT_CHECK("at least one page", ZQ_Tab_GetTabCount(tab), 4);
    ZQ_Tab_SetShape(tab, 1);
    ZQ_Tab_SetFlag(tab, L"ZQ_TabClosable", true);
    ZQT_CHECK("shape and flag kept",
              ZQ_Tab_GetShape(tab) == 1 && ZQ_Tab_GetFlag(tab, L"ZQ_TabClosable")
                  && !ZQ_Tab_GetFlag(tab, L"ZQ_TabMovable"),
              true);
    ZQT_CHECK("remove the first tab", ZQ_Tab_RemoveTab(tab, 0), true);
    ZQT_CHECK("three left", ZQ_Tab_GetTabCount(tab) * 10 + (int)g_tabPanels[tab].size(), 33);
    ZQ_Tab_ClearTabs(tab);
    ZQT_CHECK("cleared", ZQ_Tab_GetTabCount(tab) * 10 + (int)g_tabPanels[tab].size(), 0);
    DestroyWindow(main);
}
