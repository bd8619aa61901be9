// Owner-drawn labels, the group box and edit subclasses (section 17) with the labels' underlay
// (section 33). Started with "show" the driver puts up two windows whose labels the test reads
// with the inspector: a label on a plain window and one over a background image, each first
// given a long text and then a short one, and a label with a partial border; it prints "ready"
// and runs until one of them is closed. Without an argument it runs its checks.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

struct ZQT_Notice
{
    int code;
    LPARAM detail;
};
static std::vector<ZQT_Notice> g_zqtNotices;

static LRESULT CALLBACK ZQT_HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        g_zqtNotices.push_back({HIWORD(wParam), lParam});
        return 0;
    case WM_ERASEBKGND:
        if (GetPropW(hwnd, L"ZQT_HasImage")) {
            ZQ_DrawWindowBackground(hwnd, (HDC)wParam);
            return 1;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static HWND ZQT_Host(const wchar_t *title, int x, COLORREF colour)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ZQT_HostProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hbrBackground = CreateSolidBrush(colour);
        wc.lpszClassName = L"ZQT_LabelHost";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"ZQT_LabelHost", title, WS_POPUP | WS_VISIBLE, x, 0, 400, 200, NULL,
                           NULL, GetModuleHandleW(NULL), NULL);
}

static HWND ZQT_Label(HWND parent, const wchar_t *text, int x, int y, int w, int h)
{
    return CreateWindowExW(0, L"ZQ_OwnerDrawLabel", text, WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           (HMENU)(INT_PTR)77, GetModuleHandleW(NULL), NULL);
}

static void ZQT_SetProp(HWND hwnd, const wchar_t *name, intptr_t value)
{
    SetPropW(hwnd, name, (HANDLE)value);
}

static void ZQT_Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
}

// A 24-bit bitmap file of one colour and the window's size, for the background image (scaled,
// its edges would blend).
static std::wstring ZQT_SolidBitmap(COLORREF colour)
{
    wchar_t folder[MAX_PATH] = {0};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zqt_ownerdraw_bg.bmp";
    const int w = 400, h = 200, row = w * 3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + row * h;
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<unsigned char> pixels;
    for (int i = 0; i < w * h; ++i) {
        pixels.push_back(GetBValue(colour));
        pixels.push_back(GetGValue(colour));
        pixels.push_back(GetRValue(colour));
    }
    FILE *out = _wfopen(path.c_str(), L"wb");
    if (out) {
        fwrite(&file, sizeof(file), 1, out);
        fwrite(&info, sizeof(info), 1, out);
        fwrite(pixels.data(), 1, pixels.size(), out);
        fclose(out);
    }
    return path;
}

// A transparent label in red with a large font, first with a long text, then with a short one.
static void ZQT_LongThenShort(HWND host)
{
    HWND label = ZQT_Label(host, L"", 10, 10, 380, 50);
    ZQT_SetProp(label, L"ZQ_HasTextColor", 1);
    ZQT_SetProp(label, L"ZQ_TextColor", RGB(255, 0, 0));
    HFONT font = CreateFontW(-36, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, L"Arial");
    SendMessageW(label, WM_SETFONT, (WPARAM)font, FALSE);
    SetWindowTextW(label, L"WWWWWWWWWWWWWWWWWW");
    ZQT_Pump(300);
    SetWindowTextW(label, L"W");
}

static int ZQT_Show()
{
    ZQ_InitGdiPlus();
    ZQ_RegisterOwnerDrawLabelClass();
    HWND plain = ZQT_Host(L"zqt plain", 0, RGB(40, 120, 200));
    HWND pictured = ZQT_Host(L"zqt picture", 420, RGB(40, 120, 200));
    SetPropW(pictured, L"ZQT_HasImage", (HANDLE)1);
    ZQ_SetWindowBackground(pictured, ZQT_SolidBitmap(RGB(20, 160, 60)), L"\u62C9\u4F38");
    RedrawWindow(pictured, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ZQT_Pump(200);
    ZQT_LongThenShort(plain);
    ZQT_LongThenShort(pictured);

    // Border sides 5 (top and left), radius 0, width 3, on white.
    HWND bordered = ZQT_Label(plain, L"", 10, 100, 100, 50);
    ZQT_SetProp(bordered, L"ZQ_HasBgColor", 1);
    ZQT_SetProp(bordered, L"ZQ_BgColor", RGB(255, 255, 255));
    ZQT_SetProp(bordered, L"ZQ_BorderStyle", 1);
    ZQT_SetProp(bordered, L"ZQ_BorderSides", 5);
    ZQT_SetProp(bordered, L"ZQ_BorderWidth", 3);
    ZQT_SetProp(bordered, L"ZQ_HasBorderColor", 1);
    ZQT_SetProp(bordered, L"ZQ_BorderColor", RGB(0, 255, 0));
    RedrawWindow(bordered, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ZQT_Pump(300);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    ZQ_ShutdownGdiPlus();
    return 0;
}

static std::wstring ZQT_Codes()
{
    std::wstring codes;
    for (const ZQT_Notice &n : g_zqtNotices) {
        wchar_t code[16];
        swprintf(code, 16, L"%s0x%04X", codes.empty() ? L"" : L" ", n.code);
        codes += code;
    }
    g_zqtNotices.clear();
    return codes;
}

static std::wstring ZQT_WindowText(HWND hwnd)
{
    wchar_t text[128] = {0};
    GetWindowTextW(hwnd, text, 128);
    return text;
}

static HWND ZQT_SingleLineEdit(HWND parent, int mode)
{
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200,
                                60, parent, (HMENU)(INT_PTR)55, GetModuleHandleW(NULL), NULL);
    SetPropW(edit, L"ZQ_SLEVerticalAlign", (HANDLE)(intptr_t)(mode + 1));
    SetPropW(edit, L"ZQ_OldEditProc",
             (HANDLE)SetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc));
    return edit;
}

static bool ZQT_SetClipboard(const wchar_t *text, HWND owner)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    CloseClipboard();
    return set;
}

static std::wstring ZQT_Paste(HWND edit, const wchar_t *clip)
{
    SetWindowTextW(edit, L"");
    if (!ZQT_SetClipboard(clip, edit))
        return L"(no clipboard)";
    SendMessageW(edit, WM_PASTE, 0, 0);
    return ZQT_WindowText(edit);
}

static int ZQT_FormatTop(HWND edit)
{
    SingleLineEdit_ApplyFormatRect(edit);
    RECT r = {0, 0, 0, 0};
    SendMessageW(edit, EM_GETRECT, 0, (LPARAM)&r);
    return r.top;
}

static void ZQT_Cases()
{
    ZQ_RegisterOwnerDrawLabelClass();
    ZQ_RegisterOwnerDrawLabelClass();
    HWND host = ZQT_Host(L"zqt cases", 0, RGB(240, 240, 240));

    // The label keeps its text apart from the window text.
    HWND label = ZQT_Label(host, L"创建", 10, 10, 100, 20);
    ZQT_CHECK("creation title stored", g_labelTexts[label], L"创建");
    SetWindowTextW(label, L"新的文本");
    ZQT_CHECK("text read back", ZQT_WindowText(label), L"新的文本");
    wchar_t internal[32] = {0};
    InternalGetWindowText(label, internal, 32);
    ZQT_CHECK("the window text itself unchanged", std::wstring(internal), L"创建");
    wchar_t small[3] = {0};
    ZQT_CHECK("a small buffer gets what fits",
              (int)SendMessageW(label, WM_GETTEXT, 3, (LPARAM)small), 2);
    ZQT_CHECK("cut text", std::wstring(small), L"新的");
    ZQT_CHECK("text length", (int)SendMessageW(label, WM_GETTEXTLENGTH, 0, 0), 4);
    SendMessageW(label, WM_SETTEXT, 0, 0);
    ZQT_CHECK("a null text is empty", ZQT_WindowText(label), L"");
    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    SendMessageW(label, WM_SETFONT, (WPARAM)font, TRUE);
    ZQT_CHECK("font kept", (HFONT)SendMessageW(label, WM_GETFONT, 0, 0) == font, true);
    g_zqtNotices.clear();
    SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(label, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    SendMessageW(label, WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
    SendMessageW(label, WM_MOUSELEAVE, 0, 0);
    ZQT_CHECK("click, entered once, left", ZQT_Codes(), L"0x0201 0x0202 0x0203");
    g_zqtNotices.clear();
    SendMessageW(label, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    ZQT_CHECK("a double click is one, no second press", ZQT_Codes(), L"0x0204");
    ZQT_CHECK("the class takes double clicks",
              (GetClassLongPtrW(label, GCL_STYLE) & CS_DBLCLKS) != 0, true);
    DestroyWindow(label);
    ZQT_CHECK("text dropped with the label", g_labelTexts.count(label), (size_t)0);

    // Single-line boxes: one line, pasted lines joined by single blanks.
    HWND edit = ZQT_SingleLineEdit(host, 1);
    ZQT_CHECK("three pasted lines", ZQT_Paste(edit, L"one\r\ntwo\r\nthree"), L"one two three");
    ZQT_CHECK("empty lines and a leading break", ZQT_Paste(edit, L"\r\n\r\na\n\nb \r\nc"),
              L"a b c");
    SetWindowTextW(edit, L"x");
    SendMessageW(edit, EM_SETSEL, 1, 1);
    SendMessageW(edit, WM_CHAR, L'\r', 0);
    SendMessageW(edit, WM_CHAR, L'\n', 0);
    ZQT_CHECK("Enter inserts nothing", ZQT_WindowText(edit), L"x");
    g_zqtNotices.clear();
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    const LPARAM key = g_zqtNotices.empty() ? 0 : g_zqtNotices[0].detail;
    ZQT_CHECK("Enter notifies key down and enter", ZQT_Codes(), L"0x0214 0x0216");
    ZQT_CHECK("with the key", (int)key, VK_RETURN);
    BYTE keys[256] = {0};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SetWindowTextW(edit, L"hello");
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, WM_KEYDOWN, 'A', 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    DWORD from = 9, to = 9;
    SendMessageW(edit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    ZQT_CHECK("Ctrl+A selects all", std::to_wstring(from) + L"-" + std::to_wstring(to), L"0-5");
    ZQT_CHECK("and is swallowed", ZQT_Codes(), L"");

    // The line sits at the top, in the middle or at the bottom.
    HWND top = ZQT_SingleLineEdit(host, 0);
    HWND bottom = ZQT_SingleLineEdit(host, 2);
    const int t = ZQT_FormatTop(top);
    const int c = ZQT_FormatTop(edit);
    const int b = ZQT_FormatTop(bottom);
    ZQT_CHECK("top, centre, bottom", t < c && c < b, true);
    // The property 垂直对齐 moves the line at run time and reads the mode back.
    ZQ_Edit_SetVerticalAlign(top, 2);
    ZQT_CHECK("vertical alignment read back", ZQ_Edit_GetVerticalAlign(top), 2);
    RECT moved = {0, 0, 0, 0};
    SendMessageW(top, EM_GETRECT, 0, (LPARAM)&moved);
    ZQT_CHECK("the line moved to the bottom", moved.top, b);
    ZQ_Edit_SetVerticalAlign(top, 5);
    ZQT_CHECK("an unknown mode changes nothing", ZQ_Edit_GetVerticalAlign(top), 2);

    // A bound menu that is disabled shows nothing; the message is still taken.
    HWND multi = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 100,
                                 200, 60, host, NULL, GetModuleHandleW(NULL), NULL);
    SetPropW(multi, L"ZQ_OldEditProc",
             (HANDLE)SetWindowLongPtrW(multi, GWLP_WNDPROC,
                                       (LONG_PTR)ZQ_EditSubclass_ContextMenuBindOnly));
    const intptr_t menu = ZQ_ContextMenu_Create();
    ZQ_ContextMenu_AddItem(menu, L"全选", 5, nullptr, L"", 0);
    ZQ_ContextMenu_Bind((intptr_t)multi, menu);
    ZQ_ContextMenu_Disable(menu);
    ZQT_CHECK("bound menu answers the context menu",
              (int)SendMessageW(multi, WM_CONTEXTMENU, (WPARAM)multi, MAKELPARAM(20, 20)), 0);
    DestroyWindow(host);
}

int wmain(int argc, wchar_t **argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"show")
        return ZQT_Show();
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
