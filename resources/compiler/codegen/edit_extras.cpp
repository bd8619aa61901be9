// ============================================================
// Edit control extras: cue banner, balloon tips, selection and clipboard
// ============================================================
// The skin of the self-drawn main window (appearance runtime, above).
extern bool g_zqwinSelfDrawActive;

#ifndef EM_SETCUEBANNER
#define EM_SETCUEBANNER 0x1501
#endif
#ifndef EM_GETCUEBANNER
#define EM_GETCUEBANNER 0x1502
#endif
static const UINT ZQ_D2DEDIT_WM_CUE = WM_APP + 0x5D21;

void ZQ_Edit_SetCueBanner(HWND hwnd, const std::wstring &text, bool showWhenFocused = false)
{
    if (!hwnd)
        return;
    SetPropW(hwnd, L"ZQ_CueBannerFocused", (HANDLE)(intptr_t)(showWhenFocused ? 1 : 0));
    if (ZQ_WindowClassName(hwnd) == L"ZQ_D2DEdit")
        SendMessageW(hwnd, ZQ_D2DEDIT_WM_CUE, (WPARAM)(showWhenFocused ? 1 : 0),
                     (LPARAM)text.c_str());
    else
        SendMessageW(hwnd, EM_SETCUEBANNER, (WPARAM)(showWhenFocused ? TRUE : FALSE),
                     (LPARAM)text.c_str());
}

std::wstring ZQ_Edit_GetCueBanner(HWND hwnd)
{
    if (!hwnd || ZQ_WindowClassName(hwnd) == L"ZQ_D2DEdit")
        return std::wstring();
    wchar_t buffer[256] = {0};
    SendMessageW(hwnd, EM_GETCUEBANNER, (WPARAM)buffer, 256);
    buffer[255] = L'\0';
    return buffer;
}

typedef HRESULT(WINAPI *ZQ_SetWindowThemeFn)(HWND, LPCWSTR, LPCWSTR);

static ZQ_SetWindowThemeFn ZQ_SetWindowThemeProc()
{
    static ZQ_SetWindowThemeFn proc = [] {
        HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
        return uxtheme ? reinterpret_cast<ZQ_SetWindowThemeFn>(
                             reinterpret_cast<void *>(GetProcAddress(uxtheme, "SetWindowTheme")))
                       : (ZQ_SetWindowThemeFn)NULL;
    }();
    return proc;
}

// icon: 0 none, 1 information, 2 warning, 3 error.
void ZQ_Edit_ShowBalloonTip(HWND hwnd, const std::wstring &title, const std::wstring &text,
                            int icon = 1)
{
    if (!hwnd || text.empty())
        return;
    SetFocus(hwnd);
    EDITBALLOONTIP tip = {};
    tip.cbStruct = sizeof(tip);
    tip.pszTitle = title.empty() ? NULL : title.c_str();
    tip.pszText = text.c_str();
    tip.ttiIcon = (icon >= 0 && icon <= 3) ? icon : 1;
    // Balloons need visual styles, which the skin strips from its controls.
    ZQ_SetWindowThemeFn setTheme = g_zqwinSelfDrawActive ? ZQ_SetWindowThemeProc() : NULL;
    if (setTheme)
        setTheme(hwnd, L"Explorer", NULL);
    SendMessageW(hwnd, EM_SHOWBALLOONTIP, 0, (LPARAM)&tip);
    if (setTheme)
        setTheme(hwnd, L"", L"");
}

void ZQ_Edit_HideBalloonTip(HWND hwnd)
{
    if (hwnd)
        SendMessageW(hwnd, EM_HIDEBALLOONTIP, 0, 0);
}

void ZQ_Edit_SetCueBanner(intptr_t hwnd, const std::wstring &text, bool showWhenFocused = false)
{
    ZQ_Edit_SetCueBanner((HWND)hwnd, text, showWhenFocused);
}
std::wstring ZQ_Edit_GetCueBanner(intptr_t hwnd)
{
    return ZQ_Edit_GetCueBanner((HWND)hwnd);
}
void ZQ_Edit_ShowBalloonTip(intptr_t hwnd, const std::wstring &title, const std::wstring &text,
                            int icon = 1)
{
    ZQ_Edit_ShowBalloonTip((HWND)hwnd, title, text, icon);
}
void ZQ_Edit_HideBalloonTip(intptr_t hwnd)
{
    ZQ_Edit_HideBalloonTip((HWND)hwnd);
}

void ZQ_Edit_SelectAll(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_SelectAll(hwnd);
    else
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

void ZQ_Edit_Copy(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_Copy(hwnd);
    else
        SendMessageW(hwnd, WM_COPY, 0, 0);
}

void ZQ_Edit_Cut(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_Cut(hwnd);
    else
        SendMessageW(hwnd, WM_CUT, 0, 0);
}

void ZQ_Edit_Paste(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_Paste(hwnd);
    else
        SendMessageW(hwnd, WM_PASTE, 0, 0);
}

void ZQ_Edit_Undo(HWND hwnd)
{
    if (!ZQ_IsVirtualTextBox(hwnd))
        SendMessageW(hwnd, EM_UNDO, 0, 0);
}

void ZQ_Edit_SelectText(HWND hwnd, int start, int length)
{
    if (!ZQ_IsVirtualTextBox(hwnd))
        SendMessageW(hwnd, EM_SETSEL, (WPARAM)start, (LPARAM)(start + length));
}

std::wstring ZQ_Edit_GetSelectedText(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_GetSelectedText(hwnd);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if (end <= start)
        return std::wstring();
    const std::wstring text = ZQ_GetWindowTextW(hwnd);
    if (end > text.size())
        end = (DWORD)text.size();
    return start < end ? text.substr(start, end - start) : std::wstring();
}
