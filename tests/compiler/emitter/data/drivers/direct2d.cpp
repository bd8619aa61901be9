// The Direct2D push button and text box (section 54). Their text, keys and notifications do not
// depend on painting; what wine's Direct2D did is reported as values. Started with "show" the
// driver opens the window the test takes a screenshot of: coloured controls, the skin's caption
// strip and owner-drawn check controls, and the two Direct2D controls.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

#include "zq_driver_windows.h"

static std::vector<std::wstring> g_zqtCommands;
// Wine's button control treats the owner-drawn group box type (all four type bits) as a command
// link and sends no WM_DRAWITEM for it: the screenshot window draws it itself, hidden.
static HWND g_zqtGroupBox = NULL;

static LRESULT CALLBACK ZQT_HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        g_zqtCommands.push_back(std::to_wstring(LOWORD(wParam)) + L":"
                                + std::to_wstring(HIWORD(wParam)));
        return 0;
    case WM_CTLCOLORSTATIC: {
        HWND control = reinterpret_cast<HWND>(lParam);
        std::map<HWND, HBRUSH>::const_iterator brush = g_windowBgBrushes.find(control);
        if (brush == g_windowBgBrushes.end())
            break;
        SetBkColor(reinterpret_cast<HDC>(wParam), g_controlBgColors[control]);
        if (g_controlTextColors.count(control))
            SetTextColor(reinterpret_cast<HDC>(wParam), g_controlTextColors[control]);
        return reinterpret_cast<LRESULT>(brush->second);
    }
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (ZQ_ZqwinDrawOwnerDrawGroupBox(dis) || ZQ_ZqwinDrawOwnerDrawCheckOrRadio(dis))
            return TRUE;
        break;
    }
    case WM_PAINT:
        if (g_zqtGroupBox) {
            PAINTSTRUCT ps;
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_BUTTON;
            dis.hwndItem = g_zqtGroupBox;
            dis.hDC = BeginPaint(hwnd, &ps);
            GetWindowRect(g_zqtGroupBox, &dis.rcItem);
            MapWindowPoints(NULL, hwnd, reinterpret_cast<POINT *>(&dis.rcItem), 2);
            ZQ_ZqwinDrawOwnerDrawGroupBox(&dis);
            EndPaint(hwnd, &ps);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        if (g_zqwinSelfDrawActive) {
            // Stand-in for the main window procedure's skin painting: client colour, caption
            // strip in the title-bar colour with the three caption buttons, the hot one lighter.
            HDC dc = reinterpret_cast<HDC>(wParam);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, g_zqwinClientBgBrush);
            RECT caption = {0, 0, client.right, ZQ_ScaleY(hwnd, 40)};
            HBRUSH bar = CreateSolidBrush(g_zqwinTitleBarColor);
            FillRect(dc, &caption, bar);
            DeleteObject(bar);
            const int w = ZQ_ScaleX(hwnd, 46);
            for (int i = 1; i <= 3; ++i) {
                RECT button
                    = {client.right - (4 - i) * w, 0, client.right - (3 - i) * w, caption.bottom};
                HBRUSH fill = CreateSolidBrush(i == g_zqwinCaptionHot
                                                   ? (i == 3 ? RGB(232, 17, 35) : RGB(70, 70, 74))
                                                   : g_zqwinTitleBarColor);
                FillRect(dc, &button, fill);
                DeleteObject(fill);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, RGB(230, 230, 230));
                DrawTextW(dc,
                          i == 1       ? L"\u2013"
                              : i == 2 ? L"\u25a1"
                                       : L"\u00d7",
                          -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            RECT title = {12, 0, client.right - 3 * w, caption.bottom};
            DrawTextW(dc, g_zqwinWndTitle.c_str(), -1, &title,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            return 1;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static HWND ZQT_Host(const wchar_t *title, int w, int h)
{
    return ZQT_Window(L"ZQT_D2DHost", ZQT_HostProc, title, WS_POPUP | WS_VISIBLE, 20, 20, w, h,
                      NULL);
}

static HWND ZQT_D2D(const wchar_t *className, const wchar_t *text, int x, int y, int w, int h,
                    HWND parent, int id)
{
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), g_hInstance, NULL);
}

static std::wstring ZQT_EditText(HWND hwnd, int capacity)
{
    std::vector<wchar_t> buffer(static_cast<size_t>(capacity > 0 ? capacity : 1) + 4, L'#');
    const LRESULT copied = SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                        reinterpret_cast<LPARAM>(buffer.data()));
    return std::to_wstring(static_cast<long long>(copied)) + L":"
        + (capacity > 0 ? std::wstring(buffer.data()) : std::wstring());
}

static std::wstring ZQT_TakeCommands()
{
    std::wstring out;
    for (const std::wstring &c : g_zqtCommands)
        out += (out.empty() ? L"" : L" ") + c;
    g_zqtCommands.clear();
    return out.empty() ? L"none" : out;
}

static void ZQT_Type(HWND hwnd, const wchar_t *chars)
{
    for (const wchar_t *c = chars; *c; ++c)
        SendMessageW(hwnd, WM_CHAR, *c, 0);
}

static void ZQT_Cases()
{
    g_hInstance = GetModuleHandleW(NULL);
    ZQ_D2DStdControls_Register();
    WNDCLASSW first = {};
    GetClassInfoW(g_hInstance, L"ZQ_D2DEdit", &first);
    ZQ_D2DStdControls_Register();
    WNDCLASSW second = {};
    ZQT_CHECK("registered once, and again changes nothing",
              GetClassInfoW(g_hInstance, L"ZQ_D2DEdit", &second)
                  && first.lpfnWndProc == second.lpfnWndProc
                  && second.lpfnWndProc == ZQ_StdD2d_EditProc
                  && GetClassInfoW(g_hInstance, L"ZQ_D2DPushButton", &second)
                  && second.lpfnWndProc == ZQ_StdD2d_BtnProc,
              true);
    HWND host = ZQT_Host(L"zqt direct2d cases", 400, 200);
    HWND edit = ZQT_D2D(L"ZQ_D2DEdit", L"abcdef", 10, 10, 200, 26, host, 11);
    HWND button = ZQT_D2D(L"ZQ_D2DPushButton", L"OK", 10, 50, 100, 30, host, 12);

    // What wine's Direct2D did: painting needs a render target; nothing below needs one.
    ZQT_VALUE("Direct2D factory", g_zqStdD2dFactory != NULL);
    ZQT_VALUE("DirectWrite factory", g_zqStdDWriteFactory != NULL);
    HDC editDc = GetDC(edit);
    ID2D1DCRenderTarget *target = ZQ_StdD2d_GetOrCreateRt(edit, editDc);
    ZQT_VALUE("render target for the edit", target != NULL);
    if (target) {
        target->BeginDraw();
        target->Clear(D2D1::ColorF(1.0f, 0.0f, 0.0f, 1.0f));
        wchar_t hr[32];
        swprintf(hr, 32, L"0x%08lx", static_cast<unsigned long>(target->EndDraw()));
        ZQT_VALUE("EndDraw result", std::wstring(hr));
        HDC screen = GetDC(NULL);
        POINT p = {5, 5};
        ClientToScreen(edit, &p);
        ZQT_VALUE("screen pixel after a red clear", ZQT_Hex(GetPixel(screen, p.x, p.y)));
        ReleaseDC(NULL, screen);
    }
    ReleaseDC(edit, editDc);
    UpdateWindow(host);
    ZQT_Pump();

    ZQT_CHECK("text from the window name", ZQT_EditText(edit, 100), L"6:abcdef");
    ZQT_CHECK("a buffer of 4 takes abc", ZQT_EditText(edit, 4), L"3:abc");
    ZQT_CHECK("a buffer of 0 takes nothing", ZQT_EditText(edit, 0), L"0:");
    ZQT_CHECK("text length", static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)), 6);
    ZQT_TakeCommands();

    SetWindowTextW(edit, L"ab");
    ZQT_CHECK("set text notifies a change", ZQT_TakeCommands(),
              L"11:" + std::to_wstring(EN_CHANGE));
    SendMessageW(edit, ZQ_STD_D2D_WM_MAXLEN, 2, 0);
    ZQT_Type(edit, L"c");
    ZQT_CHECK("at the maximum length a character changes nothing", ZQT_EditText(edit, 10), L"2:ab");
    ZQT_CHECK("  ... and notifies nothing", ZQT_TakeCommands(), L"none");
    SendMessageW(edit, ZQ_STD_D2D_WM_MAXLEN, 0, 0);
    ZQT_Type(edit, L"\r");
    ZQT_CHECK("Enter: command 0x0100 to the parent", ZQT_TakeCommands(), L"11:256");
    ZQT_CHECK("Enter inserts nothing", ZQT_EditText(edit, 10), L"2:ab");
    ZQT_Type(edit, L"c");
    ZQT_CHECK("typed at the caret (the end)", ZQT_EditText(edit, 10), L"3:abc");
    SendMessageW(edit, WM_KEYDOWN, VK_HOME, 0);
    ZQT_Type(edit, L"x");
    ZQT_CHECK("Home, then typed", ZQT_EditText(edit, 10), L"4:xabc");
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_BACK, 0);
    ZQT_CHECK("Backspace deletes before the caret", ZQT_EditText(edit, 10), L"3:xbc");
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
    ZQT_CHECK("Delete deletes at the caret", ZQT_EditText(edit, 10), L"2:xc");
    ZQT_TakeCommands();
    SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
    ZQT_CHECK("Delete at the end notifies nothing", ZQT_TakeCommands(), L"none");
    ZQ_SetReadOnly(edit, true);
    ZQT_Type(edit, L"z");
    SendMessageW(edit, WM_KEYDOWN, VK_BACK, 0);
    ZQT_CHECK("read-only takes no typing", ZQT_EditText(edit, 10), L"2:xc");
    ZQ_SetReadOnly(edit, false);

    // Password display.
    SendMessageW(edit, ZQ_STD_D2D_WM_PASSMODE, 1, 0);
    SendMessageW(edit, ZQ_STD_D2D_WM_PASSCHAR, 0, 0);
    ZQT_CHECK("password character 0 shows asterisks", ZQ_StdD2d_EditDisplayText(edit), L"**");
    ZQT_CHECK("the text stays", ZQT_EditText(edit, 10), L"2:xc");
    ZQ_SetPasswordChar(edit, L"\u25cf");
    ZQT_CHECK("password character through the appearance runtime",
              ZQ_StdD2d_EditDisplayText(edit) + L" " + ZQ_GetPasswordChar(edit),
              L"\u25cf\u25cf \u25cf");
    ZQ_SetPasswordMode(edit, false);
    ZQT_CHECK("password off", ZQ_GetPasswordMode(edit), false);
    ZQ_SetPasswordMode(edit, true);
    ZQT_CHECK("password on with *", ZQ_GetPasswordMode(edit) && ZQ_GetPasswordChar(edit) == L"*",
              true);
    ZQT_CHECK("no state: password character 0",
              static_cast<int>(SendMessageW(button, ZQ_STD_D2D_WM_GETPASSCHAR, 0, 0)), 0);

    // The cue.
    HWND empty = ZQT_D2D(L"ZQ_D2DEdit", L"", 220, 10, 150, 26, host, 13);
    SendMessageW(empty, ZQ_STD_D2D_WM_CUE, 0, reinterpret_cast<LPARAM>(L"type here"));
    ZQT_CHECK("cue shown unfocused", ZQ_StdD2d_EditCueVisible(empty), true);
    SetFocus(empty);
    const bool focused = GetFocus() == empty;
    ZQT_CHECK("focused: no cue", ZQ_StdD2d_EditCueVisible(empty), !focused);
    SendMessageW(empty, ZQ_STD_D2D_WM_CUE, 1, reinterpret_cast<LPARAM>(L"type here"));
    ZQT_CHECK("focused with cueWhenFocused: the cue", ZQ_StdD2d_EditCueVisible(empty), true);
    ZQT_Type(empty, L"q");
    ZQT_CHECK("text hides the cue", ZQ_StdD2d_EditCueVisible(empty), false);

    // Colours go to the maps, never to a class brush.
    ZQ_SetBgColor(edit, L"#102030");
    ZQ_SetTextColor(button, L"#ffffff");
    ZQT_CHECK("edit colour recorded",
              ZQT_Hex(g_controlBgColors[edit]) + L" "
                  + std::to_wstring(g_windowBgBrushes.count(edit)),
              L"#102030 0");
    ZQT_CHECK("button text colour recorded", ZQT_Hex(g_controlTextColors[button]), L"#ffffff");

    // The push button.
    ZQT_TakeCommands();
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ZQT_CHECK("button up inside: clicked", ZQT_TakeCommands(), L"12:0");
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(150, 10));
    ZQT_CHECK("button up outside: nothing", ZQT_TakeCommands(), L"none");
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ZQT_CHECK("button up without a press: nothing", ZQT_TakeCommands(), L"none");
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
    ZQT_CHECK("space clicks", ZQT_TakeCommands(), L"12:0");

    // Text formats from the window's font: pixel height to DIPs once.
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"Arial");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    IDWriteTextFormat *format = NULL;
    if (SUCCEEDED(ZQ_StdD2d_CreateTfFromFont(button, 0, &format)) && format) {
        ZQT_CHECK("font of 16 pixels at 96 DPI: 16 DIPs, bold, italic",
                  std::to_wstring(static_cast<int>(format->GetFontSize())) + L" "
                      + std::to_wstring(static_cast<int>(format->GetFontWeight())) + L" "
                      + std::to_wstring(static_cast<int>(format->GetFontStyle())),
                  L"16 700 2");
        format->Release();
    }
    ZQ_SetFontSize(edit, 12);
    ZQT_CHECK("the font functions reach the edit", ZQ_GetFontSize(edit), 12);
    ZQT_CHECK("window DPI of no window", static_cast<int>(ZQ_StdD2d_WindowDpi(NULL)), 96);

    DestroyWindow(edit);
    ZQT_CHECK("destruction forgets the state",
              g_zqStdD2dEdits.count(edit) + g_zqStdD2dRt.count(edit), 0u);
    DestroyWindow(host);
    DeleteObject(font);
}

// The window of the screenshot.
static void ZQT_Show()
{
    g_hInstance = GetModuleHandleW(NULL);
    ZQ_D2DStdControls_Register();
    g_zqwinSelfDrawActive = true;
    g_zqwinClientBgBrush = CreateSolidBrush(g_zqwinClientBgColor);
    g_zqwinWndTitle = L"Zelqora \u7a97\u53e3 skin caption";
    HWND host = ZQT_Host(L"zqt direct2d show", 520, 300);
    g_hWndMain = host;
    RECT client;
    GetClientRect(host, &client);
    ZQ_ZqwinUpdateCaptionHot(host, client.right - 10, 10, false);

    HWND red = CreateWindowExW(0, L"STATIC", L" red label, white text", WS_CHILD | WS_VISIBLE, 16,
                               56, 220, 26, host, NULL, g_hInstance, NULL);
    ZQ_SetBgColor(red, L"#C02020");
    ZQ_SetTextColor(red, L"#FFFFFF");
    HWND green = CreateWindowExW(0, L"STATIC", L" green label", WS_CHILD | WS_VISIBLE, 16, 90, 220,
                                 26, host, NULL, g_hInstance, NULL);
    ZQ_SetBgColor(green, L"#20A040");
    HWND check = CreateWindowExW(0, L"BUTTON", L"owner-drawn check (indeterminate)",
                                 WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 16, 124, 240, 22, host,
                                 reinterpret_cast<HMENU>(31), g_hInstance, NULL);
    SetPropW(check, L"ZQ_ZqwinOdKind", reinterpret_cast<HANDLE>(2));
    ZQ_ZqwinOdWriteCheckState(check, 2);
    HWND radio = CreateWindowExW(0, L"BUTTON", L"owner-drawn radio (checked)",
                                 WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 16, 150, 240, 22, host,
                                 reinterpret_cast<HMENU>(32), g_hInstance, NULL);
    SetPropW(radio, L"ZQ_ZqwinOdKind", reinterpret_cast<HANDLE>(3));
    ZQ_ZqwinOdWriteCheckState(radio, 1);
    g_zqtGroupBox
        = CreateWindowExW(0, L"BUTTON", L"group box", WS_CHILD | BS_OWNERDRAW | BS_GROUPBOX, 16,
                          184, 240, 100, host, NULL, g_hInstance, NULL);
    HWND edit = ZQT_D2D(L"ZQ_D2DEdit", L"Direct2D edit text", 286, 60, 200, 28, host, 41);
    HWND button = ZQT_D2D(L"ZQ_D2DPushButton", L"Direct2D button", 286, 110, 200, 34, host, 42);
    ZQ_SetBgColor(button, L"#3070D0");
    ZQ_SetTextColor(button, L"#FFFFFF");
    // Pairs whose captions differ only in their Chinese characters: drawn as boxes, the two of
    // a pair look the same. Buttons through DirectWrite, labels through GDI.
    ZQT_D2D(L"ZQ_D2DPushButton", L"\u786e\u5b9a", 286, 160, 96, 30, host, 43); // 确定
    ZQT_D2D(L"ZQ_D2DPushButton", L"\u53d6\u6d88", 390, 160, 96, 30, host, 44); // 取消
    HFONT yahei = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, L"Microsoft YaHei");
    const wchar_t *const labels[] = {L"\u4f60\u597d", L"\u4e16\u754c"}; // 你好, 世界
    for (int i = 0; i < 2; ++i) {
        HWND label = CreateWindowExW(0, L"STATIC", labels[i], WS_CHILD | WS_VISIBLE, 286 + 104 * i,
                                     204, 96, 30, host,
                                     reinterpret_cast<HMENU>(static_cast<intptr_t>(45 + i)),
                                     g_hInstance, NULL);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(yahei), FALSE);
    }
    HDC editDc = GetDC(edit);
    ZQT_VALUE("show: render target", ZQ_StdD2d_GetOrCreateRt(edit, editDc) != NULL);
    ReleaseDC(edit, editDc);
    ZQT_VALUE("show: edit text", ZQT_EditText(edit, 100));
    ZQT_VALUE("show: button text", ZQ_GetWindowTitle(button));
    RedrawWindow(host, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ZQT_ShowUntilClosed();
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    if (argc > 1 && std::wstring(argv[1]) == L"show") {
        ZQT_Show();
        ZQT_End();
        return 0;
    }
    ZQT_Cases();
    ZQT_End();
    return 0;
}
