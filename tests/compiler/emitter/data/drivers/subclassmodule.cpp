// The subclass support library: what restyling does to controls (styles, subclasses, schemes,
// restoring), and, started with "show", a window with a beautified button, a list view with
// alternate and single-row colours and a restyled progress bar, whose faces the test reads from
// the screen; the driver prints where: "row1 x y", "row2 x y", "bar x y" and "back x y" in the
// window's client coordinates, then "ready".

#define ZQT_SHOW_MAIN

#include "zq_driver_windows.h"

static LRESULT CALLBACK ZQT_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Posting the quit message lets a message loop end once the window is destroyed; the message
    // still goes on to the default procedure.
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static HWND ZQT_Child(const wchar_t *cls, const wchar_t *text, DWORD style, int x, int y, int w,
                      int h, HWND parent, int id)
{
    // For a child window the menu parameter carries the control's ID; going through INT_PTR widens
    // the int to the size of a handle.
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
}

static HWND ZQT_ListView(HWND parent, int x, int y)
{
    // Columns and their headers show in report view, hence LVS_REPORT.
    HWND list = ZQT_Child(WC_LISTVIEWW, L"", LVS_REPORT | WS_BORDER, x, y, 220, 120, parent, 201);
    // The first value is a mask and the second the new state, so other extended styles stay
    // untouched.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    // The structure's field is not const, but inserting a column only reads the text.
    column.pszText = const_cast<wchar_t *>(L"名称");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
    for (int i = 0; i < 4; ++i) {
        // The text lives for one pass only; that is enough because the list view copies it during
        // the insert message.
        std::wstring text = L"行" + std::to_wstring(i);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = &text[0];
        SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item);
    }
    return list;
}

static void ZQT_Cases()
{
    // The window is created without WS_VISIBLE, so these cases run on a hidden window.
    HWND window = ZQT_Window(L"ZQT_SubclassCases", ZQT_Proc, L"zqt cases", WS_OVERLAPPEDWINDOW, 0,
                             0, 400, 300, NULL);
    HWND button = ZQT_Child(L"BUTTON", L"确定", BS_PUSHBUTTON, 10, 10, 100, 30, window, 101);
    HWND check = ZQT_Child(L"BUTTON", L"选项", BS_AUTOCHECKBOX, 10, 50, 100, 20, window, 102);
    HWND list = ZQT_ListView(window, 120, 10);
    HWND edit = ZQT_Child(L"EDIT", L"", WS_BORDER, 10, 80, 100, 24, window, 103);
    const intptr_t b = (intptr_t)button;
    // The button type is a number in the low bits, not a set of flags, so it has to be masked out
    // and compared as a whole.
    const auto type = [](HWND h) { return GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK; };

    ZQT_CHECK("beautify a button", ZQ_BeautifyButton(b, ZQ_Subclass_HexColor(L"#1E88E5")), true);
    ZQT_CHECK("it becomes owner-drawn", type(button) == BS_OWNERDRAW, true);
    ZQT_CHECK("it is styled", ZQ_Subclass_IsStyled(b), true);
    // RGB keeps red in the lowest byte, so #1E88E5 is stored as 0xE5881E; comparing with RGB
    // avoids mixing up the two orders.
    ZQT_CHECK("its face", ZQ_Subclass_GetButtonFace(b), (intptr_t)RGB(0x1E, 0x88, 0xE5));
    ZQT_CHECK("a new face", ZQ_Subclass_SetButtonFace(b, RGB(1, 2, 3)), true);
    ZQT_CHECK("the new face", ZQ_Subclass_GetButtonFace(b), (intptr_t)RGB(1, 2, 3));
    // A control of the wrong class is refused with false; the next two cases do the same with a
    // list view and a button.
    ZQT_CHECK("beautify something that is no button", ZQ_BeautifyButton((intptr_t)edit), false);
    ZQT_CHECK("a list view as a list box", ZQ_Subclass_ListBox((intptr_t)list), false);
    ZQT_CHECK("a button as a list view", ZQ_Subclass_ListView(b), false);
    ZQT_CHECK("restore", ZQ_Subclass_Restore(b), true);
    // The restyling replaced the type, so restoring has to bring back the earlier one.
    ZQT_CHECK("its own type is back", type(button) == BS_PUSHBUTTON, true);
    ZQT_CHECK("no longer styled", ZQ_Subclass_IsStyled(b), false);
    ZQT_CHECK("restore twice", ZQ_Subclass_Restore(b), false);

    ZQT_CHECK("colour text", ZQ_Subclass_HexColor(L"#1E88E5"), (intptr_t)RGB(0x1E, 0x88, 0xE5));
    // Each digit is doubled: 1, 8 and e become 11, 88 and EE.
    ZQT_CHECK("short colour text", ZQ_Subclass_HexColor(L"#18e"), (intptr_t)RGB(0x11, 0x88, 0xEE));
    ZQT_CHECK("0x colour text", ZQ_Subclass_HexColor(L"0x00FF00"), (intptr_t)RGB(0, 255, 0));
    // Five digits fit neither the short nor the long form. The result is -1 because 0 is a valid
    // colour, black.
    ZQT_CHECK("no colour", ZQ_Subclass_HexColor(L"#12345"), (intptr_t)-1);
    ZQT_CHECK("seven schemes", ZQ_Subclass_StyleNames().size(), (size_t)7);
    // The result is the number of controls restyled, so an unknown scheme gives 0.
    ZQT_CHECK("an unknown scheme", ZQ_ApplyStyle((intptr_t)window, L"彩虹"), (intptr_t)0);
    // The push button and the list view; the check box and the edit are left alone.
    ZQT_CHECK("a scheme for the window", ZQ_ApplyStyle((intptr_t)window, L"深色"), (intptr_t)2);
    ZQT_CHECK("the check box stays", type(check) == BS_AUTOCHECKBOX, true);
    ZQT_CHECK("the list view's back", (COLORREF)SendMessageW(list, LVM_GETBKCOLOR, 0, 0),
              RGB(0x30, 0x30, 0x30));
    ZQT_CHECK("an edit's colours", ZQ_Subclass_Edit((intptr_t)edit, RGB(255, 255, 255), 0), true);
    HDC dc = GetDC(edit);
    // This is the message an edit sends its parent before painting, sent by hand with a device
    // context of the edit. The parent returns the background brush and sets the text colour in the
    // context.
    const HBRUSH brush = (HBRUSH)SendMessageW(window, WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)edit);
    // The default procedure returns a brush as well, so the white text colour is what shows that
    // the library answered.
    ZQT_CHECK("the parent answers with them",
              brush != NULL && GetTextColor(dc) == RGB(255, 255, 255), true);
    ReleaseDC(edit, dc);
    // This has to come before DestroyWindow: the checks behind it ask about controls that must
    // still exist.
    ZQ_Subclass_RestoreAll();
    ZQT_CHECK("all restored", ZQ_Subclass_IsStyled((intptr_t)list) || ZQ_Subclass_IsStyled(b),
              false);
    DestroyWindow(window);
}

static void ZQT_Print(const char *name, HWND window, HWND control, POINT at)
{
    // The point is a copy, so the caller's stays as it was; it goes from the control's client
    // coordinates to the window's.
    MapWindowPoints(control, window, &at, 1);
    char line[64];
    snprintf(line, sizeof line, "%s %ld %ld", name, at.x, at.y);
    ZQT_WriteLine(line);
}

static int ZQT_Show()
{
    HWND window = ZQT_Window(L"ZQT_SubclassShow", ZQT_Proc, L"zqt subclass",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 300, NULL);
    HWND button = ZQT_Child(L"BUTTON", L"确定", BS_PUSHBUTTON, 20, 20, 120, 40, window, 101);
    HWND list = ZQT_ListView(window, 160, 20);
    HWND bar = ZQT_Child(PROGRESS_CLASSW, L"", 0, 20, 200, 200, 20, window, 301);
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    ZQ_BeautifyButton((intptr_t)button, RGB(0x1E, 0x88, 0xE5), RGB(255, 255, 255), -1, -1, 6);
    ZQ_Subclass_ListView((intptr_t)list, -1, RGB(255, 255, 255), RGB(0xFF, 0xEB, 0xEE));
    // Rows count from 0, so this is the third row. It gets a colour of its own, while row 1 keeps
    // one of those set for the whole list.
    ZQ_Subclass_ListViewRowColor((intptr_t)list, 2, RGB(0xC8, 0xE6, 0xC9));
    ZQ_Subclass_ProgressBar_Hex((intptr_t)bar, L"#43A047", L"#E6E6E6");
    UpdateWindow(window);
    for (int row : {1, 2}) {
        RECT r = {};
        // The message reads from left which part of the item is asked for, then overwrites the
        // whole rectangle with the answer, so this must be set anew for each row.
        r.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, row, (LPARAM)&r);
        // The point lies near the right end of the label at half height, clear of the short text
        // at the left, so the row's background is read and not a letter.
        ZQT_Print(row == 1 ? "row1" : "row2", window, list, {r.right - 20, (r.top + r.bottom) / 2});
    }
    // The bar is 200 wide and stands at 50 of 100, so it is filled up to about x = 100: 40 lies in
    // the filled part and 160 in the background.
    ZQT_Print("bar", window, bar, {40, 10});
    ZQT_Print("back", window, bar, {160, 10});
    ZQT_ShowUntilClosed();
    return 0;
}
