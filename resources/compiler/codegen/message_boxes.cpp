// ============================================================
// Message boxes and input boxes
// ============================================================
// Every box is owned by the main window, or by no window while there is none.
static HWND ZQ_MessageBoxOwner()
{
    return (g_hWndMain && IsWindow(g_hWndMain)) ? g_hWndMain : NULL;
}

int ZQ_ShowMessageBox(const std::wstring &message, const std::wstring &title, UINT style)
{
    return MessageBoxW(ZQ_MessageBoxOwner(), message.c_str(), title.c_str(), style);
}

// ---------- The text a message box shows for a value ----------
// Texts, numbers, logical values and ZQ_Any as ZQ_Str writes them; the kinds below in their own
// way; a value of any other type (a user class, say) as "(user type)".
template <typename T, typename = void> struct ZQ_HasMessageStr : std::false_type {};
template <typename T>
struct ZQ_HasMessageStr<T, decltype(void(ZQ_Str(std::declval<const T &>())))>
    : std::integral_constant<bool, !std::is_pointer<typename std::decay<T>::type>::value> {};

template <typename T> static std::wstring ZQ_MessageText(const T &v)
{
    if constexpr (ZQ_HasMessageStr<T>::value)
        return ZQ_Str(v);
    else
        return L"(user type)";
}
std::wstring ZQ_MessageText(const wchar_t *v)
{
    return ZQ_Str(v);
}
// "[" + the elements joined by ", ", texts in double quotes + "]".
std::wstring ZQ_MessageText(const std::vector<ZQ_Any> &v)
{
    std::wstring text = L"[";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0)
            text += L", ";
        if (v[i].type == ZQ_Any::TypeString)
            text += L"\"" + v[i].strVal + L"\"";
        else
            text += v[i].toStr();
    }
    return text + L"]";
}
// The handle's value as a 32-bit number.
std::wstring ZQ_MessageText(HWND v)
{
    return ZQ_Str(static_cast<int>(reinterpret_cast<intptr_t>(v)));
}
// UTF-8; text that is not valid UTF-8 shows as an empty message.
std::wstring ZQ_MessageText(const std::string &v)
{
    if (v.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, v.data(),
                                           static_cast<int>(v.size()), NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, v.data(), static_cast<int>(v.size()),
                        &text[0], length);
    return text;
}
std::wstring ZQ_MessageText(const char *v)
{
    return v ? ZQ_MessageText(std::string(v)) : std::wstring();
}
// "[" + two upper-case hexadecimal digits per byte, separated by blanks + "]".
std::wstring ZQ_MessageText(const ZQ_ByteArray &v)
{
    std::wstring text = L"[";
    wchar_t hex[4];
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0)
            text += L' ';
        swprintf(hex, 4, L"%02X", static_cast<unsigned int>(v[i]));
        text += hex;
    }
    return text + L"]";
}

// ---------- Message boxes ----------
// OK button only. The kinds below have a function of their own, which other units of a split
// program call; every other type goes through the template.
template <typename T>
void ZQ_MessageBox(const T &message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(const std::wstring &message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(int message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(long long message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(unsigned long long message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(unsigned long message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(unsigned int message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(double message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(const std::string &message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(const ZQ_Any &message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(bool message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}
void ZQ_MessageBox(HWND message, const std::wstring &title = L"\u63D0\u793A")
{
    ZQ_ShowMessageBox(ZQ_MessageText(message), title, MB_OK);
}

// 1 for Yes, OK or Retry; 0 for No; -1 for every other answer (Cancel, Abort, Ignore, closed).
static int ZQ_MsgBox(const std::wstring &message, const std::wstring &title = L"\u63D0\u793A",
                     int buttons = MB_OK, int icon = 0)
{
    const int answer = ZQ_ShowMessageBox(message, title, static_cast<UINT>(buttons | icon));
    if (answer == IDYES || answer == IDOK || answer == IDRETRY)
        return 1;
    if (answer == IDNO)
        return 0;
    return -1;
}
static int ZQ_MsgBox(const ZQ_Any &message, const std::wstring &title = L"\u63D0\u793A",
                     int buttons = MB_OK, int icon = 0)
{
    return ZQ_MsgBox(message.toStr(), title, buttons, icon);
}
static int ZQ_MsgBox(const wchar_t *message, const std::wstring &title = L"\u63D0\u793A",
                     int buttons = MB_OK, int icon = 0)
{
    return ZQ_MsgBox(ZQ_MessageText(message), title, buttons, icon);
}

void ZQ_InfoBox(const std::wstring &message, const std::wstring &title = L"\u4FE1\u606F")
{
    ZQ_ShowMessageBox(message, title, MB_OK | MB_ICONINFORMATION);
}

static void ZQ_WarnBox(const std::wstring &message, const std::wstring &title = L"\u8B66\u544A")
{
    ZQ_ShowMessageBox(message, title, MB_OK | MB_ICONWARNING);
}

static void ZQ_ErrorBox(const std::wstring &message, const std::wstring &title = L"\u9519\u8BEF")
{
    ZQ_ShowMessageBox(message, title, MB_OK | MB_ICONERROR);
}

// 1 for Yes, 0 otherwise.
static int ZQ_AskBox(const std::wstring &message, const std::wstring &title = L"\u8BE2\u95EE")
{
    return ZQ_ShowMessageBox(message, title, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

// 1 for OK, 0 otherwise.
static int ZQ_ConfirmBox(const std::wstring &message, const std::wstring &title = L"\u786E\u8BA4")
{
    return ZQ_ShowMessageBox(message, title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? 1 : 0;
}

// ---------- Input boxes ----------
// One input box is open at a time; the last text and code stay readable until the next one.
struct ZQ_InputBoxResult {
    std::wstring text;
    int code; // 1 confirmed, 0 cancelled
};

static std::wstring g_inputBoxResult;
static std::wstring g_inputBoxDefault;
static std::wstring g_inputBoxPrompt;
static HWND g_hInputEdit = NULL;
static HWND g_hInputDlg = NULL;
static int g_inputBoxReturnCode = 0;
// Set by the box's window procedure when it is answered; ends the box's own message loop.
static bool g_inputBoxAnswered = false;

static const int ZQ_INPUTBOX_EDIT_ID = 1001;
static const int ZQ_INPUTBOX_MAX_TEXT = 1023;

static void ZQ_InputBoxAnswer(HWND hwnd, bool confirmed)
{
    g_inputBoxResult.clear();
    if (confirmed && g_hInputEdit) {
        wchar_t text[ZQ_INPUTBOX_MAX_TEXT + 1] = {0};
        GetWindowTextW(g_hInputEdit, text, ZQ_INPUTBOX_MAX_TEXT + 1);
        g_inputBoxResult = text;
    }
    g_inputBoxReturnCode = confirmed ? 1 : 0;
    g_inputBoxAnswered = true;
    // Wakes the box's loop should it be waiting for a message.
    PostMessageW(hwnd, WM_NULL, 0, 0);
}

static LRESULT CALLBACK InputBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            ZQ_InputBoxAnswer(hwnd, true);
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            ZQ_InputBoxAnswer(hwnd, false);
            return 0;
        }
        break;
    case WM_CLOSE:
        ZQ_InputBoxAnswer(hwnd, false);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The box answers with the entered text and 1 when confirmed (Enter or 确定), an empty text and
// 0 when cancelled (Escape, 取消, the close button) or when it could not be created. It runs its
// own message loop; a quit message that arrives meanwhile cancels the box and is posted again,
// so that the program's main loop still ends with its code.
static ZQ_InputBoxResult ZQ_InputBoxEx(const std::wstring &prompt,
                                       const std::wstring &title = L"\u8F93\u5165",
                                       const std::wstring &defaultText = L"")
{
    ZQ_InputBoxResult result;
    result.code = 0;
    // A box asked for while one is open (from a timer of the program, say) is not shown: the
    // state of the open one is global.
    if (g_hInputDlg)
        return result;

    HINSTANCE instance = GetModuleHandleW(NULL);
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = InputBoxWndProc;
        wc.hInstance = instance;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
        wc.lpszClassName = L"ZQInputBox";
        registered = RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    g_inputBoxPrompt = prompt;
    g_inputBoxDefault = defaultText;
    g_inputBoxResult.clear();
    g_inputBoxReturnCode = 0;
    g_inputBoxAnswered = false;

    const HWND owner = ZQ_MessageBoxOwner();
    const int boxWidth = 350;
    const int boxHeight = 140;
    HWND dlg = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, L"ZQInputBox", title.c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, boxWidth, boxHeight,
                               owner, NULL, instance, NULL);
    if (!dlg)
        return result;
    g_hInputDlg = dlg;

    HWND label = CreateWindowExW(0, L"STATIC", g_inputBoxPrompt.c_str(), WS_CHILD | WS_VISIBLE
                                 | SS_LEFT, 10, 10, 320, 20, dlg, NULL, instance, NULL);
    g_hInputEdit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", g_inputBoxDefault.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 35,
                                   320, 22, dlg,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ZQ_INPUTBOX_EDIT_ID)),
                                   instance, NULL);
    HWND ok = CreateWindowExW(0, L"BUTTON", L"\u786E\u5B9A", WS_CHILD | WS_VISIBLE | WS_TABSTOP
                              | BS_DEFPUSHBUTTON, 170, 70, 75, 25, dlg,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, NULL);
    HWND cancel = CreateWindowExW(0, L"BUTTON", L"\u53D6\u6D88", WS_CHILD | WS_VISIBLE
                                  | WS_TABSTOP | BS_PUSHBUTTON, 255, 70, 75, 25, dlg,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)),
                                  instance, NULL);

    HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei");
    for (HWND child : {label, g_hInputEdit, ok, cancel}) {
        if (child && font)
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }

    // Centred over the main window, or over the desktop while there is none.
    RECT over = {};
    GetWindowRect(owner ? owner : GetDesktopWindow(), &over);
    const int left = over.left + ((over.right - over.left) - boxWidth) / 2;
    const int top = over.top + ((over.bottom - over.top) - boxHeight) / 2;
    SetWindowPos(dlg, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    SetFocus(g_hInputEdit);
    SendMessageW(g_hInputEdit, EM_SETSEL, 0, -1);
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    if (owner)
        EnableWindow(owner, FALSE);
    // Shown after the focus was set: give the edit field the focus again now that it can take it.
    SetFocus(g_hInputEdit);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (!g_inputBoxAnswered) {
        const BOOL got = GetMessageW(&msg, NULL, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1)
            break;
        const bool inBox = msg.hwnd == dlg || IsChild(dlg, msg.hwnd);
        if (inBox && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            continue;
        }
        if (inBox && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            continue;
        }
        if (!IsDialogMessageW(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (!g_inputBoxAnswered) {
        g_inputBoxResult.clear();
        g_inputBoxReturnCode = 0;
    }

    if (owner) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    DestroyWindow(dlg);
    if (font)
        DeleteObject(font);
    g_hInputEdit = NULL;
    g_hInputDlg = NULL;
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));

    result.text = g_inputBoxResult;
    result.code = g_inputBoxReturnCode;
    return result;
}

static std::wstring ZQ_InputBox(const std::wstring &prompt,
                                const std::wstring &title = L"\u8F93\u5165",
                                const std::wstring &defaultText = L"")
{
    return ZQ_InputBoxEx(prompt, title, defaultText).text;
}

static int ZQ_InputBoxCode(const std::wstring &prompt, const std::wstring &title = L"\u8F93\u5165",
                           const std::wstring &defaultText = L"")
{
    return ZQ_InputBoxEx(prompt, title, defaultText).code;
}

static int ZQ_GetInputBoxCode()
{
    return g_inputBoxReturnCode;
}

static std::wstring ZQ_GetInputBoxText()
{
    return g_inputBoxResult;
}
