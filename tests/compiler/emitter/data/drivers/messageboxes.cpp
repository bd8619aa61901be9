// Message boxes and input boxes (section 11). A second thread answers each box: it waits for
// the box among the windows of this program's user-interface thread, notes what the box shows,
// and clicks, types or closes. Run with the argument "quit", the program quits from a timer
// while an input box is open and must end with the timer's exit code, 42.

#define ZQT_OWN_MAIN

#include <functional>
#include <thread>

// Defined by the driver support after this file.
static void ZQT_Begin();
static void ZQT_End();

// Id of the thread that opens the boxes. wmain sets it before the first answering thread starts
// and nothing changes it later, so the threads can read it without a lock.
static DWORD ZQT_uiThread = 0;

// What the answering thread saw of a box.
struct ZQT_Seen
{
    // Stays false, with the fields below at their defaults, when the wait runs out without a box.
    bool found = false;
    std::wstring title;
    std::wstring text; // the box's static texts, joined by "|"
    HWND owner = NULL;
    RECT rect = {0, 0, 0, 0};
    // Also stays true when there is no main window at all.
    bool mainEnabled = true; // the main window took input while the box was open
};

// Text beyond 4095 characters is cut off. For a window of another thread in this process the call
// sends WM_GETTEXT, so it returns only once that thread handles messages.
static std::wstring ZQT_WindowText(HWND window)
{
    wchar_t text[4096] = {0};
    GetWindowTextW(window, text, 4096);
    return text;
}

// Passed through the LPARAM of both enumerations: the first reads className and fills found, the
// second only adds to texts.
struct ZQT_Search
{
    const wchar_t *className;
    HWND found;
    std::wstring texts;
};

static BOOL CALLBACK ZQT_FindTopLevel(HWND window, LPARAM data)
{
    ZQT_Search *search = reinterpret_cast<ZQT_Search *>(data);
    wchar_t name[64] = {0};
    GetClassNameW(window, name, 64);
    // A hidden window is passed over, so a box still being set up is not taken until it is shown.
    // Returning FALSE ends the enumeration at the first match.
    if (lstrcmpW(name, search->className) == 0 && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK ZQT_CollectStatics(HWND window, LPARAM data)
{
    ZQT_Search *search = reinterpret_cast<ZQT_Search *>(data);
    wchar_t name[64] = {0};
    GetClassNameW(window, name, 64);
    const std::wstring text = ZQT_WindowText(window);
    // Statics without text, such as one that holds only an icon, add no separator: a box with an
    // icon and the message "q" gives "q", not "|q".
    if (lstrcmpiW(name, L"Static") == 0 && !text.empty())
        search->texts += (search->texts.empty() ? L"" : L"|") + text;
    return TRUE;
}

// Starts the thread that waits (at most 20 s) for a box of the class and then acts on it.
static std::thread ZQT_Answer(const wchar_t *className, ZQT_Seen &seen,
                              std::function<void(HWND)> act)
{
    // seen is held by reference and className as a bare pointer, so both must outlive the thread.
    // The caller must join it before reading seen, because the join is the only synchronisation
    // between the two threads.
    return std::thread([className, &seen, act] {
        // 400 rounds of 50 ms make up the 20 s. Each round starts with a fresh search.
        for (int i = 0; i < 400; ++i) {
            ZQT_Search search = {className, NULL, std::wstring()};
            EnumThreadWindows(ZQT_uiThread, ZQT_FindTopLevel, reinterpret_cast<LPARAM>(&search));
            if (!search.found) {
                Sleep(50);
                continue;
            }
            // A box can be visible before it has finished drawing and taken the focus; the pause
            // lets it settle before it is read and answered.
            Sleep(150);
            EnumChildWindows(search.found, ZQT_CollectStatics, reinterpret_cast<LPARAM>(&search));
            seen.found = true;
            seen.title = ZQT_WindowText(search.found);
            seen.text = search.texts;
            seen.owner = GetWindow(search.found, GW_OWNER);
            GetWindowRect(search.found, &seen.rect);
            // The main thread changes g_hWndMain only while no answering thread is running, so
            // reading it here needs no lock.
            seen.mainEnabled = !g_hWndMain || IsWindowEnabled(g_hWndMain);
            // Comes last because the action may close the box, after which its handle, texts and
            // position can no longer be read.
            act(search.found);
            return;
        }
    });
}

// Imitates the notification a real button sends, with the control's handle in lParam. It is
// posted, so the answering thread does not wait while the box closes.
static std::function<void(HWND)> ZQT_Click(int id)
{
    return [id](HWND box) {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    };
}

static void ZQT_Close(HWND box)
{
    PostMessageW(box, WM_CLOSE, 0, 0);
}

// Types into the input box's edit field (posted key strokes, or a text set at once), then
// presses a key there.
static std::function<void(HWND)> ZQT_Type(const std::wstring &typed, const std::wstring &set,
                                          WPARAM key)
{
    // WM_SETTEXT is sent and so takes effect before anything else. The characters and the key are
    // posted from one thread to one window, which keeps their order, so the key arrives after the
    // last character.
    return [typed, set, key](HWND box) {
        HWND edit = GetDlgItem(box, 1001);
        // An empty string means "leave the field alone", so the default text stays; this helper
        // cannot be used to clear the field.
        if (!set.empty())
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(set.c_str()));
        for (wchar_t c : typed)
            PostMessageW(edit, WM_CHAR, c, 0);
        PostMessageW(edit, WM_KEYDOWN, key, 0);
    };
}

static int ZQT_MsgBoxAnswered(const wchar_t *message, int buttons, std::function<void(HWND)> act,
                              ZQT_Seen &seen)
{
    // The thread has to start first: ZQ_MsgBox blocks until the box is answered. Joining before
    // the return lets the caller read seen at once.
    std::thread answer = ZQT_Answer(L"#32770", seen, act);
    const int result = ZQ_MsgBox(message, L"t", buttons);
    answer.join();
    return result;
}

static ZQ_InputBoxResult ZQT_InputAnswered(std::function<void(HWND)> act, ZQT_Seen &seen,
                                           const std::wstring &defaultText = L"")
{
    std::thread answer = ZQT_Answer(L"ZQInputBox", seen, act);
    const ZQ_InputBoxResult result
        = ZQ_InputBoxEx(L"\u8BF7\u8F93\u5165", L"\u8F93\u5165", defaultText);
    answer.join();
    return result;
}

// Puts both parts into one comparable string: "abc|1" for a confirmed box, "|0" for a cancelled
// one.
static std::wstring ZQT_Result(const ZQ_InputBoxResult &r)
{
    return r.text + L"|" + std::to_wstring(r.code);
}

// A struct without any conversion to text, used to reach the "(user type)" result.
struct ZQT_UserType
{
    int x;
};

static LRESULT CALLBACK ZQT_MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Sets g_hWndMain, which the boxes opened afterwards use as their owner. The position and size
// given here enter the expected coordinates in ZQT_Cases.
static void ZQT_CreateMainWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQT_MainProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_Main";
    RegisterClassW(&wc);
    g_hWndMain = CreateWindowExW(0, L"ZQT_Main", L"main", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                 NULL, NULL, GetModuleHandleW(NULL), NULL);
    ShowWindow(g_hWndMain, SW_SHOW);
    UpdateWindow(g_hWndMain);
}

// The order matters: the cases without an owner must run before ZQT_CreateMainWindow sets
// g_hWndMain. Each answering thread is joined before the next box opens, so no thread can answer
// the wrong box.
static void ZQT_Cases()
{
    // The text a box shows for a value.
    ZQT_CHECK("text of false", ZQ_MessageText(false), L"\u5047");
    ZQT_CHECK("text of an int", ZQ_MessageText(-3), L"-3");
    ZQT_CHECK("text of a long long", ZQ_MessageText(3000000000LL), L"3000000000");
    // 4000000000 is above the largest int, 2147483647; converted to int on the way it would show
    // as -294967296.
    ZQT_CHECK("text of an unsigned int", ZQ_MessageText(4000000000u), L"4000000000");
    // The sum is 0.30000000000000004 as a double, so "0.3" shows that the text is rounded rather
    // than written with all its digits.
    ZQT_CHECK("text of a double", ZQ_MessageText(0.1 + 0.2), L"0.3");
    ZQT_CHECK("text of a ZQ_Any", ZQ_MessageText(ZQ_Any(2.5)), L"2.5");
    ZQT_CHECK("text of a wide literal", ZQ_MessageText(L"lit"), L"lit");
    // A string inside an array is shown in quotes, while the same string on its own is not.
    ZQT_CHECK("text of an array", ZQ_MessageText(std::vector<ZQ_Any> {ZQ_Any(1), ZQ_Any(L"a")}),
              L"[1, \"a\"]");
    ZQT_CHECK("text of a window handle",
              ZQ_MessageText(reinterpret_cast<HWND>(static_cast<intptr_t>(123))), L"123");
    ZQT_CHECK("text of UTF-8", ZQ_MessageText(std::string("\xE4\xB8\xAD")), L"\x4E2D");
    // The byte FF cannot occur in UTF-8. One bad byte empties the whole text; the valid "a" before
    // it is not kept.
    ZQT_CHECK("text of invalid UTF-8", ZQ_MessageText(std::string("a\xFF")), L"");
    const unsigned char bytes[] = {0x0A, 0xFF, 0x00};
    ZQT_CHECK("text of a byte array", ZQ_MessageText(ZQ_ByteArray(bytes, 3)), L"[0A FF 00]");
    ZQT_CHECK("text of a user type", ZQ_MessageText(ZQT_UserType {1}), L"(user type)");

    // Message boxes, no main window yet: no owner.
    ZQT_Seen yes, no, cancel, closed;
    ZQT_CHECK("Yes gives 1", ZQT_MsgBoxAnswered(L"q", MB_YESNOCANCEL, ZQT_Click(IDYES), yes), 1);
    ZQT_CHECK("No gives 0", ZQT_MsgBoxAnswered(L"q", MB_YESNOCANCEL, ZQT_Click(IDNO), no), 0);
    ZQT_CHECK("Cancel gives -1",
              ZQT_MsgBoxAnswered(L"q", MB_YESNOCANCEL, ZQT_Click(IDCANCEL), cancel), -1);
    // MB_YESNOCANCEL is needed here: a message box with only Yes and No has its close button
    // disabled.
    ZQT_CHECK("the close button gives -1",
              ZQT_MsgBoxAnswered(L"q", MB_YESNOCANCEL, ZQT_Close, closed), -1);
    ZQT_CHECK("the box shows title and message", yes.title + L"|" + yes.text, L"t|q");
    ZQT_CHECK("no owner without a main window", yes.owner == NULL, true);
    ZQT_Seen shown;
    std::thread answer = ZQT_Answer(L"#32770", shown, ZQT_Click(IDOK));
    ZQ_MessageBox(false);
    answer.join();
    ZQT_CHECK("MessageBox of false", shown.title + L"|" + shown.text, L"\u63D0\u793A|\u5047");

    ZQT_Seen ask, confirm, info, warn, error;
    // The thread variable is used again for each box. That works only after a join, since
    // assigning to a std::thread that is still joinable ends the program.
    answer = ZQT_Answer(L"#32770", ask, ZQT_Click(IDYES));
    const int asked = ZQ_AskBox(L"a");
    answer.join();
    ZQT_CHECK("AskBox Yes", std::to_wstring(asked) + L"|" + ask.title, L"1|\u8BE2\u95EE");
    // Cancel gives 0 here, unlike the -1 of ZQ_MsgBox with three buttons.
    answer = ZQT_Answer(L"#32770", confirm, ZQT_Click(IDCANCEL));
    const int confirmed = ZQ_ConfirmBox(L"c");
    answer.join();
    ZQT_CHECK("ConfirmBox Cancel", std::to_wstring(confirmed) + L"|" + confirm.title,
              L"0|\u786E\u8BA4");
    answer = ZQT_Answer(L"#32770", info, ZQT_Click(IDOK));
    ZQ_InfoBox(L"i");
    answer.join();
    answer = ZQT_Answer(L"#32770", warn, ZQT_Click(IDOK));
    ZQ_WarnBox(L"w");
    answer.join();
    answer = ZQT_Answer(L"#32770", error, ZQT_Click(IDOK));
    ZQ_ErrorBox(L"e");
    answer.join();
    ZQT_CHECK("default titles of the information, warning and error boxes",
              info.title + L"|" + warn.title + L"|" + error.title,
              L"\u4FE1\u606F|\u8B66\u544A|\u9519\u8BEF");

    // Input boxes, no main window yet: centred on the desktop.
    ZQT_Seen entered;
    // The text set by the answering thread replaces the default "abc" before Enter is pressed, so
    // the result shows that the field is read when the box closes.
    const ZQ_InputBoxResult typed
        = ZQT_InputAnswered(ZQT_Type(L"", L"\u4F60\u597D", VK_RETURN), entered, L"abc");
    ZQT_CHECK("Enter confirms", ZQT_Result(typed), L"\u4F60\u597D|1");
    ZQT_CHECK("last text and code",
              ZQ_GetInputBoxText() + L"|" + std::to_wstring(ZQ_GetInputBoxCode()),
              L"\u4F60\u597D|1");
    ZQT_CHECK("input box title and prompt", entered.title + L"|" + entered.text,
              L"\u8F93\u5165|\u8BF7\u8F93\u5165");
    RECT desktop = {0, 0, 0, 0};
    GetWindowRect(GetDesktopWindow(), &desktop);
    // The box is 350 by 140. On a desktop of 1920 by 1080 at the origin the expected corner is
    // (1920 - 350) / 2 = 785 and (1080 - 140) / 2 = 470.
    ZQT_CHECK("centred on the desktop",
              entered.rect.left == desktop.left + ((desktop.right - desktop.left) - 350) / 2
                  && entered.rect.top == desktop.top + ((desktop.bottom - desktop.top) - 140) / 2,
              true);
    ZQT_Seen plain;
    ZQT_CHECK("the default text",
              ZQT_Result(ZQT_InputAnswered(ZQT_Type(L"", L"", VK_RETURN), plain, L"abc")),
              L"abc|1");
    ZQT_Seen escaped;
    // Both the default and the typed "xyz" are dropped on cancel, so the text is empty and the
    // code 0.
    ZQT_CHECK("Escape cancels",
              ZQT_Result(ZQT_InputAnswered(ZQT_Type(L"xyz", L"", VK_ESCAPE), escaped, L"abc")),
              L"|0");
    // A cancel also overwrites the remembered result; the text confirmed earlier does not linger.
    ZQT_CHECK("last text after Escape",
              ZQ_GetInputBoxText() + L"|" + std::to_wstring(ZQ_GetInputBoxCode()), L"|0");
    ZQT_Seen closedBox;
    ZQT_CHECK("the close button cancels",
              ZQT_Result(ZQT_InputAnswered(ZQT_Close, closedBox, L"abc")), L"|0");
    std::wstring long1100;
    // The letters run from a to z over and over, so a lost or swapped character shows up in the
    // comparison below, which a row of equal letters would hide.
    for (int i = 0; i < 1100; ++i)
        long1100 += static_cast<wchar_t>(L'a' + i % 26);
    ZQT_Seen longBox;
    // Typed as single key strokes into an empty field, because setting the text at once would not
    // test the limit on typing. The last 77 of the 1100 characters are lost.
    const ZQ_InputBoxResult cut = ZQT_InputAnswered(ZQT_Type(long1100, L"", VK_RETURN), longBox);
    ZQT_CHECK("1100 typed characters come back as 1023", static_cast<int>(cut.text.size()), 1023);
    ZQT_CHECK("... the first 1023 of them", cut.text == long1100.substr(0, 1023), true);
    ZQT_Seen viaCode;
    // ZQT_InputAnswered always calls ZQ_InputBoxEx, so this function, which returns only the code,
    // gets its thread started by hand.
    std::thread codeAnswer = ZQT_Answer(L"ZQInputBox", viaCode, ZQT_Type(L"", L"", VK_RETURN));
    const int code = ZQ_InputBoxCode(L"p", L"t2", L"d");
    codeAnswer.join();
    ZQT_CHECK("InputBoxCode with its title", std::to_wstring(code) + L"|" + viaCode.title, L"1|t2");

    // With a main window: it owns the boxes, is disabled while an input box is open and
    // enabled again after.
    ZQT_CreateMainWindow();
    ZQT_Seen owned;
    ZQT_CHECK("OK gives 1", ZQT_MsgBoxAnswered(L"q", MB_OK, ZQT_Click(IDOK), owned), 1);
    ZQT_CHECK("the main window owns a message box", owned.owner == g_hWndMain, true);
    // Confirmed with the OK button rather than Enter.
    ZQT_Seen over;
    ZQT_CHECK("the OK button confirms",
              ZQT_Result(ZQT_InputAnswered(ZQT_Click(IDOK), over, L"abc")), L"abc|1");
    ZQT_CHECK("the main window owns an input box", over.owner == g_hWndMain, true);
    // From the main window at 100,100 with size 400 by 300: 100 + (400 - 350) / 2 = 125 and 100 +
    // (300 - 140) / 2 = 180.
    ZQT_CHECK("centred over the main window",
              std::to_wstring(over.rect.left) + L"," + std::to_wstring(over.rect.top), L"125,180");
    // over.mainEnabled was noted by the answering thread while the box was open; the next check
    // asks the window itself after the box has closed.
    ZQT_CHECK("the main window is disabled while it is open", over.mainEnabled, false);
    ZQT_CHECK("and enabled after", IsWindowEnabled(g_hWndMain) != FALSE, true);
    DestroyWindow(g_hWndMain);
    g_hWndMain = NULL;
}

static void CALLBACK ZQT_QuitTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed, so without this it would post another quit every 300 ms.
    KillTimer(NULL, id);
    PostQuitMessage(42);
}

// The program's main loop after an input box that a quit ended: it must see the quit too.
static int ZQT_QuitWhileOpen()
{
    ZQT_CreateMainWindow();
    // Without a window the system chooses the timer's id and any message loop of this thread
    // dispatches it, here the input box's own loop. The 300 ms let the box open first.
    SetTimer(NULL, 0, 300, ZQT_QuitTimer);
    // No answering thread runs here, so it is the quit that ends the box.
    const ZQ_InputBoxResult result = ZQ_InputBoxEx(L"p", L"quit", L"abc");
    ZQT_VALUE("quit result", ZQT_Result(result));
    ZQT_VALUE("main window enabled after", IsWindowEnabled(g_hWndMain) != FALSE);
    MSG msg;
    // The box's loop has already taken the quit message off the queue, so this loop ends only if
    // the box posted it again.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    ZQT_End();
    // After WM_QUIT, wParam holds the code given to PostQuitMessage, 42.
    return static_cast<int>(msg.wParam);
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    // Must come before ZQT_Cases, whose answering threads search the windows of this thread.
    ZQT_uiThread = GetCurrentThreadId();
    if (argc > 1 && lstrcmpW(argv[1], L"quit") == 0)
        return ZQT_QuitWhileOpen();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
