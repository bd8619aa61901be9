// ============================================================
// Properties of designed windows and controls read and set at run time: style bits, the
// window's frame, caption buttons, size limits and state, default and cancel buttons, cursors,
// tab order, edit, label, picture box, list, slider and progress bar properties
// ============================================================
// Every getter reads what the window holds now (its style, its messages, or the property the
// setter stored on it and its painting reads).
bool ZQ_HasStyleBits(HWND hwnd, int index, LONG_PTR bits)
{
    if (!hwnd || !IsWindow(hwnd) || bits == 0)
        return false;
    return (GetWindowLongPtrW(hwnd, index) & bits) == bits;
}

static void ZQ_FrameChanged(HWND hwnd)
{
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(hwnd, NULL, TRUE);
}

void ZQ_SetStyleBits(HWND hwnd, int index, LONG_PTR bits, bool on)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, index);
    const LONG_PTR next = on ? (style | bits) : (style & ~bits);
    if (next != style)
        SetWindowLongPtrW(hwnd, index, next);
    ZQ_FrameChanged(hwnd);
}

// ---------- Styles that a control reads only when it is created ----------
struct ZQ_PropCopy
{
    HWND to;
};

static BOOL CALLBACK ZQ_CopyOneProp(HWND, LPWSTR name, HANDLE data, ULONG_PTR param)
{
    // Atoms (names below 0x10000) are copied by their atom as well.
    SetPropW(reinterpret_cast<ZQ_PropCopy *>(param)->to, name, data);
    return TRUE;
}

// The control made again with the new style bits in `mask`: same class, parent, identifier,
// place, stacking, text, font, items, selection, properties and colours, so that the program's
// handle variable (updated here) and its event handlers keep working. A combo box's edit
// style, a list box's selection mode and sort order, an edit's wrapping are fixed at creation.
void ZQ_RecreateWithStyle(HWND &hwnd, LONG_PTR mask, LONG_PTR bits)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & mask) == (bits & mask))
        return;
    HWND old = hwnd;
    HWND parent = GetParent(old);
    RECT r = {0, 0, 0, 0};
    GetWindowRect(old, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&r), 2);
    const std::wstring cls = ZQ_ClassNameOf(old);
    const int length = GetWindowTextLengthW(old);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(old, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    HWND made = CreateWindowExW(
        static_cast<DWORD>(GetWindowLongPtrW(old, GWL_EXSTYLE)), cls.c_str(), text.c_str(),
        static_cast<DWORD>((style & ~mask) | (bits & mask)), r.left, r.top, r.right - r.left,
        r.bottom - r.top, parent, reinterpret_cast<HMENU>(GetWindowLongPtrW(old, GWLP_ID)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(old, GWLP_HINSTANCE)), NULL);
    if (!made)
        return;
    SendMessageW(made, WM_SETFONT, SendMessageW(old, WM_GETFONT, 0, 0), FALSE);
    const bool combo = ZQ_ClassIs(old, L"COMBOBOX");
    const bool list = ZQ_ClassIs(old, L"LISTBOX");
    if (combo || list) {
        const UINT countMsg = combo ? CB_GETCOUNT : LB_GETCOUNT;
        const UINT lenMsg = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
        const UINT textMsg = combo ? CB_GETLBTEXT : LB_GETTEXT;
        const UINT dataMsg = combo ? CB_GETITEMDATA : LB_GETITEMDATA;
        const UINT addMsg = combo ? CB_ADDSTRING : LB_ADDSTRING;
        const UINT setDataMsg = combo ? CB_SETITEMDATA : LB_SETITEMDATA;
        const int count = static_cast<int>(SendMessageW(old, countMsg, 0, 0));
        const int current = static_cast<int>(SendMessageW(old, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
        std::wstring currentText;
        for (int i = 0; i < count; ++i) {
            const int n = static_cast<int>(SendMessageW(old, lenMsg, i, 0));
            std::wstring item(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
            SendMessageW(old, textMsg, i, reinterpret_cast<LPARAM>(&item[0]));
            item.resize(wcslen(item.c_str()));
            const LRESULT at = SendMessageW(made, addMsg, 0, reinterpret_cast<LPARAM>(item.c_str()));
            SendMessageW(made, setDataMsg, at, SendMessageW(old, dataMsg, i, 0));
            if (i == current)
                currentText = item;
        }
        if (current >= 0) {
            const LRESULT at = SendMessageW(made, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                            static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(currentText.c_str()));
            SendMessageW(made, combo ? CB_SETCURSEL : LB_SETCURSEL, at, 0);
        }
        if (combo)
            SetWindowTextW(made, text.c_str());
    }
    if (ZQ_ClassIs(old, L"EDIT")) {
        SendMessageW(made, EM_SETLIMITTEXT, SendMessageW(old, EM_GETLIMITTEXT, 0, 0), 0);
        DWORD start = 0, end = 0;
        SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        SendMessageW(made, EM_SETSEL, start, end);
    }
    ZQ_PropCopy copy = {made};
    EnumPropsExW(old, ZQ_CopyOneProp, reinterpret_cast<LPARAM>(&copy));
    // A procedure the program put in front of the class's own (the edit subclass) goes along.
    const LONG_PTR procedure = GetWindowLongPtrW(old, GWLP_WNDPROC);
    WNDCLASSEXW info = {sizeof(WNDCLASSEXW)};
    if (GetClassInfoExW(NULL, cls.c_str(), &info)
        && procedure != reinterpret_cast<LONG_PTR>(info.lpfnWndProc) && GetPropW(old, L"ZQ_OldEditProc"))
        SetWindowLongPtrW(made, GWLP_WNDPROC, procedure);
    const auto moveEntry = [&](auto &map) {
        const auto it = map.find(old);
        if (it != map.end()) {
            map[made] = it->second;
            map.erase(old);
        }
    };
    moveEntry(g_controlBgColors);
    moveEntry(g_controlTextColors);
    moveEntry(g_windowBgBrushes);
    moveEntry(g_hwndFontMap);
    EnableWindow(made, IsWindowEnabled(old));
    SetWindowPos(made, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool focused = GetFocus() == old;
    // The old control's properties now belong to the new one: nothing of them is freed here.
    DestroyWindow(old);
    hwnd = made;
    if (focused)
        SetFocus(made);
}

// ---------- Windows: frame, caption buttons, taskbar, size limits, state ----------
static const LONG_PTR ZQ_FRAME_BITS
    = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

bool ZQ_IsWindowFrameless(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
}

// Switching the frame off keeps the frame bits it had, which switching it on gives back.
void ZQ_SetWindowFrameless(HWND hwnd, bool frameless)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    g_windowBorderless[hwnd] = frameless;
    if (ZQ_IsWindowFrameless(hwnd) == frameless)
        return;
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (frameless) {
        ZQ_SetPropInt(hwnd, L"ZQ_FrameBits", (style & ZQ_FRAME_BITS) | 1);
        style = (style & ~ZQ_FRAME_BITS) | WS_POPUP;
    } else {
        const intptr_t saved = ZQ_PropInt(hwnd, L"ZQ_FrameBits");
        const LONG_PTR frame = saved ? (static_cast<LONG_PTR>(saved) & ~static_cast<LONG_PTR>(1))
                                     : ZQ_FRAME_BITS;
        style = (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_THICKFRAME)) | frame | WS_CAPTION;
    }
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    ZQ_FrameChanged(hwnd);
}

// A frameless window's edges resize it (the window procedure's hit test reads the flag).
bool ZQ_IsFramelessResizable(HWND hwnd)
{
    const auto it = g_windowBorderResizable.find(hwnd);
    return it != g_windowBorderResizable.end() && it->second;
}

void ZQ_SetFramelessResizable(HWND hwnd, bool resizable)
{
    if (hwnd && IsWindow(hwnd))
        g_windowBorderResizable[hwnd] = resizable;
}

bool ZQ_GetShowInTaskbar(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return false;
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    return (ex & WS_EX_APPWINDOW) || !(ex & WS_EX_TOOLWINDOW);
}

static const wchar_t *ZQ_SizeLimitName(int which)
{
    static const wchar_t *const names[4] = {L"ZQ_MinWidth", L"ZQ_MinHeight", L"ZQ_MaxWidth",
                                            L"ZQ_MaxHeight"};
    return which >= 0 && which < 4 ? names[which] : NULL;
}

int ZQ_GetWindowSizeLimit(HWND hwnd, int which)
{
    const wchar_t *name = ZQ_SizeLimitName(which);
    return hwnd && name ? static_cast<int>(ZQ_PropInt(hwnd, name)) : 0;
}

static HWND ZQ_RootOf(HWND hwnd)
{
    HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : NULL;
    return root ? root : hwnd;
}

// What the top-level windows answer for the properties kept on them: the size limits
// (WM_GETMINMAXINFO), the default button (Enter, through IsDialogMessage) and the cancel button
// (Esc), whatever procedure the window has.
static LRESULT CALLBACK ZQ_WindowPropsSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETMINMAXINFO: {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        MINMAXINFO *info = reinterpret_cast<MINMAXINFO *>(lParam);
        const int minW = ZQ_GetWindowSizeLimit(hwnd, 0), minH = ZQ_GetWindowSizeLimit(hwnd, 1);
        const int maxW = ZQ_GetWindowSizeLimit(hwnd, 2), maxH = ZQ_GetWindowSizeLimit(hwnd, 3);
        if (minW > 0)
            info->ptMinTrackSize.x = minW;
        if (minH > 0)
            info->ptMinTrackSize.y = minH;
        if (maxW > 0)
            info->ptMaxTrackSize.x = info->ptMaxSize.x = maxW;
        if (maxH > 0)
            info->ptMaxTrackSize.y = info->ptMaxSize.y = maxH;
        return result;
    }
    case DM_GETDEFID: {
        HWND button = static_cast<HWND>(GetPropW(hwnd, L"ZQ_DefaultButton"));
        if (button && IsWindow(button) && GetParent(button) == hwnd)
            return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
        break;
    }
    case WM_COMMAND: {
        // Enter on a default button away from the window's own children, and Esc.
        const wchar_t *name = LOWORD(wParam) == IDOK       ? L"ZQ_DefaultButton"
                            : LOWORD(wParam) == IDCANCEL ? L"ZQ_CancelButton"
                                                         : NULL;
        HWND button = name ? static_cast<HWND>(GetPropW(hwnd, name)) : NULL;
        if (button && IsWindow(button) && IsWindowEnabled(button)) {
            SendMessageW(button, BM_CLICK, 0, 0);
            return 0;
        }
        break;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, ZQ_WindowPropsSubclass, 0);
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

static void ZQ_EnsureWindowPropsSubclass(HWND root)
{
    // Installing it again only updates its data.
    if (root)
        SetWindowSubclass(root, ZQ_WindowPropsSubclass, 0, 0);
}

// 0 or less removes the limit; the window takes a size inside its limits at once.
void ZQ_SetWindowSizeLimit(HWND hwnd, int which, int value)
{
    const wchar_t *name = ZQ_SizeLimitName(which);
    if (!hwnd || !IsWindow(hwnd) || !name)
        return;
    ZQ_EnsureWindowPropsSubclass(hwnd);
    ZQ_SetPropInt(hwnd, name, value > 0 ? value : 0);
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    const int minW = ZQ_GetWindowSizeLimit(hwnd, 0), minH = ZQ_GetWindowSizeLimit(hwnd, 1);
    const int maxW = ZQ_GetWindowSizeLimit(hwnd, 2), maxH = ZQ_GetWindowSizeLimit(hwnd, 3);
    if (maxW > 0 && width > maxW)
        width = maxW;
    if (maxH > 0 && height > maxH)
        height = maxH;
    if (minW > 0 && width < minW)
        width = minW;
    if (minH > 0 && height < minH)
        height = minH;
    if (width != r.right - r.left || height != r.bottom - r.top)
        SetWindowPos(hwnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// "居中" (or "屏幕中心") centres the window now; "默认" and "手动" leave it where it is.
void ZQ_SetWindowStartPosition(HWND hwnd, const std::wstring &position)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropText(hwnd, L"ZQ_StartPosition", position);
    if (position == L"\u5C45\u4E2D" || position == L"\u5C4F\u5E55\u4E2D\u5FC3")
        ZQ_CenterWindow(hwnd);
}

std::wstring ZQ_GetWindowStartPosition(HWND hwnd)
{
    return hwnd && GetPropW(hwnd, L"ZQ_StartPosition") ? ZQ_PropText(hwnd, L"ZQ_StartPosition")
                                                       : std::wstring(L"\u5C45\u4E2D");
}

// 0 normal, 1 minimised, 2 maximised, 3 full screen.
int ZQ_GetWindowState(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    if (g_fullscreenWindow == hwnd)
        return 3;
    if (IsIconic(hwnd))
        return 1;
    return IsZoomed(hwnd) ? 2 : 0;
}

void ZQ_SetWindowState(HWND hwnd, int state)
{
    if (!hwnd || !IsWindow(hwnd) || state < 0 || state > 3)
        return;
    if (state != 3 && g_fullscreenWindow == hwnd)
        ZQ_SetFullscreen(hwnd, false);
    if (state == 3) {
        if (IsIconic(hwnd) || IsZoomed(hwnd))
            ShowWindow(hwnd, SW_RESTORE);
        ZQ_SetFullscreen(hwnd, true);
    } else {
        ShowWindow(hwnd, state == 1 ? SW_MINIMIZE : state == 2 ? SW_MAXIMIZE : SW_RESTORE);
    }
}

// ---------- Buttons ----------
std::wstring ZQ_GetControlIcon(HWND hwnd)
{
    return hwnd ? ZQ_PropText(hwnd, L"ZQ_IconPath") : std::wstring();
}

// 0 left, 1 centre, 2 right.
int ZQ_Button_GetTextAlign(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 1;
    const LONG_PTR bits = GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_CENTER;
    return bits == BS_LEFT ? 0 : bits == BS_RIGHT ? 2 : 1;
}

void ZQ_Button_SetTextAlign(HWND hwnd, int align)
{
    if (!hwnd || !IsWindow(hwnd) || align < 0 || align > 2)
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_CENTER);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | (align == 0 ? BS_LEFT : align == 2 ? BS_RIGHT : BS_CENTER));
    // The Direct2D button reads its own alignment.
    ZQ_SetPropInt(hwnd, L"ZQ_ButtonTextAlign", align + 1);
    InvalidateRect(hwnd, NULL, TRUE);
}

static void ZQ_Button_SetPushType(HWND hwnd, LONG_PTR type)
{
    const LONG_PTR current = GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    if (current == BS_PUSHBUTTON || current == BS_DEFPUSHBUTTON)
        SendMessageW(hwnd, BM_SETSTYLE, static_cast<WPARAM>(type), TRUE);
}

// A window's button of a role ("ZQ_DefaultButton" for Enter, "ZQ_CancelButton" for Esc): one
// per window. Setting or clearing it returns the button that held the role.
static bool ZQ_HasRole(HWND hwnd, const wchar_t *role)
{
    return hwnd && IsWindow(hwnd) && GetPropW(ZQ_RootOf(hwnd), role) == hwnd;
}

static HWND ZQ_SetRole(HWND hwnd, const wchar_t *role, bool on)
{
    HWND root = ZQ_RootOf(hwnd);
    HWND previous = static_cast<HWND>(GetPropW(root, role));
    if (on) {
        ZQ_EnsureWindowPropsSubclass(root);
        SetPropW(root, role, hwnd);
    } else if (previous == hwnd) {
        RemovePropW(root, role);
    }
    return previous;
}

bool ZQ_Button_IsDefault(HWND hwnd)
{
    return ZQ_HasRole(hwnd, L"ZQ_DefaultButton");
}

// The default button also looks like one; the one before it no longer does.
void ZQ_Button_SetDefault(HWND hwnd, bool on)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    HWND previous = ZQ_SetRole(hwnd, L"ZQ_DefaultButton", on);
    if (on && previous && previous != hwnd && IsWindow(previous))
        ZQ_Button_SetPushType(previous, BS_PUSHBUTTON);
    if (on || previous == hwnd)
        ZQ_Button_SetPushType(hwnd, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

bool ZQ_Button_IsCancel(HWND hwnd)
{
    return ZQ_HasRole(hwnd, L"ZQ_CancelButton");
}

void ZQ_Button_SetCancel(HWND hwnd, bool on)
{
    if (hwnd && IsWindow(hwnd))
        ZQ_SetRole(hwnd, L"ZQ_CancelButton", on);
}

// "普通按钮", "分割按钮" or "命令链接" (a default push button is an ordinary one).
std::wstring ZQ_Button_GetKind(HWND hwnd)
{
    const LONG_PTR type = hwnd && IsWindow(hwnd) ? GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK : 0;
    if (type == BS_SPLITBUTTON || type == BS_DEFSPLITBUTTON)
        return L"\u5206\u5272\u6309\u94AE";
    if (type == BS_COMMANDLINK || type == BS_DEFCOMMANDLINK)
        return L"\u547D\u4EE4\u94FE\u63A5";
    return L"\u666E\u901A\u6309\u94AE";
}

void ZQ_Button_SetKind(HWND hwnd, const std::wstring &kind)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR current = GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    // Check boxes, radio buttons and owner-drawn buttons keep their kind.
    if (current != BS_PUSHBUTTON && current != BS_DEFPUSHBUTTON && current != BS_SPLITBUTTON
        && current != BS_DEFSPLITBUTTON && current != BS_COMMANDLINK && current != BS_DEFCOMMANDLINK)
        return;
    LONG_PTR type = BS_PUSHBUTTON;
    if (kind == L"\u5206\u5272\u6309\u94AE" || kind == L"split")
        type = BS_SPLITBUTTON;
    else if (kind == L"\u547D\u4EE4\u94FE\u63A5" || kind == L"commandLink")
        type = BS_COMMANDLINK;
    if (ZQ_Button_IsDefault(hwnd))
        type |= 1; // the default form of each kind
    SendMessageW(hwnd, BM_SETSTYLE, static_cast<WPARAM>(type), TRUE);
    ZQ_FrameChanged(hwnd);
}

// ---------- The mouse pointer over a control ----------
static LPCWSTR ZQ_CursorOfName(const std::wstring &name)
{
    static const struct
    {
        const wchar_t *name;
        LPCWSTR cursor;
    } cursors[] = {
        {L"\u624B\u578B", IDC_HAND},   {L"hand", IDC_HAND},           {L"\u7BAD\u5934", IDC_ARROW},
        {L"\u5341\u5B57", IDC_CROSS},  {L"\u6587\u672C", IDC_IBEAM},  {L"I\u578B", IDC_IBEAM},
        {L"\u7B49\u5F85", IDC_WAIT},   {L"\u5FD9\u788C", IDC_APPSTARTING}, {L"\u5E2E\u52A9", IDC_HELP},
        {L"\u7981\u6B62", IDC_NO},     {L"\u79FB\u52A8", IDC_SIZEALL}, {L"\u4E0A\u4E0B", IDC_SIZENS},
        {L"\u5DE6\u53F3", IDC_SIZEWE},
    };
    for (const auto &entry : cursors) {
        if (name == entry.name)
            return entry.cursor;
    }
    return NULL;
}

static LRESULT CALLBACK ZQ_CursorSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR)
{
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        if (LPCWSTR cursor = ZQ_CursorOfName(ZQ_PropText(hwnd, L"ZQ_CursorStyle"))) {
            SetCursor(LoadCursorW(NULL, cursor));
            return TRUE;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, ZQ_CursorSubclass, 0);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// "默认" (or any name not listed) is the class's own pointer.
std::wstring ZQ_GetCursorStyle(HWND hwnd)
{
    const std::wstring name = hwnd ? ZQ_PropText(hwnd, L"ZQ_CursorStyle") : std::wstring();
    return ZQ_CursorOfName(name) ? name : std::wstring(L"\u9ED8\u8BA4");
}

void ZQ_SetCursorStyle(HWND hwnd, const std::wstring &name)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropText(hwnd, L"ZQ_CursorStyle", name);
    SetWindowSubclass(hwnd, ZQ_CursorSubclass, 0, 0);
}

// ---------- Tab order: the place among the parent's children ----------
int ZQ_GetTabOrder(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return -1;
    int index = 0;
    for (HWND h = GetWindow(hwnd, GW_HWNDFIRST); h && h != hwnd; h = GetWindow(h, GW_HWNDNEXT))
        ++index;
    return index;
}

void ZQ_SetTabOrder(HWND hwnd, int order)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    HWND after = HWND_TOP;
    int index = 0;
    for (HWND h = GetWindow(hwnd, GW_HWNDFIRST); h && index < order; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == hwnd)
            continue;
        after = h;
        ++index;
    }
    SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---------- Text boxes ----------
// 0 left, 1 centre, 2 right: static and edit controls share the two alignment bits.
int ZQ_GetTextAlign(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    // An edit's other style bits share the static control's type mask.
    const LONG_PTR mask = ZQ_ClassIs(hwnd, L"EDIT") ? (ES_CENTER | ES_RIGHT) : SS_TYPEMASK;
    const LONG_PTR bits = GetWindowLongPtrW(hwnd, GWL_STYLE) & mask;
    return bits == SS_CENTER ? 1 : bits == SS_RIGHT ? 2 : 0;
}

// 0 as typed, 1 upper case, 2 lower case.
int ZQ_Edit_GetLetterCase(HWND hwnd)
{
    if (ZQ_HasStyleBits(hwnd, GWL_STYLE, ES_UPPERCASE))
        return 1;
    return ZQ_HasStyleBits(hwnd, GWL_STYLE, ES_LOWERCASE) ? 2 : 0;
}

void ZQ_Edit_SetLetterCase(HWND hwnd, int letterCase)
{
    if (!hwnd || !IsWindow(hwnd) || letterCase < 0 || letterCase > 2)
        return;
    const LONG_PTR style
        = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(ES_UPPERCASE | ES_LOWERCASE);
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      style | (letterCase == 1 ? ES_UPPERCASE : letterCase == 2 ? ES_LOWERCASE : 0));
}

// 0 is no limit (the largest the edit takes).
int ZQ_Edit_GetMaxLength(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    const unsigned long limit = static_cast<unsigned long>(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0));
    return limit >= 0x7FFFFFFEUL ? 0 : static_cast<int>(limit);
}

void ZQ_Edit_SetMaxLength(HWND hwnd, int length)
{
    if (hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, EM_SETLIMITTEXT, length > 0 ? static_cast<WPARAM>(length) : 0x7FFFFFFE, 0);
}

static void ZQ_Edit_Selection(HWND hwnd, DWORD *start, DWORD *end)
{
    *start = *end = 0;
    if (hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

int ZQ_Edit_GetSelectionStart(HWND hwnd)
{
    DWORD start, end;
    ZQ_Edit_Selection(hwnd, &start, &end);
    return static_cast<int>(start);
}

int ZQ_Edit_GetSelectionLength(HWND hwnd)
{
    DWORD start, end;
    ZQ_Edit_Selection(hwnd, &start, &end);
    return static_cast<int>(end - start);
}

// The selection moves to the start and keeps its length.
void ZQ_Edit_SetSelectionStart(HWND hwnd, int start)
{
    const int length = ZQ_Edit_GetSelectionLength(hwnd);
    if (hwnd && IsWindow(hwnd) && start >= 0)
        SendMessageW(hwnd, EM_SETSEL, start, start + length);
}

void ZQ_Edit_SetSelectionLength(HWND hwnd, int length)
{
    const int start = ZQ_Edit_GetSelectionStart(hwnd);
    if (hwnd && IsWindow(hwnd) && length >= 0)
        SendMessageW(hwnd, EM_SETSEL, start, start + length);
}

// The text replaces the selection (or goes in at the caret); undo can take it back.
void ZQ_Edit_ReplaceSelection(HWND hwnd, const std::wstring &text)
{
    if (hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool ZQ_Edit_GetCueBannerFocused(HWND hwnd)
{
    return hwnd && ZQ_PropInt(hwnd, L"ZQ_CueBannerFocused") != 0;
}

// 0 none, 1 horizontal, 2 vertical, 3 both.
int ZQ_Edit_GetScrollBars(HWND hwnd)
{
    return (ZQ_HasStyleBits(hwnd, GWL_STYLE, WS_HSCROLL) ? 1 : 0)
        | (ZQ_HasStyleBits(hwnd, GWL_STYLE, WS_VSCROLL) ? 2 : 0);
}

void ZQ_Edit_SetScrollBars(HWND hwnd, int bars)
{
    if (!hwnd || !IsWindow(hwnd) || bars < 0 || bars > 3)
        return;
    ShowScrollBar(hwnd, SB_HORZ, (bars & 1) ? TRUE : FALSE);
    ShowScrollBar(hwnd, SB_VERT, (bars & 2) ? TRUE : FALSE);
    ZQ_SetStyleBits(hwnd, GWL_STYLE, WS_HSCROLL, (bars & 1) != 0);
    ZQ_SetStyleBits(hwnd, GWL_STYLE, WS_VSCROLL, (bars & 2) != 0);
}

// A multi-line edit wraps when it does not scroll sideways; the edit takes that only at its
// creation, so the box is made again.
bool ZQ_Edit_GetWordWrap(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && !ZQ_HasStyleBits(hwnd, GWL_STYLE, ES_AUTOHSCROLL);
}

void ZQ_Edit_SetWordWrap(HWND &hwnd, bool wrap)
{
    ZQ_RecreateWithStyle(hwnd, ES_AUTOHSCROLL | WS_HSCROLL, wrap ? 0 : (ES_AUTOHSCROLL | WS_HSCROLL));
}

// Tab inserts a tab character instead of moving the focus.
static LRESULT CALLBACK ZQ_AcceptTabSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    const bool accept = ZQ_PropInt(hwnd, L"ZQ_AcceptTab") != 0;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
        const MSG *msg = reinterpret_cast<const MSG *>(lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
            code = accept ? (code | DLGC_WANTTAB | DLGC_WANTMESSAGE)
                          : (code & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE));
        else if (accept)
            code |= DLGC_WANTTAB;
        else
            code &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        return code;
    }
    case WM_CHAR:
        if (wParam == L'\t' && !accept)
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, ZQ_AcceptTabSubclass, 0);
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool ZQ_Edit_GetAcceptTab(HWND hwnd)
{
    return hwnd && ZQ_PropInt(hwnd, L"ZQ_AcceptTab") != 0;
}

void ZQ_Edit_SetAcceptTab(HWND hwnd, bool accept)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_AcceptTab", accept ? 1 : 0);
    SetWindowSubclass(hwnd, ZQ_AcceptTabSubclass, 0, 0);
}

bool ZQ_GetAutoSize(HWND hwnd)
{
    return hwnd && ZQ_PropInt(hwnd, L"ZQ_AutoSize") != 0;
}

// ---------- Labels: the properties their painting reads ----------
int ZQ_Label_GetIntProp(HWND hwnd, const wchar_t *name, int fallback)
{
    return hwnd && GetPropW(hwnd, name) ? static_cast<int>(ZQ_PropInt(hwnd, name)) : fallback;
}

void ZQ_Label_SetIntProp(HWND hwnd, const wchar_t *name, int value)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    if (value)
        ZQ_SetPropInt(hwnd, name, value);
    else
        RemovePropW(hwnd, name);
    InvalidateRect(hwnd, NULL, TRUE);
}

// "ZQ_BgColor2" pairs with "ZQ_HasBgColor2", "ZQ_BorderColor" with "ZQ_HasBorderColor".
static std::wstring ZQ_HasPropName(const wchar_t *name)
{
    return L"ZQ_Has" + std::wstring(name).substr(3);
}

int ZQ_Label_GetColorProp(HWND hwnd, const wchar_t *name, int fallback)
{
    if (!hwnd || !GetPropW(hwnd, ZQ_HasPropName(name).c_str()))
        return fallback;
    return static_cast<int>(ZQ_PropInt(hwnd, name));
}

void ZQ_Label_SetColorProp(HWND hwnd, const wchar_t *name, int colour)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, name, static_cast<COLORREF>(colour));
    ZQ_SetPropInt(hwnd, ZQ_HasPropName(name).c_str(), 1);
    InvalidateRect(hwnd, NULL, TRUE);
}

void ZQ_Label_SetColorProp(HWND hwnd, const wchar_t *name, const std::wstring &colour)
{
    ZQ_Label_SetColorProp(hwnd, name, static_cast<int>(ZQ_ParseColorStr(colour)));
}

bool ZQ_Label_HasBorder(HWND hwnd)
{
    return ZQ_Label_GetIntProp(hwnd, L"ZQ_BorderStyle", 0) > 0;
}

// Switching the border on keeps a style already chosen, else draws a solid line.
void ZQ_Label_SetBorder(HWND hwnd, bool on)
{
    if (on != ZQ_Label_HasBorder(hwnd))
        ZQ_Label_SetIntProp(hwnd, L"ZQ_BorderStyle", on ? 1 : 0);
}

// ---------- Picture boxes ("ZQ_PictureBoxBorderW" holds the width + 1) ----------
int ZQ_PictureBox_GetBorderWidth(HWND hwnd)
{
    const intptr_t stored = hwnd ? ZQ_PropInt(hwnd, L"ZQ_PictureBoxBorderW") : 0;
    return stored == 0 ? 1 : static_cast<int>(stored) - 1;
}

void ZQ_PictureBox_SetBorderWidth(HWND hwnd, int width)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_PictureBoxBorderW", (width > 0 ? width : 0) + 1);
    InvalidateRect(hwnd, NULL, TRUE);
}

int ZQ_PictureBox_GetBorderColor(HWND hwnd)
{
    return hwnd && GetPropW(hwnd, L"ZQ_PictureBoxHasBorderColor")
        ? static_cast<int>(ZQ_PropInt(hwnd, L"ZQ_PictureBoxBorderColor"))
        : static_cast<int>(RGB(128, 128, 128));
}

void ZQ_PictureBox_SetBorderColor(HWND hwnd, int colour)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_PictureBoxBorderColor", static_cast<COLORREF>(colour));
    ZQ_SetPropInt(hwnd, L"ZQ_PictureBoxHasBorderColor", 1);
    InvalidateRect(hwnd, NULL, TRUE);
}

void ZQ_PictureBox_SetBorderColor(HWND hwnd, const std::wstring &colour)
{
    ZQ_PictureBox_SetBorderColor(hwnd, static_cast<int>(ZQ_ParseColorStr(colour)));
}

// ---------- Combo boxes and list boxes ----------
bool ZQ_Combo_IsEditable(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) && (GetWindowLongPtrW(hwnd, GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
}

#ifndef CB_SETMINVISIBLE
#define CB_SETMINVISIBLE 0x1701
#define CB_GETMINVISIBLE 0x1702
#endif

// The control answers with common controls 6; the kept count stands in for older ones.
int ZQ_Combo_GetMaxVisible(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    const int count = static_cast<int>(SendMessageW(hwnd, CB_GETMINVISIBLE, 0, 0));
    return count > 0 ? count : static_cast<int>(ZQ_PropInt(hwnd, L"ZQ_MaxVisible"));
}

// 0 or less is the system's 30.
void ZQ_Combo_SetMaxVisible(HWND hwnd, int count)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_MaxVisible", count > 0 ? count : 30);
    SendMessageW(hwnd, CB_SETMINVISIBLE, count > 0 ? count : 30, 0);
}

// The selected item's text; an editable box without a selected item gives what is typed.
std::wstring ZQ_Combo_GetSelectedText(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return std::wstring();
    const int index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    if (index < 0) {
        const int length = GetWindowTextLengthW(hwnd);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(hwnd, &text[0], length + 1);
        text.resize(static_cast<size_t>(length));
        return text;
    }
    const int length = static_cast<int>(SendMessageW(hwnd, CB_GETLBTEXTLEN, index, 0));
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(wcslen(text.c_str()));
    return text;
}

// Selects the item of that text; an editable box without one takes the text as typed.
void ZQ_Combo_SetSelectedText(HWND hwnd, const std::wstring &text)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LRESULT index = SendMessageW(hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (index != CB_ERR)
        SendMessageW(hwnd, CB_SETCURSEL, index, 0);
    else if (ZQ_Combo_IsEditable(hwnd)) {
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(hwnd, text.c_str());
    }
}

// 0 single, 1 multiple, 2 extended (Ctrl and Shift).
int ZQ_ListBox_GetSelectionMode(HWND hwnd)
{
    if (ZQ_HasStyleBits(hwnd, GWL_STYLE, LBS_EXTENDEDSEL))
        return 2;
    return ZQ_HasStyleBits(hwnd, GWL_STYLE, LBS_MULTIPLESEL) ? 1 : 0;
}

LONG_PTR ZQ_ListBox_SelectionStyle(int mode)
{
    return mode == 1 ? LBS_MULTIPLESEL : mode == 2 ? LBS_EXTENDEDSEL : 0;
}

// ---------- List views ----------
bool ZQ_ListView_HasExStyle(HWND hwnd, DWORD bits)
{
    return hwnd && IsWindow(hwnd)
        && (static_cast<DWORD>(SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)) & bits) == bits;
}

void ZQ_ListView_SetExStyle(HWND hwnd, DWORD bits, bool on)
{
    if (hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, bits, on ? bits : 0);
}

// 0 large icons, 1 report, 2 small icons, 3 list: the control's own view numbers.
int ZQ_ListView_GetViewNumber(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) ? static_cast<int>(GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_TYPEMASK) : 0;
}

void ZQ_ListView_SetViewNumber(HWND hwnd, int view)
{
    if (!hwnd || !IsWindow(hwnd) || view < 0 || view > 3)
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_TYPEMASK);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | view);
    SendMessageW(hwnd, LVM_SETVIEW, view, 0);
    ZQ_FrameChanged(hwnd);
}

// ---------- Tree views ----------
// The style is set after creation, as the control wants it; switching it off drops the boxes.
void ZQ_TreeView_SetCheckBoxes(HWND hwnd, bool on)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetStyleBits(hwnd, GWL_STYLE, TVS_CHECKBOXES, on);
    if (!on) {
        HIMAGELIST states = reinterpret_cast<HIMAGELIST>(SendMessageW(hwnd, TVM_SETIMAGELIST, TVSIL_STATE, 0));
        if (states)
            ImageList_Destroy(states);
    }
}

// ---------- Sliders ----------
// 0 no ticks, 1 below (right of a vertical one), 2 above (left), 3 both sides.
int ZQ_Slider_GetTickStyle(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd) || ZQ_HasStyleBits(hwnd, GWL_STYLE, TBS_NOTICKS))
        return 0;
    if (ZQ_HasStyleBits(hwnd, GWL_STYLE, TBS_BOTH))
        return 3;
    return ZQ_HasStyleBits(hwnd, GWL_STYLE, TBS_TOP) ? 2 : 1;
}

void ZQ_Slider_SetTickStyle(HWND hwnd, int tickStyle)
{
    if (!hwnd || !IsWindow(hwnd) || tickStyle < 0 || tickStyle > 3)
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE)
        & ~static_cast<LONG_PTR>(TBS_NOTICKS | TBS_TOP | TBS_BOTH | TBS_AUTOTICKS);
    const LONG_PTR bits = tickStyle == 0 ? TBS_NOTICKS
        : tickStyle == 2                 ? (TBS_TOP | TBS_AUTOTICKS)
        : tickStyle == 3                 ? (TBS_BOTH | TBS_AUTOTICKS)
                                         : TBS_AUTOTICKS;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | bits);
    ZQ_FrameChanged(hwnd);
}

// The control tells no frequency back: the setter keeps it.
int ZQ_Slider_GetTickFrequency(HWND hwnd)
{
    const intptr_t stored = hwnd ? ZQ_PropInt(hwnd, L"ZQ_TickFrequency") : 0;
    return stored > 0 ? static_cast<int>(stored) : 1;
}

void ZQ_Slider_SetTickFrequency(HWND hwnd, int frequency)
{
    if (!hwnd || !IsWindow(hwnd) || frequency <= 0)
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_TickFrequency", frequency);
    SendMessageW(hwnd, TBM_SETTICFREQ, frequency, 0);
}

// The value tip while dragging: the control makes its tip window only at creation, so a
// switched-on slider gets one here.
void ZQ_Slider_SetValueTips(HWND hwnd, bool on)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetStyleBits(hwnd, GWL_STYLE, TBS_TOOLTIPS, on);
    if (!on || SendMessageW(hwnd, TBM_GETTOOLTIPS, 0, 0))
        return;
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, NULL,
                               GetModuleHandleW(NULL), NULL);
    if (!tip)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    tool.lpszText = const_cast<wchar_t *>(L"");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(hwnd, TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip), 0);
}

// ---------- Progress bars ----------
// The percentage drawn over the bar.
static LRESULT CALLBACK ZQ_ProgressTextSubclass(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ZQ_ProgressTextSubclass, 0);
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT && ZQ_PropInt(hwnd, L"ZQ_PbShowText")) {
        const int low = static_cast<int>(SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0));
        const int high = static_cast<int>(SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0));
        const int position = static_cast<int>(SendMessageW(hwnd, PBM_GETPOS, 0, 0));
        const int percent = high > low ? (position - low) * 100 / (high - low) : 0;
        const std::wstring text = std::to_wstring(percent) + L"%";
        HDC dc = GetDC(hwnd);
        if (dc) {
            RECT client;
            GetClientRect(hwnd, &client);
            SetBkMode(dc, TRANSPARENT);
            HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            DrawTextW(dc, text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
        }
    }
    return result;
}

bool ZQ_ProgressBar_GetShowText(HWND hwnd)
{
    return hwnd && ZQ_PropInt(hwnd, L"ZQ_PbShowText") != 0;
}

void ZQ_ProgressBar_SetShowText(HWND hwnd, bool show)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetPropInt(hwnd, L"ZQ_PbShowText", show ? 1 : 0);
    if (show)
        SetWindowSubclass(hwnd, ZQ_ProgressTextSubclass, 0, 0);
    InvalidateRect(hwnd, NULL, TRUE);
}

// The bar's colour in each state (1 normal, 2 error, 3 paused), applied when the bar is in it.
static const wchar_t *ZQ_StateColorName(int state)
{
    static const wchar_t *const names[3] = {L"ZQ_PbColorNormal", L"ZQ_PbColorError",
                                            L"ZQ_PbColorPaused"};
    return state >= 1 && state <= 3 ? names[state - 1] : NULL;
}

int ZQ_ProgressBar_GetStateColor(HWND hwnd, int state)
{
    static const COLORREF defaults[3] = {RGB(6, 176, 37), RGB(218, 38, 38), RGB(218, 203, 38)};
    const wchar_t *name = ZQ_StateColorName(state);
    if (!name)
        return -1;
    // Stored as the colour + 1, so that black is kept too.
    const intptr_t stored = hwnd ? ZQ_PropInt(hwnd, name) : 0;
    return static_cast<int>(stored ? static_cast<COLORREF>(stored - 1) : defaults[state - 1]);
}

void ZQ_ProgressBar_ApplyStateColor(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const int state = static_cast<int>(SendMessageW(hwnd, PBM_GETSTATE, 0, 0));
    const wchar_t *name = ZQ_StateColorName(state);
    if (name && GetPropW(hwnd, name))
        SendMessageW(hwnd, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(ZQ_ProgressBar_GetStateColor(hwnd, state)));
}

void ZQ_ProgressBar_SetStateColor(HWND hwnd, int state, int colour)
{
    const wchar_t *name = ZQ_StateColorName(state);
    if (!hwnd || !IsWindow(hwnd) || !name)
        return;
    ZQ_SetPropInt(hwnd, name, static_cast<intptr_t>(static_cast<COLORREF>(colour) & 0xFFFFFF) + 1);
    ZQ_ProgressBar_ApplyStateColor(hwnd);
}

void ZQ_ProgressBar_SetStateColor(HWND hwnd, int state, const std::wstring &colour)
{
    ZQ_ProgressBar_SetStateColor(hwnd, state, static_cast<int>(ZQ_ParseColorStr(colour)));
}

void ZQ_ProgressBar_SetMarquee(HWND hwnd, bool on)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    ZQ_SetStyleBits(hwnd, GWL_STYLE, PBS_MARQUEE, on);
    SendMessageW(hwnd, PBM_SETMARQUEE, on ? TRUE : FALSE, 30);
}

// 0 segmented, 1 smooth, 2 marquee.
int ZQ_ProgressBar_GetStyle(HWND hwnd)
{
    if (ZQ_HasStyleBits(hwnd, GWL_STYLE, PBS_MARQUEE))
        return 2;
    return ZQ_HasStyleBits(hwnd, GWL_STYLE, PBS_SMOOTH) ? 1 : 0;
}

void ZQ_ProgressBar_SetStyle(HWND hwnd, int style)
{
    if (!hwnd || !IsWindow(hwnd) || style < 0 || style > 2)
        return;
    ZQ_SetStyleBits(hwnd, GWL_STYLE, PBS_SMOOTH, style == 1);
    ZQ_ProgressBar_SetMarquee(hwnd, style == 2);
}

// The colour the bar was given (the colour + 1 kept), else what the control reports.
int ZQ_ProgressBar_GetBarColor(HWND hwnd)
{
    const intptr_t stored = hwnd ? ZQ_PropInt(hwnd, L"ZQ_PbBarColor") : 0;
    if (stored)
        return static_cast<int>(stored - 1);
    return hwnd && IsWindow(hwnd) ? static_cast<int>(SendMessageW(hwnd, PBM_GETBARCOLOR, 0, 0)) : -1;
}
