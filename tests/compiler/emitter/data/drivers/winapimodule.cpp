// The winapi support library: windows found by class and title, texts set and read on the
// driver's own controls, messages, a memory device context drawn on and read back, and the
// memory of a second process (a copy of the driver started as "child": it prints the addresses
// of a number, a text and a pointer to the number, waits for its parent to write them and ends
// with 0 when it finds what the parent wrote). Started with "show" the driver puts up a window
// that paints a filled rectangle with the module's GDI wrappers, then asks with a message box
// and prints "answer <n>".

#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

#include "zq_driver_windows.h"

static int g_zqtValue = 7;
static wchar_t g_zqtText[32] = L"旧";
static int *g_zqtPointer = &g_zqtValue;

static std::wstring ZQT_SelfPath()
{
    wchar_t path[MAX_PATH] = {0};
    GetModuleFileNameW(NULL, path, MAX_PATH);
    return path;
}

static int ZQT_Child()
{
    char line[128];
    snprintf(line, sizeof line, "%llx %llx %llx",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&g_zqtValue)),
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(g_zqtText)),
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&g_zqtPointer)));
    ZQT_WriteLine(line);
    const std::wstring name = L"ZQT_WinApiDone_" + std::to_wstring(GetCurrentProcessId());
    HANDLE done = CreateEventW(NULL, TRUE, FALSE, name.c_str());
    WaitForSingleObject(done, 60000);
    return g_zqtValue == 4242 && std::wstring(g_zqtText) == L"跨进程" ? 0 : 3;
}

// The second process's part: started, its addresses read, written to, read back, released.
static void ZQT_OtherProcessCases()
{
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
    HANDLE readEnd = NULL;
    HANDLE writeEnd = NULL;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start = {};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION child = {};
    std::wstring command = L"\"" + ZQT_SelfPath() + L"\" child";
    const bool started
        = CreateProcessW(NULL, &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &start, &child)
        != FALSE;
    CloseHandle(writeEnd);
    ZQT_CHECK("the second process starts", started, true);
    if (!started)
        return;
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (ReadFile(readEnd, &c, 1, &got, NULL) && got == 1 && c != '\n')
        line += c;
    CloseHandle(readEnd);
    unsigned long long value = 0, text = 0, pointer = 0;
    ZQT_CHECK("its addresses", sscanf(line.c_str(), "%llx %llx %llx", &value, &text, &pointer), 3);
    const intptr_t pid = static_cast<intptr_t>(child.dwProcessId);
    const intptr_t process = ZQ_内存_打开进程(pid);
    ZQT_CHECK("open the process", process != 0, true);
    ZQT_CHECK("write an integer", ZQ_内存_写整数(process, (intptr_t)value, 4242), true);
    ZQT_CHECK("write a text", ZQ_内存_写文本(process, (intptr_t)text, L"跨进程"), true);
    ZQT_CHECK("read the integer", ZQ_内存_读整数(process, (intptr_t)value), (intptr_t)4242);
    ZQT_CHECK("read the text", ZQ_内存_读文本(process, (intptr_t)text), L"跨进程");
    ZQT_CHECK("a text read no longer than asked", ZQ_内存_读文本(process, (intptr_t)text, 2),
              L"跨进");
    ZQT_CHECK("the integer through the pointer", ZQ_内存_读整数(process, (intptr_t)pointer, 0),
              (intptr_t)4242);
    ZQT_CHECK("its low byte", ZQ_内存_读字节(process, (intptr_t)value), (intptr_t)(4242 & 0xFF));
    const ZQ_ByteArray bytes = ZQ_内存_读字节集(process, (intptr_t)value, 4);
    ZQT_CHECK("four bytes",
              bytes.size() == 4 && bytes[0] == (4242 & 0xFF) && bytes[1] == (4242 >> 8), true);
    ZQT_CHECK("by process ID", ZQ_wa_读内存整数(pid, (intptr_t)value), (intptr_t)4242);
    ZQT_CHECK("text by process ID", ZQ_wa_读内存文本(pid, (intptr_t)text), L"跨进程");
    ZQT_CHECK("the main module's base", ZQ_内存_取模块基址(process, L"") != 0, true);
    ZQT_CHECK("no such module", ZQ_内存_取模块基址(process, L"none.dll"), (intptr_t)0);
    ZQT_CHECK("writing to address 0 fails", ZQ_内存_写整数(process, 0, 1), false);
    ZQT_CHECK("and says so", ZQ_内存_取错误信息().find(L"写入内存失败") == 0, true);
    ZQT_CHECK("close the process", ZQ_内存_关闭(process), true);
    ZQT_CHECK("a closed handle is refused", ZQ_内存_读整数(process, (intptr_t)value), (intptr_t)0);
    ZQT_CHECK("with its reason", ZQ_内存_取错误信息().find(L"进程句柄无效") == 0, true);
    ZQT_CHECK("closing twice", ZQ_内存_关闭(process), false);

    const std::wstring name = L"ZQT_WinApiDone_" + std::to_wstring(child.dwProcessId);
    HANDLE done = CreateEventW(NULL, TRUE, FALSE, name.c_str());
    SetEvent(done);
    WaitForSingleObject(child.hProcess, 60000);
    DWORD exitCode = 99;
    GetExitCodeProcess(child.hProcess, &exitCode);
    ZQT_CHECK("the second process saw both", static_cast<int>(exitCode), 0);
    CloseHandle(done);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
}

static void ZQT_Cases()
{
    // Handles that are no process of the module's: refused, the caller's result untouched.
    ZQT_CHECK("an unopened handle", ZQ_内存_读整数(12345, (intptr_t)&g_zqtValue), (intptr_t)0);
    ZQT_CHECK("its reason", ZQ_内存_取错误信息().find(L"进程句柄无效") == 0, true);
    ZQT_CHECK("writing with it", ZQ_内存_写文本(12345, (intptr_t)g_zqtText, L"x"), false);
    ZQT_CHECK("the text stays", std::wstring(g_zqtText), L"旧");
    ZQT_CHECK("a length of 0", ZQ_内存_读字节集(12345, 0, 0).size(), (size_t)0);
    ZQT_CHECK("an invalid process ID", ZQ_内存_打开进程(-5), (intptr_t)0);
    ZQT_OtherProcessCases();

    // Windows by class and title, and their texts.
    HWND window = ZQT_Window(L"ZQT_WinApiFind", NULL, L"寻找我", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             30, 30, 300, 200, NULL);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                window, (HMENU)7, GetModuleHandleW(NULL), NULL);
    const intptr_t w = (intptr_t)window;
    const intptr_t e = (intptr_t)edit;
    ZQT_CHECK("found by class and title", ZQ_Win_FindWindow(L"ZQT_WinApiFind", L"寻找我") == w,
              true);
    ZQT_CHECK("found by class", ZQ_Win_FindWindow(L"ZQT_WinApiFind") == w, true);
    ZQT_CHECK("found by title", ZQ_Win_FindWindow(L"", L"寻找我") == w, true);
    ZQT_CHECK("not found", ZQ_Win_FindWindow(L"ZQT_WinApiFind", L"别的"), (intptr_t)0);
    ZQT_CHECK("child found by class", ZQ_Win_FindWindowEx(w, 0, L"Edit") == e, true);
    ZQT_CHECK("the process's window", ZQ_取进程窗口句柄(GetCurrentProcessId()) != 0, true);
    ZQT_CHECK("class name", ZQ_Win_GetClassName(w), L"ZQT_WinApiFind");
    ZQT_CHECK("set a text", ZQ_Win_SetWindowText(e, L"甲乙"), true);
    ZQT_CHECK("read it", ZQ_Win_GetWindowText(e), L"甲乙");
    ZQT_CHECK("append", ZQ_Win_EditAppendText(e, L"丙"), true);
    ZQT_CHECK("appended", ZQ_Win_GetWindowText(e), L"甲乙丙");
    ZQT_CHECK("set a value", ZQ_Win_UIAutomationSetValue(e, L"42"), true);
    ZQT_CHECK("the value", ZQ_Win_GetWindowText(e), L"42");
    ZQT_CHECK("the window's title", ZQ_Win_GetWindowText(w), L"寻找我");
    ZQT_CHECK("a missing window's text", ZQ_Win_GetWindowText(0), L"");
    ZQT_CHECK("a message", ZQ_Win_SendMessage(e, WM_GETTEXTLENGTH), (intptr_t)2);
    ZQT_CHECK("a posted message", ZQ_Win_PostMessage(e, WM_NULL), true);
    ZQT_CHECK("posted characters", ZQ_Win_PostChars(e, L"ab"), true);
    ZQT_Pump();
    ZQT_CHECK("children", ZQ_Win_EnumChildWindows(w).size(), (size_t)1);
    ZQT_CHECK("parent", ZQ_Win_GetParent(e) == w, true);
    ZQT_CHECK("control by id", ZQ_Win_GetDlgItem(w, 7) == e, true);
    ZQT_CHECK("id of the control", ZQ_Win_GetDlgCtrlID(e), (intptr_t)7);
    ZQT_CHECK("its process", ZQ_Win_GetWindowProcessId(w), (intptr_t)GetCurrentProcessId());
    ZQT_CHECK("move", ZQ_Win_MoveWindow(w, 40, 50, 320, 210), true);
    const std::vector<ZQ_Any> rect = ZQ_Win_GetWindowRect(w);
    ZQT_CHECK("its rectangle",
              rect.size() == 4 && rect[0].toInt() == 40 && rect[1].toInt() == 50
                  && rect[2].toInt() == 360 && rect[3].toInt() == 260,
              true);
    ZQT_CHECK("disable", ZQ_Win_EnableWindow(e, false) && !IsWindowEnabled(edit), true);
    ZQT_CHECK("hide", ZQ_Win_ShowWindow(w, 0) && !ZQ_Win_IsWindowVisible(w), true);
    ZQT_CHECK("close", ZQ_Win_CloseWindow(w), true);
    ZQT_Pump();
    ZQT_CHECK("closed", ZQ_Win_IsWindow(w), false);

    // Drawing on a memory context, read back.
    const intptr_t dc = ZQ_绘图_创建内存场景(50, 40);
    ZQT_CHECK("a memory context", dc != 0, true);
    const intptr_t red = ZQ_绘图_RGB(255, 0, 0);
    ZQT_CHECK("fill", ZQ_绘图_填充矩形(dc, 10, 10, 30, 20, red), true);
    ZQT_CHECK("inside the fill", ZQ_绘图_取像素(dc, 15, 15) == red, true);
    ZQT_CHECK("right of it (its end is left out)", ZQ_绘图_取像素(dc, 30, 15),
              (intptr_t)RGB(255, 255, 255));
    ZQT_CHECK("outside the picture", ZQ_绘图_取像素(dc, 60, 60), (intptr_t)-1);
    ZQ_绘图_画线(dc, 0, 35, 49, 35, ZQ_绘图_RGB(0, 0, 255));
    ZQT_CHECK("a line", ZQ_绘图_取像素(dc, 25, 35), (intptr_t)RGB(0, 0, 255));
    ZQ_绘图_置像素(dc, 2, 2, ZQ_绘图_RGB(0, 255, 0));
    ZQT_CHECK("a pixel", ZQ_绘图_取像素(dc, 2, 2), (intptr_t)RGB(0, 255, 0));
    ZQT_CHECK("delete it", ZQ_绘图_删除内存场景(dc), true);
    ZQT_CHECK("delete twice", ZQ_绘图_删除内存场景(dc), false);
    ZQT_CHECK("RGB clamps", ZQ_绘图_RGB(300, -1, 16), (intptr_t)RGB(255, 0, 16));
}

static LRESULT CALLBACK ZQT_PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        ZQ_绘图_填充矩形((intptr_t)hdc, 20, 20, 120, 80, ZQ_绘图_RGB(32, 128, 192));
        ZQ_绘图_画矩形((intptr_t)hdc, 150, 20, 250, 80, ZQ_绘图_RGB(200, 0, 0), 3);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_APP + 1) {
        const intptr_t answer = ZQ_Win_MessageBox(L"要继续吗？", L"确认", MB_YESNO);
        ZQT_WriteLine("answer " + std::to_string(static_cast<long long>(answer)));
        return 0;
    }
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static int ZQT_Show()
{
    HWND window = ZQT_Window(L"ZQT_WinApiShow", ZQT_PaintProc, L"zqt winapi",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 200, NULL);
    g_hWndMain = window;
    UpdateWindow(window);
    PostMessageW(window, WM_APP + 1, 0, 0);
    ZQT_ShowUntilClosed();
    return 0;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"child") {
        ZQT_Begin();
        return ZQT_Child();
    }
    if (argc > 1 && std::wstring(argv[1]) == L"show")
        return ZQT_Show();
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
