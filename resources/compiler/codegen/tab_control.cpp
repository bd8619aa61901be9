// ============================================================
// Tab controls and their pages
// ============================================================
// Every tab has a page of the "ZQ_TabPanel" class, a child of the tab control covering its
// display area; g_tabPanels keeps them in tab order.
static RECT ZQ_Tab_DisplayArea(HWND tab)
{
    RECT area = {0, 0, 0, 0};
    GetClientRect(tab, &area);
    TabCtrl_AdjustRect(tab, FALSE, &area);
    return area;
}

static HWND ZQ_Tab_CreatePanel(HWND tab, bool visible)
{
    const RECT area = ZQ_Tab_DisplayArea(tab);
    return CreateWindowExW(0, g_tabPanelClassName, L"",
                           WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0),
                           area.left, area.top, area.right - area.left, area.bottom - area.top, tab,
                           NULL, g_hInstance ? g_hInstance : GetModuleHandleW(NULL), NULL);
}

// Shows the page of the selected tab and hides the others.
static void ZQ_Tab_ShowSelectedPage(HWND tab)
{
    const auto pages = g_tabPanels.find(tab);
    if (pages == g_tabPanels.end())
        return;
    const int selected = TabCtrl_GetCurSel(tab);
    for (size_t i = 0; i < pages->second.size(); ++i) {
        if (IsWindow(pages->second[i]))
            ShowWindow(pages->second[i], (int)i == selected ? SW_SHOW : SW_HIDE);
    }
}

static int ZQ_Tab_InsertItem(HWND tab, int index, const std::wstring &title)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t *>(title.c_str());
    return TabCtrl_InsertItem(tab, index, &item);
}

int ZQ_Tab_AddTab(HWND tab, const std::wstring &title)
{
    ZQ_RegisterTabPanelClass();
    OutputDebugStringW((L"[ZQ_Tab_AddTab] Adding tab: " + title + L"\n").c_str());
    const int index = ZQ_Tab_InsertItem(tab, TabCtrl_GetItemCount(tab), title);
    wchar_t line[96];
    swprintf(line, 96, L"[ZQ_Tab_AddTab] Insert result: %d, Total tabs: %d\n", index,
             TabCtrl_GetItemCount(tab));
    OutputDebugStringW(line);
    if (index < 0)
        return -1;
    // The new tab is measured with the control's own font.
    const HFONT font = (HFONT)SendMessageW(tab, WM_GETFONT, 0, 0);
    if (font)
        SendMessageW(tab, WM_SETFONT, (WPARAM)font, TRUE);
    g_tabPanels[tab].push_back(ZQ_Tab_CreatePanel(tab, true));
    ZQ_Tab_ShowSelectedPage(tab);
    return index;
}

int ZQ_Tab_InsertTab(HWND tab, int index, const std::wstring &title)
{
    ZQ_RegisterTabPanelClass();
    const int inserted = ZQ_Tab_InsertItem(tab, index, title);
    if (inserted < 0)
        return -1;
    std::vector<HWND> &pages = g_tabPanels[tab];
    const HWND page = ZQ_Tab_CreatePanel(tab, false);
    if (index >= 0 && index < (int)pages.size())
        pages.insert(pages.begin() + index, page);
    else
        pages.push_back(page);
    ZQ_Tab_ShowSelectedPage(tab);
    return inserted;
}

bool ZQ_Tab_RemoveTab(HWND tab, int index)
{
    const auto pages = g_tabPanels.find(tab);
    if (pages != g_tabPanels.end() && index >= 0 && index < (int)pages->second.size()) {
        DestroyWindow(pages->second[index]);
        pages->second.erase(pages->second.begin() + index);
    }
    const bool removed = TabCtrl_DeleteItem(tab, index) != FALSE;
    ZQ_Tab_ShowSelectedPage(tab);
    return removed;
}

void ZQ_Tab_ClearTabs(HWND tab)
{
    const auto pages = g_tabPanels.find(tab);
    if (pages != g_tabPanels.end()) {
        for (HWND page : pages->second)
            DestroyWindow(page);
        pages->second.clear();
    }
    TabCtrl_DeleteAllItems(tab);
}

int ZQ_Tab_GetCurrentTab(HWND tab)
{
    return TabCtrl_GetCurSel(tab);
}

void ZQ_Tab_SetCurrentTab(HWND tab, int index)
{
    TabCtrl_SetCurSel(tab, index);
    ZQ_Tab_ShowSelectedPage(tab);
}

int ZQ_Tab_GetTabCount(HWND tab)
{
    return TabCtrl_GetItemCount(tab);
}

std::wstring ZQ_Tab_GetTabText(HWND tab, int index)
{
    wchar_t text[256] = {0};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    if (!TabCtrl_GetItem(tab, index, &item))
        return std::wstring();
    return text;
}

bool ZQ_Tab_SetTabText(HWND tab, int index, const std::wstring &title)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t *>(title.c_str());
    return TabCtrl_SetItem(tab, index, &item) != FALSE;
}

// The tab control has no disabled state: a disabled tab shows as a pressed button.
bool ZQ_Tab_EnableTab(HWND tab, int index, bool enabled)
{
    TCITEMW item = {};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_BUTTONPRESSED;
    item.dwState = enabled ? 0 : TCIS_BUTTONPRESSED;
    return TabCtrl_SetItem(tab, index, &item) != FALSE;
}

HWND ZQ_Tab_GetTabPanel(HWND tab, int index)
{
    const auto pages = g_tabPanels.find(tab);
    if (pages == g_tabPanels.end() || index < 0 || index >= (int)pages->second.size())
        return NULL;
    return pages->second[index];
}

void ZQ_Tab_OnSelChange(HWND tab)
{
    ZQ_Tab_ShowSelectedPage(tab);
}

void ZQ_Tab_ResizePanels(HWND tab)
{
    const auto pages = g_tabPanels.find(tab);
    if (pages == g_tabPanels.end() || pages->second.empty())
        return;
    const RECT area = ZQ_Tab_DisplayArea(tab);
    for (HWND page : pages->second) {
        if (IsWindow(page))
            SetWindowPos(page, NULL, area.left, area.top, area.right - area.left,
                         area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool ZQ_Tab_HighlightTab(HWND tab, int index, bool highlighted)
{
    return SendMessageW(tab, 0x1333, (WPARAM)index, MAKELPARAM(highlighted ? 1 : 0, 0)) != 0;
}

bool ZQ_Tab_IsHighlighted(HWND tab, int index)
{
    TCITEMW item = {};
    item.mask = 0x0010;
    item.dwStateMask = 0x0002;
    if (!TabCtrl_GetItem(tab, index, &item))
        return false;
    return (item.dwState & 0x0002) != 0;
}

void ZQ_Tab_SetItemSize(HWND tab, int width, int height)
{
    SendMessageW(tab, 0x1329, 0, MAKELPARAM(width, height));
}

// The control tells neither its padding nor its minimum width back: both are kept.
void ZQ_Tab_SetPadding(HWND tab, int horizontal, int vertical)
{
    SetPropW(tab, L"ZQ_TabPaddingX", (HANDLE)(intptr_t)(horizontal + 1));
    SetPropW(tab, L"ZQ_TabPaddingY", (HANDLE)(intptr_t)(vertical + 1));
    SendMessageW(tab, 0x132B, 0, MAKELPARAM(horizontal, vertical));
    InvalidateRect(tab, NULL, TRUE);
}

// 0 horizontal, 1 vertical; the system's 6 and 3 where none was set.
int ZQ_Tab_GetPadding(HWND tab, int which)
{
    const intptr_t stored = (intptr_t)GetPropW(tab, which == 0 ? L"ZQ_TabPaddingX" : L"ZQ_TabPaddingY");
    return stored > 0 ? (int)(stored - 1) : (which == 0 ? 6 : 3);
}

void ZQ_Tab_SetPaddingPart(HWND tab, int which, int padding)
{
    if (padding < 0)
        return;
    ZQ_Tab_SetPadding(tab, which == 0 ? padding : ZQ_Tab_GetPadding(tab, 0),
                      which == 0 ? ZQ_Tab_GetPadding(tab, 1) : padding);
    ZQ_Tab_ResizePanels(tab);
}

int ZQ_Tab_SetMinTabWidth(HWND tab, int width)
{
    SetPropW(tab, L"ZQ_TabMinWidth", (HANDLE)(intptr_t)(width > 0 ? width : 0));
    const int previous = (int)SendMessageW(tab, 0x1331, 0, (LPARAM)(width > 0 ? width : -1));
    InvalidateRect(tab, NULL, TRUE);
    return previous;
}

// 0 where the system's width holds.
int ZQ_Tab_GetMinTabWidth(HWND tab)
{
    return (int)(intptr_t)GetPropW(tab, L"ZQ_TabMinWidth");
}

// 0 top, 1 bottom, 2 left, 3 right.
int ZQ_Tab_GetPosition(HWND tab)
{
    const LONG_PTR style = GetWindowLongPtrW(tab, GWL_STYLE);
    if (style & TCS_VERTICAL)
        return (style & TCS_RIGHT) ? 3 : 2;
    return (style & TCS_BOTTOM) ? 1 : 0;
}

void ZQ_Tab_SetPosition(HWND tab, int position)
{
    if (!tab || !IsWindow(tab) || position < 0 || position > 3)
        return;
    LONG_PTR style = GetWindowLongPtrW(tab, GWL_STYLE) & ~(LONG_PTR)(TCS_VERTICAL | TCS_BOTTOM);
    if (position == 1)
        style |= TCS_BOTTOM;
    else if (position >= 2)
        style |= TCS_VERTICAL | TCS_MULTILINE | (position == 3 ? TCS_RIGHT : 0);
    SetWindowLongPtrW(tab, GWL_STYLE, style);
    SetWindowPos(tab, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(tab, NULL, TRUE);
    ZQ_Tab_ResizePanels(tab);
}

// Pages are added ("页面N") or the last ones removed until the control has that many (at least
// one).
void ZQ_Tab_SetTabCount(HWND tab, int count)
{
    if (!tab || !IsWindow(tab) || count < 1)
        return;
    while (ZQ_Tab_GetTabCount(tab) < count)
        ZQ_Tab_AddTab(tab, L"\u9875\u9762" + std::to_wstring(ZQ_Tab_GetTabCount(tab) + 1));
    while (ZQ_Tab_GetTabCount(tab) > count)
        if (!ZQ_Tab_RemoveTab(tab, ZQ_Tab_GetTabCount(tab) - 1))
            break;
}

// The tab labels' shape (0 rounded, 1 slanted) and whether they can be closed or moved: the
// Win32 tab control draws and drags none of these itself, so they are kept for the program's
// own drawing and handlers to read.
int ZQ_Tab_GetShape(HWND tab)
{
    return (int)(intptr_t)GetPropW(tab, L"ZQ_TabShape");
}

void ZQ_Tab_SetShape(HWND tab, int shape)
{
    if (tab && IsWindow(tab) && (shape == 0 || shape == 1))
        SetPropW(tab, L"ZQ_TabShape", (HANDLE)(intptr_t)shape);
}

bool ZQ_Tab_GetFlag(HWND tab, const wchar_t *name)
{
    return tab && GetPropW(tab, name) != NULL;
}

void ZQ_Tab_SetFlag(HWND tab, const wchar_t *name, bool on)
{
    if (!tab || !IsWindow(tab))
        return;
    if (on)
        SetPropW(tab, name, (HANDLE)(intptr_t)1);
    else
        RemovePropW(tab, name);
}

int ZQ_Tab_GetRowCount(HWND tab)
{
    return (int)SendMessageW(tab, 0x132C, 0, 0);
}

void ZQ_Tab_DeselectAll(HWND tab, bool excludeFocus)
{
    SendMessageW(tab, 0x1332, (WPARAM)(excludeFocus ? 1 : 0), 0);
}

void ZQ_Tab_SetFocus(HWND tab, int index)
{
    SendMessageW(tab, 0x1330, (WPARAM)index, 0);
}

int ZQ_Tab_GetFocus(HWND tab)
{
    return (int)SendMessageW(tab, 0x132F, 0, 0);
}

// The image of a tab from the control's image list (-1 for none).
bool ZQ_Tab_SetTabIcon(HWND tab, int index, int image)
{
    TCITEMW item = {};
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    return TabCtrl_SetItem(tab, index, &item) != FALSE;
}

// A tip shown over a tab's label: one tooltip window per tab control, one tool per tab, placed
// on the label as it stands when the tip is set.
static std::map<HWND, HWND> g_tabTipWindows;

bool ZQ_Tab_SetTabTip(HWND tab, int index, const std::wstring &tip)
{
    RECT label = {};
    if (!IsWindow(tab) || !TabCtrl_GetItemRect(tab, index, &label))
        return false;
    HWND &tips = g_tabTipWindows[tab];
    if (!IsWindow(tips)) {
        tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, tab, NULL,
                               g_hInstance ? g_hInstance : GetModuleHandleW(NULL), NULL);
        if (!tips)
            return false;
    }
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = tab;
    info.uId = (UINT_PTR)index + 1;
    info.rect = label;
    info.lpszText = const_cast<LPWSTR>(tip.c_str());
    SendMessageW(tips, TTM_DELTOOLW, 0, (LPARAM)&info);
    return SendMessageW(tips, TTM_ADDTOOLW, 0, (LPARAM)&info) != FALSE;
}
